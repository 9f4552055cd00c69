// The print job's parameters: definitions from a table, values from an INI file (or the entry side),
// their checks and their reads by name.
#include "ReferenciaImpresion.h"

#include "DKPRN_GMI/ParameterEntry.h"
#include "DKPRN_GMI/TzkProvider.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "support/MessageRecorder.h"
#include "win/ProfileIni.h"

#include <gtest/gtest.h>

using DKPRN_GMI::clsGestorParametros;
using dkprn_test::DefinicionParametro;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// An entry side that plays the window half: it answers a fixed default printer and, for a load
// without a file, hands back the file it was given.
class EntradaDePrueba : public DKPRN_GMI::ParameterEntry {
public:
    // Left unset, it plays a system with no default printer.
    QString impresora;
    QString fichero;
    bool aceptado = true;
    // When false, AskParameters fails before it writes either output, so the caller keeps whatever
    // it had put in them.
    bool construida = true;
    // Counts the failed calls too, since it is raised before construida is looked at.
    int llamadas = 0;
    bool AskParameters(bool, const vb::CollectionPtr& definiciones, bool& accepted, QString& file) override
    {
        ++llamadas;
        // The definitions must reach the entry side as a real collection on each call, even when
        // the form then fails.
        EXPECT_TRUE(definiciones);
        if (!construida)
            return false;
        accepted = aceptado;
        file = fichero;
        return true;
    }
    QString DefaultPrinterName() const override { return impresora; }
};

class ParametrosImpresion : public ::testing::Test {
protected:
    // The installed entry lives outside the fixture, so without this reset it would answer in the
    // tests that follow and change their default printer.
    void TearDown() override { DKPRN_GMI::SetParameterEntry(nullptr); }
    EntradaDePrueba& Instalar()
    {
        // The reference is taken before the pointer is moved away. It stays usable while this
        // entry is the installed one, that is, until another call of Instalar or TearDown replaces
        // it.
        auto entrada = std::make_unique<EntradaDePrueba>();
        EntradaDePrueba& e = *entrada;
        DKPRN_GMI::SetParameterEntry(std::move(entrada));
        return e;
    }
    void Escribir(const QString& clave, const QString& valor)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // as failed but goes on.
        ASSERT_TRUE(win::WriteProfileString(fichero, QStringLiteral("Parametros"), clave, valor));
    }
    bool Cargar(clsGestorParametros& g, const QString& ruta)
    {
        // Starts at false so that the check below proves the load itself set it: a load from a
        // named file counts as accepted, even if the file does not exist. The result is handed
        // back for the caller to judge.
        bool aceptado = false;
        const bool ok = g.booCargar_FicParametros(ruta, aceptado);
        EXPECT_TRUE(aceptado);
        return ok;
    }

    // Must stay declared before fichero, whose initializer calls dir.file; members are built in
    // the order of declaration.
    ScratchDir dir;
    // Only a path: the file does not exist until a test calls Escribir, and a test that never does
    // reads the defaults alone.
    QString fichero = dir.file(QStringLiteral("TZK_PAR.TMP"));
    dao::DBEngine motor;
    MessageRecorder cajas;
};

// The twelve of the table we ship, with the default each one takes from it.
const std::pair<const char*, const char*> kDefectosEnviados[] = {
    {"F_DATOS", "-"},     {"F_ERRORES", ""},           {"F_INTERNET", ""}, {"F_PDF", ""},
    {"IDIOMA", "C"},      {"IMPRESORA", ""},           {"COP_INT", "0"},   {"COP_ADM", "0"},
    {"SOLO_UN_DOC", "N"}, {"TIPO_CARACTERES", "ANSI"}, {"UNIDAD", ""},     {"TIPO_ORIGEN", "I"},
};

} // namespace

