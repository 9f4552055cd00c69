#pragma once
// A small list of key values (key and value texts, keys without regard to case).
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_GERR {

class clsIdentificacion {
public:
    // Trims and upper-cases both texts (written back) and adds the value under the key; a key
    // already held shows "La clave ... ya existe en la lista de claves" and gives false.
    bool booAgregarClave(QString& p_strCampo, QString& p_strValorCampo);
    bool booAgregarClave(const QString& p_strCampo, const QString& p_strValorCampo);
    // The value under the key trimmed and upper-cased (written back), or "" after the box
    // "La clave ... no existe en la lista de claves".
    QString strValorClave(QString& p_strCampo) const;
    QString strValorClave(const QString& p_strCampo) const;

private:
    vb::Collection colClaves;
};

} // namespace DKLIB_GERR
