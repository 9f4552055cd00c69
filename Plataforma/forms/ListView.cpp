/*
 * Shows rows and columns in a tree widget and keeps objects for headers, rows and cells in step
 * with it. Texts, fonts, colours and check marks live in the widget's items; the objects add keys,
 * tags and positions counted from 1. A row owns its list item while the key table holds plain
 * pointers, so the two must change together. With sorting on, an added row or a new text in the
 * sort column only marks the order as stale, and code that turns positions into rows or back calls
 * ensureSorted first.
 */
#include "forms/ListView.h"

#include "forms/Application.h"
#include "forms/FocusMarkedTree.h"
#include "forms/FormErrors.h"
#include "forms/ImageList.h"
#include "forms/KeyedCollections.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace forms {

// The grid lines of a report view: a light line at the right and the bottom of each cell, in the
// pixel the cell gains for it.
class ListViewGridLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item is drawn one pixel narrower and shorter than its cell so that the lines do not
    // cover it: a cell of 100 by 20 is drawn as 99 by 19, with the lines on its last column and
    // row of pixels.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem inner(option);
        inner.rect.adjust(0, 0, -1, -1);
        QStyledItemDelegate::paint(painter, inner, index);
        painter->save();
        painter->setPen(QColor(0xd4, 0xd4, 0xd4));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
    // Asks for the pixel that paint takes away, so a cell sized by this hint keeps its full room
    // for the text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(1, 1);
    }
};

namespace {

int compareTexts(const QString& a, const QString& b)
{
    // Made at the first call and then kept, as a sort compares many pairs of texts.
    static QCollator collator = [] {
        QCollator c{QLocale(QLocale::Spanish, QLocale::Spain)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

} // namespace

// A row of the tree widget that owns its list item and sorts by the view's sort column.
class ListViewRow : public QTreeWidgetItem {
public:
    // The list item points back to this row and is destroyed with it, so a ListItem pointer is
    // good only until its row is deleted.
    ListViewRow(ListView* owner, const QString& key) : item(new ListItem(owner, this, key)) {}
    // Compares in the column the view's SortKey names and knows nothing of the direction, which
    // sortNow passes to sortItems.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        int col = item->View()->SortKey();
        return compareTexts(text(col), other.text(col)) < 0;
    }
    std::unique_ptr<ListItem> item;
};

// ---- ColumnHeader -----------------------------------------------------------------------------

QString ColumnHeader::Text() const
{
    return m_view->m_tree->headerItem()->text(m_index - 1);
}

void ColumnHeader::SetText(const QString& text)
{
    m_view->m_tree->headerItem()->setText(m_index - 1, text);
}

// m_index follows the order of addition and gives the logical section; the visual index is the
// place on the screen. If the third header is moved to the front, logical section 2 has visual
// index 0 and Position returns 1.
int ColumnHeader::Position() const
{
    return m_view->m_tree->header()->visualIndex(m_index - 1) + 1;
}

void ColumnHeader::SetPosition(int position)
{
    QHeaderView* h = m_view->m_tree->header();
    if (position < 1 || position > h->count())
        RaiseError(errInvalidPropertyValue);
    // moveSection takes visual indexes for both ends, so the present place is looked up first.
    h->moveSection(h->visualIndex(m_index - 1), position - 1);
}

double ColumnHeader::Width() const
{
    return ToTwips(m_view->m_tree->header()->sectionSize(m_index - 1));
}

void ColumnHeader::SetWidth(double twips)
{
    if (twips < 0)
        RaiseError(errInvalidPropertyValue);
    m_view->m_tree->header()->resizeSection(m_index - 1, ToPixels(twips));
}

double ColumnHeader::HeadingWidth() const
{
    // The size hint is -1 when the header has no such section; that comes out as 0.
    return ToTwips(std::max(m_view->m_tree->header()->sectionSizeHint(m_index - 1), 0));
}

void ColumnHeader::SetAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2)
        RaiseError(errInvalidPropertyValue);
    // Stored before applyAlignment runs, because that reads the value back from the header. The
    // first header accepts 1 or 2 without an error but stays left-aligned.
    m_alignment = m_index == 1 ? lvwColumnLeft : alignment;
    m_view->applyAlignment(m_index - 1);
}

