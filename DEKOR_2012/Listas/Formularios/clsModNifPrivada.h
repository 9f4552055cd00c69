#pragma once
// The program's front of the change of a declarant's NIF: it creates the dialog, registers in the
// replacement engine the user database's columns that hold NIFs, loads the messages in the user's
// language and decides which NIFs may change (only a declarant's) and to what (not to another
// declarant's). The caller sets the dialog's variables, calls ModificarNif and reads the outcome.
#include "Listas/Formularios/F_NIF.h"

#include <QString>
#include <memory>

namespace DEKOR_2012_Listas_Formularios {

class clsModNifPrivada {
public:
    clsModNifPrivada();
    ~clsModNifPrivada();
    clsModNifPrivada(const clsModNifPrivada&) = delete;
    clsModNifPrivada& operator=(const clsModNifPrivada&) = delete;

    std::unique_ptr<F_NIF> frmNif;

    QString strIdioma() const;

    // The engine's question and the dialog's messages in the dialog's language.
    bool booCargarMensajes();
    // Whether p_strNif may become the NIF of a row of p_strObjeto; p_strMensaje says why not.
    bool booValidarNif(const QString& p_strObjeto, const QString& p_strNif, QString& p_strMensaje);
    // Shows the dialog modally.
    void ModificarNif();

private:
    bool booExisteNifDeclarantes(const QString& p_strNif);
};

} // namespace DEKOR_2012_Listas_Formularios
