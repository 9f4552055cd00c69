// The rules of an operation through the form's validator: member state, VAT number judged against
// python-stdnum, membership of the state by its accession date, obligatory fields and amounts, key.
#include "DKLIB_GERR/clsRegError.h"
#include "Datos/clsGestorValidar349.h"
#include "OperacionesFixture.h"
#include "support/MessageRecorder.h"
#include "support/PythonVerdicts.h"

#include <QDate>

using DEKOR_2012_Datos::clsGestorValidar349;
using testing_support::MessageRecorder;

namespace {

// The VAT numbers python-stdnum accepts, one verdict a line of "state|number".
const char* kStdnum = R"PY(
import sys
from stdnum.eu import vat
from stdnum.gb import vat as gbvat
for linea in sys.stdin.read().splitlines():
    pais, numero = linea.split('|', 1)
    ok = gbvat.is_valid(numero) if pais == 'GB' else vat.is_valid(pais + numero)
    print('1' if ok else '0')
)PY";

// Each wrapper below puts a new error list in lista before it calls the validator, so Errores()
// shows what the last call found and nothing from earlier ones. A test that calls the validator
// directly has to renew the list itself, or records pile up from case to case.
class ReglasOperacion : public OperacionesFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the list is made through g. Making a list here as
        // well lets a test pass *lista to the validator before any wrapper has run.
        OperacionesFixture::SetUp();
        lista = g.objGestorErrores->objCrearListaErrores();
    }
    // The records of the list, each "code|object|field|value" and "|complement" when it has one.
    QStringList Errores()
    {
        // Collections count from 1, so the loop runs up to and including Count(); an empty
        // collection gives an empty QStringList, which is what the tests compare with when a rule
        // passes.
        QStringList r;
        for (int i = 1; i <= lista->colErrores->Count(); ++i) {
            const auto e = vb::ToObjectAs<DKLIB_GERR::clsRegError>(lista->colErrores->Item(i));
            // The number has an arg() of its own and takes %1. The three texts then go into %2 to
            // %4 in a single call, which replaces them in one pass, so a field value that itself
            // holds a percent sign and a digit is not expanded again.
            QString t = QStringLiteral("%1|%2|%3|%4")
                            .arg(e->lngCodigo)
                            .arg(e->strObjeto, e->objCampo->strNombre, e->objCampo->strValor);
            // The fifth part is added only when there is text, so a record without it has four
            // parts and no trailing bar. With an empty value the record still ends in the bar
            // before it, as in "22|OPERACION|NIF_COM|".
            if (!e->strTextoComplementario.isEmpty())
                t += u'|' + e->strTextoComplementario;
            r << t;
        }
        return r;
    }
    // The operation rule on an operation with those values; the list holds what it found.
    bool Operacion(const char* pais, const char* nif, const char* clave, int ejercicio = 2013,
                   const char* periodo = "1T", const char* nombre = "SOCIETE", const char* base = "100")
    {
        // The defaults describe an operation with nothing wrong outside state, number and key, so
        // a test that varies those three sees only the errors they cause.
        lista = g.objGestorErrores->objCrearListaErrores();
        vb::CollectionPtr op = Op(pais, nif, clave, nombre, base);
        return g.objGestorValidar->booValidarOperacion(*op, QString::fromLatin1(periodo), ejercicio, *lista,
                                                       QStringLiteral("C"));
    }
    // The state is taken by value because the validator writes the trimmed code back into its
    // argument. Callers can then pass temporaries, but they don't see the trimmed text; a test
    // that needs it calls the validator itself.
    bool Nif(const QString& nif, QString pais)
    {
        lista = g.objGestorErrores->objCrearListaErrores();
        return g.objGestorValidar->booValidarNifComunitario(nif, pais, u"OPERACION"_qs, u"NIF_COM"_qs, u"COD_PAIS"_qs,
                                                            *lista, u"C"_qs);
    }
    bool Miembro(const QString& pais, const QString& periodo, int ejercicio)
    {
        lista = g.objGestorErrores->objCrearListaErrores();
        return g.objGestorValidar->booValidarEjercPeriodoCodPais(pais, periodo, ejercicio, u"OPERACION"_qs,
                                                                 u"COD_PAIS"_qs, *lista);
    }

    // Replaced, not emptied, before each wrapped call; Errores() reads whichever list is here at
    // that moment.
    std::shared_ptr<DKLIB_GERR::clsListaErrores> lista;
};

