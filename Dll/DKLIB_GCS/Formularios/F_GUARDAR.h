#pragma once
// The save chooser: the folder (a drive list and a folder list, where a double click opens a folder)
// and the name of the backup file to write. Accept is enabled while the name, trimmed, is not empty.
// The caller sets strIdioma, strPathDefecto and strArchivoDefecto, shows it modally, and reads
// booAceptar and, when it is True, strArchivoEscogido: the folder and the name, the name cut before
// its first "." and given the extension ".TZK".
#include "forms/Form.h"

#include <QString>

namespace forms {
class CommandButton;
class DirListBox;
class DriveListBox;
class Frame;
class TextBox;
} // namespace forms

namespace DKLIB_GCS_Formularios {

class F_GUARDAR : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_GUARDAR();

    // "E" Basque, anything else Spanish.
    QString strIdioma = QStringLiteral("C");
    // The folder shown first; empty: the folder list's own.
    QString strPathDefecto;
    // The name proposed in the name box.
    QString strArchivoDefecto;
    bool booAceptar = false;
    // The chosen folder and name joined; empty after Cancel.
    QString strArchivoEscogido() const;

    forms::Frame& Frame1() const;
    forms::DriveListBox& Unidad() const;
    forms::DirListBox& Carpeta() const;
    forms::TextBox& txtArchivo() const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;

private:
    void cmd_Click(int Index);
    void Unidad_Change();
    void txtArchivo_Change();
    void PonerTextos();

    QString m_strCarpeta;
    QString m_strNombre;
};

} // namespace DKLIB_GCS_Formularios
