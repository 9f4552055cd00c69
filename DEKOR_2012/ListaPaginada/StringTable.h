#pragma once
// The texts of the paged list control and its dialogs, by number: Spanish from 101, Basque with the
// same number plus 100 (the control's language offset).
#include <QString>

namespace DEKOR_2012_ListaPaginada {

// The text of that number; "" for a number the table does not hold.
QString ListText(int number);

} // namespace DEKOR_2012_ListaPaginada
