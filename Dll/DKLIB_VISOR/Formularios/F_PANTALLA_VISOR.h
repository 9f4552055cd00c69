#pragma once
// The viewer window: a declaration file (a fixed-width support file, or an Internet filing file, a zip
// archive holding a tagged text file, or that text file itself) shown as a tree of its records, each
// record under the node last inserted for its parent type. The file last shown is remembered in the
// viewer's INI file and read again when the window is first activated; while a file is read the
// window's controls are disabled and the window refuses to close.
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <cstdint>
#include <memory>

class QTemporaryDir;

namespace forms {
class CommandButton;
class Frame;
class ImageList;
class Label;
class TreeView;
} // namespace forms

namespace DKLIB_VISOR_Formularios {

class clsVisor;

class F_PANTALLA_VISOR : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_PANTALLA_VISOR();
    ~F_PANTALLA_VISOR() override;

    // The viewer whose settings and services the window uses; set before the window loads.
    clsVisor* objVisor = nullptr;
    // True from creation until the window unloads.
    bool booActivo = true;

    // The chosen file ("" when the dialog was cancelled or failed), starting in the folder of
    // p_strRuta (the program folder when it has none).
    QString strBuscarArchivo(const QString& p_strRuta);
    // Empties the tree and reads the file into it.
    void CargarArbol(const QString& p_strFichero);
    // Removes every node of the tree behind a progress window.
    void ClearArbol();
    // Deletes the copy unpacked from the Internet filing file shown, with its private folder.
    void BorrarFicheroDescomprimido();

    // A file is being read.
    bool booOcupado() const { return m_booOcupado; }
    // The file shown is read as an Internet filing file.
    bool booFicheroInternet() const { return m_booFicheroInternet; }
    const QString& strFicheroDescomprimido() const { return m_strFicheroDescomprimido; }
    // The private folder the copy shown was unpacked into; "" when there is none.
    const QString& strCarpetaTemporal() const { return m_strCarpetaTemporal; }
    const QString& strValorPrimerRegistro() const { return m_strValorPrimerRegistro; }

    forms::Frame& Fra() const;
    forms::TreeView& Arbol() const;
    forms::Label& lblFichero() const;
    forms::Frame& fraBotones() const;
    forms::CommandButton& cmd(int Index) const;
    forms::ImageList& ImageList1() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void cmd_Click(int Index);
    // Browse: choose a file and read it into the tree.
    void Buscar();
    // Show: the record field grid of the selected node's record.
    void MostrarRegistro();
    // Print: every record of the file listed on the printer, or into an export file that is then opened.
    void Imprimir();
    // The file the tree was read from: the unpacked copy of a packed Internet filing file, else the
    // file shown.
    QString FicheroLeido() const;
    // Reads the file with every control disabled and the window refusing to close.
    void LeerConControlesDeshabilitados(const QString& p_strFichero);
    QString Mensaje(const QString& p_strCodigo) const;

    bool m_booFicheroInternet = false;
    QString m_strFicheroDescomprimido;
    // The private folder of the unpacked copy, removed with it.
    std::unique_ptr<QTemporaryDir> m_carpetaDescomprimidos;
    QString m_strCarpetaTemporal;
    bool m_booOcupado = false;
    bool m_booActivado = false;
    QString m_strValorPrimerRegistro;

    // Design sizes, taken at load; resizing works from them.
    struct Diseno {
        bool tomado = false;
        int anchoVentana = 0, altoVentana = 0;
        int anchoMarco = 0, altoMarco = 0;
        int anchoArbol = 0, altoArbol = 0;
        int arribaFichero = 0;
        int izqBotones = 0, altoBotones = 0;
    } m_diseno;
};

} // namespace DKLIB_VISOR_Formularios
