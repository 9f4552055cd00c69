#pragma once
// The fifteen named texts of the print options: what the caller sets before the options window is
// shown and reads after the user accepted. Six of them are remembered between uses in section
// "OPCIONES IMPRESION" of TZK.INI of the Windows folder.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_DEZI {

class PrintParameters {
public:
    // The fifteen keys with their first values, in order.
    PrintParameters();

    // The value under the key (compared without case); a key that is not one of the fifteen shows
    // "No existe la clave: " + key titled "Get Parametros" and gives "".
    QString strValorParametro(const QString& p_strParametro) const;
    // Replaces the value under the key; a key that is not one of the fifteen shows "Intentaba
    // insertar una Clave " + key + " incorrecta" titled "Let Parametro" and adds nothing.
    void strValorParametro(const QString& p_strParametro, const QString& p_strValor);
    int Count() const { return m_colParametros.Count(); }

    // Reads the six remembered keys ("LOC", "INT", "ADM", "IMP", "OPCPDF", "ABRIRPDF"), with their
    // defaults when absent; writes them back.
    void LeerOpcionesINI();
    void GuardarOpcionesINI();

private:
    vb::Collection m_colParametros;
};

} // namespace DKLIB_DEZI
