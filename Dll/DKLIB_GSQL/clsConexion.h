#pragma once
// One named connection: its tables in ascending name order, each with its columns.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GSQL/clsConexionTabla.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace DKLIB_GSQL {

// The kinds of statement a connection writes.
enum TipoSQL : int16_t { sqlINSERT = 1, sqlUPDATE = 2, sqlDELETE = 3, sqlSELECT = 4 };

// Takes out of p_Filas its first row and the rows right after it whose item 1, trimmed and
// upper-cased, is the same (p_strNombre); each row taken loses its item 1. The rows come ordered, so
// the rows of one name follow each other.
vb::Collection TomarGrupo(vb::Collection& p_Filas, QString& p_strNombre);

class clsConexion : public vb::Object {
public:
    explicit clsConexion(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

    // Asks the first table only.
    QString strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    const QString& strNombre() const { return m_strNombre; }

    // Loads the tables from the rows (TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS; grouped by
    // consecutive TABLA), consuming them. Stops at the first table that fails.
    bool booCargarConexion(const QString& p_strConexion, vb::Collection& p_Valores);

    // Appends one statement of the kind per table, in table order; stops at the first table whose
    // statement cannot be written (the statements of the tables before it stay appended).
    bool booGenerarSQL(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                       vb::Collection& p_SQL, int16_t p_intTipoSQL) const;
    // The same for INSERT, UPDATE and DELETE, each statement with its values bound (see
    // clsConexionTabla::booGenerarEnlazada for p_lngFijacion).
    bool booGenerarSQL(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                       QList<SentenciaSQL>& p_SQL, int16_t p_intTipoSQL, uint64_t p_lngFijacion) const;
    // Appends the design entry of every table not named in p_colTablasExternas.
    void DiseñoBaseDatos(vb::Collection& p_Lista, const vb::Collection& p_colTablasExternas) const;
    // The list query and the row copy serve connections of one table only.
    bool booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                            const vb::Collection& p_CamposWhere, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                            QString& p_strSQL) const;
    bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) const;
    // The one table of the connection; nothing when it has other than one.
    std::shared_ptr<clsConexionTabla> TablaUnica() const;

private:
    using TablaPtr = std::shared_ptr<clsConexionTabla>;
    TablaPtr Tabla(int p_lngIndice) const;

    vb::Componente m_componente;
    QString m_strNombre;
    vb::Collection colTablas;
    std::vector<TablaPtr> m_Tablas; // colTablas in its order, for the statements with bound values
};

} // namespace DKLIB_GSQL
