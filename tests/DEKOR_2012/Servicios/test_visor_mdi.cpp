// The main window's viewer item with the real viewer installed: it opens the viewer window on the
// shipped reference database, with the main window disabled until it closes; a viewer that does not
// initialise opens nothing.
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"
#include "Inicio/IVisor.h"
#include "Inicio/Mdi.h"
#include "Servicios/InstalarVisor.h"
#include "forms/Controls.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StartupGlobalsFixture.h"
#include "support/VentanaPrincipalMostrada.h"
#include "ServicioMdi.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::Mdi;
using DKLIB_VISOR_Formularios::F_PANTALLA_VISOR;

namespace {

class VisorMdi : public ServicioMdi {
protected:
    void Instalar() override
    {
        DEKOR_2012_Servicios::InstalarVisor();
    }
    void Desinstalar() override
    {
        DEKOR_2012_Inicio::IVisor::Instalar(nullptr);
    }

    void Pulsar(const char* p_strMenu) { mdi->Menu(QString::fromUtf8(p_strMenu)).Action()->trigger(); }

    static F_PANTALLA_VISOR* Ventana()
    {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* v = dynamic_cast<F_PANTALLA_VISOR*>(f))
                return v;
        return nullptr;
    }

};

TEST_F(VisorMdi, ElElementoDelVisorAbreSuVentanaConLaBaseDeReferencia)
{
    testing_support::MessageRecorder cajas;
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuVisor")).Enabled());
    QString titulo;
    bool principalHabilitada = true;
    QTimer::singleShot(0, [&] {
        if (F_PANTALLA_VISOR* v = Ventana()) {
            titulo = v->Caption();
            principalHabilitada = mdi->Enabled();
            testing_support::KeyClick(v->cmd(3).Button(), Qt::Key_Space); // exit
        }
    });
    Pulsar("mnuVisor");
    EXPECT_EQ(titulo, QStringLiteral("Visor de ficheros de declaración"));
    EXPECT_FALSE(principalHabilitada);
    EXPECT_TRUE(mdi->Enabled());
    EXPECT_EQ(Ventana(), nullptr);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(VisorMdi, UnVisorQueNoSeInicializaNoAbreNada)
{
    testing_support::MessageRecorder cajas;
    ASSERT_TRUE(QFile::remove(programa.file(QStringLiteral("REZIRE12.DOZ"))));
    bool abierta = false;
    QTimer::singleShot(0, [&] { abierta = Ventana() != nullptr; });
    cajas.Expect(QStringLiteral("Falta (o no existe) la base de datos de lectura.'") +
                     programa.file(QStringLiteral("REZIRE12.DOZ")) + QStringLiteral("'"),
                 vb::vbOK, QStringLiteral("TZK"));
    Pulsar("mnuVisor");
    QApplication::processEvents();
    EXPECT_FALSE(abierta);
    EXPECT_EQ(Ventana(), nullptr);
    EXPECT_TRUE(mdi->Enabled());
}

// The main window that the viewer closes back to (its "Salir") keeps the size, place and state the
// user gave it.
TEST_F(VisorMdi, LaVentanaPrincipalConservaSuTamanoLugarYEstadoAlCerrarseElVisor)
{
    ASSERT_TRUE(testing_support::ShowMainWindow(*mdi, QSize(960, 640)));
    const testing_support::PlaceAndState antes = testing_support::PlaceAndStateOf(mdi->Window());
    bool cerrado = false;
    // With the main window as context: a viewer that never opened leaves no call behind the test.
    QTimer::singleShot(0, mdi->Window(), [&] {
        if (F_PANTALLA_VISOR* v = Ventana()) {
            testing_support::KeyClick(v->cmd(3).Button(), Qt::Key_Space); // exit
            cerrado = Ventana() == nullptr;
        }
    });
    Pulsar("mnuVisor");
    EXPECT_TRUE(cerrado);
    ASSERT_TRUE(testing_support::WaitUntilSettled(mdi->Window()));
    const testing_support::PlaceAndState despues = testing_support::PlaceAndStateOf(mdi->Window());
    EXPECT_EQ(despues, antes) << "before: " << antes.Describe().toStdString()
                              << "\nafter:  " << despues.Describe().toStdString();
    EXPECT_TRUE(mdi->Enabled());
}

} // namespace
