/*
 * Runs the steps that saving, validating and deleting records have in common, on the objects that
 * VarGlobal holds. Queries and savepoints go through the Dtb of BDEscritura, so an open
 * Transaccion covers the statements run on that same database. booGuardarFila joins these parts:
 * for a modification it opens a Transaccion, deletes, inserts, and then confirms or undoes.
 * Catalogue texts are looked up by group, number and language.
 */
#include "Datos/Verbos.h"

#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "DKLIB_GSQL/clsConexionCampo.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "dao/JetErrors.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <optional>

namespace DEKOR_2012_Datos::Verbos {

DKLIB_GBD::clsInterfazAlmacDAO36& BDEscritura()
{
    return vb::Establecido(VarGlobal::Instance().objBDEscritura);
}

DKLIB_GSQL::clsGestorConexSQL& GestorConexSQL()
{
    return vb::Establecido(VarGlobal::Instance().objGestorConexSQL);
}

DKDOC_GOBJ::clsgestorObjetos& GestorObjetos()
{
    return vb::Establecido(VarGlobal::Instance().objGestorObjetos);
}

clsGestorValidar349& GestorValidar()
{
    return vb::Establecido(VarGlobal::Instance().objGestorValidar);
}

bool booValidarRegistro(const std::function<bool(DKLIB_GERR::clsListaErrores&)>& p_Regla, const QString& p_strIdioma,
                        QString* p_strObjeto, QString* p_strProp)
{
    const std::shared_ptr<DKLIB_GERR::clsListaErrores> lista =
        vb::Establecido(VarGlobal::Instance().objGestorErrores).objCrearListaErrores();
    if (p_Regla(vb::Establecido(lista)))
        return true;
    // Both names travel through locals because either pointer may be null. The caller's text goes
    // in as the starting value and is written back only when the rule has failed.
    QString propiedad = p_strProp ? *p_strProp : QString();
    QString objeto = p_strObjeto ? *p_strObjeto : QString();
    DEKOR_MAIN::MostrarPrimerError(*lista, p_strIdioma, QString(), propiedad, objeto);
    if (p_strProp)
        *p_strProp = propiedad;
    if (p_strObjeto)
        *p_strObjeto = objeto;
    return false;
}

QString strTituloAviso(const QString& p_strIdioma)
{
    return p_strIdioma == QLatin1String("C") ? QStringLiteral("AVISO") : QStringLiteral("OHARRA");
}

void AvisoDuplicado(const QString& p_strIdioma, int32_t p_lngSegundo)
{
    QString titulo = strTituloAviso(p_strIdioma);
    if (p_lngSegundo > 0)
        titulo += QStringLiteral(": ") + DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), p_lngSegundo, p_strIdioma);
    vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), 3, p_strIdioma), vb::vbExclamation, titulo);
}

void ExigirFilaActualizada(DKLIB_GBD::clsInterfazAlmacDAO36& p_BD)
{
    // RecordsAffected speaks of the last statement run on the database, so nothing else may run
    // there between the UPDATE and this check.
    if (vb::Establecido(p_BD.Dtb).RecordsAffected() == 0)
        dao::RaiseJet(dao::errNoCurrentRecord);
}

bool booHayFilas(const QString& p_strSQL, const QVariantList& p_Valores)
{
    const dao::DatabasePtr& db = BDEscritura().Dtb;
    if (!db)
        vb::Raise(vb::errObjectNotSet);
    return db->HasRows(p_strSQL, p_Valores);
}

bool booInstanciaNueva(const QString& p_strObjeto, vb::CollectionPtr& p_Instancia)
{
    if (!p_Instancia)
        p_Instancia = vb::Collection::New();
    // The instance is emptied in place, not replaced, so other holders of the pointer see the
    // change too. Positions start at 1 and the remaining items move down after each removal.
    while (p_Instancia->Count() > 0)
        p_Instancia->Remove(1);
    GestorObjetos().booCrearObjeto(p_strObjeto, *p_Instancia);
    return true;
}

QString strValor(const vb::CollectionPtr& p_Instancia, const QString& p_strPropiedad)
{
    if (!p_Instancia || !p_Instancia->Contains(p_strPropiedad))
        return QString();
    return p_Instancia->ItemText(p_strPropiedad);
}

Transaccion::Transaccion() : m_Dtb(BDEscritura().Dtb)
{
    if (!m_Dtb)
        vb::Raise(vb::errObjectNotSet);
    // If this raises, the object was never built and its destructor does not run, so no rollback
    // is tried for a savepoint that was not begun.
    m_strNombre = m_Dtb->BeginSavepoint();
}

Transaccion::~Transaccion()
{
    Deshacer();
}

void Transaccion::Confirmar()
{
    if (m_strNombre.isEmpty())
        return;
    // A release that fails leaves the savepoint to the rollback of the destructor.
    m_Dtb->ReleaseSavepoint(m_strNombre);
    m_strNombre.clear();
}

void Transaccion::Deshacer()
{
    if (m_strNombre.isEmpty())
        return;
    // The name is cleared before the rollback, so a second call, such as the destructor's after an
    // explicit Deshacer, does nothing. The catch matters because an exception escaping the
    // destructor would end the program.
    const QString nombre = m_strNombre;
    m_strNombre.clear();
    try {
        m_Dtb->RollbackSavepoint(nombre);
    } catch (const std::exception&) {
        // The connection is gone: nothing of the savepoint is left to undo.
    }
}

bool booGuardarFila(const DKLIB_GSQL::SentenciaSQL& p_Insercion, bool p_booAlta,
                    const std::function<bool()>& p_EliminarAntigua, int32_t p_lngMensajeDuplicado,
                    const QString& p_strIdioma)
{
    if (p_Insercion.strSQL.isEmpty())
        return false;
    DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
    // A new row is one statement, which the engine applies whole or not at all: only a modification
    // (delete and insert) needs a savepoint of its own.
    std::optional<Transaccion> transaccion;
    if (!p_booAlta)
        transaccion.emplace();
    else if (!bd.Dtb)
        vb::Raise(vb::errObjectNotSet);
    // When the delete fails, this returns with the savepoint still open, and the end of
    // transaccion's scope rolls it back.
    if (!p_booAlta && !p_EliminarAntigua())
        return false;
    if (!bd.booEjecutarSQL(p_Insercion.strSQL, p_Insercion.valores, true, false)) {
        // Asked before the rollback, while the insert is still the last statement run.
        const bool duplicado = bd.booClaveDuplicada();
        // The rollback comes before the box, so the savepoint does not stay open while the user
        // reads the message.
        if (transaccion)
            transaccion->Deshacer();
        if (duplicado)
            vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), p_lngMensajeDuplicado, p_strIdioma),
                       vb::vbExclamation, DEKOR_MAIN::strTextoMensaje(QStringLiteral("VAL"), 12, p_strIdioma));
        return false;
    }
    if (transaccion)
        transaccion->Confirmar();
    return true;
}

} // namespace DEKOR_2012_Datos::Verbos
