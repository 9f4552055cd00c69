#pragma once
// The worker of the storage interface: every call on the database layer goes through it. Operations
// that reach the database receive it as their first parameter.
#include "dao/Dao.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <functional>

namespace DKLIB_GBD {

class clsSGBD {
public:
    explicit clsSGBD(const vb::Componente& componente);

    // The engine of the library family (one per family name, created on first use).
    static dao::DBEngine& MotorDAO(const QString& familia);
    dao::DBEngine& Motor() const { return MotorDAO(m_componente.Nombre); }

    // True exactly when the last booEjecutarSQL failed on a duplicate key (3022).
    bool booClaveDuplicada() const;

    // Empties p_Datos and adds one row per record of p_strSQL, or, when that is empty, of the SELECT
    // built from the collections. Rows hold the stripped texts of the fields of p_Campos (filled with
    // the record set's field names when empty), keyed by name when p_booIndexar.
    bool booRecuperarDatos_Extendida(const dao::DatabasePtr& p_Dtb, vb::Collection& p_Campos,
                                     const vb::Collection& p_Tablas, const QString& p_strWhere,
                                     const vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos,
                                     const QString& p_strSQL, bool p_booIndexar, const QVariantList& p_Valores = {});
    // Hands each record of p_strSQL to p_Fila as it is read, as the row booRecuperarDatos_Extendida
    // would add for it (every field of the record set), without holding the rows: the collection is
    // the same one, refilled, from record to record. False when the query or a record cannot be read
    // (after its box); the records before it were handed over.
    bool booRecorrerDatosSQL(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, bool p_booIndexar,
                             const std::function<void(const vb::Collection&)>& p_Fila);
    // The same with unkeyed rows.
    bool booRecuperarDatos(const dao::DatabasePtr& p_Dtb, vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                           const QString& p_strWhere, const vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos,
                           const QString& p_strSQL);

    // "SELECT DISTINCT [A],[B] FROM [T] WHERE ... ORDER BY [A]", stripped; the empty text when a part
    // cannot be built (after its box). A name holding "]" cannot be written between brackets and
    // fails its list.
    QString strConstruirSELECT(const vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                               const QString& p_strWhere, const vb::Collection& p_CamposOrdenacion) const;

    // Reads the fields named in p_Campos of the current record into p_Valores (Null gives "").
    bool booObtenerValores_Extendida(const dao::Recordset& p_Rst, const vb::Collection& p_Campos,
                                     vb::Collection& p_Valores, bool p_booIndexar) const;
    bool booObtenerValores(const dao::Recordset& p_Rst, const vb::Collection& p_Campos,
                           vb::Collection& p_Valores) const;

    // Opens a SELECT as a read-only, forward-only snapshot, with the values of its "?" placeholders
    // bound in order.
    bool booConsulta(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, dao::RecordsetPtr& p_Rst) const;
    bool booConsulta(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, const QVariantList& p_Valores,
                     dao::RecordsetPtr& p_Rst) const;

    // Opens p_strNombre into p_Dtb. Without p_booSinMensajes a failure asks Retry or Cancel.
    bool booAbrirBaseDatos(dao::DatabasePtr& p_Dtb, const QString& p_strNombre, bool p_booExclusiva,
                           bool p_booSoloLectura, bool p_booSinMensajes) const;

    // True when every item (TABLA, CAMPOS) of the design list exists in p_Dtb; the list is consumed.
    bool booValidarDiseñoBaseDatos(const dao::DatabasePtr& p_Dtb, vb::Collection& p_Diseño) const;

    // Runs one statement that returns no rows, failing as a whole.
    bool booEjecutarSQL(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, bool p_booMensajeError,
                        bool p_booMensajeSiDuplicado);
    // The same with the values of its "?" placeholders bound in order.
    bool booEjecutarSQL(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, const QVariantList& p_Valores,
                        bool p_booMensajeError, bool p_booMensajeSiDuplicado);

    // Runs a stored query with its parameters (items PARAMETRO, VALOR); rows keyed by field name,
    // texts not stripped.
    bool booObtenerDatosQuery(const dao::DatabasePtr& p_Dtb, const QString& p_strNombreQuery,
                              const vb::Collection& p_colParametros, vb::Collection& p_colResultado) const;

    // The text of a value as a stored row holds it: "" for Null, else the value's text.
    static QString strTextoValor(const QVariant& p_varValor);

    // "[NAME]"; raises run-time error 5, with a description naming it, for a name holding "]", which
    // would end the brackets early.
    static QString strEntreCorchetes(const QString& p_strNombre);

private:
    // "[A],[B]"; the empty text for an empty collection. p_booError is set when the list cannot be built.
    QString strListaCampos(const vb::Collection& p_Campos, bool& p_booError) const;
    bool booComprobarTabla(const dao::DatabasePtr& p_Dtb, const vb::Collection& p_Tabla) const;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) const;

    vb::Componente m_componente;
    int lngUltimoError = 0;
};

} // namespace DKLIB_GBD
