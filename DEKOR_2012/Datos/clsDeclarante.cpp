/*
 * Loads, saves, deletes and checks a declarant, whose data is split between a person row shared
 * with other roles and a role row of its own. Each method runs its body inside vb::Trap with False
 * as the fallback, so a raised error ends as False for the caller. Records travel as a
 * "DECLARANTE" instance inside a collection, from which the SQL manager generates the statements.
 * Saving and deleting generate both statements first and only then open a transaction, which must
 * be confirmed for the changes to stay. Before a delete, the presenter and representative queries
 * decide whether the person row may go too.
 */
#include "Datos/clsDeclarante.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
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

// kObjeto is the key under which the instance sits in a data collection. The other two name the
// definitions from which the person row and the role row are read and written, so they are not
// interchangeable with it.
const QString kObjeto = QStringLiteral("DECLARANTE");
const QString kPersona = QStringLiteral("DEC_DATOS_PERSONA");
const QString kDeclarante = QStringLiteral("DEC_DATOS_DECLARANTE");

} // namespace

bool clsDeclarante::booNUEVO(vb::CollectionPtr& p_colDeclarante)
{
    return vb::Trap(vb::Componente(), QStringLiteral("NUEVO Declarante"), false,
                    [&]() -> bool { return booInstanciaNueva(kObjeto, p_colDeclarante); });
}

bool clsDeclarante::booBAS_MEM(vb::CollectionPtr& p_colDeclarante, const QString& p_strNif)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(declarante) BAS->MEM"), false, [&]() -> bool {
        // Normalised here only: the existence queries further down compare the identifier exactly
        // as they are given it.
        const QString nif = vb::UCase(vb::Trim(p_strNif));
        if (!booNUEVO(p_colDeclarante))
            return false;
        // The loader takes a data collection, not a bare instance, so the instance is wrapped
        // under its object name.
        vb::Collection registro;
        registro.Add(vb::ToVariant(p_colDeclarante), kObjeto);
        if (nif.isEmpty())
            return true;
        // The key must be in place before the loads, which find their rows by it. It also stays
        // there when nothing is found, which gives callers that ignore the result an instance with
        // its NIF. The role row is not read when the person row fails to load.
        p_colDeclarante->SetItem(QStringLiteral("NIF"), nif);
        return DEKOR_MAIN::booBAS_MEM_Objeto(kPersona, registro, GestorConexSQL(), GestorObjetos()) &&
               DEKOR_MAIN::booBAS_MEM_Objeto(kDeclarante, registro, GestorConexSQL(), GestorObjetos());
    });
}

bool clsDeclarante::booMEM_BAS(vb::Collection& p_colDatos, bool p_booAlta, const QString& p_strIdioma,
                               bool p_booExistePersonaD)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Declarante) MEM->BAS"), false, [&]() -> bool {
        DKLIB_GSQL::clsGestorConexSQL& conexiones = GestorConexSQL();
        const DKDOC_GOBJ::clsgestorObjetos& objetos = GestorObjetos();
        vb::Collection sentencias;
        // The &= operator does not short-circuit: both statements are generated even if the first
        // fails, and the count check below then refuses anything but exactly two. Their order
        // matters, as the person row must be item 1 and the role row item 2.
        bool correcto = true;
        if (p_booAlta) {
            // The person may already be stored through another role, for example as a presenter. A
            // new declarant then updates that row instead of inserting a second one with the same
            // identifier.
            if (p_booExistePersonaD)
                correcto &= conexiones.booGenerarUPDATE(kPersona, p_colDatos, objetos, sentencias);
            else
                correcto &= conexiones.booGenerarINSERT(kPersona, p_colDatos, objetos, sentencias);
            correcto &= conexiones.booGenerarINSERT(kDeclarante, p_colDatos, objetos, sentencias);
        } else {
            correcto &= conexiones.booGenerarUPDATE(kPersona, p_colDatos, objetos, sentencias);
            correcto &= conexiones.booGenerarUPDATE(kDeclarante, p_colDatos, objetos, sentencias);
        }
        if (!correcto || sentencias.Count() != 2)
            return false;

        DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
        // From here on, a return or a raised error before Confirmar leaves nothing stored.
        Transaccion transaccion;
        if (!bd.booEjecutarSQL(sentencias.ItemText(1), true, false))
            return false;
        // Only an UPDATE can run without error and still reach no row, so the check is skipped
        // exactly when statement 1 was an INSERT: a new declarant whose person did not exist.
        if (!p_booAlta || p_booExistePersonaD)
            ExigirFilaActualizada(bd);
        if (!bd.booEjecutarSQL(sentencias.ItemText(2), true, false)) {
            // The duplicate state is read straight after the failed statement, before the rollback
            // uses the database again. The rollback comes before the notice so that no transaction
            // stays open while the user reads it.
            const bool duplicado = bd.booClaveDuplicada();
            transaccion.Deshacer();
            if (duplicado)
                AvisoDuplicado(p_strIdioma, 40);
            return false;
        }
        // The role row is inserted for every new declarant, whether or not its person existed, so
        // here p_booAlta alone decides.
        if (!p_booAlta)
            ExigirFilaActualizada(bd);
        transaccion.Confirmar();
        return true;
    });
}

