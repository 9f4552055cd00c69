#pragma once
// Spanish tax identification numbers of nine characters: natural persons (identity number with its
// control letter; foreigners' numbers starting with X, Y or Z; numbers starting with K, L, M or T)
// and legal entities (kind letter, seven digits and a control digit or letter). Besides the verdicts
// it answers the holder's kind through the kind flags and the control letter and digit due.
#include "DKLIB_VAL7/clsValTexto.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsValNIF : public clsValTexto {
public:
    clsValNIF();

    // Kind flags: true when the number was read as that kind and starts with that character.
    bool booPFNormal() const;
    bool booPFMenorDeEdad() const;
    bool booPFResidenteEnExtranjero() const;
    bool booPFExtranjeroConNie() const;
    bool booPFExtranjeroConNie_X() const;
    bool booPFExtranjeroConNie_Y() const;
    bool booPFExtranjeroConNie_Z() const;
    bool booPFExtranjeroConNieNoResidente() const;
    bool booPFExtranjeroSinNie() const;
    bool booPJSociedadAnonima() const;
    bool booPJSociedadLimitada() const;
    bool booPJSociedadColectiva() const;
    bool booPJSociedadComanditaria() const;
    bool booPJComunidadDeBienes() const;
    bool booPJSociedadCooperativa() const;
    bool booPJAsociacion() const;
    bool booPJSociedadCivil() const;
    bool booPJComunidadDePropietarios() const;
    bool booPJEntidadRegimenAtribucionRentas() const;
    bool booPJEntidadNoResidente() const;
    bool booPJCorporacionLocal() const;
    bool booPJOrganismoAutonomo() const;
    bool booPJOrganoDeLaAdministracion() const;
    bool booPJOrganismoEstatalLocal() const;
    bool booPJUnionTemporalEmpresas() const;
    bool booPJOtrasAsociaciones() const;
    bool booPJEstablecimientoNOResidente() const;
    bool booPJInstitucionReligiosa() const;

    // Accept any number: form and content are taken as correct. Changing it re-checks the current value.
    bool booDesconocido() const { return m_booDesconocido; }
    void booDesconocido(bool valor);

    // Fill a short number with zeros before the check; takes effect at the next value.
    bool booAutoFormato() const { return m_booAutoFormato; }
    void booAutoFormato(bool valor) { m_booAutoFormato = valor; }

    // Results answered only while the form is right.
    bool booPJ() const { return booFmt_Correcto() && m_booPJ; }
    bool booPF() const { return booFmt_Correcto() && m_booPF; }
    QString strLetra_Control() const { return booFmt_Correcto() ? m_strLetra_Control : QString(); }
    QString strDigito_Control() const { return booFmt_Correcto() ? m_strDigito_Control : QString(); }

    // Revision of the calling application; 1 or more (a test build) lets nine-character numbers that
    // start with "TVRA" pass without control. Takes effect at the next value.
    void intAppRevision(int16_t valor) { m_intAppRevision = valor; }

    // Checks the number as either kind, as a natural person's only, or as a legal entity's only.
    // strValor() answers the number as stored (trimmed, upper case, filled with zeros when asked)
    // while one is given.
    using clsValTexto::strValor;
    void strValor(const QString& valor) override { Asignar_Valor(valor, 0); }
    void strValorNIF(const QString& valor) { Asignar_Valor(valor, 1); }
    void strValorCIF(const QString& valor) { Asignar_Valor(valor, 2); }

private:
    // The number is taken, analysed and validated by kind, not by the shared steps.
    using clsValTexto::Analizar;
    using clsValTexto::Validar;
    bool Asignar_Valor(const QString& valor, int tipo);
    bool Analizar(int tipo);
    bool Validar(int tipo);
    // Nine characters; a longer text fails with error 1, a shorter one with error 2.
    bool LongitudCorrecta(const QString& texto);
    bool AnalizarComoNif();
    bool AnalizarComoCif();
    // The shared handler (see clsValidacion::ErrorInterno), after whose box the value fails with the
    // run-time error's own number.
    vb::ErrorHandler ErrorInterno(const QString& etiqueta);
    bool esPrueba(const QString& texto) const;
    bool marca(QChar tipo, bool personaJuridica) const;

    int16_t m_intAppRevision = 0;
    bool m_booAutoFormato = false;
    bool m_booDesconocido = false;
    bool m_booPJ = false;
    bool m_booPF = false;
    QString m_strLetra_Control;
    QString m_strDigito_Control;
    QString m_strMarcasTipo;
};

} // namespace DKLIB_VAL7
