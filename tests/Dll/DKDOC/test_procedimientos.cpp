// The procedures the document classes and their windows share, between a start-up and its shutdown.
#include "Comun/FuncionesBasicasHOST.h"
#include "Comun/VUV_FOR.h"
#include "DocumentFixture.h"
#include "vb/Conversions.h"

using namespace dkdoc_test;
namespace P = DKDOC::PRINCIPAL;

namespace {

// Fixture for procedures that need the program started. Datos builds the kind of collection the
// procedures receive, the procedure under test changes it or the objects around it, and Valor
// reads a property back as text. What the procedures ask of the document, the list window and the
// screens is checked through documento, lista and pantallas, and what they show to the user
// through a MessageRecorder.
class Procedimientos : public DocumentosTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the start-up second, so each test body begins with the
        // program already started.
        DocumentosTest::SetUp();
        Arrancar();
    }
    // Document data holding a new CONTESTACION instance numbered `secuencia`.
    vb::Collection Datos(int32_t secuencia)
    {
        const vb::CollectionPtr instancia = vb::Collection::New();
        documento.booNuevo(*instancia);
        // Written after booNuevo, so the number asked for stands over whatever a new instance
        // starts with.
        G().objGestorObjetos->AsignarValor(QStringLiteral("CONTESTACION"), QStringLiteral("CONT_SECUENCIA"),
                                           qint32(secuencia), *instancia);
        vb::Collection datos;
        // The instance goes in under its class name, the key Valor uses to find it again.
        datos.Add(vb::ToVariant(instancia), QStringLiteral("CONTESTACION"));
        return datos;
    }
    // Two lookups, first the instance and then its property. CStr turns the result into text, so a
    // numeric exercise is compared as "2011".
    static QString Valor(const vb::Collection& datos, const char* propiedad)
    {
        return vb::CStr(datos.ItemCollection(QStringLiteral("CONTESTACION"))->Item(QString::fromLatin1(propiedad)));
    }
};

TEST_F(Procedimientos, ADataGroupLoadsItsRowAndANumberWithoutRowFailsSilently)
{
    // Created before the first call, so the zero count at the end covers both the load that
    // succeeds and the one that fails.
    testing_support::MessageRecorder rec;
    // The row has SECUENCIA 4, the number given to Datos(4) below; the test inserts no row for 5.
    testing_support::ExecuteIn(escritura,
                               {"INSERT INTO [DA_REQUERIMIENTO] ([SECUENCIA], [MODELO], [EJERCICIO], "
                                "[PERIODO], [CONC_IMP], [NUM_REQ]) VALUES (4, '349', 2011, 3, 'IVA', 'R-1')"});
    vb::Collection datos = Datos(4);
    ASSERT_TRUE(P::booRecuperarDatosConexion(QStringLiteral("CABECERA_REQUERIMIENTO"), datos));
    EXPECT_EQ(Valor(datos, "CONT_EJERCICIO"), QStringLiteral("2011"));
    EXPECT_EQ(Valor(datos, "CONT_PERIODO"), QStringLiteral("3"));
    EXPECT_EQ(Valor(datos, "CONT_NUM_REQ"), QStringLiteral("R-1"));
    // The failed load must leave the instance alone: the default 2012 differs from the row's 2011,
    // so a value carried over from row 4 would be noticed.
    vb::Collection otro = Datos(5);
    EXPECT_FALSE(P::booRecuperarDatosConexion(QStringLiteral("CABECERA_REQUERIMIENTO"), otro));
    // The new instance as it was made: its default exercise, no number.
    EXPECT_EQ(Valor(otro, "CONT_EJERCICIO"), QStringLiteral("2012"));
    EXPECT_EQ(Valor(otro, "CONT_NUM_REQ"), QString());
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Procedimientos, TheFirstErrorShowsItsMessageAndThePropertysDescription)
{
    testing_support::MessageRecorder rec;
    // Builds one error record: code, object, up to two properties and type. CMP2 stays empty in
    // every record here, so at most one property is named.
    const auto registro = [](int cod, const char* tip, const char* cmp1) {
        const vb::CollectionPtr e = vb::Collection::New();
        e->Add(qint32(cod), QStringLiteral("COD"));
        e->Add(QStringLiteral("CONTESTACION"), QStringLiteral("OBJ"));
        e->Add(QString::fromLatin1(cmp1), QStringLiteral("CMP1"));
        e->Add(QString(), QStringLiteral("CMP2"));
        e->Add(QString::fromLatin1(tip), QStringLiteral("TIP"));
        return vb::ToVariant(e);
    };
    vb::Collection errores;
    errores.Add(registro(1, "GRV", "CONT_EJERCICIO"));
    errores.Add(registro(2, "GRV", "CONT_CON_NIF"));
    // Starts with a value that no property has, so the check on it proves that the call wrote the
    // name of the failing property.
    QString campo = QStringLiteral("antes");
    bool respuesta = false;
    // The expected text is the message for code 1, a line break, and the description of
    // CONT_EJERCICIO. The second record, for CONT_CON_NIF, must add nothing to it.
    rec.Expect(QStringLiteral("Falta un dato obligatorio:\nEjercicio"), vb::vbOK, QStringLiteral("Título"));
    P::MostrarError(errores, QStringLiteral("CONTESTACION"), QStringLiteral("C"), QStringLiteral("Título"), campo,
                    false, respuesta);
    EXPECT_EQ(rec.Last().text, QStringLiteral("Falta un dato obligatorio:\nEjercicio"));
    // The icon of the kind the message table gives the error: "GRV", an error.
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
    EXPECT_EQ(campo, QStringLiteral("CONT_EJERCICIO"));

    // Same code 1, but of type "AVI" and with no property: the message then comes without a
    // description line and is asked as a question.
    vb::Collection aviso;
    aviso.Add(registro(1, "AVI", ""));
    for (const int eleccion : {vb::vbYes, vb::vbNo}) {
        // Only the beginning of the message is given here; the whole text is compared after the
        // call.
        rec.Expect(QStringLiteral("Ez dituzu ez alegazioak"), eleccion, QStringLiteral("Zuzentzeko idazkia"));
        // Preset to the opposite of the expected result: false before a Yes, true before a No. A
        // call that left the answer untouched would fail in both passes.
        respuesta = eleccion == vb::vbNo;
        P::MostrarError(aviso, QStringLiteral("CONTESTACION"), QStringLiteral("E"),
                        QStringLiteral("Zuzentzeko idazkia"), campo, true, respuesta);
        EXPECT_EQ(rec.Last().text,
                  QStringLiteral("Ez dituzu ez alegazioak ez dokumentazioa bete. Jarraitu nahi duzu?"));
        EXPECT_EQ(rec.Last().style, vb::vbYesNo + vb::vbQuestion);
        EXPECT_EQ(respuesta, eleccion == vb::vbYes);
        // In the first pass this still held CONT_EJERCICIO from the earlier call, so an error
        // without a property has to clear it.
        EXPECT_EQ(campo, QString());
    }
}

