// The print job's code lists and object definitions against what the job reads of them: each list's
// key unique once trimmed and upper-cased (a repeated key empties the list), the memory types the
// records read their properties with, amounts of kind IMPORTE held in currency with their digits and
// the record type that carries them, and box numbers that name one property each.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_trabajo {

// Null, invalid and blank values come out as the same empty string, so the callers need a single
// isEmpty test. Case is left alone; callers that compare names raise it themselves.
QString Texto(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

// Reads the lists one after another and reports faults in table order, then in the order the rows
// arrive. The result is empty when the keys are sound.
QStringList FaltasListas(dao::Database& db)
{
    QStringList faltas;
    const std::pair<const char*, const char*> listas[] = {{"MI_PROVINCIAS", "VALOR"},
                                                          {"LISTA_PERIODOS", "VALOR"},
                                                          {"LISTA_PERIODOS_NOMENSUAL", "VALOR"},
                                                          {"LISTA_CLAVES", "CODIGO"},
                                                          {"LISTA_PAISES", "CODIGO"}};
    for (const auto& [tabla, clave] : listas) {
        const QString t = QString::fromUtf8(tabla);
        QSet<QString> vistas;
        // Table and column names cannot be bound as query parameters, so they are put into the SQL
        // text; they come from the constant array above and not from data.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(QString::fromUtf8(clave), t),
                                   dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Keys are compared in the form described above: ' e ' becomes E and therefore
            // collides with an existing E.
            const QString k = Texto(rs->Value(0)).toUpper();
            if (k.isEmpty())
                faltas << QStringLiteral("%1 tiene una clave vacía").arg(t);
            else if (vistas.contains(k))
                faltas << QStringLiteral("%1 repite la clave %2").arg(t, k);
            // The key is recorded after the check, so the first holder passes and later ones are
            // reported: three equal keys give two faults. Blank keys take the earlier branch and
            // are reported as empty, not as repeated.
            vistas.insert(k);
        }
    }
    return faltas;
}

// Walks MI_OBJETOS once and applies three independent groups of checks to a row: its memory type,
// the rules for amounts, and its box number. One row can therefore add several faults, in that
// order.
QStringList FaltasObjetos(dao::Database& db)
{
    QStringList faltas;
    // Memory types as the records read them; an object left empty names any object.
    const struct {
        // Rows are upper-cased before the comparison, so the names in this table must be written
        // in upper case to match. The object matters for EJERCICIO_ADIC, which is STR in
        // DECLARANTE and LNG in PRESENTADOR.
        const char* objeto;
        const char* campo;
        const char* tipo;
    } tipos[] = {
        {"DECLARANTE", "EJERCICIO_ADIC", "STR"}, {"PRESENTADOR", "EJERCICIO_ADIC", "LNG"}, {"", "MODELO", "LNG"},
        {"", "MODELO_ADIC", "LNG"},              {"", "EJERCICIO", "LNG"},                 {"", "RECT_EJERCICIO", "LNG"},
        {"", "COD_POSTAL_ADIC", "LNG"},          {"", "TELF_RELACION", "LNG"},             {"", "TOT_DECLARANTES", "LNG"},
        {"", "TOT_RELACIONES", "LNG"},           {"", "NUM_OPER_INTRA", "LNG"},            {"", "NUM_OPER_INTRA_REC", "LNG"},
        {"", "MARCA_IMPORTACION", "STR"},        {"", "M_IMPORTADO", "STR"},
    };
    // Maps a box number to the first property that claimed it. It is shared by the whole walk, so
    // a number may not be reused in another object either.
    QHash<QString, QString> porPartida;
    // The ordering fixes the sequence of the faults and decides which of two properties sharing a
    // box is taken as its owner.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [TIPO], [TIPO_DATO], [NUM], [TAG], [PARTIDA] "
                                              "FROM [MI_OBJETOS] ORDER BY [OBJETO], [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString objeto = Texto(rs->Value(0)).toUpper();
        const QString campo = Texto(rs->Value(1)).toUpper();
        const QString tipo = Texto(rs->Value(2)).toUpper();
        const QString nombre = objeto + QLatin1Char('.') + campo;
        // An entry is only compared with rows that exist; a property with no row in MI_OBJETOS
        // raises no fault here.
        for (const auto& t : tipos) {
            const QString o = QString::fromUtf8(t.objeto);
            if (campo == QLatin1String(t.campo) && (o.isEmpty() || o == objeto) && tipo != QLatin1String(t.tipo))
                faltas << QStringLiteral("%1 es %2 y ha de ser %3").arg(nombre, tipo, QString::fromUtf8(t.tipo));
        }
        if (Texto(rs->Value(3)).toUpper() == QLatin1String("IMPORTE")) {
            if (tipo != QLatin1String("CUR"))
                faltas << QStringLiteral("%1 es un importe y no es CUR").arg(nombre);
            // A null or non-numeric NUM converts to 0 and so falls under the minimum too.
            if (rs->Value(4).toInt() < 3)
                faltas << QStringLiteral("%1 es un importe de menos de 3 cifras").arg(nombre);
            // TAG names the record type whose format must carry the amount. OBJETO and PROPIEDAD
            // are raised in the query because the bound names are already in upper case; TIPO_REG
            // is compared as written, with only the bound value trimmed.
            auto fto = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = ? "
                                                       "AND UPPER([OBJETO]) = ? AND UPPER([PROPIEDAD]) = ?"),
                                        QVariantList{Texto(rs->Value(5)), objeto, campo}, dao::dbOpenSnapshot,
                                        dao::dbForwardOnly);
            // COUNT returns a row even when nothing matches, so the value can be read without
            // testing Eof.
            if (fto->Value(0).toInt() == 0)
                faltas << QStringLiteral("%1 no está en el formato %2").arg(nombre, Texto(rs->Value(5)));
        }
        const int partida = rs->Value(6).toInt();
        // Zero, null and negative values mean the property has no box, so many properties can hold
        // 0 without clashing.
        if (partida > 0) {
            const QString clave = QString::number(partida);
            // The first owner stays in the map, so a third property with the same number is also
            // reported against the first one.
            if (porPartida.contains(clave))
                faltas << QStringLiteral("%1 repite la partida %2 de %3").arg(nombre, clave, porPartida.value(clave));
            else
                porPartida.insert(clave, nombre);
        }
    }
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_trabajo

