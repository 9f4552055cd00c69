// The operator group of a declaration: the kind of each record, the record checks, the pairs of
// rectification records, the exercise, period and key rules, and the counts and sums of the sound
// records.
#include "RegistrosTrabajo.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"

#include <QFile>
#include <QProcess>

namespace registros_trabajo {

using testing_support::MessageRecorder;

// Parses an amount in euros for comparison with the group's sums. A text that does not parse is
// recorded as a failed expectation, but the function still returns, so the test goes on with
// whatever c then holds.
vb::Currency Euros(const char* texto)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(QString::fromUtf8(texto), c));
    return c;
}

// Codes pile up during a test, so antes marks how many have been looked at and Nuevos() hands out
// the rest. Nuevos() also moves the mark: call it once after the step under test and keep its
// result if it is needed twice. grupo is a plain pointer to an object that declaracion owns, so it
// must not be used after declaracion is released.
class GrupoOperadores : public RegistrosTrabajo {
protected:
    // A declaration of 2013 "2T" whose record "1" was taken.
    void SetUp() override
    {
        Declarante d;
        d.periodo = QStringLiteral("2T");
        declaracion = DeclaracionCargada(d, QStringLiteral("REFG"));
        grupo = declaracion->objOperador.get();
        // Codes registered while record "1" was loading fall before the mark, which keeps them out
        // of a test's first Nuevos().
        antes = Codigos().size();
    }
    // The codes registered since the last call.
    QStringList Nuevos()
    {
        const QStringList todos = Codigos();
        const QStringList nuevos = todos.mid(antes);
        antes = todos.size();
        return nuevos;
    }
    // Takes a copy because booValidar writes the record's kind into its first character. Callers
    // can therefore pass temporaries and use the same text again.
    bool Validar(QString registro) { return grupo->booValidar(registro); }

    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> declaracion;
    DKPRN_Trabajo::clsGrupoOperadores* grupo = nullptr;
    qsizetype antes = 0;
};

TEST_F(GrupoOperadores, TheBaseFieldDecidesTheKind)
{
    MessageRecorder rec;
    rec.AllowAny();
    const QString operacion = RegistroOperacion({}, 123456);
    // Positions count from 0. The changes at 133 and 140 both fall inside the base that decides
    // the kind, and one character that is not a digit is enough for a "9". Cut to 133 characters,
    // the record has no position 133 to look at and comes out as a "2".
    struct Caso {
        const char* nombre;
        QString registro;
        QChar tipo;
    } casos[] = {
        {"digits", operacion, u'2'},
        {"a blank", QString(operacion).replace(140, 1, u' '), u'9'},
        {"a sign", QString(operacion).replace(133, 1, u'-'), u'9'},
        {"rectification", RegistroRectificacion({}, 2013, "1T", 100, 50), u'9'},
        {"shorter than 134", operacion.left(133), u'2'},
    };
    for (Caso& c : casos) {
        // The call goes straight to booValidar because the copy made by Validar would hide the
        // rewritten first character.
        grupo->booValidar(c.registro);
        EXPECT_EQ(c.registro.at(0), c.tipo) << c.nombre;
    }
}

