/*
 * Keeps the OPERADORES table in step with the counterparties named in operations and
 * rectifications. The kind code selects a row of kTipos, which tells both methods which record to
 * read, under which field names, and which connection generates the SQL. booMEM_BAS inserts or
 * updates the entry, booELIMINAR deletes it when no record uses it, and both ask
 * booOperadorUtilizado first. The program's global objects hold the shared state: the object
 * manager, the SQL generator and the write database must exist before a call.
 */
#include "Listas/clsOperador.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Inicio/VarGlobal.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <array>
#include <optional>

namespace DEKOR_2012_Listas {

namespace {

// Where a kind finds its counterparty in the record and which connection writes its entry.
struct Tipo {
    // Kind code as the callers pass it; BuscarTipo compares it exactly, capitals included.
    const char* tipo;
    // Key of the record in the data collection. "RD" and "RR" share one record and differ in the
    // fields they read.
    const char* registro;
    const char* nif;
    const char* pais;
    const char* nombre;
    // Field that receives country and number joined, written by booMEM_BAS.
    const char* claveCombinada;
    // Name under which the SQL generator is asked for the INSERT, UPDATE or DELETE.
    const char* conexion;
};

constexpr std::array<Tipo, 3> kTipos{{
    {"O", "OPERACION", "NIF_COM", "COD_PAIS", "NOM", "NIF_COMEXT", "OPERADOR_OPERACION"},
    {"RD", "RECTIFICACION", "NIF_COM_D", "COD_PAIS_D", "NOM_D", "NIF_COMEXT_D", "OPERADOR_RECTIFICACION_D"},
    {"RR", "RECTIFICACION", "NIF_COM_R", "COD_PAIS_R", "NOM_R", "NIF_COMEXT_R", "OPERADOR_RECTIFICACION_R"},
}};

// An unknown code gives no value, and both callers then return False without touching the
// database.
std::optional<Tipo> BuscarTipo(const QString& p_strTipo)
{
    for (const Tipo& t : kTipos)
        if (p_strTipo == QLatin1String(t.tipo))
            return t;
    return std::nullopt;
}

QString Texto(const char* s)
{
    return QString::fromLatin1(s);
}

// The counterparty of the kind as the record holds it.
struct Operador {
    QString nif;
    QString pais;
    QString nombre;
};

Operador LeerOperador(const Tipo& t, const vb::Collection& p_Registro)
{
    return {p_Registro.ItemText(Texto(t.nif)), p_Registro.ItemText(Texto(t.pais)),
            p_Registro.ItemText(Texto(t.nombre))};
}

} // namespace

// p_colDatos must hold DECLARANTE and the record of the kind. The record is changed on the way,
// since its combined key is filled in. An error inside the trap gives False.
bool clsOperador::booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strTipo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Operador) MEM->BAS"), false, [&]() -> bool {
        VarGlobal::Globals& g = VarGlobal::Instance();
        const QString nifDecl =
            p_colDatos.ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF"));
        const std::optional<Tipo> tipo = BuscarTipo(p_strTipo);
        if (!tipo)
            return false;
        vb::CollectionPtr registro = p_colDatos.ItemCollection(Texto(tipo->registro));
        if (!registro)
            vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
        const Operador operador = LeerOperador(*tipo, *registro);
        // Country "fr" and number "12a" give "FR 12A". It is set before the statement is
        // generated, because the generator takes its values from the same data.
        vb::Establecido(g.objGestorObjetos)
            .AsignarValor(Texto(tipo->registro), Texto(tipo->claveCombinada),
                          vb::UCase(operador.pais + QLatin1Char(' ') + operador.nif), *registro);

        // An entry is the declarant's country and number; a stored one takes the name last saved.
        const bool existe = booOperadorUtilizado(nifDecl, operador.nif, operador.pais, true);
        // The look-up decides between the two statements: an INSERT for a stored entry would
        // repeat it, and an UPDATE for a new one would match no row.
        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        DKLIB_GSQL::clsGestorConexSQL& conexiones = vb::Establecido(g.objGestorConexSQL);
        if (!(existe ? conexiones.booGenerarUPDATEEnlazada(Texto(tipo->conexion), p_colDatos,
                                                           vb::Establecido(g.objGestorObjetos), sentencias)
                     : conexiones.booGenerarINSERTEnlazada(Texto(tipo->conexion), p_colDatos,
                                                           vb::Establecido(g.objGestorObjetos), sentencias)))
            return false;
        // first() needs a list with at least one statement, so an empty one is turned away here.
        if (sentencias.isEmpty())
            return false;
        return vb::Establecido(g.objBDEscritura)
            .booEjecutarSQL(sentencias.first().strSQL, sentencias.first().valores, true, true);
    });
}

