#pragma once
// A Spanish bank account number in its four parts (entity, branch, two control digits, account):
// the control digits are computed from the other parts by the customer account code rule and
// compared with the given ones.
#include <QString>

namespace DKLIB_VAL7 {

class clsValBanco {
public:
    // Each part is stored with at least its width of digits, zeros in front (entity 12 is 0012); a
    // longer number keeps all its digits, and a text that is not a whole number is kept as given.
    void strEntidad(const QString& valor);
    void strSucursal(const QString& valor);
    void strDC(const QString& valor);
    void strCuenta(const QString& valor);
    QString strEntidad() const { return m_strEntidad; }
    QString strSucursal() const { return m_strSucursal; }
    QString strDC() const { return m_strDC; }
    QString strCuenta() const { return m_strCuenta; }

    // False when the entity or the account reads as zero or a part holds anything but digits;
    // otherwise whether the control digits computed from the parts equal strDC.
    bool booValidar() const;

private:
    bool booCalcularDC(QString& dc) const;

    QString m_strEntidad = QStringLiteral("0000");
    QString m_strSucursal = QStringLiteral("0000");
    QString m_strDC = QStringLiteral("00");
    QString m_strCuenta = QStringLiteral("0000000000");
};

} // namespace DKLIB_VAL7
