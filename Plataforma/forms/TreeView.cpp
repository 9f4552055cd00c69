#include "forms/TreeView.h"

#include "forms/Application.h"
#include "forms/FocusMarkedTree.h"
#include "forms/FormErrors.h"
#include "forms/ImageList.h"
#include "forms/KeyedCollections.h"

#include <QEvent>
#include <QHeaderView>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

#include <utility>
#include <vector>

namespace forms {

namespace {

// Memory for the items of the trees, taken in blocks of many: a tree of many nodes makes one
// allocation per block instead of one per node (and the allocator does not sort its free chunks for
// each). A freed item's place is reused; the blocks go once no item is left. Used by the GUI thread
// only; never destroyed, so that an item deleted late at exit still finds it.
class ItemPool {
public:
    explicit ItemPool(size_t size) : m_size((size + kAlign - 1) / kAlign * kAlign) {}
    void* Take()
    {
        void* p = m_free;
        if (p) {
            m_free = *static_cast<void**>(p);
        } else {
            if (m_blocks.empty() || m_used == kPerBlock) {
                const size_t bytes = m_size * kPerBlock;
                m_blocks.push_back(::operator new(bytes));
                m_used = 0;
            }
            p = static_cast<char*>(m_blocks.back()) + m_size * m_used++;
        }
        ++m_live;
        return p;
    }
    void Give(void* p)
    {
        *static_cast<void**>(p) = m_free;
        m_free = p;
        if (--m_live > 0)
            return;
        for (void* b : m_blocks)
            ::operator delete(b);
        m_blocks.clear();
        m_free = nullptr;
    }

private:
    static constexpr size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr size_t kPerBlock = 256;
    size_t m_size;
    std::vector<void*> m_blocks;
    size_t m_used = 0;
    size_t m_live = 0;
    void* m_free = nullptr;
};

} // namespace

// The tree's item, which holds its node and shows the picture of the node's image from the tree's
// image list when it is painted, rather than keeping it in a list of roles of its own: one allocation
// for item and node, none for the picture, in a large tree.
class NodeItem final : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;
    NodeItem(TreeView* tree, const QString& key) : QTreeWidgetItem(Type), node(tree, this, key) {}
    static void* operator new(size_t) { return Pool().Take(); }
    static void operator delete(void* p) { Pool().Give(p); }
    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == Qt::DecorationRole) {
            // The image was checked against the list when it was given; a list changed since then
            // shows no picture rather than failing a paint.
            try {
                ImageList* list = node.m_tree->GetImageList();
                const QVariant& image = node.m_image;
                if (!list || !image.isValid() || image.isNull() ||
                    (image.typeId() == QMetaType::QString ? image.toString().isEmpty() : ToInt(image) == 0))
                    return QVariant();
                return list->Icon(image);
            } catch (const std::exception&) {
                return QVariant();
            }
        }
        return QTreeWidgetItem::data(column, role);
    }
    void changed() { emitDataChanged(); }
    Node node;

private:
    static ItemPool& Pool()
    {
        static ItemPool* pool = new ItemPool(sizeof(NodeItem));
        return *pool;
    }
};

// ---- Node -------------------------------------------------------------------------------------

QString Node::Text() const
{
    return m_item->text(0);
}
void Node::SetText(const QString& text)
{
    m_item->setText(0, text);
}

void Node::SetImage(const QVariant& image)
{
    m_tree->iconFor(image); // an image that the list does not hold is an error
    m_image = image;
    static_cast<NodeItem*>(m_item)->changed();
}

bool Node::Expanded() const
{
    // A node of a batch that has not reached the view yet answers what it was asked to be.
    return m_item->childCount() > 0 && m_item->treeWidget() ? m_item->isExpanded() : m_expanded;
}
void Node::SetExpanded(bool expanded)
{
    m_expanded = expanded;
    // A childless node is expanded in the view when its first child comes; one that had children may
    // still be expanded there, and a collapse reaches it.
    if (!expanded || m_item->childCount() > 0)
        m_item->setExpanded(expanded);
}
bool Node::Selected() const
{
    return m_item->isSelected();
}

