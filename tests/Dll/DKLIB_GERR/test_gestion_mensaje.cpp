/*
 * Registers errors, warnings and messages in an error list, calls GestionMensaje on it, and checks
 * both the boxes shown and the five values handed back. Expected boxes and their answers are
 * queued on the recorder before the call, because the answer to one warning decides whether the
 * next is asked. A grave error is shown alone with an OK button, warnings become yes/no questions,
 * and plain messages produce no box.
 */
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "ErrorCatalogFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace DKLIB_GERR;
using namespace catalogo_prueba;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Outputs of GestionMensaje, preset to the opposite of what a list with nothing to show must give
// (not grave, continue, no focus, empty texts). An output that the call leaves unwritten keeps its
// preset and fails MessagesAreNeverShown.
struct Salida {
    bool grave = true;
    bool continuar = false;
    bool enfocar = true;
    QString objeto = QStringLiteral("antes");
    QString propiedad = QStringLiteral("antes");
};

} // namespace

TEST(GestionMensaje, WarningsAreAskedOncePerCode)
{
    // Declared before gestor, so it is destroyed after it.
    ScratchDir dir;
    auto gestor = Cargado(dir);
    // Four records give two questions: the second kAvisoDiez repeats a code already asked, and
    // kMensaje is not a warning. The question for the repeated code names NIF, the field of its
    // first record.
    const QList<Alta> avisos = {{kAvisoDiez, "DECLARANTE", "NIF"},
                                {kAvisoDiez, "DECLARANTE", "NOMBRE"},
                                {kMensaje, "OPERACION", "CLAVE"},
                                {kAvisoVeinte, "OPERACION", "IMPORTE"}};
    const QString p10 = QStringLiteral("Campo: NIF\rAviso diez\r\n\r\n¿Desea continuar?");
    const QString p20 = QStringLiteral("Campo: Importe\rAviso veinte\r\n\r\n¿Desea continuar?");
    struct Caso {
        const char* nombre;
        QList<int> respuestas;
        // Must be as long as respuestas, since both are read with the same index.
        QStringList preguntas;
        bool continuar, enfocar;
        // Object and field of the last warning asked: a no to the first question leaves DECLARANTE
        // and NIF, and the OPERACION warning is not reached.
        const char *objeto, *propiedad;
    } casos[] = {
        {"yes to both", {vb::vbYes, vb::vbYes}, {p10, p20}, true, false, "OPERACION", "IMPORTE"},
        {"no to the second", {vb::vbYes, vb::vbNo}, {p10, p20}, false, true, "OPERACION", "IMPORTE"},
        {"no to the first", {vb::vbNo}, {p10}, false, true, "DECLARANTE", "NIF"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A list keeps what is added to it, so each case needs its own; the catalogue can be
        // shared.
        auto lista = gestor->objCrearListaErrores();
        for (const Alta& a : avisos)
            ASSERT_TRUE(lista->booAgregarError(a.codigo, a.objeto, 0, a.campo));
        MessageRecorder rec;
        for (int i = 0; i < c.respuestas.size(); ++i)
            rec.Expect(c.preguntas[i], c.respuestas[i], QStringLiteral("Validación"));
        Salida s;
        lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("Validación"), s.grave, s.continuar, s.enfocar,
                              s.objeto, s.propiedad);
        rec.VerifyAllShown();
        // A fatal check, because the loop below indexes preguntas by the number of boxes.
        ASSERT_EQ(rec.Count(), c.preguntas.size());
        for (int i = 0; i < rec.Count(); ++i) {
            EXPECT_EQ(rec.Boxes()[i].text, c.preguntas[i]);
            EXPECT_EQ(rec.Boxes()[i].style, vb::vbYesNo | vb::vbQuestion);
        }
        EXPECT_FALSE(s.grave);
        EXPECT_EQ(s.continuar, c.continuar);
        // In these cases a no asks for the focus, so the user can correct the field, and a yes to
        // the last question does not.
        EXPECT_EQ(s.enfocar, c.enfocar);
        EXPECT_EQ(s.objeto, QString::fromUtf8(c.objeto));
        EXPECT_EQ(s.propiedad, QString::fromUtf8(c.propiedad));
    }
}

