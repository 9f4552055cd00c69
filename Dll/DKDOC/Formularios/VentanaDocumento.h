#pragma once
// A document's main window: a column of rows, each a small button that opens the sub-window of one
// data group, with a print, a reopen and an exit button. It decides which steps may be opened when
// and hands the sub-windows the document and the new-document flag. F_REQUER, F_RECTIF and
// F_RECURSO are one design told by a Configuracion.
#include "DKDOC/IVentanas.h"
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace forms {
class CommandButton;
}
namespace DKDOC {
class DocumentFrame;
}

namespace DKDOC_Formularios {

class VentanaDocumento : public forms::Form, public DKDOC::IVentanaDocumento {
    Q_OBJECT
public:
    struct Configuracion {
        const char* nombre;     // the form's name, its screen's key
        const char* titulo;     // design caption
        const char* objeto;     // object name of the document
        bool booRecurso;        // the appeal: persons first, appealed act and suspension rows
        const char* ventanaCabecera;
        const char* grupoAlegacion;
        const char* propiedadAlegacion;
        const char* grupoDocumentacion;
        const char* propiedadDocumentacion;
        const char* grupoPersona;
        const char* grupoRepresentante;
        const char* grupoDocumento;
        const char* pantallaPersonas;
        const char* prefijoPersona;
        const char* prefijoRepresentante;
        const char* tituloInicializar;
    };

    VentanaDocumento(const Configuracion& p_Config, forms::ControlTable p_Controles, int p_intAlto,
                     std::unique_ptr<DKDOC::DocumentFrame> p_objPropio);
    ~VentanaDocumento() override;

    // Takes the caller's document, person collections, language and model.
    void Inicializar(DKDOC::DocumentFrame& p_objDocumento, const vb::CollectionPtr& p_colContribuyente,
                     const vb::CollectionPtr& p_colRepresentante, const QString& p_strIdioma,
                     const QString& p_strModelo);

    QString strNombreVentana() const override;
    QString strTitulo() const override;

    // The row buttons, print, exit and reopen; indexes as the window's table gives them.
    forms::CommandButton& cmd(int p_intIndice) const;
    int intBotonImprimir() const { return m_Config.booRecurso ? 5 : 4; }
    int intBotonSalir() const { return m_Config.booRecurso ? 6 : 5; }
    int intBotonRecuperar() const { return m_Config.booRecurso ? 7 : 6; }

    bool booAlta() const { return m_booAlta; }
    DKDOC::DocumentFrame* objDocumento() const { return m_objDocumento; }
    const QString& strIdioma() const { return m_strIdioma; }
    const QString& strModelo() const { return m_strModelo; }
    const Configuracion& Config() const { return m_Config; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmd_Click(int Index);
    void Habilitar(int p_intDesde, int p_intHasta);
    void MostrarCabecera();
    void MostrarDatosIdentificativos();
    void MostrarIdentificacion();
    void MostrarSuspension();
    void MostrarTexto(bool p_booAlegacion, const QString& p_strPropiedad, const QString& p_strConexion);
    void RecuperarDocumento();
    // Runs a step; an error shows a box titled p_strTitulo.
    template <class Paso>
    void Ejecutar(const char* p_strTitulo, Paso&& p_Paso);

    const Configuracion& m_Config;
    bool m_booAlta = true;
    QString m_strIdioma;
    QString m_strModelo;
    vb::CollectionPtr m_colContribuyente;
    vb::CollectionPtr m_colRepresentante;
    DKDOC::DocumentFrame* m_objDocumento = nullptr;
    // The document made at creation, replaced by the caller's.
    std::unique_ptr<DKDOC::DocumentFrame> m_objPropio;
};

class F_REQUER : public VentanaDocumento {
    Q_OBJECT
public:
    F_REQUER();
    static const forms::ControlTable Controles;
};

class F_RECTIF : public VentanaDocumento {
    Q_OBJECT
public:
    F_RECTIF();
    static const forms::ControlTable Controles;
};

class F_RECURSO : public VentanaDocumento {
    Q_OBJECT
public:
    F_RECURSO();
    static const forms::ControlTable Controles;
};

} // namespace DKDOC_Formularios
