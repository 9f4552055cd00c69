// The update description file: signature of its exact bytes, the settings of [CURRENT VERSION], the
// reports by language and the checks in their order.
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/clsActualizacion.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/OpenSslTool.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using DKLIB_VAZO::clsActualizacion;
using testing_support::ClaveEd25519;
using testing_support::WriteBytes;

// Sixty-four hexadecimal characters, the length of a SHA-256 written as text, which is what the
// loader asks of the setting. The value is not the digest of a real program and no test here
// compares it with one.
const QByteArray kSha = QByteArray(64, 'a');

// Puts the section line in front and nothing behind, so ajustes has to end in a line break:
// otherwise the first [INF/...] header appended by a caller would be glued to the last setting.
QByteArray Cabecera(const QByteArray& ajustes)
{
    return "[CURRENT VERSION]\r\n" + ajustes;
}

// A complete description with traps in it: blanks around the name and value of FILE, an empty line
// inside the Spanish report, and a SIZE=1 line in that report which must stay text and not replace
// the 1234 of the settings. The text in extra lands before [INF/C], so it still belongs to
// [CURRENT VERSION].
QByteArray Valida(const QByteArray& extra = {})
{
    return Cabecera("CHECK=AC12\r\nAPPMAJOR=3\r\nAPPMINOR=1\r\nAPPREVISION=2\r\n FILE =  https://x/P.EXE  \r\n"
                    "SIZE=1234\r\nDATE=15/02/2013\r\nSHA256=" +
                    kSha + "\r\n" + extra) +
           "[INF/C]\r\nCambio uno\r\n\r\nSIZE=1\r\n[INF/E]\r\nAldaketa\r\n";
}

// Gives each test its own folder, key pair and description path. Cargar takes the contents through
// the whole route, from writing to loading, while tests that need a broken signature do those
// steps by hand with the same members.
class Actualizacion : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and both the key and the description path
    // ask this folder for its location, so it must stay first.
    testing_support::ScratchDir m_dir;
    ClaveEd25519 m_clave{m_dir.path(), QStringLiteral("firma")};
    QString m_iav = m_dir.file(QStringLiteral("ACTUALIZACION.IAV"));

    // Writes and signs the description; loads it with the test's key.
    bool Cargar(clsActualizacion& a, const QByteArray& contenido)
    {
        // Write first and sign afterwards: the signature covers the bytes on disk. Its name is the
        // description's own name plus .sig, the place where the loader looks for it.
        WriteBytes(m_iav, contenido);
        m_clave.Firmar(m_iav, m_iav + QStringLiteral(".sig"));
        // Has to come before the load, because the signature is checked during it and the object
        // would otherwise use the build's key.
        a.ClavePublica(m_clave.Publica());
        return a.booCargarArchivoIAV(m_iav);
    }
    // Turns a report into something comparable. The collection counts from 1, and a null one gives
    // an empty list, so a missing report shows up as a failed comparison instead of a crash.
    static QStringList Lineas(const vb::CollectionPtr& c)
    {
        QStringList l;
        if (c)
            for (int i = 1; i <= c->Count(); ++i)
                l << c->Item(i).toString();
        return l;
    }
};

TEST_F(Actualizacion, AValidDescriptionGivesItsSettingsAndReports)
{
    clsActualizacion a;
    ASSERT_TRUE(Cargar(a, Valida())) << a.strMensajeError.toStdString();
    // Major times 10000, minor times 100, plus revision: 3.1.2 gives 30000 + 100 + 2.
    EXPECT_EQ(a.lngVersionUnica(), 30102);
    EXPECT_EQ(a.strDescripcionVersion_Numero(), QStringLiteral("3.1.2"));
    EXPECT_EQ(a.strDescripcionVersion(), QStringLiteral("v3.1.2 15/02/2013"));
    EXPECT_EQ(a.strFile, QStringLiteral("https://x/P.EXE"));
    // Still the value of the settings; the SIZE line of the Spanish report came later in the file
    // and was not read as a setting.
    EXPECT_EQ(a.lngSize, 1234);
    // The language is found whatever its case. The empty line between the two texts is kept as an
    // item.
    EXPECT_EQ(Lineas(a.colInforme(QStringLiteral("c"))),
              (QStringList{QStringLiteral("Cambio uno"), QString(), QStringLiteral("SIZE=1")}));
    // Blanks around the language asked for are ignored too.
    EXPECT_EQ(Lineas(a.colInforme(QStringLiteral(" e "))), QStringList{QStringLiteral("Aldaketa")});
}

