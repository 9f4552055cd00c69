/*
 * Moves one person record between a "REPRESENTANTE" instance in memory and the database, through
 * statements generated from a connection name and the collection's contents. A load starts from a
 * fresh instance, sets its NIF and lets the connection fill the rest from that key. A save looks
 * the person up first to choose between UPDATE and INSERT. The loads put the postal code in form,
 * while the save does not, so a caller that has changed it calls booCalcular first. The work runs
 * inside vb::Trap under the title of its verb, with False as the result of a failure.
 */
#include "Datos/clsRepresentante.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/Verbos.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Datos {

using namespace Verbos;

namespace {

// Both the kind of instance asked of booInstanciaNueva and the key under which the loads file it
// and the save finds it; the two uses must stay equal.
const QString kObjetoRepresentante = QStringLiteral("REPRESENTANTE");

// Rewrites CPO in the instance itself; the stored row keeps its value until a save.
void FormatearCodigoPostal(vb::Collection& p_Instancia)
{
    p_Instancia.SetItem(QStringLiteral("CPO"),
                        DEKOR_MAIN::strFormatearCodigoPostal(p_Instancia.ItemText(QStringLiteral("CPO"))));
}

} // namespace

bool clsRepresentante::booNUEVO(vb::CollectionPtr& p_colRepresentante)
{
    return vb::Trap(vb::Componente(), QStringLiteral("NUEVO Representante"), false,
                    [&]() -> bool { return booInstanciaNueva(kObjetoRepresentante, p_colRepresentante); });
}

bool clsRepresentante::booBAS_MEM(vb::CollectionPtr& p_colRepresentante, const QString& p_strNif)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Representante) BAS->MEM"), false, [&]() -> bool {
        const QString nif = vb::UCase(vb::Trim(p_strNif));
        if (!booNUEVO(p_colRepresentante))
            return false;
        // The load works on a collection keyed by object name, so the instance is wrapped in a
        // temporary one. Its NIF is set after it was added, which relies on both sharing the same
        // instance.
        vb::Collection registro;
        registro.Add(vb::ToVariant(p_colRepresentante), kObjetoRepresentante);
        // A blank identifier skips the query and still succeeds with the fresh instance; " x12 "
        // is looked up as "X12".
        if (!nif.isEmpty()) {
            p_colRepresentante->SetItem(QStringLiteral("NIF"), nif);
            if (!DEKOR_MAIN::booBAS_MEM_Objeto(QStringLiteral("DEC_DATOS_REPRESENTANTE"), registro, GestorConexSQL(),
                                               GestorObjetos()))
                return false;
        }
        FormatearCodigoPostal(*p_colRepresentante);
        return true;
    });
}

bool clsRepresentante::booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strConexion, bool p_booAlta,
                                  const QString& p_strIdioma)
{
    (void)p_booAlta;
    return vb::Trap(vb::Componente(), QStringLiteral("(Representante) MEM->BAS"), false, [&]() -> bool {
        const QString nif = p_colDatos.ItemCollection(kObjetoRepresentante)->ItemText(QStringLiteral("NIF"));
        // No representative: its update would match no row, so there is nothing to run.
        if (vb::Trim(nif).isEmpty())
            return true;
        vb::Collection sentencias;
        // PERSONAS decides here, not the caller's flag: a person may already be stored when the
        // representative is new to the declaration.
        const bool existe = DEKOR_MAIN::booExistePersona(nif);
        const bool correcto =
            existe ? GestorConexSQL().booGenerarUPDATE(p_strConexion, p_colDatos, GestorObjetos(), sentencias)
                   : GestorConexSQL().booGenerarINSERT(p_strConexion, p_colDatos, GestorObjetos(), sentencias);
        // Exactly one statement is expected; none or several means that the connection does not
        // fit this save, and it stops before touching the database.
        if (!correcto || sentencias.Count() != 1)
            return false;
        DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
        if (!bd.booEjecutarSQL(sentencias.ItemText(1), true, false)) {
            // The lookup and the INSERT are separate steps, so a person stored between them turns
            // up here as a duplicate key. The notice explains the failure; the result is still
            // False.
            if (bd.booClaveDuplicada())
                AvisoDuplicado(p_strIdioma, 0);
            return false;
        }
        // An UPDATE that matches no row is no SQL error, so the row count has to be checked apart;
        // an INSERT either adds its row or fails above.
        if (existe)
            ExigirFilaActualizada(bd);
        return true;
    });
}

