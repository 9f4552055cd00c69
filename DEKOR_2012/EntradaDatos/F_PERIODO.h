#pragma once
// The keys and the type of a declaration: exercise, period, normal or substitutive, and the monthly
// change mark. Modal. In creation mode (booAlta) Accept inserts a new declaration; otherwise it
// re-keys the declaration given by strNif, lngEjercicio, strPeriodo and lngSecuencia, whose operations
// and rectifications move with it. The caller sets the variables, shows the form modally and reads
// the results when booModificado is True.
#include "Datos/clsDeclaracion.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace forms {
class CheckBox;
class ComboBox;
class OptionButton;
} // namespace forms

namespace DEKOR_2012_EntradaDatos {

class F_PERIODO : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_PERIODO();

    bool booAlta = false;
    int32_t lngEjercicio = 0;
    QString strNif;
    QString strPeriodo;
    QString strDescPeriodo;
    QString strTipoDec;
    QString strMarcaMensual;
    int32_t lngSecuencia = 0;
    QString strIdioma = QStringLiteral("C");
    QString strNombre = QStringLiteral("F_PERIODO");
    bool booAceptar = false;
    bool booModificado = false;

    forms::ComboBox& CboEjercicio() const;
    forms::ComboBox& CboPeriodo() const;
    forms::OptionButton& Opt(int Index) const;
    forms::CheckBox& chk(int Index) const;

protected:
    void Form_Load() override;

private:
    void cmd_Click(int Index);
    void CboEjercicio_Click();
    void CboPeriodo_Click();
    void Opt_Click(int Index);

    void CargarValoresCombo();
    // True when the values must not be stored (after the validator's message).
    bool booValidarPantalla();
    void Aceptar(bool& p_booError);
    void Cancelar();

    // Look-ups of the stored declaration.
    int16_t intIndicePeriodo(const QString& p_strDescripcion);
    int16_t intIndiceTipoDeclaracion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                     int32_t p_lngSecuencia);
    bool booMarcaCambioPeriodoMensual(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                      int32_t p_lngSecuencia);
    bool booOperacionesCroacia(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                               int32_t p_lngSecuencia);
    // The highest stored sequence of the key plus 1, 1 when there is none; 0 when it cannot be read.
    int32_t lngSecuenciaNueva(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo);

    int32_t lngEjercicioAnt = 0;
    QString strPeriodoAnt;
    int32_t lngSecuenciaAnt = 0;
    bool booCambios = false;
    vb::CollectionPtr colPeriodos;
    DEKOR_2012_Datos::clsDeclaracion m_Declaracion;
};

} // namespace DEKOR_2012_EntradaDatos
