/*
 * Publishes update packages on a local HTTPS server and gives each test a private environment to
 * download them into. SetUp saves the environment variables, redirects them to a scratch folder,
 * starts the server and writes its prefix and certificate to the INI file; TearDown stops the
 * server and restores the variables. Publicar builds the zip and then calls Describir, which
 * measures the finished file, writes the description and signs it. That order matters, because the
 * size and digests must be those of the bytes being served.
 */
#pragma once
// The update server of the update tests: the HTTPS test server on 127.0.0.1 in test mode (its
// prefix and certificate in TZKFTP.INI of a scratch Windows folder), packages written by python's
// zipfile, descriptions signed with a test key, SHA-256 judged by sha256sum. Header only.
#include "DKLIB_VAZO/MensajesActualizacion.h"
#include "DKLIB_VAZO/clsMD5.h"
#include "support/Files.h"
#include "support/OpenSslTool.h"
#include "support/ServidorHttps.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace actualizaciones_prueba {

using testing_support::ReadBytes;
using testing_support::ServidorHttps;
using testing_support::WriteBytes;

// Uses the system tool so that the expected digest does not depend on the code under test. The
// tool prints the digest, blanks and the file name, and the text up to the first blank is kept. If
// it cannot run, the test is marked as failed and the text may be empty.
inline QString Sha256sum(const QString& fichero)
{
    QProcess p;
    p.start(QStringLiteral("sha256sum"), {fichero});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

// A zip of the (name, content) entries, written by python's zipfile; a name ending "@" is stored as
// a symbolic link to the content.
inline void ZipPython(const QString& ruta, const QList<std::pair<QString, QByteArray>>& entradas)
{
    // With python's -c option the path arrives as sys.argv[1], so it never has to be quoted inside
    // the script.
    QString script = QStringLiteral("import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
    for (const auto& [nombre, datos] : entradas) {
        const bool enlace = nombre.endsWith(QLatin1Char('@'));
        const QString n = enlace ? nombre.chopped(1) : nombre;
        // Names and contents travel as hexadecimal, so quotes, line breaks or accents cannot break
        // the script: "DK" becomes 444b.
        script += QStringLiteral("i = zipfile.ZipInfo(bytes.fromhex('%1').decode())\n")
                      .arg(QString::fromLatin1(n.toUtf8().toHex()));
        // System 3 is Unix, where the high 16 bits of external_attr hold the file mode: 0o120777
        // is a symbolic link and 0o100755 an ordinary executable file.
        script += QStringLiteral("i.create_system = 3\ni.external_attr = %1 << 16\n")
                      .arg(enlace ? QStringLiteral("0o120777") : QStringLiteral("0o100755"));
        script += QStringLiteral("z.writestr(i, bytes.fromhex('%1'))\n").arg(QString::fromLatin1(datos.toHex()));
    }
    script += QStringLiteral("z.close()\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, ruta});
    // A failed ASSERT leaves only this function; the caller goes on and would describe whatever
    // package is there.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Files below the folder by relative path, hidden ones included, sorted because the iterator
// promises no order. Directories are not listed, so an empty one goes unnoticed.
inline QStringList Arbol(const QString& carpeta)
{
    QStringList r;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

class ServidorActualizaciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A variable that is not set is saved as a null array, which TearDown tells apart from one
        // set to empty.
        for (const char* v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                              "NO_PROXY", "DEKOR_WINDIR", "TMPDIR"})
            m_entorno << std::pair{QByteArray(v), qgetenv(v)};
        for (const char* v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "NO_PROXY"})
            qunsetenv(v);
        qputenv("no_proxy", "*");
        for (const char* c : {"windows", "servidor/DEKOR", "trabajo", "programa", "tmp"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(c));
        qputenv("DEKOR_WINDIR", m_dir.file(QStringLiteral("windows")).toLocal8Bit());
        qputenv("TMPDIR", m_dir.file(QStringLiteral("tmp")).toLocal8Bit());
        m_servidor = std::make_unique<ServidorHttps>(m_dir.path(), m_dir.file(QStringLiteral("servidor")));
        // Written after the server has been created, since the prefix and the certificate path
        // come from it.
        WriteBytes(m_dir.file(QStringLiteral("windows/TZKFTP.INI")),
                   ("[FTP_QJ]\r\nPRUEBAS=" + m_servidor->Prefijo() + "\r\nCA=" + m_servidor->Certificado() + "\r\n")
                       .toUtf8());
        m_tabla = std::make_shared<DKLIB_VAZO::clsGesMsgDll>();
        DKLIB_VAZO::B_MAIN::CargarMensajesActualizacion(*m_tabla);
    }
    void TearDown() override
    {
        // The server is stopped first, while its folder and the test's environment still exist.
        m_servidor.reset();
        for (const auto& [nombre, valor] : m_entorno) {
            if (valor.isNull())
                qunsetenv(nombre.constData());
            else
                qputenv(nombre.constData(), valor);
        }
    }
    QString Servido(const QString& nombre) const { return m_dir.file(QStringLiteral("servidor/DEKOR/") + nombre); }
    // SetUp creates "trabajo" but not this folder inside it.
    QString Descargas(const QString& nombre = QString()) const
    {
        return m_dir.file(QStringLiteral("trabajo/Descargas")) + (nombre.isEmpty() ? QString() : QLatin1Char('/') + nombre);
    }
    QString Programa(const QString& nombre = QString()) const
    {
        return m_dir.file(QStringLiteral("programa")) + (nombre.isEmpty() ? QString() : QLatin1Char('/') + nombre);
    }
    // The package on the server, and its signed description (the digests of the package as given).
    void Publicar(const QList<std::pair<QString, QByteArray>>& entradas, const QByteArray& control = "auto",
                  const QByteArray& version = "3.1.0")
    {
        ZipPython(Servido(QStringLiteral("PAQ.ZIP")), entradas);
        Describir(version, control);
    }
    // Describes and signs the PAQ.ZIP already on the server, so it can be called again for another
    // version without building the package anew.
    void Describir(const QByteArray& version, const QByteArray& control = "auto")
    {
        const QString paquete = Servido(QStringLiteral("PAQ.ZIP"));
        // The version needs its three parts, as all are indexed below: "3.1.0" gives APPMAJOR=3,
        // APPMINOR=1 and APPREVISION=0.
        const QStringList v = QString::fromLatin1(version).split(QLatin1Char('.'));
        QByteArray c = control;
        // "auto" stands for the package's own digest in lower case; other text is written as
        // given, which lets a test publish a CONTROL that does not match.
        if (c == "auto")
            c = DKLIB_VAZO::clsMD5().DigestFileToHexStr(paquete, 0).toLower().toLatin1();
        const QByteArray texto = "[CURRENT VERSION]\r\nCHECK=AC12\r\nAPPMAJOR=" + v[0].toLatin1() +
                                 "\r\nAPPMINOR=" + v[1].toLatin1() + "\r\nAPPREVISION=" + v[2].toLatin1() +
                                 "\r\nFILE=https://actualizaciones.example/dekor/PAQ.ZIP\r\nSIZE=" +
                                 QByteArray::number(QFileInfo(paquete).size()) +
                                 "\r\nDATE=15/02/2013\r\nSHA256=" + Sha256sum(paquete).toLatin1() +
                                 "\r\nCONTROL=" + c + "\r\n[INF/C]\r\nCambios\r\n[INF/E]\r\nAldaketak\r\n";
        WriteBytes(Servido(QStringLiteral("ACTUALIZACION.IAV")), texto);
        // The signature is made from the file as written, so it must come last: a later change to
        // the description would no longer match it.
        m_clave.Firmar(Servido(QStringLiteral("ACTUALIZACION.IAV")), Servido(QStringLiteral("ACTUALIZACION.IAV.SIG")));
    }
    // Declared first because m_clave is built from its path, and members are destroyed in reverse
    // order, so the folder goes last.
    testing_support::ScratchDir m_dir;
    testing_support::ClaveEd25519 m_clave{m_dir.path(), QStringLiteral("firma")};
    std::unique_ptr<ServidorHttps> m_servidor;
    std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> m_tabla;
    QList<std::pair<QByteArray, QByteArray>> m_entorno;
    // A package with a file at its root, one in a folder and one deeper down. The script creates
    // HECHO in its working folder when run, which leaves a trace that it was started.
    const QList<std::pair<QString, QByteArray>> m_bueno{{QStringLiteral("DEKOR_2012"), "#!/bin/sh\ntouch HECHO\n"},
                                                        {QStringLiteral("MODIMP/DKPRN"), "impresion"},
                                                        {QStringLiteral("MODIMP/sub/datos.txt"), "datos"}};
};

} // namespace actualizaciones_prueba
