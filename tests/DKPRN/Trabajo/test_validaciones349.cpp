// The field checks of a print job's records over the built reference database: its object
// definitions, code lists and messages. Findings are read back from the errors file.
#include "Trabajo/clsValidaciones349.h"

#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsLstDescrip.h"
#include "support/EntradasErrores.h"
#include "support/MessageRecorder.h"
#include "support/PresentacionPrueba.h"
#include "support/PythonVerdicts.h"
#include "vb/Currency.h"

#include <gtest/gtest.h>

using DKPRN_Trabajo::clsValidaciones349;
using testing_support::MessageRecorder;
using testing_support::PresentacionPrueba;
using testing_support::ScratchDir;

namespace {

// The presenter as the validations see it, through IPresentador. lngRegistros says whether a
// presenter record has been read: at 0 the declarant is not compared with the presenter, whatever
// colValores holds.
struct PresentadorPrueba : vb::Object, clsValidaciones349::IPresentador {
    int32_t lngRegistros = 0;
    vb::CollectionPtr colValores = vb::Collection::New();
    int32_t lngRegistrosPresentador() const override { return lngRegistros; }
    vb::CollectionPtr colValoresPresentador() const override { return colValores; }
};

// A declaration reduced to its declarant's values. Deriving from vb::Object lets it be added to
// the presentation's collection of declarations.
struct DeclaracionPrueba : vb::Object, clsValidaciones349::IDeclaracion {
    vb::CollectionPtr colValores = vb::Collection::New();
    vb::CollectionPtr colValoresDeclarante() const override { return colValores; }
};

using Hallazgo349 = testing_support::EntradaErrores;

// A property's value as the object manager holds it.
using Valor = std::pair<const char*, QVariant>;
QVariant T(const char* texto)
{
    return QString::fromUtf8(texto);
}
// Named as qint32 so that the variant holds exactly the type that the checks read back.
QVariant L(int32_t n)
{
    return QVariant::fromValue<qint32>(n);
}
// Parsed from text and not from a double, so the decimals are exact. The check is an EXPECT
// because a fatal ASSERT cannot be used in a function that returns a value.
QVariant C(const char* importe)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(QString::fromLatin1(importe), c)) << importe;
    return QVariant::fromValue(c);
}

// Passes each check of a declarant, so a case lists only what it changes. EJERCICIO_ADIC is text
// here, unlike in the presenter, which is what lets a case put "2O12" in it. The name has three
// words, as a national's number needs.
const std::vector<Valor> kDeclaranteBueno = {
    {"MODELO", L(349)},
    {"MODELO_ADIC", L(349)},
    {"EJERCICIO", L(2013)},
    {"EJERCICIO_ADIC", T("2013")},
    {"PERIODO", T("2T")},
    {"PERIODO_ADIC", T("2T")},
    {"NIF_DECLARANTE", T("12345678Z")},
    {"NIF_DECLARANTE_ADIC", T("12345678Z")},
    {"NOMBRE_DECLARANTE", T("GARCIA LOPEZ JUAN")},
    {"CARGO_EMPLEO", T("GERENTE")},
    {"TELF_RELACION", L(944000000)},
};
// A presenter that passes its checks. Its number is a legal person's, so one word is enough for
// the name, and both totals are above zero, as the check of a whole presenter asks.
const std::vector<Valor> kPresentadorBueno = {
    {"MODELO", L(349)},
    {"MODELO_ADIC", L(349)},
    {"EJERCICIO", L(2013)},
    {"EJERCICIO_ADIC", L(2013)},
    {"PERIODO", T("2T")},
    {"NIF_PRESENTADOR", T("A58818501")},
    {"NIF_PRESENTADOR_ADIC", T("A58818501")},
    {"NOMBRE_PRESENTADOR", T("EMPRESA")},
    {"TOT_DECLARANTES", L(1)},
    {"TOT_RELACIONES", L(3)},
    {"CARGO_EMPLEO", T("GERENTE")},
};

