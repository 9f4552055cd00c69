#pragma once
// The restore chooser: a drive list, a folder list (a click opens a folder), a file list and a
// filter box of file types. The caller adds its file types with AddExtension, sets strIdioma and
// strPathDefecto, shows it modally and reads booAceptar and, when it is True, strArchivoEscogido
// (the folder, "/" and the file). The window adds "*.*" as the last type itself. Accept is enabled
// only while a file of the list is selected, so that it never answers a folder without a file.
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace forms {
class ComboBox;
class CommandButton;
class DirListBox;
class DriveListBox;
class FileListBox;
} // namespace forms

namespace DKLIB_GCS_Formularios {

class F_ELEGIR : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_ELEGIR();

    // "E" Basque, anything else Spanish.
    QString strIdioma = QStringLiteral("C");
    // The folder shown first; empty: the lists' own.
    QString strPathDefecto;
    bool booAceptar = false;
    // The chosen folder and file joined; empty after Cancel.
    QString strArchivoEscogido() const;
    // Appends a file type to the filter box: its pattern ("*.TZK") and its Spanish and Basque texts.
    void AddExtension(const QString& p_strWildCard, const QString& p_strDes_Cas, const QString& p_StrDes_Eus);

    forms::DriveListBox& Unidad() const;
    forms::DirListBox& Carpeta() const;
    forms::FileListBox& Archivo() const;
    forms::ComboBox& cboExtension() const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;

private:
    void cmd_Click(int Index);
    void Unidad_Change();
    void Carpeta_Change();
    void Carpeta_Click();
    void Archivo_PathChange();
    void Archivo_Click();
    void cboExtension_Click();
    // The file list takes the pattern of the selected file type and is read again.
    void AplicarFiltro();
    // Accept follows the file list's selection.
    void ActualizarAceptar();
    void PonerTextos();
    // The box of a drive that cannot be opened; true for Retry.
    bool booReintentarUnidad(int p_intError);

    vb::Collection m_colExtensiones;
    QString m_strCarpeta;
    QString m_strArchivo;
};

} // namespace DKLIB_GCS_Formularios
