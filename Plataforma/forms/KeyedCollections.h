#pragma once
// What the keyed collections of the common controls share (column headers, sub-items, tree nodes):
// elements kept in order of addition, reached from 1 or by a key compared without case.
#include "forms/FormErrors.h"

#include <QList>
#include <QString>
#include <memory>

namespace forms {

// The form in which keys are compared.
inline QString KeyOf(const QString& key)
{
    return key.toCaseFolded();
}

// The element at a 1-based position; error 35600 outside.
template <class T>
T* ElementAt(const QList<std::shared_ptr<T>>& list, int index)
{
    if (index < 1 || index > int(list.size()))
        RaiseError(errIndexOutOfBounds);
    return list[index - 1].get();
}

// The element with the key, nullptr when none; an empty key finds nothing.
template <class T>
T* FindByKey(const QList<std::shared_ptr<T>>& list, const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    for (const auto& e : list)
        if (KeyOf(e->Key()) == KeyOf(key))
            return e.get();
    return nullptr;
}

// The element with the key; error 35601 when none.
template <class T>
T* ElementByKey(const QList<std::shared_ptr<T>>& list, const QString& key)
{
    if (T* e = FindByKey(list, key))
        return e;
    RaiseError(errElementNotFound);
}

// Error 35602 when the key (not empty) is taken.
template <class T>
void CheckKeyUnique(const QList<std::shared_ptr<T>>& list, const QString& key)
{
    if (FindByKey(list, key))
        RaiseError(errKeyNotUnique);
}

template <class T>
QList<T*> Elements(const QList<std::shared_ptr<T>>& list)
{
    QList<T*> out;
    for (const auto& e : list)
        out.append(e.get());
    return out;
}

} // namespace forms
