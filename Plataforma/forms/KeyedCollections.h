#pragma once
// What the keyed collections of the common controls share (column headers, sub-items, tree nodes):
// elements kept in order of addition, reached from 1 or by a key compared without case.
// KeyedList keeps an index of the keys beside the elements, so that a look-up by key does not
// walk the list (a tree of thousands of keyed nodes would otherwise take quadratic time to fill).
#include "forms/FormErrors.h"
#include "vb/Collection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <type_traits>

namespace forms {

// The form in which keys are compared.
inline QString KeyOf(const QString& key)
{
    return key.toCaseFolded();
}

// A key as the index of a KeyedList holds it: hashed and compared without case as the program's
// collections hash and compare keys, so that neither a look-up nor an addition makes a folded copy of
// the key. The hash is worked out once, with the key: the index compares hashes before texts, and
// grows without hashing again.
struct IndexKey {
    explicit IndexKey(const QString& key) : text(key), hash(vb::Collection::KeyHash(key)) {}
    QString text;
    size_t hash;
    friend bool operator==(const IndexKey& a, const IndexKey& b)
    {
        return a.hash == b.hash && a.text.size() == b.text.size() && a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    }
    friend size_t qHash(const IndexKey& k, size_t seed) noexcept { return k.hash ^ seed; }
};

// Elements in order of addition with an index of their keys (compared without case). An element's
// key must not change while it is in the list; an empty key is not indexed.
template <class T>
class KeyedList {
public:
    using Ptr = std::shared_ptr<T>;
    using const_iterator = typename QList<Ptr>::const_iterator;

    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const Ptr& operator[](qsizetype i) const { return m_list[i]; }
    const_iterator begin() const { return m_list.cbegin(); }
    const_iterator end() const { return m_list.cend(); }

    // The caller has checked that the key (if any) is not taken.
    void append(const Ptr& e)
    {
        m_list.append(e);
        if (!e->Key().isEmpty())
            m_keys.insert(IndexKey{e->Key()}, e.get());
    }
    template <class Pred>
    qsizetype removeIf(Pred pred)
    {
        const qsizetype n = m_list.removeIf([&](const Ptr& e) {
            if (!pred(e))
                return false;
            if (!e->Key().isEmpty())
                m_keys.remove(IndexKey{e->Key()});
            return true;
        });
        return n;
    }
    void clear()
    {
        m_list.clear();
        m_keys.clear();
    }
    // The element with the key, nullptr when none; an empty key finds nothing.
    T* find(const QString& key) const { return key.isEmpty() ? nullptr : m_keys.value(IndexKey{key}, nullptr); }
    // 0-based position of an element, -1 when it is not here.
    qsizetype indexOf(const T* e) const
    {
        for (qsizetype i = 0; i < m_list.size(); ++i)
            if (m_list[i].get() == e)
                return i;
        return -1;
    }

private:
    QList<Ptr> m_list;
    QHash<IndexKey, T*> m_keys;
};

// The element at a 1-based position; error 35600 outside.
template <class T>
T* ElementAt(const KeyedList<T>& list, int index)
{
    if (index < 1 || index > int(list.size()))
        RaiseError(errIndexOutOfBounds);
    return list[index - 1].get();
}
template <class T>
T* ElementAt(const QList<std::shared_ptr<T>>& list, int index)
{
    if (index < 1 || index > int(list.size()))
        RaiseError(errIndexOutOfBounds);
    return list[index - 1].get();
}

// The element with the key, nullptr when none; an empty key finds nothing.
template <class T>
T* FindByKey(const KeyedList<T>& list, const QString& key)
{
    return list.find(key);
}
// The same on a plain list, by walking it: for short lists only.
template <class T>
T* FindByKey(const QList<std::shared_ptr<T>>& list, const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    const QString k = KeyOf(key);
    for (const auto& e : list)
        if (KeyOf(e->Key()) == k)
            return e.get();
    return nullptr;
}

// The element with the key; error 35601 when none.
template <class List>
auto ElementByKey(const List& list, const QString& key)
{
    if (auto* e = FindByKey(list, key))
        return e;
    RaiseError(errElementNotFound);
}

// Error 35602 when the key (not empty) is taken.
template <class List>
void CheckKeyUnique(const List& list, const QString& key)
{
    if (FindByKey(list, key))
        RaiseError(errKeyNotUnique);
}

template <class List>
auto Elements(const List& list)
{
    using T = typename std::remove_reference_t<decltype(*list.begin())>::element_type;
    QList<T*> out;
    out.reserve(list.size());
    for (const auto& e : list)
        out.append(e.get());
    return out;
}

} // namespace forms
