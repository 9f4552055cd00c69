// The main window's import command with the real import installed: the item enabled, the wizard
// opened on the program's importer in the program's language, the script's file processed and
// imported into a fresh user database, and the main window back, enabled, in the state it was in.
#include "DEKOR_2012/Inicio/NetworkFixture.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "Inicio/Mdi.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/clsGestorRed.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/ListasDeclaracion.h"
#include "Presentacion/ImportacionCommand.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "support/FocusMark.h"
#include "support/KeyboardRule.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/PythonVerdicts.h"
#include "support/StartupGlobalsFixture.h"
#include "support/VentanaPrincipalMostrada.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using DKLIB_GIMP_Formularios::F_IMPORTAR;

class ComandoImportar : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll));
        g.strCarpetaTrabajo = dir.path();
        g.strRutaAplicacion = lugar.program;
        ASSERT_TRUE(QFile::copy(testing_support::ReferenceDatabase(), lugar.program + "/REZIRE12.DOZ"));
        red = std::make_shared<DEKOR_2012_Inicio::clsGestorRed>(lugar.program);
        QString usuarios = lugar.users;
        ASSERT_TRUE(red->booInicializar(usuarios));
        red->strBD_RED = lugar.network;
        ASSERT_TRUE(red->booConectarAccesoCompartido());
        g.objGestorRed = red;
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('A01234567', 'ASESORIA')"));
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF]) VALUES ('PRESENTADOR', 'A01234567')"));
    }
    void TearDown() override
    {
        mdi.reset();
        DEKOR_2012_Inicio::IImportacion::Instalar(nullptr);
        DEKOR_2012_Inicio::IListasDeclaracion::Instalar(nullptr);
        StartupGlobalsFixture::TearDown();
        red.reset();
    }

    static F_IMPORTAR* Asistente()
    {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* a = dynamic_cast<F_IMPORTAR*>(f); a && a->IsVisible())
                return a;
        return nullptr;
    }
    // The declaration file to import, written by the script, and the main window with the import
    // command installed.
    void PrepararImportacion(QString& fichero)
    {
        fichero = dir.file("IMPORTAR.TXT");
        QProcess proc;
        proc.start(testing_support::PythonWithModule(QStringLiteral("json")),
                   {testing_support::SourceDir() + "/tests/DEKOR_2012/Presentacion/fichero_importacion.py", fichero});
        ASSERT_TRUE(proc.waitForFinished(60000));
        ASSERT_EQ(proc.exitCode(), 0);

        DEKOR_2012_Presentacion::InstalarImportacion();
        mdi = std::make_unique<DEKOR_2012_Inicio::Mdi>();
        mdi->strIdioma(QStringLiteral("C"));
        mdi->Load();
    }

    // Ends a drive of the wizard: one that is still open (a key that found no window to take it) is
    // told and closed, so that the command returns instead of waiting for ever.
    static void Terminar()
    {
        if (F_IMPORTAR* a = Asistente()) {
            ADD_FAILURE() << "the import wizard is still open at the end of its drive";
            a->Unload();
        }
    }

    static void Pulsar(forms::CommandButton& boton)
    {
        testing_support::KeyClick(boton.Button(), Qt::Key_Space);
        QApplication::processEvents();
    }

    // Chooses `item` and, once the wizard it opens is on the screen, drives it by `conducir`; a wizard
    // still open after the drive is told and closed. The timer that waits for it goes with the call, so
    // that nothing of the drive outlives what it captured, and a wizard that never opened is told.
    void ConducirAsistente(QAction* item, const std::function<void(F_IMPORTAR&)>& conducir)
    {
        bool conducido = false;
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, mdi->Window(), [&] {
            F_IMPORTAR* a = Asistente();
            if (!a)
                return;
            espera.stop();
            conducido = true;
            conducir(*a);
            Terminar();
        });
        espera.start();
        item->trigger();
        EXPECT_TRUE(conducido) << "the import wizard did not open";
    }

    // Opens the wizard by `item`, processes `fichero` first when `procesar` and then leaves it by
    // `salir`; whether it closed. Leaving after the processing asks first, answered "Sí".
    bool DejarAsistente(QAction* item, const QString& fichero, bool procesar,
                        const std::function<void(F_IMPORTAR&)>& salir)
    {
        testing_support::MessageRecorder cajas;
        if (procesar)
            cajas.Expect(QStringLiteral("¿Desea abandonar la importación de datos?"), vb::vbYes);
        bool cerrado = false;
        ConducirAsistente(item, [&](F_IMPORTAR& a) {
            if (procesar) {
                a.txt(0).SetFocus();
                a.txt(0).SetText(fichero);
                Pulsar(a.cmd(1)); // processing: leaving now asks first
            }
            salir(a);
            cerrado = Asistente() == nullptr;
        });
        EXPECT_EQ(cajas.Count(), procesar ? 1 : 0);
        return cerrado;
    }

    network_tests::NetworkPlace lugar;
    std::shared_ptr<DEKOR_2012_Inicio::clsGestorRed> red;
    std::unique_ptr<DEKOR_2012_Inicio::Mdi> mdi;
};

