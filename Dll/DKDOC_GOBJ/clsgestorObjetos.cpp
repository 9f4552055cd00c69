/*
 * Keeps the definitions of named objects, loaded from a database table, and uses them to answer
 * questions about properties and to build, fill, check, copy and dump instances. Loading comes
 * first: it fills Objetos with one definition per object name and colIndicePartidas with an index
 * from box number to object and property. An instance is a vb::Collection keyed by property name.
 * Queries usually go through Consultar, which finds the definition and turns a failure into a
 * default value under a trap. Between FijarDefiniciones and SoltarDefiniciones many answers are
 * kept in m_Fijados, with the trapped path as fallback.
 */
#include "DKDOC_GOBJ/clsgestorObjetos.h"

#include "Comun/VUV_BAS.h"
#include "DKDOC_GOBJ/ObjectTypes.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"

#include <QFile>

namespace DKDOC_GOBJ {

namespace {

// Both names go into the load statements, and kCampoObjeto also serves as the key under which the
// object's name is read back from each row, so table and code must agree on them.
const QString kCampoObjeto = QStringLiteral("OBJETO");
const QString kCampoOrden = QStringLiteral("ORDEN");

// True when the value is of exactly the kind the memory type demands; a memory type other than the
// four takes any value.
// The kind of value (QMetaType id) a memory type admits; 0 for any.
int TipoValorAdmitido(const QString& p_strTipo)
{
    // Currency is a custom type, so its id is obtained from the meta-type system at run time,
    // whereas the other three are built-in constants.
    if (p_strTipo == kCUR)
        return qMetaTypeId<vb::Currency>();
    if (p_strTipo == kBOO)
        return QMetaType::Bool;
    if (p_strTipo == kSTR)
        return QMetaType::QString;
    // A kLNG property takes a 32-bit int and nothing else: a QVariant holding a qlonglong or a
    // double has another type id and is refused, which is why numbers are wrapped as qint32 before
    // they reach AsignarValor.
    if (p_strTipo == kLNG)
        return QMetaType::Int;
    return 0;
}

bool booTipoAdmitido(const QVariant& p_valor, int p_intTipoValor)
{
    // The ids are compared exactly and no conversion is tried. The int 5 offered to a kCUR
    // property is refused, although it could be turned into a Currency.
    return p_intTipoValor == 0 || p_valor.typeId() == p_intTipoValor;
}

// The box about a value not of the property's memory type; `inicio` names the attempt.
QString TextoTipoNoAdmitido(const QString& inicio, const QString& p_strPropiedad, const QString& p_strObjeto,
                            const QString& p_strTipo)
{
    // The caller's opening text must end with an opening quote, because the property name follows
    // directly and its closing quote is added here.
    return inicio + p_strPropiedad + QStringLiteral("' del objeto '") + p_strObjeto +
           QStringLiteral("' una variable que no es del tipo '") + p_strTipo + QLatin1Char('\'');
}

// A fixed object's answer about a property, read once without a box and kept; none when that reading
// failed (the caller then asks again, with its box).
template <class Leer>
std::optional<int32_t> Recordado(QHash<QString, std::optional<int32_t>>& p_Guardados, const QString& p_strPropiedad,
                                 Leer p_Leer)
{
    // Three states matter here: no entry means not yet read, an entry without a value means the
    // reading failed, and an entry with a value is the answer.
    auto guardado = p_Guardados.find(p_strPropiedad);
    if (guardado == p_Guardados.end()) {
        std::optional<int32_t> valor;
        // Exceptions derived from std::exception end here on purpose, leaving the value absent.
        // The caller sees that and takes the path that reports the failure.
        try {
            valor = p_Leer();
        } catch (const std::exception&) {
        }
        // A failed reading is stored too, so the same property is not read again through this path
        // until the fixed answers are forgotten.
        guardado = p_Guardados.insert(p_strPropiedad, valor);
    }
    return *guardado;
}

} // namespace

clsgestorObjetos::clsgestorObjetos(const vb::Componente& componente) : m_componente(componente) {}

// Finds a definition by name or raises. Callers can therefore use the result without a null check,
// but they must call it inside a trap or a try block.
clsgestorObjetos::DefinicionPtr clsgestorObjetos::Definicion(const QString& p_strObjeto) const
{
    if (!Objetos)
        SinObjeto();
    // The item may be held as something other than a definition. The null pointer that results is
    // turned into a type mismatch rather than handed on.
    DefinicionPtr def = vb::ToObjectAs<clsDefinicionObjeto>(Objetos->Item(p_strObjeto));
    if (!def)
        vb::Raise(vb::errTypeMismatch);
    return def;
}

// Runs a question against one definition in two trapped steps, first the lookup and then the
// question itself. With p_booDosPasos false, a failed lookup returns the default at once. With
// true, the second step still runs, meets the missing definition and is trapped again under the
// same title, before the default is returned. The flag thus changes how often a missing object is
// reported, not the value returned.
template <class T, class F>
T clsgestorObjetos::Consultar(const QString& p_strObjeto, const QString& p_strTitulo, bool p_booDosPasos, T p_Defecto,
                              F f) const
{
    DefinicionPtr def;
    if (!vb::Trap(m_componente, p_strTitulo, [&] { def = Definicion(p_strObjeto); }) && !p_booDosPasos)
        return p_Defecto;
    return vb::Trap(m_componente, p_strTitulo, p_Defecto, [&]() -> T {
        // Reached with no definition when the lookup failed and p_booDosPasos is true; the raise
        // here keeps the null pointer from being dereferenced below.
        if (!def)
            SinObjeto();
        return f(*def);
    });
}

// ---- Load ------------------------------------------------------------------------------------------

bool clsgestorObjetos::booCargarGestorObjetos(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla)
{
    const QString titulo = QStringLiteral("Cargar Gestor Objetos");
    // What was read of the old definitions is of no use for the new ones.
    OlvidarFijados();
    // Forgets the fixed answers again on the way out, whichever way the function ends. Objetos
    // grows during the load, so an answer fixed meanwhile could say that an object is missing
    // which was added a moment later.
    struct Olvido {
        const clsgestorObjetos& gestor;
        ~Olvido() { gestor.OlvidarFijados(); }
    } olvido{*this};
    return vb::Trap(m_componente, titulo, false, [&] {
        // Both collections are replaced before the table is read. If the query for the names then
        // fails, the manager is left empty and does not keep the earlier definitions.
        colIndicePartidas = vb::Collection::New();
        Objetos = vb::Collection::New();

        // The first query gives one row per distinct object name, in name order. That order is
        // also the order in which definitions enter Objetos, and so the numbering used by
        // strNombreObjeto.
        const vb::CollectionPtr nombres = VUV_BAS::colConsultaDAO(
            p_Dtb,
            QStringLiteral("SELECT DISTINCT [") + kCampoObjeto + QStringLiteral("] FROM [") + p_strTabla +
                QStringLiteral("] ORDER BY [") + kCampoObjeto + QStringLiteral("]"),
            0, QString(), true, false, false);
        if (!nombres)
            return false;

        // The object's name is bound, never spliced into the statement.
        const QString sqlPropiedades = QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] WHERE [") +
                                       kCampoObjeto + QStringLiteral("]=? ORDER BY [") + kCampoOrden +
                                       QStringLiteral("]");
        bool correcto = true;
        // The list of names is consumed from the front: the first row is taken and removed on each
        // pass until none is left.
        while (nombres->Count() > 0) {
            if (!vb::Trap(m_componente, titulo, [&] {
                    const vb::CollectionPtr fila = nombres->ItemCollection(1);
                    // The row is removed before it is checked, so a null row or a failure further
                    // down does not leave it at the front to be taken again.
                    nombres->Remove(1);
                    if (!fila)
                        vb::Raise(vb::errTypeMismatch);
                    const QString nombre = fila->ItemText(kCampoObjeto);
                    const vb::CollectionPtr propiedades = VUV_BAS::colConsultaDAO(p_Dtb, sqlPropiedades, 0, QString(),
                                                                                  true, false, false, false, {nombre});
                    if (!propiedades) {
                        m_componente.MsgBox(QStringLiteral("Error al recuperar las propiedades del objeto '") + nombre +
                                                QStringLiteral("'."),
                                            vb::vbCritical);
                        correcto = false;
                        return; // on to the next
                    }
                    // A false result here can still mean that the definition was stored, either as
                    // far as it loaded or complete but with a repeated box number.
                    if (!booCrearDefinicionObjeto(nombre, *propiedades)) {
                        m_componente.MsgBox(QStringLiteral("Error al cargar el objeto '") + nombre +
                                                QStringLiteral("'."),
                                            vb::vbCritical);
                        correcto = false;
                    }
                }))
                correcto = false;
        }
        return correcto;
    });
}

// Builds one definition from its property rows and adds it to Objetos under the object's name. Two
// kinds of failure are told apart: a row the definition refuses ends the loading of that object,
// while an error trapped in a row, or a repeated box number, only makes the result false and lets
// the next row follow.
bool clsgestorObjetos::booCrearDefinicionObjeto(const QString& p_strNombre, const vb::Collection& p_Propiedades)
{
    const QString titulo = QStringLiteral("Crear Definicion Objeto");
    bool correcto = true;
    auto def = std::make_shared<clsDefinicionObjeto>(m_componente);
    def->strNombre = p_strNombre;
    for (const QVariant& item : p_Propiedades) {
        bool cargada = true;
        if (!vb::Trap(m_componente, titulo, [&] {
                const vb::CollectionPtr fila = vb::ToCollection(item);
                // The definition has to take the row in before lngPartida is asked below, since
                // that question is answered from the properties already loaded.
                cargada = def->booCargarPropiedad(fila);
                if (!cargada)
                    return;
                const QString campo = fila->ItemText(QStringLiteral("CAMPO"));
                // The number is indexed under the name of the field just loaded. A repeated number
                // leaves the property in its definition, but it cannot be reached through the
                // index.
                if (!booAgregarIndice(def->lngPartida(campo), p_strNombre, campo))
                    correcto = false;
            }))
            correcto = false;
        if (!cargada) {
            correcto = false;
            break;
        }
    }
    if (!vb::Trap(m_componente, titulo, [&] {
            // Kept also after a failure, as far as it loaded.
            Objetos->Add(vb::ToVariant(vb::ObjectPtr(def)), p_strNombre);
        }))
        correcto = false;
    return correcto;
}

// Enters a box number in the index that booObtenerObjetoyPropiedadPorPartida and
// booExisteNumeroPartida search. Numbers must be unique across all the objects, not just within
// one: if two properties both have 150, the first one loaded keeps the entry and the second gets a
// message and false.
bool clsgestorObjetos::booAgregarIndice(int32_t p_lngPartida, const QString& p_strObjeto, const QString& p_strPropiedad)
{
    // Zero stands for a property without a box number. It is accepted without an entry; otherwise
    // the second such property would count as a duplicate.
    if (p_lngPartida == 0)
        return true;
    try {
        // The key comes from Clave here and in both lookups. Changing how it is formed in one
        // place would make the entries impossible to find.
        const QString clave = Clave(p_lngPartida);
        if (colIndicePartidas->Contains(clave)) {
            m_componente.MsgBox(QStringLiteral("Hay dos propiedades con el mismo número de partida '") +
                                    QString::number(p_lngPartida) + QLatin1Char('\''),
                                vb::vbInformation, QStringLiteral("Agregar Indice"));
            return false;
        }
        // The entry holds names, not a pointer to the definition, so whoever finds it asks the
        // manager again with the object and property it gives.
        auto entrada = vb::Collection::New();
        entrada->Add(p_strObjeto, QStringLiteral("OBJETO"));
        entrada->Add(p_strPropiedad, QStringLiteral("PROPIEDAD"));
        entrada->Add(QVariant(qint32(p_lngPartida)), QStringLiteral("PARTIDA"));
        colIndicePartidas->Add(vb::ToVariant(entrada), clave);
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// ---- Attributes --------------------------------------------------------------------------------

QVariant clsgestorObjetos::varValorDefecto(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Valor Por defecto de una Propiedad"), true, QVariant(QString()),
                     [&](const clsDefinicionObjeto& d) { return d.varValorDefecto(p_strPropiedad); });
}

bool clsgestorObjetos::booAdmiteNegativo(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Comprobar Admite Negativos"), true, false,
                     [&](const clsDefinicionObjeto& d) { return d.booAdmiteNegativo(p_strPropiedad); });
}

int32_t clsgestorObjetos::lngContadorAlternativo(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Comprobar Admite Negativos"), true, int32_t(0),
                     [&](const clsDefinicionObjeto& d) { return d.lngContadorAlternativo(p_strPropiedad); });
}

