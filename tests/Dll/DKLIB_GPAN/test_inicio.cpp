// The start-up splash as the main program drives it: by name, shown without waiting, a message per
// step, closed at the end.
#include "DKLIB_GPAN/F_INICIO.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "support/FormTable.h"

#include <gtest/gtest.h>

using DKLIB_GPAN::F_INICIO;

namespace {

// A splash handed out by the manager, as the main program gets it.
std::unique_ptr<forms::Form> Pantalla()
{
    // The manager is a local that is gone on return. The form lives on because the pointer handed
    // back owns it, so each test decides how long its splash exists.
    DKLIB_GPAN::clsGestorPantallas gestor;
    std::unique_ptr<forms::Form> f;
    gestor.ObtenerPantallaInicio(f);
    return f;
}

// A cast to a reference throws std::bad_cast when the form is of another class, so the test fails
// there instead of going on with a null pointer.
F_INICIO& Inicio(forms::Form& f)
{
    return dynamic_cast<F_INICIO&>(f);
}

} // namespace

TEST(Inicio, ElGestorDaUnaPantallaNuevaCadaVez)
{
    auto a = Pantalla();
    auto b = Pantalla();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both forms are alive at this point, so differing addresses prove two objects and not one
    // shared or reused.
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(testing_support::MatchesTable(*a, F_INICIO::Controles));
    EXPECT_EQ(a->Get(QStringLiteral("strCaption")).toString(), "Ostelmark");
}

TEST(Inicio, TextosPuestosAntesDeAbrirSeVenYLosDeDespuesNo)
{
    auto f = Pantalla();
    f->Set(QStringLiteral("strAplicacion"), QStringLiteral("Modelo 349\nDeclaración"));
    f->Set(QStringLiteral("strEjercicio"), QStringLiteral("Ejercicio 2013"));
    f->Show();
    auto& inicio = Inicio(*f);
    EXPECT_EQ(inicio.lblCaption().Caption(), "Ostelmark");
    EXPECT_EQ(inicio.lblAplicacion().Caption(), "Modelo 349\nDeclaración");
    EXPECT_EQ(inicio.lblEjercicio().Caption(), "Ejercicio 2013");
    // The test sets no strMensaje, so this text is the one the splash brings itself.
    EXPECT_EQ(inicio.lblMensaje().Caption(), "Iniciando Aplicación ...");

    // Once shown, new values for these two properties no longer reach their labels, unlike
    // strMensaje, which the next test changes on an open splash.
    f->Set(QStringLiteral("strAplicacion"), QStringLiteral("Otra"));
    f->Set(QStringLiteral("strEjercicio"), QStringLiteral("Ejercicio 2014"));
    EXPECT_EQ(inicio.lblAplicacion().Caption(), "Modelo 349\nDeclaración");
    EXPECT_EQ(inicio.lblEjercicio().Caption(), "Ejercicio 2013");

    f->Call(QStringLiteral("Descargar"));
    // Descargar unloads the window but does not destroy the object, which `f` still owns and can
    // be asked.
    EXPECT_FALSE(f->IsLoaded());
}

TEST(Inicio, CadaMensajeTerminaEnTresPuntos)
{
    auto f = Pantalla();
    f->Show();
    // The ending is added without looking at the text: an empty message becomes a blank and three
    // dots, and one that already ends in dots gets them twice.
    const struct {
        const char* mensaje;
        const char* visto;
    } casos[] = {
        {"", " ..."},
        {"Buscando Actualizaciones ...", "Buscando Actualizaciones ... ..."},
        {"Cargando", "Cargando ..."},
    };
    for (const auto& c : casos) {
        f->Set(QStringLiteral("strMensaje"), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(Inicio(*f).lblMensaje().Caption(), QString::fromUtf8(c.visto)) << c.mensaje;
    }
    f->Call(QStringLiteral("Descargar"));
}

TEST(Inicio, AbreEnElCentroDeLaPantalla)
{
    auto f = Pantalla();
    // The size the window has when it places itself (the frame may add to it once shown).
    const int ancho = f->Width();
    const int alto = f->Height();
    f->Show();
    // Whole-number division: a screen 15360 wide and a window 4320 wide would give (15360 - 4320)
    // / 2 = 5520.
    EXPECT_EQ(f->Left(), (forms::Screen::Width() - ancho) / 2);
    EXPECT_EQ(f->Top(), (forms::Screen::Height() - alto) / 2);
    EXPECT_EQ(f->ScaleWidth(), 4320);
    EXPECT_EQ(f->ScaleHeight(), 5565);
    f->Call(QStringLiteral("Descargar"));
}
