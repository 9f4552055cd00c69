// The headers of a requirement response and of a rectification writ: the design, the organ, the
// three lists as the catalogue fills them, what Accept stores and what a stored header shows again.
#include "DKDOC/Formularios/F_CAB_REC.h"
#include "DKDOC/Formularios/F_CAB_REQ.h"
#include "DKDOC/Formularios/F_IDENTIFICACION.h"
#include "DKDOC/Formularios/F_SOL_SUSPENSION.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRequerimiento.h"
#include "Dll/DKDOC/Formularios/HeaderDialogFixture.h"
#include "support/FormTable.h"
#include "support/Keys.h"

using namespace DKDOC_Formularios;
using namespace doc_cab_test;

namespace {

class Cabeceras : public Dialogos {
protected:
    const QString kOrganoC = QStringLiteral("Servicio de Tributos de Ostelmark");
    const QString kOrganoE = QStringLiteral("Ostelmarkeko Zerga Zerbitzua");
    const QString kConceptoC = QStringLiteral("IVA - Declaración recapitulativa de operaciones intracomunitarias");
    const QString kConceptoE = QStringLiteral("BEZa - Erkidego barruko eragiketen laburpen-aitorpena");
};

TEST_F(Cabeceras, EachDialogMatchesItsTableAndDesignSize)
{
    F_CAB_REQ req;
    F_CAB_REC rec;
    F_IDENTIFICACION ide;
    F_SOL_SUSPENSION sus;
    EXPECT_TRUE(testing_support::MatchesTable(req, F_CAB_REQ::Controles));
    EXPECT_TRUE(testing_support::MatchesTable(rec, F_CAB_REC::Controles));
    EXPECT_TRUE(testing_support::MatchesTable(ide, F_IDENTIFICACION::Controles));
    EXPECT_TRUE(testing_support::MatchesTable(sus, F_SOL_SUSPENSION::Controles));
    const struct {
        forms::Form& f;
        int ancho, alto;
    } tamanos[] = {{req, 6810, 2910}, {rec, 6840, 2910}, {ide, 7335, 5115}, {sus, 8655, 4815}};
    for (const auto& t : tamanos) {
        SCOPED_TRACE(t.f.Name().toStdString());
        EXPECT_EQ(t.f.ScaleWidth(), t.ancho);
        EXPECT_EQ(t.f.ScaleHeight(), t.alto);
        EXPECT_TRUE(t.f.Caption().endsWith(u'_'));
        // Every control lies inside the client area.
        for (forms::Control* c : t.f.Controls()) {
            const int derecha = c->Get(QStringLiteral("Left")).toInt() + c->Get(QStringLiteral("Width")).toInt();
            const int abajo = c->Get(QStringLiteral("Top")).toInt() + c->Get(QStringLiteral("Height")).toInt();
            EXPECT_LE(derecha, t.ancho + 15) << c->Name().toStdString();
            EXPECT_LE(abajo, t.alto) << c->Name().toStdString();
        }
    }
}

// A new header: the organ in the language, disabled; the concept of the model, the current year and
// the first period preselected and stored by Accept without touching the lists.
TEST_F(Cabeceras, ANewHeaderStoresTheOrganAndThePreselectedConceptExerciseAndPeriod)
{
    const struct {
        const char* idioma;
        bool rectificacion;
        const char* fila;
    } casos[] = {
        {"C", false, "1|349|2013|1|ANUAL|%1|%2|R-15"},
        {"E", true, "1|349|2013|1|URTEKOA|%1|%2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        const QString idioma = QString::fromLatin1(c.idioma);
        const bool e = idioma == QLatin1String("E");
        std::unique_ptr<DKDOC::DocumentFrame> d;
        std::unique_ptr<HeaderDialog> dialogo;
        if (c.rectificacion) {
            d = std::make_unique<DKDOC::clsRectificacion>();
            dialogo = std::make_unique<F_CAB_REC>();
        } else {
            d = std::make_unique<DKDOC::clsRequerimiento>();
            dialogo = std::make_unique<F_CAB_REQ>();
        }
        Arrancar(*d, idioma);
        bool alta = true;
        dialogo->Inicializar(*d, idioma, QStringLiteral("349"), alta);
        const bool aceptado = Mostrar<HeaderDialog>(*dialogo, [&](HeaderDialog& f) {
            EXPECT_EQ(f.txt(0).Text(), e ? kOrganoE : kOrganoC);
            EXPECT_FALSE(f.txt(0).IsEnabled());
            EXPECT_FALSE(f.txt(0).booTabStop());
            EXPECT_EQ(f.Lista(0).Text(), e ? kConceptoE : kConceptoC);
            EXPECT_EQ(Textos(f.Lista(1)), (QStringList{"2011", "2012", "2013"}));
            EXPECT_EQ(f.Lista(1).Text(), QStringLiteral("2013"));
            EXPECT_EQ(f.Lista(2).ListIndex(), 0);
            if (!c.rectificacion)
                Escribir(f.txt(2), QStringLiteral("R-15"));
            Pulsar(f.cmd(0));
        });
        EXPECT_TRUE(aceptado);
        EXPECT_FALSE(dialogo->IsLoaded());
        const QString fila = QString::fromLatin1(c.fila).arg(e ? kConceptoE : kConceptoC, e ? kOrganoE : kOrganoC);
        if (c.rectificacion)
            EXPECT_EQ(Filas("SELECT SECUENCIA, MODELO, EJERCICIO, PERIODO, PER_DES, CONC_IMP, ORGANO FROM "
                            "DA_RECTIFICACION"),
                      QStringList{fila});
        else
            EXPECT_EQ(Filas("SELECT SECUENCIA, MODELO, EJERCICIO, PERIODO, PER_DES, CONC_IMP, ORGANO, NUM_REQ FROM "
                            "DA_REQUERIMIENTO"),
                      QStringList{fila});
        // Passed by reference, the caller's flag is not written back.
        EXPECT_TRUE(alta);
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// Escape backs out of either header as its Cancel does. Untouched, the header closes without a word;
// once a choice was made or a field typed it asks whether to save the changes, as the program's editors
// ask: No closes it unaccepted with nothing stored, Cancel keeps it open with what was typed (a second
// Escape asks again), Yes stores the header and closes it accepted.
TEST_F(Cabeceras, EscapeAsksBeforeLeavingAChangedHeader)
{
    const QString pregunta = QStringLiteral("Se han modificado los datos. ¿Desea guardar los cambios?");
    const struct Caso {
        bool cambiado;
        int respuesta; // to the question; after Cancel, the second Escape is answered No
    } casos[] = {{false, 0}, {true, vb::vbNo}, {true, vb::vbCancel}, {true, vb::vbYes}};
    for (const bool rectificacion : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (rectificacion ? "F_CAB_REC" : "F_CAB_REQ") << ", changed " << c.cambiado
                                            << ", answer " << c.respuesta);
            testing_support::ExecuteIn(escritura, {"DELETE FROM [DA_RECTIFICACION]", "DELETE FROM [DA_REQUERIMIENTO]"});
            std::unique_ptr<DKDOC::DocumentFrame> d;
            std::unique_ptr<HeaderDialog> dialogo;
            if (rectificacion) {
                d = std::make_unique<DKDOC::clsRectificacion>();
                dialogo = std::make_unique<F_CAB_REC>();
            } else {
                d = std::make_unique<DKDOC::clsRequerimiento>();
                dialogo = std::make_unique<F_CAB_REQ>();
            }
            Arrancar(*d, QStringLiteral("C"));
            bool alta = true;
            dialogo->Inicializar(*d, QStringLiteral("C"), QStringLiteral("349"), alta);
            bool abierto = true, abiertoTrasCancelar = false;
            cajas.Clear();
            if (c.cambiado) {
                cajas.Expect(pregunta, c.respuesta);
                if (c.respuesta == vb::vbCancel)
                    cajas.Expect(pregunta, vb::vbNo);
            }
            const bool aceptado = Mostrar<HeaderDialog>(*dialogo, [&](HeaderDialog& f) {
                if (c.cambiado) {
                    if (rectificacion)
                        Bajar(f.Lista(2), 1);
                    else
                        Escribir(f.txt(2), QStringLiteral("R-15"));
                }
                testing_support::FocusKeyClick(f.Window(), Qt::Key_Escape);
                if (c.respuesta == vb::vbCancel) {
                    abiertoTrasCancelar = f.IsLoaded();
                    testing_support::FocusKeyClick(f.Window(), Qt::Key_Escape);
                }
                abierto = f.IsLoaded();
            });
            cajas.VerifyAllShown();
            EXPECT_EQ(cajas.Count(), c.cambiado ? (c.respuesta == vb::vbCancel ? 2 : 1) : 0);
            if (c.respuesta == vb::vbCancel) {
                EXPECT_TRUE(abiertoTrasCancelar) << "Cancel to the question closed the header";
            }
            EXPECT_FALSE(abierto) << "Escape left the header open";
            EXPECT_EQ(aceptado, c.respuesta == vb::vbYes);
            EXPECT_EQ(Filas(rectificacion ? "SELECT SECUENCIA FROM DA_RECTIFICACION"
                                          : "SELECT SECUENCIA FROM DA_REQUERIMIENTO")
                          .size(),
                      c.respuesta == vb::vbYes ? 1 : 0);
        }
}

// A stored header reopened in the other language: its model replaces the caller's, its organ stays as
// stored, its first exercise and its period are selected, and the concept, found again by its model,
// is stored in the new language at the next Accept, as an UPDATE of the one row.
TEST_F(Cabeceras, AStoredHeaderReopenedInTheOtherLanguageIsFoundByItsModelAndUpdated)
{
    DKDOC::clsRequerimiento primero;
    Arrancar(primero, QStringLiteral("C"));
    bool alta = true;
    {
        F_CAB_REQ f;
        f.Inicializar(primero, QStringLiteral("C"), QStringLiteral("349"), alta);
        ASSERT_TRUE(Mostrar<F_CAB_REQ>(f, [&](F_CAB_REQ& v) {
            Enfocar(v.Lista(1).Combo());
            testing_support::KeyClick(v.Lista(1).Combo(), Qt::Key_Home); // 2011, the first exercise
            Bajar(v.Lista(2), 2);                              // the third period
            Pulsar(v.cmd(0));
        }));
    }
    const QStringList guardada =
        Filas("SELECT MODELO, EJERCICIO, PERIODO, PER_DES, CONC_IMP, ORGANO FROM DA_REQUERIMIENTO");
    ASSERT_EQ(guardada.size(), 1);
    EXPECT_TRUE(guardada[0].startsWith(QStringLiteral("349|2011|"))) << guardada[0].toStdString();
    const QString periodo = guardada[0].section(u'|', 2, 2);
    testing_support::ExecuteIn(escritura, {"UPDATE [DA_REQUERIMIENTO] SET [ORGANO] = 'Oficina propia'"});

    DKDOC::clsRequerimiento reabierto;
    Arrancar(reabierto, QStringLiteral("E"), 1);
    alta = false;
    F_CAB_REQ f;
    f.Inicializar(reabierto, QStringLiteral("E"), QStringLiteral("999"), alta);
    QString periodoMostrado;
    ASSERT_TRUE(Mostrar<F_CAB_REQ>(f, [&](F_CAB_REQ& v) {
        EXPECT_EQ(v.strModelo(), QStringLiteral("349"));
        EXPECT_EQ(v.txt(0).Text(), QStringLiteral("Oficina propia"));
        EXPECT_FALSE(v.txt(0).IsEnabled());
        EXPECT_EQ(v.Lista(0).Text(), kConceptoE);
        EXPECT_EQ(v.Lista(1).ListIndex(), 0);
        EXPECT_EQ(v.Lista(1).Text(), QStringLiteral("2011"));
        periodoMostrado = QString::number(v.Lista(2).ItemData(v.Lista(2).ListIndex()));
        Pulsar(v.cmd(0));
    }));
    EXPECT_EQ(periodoMostrado, periodo);
    const QStringList filas = Filas("SELECT MODELO, EJERCICIO, PERIODO, CONC_IMP, ORGANO FROM DA_REQUERIMIENTO");
    EXPECT_EQ(filas, QStringList{QStringLiteral("349|2011|%1|%2|Oficina propia").arg(periodo, kConceptoE)});
    EXPECT_EQ(cajas.Count(), 0);
}

// Neither exercise nor period: the lists and their labels go, the header closes up to 2600 twips,
// and Accept stores exercise 0, no period and the text of ORDEN 0 (there is none).
TEST_F(Cabeceras, WithoutExerciseAndPeriodTheListsHideAndTheHeaderStoresExerciseZero)
{
    DKDOC::clsRequerimiento d;
    Arrancar(d, QStringLiteral("C"));
    d.booSinEjercicioyPeriodo = true;
    bool alta = true;
    F_CAB_REQ f;
    f.Inicializar(d, QStringLiteral("C"), QStringLiteral("349"), alta);
    ASSERT_TRUE(Mostrar<F_CAB_REQ>(f, [&](F_CAB_REQ& v) {
        EXPECT_FALSE(v.Lista(1).Visible());
        EXPECT_FALSE(v.Lista(2).Visible());
        EXPECT_FALSE(v.Ctl(QStringLiteral("lblCab"), 3).Get(QStringLiteral("Visible")).toBool());
        EXPECT_FALSE(v.Ctl(QStringLiteral("lblCab"), 4).Get(QStringLiteral("Visible")).toBool());
        EXPECT_TRUE(v.Lista(0).Visible());
        EXPECT_EQ(v.Lista(1).ListCount(), 0);
        EXPECT_EQ(v.Height(), 2600);
        EXPECT_EQ(v.cmd(0).Get(QStringLiteral("Top")).toInt(), 1700);
        EXPECT_EQ(v.cmd(1).Get(QStringLiteral("Top")).toInt(), 1700);
        EXPECT_EQ(v.Ctl(QStringLiteral("fra"), 0).Get(QStringLiteral("Height")).toInt(), 1600);
        Pulsar(v.cmd(0));
    }));
    // Exercise 0 and the empty period: the connection stores neither number.
    EXPECT_EQ(Filas("SELECT MODELO, COALESCE(EJERCICIO, 'nulo'), COALESCE(PERIODO, 'nulo'), PER_DES, CONC_IMP FROM "
                    "DA_REQUERIMIENTO"),
              QStringList{QStringLiteral("349|nulo|nulo||") + kConceptoC});
    EXPECT_EQ(cajas.Count(), 0);
}

// Another concept of another model reloads the exercises (keeping the chosen one when offered) and
// the periods; leaving a text box brings back the first concept of the model; Cancel stores nothing.
TEST_F(Cabeceras, ChoosingAConceptReloadsTheListsAndTheConceptFollowsItsModel)
{
    DKDOC::clsRequerimiento d;
    Arrancar(d, QStringLiteral("C"), 1, ReferenciaVariosModelos());
    bool alta = true;
    F_CAB_REQ f;
    f.Inicializar(d, QStringLiteral("C"), QStringLiteral("200"), alta);
    EXPECT_FALSE(Mostrar<F_CAB_REQ>(f, [&](F_CAB_REQ& v) {
        // The last concept of the model is preselected, its latest exercise, its one period.
        EXPECT_EQ(v.Lista(0).ListIndex(), 2);
        EXPECT_EQ(Textos(v.Lista(1)), (QStringList{"2011", "2012"}));
        EXPECT_EQ(v.Lista(1).Text(), QStringLiteral("2012"));
        EXPECT_EQ(Textos(v.Lista(2)), QStringList{"ANUAL"});
        // Model 349: 2012 stays chosen, its quarters are offered, the first selected.
        Enfocar(v.Lista(0).Combo());
        testing_support::KeyClick(v.Lista(0).Combo(), Qt::Key_Home);
        EXPECT_EQ(v.strModelo(), QStringLiteral("349"));
        EXPECT_EQ(Textos(v.Lista(1)), (QStringList{"2011", "2012", "2013"}));
        EXPECT_EQ(v.Lista(1).Text(), QStringLiteral("2012"));
        EXPECT_EQ(v.Lista(2).ListCount(), 4);
        EXPECT_EQ(v.strPeriodo(), QStringLiteral("2"));
        Bajar(v.Lista(2), 2);
        EXPECT_EQ(v.strPeriodo(), QStringLiteral("4"));
        // Another exercise keeps the period chosen.
        Bajar(v.Lista(1), 1);
        EXPECT_EQ(v.strEjercicio(), QStringLiteral("2013"));
        EXPECT_EQ(v.strPeriodo(), QStringLiteral("4"));
        // The second concept of model 200, then the number box is left: the first one is back.
        Bajar(v.Lista(0), 2);
        EXPECT_EQ(v.Lista(0).ListIndex(), 2);
        EXPECT_EQ(v.strModelo(), QStringLiteral("200"));
        EXPECT_EQ(v.strEjercicio(), QStringLiteral("2012"));
        Escribir(v.txt(2), QStringLiteral("R-1"));
        EXPECT_EQ(v.Lista(0).ListIndex(), 1);
        EXPECT_EQ(v.strConcepto(), QStringLiteral("Sociedades"));
        EXPECT_EQ(v.strEjercicio(), QStringLiteral("2012"));
        // Left with the changes unsaved.
        cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo);
        Pulsar(v.cmd(1));
    }));
    EXPECT_TRUE(Filas("SELECT SECUENCIA FROM DA_REQUERIMIENTO").isEmpty());
    EXPECT_EQ(cajas.Count(), 1);
}

// Enter moves the focus as Tab does: from the requirement number to the concept list, storing
// nothing; a failed store leaves the header open and unaccepted.
// Enter, as the keyboard sends it, presses Aceptar from each of the three lists of the rectification's
// header (its organ box is filled and disabled: the lists are all the user edits): the header is stored
// and closes.
TEST_F(Cabeceras, EnterInAListOfTheRectificationsHeaderPressesAccept)
{
    for (int n = 0; n <= 2; ++n) {
        SCOPED_TRACE(testing::Message() << "list " << n);
        testing_support::ExecuteIn(escritura, {"DELETE FROM [DA_RECTIFICACION]"});
        DKDOC::clsRectificacion d;
        Arrancar(d, QStringLiteral("C"));
        bool alta = true;
        F_CAB_REC dialogo;
        dialogo.Inicializar(d, QStringLiteral("C"), QStringLiteral("349"), alta);
        cajas.Clear();
        bool cerrado = false;
        const bool aceptado = Mostrar<F_CAB_REC>(dialogo, [&](F_CAB_REC& f) {
            Enfocar(f.Lista(n).Combo());
            ASSERT_EQ(QApplication::focusWidget(), f.Lista(n).Combo());
            ASSERT_TRUE(testing_support::WindowKeyClick(f.Window(), Qt::Key_Return));
            cerrado = QTest::qWaitFor([&] { return !f.IsLoaded(); }, testing_support::kXServerWait);
        });
        EXPECT_TRUE(cerrado) << "Enter left the header open";
        EXPECT_TRUE(aceptado);
        EXPECT_EQ(Filas("SELECT SECUENCIA FROM DA_RECTIFICACION").size(), 1);
        EXPECT_EQ(cajas.Count(), 0) << (cajas.Count() ? cajas.Last().text.toStdString() : std::string());
    }
}

TEST_F(Cabeceras, EnterMovesOnAndAFailedStoreKeepsTheHeaderOpen)
{
    DKDOC::clsRequerimiento d;
    Arrancar(d, QStringLiteral("C"));
    bool alta = true;
    F_CAB_REQ f;
    f.Inicializar(d, QStringLiteral("C"), QStringLiteral("349"), alta);
    bool abierto = false;
    EXPECT_FALSE(Mostrar<F_CAB_REQ>(f, [&](F_CAB_REQ& v) {
        Enfocar(v.txt(2).Edit());
        testing_support::KeyClicks(v.txt(2).Edit(), QStringLiteral("77"));
        testing_support::KeyClick(v.txt(2).Edit(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), v.Lista(0).Combo());
        EXPECT_TRUE(Filas("SELECT SECUENCIA FROM DA_REQUERIMIENTO").isEmpty());
        // Another workstation holds the number: the store fails with the document's message.
        testing_support::ExecuteIn(escritura, {"INSERT INTO [DA_REQUERIMIENTO] ([SECUENCIA]) VALUES (1)"});
        d.lngSecuencia = 1;
        d.rowStored = true;
        cajas.Expect(QString(), vb::vbOK, QStringLiteral("TZK"));
        Pulsar(v.cmd(0));
        abierto = v.IsLoaded();
        // Left with the number typed and unsaved.
        cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo);
    }));
    EXPECT_TRUE(abierto);
    EXPECT_FALSE(f.booAceptar);
}

} // namespace
