#include "forms/FlexGrid.h"

#include "forms/Application.h"
#include "forms/FormErrors.h"
#include "vb/Conversions.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace forms {

// The grid's cells as the view sees them: the non-fixed rows and columns as cells, the first fixed row
// and column as the headers.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), g(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, int(g->m_cells.size()) - g->m_fixedRows);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, g->m_cols - g->m_fixedCols);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        int r = index.row() + g->m_fixedRows, c = index.column() + g->m_fixedCols;
        if (r >= int(g->m_cells.size()) || c >= g->m_cols)
            return {};
        if (role == Qt::DisplayRole)
            return g->m_cells[r][c];
        if (role == Qt::TextAlignmentRole)
            return int(alignment(c, g->m_cells[r][c]));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::DisplayRole) {
            if (o == Qt::Horizontal && g->m_fixedRows > 0 && !g->m_cells.isEmpty() &&
                section + g->m_fixedCols < g->m_cols)
                return g->m_cells[0][section + g->m_fixedCols];
            if (o == Qt::Vertical && g->m_fixedCols > 0 && section + g->m_fixedRows < int(g->m_cells.size()))
                return g->m_cells[section + g->m_fixedRows][0];
            return QString();
        }
        if (role == Qt::TextAlignmentRole && o == Qt::Horizontal)
            return int(alignment(section + g->m_fixedCols, QString()));
        return {};
    }
    Qt::Alignment alignment(int col, const QString& text) const
    {
        int a = col < int(g->m_colAlignment.size()) ? g->m_colAlignment[col] : flexAlignGeneral;
        if (a == flexAlignGeneral)
            return (vb::IsNumeric(text) && !vb::Trim(text).isEmpty() ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter;
        Qt::Alignment h = a <= 2 ? Qt::AlignLeft : a <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
        int v = a % 3;
        return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void beginInsert(int viewRow, int count = 1) { beginInsertRows({}, viewRow, viewRow + count - 1); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int viewRow) { beginRemoveRows({}, viewRow, viewRow); }
    void endRemove() { endRemoveRows(); }
    void cellChanged(int row, int col)
    {
        if (row < g->m_fixedRows || col < g->m_fixedCols) {
            if (row == 0 && g->m_fixedRows > 0 && col >= g->m_fixedCols)
                emit headerDataChanged(Qt::Horizontal, col - g->m_fixedCols, col - g->m_fixedCols);
            if (col == 0 && g->m_fixedCols > 0 && row >= g->m_fixedRows)
                emit headerDataChanged(Qt::Vertical, row - g->m_fixedRows, row - g->m_fixedRows);
            return;
        }
        QModelIndex i = index(row - g->m_fixedRows, col - g->m_fixedCols);
        emit dataChanged(i, i);
    }

private:
    FlexGrid* g;
};

namespace {

bool readsAsNumber(const QString& s, double& value)
{
    if (vb::Trim(s).isEmpty() || !vb::IsNumeric(s))
        return false;
    try {
        value = vb::CDbl(s);
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

int compareCells(const QString& a, const QString& b, int setting)
{
    switch (setting) {
    case flexSortGenericAscending:
    case flexSortGenericDescending: {
        double x = 0, y = 0;
        bool nx = readsAsNumber(a, x), ny = readsAsNumber(b, y);
        if (nx && ny)
            return x < y ? -1 : (x > y ? 1 : 0);
        if (nx != ny)
            return nx ? -1 : 1; // numbers before texts
        return QString::compare(a, b, Qt::CaseInsensitive);
    }
    case flexSortNumericAscending:
    case flexSortNumericDescending: {
        double x = 0, y = 0;
        readsAsNumber(a, x);
        readsAsNumber(b, y);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case flexSortStringNoCaseAscending:
    case flexSortStringNoCaseDescending:
        return QString::compare(a, b, Qt::CaseInsensitive);
    default:
        return QString::compare(a, b, Qt::CaseSensitive);
    }
}

} // namespace

FlexGrid::FlexGrid(const ControlInit& init) : WidgetControl(init, new QTableView(init.container))
{
    m_view = static_cast<QTableView*>(Widget());
    m_model = new FlexGridModel(this);
    m_cells = {QStringList(m_cols), QStringList(m_cols)};
    m_colWidth = QList<int>(m_cols, -1);
    m_colAlignment = QList<int>(m_cols, flexAlignGeneral);
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->verticalHeader()->setSectionsClickable(false);
    m_view->verticalHeader()->setDefaultSectionSize(ToPixels(240));
    WatchEvents(m_view->viewport());
    connect(m_view, &QTableView::clicked, this, [this] { emit Click(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { syncFromView(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { syncFromView(); });
    relayout();

    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DefineProperty(QStringLiteral("Rows"), &FlexGrid::Rows, &FlexGrid::SetRows);
    DefineProperty(QStringLiteral("Cols"), &FlexGrid::Cols, &FlexGrid::SetCols);
    DefineProperty(QStringLiteral("FixedRows"), &FlexGrid::FixedRows, &FlexGrid::SetFixedRows);
    DefineProperty(QStringLiteral("FixedCols"), &FlexGrid::FixedCols, &FlexGrid::SetFixedCols);
    DefineProperty(QStringLiteral("Row"), &FlexGrid::Row, &FlexGrid::SetRow);
    DefineProperty(QStringLiteral("Col"), &FlexGrid::Col, &FlexGrid::SetCol);
    DefineProperty(QStringLiteral("RowSel"), &FlexGrid::RowSel, &FlexGrid::SetRowSel);
    DefineProperty(QStringLiteral("ColSel"), &FlexGrid::ColSel, &FlexGrid::SetColSel);
    DefineProperty(QStringLiteral("TopRow"), &FlexGrid::TopRow, &FlexGrid::SetTopRow);
    DefineProperty(QStringLiteral("SelectionMode"), &FlexGrid::SelectionMode, &FlexGrid::SetSelectionMode);
    DefineProperty(QStringLiteral("Text"), &FlexGrid::Text, &FlexGrid::SetText);
    DefineProperty(QStringLiteral("WordWrap"), &FlexGrid::WordWrap, &FlexGrid::SetWordWrap);
    DefineProperty(QStringLiteral("Redraw"), &FlexGrid::Redraw, &FlexGrid::SetRedraw);
    DefineProperty(QStringLiteral("Sort"), {}, [this](const QVariant& v) { Sort(ToInt(v)); });
    DefineIndexedProperty(
        QStringLiteral("TextMatrix"), 2,
        [this](const QVariantList& a) -> QVariant { return TextMatrix(ToInt(a[0]), ToInt(a[1])); },
        [this](const QVariantList& a, const QVariant& v) { SetTextMatrix(ToInt(a[0]), ToInt(a[1]), ToText(v)); });
    DefineIndexedProperty(
        QStringLiteral("ColWidth"), 1, [this](const QVariantList& a) -> QVariant { return ColWidth(ToInt(a[0])); },
        [this](const QVariantList& a, const QVariant& v) { SetColWidth(ToInt(a[0]), ToInt(v)); });
    DefineIndexedProperty(
        QStringLiteral("ColAlignment"), 1,
        [this](const QVariantList& a) -> QVariant { return ColAlignment(ToInt(a[0])); },
        [this](const QVariantList& a, const QVariant& v) { SetColAlignment(ToInt(a[0]), ToInt(v)); });
    DefineIndexedProperty(
        QStringLiteral("RowHeight"), 1, [this](const QVariantList& a) -> QVariant { return RowHeight(ToInt(a[0])); },
        [this](const QVariantList& a, const QVariant& v) { SetRowHeight(ToInt(a[0]), ToInt(v)); });
    DefineIndexedProperty(QStringLiteral("RowIsVisible"), 1,
                          [this](const QVariantList& a) -> QVariant { return RowIsVisible(ToInt(a[0])); });
    DeclareItemMethods([this](const QString& text, int index) { AddItem(text, index); },
                       [this](int index) { RemoveItem(index); }, [this] { Clear(); });
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= int(m_cells.size()))
        RaiseError(errInvalidPropertyIndex);
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= m_cols)
        RaiseError(errInvalidPropertyIndex);
}

// After a change of shape: the model again, the headers shown as the fixed rows and columns say, the
// column widths and the current cell inside the grid.
void FlexGrid::relayout()
{
    m_model->reset();
    m_view->horizontalHeader()->setVisible(m_fixedRows > 0);
    m_view->verticalHeader()->setVisible(m_fixedCols > 0);
    applyAllColumns();
    int rows = int(m_cells.size());
    auto clampRow = [&](int r) { return std::clamp(r, std::min(m_fixedRows, rows - 1), rows - 1); };
    auto clampCol = [&](int c) { return std::clamp(c, std::min(m_fixedCols, m_cols - 1), m_cols - 1); };
    m_row = clampRow(m_row);
    m_rowSel = clampRow(m_rowSel);
    m_col = clampCol(m_col);
    m_colSel = clampCol(m_colSel);
    showSelection();
}

int FlexGrid::Rows() const
{
    return int(m_cells.size());
}

void FlexGrid::SetRows(int rows)
{
    if (rows < 0 || rows < m_fixedRows)
        RaiseError(errInvalidPropertyValue);
    while (int(m_cells.size()) > rows)
        m_cells.removeLast();
    while (int(m_cells.size()) < rows)
        m_cells.append(QStringList(m_cols));
    relayout();
}

int FlexGrid::Cols() const
{
    return m_cols;
}

void FlexGrid::SetCols(int cols)
{
    if (cols < 0 || cols < m_fixedCols)
        RaiseError(errInvalidPropertyValue);
    m_cols = cols;
    for (QStringList& r : m_cells) {
        while (int(r.size()) > cols)
            r.removeLast();
        while (int(r.size()) < cols)
            r.append(QString());
    }
    m_colWidth.resize(cols, -1);
    while (int(m_colAlignment.size()) < cols)
        m_colAlignment.append(flexAlignGeneral);
    m_colAlignment.resize(cols);
    relayout();
}

int FlexGrid::FixedRows() const
{
    return m_fixedRows;
}

void FlexGrid::SetFixedRows(int rows)
{
    if (rows < 0 || rows > int(m_cells.size()))
        RaiseError(errInvalidPropertyValue);
    m_fixedRows = rows;
    relayout();
}

int FlexGrid::FixedCols() const
{
    return m_fixedCols;
}

void FlexGrid::SetFixedCols(int cols)
{
    if (cols < 0 || cols > m_cols)
        RaiseError(errInvalidPropertyValue);
    m_fixedCols = cols;
    relayout();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_cells[row][col];
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    m_cells[row][col] = text;
    m_model->cellChanged(row, col);
}

QStringList FlexGrid::rowFrom(const QString& item) const
{
    // Cells beyond the columns are dropped; missing ones are empty.
    QStringList row = item.split(QLatin1Char('\t'));
    row.resize(m_cols);
    return row;
}

void FlexGrid::AddItem(const QString& item, int index)
{
    AddItems(QStringList{item}, index);
}

void FlexGrid::AddItems(const QStringList& items, int index)
{
    QList<QStringList> added;
    added.reserve(items.size());
    for (const QString& item : items)
        added.append(rowFrom(item));
    AddRows(std::move(added), index);
}

void FlexGrid::AddRows(QList<QStringList> added, int index)
{
    int rows = int(m_cells.size());
    if (index < 0)
        index = rows;
    if (index > rows)
        RaiseError(errInvalidPropertyIndex);
    const int n = int(added.size());
    if (n == 0)
        return;
    for (QStringList& row : added)
        if (row.size() != m_cols)
            row.resize(m_cols);
    if (index >= m_fixedRows) {
        m_model->beginInsert(index - m_fixedRows, n);
        m_cells.insert(index, n, QStringList());
        std::move(added.begin(), added.end(), m_cells.begin() + index);
        m_model->endInsert();
    } else {
        m_cells.insert(index, n, QStringList());
        std::move(added.begin(), added.end(), m_cells.begin() + index);
        m_model->reset();
        applyAllColumns();
    }
    // The current cell and selection stay on the same rows.
    if (m_row >= index && m_row >= m_fixedRows)
        m_row += n;
    if (m_rowSel >= index && m_rowSel >= m_fixedRows)
        m_rowSel += n;
    showSelection();
}

void FlexGrid::RemoveItem(int index)
{
    int rows = int(m_cells.size());
    if (index < 0 || index >= rows)
        RaiseError(errInvalidPropertyIndex);
    if (index >= m_fixedRows && rows - m_fixedRows <= 1)
        RaiseError(errRemoveLastRow);
    if (index >= m_fixedRows) {
        m_model->beginRemove(index - m_fixedRows);
        m_cells.removeAt(index);
        m_model->endRemove();
    } else {
        if (m_fixedRows >= rows - 1)
            RaiseError(errRemoveLastRow);
        m_cells.removeAt(index);
        m_model->reset();
        applyAllColumns();
    }
    if (m_row > index)
        --m_row;
    if (m_rowSel > index)
        --m_rowSel;
    relayout();
}

void FlexGrid::Clear()
{
    for (QStringList& r : m_cells)
        for (QString& c : r)
            c.clear();
    m_model->reset();
    applyAllColumns();
    showSelection();
}

void FlexGrid::SetRow(int row)
{
    if (row < 0 || row >= int(m_cells.size()))
        RaiseError(errInvalidRow);
    m_row = m_rowSel = row;
    m_colSel = m_col;
    showSelection();
    emit RowColChange();
}

void FlexGrid::SetCol(int col)
{
    if (col < 0 || col >= m_cols)
        RaiseError(errInvalidCol);
    m_col = m_colSel = col;
    m_rowSel = m_row;
    showSelection();
    emit RowColChange();
}

void FlexGrid::SetRowSel(int row)
{
    if (row < 0 || row >= int(m_cells.size()))
        RaiseError(errInvalidRow);
    m_rowSel = row;
    showSelection();
    emit SelChange();
}

void FlexGrid::SetColSel(int col)
{
    if (col < 0 || col >= m_cols)
        RaiseError(errInvalidCol);
    m_colSel = col;
    showSelection();
    emit SelChange();
}

void FlexGrid::SetSelectionMode(int mode)
{
    if (mode < 0 || mode > 2)
        RaiseError(errInvalidPropertyValue);
    m_selectionMode = mode;
    m_view->setSelectionBehavior(mode == flexSelectionByRow      ? QAbstractItemView::SelectRows
                                 : mode == flexSelectionByColumn ? QAbstractItemView::SelectColumns
                                                                 : QAbstractItemView::SelectItems);
}

// Shows the selection (Row, Col)-(RowSel, ColSel) in the view.
void FlexGrid::showSelection()
{
    m_syncing = true;
    QItemSelectionModel* sm = m_view->selectionModel();
    int r1 = std::min(m_row, m_rowSel) - m_fixedRows, r2 = std::max(m_row, m_rowSel) - m_fixedRows;
    int c1 = std::min(m_col, m_colSel) - m_fixedCols, c2 = std::max(m_col, m_colSel) - m_fixedCols;
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    if (r2 >= 0 && c2 >= 0 && r2 < m_model->rowCount() && c2 < m_model->columnCount()) {
        QModelIndex current = m_model->index(std::max(0, m_row - m_fixedRows), std::max(0, m_col - m_fixedCols));
        sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        sm->select(QItemSelection(m_model->index(r1, c1), m_model->index(r2, c2)), QItemSelectionModel::ClearAndSelect);
    } else {
        sm->clearSelection();
    }
    m_syncing = false;
}

// The user moved the current cell or the selection.
void FlexGrid::syncFromView()
{
    if (m_syncing)
        return;
    QItemSelectionModel* sm = m_view->selectionModel();
    QModelIndex cur = sm->currentIndex();
    if (!cur.isValid())
        return;
    int oldRow = m_row, oldCol = m_col;
    m_row = cur.row() + m_fixedRows;
    m_col = cur.column() + m_fixedCols;
    m_rowSel = m_row;
    m_colSel = m_col;
    const QModelIndexList sel = sm->selectedIndexes();
    for (const QModelIndex& i : sel) {
        int r = i.row() + m_fixedRows, c = i.column() + m_fixedCols;
        if (std::abs(r - m_row) > std::abs(m_rowSel - m_row))
            m_rowSel = r;
        if (std::abs(c - m_col) > std::abs(m_colSel - m_col))
            m_colSel = c;
    }
    if (m_selectionMode == flexSelectionByRow) {
        m_col = m_fixedCols;
        m_colSel = m_cols - 1;
    }
    if (oldRow != m_row || oldCol != m_col)
        emit RowColChange();
    emit SelChange();
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    if (m_colWidth[col] >= 0)
        return m_colWidth[col];
    if (col < m_fixedCols)
        return ToTwips(m_view->verticalHeader()->width());
    return ToTwips(m_view->horizontalHeader()->defaultSectionSize());
}

void FlexGrid::SetColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < -1)
        RaiseError(errInvalidPropertyValue);
    m_colWidth[col] = twips;
    applyColumn(col);
}

void FlexGrid::applyColumn(int col)
{
    int w = m_colWidth[col];
    if (col < m_fixedCols) {
        if (w >= 0)
            m_view->verticalHeader()->setFixedWidth(ToPixels(w));
        return;
    }
    int s = col - m_fixedCols;
    if (w == 0) {
        m_view->setColumnHidden(s, true);
        return;
    }
    m_view->setColumnHidden(s, false);
    m_view->setColumnWidth(s, w < 0 ? m_view->horizontalHeader()->defaultSectionSize() : ToPixels(w));
}

void FlexGrid::applyAllColumns()
{
    for (int c = 0; c < m_cols; ++c)
        applyColumn(c);
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_colAlignment[col];
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < 0 || alignment > 9)
        RaiseError(errInvalidPropertyValue);
    m_colAlignment[col] = alignment;
    if (m_model->rowCount() > 0 && col >= m_fixedCols)
        emit m_model->dataChanged(m_model->index(0, col - m_fixedCols),
                                  m_model->index(m_model->rowCount() - 1, col - m_fixedCols));
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    if (row < m_fixedRows)
        return ToTwips(m_view->horizontalHeader()->height());
    return ToTwips(m_view->rowHeight(row - m_fixedRows));
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < -1)
        RaiseError(errInvalidPropertyValue);
    int px = twips < 0 ? m_view->verticalHeader()->defaultSectionSize() : ToPixels(twips);
    if (row < m_fixedRows)
        m_view->horizontalHeader()->setFixedHeight(px);
    else
        m_view->setRowHeight(row - m_fixedRows, px);
}

int FlexGrid::TopRow() const
{
    m_view->doItemsLayout();
    int r = m_view->rowAt(0);
    return (r < 0 ? 0 : r) + m_fixedRows;
}

void FlexGrid::SetTopRow(int row)
{
    checkRow(row);
    if (row < m_fixedRows)
        RaiseError(errInvalidPropertyValue);
    // Scrolls by rows: the scroll bar's value is the first row shown.
    m_view->doItemsLayout();
    m_view->verticalScrollBar()->setValue(row - m_fixedRows);
    m_view->scrollTo(m_model->index(row - m_fixedRows, 0), QAbstractItemView::PositionAtTop);
}

bool FlexGrid::RowIsVisible(int row) const
{
    checkRow(row);
    if (row < m_fixedRows)
        return m_fixedRows > 0;
    m_view->doItemsLayout();
    int y = m_view->rowViewportPosition(row - m_fixedRows);
    int h = m_view->viewport()->height();
    return y >= 0 && y + m_view->rowHeight(row - m_fixedRows) <= h;
}

void FlexGrid::SetWordWrap(bool on)
{
    m_wordWrap = on;
    m_view->setWordWrap(on);
}

void FlexGrid::SetRedraw(bool on)
{
    m_redraw = on;
    m_view->setUpdatesEnabled(on);
}

void FlexGrid::Refresh()
{
    m_view->viewport()->update();
}

void FlexGrid::Sort(int setting)
{
    if (setting < 0 || setting > 9)
        RaiseError(errInvalidPropertyValue);
    if (setting == flexSortNone)
        return;
    int first = std::min(m_row, m_rowSel), last = std::max(m_row, m_rowSel);
    if (first == last) {
        first = m_fixedRows;
        last = int(m_cells.size()) - 1;
    }
    first = std::max(first, m_fixedRows);
    if (last <= first)
        return;
    int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    bool descending = setting % 2 == 0;
    std::stable_sort(m_cells.begin() + first, m_cells.begin() + last + 1,
                     [&](const QStringList& a, const QStringList& b) {
                         for (int c = c1; c <= c2; ++c) {
                             int cmp = compareCells(a[c], b[c], setting);
                             if (cmp != 0)
                                 return descending ? cmp > 0 : cmp < 0;
                         }
                         return false;
                     });
    m_model->reset();
    applyAllColumns();
    showSelection();
}

} // namespace forms
