// The payment-document barcodes: records, receipt number and check digit, the bitmaps read back by
// ZXingReader, the failing bitmap; the window against its table; the control's bitmap file.
#include "DKLIB_VAZO/Formularios/F_BARCODE.h"
#include "DKLIB_VAZO/Formularios/clsTzkCode1D.h"
#include "Lectura.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO_Formularios::clsTzkCode1D;
using DKLIB_VAZO_Formularios::F_BARCODE;
using testing_support::MessageRecorder;

// Opening with WriteOnly truncates, so a second call replaces the whole file. The folder must
// already exist. A failed ASSERT leaves only this function, and the calling test goes on.
void Escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

// The Windows folder and the temporary folder inside a scratch folder; the test file fixes the
// receipt number.
class Pago : public ::testing::Test {
protected:
    // The old values are saved before being replaced, since TearDown puts them back for the tests
    // that follow. Everything here is in place before a test body makes its clsTzkCode1D.
    void SetUp() override
    {
        m_windir = qgetenv("DEKOR_WINDIR");
        m_tmpdir = qgetenv("TMPDIR");
        // Both folders have to exist first, because opening a file for writing does not create its
        // folder.
        QDir(m_dir.path()).mkdir(QStringLiteral("windows"));
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("DEKOR_WINDIR", m_dir.file(QStringLiteral("windows")).toLocal8Bit());
        qputenv("TMPDIR", m_dir.file(QStringLiteral("tmp")).toLocal8Bit());
        Prueba("12345678");
    }
    void TearDown() override
    {
        qputenv("DEKOR_WINDIR", m_windir);
        qputenv("TMPDIR", m_tmpdir);
    }
    // SetUp calls this with eight digits. A test that needs another value calls it again before
    // generating, which overwrites the file.
    void Prueba(const QByteArray& valor)
    {
        Escribir(m_dir.file(QStringLiteral("windows/TZKBARCODE.INI")), "[TEST]\r\nENABLED=y\r\nVALUE=" + valor + "\r\n");
    }
    // Gives bare names from every level below tmp, since the bitmaps go in a subfolder. Folders
    // are not listed, even one named like a bitmap. The sort is needed because the iterator
    // promises no order.
    QStringList Temporales() const
    {
        QStringList l;
        for (QDirIterator it(m_dir.file(QStringLiteral("tmp")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            l << QFileInfo(it.next()).fileName();
        l.sort();
        return l;
    }

    // The reg fields and j13 hold the text to be encoded, the bmp fields the paths of the bitmaps.
    // Record 2 has no text field of its own, only j13, which is part of it.
    struct Resultado {
        bool ok;
        QString reg01, bmp01, j13, bmp02, reg03, bmp03;
    };
    // Year 2012 and period "0A" are the same for every test, so they can be written into the
    // expected records. The amount comes as text to reach Currency without passing through a
    // double. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    Resultado Generar(clsTzkCode1D& c, const QString& modelo, const QString& nif, bool pf, const QString& nombre,
                      const char* importe)
    {
        Resultado r;
        vb::Currency cur;
        EXPECT_TRUE(vb::Currency::FromText(QString::fromLatin1(importe), cur));
        r.ok = c.booGenerarEtiquetas(modelo, nif, pf, nombre, 2012, QStringLiteral("0A"), cur, r.reg01, r.bmp01,
                                     r.j13, r.bmp02, r.reg03, r.bmp03);
        return r;
    }

    testing_support::ScratchDir m_dir;
    QByteArray m_windir, m_tmpdir;
};

TEST_F(Pago, TheThreeRecordsAndTheirBitmapsReadBack)
{
    MessageRecorder mensajes;
    clsTzkCode1D c;
    const Resultado r = Generar(c, QStringLiteral("349"), QStringLiteral("12345678Z"), true,
                                QStringLiteral("GARCIA LOPEZ JUAN"), "1234.56");
    ASSERT_TRUE(r.ok);
    // Header 90016, issuer 12345, nine characters of identifier and four of name code: 5 + 5 + 9 +
    // 4 = 23.
    EXPECT_EQ(r.reg01, QStringLiteral("900161234512345678ZGARC"));
    // Model 349, a 3, the receipt number 12345678 and the check digit 6, which makes 13 digits.
    EXPECT_EQ(r.j13, QStringLiteral("3493123456786"));
    // Header 90539, issuer 12345, the 13 digits of j13, the amount in cents over 12 digits
    // (1234.56 gives 000000123456), model 349, year 12, the identifier, period 0A and name code
    // GARC: 55 characters.
    EXPECT_EQ(r.reg03, QStringLiteral("905391234534931234567860000001234563491212345678Z0AGARC"));
    EXPECT_EQ(r.reg01.size(), 23);
    EXPECT_EQ(r.reg03.size(), 55);
    EXPECT_EQ(Temporales(), (QStringList{QStringLiteral("TZKBMPRBC_A_4100_600_12345678.bmp"),
                                         QStringLiteral("TZKBMPRBC_B_4900_600_12345678.bmp"),
                                         QStringLiteral("TZKBMPRBC_C_7700_800_12345678.bmp")}));
    // Record 2 is not returned as text, so it is put together here: 90017, issuer 12345, a 0 and
    // j13, 24 digits in all.
    const QString f02 = QStringLiteral("900171234503493123456786");
    const std::pair<QString, QString> bitmaps[] = {{r.bmp01, r.reg01}, {r.bmp02, f02}, {r.bmp03, r.reg03}};
    for (const auto& [bmp, registro] : bitmaps) {
        QImage imagen(bmp);
        ASSERT_FALSE(imagen.isNull()) << bmp.toStdString();
        const lectura::Descodificado d = lectura::Descodificar(imagen, m_dir.path());
        EXPECT_EQ(d.texto, registro);
        // A reader reports "]C1" when FNC1 is the first character after the start, so this tells
        // EAN-128 from plain Code 128, which the text alone would not show.
        EXPECT_EQ(d.identificador, QStringLiteral("]C1"));
    }
    // The bitmaps are made again byte for byte ($DEKOR_GOLDEN_OUT writes them anew).
    const QByteArray salida = qgetenv("DEKOR_GOLDEN_OUT");
    for (const QString& bmp : {r.bmp01, r.bmp02, r.bmp03}) {
        const QString nombre = QFileInfo(bmp).fileName();
        // QFile::copy does not overwrite, so a bitmap already in the output folder stays as it
        // was. The comparison below still runs against the fixtures, and a changed bitmap fails
        // until its fixture is replaced.
        if (!salida.isEmpty())
            QFile::copy(bmp, QDir(QString::fromLocal8Bit(salida)).filePath(nombre));
        QFile dorado(testing_support::Fixture(QStringLiteral("Dll/DKLIB_VAZO/Formularios/fixtures/") + nombre));
        QFile hecho(bmp);
        ASSERT_TRUE(dorado.open(QIODevice::ReadOnly)) << nombre.toStdString();
        ASSERT_TRUE(hecho.open(QIODevice::ReadOnly));
        // Comparing inside EXPECT_TRUE makes a mismatch print the file name and not the bytes.
        EXPECT_TRUE(dorado.readAll() == hecho.readAll()) << nombre.toStdString();
    }
    // The test file's receipt number makes a second call give the same one.
    EXPECT_EQ(Generar(c, QStringLiteral("349"), QStringLiteral("12345678Z"), true, QStringLiteral("GARCIA LOPEZ JUAN"),
                      "1234.56")
                  .j13,
              r.j13);
    EXPECT_EQ(mensajes.Count(), 0);
}

// Each row changes the model, identifier, kind of person or amount, and the pieces are then
// checked by position in the records.
TEST_F(Pago, FieldsOfTheRecords)
{
    MessageRecorder mensajes;
    clsTzkCode1D c;
    struct {
        const char* modelo;
        const char* nif;
        bool pf;
        const char* importe;
        const char* f01;
        const char* importeF03;
        const char* modeloF03;
    } casos[] = {
        // A legal person has no name code.
        {"349", "B12345678", false, "10", "9001612345B12345678    ", "000000001000", "349"},
        // A negative amount gives zeros; the model is three digits.
        {"1", "12345678Z", true, "-5", "900161234512345678ZGARC", "000000000000", "001"},
        // A fraction of a cent is dropped; a longer model keeps its last three digits.
        {"12349", "12345678Z", true, "0.019", "900161234512345678ZGARC", "000000000001", "349"},
        // A long identifier keeps its first nine characters.
        {"349", "12345678ZXY", true, "1", "900161234512345678ZGARC", "000000000100", "349"},
    };
    for (const auto& k : casos) {
        const Resultado r = Generar(c, QString::fromLatin1(k.modelo), QString::fromLatin1(k.nif), k.pf,
                                    QStringLiteral("GARCIA LOPEZ JUAN"), k.importe);
        ASSERT_TRUE(r.ok) << k.modelo;
        EXPECT_EQ(r.reg01, QString::fromLatin1(k.f01));
        // The amount starts at 23, after the header (5), the issuer (5) and j13 (13). The model
        // follows at 35, the year at 38 and the identifier at 40.
        EXPECT_EQ(r.reg03.mid(23, 12), QString::fromLatin1(k.importeF03));
        EXPECT_EQ(r.reg03.mid(35, 3), QString::fromLatin1(k.modeloF03));
        EXPECT_EQ(r.reg03.mid(40, 9), QString::fromLatin1(k.nif).left(9));
        // Both records end in the same name code, which for the legal person is four blanks, so
        // the record keeps its length.
        EXPECT_EQ(r.reg03.right(4), QString::fromLatin1(k.f01).right(4));
        // The normalised model also opens j13, so "1" gives 001 there and "12349" gives 349.
        EXPECT_EQ(r.j13.left(3), QString::fromLatin1(k.modeloF03));
        EXPECT_EQ(r.reg03.size(), 55);
    }
    EXPECT_EQ(mensajes.Count(), 0);
}

TEST_F(Pago, CheckDigitAndReceiptDigits)
{
    clsTzkCode1D c;
    // The digit is the remainder by 7 of the number plus the issuer: 349312345678 + 12345 =
    // 349312358023, which leaves 6.
    EXPECT_EQ(c.strDigitoControl(QStringLiteral("349312345678")), QStringLiteral("6"));
    // Here the sum is 349300012348, an exact multiple of 7, and the digit is 7 instead of 0.
    EXPECT_EQ(c.strDigitoControl(QStringLiteral("349300000003")), QStringLiteral("7")); // remainder 0
    // The sum does not fit in 32 bits, but a double holds it exactly.
    EXPECT_EQ(clsTzkCode1D::lngResto(349312345678.0 + 12345, 7), 6);
    // The digits of the digest from its end; fewer than eight are padded with zeros.
    EXPECT_EQ(clsTzkCode1D::strDigitosFinales(QStringLiteral("0A1B2C3D4E5F6789ABCDEF0123456789"), 8),
              QStringLiteral("23456789"));
    // The letters are skipped and the digits 1 to 5 keep their order, with the zeros put in front.
    EXPECT_EQ(clsTzkCode1D::strDigitosFinales(QStringLiteral("ABCDEF1ABCDE2ABC3ABCDEF4ABCDEF5A"), 8),
              QStringLiteral("00012345"));
    const QString clave =
        c.strGenerarClaveMD5(QStringLiteral("12345678Z"), QStringLiteral("20121231"), QStringLiteral("235959"), 8);
    EXPECT_EQ(clave.size(), 8);
    // toULongLong gives 0 for text that is not a number, so a key of eight zeros has to be
    // accepted by name.
    EXPECT_TRUE(clave.toULongLong() > 0 || clave == QLatin1String("00000000"));
}

TEST_F(Pago, TheIssuerAndEveryDefaultComeFromTheOverrideFile)
{
    // Only two keys are given, and the others keep their defaults. The file is written before the
    // object is made.
    Escribir(m_dir.file(QStringLiteral("windows/TZKCODE1D.INI")),
             "[F02]\r\nEMISOR=12346\r\n[F01]\r\nCABECERA=80016\r\n");
    clsTzkCode1D c;
    // With issuer 12346 the sum is one higher than with 12345, so the remainder goes from 6 to 0
    // and the digit becomes 7.
    EXPECT_EQ(c.strDigitoControl(QStringLiteral("349312345678")), QStringLiteral("7"));
    MessageRecorder mensajes;
    const Resultado r = Generar(c, QStringLiteral("349"), QStringLiteral("12345678Z"), true,
                                QStringLiteral("GARCIA LOPEZ JUAN"), "1");
    ASSERT_TRUE(r.ok);
    // The header changes but the issuer stays 12345, because EMISOR was set under F02 and not
    // under F01.
    EXPECT_EQ(r.reg01.left(10), QStringLiteral("8001612345"));
    EXPECT_EQ(r.j13, QStringLiteral("3493123456787"));
}

TEST_F(Pago, AReceiptValueOfAnotherLengthIsIgnored)
{
    Prueba("1234567");
    clsTzkCode1D c;
    MessageRecorder mensajes;
    const Resultado r = Generar(c, QStringLiteral("349"), QStringLiteral("1"), false, QString(), "1");
    ASSERT_TRUE(r.ok);
    // Characters 4 to 11 of j13 are the receipt number. Seven digits must not be padded to eight
    // with a leading zero and used.
    EXPECT_NE(r.j13.mid(4, 8), QStringLiteral("01234567"));
    EXPECT_EQ(r.j13.size(), 13);
}

TEST_F(Pago, AFailingBitmapLeavesNoneAndEmptyResults)
{
    clsTzkCode1D c;
    MessageRecorder mensajes;
    // A folder where the receipt's bitmap should go.
    const QString tmp = QString::fromLocal8Bit(qgetenv("TMPDIR"));
    // This first call is made only so that the temporary subfolder exists and its path can be
    // found.
    Generar(c, QStringLiteral("349"), QStringLiteral("1"), false, QString(), "1");
    QString temporal;
    for (QDirIterator it(tmp, QDir::Dirs | QDir::NoDotAndDotDot); it.hasNext();)
        temporal = it.next();
    ASSERT_FALSE(temporal.isEmpty());
    // The bitmaps of the first call are removed, so a file found at the end can only come from the
    // failing call.
    for (const QString& f : QDir(temporal).entryList(QDir::Files))
        QFile::remove(QDir(temporal).filePath(f));
    // A folder under the first bitmap's name keeps that file from being written. The name is known
    // beforehand because SetUp fixes the receipt number.
    ASSERT_TRUE(QDir(temporal).mkdir(QStringLiteral("TZKBMPRBC_A_4100_600_12345678.bmp")));
    const Resultado r = Generar(c, QStringLiteral("349"), QStringLiteral("1"), false, QString(), "1");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reg01.isEmpty() && r.bmp01.isEmpty() && r.j13.isEmpty() && r.bmp02.isEmpty() && r.reg03.isEmpty() &&
                r.bmp03.isEmpty());
    // The blocking folder is still there, but only files are listed.
    EXPECT_EQ(Temporales(), QStringList());
}

TEST_F(Pago, TheWindowMatchesItsTableAndDrawsARecord)
{
    F_BARCODE f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_BARCODE::Controles));
    EXPECT_EQ(f.Caption(), QStringLiteral("RBARCODE"));
    const QString ruta = m_dir.file(QStringLiteral("tmp/X.BMP"));
    ASSERT_TRUE(f.booObtenerCodigoBarras(QStringLiteral("0123456789"), ruta, 6400));
    // The path was given as X.BMP and is read as X.bmp. Where file names are case-sensitive, this
    // needs the extension written in lower case.
    const QImage imagen(m_dir.file(QStringLiteral("tmp/X.bmp")));
    ASSERT_FALSE(imagen.isNull());
    // 6400 / 15 is 426.67, so the bitmap is 427 pixels wide.
    EXPECT_EQ(imagen.width(), qRound(6400 / 15.0));
    EXPECT_EQ(lectura::Descodificar(imagen, m_dir.path()).texto, QStringLiteral("0123456789"));
    f.Cerrar();
}

} // namespace

