// The list columns: loading from a configuration row, the field name by language, the filter value
// as an SQL literal, the fitted values and the printed lines.
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <map>

using DKLIB_DEZI::clsCampoConsulta;

namespace {

// Plays the owner of the columns. The language is a plain field, so a test can change it after
// loading and tell what is read again from what was fixed at the load. It must outlive the
// columns, which are given its address.
struct Dueno : DKLIB_DEZI::ColumnOwner {
    QString idioma = QStringLiteral("C");
    QString IdiomaColumnas() const override { return idioma; }
};

// A configuration row: every column of the table, with the given values over the defaults.
vb::Collection Fila(const std::map<QString, QString>& valores)
{
    // The defaults describe a visible text column, 10 wide and aligned "I", with no table fields
    // of its own, so a case names just the values it changes.
    std::map<QString, QString> v = {{"CAMPO", "A"},          {"TIPO", "STR"},          {"LONGITUD", "10"},
                                    {"ALINEACION", "I"},     {"DES_CAS", "Desc"},      {"DES_EUS", "Azal"},
                                    {"VISIBLE", "S"},        {"ORDENABLE", "S"},       {"ORDEN_INICIAL", "0"},
                                    {"TIT_CAS", "Título"},   {"TIT_EUS", "Izenburua"}, {"FORMATEO", ""},
                                    {"CAMPO_TABLA_CAS", ""}, {"CAMPO_TABLA_EUS", ""},  {"ORDEN", "1"}};
    // Indexing replaces a default under the same key instead of adding a second entry, so no key
    // reaches the collection twice.
    for (const auto& [k, x] : valores)
        v[k] = x;
    vb::Collection fila;
    // The map hands its entries over in key order (ALINEACION before CAMPO), not in the order
    // written above, so a column has to read the row by name and not by position.
    for (const auto& [k, x] : v)
        fila.Add(x, k);
    return fila;
}

std::shared_ptr<clsCampoConsulta> Columna(Dueno& d, const std::map<QString, QString>& valores)
{
    // The owner is set before the load because the load already needs its language to choose the
    // description and the title.
    auto c = std::make_shared<clsCampoConsulta>();
    c->objGesPresentacion = &d;
    EXPECT_TRUE(c->booCargar(Fila(valores)));
    return c;
}

} // namespace

