// The validators against python-stdnum, a published implementation of the same rules: output judged
// by a tool nobody here wrote. Skipped when python3 with stdnum is not installed.
#include "DKLIB_VAL7/ClsValNifIntra.h"
#include "DKLIB_VAL7/clsValBanco.h"
#include "DKLIB_VAL7/clsValCodISIN.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "support/PythonVerdicts.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

namespace {
const char* kScript = R"PY(
import sys
from stdnum.es import nif, ccc
from stdnum import isin
from stdnum.eu import vat
from stdnum.gb import vat as gbvat
for linea in sys.stdin.read().splitlines():
    tipo, valor = linea.split('|', 1)
    if tipo == 'nif':
        ok = nif.is_valid(valor)
    elif tipo == 'ccc':
        ok = ccc.is_valid(valor)
    elif tipo == 'isin':
        ok = isin.is_valid(valor)
    elif valor.startswith('GB'):
        ok = gbvat.is_valid(valor[2:])
    else:
        ok = vat.is_valid(valor)
    print('1' if ok else '0')
)PY";

class Stdnum : public ::testing::Test {
protected:
    void SetUp() override
    {
        python = testing_support::PythonWithModule(QStringLiteral("stdnum"));
        if (python.isEmpty())
            GTEST_SKIP() << "python3 with stdnum is not installed";
    }
    QString python;
};
} // namespace

// Every ninth character after a set of bodies for every kind letter. Deliberate differences from the
// published rule, where this validator holds:
// - legal entities A-H, J, U, V take only the control digit, and N, P, Q, R, S, W only the letter
//   (the published rule takes either);
// - a natural person's number that reads 1 gets no letter and never passes;
// - T numbers are natural persons here and unknown to the published rule (covered by the own table).
TEST_F(Stdnum, TaxIdentifiers)
{
    const QString primeros = QStringLiteral("0123456789KLMXYZABCDEFGHJNPQRSUVW");
    const QStringList cuerpos = {"1234567", "7654321", "0000001", "0000000", "9999999", "5023418"};
    const QString novenos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QStringList numeros, lineas;
    for (QChar p : primeros)
        for (const QString& c : cuerpos)
            for (QChar n : novenos) {
                numeros << QString(p) + c + n;
                lineas << QStringLiteral("nif|") + numeros.last();
            }
    const QList<bool> publicado = testing_support::PythonVerdicts(python, kScript, lineas);
    ASSERT_EQ(publicado.size(), numeros.size());
    int validos = 0;
    for (int i = 0; i < numeros.size(); ++i) {
        const QString& t = numeros[i];
        const QChar primero = t.front();
        const QChar ultimo = t.back();
        bool esperado = publicado[i];
        if (QStringLiteral("ABCDEFGHJUV").contains(primero))
            esperado = esperado && ultimo.isDigit();
        else if (QStringLiteral("NPQRSW").contains(primero))
            esperado = esperado && ultimo.isLetter();
        else if (t.mid(primero.isDigit() ? 0 : 1, primero.isDigit() ? 8 : 7).toInt() == 1 &&
                 !QStringLiteral("YZ").contains(primero))
            esperado = false;
        clsValNIF v;
        v.strValor(t);
        EXPECT_EQ(v.booVal_Correcto(), esperado) << t.toStdString();
        validos += esperado;
    }
    EXPECT_GT(validos, 100); // the table really holds valid numbers
}