namespace {

TEST(TzkBarCodeX, StoredPropertiesReadBackEqual)
{
    // The control belongs to its window, so the window has to outlive the reference taken from it.
    F_BARCODE origen;
    DKLIB_VAZO_Formularios::TzkBarCodeX& a = origen.tzkBarCode();
    a.Set(QStringLiteral("barcode"), QStringLiteral("ABC"));
    a.Set(QStringLiteral("Hsize"), 0.3);
    a.Set(QStringLiteral("barUPCEANSupplement5"), QStringLiteral("Verdadero"));
    a.Set(QStringLiteral("barBackColor"), 0xC0C0C0);
    const QVariantMap guardado = a.WriteProperties();
    EXPECT_EQ(guardado.size(), 29);
    // This property was never set, yet it is stored too, as the locale's word for False.
    EXPECT_EQ(guardado.value(QStringLiteral("barUPCEANSupplement2")).toString(), QStringLiteral("Falso"));

    F_BARCODE destino;
    DKLIB_VAZO_Formularios::TzkBarCodeX& b = destino.tzkBarCode();
    // A value unlike the stored 0.3 shows that reading replaces what the control already had.
    b.Set(QStringLiteral("Hsize"), 0.9);
    b.ReadProperties(guardado);
    EXPECT_EQ(b.WriteProperties(), guardado);
    EXPECT_EQ(b.Get(QStringLiteral("barUPCEANSupplement5")).toString(), QStringLiteral("Verdadero"));

    // A value that is no Boolean in the program's locale is passed over; a missing code takes its default.
    F_BARCODE otro;
    DKLIB_VAZO_Formularios::TzkBarCodeX& c = otro.tzkBarCode();
    // The keys differ in case from the property names and still have to be found.
    c.ReadProperties({{QStringLiteral("BARUPCEANSUPPLEMENT2"), QStringLiteral("quizá")},
                      {QStringLiteral("xsize"), 3}});
    EXPECT_EQ(c.Get(QStringLiteral("barUPCEANSupplement2")).toString(), QStringLiteral("Falso"));
    EXPECT_EQ(c.Get(QStringLiteral("Xsize")).toInt(), 3);
    EXPECT_EQ(c.Get(QStringLiteral("barcode")).toString(), QStringLiteral("012345678912"));
}

} // namespace
