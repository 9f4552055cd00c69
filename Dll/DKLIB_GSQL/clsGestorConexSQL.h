#pragma once
// The SQL connection manager: the named connections of table INTERFACES_BAS, which map properties
// of object instances to columns of the user database's tables, and the statements that move an
// instance to and from those tables. The manager only writes statements; the caller runs them
// through its own storage interface.
//
// Statements name tables and columns in brackets and capitals, in ascending name order, as loaded.
// Values are literals: NULL for no value (an empty text, a zero), texts and dates between single
// quotes with inner quotes doubled, numbers bare. Every name in a statement comes from the loaded
// connections.
//
// Every member traps the run-time errors of its own steps: an information box with the error's
// description titled with the member's own title. A box without a title of its own is titled with the
// component given at construction (DKLIB_GSQL for the main program, DKDOC_GSQL for the attached
// documents).
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/IInterfazAlmacenamiento.h"
#include "DKLIB_GSQL/IGestorConexSQL.h"
#include "DKLIB_GSQL/clsConexionCampo.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace DKLIB_GSQL {

class clsConexion;

class clsGestorConexSQL : public IGestorConexSQL {
public:
    static vb::Componente ComponenteDKLIB() { return vb::Componente::De(QStringLiteral("DKLIB_GSQL")); }
    static vb::Componente ComponenteDKDOC() { return vb::Componente::De(QStringLiteral("DKDOC_GSQL")); }

    explicit clsGestorConexSQL(const vb::Componente& p_Componente = ComponenteDKLIB());
    clsGestorConexSQL(const clsGestorConexSQL&) = delete;
    clsGestorConexSQL& operator=(const clsGestorConexSQL&) = delete;

    // Names of tables left out of the design list. Empty; replaceable.
    vb::CollectionPtr colTablasExternas;
    // How the connections are read: the fields CONEXION, TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD,
    // TIPO_BAS of table INTERFACES_BAS, no conditions, ordered by CONEXION, TABLA, CAMPO.
    vb::CollectionPtr CARGA_Conexiones_Campos;
    vb::CollectionPtr CARGA_Conexiones_Tablas;
    vb::CollectionPtr CARGA_Conexiones_Campos_Orden;
    vb::CollectionPtr CARGA_Conexiones_Opciones;

    // Loads every connection afresh through the storage interface's booRecuperarDatos. True when all
    // loaded; the connections before the first that fails stay loaded. A storage interface that
    // answers false loads nothing (it has shown its own box).
    bool booCargarConexiones(DKLIB_GBD::IInterfazAlmacenamiento& p_InterfazAlmacenamiento);

    bool booGenerarCONSULTA(const QString& p_strConexion, const vb::Collection& p_Valores,
                            const vb::Collection& p_CamposOrden, const vb::Collection& p_CamposWhere,
                            const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) override;

    // Append to p_SQL one statement per table of the connection, in table order, from the values of
    // the instances in p_Datos (keyed by object name). False when the connection is not loaded or a
    // table's statement cannot be written (an UPDATE or DELETE whose key has no value among them).
    bool booGenerarINSERT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    bool booGenerarSELECT(const QString& p_strConexion, const vb::Collection& p_Datos,
                          const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    bool booGenerarUPDATE(const QString& p_strConexion, const vb::Collection& p_Datos,
                          const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    bool booGenerarDELETE(const QString& p_strConexion, const vb::Collection& p_Datos,
                          const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL);
    // The same statements with a "?" for each value and the values bound, so that a statement's text
    // depends only on the connection's table and the storage keeps it prepared between rows. The
    // values are those the literals would write (see clsConexionCampo::ValorBAS); same boxes, same
    // answers.
    bool booGenerarINSERTEnlazada(const QString& p_strConexion, const vb::Collection& p_Datos,
                                  const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QList<SentenciaSQL>& p_SQL);
    bool booGenerarUPDATEEnlazada(const QString& p_strConexion, const vb::Collection& p_Datos,
                                  const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QList<SentenciaSQL>& p_SQL);
    bool booGenerarDELETEEnlazada(const QString& p_strConexion, const vb::Collection& p_Datos,
                                  const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QList<SentenciaSQL>& p_SQL);

    // While the definitions of p_GestorObjetos are fixed (from FijarObjetos to SoltarObjetos, as for
    // the rows of one import), the statements with bound values made with that manager read each
    // column's length from it once rather than at every row, and the manager itself keeps what it
    // reads (clsgestorObjetos::FijarDefiniciones). Definitions must not be loaded or changed in
    // between, and the manager must outlive the fixing. A new FijarObjetos releases the one before
    // and starts afresh.
    void FijarObjetos(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos);
    void SoltarObjetos();

    // Empties p_Lista and fills it with an entry per table of every connection, in load order ("TABLA"
    // the table's SQL name, "CAMPOS" its columns' SQL names): the design list that the storage
    // interface's booValidarDiseñoBaseDatos checks.
    void DiseñoBaseDatos(vb::Collection& p_Lista);

    // The connection name is trimmed and upper-cased before it is looked up.
    bool booBAS_MEM(const QString& p_strConexion, const vb::Collection& p_BAS, vb::Collection& p_MEM,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) override;
    // The columns of a connection of one table resolved once for the rows of the load; a connection
    // that is not loaded, has other than one table or a column whose property would show a box
    // copies each row through booBAS_MEM, which shows its boxes.
    std::unique_ptr<CopiaFilas> PrepararBAS_MEM(const QString& p_strConexion,
                                                const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) override;

    QString strNombreCampoBas(const QString& p_strConexion, const QString& p_strObjeto,
                              const QString& p_strPropiedad) const override;

    const vb::Componente& Componente() const { return m_componente; }

private:
    std::shared_ptr<clsConexion> Conexion(const QString& p_strConexion) const;
    // Conexion for the statements with bound values, which name the same few connections row after
    // row: those found are kept with the name they were asked by.
    const clsConexion& ConexionEnlazada(const QString& p_strConexion) const;
    bool booGenerarSQL(const QString& p_strConexion, const vb::Collection& p_Datos,
                       const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                       int16_t p_intTipoSQL);
    bool booGenerar(const QString& p_strTitulo, const QString& p_strConexion, const vb::Collection& p_Datos,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL, int16_t p_intTipoSQL);

    bool booGenerar(const QString& p_strTitulo, const QString& p_strConexion, const vb::Collection& p_Datos,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QList<SentenciaSQL>& p_SQL,
                    int16_t p_intTipoSQL);

    vb::Componente m_componente;
    vb::Collection colConexiones;
    mutable std::vector<std::pair<QString, std::shared_ptr<clsConexion>>> m_ConexionesPedidas;
    const DKDOC_GOBJ::clsgestorObjetos* m_ObjetosFijados = nullptr;
    uint64_t m_lngFijacion = 0; // 0 while nothing is fixed
};

} // namespace DKLIB_GSQL
