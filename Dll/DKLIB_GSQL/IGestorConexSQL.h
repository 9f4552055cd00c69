#pragma once
// The members of the SQL connection manager that the screen manager's grid controller calls on the
// manager it is handed: the list query of a named connection, the copy of a fetched row into an
// instance and the column that holds a property. Any object offering them serves.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>
#include <utility>

namespace DKLIB_GSQL {

class IGestorConexSQL {
public:
    virtual ~IGestorConexSQL() = default;

    // "SELECT DISTINCT" of every column of the connection's one table, with the conditions (items
    // CAMPO and OPERADOR, the value taken from the instances) and the order (items CAMPO and
    // TIPO_ORDEN, or plain column names sorted "ASC"). p_strSQL is empty after a failure.
    virtual bool booGenerarCONSULTA(const QString& p_strConexion, const vb::Collection& p_Valores,
                                    const vb::Collection& p_CamposOrden, const vb::Collection& p_CamposWhere,
                                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) = 0;

    // Copies one fetched row (texts in the order of the table's columns) into the mapped properties
    // of the instances, each converted to the property's memory kind.
    virtual bool booBAS_MEM(const QString& p_strConexion, const vb::Collection& p_BAS, vb::Collection& p_MEM,
                            const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) = 0;

    // The copy of the rows of one load: booBAS_MEM row by row, with the same answers and boxes. A
    // manager may resolve once what booBAS_MEM looks up at every row; this one copies each row
    // through booBAS_MEM.
    class CopiaFilas {
    public:
        virtual ~CopiaFilas() = default;
        virtual bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM) = 0;
    };
    virtual std::unique_ptr<CopiaFilas> PrepararBAS_MEM(const QString& p_strConexion,
                                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos);

    // The column of the connection's first table mapped to the object's property (names compared
    // exactly); "" when none is.
    virtual QString strNombreCampoBas(const QString& p_strConexion, const QString& p_strObjeto,
                                      const QString& p_strPropiedad) const = 0;
};

// Each row through the manager's booBAS_MEM.
class CopiaFilasPorFila final : public IGestorConexSQL::CopiaFilas {
public:
    CopiaFilasPorFila(IGestorConexSQL& p_Gestor, QString p_strConexion,
                      const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
        : m_gestor(p_Gestor), m_conexion(std::move(p_strConexion)), m_objetos(p_GestorObjetos)
    {
    }
    bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM) override
    {
        return m_gestor.booBAS_MEM(m_conexion, p_BAS, p_MEM, m_objetos);
    }

private:
    IGestorConexSQL& m_gestor;
    QString m_conexion;
    const DKDOC_GOBJ::clsgestorObjetos& m_objetos;
};

inline std::unique_ptr<IGestorConexSQL::CopiaFilas>
IGestorConexSQL::PrepararBAS_MEM(const QString& p_strConexion, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
{
    return std::make_unique<CopiaFilasPorFila>(*this, p_strConexion, p_GestorObjetos);
}

} // namespace DKLIB_GSQL
