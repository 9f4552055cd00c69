#pragma once
// The ordered, 1-based collection the program's procedures pass around: each item a QVariant, optionally
// under a text key compared without regard to case ("ñ" and "Ñ" are one key) and never trimmed.
// Look-up by position and by key are separate: a key "1" is a key. A duplicate key fails with error 457
// and leaves the collection unchanged; a missing key fails with error 5 and a missing position with 9.
// Collections are shared by reference (CollectionPtr), as the program's procedures expect.
#include "vb/RuntimeError.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <utility>

namespace vb {

// Base of every object held in a collection item (by shared pointer).
class Object {
public:
    virtual ~Object() = default;
};
using ObjectPtr = std::shared_ptr<Object>;

class Collection;
using CollectionPtr = std::shared_ptr<Collection>;

class Collection {
public:
    Collection() = default;
    Collection(const Collection& other);
    Collection& operator=(const Collection& other);
    Collection(Collection&&) noexcept = default;
    Collection& operator=(Collection&&) noexcept = default;

    // A new empty collection, shared (its block kept by the thread for the next one once freed).
    static CollectionPtr New();

    int Count() const { return int(m_items.size()); }
    // Makes room for n items, so that filling a collection of known size (a row of fields) allocates once.
    void Reserve(int n)
    {
        if (n > m_items.capacity())
            m_items.reserve(n);
    }
    bool IsEmpty() const { return m_items.isEmpty(); }

    // Adds at the end, or before / after an existing item given by position (int) or key (QString).
    // At most one of before / after may be given.
    void Add(const QVariant& item, const QString& key = QString(), const QVariant& before = QVariant(),
             const QVariant& after = QVariant());
    // The same at the end, taking the item over rather than copying it.
    void Add(QVariant&& item, const QString& key = QString());

    // Item by 1-based position (error 9 when out of range) or by key (error 5 when missing).
    const QVariant& Item(int index) const;
    const QVariant& Item(const QString& key) const;
    // Replaces the value of an existing item in place (same position, same key).
    void SetItem(int index, const QVariant& value);
    void SetItem(const QString& key, const QVariant& value);
    // Gives the item of the key a new value and moves it to the end under the key as given, as
    // Remove(key) and then Add(value, key) would; false, with nothing changed and the value not taken,
    // when no item has the key.
    bool MoveToEnd(const QString& key, QVariant&& value);

    void Remove(int index);
    void Remove(const QString& key);
    void Clear();

    // Look-ups that do not raise.
    bool Contains(const QString& key) const { return find(key) >= 0; }
    int IndexOf(const QString& key) const { return find(key) + 1; } // 0 when missing
    // IndexOf trying first the place `pista` (0-based) where the caller found the key last:
    // collections of one shape hold their keys in the same places, and keys are unique whatever
    // their case, so the key spelt exactly there is the item a look-up would find. `pista` follows
    // the key found.
    int IndexOf(const QString& key, qsizetype& pista) const;
    QString KeyAt(int index) const;                                 // "" for an item without key

    // Typed helpers for the common item kinds.
    CollectionPtr ItemCollection(int index) const;
    CollectionPtr ItemCollection(const QString& key) const;
    QString ItemText(int index) const;
    QString ItemText(const QString& key) const;

