#pragma once
// The composed file of a document: text records, one a line, Windows-1252 with CR LF, each a type,
// ":" and the rest.
//   DOC:MODELO='349' COPIA='I' REF='...' IDIOMA='C' FORMATO='1' REVISION='0'   first, once
//   PAG:GRUPO='n' PAGINA='34901' TITULO='...'                                 each page, n from 1
//   CAM:<counter>|<value>        each field of the page that takes a value, in definition order; a
//                                list's detail field once for each of its rows on the page
//   IMG:<counter>|<base64 PNG>   each picture field of the page
// Values of DOC and PAG go between quotes and lose any quote of their own; a CAM value keeps every
// character but line breaks, which become blanks.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace giix {

// FORMATO of the records written here.
inline constexpr int kFormatoFichero = 1;

// The DOC or PAG record of the properties, in order.
QString RegistroPropiedades(const QString& tipo, const QList<QPair<QString, QString>>& propiedades);
// The CAM record of a value, and the IMG record of a picture's PNG bytes.
QString RegistroCampo(int contador, const QString& valor);
QString RegistroImagen(int contador, const QByteArray& png);

// The properties name='value' (or "value") of the rest of a DOC or PAG record, by name in capitals.
QHash<QString, QString> LeerPropiedades(const QString& resto);

// One composed page as read back.
struct PaginaCompuesta {
    QString pagina;
    QString titulo;
    QHash<int, QString> valores;     // by counter (the last of a counter written more than once)
    QHash<int, QStringList> lineas;  // every value of a counter, in order: a list's rows
    QHash<int, QByteArray> imagenes; // PNG bytes by counter; empty when blank
};

struct DocumentoCompuesto {
    QHash<QString, QString> documento; // the DOC record's properties
    QList<PaginaCompuesta> paginas;
};

// Reads a composed file; false when it cannot be read.
bool LeerFicheroCompuesto(const QString& ruta, DocumentoCompuesto& documento);

} // namespace giix
