// The databases we ship, as the build laid them out, checked against the rules every one of them
// keeps. A rule is a small function; a new rule is one more entry in its table.
#include "BaseDatos/FilasTexto.h"
#include "dao/Dao.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Paths are relative to the folder testing_support::ProgramDir() names. Each one becomes a case of
// the BasesEnviadas suite, which opens the database read only, runs the table rules on each
// non-system table and then the database rules on the whole file. A rule reports by appending
// Spanish sentences to a shared `faltas` list, and an empty list is a pass. The rules in
// kReglasBase return quietly when the table they are about is absent, so one set serves all four
// databases and the small seeded ones. The later model, presentation and format rules expect the
// reference database.
const char* const kBases[] = {"REZIRE12.DOZ", "ZEZUVI12VB.MDB", "_DA/DED12.MDB", "ROVUZU12.MDB"};

// ---- rules of one table ------------------------------------------------------------------------------
using ReglaTabla = void (*)(dao::Database& db, const dao::TableDef& t, QStringList& faltas);

// A table without a key is reported by this rule alone: clavesNoNulas then has no key columns to
// loop over and clavesUnicas returns early, so the table gives one fault and not three.
void tieneClavePrincipal(dao::Database&, const dao::TableDef& t, QStringList& faltas)
{
    if (t.PrimaryKey.isEmpty())
        faltas << QStringLiteral("%1 no tiene clave principal").arg(t.Name);
}

void clavesNoNulas(dao::Database&, const dao::TableDef& t, QStringList& faltas)
{
    // A composite key is checked column by column, so it can give several faults. FieldIndex(k)
    // goes straight into the subscript, which relies on each name in PrimaryKey being one of the
    // fields of the same definition.
    for (const QString& k : t.PrimaryKey)
        if (!t.Fields[t.FieldIndex(k)].Required)
            faltas << QStringLiteral("%1.%2 es clave y admite Null").arg(t.Name, k);
}

// Lets SQL find the repeats by grouping the rows on the key columns and keeping groups of more
// than one row. Grouping treats Nulls as equal to each other, so two rows whose key is Null count
// as a repeated key, although SQLite's own primary key check lets them in. Text keys are grouped
// under the collation of their column.
void clavesUnicas(dao::Database& db, const dao::TableDef& t, QStringList& faltas)
{
    // Without this return the column list would come out as "[]" and the query below would not be
    // valid SQL.
    if (t.PrimaryKey.isEmpty())
        return;
    // For a key of A and B this gives "[A], [B]". The same text fills both the SELECT list and the
    // GROUP BY, so the two cannot drift apart, and the brackets admit names with blanks or
    // reserved words.
    const QString cols = QLatin1Char('[') + t.PrimaryKey.join(QStringLiteral("], [")) + QLatin1Char(']');
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT %1, COUNT(*) FROM [%2] GROUP BY %1 HAVING COUNT(*) > 1").arg(cols, t.Name),
        dao::dbOpenSnapshot, dao::dbForwardOnly);
    // At most one fault per table: only the first repeated group is read. Value(0) is the first
    // key column, so for a composite key the message shows just that part of it. A Null key reads
    // as an empty string, which is why the test expects "CRUDA repite la clave " with nothing
    // after it.
    if (!rs->Eof())
        faltas << QStringLiteral("%1 repite la clave %2").arg(t.Name, rs->Value(0).toString());
}

// Asks SQLite itself for the declared collation of each text or memo column, because that decides
// how comparisons, sorting, grouping and unique keys treat the column's text. Columns of other
// types are passed over.
void textosConColacionJet(dao::Database& db, const dao::TableDef& t, QStringList& faltas)
{
    for (const dao::Field& f : t.Fields) {
        if (f.Type != dao::dbText && f.Type != dao::dbMemo)
            continue;
        const char* collation = nullptr;
        // These named arrays keep the UTF-8 bytes alive while SQLite reads the raw pointers taken
        // from them below.
        const QByteArray table = t.Name.toUtf8(), column = f.Name.toUtf8();
        // The order of the two conditions matters: `collation` is read only when the call has
        // succeeded. A lookup that fails is reported with the same message as a wrong collation,
        // so a column SQLite cannot describe does not pass unnoticed.
        if (sqlite3_table_column_metadata(db.Handle(), "main", table.constData(), column.constData(), nullptr,
                                          &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
            QString::fromUtf8(collation) != QLatin1String("JET"))
            faltas << QStringLiteral("%1.%2 no compara con la colación JET").arg(t.Name, f.Name);
    }
}

struct Regla {
    const char* nombre;
    ReglaTabla comprobar;
};

// For each table the rules run in this order, and SenalanLasFaltas compares the resulting list
// exactly: CRUDA reports its nullable key, then its repeated key, then its collation. Moving a
// row, or putting a new rule in between, can change that expected list.
const Regla kReglasTabla[] = {
    {"clave principal", tieneClavePrincipal},
    {"claves no nulas", clavesNoNulas},
    {"claves únicas", clavesUnicas},
    {"textos con colación JET", textosConColacionJet},
};

// ---- rules of a whole database (relations between its tables) ----------------------------------------
using ReglaBase = void (*)(dao::Database& db, const QString& fichero, QStringList& faltas);

// The message and error catalogues (tables MENSAJES, LISTA_ERRORES and MAESTRO_OBJETOS, where a
// database has them).
QString Texto(const QVariant& v)
{
    // Null and an absent value both read as an empty string, so a Null TIPO is shown as '' in the
    // messages. A rule that must tell Null from an empty text has to do it in SQL, as
    // gruposPrecargadosSinNulos does.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The catalogue accepts only these three severities, written exactly so.
void severidadesExactas(dao::Database& db, const QString&, QStringList& faltas)
{
    // A missing table is no fault at this point, because most rules run on databases that do not
    // hold every table. The BaseReferencia tests are what demand that the reference database has
    // LISTA_ERRORES.
    if (!db.FindTableDef(QStringLiteral("LISTA_ERRORES")))
        return;
    // The ORDER BY fixes the order of the faults, which the seeded tests compare as a list.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [CODIGO], [TIPO] FROM [LISTA_ERRORES] ORDER BY [CODIGO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Read with Texto and not with Normal, so blanks and letter case count: 'grave' and '
        // AVISO' are both faults, and so is a Null, which arrives here as an empty string.
        const QString tipo = Texto(rs->Value(1));
        if (tipo != QLatin1String("GRAVE") && tipo != QLatin1String("AVISO") && tipo != QLatin1String("MENSAJE"))
            faltas << QStringLiteral("LISTA_ERRORES %1: el tipo '%2' no es GRAVE, AVISO ni MENSAJE")
                          .arg(Texto(rs->Value(0)), tipo);
    }
}

// Every error code has its Spanish and Basque text, and the order that sorts it.
void erroresCompletos(dao::Database& db, const QString&, QStringList& faltas)
{
    // This return leaves the whole function, so MAESTRO_OBJETOS further down is examined only in a
    // database that also has LISTA_ERRORES.
    if (!db.FindTableDef(QStringLiteral("LISTA_ERRORES")))
        return;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [CODIGO], [TXT_CAS], [TXT_EUS], [ORDEN] FROM [LISTA_ERRORES] "
                                              "ORDER BY [CODIGO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString codigo = Texto(rs->Value(0));
        // The two texts are trimmed first, so a cell holding only blanks counts as missing. The
        // order is judged by presence alone: a Null is reported, while an order of 0 reads as "0"
        // and passes.
        if (Texto(rs->Value(1)).trimmed().isEmpty())
            faltas << QStringLiteral("LISTA_ERRORES %1 no tiene texto en castellano").arg(codigo);
        if (Texto(rs->Value(2)).trimmed().isEmpty())
            faltas << QStringLiteral("LISTA_ERRORES %1 no tiene texto en euskera").arg(codigo);
        if (Texto(rs->Value(3)).isEmpty())
            faltas << QStringLiteral("LISTA_ERRORES %1 no tiene orden").arg(codigo);
    }
    if (!db.FindTableDef(QStringLiteral("MAESTRO_OBJETOS")))
        return;
    // Here the WHERE clause does the selection, so each row that comes back is already a fault and
    // the loop only words it.
    rs = db.OpenRecordset(
        QStringLiteral("SELECT [OBJETO] FROM [MAESTRO_OBJETOS] WHERE [ORDEN] IS NULL ORDER BY [OBJETO]"),
        dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        faltas << QStringLiteral("MAESTRO_OBJETOS %1 no tiene orden").arg(Texto(rs->Value(0)));
}

// The groups the message manager holds in memory: a Null text there makes its start fail.
const char* const kGruposPrecargados[] = {"CON"};

void gruposPrecargadosSinNulos(dao::Database& db, const QString&, QStringList& faltas)
{
    if (!db.FindTableDef(QStringLiteral("MENSAJES")))
        return;
    // One query per preloaded group. Groups that are not in the list may hold Null texts: the
    // seeded CLS row has two and is not reported.
    for (const char* grupo : kGruposPrecargados) {
        // The group travels as a parameter and is compared under the collation of OBJETO, so the
        // group CON also finds rows stored as 'con'. A row gives one fault even when both of its
        // texts are Null, and an empty but non-Null text is accepted.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CODIGO] FROM [MENSAJES] WHERE [OBJETO] = ? AND "
                                                  "([TXT_CAS] IS NULL OR [TXT_EUS] IS NULL) ORDER BY [CODIGO]"),
                                   {QString::fromUtf8(grupo)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext())
            faltas << QStringLiteral("MENSAJES %1 %2 tiene un texto Null en un grupo precargado")
                          .arg(Texto(rs->Value(0)), Texto(rs->Value(1)));
    }
}

// The object definitions (OBJETOS, MI_OBJETOS): what the object manager reads as numbers, the box
// numbers and counters it keys collections by, and the data kinds it knows how to format.
const char* const kTablasDefiniciones[] = {"OBJETOS", "MI_OBJETOS"};
// Each of these must hold a whole number in every definition row, so a Null is a fault. PARTIDA is
// not among them: an absent box number is allowed, and partidasYContadoresUnicos simply skips it.
const char* const kColumnasNumericas[] = {"NUM", "CONTADOR", "LON_EXT", "LON_SAL", "CONTADOR_ALTERNATIVO"};
// Written in capitals without blanks, because tiposDeDatoConocidos trims and upper-cases the
// stored value before it looks here. A new entry in lower case would not match anything.
const QStringList kTiposDato = {"IMPORTE",  "ENTERO_EDIT", "REAL",   "PORCENTAJE", "FECHA", "TEXTO",
                                "EPIGRAFE", "MARCA",       "LOGICO", "CODIGO",     "ENTERO"};

// Calls `porFila` for every property row of every definition table of the database, in object and
// ORDEN order, with the table's name and the row's record set positioned on it.
template <class F>
void PorDefinicion(dao::Database& db, F porFila)
{
    // OBJETOS is walked completely before MI_OBJETOS, and a table the database lacks is skipped.
    // The order of the faults follows from this.
    for (const char* tabla : kTablasDefiniciones) {
        if (!db.FindTableDef(QString::fromUtf8(tabla)))
            continue;
        // All columns are selected because the callbacks read different ones by name. The sort
        // needs OBJETO, ORDEN and CAMPO in the table, with CAMPO settling rows that share an
        // ORDEN, so a seeded OBJETOS without ORDEN cannot be given to the rules that use this
        // helper.
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT * FROM [%1] ORDER BY [OBJETO], [ORDEN], [CAMPO]").arg(QString::fromUtf8(tabla)),
            dao::dbOpenSnapshot, dao::dbForwardOnly);
        // The callback receives the live record set, which moves on after each call. It must copy
        // the values it wants to keep and not hold on to the reference.
        for (; !rs->Eof(); rs->MoveNext())
            porFila(QString::fromUtf8(tabla), *rs);
    }
}

// Judges the type in which the value was stored, not whether its text could be converted. SQLite
// keeps 'nueve' as text in a LONG column and 2.5 as a real, so both are refused, as is a Null.
// 3000000000 does arrive as an integer, but it is above the 32-bit maximum of 2147483647 and fails
// the range test.
bool EsEntero32(const QVariant& v)
{
    if (v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong)
        return false;
    const qlonglong n = v.toLongLong();
    return n >= INT32_MIN && n <= INT32_MAX;
}

// Builds the name used in the messages, such as "OBJETOS A.TEXTO". The stored spelling is kept, so
// a row of object 'a' is shown as 'a' even where a rule treats it as the same object as 'A'.
QString Propiedad(const QString& tabla, const dao::Recordset& rs)
{
    return QStringLiteral("%1 %2.%3")
        .arg(tabla, Texto(rs.Value(QStringLiteral("OBJETO"))), Texto(rs.Value(QStringLiteral("CAMPO"))));
}

// Gives one fault per bad cell and not per row: the seeded row NULOS has a Null NUM, a LON_EXT of
// 2.5 and a CONTADOR_ALTERNATIVO beyond 32 bits, so it is reported three times.
void definicionesConNumeros(dao::Database& db, const QString&, QStringList& faltas)
{
    PorDefinicion(db, [&](const QString& tabla, const dao::Recordset& rs) {
        for (const char* columna : kColumnasNumericas) {
            const QVariant v = rs.Value(QString::fromUtf8(columna));
            if (!EsEntero32(v))
                faltas << QStringLiteral("%1: %2 '%3' no es un número entero")
                              .arg(Propiedad(tabla, rs), QString::fromUtf8(columna), Texto(v));
        }
    });
}

// A box number belongs to one property of all objects; a counter to one property of its object.
void partidasYContadoresUnicos(dao::Database& db, const QString&, QStringList& faltas)
{
    // Each map goes from a number's key to the first property seen with it. Later users do not
    // replace that entry, so all of them are reported against the same first owner: with box 12 on
    // A.BIEN, A.REPITE and B.OTRA_PARTIDA, both later ones name A.BIEN.
    QHash<QString, QString> partidas, contadores;
    PorDefinicion(db, [&](const QString& tabla, const dao::Recordset& rs) {
        const QString propiedad = Propiedad(tabla, rs);
        const QVariant partida = rs.Value(QStringLiteral("PARTIDA"));
        // Zero stands for no number and may repeat freely. A Null or a value that is no 32-bit
        // integer is passed over as well, since uniqueness has no meaning for it.
        if (EsEntero32(partida) && partida.toLongLong() != 0) {
            // The key is the table and the number, for example "OBJETOS|12". The object is left
            // out because a box belongs to one property among all objects, and the table is put in
            // because MI_OBJETOS numbers its boxes separately.
            const QString clave = tabla + QLatin1Char('|') + QString::number(partida.toLongLong());
            if (partidas.contains(clave))
                faltas << QStringLiteral("%1: la partida %2 es también de %3")
                              .arg(propiedad, QString::number(partida.toLongLong()), partidas[clave]);
            else
                partidas.insert(clave, propiedad);
        }
        const QVariant contador = rs.Value(QStringLiteral("CONTADOR"));
        if (EsEntero32(contador) && contador.toLongLong() != 0) {
            // A counter needs to be unique only inside its object, so the object joins the key,
            // folded so that case makes no difference. Counter 2 of A.TEXTO and of a.MISMO_OBJETO
            // both give "OBJETOS|a|2" and collide, while counter 1 may appear in A and again in B.
            const QString clave = tabla + QLatin1Char('|') + Texto(rs.Value(QStringLiteral("OBJETO"))).toCaseFolded() +
                                  QLatin1Char('|') + QString::number(contador.toLongLong());
            if (contadores.contains(clave))
                faltas << QStringLiteral("%1: el contador %2 es también de %3")
                              .arg(propiedad, QString::number(contador.toLongLong()), contadores[clave]);
            else
                contadores.insert(clave, propiedad);
        }
    });
}

// Compares the type trimmed and in capitals, so ' texto ' passes. A Null becomes an empty string,
// which is not in the list and is therefore reported. The message shows the stored text and not
// the normalised one.
void tiposDeDatoConocidos(dao::Database& db, const QString&, QStringList& faltas)
{
    PorDefinicion(db, [&](const QString& tabla, const dao::Recordset& rs) {
        const QString tipo = Texto(rs.Value(QStringLiteral("TIPO_DATO")));
        if (!kTiposDato.contains(tipo.trimmed().toUpper()))
            faltas << QStringLiteral("%1: TIPO_DATO '%2' no es un tipo que se sepa formatear")
                          .arg(Propiedad(tabla, rs), tipo);
    });
}

// The named connections (INTERFACES_BAS) and what they map: the object definitions of the same
// database (OBJETOS) and the tables of the user database's template, which the program folder holds
// next to the reference database and one level above the attached documents' folder.
struct Mapeo {
    // Mapeos passes each of these through Normal, so the rules can compare them directly with
    // literals in capitals. Mapeos also fills them by position, so their order here must stay the
    // same as the column order of its SELECT.
    QString conexion, tabla, campo, clave, objeto, propiedad, tipoBas;
    QString Nombre() const { return QStringLiteral("INTERFACES_BAS %1 %2.%3").arg(conexion, tabla, campo); }
};

// The form used for matching names: trimmed and in capitals, with Null as an empty string. It
// makes ' nif' and 'NIF' the same column. Rules that demand an exact spelling use Texto instead.
QString Normal(const QVariant& v)
{
    return Texto(v).trimmed().toUpper();
}

