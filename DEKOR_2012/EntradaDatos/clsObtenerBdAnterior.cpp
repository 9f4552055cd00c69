/*
 * Finds the previous exercise's database in two stages: through the program codes in the settings
 * file and, when that gives nothing usable, by asking the user. Both stages accept a file only if
 * booEsBdAnterior recognises it.
 */
#include "EntradaDatos/clsObtenerBdAnterior.h"

#include "Comun/VUV_BAS.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/F_BUSCAR_BD.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_EntradaDatos {

QString clsObtenerBdAnterior::strRutaBdPrograma(const QString& p_strCodigo) const
{
    // An error while reading the settings gives an empty path, which the search treats like a code
    // that is not registered.
    return vb::Trap(vb::Componente(), QStringLiteral("Ruta Aplicacion"), QString(), [&]() -> QString {
        const QString carpeta = VUV_FINI::strCarpetaDatosPrograma(p_strCodigo, StrFicheroINI);
        return carpeta.isEmpty() ? QString() : VUV_FIC::strComponerRuta(carpeta, strBaseDatosEscritura);
    });
}

bool clsObtenerBdAnterior::booObtenerBdEjAnterior(QString& p_strBD)
{
    p_strBD.clear();
    QString encontrada;
    // Stops at the first code that yields a path. The file itself is checked afterwards, so a
    // registered but missing database leads to the question, not to the next code.
    while (!colCodigos.isEmpty() && encontrada.isEmpty())
        encontrada = strRutaBdPrograma(colCodigos.takeFirst());
    if (!encontrada.isEmpty() && (!VUV_FIC::booExisteFichero(encontrada) || !DEKOR_MAIN::booEsBdAnterior(encontrada)))
        encontrada.clear();
    if (encontrada.isEmpty() && !booOmitirPregunta && VUV_BAS::booConfirmarSinInstalacionAnterior()) {
        QString propuesta = VUV_FIC::strComponerRuta(strRutaInstalacionDefecto, strBaseDatosEscritura);
        // A chosen file that is not the previous program's database is refused and the chooser opens again.
        while (true) {
            DEKOR_2012_Inicio::F_BUSCAR_BD buscar;
            buscar.strAplicacion = strTituloAplicacion;
            buscar.strBDE = propuesta;
            buscar.Show(forms::vbModal);
            if (!buscar.booAceptado)
                break;
            QString elegida = buscar.strBDE.trimmed();
            if (DEKOR_MAIN::booEsBdAnterior(elegida)) {
                encontrada = elegida;
                break;
            }
            VUV_BAS::MostrarBdNoCorresponde();
            // The chooser opens again on the refused path, so the user can correct it.
            propuesta = elegida;
        }
    }
    p_strBD = encontrada;
    return !p_strBD.isEmpty();
}

} // namespace DEKOR_2012_EntradaDatos
