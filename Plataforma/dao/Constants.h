#pragma once
// Option and type numbers of the database layer, with the values the program's procedures pass.

namespace dao {

// Record set types.
constexpr int dbOpenTable = 1;
constexpr int dbOpenDynaset = 2;
constexpr int dbOpenSnapshot = 4;
constexpr int dbOpenForwardOnly = 8;

// Options of OpenRecordset and Execute.
constexpr int dbReadOnly = 4;
constexpr int dbConsistent = 32;
constexpr int dbFailOnError = 128;
constexpr int dbForwardOnly = 256;
constexpr int dbSeeChanges = 512;

// Lock types (accepted, record sets are never updatable).
constexpr int dbOptimistic = 3;

// Field types.
constexpr int dbBoolean = 1;
constexpr int dbByte = 2;
constexpr int dbInteger = 3;
constexpr int dbLong = 4;
constexpr int dbCurrency = 5;
constexpr int dbSingle = 6;
constexpr int dbDouble = 7;
constexpr int dbDate = 8;
constexpr int dbBinary = 9;
constexpr int dbText = 10;
constexpr int dbLongBinary = 11;
constexpr int dbMemo = 12;

} // namespace dao
