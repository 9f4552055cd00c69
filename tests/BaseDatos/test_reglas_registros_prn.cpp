// The print job's data-file formats against its object definitions: every object and property a
// field of MI_FORMATO_ENTRADA decodes into is defined in MI_OBJETOS, so that a decoded record's
// values reach the instance the records read. And the formats a declaration writes its lines with:
// the additional-fields block "A" (among the barcode formats) fills the declarant record's CAMPOS_ADICIONALES after its first
// character, and every counter of "A" and of the barcode formats is supplied by the objects (and, for
// the barcode formats, the boxes) gathered for it, none of them twice.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_registros_prn {

// Both sides of a lookup go through this, so case and padding do not count: 'presentador' with
// 'nif_presentador' finds PRESENTADOR.NIF_PRESENTADOR.
QString TextoCelda(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed().toUpper() : QString();
}

// Collects the defined pairs first and then looks up each field's target among them, so the faults
// follow TIPO_REG and ORDEN.
QStringList FaltasFormatosEntrada(dao::Database& db)
{
    // Pairs written "OBJETO.CAMPO", the same form the lookup below builds.
    QSet<QString> definidas;
    auto obj = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO] FROM [MI_OBJETOS]"), dao::dbOpenSnapshot,
                                dao::dbForwardOnly);
    for (; !obj->Eof(); obj->MoveNext())
        definidas.insert(TextoCelda(obj->Value(0)) + QLatin1Char('.') + TextoCelda(obj->Value(1)));
    QStringList faltas;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO_REG], [NOMBRE], [OBJETO], [PROPIEDAD] FROM "
                                              "[MI_FORMATO_ENTRADA] ORDER BY [TIPO_REG], [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString objeto = TextoCelda(rs->Value(2));
        const QString propiedad = TextoCelda(rs->Value(3));
        // A field with neither object nor property is not decoded into anything and is passed
        // over. With just one of the two it goes on, and the half-empty pair is reported unless
        // MI_OBJETOS has it.
        if (objeto.isEmpty() && propiedad.isEmpty())
            continue;
        const QString campo = rs->Value(0).toString() + QLatin1Char('.') + rs->Value(1).toString();
        if (!definidas.contains(objeto + QLatin1Char('.') + propiedad))
            faltas << QStringLiteral("%1 lleva a %2.%3, que no está en MI_OBJETOS").arg(campo, objeto, propiedad);
    }
    return faltas;
}

// The counters and boxes ("K_" keys) the objects put into one value collection, each once; a key two
// of them give is a fault.
QHash<int, QString> ClavesDeObjetos(dao::Database& db, const QStringList& objetos, bool conPartidas,
                                    QStringList& faltas, const QString& grupo)
{
    // From the number of a key to the "OBJETO.CAMPO" that gave it first, which the message about a
    // repetition names.
    QHash<int, QString> claves;
    // The order of the objects decides who keeps a shared key: with DECLARANTE before PDF349, a
    // clash is reported against the field of PDF349.
    for (const QString& objeto : objetos) {
        // The column is upper-cased but the parameter is not, so callers have to pass the names in
        // upper case.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT [CAMPO], [CONTADOR], [PARTIDA] FROM [MI_OBJETOS] WHERE "
                                                  "UCASE([OBJETO]) = ? ORDER BY [ORDEN], [CAMPO]"),
                                   QVariantList{objeto}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString nombre = objeto + QLatin1Char('.') + TextoCelda(rs->Value(0));
            // Columns 1 and 2 are CONTADOR and PARTIDA. Both feed the same set of numbers, so a
            // box can clash with a counter: PARTIDA 41 on BASE_IMPONIBLE meets the K_41 of
            // OPERADOR.TIPO_REG.
            for (int i : {1, 2}) {
                if (i == 2 && !conPartidas)
                    continue;
                // Null or text that is not a number converts to 0, which stands for no key, as
                // does a negative number.
                const int clave = rs->Value(i).toInt();
                if (clave <= 0)
                    continue;
                if (claves.contains(clave))
                    faltas << QStringLiteral("%1: K_%2 de %3 repite el de %4")
                                  .arg(grupo)
                                  .arg(clave)
                                  .arg(nombre, claves.value(clave));
                else
                    claves.insert(clave, nombre);
            }
        }
    }
    return claves;
}

