#include "forms/TreeView.h"

#include "forms/Application.h"
#include "forms/FormErrors.h"
#include "forms/ImageList.h"
#include "forms/KeyedCollections.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QSet>
#include <QTreeWidget>

namespace forms {

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;
} // namespace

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
    m_item->setIcon(0, m_tree->iconFor(image));
    m_image = image;
}

bool Node::Expanded() const
{
    return m_item->isExpanded();
}
void Node::SetExpanded(bool expanded)
{
    m_item->setExpanded(expanded);
}
bool Node::Selected() const
{
    return m_item->isSelected();
}

void Node::SetSelected(bool selected)
{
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
    return m_tree->nodeOf(m_item->parent());
}
int Node::Children() const
{
    return m_item->childCount();
}
Node* Node::Child() const
{
    return m_item->childCount() > 0 ? m_tree->nodeOf(m_item->child(0)) : nullptr;
}

Node* Node::Next() const
{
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
    QTreeWidgetItem* i = m_item;
    while (i->parent())
        i = i->parent();
    return m_tree->nodeOf(i);
}

QList<Node*> Node::ChildNodes() const
{
    QList<Node*> list;
    for (int i = 0; i < m_item->childCount(); ++i)
        list.append(m_tree->nodeOf(m_item->child(i)));
    return list;
}

void Node::EnsureVisible()
{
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
    bool hasRelative = relative.isValid() && !relative.isNull() &&
                       !(relative.typeId() == QMetaType::QString && relative.toString().isEmpty());
    if (hasRelative)
        rel = relative.typeId() == QMetaType::QString ? Item(relative.toString()) : Item(ToInt(relative));
    if (relationship < tvwFirst || relationship > tvwChild)
        RaiseError(errInvalidPropertyValue);
    QIcon icon = m_tree->iconFor(image);

    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, icon);
    QTreeWidget* t = m_tree->m_tree;
    if (!rel) {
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
    std::shared_ptr<Node> node(new Node(m_tree, item, key));
    node->m_image = image;
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(node.get())));
    m_nodes.append(node);
    return node.get();
}

void Nodes::Remove(const QVariant& indexOrKey)
{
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
    m_tree->m_tree->clear();
    m_nodes.clear();
}

QList<Node*> Nodes::All() const
{
    return Elements(m_nodes);
}

// ---- TreeView ---------------------------------------------------------------------------------

TreeView::TreeView(const ControlInit& init) : WidgetControl(init, new QTreeWidget(init.container)), m_nodes(this)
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
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { emit Expand(nodeOf(item)); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { emit Collapse(nodeOf(item)); });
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
    return item ? static_cast<Node*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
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
