#pragma once
// The program's real message boxes (the windowed message service, forms::ServicioMensajesQt) answered
// by keys as a user answers them: each box, as it opens and holds the keyboard, must be the next of the
// script (its text holds the scripted part) and gets the scripted button pressed the scripted way: by
// the button's access letter (Alt and the letter its text underlines), by Tab from the focused button
// to it and Enter, or by Escape. The button the box closed with must be the scripted one. A box the
// script does not expect fails the test and is answered with Escape (else its first button); scripted
// boxes still unshown when the answerer goes fail the test too. Needs a window system that activates
// windows (an X server with a window manager); the keys go through support/Keys.h.
//     testing_support::RealBoxes cajas;                 // the real service, for the answerer's life
//     cajas.Expect(QStringLiteral("¿Desea guardar"), vb::vbNo, testing_support::BoxKey::Letter);
#include "forms/QtMessageService.h"
#include "support/DialogDriver.h"
#include "support/Keys.h"
#include "vb/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {

// How the user presses a box's button.
enum class BoxKey { Letter, TabEnter, Escape };

class RealBoxes {
public:
    RealBoxes()
    {
        m_previous = vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    ~RealBoxes()
    {
        m_timer.stop();
        vb::SetMessageService(std::move(m_previous));
        for (const Step& s : m_script)
            ADD_FAILURE() << "the box \"" << s.textPart.toStdString() << "\" was not shown";
    }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    // The next box's text holds `textPart`; `answer` (vbYes, vbNo, vbCancel, vbOK ...) is pressed `how`.
    RealBoxes& Expect(const QString& textPart, int answer, BoxKey how)
    {
        m_script.append({textPart, answer, how});
        return *this;
    }
    // The boxes answered so far, and the script still to come.
    int Answered() const { return m_answered; }
    int Pending() const { return int(m_script.size()); }

    // The button of a box that gives `answer`: the one whose text is the dialogs' text of it.
    static QAbstractButton* ButtonOf(QMessageBox& box, int answer)
    {
        const forms::DialogTexts& t = forms::CurrentDialogTexts();
        QString text;
        switch (answer) {
        case vb::vbOK: text = t.ok; break;
        case vb::vbCancel: text = t.cancel; break;
        case vb::vbAbort: text = t.abort; break;
        case vb::vbRetry: text = t.retry; break;
        case vb::vbIgnore: text = t.ignore; break;
        case vb::vbYes: text = t.yes; break;
        case vb::vbNo: text = t.no; break;
        default: return nullptr;
        }
        for (QAbstractButton* b : box.buttons())
            if (b->text() == text)
                return b;
        return nullptr;
    }

private:
    struct Step {
        QString textPart;
        int answer;
        BoxKey how;
    };

    void Poll()
    {
        if (m_busy)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_lastBox)
            return;
        m_busy = true;
        m_lastBox = box;
        Answer(*box);
        m_busy = false;
    }

    void Answer(QMessageBox& box)
    {
        QPointer<QMessageBox> guarded(&box);
        const std::string text = box.text().toStdString();
        if (m_script.isEmpty() || !box.text().contains(m_script.first().textPart)) {
            ADD_FAILURE() << "unexpected box \"" << text << "\""
                          << (m_script.isEmpty() ? std::string()
                                                 : " (expected \"" + m_script.first().textPart.toStdString() + "\")");
            QAbstractButton* out = box.escapeButton() ? box.escapeButton() : box.buttons().value(0);
            if (out)
                out->click();
            return;
        }
        const Step step = m_script.takeFirst();
        QAbstractButton* button = ButtonOf(box, step.answer);
        if (!button) {
            ADD_FAILURE() << "the box \"" << text << "\" has no button for the answer " << step.answer;
            CloseModalWindows();
            return;
        }
        QPointer<QAbstractButton> clicked;
        QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&clicked](QAbstractButton* b) { clicked = b; });
        bool sent = false;
        switch (step.how) {
        case BoxKey::Letter: {
            const QKeySequence letter = QKeySequence::mnemonic(button->text());
            if (letter.isEmpty()) {
                ADD_FAILURE() << "the button \"" << button->text().toStdString() << "\" of the box \"" << text
                              << "\" has no access letter";
                CloseModalWindows();
                return;
            }
            const QKeyCombination key = letter[0];
            sent = WindowKeyClick(&box, key.key(), key.keyboardModifiers());
            break;
        }
        case BoxKey::Escape:
            if (box.escapeButton() != button)
                ADD_FAILURE() << "Escape in the box \"" << text << "\" does not press \""
                              << button->text().toStdString() << "\"";
            sent = WindowKeyClick(&box, Qt::Key_Escape);
            break;
        case BoxKey::TabEnter:
            // Tab from the focused button round the box's buttons until the scripted one has the focus.
            for (int i = 0; guarded && i <= int(box.buttons().size()) && QApplication::focusWidget() != button; ++i)
                if (!WindowKeyClick(&box, Qt::Key_Tab))
                    break;
            if (guarded && QApplication::focusWidget() != button) {
                ADD_FAILURE() << "Tab never reached \"" << button->text().toStdString() << "\" in the box \"" << text
                              << "\"";
                CloseModalWindows();
                return;
            }
            sent = guarded && WindowKeyClick(&box, Qt::Key_Return);
            break;
        }
        if (!sent)
            return; // the failure is recorded and the box closed
        if (!QTest::qWaitFor([&] { return !guarded || !guarded->isVisible(); }, kXServerWait)) {
            ADD_FAILURE() << "the box \"" << text << "\" stayed open after its keys";
            CloseModalWindows();
            return;
        }
        ++m_answered;
        if (clicked != button)
            ADD_FAILURE() << "the box \"" << text << "\" closed with \""
                          << (clicked ? clicked->text().toStdString() : std::string("no button")) << "\", not \""
                          << button->text().toStdString() << "\"";
    }

    QList<Step> m_script;
    QTimer m_timer;
    QPointer<QMessageBox> m_lastBox;
    bool m_busy = false;
    int m_answered = 0;
    std::unique_ptr<vb::MessageService> m_previous;
};

} // namespace testing_support
