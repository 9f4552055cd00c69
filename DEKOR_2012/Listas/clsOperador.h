#pragma once
// The counterparties of each declarant in OPERADORES, kept in step with its operations and
// rectifications: an entry is (declarant, country, VAT number) with the name last saved for it; it is
// added or renamed when a record naming it is stored, and removed when no operation or rectification
// (either side) of the declarant names that country and number any more. The kind tells which
// counterparty of the record is meant: "O" an operation's, "RD" a rectification's declared one, "RR"
// its rectified one.
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Listas {

class clsOperador {
public:
    // Records the counterparty of the record of p_colDatos (with "DECLARANTE"), writing its
    // combined key (country, blank, VAT number, upper case) into the record first: a new entry, or
    // the stored entry of that country and number renamed to the record's name. True when the entry
    // is in the table afterwards; False for an unknown kind.
    bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strTipo);
    // Removes the counterparty of the record of p_colDatos unless some operation or rectification
    // of the declarant, in any declaration, still names it. True when nothing failed.
    bool booELIMINAR(vb::Collection& p_colDatos, QString& p_strTipo);

private:
    // Whether the entry exists (p_booAlta) or whether a record of the declarant names it.
    bool booOperadorUtilizado(const QString& p_strNifDecl, const QString& p_strNif, const QString& p_strCodPais,
                              bool p_booAlta);
};

} // namespace DEKOR_2012_Listas
