#pragma once
// Form of the VAT identification number of a trader of another member state: given the member-state
// code and the number without it, whether the number has a length allowed for that state and, for
// the states whose numbers are digits only, whether every character is a digit. Nothing is examined
// when a value is set; booValidarNifIntracomunitario checks the values stored at that moment.
#include <QString>

namespace DKLIB_VAL7 {

class ClsValNifIntra {
public:
    bool booValidarNifIntracomunitario();

    void strCodPais(const QString& valor) { m_strCodPais = valor; }
    QString strCodPais() const { return m_strCodPais; }
    void strNifIntraComunitario(const QString& valor) { m_strNifIntraComunitario = valor; }
    QString strNifIntraComunitario() const { return m_strNifIntraComunitario; }

private:
    // True when every character is a digit 0 to 9 (an empty number too).
    static bool ComprobarNumeroNif(const QString& numero);

    QString m_strCodPais = QStringLiteral("DK");
    QString m_strNifIntraComunitario;
};

} // namespace DKLIB_VAL7