TEST(GestionMensaje, QuestionInBasqueAndWarningsOnTheGenericField)
{
    ScratchDir dir;
    auto gestor = Cargado(dir);
    auto lista = gestor->objCrearListaErrores();
    // The same code on two objects gives one question, and the outputs name the first object.
    ASSERT_TRUE(lista->booAgregarError(kAvisoDiez, "DECLARANTE", 0, "$AVISO"));
    ASSERT_TRUE(lista->booAgregarError(kAvisoDiez, "OPERACION", 0, "$AVISO"));
    MessageRecorder rec;
    // On a generic field the text starts with the heading "Oharra: " in place of a field line.
    // Language E changes the closing question as well as the catalogue text.
    rec.Expect(QStringLiteral("Oharra: Hamar oharra\r\n\r\nJarraitu nahi duzu?"), vb::vbNo);
    Salida s;
    lista->GestionMensaje(QStringLiteral("E"), QString(), s.grave, s.continuar, s.enfocar, s.objeto, s.propiedad);
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Last().text, QStringLiteral("Oharra: Hamar oharra\r\n\r\nJarraitu nahi duzu?"));
    EXPECT_FALSE(s.continuar);
    EXPECT_FALSE(s.enfocar); // no field to put the focus on
    EXPECT_EQ(s.objeto, QStringLiteral("DECLARANTE"));
    // Qt treats a null and an empty QString as equal, so either passes.
    EXPECT_EQ(s.propiedad, QString());
}

TEST(GestionMensaje, AGraveErrorIsShownAloneWithoutQuestion)
{
    ScratchDir dir;
    auto gestor = Cargado(dir);
    struct Caso {
        const char* nombre;
        Alta grave;
        bool simbolo;
        // vbCritical when the error symbol is requested, vbExclamation otherwise.
        int icono;
        const char* texto;
        bool enfocar;
        const char* propiedad;
    } casos[] = {
        {"on a field",
         {kNifIncorrecto, "DECLARANTE", "NIF"},
         false,
         vb::vbExclamation,
         "Campo: NIF\rNIF incorrecto",
         true,
         "NIF"},
        {"with the error symbol",
         {kNifIncorrecto, "DECLARANTE", "NIF"},
         true,
         vb::vbCritical,
         "Campo: NIF\rNIF incorrecto",
         true,
         "NIF"},
        {"on the generic field",
         {kFaltaNombre, "DECLARANTE", "$GENERAL"},
         false,
         vb::vbExclamation,
         "Error: Falta el nombre",
         false,
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto lista = gestor->objCrearListaErrores();
        // The grave error is registered between a warning and a message, so it must be picked out
        // wherever it stands in the list.
        ASSERT_TRUE(lista->booAgregarError(kAvisoDiez, "DECLARANTE", 0, "NIF"));
        ASSERT_TRUE(lista->booAgregarError(c.grave.codigo, c.grave.objeto, 0, c.grave.campo));
        ASSERT_TRUE(lista->booAgregarError(kMensaje, "DECLARANTE", 0, "NIF"));
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(c.texto), vb::vbOK, QStringLiteral("ERROR"));
        Salida s;
        lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("ERROR"), s.grave, s.continuar, s.enfocar, s.objeto,
                              s.propiedad, c.simbolo);
        ASSERT_EQ(rec.Count(), 1);
        EXPECT_EQ(rec.Last().text, QString::fromUtf8(c.texto));
        EXPECT_EQ(rec.Last().style, vb::vbOKOnly | c.icono);
        EXPECT_TRUE(s.grave);
        EXPECT_FALSE(s.continuar);
        EXPECT_EQ(s.enfocar, c.enfocar);
        EXPECT_EQ(s.objeto, QStringLiteral("DECLARANTE"));
        EXPECT_EQ(s.propiedad, QString::fromUtf8(c.propiedad));
    }
}

TEST(GestionMensaje, MessagesAreNeverShown)
{
    ScratchDir dir;
    auto gestor = Cargado(dir);
    auto lista = gestor->objCrearListaErrores();
    ASSERT_TRUE(lista->booAgregarError(kMensaje, "DECLARANTE", 0, "NIF"));
    // Nothing is queued, as no box may appear.
    MessageRecorder rec;
    Salida s;
    lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("T"), s.grave, s.continuar, s.enfocar, s.objeto,
                          s.propiedad);
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_FALSE(s.grave);
    EXPECT_TRUE(s.continuar);
    EXPECT_FALSE(s.enfocar);
    // The joined text is empty only if both outputs lost their "antes" preset.
    EXPECT_EQ(s.objeto + s.propiedad, QString());
}
