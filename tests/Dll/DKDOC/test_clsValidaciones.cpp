// The document validations over the object definitions of DED12.MDB; tax identifiers and bank
// accounts judged by python-stdnum.
#include "DKDOC/clsValidaciones.h"
#include "DocumentFixture.h"
#include "support/PythonVerdicts.h"

using namespace dkdoc_test;
using DKDOC::clsValidaciones;

namespace {

// Each test gets a started library and its own validator. A test builds an instance with
// Instancia, passes it to one member of v together with an empty error collection, and compares
// the result, the record that Registro renders and the property handed back through the
// by-reference argument.
class Validaciones : public DocumentosTest {
protected:
    void SetUp() override
    {
        // The library is started after the base set-up, and before a test body runs, because
        // Instancia goes straight through G().objGestorObjetos.
        DocumentosTest::SetUp();
        Arrancar();
    }
    // A new instance of the object with the given texts.
    vb::Collection Instancia(const QString& objeto, const QList<std::pair<QString, QString>>& valores)
    {
        // A failed creation is recorded by EXPECT but does not stop the helper, so the assignments
        // still run and a broken definition may show up as several failures. The values are
        // assigned in list order.
        vb::Collection i;
        EXPECT_TRUE(G().objGestorObjetos->booCrearObjeto(objeto, i));
        for (const auto& [propiedad, valor] : valores)
            G().objGestorObjetos->AsignarValor(objeto, propiedad, valor, i);
        return i;
    }
    // The one record of the list, as "TIP COD OBJ CMP1 CMP2"; "" when the list is empty.
    static QString Registro(const vb::Collection& errores)
    {
        // An empty list returns before Item(1) is read; the collection is indexed from 1, so there
        // is no first item to ask for.
        if (errores.IsEmpty())
            return QString();
        EXPECT_EQ(errores.Count(), 1);
        const vb::CollectionPtr e = vb::ToCollection(errores.Item(1));
        // ItemText gives text whatever the stored type is, so the code's type is checked here
        // separately: a COD stored as a string would give the same joined record.
        EXPECT_EQ(e->Item(QStringLiteral("COD")).typeId(), QMetaType::Int);
        // Empty fields keep their separator. A record with CMP1 but no CMP2 ends in one blank, as
        // in "GRV 1 CONTESTACION CONT_CON_NIF ", and one with neither ends in two, as in "GRV 4
        // RECURSO  ". The expected texts depend on those trailing blanks.
        return QStringList{e->ItemText("TIP"), e->ItemText("COD"), e->ItemText("OBJ"), e->ItemText("CMP1"),
                           e->ItemText("CMP2")}
            .join(u' ');
    }
    clsValidaciones v;
};

TEST_F(Validaciones, RequiredPropertiesByWindowTheFirstOneOnly)
{
    testing_support::MessageRecorder rec;
    // An empty registro means that the validation must succeed. The window name is accepted in
    // lower case and with blanks around it, as the second case shows.
    const struct {
        const char* ventana;
        QList<std::pair<QString, QString>> valores;
        const char* registro;
    } casos[] = {
        {"F_REQ_PERSONAS", {}, "GRV 1 CONTESTACION CONT_CON_NIF "},
        {" f_req_personas ", {{"CONT_CON_NIF", "12345678Z"}}, "GRV 1 CONTESTACION CONT_CON_NOM "},
        {"F_REQ_PERSONAS", {{"CONT_CON_NIF", "X"}, {"CONT_CON_NOM", "Y"}}, ""},
        // The exercise and the period are the documents' own first checks, not the header window's:
        // a document without them stores its header with exercise 0.
        {"F_CAB_REQ", {{"CONT_PERIODO", "2"}}, ""},
        {"F_CAB_REQ", {{"CONT_PERIODO", "  "}}, ""},
        {"F_ALEG_DOCU", {}, ""},
        // Every window's: a new instance has its default exercise and period, not the name.
        {"", {{"CONT_CON_NIF", "X"}}, "GRV 1 CONTESTACION CONT_CON_NOM "},
        {"", {{"CONT_CON_NIF", "X"}, {"CONT_PERIODO", ""}}, "GRV 1 CONTESTACION CONT_PERIODO "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        vb::Collection i = Instancia(QStringLiteral("CONTESTACION"), c.valores);
        vb::Collection errores;
        // The marker shows whether the validation wrote the property: on success it must still
        // read "antes".
        QString prop = QStringLiteral("antes");
        const bool correcto =
            v.booCamposObligatorios(QStringLiteral("CONTESTACION"), prop, QString::fromLatin1(c.ventana), i, errores);
        EXPECT_EQ(correcto, QString::fromLatin1(c.registro).isEmpty());
        EXPECT_EQ(Registro(errores), QString::fromLatin1(c.registro));
        // Section 3 is the fourth field counted from 0: "GRV 1 CONTESTACION CONT_CON_NIF " gives
        // CONT_CON_NIF, so the property handed back must be the one named in the record.
        EXPECT_EQ(prop, correcto ? QStringLiteral("antes") : Registro(errores).section(u' ', 3, 3));
    }
    // A single property: required and empty, or not required at all.
    vb::Collection i = Instancia(QStringLiteral("RECURSO"), {{"RECU_MODELO", ""}, {"RECU_PERIODO", ""}});
    // Both calls share this list on purpose. RECU_MODELO is empty but not required, so it must add
    // nothing; otherwise Registro would find two records after the second call.
    vb::Collection errores;
    EXPECT_TRUE(v.booCampoObligatorio(QStringLiteral("RECURSO"), QStringLiteral("RECU_MODELO"), i, errores));
    EXPECT_FALSE(v.booCampoObligatorio(QStringLiteral("RECURSO"), QStringLiteral("RECU_PERIODO"), i, errores));
    EXPECT_EQ(Registro(errores), QStringLiteral("GRV 1 RECURSO RECU_PERIODO "));
    // The validator reports through its return value and the error list alone; showing a box here
    // would break the callers that present the errors themselves.
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Validaciones, TheRepresentativesData)
{
    testing_support::MessageRecorder rec;
    using V = QList<std::pair<QString, QString>>;
    // These five fields are enough once there is a NIF: the case that adds them passes without a
    // number, floor, staircase or door.
    const V direccion = {{"CONT_REP_NOM", "ANA"},
                         {"CONT_REP_VIA", "MAYOR"},
                         {"CONT_REP_CPO", "48001"},
                         {"CONT_REP_MUN", "BILBAO"},
                         {"CONT_REP_PRO", "BIZKAIA"}};
    // The expected property has its own column because it can differ from the record: a
    // representative with the contributor's NIF is recorded under CONT_REP_NIF, yet prop stays
    // "antes". For the postal code, "00000" counts as not given, while "00048" counts as data and
    // so makes the NIF necessary.
    const struct {
        const char* caso;
        V valores;
        const char* registro;
        const char* prop;
    } casos[] = {
        {"same NIF but for case and blanks",
         {{"CONT_CON_NIF", "12345678z"}, {"CONT_REP_NIF", " 12345678Z "}},
         "GRV 6 CONTESTACION CONT_REP_NIF ",
         "antes"},
        {"NIF and name, no street",
         {{"CONT_REP_NIF", "X1234567L"}, {"CONT_REP_NOM", "ANA"}},
         "GRV 1 CONTESTACION CONT_REP_VIA ",
         "CONT_REP_VIA"},
        {"NIF and the address", V{{"CONT_REP_NIF", "X1234567L"}} + direccion, "", "antes"},
        {"no NIF, staircase and door only", {{"CONT_REP_ESC", "2"}, {"CONT_REP_PTA", "B"}}, "", "antes"},
        {"no NIF, a postal code of zeros", {{"CONT_REP_CPO", "00000"}}, "", "antes"},
        {"no NIF, a telephone", {{"CONT_REP_TEL", "944000000"}}, "GRV 1 CONTESTACION CONT_REP_NIF ", "CONT_REP_NIF"},
        {"no NIF, a postal code", {{"CONT_REP_CPO", "00048"}}, "GRV 1 CONTESTACION CONT_REP_NIF ", "CONT_REP_NIF"},
        {"nothing", {}, "", "antes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        vb::Collection i = Instancia(QStringLiteral("CONTESTACION"), c.valores);
        vb::Collection errores;
        QString prop = QStringLiteral("antes");
        EXPECT_EQ(v.booDatosRepresentanteCorrectos(QStringLiteral("CONTESTACION"), prop, i, errores),
                  QString::fromLatin1(c.registro).isEmpty());
        EXPECT_EQ(Registro(errores), QString::fromLatin1(c.registro));
        EXPECT_EQ(prop, QString::fromLatin1(c.prop));
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Validaciones, AppealedActMarks)
{
    // Marks are assigned by position, so {"N", "N", "S"} puts the S on RECU_EMBARGOS and leaves
    // the last four acts as the new instance has them.
    const char* const actos[] = {"RECU_LIQ_ING_DEV", "RECU_PROV_APRE", "RECU_EMBARGOS", "RECU_VALORACION",
                                 "RECU_COMPENSA",    "RECU_SANCION",   "RECU_OTROS"};
    // One S passes even beside two X, two S fail, and without an S a single X passes but two fail.
    // A lower-case "s" is no mark, whereas the blank in " S" is ignored.
    const struct {
        QStringList marcas;
        bool correcto;
    } casos[] = {{{"S", "S"}, false},     {{}, false},   {{"S", "X", "X"}, true}, {{"s"}, false},
                 {{"N", "N", "S"}, true}, {{"X"}, true}, {{"X", "X"}, false},     {{" S"}, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marcas.join(u',').toStdString());
        QList<std::pair<QString, QString>> valores;
        for (int k = 0; k < c.marcas.size(); ++k)
            valores.append({QString::fromLatin1(actos[k]), c.marcas[k]});
        vb::Collection i = Instancia(QStringLiteral("RECURSO"), valores);
        vb::Collection errores;
        QString prop;
        EXPECT_EQ(v.booActoRecurrido(prop, i, errores), c.correcto);
        // The record names no field, hence its two trailing blanks, but prop still receives the
        // first mark, RECU_LIQ_ING_DEV. A caller that reads only the record cannot tell which
        // field to go to.
        EXPECT_EQ(Registro(errores), c.correcto ? QString() : QStringLiteral("GRV 4 RECURSO  "));
        EXPECT_EQ(prop, c.correcto ? QString() : QStringLiteral("RECU_LIQ_ING_DEV"));
    }
}

TEST_F(Validaciones, AllegationsOrDocumentation)
{
    // One of the two texts is enough, and a text of blanks counts as empty. The property names are
    // listed for each object because they follow no common pattern: CONT_CON_ALEG but
    // RECU_ALEGACION.
    const struct {
        const char *objeto, *alegaciones, *documentacion, *aleg, *doc;
        bool correcto;
    } casos[] = {
        {"CONTESTACION", "CONT_CON_ALEG", "CONT_CON_DOC", " ", "", false},
        {"RECTIFICACION", "RECT_CON_ALEG", "RECT_CON_DOC", "Texto", "", true},
        {"RECURSO", "RECU_ALEGACION", "RECU_DOC", "", "Anexo", true},
        {"RECURSO", "RECU_ALEGACION", "RECU_DOC", "", "", false},
    };
    for (const auto& c : casos) {
        const QString objeto = QString::fromLatin1(c.objeto);
        vb::Collection i = Instancia(objeto, {{c.alegaciones, c.aleg}, {c.documentacion, c.doc}});
        vb::Collection errores;
        QString prop;
        EXPECT_EQ(v.booAlegDocRellenas(objeto, prop, i, errores), c.correcto) << c.objeto;
        // The record's type is AVI and not GRV as for the other faults, and it names the object
        // only; prop points to the allegations even though either text would do.
        EXPECT_EQ(Registro(errores), c.correcto ? QString() : QStringLiteral("AVI 1 ") + objeto + QStringLiteral("  "));
        EXPECT_EQ(prop, c.correcto ? QString() : QString::fromLatin1(c.alegaciones));
    }
}

class ValidacionesStdnum : public Validaciones {
protected:
    void SetUp() override
    {
        // Python is looked up before the library starts, because GTEST_SKIP returns from this
        // function and the base set-up is then not run.
        python = testing_support::PythonWithModule(QStringLiteral("stdnum"));
        if (python.isEmpty())
            GTEST_SKIP() << "python3 with stdnum is not installed";
        Validaciones::SetUp();
    }
    QString python;
};

// The script prints one 1 or 0 for each input line, in order, so that verdict k belongs to
// identifier k.
const char* const kScriptNif = R"PY(
import sys
from stdnum.es import nif
for linea in sys.stdin.read().split('\n'):
    print('1' if nif.is_valid(linea.strip()) else '0')
)PY";

// It follows the same line-by-line protocol as the NIF script, with each account written as 20
// digits without separators.
const char* const kScriptCcc = R"PY(
import sys
from stdnum.es import ccc
for linea in sys.stdin.read().split('\n'):
    print('1' if ccc.is_valid(linea.strip()) else '0')
)PY";

TEST_F(ValidacionesStdnum, TaxIdentifiersOfContributorAndRepresentative)
{
    // Good and wrong letters are paired. For 12345678 the remainder modulo 23 is 14, which gives
    // Z, so 12345678A must fail; in X1234567L the X counts as 0 and 1234567 leaves 19, which gives
    // L.
    const QStringList nifs = {"12345678Z", "12345678A", "X1234567L", "X1234567A",
                              "Y0000000Z", "00000000T", "87654321X", "87654321Y"};
    const QList<bool> publicado = testing_support::PythonVerdicts(python, kScriptNif, nifs);
    // The verdicts are indexed in step with the identifiers below, so a short answer from the
    // script has to end the test here.
    ASSERT_EQ(publicado.size(), nifs.size());
    for (int k = 0; k < nifs.size(); ++k) {
        SCOPED_TRACE(nifs[k].toStdString());
        for (const bool contribuyente : {true, false}) {
            // The library gets the identifier in lower case after a blank, such as " 12345678z",
            // while python-stdnum gets it as listed. The verdicts agree only if the validation
            // ignores both differences.
            const QString propiedad = contribuyente ? QStringLiteral("RECT_CON_NIF") : QStringLiteral("RECT_REP_NIF");
            vb::Collection i =
                Instancia(QStringLiteral("RECTIFICACION"), {{propiedad, QStringLiteral(" ") + nifs[k].toLower()}});
            vb::Collection errores;
            QString prop;
            EXPECT_EQ(v.booNIF_Correcto(QStringLiteral("RECTIFICACION"), prop, i, errores, contribuyente),
                      publicado[k]);
            EXPECT_EQ(Registro(errores),
                      publicado[k] ? QString() : QStringLiteral("GRV 2 RECTIFICACION ") + propiedad + u' ');
            EXPECT_EQ(prop, publicado[k] ? QString() : propiedad);
        }
    }
    // An empty identifier: the contributor's is checked, the representative's means none.
    vb::Collection i = Instancia(QStringLiteral("CONTESTACION"), {});
    // The list is shared by the two calls: the representative's must leave it empty for the
    // contributor's to produce the single record.
    vb::Collection errores;
    QString prop;
    EXPECT_TRUE(v.booNIF_Correcto(QStringLiteral("CONTESTACION"), prop, i, errores, false));
    EXPECT_FALSE(v.booNIF_Correcto(QStringLiteral("CONTESTACION"), prop, i, errores, true));
    EXPECT_EQ(Registro(errores), QStringLiteral("GRV 2 CONTESTACION CONT_CON_NIF "));
}

TEST_F(ValidacionesStdnum, BankAccountsTwoGoodOnesEveryChangedDigitAndNone)
{
    QStringList cuentas = {"21000418450200051332", "20850103920300731702"};
    // The loop runs over a copy because its body appends to cuentas, which would invalidate the
    // iterators of the list itself. Two accounts with 20 changed digits each add 40, giving 42 in
    // all.
    for (const QString& buena : QStringList(cuentas))
        for (int k = 0; k < buena.size(); ++k) {
            QString mala = buena;
            // The digit goes up by one and wraps, so 9 becomes 0. The first variant of
            // 21000418450200051332 is 31000418450200051332.
            mala[k] = QChar(u'0' + (buena[k].digitValue() + 1) % 10);
            cuentas << mala;
        }
    const QList<bool> publicado = testing_support::PythonVerdicts(python, kScriptCcc, cuentas);
    ASSERT_EQ(publicado.size(), cuentas.size());
    // Without this check a script that rejected everything would still agree with a validation
    // that did the same.
    EXPECT_TRUE(publicado[0] && publicado[1]);
    for (int k = 0; k < cuentas.size(); ++k) {
        SCOPED_TRACE(cuentas[k].toStdString());
        const QString& c = cuentas[k];
        // The 20 digits are cut 4, 4, 2 and 10: 2100, 0418, 45 and 0200051332 for the first
        // account.
        vb::Collection i = Instancia(QStringLiteral("RECURSO"), {{"RECU_REC_CODENT", c.mid(0, 4)},
                                                                 {"RECU_REC_CODSUC", c.mid(4, 4)},
                                                                 {"RECU_REC_DIGCON", c.mid(8, 2)},
                                                                 {"RECU_REC_NUMCTA", c.mid(10)}});
        vb::Collection errores;
        QString prop;
        EXPECT_EQ(v.booDatosBancarios_Correctos(QStringLiteral("RECURSO"), prop, i, errores), publicado[k]);
        EXPECT_EQ(Registro(errores), publicado[k] ? QString() : QStringLiteral("GRV 3 RECURSO RECU_REC_NUMCTA "));
        EXPECT_EQ(prop, publicado[k] ? QString() : QStringLiteral("RECU_REC_NUMCTA"));
    }
    // Bank data not given: all empty, or all zeros.
    for (const QString& cero : {QString(), QStringLiteral("0")}) {
        // A single "0" in each field is used, not a zero for every digit, so the fields are judged
        // blank by value and not by length.
        vb::Collection i = Instancia(QStringLiteral("RECURSO"), {{"RECU_REC_CODENT", cero},
                                                                 {"RECU_REC_CODSUC", cero},
                                                                 {"RECU_REC_DIGCON", cero},
                                                                 {"RECU_REC_NUMCTA", cero}});
        vb::Collection errores;
        QString prop;
        EXPECT_TRUE(v.booDatosBancarios_Correctos(QStringLiteral("RECURSO"), prop, i, errores));
    }
}

} // namespace
