#pragma once
// The openssl command for tests: an Ed25519 key pair that signs files, and a self-signed certificate
// with its key for an HTTPS test server. Everything is made in a scratch folder the caller owns.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

// Runs openssl; the test fails when it does not end with status 0.
inline QByteArray Openssl(const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    const bool ended = p.waitForFinished(30000);
    const bool fine = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = fine;
    else
        EXPECT_TRUE(fine) << "openssl " << args.join(QLatin1Char(' ')).toStdString() << ": "
                          << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// An Ed25519 private key in a PEM file of the folder.
class ClaveEd25519 {
public:
    ClaveEd25519(const QString& carpeta, const QString& nombre)
        : m_privada(QDir(carpeta).filePath(nombre + QStringLiteral(".pem")))
    {
        Openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ED25519"),
                 QStringLiteral("-out"), m_privada});
    }
    // The 32 bytes of the public key (the end of its DER form).
    QByteArray Publica() const
    {
        const QByteArray der = Openssl({QStringLiteral("pkey"), QStringLiteral("-in"), m_privada,
                                        QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")});
        return der.right(32);
    }
    // Writes the 64-byte signature of the file's bytes to `firma`.
    void Firmar(const QString& fichero, const QString& firma) const
    {
        Openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"),
                 m_privada, QStringLiteral("-in"), fichero, QStringLiteral("-out"), firma});
    }
    // What openssl itself says of the signature.
    bool Verifica(const QString& fichero, const QString& firma) const
    {
        bool ok = false;
        Openssl({QStringLiteral("pkeyutl"), QStringLiteral("-verify"), QStringLiteral("-rawin"),
                 QStringLiteral("-inkey"), m_privada, QStringLiteral("-in"), fichero, QStringLiteral("-sigfile"),
                 firma},
                &ok);
        return ok;
    }
    const QString& Privada() const { return m_privada; }

private:
    QString m_privada;
};

// A self-signed certificate for the IP address 127.0.0.1 and its key, as two PEM files of the folder.
struct CertificadoLocal {
    QString certificado;
    QString clave;
    CertificadoLocal(const QString& carpeta, const QString& nombre)
        : certificado(QDir(carpeta).filePath(nombre + QStringLiteral(".crt"))),
          clave(QDir(carpeta).filePath(nombre + QStringLiteral(".key")))
    {
        Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                 clave, QStringLiteral("-out"), certificado});
    }
};

} // namespace testing_support
