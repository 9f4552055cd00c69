#pragma once
// One entry of an error list: which error (its code in the catalogue), where it was found (object,
// its number, a field part and an optional additional field part), a complementary text, the show
// flag and the caller's additional values. Its texts come from the catalogue given to each operation.
#include "DKLIB_GERR/clsCampoRegError.h"
#include "DKLIB_GERR/clsPropiedadesError.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GERR {

class clsGestorErrores;

class clsRegError : public vb::Object {
public:
    int32_t lngCodigo = 0;
    QString strObjeto;
    int32_t lngObjetoNdx = 0;
    QString strTextoComplementario;
    bool booMostrar = true;
    std::shared_ptr<clsCampoRegError> objCampo = std::make_shared<clsCampoRegError>();
    std::shared_ptr<clsCampoRegError> objCampoAdicional = std::make_shared<clsCampoRegError>();
    vb::CollectionPtr colValoresAdicionales;

    // The message text in the language ("E" Basque, anything else Spanish):
    //   on "$AVISO":    "Aviso: " + error text          ("Oharra: ")
    //   on "$GENERAL":  "Error: " + error text          ("Akatsa: ")
    //   on a field:     "Campo: " + field description + CR + error text   ("Eremua: ")
    // where the error text ends in ". " + the complementary text when there is one. For a real field
    // p_strCampo receives the field's name; otherwise it keeps its value. "" after a failure.
    QString strMsgBox(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma,
                      QString& p_strCampo) const;
    QString strMsgBox(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma) const;

    // The field description (empty for a generic or blank field), the error text with its
    // complementary text, and the severity, without labels.
    void ObtenerPartesError(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma,
                            QString& p_strDescripcionCampo, QString& p_strDescripcionError, QString& p_strTipo) const;

    // The record flattened into texts.
    std::shared_ptr<clsPropiedadesError> objPropiedades(const clsGestorErrores& p_GE, const QString& p_strIdioma) const;

private:
    static QString strObtenerDesCampo(const QString& p_strObjeto, const QString& p_strCampo,
                                      const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma);
    static QString strObtenerDesObjeto(const QString& p_strObjeto, const clsGestorErrores& p_objGestorErrores,
                                       const QString& p_strIdioma);
    // The error text of the code in the language (the catalogue's box and error 91 when missing).
    QString strTextoError(const clsGestorErrores& p_objGestorErrores, const QString& p_strIdioma) const;
};

} // namespace DKLIB_GERR
