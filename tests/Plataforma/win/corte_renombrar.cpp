// Preloaded into a program under test (LD_PRELOAD) to watch and cut its renames:
//   DEKOR_RENOMBRAR_REGISTRO=<file>  appends "fsync <dev>:<ino>" for each fsync or fdatasync and
//                                    "rename <dev>:<ino> <new path>" for each rename (the whole
//                                    path, also of a name given relative to a folder), <dev>:<ino>
//                                    naming the file synced or renamed
//   DEKOR_RENOMBRAR_CORTAR=<n>       kills the process (SIGKILL) at its n-th rename, before it is done
//   DEKOR_RENOMBRAR_TRAS=1           kills it right after that rename is done instead
//   DEKOR_RENOMBRAR_FILTRO=<text>    only renames whose new path holds the text count for the cut
// Processes the program starts inherit the variables and count their own renames.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> renombrados{0};

void Registrar(const char* linea)
{
    const char* registro = std::getenv("DEKOR_RENOMBRAR_REGISTRO");
    if (!registro || !*registro)
        return;
    const int fd = ::open(registro, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t n = ::write(fd, linea, std::strlen(linea));
    (void)n;
    ::close(fd);
}

void RegistrarSync(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return;
    char linea[128];
    std::snprintf(linea, sizeof linea, "fsync %llu:%llu\n", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    Registrar(linea);
}

// The new path as a whole path: a name relative to a folder's descriptor is joined to that folder's
// path.
void RutaCompleta(int dirNuevo, const char* nuevo, char* ruta, size_t tamano)
{
    if (dirNuevo == AT_FDCWD || nuevo[0] == '/') {
        std::snprintf(ruta, tamano, "%s", nuevo);
        return;
    }
    char enlace[64];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", dirNuevo);
    char carpeta[4096];
    const ssize_t n = ::readlink(enlace, carpeta, sizeof carpeta - 1);
    if (n <= 0) {
        std::snprintf(ruta, tamano, "%s", nuevo);
        return;
    }
    carpeta[n] = '\0';
    std::snprintf(ruta, tamano, "%s/%s", carpeta, nuevo);
}

// Notes the rename and kills the process when it is the one to cut; true when the kill is to come
// once the rename is done.
bool AntesDeRenombrar(int dirViejo, const char* viejo, int dirNuevo, const char* nuevoDado)
{
    const int errorGuardado = errno;
    char nuevo[8192];
    RutaCompleta(dirNuevo, nuevoDado, nuevo, sizeof nuevo);
    struct stat st {};
    if (::fstatat(dirViejo, viejo, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        char linea[8448];
        std::snprintf(linea, sizeof linea, "rename %llu:%llu %s\n", static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino), nuevo);
        Registrar(linea);
    }
    const char* cortar = std::getenv("DEKOR_RENOMBRAR_CORTAR");
    const char* filtro = std::getenv("DEKOR_RENOMBRAR_FILTRO");
    const char* tras = std::getenv("DEKOR_RENOMBRAR_TRAS");
    const bool despues = tras && std::strcmp(tras, "1") == 0;
    bool cortarDespues = false;
    if (cortar && *cortar && (!filtro || !*filtro || std::strstr(nuevo, filtro))) {
        if (++renombrados == std::atoi(cortar)) {
            if (!despues)
                ::kill(::getpid(), SIGKILL);
            cortarDespues = true;
        }
    }
    errno = errorGuardado;
    return cortarDespues;
}

// The result of a rename, the process killed first when it was the one to cut after.
int TrasRenombrar(bool cortar, int resultado)
{
    if (cortar)
        ::kill(::getpid(), SIGKILL);
    return resultado;
}

template <typename F>
F Siguiente(const char* nombre)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nombre));
}

} // namespace

extern "C" {

int rename(const char* viejo, const char* nuevo)
{
    static const auto real = Siguiente<int (*)(const char*, const char*)>("rename");
    const bool cortar = AntesDeRenombrar(AT_FDCWD, viejo, AT_FDCWD, nuevo);
    return TrasRenombrar(cortar, real(viejo, nuevo));
}

int renameat(int dirViejo, const char* viejo, int dirNuevo, const char* nuevo)
{
    static const auto real = Siguiente<int (*)(int, const char*, int, const char*)>("renameat");
    const bool cortar = AntesDeRenombrar(dirViejo, viejo, dirNuevo, nuevo);
    return TrasRenombrar(cortar, real(dirViejo, viejo, dirNuevo, nuevo));
}

int renameat2(int dirViejo, const char* viejo, int dirNuevo, const char* nuevo, unsigned int flags)
{
    static const auto real = Siguiente<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const bool cortar = AntesDeRenombrar(dirViejo, viejo, dirNuevo, nuevo);
    return TrasRenombrar(cortar, real(dirViejo, viejo, dirNuevo, nuevo, flags));
}

int fsync(int fd)
{
    static const auto real = Siguiente<int (*)(int)>("fsync");
    RegistrarSync(fd);
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = Siguiente<int (*)(int)>("fdatasync");
    RegistrarSync(fd);
    return real(fd);
}

} // extern "C"