TEST_F(Procedimientos, APersonGetsEveryKeyKeepingItsValues)
{
    vb::Collection persona;
    persona.Add(QStringLiteral("12345678Z"), QStringLiteral("NIF"));
    persona.Add(QStringLiteral("ANA"), QStringLiteral("NOM"));
    P::AsignarDatosPersona(persona);
    QStringList claves;
    // Positions count from 1. Joining key and value checks order as well as content: the two given
    // keys stay in front and the ten missing ones follow, empty.
    for (int k = 1; k <= persona.Count(); ++k)
        claves << persona.KeyAt(k) + u'=' + persona.ItemText(k);
    EXPECT_EQ(claves, (QStringList{"NIF=12345678Z", "NOM=ANA",
                                   "VIA=", "NUM=", "PISO=", "CPO=", "MUN=", "PRO=", "TEL=", "EMAIL=", "ESC=", "PTA="}));
    const vb::Collection antes = persona;
    // On a person that already has all twelve keys, a second call must add none.
    P::AsignarDatosPersona(persona);
    EXPECT_EQ(persona.Count(), antes.Count());
}

TEST_F(Procedimientos, APeriodIsDescribedByItsOrderInTheLanguage)
{
    testing_support::MessageRecorder rec;
    // The number is an order, not a quarter: 2 is the first quarter, so "5x", read as 5, is the
    // fourth. Blanks around the number are ignored, and "", "0" and "99" give an empty text. Only
    // a capital "E" selects Basque; "e" gets the Spanish text.
    const struct {
        const char *periodo, *idioma, *texto;
    } casos[] = {{"2", "C", "PRIMER TRIMESTRE"},
                 {" 6 ", "E", "URTARRILA"},
                 {"2", "e", "PRIMER TRIMESTRE"},
                 {"1", "C", "ANUAL"},
                 {"", "C", ""},
                 {"0", "C", ""},
                 {"99", "C", ""},
                 {"5x", "C", "CUARTO TRIMESTRE"}};
    for (const auto& c : casos)
        EXPECT_EQ(P::strDescripcionPeriodo(QString::fromLatin1(c.periodo), QString::fromLatin1(c.idioma)),
                  QString::fromUtf8(c.texto))
            << c.periodo << c.idioma;
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Procedimientos, ATextIsStoredAsItsOwnGroupAndReadFromTheStoredDocument)
{
    testing_support::MessageRecorder rec;
    bool nuevo = true;
    EXPECT_TRUE(P::booGuardarTexto(QStringLiteral("Alegamos"), QStringLiteral("REQ_ALEGACION"),
                                   QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_ALEG"), documento,
                                   QStringLiteral("E"), nuevo));
    // Asserted rather than expected, because the next line takes element 0.
    ASSERT_EQ(documento.guardados.size(), 1u);
    const auto& g = documento.guardados[0];
    EXPECT_EQ(g.conexion, QStringLiteral("REQ_ALEGACION"));
    EXPECT_EQ(g.idioma, QStringLiteral("E"));
    // The store gets the flag as it was before the call; only after it succeeds is nuevo cleared,
    // as checked below.
    EXPECT_TRUE(g.alta);
    EXPECT_FALSE(g.persona);
    EXPECT_EQ(Valor(g.datos, "CONT_CON_ALEG"), QStringLiteral("Alegamos"));
    EXPECT_FALSE(nuevo);
    // A store that fails keeps the flag; the next one is an UPDATE.
    documento.guardadoCorrecto = false;
    bool otro = true;
    EXPECT_FALSE(P::booGuardarTexto(QStringLiteral("x"), QStringLiteral("REQ_DOCUMENTACION"),
                                    QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_DOC"), documento,
                                    QStringLiteral("C"), otro));
    EXPECT_TRUE(otro);
    documento.guardadoCorrecto = true;
    // Passes nuevo, which the first store left false, and not otro, which is still true after the
    // failure. That is why this store must not be an insertion.
    P::booGuardarTexto(QStringLiteral("y"), QStringLiteral("REQ_DOCUMENTACION"), QStringLiteral("CONTESTACION"),
                       QStringLiteral("CONT_CON_DOC"), documento, QStringLiteral("C"), nuevo);
    EXPECT_FALSE(documento.guardados.back().alta);

    // Reading: the stored value when the document loads (clearing the flag), the instance's default else.
    documento.cargar = [this](vb::Collection& i) {
        // Plays the part of the stored row by writing into the instance being loaded, so the text
        // read back can only come from that instance.
        G().objGestorObjetos->AsignarValor(QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_DOC"),
                                           QStringLiteral("Guardado"), i);
    };
    QString texto;
    bool flag = true;
    P::booRecuperarTexto(texto, QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_DOC"), documento, flag);
    EXPECT_EQ(texto, QStringLiteral("Guardado"));
    EXPECT_FALSE(flag);
    documento.cargar = {};
    // The load now fails. texto still holds "Guardado" from the previous call, so it must be
    // replaced by the empty default, while the flag, set again, must stay true.
    documento.cargaCorrecta = false;
    flag = true;
    P::booRecuperarTexto(texto, QStringLiteral("CONTESTACION"), QStringLiteral("CONT_CON_DOC"), documento, flag);
    EXPECT_EQ(texto, QString());
    EXPECT_TRUE(flag);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Procedimientos, AStoredDocumentIsPickedFromTheListOfTheWindowsKind)
{
    testing_support::MessageRecorder rec;
    // Each known window name turns on one position of the three-digit class, and a name outside
    // the three leaves "000".
    const struct {
        const char* ventana;
        const char* clase;
    } ventanas[] = {{"F_RECTIF", "100"}, {"F_REQUER", "010"}, {"F_RECURSO", "001"}, {"F_OTRA", "000"}};
    for (const auto& v : ventanas) {
        SCOPED_TRACE(v.ventana);
        FakeVentana ventana;
        ventana.nombre = QString::fromLatin1(v.ventana);
        // The window's 3 and the document's 9 differ from each other and from 0, so the checks can
        // tell a reset number from a kept one.
        ventana.lngSecuencia = 3;
        // Renewed in each pass, so the calls recorded belong to one window only.
        lista = RegistroLista{};
        lista.eleccion = 0;
        documento.lngSecuencia = 9;
        documento.booPrimeraVez = true;
        bool nuevo = true;
        vb::Collection persona; // empty: no NIF
        P::booRecuperarDocumento(persona, ventana, documento, nuevo, QStringLiteral("E"));
        // The parts are class, NIF, title and language. A person without NIF leaves the second
        // part empty, hence the two bars together.
        EXPECT_EQ(lista.inicializaciones,
                  QStringList{QString::fromLatin1(v.clase) + QStringLiteral("||Contestación|E")});
        EXPECT_EQ(lista.mostradas, 1);
        // Nothing chosen: the window's number is 0, the document unchanged.
        EXPECT_EQ(ventana.lngSecuencia, 0);
        EXPECT_EQ(documento.lngSecuencia, 9);
        EXPECT_TRUE(documento.booPrimeraVez);
        EXPECT_TRUE(nuevo);
    }
    FakeVentana ventana;
    vb::Collection persona;
    persona.Add(QStringLiteral("12345678Z"), QStringLiteral("NIF"));
    lista = RegistroLista{};
    lista.eleccion = 7;
    bool nuevo = true;
    // The document comes from the last pass above with number 9 and booPrimeraVez true. Choosing 7
    // must give that number to both window and document and clear both flags.
    P::booRecuperarDocumento(persona, ventana, documento, nuevo, QStringLiteral("C"));
    EXPECT_EQ(lista.inicializaciones, QStringList{QStringLiteral("010|12345678Z|Contestación|C")});
    EXPECT_EQ(ventana.lngSecuencia, 7);
    EXPECT_EQ(documento.lngSecuencia, 7);
    EXPECT_FALSE(documento.booPrimeraVez);
    EXPECT_FALSE(nuevo);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Procedimientos, WithoutAListWindowPickingShowsItsErrorAndChangesNothing)
{
    testing_support::MessageRecorder rec;
    // Takes away the list window after the start-up, so the picking has nothing to show.
    DKDOC::IVentanaLista::Instalar({});
    FakeVentana ventana;
    ventana.lngSecuencia = 3;
    bool nuevo = true;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar Datos"));
    P::booRecuperarDocumento(vb::Collection(), ventana, documento, nuevo, QStringLiteral("C"));
    // Unlike a list closed without a choice, which sets the number to 0, the error leaves the
    // window's 3 in place.
    EXPECT_EQ(ventana.lngSecuencia, 3);
    EXPECT_TRUE(nuevo);
}

TEST_F(Procedimientos, AValueIsWrittenIntoAnEmptyBoundControlOrWhenForced)
{
    testing_support::MessageRecorder rec;
    FakeVentana ventana;
    // Text already in the control is kept unless either flag forces the write; a control holding
    // only blanks counts as empty.
    const struct {
        const char* antes;
        bool forzar1, forzar2;
        const char* despues;
    } casos[] = {{"Escrito", false, false, "Escrito"},
                 {"  ", false, false, "Órgano"},
                 {"Escrito", true, false, "Órgano"},
                 {"Escrito", false, true, "Órgano"}};
    for (const auto& c : casos) {
        // Set again in each pass, because the previous one may have written "Órgano" into the same
        // control.
        pantallas->controles[QStringLiteral("CONT_ORGANO")] = QString::fromUtf8(c.antes);
        P::MostrarValor(ventana, QStringLiteral("CONT_ORGANO"), QStringLiteral("Órgano"), QStringLiteral("F_CAB_REQ"),
                        QStringLiteral("CONTESTACION"), c.forzar1, c.forzar2);
        EXPECT_EQ(pantallas->controles.value(QStringLiteral("CONT_ORGANO")), QString::fromUtf8(c.despues)) << c.antes;
    }
    EXPECT_EQ(pantallas->busquedas.value(0), QStringLiteral("F_CAB_REQ|CONTESTACION|CONT_ORGANO"));
    // Checked before the last call, which does show a message. Forcing does not help there:
    // CONT_NADA has no control to write to.
    EXPECT_EQ(rec.Count(), 0);
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Mostrar Valor"));
    P::MostrarValor(ventana, QStringLiteral("CONT_NADA"), QStringLiteral("x"), QStringLiteral("F_CAB_REQ"),
                    QStringLiteral("CONTESTACION"), true, true);
}

// A plain TEST without the fixture: these conversions work on text alone and need no start-up.
TEST(ProcedimientosComunes, ScreenNumbersAndHostCharacters)
{
    testing_support::MessageRecorder rec;
    // The comma is the decimal sign and the dot separates thousands, so "1.234" is 1234. Halves go
    // to the even number: 12,5 gives 12 and 13,5 gives 14. Text that is no number gives 0.
    const struct {
        const char* texto;
        double valor;
    } casos[] = {{" 12 ", 12}, {"abc", 0}, {"", 0}, {"12,5", 12}, {"13,5", 14}, {"-7", -7}, {"1.234", 1234}};
    for (const auto& c : casos)
        EXPECT_EQ(VUV_FOR::lngPAN_VAL(QString::fromLatin1(c.texto)), c.valor) << c.texto;
    // 99999999999 is beyond the 32-bit limit of 2147483647: the result is 0, as for "abc", but
    // here with a message.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Funciones generales de conversión de formatos:lngPAN_VAL"));
    EXPECT_EQ(VUV_FOR::lngPAN_VAL(QStringLiteral("99999999999")), 0);
    rec.VerifyAllShown();

    // Converted in place: letters become capitals, angle brackets become round ones, and "*" and
    // "#" each become a space.
    QString texto = QStringLiteral("a<b>*c#d");
    EXPECT_TRUE(FuncionesBasicas::booConvertirHOST(texto, FuncionesBasicas::OpcionesHOST::Todas));
    EXPECT_EQ(texto, QStringLiteral("A(B) C D"));
}

} // namespace
