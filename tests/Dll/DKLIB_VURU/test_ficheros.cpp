// Separated records, record files, format listings and the printing of lines through the installed
// line printer.
#include "Comun/VUV_FIC.h"
#include "DKLIB_VURU/LinePrinter.h"
#include "ProcesadorFixture.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

#include "vb/RuntimeError.h"

#include <QDir>
#include <QProcess>

using namespace vuru_pruebas;
using testing_support::MessageRecorder;

namespace {

// The marker text keeps a file that can't be opened apart from an empty one, so comparing the
// result with an empty QByteArray also proves that the file is there.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se abre>");
}

vb::Collection Lineas(const QStringList& textos)
{
    vb::Collection c;
    for (const QString& t : textos)
        c.Add(t);
    return c;
}

// A line printer that keeps its documents; a line holding "FALLA" fails.
struct ImpresoraPrueba : DKLIB_VURU::LinePrinter {
    // A failing line raises before anything is stored, so neither its text nor its size is kept,
    // and the document stays open with the lines already taken.
    void PrintLine(const QString& linea, int32_t tamano) override
    {
        if (linea.contains(QStringLiteral("FALLA")))
            vb::Raise(482, QStringLiteral("Error de impresora"), QString());
        abierto << linea;
        tamanos << tamano;
    }
    // Stores the document even when no line was printed, so an empty document still adds one to
    // the count in documentos.
    void EndDocument() override
    {
        documentos << abierto;
        abierto.clear();
    }
    // Lines of the document still open; they reach documentos with the next EndDocument.
    QStringList abierto;
    QList<QStringList> documentos;
    // Sizes run on across documents: neither EndDocument nor clearing documentos empties this
    // list.
    QList<int32_t> tamanos;
};

// Installs a line printer for one test.
struct ConImpresora {
    // SetLinePrinter hands back the printer installed until now, which is kept for the destructor.
    // A null pointer is accepted and leaves no line printer installed.
    explicit ConImpresora(std::shared_ptr<DKLIB_VURU::LinePrinter> p) : previa(DKLIB_VURU::SetLinePrinter(std::move(p)))
    {
    }
    // Putting the earlier printer back here also covers a test that leaves early through a failed
    // ASSERT, so the next test doesn't inherit this one.
    ~ConImpresora() { DKLIB_VURU::SetLinePrinter(previa); }
    std::shared_ptr<DKLIB_VURU::LinePrinter> previa;
};

// "1" with two fields (5 characters), "2" with a table of two rows (5 characters).
QList<FilaFormato> Formatos()
{
    FilaFormato n = FCampo("1", 2, "NUMERO", 3, "NUM");
    // Counter and default value are set on this field alone, so the listing test sees both columns
    // filled here and blank on the TIPO line.
    n.contador = "12";
    n.valDef = "7";
    return {FDefine("1", 1, "1"), n,  FCampo("1", 3, "MARCA", 1), FDefine("2", 1, "2"), FTabla("2", 2, "T", 2, 1),
            FCampo("2", 3, "A", 2)};
}

class Ficheros : public Procesador {
protected:
    // The formats are loaded anew for each test; a fatal failure here keeps the test body from
    // running.
    void SetUp() override { ASSERT_TRUE(Cargar(Formatos())); }
    MessageRecorder cajas;
};

} // namespace