// Each case: the file, whether it loads, the message or (when it loads) the version.
TEST_F(Actualizacion, TheChecksInTheirOrder)
{
    const QByteArray dosInformes = "[INF/C]\r\nx\r\n[INF/E]\r\ny\r\n";
    // Valid marker, date and digest but no version, so each case adds the version numbers it wants
    // to try. Cases about the other three settings write their own list.
    const QByteArray base = "CHECK=AC12\r\nDATE=1/1/2013\r\nSHA256=" + kSha + "\r\n";
    // A case uses either mensaje or unica, depending on carga; the other one is left empty or 0.
    // Version 0.0.7 is refused because major and minor are both zero, while a minor of 2 alone
    // loads as 200. The case with a blank before the marker also lacks date and digest, yet
    // expects the message about the marker, which fixes that check ahead of those two. DATE=x
    // loads, so the date must be present but need not be a real one.
    const struct {
        const char* nombre;
        QByteArray contenido;
        bool carga;
        QString mensaje;
        int32_t unica;
    } casos[] = {
        {"one report", Cabecera(base + "APPMAJOR=3\r\n") + "[INF/C]\r\nx\r\n", false,
         QStringLiteral("Número de informes incorrecto: '1'."), 0},
        {"3/1/0", Cabecera(base + "APPMAJOR=3\r\nAPPMINOR=1\r\nAPPREVISION=0\r\n") + dosInformes, true, QString(),
         30100},
        {"0/0", Cabecera(base + "APPMAJOR=0\r\nAPPMINOR=0\r\nAPPREVISION=7\r\n") + dosInformes, false,
         QStringLiteral("Versión incorrecta: 0.0.7"), 0},
        {"blank before the marker", Cabecera("CHECK= AC12\r\nAPPMAJOR=1\r\n") + dosInformes, false,
         QStringLiteral("Check incorrecto : ' AC12 '."), 0},
        {"empty date", Cabecera("CHECK=AC12\r\nAPPMAJOR=1\r\nDATE=\r\nSHA256=" + kSha + "\r\n") + dosInformes, false,
         QStringLiteral("No se pudo recuperar el campo fecha."), 0},
        {"setting inside a report", Cabecera(base + "APPMAJOR=1\r\n") + "[INF/C]\r\nSIZE=1\r\n[INF/E]\r\n", true,
         QString(), 10000},
        {"header with a leading blank", Cabecera(base + "APPMAJOR=1\r\n") + dosInformes + " [INF/X]\r\n", true,
         QString(), 10000},
        {"leading-blank header is no report", Cabecera(base + "APPMAJOR=1\r\n") + "[INF/C]\r\nx\r\n [INF/E]\r\n", false,
         QStringLiteral("Número de informes incorrecto: '1'."), 0},
        {"two Spanish reports", Cabecera(base + "APPMAJOR=1\r\n") + "[INF/C]\r\n[inf/c]\r\n", false,
         QStringLiteral("Error de Ejecución: ") + vb::RuntimeError::StandardDescription(vb::errDuplicateKey), 0},
        {"no SHA256", Cabecera("CHECK=AC12\r\nAPPMAJOR=1\r\nDATE=x\r\n") + dosInformes, false,
         QStringLiteral("Resumen SHA256 incorrecto: ''."), 0},
        {"63 digits", Cabecera("CHECK=AC12\r\nAPPMAJOR=1\r\nDATE=x\r\nSHA256=" + kSha.left(63) + "\r\n") + dosInformes,
         false,
         QStringLiteral("Resumen SHA256 incorrecto: '") + QString::fromLatin1(kSha.left(63)) + QStringLiteral("'."), 0},
        {"upper-case digest, LF ends",
         QByteArray("[CURRENT VERSION]\nCHECK=AC12\nAPPMINOR=2\nDATE=x\nSHA256=") + QByteArray(64, 'F') +
             "\n[INF/C]\n[INF/E]\n",
         true, QString(), 200},
    };
    for (const auto& caso : casos) {
        // A new object for each case, so that no message or version from the one before can make
        // it pass.
        clsActualizacion a;
        EXPECT_EQ(Cargar(a, caso.contenido), caso.carga) << caso.nombre;
        if (caso.carga) {
            EXPECT_EQ(a.lngVersionUnica(), caso.unica) << caso.nombre;
        } else {
            EXPECT_EQ(a.strMensajeError, caso.mensaje) << caso.nombre;
        }
    }
    clsActualizacion a;
    ASSERT_TRUE(Cargar(a, Cabecera(base + "APPMAJOR=3\r\nAPPMINOR=1\r\n") + dosInformes));
    // With no APPREVISION line the text stops at the minor number; it does not become 3.1.0.
    EXPECT_EQ(a.strDescripcionVersion_Numero(), QStringLiteral("3.1"));
}

TEST_F(Actualizacion, AMissingLanguageFallsBackOnSpanishThenOnTheFirstReport)
{
    const QByteArray ajustes = Cabecera("CHECK=AC12\r\nAPPMAJOR=1\r\nDATE=x\r\nSHA256=" + kSha + "\r\n");
    clsActualizacion cx;
    ASSERT_TRUE(Cargar(cx, ajustes + "[INF/X]\r\nequis\r\n[INF/C]\r\nce\r\n"));
    // X comes first in the file, so getting the Spanish text shows that the fallback on C wins
    // over position.
    EXPECT_EQ(Lineas(cx.colInforme(QStringLiteral("E"))), QStringList{QStringLiteral("ce")});
    clsActualizacion xy;
    ASSERT_TRUE(Cargar(xy, ajustes + "[INF/X]\r\nequis\r\n[INF/Y]\r\ni griega\r\n"));
    // Neither C nor E exists here, so both requests end at the first report of the file.
    EXPECT_EQ(Lineas(xy.colInforme(QStringLiteral("C"))), QStringList{QStringLiteral("equis")});
    EXPECT_EQ(Lineas(xy.colInforme(QStringLiteral("E"))), QStringList{QStringLiteral("equis")});
    clsActualizacion nada;
    // Before a load there is no report to fall back on and the answer is a null pointer, which
    // callers have to check.
    EXPECT_EQ(nada.colInforme(QStringLiteral("C")), nullptr);
}