// Reads the mappings afresh on each call, so every rule sees the database as it is now. A database
// without INTERFACES_BAS gives an empty list, and the rules that loop over it then report nothing.
QList<Mapeo> Mapeos(dao::Database& db)
{
    QList<Mapeo> r;
    if (!db.FindTableDef(QStringLiteral("INTERFACES_BAS")))
        return r;
    // The sort by connection, table and column sets the order of the faults. It also decides the
    // order in which conexionesDeUnaTabla lists the tables of a connection.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [CONEXION], [TABLA], [CAMPO], [CLAVE], [OBJETO], [PROPIEDAD], "
                                              "[TIPO_BAS] FROM [INTERFACES_BAS] ORDER BY [CONEXION], [TABLA], [CAMPO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    // The seven values are matched to the fields of Mapeo purely by position. Inserting a column
    // into the SELECT without moving the fields as well would shift the later ones silently, since
    // all of them are strings.
    for (; !rs->Eof(); rs->MoveNext())
        r.append({Normal(rs->Value(0)), Normal(rs->Value(1)), Normal(rs->Value(2)), Normal(rs->Value(3)),
                  Normal(rs->Value(4)), Normal(rs->Value(5)), Normal(rs->Value(6))});
    return r;
}

// The memory type of every property of OBJETOS, keyed "OBJETO.CAMPO".
QHash<QString, QString> TiposDePropiedades(dao::Database& db)
{
    QHash<QString, QString> r;
    const auto objetos = db.FindTableDef(QStringLiteral("OBJETOS"));
    // Checks the column as well as the table, because this runs before anyone knows whether there
    // are mappings to check. The seeded definitions database has an OBJETOS without TIPO, and
    // selecting a missing column there would break a test about something else.
    if (!objetos || objetos->FieldIndex(QStringLiteral("TIPO")) < 0)
        return r;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [TIPO] FROM [OBJETOS]"), dao::dbOpenSnapshot,
                               dao::dbForwardOnly);
    // Two rows whose names differ only in case or in surrounding blanks give the same key, and the
    // later row then replaces the earlier one.
    for (; !rs->Eof(); rs->MoveNext())
        r.insert(Normal(rs->Value(0)) + QLatin1Char('.') + Normal(rs->Value(1)), Normal(rs->Value(2)));
    return r;
}

// Every mapped property exists; a Boolean one ("S"/"N") goes to a text column.
void conexionesConPropiedades(dao::Database& db, const QString&, QStringList& faltas)
{
    // Only a property that exists is tested for its column type; the two faults exclude each other
    // for one mapping. The lookup uses the object as well as the property: PERSONAS.NOMBRE is
    // reported because the object is called PERSONA, although a NOMBRE exists there.
    const QHash<QString, QString> tipos = TiposDePropiedades(db);
    for (const Mapeo& m : Mapeos(db)) {
        const QString propiedad = m.objeto + QLatin1Char('.') + m.propiedad;
        if (!tipos.contains(propiedad))
            faltas << QStringLiteral("%1: la propiedad %2 no está en OBJETOS").arg(m.Nombre(), propiedad);
        else if (tipos.value(propiedad) == QLatin1String("BOO") && m.tipoBas != QLatin1String("TXT"))
            faltas << QStringLiteral("%1: la propiedad lógica %2 va a una columna %3, no de texto")
                          .arg(m.Nombre(), propiedad, m.tipoBas);
    }
}

// The connection manager loads only these column types.
void tiposBasConocidos(dao::Database& db, const QString&, QStringList& faltas)
{
    // The value has been through Normal, so 'txt' is accepted just like 'TXT'. An empty TIPO_BAS
    // is reported too.
    for (const Mapeo& m : Mapeos(db))
        if (m.tipoBas != QLatin1String("TXT") && m.tipoBas != QLatin1String("NUM") && m.tipoBas != QLatin1String("FEC"))
            faltas << QStringLiteral("%1: TIPO_BAS '%2' no es TXT, NUM ni FEC").arg(m.Nombre(), m.tipoBas);
}

// A mapped table names its row by a key and has something else to write: without a key the UPDATE,
// SELECT and DELETE have no condition.
void tablasConClaveYDatos(dao::Database& db, const QString&, QStringList& faltas)
{
    // Remembers the order in which the tables first appear. A QHash iterates in no defined order,
    // and the faults are compared with an ordered list in the tests.
    QStringList orden;
    QHash<QString, QPair<bool, bool>> tablas; // key column, other column
    for (const Mapeo& m : Mapeos(db)) {
        // Connection and table together form the key, so a table mapped by two connections is
        // judged once for each. In the seeded data PERSONAS has its key under BIEN but not under
        // MAL, and only MAL is reported.
        const QString t = QStringLiteral("INTERFACES_BAS %1 %2").arg(m.conexion, m.tabla);
        // This test has to come before tablas[t] below, because the subscript creates a missing
        // entry and `contains` would then be true for every table.
        if (!tablas.contains(t))
            orden << t;
        // The names are bound by reference, so the assignment that follows writes into the hash
        // entry, which starts as false and false. Any CLAVE other than S, an empty one included,
        // counts as a data column.
        auto& [clave, otra] = tablas[t];
        (m.clave == QLatin1String("S") ? clave : otra) = true;
    }
    for (const QString& t : orden) {
        // A table is in the list because it has at least one mapped column, so one of its two
        // flags is set and it can give only one of these faults. SOCIOS, with nothing but its key
        // NIF, gets the second.
        if (!tablas.value(t).first)
            faltas << QStringLiteral("%1 no tiene columna clave").arg(t);
        if (!tablas.value(t).second)
            faltas << QStringLiteral("%1 no tiene más columnas que las claves").arg(t);
    }
}

// A writable copy of the shipped reference database in `dir`, for the seeded-defect tests; empty
// when it cannot be made.
QString CopiaReferencia(const testing_support::ScratchDir& dir)
{
    const QString copia = dir.file("REZIRE12.DOZ");
    // The copy fails when the shipped file is missing or the target already exists. The empty
    // string returned then is what the callers stop on with ASSERT_FALSE.
    if (!QFile::copy(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), copia))
        return QString();
    // The copy takes over the permissions of the shipped file, which may be read only. Owner write
    // permission is added so that the tests can open the copy for writing and seed their defects.
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    return copia;
}

// Looks for the user database's template first in the folder of `fichero` and then in the one
// above it. REZIRE12.DOZ finds it beside itself, and _DA/DED12.MDB finds it after one step up. An
// empty string means it is in neither place, and each caller decides whether that is a fault.
QString PlantillaUsuario(const QString& fichero)
{
    const QString nombre = QStringLiteral("ZEZUVI12VB.MDB");
    QDir carpeta = QFileInfo(fichero).absoluteDir();
    // The first pass looks in the file's own folder and the second in its parent. The step up
    // taken after the second pass has no effect, because the loop ends there.
    for (int subir = 0; subir < 2; ++subir) {
        if (QFileInfo(carpeta.filePath(nombre)).isFile())
            return carpeta.filePath(nombre);
        if (!carpeta.cdUp())
            break;
    }
    return {};
}

// The columns of a table or stored query of the template, in capitals; nothing when it has neither.
std::optional<QSet<QString>> ColumnasDePlantilla(dao::Database& plantilla, const QString& nombre)
{
    // Tables are tried before stored queries. The optional separates a name that does not exist
    // from one that does, so callers can word the two faults differently. The names come back in
    // capitals, which obliges callers to look them up in capitals too: Mapeo already holds them
    // so, and listasDefinidas converts its own.
    QSet<QString> columnas;
    if (const std::optional<dao::TableDef> t = plantilla.FindTableDef(nombre)) {
        for (const dao::Field& f : t->Fields)
            columnas.insert(f.Name.toUpper());
        return columnas;
    }
    if (dao::QueryDefPtr q = plantilla.FindQueryDef(nombre)) {
        for (const dao::Field& f : q->Fields())
            columnas.insert(f.Name.toUpper());
        return columnas;
    }
    return std::nullopt;
}

void conexionesEnLaPlantilla(dao::Database& db, const QString& fichero, QStringList& faltas)
{
    const QList<Mapeo> mapeos = Mapeos(db);
    // Tested before the template is searched for, so a database that maps nothing needs no
    // template beside it. The seeded databases without INTERFACES_BAS depend on this.
    if (mapeos.isEmpty())
        return;
    const QString ruta = PlantillaUsuario(fichero);
    if (ruta.isEmpty()) {
        // One fault stands for all the mappings, followed by a return, since repeating it for each
        // mapping would add nothing.
        faltas << QStringLiteral("No se encuentra la plantilla ZEZUVI12VB.MDB de %1").arg(fichero);
        return;
    }
    dao::DBEngine engine;
    // The third argument opens the template read only, so checking the mappings cannot change the
    // shipped file.
    auto plantilla = engine.OpenDatabase(ruta, false, true);
    for (const Mapeo& m : mapeos) {
        // A connection may read a stored query of the template, as the list grids do.
        const std::optional<QSet<QString>> columnas = ColumnasDePlantilla(*plantilla, m.tabla);
        // A missing table hides the question of its column, so one mapping gives at most one fault
        // here. The column name is already in capitals, as the set requires.
        if (!columnas)
            faltas << QStringLiteral("%1: la tabla %2 no está en la plantilla").arg(m.Nombre(), m.tabla);
        else if (!columnas->contains(m.campo))
            faltas << QStringLiteral("%1: la columna no está en la tabla %2 de la plantilla").arg(m.Nombre(), m.tabla);
    }
}

// ---- screen tables (INTERFACES_PAN, DEFINICIONES_PAN, INTERFACES_PAN_FORMATOS) ------------------------

// Runs `sql` when `tabla` is in the database and calls `porFila` with each row.
template <class F>
void PorFila(dao::Database& db, const char* tabla, const QString& sql, F porFila)
{
    // An absent table means no calls and no fault. The name is passed separately from the SQL for
    // this test alone; nothing compares the two, so the caller must name the table that the
    // statement reads.
    if (!db.FindTableDef(QString::fromUtf8(tabla)))
        return;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly);
    // As in PorDefinicion, the callback sees the record set only while it stands on the current
    // row.
    for (; !rs->Eof(); rs->MoveNext())
        porFila(*rs);
}

// Needs PANTALLA, OBJETO and PROPIEDAD in the record set, so it fits the rows of kSelectVinculos,
// which selects all columns, and not those of a narrower SELECT.
QString Vinculo(const dao::Recordset& rs)
{
    return QStringLiteral("INTERFACES_PAN %1 %2.%3")
        .arg(Texto(rs.Value(QStringLiteral("PANTALLA"))), Texto(rs.Value(QStringLiteral("OBJETO"))),
             Texto(rs.Value(QStringLiteral("PROPIEDAD"))));
}

// The sort is more than tidiness: vinculosDeObjetos compares each binding with the one before it
// and needs the controls of a screen together and in index order. INDICE is a number, so 2, 3 and
// 10 come in that order.
const QString kSelectVinculos =
    QStringLiteral("SELECT * FROM [INTERFACES_PAN] ORDER BY [PANTALLA], [CONTROL], [INDICE]");

// The screen manager looks formats up by name trimmed and without case.
void formatosDefinidos(dao::Database& db, const QString&, QStringList& faltas)
{
    // Two passes are needed, all the format names first and the bindings second. When a database
    // has bindings but no format table, the set stays empty and each binding that names a format
    // is reported.
    QSet<QString> formatos;
    PorFila(db, "INTERFACES_PAN_FORMATOS", QStringLiteral("SELECT [FORMATO] FROM [INTERFACES_PAN_FORMATOS]"),
            [&](const dao::Recordset& rs) { formatos.insert(Normal(rs.Value(0))); });
    PorFila(db, "INTERFACES_PAN", kSelectVinculos, [&](const dao::Recordset& rs) {
        const QString formato = Normal(rs.Value(QStringLiteral("FORMATO")));
        // A binding without a format is legitimate. The comparison uses the normalised name, so '
        // importe' finds IMPORTE, while the message repeats the text as stored.
        if (!formato.isEmpty() && !formatos.contains(formato))
            faltas << QStringLiteral("%1: el formato '%2' no está en INTERFACES_PAN_FORMATOS")
                          .arg(Vinculo(rs), Texto(rs.Value(QStringLiteral("FORMATO"))));
    });
}

// The control types are compared exactly: a value needs a control that holds one, a caption one
// that shows it.
const QStringList kTiposValor = {"TEXTBOX", "CUSTOM_TEXTBOX", "CUSTOM_SINO", "COMBO", "CHECK", "OPTION", "LABEL"};
// LABEL, CHECK and OPTION are in both lists, as they can show a value as well as a caption. The
// others belong to one side, so a FRAME bound to a value and a TEXTBOX given a caption are both
// faults.
const QStringList kTiposDescripcion = {"LABEL", "CHECK", "OPTION", "FORM", "BOTON", "FRAME", "MENU"};

// Uses Texto, so the type must match in case and blanks: 'TextBox' is reported even though TEXTBOX
// is in the list. Bindings are held against kTiposValor and captions against kTiposDescripcion.
void tiposDeControlExactos(dao::Database& db, const QString&, QStringList& faltas)
{
    PorFila(db, "INTERFACES_PAN", kSelectVinculos, [&](const dao::Recordset& rs) {
        const QString tipo = Texto(rs.Value(QStringLiteral("TIPOCONTROL")));
        if (!kTiposValor.contains(tipo))
            faltas
                << QStringLiteral("%1: TIPOCONTROL '%2' no es un control que muestre valores").arg(Vinculo(rs), tipo);
    });
    PorFila(db, "DEFINICIONES_PAN",
            QStringLiteral("SELECT [PANTALLA], [CONTROL], [INDICE], [TIPOCONTROL] FROM [DEFINICIONES_PAN] "
                           "ORDER BY [PANTALLA], [CONTROL], [INDICE]"),
            [&](const dao::Recordset& rs) {
                // Read by position, so 0 to 3 must follow the column order of the SELECT above.
                const QString tipo = Texto(rs.Value(3));
                if (!kTiposDescripcion.contains(tipo))
                    faltas << QStringLiteral("DEFINICIONES_PAN %1 %2(%3): TIPOCONTROL '%4' no es un control con título")
                                  .arg(Texto(rs.Value(0)), Texto(rs.Value(1)), Texto(rs.Value(2)), tipo);
            });
}

// The load starts a new screen whenever the name changes, case included, and then two screens
// collide on a key that ignores case: every screen keeps one spelling.
void unaGrafiaPorPantalla(dao::Database& db, const QString&, QStringList& faltas)
{
    // The two tables are examined apart, with fresh maps for each, so a screen spelt one way in
    // the bindings and another in the captions is not compared here.
    for (const char* tabla : {"INTERFACES_PAN", "DEFINICIONES_PAN"}) {
        QHash<QString, QString> grafias; // the first spelling of each screen
        QSet<QString> otras;             // the other spellings already reported
        PorFila(db, tabla, QStringLiteral("SELECT [PANTALLA] FROM [%1]").arg(QString::fromUtf8(tabla)),
                [&](const dao::Recordset& rs) {
                    const QString pantalla = Texto(rs.Value(0));
                    const QString clave = pantalla.toUpper();
                    // The first spelling met becomes the reference for its upper-case key. A
                    // different spelling is reported once, however many rows use it, and a third
                    // spelling gives a second fault against the same reference.
                    if (!grafias.contains(clave))
                        grafias.insert(clave, pantalla);
                    else if (grafias.value(clave) != pantalla && !otras.contains(pantalla)) {
                        otras.insert(pantalla);
                        const QString primera = grafias.value(clave);
                        // The SELECT has no ORDER BY, so which spelling comes first is not fixed.
                        // Sorting the pair gives the same message in either case: 'F_PERSONA'
                        // comes before 'f_persona' because capitals have the lower character
                        // codes.
                        const QString a = std::min(primera, pantalla), b = std::max(primera, pantalla);
                        faltas << QStringLiteral("%1: la pantalla se escribe '%2' y '%3'")
                                      .arg(QString::fromUtf8(tabla), a, b);
                    }
                });
    }
}

// The order (ORDEN) of every property of OBJETOS, keyed "OBJETO.CAMPO".
QHash<QString, qlonglong> OrdenDePropiedades(dao::Database& db)
{
    // Goes through PorFila, so a database without OBJETOS gives an empty map. A Null ORDEN
    // converts to 0.
    QHash<QString, qlonglong> r;
    PorFila(db, "OBJETOS", QStringLiteral("SELECT [OBJETO], [CAMPO], [ORDEN] FROM [OBJETOS]"),
            [&](const dao::Recordset& rs) {
                r.insert(Normal(rs.Value(0)) + QLatin1Char('.') + Normal(rs.Value(1)), rs.Value(2).toLongLong());
            });
    return r;
}

// A bound property is one of the objects of the same database; on a screen named like an object (a
// grid item) the bindings in CONTROL, INDICE order follow the object's properties, because the grid
// takes its headers in one order and its cells in the other.
void vinculosDeObjetos(dao::Database& db, const QString&, QStringList& faltas)
{
    const QHash<QString, qlonglong> orden = OrdenDePropiedades(db);
    QSet<QString> objetos;
    // Takes the part of each key before its first dot, so "PERSONA.NIF" gives PERSONA. The set
    // tells a grid item, a screen that carries the name of an object, from an ordinary form.
    for (auto it = orden.cbegin(); it != orden.cend(); ++it)
        objetos.insert(it.key().section(QLatin1Char('.'), 0, 0));
    QString pantallaAnterior;
    qlonglong ordenAnterior = 0;
    PorFila(db, "INTERFACES_PAN", kSelectVinculos, [&](const dao::Recordset& rs) {
        const QString pantalla = Normal(rs.Value(QStringLiteral("PANTALLA")));
        const QString objeto = Normal(rs.Value(QStringLiteral("OBJETO")));
        const QString propiedad = objeto + QLatin1Char('.') + Normal(rs.Value(QStringLiteral("PROPIEDAD")));
        // The return leaves only the callback and the walk goes on with the next row. An unknown
        // property has no order to compare, so the remembered screen and order stay as they were.
        if (!orden.contains(propiedad)) {
            faltas << QStringLiteral("%1: la propiedad %2 no está en OBJETOS").arg(Vinculo(rs), propiedad);
            return;
        }
        // The order matters only on a screen named like an object, and only for bindings of that
        // same object. Bindings of other objects on such a screen are skipped without interrupting
        // the sequence.
        if (!objetos.contains(pantalla) || objeto != pantalla)
            return;
        // The orders must strictly rise, so an equal one is a fault as well. In the seeded grid
        // the indexes 2, 3 and 10 carry the orders 1, 3 and 2: 3 follows 1 and passes, then 2
        // follows 3 and lblCelda(10) is reported. The first binding of a screen has nothing to be
        // compared with.
        if (pantalla == pantallaAnterior && orden.value(propiedad) <= ordenAnterior)
            faltas << QStringLiteral("%1: el control %2(%3) no sigue el orden de las propiedades del objeto")
                          .arg(Vinculo(rs), Texto(rs.Value(QStringLiteral("CONTROL"))),
                               Texto(rs.Value(QStringLiteral("INDICE"))));
        // Updated after a fault too, so each binding is compared with its immediate predecessor
        // and not with the highest order so far.
        pantallaAnterior = pantalla;
        ordenAnterior = orden.value(propiedad);
    });
}

