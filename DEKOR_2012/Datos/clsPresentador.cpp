/*
 * Moves the presenter between the in-memory collections and its two stored rows, the role row and
 * the person row. Loading fills a fresh instance from the role row first and from the person row
 * after it; saving builds both statements first and runs them inside one transaction, person
 * before role. The data collection passed around holds the presenter under "PRESENTADOR", and the
 * representative, kept under "REPRESENTANTE", is handed to clsRepresentante once the presenter is
 * done. The public methods do their work inside vb::Trap with false as the value for a failure.
 */
#include "Datos/clsPresentador.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/Verbos.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsRepresentante.h"
#include "Inicio/DEKOR_MAIN.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Datos {

using namespace Verbos;

namespace {

const QString kObjetoPresentador = QStringLiteral("PRESENTADOR");
const QString kPersonaPresentador = QStringLiteral("DEC_DATOS_PERSONA_P");
const QString kPresentador = QStringLiteral("DEC_DATOS_PRESENTADOR");

} // namespace

bool clsPresentador::booNUEVO(vb::CollectionPtr& p_colPresentador)
{
    return vb::Trap(vb::Componente(), QStringLiteral("NUEVO Presentador"), false,
                    [&]() -> bool { return booInstanciaNueva(kObjetoPresentador, p_colPresentador); });
}

bool clsPresentador::booGuardarPresentadorRepresentante(vb::Collection& p_colDatos, const QString& p_strNifAnt,
                                                        bool p_booAlta, bool p_booExistePersonaP,
                                                        bool p_booExistePersonaR, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Grabar Presentador-Representante"), false, [&]() -> bool {
        // The presenter's save confirms its own transaction before the representative's begins, so
        // a false from the representative's save does not undo the presenter here.
        const bool guardado = booMEM_BAS(p_colDatos, p_strNifAnt, p_booAlta, p_booExistePersonaP, p_strIdioma);
        const QString nifRepr =
            p_colDatos.ItemCollection(QStringLiteral("REPRESENTANTE"))->ItemText(QStringLiteral("NIF"));
        if (!guardado)
            return false;
        // An identifier of blanks alone counts as no representative: "  " trims to nothing, and
        // the answer is true with just the presenter saved.
        if (vb::Trim(nifRepr).isEmpty())
            return true;
        clsRepresentante representante;
        // The flag is turned round on the way: a representative whose person row exists (true) is
        // passed as false.
        return representante.booMEM_BAS(p_colDatos, QStringLiteral("DEC_DATOS_REPRESENTANTE_P"), !p_booExistePersonaR,
                                        p_strIdioma);
    });
}

bool clsPresentador::booBAS_MEM(vb::CollectionPtr& p_colPresentador)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Presentador) BAS->MEM"), false, [&]() -> bool {
        if (!booNUEVO(p_colPresentador))
            return false;
        // registro only wraps the instance under the name the loader looks for; what is loaded
        // through it is read back from p_colPresentador.
        vb::Collection registro;
        registro.Add(vb::ToVariant(p_colPresentador), kObjetoPresentador);
        // TIPO picks out the presenter's role row, so it has to be set before the first read.
        p_colPresentador->SetItem(QStringLiteral("TIPO"), QStringLiteral("PRESENTADOR"));
        // The role row goes first because nothing before it sets the NIF by which the person is
        // found; when it cannot be read, the person is not tried.
        if (!DEKOR_MAIN::booBAS_MEM_Objeto(kPresentador, registro, GestorConexSQL(), GestorObjetos()) ||
            !DEKOR_MAIN::booBAS_MEM_Objeto(kPersonaPresentador, registro, GestorConexSQL(), GestorObjetos()))
            return false;
        p_colPresentador->SetItem(QStringLiteral("CPO"), DEKOR_MAIN::strFormatearCodigoPostal(
                                                             p_colPresentador->ItemText(QStringLiteral("CPO"))));
        return true;
    });
}

bool clsPresentador::booObtenerPersona(vb::CollectionPtr& p_colPresentador, const QString& p_strNif)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Presentador) Persona"), false, [&]() -> bool {
        if (!booNUEVO(p_colPresentador))
            return false;
        vb::Collection registro;
        registro.Add(vb::ToVariant(p_colPresentador), kObjetoPresentador);
        p_colPresentador->SetItem(QStringLiteral("TIPO"), QStringLiteral("PRESENTADOR"));
        // With the identifier given, the role row is not needed and only the person is read. The
        // identifier is brought to its stored form first: " 12345678z " becomes "12345678Z".
        p_colPresentador->SetItem(QStringLiteral("NIF"), vb::UCase(vb::Trim(p_strNif)));
        if (!DEKOR_MAIN::booBAS_MEM_Objeto(kPersonaPresentador, registro, GestorConexSQL(), GestorObjetos()))
            return false;
        p_colPresentador->SetItem(QStringLiteral("CPO"), DEKOR_MAIN::strFormatearCodigoPostal(
                                                             p_colPresentador->ItemText(QStringLiteral("CPO"))));
        return true;
    });
}

