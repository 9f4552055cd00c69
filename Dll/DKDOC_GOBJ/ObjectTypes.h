#pragma once
// What the object definitions and their manager share: the four memory types, the key of a counter
// or box number in the collections they fill, the error of a missing object and the text of the box
// about a property of unknown type.
#include <QString>
#include <cstdint>

namespace DKDOC_GOBJ {

inline const QString kLNG = QStringLiteral("LNG");
inline const QString kCUR = QStringLiteral("CUR");
inline const QString kBOO = QStringLiteral("BOO");
inline const QString kSTR = QStringLiteral("STR");

// "K_" and the number.
QString Clave(int32_t numero);

// Run-time error 91, as a missing object variable raises it.
[[noreturn]] void SinObjeto();

QString TextoTipoDesconocido(const QString& p_strPropiedad, const QString& p_strObjeto, const QString& p_strTipo);

} // namespace DKDOC_GOBJ