TEST(clsCampoConsulta, ValuesOfTheRowAsTheColumnReadsThem)
{
    testing_support::MessageRecorder rec;
    Dueno d;
    struct Caso {
        std::map<QString, QString> fila;
        int32_t longitud;
        bool visible;
        QString alineacion;
        int16_t orden;
    };
    // The numbers show halves rounded to the even neighbour: 12.5 gives 12, 13.5 gives 14 and an
    // initial order of 2.5 gives 2. A width that is no number becomes 0 without a message. VISIBLE
    // is trimmed and its case ignored, but just "S" counts, so "SI" hides the column. A hidden
    // column ends up aligned "I" whatever its row says, as the "D" beside "SI" shows.
    const Caso casos[] = {
        {{{"LONGITUD", "12"}}, 12, true, "I", 0},
        {{{"LONGITUD", "12.5"}}, 12, true, "I", 0},
        {{{"LONGITUD", "13.5"}, {"ORDEN_INICIAL", "2.5"}}, 14, true, "I", 2},
        {{{"LONGITUD", "x"}, {"ORDEN_INICIAL", "3"}}, 0, true, "I", 3},
        {{{"VISIBLE", " s "}, {"ALINEACION", " d "}}, 10, true, "D", 0},
        {{{"VISIBLE", "SI"}, {"ALINEACION", "D"}}, 10, false, "I", 0},
        {{{"VISIBLE", "N"}, {"ALINEACION", "C"}}, 10, false, "I", 0},
        {{{"VISIBLE", ""}, {"ALINEACION", "C"}}, 10, false, "I", 0},
    };
    for (const Caso& c : casos) {
        const auto col = Columna(d, c.fila);
        EXPECT_EQ(col->lngLongitud, c.longitud);
        EXPECT_EQ(col->booVisible, c.visible);
        EXPECT_EQ(col->strAlinecion, c.alineacion);
        EXPECT_EQ(col->intOrdenInicial, c.orden);
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST(clsCampoConsulta, FieldNamesDefaultToTheNameAndFollowTheLanguage)
{
    Dueno d;
    // Neither table field is given here, so the trimmed, upper-case name NIF has to serve as the
    // field in both languages.
    const auto sinNombres = Columna(d, {{"CAMPO", " nif "}});
    const auto soloCas = Columna(d, {{"CAMPO", "P"}, {"CAMPO_TABLA_CAS", " des_cas "}});
    const auto dos = Columna(d, {{"CAMPO", "P"}, {"CAMPO_TABLA_CAS", "DES_CAS"}, {"CAMPO_TABLA_EUS", "des_eus"}});
    EXPECT_EQ(sinNombres->strNombre, "NIF");
    EXPECT_EQ(sinNombres->strCampoTabla(), "NIF");
    EXPECT_EQ(soloCas->strCampoTabla(), "DES_CAS");
    EXPECT_EQ(dos->strCampoTabla(), "DES_CAS");
    EXPECT_EQ(dos->strDescripcion, "Desc");
    // The language changes after the load. strCampoTabla() asks the owner at the call, so the
    // column with both names now answers DES_EUS, while the one without an EUS name keeps falling
    // back on DES_CAS.
    d.idioma = QStringLiteral("E");
    EXPECT_EQ(sinNombres->strCampoTabla(), "NIF");
    EXPECT_EQ(soloCas->strCampoTabla(), "DES_CAS");
    EXPECT_EQ(dos->strCampoTabla(), "DES_EUS");
    // Texts keep the language of the load; "c" is not "C".
    EXPECT_EQ(dos->strDescripcion, "Desc");
    d.idioma = QStringLiteral("c");
    const auto vasca = Columna(d, {});
    EXPECT_EQ(vasca->strDescripcion, "Azal");
    EXPECT_EQ(vasca->strTitulo, "Izenburua");
}

TEST(clsCampoConsulta, ARowWithoutAColumnFailsThatStepAndLoadsTheRest)
{
    testing_support::MessageRecorder rec;
    // The box is announced before the load that raises it, with the answer it gets and its title.
    rec.Expect("", vb::vbOK, QStringLiteral("Cargar Valores de Campo"));
    Dueno d;
    // The load is called directly here, because Columna() expects it to succeed.
    vb::Collection fila = Fila({{"CAMPO", "b"}, {"VISIBLE", "S"}});
    fila.Remove(QStringLiteral("LONGITUD"));
    clsCampoConsulta c;
    c.objGesPresentacion = &d;
    EXPECT_FALSE(c.booCargar(fila));
    EXPECT_EQ(c.strNombre, "B");
    EXPECT_TRUE(c.booVisible);
    EXPECT_EQ(c.strTitulo, "Título");
}

TEST(clsCampoConsulta, FilterValueAsAnSqlLiteral)
{
    Dueno d;
    // The type is trimmed and its case ignored as well: " str " must behave as STR, or the quotes
    // below would be missing.
    const auto texto = Columna(d, {{"TIPO", " str "}});
    const auto numero = Columna(d, {{"TIPO", "NUM"}});
    struct Caso {
        QString valor;
        QString comoTexto;
        QString comoNumero;
    };
    // An empty or blank value is NULL for both types, never an empty pair of quotes. Otherwise the
    // value is trimmed first, so " 2013 " becomes '2013' for the text column and a bare 2013 for
    // the numeric one. In a text literal an inner apostrophe is doubled.
    const Caso casos[] = {
        {"", "NULL", "NULL"},
        {"   ", "NULL", "NULL"},
        {" 2013 ", "'2013'", "2013"},
        {"O'Brien", "'O''Brien'", "O'Brien"},
    };
    for (const Caso& c : casos) {
        // The literal is worked out from strValorSeleccion at each call, so the same two columns
        // serve all the cases without loading again.
        texto->strValorSeleccion = c.valor;
        numero->strValorSeleccion = c.valor;
        EXPECT_EQ(texto->strValorSQL(), c.comoTexto) << c.valor.toStdString();
        EXPECT_EQ(numero->strValorSQL(), c.comoNumero) << c.valor.toStdString();
    }
}

TEST(clsCampoConsulta, ValuesFittedToTheWidthByAlignment)
{
    Dueno d;
    struct Caso {
        QString alineacion;
        QString valor;
        QString esperado;
        int32_t codigo;
    };
    // With a width of 5, "ab" leaves three blanks: all after it for "I", all before it for "D",
    // and one before and two after for "C", the odd one going to the right. An unknown letter such
    // as "X" acts as "I" with code 0. Longer values lose their end under every alignment, so "D"
    // also gives "abcde". Blanks around the value are dropped before it is padded.
    const Caso casos[] = {
        {"I", "ab", "ab   ", 0},      {"D", "ab", "   ab", 1},      {"C", "ab", " ab  ", 2},
        {"X", "ab", "ab   ", 0},      {"I", "abcdefg", "abcde", 0}, {"D", "abcdefg", "abcde", 1},
        {"C", "abcdefg", "abcde", 2}, {"D", "     ", "     ", 1},   {"I", " ab ", "ab   ", 0},
    };
    for (const Caso& c : casos) {
        // VISIBLE keeps its default "S", which matters: a hidden column would load as "I" and the
        // other alignments would go untested.
        const auto col = Columna(d, {{"LONGITUD", "5"}, {"ALINEACION", c.alineacion}});
        EXPECT_EQ(col->strValorFormateado(c.valor), c.esperado) << c.alineacion.toStdString() << c.valor.toStdString();
        EXPECT_EQ(col->lngColAlignment(), c.codigo);
    }
}

TEST(clsCampoConsulta, PrintedLinesSkipHiddenColumnsAndGiveEachItsWidth)
{
    testing_support::MessageRecorder rec;
    Dueno d;
    vb::Collection campos;
    // Adds the columns in printing order, keyed by their loaded name, which is also the key of the
    // field in the row.
    auto add = [&](const std::map<QString, QString>& v) {
        const auto c = Columna(d, v);
        campos.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombre);
    };
    add({{"CAMPO", "N"}, {"LONGITUD", "3"}, {"ALINEACION", "D"}, {"TIT_CAS", "Num"}});
    add({{"CAMPO", "OCULTO"}, {"LONGITUD", "4"}, {"VISIBLE", "N"}, {"TIT_CAS", "Oculto"}});
    add({{"CAMPO", "L"}, {"LONGITUD", "2"}, {"ALINEACION", "I"}, {"TIT_CAS", "Le"}});
    add({{"CAMPO", "CERO"}, {"LONGITUD", "0"}, {"TIT_CAS", "Cero"}});
    // OCULTO gets no field on purpose: a hidden column must not be looked up, since a missing
    // field of a visible one is reported.
    vb::Collection fila;
    fila.Add(QStringLiteral("7"), QStringLiteral("N"));
    fila.Add(QStringLiteral("x"), QStringLiteral("L"));
    fila.Add(QStringLiteral("nada"), QStringLiteral("CERO"));
    // Each visible column gives one blank and then its fitted value: " " + "  7", " " + "x ", and
    // for CERO, with width 0, the blank alone. That is why the line ends in two blanks.
    EXPECT_EQ(clsCampoConsulta::strLineaDeclaracion(campos, fila), "   7 x  ");
    EXPECT_EQ(clsCampoConsulta::strLineaTitulos(campos), " Num Le ");

    // A row without a visible column's field: reported, and no line at all.
    fila.Remove(QStringLiteral("L"));
    rec.Expect("");
    EXPECT_EQ(clsCampoConsulta::strLineaDeclaracion(campos, fila), "");
}

TEST(clsCampoConsulta, TheOlderReadingTakesOnlyItsColumnsAndStopsAtTheFirstFailure)
{
    testing_support::MessageRecorder rec;
    Dueno d;
    d.idioma = QStringLiteral("E");
    // A row of the backup report's table: none of the newer columns.
    vb::Collection fila;
    const std::map<QString, QString> valores = {{"CAMPO", " nif "},    {"TIPO", " im "},      {"LONGITUD", "1500.5"},
                                                {"ALINEACION", " c "}, {"TIT_CAS", "Título"}, {"TIT_EUS", "Izenb."},
                                                {"DES_CAS", "Desc"},   {"DES_EUS", "Azal"},   {"VISIBLE", "n"},
                                                {"ORDEN", "1"}};
    for (const auto& [k, x] : valores)
        fila.Add(x, k);
    clsCampoConsulta c;
    c.objGesPresentacion = &d;
    // A selection left from before, to show that loading clears it.
    c.strValorSeleccion = QStringLiteral("x");
    EXPECT_TRUE(c.booCargar(fila, clsCampoConsulta::Lectura::Anterior));
    EXPECT_EQ(c.strNombre, "NIF");
    EXPECT_EQ(c.strTipo, "IM");
    // 1500.5 goes to the even 1500, the same rounding as in the full reading.
    EXPECT_EQ(c.lngLongitud, 1500);
    EXPECT_EQ(c.strAlinecion, "C"); // kept though hidden
    EXPECT_EQ(c.lngColAlignment(), 2);
    EXPECT_FALSE(c.booVisible);
    EXPECT_EQ(c.strTitulo, "Izenb.");
    EXPECT_EQ(c.strDescripcion, "Azal");
    EXPECT_EQ(c.strValorSeleccion, QString());
    EXPECT_EQ(c.strCampoTablaCas, QString());
    EXPECT_EQ(c.strFormateo, QString());
    EXPECT_EQ(rec.Count(), 0);

    // A missing column: one box, False, and what follows it is not read.
    rec.Expect("", vb::vbOK, QStringLiteral("Cargar Valores de Campo"));
    fila.Remove(QStringLiteral("LONGITUD"));
    // VISIBLE is now "S", so finding the column still hidden proves the value was not reached;
    // with the former "n" it would prove nothing.
    fila.SetItem(QStringLiteral("VISIBLE"), QStringLiteral("S"));
    // A new column, since the one above already holds values that would hide which fields this
    // load filled.
    clsCampoConsulta f;
    f.objGesPresentacion = &d;
    EXPECT_FALSE(f.booCargar(fila, clsCampoConsulta::Lectura::Anterior));
    // The type was read before the missing width and stays; the title comes after it and remains
    // empty.
    EXPECT_EQ(f.strTipo, "IM");
    EXPECT_EQ(f.strTitulo, QString());
    EXPECT_FALSE(f.booVisible);
    EXPECT_EQ(rec.Count(), 1);
}
