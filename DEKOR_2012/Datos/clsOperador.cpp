#include "Datos/clsOperador.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Inicio/VarGlobal.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <QSet>

#include <array>
#include <optional>

namespace DEKOR_2012_Datos {

namespace {

// Where a kind finds its counterparty in the record and which connection writes its entry.
struct Tipo {
    const char* tipo;
    const char* registro;
    const char* nif;
    const char* pais;
    const char* nombre;
    const char* claveCombinada;
    const char* conexion;
};

constexpr std::array<Tipo, 3> kTipos{{
    {"O", "OPERACION", "NIF_COM", "COD_PAIS", "NOM", "NIF_COMEXT", "OPERADOR_OPERACION"},
    {"RD", "RECTIFICACION", "NIF_COM_D", "COD_PAIS_D", "NOM_D", "NIF_COMEXT_D", "OPERADOR_RECTIFICACION_D"},
    {"RR", "RECTIFICACION", "NIF_COM_R", "COD_PAIS_R", "NOM_R", "NIF_COMEXT_R", "OPERADOR_RECTIFICACION_R"},
}};

const Tipo* BuscarTipo(const QString& p_strTipo)
{
    for (const Tipo& t : kTipos)
        if (p_strTipo == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

QString Texto(const char* s)
{
    return QString::fromLatin1(s);
}

// The names of each kind, made once.
struct Nombres {
    QString registro, nif, pais, nombre, claveCombinada, conexion;
};
const Nombres& NombresDe(const Tipo& t)
{
    static const std::array<Nombres, kTipos.size()> nombres = [] {
        std::array<Nombres, kTipos.size()> n;
        for (size_t i = 0; i < kTipos.size(); ++i) {
            const Tipo& k = kTipos[i];
            n[i] = {Texto(k.registro), Texto(k.nif),          Texto(k.pais),
                    Texto(k.nombre),   Texto(k.claveCombinada), Texto(k.conexion)};
        }
        return n;
    }();
    return nombres[size_t(&t - kTipos.data())];
}

// The counterparty of the kind as the record holds it; booTextos when its number and country are
// held as texts (which the statements store as they are, but for blanks and length).
struct Operador {
    QString nif;
    QString pais;
    QString nombre;
    bool booTextos = false;
};

// The item under the key, as Item finds it (and raises when it is missing), tried first where it
// was found last (p_intPista): instances of one object hold their properties in the same places.
const QVariant& Valor(const vb::Collection& p_Coleccion, const QString& p_strClave, qsizetype& p_intPista)
{
    const int i = p_Coleccion.IndexOf(p_strClave, p_intPista);
    return i ? p_Coleccion.Entries()[i - 1].value : p_Coleccion.Item(p_strClave);
}

// Where each kind's number, country and name, and the declarant's number, were found last.
struct Pistas {
    qsizetype nif = 0, pais = 0, nombre = 0;
};
std::array<Pistas, kTipos.size()> g_Pistas;
qsizetype g_PistaNifDeclarante = 0;

Operador LeerOperador(const Tipo& t, const vb::Collection& p_Registro)
{
    const Nombres& n = NombresDe(t);
    Pistas& pistas = g_Pistas[size_t(&t - kTipos.data())];
    const QVariant& nif = Valor(p_Registro, n.nif, pistas.nif);
    const QVariant& pais = Valor(p_Registro, n.pais, pistas.pais);
    return {nif.toString(), pais.toString(), Valor(p_Registro, n.nombre, pistas.nombre).toString(),
            nif.typeId() == QMetaType::QString && pais.typeId() == QMetaType::QString};
}

clsOperador::Memoria* g_MemoriaActiva = nullptr;

} // namespace

bool booTextoIntacto(const QString& p_strTexto, int32_t p_lngLongitud)
{
    return !p_strTexto.isEmpty() && p_strTexto.front() != u' ' && p_strTexto.back() != u' ' &&
           (p_lngLongitud <= 0 || p_strTexto.size() <= p_lngLongitud);
}

bool booTextoSimple(const QString& p_strTexto)
{
    for (QChar c : p_strTexto) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u' '))
            return false;
    }
    return true;
}

struct clsOperador::Memoria::Datos {
    // The database and declarant followed; booSiguiendo while the entries recorded are all the
    // declarant's there.
    std::weak_ptr<dao::Database> db;
    QString strNifDecl;
    bool booDeclarante = false;
    bool booSiguiendo = false;
    QSet<QString> claves;
    // The lengths the statements cut the declarant's number and each kind's country and number to,
    // read once (-1 not yet).
    int32_t lngNifDecl = -1;
    std::array<int32_t, 2 * kTipos.size()> lngLongitudes = [] {
        std::array<int32_t, 2 * kTipos.size()> a{};
        a.fill(-1);
        return a;
    }();
    // Whether each kind's combined key is a text property (-1 not read yet): the object manager
    // then writes a text into it as it is.
    std::array<int, kTipos.size()> intClaveTexto = {-1, -1, -1};

