#pragma once
// Plays the user in front of the modal dialogs that a call shows: each dialog, as it appears, must be
// the next of the script and gets its step (type into it, press a button). A dialog that the script
// does not expect fails the test and is closed; steps left over fail it when the driver goes.
// The screen manager's pick lists are answered with ThenPick. A window shown without the modal flag
// that the code waits for (an editor opened from a list) is a step of ThenWindow; such windows are
// looked at only when the next step names them. A step that fails the test closes the modal windows
// shown and the window of its step, and every dialog shown after it: the call returns and the test
// ends instead of waiting on them for ever.
#include "forms/Form.h"
#include "support/ModalWindows.h"
#include "support/QStringPrinter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include <ostream>

namespace testing_support {

// The failures of the running test so far: a step that adds one failed, whatever failed before it.
inline int TestFailures()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return 0;
    int n = 0;
    for (int i = 0; i < test->result()->total_part_count(); ++i)
        n += test->result()->GetTestPartResult(i).failed() ? 1 : 0;
    return n;
}

class DialogDriver {
public:
    using Action = std::function<void(forms::Form&)>;

    DialogDriver()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    ~DialogDriver()
    {
        m_timer.stop();
        for (const Step& s : m_steps)
            ADD_FAILURE() << "dialog " << s.form.toStdString() << " was not shown";
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // The next dialog must be `form`; `action` runs on it.
    template <class F>
    DialogDriver& Then(const QString& form, std::function<void(F&)> action)
    {
        m_steps << Step{form, [action](forms::Form& f) { action(dynamic_cast<F&>(f)); }, false};
        return *this;
    }
    // The next step is the window `form` shown without the modal flag; `action` runs on it.
    template <class F>
    DialogDriver& ThenWindow(const QString& form, std::function<void(F&)> action)
    {
        m_steps << Step{form, [action](forms::Form& f) { action(dynamic_cast<F&>(f)); }, true};
        return *this;
    }
    // The next dialog must be the pick list `form` (a pick-list window of the screen manager, given as
    // PickList): it picks the entry of that code, or is cancelled when the code is empty. A code that
    // the list lacks fails the test and cancels the list.
    template <class PickList>
    DialogDriver& ThenPick(const QString& code, const QString& form = QStringLiteral("F_LISTA"))
    {
        return Then<PickList>(form, std::function<void(PickList&)>([code](PickList& lista) {
                                  if (code.isEmpty()) {
                                      lista.Cancelar();
                                      return;
                                  }
                                  auto& grid = lista.grdLista();
                                  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
                                      if (grid.TextMatrix(r, 0) == code) {
                                          grid.SetRow(r);
                                          lista.Aceptar();
                                          return;
                                      }
                                  ADD_FAILURE() << "the pick list has no entry " << code.toStdString();
                                  lista.Cancelar();
                              }));
    }
    // The names of the dialogs shown, in order.
    const QStringList& Shown() const { return m_shown; }

private:
    struct Step {
        QString form;
        Action action;
        bool modeless;
    };

    void Poll()
    {
        for (forms::Form* f : forms::Form::Forms()) {
            if (!f->IsVisible() || Seen(f))
                continue;
            if (!f->IsModal() &&
                (m_steps.isEmpty() || !m_steps.first().modeless || m_steps.first().form != f->Name()))
                continue;
            m_seen << QPointer<forms::Form>(f);
            m_shown << f->Name();
            QPointer<forms::Form> form(f);
            if (m_failed) {
                QTimer::singleShot(0, &m_timer, [form] { Close(form); });
                return;
            }
            if (m_steps.isEmpty() || m_steps.first().form != f->Name()) {
                ADD_FAILURE() << "unexpected dialog " << f->Name().toStdString();
                QTimer::singleShot(0, &m_timer, [form] {
                    if (form)
                        form->Unload();
                });
                return;
            }
            const Action action = m_steps.takeFirst().action;
            // Run outside this timer's call: the step may open a further modal dialog, and the timer
            // is not called again while its call is running.
            QTimer::singleShot(0, &m_timer, [this, form, action] {
                if (!form)
                    return;
                const int before = TestFailures();
                action(*form);
                if (TestFailures() > before) {
                    m_failed = true;
                    m_steps.clear();
                    CloseModalWindows();
                    Close(form);
                }
            });
            return;
        }
    }
    // Closes a form that a failed step leaves shown: hidden when modal, which ends its loop, else
    // unloaded, which ends the wait on it.
    static void Close(const QPointer<forms::Form>& form)
    {
        if (!form || !form->IsLoaded())
            return;
        if (form->IsModal())
            form->Hide();
        else
            form->Unload();
    }
    bool Seen(forms::Form* f) const
    {
        for (const QPointer<forms::Form>& p : m_seen)
            if (p == f)
                return true;
        return false;
    }

    QTimer m_timer;
    QList<Step> m_steps;
    QList<QPointer<forms::Form>> m_seen;
    QStringList m_shown;
    bool m_failed = false; // a step failed: what shows now is closed
};

} // namespace testing_support