// Formats: a kind the screens know, flags that do not contradict each other, yes/no cells written
// as the loader reads them.
const QStringList kFormatosGenericos = {"FECHA", "HORA", "IMPORTE", "NUMERO", "CODIGO", "TEXTO"};
// Each of these columns is read by name for every format row, so the table must have all of them.
const char* const kColumnasSiNo[] = {"SEPARADORES_MILES", "SIGNO",        "CEROS_IZQUIERDA", "CEROS_DERECHA",
                                     "MAYUSCULAS",        "MOSTRAR_CERO", "PUNTO_COMA",      "CUALQUIER_CARACTER",
                                     "ALFABETICOS",       "DIGITOS",      "ESPACIOS"};

void formatosCoherentes(dao::Database& db, const QString&, QStringList& faltas)
{
    PorFila(db, "INTERFACES_PAN_FORMATOS", QStringLiteral("SELECT * FROM [INTERFACES_PAN_FORMATOS] ORDER BY [FORMATO]"),
            [&](const dao::Recordset& rs) {
                const QString nombre =
                    QStringLiteral("INTERFACES_PAN_FORMATOS %1").arg(Texto(rs.Value(QStringLiteral("FORMATO"))));
                const QString generico = Normal(rs.Value(QStringLiteral("FORMATO_GENERICO")));
                // Compares exactly, so a lower-case 's' does not count as yes in the checks
                // further down. Such a cell does not slip through, since the loop over
                // kColumnasSiNo reports it as none of the allowed marks. S and X mean the same.
                auto si = [&](const char* columna) {
                    const QString v = Texto(rs.Value(QString::fromUtf8(columna)));
                    return v == QLatin1String("S") || v == QLatin1String("X");
                };
                // An empty or Null cell is accepted and counts as no. Each column is tested
                // separately, so one format can give several of these faults.
                for (const char* columna : kColumnasSiNo) {
                    const QString v = Texto(rs.Value(QString::fromUtf8(columna)));
                    if (!v.isEmpty() && v != QLatin1String("S") && v != QLatin1String("X") && v != QLatin1String("N"))
                        faltas << QStringLiteral("%1: %2 '%3' no es S, X, N ni vacío")
                                      .arg(nombre, QString::fromUtf8(columna), v);
                }
                // The kind is compared trimmed and in capitals, so ' importe ' is known. This is
                // looser than the marks above, which must be written exactly.
                if (!kFormatosGenericos.contains(generico))
                    faltas << QStringLiteral("%1: FORMATO_GENERICO '%2' no es un tipo conocido")
                                  .arg(nombre, Texto(rs.Value(QStringLiteral("FORMATO_GENERICO"))));
                // The marks need not be the same letter: the seeded CEROS has S on one side and X
                // on the other and is still a contradiction.
                if (si("CEROS_IZQUIERDA") && si("CEROS_DERECHA"))
                    faltas << QStringLiteral("%1: rellena con ceros a la izquierda y a la derecha").arg(nombre);
                if (si("PUNTO_COMA") && generico != QLatin1String("IMPORTE"))
                    faltas << QStringLiteral("%1: PUNTO_COMA en un formato %2, no IMPORTE").arg(nombre, generico);
                // A format that takes any character leaves no sense to a list of permitted ones.
                // OTROS_CARACTERES is trimmed before the test, so blanks alone do not count as a
                // list, whereas ' - ' does.
                if (si("CUALQUIER_CARACTER") &&
                    (si("ALFABETICOS") || si("DIGITOS") || si("ESPACIOS") ||
                     !Texto(rs.Value(QStringLiteral("OTROS_CARACTERES"))).trimmed().isEmpty()))
                    faltas << QStringLiteral("%1: CUALQUIER_CARACTER con caracteres permitidos").arg(nombre);
            });
}

// ---- list definitions of the paged list control (DefGListas) -----------------------------------------

// The data type codes the list control knows; an empty code is a text.
bool TipoDeListaConocido(const QString& t)
{
    static const QSet<QString> kTipos = {"STR", "TXT", "TX",  "NE", "NUM", "LNG", "CUR",
                                         "ND",  "NB",  "IMP", "IM", "FE",  "BO"};
    // Besides the fixed codes, PR followed by one digit is accepted: PR2 passes, and PR alone
    // fails on its length. The length is tested before t[2] is read, which keeps the index in
    // range. The comparison is exact, so 'tx' is not TX.
    return t.isEmpty() || kTipos.contains(t) || (t.size() == 3 && t.startsWith(QLatin1String("PR")) && t[2].isDigit());
}

// The columns of a table or view of the user-database template, upper-cased; none when there is none.
// Every column of a list has an origin, unique in its list, and a position of its own; its table is a
// table or view of the user database with that origin as a column; its type is one the control knows
// and its key mark "X" or nothing.
void listasDefinidas(dao::Database& db, const QString& fichero, QStringList& faltas)
{
    if (!db.FindTableDef(QStringLiteral("DefGListas")))
        return;
    const QString ruta = PlantillaUsuario(fichero);
    // Stays empty when the template is not found. That gives a single fault, and the rows are
    // still checked for all that does not need the template: positions, origins, types and key
    // marks.
    std::shared_ptr<dao::Database> plantilla;
    dao::DBEngine engine;
    if (!ruta.isEmpty())
        plantilla = engine.OpenDatabase(ruta, false, true);
    else
        faltas << QStringLiteral("No se encuentra la plantilla ZEZUVI12VB.MDB de %1").arg(fichero);
    // Both sets hold "LIST|value" keys, for example "L|2" or "L|NIF", so different lists may reuse
    // a position or an origin. The list name and the origin are put in capitals, because letter
    // case does not tell them apart.
    QSet<QString> origenes, posiciones;
    PorFila(
        db, "DefGListas", QStringLiteral("SELECT * FROM [DefGListas] ORDER BY [dgNombre], [dgPosicion]"),
        [&](const dao::Recordset& rs) {
            const QString lista = Texto(rs.Value(QStringLiteral("dgNombre")));
            const QString posicion = Texto(rs.Value(QStringLiteral("dgPosicion")));
            const QString origen = Texto(rs.Value(QStringLiteral("dgOrigenDato"))).trimmed();
            const QString tabla = Texto(rs.Value(QStringLiteral("dgTabla"))).trimmed();
            const QString nombre = QStringLiteral("DefGListas %1 %2").arg(lista, posicion);
            // The check comes before the insertion, or every row would find itself. Two rows at
            // position 2 of list L give one fault, and its text is the same whichever of them is
            // read first.
            if (posiciones.contains(lista.toUpper() + QLatin1Char('|') + posicion))
                faltas << QStringLiteral("%1: la posición se repite").arg(nombre);
            posiciones.insert(lista.toUpper() + QLatin1Char('|') + posicion);
            // An empty origin takes the first branch, so it is never also called a repetition, not
            // even when a second row of the list lacks its origin.
            if (origen.isEmpty())
                faltas << QStringLiteral("%1: no tiene origen").arg(nombre);
            else if (origenes.contains(lista.toUpper() + QLatin1Char('|') + origen.toUpper()))
                faltas << QStringLiteral("%1: el origen %2 se repite en la lista").arg(nombre, origen);
            origenes.insert(lista.toUpper() + QLatin1Char('|') + origen.toUpper());
            // Each row looks up its table or view again, as the rows of one list may come from
            // different ones. The table is found first and its column second, and an empty origin,
            // already reported above, is not reported again as a missing column.
            if (plantilla) {
                const std::optional<QSet<QString>> columnas = ColumnasDePlantilla(*plantilla, tabla);
                if (!columnas)
                    faltas << QStringLiteral("%1: %2 no es una tabla ni una vista de la plantilla").arg(nombre, tabla);
                else if (!origen.isEmpty() && !columnas->contains(origen.toUpper()))
                    faltas << QStringLiteral("%1: %2 no tiene la columna %3").arg(nombre, tabla, origen);
            }
            const QString tipo = Texto(rs.Value(QStringLiteral("dgTipoDato")));
            // The type is passed as stored, since codes must be in capitals without blanks. A Null
            // reads as empty and is accepted as a text.
            if (!TipoDeListaConocido(tipo))
                faltas << QStringLiteral("%1: dgTipoDato '%2' no es un tipo de la lista").arg(nombre, tipo);
            const QString clave = Texto(rs.Value(QStringLiteral("dgClave")));
            // Only a capital X marks a key column; 'x' and 'S' are both reported. Null and the
            // empty string mean that the column is no key.
            if (!clave.isEmpty() && clave != QLatin1String("X"))
                faltas << QStringLiteral("%1: dgClave '%2' no es X ni vacío").arg(nombre, clave);
        });
}

// The order here is the order of the faults, which several seeded tests compare exactly. Those
// tests run the whole list on databases with just a few tables, so a new rule must return without
// a fault, and without an exception, when its tables are missing.
const std::vector<ReglaBase> kReglasBase = {
    severidadesExactas,        erroresCompletos,        gruposPrecargadosSinNulos, definicionesConNumeros,
    partidasYContadoresUnicos, tiposDeDatoConocidos,    conexionesConPropiedades,  tiposBasConocidos,
    tablasConClaveYDatos,      conexionesEnLaPlantilla, formatosDefinidos,         tiposDeControlExactos,
    unaGrafiaPorPantalla,      vinculosDeObjetos,       formatosCoherentes,        listasDefinidas};

// Fixture for the tests that run once for each shipped database. GetParam() is an entry of kBases,
// and a TEST_P added to this class runs on all of them without further registration.
class BasesEnviadas : public ::testing::TestWithParam<const char*> {
protected:
    QString fichero() const { return QDir(testing_support::ProgramDir()).filePath(QString::fromUtf8(GetParam())); }
};

TEST_P(BasesEnviadas, CumplenLasReglas)
{
    // An ASSERT, because nothing after it makes sense without the file, and the message gives the
    // full path that was tried.
    ASSERT_TRUE(QFileInfo(fichero()).isFile()) << qPrintable(fichero());
    dao::DBEngine engine;
    // Opened read only, so the test leaves the shipped database as the build made it.
    auto db = engine.OpenDatabase(fichero(), false, true);
    QStringList faltas;
    for (const dao::TableDef& t : db->TableDefs()) {
        // System tables are left out of the table rules, because those rules are meant for the
        // program's own tables.
        if (t.System)
            continue;
        for (const Regla& r : kReglasTabla)
            r.comprobar(*db, t, faltas);
    }
    for (ReglaBase r : kReglasBase)
        r(*db, fichero(), faltas);
    // All faults are gathered before this single check, one per line, so one run shows everything
    // there is to correct.
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Todas, BasesEnviadas, ::testing::ValuesIn(kBases));

// The rules see the faults they are written for.
TEST(Reglas, SenalanLasFaltas)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    // Only the missing key is reported for this table: it was created through the database layer,
    // so its text column already has the JET collation.
    db->Execute("CREATE TABLE [SIN_CLAVE] ([A] TEXT(5))");
    // Made without the database layer, so without its collation and NOT NULL.
    sqlite3_exec(db->Handle(), "CREATE TABLE CRUDA (K TEXT PRIMARY KEY, N LONG)", nullptr, nullptr, nullptr);
    // SQLite admits any number of Nulls in a TEXT primary key. These two rows therefore show both
    // that the key is nullable and that grouping finds it repeated.
    sqlite3_exec(db->Handle(), "INSERT INTO CRUDA VALUES (NULL, 1), (NULL, 2)", nullptr, nullptr, nullptr);
    QStringList faltas;
    for (const dao::TableDef& t : db->TableDefs())
        for (const Regla& r : kReglasTabla)
            r.comprobar(*db, t, faltas);
    // The order is part of the expectation: the faults of CRUDA in the order of kReglasTabla, then
    // those of SIN_CLAVE.
    EXPECT_EQ(faltas, (QStringList{"CRUDA.K es clave y admite Null", "CRUDA repite la clave ",
                                   "CRUDA.K no compara con la colación JET", "SIN_CLAVE no tiene clave principal"}));
}

TEST(Reglas, SenalanLasFaltasDeLosCatalogos)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    // Each faulty row aims at particular rules. Code 2 has a type in lower case, code 3 a type
    // with a blank and a Null Basque text, and code 4 lacks type, Spanish text and order. Codes 1
    // and 5 and the first CON message are correct and must stay out of the result.
    for (const char* s : {
             "CREATE TABLE [LISTA_ERRORES] ([CODIGO] LONG PRIMARY KEY, [TXT_CAS] MEMO, [TXT_EUS] MEMO, [TIPO] "
             "TEXT(10), "
             "[ORDEN] LONG)",
             "CREATE TABLE [MAESTRO_OBJETOS] ([OBJETO] TEXT(50) PRIMARY KEY, [DES_CAS] TEXT(255), [DES_EUS] TEXT(255), "
             "[ORDEN] LONG)",
             "CREATE TABLE [MENSAJES] ([OBJETO] TEXT(20), [CODIGO] LONG, [TXT_CAS] MEMO, [TXT_EUS] MEMO, "
             "PRIMARY KEY ([OBJETO], [CODIGO]))",
             "INSERT INTO [LISTA_ERRORES] VALUES (1, 'a', 'b', 'GRAVE', 1)",
             "INSERT INTO [LISTA_ERRORES] VALUES (2, 'a', 'b', 'grave', 2)",
             "INSERT INTO [LISTA_ERRORES] VALUES (3, 'a', NULL, ' AVISO', 3)",
             "INSERT INTO [LISTA_ERRORES] VALUES (4, '  ', 'b', NULL, NULL)",
             "INSERT INTO [LISTA_ERRORES] VALUES (5, 'a', 'b', 'MENSAJE', 5)",
             "INSERT INTO [MAESTRO_OBJETOS] VALUES ('DECLARANTE', 'a', 'b', 1)",
             "INSERT INTO [MAESTRO_OBJETOS] VALUES ('OPERACION', 'a', 'b', NULL)",
             "INSERT INTO [MENSAJES] VALUES ('CON', 1, 'a', 'b')",
             "INSERT INTO [MENSAJES] VALUES ('CON', 2, NULL, 'b')",
             "INSERT INTO [MENSAJES] VALUES ('con', 3, 'a', NULL)",
             "INSERT INTO [MENSAJES] VALUES ('CLS', 1, NULL, NULL)",
         })
        db->Execute(s);
    QStringList faltas;
    // Runs every database rule and not just the catalogue ones, so the test also shows that the
    // rest stay quiet when their tables are absent.
    for (ReglaBase r : kReglasBase)
        r(*db, dir.file("MAL.MDB"), faltas);
    // Grouped by rule and then by code: the three wrong types come first, from severidadesExactas,
    // followed by the gaps that erroresCompletos finds. The message stored under 'con' appears
    // because the group is compared without regard to case, and CLS does not, as it is no
    // preloaded group.
    EXPECT_EQ(faltas, (QStringList{
                          "LISTA_ERRORES 2: el tipo 'grave' no es GRAVE, AVISO ni MENSAJE",
                          "LISTA_ERRORES 3: el tipo ' AVISO' no es GRAVE, AVISO ni MENSAJE",
                          "LISTA_ERRORES 4: el tipo '' no es GRAVE, AVISO ni MENSAJE",
                          "LISTA_ERRORES 3 no tiene texto en euskera",
                          "LISTA_ERRORES 4 no tiene texto en castellano",
                          "LISTA_ERRORES 4 no tiene orden",
                          "MAESTRO_OBJETOS OPERACION no tiene orden",
                          "MENSAJES CON 2 tiene un texto Null en un grupo precargado",
                          "MENSAJES con 3 tiene un texto Null en un grupo precargado",
                      }));
}

