#pragma once
// A list view in report view driven by columns and rows of values: visible columns get a header,
// hidden ones take a value in every row and show nothing; rows are added from collections of
// values, optionally with numbers formatted "##,##0.00"; the selected or checked rows, selection by
// position or key, sorting by a column with a " +" or " -" mark in its title, and the row to select
// once the current one is deleted. The layout (widths, sort state) is kept in an INI file, and the
// rows print as a fixed-width listing on the printer or into a text file.
//
// The backup manager's older list (Forma::Anterior) differs: Conectar always allows several rows to
// be selected; a row's icon is a picture number, negative for none; a bold row's own text is bold and
// dark blue while its cells stay plain; headers get no tags; the layout keeps widths only; Imprimir
// always prints on the printer, with its own heading labels, leaves the mouse pointer alone and goes
// on after a failure.
#include "vb/Collection.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <cstdint>

namespace forms {
class ColumnHeader;
class ListView;
} // namespace forms

namespace Comun_Formularios {

class clsListView {
public:
    enum class Forma { Actual, Anterior };

    explicit clsListView(Forma p_Forma = Forma::Actual);
    ~clsListView();
    clsListView(const clsListView&) = delete;
    clsListView& operator=(const clsListView&) = delete;

    // Prefixes the INI sections of the layout.
    QString strNombre;
    // The INI file of the layout; Conectar fills it when empty.
    QString strFicheroConfiguracion;

    // The column definitions in the order they were added, under their keys K_0, K_1 ...: each a
    // collection of "TITULO", "VISIBLE" and "KEY".
    const vb::CollectionPtr& colColumnas() const { return m_colColumnas; }
    void booPermitirOrdenar(bool p_booPermitirOrdenar);

    // Binds the list control (its column clicks sort by that column) and, when asked, sets it up:
    // selection kept visible, grid lines, full-row selection, report view, no editing in place.
    void Conectar(forms::ListView& p_Control, bool p_booInicializar = true, bool p_booPermitirOrdenar = false,
                  bool p_booMultiSelect = false);
    // Adds a row: the i-th value goes to the i-th column; the first visible one is the row's text,
    // the next visible ones its cells. An empty value shows one space. The icon is a picture number
    // (a numeric text) or key. False after an "Agregar Fila" box for each failure.
    bool booAgregarFila(const vb::Collection& p_colFila, const QString& p_strkey = QString(),
                        const QString& p_strIcono = QString(), bool p_booBold = false,
                        const QString& p_strTag = QString(), bool p_booDetectarFtoNumerico = false,
                        int32_t p_lngForeColor = -1);
    // The older list's row: a picture number, negative for none.
    bool booAgregarFila(const vb::Collection& p_colFila, const QString& p_strKey, int32_t p_lngIcono,
                        bool p_booBold = false, const QString& p_strTag = QString(),
                        bool p_booDetectarFtoNumerico = false);
    // The header at the position among the visible columns (from 1).
    void AlineacionColumna(int32_t p_lngColumna, int32_t p_lngAlineacion);
    void AnchoColumna(int32_t p_lngColumna, int32_t p_lngAncho);
    bool booAgregarColumna(const QString& p_strTitulo, int32_t p_lngAncho = -1, int32_t p_lngAlineacion = -1,
                           bool p_booVisible = true, int32_t p_lngIcono = 0, const QString& p_strTag = QString());
    // Sorts by the clicked column, reversing the order when it already is the sort column.
    void ColumnClick(forms::ColumnHeader* ColumnHeader);
    void OrdenarPorColumna(int32_t p_lngColumna, bool p_booInvertirOrden = false);
    // Append the positions of the selected (checked) rows to the collection.
    bool booElementosSeleccionados(vb::Collection& p_colElementos);
    bool booElementosCheckeados(vb::Collection& p_colElementos);
    void SeleccionarTodos();
    // The layout: widths of the headers and, in the current form, the sort state. An empty
    // p_strFichero is replaced by strFicheroConfiguracion.
    void GuardarConfiguracion(QString& p_strFichero);
    void GuardarConfiguracion();
    void CargarConfiguracion(QString& p_strFichero);
    void CargarConfiguracion();
    // Removes the rows; the columns and the sort state stay.
    void Clear();
    // Each shown column that was given no width (when added, or by the configuration file) takes the
    // width of its widest text: its heading or a row's; one that was given a width keeps it unless that
    // text needs more. Errors are passed over.
    void AjustarColumnasAlContenido();
    void SeleccionarFila(int32_t p_lngFila);
    // Selects the row of the key (trimmed, any case); when none is found and asked, the first row.
    void SeleccionarFilaPorKey(const QString& p_strkey, bool p_booSeleccionarSiempreAlgo = false);
    QString strKeyElementoSeleccionado() const;
    // The first selected row, 0 when none.
    int32_t lngElementoSeleccionado();
    int32_t lngElementos() const;
    // Prints the rows under a heading, each column cut or padded to its width in characters (from
    // p_colAnchos, else from the headers' tags; 0 leaves the column out). With p_strFichero the lines
    // go into that file (Windows-1252, CR LF, replacing it) instead of the printer.
    void Imprimir(const QString& p_strTitulo, const vb::CollectionPtr& p_colAnchos, int32_t p_lngOrientacion,
                  const QString& p_strFont = QString(), int32_t p_lngTama = 0,
                  const vb::CollectionPtr& p_colTitulos = nullptr, const QString& p_strFichero = QString());
    // The position of the row to select once the current one is deleted (counted before): the next
    // one, or the previous one for the last row; 0 with fewer than two rows or no current row.
    int32_t lngSigSel_AlBorrar() const;
    QString strSigKey_AlBorrar() const;

private:
    QString strNuevaClaveColumna();
    QString strSeccionConfiguracion() const;
    QString strSeccionColumna(int32_t p_lngIndice) const;
    bool booAgregarValores(const vb::Collection& p_colFila, const QString& p_strKey, const QVariant& p_Icono,
                           bool p_booBold, const QString& p_strTag, bool p_booDetectarFtoNumerico,
                           int32_t p_lngForeColor);
    forms::ListView& Control() const;

    Forma m_forma;
    QPointer<forms::ListView> m_control;
    QMetaObject::Connection m_columnClick;
    vb::CollectionPtr m_colColumnas = vb::Collection::New();
    int32_t m_lngContadorColumnas = 0;
    // The columns (by header index) whose width was given, which keep it.
    QSet<int> m_anchosDados;
};

} // namespace Comun_Formularios
