#pragma once
// The tree view with its image list: nodes added at the top level or beside or under the node with a
// given key, each with key, text and picture; expanded state; a node's parent and children. Nodes(i)
// counts from 1 in the order the nodes were added. Keys are unique and compared without case.
#include "forms/Control.h"
#include "forms/KeyedCollections.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace forms {

class ImageList;
class TreeView;
class NodeItem;

// Where Nodes.Add places a node relative to another one.
enum TreeRelationshipConstants : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
enum TreeLineStyleConstants : int { tvwTreeLines = 0, tvwRootLines = 1 };

class Node {
public:
    QString Key() const { return m_key; }
    QString Text() const;
    void SetText(const QString& text);
    // Index or key of a picture of the tree's image list; an empty value for none.
    QVariant Image() const { return m_image; }
    void SetImage(const QVariant& image);
    bool Expanded() const;
    void SetExpanded(bool expanded);
    bool Selected() const;
    void SetSelected(bool selected);
    QString Tag() const { return m_tag; }
    void SetTag(const QString& tag) { m_tag = tag; }
    bool Bold() const;
    void SetBold(bool bold);
    qint64 ForeColor() const;
    void SetForeColor(qint64 vbColor);
    // Position in the order of addition, from 1.
    int Index() const;
    Node* Parent() const;
    int Children() const;
    Node* Child() const; // first child, nullptr when none
    Node* Next() const;  // next sibling
    Node* Root() const;
    QList<Node*> ChildNodes() const;
    void EnsureVisible();
    QTreeWidgetItem* Item() const { return m_item; }

private:
    friend class Nodes;
    friend class TreeView;
    friend class NodeItem;
    Node(TreeView* tree, QTreeWidgetItem* item, const QString& key) : m_tree(tree), m_item(item), m_key(key) {}
    TreeView* m_tree;
    QTreeWidgetItem* m_item;
    QString m_key;
    QVariant m_image;
    QString m_tag;
    // The expanded state asked for. The view keeps it only for nodes with children: a childless node
    // keeps it here and hands it to the view when its first child comes (a view that records every
    // expanded leaf of a large tree spends more on that than on the leaves themselves).
    bool m_expanded = false;
};

class Nodes {
public:
    int Count() const { return int(m_nodes.size()); }
    // By 1-based order of addition (35600) or key (35601).
    Node* Item(int index) const;
    Node* Item(const QString& key) const;
    bool Exists(const QString& key) const;
    // Adds a node. Without a relative node it goes at the top level (last); otherwise `relative` (a key
    // or index) names the node and `relationship` says where: tvwChild as its last child, tvwLast /
    // tvwFirst as the last / first of its siblings, tvwNext / tvwPrevious right after / before it.
    Node* Add(const QVariant& relative = QVariant(), int relationship = tvwLast, const QString& key = QString(),
              const QString& text = QString(), const QVariant& image = QVariant());
    // Removes a node and everything under it.
    void Remove(const QVariant& indexOrKey);
    void Clear();
    QList<Node*> All() const;

    // A batch of additions: from BeginBatch to EndBatch, nodes added at the end of the top level or as
    // the last child of a node reach the view together when the batch is flushed (FlushBatch, EndBatch,
    // or any change other than such an addition), one notice of new rows for each parent instead of one
    // for each node, as a long file is read into the tree. What the nodes answer is the same either way
    // (a question about where a node stands flushes the batch first); only the view lags behind.
    void BeginBatch() { m_batch = true; }
    void FlushBatch();
    void EndBatch()
    {
        FlushBatch();
        m_batch = false;
    }

private:
    friend class TreeView;
    friend class Node;
    explicit Nodes(TreeView* tree) : m_tree(tree) {}
    TreeView* m_tree;
    // Order of addition. Each node lives in its item and goes with it: the list holds it without
    // owning it.
    KeyedList<Node> m_nodes;
    bool m_batch = false;
    // The nodes of the open batch that wait for the view, with the item they go under (none for the
    // top level), in order of addition; and every node of the batch, those under a waiting node too.
    QList<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>> m_waiting;
    QList<Node*> m_batchNodes;
};

class TreeView : public WidgetControl {
    Q_OBJECT
public:
    explicit TreeView(const ControlInit& init);
    ~TreeView() override;
    Nodes& GetNodes() { return m_nodes; }
    void SetImageList(ImageList* list) { m_images = list; }
    ImageList* GetImageList() const { return m_images; }
    Node* SelectedItem() const;
    void SetSelectedItem(Node* node);
    int LineStyle() const { return m_lineStyle; }
    void SetLineStyle(int style);
    int Indentation() const;
    void SetIndentation(int twips);
    QTreeWidget* Tree() const { return m_tree; }

signals:
    void NodeClick(forms::Node* node);
    void Expand(forms::Node* node);
    void Collapse(forms::Node* node);

private:
    friend class Node;
    friend class Nodes;
    Node* nodeOf(QTreeWidgetItem* item) const;
    QIcon iconFor(const QVariant& image) const;
    // Fits the column to the nodes shown once the event loop runs (a hidden tree when it shows).
    void fitWidthLater();
    void fitWidth();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTreeWidget* m_tree;
    Nodes m_nodes;
    ImageList* m_images = nullptr;
    int m_lineStyle = tvwTreeLines;
    bool m_widthToFit = false;
    bool m_fitQueued = false;
};

} // namespace forms
