#pragma once
// The record class of a legal representative, of a declarant or of the presenter: the person row
// of its identifier in PERSONAS, saved through the connection the caller names.
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Datos {

class clsRepresentante {
public:
    // A fresh "REPRESENTANTE" instance in p_colRepresentante.
    bool booNUEVO(vb::CollectionPtr& p_colRepresentante);
    // Loads the representative of the identifier (upper-cased and trimmed) through
    // "DEC_DATOS_REPRESENTANTE"; its postal code is put in form unless the load failed.
    bool booBAS_MEM(vb::CollectionPtr& p_colRepresentante, const QString& p_strNif);
    // Inserts the person row of the "REPRESENTANTE" of p_colDatos when PERSONAS lacks its identifier,
    // else updates it (p_booAlta is not consulted). A duplicate shows message CLS 3. A blank
    // identifier (no representative) runs nothing and succeeds. An update that reaches no row (the
    // person deleted meanwhile) fails with the verb's box.
    bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strConexion, bool p_booAlta,
                    const QString& p_strIdioma);
    // Deletes through "DEC_DATOS_REPRESENTANTE", which must give two statements; else nothing runs.
    bool booELIMINAR(vb::Collection& p_colDatos, const QString& p_strIdioma);
    // Puts the postal code in form.
    bool booCalcular(vb::CollectionPtr& p_colRepresentante);
    // Checks the "REPRESENTANTE" instance by the form's rules. On failure the first grave error is
    // shown (whatever p_booMostrarMensaje says) and its property comes back; p_strObjeto is kept.
    bool booVALIDAR(vb::Collection& p_colRepresentante, const QString& p_strIdioma, QString* p_strObjeto = nullptr,
                    QString* p_strProp = nullptr, bool p_booMostrarMensaje = true);
    // Adds "REPRESENTANTE" to p_colDatos: the presenter's (of its "PRESENTADOR") or the declarant's
    // (of its "DECLARANTE") representative, empty when it has none.
    bool booObtenerRepresentantePre(vb::Collection& p_colDatos);
    bool booObtenerRepresentanteDec(vb::Collection& p_colDatos);

private:
    bool booObtenerRepresentante(vb::Collection& p_colDatos, const QString& p_strObjeto, const QString& p_strConexion,
                                 bool p_booCalcularSiempre);
};

} // namespace DEKOR_2012_Datos
