#pragma once
// A history list of the help window (back or forward): the pages most recent first, each with its
// title, its address (the entry's tag) and the frame it was shown in, nine at most.
#include <QList>
#include <QString>

namespace DKLIB_GAYU {

struct HistoryEntry {
    QString titulo;
    QString tag;
    QString frame;
};

class HistoryList {
public:
    static constexpr int kMaxEntries = 9;

    // Puts a page at the head, dropping the oldest entries beyond the ninth. Nothing is added, and
    // false comes back, when the address occurs (with case) in the address at the head.
    bool Add(const QString& address, const QString& title, const QString& frame);
    // Removes the entry at the head (nothing when empty).
    void RemoveFirst();
    void Clear() { m_entries.clear(); }
    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    // Entry i, from 1 (the head).
    const HistoryEntry& Entry(int i) const { return m_entries.at(i - 1); }
    const QList<HistoryEntry>& Entries() const { return m_entries; }

private:
    QList<HistoryEntry> m_entries;
};

} // namespace DKLIB_GAYU
