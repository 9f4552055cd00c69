#pragma once
// ZXingReader's reading of a PDF417 symbol in an image: its report and the bytes of the symbol.
// The tool adds one more, merged result for every series it finds complete, so a series of one is
// reported twice and its bytes come twice out of "-bytes": the bytes are taken from the report's
// first "Bytes:" line instead (non-graphical text escaped, so no line of the text can pass for it).
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

struct LecturaPdf417 {
    QString informe;  // the report, "" when nothing was read
    QByteArray bytes; // the first symbol's bytes
};

inline LecturaPdf417 LeerPdf417(const QString& imagen)
{
    QProcess p;
    p.start(QStringLiteral("ZXingReader"),
            {QStringLiteral("-format"), QStringLiteral("PDF417"), QStringLiteral("-escape"), imagen});
    EXPECT_TRUE(p.waitForFinished(60000));
    LecturaPdf417 l;
    l.informe = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& linea : l.informe.split(QLatin1Char('\n'))) {
        if (!linea.startsWith(QLatin1String("Bytes:")))
            continue;
        for (const QString& hex : linea.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            l.bytes += char(hex.toUInt(&ok, 16));
            EXPECT_TRUE(ok) << hex.toStdString();
        }
        break;
    }
    return l;
}

} // namespace testing_support
