// The attached documents' reference data: the periods, objects and messages of DED12.MDB and the
// models, concepts and organ of REZIRE12.DOZ, checked against what the library relies on.
#include "dao/Dao.h"
#include "support/TestEnv.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

// Declared outside the unnamed namespace on purpose: inside it, the same line would declare
// another function, local to this translation unit, and the call in the test below would not link
// to the general rules.
QStringList FaltasDeReglasGenerales(const QString& fichero);

namespace {

// Null becomes an empty text, so a null and an empty field fail or pass the rules alike.
QString TextoDoc(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Calls `porFila` with every row of `sql` when the database has `tabla`.
template <class F>
void FilasDoc(dao::Database& db, const char* tabla, const QString& sql, F porFila)
{
    // A base without the table is passed over silently. This is what lets FaltasDocumentos run the
    // same rules on both bases, each of which has only some of the tables.
    if (!db.FindTableDef(QString::fromUtf8(tabla)))
        return;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly);
    // The callback receives the one recordset that moves along, not a copy of the row, so it must
    // take out the values it wants to keep before returning.
    for (; !rs->Eof(); rs->MoveNext())
        porFila(*rs);
}

// The periods' statements pick the year by VALOR "0", the quarters by a numeric value above zero and
// the months by a VALOR that is no number: each period must be of exactly one kind.
void periodosDeUnaClase(dao::Database& db, QStringList& faltas)
{
    // Without the table, or with one lacking the TXTCAS column, the whole rule is skipped,
    // including the totals at the end, which would otherwise report zero years and zero quarters.
    const auto t = db.FindTableDef(QStringLiteral("LISTA_PERIODOS"));
    if (!t || t->FieldIndex(QStringLiteral("TXTCAS")) < 0)
        return;
    int anuales = 0;
    QSet<int> trimestres;
    QSet<QString> ordenes;
    FilasDoc(db, "LISTA_PERIODOS", QStringLiteral("SELECT [VALOR], [ORDEN] FROM [LISTA_PERIODOS] ORDER BY [ORDEN]"),
             [&](const dao::Recordset& rs) {
                 const QString valor = TextoDoc(rs.Value(0));
                 const QString orden = TextoDoc(rs.Value(1));
                 // Two periods with the same ORDEN would have no defined order between them.
                 if (ordenes.contains(orden))
                     faltas << QStringLiteral("LISTA_PERIODOS %1: el ORDEN %2 se repite").arg(valor, orden);
                 ordenes.insert(orden);
                 // Must come before the numeric test: "0" is a number too and would be reported
                 // there as a quarter out of range. The return leaves only this row's callback,
                 // not the rule.
                 if (valor == QLatin1String("0")) {
                     ++anuales;
                     return;
                 }
                 // Val reads the number a text begins with and gives 0 when there is none: "1T"
                 // gives 1 and "M02" gives 0. IsNumeric looks at the whole text, and the two
                 // together separate quarters, months and faulty mixtures.
                 const double numero = vb::Val(valor);
                 if (vb::IsNumeric(QVariant(valor))) {
                     // The comparison with int rejects fractions such as 1.5. Quarters are
                     // compared by number and not by text, so "01" repeats "1"; of the two, the
                     // one with the later ORDEN is reported.
                     if (numero != int(numero) || numero < 1 || numero > 4 || trimestres.contains(int(numero)))
                         faltas << QStringLiteral("LISTA_PERIODOS %1: un trimestre es 1, 2, 3 o 4, una vez").arg(valor);
                     // Inserting a repeated quarter leaves the set as it was, so an added "01"
                     // gives its own fault but does not disturb the count of four below.
                     trimestres.insert(int(numero));
                 } else if (numero != 0) {
                     faltas << QStringLiteral("LISTA_PERIODOS %1: un mes no puede empezar por un número").arg(valor);
                 }
             });
    // Also catches a year whose VALOR was changed to something like "X", which passes above as a
    // month and shows only in this total.
    if (anuales != 1)
        faltas << QStringLiteral("LISTA_PERIODOS: %1 períodos con VALOR '0', ha de haber uno").arg(anuales);
    if (trimestres.size() != 4)
        faltas << QStringLiteral("LISTA_PERIODOS: %1 trimestres, ha de haber cuatro").arg(trimestres.size());
}

// The windows whose names the documents' properties carry as TAG.
const QSet<QString> kPantallas = {"F_CAB_REQ",       "F_CAB_REC",        "F_REQ_PERSONAS",   "F_REC_PERSONAS",
                                  "F_RECU_PERSONAS", "F_IDENTIFICACION", "F_SOL_SUSPENSION", "F_ALEG_DOCU"};

// The two prefixes build the names of the properties that must be required: prefijo for the
// exercise and the period, contribuyente for the NIF and the name. In RECURSO they are RECU_ and
// RECU_REC_.
struct DocumentoDef {
    const char* objeto;
    const char* prefijo;
    const char* contribuyente;
};
const DocumentoDef kDocumentosDef[] = {
    {"CONTESTACION", "CONT_", "CONT_CON_"}, {"RECTIFICACION", "RECT_", "RECT_CON_"}, {"RECURSO", "RECU_", "RECU_REC_"}};

// The documents' objects: the tags name windows, the validations find their required properties and
// their data types, the marks hold "S" or "N".
void objetosDeDocumentos(dao::Database& db, QStringList& faltas)
{
    for (const DocumentoDef& d : kDocumentosDef) {
        const QString objeto = QString::fromUtf8(d.objeto);
        // Filled while the rows are read and consulted after the loop, since the required
        // properties may come at any position.
        QHash<QString, QString> obligatorio;
        bool hay = false;
        // The values are read by position below, from 0 for CAMPO to 8 for NUM, so a column added
        // in the middle of the SELECT shifts those after it.
        auto rs =
            db.OpenRecordset(QStringLiteral("SELECT [CAMPO], [TAG], [OBLIGATORIO], [TIPO], [TIPO_DATO], [DES_CAS], "
                                            "[DES_EUS], [VAL_DEF], [NUM] FROM [OBJETOS] WHERE [OBJETO] = ? "
                                            "ORDER BY [ORDEN]"),
                             {objeto}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            hay = true;
            const QString campo = TextoDoc(rs->Value(0));
            const QString nombre = QStringLiteral("OBJETOS %1.%2").arg(objeto, campo);
            // Trimmed and put in capitals, so neither blanks nor case make a tag differ from the
            // names in kPantallas, which are all in capitals.
            const QString tag = TextoDoc(rs->Value(1)).trimmed().toUpper();
            const QString tipo = TextoDoc(rs->Value(3));
            const QString tipoDato = TextoDoc(rs->Value(4));
            obligatorio.insert(campo, TextoDoc(rs->Value(2)));
            if (!tag.isEmpty() && !kPantallas.contains(tag))
                faltas << QStringLiteral("%1: el TAG %2 no es una ventana de los documentos").arg(nombre, tag);
            // The exercise and the period are required by the validations themselves, untagged.
            const bool ejercicioOPeriodo = campo == QString::fromUtf8(d.prefijo) + QStringLiteral("EJERCICIO") ||
                                           campo == QString::fromUtf8(d.prefijo) + QStringLiteral("PERIODO");
            // A required property that no window edits could not be filled in by the user.
            if (!ejercicioOPeriodo && tag.isEmpty() && TextoDoc(rs->Value(2)) == QLatin1String("S"))
                faltas << QStringLiteral("%1: es obligatoria y ninguna ventana la edita").arg(nombre);
            // Only these three pairs agree; an empty or unknown TIPO_DATO is reported as well.
            const bool tiposCasan = (tipoDato == QLatin1String("TEXTO") && tipo == QLatin1String("STR")) ||
                                    (tipoDato == QLatin1String("ENTERO") && tipo == QLatin1String("LNG")) ||
                                    (tipoDato == QLatin1String("IMPORTE") && tipo == QLatin1String("CUR"));
            if (!tiposCasan)
                faltas << QStringLiteral("%1: TIPO_DATO %2 con TIPO %3").arg(nombre, tipoDato, tipo);
            if (TextoDoc(rs->Value(5)).trimmed().isEmpty() || TextoDoc(rs->Value(6)).trimmed().isEmpty())
                faltas << QStringLiteral("%1: le falta una descripción").arg(nombre);
            // A mark is recognised by being a text whose NUM is 1. A null NUM converts to 0 and so
            // is not taken for one.
            if (tipo == QLatin1String("STR") && rs->Value(8).toLongLong() == 1 &&
                TextoDoc(rs->Value(7)) != QLatin1String("N"))
                faltas << QStringLiteral("%1: una marca empieza en 'N'").arg(nombre);
        }
        // An object with no rows at all is passed over, without a fault for each of its required
        // properties.
        if (!hay)
            continue;
        const QString p = QString::fromUtf8(d.prefijo), c = QString::fromUtf8(d.contribuyente);
        // A property that does not exist gives an empty text here, so it is reported just like one
        // marked "N".
        for (const QString& requerida : {p + QStringLiteral("EJERCICIO"), p + QStringLiteral("PERIODO"),
                                         c + QStringLiteral("NIF"), c + QStringLiteral("NOM")})
            if (obligatorio.value(requerida) != QLatin1String("S"))
                faltas << QStringLiteral("OBJETOS %1.%2 ha de ser obligatoria").arg(objeto, requerida);
    }
}

// The messages the documents and their validations show, in both languages.
void mensajesDeDocumentos(dao::Database& db, QStringList& faltas)
{
    // The codes are listed one by one because they are not continuous: GRV goes from 4 to 6.
    const struct {
        const char* grupo;
        int codigo;
    } mensajes[] = {{"CLS", 1}, {"CLS", 2}, {"CLS", 3}, {"CLS", 4}, {"CLS", 5},  {"GRV", 1},  {"GRV", 2},
                    {"GRV", 3}, {"GRV", 4}, {"GRV", 6}, {"AVI", 1}, {"PAN", 27}, {"PAN", 28}, {"PAN", 29}};
    for (const auto& m : mensajes) {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT [TXT_CAS], [TXT_EUS] FROM [MENSAJES] WHERE [OBJETO] = ? AND [CODIGO] = ?"),
            {QString::fromUtf8(m.grupo), m.codigo}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        // Eof is tested first, so the values are read only when a row was found. A missing message
        // and a blank text in either language give the same fault.
        if (rs->Eof() || TextoDoc(rs->Value(0)).trimmed().isEmpty() || TextoDoc(rs->Value(1)).trimmed().isEmpty())
            faltas << QStringLiteral("MENSAJES %1 %2 no tiene sus dos textos")
                          .arg(QString::fromUtf8(m.grupo))
                          .arg(m.codigo);
    }
}

// The concept at position i of a header's list is the one numbered i + 1.
void conceptosSinHuecos(dao::Database& db, QStringList& faltas)
{
    qlonglong esperado = 1;
    FilasDoc(db, "DA_CONCEPTOS", QStringLiteral("SELECT [INDEX] FROM [DA_CONCEPTOS] ORDER BY [INDEX]"),
             [&](const dao::Recordset& rs) {
                 const qlonglong indice = rs.Value(0).toLongLong();
                 if (indice != esperado)
                     faltas << QStringLiteral("DA_CONCEPTOS: el concepto %1 va donde el %2").arg(indice).arg(esperado);
                 // Continues from the number found instead of counting up by one, so a gap is
                 // reported once: with 1, 2, 4, 5 only the 4 is reported, and the 5 is then as
                 // expected. A repeated number is reported too, since 1, 1 finds 1 where 2
                 // belongs.
                 esperado = indice + 1;
             });
}

// Only a single organ row is read.
void unOrgano(dao::Database& db, QStringList& faltas)
{
    if (!db.FindTableDef(QStringLiteral("DA_ORGANO")))
        return;
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [DA_ORGANO]"), dao::dbOpenSnapshot, dao::dbForwardOnly);
    // COUNT(*) always returns one row, even for an empty table, so the value is read without
    // testing Eof; an empty DA_ORGANO is reported as having 0 rows.
    if (rs->Value(0).toLongLong() != 1)
        faltas << QStringLiteral("DA_ORGANO tiene %1 filas, ha de tener una").arg(rs->Value(0).toLongLong());
}

// Every model offered has a concept, through which the header chooses it; every kind of period is known.
void modelosConConcepto(dao::Database& db, QStringList& faltas)
{
    // All the concepts' models are gathered before the second query runs, because each offered
    // model is looked up in the full set.
    QSet<QString> modelos;
    FilasDoc(db, "DA_CONCEPTOS", QStringLiteral("SELECT [MODELO] FROM [DA_CONCEPTOS]"),
             [&](const dao::Recordset& rs) { modelos.insert(TextoDoc(rs.Value(0))); });
    FilasDoc(db, "DA_MOD_EJ_PER",
             QStringLiteral("SELECT [MODELO], [EJERCICIO], [TIPO_PERIODO] FROM [DA_MOD_EJ_PER] ORDER BY 1, 2, 3"),
             [&](const dao::Recordset& rs) {
                 const QString modelo = TextoDoc(rs.Value(0));
                 if (!modelos.contains(modelo))
                     faltas << QStringLiteral("DA_MOD_EJ_PER: el modelo %1 no tiene concepto").arg(modelo);
                 modelos.insert(modelo); // once per model
                 // Checked for each row, whether or not its model was reported, so a single row
                 // can give two faults.
                 const QString tipo = TextoDoc(rs.Value(2));
                 if (tipo != QLatin1String("A") && tipo != QLatin1String("T") && tipo != QLatin1String("M"))
                     faltas << QStringLiteral("DA_MOD_EJ_PER %1 %2: el tipo de período '%3' no es A, T ni M")
                                   .arg(modelo, TextoDoc(rs.Value(1)), tipo);
             });
}

// Runs all the rules on one base and returns their faults in a fixed order. Most rules decide by
// the tables present whether they apply; those of objects and messages depend on the file as well.
QStringList FaltasDocumentos(const QString& fichero)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(fichero, false, true);
    QStringList faltas;
    periodosDeUnaClase(*db, faltas);
    // Having OBJETOS is not enough: the file's name must end in DED12.MDB, in capitals. A copy
    // under another name would skip these two rules, which is why the fixture keeps the names.
    if (db->FindTableDef(QStringLiteral("OBJETOS")) && fichero.endsWith(QLatin1String("DED12.MDB"))) {
        objetosDeDocumentos(*db, faltas);
        mensajesDeDocumentos(*db, faltas);
    }
    conceptosSinHuecos(*db, faltas);
    unOrgano(*db, faltas);
    modelosConConcepto(*db, faltas);
    return faltas;
}

