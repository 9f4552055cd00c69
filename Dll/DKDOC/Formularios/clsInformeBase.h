#pragma once
// A plain report printed straight on the current printer in Courier: a title, a subtitle and free
// header lines on every page, then either a table of rows in fixed-width columns with a totals line,
// or a free text wrapped to the page's width; every page ends with a rule and a footer with the date
// and "page n / total" (or the caller's own footer text).
//
// Calling order: set the properties and Datos, add the columns and header lines, then Inicializar.
// The pages are laid out before anything is printed, so the total in the footers is the number of
// pages the report prints.
#include "DKDOC/Formularios/FInformes.h"
#include "vb/Collection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace DKDOC_Formularios {

class clsInformeBase {
public:
    QString strTitulo;
    QString strSubTitulo;
    // Text of the totals line in the column Pos_Total (from 1; 0 takes the first untotalled column).
    QString Literal_Total;
    int16_t Pos_Total = 0;
    // Footer text in place of the date and the page numbers, when not empty.
    QString strLineaPie;
    // 1 portrait, 2 landscape.
    int32_t Orientacion = 1;
    // False prints the rows in columns; True prints m_Texto.
    bool ModoTexto = false;
    QString m_Texto;
    // "EUS" gives the Basque footer; anything else the Spanish one.
    QString strIdioma;
    // Device name of the printer to print on; empty keeps the current printer.
    QString strImpresora;

    // The rows: each a collection of cell values in column order.
    void Datos(vb::CollectionPtr p_colDatos);
    // Prints the report with what was given so far. Without an installed printer nothing happens.
    void Inicializar();
    // A heading alignment of 0 takes the cells' alignment.
    void AddCol(const QString& p_strTitulo, int16_t p_intAncho, int32_t p_Alin, int32_t p_Tipo, int32_t p_Alin_Tit,
                bool p_booTotal);
    void AddLineaCabecera();
    void AddItemCabecera(const QString& p_strValor, int16_t p_intTama);

    // The lines a free text is cut into at a width: a line ends at a line break (CR LF, CR or LF),
    // else at the last blank among the first `ancho` characters (kept at its end), else after them;
    // what remains and fits prints whole.
    static QStringList CalcularLineas(const QString& p_strTexto, int32_t p_lngAncho);

private:
    bool booSeleccionarImpresora();
    void LanzarInforme();
    void LanzarTexto();
    void ImprimirCabecera();
    void ImprimirFila(const vb::Collection& p_colFila);
    void ImprimirPie(int32_t p_lngPagina, int32_t p_lngTotal);
    // Ends a full page: its footer, a new page and its header.
    void SaltoPagina(int32_t& p_lngPagina, int32_t p_lngTotal);
    // Blank lines up to what the lines per page leave for the footer, never past the footer's rule.
    void RellenarPagina(int32_t p_lngLineas);
    bool booApaisado() const;

    vb::CollectionPtr m_colDatos;
    QList<FInformes::Columna> m_colColumnas;
    QList<FInformes::LineaCabecera> m_colCabecera;
    int32_t m_lngLineasPagina = 65;
};

} // namespace DKDOC_Formularios
