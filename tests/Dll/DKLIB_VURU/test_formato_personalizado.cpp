// Custom record types and their fields: values cut from records, comparison forms, validation, output
// texts, record recognition, containers by counter and by name, and their sections of the custom
// format file, read back by Python's configparser.
#include "DKLIB_VURU/clsFPCampo.h"
#include "DKLIB_VURU/clsFPFormato.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include "Comun/VUV_FINI.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vuru_pruebas;
using DKLIB_VURU::clsFPCampo;
using DKLIB_VURU::clsFPFormato;
using testing_support::MessageRecorder;

namespace {

// Positions are 1-based. Importing is switched on here because a field built directly starts as
// not importable, and its value would then come out empty in the container tests. The field's
// number stays unset until the format calculates it.
std::shared_ptr<clsFPCampo> CampoFP(const QString& nombre, const QString& tipo, int32_t inicio, int32_t longitud)
{
    auto c = std::make_shared<clsFPCampo>();
    c->strNombre = nombre;
    c->strTipo = tipo;
    c->lngPosicionInicial = inicio;
    c->lnglongitud = longitud;
    c->booImportable = true;
    return c;
}

// A key field carries the value that identifies its record type in the default. The two are
// matched by comparison form and not letter by letter, so a NUM default of "01" accepts "001" in
// the record.
std::shared_ptr<clsFPCampo> Clave(const QString& nombre, const QString& tipo, int32_t inicio, int32_t longitud,
                                  const QString& defecto)
{
    auto c = CampoFP(nombre, tipo, inicio, longitud);
    c->booClave = true;
    c->strValorDefecto = defecto;
    return c;
}

// The collection shares the field with the caller, so a later change through the caller's pointer
// is seen by the format. The name serves as key, which lookups by name need and which makes it
// unique within a format.
void Agregar(clsFPFormato& f, const std::shared_ptr<clsFPCampo>& c)
{
    f.colCampos.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombre);
}

// Sections and their keys, in file order, as Python's configparser reads them.
QStringList SeccionesPython(const QString& ruta)
{
    // A parser that shares no code with the writer shows that the file is valid for others too.
    // Keeping optionxform as str preserves upper-case keys, turning interpolation off leaves
    // percent signs alone, and configparser's strict default raises on a repeated section or key.
    QProcess p;
    p.start("python3", {"-c",
                        "import configparser, sys\n"
                        "c = configparser.ConfigParser(interpolation=None)\n"
                        "c.optionxform = str\n"
                        "c.read(sys.argv[1], encoding='utf-8')\n"
                        "for s in c.sections():\n"
                        "    print(s + ': ' + ','.join(k + '=' + v for k, v in c[s].items()))\n",
                        ruta});
    // If Python is absent or fails, the output is empty and the split gives one empty string, so
    // the comparisons in the callers fail instead of passing unnoticed.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
}

} // namespace

TEST(CampoPersonalizado, ValorDeUnRegistro)
{
    // Position 5 with length 3 covers characters 5 to 7. A record that ends inside the field gives
    // the part that is there, "EF" from six characters, and one that ends before it gives an empty
    // text.
    const auto c = CampoFP("C", "TXT", 5, 3);
    EXPECT_EQ(c->strExtraerValor("ABCDEFGHIJ"), QStringLiteral("EFG"));
    EXPECT_EQ(c->strExtraerValor("ABCDEF"), QStringLiteral("EF"));
    EXPECT_EQ(c->strExtraerValor("ABCD"), QString());
    EXPECT_EQ(c->strExtraerValor("ABC"), QString());
    EXPECT_EQ(c->strExtraerValor("ABCD  G"), QStringLiteral("  G")); // blanks kept
    // A start of 0 or a length of 0 means that the field has no place in the record, so the value
    // is empty.
    EXPECT_EQ(CampoFP("C", "TXT", 0, 3)->strExtraerValor("ABCDEFGHIJ"), QString());
    EXPECT_EQ(CampoFP("C", "TXT", 5, 0)->strExtraerValor("ABCDEFGHIJ"), QString());
    EXPECT_EQ(c->lngPosicionFinal(), 7);
    // The end is start + length - 1. Here that would be 2147483651, beyond a 32-bit integer, and
    // the answer is 0 instead of a wrapped negative number.
    EXPECT_EQ(CampoFP("C", "TXT", 2147483647, 5)->lngPosicionFinal(), 0);
}

