/*
 * Routes every box, input request and chooser to one installed service object, and holds the rules
 * that read a box style. The free MsgBox and Componente::MsgBox both pass the style through
 * StyleOfKind before calling the service, so an implementation receives the final icon. Until
 * SetMessageService installs another, a console service writes the prompts to standard error and
 * answers without waiting for anyone.
 */
#include "vb/MessageService.h"

#include <QTextStream>
#include <cstdio>

namespace vb {

QList<int> MsgBoxButtonList(int style)
{
    switch (MsgBoxButtons(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

// Only the icon bits change, so buttons and default button survive: 68 (Yes/No, information)
// becomes 36 (Yes/No, question), while 20 (Yes/No, critical) stays 20.
int StyleOfKind(int style)
{
    const int buttons = MsgBoxButtons(style);
    const int icon = MsgBoxIcon(style);
    if ((icon == 0 || icon == vbInformation) && (buttons == vbYesNo || buttons == vbYesNoCancel))
        return (style & ~0x70) | vbQuestion;
    return style;
}

int MsgBoxIconOfKind(const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("GRV") || k == QLatin1String("GRAVE"))
        return vbCritical;
    if (k == QLatin1String("AVI") || k == QLatin1String("AVISO"))
        return vbExclamation;
    return vbInformation;
}

int MsgBoxEscapeAnswer(int style)
{
    // Escape backs out: it never answers Yes (nor Abort, Retry or Ignore), whatever the default button is.
    QList<int> b = MsgBoxButtonList(style);
    if (b.contains(vbCancel))
        return vbCancel;
    if (b.contains(vbNo))
        return vbNo;
    // Only OK alone and Abort/Retry/Ignore get this far; the latter has three buttons and gives 0,
    // which is no button's value.
    return b.size() == 1 ? b[0] : 0;
}

namespace {

// Used until a windowed or recording service is installed: writes the box and answers its default.
class ServicioConsola : public MessageService {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        QTextStream(stderr) << "[" << title << "] " << prompt << "\n";
        QList<int> b = MsgBoxButtonList(style);
        int d = MsgBoxDefaultButton(style);
        // The style counts default buttons from 0: 260 (Yes/No, second button) gives index 1, No.
        // An index beyond the buttons shown falls back to the first.
        return d < b.size() ? b[d] : b[0];
    }
    bool InputBox(const QString&, const QString&, const QString&, QString& answer) override
    {
        // Reports a cancelled request; the proposed default text is not used as an answer.
        answer.clear();
        return false;
    }
    bool OpenFile(const FileChoice&, QString&) override { return false; }
    bool SaveFile(const FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(PrinterChoice&) override { return false; }
};

std::unique_ptr<MessageService>& current()
{
    // Built on first use, so a box shown during static initialisation already finds a service.
    static std::unique_ptr<MessageService> s = std::make_unique<ServicioConsola>();
    return s;
}

} // namespace

MessageService& Messages()
{
    return *current();
}

std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service)
{
    // The old service is moved out before the slot is refilled, and the caller now owns it.
    // Dropping the returned pointer destroys it, and with it any reference obtained earlier from
    // Messages().
    std::unique_ptr<MessageService> previous = std::move(current());
    current() = service ? std::move(service) : std::make_unique<ServicioConsola>();
    return previous;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    return Messages().MsgBox(prompt, StyleOfKind(style), title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QString answer;
    // Cancelling gives a null string and an accepted empty answer may give an empty one; isEmpty()
    // does not tell them apart.
    if (!Messages().InputBox(prompt, title, defaultText, answer))
        return QString();
    return answer;
}

int Componente::MsgBox(const QString& prompt, int style, const QString& title) const
{
    const QString titulo = title.isEmpty() ? Titulo : title;
    return Messages().MsgBox(prompt, StyleOfKind(style), titulo);
}

} // namespace vb