void ColumnHeader::SetIcon(int icon)
{
    if (icon != 0 && !m_view->m_headerIcons)
        RaiseError(errImageListNotSet);
    // Icon raises an error for an index outside the image list, so m_icon is stored after it and
    // keeps its old value on failure.
    m_view->m_tree->headerItem()->setIcon(m_index - 1, icon == 0 ? QIcon() : m_view->m_headerIcons->Icon(icon));
    m_icon = icon;
}

// ---- ColumnHeaders ----------------------------------------------------------------------------

ColumnHeader* ColumnHeaders::Item(int index) const
{
    return ElementAt(m_headers, index);
}
ColumnHeader* ColumnHeaders::Item(const QString& key) const
{
    return ElementByKey(m_headers, key);
}

ColumnHeader* ColumnHeaders::Add(const QString& key, const QString& text, double width, int alignment, int icon)
{
    CheckKeyUnique(m_headers, key);
    QTreeWidget* tree = m_view->m_tree;
    int index = int(m_headers.size()) + 1;
    // The tree starts with one column, so the first header takes over that one and each later
    // header adds another.
    tree->setColumnCount(index);
    std::shared_ptr<ColumnHeader> h(new ColumnHeader(m_view, key, index));
    // The header has to be in the list before SetAlignment, since applyAlignment ignores a column
    // that has no header yet.
    m_headers.append(h);
    h->SetText(text);
    if (width >= 0)
        h->SetWidth(width);
    h->SetAlignment(alignment);
    if (icon != 0)
        h->SetIcon(icon);
    return h.get();
}

void ColumnHeaders::Clear()
{
    // Destroys the headers: pointers got earlier from Add, Item or All are no longer valid.
    m_headers.clear();
    // One column is kept, as at construction, to hold the rows' own texts.
    m_view->m_tree->setColumnCount(1);
    m_view->m_tree->headerItem()->setText(0, QString());
}

QList<ColumnHeader*> ColumnHeaders::All() const
{
    return Elements(m_headers);
}

// ---- ListSubItem ------------------------------------------------------------------------------

QString ListSubItem::Text() const
{
    return m_item->row()->text(m_column);
}

void ListSubItem::SetText(const QString& text)
{
    m_item->row()->setText(m_column, text);
    // A cell's column number is also the sort key that names it, so only a change in that column
    // can upset the order.
    if (m_item->m_view->SortKey() == m_column)
        m_item->m_view->markUnsorted();
}

bool ListSubItem::Bold() const
{
    return m_item->row()->font(m_column).bold();
}

void ListSubItem::SetBold(bool bold)
{
    QFont f = m_item->row()->font(m_column);
    f.setBold(bold);
    m_item->row()->setFont(m_column, f);
}

qint64 ListSubItem::ForeColor() const
{
    QBrush b = m_item->row()->foreground(m_column);
    // A cell with no colour of its own reports the view's.
    return b.style() == Qt::NoBrush ? m_item->m_view->ForeColor() : ColorToVB(b.color());
}

void ListSubItem::SetForeColor(qint64 vbColor)
{
    m_item->row()->setForeground(m_column, ColorFromVB(vbColor));
}

// ---- ListItem ---------------------------------------------------------------------------------

QTreeWidgetItem* ListItem::row() const
{
    return m_row;
}

QString ListItem::Text() const
{
    return m_row->text(0);
}

void ListItem::SetText(const QString& text)
{
    m_row->setText(0, text);
    if (m_view->SortKey() == 0)
        m_view->markUnsorted();
}

int ListItem::Index() const
{
    // Without the pending sort the number returned could be one that the next sort changes.
    m_view->ensureSorted();
    return m_view->m_tree->indexOfTopLevelItem(m_row) + 1;
}

bool ListItem::Bold() const
{
    return m_row->font(0).bold();
}

void ListItem::SetBold(bool bold)
{
    QFont f = m_row->font(0);
    f.setBold(bold);
    m_row->setFont(0, f);
}

qint64 ListItem::ForeColor() const
{
    QBrush b = m_row->foreground(0);
    return b.style() == Qt::NoBrush ? m_view->ForeColor() : ColorToVB(b.color());
}

