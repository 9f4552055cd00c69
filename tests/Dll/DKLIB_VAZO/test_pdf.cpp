// clsPDF: bitmaps read back by ZXingReader at 300 and 200 dpi, their bytes exploded (our codec and
// StormLib) to the control record and the file; golden bitmaps made again byte for byte; limits,
// lifecycle, settings, control records and their check.
#include "support/Files.h"
#include "support/LecturaPdf417.h"
#include "DKLIB_VAZO/clsPDF.h"
#include "pkware/Pkware.h"
#include "support/MessageRecorder.h"
#include "support/StormLibJudge.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"
#include "win/Folders.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using DKLIB_VAZO::clsPDF;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

QString Muestra(const QString& nombre)
{
    return testing_support::Fixture(QStringLiteral("Dll/DKLIB_VAZO/fixtures/pdf/") + nombre);
}

struct Lectura {
    QString texto;    // ZXingReader's report
    QByteArray bytes; // the symbol's bytes
};

// Thin wrapper over LeerPdf417 that keeps two things from its answer: the report, from which the
// tests take the error correction level and the place in the series, and the bytes to be joined
// and exploded.
Lectura Descodificar(const QString& imagen)
{
    const testing_support::LecturaPdf417 l = testing_support::LeerPdf417(imagen);
    return {l.informe, l.bytes};
}

// The bitmap reduced to 2/3 (300 to 200 dpi) with a box filter, as a grey image.
QString A200ppp(const QString& imagen, const QString& destino)
{
    // One grey byte a pixel, so that averaging works on a single channel.
    const QImage origen = QImage(imagen).convertToFormat(QImage::Format_Grayscale8);
    // Integer division rounds down, which keeps the sampling inside the source. A bitmap of 1035 x
    // 534 gives 690 x 356; the last column, 689, samples up to 1.5 * 689 + 1 = 1034.5, which is
    // pixel 1034, the last one there is.
    const int w = origen.width() * 2 / 3, h = origen.height() * 2 / 3;
    QImage salida(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Output pixel (x, y) covers [1.5x, 1.5x + 1.5) in both directions.
            double suma = 0;
            // Nine samples at half-pixel steps weigh the source pixels by the area covered. For x
            // = 1 they fall at 1.5, 2.0 and 2.5, so on pixels 1, 2 and 2: one third and two
            // thirds, the shares of [1.5, 3).
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) {
                    const double px = 1.5 * x + 0.5 * dx, py = 1.5 * y + 0.5 * dy;
                    suma += qGray(origen.pixel(int(px), int(py)));
                }
            salida.setPixel(x, y, qRgb(int(suma / 9), int(suma / 9), int(suma / 9)));
        }
    // EXPECT and not ASSERT, since the fatal checks of googletest need a function that returns
    // void; the same holds for Comprobar. If the save fails, the test is marked as failed but the
    // path is still answered.
    EXPECT_TRUE(salida.save(destino, "PNG"));
    return destino;
}

// Takes width and height from the BMP header, without the image library, at offsets 18 and 22. A
// file of 30 bytes or fewer, or one that does not begin with "BM", gives an invalid QSize; that
// length check also keeps the reads, which end at offset 25, inside the data.
QSize TamanoBmp(const QString& ruta)
{
    const QByteArray b = ReadBytes(ruta);
    auto le32 = [&](int at) {
        // The bytes go through uchar because a plain char of 0x80 or more could be negative and
        // spoil the sum. A width of 1035 is stored as 0B 04 00 00, so 11 + 4 * 256.
        return int(uchar(b[at]) | uchar(b[at + 1]) << 8 | uchar(b[at + 2]) << 16 | uchar(b[at + 3]) << 24);
    };
    return b.size() > 30 && b.startsWith("BM") ? QSize(le32(18), le32(22)) : QSize();
}

