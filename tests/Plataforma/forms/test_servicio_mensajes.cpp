// The windowed message service: VB filters for the file choosers, and the buttons a message box
// shows and answers with.
#include "forms/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ServicioMensajesQt, FiltersInTheQtForm)
{
    struct Case {
        const char* vb;
        const char* qt;
    };
    const Case cases[] = {
        {"Ficheros de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*",
         "Ficheros de texto (*.txt);;Todos los ficheros (*)"},
        // "*.*" names every file, a support file without an extension too.
        {"Fichero de disquete (*.*)|*.*", "Fichero de disquete (*)"},
        {"Declaraciones|*.349;*.dec", "Declaraciones (*.349 *.dec)"},
        {"PDF|*.pdf|", "PDF (*.pdf)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms::FiltroQt(QString::fromUtf8(c.vb)), QString::fromUtf8(c.qt)) << c.vb;
}

namespace {
// Answers the next message box by the text of one of its buttons (empty: Escape), and keeps what it showed.
struct Respuesta : QObject {
    QString button;
    QString title, text;
    QStringList buttons;
    QString defaultButton;
};
void Answer(Respuesta& r)
{
    // The answer is the timer's context: a box that never opens leaves no timer behind it.
    QTimer::singleShot(0, &r, [&r] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        r.title = box->windowTitle();
        r.text = box->text();
        for (QAbstractButton* b : box->buttons())
            r.buttons << b->text();
        r.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (r.button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == r.button)
                b->click();
    });
}
} // namespace

TEST(ServicioMensajesQt, MessageBoxButtonsAndAnswers)
{
    forms::ServicioMensajesQt s;
    struct Case {
        int style;
        const char* press; // "" presses Escape
        int answer;
        const char* defaultButton;
    };
    const Case cases[] = {
        {vb::vbYesNo + vb::vbQuestion, "&No", vb::vbNo, "&Sí"},
        {vb::vbYesNo + vb::vbDefaultButton2, "&Sí", vb::vbYes, "&No"},
        {vb::vbYesNoCancel, "", vb::vbCancel, "&Sí"},
        {vb::vbOKOnly + vb::vbInformation, "", vb::vbOK, "Aceptar"},
        {vb::vbRetryCancel + vb::vbCritical, "&Reintentar", vb::vbRetry, "&Reintentar"},
    };
    for (const Case& c : cases) {
        Respuesta r;
        r.button = QString::fromUtf8(c.press);
        Answer(r);
        EXPECT_EQ(s.MsgBox(QStringLiteral("¿Seguro?"), c.style, QStringLiteral("Título")), c.answer) << c.style;
        EXPECT_EQ(r.title, QStringLiteral("Título"));
        EXPECT_EQ(r.text, QStringLiteral("¿Seguro?"));
        EXPECT_EQ(r.buttons.size(), vb::MsgBoxButtonList(c.style).size());
        EXPECT_EQ(r.defaultButton, QString::fromUtf8(c.defaultButton)) << c.style;
    }
}

// Escape backs out of every button set, whichever button is the default: Cancel where the box has it,
// else No, else the only button. Abort/Retry/Ignore has no way out: Escape and the close button leave
// it open until a button is pressed.
TEST(ServicioMensajesQt, EscapeNeverAnswersYesOnAnyButtonSet)
{
    forms::ServicioMensajesQt s;
    struct Case {
        int buttons;
        int escape; // 0: the box stays open
    };
    const Case cases[] = {
        {vb::vbOKOnly, vb::vbOK},      {vb::vbOKCancel, vb::vbCancel},   {vb::vbAbortRetryIgnore, 0},
        {vb::vbYesNoCancel, vb::vbCancel}, {vb::vbYesNo, vb::vbNo}, {vb::vbRetryCancel, vb::vbCancel},
    };
    for (const Case& c : cases)
        for (int def : {vb::vbDefaultButton1, vb::vbDefaultButton2, vb::vbDefaultButton3}) {
            const int style = c.buttons | vb::vbQuestion | def;
            bool stayedOpen = false;
            QObject context;
            QTimer::singleShot(0, &context, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) {
                    ADD_FAILURE() << "no message box";
                    return;
                }
                QTest::keyClick(box, Qt::Key_Escape);
                QApplication::processEvents();
                if (QApplication::activeModalWidget() != box)
                    return;
                stayedOpen = true;
                box->close();
                QApplication::processEvents();
                if (QApplication::activeModalWidget() != box) {
                    ADD_FAILURE() << "the close button closed a box without a way out";
                    return;
                }
                // The default button answers Return.
                QTest::keyClick(box, Qt::Key_Return);
            });
            const int answer = s.MsgBox(QStringLiteral("¿Borrar?"), style, QStringLiteral("Título"));
            const QList<int> shown = vb::MsgBoxButtonList(style);
            if (c.escape) {
                EXPECT_EQ(answer, c.escape) << "style " << style;
                EXPECT_FALSE(stayedOpen) << "style " << style;
            } else {
                EXPECT_TRUE(stayedOpen) << "style " << style;
                EXPECT_EQ(answer, shown.value(vb::MsgBoxDefaultButton(style), shown[0])) << "style " << style;
            }
            EXPECT_EQ(vb::MsgBoxEscapeAnswer(style), c.escape) << "style " << style;
        }
}

// The dialogs speak the program's language: the boxes' buttons and the file chooser's texts are the
// program's, and what Qt writes itself comes from its translation where one is installed (Spanish is,
// Basque is not, so Qt's own texts stay as they are).
TEST(ServicioMensajesQt, DialogsSpeakTheLanguageTheyAreGiven)
{
    forms::ServicioMensajesQt s;
    forms::DialogTexts euskera;
    euskera.ok = QStringLiteral("Onartu");
    euskera.cancel = QStringLiteral("Utzi");
    euskera.yes = QStringLiteral("&Bai");
    euskera.no = QStringLiteral("&Ez");
    euskera.lookIn = QStringLiteral("Begiratu hemen:");
    euskera.open = QStringLiteral("&Ireki");
    EXPECT_FALSE(forms::SetDialogLanguage(QStringLiteral("eu"), euskera));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Detail View"), QStringLiteral("Detail View"));
    {
        Respuesta r;
        r.button = QStringLiteral("&Ez");
        Answer(r);
        EXPECT_EQ(s.MsgBox(QStringLiteral("Aldaketak gorde nahi dituzu?"), vb::vbYesNoCancel, QStringLiteral("DEKOR")),
                  vb::vbNo);
        r.buttons.sort();
        EXPECT_EQ(r.buttons, (QStringList{"&Bai", "&Ez", "Utzi"}));
    }
    QStringList etiquetas;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no file chooser";
            return;
        }
        etiquetas << dlg->labelText(QFileDialog::LookIn) << dlg->labelText(QFileDialog::Accept)
                  << dlg->labelText(QFileDialog::Reject);
        dlg->reject();
    });
    vb::FileChoice eleccion;
    eleccion.Filter = QStringLiteral("Guztiak (*.*)|*.*");
    QString elegido;
    EXPECT_FALSE(s.OpenFile(eleccion, elegido));
    EXPECT_EQ(etiquetas, (QStringList{"Begiratu hemen:", "&Ireki", "Utzi"}));

    // Back to Spanish, with Qt's Spanish translation.
    EXPECT_TRUE(forms::SetDialogLanguage(QStringLiteral("es"), forms::DialogTexts()))
        << "Qt's translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Detail View"), QStringLiteral("Vista detallada"));
    EXPECT_EQ(forms::CurrentDialogTexts().yes, QStringLiteral("&Sí"));
}
