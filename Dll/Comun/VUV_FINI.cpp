#include "Comun/VUV_FINI.h"

#include "vb/Conversions.h"
#include "win/ProfileIni.h"

namespace VUV_FINI {

namespace {
constexpr int kBufferLectura = 256;
}

QString strLeerValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave,
                        const QString& porDefecto)
{
    return vb::Trim(win::ReadProfileString(ficheroIni, seccion, clave, porDefecto, kBufferLectura));
}

void GrabarValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave, const QString& valor)
{
    win::WriteProfileString(ficheroIni, seccion, clave, valor);
}

} // namespace VUV_FINI