TEST_F(ComandoImportar, ElFicheroDelScriptLlegaPorElMenu)
{
    QString fichero;
    ASSERT_NO_FATAL_FAILURE(PrepararImportacion(fichero));
    // The command is chosen from a main window on the screen, as a user chooses it.
    ASSERT_TRUE(testing_support::ShowMainWindow(*mdi, QSize(960, 640)));
    QAction* item = mdi->Menu(QStringLiteral("mnuImportar"), 0).Action();
    ASSERT_TRUE(item->isEnabled());

    QString idioma;
    QStringList pasos;
    ConducirAsistente(item, [&](F_IMPORTAR& a) {
        idioma = a.strIdioma;
        a.txt(0).SetText(fichero);
        Pulsar(a.cmd(1)); // processing
        pasos << QString::number(a.Paso()) + ":" + a.lblProcesados(1).Caption();
        Pulsar(a.cmd(1)); // existing-records question
        Pulsar(a.cmd(1)); // import
        pasos << QString::number(a.Paso());
        Pulsar(a.cmd(2)); // exit
    });

    EXPECT_EQ(idioma, QStringLiteral("C"));
    EXPECT_EQ(pasos, (QStringList{"1:4", "3"}));
    // The window has reopened the user database: read what the import stored.
    const auto filas = [&](const QString& sql) {
        QStringList r;
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, {}, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->Value(0).toString();
        return r;
    };
    EXPECT_EQ(filas(QStringLiteral("SELECT [NIF_COM] FROM [OPERACIONES]")).size(), 4);
    EXPECT_EQ(filas(QStringLiteral("SELECT [NIF_COM_D] FROM [RECTIFICACIONES]")).size(), 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION]")).size(), 1);
    // The importer's mark "*" stands for error code 2, listed in both languages.
    auto rs = g.objBDLectura->Dtb->OpenRecordset(
        QStringLiteral("SELECT [TXT_CAS], [TXT_EUS] FROM [LISTA_ERRORES] WHERE [CODIGO] = 2"), {}, dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_FALSE(rs->Value(0).toString().isEmpty());
    EXPECT_FALSE(rs->Value(1).toString().isEmpty());
    EXPECT_TRUE(mdi->Enabled());
    EXPECT_EQ(mdi->WindowState(), forms::vbNormal) << "the main window keeps its state";
}

// Escape leaves the wizard as its Salir does: at once on its first step, and after the processing
// once its question is answered "Sí".
TEST_F(ComandoImportar, EscapeLeavesTheWizard)
{
    QString fichero;
    ASSERT_NO_FATAL_FAILURE(PrepararImportacion(fichero));
    ASSERT_TRUE(testing_support::ShowMainWindow(*mdi, QSize(960, 640)));
    QAction* item = mdi->Menu(QStringLiteral("mnuImportar"), 0).Action();
    for (const bool procesado : {false, true}) {
        SCOPED_TRACE(procesado ? "after the processing" : "on the first step");
        EXPECT_TRUE(DejarAsistente(item, fichero, procesado, [](F_IMPORTAR& a) {
            testing_support::FocusKeyClick(a.Window(), Qt::Key_Escape);
            QApplication::processEvents();
        })) << "Escape left the wizard open";
        ASSERT_TRUE(testing_support::WaitUntilSettled(mdi->Window()));
    }
}

// A file that holds no declaration, processed by keys: on the step that shows its result, its grids
// empty, Tab goes round its controls, leaving each grid for the next control, and every grid that takes
// the focus shows it; Escape, answered "Sí", leaves the wizard.
TEST_F(ComandoImportar, AfterABadFileTheFocusedGridShowsItAndTabLeavesIt)
{
    // Where the focus goes, and what shows it, is a user's screen's: run on the X server with the window
    // manager (test_ventanas_pantalla_real_presentacion).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the focus of a user's screen is tested on an X server";
    QString fichero;
    ASSERT_NO_FATAL_FAILURE(PrepararImportacion(fichero));
    const QString malo = dir.file("MALO.TXT");
    {
        QFile f(malo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es un fichero de declaraciones\r\n12345\r\n");
    }
    ASSERT_TRUE(testing_support::ShowMainWindow(*mdi, QSize(960, 640)));
    QAction* item = mdi->Menu(QStringLiteral("mnuImportar"), 0).Action();
    testing_support::MessageRecorder cajas;
    cajas.Expect(QStringLiteral("ninguna de sus líneas es un registro de ese formato"));
    cajas.Expect(QStringLiteral("¿Desea abandonar la importación de datos?"), vb::vbYes);
    ConducirAsistente(item, [&](F_IMPORTAR& a) {
        QWidget* w = a.Window();
        a.txt(0).SetFocus();
        ASSERT_TRUE(testing_support::KeyClicks(a.txt(0).Widget(), malo));
        ASSERT_TRUE(testing_support::KeyClick(a.cmd(1).Button(), Qt::Key_Space));
        // Once processed, the wizard has the keys back (the rule is kept meanwhile too when no window has them).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return a.Enabled() && a.HoldsKeyboard() && testing_support::KeyboardRuleBroken().empty(); },
            testing_support::kXServerWait))
            << "after the processing: " << testing_support::KeyboardRuleBroken();
        int rejillas = 0;
        QList<QWidget*> vistos;
        for (int i = 0; i < 8; ++i) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_TRUE(foco && w->isAncestorOf(foco))
                << "the focus is on " << (foco ? foco->metaObject()->className() : "nothing") << " of "
                << (foco ? foco->window()->objectName().toStdString() : std::string()) << " (Tab " << i << ")";
            vistos << foco;
            const bool rejilla = qobject_cast<QAbstractItemView*>(foco) != nullptr;
            const QImage con = rejilla ? testing_support::Picture(foco) : QImage();
            ASSERT_TRUE(testing_support::WindowKeyClick(w, Qt::Key_Tab));
            EXPECT_EQ(testing_support::KeyboardRuleBroken(), "") << "after Tab " << i;
            EXPECT_NE(QApplication::focusWidget(), foco) << "Tab " << i << " stayed in " << foco->objectName().toStdString();
            if (rejilla) {
                ++rejillas;
                EXPECT_GE(testing_support::FocusMarkPixels(con, testing_support::Picture(foco)), 20)
                    << "the grid " << foco->objectName().toStdString() << " showed no focus (Tab " << i << ")";
            }
        }
        EXPECT_GE(rejillas, 2);
        EXPECT_TRUE(vistos.contains(a.cmd(2).Button())) << "Tab never reached Salir";
        testing_support::FocusKeyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
    });
    cajas.VerifyAllShown();
}

