// The update download client against the HTTPS test server on 127.0.0.1: states and byte counts,
// refused addresses and certificates, server failures, cancel, test-mode redirection and the texts.
#include "DKLIB_VAZO/MensajesActualizacion.h"
#include "DKLIB_VAZO/clsTZK_FTP.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ServidorHttps.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using DKLIB_VAZO::clsTZK_FTP;
using testing_support::ReadBytes;
using testing_support::ServidorHttps;
using testing_support::WriteBytes;
using Avisos = QList<std::pair<int, qint64>>;

// Expected error texts are built as a sentence, this separator and then the address or local path
// that failed.
const QString kFin = QStringLiteral(".\r\n\r\n");

// Byte i is (i * 7 + i / 251) & 0xff, so its value depends on its position: byte 1 is 7 and byte
// 251 is 222. With i * 7 alone the pattern would repeat every 256 bytes, and a lost or doubled
// 4096-byte block could go unseen. With the second term byte 0 is 0 while byte 4096 is 16, so any
// comparison after such a slip fails.
QByteArray Datos(int n)
{
    QByteArray d(n, '\0');
    for (int i = 0; i < n; ++i)
        d[i] = char((i * 7 + i / 251) & 0xff);
    return d;
}

// Records each notice; an action may run on each one. The client repeats its notice while no data
// arrive for a second (so that a cancel is asked for), however slow the machine: `Pasos` counts
// consecutive equal notices once.
class ControladorDescarga : public DKLIB_VAZO::IControlProceso {
public:
    Avisos avisos;
    // Each notice is compared with the last one kept, not with the whole list: {4, 4096}, {4,
    // 4096}, {4, 8192} gives two steps, but a notice that came back after a different one would be
    // listed again.
    Avisos Pasos() const
    {
        Avisos pasos;
        for (const auto& aviso : avisos)
            if (pasos.isEmpty() || pasos.last() != aviso)
                pasos << aviso;
        return pasos;
    }
    // Empty unless a test sets it. It runs inside the notice, while the download call is still on
    // the stack, which is how the cancel test reaches the client in mid-transfer.
    std::function<void(int, qint64)> alAvisar;
    void ControlProceso(const vb::CollectionPtr& lista) override
    {
        const int estado = lista->Item(QStringLiteral("ESTADO")).toInt();
        const qint64 bytes = lista->Item(QStringLiteral("BYTES_LEIDOS")).toLongLong();
        // The notice is recorded before the action runs, so the one that triggers an action is
        // already in the list.
        avisos << std::pair{estado, bytes};
        if (alAvisar)
            alAvisar(estado, bytes);
    }
};

