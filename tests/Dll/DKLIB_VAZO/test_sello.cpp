// clsTzkMD5: sealing and checking files, the key and its setting, the temporary copy, failures, and
// a sealed file committed beside the tests.
#include "support/Files.h"
#include "DKLIB_VAZO/clsMD5.h"
#include "DKLIB_VAZO/clsTzkMD5.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsTzkMD5;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

// Expected text for a seal that does not match, the case of error -2.
const QString kNoCoincide = QStringLiteral("La clave del fichero no coincide con su contenido.");

// The Windows folder and the temporary folder inside a scratch folder.
class Sello : public ::testing::Test {
protected:
    // Sends the Windows and temporary folders to the scratch folder, keeping the old values for
    // TearDown, and writes the file to be sealed. With no TZK.INI there at the start, a new object
    // works with the built-in key until a test writes one.
    void SetUp() override
    {
        m_windir = qgetenv("DEKOR_WINDIR");
        m_tmpdir = qgetenv("TMPDIR");
        QDir(m_dir.path()).mkdir(QStringLiteral("windows"));
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("DEKOR_WINDIR", m_dir.file(QStringLiteral("windows")).toLocal8Bit());
        qputenv("TMPDIR", m_dir.file(QStringLiteral("tmp")).toLocal8Bit());
        // The last line has no line end, so the seal comes right after its final letter instead of
        // on a line of its own.
        WriteBytes(Fichero(), "Cuerpo del fichero de presentación\r\nsegunda línea sin final");
    }
    void TearDown() override
    {
        qputenv("DEKOR_WINDIR", m_windir);
        qputenv("TMPDIR", m_tmpdir);
    }
    QString Fichero() const { return m_dir.file(QStringLiteral("cuerpo.txt")); }
    QString Temporales() const { return m_dir.file(QStringLiteral("tmp")); }
    // Files anywhere under the temporary folder.
    int CuantosTemporales() const
    {
        int n = 0;
        for (QDirIterator it(Temporales(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++n;
        return n;
    }

    MessageRecorder m_cajas;
    ScratchDir m_dir;
    QByteArray m_windir, m_tmpdir;
};

TEST_F(Sello, SellarYComprobarConLaMismaClave)
{
    const QByteArray original = ReadBytes(Fichero());
    clsTzkMD5 sello;
    ASSERT_TRUE(sello.booCodificarFichero(Fichero()));
    EXPECT_EQ(sello.intError(), 0);
    EXPECT_EQ(ReadBytes(Fichero()), original); // a temporary copy was sealed
    const QString copia = sello.strFicheroCodificado();
    ASSERT_NE(copia, Fichero());
    const QByteArray sellado = ReadBytes(copia);
    // The seal is "Z", 32 hexadecimal digits in upper case and a line end: 1 + 32 + 2 = 35 bytes
    // added after the untouched content.
    EXPECT_EQ(sellado, original + "Z" + sello.strMD5().toLatin1() + "\r\n");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(sello.strMD5()).hasMatch());

    // Another object does the checking, so nothing remembered from the sealing can help. It reads
    // the mark from the file and computes the digest again; both must be equal.
    clsTzkMD5 comprueba;
    EXPECT_TRUE(comprueba.booDeCodificarFichero(copia));
    EXPECT_EQ(comprueba.strMarcaFichero(), comprueba.strMD5());
    EXPECT_EQ(comprueba.strMD5(), sello.strMD5());
    EXPECT_FALSE(comprueba.booClaveIncorrecta());

    sello.DestruirFicheroTemporal();
    EXPECT_FALSE(QFile::exists(copia));
    EXPECT_EQ(m_cajas.Count(), 0);
}

TEST_F(Sello, OtraClaveOUnCambioNoCoincidenYLaZNoCuenta)
{
    clsTzkMD5 sello;
    ASSERT_TRUE(sello.booCodificarFichero(Fichero()));
    const QByteArray sellado = ReadBytes(sello.strFicheroCodificado());
    const QString ruta = m_dir.file(QStringLiteral("prueba.txt"));

    struct Caso {
        const char* nombre;
        QByteArray contenido;
        QString clave; // "" keeps the default key
        bool valido;
    };
    QByteArray cambiado = sellado;
    // Flipping the lowest bit is certain to give a different byte, whatever the content is.
    cambiado[3] = char(cambiado[3] ^ 1);
    QByteArray otraZ = sellado;
    // Counting from the end, the "Z" is 35 bytes back and the first digit of the seal 34.
    otraZ[sellado.size() - 35] = 'Y';
    QByteArray otroDigito = sellado;
    const qsizetype p = sellado.size() - 34;
    otroDigito[p] = otroDigito[p] == '0' ? '1' : '0';
    QByteArray minuscula = sellado;
    // Looks for a letter in the last 34 bytes, so the position found is added to size - 34 to
    // return to the whole file. A digest made of decimal digits alone would leave nothing to put
    // in lower case, hence the ASSERT.
    const qsizetype letra = QString::fromLatin1(sellado.right(34)).indexOf(QRegularExpression(QStringLiteral("[A-F]")));
    ASSERT_GE(letra, 0);
    minuscula[sellado.size() - 34 + letra] = char(QChar::toLower(ushort(minuscula[sellado.size() - 34 + letra])));
    // The digits are compared exactly, lower case included, while the letter before them is not
    // looked at: with "Y" in place of "Z" the file still passes.
    const Caso casos[] = {
        {"igual", sellado, QString(), true},
        {"otra_clave", sellado, QStringLiteral("otra clave"), false},
        {"un_byte_cambiado", cambiado, QString(), false},
        {"otra_letra_en_lugar_de_la_z", otraZ, QString(), true},
        {"otro_digito", otroDigito, QString(), false},
        {"digito_en_minuscula", minuscula, QString(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        WriteBytes(ruta, c.contenido);
        // A new object for each case, so that neither the key nor the error of the previous one
        // carries over.
        clsTzkMD5 comprueba;
        if (!c.clave.isEmpty())
            comprueba.strClave(c.clave);
        EXPECT_EQ(comprueba.booDeCodificarFichero(ruta), c.valido);
        // A seal that does not match gives -2, while a file that cannot be checked gives a
        // positive number, as UnFicheroQueNoSeAbreDaFalsoSinCopia shows.
        EXPECT_EQ(comprueba.intError(), c.valido ? 0 : -2);
        EXPECT_EQ(comprueba.booClaveIncorrecta(), !c.valido);
        EXPECT_EQ(comprueba.strError(), c.valido ? QString() : kNoCoincide);
    }
    sello.DestruirFicheroTemporal();
}

TEST_F(Sello, LaClaveSinClaveYLaDemasiadoLarga)
{
    // Without key: the digest of the content alone.
    clsTzkMD5 sinClave;
    // An empty key is a choice in itself: it replaces the default key and does not bring it back.
    sinClave.strClave(QString());
    ASSERT_TRUE(sinClave.booCodificarFichero(Fichero()));
    EXPECT_EQ(sinClave.strMD5(), DKLIB_VAZO::clsMD5().DigestFileToHexStr(Fichero(), 0));
    clsTzkMD5 conClave;
    ASSERT_TRUE(conClave.booCodificarFichero(Fichero()));
    EXPECT_NE(conClave.strMD5(), sinClave.strMD5());

    // A key of 65 characters: the box, and the key stays.
    m_cajas.Expect(QStringLiteral("La longitud de la clave no puede ser superior a 64 caracteres."), vb::vbOK,
                   QStringLiteral("TZK"));
    // The key in force is the empty one, so after the refusal the digest must still be that of the
    // content alone. Had the 65 characters been taken, even cut short, it would differ.
    sinClave.strClave(QString(65, QLatin1Char('k')));
    EXPECT_EQ(m_cajas.Last().style, vb::vbExclamation);
    ASSERT_TRUE(sinClave.booCodificarFichero(Fichero()));
    EXPECT_EQ(sinClave.strMD5(), DKLIB_VAZO::clsMD5().DigestFileToHexStr(Fichero(), 0));

    // A key of 64 characters is taken.
    sinClave.strClave(QString(64, QLatin1Char('k')));
    ASSERT_TRUE(sinClave.booCodificarFichero(Fichero()));
    // The key given as third argument to DigestFileToHexStr must lead to the same digest, which
    // ties the sealing class to clsMD5.
    EXPECT_EQ(sinClave.strMD5(), DKLIB_VAZO::clsMD5().DigestFileToHexStr(Fichero(), 0, QString(64, QLatin1Char('k'))));
    for (clsTzkMD5* s : {&sinClave, &conClave})
        s->DestruirFicheroTemporal();
}

TEST_F(Sello, LaClavePorDefectoEsUnAjusteDeTzkIni)
{
    // Sealed before TZK.INI exists, so this is the key built into the program; it must equal the
    // one set by hand below.
    clsTzkMD5 compilada;
    ASSERT_TRUE(compilada.booCodificarFichero(Fichero()));
    clsTzkMD5 explicita;
    explicita.strClave(QStringLiteral(DEKOR_CLAVE_SELLO));
    ASSERT_TRUE(explicita.booCodificarFichero(Fichero()));
    EXPECT_EQ(compilada.strMD5(), explicita.strMD5());
    EXPECT_EQ(QString::fromLatin1(DEKOR_CLAVE_SELLO).size(), 22);

    // Written after the first two objects have done their work and before the next one is created,
    // so the setting can act just on the latter.
    WriteBytes(m_dir.file(QStringLiteral("windows/TZK.INI")), "[TZK]\r\nClaveSello=Clave de esta oficina\r\n");
    clsTzkMD5 ajuste;
    ASSERT_TRUE(ajuste.booCodificarFichero(Fichero()));
    clsTzkMD5 igual;
    igual.strClave(QStringLiteral("Clave de esta oficina"));
    ASSERT_TRUE(igual.booCodificarFichero(Fichero()));
    EXPECT_EQ(ajuste.strMD5(), igual.strMD5());
    EXPECT_NE(ajuste.strMD5(), compilada.strMD5());
    for (clsTzkMD5* s : {&compilada, &explicita, &ajuste, &igual})
        s->DestruirFicheroTemporal();
    // Four copies were made, one for each object, and each object removes its own.
    EXPECT_EQ(CuantosTemporales(), 0);
}

TEST_F(Sello, SinTemporalSeSellaElFicheroMismo)
{
    const QByteArray original = ReadBytes(Fichero());
    clsTzkMD5 sello;
    // Without the temporary copy the seal is added to the caller's own file, and
    // strFicheroCodificado answers that same path.
    sello.booUtilizarTemporal = false;
    ASSERT_TRUE(sello.booCodificarFichero(Fichero()));
    EXPECT_EQ(sello.strFicheroCodificado(), Fichero());
    EXPECT_EQ(ReadBytes(Fichero()), original + "Z" + sello.strMD5().toLatin1() + "\r\n");
    // There is no copy to remove here, so the call must leave the sealed file alone: deleting by
    // the path of strFicheroCodificado would lose the caller's data.
    sello.DestruirFicheroTemporal();
    EXPECT_TRUE(QFile::exists(Fichero()));
    EXPECT_EQ(CuantosTemporales(), 0);
    clsTzkMD5 comprueba;
    EXPECT_TRUE(comprueba.booDeCodificarFichero(Fichero()));
}

TEST_F(Sello, UnFicheroQueNoSeAbreDaFalsoSinCopia)
{
    clsTzkMD5 sello;
    EXPECT_FALSE(sello.booCodificarFichero(m_dir.file(QStringLiteral("no_existe.txt"))));
    // 53 is the Visual Basic number for a file not found, and strError gives its text.
    EXPECT_EQ(sello.intError(), 53);
    EXPECT_EQ(sello.strFicheroCodificado(), QString());
    EXPECT_EQ(sello.strError(), QStringLiteral("No se ha encontrado el archivo"));
    EXPECT_EQ(CuantosTemporales(), 0);
    EXPECT_FALSE(sello.booDeCodificarFichero(m_dir.file(QStringLiteral("no_existe.txt"))));
    EXPECT_EQ(sello.intError(), 53);
    // Shorter than a seal line: no seal to check.
    WriteBytes(m_dir.file(QStringLiteral("corto.txt")), "Z0123");
    EXPECT_FALSE(sello.booDeCodificarFichero(m_dir.file(QStringLiteral("corto.txt"))));
    // "Z0123" is 5 bytes and a seal takes 35. It counts as an error in reading, above 0, and not
    // as a mismatch.
    EXPECT_GT(sello.intError(), 0);
    m_cajas.Expect(QStringLiteral("No se ha encontrado el archivo"), vb::vbOK, QStringLiteral("MD5"));
    // Fails once more on the missing file, because the short file has left its own error in the
    // object and MsgBoxError shows the latest one.
    sello.booCodificarFichero(m_dir.file(QStringLiteral("no_existe.txt")));
    sello.MsgBoxError();
    EXPECT_EQ(m_cajas.Last().style, vb::vbInformation);
}

TEST_F(Sello, ElFicheroSelladoDeReferenciaSeComprueba)
{
    const QString ruta =
        testing_support::Fixture(QStringLiteral("Dll/DKLIB_VAZO/fixtures/sello/sellado_sin_clave.txt"));
    const QByteArray contenido = ReadBytes(ruta);
    // The body of this sample fills whole blocks of 64 bytes, the block size of MD5, where the
    // padding needs a block of its own. A body of 128 bytes would make a file of 163.
    ASSERT_EQ((contenido.size() - 35) % 64, 0);
    // An empty body would also satisfy the check above, as 0 % 64 is 0, so at least one full block
    // is required.
    ASSERT_GT(contenido.size(), 35);
    clsTzkMD5 comprueba;
    comprueba.strClave(QString());
    EXPECT_TRUE(comprueba.booDeCodificarFichero(ruta));
    // The 32 digits lie between the "Z" and the final line end, from 34 bytes before the end.
    EXPECT_EQ(comprueba.strMD5(), QString::fromLatin1(contenido.mid(contenido.size() - 34, 32)));
    // The same file checked with the default key must fail as a wrong key, which shows that the
    // success above depends on the key having been cleared.
    clsTzkMD5 conClave;
    EXPECT_FALSE(conClave.booDeCodificarFichero(ruta));
    EXPECT_TRUE(conClave.booClaveIncorrecta());
}

} // namespace