TEST(Reglas, SenalanLasFaltasDeLasDefinicionesDeObjetos)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    // Both tables get the same columns, so that the last seeded row can repeat the numbers of
    // A.BIEN in MI_OBJETOS and show that this is allowed.
    for (const char* tabla : {"OBJETOS", "MI_OBJETOS"})
        db->Execute(QStringLiteral("CREATE TABLE [%1] ([OBJETO] TEXT(50), [ORDEN] LONG, [CAMPO] TEXT(50), [NUM] LONG, "
                                   "[CONTADOR] LONG, [PARTIDA] LONG, [TIPO_DATO] TEXT(20), [LON_EXT] LONG, "
                                   "[LON_SAL] LONG, [CONTADOR_ALTERNATIVO] LONG, PRIMARY KEY ([OBJETO], [CAMPO]))")
                        .arg(QString::fromUtf8(tabla)));
    // The LONG columns take 'nueve', 2.5 and 3000000000 because SQLite does not enforce the
    // declared type. The rows of B show the two scopes: counter 1 repeats that of A.BIEN without a
    // fault, and box 12 repeats with one.
    for (const char* s : {
             "INSERT INTO [OBJETOS] VALUES ('A', 1, 'BIEN', 9, 1, 12, 'IMPORTE', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('A', 2, 'TEXTO', 'nueve', 2, 0, ' texto ', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('A', 3, 'NULOS', NULL, 0, NULL, 'FECHA', 2.5, 0, 3000000000)",
             "INSERT INTO [OBJETOS] VALUES ('A', 4, 'REPITE', 1, 1, 12, 'DINERO', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('a', 5, 'MISMO_OBJETO', 1, 2, 0, NULL, 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('B', 1, 'OTRO_OBJETO', 1, 1, 13, 'LOGICO', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('B', 2, 'OTRA_PARTIDA', 1, 0, 12, 'CODIGO', 0, 0, 0)",
             // Another table keeps its own box numbers.
             "INSERT INTO [MI_OBJETOS] VALUES ('A', 1, 'BIEN', 9, 1, 12, 'ENTERO', 0, 0, 0)",
         })
        db->Execute(s);
    QStringList faltas;
    for (ReglaBase r : kReglasBase)
        r(*db, dir.file("MAL.MDB"), faltas);
    // The order follows the rules: first the cells that are no integers, then the repeated boxes
    // and counters, and last the data types. A.REPITE appears in two of these groups because it
    // breaks more than one rule.
    EXPECT_EQ(faltas, (QStringList{
                          "OBJETOS A.TEXTO: NUM 'nueve' no es un número entero",
                          "OBJETOS A.NULOS: NUM '' no es un número entero",
                          "OBJETOS A.NULOS: LON_EXT '2.5' no es un número entero",
                          "OBJETOS A.NULOS: CONTADOR_ALTERNATIVO '3000000000' no es un número entero",
                          "OBJETOS A.REPITE: la partida 12 es también de OBJETOS A.BIEN",
                          "OBJETOS A.REPITE: el contador 1 es también de OBJETOS A.BIEN",
                          "OBJETOS a.MISMO_OBJETO: el contador 2 es también de OBJETOS A.TEXTO",
                          "OBJETOS B.OTRA_PARTIDA: la partida 12 es también de OBJETOS A.BIEN",
                          "OBJETOS A.REPITE: TIPO_DATO 'DINERO' no es un tipo que se sepa formatear",
                          "OBJETOS a.MISMO_OBJETO: TIPO_DATO '' no es un tipo que se sepa formatear",
                      }));
}

TEST(Reglas, SenalanLasFaltasDeLasConexiones)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    {
        // The template goes into the same scratch folder as MAL.MDB, which is where
        // PlantillaUsuario looks first. The block closes it before the rules open it again by its
        // path.
        auto plantilla = engine.CreateDatabase(dir.file("ZEZUVI12VB.MDB"));
        plantilla->Execute("CREATE TABLE [PERSONAS] ([NIF] TEXT(9) PRIMARY KEY, [NOMBRE] TEXT(40), [ACTIVO] TEXT(1))");
        // The stored query leaves out ACTIVO, so the mapping of VISTA to that column is a fault
        // although the table beneath the query has it.
        plantilla->CreateQueryDef("NOMBRES", "SELECT [NIF], [NOMBRE] FROM [PERSONAS]");
        plantilla->Close();
    }
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    // The first BIEN row differs from the names it refers to in letter case and blanks and must
    // still pass, which shows that Mapeos normalises. The row MAL PERSONAS.NOMBRE names a wrong
    // object and an unknown type at once, so two rules report it.
    for (const char* s : {
             "CREATE TABLE [OBJETOS] ([OBJETO] TEXT(50), [ORDEN] LONG, [CAMPO] TEXT(50), [TIPO] TEXT(3), [NUM] LONG, "
             "[CONTADOR] LONG, [PARTIDA] LONG, [TIPO_DATO] TEXT(20), [LON_EXT] LONG, [LON_SAL] LONG, "
             "[CONTADOR_ALTERNATIVO] LONG, PRIMARY KEY ([OBJETO], [CAMPO]))",
             "CREATE TABLE [INTERFACES_BAS] ([CONEXION] TEXT(50), [TABLA] TEXT(50), [CAMPO] TEXT(50), [CLAVE] TEXT(1), "
             "[OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), [TIPO_BAS] TEXT(3), PRIMARY KEY ([CONEXION], [TABLA], [CAMPO]))",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 1, 'NIF', 'STR', 0, 0, 0, 'TEXTO', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 2, 'NOMBRE', 'STR', 0, 0, 0, 'TEXTO', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 3, 'ACTIVO', 'BOO', 0, 0, 0, 'TEXTO', 0, 0, 0)",
             // A connection that keeps every rule, written in other letter case and with blanks.
             "INSERT INTO [INTERFACES_BAS] VALUES ('bien', 'personas', ' nif', 's', 'persona', 'nif', 'txt')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('BIEN', 'PERSONAS', 'ACTIVO', 'N', 'PERSONA', 'ACTIVO', 'TXT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('MAL', 'PERSONAS', 'ACTIVO', 'N', 'PERSONA', 'ACTIVO', 'NUM')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('MAL', 'PERSONAS', 'APELLIDO', 'N', 'PERSONA', 'APELLIDO', 'TXT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('MAL', 'PERSONAS', 'NOMBRE', 'N', 'PERSONAS', 'NOMBRE', 'DAT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('MAL', 'SOCIOS', 'NIF', 'S', 'PERSONA', 'NIF', 'TXT')",
             // A stored query of the template stands for a table; a column it lacks is a fault.
             "INSERT INTO [INTERFACES_BAS] VALUES ('VISTA', 'NOMBRES', 'NIF', 'S', 'PERSONA', 'NIF', 'TXT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('VISTA', 'NOMBRES', 'NOMBRE', 'N', 'PERSONA', 'NOMBRE', 'TXT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('VISTA', 'NOMBRES', 'ACTIVO', 'N', 'PERSONA', 'ACTIVO', 'TXT')",
         })
        db->Execute(s);
    QStringList faltas;
    for (ReglaBase r : kReglasBase)
        r(*db, dir.file("MAL.MDB"), faltas);
    // The properties come first, then the column types, then tables without a key or without data,
    // and last the comparison with the template. Inside each rule the faults follow the sort of
    // Mapeos.
    EXPECT_EQ(faltas,
              (QStringList{
                  "INTERFACES_BAS MAL PERSONAS.ACTIVO: la propiedad lógica PERSONA.ACTIVO va a una columna NUM, "
                  "no de texto",
                  "INTERFACES_BAS MAL PERSONAS.APELLIDO: la propiedad PERSONA.APELLIDO no está en OBJETOS",
                  "INTERFACES_BAS MAL PERSONAS.NOMBRE: la propiedad PERSONAS.NOMBRE no está en OBJETOS",
                  "INTERFACES_BAS MAL PERSONAS.NOMBRE: TIPO_BAS 'DAT' no es TXT, NUM ni FEC",
                  "INTERFACES_BAS MAL PERSONAS no tiene columna clave",
                  "INTERFACES_BAS MAL SOCIOS no tiene más columnas que las claves",
                  "INTERFACES_BAS MAL PERSONAS.APELLIDO: la columna no está en la tabla PERSONAS de la plantilla",
                  "INTERFACES_BAS MAL SOCIOS.NIF: la tabla SOCIOS no está en la plantilla",
                  "INTERFACES_BAS VISTA NOMBRES.ACTIVO: la columna no está en la tabla NOMBRES de la plantilla",
              }));
    // Without the template nothing mapped can be checked.
    QFile::remove(dir.file("ZEZUVI12VB.MDB"));
    // The list is emptied because the rules only append to it and the earlier faults would spoil
    // the count below.
    faltas.clear();
    conexionesEnLaPlantilla(*db, dir.file("MAL.MDB"), faltas);
    // There are nine mappings and one fault, so a missing template is reported once and not for
    // each mapping.
    EXPECT_EQ(faltas.size(), 1);
    // value(0) gives an empty string when the list is empty, so the check fails cleanly instead of
    // reading past the end. Only the start is compared, since the message ends with the path of
    // the scratch folder.
    EXPECT_TRUE(faltas.value(0).startsWith("No se encuentra la plantilla ZEZUVI12VB.MDB"))
        << qPrintable(faltas.value(0));
}

TEST(Reglas, SenalanLasFaltasDeLasPantallas)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    // Builds the three screen tables and the objects they refer to. The form F_PERSONA tests
    // formats, control types and spelling; the screen PERSONA has the name of an object and so
    // also tests the order of its cells. The APELLIDO binding has two defects, a FRAME as its
    // control and a property that does not exist.
    for (const char* s : {
             "CREATE TABLE [OBJETOS] ([OBJETO] TEXT(50), [ORDEN] LONG, [CAMPO] TEXT(50), [TIPO] TEXT(3), [NUM] LONG, "
             "[CONTADOR] LONG, [PARTIDA] LONG, [TIPO_DATO] TEXT(20), [LON_EXT] LONG, [LON_SAL] LONG, "
             "[CONTADOR_ALTERNATIVO] LONG, PRIMARY KEY ([OBJETO], [CAMPO]))",
             "CREATE TABLE [INTERFACES_PAN] ([PANTALLA] TEXT(50), [OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), "
             "[CONTROL] TEXT(50), [INDICE] LONG NOT NULL, [TIPOCONTROL] TEXT(20), [FORMATO] TEXT(50), "
             "[ALINEACION] TEXT(3), PRIMARY KEY ([PANTALLA], [OBJETO], [PROPIEDAD]))",
             "CREATE TABLE [DEFINICIONES_PAN] ([PANTALLA] TEXT(50), [CONTROL] TEXT(50), [INDICE] LONG, "
             "[DES_CAS] TEXT(255), [DES_EUS] TEXT(255), [TIPOCONTROL] TEXT(20), "
             "PRIMARY KEY ([PANTALLA], [CONTROL], [INDICE]))",
             "CREATE TABLE [INTERFACES_PAN_FORMATOS] ([FORMATO] TEXT(50) PRIMARY KEY, [FORMATO_GENERICO] TEXT(20), "
             "[SEPARADORES_MILES] TEXT(1), [SIGNO] TEXT(1), [LONGITUD] LONG, [DECIMALES] LONG, "
             "[CEROS_IZQUIERDA] TEXT(1), [CEROS_DERECHA] TEXT(1), [MAYUSCULAS] TEXT(1), [MOSTRAR_CERO] TEXT(1), "
             "[PUNTO_COMA] TEXT(1), [CUALQUIER_CARACTER] TEXT(1), [ALFABETICOS] TEXT(1), [DIGITOS] TEXT(1), "
             "[ESPACIOS] TEXT(1), [OTROS_CARACTERES] TEXT(255), [PROHIBIDOS] TEXT(255))",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 1, 'NIF', 'STR', 0, 0, 0, 'TEXTO', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 2, 'NOMBRE', 'STR', 0, 0, 0, 'TEXTO', 0, 0, 0)",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 3, 'ACTIVO', 'BOO', 0, 0, 0, 'TEXTO', 0, 0, 0)",
             // Formats: one that keeps every rule (kind in lower case with blanks), then one defect each.
             "INSERT INTO [INTERFACES_PAN_FORMATOS] VALUES ('IMPORTE', ' importe ', 'S', 'X', 15, 2, 'N', NULL, "
             "'N', 'N', 'S', 'N', 'N', 'N', 'N', NULL, NULL)",
             "INSERT INTO [INTERFACES_PAN_FORMATOS] VALUES ('CEROS', 'CODIGO', 'N', 'N', 9, 0, 'S', 'X', "
             "'N', 'N', 'N', 'N', 'N', 'N', 'N', NULL, NULL)",
             "INSERT INTO [INTERFACES_PAN_FORMATOS] VALUES ('NUM', 'NUMERO', 'N', 'N', 9, 0, 'N', 'N', "
             "'N', 'N', 'S', 'N', 'N', 'N', 'N', NULL, NULL)",
             "INSERT INTO [INTERFACES_PAN_FORMATOS] VALUES ('TXT', 'TEXTO', 'N', 'N', 0, 0, 'N', 'N', "
             "'N', 'N', 'N', 'S', 'N', 'S', 'N', NULL, NULL)",
             "INSERT INTO [INTERFACES_PAN_FORMATOS] VALUES ('TXT2', 'TEXTO', 'N', 'N', 0, 0, 'N', 'N', "
             "'N', 'N', 'N', 'X', 'N', 'N', 'N', ' - ', NULL)",
             "INSERT INTO [INTERFACES_PAN_FORMATOS] VALUES ('RARO', 'MONEDA', 'N', 's', 0, 0, 'N', 'N', "
             "'N', 'N', 'N', 'N', 'N', 'N', 'N', NULL, NULL)",
             // Bindings of a form screen: the first keeps every rule.
             "INSERT INTO [INTERFACES_PAN] VALUES ('F_PERSONA', 'PERSONA', 'NIF', 'txtNif', -1, 'TEXTBOX', "
             "' importe', NULL)",
             "INSERT INTO [INTERFACES_PAN] VALUES ('F_PERSONA', 'PERSONA', 'NOMBRE', 'txtNombre', -1, 'TextBox', "
             "'FALTA', NULL)",
             "INSERT INTO [INTERFACES_PAN] VALUES ('f_persona', 'PERSONA', 'ACTIVO', 'chkActivo', -1, 'CHECK', "
             "NULL, NULL)",
             "INSERT INTO [INTERFACES_PAN] VALUES ('F_PERSONA', 'PERSONA', 'APELLIDO', 'txtApellido', -1, 'FRAME', "
             "NULL, NULL)",
             // A grid item: by index (2, 3, 10 as numbers) NIF, ACTIVO, NOMBRE, against ORDEN 1, 3, 2.
             "INSERT INTO [INTERFACES_PAN] VALUES ('PERSONA', 'PERSONA', 'NIF', 'lblCelda', 2, 'LABEL', NULL, NULL)",
             "INSERT INTO [INTERFACES_PAN] VALUES ('PERSONA', 'PERSONA', 'NOMBRE', 'lblCelda', 10, 'LABEL', NULL, "
             "NULL)",
             "INSERT INTO [INTERFACES_PAN] VALUES ('PERSONA', 'PERSONA', 'ACTIVO', 'lblCelda', 3, 'LABEL', NULL, NULL)",
             "INSERT INTO [DEFINICIONES_PAN] VALUES ('F_PERSONA', 'F_PERSONA', -1, 'Persona', 'Pertsona', 'FORM')",
             "INSERT INTO [DEFINICIONES_PAN] VALUES ('F_PERSONA', 'txtNif', -1, 'NIF', 'IFZ', 'TEXTBOX')",
             "INSERT INTO [DEFINICIONES_PAN] VALUES ('F_Persona', 'lblNif', -1, 'NIF', 'IFZ', 'LABEL')",
         })
        db->Execute(s);
    QStringList faltas;
    for (ReglaBase r : kReglasBase)
        r(*db, dir.file("MAL.MDB"), faltas);
    // The list is written in a convenient order and not in that of the rules, which the sort below
    // makes possible.
    QStringList esperadas = {
        "INTERFACES_PAN F_PERSONA PERSONA.NOMBRE: el formato 'FALTA' no está en INTERFACES_PAN_FORMATOS",
        "INTERFACES_PAN F_PERSONA PERSONA.NOMBRE: TIPOCONTROL 'TextBox' no es un control que muestre valores",
        "INTERFACES_PAN F_PERSONA PERSONA.APELLIDO: TIPOCONTROL 'FRAME' no es un control que muestre valores",
        "DEFINICIONES_PAN F_PERSONA txtNif(-1): TIPOCONTROL 'TEXTBOX' no es un control con título",
        "INTERFACES_PAN: la pantalla se escribe 'F_PERSONA' y 'f_persona'",
        "DEFINICIONES_PAN: la pantalla se escribe 'F_PERSONA' y 'F_Persona'",
        "INTERFACES_PAN F_PERSONA PERSONA.APELLIDO: la propiedad PERSONA.APELLIDO no está en OBJETOS",
        "INTERFACES_PAN PERSONA PERSONA.NOMBRE: el control lblCelda(10) no sigue el orden de las propiedades del "
        "objeto",
        "INTERFACES_PAN_FORMATOS CEROS: rellena con ceros a la izquierda y a la derecha",
        "INTERFACES_PAN_FORMATOS NUM: PUNTO_COMA en un formato NUMERO, no IMPORTE",
        "INTERFACES_PAN_FORMATOS TXT: CUALQUIER_CARACTER con caracteres permitidos",
        "INTERFACES_PAN_FORMATOS TXT2: CUALQUIER_CARACTER con caracteres permitidos",
        "INTERFACES_PAN_FORMATOS RARO: SIGNO 's' no es S, X, N ni vacío",
        "INTERFACES_PAN_FORMATOS RARO: FORMATO_GENERICO 'MONEDA' no es un tipo conocido",
    };
    // Sorting both sides makes the result independent of the order of rules and rows. They remain
    // lists, so a fault reported twice would still be noticed.
    faltas.sort();
    esperadas.sort();
    // Joined into one text with a fault on each line, so that a failure shows the lines that
    // differ.
    EXPECT_EQ(faltas.join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
}