TEST_F(GrupoOperadores, SoundRecordsAreCountedAndSummed)
{
    MessageRecorder rec;
    // The presentation's counter may already include records from the fixture's load, so the test
    // compares differences instead of absolute values.
    const qint32 registrosAntes = pres.lngNumReg;
    Operador o;
    for (const char* clave : {"E", "A", "S"}) {
        o.clave = QString::fromUtf8(clave);
        EXPECT_TRUE(Validar(RegistroOperacion(o, 123456))) << clave;
    }
    o.clave = QStringLiteral("E");
    // Amounts are in cents, with the rectified base first and the previously declared base second.
    // 1000 and 900 add 10.00 to curImp_Rect: the rectified base itself, not the difference of
    // 1.00.
    EXPECT_TRUE(Validar(RegistroRectificacion(o, 2013, QStringLiteral("1T"), 1000, 900)));
    EXPECT_TRUE(Nuevos().isEmpty()) << qPrintable(Codigos().join(u' '));
    EXPECT_EQ(grupo->intTotal_Intra, 3);
    // Three operations of 123456 cents give 3 x 1234.56 = 3703.68.
    EXPECT_EQ(grupo->curImp_Intra, Euros("3703.68"));
    EXPECT_EQ(grupo->intTotal_Rect, 1);
    EXPECT_EQ(grupo->curImp_Rect, Euros("10.00"));
    // 2469.12 is 2 x 1234.56, so one of the three keys is left out of this sum although it counts
    // in curImp_Intra.
    EXPECT_EQ(grupo->curImp_EyPOper, Euros("2469.12"));
    EXPECT_EQ(grupo->curImp_EyPRect, Euros("10.00"));
    EXPECT_EQ(grupo->lngTotalOperadores, 4);
    EXPECT_EQ(pres.lngNumReg - registrosAntes, 4);

    // A faulty operation counts in both record counts and leaves the sums.
    o.pais = QStringLiteral("XX");
    EXPECT_FALSE(Validar(RegistroOperacion(o, 500)));
    EXPECT_FALSE(Nuevos().isEmpty());
    EXPECT_EQ(grupo->lngTotalOperadores, 5);
    EXPECT_EQ(pres.lngNumReg - registrosAntes, 5);
    EXPECT_EQ(grupo->intTotal_Intra, 3);
    EXPECT_EQ(grupo->curImp_Intra, Euros("3703.68"));
    EXPECT_EQ(grupo->intTotal_Rect_Datos, 0);
}

TEST_F(GrupoOperadores, ABlankDeclarantNumberGivesOnly839)
{
    MessageRecorder rec;
    Operador o;
    o.nif = QString();
    EXPECT_FALSE(Validar(RegistroOperacion(o, 100)));
    // Comparing the whole list also proves that the missing number sets off no further codes.
    EXPECT_EQ(Nuevos(), QStringList{"839"});
    ASSERT_FALSE(Hallazgos().isEmpty());
    const Hallazgo h = Hallazgos().last();
    EXPECT_EQ((QStringList{h.tipo, h.numero, h.referencia}), (QStringList{"GRV", "1", "REFG"}));
}

// A rectification may be split over two records: the first carries just the declared base, the
// second just the rectified base. booOp_Rect_VariosRegistros is true while the second is awaited.
// The steps below share one declaration, so each starts from the state the step before left;
// reordering them changes the expected codes.
TEST_F(GrupoOperadores, RectificationPairs)
{
    MessageRecorder rec;
    Operador a;
    a.clave = QStringLiteral("E");
    Operador b;
    b.numero = QStringLiteral("200000013");
    b.nombre = QStringLiteral("D'ALEMBERT SARL");
    b.clave = QStringLiteral("A");
    const QString periodo = QStringLiteral("1T");
    // A reference, so that each check reads the flag as the last record left it.
    bool& abierto = declaracion->objDeclarante->booOp_Rect_VariosRegistros;

    // A then B, another counterparty: no finding, the pair closes.
    EXPECT_TRUE(Validar(RegistroRectificacion(a, 2013, periodo, 0, 10000)));
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(Validar(RegistroRectificacion(b, 2013, periodo, 12000, 0)));
    EXPECT_FALSE(abierto);
    EXPECT_EQ(Nuevos(), QStringList{});

    // B repeating A's data: 882 and the pair stays open; then B of another period: 884, and it closes.
    Validar(RegistroRectificacion(a, 2013, periodo, 0, 10000));
    // The same counterparty, exercise and period as the first record give 882. Had the opening
    // record before it raised a code, that code would appear in this list too.
    EXPECT_FALSE(Validar(RegistroRectificacion(a, 2013, periodo, 12000, 0)));
    EXPECT_EQ(Nuevos(), QStringList{"882"});
    EXPECT_TRUE(abierto);
    EXPECT_FALSE(Validar(RegistroRectificacion(b, 2012, QStringLiteral("4T"), 12000, 0)));
    EXPECT_EQ(Nuevos(), QStringList{"884"});
    EXPECT_FALSE(abierto);

    // Neither base: 879 and a pair opens, so that an operation then gives 861.
    EXPECT_FALSE(Validar(RegistroRectificacion(a, 2013, periodo, 0, 0)));
    EXPECT_EQ(Nuevos(), QStringList{"879"});
    EXPECT_TRUE(abierto);
    EXPECT_FALSE(Validar(RegistroOperacion(a, 100)));
    EXPECT_EQ(Nuevos(), QStringList{"861"});
    // The second record without its rectified base: 872, still open.
    EXPECT_FALSE(Validar(RegistroRectificacion(b, 2013, periodo, 0, 0)));
    EXPECT_EQ(Nuevos(), QStringList{"872"});
    EXPECT_TRUE(abierto);

    // A first record followed by a complete rectification is dropped without a finding.
    EXPECT_TRUE(Validar(RegistroRectificacion(b, 2013, periodo, 500, 400)));
    EXPECT_FALSE(abierto);
    // A rectified base with no declared base and no pair open: 861.
    EXPECT_FALSE(Validar(RegistroRectificacion(b, 2013, periodo, 500, 0)));
    EXPECT_EQ(Nuevos(), QStringList{"861"});
}