    // An item's key. Its text is held once for all the items that take it from one text (the rows
    // that one query reads share their field names), with the key mask's bit and the index's hash
    // of it worked out once; copies share it. A text given as a key again and again (a field name)
    // is kept for the rest of the run, and then its copies are not counted. Empty for no key.
    class Key {
    public:
        Key() noexcept = default;
        Key(const QString& text); // NOLINT(google-explicit-constructor): items are written {key, value}
        Key(const Key& other) noexcept : m_p(other.m_p)
        {
            if (m_p)
                acquire(m_p);
        }
        Key(Key&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
        Key& operator=(const Key& other) noexcept
        {
            Key(other).swap(*this);
            return *this;
        }
        Key& operator=(Key&& other) noexcept
        {
            Key(std::move(other)).swap(*this);
            return *this;
        }
        ~Key() { release(m_p); }
        void swap(Key& other) noexcept { std::swap(m_p, other.m_p); }

        const QString& text() const noexcept { return m_p ? m_p->text : emptyText(); }
        operator const QString&() const noexcept { return text(); }
        bool isEmpty() const noexcept { return m_p == nullptr; }

        // Spelt the same (as QString's == compares).
        friend bool operator==(const Key& a, const Key& b) { return a.m_p == b.m_p || a.text() == b.text(); }
        friend bool operator==(const Key& a, const QString& b) { return a.text() == b; }
        friend bool operator==(const QString& a, const Key& b) { return a == b.text(); }
        friend bool operator!=(const Key& a, const Key& b) { return !(a == b); }
        friend bool operator!=(const Key& a, const QString& b) { return !(a == b); }
        friend bool operator!=(const QString& a, const Key& b) { return !(a == b); }

    private:
        friend class Collection;
        static constexpr int kKept = -1; // the count of a key kept for the rest of the run
        struct Shared {
            std::atomic<int> ref;
            QString text;
            quint32 bit; // keyBit of the text
            size_t hash; // KeyHash of the text
        };
        static const QString& emptyText() noexcept;
        static void acquire(Shared* p) noexcept
        {
            int c = p->ref.load(std::memory_order_relaxed);
            while (c != kKept && !p->ref.compare_exchange_weak(c, c + 1, std::memory_order_relaxed))
                ;
        }
        static void release(Shared* p) noexcept
        {
            if (!p)
                return;
            int c = p->ref.load(std::memory_order_relaxed);
            while (c != kKept) {
                if (p->ref.compare_exchange_weak(c, c - 1, std::memory_order_acq_rel, std::memory_order_relaxed)) {
                    if (c == 1)
                        delete p;
                    return;
                }
            }
        }
        static void keep(Shared* p) noexcept;
        struct ThreadEnd;
        Shared* m_p = nullptr;
    };

    // Iteration over the items in order.
    struct Entry {
        Key key;
        QVariant value;
    };
    class const_iterator {
    public:
        using It = QList<Entry>::const_iterator;
        explicit const_iterator(It it) : m_it(it) {}
        const QVariant& operator*() const { return m_it->value; }
        const QVariant* operator->() const { return &m_it->value; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator& o) const { return m_it == o.m_it; }
        const QString& key() const { return m_it->key.text(); }

    private:
        It m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }
    const QList<Entry>& Entries() const { return m_items; }

    // The form under which keys are compared.
    static QString NormalizeKey(const QString& key) { return key.toCaseFolded(); }
    // A hash of a key that two keys equal without regard to case share (as QString::compare with
    // Qt::CaseInsensitive sees them), computed without making a folded copy.
    static size_t KeyHash(const QString& key);

private:
    int find(const QString& key) const;               // 0-based, -1 when missing
    int find(const Key& key) const;                   // the same for a key an item would hold
    int resolvePosition(const QVariant& where) const; // 0-based position of before/after, raises
    void insertAt(int pos, QVariant&& item, Key&& key);
    void rebuildIndex() const;

    QList<Entry> m_items;
    // Key index (KeyHash to position), built only for larger collections when a key is looked up;
    // small ones are scanned. None while it is not built: a row of fields carries one pointer for it.
    mutable std::unique_ptr<QMultiHash<size_t, int>> m_index;
    int m_keyed = 0;
    // One bit (keyBit) for each key the collection held since it was last emptied: a key whose bit
    // is not set is not there, with no scan (the check of a new key, made at every Add, mostly).
    quint32 m_keyBits = 0;
};

// Wraps a collection reference into an item value, and back (nothing when the item holds none).
QVariant ToVariant(const CollectionPtr& c);
QVariant ToVariant(CollectionPtr&& c); // the reference taken over
CollectionPtr ToCollection(const QVariant& v);
QVariant ToVariant(const ObjectPtr& o);
ObjectPtr ToObject(const QVariant& v);
template <class T>
std::shared_ptr<T> ToObjectAs(const QVariant& v)
{
    return std::dynamic_pointer_cast<T>(ToObject(v));
}

} // namespace vb

// A shared pointer moves as its bytes: a QVariant keeps it inline rather than in a block of its own.
Q_DECLARE_TYPEINFO(vb::CollectionPtr, Q_RELOCATABLE_TYPE);
// A key is a pointer to what it shares, and an item a key and a QVariant: both move as their bytes when
// the list grows or closes up.
Q_DECLARE_TYPEINFO(vb::Collection::Key, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vb::Collection::Entry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vb::ObjectPtr, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(vb::CollectionPtr)
Q_DECLARE_METATYPE(vb::ObjectPtr)
