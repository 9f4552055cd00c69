// The listing of records without windows: cell widths, the cells and headings of every viewer type
// word, the blocks of a file and their indentation, a record the engine cannot decode, and the export
// file (its folder, name, code page and line ends, the opener, the mended name, the failures).
#include "DKLIB_VISOR/ListingExport.h"
#include "DKLIB_VISOR/RecordListing.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Dll/DKLIB_VURU/ProcesadorFixture.h"
#include "dao/DBEngine.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "win/DocumentOpener.h"
#include "win/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using DKLIB_VISOR::BlockIndentation;
using DKLIB_VISOR::booListarRegistros;
using DKLIB_VISOR::ExportFile;
using DKLIB_VISOR::ExportListing;
using DKLIB_VISOR::ExportResult;
using DKLIB_VISOR::lngLongitudCampo;
using DKLIB_VISOR::ListingOutput;
using DKLIB_VISOR::ListingSource;
using DKLIB_VISOR::strComponerRegistro;
using DKLIB_VISOR::strFormateoValor;
using DKLIB_VISOR::TiposVisor;
using testing_support::MessageRecorder;

namespace {

// A field description as the engine gives it: item 5 the length, 9 the description, 13 the viewer type.
vb::CollectionPtr Campo(const QString& tipo, int longitud, const QString& descripcion = QString())
{
    auto c = vb::Collection::New();
    // SetItem replaces an item that is already there, so the thirteen places are filled with empty
    // texts first.
    for (int i = 1; i <= 13; ++i)
        c->Add(QString());
    c->SetItem(5, longitud);
    c->SetItem(9, descripcion);
    c->SetItem(13, tipo);
    return c;
}

// A name and value pair as the engine gives it.
vb::CollectionPtr Par(const QString& valor)
{
    auto p = vb::Collection::New();
    // The second argument of Add is the key, so the value can be found as "VALOR" as well as by
    // its place.
    p->Add(QStringLiteral("CAMPO"), QStringLiteral("NUM"));
    p->Add(valor, QStringLiteral("VALOR"));
    return p;
}

// The listing's lines, each with its kind.
struct Lineas : ListingOutput {
    void WriteLine(Line p_Tipo, const QString& p_strLinea) override
    {
        // Indexed by the number of the line kind, so the order of these words has to follow the
        // order of ListingOutput::Line.
        static const char* const kTipos[] = {"gap", "head", "rule", "rec"};
        // The kind goes before a bar, which lets a test pick the lines of one kind by searching
        // for "rec|".
        lineas << QString::fromLatin1(kTipos[int(p_Tipo)]) + QLatin1Char('|') + p_strLinea;
    }
    QStringList lineas;
};

// An amount is wider than its digits because of the separators: nine digits written as
// 1.234.567,89 take 12 places, and 13 leaves one for a sign. A hidden amount has the same width,
// while "importe" in small letters keeps the plain length.
TEST(Listado, AnchoDeCampo)
{
    const struct {
        const char* tipo;
        int longitud;
        int ancho;
    } casos[] = {
        {"IMPORTE,", 9, 13}, {"IMPORTE,", 13, 18}, {"OCULTO,IMPORTE,", 9, 13},
        {"importe", 9, 9},   {"NUMERO,", 9, 9},    {"", 5, 5},
    };
    for (const auto& c : casos)
        EXPECT_EQ(lngLongitudCampo(QString::fromLatin1(c.tipo), c.longitud), c.ancho) << c.tipo << " " << c.longitud;
}

// The collection is filled by the call, and the comparison goes place by place, so a change of
// order fails just as a missing word does.
TEST(Listado, TiposVisorEnSuOrden)
{
    vb::Collection tipos;
    TiposVisor(tipos);
    QStringList palabras;
    for (const QVariant& t : tipos)
        palabras << t.toString();
    EXPECT_EQ(palabras,
              QStringList({"IMPORTE", "NUMERO", "CODIGO_DER", "CODIGO_IZQ", "NUMERO_CERO", "FILLER", "OCULTO"}));
}

// Each case is a line of a single field. The first known word of the viewer type decides how the
// value is written, and a type with no known word is written as text.
TEST(Listado, CeldasDeCadaTipo)
{
    MessageRecorder cajas;
    // The last two digits of an amount are its decimals, so 000012345 is 123,45. A zero is blank
    // as NUMERO and "0" as NUMERO_CERO. CODIGO_IZQ moves the leading zeros to the right, from
    // 00042 to 42000. Text loses its outer blanks and is then filled or cut on the right.
    const struct {
        const char* tipo;
        const char* valor;
        int longitud;
        const char* celda;
    } casos[] = {
        {"IMPORTE,", "000012345", 9, "       123,45"},
        {"IMPORTE,", "000123456789", 12, "     1.234.567,89"},
        {"IMPORTE,", "-00012345", 9, "      -123,45"},
        {"IMPORTE,", "000000000", 9, "             "}, // the amount form of zero is empty
        {"importe", "000012345", 9, "   123,45"},      // an amount, in the plain length
        {"CODIGO_DER,", "00042", 5, "00042"},
        {"CODIGO_IZQ,", "00042", 5, "42000"},
        {"NUMERO,", "0000", 4, "    "},
        {"NUMERO,", "0042", 4, "  42"},
        {"NUMERO_CERO,", "0000", 4, "   0"},
        {"FILLER,", "abc", 3, ""},
        {"OCULTO,", "abc", 3, ""},
        {"OCULTO,IMPORTE,", "000012345", 9, ""}, // OCULTO is the first word that begins with a known one
        {"XYZ,NUMERO,", "000042", 6, "    42"},
        {"NUMEROS", "0042", 4, "0042"}, // begins with NUMERO but is no known word: text
        {"", "  AB", 4, "AB  "},
        {"", "ABCDEFG", 4, "ABCD"}, // too long: cut on the right
        {"XYZ", "Ñandú", 6, "Ñandú "},
    };
    for (const auto& c : casos) {
        vb::Collection datos, valores;
        datos.Add(vb::ToVariant(Campo(QString::fromLatin1(c.tipo), c.longitud)));
        valores.Add(vb::ToVariant(Par(QString::fromUtf8(c.valor))));
        // Each cell is followed by one blank, even an empty one, so a FILLER or hidden field still
        // leaves a blank in the line.
        EXPECT_EQ(strComponerRegistro(valores, datos), QString::fromUtf8(c.celda) + QLatin1Char(' '))
            << c.tipo << " " << c.valor;
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// Headings have a rule of their own: the last word of the type, not the first known one, decides
// the side they are set on. Those of amounts go to the right and those of NUMERO to the left,
// although its values go to the right.
TEST(Listado, CabecerasDeCadaTipo)
{
    // "IMPORTE,XYZ" keeps the 13 places of an amount, but with XYZ as its last word the text is
    // set on the left. "OCULTO,IMPORTE," has no heading, although its last word is IMPORTE.
    const struct {
        const char* tipo;
        const char* descripcion;
        int longitud;
        const char* celda;
    } casos[] = {
        {"IMPORTE,", " Base ", 9, "         Base"},
        {"importe", "Base", 9, "     Base"}, // compared in capitals: right-aligned
        {"NUMERO,", "Num", 4, "Num "},
        {"XYZ,NUMERO,", "Num", 6, "Num   "},
        {"IMPORTE,XYZ", "Base", 9, "Base         "}, // the last word decides
        {"OCULTO,IMPORTE,", "Base", 9, ""},
        {"xyz,filler", "Relleno", 7, ""},
        {"", "Apellidos y nombre", 9, "Apellidos"},
    };
    for (const auto& c : casos) {
        vb::Collection datos;
        datos.Add(vb::ToVariant(Campo(QString::fromLatin1(c.tipo), c.longitud, QString::fromUtf8(c.descripcion))));
        // The second argument is the place of the field in the collection, counted from 1.
        EXPECT_EQ(strFormateoValor(datos, 1), QString::fromUtf8(c.celda)) << c.tipo;
        // A line without values is the heading line.
        EXPECT_EQ(strComponerRegistro(vb::Collection(), datos), QString::fromUtf8(c.celda) + QLatin1Char(' '));
    }
}

// A failure gives up the whole line: the first cell, "abc", was possible but is not handed back on
// its own.
TEST(Listado, UnaLineaQueNoSePuedeComponerQuedaVaciaConSuCaja)
{
    MessageRecorder cajas;
    vb::Collection datos, valores;
    datos.Add(vb::ToVariant(Campo(QString(), 3)));
    datos.Add(vb::ToVariant(Campo(QString(), 3)));
    valores.Add(vb::ToVariant(Par(QStringLiteral("abc")))); // a pair short
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Componer Registro"));
    EXPECT_EQ(strComponerRegistro(valores, datos), QString());
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Formateo Valor"));
    // There are two field descriptions, so place 3 is past the end; the result is an empty heading
    // and a box.
    EXPECT_EQ(strFormateoValor(datos, 3), QString());
}

// The number at the start of the format is the count of blanks: "3X" gives three and "A" gives
// none. The unknown format is the exception, with two blanks whatever its number, so "9" does not
// give nine.
TEST(Listado, Sangrias)
{
    EXPECT_EQ(BlockIndentation("1", "9"), " ");
    EXPECT_EQ(BlockIndentation("2", "9"), "  ");
    EXPECT_EQ(BlockIndentation("9", "9"), "  ");
    EXPECT_EQ(BlockIndentation("A", "9"), "");
    EXPECT_EQ(BlockIndentation("3X", ""), "   ");
}

// Scratch formats "1", "2", "9" and "A": one field of each word among them.
class ListadoFormatos : public vuru_pruebas::Procesador {
protected:
    // The formats are loaded twice: once from the rows below, and again after the viewer types
    // have been written into the table.
    void SetUp() override
    {
        using vuru_pruebas::FCampo;
        using vuru_pruebas::FDefine;
        // The last number of a field is its length. A record of format "1" takes 1+9+9+3+4, 26
        // characters, and one of format "2" takes 1+5+5+3+4, 18. The records in the tests are
        // written to these widths.
        QList<vuru_pruebas::FilaFormato> filas = {
            FDefine("1", 1, "1"),         FCampo("1", 2, "NIF", 9),    FCampo("1", 3, "IMPORTE", 9, "NUM"),
            FCampo("1", 4, "RELLENO", 3), FCampo("1", 5, "CUENTA", 4), FDefine("2", 1, "2"),
            FCampo("2", 2, "CODIGO", 5),  FCampo("2", 3, "ZONA", 5),   FCampo("2", 4, "OCULTA", 3),
            FCampo("2", 5, "CERO", 4),    FDefine("9", 1, "9"),        FCampo("9", 2, "LIBRE", 6),
            FDefine("A", 1, "A"),         FCampo("A", 2, "NOMBRE", 6),
        };
        // Runs parallel to the 14 rows above: a row added there needs its description here in the
        // same place, since the loop goes by the number of rows.
        const char* const descripciones[] = {"Tipo",   "NIF del declarante",
                                             "Base",   "Blancos",
                                             "Cuenta", "Tipo",
                                             "Código", "Zona",
                                             "Oculta", "Cero",
                                             "Tipo",   "Libre",
                                             "Tipo",   "Nombre"};
        for (int i = 0; i < filas.size(); ++i)
            filas[i].descripcion = QString::fromUtf8(descripciones[i]);
        // Row 4, counted from zero, is CUENTA, the last field of format "1". Being mandatory, it
        // makes a record that stops before it impossible to decode.
        filas[4].obligatorio = QStringLiteral("S");
        ASSERT_TRUE(Cargar(filas));
        const struct {
            const char* formato;
            const char* campo;
            const char* tipo;
        } tipos[] = {{"1", "IMPORTE", "IMPORTE,"},   {"1", "RELLENO", "FILLER,"},  {"1", "CUENTA", "NUMERO,"},
                     {"2", "CODIGO", "CODIGO_DER,"}, {"2", "ZONA", "CODIGO_IZQ,"}, {"2", "OCULTA", "OCULTO,"},
                     {"2", "CERO", "NUMERO_CERO,"}};
        // The viewer types go in after the load, as the engine keeps them: the table is loaded again.
        QStringList cambios;
        // Formats "9" and "A" get no viewer type, so their fields are listed as text.
        for (const auto& t : tipos)
            cambios << QStringLiteral("UPDATE [MI_FORMATO_ENTRADA] SET [TIPO_VISOR] = '%1' "
                                      "WHERE [TIPO_REG] = '%2' AND [NOMBRE] = '%3'")
                           .arg(QString::fromLatin1(t.tipo), QString::fromLatin1(t.formato),
                                QString::fromLatin1(t.campo));
        const QString ruta = dir.file(QStringLiteral("REF1.MDB"));
        // The changes are written before the database is opened for the second load, which is
        // opened read-only.
        testing_support::ExecuteIn(ruta, cambios);
        dao::DBEngine motor;
        auto db = motor.OpenDatabase(ruta, false, true);
        ASSERT_TRUE(procesador.booFormatos_Cargar(db, QStringLiteral("MI_FORMATO_ENTRADA")));
        db->Close();
    }

    // A source over the file: records listed under the format the engine finds for them.
    ListingSource Fuente(const QString& fichero)
    {
        ListingSource f;
        f.strFichero = fichero;
        // The function and the pointer after it both refer to the engine of this fixture, so a
        // source must not be used once the test is over.
        f.strObtenerFormato = [this](const QString& r) { return procesador.strFormato(r); };
        f.GesFicheros = &procesador;
        // Blocks of format "9" are therefore set in by two blanks and not by nine.
        f.strFormatoDesconocido = QStringLiteral("9");
        return f;
    }

    QString Fichero(const QStringList& lineas, const QString& nombre = QStringLiteral("s.txt"))
    {
        // Every line ends in CR LF, the last one too. The text is written with one byte per
        // character, so the columns of a record are also its byte places.
        testing_support::WriteBytes(dir.file(nombre), vb::CodePage::ToWindows1252(lineas.join("\r\n") + "\r\n"));
        return dir.file(nombre);
    }

    MessageRecorder cajas;
};

// A block is an empty line, the headings, a rule and then its records. It opens when the format
// differs from that of the record listed before, not when a format appears for the first time.
TEST_F(ListadoFormatos, CadaCambioDeFormatoAbreUnBloqueConSuSangria)
{
    // Format "1" comes back after "2" and opens a second block, while the two records of "A" share
    // one. The empty line and "no es nada" have no format and leave no trace in the listing.
    const QString fichero = Fichero({"1B12345678000012345abc0042", "200042000420000000", "1X        000000000   0000",
                                     "", "no es nada", "9LIBRE ", "ANOMBRE", "ANADA  "});
    Lineas salida;
    ASSERT_TRUE(booListarRegistros(Fuente(fichero), salida));
    // The rule is as long as the headings without their last blanks: "T Libre" takes seven places,
    // though its cells take eight. The two blanks before "Cuen" come from the empty FILLER cell.
    // In the second record of "1" the amount and the account are zero and so are blank.
    const QStringList esperadas = {
        "gap|",
        "head| T NIF del d          Base  Cuen ",
        "rule| -------------------------------",
        "rec| 1 B12345678        123,45    42 ",
        "gap|",
        "head|  T Códig Zona   Cero ",
        "rule|  -------------------",
        "rec|  2 00042 42000     0 ",
        "gap|",
        "head| T NIF del d          Base  Cuen ",
        "rule| -------------------------------",
        "rec| 1 X                             ",
        "gap|",
        "head|  T Libre  ",
        "rule|  -------",
        "rec|  9 LIBRE  ",
        "gap|",
        "head|T Nombre ",
        "rule|--------",
        "rec|A NOMBRE ",
        "rec|A NADA   ",
    };
    // Joined into one text each, so that a failure shows both listings whole and line by line.
    EXPECT_EQ(salida.lineas.join('\n').toStdString(), esperadas.join('\n').toStdString());
    EXPECT_EQ(cajas.Count(), 0);
}

// Decoding happens after the block has been opened, so a record that fails leaves headings without
// a record under them, and the listing answers False.
TEST_F(ListadoFormatos, UnRegistroQueNoSeDescodificaTerminaElListado)
{
    // The record is listed under format "1", whose mandatory last field it lacks.
    const QString fichero = Fichero({"200042000420000000", "1B12345678000012345", "200042000420000000"});
    ListingSource fuente = Fuente(fichero);
    // Takes the first character as the format, so that the short record reaches the decoding as a
    // "1" whatever the engine would say of it.
    fuente.strObtenerFormato = [](const QString& r) { return r.left(1); };
    Lineas salida;
    cajas.Expect(QStringLiteral("CUENTA es obligatorio"));
    EXPECT_FALSE(booListarRegistros(fuente, salida));
    // The block started for it stays; its line and everything after it are not written.
    ASSERT_EQ(salida.lineas.size(), 7);
    // The first block has four lines, and the second adds its empty line, headings and rule, which
    // makes the rule the seventh.
    EXPECT_TRUE(salida.lineas[6].startsWith("rule| -"));
}

// The file is opened before anything is written, so the output stays empty.
TEST_F(ListadoFormatos, UnFicheroQueNoSeLeeDaSuCaja)
{
    Lineas salida;
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Click Boton"));
    EXPECT_FALSE(booListarRegistros(Fuente(dir.file("no.txt")), salida));
    EXPECT_TRUE(salida.lineas.isEmpty());
}

// In a filing by Internet a record is the text inside its tag, and the lines around it are passed
// over.
TEST_F(ListadoFormatos, DeUnFicheroDeInternetSoloLosSubregistros)
{
    // Two of the five lines count. The bare record has no tag, and the tag after a blank does not
    // begin its line. Small letters and attributes in the tag do no harm.
    const QString fichero = Fichero({"<?xml version=\"1.0\"?>", "<subreg x=\"1\">ANOMBRE</subreg>", "ANADA  ",
                                     " <SUBREG>ANADA  </SUBREG>", "<SUBREG>AOTRO  </SUBREG>"});
    ListingSource fuente = Fuente(fichero);
    // This mark turns on the choice of tagged lines; without it each line is taken as a record.
    fuente.booFicheroInternet = true;
    Lineas salida;
    ASSERT_TRUE(booListarRegistros(fuente, salida));
    EXPECT_EQ(salida.lineas.filter("rec|"), QStringList({"rec|A NOMBRE ", "rec|A OTRO   "}));
}

// The export: the recording opener, a fixed clock and the print folder in the scratch folder.
class Exportacion : public ListadoFormatos {
protected:
    void SetUp() override
    {
        ListadoFormatos::SetUp();
        auto abridor = std::make_unique<win::RecordingDocumentOpener>();
        // The list is taken before the opener is handed over, since afterwards this test no longer
        // holds the opener.
        abiertos = abridor->Opened();
        // Keeps the opener that was in place, for TearDown to put back.
        previo = win::SetDocumentOpener(std::move(abridor));
        // The time goes into the name of the export: here each name ends in 20120304050607.txt.
        vb::SetNow(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)));
    }
    // Puts back the clock and the opener, which are set outside the fixture and would otherwise
    // reach the tests that run later.
    void TearDown() override
    {
        vb::SetNow(QDateTime());
        win::SetDocumentOpener(std::move(previo));
    }

    // Shared with the recording opener, so the documents it opens can be read here after it has
    // been handed over.
    std::shared_ptr<QStringList> abiertos;
    std::unique_ptr<win::DocumentOpener> previo;
};

// A print folder of blanks counts as none. The export then goes to a folder beside the program,
// whose name depends on the language: VISOR for "C" and BISOREA for "E".
TEST_F(Exportacion, SinCarpetaDeImpresionVaALaDelProgramaCreadaSiFalta)
{
    const QString fichero = Fichero({"ANOMBRE"});
    for (const char* idioma : {"C", "E"}) {
        const QString carpeta = QDir(win::ProgramFolder()).filePath(*idioma == 'C' ? "VISOR" : "BISOREA");
        // Removed first so that the export has to create it, and again at the end so that nothing
        // stays in the program's folder.
        QDir(carpeta).removeRecursively();
        const ExportResult r = ExportListing(Fuente(fichero), QStringLiteral("  "), QString::fromLatin1(idioma),
                                             QStringLiteral("B12345678"));
        const QString esperado = QDir(carpeta).filePath("B12345678_20120304050607.txt");
        EXPECT_EQ(QFileInfo(r.strFichero).absoluteFilePath(), esperado) << idioma;
        EXPECT_TRUE(r.booCompleto);
        EXPECT_TRUE(r.booAbierto);
        // The file begins with the empty line that opens a block. The kinds of the lines are not
        // written, and the last line is ended too.
        EXPECT_EQ(testing_support::ReadBytes(esperado), QByteArray("\r\nT Nombre \r\n--------\r\nA NOMBRE \r\n"));
        ASSERT_FALSE(abiertos->isEmpty());
        EXPECT_EQ(abiertos->last(), esperado);
        QDir(carpeta).removeRecursively();
    }
    // One document opened for each language.
    EXPECT_EQ(abiertos->size(), 2);
    EXPECT_EQ(cajas.Count(), 0);
}

// The value becomes part of a file name, so characters outside the permitted set are dropped, not
// replaced.
TEST_F(Exportacion, ElNombreSoloGuardaLetrasCifrasGuionesYPuntos)
{
    const QString fichero = Fichero({"ANOMBRE"});
    // "../.." loses its slash and becomes four dots, which cannot lead out of the folder. Accented
    // letters and the underscore stay, a blank goes, and an empty value leaves a name that begins
    // with the underscore.
    const struct {
        const char* valor;
        const char* nombre;
    } casos[] = {{"A/B\\C", "ABC_20120304050607.txt"},
                 {"", "_20120304050607.txt"},
                 {"../..", "...._20120304050607.txt"},
                 {"Ñu-2_x.y z", "Ñu-2_x.yz_20120304050607.txt"}};
    for (const auto& c : casos) {
        const ExportResult r =
            ExportListing(Fuente(fichero), dir.path(), QStringLiteral("C"), QString::fromUtf8(c.valor));
        EXPECT_EQ(r.strFichero, QString(dir.path() + "/VISOR/" + QString::fromUtf8(c.nombre))) << c.valor;
        EXPECT_TRUE(QFileInfo(r.strFichero).isFile()) << c.valor;
    }
    // Hidden files are asked for because the name made of four dots begins with a dot, which hides
    // it on Unix. Without that flag the count would be three.
    EXPECT_EQ(QDir(dir.file("VISOR")).entryList(QDir::Files | QDir::Hidden).size(), 4);
    EXPECT_EQ(abiertos->size(), 4);
}

// What was listed before the failure stays on disk, but the document is not handed to the opener,
// and both results are False.
TEST_F(Exportacion, UnRegistroQueNoSeDescodificaDejaElFicheroCerradoSinAbrir)
{
    const QString fichero = Fichero({"200042000420000000", "1B12345678000012345"});
    ListingSource fuente = Fuente(fichero);
    fuente.strObtenerFormato = [](const QString& r) { return r.left(1); };
    cajas.Expect(QStringLiteral("CUENTA es obligatorio"));
    const ExportResult r = ExportListing(fuente, dir.path(), QStringLiteral("C"), QStringLiteral("X"));
    EXPECT_FALSE(r.booCompleto);
    EXPECT_FALSE(r.booAbierto);
    EXPECT_TRUE(abiertos->isEmpty());
    // Splitting at each LF gives one piece more than there are lines, the empty one after the last
    // LF.
    const QList<QByteArray> lineas = testing_support::ReadBytes(r.strFichero).split('\n');
    ASSERT_EQ(lineas.size(), 8); // two blocks' seven lines, the last ended
    EXPECT_TRUE(lineas[6].startsWith(" ---"));
}

TEST_F(Exportacion, SinCarpetaPosibleOConUnEnlaceEnSuLugarNoSeEscribeNiSeAbre)
{
    const QString fichero = Fichero({"ANOMBRE"});
    // The print folder does not exist: "VISOR/" cannot be made one level under it.
    ExportResult r = ExportListing(Fuente(fichero), dir.file("no/existe"), QStringLiteral("C"), QStringLiteral("X"));
    // An empty name tells the caller that there was no folder to write in. This case shows no box,
    // unlike the two failures after it.
    EXPECT_TRUE(r.strFichero.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("no")));
    EXPECT_EQ(cajas.Count(), 0);

