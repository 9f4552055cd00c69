#pragma once
// The store of the print module's messages: each row of the message table kept whole under its type
// and code, trimmed and upper-cased ("K_MEN_874"). Private to the library: clsGestorMensajes fills it
// and asks it.
#include "vb/Collection.h"

#include <QString>

namespace DKPRN_GMI {

class clsTablaMensajes {
public:
    clsTablaMensajes();

    // The columns of the Spanish and the Basque text.
    QString strCampoCas = QStringLiteral("DES_CAS");
    QString strCampoEus = QStringLiteral("DES_EUS");

    // Empties the store by replacing it with a new one.
    void Clear();
    // Empties the store by removing its messages one by one.
    void Inicializar();
    // Stores the row under its type and code; a type and code already held leave the first row and
    // answer False after an "Agregar Mensaje" box.
    bool booAgregarMensaje(const QString& p_strTipoMensaje, const QString& p_strCodigoMensaje,
                           const vb::CollectionPtr& p_Mensaje);
    // The text of the row in language "C" or "E" ("" for any other); a type and code not held answer
    // "" after one "Mensaje" warning that names them.
    QString strMensaje(const QString& p_strTipo, const QString& p_strCodigo, const QString& p_strIdioma) const;

private:
    static QString strClaveMensaje(const QString& p_strTipo, const QString& p_strCodigo);

    vb::CollectionPtr colMensajes;
};

} // namespace DKPRN_GMI