// Takes the fixed type when there is one and otherwise asks the definition under a trap, which
// gives an empty text on failure. Callers that must tell a failed lookup from a type use
// strTipoMemoriaDefinido.
QString clsgestorObjetos::strTipoMemoria(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    if (const TipoFijado* fijado = TipoMemoriaFijado(p_strObjeto, p_strPropiedad))
        return fijado->strTipo;
    return Consultar(p_strObjeto, QStringLiteral("Tipo"), true, QString(),
                     [&](const clsDefinicionObjeto& d) { return d.strTipoMemoria(p_strPropiedad); });
}

QString clsgestorObjetos::strTipoExterno(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Tipo externo"), true, QString(),
                     [&](const clsDefinicionObjeto& d) { return d.strTipoExterno(p_strPropiedad); });
}

QString clsgestorObjetos::strTipoSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Tipo salida"), true, QString(),
                     [&](const clsDefinicionObjeto& d) { return d.strTipoSalida(p_strPropiedad); });
}

QString clsgestorObjetos::strModalidad(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Modalidad"), true, QString(),
                     [&](const clsDefinicionObjeto& d) { return d.strModalidad(p_strPropiedad); });
}

QString clsgestorObjetos::strTag(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    // The last argument asks for the column trimmed and in upper case. The kept text is returned
    // as a copy, so the caller does not depend on the life of the fixed answers.
    if (const QString* fijado = ColumnaFijada(p_strObjeto, p_strPropiedad, QStringLiteral("TAG"), true))
        return *fijado;
    return Consultar(p_strObjeto, QStringLiteral("TAG"), false, QString(),
                     [&](const clsDefinicionObjeto& d) { return d.strTag(p_strPropiedad); });
}

