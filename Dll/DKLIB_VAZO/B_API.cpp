/*
 * Forwards desktop requests to the shared process and opener helpers, deciding first what kind of
 * target it has. Existing regular files and folders are turned into absolute paths before opening,
 * and any other document text goes to the address opener. The two opening functions work inside a
 * trap.
 */
#include "DKLIB_VAZO/B_API.h"

#include "Comun/B_Utilidades_Comun.h"
#include "DKLIB_VAZO/Componente.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/DocumentOpener.h"
#include "win/Folders.h"
#include "win/Processes.h"

#include <QDir>
#include <QFileInfo>

namespace DKLIB_VAZO::B_API {

bool booLanzarProceso(const QString& p_strLineaComando, int32_t p_lngEstiloVentana, bool p_booEsperar,
                      QString& p_strError)
{
    return B_Utilidades_Comun::booLanzarProceso(p_strLineaComando, p_booEsperar, p_lngEstiloVentana, &p_strError);
}

bool booAbrirConProgramaAsociado(int64_t p_lngHwnd, const QString& p_strDocumento, QString& p_strParametros,
                                 QString& p_strDirectorioTrabajo)
{
    Q_UNUSED(p_lngHwnd);
    Q_UNUSED(p_strParametros);
    const QString titulo = QStringLiteral("Abrir con programa asociado");
    return vb::Trap(Componente(), vb::ErrorHandler(titulo), false, [&] {
        // Done before the document is looked at, so the caller's folder comes back quoted even
        // when opening is refused; passing the same variable again adds another pair of quotes.
        if (!p_strDirectorioTrabajo.isEmpty())
            p_strDirectorioTrabajo = QLatin1Char('"') + p_strDirectorioTrabajo + QLatin1Char('"');
        const QFileInfo fichero(win::NativePath(p_strDocumento));
        // The empty text is tested apart from the file checks, and a link falls through to
        // ShellOpen like a missing file.
        if (!p_strDocumento.isEmpty() && fichero.isFile() && !fichero.isSymLink())
            return win::OpenDocument(fichero.absoluteFilePath());
        return win::ShellOpen(p_strDocumento, titulo);
    });
}

void ExplorarCarpeta(int64_t p_lngHwnd, const QString& p_strCarpeta)
{
    Q_UNUSED(p_lngHwnd);
    vb::Trap(Componente(), vb::ErrorHandler(), [&] {
        const QFileInfo carpeta(win::NativePath(p_strCarpeta));
        // Unlike a document, a folder that fails these tests has no fallback and shows no message.
        if (!p_strCarpeta.isEmpty() && carpeta.isDir() && !carpeta.isSymLink())
            win::OpenDocument(QDir::cleanPath(carpeta.absoluteFilePath()));
    });
}

} // namespace DKLIB_VAZO::B_API
