/*
 * Loads a named connection from ordered rows, making one table object per run of equal table
 * names, and then serves requests by walking those tables. booCargarConexion has to run first: it
 * fills colTablas, read by 1-based index, and m_Tablas, walked directly for bound values, with the
 * same objects in the same order. Statement requests visit the tables in that order and stop at
 * the first failure, while the list query and the row copy need exactly one table. Errors raised
 * inside vb::Trap come back to the caller as a false answer where the method has one.
 */
#include "DKLIB_GSQL/clsConexion.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GSQL {

namespace {

const QString kDesarrollo = QStringLiteral("Desarrollo");

vb::CollectionPtr PrimeraFila(const vb::Collection& filas)
{
    // Raises when item 1 is not a collection, so callers can use the pointer without checking it.
    vb::CollectionPtr fila = filas.ItemCollection(1);
    if (!fila)
        vb::Raise(vb::errObjectRequired);
    return fila;
}

} // namespace

vb::Collection TomarGrupo(vb::Collection& p_Filas, QString& p_strNombre)
{
    // The name is taken from the first row before the loop, so the first pass matches and at least
    // one row is consumed; the loop in booCargarConexion ends because of that. p_Filas must not be
    // empty. Names "A", "a " and "B" give a group of two rows named "A" and leave the "B" row.
    p_strNombre = vb::UCase(vb::Trim(PrimeraFila(p_Filas)->ItemText(1)));
    vb::Collection grupo;
    while (p_Filas.Count() > 0) {
        const vb::CollectionPtr fila = PrimeraFila(p_Filas);
        if (vb::UCase(vb::Trim(fila->ItemText(1))) != p_strNombre)
            break;
        // With the table name gone, CAMPO becomes item 1 of the row, the place where
        // clsConexionCampo::booCargarPropiedades reads it.
        fila->Remove(1);
        grupo.Add(vb::ToVariant(fila));
        p_Filas.Remove(1);
    }
    return grupo;
}

clsConexion::TablaPtr clsConexion::Tabla(int p_lngIndice) const
{
    TablaPtr t = vb::ToObjectAs<clsConexionTabla>(colTablas.Item(p_lngIndice));
    if (!t)
        vb::Raise(vb::errObjectRequired);
    return t;
}

QString clsConexion::strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    if (colTablas.Count() == 0)
        return {};
    return Tabla(1)->strNombreCampoBas(p_strObjeto, p_strPropiedad);
}

bool clsConexion::booCargarConexion(const QString& p_strConexion, vb::Collection& p_Valores)
{
    bool correcto = true;
    if (!vb::Trap(m_componente, QStringLiteral("Carga de Conexion"), [&] {
            // Both containers are emptied together, so a second load replaces the first instead of
            // adding to it.
            colTablas.Clear();
            m_Tablas.clear();
            m_strNombre = p_strConexion;
            // After a failure the tables already loaded stay, the failing group is already out of
            // p_Valores, and the rows behind it remain there.
            while (p_Valores.Count() > 0 && correcto) {
                QString tabla;
                vb::Collection grupo = TomarGrupo(p_Valores, tabla);
                auto t = std::make_shared<clsConexionTabla>(m_componente);
                if (t->booCargarTabla(m_strNombre, tabla, grupo)) {
                    // colTablas goes first: if Add raises, m_Tablas has not gained a table that
                    // colTablas lacks.
                    colTablas.Add(vb::ToVariant(vb::ObjectPtr(t)), t->strNombre());
                    m_Tablas.push_back(t);
                } else
                    correcto = false;
            }
        }))
        correcto = false;
    return correcto;
}

