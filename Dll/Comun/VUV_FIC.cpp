#include "Comun/VUV_FIC.h"

#include "Comun/VUV_STR.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace VUV_FIC {

namespace {

const QString kModulo = QStringLiteral("Funciones generales de ficheros");
constexpr int kBufferCarpeta = 255;

// The title of a procedure's boxes: the module and the procedure.
QString Titulo(const char* procedimiento)
{
    return kModulo + QLatin1Char(':') + QLatin1String(procedimiento);
}

bool EsSeparador(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Position (1-based) of the last separator of either kind; 0 when none.
int UltimoSeparador(const QString& s)
{
    return qMax(VUV_STR::strBurcarCaracterDesdeElFinal(s, QStringLiteral("\\")),
                VUV_STR::strBurcarCaracterDesdeElFinal(s, QStringLiteral("/")));
}

// A folder as the system call gave it into a buffer of 255 characters: the buffer also holds the
// terminating NUL, so a folder of 255 characters or more does not fit and gives nothing.
QString CarpetaEnBuffer(const QString& carpeta)
{
    if (carpeta.isEmpty() || carpeta.size() >= kBufferCarpeta)
        return QString();
    return vb::Trim(carpeta);
}

} // namespace

QString strExtraerRuta(const QString& ruta, bool sinBarras)
{
    QString resultado;
    vb::Trap(vb::Componente(), Titulo("strExtraerRuta"), [&] {
        const QString r = vb::Trim(ruta);
        const int p = UltimoSeparador(r);
        if (p > 0)
            resultado = vb::Trim(vb::Left(r, p));
        if (sinBarras)
            resultado = strQuitarBarrasExtremos(resultado);
    });
    return resultado;
}

QString strComponerRuta(const QString& carpeta, const QString& fichero)
{
    QString c = vb::Trim(carpeta);
    QString f = vb::Trim(fichero);
    if (c.isEmpty())
        return f;
    if (!EsSeparador(c.back()))
        c += QLatin1Char('/');
    if (!f.isEmpty() && EsSeparador(f.front()))
        f = vb::LTrim(f.mid(1));
    return c + f;
}

bool booExisteFichero(const QString& ruta)
{
    const QString r = vb::Trim(ruta);
    if (r.isEmpty())
        return false;
    const QFileInfo fi(win::NativePath(r));
    return fi.exists() && !fi.isDir();
}

bool booExisteDirectorio(const QString& ruta)
{
    return !ruta.isEmpty() && QFileInfo(win::NativePath(ruta)).isDir();
}

QString strDirectorioWindows()
{
    return CarpetaEnBuffer(win::WindowsFolder());
}

QString strDirectorioSystem()
{
    return CarpetaEnBuffer(win::SystemFolder());
}

bool booCrearDirectorio(const QString& ruta)
{
    return !ruta.isEmpty() && QDir().mkdir(win::NativePath(ruta));
}

QString strQuitarBarrasExtremos(const QString& ruta)
{
    QString r = ruta;
    if (r.isEmpty())
        return r;
    if (r.front() == QLatin1Char('\\'))
        r[0] = QLatin1Char(' ');
    if (EsSeparador(r.back()))
        r[r.size() - 1] = QLatin1Char(' ');
    return vb::Trim(r);
}

} // namespace VUV_FIC
