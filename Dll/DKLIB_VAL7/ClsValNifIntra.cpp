#include "DKLIB_VAL7/ClsValNifIntra.h"

#include "vb/Conversions.h"

#include <QList>

namespace DKLIB_VAL7 {

namespace {
struct Regla {
    const char* codigos;   // member-state codes separated by blanks
    QList<int> longitudes; // allowed lengths of the number, in order
    bool soloDigitos;      // digits only; otherwise the characters are not examined
};

// Irish numbers have eight characters, or nine (seven digits and two letters) for those issued
// from 2013 on.
const QList<Regla>& reglas()
{
    static const QList<Regla> r = {
        {"DK FI LU SI HU MT", {8}, true},
        {"CZ", {8, 9, 10}, true},
        {"IE", {8, 9}, false},
        {"AT CY", {9}, false},
        {"DE EL PT EE", {9}, true},
        {"BG", {9, 10}, true},
        {"LT", {9, 12}, true},
        {"PL SK BE", {10}, true},
        {"RO", {2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"FR", {11}, false},
        {"IT LV HR", {11}, true},
        {"NL", {12}, false},
        {"SE", {12}, true},
        {"GB", {5, 9, 12}, false},
    };
    return r;
}

const Regla* reglaDe(const QString& codigo)
{
    if (codigo.size() != 2)
        return nullptr;
    for (const Regla& r : reglas()) {
        // Exact, case-sensitive match: only upper-case codes are known. Each code has two letters
        // and one blank after it but the last.
        for (const char* c = r.codigos; c[0] != '\0' && c[1] != '\0'; c += c[2] == ' ' ? 3 : 2)
            if (codigo[0] == QLatin1Char(c[0]) && codigo[1] == QLatin1Char(c[1]))
                return &r;
    }
    return nullptr;
}
} // namespace

bool ClsValNifIntra::ComprobarNumeroNif(const QString& numero)
{
    for (QChar c : numero)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool ClsValNifIntra::booValidarNifIntracomunitario()
{
    const QString numero = vb::Trim(m_strNifIntraComunitario);
    const Regla* regla = reglaDe(vb::Trim(m_strCodPais));
    if (!regla)
        return false;
    if (regla->soloDigitos && !ComprobarNumeroNif(numero))
        return false;
    return regla->longitudes.contains(int(numero.size()));
}

} // namespace DKLIB_VAL7
