/*
 * Maintains the capped, newest-first page list.
 */
#include "DKLIB_GAYU/HistoryList.h"

namespace DKLIB_GAYU {

bool HistoryList::Add(const QString& address, const QString& title, const QString& frame)
{
    if (!m_entries.isEmpty() && m_entries.first().tag.contains(address, Qt::CaseSensitive))
        return false;
    // Making room before the prepend keeps the limit: nine entries drop to eight, then the new one
    // makes nine.
    while (m_entries.size() >= kMaxEntries)
        m_entries.removeLast();
    m_entries.prepend({title, address, frame});
    return true;
}

void HistoryList::RemoveFirst()
{
    if (!m_entries.isEmpty())
        m_entries.removeFirst();
}

} // namespace DKLIB_GAYU
