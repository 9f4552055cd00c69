// The period form: its table, the preselection by mode and clock, the validator's messages, the
// sequence given in each mode, the re-keying with the operations and rectifications, the Croatia
// warning and Cancel's question.
#include "PeriodoFixture.h"

#include "EntradaDatos/F_PERIODO.h"
#include "support/FormTable.h"

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_PERIODO;

// Drives the period form through its public fields, combo boxes, options and buttons, then checks
// three results: the fields the form hands back, the message boxes shown and the rows left in the
// database. The keys and the mode go into the fields before Show, button 0 accepts and button 1
// cancels. After a stored declaration the form is unloaded with booModificado true and its key
// fields hold the stored keys; after a refusal it stays loaded with booModificado false. Tests
// that need several forms build local ones beside f, all working on the same tables.
class F_PERIODO_Test : public PeriodoFixture {
protected:
    // Opens the form in creation mode, as the declarations list does, on the keys given.
    void Alta(int ejercicio = 0, const QString& periodo = QString(), int secuencia = 0)
    {
        // The mode and the keys are set before Show, because the preselection is already in place
        // when Show returns. With the default arguments the form gets exercise 0, an empty period
        // and sequence 0, which is how a caller with no current declaration opens it.
        f->booAlta = true;
        f->strNif = kNif;
        f->lngEjercicio = ejercicio;
        f->strPeriodo = periodo;
        f->lngSecuencia = secuencia;
        f->Show();
        QApplication::processEvents();
    }
    // Opens the form in change mode, as the declaration form does.
    void Cambio(int ejercicio, const QString& periodo, const QString& descripcion, int secuencia)
    {
        // booAlta is left as the new form has it, and that is what makes this change mode. The
        // keys must name a declaration the test has already stored, since the form shows the type
        // and mark of that row.
        f->strNif = kNif;
        f->lngEjercicio = ejercicio;
        f->strPeriodo = periodo;
        f->strDescPeriodo = descripcion;
        f->lngSecuencia = secuencia;
        f->Show();
        QApplication::processEvents();
    }
    // Picks both entries by their visible text, so the period is given as the description in the
    // form's language ("PRIMER TRIMESTRE") and not as its code ("1T").
    void Elegir(const char* ejercicio, const char* periodo)
    {
        f->CboEjercicio().SetText(QString::fromUtf8(ejercicio));
        f->CboPeriodo().SetText(QString::fromUtf8(periodo));
    }
    static QStringList Entradas(forms::ComboBox& c)
    {
        // Keeps the order of the list, so a comparison also shows where an added exercise was
        // placed.
        QStringList l;
        for (int i = 0; i < c.ListCount(); ++i)
            l << c.List(i);
        return l;
    }

    // Made once the globals exist: the form takes its period list when it is created.
    void SetUp() override
    {
        // A fatal failure in the base set-up returns here before the form is created. GoogleTest
        // then skips the test body but still runs TearDown, where resetting the empty pointer does
        // nothing.
        ASSERT_NO_FATAL_FAILURE(PeriodoFixture::SetUp());
        f = std::make_unique<F_PERIODO>();
    }
    void TearDown() override
    {
        // The form goes first, while the globals and the database it was created with still exist.
        f.reset();
        PeriodoFixture::TearDown();
    }

    std::unique_ptr<F_PERIODO> f;
};

TEST_F(F_PERIODO_Test, TheFormIsBuiltFromItsTableWithTwoDropDownLists)
{
    EXPECT_TRUE(testing_support::MatchesTable(*f, F_PERIODO::Controles));
    EXPECT_EQ(f->CboEjercicio().Style(), forms::ComboBox::vbComboDropdownList);
    EXPECT_EQ(f->CboPeriodo().Style(), forms::ComboBox::vbComboDropdownList);
    EXPECT_FALSE(f->MDIChild());
    EXPECT_EQ(f->strNombre, QStringLiteral("F_PERIODO"));
}

