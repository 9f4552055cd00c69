#pragma once
// What the import manager library is to the rest: the component that titles its boxes, the message
// keys its manager and wizard look up in the configuration table IMPORTACION_MENSAJES, and the
// chance it gives the window loop when one of its objects is released.
#include "vb/MessageService.h"

#include <QStringList>

namespace DKLIB_GIMP {

// "DKLIB_GIMP": the title of the boxes that have none of their own.
const vb::Componente& Componente();

// Every message key the library looks up (its own and those its error tree and progress windows
// read), each once; the reference database holds both texts of each.
const QStringList& MessageKeys();

// Lets pending events run once, when there is an event loop to run them.
void LetEventsRun();

} // namespace DKLIB_GIMP