TEST_F(Ficheros, RegistrosSeparados)
{
    struct Caso {
        QString registro;
        QString separador;
        // A minimum, not a limit: 4 pads "A|B|" with two blanks, 2 leaves the three values of
        // "A|B|C" alone, and 0 or -1 adds nothing.
        int16_t campos;
        QStringList valores;
    };
    // A separator closes a field, so "A|B|" gives two values and "|" gives one blank, while an
    // empty record gives none. Values are trimmed and lose tabs and line ends; that is why a tab
    // as separator joins "A\tB" into "AB". A separator of two characters doesn't split at all.
    const QList<Caso> casos = {
        {"A|B||C", "|", 0, {"A", "B", "", "C"}},
        {"A|B|", "|", 0, {"A", "B"}},
        {"A|B|", "|", 4, {"A", "B", "", ""}},
        {"A|B|C", "|", 2, {"A", "B", "C"}},
        {" A | B ", "|", 0, {"A", "B"}},
        {"A\tB", "\t", 0, {"AB"}},
        {"A\r\n|B\t", "|", 0, {"A", "B"}},
        {"A||B", "||", 0, {"A||B"}},
        {"|", "|", 0, {""}},
        {"", "|", 0, {}},
        {"", "|", 2, {"", ""}},
        {"A;B", ";", -1, {"A", "B"}},
    };
    for (const Caso& c : casos) {
        vb::Collection valores;
        // The earlier item must be gone afterwards: booFSP_COL empties the collection before
        // filling it.
        valores.Add(QStringLiteral("antes"));
        EXPECT_TRUE(procesador.booFSP_COL(c.registro, valores, c.separador, c.campos)) << c.registro.toStdString();
        EXPECT_EQ(Textos(valores), c.valores) << c.registro.toStdString();
        vb::Collection otra;
        EXPECT_TRUE(procesador.booDescomponerRegistro(c.registro, otra, c.separador, c.campos));
        EXPECT_EQ(Textos(otra), c.valores);
    }
}

TEST_F(Ficheros, UnRegistroSeparadoMasLargoQueTreintaYDosMilCaracteres)
{
    QString registro;
    // Two characters a turn make 40000, past what a 16-bit length can hold. The closing separator
    // adds no field, so the count is exactly 20000, and the last value is 19999 % 10 = 9.
    for (int i = 0; i < 20000; ++i)
        registro += QStringLiteral("%1|").arg(i % 10);
    vb::Collection valores;
    ASSERT_TRUE(procesador.booFSP_COL(registro, valores, "|", 0));
    ASSERT_EQ(valores.Count(), 20000);
    EXPECT_EQ(valores.ItemText(20000), QStringLiteral("9"));
}

TEST_F(Ficheros, ElFicheroLlevaCRLFTrasCadaLineaYUnByteWindows1252PorCaracter)
{
    const QString ruta = dir.file("datos.txt");
    ASSERT_TRUE(procesador.booGenerarFichero(ruta, Lineas({"Aé", "", "€Ω"})));
    // é is byte E9 and € is byte 80 in Windows-1252; Ω has no place there and becomes "?". The
    // empty line leaves a bare CR LF.
    EXPECT_EQ(Leer(ruta), QByteArray("A\xE9\r\n\r\n\x80?\r\n"));

    // Read back by od: every line ends CR LF, the last too.
    QProcess od;
    // With -c od shows bytes outside ASCII in octal: E9 is 351 and 80 is 200. simplified() then
    // folds its column padding into single blanks.
    od.start("od", {"-An", "-c", ruta});
    ASSERT_TRUE(od.waitForFinished(30000));
    EXPECT_EQ(QString::fromLatin1(od.readAllStandardOutput()).simplified(),
              QStringLiteral("A 351 \\r \\n \\r \\n 200 ? \\r \\n"));

    // Without the last line end; an existing file is emptied first.
    ASSERT_TRUE(procesador.booCOL_FTX(ruta, Lineas({"uno", "dos"}), true));
    EXPECT_EQ(Leer(ruta), QByteArray("uno\r\ndos"));
    ASSERT_TRUE(procesador.booCOL_FTX(ruta, Lineas({"uno"}), false));
    EXPECT_EQ(Leer(ruta), QByteArray("uno\r\n"));
    // An empty collection still opens the file and so wipes the line written just before.
    ASSERT_TRUE(procesador.booCOL_FTX(ruta, vb::Collection(), true));
    EXPECT_EQ(Leer(ruta), QByteArray());
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Ficheros, CuarentaMilLineasEnUnFichero)
{
    const QString ruta = dir.file("grande.txt");
    vb::Collection lineas;
    for (int i = 0; i < 40000; ++i)
        lineas.Add(QString::number(i).rightJustified(10, u'0'));
    ASSERT_TRUE(procesador.booGenerarFichero(ruta, lineas));
    const QByteArray bytes = Leer(ruta);
    // Ten digits plus CR LF are 12 bytes a line, 480000 in all; the 40000 lines also exceed a
    // 16-bit counter.
    EXPECT_EQ(bytes.size(), 40000 * 12);
    EXPECT_TRUE(bytes.endsWith("0000039999\r\n"));
}