TEST_F(GrupoOperadores, ExercisePeriodAndKeyRulesOfASecondQuarterOf2013)
{
    MessageRecorder rec;
    // Rows are read against a declaration of 2013 "2T". A rectified period must lie before it:
    // "1T" of 2013 passes, while "2T", "0A" and 2014 give 880. Where a row lists two codes, such
    // as 887 and 890 for "01" of 2009, their order is checked as well. The last rows change the
    // key, since some keys are refused for certain years and periods.
    struct Caso {
        int ejercicio;
        const char* periodo;
        const char* clave;
        QStringList codigos;
    } casos[] = {
        {2013, "1T", "E", {}},      {2013, "2T", "E", {"880"}},
        {2013, "0A", "E", {"880"}}, {2014, "1T", "E", {"880"}},
        {2008, "1T", "E", {"887"}}, {2009, "01", "E", {"887", "890"}},
        {2009, "3T", "E", {}},      {2009, "0A", "E", {}},
        {1992, "0A", "E", {"881"}}, {1992, "01", "E", {"881", "890"}},
        {2013, "5T", "E", {"860"}}, {2009, "0A", "S", {"891"}},
        {2010, "0A", "I", {}},      {2011, "2T", "H", {"892"}},
        {2010, "4T", "H", {"892"}}, {2011, "3T", "H", {}},
        {2011, "0A", "H", {}},
    };
    Operador o;
    for (const Caso& c : casos) {
        o.clave = QString::fromUtf8(c.clave);
        // Both bases are filled in, so no pair stays open and the rows do not affect one another.
        const bool correcto = Validar(RegistroRectificacion(o, c.ejercicio, QString::fromUtf8(c.periodo), 100, 50));
        const QStringList nuevos = Nuevos();
        EXPECT_EQ(nuevos, c.codigos) << c.ejercicio << " " << c.periodo << " " << c.clave;
        EXPECT_EQ(correcto, c.codigos.isEmpty()) << c.ejercicio << " " << c.periodo << " " << c.clave;
    }
    // Keys of operations follow the declaration's exercise and period; a small "m" is no "M".
    for (const char* clave : {"M", "m"}) {
        o.clave = QString::fromUtf8(clave);
        EXPECT_TRUE(Validar(RegistroOperacion(o, 100))) << clave;
    }
    EXPECT_EQ(Nuevos(), QStringList{});
}

TEST_F(GrupoOperadores, AMonthlyRectificationUnderAQuarterGives888)
{
    MessageRecorder rec;
    Declarante d;
    d.periodo = QStringLiteral("1T");
    auto otra = DeclaracionCargada(d);
    // Discards the codes registered while the second declaration was loading; the result is
    // dropped on purpose.
    Nuevos();
    QString r = RegistroRectificacion({}, 2012, QStringLiteral("05"), 100, 50);
    EXPECT_FALSE(otra->objOperador->booValidar(r));
    EXPECT_EQ(Nuevos(), QStringList{"888"});
}