// Returns True both when the entry was deleted and when it had to stay because a record still
// names it. A record that is still stored counts as a use, so the caller has to remove or change
// its own record first.
bool clsOperador::booELIMINAR(vb::Collection& p_colDatos, QString& p_strTipo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Operador) ELIMINAR"), false, [&]() -> bool {
        VarGlobal::Globals& g = VarGlobal::Instance();
        vb::Collection datos;
        // The generator gets a reduced collection: the declaration and the declarant if present,
        // plus the one record of the kind, and nothing else from p_colDatos.
        for (const QString& clave : {QStringLiteral("DECLARACION"), QStringLiteral("DECLARANTE")})
            if (p_colDatos.Contains(clave))
                datos.Add(p_colDatos.Item(clave), clave);
        const QString nifDecl = datos.ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF"));
        const std::optional<Tipo> tipo = BuscarTipo(p_strTipo);
        if (!tipo)
            return false;
        datos.Add(p_colDatos.Item(Texto(tipo->registro)), Texto(tipo->registro));
        vb::CollectionPtr registro = datos.ItemCollection(Texto(tipo->registro));
        if (!registro)
            vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
        const Operador operador = LeerOperador(*tipo, *registro);
        // Other records of the declarant still name this counterparty, so the entry stays and the
        // call counts as done.
        if (booOperadorUtilizado(nifDecl, operador.nif, operador.pais, false))
            return true;

        QList<DKLIB_GSQL::SentenciaSQL> sentencias;
        // Exactly one statement is accepted; none or several give False before anything is run.
        if (!vb::Establecido(g.objGestorConexSQL)
                 .booGenerarDELETEEnlazada(Texto(tipo->conexion), datos, vb::Establecido(g.objGestorObjetos),
                                           sentencias) ||
            sentencias.size() != 1)
            return false;
        return vb::Establecido(g.objBDEscritura)
            .booEjecutarSQL(sentencias.first().strSQL, sentencias.first().valores, true, false);
    });
}

// Answers two different questions: with p_booAlta whether the entry is stored in OPERADORES,
// without it whether an operation or either side of a rectification names the counterparty.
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
    // One list serves all four queries, so each must keep its question marks in the order
    // declarant, number, country.
    const QVariantList valores{p_strNifDecl, p_strNif, p_strCodPais};
    // A query that cannot run is reported and counts as no hit.
    const auto hayFilas = [&](const char* sql) {
        // Each query has its own trap, so an error in one does not keep the following ones from
        // running.
        return vb::Trap(vb::Componente(), QStringLiteral("booOperadorUtilizado"), false, [&]() -> bool {
            const dao::DatabasePtr& db = vb::Establecido(VarGlobal::Instance().objBDEscritura).Dtb;
            if (!db)
                vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
            return db->HasRows(QString::fromLatin1(sql), valores);
        });
    };
    if (p_booAlta)
        return hayFilas(kAlta);
    // The first hit settles the answer, and the remaining tables are not read.
    for (const char* sql : kUsos)
        if (hayFilas(sql))
            return true;
    return false;
}

} // namespace DEKOR_2012_Listas
