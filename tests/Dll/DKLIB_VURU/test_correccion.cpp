// Records identified, verified against a named format and corrected: the correction report with its
// notes and warnings, and fields read as amounts with three decimals.
#include "DKLIB_VURU/clsInformeErrores.h"
#include "ProcesadorFixture.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

using namespace vuru_pruebas;
using DKLIB_VURU::clsInformeErrores;
using DKLIB_VURU::clsInformeNota;
using testing_support::MessageRecorder;

namespace {

// Verification adds this sentence after the field texts, so the lists compared below end with it.
const QString kNoPertenece = QStringLiteral("El registro no pertenece a ninguno de los formatos posibles.");

// Extends FCampo with the counter and description that a correction warning needs. The counter
// travels as text here and is read back as a number in lngContador.
FilaFormato FConContador(const QString& tipoReg, int orden, const QString& nombre, int longitud,
                         const QString& tipoDato, const QString& contador, const QString& descripcion)
{
    // FCampo fills the common columns, and only the two that matter to the report are set on top.
    FilaFormato f = FCampo(tipoReg, orden, nombre, longitud, tipoDato);
    f.contador = contador;
    f.descripcion = descripcion;
    return f;
}

// "A" and "B" both accept records starting "A"; "C" has fields to correct (11 characters); "D" has a
// table of two rows; "E" holds amounts as text.
QList<FilaFormato> Formatos()
{
    // Built apart because FConContador has no argument for the obligatory mark. O takes the last
    // two places of "C", so a record such as "C0001002+03" ends just before it.
    FilaFormato obligatorio = FConContador("C", 5, "O", 2, "TXT", "8", "Obligatorio");
    obligatorio.obligatorio = QStringLiteral("S");
    // The order of the rows matters: "A" stands before "B", and the first test expects the earlier
    // one to win. "C" splits "C0001002+03XY" into C, 0001, 002, +03 and XY.
    return {
        FDefine("A", 1, "A"),
        FCampo("A", 2, "RESTO", 3, "NUM"),
        FDefine("B", 1, "A"),
        FCampo("B", 2, "OTRO", 3),
        FDefine("C", 1, "C"),
        FConContador("C", 2, "N", 4, "NUM", "7", "Número de socios"),
        FConContador("C", 3, "M", 3, "NUM", "0", "Sin contador"),
        FConContador("C", 4, "S", 3, "NUM+-", "9", "Con signo"),
        obligatorio,
        FDefine("D", 1, "D"),
        FTabla("D", 2, "TB", 2, 1),
        FConContador("D", 3, "V", 2, "NUM", "11", "Valor de fila"),
        FDefine("E", 1, "E"),
        FCampo("E", 2, "IMPORTE", 10),
    };
}

// Loads the formats above before each test and holds the recorder of message boxes, so a test can
// state which boxes it expects or that there were none.
class Correccion : public Procesador {
protected:
    // A fatal failure here keeps the test body from running, so no test works with formats that
    // did not load.
    void SetUp() override { ASSERT_TRUE(Cargar(Formatos())); }
    MessageRecorder cajas;
};

// Flattens one warning into key, text, key, text, key, text, so that a single comparison checks
// the names, the order and the contents of its three entries. Positions count from 1, as in
// vb::Collection.
QStringList Aviso(const vb::Collection& avisos, int i)
{
    const vb::CollectionPtr a = avisos.ItemCollection(i);
    return {a->KeyAt(1), a->ItemText(1), a->KeyAt(2), a->ItemText(2), a->KeyAt(3), a->ItemText(3)};
}

} // namespace