// The Windows folder and the temporary folder inside a scratch folder.
class PDF : public ::testing::Test {
protected:
    // Saves both variables before changing them, so that settings, logs and temporary files of the
    // code under test land in the scratch folder. It must run before a clsPDF is used; the test
    // bodies create theirs later.
    void SetUp() override
    {
        m_windir = qgetenv("DEKOR_WINDIR");
        m_tmpdir = qgetenv("TMPDIR");
        QDir(m_dir.path()).mkdir(QStringLiteral("windows"));
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("DEKOR_WINDIR", m_dir.file(QStringLiteral("windows")).toLocal8Bit());
        qputenv("TMPDIR", m_dir.file(QStringLiteral("tmp")).toLocal8Bit());
    }
    // Runs even when an ASSERT has ended the test body early, so the next test does not inherit
    // this one's folders. The objects local to the body are already destroyed by then, with the
    // scratch folders still in force.
    void TearDown() override
    {
        qputenv("DEKOR_WINDIR", m_windir);
        qputenv("TMPDIR", m_tmpdir);
    }
    // Looks at any depth below the temporary folder. The tests compare this list or its size with
    // the bitmaps they expect, so a forgotten intermediate file shows up as one entry too many.
    QStringList Temporales() const
    {
        QStringList l;
        for (QDirIterator it(m_dir.file(QStringLiteral("tmp")), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            l << it.next();
        return l;
    }
    // Writes the whole TZK.INI again with a single [PDF] section: a second call does not add to
    // the first, it drops the settings given before.
    void Ini(const QByteArray& pdf) { WriteBytes(m_dir.file(QStringLiteral("windows/TZK.INI")), "[PDF]\r\n" + pdf); }
    QString Log() const { return m_dir.file(QStringLiteral("windows/Tzk.log")); }

    // Checks every bitmap with the decoder at 300 and 200 dpi, each the symbol of its place in one
    // series (a file of one symbol a series of one), and answers their bytes joined.
    QByteArray Comprobar(const clsPDF& pdf)
    {
        const int n = pdf.intNum_Bloques();
        QByteArray unidos;
        // File ID of the series, taken from the first image that reports one and then required of
        // the others, so symbols from two different runs cannot pass as one series.
        QString id;
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(i);
            const QString bmp = pdf.strNF_Bloque(int16_t(i));
            EXPECT_EQ(TamanoBmp(bmp), TamanoBmp(pdf.strNF_Bloque(1)));
            // The full bitmap comes first and its reduced copy second; the copy is written to the
            // root of the scratch folder, outside "tmp", so it does not count in Temporales.
            for (const QString& imagen : {bmp, A200ppp(bmp, m_dir.file(QStringLiteral("200_%1.png").arg(i)))}) {
                const Lectura l = Descodificar(imagen);
                EXPECT_TRUE(l.texto.contains(QRegularExpression(QStringLiteral("EC Level:\\s+6"))))
                    << l.texto.toStdString();
                const testing_support::SeriePdf417 serie = testing_support::SerieDe(l.texto);
                // The report counts segments from 0 and strNF_Bloque from 1: the bitmap at i = 1
                // must be segment 0.
                EXPECT_EQ(serie.indice, i - 1) << l.texto.toStdString();
                EXPECT_EQ(serie.cuenta, n);
                if (id.isEmpty())
                    id = serie.id;
                EXPECT_EQ(serie.id, id);
                EXPECT_EQ(id.size(), 6);
                // Just the 300 dpi reading is joined, so a symbol's bytes enter the stream once;
                // the 200 dpi reading is compared with a decoding of the full bitmap instead.
                if (imagen == bmp)
                    unidos += l.bytes;
                else
                    EXPECT_EQ(l.bytes, Descodificar(bmp).bytes);
            }
        }
        return unidos;
    }

    // The joined bytes explode, with our codec and StormLib, to the control record and the file.
    void Restaurar(const QByteArray& flujo, const QString& fichero)
    {
        // The ASSERTs below leave this method but not the test that called it; the caller goes on
        // with its next line.
        const QByteArray datos = ReadBytes(fichero);
        QBuffer in;
        in.setData(flujo);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_EQ(pkware::explode(in, out), pkware::Result::Ok);
        const QByteArray vuelta = out.data();
        // The control record takes 100 bytes in front of the file's own data, so a file of 65
        // bytes must come back as 165. An empty file would come back as the record alone.
        ASSERT_EQ(vuelta.size(), datos.size() + 100);
        EXPECT_TRUE(vuelta.startsWith("TZKCORVELA1"));
        // The record closes with "TZK" in its last three bytes, offsets 97 to 99, and the file
        // begins at offset 100.
        EXPECT_TRUE(vuelta.mid(97, 3) == "TZK");
        EXPECT_TRUE(vuelta.mid(100) == datos);
        // A second, independent explode of the same stream guards against our codec agreeing only
        // with itself. It receives the size found above as the size to expect.
        const auto juez = testing_support::StormExplode(flujo, vuelta.size());
        ASSERT_TRUE(juez.has_value());
        EXPECT_TRUE(*juez == vuelta);
    }

    MessageRecorder m_cajas;
    ScratchDir m_dir;
    QByteArray m_windir, m_tmpdir;
};

TEST_F(PDF, VariosSimbolosSeLeenYRestauranElFichero)
{
    clsPDF pdf;
    // The default maximum is too low for this sample: MasSimbolosQueElMaximo gets error 30 with
    // the same file.
    pdf.intNum_Maximo_Bloques(8);
    pdf.booBorrarBMPsCreados = false;
    pdf.strNF_Origen(Muestra(QStringLiteral("varios_simbolos.txt")));
    // Starts as false so that the true checked below can only come from booGenerar writing through
    // the argument.
    bool rc = false;
    ASSERT_TRUE(pdf.booGenerar(rc));
    EXPECT_TRUE(rc);
    EXPECT_TRUE(pdf.booGenerado());
    const int n = pdf.intNum_Bloques();
    // With fewer than two symbols the test would pass without having tried a series, so it stops
    // here.
    ASSERT_GE(n, 2);
    ASSERT_LE(n, 8);
    // The height follows from the rows: (58 * 3 + 4) * 3 = 534 pixels. The width is 345 modules of
    // 3 pixels.
    EXPECT_EQ(TamanoBmp(pdf.strNF_Bloque(1)), QSize(1035, 534));
    Restaurar(Comprobar(pdf), Muestra(QStringLiteral("varios_simbolos.txt")));
    // Made again byte for byte.
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(ReadBytes(pdf.strNF_Bloque(int16_t(i))) ==
                    ReadBytes(Muestra(QStringLiteral("varios_simbolos.%1.bmp").arg(i))))
            << i;
    // There must be no sample numbered n + 1; otherwise a run that made too few bitmaps would
    // match the first samples and go unnoticed.
    EXPECT_FALSE(QFile::exists(Muestra(QStringLiteral("varios_simbolos.%1.bmp").arg(n + 1))));
    // Only the bitmaps are left.
    EXPECT_EQ(Temporales().size(), n);
    // Bitmaps are numbered from 1 to n; the numbers just outside, 0 and n + 1, answer an empty
    // string and leave intError at 0.
    EXPECT_EQ(pdf.strNF_Bloque(0), QString());
    EXPECT_EQ(pdf.strNF_Bloque(int16_t(n + 1)), QString());
    EXPECT_EQ(pdf.intError(), 0);
    // Kept after Borrar and after the object is gone.
    pdf.Borrar();
    // Borrar empties the list in either mode; booBorrarBMPsCreados decides just whether the files
    // go too. After this the object no longer knows the paths, and the files belong to the caller.
    EXPECT_EQ(pdf.intNum_Bloques(), 0);
    EXPECT_EQ(Temporales().size(), n);
}

// A file that fits in one symbol is a series of one: segment 0 of 1 with the file ID, the same size
// as the symbols of a longer series.
TEST_F(PDF, UnSimboloEsUnaSerieDeUno)
{
    clsPDF pdf;
    pdf.strNF_Origen(Muestra(QStringLiteral("un_simbolo.txt")));
    ASSERT_TRUE(pdf.booGenerar());
    ASSERT_EQ(pdf.intNum_Bloques(), 1);
    EXPECT_EQ(TamanoBmp(pdf.strNF_Bloque(1)), QSize(1035, 534));
    Restaurar(Comprobar(pdf), Muestra(QStringLiteral("un_simbolo.txt")));
    EXPECT_TRUE(ReadBytes(pdf.strNF_Bloque(1)) == ReadBytes(Muestra(QStringLiteral("un_simbolo.1.bmp"))));
    // The path is taken before Borrar, because afterwards the list is empty and strNF_Bloque(1)
    // would no longer give it.
    const QString bmp = pdf.strNF_Bloque(1);
    pdf.Borrar(); // booBorrarBMPsCreados True at creation
    EXPECT_FALSE(QFile::exists(bmp));
    EXPECT_TRUE(Temporales().isEmpty());
}

TEST_F(PDF, MasSimbolosQueElMaximo)
{
    clsPDF pdf;
    pdf.strNF_Origen(Muestra(QStringLiteral("varios_simbolos.txt")));
    // No maximum is set here, so the default applies and the sample exceeds it. The refusal covers
    // the whole series: no partial list is offered.
    EXPECT_FALSE(pdf.booGenerar());
    EXPECT_EQ(pdf.intError(), 30);
    EXPECT_EQ(pdf.intNum_Bloques(), 0);
    // No bitmap; the compressed file is gone too.
    EXPECT_TRUE(Temporales().isEmpty()) << Temporales().join(QLatin1Char(' ')).toStdString();

    // With the maximum equal to the count the symbols are made.
    clsPDF cuenta;
    cuenta.intNum_Maximo_Bloques(8);
    cuenta.strNF_Origen(Muestra(QStringLiteral("varios_simbolos.txt")));
    ASSERT_TRUE(cuenta.booGenerar());
    // The exact count is learnt from a run with room to spare, so the test does not fix a number.
    // The limit is then shown to be inclusive: n symbols pass with a maximum of n and fail with n
    // - 1.
    const int16_t n = cuenta.intNum_Bloques();
    cuenta.Borrar();
    clsPDF justo;
    justo.intNum_Maximo_Bloques(n);
    justo.strNF_Origen(Muestra(QStringLiteral("varios_simbolos.txt")));
    EXPECT_TRUE(justo.booGenerar());
    EXPECT_EQ(justo.intNum_Bloques(), n);
    // The same object has just succeeded, so the new maximum must be applied at the next
    // booGenerar and the refusal must set the error to 30 again.
    justo.intNum_Maximo_Bloques(int16_t(n - 1));
    EXPECT_FALSE(justo.booGenerar());
    EXPECT_EQ(justo.intError(), 30);
}

TEST_F(PDF, AntesDelOrigenNadaYLosBlancosNoCambianNada)
{
    // With Debug on, a generation writes the log. Its absence after the call below shows that
    // booGenerar without an origin returns before it logs anything.
    Ini("Debug=S\r\n");
    clsPDF pdf;
    EXPECT_FALSE(pdf.booGenerar());
    EXPECT_FALSE(QFile::exists(Log()));
    EXPECT_TRUE(Temporales().isEmpty());
    EXPECT_FALSE(pdf.booIniciado());
    pdf.strNF_Origen(QStringLiteral("   "));
    EXPECT_FALSE(pdf.booIniciado());
    EXPECT_TRUE(Temporales().isEmpty());

    pdf.strNF_Origen(Muestra(QStringLiteral("un_simbolo.txt")));
    EXPECT_TRUE(pdf.booIniciado());
    ASSERT_TRUE(pdf.booGenerar());
    const QString bmp = pdf.strNF_Bloque(1);
    // Blanks after a good origin clear the path that strNF_Origen answers, but nothing else: the
    // object stays initiated, and the bitmap already made stays listed and on disk.
    pdf.strNF_Origen(QStringLiteral("  "));
    EXPECT_EQ(pdf.strNF_Origen(), QString());
    EXPECT_TRUE(pdf.booIniciado());
    EXPECT_EQ(pdf.strNF_Bloque(1), bmp);
    EXPECT_TRUE(QFile::exists(bmp));
}

TEST_F(PDF, AjustesDeTzkIni)
{
    // Debug " s " writes the log; TipoRC "a0" selects A0, "A2" A1.
    Ini("Debug= s \r\nTipoRC=a0\r\n");
    clsPDF pdf;
    pdf.strNF_Origen(Muestra(QStringLiteral("un_simbolo.txt")));
    ASSERT_TRUE(pdf.booGenerar());
    // The log is in Windows-1252, so it is converted before looking for text with accents; in that
    // code page "ó" is the single byte F3.
    const QString log = vb::CodePage::FromWindows1252(ReadBytes(Log()));
    EXPECT_TRUE(log.contains(QStringLiteral("Proceso de codificación iniciado a las "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("  Tipo de RC: A0")));
    // The difference logged is the length of the control record put in front of the data.
    EXPECT_TRUE(log.contains(QStringLiteral("    Diferencia:                    100 bytes.")));
    EXPECT_TRUE(log.contains(QStringLiteral("  Funcion Codificación: Ok")));
    // Keeps just the read bits of group and others and requires both to be off.
    EXPECT_EQ(QFile::permissions(Log()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // The sample fits in one symbol, so the bytes of this bitmap are the entire compressed stream
    // and can be exploded without joining.
    const QByteArray flujo = Descodificar(pdf.strNF_Bloque(1)).bytes;
    QBuffer in;
    in.setData(flujo);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(pkware::explode(in, out), pkware::Result::Ok);
    EXPECT_TRUE(out.data().startsWith("TZKCORVELA0"));

    // The file changes while the same object lives on, and the next booGenerar must obey it, so
    // the settings cannot be fixed at construction. Debug is gone from the new text, and CopiaRC=S
    // leaves the data with and without the record in the Windows folder.
    Ini("TipoRC=A2\r\nCopiaRC=S\r\n");
    // The log of the first generation has to go first, or the check that no log is written would
    // find the old one.
    QFile::remove(Log());
    ASSERT_TRUE(pdf.booGenerar());
    EXPECT_FALSE(QFile::exists(Log()));
    EXPECT_TRUE(ReadBytes(m_dir.file(QStringLiteral("windows/TZKPDF_CON_RC.TXT"))).startsWith("TZKCORVELA1"));
    EXPECT_EQ(ReadBytes(m_dir.file(QStringLiteral("windows/TZKPDF_SIN_RC.TXT"))),
              ReadBytes(Muestra(QStringLiteral("un_simbolo.txt"))));
}

TEST_F(PDF, UnFormatoRechazadoDejaSuErrorTrasUnaGeneracionCorrecta)
{
    clsPDF pdf;
    pdf.strNF_Origen(Muestra(QStringLiteral("un_simbolo.txt")));
    // Rows below 3 or above 90 are refused with error 20: this test tries 2 and 91, and
    // CadaSimboloTieneLasFilasPedidasYElMismoTamano generates at both 3 and 90.
    pdf.intFormato(2);
    EXPECT_FALSE(pdf.booGenerar());
    EXPECT_EQ(pdf.intError(), 20);
    pdf.intFormato(58);
    EXPECT_TRUE(pdf.booGenerar());
    // A good generation does not reset intError, so the 20 of the earlier refusal is still there.
    // Whether a run succeeded is told by the value booGenerar returns, not by this number.
    EXPECT_EQ(pdf.intError(), 20);
    // Another rows value gives its own geometry.
    pdf.intFormato(10);
    ASSERT_TRUE(pdf.booGenerar());
    const Lectura l = Descodificar(pdf.strNF_Bloque(1));
    EXPECT_FALSE(l.bytes.isEmpty());
    pdf.intFormato(91);
    EXPECT_FALSE(pdf.booGenerar());
}

TEST_F(PDF, RegistrosDeControl)
{
    const QString fichero = m_dir.file(QStringLiteral("datos.txt"));
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        const char* tipo;
        QString registro;
    };
    // Counters in the record are nine digits with zeros on the left; this is a counter at zero.
    const QString ceros(9, QLatin1Char('0'));
    // An A0 record is 11 characters of mark and type, the length, 77 blanks and "TZK". A1 has four
    // counters and 50 blanks: 11 + 4 * 9 + 50 + 3 = 100. The counters are bytes, vowels without
    // accent, digits and spaces. "Año 2012" gives 8, 2, 4 and 1; in "á\tÉ 9" the accented vowels
    // and the tab count just towards the length, giving 5, 0, 1 and 1.
    const Caso casos[] = {
        {"vacio_A0", QByteArray(), "A0",
         QStringLiteral("TZKCORVELA0") + ceros + QString(77, QLatin1Char(' ')) + QStringLiteral("TZK")},
        {"vacio_A1", QByteArray(), "A1",
         QStringLiteral("TZKCORVELA1") + ceros + ceros + ceros + ceros + QString(50, QLatin1Char(' ')) +
             QStringLiteral("TZK")},
        {"ano_2012", vb::CodePage::ToWindows1252(QStringLiteral("Año 2012")), "A1",
         QStringLiteral("TZKCORVELA1000000008000000002000000004000000001") + QString(50, QLatin1Char(' ')) +
             QStringLiteral("TZK")},
        {"finales_de_linea", QByteArray("AE\r\nI"), "A1",
         QStringLiteral("TZKCORVELA1000000005000000003000000000000000000") + QString(50, QLatin1Char(' ')) +
             QStringLiteral("TZK")},
        {"tabulador_y_acentos", vb::CodePage::ToWindows1252(QStringLiteral("á\tÉ 9")), "A1",
         QStringLiteral("TZKCORVELA1000000005000000000000000001000000001") + QString(50, QLatin1Char(' ')) +
             QStringLiteral("TZK")},
    };
    clsPDF pdf;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteBytes(fichero, c.contenido);
        // The record is made from the path given here; this object never receives an origin.
        const QString r = pdf.strRegistroControl(QString::fromLatin1(c.tipo), fichero);
        EXPECT_EQ(r, c.registro);
        EXPECT_EQ(r.size(), 100);
    }
    // The type is matched exactly here: "a1" is refused, although TipoRC in TZK.INI accepts "a0"
    // in lower case.
    for (const char* tipo : {"A2", "a1"}) {
        // Both boxes are announced before the call that shows them, and checked in each turn of
        // the loop so that one type cannot use up the boxes of the other.
        m_cajas.Expect(QStringLiteral("Error de longitud en el área de datos al generar el registro de control."))
            .Expect(QStringLiteral("No se pudo generar el registro de control del PDF"));
        EXPECT_EQ(pdf.strRegistroControl(QString::fromLatin1(tipo), fichero), QString()) << tipo;
        m_cajas.VerifyAllShown();
    }
    // The expected text stops at the opening quote because the path that follows depends on the
    // scratch folder.
    m_cajas.Expect(QStringLiteral("No se encuentra el archivo '"), vb::vbOK, QStringLiteral("strRegistroControl"));
    EXPECT_EQ(pdf.strRegistroControl(QStringLiteral("A0"), m_dir.file(QStringLiteral("no_existe"))), QString());
}

TEST_F(PDF, ExtraerElRegistroDeControl)
{
    const QString original = m_dir.file(QStringLiteral("original.txt"));
    WriteBytes(original, "Declarante ejemplo 2012, base 12345.\r\nOtra linea con datos 678.\r\n");
    clsPDF pdf;
    // The data is written first because strRegistroControl reads it from disk. The record is
    // turned into Windows-1252, one byte a character, so it takes exactly the first 100 bytes.
    auto conRC = [&](const QString& tipo, const QByteArray& datos) {
        WriteBytes(original, datos);
        return vb::CodePage::ToWindows1252(pdf.strRegistroControl(tipo, original)) + datos;
    };
    const QByteArray datos = ReadBytes(original);
    QByteArray consonanteADigito = datos;
    // The length stays at 65 bytes, and vowels and spaces do not change, but the digits go from 12
    // to 13. Only a record that counts digits can notice.
    consonanteADigito[2] = '7'; // the "c" of "Declarante" becomes a digit
    QByteArray mismaClase = datos;
    mismaClase[2] = 'x'; // a consonant for another
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        bool resultado;
        const char* codigo;
        QByteArray sinRC;
    };
    // Offset 15 lies inside the length counter, which takes offsets 11 to 19: "000000065" becomes
    // "0000 0065", no longer a number of nine digits.
    QByteArray blancoEnLongitud = conRC(QStringLiteral("A1"), datos);
    blancoEnLongitud[15] = ' ';
    // The codes are "F" for a record that cannot be read, "L" for a length that differs (65 noted,
    // 66 found) and "V" for A1 counters that differ. A0 notes just the length, so the changed
    // digit passes; a consonant for another passes even with A1. Data without the mark is no
    // error: it is copied as it is, also when it is shorter than a record or empty.
    const Caso casos[] = {
        {"a1_correcto", conRC(QStringLiteral("A1"), datos), true, "", datos},
        {"a0_correcto", conRC(QStringLiteral("A0"), datos), true, "", datos},
        {"a1_misma_clase", conRC(QStringLiteral("A1"), datos).left(100) + mismaClase, true, "", mismaClase},
        {"a1_digito_por_consonante", conRC(QStringLiteral("A1"), datos).left(100) + consonanteADigito, false, "V", {}},
        {"a0_digito_por_consonante", conRC(QStringLiteral("A0"), datos).left(100) + consonanteADigito, true, "",
         consonanteADigito},
        {"blanco_en_la_longitud", blancoEnLongitud, false, "F", {}},
        {"longitud_distinta", conRC(QStringLiteral("A0"), datos) + "x", false, "L", {}},
        {"tipo_desconocido", QByteArray("TZKCORVELB7") + conRC(QStringLiteral("A0"), datos).mid(11), false, "F", {}},
        {"sin_registro_99_bytes", QByteArray(99, 'q'), true, "", QByteArray(99, 'q')},
        {"sin_registro_largo", datos.repeated(3), true, "", datos.repeated(3)},
        {"vacio", QByteArray(), true, "", QByteArray()},
    };
    const QString entrada = m_dir.file(QStringLiteral("con_rc.txt"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteBytes(entrada, c.contenido);
        // The code starts as "x", so an empty one afterwards shows that a successful call clears
        // it.
        QString sinRC, codigo = QStringLiteral("x");
        EXPECT_EQ(pdf.booExtraerRC(entrada, sinRC, codigo), c.resultado);
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        // The output file is named even when the check fails, so the caller has a file to remove
        // in both cases; its content is compared just for the cases that succeed.
        ASSERT_FALSE(sinRC.isEmpty());
        EXPECT_TRUE(QFileInfo(sinRC).fileName().startsWith(QLatin1String("LPD")));
        if (c.resultado) {
            EXPECT_TRUE(ReadBytes(sinRC) == c.sinRC);
        }
        QFile::remove(sinRC);
    }
    // Without an input file the code is "-", which sets this apart from the failures of the table,
    // and no output path is given.
    m_cajas.Expect(QStringLiteral("No se encontró el fichero para extraer el RC: '"));
    QString sinRC, codigo;
    EXPECT_FALSE(pdf.booExtraerRC(m_dir.file(QStringLiteral("no_existe")), sinRC, codigo));
    EXPECT_EQ(codigo, QStringLiteral("-"));
    EXPECT_EQ(sinRC, QString());
}

// A series that stops half-way (the temporary folder has a free name for its first bitmap only)
// leaves no bitmap behind, even with the bitmaps kept: what it wrote is removed and nothing listed.
TEST_F(PDF, UnaSerieQueFallaAMitadNoDejaMapas)
{
    clsPDF pdf;
    pdf.intNum_Maximo_Bloques(8);
    // The bitmaps are to be kept, so their removal after the failure cannot be put down to this
    // setting.
    pdf.booBorrarBMPsCreados = false;
    pdf.strNF_Origen(Muestra(QStringLiteral("varios_simbolos.txt")));
    ASSERT_TRUE(pdf.booIniciado());
    EXPECT_EQ(Temporales(), QStringList()); // the compressed data is kept in memory
    // An empty path would make QDir mean the current folder, and the loop below would fill that
    // one with files.
    ASSERT_FALSE(win::TempFolder().isEmpty());
    const QString carpeta = QDir(win::TempFolder()).absolutePath();
    // Every temporary name but one is taken (by plain system calls: there are 65,535 of them).
    const QByteArray prefijo = QFile::encodeName(carpeta) + "/TZK";
    QByteArray libre;
    std::vector<QByteArray> ocupados;
    ocupados.reserve(0xFFFF);
    char numero[16];
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
        // Temporary names carry the number in upper-case hexadecimal without leading zeros, from
        // TZK1.TMP to TZKFFFF.TMP.
        std::snprintf(numero, sizeof numero, "%X.TMP", n);
        QByteArray ruta = prefijo + numero;
        // The first name of the loop, number 1, is the one left free; the other 65,534 are
        // created.
        if (libre.isEmpty()) {
            libre = ruta;
            continue;
        }
        // O_EXCL makes the call fail if the name already exists, so the count of files made here
        // is exact and nothing already present is reused.
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ocupados.push_back(std::move(ruta));
    }
    // The first bitmap finds TZK1.TMP; the second finds no name, and the whole series must be
    // undone.
    EXPECT_FALSE(pdf.booGenerar());
    EXPECT_FALSE(pdf.booGenerado());
    EXPECT_EQ(pdf.intNum_Bloques(), 0);
    EXPECT_EQ(pdf.strNF_Bloque(1), QString());
    // The first bitmap took the free name and went with what was written beside it; nothing else is
    // in the folder.
    EXPECT_FALSE(QFile::exists(QFile::decodeName(libre)));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(libre) + QStringLiteral(".bmp")));
    // Counts what is in the folder without its two dot entries, each comparison adding 0 or 1. If
    // the folder cannot be opened the count stays at 0 and the check below fails.
    qsizetype entradas = 0;
    if (DIR* d = ::opendir(QFile::encodeName(carpeta).constData())) {
        while (const dirent* e = ::readdir(d))
            entradas += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
        ::closedir(d);
    }
    EXPECT_EQ(entradas, qsizetype(ocupados.size()));
    for (const QByteArray& ruta : ocupados)
        ::unlink(ruta.constData());
}

