// The rules of a rectification through the form's validator: the corrected exercise and period
// against the declaration, and the rectification's own values.
#include "RectificacionesFixture.h"

namespace {

class ReglasRectificacion : public RectificacionesFixture {
protected:
    // The exercise and period rule on a rectification of that period under a declaration of that one.
    bool EjerPer(int ejercicioD, const char* periodoD, int ejercicio, const char* periodo)
    {
        lista = g.objGestorErrores->objCrearListaErrores();
        const vb::CollectionPtr r = Rect({.ejercicio = ejercicioD, .periodo = periodoD});
        return g.objGestorValidar->booValidarEjerPerRectificacion(*r, *Declaracion(ejercicio, periodo), *lista);
    }
    bool Propia(const ValoresRectificacion& v)
    {
        lista = g.objGestorErrores->objCrearListaErrores();
        return g.objGestorValidar->booValidarRectificacion(*Rect(v), *lista, QStringLiteral("C"));
    }
};

struct CasoPeriodo {
    int ejercicioD;
    const char* periodoD;
    int ejercicio;
    const char* periodo;
    const char* error; // "" when the rectification passes
};

TEST_F(ReglasRectificacion, CorrectedPeriodMustLieBeforeTheDeclarationsAndAtMostFourExercisesBack)
{
    const CasoPeriodo casos[] = {
        // Under a quarterly declaration of 2013 "2T".
        {2012, "4T", 2013, "2T", ""},
        {2013, "1T", 2013, "2T", ""},
        {2009, "3T", 2013, "2T", ""},
        {2009, "4T", 2013, "2T", ""},
        {2009, "0A", 2013, "2T", ""},
        {2013, "2T", 2013, "2T", "52|RECTIFICACION|EJERCICIO_D|2013"},
        {2013, "3T", 2013, "2T", "52|RECTIFICACION|EJERCICIO_D|2013"},
        {2013, "0A", 2013, "2T", "52|RECTIFICACION|EJERCICIO_D|2013"},
        {2014, "1T", 2013, "2T", "52|RECTIFICACION|EJERCICIO_D|2013"},
        {2014, "0A", 2013, "2T", "52|RECTIFICACION|EJERCICIO_D|2013"},
        {2009, "1T", 2013, "2T", "75|RECTIFICACION|EJERCICIO_D|2009"},
        {2009, "2T", 2013, "2T", ""},
        {2008, "4T", 2013, "2T", "75|RECTIFICACION|EJERCICIO_D|2009"},
        {2008, "0A", 2013, "2T", "75|RECTIFICACION|EJERCICIO_D|2009"},
        {0, "1T", 2013, "2T", "96|RECTIFICACION|EJERCICIO_D|0"},
        // Under an annual declaration of 2013.
        {2013, "1T", 2013, "0A", ""},
        {2013, "4T", 2013, "0A", ""},
        {2013, "0A", 2013, "0A", "52|RECTIFICACION|EJERCICIO_D|2013"},
        {2009, "0A", 2013, "0A", ""},
        {2009, "4T", 2013, "0A", "75|RECTIFICACION|EJERCICIO_D|2009"},
        // A monthly period under a non-monthly declaration, unless a later check holds.
        {2013, "05", 2013, "2T", "76|RECTIFICACION|COD_PERIODO_D|2013"},
        {2012, "11", 2013, "0A", "76|RECTIFICACION|COD_PERIODO_D|2013"},
        {2013, "07", 2013, "2T", "52|RECTIFICACION|EJERCICIO_D|2013"},
        {2008, "05", 2013, "2T", "75|RECTIFICACION|EJERCICIO_D|2009"},
        // No exercise carries the value of the check it replaces.
        {0, "05", 2013, "2T", "96|RECTIFICACION|EJERCICIO_D|2013"},
        // A monthly declaration corrects monthly periods.
        {2013, "03", 2013, "05", ""},
        {2013, "05", 2013, "05", "52|RECTIFICACION|EJERCICIO_D|2013"},
    };
    for (const CasoPeriodo& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ejercicioD << " " << c.periodoD << " under " << c.ejercicio << " "
                                        << c.periodo);
        const QString error = QString::fromLatin1(c.error);
        EXPECT_EQ(EjerPer(c.ejercicioD, c.periodoD, c.ejercicio, c.periodo), error.isEmpty());
        EXPECT_EQ(Errores(), error.isEmpty() ? QStringList() : QStringList{error});
    }
}

struct CasoPropio {
    const char* que;
    ValoresRectificacion valores;
    QStringList errores;
};

