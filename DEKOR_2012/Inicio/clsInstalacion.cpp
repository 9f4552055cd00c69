/*
 * Copies the files named in an INI list to their destinations, leaving existing ones alone.
 * booCompletarInstalacion reads a count, then one numbered section per file, and passes the source
 * and each destination through strResolverFichero before CopiarArchivo gets them. The folder
 * tokens loaded by the constructor are the only state, and they are not changed afterwards.
 */
#include "Inicio/clsInstalacion.h"

#include "Comun/B_Utilidades_Comun.h"
#include "Comun/VUV_FIC.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QFile>

namespace DEKOR_2012_Inicio {

namespace {

const QString kApp = QStringLiteral("($APPPATH)");
const QString kSys = QStringLiteral("($SYSPATH)");
const QString kWin = QStringLiteral("($WINPATH)");

// The last destination key a source may have.
constexpr int kMaximoDestinos = 99;

} // namespace

// A token added here also needs its own branch in strResolverFichero, whose final else gives the
// Windows folder to whatever is neither kApp nor kSys.
clsInstalacion::clsInstalacion()
{
    colMarcadores.Add(kApp);
    colMarcadores.Add(kSys);
    colMarcadores.Add(kWin);
}

QString clsInstalacion::strResolverFichero(QString& p_strFichero)
{
    QString resultado;
    try {
        p_strFichero = vb::Trim(p_strFichero);
        // Set before the search, so a path without a token, or an error on the way, still gives
        // back the trimmed path.
        resultado = p_strFichero;
        for (const QVariant& elemento : colMarcadores) {
            const QString marcador = elemento.toString();
            if (!p_strFichero.startsWith(marcador, Qt::CaseInsensitive))
                continue;
            // The caller's variable loses the token too: "($apppath) datos.ini" becomes
            // "datos.ini", and only the returned value holds the full path.
            p_strFichero = vb::Trim(QString(marcador.size(), QLatin1Char(' ')) + p_strFichero.mid(marcador.size()));
            QString carpeta;
            if (marcador == kApp)
                carpeta = win::ProgramFolder();
            else if (marcador == kSys)
                carpeta = win::SystemFolder();
            else
                carpeta = win::WindowsFolder();
            resultado = VUV_FIC::strComponerRuta(carpeta, p_strFichero);
            break;
        }
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, QStringLiteral("Resolver Fichero"));
    }
    return resultado;
}

bool clsInstalacion::booCompletarInstalacion(const QString& p_strCarpeta, const QString& p_strFichero)
{
    const QString titulo = QStringLiteral("Completar Instalación");
    bool correcto = true;
    int32_t archivos = 0;
    try {
        // A missing key reads as "0", so nothing is copied and the result is true. If the
        // conversion fails, archivos stays 0 and the loop below is skipped.
        archivos = vb::CLng(
            QVariant(B_Utilidades_Comun::strLeerINI(p_strCarpeta, p_strFichero, QStringLiteral("Configuracion"),
                                                    QStringLiteral("ArchivosInstalacion"), QStringLiteral("0"))));
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, titulo);
        correcto = false;
    }
    for (int32_t i = 1; i <= archivos; ++i) {
        // The try is inside the loop so that an error in one section is shown and the following
        // sections are still handled.
        try {
            const QString seccion = QStringLiteral("ArchivosInstalacion") + QString::number(i);
            QString origen = B_Utilidades_Comun::strLeerINI(p_strCarpeta, p_strFichero, seccion,
                                                            QStringLiteral("NombreOrigen"), QString());
            const QString rutaOrigen = strResolverFichero(origen);
            for (int j = 1; j <= kMaximoDestinos; ++j) {
                QString destino =
                    B_Utilidades_Comun::strLeerINI(p_strCarpeta, p_strFichero, seccion,
                                                   QStringLiteral("NombreDestino") + QString::number(j), QString());
                // The first blank destination ends the list: with NombreDestino1 and
                // NombreDestino3 but no NombreDestino2, the third is not read.
                if (vb::Trim(destino).isEmpty())
                    break;
                const QString rutaDestino = strResolverFichero(destino);
                if (!VUV_FIC::booExisteFichero(rutaDestino))
                    CopiarArchivo(rutaOrigen, rutaDestino);
            }
        } catch (const vb::RuntimeError& e) {
            vb::MsgBox(e.Description(), vb::vbCritical, titulo);
            correcto = false;
        }
    }
    return correcto;
}

void clsInstalacion::CopiarArchivo(const QString& p_strOrigen, const QString& p_strDestino)
{
    // QFile::copy never replaces an existing destination.
    QFile::copy(win::NativePath(p_strOrigen), win::NativePath(p_strDestino));
}

} // namespace DEKOR_2012_Inicio
