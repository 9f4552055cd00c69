#pragma once
// The WHERE conditions of the list windows, built from their filter collections. Each filter entry is
// a collection with "VALOR", "CAMPO" and "OPERADOR" (the declarations list adds "TIPO_VALOR", "STR" or
// "LNG"), kept under its field's name in the order last stored. Text values reach the condition
// between single quotes with every quote inside doubled.
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Listas {

// A text as an SQL literal: between single quotes, each quote inside doubled.
QString SqlText(const QString& p_strTexto);

// The bound of a name filter entry: its value, except for the upper bound ("NOMBRE_HASTA"): nothing
// for "Z", else the character whose Windows-1252 code follows the value's first character, so that
// every name beginning with the chosen letter is included ("D" gives "E", "Ñ" gives "Ò").
QString NameBound(const QString& p_strCampo, const QString& p_strValor);

// The declarants list's condition: each entry with a bound as CAMPO OPERADOR 'bound', joined by
// " AND "; empty when no entry has a bound.
QString NameFilterCondition(const vb::Collection& p_colAcotacion);

// The declarations list's condition: NIF ='nif' followed by each condition as CAMPO OPERADOR value
// (quoted for "STR", bare otherwise), joined by " AND ".
QString DeclarationFilterCondition(const QString& p_strNif, const vb::Collection& p_colCondiciones);

// The period code of an entry of the period filter by its item data: 1 to 4 "1T" to "4T", 5 to 16
// "01" to "12", 17 "0A"; anything else gives no code.
QString PeriodCodeOfEntry(int p_intItemData);

// A new filter entry.
vb::CollectionPtr FilterEntry(const QVariant& p_varValor, const QString& p_strCampo, const QString& p_strOperador,
                              const QString& p_strTipoValor = QString());

// Stores the entry under its field's name, after removing the one stored there (its absence is no
// error): a changed entry moves to the end.
void StoreFilterEntry(vb::Collection& p_colFiltro, const vb::CollectionPtr& p_colEntrada, const QString& p_strCampo);

} // namespace DEKOR_2012_Listas
