#pragma once
// The flex grid: a table of texts with fixed rows at the top (shown as its header) and fixed columns
// at the left; rows and columns count from 0 and include the fixed ones. AddItem takes the cells of
// a row separated by tab characters; ColWidth is in twips and 0 hides a column; Sort orders the rows
// Row to RowSel (all the non-fixed rows when they are equal) by the columns Col to ColSel.
#include "forms/Control.h"

#include <QList>
#include <algorithm>
#include <QString>
#include <QStringList>
#include <QStringView>

class QTableView;

namespace forms {

class FlexGridModel;

// Sort orders of the Sort property.
enum SortSettings : int {
    flexSortNone = 0,
    flexSortGenericAscending = 1, // numbers by value (before texts), texts without case
    flexSortGenericDescending = 2,
    flexSortNumericAscending = 3, // texts read as numbers (not numbers count as 0)
    flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5,
    flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7,
    flexSortStringDescending = 8,
};

// Column alignments: left, centre, right at the top, middle or bottom of the cell, and general
// (numbers right, texts left).
enum AlignmentSettings : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};

// Rows made one after the other and then added to a grid together (FlexGrid::AddRows): their texts
// lie in one buffer, as the grid keeps them, rather than in a block of memory per cell or per row.
class FlexGridRows {
public:
    int Count() const { return std::max(0, int(m_rowStart.size()) - 1); }
    // Room for the rows and for their texts' total length, so that a fill of known size grows once.
    void Reserve(int rows, int cells, qsizetype units);
    // Appends a row from its cells one by one.
    void Append(const QStringList& cells);
    // Empties the rows and keeps the room they took, for the next fill (also after a move).
    void Clear();

private:
    friend class FlexGrid;
    struct Span {
        qsizetype start = 0;
        qsizetype size = 0;
    };
    QString m_text;
    QList<Span> m_cells;
    QList<qsizetype> m_rowStart{0}; // row i's cells are m_cells[m_rowStart[i]] up to m_rowStart[i + 1]
};

// Selection modes: free, whole rows, whole columns.
enum SelectionModeSettings : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };

class FlexGrid : public WidgetControl {
    Q_OBJECT
public:
    explicit FlexGrid(const ControlInit& init);
    ~FlexGrid() override;

    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int rows);
    int FixedCols() const;
    void SetFixedCols(int cols);

    // Cell texts; an index outside the grid is error 381.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // The text of the current cell (Row, Col).
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString& text) { SetTextMatrix(m_row, m_col, text); }

    // Adds a row at `index` (-1: at the end) from cells separated by tabs; extra cells are ignored.
    void AddItem(const QString& item, int index = -1);
    // Adds the rows together at `index` (-1: at the end), as AddItem would one after the other; the
    // view learns of them once, so that a long list fills without laying out the grid at each row.
    void AddItems(const QStringList& items, int index = -1);
    // The same with each row's cells given one by one rather than separated by tabs: cells beyond
    // the columns are dropped, missing ones are empty.
    void AddRows(const QList<QStringList>& rows, int index = -1);
    void AddRows(const FlexGridRows& rows, int index = -1);
    // Removes a row; the last non-fixed row cannot go (30015).
    void RemoveItem(int index);
    // Empties every cell.
    void Clear();

    // The current cell and the selection; setting Row or Col makes the selection the current cell.
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);
    int SelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(int mode);

    // Width in twips; -1 gives back the default width, 0 hides the column.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);

    // The first non-fixed row shown at the top, and whether a row is in view.
    int TopRow() const;
    void SetTopRow(int row);
    bool RowIsVisible(int row) const;
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    // Painting on or off during long fills.
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool on);
    void Refresh();

    // Sorts as the setting says (see SortSettings).
    void Sort(int setting);

    QTableView* View() const { return m_view; }

signals:
    void RowColChange();
    void SelChange();

private:
    friend class FlexGridModel;
    void checkRow(int row) const;
    void checkCol(int col) const;
    void applyColumn(int col);
    void applyAllColumns();
    void showSelection();
    void syncFromView();
    void relayout();
    // The cells' texts: each cell a span of one buffer, row after row (fixed ones included), Cols a
    // row. A changed text goes to the end of the buffer; the buffer is made again without the texts
    // no cell uses once they are most of it.
    using Span = FlexGridRows::Span;
    QStringView cellView(int row, int col) const;
    QString cellText(int row, int col) const { return cellView(row, col).toString(); }
    void setCell(int row, int col, QStringView text);
    void dropCells(qsizetype first, qsizetype count);
    void compactText();

    QTableView* m_view;
    FlexGridModel* m_model;
    QString m_text;
    QList<Span> m_cells;
    qsizetype m_unused = 0; // units of m_text no cell refers to
    int m_rows = 2;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_selectionMode = flexSelectionFree;
    QList<int> m_colWidth;     // twips, -1 default
    QList<int> m_colAlignment; // 0-9
    bool m_wordWrap = false;
    bool m_redraw = true;
    bool m_syncing = false;
};

} // namespace forms