void ListItem::SetForeColor(qint64 vbColor)
{
    m_row->setForeground(0, ColorFromVB(vbColor));
}

bool ListItem::Selected() const
{
    return m_row->isSelected();
}

void ListItem::SetSelected(bool selected)
{
    QTreeWidget* tree = m_view->m_tree;
    if (selected) {
        if (!m_view->MultiSelect())
            tree->clearSelection();
        // NoUpdate moves the current row, which SelectedItem reads, without touching the
        // selection; setSelected below does the selecting.
        tree->setCurrentItem(m_row, 0, QItemSelectionModel::NoUpdate);
    }
    m_row->setSelected(selected);
}

bool ListItem::Checked() const
{
    return m_row->checkState(0) == Qt::Checked;
}

void ListItem::SetChecked(bool checked)
{
    m_row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QString ListItem::SubItems(int index) const
{
    if (index < 1)
        RaiseError(errInvalidPropertyValue);
    // Reads the widget's cell directly, so an index beyond the cells added gives an empty text,
    // not an error.
    return m_row->text(index);
}

void ListItem::SetSubItems(int index, const QString& text)
{
    if (index < 1)
        RaiseError(errInvalidPropertyValue);
    // Missing cells up to index are made without keys. With one cell present, index 3 makes those
    // of columns 2 and 3, and column 2 stays blank.
    while (int(m_subItems.size()) < index)
        m_subItems.append(std::shared_ptr<ListSubItem>(new ListSubItem(this, int(m_subItems.size()) + 1, QString())));
    m_subItems[index - 1]->SetText(text);
}

ListSubItem* ListItem::SubItem(int index) const
{
    return ElementAt(m_subItems, index);
}

ListSubItem* ListItem::AddSubItem(const QString& text, const QString& key)
{
    CheckKeyUnique(m_subItems, key);
    std::shared_ptr<ListSubItem> s(new ListSubItem(this, int(m_subItems.size()) + 1, key));
    m_subItems.append(s);
    s->SetText(text);
    // With three headers the columns are 0 to 2: a second cell is aligned, while a third, in
    // column 3, has no header to take an alignment from.
    if (s->m_column < m_view->m_columns.Count())
        m_view->applyAlignment(s->m_column);
    return s.get();
}

void ListItem::EnsureVisible()
{
    // A sort done after the scrolling could move the row out of sight again.
    m_view->ensureSorted();
    m_view->m_tree->scrollToItem(m_row);
}

void ListItem::SetSmallIcon(const QVariant& icon)
{
    // iconFor may raise an error, so it runs before the row or m_smallIcon is changed.
    const QIcon picture = m_view->iconFor(icon, m_view->m_smallIcons);
    m_row->setIcon(0, picture);
    m_smallIcon = picture.isNull() ? QVariant() : icon;
}

// ---- ListItems --------------------------------------------------------------------------------

int ListItems::Count() const
{
    return m_view->m_tree->topLevelItemCount();
}

ListItem* ListItems::Item(int index) const
{
    m_view->ensureSorted();
    if (index < 1 || index > Count())
        RaiseError(errIndexOutOfBounds);
    return m_view->itemOf(m_view->m_tree->topLevelItem(index - 1));
}

ListItem* ListItems::Item(const QString& key) const
{
    auto it = m_view->m_keys.constFind(KeyOf(key));
    if (key.isEmpty() || it == m_view->m_keys.constEnd())
        RaiseError(errElementNotFound);
    return *it;
}

bool ListItems::Exists(const QString& key) const
{
    return !key.isEmpty() && m_view->m_keys.contains(KeyOf(key));
}

ListItem* ListItems::Add(int index, const QString& key, const QString& text, const QVariant& icon,
                         const QVariant& smallIcon)
{
    // The index is meant in the current order, so a pending sort is done before the row goes in.
    // In a sorted view the next sort moves the new row to its own place, whatever index was given.
    m_view->ensureSorted();
    if (!key.isEmpty() && m_view->m_keys.contains(KeyOf(key)))
        RaiseError(errKeyNotUnique);
    if (index > Count() + 1)
        RaiseError(errIndexOutOfBounds);
    // Pictures are resolved first: a row whose picture is missing is not added.
    QIcon small = m_view->iconFor(smallIcon, m_view->m_smallIcons);
    QIcon large = m_view->iconFor(icon, m_view->m_icons);
    auto* row = new ListViewRow(m_view, key);
    row->setText(0, text);
    if (!small.isNull())
        row->setIcon(0, small);
    else if (!large.isNull())
        row->setIcon(0, large);
    // Set while the row is still outside the tree, so that a new row raises no itemChanged, and
    // with it no ItemCheck.
    if (m_view->m_checkboxes)
        row->setCheckState(0, Qt::Unchecked);
    QTreeWidget* tree = m_view->m_tree;
    if (index <= 0)
        tree->addTopLevelItem(row);
    else
        tree->insertTopLevelItem(index - 1, row);
    ListItem* item = row->item.get();
    if (!small.isNull())
        item->m_smallIcon = smallIcon;
    if (!key.isEmpty())
        m_view->m_keys.insert(KeyOf(key), item);
    // Column 0 is left out because SetAlignment keeps it left-aligned.
    for (int c = 1; c < m_view->m_columns.Count(); ++c)
        m_view->applyAlignment(c);
    m_view->markUnsorted();
    return item;
}

void ListItems::Remove(int index)
{
    // Item sorts and checks the index. Nothing changes the order between here and
    // takeTopLevelItem, so index means the same row in both.
    ListItem* item = Item(index);
    // The key goes first, as its entry points to the item that is destroyed with the row.
    if (!item->Key().isEmpty())
        m_view->m_keys.remove(KeyOf(item->Key()));
    delete m_view->m_tree->takeTopLevelItem(index - 1);
}

void ListItems::Remove(const QString& key)
{
    // Index counts in the sorted order, the same in which removal by position looks the row up.
    Remove(Item(key)->Index());
}

void ListItems::Clear()
{
    m_view->m_keys.clear();
    m_view->m_tree->clear();
    // No rows are left to sort. A timer already started finds nothing to do unless rows are added
    // before it fires.
    m_view->m_sortDirty = false;
}

QList<ListItem*> ListItems::All() const
{
    m_view->ensureSorted();
    QList<ListItem*> list;
    for (int i = 0; i < Count(); ++i)
        list.append(m_view->itemOf(m_view->m_tree->topLevelItem(i)));
    return list;
}

// ---- ListView ---------------------------------------------------------------------------------

ListView::ListView(const ControlInit& init)
    : WidgetControl(init, new FocusMarkedTree(init.container)), m_columns(this), m_items(this)
{
    m_tree = static_cast<QTreeWidget*>(Widget());
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setColumnCount(1);
    m_tree->headerItem()->setText(0, QString());
    m_tree->header()->setSectionsClickable(true);
    m_tree->header()->setStretchLastSection(false);
    // 1440 twips are one inch: the width of a column added without one of its own.
    m_tree->header()->setDefaultSectionSize(ToPixels(1440));
    // Mouse events over the rows go to the viewport and not to the tree itself, so the viewport is
    // watched.
    WatchEvents(m_tree->viewport());
    connect(m_tree->header(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // The logical index does not change when columns are moved, so it leads straight to the
        // header. The test skips the blank column that is there while no header has been added.
        if (logical < m_columns.Count())
            emit ColumnClick(m_columns.Item(logical + 1));
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
        emit ItemClick(itemOf(row));
        emit Click();
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (column == 0 && m_checkboxes)
            emit ItemCheck(itemOf(row));
    });
    applyPalette();

    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DefineProperty(QStringLiteral("Sorted"), &ListView::Sorted, &ListView::SetSorted);
    DefineProperty(QStringLiteral("SortKey"), &ListView::SortKey, &ListView::SetSortKey);
    DefineProperty(QStringLiteral("SortOrder"), &ListView::SortOrder, &ListView::SetSortOrder);
    DefineProperty(QStringLiteral("HideSelection"), &ListView::HideSelection, &ListView::SetHideSelection);
    DefineProperty(QStringLiteral("GridLines"), &ListView::GridLines, &ListView::SetGridLines);
    DefineProperty(QStringLiteral("FullRowSelect"), &ListView::FullRowSelect, &ListView::SetFullRowSelect);
    DefineProperty(QStringLiteral("MultiSelect"), &ListView::MultiSelect, &ListView::SetMultiSelect);
    DefineProperty(QStringLiteral("Checkboxes"), &ListView::Checkboxes, &ListView::SetCheckboxes);
    DefineProperty(QStringLiteral("HideColumnHeaders"), &ListView::HideColumnHeaders, &ListView::SetHideColumnHeaders);
    DefineProperty(QStringLiteral("View"), &ListView::View, &ListView::SetView);
    DefineProperty(QStringLiteral("LabelEdit"), &ListView::LabelEdit, &ListView::SetLabelEdit);
    DefineProperty(QStringLiteral("OLEDragMode"), &ListView::OLEDragMode, &ListView::SetOLEDragMode);
    DefineProperty(QStringLiteral("OLEDropMode"), &ListView::OLEDropMode, &ListView::SetOLEDropMode);
}

// The rows own the list items, so clearing the tree destroys the items while the view they point
// to still has its members.
ListView::~ListView()
{
    m_keys.clear();
    if (m_tree)
        m_tree->clear();
}

ListItem* ListView::itemOf(QTreeWidgetItem* row) const
{
    // The cast relies on the tree holding only rows made by ListItems::Add. A null row, as when no
    // row is current, gives nullptr.
    auto* r = static_cast<ListViewRow*>(row);
    return r ? r->item.get() : nullptr;
}

// An invalid or null value, an empty text and the number 0 mean no picture and need no image list.
// The type is tested before ToInt so that a key is not read as a number: 0 gives no icon, but the
// text "0" is looked up as a key.
QIcon ListView::iconFor(const QVariant& which, ImageList* list) const
{
    if (!which.isValid() || which.isNull())
        return {};
    if (which.typeId() == QMetaType::QString && which.toString().isEmpty())
        return {};
    if (which.typeId() != QMetaType::QString && ToInt(which) == 0)
        return {};
    if (!list)
        RaiseError(errImageListNotSet);
    return list->Icon(which);
}

// The column counts from 0 here and the headers from 1. Only the heading and the rows present now
// are set, so rows and cells added later need another call.
void ListView::applyAlignment(int column)
{
    if (column >= m_columns.Count())
        return;
    int a = m_columns.Item(column + 1)->Alignment();
    Qt::Alignment qa = (a == lvwColumnRight    ? Qt::AlignRight
                        : a == lvwColumnCenter ? Qt::AlignHCenter
                                               : Qt::AlignLeft) |
                       Qt::AlignVCenter;
    m_tree->headerItem()->setTextAlignment(column, qa);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setTextAlignment(column, qa);
}

// HideSelection does not take the highlight away; it chooses the colours of the palette's inactive
// group. When on, these are the application's inactive ones; when off, its active ones, so a
// selected row looks the same in both states.
void ListView::applyPalette()
{
    QPalette pal = m_tree->palette();
    QPalette app = QApplication::palette();
    if (m_hideSelection) {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, app.color(QPalette::Inactive, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     app.color(QPalette::Inactive, QPalette::HighlightedText));
    } else {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, app.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     app.color(QPalette::Active, QPalette::HighlightedText));
    }
    m_tree->setPalette(pal);
}

