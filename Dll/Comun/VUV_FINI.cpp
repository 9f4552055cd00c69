/*
 * Reads and writes single INI keys through the `win` profile functions, trimming what it reads and
 * offering a checked save that raises instead of answering False. On top of these it resolves a
 * program's data folder, going from TZK.INI to the program's path and from there to that program's
 * own INI file, and copies the origin mark from Instal.ini. No state is kept between calls.
 */
#include "Comun/VUV_FINI.h"

#include "Comun/VUV_FIC.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <limits>

namespace VUV_FINI {

namespace {
// Values are read whole, whatever their length (a folder's path may be thousands of characters).
constexpr int kSinLimite = std::numeric_limits<int>::max();
} // namespace

QString strLeerValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave,
                        const QString& porDefecto)
{
    return vb::Trim(win::ReadProfileString(ficheroIni, seccion, clave, porDefecto, kSinLimite));
}

bool GrabarValorINI(const QString& ficheroIni, const QString& seccion, const QString& clave, const QString& valor)
{
    return win::WriteProfileString(ficheroIni, seccion, clave, valor);
}

void GrabarValorINIComprobado(const QString& ficheroIni, const QString& seccion, const QString& clave,
                              const QString& valor)
{
    // The check goes first so that a line break raises the error that names the key;
    // GrabarValorINI would just answer False for it and the caller would get the file access error
    // instead.
    ComprobarValorINI(clave, valor);
    if (!GrabarValorINI(ficheroIni, seccion, clave, valor))
        vb::Raise(vb::errPathFileAccess);
}

void ComprobarValorINI(const QString& clave, const QString& valor)
{
    if (valor.contains(u'\r') || valor.contains(u'\n'))
        vb::Raise(vb::errInvalidCall,
                  QStringLiteral("El valor de '") + clave + QStringLiteral("' no puede tener saltos de línea."),
                  QString());
}

QString strCarpetaDatosPrograma(const QString& clave, const QString& ficheroIni)
{
    QString carpeta;
    // `carpeta` is declared outside the block and assigned in its last step, so an early return or
    // a failure on the way gives "".
    vb::Trap(vb::Componente(), QStringLiteral("Carpeta Red"), [&] {
        const QString tzk = VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioWindows(), QStringLiteral("TZK.INI"));
        const QString programa = strLeerValorINI(tzk, QStringLiteral("PROGRAMAS DE AYUDA"), clave, QString());
        if (vb::Trim(programa).isEmpty())
            return;
        const QString carpetaPrograma = VUV_FIC::strExtraerRuta(programa);
        const QString ini = VUV_FIC::strComponerRuta(carpetaPrograma, ficheroIni);
        const QString tipo =
            strLeerValorINI(ini, QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion"), QString());
        // Trimmed and upper-cased, "Red" counts as "RED". A missing INI file or key reads as "",
        // which selects the program's own folder.
        carpeta = vb::Trim(vb::UCase(tipo)) == QLatin1String("RED")
                      ? strLeerValorINI(ini, QStringLiteral("Instalacion"), QStringLiteral("CarpetaRed"), QString())
                      : carpetaPrograma;
    });
    return carpeta;
}

void GrabarMarcaOrigenPrograma(const QString& ficheroIni)
{
    vb::Trap(vb::Componente(), QStringLiteral("GrabarMarcaOrigenPrograma"), [&] {
        const QString instal = VUV_FIC::strComponerRuta(win::ProgramFolder(), QStringLiteral("Instal.ini"));
        GrabarValorINI(
            ficheroIni, QStringLiteral("Parametros"), QStringLiteral("TIPO_ORIGEN"),
            strLeerValorINI(instal, QStringLiteral("Opciones"), QStringLiteral("TIPO_ORIGEN"), QStringLiteral("I")));
    });
}

} // namespace VUV_FINI