bool clsgestorObjetos::booSubPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("SubPartida"), false, false,
                     [&](const clsDefinicionObjeto& d) { return d.booSubPartida(p_strPropiedad); });
}

int32_t clsgestorObjetos::lngContador(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Contador"), false, int32_t(0),
                     [&](const clsDefinicionObjeto& d) { return d.lngContador(p_strPropiedad); });
}

int32_t clsgestorObjetos::lngPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    // The inner condition tests whether an answer exists, not whether it is different from zero. A
    // remembered 0 is returned as it is, and only a failed reading goes on to the trapped
    // question.
    if (ObjetoFijado* fijado = Fijado(p_strObjeto); fijado && fijado->definicion)
        if (const auto partida = Recordado(fijado->partidas, p_strPropiedad,
                                           [&] { return fijado->definicion->lngPartidaSinCaja(p_strPropiedad); }))
            return *partida;
    return Consultar(p_strObjeto, QStringLiteral("Partida"), false, int32_t(0),
                     [&](const clsDefinicionObjeto& d) { return d.lngPartida(p_strPropiedad); });
}

int32_t clsgestorObjetos::intDecimales(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Partida"), true, int32_t(0),
                     [&](const clsDefinicionObjeto& d) { return int32_t(d.intDecimales(p_strPropiedad)); });
}

QString clsgestorObjetos::strTipoDato(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    if (const QString* fijado = ColumnaFijada(p_strObjeto, p_strPropiedad, QStringLiteral("TIPO_DATO"), true))
        return *fijado;
    return Consultar(p_strObjeto, QStringLiteral("Partida"), false, QString(),
                     [&](const clsDefinicionObjeto& d) { return d.strTipoDato(p_strPropiedad); });
}

int32_t clsgestorObjetos::lngNumero(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    // Works as in lngPartida, but keeps its answers in a table of its own, because the same
    // property name has a separate value for each attribute.
    if (ObjetoFijado* fijado = Fijado(p_strObjeto); fijado && fijado->definicion)
        if (const auto numero = Recordado(fijado->numeros, p_strPropiedad,
                                          [&] { return fijado->definicion->lngNumeroSinCaja(p_strPropiedad); }))
            return *numero;
    return Consultar(p_strObjeto, QStringLiteral("Numero"), false, int32_t(0),
                     [&](const clsDefinicionObjeto& d) { return d.lngNumero(p_strPropiedad); });
}

int32_t clsgestorObjetos::lngLongitudExterna(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Longitud externa"), false, int32_t(0),
                     [&](const clsDefinicionObjeto& d) { return d.lngLongitudExterna(p_strPropiedad); });
}

int32_t clsgestorObjetos::lngLongitudSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return Consultar(p_strObjeto, QStringLiteral("Longitud salida"), false, int32_t(0),
                     [&](const clsDefinicionObjeto& d) { return d.lngLongitudSalida(p_strPropiedad); });
}

QString clsgestorObjetos::strDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad,
                                         const QString& p_strIdioma) const
{
    // The language is compared after trimming and in upper case: " e " becomes "E" and picks
    // DES_EUS, while any other text, the empty one included, picks DES_CAS.
    const QString columna =
        vb::Trim(vb::UCase(p_strIdioma)) == QLatin1String("E") ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
    // Descriptions are text to be shown, so they are kept with their own case and spaces, unlike
    // the codes in TAG and TIPO_DATO.
    if (const QString* fijado = ColumnaFijada(p_strObjeto, p_strPropiedad, columna, false))
        return *fijado;
    return Consultar(p_strObjeto, QStringLiteral("Obtener Descripción"), false, QString(),
                     [&](const clsDefinicionObjeto& d) { return d.strDescripcion(p_strPropiedad, p_strIdioma); });
}

// Gives the names of an object's properties. While definitions are fixed, the list is built once
// and then assigned over the caller's collection on each call.
void clsgestorObjetos::ObtenerListaPropiedades(const QString& p_strObjeto, vb::Collection& p_Lista) const
{
    if (ObjetoFijado* fijado = Fijado(p_strObjeto); fijado && fijado->definicion) {
        // The outer optional says whether building the list was tried, the inner one whether it
        // worked. A failed attempt is therefore kept as well, and later calls go straight to the
        // trapped question.
        if (!fijado->lista) {
            std::optional<vb::Collection> lista;
            try {
                // The list is built in a local first, so a failure half way discards it and no
                // partial list is kept.
                lista.emplace();
                fijado->definicion->ObtenerListaPropiedades(*lista);
            } catch (const std::exception&) {
                lista.reset();
            }
            fijado->lista = std::move(lista);
        }
        if (fijado->lista->has_value()) {
            p_Lista = **fijado->lista;
            return;
        }
    }
    // Consultar has to return something, so the lambda gives a dummy bool that is ignored; the
    // real result is written to p_Lista.
    Consultar(p_strObjeto, QStringLiteral("Obtener Lista Propiedades"), true, false, [&](const clsDefinicionObjeto& d) {
        d.ObtenerListaPropiedades(p_Lista);
        return true;
    });
}

int16_t clsgestorObjetos::VersionMajor() const
{
    return int16_t(m_componente.Major);
}
int16_t clsgestorObjetos::VersionMinor() const
{
    return int16_t(m_componente.Minor);
}
int16_t clsgestorObjetos::VersionRevision() const
{
    return int16_t(m_componente.Revision);
}
QString clsgestorObjetos::VersionPath() const
{
    return win::ProgramFolder();
}

// ---- Instances ---------------------------------------------------------------------------------