bool clsRepresentante::booELIMINAR(vb::Collection& p_colDatos, const QString& p_strIdioma)
{
    (void)p_strIdioma;
    return vb::Trap(vb::Componente(), QStringLiteral("(Representante) ELIMINAR"), false, [&]() -> bool {
        vb::Collection sentencias;
        if (!GestorConexSQL().booGenerarDELETE(QStringLiteral("DEC_DATOS_REPRESENTANTE"), p_colDatos, GestorObjetos(),
                                               sentencias) ||
            sentencias.Count() != 2)
            return false;
        DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
        // Opened after the statements have been generated and counted, so a refusal there starts
        // no transaction. Confirmar is reached once both deletions have run; if the first fails,
        // the second is not tried.
        Transaccion transaccion;
        if (!bd.booEjecutarSQL(sentencias.ItemText(1), true, false) ||
            !bd.booEjecutarSQL(sentencias.ItemText(2), true, true))
            return false;
        transaccion.Confirmar();
        return true;
    });
}

bool clsRepresentante::booCalcular(vb::CollectionPtr& p_colRepresentante)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Calcular Presentador"), false, [&]() -> bool {
        // A null pointer is raised as an error inside the trap, before the dereference below.
        if (!p_colRepresentante)
            vb::Raise(vb::errObjectNotSet);
        FormatearCodigoPostal(*p_colRepresentante);
        return true;
    });
}

// Shared by the presenter and the declarant: p_strObjeto names the record whose NIF_REPR is
// followed, p_strConexion the connection that loads the person.
bool clsRepresentante::booObtenerRepresentante(vb::Collection& p_colDatos, const QString& p_strObjeto,
                                               const QString& p_strConexion, bool p_booCalcularSiempre)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar representante"), false, [&]() -> bool {
        const QString nifRepr =
            vb::UCase(vb::Trim(p_colDatos.ItemCollection(p_strObjeto)->ItemText(QStringLiteral("NIF_REPR"))));
        vb::CollectionPtr representante;
        if (!booNUEVO(representante))
            return false;
        // Added before the load because the load fills the instance through p_colDatos. The caller
        // therefore finds "REPRESENTANTE" there even when this returns False after a failed load.
        p_colDatos.Add(vb::ToVariant(representante), kObjetoRepresentante);
        if (nifRepr.isEmpty())
            return true;
        representante->SetItem(QStringLiteral("NIF"), nifRepr);
        const bool cargado =
            DEKOR_MAIN::booBAS_MEM_Objeto(p_strConexion, p_colDatos, GestorConexSQL(), GestorObjetos());
        // After a failed load the instance holds little more than its NIF; p_booCalcularSiempre
        // decides whether its postal code is put in form all the same. The result reports the load
        // either way.
        if (cargado || p_booCalcularSiempre)
            FormatearCodigoPostal(*representante);
        return cargado;
    });
}

// Passes False, so a presenter's representative that could not be loaded keeps its postal code as
// it stands.
bool clsRepresentante::booObtenerRepresentantePre(vb::Collection& p_colDatos)
{
    return booObtenerRepresentante(p_colDatos, QStringLiteral("PRESENTADOR"),
                                   QStringLiteral("DEC_DATOS_REPRESENTANTE_P"), false);
}

// Passes True: the declarant's representative gets its postal code put in form even when the load
// failed.
bool clsRepresentante::booObtenerRepresentanteDec(vb::Collection& p_colDatos)
{
    return booObtenerRepresentante(p_colDatos, QStringLiteral("DECLARANTE"), QStringLiteral("DEC_DATOS_REPRESENTANTE"),
                                   true);
}

bool clsRepresentante::booVALIDAR(vb::Collection& p_colRepresentante, const QString& p_strIdioma, QString* p_strObjeto,
                                  QString* p_strProp, bool p_booMostrarMensaje)
{
    (void)p_strObjeto;
    (void)p_booMostrarMensaje;
    return vb::Trap(vb::Componente(), QStringLiteral("(Representante) VALIDAR"), false, [&]() -> bool {
        // The lambda supplies just the rules, which fill the error list; booValidarRegistro runs
        // it and hands back the faulty property. The null argument stands where an object name
        // would be returned, as there is one object here.
        return booValidarRegistro(
            [&](DKLIB_GERR::clsListaErrores& lista) {
                return GestorValidar().booValidarRepresentante(p_colRepresentante, lista, p_strIdioma);
            },
            p_strIdioma, nullptr, p_strProp);
    });
}

} // namespace DEKOR_2012_Datos
