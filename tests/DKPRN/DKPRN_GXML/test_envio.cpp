// The envelope: its seal against Python's hashlib, the zip against unzip, the size limit E2 and the
// temporary envelope.
#include "EntornoGxml.h"

#include <sys/stat.h>

using DKPRN_GXML::clsGestor_XML;
using gxml_pruebas::EntornoGxml;
using gxml_pruebas::Lineas;
using gxml_pruebas::Python;
using gxml_pruebas::Valores;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

const char* const kMd5 = "import sys, hashlib\nprint(hashlib.md5(sys.stdin.buffer.read()).hexdigest().upper())";

// The output of a program of the system (unzip, zipinfo); its exit code in `codigo`.
QByteArray Programa(const QString& programa, const QStringList& argumentos, int* codigo = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    if (codigo)
        *codigo = p.exitCode();
    return p.readAllStandardOutput();
}

class Envio : public EntornoGxml {
protected:
    // A builder with the control section and one element of each other group, and one declaration
    // whose data lines are given.
    void Preparar(clsGestor_XML& g, const QStringList& lineas)
    {
        ASSERT_TRUE(Cargar(g, {{"R0", 1, "MODELO", "0", "349"},
                               {"RI", 2, "NIF", "28"},
                               {"RP", 3, "NOMBRE", "3"},
                               {"RC", 4, "FCREAC"},
                               {"RC", 5, "HCREAC"},
                               {"RC", 6, "HASH"}}));
        g.AddDeclaracion(Valores({{28, "12345678Z"}, {3, "UNO"}}), nullptr, Lineas(lineas), false, QString(), 1);
        g.strTZKNET = dir.file("TZKNET.TXT");
    }
    // The body of an envelope: what follows the control section, up to the empty line before its end.
    static QByteArray CuerpoDe(const QByteArray& envio)
    {
        const qsizetype desde = envio.indexOf("</RC>\r\n") + 7;
        return envio.mid(desde, envio.size() - desde - QByteArray("\r\n</ENVIO>\r\n").size());
    }
    static QByteArray HashDe(const QByteArray& envio)
    {
        const qsizetype desde = envio.indexOf("<HASH>") + 6;
        return envio.mid(desde, envio.indexOf("</HASH>") - desde);
    }
};

} // namespace