bool clsPresentador::booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strNifAnt, bool p_booAlta,
                                bool p_booExistePersona, const QString& p_strIdioma)
{
    (void)p_strNifAnt;
    return vb::Trap(vb::Componente(), QStringLiteral("(Presentador) MEM->BAS"), false, [&]() -> bool {
        DKLIB_GSQL::clsGestorConexSQL& conexiones = GestorConexSQL();
        const DKDOC_GOBJ::clsgestorObjetos& objetos = GestorObjetos();
        vb::Collection sentencias;
        // The two flags are independent. A person already stored who becomes presenter for the
        // first time (p_booExistePersona and p_booAlta both true) gives an UPDATE of the person
        // and an INSERT of the role. The person's statement must be generated first, since the
        // statements are run below by position, counted from 1.
        bool correcto = p_booExistePersona
                            ? conexiones.booGenerarUPDATE(kPersonaPresentador, p_colDatos, objetos, sentencias)
                            : conexiones.booGenerarINSERT(kPersonaPresentador, p_colDatos, objetos, sentencias);
        correcto &= p_booAlta ? conexiones.booGenerarINSERT(kPresentador, p_colDatos, objetos, sentencias)
                              : conexiones.booGenerarUPDATE(kPresentador, p_colDatos, objetos, sentencias);
        if (!correcto || sentencias.Count() == 0)
            return false;

        DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
        Transaccion transaccion;
        if (!bd.booEjecutarSQL(sentencias.ItemText(1), true, false)) {
            // The duplicate flag is read before the undo, while it still speaks of the failed
            // statement, and the undo comes before the notice so that no transaction stays open
            // while the message is on screen.
            const bool duplicado = bd.booClaveDuplicada();
            transaccion.Deshacer();
            if (duplicado)
                AvisoDuplicado(p_strIdioma, 41);
            return false;
        }
        // Checked straight after the person's UPDATE, because the next statement on bd would
        // replace the result being judged.
        if (p_booExistePersona)
            ExigirFilaActualizada(bd);
        if (sentencias.Count() == 2 && !bd.booEjecutarSQL(sentencias.ItemText(2), true, true))
            return false;
        if (!p_booAlta)
            ExigirFilaActualizada(bd);
        // Every earlier way out leaves the transaction unconfirmed, and with it both rows as they
        // were.
        transaccion.Confirmar();
        return true;
    });
}

bool clsPresentador::booObtenerPresentador(vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Obtener Presentador"), false, [&]() -> bool {
        vb::CollectionPtr presentador;
        // The result is not looked at: without a stored presenter, the fresh instance with its
        // TIPO is what gets added.
        booBAS_MEM(presentador);
        p_colDatos.Add(vb::ToVariant(presentador), kObjetoPresentador);
        return true;
    });
}

bool clsPresentador::booObtenerPresentadorRepresentante(vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Carga Presentador-Representante"), false, [&]() -> bool {
        vb::CollectionPtr presentador;
        if (!booBAS_MEM(presentador))
            return false;
        p_colDatos.Add(vb::ToVariant(presentador), kObjetoPresentador);
        clsRepresentante representante;
        return representante.booObtenerRepresentantePre(p_colDatos);
    });
}

bool clsPresentador::booCalcular(vb::CollectionPtr& p_colPresentador)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Calcular Presentador"), false, [&]() -> bool {
        if (!p_colPresentador)
            vb::Raise(vb::errObjectNotSet);
        // The comparison is exact, so "p" or "P " leaves the contact as it was.
        if (p_colPresentador->ItemText(QStringLiteral("TIPO_CON")) == QLatin1String("P")) {
            p_colPresentador->SetItem(QStringLiteral("NOM_CONTACTO"), p_colPresentador->Item(QStringLiteral("NOM")));
            p_colPresentador->SetItem(QStringLiteral("TEL_CONTACTO"), p_colPresentador->Item(QStringLiteral("TEL")));
        }
        return true;
    });
}

bool clsPresentador::booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strObjeto,
                                QString* p_strProp, bool p_booMostrarMensaje)
{
    (void)p_booMostrarMensaje;
    return vb::Trap(vb::Componente(), QStringLiteral("(Presentador) VALIDAR"), false, [&]() -> bool {
        return booValidarRegistro(
            [&](DKLIB_GERR::clsListaErrores& lista) {
                return GestorValidar().booValidarPresentador(p_colDatos, lista, p_strIdioma);
            },
            p_strIdioma, p_strObjeto, p_strProp);
    });
}

} // namespace DEKOR_2012_Datos
