#pragma once
// The windowed message service: message boxes with the VB styles and results, the input box, the
// open and save file choosers with VB filters ("Texto (*.txt)|*.txt|Todos|*.*"), the folder chooser
// and the printer choice, as Qt dialogs. The programs install it at start.
#include "vb/MessageService.h"

#include <QString>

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

// A VB file filter as Qt writes it: "Texto (*.txt)|*.txt|Todos|*.*" gives
// "Texto (*.txt);;Todos (*.*)"; several patterns "*.a;*.b" become "(*.a *.b)".
QString FiltroQt(const QString& vbFilter);

} // namespace forms