// The Windows folder and the server's folder in a scratch folder; proxies only as a test sets them.
class Descarga : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list also holds no_proxy, so the value set a few lines below is undone by TearDown
        // together with the others.
        for (const char* v : kProxies)
            m_entorno << std::pair{QByteArray(v), qgetenv(v)};
        for (const char* v : kProxies)
            qunsetenv(v);
        // By curl's convention a no_proxy of * matches every host. A test that wants a proxy has
        // to unset this first.
        qputenv("no_proxy", "*");
        // Saved before it is replaced below; a later save would record the scratch folder and
        // leave it in the environment for the next tests.
        m_entorno << std::pair{QByteArray("DEKOR_WINDIR"), qgetenv("DEKOR_WINDIR")};
        QDir(m_dir.path()).mkpath(QStringLiteral("windows"));
        // The served names are in upper case because in test mode the client upper-cases the
        // address, and the file system may tell the two cases apart.
        QDir(m_dir.path()).mkpath(QStringLiteral("servidor/DIR"));
        qputenv("DEKOR_WINDIR", m_dir.file(QStringLiteral("windows")).toLocal8Bit());
    }
    void TearDown() override
    {
        for (const auto& [nombre, valor] : m_entorno) {
            // A null value means the variable was not set at all. It is removed again, as writing
            // it back would leave an empty variable, which is a different state.
            if (valor.isNull())
                qunsetenv(nombre.constData());
            else
                qputenv(nombre.constData(), valor);
        }
    }
    QString Servido(const QString& nombre) const { return m_dir.file(QStringLiteral("servidor/") + nombre); }
    // Writes the TZKFTP.INI that test mode reads: the prefix that stands in for the update server
    // and the certificate to trust. Calling it again changes these settings for the next download
    // while the same server goes on running, as the certificate cases do.
    void Pruebas(const QString& prefijo, const QString& ca)
    {
        WriteBytes(m_dir.file(QStringLiteral("windows/TZKFTP.INI")),
                   ("[FTP_QJ]\r\nPRUEBAS=" + prefijo + "\r\nCA=" + ca + "\r\n").toUtf8());
    }
    // The caller owns the server and must keep the pointer in a variable for as long as it
    // downloads, because the server stops when the pointer goes out of scope. The settings are
    // written after the start, since the prefix and the certificate come from the server object.
    std::unique_ptr<ServidorHttps> Servidor(const QStringList& opciones = {})
    {
        auto s = std::make_unique<ServidorHttps>(m_dir.path(), m_dir.file(QStringLiteral("servidor")), opciones);
        Pruebas(s->Prefijo(), s->Certificado());
        return s;
    }
    // An address of the update server, which test mode sends to the test server.
    static QString Remota(const QString& ruta) { return QStringLiteral("https://actualizaciones.example/") + ruta; }
    // With this table set in the client the error texts come out plain; without a table the same
    // texts begin with a $, which is why most expected texts below have one.
    static std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> Tabla()
    {
        auto t = std::make_shared<DKLIB_VAZO::clsGesMsgDll>();
        DKLIB_VAZO::B_MAIN::CargarMensajesActualizacion(*t);
        return t;
    }
    // Clears the state and the error first, so that a value left by an earlier call in the same
    // test cannot satisfy a check. The local file is left alone: tests look at what a download
    // makes of an existing one.
    bool Bajar(clsTZK_FTP& cliente, const QString& direccion, ControladorDescarga* ctl = nullptr)
    {
        m_estado = 0;
        m_error.clear();
        return cliente.booDescargarFicheroFTP(direccion, m_local, m_error, ctl, m_estado);
    }

    static constexpr const char* kProxies[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                               "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    // Must stay declared before m_local, whose initializer asks it for a path; members are
    // initialized in order of declaration.
    testing_support::ScratchDir m_dir;
    QList<std::pair<QByteArray, QByteArray>> m_entorno;
    QString m_local = m_dir.file(QStringLiteral("local.bin"));
    QString m_error;
    int32_t m_estado = 0;
};

// 10000 bytes arrive as two blocks of 4096 and a last one of 1808, so the running count goes 4096,
// 8192, 10000.
TEST_F(Descarga, TenThousandBytesInBlocksOverAReadOnlyLocalFile)
{
    const QByteArray datos = Datos(10000);
    WriteBytes(Servido(QStringLiteral("DIR/F10000.BIN")), datos);
    auto servidor = Servidor();
    WriteBytes(m_local, "viejo");
    // The download has to replace a file that its owner may only read, so simply opening it for
    // writing would not be enough.
    QFile::setPermissions(m_local, QFileDevice::ReadOwner);

    clsTZK_FTP cliente;
    cliente.booPruebas = true;
    ControladorDescarga ctl;
    ASSERT_TRUE(Bajar(cliente, Remota(QStringLiteral("dir/f10000.bin")), &ctl)) << m_error.toStdString();
    EXPECT_EQ(m_estado, 5);
    EXPECT_TRUE(m_error.isEmpty());
    // State 4 is announced once with 0 bytes before the first block and then after each block;
    // state 5 closes the list with the total.
    EXPECT_EQ(ctl.Pasos(), (Avisos{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 4096}, {4, 8192}, {4, 10000}, {5, 10000}}));
    EXPECT_EQ(ReadBytes(m_local), datos);
    // One entry only: the client fetches the file with a single request and sends none beforehand
    // to look for it or ask its size.
    EXPECT_EQ(servidor->Peticiones(), QStringList{QStringLiteral("/DIR/F10000.BIN")});

    // The same bytes as the curl tool fetches with the same certificate.
    const QString porCurl = m_dir.file(QStringLiteral("curl.bin"));
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("--noproxy"), QStringLiteral("*"), QStringLiteral("-sS"),
                                        QStringLiteral("--cacert"), servidor->Certificado(), QStringLiteral("-o"),
                                        porCurl, servidor->Prefijo() + QStringLiteral("/DIR/F10000.BIN")});
    ASSERT_TRUE(curl.waitForFinished(30000));
    ASSERT_EQ(curl.exitCode(), 0) << curl.readAllStandardError().toStdString();
    EXPECT_EQ(ReadBytes(porCurl), ReadBytes(m_local));
}

