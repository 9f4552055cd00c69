#pragma once
// The list view in report view: column headers with keys, rows (list items) with keys, sub-items
// (cells), bold and coloured texts, selection, check boxes, and its own sorting by the texts of one
// column (Sorted, SortKey, SortOrder). Positions (Index) count from 1: a header's in the order the
// headers were added, a row's in the list's current order. Keys are unique and compared without case.
// Widths are in twips.
#include "forms/Control.h"
#include "forms/KeyedCollections.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QAbstractItemDelegate;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;

namespace forms {

class ImageList;
class ListView;
class ListItem;
class ListViewRow;

enum ListColumnAlignmentConstants : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
enum ListSortOrderConstants : int { lvwAscending = 0, lvwDescending = 1 };
enum ListViewConstants : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ListLabelEditConstants : int { lvwAutomatic = 0, lvwManual = 1 };
enum ListFindItemWhereConstants : int { lvwText = 0, lvwSubItem = 1, lvwTag = 2 };
enum ListFindItemHowConstants : int { lvwWholeWord = 0, lvwPartial = 1 };

class ColumnHeader {
public:
    QString Text() const;
    void SetText(const QString& text);
    QString Key() const { return m_key; }
    int Index() const { return m_index; }
    // Display position, from 1.
    int Position() const;
    void SetPosition(int position);
    double Width() const;
    void SetWidth(double twips);
    // The width (twips) the style needs to draw the heading's text and picture whole.
    double HeadingWidth() const;
    int Alignment() const { return m_alignment; }
    // The first column is always left-aligned.
    void SetAlignment(int alignment);
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }
    // Index of a picture of the view's column-header image list (0: none).
    int Icon() const { return m_icon; }
    void SetIcon(int icon);

private:
    friend class ColumnHeaders;
    ColumnHeader(ListView* view, const QString& key, int index) : m_view(view), m_key(key), m_index(index) {}
    ListView* m_view;
    QString m_key;
    int m_index;
    int m_alignment = lvwColumnLeft;
    QString m_tag;
    int m_icon = 0;
};

class ColumnHeaders {
public:
    int Count() const { return int(m_headers.size()); }
    // By 1-based index (35600 when outside) or key (35601 when missing).
    ColumnHeader* Item(int index) const;
    ColumnHeader* Item(const QString& key) const;
    // Adds a header at the end; width -1 keeps the default.
    ColumnHeader* Add(const QString& key = QString(), const QString& text = QString(), double width = -1,
                      int alignment = lvwColumnLeft, int icon = 0);
    void Clear();
    QList<ColumnHeader*> All() const;

private:
    friend class ListView;
    explicit ColumnHeaders(ListView* view) : m_view(view) {}
    ListView* m_view;
    KeyedList<ColumnHeader> m_headers;
};

// A cell of a row after its first (SubItems(1) is the second column).
class ListSubItem {
public:
    QString Text() const;
    void SetText(const QString& text);
    bool Bold() const;
    void SetBold(bool bold);
    qint64 ForeColor() const;
    void SetForeColor(qint64 vbColor);
    QString Key() const { return m_key; }
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }
    int Index() const { return m_column; }

private:
    friend class ListItem;
    ListSubItem(ListItem* item, int column, const QString& key) : m_item(item), m_column(column), m_key(key) {}
    ListItem* m_item;
    int m_column;
    QString m_key;
    QString m_tag;
};

class ListItem {
public:
    QString Text() const;
    void SetText(const QString& text);
    QString Key() const { return m_key; }
    // The row's position in the list's current order, from 1.
    int Index() const;
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }
    bool Bold() const;
    void SetBold(bool bold);
    qint64 ForeColor() const;
    void SetForeColor(qint64 vbColor);
    bool Selected() const;
    void SetSelected(bool selected);
    bool Checked() const;
    void SetChecked(bool checked);
    // The cells: SubItems(i) is the text of column i + 1 (from 1); ListSubItems the cells themselves.
    QString SubItems(int index) const;
    void SetSubItems(int index, const QString& text);
    int SubItemCount() const { return int(m_subItems.size()); }
    ListSubItem* SubItem(int index) const; // from 1
    // Adds a cell after the last one.
    ListSubItem* AddSubItem(const QString& text, const QString& key = QString());
    void EnsureVisible();
    ListView* View() const { return m_view; }
    // The picture of the view's small-icon image list shown with the row (as given; empty: none).
    QVariant SmallIcon() const { return m_smallIcon; }
    void SetSmallIcon(const QVariant& icon);

private:
    friend class ListItems;
    friend class ListSubItem;
    friend class ListView;
    friend class ListViewRow;
    ListItem(ListView* view, ListViewRow* row, const QString& key) : m_view(view), m_row(row), m_key(key) {}
    QTreeWidgetItem* row() const;
    ListView* m_view;
    ListViewRow* m_row;
    QString m_key;
    QString m_tag;
    QVariant m_smallIcon;
    KeyedList<ListSubItem> m_subItems;
};