TEST_F(Correccion, DeDosFormatosQueAceptanGanaElPrimeroCargado)
{
    // "A123" fits both "A" and "B", and the name returned is that of the one loaded first.
    EXPECT_EQ(procesador.strFormato("A123"), QStringLiteral("A"));
    EXPECT_EQ(procesador.strFormato("C0000000+00XY"), QStringLiteral("C"));
    // A record that no format recognises, and an empty one, both give an empty name and show no
    // box.
    EXPECT_EQ(procesador.strFormato("Z"), QString());
    EXPECT_EQ(procesador.strFormato(""), QString());
    // Validation takes the same one: "A" checks digits of its NUM field when asked, "B" never would.
    vb::Collection errores;
    QString formato;
    // The name is filled in even though the validation fails: "xyz" is no number for RESTO, yet
    // the record was still identified as "A".
    EXPECT_FALSE(procesador.booFTO_Validar_Extendida("Axyz", errores, formato, true));
    EXPECT_EQ(formato, QStringLiteral("A"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Correccion, VerificarContraUnFormatoConNombre)
{
    vb::Collection errores;
    EXPECT_TRUE(procesador.booFTO_VerificarRegistro("C0001002+03XY", errores, "C"));
    EXPECT_TRUE(errores.IsEmpty());
    // The numeric check is always on here, and the record's own format does not matter.
    EXPECT_FALSE(procesador.booFTO_VerificarRegistro("C00x1002+03XY", errores, "c"));
    // The text of the bad field comes first and the general sentence last. N is "00x1" here, and
    // the lower-case "c" still finds the format "C".
    EXPECT_EQ(Textos(errores), (QStringList{"Contenido Alfanumerico en un Campo numérico N 2", kNoPertenece}));
    // Emptied so that the next comparison sees only the texts of the next call.
    errores.Clear();
    EXPECT_FALSE(procesador.booFTO_VerificarRegistro("Axyz", errores, "A"));
    EXPECT_EQ(Textos(errores), (QStringList{"Contenido Alfanumerico en un Campo numérico RESTO 2", kNoPertenece}));

    errores.Clear();
    // A name that is not loaded shows a box and also leaves the general sentence in the list, so
    // the caller gets both a False and a text.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("FTO_VerificarRegistro"));
    EXPECT_FALSE(procesador.booFTO_VerificarRegistro("C0001002+03XY", errores, "NADA"));
    EXPECT_EQ(Textos(errores), QStringList{kNoPertenece});
}

TEST_F(Correccion, UnCampoNumericoMaloTomaSuValorPorDefectoConUnAviso)
{
    vb::Collection avisos;
    avisos.Add(QStringLiteral("previo")); // not emptied
    // The record splits into C, 12A4, 002, +03 and XY. Only N is bad, so its four places become
    // "0000" and the others stay as they were.
    EXPECT_EQ(procesador.strCorregirErroresFormato("C12A4002+03XY", "C", avisos), QStringLiteral("C0000002+03XY"));
    ASSERT_EQ(avisos.Count(), 2);
    // The new warning is the second item, after the one already there. It quotes the default put
    // in and, under CAMPO_VALOR, the value that was replaced.
    EXPECT_EQ(Aviso(avisos, 2), (QStringList{"ERROR_DESCRIPCION", "Contenido no numérico, se asume '0000'.",
                                             "CAMPO_DESCRIPCION", "Número de socios", "CAMPO_VALOR", "12A4"}));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Correccion, CasosDeCorreccion)
{
    // A record, the record expected after correcting it against "C", and the number of warnings
    // expected.
    struct Caso {
        const char* registro;
        const char* corregido;
        int avisos;
    };
    // The last case shows why warnings and corrections differ in number: N is "x  x", M is "x  "
    // and S is "x  ", so three fields take their defaults, but M has counter 0 and only two
    // warnings follow.
    const Caso casos[] = {
        // Counter 0: corrected without a warning.
        {"C00010x2+03XY", "C0001000+03XY", 0},
        // An obligatory field left empty (the record ends before it) is no correction.
        {"C0001002+03", "C0001002+03", 0},
        {"C0001002+03  ", "C0001002+03  ", 0},
        // Nothing wrong.
        {"C0001002+03XY", "C0001002+03XY", 0},
        // Two bad fields: both defaults, two warnings.
        {"C12A4002x03XY", "C0000002+00XY", 2},
        // Every check that fails, the obligatory one aside.
        {"Cx  xx  x    ", "C0000000+00  ", 2},
    };
    for (const Caso& c : casos) {
        vb::Collection avisos;
        EXPECT_EQ(procesador.strCorregirErroresFormato(QString::fromUtf8(c.registro), "C", avisos),
                  QString::fromUtf8(c.corregido))
            << c.registro;
        EXPECT_EQ(avisos.Count(), c.avisos) << c.registro;
    }
    EXPECT_EQ(cajas.Count(), 0);

    vb::Collection avisos;
    avisos.Add(QStringLiteral("previo"));
    // With a format that is not loaded the result is an empty text after a box, and the warnings
    // already in the collection stay as they were.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("strCorregirErroresFormato"));
    EXPECT_EQ(procesador.strCorregirErroresFormato("C12A4002+03XY", "NADA", avisos), QString());
    EXPECT_EQ(avisos.Count(), 1);
}

// Correcting and verifying in one call gives the record, warnings, texts and answer of the correction
// followed by the verification, whether the correction changed the record or not.
TEST_F(Correccion, CorregirYVerificarEsLaCorreccionSeguidaDeLaVerificacion)
{
    // A record and the name of the format it is corrected and verified against.
    struct Caso {
        const char* registro;
        const char* formato;
    };
    const Caso casos[] = {
        {"C0001002+03XY", "C"}, // nothing wrong
        {"C0001002+03", "C"},   // an obligatory field missing: no correction, a text
        {"C12A4002x03XY", "C"}, // two fields corrected
        {"Cx  xx  x    ", "C"}, // corrected, and the obligatory field still missing
        {"Axyz", "A"},          // a numeric field wrong without a counter to correct it
        {"D0102", "D"},         // a table
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        const QString formato = QString::fromUtf8(c.formato);
        vb::Collection avisos, errores;
        // The two separate steps give the expected result, which the single call below must match.
        QString registro = procesador.strCorregirErroresFormato(QString::fromUtf8(c.registro), formato, avisos);
        // An empty result means that no corrected record was given, so the verification goes on
        // with the original one.
        if (registro.isEmpty())
            registro = QString::fromUtf8(c.registro);
        QString nombre = formato;
        const bool correcto = procesador.booVerificarRegistro_Extendida(registro, errores, nombre);

        vb::Collection avisosUno, erroresUno;
        // An earlier text in only one of the two lists shows that the single call appends: the
        // expected list is this text followed by those of the separate verification.
        erroresUno.Add(QStringLiteral("previo")); // not emptied
        QString registroUno = QString::fromUtf8(c.registro);
        EXPECT_EQ(procesador.booCorregirYVerificarRegistro(registroUno, formato, avisosUno, erroresUno), correcto);
        EXPECT_EQ(registroUno, registro);
        EXPECT_EQ(avisosUno.Count(), avisos.Count());
        EXPECT_EQ(Textos(erroresUno), QStringList{"previo"} + Textos(errores));
    }
    EXPECT_EQ(cajas.Count(), 0);

    // A format that is not loaded: the boxes of both steps, the record kept, "does not belong".
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("strCorregirErroresFormato"));
    // The second box belongs to the verification step, which still runs after the correction has
    // failed.
    cajas.Expect(QString(), vb::vbOK);
    vb::Collection avisos, errores;
    QString registro = QStringLiteral("C0001002+03XY");
    EXPECT_FALSE(procesador.booCorregirYVerificarRegistro(registro, QStringLiteral("NADA"), avisos, errores));
    // The record is passed by reference, so it must not be overwritten with the empty text that
    // the failed correction gives.
    EXPECT_EQ(registro, QStringLiteral("C0001002+03XY"));
    EXPECT_EQ(avisos.Count(), 0);
    cajas.VerifyAllShown();
}

TEST_F(Correccion, ElInformeCuentaYSumaLasCorrecciones)
{
    // Takes the format object itself, so that the report can be passed in and its notes read
    // directly instead of through the warnings.
    auto c = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item("C"));
    clsInformeErrores informe;
    // The record stops after S, so besides the bad N ("12A4") and S ("x03") the obligatory O is
    // missing: three notes, two of them corrected.
    informe.Inicializar("C", "C12A4002x03");
    vb::Collection errores;
    EXPECT_FALSE(c->booVerificarRegistro(informe.strRegistro, errores, &informe, true));
    EXPECT_EQ(informe.strFormato, QStringLiteral("C"));
    EXPECT_EQ(informe.lngCorregidos(), 2);
    // The corrected record keeps its 11 characters, since the missing field is not filled in.
    EXPECT_EQ(informe.strRegistroCorregido, QStringLiteral("C0000002+00"));
    ASSERT_EQ(informe.colNotas.Count(), 3);
    const auto n1 = vb::ToObjectAs<clsInformeNota>(informe.colNotas.Item(1));
    EXPECT_EQ(n1->strCampo, QStringLiteral("N"));
    EXPECT_EQ(n1->strDescripcionCampo, QStringLiteral("Número de socios"));
    EXPECT_EQ(n1->lngContador, 7);
    // Row 0 marks a field outside a table.
    EXPECT_EQ(n1->lngFila, 0);
    EXPECT_EQ(n1->strValor, QStringLiteral("12A4"));
    // In these tests the error number is 1 for a missing obligatory value, 2 for wrong numeric
    // content and 3 for a wrong prefix.
    EXPECT_EQ(n1->lngError, 2);
    EXPECT_EQ(n1->strDesCas, QStringLiteral("Contenido incorrecto en campo numérico"));
    EXPECT_EQ(n1->strDesEus, QStringLiteral("@"));
    EXPECT_TRUE(n1->booCorregido);
    EXPECT_EQ(n1->strValorCorregido, QStringLiteral("0000"));
    EXPECT_EQ(n1->strFormato, QString());
    const auto n2 = vb::ToObjectAs<clsInformeNota>(informe.colNotas.Item(2));
    EXPECT_EQ(n2->strDesCas, QStringLiteral("Contenido incorrecto en campo numérico con signo"));
    EXPECT_EQ(n2->strValorCorregido, QStringLiteral("+00"));
    // The missing obligatory value: noted, not corrected.
    const auto n3 = vb::ToObjectAs<clsInformeNota>(informe.colNotas.Item(3));
    EXPECT_EQ(n3->lngError, 1);
    EXPECT_EQ(n3->strDesCas, QStringLiteral("Falta dato obligatorio"));
    EXPECT_FALSE(n3->booCorregido);
    EXPECT_EQ(n3->strValorCorregido, QString());

    vb::Collection avisos;
    // Only corrected notes become warnings, so the three notes give two and the missing value is
    // left out.
    informe.InformeModificaciones(avisos);
    ASSERT_EQ(avisos.Count(), 2);
    EXPECT_EQ(avisos.ItemCollection(2)->ItemText("ERROR_DESCRIPCION"),
              QStringLiteral("Contenido no numérico, se asume '+00'."));

    // A new record starts a new report.
    informe.Inicializar("C", "C0001002+03XY");
    EXPECT_EQ(informe.colNotas.Count(), 0);
    EXPECT_EQ(informe.lngCorregidos(), 0);
    // The corrected record starts as a copy of the record given, so without corrections both are
    // equal.
    EXPECT_EQ(informe.strRegistroCorregido, QStringLiteral("C0001002+03XY"));
}

