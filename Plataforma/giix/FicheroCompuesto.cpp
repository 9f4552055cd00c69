/*
 * Builds the records of a composed file and reads such a file back. The writers return one record
 * each without its line break, so joining and encoding them is left to the caller. The reader goes
 * through the lines in order: a PAG line opens a page, and the CAM and IMG lines after it fill
 * that page, so they count only once a page is open. A line it cannot interpret is skipped and
 * does not make the reading fail.
 */
#include "giix/FicheroCompuesto.h"

#include "vb/CodePage.h"

#include <QFile>

namespace giix {

namespace {

QString sinComillas(QString valor)
{
    // Both kinds go, because LeerPropiedades ends a value at either: d'or "A" is written as dor A.
    valor.remove(QLatin1Char('\''));
    valor.remove(QLatin1Char('"'));
    return valor;
}

bool esComilla(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

} // namespace

QString RegistroPropiedades(const QString& tipo, const QList<QPair<QString, QString>>& propiedades)
{
    QString r = tipo + QLatin1Char(':');
    for (qsizetype i = 0; i < propiedades.size(); ++i) {
        if (i > 0)
            r += QLatin1Char(' ');
        r += propiedades[i].first + QStringLiteral("='") + sinComillas(propiedades[i].second) + QLatin1Char('\'');
    }
    return r;
}

QString RegistroCampo(int contador, const QString& valor)
{
    QString v = valor;
    // The pair goes first, so that CR LF becomes one blank and not two. No break may remain, since
    // the reader splits records at CR LF.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("CAM:%1|").arg(contador) + v;
}

QString RegistroImagen(int contador, const QByteArray& png)
{
    return QStringLiteral("IMG:%1|").arg(contador) + QString::fromLatin1(png.toBase64());
}

// Outside quotes, characters other than "=" gather into the name; a quote of either kind opens the
// value and the next one closes it. In MODELO='349' COPIA='I' the second name gathers as " COPIA",
// hence the trim. A value never closed is dropped.
QHash<QString, QString> LeerPropiedades(const QString& resto)
{
    QHash<QString, QString> propiedades;
    QString nombre, valor;
    bool enValor = false;
    for (QChar c : resto) {
        if (enValor) {
            if (esComilla(c)) {
                const QString clave = nombre.trimmed().toUpper();
                // The first value of a repeated name stays.
                if (!propiedades.contains(clave))
                    propiedades.insert(clave, valor);
                nombre.clear();
                valor.clear();
                enValor = false;
            } else {
                valor += c;
            }
        } else if (esComilla(c)) {
            enValor = true;
        } else if (c != QLatin1Char('=')) {
            nombre += c;
        }
    }
    return propiedades;
}

bool LeerFicheroCompuesto(const QString& ruta, DocumentoCompuesto& documento)
{
    // Emptied before the file is opened, so a failed reading leaves no pages of an earlier one.
    documento = DocumentoCompuesto();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString texto = vb::CodePage::FromWindows1252(f.readAll());
    // readAll returns what it could read, so a failure halfway shows only in the error state.
    if (f.error() != QFileDevice::NoError)
        return false;
    const QStringList lineas = texto.split(QStringLiteral("\r\n"));
    for (const QString& linea : lineas) {
        // Lines without a type before ":" are passed over, such as the empty one after a final CR
        // LF.
        const qsizetype dos = linea.indexOf(QLatin1Char(':'));
        if (dos <= 0)
            continue;
        const QString tipo = linea.left(dos).trimmed().toUpper();
        const QString resto = linea.mid(dos + 1);
        if (tipo == QLatin1String("DOC")) {
            documento.documento = LeerPropiedades(resto);
        } else if (tipo == QLatin1String("PAG")) {
            const QHash<QString, QString> p = LeerPropiedades(resto);
            PaginaCompuesta pagina;
            pagina.pagina = p.value(QStringLiteral("PAGINA"));
            pagina.titulo = p.value(QStringLiteral("TITULO"));
            documento.paginas << pagina;
        } else if ((tipo == QLatin1String("CAM") || tipo == QLatin1String("IMG")) && !documento.paginas.isEmpty()) {
            // Only the first "|" divides: "12|a|b" is counter 12 with the value "a|b". With no
            // bar, or nothing before it, ok stays false and the line is skipped.
            const qsizetype barra = resto.indexOf(QLatin1Char('|'));
            bool ok = false;
            const int contador = barra > 0 ? resto.left(barra).trimmed().toInt(&ok) : 0;
            if (!ok)
                continue;
            PaginaCompuesta& pagina = documento.paginas.last();
            if (tipo == QLatin1String("CAM")) {
                // For a list's rows "x" and "y" under counter 7, valores ends with "y" and lineas
                // holds both.
                pagina.valores.insert(contador, resto.mid(barra + 1));
                pagina.lineas[contador] << resto.mid(barra + 1);
            } else {
                pagina.imagenes.insert(contador, QByteArray::fromBase64(resto.mid(barra + 1).toLatin1()));
            }
        }
    }
    return true;
}

} // namespace giix
