// The presenter's form: its table, the new and the stored presenter, the contact kind and the
// representative's NIF question.
#include "EntradaDatosFixture.h"

#include "Datos/clsPresentador.h"
#include "EntradaDatos/F_PRESENTADOR.h"
#include "Inicio/DEKOR_MAIN.h"
#include "EntradaDatos/F_RD349.h"
#include "EntradaDatos/MainWindowDataEntry.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/StartupServices.h"
#include "support/FormTable.h"
#include "support/RealBoxes.h"

#include <QGuiApplication>
#include <QTimer>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_PRESENTADOR;

// Checks the presenter's form from the user's side: boxes are typed into, left with Tab and
// confirmed by button, Escape or access letter, and the results are read from the boxes, the
// queued message answers and the PRESENTADORES and PERSONAS tables. The first fixture owns a form
// and can fill its records from a stored presenter before it is opened. The second goes through
// the main window's command and inspects the modal editor from inside its event loop. In both,
// colDatos carries the loaded records into the form, while colDatosGrabados is set once a save has
// succeeded.
TEST(F_PRESENTADOR_Tabla, TheFormIsBuiltFromItsTable)
{
    F_PRESENTADOR f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_PRESENTADOR::Controles));
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_FALSE(f.MDIChild());
}

class F_PRESENTADOR_Test : public EntradaDatosFixture {
protected:
    // A stored presenter with its person, loaded as the main window's presenter command does.
    void PresentadorGuardado(const QString& tipoContacto)
    {
        // The person and the presenter are separate rows joined by the NIF: the name lives in
        // PERSONAS, while PRESENTADORES holds the contact. The contact name JUAN differs on
        // purpose from the person's name, so a test can tell which of the two a box shows.
        Persona(QStringLiteral("12345678Z"), QStringLiteral("GOMEZ NORTE JUAN"));
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF], [TIPO_CON], [NOM_CONTACTO], "
                                "[TEL_CONTACTO]) VALUES ('PRESENTADOR', '12345678Z', ?, 'JUAN', '944111222')"),
                 {tipoContacto});
        // The records are read into the form's own collection before it is opened. A failed
        // assertion here ends only this helper, so the tests call it through
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        DEKOR_2012_Datos::clsPresentador presentador;
        ASSERT_TRUE(presentador.booObtenerPresentadorRepresentante(*f.colDatos));
        f.strNif = QStringLiteral("12345678Z");
    }
    // Held by value, so it is constructed with the fixture object, before SetUp runs, unlike the
    // period form, which is created inside SetUp.
    F_PRESENTADOR f;
};

TEST_F(F_PRESENTADOR_Test, WithNoStoredPresenterItOpensEmptyAndAcceptStoresIt)
{
    Abrir(f);
    // The load of the stored presenter failed: empty boxes and no contact option chosen.
    EXPECT_EQ(f.txt(0).Text(), QString());
    EXPECT_FALSE(f.Opt(0).Value());
    EXPECT_FALSE(f.Opt(1).Value());
    // The lower-case letter is typed on purpose: leaving the box turns the NIF into upper case,
    // and the name typed next is stored in upper case as well.
    Teclear(f, 0, QStringLiteral("87654321x"));
    Tab();
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("87654321X"));
    Teclear(f, 1, QStringLiteral("asesores del sur"));
    Teclear(f, 26, QStringLiteral("maria"));
    Teclear(f, 27, QStringLiteral("944222333"));
    // Leaves the last box typed in, so that its text is taken before Accept is pressed.
    Tab();
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    ASSERT_TRUE(f.colDatosGrabados);
    // One Accept writes two tables: the presenter's row holds the NIF and the name goes to the
    // person with that NIF.
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NIF] FROM [PRESENTADORES] WHERE [TIPO] = 'PRESENTADOR'")).toString(),
              QStringLiteral("87654321X"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NOMBRE] FROM [PERSONAS] WHERE [NIF] = '87654321X'")).toString(),
              QStringLiteral("ASESORES DEL SUR"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_PRESENTADOR_Test, AStoredContactKindDShowsAsThePresenterAndSavesAsP)
{
    ASSERT_NO_FATAL_FAILURE(PresentadorGuardado(QStringLiteral("D")));
    Abrir(f);
    // Kind D selects the same option as P. Saving without any edit rewrites the kind as P and
    // replaces the contact name JUAN with the presenter's own name, because with this option the
    // presenter is the contact.
    EXPECT_TRUE(f.Opt(0).Value());
    EXPECT_EQ(f.txt(1).Text(), QStringLiteral("GOMEZ NORTE JUAN"));
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("12345678Z"));
    EXPECT_TRUE(f.txt(0).IsEnabled());
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    // The existing row is updated; a second presenter is not added.
    EXPECT_EQ(Filas(QStringLiteral("PRESENTADORES")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT [TIPO_CON] FROM [PRESENTADORES]")).toString(), QStringLiteral("P"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NOM_CONTACTO] FROM [PRESENTADORES]")).toString(),
              QStringLiteral("GOMEZ NORTE JUAN"));
}