TEST(Reglas, SenalanLasFaltasDeLasListas)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    {
        // The view renames NOMBRE to NOM. The row with origin 'nom' on VISTA is therefore correct,
        // which shows that the names a view gives out are the ones that count.
        auto plantilla = engine.CreateDatabase(dir.file("ZEZUVI12VB.MDB"));
        plantilla->Execute("CREATE TABLE [OPS] ([NIF] TEXT(9) PRIMARY KEY, [NOMBRE] TEXT(40))");
        plantilla->CreateQueryDef("VISTA", "SELECT [NIF], [NOMBRE] AS [NOM] FROM [OPS]");
        plantilla->Close();
    }
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    // Without a key, so that a repeated position can be written.
    db->Execute("CREATE TABLE [DefGListas] ([dgNombre] TEXT(30), [dgPosicion] LONG, [dgOrigenDato] TEXT(50), "
                "[dgTipoDato] TEXT(3), [dgTabla] TEXT(50), [dgClave] TEXT(1))");
    // L 3 has a blank as its origin and L 4 repeats NIF in another case. The row N 1 breaks two
    // rules, with the type 'PR' lacking its digit and the key mark 'x' in lower case, and N 2 does
    // so with 'tx' and 'S'.
    for (const char* s : {
             // Rows that keep every rule: a table and a view, in other letter case.
             "INSERT INTO [DefGListas] VALUES ('L', 1, 'NIF', 'TX', 'ops', 'X')",
             "INSERT INTO [DefGListas] VALUES ('L', 2, 'nom', 'PR2', 'VISTA', NULL)",
             "INSERT INTO [DefGListas] VALUES ('M', 1, 'NIF', NULL, 'OPS', '')",
             // One fault each.
             "INSERT INTO [DefGListas] VALUES ('L', 2, 'NOMBRE', 'IMP', 'OPS', NULL)",
             "INSERT INTO [DefGListas] VALUES ('L', 3, ' ', 'TX', 'OPS', NULL)",
             "INSERT INTO [DefGListas] VALUES ('L', 4, 'Nif', 'TX', 'OPS', NULL)",
             "INSERT INTO [DefGListas] VALUES ('L', 5, 'APELLIDO', 'TX', 'VISTA', NULL)",
             "INSERT INTO [DefGListas] VALUES ('L', 6, 'A', 'TX', 'FALTA', NULL)",
             "INSERT INTO [DefGListas] VALUES ('N', 1, 'NIF', 'PR', 'OPS', 'x')",
             "INSERT INTO [DefGListas] VALUES ('N', 2, 'NOMBRE', 'tx', 'OPS', 'S')",
         })
        db->Execute(s);
    QStringList faltas;
    // Calls this rule alone, so the expected list needs no allowance for the others. It follows
    // the sort by list name and position.
    listasDefinidas(*db, dir.file("MAL.MDB"), faltas);
    EXPECT_EQ(faltas.join(QLatin1Char('\n')).toStdString(),
              QStringList({
                              "DefGListas L 2: la posición se repite",
                              "DefGListas L 3: no tiene origen",
                              "DefGListas L 4: el origen Nif se repite en la lista",
                              "DefGListas L 5: VISTA no tiene la columna APELLIDO",
                              "DefGListas L 6: FALTA no es una tabla ni una vista de la plantilla",
                              "DefGListas N 1: dgTipoDato 'PR' no es un tipo de la lista",
                              "DefGListas N 1: dgClave 'x' no es X ni vacío",
                              "DefGListas N 2: dgTipoDato 'tx' no es un tipo de la lista",
                              "DefGListas N 2: dgClave 'S' no es X ni vacío",
                          })
                  .join(QLatin1Char('\n'))
                  .toStdString());
}

TEST(BasesConPantallas, TienenLasTablasDePantallasConIndiceNumerico)
{
    dao::DBEngine engine;
    // The two databases that must have the screen tables. The rules in kReglasBase take an absent
    // table for granted, so without this test the loss of one would go unnoticed.
    for (const char* fichero : {"REZIRE12.DOZ", "_DA/DED12.MDB"}) {
        auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(fichero), false, true);
        for (const char* t : {"INTERFACES_PAN", "DEFINICIONES_PAN", "INTERFACES_PAN_FORMATOS"})
            EXPECT_TRUE(db->FindTableDef(t)) << fichero << " " << t;
        for (const char* t : {"INTERFACES_PAN", "DEFINICIONES_PAN"}) {
            const auto def = db->FindTableDef(t);
            // An ASSERT and not an EXPECT, because the next line reads through `def`.
            ASSERT_TRUE(def) << fichero << " " << t;
            // INDICE has to be numeric for the sort in kSelectVinculos. As text, '10' would come
            // before '2' and vinculosDeObjetos would compare the cells of a grid in the wrong
            // order.
            EXPECT_EQ(def->Fields[def->FieldIndex("INDICE")].Type, dao::dbLong) << fichero << " " << t;
        }
        const auto formatos = db->FindTableDef("INTERFACES_PAN_FORMATOS");
        ASSERT_TRUE(formatos);
        // The same number of columns as the table that SenalanLasFaltasDeLasPantallas creates. A
        // column added to the shipped table has to be counted here.
        EXPECT_EQ(formatos->Fields.size(), 17);
        for (const char* c : {"LONGITUD", "DECIMALES"})
            EXPECT_EQ(formatos->Fields[formatos->FieldIndex(c)].Type, dao::dbLong) << fichero << " " << c;
    }
}

// ---- dates and flags are stored as text --------------------------------------------------------------
// A "FEC" column keeps its date as the text YYYY-MM-DD and a Boolean property "S" or "N": a column of
// another type in the user database's template (a date-and-time, a yes/no, a number) gives back texts
// the row copy cannot read, and the copy then fails.
void fechasYLogicosEnColumnasDeTexto(dao::Database& db, const QString& fichero, QStringList& faltas)
{
    // Reads the mappings and the template as conexionesEnLaPlantilla does, but looks at the type
    // of the column and not at its presence. What is absent altogether is left to that other rule,
    // so nothing is reported twice.
    const QList<Mapeo> mapeos = Mapeos(db);
    const QString ruta = PlantillaUsuario(fichero);
    if (mapeos.isEmpty() || ruta.isEmpty())
        return; // conexionesEnLaPlantilla names a missing template
    const QHash<QString, QString> tipos = TiposDePropiedades(db);
    dao::DBEngine engine;
    auto plantilla = engine.OpenDatabase(ruta, false, true);
    for (const Mapeo& m : mapeos) {
        // The two sources differ: a date is known by the column type of the mapping, a Boolean by
        // the type of the property in OBJETOS. A property that is not in OBJETOS has no type and
        // cannot count as a Boolean.
        const bool fecha = m.tipoBas == QLatin1String("FEC");
        const bool logico = tipos.value(m.objeto + QLatin1Char('.') + m.propiedad) == QLatin1String("BOO");
        const std::optional<dao::TableDef> t = plantilla->FindTableDef(m.tabla);
        // -1 stands both for a missing table and for a missing column. Only tables are searched,
        // so a mapping to a stored query also ends here and is skipped.
        const int i = t ? t->FieldIndex(m.campo) : -1;
        if ((!fecha && !logico) || i < 0)
            continue;
        const int tipo = t->Fields[i].Type;
        // Memo is accepted as well as text, because both give the value back as it was written.
        if (tipo != dao::dbText && tipo != dao::dbMemo)
            faltas << QStringLiteral("%1: la columna de %2 %3.%4 no es de texto en la plantilla")
                          .arg(m.Nombre(), fecha ? QStringLiteral("fecha") : QStringLiteral("la propiedad lógica"),
                               m.objeto, m.propiedad);
    }
}

// Runs on each shipped database on its own, apart from the list of general rules. A database
// without mappings passes at once, since the rule returns before it opens the template.
TEST_P(BasesEnviadas, GuardanFechasYLogicosComoTexto)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(fichero(), false, true);
    QStringList faltas;
    fechasYLogicosEnColumnasDeTexto(*db, fichero(), faltas);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLasFechasYLogicosFueraDeColumnasDeTexto)
{
    testing_support::ScratchDir dir;
    dao::DBEngine engine;
    {
        auto plantilla = engine.CreateDatabase(dir.file("ZEZUVI12VB.MDB"));
        // Offers each kind of column the rule must tell apart: ALTA and ACTIVO have wrong types,
        // BAJA, NOTA and SOCIO keep text, and NUMERO is numeric but holds neither a date nor a
        // Boolean.
        plantilla->Execute("CREATE TABLE [PERSONAS] ([NIF] TEXT(9) PRIMARY KEY, [ALTA] DATETIME, [BAJA] TEXT(10), "
                           "[NOTA] MEMO, [ACTIVO] YESNO, [SOCIO] TEXT(1), [NUMERO] LONG)");
        plantilla->Close();
    }
    auto db = engine.CreateDatabase(dir.file("MAL.MDB"));
    // This OBJETOS has no ORDEN and lacks the columns other rules read, so the test calls its one
    // rule directly and not the whole kReglasBase.
    for (const char* s : {
             "CREATE TABLE [OBJETOS] ([OBJETO] TEXT(50), [CAMPO] TEXT(50), [TIPO] TEXT(3), "
             "PRIMARY KEY ([OBJETO], [CAMPO]))",
             "CREATE TABLE [INTERFACES_BAS] ([CONEXION] TEXT(50), [TABLA] TEXT(50), [CAMPO] TEXT(50), [CLAVE] TEXT(1), "
             "[OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), [TIPO_BAS] TEXT(3), PRIMARY KEY ([CONEXION], [TABLA], [CAMPO]))",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 'NIF', 'STR')",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 'ALTA', 'STR')",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 'BAJA', 'STR')",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 'ACTIVO', 'BOO')",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 'SOCIO', 'BOO')",
             "INSERT INTO [OBJETOS] VALUES ('PERSONA', 'NUMERO', 'LNG')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('P', 'PERSONAS', 'NIF', 'S', 'PERSONA', 'NIF', 'TXT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('P', 'PERSONAS', 'ALTA', 'N', 'PERSONA', 'ALTA', 'FEC')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('P', 'PERSONAS', 'BAJA', 'N', 'PERSONA', 'BAJA', 'fec')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('P', 'PERSONAS', 'NOTA', 'N', 'PERSONA', 'BAJA', 'FEC')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('P', 'PERSONAS', 'ACTIVO', 'N', 'PERSONA', 'ACTIVO', 'TXT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('P', 'PERSONAS', 'SOCIO', 'N', 'persona', 'socio', 'TXT')",
             "INSERT INTO [INTERFACES_BAS] VALUES ('P', 'PERSONAS', 'NUMERO', 'N', 'PERSONA', 'NUMERO', 'NUM')",
         })
        db->Execute(s);
    QStringList faltas;
    fechasYLogicosEnColumnasDeTexto(*db, dir.file("MAL.MDB"), faltas);
    // ACTIVO comes before ALTA because Mapeos sorts by column name. BAJA passes with 'fec' in
    // lower case and SOCIO with its object in lower case, as both are normalised.
    EXPECT_EQ(faltas, (QStringList{
                          "INTERFACES_BAS P PERSONAS.ACTIVO: la columna de la propiedad lógica PERSONA.ACTIVO no es "
                          "de texto en la plantilla",
                          "INTERFACES_BAS P PERSONAS.ALTA: la columna de fecha PERSONA.ALTA no es de texto en la "
                          "plantilla",
                      }));
}

TEST(BaseReferencia, TieneLasTablasDeMetadatosYNoAdmiteEscrituras)
{
    dao::DBEngine engine;
    // The third argument opens the database read only. The DELETE further down, which has no
    // WHERE, relies on it to be refused.
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
    for (const char* t : {"OBJETOS", "MI_OBJETOS", "MAESTRO_OBJETOS", "INTERFACES_BAS", "MENSAJES", "LISTA_ERRORES"})
        EXPECT_TRUE(db->FindTableDef(t)) << t;
    // Starts at 0, so a DELETE that raised nothing would fail the comparison with 3027 instead of
    // passing silently.
    int numero = 0;
    try {
        db->Execute("DELETE FROM MENSAJES");
    } catch (const vb::RuntimeError& e) {
        numero = e.Number();
    }
    // The number the database layer must raise for a write on a database opened read only.
    EXPECT_EQ(numero, 3027);
}

// Checks only that the tables exist in the attached documents' database. What they contain is
// checked by the BasesEnviadas suite, whose rules would pass over a missing table.
TEST(BaseDocumentos, TieneSusDefiniciones)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("_DA/DED12.MDB"), false, true);
    for (const char* t : {"OBJETOS", "INTERFACES_BAS", "MENSAJES"})
        EXPECT_TRUE(db->FindTableDef(t)) << t;
}

// ---- rules of the declaration model's reference data (REZIRE12.DOZ) ---------------------------------
// The counter registry: the fields of the published record design, by counter (BaseDatos/CONTADORES.tsv).
using Registro = QHash<int, QString>;

// Builds a map from counter to description out of the text file. A file that cannot be opened
// gives an empty map, which the tests reject with ASSERT_FALSE before they run any rule.
Registro LeerRegistro(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const basedatos::TablaTexto t = basedatos::LeerFilas(f.readAll());
    // The columns are found by their heading, so their order in the file does not matter.
    const int contador = int(t.columnas.indexOf(QStringLiteral("CONTADOR")));
    const int descripcion = int(t.columnas.indexOf(QStringLiteral("DESCRIPCION")));
    const int registro = int(t.columnas.indexOf(QStringLiteral("REGISTRO")));
    Registro r;
    // A counter that is not a number converts to 0, which contadoresDelRegistro then reports as
    // outside 1 to 99. When a counter appears on two lines that are both kept, the later
    // description stays.
    for (const basedatos::FilaTexto& fila : t.filas)
        // The print counters of the printed forms (REGISTRO "IMP") are no fields of the record design.
        if (fila.celdas.value(registro).value_or(QString()).trimmed() != QLatin1String("IMP"))
            r.insert(fila.celdas.value(contador).value_or(QString()).toInt(),
                     fila.celdas.value(descripcion).value_or(QString()));
    return r;
}

QString RutaRegistro()
{
    // The registry is read from the source tree, unlike the databases, which are taken from the
    // program folder.
    return QDir(testing_support::SourceDir()).filePath(QStringLiteral("BaseDatos/CONTADORES.tsv"));
}

using ReglaModelo = void (*)(dao::Database& db, const Registro& registro, QStringList& faltas);

// The province rules address the entries "K_1" to "K_" + the list's count: the codes run without gaps.
void provinciasSinHuecos(dao::Database& db, const Registro&, QStringList& faltas)
{
    // Collects the codes and counts the rows, then asks for each number from 1 to that count. With
    // the codes 1, 2 and 4 there are three rows, so 3 is missing. A repeated code shows up too: 1,
    // 2 and 2 also make three rows without a 3.
    QSet<int> codigos;
    int filas = 0;
    // The table is queried without first testing that it exists. The model rules run only on the
    // reference database and on a copy of it, where it is expected.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [CODIGO] FROM [LISTA_PROVINCIAS]"), dao::dbOpenSnapshot,
                               dao::dbForwardOnly);
    // The row is counted even when its code is no number, so such a row gives its own fault and
    // usually a missing entry as well.
    for (; !rs->Eof(); rs->MoveNext(), ++filas) {
        bool ok = false;
        const int n = Texto(rs->Value(0)).trimmed().toInt(&ok);
        if (ok)
            codigos.insert(n);
        else
            faltas << QStringLiteral("LISTA_PROVINCIAS: el código '%1' no es un número").arg(Texto(rs->Value(0)));
    }
    for (int i = 1; i <= filas; ++i)
        if (!codigos.contains(i))
            faltas << QStringLiteral("LISTA_PROVINCIAS no tiene la entrada K_%1").arg(i);
}

// Every code the validator's rules add: a record shows only a grave first error.
const int kCodigosReglas[] = {1,  3,  4,  7,  8,  22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                              34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 47, 48, 49, 50, 52,
                              53, 54, 56, 57, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71,
                              72, 73, 74, 75, 76, 77, 78, 79, 89, 90, 92, 93, 94, 95, 96, 97, 98};

void erroresDeLasReglas(dao::Database& db, const Registro&, QStringList& faltas)
{
    // One query for each code, in the order of the array, which makes that the order of the
    // faults.
    for (int codigo : kCodigosReglas) {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT [TIPO], [TXT_CAS], [TXT_EUS] FROM [LISTA_ERRORES] WHERE [CODIGO] = ?"), {codigo},
            dao::dbOpenSnapshot, dao::dbForwardOnly);
        // Without a row there is no type or text to read, so a missing code gives this one fault
        // and the loop goes on.
        if (rs->Eof()) {
            faltas << QStringLiteral("LISTA_ERRORES no tiene el código %1 de las reglas").arg(codigo);
            continue;
        }
        // Stricter than severidadesExactas, which also accepts AVISO and MENSAJE. The seeded
        // change of code 43 to AVISO is valid there and a fault here.
        if (Texto(rs->Value(0)) != QLatin1String("GRAVE"))
            faltas << QStringLiteral("LISTA_ERRORES %1 es de una regla y su tipo '%2' no es GRAVE")
                          .arg(codigo)
                          .arg(Texto(rs->Value(0)));
        // The index is both the column position in the SELECT and the language: 1 is the Spanish
        // text and 2 the Basque one. A text of blanks counts as missing.
        for (int i : {1, 2})
            if (Texto(rs->Value(i)).trimmed().isEmpty())
                faltas << QStringLiteral("LISTA_ERRORES %1 es de una regla y no tiene texto en %2")
                              .arg(codigo)
                              .arg(i == 1 ? QStringLiteral("castellano") : QStringLiteral("euskera"));
    }
}

