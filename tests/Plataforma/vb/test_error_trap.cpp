/*
 * Checks vb::Trap, which runs a procedure's body, catches what it throws, shows the error in a box
 * and returns a failure result in place of the body's. The table kFallos feeds the first two
 * tests: one reads number and description from the caught exception, the other sends the same
 * failures through Trap. Later tests raise their own errors to cover titles, styles, numbered text
 * and handlers. Boxes reach a MessageRecorder that is declared first, told what to expect, and
 * then asked what was shown.
 */
#include "support/MessageRecorder.h"
#include "vb/ErrorTrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using testing_support::MessageRecorder;

namespace {

// The component's name doubles as the box title when a procedure gives none.
const vb::Componente kComponente = vb::Componente::De(QStringLiteral("DKLIB_PRUEBA"));

// One way to fail, with the number and text that an error handler must see for it.
struct Fallo {
    const char* nombre;
    std::function<void()> lanzar;
    int numero;
    QString descripcion;
};

// Two rows go through vb::Raise, one with the standard text of its number and one with its own.
// The other two are plain C++ exceptions: a runtime_error becomes number 51 and keeps its what()
// text, while bad_alloc becomes 7 with a fixed text.
const Fallo kFallos[] = {
    {"RuntimeError", [] { vb::Raise(vb::errDivisionByZero); }, vb::errDivisionByZero,
     QStringLiteral("División por cero")},
    {"RuntimeErrorDescrito", [] { vb::Raise(3022, QStringLiteral("Clave duplicada: ÑOÑO"), QString()); }, 3022,
     QStringLiteral("Clave duplicada: ÑOÑO")},
    {"StdException", [] { throw std::runtime_error("disco lleno"); }, 51, QStringLiteral("disco lleno")},
    {"SinMemoria", [] { throw std::bad_alloc(); }, 7, QStringLiteral("Memoria insuficiente")},
};

} // namespace

TEST(ErrorTrap, NumberAndDescriptionOfEveryKindOfFailure)
{
    for (const Fallo& f : kFallos) {
        SCOPED_TRACE(f.nombre);
        try {
            f.lanzar();
            // FAIL returns from the test, so a row that raises nothing also ends the loop.
            FAIL() << "nothing raised";
        } catch (const std::exception& e) {
            EXPECT_EQ(vb::ErrNumber(e), f.numero);
            EXPECT_EQ(vb::ErrDescription(e), f.descripcion);
        }
    }
}

TEST(ErrorTrap, TrapsEveryFailureIntoOneBoxAndAnswersTheFailureResult)
{
    for (const Fallo& f : kFallos) {
        SCOPED_TRACE(f.nombre);
        // A new recorder for each row keeps the count below at one box per failure.
        MessageRecorder rec;
        rec.Expect(f.descripcion, vb::vbOK, QStringLiteral("Cargar Tabla"));
        bool despues = false;
        // The body would return 5 and a failure must give -1, so the result alone tells which path
        // was taken.
        const int resultado = vb::Trap(kComponente, QStringLiteral("Cargar Tabla"), -1, [&] {
            f.lanzar();
            despues = true;
            return 5;
        });
        EXPECT_EQ(resultado, -1);
        EXPECT_FALSE(despues) << "the body stops at the failure";
        ASSERT_EQ(rec.Count(), 1);
        EXPECT_EQ(rec.Last().text, f.descripcion) << "the description alone";
        EXPECT_EQ(rec.Last().style, vb::vbCritical);
    }
}

TEST(ErrorTrap, BodyThatRunsToItsEndShowsNothing)
{
    MessageRecorder rec;
    EXPECT_EQ(vb::Trap(kComponente, "Contar", -1, [] { return 3; }), 3);
    EXPECT_EQ(vb::Trap(kComponente, "Abrir", QString(), [] { return QStringLiteral("BASE.MDB"); }),
              QStringLiteral("BASE.MDB"));
    int veces = 0;
    // Without a failure result Trap answers true or false for a body that returns nothing.
    EXPECT_TRUE(vb::Trap(kComponente, "Sumar", [&] { ++veces; }));
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(rec.Count(), 0);
}