TEST_F(Envio, TheZipHoldsThePlainEnvelopeAsItsOneUnencryptedEntry)
{
    clsGestor_XML g;
    Preparar(g, {testing_support::DeclarantRecord(2012, "12345678Z", "UNO", 3490000000001, "1T", 0, 0)});
    g.lngMaxTamaño = 2000000;
    const QString final = dir.file("N.349");
    ASSERT_TRUE(g.booGenerarFichero(final, nullptr, true, 1, "1", "0", "0", true));
    int codigo = -1;
    Programa(QStringLiteral("unzip"), {QStringLiteral("-t"), final}, &codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(Programa(QStringLiteral("unzip"), {QStringLiteral("-Z1"), final}), QByteArray("N_349.TMP\n"));
    EXPECT_TRUE(Programa(QStringLiteral("zipinfo"), {QStringLiteral("-v"), final}).contains("not encrypted"));
    const QByteArray plano = Programa(QStringLiteral("unzip"), {QStringLiteral("-p"), final});
    EXPECT_EQ(plano, ReadBytes(g.strTZKNET));
    EXPECT_TRUE(plano.startsWith("<ENVIO>\r\n<RC>\r\n<FCREAC>20130128</FCREAC>\r\n<HCREAC>090507</HCREAC>\r\n<HASH>"));
    EXPECT_TRUE(plano.endsWith("</DATOS>\r\n<IMPRESOS>\r\n</IMPRESOS>\r\n</ENVIO>\r\n"));
}

TEST_F(Envio, AFinalNameWithoutExtensionNamesTheEnvelopeWithAnUnderscore)
{
    clsGestor_XML g;
    Preparar(g, {QStringLiteral("L")});
    ASSERT_TRUE(g.booGenerarFichero(dir.file("SINEXT"), nullptr, true, 1, "1", "0", "0", true));
    EXPECT_EQ(Programa(QStringLiteral("unzip"), {QStringLiteral("-Z1"), dir.file("SINEXT")}),
              QByteArray("SINEXT_.TMP\n"));
}

// The seal is hashlib's MD5 of the 64-character key block and the body, for bodies of any length whose
// last block the seal class pads as RFC 1321 does.
TEST_F(Envio, TheHashIsTheKeyedDigestOfTheBody)
{
    int probados = 0;
    for (int largo = 400; probados < 6 && largo < 600; ++largo) {
        clsGestor_XML g;
        Preparar(g, {QString(largo, QLatin1Char('x'))});
        ASSERT_TRUE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
        const QByteArray envio = ReadBytes(dir.file("N.349"));
        const QByteArray cuerpo = CuerpoDe(envio);
        const int resto = (64 + int(cuerpo.size())) % 64;
        if (resto < 1 || resto > 55)
            continue;
        ++probados;
        EXPECT_EQ(HashDe(envio), Python(kMd5, gxml_pruebas::ClaveSelloPruebas() + cuerpo).trimmed()) << largo;
    }
    EXPECT_EQ(probados, 6);
}

TEST_F(Envio, AChangedByteOfTheBodyChangesTheHash)
{
    clsGestor_XML g;
    Preparar(g, {});
    QByteArray cuerpo = "<R0>\r\n<MODELO>349</MODELO>\r\n</R0>\r\n<RD NUMERO='0'>\r\n</RD>\r\n<DATOS>\r\n</DATOS>\r\n";
    QByteArray hashes[2];
    for (int i = 0; i < 2; ++i) {
        WriteBytes(dir.file("cuerpo.txt"), cuerpo);
        ASSERT_TRUE(g.booCrearFicNet(dir.file("cuerpo.txt"), dir.file("N.349")));
        const QByteArray envio = ReadBytes(dir.file("N.349"));
        EXPECT_EQ(CuerpoDe(envio), cuerpo);
        hashes[i] = HashDe(envio);
        EXPECT_EQ(hashes[i], Python(kMd5, gxml_pruebas::ClaveSelloPruebas() + cuerpo).trimmed());
        // The body file itself is not changed by the sealing.
        EXPECT_EQ(ReadBytes(dir.file("cuerpo.txt")), cuerpo);
        cuerpo[20] = '8';
    }
    EXPECT_NE(hashes[0], hashes[1]);
}

TEST_F(Envio, AFinalFileOverTheMostBytesGivesE2AndIsDeleted)
{
    // A first filing measures the envelope; one data line then makes it exactly 2,000,000 bytes.
    qint64 medida = 0;
    {
        clsGestor_XML g;
        Preparar(g, {QString(1000, QLatin1Char('a'))});
        g.lngMaxTamaño = INT32_MAX;
        ASSERT_TRUE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
        medida = QFileInfo(dir.file("N.349")).size();
    }
    for (int extra : {0, 1}) {
        clsGestor_XML g;
        Preparar(g, {QString(int(1000 + 2000000 - medida + extra), QLatin1Char('a'))});
        g.lngMaxTamaño = 2000000;
        const bool ok = g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0");
        EXPECT_EQ(ok, extra == 0);
        EXPECT_EQ(g.strCodigoError, extra == 0 ? QString() : QStringLiteral("E2"));
        EXPECT_EQ(QFile::exists(dir.file("N.349")), extra == 0);
        if (extra == 0) {
            EXPECT_EQ(QFileInfo(dir.file("N.349")).size(), 2000000);
        }
        EXPECT_EQ(QFileInfo(g.strTZKNET).size(), 2000000 + extra);
    }
}

TEST_F(Envio, ALeftoverEnvelopeIsNotAppendedToAndNoTemporaryFileStays)
{
    {
        clsGestor_XML g;
        Preparar(g, {QStringLiteral("L")});
        ASSERT_FALSE(CarpetaTemporal().isEmpty());
        WriteBytes(QDir(CarpetaTemporal()).filePath("N_349.tmp"), "<ENVIO>\r\nde otra vez\r\n");
        ASSERT_TRUE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
        const QByteArray envio = ReadBytes(dir.file("N.349"));
        EXPECT_EQ(envio.count("<ENVIO>"), 1);
        EXPECT_TRUE(envio.startsWith("<ENVIO>\r\n<RC>\r\n"));
        EXPECT_FALSE(envio.contains("de otra vez"));
    }
    // The work file goes with the builder; the body, the sealed copy and the envelope went before.
    EXPECT_EQ(Temporales(), QStringList());
}

TEST_F(Envio, AFailedZipIsShownAndFailsButThePlainCopyIsKept)
{
    clsGestor_XML g;
    Preparar(g, {QStringLiteral("L")});
    const QString final = dir.file("no_hay_carpeta/N.349");
    cajas.Expect(QStringLiteral("Error al comprimir fichero"), vb::vbOK, QStringLiteral("Crear Fichero"))
        .Expect(vb::RuntimeError::StandardDescription(vb::errFileNotFound), vb::vbOK, QStringLiteral("Crear fichero"));
    EXPECT_FALSE(g.booGenerarFichero(final, nullptr, true, 1, "1", "0", "0", true));
    EXPECT_TRUE(g.strCodigoError.isEmpty());
    EXPECT_TRUE(ReadBytes(g.strTZKNET).endsWith("</ENVIO>\r\n"));
    EXPECT_EQ(Temporales().size(), 1); // the work file, until the builder goes
}

// The plain copy beside the print module holds the filing's tax data: readable by its owner only,
// whether it is new or replaces an earlier one, and a link planted under its name is not followed.
TEST_F(Envio, ThePlainCopyIsReadableByItsOwnerOnly)
{
    const QFileDevice::Permissions abierto =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const char* caso : {"new", "earlier copy", "link"}) {
        SCOPED_TRACE(caso);
        const QString ajeno = dir.file("ajeno.txt");
        QFile::remove(dir.file("TZKNET.TXT"));
        WriteBytes(ajeno, "de otro");
        ASSERT_TRUE(QFile::setPermissions(ajeno, abierto));
        if (QByteArray(caso) == "earlier copy") {
            WriteBytes(dir.file("TZKNET.TXT"), QByteArray(5000, 'x'));
            ASSERT_TRUE(QFile::setPermissions(dir.file("TZKNET.TXT"), abierto));
        } else if (QByteArray(caso) == "link") {
            ASSERT_TRUE(QFile::link(ajeno, dir.file("TZKNET.TXT")));
        }
        clsGestor_XML g;
        Preparar(g, {QStringLiteral("L")});
        ASSERT_TRUE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
        EXPECT_EQ(ReadBytes(ajeno), QByteArray("de otro"));
        EXPECT_EQ(QFileInfo(ajeno).permissions() & abierto, abierto);
        if (QByteArray(caso) == "link") {
            EXPECT_TRUE(QFileInfo(g.strTZKNET).isSymLink());
        } else {
            struct stat st = {};
            ASSERT_EQ(::lstat(QFile::encodeName(g.strTZKNET).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            // Without compression the final file is the envelope too.
            EXPECT_EQ(ReadBytes(g.strTZKNET), ReadBytes(dir.file("N.349")));
        }
    }
}

// A temporary folder whose path is too long for the folder's buffer gives no folder: the envelope fails
// the filing with the builder's box, and nothing is written under a name of the current folder.
TEST_F(Envio, WithoutTheTemporaryFolderTheEnvelopeFailsAndNothingLandsInTheCurrentFolder)
{
    const QString largo = dir.file("tmp") + QLatin1Char('/') + QString(120, QLatin1Char('a')) + QLatin1Char('/') +
                          QString(120, QLatin1Char('b'));
    ASSERT_TRUE(QDir().mkpath(largo));
    QDir(dir.path()).mkdir(QStringLiteral("actual"));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.file("actual")));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", largo.toLocal8Bit());
    {
        clsGestor_XML g;
        Preparar(g, {QStringLiteral("L")});
        cajas.Expect(vb::RuntimeError::StandardDescription(vb::errPathNotFound), vb::vbOK,
                     QStringLiteral("Crear fichero"));
        EXPECT_FALSE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
        cajas.VerifyAllShown();
        EXPECT_FALSE(QFile::exists(dir.file("N.349")));
        EXPECT_FALSE(QFile::exists(g.strTZKNET));
    }
    qputenv("TMPDIR", tmpdir);
    QDir::setCurrent(antes);
    EXPECT_TRUE(QDir(dir.file("actual")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(Envio, AFailedLineOfTheWorkFileFailsTheFiling)
{
    clsGestor_XML g;
    ASSERT_TRUE(Cargar(g, {{"RC", 1, "HASH"}}));
    g.strTZKNET = dir.file("TZKNET.TXT");
    // The work file cannot be opened: a folder has taken its name.
    const QStringList antes = Temporales();
    ASSERT_EQ(antes.size(), 1);
    const QString trabajo = QDir(CarpetaTemporal()).filePath(antes.first());
    QFile::remove(trabajo);
    QDir().mkdir(trabajo);
    cajas.AllowAny();
    g.AddDeclaracion(Valores({}), nullptr, Lineas({}), false, QString(), 1);
    // Back in place, empty: the filing would lack the declaration's block.
    QDir().rmdir(trabajo);
    WriteBytes(trabajo, QByteArray());
    bool vista = false;
    for (const auto& c : cajas.Boxes())
        vista = vista || c.title == QStringLiteral("Abrir fichero");
    EXPECT_TRUE(vista);
    EXPECT_FALSE(g.booGenerarFichero(dir.file("N.349"), nullptr, true, 1, "1", "0", "0"));
    EXPECT_FALSE(QFile::exists(dir.file("N.349")));
}
