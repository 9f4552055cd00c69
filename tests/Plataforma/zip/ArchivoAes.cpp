// An archive with one AES-256 entry, written with libzip itself (apart from the tests: libzip's
// header declares a global "struct zip" that clashes with the layer's namespace).
#include <zip.h>

#include <cstring>

bool ArchivoAes(const char* archivo, const char* nombre, const char* datos, const char* contrasena)
{
    int error = 0;
    zip_t* za = zip_open(archivo, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return false;
    zip_source_t* s = zip_source_buffer(za, datos, std::strlen(datos), 0);
    const zip_int64_t i = s ? zip_file_add(za, nombre, s, 0) : -1;
    if (i < 0 || zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_AES_256, contrasena) != 0 || zip_close(za) != 0) {
        zip_discard(za);
        return false;
    }
    return true;
}