TEST_F(F_PERIODO_Test, CreationPreselectsTodaysYearWithinTheOfferedExercisesAndNoPeriod)
{
    // The clock's year is clamped to the offered range: 2014 falls back to 2013, 2010 rises to
    // 2011, and 2012 lies inside and is taken as it is. The period stays at index -1, so the user
    // has to choose one.
    const struct {
        int anio;
        const char* ejercicio;
    } casos[] = {{2014, "2013"}, {2010, "2011"}, {2012, "2012"}};
    for (const auto& c : casos) {
        Reloj(c.anio);
        // A new form for each year, shown after the clock is set, so that its preselection comes
        // from that year.
        F_PERIODO p;
        p.booAlta = true;
        p.Show();
        EXPECT_EQ(p.CboEjercicio().Text(), QString::fromUtf8(c.ejercicio)) << c.anio;
        EXPECT_EQ(p.CboPeriodo().ListIndex(), -1) << c.anio;
        EXPECT_TRUE(p.Opt(0).Value());
        EXPECT_EQ(p.chk(0).Value(), 0);
        p.Unload();
    }
    // Cancel right away asks nothing: the preselection is no change.
    Alta();
    EXPECT_EQ(Entradas(f->CboEjercicio()), (QStringList{"2011", "2012", "2013"}));
    // One annual entry, four quarters and twelve months make 17, with the year at index 0, the
    // quarters from index 1 and December last at index 16.
    EXPECT_EQ(f->CboPeriodo().ListCount(), 17);
    EXPECT_EQ(f->CboPeriodo().List(0), QStringLiteral("ANUAL"));
    EXPECT_EQ(f->CboPeriodo().List(16), QStringLiteral("DICIEMBRE"));
    Boton(*f, 1);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_FALSE(f->booModificado);
}

TEST_F(F_PERIODO_Test, BasqueCaptionsAndPeriods)
{
    // The language has to be set before the form is shown, as the captions and the period list are
    // checked right after that.
    f->strIdioma = QStringLiteral("E");
    Alta();
    EXPECT_EQ(f->Caption(), QStringLiteral("AITORPENAREN ALDIA"));
    EXPECT_EQ(f->Opt(2).Get(QStringLiteral("Caption")).toString(), QStringLiteral("Ordezkoa"));
    EXPECT_EQ(f->CboPeriodo().List(1), QStringLiteral("LEHEN HIRUHILEKOA"));
    // Validation and Accept pass from the Basque description to the code.
    Elegir("2013", "LEHEN HIRUHILEKOA");
    Boton(*f, 0);
    EXPECT_TRUE(f->booModificado);
    EXPECT_EQ(f->strPeriodo, QStringLiteral("1T"));
}

// Enter presses Accept from every control of the form but the buttons: the two drop-down lists, the
// options and the mark, as the keyboard sends it.
TEST_F(F_PERIODO_Test, EnterPressesAcceptFromEveryControl)
{
    const struct {
        const char* control;
        int indice;
    } controles[] = {{"CboEjercicio", -1}, {"CboPeriodo", -1}, {"Opt", 0}, {"Opt", 2}, {"chk", 0}};
    // Every pass accepts the same exercise and period, so the stored sequence grows by one each
    // time: 1 for the first control, 5 for the last. The check therefore also proves that one
    // Enter stores one declaration.
    int secuencia = 0;
    for (const auto& c : controles) {
        SCOPED_TRACE(c.control);
        F_PERIODO p;
        p.booAlta = true;
        p.strNif = kNif;
        p.Show();
        // The window must be active before focus is given, otherwise Qt reports no focus widget
        // and the key would not reach the control under test.
        ASSERT_TRUE(testing_support::ActivateAsAClick(p.Window()));
        p.CboEjercicio().SetText(QStringLiteral("2013"));
        p.CboPeriodo().SetText(QStringLiteral("PRIMER TRIMESTRE"));
        // An index of -1 marks a control that stands alone; the others are members of a control
        // array and are looked up by name and index.
        QWidget* control = c.indice < 0 ? p.Ctl(QString::fromLatin1(c.control)).Widget()
                                        : p.Ctl(QString::fromLatin1(c.control), c.indice).Widget();
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), control);
        ASSERT_TRUE(testing_support::WindowKeyClick(p.Window(), Qt::Key_Return));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.IsLoaded(); }, testing_support::kXServerWait))
            << "Enter left the form open";
        EXPECT_TRUE(p.booModificado);
        EXPECT_TRUE(Existe(2013, QStringLiteral("1T"), ++secuencia));
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(F_PERIODO_Test, AcceptWithoutAPeriodShowsMessage89AndFocusesThePeriodBox)
{
    // Creation mode leaves the period unselected, so pressing Accept at once is enough to reach
    // the refusal.
    Alta();
    EXPECT_TRUE(testing_support::ActivateAsAClick(f->Window()));
    // The answer is queued before the button is pressed, because the box opens and is answered
    // inside that press.
    cajas.Expect(QStringLiteral("El periodo no es válido."), vb::vbOK, QStringLiteral("PERIODO DE LA DECLARACIÓN"));
    Boton(*f, 0);
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, vb::vbExclamation);
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_FALSE(f->booModificado);
    // The refusal leads the user to the box that needs a value, and the row count below proves
    // that nothing was written before the validation.
    EXPECT_EQ(QApplication::focusWidget(), f->CboPeriodo().Widget());
    EXPECT_EQ(Filas(QStringLiteral("DECLARACIONES")), 0);
}

