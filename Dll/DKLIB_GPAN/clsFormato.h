#pragma once
// A field format: one row of INTERFACES_PAN_FORMATOS, how a field is edited and shown (kind, length,
// decimals, sign, separators, zero filling, case and accepted characters).
#include "DKLIB_GPAN/Componente.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_GPAN {

class clsFormato : public vb::Object {
public:
    explicit clsFormato(const vb::Componente& p_Componente = ComponenteGPAN());

    QString strFormato;         // name, upper-cased and trimmed
    QString strFormatoGenerico; // FECHA, HORA, IMPORTE, NUMERO, CODIGO or TEXTO
    bool booSigno = true;
    bool booSeparadoresMiles = false;
    int32_t lngNumeroMaximoDigitos = 0; // set by the value transfer, never loaded
    bool booCerosIZQ = false;
    bool booCerosDER = false;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;
    int32_t lngLongitud = 0;
    int32_t lngDecimales = 0;
    bool booPuntoComa = false;
    bool booMostrarCero = false;
    bool booMayusculas = false;

    // Fills the format from one row: its 17 texts keyed by column name. Which columns are read
    // depends on the kind; the others keep their values. A missing column shows a box titled
    // "Cargar" and the property keeps its value. Always True.
    bool booCargar(const vb::Collection& p_Valores);

    // A yes/no column: "S" or "X" yes, "N" or empty no, otherwise read as a Boolean (false when it
    // cannot be).
    static bool booIndicador(const QString& p_strValor);

private:
    vb::Componente m_componente;
};

} // namespace DKLIB_GPAN