void clsgestorObjetos::FijarDefiniciones() const
{
    // The first call of a nest starts from an empty store; inner calls keep what the outer period
    // has already gathered.
    if (m_intFijaciones++ == 0)
        OlvidarFijados();
}

void clsgestorObjetos::SoltarDefiniciones() const
{
    // A release without a matching start is ignored, so the count does not go below zero. Leaving
    // the outermost period drops everything that was kept.
    if (m_intFijaciones > 0 && --m_intFijaciones == 0)
        OlvidarFijados();
}

void clsgestorObjetos::OlvidarFijados() const
{
    // These members must be reset together. m_UltimoObjeto is a bare pointer to an entry owned by
    // m_Fijados and would dangle if the table were cleared alone.
    m_Fijados.clear();
    m_UltimoObjeto = nullptr;
    m_strUltimoObjeto.clear();
    m_ObjetosFijados = nullptr;
}

// Returns the store of kept answers for one object, creating it on first use, or null when no
// period is open. The pointer lasts until OlvidarFijados runs, so it is for use within the calling
// method. Its definicion may be null, which callers must check before using it.
clsgestorObjetos::ObjetoFijado* clsgestorObjetos::Fijado(const QString& p_strObjeto) const
{
    if (m_intFijaciones == 0)
        return nullptr;
    // Definitions loaded again, or replaced, are other definitions.
    if (m_ObjetosFijados != Objetos.get()) {
        OlvidarFijados();
        m_ObjetosFijados = Objetos.get();
    }
    // Questions often come in a row about the same object, so the last one is remembered and the
    // hash lookup is saved.
    if (m_UltimoObjeto && p_strObjeto == m_strUltimoObjeto)
        return m_UltimoObjeto;
    // The hash holds shared pointers, so an ObjetoFijado stays at the same address when the table
    // grows, and m_UltimoObjeto remains valid.
    std::shared_ptr<ObjetoFijado>& fijado = m_Fijados[p_strObjeto];
    if (!fijado) {
        fijado = std::make_shared<ObjetoFijado>();
        try {
            fijado->definicion = Definicion(p_strObjeto);
        } catch (const std::exception&) {
            // A lookup that fails is remembered as a null definition. Fixed reads then give up at
            // once and the trapped path reports the missing object.
            fijado->definicion = nullptr;
        }
    }
    m_UltimoObjeto = fijado.get();
    m_strUltimoObjeto = p_strObjeto;
    return m_UltimoObjeto;
}

// Reads a text column of a property once and keeps it, returning null when nothing is fixed or the
// reading failed. The pointer leads into the hash and may be invalidated by the next insertion, so
// callers copy the text straight away.
const QString* clsgestorObjetos::ColumnaFijada(const QString& p_strObjeto, const QString& p_strPropiedad,
                                               const QString& p_strColumna, bool p_booLimpia) const
{
    ObjetoFijado* fijado = Fijado(p_strObjeto);
    if (!fijado || !fijado->definicion)
        return nullptr;
    // The key is column and property, without p_booLimpia. Every caller must therefore ask for a
    // given column with the same flag, or it would get the text in the form the first caller
    // wanted.
    QHash<QString, std::optional<QString>>& textos = fijado->columnas[p_strColumna];
    auto leido = textos.find(p_strPropiedad);
    if (leido == textos.end()) {
        std::optional<QString> texto;
        try {
            texto = fijado->definicion->strColumnaSinCaja(p_strPropiedad, p_strColumna);
            if (p_booLimpia)
                texto = vb::Trim(vb::UCase(*texto));
        } catch (const std::exception&) {
            texto.reset();
        }
        leido = textos.insert(p_strPropiedad, texto);
    }
    return leido->has_value() ? &**leido : nullptr;
}

// Gives the memory type of a property together with the value type it admits, worked out once for
// each property. The pointer leads into the hash, so it must not be held while the type of another
// property is being fixed.
const clsgestorObjetos::TipoFijado* clsgestorObjetos::TipoMemoriaFijado(const QString& p_strObjeto,
                                                                        const QString& p_strPropiedad) const
{
    ObjetoFijado* fijado = Fijado(p_strObjeto);
    if (!fijado || !fijado->definicion)
        return nullptr;
    QHash<QString, TipoFijado>& tipos = fijado->tipos;
    const auto leido = tipos.constFind(p_strPropiedad);
    if (leido != tipos.cend())
        return &*leido;
    try {
        TipoFijado tipo;
        tipo.strTipo = fijado->definicion->strTipoMemoriaSinCaja(p_strPropiedad);
        tipo.intTipoValor = TipoValorAdmitido(tipo.strTipo);
        return &*tipos.insert(p_strPropiedad, tipo);
    } catch (const std::exception&) {
        // Unlike the column texts, a failed reading is not stored here: the next call tries again,
        // and the caller falls back to the trapped question meanwhile.
        return nullptr;
    }
}

// Wraps the type in an optional so that a trapped failure, which gives no value, differs from a
// type outside the four known ones, which does give a value and admits anything. The title is
// passed in so that a failure is reported under the caller's operation.
std::optional<QString> clsgestorObjetos::strTipoMemoriaDefinido(const QString& p_strObjeto,
                                                                const QString& p_strPropiedad,
                                                                const QString& p_strTitulo) const
{
    return Consultar(p_strObjeto, p_strTitulo, true, std::optional<QString>(), [&](const clsDefinicionObjeto& d) {
        return std::optional<QString>(d.strTipoMemoria(p_strPropiedad));
    });
}

// Fills p_Objeto with a new instance. While definitions are fixed, a template is obtained once and
// assigned to each new instance; without one, the definition builds the instance itself.
bool clsgestorObjetos::booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_Objeto) const
{
    if (ObjetoFijado* fijado = Fijado(p_strObjeto); fijado && fijado->definicion) {
        // The optional records that the template was asked for, and the pointer inside may still
        // be null. A null is kept as well, so the definition is asked once and later calls go on
        // to the build below.
        if (!fijado->plantilla)
            fijado->plantilla = fijado->definicion->PlantillaObjeto();
        if (*fijado->plantilla) {
            p_Objeto = **fijado->plantilla;
            return true;
        }
    }
    DefinicionPtr def;
    if (!vb::Trap(m_componente, QStringLiteral("Crear Objeto"), [&] { def = Definicion(p_strObjeto); }))
        return false;
    return def->booCrearObjeto(p_Objeto);
}