TEST_F(Ficheros, UnaRutaQueNoSePuedeAbrir)
{
    // Three ways to fail: a missing folder, a path that is itself a folder, and an empty path.
    for (const QString& ruta : {dir.file("no/existe/datos.txt"), dir.path(), QString()}) {
        cajas.Expect(QString(), vb::vbOK, QStringLiteral("COL_FXT"));
        EXPECT_FALSE(procesador.booGenerarFichero(ruta, Lineas({"uno"}))) << ruta.toStdString();
        // Checked inside the loop, so that a missing box is tied to the path that should have
        // raised it.
        cajas.VerifyAllShown();
    }
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("COL_FXT"));
    EXPECT_FALSE(procesador.booFormato_A_Fichero("", dir.file("no/existe/formatos.txt")));
}

TEST_F(Ficheros, ListadoDeFormatosEnUnFichero)
{
    const QString ruta = dir.file("formatos.txt");
    ASSERT_TRUE(procesador.booFormato_A_Fichero("", ruta));
    const QStringList lineas = QString::fromLatin1(Leer(ruta)).split(QStringLiteral("\r\n"));
    QStringList finales;
    for (const QString& l : lineas)
        if (l.contains(QStringLiteral("tiene longitud de Registro")))
            finales << l;
    // Format 1 adds up to 1 + 3 + 1 characters; format 2 to 1 plus two rows of 2.
    EXPECT_EQ(finales, (QStringList{"    Formato: 1  tiene longitud de Registro 5",
                                    "    Formato: 2  tiene longitud de Registro 5"}));
    EXPECT_EQ(lineas.first(), QString(100, u'-'));
    EXPECT_EQ(lineas[1], QStringLiteral("    Formato: 1"));
    // Number, first, last, length and counter right-aligned in 5 and a blank (0 as blanks); type in 5,
    // default in 10, name in 40.
    EXPECT_EQ(lineas[3], QStringLiteral("    1     1     1     1       TXT  1         ") + QStringLiteral("TIPO").leftJustified(40));
    // NUMERO follows the one character of TIPO, so it starts at 2 and, with length 3, ends at 2 +
    // 3 - 1 = 4. The 12 and the 7 come from Formatos.
    EXPECT_EQ(lineas[4], QStringLiteral("    2     2     4     3    12 NUM  7         ") + QStringLiteral("NUMERO").leftJustified(40));
    EXPECT_EQ(lineas.last(), QString()); // the last line has its line end

    // The name is trimmed before the lookup, so " 2 " finds format 2.
    ASSERT_TRUE(procesador.booFormato_A_Fichero(" 2 ", ruta));
    EXPECT_TRUE(QString::fromLatin1(Leer(ruta)).startsWith(QString(100, u'-') + "\r\n    Formato: 2\r\n"));
    // A name that is not loaded writes an empty file.
    ASSERT_TRUE(procesador.booFormato_A_Fichero("NADA", ruta));
    EXPECT_EQ(Leer(ruta), QByteArray());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Ficheros, TiposDeCampoYDatosDeUnFormato)
{
    vb::Collection tipos;
    tipos.Add(QStringLiteral("viejo"));
    procesador.ListaTiposDeCampo(tipos);
    EXPECT_EQ(Textos(tipos), (QStringList{"TXT", "NUM", "NUM+-", "DEC3+-", "DEC3", "INE+", "NE+", "NNE+", "NE+-",
                                          "NNE+-", "CENT+-", "CENT", "CENT3+-", "CENT3", "NUMN"}));

    vb::Collection datos;
    datos.Add(QStringLiteral("antes"));
    // Unlike ListaTiposDeCampo, this call appends: "antes" stays as item 1 and the three rows of
    // format 1 follow, which makes four. Item 3 is therefore the second row, NUMERO.
    procesador.ObtenerDatosFormato("1", datos);
    ASSERT_EQ(datos.Count(), 4);
    EXPECT_EQ(datos.ItemCollection(3)->ItemText(1), QStringLiteral("1"));
    EXPECT_EQ(datos.ItemCollection(3)->ItemText(8), QStringLiteral("NUMERO"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Obtener Datos Formato"));
    // An unknown name shows a box and leaves the collection as it was.
    procesador.ObtenerDatosFormato("NADA", datos);
    EXPECT_EQ(datos.Count(), 4);
}

TEST_F(Ficheros, SinImpresoraDeLineasLosImpresosFallanConSuAviso)
{
    ConImpresora ninguna(nullptr);
    // One box is expected for the whole call, though it has two lines.
    cajas.Expect(QStringLiteral("Error de impresora"), vb::vbOK, QStringLiteral("COL_IMP"));
    EXPECT_FALSE(procesador.booGenerarImpreso(Lineas({"uno", "dos"}), true));
    cajas.VerifyAllShown();
    // Here two boxes are expected, one for each loaded format.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("COL_IMP"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("COL_IMP"));
    EXPECT_FALSE(procesador.booFormato_A_Impresora(""));
}

TEST_F(Ficheros, ImpresosDeLineasYDeFormatos)
{
    auto impresora = std::make_shared<ImpresoraPrueba>();
    ConImpresora instalada(impresora);
    // An open document takes more lines until it is finished.
    EXPECT_TRUE(procesador.booCOL_IMP(Lineas({"uno"}), false));
    // The second argument finishes the document. The call before passed false, so "uno" was still
    // waiting and both lines end up in one document.
    EXPECT_TRUE(procesador.booGenerarImpreso(Lineas({"dos"}), true));
    ASSERT_EQ(impresora->documentos.size(), 1);
    EXPECT_EQ(impresora->documentos[0], (QStringList{"uno", "dos"}));
    EXPECT_EQ(impresora->tamanos, (QList<int32_t>{8, 8}));

    // A failing line gives its box; the lines after it are printed.
    cajas.Expect(QStringLiteral("Error de impresora"), vb::vbOK, QStringLiteral("COL_IMP"));
    // The call returns false although printing goes on and the document is still finished; the
    // result tells that some line failed, not that nothing was printed.
    EXPECT_FALSE(procesador.booCOL_IMP(Lineas({"a", "FALLA", "b"}), true));
    EXPECT_EQ(impresora->documentos.last(), (QStringList{"a", "b"}));
    cajas.VerifyAllShown();

    // One document a format, in load order; a name alone prints its format; an unknown one nothing.
    impresora->documentos.clear();
    EXPECT_TRUE(procesador.booFormato_A_Impresora(""));
    ASSERT_EQ(impresora->documentos.size(), 2);
    // Index 0 is the rule of dashes, so the format's name stands at index 1.
    EXPECT_EQ(impresora->documentos[0][1], QStringLiteral("    Formato: 1"));
    EXPECT_EQ(impresora->documentos[1][1], QStringLiteral("    Formato: 2"));
    EXPECT_EQ(impresora->documentos[1].last(), QStringLiteral("    Formato: 2  tiene longitud de Registro 5"));
    EXPECT_TRUE(procesador.booFormato_A_Impresora("2"));
    EXPECT_EQ(impresora->documentos.size(), 3);
    EXPECT_TRUE(procesador.booFormato_A_Impresora("NADA"));
    // The unknown name still finishes a document, an empty one, and the call succeeds; hence the
    // fourth.
    EXPECT_EQ(impresora->documentos.size(), 4);
    EXPECT_TRUE(impresora->documentos.last().isEmpty());
    EXPECT_EQ(cajas.Count(), 1);
}

// A path written with "\" names a folder, as VUV_FIC reads it: the file is written and read there.
TEST_F(Ficheros, UnaRutaConBarrasInvertidasEsLaMismaRuta)
{
    ASSERT_TRUE(QDir().mkpath(dir.file("sub")));
    const QString invertida = dir.path() + "\\sub\\x.txt";
    ASSERT_TRUE(procesador.booCOL_FTX(invertida, Lineas({"uno"}), false));
    EXPECT_EQ(Leer(dir.file("sub/x.txt")), QByteArray("uno\r\n"));
    // On Linux "\" is an ordinary character in a file name, so without the conversion a file with
    // this literal name would appear beside the folder.
    EXPECT_FALSE(QFile::exists(invertida));
    EXPECT_TRUE(VUV_FIC::booExisteFichero(invertida));
    EXPECT_EQ(cajas.Count(), 0);
}
