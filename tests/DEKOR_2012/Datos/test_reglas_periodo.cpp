// The exercise and period rules of the validator, driven with instances made by the object manager,
// the period lists of the shipped reference database and an error list of its catalogue; and the
// declaration record's validation, which shows the first error they find.
#include "DKLIB_GERR/clsRegError.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsGestorValidar349.h"

#include "DeclaracionFixture.h"
#include "support/MessageRecorder.h"

using DEKOR_2012_Datos::clsDeclaracion;
using DEKOR_2012_Datos::clsGestorValidar349;
using testing_support::MessageRecorder;

namespace {

// Reaches the last-month look-up, which the rules keep to themselves.
class Validador : public clsGestorValidar349 {
public:
    using clsGestorValidar349::lngMesFin;
};

class ReglasPeriodo : public DeclaracionFixture {
protected:
    // The DECLARACION instance of an exercise, period code and change-of-period mark.
    vb::CollectionPtr DeclaracionRegla(int ejercicio, const char* periodo, const char* cambio = "")
    {
        // The mark is empty by default, so a test that doesn't name it gets a declaration without
        // a change of period.
        return Instancia("DECLARACION", {{"EJERCICIO", ejercicio},
                                         {"COD_PERIODO", QString::fromUtf8(periodo)},
                                         {"SECUENCIA", 1},
                                         {"CAMBIO_PERIODO", QString::fromUtf8(cambio)}});
    }
    // The records of the list as "code|object|field|value", joined by ",".
    static QString Errores(const DKLIB_GERR::clsListaErrores& lista)
    {
        // Unlike the field, object and value, the complementary text is left out, so these tests
        // say nothing about it. An empty list gives an empty string, which the tables use for
        // "passes".
        QStringList registros;
        for (const QVariant& v : *lista.colErrores) {
            const auto e = vb::ToObjectAs<DKLIB_GERR::clsRegError>(v);
            registros << QStringLiteral("%1|%2|%3|%4")
                             .arg(e->lngCodigo)
                             .arg(e->strObjeto, e->objCampo->strNombre, e->objCampo->strValor);
        }
        return registros.join(u',');
    }
    // The period codes of the reference table, read apart from the code lists.
    QStringList Codigos()
    {
        QStringList codigos;
        // Reading the table directly keeps the expected codes independent of the code lists that
        // the validator is given.
        auto rs = g.objBDLectura->Dtb->OpenRecordset(QStringLiteral("SELECT [VALOR] FROM [LISTA_PERIODOS]"),
                                                     dao::dbOpenSnapshot);
        while (!rs->Eof()) {
            codigos << rs->Value(0).toString();
            rs->MoveNext();
        }
        // One annual code, four quarters and twelve months. It is an EXPECT because an ASSERT
        // can't be used in a function that returns a value.
        EXPECT_EQ(codigos.size(), 17);
        return codigos;
    }
    // The calendar's last month of a period code: the year's for "0A", the quarter's for "nT", the
    // month itself otherwise.
    static int MesFinCalendario(const QString& codigo)
    {
        // "0A" has to be taken out first, since it is not a number and toInt() would give 0. Of
        // the rest, "2T" gives 3 * 2 = 6 and "05" gives 5.
        if (codigo == QLatin1String("0A"))
            return 12;
        if (codigo.endsWith(u'T'))
            return 3 * codigo.left(1).toInt();
        return codigo.toInt();
    }
    const vb::Collection& Lista(const char* nombre) { return *g.colListas->ItemCollection(QString::fromUtf8(nombre)); }