TEST_F(F_PERIODO_Test, TheMonthlyMarkOnlyWithFebruaryMayAugustOrNovember)
{
    // The mark has two separate refusals. April is a month but not an accepted one, so it gets the
    // text about the months, while a quarter and the whole year are not monthly at all and get the
    // other text. May passes, so of the four attempts exactly one row remains, with period code 05
    // and the mark stored as X.
    const struct {
        const char* periodo;
        const char* mensaje; // nullptr: accepted
    } casos[] = {{"MAYO", nullptr},
                 {"ABRIL", "solo se admite en los meses de febrero"},
                 {"PRIMER TRIMESTRE", "solo se admite en periodos mensuales"},
                 {"ANUAL", "solo se admite en periodos mensuales"}};
    for (const auto& c : casos) {
        F_PERIODO p;
        p.booAlta = true;
        p.strNif = kNif;
        p.Show();
        p.CboEjercicio().SetText(QStringLiteral("2013"));
        p.CboPeriodo().SetText(QString::fromUtf8(c.periodo));
        p.chk(0).SetValue(1);
        if (c.mensaje)
            cajas.Expect(QString::fromUtf8(c.mensaje));
        Boton(p, 0);
        cajas.VerifyAllShown();
        EXPECT_EQ(p.booModificado, c.mensaje == nullptr) << c.periodo;
        EXPECT_EQ(p.IsLoaded(), c.mensaje != nullptr) << c.periodo;
        // The refused forms are still open here and must be closed before the next case; the
        // accepted one has already unloaded itself.
        p.Unload();
    }
    EXPECT_EQ(Filas(QStringLiteral("DECLARACIONES")), 1);
    EXPECT_EQ(Columna(QStringLiteral("CAMBIO_PERIODO"), 2013, QStringLiteral("05"), 1).toString(), QStringLiteral("X"));
}

TEST_F(F_PERIODO_Test, CreationTakesTheNextFreeSequenceEvenOnTheCallersKeys)
{
    // Sequences 1 and 3 leave a gap at 2. The new declaration gets 4, one more than the highest,
    // so the gap is not filled and the caller's sequence 1 is not reused either.
    Declaracion(2013, QStringLiteral("1T"), 1);
    Declaracion(2013, QStringLiteral("1T"), 3);
    // The declarations list passes the declaration it stands on.
    Alta(2013, QStringLiteral("1T"), 1);
    Elegir("2013", "PRIMER TRIMESTRE");
    // Option 2 is the substitutive type, handed back and stored as S; option 0 is the normal one,
    // handed back as N.
    f->Opt(2).SetValue(true);
    Boton(*f, 0);
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_FALSE(f->IsLoaded());
    ASSERT_TRUE(f->booModificado);
    EXPECT_TRUE(f->booAceptar);
    EXPECT_EQ(f->lngEjercicio, 2013);
    EXPECT_EQ(f->strPeriodo, QStringLiteral("1T"));
    EXPECT_EQ(f->lngSecuencia, 4);
    EXPECT_EQ(f->strTipoDec, QStringLiteral("S"));
    EXPECT_EQ(f->strMarcaMensual, QString());
    EXPECT_EQ(Columna(QStringLiteral("SUSTITUTIVA"), 2013, QStringLiteral("1T"), 4).toString(), QStringLiteral("S"));
    // Nothing passed and an empty period: sequence 1.
    F_PERIODO p;
    p.booAlta = true;
    p.strNif = kNif;
    p.Show();
    // Only the period is chosen; the row expected in 2013 comes from the preselected exercise.
    p.CboPeriodo().SetText(QStringLiteral("SEGUNDO TRIMESTRE"));
    Boton(p, 0);
    EXPECT_EQ(p.lngSecuencia, 1);
    EXPECT_EQ(p.strTipoDec, QStringLiteral("N"));
    EXPECT_TRUE(Existe(2013, QStringLiteral("2T"), 1));
}

