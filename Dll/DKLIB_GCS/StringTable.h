#pragma once
// The library's string table: the texts of the backup contents report by number, Spanish from 101
// and Basque from 201 (a text base of 100 or 200 plus offsets 1 to 10).
#include <QString>

namespace DKLIB_GCS {

inline constexpr int kBaseCastellano = 100;
inline constexpr int kBaseEuskera = 200;

// The text of that number; empty for a number the table does not hold.
QString ResourceString(int id);

} // namespace DKLIB_GCS
