#pragma once
// The correction report of one record: the verification sends it a note per failed check; every
// failure other than a missing obligatory value puts the field's default into the corrected copy of
// the record, so that corrections add up. The corrected notes of fields with a counter become the
// warnings that the import hands to the application.
#include "DKLIB_VURU/Componente.h"
#include "DKLIB_VURU/IInformeErrores.h"
#include "DKLIB_VURU/clsInformeNota.h"

#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VURU {

class clsInformeErrores : public IInformeErrores {
public:
    explicit clsInformeErrores(const vb::Componente& p_Componente = ComponenteVURU());

    QString strFormato;
    QString strRegistro;
    QString strRegistroCorregido; // strRegistro until the first correction
    vb::Collection colNotas;      // clsInformeNota, in the order of the reports

    // Starts the report of one record (the notes of an earlier record go).
    void Inicializar(const QString& p_strFormato, const QString& p_strRegistro);
    void AgregarNota(ClsCampo& p_objCampo, int32_t p_lngFila, const QString& p_strValor, int32_t p_lngError,
                     const QString& p_strDesCas, const QString& p_strDesEus) override;
    // The notes whose field was replaced by its default.
    int32_t lngCorregidos() const;
    // Appends one warning per corrected note of a field with a counter: a collection of
    // "ERROR_DESCRIPCION", "CAMPO_DESCRIPCION" and "CAMPO_VALOR". The collection is not emptied first.
    void InformeModificaciones(vb::Collection& p_colAvisos) const;

private:
    vb::Componente m_componente;
};

} // namespace DKLIB_VURU