TEST_F(GrupoOperadores, ThirtyTwoBitCountsAndDeclarationNumbers)
{
    MessageRecorder rec;
    // 32767 is the largest signed 16-bit value, so one more record of each kind shows that the
    // counters are wider than that. The declaration number 40000 used further down is beyond that
    // range too.
    grupo->intTotal_Intra = 32767;
    grupo->intTotal_Rect = 32767;
    EXPECT_TRUE(Validar(RegistroOperacion({}, 100)));
    EXPECT_TRUE(Validar(RegistroRectificacion({}, 2013, QStringLiteral("1T"), 100, 50)));
    EXPECT_EQ(grupo->intTotal_Intra, 32768);
    EXPECT_EQ(grupo->intTotal_Rect, 32768);
    // A finding of the 40,000th declaration (one of the required values missing) carries its number.
    declaracion->intNumeroDeclaracion = 40000;
    Operador o;
    o.pais = QString();
    EXPECT_FALSE(Validar(RegistroOperacion(o, 100)));
    ASSERT_FALSE(Hallazgos().isEmpty());
    EXPECT_EQ(Hallazgos().last().codigo, QStringLiteral("095"));
    EXPECT_EQ(Hallazgos().last().numero, QStringLiteral("40000"));
    // The number is also handed on to the validator, not just written into the finding.
    EXPECT_EQ(validador->intNumeroDeclaracionProceso(), 40000);
    EXPECT_EQ(rec.Count(), 0);
}

// Runs a script that writes an import file, then passes its lines through the declarant and the
// operator group as a whole declaration. A missing interpreter fails the test; it does not skip
// it.
TEST_F(GrupoOperadores, TheRecordsOfThePublishedDesign)
{
    const QString python = testing_support::PythonWithModule(QStringLiteral("json"));
    ASSERT_FALSE(python.isEmpty());
    const QString fichero = dir.file(QStringLiteral("IMPORTAR.TXT"));
    QProcess proc;
    proc.start(python,
               {testing_support::SourceDir() + QStringLiteral("/tests/DEKOR_2012/Presentacion/fichero_importacion.py"),
                fichero});
    ASSERT_TRUE(proc.waitForFinished(60000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lineas =
        vb::CodePage::FromWindows1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One declarant, four operations and three rectifications.
    ASSERT_EQ(lineas.size(), 8);

    MessageRecorder rec;
    auto d = NuevaDeclaracion();
    bool correcto = true;
    // The declarant is loaded first because the records after it are checked against its exercise
    // and period.
    ASSERT_TRUE(d->objDeclarante->booCargarRegistro(lineas[0], QStringLiteral("1"), correcto));
    for (int i = 1; i < lineas.size(); ++i) {
        // A copy that can be changed: booValidar rewrites the first character, which is checked
        // just below.
        QString r = lineas[i];
        EXPECT_TRUE(d->objOperador->booValidar(r)) << i;
        EXPECT_EQ(r.at(0), i <= 4 ? u'2' : u'9') << i;
    }
    EXPECT_EQ(Codigos(), QStringList{});
    EXPECT_EQ(d->objOperador->intTotal_Intra, 4);
    // Of 1000124.49, 124.44 also counts in curImp_EyPOper, which leaves 1000000.05 under other
    // keys. For the rectifications, 1500.00 of 2000.00 counts in curImp_EyPRect.
    EXPECT_EQ(d->objOperador->curImp_Intra, Euros("1000124.49"));
    EXPECT_EQ(d->objOperador->curImp_EyPOper, Euros("124.44"));
    EXPECT_EQ(d->objOperador->intTotal_Rect, 3);
    EXPECT_EQ(d->objOperador->curImp_Rect, Euros("2000.00"));
    EXPECT_EQ(d->objOperador->curImp_EyPRect, Euros("1500.00"));
    EXPECT_FALSE(d->objDeclarante->booOp_Rect_VariosRegistros);
}

} // namespace registros_trabajo