TEST_F(Actualizacion, OnlyTheTrustedKeysSignatureOfTheExactBytesIsAccepted)
{
    const QString firma = m_iav + QStringLiteral(".sig");
    // A sound key pair of which the object is told nothing: its signatures are well formed and
    // still have to be refused.
    ClaveEd25519 otra(m_dir.path(), QStringLiteral("otra"));
    const QByteArray contenido = Valida();
    QByteArray cambiado = contenido;
    // The third byte from the end is the last letter of "Aldaketa", just before the line break.
    // The changed file still reads as a good description, so the signature alone can reject it.
    cambiado[cambiado.size() - 3] = 'X';
    // Each case leaves the file and its signature in place, then loads with the trusted key.
    const struct {
        const char* nombre;
        // Kept as a function so that it runs in the loop, after the file has been written again,
        // and not while the table is being built.
        std::function<void()> preparar;
        bool valida;
    } casos[] = {
        {"signed", [&] { m_clave.Firmar(m_iav, firma); }, true},
        {"one byte changed",
         [&] {
             m_clave.Firmar(m_iav, firma);
             WriteBytes(m_iav, cambiado);
         },
         false},
        {"another key", [&] { otra.Firmar(m_iav, firma); }, false},
        {"no signature", [&] { QFile::remove(firma); }, false},
        {"signature cut short",
         [&] {
             m_clave.Firmar(m_iav, firma);
             // An Ed25519 signature has 64 bytes, so this one is a single byte short.
             WriteBytes(firma, testing_support::ReadBytes(firma).left(63));
         },
         false},
    };
    for (const auto& caso : casos) {
        // Undoes what the case before did to the description, such as the changed byte.
        WriteBytes(m_iav, contenido);
        caso.preparar();
        clsActualizacion a;
        a.ClavePublica(m_clave.Publica());
        EXPECT_EQ(a.booCargarArchivoIAV(m_iav), caso.valida) << caso.nombre;
        if (!caso.valida) {
            // A missing, short, foreign or outdated signature gives the same message, so callers
            // cannot tell them apart by it.
            EXPECT_EQ(a.strMensajeError, QStringLiteral("Firma no válida.")) << caso.nombre;
        }
        // Second opinion from the key itself, which must agree with the loader. The existence test
        // goes first because one case leaves no signature to verify.
        EXPECT_EQ(QFile::exists(firma) && m_clave.Verifica(m_iav, firma), caso.valida) << caso.nombre;
    }
    // Without a key of its own the object trusts only the build's key, which did not sign this file.
    m_clave.Firmar(m_iav, firma);
    clsActualizacion sinClave;
    EXPECT_FALSE(sinClave.booCargarArchivoIAV(m_iav));
    EXPECT_EQ(sinClave.strMensajeError, QStringLiteral("Firma no válida."));
}

TEST_F(Actualizacion, AMissingFileIsShownInABoxAndKeepsTheLastMessage)
{
    testing_support::MessageRecorder cajas;
    const QString falta = m_dir.file(QStringLiteral("NO.IAV"));
    cajas.Expect(QStringLiteral("No se encuentra el archivo '") + falta + QStringLiteral("'."));
    clsActualizacion a;
    a.strMensajeError = QStringLiteral("antes");
    EXPECT_FALSE(a.booCargarArchivoIAV(falta));
    // The box is the report of this failure and strMensajeError is left alone, so after a False
    // the text may belong to something earlier.
    EXPECT_EQ(a.strMensajeError, QStringLiteral("antes"));
    EXPECT_EQ(cajas.Last().title, DKLIB_VAZO::Componente().Titulo);
    EXPECT_EQ(cajas.Last().style, vb::vbExclamation);
}

TEST_F(Actualizacion, ANonUtf8FileIsReadAsWindows1252)
{
    clsActualizacion a;
    // In UTF-8 the byte F3 opens a four-byte sequence and cannot be followed by a plain n, so the
    // file is not valid UTF-8. In Windows-1252 the same byte is the accented o.
    ASSERT_TRUE(Cargar(a, Cabecera("CHECK=AC12\r\nAPPMAJOR=1\r\nDATE=x\r\nSHA256=" + kSha + "\r\n") +
                              "[INF/C]\r\nVersi\xf3n\r\n[INF/E]\r\nBertsioa\r\n"));
    EXPECT_EQ(Lineas(a.colInforme(QStringLiteral("C"))), QStringList{QStringLiteral("Versión")});
}

} // namespace