TEST_F(F_PRESENTADOR_Test, AStoredOtherContactShowsItsNameAndTheFormIsUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(PresentadorGuardado(QString()));
    Abrir(f);
    // An empty contact kind means another person, so the contact's own name is shown and not the
    // presenter's.
    EXPECT_TRUE(f.Opt(1).Value());
    EXPECT_EQ(f.txt(26).Text(), QStringLiteral("JUAN"));
    // Closing without a box shows that filling the boxes and choosing the option during the load
    // do not count as a change by the user.
    Pulsar(f, "cmd", 1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);
}

// A change counts from the moment a box differs from what was loaded: leaving the box (which shows
// the screen again) does not make Escape close without the question. Each way is pressed on the keys.
TEST_F(F_PRESENTADOR_Test, EscapeAfterEditingAndLeavingABoxAsksBeforeDiscarding)
{
    ASSERT_NO_FATAL_FAILURE(PresentadorGuardado(QStringLiteral("D")));
    Abrir(f);
    // Box 28 is the position, stored as CARGO in the person's row, which is empty for the person
    // used here.
    Teclear(f, 28, QStringLiteral("gerente"));
    Tab();
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbCancel);
    Tecla(Qt::Key_Escape);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.txt(28).Text(), QStringLiteral("GERENTE"));
    // The first answer left the form open with its change, so a second Escape asks again. After No
    // the position in the table is still empty.
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo);
    Tecla(Qt::Key_Escape);
    cajas.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_EQ(Valor(QStringLiteral("SELECT [CARGO] FROM [PERSONAS] WHERE [NIF] = '12345678Z'")).toString(), QString());
}

// The question before discarding a change is a real box with Sí, No and Cancelar in the user's
// language, each pressed by its access letter: Cancelar keeps the form, No closes it.
TEST_F(F_PRESENTADOR_Test, TheThreeWayQuestionsButtonsArePressedByTheirLetters)
{
    // The keys for the real box have to travel through an X server, so on another Qt platform the
    // test is skipped and not failed.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the program's real boxes are answered by keys on an X server";
    ASSERT_NO_FATAL_FAILURE(PresentadorGuardado(QStringLiteral("D")));
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        // A new editor for each language, given the NIF and records already loaded into f, so that
        // f itself is never opened here.
        DEKOR_2012_EntradaDatos::F_PRESENTADOR editor;
        editor.strIdioma = QString::fromLatin1(idioma);
        editor.strNif = f.strNif;
        editor.colDatos = f.colDatos;
        // The language of the box buttons is set apart from the form's strIdioma. Both must agree
        // for the access letters to match the language of the question.
        DEKOR_MAIN::PonerIdiomaDialogos(editor.strIdioma);
        const QString pregunta = DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 10, editor.strIdioma);
        ASSERT_FALSE(pregunta.isEmpty());
        Abrir(editor);
        Teclear(editor, 28, QStringLiteral("gerente"));
        Tab();
        {
            // The watcher of real boxes lives only in this block and is gone before the editor of
            // the next language opens.
            testing_support::RealBoxes reales;
            reales.Expect(pregunta, vb::vbCancel, testing_support::BoxKey::Letter);
            ASSERT_TRUE(testing_support::WindowKeyClick(editor.Window(), Qt::Key_Escape));
            // The key click can return before the box has been answered and closed. Waiting for
            // both conditions keeps the second Escape from landing in the first box.
            ASSERT_TRUE(QTest::qWaitFor([&] { return reales.Pending() == 0 && !QApplication::activeModalWidget(); },
                                        testing_support::kXServerWait));
            EXPECT_TRUE(editor.IsLoaded()) << "Cancelar closed the form";
            reales.Expect(pregunta, vb::vbNo, testing_support::BoxKey::Letter);
            ASSERT_TRUE(testing_support::WindowKeyClick(editor.Window(), Qt::Key_Escape));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.IsLoaded(); }, testing_support::kXServerWait))
                << "No left the form open";
        }
        EXPECT_FALSE(editor.colDatosGrabados);
    }
    // The button language is shared by the whole program, so it is set back to Spanish for the
    // tests that follow.
    DEKOR_MAIN::PonerIdiomaDialogos(QStringLiteral("C"));
    // The fixture's own recorder saw nothing: the questions were shown as real boxes.
    EXPECT_EQ(cajas.Count(), 0);
}