// The lengths are checked first, then the repeated keys and last the counters of each format; the
// seeded test relies on that order.
QStringList FaltasFormatosLineas(dao::Database& db)
{
    QStringList faltas;
    // Adds up the lengths of a format's fields: of those with the given name, or of the whole
    // format when the name is empty.
    auto longitud = [&](const char* formato, const char* campo) {
        // The block is one of the barcode formats; the declarant record one of the data file's.
        const QString tabla = QLatin1String(formato) == QLatin1String("A") ? QStringLiteral("MI_FORMATO_PDF")
                                                                          : QStringLiteral("MI_FORMATO_ENTRADA");
        // The table name is put in with arg() because a query parameter cannot stand for a table.
        // The field name is bound twice, once for the test for an empty name and once for the
        // comparison.
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT SUM([LONGITUD]) FROM [%1] WHERE [TIPO_REG] = "
                           "? AND (? = '' OR [NOMBRE] = ?)")
                .arg(tabla),
            QVariantList{QString::fromUtf8(formato), QString::fromUtf8(campo), QString::fromUtf8(campo)},
            dao::dbOpenSnapshot, dao::dbForwardOnly);
        // SUM over no rows gives null, so a missing format or field measures 0 and the callers
        // need no separate check.
        return rs->Eof() || rs->Value(0).isNull() ? 0 : rs->Value(0).toInt();
    };
    const int bloque = longitud("A", "");
    const int campos = longitud("1", "CAMPOS_ADICIONALES");
    // The block has one character more than the field it fills, its first one, which does not go
    // into it: 204 characters of CAMPOS_ADICIONALES call for a block of 205.
    if (bloque != campos + 1)
        faltas << QStringLiteral("El formato A mide %1 y ha de medir %2").arg(bloque).arg(campos + 1);
    // Length 0 means that the field is missing or that its lengths add up to nothing.
    if (longitud("A", "TIPO_PRESENTACION") == 0)
        faltas << QStringLiteral("El formato A no tiene TIPO_PRESENTACION");

    // PDF349 is gathered with each of the two records, so a key repeated within PDF349 itself is
    // reported once for each group.
    const QHash<int, QString> declarante = ClavesDeObjetos(db, {QStringLiteral("DECLARANTE"), QStringLiteral("PDF349")},
                                                           true, faltas, QStringLiteral("DECLARANTE y PDF349"));
    const QHash<int, QString> operador = ClavesDeObjetos(db, {QStringLiteral("OPERADOR"), QStringLiteral("PDF349")},
                                                         true, faltas, QStringLiteral("OPERADOR y PDF349"));
    // Receives the repetitions of the third gathering and is not read. It covers the same objects
    // as the first one without their boxes, so its repetitions are already in faltas and would
    // appear twice.
    QStringList bloqueSinPartidas;
    // Boxes are left out for the block: a counter of "A" that matches nothing but a PARTIDA is
    // reported as not supplied.
    const QHash<int, QString> deBloque = ClavesDeObjetos(db, {QStringLiteral("DECLARANTE"), QStringLiteral("PDF349")},
                                                         false, bloqueSinPartidas, QString());
    const struct {
        const char* tabla;
        const char* formato;
        // Points at one of the three tables above, which last until the function returns.
        const QHash<int, QString>* claves;
    } formatos[] = {{"MI_FORMATO_PDF", "A", &deBloque},
                    {"MI_FORMATO_PDF", "1", &declarante},
                    {"MI_FORMATO_PDF", "2", &operador},
                    {"MI_FORMATO_PDF", "9", &operador}};
    // Formats 2 and 9 are checked against the same keys, those of OPERADOR and PDF349.
    for (const auto& f : formatos) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT [NOMBRE], [CONTADOR] FROM [%1] WHERE [TIPO_REG] = ? "
                                                  "ORDER BY [ORDEN]")
                                       .arg(QString::fromUtf8(f.tabla)),
                                   QVariantList{QString::fromUtf8(f.formato)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        // A format without rows would pass the loop below unnoticed, so it is reported here.
        if (rs->Eof())
            faltas << QStringLiteral("%1 no tiene el formato %2")
                          .arg(QString::fromUtf8(f.tabla), QString::fromUtf8(f.formato));
        for (; !rs->Eof(); rs->MoveNext()) {
            // CONTADOR may be text in this table, so '77' converts to 77, while null or text that
            // is not a number gives 0 and asks for no key.
            const int contador = rs->Value(1).toInt();
            if (contador > 0 && !f.claves->contains(contador))
                faltas << QStringLiteral("%1 %2.%3: nadie da K_%4")
                              .arg(QString::fromUtf8(f.tabla), QString::fromUtf8(f.formato), rs->Value(0).toString())
                              .arg(contador);
        }
    }
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_registros_prn

