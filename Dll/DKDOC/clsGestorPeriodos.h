#pragma once
// The catalogue behind the header of the attached documents: the tax concepts (each bound to a
// model), the exercises of each model and the periods of each model and exercise, read once from the
// main program's reference database (the period texts from DED12.MDB), and the issuing organ. The
// header windows fill and position their three combos from it; every selection goes through the
// combo's selected position, so the window reacts as to a user's choice.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_GBD {
class clsInterfazAlmacDAO36;
}

namespace DKDOC {

class IDocumento;
class IVentanaCabecera;

class clsGestorPeriodos {
public:
    // Loads the catalogue from the reference database the interface is connected to, the period
    // texts in the language ("E" Basque, else Spanish) from the library's DED12.MDB. Appends: once
    // per instance.
    void Inicializar(DKLIB_GBD::clsInterfazAlmacDAO36& p_objInterfazBaseDatos, const QString& p_strIdioma);
    // The text in the language of the first concept whose Spanish or Basque text is p_strConceptoOrigen
    // (case counts); "" when none is.
    QString strDescripcionConcepto(const QString& p_strConceptoOrigen, const QString& p_strIdioma) const;
    QString strDescripcionOrgano(const QString& p_strIdioma) const;
    // The model of the concept at that position of the concept combo (from 0).
    QString strObtenerModeloporIndice(int32_t p_lngIndex) const;

    // The header windows' combos. The document is not read.
    void CargarListaConceptos(IDocumento& p_objDocumento, IVentanaCabecera& p_frmVentana, const QString& p_strModelo,
                              const QString& p_strIdioma);
    void CargarListaEjercicios(IDocumento& p_objDocumento, IVentanaCabecera& p_frmVentana,
                               const QString& p_strEjercicio, const QString& p_strConcepto, const QString& p_strModelo);
    void CargarListaPeriodos(IDocumento& p_objDocumento, IVentanaCabecera& p_frmVentana, const QString& p_strPeriodo,
                             const QString& p_strConcepto, const QString& p_strModelo, const QString& p_strEjercicio);
    // Selects the concept of the model, the exercise and the period (by ORDEN) wherever they stand; a
    // value not listed leaves its combo as it is.
    void MostrarValoresCombo(IDocumento& p_objDocumento, IVentanaCabecera& p_frmVentana, const QString& p_strModelo,
                             const QString& p_strEjercicio, const QString& p_strPeriodo,
                             bool p_booSinEjercicioyPeriodo);

private:
    // Per model: its exercises as texts, ascending.
    vb::Collection colEjercicios;
    // Per model and exercise (joined): its periods keyed by their text, each "ORDEN" and "VALOR".
    vb::Collection colPeriodos;
    // Per concept, keyed "K_" + INDEX: "CAS", "EUS", "MOD", "INDEX".
    vb::Collection colConceptos;
    QString strOrganoCas;
    QString strOrganoEus;
};

} // namespace DKDOC
