#pragma once
// The application's bank-data recorder, which the presentation manager holds for the payment-method
// notice: the notice writes a declaration's identification and bank data into it, then asks it to
// store them. What it stores and where is the application's.
#include <QString>
#include <cstdint>

namespace DKLIB_DEZI {

class BankDataRecorder {
public:
    virtual ~BankDataRecorder() = default;
    virtual void strNif(const QString& p_strValor) = 0;
    virtual void strCuenta(const QString& p_strValor) = 0;
    virtual void strDC(const QString& p_strValor) = 0;
    virtual void strEntidad(const QString& p_strValor) = 0;
    virtual void strSucursal(const QString& p_strValor) = 0;
    virtual void strIdioma(const QString& p_strValor) = 0;
    virtual void lngEjercicio(int32_t p_lngValor) = 0;
    virtual void strPeriodo(const QString& p_strValor) = 0;
    virtual void lngContador(int32_t p_lngValor) = 0;
    virtual void strModelo(const QString& p_strValor) = 0;
    // Stores the values written; True on success.
    virtual bool booMEM_BAS() = 0;
};

} // namespace DKLIB_DEZI
