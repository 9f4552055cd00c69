// The import manager's reference data in REZIRE12.DOZ: every message key the library uses has both
// texts, and the importable entities name entities and record formats that exist and carry the
// texts the wizard shows.
#include "DKLIB_GIMP/Library.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Null becomes an empty string, and the text is otherwise left as stored. Trimming is left to the
// callers because the column headings are compared exactly.
QString TextoImportacion(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Message faults come first, in the order of the library's keys, then the faults of each entity in
// ORDEN. The checks do not stop at the first fault, so one run lists them all.
QStringList FaltasImportacion(const QString& referencia)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(referencia, false, true);
    QStringList faltas;

    // The messages: each key listed once by the library, present with a text in each language.
    const QStringList claves = DKLIB_GIMP::MessageKeys();
    QSet<QString> vistas;
    // Repeated keys are looked for in a pass of their own, so those faults come before the ones
    // about texts.
    for (const QString& clave : claves) {
        if (vistas.contains(clave))
            faltas << QStringLiteral("la biblioteca repite la clave %1").arg(clave);
        vistas.insert(clave);
    }
    for (const QString& clave : claves) {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT [DES_CAS], [DES_EUS] FROM [IMPORTACION_MENSAJES] WHERE [CODIGO] = ?"), {clave},
            dao::dbOpenSnapshot, dao::dbForwardOnly);
        // Without a row there are no texts to read, so the key gives one fault and not three.
        if (rs->Eof()) {
            faltas << QStringLiteral("IMPORTACION_MENSAJES no tiene %1").arg(clave);
            continue;
        }
        // A text of blanks counts as missing. Each language is tested on its own, so one message
        // can give two faults.
        if (TextoImportacion(rs->Value(0)).trimmed().isEmpty())
            faltas << QStringLiteral("IMPORTACION_MENSAJES %1 no tiene texto en castellano").arg(clave);
        if (TextoImportacion(rs->Value(1)).trimmed().isEmpty())
            faltas << QStringLiteral("IMPORTACION_MENSAJES %1 no tiene texto en euskera").arg(clave);
    }

    // The entities.
    QSet<QString> entidades;
    {
        // All entity names are gathered before the rules run, because an entity may name a parent
        // or an associate that comes later in ORDEN.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT [ENTIDAD] FROM [IMPORTACION_ENTIDADES]"),
                                    dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext())
            entidades.insert(TextoImportacion(rs->Value(0)).trimmed().toUpper());
    }
    QSet<QString> formatos;
    {
        // The record formats are the distinct TIPO_REG values, normalised like the entity names so
        // that blanks and capitals do not matter in the lookups.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT DISTINCT [TIPO_REG] FROM [MI_FORMATO_ENTRADA]"),
                                    dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext())
            formatos.insert(TextoImportacion(rs->Value(0)).trimmed().toUpper());
    }
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [IMPORTACION_ENTIDADES] ORDER BY [ORDEN]"),
                                dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Reads a column of the row on which rs stands at that moment, so it follows the loop and
        // must not be called past the end. The text comes back untrimmed.
        const auto valor = [&](const char* columna) {
            return TextoImportacion(rs->Value(QString::fromLatin1(columna)));
        };
        const QString entidad = valor("ENTIDAD").trimmed().toUpper();
        const QString nombre = QStringLiteral("IMPORTACION_ENTIDADES ") + entidad;
        // A blank PADRE is looked up like any other name, so leaving the column empty does not
        // satisfy the rule. An entity that names itself does.
        if (!entidades.contains(valor("PADRE").trimmed().toUpper()))
            faltas << QStringLiteral("%1: PADRE %2 no es una entidad").arg(nombre, valor("PADRE"));
        // The column is a comma-separated list and may be empty, in which case nothing is checked.
        // 'OPERACION, PERCEPTOR' splits into two names; the blank before the second is trimmed,
        // and only PERCEPTOR is reported.
        for (const QString& asociada : valor("ENTIDAD_ASOCIADA").split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!entidades.contains(asociada.trimmed().toUpper()))
                faltas << QStringLiteral("%1: ENTIDAD_ASOCIADA %2 no es una entidad").arg(nombre, asociada.trimmed());
        // An unknown format also finds no fields in the query further down, so it gives this one
        // fault and none about headings.
        if (!formatos.contains(valor("TIPO_REGISTRO").trimmed().toUpper()))
            faltas << QStringLiteral("%1: TIPO_REGISTRO %2 no es un formato de MI_FORMATO_ENTRADA")
                          .arg(nombre, valor("TIPO_REGISTRO"));
        for (const char* columna :
             {"DES_PLURAL_CAS", "DES_PLURAL_EUS", "RECHAZO_CAS", "RECHAZO_EUS", "FRASE1_CAS", "FRASE1_EUS"})
            if (valor(columna).trimmed().isEmpty())
                faltas << QStringLiteral("%1: %2 está vacío").arg(nombre, QString::fromLatin1(columna));
        // An entity that asks about existing data supplies all four sentences in its language.
        for (const char* idioma : {"_CAS", "_EUS"}) {
            const QString sufijo = QString::fromLatin1(idioma);
            // A FRASE1 of exactly "-" frees sentences 2 to 4 of that language; the other language
            // is decided separately. An empty FRASE1 was reported above and does not free them.
            // The temporary byte array lives until the end of the whole expression, so the pointer
            // stays valid during the call.
            if (valor(("FRASE1" + sufijo).toLatin1().constData()) == QLatin1String("-"))
                continue;
            // Starts at 2 because FRASE1 is already in the list of required columns. For n = 3 and
            // "_EUS" the column is FRASE3_EUS.
            for (int n = 2; n <= 4; ++n) {
                const QString columna = QStringLiteral("FRASE%1").arg(n) + sufijo;
                if (valor(columna.toLatin1().constData()).trimmed().isEmpty())
                    faltas << QStringLiteral("%1: %2 está vacío").arg(nombre, columna);
            }
        }
        // Every field the entity's grid shows has its heading in both languages, the Spanish one being
        // the field's description.
        auto campos = db->OpenRecordset(
            QStringLiteral(
                "SELECT [NOMBRE], [TIPO_VISOR], [DESCRIPCION] FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = ? "
                "ORDER BY [ORDEN]"),
            {valor("TIPO_REGISTRO").trimmed()}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !campos->Eof(); campos->MoveNext()) {
            // Kept untrimmed, since the Spanish heading must equal it character by character.
            const QString descripcion = TextoImportacion(campos->Value(2));
            // A field without a description needs no heading, whatever its TIPO_VISOR says.
            bool oculto = descripcion.isEmpty();
            // TIPO_VISOR is a comma-separated list, and either of these two words anywhere in it
            // hides the field, in capitals or not. The empty part that an empty column yields
            // matches neither.
            for (const QString& v : TextoImportacion(campos->Value(1)).split(QLatin1Char(',')))
                oculto = oculto || v.trimmed().toUpper() == QLatin1String("FILLER") ||
                         v.trimmed().toUpper() == QLatin1String("IMPORTACION_OCULTO");
            if (oculto)
                continue;
            // The key is built from the field name, as in COL_TELEFONO for TELEFONO, and not taken
            // from MessageKeys().
            const QString clave = QStringLiteral("COL_") + TextoImportacion(campos->Value(0)).trimmed().toUpper();
            auto titulo = db->OpenRecordset(
                QStringLiteral("SELECT [DES_CAS], [DES_EUS] FROM [IMPORTACION_MENSAJES] WHERE [CODIGO] = ?"), {clave},
                dao::dbOpenSnapshot, dao::dbForwardOnly);
            // The chain gives at most one fault per field: a wrong Spanish heading hides a missing
            // Basque one. Entities that share a record format each report the same heading under
            // their own name.
            if (titulo->Eof())
                faltas << QStringLiteral("%1: IMPORTACION_MENSAJES no tiene %2").arg(nombre, clave);
            else if (TextoImportacion(titulo->Value(0)) != descripcion)
                faltas << QStringLiteral("%1: %2 no es la descripción del campo").arg(nombre, clave);
            else if (TextoImportacion(titulo->Value(1)).trimmed().isEmpty())
                faltas << QStringLiteral("%1: %2 no tiene texto en euskera").arg(nombre, clave);
        }
    }
    return faltas;
}

} // namespace

