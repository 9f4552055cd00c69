// The print module's parameter and message tables of the reference database (MI_PARAMETROS,
// MI_MENSAJES) against what the module asks of them and what the main program writes for it.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_prn_gmi {

using ReglaModuloImpresion = void (*)(dao::Database& db, QStringList& faltas);

// The parameters the print module asks for by name.
const char* const kParametrosDelModulo[] = {"F_DATOS",     "F_ERRORES",       "F_INTERNET", "F_PDF",
                                            "IDIOMA",      "IMPRESORA",       "COP_INT",    "COP_ADM",
                                            "SOLO_UN_DOC", "TIPO_CARACTERES", "UNIDAD",     "TIPO_ORIGEN"};

// The keys of section "Parametros" that the main program's presentation writes in a job's parameter
// file (ClsPresentacion::WriteParameterFile and the origin mark it adds).
const char* const kClavesEscritas[] = {
    "CopiasInteresado", "COPIASADMINISTRACION", "IMPRESORA",    "IDIOMA",     "FICHERODATOS",
    "FICHEROERRORES",   "FICHEROINTERNET",      "FormatoDatos", "TZK",        "OrigenGrabación",
    "PREVISUALIZAR",    "FicheroPDF",           "AbrirPDF",     "TIPO_ORIGEN"};

// The messages the print module and its output stage ask for, each under the type it is asked with.
struct MensajesPedidos {
    // Joined to the code as it stands, so it has to be in upper case to match the normalized keys
    // of the table.
    const char* tipo;
    // The list does not own its numbers. They last as long as the namespace-scope table below
    // because that is brace-initialized in place; an entry copied out of a temporary would be left
    // pointing at nothing.
    std::initializer_list<int> codigos;
};
// A code may appear under two types, as 874 does under MEN and GRV: they are two messages, since
// the type is part of the key.
const MensajesPedidos kMensajesPedidos[] = {
    {"MEN", {85, 86, 87, 88, 94, 98, 99, 102, 111, 114, 120, 149, 229, 300, 301, 302, 303, 305, 306, 307, 501, 502, 503, 874}},
    {"GRV",
     {4,   5,   6,   7,   8,   9,   12,  13,  50,  95,  308, 800, 801, 802, 803, 804, 805, 808, 809, 810, 811, 812, 814,
      815, 816, 817, 820, 826, 827, 837, 839, 841, 842, 843, 844, 845, 848, 850, 851, 852, 854, 855, 856, 857, 858, 859,
      860, 861, 862, 867, 869, 872, 873, 874, 875, 876, 877, 879, 880, 881, 882, 883, 884, 887, 888, 890, 891, 892}},
    {"AVI", {818, 819, 821, 822, 824, 849}},
};

