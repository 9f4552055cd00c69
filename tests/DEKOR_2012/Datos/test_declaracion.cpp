// The declaration record on a fresh user database: its sequence, load, re-keying, deletion with the
// rows that hang from it, and the sums by key.
#include "Datos/clsDeclaracion.h"

#include "DeclaracionFixture.h"
#include "support/MessageRecorder.h"

using DEKOR_2012_Datos::clsDeclaracion;
using testing_support::MessageRecorder;

namespace {

// The expected rows and import marks below spell this identifier out as text, so a change here has
// to be carried into those literals too.
const QString kNif = QStringLiteral("B12345674");
const QString kOtro = QStringLiteral("X1234567L");

// Turns the stored rows into one line of text that a test compares as a whole: columns joined by
// "|", rows by ",". A missing, extra or wrongly keyed row then shows up in a single comparison.
class RegistroDeclaracion : public DeclaracionFixture {
protected:
    // The rows hanging from declarations: operation and rectification keys with their declaration's.
    QString Hijas()
    {
        // Sorting by all five columns makes the text independent of insertion order. Operations
        // come before the ";" and rectifications after it, so a declaration saved with mark A
        // reads "B12345674|2013|1T|1|OPA;B12345674|2013|1T|1|REA".
        return Filas(QStringLiteral("SELECT [NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [NIF_COM] FROM "
                                    "[OPERACIONES] ORDER BY 1, 2, 3, 4, 5")) +
               u';' +
               Filas(QStringLiteral("SELECT [NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [NIF_COM_D] FROM "
                                    "[RECTIFICACIONES] ORDER BY 1, 2, 3, 4, 5"));
    }
    QString Declaraciones()
    {
        // The key columns fix the order. SUSTITUTIVA comes last and is empty when it was not
        // given, which is why some expected rows end in "|".
        return Filas(QStringLiteral("SELECT [NIF], [EJERCICIO], [PERIODO], [SECUENCIA], [SUSTITUTIVA] FROM "
                                    "[DECLARACIONES] ORDER BY 1, 2, 3, 4"));
    }
    // A declaration with one operation and one rectification under its key.
    void ConHijas(const QString& nif, int ejercicio, const QString& periodo, int secuencia, const QString& marca)
    {
        // The declaration goes in before the two rows that carry its key. The mark tells the rows
        // of several declarations apart afterwards: "A" gives OPA for the operation and REA for
        // the rectification.
        Declaracion(nif, ejercicio, periodo, secuencia);
        Operacion(nif, ejercicio, periodo, secuencia, QStringLiteral("OP") + marca, QStringLiteral("E"),
                  QStringLiteral("1"));
        Rectificacion(nif, ejercicio, periodo, secuencia, QStringLiteral("RE") + marca, QStringLiteral("E"),
                      QStringLiteral("1"));
    }
};

// ---- Sequence --------------------------------------------------------------------------------

TEST_F(RegistroDeclaracion, UnaNuevaSecuenciaSigueALaMasAltaDeSuDeclaranteEjercicioYPeriodo)
{
    // The apostrophe would end a quoted SQL literal early, so this declarant only gets its right
    // sequence if the identifier reaches the query as a value or escaped.
    const QString comilla = QStringLiteral("X'234567L");
    for (const QString& nif : {kNif, kOtro, comilla})
        Declarante(nif);
    // What must not count: another declarant, exercise or period.
    Declaracion(kOtro, 2013, QStringLiteral("1T"), 7);
    Declaracion(kNif, 2012, QStringLiteral("1T"), 8);
    Declaracion(kNif, 2013, QStringLiteral("2T"), 9);
    // Sequences 1 and 3 leave a gap on purpose. The next one must be 4, the highest plus one, and
    // neither 2, the free number, nor 3, the row count plus one.
    Declaracion(kNif, 2013, QStringLiteral("1T"), 1);
    Declaracion(kNif, 2013, QStringLiteral("1T"), 3);
    Declaracion(comilla, 2013, QStringLiteral("4T"), 2);

    // The expected number is the one a new declaration gets. A key without any declaration starts
    // at 1, whether only its period or exercise is unused or the declarant is not stored at all,
    // as with Q0000000J.
    const struct {
        QString nif;
        int ejercicio;
        const char* periodo;
        int esperada;
    } casos[] = {
        {kNif, 2013, "1T", 4},    {kNif, 2013, "3T", 1},  {kNif, 2011, "1T", 1},
        {comilla, 2013, "4T", 3}, {kOtro, 2013, "1T", 8}, {QStringLiteral("Q0000000J"), 2013, "1T", 1},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        // The record starts with sequence 99, which no case expects, so a calculation that left
        // the old value in place would be noticed.
        vb::Collection datos = Datos(c.nif, c.ejercicio, QString::fromUtf8(c.periodo), 99);
        clsDeclaracion declaracion;
        // This method only reads the highest stored sequence, 3 for the first case, and gives 0
        // when there is none. CalcularSecuencia then writes the number after it, 4, into the
        // DECLARACION item.
        EXPECT_EQ(declaracion.lngSecuencia(datos), c.esperada - 1) << qPrintable(c.nif) << c.periodo;
        declaracion.CalcularSecuencia(datos);
        EXPECT_EQ(datos.ItemCollection(QStringLiteral("DECLARACION"))->Item(QStringLiteral("SECUENCIA")),
                  QVariant(c.esperada))
            << qPrintable(c.nif) << c.periodo;
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroDeclaracion, UnaSecuenciaQueNoSePuedeLeerEs0TrasSuAviso)
{
    // With the table gone the query itself fails, which is a different path from a query that
    // finds no rows.
    Ejecutar(QStringLiteral("DROP TABLE [DECLARACIONES]"));
    vb::Collection datos = Datos(kNif, 2013, QStringLiteral("1T"));
    MessageRecorder rec;
    // The box comes up inside the call, so it has to be announced to the recorder beforehand.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Get lngSecuencia"));
    // The failure value is the same 0 that an unused key gives. By the result alone a caller
    // cannot tell the two apart; only the box marks the failure.
    EXPECT_EQ(clsDeclaracion().lngSecuencia(datos), 0);
}

// ---- Load ------------------------------------------------------------------------------------

TEST_F(RegistroDeclaracion, UnaDeclaracionGuardadaSeCargaConElTextoDeSuPeriodoEnMayusculas)
{
    Declarante(kNif);
    Declaracion(kNif, 2013, QStringLiteral("1T"), 2, QStringLiteral("S"));
    // The same stored row is loaded once in Spanish ("C") and once in Basque ("E"). Only the
    // period's text may differ between the two passes.
    const struct {
        const char *idioma, *texto;
    } casos[] = {{"C", "PRIMER TRIMESTRE"}, {"E", "LEHEN HIRUHILEKOA"}};
    MessageRecorder rec;
    for (const auto& c : casos) {
        vb::Collection datos;
        // The load takes exercise, period and sequence as arguments but no identifier, so the
        // declarant has to be in the collection before the call.
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
        // The checks below go through the DECLARACION item, so the test stops here when the load
        // did not add it.
        ASSERT_TRUE(
            clsDeclaracion().booObtenerDeclaracion(datos, 2013, QStringLiteral("1T"), 2, QString::fromUtf8(c.idioma)));
        const vb::CollectionPtr d = datos.ItemCollection(QStringLiteral("DECLARACION"));
        // PERIODO holds the readable text after a load, while the stored code "1T" moves to
        // COD_PERIODO. Code that needs the key has to read the latter.
        EXPECT_EQ(d->ItemText(QStringLiteral("PERIODO")), QString::fromUtf8(c.texto));
        EXPECT_EQ(d->ItemText(QStringLiteral("COD_PERIODO")), QStringLiteral("1T"));
        EXPECT_EQ(d->Item(QStringLiteral("EJERCICIO")), QVariant(2013));
        EXPECT_EQ(d->Item(QStringLiteral("SECUENCIA")), QVariant(2));
        EXPECT_EQ(d->ItemText(QStringLiteral("SUSTITUTIVA")), QStringLiteral("S"));
        // A declaration without operations or rectifications loads with counts of integer 0 and
        // totals of Currency zero, so the two groups are compared as different types.
        for (const char* cuenta : {"NUM_OPER", "NUM_RECT", "RECT_DEC"})
            EXPECT_EQ(d->Item(QString::fromUtf8(cuenta)), QVariant(0)) << cuenta;
        for (const char* total : {"TOT_BASE_OPER", "TOT_BASE_RECT"})
            EXPECT_EQ(d->Item(QString::fromUtf8(total)).value<vb::Currency>(), vb::Currency()) << total;
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroDeclaracion, UnaClaveNoGuardadaNoAnadeNadaYUnaClaveVaciaDaUnaDeclaracionNueva)
{
    Declarante(kNif);
    Declaracion(kNif, 2013, QStringLiteral("1T"), 1);
    // The stored key is 2013, 1T, 1. Each false case differs from it in one part: sequence, period
    // or exercise. Each true case has at least one part that is 0 or blank, which asks for a new
    // declaration even if the other parts match the stored one, as in 2013, 1T, 0.
    const struct {
        int ejercicio;
        const char* periodo;
        int secuencia;
        bool resultado;
    } casos[] = {
        {2013, "1T", 2, false}, {2013, "2T", 1, false}, {2012, "1T", 1, false}, {0, "", 0, true},
        {0, "1T", 1, true},     {2013, " ", 1, true},   {2013, "1T", 0, true},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        // Each case needs its own collection, because a second DECLARACION cannot be added to one
        // that already holds it.
        vb::Collection datos;
        datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
        EXPECT_EQ(clsDeclaracion().booObtenerDeclaracion(datos, c.ejercicio, QString::fromUtf8(c.periodo), c.secuencia,
                                                         QStringLiteral("C")),
                  c.resultado)
            << c.ejercicio << c.periodo << c.secuencia;
        EXPECT_EQ(datos.Contains(QStringLiteral("DECLARACION")), c.resultado);
        if (c.resultado) {
            const vb::CollectionPtr d = datos.ItemCollection(QStringLiteral("DECLARACION"));
            // The new declaration ignores the parts of the key that were given: 2013 with a blank
            // period still comes out with exercise 0.
            EXPECT_EQ(d->Item(QStringLiteral("EJERCICIO")), QVariant(0));
            EXPECT_EQ(d->ItemText(QStringLiteral("COD_PERIODO")), QString());
        }
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroDeclaracion, CargarEnUnaColeccionQueYaTieneDeclaracionMuestraSuAvisoYFalla)
{
    Declarante(kNif);
    Declaracion(kNif, 2013, QStringLiteral("1T"), 1);
    // This collection already holds DECLARANTE and DECLARACION. The key asked for is stored, so
    // the failure comes from the occupied place in the collection and not from the search.
    vb::Collection datos = Datos(kNif, 2013, QStringLiteral("1T"), 1);
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("(Modelo349) Recuperar declaración"));
    EXPECT_FALSE(clsDeclaracion().booObtenerDeclaracion(datos, 2013, QStringLiteral("1T"), 1, QStringLiteral("C")));
    // Still the two original items: the failed load neither adds to the collection nor takes
    // anything out.
    EXPECT_EQ(datos.Count(), 2);
}

// ---- Save ------------------------------------------------------------------------------------

TEST_F(RegistroDeclaracion, UnaNuevaSeInsertaYUnaClaveRepetidaMuestraElMensaje2)
{
    Declarante(kNif);
    vb::Collection datos = Datos(kNif, 2013, QStringLiteral("1T"), 1);
    datos.ItemCollection(QStringLiteral("DECLARACION"))->SetItem(QStringLiteral("SUSTITUTIVA"), QStringLiteral("S"));
    MessageRecorder rec;
    // The collection carries the key to store. The four arguments after it are the key the
    // declaration was stored under, left empty here because the flag true says it is new.
    EXPECT_TRUE(clsDeclaracion().booMEM_BAS(datos, QString(), 0, QString(), 0, true, QStringLiteral("C")));
    EXPECT_EQ(Declaraciones(), kNif + QStringLiteral("|2013|1T|1|S"));
    // Announced only after the first save, which must be silent. The final count of 1 covers both
    // saves.
    rec.Expect(QStringLiteral("Ya existe una declaración"), vb::vbOK, QStringLiteral("AVISO"));
    EXPECT_FALSE(clsDeclaracion().booMEM_BAS(datos, QString(), 0, QString(), 0, true, QStringLiteral("C")));
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Count(), 1);
}

TEST_F(RegistroDeclaracion, CambiarElPeriodoMueveLaDeclaracionConSusOperacionesYRectificaciones)
{
    Declarante(kNif);
    // Two declarations share declarant, exercise and period and differ only in sequence. A move
    // that matched the rows without the sequence would drag OPB and REB along.
    ConHijas(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("A"));
    ConHijas(kNif, 2013, QStringLiteral("1T"), 2, QStringLiteral("B"));
    vb::Collection datos = Datos(kNif, 2013, QStringLiteral("2T"), 1, QStringLiteral("X"));
    MessageRecorder rec;
    // The collection has the new key, 2T, and the arguments the old one, 1T with sequence 1. The
    // save finds the row by the old key and rewrites it with the new.
    EXPECT_TRUE(clsDeclaracion().booMEM_BAS(datos, kNif, 2013, QStringLiteral("1T"), 1, false, QStringLiteral("C")));
    EXPECT_EQ(rec.Count(), 0);
    // Sequence 2 stays in 1T with an empty change mark, and the moved declaration stores the X it
    // was given. Sorting by period is enough, as the two now differ in it.
    EXPECT_EQ(Filas(QStringLiteral("SELECT [PERIODO], [SECUENCIA], [CAMBIO_PERIODO] FROM [DECLARACIONES] ORDER BY 1")),
              QStringLiteral("1T|2|,2T|1|X"));
    EXPECT_EQ(Hijas(), QStringLiteral("B12345674|2013|1T|2|OPB,B12345674|2013|2T|1|OPA;"
                                      "B12345674|2013|1T|2|REB,B12345674|2013|2T|1|REA"));
}

TEST_F(RegistroDeclaracion, CambiarALaClaveDeOtraDeclaracionMuestraElMensaje2YNoCambiaNada)
{
    const struct {
        const char *idioma, *texto, *titulo;
    } casos[] = {{"C", "Ya existe una declaración", "AVISO"}, {"E", "Badago IFZ, ekitaldi", "OHARRA"}};
    Declarante(kNif);
    ConHijas(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("A"));
    ConHijas(kNif, 2013, QStringLiteral("2T"), 1, QStringLiteral("B"));
    // Declarations and their rows are captured together, so a save that moved the operations
    // before meeting the clash would show as a difference.
    const QString antes = Declaraciones() + u'/' + Hijas();
    for (const auto& c : casos) {
        // The new key, 2T with sequence 1, belongs to declaration B, while the save is asked to
        // move declaration A. The second language relies on the first pass having changed nothing.
        vb::Collection datos = Datos(kNif, 2013, QStringLiteral("2T"), 1);
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(c.texto), vb::vbOK, QString::fromUtf8(c.titulo));
        EXPECT_FALSE(clsDeclaracion().booMEM_BAS(datos, kNif, 2013, QStringLiteral("1T"), 1, false,
                                                 QString::fromUtf8(c.idioma)));
        rec.VerifyAllShown();
        EXPECT_EQ(rec.Count(), 1);
        EXPECT_EQ(Declaraciones() + u'/' + Hijas(), antes);
    }
}

// Another user deleted the declaration while it was being edited: the save does not claim success.
TEST_F(RegistroDeclaracion, GuardarUnaDeclaracionQueYaNoExisteFalla)
{
    Declarante(kNif);
    // Only the declarant is stored, so the old key passed to the save, 1T with sequence 1, matches
    // no row.
    vb::Collection datos = Datos(kNif, 2013, QStringLiteral("2T"), 1);
    MessageRecorder rec;
    EXPECT_FALSE(clsDeclaracion().booMEM_BAS(datos, kNif, 2013, QStringLiteral("1T"), 1, false, QStringLiteral("C")));
    // The save must not fall back to inserting the declaration under its new key either.
    EXPECT_EQ(Declaraciones(), QString());
}

// ---- Delete ----------------------------------------------------------------------------------

TEST_F(RegistroDeclaracion, BorrarSeLlevaSusFilasYSuMarcaYLaSecuenciaLiberadaEmpiezaVacia)
{
    Declarante(kNif);
    ConHijas(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("A"));
    ConHijas(kNif, 2013, QStringLiteral("1T"), 2, QStringLiteral("B"));
    // A mark is identifier, exercise and period written together, without the sequence: B12345674,
    // 2013, 1T. The other two differ from it only at the end, one by an added 2 and one by its
    // period, so they show that the mark is matched whole and not by its beginning.
    for (const char* marca : {"B1234567420131T", "B1234567420131T2", "B1234567420132T"})
        Ejecutar(QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] ([IDENTIFICADOR]) VALUES (?)"),
                 {QString::fromUtf8(marca)});
    MessageRecorder rec;
    clsDeclaracion declaracion;
    EXPECT_TRUE(declaracion.booEliminarDeclaracionOperRect(kNif, 2013, QStringLiteral("1T"), 2, QStringLiteral("C")));
    // Sequence 1 has the same declarant, exercise and period and must survive with its own rows.
    EXPECT_EQ(Declaraciones(), QStringLiteral("B12345674|2013|1T|1|"));
    EXPECT_EQ(Hijas(), QStringLiteral("B12345674|2013|1T|1|OPA;B12345674|2013|1T|1|REA"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION] ORDER BY 1")),
              QStringLiteral("B1234567420131T2,B1234567420132T"));

