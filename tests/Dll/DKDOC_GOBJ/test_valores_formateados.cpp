// The screen, file and box-table forms of an instance's values, and the value collections keyed by
// counter.
#include "ObjectTableFixture.h"

#include "vb/Conversions.h"

#include <functional>

using namespace gobj_pruebas;
using testing_support::MessageRecorder;

namespace {

// One row serves as both definition and expectation: the first four fields describe a property,
// valor is what the instance holds, and the rest are the texts each form must give. The rows are
// filled by position, so a new field has to be added at the same place in each of them.
struct Caso {
    const char* tipo;     // memory type
    const char* tipoDato; // data kind
    // Stays empty for kinds that need no setting: an IMPORTE row without it still shows two
    // decimals, as in 12,34.
    const char* decimales;
    // Width to which zeros fill a CODIGO on the screen, as text. With "3", 7 becomes 007, while
    // 1234 is longer and stays whole. The file and box-table forms leave the zeros out, and the
    // letters AB are not filled.
    const char* num;
    QVariant valor;
    const char* pan;      // screen, language "C"
    const char* panE;     // screen, language "E"
    const char* fic;      // file
    const char* partida;  // box table without texts
    const char* partidaT; // box table with texts
};

const Caso kCasos[] = {
    {"CUR", "IMPORTE", "", "", Cur("-1234.5"), "-1.234,50", "-1.234,50", "-1234.50", "-123450", "-123450"},
    {"CUR", "IMPORTE", "", "", Cur("0"), "", "", "0", "", ""},
    {"CUR", "IMPORTE", "", "", Cur("12.34"), "12,34", "12,34", "12.34", "1234", "1234"},
    {"CUR", "IMPORTE", "", "", Cur("0.005"), "0,01", "0,01", "0.01", "001", "001"},
    {"CUR", "IMPORTE", "", "", Cur("-0.005"), "-0,01", "-0,01", "-0.01", "-001", "-001"},
    {"CUR", "ENTERO_EDIT", "", "", Cur("1234567.5"), "1.234.568", "1.234.568", "1234568", "1234568", "1234568"},
    {"CUR", "ENTERO_EDIT", "", "", Cur("0"), "", "", "0", "", ""},
    {"CUR", "REAL", "3", "", Cur("12.5"), "12,500", "12,500", "12.500", "12500", "12500"},
    {"CUR", "PORCENTAJE", "6", "", Cur("12.5"), "12,5000", "12,5000", "12.5000", "12500000", "12500000"},
    {"CUR", "PORCENTAJE", "2", "", Cur("0"), "", "", "0", "", ""},
    {"STR", "FECHA", "", "", Str("25122012"), "25-12-2012", "2012-12-25", "20121225", "", "20121225"},
    {"STR", "FECHA", "", "", Str("25-12-2012"), "25-12-2012", "2012-12-25", "20121225", "", ""},
    // The box table rearranges the characters without checking the date.
    {"STR", "FECHA", "", "", Str("31022012"), "", "", "", "", "20120231"},
    {"STR", "FECHA", "", "", Str(""), "", "", "", "", ""},
    {"STR", "TEXTO", "", "", Str("  abc  "), "abc", "abc", "abc", "abc", "abc"},
    {"BOO", "LOGICO", "", "", Boo(true), "X", "X", "X", "1", "1"},
    {"BOO", "LOGICO", "", "", Boo(false), "", "", "", "", ""},
    {"LNG", "CODIGO", "", "3", Lng(7), "007", "007", "7", "7", "7"},
    {"LNG", "CODIGO", "", "3", Lng(1234), "1234", "1234", "1234", "1234", "1234"},
    {"LNG", "CODIGO", "", "3", Lng(0), "000", "000", "0", "", ""},
    {"STR", "CODIGO", "", "4", Str("AB"), "AB", "AB", "AB", "AB", "AB"},
    {"STR", "CODIGO", "", "4", Str("12"), "0012", "0012", "12", "12", "12"},
    {"STR", "CODIGO", "", "4", Str(""), "", "", "0", "", ""},
    {"LNG", "ENTERO", "", "", Lng(0), "", "", "0", "", ""},
    {"LNG", "ENTERO", "", "", Lng(-42), "-42", "-42", "-42", "-42", "-42"},
    {"STR", "ENTERO", "", "", Str(" 0 "), "", "", "0", "", ""},
};

// Puts the whole table into a single object, FMT, with one instance holding all the values, so a
// test can walk kCasos and find each value under its P name.
class ValoresFormateados : public GestorObjetosTest {
protected:
    void SetUp() override
    {
        QList<Fila> filas;
        int n = 0;
        for (const Caso& c : kCasos) {
            // Counting starts at 1, so kCasos[0] is P1.
            ++n;
            filas.append({"FMT",
                          n,
                          QStringLiteral("P%1").arg(n),
                          QString::fromLatin1(c.tipo),
                          {{"TIPO_DATO", QString::fromLatin1(c.tipoDato)},
                           {"DECIMALES", QString::fromLatin1(c.decimales)},
                           {"NUM", QString::fromLatin1(c.num)}}});
        }
        Cargar(filas);
        // The loop must build the same names as the definitions above. That is why it runs from 1
        // and takes the value from i - 1: P3 gets kCasos[2].
        for (int i = 1; i <= n; ++i)
            inst.Add(kCasos[i - 1].valor, QStringLiteral("P%1").arg(i));
    }
    // Values by property name, as the formatting methods look them up.
    vb::Collection inst;
};

TEST_F(ValoresFormateados, EachDataKindHasItsScreenFileAndBoxTableForm)
{
    MessageRecorder rec;
    auto def = Definicion(QStringLiteral("FMT"));
    int n = 0;
    for (const Caso& c : kCasos) {
        // The only increment of n in the loop. The name is kept in p because another increment in
        // one of the checks would move on to the next property.
        const QString p = QStringLiteral("P%1").arg(++n);
        // Names the kind, value and property in a failure, since all rows share the same check
        // lines.
        const QString que = QStringLiteral("%1 %2 %3").arg(c.tipoDato, vb::CStr(c.valor), p);
        EXPECT_EQ(def->strValorPAN(p, inst, QStringLiteral("C")), QString::fromUtf8(c.pan)) << qPrintable(que);
        EXPECT_EQ(def->strValorPAN(p, inst, QStringLiteral("E")), QString::fromUtf8(c.panE)) << qPrintable(que);
        // Only a capital E asks for the Basque form.
        EXPECT_EQ(def->strValorPAN(p, inst, QStringLiteral("e")), QString::fromUtf8(c.pan)) << qPrintable(que);
        EXPECT_EQ(def->strValorFIC(p, inst), QString::fromUtf8(c.fic)) << qPrintable(que);
        EXPECT_EQ(def->strValorTablaPartidas(p, inst, false), QString::fromUtf8(c.partida)) << qPrintable(que);
        EXPECT_EQ(def->strValorTablaPartidas(p, inst, true), QString::fromUtf8(c.partidaT)) << qPrintable(que);
    }
}

// EPIGRAFE and MARCA have a trimmed screen or file form but no box-table form, while OTRA is
// refused by the screen and file forms alike. The definition's " marca " is reported as MARCA, so
// the kind is trimmed and put in capitals before it is compared.
TEST_F(GestorObjetosTest, KindsOutsideTheTableGiveAnEmptyTextAfterTheirMessage)
{
    Cargar({{"O", 1, "EPI", "STR", {{"TIPO_DATO", "EPIGRAFE"}}},
            {"O", 2, "MAR", "STR", {{"TIPO_DATO", " marca "}}},
            {"O", 3, "RARA", "STR", {{"TIPO_DATO", "OTRA"}}}});
    vb::Collection inst;
    inst.Add(Str(" 1.1 "), QStringLiteral("EPI"));
    inst.Add(Str(" M "), QStringLiteral("MAR"));
    inst.Add(Str("x"), QStringLiteral("RARA"));
    auto def = Definicion(QStringLiteral("O"));
    MessageRecorder rec;
    EXPECT_EQ(def->strValorPAN(QStringLiteral("EPI"), inst, QStringLiteral("C")), QStringLiteral("1.1"));
    EXPECT_EQ(def->strValorFIC(QStringLiteral("MAR"), inst), QStringLiteral("M"));
    // Pairs a call with the box it must show. The calls are stored rather than run here, because
    // the box has to be announced to the recorder first.
    struct Llamada {
        std::function<QString()> f;
        const char* texto;
        const char* titulo;
    } llamadas[] = {
        {[&] { return def->strValorTablaPartidas(QStringLiteral("EPI"), inst, true); },
         "La propiedad 'EPI' del objeto 'O' tiene un tipo desconocido 'EPIGRAFE'", "Valor Tabla Partidas"},
        {[&] { return def->strValorTablaPartidas(QStringLiteral("MAR"), inst, true); },
         "La propiedad 'MAR' del objeto 'O' tiene un tipo desconocido 'MARCA'", "Valor Tabla Partidas"},
        {[&] { return def->strValorPAN(QStringLiteral("RARA"), inst, QStringLiteral("C")); },
         "La propiedad 'RARA' del objeto 'O' tiene un tipo desconocido 'OTRA'", "Valor PAN"},
        {[&] { return def->strValorFIC(QStringLiteral("RARA"), inst); },
         "La propiedad 'RARA' del objeto 'O' tiene un tipo desconocido 'OTRA'", "Valor FIC"},
    };
    for (const Llamada& l : llamadas) {
        // Announced before the call, since the box appears while the value is being formatted.
        rec.Expect(QString::fromUtf8(l.texto), vb::vbOK, QString::fromUtf8(l.titulo));
        EXPECT_EQ(l.f(), QString()) << l.texto;
        EXPECT_EQ(rec.Last().text, QString::fromUtf8(l.texto));
        EXPECT_EQ(rec.Last().style, vb::vbInformation);
    }
    // A value the instance lacks ends the formatting with the empty text.
    inst.Remove(QStringLiteral("EPI"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Valor PAN"));
    EXPECT_EQ(def->strValorPAN(QStringLiteral("EPI"), inst, QStringLiteral("C")), QString());
}

class ColeccionesMAC : public GestorObjetosTest {
protected:
    void SetUp() override
    {
        Cargar(QList<Fila>{
                   {"DECL", 1, "NIF", "STR", {{"CONTADOR", "3"}, {"CONTADOR_ALTERNATIVO", "30"}}},
            {"DECL",
             2,
             "IMPORTE",
             "CUR",
             {{"TIPO_DATO", "IMPORTE"}, {"CONTADOR", "25"}, {"CONTADOR_ALTERNATIVO", "0"}}},
            {"DECL", 3, "SIN_CONTADOR", "STR", {{"CONTADOR", "0"}, {"CONTADOR_ALTERNATIVO", "31"}}},
            {"DECL", 4, "FECHA", "STR", {{"TIPO_DATO", "FECHA"}, {"CONTADOR", "-3"}, {"CONTADOR_ALTERNATIVO", "32"}}},
            {"DECL", 5, "VACIO", "STR", {{"CONTADOR", "7"}, {"CONTADOR_ALTERNATIVO", "33"}}},
            {"DOBLE", 1, "A", "STR", {{"CONTADOR", "1"}}},
            {"DOBLE", 2, "B", "STR", {{"CONTADOR", "1"}}},
            {"DOBLE", 3, "C", "STR", {{"CONTADOR", "2"}}},
        } + Todos());
        MessageRecorder rec;
        // The instance is created before values are assigned. SIN_CONTADOR and VACIO are
        // deliberately left unassigned, and VACIO must still come out as K_7= without a box.
        gobj.booCrearObjeto(QStringLiteral("DECL"), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NIF"), Str(" B1 "), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("IMPORTE"), Cur("-1234.5"), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("FECHA"), Str("05032012"), inst);
    }

    // Every data kind of the table, each with a counter, in the object "TODOS".
    static QList<Fila> Todos()
    {
        QList<Fila> filas;
        int n = 0;
        for (const Caso& c : kCasos) {
            ++n;
            filas.append({"TODOS",
                          n,
                          QStringLiteral("P%1").arg(n),
                          QString::fromLatin1(c.tipo),
                          {{"TIPO_DATO", QString::fromLatin1(c.tipoDato)},
                           {"DECIMALES", QString::fromLatin1(c.decimales)},
                           {"NUM", QString::fromLatin1(c.num)},
                           {"CONTADOR", QString::number(100 + n)}}});
        }
        return filas;
    }

    // Turns a collection into texts such as K_3=B1, in the collection's order, so one list
    // comparison checks keys, values and order together. Positions start at 1.
    static QStringList Pares(const vb::Collection& mac)
    {
        QStringList p;
        for (int i = 1; i <= mac.Count(); ++i)
            p << mac.KeyAt(i) + "=" + mac.ItemText(i);
        return p;
    }

    vb::Collection inst;
};

TEST_F(ColeccionesMAC, ValuesAreKeyedByCounterInDefinitionOrder)
{
    MessageRecorder rec;
    // The first case asks for "decl" in small letters and must still find DECL. Basque changes
    // only the date, not the amount. With alternative counters IMPORTE drops out, its counter
    // being 0, and SIN_CONTADOR comes in as K_31. The text "-1" counts as True for that choice.
    struct CasoMAC {
        const char* que;
        std::function<bool(vb::Collection&)> llamada;
        QStringList esperado;
    } casos[] = {
        {"print",
         [&](vb::Collection& m) { return gobj.booObtenerMAC_IMP(inst, QStringLiteral("decl"), m); },
         {"K_3=B1", "K_25=-1.234,50", "K_-3=05-03-2012", "K_7="}},
        {"print in Basque",
         [&](vb::Collection& m) { return gobj.booObtenerMAC_IMP(inst, QStringLiteral("DECL"), m, false, "E"); },
         {"K_3=B1", "K_25=-1.234,50", "K_-3=2012-03-05", "K_7="}},
        {"print, alternative counters",
         [&](vb::Collection& m) { return gobj.booObtenerMAC_IMP(inst, QStringLiteral("DECL"), m, true); },
         {"K_30=B1", "K_31=", "K_32=05-03-2012", "K_33="}},
        {"file",
         [&](vb::Collection& m) { return gobj.booObtenerMAC_FIC(inst, QStringLiteral("DECL"), m); },
         {"K_3=B1", "K_25=-1234.50", "K_-3=20120305", "K_7="}},
        {"file, alternative counters given as a text",
         [&](vb::Collection& m) { return gobj.booObtenerMAC_FIC(inst, QStringLiteral("DECL"), m, Str("-1")); },
         {"K_30=B1", "K_31=", "K_32=20120305", "K_33="}},
    };
    for (const CasoMAC& c : casos) {
        vb::Collection mac;
        // An entry of the caller's own, which must still be first afterwards: the call adds to the
        // collection and does not empty it.
        mac.Add(QStringLiteral("del llamador"), QStringLiteral("K_99"));
        EXPECT_TRUE(c.llamada(mac)) << c.que;
        EXPECT_EQ(Pares(mac), QStringList{"K_99=del llamador"} + c.esperado) << c.que;
    }
    EXPECT_EQ(rec.Count(), 0);
}

// The first property to use a counter keeps it. B is refused because A already holds K_1, yet the
// walk goes on to C, so the collection ends with K_1=a and K_2=c although the answer is False.
TEST_F(ColeccionesMAC, ADuplicateCounterLosesItsValueAndFails)
{
    vb::Collection dobles;
    MessageRecorder rec;
    gobj.booCrearObjeto(QStringLiteral("DOBLE"), dobles);
    gobj.AsignarValor(QStringLiteral("DOBLE"), QStringLiteral("A"), Str("a"), dobles);
    gobj.AsignarValor(QStringLiteral("DOBLE"), QStringLiteral("B"), Str("b"), dobles);
    gobj.AsignarValor(QStringLiteral("DOBLE"), QStringLiteral("C"), Str("c"), dobles);
    const QString duplicada = vb::RuntimeError::StandardDescription(vb::errDuplicateKey);
    {
        vb::Collection mac;
        rec.Expect(duplicada, vb::vbOK, QStringLiteral("Obtener MAC"));
        EXPECT_FALSE(gobj.booObtenerMAC_IMP(dobles, QStringLiteral("DOBLE"), mac));
        EXPECT_EQ(Pares(mac), (QStringList{"K_1=a", "K_2=c"}));
    }
    {
        vb::Collection mac;
        // The two forms report the same error under different titles: the print form has no
        // suffix, the file form adds FIC.
        rec.Expect(duplicada, vb::vbOK, QStringLiteral("Obtener MAC FIC"));
        EXPECT_FALSE(gobj.booObtenerMAC_FIC(dobles, QStringLiteral("DOBLE"), mac));
        EXPECT_EQ(Pares(mac), (QStringList{"K_1=a", "K_2=c"}));
    }
}

// The file form asked once for many instances gives what booObtenerMAC_FIC gives, boxes included.
TEST_F(ColeccionesMAC, TheFileFormAskedOnceGivesTheSameValuesKeysAndBoxes)
{
    vb::Collection todos;
    for (int n = 1; n <= int(std::size(kCasos)); ++n)
        todos.Add(kCasos[n - 1].valor, QStringLiteral("P%1").arg(n));
    vb::Collection dobles, sinImporte;
    {
        // Kept in a block of its own so that this recorder is gone before resultado sets up one
        // for each call.
        MessageRecorder rec;
        gobj.booCrearObjeto(QStringLiteral("DOBLE"), dobles);
        gobj.AsignarValor(QStringLiteral("DOBLE"), QStringLiteral("A"), Str("a"), dobles);
        // B gets no value this time, and its counter must still collide with A's.
        gobj.AsignarValor(QStringLiteral("DOBLE"), QStringLiteral("C"), Str("c"), dobles);
    }
    sinImporte = inst;
    // IMPORTE has an ordinary counter, 25, so the call with ordinary counters has to look for the
    // value that is gone. With alternative counters it would be skipped.
    sinImporte.Remove(QStringLiteral("IMPORTE"));
    // What a call left: its answer, the values and the boxes shown.
    const auto resultado = [](const std::function<bool(vb::Collection&)>& llamada) {
        MessageRecorder rec;
        // Boxes are part of the result being compared, so none is announced beforehand.
        rec.AllowAny();
        vb::Collection mac;
        mac.Add(QStringLiteral("del llamador"), QStringLiteral("K_99"));
        const bool correcto = llamada(mac);
        QStringList r{correcto ? u"True"_qs : u"False"_qs};
        r += Pares(mac);
        for (const auto& b : rec.Boxes())
            r << b.title + QStringLiteral(": ") + b.text;
        return r;
    };
    const struct {
        const char* objeto;
        const vb::Collection* valores;
        bool alternativo;
    } casos[] = {
        {"TODOS", &todos, false}, {"DECL", &inst, false},  {"DECL", &inst, true},
        {"DOBLE", &dobles, false}, {"DECL", &sinImporte, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.objeto) + (c.alternativo ? " alternative" : ""));
        const QString objeto = QString::fromLatin1(c.objeto);
        const auto campos = gobj.CamposMAC_FIC(objeto, c.alternativo);
        // Stops the test here if there is no answer, as campos is dereferenced below.
        ASSERT_TRUE(campos.has_value());
        // The direct call sets the expectation, so the cases need no written-out texts.
        const QStringList esperado = resultado(
            [&](vb::Collection& m) { return gobj.booObtenerMAC_FIC(*c.valores, objeto, m, c.alternativo); });
        EXPECT_EQ(resultado([&](vb::Collection& m) { return gobj.booObtenerMAC_FIC(*campos, *c.valores, objeto, m); }),
                  esperado);
    }
    // Checked against fixed texts as well, because the comparison above would also hold if both
    // ways were wrong alike.
    EXPECT_EQ(resultado([&](vb::Collection& m) {
                  return gobj.booObtenerMAC_FIC(*gobj.CamposMAC_FIC(u"DOBLE"_qs), dobles, u"DOBLE"_qs, m);
              }),
              (QStringList{"False", "K_99=del llamador", "K_1=a", "K_2=c",
                           "Obtener MAC FIC: " + vb::RuntimeError::StandardDescription(vb::errDuplicateKey)}));
}

// RARO has an unknown kind, LETRAS a counter that is not a number, and NADA is not defined. Each
// gives no answer, and none may show a box.
TEST_F(GestorObjetosTest, TheFileFormIsNotAskedOnceWhereAskingWouldShowABox)
{
    Cargar({{"RARO", 1, "A", "STR", {{"TIPO_DATO", "OTRA"}, {"CONTADOR", "1"}}},
            {"LETRAS", 1, "A", "STR", {{"TIPO_DATO", "TEXTO"}, {"CONTADOR", "uno"}}},
            {"BIEN", 1, "A", "STR", {{"TIPO_DATO", "TEXTO"}, {"CONTADOR", "uno"}, {"CONTADOR_ALTERNATIVO", "2"}}}});
    MessageRecorder rec;
    EXPECT_FALSE(gobj.CamposMAC_FIC(u"RARO"_qs).has_value());
    EXPECT_FALSE(gobj.CamposMAC_FIC(u"LETRAS"_qs).has_value());
    EXPECT_FALSE(gobj.CamposMAC_FIC(u"NADA"_qs).has_value());
    EXPECT_FALSE(gobj.CamposMAC_FIC(u"BIEN"_qs).has_value());
    // Only the counters asked for have to be valid: BIEN fails with its ordinary counter "uno" but
    // answers with the alternative one, 2.
    const auto alternativos = gobj.CamposMAC_FIC(u"BIEN"_qs, true);
    ASSERT_TRUE(alternativos.has_value());
    ASSERT_EQ(alternativos->size(), 1u);
    EXPECT_EQ(alternativos->front().strClave, u"K_2"_qs);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ColeccionesMAC, AnUndefinedObjectAddsNothing)
{
    MessageRecorder rec;
    vb::Collection mac;
    // The title has an underscore here, unlike the one shown for a duplicate counter.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Obtener MAC_IMP"));
    EXPECT_FALSE(gobj.booObtenerMAC_IMP(inst, QStringLiteral("NADA"), mac));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Obtener MAC_FIC"));
    EXPECT_FALSE(gobj.booObtenerMAC_FIC(inst, QStringLiteral("NADA"), mac));
    EXPECT_EQ(mac.Count(), 0);
    // The name is looked up as given: blanks around it are not trimmed.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Obtener MAC_IMP"));
    EXPECT_FALSE(gobj.booObtenerMAC_IMP(inst, QStringLiteral(" DECL "), mac));
}

} // namespace
