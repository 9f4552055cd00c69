#pragma once
// What the record classes' verbs share: the failure box, the globals they need, the duplicate-key
// box and titles, bound look-ups in the user database and the savepoint that makes a save whole.
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace DKLIB_GBD {
class clsInterfazAlmacDAO36;
}
namespace DKLIB_GSQL {
class clsGestorConexSQL;
struct SentenciaSQL;
}
namespace DKDOC_GOBJ {
class clsgestorObjetos;
}
namespace DKLIB_GERR {
class clsListaErrores;
}
namespace DEKOR_2012_Datos {
class clsGestorValidar349;
}

namespace DEKOR_2012_Datos::Verbos {

// The global objects the verbs use; error 91 while start-up has not created them.
DKLIB_GBD::clsInterfazAlmacDAO36& BDEscritura();
DKLIB_GSQL::clsGestorConexSQL& GestorConexSQL();
DKDOC_GOBJ::clsgestorObjetos& GestorObjetos();
clsGestorValidar349& GestorValidar();

// The validation verb: a new error list of the catalogue, the rule run on it and, when the rule
// fails, the first grave error shown; that error's property comes back in p_strProp and its object
// in p_strObjeto, each when given. The rule's answer.
bool booValidarRegistro(const std::function<bool(DKLIB_GERR::clsListaErrores&)>& p_Regla, const QString& p_strIdioma,
                        QString* p_strObjeto, QString* p_strProp);

// "AVISO" for language "C", "OHARRA" for any other.
QString strTituloAviso(const QString& p_strIdioma);
// The duplicate-key box: message CLS 3, titled "AVISO"/"OHARRA", followed by ": " and message CLS
// p_lngSegundo when it is above 0.
void AvisoDuplicado(const QString& p_strIdioma, int32_t p_lngSegundo);

// After an UPDATE that ran: one that reached no row stored nothing, because the record was deleted
// meanwhile (by another workstation): raises 3021 so that the verb fails with its own box.
void ExigirFilaActualizada(DKLIB_GBD::clsInterfazAlmacDAO36& p_BD);

// True when the query, its values bound, gives at least one row of the user database; raises when it
// cannot be run.
bool booHayFilas(const QString& p_strSQL, const QVariantList& p_Valores);

// A fresh instance of the object in p_Instancia (made when null), emptied first.
bool booInstanciaNueva(const QString& p_strObjeto, vb::CollectionPtr& p_Instancia);

// The text of an instance's property ("" when the instance or the property is missing).
QString strValor(const vb::CollectionPtr& p_Instancia, const QString& p_strPropiedad);

// The statements of one save or delete as one unit on the user database: a savepoint begun on
// construction, released by Confirmar and rolled back by Deshacer or by the end of its scope.
class Transaccion {
public:
    Transaccion();
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void Confirmar();
    void Deshacer();

private:
    dao::DatabasePtr m_Dtb;
    QString m_strNombre;
};

// The save of a row keyed by its own values: on a modification (not p_booAlta) the old row is deleted
// by p_EliminarAntigua and the new one inserted, as one unit, so that a refused insert leaves the
// old row stored. A duplicate key rolls back, then shows message CLS p_lngMensajeDuplicado titled
// with message VAL 12. True when the new row is stored.
// The insert's values are bound; an empty statement fails.
bool booGuardarFila(const DKLIB_GSQL::SentenciaSQL& p_Insercion, bool p_booAlta,
                    const std::function<bool()>& p_EliminarAntigua, int32_t p_lngMensajeDuplicado,
                    const QString& p_strIdioma);

} // namespace DEKOR_2012_Datos::Verbos