// ---- VAT numbers ----------------------------------------------------------------------------------

struct Estado {
    // One row gives a state one number that must pass and one that must fail. The code is the
    // error the validator records for a malformed number of that state, so it is part of the
    // expected text and not just a label.
    const char* pais;
    int codigo;
    const char* valido;   // accepted by python-stdnum in its compact form
    const char* longitud; // of a length the state does not allow
};
// The members of 2013 other than Spain, with Greece under EL and not GR. The bad numbers differ
// from the good ones in length, but not always by one character: the British one has seven digits
// because shorter forms such as five characters are accepted, and the Romanian one has eleven
// because that state allows a range of lengths.
const Estado kEstados[] = {
    {"DE", 22, "136695976", "13669597"},         {"AT", 23, "U13585627", "U135856270"},
    {"CY", 62, "10259033P", "10259033"},         {"BE", 24, "0403019261", "04030192"},
    {"EE", 63, "100931558", "10093155"},         {"SI", 64, "50223054", "502230540"},
    {"HU", 65, "12892312", "128923120"},         {"MT", 67, "11679112", "1167911"},
    {"DK", 25, "13585628", "1358562"},           {"FI", 26, "20774740", "2077474"},
    {"FR", 27, "40303265045", "4030326504"},     {"EL", 28, "094259216", "09425921"},
    {"GB", 29, "980780684", "9807806"},          {"LT", 69, "119511515", "1195115150"},
    {"CZ", 72, "25123891", "2512389"},           {"SK", 73, "2022749619", "202274961"},
    {"NL", 30, "004495445B01", "004495445B012"}, {"IT", 31, "00743110157", "0074311015"},
    {"LV", 66, "40003521600", "4000352160"},     {"PL", 68, "8567346215", "856734621"},
    {"IE", 32, "6433435F", "6433435"},           {"LU", 33, "15027442", "150274420"},
    {"PT", 34, "501964843", "50196484"},         {"SE", 35, "123456789701", "12345678970"},
    {"BG", 70, "175074752", "17507475"},         {"RO", 71, "18547290", "18547290123"},
    {"HR", 79, "33392005961", "3339200596"},
};

