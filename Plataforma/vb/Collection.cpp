#include "vb/Collection.h"

#include "vb/Conversions.h"

#include <algorithm>
#include <utility>

namespace vb {

namespace {
constexpr int kIndexThreshold = 16;
constexpr int kFirstCapacity = 4;
const QString kCollectionSource = QStringLiteral("Collection");

char32_t asciiFolded(char16_t u)
{
    return u >= u'A' && u <= u'Z' ? char32_t(u + 32) : char32_t(u);
}

char32_t folded(char16_t u)
{
    return u < 0x80 ? asciiFolded(u) : QChar::toCaseFolded(char32_t(u));
}

// Keys equal without case have the same length and the same last unit once folded, unless that
// unit is part of a surrogate pair: a bit of the collection's key mask made of both, 0 for such a
// key (which sets no bit, and is looked for by a scan).
quint32 keyBit(qsizetype n, char16_t last)
{
    if (QChar::isSurrogate(last))
        return 0;
    return quint32(1) << ((quint32(folded(last)) * 7u + quint32(n)) & 31u);
}
} // namespace

Collection::Collection(const Collection& other)
    : m_items(other.m_items), m_keyed(other.m_keyed), m_keyBits(other.m_keyBits)
{
}

Collection& Collection::operator=(const Collection& other)
{
    if (this != &other) {
        m_items = other.m_items;
        m_keyed = other.m_keyed;
        m_keyBits = other.m_keyBits;
        m_index.reset();
    }
    return *this;
}

// Folds as QString::compare with Qt::CaseInsensitive does, unit by unit: a high surrogate as it is,
// the low surrogate after it as the folded code point of the pair, any other unit folded.
size_t Collection::KeyHash(const QString& key)
{
    size_t h = 14695981039346656037ULL;
    const QChar* p = key.constData();
    const qsizetype n = key.size();
    char16_t last = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        char32_t c = u;
        if (u < 0x80) {
            c = asciiFolded(u);
        } else if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(last)) {
            c = QChar::toCaseFolded(QChar::surrogateToUcs4(last, u));
        } else if (!QChar::isHighSurrogate(u)) {
            c = QChar::toCaseFolded(c);
        }
        last = u;
        h = (h ^ c) * 1099511628211ULL;
    }
    return h;
}

void Collection::rebuildIndex() const
{
    m_index = std::make_unique<QMultiHash<size_t, int>>();
    m_index->reserve(m_keyed);
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_items[i].key.isEmpty())
            m_index->insert(KeyHash(m_items[i].key), i);
}

int Collection::find(const QString& key) const
{
    if (key.isEmpty() || m_keyed == 0)
        return -1;
    if (m_items.size() <= kIndexThreshold) {
        // Keys equal without case have the same length and the same last unit once folded (unless
        // it is part of a surrogate pair): a cheap test before the comparison, and the key's bit.
        const qsizetype n = key.size();
        const char16_t last = key.at(n - 1).unicode();
        const quint32 bit = keyBit(n, last);
        if (bit != 0 && (m_keyBits & bit) == 0)
            return -1;
        const char32_t lastFolded = bit == 0 ? 0 : folded(last);
        for (int i = 0; i < m_items.size(); ++i) {
            const QString& k = m_items[i].key;
            if (k.size() != n)
                continue;
            if (bit != 0) {
                const char16_t u = k.at(n - 1).unicode();
                if (u != last && folded(u) != lastFolded)
                    continue;
            }
            if (k == key || k.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    if (!m_index)
        rebuildIndex();
    const size_t h = KeyHash(key);
    for (auto it = m_index->constFind(h); it != m_index->cend() && it.key() == h; ++it) {
        const QString& k = m_items[it.value()].key;
        if (k.size() == key.size() && (k == key || k.compare(key, Qt::CaseInsensitive) == 0))
            return it.value();
    }
    return -1;
}

int Collection::IndexOf(const QString& key, qsizetype& pista) const
{
    if (pista >= 0 && pista < m_items.size() && m_items[pista].key == key)
        return int(pista) + 1;
    const int i = find(key) + 1;
    if (i != 0)
        pista = i - 1;
    return i;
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

void Collection::insertAt(int pos, QVariant item, const QString& key)
{
    // Room for a few items at once rather than growing item by item.
    if (m_items.capacity() == 0)
        m_items.reserve(kFirstCapacity);
    if (pos == m_items.size())
        m_items.emplaceBack(key, std::move(item)); // made in place
    else
        m_items.insert(pos, Entry{key, std::move(item)});
    if (!key.isEmpty()) {
        ++m_keyed;
        m_keyBits |= keyBit(key.size(), key.at(key.size() - 1).unicode());
    }
    if (m_index) {
        if (pos == m_items.size() - 1) {
            if (!key.isEmpty())
                m_index->insert(KeyHash(key), pos);
        } else {
            m_index.reset();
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

void Collection::Add(QVariant&& item, const QString& key)
{
    if (!key.isEmpty() && find(key) >= 0)
        Raise(errDuplicateKey, kCollectionSource);
    insertAt(int(m_items.size()), std::move(item), key);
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

bool Collection::MoveToEnd(const QString& key, QVariant&& value)
{
    const int i = find(key);
    if (i < 0)
        return false;
    const int last = int(m_items.size()) - 1;
    if (i == last) {
        // Same place; the key's spelling may change but not its folded form, so the index holds.
        m_items[i].key = key;
        m_items[i].value = std::move(value);
        return true;
    }
    // The items after it move up one place, in place, and it takes the last.
    Entry* items = m_items.data();
    std::rotate(items + i, items + i + 1, items + last + 1);
    items[last].key = key;
    items[last].value = std::move(value);
    // The index follows the move: the same keys, at their new places.
    if (m_index)
        for (auto it = m_index->begin(); it != m_index->end(); ++it) {
            int& pos = it.value();
            if (pos == i)
                pos = last;
            else if (pos > i)
                --pos;
        }
    return true;
}

void Collection::Remove(int index)
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    if (!m_items[index - 1].key.isEmpty())
        --m_keyed;
    m_items.removeAt(index - 1);
    m_index.reset();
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
    m_index.reset();
    m_keyed = 0;
    m_keyBits = 0;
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
QVariant ToVariant(CollectionPtr&& c)
{
    return MoveIntoVariant(std::move(c));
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