// With the declarants list open, the import that ends with "Importación finalizada" is in the list at
// once, the wizard still open: its count of records is the new one.
TEST_F(ComandoImportar, TheOpenDeclarantsListShowsTheImportedDeclarantWhenTheImportEnds)
{
    QString fichero;
    ASSERT_NO_FATAL_FAILURE(PrepararImportacion(fichero));
    DEKOR_2012_Inicio::IListasDeclaracion::Instalar(std::make_shared<DEKOR_2012_Listas_Formularios::ListasDeclaracion>());
    ASSERT_TRUE(testing_support::ShowMainWindow(*mdi, QSize(960, 640)));
    vb::CollectionPtr declarante = vb::Collection::New();
    declarante->Add(QString(), QStringLiteral("NIF"));
    mdi->ListaDeclarantes(declarante, nullptr, false, false);
    DEKOR_2012_ListaPaginada::ctrlLista* lista = nullptr;
    for (forms::Form* f : forms::Form::Forms())
        if (f->Name() == QLatin1String("F_DECLARANTE_LISTA"))
            for (forms::Control* c : f->Controls())
                if (auto* l = dynamic_cast<DEKOR_2012_ListaPaginada::ctrlLista*>(c))
                    lista = l;
    ASSERT_TRUE(lista) << "the declarants list did not open";
    const auto registros = [lista] {
        return lista->Superficie().CtlAs<forms::Label>(QStringLiteral("lblNReg"), 1).Caption();
    };
    const int antes = registros().toInt();

    QString alTerminar, etiqueta;
    ConducirAsistente(mdi->Menu(QStringLiteral("mnuImportar"), 0).Action(), [&](F_IMPORTAR& a) {
        a.txt(0).SetText(fichero);
        Pulsar(a.cmd(1)); // processing
        Pulsar(a.cmd(1)); // existing-records question
        Pulsar(a.cmd(1)); // import
        etiqueta = a.lbl(9).Caption();
        alTerminar = registros();
        Pulsar(a.cmd(2));
    });
    EXPECT_EQ(etiqueta, QStringLiteral("Importación finalizada"));
    EXPECT_EQ(alTerminar, QString::number(antes + 1)) << "the list did not follow the import";
    EXPECT_EQ(registros(), QString::number(antes + 1));
    for (forms::Form* f : forms::Form::Forms())
        if (f->Name() == QLatin1String("F_DECLARANTE_LISTA"))
            f->Unload();
}