// Wires a validations object to a test presentation with its managers, its lists, one presenter
// and one declaration. A test fills an object through Presentador, Declarante or Operador, calls a
// check and compares the codes in the errors file with those expected.
class Validaciones349 : public ::testing::Test {
protected:
    // m_pres takes m_dir, so m_dir has to be declared before it: members are built in the order of
    // their declaration.
    Validaciones349() : m_pres(m_dir)
    {
        // Pairs the address of each list pointer in the presentation with its table and key
        // column, so that one loop can create and load all four.
        const std::pair<std::shared_ptr<DKPRN_Trabajo::clsLstDescrip>*, std::pair<const char*, const char*>> listas[] =
            {
                {&m_pres.objListaPeriodos, {"LISTA_PERIODOS", "VALOR"}},
                {&m_pres.objListaPeriodosNoMensual, {"LISTA_PERIODOS_NOMENSUAL", "VALOR"}},
                {&m_pres.objListaClavesOp, {"LISTA_CLAVES", "CODIGO"}},
                {&m_pres.objListaIntraComunitario, {"LISTA_PAISES", "CODIGO"}},
            };
        for (const auto& [lista, tabla] : listas) {
            *lista = std::make_shared<DKPRN_Trabajo::clsLstDescrip>();
            EXPECT_TRUE(
                (*lista)->booCargar_Descripciones(QString::fromLatin1(tabla.first), QString::fromLatin1(tabla.second)));
        }
        EXPECT_TRUE(m_pres.booObjetosCargados);
        // The managers are shared with the presentation, so what m_val writes can be read back
        // through m_pres.LineasErrores().
        m_val.objGestorObjetos = m_pres.objGestorObjetos;
        m_val.objGestorErrores = m_pres.objGestorErrores;
        m_val.objGestorMensajes = m_pres.objGestorMensajes;
        // Takes the address of a member declared before m_val, so the presentation is destroyed
        // after the object that points to it.
        m_val.objPresentacion = &m_pres;
        m_presentador = std::make_shared<PresentadorPrueba>();
        m_pres.objPresentador = m_presentador;
        m_declaracion = std::make_shared<DeclaracionPrueba>();
        // The collection and m_declaracion hold the same object, so values that a test puts in
        // later are the ones the checks find.
        m_pres.colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(m_declaracion)));
        // Collections count from 1: this is the declaration just added, and the checks that need
        // the declarant of the current declaration find it by this number.
        m_val.intNumeroDeclaracionProceso(1);
        m_val.strReferencia(QStringLiteral("REF-1"));
        // Some tests change the language and the revision, which are global; the destructor puts
        // both back even when a test fails.
        m_idioma = DKPRN_Trabajo::Principal().strIdioma;
        m_revision = DKPRN_Trabajo::Principal().intRevision;
    }
    ~Validaciones349() override
    {
        DKPRN_Trabajo::Principal().strIdioma = m_idioma;
        DKPRN_Trabajo::Principal().intRevision = m_revision;
    }

    // A new instance of the object in the collection (replacing one there), at the values given
    // over the base values.
    vb::Collection& Instancia(vb::Collection& p_col, const char* p_objeto, const std::vector<Valor>& p_base,
                              const std::vector<Valor>& p_cambios = {})
    {
        const QString objeto = QString::fromLatin1(p_objeto);
        // A collection refuses a key it already holds, so the former instance goes first. A case
        // therefore never inherits a property changed by the case before it.
        if (p_col.Contains(objeto))
            p_col.Remove(objeto);
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*m_pres.objGestorObjetos, objeto, p_col));
        vb::Collection& instancia = *p_col.ItemCollection(objeto);
        // The changes come after the base values and so win: with PERIODO "2T" in the base and
        // "5T" in the changes, the instance ends with "5T".
        for (const auto* valores : {&p_base, &p_cambios})
            for (const auto& [propiedad, valor] : *valores)
                m_pres.objGestorObjetos->AsignarValor(objeto, QString::fromLatin1(propiedad), valor, instancia);
        // The reference lasts only until the object is replaced, that is, until the next call for
        // the same object and collection.
        return instancia;
    }
    // The declarant of declaration 1 and a collection holding it.
    vb::Collection& Declarante(const std::vector<Valor>& p_cambios = {})
    {
        // Fills the declaration that m_pres already holds, so checks of other records see this
        // declarant too, even when the caller ignores the result.
        Instancia(*m_declaracion->colValores, "DECLARANTE", kDeclaranteBueno, p_cambios);
        return *m_declaracion->colValores;
    }
    vb::Collection& Presentador(const std::vector<Valor>& p_cambios = {}, int32_t p_registros = 1)
    {
        // With p_registros at 0 the values are there but no presenter counts as read.
        m_presentador->lngRegistros = p_registros;
        Instancia(*m_presentador->colValores, "PRESENTADOR", kPresentadorBueno, p_cambios);
        return *m_presentador->colValores;
    }
    vb::Collection& Operador(const std::vector<Valor>& p_valores)
    {
        // There are no base values: a property that a case does not give stays as the object's
        // definition starts it. The calls share m_operador, so each one replaces the operator of
        // the one before.
        Instancia(m_operador, "OPERADOR", {}, p_valores);
        return m_operador;
    }

    // The findings written so far, a description that went on over more lines joined again.
    QList<Hallazgo349> Hallazgos() const { return testing_support::EntradasErrores(m_pres.LineasErrores()); }
    // Their codes, each a warning's with " AVI".
    QStringList Codigos() const
    {
        QStringList r;
        // Findings of type GRV give the bare code, others the code and their type: a warning 824
        // reads "824 AVI". The order is that of the file, so comparisons also check the order of
        // the checks.
        for (const Hallazgo349& h : Hallazgos())
            r << (h.tipo == QLatin1String("GRV") ? h.codigo : h.codigo + QLatin1Char(' ') + h.tipo);
        return r;
    }
    // Starts the errors file afresh.
    void Vaciar()
    {
        // Closing and opening again drops the earlier findings, so that a case in a loop counts
        // only its own.
        m_pres.objGestorErrores->booCerrarFicErrores();
        ASSERT_TRUE(m_pres.objGestorErrores->booAbrirFicErrores());
    }

    MessageRecorder m_rec; // any box fails the test
    ScratchDir m_dir;
    PresentacionPrueba m_pres;
    clsValidaciones349 m_val;
    std::shared_ptr<PresentadorPrueba> m_presentador;
    std::shared_ptr<DeclaracionPrueba> m_declaracion;
    vb::Collection m_operador;
    QString m_idioma;
    int m_revision = 0;
};

// Makes a list that can stand in an EXPECT_EQ: the parentheses of the call keep the commas from
// splitting the macro's arguments.
QStringList Lista(std::initializer_list<const char*> codigos)
{
    QStringList r;
    for (const char* c : codigos)
        r << QString::fromLatin1(c);
    return r;
}

} // namespace

// ---- Obligatory data, identities, positions and telephone ---------------------------------------------

TEST_F(Validaciones349, ObligatoryDataGivesOneFindingPerEmptyPropertyInOrder)
{
    const QString decl = QStringLiteral("DECLARANTE");
    EXPECT_TRUE(m_val.booValidarDatosObligatorios(*Declarante().ItemCollection(decl), decl));
    EXPECT_TRUE(Hallazgos().isEmpty());

    // Two blanks count as empty, just as no text does.
    const auto faltan = Declarante({{"NIF_DECLARANTE", T("")}, {"NOMBRE_DECLARANTE", T("  ")}}).ItemCollection(decl);
    EXPECT_FALSE(m_val.booValidarDatosObligatorios(*faltan, decl));
    // The language is read for each finding, so the second pass over the same instance gives its
    // messages in the other language.
    DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("E");
    // There is no declaration 7, and this check does not look for one: the number only labels its
    // findings.
    m_val.intNumeroDeclaracionProceso(7);
    EXPECT_FALSE(m_val.booValidarDatosObligatorios(*faltan, decl));
    const QList<Hallazgo349> h = Hallazgos();
    // Two empty properties in each of two passes; the first two findings carry declaration 1, the
    // others 7.
    ASSERT_EQ(h.size(), 4);
    EXPECT_EQ(h[0].descripcion, QStringLiteral("Falta un dato obligatorio: NIF del declarante"));
    EXPECT_EQ(h[1].descripcion,
              QStringLiteral("Falta un dato obligatorio: Apellidos y nombre o razón social del declarante"));
    EXPECT_EQ(h[2].descripcion, QStringLiteral("Derrigorrezko datu bat falta da: Aitortzailearen IFZ"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h[i].codigo, QStringLiteral("095"));
        EXPECT_EQ(h[i].tipo, QStringLiteral("GRV"));
        EXPECT_EQ(h[i].referencia, QStringLiteral("REF-1"));
        EXPECT_EQ(h[i].numero, i < 2 ? QStringLiteral("1") : QStringLiteral("7"));
    }
}

