// The operation form's masked boxes: Alt with a letter that no access key of the form takes leaves
// the code of the member state as it was, selected or empty; the letter alone types.
#include "OperacionesFixture.h"

#include "Datos/clsOperacion.h"
#include "EntradaDatos/F_OPERACION.h"

#include <QGuiApplication>
#include <QWindow>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_OPERACION;

class TeclasAltOperacion : public OperacionesFixture {
protected:
    // The key as the window system hands it to the window that holds the keyboard.
    static void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers modificadores, const char* texto)
    {
        QWindow* ventana = QGuiApplication::focusWindow();
        ASSERT_NE(ventana, nullptr);
        QTest::sendKeyEvent(QTest::Click, ventana, tecla, QString::fromLatin1(texto), modificadores);
    }
};

TEST_F(TeclasAltOperacion, AltWithALetterNoAccessKeyTakesTypesNothingInTheCountryCode)
{
    F_OPERACION f;
    const vb::CollectionPtr datos = Datos();
    DEKOR_2012_Datos::clsOperacion operacion;
    operacion.booObtenerOperacion(*datos, QString(), QString(), QString(), f.strIdioma);
    f.booAlta = true;
    f.colDatos = datos;
    Abrir(f);
    struct Caso {
        const char* antes;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        const char* texto;
        const char* despues;
    };
    const Caso casos[] = {
        {"", Qt::Key_B, Qt::AltModifier, "b", ""},
        {"FR", Qt::Key_B, Qt::AltModifier, "b", "FR"},
        {"FR", Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, "B", "FR"},
        {"", Qt::Key_B, Qt::NoModifier, "b", "B"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.modificadores & Qt::AltModifier ? " with Alt over \"" : " over \"") +
                     c.antes + "\"");
        f.txt(0).SetText(QString::fromLatin1(c.antes));
        Activar(f);
        Linea(f, 0)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Foco() == Linea(f, 0); }, testing_support::kXServerWait));
        Linea(f, 0)->selectAll();
        ASSERT_NO_FATAL_FAILURE(Pulsar(c.tecla, c.modificadores, c.texto));
        EXPECT_EQ(f.txt(0).Text(), QString::fromLatin1(c.despues));
        EXPECT_TRUE(f.booActivo);
    }
    EXPECT_EQ(cajas.Count(), 0);
    f.Unload();
}

} // namespace
} // namespace entrada_tests