TEST_F(F_PERIODO_Test, AFailedSequenceQueryStoresNothing)
{
    Alta();
    // The copy keeps the connection alive while the global one is emptied. It is put back straight
    // after the press, before the row count needs to read the tables.
    Elegir("2013", "TERCER TRIMESTRE");
    // The user database cannot be read any more.
    auto db = g.objBDEscritura->Dtb;
    g.objBDEscritura->Dtb.reset();
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("lngSecuenciaNueva"));
    Boton(*f, 0);
    g.objBDEscritura->Dtb = db;
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_FALSE(f->booModificado);
    // The sequence still has the 0 passed in, so a failed query is not mistaken for an empty
    // period, which would have given 1.
    EXPECT_EQ(f->lngSecuencia, 0);
    EXPECT_EQ(Filas(QStringLiteral("DECLARACIONES")), 0);
}

TEST_F(F_PERIODO_Test, ChangeModeOfA2010DeclarationAddsItsExerciseAndTheValidatorRefusesIt)
{
    // An exercise outside the offered range is appended after 2013 instead of being sorted in, so
    // that the stored declaration can be shown. Being in the list does not make it valid: Accept
    // refuses it even though nothing was changed, and the row keeps its old keys.
    Declaracion(2010, QStringLiteral("0A"), 1);
    Cambio(2010, QStringLiteral("0A"), QStringLiteral("ANUAL"), 1);
    EXPECT_EQ(Entradas(f->CboEjercicio()), (QStringList{"2011", "2012", "2013", "2010"}));
    EXPECT_EQ(f->CboEjercicio().Text(), QStringLiteral("2010"));
    EXPECT_EQ(f->CboPeriodo().Text(), QStringLiteral("ANUAL"));
    cajas.Expect(QStringLiteral("El ejercicio debe estar entre 2011 y 2013."));
    Boton(*f, 0);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_FALSE(f->booModificado);
    EXPECT_TRUE(Existe(2010, QStringLiteral("0A"), 1));
}

// A declaration stored with no type and no mark (both Null) opens as a normal one without a mark.
TEST_F(F_PERIODO_Test, ADeclarationStoredWithNullTypeAndMarkOpensAsANormalOneWithoutABox)
{
    Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA], [SUSTITUTIVA], "
                            "[CAMBIO_PERIODO]) VALUES (?, 2013, '02', 1, NULL, NULL)"),
             {kNif});
    // Makes sure the column really holds Null; with an empty text stored instead, the test would
    // pass without trying the case it is for.
    ASSERT_TRUE(Columna(QStringLiteral("SUSTITUTIVA"), 2013, QStringLiteral("02"), 1).isNull());
    Cambio(2013, QStringLiteral("02"), QStringLiteral("FEBRERO"), 1);
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_TRUE(f->Opt(0).Value());
    EXPECT_FALSE(f->Opt(2).Value());
    EXPECT_EQ(f->chk(0).Value(), 0);
    EXPECT_EQ(f->CboPeriodo().Text(), QStringLiteral("FEBRERO"));
}