TEST_F(PDF, AlDestruirseBorraLosMapasSoloSiSeLePide)
{
    // Declared outside the block so that the paths outlive the two objects, whose destructors run
    // at its closing brace.
    QString guardado, borrado;
    {
        clsPDF conserva;
        conserva.booBorrarBMPsCreados = false;
        conserva.strNF_Origen(Muestra(QStringLiteral("un_simbolo.txt")));
        ASSERT_TRUE(conserva.booGenerar());
        guardado = conserva.strNF_Bloque(1);
        clsPDF borra;
        borra.strNF_Origen(Muestra(QStringLiteral("un_simbolo.txt")));
        ASSERT_TRUE(borra.booGenerar());
        borrado = borra.strNF_Bloque(1);
    }
    EXPECT_TRUE(QFile::exists(guardado));
    EXPECT_FALSE(QFile::exists(borrado));
    // One file is left in total, so the destructor that deletes touched its own bitmap and not
    // that of the other object.
    EXPECT_EQ(Temporales(), QStringList({guardado}));
}

} // namespace

namespace {

// Symbols at every rows value keep the rows asked for and one size: a symbol the encoder would have
// enlarged is cut finer. Each is read back as its place in the series, and the series explodes to the
// control record and the file; a file of one symbol is a series of one of that size.
TEST_F(PDF, CadaSimboloTieneLasFilasPedidasYElMismoTamano)
{
    const QString fichero = m_dir.file(QStringLiteral("datos.txt"));
    QByteArray texto;
    // A fixed seed gives the same text in every run. The unsigned product wraps modulo 2^32, which
    // is well defined.
    uint32_t x = 12345;
    for (int i = 0; i < 5000; ++i) {
        x = x * 1103515245u + 12345u;
        // The letter comes from the upper 16 bits, since the low bits of such a generator repeat
        // in short cycles. A line end falls at i = 79, 159 and so on: 62 full lines and 40 letters
        // more.
        texto += i % 80 == 79 ? '\n' : char('A' + (x >> 16) % 26);
    }
    WriteBytes(fichero, texto);
    const QString pequeno = m_dir.file(QStringLiteral("pequeno.txt"));
    WriteBytes(pequeno, "Hola\r\n");
    // Includes both ends of the accepted range, 3 and 90.
    for (const int filas : {3, 10, 30, 58, 90}) {
        SCOPED_TRACE(filas);
        clsPDF pdf;
        // Few rows hold little data in a symbol, so the same text needs many more of them at 3
        // rows than at 90.
        pdf.intNum_Maximo_Bloques(200);
        pdf.intFormato(int16_t(filas));
        pdf.booBorrarBMPsCreados = true;
        pdf.strNF_Origen(fichero);
        ASSERT_TRUE(pdf.booGenerar());
        const int n = pdf.intNum_Bloques();
        ASSERT_GE(n, 2);
        const QSize tamano = TamanoBmp(pdf.strNF_Bloque(1));
        // 3 pixels a module, rows 3 modules high, a quiet zone of 2 modules above and below.
        EXPECT_EQ(tamano.height(), (filas * 3 + 4) * 3);
        QByteArray unidos;
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(i);
            const QString bmp = pdf.strNF_Bloque(int16_t(i));
            EXPECT_EQ(TamanoBmp(bmp), tamano);
            const Lectura l = Descodificar(bmp);
            const testing_support::SeriePdf417 serie = testing_support::SerieDe(l.texto);
            EXPECT_EQ(serie.indice, i - 1) << l.texto.toStdString();
            EXPECT_EQ(serie.cuenta, n);
            unidos += l.bytes;
        }
        // Symbols are joined in the order of strNF_Bloque, which the index check above has tied to
        // their place in the series; in another order the stream would not explode to the file.
        Restaurar(unidos, fichero);

        // A file of one symbol at that rows value: a series of one, of the same size.
        clsPDF uno;
        uno.intFormato(int16_t(filas));
        uno.strNF_Origen(pequeno);
        ASSERT_TRUE(uno.booGenerar());
        ASSERT_EQ(uno.intNum_Bloques(), 1);
        // The size is compared with that of the long series at the same rows, so a short file does
        // not get a smaller symbol.
        EXPECT_EQ(TamanoBmp(uno.strNF_Bloque(1)), tamano);
        const Lectura l = Descodificar(uno.strNF_Bloque(1));
        const testing_support::SeriePdf417 serie = testing_support::SerieDe(l.texto);
        EXPECT_EQ(serie.indice, 0) << l.texto.toStdString();
        EXPECT_EQ(serie.cuenta, 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}$")).match(serie.id).hasMatch()) << serie.id.toStdString();
        Restaurar(l.bytes, pequeno);
    }
}

} // namespace
