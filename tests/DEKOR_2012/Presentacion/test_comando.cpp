// The presentation behind the main window's command: the manager set through the command's
// interface, with ClsPresentacion as its application object.
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"
#include "Presentacion/PresentationCommand.h"
#include "Presentacion/PresentationManagerFactory.h"

#include <gtest/gtest.h>

using namespace DEKOR_2012_Presentacion;

namespace {

// Installing fills a slot reached through static calls, shared by the whole test process, so each
// test here has to leave it empty for the next one.
class ComandoPresentacion : public ::testing::Test {
protected:
    // Google Test runs this even when an ASSERT has ended the body early, so a failed test cannot
    // leave its service installed.
    void TearDown() override { DEKOR_2012_Inicio::IPresentacion::Instalar(nullptr); }
};

} // namespace

TEST_F(ComandoPresentacion, InstallingEnablesTheCommandWithTheRealPresentation)
{
    // Checked before installing, so that the non-null result further down can only come from
    // InstalarPresentacion.
    EXPECT_EQ(DEKOR_2012_Inicio::IPresentacion::Actual(), nullptr);
    InstalarPresentacion();
    const auto servicio = DEKOR_2012_Inicio::IPresentacion::Actual();
    ASSERT_NE(servicio, nullptr);

    const auto aplicacion = servicio->CrearClsPresentacion();
    aplicacion->strIdioma(QStringLiteral("E"));
    auto gestor = servicio->CrearGesPresentacion();
    gestor->strIdioma(QStringLiteral("E"));
    gestor->strModelo(QStringLiteral("349"));
    gestor->strBD(QStringLiteral("/trabajo/ZEZUVI12.MDB"));
    gestor->strCaption(QStringLiteral("Presentación"));
    // The two enabling flags get opposite values: setters that wrote to each other's field would
    // fail both checks below.
    gestor->booHabilitarInternet(true);
    gestor->booHabilitarFormaPago(false);
    gestor->strConsulta(QStringLiteral("LST06"));
    gestor->strFicConfiguracion(QStringLiteral("/programa/DEKOR_2012.INI"));
    gestor->booExclusivo(false);
    gestor->objPresentacion(aplicacion);

    // The manager's fields are read through Gestor(), reached here by casting to the concrete
    // class. The pointer cast gives null for another class, and the ASSERT stops the test before
    // it is used.
    auto* real = dynamic_cast<GestorPresentacion*>(gestor.get());
    ASSERT_NE(real, nullptr);
    const DKLIB_DEZI_Formularios::clsGesPresentacion& m = real->Gestor();
    EXPECT_EQ(m.strIdioma, QStringLiteral("E"));
    EXPECT_EQ(m.strModelo, QStringLiteral("349"));
    EXPECT_EQ(m.strBD, QStringLiteral("/trabajo/ZEZUVI12.MDB"));
    EXPECT_EQ(m.strCaption, QStringLiteral("Presentación"));
    EXPECT_TRUE(m.booHabilitarInternet);
    EXPECT_FALSE(m.booHabilitarFormaPago);
    EXPECT_EQ(m.strConsulta, QStringLiteral("LST06"));
    EXPECT_EQ(m.strFicConfiguracion, QStringLiteral("/programa/DEKOR_2012.INI"));
    EXPECT_FALSE(m.booExclusivo);
    // The manager's application is the program's ClsPresentacion, in the main window's language.
    const auto* clase = dynamic_cast<const ClsPresentacion*>(m.objPresentacion.get());
    ASSERT_NE(clase, nullptr);
    EXPECT_EQ(clase->strIdioma, QStringLiteral("E"));
    // Shared pointers compare by address, so this requires the manager to hold the very object
    // inside the wrapper, not an equal copy. The static cast is unchecked and relies on
    // CrearClsPresentacion having returned an AplicacionPresentacion.
    EXPECT_EQ(m.objPresentacion, std::static_pointer_cast<AplicacionPresentacion>(aplicacion)->objPresentacion);
}

