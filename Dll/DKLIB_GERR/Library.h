#pragma once
// What every class of the error library shares: its component (the title of its untitled boxes),
// the information box its procedures show, the error of a missing object and the blank test.
#include "vb/MessageService.h"

#include <QString>

namespace DKLIB_GERR {

inline vb::Componente Componente()
{
    return vb::Componente::De(QStringLiteral("DKLIB_GERR"));
}

// A box with an OK button and the icon of the message's kind.
void Informar(int p_intIcono, const QString& p_strTexto, const QString& p_strTitulo = QString());

// Raises run-time error 91 (an object reference that is not set).
[[noreturn]] void ObjetoNoEstablecido(const QString& p_strOrigen = QString());

// True for a text of blanks only (or none).
bool EnBlanco(const QString& p_strTexto);

// Language: "E" selects Basque, anything else Spanish.
inline bool EsEuskera(const QString& p_strIdioma)
{
    return p_strIdioma == QLatin1String("E");
}

} // namespace DKLIB_GERR
