#pragma once
// The attached documents a declarant can file about a return (rectification writ, response to a
// requirement, appeal for reversal), as the main window and the declarants list open them. Their
// windows and storage belong to the attached-documents library: until it installs its factory, none is
// installed and the menu items that open them are disabled.
#include <QString>
#include <memory>

namespace DEKOR_2012_Inicio {

enum class TipoDocumentoAdjunto { Rectificacion = 1, Requerimiento = 2, Recurso = 3 };

class IDocumentoAdjunto {
public:
    virtual ~IDocumentoAdjunto() = default;

    // The contributor's person data (p_booRepre False) or the representative's (True).
    virtual void AsignarNIF(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarNombre(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarDomicilio(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarNumero(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarPiso(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarEscalera(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarPuerta(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarCPO(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarMunicipio(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarProvincia(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarTelefono(const QString& p_strValor, bool p_booRepre = false) = 0;
    virtual void AsignarEmail(const QString& p_strValor, bool p_booRepre = false) = 0;

    // Full paths of the reference database (code lists) and of the user database (where the
    // documents are stored).
    virtual void setStrBDZuvozazaZazaz(const QString& p_strRuta) = 0;
    virtual void setStrBDEscrituraQJ(const QString& p_strRuta) = 0;

    // Each document shows its own window modally with its own member and returns when it is closed;
    // the others do nothing.
    virtual void MostrarRectificacion(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) = 0;
    virtual void MostrarRequerimiento(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) = 0;
    virtual void MostrarRecurso(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) = 0;
};

class IDocumentosAdjuntos {
public:
    virtual ~IDocumentosAdjuntos() = default;

    // A new document of the kind.
    virtual std::unique_ptr<IDocumentoAdjunto> Crear(TipoDocumentoAdjunto p_Tipo) = 0;

    // The installed factory, nullptr while none is.
    static std::shared_ptr<IDocumentosAdjuntos> Actual();
    // Installs another (nullptr: none) and returns the one it replaces.
    static std::shared_ptr<IDocumentosAdjuntos> Instalar(std::shared_ptr<IDocumentosAdjuntos> p_Fabrica);
};

} // namespace DEKOR_2012_Inicio