TEST_F(ReglasRectificacion, OwnValuesAreCheckedStepByStep)
{
    const CasoPropio casos[] = {
        {"base alone changed", {}, {}},
        {"nothing changed", {.baseR = "100"}, {u"39|RECTIFICACION|$GENERAL|"_qs}},
        {"name differs in capitals only", {.nomR = "Societe", .baseR = "100"}, {}},
        {"VAT number changed, corrected base 0",
         {.nifR = "44732829320", .baseR = "0"},
         {u"59|RECTIFICACION|BASE_IMP_R|"_qs}},
        {"key changed, corrected base 0", {.claveR = "A", .baseR = "0"}, {u"59|RECTIFICACION|BASE_IMP_R|"_qs}},
        {"base corrected to 0 alone", {.baseR = "0"}, {}},
        {"declared key S before 2010",
         {.ejercicio = 2009, .periodo = "3T", .claveD = "S"},
         {u"78|RECTIFICACION|CLAVE_D|S"_qs}},
        {"corrected key S before 2010",
         {.ejercicio = 2009, .periodo = "3T", .claveR = "S"},
         {u"78|RECTIFICACION|CLAVE_R|S"_qs}},
        {"key I in 2010", {.ejercicio = 2010, .periodo = "3T", .claveD = "I", .claveR = "I"}, {}},
        {"key M in 2011's first half-year",
         {.ejercicio = 2011, .periodo = "2T", .claveD = "M", .claveR = "M"},
         {u"98|RECTIFICACION|CLAVE_D|M"_qs, u"98|RECTIFICACION|CLAVE_R|M"_qs}},
        {"key H in 2010", {.ejercicio = 2010, .periodo = "4T", .claveR = "H"}, {u"98|RECTIFICACION|CLAVE_R|H"_qs}},
        {"key M in 2011's second half-year", {.ejercicio = 2011, .periodo = "3T", .claveD = "M", .claveR = "M"}, {}},
        {"exercise 1992", {.ejercicio = 1992}, {u"60|RECTIFICACION|EJERCICIO_D|1992"_qs}},
        {"exercise 2014", {.ejercicio = 2014}, {u"4|RECTIFICACION|EJERCICIO_D|2014"_qs}},
        {"monthly period before 2010", {.ejercicio = 2008, .periodo = "03"}, {u"77|RECTIFICACION|COD_PERIODO_D|03"_qs}},
        {"unknown period", {.periodo = "5T"}, {u"40|RECTIFICACION|COD_PERIODO_D|5T"_qs}},
        {"unknown keys",
         {.claveD = "Z", .claveR = "Y"},
         {u"37|RECTIFICACION|CLAVE_D|Z"_qs, u"37|RECTIFICACION|CLAVE_R|Y"_qs}},
        // The corrected state's VAT-number errors name the field of its description.
        {"unknown corrected state",
         {.paisR = "XX"},
         {u"36|RECTIFICACION|COD_PAIS_R|XX"_qs, u"38|RECTIFICACION|PAIS_R|"_qs}},
        {"invalid corrected VAT number", {.nifR = "4030326504"}, {u"27|RECTIFICACION|NIF_COM_R|"_qs}},
        {"invalid declared VAT number", {.nifD = "4030326504"}, {u"27|RECTIFICACION|NIF_COM_D|"_qs}},
        // Croatia joined in the second half of 2013: both sides are checked against the period ...
        {"state not yet a member",
         {.paisD = "HR", .nifD = "33392005961", .paisR = "HR", .nifR = "33392005961"},
         {u"74|RECTIFICACION|COD_PAIS_D|HR"_qs, u"74|RECTIFICACION|COD_PAIS_R|HR"_qs}},
        // ... but without a period only the corrected side is.
        {"no period",
         {.periodo = "", .paisD = "HR", .nifD = "33392005961", .paisR = "HR", .nifR = "33392005961"},
         {u"1|RECTIFICACION|COD_PERIODO_D|"_qs, u"40|RECTIFICACION|COD_PERIODO_D|"_qs,
          u"74|RECTIFICACION|COD_PAIS_R|HR"_qs}},
        {"amount too large", {.baseR = "99999999999999"}, {u"47|RECTIFICACION|BASE_IMP_R|99999999999999"_qs}},
        // The filing record has no sign: neither base may be negative.
        {"negative corrected base", {.baseR = "-150.5"}, {u"99|RECTIFICACION|BASE_IMP_R|-150,5"_qs}},
        {"both bases negative",
         {.baseD = "-1", .baseR = "-2"},
         {u"99|RECTIFICACION|BASE_IMP_D|-1"_qs, u"99|RECTIFICACION|BASE_IMP_R|-2"_qs}},
    };
    for (const CasoPropio& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(Propia(c.valores), c.errores.isEmpty());
        EXPECT_EQ(Errores(), c.errores);
    }
}

// The member-state codes are compared as the VAT-number rule hands them back: trimmed.
TEST_F(ReglasRectificacion, BlanksAroundTheStateDoNotMakeAChange)
{
    EXPECT_FALSE(Propia({.paisR = "FR ", .baseR = "100"}));
    EXPECT_EQ(Errores(), (QStringList{u"36|RECTIFICACION|COD_PAIS_R|FR"_qs, u"39|RECTIFICACION|$GENERAL|"_qs}));
}

} // namespace
