#pragma once
// The real main window with the backup manager's services behind its backup and restore items: the
// choosers answer with one backup file of the work folder and the contents report accepts. The main
// window is shown at a size of its own, its cover screen closed, and the declaration lists' factory is
// the real one.
#include "DEKOR_2012/Listas/Formularios/ListasFixture.h"
#include "DKLIB_GCS/ClsConversionBD.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Inicio/ICopiaSeguridad.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/Mdi.h"
#include "Listas/Formularios/ListasDeclaracion.h"
#include "Servicios/InstalarCopiaSeguridad.h"
#include "support/SelectoresCopia.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

namespace listas_copia_tests {

class Aceptar : public DKLIB_GCS::IInformeCopia {
public:
    bool booAceptarContenido(const DKLIB_GCS::DatosInformeCopia&) override { return true; }
};

class Puntero : public DKLIB_GCS::IPunteroRaton {
public:
    int MousePointer() const override { return 0; }
    void SetMousePointer(int) override {}
};

class CopiaFixture : public listas_tests::ListasFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ListasFixture::SetUp());
        g.objConversionBD = std::make_shared<DKLIB_GCS::ClsConversionBD>();
        listas = DEKOR_2012_Inicio::IListasDeclaracion::Instalar(
            std::make_shared<DEKOR_2012_Listas_Formularios::ListasDeclaracion>());
        copias = DEKOR_2012_Inicio::ICopiaSeguridad::Instalar(std::make_shared<DEKOR_2012_Servicios::CopiaSeguridad>(
            DKLIB_GCS::VentanasCopiaSeguridad{std::make_shared<testing_support::GuardarPropuesto>(),
                                              std::make_shared<testing_support::RestaurarCopia2013>(),
                                              std::make_shared<Aceptar>(), std::make_shared<Puntero>()}));
        mdi = std::make_unique<DEKOR_2012_Inicio::Mdi>();
        mdi->strIdioma(QStringLiteral("C"));
        mdi->Load();
        // A main window of its own size, not maximised, as a user may leave it.
        mdi->Window()->resize(900, 700);
        // Its first activation shows the cover screen, closed with its button.
        bool portada = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&portada] {
            for (forms::Form* f : forms::Form::Forms())
                if (f->Name() == QLatin1String("F_ESCUDO") && f->IsModal()) {
                    f->CtlAs<forms::CommandButton>(QStringLiteral("cmd")).PerformClick();
                    portada = true;
                }
        });
        vigia.start(5);
        mdi->Show();
        mdi->Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return portada; }, 10000));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (forms::Form* f : forms::Form::Forms())
            if (f != mdi.get())
                f->Unload();
        QApplication::processEvents();
        mdi.reset();
        DEKOR_2012_Inicio::ICopiaSeguridad::Instalar(copias);
        DEKOR_2012_Inicio::IListasDeclaracion::Instalar(listas);
        ListasFixture::TearDown();
    }

    // The loaded window of that class, if any.
    template <class F>
    static F* Abierta()
    {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* l = dynamic_cast<F*>(f); l && l->IsLoaded())
                return l;
        return nullptr;
    }
    // A declarant with one of its declarations, as the lists hand them to the forms they open.
    vb::CollectionPtr Registro(const QString& nif, int ejercicio, const QString& periodo)
    {
        vb::CollectionPtr registro = vb::Collection::New();
        DEKOR_2012_Datos::clsDeclarante declarante;
        DEKOR_2012_Datos::clsDeclaracion declaracion;
        EXPECT_TRUE(declarante.booObtenerDeclarante(*registro, nif));
        EXPECT_TRUE(declaracion.booObtenerDeclaracion(*registro, ejercicio, periodo, 1, QStringLiteral("C")));
        return registro;
    }
    void Pulsar(const char* p_strMenu) { mdi->Menu(QString::fromUtf8(p_strMenu)).Action()->trigger(); }

    std::unique_ptr<DEKOR_2012_Inicio::Mdi> mdi;
    std::shared_ptr<DEKOR_2012_Inicio::IListasDeclaracion> listas;
    std::shared_ptr<DEKOR_2012_Inicio::ICopiaSeguridad> copias;
};

} // namespace listas_copia_tests
