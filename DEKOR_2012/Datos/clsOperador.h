#pragma once
// The counterparties of each declarant in OPERADORES, kept in step with its operations and
// rectifications: an entry is (declarant, country, VAT number) with the name last saved for it; it is
// added or renamed when a record naming it is stored, and removed when no operation or rectification
// (either side) of the declarant names that country and number any more. The kind tells which
// counterparty of the record is meant: "O" an operation's, "RD" a rectification's declared one, "RR"
// its rectified one.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

#include <memory>

namespace DEKOR_2012_Datos {

// Whether the statements store the text as it is: not empty, no blank at either end, within the
// property's length (0: none).
bool booTextoIntacto(const QString& p_strTexto, int32_t p_lngLongitud);
// Whether the text holds only ASCII letters, digits and blanks, which the text collation compares
// as their capitals.
bool booTextoSimple(const QString& p_strTexto);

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

    // The entries an import stored, so that whether a counterparty is stored is answered without a
    // look-up. Once, when the first counterparty of a declarant is recorded, OPERADORES is asked
    // whether it holds any entry of the declarant: when none, the entries recorded since are the only
    // ones and the answer is whether one of the same country and number was recorded. Only for
    // values the statements store unchanged (no blanks at either end, not cut to the property's
    // length) made of ASCII letters, digits and blanks, which the text collation compares as their
    // capitals; any other value, a record that could not be stored, a removal, another declarant or
    // another database leaves the answer to the table from then on (until the next declarant). In
    // use while an Ambito lives; between, nothing else must write OPERADORES.
    class Memoria {
    public:
        Memoria();
        ~Memoria();
        Memoria(const Memoria&) = delete;
        Memoria& operator=(const Memoria&) = delete;

        // Makes the memory the one the records consult while it lives.
        class Ambito {
        public:
            explicit Ambito(Memoria& p_Memoria);
            ~Ambito();
            Ambito(const Ambito&) = delete;
            Ambito& operator=(const Ambito&) = delete;

        private:
            Memoria* m_Anterior;
        };

    private:
        friend class clsOperador;
        struct Datos;
        std::unique_ptr<Datos> d;
    };

private:
    // Whether the entry exists (p_booAlta) or whether a record of the declarant names it.
    bool booOperadorUtilizado(const QString& p_strNifDecl, const QString& p_strNif, const QString& p_strCodPais,
                              bool p_booAlta);
};

} // namespace DEKOR_2012_Datos