// The object and field of every error record the rules add, and the properties they read.
const char* const kCamposReglas[][2] = {
    {"DECLARANTE", "NIF"},
    {"DECLARANTE", "NIF_REPR_L"},
    {"DECLARANTE", "NOM"},
    {"DECLARANTE", "NOM_CONTACTO"},
    {"DECLARANTE", "TEL_CONTACTO"},
    {"DECLARANTE", "TIPO_CON"},
    {"PRESENTADOR", "NIF"},
    {"PRESENTADOR", "NOM"},
    {"PRESENTADOR", "NOM_CONTACTO"},
    {"PRESENTADOR", "TEL_CONTACTO"},
    {"PRESENTADOR", "TIPO_CON"},
    {"PRESENTADOR", "SIG"},
    {"PRESENTADOR", "PRO"},
    {"PRESENTADOR", "CPO"},
    {"PRESENTADOR", "COD_PRO"},
    {"REPRESENTANTE", "NIF"},
    {"REPRESENTANTE", "NOM"},
    {"REPRESENTANTE", "SIG"},
    {"REPRESENTANTE", "VIA"},
    {"REPRESENTANTE", "NUM"},
    {"REPRESENTANTE", "LET"},
    {"REPRESENTANTE", "ESC"},
    {"REPRESENTANTE", "PISO"},
    {"REPRESENTANTE", "MAN"},
    {"REPRESENTANTE", "MUN"},
    {"REPRESENTANTE", "PRO"},
    {"REPRESENTANTE", "CPO"},
    {"REPRESENTANTE", "TEL"},
    {"DECLARACION", "EJERCICIO"},
    {"DECLARACION", "COD_PERIODO"},
    {"DECLARACION", "CAMBIO_PERIODO"},
    {"OPERACION", "COD_PAIS"},
    {"OPERACION", "NIF_COM"},
    {"OPERACION", "CLAVE"},
    {"OPERACION", "BASE_IMP"},
    {"RECTIFICACION", "EJERCICIO_D"},
    {"RECTIFICACION", "COD_PERIODO_D"},
    {"RECTIFICACION", "COD_PAIS_D"},
    {"RECTIFICACION", "NIF_COM_D"},
    {"RECTIFICACION", "NOM_D"},
    {"RECTIFICACION", "CLAVE_D"},
    {"RECTIFICACION", "BASE_IMP_D"},
    {"RECTIFICACION", "COD_PAIS_R"},
    {"RECTIFICACION", "PAIS_R"},
    {"RECTIFICACION", "NIF_COM_R"},
    {"RECTIFICACION", "NOM_R"},
    {"RECTIFICACION", "CLAVE_R"},
    {"RECTIFICACION", "BASE_IMP_R"},
};

void camposDeLasReglas(dao::Database& db, const Registro&, QStringList& faltas)
{
    // The properties are put into a set in normalised form, so the pairs in kCamposReglas have to
    // be written in capitals. Each absent pair is reported separately, even when the whole object
    // is missing.
    QSet<QString> propiedades;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO] FROM [OBJETOS]"), dao::dbOpenSnapshot,
                               dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        propiedades.insert(Normal(rs->Value(0)) + QLatin1Char('.') + Normal(rs->Value(1)));
    for (const auto& par : kCamposReglas) {
        const QString propiedad = QString::fromUtf8(par[0]) + QLatin1Char('.') + QString::fromUtf8(par[1]);
        if (!propiedades.contains(propiedad))
            faltas << QStringLiteral("OBJETOS no tiene %1, que nombra una regla").arg(propiedad);
    }
}

// The record classes expect one statement, that is one table, from each of their connections.
const char* const kConexionesDeUnaTabla[] = {"DEC_DATOS_PERSONA",
                                             "DEC_DATOS_DECLARANTE",
                                             "DEC_DATOS_REPRESENTANTE",
                                             "DEC_DATOS_REPRESENTANTE_P",
                                             "DEC_DATOS_PRESENTADOR",
                                             "DEC_DATOS_PERSONA_P",
                                             "DECLARACION",
                                             "OPERACION",
                                             "RECTIFICACION",
                                             "OPERADOR_OPERACION",
                                             "OPERADOR_RECTIFICACION_D",
                                             "OPERADOR_RECTIFICACION_R"};

void conexionesDeUnaTabla(dao::Database& db, const Registro&, QStringList& faltas)
{
    // Holds the distinct tables of each connection. A connection maps a table once for every
    // column, so the `contains` test keeps a table from being counted several times.
    QHash<QString, QStringList> tablas;
    for (const Mapeo& m : Mapeos(db))
        if (!tablas[m.conexion].contains(m.tabla))
            tablas[m.conexion] << m.tabla;
    for (const char* c : kConexionesDeUnaTabla) {
        const QString conexion = QString::fromUtf8(c);
        // value() returns an empty list for an unknown connection, which is how a missing one is
        // recognised. The names come in the sort order of Mapeos, hence "(OPERACIONES, PERSONAS)"
        // in the seeded test.
        const QStringList t = tablas.value(conexion);
        if (t.isEmpty())
            faltas << QStringLiteral("INTERFACES_BAS no tiene la conexión %1").arg(conexion);
        else if (t.size() > 1)
            faltas << QStringLiteral("INTERFACES_BAS %1 escribe %2 tablas (%3); se espera una")
                          .arg(conexion)
                          .arg(t.size())
                          .arg(t.join(QStringLiteral(", ")));
    }
}

// Counters name fields of the record design; some are fixed because lists and records key by them.
struct ContadorFijo {
    // Object and field are written in capitals, because they are joined and looked up among
    // normalised names.
    const char* objeto;
    const char* campo;
    int contador;
};
// The values these properties must have in CONTADOR. Being some counter of the registry is not
// enough for them.
const ContadorFijo kContadoresFijos[] = {
    {"DECLARACION", "EJERCICIO", 25}, {"DECLARACION", "COD_PERIODO", 26}, {"DECLARANTE", "NIF", 28}};
// Counters that the registry itself has to contain. They include the three fixed ones above, so a
// registry that lost one of those is reported directly and not only through the properties that
// use it.
const int kContadoresDelRegistro[] = {25, 26, 28, 44};

// Checks in turn that the registry has the counters it must have, that it numbers from 1 to 99,
// that each counter used in OBJETOS is registered, and that the fixed ones have their exact value.
// The first two depend only on the text file and the last two on the database.
void contadoresDelRegistro(dao::Database& db, const Registro& registro, QStringList& faltas)
{
    for (int c : kContadoresDelRegistro)
        if (!registro.contains(c))
            faltas << QStringLiteral("El registro de contadores no tiene el contador %1").arg(c);
    QList<int> fuera;
    for (auto it = registro.cbegin(); it != registro.cend(); ++it)
        if (it.key() < 1 || it.key() > 99)
            fuera << it.key();
    // The keys come out of a hash in no defined order; sorting them makes the report repeatable.
    std::sort(fuera.begin(), fuera.end());
    for (int c : fuera)
        faltas << QStringLiteral("El registro de contadores numera %1, fuera de 1 a 99").arg(c);
    QHash<QString, int> contadores;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [CONTADOR], [CONTADOR_ALTERNATIVO] FROM "
                                              "[OBJETOS] ORDER BY [OBJETO], [ORDEN], [CAMPO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString propiedad = Normal(rs->Value(0)) + QLatin1Char('.') + Normal(rs->Value(1));
        // Every property is kept with its main counter, because the check of the fixed ones after
        // the loop looks them up by name.
        contadores.insert(propiedad, rs->Value(2).toInt());
        // Positions 2 and 3 are CONTADOR and CONTADOR_ALTERNATIVO. Zero means that the property
        // has none, and a Null converts to zero, so neither is looked up in the registry.
        for (int i : {2, 3}) {
            const int c = rs->Value(i).toInt();
            if (c != 0 && !registro.contains(c))
                faltas << QStringLiteral("OBJETOS %1: el contador %2 no está en el registro").arg(propiedad).arg(c);
        }
    }
    for (const ContadorFijo& f : kContadoresFijos) {
        const QString propiedad = QString::fromUtf8(f.objeto) + QLatin1Char('.') + QString::fromUtf8(f.campo);
        // A property that is missing from OBJETOS gives 0 here and is reported as having counter
        // 0. In the seeded copy EJERCICIO has 24, which is itself registered, so only this
        // comparison notices the change.
        if (contadores.value(propiedad) != f.contador)
            faltas << QStringLiteral("OBJETOS %1: el contador es %2 y ha de ser %3")
                          .arg(propiedad)
                          .arg(contadores.value(propiedad))
                          .arg(f.contador);
    }
}

// The error catalogue knows an object by its row in MAESTRO_OBJETOS: every object the rules register
// an error on has one.
void objetosDeLasReglas(dao::Database& db, const Registro&, QStringList& faltas)
{
    // Collects the catalogued objects normalised, to match the capitals of kCamposReglas.
    QSet<QString> objetos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO] FROM [MAESTRO_OBJETOS]"), dao::dbOpenSnapshot,
                               dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        objetos.insert(Normal(rs->Value(0)));
    // An object stands in many pairs of kCamposReglas, REPRESENTANTE in thirteen of them. This set
    // makes a missing one be reported once.
    QSet<QString> vistos;
    for (const auto& par : kCamposReglas) {
        const QString objeto = QString::fromUtf8(par[0]);
        if (!objetos.contains(objeto) && !vistos.contains(objeto))
            faltas << QStringLiteral("MAESTRO_OBJETOS no tiene %1, que nombra una regla").arg(objeto);
        vistos.insert(objeto);
    }
}

// The amount rule's limit of n digits, (10^n - 1) hundredths, stays within the currency range only
// for 1 to 16 digits.
void importesEnRango(dao::Database& db, const Registro&, QStringList& faltas)
{
    // Only properties whose TIPO_DATO is IMPORTE are amounts. Their NUM is the number of digits.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [NUM] FROM [OBJETOS] WHERE [TIPO_DATO] = "
                                              "'IMPORTE' ORDER BY [OBJETO], [ORDEN], [CAMPO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        // A NUM that is Null or no number converts to 0 and is reported. With 16 digits the limit
        // is 99,999,999,999,999.99, inside the currency maximum of about 922,337,203,685,477.58;
        // with 17 it would be 999,999,999,999,999.99, which is beyond it.
        const int digitos = rs->Value(2).toInt();
        if (digitos < 1 || digitos > 16)
            faltas << QStringLiteral("OBJETOS %1.%2 es un importe de %3 cifras; ha de tener de 1 a 16")
                          .arg(Normal(rs->Value(0)), Normal(rs->Value(1)))
                          .arg(digitos);
    }
}

// The seeded test expects the faults in this order. Unlike the rules in kReglasBase, these may
// assume that the tables of the reference database are present.
const ReglaModelo kReglasModelo[] = {provinciasSinHuecos,   erroresDeLasReglas, camposDeLasReglas, conexionesDeUnaTabla,
                                     contadoresDelRegistro, objetosDeLasReglas, importesEnRango};