TEST_F(ParametrosImpresion, AMissingFileGivesEveryDefaultOfTheShippedTable)
{
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_PARAMETROS")));
    // A missing file is not a failure. Each parameter takes its default, and the path is kept as
    // given.
    EXPECT_TRUE(Cargar(g, dir.file(QStringLiteral("no_existe.ini"))));
    EXPECT_EQ(g.strFicheroParametros, dir.file(QStringLiteral("no_existe.ini")));
    for (const auto& [nombre, defecto] : kDefectosEnviados)
        EXPECT_EQ(g.strParametro(QString::fromLatin1(nombre)), QString::fromLatin1(defecto)) << nombre;
    // TZK is not among the twelve rows yet answers by name, with N when the file does not give it.
    EXPECT_EQ(g.strParametro(QStringLiteral("tzk")), QStringLiteral("N"));
    // The errors file is the one text the module cannot do without.
    QString error;
    // F_ERRORES is required and its default is empty, so the defaults alone do not validate. The
    // text names the key of the INI file, FICHEROERRORES, and not the parameter's name, because
    // the key is what a user can find in the file.
    EXPECT_FALSE(g.booValidarParametros(error));
    EXPECT_EQ(error, QStringLiteral("Error en Fichero de Parámetros. Se espera un valor en la entrada 'FICHEROERRORES' "
                                    "de la sección 'Parametros'"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ParametrosImpresion, ValuesAreReadByNameWithoutCaseAndAnEmptyKeyTakesTheDefault)
{
    // The file is written by key and read by name: FICHERODATOS here is F_DATOS below. The
    // definitions table joins the two. Neither keys nor names depend on case, as the lower-case
    // ficheroerrores shows.
    Escribir(QStringLiteral("FICHERODATOS"), QStringLiteral("/datos/TZK_DAT.TMP"));
    Escribir(QStringLiteral("ficheroerrores"), QStringLiteral("/datos/TZK_ERR.TMP"));
    // With no text under its key, IDIOMA must read as the table's default, C, and not as empty.
    Escribir(QStringLiteral("IDIOMA"), QString());
    // Blanks around a value are dropped, so this one reads as "2" and as the number 2. The " s "
    // of TZK is also upper-cased and makes BooTzk true.
    Escribir(QStringLiteral("CopiasInteresado"), QStringLiteral("  2 "));
    Escribir(QStringLiteral("TZK"), QStringLiteral(" s "));
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_PARAMETROS")));
    ASSERT_TRUE(Cargar(g, fichero));
    EXPECT_EQ(g.strParametro(QStringLiteral("f_datos")), QStringLiteral("/datos/TZK_DAT.TMP"));
    EXPECT_EQ(g.strParametro(QStringLiteral("F_ERRORES")), QStringLiteral("/datos/TZK_ERR.TMP"));
    EXPECT_EQ(g.strParametro(QStringLiteral("IDIOMA")), QStringLiteral("C"));
    EXPECT_EQ(g.strParametro(QStringLiteral("COP_INT")), QStringLiteral("2"));
    EXPECT_EQ(g.lngParametro(QStringLiteral("cop_int")), 2);
    EXPECT_EQ(g.strParametro(QStringLiteral(" tzk ")), QStringLiteral("S"));
    EXPECT_TRUE(g.BooTzk());
    EXPECT_FALSE(g.BooAbrirPDF());
    QString error;
    // Passes here, unlike with the defaults alone, because the errors file now has a value.
    EXPECT_TRUE(g.booValidarParametros(error));
    EXPECT_EQ(error, QString());
    // strParametroCont looks for the sequence as a number.
    EXPECT_EQ(g.strParametroCont(2), QStringLiteral("/datos/TZK_ERR.TMP"));
    // A sequence with no row answers empty without a box; the zero count at the end covers it.
    EXPECT_EQ(g.strParametroCont(99), QString());
    // The helpers that read BooTzk by name reach it through its one-member interface.
    vb::Object& objeto = g;
    // A cast across from one base to another, which works only if the object's class derives
    // publicly from TzkProvider. Dropping that base would still compile here and give a null
    // pointer at run time.
    auto* tzk = dynamic_cast<DKPRN_GMI::TzkProvider*>(&objeto);
    ASSERT_NE(tzk, nullptr);
    EXPECT_TRUE(tzk->BooTzk());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ParametrosImpresion, ValidationNamesKeyAndSectionAndReportsOnlyTheFirstFailureInSequenceOrder)
{
    struct Caso {
        const char* valor;
        const char* obligatorio;
        const char* texto; // "" passes
    };
    // "S" asks a number above 0, so an empty value fails with the same text as 0. "N" lets empty
    // and 0 through but still refuses what is not a number. The decimal comma of "2,5" is accepted
    // as numeric.
    const Caso casos[] = {
        {"0", "S", "Se espera un valor numérico mayor que 0"},
        {"", "S", "Se espera un valor numérico mayor que 0"},
        {"-1", "S", "Se espera un valor numérico mayor que 0"},
        {"x", "S", "No hay un dato numérico"},
        {"3", "S", ""},
        {"", "N", ""},
        {"0", "N", ""},
        {"x", "N", "No hay un dato numérico"},
        {"2,5", "s", ""}, // only "S" makes a parameter required
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + "/" + c.obligatorio);
        // A fresh directory for each case keeps the table and the INI file of one case from
        // reaching the next.
        ScratchDir d;
        const QString ini = d.file(QStringLiteral("p.ini"));
        win::WriteProfileString(ini, QStringLiteral("Parametros"), QStringLiteral("Copias"),
                                QString::fromUtf8(c.valor));
        clsGestorParametros g;
        // The row reads as name, key in the file, default, required flag and data type, with the
        // sequence last. The default is empty, so the empty value of a case stays empty when it is
        // checked.
        ASSERT_TRUE(g.booCargarConfiguracion(
            dkprn_test::TablaParametros(motor, d, {{"COPIAS", "Copias", "", c.obligatorio, "NUM", "TXT", 1}}),
            QStringLiteral("PARAMETROS")));
        ASSERT_TRUE(Cargar(g, ini));
        // Filled beforehand so that the passing cases prove the text is cleared, not just left
        // alone.
        QString error = QStringLiteral("antes");
        // An empty texto has its terminator as first character, so the expected error is empty and
        // the call must answer True.
        const QString esperado = *c.texto
                                     ? QStringLiteral("Error en Fichero de Parámetros. ") + QString::fromUtf8(c.texto) +
                                           QStringLiteral(" en la entrada 'Copias' de la sección 'Parametros'")
                                     : QString();
        EXPECT_EQ(g.booValidarParametros(error), esperado.isEmpty());
        EXPECT_EQ(error, esperado);
    }

    // Rows stored out of order: the sequence decides which failure is reported.
    clsGestorParametros g;
    // In sequence order: TEXTO (1) and OTRO (2) are optional and empty, so they pass; A (3) holds
    // "x" where a number is needed and fails; B (7) is required and empty and would fail too, but
    // comes later. B is stored first, so checking in stored order would report ClaveB instead.
    ASSERT_TRUE(g.booCargarConfiguracion(dkprn_test::TablaParametros(motor, dir,
                                                                     {
                                                                         {"B", "ClaveB", "", "S", "TXT", "TXT", 7},
                                                                         {"TEXTO", "Libre", "", "N", "TXT", "TXT", 1},
                                                                         {"A", "ClaveA", "x", "N", "NUM", "TXT", 3},
                                                                         {"OTRO", "Otro", "", "N", "FECHA", "TXT", 2},
                                                                     }),
                                         QStringLiteral("PARAMETROS")));
    // This file was never written, so the "x" of ClaveA comes from its default: defaults are
    // checked like values read from the file.
    ASSERT_TRUE(Cargar(g, fichero));
    QString error;
    EXPECT_FALSE(g.booValidarParametros(error));
    EXPECT_EQ(error,
              QStringLiteral("Error en Fichero de Parámetros. No hay un dato numérico en la entrada 'ClaveA' de la "
                             "sección 'Parametros'"));
}

TEST_F(ParametrosImpresion, ATzkRowGetsItsBoxWhileTheOthersLoadAndARepeatedNameFails)
{
    clsGestorParametros g;
    // The boxes come in row order: " tzk " is refused first, being recognised despite its blanks
    // and case, then "f_datos" clashes with the F_DATOS of the first row.
    cajas.Expect(QStringLiteral("No se puede utilizar TZK como parametro"), vb::vbOK, QStringLiteral("DKPRN_GMI"));
    cajas.Expect(QStringLiteral(""), vb::vbOK, QStringLiteral("Cargar Configuración"));
    // False although the good rows are in: IDIOMA comes after both bad rows and can still be read
    // below. A caller that ignores the result works with a partial list.
    EXPECT_FALSE(
        g.booCargarConfiguracion(dkprn_test::TablaParametros(motor, dir,
                                                             {
                                                                 {"F_DATOS", "FICHERODATOS", "-", "N", "TXT", "SFC", 1},
                                                                 {" tzk ", "TZK", "N", "N", "TXT", "TXT", 2},
                                                                 {"f_datos", "Otra", "", "N", "TXT", "TXT", 3},
                                                                 {"IDIOMA", "IDIOMA", "C", "S", "TXT", "TXT", 4},
                                                             }),
                                 QStringLiteral("PARAMETROS")));
    EXPECT_EQ(cajas.Count(), 2);
    cajas.Clear();
    ASSERT_TRUE(Cargar(g, fichero));
    // The first row keeps its place. Had the repeated one replaced it, the answer would be its
    // empty default.
    EXPECT_EQ(g.strParametro(QStringLiteral("F_DATOS")), QStringLiteral("-"));
    EXPECT_EQ(g.strParametro(QStringLiteral("IDIOMA")), QStringLiteral("C"));
    EXPECT_EQ(g.strParametroCont(1), QStringLiteral("-"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ParametrosImpresion, BooTzkOnAFreshObjectShowsItsBoxAndAnswersFalse)
{
    clsGestorParametros g;
    cajas.Expect(QStringLiteral("No se puede recupera Tzk antes de cargar el fichero de parámetros"), vb::vbOK,
                 QStringLiteral("DKPRN_GMI"));
    // Until parameters are loaded, TZK has no value; the question is answered with False and a
    // box, not with a silent default.
    EXPECT_FALSE(g.BooTzk());
    cajas.Expect(QStringLiteral("No se puede recupera Tzk"));
    // Reading TZK by name ends in the same check, so it warns as well and turns the False into
    // "N".
    EXPECT_EQ(g.strParametro(QStringLiteral("TZK")), QStringLiteral("N"));
    cajas.Expect(QStringLiteral("No se puede recupera Tzk"));
    // BooAbrirPDF depends on TZK too, and so shows the same box on a fresh object.
    EXPECT_FALSE(g.BooAbrirPDF());
}

TEST_F(ParametrosImpresion, ThePrinterDefaultIsTheEntrySidesDefaultPrinterOrEmptyWithoutIt)
{
    // The default is a marker to be replaced, recognised with blanks around it and in lower case.
    const dao::DatabasePtr tabla =
        dkprn_test::TablaParametros(motor, dir, {{"IMPRESORA", "IMPRESORA", " $(printer) ", "N", "TXT", "PRI", 1}});
    // Each call builds a new object from the same table, so a default worked out in one call
    // cannot be carried over to the next.
    const auto cargar = [&] {
        clsGestorParametros g;
        EXPECT_TRUE(g.booCargarConfiguracion(tabla, QStringLiteral("PARAMETROS")));
        EXPECT_TRUE(Cargar(g, fichero));
        return g.strParametro(QStringLiteral("IMPRESORA"));
    };
    // Nothing is installed yet, so the marker becomes empty; its own text must not come out as a
    // printer name.
    EXPECT_EQ(cargar(), QString());
    Instalar().impresora = QStringLiteral("HP LASER");
    EXPECT_EQ(cargar(), QStringLiteral("HP LASER"));
    // A value in the file wins over the entry side's printer, which is still installed.
    Escribir(QStringLiteral("IMPRESORA"), QStringLiteral("TINTA"));
    EXPECT_EQ(cargar(), QStringLiteral("TINTA"));
}

TEST_F(ParametrosImpresion, WithoutAFileTheEntrySideGivesTheFileAndWhetherItWasAccepted)
{
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_PARAMETROS")));
    bool aceptado = false;
    // Nothing installed: the load fails as a form whose rows were not built.
    cajas.Expect(QStringLiteral("formulario de entrada de parámetros"), vb::vbOK, QStringLiteral("booCrearControles"));
    // An empty path is what sends the load to the entry side. The accepted flag comes back True
    // even on this failure, so it cannot stand for the result; a caller has to look at both.
    EXPECT_FALSE(g.booCargar_FicParametros(QString(), aceptado));
    EXPECT_TRUE(aceptado);

    EntradaDePrueba& entrada = Instalar();
    entrada.construida = false;
    // Set back to False because the entry fails without touching it: the True that follows can
    // only come from the load itself.
    aceptado = false;
    EXPECT_FALSE(g.booCargar_FicParametros(QString(), aceptado));
    EXPECT_TRUE(aceptado);

    entrada.construida = true;
    entrada.fichero = fichero;
    entrada.aceptado = false;
    Escribir(QStringLiteral("IDIOMA"), QStringLiteral("E"));
    EXPECT_TRUE(g.booCargar_FicParametros(QString(), aceptado));
    EXPECT_FALSE(aceptado); // a cancelled form still lets the file be read
    // E is the value just written to the file, not the default C, so the file was really read
    // after the cancelled form.
    EXPECT_EQ(g.strParametro(QStringLiteral("IDIOMA")), QStringLiteral("E"));
    EXPECT_EQ(g.strFicheroParametros, fichero);
    // One call with the rows not built and one cancelled; the first load ran before the entry was
    // installed.
    EXPECT_EQ(entrada.llamadas, 2);

    // The form was built and answered but named no file, and that alone makes the load fail.
    entrada.fichero.clear();
    EXPECT_FALSE(g.booCargar_FicParametros(QString(), aceptado));
}

TEST_F(ParametrosImpresion, ChangedDefaultsAndWrittenValues)
{
    clsGestorParametros g;
    ASSERT_TRUE(g.booCargarConfiguracion(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_PARAMETROS")));
    // These replace the table's defaults, so they have to come after the configuration and before
    // the load that turns defaults into values. The INI file does not exist here, so the defaults
    // are what is read back.
    g.FicheroDatosDefecto(QStringLiteral("/tmp/DATOS.TXT"), QStringLiteral("f_datos"));
    g.FicheroLOGDefecto(QStringLiteral("/tmp/ERRORES.TXT"), QStringLiteral("F_ERRORES"));
    cajas.Expect(QStringLiteral(""), vb::vbOK, QStringLiteral("Establecer valor Parámetro"));
    // An unknown name gets a box and changes nothing else: the two defaults set before it still
    // hold.
    g.FicheroDatosDefecto(QStringLiteral("x"), QStringLiteral("NO_HAY"));
    ASSERT_TRUE(Cargar(g, fichero));
    EXPECT_EQ(g.strParametro(QStringLiteral("F_DATOS")), QStringLiteral("/tmp/DATOS.TXT"));
    EXPECT_EQ(g.strParametro(QStringLiteral("F_ERRORES")), QStringLiteral("/tmp/ERRORES.TXT"));
    QString error;
    // The new default of F_ERRORES fills the one required text that was empty in the shipped
    // table.
    EXPECT_TRUE(g.booValidarParametros(error)) << error.toStdString();

    // With two arguments strParametro writes and with one it reads. The old value is removed
    // before the new one is stored, which is why a name not there yet shows a box but is stored
    // all the same.
    g.strParametro(QStringLiteral("idioma"), QStringLiteral("E"));
    EXPECT_EQ(g.strParametro(QStringLiteral("IDIOMA")), QStringLiteral("E"));
    // A name without a value: the box of the failed removal, then the value is stored.
    cajas.Expect(QStringLiteral(""), vb::vbOK, QStringLiteral("Establecer valor Parámetro"));
    g.strParametro(QStringLiteral("NUEVO"), QStringLiteral("7"));
    EXPECT_EQ(g.lngParametro(QStringLiteral("nuevo")), 7);
    // One box for NO_HAY and one for NUEVO; replacing the existing IDIOMA showed none.
    EXPECT_EQ(cajas.Count(), 2);
}

TEST_F(ParametrosImpresion, NumbersRoundHalvesToEvenAndFailuresAnswerZeroOrEmptyAfterABox)
{
    clsGestorParametros g;
    // Boxes are let through here without being announced, so that the loops can look at the count
    // and the last title themselves.
    cajas.AllowAny();
    g.strParametro(QStringLiteral("V"), QString()); // a new name: the box of the failed removal
    // Exact halves go to the even neighbour: 2,5 gives 2, 3,5 gives 4 and -2,5 gives -2. Rounding
    // halves up would give 3 and 4, and cutting the decimals 2 and 3. The comma is the decimal
    // sign.
    for (const auto& [valor, numero] : {std::pair{"2,5", 2}, {"3,5", 4}, {"-2,5", -2}, {"7", 7}, {" 12 ", 12}}) {
        g.strParametro(QStringLiteral("V"), QString::fromUtf8(valor));
        cajas.Clear();
        EXPECT_EQ(g.lngParametro(QStringLiteral("V")), numero) << valor;
        EXPECT_EQ(cajas.Count(), 0) << valor;
    }
    // Text, an empty value and a number too big for 32 bits (the largest is 2147483647) all answer
    // 0, so a caller can tell them from a real 0 only by the box.
    for (const char* malo : {"x", "", "99999999999"}) {
        g.strParametro(QStringLiteral("V"), QString::fromUtf8(malo));
        // Drops what the write may have shown, so that the count belongs to the read alone.
        cajas.Clear();
        EXPECT_EQ(g.lngParametro(QStringLiteral("V")), 0) << malo;
        // ASSERT rather than EXPECT, since Last needs at least one box to look at.
        ASSERT_EQ(cajas.Count(), 1) << malo;
        EXPECT_EQ(cajas.Last().title, QStringLiteral("lngParametro"));
    }
    cajas.Clear();
    EXPECT_EQ(g.strParametro(QStringLiteral("NO_HAY")), QString());
    ASSERT_EQ(cajas.Count(), 1);
    EXPECT_EQ(cajas.Last().title, QStringLiteral("strParametro"));
}

TEST_F(ParametrosImpresion, ATableThatCannotBeReadFailsWithItsBoxAndAnEmptyOneLoads)
{
    clsGestorParametros g;
    // Two boxes in this order: the one of the failed query, then the module's own.
    cajas.Expect(QStringLiteral(""))
        .Expect(QStringLiteral("Error al cargar la lista de parámetros."), vb::vbOK, QStringLiteral("DKPRN_GMI"));
    EXPECT_FALSE(g.booCargarConfiguracion(dkprn_test::AbrirReferencia(motor), QStringLiteral("NO_EXISTE")));
    // Checked here, before the second half, so that both boxes are known to come from the failed
    // load.
    cajas.VerifyAllShown();

    // The same object can be configured again after a failure, and a table without rows is a
    // success.
    ASSERT_TRUE(g.booCargarConfiguracion(dkprn_test::TablaParametros(motor, dir, {}), QStringLiteral("PARAMETROS")));
    EXPECT_TRUE(Cargar(g, QStringLiteral("cualquiera")));
    QString error;
    // With no definitions there is nothing to check, so validation passes.
    EXPECT_TRUE(g.booValidarParametros(error));
}