TEST_F(F_PERIODO_Test, SameExerciseAndPeriodKeepTheSequenceAndUpdateTypeAndMark)
{
    // The stored sequence is 2 although no sequence 1 exists. Accepting with the same exercise and
    // period must leave it at 2 and not look for a new one, which would turn an edit of the type
    // into a move.
    Declaracion(2013, QStringLiteral("02"), 2, QStringLiteral("S"), QStringLiteral("X"));
    Cambio(2013, QStringLiteral("02"), QStringLiteral("FEBRERO"), 2);
    // The stored type and mark are shown.
    EXPECT_TRUE(f->Opt(2).Value());
    EXPECT_EQ(f->chk(0).Value(), 1);
    EXPECT_EQ(f->CboPeriodo().Text(), QStringLiteral("FEBRERO"));
    f->Opt(0).SetValue(true);
    f->chk(0).SetValue(0);
    Boton(*f, 0);
    ASSERT_TRUE(f->booModificado);
    EXPECT_EQ(f->lngSecuencia, 2);
    EXPECT_EQ(f->strTipoDec, QStringLiteral("N"));
    // The normal type has two forms: the field handed back says N, while the column is left empty.
    // The removed mark is stored as empty too.
    EXPECT_EQ(Columna(QStringLiteral("SUSTITUTIVA"), 2013, QStringLiteral("02"), 2).toString(), QString());
    EXPECT_EQ(Columna(QStringLiteral("CAMBIO_PERIODO"), 2013, QStringLiteral("02"), 2).toString(), QString());
    EXPECT_EQ(Filas(QStringLiteral("DECLARACIONES")), 1);
}

TEST_F(F_PERIODO_Test, MovingTakesTheNextSequenceAndCarriesTheOperationsAndRectifications)
{
    // The target period holds sequences 1 and 3, so the moved declaration becomes 4. Its operation
    // and its rectification must be found under the new keys, and the old key must be gone, since
    // a move changes the keys of the row and does not copy it.
    Declaracion(2013, QStringLiteral("1T"), 1);
    Operacion(2013, QStringLiteral("1T"), 1, QStringLiteral("FR"), QStringLiteral("FR12345678901"), 100);
    Rectificacion(2013, QStringLiteral("1T"), 1, 50);
    Declaracion(2013, QStringLiteral("4T"), 1);
    Declaracion(2013, QStringLiteral("4T"), 3);
    Cambio(2013, QStringLiteral("1T"), QStringLiteral("PRIMER TRIMESTRE"), 1);
    Elegir("2013", "CUARTO TRIMESTRE");
    Boton(*f, 0);
    ASSERT_TRUE(f->booModificado);
    EXPECT_EQ(f->lngSecuencia, 4);
    EXPECT_EQ(f->strPeriodo, QStringLiteral("4T"));
    EXPECT_FALSE(Existe(2013, QStringLiteral("1T"), 1));
    EXPECT_EQ(FilasDe(QStringLiteral("OPERACIONES"), 2013, QStringLiteral("4T"), 4), 1);
    EXPECT_EQ(FilasDe(QStringLiteral("RECTIFICACIONES"), 2013, QStringLiteral("4T"), 4), 1);

    // On to an exercise and period without declarations: sequence 1.
    F_PERIODO p;
    // The second form starts from the keys the first move produced, 2013, 4T and 4. Only the
    // exercise is changed, and with no declaration in 2012 the sequence starts again at 1.
    p.strNif = kNif;
    p.lngEjercicio = 2013;
    p.strPeriodo = QStringLiteral("4T");
    p.strDescPeriodo = QStringLiteral("CUARTO TRIMESTRE");
    p.lngSecuencia = 4;
    p.Show();
    p.CboEjercicio().SetText(QStringLiteral("2012"));
    Boton(p, 0);
    ASSERT_TRUE(p.booModificado);
    EXPECT_EQ(p.lngEjercicio, 2012);
    EXPECT_EQ(p.lngSecuencia, 1);
    EXPECT_EQ(FilasDe(QStringLiteral("OPERACIONES"), 2012, QStringLiteral("4T"), 1), 1);
}