TEST(BaseReferencia, CumpleLasReglasDeLaImportacion)
{
    // The shipped database is checked where it lies, without a copy, because FaltasImportacion
    // only runs SELECT statements.
    const QStringList faltas = FaltasImportacion(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"));
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The same rules with one seeded defect of each kind.
TEST(Reglas, SenalanLasFaltasDeLaImportacion)
{
    testing_support::ScratchDir dir;
    const QString ref = testing_support::WritableCopy(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), dir.file("REZIRE12.DOZ"));
    ASSERT_FALSE(ref.isEmpty());
    {
        // The writing engine and database end with this block, before FaltasImportacion opens the
        // same file through an engine of its own.
        dao::DBEngine engine;
        auto db = engine.OpenDatabase(ref, false, false);
        // Each statement causes exactly one fault. Null, an empty string and a single blank are
        // all used as missing texts, so the three forms are shown to be treated alike.
        for (const char* s : {
                 "DELETE FROM [IMPORTACION_MENSAJES] WHERE [CODIGO] = 'M_CONFIRMAR'",
                 "UPDATE [IMPORTACION_MENSAJES] SET [DES_EUS] = Null WHERE [CODIGO] = 'M_DESCARGA'",
                 "UPDATE [IMPORTACION_MENSAJES] SET [DES_CAS] = ' ' WHERE [CODIGO] = 'M_BYTES'",
                 "UPDATE [IMPORTACION_ENTIDADES] SET [PADRE] = 'DECLARACION' WHERE [ENTIDAD] = 'OPERACION'",
                 "UPDATE [IMPORTACION_ENTIDADES] SET [ENTIDAD_ASOCIADA] = 'OPERACION, PERCEPTOR' "
                 "WHERE [ENTIDAD] = 'RECTIFICACION'",
                 "UPDATE [IMPORTACION_ENTIDADES] SET [TIPO_REGISTRO] = '7' WHERE [ENTIDAD] = 'RECTIFICACION'",
                 "UPDATE [IMPORTACION_ENTIDADES] SET [RECHAZO_EUS] = Null WHERE [ENTIDAD] = 'OPERACION'",
                 "UPDATE [IMPORTACION_ENTIDADES] SET [FRASE3_EUS] = '' WHERE [ENTIDAD] = 'DECLARANTE'",
                 "UPDATE [IMPORTACION_MENSAJES] SET [DES_EUS] = Null WHERE [CODIGO] = 'COL_SELLO_ELECTRONICO'",
                 "UPDATE [IMPORTACION_MENSAJES] SET [DES_CAS] = 'Telefono' WHERE [CODIGO] = 'COL_TELEFONO'",
                 "DELETE FROM [IMPORTACION_MENSAJES] WHERE [CODIGO] = 'COL_CLAVE_OP'",
             })
            db->Execute(s);
    }
    // The order is that of the checks and not of the statements: messages first, then DECLARANTE,
    // OPERACION and RECTIFICACION. Under an entity, the faults of its own columns come before
    // those of its headings. RECTIFICACION has no heading faults because its format '7' has no
    // fields.
    EXPECT_EQ(FaltasImportacion(ref), (QStringList{
                                          "IMPORTACION_MENSAJES M_BYTES no tiene texto en castellano",
                                          "IMPORTACION_MENSAJES no tiene M_CONFIRMAR",
                                          "IMPORTACION_MENSAJES M_DESCARGA no tiene texto en euskera",
                                          "IMPORTACION_ENTIDADES DECLARANTE: FRASE3_EUS está vacío",
                                          "IMPORTACION_ENTIDADES DECLARANTE: COL_TELEFONO no es la descripción del "
                                          "campo",
                                          "IMPORTACION_ENTIDADES DECLARANTE: COL_SELLO_ELECTRONICO no tiene texto en "
                                          "euskera",
                                          "IMPORTACION_ENTIDADES OPERACION: PADRE DECLARACION no es una entidad",
                                          "IMPORTACION_ENTIDADES OPERACION: RECHAZO_EUS está vacío",
                                          "IMPORTACION_ENTIDADES OPERACION: IMPORTACION_MENSAJES no tiene "
                                          "COL_CLAVE_OP",
                                          "IMPORTACION_ENTIDADES RECTIFICACION: ENTIDAD_ASOCIADA PERCEPTOR no es "
                                          "una entidad",
                                          "IMPORTACION_ENTIDADES RECTIFICACION: TIPO_REGISTRO 7 no es un formato "
                                          "de MI_FORMATO_ENTRADA",
                                      }));
}
