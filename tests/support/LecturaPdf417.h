#pragma once
// ZXingReader's reading of a PDF417 symbol in an image: its report and the bytes of the symbol.
// The tool adds one more, merged result for every series it finds complete, so a series of one is
// reported twice and its bytes come twice out of "-bytes": the bytes are taken from the report's
// first "Bytes:" line instead (non-graphical text escaped, so no line of the text can pass for it).
#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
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

// The place in its series of the first symbol of a report: index (0-based), count and file ID; -1
// and "" when the report shows no series.
struct SeriePdf417 {
    int indice = -1;
    int cuenta = -1;
    QString id;
};

inline SeriePdf417 SerieDe(const QString& informe)
{
    static const QRegularExpression kSerie(
        QStringLiteral("Structured Append: symbol (\\d+) of (\\d+) \\(parity/id: '([^']*)'\\)"));
    const auto m = kSerie.match(informe);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt() - 1, m.captured(2).toInt(), m.captured(3)};
}

} // namespace testing_support
