#pragma once
// The windowed message service: message boxes with the VB styles and results, the input box, the
// open and save file choosers with VB filters ("Texto (*.txt)|*.txt|Todos|*.*"), the folder chooser
// and the printer choice, as Qt dialogs. The programs install it at start.
#include "vb/MessageService.h"

#include <QString>

#include <functional>

namespace forms {

class ServicioMensajesQt : public vb::MessageService {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer) override;
    bool OpenFile(const vb::FileChoice& choice, QString& path) override;
    bool SaveFile(const vb::FileChoice& choice, QString& path) override;
    bool ChooseFolder(const QString& title, const QString& startDir, QString& path) override;
    bool ChoosePrinter(vb::PrinterChoice& choice) override;
};

// Installs the windowed message service (and the metric-compatible fonts).
void InstalarServicioMensajes();

// The texts the dialogs show of their own, in the program's language: the buttons of the message
// and input boxes, the labels, buttons and type names of the file chooser, and the items of the
// window menu of the main window's children. Spanish until the program gives those of its language.
struct DialogTexts {
    QString ok = QStringLiteral("Aceptar");
    QString cancel = QStringLiteral("&Cancelar");
    QString abort = QStringLiteral("&Anular");
    QString retry = QStringLiteral("&Reintentar");
    QString ignore = QStringLiteral("&Omitir");
    QString yes = QStringLiteral("&Sí");
    QString no = QStringLiteral("&No");
    QString lookIn = QStringLiteral("Buscar en:");
    QString fileName = QStringLiteral("Nombre:");
    QString fileType = QStringLiteral("Tipo:");
    QString open = QStringLiteral("&Abrir");
    QString save = QStringLiteral("&Guardar");
    QString restore = QStringLiteral("&Restaurar");
    QString minimize = QStringLiteral("Mi&nimizar");
    QString maximize = QStringLiteral("Ma&ximizar");
    QString close = QStringLiteral("&Cerrar");
    // The file chooser's type column: a folder, a file without an extension, a file with one (%1).
    QString folder = QStringLiteral("Carpeta");
    QString file = QStringLiteral("Archivo");
    QString fileOfType = QStringLiteral("Archivo %1");
};

// The dialogs' language: Qt's own translation for `locale` ("es", "eu"), where one is installed, for
// what Qt itself writes in them (the file chooser's columns and questions, the printer dialog), in
// place of the one loaded before; and the texts above. False when Qt has no translation for it.
bool SetDialogLanguage(const QString& locale, const DialogTexts& texts);
const DialogTexts& CurrentDialogTexts();

// The texts above as the message table numbers them in its group of the dialogs' texts, from 1 (the
// accept button) to 19 (the file chooser's type of a file), in the order of DialogTexts; a number `text` answers
// empty for keeps the Spanish text.
DialogTexts NumberedDialogTexts(const std::function<QString(int)>& text);

// The caption of the cancel button of a window that does not take it from a table, in Basque or in
// Spanish: the same word in every window and box ("Utzi", the message table's).
QString CancelButtonCaption(bool basque);

// A VB file filter as Qt writes it: "Texto (*.txt)|*.txt|Todos|*.*" gives
// "Texto (*.txt);;Todos (*.*)"; several patterns "*.a;*.b" become "(*.a *.b)".
QString FiltroQt(const QString& vbFilter);

} // namespace forms