TEST(BaseReferencia, CumpleLasReglasDelModeloDeDeclaracion)
{
    const Registro registro = LeerRegistro(RutaRegistro());
    // Without this stop an unreadable registry would look like an empty one, and each counter in
    // use would be reported as unknown, hiding the real cause.
    ASSERT_FALSE(registro.isEmpty()) << qPrintable(RutaRegistro());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
    QStringList faltas;
    for (ReglaModelo r : kReglasModelo)
        r(*db, registro, faltas);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The same rules on a copy of the reference database with one seeded defect of each kind.
TEST(Reglas, SenalanLasFaltasDelModeloDeDeclaracion)
{
    testing_support::ScratchDir dir;
    const QString copia = CopiaReferencia(dir);
    ASSERT_FALSE(copia.isEmpty());
    Registro registro = LeerRegistro(RutaRegistro());
    // The registry is changed in memory only, since its file belongs to the source tree. Removing
    // 44 gives two faults: the registry lacks a counter it must have, and
    // DATOS_ADICIONALES_R2.NIF_DECL now uses an unregistered one.
    registro.remove(44);
    // 120 lies outside 1 to 99 and no property uses it, so it is seen only by the range check.
    registro.insert(120, QStringLiteral("Fuera de rango"));
    dao::DBEngine engine;
    // The third argument is false this time, since the copy has to take the seeded changes.
    auto db = engine.OpenDatabase(copia, false, false);
    // Each statement breaks one thing. The counter 99 given to OPERACION.MARCA is inside the
    // permitted range but not in the registry, and the two NUM values, 0 and 17, lie just outside
    // either end of the range of digits.
    for (const char* s : {
             "DELETE FROM [LISTA_PROVINCIAS] WHERE [CODIGO] = '17'",
             "UPDATE [LISTA_ERRORES] SET [TIPO] = 'AVISO' WHERE [CODIGO] = 43",
             "UPDATE [LISTA_ERRORES] SET [TXT_EUS] = ' ' WHERE [CODIGO] = 61",
             "DELETE FROM [LISTA_ERRORES] WHERE [CODIGO] = 97",
             "DELETE FROM [OBJETOS] WHERE [OBJETO] = 'RECTIFICACION' AND [CAMPO] = 'PAIS_R'",
             "INSERT INTO [INTERFACES_BAS] VALUES ('OPERACION', 'PERSONAS', 'NIF', 'S', 'DECLARANTE', 'NIF', 'TXT')",
             "DELETE FROM [INTERFACES_BAS] WHERE [CONEXION] = 'OPERADOR_RECTIFICACION_R'",
             "UPDATE [OBJETOS] SET [CONTADOR] = 99 WHERE [OBJETO] = 'OPERACION' AND [CAMPO] = 'MARCA'",
             "UPDATE [OBJETOS] SET [CONTADOR] = 24 WHERE [OBJETO] = 'DECLARACION' AND [CAMPO] = 'EJERCICIO'",
             "DELETE FROM [MAESTRO_OBJETOS] WHERE [OBJETO] = 'REPRESENTANTE'",
             "UPDATE [OBJETOS] SET [NUM] = 17 WHERE [OBJETO] = 'OPERACION' AND [CAMPO] = 'BASE_IMP'",
             "UPDATE [OBJETOS] SET [NUM] = 0 WHERE [OBJETO] = 'DECLARACION' AND [CAMPO] = 'TOT_BASE_RECT'",
         })
        db->Execute(s);
    QStringList faltas;
    for (ReglaModelo r : kReglasModelo)
        r(*db, registro, faltas);
    // The faults come rule by rule in the order of kReglasModelo. Inside importesEnRango they are
    // sorted by object, so DECLARACION with 0 digits stands before OPERACION with 17.
    EXPECT_EQ(faltas, (QStringList{
                          "LISTA_PROVINCIAS no tiene la entrada K_17",
                          "LISTA_ERRORES 43 es de una regla y su tipo 'AVISO' no es GRAVE",
                          "LISTA_ERRORES 61 es de una regla y no tiene texto en euskera",
                          "LISTA_ERRORES no tiene el código 97 de las reglas",
                          "OBJETOS no tiene RECTIFICACION.PAIS_R, que nombra una regla",
                          "INTERFACES_BAS OPERACION escribe 2 tablas (OPERACIONES, PERSONAS); se espera una",
                          "INTERFACES_BAS no tiene la conexión OPERADOR_RECTIFICACION_R",
                          "El registro de contadores no tiene el contador 44",
                          "El registro de contadores numera 120, fuera de 1 a 99",
                          "OBJETOS DATOS_ADICIONALES_R2.NIF_DECL: el contador 44 no está en el registro",
                          "OBJETOS OPERACION.MARCA: el contador 99 no está en el registro",
                          "OBJETOS DECLARACION.EJERCICIO: el contador es 24 y ha de ser 25",
                          "MAESTRO_OBJETOS no tiene REPRESENTANTE, que nombra una regla",
                          "OBJETOS DECLARACION.TOT_BASE_RECT es un importe de 0 cifras; ha de tener de 1 a 16",
                          "OBJETOS OPERACION.BASE_IMP es un importe de 17 cifras; ha de tener de 1 a 16",
                      }))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}

// ---- the presentation manager's configuration (REZIRE12.DOZ) against its list query (ZEZUVI12VB.MDB) ----

// One list column as the manager reads it: the field of LST06 in each language after its defaults.
struct ColumnaLista {
    // The three names are normalised. `campo` identifies the column in the messages and to the
    // combos, while `cas` and `eus` are the fields of LST06 that are read in each language.
    QString campo;
    QString cas;
    QString eus;
};

QList<ColumnaLista> ColumnasLista(dao::Database& db)
{
    QList<ColumnaLista> columnas;
    PorFila(db, "PRESENTACION_CAMPOS", QStringLiteral("SELECT * FROM [PRESENTACION_CAMPOS] ORDER BY [ORDEN]"),
            [&](const dao::Recordset& rs) {
                ColumnaLista c;
                c.campo = Normal(rs.Value(QStringLiteral("CAMPO")));
                c.cas = Normal(rs.Value(QStringLiteral("CAMPO_TABLA_CAS")));
                // The defaults form a chain, and this step must come before the Basque one:
                // Spanish falls back to CAMPO, and Basque falls back to the Spanish result. With
                // CAMPO A, Spanish B and no Basque, both languages read B and not A.
                if (c.cas.isEmpty())
                    c.cas = c.campo;
                c.eus = Normal(rs.Value(QStringLiteral("CAMPO_TABLA_EUS")));
                if (c.eus.isEmpty())
                    c.eus = c.cas;
                columnas << c;
            });
    return columnas;
}

using ReglaPresentacion = void (*)(dao::Database& ref, dao::Database& plantilla, QStringList& faltas);

void camposEnLaConsulta(dao::Database& ref, dao::Database& plantilla, QStringList& faltas)
{
    // Opened for its list of columns only; no row is read, so the rule also works on an empty
    // query.
    auto rs = plantilla.OpenRecordset(QStringLiteral("SELECT * FROM [LST06]"), dao::dbOpenSnapshot, dao::dbForwardOnly);
    // Both languages are tested even when they read the same field, so a field that is missing
    // under one shared name is reported twice.
    for (const ColumnaLista& c : ColumnasLista(ref))
        for (const QString& campo : {c.cas, c.eus})
            if (rs->FieldIndex(campo) < 0)
                faltas << QStringLiteral("PRESENTACION_CAMPOS %1: LST06 no tiene el campo %2").arg(c.campo, campo);
}

void camposSinRepetir(dao::Database& ref, dao::Database&, QStringList& faltas)
{
    // One set for each language, because a column may well read the same field in both. What must
    // not happen is that two columns read the same field in the same language.
    QSet<QString> cas;
    QSet<QString> eus;
    for (const ColumnaLista& c : ColumnasLista(ref)) {
        if (cas.contains(c.cas))
            faltas
                << QStringLiteral("PRESENTACION_CAMPOS %1: %2 ya está en la lista en castellano").arg(c.campo, c.cas);
        if (eus.contains(c.eus))
            faltas << QStringLiteral("PRESENTACION_CAMPOS %1: %2 ya está en la lista en euskera").arg(c.campo, c.eus);
        cas.insert(c.cas);
        eus.insert(c.eus);
    }
}

// The fields that the application's presentation reads from a row, whatever the language.
void camposDeLaPresentacion(dao::Database& ref, dao::Database&, QStringList& faltas)
{
    // The names are fixed because they are read whatever the language, so one column must have the
    // name in Spanish and in Basque at once. In the seeded copy DES_EUS reads TXT_EUS in Basque,
    // so it no longer counts, though its Spanish side is unchanged.
    const QList<ColumnaLista> columnas = ColumnasLista(ref);
    for (const char* nombre :
         {"NIF", "EJERCICIO", "PER_COD", "SECUENCIA", "CAMBIO_PERIODO", "NUM_OPER", "NUM_RECT", "DES_CAS", "DES_EUS"}) {
        const QString campo = QString::fromLatin1(nombre);
        if (std::none_of(columnas.begin(), columnas.end(),
                         [&](const ColumnaLista& c) { return c.cas == campo && c.eus == campo; }))
            faltas << QStringLiteral("PRESENTACION_CAMPOS no lista %1 con ese nombre en los dos idiomas").arg(campo);
    }
}

void combosConSusCampos(dao::Database& ref, dao::Database&, QStringList& faltas)
{
    const QList<ColumnaLista> columnas = ColumnasLista(ref);
    // Searches by CAMPO, the name by which the combos refer to a column, and not by the fields of
    // either language. An empty result means that there is no such column.
    auto buscar = [&](const QString& campo) -> std::optional<ColumnaLista> {
        for (const ColumnaLista& c : columnas)
            if (c.campo == campo)
                return c;
        return std::nullopt;
    };
    PorFila(ref, "PRESENTACION_COMBOS", QStringLiteral("SELECT * FROM [PRESENTACION_COMBOS] ORDER BY [ORDEN]"),
            [&](const dao::Recordset& rs) {
                const QString nombre =
                    QStringLiteral("PRESENTACION_COMBOS %1").arg(Normal(rs.Value(QStringLiteral("NOMBRE"))));
                const QString codigo = Normal(rs.Value(QStringLiteral("CAMPO_CODIGO")));
                const QString descripcion = Normal(rs.Value(QStringLiteral("CAMPO_DESCRIPCION")));
                const std::optional<ColumnaLista> c = buscar(codigo);
                const std::optional<ColumnaLista> d = buscar(descripcion);
                if (!c)
                    faltas << QStringLiteral("%1: CAMPO_CODIGO %2 no es una columna").arg(nombre, codigo);
                if (!d)
                    faltas << QStringLiteral("%1: CAMPO_DESCRIPCION %2 no es una columna").arg(nombre, descripcion);
                // Compared only when both columns exist, since otherwise the fault has already
                // been named above. One language with the same field for code and description is
                // enough to report the combo.
                if (c && d && (c->cas == d->cas || c->eus == d->eus))
                    faltas << QStringLiteral("%1: código y descripción leen el mismo campo").arg(nombre);
            });
}

void marcasSiNo(dao::Database& ref, dao::Database&, QStringList& faltas)
{
    // Shared by the two tables: `clave` is the column that names the row in the message, and
    // `marcas` lists the columns to test. Unlike the marks of the screen formats, these admit
    // neither X nor an empty cell, so a Null is a fault.
    auto comprobar = [&](const char* tabla, const char* clave, std::initializer_list<const char*> marcas) {
        PorFila(ref, tabla, QStringLiteral("SELECT * FROM [%1] ORDER BY [ORDEN]").arg(QString::fromLatin1(tabla)),
                [&](const dao::Recordset& rs) {
                    for (const char* marca : marcas) {
                        const QString v = Texto(rs.Value(QString::fromLatin1(marca)));
                        if (v != QLatin1String("S") && v != QLatin1String("N"))
                            faltas << QStringLiteral("%1 %2: %3 '%4' no es S ni N")
                                          .arg(QString::fromLatin1(tabla), Normal(rs.Value(QString::fromLatin1(clave))),
                                               QString::fromLatin1(marca), v);
                    }
                });
    };
    comprobar("PRESENTACION_CAMPOS", "CAMPO", {"VISIBLE", "ORDENABLE"});
    comprobar("PRESENTACION_COMBOS", "NOMBRE", {"OPCION_TODOS"});
}

// FaltasPresentacion runs them in this order, and the seeded test compares its result exactly.
const ReglaPresentacion kReglasPresentacion[] = {camposEnLaConsulta, camposSinRepetir, camposDeLaPresentacion,
                                                 combosConSusCampos, marcasSiNo};

// Opens both databases read only, runs the presentation rules and returns the faults. The test of
// the shipped files and the seeded one share it, so both apply exactly the same rules.
QStringList FaltasPresentacion(const QString& referencia, const QString& plantilla)
{
    dao::DBEngine engine;
    auto ref = engine.OpenDatabase(referencia, false, true);
    auto usuario = engine.OpenDatabase(plantilla, false, true);
    QStringList faltas;
    for (ReglaPresentacion r : kReglasPresentacion)
        r(*ref, *usuario, faltas);
    return faltas;
}

TEST(BaseReferencia, ConfiguraLaPresentacionSobreLaConsultaDeLaPlantilla)
{
    const QDir programa(testing_support::ProgramDir());
    const QStringList faltas =
        FaltasPresentacion(programa.filePath("REZIRE12.DOZ"), programa.filePath("ZEZUVI12VB.MDB"));
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The same rules with one seeded defect of each kind.
TEST(Reglas, SenalanLasFaltasDeLaPresentacion)
{
    testing_support::ScratchDir dir;
    const QDir programa(testing_support::ProgramDir());
    const QString ref = CopiaReferencia(dir);
    ASSERT_FALSE(ref.isEmpty());
    {
        // The inner block releases the writable database before FaltasPresentacion opens the same
        // file again read only.
        dao::DBEngine engine;
        auto db = engine.OpenDatabase(ref, false, false);
        for (const char* s : {
                 "UPDATE [PRESENTACION_CAMPOS] SET [CAMPO_TABLA_EUS] = 'PERIODO_EUSK' WHERE [CAMPO] = 'PERIODO'",
                 "UPDATE [PRESENTACION_CAMPOS] SET [CAMPO_TABLA_CAS] = 'NIF' WHERE [CAMPO] = 'NOMBRE'",
                 "UPDATE [PRESENTACION_CAMPOS] SET [CAMPO_TABLA_EUS] = 'TXT_EUS' WHERE [CAMPO] = 'DES_EUS'",
                 "UPDATE [PRESENTACION_COMBOS] SET [CAMPO_DESCRIPCION] = 'EJERCICIO' WHERE [NOMBRE] = 'EJERCICIO'",
                 "UPDATE [PRESENTACION_COMBOS] SET [CAMPO_CODIGO] = 'PERIODOS' WHERE [NOMBRE] = 'PERIODO'",
                 "UPDATE [PRESENTACION_CAMPOS] SET [VISIBLE] = 's' WHERE [CAMPO] = 'NIF'",
                 "UPDATE [PRESENTACION_COMBOS] SET [OPCION_TODOS] = Null WHERE [NOMBRE] = 'PERIODO'",
             })
            db->Execute(s);
    }
    // Changing the Basque field of DES_EUS to TXT_EUS breaks two rules, as it repeats a field
    // already listed and takes away a name the presentation needs. The PERIODO combo appears twice
    // because two statements alter it, its code and its OPCION_TODOS mark.
    EXPECT_EQ(FaltasPresentacion(ref, programa.filePath("ZEZUVI12VB.MDB")),
              (QStringList{
                  "PRESENTACION_CAMPOS PERIODO: LST06 no tiene el campo PERIODO_EUSK",
                  "PRESENTACION_CAMPOS NOMBRE: NIF ya está en la lista en castellano",
                  "PRESENTACION_CAMPOS DES_EUS: TXT_EUS ya está en la lista en euskera",
                  "PRESENTACION_CAMPOS no lista DES_EUS con ese nombre en los dos idiomas",
                  "PRESENTACION_COMBOS EJERCICIO: código y descripción leen el mismo campo",
                  "PRESENTACION_COMBOS PERIODO: CAMPO_CODIGO PERIODOS no es una columna",
                  "PRESENTACION_CAMPOS NIF: VISIBLE 's' no es S ni N",
                  "PRESENTACION_COMBOS PERIODO: OPCION_TODOS '' no es S ni N",
              }));
}

// ---- rules of the record formats (MI_FORMATO_ENTRADA, MI_FORMATO_PDF, MI_FORMATO_LOG) -----------------
// One row of a format-definition table.
struct FilaFormato {
    // `tipoReg` and `contador` are kept as stored, because blanks around the first are a fault and
    // the second is repeated in a message. `valDef` is trimmed, so that a value of blanks counts
    // as none, and the others are normalised.
    QString tipoReg, nombre, tipoDato, contador, objeto, propiedad, valDef;
    int longitud = 0;
    bool define = false;
    // A row with TAB in CONTADOR is no field but the head of a table of fields. Its `longitud` is
    // then the number of fields that follow in one row of the table, and its `tipoDato` the number
    // of rows.
    bool tabla() const { return contador.trimmed().toUpper() == QLatin1String("TAB"); }
};

// The rows of a table by format and ORDEN; none when the database has no such table.
QList<FilaFormato> FilasFormatos(dao::Database& db, const QString& tabla)
{
    QList<FilaFormato> filas;
    if (!db.FindTableDef(tabla))
        return filas;
    // formatosDeRegistro finds the end of a format by the change of TIPO_REG and the fields of a
    // table by their position after its head, so both parts of this sort are required.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY [TIPO_REG], [ORDEN]").arg(tabla),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        FilaFormato f;
        f.tipoReg = Texto(rs->Value(QStringLiteral("TIPO_REG")));
        f.nombre = Normal(rs->Value(QStringLiteral("NOMBRE")));
        f.tipoDato = Normal(rs->Value(QStringLiteral("TIPO_DATO")));
        f.contador = Texto(rs->Value(QStringLiteral("CONTADOR")));
        f.objeto = Normal(rs->Value(QStringLiteral("OBJETO")));
        f.propiedad = Normal(rs->Value(QStringLiteral("PROPIEDAD")));
        f.valDef = Texto(rs->Value(QStringLiteral("VAL_DEF"))).trimmed();
        f.longitud = rs->Value(QStringLiteral("LONGITUD")).toInt();
        // Only S counts as yes, and everything else, a Null included, as no.
        f.define = Normal(rs->Value(QStringLiteral("DEFINE_REG"))) == QLatin1String("S");
        filas << f;
    }
    return filas;
}

// The data types of record fields and the marks that each adds to its length.
const QHash<QString, int> kMarcasDeTipo = {{"TXT", 0},    {"NUM", 0},  {"NUM+-", 0},  {"NUMN", 0},  {"NE+", 4},
                                           {"NE+-", 3},   {"NNE+", 4}, {"NNE+-", 3},  {"INE+", 4},  {"DEC3", 0},
                                           {"DEC3+-", 0}, {"CENT", 0}, {"CENT+-", 0}, {"CENT3", 0}, {"CENT3+-", 0}};

std::optional<int> Entero(const QString& texto)
{
    // Tells a text that is no number from a real 0: "0" gives 0, while "2X" and an empty text give
    // nothing.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Record lengths of the formats of the form's data file, by the fields' real lengths.
const QHash<QString, int> kLongitudesEntrada = {{"0", 500}, {"1", 500}, {"2", 500}, {"9", 500}, {"6", 300}, {"8", 400}};

// Takes the rows of each table format by format. One pass over the fields of a format reports
// their own faults and gathers names, counters, destinations and the total length, and the checks
// on the format as a whole follow. A table that is missing from the database has no rows and is
// skipped.
void formatosDeRegistro(dao::Database& db, const Registro& registro, QStringList& faltas)
{
    for (const char* t : {"MI_FORMATO_ENTRADA", "MI_FORMATO_PDF", "MI_FORMATO_LOG"}) {
        const QString tabla = QString::fromUtf8(t);
        const QList<FilaFormato> filas = FilasFormatos(db, tabla);
        for (qsizetype i = 0; i < filas.size();) {
            const QString formato = filas[i].tipoReg;
            // Advances to just past the last row of the format. TIPO_REG is compared as stored, so
            // ' X ' is a format of its own, and the check below names its blanks.
            qsizetype fin = i;
            while (fin < filas.size() && filas[fin].tipoReg == formato)
                ++fin;
            const QString nombre = QStringLiteral("%1 %2").arg(tabla, formato);
            if (formato != formato.trimmed())
                faltas << QStringLiteral("%1 '%2': TIPO_REG con blancos alrededor").arg(tabla, formato);
            // Declared inside the loop so that they start empty for each format: names, counters
            // and destinations may repeat from one format to another.
            QSet<QString> nombres, contadores, lugares;
            bool definido = false;
            int64_t longitud = 0;
            for (qsizetype k = i; k < fin; ++k) {
                const FilaFormato& f = filas[k];
                const QString campo = nombre + QLatin1Char('.') + f.nombre;
                if (nombres.contains(f.nombre))
                    faltas << QStringLiteral("%1: el campo %2 se repite").arg(nombre, f.nombre);
                nombres.insert(f.nombre);
                if (f.tabla()) {
                    // A number of rows that cannot be read counts as 0, so the table then adds
                    // nothing to the length.
                    const int filasTabla = Entero(f.tipoDato).value_or(0);
                    qsizetype siguientes = 0;
                    int64_t fila = 0;
                    // Adds up the width of one row of the table. It stops at the announced number
                    // of fields, at the end of the format or at the next table head, whichever
                    // comes first, so a count that is too high cannot run into another format.
                    for (qsizetype j = k + 1; j < fin && siguientes < f.longitud && !filas[j].tabla();
                         ++j, ++siguientes)
                        fila += filas[j].longitud + kMarcasDeTipo.value(filas[j].tipoDato);
                    // In the seeded format P the head T announces 3 fields and only A follows,
                    // which gives "espera 3 campos y le siguen 1".
                    if (siguientes < f.longitud)
                        faltas << QStringLiteral("%1: la tabla espera %2 campos y le siguen %3")
                                      .arg(campo)
                                      .arg(f.longitud)
                                      .arg(siguientes);
                    // One row's width times the number of rows. For the seeded T that is a field
                    // of 1 character in 2 rows, so 2 characters.
                    longitud += fila * filasTabla;
                    // Jumps over the fields of the table, which have been measured above, and the
                    // loop's own increment then moves to the row after them. Without this their
                    // length would be added a second time.
                    k += siguientes;
                    continue;
                }
                if (!kMarcasDeTipo.contains(f.tipoDato))
                    faltas << QStringLiteral("%1: TIPO_DATO '%2' no es un tipo de campo").arg(campo, f.tipoDato);
                // The marks of the type are added to the length: a NE+ field of 10 occupies 14. An
                // unknown type adds none, so the seeded type FECHA in SOPORTE gives its own fault
                // and does not disturb the length of record 1.
                longitud += f.longitud + kMarcasDeTipo.value(f.tipoDato);
                const std::optional<int> contador = Entero(f.contador);
                if (!contador) {
                    faltas << QStringLiteral("%1: CONTADOR '%2' no es un número ni TAB").arg(campo, f.contador);
                } else if (*contador != 0) {
                    if (contadores.contains(f.contador.trimmed()))
                        faltas << QStringLiteral("%1: el contador %2 se repite").arg(nombre).arg(*contador);
                    contadores.insert(f.contador.trimmed());
                    // Only the form's data file takes its counters from the registry. In the other
                    // two tables a counter has to be unique in its format, but it may be any
                    // number.
                    if (tabla == QLatin1String("MI_FORMATO_ENTRADA") && !registro.contains(*contador))
                        faltas << QStringLiteral("%1: el contador %2 no está en el registro").arg(campo).arg(*contador);
                }
                // A field without an object or without a property has no destination, so it is not
                // compared with the others.
                if (!f.objeto.isEmpty() && !f.propiedad.isEmpty()) {
                    const QString lugar = f.objeto + QLatin1Char('.') + f.propiedad;
                    if (lugares.contains(lugar))
                        faltas << QStringLiteral("%1: %2 se repite").arg(nombre, lugar);
                    lugares.insert(lugar);
                }
                // One field is enough to define the format, but it must have both the S mark and a
                // value. A marked field without VAL_DEF identifies nothing.
                definido = definido || (f.define && !f.valDef.isEmpty());
            }
            if (!definido && tabla != QLatin1String("MI_FORMATO_LOG"))
                faltas << QStringLiteral("%1: ningún campo lo define con un VAL_DEF").arg(nombre);
            // Only the records listed in kLongitudesEntrada have a fixed length. In the seeded
            // copy the changed length of BASE_IMP brings record 2 to 501 against 500.
            if (tabla == QLatin1String("MI_FORMATO_ENTRADA") && kLongitudesEntrada.contains(formato) &&
                longitud != kLongitudesEntrada.value(formato))
                faltas << QStringLiteral("%1: el registro mide %2 y ha de medir %3")
                              .arg(nombre)
                              .arg(longitud)
                              .arg(kLongitudesEntrada.value(formato));
            // Goes on to the next format. The `for` has no increment of its own, so the outer loop
            // would not end without this line.
            i = fin;
        }
    }
}

TEST(BaseReferencia, CumpleLasReglasDeLosFormatos)
{
    const Registro registro = LeerRegistro(RutaRegistro());
    // An empty registry would make every counter of the data file look unknown, so the test stops
    // here and shows the path instead.
    ASSERT_FALSE(registro.isEmpty()) << qPrintable(RutaRegistro());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
    QStringList faltas;
    formatosDeRegistro(*db, registro, faltas);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The same rules on a copy of the reference database with one seeded defect of each kind.
TEST(Reglas, SenalanLasFaltasDeLosFormatos)
{
    testing_support::ScratchDir dir;
    const QString copia = CopiaReferencia(dir);
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // The placeholders are, in order, the assignment, the record type and the field name. The
    // values are fixed texts of the test, so pasting them into the SQL needs no quoting.
    const QString entrada =
        QStringLiteral("UPDATE [MI_FORMATO_ENTRADA] SET %1 WHERE [TIPO_REG] = '%2' AND [NOMBRE] = '%3'");
    // The statements touch different fields where they can, so that most faults come from a single
    // cause. The change of VAL_DEF to a blank covers all the fields of record 9, because one
    // remaining value would still define the format.
    for (const QString& s : {
             entrada.arg("[TIPO_DATO] = 'FECHA'", "1", "SOPORTE"),
             entrada.arg("[CONTADOR] = '99'", "1", "SELLO_ELECTRONICO"),
             entrada.arg("[CONTADOR] = '2X'", "2", "CLAVE_OP"),
             entrada.arg("[LONGITUD] = 14", "2", "BASE_IMP"),
             entrada.arg("[NOMBRE] = 'MODELO'", "9", "FILLER_3"),
             entrada.arg("[CONTADOR] = '43'", "9", "PERIODO_RECT"),
             entrada.arg("[PROPIEDAD] = 'EJERCICIO'", "9", "EJERCICIO_RECT"),
             QStringLiteral("UPDATE [MI_FORMATO_ENTRADA] SET [VAL_DEF] = ' ' WHERE [TIPO_REG] = '9'"),
             QStringLiteral("INSERT INTO [MI_FORMATO_LOG] ([TIPO_REG], [ORDEN], [NOMBRE], [LONGITUD], [TIPO_DATO], "
                            "[CONTADOR]) VALUES (' X ', 1, 'A', 1, 'TXT', '0')"),
             QStringLiteral("INSERT INTO [MI_FORMATO_PDF] ([TIPO_REG], [ORDEN], [NOMBRE], [LONGITUD], [TIPO_DATO], "
                            "[CONTADOR], [DEFINE_REG], [VAL_DEF]) VALUES ('P', 1, 'TIPO', 1, 'TXT', '0', 'S', 'P'), "
                            "('P', 2, 'T', 3, '2', 'TAB', 'N', ''), ('P', 3, 'A', 1, 'TXT', '0', 'N', '')"),
         })
        db->Execute(s);
    QStringList faltas;
    formatosDeRegistro(*db, LeerRegistro(RutaRegistro()), faltas);
    // The order is that of the tables, ENTRADA, PDF and LOG, then the record type, and inside a
    // record the ORDEN of the fields. Checks on the whole format, such as its length or its
    // missing definition, follow those of its fields. LOG needs no defining field, so its row has
    // just the fault of the blanks.
    EXPECT_EQ(faltas, (QStringList{
                          "MI_FORMATO_ENTRADA 1.SOPORTE: TIPO_DATO 'FECHA' no es un tipo de campo",
                          "MI_FORMATO_ENTRADA 1.SELLO_ELECTRONICO: el contador 99 no está en el registro",
                          "MI_FORMATO_ENTRADA 2.CLAVE_OP: CONTADOR '2X' no es un número ni TAB",
                          "MI_FORMATO_ENTRADA 2: el registro mide 501 y ha de medir 500",
                          "MI_FORMATO_ENTRADA 9: el campo MODELO se repite",
                          "MI_FORMATO_ENTRADA 9: OPERADOR.EJERCICIO se repite",
                          "MI_FORMATO_ENTRADA 9: el contador 43 se repite",
                          "MI_FORMATO_ENTRADA 9: ningún campo lo define con un VAL_DEF",
                          "MI_FORMATO_PDF P.T: la tabla espera 3 campos y le siguen 1",
                          "MI_FORMATO_LOG ' X ': TIPO_REG con blancos alrededor",
                      }))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}

} // namespace

// ---- the print job's data file: the objects gathered into each record and the fields that read them ----

// The objects whose values a record gathers, in the program's order.
struct ObjetosDeRegistro {
    // The record type, written as TIPO_REG in MI_FORMATO_ENTRADA, because the counters read by a
    // format are looked up under it.
    const char* formato;
    const char* objetos[4]; // the rest null
};
// Inside a record the order of the objects decides which property is named first when two give the
// same counter. An object may serve several records, as PRESENTADOR does for 0 and 6, and it is
// then enough that one of them reads a value.
const ObjetosDeRegistro kObjetosDeRegistro[] = {
    {"0", {"PRESENTADOR", "DATOS_ADICIONALES_R0"}},
    {"6", {"PRESENTADOR", "DATOS_ADICIONALES_R0", "DATOS_ADICIONALES_R6"}},
    {"1", {"DECLARANTE", "DECLARACION", "DATOS_ADICIONALES_R1"}},
    {"8", {"DECLARANTE", "REPRESENTANTE", "DECLARACION", "DATOS_ADICIONALES_R8"}},
    {"2", {"OPERACION", "DATOS_ADICIONALES_R2"}},
    {"9", {"RECTIFICACION", "DATOS_ADICIONALES_R2"}},
};

// What the data file needs to know of a property. `nombre` and `tipo` are normalised, whereas
// `tag` is only trimmed, so its prefixes have to be stored in capitals. A `contador` of 0 means
// that the property does not go to the file.
struct PropiedadFichero {
    QString nombre; // OBJETO.CAMPO
    int contador;
    QString tag;
    QString tipo;
};

// Compares the two ends of the data file: the counters that the gathered objects give and those
// that the fields of MI_FORMATO_ENTRADA read. It checks first that each counter read has one
// giver, then that each value given is read somewhere, and last that the tags of the properties
// agree with their counters and types.
void ficheroDeDatos(dao::Database& db, QStringList& faltas)
{
    QHash<QString, QList<PropiedadFichero>> objetos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [CONTADOR], [TAG], [TIPO] FROM [OBJETOS] "
                                              "ORDER BY [OBJETO], [ORDEN], [CAMPO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    // The properties stay in ORDEN order inside their object, so the first of two that share a
    // counter is always the same one.
    for (; !rs->Eof(); rs->MoveNext())
        objetos[Normal(rs->Value(0))].append({Normal(rs->Value(0)) + QLatin1Char('.') + Normal(rs->Value(1)),
                                              rs->Value(2).toInt(), Texto(rs->Value(3)).trimmed(),
                                              Normal(rs->Value(4))});
    // Keyed by the trimmed TIPO_REG. It serves both directions of the comparison, and a format
    // without fields gives an empty set.
    QHash<QString, QSet<int>> leidos; // counters read by the fields of each format
    QHash<QString, QStringList> campos;
    rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO_REG], [NOMBRE], [CONTADOR], [TIPO_DATO] FROM "
                                         "[MI_FORMATO_ENTRADA] ORDER BY [TIPO_REG], [ORDEN]"),
                          dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString formato = Texto(rs->Value(0)).trimmed();
        // The TAB of a table head is no number and converts to 0, so it is left out together with
        // the fields that have no counter.
        const int contador = Texto(rs->Value(2)).trimmed().toInt();
        if (contador != 0)
            leidos[formato].insert(contador);
        // Reported for the field itself, whichever record it belongs to and whatever its counter
        // is.
        if (Normal(rs->Value(3)) == QLatin1String("CENT"))
            faltas << QStringLiteral("MI_FORMATO_ENTRADA %1.%2: un importe sale en cifras (NUM), no CENT")
                          .arg(formato, Normal(rs->Value(1)));
    }
    for (const ObjetosDeRegistro& r : kObjetosDeRegistro) {
        const QString formato = QString::fromUtf8(r.formato);
        // Goes from each counter to the first property that gives it in this record. It is new for
        // each record, since the same counter may come from different objects in different
        // records.
        QHash<int, QString> dueño;
        for (const char* o : r.objetos)
            if (o)
            for (const PropiedadFichero& p : objetos.value(QString::fromUtf8(o))) {
                if (p.contador == 0)
                    continue;
                // The first owner keeps its place and the clash is reported. In the seeded copy
                // RECTIFICACION.NOM_R is given 52, which BASE_IMP_R already has, so record 9 names
                // both.
                if (dueño.contains(p.contador))
                    faltas << QStringLiteral("Registro %1: %2 y %3 comparten el contador %4")
                                  .arg(formato, dueño.value(p.contador), p.nombre)
                                  .arg(p.contador);
                else
                    dueño.insert(p.contador, p.nombre);
            }
        // The counters that fields of the record read but no object gives. They are collected and
        // sorted because a QSet iterates in no defined order.
        QList<int> sinValor;
        for (int c : leidos.value(formato))
            if (!dueño.contains(c))
                sinValor << c;
        std::sort(sinValor.begin(), sinValor.end());
        for (int c : sinValor)
            faltas << QStringLiteral("Registro %1: ningún objeto da el contador %2").arg(formato).arg(c);
    }
    // The other way round: every value the writer gathers reaches a field of a record that gathers it.
    QMap<QString, QStringList> registrosDe; // object -> the records that gather it
    for (const ObjetosDeRegistro& r : kObjetosDeRegistro)
        for (const char* o : r.objetos)
            if (o)
                registrosDe[QString::fromUtf8(o)] << QString::fromUtf8(r.formato);
    // Looks at each object once, with all the records that gather it. Objects that no record
    // gathers are not in this map, so their counters are not expected in any field.
    for (auto it = registrosDe.cbegin(); it != registrosDe.cend(); ++it)
        for (const PropiedadFichero& p : objetos.value(it.key())) {
            // A rectification's "_R" values reach record 9 under their tag's counter (checked above); the
            // operation's import mark is kept out of every record on purpose.
            if (p.contador == 0 || p.tag.startsWith(QLatin1String("RR_")) ||
                p.nombre == QLatin1String("OPERACION.MARCA"))
                continue;
            bool leido = false;
            // One record that reads the counter is enough. The message joins all the candidates,
            // for example "Registro 0/6" for a value of PRESENTADOR that neither of them reads.
            for (const QString& formato : it.value())
                leido = leido || leidos.value(formato).contains(p.contador);
            if (!leido)
                faltas << QStringLiteral("Registro %1: ningún campo lee %2 (contador %3)")
                              .arg(it.value().join(QLatin1Char('/')), p.nombre)
                              .arg(p.contador);
        }
    // Goes over all the objects, including those no record gathers, because these checks concern
    // the property itself.
    for (const auto& lista : objetos)
        for (const PropiedadFichero& p : lista) {
            // CENT is meant for currency properties: on the LNG property NUM_OPER the seeded tag
            // is reported.
            if (p.tag == QLatin1String("CENT") && p.tipo != QLatin1String("CUR"))
                faltas << QStringLiteral("OBJETOS %1: CENT en un %2").arg(p.nombre, p.tipo);
            // Takes the number after a three-character prefix, so "RD_46" gives 46. For any other
            // tag the result means nothing, and it is used only under the RD_ and RR_ prefixes.
            const int nn = p.tag.mid(3).toInt();
            // An RD_ tag repeats the property's own counter, and the two have to agree: NOM_D has
            // 47, so RD_46 is a fault.
            if (p.tag.startsWith(QLatin1String("RD_")) && nn != p.contador)
                faltas << QStringLiteral("OBJETOS %1: %2 y su contador es %3").arg(p.nombre, p.tag).arg(p.contador);
            // An RR_ tag leads the value to another counter. The number in the tag must be one
            // that record 9 reads, while the property's own counter must not be, or record 9 would
            // find two sources for one field.
            if (p.tag.startsWith(QLatin1String("RR_"))) {
                if (!leidos.value(QStringLiteral("9")).contains(nn))
                    faltas << QStringLiteral("OBJETOS %1: %2 no es un campo del registro 9").arg(p.nombre, p.tag);
                if (leidos.value(QStringLiteral("9")).contains(p.contador))
                    faltas << QStringLiteral("OBJETOS %1: su contador %2 lo lee el registro 9")
                                  .arg(p.nombre)
                                  .arg(p.contador);
            }
            // The mark has to keep the counter 49, and no field of any format may read that
            // counter. Together the two conditions keep the mark out of the file, which is why the
            // check on unread values above leaves it aside.
            if (p.nombre == QLatin1String("OPERACION.MARCA")) {
                if (p.contador != 49)
                    faltas << QStringLiteral("OBJETOS OPERACION.MARCA: el contador es %1 y ha de ser 49")
                                  .arg(p.contador);
                for (auto it = leidos.cbegin(); it != leidos.cend(); ++it)
                    if (it.value().contains(49))
                        faltas << QStringLiteral("MI_FORMATO_ENTRADA %1 lee el contador 49 de la marca").arg(it.key());
            }
        }
}