TEST_F(F_PERIODO_Test, OperationsWithCroatiaBeforeTheSecondHalfOf2013WarnButAreStored)
{
    // The limit lies between the second and the third quarter of 2013: 2T of 2013 and 4T of 2012
    // warn, 3T of 2013 does not. The warning has only an OK answer and does not stop the save, so
    // all three cases end with the declaration stored under its new period.
    const struct {
        const char* ejercicio;
        const char* periodo;
        const char* codigo;
        bool aviso;
    } casos[] = {{"2013", "SEGUNDO TRIMESTRE", "2T", true},
                 {"2012", "CUARTO TRIMESTRE", "4T", true},
                 {"2013", "TERCER TRIMESTRE", "3T", false}};
    for (const auto& c : casos) {
        // Each case starts again from one annual declaration, so the target period is empty and
        // the expected sequence is 1.
        Ejecutar(QStringLiteral("DELETE FROM [DECLARACIONES]"));
        Declaracion(2013, QStringLiteral("0A"), 1);
        Operacion(2013, QStringLiteral("0A"), 1, QStringLiteral("HR"), QStringLiteral("HR12345678901"), 10);
        F_PERIODO p;
        p.strNif = kNif;
        p.lngEjercicio = 2013;
        p.strPeriodo = QStringLiteral("0A");
        p.strDescPeriodo = QStringLiteral("ANUAL");
        p.lngSecuencia = 1;
        p.Show();
        p.CboEjercicio().SetText(QString::fromUtf8(c.ejercicio));
        p.CboPeriodo().SetText(QString::fromUtf8(c.periodo));
        if (c.aviso)
            cajas.Expect(QStringLiteral("Croacia"), vb::vbOK, QStringLiteral("PERIODO DE LA DECLARACIÓN"));
        Boton(p, 0);
        cajas.VerifyAllShown();
        EXPECT_EQ(cajas.Count(), c.aviso ? 1 : 0) << c.codigo;
        // The count of boxes would otherwise carry over from the first case into the next.
        cajas.Clear();
        EXPECT_TRUE(p.booModificado) << c.codigo;
        EXPECT_TRUE(Existe(QString::fromUtf8(c.ejercicio).toInt(), QString::fromUtf8(c.codigo), 1)) << c.codigo;
    }
}

TEST_F(F_PERIODO_Test, ANewDeclarationIsNotWarnedAboutTheCallersCroatianOperations)
{
    // The caller's declaration has a Croatian operation in a period early enough to warn about.
    // The new declaration gets sequence 2 beside it and must be judged by its own operations, so
    // no box may appear.
    Declaracion(2013, QStringLiteral("1T"), 1);
    Operacion(2013, QStringLiteral("1T"), 1, QStringLiteral("HR"), QStringLiteral("HR12345678901"), 10);
    Alta(2013, QStringLiteral("1T"), 1);
    Elegir("2013", "PRIMER TRIMESTRE");
    Boton(*f, 0);
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_TRUE(f->booModificado);
    EXPECT_EQ(f->lngSecuencia, 2);
}

TEST_F(F_PERIODO_Test, CancelAsksOnlyAfterAChangeOfTheBoxesOrTheType)
{
    Declaracion(2013, QStringLiteral("1T"), 1);
    // The mark alone is no change.
    Cambio(2013, QStringLiteral("1T"), QStringLiteral("PRIMER TRIMESTRE"), 1);
    // The form closes without storing the ticked mark, so the declaration is still under 2013 and
    // the second form below can open it.
    f->chk(0).SetValue(1);
    Boton(*f, 1);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);

    F_PERIODO p;
    p.strNif = kNif;
    p.lngEjercicio = 2013;
    p.strPeriodo = QStringLiteral("1T");
    p.strDescPeriodo = QStringLiteral("PRIMER TRIMESTRE");
    p.lngSecuencia = 1;
    p.Show();
    // Changing the exercise is enough to make Cancel ask. Answering Cancel keeps the form open
    // with 2012 still selected, which is why the second press asks again and Yes then moves the
    // declaration there.
    p.CboEjercicio().SetText(QStringLiteral("2012"));
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbCancel, QStringLiteral("PERIODO DE LA DECLARACIÓN"));
    Boton(p, 1);
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, vb::vbYesNoCancel | vb::vbQuestion);
    EXPECT_TRUE(p.IsLoaded());
    // Yes acts as Accept.
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbYes);
    Boton(p, 1);
    cajas.VerifyAllShown();
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_TRUE(p.booModificado);
    EXPECT_EQ(p.lngEjercicio, 2012);
    EXPECT_TRUE(Existe(2012, QStringLiteral("1T"), 1));
    EXPECT_FALSE(Existe(2013, QStringLiteral("1T"), 1));
}

} // namespace
} // namespace entrada_tests
