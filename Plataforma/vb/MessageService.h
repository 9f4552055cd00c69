#pragma once
// The one replaceable service behind every message box, input box and file, folder or printer
// choice. The program installs the windowed implementation at start; tests install a recorder.
// This header needs no Qt Widgets.
#include <QString>
#include <QStringList>
#include <memory>

namespace vb {

// Message box styles: buttons + icon + default button, as the program's procedures combine them.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button pressed.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Splits a style into its parts.
inline int MsgBoxButtons(int style)
{
    return style & 7;
}
inline int MsgBoxIcon(int style)
{
    return style & 0x70;
}
inline int MsgBoxDefaultButton(int style)
{
    return (style & 0x300) >> 8;
} // 0, 1 or 2
// The icon of a box is the kind of its message, which the box's caller gives in its style: the kind
// the message table gives the message (MsgBoxIconOfKind) where the table has one, else the icon the
// procedure names for that message: an error the critical icon, a warning or a refusal the
// exclamation mark, anything else the information icon. The shown text is never read for it: the
// names, paths and numbers put into a message tell nothing of its kind. A trapped failure is an error
// (ReportError). A box that asks (Yes and No) with the information icon or none shows the question
// mark. Every box goes through StyleOfKind on its way to the service.
int StyleOfKind(int style);
// The icon of a message table's kind: "GRV" or "GRAVE" an error, "AVI" or "AVISO" a warning, any
// other (e.g. "MEN") information. Case and blanks do not count.
int MsgBoxIconOfKind(const QString& kind);
// The buttons a style shows, in order (vbOK, vbCancel ...).
QList<int> MsgBoxButtonList(int style);
// The answer a box gives to Escape or to its close button: Cancel when it has one, else No, else the only
// button (OK); 0 for Abort/Retry/Ignore, which has no way out but its buttons.
int MsgBoxEscapeAnswer(int style);

struct FileChoice {
    QString Title;
    QString Filter; // "Text (*.txt)|*.txt|All (*.*)|*.*"
    QString InitialDir;
    QString FileName; // proposed name
    QString DefaultExt;
    int FilterIndex = 1; // the pair of Filter offered first, from 1
};

struct PrinterChoice {
    QString PrinterName; // in: proposed, out: chosen
    int Copies = 1;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a box and returns the button pressed (MsgBoxResult).
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
    // Asks for a text; false when cancelled (the answer is then "").
    virtual bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer) = 0;
    // File and folder choosers; false when cancelled.
    virtual bool OpenFile(const FileChoice& choice, QString& path) = 0;
    virtual bool SaveFile(const FileChoice& choice, QString& path) = 0;
    virtual bool ChooseFolder(const QString& title, const QString& startDir, QString& path) = 0;
    virtual bool ChoosePrinter(PrinterChoice& choice) = 0;
};

// The service in use (a silent default that writes boxes to the standard error until one is installed).
MessageService& Messages();
// Installs a service and returns the previous one (nullptr restores the default).
std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service);

// Shortcuts through the service in use.
int MsgBox(const QString& prompt, int style, const QString& title);
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = QString());

// A component family's identity: the title of the boxes it shows without a title of their own
// (the library's name, "DKLIB_GSQL", "DKDOC_GSQL", or the program's title) and its version.
struct Componente {
    QString Nombre;
    QString Titulo;
    int Major = 1;
    int Minor = 0;
    int Revision = 0;
    static Componente De(const QString& nombre) { return Componente{nombre, nombre, 1, 0, 0}; }
    // A box of this component: an empty title becomes the component's title.
    int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString()) const;
};

} // namespace vb
