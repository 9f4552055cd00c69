// The Internet run of the print job: the properties it writes into INTERNET with their types, variable
// fields on texts only, distinct counters within each block the builder is handed (the presenter's and
// a declarant's), the filing file's header read from the four header values and every element of a
// block from values both kinds of block carry, the Internet pages printing only those values, the
// periods' filing codes and the run's messages. Each rule is shown to name a seeded defect.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace reglas_internet {

// Null and invalid values become an empty text, the rest is trimmed and uppercased, so blank cells
// and differences of case do not affect the comparisons below.
QString Txt(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed().toUpper() : QString();
}

// The properties the run writes into INTERNET; the Longs by name, the rest texts.
const char* const kPropiedades[] = {"XML_IDENTIFICADOR",
                                    "DESCTIPODECL_INTER",
                                    "DESCTIPODECLCOMPLEMT_INTER",
                                    "XML_EJERCICIO",
                                    "XML_NIF",
                                    "XML_NOMBRE",
                                    "XML_LIT_PERIODO",
                                    "XML_TOTAL_DEC",
                                    "XML_TOTAL_PERC",
                                    "XML_TOTAL_DEC_IMP",
                                    "XML_TOTAL_PERC_IMP",
                                    "XML_DISNIF_DECL",
                                    "XML_DOMI_PRES",
                                    "XML_CODCALLEP",
                                    "XML_DOMI_REPR",
                                    "XML_CODCALLER",
                                    "XML_ELEMS_DOMI_REP",
                                    "XML_CODPOSTALR",
                                    "XML_SUSTITUTIVA",
                                    "XML_CAMBIO_PERIODO",
                                    "XML_IDIOMA",
                                    "XML_SELLOHOJA",
                                    "VERSION",
                                    "XML_CODENTIDAD_DECL",
                                    "XML_SUCURSAL_DECL",
                                    "XML_DC_DECL",
                                    "XML_CUENTA_DECL",
                                    "XML_RDO",
                                    "XML_FIC_NOM",
                                    "XML_NOM_FIC_AJUSTADO",
                                    "XML_FIC_FECHA",
                                    "XML_FIC_TAM"};
// Faltas expects LNG for these names and STR for every other name in kPropiedades. A name added
// only here is not checked, because the loop runs over kPropiedades.
const QSet<QString> kLargos = {"XML_EJERCICIO",  "XML_TOTAL_DEC",      "XML_TOTAL_DEC_IMP",
                               "XML_TOTAL_PERC", "XML_TOTAL_PERC_IMP", "XML_RDO"};

// One object's counters as a block gathers them: normal or alternative.
struct Parte {
    const char* objeto;
    // Picks the column read for this object: CONTADOR_ALTERNATIVO when true, CONTADOR when false.
    bool alternativo;
};
struct Bloque {
    const char* nombre;
    // Read in order; when two parts give the same counter, the earlier one keeps it.
    QList<Parte> partes;
};
// The positions are relied on: Faltas takes index 0 as the presenter's block and index 1 as the
// declarant's. The presenter's block reads INTERNET twice, with its normal and its alternative
// counters, so the two series must not overlap there.
const QList<Bloque>& Bloques()
{
    static const QList<Bloque> bloques{
        {"presentador", {{"PRESENTADOR", true}, {"INTERNET", false}, {"INTERNET", true}, {"DEC349", false}}},
        {"declarante", {{"PRESENTADOR", false}, {"DECLARANTE", false}, {"INTERNET", false}, {"DEC349", false}}},
    };
    return bloques;
}

