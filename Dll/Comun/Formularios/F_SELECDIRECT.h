#pragma once
// Picking a folder with the mouse: a list of the places the user can reach (the file system's root,
// the home folder and the mounted volumes) and a folder list of the current folder, which a single
// click enters; a new folder can be created in the current one and is entered at once. The current
// folder is shown above the list, its leading folders replaced by "../" when it does not fit the
// panel. The caller may set strArchivoDefecto and strIdioma, shows it modally, and reads booAceptado
// and strPath afterwards.
#include "forms/Form.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace forms {
class CommandButton;
class DirListBox;
class DriveListBox;
class Frame;
class Label;
} // namespace forms

namespace Comun_Formularios {

class F_SELECDIRECT : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_SELECDIRECT();

    // True only after "Seleccionar".
    bool booAceptado = false;
    // The folder selected.
    QString strPath;
    // The place to start from; empty: the home folder.
    QString strArchivoDefecto;
    // "C" (in any case) gives the Spanish texts, anything else the Basque ones.
    QString strIdioma = QStringLiteral("C");

    forms::Label& Lbl(int Index) const;
    forms::DirListBox& Dir() const;
    forms::DriveListBox& DriveListBox() const;
    forms::Frame& Fra() const;
    forms::CommandButton& cmd(int Index) const;

    // The folder list's folder, and its entries as full paths: the folders from the root down to the
    // current one, then the current one's sub-folders by name.
    QString DirPath() const;
    const QStringList& DirEntries() const;
    // Makes the folder the folder list's one; run-time error 76 when it is not an existing folder.
    void SetDirPath(const QString& ruta);
    // The roots of the drive list, in its order.
    QStringList Drives() const;

    // The path shortened from the left until `cabe` accepts it: after the part up to its first "/",
    // each pass puts one more "../" and drops the next leading folder, until only the last is left.
    static QString strAcortarRuta(const QString& ruta, const std::function<bool(const QString&)>& cabe);

protected:
    void Form_Load() override;

private:
    void cmd_Click(int Index);
    void Dir_Click();
    void DriveListBox_Change();
    void PonerTextos();
    // Shows the folder in Lbl(1), sized to its text and shortened to the panel's width.
    void MostrarRuta(const QString& ruta);
    bool EsCastellano() const;
};

} // namespace Comun_Formularios