TEST_F(Correccion, LaNotaDeUnCampoDeTablaLlevaSuFilaYLaCorreccionVaASuSitio)
{
    vb::Collection avisos;
    // The rows are "12" and "x4". The second one is replaced in its own place, the last two
    // characters, and the first stays.
    EXPECT_EQ(procesador.strCorregirErroresFormato("D12x4", "D", avisos), QStringLiteral("D1200"));
    ASSERT_EQ(avisos.Count(), 1);
    // Skips the first three entries, leaving the description, the third key and its value.
    EXPECT_EQ(Aviso(avisos, 1).mid(3), (QStringList{"Valor de fila", "CAMPO_VALOR", "x4"}));

    auto d = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item("D"));
    clsInformeErrores informe;
    informe.Inicializar("D", "D12x4");
    vb::Collection errores;
    d->booVerificarRegistro(informe.strRegistro, errores, &informe, true);
    ASSERT_EQ(informe.colNotas.Count(), 1);
    EXPECT_EQ(vb::ToObjectAs<clsInformeNota>(informe.colNotas.Item(1))->lngFila, 2);
}

TEST_F(Correccion, UnErrorDePrefijoDaElMismoAviso)
{
    // A field with a prefix and suffix: the prefix failure is corrected and warned like the others.
    auto campo = Campo(
        [] {
            Definicion d = Def("P", "NE+", 3);
            d.contador = "5";
            d.descripcion = "Con prefijo";
            return d;
        }(),
        2);
    clsInformeErrores informe;
    informe.Inicializar("X", "X*?+123#Z");
    vb::Collection errores;
    // The field covers "*?+123#", where the second character should be "@". The digits are well
    // formed, but the whole field takes its default, so 123 becomes 000 while the X and Z around
    // it stay.
    EXPECT_FALSE(campo->booVerificarRegistro(informe.strRegistro, 0, errores, &informe, true));
    ASSERT_EQ(informe.colNotas.Count(), 1);
    const auto nota = vb::ToObjectAs<clsInformeNota>(informe.colNotas.Item(1));
    EXPECT_EQ(nota->lngError, 3);
    EXPECT_EQ(informe.strRegistroCorregido, QStringLiteral("X*@+000#Z"));
    vb::Collection avisos;
    informe.InformeModificaciones(avisos);
    ASSERT_EQ(avisos.Count(), 1);
    EXPECT_EQ(avisos.ItemCollection(1)->ItemText("ERROR_DESCRIPCION"),
              QStringLiteral("Contenido no numérico, se asume '*@+000#'."));
}

