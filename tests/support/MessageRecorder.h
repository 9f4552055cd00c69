#pragma once
// A message service for tests: keeps every box (text, title, style) and answers from a script.
// A box that was not scripted fails the current test, naming its text and title; scripted boxes
// still unused when the recorder goes fail the test too.
#include "vb/MessageService.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace testing_support {

struct RecordedBox {
    QString kind; // "MsgBox", "InputBox", "OpenFile", "SaveFile", "ChooseFolder", "ChoosePrinter"
    QString text;
    QString title;
    int style = 0;
};

class MessageRecorder : public vb::MessageService {
public:
    // Installs itself as the message service; the previous one is restored on destruction.
    MessageRecorder();
    ~MessageRecorder() override;

    // Scripts the next box: its text must contain `textPart` (and its title equal `title` when given).
    MessageRecorder& Expect(const QString& textPart, int answer = vb::vbOK,
                            std::optional<QString> title = std::nullopt);
    // Scripts the next input box, file, folder or printer choice: the answer (empty = cancelled).
    MessageRecorder& ExpectInput(const QString& promptPart, const QString& answer, bool cancelled = false);
    MessageRecorder& ExpectFile(const QString& path, bool cancelled = false);
    MessageRecorder& ExpectFolder(const QString& path, bool cancelled = false);
    MessageRecorder& ExpectPrinter(const QString& printer, int copies = 1, bool cancelled = false);
    // From now on every box is allowed and answered with `answer` (scripted boxes still come first).
    MessageRecorder& AllowAny(int answer = vb::vbOK);

    const QList<RecordedBox>& Boxes() const { return m_boxes; }
    int Count() const { return int(m_boxes.size()); }
    const RecordedBox& Last() const { return m_boxes.last(); }
    // What the last file chooser was asked with (its filter, folder and proposed name).
    const vb::FileChoice& LastFileChoice() const { return m_lastFileChoice; }
    void Clear() { m_boxes.clear(); }
    // Checks that every scripted box was shown (also done on destruction).
    void VerifyAllShown();

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer) override;
    bool OpenFile(const vb::FileChoice& choice, QString& path) override;
    bool SaveFile(const vb::FileChoice& choice, QString& path) override;
    bool ChooseFolder(const QString& title, const QString& startDir, QString& path) override;
    bool ChoosePrinter(vb::PrinterChoice& choice) override;

private:
    struct Step {
        QString kind;
        QString textPart;
        std::optional<QString> title;
        int answer = vb::vbOK;
        QString text;
        int copies = 1;
        bool cancelled = false;
    };
    const Step* next(const QString& kind, const QString& text, const QString& title);

    QList<Step> m_script;
    QList<RecordedBox> m_boxes;
    std::optional<int> m_allowAny;
    Step m_current;
    vb::FileChoice m_lastFileChoice;
    vb::MessageService* m_self = nullptr;
    std::unique_ptr<vb::MessageService> m_previous;
    bool m_installed = false;
};

} // namespace testing_support
