// The record formats the program ships: the form's declarant, operation and rectification records of
// MI_FORMATO_ENTRADA and the errors-file record of MI_FORMATO_LOG, loaded from the built reference
// database. Lines are built and read by the engine and checked against the published design, byte by
// byte, and against lines that a Python script writes from that design on its own.
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"
#include "support/PythonVerdicts.h"
#include "support/TestEnv.h"

#include "dao/DBEngine.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vuru_pruebas;
using DKLIB_VURU::ClsFormato;
using DKLIB_VURU::clsProcesadorFicheros;
using testing_support::MessageRecorder;

namespace {

// Each test gets its own two engines with their formats loaded anew, so what one test does to an
// engine cannot reach the next. The load results are kept as members and checked by the first
// test, where a failure is easiest to read.
class FormatosPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        dao::DBEngine motor;
        // The database is opened shared and read-only, which keeps the tests from altering the
        // program's file. It is closed once both sets are loaded, so the engines work from memory
        // afterwards.
        auto db = motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
        ASSERT_TRUE(db);
        cargaEntrada = entrada.booFormatos_Cargar(db, QStringLiteral("MI_FORMATO_ENTRADA"));
        cargaLog = log.booFormatos_Cargar(db, QStringLiteral("MI_FORMATO_LOG"));
        db->Close();
    }
    std::shared_ptr<ClsFormato> Formato(const QString& nombre)
    {
        // The name is passed as text so that it is looked up as a key. Format "9" stands sixth in
        // the listing, and a numeric index would mean the position instead.
        return vb::ToObjectAs<ClsFormato>(entrada.colFormatos().Item(nombre));
    }
    // Builds a line from values addressed by field counter, under keys such as K_41. "MAC" selects
    // that lookup; the errors-file test uses "COL", which takes values by position. Fields left
    // out of the list, such as the fillers, are filled by the engine.
    QString Construir(const QString& nombre, const QList<std::pair<int, QString>>& valores)
    {
        vb::Collection mac;
        for (const auto& [contador, valor] : valores)
            mac.Add(valor, QStringLiteral("K_%1").arg(contador));
        return Formato(nombre)->strConstruirRegistro(mac, QStringLiteral("MAC"));
    }

    MessageRecorder cajas; // any box of the engine fails the test
    clsProcesadorFicheros entrada, log;
    bool cargaEntrada = false, cargaLog = false;
};

// Pads with blanks on the right and cuts what exceeds n, so the expected text has the exact width
// of the field.
QString Izq(const QString& t, int n)
{
    return t.leftJustified(n, u' ', true);
}
// Pads with zeros on the left. An overlong value would lose its last digits here, so the values
// passed must fit; the longest has 13 digits for fields of 13 or 15.
QString Der(const QString& t, int n)
{
    return t.rightJustified(n, u'0', true);
}

// The Ñ takes one byte in Windows-1252, so character and byte positions agree in the lines below.
// The apostrophe, comma and points must pass through unchanged.
const QString kNombre = QStringLiteral("PEÑA O'NEILL, S.L.");

} // namespace

TEST_F(FormatosPrograma, CarganSinAvisosConSusLongitudes)
{
    EXPECT_TRUE(cargaEntrada);
    EXPECT_TRUE(cargaLog);
    vb::Collection nombres;
    entrada.ColeccionFormato(nombres);
    EXPECT_EQ(Textos(nombres), (QStringList{"0", "1", "2", "6", "8", "9"}));
    // The loop covers the six formats listed above. Most of the byte-by-byte tests rest on these
    // lengths, since a filler of the wrong width would shift or shorten the line.
    for (const auto& [f, longitud] :
         {std::pair{"0", 500}, {"6", 300}, {"1", 500}, {"2", 500}, {"9", 500}, {"8", 400}})
        EXPECT_EQ(Formato(QString::fromUtf8(f))->lnglongitud(), longitud) << f;
    auto error = vb::ToObjectAs<ClsFormato>(log.colFormatos().Item(QStringLiteral("ERROR")));
    ASSERT_TRUE(error);
    EXPECT_EQ(log.colFormatos().Count(), 1);
    EXPECT_EQ(error->colCampos().Count(), 9);
    // The positions matter as well as the names, because the errors-file line is built from a list
    // in this order, with the separators at the even places.
    EXPECT_EQ(error->colCampos().KeyAt(7), QStringLiteral("TIPO_ERROR"));
    EXPECT_EQ(error->colCampos().KeyAt(9), QStringLiteral("DESCRIPCION_ERROR"));
}