class ListItems {
public:
    int Count() const;
    // By 1-based position in the current order (35600) or key (35601).
    ListItem* Item(int index) const;
    ListItem* Item(const QString& key) const;
    bool Exists(const QString& key) const;
    // Adds a row at `index` (-1: at the end) with key, text and icons (a picture index or key of the
    // view's image lists; an empty value: none). A repeated key is error 35602 and adds nothing.
    ListItem* Add(int index = -1, const QString& key = QString(), const QString& text = QString(),
                  const QVariant& icon = QVariant(), const QVariant& smallIcon = QVariant());
    void Remove(int index);
    void Remove(const QString& key);
    void Clear();
    // The rows in the current order.
    QList<ListItem*> All() const;

private:
    friend class ListView;
    explicit ListItems(ListView* view) : m_view(view) {}
    ListView* m_view;
};

class ListView : public WidgetControl {
    Q_OBJECT
public:
    explicit ListView(const ControlInit& init);
    ~ListView() override;

    ColumnHeaders& Columns() { return m_columns; }
    ListItems& Items() { return m_items; }

    int View() const { return m_viewMode; }
    void SetView(int view) { m_viewMode = view; }
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool on);
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool on);
    bool FullRowSelect() const { return m_fullRowSelect; }
    void SetFullRowSelect(bool on) { m_fullRowSelect = on; }
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool on);
    int LabelEdit() const { return m_labelEdit; }
    void SetLabelEdit(int mode) { m_labelEdit = mode; }
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool on);
    bool HideColumnHeaders() const;
    void SetHideColumnHeaders(bool on);

    // Sorting by the texts of column SortKey (0 the row's own text), without regard to case.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool on);
    int SortKey() const { return m_sortKey; }
    void SetSortKey(int key);
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order);

    // The current row (nullptr when none); setting it selects it.
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);

    void SetIcons(ImageList* list) { m_icons = list; }
    void SetSmallIcons(ImageList* list) { m_smallIcons = list; }
    void SetColumnHeaderIcons(ImageList* list) { m_headerIcons = list; }
    ImageList* Icons() const { return m_icons; }
    ImageList* SmallIcons() const { return m_smallIcons; }
    ImageList* ColumnHeaderIcons() const { return m_headerIcons; }

    // The first row from `start` (1-based) whose text (or cell, or tag) equals the text, or begins with
    // it in partial mode, without regard to case; nullptr when none.
    ListItem* FindItem(const QString& text, int where = lvwText, int start = 1, int match = lvwWholeWord) const;
    // The row at a point of the control (twips), nullptr when none.
    ListItem* HitTest(int xTwips, int yTwips) const;

    // Dragging and dropping. OLEDragMode 1 (automatic): a row dragged with the left button leaves the
    // view as its text. OLEDropMode 1 (manual): text dropped on the view raises OLEDragDrop with the
    // drop point in twips of the control; Effect (1 copy, 2 move) may be changed by the handler.
    int OLEDragMode() const { return m_oleDragMode; }
    void SetOLEDragMode(int mode);
    int OLEDropMode() const { return m_oleDropMode; }
    void SetOLEDropMode(int mode);
    // The data a drag of the row carries: its text.
    static QMimeData* DragData(const ListItem& item);

    QTreeWidget* Tree() const { return m_tree; }

signals:
    void ColumnClick(forms::ColumnHeader* header);
    void ItemClick(forms::ListItem* item);
    void ItemCheck(forms::ListItem* item);
    void OLEDragDrop(const QString& Data, int& Effect, int Button, int Shift, float X, float Y);

private:
    friend class ColumnHeader;
    friend class ColumnHeaders;
    friend class ListItem;
    friend class ListItems;
    friend class ListSubItem;
    friend class ListViewRow;
    void sortNow() const;
    void ensureSorted() const;
    void markUnsorted();
    ListItem* itemOf(QTreeWidgetItem* row) const;
    QIcon iconFor(const QVariant& which, ImageList* list) const;
    void applyAlignment(int column);
    void applyPalette();

    QTreeWidget* m_tree;
    ColumnHeaders m_columns;
    ListItems m_items;
    QHash<QString, ListItem*> m_keys; // case-folded key
    int m_viewMode = lvwReport;
    bool m_hideSelection = true;
    bool m_gridLines = false;
    QAbstractItemDelegate* m_gridDelegate = nullptr;
    QAbstractItemDelegate* m_plainDelegate = nullptr;
    bool m_fullRowSelect = false;
    bool m_multiSelect = false;
    int m_labelEdit = lvwAutomatic;
    bool m_checkboxes = false;
    bool m_sorted = false;
    int m_sortKey = 0;
    int m_sortOrder = lvwAscending;
    mutable bool m_sortDirty = false;
    bool m_sortScheduled = false;
    ImageList* m_icons = nullptr;
    ImageList* m_smallIcons = nullptr;
    ImageList* m_headerIcons = nullptr;
    int m_oleDragMode = 0;
    int m_oleDropMode = 0;
    class DragDrop;
    DragDrop* m_dragDrop = nullptr;
};

} // namespace forms
