#include "Principal/Principal.h"

#include "Comun/VUV_ConfigRegional.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/clsGestorMarImpMI.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "win/Folders.h"

#include <QCoreApplication>

namespace DKPRN_Principal {

QString strLineaComandos(const QStringList& p_argumentos)
{
    return p_argumentos.mid(1).join(QLatin1Char(' '));
}

int Main(const ServiciosPrincipal& p_servicios)
{
    // The job's work files go in a temporary folder of this run, removed when it ends; a run killed on
    // the way leaves it for the next run to remove.
    win::UseProcessTempFolder("DKPRN");
    struct Liberar {
        ~Liberar() { win::ReleaseProcessTempFolder(); }
    } liberar;
    DKPRN_Trabajo::GlobalesPrincipal& g = DKPRN_Trabajo::Principal();
    // An unexpected failure ends start-up at once, without a box; the database is left as it is.
    try {
        const QString lineaComandos = strLineaComandos(QCoreApplication::arguments());
        auto objMain = std::make_unique<clsMain>(p_servicios.presentacion);
        objMain->strLineaComandos = lineaComandos;
        g.objGestorProgreso = p_servicios.progreso();
        g.objGestorMarImp =
            std::make_shared<DKLIB_VAZO::clsGestorMarImpMI>(vb::Componente::De(QStringLiteral("DKPRN_VAZO")));

        VUV_ConfigRegional::booComprobarConfiguracionRegional();
        // Without a file named in the parameter file the list stays empty: no declaration is imported.
        g.objGestorMarImp->booCargarFicheroMarcas(lineaComandos);

        const QString programa = win::ProgramFolder();
        const QString referencia =
            VUV_FIC::strComponerRuta(VUV_FIC::strCarpetaPadre(programa), QStringLiteral("REZIRE12.DOZ"));
        dao::DBEngine motor;
        g.dtbReferencia = motor.OpenDatabase(referencia, false, true);

        objMain->booRealizarDeclaraciones(g.objGestorProgreso);

        g.dtbReferencia->Close();
        g.dtbReferencia.reset();
        objMain.reset();
        g.objGestorProgreso.reset();
        g.objGestorMarImp.reset();
        return 0;
    } catch (const std::exception&) {
        // The run's objects go now, while the application that their windows need is still there.
        g.objGestorProgreso.reset();
        g.objGestorMarImp.reset();
        g.dtbReferencia.reset();
        return 1;
    }
}

} // namespace DKPRN_Principal