// The main window that the wizard closes back to keeps the size, place and state the user gave it,
// whether the wizard is left at once or after its question is answered "Sí".
TEST_F(ComandoImportar, TheMainWindowKeepsItsSizePlaceAndStateWhenTheWizardCloses)
{
    QString fichero;
    ASSERT_NO_FATAL_FAILURE(PrepararImportacion(fichero));
    ASSERT_TRUE(testing_support::ShowMainWindow(*mdi, QSize(960, 640)));
    QAction* item = mdi->Menu(QStringLiteral("mnuImportar"), 0).Action();
    ASSERT_TRUE(item->isEnabled());

    for (const bool pregunta : {false, true}) {
        SCOPED_TRACE(pregunta ? "Sí to the question" : "Salir at once");
        const testing_support::PlaceAndState antes = testing_support::PlaceAndStateOf(mdi->Window());
        EXPECT_TRUE(DejarAsistente(item, fichero, pregunta, [](F_IMPORTAR& a) { Pulsar(a.cmd(2)); }));
        ASSERT_TRUE(testing_support::WaitUntilSettled(mdi->Window()));
        const testing_support::PlaceAndState despues = testing_support::PlaceAndStateOf(mdi->Window());
        EXPECT_EQ(despues, antes) << "before: " << antes.Describe().toStdString()
                                  << "\nafter:  " << despues.Describe().toStdString();
        EXPECT_TRUE(mdi->Enabled());
    }
}

} // namespace