void Node::SetSelected(bool selected)
{
    m_tree->m_nodes.FlushBatch();
    if (selected)
        m_tree->m_tree->setCurrentItem(m_item);
    else
        m_item->setSelected(false);
}

bool Node::Bold() const
{
    return m_item->font(0).bold();
}

void Node::SetBold(bool bold)
{
    QFont f = m_item->font(0);
    f.setBold(bold);
    m_item->setFont(0, f);
}

qint64 Node::ForeColor() const
{
    QBrush b = m_item->foreground(0);
    return b.style() == Qt::NoBrush ? m_tree->ForeColor() : ColorToVB(b.color());
}

void Node::SetForeColor(qint64 vbColor)
{
    m_item->setForeground(0, ColorFromVB(vbColor));
}

int Node::Index() const
{
    const auto& nodes = m_tree->m_nodes.m_nodes;
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[i].get() == this)
            return i + 1;
    return 0;
}

Node* Node::Parent() const
{
    m_tree->m_nodes.FlushBatch();
    return m_tree->nodeOf(m_item->parent());
}
int Node::Children() const
{
    m_tree->m_nodes.FlushBatch();
    return m_item->childCount();
}
Node* Node::Child() const
{
    m_tree->m_nodes.FlushBatch();
    return m_item->childCount() > 0 ? m_tree->nodeOf(m_item->child(0)) : nullptr;
}

Node* Node::Next() const
{
    m_tree->m_nodes.FlushBatch();
    QTreeWidgetItem* p = m_item->parent();
    if (p) {
        int i = p->indexOfChild(m_item);
        return i + 1 < p->childCount() ? m_tree->nodeOf(p->child(i + 1)) : nullptr;
    }
    QTreeWidget* t = m_tree->m_tree;
    int i = t->indexOfTopLevelItem(m_item);
    return i + 1 < t->topLevelItemCount() ? m_tree->nodeOf(t->topLevelItem(i + 1)) : nullptr;
}

Node* Node::Root() const
{
    m_tree->m_nodes.FlushBatch();
    QTreeWidgetItem* i = m_item;
    while (i->parent())
        i = i->parent();
    return m_tree->nodeOf(i);
}

QList<Node*> Node::ChildNodes() const
{
    m_tree->m_nodes.FlushBatch();
    QList<Node*> list;
    for (int i = 0; i < m_item->childCount(); ++i)
        list.append(m_tree->nodeOf(m_item->child(i)));
    return list;
}

