#pragma once
// Run-time errors of the form and control library, with the numbers the program's procedures expect.
#include "vb/RuntimeError.h"

#include <QString>

namespace forms {

enum ErrorNumber : int {
    errWrongArguments = 450,      // wrong number of arguments or invalid property assignment
    errControlArrayElement = 340, // control array element does not exist
    errNotAnArray = 343,          // object is not an array
    errAlreadyLoaded = 360,       // object already loaded
    errCannotUnload = 362,        // controls created at design time cannot be unloaded
    errInvalidPropertyValue = 380,
    errInvalidPropertyIndex = 381,
    errReadOnlyProperty = 383,
    errWriteOnlyProperty = 394,
    errAlreadyShown = 400, // form already displayed; cannot show modally
    errPrinter = 482,      // printer error (also: no printer installed)
    errControlNotFound = 730,
    errInvalidRow = 30009,       // flex grid: invalid Row value
    errInvalidCol = 30010,       // flex grid: invalid Col value
    errRemoveLastRow = 30015,    // flex grid: the last non-fixed row cannot be removed
    errIndexOutOfBounds = 35600, // common controls: index out of bounds
    errElementNotFound = 35601,  // common controls: element not found
    errKeyNotUnique = 35602,     // common controls: key is not unique in collection
    errInvalidKey = 35603,       // common controls: invalid key
    errImageListNotSet = 35613,  // common controls: the image list must be set before it is used
};

// Raises a library error with its standard description; `detail` names the element when given.
[[noreturn]] void RaiseError(int number, const QString& detail = QString());
// The standard description of a library error number.
QString ErrorDescription(int number, const QString& detail = QString());

} // namespace forms
