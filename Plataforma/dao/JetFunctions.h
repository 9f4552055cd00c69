#pragma once
// The text comparison named JET and the functions of the engine's SQL, registered on every connection.
#include <QString>

struct sqlite3;

namespace dao {

// Registers the collation JET (without regard to case, "Ñ" after "N"), the LIKE of the engine
// ("*", "?", "#" and [lists]) and the JET_ functions the translated SQL calls.
void RegisterJetFunctions(sqlite3* db);

// Compares two texts as the collation JET does (<0, 0, >0).
int JetCompare(const QString& a, const QString& b);

// The engine's LIKE: "*" any run, "?" one character, "#" one digit, "[abc]", "[a-z]", "[!abc]";
// letters compared without regard to case.
bool JetLike(const QString& text, const QString& pattern);

} // namespace dao