    bool booClaveTexto(const Tipo& p_Tipo)
    {
        int& r = intClaveTexto[size_t(&p_Tipo - kTipos.data())];
        if (r < 0) {
            const Nombres& n = NombresDe(p_Tipo);
            const auto atributos =
                vb::Establecido(VarGlobal::Instance().objGestorObjetos).AtributosSinCaja(n.registro, n.claveCombinada);
            r = atributos && atributos->strTipoMemoria == QLatin1String("STR") ? 1 : 0;
        }
        return r == 1;
    }

    static int32_t Longitud(int32_t& p_lng, const char* p_strObjeto, const char* p_strPropiedad)
    {
        if (p_lng < 0)
            p_lng = vb::Establecido(VarGlobal::Instance().objGestorObjetos)
                        .lngNumero(Texto(p_strObjeto), Texto(p_strPropiedad));
        return p_lng;
    }

    // Whether the counterparty is stored, when the memory can tell.
    std::optional<bool> Existe(const dao::DatabasePtr& p_Db, const QString& p_strNifDecl, const Tipo& p_Tipo,
                               const Operador& p_Operador, QString& p_strClave)
    {
        if (!p_Db)
            return std::nullopt;
        if (db.lock() != p_Db || !booDeclarante || strNifDecl != p_strNifDecl) {
            // Another declarant (or database): followed when it has no entry yet.
            db = p_Db;
            strNifDecl = p_strNifDecl;
            booDeclarante = true;
            claves.clear();
            booSiguiendo = false;
            if (!booTextoIntacto(p_strNifDecl, Longitud(lngNifDecl, "DECLARANTE", "NIF")))
                return std::nullopt;
            booSiguiendo = !p_Db->HasRows(QStringLiteral("SELECT [NIF] FROM [OPERADORES] WHERE [NIF_DECL] = ?"),
                                          {p_strNifDecl});
        }
        if (!booSiguiendo)
            return std::nullopt;
        const size_t i = size_t(&p_Tipo - kTipos.data());
        if (!p_Operador.booTextos || !booTextoSimple(p_Operador.pais) || !booTextoSimple(p_Operador.nif) ||
            !booTextoIntacto(p_Operador.pais, Longitud(lngLongitudes[2 * i], p_Tipo.registro, p_Tipo.pais)) ||
            !booTextoIntacto(p_Operador.nif, Longitud(lngLongitudes[2 * i + 1], p_Tipo.registro, p_Tipo.nif))) {
            // An entry the collation may equal to another: the table answers from now on.
            booSiguiendo = false;
            return std::nullopt;
        }
        p_strClave = p_Operador.pais.toUpper() + QChar(u'\x1f') + p_Operador.nif.toUpper();
        return claves.contains(p_strClave);
    }
};

clsOperador::Memoria::Memoria() : d(std::make_unique<Datos>()) {}

clsOperador::Memoria::~Memoria()
{
    if (g_MemoriaActiva == this)
        g_MemoriaActiva = nullptr;
}

clsOperador::Memoria::Ambito::Ambito(Memoria& p_Memoria) : m_Anterior(g_MemoriaActiva)
{
    g_MemoriaActiva = &p_Memoria;
}

clsOperador::Memoria::Ambito::~Ambito()
{
    g_MemoriaActiva = m_Anterior;
}

bool clsOperador::booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strTipo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Operador) MEM->BAS"), false, [&]() -> bool {
        VarGlobal::Globals& g = VarGlobal::Instance();
        static const QString kNif = QStringLiteral("NIF");
        const QString nifDecl =
            Valor(*p_colDatos.ItemCollection(QStringLiteral("DECLARANTE")), kNif, g_PistaNifDeclarante).toString();
        const Tipo* tipo = BuscarTipo(p_strTipo);
        if (!tipo)
            return false;
        const Nombres& nombres = NombresDe(*tipo);
        vb::CollectionPtr registro = p_colDatos.ItemCollection(nombres.registro);
        if (!registro)
            vb::Raise(vb::errObjectNotSet);
        const Operador operador = LeerOperador(*tipo, *registro);
        Memoria::Datos* memoria = g_MemoriaActiva ? g_MemoriaActiva->d.get() : nullptr;
        // During an import the definitions stay: a text goes into a text property as the manager puts it.
        QString combinada = vb::UCase(operador.pais + QLatin1Char(' ') + operador.nif);
        if (!(memoria && memoria->booClaveTexto(*tipo) && registro->MoveToEnd(nombres.claveCombinada, combinada)))
            vb::Establecido(g.objGestorObjetos)
                .AsignarValor(nombres.registro, nombres.claveCombinada, combinada, *registro);

        // An entry is the declarant's country and number; a stored one takes the name last saved.
        QString clave;
        std::optional<bool> conocido;
        if (memoria) {
            // A memory that cannot tell leaves the look-up, and the report of its failure, to the table.
            try {
                conocido = memoria->Existe(vb::Establecido(g.objBDEscritura).Dtb, nifDecl, *tipo, operador, clave);
            } catch (const std::exception&) {
                conocido.reset();
            }
        }
        const bool existe = conocido ? *conocido : booOperadorUtilizado(nifDecl, operador.nif, operador.pais, true);
        // Until the entry is known stored, the table answers.
        if (conocido)
            memoria->booSiguiendo = false;
        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        DKLIB_GSQL::clsGestorConexSQL& conexiones = vb::Establecido(g.objGestorConexSQL);
        if (!(existe ? conexiones.booGenerarUPDATEEnlazada(nombres.conexion, p_colDatos,
                                                           vb::Establecido(g.objGestorObjetos), sentencias)
                     : conexiones.booGenerarINSERTEnlazada(nombres.conexion, p_colDatos,
                                                           vb::Establecido(g.objGestorObjetos), sentencias)))
            return false;
        if (sentencias.isEmpty())
            return false;
        const bool guardado = vb::Establecido(g.objBDEscritura)
                                  .booEjecutarSQL(sentencias.first().strSQL, sentencias.first().valores, true, true);
        if (conocido && guardado) {
            memoria->claves.insert(clave);
            memoria->booSiguiendo = true;
        }
        return guardado;
    });
}

