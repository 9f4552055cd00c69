#pragma once
// One fixed-width record format: a name and its items in record order, single fields (ClsCampo) and
// repeated tables (clsTabla). The format works out positions, tells whether a record belongs to it,
// verifies, decodes and builds records and describes itself, handing each item its own part of the work.
// Items are kept in colCampos under their names; "CPO_KKK" is the empty placeholder field.
#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/Componente.h"
#include "DKLIB_VURU/IInformeErrores.h"
#include "DKLIB_VURU/clsTabla.h"

#include "vb/Collection.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace DKLIB_VURU {

class ClsFormato : public vb::Object {
public:
    explicit ClsFormato(const vb::Componente& p_Componente = ComponenteVURU());

    const QString& strNombre() const { return m_strNombre; }
    void setStrNombre(const QString& p_strNombre);
    // The live item collection; the format no longer trusts what it knew of its fields.
    vb::Collection& colCampos()
    {
        m_booDefinidores = false;
        return m_colCampos;
    }
    const vb::Collection& colCampos() const { return m_colCampos; }
    // The record length: the real lengths of the fields and the room of the tables; failures add nothing.
    int32_t lnglongitud() const;

    // ---- Building the format ------------------------------------------------------------------------
    bool booAgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato, const QString& p_strTablaBD,
                         const QString& p_strAntesDe = QString());
    void AgregarTabla(const std::shared_ptr<clsTabla>& p_Tabla);
    void AgregarCampoTabla(const QString& p_strTabla, const vb::Collection& p_Datos, const QString& p_strFormato,
                           const QString& p_strTablaBD, int32_t& p_intCamposEsperados);
    void AgregarCampoVacio(const QString& p_strAntesDe);
    bool booBorrarCampo(const QString& p_strNombre);
    bool booAgregar_LngIni_Campos();

    // ---- Records ------------------------------------------------------------------------------------
    bool booIdentificarRegistro(const QString& p_strRegistro) const;
    bool booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                              IInformeErrores* p_Informe = nullptr, bool p_booValidarNum = true) const;
    QString strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo, const QString& p_strTabla,
                            int32_t p_intFila) const;
    bool BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, const QString& p_strCampo,
                         const QString& p_strTabla, int32_t p_intFila, bool p_booMensaje, QString& p_strError) const;
    bool booObtenerValorCampoTabla(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const;
    bool booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro, const QString& p_strMaestro) const;
    // The record built from the container of that kind ("MAC", "MAO", "COL", "VAC"); a value a field
    // refuses sets *p_booRechazado when given.
    QString strConstruirRegistro(const vb::Collection& p_Datos, const QString& p_strMa,
                                 bool* p_booRechazado = nullptr) const;
    bool booTieneTabla() const;
    // Kept for its callers; it does nothing.
    void EliminarErroresTipo(const QVariant& p_var1, const QVariant& p_var2);

    // ---- Descriptions -------------------------------------------------------------------------------
    void ObtenerResumen(vb::Collection& p_Lineas) const;
    bool booGridCampos(vb::Collection& p_Grid) const;
    bool booLstbox_Maestro_For(vb::Collection& p_Datos, vb::Collection& p_Lineas) const;
    void ObtenerInforme(vb::Collection& p_Lineas) const;
    void ObtenerDatosFormato(vb::Collection& p_Filas) const;
    bool booExiste_Si_No_Tabla(vb::Collection& p_Formatos) const;
    int32_t lngLongitudCampo(const QString& p_strTabla, const QString& p_strCampo) const;
    int32_t lngContadorCampo(const QString& p_strCampo) const;
    int32_t lngNumFilasTabla(const QString& p_strTabla) const;

    // The field of that name (of the table of that name when one is given); null after the
    // "Identificar Campo" box when there is none.
    std::shared_ptr<ClsCampo> BuscarCampo(const QString& p_strCampo, const QString& p_strTabla) const;

    const vb::Componente& Componente() const { return m_componente; }

private:
    std::shared_ptr<FormatItem> item(int i) const;
    static std::shared_ptr<ClsCampo> comoCampo(const std::shared_ptr<FormatItem>& p_Item);
    static std::shared_ptr<clsTabla> comoTabla(const std::shared_ptr<FormatItem>& p_Item);
    void LineasMarco(vb::Collection& p_Lineas) const;

    // An item of the format as the record walks see it: a field or a table.
    struct Elemento {
        std::shared_ptr<ClsCampo> campo;
        std::shared_ptr<clsTabla> tabla;
    };
    // The items as a plain list, with the defining fields: made again after any change of the items
    // (known as m_booDefinidores is, and by their number). Null when an item is neither a field nor a
    // table as item, comoCampo and comoTabla tell them (the walks then go item by item, and fail where
    // those fail).
    const std::vector<Elemento>* elementos() const;
    // Whether the defining field holds the format's value in the record, as booIdentificarRegistro
    // compares them (Trim(UCase(...)) of both).
    static bool booDefinidorCoincide(const ClsCampo& p_Campo, const QString& p_strRegistro);

    vb::Componente m_componente;
    QString m_strNombre;
    vb::Collection m_colCampos;
    int32_t m_intCamposVacios = 0;
    // The fields that define the record type, in their order: found once, and again after any change
    // of the items, as every record read is identified against each format.
    mutable std::vector<std::shared_ptr<ClsCampo>> m_definidores;
    mutable bool m_booDefinidores = false;
    mutable std::vector<Elemento> m_elementos;
};

using ClsFormatoPtr = std::shared_ptr<ClsFormato>;

} // namespace DKLIB_VURU
