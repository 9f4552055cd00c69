/*
 * Keeps a grid's text in one shared buffer, m_text, where a cell is a Span of start and size in
 * m_cells, laid out row after row, and shows it through a Qt table model and view. Edits append
 * new text and count the old as m_unused until compactText rebuilds the buffer. The grid's row and
 * column numbers include the fixed ones and the view's do not, so the code converts between them.
 * Changes of shape keep m_cells at m_rows times m_cols, tell the model, then restore widths and
 * selection. showSelection and syncFromView carry the selection each way.
 */
#include "forms/FlexGrid.h"

#include "forms/Application.h"
#include "forms/FormErrors.h"
#include "forms/FocusMarkedView.h"
#include "vb/Conversions.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <numeric>
#include <vector>
#include <utility>

namespace forms {

namespace {
// The grid's view, which shows where the focus is while it has it: a dotted frame round the current
// cell (round the current row's cells shown, when the grid selects rows), drawn in the colour of the
// cell's text so that it stands out on a highlighted cell too; round the whole grid when no current
// cell is shown (none, or one in a hidden column or out of sight). The style's own focus mark is too
// faint to be seen on a highlighted cell, and a highlighted cell looks the same with the focus and
// without.
class FocusMarkedTable : public FocusMarkedView<QTableView> {
public:
    using FocusMarkedView::FocusMarkedView;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        if (!hasFocus())
            return;
        const QModelIndex current = currentIndex();
        QRect marco;
        bool resaltado = false;
        if (current.isValid()) {
            if (selectionBehavior() == SelectRows && model()) {
                for (int c = 0; c < model()->columnCount(); ++c)
                    if (!isColumnHidden(c) && columnWidth(c) > 0)
                        marco |= visualRect(model()->index(current.row(), c));
            } else if (!isColumnHidden(current.column()) && columnWidth(current.column()) > 0) {
                marco = visualRect(current);
            }
            resaltado = selectionModel() && selectionModel()->isSelected(current);
        }
        marco = marco.intersected(viewport()->rect());
        // A cell out of sight leaves an empty intersection, so it falls into this case too. The
        // inset below takes three pixels off the width and the height, hence the least size of 3.
        if (marco.width() < 3 || marco.height() < 3) {
            marco = viewport()->rect();
            resaltado = false;
        }
        DrawFocusMark(marco.adjusted(1, 1, -2, -2), resaltado);
    }
};
} // namespace