QString Enviada(const char* nombre)
{
    return QDir(testing_support::ProgramDir()).filePath(QString::fromUtf8(nombre));
}

// The name of the base heads the message, since both go through the same expectation.
TEST(BasesDocumentos, CumplenLasReglasDeLosDocumentos)
{
    for (const char* base : {"_DA/DED12.MDB", "REZIRE12.DOZ"}) {
        const QStringList faltas = FaltasDocumentos(Enviada(base));
        EXPECT_TRUE(faltas.isEmpty()) << base << "\n" << qPrintable(faltas.join(QLatin1Char('\n')));
    }
}

// Writable copies of the shipped REZIRE12.DOZ and DED12.MDB, the latter in "_DA" beside the template.
class CopiasDocumentos : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from fresh copies and the
    // faults sown by one do not reach the next.
    void SetUp() override
    {
        // QFile::copy does not create folders, so "_DA" must exist before its database is copied.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("_DA")));
        for (const char* f : {"REZIRE12.DOZ", "ZEZUVI12VB.MDB", "_DA/DED12.MDB"}) {
            const QString copia = dir.file(QString::fromUtf8(f));
            ASSERT_TRUE(QFile::copy(Enviada(f), copia)) << f;
            // The copy inherits the source's permissions; without this, a read-only source would
            // leave a copy that Ejecutar could not change.
            QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
        }
    }
    // Runs the statements in order on one of the copies. The database is closed and the engine
    // destroyed on return, so the changes are complete before the rules open the file again.
    void Ejecutar(const char* base, const QStringList& sentencias)
    {
        dao::DBEngine engine;
        auto db = engine.OpenDatabase(dir.file(QString::fromUtf8(base)), false, false);
        for (const QString& s : sentencias)
            db->Execute(s);
        db->Close();
    }
    testing_support::ScratchDir dir;
};