TEST(ErrorTrap, ProcedureWithoutResultAnswersWhetherItRanToItsEnd)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Se requiere un objeto"), vb::vbOK, QStringLiteral("Cerrar"));
    EXPECT_FALSE(vb::Trap(kComponente, "Cerrar", [] { vb::Raise(vb::errObjectRequired); }));
}

TEST(ErrorTrap, UntitledProcedureShowsTheComponentsTitle)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("El subíndice está fuera del intervalo"), vb::vbOK, QStringLiteral("DKLIB_PRUEBA"));
    EXPECT_FALSE(vb::Trap(kComponente, vb::ErrorHandler(), [] { vb::Raise(vb::errSubscript); }));
}

TEST(ErrorTrap, BoxOfItsOwnStyleAndNumberedText)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("[13]:No coinciden los tipos"), vb::vbOK, QStringLiteral("clsValFecha.strValor"))
        .Expect(QStringLiteral("[51]:sin formato"), vb::vbOK, QStringLiteral("clsValFecha.strValor"))
        .Expect(QStringLiteral("[-31072]:fuera de rango"), vb::vbOK, QStringLiteral("clsValFecha.strValor"));
    // The last argument puts the number before the text, as in "[13]:". The invalid_argument below
    // shows 51, and 100000 wraps to 100000 - 131072 = -31072.
    const vb::ErrorHandler caja(QStringLiteral("clsValFecha.strValor"), 10, true);
    EXPECT_FALSE(vb::Trap(kComponente, caja, [] { vb::Raise(vb::errTypeMismatch); }));
    EXPECT_FALSE(vb::Trap(kComponente, caja, [] { throw std::invalid_argument("sin formato"); }));
    // The number is shown as a 16-bit integer.
    EXPECT_FALSE(vb::Trap(kComponente, caja, [] { vb::Raise(100000, QStringLiteral("fuera de rango"), QString()); }));
    ASSERT_EQ(rec.Count(), 3);
    // Its own buttons, and the icon of an error.
    for (const auto& mostrada : rec.Boxes())
        EXPECT_EQ(mostrada.style, 10 | vb::vbCritical);
}

TEST(ErrorTrap, FailingReportRaisesNothing)
{
    // Throws while the error is being shown, so Trap meets a second failure inside its own
    // handling.
    class ServicioRoto : public MessageRecorder {
    public:
        int MsgBox(const QString&, int, const QString&) override { throw std::runtime_error("sin ventana"); }
    };
    ServicioRoto servicio;
    // The body names bool as its return type because a lambda without a return statement would be
    // deduced as void.
    EXPECT_EQ(vb::Trap(kComponente, "Guardar", false, []() -> bool { vb::Raise(vb::errOverflow); }), false);
}

TEST(ErrorTrap, HandlerActsOnTheFailureAfterItsBox)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Desbordamiento"), vb::vbOK, QStringLiteral("Sumar"));
    int numero = 0;
    // No count can be -1, so this value would show that the handler did not run.
    int cajasAntes = -1;
    const vb::ErrorHandler manejador(QStringLiteral("Sumar"), vb::vbInformation, false, [&](const std::exception& e) {
        numero = vb::ErrNumber(e);
        cajasAntes = rec.Count();
    });
    EXPECT_FALSE(vb::Trap(kComponente, manejador, [] { vb::Raise(vb::errOverflow); }));
    EXPECT_EQ(numero, vb::errOverflow);
    EXPECT_EQ(cajasAntes, 1) << "the box comes first";
    // A body without failure shows no box, so the count stays at the one from the call before.
    EXPECT_TRUE(vb::Trap(kComponente, manejador, [] {}));
    EXPECT_EQ(rec.Count(), 1);
}
