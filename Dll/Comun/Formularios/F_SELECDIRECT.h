#pragma once
// Picking a folder with the mouse: a list of the places the user can reach (the file system's root,
// the home folder and the mounted volumes) and a folder list of the current folder, which a single
// click enters; a new folder can be created in the current one and is entered at once. The current
// folder is shown above the list, its leading folders replaced by "../" when it does not fit the
// panel. The caller may set strArchivoDefecto and strIdioma, shows it modally, and reads booAceptado
// and strPath afterwards.
#include "forms/Form.h"
#include "vb/MessageService.h"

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
    // Whose run-time errors the handlers show, and under which titles: the main program's by default;
    // a chooser of another deliverable sets its own. An empty title for the label shows its errors
    // under the handler that changed it.
    struct TitulosErrores {
        vb::Componente componente;
        QString carga = QStringLiteral("Form Load");
        QString aceptar = QStringLiteral("Click Boton");
        QString cancelar = QStringLiteral("Click Boton");
        QString crearCarpeta = QStringLiteral("Click Boton");
        QString carpeta = QStringLiteral("Dir List Box");
        QString unidad = QStringLiteral("Drive Change ");
        QString etiqueta;
    };
    TitulosErrores m_Titulos;

    void Form_Load() override;
    // A drive chosen in the drive list: the folder list moves to it unless its folder is on that
    // drive already, and the label shows the folder list's folder.
    virtual void DriveListBox_Change();
    // Moves the folder list to the drive as DriveListBox_Change does, raising what the move raises.
    void CambiarUnidad(const QString& p_strUnidad);
    // Shows the folder in Lbl(1), sized to its text and shortened to the panel's width.
    void MostrarRuta(const QString& ruta);
    bool EsCastellano() const;

private:
    void cmd_Click(int Index);
    void Dir_Click();
    void PonerTextos();
};

} // namespace Comun_Formularios