TEST_F(Descarga, AnEmptyFileGivesAnEmptyLocalFile)
{
    WriteBytes(Servido(QStringLiteral("VACIO.BIN")), {});
    auto servidor = Servidor();
    clsTZK_FTP cliente;
    cliente.booPruebas = true;
    ControladorDescarga ctl;
    ASSERT_TRUE(Bajar(cliente, Remota(QStringLiteral("vacio.bin")), &ctl)) << m_error.toStdString();
    // Checked apart from the size, because QFileInfo gives 0 for a file that does not exist too.
    EXPECT_TRUE(QFile::exists(m_local));
    EXPECT_EQ(QFileInfo(m_local).size(), 0);
    EXPECT_EQ(ctl.Pasos(), (Avisos{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

// A failed download also ends with state 5, so the state alone does not tell success from failure;
// the return value does. The notices pass from 3 to 5 without a 4, and no local file is made.
TEST_F(Descarga, AMissingFileFailsAtStateThreeAndCreatesNoLocalFile)
{
    auto servidor = Servidor();
    // The error names the address really used, after the change of prefix and case, and not the
    // one the caller passed.
    const QString usada = servidor->Prefijo() + QStringLiteral("/NO/ESTA.BIN");
    const struct {
        const char* nombre;
        std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> tabla;
        QString texto;
    } casos[] = {{"table", Tabla(), QStringLiteral("No se pudo conectar con el archivo")},
                 {"no table", nullptr, QStringLiteral("$No se pudo conectar con el archivo")}};
    for (const auto& caso : casos) {
        clsTZK_FTP cliente;
        cliente.booPruebas = true;
        cliente.objGesMensajes = caso.tabla;
        ControladorDescarga ctl;
        EXPECT_FALSE(Bajar(cliente, Remota(QStringLiteral("no/esta.bin")), &ctl)) << caso.nombre;
        EXPECT_EQ(m_error, caso.texto + kFin + usada) << caso.nombre;
        EXPECT_EQ(m_estado, 5);
        EXPECT_FALSE(QFile::exists(m_local)) << caso.nombre;
        EXPECT_EQ(ctl.Pasos(), (Avisos{{1, 0}, {2, 0}, {3, 0}, {5, 0}})) << caso.nombre;
    }
}

TEST_F(Descarga, RefusedAddressesAndCertificatesSendNoRequest)
{
    // The file does exist on the server, so none of the failures below can come from a missing
    // file.
    WriteBytes(Servido(QStringLiteral("A.BIN")), "abc");
    auto servidor = Servidor();
    const QString puerto = QString::number(servidor->Puerto());
    // A second certificate, made in a folder of its own. It is well formed but does not vouch for
    // the running server.
    const QString ajeno = m_dir.file(QStringLiteral("ajeno"));
    QDir().mkpath(ajeno);
    const testing_support::CertificadoLocal otro(ajeno, QStringLiteral("otro"));
    const struct {
        const char* nombre;
        QString direccion;
        QString ca;
    } casos[] = {
        {"plain http", QStringLiteral("http://127.0.0.1:%1/A.BIN").arg(puerto), servidor->Certificado()},
        {"certificate not trusted", QStringLiteral("https://127.0.0.1:%1/A.BIN").arg(puerto), otro.certificado},
        {"certificate for another host", QStringLiteral("https://localhost:%1/A.BIN").arg(puerto),
         servidor->Certificado()},
    };
    for (const auto& caso : casos) {
        Pruebas(servidor->Prefijo(), caso.ca);
        clsTZK_FTP cliente;
        cliente.booPruebas = true;
        EXPECT_FALSE(Bajar(cliente, caso.direccion)) << caso.nombre;
        // These addresses do not begin with the update server's prefix, so test mode does not
        // redirect them, but it still upper-cases them whole, scheme and host included.
        EXPECT_EQ(m_error, QStringLiteral("$No se pudo conectar con el archivo") + kFin + caso.direccion.toUpper())
            << caso.nombre;
        EXPECT_EQ(m_estado, 5);
        EXPECT_FALSE(QFile::exists(m_local)) << caso.nombre;
    }
    EXPECT_TRUE(servidor->Peticiones().isEmpty()) << servidor->Peticiones().join(QLatin1Char(' ')).toStdString();
    // Outside test mode the system's certificates alone are trusted.
    clsTZK_FTP cliente;
    EXPECT_FALSE(Bajar(cliente, servidor->Prefijo() + QStringLiteral("/A.BIN")));
    EXPECT_TRUE(servidor->Peticiones().isEmpty());
}

TEST_F(Descarga, AClosedPortOrACutConnectionFails)
{
    QString prefijo;
    {
        // Started and stopped at once, only to get the address of a port on which nothing listens
        // any more.
        auto parado = Servidor();
        prefijo = parado->Prefijo();
    }
    // Test mode stays off here, so the address is used as given and the expected text keeps its
    // lower case, unlike in the test-mode cases.
    clsTZK_FTP cliente;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(Bajar(cliente, prefijo + QStringLiteral("/A.BIN")));
    // In milliseconds. A refused connection has to be reported soon and not after a long wait for
    // an answer.
    EXPECT_LT(reloj.elapsed(), 15000);
    EXPECT_EQ(m_error,
              QStringLiteral("$No se pudo conectar con el archivo") + kFin + prefijo + QStringLiteral("/A.BIN"));

    // A server that stops before the announced length: a failure, with what came kept.
    WriteBytes(Servido(QStringLiteral("CORTADO.BIN")), Datos(10000));
    auto servidor = Servidor({QStringLiteral("--cortar"), QStringLiteral("CORTADO.BIN:5000")});
    clsTZK_FTP otro;
    otro.booPruebas = true;
    EXPECT_FALSE(Bajar(otro, Remota(QStringLiteral("cortado.bin"))));
    EXPECT_EQ(m_error, QStringLiteral("$No se pudo conectar con el archivo") + kFin + servidor->Prefijo() +
                           QStringLiteral("/CORTADO.BIN"));
    // 5000 bytes are one full block of 4096 and 904 bytes of the next, so the piece of an
    // unfinished block has to reach the file too.
    EXPECT_EQ(ReadBytes(m_local), Datos(10000).left(5000));
}

TEST_F(Descarga, CancelAnsweredNoCompletesAndYesStopsKeepingThePartialFile)
{
    const QByteArray datos = Datos(20000);
    WriteBytes(Servido(QStringLiteral("LENTO.BIN")), datos);
    auto servidor = Servidor({QStringLiteral("--lento"), QStringLiteral("LENTO.BIN")});
    // The order matters: the No round leaves all 20000 bytes in the local file, so the size check
    // of the Yes round also shows that the second download started the file afresh.
    for (const int respuesta : {int(vb::vbNo), int(vb::vbYes)}) {
        testing_support::MessageRecorder cajas;
        cajas.Expect(QStringLiteral("¿Desea cancelar la descarga del archivo?"), respuesta);
        clsTZK_FTP cliente;
        cliente.booPruebas = true;
        cliente.objGesMensajes = Tabla();
        ControladorDescarga ctl;
        // Notices go on after the first request, so without this flag a later one would ask again
        // and the count of one box would fail. The lambda holds it and the client by reference;
        // both outlive the download.
        bool pedido = false;
        ctl.alAvisar = [&](int estado, qint64 bytes) {
            // Waits until one whole block has been counted, which is what lets the Yes round
            // demand at least 4096 bytes in the partial file.
            if (estado == 4 && bytes >= 4096 && !pedido) {
                pedido = true;
                cliente.Socilitud_CancelarProceso();
            }
        };
        const bool ok = Bajar(cliente, Remota(QStringLiteral("lento.bin")), &ctl);
        cajas.VerifyAllShown();
        // An ASSERT, since the lines after it read the last box and there must be one.
        ASSERT_EQ(cajas.Count(), 1);
        EXPECT_EQ(cajas.Last().style, vb::vbYesNo + vb::vbQuestion);
        EXPECT_TRUE(cajas.Last().title.isEmpty());
        EXPECT_EQ(m_estado, 5);
        if (respuesta == vb::vbNo) {
            EXPECT_TRUE(ok) << m_error.toStdString();
            EXPECT_EQ(ReadBytes(m_local), datos);
        } else {
            EXPECT_FALSE(ok);
            // A cancel has a text of its own, with neither the separator nor the address that the
            // other failures carry.
            EXPECT_EQ(m_error, QStringLiteral("Descarga cancelada por el usuario"));
            const QByteArray parcial = ReadBytes(m_local);
            EXPECT_GE(parcial.size(), 4096);
            EXPECT_LT(parcial.size(), datos.size());
            // What is kept must be an exact beginning of the file, with no gap and no stray bytes
            // at the end.
            EXPECT_EQ(parcial, datos.left(parcial.size()));
            EXPECT_EQ(ctl.avisos.last().first, 5);
        }
    }
}

TEST_F(Descarga, TestModeRewritesTheUpdateServerPrefixAndUpperCasesTheAddress)
{
    WriteBytes(Servido(QStringLiteral("DIR/PAQUETE.EXE")), "paquete");
    auto servidor = Servidor();
    clsTZK_FTP cliente;
    cliente.booPruebas = true;
    // The host is written in mixed case, so the update server's prefix has to be recognized
    // whatever its case.
    ASSERT_TRUE(Bajar(cliente, QStringLiteral("https://Actualizaciones.Example/Dir/Paquete.exe")))
        << m_error.toStdString();
    EXPECT_EQ(servidor->Peticiones(), QStringList{QStringLiteral("/DIR/PAQUETE.EXE")});
    EXPECT_EQ(ReadBytes(m_local), QByteArray("paquete"));

    // Without TZKFTP.INI the built-in test prefix; a proxy on a closed local port keeps the
    // request on this machine.
    QFile::remove(m_dir.file(QStringLiteral("windows/TZKFTP.INI")));
    // Has to go before the proxy can work: with no_proxy still at * the proxy would be passed over
    // and the request would leave for the real network.
    qunsetenv("no_proxy");
    // Port 1 is taken as the closed one, or port 2 in the odd case that the test server itself got
    // port 1.
    qputenv("https_proxy", QStringLiteral("http://127.0.0.1:%1").arg(servidor->Puerto() == 1 ? 2 : 1).toLatin1());
    EXPECT_FALSE(Bajar(cliente, QStringLiteral("https://actualizaciones.example/Dir/Paquete.exe")));
    EXPECT_EQ(m_error, QStringLiteral("$No se pudo conectar con el archivo") + kFin +
                           QStringLiteral("https://pruebas.example/DIR/PAQUETE.EXE"));
    // An address of another server is only upper-cased.
    qputenv("no_proxy", "*");
    // Plain http, which the client refuses without sending a request, so the error text shows the
    // resulting address with no need for a network.
    EXPECT_FALSE(Bajar(cliente, QStringLiteral("http://otro.example/a")));
    EXPECT_EQ(m_error,
              QStringLiteral("$No se pudo conectar con el archivo") + kFin + QStringLiteral("HTTP://OTRO.EXAMPLE/A"));
}

TEST_F(Descarga, ALocalFileThatCannotBeCreatedFailsWithItsPath)
{
    WriteBytes(Servido(QStringLiteral("A.BIN")), "abc");
    auto servidor = Servidor();
    clsTZK_FTP cliente;
    cliente.booPruebas = true;
    // The parent folders do not exist, so the file cannot be created. The served file is
    // reachable, which leaves the local side as the only cause, and the error carries the local
    // path where the others carry the address.
    m_local = m_dir.file(QStringLiteral("no/existe/local.bin"));
    EXPECT_FALSE(Bajar(cliente, Remota(QStringLiteral("A.BIN"))));
    EXPECT_EQ(m_error, QStringLiteral("$No se pudo crear el fichero local") + kFin + m_local);
    EXPECT_EQ(m_estado, 5);
}

} // namespace