TEST_F(CopiasDocumentos, LasReglasSenalanLasFaltasSembradas)
{
    // The row added for model 303 breaks two rules at once: the model has no concept and "S" is no
    // kind of period. Renumbering concept 1 as 3 makes 3 the first number read, where 1 is
    // expected.
    Ejecutar("REZIRE12.DOZ", {"UPDATE [DA_CONCEPTOS] SET [INDEX] = 3 WHERE [INDEX] = 1",
                              "INSERT INTO [DA_ORGANO] ([INDEX], [ORG_CAS], [ORG_EUS]) VALUES (2, 'Otro', 'Beste')",
                              "INSERT INTO [DA_MOD_EJ_PER] VALUES ('303', 2012, 'S')"});
    // The last statement breaks no rule of the documents: it points a connection at a property
    // that does not exist, and only the general rules at the end of the test report it.
    Ejecutar("_DA/DED12.MDB",
             {"UPDATE [LISTA_PERIODOS] SET [VALOR] = '01' WHERE [VALOR] = 'M01'",
              "UPDATE [OBJETOS] SET [TAG] = 'F_OTRA' WHERE [CAMPO] = 'CONT_MODELO'",
              "UPDATE [OBJETOS] SET [OBLIGATORIO] = 'N' WHERE [CAMPO] = 'RECT_PERIODO'",
              "UPDATE [OBJETOS] SET [VAL_DEF] = 'S' WHERE [CAMPO] = 'RECU_AVAL'",
              "DELETE FROM [MENSAJES] WHERE [OBJETO] = 'GRV' AND [CODIGO] = 6",
              "UPDATE [INTERFACES_BAS] SET [PROPIEDAD] = 'CONT_NADA' WHERE [CONEXION] = 'REQ_ALEGACION' AND "
              "[CAMPO] = 'ALEGACION'"});
    EXPECT_EQ(FaltasDocumentos(dir.file("REZIRE12.DOZ")),
              (QStringList{"DA_CONCEPTOS: el concepto 3 va donde el 1", "DA_ORGANO tiene 2 filas, ha de tener una",
                           "DA_MOD_EJ_PER: el modelo 303 no tiene concepto",
                           "DA_MOD_EJ_PER 303 2012: el tipo de período 'S' no es A, T ni M"}));
    // Five faults for six statements. "01" is reported as a repeated quarter and not as a month,
    // because the whole text is numeric, and the total of quarters stays at four.
    EXPECT_EQ(
        FaltasDocumentos(dir.file("_DA/DED12.MDB")),
        (QStringList{"LISTA_PERIODOS 01: un trimestre es 1, 2, 3 o 4, una vez",
                     "OBJETOS CONTESTACION.CONT_MODELO: el TAG F_OTRA no es una ventana de los documentos",
                     "OBJETOS RECTIFICACION.RECT_PERIODO ha de ser obligatoria",
                     "OBJETOS RECURSO.RECU_AVAL: una marca empieza en 'N'", "MENSAJES GRV 6 no tiene sus dos textos"}));
    // The general rules hold every connection to OBJETOS and to the template.
    EXPECT_EQ(
        FaltasDeReglasGenerales(dir.file("_DA/DED12.MDB")),
        QStringList{"INTERFACES_BAS REQ_ALEGACION DA_REQUERIMIENTO.ALEGACION: la propiedad CONTESTACION.CONT_NADA "
                    "no está en OBJETOS"});
}

// Covers the two branches the test above does not reach: a text that begins with a number without
// being one, and a wrong total of years.
TEST_F(CopiasDocumentos, UnMesQueEmpiezaPorNumeroOUnAnioQueFaltaSeSenalan)
{
    Ejecutar("_DA/DED12.MDB", {"UPDATE [LISTA_PERIODOS] SET [VALOR] = '1T' WHERE [VALOR] = 'M02'",
                               "UPDATE [LISTA_PERIODOS] SET [VALOR] = 'X' WHERE [VALOR] = '0'"});
    // "1T" is reported by its own row. "X" gives no fault as a row, since it reads as a month, and
    // shows only as the missing year.
    EXPECT_EQ(FaltasDocumentos(dir.file("_DA/DED12.MDB")),
              (QStringList{"LISTA_PERIODOS 1T: un mes no puede empezar por un número",
                           "LISTA_PERIODOS: 0 períodos con VALOR '0', ha de haber uno"}));
}

} // namespace
