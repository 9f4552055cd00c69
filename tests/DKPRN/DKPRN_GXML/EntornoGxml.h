#pragma once
// What the tests of the filing-file builder share: a private temporary folder for each test, the
// Windows folder of the committed test TZK.INI (its seal key and Base64 alphabet), a fixed clock,
// the box recorder, scratch definitions, value and line collections, and Python's verdicts.
#include "DKPRN_GXML/clsGestor_XML.h"
#include "dao/Dao.h"
#include "support/Files.h"
#include "support/FilingFixtures.h"
#include "support/MessageRecorder.h"
#include "support/PythonVerdicts.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace gxml_pruebas {

using testing_support::XmlElementRow;

// The seal key of the committed test TZK.INI.
inline QByteArray ClaveSelloPruebas()
{
    return QByteArray("Clave de pruebas del sello GXML").leftJustified(64, ' ');
}

// The moment the clock is fixed at: 28/01/2013 09:05:07.
inline QDateTime Momento()
{
    return QDateTime(QDate(2013, 1, 28), QTime(9, 5, 7));
}

// A value collection: each value under "K_" and its number.
inline vb::CollectionPtr Valores(std::initializer_list<std::pair<int, QString>> valores)
{
    auto c = vb::Collection::New();
    for (const auto& [n, v] : valores)
        c->Add(v, QStringLiteral("K_") + QString::number(n));
    return c;
}

// A collection of texts, in order.
inline vb::CollectionPtr Lineas(const QStringList& lineas)
{
    auto c = vb::Collection::New();
    for (const QString& l : lineas)
        c->Add(l);
    return c;
}

// The output of a Python script fed with `entrada`; the test fails when it does not run.
inline QByteArray Python(const char* script, const QByteArray& entrada)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    p.write(entrada);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

class EntornoGxml : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_windir = qgetenv("DEKOR_WINDIR");
        m_tmpdir = qgetenv("TMPDIR");
        qputenv("DEKOR_WINDIR",
                testing_support::Fixture(QStringLiteral("DKPRN/DKPRN_GXML/fixtures/windows")).toLocal8Bit());
        QDir(dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("TMPDIR", dir.file(QStringLiteral("tmp")).toLocal8Bit());
        vb::SetNow(Momento());
    }
    void TearDown() override
    {
        vb::SetNow(QDateTime());
        m_db.reset();
        qputenv("DEKOR_WINDIR", m_windir);
        if (m_tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmpdir);
    }

    // Makes the definitions table and loads it into the builder.
    bool Cargar(DKPRN_GXML::clsGestor_XML& g, const QList<XmlElementRow>& filas)
    {
        m_db.reset();
        const QString ruta =
            testing_support::CreateXmlFormatDatabase(dir, filas, QStringLiteral("F%1.MDB").arg(++m_bases));
        m_db = m_engine.OpenDatabase(ruta, false, true);
        return g.booCargarFormato(m_db, QStringLiteral("MI_FORMATO_XML"));
    }

    // The files of this test's private temporary folder.
    QStringList Temporales() const
    {
        QStringList todos;
        QDir tmp(dir.file(QStringLiteral("tmp")));
        for (const QString& sub : tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f : QDir(tmp.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                todos << f;
        return todos;
    }
    QString CarpetaTemporal() const
    {
        QDir tmp(dir.file(QStringLiteral("tmp")));
        const QStringList subs = tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return subs.isEmpty() ? QString() : tmp.filePath(subs.first());
    }

    // A print-info file of the records, in this test's folder.
    QString Impresos(const QString& nombre, const QStringList& registros)
    {
        const QString ruta = dir.file(nombre);
        QByteArray b;
        for (const QString& r : registros)
            b += r.toLatin1() + "\r\n";
        testing_support::WriteBytes(ruta, b);
        return ruta;
    }

    testing_support::ScratchDir dir;
    testing_support::MessageRecorder cajas;

private:
    QByteArray m_windir;
    QByteArray m_tmpdir;
    dao::DBEngine m_engine;
    dao::DatabasePtr m_db;
    int m_bases = 0;
};

} // namespace gxml_pruebas