    Validador validador;
};

// ---- Exercise and period rule ----------------------------------------------------------------

TEST_F(ReglasPeriodo, ElEjercicioYElPeriodoDanElNumeroYLaPropiedadDelPrimerFallo)
{
    // The checks stop at the first fault, in the order exercise, period code, mark: {2010, "5T",
    // "X"} has two faults and reports 95, and {2013, "5T", "X"} reports 89. With the mark, a
    // quarter or the year gives 94, and a month that closes a quarter, such as "03" or "12", gives
    // 96; "05" and "11" pass. Only an exact "X" is a mark here, so "x" and " X" pass even with
    // "03".
    const struct {
        int ejercicio;
        const char *periodo, *marca;
        int numero; // 0: passes
        const char* propiedad;
    } casos[] = {
        {2010, "1T", "", 95, "EJERCICIO"},
        {2014, "1T", "", 95, "EJERCICIO"},
        {2011, "1T", "", 0, ""},
        {2013, "0A", "", 0, ""},
        {2013, "5T", "", 89, "COD_PERIODO"},
        {2013, "1t", "", 89, "COD_PERIODO"},
        {2013, "", "", 89, "COD_PERIODO"},
        {2013, "1T", "X", 94, "CAMBIO_PERIODO"},
        {2013, "0A", "X", 94, "CAMBIO_PERIODO"},
        {2013, "03", "X", 96, "COD_PERIODO"},
        {2013, "12", "X", 96, "COD_PERIODO"},
        {2013, "05", "X", 0, ""},
        {2011, "11", "X", 0, ""},
        {2013, "05", "", 0, ""},
        {2013, "03", "x", 0, ""},
        {2013, "03", " X", 0, ""},
        {2010, "5T", "X", 95, "EJERCICIO"},
        {2013, "5T", "X", 89, "COD_PERIODO"},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        const QString periodo = QString::fromUtf8(c.periodo), marca = QString::fromUtf8(c.marca);
        // Neither starting value is one the rule can give, so the test can tell "left alone" from
        // "written" on success.
        int16_t numero = -1;
        QString propiedad = QStringLiteral("antes");
        EXPECT_EQ(validador.booValidarEjercicioPeriodo(c.ejercicio, periodo, marca, numero, &propiedad), c.numero == 0)
            << c.ejercicio << c.periodo << c.marca;
        // On success both stay as they were.
        EXPECT_EQ(numero, c.numero == 0 ? -1 : c.numero) << c.ejercicio << c.periodo << c.marca;
        EXPECT_EQ(propiedad, c.numero == 0 ? QStringLiteral("antes") : QString::fromUtf8(c.propiedad))
            << c.ejercicio << c.periodo << c.marca;

        // The rule for the type of print must agree with the one above on every row, so it is run
        // on the same data with its own output variable.
        int16_t impresion = -1;
        EXPECT_EQ(
            validador.booValidarEjercPeriodoTipoImpresion(c.ejercicio, periodo, marca, QStringLiteral("T"), impresion),
            c.numero == 0);
        EXPECT_EQ(impresion, c.numero == 0 ? -1 : c.numero);
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ReglasPeriodo, SinMarcaCadaPeriodoDeLaListaPasaEnCadaEjercicioAdmitido)
{
    // The exercises that don't give error 95. With no mark, neither 94 nor 96 can arise, so the
    // whole list has to pass, months included.
    for (int ejercicio : {2011, 2012, 2013})
        for (const QString& codigo : Codigos()) {
            int16_t numero = 0;
            EXPECT_TRUE(validador.booValidarEjercicioPeriodo(ejercicio, codigo, QString(), numero))
                << ejercicio << qPrintable(codigo);
        }
}

TEST_F(ReglasPeriodo, LaReglaDeImportacionAnadeCadaErrorConSuValor)
{
    // Here the faults go into a list, and a mark that is not X adds 93 without stopping the
    // exercise check: {2010, "Y"} gives 93 and then 95. The mark is compared more loosely for 93,
    // as "x" and " x " are not refused, but only a plain "X" leads to 94 or 96: "03" passes with
    // "x" and fails with "X". The value of a record is the field's own content, except for 94,
    // which names CAMBIO_PERIODO and holds the exercise.
    const struct {
        int ejercicio;
        const char *periodo, *cambio, *errores;
    } casos[] = {
        {2013, "1T", "Y", "93|DECLARACION|CAMBIO_PERIODO|Y"},
        {2015, "1T", "", "95|DECLARACION|EJERCICIO|2015"},
        {2013, "5T", "", "89|DECLARACION|COD_PERIODO|5T"},
        {2013, "1T", "X", "94|DECLARACION|CAMBIO_PERIODO|2013"},
        {2013, "03", "X", "96|DECLARACION|COD_PERIODO|03"},
        {2010, "1T", "Y", "93|DECLARACION|CAMBIO_PERIODO|Y,95|DECLARACION|EJERCICIO|2010"},
        {2013, "03", "x", ""},
        {2013, "02", " x ", ""},
        {2013, "05", "X", ""},
        {2012, "4T", "", ""},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        // A new list for each case, since the rule adds to the list it is given.
        auto lista = g.objGestorErrores->objCrearListaErrores();
        const vb::CollectionPtr d = DeclaracionRegla(c.ejercicio, c.periodo, c.cambio);
        EXPECT_EQ(validador.booValidarEjercicioPeriodoImportacion(*d, *lista, QStringLiteral("C")),
                  QString::fromUtf8(c.errores).isEmpty())
            << c.ejercicio << c.periodo << c.cambio;
        EXPECT_EQ(Errores(*lista), QString::fromUtf8(c.errores)) << c.ejercicio << c.periodo << c.cambio;
    }
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Declaration rule ------------------------------------------------------------------------

TEST_F(ReglasPeriodo, LaReglaDeDeclaracionAdmiteSolo2012AnualOCuartoY2013AnualOTrimestral)
{
    // Error 4 is for an exercise other than 2012 and 2013, and 3 for a period that the exercise
    // doesn't admit. Both hold 2013 as value, whatever exercise was given. "12" of 2012 is refused
    // although it ends in the same month as "4T", so it is the code that counts and not the date.
    // An exercise of 0 is taken as missing: its error 1 has an empty value, and error 4 follows.
    const struct {
        int ejercicio;
        const char *periodo, *errores;
    } casos[] = {
        {2012, "1T", "3|DECLARACION|EJERCICIO|2013"},
        {2013, "03", "3|DECLARACION|EJERCICIO|2013"},
        {2012, "12", "3|DECLARACION|EJERCICIO|2013"},
        {2011, "0A", "4|DECLARACION|EJERCICIO|2013"},
        {2014, "1T", "4|DECLARACION|EJERCICIO|2013"},
        {2012, "4T", ""},
        {2012, "0A", ""},
        {2013, "0A", ""},
        {2013, "2T", ""},
        {2013, "4T", ""},
        // A missing obligatory field adds its error 1, and the rest still runs.
        {2013, "", "1|DECLARACION|COD_PERIODO|,3|DECLARACION|EJERCICIO|2013"},
        {0, "1T", "1|DECLARACION|EJERCICIO|,4|DECLARACION|EJERCICIO|2013"},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        auto lista = g.objGestorErrores->objCrearListaErrores();
        EXPECT_EQ(validador.booValidarDeclaracion(*DeclaracionRegla(c.ejercicio, c.periodo), *lista),
                  QString::fromUtf8(c.errores).isEmpty())
            << c.ejercicio << c.periodo;
        EXPECT_EQ(Errores(*lista), QString::fromUtf8(c.errores)) << c.ejercicio << c.periodo;
    }
    // An amount beyond its digits fails the rule too.
    auto lista = g.objGestorErrores->objCrearListaErrores();
    const vb::CollectionPtr d = DeclaracionRegla(2013, "1T");
    // Fourteen digits before the decimal point. Exercise and period are valid, so the amount is
    // the only thing changed from a declaration that passes.
    d->SetItem(QStringLiteral("TOT_BASE_OPER"), QVariant::fromValue(Importe(QStringLiteral("10000000000000"))));
    EXPECT_FALSE(validador.booValidarDeclaracion(*d, *lista));
    // Only the start is compared, which leaves open how the amount is written in the record.
    EXPECT_TRUE(Errores(*lista).startsWith(QStringLiteral("47|DECLARACION|TOT_BASE_OPER|")))
        << qPrintable(Errores(*lista));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ReglasPeriodo, ValidarLaDeclaracionMuestraSuPrimerErrorYDevuelveSuPropiedad)
{
    // The same fault is shown once in each language, and the text must follow the language passed
    // to booVALIDAR, while the property returned stays the same.
    const struct {
        const char *idioma, *texto;
    } casos[] = {{"C", "Campo: Ejercicio"}, {"E", "Eremua: Ekitaldia"}};
    for (const auto& c : casos) {
        // Exercise 2011 is outside what the declaration rule admits, so the first error is on
        // EJERCICIO even though "0A" is a valid period code.
        vb::Collection datos = Datos(QStringLiteral("B12345674"), 2011, QStringLiteral("0A"), 1);
        QString propiedad;
        MessageRecorder rec;
        // The expected text has to be announced before the call that shows it. The recorder lives
        // for one pass of the loop, so a message from one language can't satisfy the other.
        rec.Expect(QString::fromUtf8(c.texto));
        EXPECT_FALSE(clsDeclaracion().booVALIDAR(datos, QString::fromUtf8(c.idioma), &propiedad));
        rec.VerifyAllShown();
        EXPECT_EQ(propiedad, QStringLiteral("EJERCICIO"));
    }
    vb::Collection datos = Datos(QStringLiteral("B12345674"), 2012, QStringLiteral("4T"), 1);
    MessageRecorder rec;
    // The property is optional, and a valid declaration must show no message.
    EXPECT_TRUE(clsDeclaracion().booVALIDAR(datos, QStringLiteral("C")));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Lists, half-year and last month ---------------------------------------------------------

TEST_F(ReglasPeriodo, UnCodigoEstaEnUnaListaSoloTalCualSeEscribe)
{
    // No trimming and no change of case: "0a" and "1T " are refused although "0A" and "1T" are in
    // the list. A list without months refuses "01", and an empty list refuses everything.
    EXPECT_TRUE(validador.booValidarCodPeriodo(Lista("PERIODOS"), QStringLiteral("0A")));
    EXPECT_TRUE(validador.booValidarCodPeriodo(Lista("PERIODOS"), QStringLiteral("12")));
    EXPECT_FALSE(validador.booValidarCodPeriodo(Lista("PERIODOS"), QStringLiteral("0a")));
    EXPECT_FALSE(validador.booValidarCodPeriodo(Lista("PERIODOS"), QStringLiteral("1T ")));
    EXPECT_FALSE(validador.booValidarCodPeriodo(Lista("PERIODOS_NOMENSUAL"), QStringLiteral("01")));
    EXPECT_TRUE(validador.booValidarCodPeriodo(Lista("PERIODOS_NOMENSUAL"), QStringLiteral("4T")));
    EXPECT_FALSE(validador.booValidarCodPeriodo(vb::Collection(), QStringLiteral("1T")));
    // By the entries' keys: PERIODOS_MESFIN is keyed by code, PERIODOS by order.
    MessageRecorder rec;
    // This rule looks for a key and not for a code. "17" is found in PERIODOS because it is the
    // key of the last of the seventeen entries, and "1T" is not found there because it is the
    // content of an entry.
    EXPECT_TRUE(validador.booValidarPeriodo(Lista("PERIODOS_MESFIN"), QStringLiteral("2T")));
    EXPECT_FALSE(validador.booValidarPeriodo(Lista("PERIODOS_MESFIN"), QStringLiteral("5T")));
    EXPECT_TRUE(validador.booValidarPeriodo(Lista("PERIODOS"), QStringLiteral("17")));
    EXPECT_FALSE(validador.booValidarPeriodo(Lista("PERIODOS"), QStringLiteral("1T")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ReglasPeriodo, ElMesFinalYElSegundoSemestreSiguenAlCalendario)
{
    MessageRecorder rec;
    for (const QString& codigo : Codigos()) {
        const int mes = MesFinCalendario(codigo);
        // The last month is found in either case of the letter, so both spellings of each code
        // must give the same month. For the months, which have no letter, the two are equal.
        for (const QString& escrito : {codigo, codigo.toLower()}) {
            // With the last argument true the description must not be touched, so it starts with a
            // text that no list gives.
            QString descripcion = QStringLiteral("sin tocar");
            bool encontrado = false;
            EXPECT_EQ(validador.lngMesFin(descripcion, encontrado, QStringLiteral("C"), escrito, true), mes)
                << qPrintable(escrito);
            EXPECT_TRUE(encontrado) << qPrintable(escrito);
            EXPECT_EQ(descripcion, QStringLiteral("sin tocar"));
        }
        // "0A" counts as second half because it ends in December. The codes below show that this
        // check, unlike the last month, needs the exact spelling: "3t" and " 3T" are false.
        EXPECT_EQ(validador.booSegundoSemestre(codigo), mes > 6) << qPrintable(codigo);
    }
    for (const char* otro : {"", "06", "0a", "3t", " 3T", "13"})
        EXPECT_FALSE(validador.booSegundoSemestre(QString::fromUtf8(otro))) << otro;

    // The description in the language, unless only the code is asked for.
    const struct {
        // With "2t" the month is found but the description comes back empty, so the description
        // look-up needs the exact code where the month doesn't. An unknown or empty code gives
        // month 0, clears the description and sets the flag to false.
        const char *idioma, *codigo, *descripcion;
        int mes;
        bool encontrado;
    } casos[] = {{"C", "2T", "SEGUNDO TRIMESTRE", 6, true},
                 {"E", "2T", "BIGARREN HIRUHILEKOA", 6, true},
                 {"C", "2t", "", 6, true},
                 {"C", "5T", "", 0, false},
                 {"C", "", "", 0, false}};
    for (const auto& c : casos) {
        QString descripcion = QStringLiteral("antes");
        // Starts as the opposite of what is expected, so a call that doesn't set the flag fails
        // the test.
        bool encontrado = !c.encontrado;
        EXPECT_EQ(validador.lngMesFin(descripcion, encontrado, QString::fromUtf8(c.idioma), QString::fromUtf8(c.codigo),
                                      false),
                  c.mes)
            << c.codigo;
        EXPECT_EQ(encontrado, c.encontrado) << c.codigo;
        EXPECT_EQ(descripcion, QString::fromUtf8(c.descripcion)) << c.codigo;
    }
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
