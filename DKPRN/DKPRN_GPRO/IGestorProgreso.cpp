/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "DKPRN_GPRO/IGestorProgreso.h"

namespace DKPRN_GPRO {

IGestorProgreso::~IGestorProgreso() = default;

} // namespace DKPRN_GPRO