void ListView::SetHideSelection(bool on)
{
    m_hideSelection = on;
    applyPalette();
}

void ListView::SetGridLines(bool on)
{
    m_gridLines = on;
    // The lines are drawn by a delegate over the style's own item, whose selection keeps the
    // palette's highlight colours (a style sheet drawing the items would draw a selected row in a pale
    // colour with the highlighted text's white on it).
    if (!m_gridDelegate) {
        // The tree's first delegate is remembered before it is replaced, so that turning the lines
        // off can put it back; setItemDelegate does not delete the one it replaces.
        m_plainDelegate = m_tree->itemDelegate();
        m_gridDelegate = new ListViewGridLinesDelegate(m_tree);
    }
    m_tree->setItemDelegate(on ? m_gridDelegate : m_plainDelegate);
    m_tree->viewport()->update();
}

void ListView::SetMultiSelect(bool on)
{
    m_multiSelect = on;
    m_tree->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::SetCheckboxes(bool on)
{
    m_checkboxes = on;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_tree->topLevelItem(i);
        // Writing the state back makes the box appear: a row that has none reads as unchecked.
        // Turning boxes off clears the role, which removes both the box and its state.
        if (on)
            row->setCheckState(0, row->checkState(0));
        else
            row->setData(0, Qt::CheckStateRole, QVariant());
    }
}

