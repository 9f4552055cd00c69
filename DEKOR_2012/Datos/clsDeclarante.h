#pragma once
// The record class of a declarant: its person row in PERSONAS (shared with the other roles of its
// identifier) and its role row in DECLARANTES. A save or delete that runs more than one statement
// runs them as one unit on the user database.
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_Datos {

class clsDeclarante {
public:
    // A fresh "DECLARANTE" instance in p_colDeclarante.
    bool booNUEVO(vb::CollectionPtr& p_colDeclarante);
    // Loads the declarant of the identifier (upper-cased and trimmed): person row, then role row.
    // An empty identifier gives True and the defaults.
    bool booBAS_MEM(vb::CollectionPtr& p_colDeclarante, const QString& p_strNif);
    // Saves the "DECLARANTE" of p_colDatos: a new one inserts (or, when its person exists, updates)
    // the person row and inserts the role row; an existing one updates both. A duplicate role row
    // shows message CLS 3 titled "AVISO: "/"OHARRA: " and message CLS 40. An update that reaches no
    // row (the record deleted meanwhile) fails with the verb's box. Nothing stays on failure.
    bool booMEM_BAS(vb::Collection& p_colDatos, bool p_booAlta, const QString& p_strIdioma,
                    bool p_booExistePersonaD = false);
    // Saves the declarant, then its representative's person row.
    bool booGuardarDeclaranteRepresentante(vb::Collection& p_colDatos, bool p_booAlta, bool p_booExistePersonaD,
                                           bool p_booExistePersonaR, const QString& p_strIdioma);
    // Adds "DECLARANTE" (at its defaults with NIF set when it is not stored) and "REPRESENTANTE".
    bool booObtenerDeclaranteRepresentante(vb::Collection& p_colDatos, const QString& p_strNif);
    // Deletes the declarant of the identifier.
    bool booEliminarDeclaranteRepresentante(const QString& p_strNif);
    // True when DECLARANTES holds the identifier; False also when it cannot be read (after a box).
    bool booExisteNifDecte(const QString& p_strNif);
    // Deletes the declarant: only its role row while its person is the presenter, the presenter's
    // representative or another declarant's, else its person row (the database removes the rest);
    // then its import marks.
    bool booELIMINAR(vb::CollectionPtr& p_Declarante);
    // Contact fields: "P" copies the presenter's contact, "D" the declarant's own name.
    bool booCalcular(vb::CollectionPtr& p_colDeclarante, vb::CollectionPtr& p_colPresentador);
    // Adds "DECLARANTE" alone: loaded, or at its defaults with NIF set when it is not stored.
    bool booObtenerDeclarante(vb::Collection& p_colDatos, const QString& p_strNif);
    // Checks the "DECLARANTE" of p_colDatos and its "REPRESENTANTE" by the form's rules, the
    // declarant's identifier with the program's revision number. On failure the first grave error is
    // shown (whatever p_booMostrarMensaje says) and its property and object come back.
    bool booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strObjeto = nullptr,
                    QString* p_strProp = nullptr, bool p_booMostrarMensaje = true);

private:
    bool booEsPresentador(const QString& p_strNif);
    bool booEsRepresentante(const QString& p_strNif);
};

} // namespace DEKOR_2012_Datos