// Another workstation deletes the presenter while the form is open: saving shows the record's failure
// box, stores nothing and leaves the form open with what was typed.
TEST_F(F_PRESENTADOR_Test, SavingAPresenterDeletedMeanwhileShowsItsBoxAndKeepsTheForm)
{
    ASSERT_NO_FATAL_FAILURE(PresentadorGuardado(QStringLiteral("D")));
    Abrir(f);
    Teclear(f, 28, QStringLiteral("gerente"));
    Tab();
    // The row goes away behind the open form, so the loaded records no longer match the table when
    // the save starts.
    Ejecutar(QStringLiteral("DELETE FROM [PRESENTADORES]"));
    // Two boxes are expected in this order: the question, answered Yes, and then the failure
    // raised by the save that Yes started.
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbYes);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("(Presentador) MEM->BAS"));
    Tecla(Qt::Key_Escape);
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 2);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_EQ(f.txt(28).Text(), QStringLiteral("GERENTE"));
    // The person's row still exists and could have been updated, so its empty position shows that
    // the failed save left no half-written data. The deleted presenter is not created again
    // either.
    EXPECT_EQ(Valor(QStringLiteral("SELECT [CARGO] FROM [PERSONAS] WHERE [NIF] = '12345678Z'")).toString(), QString());
    EXPECT_EQ(Filas(QStringLiteral("PRESENTADORES")), 0);
}

// Box 0 takes over a stored person: name, position, address and telephone come from the person's
// record; the contact typed stays; no box but the question.
TEST_F(F_PRESENTADOR_Test, ThePresentersNifTakesOverAStoredPersonsAddress)
{
    Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [CARGO], [SIGLAS], [VIA], [NUMERO], [PISO], "
                            "[PROVINCIA], [COD_PROVINCIA], [MUNICIPIO], [COD_MUNICIPIO], [COD_POSTAL], [TELEFONO]) "
                            "VALUES ('87654321X', 'PEREZ RUIZ LUIS', 'GERENTE', 'CL', 'MAYOR', '12', '3', 'VIZCAYA', "
                            "48, 'ABADIÑO', 1, '48220', '944555666')"));
    Abrir(f);
    // The contact is typed before the NIF, so that its boxes already hold text when the person's
    // data arrives and the test can see that they are kept.
    Teclear(f, 26, QStringLiteral("maria"));
    Teclear(f, 27, QStringLiteral("944222333"));
    // The question comes up on leaving box 0, so its answer has to be queued before the typing
    // starts.
    cajas.Expect(QStringLiteral("Ya existe una persona"), vb::vbYes);
    Teclear(f, 0, QStringLiteral("87654321X"));
    Tab();
    cajas.VerifyAllShown();
    // Pairs each box with the column it is filled from: 2 to 4 take the street type, street and
    // number, 7 the floor, 9 to 11 the province, town and postcode, 12 the telephone and 28 the
    // position. Boxes 26 and 27 keep the typed contact, with the name in upper case.
    const struct {
        int caja;
        const char* texto;
    } esperados[] = {{0, "87654321X"}, {1, "PEREZ RUIZ LUIS"}, {2, "CL"},       {3, "MAYOR"},  {4, "12"},
                     {7, "3"},         {9, "VIZCAYA"},         {10, "ABADIÑO"}, {11, "48220"}, {12, "944555666"},
                     {26, "MARIA"},    {27, "944222333"},      {28, "GERENTE"}};
    for (const auto& e : esperados)
        EXPECT_EQ(f.txt(e.caja).Text(), QString::fromUtf8(e.texto)) << "box " << e.caja;
    EXPECT_EQ(cajas.Count(), 1);
    f.Unload();
}