TEST(BaseReferencia, LasListasYLosObjetosDelTrabajoDeImpresion)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_trabajo::Referencia(), false, true);
    // Both lists are joined so that one run prints the faults of the lists and of the objects
    // together.
    const QStringList faltas = reglas_trabajo::FaltasListas(*db) + reglas_trabajo::FaltasObjetos(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLasFaltasDeLasListasYLosObjetosDelTrabajo)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_trabajo::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    // A fatal check, so that the test stops here instead of opening an empty path.
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    const char* campos = "INSERT INTO [MI_OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [TIPO], [TIPO_DATO], [NUM], [TAG], "
                         "[PARTIDA]) VALUES ";
    // IMPORTE_BIEN is a sound amount: CUR, 15 digits and a format row under PRUEBA, so it adds no
    // fault and only takes box 3. IMPORTE_MAL breaks the three amount rules at once: STR, 2
    // digits, no format row. EJERCICIO_ADIC gets a wrong type and the box already taken.
    // M_IMPORTADO shows that an entry without an object also reaches OPERADOR.
    for (const QString& s : {
             QStringLiteral("UPDATE [LISTA_CLAVES] SET [CODIGO] = ' e ' WHERE [CODIGO] = 'S'"),
             QStringLiteral("INSERT INTO [LISTA_PERIODOS] ([VALOR], [ORDEN]) VALUES (' ', 99)"),
             QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] ([TIPO_REG], [ORDEN], [OBJETO], [PROPIEDAD]) "
                            "VALUES ('PRUEBA', 1, 'PRESENTADOR', 'IMPORTE_BIEN')"),
             QString::fromUtf8(campos) + QStringLiteral("('PRESENTADOR', 1, 'IMPORTE_BIEN', 'CUR', 'IMPORTE', 15, 'PRUEBA', 3)"),
             QString::fromUtf8(campos) + QStringLiteral("('PRESENTADOR', 2, 'IMPORTE_MAL', 'STR', 'IMPORTE', 2, 'PRUEBA', 0)"),
             QStringLiteral("UPDATE [MI_OBJETOS] SET [TIPO] = 'STR', [PARTIDA] = 3 "
                            "WHERE [OBJETO] = 'PRESENTADOR' AND [CAMPO] = 'EJERCICIO_ADIC'"),
             QString::fromUtf8(campos) + QStringLiteral("('OPERADOR', 1, 'M_IMPORTADO', 'BOO', 'TXT', 1, NULL, 0)"),
         })
        db->Execute(s);
    // Exact equality also proves that the untouched rows raise nothing. LISTA_PERIODOS comes first
    // because it stands before LISTA_CLAVES in the array, although its statement ran second.
    EXPECT_EQ(reglas_trabajo::FaltasListas(*db), (QStringList{"LISTA_PERIODOS tiene una clave vacía",
                                                              "LISTA_CLAVES repite la clave E"}));
    // The order follows OBJETO and then ORDEN: OPERADOR before PRESENTADOR, and IMPORTE_BIEN
    // before EJERCICIO_ADIC, which makes the former the owner of box 3 in the last message.
    EXPECT_EQ(reglas_trabajo::FaltasObjetos(*db), (QStringList{
                                                      "OPERADOR.M_IMPORTADO es BOO y ha de ser STR",
                                                      "PRESENTADOR.IMPORTE_MAL es un importe y no es CUR",
                                                      "PRESENTADOR.IMPORTE_MAL es un importe de menos de 3 cifras",
                                                      "PRESENTADOR.IMPORTE_MAL no está en el formato PRUEBA",
                                                      "PRESENTADOR.EJERCICIO_ADIC es STR y ha de ser LNG",
                                                      "PRESENTADOR.EJERCICIO_ADIC repite la partida 3 de "
                                                      "PRESENTADOR.IMPORTE_BIEN",
                                                  }));
}