TEST(BaseReferencia, LosCamposDelFicheroDeDatosLlevanAObjetosDefinidos)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_registros_prn::Referencia(), false, true);
    const QStringList faltas = reglas_registros_prn::FaltasFormatosEntrada(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLosCamposDelFicheroDeDatosSinObjeto)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_registros_prn::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // The rows go into a format of their own, PRUEBA. The first resolves in spite of its lower
    // case and the fourth has no target, so neither is reported; the second fails on the property
    // and the third on its pair with DATOS_ADICIONALES_R0.
    for (const QString& s : {
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 1, 'BIEN', 'presentador', 'nif_presentador')"),
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 2, 'SIN_PROPIEDAD', 'PRESENTADOR', 'NO_HAY')"),
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 3, 'SIN_OBJETO', 'DATOS_ADICIONALES_R0', 'NIF')"),
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [NOMBRE], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 4, 'SIN_NADA', NULL, NULL)"),
         })
        db->Execute(s);
    EXPECT_EQ(reglas_registros_prn::FaltasFormatosEntrada(*db),
              (QStringList{"PRUEBA.SIN_PROPIEDAD lleva a PRESENTADOR.NO_HAY, que no está en MI_OBJETOS",
                           "PRUEBA.SIN_OBJETO lleva a DATOS_ADICIONALES_R0.NIF, que no está en MI_OBJETOS"}));
}

TEST(BaseReferencia, LosFormatosDeLasLineasDeUnaDeclaracionTienenSusValores)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_registros_prn::Referencia(), false, true);
    const QStringList faltas = reglas_registros_prn::FaltasFormatosLineas(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLasFaltasDeLosFormatosDeLasLineas)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_registros_prn::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // Renaming TIPO_PRESENTACION leaves its length in the sum, so the longer FILLER_1 alone takes
    // the block from 205 to 206. The counter 77 goes to CLAVE_OP of format 9 and leaves format 2
    // as it was. The last two changes touch MI_OBJETOS and act twice, as a repeated key in its new
    // place and as a key nobody gives in its old one.
    for (const QString& s : {
             QStringLiteral("UPDATE [MI_FORMATO_PDF] SET [NOMBRE] = 'TIPO' WHERE [TIPO_REG] = 'A' AND "
                            "[NOMBRE] = 'TIPO_PRESENTACION'"),
             QStringLiteral("UPDATE [MI_FORMATO_PDF] SET [LONGITUD] = [LONGITUD] + 1 WHERE [TIPO_REG] = 'A' AND "
                            "[NOMBRE] = 'FILLER_1'"),
             QStringLiteral("UPDATE [MI_FORMATO_PDF] SET [CONTADOR] = '2' WHERE [TIPO_REG] = 'A' AND "
                            "[NOMBRE] = 'ETIQUETA'"),
             QStringLiteral("UPDATE [MI_FORMATO_PDF] SET [CONTADOR] = '77' WHERE [TIPO_REG] = '9' AND "
                            "[NOMBRE] = 'CLAVE_OP'"),
             QStringLiteral("UPDATE [MI_OBJETOS] SET [PARTIDA] = 41 WHERE [OBJETO] = 'OPERADOR' AND "
                            "[CAMPO] = 'BASE_IMPONIBLE'"),
             QStringLiteral("UPDATE [MI_OBJETOS] SET [CONTADOR] = 22 WHERE [OBJETO] = 'PDF349' AND "
                            "[CAMPO] = 'IDIOMA'"),
         })
        db->Execute(s);
    const QStringList faltas = reglas_registros_prn::FaltasFormatosLineas(*db);
    // IDIOMA, moved to 22, clashes with DECLARANTE.MODELO in the declarant's group alone, as the
    // operator's does not gather DECLARANTE. The same clash arises in the block's gathering but
    // stays in its unused list. K_16 is then missing from A and from 1, and K_5 from 2 once the
    // box of BASE_IMPONIBLE is 41.
    EXPECT_EQ(faltas,
              (QStringList{"El formato A mide 206 y ha de medir 205", "El formato A no tiene TIPO_PRESENTACION",
                           "DECLARANTE y PDF349: K_22 de PDF349.IDIOMA repite el de DECLARANTE.MODELO",
                           "OPERADOR y PDF349: K_41 de OPERADOR.BASE_IMPONIBLE repite el de OPERADOR.TIPO_REG",
                           "MI_FORMATO_PDF A.ETIQUETA: nadie da K_2",
                           // The property and the box that moved leave their fields without a value.
                           "MI_FORMATO_PDF A.IDIOMA: nadie da K_16", "MI_FORMATO_PDF 1.IDIOMA: nadie da K_16",
                           "MI_FORMATO_PDF 2.BASE_IMP: nadie da K_5", "MI_FORMATO_PDF 9.CLAVE_OP: nadie da K_77"}))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}