bool ListView::HideColumnHeaders() const
{
    return m_tree->isHeaderHidden();
}
void ListView::SetHideColumnHeaders(bool on)
{
    m_tree->setHeaderHidden(on);
}

// Turning sorting off leaves the rows where they are. Turning it on sorts at once, because
// markUnsorted records nothing while it is off.
void ListView::SetSorted(bool on)
{
    m_sorted = on;
    if (on)
        sortNow();
}

void ListView::SetSortKey(int key)
{
    // The range is fixed and does not depend on the number of columns, so the key may be set
    // before the headers are added.
    if (key < 0 || key > 32767)
        RaiseError(errInvalidPropertyValue);
    m_sortKey = key;
    if (m_sorted)
        sortNow();
}

void ListView::SetSortOrder(int order)
{
    if (order != lvwAscending && order != lvwDescending)
        RaiseError(errInvalidPropertyValue);
    m_sortOrder = order;
    if (m_sorted)
        sortNow();
}

// Sorts whatever Sorted says: the callers test it. It is const, with m_sortDirty mutable, so that
// reading methods such as Index can bring the order up to date.
void ListView::sortNow() const
{
    m_sortDirty = false;
    m_tree->sortItems(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListView::ensureSorted() const
{
    if (m_sorted && m_sortDirty)
        sortNow();
}

// A change that may put the rows out of order: they are sorted again before the order is next read,
// and for the screen once the event loop runs.
void ListView::markUnsorted()
{
    if (!m_sorted)
        return;
    m_sortDirty = true;
    // One timer serves many changes: ten new texts in the sort column start one timer and cause
    // one sort. If a read has sorted the rows in the meantime, the timer finds m_sortDirty false
    // and does nothing.
    if (!m_sortScheduled) {
        m_sortScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_sortScheduled = false;
            ensureSorted();
        });
    }
}