// Hands out the template without any box; null covers both a missing definition and a definition
// that gives no template.
vb::CollectionPtr clsgestorObjetos::PlantillaObjeto(const QString& p_strObjeto) const
{
    try {
        return Definicion(p_strObjeto)->PlantillaObjeto();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Reads the three attributes without a box, all or nothing: if one of them fails, the caller gets
// no value and not a half-filled structure.
std::optional<clsgestorObjetos::Atributos> clsgestorObjetos::AtributosSinCaja(const QString& p_strObjeto,
                                                                              const QString& p_strPropiedad) const
{
    try {
        const DefinicionPtr def = Definicion(p_strObjeto);
        Atributos a;
        a.strTipoMemoria = def->strTipoMemoriaSinCaja(p_strPropiedad);
        a.lngNumero = def->lngNumeroSinCaja(p_strPropiedad);
        a.intDecimales = def->intDecimalesSinCaja(p_strPropiedad);
        return a;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Puts a value into an instance after checking its type. The property must already exist there,
// since this replaces values and does not create properties. A successful assignment moves the
// property to the end of the collection, so the order of an instance depends on the order of
// assignment.
bool clsgestorObjetos::AsignarValor(const QString& p_strObjeto, const QString& p_strPropiedad, const QVariant& p_valor,
                                    vb::Collection& p_Objeto) const
{
    const QString titulo = QStringLiteral("Asignar Valor");
    const TipoFijado* fijado = TipoMemoriaFijado(p_strObjeto, p_strPropiedad);
    // A value of the fixed type goes straight to its place; only when the instance lacks the
    // property is that looked up, with its box.
    if (fijado && booTipoAdmitido(p_valor, fijado->intTipoValor)) {
        bool movido = false;
        vb::Trap(m_componente, titulo, [&] { movido = p_Objeto.MoveToEnd(p_strPropiedad, QVariant(p_valor)); });
        // MoveToEnd reports a missing property through its result, without raising. Reading the
        // item afterwards raises the usual error, so the trap shows its box for the missing name.
        if (!movido)
            vb::Trap(m_componente, titulo, [&] { p_Objeto.Item(p_strPropiedad); });
        return false;
    }
    // The old value stays in place until the new one is accepted: a refused value must not leave
    // the instance without the property.
    if (!vb::Trap(m_componente, titulo, [&] { p_Objeto.Item(p_strPropiedad); }))
        return false;
    // The type is asked for only when none is fixed. The local optional must stay alive to the
    // end, because the reference taken below may refer to the text inside it.
    const std::optional<QString> tipoDefinido =
        fijado ? std::optional<QString>() : strTipoMemoriaDefinido(p_strObjeto, p_strPropiedad, titulo);
    if (!fijado && !tipoDefinido)
        return false;
    const QString& tipo = fijado ? fijado->strTipo : *tipoDefinido;
    if (!booTipoAdmitido(p_valor, fijado ? fijado->intTipoValor : TipoValorAdmitido(tipo))) {
        m_componente.MsgBox(
            TextoTipoNoAdmitido(QStringLiteral("Intenta asignar a la propiedad '"), p_strPropiedad, p_strObjeto, tipo),
            vb::vbInformation, titulo);
        return false;
    }
    // Removed and added again at the end under the name as given, in one move.
    vb::Trap(m_componente, titulo, [&] {
        if (!p_Objeto.MoveToEnd(p_strPropiedad, QVariant(p_valor)))
            vb::Raise(vb::errInvalidCall);
    });
    return false;
}

// Reads a property into p_valor, which works both ways: on entry it must already hold a value of
// the property's memory type, because that is what gets checked. An empty QVariant passed for a
// kLNG property is refused with a message; QVariant(qint32(0)) is accepted.
bool clsgestorObjetos::RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, QVariant& p_valor,
                                      const vb::Collection& p_Objeto) const
{
    const QString titulo = QStringLiteral("Recuperar Valor");
    const TipoFijado* fijado = TipoMemoriaFijado(p_strObjeto, p_strPropiedad);
    const std::optional<QString> tipoDefinido =
        fijado ? std::optional<QString>() : strTipoMemoriaDefinido(p_strObjeto, p_strPropiedad, titulo);
    if (!fijado && !tipoDefinido)
        return false;
    const QString& tipo = fijado ? fijado->strTipo : *tipoDefinido;
    if (!booTipoAdmitido(p_valor, fijado ? fijado->intTipoValor : TipoValorAdmitido(tipo))) {
        m_componente.MsgBox(
            TextoTipoNoAdmitido(QStringLiteral("Intenta recuperar la propiedad '"), p_strPropiedad, p_strObjeto, tipo),
            vb::vbInformation, QStringLiteral("Asignar Valor"));
        return false;
    }
    // If the item cannot be read, p_valor keeps what it held on entry. Callers such as booVacio
    // and booCopiarObjeto thus fall back on the neutral value they passed in.
    vb::Trap(m_componente, titulo, [&] { p_valor = p_Objeto.Item(p_strPropiedad); });
    return false;
}

// Tells whether a property holds its type's neutral value: zero for kCUR and kLNG, blank text for
// kSTR. Each branch starts from that value, both to satisfy the type check of RecuperarValor and
// so that a property that cannot be read counts as empty.
bool clsgestorObjetos::booVacio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                const vb::Collection& p_Objeto) const
{
    const QString tipo = strTipoMemoria(p_strObjeto, p_strPropiedad);
    return vb::Trap(m_componente, QStringLiteral("Comprobar campo vacío"), false, [&] {
        if (tipo == kCUR) {
            QVariant valor = QVariant::fromValue(vb::Currency());
            RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Objeto);
            return valor.value<vb::Currency>() == vb::Currency();
        }
        if (tipo == kLNG) {
            QVariant valor = QVariant(qint32(0));
            RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Objeto);
            return valor.toInt() == 0;
        }
        // A Boolean has no empty state, since false is a proper answer, so a mandatory kBOO
        // property does not count as missing.
        if (tipo == kBOO)
            return false;
        if (tipo == kSTR) {
            QVariant valor = QVariant(QString());
            RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Objeto);
            // Text made of spaces alone is empty: "   " trims to nothing and gives true.
            return vb::Trim(valor.toString()).isEmpty();
        }
        m_componente.MsgBox(TextoTipoDesconocido(p_strPropiedad, p_strObjeto, tipo), vb::vbInformation,
                            QStringLiteral("Gestor de Objetos"));
        return false;
    });
}