TEST_F(F_PRESENTADOR_Test, LeavingTheRepresentativesNifAsksEveryTimeWhileItIsAStoredPerson)
{
    Persona(QStringLiteral("87654321X"), QStringLiteral("PEREZ RUIZ LUIS"));
    Abrir(f);
    cajas.Expect(QStringLiteral("Ya existe una persona"), vb::vbNo, QStringLiteral("Datos del Presentador: NIF del presentador"));
    // Box 13 holds the representative's NIF and box 14 the name. The No given here must not be
    // remembered as a decision about this NIF.
    Teclear(f, 13, QStringLiteral("87654321X"));
    Tab();
    cajas.VerifyAllShown();
    cajas.Expect(QStringLiteral("Ya existe una persona"), vb::vbYes);
    // Goes back into the box and leaves it without typing. The NIF is unchanged, yet the question
    // returns, and this time Yes brings in the stored name.
    Linea(f, 13)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    Tab();
    cajas.VerifyAllShown();
    EXPECT_EQ(f.txt(14).Text(), QStringLiteral("PEREZ RUIZ LUIS"));
    f.Unload();
}

TEST_F(F_PRESENTADOR_Test, ChoosingAnotherPersonEmptiesTheContact)
{
    Abrir(f);
    Teclear(f, 1, QStringLiteral("gestoria"));
    Teclear(f, 12, QStringLiteral("944"));
    // Choosing the presenter as contact copies name and telephone from boxes 1 and 12 into 26 and
    // 27. The other option empties them again, so the presenter's data is not left behind as that
    // of another person.
    f.Opt(0).SetValue(true);
    EXPECT_EQ(f.txt(26).Text(), QStringLiteral("GESTORIA"));
    EXPECT_EQ(f.txt(27).Text(), QStringLiteral("944"));
    f.Opt(1).SetValue(true);
    EXPECT_EQ(f.txt(26).Text(), QString());
    EXPECT_EQ(f.txt(27).Text(), QString());
    f.Unload();
}

// The contact person is the user's choice: typing the presenter's NIF and name by keys, and leaving
// the boxes (which shows the screen again), chooses neither option; the arrows in an option then
// choose the option after or before it, and the contact boxes follow the choice.
TEST_F(F_PRESENTADOR_Test, TheContactOptionIsChosenByTheUserAloneAndByTheArrows)
{
    Abrir(f);
    // Keys go to the window and its focused widget here and not straight into a box, so the focus
    // moves as it would for a user.
    Linea(f, 0)->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(testing_support::FocusKeyClicks(f.Window(), QStringLiteral("87654321X")));
    ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Tab));
    ASSERT_TRUE(testing_support::FocusKeyClicks(f.Window(), QStringLiteral("ASESORES DEL SUR")));
    ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Tab));
    QApplication::processEvents();
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("87654321X"));
    EXPECT_FALSE(f.Opt(0).Value()) << "an option was chosen for the user";
    EXPECT_FALSE(f.Opt(1).Value()) << "an option was chosen for the user";

    // The first option, as Tab reaches it; Down chooses the other one, Up the first again, round.
    Linea(f, 28)->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Tab));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.Opt(0).Widget()) << "Tab from the last box of the presenter";
    // Starting on option 0, Down goes to 1 and Up returns to 0. Right then goes to 1, and a second
    // Right wraps round to 0, from where Left wraps back to 1. With two options, every arrow ends
    // on the other one, and the focus and the choice must move together.
    const struct {
        Qt::Key tecla;
        int elegida;
    } pasos[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 0}, {Qt::Key_Left, 1}};
    for (const auto& p : pasos) {
        ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), p.tecla));
        QApplication::processEvents();
        SCOPED_TRACE(QKeySequence(p.tecla).toString().toStdString());
        EXPECT_EQ(QApplication::focusWidget(), f.Opt(p.elegida).Widget()) << "the focus is not on the option";
        EXPECT_TRUE(f.Opt(p.elegida).Value()) << "the arrow moved the focus but chose nothing";
        EXPECT_FALSE(f.Opt(1 - p.elegida).Value());
    }
    // "Es otra persona" is chosen: its name and telephone are typed, and Accept stores them.
    Teclear(f, 26, QStringLiteral("maria"));
    Teclear(f, 27, QStringLiteral("944222333"));
    ASSERT_TRUE(testing_support::FocusKeyClick(f.Window(), Qt::Key_Tab));
    EXPECT_TRUE(f.Opt(1).Value());
    // Alt+A is the access key of Accept. Should the form stay open, the failure text below quotes
    // the last box shown, which tells why the save was refused.
    ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_A, Qt::AltModifier));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.IsLoaded(); }, testing_support::kXServerWait))
        << (cajas.Count() ? cajas.Last().text.toStdString() : std::string());
    EXPECT_EQ(Valor(QStringLiteral("SELECT [NOM_CONTACTO] FROM [PRESENTADORES] WHERE [TIPO] = 'PRESENTADOR'")).toString(),
              QStringLiteral("MARIA"));
    EXPECT_EQ(cajas.Count(), 0);
}