bool clsDeclarante::booGuardarDeclaranteRepresentante(vb::Collection& p_colDatos, bool p_booAlta,
                                                      bool p_booExistePersonaD, bool p_booExistePersonaR,
                                                      const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Grabar Declarante-Representante"), false, [&]() -> bool {
        // The declarant's save has ended its own transaction before the representative's begins,
        // and a failed one stops the second from being tried.
        if (!booMEM_BAS(p_colDatos, p_booAlta, p_strIdioma, p_booExistePersonaD))
            return false;
        clsRepresentante representante;
        return representante.booMEM_BAS(p_colDatos, QStringLiteral("DEC_DATOS_REPRESENTANTE"), !p_booExistePersonaR,
                                        p_strIdioma);
    });
}

bool clsDeclarante::booObtenerDeclaranteRepresentante(vb::Collection& p_colDatos, const QString& p_strNif)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Carga Declarante-Representante"), false, [&]() -> bool {
        vb::CollectionPtr declarante;
        // The result is ignored on purpose of the contract: a declarant that is not stored is
        // still added, at its defaults with the NIF set. The value returned is that of the
        // representative's load.
        booBAS_MEM(declarante, p_strNif);
        p_colDatos.Add(vb::ToVariant(declarante), kObjeto);
        clsRepresentante representante;
        return representante.booObtenerRepresentanteDec(p_colDatos);
    });
}

bool clsDeclarante::booEliminarDeclaranteRepresentante(const QString& p_strNif)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Eliminar Declarante-Representante"), false, [&]() -> bool {
        vb::Collection datos;
        if (!booObtenerDeclaranteRepresentante(datos, p_strNif))
            return false;
        // The instance just loaded is handed on because booELIMINAR builds its statements from a
        // record, not from an identifier.
        vb::CollectionPtr declarante = datos.ItemCollection(kObjeto);
        return booELIMINAR(declarante);
    });
}

bool clsDeclarante::booExisteNifDecte(const QString& p_strNif)
{
    // A declarants' table that cannot be read tells nothing of this one: not known to exist.
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Declarante"), false, [&]() -> bool {
        return booHayFilas(QStringLiteral("SELECT [NIF] FROM [DECLARANTES] WHERE [NIF] = ?"), {p_strNif});
    });
}

bool clsDeclarante::booEsPresentador(const QString& p_strNif)
{
    // Only rows of TIPO 'PRESENTADOR' count. booELIMINAR uses the answer to keep a person row that
    // the presenter still needs.
    return vb::Trap(vb::Componente(), QStringLiteral("(Presentador) Existe"), false, [&]() -> bool {
        return booHayFilas(
            QStringLiteral("SELECT [NIF] FROM [PRESENTADORES] WHERE [TIPO] = 'PRESENTADOR' AND [NIF] = ?"), {p_strNif});
    });
}

bool clsDeclarante::booEsRepresentante(const QString& p_strNif)
{
    // Looks for the identifier as representative of the presenter, then of another declarant. The
    // condition NIF <> ? leaves out the declarant's own row: one that represents itself, and
    // nobody else, gives False and does not hold back its own person row.
    return vb::Trap(vb::Componente(), QStringLiteral("(Representante) EXISTE"), false, [&]() -> bool {
        return booHayFilas(
                   QStringLiteral("SELECT [NIF] FROM [PRESENTADORES] WHERE [TIPO] = 'PRESENTADOR' AND [NIF_REPR] = ?"),
                   {p_strNif}) ||
               booHayFilas(QStringLiteral("SELECT [NIF] FROM [DECLARANTES] WHERE [NIF] <> ? AND [NIF_REPR] = ?"),
                           {p_strNif, p_strNif});
    });
}

