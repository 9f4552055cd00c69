#pragma once
// The modal dialog in which the user types a declarant's new NIF: it checks the NIF, runs the
// replacement engine on a connection of its own to the user database and, on success, closes with
// the new NIF in strNif and booModificado True. Its front (clsModNifPrivada) creates and configures it.
#include "Listas/clsModNifPublica.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace forms {
class TextBox;
}

namespace DEKOR_2012_Listas_Formularios {

class clsModNifPrivada;

class F_NIF : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_NIF();

    QString strIdioma = QStringLiteral("C");
    QString strNombre = QStringLiteral("F_NIF");
    // In: the declarant's current NIF. Out: the new NIF after a change, empty otherwise.
    QString strNif;
    QString strTabla;
    QString strCampo;
    QString strMensajeDup;
    // Forbidden NIFs keyed by themselves, and their own messages keyed by the NIF.
    vb::CollectionPtr colNifProhibido = vb::Collection::New();
    vb::CollectionPtr colMensajeProhibido = vb::Collection::New();
    QString strMensajeProhibido;
    bool booModificado = false;
    bool booNifNuevoExistente = false;
    QString strcampoOpcional;
    QVariant varValorOpcional;
    QString strCampoMarcaError;
    QVariant varValorErrorNif;
    QString strBaseDatos;
    QString strMSG_NoSeModificoNif;
    QString strMSG_NifIncorrecto;
    int16_t intAppRevision = 0;
    bool booAdmitirNifIncorrecto = false;
    bool booFormatearNifIncorrecto = true;
    clsModNifPrivada* objModNifPrivada = nullptr;
    std::shared_ptr<DEKOR_2012_Listas::clsModNifPublica> objModNifPublica =
        std::make_shared<DEKOR_2012_Listas::clsModNifPublica>();

    // Forbids choosing p_strCampoNif, with its own message when one is given.
    bool booAgregarNif(const QString& p_strCampoNif, const QString& p_strMensajeProhibido = QString());

    forms::TextBox& txt(int Index) const;

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmd_Click(int Index);
    void txt_KeyPress(int Index, int& KeyAscii);
    void txt_GotFocus(int Index);
    void txt_LostFocus(int Index);
    // The dialog's own check of the new NIF: not forbidden and, unless admitted anyway, valid.
    bool booValidarNif(const QString& p_strNif, QString& p_strMensaje);
    // Accept: true when the NIF was changed.
    bool booAceptar(const QString& p_strNifNuevo, QString& p_strMensaje);

    QString m_strNifActual;
};

} // namespace DEKOR_2012_Listas_Formularios
