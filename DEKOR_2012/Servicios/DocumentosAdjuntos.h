#pragma once
// The attached documents of the attached-documents library as the main window and the declarants list
// open them: one document object per opening, of the kind asked for.
#include "DKDOC/DocumentFrame.h"
#include "Inicio/IDocumentosAdjuntos.h"

#include <memory>

namespace DEKOR_2012_Servicios {

// One document: the person data and the paths go to the library's document; of the three show
// members only the document's own opens it.
class DocumentoAdjunto : public DEKOR_2012_Inicio::IDocumentoAdjunto {
public:
    explicit DocumentoAdjunto(std::unique_ptr<DKDOC::DocumentFrame> p_objDocumento);

    void AsignarNIF(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarNombre(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarDomicilio(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarNumero(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarPiso(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarEscalera(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarPuerta(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarCPO(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarMunicipio(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarProvincia(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarTelefono(const QString& p_strValor, bool p_booRepre = false) override;
    void AsignarEmail(const QString& p_strValor, bool p_booRepre = false) override;

    void setStrBDZuvozazaZazaz(const QString& p_strRuta) override;
    void setStrBDEscrituraQJ(const QString& p_strRuta) override;

    void MostrarRectificacion(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) override;
    void MostrarRequerimiento(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) override;
    void MostrarRecurso(QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas) override;

    DKDOC::DocumentFrame& Documento() const { return *m_objDocumento; }

private:
    std::unique_ptr<DKDOC::DocumentFrame> m_objDocumento;
};

class DocumentosAdjuntos : public DEKOR_2012_Inicio::IDocumentosAdjuntos {
public:
    // A requirement response, a rectification writ or an appeal; nullptr for another kind.
    std::unique_ptr<DEKOR_2012_Inicio::IDocumentoAdjunto>
    Crear(DEKOR_2012_Inicio::TipoDocumentoAdjunto p_Tipo) override;
};

// Installs the attached documents for the main window's menus and the declarants list, with the
// attached documents' windows and print processor.
void InstalarDocumentosAdjuntos();

} // namespace DEKOR_2012_Servicios
