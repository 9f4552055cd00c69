#pragma once
// What a list column asks of the object that holds it: the language in which it picks its field
// name. The presentation manager is one such owner; any list that reuses the columns can be another.
#include <QString>

namespace DKLIB_DEZI {

class ColumnOwner {
public:
    virtual ~ColumnOwner() = default;
    // "C" Spanish; any other code gives the Basque texts.
    virtual QString IdiomaColumnas() const = 0;
};

} // namespace DKLIB_DEZI