TEST_F(Validaciones349, ARepresentativeWithPostalCodeZeroIsAWarning)
{
    const struct {
        const char* objeto;
        std::vector<Valor> cambios;
        QStringList codigos;
    } casos[] = {
        {"PRESENTADOR", {{"NIF_REPRESENTANTE", T("12345678Z")}}, {"824 AVI"}},
        {"PRESENTADOR", {{"NIF_REPRESENTANTE", T("12345678Z")}, {"COD_POSTAL_ADIC", L(48001)}}, {}},
        {"PRESENTADOR", {}, {}},
        {"DECLARANTE", {{"NIF_REPRESENTANTE_ADIC", T("12345678Z")}}, {"824 AVI"}},
        {"DECLARANTE", {{"NIF_REPRESENTANTE_L", T("12345678Z")}}, {}}, // a legal representative is not one
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.objeto);
        Vaciar();
        // The check takes the instance itself, so a collection of the case's own will do and
        // neither the presenter nor the declaration is touched.
        vb::Collection col;
        const bool presentador = QLatin1String(c.objeto) == QLatin1String("PRESENTADOR");
        vb::Collection& inst = Instancia(col, c.objeto, presentador ? kPresentadorBueno : kDeclaranteBueno, c.cambios);
        // True in each case, since a warning does not fail the check. It takes a representative's
        // number together with a postal code of 0: giving 48001 silences 824, and without a
        // representative the code is not looked at.
        EXPECT_TRUE(m_val.booValidarDatosObligatorios(inst, QString::fromLatin1(c.objeto)));
        EXPECT_EQ(Codigos(), c.codigos);
    }
}

TEST_F(Validaciones349, EachKindOfNumberHasItsOwnError)
{
    // The kind says whose number it is and so picks the error; for instance, a presenter's wrong
    // number is reported with the code of "0" and a declarant's with that of "1". A kind outside 0
    // to 4, such as "9", shares 808 with "4".
    const std::pair<const char*, const char*> casos[] = {{"0", "811"}, {"1", "802"}, {"2", "810"},
                                                         {"3", "812"}, {"4", "808"}, {"9", "808"}};
    for (const auto& [tipo, codigo] : casos) {
        SCOPED_TRACE(tipo);
        Vaciar();
        EXPECT_TRUE(m_val.booValidarNif(QStringLiteral("12345678Z"), QString::fromLatin1(tipo)));
        // Wrong only in its letter: 12345678 leaves 14 when divided by 23, which stands for Z. The
        // description shows the number trimmed and in capitals, as it was judged.
        EXPECT_FALSE(m_val.booValidarNif(QStringLiteral(" 12345678a"), QString::fromLatin1(tipo)));
        const QList<Hallazgo349> h = Hallazgos();
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h[0].codigo, QString::fromLatin1(codigo));
        EXPECT_TRUE(h[0].descripcion.endsWith(QStringLiteral(" : 12345678A"))) << qPrintable(h[0].descripcion);
    }
}

TEST_F(Validaciones349, TheTestPrefixPassesOnlyForDeclarantsInATestBuild)
{
    const QString prueba = QStringLiteral("TVRA12345");
    // Any number with the test prefix is wrong by its form, so what passes here passes because the
    // revision is not 0, and only for kinds 1 and 2.
    DKPRN_Trabajo::Principal().intRevision = 1;
    EXPECT_TRUE(m_val.booValidarNif(prueba, QStringLiteral("1")));
    EXPECT_TRUE(m_val.booValidarNif(prueba, QStringLiteral("2")));
    EXPECT_TRUE(Codigos().isEmpty());
    EXPECT_FALSE(m_val.booValidarNif(prueba, QStringLiteral("0")));
    EXPECT_FALSE(m_val.booValidarNif(prueba, QStringLiteral("3")));
    DKPRN_Trabajo::Principal().intRevision = 0;
    EXPECT_FALSE(m_val.booValidarNif(prueba, QStringLiteral("1")));
    // In the order of the refusals: kinds 0 and 3 under revision 1, then kind 1 once the revision
    // is 0.
    EXPECT_EQ(Codigos(), Lista({"811", "812", "802"}));
}

