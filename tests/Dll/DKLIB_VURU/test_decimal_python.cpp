// The amount texts of the CENT, CENT3 and DEC3 kinds judged by Python's decimal module: for generated
// values the script works out the field text (or the fallback of a refused value) on its own.
#include "VuruFixture.h"
#include "support/MessageRecorder.h"
#include "support/PythonVerdicts.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vuru_pruebas;

namespace {

// One question a line: type, length, value (tab separated); one answer a line: the field text.
const char* kJuez = R"PY(
import sys, re
from decimal import Decimal, getcontext
getcontext().prec = 60
KINDS = {"CENT": (2, False, False), "CENT+-": (2, True, False), "CENT3": (3, False, False),
         "CENT3+-": (3, True, False), "DEC3": (3, False, True), "DEC3+-": (3, True, True)}
def text(kind, L, value):
    d, signed, point = KINDS[kind]
    I = L - d - (1 if signed else 0) - (1 if point else 0)
    def build(sign, n):
        digits = str(n).zfill(I + d)
        body = digits[:I] + ("." if point else "") + digits[I:]
        return (sign if signed else "") + body
    fallback = build("+", 0)
    if not re.fullmatch(r"[+-]?[0-9]*(\.[0-9]*)?", value):
        return fallback
    core = value.lstrip("+-")
    v = Decimal(("-" if value.startswith("-") else "") + (core if re.search(r"[0-9]", core) else "0"))
    if v.is_signed() and not signed:
        return fallback
    scaled = abs(v).scaleb(d)
    if scaled != scaled.to_integral_value():
        return fallback
    n = int(scaled)
    if len(str(int(abs(v)))) > I:
        return fallback
    return build("-" if v.is_signed() else "+", n)
for line in sys.stdin.read().split("\n"):
    if line:
        kind, L, value = line.split("\t")
        print("[" + text(kind, int(L), value) + "]")
)PY";

// Builds an amount text that is mostly well formed, with sign, integer digits and decimals each
// optional, and now and then spoils it. The result may be empty.
QString valorGenerado(QRandomGenerator& g)
{
    QString v;
    // One value in twenty gets a minus and one in twenty a plus. The script refuses a negative
    // value for the kinds without "+-".
    const int r = int(g.bounded(20));
    if (r == 0)
        v += u'-';
    else if (r == 1)
        v += u'+';
    // From none to seven digits, so some values are too long for the shorter fields and others
    // start at the point. The first digit is often 0, which gives leading zeros.
    const int enteros = int(g.bounded(8));
    for (int i = 0; i < enteros; ++i)
        v += QChar(u'0' + (i == 0 && g.bounded(3) == 0 ? 0 : g.bounded(10)));
    if (g.bounded(3) != 0) {
        v += u'.';
        // Up to four decimals, more than any kind keeps. Extra zeros do no harm: "1.500" fits two
        // decimals, while "1.505" is refused.
        const int decimales = int(g.bounded(5));
        for (int i = 0; i < decimales; ++i)
            v += QChar(u'0' + (g.bounded(3) == 0 ? 0 : g.bounded(10)));
    }
    // Four values in 25 are altered, but not all of them become wrong: ".1" after "12" gives a
    // good "12.1", and a minus may land at the front.
    switch (g.bounded(25)) {
    case 0:
        v.insert(int(g.bounded(v.size() + 1)), u',');
        break;
    case 1:
        v.prepend(u' ');
        break;
    case 2:
        v += QStringLiteral(".1");
        break;
    case 3:
        v.insert(int(g.bounded(v.size() + 1)), u'-');
        break;
    default:
        break;
    }
    return v;
}

} // namespace

TEST(CampoDecimalPython, TextosDeImportesIgualesALosDeDecimal)
{
    const QString python = testing_support::PythonWithModule(QStringLiteral("decimal"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    testing_support::MessageRecorder cajas;
    // A fixed seed, so each run asks the same 600 questions and a failure can be repeated.
    QRandomGenerator g(349);
    const QStringList tipos = {"CENT", "CENT+-", "CENT3", "CENT3+-", "DEC3", "DEC3+-"};
    QStringList preguntas, nuestros;
    for (int i = 0; i < 600; ++i) {
        const QString tipo = tipos[i % tipos.size()];
        // At least one integer place: a field without any is a layout no format has.
        const int longitud = 6 + int(g.bounded(8));
        const QString valor = valorGenerado(g);
        auto campo = Campo(QStringLiteral("IMP"), tipo, longitud);
        QString error;
        // The brackets match those the script prints and make spaces at either end visible. For
        // example, "-1.5" as CENT+- of length 8 should give "[-0000150]".
        nuestros << QStringLiteral("[") + campo->strFormatearValorFichero(valor, false, error) + QStringLiteral("]");
        preguntas << tipo + u'\t' + QString::number(longitud) + u'\t' + valor;
    }
    QProcess proc;
    proc.start(python, {QStringLiteral("-c"), QString::fromUtf8(kJuez)});
    proc.write(preguntas.join(u'\n').toUtf8());
    // The script reads its input to the end before answering, so without closing the channel it
    // would wait for more.
    proc.closeWriteChannel();
    ASSERT_TRUE(proc.waitForFinished(60000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    const QStringList respuestas = QString::fromUtf8(proc.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Both lists are compared by position below, so a missing answer must stop the test here.
    ASSERT_EQ(respuestas.size(), preguntas.size());
    int aceptados = 0;
    for (int i = 0; i < preguntas.size(); ++i) {
        EXPECT_EQ(nuestros[i].toStdString(), respuestas[i].toStdString()) << preguntas[i].toStdString();
        // Counts the answers that are not just zeros, which leaves out the fallback of a refused
        // value and also unsigned or positive zeros.
        aceptados += !respuestas[i].contains(QRegularExpression(QStringLiteral("^\\[\\+?0*\\.?0*\\]$")));
    }
    // The generated values are mostly accepted, so that the digits themselves are compared.
    EXPECT_GT(aceptados, 300);
}