bool clsConexion::booGenerarSQL(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                vb::Collection& p_SQL, int16_t p_intTipoSQL) const
{
    return vb::Trap(m_componente, QStringLiteral("Generar SQL"), false, [&] {
        for (int i = 1; i <= colTablas.Count(); ++i) {
            const TablaPtr t = Tabla(i);
            QString sql;
            bool correcto = false;
            switch (p_intTipoSQL) {
            case sqlINSERT:
                correcto = t->booGenerarINSERT(p_Datos, p_GestorObjetos, sql);
                break;
            case sqlUPDATE:
                correcto = t->booGenerarUPDATE(p_Datos, p_GestorObjetos, sql);
                break;
            case sqlDELETE:
                correcto = t->booGenerarDELETE(p_Datos, p_GestorObjetos, sql);
                break;
            case sqlSELECT:
                correcto = t->booGenerarSELECT(p_Datos, p_GestorObjetos, sql);
                break;
            // An unknown kind leaves correcto false, so the call ends at the first table with
            // nothing appended.
            default:
                break;
            }
            if (!correcto)
                return false;
            p_SQL.Add(sql);
        }
        return true;
    });
}

bool clsConexion::booGenerarSQL(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                QList<SentenciaSQL>& p_SQL, int16_t p_intTipoSQL, uint64_t p_lngFijacion) const
{
    return vb::Trap(m_componente, QStringLiteral("Generar SQL"), false, [&] {
        for (const TablaPtr& t : m_Tablas) {
            SentenciaSQL sentencia;
            if (!t->booGenerarEnlazada(p_intTipoSQL, p_Datos, p_GestorObjetos, sentencia, p_lngFijacion))
                return false;
            p_SQL.append(std::move(sentencia));
        }
        return true;
    });
}

void clsConexion::DiseñoBaseDatos(vb::Collection& p_Lista, const vb::Collection& p_colTablasExternas) const
{
    vb::Trap(m_componente, QStringLiteral("Diseño Base Datos"), [&] {
        for (int i = 1; i <= colTablas.Count(); ++i) {
            const TablaPtr t = Tabla(i);
            bool booExterna = false;
            // External names get the bracketed form before comparing: " clientes " is compared as
            // "[CLIENTES]".
            for (const QVariant& externa : p_colTablasExternas)
                if (t->strNombreSQL() == QLatin1Char('[') + vb::UCase(vb::Trim(externa.toString())) + QLatin1Char(']'))
                    booExterna = true;
            if (!booExterna)
                t->DiseñoBaseDatos(p_Lista);
        }
    });
}

bool clsConexion::booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                                     const vb::Collection& p_CamposWhere,
                                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) const
{
    p_strSQL.clear();
    const bool correcto = vb::Trap(m_componente, QStringLiteral("Generar CONSULTA"), false, [&] {
        // A connection with no tables is refused here too, not just one with several.
        if (colTablas.Count() != 1) {
            m_componente.MsgBox(QStringLiteral("Solo pueden efectuarse consultas sobre conexiones con una sola tabla."),
                                vb::vbInformation, kDesarrollo);
            return false;
        }
        return Tabla(1)->booGenerarCONSULTA(p_Valores, p_CamposOrden, p_CamposWhere, p_GestorObjetos, p_strSQL);
    });
    if (!correcto)
        p_strSQL.clear();
    return correcto;
}

bool clsConexion::booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                             const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) const
{
    return vb::Trap(m_componente, QStringLiteral("BAS->MEM"), false, [&] {
        // The refusal comes before p_MEM is touched.
        if (colTablas.Count() != 1) {
            m_componente.MsgBox(
                QStringLiteral("Solo pueden efectuarse recuperaciones de datos conexiones con una sola tabla."),
                vb::vbInformation, kDesarrollo);
            return false;
        }
        return Tabla(1)->booBAS_MEM(p_BAS, p_MEM, p_GestorObjetos);
    });
}

std::shared_ptr<clsConexionTabla> clsConexion::TablaUnica() const
{
    // Shows no box: null stands for no table, several tables, or an item of another class.
    return colTablas.Count() == 1 ? vb::ToObjectAs<clsConexionTabla>(colTablas.Item(1)) : nullptr;
}

} // namespace DKLIB_GSQL
