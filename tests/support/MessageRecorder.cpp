/*
 * Stands in for the application's dialogs during a test, logging each box and answering it from a
 * queue of scripted steps. The constructor installs a forwarder that passes the service's calls to
 * the recorder, and the destructor puts the earlier service back. The Expect calls append steps
 * before the tested code runs; each dialog call then records its box and asks next() for the step
 * that answers it. Steps are used up strictly in the order they were scripted.
 */
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {
// Forwards to a recorder the message service owns only by reference.
class Forwarder : public vb::MessageService {
public:
    explicit Forwarder(vb::MessageService* target) : m_target(target) {}
    int MsgBox(const QString& p, int s, const QString& t) override { return m_target->MsgBox(p, s, t); }
    bool InputBox(const QString& p, const QString& t, const QString& d, QString& a) override
    {
        return m_target->InputBox(p, t, d, a);
    }
    bool OpenFile(const vb::FileChoice& c, QString& p) override { return m_target->OpenFile(c, p); }
    bool SaveFile(const vb::FileChoice& c, QString& p) override { return m_target->SaveFile(c, p); }
    bool ChooseFolder(const QString& t, const QString& s, QString& p) override
    {
        return m_target->ChooseFolder(t, s, p);
    }
    bool ChoosePrinter(vb::PrinterChoice& c) override { return m_target->ChoosePrinter(c); }

private:
    vb::MessageService* m_target;
};
} // namespace

MessageRecorder::MessageRecorder()
{
    // The service takes ownership of what it is given, while the recorder belongs to the test,
    // hence a separate forwarder. Nested recorders must be destroyed in reverse order, since each
    // restores the service it found.
    m_previous = vb::SetMessageService(std::make_unique<Forwarder>(this));
    m_installed = true;
}

MessageRecorder::~MessageRecorder()
{
    VerifyAllShown();
    if (m_installed)
        vb::SetMessageService(std::move(m_previous));
}

MessageRecorder& MessageRecorder::Expect(const QString& textPart, int answer, std::optional<QString> title)
{
    Step s;
    s.kind = QStringLiteral("MsgBox");
    s.textPart = textPart;
    s.title = std::move(title);
    s.answer = answer;
    m_script.append(s);
    return *this;
}

MessageRecorder& MessageRecorder::ExpectInput(const QString& promptPart, const QString& answer, bool cancelled)
{
    Step s;
    s.kind = QStringLiteral("InputBox");
    s.textPart = promptPart;
    s.text = answer;
    // Only this flag cancels: an empty answer without it is handed over as accepted, empty text.
    s.cancelled = cancelled;
    m_script.append(s);
    return *this;
}

MessageRecorder& MessageRecorder::ExpectFile(const QString& path, bool cancelled)
{
    Step s;
    // One kind serves both choosers; next() lets it match OpenFile as well as SaveFile.
    s.kind = QStringLiteral("File");
    s.text = path;
    s.cancelled = cancelled;
    m_script.append(s);
    return *this;
}

MessageRecorder& MessageRecorder::ExpectFolder(const QString& path, bool cancelled)
{
    Step s;
    s.kind = QStringLiteral("ChooseFolder");
    s.text = path;
    s.cancelled = cancelled;
    m_script.append(s);
    return *this;
}

MessageRecorder& MessageRecorder::ExpectPrinter(const QString& printer, int copies, bool cancelled)
{
    Step s;
    s.kind = QStringLiteral("ChoosePrinter");
    s.text = printer;
    s.copies = copies;
    s.cancelled = cancelled;
    m_script.append(s);
    return *this;
}

MessageRecorder& MessageRecorder::AllowAny(int answer)
{
    m_allowAny = answer;
    return *this;
}

void MessageRecorder::VerifyAllShown()
{
    for (const Step& s : m_script)
        ADD_FAILURE() << "Scripted " << s.kind.toStdString() << " was never shown: \"" << s.textPart.toStdString()
                      << s.text.toStdString() << "\"";
    // Emptying the script keeps the destructor from reporting the same steps again after an
    // explicit call.
    m_script.clear();
}