TEST(CampoPersonalizado, FormaDeComparacion)
{
    struct Caso {
        const char* tipo;
        const char* valor;
        const char* forma;
    };
    // NUM values are read as a number: blanks are skipped even between digits, reading stops at
    // the first letter, and no digits means 0. A decimal point comes out as a comma. TXT is
    // trimmed and upper-cased, while FEC gives an empty form even for "2026".
    const Caso casos[] = {
        {"NUM", "007", "7"}, {"NUM", "1 ", "1"},     {"NUM", "", "0"},      {"NUM", "abc", "0"},
        {"NUM", " 1 2", "12"}, {"NUM", "12A", "12"}, {"NUM", "1.5", "1,5"}, {"TXT", " abc ", "ABC"},
        {"TXT", "", ""},     {"FEC", "2026", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CampoFP("C", c.tipo, 1, 1)->strValorClave(QString::fromUtf8(c.valor)), QString::fromUtf8(c.forma))
            << c.tipo << " " << c.valor;
}

TEST(CampoPersonalizado, Validacion)
{
    struct Caso {
        const char* tipo;
        bool obligatorio;
        const char* valor;
        bool correcto, errorObligatorio, errorTipo;
    };
    // For NUM, mandatory means not zero: "000" fails, and "0A" fails twice because it reads as 0
    // and also holds a letter. For TXT three blanks count as content and just the empty text
    // fails. A FEC field passes empty even when mandatory.
    const Caso casos[] = {
        {"TXT", true, "   ", true, false, false}, {"TXT", true, "", false, true, false},
        {"TXT", false, "", true, false, false},   {"NUM", true, "   ", false, true, true},
        {"NUM", true, "000", false, true, false}, {"NUM", true, "12A", false, false, true},
        {"NUM", false, "", true, false, false},   {"NUM", true, "0012", true, false, false},
        {"NUM", true, "0A", false, true, true},   {"FEC", true, "", true, false, false},
    };
    for (const Caso& c : casos) {
        auto campo = CampoFP("C", c.tipo, 1, 4);
        campo->booObligatorio = c.obligatorio;
        // Both flags start as true, so the cases that expect false also prove that the call resets
        // them.
        bool obligatorio = true, tipo = true;
        EXPECT_EQ(campo->booValidar(QString::fromUtf8(c.valor), obligatorio, tipo), c.correcto) << c.tipo << c.valor;
        EXPECT_EQ(obligatorio, c.errorObligatorio) << c.tipo << " '" << c.valor << "'";
        EXPECT_EQ(tipo, c.errorTipo) << c.tipo << " '" << c.valor << "'";
    }
}

TEST(CampoPersonalizado, TextoDeSalida)
{
    MessageRecorder cajas;
    vb::Collection valores;
    valores.Add(QStringLiteral(" 42 "), QStringLiteral("N"));
    valores.Add(QStringLiteral("AB"), QStringLiteral("T"));
    // The names are lower case while the container's keys are upper case, so these lookups also
    // show that case does not matter. The message further down quotes the field's own spelling,
    // 'n'.
    const auto n = CampoFP("n", "NUM", 1, 5);
    const auto t = CampoFP("t", "TXT", 1, 5);
    EXPECT_EQ(n->strObtenerValorSalida(valores), QStringLiteral("00042"));
    EXPECT_EQ(t->strObtenerValorSalida(valores), QStringLiteral("AB   "));
    // Seven characters for five places: a number keeps its last digits, 34567, and a text keeps
    // its first letters, ABCDE. Padding follows the same sides, zeros on the left and blanks on
    // the right.
    valores.SetItem(QStringLiteral("N"), QStringLiteral("1234567"));
    valores.SetItem(QStringLiteral("T"), QStringLiteral("ABCDEFG"));
    EXPECT_EQ(n->strObtenerValorSalida(valores), QStringLiteral("34567"));
    EXPECT_EQ(t->strObtenerValorSalida(valores), QStringLiteral("ABCDE"));
    // Names that are not there: zeros or blanks, without a box.
    EXPECT_EQ(CampoFP("X", "NUM", 1, 3)->strObtenerValorSalida(valores), QStringLiteral("000"));
    EXPECT_EQ(CampoFP("X", "TXT", 1, 3)->strObtenerValorSalida(valores), QStringLiteral("   "));
    EXPECT_EQ(cajas.Count(), 0);

    // The number is taken from the digits up to the first character that is not one, so "12,50"
    // becomes 12 and its decimals are dropped. With "-5" the sign comes first, no digit is taken
    // and the field is filled with zeros.
    valores.SetItem(QStringLiteral("N"), QStringLiteral("12,50"));
    cajas.Expect(QStringLiteral("Intenta asignar un valor no numérico '12,50' al campo 'n'.\r\nEl valor que será "
                                "asignado será: '12'"),
                 vb::vbOK, QStringLiteral("Fichero con Formato Personalizado"));
    EXPECT_EQ(n->strObtenerValorSalida(valores), QStringLiteral("00012"));
    valores.SetItem(QStringLiteral("N"), QStringLiteral("-5"));
    cajas.Expect(QStringLiteral("'-5'"), vb::vbOK, QStringLiteral("Fichero con Formato Personalizado"));
    EXPECT_EQ(n->strObtenerValorSalida(valores), QStringLiteral("00000"));
}

TEST(CampoPersonalizado, SuSeccionDelFichero)
{
    MessageRecorder cajas;
    testing_support::ScratchDir dir;
    const QString ini = dir.file("FORMATO.INI");
    // Created in code: not importable, maximum length -1.
    clsFPCampo nuevo;
    EXPECT_FALSE(nuevo.booImportable);
    EXPECT_EQ(nuevo.lngLongitudMaxima, -1);
    EXPECT_EQ(nuevo.strDescripcionEUS, QStringLiteral("@"));

    auto c = CampoFP("IMPORTE", "NUM", 12, 15);
    c->strDescripcionCAS = "Importe en céntimos";
    c->strValorDefecto = "007";
    c->lngContador = 34;
    c->booObligatorio = true;
    // A negative maximum length other than the initial -1 shows that the value goes to the file
    // and comes back unchanged.
    c->lngLongitudMaxima = -2;
    // The section's name joins the format's section name and the field number, padded to two
    // digits in the lines below. That number comes from the argument and not from the field, whose
    // own lngNumero was not set.
    ASSERT_TRUE(c->booGuardar(ini, "Formato07", 12));
    EXPECT_EQ(SeccionesPython(ini),
              QStringList{"Formato07_Campo12: NOMBRE=IMPORTE,OBLIGATORIO=S,CLAVE=N,DES_CAS=Importe en céntimos,"
                          "DES_EUS=@,TIPO=NUM,P_INICIAL=12,LONGITUD=15,LMAX=-2,VDEF=007,IMPORTABLE=S,"
                          "MODIFICABLE=S,TAG=,CONTADOR=34"});

    clsFPCampo leido;
    ASSERT_TRUE(leido.booCargar(ini, "Formato07", 12));
    EXPECT_EQ(leido.strNombre, QStringLiteral("IMPORTE"));
    // The default was written as 007 but is read back in its numeric form, 7. Saving a loaded
    // field again therefore need not reproduce the original text.
    EXPECT_EQ(leido.strValorDefecto, QStringLiteral("7"));
    EXPECT_EQ(leido.lngContador, 34);
    EXPECT_EQ(leido.lngLongitudMaxima, -2);
    EXPECT_TRUE(leido.booObligatorio);
    EXPECT_EQ(leido.lngNumero, 0); // the record type's to set

    // Missing keys take the file's defaults; a lower-case "s" is no "S"; a counter reads its number.
    VUV_FINI::GrabarValorINI(ini, "Formato01_Campo01", "NOMBRE", "B");
    VUV_FINI::GrabarValorINI(ini, "Formato01_Campo01", "CLAVE", "s");
    VUV_FINI::GrabarValorINI(ini, "Formato01_Campo01", "CONTADOR", "12abc");
    // The defaults for missing keys differ from those of a field created in code: importable is
    // true here and false there, and the maximum length is 0 here and -1 there.
    clsFPCampo minimo;
    ASSERT_TRUE(minimo.booCargar(ini, "Formato01", 1));
    EXPECT_FALSE(minimo.booClave);
    EXPECT_TRUE(minimo.booImportable);
    EXPECT_TRUE(minimo.booModificable);
    EXPECT_EQ(minimo.lngLongitudMaxima, 0);
    EXPECT_EQ(minimo.strTipo, QStringLiteral("TXT"));
    EXPECT_EQ(minimo.lngContador, 12);

    // A position that is not a number fails the load; the keys after it are still read.
    VUV_FINI::GrabarValorINI(ini, "Formato01_Campo01", "P_INICIAL", "x");
    VUV_FINI::GrabarValorINI(ini, "Formato01_Campo01", "TAG", "sigue");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar campo de formato personalizado"));
    EXPECT_FALSE(minimo.booCargar(ini, "Formato01", 1));
    EXPECT_EQ(minimo.strTag, QStringLiteral("sigue"));

    vb::Collection datos;
    c->booImportable = false;
    // The end position is 12 + 15 - 1 = 26. The default appears as 007 because this is the field
    // in memory, which was not read back from the file.
    c->ObtenerDatosCampo(datos);
    EXPECT_EQ(Textos(datos), (QStringList{"12", "26", "15", "NUM", "007", "IMPORTE", "Importe en céntimos", "true",
                                          "false", "15", "IMPORTACION_OCULTO"}));
}

TEST(FormatoPersonalizado, LongitudYCamposClave)
{
    clsFPFormato f;
    Agregar(f, CampoFP("A", "TXT", 1, 2));
    Agregar(f, Clave("B", "NUM", 5, 3, "01"));
    Agregar(f, CampoFP("C", "TXT", 0, 0));
    // Called once the last field is added, since it numbers the fields in the order they were
    // added. The record's length is its furthest end, 5 + 3 - 1 = 7, gaps included; the field at 0
    // with length 0 adds nothing.
    f.GenerarDatosCalculados();
    EXPECT_EQ(f.lnglongitud(), 7);
    EXPECT_EQ(vb::ToObjectAs<clsFPCampo>(f.colCampos.Item(3))->lngNumero, 3);
    EXPECT_EQ(f.colCamposClave().Count(), 1);
    EXPECT_EQ(f.strClaveFormatoINI(), QStringLiteral("Formato00"));
    // The number is padded to at least two digits and is not cut beyond that, so 0 gives 00 and
    // 100 stays 100.
    f.lngNumero = 100;
    EXPECT_EQ(f.strClaveFormatoINI(), QStringLiteral("Formato100"));

    // The key covers positions 5 to 7. "001", "1 " and " 01" all read as 1, the same as the
    // default "01"; the record below reads as 2.
    for (const char* si : {"xx  001", "xx  1 ", "xx   01"})
        EXPECT_TRUE(f.booIdentificarRegistro(QString::fromUtf8(si))) << si;
    EXPECT_FALSE(f.booIdentificarRegistro("xx  2  "));

    clsFPFormato texto;
    Agregar(texto, Clave("T", "TXT", 2, 4, "abc"));
    // Both keys must match. In "xABD " the absent number again reads as 0 and fits its default,
    // yet the text key differs and the record is refused. In "x abc   zz" the letters at 9 and 10
    // also read as 0.
    Agregar(texto, Clave("Z", "NUM", 9, 2, "0"));
    texto.GenerarDatosCalculados();
    EXPECT_TRUE(texto.booIdentificarRegistro("xABC "));   // short: the NUM key reads 0
    EXPECT_TRUE(texto.booIdentificarRegistro("x abc   zz"));
    EXPECT_FALSE(texto.booIdentificarRegistro("xABD "));

    clsFPFormato sinClaves;
    Agregar(sinClaves, CampoFP("A", "TXT", 1, 2));
    sinClaves.GenerarDatosCalculados();
    // Without keys nothing is recognised; otherwise such a format would claim whatever record it
    // was offered.
    EXPECT_FALSE(sinClaves.booIdentificarRegistro("AB"));
}

TEST(FormatoPersonalizado, ValoresPorContadorYPorNombre)
{
    MessageRecorder cajas;
    clsFPFormato f;
    auto a = CampoFP("A", "TXT", 1, 2);
    a->lngContador = 12;
    auto b = CampoFP("B", "NUM", 3, 3);
    b->lngContador = 7;
    b->booImportable = false;
    auto c = CampoFP("C", "TXT", 6, 2); // counter 0
    Agregar(f, a);
    Agregar(f, b);
    Agregar(f, c);
    f.GenerarDatosCalculados();

    // The entry put in beforehand must be gone afterwards, because the container is emptied before
    // it is filled. The record splits into "ab", "123" and " z".
    vb::Collection valores;
    valores.Add(QStringLiteral("antes"));
    f.ObtenerValores("ab123 z", valores);
    ASSERT_EQ(valores.Count(), 2);
    EXPECT_EQ(valores.KeyAt(1), QStringLiteral("K_12"));
    EXPECT_EQ(valores.ItemText("K_12"), QStringLiteral("ab"));
    EXPECT_EQ(valores.ItemText("K_7"), QString()); // not importable: there, empty
    // With both flags set the keys are the field names, the field without a counter is included,
    // and the one that is not importable gives its real value.
    f.ObtenerValores("ab123 z", valores, true, true);
    EXPECT_EQ(Textos(valores), (QStringList{"ab", "123", " z"}));
    EXPECT_EQ(valores.KeyAt(3), QStringLiteral("C"));

    // A repeated counter: reported, the other values still there.
    c->lngContador = 12;
    // The field's key is now K_12, the same as that of the first field. The count stays at 2: K_12
    // and K_7.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Obtener Valores"));
    f.ObtenerValores("ab123 z", valores);
    EXPECT_EQ(valores.Count(), 2);
}

TEST(FormatoPersonalizado, ValidarLosValores)
{
    MessageRecorder cajas;
    clsFPFormato f;
    f.strNombre = "9";
    auto n = CampoFP("N", "NUM", 1, 3);
    n->booObligatorio = true;
    auto oculto = CampoFP("O", "NUM", 4, 1);
    oculto->booImportable = false;
    Agregar(f, n);
    Agregar(f, oculto);
    f.GenerarDatosCalculados();

    vb::Collection datos, errores;
    datos.Add(QStringLiteral("000"), QStringLiteral("N"));
    datos.Add(QStringLiteral("x"), QStringLiteral("O"));
    EXPECT_FALSE(f.booValidar(datos, errores, false, true));
    EXPECT_EQ(Textos(errores), QStringList{"Campo obligatorio vacío: 'N'."});
    errores.Clear();
    EXPECT_FALSE(f.booValidar(datos, errores)); // no texts unless mandatory checks are asked for
    EXPECT_TRUE(errores.IsEmpty());
    datos.SetItem(QStringLiteral("N"), QStringLiteral("12A"));
    EXPECT_FALSE(f.booValidar(datos, errores, true, true));
    EXPECT_EQ(Textos(errores), (QStringList{"El campo 'N' es númerico, pero tiene contenido alfanumérico: '12A'.",
                                            "El campo 'O' es númerico, pero tiene contenido alfanumérico: 'x'."}));
    // The other field still holds "x", which the call with both flags set reported. With the
    // default flags the record passes.
    datos.SetItem(QStringLiteral("N"), QStringLiteral("012"));
    errores.Clear();
    EXPECT_TRUE(f.booValidar(datos, errores));

    // A field without its value in the container.
    vb::Collection incompleto;
    // A missing value is a failure of the call and not a validation error: it shows a box titled
    // with the format's name, and the result is false.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Validar Registro Tipo '9'."));
    EXPECT_FALSE(f.booValidar(incompleto, errores));
}

TEST(FormatoPersonalizado, SuSeccionYLasDeSusCampos)
{
    MessageRecorder cajas;
    testing_support::ScratchDir dir;
    const QString ini = dir.file("FORMATO.INI");
    clsFPFormato f;
    f.strNombre = "DECLARANTE";
    f.strDescripcionCAS = "Declarante";
    Agregar(f, Clave("TIPO", "NUM", 1, 1, "2"));
    Agregar(f, CampoFP("NOMBRE", "TXT", 2, 40));
    f.GenerarDatosCalculados();
    ASSERT_TRUE(f.booGuardar(ini, 7));
    const QStringList secciones = SeccionesPython(ini);
    ASSERT_EQ(secciones.size(), 3);
    // A format's missing Basque description is written as empty, unlike a field's, which starts as
    // "@".
    EXPECT_EQ(secciones[0], QStringLiteral("Formato07: NOMBRE=DECLARANTE,DES_CAS=Declarante,DES_EUS=,NUM_CAMPOS=2"));
    EXPECT_TRUE(secciones[1].startsWith("Formato07_Campo01: NOMBRE=TIPO,"));
    EXPECT_TRUE(secciones[2].startsWith("Formato07_Campo02: NOMBRE=NOMBRE,"));

    clsFPFormato leido;
    ASSERT_TRUE(leido.booCargar(ini, 7));
    EXPECT_EQ(leido.strNombre, QStringLiteral("DECLARANTE"));
    EXPECT_EQ(leido.strDescripcionEUS, QString()); // written empty, read as written
    EXPECT_EQ(leido.colCampos.Count(), 2);
    // Loading also does the calculations, so no call to GenerarDatosCalculados is needed here: the
    // second field ends at 2 + 40 - 1 = 41.
    EXPECT_EQ(leido.lnglongitud(), 41);
    EXPECT_TRUE(leido.booIdentificarRegistro("2PEÑA"));

    // One field saved on its own goes to its section under the current numbers.
    auto nombre = vb::ToObjectAs<clsFPCampo>(leido.colCampos.Item("NOMBRE"));
    // This pointer leads to the field inside the loaded format. Its section is found from the
    // format's number 7 and the field's number 2, both set by the load.
    nombre->lnglongitud = 30;
    ASSERT_TRUE(leido.booGuardarCampo(ini, *nombre));
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, "Formato07_Campo02", "LONGITUD", ""), QStringLiteral("30"));

    // Two fields of one name: the later one is reported and left out.
    VUV_FINI::GrabarValorINI(ini, "Formato07_Campo02", "NOMBRE", "TIPO");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Formato Personalizado"));
    // The same object is loaded again, and a count of 1 shows that the fields of the earlier load
    // are discarded first.
    EXPECT_FALSE(leido.booCargar(ini, 7));
    EXPECT_EQ(leido.colCampos.Count(), 1);

    vb::Collection filas;
    leido.ObtenerDatosFormato(filas);
    ASSERT_EQ(filas.Count(), 1);
    // Each row is led by the format's name and is longer than the 11 values that a field gives of
    // itself.
    EXPECT_EQ(filas.ItemCollection(1)->Count(), 13);
    EXPECT_EQ(filas.ItemCollection(1)->ItemText(1), QStringLiteral("DECLARANTE"));
}
