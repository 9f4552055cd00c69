/*
 * Holds the named connections read from storage and passes each request for a statement, a list
 * query, a design listing or a row copy to the connection it names. booCargarConexiones has to run
 * first, since it fills the collection the other methods look names up in. Literal statements and
 * queries look the name up at every call, while statements with bound values go through a short
 * list of names already asked for. FijarObjetos and SoltarObjetos bracket a stretch of bound
 * statements during which the object definitions stay put, so that tables can reuse column
 * lengths. For loads of many rows, PrepararBAS_MEM resolves the connection and its columns once
 * and hands back a copier.
 */
#include "DKLIB_GSQL/clsGestorConexSQL.h"

#include "DKLIB_GSQL/clsConexion.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <atomic>

namespace DKLIB_GSQL {

namespace {

vb::CollectionPtr Textos(std::initializer_list<const char*> textos)
{
    vb::CollectionPtr c = vb::Collection::New();
    for (const char* t : textos)
        c->Add(QString::fromUtf8(t));
    return c;
}

} // namespace

// The selected fields lead with CONEXION and TABLA; the other five stand in the order
// clsConexionTabla::booCargarTabla lists for its rows. Sorting by CONEXION, TABLA, CAMPO brings
// the rows of one connection together and gives each table its columns by ascending name.
clsGestorConexSQL::clsGestorConexSQL(const vb::Componente& p_Componente)
    : colTablasExternas(vb::Collection::New()),
      CARGA_Conexiones_Campos(Textos({"CONEXION", "TABLA", "CAMPO", "CLAVE", "OBJETO", "PROPIEDAD", "TIPO_BAS"})),
      CARGA_Conexiones_Tablas(Textos({"INTERFACES_BAS"})),
      CARGA_Conexiones_Campos_Orden(Textos({"CONEXION", "TABLA", "CAMPO"})),
      CARGA_Conexiones_Opciones(vb::Collection::New()), m_componente(p_Componente)
{
}

// Does not return null: an entry that is not a clsConexion raises errObjectRequired. Callers
// therefore run it inside a trap or a try block and use the result unchecked.
std::shared_ptr<clsConexion> clsGestorConexSQL::Conexion(const QString& p_strConexion) const
{
    auto c = vb::ToObjectAs<clsConexion>(colConexiones.Item(p_strConexion));
    if (!c)
        vb::Raise(vb::errObjectRequired);
    return c;
}

// The reference stays good while the list of names holds its connection, that is, until the list
// is emptied here or by booCargarConexiones, so use it at once and don't store it. The comparison
// is exact: a spelling that differs only in case misses and goes through Conexion. With 16 names
// held, a seventeenth empties the list and is then its single entry.
const clsConexion& clsGestorConexSQL::ConexionEnlazada(const QString& p_strConexion) const
{
    // Names are unique whatever their case: an exact name found before is that connection.
    for (const auto& [nombre, conexion] : m_ConexionesPedidas)
        if (nombre == p_strConexion)
            return *conexion;
    std::shared_ptr<clsConexion> conexion = Conexion(p_strConexion);
    // A few names at most: a caller that names many does not make the list grow for ever.
    if (m_ConexionesPedidas.size() >= 16)
        m_ConexionesPedidas.clear();
    // The list keeps its own shared pointer, so the object outlives the local one when the
    // reference is returned.
    m_ConexionesPedidas.emplace_back(p_strConexion, conexion);
    return *conexion;
}

bool clsGestorConexSQL::booCargarConexiones(DKLIB_GBD::IInterfazAlmacenamiento& p_InterfazAlmacenamiento)
{
    return vb::Trap(m_componente, QStringLiteral("Cargar Conexiones"), false, [&] {
        // Names found before would otherwise go on answering with the connections of the previous
        // load.
        m_ConexionesPedidas.clear();
        // Emptied before reading, so a failed read leaves no connections rather than the old ones.
        colConexiones.Clear();
        vb::Collection filas;
        if (!p_InterfazAlmacenamiento.booRecuperarDatos(*CARGA_Conexiones_Campos, *CARGA_Conexiones_Tablas,
                                                        *CARGA_Conexiones_Opciones, *CARGA_Conexiones_Campos_Orden,
                                                        filas))
            return false;
        bool correcto = true;
        // Ends only because TomarGrupo takes the rows of its group out of filas. The first
        // connection that fails stops the load; those added before it stay in the collection
        // although the answer is false.
        while (filas.Count() > 0 && correcto) {
            QString nombre;
            vb::Collection grupo = TomarGrupo(filas, nombre);
            auto conexion = std::make_shared<clsConexion>(m_componente);
            if (conexion->booCargarConexion(nombre, grupo))
                colConexiones.Add(vb::ToVariant(vb::ObjectPtr(conexion)), conexion->strNombre());
            else
                correcto = false;
        }
        return correcto;
    });
}

bool clsGestorConexSQL::booGenerarCONSULTA(const QString& p_strConexion, const vb::Collection& p_Valores,
                                           const vb::Collection& p_CamposOrden, const vb::Collection& p_CamposWhere,
                                           const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL)
{
    p_strSQL.clear();
    const bool correcto = vb::Trap(m_componente, QStringLiteral("Generar CONSULTA"), false, [&] {
        return Conexion(p_strConexion)
            ->booGenerarCONSULTA(p_Valores, p_CamposOrden, p_CamposWhere, p_GestorObjetos, p_strSQL);
    });
    // The text is handed down by reference, so a query that fails halfway could leave part of
    // itself there. Callers get either the whole query or "".
    if (!correcto)
        p_strSQL.clear();
    return correcto;
}

bool clsGestorConexSQL::booGenerarSQL(const QString& p_strConexion, const vb::Collection& p_Datos,
                                      const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL,
                                      int16_t p_intTipoSQL)
{
    return vb::Trap(m_componente, QStringLiteral("Generar SQL"), false, [&] {
        return Conexion(p_strConexion)->booGenerarSQL(p_Datos, p_GestorObjetos, p_SQL, p_intTipoSQL);
    });
}

// The type of p_SQL picks the overload: a vb::Collection comes here for statements with literal
// values, a QList of SentenciaSQL goes to the one with bound values. The caller's title goes on
// the outer trap, and booGenerarSQL adds its own inside.
bool clsGestorConexSQL::booGenerar(const QString& p_strTitulo, const QString& p_strConexion,
                                   const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                   vb::Collection& p_SQL, int16_t p_intTipoSQL)
{
    return vb::Trap(m_componente, p_strTitulo, false,
                    [&] { return booGenerarSQL(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, p_intTipoSQL); });
}

bool clsGestorConexSQL::booGenerarINSERT(const QString& p_strConexion, const vb::Collection& p_Datos,
                                         const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL)
{
    return booGenerar(QStringLiteral("Generar INSERT"), p_strConexion, p_Datos, p_GestorObjetos, p_SQL, sqlINSERT);
}

bool clsGestorConexSQL::booGenerarSELECT(const QString& p_strConexion, const vb::Collection& p_Datos,
                                         const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL)
{
    return booGenerar(QStringLiteral("Generar SELECT"), p_strConexion, p_Datos, p_GestorObjetos, p_SQL, sqlSELECT);
}

bool clsGestorConexSQL::booGenerarUPDATE(const QString& p_strConexion, const vb::Collection& p_Datos,
                                         const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL)
{
    return booGenerar(QStringLiteral("Generar UPDATE"), p_strConexion, p_Datos, p_GestorObjetos, p_SQL, sqlUPDATE);
}

bool clsGestorConexSQL::booGenerarDELETE(const QString& p_strConexion, const vb::Collection& p_Datos,
                                         const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, vb::Collection& p_SQL)
{
    return booGenerar(QStringLiteral("Generar DELETE"), p_strConexion, p_Datos, p_GestorObjetos, p_SQL, sqlDELETE);
}

bool clsGestorConexSQL::booGenerar(const QString& p_strTitulo, const QString& p_strConexion,
                                   const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                   QList<SentenciaSQL>& p_SQL, int16_t p_intTipoSQL)
{
    // The same two traps as the literal statements: the caller's title around "Generar SQL".
    return vb::Trap(m_componente, p_strTitulo, false, [&] {
        return vb::Trap(m_componente, QStringLiteral("Generar SQL"), false, [&] {
            // The fixing counts only for the very manager object it was made with, compared by
            // address. If FijarObjetos(A) gave 5, a call with A passes 5 and a call with B passes
            // 0, which makes the tables read the lengths for each row.
            const uint64_t fijacion = m_ObjetosFijados == &p_GestorObjetos ? m_lngFijacion : 0;
            return ConexionEnlazada(p_strConexion).booGenerarSQL(p_Datos, p_GestorObjetos, p_SQL, p_intTipoSQL, fijacion);
        });
    });
}

// Keeps the address of the manager without owning it: the manager has to live until SoltarObjetos
// or the next FijarObjetos, because both call back into it.
void clsGestorConexSQL::FijarObjetos(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
{
    // A number never given before, in any manager: a table never mistakes one fixing for another.
    static std::atomic<uint64_t> fijaciones{0};
    // Releases the earlier fixing first, so each FijarDefiniciones is matched by a
    // SoltarDefiniciones even when the same manager is fixed twice in a row.
    SoltarObjetos();
    m_ObjetosFijados = &p_GestorObjetos;
    // Incrementing before reading makes the first number 1, which leaves 0 to mean that nothing is
    // fixed.
    m_lngFijacion = ++fijaciones;
    p_GestorObjetos.FijarDefiniciones();
}

// Harmless when nothing is fixed, as FijarObjetos relies on. Setting the number back to 0 stops
// tables from using lengths read under the ended fixing.
void clsGestorConexSQL::SoltarObjetos()
{
    if (m_ObjetosFijados)
        m_ObjetosFijados->SoltarDefiniciones();
    m_ObjetosFijados = nullptr;
    m_lngFijacion = 0;
}

bool clsGestorConexSQL::booGenerarINSERTEnlazada(const QString& p_strConexion, const vb::Collection& p_Datos,
                                                 const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                                 QList<SentenciaSQL>& p_SQL)
{
    return booGenerar(QStringLiteral("Generar INSERT"), p_strConexion, p_Datos, p_GestorObjetos, p_SQL, sqlINSERT);
}

bool clsGestorConexSQL::booGenerarUPDATEEnlazada(const QString& p_strConexion, const vb::Collection& p_Datos,
                                                 const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                                 QList<SentenciaSQL>& p_SQL)
{
    return booGenerar(QStringLiteral("Generar UPDATE"), p_strConexion, p_Datos, p_GestorObjetos, p_SQL, sqlUPDATE);
}

bool clsGestorConexSQL::booGenerarDELETEEnlazada(const QString& p_strConexion, const vb::Collection& p_Datos,
                                                 const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                                 QList<SentenciaSQL>& p_SQL)
{
    return booGenerar(QStringLiteral("Generar DELETE"), p_strConexion, p_Datos, p_GestorObjetos, p_SQL, sqlDELETE);
}

void clsGestorConexSQL::DiseñoBaseDatos(vb::Collection& p_Lista)
{
    vb::Trap(m_componente, QStringLiteral("Diseño Base Datos"), [&] {
        p_Lista.Clear();
        const vb::Collection sinExternas;
        // A null pointer counts as no external tables. The empty collection is a named local
        // because externas is a reference to it and is used throughout the loop.
        const vb::Collection& externas = colTablasExternas ? *colTablasExternas : sinExternas;
        for (int i = 1; i <= colConexiones.Count(); ++i) {
            auto c = vb::ToObjectAs<clsConexion>(colConexiones.Item(i));
            // Raising here ends the listing, with the entries of the earlier connections already
            // in p_Lista.
            if (!c)
                vb::Raise(vb::errObjectRequired);
            c->DiseñoBaseDatos(p_Lista, externas);
        }
    });
}

bool clsGestorConexSQL::booBAS_MEM(const QString& p_strConexion, const vb::Collection& p_BAS, vb::Collection& p_MEM,
                                   const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
{
    const QString titulo = QStringLiteral("BAS->MEM");
    std::shared_ptr<clsConexion> conexion;
    // The lookup has a trap of its own, so a failure there leaves conexion null and execution goes
    // on to the second trap. The name is trimmed and put in capitals first: " ventas " is looked
    // up as "VENTAS".
    vb::Trap(m_componente, titulo, [&] { conexion = Conexion(vb::UCase(vb::Trim(p_strConexion))); });
    return vb::Trap(m_componente, titulo, false, [&] {
        // Reached with null after a failed lookup, so one bad name gives two errors under the same
        // title: that of the lookup and this error 91.
        if (!conexion)
            vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecido"), m_componente.Nombre);
        return conexion->booBAS_MEM(p_BAS, p_MEM, p_GestorObjetos);
    });
}

namespace {

// The rows of a load through the connection's one table, its columns resolved.
class CopiaFilasResuelta final : public IGestorConexSQL::CopiaFilas {
public:
    CopiaFilasResuelta(const vb::Componente& p_Componente, std::shared_ptr<clsConexionTabla> p_Tabla,
                       std::vector<clsConexionTabla::ColumnaBAS_MEM> p_Columnas,
                       const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
        : m_componente(p_Componente), m_tabla(std::move(p_Tabla)), m_columnas(std::move(p_Columnas)),
          m_objetos(p_GestorObjetos)
    {
    }
    // Uses the same title as the manager's booBAS_MEM, but passes the resolved columns so the
    // table need not ask about them again for each row.
    bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM) override
    {
        return vb::Trap(m_componente, QStringLiteral("BAS->MEM"), false,
                        [&] { return m_tabla->booBAS_MEM(p_BAS, p_MEM, m_objetos, m_columnas); });
    }

private:
    vb::Componente m_componente;
    // Shared ownership keeps the table alive even if the connections are loaded again while rows
    // are being copied.
    std::shared_ptr<clsConexionTabla> m_tabla;
    std::vector<clsConexionTabla::ColumnaBAS_MEM> m_columnas;
    // A reference, not a copy: the object manager must outlive this copier.
    const DKDOC_GOBJ::clsgestorObjetos& m_objetos;
};

} // namespace

// Tries for the resolved copier and otherwise falls back on the base class's version. Nothing is
// reported from here: an unknown name, a connection that gives no single table, or a column that
// can't be resolved simply leads to the fallback.
std::unique_ptr<IGestorConexSQL::CopiaFilas>
clsGestorConexSQL::PrepararBAS_MEM(const QString& p_strConexion, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos)
{
    std::shared_ptr<clsConexionTabla> tabla;
    std::vector<clsConexionTabla::ColumnaBAS_MEM> columnas;
    try {
        const QString nombre = vb::UCase(vb::Trim(p_strConexion));
        // Asking first keeps an unknown name from reaching Item; tabla then stays null.
        if (colConexiones.Contains(nombre))
            if (const auto conexion = vb::ToObjectAs<clsConexion>(colConexiones.Item(nombre)))
                tabla = conexion->TablaUnica();
        if (tabla && !tabla->booResolverBAS_MEM(p_GestorObjetos, columnas))
            tabla.reset();
    } catch (const std::exception&) {
        // The error may have come while resolving, when tabla was already set; without the reset a
        // copier with incomplete columns would be built.
        tabla.reset();
    }
    if (!tabla)
        return IGestorConexSQL::PrepararBAS_MEM(p_strConexion, p_GestorObjetos);
    return std::make_unique<CopiaFilasResuelta>(m_componente, std::move(tabla), std::move(columnas), p_GestorObjetos);
}

// Has no trap, unlike the statement methods: an error gives "", the same answer as a property with
// no column, so the caller can't tell the two apart.
QString clsGestorConexSQL::strNombreCampoBas(const QString& p_strConexion, const QString& p_strObjeto,
                                             const QString& p_strPropiedad) const
{
    try {
        return Conexion(p_strConexion)->strNombreCampoBas(p_strObjeto, p_strPropiedad);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace DKLIB_GSQL
