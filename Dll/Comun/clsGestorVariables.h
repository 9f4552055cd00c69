#pragma once
// Named text values and the replacement of their marks in stored texts: "{$NAME$}" gives the value,
// "{$NAME+n$}" and "{$NAME-n$}" the value plus or minus n. One instance per owner; owners register
// EJERCICIO with their exercise and pass every text they load through strReemplazarVariables.
#include "vb/Collection.h"

#include <QString>

namespace Comun {

class clsGestorVariables {
public:
    clsGestorVariables();

    // Registers a variable under its upper-cased, stripped name. A name already registered shows a
    // box titled "booAgregarVariable" and gives False; the first value stays.
    bool booAgregarVariable(const QString& p_strNombre, const QString& p_strValor);

    // The text with the marks of the registered variables replaced. Per variable and operator only the
    // first distinct offset mark is handled; a failure shows a box titled "strReemplazarVariables"
    // and gives the text unchanged.
    QString strReemplazarVariables(const QString& p_strCadena) const;

private:
    // One entry per variable in registration order: a collection with "NOMBRE" and "VALOR", keyed by
    // the name.
    vb::Collection colVariables;
    // The operators of a mark: "", "+", "-".
    vb::Collection colOperadores;
};

} // namespace Comun
