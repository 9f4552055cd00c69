#pragma once
// The record class of the presenter: its role row in PRESENTADORES (the one of TIPO "PRESENTADOR")
// and its person row in PERSONAS; its representative is saved by clsRepresentante when one is given.
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Datos {

class clsPresentador {
public:
    // A fresh "PRESENTADOR" instance in p_colPresentador.
    bool booNUEVO(vb::CollectionPtr& p_colPresentador);
    // Saves the presenter, then its representative when it has an identifier.
    bool booGuardarPresentadorRepresentante(vb::Collection& p_colDatos, const QString& p_strNifAnt, bool p_booAlta,
                                            bool p_booExistePersonaP, bool p_booExistePersonaR,
                                            const QString& p_strIdioma);
    // Loads the presenter: False when the database holds none.
    bool booBAS_MEM(vb::CollectionPtr& p_colPresentador);
    // Saves the presenter's person row (inserted or updated) and role row (inserted when p_booAlta).
    // A duplicate person row shows message CLS 3 titled "AVISO: "/"OHARRA: " and message CLS 41.
    // An update that reaches no row (the record deleted meanwhile) fails with the verb's box.
    // Nothing stays on failure. p_strNifAnt is not used.
    bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strNifAnt, bool p_booAlta, bool p_booExistePersona,
                    const QString& p_strIdioma);
    // A fresh "PRESENTADOR" instance holding the stored person of that identifier: its name, position,
    // address and telephone, the postal code formatted. False when it cannot be read.
    bool booObtenerPersona(vb::CollectionPtr& p_colPresentador, const QString& p_strNif);
    // Adds "PRESENTADOR", loaded or at its defaults with TIPO set.
    bool booObtenerPresentador(vb::Collection& p_colDatos);
    // Adds "PRESENTADOR" and "REPRESENTANTE"; without a stored presenter False, and nothing added.
    bool booObtenerPresentadorRepresentante(vb::Collection& p_colDatos);
    // When TIPO_CON is exactly "P", the contact becomes the presenter's own name and telephone.
    bool booCalcular(vb::CollectionPtr& p_colPresentador);
    // Checks the "PRESENTADOR" of p_colDatos and its "REPRESENTANTE" by the form's rules. On failure
    // the first grave error is shown (whatever p_booMostrarMensaje says) and its property and object
    // come back.
    bool booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strObjeto = nullptr,
                    QString* p_strProp = nullptr, bool p_booMostrarMensaje = true);
};

} // namespace DEKOR_2012_Datos
