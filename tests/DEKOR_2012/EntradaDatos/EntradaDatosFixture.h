#pragma once
// The program's globals with the screen manager, a message recorder, and the user's keys and focus
// moves on a data-entry form shown offscreen.
#include "Comun/Formularios/ctlTextBox.h"
#include "DKLIB_GPAN/PickListWindow.h"
#include "forms/FlexGrid.h"
#include "EntradaDatos/DataEntryForm.h"
#include "support/Activation.h"
#include "support/DialogDriver.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace entrada_tests {

class EntradaDatosFixture : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll | kScreens)); }

    // Shows the form (without the modal flag) and makes it the active window.
    void Abrir(DEKOR_2012_EntradaDatos::DataEntryForm& f)
    {
        f.Show();
        EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    }
    static QLineEdit* Linea(DEKOR_2012_EntradaDatos::DataEntryForm& f, int i) { return f.txt(i).Edit(); }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    // A click on a window that is not the active one activates it first.
    static void Activar(DEKOR_2012_EntradaDatos::DataEntryForm& f)
    {
        if (!f.Window()->isActiveWindow()) {
            EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
        }
    }
    // Gives a box the focus as a click would, and types the text into it, one key per character.
    static void Teclear(DEKOR_2012_EntradaDatos::DataEntryForm& f, int i, const QString& texto)
    {
        Activar(f);
        Linea(f, i)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        Linea(f, i)->selectAll();
        for (QChar c : texto) {
            const int tecla = c.unicode() < 128 && c.isLetterOrNumber() ? int(c.toUpper().unicode())
                                                                          : int(Qt::Key_unknown);
            QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Linea(f, i), &pulsada);
        }
    }
    // Leaves the focused box with Tab.
    static void Tab()
    {
        testing_support::KeyClick(Foco(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A key to the focused control of `ventana` once it holds the keyboard (null: of the active window).
    static void Tecla(Qt::Key k, QWidget* ventana = nullptr)
    {
        testing_support::FocusKeyClick(ventana, k);
        QApplication::processEvents();
    }
    // Clicks a button with the mouse: the focus moves to it first.
    static void Pulsar(DEKOR_2012_EntradaDatos::DataEntryForm& f, const char* boton, int i)
    {
        Activar(f);
        auto& b = f.CtlAs<forms::CommandButton>(QString::fromUtf8(boton), i);
        QTest::mouseClick(b.Button(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // One value of a row of the user database.
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, valores);
        return rs->Eof() ? QVariant() : rs->Value(0);
    }
    int Filas(const QString& tabla)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)).toInt();
    }
    void Persona(const QString& nif, const QString& nombre, const QString& via = QString())
    {
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [VIA]) VALUES (?, ?, ?)"), {nif, nombre, via});
    }

    testing_support::MessageRecorder cajas;
};

} // namespace entrada_tests
