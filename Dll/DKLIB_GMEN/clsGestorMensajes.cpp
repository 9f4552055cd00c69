/*
 * Serves message texts by group, number and language, from two groups held in memory or by a query
 * for any other group. booInicializar has to come first: it opens the connection that both the
 * group loads and the later single queries use. Variables are replaced while a text is read, so
 * the tables and the cache hold finished texts. Runtime errors are stopped inside the class and
 * end in False or an empty text.
 */
#include "DKLIB_GMEN/clsGestorMensajes.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <map>

namespace DKLIB_GMEN {

namespace {

constexpr int kUsoNoValidoDeNull = 94;

// The engine of the library's build, created on first use.
dao::DBEngine& MotorDAO(const QString& familia)
{
    // One engine per component name lives until the program ends, so managers built for the same
    // component share it.
    static std::map<QString, std::unique_ptr<dao::DBEngine>> motores;
    // Looking up a new name inserts an empty pointer, and the reference lets the lines below fill
    // that same slot.
    std::unique_ptr<dao::DBEngine>& motor = motores[familia];
    if (!motor)
        motor = std::make_unique<dao::DBEngine>();
    return *motor;
}

// A Null field: the database layer gives an empty variant, the runtime's Null is also accepted.
bool EsNulo(const QVariant& valor)
{
    return !valor.isValid() || vb::IsNull(valor);
}

// Turns a missing connection into a runtime error that the caller's Trap can handle, instead of a
// null pointer being followed. This is the case before booInicializar or after a failed open.
const dao::DatabasePtr& Abierta(const dao::DatabasePtr& db)
{
    if (!db)
        vb::Raise(vb::errObjectNotSet, QStringLiteral("DKLIB_GMEN"));
    return db;
}

} // namespace

clsGestorMensajes::clsGestorMensajes(const vb::Componente& componente)
    : m_componente(componente), objTablaGlobal(std::make_unique<clsTablaMensajes>(componente)),
      objTablaLocal(std::make_unique<clsTablaMensajes>(componente)),
      objVariables(std::make_unique<Comun::clsGestorVariables>())
{
}

clsGestorMensajes::~clsGestorMensajes()
{
    CerrarBaseDatos();
}

void clsGestorMensajes::CerrarBaseDatos()
{
    if (!dtbMensajes)
        return;
    try {
        dtbMensajes->Close();
    } catch (const vb::RuntimeError&) {
        // Closing never reports.
    }
    // Dropped even when Close failed, so a null pointer means closed and a second call does
    // nothing.
    dtbMensajes.reset();
}

bool clsGestorMensajes::booInicializar(const QString& p_strBaseDatos, const QString& p_strTablaGlobal,
                                       const QString& p_strTablaLocal, int32_t p_lngEjercicio)
{
    return vb::Trap(m_componente, QStringLiteral("Inicializar gestor Mensajes"), false, [&] {
        const QString global = vb::Trim(vb::UCase(p_strTablaGlobal));
        const QString local = vb::Trim(vb::UCase(p_strTablaLocal));
        // Must come before the groups are loaded, because loading already replaces the variables.
        // With 0 or less the variables set earlier stay in force.
        if (p_lngEjercicio > 0) {
            // Starting from a new manager means that an EJERCICIO from an earlier call cannot
            // clash with the one added here.
            objVariables = std::make_unique<Comun::clsGestorVariables>();
            objVariables->booAgregarVariable(QStringLiteral("EJERCICIO"), QString::number(p_lngEjercicio));
        }
        if (!booConectarServidor(p_strBaseDatos))
            return false;
        if (!booCargarGrupo(global, *objTablaGlobal))
            return false;
        if (!booCargarGrupo(local, *objTablaLocal))
            return false;
        // Cached texts come from the earlier connection and carry the earlier variables, so they
        // must go once both groups are loaded.
        colCache.Clear();
        return true;
    });
}

bool clsGestorMensajes::booConectarServidor(const QString& p_strBaseDatos)
{
    // Closing first means that a failed open leaves no connection, and later queries raise an
    // error rather than read the earlier database.
    CerrarBaseDatos();
    return vb::Trap(m_componente, QStringLiteral("Conectar Servidor de Mensajes"), false, [&] {
        // The two flags ask for shared rather than exclusive use, and for read-only access.
        dtbMensajes = MotorDAO(m_componente.Nombre).OpenDatabase(p_strBaseDatos, false, true);
        return true;
    });
}

QString clsGestorMensajes::strTextoCampo(const dao::Recordset& p_Rst, const QString& p_strCampo) const
{
    const QVariant valor = p_Rst.Value(p_strCampo);
    if (EsNulo(valor))
        vb::Raise(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"), p_strCampo);
    // The replacement happens once, at reading time; variables set later do not alter texts
    // already loaded or cached.
    return objVariables->strReemplazarVariables(vb::CStr(valor));
}

bool clsGestorMensajes::booCargarGrupo(const QString& p_strGrupo, clsTablaMensajes& p_objTabla)
{
    const QString titulo = QStringLiteral("Cargar Tabla");
    const QString grupo = vb::Trim(vb::UCase(p_strGrupo));
    // Emptied before the query, so numbers of the group held before can neither answer for the new
    // one nor be refused as duplicates.
    p_objTabla.Inicializar();
    p_objTabla.strNombre = grupo;

    // Declared outside the Trap because the rows are read and the recordset is closed after that
    // block has ended.
    dao::RecordsetPtr rs;
    if (!vb::Trap(m_componente, titulo, [&] {
            // The group is bound, never spliced into the text.
            rs = Abierta(dtbMensajes)
                     ->OpenRecordset(QStringLiteral("SELECT * FROM ") + strTabla + QStringLiteral(" WHERE ") +
                                         strCampoObjeto + QStringLiteral("=?"),
                                     QVariantList{grupo}, dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly);
        }))
        return false;

    bool correcto = true;
    // This outer Trap catches errors of the cursor itself, which end the loop; rows read before
    // that stay in the table.
    if (!vb::Trap(m_componente, titulo, [&] {
            while (!rs->Eof()) {
                // Each row has its own Trap, so a Null code, a Null text or a code that is no
                // number makes the result False but does not keep the other rows from loading.
                if (!vb::Trap(m_componente, titulo, [&] {
                        const QVariant codigo = rs->Value(strCampoCodigo);
                        if (EsNulo(codigo))
                            vb::Raise(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"), strCampoCodigo);
                        const int32_t numero = vb::CLng(codigo);
                        // Both texts are read before anything is added, so a row with one Null
                        // text adds neither language.
                        const QString cas = strTextoCampo(*rs, strCampoCas);
                        const QString eus = strTextoCampo(*rs, strCampoEus);
                        // A duplicate number comes back as False, not as an exception, and so
                        // needs its own check.
                        if (!p_objTabla.booAgregarMensaje(numero, cas, eus))
                            correcto = false;
                    }))
                    correcto = false;
                // Stands outside the row's Trap so that a row that failed is still passed; inside
                // it, the loop would read the same row forever.
                rs->MoveNext();
            }
        }))
        correcto = false;
    try {
        rs->Close();
    } catch (const vb::RuntimeError&) {
    }
    return correcto;
}

bool clsGestorMensajes::booCargarTablaMensajes(const QString& p_strNombre)
{
    try {
        const QString nombre = vb::Trim(vb::UCase(p_strNombre));
        if (nombre.isEmpty())
            return false;
        if (nombre == objTablaLocal->strNombre)
            return true;
        // Replaces the local group; messages of the group it held are from then on found through
        // strMensajeInmediato.
        return booCargarGrupo(nombre, *objTablaLocal);
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

QString clsGestorMensajes::strMensaje(const QString& p_strObjeto, int32_t p_lngCodigo, const QString& p_strIdioma)
{
    return vb::Trap(m_componente, QStringLiteral("Obtener Mensaje"), QString(), [&] {
        const QString grupo = vb::Trim(vb::UCase(p_strObjeto));
        // Reduces the language to "E" or "C", so "e" gives "E", while "EU" or an empty text gives
        // "C".
        const QString idioma =
            vb::Trim(vb::UCase(p_strIdioma)) == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
        QString texto;
        // The global group is compared first, so it answers when both tables carry the same name.
        if (grupo == objTablaGlobal->strNombre)
            texto = objTablaGlobal->strMensaje(p_lngCodigo, idioma);
        else if (grupo == objTablaLocal->strNombre)
            texto = objTablaLocal->strMensaje(p_lngCodigo, idioma);
        else
            texto = strMensajeInmediato(grupo, p_lngCodigo, idioma);
        return vb::Trim(texto);
    });
}

// Builds the cache key from cleaned parts, so spelling differences do not split entries: " gen",
// 12 and "e" give "GEN_000012_E".
QString clsGestorMensajes::strClaveCache(const QString& p_strObjeto, int32_t p_lngCodigo, const QString& p_strIdioma)
{
    return vb::Trim(vb::UCase(p_strObjeto)) + QLatin1Char('_') + clsTablaMensajes::strNumero(p_lngCodigo) +
           QLatin1Char('_') + vb::Trim(vb::UCase(p_strIdioma));
}

bool clsGestorMensajes::strBuscarCache(const QString& p_strClave, QString& p_strTexto) const
{
    if (!colCache.Contains(p_strClave))
        return false;
    p_strTexto = colCache.ItemText(p_strClave);
    return true;
}

void clsGestorMensajes::GuardarCache(const QString& p_strClave, const QString& p_strTexto)
{
    try {
        const QString texto = vb::Trim(p_strTexto);
        // A key already present keeps its first text and its place in the order.
        if (colCache.Contains(p_strClave))
            return;
        // Positions count from 1 in order of insertion, so the entry removed is the one stored
        // longest ago. A hit does not renew an entry's place: text 501 pushes out text 1 however
        // often that was read.
        if (colCache.Count() == kMaxCache)
            colCache.Remove(1);
        colCache.Add(texto, p_strClave);
    } catch (const vb::RuntimeError&) {
        // A text that cannot be stored is simply not cached.
    }
}

QString clsGestorMensajes::strMensajeInmediato(const QString& p_strObjeto, int32_t p_lngCodigo,
                                               const QString& p_strIdioma)
{
    const QString grupo = vb::Trim(vb::UCase(p_strObjeto));
    // Unlike in strMensaje, the language is not reduced to two values here: a direct call with "X"
    // reads the Spanish column but is cached apart from "C".
    const QString idioma = vb::Trim(vb::UCase(p_strIdioma));
    const QString clave = strClaveCache(grupo, p_lngCodigo, idioma);
    QString texto;
    if (strBuscarCache(clave, texto))
        return vb::Trim(texto);

    dao::RecordsetPtr rs;
    if (!vb::Trap(m_componente, QStringLiteral("Mensaje Inmediato"), [&] {
            rs = Abierta(dtbMensajes)
                     ->OpenRecordset(
                         QStringLiteral("SELECT * FROM ") + strTabla + QStringLiteral(" WHERE ") + strCampoObjeto +
                             QStringLiteral("=? AND ") + strCampoCodigo + QStringLiteral("=?"),
                         QVariantList{grupo, p_lngCodigo}, dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly);
            // Only the first matching row is used, and no row leaves the text empty.
            if (!rs->Eof())
                texto = strTextoCampo(*rs, idioma == QLatin1String("E") ? strCampoEus : strCampoCas);
        }))
        texto.clear();
    // Null when opening failed. Closing here, outside the Trap, also covers a recordset whose text
    // could not be read.
    if (rs) {
        try {
            rs->Close();
        } catch (const vb::RuntimeError&) {
        }
    }
    // An empty text is not stored, so the next request for it asks the table again.
    if (!texto.isEmpty())
        GuardarCache(clave, texto);
    return vb::Trim(texto);
}

} // namespace DKLIB_GMEN