bool clsDeclarante::booELIMINAR(vb::CollectionPtr& p_Declarante)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Declarante) ELIMINAR"), false, [&]() -> bool {
        vb::Collection registro;
        registro.Add(vb::ToVariant(p_Declarante), kObjeto);
        // Taken before anything is deleted, as the role queries, the counterparties and the import
        // marks below all need it.
        const QString nif = strValor(p_Declarante, QStringLiteral("NIF"));
        // Both statements are generated although only one will run: item 1 deletes the person row,
        // item 2 the role row.
        vb::Collection sentencias;
        bool correcto = GestorConexSQL().booGenerarDELETE(kPersona, registro, GestorObjetos(), sentencias);
        correcto &= GestorConexSQL().booGenerarDELETE(kDeclarante, registro, GestorObjetos(), sentencias);
        if (!correcto || sentencias.Count() != 2)
            return false;
        // Asked before the transaction opens, while the rows are still untouched.
        const bool personaNecesaria = booEsPresentador(nif) || booEsRepresentante(nif);

        DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
        Transaccion transaccion;
        // Without its person row the database removes the role row, the declarations and their rows.
        const bool borrado = personaNecesaria ? bd.booEjecutarSQL(sentencias.ItemText(2), true, true)
                                              : bd.booEjecutarSQL(sentencias.ItemText(1), true, false);
        if (!borrado)
            return false;
        // The counterparties have no relation to the declarant: they go with it, in the same transaction.
        bd.Dtb->Execute(QStringLiteral("DELETE FROM [OPERADORES] WHERE [NIF_DECL] = ?"), {nif}, dao::dbFailOnError);
        // The marks are removed through the same database object and before Confirmar, so they
        // belong to the delete. The result of booDesMarcar is not consulted.
        DKLIB_GIMP::clsGestorMarImpQJ marcas;
        bool todosLosQueComiencenPor = true;
        marcas.booDesMarcar(nif, bd.Dtb, todosLosQueComiencenPor);
        transaccion.Confirmar();
        return true;
    });
}

bool clsDeclarante::booCalcular(vb::CollectionPtr& p_colDeclarante, vb::CollectionPtr& p_colPresentador)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Calcular declarante"), false, [&]() -> bool {
        if (!p_colDeclarante)
            vb::Raise(vb::errObjectNotSet);
        // Any value other than "P" or "D" leaves the contact fields as they are and still gives
        // True. A null presenter matters only for "P", where it raises.
        const QString tipo = vb::Trim(p_colDeclarante->ItemText(QStringLiteral("TIPO_CON")));
        if (tipo == QLatin1String("P")) {
            if (!p_colPresentador)
                vb::Raise(vb::errObjectNotSet);
            p_colDeclarante->SetItem(QStringLiteral("NOM_CONTACTO"),
                                     p_colPresentador->Item(QStringLiteral("NOM_CONTACTO")));
            p_colDeclarante->SetItem(QStringLiteral("TEL_CONTACTO"),
                                     p_colPresentador->Item(QStringLiteral("TEL_CONTACTO")));
        } else if (tipo == QLatin1String("D")) {
            // Only the contact name is filled; TEL_CONTACTO keeps what it had.
            p_colDeclarante->SetItem(QStringLiteral("NOM_CONTACTO"), p_colDeclarante->Item(QStringLiteral("NOM")));
        }
        return true;
    });
}

bool clsDeclarante::booObtenerDeclarante(vb::Collection& p_colDatos, const QString& p_strNif)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Carga Declarante"), false, [&]() -> bool {
        vb::CollectionPtr declarante;
        // As the load's result is ignored, True here does not tell that the declarant is stored;
        // booExisteNifDecte answers that.
        booBAS_MEM(declarante, p_strNif);
        p_colDatos.Add(vb::ToVariant(declarante), kObjeto);
        return true;
    });
}

bool clsDeclarante::booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strObjeto,
                               QString* p_strProp, bool p_booMostrarMensaje)
{
    (void)p_booMostrarMensaje;
    return vb::Trap(vb::Componente(), QStringLiteral("(Declarante) VALIDAR"), false, [&]() -> bool {
        // The rules only fill the error list handed to the callback; booValidarRegistro turns that
        // list into the message, the returned object and property, and the result.
        return booValidarRegistro(
            [&](DKLIB_GERR::clsListaErrores& lista) {
                return GestorValidar().booValidarDeclarante(p_colDatos, lista, p_strIdioma,
                                                            VarGlobal::Instance().intAppRevision);
            },
            p_strIdioma, p_strObjeto, p_strProp);
    });
}

} // namespace DEKOR_2012_Datos
