// Screen definitions: captions with their text variables replaced, set in the user's language, and
// the form centred on the screen.
#include "Comun/clsGestorVariables.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "F_PRUEBA_GPAN.h"
#include "forms/Application.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

using DKLIB_GPAN::clsDefinicionPantalla;

// The values are added without keys, so a row is read by position: screen, control, index, text
// for language C, text for language E and control type.
vb::CollectionPtr Fila(const QStringList& valores)
{
    auto c = vb::Collection::New();
    for (const QString& v : valores)
        c->Add(v);
    return c;
}

// A definition of the test form's captions, loaded with the exercise given (0: none registered).
clsDefinicionPantalla Definicion(int ejercicio)
{
    Comun::clsGestorVariables variables;
    // With 0 the variable is not registered, and its {$EJERCICIO$} mark stays in the text as
    // written.
    if (ejercicio > 0)
        variables.booAgregarVariable(QStringLiteral("EJERCICIO"), QString::number(ejercicio));
    clsDefinicionPantalla d;
    d.strPantalla = QStringLiteral("F_PRUEBA_GPAN");
    for (const QStringList& fila : {
             QStringList{"F_PRUEBA_GPAN", "F_PRUEBA_GPAN", "-1", "Ejercicio {$EJERCICIO$}", "{$EJERCICIO$} ekitaldia",
                         "FORM"},
             QStringList{"F_PRUEBA_GPAN", "chkActivo", "-1", "Activo", "Aktibo", "CHECK"},
             QStringList{"F_PRUEBA_GPAN", "lblNombre", "-1", "Nombre", "Izena", "LABEL"},
             QStringList{"F_PRUEBA_GPAN", "txtCelda", "1", "Celda", "Gelaxka", "TEXTBOX"},
         }) {
        clsDefinicionPantalla temporal;
        auto modificada = vb::Collection::New();
        // The variables are replaced here, while the row is copied into modificada. The variable
        // manager is local to this function, so the definition returned has to carry finished
        // texts.
        EXPECT_TRUE(temporal.booObtenerDefinicionModificada(*Fila(fila), *modificada, variables));
        d.Controles.Add(QVariant::fromValue(modificada));
    }
    return d;
}

TEST(DefinicionPantalla, TitulosEnElIdioma)
{
    testing_support::MessageRecorder boxes;
    // Language E takes the second text and C the first. The lower-case "e" also gives the first,
    // so the letter is compared exactly. The last case has no exercise registered and shows the
    // mark unreplaced, without a box.
    const struct {
        const char* idioma;
        int ejercicio;
        const char* titulo;
        const char* etiqueta;
    } casos[] = {{"C", 2013, "Ejercicio 2013", "Nombre"},
                 {"E", 2013, "2013 ekitaldia", "Izena"},
                 {"e", 2013, "Ejercicio 2013", "Nombre"},
                 {"C", 0, "Ejercicio {$EJERCICIO$}", "Nombre"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        F_PRUEBA_GPAN f;
        clsDefinicionPantalla d = Definicion(c.ejercicio);
        EXPECT_TRUE(d.booInicializarPantalla(f, QString::fromUtf8(c.idioma), false));
        EXPECT_EQ(f.Caption(), c.titulo);
        EXPECT_EQ(f.lbl->Get(QStringLiteral("Caption")).toString(), c.etiqueta);
        // The definition has a row for txtCelda(1) with the text "Celda", so the empty box shows
        // that the row was processed and ignored for its type.
        EXPECT_EQ(f.celdas[1]->Get(QStringLiteral("Text")).toString(), "") << "a text box takes no caption";
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(DefinicionPantalla, UnControlQueFaltaAvisaYLosDemasSePonen)
{
    testing_support::MessageRecorder boxes;
    boxes.Expect("", vb::vbOK, QStringLiteral("Asignar control"));
    clsDefinicionPantalla d = Definicion(2013);
    // The third argument places the faulty row before the first one. The captions checked below
    // therefore come from rows handled after the failure.
    d.Controles.Add(QVariant::fromValue(Fila({"F_PRUEBA_GPAN", "aaaFalta", "-1", "x", "y", "LABEL"})), QString(), 1);
    F_PRUEBA_GPAN f;
    d.booInicializarPantalla(f, QStringLiteral("C"), false);
    EXPECT_EQ(f.lbl->Get(QStringLiteral("Caption")).toString(), "Nombre");
    EXPECT_EQ(f.Caption(), "Ejercicio 2013");
}

TEST(DefinicionPantalla, CentraAunqueNoHayaTitulos)
{
    testing_support::MessageRecorder boxes;
    clsDefinicionPantalla d;
    F_PRUEBA_GPAN f;
    // The form is made 3000 wider than the screen, so centring it gives a Left of about -1500. The
    // negative value has to be kept and not cut to 0.
    f.Move(0, 0, forms::Screen::Width() + 3000, 2000);
    // The definition holds no rows, and the last argument asks for centring. The call has to
    // succeed and move the form even with no captions to set.
    EXPECT_TRUE(d.booInicializarPantalla(f, QStringLiteral("C"), true));
    EXPECT_LT(f.Left(), 0);
    EXPECT_NEAR(f.Left(), (forms::Screen::Width() - f.Width()) / 2, 15);
    EXPECT_NEAR(f.Top(), (forms::Screen::Height() - f.Height()) / 2, 15);
}

} // namespace
