// The filter combos: their values from the list query, the combo box they fill and the code they
// hand to their column.
#include "GestorFixture.h"

#include "forms/Controls.h"
#include "forms/Form.h"

using dezi_test::GestorFixture;

namespace {

// Reads the entries back in the order of the box, so the comparisons check the order as well as
// the content.
QStringList Entradas(const forms::ComboBox& cbo)
{
    QStringList e;
    for (int i = 0; i < cbo.ListCount(); ++i)
        e << cbo.List(i);
    return e;
}

} // namespace

class Combos : public GestorFixture {
protected:
    void SetUp() override
    {
        // The base prepares its part first; the form and its box are added on top of it.
        GestorFixture::SetUp();
        cbo = form.Add<forms::ComboBox>(QStringLiteral("cboSeleccion"), 0);
    }
    forms::Form form{QStringLiteral("F_PRUEBA")};
    forms::ComboBox* cbo = nullptr;
};

TEST_F(Combos, TheShippedFiltersOfferTheExercisesAndPeriodsOfTheList)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    // Combos are counted from 1, while the entries of the box are counted from 0.
    const auto ejercicio = g->Combo(1);
    EXPECT_EQ(ejercicio->strNombre, "EJERCICIO");
    EXPECT_EQ(ejercicio->strDescripcion, "Ejercicio");
    EXPECT_TRUE(ejercicio->booOpcionTodos);
    EXPECT_EQ(ejercicio->lngAnchura, 1350);
    ejercicio->CargarComboBox(*cbo);
    EXPECT_EQ(Entradas(*cbo), (QStringList{"(TODOS)", "2012", "2013"}));
    EXPECT_EQ(cbo->ListIndex(), 0);

    // The same box is filled again by another combo. The old entries have to go, or the exercises
    // would stand before the periods.
    g->Combo(2)->CargarComboBox(*cbo);
    EXPECT_EQ(Entradas(*cbo), (QStringList{"(TODOS)", "FEBRERO", "PRIMER TRIMESTRE", "CUARTO TRIMESTRE"}));
    EXPECT_EQ(cbo->ToolTipText(), "Periodo");

    // Picking an entry filters the list by its code; -1 and the all-values entry clear the filter.
    g->Combo(2)->lngValorSeleccionado(2);
    EXPECT_EQ(g->Campo("PER_COD")->strValorSeleccion, "1T");
    // Filling again selects the entry whose code the column holds, so the choice survives a
    // refill.
    g->Combo(2)->CargarComboBox(*cbo);
    EXPECT_EQ(cbo->ListIndex(), 2);
    g->Combo(2)->lngValorSeleccionado(0);
    EXPECT_EQ(g->Campo("PER_COD")->strValorSeleccion, "");
    // A period is chosen first so that -1 has a filter to clear.
    g->Combo(2)->lngValorSeleccionado(3);
    g->Combo(2)->lngValorSeleccionado(-1);
    EXPECT_EQ(g->Campo("PER_COD")->strValorSeleccion, "");
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Combos, AVanishedCodeSelectsNothingAndStillFilters)
{
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    // 2011 is not among the exercises of the list. It is not added as an entry, so the box keeps
    // its three and selects none, yet the column goes on filtering by it and no declaration is
    // loaded.
    g->Campo("EJERCICIO")->strValorSeleccion = QStringLiteral("2011");
    g->Combo(1)->CargarValores();
    g->Combo(1)->CargarComboBox(*cbo);
    EXPECT_EQ(cbo->ListCount(), 3);
    EXPECT_EQ(cbo->ListIndex(), -1);
    ASSERT_TRUE(g->booCargarDeclaraciones());
    EXPECT_EQ(g->colDeclaraciones->Count(), 0);
    // A code written otherwise is still the entry's (blanks and case aside).
    g->Campo("PER_COD")->strValorSeleccion = QStringLiteral(" 1t ");
    g->Combo(2)->CargarComboBox(*cbo);
    EXPECT_EQ(cbo->List(cbo->ListIndex()), "PRIMER TRIMESTRE");
}

TEST_F(Combos, TheAllValuesEntryOnlyForAnExactS)
{
    struct Caso {
        const char* opcion;
        bool todos;
    };
    // The option is trimmed and its case ignored, so " s " counts as S; a longer word such as "SI"
    // does not.
    const Caso casos[] = {{"S", true}, {" s ", true}, {"SI", false}, {"N", false}, {"", false}};
    for (const Caso& c : casos) {
        // Each pass has its own folder for the manager's settings file, so nothing kept there by
        // one case reaches the next.
        testing_support::ScratchDir propio;
        auto g = Nuevo();
        g->strFicConfiguracion = propio.file("P.INI");
        // The combo names its columns as "nif" and "Nombre" although they are declared in
        // capitals, so the match ignores case. The width 12.5 is rounded to the even 12.
        const QString config = Configuracion({{"NIF", "STR", "9"}, {"NOMBRE", "STR", "20"}},
                                             {{"DECLARANTE", "nif", "Nombre", QString::fromUtf8(c.opcion), "12.5"}});
        ASSERT_TRUE(g->booCargarConfiguracion(config)) << c.opcion;
        const auto combo = g->Combo(1);
        EXPECT_EQ(combo->booOpcionTodos, c.todos) << c.opcion;
        EXPECT_EQ(combo->lngAnchura, 12);
        combo->CargarComboBox(*cbo);
        QStringList esperadas = {"ALFA SL", "BETA SA", "O'BRIEN LTD"};
        if (c.todos)
            esperadas.prepend(QStringLiteral("(TODOS)"));
        EXPECT_EQ(Entradas(*cbo), esperadas) << c.opcion;
        // Without the all-values entry nothing is preselected: the first declarant must not look
        // chosen while no filter is set.
        EXPECT_EQ(cbo->ListIndex(), c.todos ? 0 : -1) << c.opcion;
        // The manager is released before the configuration file it loaded is deleted.
        g.reset();
        QFile::remove(config);
    }
}

TEST_F(Combos, AQueryWithoutRowsLeavesOnlyTheAllValuesEntry)
{
    // The rows go before the manager loads its combos, so the query finds none. What remains comes
    // from the combo's own option and not from the data.
    testing_support::ExecuteIn(bd, {QStringLiteral("DELETE FROM [PERSONAS]")});
    auto g = Nuevo();
    ASSERT_TRUE(g->booCargarConfiguracion(Referencia()));
    g->Combo(1)->CargarComboBox(*cbo);
    EXPECT_EQ(Entradas(*cbo), QStringList{"(TODOS)"});
    EXPECT_EQ(cbo->ListIndex(), 0);
}

TEST_F(Combos, AComboNamingNoColumnIsDroppedAndFailsTheLoad)
{
    rec.Expect("", vb::vbOK, QStringLiteral("Cargar Valores de Combo"));
    auto g = Nuevo();
    // NO_HAY is not one of the two declared columns, so MAL cannot be tied to the list. BIEN,
    // which follows it, is still loaded and moves up to position 1, though the load as a whole
    // answers False.
    const QString config = Configuracion({{"NIF", "STR", "9"}, {"NOMBRE", "STR", "20"}},
                                         {{"MAL", "NIF", "NO_HAY", "S", "0"}, {"BIEN", "NIF", "NOMBRE", "S", "0"}});
    EXPECT_FALSE(g->booCargarConfiguracion(config));
    EXPECT_EQ(g->colCombos->Count(), 1);
    EXPECT_EQ(g->Combo(1)->strNombre, "BIEN");
}
