/*
 * Runs a Python server as a child process that lives as long as the object. The constructor starts
 * the child once the certificate member is ready and takes the port from its first line of output,
 * which Prefijo then builds on. Requests come back through a log file named to the child, which
 * Peticiones reads afresh at each call.
 */
#pragma once
// The HTTPS test server (servidor_https.py) on 127.0.0.1 and a free port, serving a folder with a
// self-signed certificate for 127.0.0.1; stopped when the object goes.
#include "support/OpenSslTool.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

class ServidorHttps {
public:
    // `opciones`: the server's own ("--lento", "NAME", "--cortar", "NAME:BYTES").
    ServidorHttps(const QString& trabajo, const QString& carpeta, const QStringList& opciones = {})
        : m_certificado(trabajo, QStringLiteral("servidor")),
          m_registro(QDir(trabajo).filePath(QStringLiteral("registro.txt")))
    {
        // Drops what an earlier server in the same work folder logged, so Peticiones starts empty.
        QFile::remove(m_registro);
        QFile(m_registro).open(QIODevice::WriteOnly);
        // Only stderr is forwarded; stdout stays readable here because the port arrives on it.
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(QStringLiteral("python3"),
                        QStringList{SourceDir() + QStringLiteral("/tests/support/servidor_https.py"),
                                    QStringLiteral("--carpeta"), carpeta, QStringLiteral("--certificado"),
                                    m_certificado.certificado, QStringLiteral("--clave"), m_certificado.clave,
                                    QStringLiteral("--registro"), m_registro} +
                            opciones);
        EXPECT_TRUE(m_proceso.waitForReadyRead(20000)) << "the HTTPS test server did not start";
        // A line "43127\n" gives 43127; text that is no number gives 0, which the next check
        // reports without leaving the constructor.
        m_puerto = m_proceso.readLine().trimmed().toInt();
        EXPECT_GT(m_puerto, 0);
    }
    ~ServidorHttps()
    {
        m_proceso.kill();
        m_proceso.waitForFinished(5000);
    }
    int Puerto() const { return m_puerto; }
    // "https://127.0.0.1:port".
    QString Prefijo() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_puerto); }
    const QString& Certificado() const { return m_certificado.certificado; }
    // The paths requested so far, in order.
    QStringList Peticiones() const
    {
        QFile f(m_registro);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // A log of "/a\n/b\n" gives two entries: the empty piece after the last break is dropped.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    CertificadoLocal m_certificado;
    QString m_registro;
    QProcess m_proceso;
    int m_puerto = 0;
};

} // namespace testing_support