void Node::EnsureVisible()
{
    m_tree->m_nodes.FlushBatch();
    for (QTreeWidgetItem* p = m_item->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_tree->m_tree->scrollToItem(m_item);
}

// ---- Nodes ------------------------------------------------------------------------------------

Node* Nodes::Item(int index) const
{
    return ElementAt(m_nodes, index);
}
Node* Nodes::Item(const QString& key) const
{
    return ElementByKey(m_nodes, key);
}
bool Nodes::Exists(const QString& key) const
{
    return FindByKey(m_nodes, key) != nullptr;
}

Node* Nodes::Add(const QVariant& relative, int relationship, const QString& key, const QString& text,
                 const QVariant& image)
{
    if (Exists(key))
        RaiseError(errKeyNotUnique);
    bool numericKey = false;
    key.toInt(&numericKey);
    if (numericKey)
        RaiseError(errInvalidKey);
    Node* rel = nullptr;
    if (relative.typeId() == QMetaType::QString) {
        const QString relativeKey = relative.toString();
        if (!relativeKey.isEmpty())
            rel = Item(relativeKey);
    } else if (relative.isValid() && !relative.isNull()) {
        rel = Item(ToInt(relative));
    }
    if (relationship < tvwFirst || relationship > tvwChild)
        RaiseError(errInvalidPropertyValue);
    m_tree->iconFor(image); // an image that the list does not hold is an error
    // Only additions at the end of the top level or of a node's children wait in a batch.
    const bool waits = m_batch && (rel ? relationship == tvwChild : relationship != tvwFirst);
    if (!waits)
        FlushBatch();

    // The item is complete before it enters the tree: the view hears of it once, as a new row.
    auto* item = new NodeItem(m_tree, key);
    item->setText(0, text);
    Node* node = &item->node;
    node->m_image = image;
    QTreeWidget* t = m_tree->m_tree;
    if (waits) {
        // Under a node that waits itself the item goes at once: the view sees neither yet.
        if (rel && !rel->m_item->treeWidget())
            rel->m_item->addChild(item);
        else
            m_waiting.append(std::pair(rel ? rel->m_item : nullptr, item));
        m_batchNodes.append(node);
    } else if (!rel) {
        if (relationship == tvwFirst)
            t->insertTopLevelItem(0, item);
        else
            t->addTopLevelItem(item);
    } else if (relationship == tvwChild) {
        rel->m_item->addChild(item);
    } else {
        QTreeWidgetItem* parent = rel->m_item->parent();
        int pos = parent ? parent->indexOfChild(rel->m_item) : t->indexOfTopLevelItem(rel->m_item);
        int count = parent ? parent->childCount() : t->topLevelItemCount();
        int at = relationship == tvwFirst  ? 0
                 : relationship == tvwLast ? count
                 : relationship == tvwNext ? pos + 1
                                           : pos;
        if (parent)
            parent->insertChild(at, item);
        else
            t->insertTopLevelItem(at, item);
    }
    // Not owned: the item deletes the node.
    m_nodes.append(std::shared_ptr<Node>(std::shared_ptr<Node>(), node));
    // A parent expanded while it had no children opens for its first one.
    if (QTreeWidgetItem* parent = item->parent(); parent && parent->childCount() == 1)
        if (Node* p = m_tree->nodeOf(parent); p && p->m_expanded)
            parent->setExpanded(true);
    return node;
}

void Nodes::FlushBatch()
{
    if (m_batchNodes.isEmpty())
        return;
    // Taken out first: what a slot of the view's signals does to the tree starts a batch of its own.
    auto waiting = std::exchange(m_waiting, {});
    auto batchNodes = std::exchange(m_batchNodes, {});
    QTreeWidget* t = m_tree->m_tree;
    QList<QTreeWidgetItem*> run;
    for (qsizetype i = 0; i < waiting.size();) {
        QTreeWidgetItem* parent = waiting[i].first;
        run.clear();
        for (; i < waiting.size() && waiting[i].first == parent; ++i)
            run.append(waiting[i].second);
        if (parent)
            parent->addChildren(run);
        else
            t->addTopLevelItems(run);
        if (Node* p = m_tree->nodeOf(parent); p && p->m_expanded)
            parent->setExpanded(true);
    }
    // The view keeps the expanded state of the new nodes that have children.
    for (Node* n : batchNodes)
        if (n->m_expanded && n->m_item->childCount() > 0)
            n->m_item->setExpanded(true);
    // The lists keep their room for the next batch.
    if (m_batchNodes.isEmpty()) {
        waiting.clear();
        batchNodes.clear();
        m_waiting.swap(waiting);
        m_batchNodes.swap(batchNodes);
    }
}

void Nodes::Remove(const QVariant& indexOrKey)
{
    FlushBatch();
    Node* n = indexOrKey.typeId() == QMetaType::QString ? Item(indexOrKey.toString()) : Item(ToInt(indexOrKey));
    // The node and every node under it leave the collection.
    QList<QTreeWidgetItem*> gone{n->m_item};
    for (int i = 0; i < int(gone.size()); ++i)
        for (int c = 0; c < gone[i]->childCount(); ++c)
            gone.append(gone[i]->child(c));
    const QSet<QTreeWidgetItem*> goneSet(gone.cbegin(), gone.cend());
    QTreeWidgetItem* top = gone.first();
    m_nodes.removeIf([&](const std::shared_ptr<Node>& x) { return goneSet.contains(x->m_item); });
    delete top;
}

void Nodes::Clear()
{
    FlushBatch();
    m_tree->m_tree->clear();
    m_nodes.clear();
}

QList<Node*> Nodes::All() const
{
    return Elements(m_nodes);
}

// ---- TreeView ---------------------------------------------------------------------------------

TreeView::TreeView(const ControlInit& init) : WidgetControl(init, new FocusMarkedTree(init.container)), m_nodes(this)
{
    m_tree = static_cast<QTreeWidget*>(Widget());
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // The one column is as wide as its longest shown node: a long text is scrolled to sideways,
    // never cut with an ellipsis. It is fitted after the changes of one pass of the event loop, and
    // a hidden tree when it shows, so that loading many nodes measures them once.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setResizeContentsPrecision(-1);
    m_tree->setTextElideMode(Qt::ElideNone);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QAbstractItemModel* model = m_tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { fitWidthLater(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { fitWidthLater(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { fitWidthLater(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { fitWidthLater(); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this] { fitWidthLater(); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this] { fitWidthLater(); });
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setIconSize(QSize(16, 16));
    WatchEvents(m_tree->viewport());
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit NodeClick(nodeOf(item));
        emit Click();
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        Node* node = nodeOf(item);
        if (node)
            node->m_expanded = true;
        emit Expand(node);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        Node* node = nodeOf(item);
        if (node)
            node->m_expanded = false;
        emit Collapse(node);
    });
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DefineProperty(QStringLiteral("LineStyle"), &TreeView::LineStyle, &TreeView::SetLineStyle);
    DefineProperty(QStringLiteral("Indentation"), &TreeView::Indentation, &TreeView::SetIndentation);
}

TreeView::~TreeView()
{
    if (m_tree) {
        m_nodes.FlushBatch();
        m_tree->model()->disconnect(this);
        m_tree->clear();
    }
}

void TreeView::fitWidthLater()
{
    m_widthToFit = true;
    if (m_fitQueued || !m_tree->isVisible())
        return;
    m_fitQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_fitQueued = false;
        fitWidth();
    });
}

void TreeView::fitWidth()
{
    if (!m_widthToFit || !m_tree->isVisible())
        return;
    m_widthToFit = false;
    m_tree->resizeColumnToContents(0);
}

bool TreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::Show)
        fitWidth();
    return WidgetControl::eventFilter(watched, event);
}

Node* TreeView::nodeOf(QTreeWidgetItem* item) const
{
    return item && item->type() == NodeItem::Type ? &static_cast<NodeItem*>(item)->node : nullptr;
}

QIcon TreeView::iconFor(const QVariant& image) const
{
    if (!image.isValid() || image.isNull())
        return {};
    if (image.typeId() == QMetaType::QString ? image.toString().isEmpty() : ToInt(image) == 0)
        return {};
    if (!m_images)
        RaiseError(errImageListNotSet);
    return m_images->Icon(image);
}

Node* TreeView::SelectedItem() const
{
    return nodeOf(m_tree->currentItem());
}

void TreeView::SetSelectedItem(Node* node)
{
    m_nodes.FlushBatch();
    m_tree->setCurrentItem(node ? node->m_item : nullptr);
}

void TreeView::SetLineStyle(int style)
{
    if (style != tvwTreeLines && style != tvwRootLines)
        RaiseError(errInvalidPropertyValue);
    m_lineStyle = style;
    m_tree->setRootIsDecorated(true);
}

int TreeView::Indentation() const
{
    return ToTwips(m_tree->indentation());
}
void TreeView::SetIndentation(int twips)
{
    m_tree->setIndentation(ToPixels(twips));
}

} // namespace forms