// True when a mandatory property is empty. For a mandatory kSTR property holding "  ", the flag is
// true, booVacio trims the text to nothing, and the result is true.
bool clsgestorObjetos::booErrorDatoObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                               const vb::Collection& p_Objeto) const
{
    std::optional<bool> obligatorioFijado;
    if (ObjetoFijado* fijado = Fijado(p_strObjeto); fijado && fijado->definicion) {
        auto leido = fijado->obligatorios.find(p_strPropiedad);
        if (leido == fijado->obligatorios.end()) {
            std::optional<bool> marca;
            try {
                marca = fijado->definicion->booObligatorioSinCaja(p_strPropiedad);
            } catch (const std::exception&) {
            }
            // A failed reading is stored without a value, so this silent attempt is made once and
            // the trapped question below decides each time.
            leido = fijado->obligatorios.insert(p_strPropiedad, marca);
        }
        obligatorioFijado = *leido;
    }
    // The condition tests whether a flag was read, not its value; a remembered false is an answer
    // and does not lead to a second question.
    const bool obligatorio =
        obligatorioFijado ? *obligatorioFijado
                          : Consultar(p_strObjeto, QStringLiteral("Comprobar campo vacío"), true, false,
                                      [&](const clsDefinicionObjeto& d) { return d.booObligatorio(p_strPropiedad); });
    // The value is looked at only for a mandatory property, so an optional one causes no reading
    // and no message about its type.
    return obligatorio && booVacio(p_strObjeto, p_strPropiedad, p_Objeto);
}

// Gives the key of the property's counter. Zero means that it has none, and p_strKey is then left
// as the caller passed it.
bool clsgestorObjetos::booContador(const QString& p_strObjeto, const QString& p_strPropiedad,
                                   const vb::Collection& /*p_Objeto*/, QString& p_strKey) const
{
    const int32_t contador = lngContador(p_strObjeto, p_strPropiedad);
    if (contador == 0)
        return false;
    p_strKey = Clave(contador);
    return true;
}

// Fills p_Lista with one entry for each property, in definition order, holding name, description
// and value as text. The result is delivered through p_Lista; the returned QVariant is empty in
// every case.
QVariant clsgestorObjetos::ListaValores(const QString& p_strObjeto, const vb::Collection& p_Valores,
                                        vb::Collection& p_Lista, const QString& p_strIdioma) const
{
    const QString titulo = QStringLiteral("Lista Valores");
    vb::Trap(m_componente, titulo, [&] {
        p_Lista.Clear();
        const DefinicionPtr def = Definicion(p_strObjeto);
        const int total = def->Propiedades ? def->Propiedades->Count() : 0;
        // A value that cannot be read keeps the text of the one before it.
        QString valor;
        for (int i = 1; i <= total; ++i) {
            const QString nombre = vb::Trim(def->strPropiedad(vb::CInt(double(i))));
            // This inner trap covers the reading of the value alone, so one bad value does not end
            // the list. A failure elsewhere in the loop reaches the outer trap and leaves the
            // entries added so far.
            vb::Trap(m_componente, titulo, [&] { valor = vb::Trim(vb::CStr(p_Valores.Item(nombre))); });
            auto entrada = vb::Collection::New();
            entrada->Add(nombre, QStringLiteral("PROPIEDAD"));
            entrada->Add(def->strDescripcion(nombre, p_strIdioma), QStringLiteral("DESCRIPCION"));
            entrada->Add(valor, QStringLiteral("VALOR"));
            p_Lista.Add(vb::ToVariant(entrada));
        }
    });
    return QVariant();
}

// ---- Formatted values ----------------------------------------------------------------------------

bool clsgestorObjetos::booObtenerMAC_IMP(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                         vb::Collection& p_MAC_IMP, bool p_booUtilizarContadorAlternativo,
                                         const QString& p_strIdioma) const
{
    return vb::Trap(m_componente, QStringLiteral("Obtener MAC_IMP"), false, [&] {
        return Definicion(p_strNombreObjeto)
            ->booObtenerMAC_IMP(p_ValoresObjeto, p_MAC_IMP, p_booUtilizarContadorAlternativo, p_strIdioma);
    });
}

// Builds the MAC_FIC values of an instance. While definitions are fixed, the fields are prepared
// once for each choice of counter and reused for further instances; otherwise the definition does
// the whole job on each call.
bool clsgestorObjetos::booObtenerMAC_FIC(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                         vb::Collection& p_MAC_FIC,
                                         const QVariant& p_booUtilizarContadorAlternativo) const
{
    return vb::Trap(m_componente, QStringLiteral("Obtener MAC_FIC"), false, [&] {
        // The flag arrives as a variant and is converted inside the trap, so a value that cannot
        // be read as a Boolean gives false and a report, not an escaping exception.
        const bool alternativo = vb::CBool(p_booUtilizarContadorAlternativo);
        if (ObjetoFijado* fijado = Fijado(p_strNombreObjeto); fijado && fijado->definicion) {
            // Slot 0 keeps the fields for the normal counter and slot 1 those for the alternative
            // one. The outer optional marks that they were asked for, the inner one that they
            // could be prepared.
            std::optional<std::optional<CamposFIC>>& campos = fijado->campos[alternativo ? 1 : 0];
            if (!campos)
                campos = fijado->definicion->CamposMAC_FIC(alternativo);
            if (campos->has_value())
                return fijado->definicion->booObtenerMAC_FIC(**campos, p_ValoresObjeto, p_MAC_FIC);
        }
        const DefinicionPtr def = Definicion(p_strNombreObjeto);
        return def->booObtenerMAC_FIC(p_ValoresObjeto, p_MAC_FIC, alternativo);
    });
}