    // The freed sequence is given again, and the declaration saved under it starts empty.
    vb::Collection datos = Datos(kNif, 2013, QStringLiteral("1T"));
    // The highest sequence left is 1, so 2 comes up again. Any row left over from the deleted
    // declaration would now silently belong to the new one.
    declaracion.CalcularSecuencia(datos);
    EXPECT_EQ(datos.ItemCollection(QStringLiteral("DECLARACION"))->Item(QStringLiteral("SECUENCIA")), QVariant(2));
    ASSERT_TRUE(declaracion.booMEM_BAS(datos, QString(), 0, QString(), 0, true, QStringLiteral("C")));
    EXPECT_EQ(Hijas(), QStringLiteral("B12345674|2013|1T|1|OPA;B12345674|2013|1T|1|REA"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(RegistroDeclaracion, BorrarUnaSecuenciaQueNoExisteNoBorraNadaYExisteNoMiraLaSecuencia)
{
    Declarante(kNif);
    // Only sequence 3 is stored, so a delete that ignored the sequence would wrongly succeed for
    // 1.
    ConHijas(kNif, 2013, QStringLiteral("1T"), 3, QStringLiteral("A"));
    const QString antes = Declaraciones() + u'/' + Hijas();
    MessageRecorder rec;
    clsDeclaracion declaracion;
    EXPECT_FALSE(declaracion.booEliminarDeclaracionOperRect(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("C")));
    EXPECT_FALSE(declaracion.booEliminarDeclaracionOperRect(kOtro, 2013, QStringLiteral("1T"), 3, QStringLiteral("C")));
    EXPECT_EQ(Declaraciones() + u'/' + Hijas(), antes);

    // This check takes no sequence: it is true as soon as the declarant has any declaration in
    // that exercise and period, here number 3.
    EXPECT_TRUE(declaracion.booExisteDeclaracion(kNif, 2013, QStringLiteral("1T")));
    EXPECT_FALSE(declaracion.booExisteDeclaracion(kNif, 2013, QStringLiteral("2T")));
    EXPECT_FALSE(declaracion.booExisteDeclaracion(kNif, 2012, QStringLiteral("1T")));
    EXPECT_FALSE(declaracion.booExisteDeclaracion(kOtro, 2013, QStringLiteral("1T")));
    EXPECT_EQ(rec.Count(), 0);
}

// ---- Sums by key -----------------------------------------------------------------------------

TEST_F(RegistroDeclaracion, LasSumasPorClaveCuentanSoloEntregasYServicios)
{
    Declarante(kNif);
    Declarante(kOtro);
    Declaracion(kNif, 2013, QStringLiteral("1T"), 1);
    Declaracion(kNif, 2013, QStringLiteral("1T"), 2);
    Declaracion(kOtro, 2013, QStringLiteral("1T"), 1);
    const QString E = QStringLiteral("E"), S = QStringLiteral("S"), A = QStringLiteral("A");
    // The sum for declaration 1 takes keys E and S with their signs: 100.50 - 20.25 + 50.25 =
    // 130.50. The 7 under key A is left out.
    Operacion(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("1"), E, QStringLiteral("100.50"));
    Operacion(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("2"), E, QStringLiteral("-20.25"));
    Operacion(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("3"), S, QStringLiteral("50.25"));
    Operacion(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("4"), A, QStringLiteral("7"));
    // The amounts of 1000 belong to another sequence and another declarant. They are large enough
    // that one slipping into the sum could not be missed.
    Operacion(kNif, 2013, QStringLiteral("1T"), 2, QStringLiteral("5"), E, QStringLiteral("1000"));
    Operacion(kOtro, 2013, QStringLiteral("1T"), 1, QStringLiteral("6"), S, QStringLiteral("1000"));
    // The rectifications follow the same rule: 10 - 2.5 = 7.5, without the 99 under key A or the
    // 1000 of sequence 2.
    Rectificacion(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("1"), E, QStringLiteral("10"));
    Rectificacion(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("2"), S, QStringLiteral("-2.5"));
    Rectificacion(kNif, 2013, QStringLiteral("1T"), 1, QStringLiteral("3"), A, QStringLiteral("99"));
    Rectificacion(kNif, 2013, QStringLiteral("1T"), 2, QStringLiteral("4"), E, QStringLiteral("1000"));

    MessageRecorder rec;
    clsDeclaracion declaracion;
    vb::Collection datos = Datos(kNif, 2013, QStringLiteral("1T"), 1);
    EXPECT_EQ(declaracion.curEyPOperacionIntra(datos), Importe(QStringLiteral("130.50")));
    EXPECT_EQ(declaracion.curEyPRectificacionesIntra(datos), Importe(QStringLiteral("7.5")));
    // Without such rows both sums are 0, and no box.
    vb::Collection otra = Datos(kOtro, 2013, QStringLiteral("1T"), 1);
    EXPECT_EQ(declaracion.curEyPOperacionIntra(otra), Importe(QStringLiteral("1000")));
    EXPECT_EQ(declaracion.curEyPRectificacionesIntra(otra), vb::Currency());
    // No declaration is stored for this period, so the sums run over no rows at all and must still
    // come back as zero.
    vb::Collection vacia = Datos(kNif, 2013, QStringLiteral("2T"), 1);
    EXPECT_EQ(declaracion.curEyPOperacionIntra(vacia), vb::Currency());
    EXPECT_EQ(declaracion.curEyPRectificacionesIntra(vacia), vb::Currency());
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