    // A link where the export goes is not followed: the file it points to stays as it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir("VISOR"));
    testing_support::WriteBytes(dir.file("destino.txt"), "intacto");
    // The link has the very name the export will take, which can be known beforehand because the
    // value and the clock are fixed.
    ASSERT_TRUE(QFile::link(dir.file("destino.txt"), dir.file("VISOR/X_20120304050607.txt")));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Click Boton"));
    r = ExportListing(Fuente(fichero), dir.path(), QStringLiteral("C"), QStringLiteral("X"));
    EXPECT_FALSE(r.booCompleto);
    // The content shows that the export was refused before anything was written through the link.
    EXPECT_EQ(testing_support::ReadBytes(dir.file("destino.txt")), QByteArray("intacto"));

    // The file to read is gone: the export is created empty, closed and not opened.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Click Boton"));
    // Language "E" sends this export to BISOREA, away from the link left in VISOR, so the failure
    // met is that of the missing source.
    r = ExportListing(Fuente(dir.file("ido.txt")), dir.path(), QStringLiteral("E"), QStringLiteral("X"));
    EXPECT_FALSE(r.booCompleto);
    EXPECT_EQ(QFileInfo(r.strFichero).size(), 0);
    EXPECT_TRUE(abiertos->isEmpty());
}