// Spaces and case are kept, so that a fault quotes the cell as it is stored (' tzk ' with its
// blanks); the rules that need a looser comparison trim or fold the text themselves.
QString TextoImpresion(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Gives message types and codes one spelling: 'men' and ' 874' become MEN and 874.
QString Normalizado(const QVariant& v)
{
    return TextoImpresion(v).trimmed().toUpper();
}

// Calls porFila once per row, so a return inside the callback skips that row and not the rest. If
// the table is absent nothing is called and no fault is added; the test on the reference database
// has to assert that the table exists.
template <class F>
void PorParametro(dao::Database& db, F porFila)
{
    if (!db.FindTableDef(QStringLiteral("MI_PARAMETROS")))
        return;
    // This order is also the order of the faults. Rows with the same SECUENCIA follow by NOMBRE,
    // which decides which of two is taken as the repetition.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [MI_PARAMETROS] ORDER BY [SECUENCIA], [NOMBRE]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        porFila(*rs);
}

// The twelve names are there, each once without regard to case, and none is TZK.
void parametrosDelModulo(dao::Database& db, QStringList& faltas)
{
    // Checked here as well as in PorParametro: with no rows read, the last loop would otherwise
    // report the twelve names as missing.
    if (!db.FindTableDef(QStringLiteral("MI_PARAMETROS")))
        return;
    QHash<QString, int> vistos;
    PorParametro(db, [&](const dao::Recordset& rs) {
        const QString nombre = TextoImpresion(rs.Value(QStringLiteral("NOMBRE")));
        // Trimmed before comparing, so ' tzk ' is caught too. The count of names below folds case
        // but keeps spaces.
        if (nombre.trimmed().compare(QLatin1String("TZK"), Qt::CaseInsensitive) == 0)
            faltas << QStringLiteral("MI_PARAMETROS no puede tener el parámetro '%1'").arg(nombre);
        // Comparing with 2 reports a name once however many times it is repeated. F_DATOS takes
        // the count to 1 and f_datos, which folds to the same key, takes it to 2 and is quoted in
        // its own spelling.
        if (++vistos[nombre.toCaseFolded()] == 2)
            faltas << QStringLiteral("MI_PARAMETROS repite el nombre %1").arg(nombre);
    });
    for (const char* nombre : kParametrosDelModulo)
        if (!vistos.contains(QString::fromLatin1(nombre).toCaseFolded()))
            faltas << QStringLiteral("MI_PARAMETROS no tiene el parámetro %1").arg(QString::fromLatin1(nombre));
}

// SECUENCIA orders the definitions and numbers them: one number each.
void secuenciasUnicas(dao::Database& db, QStringList& faltas)
{
    // Each number with the name of the first row that had it, which the message about a later row
    // quotes.
    QHash<qlonglong, QString> vistas;
    PorParametro(db, [&](const dao::Recordset& rs) {
        const QString nombre = TextoImpresion(rs.Value(QStringLiteral("NOMBRE")));
        const QVariant secuencia = rs.Value(QStringLiteral("SECUENCIA"));
        // Null is set apart before the conversion, which would turn it into 0 and make two rows
        // without a number look like a repeated 0.
        if (!secuencia.isValid() || secuencia.isNull()) {
            faltas << QStringLiteral("MI_PARAMETROS %1 no tiene secuencia").arg(nombre);
            return;
        }
        const qlonglong n = secuencia.toLongLong();
        // The first holder stays in the table. With COP_INT and COPIAS both at 7, COP_INT is read
        // first and COPIAS is the one reported.
        if (vistas.contains(n))
            faltas << QStringLiteral("MI_PARAMETROS %1 repite la secuencia %2 de %3").arg(nombre).arg(n).arg(vistas[n]);
        else
            vistas.insert(n, nombre);
    });
}

// The kinds the manager checks and the rows the entry form builds.
void tiposDeParametroConocidos(dao::Database& db, QStringList& faltas)
{
    PorParametro(db, [&](const dao::Recordset& rs) {
        const QString nombre = TextoImpresion(rs.Value(QStringLiteral("NOMBRE")));
        const QString tipo = TextoImpresion(rs.Value(QStringLiteral("TIPO_DATO")));
        // An exact comparison: a null, a lower-case value or one with spaces is a fault. The two
        // checks are independent, so one row can give both, as COPIAS does with 'FECHA' and 'XYZ'.
        if (tipo != QLatin1String("NUM") && tipo != QLatin1String("TXT"))
            faltas << QStringLiteral("MI_PARAMETROS %1: el tipo '%2' no es NUM ni TXT").arg(nombre, tipo);
        const QString fila = TextoImpresion(rs.Value(QStringLiteral("TIPO_CONTROL_PANTALLA")));
        if (fila != QLatin1String("TXT") && fila != QLatin1String("SFC") && fila != QLatin1String("PRI"))
            faltas << QStringLiteral("MI_PARAMETROS %1: la fila '%2' no es TXT, SFC ni PRI").arg(nombre, fila);
    });
}

// A required parameter is read from a key the main program writes, in section "Parametros".
void obligatoriosEscritos(dao::Database& db, QStringList& faltas)
{
    // Folded because the written keys mix their case, and the lookup below folds the table's value
    // in the same way.
    QSet<QString> escritas;
    // Read as UTF-8 for the accent in OrigenGrabación; as Latin-1 it would become two other
    // characters and the key would not match.
    for (const char* clave : kClavesEscritas)
        escritas.insert(QString::fromUtf8(clave).toCaseFolded());
    PorParametro(db, [&](const dao::Recordset& rs) {
        // Any value but an exact 'S', null included, leaves the parameter out of this rule.
        if (TextoImpresion(rs.Value(QStringLiteral("OBLIGATORIO"))) != QLatin1String("S"))
            return;
        const QString nombre = TextoImpresion(rs.Value(QStringLiteral("NOMBRE")));
        const QString seccion = TextoImpresion(rs.Value(QStringLiteral("SECCION_INI")));
        const QString clave = TextoImpresion(rs.Value(QStringLiteral("ENTRADA_INI")));
        // Section and key must both fit. F_ERRORES moved to section 'Otra' is a fault although its
        // key FICHEROERRORES is among the written ones.
        if (seccion.trimmed().compare(QLatin1String("Parametros"), Qt::CaseInsensitive) != 0 ||
            !escritas.contains(clave.trimmed().toCaseFolded()))
            faltas << QStringLiteral("MI_PARAMETROS %1 es obligatorio y la presentación no escribe %2/%3")
                          .arg(nombre, seccion, clave);
    });
}

// The store keys a message by its type and code trimmed and upper-cased: one row each.
void mensajesSinRepetir(dao::Database& db, QStringList& faltas)
{
    if (!db.FindTableDef(QStringLiteral("MI_MENSAJES")))
        return;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO], [CODIGO] FROM [MI_MENSAJES] ORDER BY [TIPO], [CODIGO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    QSet<QString> vistos;
    for (; !rs->Eof(); rs->MoveNext()) {
        // The space keeps type and code apart within one text. The row (' 874', 'men') gives MEN
        // 874, the key of the message already there.
        const QString clave = Normalizado(rs->Value(0)) + QLatin1Char(' ') + Normalizado(rs->Value(1));
        // Unlike the names of parameters, a key found three times is reported twice, once for each
        // row after the first.
        if (vistos.contains(clave))
            faltas << QStringLiteral("MI_MENSAJES repite el mensaje %1").arg(clave);
        vistos.insert(clave);
    }
}

// Every message asked for is there under its type, with both texts.
void mensajesPedidos(dao::Database& db, QStringList& faltas)
{
    if (!db.FindTableDef(QStringLiteral("MI_MENSAJES")))
        return;
    QHash<QString, std::pair<QString, QString>> textos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO], [CODIGO], [DES_CAS], [DES_EUS] FROM [MI_MENSAJES]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    // insert replaces the value of a key already present, so of two rows with one key the last
    // read supplies the texts; the repetition itself is left to mensajesSinRepetir.
    for (; !rs->Eof(); rs->MoveNext())
        textos.insert(Normalizado(rs->Value(0)) + QLatin1Char(' ') + Normalizado(rs->Value(1)),
                      {TextoImpresion(rs->Value(2)), TextoImpresion(rs->Value(3))});
    for (const MensajesPedidos& m : kMensajesPedidos)
        for (int codigo : m.codigos) {
            // The code is padded with zeros to three digits, so 4 under GRV is looked up as "GRV
            // 004" and 85 under MEN as "MEN 085". A row whose code is stored as 85 would not be
            // found.
            const QString clave = QString::fromLatin1(m.tipo) + QLatin1Char(' ') +
                                  QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
            const auto it = textos.constFind(clave);
            // The iterator points at no entry here, so the two texts must not be looked at.
            if (it == textos.constEnd()) {
                faltas << QStringLiteral("MI_MENSAJES no tiene el mensaje %1").arg(clave);
                continue;
            }
            // A null text and one of blanks alone both count as missing, and each language is
            // reported separately.
            if (it->first.trimmed().isEmpty())
                faltas << QStringLiteral("MI_MENSAJES %1 no tiene texto en castellano").arg(clave);
            if (it->second.trimmed().isEmpty())
                faltas << QStringLiteral("MI_MENSAJES %1 no tiene texto en euskera").arg(clave);
        }
}