// Prepares the fields for callers that keep them on their own, without a box. No value means that
// the definition is missing or could not prepare them.
std::optional<clsgestorObjetos::CamposFIC> clsgestorObjetos::CamposMAC_FIC(const QString& p_strNombreObjeto,
                                                                           bool p_booUtilizarContadorAlternativo) const
{
    try {
        return Definicion(p_strNombreObjeto)->CamposMAC_FIC(p_booUtilizarContadorAlternativo);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Uses fields prepared earlier, so the choice of counter was already made in CamposMAC_FIC. The
// object's name must be the one the fields were prepared for, because the definition is looked up
// again here.
bool clsgestorObjetos::booObtenerMAC_FIC(const CamposFIC& p_Campos, const vb::Collection& p_ValoresObjeto,
                                         const QString& p_strNombreObjeto, vb::Collection& p_MAC_FIC) const
{
    return vb::Trap(m_componente, QStringLiteral("Obtener MAC_FIC"), false, [&] {
        return Definicion(p_strNombreObjeto)->booObtenerMAC_FIC(p_Campos, p_ValoresObjeto, p_MAC_FIC);
    });
}

// ---- Box numbers, box tables, XML variables, copies and dumps -------------------------------------

void clsgestorObjetos::MostrarValoresObjeto(const QString& p_strRuta, const vb::Collection& p_Valores,
                                            const QString& p_strObjeto) const
{
    QFile fichero(win::NativePath(p_strRuta) + QStringLiteral("/TZK_") + p_strObjeto + QStringLiteral(".TXT"));
    // A file that cannot be opened ends the dump without a message.
    if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    try {
        vb::Collection nombres;
        // The file has already been truncated at this point, so an unknown object leaves an empty
        // file behind.
        Definicion(p_strObjeto)->ObtenerListaPropiedades(nombres);
        while (nombres.Count() > 0) {
            const QString nombre = nombres.ItemText(1);
            const QString linea = nombre + QLatin1Char('=') + vb::CStr(p_Valores.Item(nombre)) + QStringLiteral("\r\n");
            // The text is written as bytes in Windows-1252 with its own line ends, and the file is
            // opened without text mode so that these are not translated again.
            fichero.write(vb::CodePage::ToWindows1252(linea));
            nombres.Remove(1);
        }
    } catch (const vb::RuntimeError&) {
        // The lines written so far stay.
    }
    fichero.close();
}

// Goes from a box number back to the object and property that own it. Both outputs are cleared
// first, so after a number that is not indexed they are empty and hold nothing from an earlier
// call.
bool clsgestorObjetos::booObtenerObjetoyPropiedadPorPartida(int32_t p_lngPartida, QString& p_strObjeto,
                                                            QString& p_strPropiedad) const
{
    p_strObjeto.clear();
    p_strPropiedad.clear();
    try {
        const vb::CollectionPtr entrada = colIndicePartidas->ItemCollection(Clave(p_lngPartida));
        if (!entrada)
            return false;
        p_strObjeto = entrada->ItemText(QStringLiteral("OBJETO"));
        p_strPropiedad = entrada->ItemText(QStringLiteral("PROPIEDAD"));
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

bool clsgestorObjetos::booExisteNumeroPartida(int32_t p_lngPartida) const
{
    return colIndicePartidas->Contains(Clave(p_lngPartida));
}

// Copies an instance property by property through the type checks, not as a whole. Origin and
// destination must be different collections, because the destination is emptied before anything is
// read.
bool clsgestorObjetos::booCopiarObjeto(const QString& p_strObjeto, const vb::Collection& p_ObjOrigen,
                                       vb::Collection& p_objDestino) const
{
    const QString titulo = QStringLiteral("Copiar Objeto");
    if (!vb::Trap(m_componente, titulo, [&] {
            while (p_objDestino.Count() > 0)
                p_objDestino.Remove(1);
        }))
        return false;
    DefinicionPtr def;
    if (!vb::Trap(m_componente, titulo, [&] { def = Definicion(p_strObjeto); })) {
        m_componente.MsgBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto +
                                QStringLiteral("' en la lista de objetos."),
                            vb::vbExclamation);
        return false;
    }
    // The destination needs its properties before the loop, since AsignarValor replaces existing
    // values and refuses missing names.
    def->booCrearObjeto(p_objDestino);
    vb::Collection nombres;
    def->ObtenerListaPropiedades(nombres);
    bool correcto = true;
    // Names are taken from the front in definition order, and this also settles the order of the
    // copy. With A, B, C, assigning A gives B, C, A, then B gives C, A, B, and C gives A, B, C
    // again. An error trapped in a pass ends the loop, while a type not handled is skipped with a
    // message.
    while (nombres.Count() > 0 && correcto) {
        if (!vb::Trap(m_componente, titulo, [&] {
                const QString nombre = nombres.ItemText(1);
                nombres.Remove(1);
                const QString tipo = vb::Trim(vb::UCase(strTipoMemoria(p_strObjeto, nombre)));
                // RecuperarValor checks the type of the value it receives, so the variable must
                // start as a neutral value of the property's own type.
                QVariant valor;
                if (tipo == kLNG)
                    valor = QVariant(qint32(0));
                else if (tipo == kCUR)
                    valor = QVariant::fromValue(vb::Currency());
                else if (tipo == kBOO)
                    valor = QVariant(false);
                else if (tipo == kSTR)
                    valor = QVariant(QString());
                else {
                    m_componente.MsgBox(QStringLiteral("La propiedad '") + nombre + QStringLiteral("' del objeto '") +
                                            p_strObjeto + QStringLiteral("' tiene un tipo no tratable '") + tipo +
                                            QStringLiteral("'."),
                                        vb::vbInformation, titulo);
                    return; // on to the next
                }
                // Both calls trap their own errors. If the reading fails, the neutral value is
                // what gets assigned, and the copy goes on with the next property.
                RecuperarValor(p_strObjeto, nombre, valor, p_ObjOrigen);
                AsignarValor(p_strObjeto, nombre, valor, p_objDestino);
            }))
            correcto = false;
    }
    return correcto;
}

// Copies one instance from a collection of instances to another, both keyed by object name. The
// destination receives a new collection, so later changes of values there do not touch the origin.
bool clsgestorObjetos::booAgregarObjeto_Col(const QString& p_strObjeto, const vb::Collection& p_colObjetosOrigen,
                                            vb::Collection& p_colObjetosDestino) const
{
    const QString titulo = QStringLiteral("Agregar Objeto");
    vb::CollectionPtr origen;
    if (!vb::Trap(m_componente, titulo, [&] {
            // An item that is not a collection is treated like a missing one, with the same
            // message to the user.
            origen = vb::ToCollection(p_colObjetosOrigen.Item(p_strObjeto));
            if (!origen)
                vb::Raise(vb::errTypeMismatch);
        })) {
        m_componente.MsgBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto +
                                QStringLiteral("' en la colección origen de objetos.\r\n") +
                                QStringLiteral("Compruebe que lo ha insertado con la clave correspondiente: '") +
                                p_strObjeto + QLatin1Char('\''),
                            vb::vbExclamation, titulo);
        return false;
    }
    auto copia = vb::Collection::New();
    if (!booCopiarObjeto(p_strObjeto, *origen, *copia))
        return true;
    // The copy goes in under the object's name, so a name already present in the destination makes
    // the addition fail and brings up the message below.
    if (!vb::Trap(m_componente, titulo, [&] { p_colObjetosDestino.Add(vb::ToVariant(copia), p_strObjeto); })) {
        m_componente.MsgBox(QStringLiteral("No se puedo agregar el objeto '") + p_strObjeto +
                                QStringLiteral("' a la colección destino de objetos.\r\n") +
                                QStringLiteral("Compruebe que no le ha agregado antes."),
                            vb::vbInformation, titulo);
        return false;
    }
    return true;
}

// Adds a new instance of every loaded definition to the destination, keyed by the definition's
// name, which is the key booAgregarObjeto_Col looks for. One failure gives false but the rest are
// still added. With no definitions collection there is nothing to do and the result is true.
bool clsgestorObjetos::booAgregarObjetos(vb::Collection& p_colDestino) const
{
    const QString titulo = QStringLiteral("Agregar Objetos");
    if (!Objetos)
        return true;
    bool correcto = true;
    for (const QVariant& item : *Objetos) {
        if (!vb::Trap(m_componente, titulo, [&] {
                const DefinicionPtr def = vb::ToObjectAs<clsDefinicionObjeto>(item);
                if (!def)
                    vb::Raise(vb::errTypeMismatch);
                auto instancia = vb::Collection::New();
                if (!def->booCrearObjeto(*instancia)) {
                    m_componente.MsgBox(QStringLiteral("No se pudo crear la definición del objeto '") + def->strNombre +
                                            QStringLiteral("'."),
                                        vb::vbCritical);
                    correcto = false;
                    return; // on to the next
                }
                p_colDestino.Add(vb::ToVariant(instancia), def->strNombre);
            }))
            correcto = false;
    }
    return correcto;
}

int32_t clsgestorObjetos::lngNumObjetos() const
{
    return Objetos ? Objetos->Count() : 0;
}

// Positions count from 1, as in the collection. With three objects, 1 to 3 give names, while 0, 4
// and negative numbers give an empty text without a message.
QString clsgestorObjetos::strNombreObjeto(int32_t p_lngNum) const
{
    if (!Objetos || p_lngNum < 1 || p_lngNum > Objetos->Count())
        return QString();
    const DefinicionPtr def = vb::ToObjectAs<clsDefinicionObjeto>(Objetos->Item(int(p_lngNum)));
    return def ? def->strNombre : QString();
}

// Lists the properties that have an XML variable, as pairs of CAMPO and VAR_XML. Null means
// failure, and an empty list means that no property has such a variable, so callers must test the
// pointer and not the count.
vb::CollectionPtr clsgestorObjetos::colObtenerCamposVariableXML(const QString& p_strObjeto) const
{
    const QString titulo = QStringLiteral("colObtenerCamposVariableXML");
    DefinicionPtr def;
    // The name is trimmed and put in upper case for the lookup, while the message shows it as the
    // caller wrote it.
    if (!vb::Trap(m_componente, titulo, [&] { def = Definicion(vb::Trim(vb::UCase(p_strObjeto))); })) {
        m_componente.MsgBox(QStringLiteral("No se pudo recuperar la definición del objeto '") + p_strObjeto +
                                QStringLiteral("'."),
                            vb::vbCritical);
        return nullptr;
    }
    auto lista = vb::Collection::New();
    bool correcto = true;
    for (const QVariant& item : *def->Propiedades) {
        if (!vb::Trap(m_componente, titulo, [&] {
                const vb::CollectionPtr fila = vb::ToCollection(item);
                if (!fila)
                    vb::Raise(vb::errTypeMismatch);
                const QString variable = fila->ItemText(QStringLiteral("VAR_XML"));
                if (variable.isEmpty())
                    return; // on to the next
                auto entrada = vb::Collection::New();
                entrada->Add(fila->ItemText(QStringLiteral("CAMPO")), QStringLiteral("CAMPO"));
                entrada->Add(variable, QStringLiteral("VAR_XML"));
                lista->Add(vb::ToVariant(entrada));
            }))
            correcto = false;
    }
    // The loop goes through all the rows even after an error, so each bad row is reported, but a
    // list with gaps is not handed out.
    return correcto ? lista : nullptr;
}

// Puts into each property with an XML variable a text marker in place of its value. The instance
// must already have those properties, because AsignarValor does not create them.
bool clsgestorObjetos::booAsignarVariablesXML(const QString& p_strObjeto, int32_t p_lngDeclaracion,
                                              vb::Collection& p_colObjeto) const
{
    const QString titulo = QStringLiteral("booAsignarVariablesXML");
    const vb::CollectionPtr lista = colObtenerCamposVariableXML(p_strObjeto);
    if (!lista) {
        m_componente.MsgBox(QStringLiteral("No se pudo recuperar la lista de campos variable XML"), vb::vbCritical);
        return false;
    }
    bool correcto = true;
    for (const QVariant& item : *lista) {
        if (!vb::Trap(m_componente, titulo, [&] {
                const vb::CollectionPtr entrada = vb::ToCollection(item);
                // The marker joins the declaration number, padded to four digits, and the variable
                // name, trimmed and in upper case: declaration 7 and variable " nif " give
                // "($0007$NIF$)".
                const QString marca =
                    QStringLiteral("($") + vb::FormatNumber(double(p_lngDeclaracion), QStringLiteral("0000")) +
                    QLatin1Char('$') + vb::Trim(vb::UCase(entrada->ItemText(QStringLiteral("VAR_XML")))) +
                    QStringLiteral("$)");
                // The marker is text, so AsignarValor takes it for kSTR properties and for types
                // outside the four. A kCUR, kLNG or kBOO property keeps its value and the user
                // gets a message.
                AsignarValor(p_strObjeto, entrada->ItemText(QStringLiteral("CAMPO")), QVariant(marca), p_colObjeto);
            }))
            correcto = false;
    }
    return correcto;
}

bool clsgestorObjetos::booObtenerTablaPartidas(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                               vb::Collection& p_TablaPartidas, bool p_booTexto) const
{
    return vb::Trap(m_componente, QStringLiteral("Obtener Tabla de Partidas"), false, [&] {
        return Definicion(p_strNombreObjeto)->booObtenerTablaPartidas(p_ValoresObjeto, p_TablaPartidas, p_booTexto);
    });
}

// Adds the value of one property to a table of box numbers. The number comes from the caller and
// is not compared with the one in the definition, so a value can be placed under another box.
bool clsgestorObjetos::booAgregarItemTablaPartidas(int16_t p_lngPartida, const QString& p_strObjeto,
                                                   const QString& p_strPropiedad,
                                                   const vb::Collection& p_colValoresObjeto,
                                                   vb::Collection& p_colPartidas) const
{
    const QString titulo = QStringLiteral("booAgregarItemTablaPartidas");
    DefinicionPtr def;
    if (!vb::Trap(m_componente, titulo, [&] { def = Definicion(p_strObjeto); })) {
        m_componente.MsgBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto + QStringLiteral("'."),
                            vb::vbExclamation);
        return false;
    }
    return vb::Trap(m_componente, titulo, false, [&] {
        // Text properties have no place in this table. Skipping one counts as success, so a caller
        // that goes through all the properties need not filter them.
        if (def->strTipoMemoria(p_strPropiedad) == kSTR)
            return true;
        const QString valor = def->strValorTablaPartidas(p_strPropiedad, p_colValoresObjeto, false);
        return def->booAgregarItemTablaPartidas(p_lngPartida, valor, p_colPartidas);
    });
}

} // namespace DKDOC_GOBJ
