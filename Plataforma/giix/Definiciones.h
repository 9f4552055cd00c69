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
inline constexpr const char* kTipoDetalle = "DETALLE"; // a list's rows, one under the other, PASO_Y apart

// Whether a kind of field takes a value (and so a counter); pictures and list rows included.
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
    QString idLista;                // the list the field belongs to; empty outside lists
};

// A list of a page (MI_DEFIMP_LISTAS): detail rows on the page and on each annex sheet, and the
// annex page where it goes on.
struct ListaImpresion {
    QString idLista;
    int lineasPagina = 0;
    int lineasAnexo = 0;
    QString paginaAnexo;
};

struct PaginaImpresion {
    QString pagina;
    int orden = 0;
    bool anexo = false;
    QString strAnexo;    // ANEXO as written: "N" normal, "S" annex
    int orientacion = 1; // 1 portrait, 2 landscape
    QString fondo;       // a picture of the image folder, or empty
    QList<CampoImpresion> campos;
    QList<ListaImpresion> listas; // in ID_LISTA order
};

// Reads the pages of the document with their fields and lists; raises the engine's error when a
// table cannot be read. An empty list table reads no lists.
QHash<QString, PaginaImpresion> LeerPaginas(dao::Database& db, const QString& documento,
                                            const QString& tablaPaginas, const QString& tablaCampos,
                                            const QString& tablaListas = QString());
// The pages in definition order (ORDEN, then name).
QList<PaginaImpresion> PaginasEnOrden(const QHash<QString, PaginaImpresion>& paginas);

} // namespace giix