TEST_F(ComandoPresentacion, TheManagerComesFromTheInstalledMaker)
{
    // Non-owning: it points into the manager that `gestor` keeps, so it may be read only while
    // `gestor` lives.
    DKLIB_DEZI_Formularios::clsGesPresentacion* hecho = nullptr;
    // The call hands back the maker it replaces, kept for the end of the test. The new maker
    // captures the local `hecho` by reference, so it must not stay installed after the test
    // returns.
    const auto previo = SetPresentationManagerMaker([&] {
        auto g = std::make_unique<DKLIB_DEZI_Formularios::clsGesPresentacion>();
        hecho = g.get();
        return g;
    });
    // Built directly, so this test needs no installed service.
    Presentacion servicio;
    auto gestor = servicio.CrearGesPresentacion();
    // A reference cast throws std::bad_cast on another class, so no null check is needed. Equal
    // addresses show that the maker's own object is used.
    EXPECT_EQ(&dynamic_cast<GestorPresentacion&>(*gestor).Gestor(), hecho);
    // An application object from elsewhere leaves the manager without one.
    class Otra : public DEKOR_2012_Inicio::IClsPresentacion {
    public:
        void strIdioma(const QString&) override {}
        bool booValidarSeleccion(vb::Collection&, const QString&, vb::Collection&, bool) override { return false; }
        bool booRealizarPresentacion(vb::Collection&, const QString&, bool&) override { return false; }
        bool booTelviraMostrado() const override { return false; }
    };
    // Otra implements the interface but is not an AplicacionPresentacion, so it has no inner
    // application object to pass on.
    gestor->objPresentacion(std::make_shared<Otra>());
    EXPECT_EQ(hecho->objPresentacion, nullptr);
    SetPresentationManagerMaker(previo);
}

// ---- The import behind the main window's import command ------------------------------------------

#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "Presentacion/ImportacionCommand.h"
#include "Presentacion/clsImportador.h"

namespace {

// The import has its own slot, separate from the presentation's, and it is emptied in the same
// way.
class ComandoImportacion : public ::testing::Test {
protected:
    void TearDown() override { DEKOR_2012_Inicio::IImportacion::Instalar(nullptr); }
};

} // namespace

TEST_F(ComandoImportacion, InstallingEnablesTheCommandWithTheProgramsImporter)
{
    EXPECT_EQ(DEKOR_2012_Inicio::IImportacion::Actual(), nullptr);
    InstalarImportacion();
    const auto servicio = DEKOR_2012_Inicio::IImportacion::Actual();
    ASSERT_NE(servicio, nullptr);

    const auto importador = servicio->CrearClsImportador();
    importador->strIdioma(QStringLiteral("E"));
    auto gestor = servicio->CrearGesImportacion();
    gestor->StrFicheroINI(QStringLiteral("/programa/Gestor Importaciones.INI"));
    gestor->strIdioma(QStringLiteral("E"));
    gestor->strModelo(QStringLiteral("349"));
    gestor->objAppImportacion(importador);

    // A reference to the live manager, not a copy: the last check reads through it again after the
    // importer has been replaced.
    const auto& m = dynamic_cast<GestorImportacion&>(*gestor).Gestor();
    EXPECT_EQ(m.StrFicheroINI, QStringLiteral("/programa/Gestor Importaciones.INI"));
    EXPECT_EQ(m.strIdioma, QStringLiteral("E"));
    EXPECT_EQ(m.strModelo, QStringLiteral("349"));
    // The manager's importer is the program's clsImportador, in the main window's language.
    const auto* real = dynamic_cast<const clsImportador*>(m.objAppImportacion.get());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->strIdioma, QStringLiteral("E"));
    EXPECT_EQ(m.objAppImportacion, std::static_pointer_cast<AplicacionImportacion>(importador)->objImportador);

    // An importer object from elsewhere leaves the manager without one.
    class Otro : public DEKOR_2012_Inicio::IClsImportador {
    public:
        void strIdioma(const QString&) override {}
    };
    gestor->objAppImportacion(std::make_shared<Otro>());
    // The program's importer was set earlier, so null here shows that a foreign object clears the
    // previous one; ignoring the call would have left it in place.
    EXPECT_EQ(m.objAppImportacion, nullptr);
}