// The kind of the line makes no difference to what is written: its text and then CR LF, so a gap
// is the line end alone.
TEST(FicheroExportado, EscribeWindows1252ConCrLf)
{
    testing_support::ScratchDir dir;
    {
        ExportFile f(dir.file("x.txt"));
        f.WriteLine(ListingOutput::Line::Gap, QString());
        // The euro sign has a byte in Windows-1252, 80, but the omega has none and is written as a
        // question mark.
        f.WriteLine(ListingOutput::Line::Record, QStringLiteral("Ñandú €Ω"));
        f.Close();
    }
    // The literal is split after D1 because the letter that follows, "a", is also a hexadecimal
    // digit and would be read as part of the escape.
    EXPECT_EQ(testing_support::ReadBytes(dir.file("x.txt")), QByteArray("\r\n\xD1"
                                                                        "and\xFA \x80?\r\n"));
}

// The shipped formats: the listing of a declarant, an operation and a rectification against its
// golden export, read back through iconv.
class ExportacionFormatosDelPrograma : public Exportacion {
protected:
    // The base sets up the opener, the clock and the scratch formats; loading the program's own
    // formats afterwards puts them in the place of the scratch ones.
    void SetUp() override
    {
        Exportacion::SetUp();
        dao::DBEngine motor;
        auto db = motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
        ASSERT_TRUE(procesador.booFormatos_Cargar(db, QStringLiteral("MI_FORMATO_ENTRADA")));
        // The database can be closed at once, because the engine keeps the formats it has loaded.
        db->Close();
    }
    QString Registro(const QString& formato, const QMap<QString, QString>& valores)
    {
        // Starts from the engine's own record for the format, so fields that are not given keep
        // the content they have there.
        QString registro = procesador.strMAVAC_FTO(formato);
        // The map is walked in the order of its keys and not in the order written in the test, so
        // the result must not depend on which field is set first.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            EXPECT_TRUE(procesador.booFTO_AsignarValor(registro, it.value(), it.key(), QString(), 0, formato))
                << it.key().toStdString();
        return registro;
    }
};

