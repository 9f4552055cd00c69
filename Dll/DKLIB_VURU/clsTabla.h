#pragma once
// A repeated table inside a record format: an ordered set of fields repeated lngFilas times, one row
// right after the other. The table owns its fields and does the row arithmetic; each field knows its
// first-row start and the row length. Rows, field numbers and line numbers count in 32 bits.
#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/Componente.h"
#include "DKLIB_VURU/FormatItem.h"
#include "DKLIB_VURU/IInformeErrores.h"

#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_VURU {

class clsTabla : public FormatItem {
public:
    explicit clsTabla(const vb::Componente& p_Componente = ComponenteVURU());

    // Field rows of the definition table still to be attached.
    int32_t intCamposEsperados = 0;

    const QString& strNombre() const { return m_strNombre; }
    void setStrNombre(const QString& p_strNombre);
    QString strTipoObjeto() const override { return QStringLiteral("TABLA"); }
    int32_t lngCampos() const { return m_colCampos.Count(); }
    int32_t intCampos() const { return m_colCampos.Count(); }
    int32_t lngFilas() const { return m_lngFilas; }
    // Row length (the sum of the fields' real lengths) and the room the table takes.
    int32_t lngLongitudFila() const;
    int32_t lngLongRealTabla() const;
    const vb::Collection& colCampos() const { return m_colCampos; }

    // The declared length of the table's field of that name; 0 after a box when there is none.
    int32_t lngLongitudCampo(const QString& p_strCampo) const;
    // The text of the field in the table's last row; "" when the table has no rows.
    QString strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo) const;
    // The field of that name; error 5 when there is none.
    std::shared_ptr<ClsCampo> Item(const QString& p_strCampo) const;

    // Reads the table-opening row: rows from TIPO_DATO, the name from NOMBRE, the expected field rows
    // from LONGITUD.
    void AsignarPropiedades(const vb::Collection& p_Datos);
    // Attaches a field made from the row while fields are still expected; the count drops either way.
    void AgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato, const QString& p_strTablaBD,
                      bool p_booConClave = false);
    // Lays out the fields from the running position and moves it past all the rows.
    bool booAgregar_LngIni_Campos(int32_t& p_lngInicial);

    // ---- Record walks, row by row ------------------------------------------------------------------
    bool booObtenerValorCampo(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro, const QString& p_strMaestro) const;
    bool booLstbox_Maestro(vb::Collection& p_Datos, vb::Collection& p_colLst, QString& p_strObjeto) const;
    // The table's part of a record: the container's item under the table's name holds the rows, each
    // keyed by field names; a missing row gives the fields' defaults. A value a field refuses sets
    // *p_booRechazado when given.
    QString strValorFichero(const vb::Collection& p_Datos, const QString& p_strMa,
                            bool* p_booRechazado = nullptr) const;
    bool booVerificarRegistro(const QString& p_strRegistro, int32_t p_intFila, vb::Collection& p_Errores,
                              IInformeErrores* p_objInforme = nullptr, bool p_booValidarNum = true) const;
    void ObtenerInforme(vb::Collection& p_Datos, int32_t& p_intNumCampo) const;
    void ObtenerDatosTabla(vb::Collection& p_Datos, int32_t& p_intNumCampo, const QString& p_strRegistro) const;

    const vb::Componente& Componente() const { return m_componente; }

private:
    template <class F>
    void porCampo(F&& f) const;
    std::shared_ptr<ClsCampo> campo(int i) const;

    vb::Componente m_componente;
    QString m_strNombre;
    int32_t m_lngFilas = 0;
    vb::Collection m_colCampos;
};

} // namespace DKLIB_VURU
