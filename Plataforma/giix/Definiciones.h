#pragma once
// The print definitions of one document as the library holds them once read: its pages, each with
// its fields in ORDEN. Geometry in tenths of a millimetre from the paper's top-left corner.
#include <QHash>
#include <QList>
#include <QString>

namespace dao {
class Database;
}

namespace giix {

// The kinds of field (TIPO).
inline constexpr const char* kTipoTexto = "TEXTO";     // the value
inline constexpr const char* kTipoMarca = "MARCA";     // the value, when not blank
inline constexpr const char* kTipoLiteral = "LITERAL"; // the field's text in the job's language
inline constexpr const char* kTipoImagen = "IMAGEN";   // the picture whose file is the value
inline constexpr const char* kTipoLinea = "LINEA";     // from (X, Y) to (X + ANCHO, Y + ALTO)
inline constexpr const char* kTipoRecuadro = "RECUADRO";

// Whether a kind of field takes a value (and so a counter); pictures included.
bool TomaValor(const QString& tipo);

struct CampoImpresion {
    QString tipo;
    int contador = 0;
    int x = 0, y = 0, ancho = 0, alto = 0;
    QString fuente;
    double tamano = 0; // points: of the font, or of the line of LINEA and RECUADRO
    bool negrita = false;
    QString alineacion; // "I" left (also when empty), "C" centred, "D" right
    int longitud = 0;   // characters drawn at most; 0 no limit
    QString literalCas, literalEus;
    int repetirX = 1, repetirY = 1; // copies across and down
    int pasoX = 0, pasoY = 0;       // from one copy to the next
};

struct PaginaImpresion {
    QString pagina;
    int orden = 0;
    bool anexo = false;
    int orientacion = 1; // 1 portrait, 2 landscape
    QString fondo;       // a picture of the image folder, or empty
    QList<CampoImpresion> campos;
};

// Reads the pages of the document and their fields; raises the engine's error when a table cannot
// be read.
QHash<QString, PaginaImpresion> LeerPaginas(dao::Database& db, const QString& documento,
                                            const QString& tablaPaginas, const QString& tablaCampos);

} // namespace giix
