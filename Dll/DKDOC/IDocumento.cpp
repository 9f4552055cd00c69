/*
 * Gives each new document its own, still unloaded, period manager.
 */
#include "DKDOC/IDocumento.h"

#include "DKDOC/clsGestorPeriodos.h"

namespace DKDOC {

IDocumento::IDocumento() : objPeriodo(std::make_shared<clsGestorPeriodos>()) {}

IDocumento::~IDocumento() = default;

} // namespace DKDOC
