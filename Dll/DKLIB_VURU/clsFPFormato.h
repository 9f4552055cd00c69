#pragma once
// One record type of a custom format file: its fields (clsFPCampo) in record order, keyed by name. It
// loads and saves its section (Formato<nn>) and has its fields do theirs, works out its record length
// and key fields, recognises its records (every key field holding its default, compared in the field's
// comparison form), puts a record's values into a container and validates a container's values.
#include "DKLIB_VURU/Componente.h"
#include "DKLIB_VURU/clsFPCampo.h"

#include "vb/Collection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <cstdint>

namespace DKLIB_VURU {

class clsFPFormato : public vb::Object {
public:
    explicit clsFPFormato(const vb::Componente& p_Componente = ComponenteVURU());

    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS;
    int32_t lngNumero = 0;
    vb::Collection colCampos; // clsFPCampo keyed by name, in record order

    // "Formato" and the number in at least two digits.
    QString strClaveFormatoINI() const;
    // The section of record type number p_lngNumero.
    static QString strClaveFormatoINI(int32_t p_lngNumero);
    // Raises, with p_strQue named, unless the file holds the section of every number from 1 to
    // p_lngCuenta (p_Seccion names it): a count above the file's number of sections is refused at once.
    static void ComprobarSecciones(const QString& p_strFichero, int32_t p_lngCuenta,
                                   const std::function<QString(int32_t)>& p_Seccion, const QString& p_strQue);
    bool booGuardar(const QString& p_strFichero, int32_t p_lngNumero);
    // The field's section under this record type's current number and the field's own number.
    bool booGuardarCampo(const QString& p_strFichero, clsFPCampo& p_objCampo);
    bool booCargar(const QString& p_strFichero, int32_t p_lngNumero);
    // Empties the container and adds each field's text (empty for a field not importable unless asked
    // for), under the field's name when asked, else under "K_" and its counter (none for counter 0).
    void ObtenerValores(const QString& p_strRegistro, vb::Collection& p_colValores,
                        bool p_booRecuperarNoImportables = false, bool p_booRecuperarConNombre = false) const;
    // True when there is a key field and every one holds its default; never without key fields.
    bool booIdentificarRegistro(const QString& p_strRegistro) const;
    // Numbers the fields, works out the record length and gathers the key fields.
    void GenerarDatosCalculados();
    // Validates the values under the fields' names (importable fields unless all are asked for);
    // texts for empty mandatory fields only when asked, for numeric fields with other characters always.
    bool booValidar(const vb::Collection& p_colDatos, vb::Collection& p_colErrores,
                    bool p_booValidarCamposNoImportables = false, bool p_booValidarCamposObligatorios = false) const;
    int32_t lnglongitud() const { return m_lngLongitud; }
    // Appends one row a field: the record type's name, the field's number and its eleven items.
    void ObtenerDatosFormato(vb::Collection& p_colDatos) const;

    const vb::Collection& colCamposClave() const { return m_colCamposClave; }

private:
    clsFPCampoPtr campo(int p_intPosicion) const;

    vb::Componente m_componente;
    vb::Collection m_colCamposClave;
    int32_t m_lngLongitud = 0;
};

using clsFPFormatoPtr = std::shared_ptr<clsFPFormato>;

} // namespace DKLIB_VURU