// The order of the rules is the order of their faults, which the seeded test compares in full. A
// rule added here needs this signature, and a defect of its own in that test.
const ReglaModuloImpresion kReglasModuloImpresion[] = {parametrosDelModulo,       secuenciasUnicas,
                                                       tiposDeParametroConocidos, obligatoriosEscritos,
                                                       mensajesSinRepetir,        mensajesPedidos};

// The rules share one list and none stops the next, so a single run shows the faults of both
// tables.
QStringList FaltasModuloImpresion(dao::Database& db)
{
    QStringList faltas;
    for (ReglaModuloImpresion r : kReglasModuloImpresion)
        r(db, faltas);
    return faltas;
}

QString ReferenciaEnviada()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_prn_gmi

TEST(BaseReferencia, CumpleLasReglasDelModuloDeImpresion)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_prn_gmi::ReferenciaEnviada(), false, true);
    // The rules return without faults when their table is missing, so without these two assertions
    // a database lacking both would pass.
    ASSERT_TRUE(db->FindTableDef(QStringLiteral("MI_PARAMETROS")));
    ASSERT_TRUE(db->FindTableDef(QStringLiteral("MI_MENSAJES")));
    const QStringList faltas = reglas_prn_gmi::FaltasModuloImpresion(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The same rules on a copy of the reference database with one seeded defect of each kind.
TEST(Reglas, SenalanLasFaltasDelModuloDeImpresion)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_prn_gmi::ReferenciaEnviada(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // The order matters: the rows are saved in PARAMETROS_COPIA before the table is dropped, and
    // SELECT * and the positional VALUES rely on both tables having the same columns in the same
    // order. The new key N takes the old SECUENCIA, which frees SECUENCIA itself to hold a
    // repeated 7 (N 22) and a null (N 23). UNIDAD is left out on the way back, and the rows added
    // after that use N from 20 on.
    for (const char* s : {
             // Without its key on the name, so that names may repeat.
             "CREATE TABLE [PARAMETROS_COPIA] ([N] LONG PRIMARY KEY, [NOMBRE] TEXT(50), [SECCION_INI] TEXT(50), "
             "[ENTRADA_INI] TEXT(50), [VALOR_DEFECTO] TEXT(255), [OBLIGATORIO] TEXT(1), [TIPO_DATO] TEXT(10), "
             "[TIPO_CONTROL_PANTALLA] TEXT(10), [SECUENCIA] LONG)",
             "INSERT INTO [PARAMETROS_COPIA] SELECT [SECUENCIA] AS [N], [NOMBRE], [SECCION_INI], [ENTRADA_INI], "
             "[VALOR_DEFECTO], [OBLIGATORIO], [TIPO_DATO], [TIPO_CONTROL_PANTALLA], [SECUENCIA] FROM [MI_PARAMETROS]",
             "DROP TABLE [MI_PARAMETROS]",
             "CREATE TABLE [MI_PARAMETROS] ([N] LONG PRIMARY KEY, [NOMBRE] TEXT(50), [SECCION_INI] TEXT(50), "
             "[ENTRADA_INI] TEXT(50), [VALOR_DEFECTO] TEXT(255), [OBLIGATORIO] TEXT(1), [TIPO_DATO] TEXT(10), "
             "[TIPO_CONTROL_PANTALLA] TEXT(10), [SECUENCIA] LONG)",
             "INSERT INTO [MI_PARAMETROS] SELECT * FROM [PARAMETROS_COPIA] WHERE [NOMBRE] <> 'UNIDAD'",
             "INSERT INTO [MI_PARAMETROS] VALUES (20, 'f_datos', 'Parametros', 'Otro', '', 'N', 'TXT', 'TXT', 20)",
             "INSERT INTO [MI_PARAMETROS] VALUES (21, ' tzk ', 'Parametros', 'TZK', 'N', 'N', 'TXT', 'TXT', 21)",
             "INSERT INTO [MI_PARAMETROS] VALUES (22, 'COPIAS', 'Parametros', 'Copias', '0', 'N', 'FECHA', 'XYZ', 7)",
             "INSERT INTO [MI_PARAMETROS] VALUES (23, 'DESTINO', 'Parametros', 'Destino', '', 'S', 'TXT', 'SFC', NULL)",
             "UPDATE [MI_PARAMETROS] SET [SECCION_INI] = 'Otra' WHERE [NOMBRE] = 'F_ERRORES'",
             "INSERT INTO [MI_MENSAJES] VALUES (' 874', 'men', 'a', 'b')",
             "DELETE FROM [MI_MENSAJES] WHERE [TIPO] = 'GRV' AND [CODIGO] = '841'",
             "UPDATE [MI_MENSAJES] SET [DES_EUS] = ' ' WHERE [TIPO] = 'AVI' AND [CODIGO] = '849'",
             "UPDATE [MI_MENSAJES] SET [DES_CAS] = NULL WHERE [TIPO] = 'MEN' AND [CODIGO] = '114'",
             "UPDATE [MI_MENSAJES] SET [TIPO] = 'MEN' WHERE [TIPO] = 'GRV' AND [CODIGO] = '308'",
         })
        db->Execute(QString::fromUtf8(s));
    const QStringList faltas = reglas_prn_gmi::FaltasModuloImpresion(*db);
    // Grouped by rule and, within a rule, by its reading order: DESTINO, with a null SECUENCIA,
    // comes before F_ERRORES, and messages follow the list of those asked for (MEN, GRV, AVI).
    // Moving GRV 308 to MEN gives one fault, the missing GRV 308, since no rule objects to a
    // message that is not asked for.
    EXPECT_EQ(faltas, (QStringList{
                          "MI_PARAMETROS repite el nombre f_datos",
                          "MI_PARAMETROS no puede tener el parámetro ' tzk '",
                          "MI_PARAMETROS no tiene el parámetro UNIDAD",
                          "MI_PARAMETROS DESTINO no tiene secuencia",
                          "MI_PARAMETROS COPIAS repite la secuencia 7 de COP_INT",
                          "MI_PARAMETROS COPIAS: el tipo 'FECHA' no es NUM ni TXT",
                          "MI_PARAMETROS COPIAS: la fila 'XYZ' no es TXT, SFC ni PRI",
                          "MI_PARAMETROS DESTINO es obligatorio y la presentación no escribe Parametros/Destino",
                          "MI_PARAMETROS F_ERRORES es obligatorio y la presentación no escribe Otra/FICHEROERRORES",
                          "MI_MENSAJES repite el mensaje MEN 874",
                          "MI_MENSAJES MEN 114 no tiene texto en castellano",
                          "MI_MENSAJES no tiene el mensaje GRV 308",
                          "MI_MENSAJES no tiene el mensaje GRV 841",
                          "MI_MENSAJES AVI 849 no tiene texto en euskera",
                      }))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}
