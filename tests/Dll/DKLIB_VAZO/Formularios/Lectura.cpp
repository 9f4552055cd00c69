/*
 * Helpers that read barcodes back from a drawn image. Descodificar has an external reader decode
 * the picture, while Anchos and Valores128 look at the bars themselves: the first measures the
 * runs along one row, the second turns widths counted in modules into Code 128 symbol values.
 */
#include "Lectura.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lectura {

Descodificado Descodificar(const QImage& imagen, const QString& carpeta)
{
    // Adds 40 white pixels on each side, the quiet zone a reader needs to find the ends of the
    // code.
    QImage marco(imagen.width() + 80, imagen.height() + 80, QImage::Format_RGB32);
    marco.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&marco).drawImage(40, 40, imagen);
    const QString fichero = QDir(carpeta).filePath(QStringLiteral("lectura.png"));
    EXPECT_TRUE(marco.save(fichero));
    QProcess p;
    p.start(QStringLiteral("ZXingReader"), {QStringLiteral("-norotate"), fichero});
    // Fails if the reader does not start or takes over a minute. The function still goes on, and
    // the fields come back empty if there is no output.
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    Descodificado d;
    const auto campo = [&](const char* nombre) {
        const QRegularExpression re(QStringLiteral("^%1:\\s+(.*)$").arg(QLatin1String(nombre)),
                                    QRegularExpression::MultilineOption);
        QString v = re.match(salida).captured(1).trimmed();
        // Removes one pair of quotes around the value; the size test keeps a lone quote from
        // counting as both ends.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        return v;
    };
    d.formato = campo("Format");
    d.texto = campo("Text");
    d.identificador = campo("Identifier");
    return d;
}

// Gives run lengths in pixels, starting and ending with a bar, so even indexes are bars and odd
// ones spaces. White margins are left out, and an all-white row gives an empty list.
QList<int> Anchos(const QImage& imagen, int y)
{
    QList<int> r;
    const auto negro = [&](int x) { return qGray(imagen.pixel(x, y)) < 128; };
    int x = 0;
    while (x < imagen.width() && !negro(x))
        ++x;
    while (x < imagen.width()) {
        const bool color = negro(x);
        int n = 0;
        while (x < imagen.width() && negro(x) == color) {
            ++x;
            ++n;
        }
        if (x >= imagen.width() && !color)
            break;
        r << n;
    }
    return r;
}

// Expects modules, not pixels. Each group of six widths is looked up as text, and its position in
// the table is the value: 2,1,2,2,2,2 gives 0. An unknown group gives -1.
QList<int> Valores128(const QList<int>& modulos)
{
    static const QStringList patrones = QStringLiteral(
        "212222 222122 222221 121223 121322 131222 122213 122312 132212 221213 221312 231212 112232 122132 "
        "122231 113222 123122 123221 223211 221132 221231 213212 223112 312131 311222 321122 321221 312212 "
        "322112 322211 212123 212321 232121 111323 131123 131321 112313 132113 132311 211313 231113 231311 "
        "112133 112331 132131 113123 113321 133121 313121 211331 231131 213113 213311 213131 311123 311321 "
        "331121 312113 312311 332111 314111 221411 431111 111224 111422 121124 121421 141122 141221 112214 "
        "112412 122114 122411 142112 142211 241211 221114 413111 241112 134111 111242 121142 121241 114212 "
        "124112 124211 411212 421112 421211 212141 214121 412121 111143 111341 131141 114113 114311 411113 "
        "411311 113141 114131 311141 411131 211412 211214 211232")
                                           .split(QLatin1Char(' '));
    QList<int> r;
    for (qsizetype i = 0; i + 6 <= modulos.size(); i += 6) {
        QString p;
        for (qsizetype k = i; k < i + 6; ++k)
            p += QString::number(modulos[k]);
        // The stop symbol has seven widths instead of six, so it is recognised only where exactly
        // seven remain.
        if (p == QLatin1String("233111") && i + 7 == modulos.size()) {
            r << 106;
            break;
        }
        r << int(patrones.indexOf(p));
    }
    return r;
}

} // namespace lectura
