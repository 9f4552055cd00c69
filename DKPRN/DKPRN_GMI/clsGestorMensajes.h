#pragma once
// The print module's messages: the whole message table (MI_MENSAJES: CODIGO, TIPO, DES_CAS, DES_EUS)
// loaded once, and its texts answered by code, type and language ("E" Basque, anything else
// Spanish), trimmed. Not the main program's message manager of DKLIB_GMEN.
#include "dao/Database.h"

#include <QString>
#include <memory>

namespace DKPRN_GMI {

class clsTablaMensajes;

class clsGestorMensajes {
public:
    clsGestorMensajes();
    ~clsGestorMensajes();
    clsGestorMensajes(const clsGestorMensajes&) = delete;
    clsGestorMensajes& operator=(const clsGestorMensajes&) = delete;

    // Loads every row of the table, starting from an empty store. False when the table cannot be
    // read or a row repeats a type and code (every other row is loaded).
    bool booCargarMensajes(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla);
    // The text of a message; code, type and language are trimmed and upper-cased. A message not held
    // answers "" after one warning.
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strIdioma);

private:
    std::unique_ptr<clsTablaMensajes> objTabla;
};

} // namespace DKPRN_GMI