// Every last character after bodies of national, foreign and legal persons' numbers, judged by
// python-stdnum. Legal persons of kinds A and B take a control digit and P and Q a letter here (the
// published rule takes either), so only those forms are asked.
TEST_F(Validaciones349, NumbersAreJudgedAsThePublishedRule)
{
    const QString python = testing_support::PythonWithModule(QStringLiteral("stdnum"));
    // Without the module there is nothing to judge against, so the test is skipped rather than
    // failed.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with stdnum is not installed";
    const QStringList cuerpos = {"12345678", "00765432", "X1234567", "Y7654321", "Z0000012",
                                 "A5881850", "B9512345", "P4800001", "Q2826000"};
    QStringList numeros;
    for (const QString& c : cuerpos) {
        const bool conLetra = c.startsWith(u'P') || c.startsWith(u'Q');
        const bool conDigito = c.startsWith(u'A') || c.startsWith(u'B');
        // Five bodies take all 36 characters, A and B the 10 digits, P and Q the 26 letters: 180 +
        // 20 + 52 = 252 numbers.
        for (QChar n : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            if ((!conLetra || n.isLetter()) && (!conDigito || n.isDigit()))
                numeros << c + n;
    }
    const QList<bool> publicado = testing_support::PythonVerdicts(
        python,
        "import sys\nfrom stdnum.es import nif\nfor l in sys.stdin.read().splitlines():\n"
        "    print('1' if nif.is_valid(l) else '0')\n",
        numeros);
    // Fatal, because the loop below reads both lists by the same index.
    ASSERT_EQ(publicado.size(), numeros.size());
    int validos = 0;
    for (int i = 0; i < numeros.size(); ++i) {
        EXPECT_EQ(m_val.booValidarNif(numeros[i], QStringLiteral("1")), publicado[i]) << numeros[i].toStdString();
        validos += publicado[i];
    }
    EXPECT_EQ(validos, cuerpos.size()); // one right character per body
    // Each refusal writes exactly one finding: 252 numbers less 9 right ones give 243.
    EXPECT_EQ(Hallazgos().size(), numeros.size() - validos);
}

TEST_F(Validaciones349, IdentitiesAreComparedInOrderAndTheFirstFailureEnds)
{
    const struct {
        const char* caso;
        const char* objeto;
        std::vector<Valor> cambios;
        // Expected codes are never more than one, since the check stops at its first failure. In
        // "wrong repetition only" the one-word name would also be at fault, yet only 802 comes.
        QStringList codigos;
        // How the description has to end, or nullptr where it is not looked at. Errors about a
        // pair of numbers show both with ".." between them, so an empty declarant gives " :
        // ..A58818501".
        const char* extra;
    } casos[] = {
        {"right", "DECLARANTE", {}, {}, nullptr},
        {"empty number, right repetition", "DECLARANTE", {{"NIF_DECLARANTE", T("")}}, {"820"}, nullptr},
        {"national in two words", "DECLARANTE", {{"NOMBRE_DECLARANTE", T("GARCIA LOPEZ")}}, {"012"}, nullptr},
        {"commas separate words", "DECLARANTE", {{"NOMBRE_DECLARANTE", T(",GARCIA,LOPEZ,JUAN,")}}, {}, nullptr},
        {"foreigner in two words",
         "DECLARANTE",
         {{"NIF_DECLARANTE", T("X1234567L")},
          {"NIF_DECLARANTE_ADIC", T("X1234567L")},
          {"NOMBRE_DECLARANTE", T("SMITH JOHN")}},
         {},
         nullptr},
        {"foreigner in one word",
         "DECLARANTE",
         {{"NIF_DECLARANTE", T("X1234567L")},
          {"NIF_DECLARANTE_ADIC", T("X1234567L")},
          {"NOMBRE_DECLARANTE", T(" SMITH, ")}},
         {"013"},
         nullptr},
        {"legal person with a legal representative",
         "DECLARANTE",
         {{"NIF_DECLARANTE", T("A58818501")},
          {"NIF_DECLARANTE_ADIC", T("A58818501")},
          {"NOMBRE_DECLARANTE", T("EMPRESA")},
          {"NIF_REPRESENTANTE_L", T("12345678Z")}},
         {"816"},
         " : A58818501..12345678Z"},
        {"the legal representative is the declarant",
         "DECLARANTE",
         {{"NIF_REPRESENTANTE_L", T("12345678Z")}},
         {"815"},
         " : 12345678Z..12345678Z"},
        {"neither person, a legal person represents",
         "DECLARANTE",
         {{"NIF_DECLARANTE", T("")}, {"NIF_DECLARANTE_ADIC", T("")}, {"NIF_REPRESENTANTE_L", T("A58818501")}},
         {"814"},
         " : ..A58818501"},
        {"wrong repetition only",
         "DECLARANTE",
         {{"NIF_DECLARANTE_ADIC", T("12345678A")}, {"NOMBRE_DECLARANTE", T("X")}},
         {"802"},
         nullptr},
        {"wrong representative", "DECLARANTE", {{"NIF_REPRESENTANTE_ADIC", T("12345678A")}}, {"812"}, nullptr},
        {"wrong legal representative", "DECLARANTE", {{"NIF_REPRESENTANTE_L", T("B0000000X")}}, {"808"}, nullptr},
        {"presenter, legal person in one word", "PRESENTADOR", {}, {}, nullptr},
        {"presenter's repetition differs", "PRESENTADOR", {{"NIF_PRESENTADOR_ADIC", T("12345678Z")}}, {"851"}, nullptr},
        {"presenter's number wrong", "PRESENTADOR", {{"NIF_PRESENTADOR", T("A58818502")}}, {"811"}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Vaciar();
        const bool presentador = QLatin1String(c.objeto) == QLatin1String("PRESENTADOR");
        // Both helpers return the collection and not the instance, since this check finds the
        // object in it by name.
        vb::Collection& col = presentador ? Presentador(c.cambios) : Declarante(c.cambios);
        EXPECT_EQ(m_val.booValidarCompararNifyNombre(QString::fromLatin1(c.objeto), col), c.codigos.isEmpty());
        EXPECT_EQ(Codigos(), c.codigos);
        if (c.extra) {
            // value(0) gives an empty entry when there is no finding, so the comparison fails
            // instead of reading past the end.
            EXPECT_TRUE(Hallazgos().value(0).descripcion.endsWith(QString::fromLatin1(c.extra)))
                << qPrintable(Hallazgos().value(0).descripcion);
        }
    }
}

TEST_F(Validaciones349, PositionsAndTelephoneGiveWarningsOnly)
{
    const struct {
        const char* objeto;
        // A representative needs CARGO_ADIC; without one, the person's own CARGO_EMPLEO is needed.
        // The codes differ between presenter and declarant, while a negative telephone gives 849
        // for both and 0 counts as not given.
        std::vector<Valor> cambios;
        QStringList codigos;
    } casos[] = {
        {"PRESENTADOR", {{"NIF_REPRESENTANTE", T("12345678Z")}}, {"822 AVI"}},
        {"PRESENTADOR", {{"NIF_REPRESENTANTE", T("12345678Z")}, {"CARGO_ADIC", T("ADMINISTRADOR")}}, {}},
        {"PRESENTADOR", {{"CARGO_EMPLEO", T("")}}, {"821 AVI"}},
        {"DECLARANTE", {{"NIF_REPRESENTANTE_ADIC", T("12345678Z")}}, {"819 AVI"}},
        {"DECLARANTE", {{"CARGO_EMPLEO", T("")}}, {"818 AVI"}},
        {"DECLARANTE", {}, {}},
        {"DECLARANTE", {{"TELF_RELACION", L(-5)}}, {"849 AVI"}},
        {"PRESENTADOR", {{"TELF_RELACION", L(-5)}}, {"849 AVI"}},
        {"PRESENTADOR", {{"TELF_RELACION", L(0)}}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.codigos.join(u',').toStdString()));
        Vaciar();
        const QString objeto = QString::fromLatin1(c.objeto);
        vb::Collection& col = objeto == QLatin1String("PRESENTADOR") ? Presentador(c.cambios) : Declarante(c.cambios);
        // Both checks run on the same collection and answer True even when they warn, so the codes
        // are the only trace of what they found.
        EXPECT_TRUE(m_val.booValidarCargos(objeto, col));
        EXPECT_TRUE(m_val.booValidarTelefono(objeto, col));
        EXPECT_EQ(Codigos(), c.codigos);
    }
}

// ---- Model, exercise, period and marks ---------------------------------------------------------------

TEST_F(Validaciones349, AnOperatorRecordHasModel349AndTheDeclarantsExercise)
{
    const struct {
        // The last number is the exercise of the declarant of declaration 1, with which the
        // operator's is compared. A wrong model does not end the check: 340 with 2012 against 2013
        // gives 005 and 856. Exercises start at 2011, so 2010 gives 004 even where both agree.
        int32_t modelo, ejercicio, declarante;
        QStringList codigos;
    } casos[] = {
        {349, 2012, 2013, {"856"}}, {340, 2012, 2013, {"005", "856"}},
        {349, 2010, 2010, {"004"}}, {349, -1, -1, {"004"}},
        {349, 2011, 2011, {}},      {349, 2012, 2012, {}},
        {349, 2013, 2013, {}},      {349, 2100, 2100, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ejercicio);
        Vaciar();
        // The result is not needed: the check reaches this declarant through the declaration
        // number.
        Declarante({{"EJERCICIO", L(c.declarante)}});
        vb::Collection& op = Operador({{"MODELO", L(c.modelo)}, {"EJERCICIO", L(c.ejercicio)}});
        EXPECT_EQ(m_val.booValidarModeloEjercicio(op, QStringLiteral("OPERADOR")), c.codigos.isEmpty());
        EXPECT_EQ(Codigos(), c.codigos);
    }
}

TEST_F(Validaciones349, ModelsAndExercisesAgreeWithTheirRepetitionsAndThePresenter)
{
    const struct {
        const char* caso;
        const char* objeto;
        // Each row changes the good object. Two wrong models give a single 005. An EJERCICIO_ADIC
        // of "2O12" is not a valid exercise and differs from 2012, hence 004 and 850; under a
        // presenter of 2012 it also brings 852, so the repetition is compared with the presenter
        // as well.
        std::vector<Valor> cambios;
        int32_t presentador; // the presenter's exercise; 0: no presenter record
        QStringList codigos;
    } casos[] = {
        {"right presenter", "PRESENTADOR", {}, 2013, {}},
        {"presenter's repeated model", "PRESENTADOR", {{"MODELO_ADIC", L(348)}}, 2013, {"005"}},
        {"both models", "PRESENTADOR", {{"MODELO", L(1)}, {"MODELO_ADIC", L(348)}}, 2013, {"005"}},
        {"presenter of 2010", "PRESENTADOR", {{"EJERCICIO", L(2010)}, {"EJERCICIO_ADIC", L(2010)}}, 2013, {"004"}},
        {"presenter's repetition", "PRESENTADOR", {{"EJERCICIO_ADIC", L(2012)}}, 2013, {"850"}},
        {"right declarant", "DECLARANTE", {}, 0, {}},
        {"declarant with the letter O",
         "DECLARANTE",
         {{"EJERCICIO", L(2012)}, {"EJERCICIO_ADIC", T("2O12")}},
         0,
         {"004", "850"}},
        {"the same under a presenter",
         "DECLARANTE",
         {{"EJERCICIO", L(2012)}, {"EJERCICIO_ADIC", T("2O12")}},
         2012,
         {"004", "850", "852"}},
        {"declarant of the presenter's exercise", "DECLARANTE", {}, 2013, {}},
        {"declarant of another exercise", "DECLARANTE", {}, 2012, {"852"}},
        {"declarant's repetition", "DECLARANTE", {{"EJERCICIO_ADIC", T("2012")}}, 0, {"850"}},
        {"declarant's repeated model", "DECLARANTE", {{"MODELO_ADIC", L(0)}}, 0, {"005"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Vaciar();
        const bool presentador = QLatin1String(c.objeto) == QLatin1String("PRESENTADOR");
        // Set up before the declarant in every case. Where the row gives 0, the record count is 0
        // too and the exercise of 0 is not compared.
        Presentador(presentador ? c.cambios : std::vector<Valor>{{"EJERCICIO", L(c.presentador)}},
                    c.presentador ? 1 : 0);
        vb::Collection& col = presentador ? *m_presentador->colValores : Declarante(c.cambios);
        EXPECT_EQ(m_val.booValidarCompararModelosEjercicios(QString::fromLatin1(c.objeto), col), c.codigos.isEmpty());
        EXPECT_EQ(Codigos(), c.codigos);
    }
}

TEST_F(Validaciones349, PeriodCodesAreLookedUpTrimmed)
{
    // The validation trims before it asks the list, which by itself refuses a leading blank; case
    // is ignored by the list.
    EXPECT_TRUE(m_val.booValidarCodPeriodo(QStringLiteral(" 4T ")));
    EXPECT_TRUE(m_val.booValidarCodPeriodo(QStringLiteral("0a")));
    EXPECT_FALSE(m_val.booValidarCodPeriodo(QStringLiteral("5T")));
    EXPECT_FALSE(m_val.booValidarCodPeriodo(QString()));
    EXPECT_TRUE(m_val.booValidarCodPeriodoNoMensual(QStringLiteral("2T ")));
    // "05" is a period of the full list but a month, and so is not in this one.
    EXPECT_FALSE(m_val.booValidarCodPeriodoNoMensual(QStringLiteral("05")));
    EXPECT_EQ(m_val.intMesFinPeriodo(QStringLiteral(" 4T")), 12);
    EXPECT_EQ(m_val.intMesFinPeriodo(QStringLiteral("05")), 5);
    // An unknown period gives month 0, not an error.
    EXPECT_EQ(m_val.intMesFinPeriodo(QStringLiteral("5T")), 0);
    // These lookups write no finding, not even when they answer False; the check of a whole object
    // does that.
    EXPECT_TRUE(Hallazgos().isEmpty());
}

TEST_F(Validaciones349, PeriodsAndTheChangeOfPeriodMark)
{
    const struct {
        const char* periodo;
        const char* repetido;
        const char* cambio;
        const char* presentador; // the presenter's period; nullptr: no presenter record
        // A change of period needs a month: "2T" gives 008, and of the months tried "05" passes
        // and "04" gives 009. Each of the two periods outside the list brings its own 006, so "5T"
        // twice gives two.
        QStringList codigos;
    } casos[] = {
        {"05", "05", "X", nullptr, {}},
        {"04", "04", "X", nullptr, {"009"}},
        {"04", "04", "x", nullptr, {}},
        {"2T", "2T", "X", nullptr, {"008"}},
        {"1T", "2T", "", nullptr, {"877"}},
        {"1T", "2T", "", "1T", {"854"}},
        {"1T", "1T", "", "1T", {}},
        {"1T", "1T", "", "2T", {"854"}},
        {"5T", "5T", "", nullptr, {"006", "006"}},
        {"2T", "", "", nullptr, {"006", "877"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        Vaciar();
        // A presenter changes the rule for periods that differ: "1T" and "2T" give 877 without
        // one, but 854 under a presenter of "1T", which is also the answer when both agree with
        // each other and not with the presenter.
        Presentador({{"PERIODO", T(c.presentador ? c.presentador : "")}}, c.presentador ? 1 : 0);
        vb::Collection& col =
            Declarante({{"PERIODO", T(c.periodo)}, {"PERIODO_ADIC", T(c.repetido)}, {"CAMBIO_PERIODO", T(c.cambio)}});
        EXPECT_EQ(m_val.booValidarPeriodo(QStringLiteral("DECLARANTE"), col), c.codigos.isEmpty());
        EXPECT_EQ(Codigos(), c.codigos);
    }
    Vaciar();
    // A presenter's own period is only looked up in the list; there is no mark or repetition to
    // compare.
    EXPECT_FALSE(m_val.booValidarPeriodo(QStringLiteral("PRESENTADOR"), Presentador({{"PERIODO", T("5T")}})));
    EXPECT_TRUE(m_val.booValidarPeriodo(QStringLiteral("PRESENTADOR"), Presentador({{"PERIODO", T("0A")}})));
    EXPECT_EQ(Codigos(), Lista({"006"}));
}

TEST_F(Validaciones349, TheDeclarationsMarks)
{
    // DECL_SUSTITUTIVA may be empty or S and CAMBIO_PERIODO empty or X, in capitals or not. They
    // are judged apart, so "C" with "S" gives both 837 and 845.
    const struct {
        const char* sustitutiva;
        const char* cambio;
        QStringList codigos;
    } casos[] = {
        {"", "", {}},
        {"s", "", {}},
        {" S", "X", {}},
        {"N", "", {"837"}},
        {"", "x", {}},
        {"", "Y", {"845"}},
        {"C", "S", {"837", "845"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sustitutiva);
        Vaciar();
        vb::Collection& col = Declarante({{"DECL_SUSTITUTIVA", T(c.sustitutiva)}, {"CAMBIO_PERIODO", T(c.cambio)}});
        EXPECT_EQ(m_val.booValidarMarcas(col), c.codigos.isEmpty());
        EXPECT_EQ(Codigos(), c.codigos);
    }
}

// ---- Operations, keys, countries and amounts ---------------------------------------------------------

TEST_F(Validaciones349, TheBaseOfAnOperatorRecordBecomesUnits)
{
    // The record type chooses the amount that is divided by 100: for type 2 the base goes from
    // 123456 to 1234.56, and the rectified base keeps its 100.
    vb::Collection& op =
        Operador({{"TIPO_REG", T("2")}, {"BASE_IMPONIBLE", C("123456")}, {"RECT_BASE_IMPONIBLE", C("100")}});
    EXPECT_TRUE(m_val.booFormatearImportes(op));
    // op refers to m_operador, which the second Operador call below fills again, so this same
    // lambda then reads the new instance.
    const auto valor = [&](const char* p) {
        return op.ItemCollection(QStringLiteral("OPERADOR"))->Item(QString::fromLatin1(p)).value<vb::Currency>();
    };
    EXPECT_EQ(valor("BASE_IMPONIBLE"), C("1234.56").value<vb::Currency>());
    EXPECT_EQ(valor("RECT_BASE_IMPONIBLE"), C("100").value<vb::Currency>());
    // Type 9 is the reverse: the rectified base goes from 100 to 1 and the other keeps its 500.
    // Dividing both would spoil the amount that the record does not carry.
    vb::Collection& rect =
        Operador({{"TIPO_REG", T("9")}, {"BASE_IMPONIBLE", C("500")}, {"RECT_BASE_IMPONIBLE", C("100")}});
    EXPECT_TRUE(m_val.booFormatearImportes(rect));
    EXPECT_EQ(valor("RECT_BASE_IMPONIBLE"), C("1").value<vb::Currency>());
    EXPECT_EQ(valor("BASE_IMPONIBLE"), C("500").value<vb::Currency>());
}

TEST_F(Validaciones349, TheOperationKeyIsInTheList)
{
    // The key is accepted in small letters and with blanks around it.
    for (const char* clave : {"E", "A", "T", "S", "I", "M", "H", "e", " E "}) {
        EXPECT_TRUE(m_val.booValidarClave(Operador({{"CLAVE_OP", T(clave)}}))) << clave;
    }
    EXPECT_TRUE(Hallazgos().isEmpty());
    EXPECT_FALSE(m_val.booValidarClave(Operador({{"CLAVE_OP", T("Z")}})));
    EXPECT_FALSE(m_val.booValidarClave(Operador({{"CLAVE_OP", T("")}})));
    const QList<Hallazgo349> h = Hallazgos();
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].codigo, QStringLiteral("859"));
    EXPECT_EQ(h[0].descripcion, QStringLiteral("Clave de operación incorrecta: Z"));
    // With an empty key the description ends at the colon.
    EXPECT_EQ(h[1].descripcion, QStringLiteral("Clave de operación incorrecta:"));
}

TEST_F(Validaciones349, AmountsStayWithinTheCeilingOfTheirDigits)
{
    // Builds the texts of a record by object and then by property, the shape that this check
    // takes: it works on the digits as they came, before they become amounts.
    const auto mao = [](const char* objeto, const char* propiedad, const QString& texto) {
        auto campos = vb::Collection::New();
        campos->Add(texto, QString::fromLatin1(propiedad));
        vb::Collection r;
        r.Add(vb::ToVariant(campos), QString::fromLatin1(objeto));
        return r;
    };
    // The largest amount of 13 digits; uno13 is the next number up and the first one refused. A
    // minus sign does not use up a digit.
    const QString nueves13 = QString(13, u'9');
    const QString uno13 = QStringLiteral("1") + QString(13, u'0');
    const struct {
        const char* objeto;
        const char* propiedad;
        QString texto;
        // The record type decides which amount is looked at: type 2 checks BASE_IMPONIBLE and type
        // 9 the rectified ones, so the same text passes or fails with it.
        const char* tipo;
        bool correcto;
    } casos[] = {
        {"OPERADOR", "BASE_IMPONIBLE", nueves13, "2", true},
        {"OPERADOR", "BASE_IMPONIBLE", uno13, "2", false},
        {"OPERADOR", "BASE_IMPONIBLE", QStringLiteral("-") + nueves13, "2", true},
        {"OPERADOR", "BASE_IMPONIBLE", QStringLiteral("-") + uno13, "2", false},
        {"OPERADOR", "BASE_IMPONIBLE", uno13, "9", true}, // carried by another record type
        {"OPERADOR", "RECT_BASE_IMPONIBLE", uno13, "9", false},
        {"OPERADOR", "RECT_BASE_IMPONIBLE_DECL", QStringLiteral("0000000012345"), "9", true},
        {"OPERADOR", "CLAVE_OP", uno13, "2", true}, // not an amount
        {"DECLARANTE", "IMPORTE_OPER_INTRA", QString(15, u'9'), "1", true},
        {"DECLARANTE", "IMPORTE_OPER_INTRA", QStringLiteral("1") + QString(15, u'0'), "1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.propiedad + std::string(" ") + c.texto.toStdString());
        Vaciar();
        EXPECT_EQ(m_val.booValidarTopesImportes(QString::fromLatin1(c.objeto), mao(c.objeto, c.propiedad, c.texto),
                                                QString::fromLatin1(c.tipo)),
                  c.correcto);
        EXPECT_EQ(Hallazgos().size(), c.correcto ? 0 : 1);
    }
    // The file is emptied at the start of each turn, so the finding of the last case is still
    // there.
    EXPECT_EQ(Hallazgos().value(0).descripcion,
              QStringLiteral("Importe fuera de rango : Importe de las operaciones intracomunitarias"));
}

TEST_F(Validaciones349, AMemberStateBelongsToTheUnionFromItsAccession)
{
    const struct {
        const char* pais;
        int32_t ejercicio;
        const char* periodo;
        // For Croatia in 2013 the line runs at the half year: "2T" and "05" fail, while "3T", "07"
        // and "0A" pass, the codes that booSegundoSemestre accepts. Bulgaria fails in 2006 and
        // passes from 2007, and DE has no limit even in 1990.
        bool correcto;
    } casos[] = {
        {"PL", 2004, "1T", false}, {"PL", 2004, "2T", true},  {"PL", 2004, "01", true},  {"PL", 2003, "4T", false},
        {"CY", 2004, "1T", false}, {"SK", 2005, "1T", true},  {"HR", 2013, "2T", false}, {"HR", 2013, "05", false},
        {"HR", 2013, "3T", true},  {"HR", 2013, "07", true},  {"HR", 2013, "0A", true},  {"HR", 2014, "1T", true},
        {"HR", 2012, "4T", false}, {"BG", 2006, "4T", false}, {"BG", 2007, "1T", true},  {"RO", 2006, "0A", false},
        {"DE", 1990, "1T", true},  {"pl", 2003, "1T", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + " " + std::to_string(c.ejercicio) + " " + c.periodo);
        Vaciar();
        // Exercise and period are passed in, so no declarant is needed; only the country comes
        // from the operator.
        EXPECT_EQ(m_val.booValidarCodPaisEjercPeriodo(c.ejercicio, QString::fromLatin1(c.periodo),
                                                      Operador({{"NIF_OPERADOR_PAIS", T(c.pais)}})),
                  c.correcto);
        const QList<Hallazgo349> h = Hallazgos();
        ASSERT_EQ(h.size(), c.correcto ? 0 : 1);
        if (!c.correcto) {
            EXPECT_EQ(h[0].codigo, QStringLiteral("873"));
            EXPECT_TRUE(h[0].descripcion.endsWith(QStringLiteral(": ") + QString::fromLatin1(c.pais)))
                << qPrintable(h[0].descripcion);
        }
    }
}

// For each member state of the list a number python-stdnum accepts passes, and the same number made
// too long for the state is refused by both.
TEST_F(Validaciones349, VatNumbersOfEveryMemberState)
{
    const QString python = testing_support::PythonWithModule(QStringLiteral("stdnum"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with stdnum is not installed";
    // The bar separates the state from its number: the operator holds them in two properties,
    // while stdnum gets them joined.
    const QStringList numeros = {
        "AT|U13585627",    "BE|0428759497", "BG|175074752",    "CY|10259033P",   "CZ|25123891",    "DE|136695976",
        "DK|13585628",     "EE|100931558",  "EL|094259216",    "FI|20774740",    "FR|61954506077", "GB|980780684",
        "HR|33392005961",  "HU|12892312",   "IE|6433435F",     "IT|00743110157", "LT|119511515",   "LU|15027442",
        "LV|40003521600",  "MT|11679112",   "NL|004495445B01", "PL|8567346215",  "PT|501964843",   "RO|18547290",
        "SE|123456789701", "SI|50223054",   "SK|2022749619",
    };
    // Each number gives two lines, first as it is and then with 0000 added, so number i has its
    // verdicts at 2 * i and 2 * i + 1.
    QStringList lineas;
    for (const QString& n : numeros)
        for (const QString& sufijo : {QString(), QStringLiteral("0000")})
            lineas << QString(n).remove(u'|') + sufijo;
    const QList<bool> publicado = testing_support::PythonVerdicts(
        python,
        "import sys\nfrom stdnum.eu import vat\nfrom stdnum.gb import vat as gb\n"
        "for l in sys.stdin.read().splitlines():\n"
        "    print('1' if (gb.is_valid(l[2:]) if l.startswith('GB') else vat.is_valid(l)) else '0')\n",
        lineas);
    ASSERT_EQ(publicado.size(), lineas.size());
    for (int i = 0; i < numeros.size(); ++i) {
        const QString pais = numeros[i].section(u'|', 0, 0);
        SCOPED_TRACE(numeros[i].toStdString());
        // Confirms the samples before they are used, so that a refusal below speaks of the check
        // and not of a bad sample.
        EXPECT_TRUE(publicado[2 * i]);
        EXPECT_FALSE(publicado[2 * i + 1]);
        Vaciar();
        const QString numero = numeros[i].section(u'|', 1);
        EXPECT_TRUE(
            m_val.booValidarNifIntracomunitario(Operador({{"NIF_OPERADOR_PAIS", pais}, {"NIF_OPERADOR_NUM", numero}})));
        EXPECT_FALSE(m_val.booValidarNifIntracomunitario(
            Operador({{"NIF_OPERADOR_PAIS", pais}, {"NIF_OPERADOR_NUM", numero + QStringLiteral("0000")}})));
        const QList<Hallazgo349> h = Hallazgos();
        // The accepted number wrote nothing, so the one finding belongs to the lengthened number.
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h[0].codigo, QStringLiteral("857"));
        EXPECT_TRUE(h[0].descripcion.endsWith(QStringLiteral(" : ") + pais + u' ' + numero + QStringLiteral("0000")))
            << qPrintable(h[0].descripcion);
    }
}

TEST_F(Validaciones349, AStateOutsideTheListOrABlankFirstEndTheVatCheck)
{
    const struct {
        const char* pais;
        const char* numero;
        // The state is judged before the number: "GR" with a blank number gives only 858. It is
        // not trimmed, as " DE" shows, and Greece is listed as EL. Then a leading blank in the
        // number gives 867, and only after that is its form judged, where an empty number gives
        // 857.
        const char* codigo;
    } casos[] = {
        {"GR", "094259216", "858"}, {"GR", " ", "858"},          {"", "094259216", "858"}, {" DE", "136695976", "858"},
        {"ES", "B95123456", "858"}, {"DE", " 136695976", "867"}, {"DE", "", "857"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pais);
        Vaciar();
        EXPECT_FALSE(m_val.booValidarNifIntracomunitario(
            Operador({{"NIF_OPERADOR_PAIS", T(c.pais)}, {"NIF_OPERADOR_NUM", T(c.numero)}})));
        EXPECT_EQ(Codigos(), Lista({c.codigo}));
    }
}

// ---- A whole presenter or declarant ------------------------------------------------------------------

TEST_F(Validaciones349, APresentersTotalsAreCheckedOnlyWhenItsFieldsPass)
{
    const struct {
        const char* caso;
        std::vector<Valor> cambios;
        // The field checks all run, as the last case shows with three codes, but the totals wait
        // for them: a period of "5T" with no declarants gives 006 and not 800. Once reached, both
        // totals are judged, and the order of the warnings shows the telephone coming before the
        // positions.
        QStringList codigos;
    } casos[] = {
        {"right", {}, {}},
        {"period not listed, no declarants", {{"PERIODO", T("5T")}, {"TOT_DECLARANTES", L(0)}}, {"006"}},
        {"no declarants", {{"TOT_DECLARANTES", L(0)}}, {"800"}},
        {"negative relations", {{"TOT_RELACIONES", L(-1)}}, {"801"}},
        {"both", {{"TOT_DECLARANTES", L(-3)}, {"TOT_RELACIONES", L(0)}}, {"800", "801"}},
        {"warnings do not fail", {{"CARGO_EMPLEO", T("")}, {"TELF_RELACION", L(-5)}}, {"849 AVI", "821 AVI"}},
        {"every field check runs",
         {{"MODELO", L(348)}, {"NIF_PRESENTADOR_ADIC", T("")}, {"PERIODO", T("")}},
         {"005", "851", "006"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Vaciar();
        // The presenter belongs to no declaration, so its findings are labelled with number 0 and
        // the reference set here, which the loop below reads back.
        m_val.intNumeroDeclaracionProceso(0);
        m_val.strReferencia(QStringLiteral("PRES"));
        // True when no code is an error. all_of over an empty list is also True, so the case
        // without findings expects success too.
        const bool avisos = std::all_of(c.codigos.begin(), c.codigos.end(),
                                        [](const QString& s) { return s.endsWith(QLatin1String("AVI")); });
        EXPECT_EQ(m_val.booValidarPresentador(Presentador(c.cambios)), avisos);
        EXPECT_EQ(Codigos(), c.codigos);
        for (const Hallazgo349& h : Hallazgos()) {
            EXPECT_EQ(h.numero, QStringLiteral("0"));
            EXPECT_EQ(h.referencia, QStringLiteral("PRES"));
        }
    }
}

TEST_F(Validaciones349, ADeclarantsTotalsAgreeWithTheirNumbers)
{
    const struct {
        const char* caso;
        std::vector<Valor> cambios;
        // A count without an amount, or an amount without a count, gives 855 for the operations.
        // For the rectifications only the amount needs its count, since amounts can cancel out: 0
        // with 2 passes and -250 with 0 does not. A failed field check keeps the totals from being
        // judged, so the three operations without an amount go unreported beside 877.
        QStringList codigos;
    } casos[] = {
        {"right", {}, {}},
        {"wrong exercise skips the periods",
         {{"EJERCICIO", L(2010)}, {"EJERCICIO_ADIC", T("2010")}, {"PERIODO", T("5T")}, {"NUM_OPER_INTRA", L(3)}},
         {"004"}},
        {"operations 0 and 3", {{"NUM_OPER_INTRA", L(3)}}, {"855"}},
        {"operations 1500 and 0", {{"IMPORTE_OPER_INTRA", C("1500")}}, {"855"}},
        {"operations 1500 and 2", {{"IMPORTE_OPER_INTRA", C("1500")}, {"NUM_OPER_INTRA", L(2)}}, {}},
        {"rectifications 250 and 0", {{"IMPORTE_RECTIFICACIONES", C("250")}}, {"855"}},
        {"rectifications 0 and 2", {{"NUM_OPER_INTRA_REC", L(2)}}, {}},
        {"both", {{"NUM_OPER_INTRA", L(3)}, {"IMPORTE_RECTIFICACIONES", C("-250")}}, {"855", "855"}},
        {"every field check runs but the periods after a wrong model",
         {{"MODELO", L(1)},
          {"NIF_DECLARANTE_ADIC", T("")},
          {"PERIODO_ADIC", T("3T")},
          {"DECL_SUSTITUTIVA", T("N")},
          {"TELF_RELACION", L(-5)},
          {"CARGO_EMPLEO", T("")},
          {"NUM_OPER_INTRA", L(3)}},
         {"005", "820", "837", "849 AVI", "818 AVI"}},
        {"periods run after a right model", {{"PERIODO_ADIC", T("3T")}, {"NUM_OPER_INTRA", L(3)}}, {"877"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Vaciar();
        // No presenter record, so exercises and periods are compared only within the declarant.
        m_presentador->lngRegistros = 0;
        // None of the cases has warnings alone, so an empty list and success mean the same here.
        EXPECT_EQ(m_val.booValidarDeclarante(Declarante(c.cambios)), c.codigos.isEmpty());
        EXPECT_EQ(Codigos(), c.codigos);
    }
}

TEST_F(Validaciones349, AnUnexpectedFailureShowsTheChecksTitleAndFailsIt)
{
    // Holds no DECLARANTE, so the checks fail while reading it. The failure is caught inside the
    // check and shown in a box with that check's title; the fixture's recorder has to be told of
    // each box beforehand.
    vb::Collection sinInstancia;
    m_rec.Expect(QString(), vb::vbOK, QStringLiteral("Validar Nif y Nombres"));
    EXPECT_FALSE(m_val.booValidarCompararNifyNombre(QStringLiteral("DECLARANTE"), sinInstancia));
    m_rec.Expect(QString(), vb::vbOK, QStringLiteral("Validar Telefono Numerico"));
    EXPECT_FALSE(m_val.booValidarTelefono(QStringLiteral("DECLARANTE"), sinInstancia));
    m_rec.Expect(QString(), vb::vbOK, QStringLiteral("Validar Importes del Operador"));
    // Unlike the checks above, this one answers True after its box, so a caller cannot learn of
    // the failure from the result.
    EXPECT_TRUE(m_val.booFormatearImportes(sinInstancia));
    m_rec.VerifyAllShown();
    // A declaration number with no declaration behind it: the declarant's exercise cannot be read.
    m_val.intNumeroDeclaracionProceso(2);
    // The presentation holds a single declaration. The check shows its box and still writes 856,
    // as if the exercises differed.
    m_rec.Expect(QString(), vb::vbOK, QStringLiteral("Validar Modelo y Ejercicio"));
    EXPECT_FALSE(m_val.booValidarModeloEjercicio(Operador({{"MODELO", L(349)}, {"EJERCICIO", L(2013)}}),
                                                 QStringLiteral("OPERADOR")));
    m_rec.VerifyAllShown();
    EXPECT_EQ(Codigos(), Lista({"856"}));
}