// The table is checked before it is used: python-stdnum must accept the good number and refuse the
// bad one, and only then is the validator's answer worth comparing. A wrong row therefore shows up
// as a failure of the table and not of the validator.
TEST_F(ReglasOperacion, EveryStatesNumbersFollowItsPublishedForm)
{
    const QString python = testing_support::PythonWithModule(QStringLiteral("stdnum.eu.vat"));
    // Without the interpreter or the module there is nothing to judge the table by, so the test is
    // skipped and doesn't fail.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with stdnum is not installed";
    // Two lines go in for each state, the good number and then the bad one, so the verdicts of row
    // k are at 2k and 2k + 1. The loop below reads them back in that order with one running index.
    QStringList lineas;
    for (const Estado& e : kEstados)
        lineas << QStringLiteral("%1|%2").arg(QLatin1String(e.pais), QLatin1String(e.valido))
               << QStringLiteral("%1|%2").arg(QLatin1String(e.pais), QLatin1String(e.longitud));
    const QList<bool> publicado = testing_support::PythonVerdicts(python, kStdnum, lineas);
    // This has to be an ASSERT: if the script failed or printed too little, the indexing below
    // would run past the end of the list.
    ASSERT_EQ(publicado.size(), 2 * int(std::size(kEstados)));
    MessageRecorder rec;
    int i = 0;
    for (const Estado& e : kEstados) {
        SCOPED_TRACE(e.pais);
        EXPECT_TRUE(publicado[i++]) << e.valido;
        EXPECT_FALSE(publicado[i++]) << e.longitud;
        EXPECT_TRUE(Nif(QString::fromLatin1(e.valido), QString::fromLatin1(e.pais)));
        EXPECT_EQ(Errores(), QStringList());
        EXPECT_FALSE(Nif(QString::fromLatin1(e.longitud), QString::fromLatin1(e.pais)));
        // Denmark and the United Kingdom have checks of their own that name the number.
        const bool propia = e.codigo == 25 || e.codigo == 29;
        // For DE the record is "22|OPERACION|NIF_COM|" with an empty value; for DK it is
        // "25|OPERACION|NIF_COM|1358562", with the number in it.
        QString esperado = QStringLiteral("%1|OPERACION|NIF_COM|%2").arg(e.codigo).arg(propia ? e.longitud : "");
        // Belgium is the one state in the table whose error carries a complementary text, so its
        // record has a fifth part.
        if (e.codigo == 24)
            esperado += QStringLiteral("|El NIF belga tiene 10 cifras: si tiene 9, añada un cero a la izquierda.");
        EXPECT_EQ(Errores(), QStringList{esperado});
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ReglasOperacion, TheStatesOwnChecksAndUnknownStates)
{
    MessageRecorder rec;
    // Both DK failures have something other than eight digits: one is too short, the other has a
    // letter as its eighth character. 12345678 passes, so digits and length decide here. An
    // unknown state gives error 38 alone, even with an empty number, since there is no form to
    // judge the number by. Case matters ("de" is unknown) but outer blanks don't: " DE" reaches
    // the German check and fails there with 22.
    const struct {
        const char* pais;
        const char* nif;
        const char* errores; // joined by ";"
    } casos[] = {
        {"DK", "1234567", "25|OPERACION|NIF_COM|1234567"},
        {"DK", "1234567A", "25|OPERACION|NIF_COM|1234567A"},
        {"DK", "12345678", ""},
        {"GB", "1234567", "29|OPERACION|NIF_COM|1234567"},
        {"GB", "12345", ""},
        {"GB", "GD123", ""},
        {"GB", "123456789012", ""},
        {"GR", "094259216", "38|OPERACION|COD_PAIS|"},
        {"XX", "", "38|OPERACION|COD_PAIS|"},
        {"de", "136695976", "38|OPERACION|COD_PAIS|"},
        {" DE ", "136695976", ""},
        {" DE", "13669597", "22|OPERACION|NIF_COM|"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + "/" + c.nif);
        // A variable and not a temporary, because the call changes it and the test looks at the
        // result further down.
        QString pais = QString::fromLatin1(c.pais);
        // Skipping empty parts turns "" into an empty list; a plain split would give a list with
        // one empty string, and no passing case would match.
        const QStringList esperados = QString::fromLatin1(c.errores).split(u';', Qt::SkipEmptyParts);
        EXPECT_EQ(g.objGestorValidar->booValidarNifComunitario(QString::fromLatin1(c.nif), pais, u"OPERACION"_qs,
                                                               u"NIF_COM"_qs, u"COD_PAIS"_qs, *lista, u"C"_qs),
                  esperados.isEmpty());
        // The code comes back trimmed whether the number passes or fails, and its case is kept.
        EXPECT_EQ(pais, QString::fromLatin1(c.pais).trimmed());
        EXPECT_EQ(Errores(), esperados);
        // Renewed at the end of the pass because the first case uses the list made in SetUp().
        lista = g.objGestorErrores->objCrearListaErrores();
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ReglasOperacion, ListMembershipIsExact)
{
    // These checks compare the text as it stands: " DE" is refused here, while the VAT number rule
    // trims it and accepts it. ES is refused too, as are the empty string and a key followed by a
    // blank.
    const vb::Collection& paises = *g.colListas->ItemCollection(u"PAISES"_qs);
    const vb::Collection& claves = *g.colListas->ItemCollection(u"CLAVES"_qs);
    for (const char* p : {"DE", "EL", "HR", "SE"})
        EXPECT_TRUE(g.objGestorValidar->booValidarCodPais(paises, QString::fromLatin1(p))) << p;
    for (const char* p : {"de", " DE", "GR", "ES", "", "XX"})
        EXPECT_FALSE(g.objGestorValidar->booValidarCodPais(paises, QString::fromLatin1(p))) << p;
    for (const char* c : {"E", "A", "T", "S", "I", "M", "H"})
        EXPECT_TRUE(g.objGestorValidar->booValidarClaveOp(claves, QString::fromLatin1(c))) << c;
    for (const char* c : {"e", "E ", "X", "", "D"})
        EXPECT_FALSE(g.objGestorValidar->booValidarClaveOp(claves, QString::fromLatin1(c))) << c;
    // A list that is not a code list holds no code, and shows nothing.
    MessageRecorder rec;
    // Its one element is a bare string where a code list has entries, so the look-up has to answer
    // false even though the text is the same.
    vb::Collection rara;
    rara.Add(QStringLiteral("DE"));
    EXPECT_FALSE(g.objGestorValidar->booValidarCodPais(rara, u"DE"_qs));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Membership by accession date ------------------------------------------------------------------

// The last day of a period of the exercise.
QDate FinPeriodo(int ejercicio, const QString& periodo)
{
    // December stands for the annual code "0A", which neither branch below changes.
    int mes = 12;
    if (periodo.endsWith(u'T'))
        mes = 3 * periodo.left(1).toInt();
    else if (periodo != QLatin1String("0A"))
        mes = periodo.toInt();
    const QDate inicio(ejercicio, mes, 1);
    // For "2T" of 2013 the month is 3 * 2 = 6, and 1 June plus 29 days is 30 June, one day before
    // Croatia's accession.
    return inicio.addDays(inicio.daysInMonth() - 1);
}

TEST_F(ReglasOperacion, AStateIsAMemberFromItsAccessionDate)
{
    const QStringList trimestrales = {u"0A"_qs, u"1T"_qs, u"2T"_qs, u"3T"_qs, u"4T"_qs};
    QStringList todos = trimestrales;
    for (int m = 1; m <= 12; ++m)
        todos << QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
    const struct {
        const char* paises;
        QDate adhesion; // none: a member in every exercise
    } adhesiones[] = {
        {"CY CZ EE HU LV LT MT PL SK SI", QDate(2004, 5, 1)},
        {"BG RO", QDate(2007, 1, 1)},
        {"HR", QDate(2013, 7, 1)},
        {"DE AT BE DK FI FR EL GB NL IT IE LU PT SE XX", QDate()},
    };
    MessageRecorder rec;
    int errores = 0;
    for (const auto& a : adhesiones) {
        // The monthly codes are tried in 2012 and 2013 only. The other exercises, one before, in
        // and after the accession year, use the annual and quarterly codes. For HR the years
        // overlap and some cases run twice, which does no harm.
        QList<std::pair<int, QStringList>> casos = {{2012, todos}, {2013, todos}};
        const QList<int> años = a.adhesion.isValid()
                                    ? QList<int>{a.adhesion.year() - 1, a.adhesion.year(), a.adhesion.year() + 1}
                                    : QList<int>{2003, 2004, 2006, 2007, 2014};
        for (int ejercicio : años)
            casos.append({ejercicio, trimestrales});
        for (const QString& pais : QString::fromLatin1(a.paises).split(u' '))
            for (const auto& [ejercicio, periodos] : casos)
                for (const QString& periodo : periodos) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(pais).arg(ejercicio).arg(periodo).toStdString());
                    // What counts is the end of the period, not its start: the annual period of
                    // 2013 ends on 31 December, so HR is a member for it, though not for "1T" or
                    // "2T".
                    const bool antes = a.adhesion.isValid() && FinPeriodo(ejercicio, periodo) < a.adhesion;
                    EXPECT_EQ(Miembro(pais, periodo, ejercicio), !antes);
                    QStringList esperados;
                    // The value tells which part is at fault. If the whole exercise is before the
                    // accession it is the state, as "HR" in 2012; if only the period is, it is the
                    // period code, as "1T" in 2013.
                    if (antes)
                        esperados << QStringLiteral("74|OPERACION|COD_PAIS|%1")
                                         .arg(QDate(ejercicio, 12, 31) < a.adhesion ? pais : periodo);
                    EXPECT_EQ(Errores(), esperados);
                    // Adds one for each refused case. The table gives 102: 60 for the states of
                    // 2004, 10 for those of 2007 and 32 for HR.
                    errores += antes;
                }
    }
    EXPECT_GT(errores, 50); // the table really reaches before the accessions
    // The state code is trimmed first.
    EXPECT_FALSE(Miembro(u" HR "_qs, u"2T"_qs, 2013));
    EXPECT_EQ(Errores(), QStringList{u"74|OPERACION|COD_PAIS|2T"_qs});
    EXPECT_EQ(rec.Count(), 0);
}

// ---- The operation rule ------------------------------------------------------------------------------

TEST_F(ReglasOperacion, KeysHAndMStartInTheSecondHalfOf2011)
{
    // The period's last month decides: "06" and "2T" end in June and are refused, "07" and "3T"
    // are not, and "0A" passes because it ends in December. Key E has no such limit.
    const struct {
        const char* clave;
        int ejercicio;
        const char* periodo;
        bool error;
    } casos[] = {
        {"H", 2011, "1T", true},  {"M", 2011, "1T", true},  {"H", 2011, "06", true},  {"M", 2011, "2T", true},
        {"H", 2011, "3T", false}, {"M", 2011, "0A", false}, {"H", 2011, "07", false}, {"H", 2012, "1T", false},
        {"M", 2013, "01", false}, {"E", 2011, "1T", false},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + " " + std::to_string(c.ejercicio) + " " + c.periodo);
        EXPECT_EQ(Operacion("DE", "136695976", c.clave, c.ejercicio, c.periodo), !c.error);
        EXPECT_EQ(Errores(),
                  c.error ? QStringList{QStringLiteral("97|OPERACION|CLAVE|%1").arg(c.clave)} : QStringList());
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ReglasOperacion, EveryFaultIsFoundInTheOrderOfTheTable)
{
    // The records come in a fixed order: state list, number, accession, obligatory fields, amount,
    // key. No fault stops the later checks. " DE" fails the list check as written, yet its record
    // holds the trimmed "DE". An amount of 0 counts as missing and gives error 1. A large negative
    // amount gives two records, 47 without the sign and 99 with it, and amounts are written with a
    // decimal comma.
    const struct {
        const char *pais, *nif, *clave;
        int ejercicio;
        const char *periodo, *nombre, *base, *errores;
    } casos[] = {
        {"EL", "094259216", "E", 2013, "1T", "SOCIETE", "100", ""},
        {"GR", "094259216", "E", 2013, "1T", "SOCIETE", "100", "36|OPERACION|COD_PAIS|GR;38|OPERACION|COD_PAIS|"},
        {" DE", "13669597", "E", 2013, "1T", "SOCIETE", "100", "36|OPERACION|COD_PAIS|DE;22|OPERACION|NIF_COM|"},
        {"XX", "123", "Z", 2013, "1T", "", "100000000000.5",
         "36|OPERACION|COD_PAIS|XX;38|OPERACION|COD_PAIS|;1|OPERACION|NOM|;47|OPERACION|BASE_IMP|100000000000,5;37|"
         "OPERACION|CLAVE|Z"},
        {"HR", "123", "H", 2011, "2T", "", "-100000000000",
         "79|OPERACION|NIF_COM|;74|OPERACION|COD_PAIS|HR;1|OPERACION|NOM|;47|OPERACION|BASE_IMP|100000000000;99|"
         "OPERACION|BASE_IMP|-100000000000;97|OPERACION|CLAVE|H"},
        // The filing record has no sign.
        {"EL", "094259216", "E", 2013, "1T", "SOCIETE", "-150.5", "99|OPERACION|BASE_IMP|-150,5"},
        {"", "", "", 2013, "1T", "", "0",
         "36|OPERACION|COD_PAIS|;38|OPERACION|COD_PAIS|;1|OPERACION|COD_PAIS|;1|OPERACION|NIF_COM|;1|OPERACION|NOM|;1|"
         "OPERACION|CLAVE|;1|OPERACION|BASE_IMP|;37|OPERACION|CLAVE|"},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pais) + "/" + c.nif + "/" + c.clave);
        // The semicolon separates records because a comma can be part of an amount, as in
        // "-150,5".
        const QStringList esperados = QString::fromLatin1(c.errores).split(u';', Qt::SkipEmptyParts);
        EXPECT_EQ(Operacion(c.pais, c.nif, c.clave, c.ejercicio, c.periodo, c.nombre, c.base), esperados.isEmpty());
        EXPECT_EQ(Errores(), esperados);
    }
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
