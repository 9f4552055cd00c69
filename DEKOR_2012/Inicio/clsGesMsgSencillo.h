#pragma once
// Two small tables of Spanish and Basque texts: simple messages by code, and screen captions by
// screen, control name and control index. Texts are added one by one or loaded from the rows of a
// query; a screen's captions are put on an open form in one call.
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace forms {
class Form;
}

namespace DEKOR_2012_Inicio {

class clsGesMsgSencillo {
public:
    clsGesMsgSencillo();
    // Releases both tables and lets the window loop run once.
    ~clsGesMsgSencillo();
    clsGesMsgSencillo(const clsGesMsgSencillo&) = delete;
    clsGesMsgSencillo& operator=(const clsGesMsgSencillo&) = delete;

    // Exactly "E" selects the Basque texts; anything else the Spanish ones.
    QString strIdioma = QStringLiteral("C");

    // Adds the simple messages of the query's rows (code, Spanish, Basque), keyed by their column
    // "CODIGO"; stops at the first row that cannot be added. False after a failure, whose box has
    // been shown; the rows added before it stay.
    bool booCargarMensajesSimplesBD(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL);
    // The same with rows of screen, control, index, Spanish and Basque caption.
    bool booCargarMensajesPantallaBD(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL);
    // The code is kept upper-cased and trimmed; a code already there (without regard to case) is
    // refused with its box. False after a failure.
    bool booAgregarMensajeSimple(const QString& p_strCodigo, const QString& p_strTxtCas, const QString& p_strTxtEus);
    // The screen is kept upper-cased and trimmed; an empty control with index 0 is the form itself.
    bool booAgregarMensajePantalla(const QString& p_strPantalla, const QString& p_strControl, int32_t p_lngIndex,
                                   const QString& p_strTxtCas, const QString& p_strTxtEus);
    // The text of the code (compared without case, not trimmed) in the language; a missing code
    // shows a box and gives "".
    QString strObtenerMensaje(const QString& p_strCodigo) const;
    // Sets the captions of the screen's entries, in the order they were added: the form's caption,
    // or that of the control of that name and index (index 0 also finds a control outside an
    // array). A control that is not on the form shows a box; the other captions are still set.
    void Pantalla_CargarMensajes(forms::Form& p_Form, const QString& p_strPantalla) const;

private:
    vb::CollectionPtr colMensajesSimples = vb::Collection::New();
    vb::CollectionPtr colMensajesPantalla = vb::Collection::New();
};

} // namespace DEKOR_2012_Inicio