TEST_F(FormatosPrograma, LineasDeOperacionByteAByte)
{
    // Three bases: zero, which must be written as 13 zeros and not as blanks, a short amount to be
    // padded, and the largest that fits in 13 digits.
    for (const QString& base : {QStringLiteral("0"), QStringLiteral("350"), QStringLiteral("9999999999999")}) {
        SCOPED_TRACE(base.toStdString());
        const QString linea = Construir("2", {{41, "2"},
                                              {42, "349"},
                                              {43, "2012"},
                                              {44, "12345678Z"},
                                              {45, "FR"},
                                              {46, "12345678901"},
                                              {47, kNombre},
                                              {48, "E"},
                                              {85, base}});
        // The widths add up to the record: 17 for type, model, year and NIF, 58 blanks, 2 + 15 for
        // country and number, 40 for the name, 1 for the key, 13 for the base and 354 blanks make
        // 500.
        const QString esperada = "2349201212345678Z" + QString(58, u' ') + "FR" + Izq("12345678901", 15) +
                                 Izq(kNombre, 40) + "E" + Der(base, 13) + QString(354, u' ');
        ASSERT_EQ(linea.size(), 500);
        // Compared as Windows-1252 bytes, since a letter without a place in that code page would
        // otherwise pass as equal text and be wrong on disk.
        EXPECT_EQ(vb::CodePage::ToWindows1252(linea), vb::CodePage::ToWindows1252(esperada));
        EXPECT_EQ(linea.mid(0, 4), QStringLiteral("2349"));
        // These offsets are 0-based, while field positions start at 1: the country follows 17 + 58
        // = 75 characters, and the base follows 133.
        EXPECT_EQ(linea.mid(75, 2), QStringLiteral("FR"));
        EXPECT_EQ(linea.mid(133, 13), Der(base, 13));
        EXPECT_EQ(entrada.strFTO_ExtraerCampo(linea, "FILLER_2", "", 0), QString(354, u' '));

        // The same line decoded gives the values back.
        vb::Collection mac;
        QString formato;
        ASSERT_TRUE(entrada.booFTO_MAC(linea, mac, formato));
        EXPECT_EQ(formato, QStringLiteral("2"));
        // Decoded values keep their padding, so the name comes back 40 wide and the base with its
        // zeros. A caller that wants the bare text must trim it.
        EXPECT_EQ(mac.ItemText("K_47"), Izq(kNombre, 40));
        EXPECT_EQ(mac.ItemText("K_85"), Der(base, 13));
        // The base is read as whole units, without implied decimals: 350 in the line is 350. A
        // 64-bit conversion is needed because 9999999999999 does not fit in 32 bits.
        EXPECT_EQ(entrada.curFTO_ExtraerCampo(linea, "BASE_IMP", "", 0, vb::Currency()),
                  vb::Currency::FromUnits(base.toLongLong()));
        vb::Collection errores;
        EXPECT_TRUE(entrada.booVerificarRegistro(linea, errores)) << Textos(errores).join("\n").toStdString();
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FormatosPrograma, LineasDeDeclaranteYRectificacionByteAByte)
{
    // The values are listed by counter, which is not the order of the record: counter 23, "T",
    // lands after the name at position 58, and counter 24 follows the contact's name. The format's
    // positions decide the place.
    const QString declarante = Construir("1", {{21, "1"},
                                               {22, "349"},
                                               {23, "T"},
                                               {24, "3490000000001"},
                                               {25, "2012"},
                                               {26, "1T"},
                                               {27, "C"},
                                               {28, "12345678Z"},
                                               {29, kNombre},
                                               {30, "944000000"},
                                               {31, "ÑOÑO"},
                                               {32, "0"},
                                               {33, "2"},
                                               {34, "350"},
                                               {35, "1"},
                                               {36, "9999999999999"},
                                               {37, "X"},
                                               {38, "87654321X"},
                                               {39, "E"}});
    // The declaration's language heads the additional-fields area.
    const QString esperada = "13492012" + Izq("12345678Z", 9) + Izq(kNombre, 40) + "T" + "944000000" + Izq("ÑOÑO", 40) +
                             "3490000000001" + "C " + Der("0", 13) + "1T" + Der("2", 9) + Der("350", 15) + Der("1", 9) +
                             Der("9999999999999", 15) + "X" + Izq("E", 204) + "87654321X" + QString(88, u' ') +
                             QString(13, u' ');
    EXPECT_EQ(vb::CodePage::ToWindows1252(declarante), vb::CodePage::ToWindows1252(esperada));

    // The first 133 characters are laid out as in an operation. The 13 places of the operation's
    // base stay blank here, and the corrected year, period and two amounts follow, before 322
    // blanks complete the 500.
    const QString rectificacion = Construir("9", {{41, "2"},
                                                  {42, "349"},
                                                  {43, "2012"},
                                                  {44, "12345678Z"},
                                                  {45, "DE"},
                                                  {46, "123456789"},
                                                  {47, kNombre},
                                                  {48, "A"},
                                                  {50, "2011"},
                                                  {51, "4T"},
                                                  {52, "350"},
                                                  {53, "9999999999999"}});
    const QString esperadaR = "2349201212345678Z" + QString(58, u' ') + "DE" + Izq("123456789", 15) + Izq(kNombre, 40) +
                              "A" + QString(13, u' ') + "2011" + "4T" + Der("350", 13) + Der("9999999999999", 13) +
                              QString(322, u' ');
    EXPECT_EQ(vb::CodePage::ToWindows1252(rectificacion), vb::CodePage::ToWindows1252(esperadaR));
    // A rectification carries the operation's type: the search finds "2".
    EXPECT_EQ(entrada.strFTO_ExtraerCampo(rectificacion, "BASE_IMP_RECT", "", 0, "9"), Der("350", 13));
    vb::Collection mac;
    QString formato;
    ASSERT_TRUE(entrada.booFTO_MAC(rectificacion, mac, formato));
    EXPECT_EQ(formato, QStringLiteral("2"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FormatosPrograma, LineaDeErroresSinNombreDeFormato)
{
    // The fields are 10, 30, 3, 5 and 100 wide with one blank between them, 152 in all. The error
    // type therefore starts at position 47 and comes back with two trailing blanks, hence the
    // trim.
    const QString linea = Izq("7", 10) + " " + Izq("Reg. 1", 30) + " " + "841" + " " + "GRV  " + " " +
                          Izq("El NIF del declarante no es correcto", 100);
    EXPECT_EQ(vb::Trim(log.strFTO_ExtraerCampo(linea, "TIPO_ERROR", "", 0)), QStringLiteral("GRV"));
    EXPECT_EQ(vb::Trim(log.strFTO_ExtraerCampo(linea, "CODIGO", "", 0)), QStringLiteral("841"));
    // Built by the engine from the entry's values, by position.
    vb::Collection col;
    // The empty entries stand for the one-character separators. They must be present, because the
    // values are taken by position and a shorter list would move the later ones into the wrong
    // fields.
    for (const char* v : {"7", "", "Reg. 1", "", "841", "", "GRV", "", "El NIF del declarante no es correcto"})
        col.Add(QString::fromUtf8(v));
    auto error = vb::ToObjectAs<ClsFormato>(log.colFormatos().Item(QStringLiteral("ERROR")));
    EXPECT_EQ(error->strConstruirRegistro(col, "COL"), linea);
    EXPECT_EQ(cajas.Count(), 0);
}

namespace {

// Lines of the published record design, written without the engine; the values in a line of their own.
const char* kEscritor = R"PY(
import sys
def izq(t, n): return (t + " " * n)[:n]
def num(v, n): return str(v).rjust(n, "0")
nombre = "PEÑA O'NEILL, S.L."
declarante = ("1" + "349" + "2013" + izq("B12345674", 9) + izq(nombre, 40) + "C" + num(944123456, 9) +
              izq("JUAN ÑÚÑEZ", 40) + num(3490000000123, 13) + "  " + num(0, 13) + "2T" + num(12, 9) +
              num(123456, 15) + num(3, 9) + num(98765, 15) + " " + " " * 204 + izq("", 9) + " " * 88 + " " * 13)
operacion = ("2" + "349" + "2013" + izq("B12345674", 9) + " " * 58 + "IT" + izq("IT01234567897", 15) +
             izq(nombre, 40) + "E" + num(350, 13) + " " * 354)
rectificacion = ("2" + "349" + "2013" + izq("B12345674", 9) + " " * 58 + "PT" + izq("PT501964843", 15) +
                 izq("OPERADOR RECT", 40) + "A" + " " * 13 + "2012" + "4T" + num(1250, 13) + num(99999, 13) +
                 " " * 322)
for linea in (declarante, operacion, rectificacion):
    assert len(linea) == 500
    sys.stdout.buffer.write(linea.encode("cp1252") + b"\r\n")
)PY";

} // namespace

TEST_F(FormatosPrograma, LineasDeUnEscritorIndependiente)
{
    // Without an interpreter the test is skipped and not failed, as the comparison needs lines
    // that this program did not write.
    const QString python = testing_support::PythonWithModule(QStringLiteral("codecs"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    QProcess proc;
    proc.start(python, {QStringLiteral("-c"), QString::fromUtf8(kEscritor)});
    ASSERT_TRUE(proc.waitForFinished(60000));
    // The script asserts that its lines have 500 characters, so a mistake in its own widths ends
    // it with an error code and is reported here, before the engine is blamed. It writes raw
    // bytes, which avoids conversions of encoding or line ends.
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    // The output ends in a line break, and skipping empty parts drops the empty piece after it,
    // leaving three lines.
    const QStringList lineas =
        vb::CodePage::FromWindows1252(proc.readAllStandardOutput()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    const QString& declarante = lineas[0];
    const QString& operacion = lineas[1];
    const QString& rectificacion = lineas[2];

    // The decoded values are discarded; what counts is the format name that recognition writes
    // into the last argument.
    auto formatoDe = [&](const QString& linea) {
        vb::Collection mac;
        QString formato;
        entrada.booFTO_MAC(linea, mac, formato);
        return formato;
    };
    // With an empty format name the engine recognises the line by itself; a given name selects the
    // layout directly, as rectifications require.
    auto campo = [&](const QString& linea, const char* nombre, const QString& formato = QString()) {
        return entrada.strFTO_ExtraerCampo(linea, QString::fromUtf8(nombre), QString(), 0, formato);
    };
    EXPECT_EQ(formatoDe(declarante), QStringLiteral("1"));
    EXPECT_EQ(campo(declarante, "SOPORTE"), QStringLiteral("C"));
    EXPECT_EQ(campo(declarante, "NIF_DECLARANTE"), QStringLiteral("B12345674"));
    EXPECT_EQ(vb::Trim(campo(declarante, "NOMBRE_DECLARANTE")), QStringLiteral("PEÑA O'NEILL, S.L."));
    EXPECT_EQ(entrada.lngFTO_ExtraerCampo(declarante, "NUM_OPER_INTRA", "", 0), 12);
    // This amount has two implied decimals: 123456 in the line is 1234.56. Currency counts
    // ten-thousandths, so its raw value is 12345600. The base of an operation, in contrast, is
    // read as whole units.
    EXPECT_EQ(entrada.curFTO_ExtraerCampo(declarante, "IMPORTE_OPER_INTRA", "", 0, vb::Currency::FromUnits(1)),
              vb::Currency::FromRaw(12345600));
    EXPECT_EQ(entrada.lngFTO_ExtraerCampo(declarante, "NUM_OPER_INTRA_REC", "", 0), 3);
    EXPECT_EQ(entrada.curFTO_ExtraerCampo(declarante, "IMPORTE_RECTIFICACIONES", "", 0, vb::Currency::FromUnits(1)),
              vb::Currency::FromRaw(9876500));

    EXPECT_EQ(formatoDe(operacion), QStringLiteral("2"));
    EXPECT_EQ(campo(operacion, "FILLER_2").size(), 354);
    EXPECT_EQ(entrada.lngFTO_ExtraerCampo(operacion, "BASE_IMP", "", 0), 350);
    // One character short, the last field gives an empty text and not the 353 blanks that remain.
    // Fields of the custom formats differ here: they return the part that is there.
    EXPECT_EQ(campo(operacion.left(499), "FILLER_2"), QString());

    EXPECT_EQ(formatoDe(rectificacion), QStringLiteral("2"));
    EXPECT_EQ(campo(rectificacion, "EJERCICIO_RECT", "9"), QStringLiteral("2012"));
    // Read as text, amounts keep their leading zeros; the numeric readings above drop them.
    EXPECT_EQ(campo(rectificacion, "BASE_IMP_RECT", "9"), QStringLiteral("0000000001250"));
    EXPECT_EQ(campo(rectificacion, "BASE_IMP_DECL", "9"), QStringLiteral("0000000099999"));
    // The search verifies declarants and operations; a rectification is verified under its own name.
    vb::Collection errores;
    EXPECT_TRUE(entrada.booVerificarRegistro(declarante, errores)) << Textos(errores).join("\n").toStdString();
    EXPECT_TRUE(entrada.booVerificarRegistro(operacion, errores)) << Textos(errores).join("\n").toStdString();
    QString nueve = QStringLiteral("9");
    EXPECT_TRUE(entrada.booVerificarRegistro_Extendida(rectificacion, errores, nueve))
        << Textos(errores).join("\n").toStdString();
    EXPECT_EQ(cajas.Count(), 0);
}