// What the main window's presenter command opens: the editor, modal, with the language and, only
// when a presenter is stored, its NIF and its records as loaded.
class EditorPresentadorVentanaPrincipal : public EntradaDatosFixture {
protected:
    // Holds copies of what the editor showed, because the editor is already closed when the test
    // looks at the values. nifRegistro stays empty if the editor has no presenter record.
    struct Visto {
        bool modal = false;
        QString idioma;
        QString nif;
        QString nifRegistro;
    };
    Visto Abrir(const QString& p_strNif)
    {
        Visto visto;
        QObject llamada;
        // MostrarPresentador does not return while the modal editor is open, so the look inside is
        // scheduled first and runs from the editor's own event loop. Unloading the editor there is
        // what lets the call return. The context object belongs to this function: if the call came
        // back before the timer fired, its destruction would cancel the callback, which refers to
        // local variables.
        QTimer::singleShot(0, &llamada, [&] {
            for (forms::Form* form : forms::Form::Forms())
                if (auto* editor = dynamic_cast<F_PRESENTADOR*>(form)) {
                    visto.modal = editor->IsModal();
                    visto.idioma = editor->strIdioma;
                    visto.nif = editor->strNif;
                    // The key is tested first, since without a stored presenter there may be no
                    // such record to read.
                    if (editor->colDatos->Contains(QStringLiteral("PRESENTADOR")))
                        visto.nifRegistro = editor->colDatos->ItemCollection(QStringLiteral("PRESENTADOR"))
                                                ->ItemText(QStringLiteral("NIF"));
                    editor->Unload();
                }
        });
        DEKOR_2012_EntradaDatos::MainWindowDataEntry().MostrarPresentador(QStringLiteral("E"), p_strNif);
        return visto;
    }
};

TEST_F(EditorPresentadorVentanaPrincipal, TheEditorGetsTheStoredPresenterOnlyWithItsNif)
{
    // With an empty NIF the editor still opens modal and in the language given, but gets no NIF to
    // show.
    const Visto vacio = Abrir(QString());
    EXPECT_TRUE(vacio.modal);
    EXPECT_EQ(vacio.idioma, QStringLiteral("E"));
    EXPECT_EQ(vacio.nif, QString());

    Persona(QStringLiteral("12345678Z"), QStringLiteral("GOMEZ NORTE JUAN"));
    Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF], [TIPO_CON]) VALUES ('PRESENTADOR', "
                            "'12345678Z', 'P')"));
    // The second opening passes the NIF, and the record's own NIF is compared too, which proves
    // that the editor received the loaded data and not just the text of the argument.
    const Visto guardado = Abrir(QStringLiteral("12345678Z"));
    EXPECT_TRUE(guardado.modal);
    EXPECT_EQ(guardado.nif, QStringLiteral("12345678Z"));
    EXPECT_EQ(guardado.nifRegistro, QStringLiteral("12345678Z"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(EditorPresentadorVentanaPrincipal, TheDeclarantMenuGetsANewEmptyDeclarantAndTheProgramInstallsBoth)
{
    // The new declarant is a collection that already has its NIF entry, with empty text, so
    // callers can read the key without testing for it.
    const vb::CollectionPtr declarante = DEKOR_2012_EntradaDatos::MainWindowDataEntry().NuevoDeclarante();
    ASSERT_TRUE(declarante);
    EXPECT_TRUE(declarante->Contains(QStringLiteral("NIF")));
    EXPECT_EQ(declarante->ItemText(QStringLiteral("NIF")), QString());

    // Clears the installed service first, so the object found afterwards can only come from the
    // start-up installation.
    DEKOR_2012_Inicio::IEntradaDatos::Instalar(nullptr);
    DEKOR_2012_EntradaDatos::InstalarServiciosArranque();
    EXPECT_TRUE(std::dynamic_pointer_cast<DEKOR_2012_EntradaDatos::MainWindowDataEntry>(
        DEKOR_2012_Inicio::IEntradaDatos::Actual()));
    // The services are shared by the whole process, so they are removed and reset here to keep
    // later tests from finding them installed.
    DEKOR_2012_Inicio::IEntradaDatos::Instalar(nullptr);
    DEKOR_2012_Inicio::IPantallaInformacion::Instalar(nullptr);
    DEKOR_2012_Inicio::RestablecerServicios();
}

} // namespace
} // namespace entrada_tests
