#pragma once
// A declaration file read line by line as bytes: each line decoded as Windows-1252, ended by CR LF,
// a lone CR or a lone LF (the end is not part of the line); a final line without an end counts too.
// Each line comes with the 1-based byte position at which it begins, and the reader counts the bytes
// consumed, line ends included, so that a progress bar reaches the file's size at its end.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace DKLIB_VISOR {

class LineReader {
public:
    // Opens the file for reading; raises 53 when it is missing and 75 when it cannot be opened.
    explicit LineReader(const QString& p_strFichero);

    // The next line and the byte position (from 1) at which it begins; false at the end of the file.
    // A failed read raises 57.
    bool ReadLine(QString& p_strLinea, qint64& p_lngPosicion);
    // Goes on reading at the 1-based byte position (a node's Tag); raises 5 before the first byte
    // and 57 when the file cannot be positioned.
    void Seek(qint64 p_lngPosicion);
    // The bytes consumed so far.
    qint64 Consumed() const { return m_consumido; }
    // The size of the file in bytes when it was opened.
    qint64 Size() const { return m_tamano; }

private:
    // Reads the next block into the buffer; false when the file has no more bytes.
    bool Fill();
    // The text of a line's bytes, read as Windows-1252.
    static QString Decodificar(QByteArrayView p_Linea);

    QFile m_fichero;
    QByteArray m_bufer;
    qsizetype m_pos = 0;
    qint64 m_consumido = 0;
    qint64 m_tamano = 0;
};

} // namespace DKLIB_VISOR