TEST_F(Correccion, ImportesConTresDecimales)
{
    // The text of an amount and the value expected from it, in thousandths.
    struct Caso {
        const char* texto;
        int64_t milesimas;
    };
    // Digits past the third decimal round half away from zero: 1.23456 gives 1235, -1.2345 gives
    // -1235 and 0.0005 gives 1, while 1.00049 stays at 1000. An empty field counts as zero.
    const Caso casos[] = {
        {"12.5", 12500},   {"  -3", -3000},    {"+7", 7000},       {"1.23456", 1235}, {"1.2344", 1234},
        {"-1.2345", -1235}, {"0.0005", 1},     {"1.00049", 1000},  {".5", 500},       {"1.", 1000},
        {"", 0},           {"+0.000", 0},      {"-0.0004", 0},     {"123456789", 123456789000},
    };
    for (const Caso& c : casos) {
        // Padded to the ten characters of IMPORTE, so the spaces after the number are part of what
        // is read.
        const QString registro = QStringLiteral("E") + QString::fromUtf8(c.texto).leftJustified(10);
        // Currency holds ten-thousandths, hence the factor of 10: "12.5" is 12500 thousandths and
        // 125000 raw.
        EXPECT_EQ(procesador.curFTO_ExtraerCampoDecimal(registro, "IMPORTE", "", 0),
                  vb::Currency::FromRaw(c.milesimas * 10))
            << c.texto;
    }
    EXPECT_EQ(cajas.Count(), 0);
    // A comma, letters, a second point, a sign without digits and a space after the sign are
    // refused: each shows a box and gives a default Currency.
    for (const char* malo : {"12,5", "abc", "1.2.3", "+", "- 1"}) {
        cajas.Expect(QString(), vb::vbOK, QStringLiteral("FTO_ExtraerCampo"));
        EXPECT_EQ(procesador.curFTO_ExtraerCampoDecimal(QStringLiteral("E") + QString::fromUtf8(malo).leftJustified(10),
                                                       "IMPORTE", "", 0),
                  vb::Currency())
            << malo;
        cajas.VerifyAllShown();
    }
}