ListItem* ListView::SelectedItem() const
{
    // This is the current row, which need not be selected: deselecting it through SetSelected
    // leaves it current.
    return itemOf(m_tree->currentItem());
}

void ListView::SetSelectedItem(ListItem* item)
{
    if (!item) {
        m_tree->setCurrentItem(nullptr);
        return;
    }
    item->SetSelected(true);
}

// Any value of where other than lvwTag and lvwSubItem searches the rows' own texts, and any match
// other than lvwPartial asks for equal texts. Among sub-items, only cells made by AddSubItem or
// SetSubItems are searched.
ListItem* ListView::FindItem(const QString& text, int where, int start, int match) const
{
    ensureSorted();
    int n = m_tree->topLevelItemCount();
    // An empty list still accepts start 1, the default, and finds nothing; with five rows, 6 is an
    // error.
    if (start < 1 || start > std::max(1, n))
        RaiseError(errIndexOutOfBounds);
    auto matches = [&](const QString& s) {
        return match == lvwPartial ? s.startsWith(text, Qt::CaseInsensitive)
                                   : s.compare(text, Qt::CaseInsensitive) == 0;
    };
    for (int i = start - 1; i < n; ++i) {
        ListItem* item = itemOf(m_tree->topLevelItem(i));
        if (where == lvwTag) {
            if (matches(item->Tag()))
                return item;
        } else if (where == lvwSubItem) {
            for (int c = 1; c <= item->SubItemCount(); ++c)
                if (matches(item->SubItems(c)))
                    return item;
        } else if (matches(item->Text())) {
            return item;
        }
    }
    return nullptr;
}

ListItem* ListView::HitTest(int xTwips, int yTwips) const
{
    // itemAt takes viewport coordinates, and the viewport begins below the headings: with headings
    // 20 pixels high and no frame, a point 30 pixels down the control is 10 pixels down the
    // viewport.
    QPoint p = m_tree->viewport()->mapFrom(m_tree, QPoint(ToPixels(xTwips), ToPixels(yTwips)));
    return itemOf(m_tree->itemAt(p));
}

} // namespace forms