// The counters of a block, "OBJETO.CAMPO" by counter; a counter met twice is a fault.
QHash<int, QString> ContadoresBloque(dao::Database& db, const Bloque& b, QStringList& faltas)
{
    QHash<int, QString> contadores;
    for (const Parte& p : b.partes) {
        auto rs =
            db.OpenRecordset(QStringLiteral("SELECT [CAMPO], [CONTADOR], [CONTADOR_ALTERNATIVO] FROM [MI_OBJETOS] "
                                            "WHERE UCASE([OBJETO]) = ? ORDER BY [ORDEN]"),
                             QVariantList{QString::fromLatin1(p.objeto)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Column 2 is the alternative counter and column 1 the normal one. A null reads as 0
            // and is skipped, so a property without an alternative counter adds nothing to that
            // part.
            const int c = rs->Value(p.alternativo ? 2 : 1).toInt();
            if (c <= 0)
                continue;
            const QString nombre = QString::fromLatin1(p.objeto) + QLatin1Char('.') + Txt(rs->Value(0));
            // The seeded alternative counter 205 of XML_IDIOMA meets XML_NIF, which already holds
            // 205 from the normal INTERNET part. The declarant's block reads no alternative
            // counters, so only the presenter's block reports it.
            if (contadores.contains(c))
                faltas << QStringLiteral("Bloque del %1: K_%2 de %3 repite el de %4")
                              .arg(QString::fromLatin1(b.nombre))
                              .arg(c)
                              .arg(nombre, contadores.value(c));
            else
                contadores.insert(c, nombre);
        }
    }
    return contadores;
}

// Gives 0 when the property has no row or its counter is null. No block ever holds 0, so callers
// can treat it as "no counter".
int Contador(dao::Database& db, const char* objeto, const char* campo)
{
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT [CONTADOR] FROM [MI_OBJETOS] WHERE UCASE([OBJETO]) = ? AND UCASE([CAMPO]) = ?"),
        QVariantList{QString::fromLatin1(objeto), QString::fromLatin1(campo)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
    return rs->Eof() ? 0 : rs->Value(0).toInt();
}

// The order of the sections, and the ordering inside each, decides the order of the faults. The
// seeded test compares the whole list, so moving a check or changing an ORDER BY means changing
// the expected list too.
QStringList Faltas(dao::Database& db)
{
    QStringList faltas;
    // The run's properties and their types.
    for (const char* p : kPropiedades) {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT [TIPO] FROM [MI_OBJETOS] WHERE [OBJETO] = 'INTERNET' AND UCASE([CAMPO]) = ?"),
            QVariantList{QString::fromLatin1(p)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        // The expected type comes from the name alone: XML_RDO must be LNG and XML_FIC_TAM must be
        // STR.
        const QString esperado =
            kLargos.contains(QString::fromLatin1(p)) ? QStringLiteral("LNG") : QStringLiteral("STR");
        if (rs->Eof())
            faltas << QStringLiteral("INTERNET no tiene %1").arg(QString::fromLatin1(p));
        else if (Txt(rs->Value(0)) != esperado)
            faltas << QStringLiteral("INTERNET.%1 es %2 y ha de ser %3")
                          .arg(QString::fromLatin1(p), Txt(rs->Value(0)), esperado);
    }
    {
        // This covers every object, not just INTERNET. Null and blank VAR_XML values both mean
        // that the field is not variable.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [TIPO] FROM [MI_OBJETOS] WHERE [VAR_XML] "
                                                  "IS NOT NULL AND TRIM([VAR_XML]) <> '' ORDER BY [OBJETO], [ORDEN]"),
                                   dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext())
            if (Txt(rs->Value(2)) != QLatin1String("STR"))
                faltas << QStringLiteral("%1.%2: campo variable de tipo %3")
                              .arg(Txt(rs->Value(0)), Txt(rs->Value(1)), Txt(rs->Value(2)));
    }
    // The output length is checked only when the property has a counter. A property with no row at
    // all was already reported by the first loop, so it does not produce a second fault here.
    if (Contador(db, "INTERNET", "XML_NOM_FIC_AJUSTADO") > 0) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT [LON_SAL] FROM [MI_OBJETOS] WHERE [OBJETO] = 'INTERNET' AND "
                                                  "[CAMPO] = 'XML_NOM_FIC_AJUSTADO'"),
                                   dao::dbOpenSnapshot, dao::dbForwardOnly);
        if (rs->Eof() || rs->Value(0).toInt() <= 0)
            faltas << QStringLiteral("INTERNET.XML_NOM_FIC_AJUSTADO no tiene longitud de salida");
    }

    // Each block's counters, and those both blocks carry.
    QList<QHash<int, QString>> bloques;
    // Repeats are added to faltas while the maps are built, so they come before the faults of the
    // checks that use the maps.
    for (const Bloque& b : Bloques())
        bloques << ContadoresBloque(db, b, faltas);
    // Tests the counter only, not who owns it: the same number may come from a different property
    // in each block.
    const auto enAmbos = [&](int c) { return bloques[0].contains(c) && bloques[1].contains(c); };

    // The header's values are the four the run hands over; a block's elements, values of both blocks.
    const QSet<int> cabecera = {Contador(db, "DECLARANTE", "MODELO"), Contador(db, "DECLARANTE", "EJERCICIO"),
                                Contador(db, "DECLARANTE", "PERIODO"), Contador(db, "DEC349", "VERSION")};
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [TIPO_REG], [NOMBRE], [CONTADOR], [VALOR] FROM [MI_FORMATO_XML] "
                                              "WHERE [TIPO_REG] IN ('R0', 'RI', 'RP') ORDER BY [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    QSet<int> leidos;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString grupo = Txt(rs->Value(0));
        const QString nombre = Txt(rs->Value(1));
        // The counter is stored as text in this table, so it goes through Txt before the
        // conversion; a blank one becomes 0.
        const int c = Txt(rs->Value(2)).toInt();
        // Rows with a fixed value need no counter. The VERSION row of R0 is skipped as well, so it
        // does not count as reading a header value in the check after the loop.
        if (!Txt(rs->Value(3)).isEmpty() || (grupo == QLatin1String("R0") && nombre == QLatin1String("VERSION")))
            continue;
        // Every R0 counter is noted, even a wrong one, so that the later check can tell which
        // header values no row reads.
        if (grupo == QLatin1String("R0"))
            leidos.insert(c);
        // R0 rows are held to the four header values, RI and RP rows to the counters found in both
        // blocks. Setting R0.MODELO to 8 gives two faults: 8 is not a header value, and 22, the
        // counter of DECLARANTE.MODELO, is no longer read by any row.
        if (grupo == QLatin1String("R0") ? !cabecera.contains(c) : !enAmbos(c))
            faltas << QStringLiteral("MI_FORMATO_XML %1.%2: K_%3 no es %4")
                          .arg(grupo, nombre)
                          .arg(c)
                          .arg(grupo == QLatin1String("R0") ? QStringLiteral("un valor de la cabecera")
                                                            : QStringLiteral("de los dos bloques"));
    }

    QList<int> cabeceraOrdenada = cabecera.values();
    // A QSet has no fixed order, so the values are sorted to keep the order of the faults the same
    // on every run.
    std::sort(cabeceraOrdenada.begin(), cabeceraOrdenada.end());
    for (int c : cabeceraOrdenada)
        if (!leidos.contains(c))
            faltas << QStringLiteral("MI_FORMATO_XML R0 no lee el valor K_%1 de la cabecera").arg(c);

    // The sheet prints INTERNET's values, the Internet page those of both blocks.
    QSet<int> internet;
    // Taken from the declarant's block because it reads INTERNET with normal counters only; the
    // presenter's block would add the alternative ones under the same prefix. A property that lost
    // its counter to an earlier object is not in the map under INTERNET, so its number is not
    // accepted through it.
    for (auto it = bloques[1].cbegin(); it != bloques[1].cend(); ++it)
        if (it.value().startsWith(QLatin1String("INTERNET.")))
            internet.insert(it.key());
    for (const char* pagina : {"34903", "34921"}) {
        auto c =
            db.OpenRecordset(QStringLiteral("SELECT [ORDEN], [CONTADOR] FROM [MI_DEFIMP_CAMPOS] WHERE [DOCUMENTO] = "
                                            "'349' AND [PAGINA] = ? AND UCASE([TIPO]) IN ('TEXTO', 'MARCA', "
                                            "'IMAGEN') ORDER BY [ORDEN]"),
                             QVariantList{QString::fromLatin1(pagina)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        // A page with no printed values would otherwise pass without any check.
        if (c->Eof())
            faltas
                << QStringLiteral("MI_DEFIMP_CAMPOS no tiene valores en la página %1").arg(QString::fromLatin1(pagina));
        for (; !c->Eof(); c->MoveNext()) {
            const int k = c->Value(1).toInt();
            const bool hoja = QLatin1String(pagina) == QLatin1String("34903");
            // Page 34903 accepts only INTERNET's normal counters, while 34921 accepts any counter
            // present in both blocks. A null or zero counter fails on either page, since the maps
            // hold only positive numbers.
            if (hoja ? !internet.contains(k) : !enAmbos(k))
                faltas << QStringLiteral("349/%1 #%2: K_%3 no es %4")
                              .arg(QString::fromLatin1(pagina), c->Value(0).toString())
                              .arg(k)
                              .arg(hoja ? QStringLiteral("de INTERNET") : QStringLiteral("de los dos bloques"));
        }
    }

    // A period's filing code opens with its periodicity: "M" for a month, else its code's letter.
    auto p = db.OpenRecordset(QStringLiteral("SELECT [VALOR], [CODIGO] FROM [LISTA_PERIODOS] ORDER BY [ORDEN]"),
                              dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !p->Eof(); p->MoveNext()) {
        const QString valor = Txt(p->Value(0));
        const QString codigo = Txt(p->Value(1));
        bool mes = false;
        // The converted number is not used; the call only tells whether the whole text is a
        // number. "2T" is not, so its letter is the last character, "T".
        valor.toInt(&mes);
        const QString letra = mes ? QStringLiteral("M") : valor.right(1);
        // Length and first letter are checked together and share one message. The seeded code
        // "M05" for 2T has three characters but opens with "M" instead of "T", so it is reported.
        if (codigo.size() != 3 || codigo.left(1) != letra)
            faltas << QStringLiteral("LISTA_PERIODOS %1: el código '%2' no empieza por %3").arg(valor, codigo, letra);
    }

    for (const auto& [codigo, tipo] : QList<std::pair<const char*, const char*>>{
             {"100", "MEN"}, {"101", "MEN"}, {"105", "GRV"}, {"106", "GRV"}, {"107", "GRV"}}) {
        // The type is part of the search, so a code stored with another type is reported as
        // absent.
        auto m = db.OpenRecordset(
            QStringLiteral("SELECT [DES_CAS], [DES_EUS] FROM [MI_MENSAJES] WHERE [CODIGO] = ? AND [TIPO] = ?"),
            QVariantList{QString::fromLatin1(codigo), QString::fromLatin1(tipo)}, dao::dbOpenSnapshot,
            dao::dbForwardOnly);
        if (m->Eof())
            faltas << QStringLiteral("MI_MENSAJES no tiene %1 %2")
                          .arg(QString::fromLatin1(codigo), QString::fromLatin1(tipo));
        else if (Txt(m->Value(0)).isEmpty() || Txt(m->Value(1)).isEmpty())
            faltas
                << QStringLiteral("MI_MENSAJES %1 no tiene texto en los dos idiomas").arg(QString::fromLatin1(codigo));
    }
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_internet

// Opened read-only, and expected to give no fault at all. The seeded test builds on this: every
// fault it lists must come from its own changes.
TEST(BaseReferencia, ElModoInternetTieneSusObjetosBloquesPaginasYMensajes)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_internet::Referencia(), false, true);
    const QStringList faltas = reglas_internet::Faltas(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLasFaltasDelModoInternet)
{
    testing_support::ScratchDir dir;
    // The seeds need a writable database, so they go into a scratch copy and the reference file is
    // left alone.
    const QString copia = testing_support::WritableCopy(reglas_internet::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // All the seeds are applied before the single call to Faltas, so they act on one another and
    // the expected list describes their combined effect.
    for (const char* s : {
             "DELETE FROM [MI_OBJETOS] WHERE [OBJETO] = 'INTERNET' AND [CAMPO] = 'XML_FIC_TAM'",
             "UPDATE [MI_OBJETOS] SET [TIPO] = 'STR' WHERE [OBJETO] = 'INTERNET' AND [CAMPO] = 'XML_RDO'",
             "UPDATE [MI_OBJETOS] SET [VAR_XML] = 'R' WHERE [OBJETO] = 'INTERNET' AND [CAMPO] = 'XML_TOTAL_DEC'",
             "UPDATE [MI_OBJETOS] SET [LON_SAL] = 0 WHERE [OBJETO] = 'INTERNET' AND [CAMPO] = 'XML_NOM_FIC_AJUSTADO'",
             "UPDATE [MI_OBJETOS] SET [CONTADOR_ALTERNATIVO] = 205 WHERE [OBJETO] = 'INTERNET' AND [CAMPO] = "
             "'XML_IDIOMA'",
             "UPDATE [MI_OBJETOS] SET [CONTADOR] = 22 WHERE [OBJETO] = 'INTERNET' AND [CAMPO] = 'XML_DC_DECL'",
             "UPDATE [MI_FORMATO_XML] SET [CONTADOR] = '8' WHERE [TIPO_REG] = 'R0' AND [NOMBRE] = 'MODELO'",
             "UPDATE [MI_FORMATO_XML] SET [CONTADOR] = '7' WHERE [TIPO_REG] = 'RP' AND [NOMBRE] = 'NUM_OPERADORES'",
             "UPDATE [MI_DEFIMP_CAMPOS] SET [CONTADOR] = 28 WHERE [PAGINA] = '34903' AND [CONTADOR] = 205",
             "UPDATE [MI_DEFIMP_CAMPOS] SET [CONTADOR] = 2 WHERE [PAGINA] = '34921' AND [CONTADOR] = 25",
             "UPDATE [LISTA_PERIODOS] SET [CODIGO] = 'M05' WHERE [VALOR] = '2T'",
             "DELETE FROM [MI_MENSAJES] WHERE [CODIGO] = '106'",
             "UPDATE [MI_MENSAJES] SET [DES_EUS] = '' WHERE [CODIGO] = '101'",
         })
        db->Execute(QString::fromLatin1(s));
    const QStringList faltas = reglas_internet::Faltas(*db);
    // The whole list is compared, so an extra fault or a different order fails the test. Thirteen
    // changes give sixteen faults. The three that follow from other changes are K_226 and K_232,
    // numbers no seed writes and which the altered INTERNET rows no longer supply, and the header
    // value K_22 that R0 stops reading once MODELO points to 8. XML_RDO comes before XML_FIC_TAM
    // because kPropiedades lists it first.
    EXPECT_EQ(faltas, (QStringList{
                          "INTERNET.XML_RDO es STR y ha de ser LNG",
                          "INTERNET no tiene XML_FIC_TAM",
                          "INTERNET.XML_TOTAL_DEC: campo variable de tipo LNG",
                          "INTERNET.XML_NOM_FIC_AJUSTADO no tiene longitud de salida",
                          "Bloque del presentador: K_205 de INTERNET.XML_IDIOMA repite el de INTERNET.XML_NIF",
                          "Bloque del declarante: K_22 de INTERNET.XML_DC_DECL repite el de DECLARANTE.MODELO",
                          "MI_FORMATO_XML R0.MODELO: K_8 no es un valor de la cabecera",
                          "MI_FORMATO_XML RP.NUM_OPERADORES: K_7 no es de los dos bloques",
                          "MI_FORMATO_XML RP.DC_DECL: K_226 no es de los dos bloques",
                          "MI_FORMATO_XML R0 no lee el valor K_22 de la cabecera",
                          "349/34903 #17: K_28 no es de INTERNET",
                          "349/34903 #42: K_232 no es de INTERNET",
                          "349/34921 #20: K_2 no es de los dos bloques",
                          "LISTA_PERIODOS 2T: el código 'M05' no empieza por T",
                          "MI_MENSAJES 101 no tiene texto en los dos idiomas",
                          "MI_MENSAJES no tiene 106 GRV",
                      }))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}