TEST(BaseReferencia, CumpleLasReglasDelFicheroDeDatos)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
    QStringList faltas;
    ficheroDeDatos(*db, faltas);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The same rules on a copy of the reference database with one seeded defect of each kind.
TEST(Reglas, SenalanLasFaltasDelFicheroDeDatos)
{
    testing_support::ScratchDir dir;
    const QString copia = CopiaReferencia(dir);
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    const QString objeto = QStringLiteral("UPDATE [OBJETOS] SET %1 WHERE [OBJETO] = '%2' AND [CAMPO] = '%3'");
    for (const QString& s : {
             // One statement can cause several faults, and the ten here give sixteen. Moving
             // NIF_DECLARANTE to 28 makes it clash with DECLARANTE.NIF and leaves it unread in
             // record 8. This change and the one to REFERENCIA take two counters away from that
             // record, so 76 and 84 are left without a giver.
             objeto.arg("[CONTADOR] = 28", "DATOS_ADICIONALES_R8", "NIF_DECLARANTE"),
             objeto.arg("[CONTADOR] = 0", "DATOS_ADICIONALES_R0", "TOT_RELACIONES"),
             objeto.arg("[TAG] = 'CENT'", "DECLARACION", "NUM_OPER"),
             objeto.arg("[TAG] = 'RD_46'", "RECTIFICACION", "NOM_D"),
             objeto.arg("[TAG] = 'RR_12'", "RECTIFICACION", "CLAVE_R"),
             objeto.arg("[CONTADOR] = 52", "RECTIFICACION", "NOM_R"),
             objeto.arg("[CONTADOR] = 0", "OPERACION", "MARCA"),
             objeto.arg("[CONTADOR] = 98", "DATOS_ADICIONALES_R8", "REFERENCIA"),
             QStringLiteral("UPDATE [MI_FORMATO_ENTRADA] SET [CONTADOR] = '49' WHERE [TIPO_REG] = '2' AND [NOMBRE] = "
                            "'BASE_IMP'"),
             QStringLiteral("UPDATE [MI_FORMATO_ENTRADA] SET [TIPO_DATO] = 'CENT' WHERE [TIPO_REG] = '9' AND "
                            "[NOMBRE] = 'BASE_IMP_RECT'"),
         })
        db->Execute(s);
    QStringList faltas;
    ficheroDeDatos(*db, faltas);
    // Both lists are sorted, since parts of the check walk hashes and their order can differ from
    // run to run.
    faltas.sort();
    // The change of BASE_IMP to counter 49 accounts for three of these: record 2 reads the counter
    // of the mark, no object gives it 49 because MARCA was set to 0, and the value of BASE_IMP
    // under 85 is no longer read.
    QStringList esperadas{
        "MI_FORMATO_ENTRADA 9.BASE_IMP_RECT: un importe sale en cifras (NUM), no CENT",
        "Registro 8: DECLARANTE.NIF y DATOS_ADICIONALES_R8.NIF_DECLARANTE comparten el contador 28",
        "Registro 0: ningún objeto da el contador 8",
        "Registro 8: ningún objeto da el contador 76",
        "OBJETOS DECLARACION.NUM_OPER: CENT en un LNG",
        "OBJETOS RECTIFICACION.NOM_D: RD_46 y su contador es 47",
        "OBJETOS RECTIFICACION.CLAVE_R: RR_12 no es un campo del registro 9",
        "OBJETOS RECTIFICACION.NOM_R: su contador 52 lo lee el registro 9",
        "Registro 9: RECTIFICACION.NOM_R y RECTIFICACION.BASE_IMP_R comparten el contador 52",
        "OBJETOS OPERACION.MARCA: el contador es 0 y ha de ser 49",
        "MI_FORMATO_ENTRADA 2 lee el contador 49 de la marca",
        "Registro 2: ningún objeto da el contador 49",
        "Registro 8: ningún objeto da el contador 84",
        "Registro 8: ningún campo lee DATOS_ADICIONALES_R8.REFERENCIA (contador 98)",
        "Registro 8: ningún campo lee DATOS_ADICIONALES_R8.NIF_DECLARANTE (contador 28)",
        "Registro 2: ningún campo lee OPERACION.BASE_IMP (contador 85)",
    };
    esperadas.sort();
    EXPECT_EQ(faltas, esperadas) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The faults that the rules every database keeps find in one database file; the rules of other files
// check their seeded copies with it.
QStringList FaltasDeReglasGenerales(const QString& fichero)
{
    // Follows the same steps as the CumplenLasReglas test but returns the list instead of judging
    // it. It stands outside the unnamed namespace so that other test files can link to it, while
    // the rule tables it uses stay private to this one.
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(fichero, false, true);
    QStringList faltas;
    for (const dao::TableDef& t : db->TableDefs()) {
        if (t.System)
            continue;
        for (const Regla& r : kReglasTabla)
            r.comprobar(*db, t, faltas);
    }
    // The path goes along because some rules look for the template beside the file or one folder
    // above. A copy with mappings or list definitions needs ZEZUVI12VB.MDB in one of those places,
    // or the missing template is reported as well.
    for (ReglaBase r : kReglasBase)
        r(*db, fichero, faltas);
    return faltas;
}
