#pragma once
// One field of a custom record type: a stretch of a fixed-width record (start from 1 and length),
// with its name, descriptions, type ("NUM" digits only, "TXT" any text), default, flags and counter.
// It loads and saves its own section of the custom format file (Formato<nn>_Campo<mm>), cuts its
// value from a record, brings values to the form in which keys are compared, validates a value and
// gives its text in a record built from values keyed by name.
#include "DKLIB_VURU/Componente.h"

#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VURU {

class clsFPCampo : public vb::Object {
public:
    // The last position a field of a custom record type may reach: twenty times the longest record
    // the program writes (500).
    static constexpr int32_t kLongitudMaximaRegistro = 10000;

    explicit clsFPCampo(const vb::Componente& p_Componente = ComponenteVURU());

    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS = QStringLiteral("@");
    QString strTipo = QStringLiteral("TXT");
    int32_t lngPosicionInicial = 0;
    int32_t lnglongitud = 0;
    int32_t lngLongitudMaxima = -1; // stored only
    QString strValorDefecto;        // for a key field, the value that identifies the record type
    QString strTag;                 // stored only
    bool booImportable = false;
    bool booModificable = true; // stored only
    bool booObligatorio = false;
    bool booClave = false;
    int32_t lngContador = 0;
    int32_t lngNumero = 0; // its position in the record type, set by the record type

    // Writes (reads) the field's section of the record type's section p_strClaveFormato, number
    // p_lngNumero. Reading takes the file's defaults for missing keys and keeps the default value in
    // its comparison form; a number that is not numeric is reported and fails the load.
    bool booGuardar(const QString& p_strFichero, const QString& p_strClaveFormato, int32_t p_lngNumero);
    bool booCargar(const QString& p_strFichero, const QString& p_strClaveFormatoINI, int32_t p_lngNumero);
    // The record's characters from the start, as many as the length or fewer where the record ends;
    // "" when the record is shorter than the start or the start or length is 0. Not trimmed.
    QString strExtraerValor(const QString& p_strRegistro) const;
    // "NUM": the number the text holds written back (Val, then CStr); "TXT": upper-cased and trimmed;
    // any other type: "".
    QString strValorClave(const QString& p_strValor) const;
    // True when the value suits the type and a mandatory field is not empty ("NUM": no digit other
    // than 0 before the first other character; "TXT": the empty text).
    bool booValidar(const QString& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo) const;
    // The field's text from values keyed by field name, fitted to the length ("NUM" zeros before and
    // its last digits, "TXT" blanks after and its first characters).
    QString strObtenerValorSalida(const vb::Collection& p_colValores) const;
    // Appends eleven description items: start, end, length, type, default, name, description,
    // mandatory, key, length, and "IMPORTACION_OCULTO" unless importable.
    void ObtenerDatosCampo(vb::Collection& p_colValores) const;
    // Start + length - 1; 0 when that overflows.
    int32_t lngPosicionFinal() const;
    // The section of field number p_lngNumero of the record type's section p_strClaveFormato.
    static QString strClaveCampoINI(const QString& p_strClaveFormato, int32_t p_lngNumero);

private:
    bool booComprobarValorNumerico(const QString& p_strValor, QString& p_strDigitos, bool& p_booCero) const;
    static QString strValorColeccion(const vb::Collection& p_colValores, const QString& p_strNombre);

    vb::Componente m_componente;
};

using clsFPCampoPtr = std::shared_ptr<clsFPCampo>;

} // namespace DKLIB_VURU