TEST_F(ExportacionFormatosDelPrograma, ElListadoCoincideConSuExportacionDeReferencia)
{
    const QString fichero = Fichero({
        Registro("1", {{"EJERCICIO", "2012"},
                       {"NIF_DECLARANTE", "B12345678"},
                       {"NOMBRE_DECLARANTE", "PEÑA Y MUÑOZ SL"},
                       {"NUM_OPER_INTRA", "2"},
                       {"IMPORTE_OPER_INTRA", "000000123456789"},
                       {"NUM_OPER_INTRA_REC", "0"}}),
        Registro("2", {{"EJERCICIO", "2012"},
                       {"NIF_DECLARANTE", "B12345678"},
                       {"NIF_OPERADOR_PAIS", "FR"},
                       {"NIF_OPERADOR", "12345678901"},
                       {"NOMBRE_OPERADOR", "SOCIÉTÉ GÉNÉRALE"},
                       {"CLAVE_OP", "E"},
                       {"BASE_IMP", "0000000012345"}}),
        Registro("2", {{"EJERCICIO", "2012"},
                       {"NIF_DECLARANTE", "B12345678"},
                       {"NIF_OPERADOR_PAIS", "DE"},
                       {"NIF_OPERADOR", "123456789"},
                       {"NOMBRE_OPERADOR", "MÜLLER GMBH"},
                       {"CLAVE_OP", "A"},
                       {"BASE_IMP", "0000000000100"}}),
        Registro("9", {{"EJERCICIO", "2012"},
                       {"NIF_DECLARANTE", "B12345678"},
                       {"NIF_OPERADOR_PAIS", "FR"},
                       {"NIF_OPERADOR", "12345678901"},
                       {"NOMBRE_OPERADOR", "SOCIÉTÉ GÉNÉRALE"},
                       {"CLAVE_OP", "E"},
                       {"EJERCICIO_RECT", "2011"},
                       {"PERIODO_RECT", "4T"},
                       {"BASE_IMP_RECT", "0000000100000"},
                       {"BASE_IMP_DECL", "0000000200000"}}),
    });
    // Operations and rectifications share their record type: as the viewer does, a record that fails
    // the checks of the format that fits it is taken as a "9" when it passes that format's checks.
    ListingSource fuente = Fuente(fichero);
    fuente.strObtenerFormato = [this](const QString& r) {
        vb::Collection errores;
        QString formato;
        // The call writes the format it finds into formato, which is the answer when the checks
        // pass.
        if (procesador.booVerificarRegistro_Extendida(r, errores, formato))
            return formato;
        // For the second try the format is given beforehand and the record is copied with "9" as
        // its first character. The copy serves for the checks alone; the line is listed as it
        // stands in the file.
        formato = QStringLiteral("9");
        return procesador.booVerificarRegistro_Extendida(QStringLiteral("9") + r.mid(1), errores, formato) ? formato
                                                                                                           : QString();
    };
    const ExportResult r = ExportListing(fuente, dir.path(), QStringLiteral("C"), QStringLiteral("B12345678"));
    ASSERT_TRUE(r.booCompleto);
    EXPECT_EQ(*abiertos, QStringList{r.strFichero});
    const QString nombre = QFileInfo(r.strFichero).fileName();
    EXPECT_EQ(nombre, QStringLiteral("B12345678_20120304050607.txt"));

    const QByteArray bytes = testing_support::ReadBytes(r.strFichero);
    // If each LF belongs to a CR LF, the two counts are equal.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')); // every line ended by CR LF
    QProcess iconv;
    // A separate program does the decoding, so a mistake in the code page of the export is not
    // undone by the same mistake when reading. The test needs iconv to be installed.
    iconv.start(QStringLiteral("iconv"), {"-f", "WINDOWS-1252", "-t", "UTF-8", r.strFichero});
    ASSERT_TRUE(iconv.waitForFinished(30000));
    ASSERT_EQ(iconv.exitCode(), 0);
    // The line ends are reduced to LF before comparing, so the reference is kept in UTF-8 with LF
    // ends.
    const QString leido = QString::fromUtf8(iconv.readAllStandardOutput()).replace("\r\n", "\n");
    // The reference is looked up by the name of the export. A change of the value or of the fixed
    // time in this test therefore means renaming the reference file as well.
    const QString referencia = QString::fromUtf8(
        testing_support::ReadBytes(testing_support::Fixture(QStringLiteral("Dll/DKLIB_VISOR/fixtures/") + nombre)));
    EXPECT_EQ(leido.toStdString(), referencia.toStdString());
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