// The grid's cells as the view sees them: the non-fixed rows and columns as cells, the first fixed row
// and column as the headers.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), g(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, g->m_rows - g->m_fixedRows);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, g->m_cols - g->m_fixedCols);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        int r = index.row() + g->m_fixedRows, c = index.column() + g->m_fixedCols;
        if (r >= g->m_rows || c >= g->m_cols)
            return {};
        if (role == Qt::DisplayRole)
            return g->cellText(r, c);
        if (role == Qt::TextAlignmentRole)
            return int(alignment(c, g->cellView(r, c)));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::DisplayRole) {
            // Grid row 0 and column 0 feed the headers; further fixed rows or columns keep their
            // texts, but the model does not show them. The empty text stands in place of the
            // section numbers Qt would supply by default.
            if (o == Qt::Horizontal && g->m_fixedRows > 0 && g->m_rows > 0 && section + g->m_fixedCols < g->m_cols)
                return g->cellText(0, section + g->m_fixedCols);
            if (o == Qt::Vertical && g->m_fixedCols > 0 && section + g->m_fixedRows < g->m_rows)
                return g->cellText(section + g->m_fixedRows, 0);
            return QString();
        }
        if (role == Qt::TextAlignmentRole && o == Qt::Horizontal)
            return int(alignment(section + g->m_fixedCols, QStringView()));
        return {};
    }
    Qt::Alignment alignment(int col, QStringView view) const
    {
        // Settings other than general run in threes: 0 to 2 are left, 3 to 5 centred, 6 to 8
        // right, and the remainder by 3 picks top, middle or bottom. So 7 is right and, with 7 % 3
        // = 1, vertically centred. General alignment puts numbers right and other texts, blanks
        // included, left.
        int a = col < int(g->m_colAlignment.size()) ? g->m_colAlignment[col] : flexAlignGeneral;
        if (a == flexAlignGeneral) {
            const QString text = view.toString();
            return (vb::IsNumeric(text) && !vb::Trim(text).isEmpty() ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter;
        }
        Qt::Alignment h = a <= 2 ? Qt::AlignLeft : a <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
        int v = a % 3;
        return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
    }
    // Called once the grid's data has already changed. A reset drops the view's current cell and
    // selection, so the callers then reapply widths and call showSelection.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Qt takes the last row inclusively: 3 rows at 5 are announced as 5 to 7. The begin call comes
    // before the grid's data changes and the end call after.
    void beginInsert(int viewRow, int count = 1) { beginInsertRows({}, viewRow, viewRow + count - 1); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int viewRow) { beginRemoveRows({}, viewRow, viewRow); }
    void endRemove() { endRemoveRows(); }
    // A cell in the first fixed row or column is redrawn as a header section; other fixed cells,
    // the corner among them, are not shown and send nothing.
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
    // A blank text counts as text, not as 0. One that IsNumeric accepts but CDbl refuses is caught
    // here, and value keeps what the caller put in it.
    if (vb::Trim(s).isEmpty() || !vb::IsNumeric(s))
        return false;
    try {
        value = vb::CDbl(s);
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// A cell read as a number, once per sort: whether it is one and its value (0 when not).
struct SortKey {
    bool number = false;
    double value = 0;
};

bool sortsByNumber(int setting)
{
    return setting >= flexSortGenericAscending && setting <= flexSortNumericDescending;
}

// Gives the ascending result for both directions; Sort turns the sign round. In generic order "9"
// comes before "10" by value and both before "abc"; the numeric order gives texts the value 0, so
// "abc" ties with "0" and follows "-1".
int compareCells(QStringView a, const SortKey& ka, QStringView b, const SortKey& kb, int setting)
{
    switch (setting) {
    case flexSortGenericAscending:
    case flexSortGenericDescending: {
        if (ka.number && kb.number)
            return ka.value < kb.value ? -1 : (ka.value > kb.value ? 1 : 0);
        if (ka.number != kb.number)
            return ka.number ? -1 : 1; // numbers before texts
        return a.compare(b, Qt::CaseInsensitive);
    }
    case flexSortNumericAscending:
    case flexSortNumericDescending:
        return ka.value < kb.value ? -1 : (ka.value > kb.value ? 1 : 0);
    case flexSortStringNoCaseAscending:
    case flexSortStringNoCaseDescending:
        return a.compare(b, Qt::CaseInsensitive);
    default:
        return a.compare(b, Qt::CaseSensitive);
    }
}

// The tab-separated cells of a row.
template <class F>
void forEachTabbed(QStringView item, F&& f)
{
    // "a\t\tb" gives "a", "" and "b"; an empty item gives one empty cell, and a tab at the end
    // adds an empty one. The pieces are views into item, valid while its text lives.
    qsizetype from = 0;
    for (;;) {
        const qsizetype tab = item.indexOf(QLatin1Char('\t'), from);
        if (tab < 0) {
            f(item.sliced(from));
            return;
        }
        f(item.sliced(from, tab - from));
        from = tab + 1;
    }
}

} // namespace

void FlexGridRows::Reserve(int rows, int cells, qsizetype units)
{
    m_rowStart.reserve(rows + 1);
    m_cells.reserve(cells);
    if (units > m_text.capacity())
        m_text.reserve(units);
}

// Row i owns the cells from m_rowStart[i] up to, not including, m_rowStart[i + 1], so rows may
// differ in length. Appending {"a", "bc"} and {"d"} leaves starts 0, 2, 3 and spans (0,1), (1,2),
// (3,1).
void FlexGridRows::Append(const QStringList& cells)
{
    if (m_rowStart.isEmpty()) // moved from
        m_rowStart.append(0);
    for (const QString& c : cells) {
        m_cells.append(c.isEmpty() ? Span{} : Span{m_text.size(), c.size()});
        m_text.append(QStringView(c));
    }
    m_rowStart.append(m_cells.size());
}

void FlexGridRows::Clear()
{
    // Truncating keeps the buffer's capacity for the next batch. m_rowStart keeps its leading 0,
    // from which Append goes on.
    m_text.truncate(0);
    m_cells.clear();
    m_rowStart.resize(1);
}

FlexGrid::FlexGrid(const ControlInit& init) : WidgetControl(init, new FocusMarkedTable(init.container))
{
    m_view = static_cast<QTableView*>(Widget());
    m_model = new FlexGridModel(this);
    // Built before the model is attached, because the view may ask for counts and cells from then
    // on.
    m_cells = QList<Span>(qsizetype(m_rows) * m_cols);
    m_colWidth = QList<int>(m_cols, -1);
    m_colAlignment = QList<int>(m_cols, flexAlignGeneral);
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as it leaves any other; the arrows move in it.
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->verticalHeader()->setSectionsClickable(false);
    m_view->verticalHeader()->setDefaultSectionSize(ToPixels(240));
    WatchEvents(m_view->viewport());
    connect(m_view, &QTableView::clicked, this, [this] { emit Click(); });
    // The selection model exists once setModel has run, so these connections come after it. One
    // user action may raise both signals, and syncFromView reads the whole state each time.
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

QStringView FlexGrid::cellView(int row, int col) const
{
    // With 4 columns, cell (2, 1) is at 2 * 4 + 1 = 9. The indices are not checked here, and the
    // view returned holds until m_text next changes.
    const Span& s = m_cells[qsizetype(row) * m_cols + col];
    return QStringView(m_text).sliced(s.start, s.size);
}

void FlexGrid::setCell(int row, int col, QStringView text)
{
    // The new text goes to the end of the buffer even when it would fit in the old place:
    // replacing "abc" by "de" adds 3 to m_unused and 2 to the buffer. Compaction may then move the
    // span, so s is not read after it.
    Span& s = m_cells[qsizetype(row) * m_cols + col];
    m_unused += s.size;
    s = {};
    if (!text.isEmpty()) {
        s = {m_text.size(), text.size()};
        m_text.append(text);
    }
    compactText();
}

void FlexGrid::dropCells(qsizetype first, qsizetype count)
{
    for (qsizetype i = first; i < first + count; ++i)
        m_unused += m_cells[i].size;
    m_cells.remove(first, count);
}

void FlexGrid::compactText()
{
    // Worth a copy once the unused texts are most of the buffer. The buffer keeps its room, for the
    // rows of the next fill.
    if (m_unused < 4096 || m_unused * 2 < m_text.size())
        return;
    QString text;
    text.reserve(m_text.size() - m_unused);
    for (Span& s : m_cells) {
        if (s.size == 0)
            continue;
        const qsizetype start = text.size();
        text.append(QStringView(m_text).sliced(s.start, s.size));
        s.start = start;
    }
    m_text.truncate(0);
    m_text.append(QStringView(text));
    m_unused = 0;
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= m_rows)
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
    // The reset comes first, since hiding and sizing columns needs the view to have the new number
    // of sections.
    m_model->reset();
    m_view->horizontalHeader()->setVisible(m_fixedRows > 0);
    m_view->verticalHeader()->setVisible(m_fixedCols > 0);
    applyAllColumns();
    int rows = m_rows;
    // The lowest place is the first row that is not fixed, or the last row when all are fixed.
    // With 5 rows and 1 fixed the range is 1 to 4; with no rows both limits are -1.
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
    return m_rows;
}

void FlexGrid::SetRows(int rows)
{
    if (rows < 0 || rows < m_fixedRows)
        RaiseError(errInvalidPropertyValue);
    // Rows lie one after the other in m_cells, so growing or cutting happens at the end and the
    // kept cells stay in place.
    if (rows < m_rows)
        dropCells(qsizetype(rows) * m_cols, qsizetype(m_rows - rows) * m_cols);
    else
        m_cells.resize(qsizetype(rows) * m_cols);
    m_rows = rows;
    compactText();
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
    // The distance between rows in m_cells changes with the column count, so the spans are laid
    // out anew: going from 3 to 4 columns, cell (1, 0) moves from position 3 to 4. The texts stay
    // where they are, and those of columns cut off become unused.
    QList<Span> cells(qsizetype(m_rows) * cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c) {
            const Span& s = m_cells[qsizetype(r) * m_cols + c];
            if (c < cols)
                cells[qsizetype(r) * cols + c] = s;
            else
                m_unused += s.size;
        }
    m_cells = std::move(cells);
    m_cols = cols;
    compactText();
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
    if (rows < 0 || rows > m_rows)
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
    return cellText(row, col);
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    setCell(row, col, text);
    m_model->cellChanged(row, col);
}

void FlexGrid::AddItem(const QString& item, int index)
{
    AddItems(QStringList{item}, index);
}

void FlexGrid::AddItems(const QStringList& items, int index)
{
    FlexGridRows added;
    qsizetype units = 0;
    for (const QString& item : items)
        units += item.size();
    added.Reserve(int(items.size()), int(items.size()) * m_cols, units);
    for (const QString& item : items) {
        forEachTabbed(item, [&](QStringView c) {
            added.m_cells.append(c.isEmpty() ? FlexGridRows::Span{}
                                             : FlexGridRows::Span{added.m_text.size(), c.size()});
            added.m_text.append(c);
        });
        added.m_rowStart.append(added.m_cells.size());
    }
    AddRows(added, index);
}

void FlexGrid::AddRows(const QList<QStringList>& rows, int index)
{
    FlexGridRows added;
    qsizetype cells = 0, units = 0;
    for (const QStringList& row : rows) {
        cells += row.size();
        for (const QString& c : row)
            units += c.size();
    }
    added.Reserve(int(rows.size()), int(cells), units);
    for (const QStringList& row : rows)
        added.Append(row);
    AddRows(added, index);
}

void FlexGrid::AddRows(const FlexGridRows& added, int index)
{
    const int rows = m_rows;
    if (index < 0)
        index = rows;
    if (index > rows)
        RaiseError(errInvalidPropertyIndex);
    const int n = added.Count();
    if (n == 0)
        return;
    // The rows' cells go in as Cols cells each (beyond them dropped, missing ones empty), their
    // texts after the grid's.
    const auto insert = [&] {
        // Spans of the added rows count from their own buffer, so they are shifted by the grid's
        // length before the append: with 100 units held, (3, 2) becomes (103, 2).
        const qsizetype base = m_text.size();
        const qsizetype at = qsizetype(index) * m_cols;
        m_cells.insert(at, qsizetype(n) * m_cols, Span{});
        // Fetched after the insertion, which may move the list's storage.
        Span* out = m_cells.data() + at;
        for (int i = 0; i < n; ++i, out += m_cols) {
            const qsizetype from = added.m_rowStart[i], to = added.m_rowStart[i + 1];
            for (qsizetype k = from; k < to; ++k) {
                const Span& s = added.m_cells[k];
                if (k - from < m_cols) {
                    if (s.size > 0)
                        out[k - from] = {base + s.start, s.size};
                } else {
                    // The whole added buffer is appended below, so the text of a cell beyond the
                    // last column comes along and has to be counted as unused.
                    m_unused += s.size;
                }
            }
        }
        m_text.append(QStringView(added.m_text)); // a copy: the rows' buffer serves again
        m_rows += n;
    };
    // Among ordinary rows the change is announced as an insertion, so the view need not start
    // afresh. Higher up, FixedRows stays as it is while rows slide over the boundary: inserting at
    // 0 with 1 fixed row makes the new row the header and the former header the first ordinary
    // row, which calls for a reset.
    if (index >= m_fixedRows) {
        m_model->beginInsert(index - m_fixedRows, n);
        insert();
        m_model->endInsert();
    } else {
        insert();
        m_model->reset();
        applyAllColumns();
    }
    compactText();
    // The current cell and selection stay on the same rows.
    if (m_row >= index && m_row >= m_fixedRows)
        m_row += n;
    if (m_rowSel >= index && m_rowSel >= m_fixedRows)
        m_rowSel += n;
    showSelection();
}

void FlexGrid::RemoveItem(int index)
{
    int rows = m_rows;
    if (index < 0 || index >= rows)
        RaiseError(errInvalidPropertyIndex);
    // One ordinary row has to remain. Removing a fixed row draws the first ordinary one into the
    // fixed part, so with 2 fixed rows out of 3 that is refused as well, and with 2 out of 4 it is
    // allowed.
    if (index >= m_fixedRows && rows - m_fixedRows <= 1)
        RaiseError(errRemoveLastRow);
    if (index >= m_fixedRows) {
        m_model->beginRemove(index - m_fixedRows);
        dropCells(qsizetype(index) * m_cols, m_cols);
        --m_rows;
        m_model->endRemove();
    } else {
        if (m_fixedRows >= rows - 1)
            RaiseError(errRemoveLastRow);
        dropCells(qsizetype(index) * m_cols, m_cols);
        --m_rows;
        m_model->reset();
        applyAllColumns();
    }
    // Rows below the removed one move up: with row 4 gone, a current row 7 becomes 6. relayout
    // then brings a number left past the end back inside.
    if (m_row > index)
        --m_row;
    if (m_rowSel > index)
        --m_rowSel;
    compactText();
    relayout();
}

void FlexGrid::Clear()
{
    // The spans are emptied along with the buffer, or they would point past its end. Shape,
    // widths, alignments and fixed counts remain; the fixed cells' texts go too.
    std::fill(m_cells.begin(), m_cells.end(), Span{});
    m_text.clear();
    m_unused = 0;
    m_model->reset();
    applyAllColumns();
    showSelection();
}

void FlexGrid::SetRow(int row)
{
    if (row < 0 || row >= m_rows)
        RaiseError(errInvalidRow);
    // Setting Row shrinks an extended selection to one cell, so a caller that wants a range sets
    // RowSel and ColSel afterwards. The event is emitted even when the row is unchanged.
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
    if (row < 0 || row >= m_rows)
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
    // Keeps the view's signals, raised by the calls below, from coming back through syncFromView
    // and overwriting the values being shown.
    m_syncing = true;
    QItemSelectionModel* sm = m_view->selectionModel();
    int r1 = std::min(m_row, m_rowSel) - m_fixedRows, r2 = std::max(m_row, m_rowSel) - m_fixedRows;
    int c1 = std::min(m_col, m_colSel) - m_fixedCols, c2 = std::max(m_col, m_colSel) - m_fixedCols;
    // A corner inside the fixed part is pulled to the first ordinary cell: with 1 fixed row, Row 0
    // and RowSel 3 give -1 to 2, shown as 0 to 2.
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    if (r2 >= 0 && c2 >= 0 && r2 < m_model->rowCount() && c2 < m_model->columnCount()) {
        // The view's cursor stands on a column it shows: from a hidden one the arrow keys go nowhere.
        // It scrolls no more than a cursor on the hidden column would.
        int col = std::max(0, m_col - m_fixedCols);
        const bool oculta = m_view->isColumnHidden(col);
        // Looks to the right within the selection, stopping at its last column even if that one is
        // hidden. m_col itself does not change.
        while (m_view->isColumnHidden(col) && col < c2)
            ++col;
        QModelIndex current = m_model->index(std::max(0, m_row - m_fixedRows), col);
        const bool desplazar = m_view->hasAutoScroll();
        if (oculta)
            m_view->setAutoScroll(false);
        sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        m_view->setAutoScroll(desplazar);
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
    // The current cell is taken as the anchor and the selected cell farthest from it as the other
    // corner: current row 5 with rows 2 to 5 selected gives RowSel 2. With nothing selected, both
    // corners are the current cell.
    for (const QModelIndex& i : sel) {
        int r = i.row() + m_fixedRows, c = i.column() + m_fixedCols;
        if (std::abs(r - m_row) > std::abs(m_rowSel - m_row))
            m_rowSel = r;
        if (std::abs(c - m_col) > std::abs(m_colSel - m_col))
            m_colSel = c;
    }
    // In this mode the columns span the whole row wherever the cursor stands. This comes before
    // the comparison below, so moving sideways in a row whose Col is already the first ordinary
    // column raises no RowColChange.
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
    // The fixed columns share the vertical header, so the last width applied decides. A negative
    // width leaves the header as it is.
    if (col < m_fixedCols) {
        if (w >= 0)
            m_view->verticalHeader()->setFixedWidth(ToPixels(w));
        return;
    }
    int s = col - m_fixedCols;
    // Hidden rather than merely made narrow: showSelection tests isColumnHidden to keep the cursor
    // off such columns.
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
    // Carries out pending layout, so that rowAt answers for the present rows. With no row at the
    // top edge, the first ordinary row number is returned.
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
    // Wholly visible is meant: in a viewport 100 pixels high, a row of 30 at 60 ends at 90 and
    // counts, one at 90 ends at 120 and does not.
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
    // Stops painting, not work: changes made meanwhile reach the cells and the model, and Qt
    // repaints when updates are turned on again.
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
    // A selection of one row stands for the whole grid below the fixed rows; a longer one limits
    // the sort to itself. Fixed rows are kept out in both cases.
    if (first == last) {
        first = m_fixedRows;
        last = m_rows - 1;
    }
    first = std::max(first, m_fixedRows);
    if (last <= first)
        return;
    int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    // Relies on the settings alternating, odd ascending and even descending.
    bool descending = setting % 2 == 0;
    const int count = last - first + 1, keyCols = c2 - c1 + 1;
    // The sort columns read as numbers once per row rather than at each comparison.
    std::vector<SortKey> keys;
    if (sortsByNumber(setting)) {
        keys.resize(size_t(count) * keyCols);
        for (int i = 0; i < count; ++i)
            for (int c = c1; c <= c2; ++c) {
                // Keys lie row by row: with 2 key columns, the second of row 3 is at 3 * 2 + 1 =
                // 7, rows counted from first.
                SortKey& k = keys[size_t(i) * keyCols + (c - c1)];
                k.number = readsAsNumber(cellText(first + i, c), k.value);
            }
    }
    const SortKey none;
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Columns are tried from left to right until one differs. Equal rows give false in both
    // directions, as the sort requires, and a stable sort keeps them in their former order, so
    // sorting by one column and then another keeps the first order within the second.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int c = c1; c <= c2; ++c) {
            const SortKey& ka = keys.empty() ? none : keys[size_t(a) * keyCols + (c - c1)];
            const SortKey& kb = keys.empty() ? none : keys[size_t(b) * keyCols + (c - c1)];
            int cmp = compareCells(cellView(first + a, c), ka, cellView(first + b, c), kb, setting);
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    // Only the spans are rearranged; the texts stay where they are in the buffer and m_unused is
    // unaffected. They are collected apart because writing in place would overwrite rows still to
    // be read.
    QList<Span> sorted;
    sorted.reserve(qsizetype(count) * m_cols);
    for (int i : order)
        for (int c = 0; c < m_cols; ++c)
            sorted.append(m_cells[qsizetype(first + i) * m_cols + c]);
    std::copy(sorted.cbegin(), sorted.cend(), m_cells.begin() + qsizetype(first) * m_cols);
    m_model->reset();
    applyAllColumns();
    // The selection stays on the same row numbers, which may now hold other contents.
    showSelection();
}

} // namespace forms