// Gives the step that answers a box, or null once a failure is recorded. The pointer is to
// m_current, so it holds only until the next call.
const MessageRecorder::Step* MessageRecorder::next(const QString& kind, const QString& text, const QString& title)
{
    if (!m_script.isEmpty()) {
        const Step& s = m_script.first();
        bool kindOk = s.kind == kind || (s.kind == QLatin1String("File") &&
                                         (kind == QLatin1String("OpenFile") || kind == QLatin1String("SaveFile")));
        // File, folder and printer steps leave textPart empty and so match whatever text is
        // proposed.
        bool textOk = s.textPart.isEmpty() || text.contains(s.textPart);
        bool titleOk = !s.title || *s.title == title;
        if (kindOk && textOk && titleOk) {
            m_current = m_script.takeFirst();
            return &m_current;
        }
        // A step that does not match stays at the head of the script. With AllowAny the box falls
        // through to the general answer and the step waits for a later box; without it, the test
        // fails here.
        if (!m_allowAny) {
            ADD_FAILURE() << "Unexpected " << kind.toStdString() << ": text \"" << text.toStdString() << "\", title \""
                          << title.toStdString() << "\"; the script expected " << s.kind.toStdString() << " with \""
                          << s.textPart.toStdString() << "\""
                          << (s.title ? " titled \"" + s.title->toStdString() + "\"" : std::string());
            return nullptr;
        }
    }
    if (m_allowAny) {
        m_current = Step();
        m_current.kind = kind;
        m_current.answer = *m_allowAny;
        // Under AllowAny(6), a message box returns 6, but input boxes and choosers, which have no
        // scripted text to give, return false as cancelled.
        m_current.cancelled = true;
        return &m_current;
    }
    ADD_FAILURE() << "Unexpected " << kind.toStdString() << ": text \"" << text.toStdString() << "\", title \""
                  << title.toStdString() << "\"";
    return nullptr;
}

int MessageRecorder::MsgBox(const QString& prompt, int style, const QString& title)
{
    // Recorded before matching, so Boxes() also holds a box that fails the test.
    m_boxes.append({QStringLiteral("MsgBox"), prompt, title, style});
    const Step* s = next(QStringLiteral("MsgBox"), prompt, title);
    return s ? s->answer : vb::MsgBoxEscapeAnswer(style);
}

bool MessageRecorder::InputBox(const QString& prompt, const QString& title, const QString&, QString& answer)
{
    m_boxes.append({QStringLiteral("InputBox"), prompt, title, 0});
    const Step* s = next(QStringLiteral("InputBox"), prompt, title);
    if (!s || s->cancelled) {
        // Cancelling empties the caller's answer, whereas the choosers below leave the caller's
        // path or printer as it was.
        answer.clear();
        return false;
    }
    answer = s->text;
    return true;
}

bool MessageRecorder::OpenFile(const vb::FileChoice& choice, QString& path)
{
    // Kept even when the choice is cancelled or unexpected, so a test can still check what was
    // asked.
    m_lastFileChoice = choice;
    m_boxes.append({QStringLiteral("OpenFile"), choice.FileName, choice.Title, 0});
    const Step* s = next(QStringLiteral("OpenFile"), choice.FileName, choice.Title);
    if (!s || s->cancelled)
        return false;
    path = s->text;
    return true;
}

bool MessageRecorder::SaveFile(const vb::FileChoice& choice, QString& path)
{
    m_lastFileChoice = choice;
    m_boxes.append({QStringLiteral("SaveFile"), choice.FileName, choice.Title, 0});
    const Step* s = next(QStringLiteral("SaveFile"), choice.FileName, choice.Title);
    if (!s || s->cancelled)
        return false;
    path = s->text;
    return true;
}

bool MessageRecorder::ChooseFolder(const QString& title, const QString& startDir, QString& path)
{
    // The starting folder is logged as the box's text.
    m_boxes.append({QStringLiteral("ChooseFolder"), startDir, title, 0});
    const Step* s = next(QStringLiteral("ChooseFolder"), startDir, title);
    if (!s || s->cancelled)
        return false;
    path = s->text;
    return true;
}

bool MessageRecorder::ChoosePrinter(vb::PrinterChoice& choice)
{
    m_boxes.append({QStringLiteral("ChoosePrinter"), choice.PrinterName, QString(), 0});
    const Step* s = next(QStringLiteral("ChoosePrinter"), choice.PrinterName, QString());
    if (!s || s->cancelled)
        return false;
    choice.PrinterName = s->text;
    choice.Copies = s->copies;
    return true;
}

} // namespace testing_support