// Every pair of control digits for a set of accounts. Deliberate difference: an entity or an account
// that reads as zero is never valid here.
TEST_F(Stdnum, BankAccounts)
{
    const struct {
        const char* entidad;
        const char* sucursal;
        const char* cuenta;
    } cuentas[] = {
        {"2100", "0418", "0200051332"}, {"1234", "5678", "1234567890"}, {"0049", "1500", "0512345678"},
        {"0015", "0000", "0000000002"}, {"0014", "0000", "0000000015"}, {"0000", "1234", "1234567890"},
        {"2100", "0418", "0000000000"}, {"9999", "9999", "9999999999"},
    };
    QStringList lineas;
    for (const auto& c : cuentas)
        for (int dc = 0; dc < 100; ++dc)
            lineas
                << QStringLiteral("ccc|%1%2%3%4").arg(c.entidad, c.sucursal).arg(dc, 2, 10, QChar(u'0')).arg(c.cuenta);
    const QList<bool> publicado = testing_support::PythonVerdicts(python, kScript, lineas);
    ASSERT_EQ(publicado.size(), lineas.size());
    int i = 0, validos = 0;
    for (const auto& c : cuentas) {
        for (int dc = 0; dc < 100; ++dc, ++i) {
            clsValBanco v;
            v.strEntidad(c.entidad);
            v.strSucursal(c.sucursal);
            v.strDC(QStringLiteral("%1").arg(dc, 2, 10, QChar(u'0')));
            v.strCuenta(c.cuenta);
            const bool cero = QString(c.entidad).toInt() == 0 || QString(c.cuenta).toLongLong() == 0;
            EXPECT_EQ(v.booValidar(), publicado[i] && !cero) << lineas[i].toStdString();
            validos += v.booValidar();
        }
    }
    EXPECT_EQ(validos, 6); // one pair of digits for each account with an entity and an account
}

// Every check digit for a set of codes of known countries (this validator does not check the country
// list, which the published rule does: such codes are in the own table).
TEST_F(Stdnum, IsinCodes)
{
    const QStringList bases = {"US037833100", "AU0000XVGZA",  "GB000263494", "ES012345678", "XS000000000",
                               "DE000A1EWWW", "FR0000120271", "US38259P508", "NL0000009165"};
    QStringList codigos, lineas;
    for (const QString& b : bases)
        for (int d = 0; d < 10; ++d) {
            codigos << b.left(11) + QString::number(d);
            lineas << QStringLiteral("isin|") + codigos.last();
        }
    const QList<bool> publicado = testing_support::PythonVerdicts(python, kScript, lineas);
    ASSERT_EQ(publicado.size(), codigos.size());
    int validos = 0;
    for (int i = 0; i < codigos.size(); ++i) {
        clsValCodISIN v;
        v.strValor(codigos[i]);
        EXPECT_EQ(v.booValCorrecto(), publicado[i]) << codigos[i].toStdString();
        validos += publicado[i];
    }
    EXPECT_EQ(validos, bases.size());
}

// Numbers the published rules take as valid (check digits included) have a form this validator
// accepts; it checks no check digits, so the converse does not hold.
TEST_F(Stdnum, VatNumbersOfMemberStates)
{
    const QStringList numeros = {
        "AT|U13585627",   "BE|0428759497",   "BG|175074752",   "CY|10259033P",    "CZ|25123891",  "CZ|7103192745",
        "CZ|640903926",   "DE|136695976",    "DK|13585628",    "EE|100931558",    "EL|094259216", "FI|20774740",
        "FR|61954506077", "GB|980780684",    "HR|33392005961", "HU|12892312",     "IE|6433435F",  "IE|6433435OA",
        "IE|8D79739I",    "IT|00743110157",  "LT|119511515",   "LT|100001919017", "LU|15027442",  "LV|40003521600",
        "MT|11679112",    "NL|004495445B01", "PL|8567346215",  "PT|501964843",    "RO|18547290",  "SE|123456789701",
        "SI|50223054",    "SK|2022749619",
    };
    QStringList lineas;
    for (const QString& n : numeros)
        lineas << QStringLiteral("vat|") + QString(n).remove(u'|');
    const QList<bool> publicado = testing_support::PythonVerdicts(python, kScript, lineas);
    ASSERT_EQ(publicado.size(), numeros.size());
    for (int i = 0; i < numeros.size(); ++i) {
        SCOPED_TRACE(numeros[i].toStdString());
        EXPECT_TRUE(publicado[i]); // the fixture holds published-valid numbers
        ClsValNifIntra v;
        v.strCodPais(numeros[i].section(u'|', 0, 0));
        v.strNifIntraComunitario(numeros[i].section(u'|', 1));
        EXPECT_TRUE(v.booValidarNifIntracomunitario());
    }
}
