#pragma once
// Spanish vehicle registration plates: a prefix of up to two letters, a number of up to six digits
// and a suffix of up to three letters, with an optional separator after the prefix. The layout the
// parts form is recognised, and for the provincial layouts the prefix must be a provincial code.
// The text is taken exactly as given; lower-case letters are no letters here.
#include "DKLIB_VAL7/clsValTexto.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsValMatricula : public clsValTexto {
public:
    clsValMatricula();

    // The plate with separators: the one after the prefix, else "-".
    QString strMatriculaS() const;
    // Prefix, digits and suffix joined as read.
    QString strMatricula() const;
    int16_t intNum_Car_Prefijo() const { return fmt() ? m_intNum_Car_Prefijo : 0; }
    int16_t intNum_Digitos() const { return fmt() ? m_intNum_Digitos : 0; }
    int16_t intNum_Car_Sufijo() const { return fmt() ? m_intNum_Car_Sufijo : 0; }
    // Characters accepted as separator after the prefix; "" accepts any character that is not a
    // letter A to Z, a blank or a digit. A change analyses the given value again.
    void strSeparadores_Validos(const QString& valor);
    QString strSeparadores_Validos() const { return m_strSeparadores_Validos; }
    // Layout code ("2N", "2E", "2R", "2C", "11" ... "15") and provincial code of the last analysis,
    // answered whatever the verdicts.
    QString strFormato() const { return m_strFormato; }
    QString strProvincia() const { return m_strProvincia; }
    QString strPrefijo() const { return fmt() ? m_strPrefijo : QString(); }
    bool booHay_Separador() const { return fmt() && m_booHay_Separador; }
    bool booHay_Espacio_Sufijo() const { return fmt() && m_booHay_Espacio_Sufijo; }
    bool booHay_Espacio_Prefijo() const { return fmt() && m_booHay_Espacio_Prefijo; }
    QString strDigitos() const { return fmt() ? m_strDigitos : QString(); }
    // "0" when no separator follows the prefix.
    QString strSeparador() const { return fmt() ? m_strSeparador : QString(); }
    QString strSufijo() const { return fmt() ? m_strSufijo : QString(); }

private:
    void Iniciar_Propiedades() override;
    bool Analizar() override;
    // Part readers: from a 1-based position they return the position after the part (and after a
    // separator taken), or 0 when the part fails.
    int Analizar_Prefijo(int inicio);
    int Analizar_Digitos(int inicio);
    int Analizar_Sufijo(int inicio);
    // Runs a part reader on the value under the report label of its part: 0 without a value or
    // with a start of 0, else what the reader returns.
    template <class Lector>
    int LeerParte(const QString& etiqueta, int inicio, Lector&& lector);
    // Marks a failed part with its error code; 0, the position of a failed part.
    int Fallar(int16_t codigo);
    bool Validar() override;
    bool ValidarProvincia();

    QString m_strSeparadores_Validos = QStringLiteral("-");
    vb::CollectionPtr colProvincias;

    bool m_booError = false;
    QString m_strPrefijo;
    int16_t m_intNum_Car_Prefijo = 0;
    bool m_booHay_Espacio_Prefijo = false;
    QString m_strDigitos;
    int16_t m_intNum_Digitos = 0;
    QString m_strSufijo;
    int16_t m_intNum_Car_Sufijo = 0;
    bool m_booHay_Espacio_Sufijo = false;
    bool m_booHay_Separador = false;
    QString m_strSeparador = QStringLiteral("0");
    QString m_strFormato;
    QString m_strProvincia;
};

} // namespace DKLIB_VAL7
