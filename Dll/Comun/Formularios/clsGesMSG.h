#pragma once
// The bilingual messages of one component: the Spanish and Basque texts of the message codes stored
// in one table, loaded once and looked up by code in the current language; and the captions of a
// form and its controls set from their message codes.
#include "dao/Database.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>

namespace forms {
class Form;
}

namespace Comun_Formularios {

class clsGesMSG {
public:
    // `p_Componente` titles the missing-message notice.
    explicit clsGesMSG(const vb::Componente& p_Componente);
    // Lets pending window events run once.
    ~clsGesMSG();
    clsGesMSG(const clsGesMSG&) = delete;
    clsGesMSG& operator=(const clsGesMSG&) = delete;

    // Language of the look-ups: "C" Spanish, "E" Basque (either case).
    QString strIdioma = QStringLiteral("C");
    // The loaded messages: under each code (compared without case) a collection of "C" and "E".
    vb::CollectionPtr colMensajes;
    QString strCampoCodigo = QStringLiteral("CODIGO");
    QString strCampoCas = QStringLiteral("DES_CAS");
    QString strCampoEus = QStringLiteral("DES_EUS");
    QString strTabla = QStringLiteral("MENSAJES");

    // Empties colMensajes and loads every row of strTabla. A query that fails gives False after its
    // own box ("Consulta Base Datos"); a code repeated (also in another case) shows its description
    // in a box with an empty title, stops the load and gives False, the rows before it kept. A table
    // or column name holding "[" or "]" is refused the same way, without running anything.
    bool booCargar(const dao::DatabasePtr& p_Dtb);
    // The text of the code in strIdioma; a missing code or language shows the notice naming both and
    // gives "".
    QString strMensaje(const QString& p_strCodigo) const;
    // Sets the form's caption from p_strCodigoCaption (unless empty) and the caption of every control
    // whose tag is not empty from the tag's message; controls without a caption are passed over.
    void CargarMensajes(forms::Form& p_Form, const QString& p_strCodigoCaption) const;

private:
    vb::Componente m_componente;
};

} // namespace Comun_Formularios