bool clsOperador::booELIMINAR(vb::Collection& p_colDatos, QString& p_strTipo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Operador) ELIMINAR"), false, [&]() -> bool {
        VarGlobal::Globals& g = VarGlobal::Instance();
        vb::Collection datos;
        for (const QString& clave : {QStringLiteral("DECLARACION"), QStringLiteral("DECLARANTE")})
            if (p_colDatos.Contains(clave))
                datos.Add(p_colDatos.Item(clave), clave);
        const QString nifDecl = datos.ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF"));
        const Tipo* tipo = BuscarTipo(p_strTipo);
        if (!tipo)
            return false;
        // An entry may go: the memory no longer tells.
        if (g_MemoriaActiva)
            g_MemoriaActiva->d->booSiguiendo = false;
        datos.Add(p_colDatos.Item(Texto(tipo->registro)), Texto(tipo->registro));
        vb::CollectionPtr registro = datos.ItemCollection(Texto(tipo->registro));
        if (!registro)
            vb::Raise(vb::errObjectNotSet);
        const Operador operador = LeerOperador(*tipo, *registro);
        if (booOperadorUtilizado(nifDecl, operador.nif, operador.pais, false))
            return true;

        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        if (!vb::Establecido(g.objGestorConexSQL)
                 .booGenerarDELETEEnlazada(Texto(tipo->conexion), datos, vb::Establecido(g.objGestorObjetos),
                                           sentencias) ||
            sentencias.size() != 1)
            return false;
        return vb::Establecido(g.objBDEscritura)
            .booEjecutarSQL(sentencias.first().strSQL, sentencias.first().valores, true, false);
    });
}

bool clsOperador::booOperadorUtilizado(const QString& p_strNifDecl, const QString& p_strNif,
                                       const QString& p_strCodPais, bool p_booAlta)
{
    // The values are bound: a name or number holding a quote changes nothing of the statement. The
    // name is no part of the look-up: whatever name a record gives, it names the same counterparty.
    static const char* const kAlta =
        "SELECT [NIF] FROM [OPERADORES] WHERE [NIF_DECL] = ? AND [NIF] = ? AND [COD_PAIS] = ?";
    static const char* const kUsos[] = {
        "SELECT [NIF_COM] FROM [OPERACIONES] WHERE [NIF_DECL] = ? AND [NIF_COM] = ? AND [COD_PAIS] = ?",
        "SELECT [NIF_COM_D] FROM [RECTIFICACIONES] WHERE [NIF_DECL] = ? AND [NIF_COM_D] = ? AND [COD_PAIS_D] = ?",
        "SELECT [NIF_COM_R] FROM [RECTIFICACIONES] WHERE [NIF_DECL] = ? AND [NIF_COM_R] = ? AND [COD_PAIS_R] = ?",
    };
    const QVariantList valores{p_strNifDecl, p_strNif, p_strCodPais};
    // A query that cannot run is reported and counts as no hit.
    const auto hayFilas = [&](const char* sql) {
        return vb::Trap(vb::Componente(), QStringLiteral("booOperadorUtilizado"), false, [&]() -> bool {
            const dao::DatabasePtr& db = vb::Establecido(VarGlobal::Instance().objBDEscritura).Dtb;
            if (!db)
                vb::Raise(vb::errObjectNotSet);
            return db->HasRows(QString::fromLatin1(sql), valores);
        });
    };
    if (p_booAlta)
        return hayFilas(kAlta);
    for (const char* sql : kUsos)
        if (hayFilas(sql))
            return true;
    return false;
}

} // namespace DEKOR_2012_Datos
