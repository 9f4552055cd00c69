#include "vb/Collection.h"

namespace vb {

namespace {
constexpr int kIndexThreshold = 16;
const QString kCollectionSource = QStringLiteral("Collection");
} // namespace

Collection::Collection(const Collection& other) : m_items(other.m_items), m_keyed(other.m_keyed) {}

Collection& Collection::operator=(const Collection& other)
{
    if (this != &other) {
        m_items = other.m_items;
        m_keyed = other.m_keyed;
        m_index.clear();
        m_indexValid = false;
    }
    return *this;
}

void Collection::rebuildIndex() const
{
    m_index.clear();
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_items[i].key.isEmpty())
            m_index.insert(NormalizeKey(m_items[i].key), i);
    m_indexValid = true;
}

int Collection::find(const QString& key) const
{
    if (key.isEmpty() || m_keyed == 0)
        return -1;
    if (m_items.size() <= kIndexThreshold) {
        for (int i = 0; i < m_items.size(); ++i) {
            const QString& k = m_items[i].key;
            if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    if (!m_indexValid)
        rebuildIndex();
    return m_index.value(NormalizeKey(key), -1);
}

int Collection::resolvePosition(const QVariant& where) const
{
    if (where.typeId() == QMetaType::QString) {
        int i = find(where.toString());
        if (i < 0)
            Raise(errInvalidCall, kCollectionSource);
        return i;
    }
    bool ok = false;
    int n = where.toInt(&ok);
    if (!ok || n < 1 || n > m_items.size())
        Raise(errSubscript, kCollectionSource);
    return n - 1;
}

void Collection::insertAt(int pos, const QVariant& item, const QString& key)
{
    m_items.insert(pos, Entry{key, item});
    if (!key.isEmpty())
        ++m_keyed;
    if (m_indexValid) {
        if (pos == m_items.size() - 1) {
            if (!key.isEmpty())
                m_index.insert(NormalizeKey(key), pos);
        } else {
            m_indexValid = false;
        }
    }
}

void Collection::Add(const QVariant& item, const QString& key, const QVariant& before, const QVariant& after)
{
    if (before.isValid() && after.isValid())
        Raise(errInvalidCall, kCollectionSource);
    if (!key.isEmpty() && find(key) >= 0)
        Raise(errDuplicateKey, kCollectionSource);
    int pos = int(m_items.size());
    if (before.isValid())
        pos = resolvePosition(before);
    else if (after.isValid())
        pos = resolvePosition(after) + 1;
    insertAt(pos, item, key);
}

const QVariant& Collection::Item(int index) const
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    return m_items[index - 1].value;
}

const QVariant& Collection::Item(const QString& key) const
{
    int i = find(key);
    if (i < 0)
        Raise(errInvalidCall, kCollectionSource);
    return m_items[i].value;
}

void Collection::SetItem(int index, const QVariant& value)
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    m_items[index - 1].value = value;
}

void Collection::SetItem(const QString& key, const QVariant& value)
{
    int i = find(key);
    if (i < 0)
        Raise(errInvalidCall, kCollectionSource);
    m_items[i].value = value;
}

void Collection::Remove(int index)
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    if (!m_items[index - 1].key.isEmpty())
        --m_keyed;
    m_items.removeAt(index - 1);
    m_indexValid = false;
}

void Collection::Remove(const QString& key)
{
    int i = find(key);
    if (i < 0)
        Raise(errInvalidCall, kCollectionSource);
    Remove(i + 1);
}

void Collection::Clear()
{
    m_items.clear();
    m_index.clear();
    m_indexValid = false;
    m_keyed = 0;
}

QString Collection::KeyAt(int index) const
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    return m_items[index - 1].key;
}

CollectionPtr Collection::ItemCollection(int index) const
{
    return ToCollection(Item(index));
}
CollectionPtr Collection::ItemCollection(const QString& key) const
{
    return ToCollection(Item(key));
}
QString Collection::ItemText(int index) const
{
    return Item(index).toString();
}
QString Collection::ItemText(const QString& key) const
{
    return Item(key).toString();
}

QVariant ToVariant(const CollectionPtr& c)
{
    return QVariant::fromValue(c);
}
CollectionPtr ToCollection(const QVariant& v)
{
    if (v.canConvert<CollectionPtr>() && v.userType() == qMetaTypeId<CollectionPtr>())
        return v.value<CollectionPtr>();
    return nullptr;
}
QVariant ToVariant(const ObjectPtr& o)
{
    return QVariant::fromValue(o);
}
ObjectPtr ToObject(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<ObjectPtr>())
        return v.value<ObjectPtr>();
    return nullptr;
}

} // namespace vb
