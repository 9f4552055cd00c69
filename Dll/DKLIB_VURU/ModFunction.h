#pragma once
// Column and sequence procedures shared by the engine's classes: fixed-width columns of the lines that
// describe formats, and the order of record kinds in a data file's listing.
#include "DKLIB_VURU/Componente.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKLIB_VURU::ModFunction {

// The text left-aligned in a column of the width: padded with blanks when shorter; when longer, its
// first characters if p_booTruncar, else unchanged. A failure shows its description in a plain box of
// the component and answers the text built so far.
QString strColumnaTexto(int16_t p_intLongitud, const QString& p_strTexto, bool p_booTruncar,
                        const vb::Componente& p_Componente = ComponenteVURU());

// The number right-aligned in a column of the width: blanks for 0, the leftmost digits when longer.
// Failures are passed over.
QString strColumnaNumero(int32_t p_lngValor, const QVariant& p_varLongitud);

// The order of record kinds "INI", "DEC", "FIR" in a listing: True when the record may stand where it
// stands, the state (" ", "I", "D") then moved on; a refusal leaves the state as it was.
bool booSecuenciaRegistros(const QString& p_strTipoRegistro, QString& p_strEstado,
                           const vb::Componente& p_Componente = ComponenteVURU());

} // namespace DKLIB_VURU::ModFunction
