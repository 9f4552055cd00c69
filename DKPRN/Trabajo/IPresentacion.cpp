/*
 * Defines the output stage interface's virtual destructor out of line.
 */
#include "Trabajo/IPresentacion.h"

namespace DKPRN_Trabajo {

IPresentacion::~IPresentacion() = default;

} // namespace DKPRN_Trabajo
