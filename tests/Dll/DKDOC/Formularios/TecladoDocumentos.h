#pragma once
// What the documents' window tests do as a user would: find a shown window, give a control the
// focus, type into a box and press a button with the keyboard.

#include "Comun/Formularios/ctlTextBox.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/Activation.h"
#include "support/Keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace dkdoc_teclado {

// The loaded window of that name that is on the screen, or none.
inline forms::Form* FormaVisible(const QString& nombre)
{
    for (forms::Form* f : forms::Form::Forms())
        if (f->Name() == nombre && f->IsVisible())
            return f;
    return nullptr;
}

// Gives the control's widget the focus, as the user's click or Tab would: its window is made the
// active one first, and waited for, as a click on it would.
inline void Enfocar(QWidget* w)
{
    if (!w->window()->isActiveWindow())
        testing_support::ActivateAsAClick(w->window());
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Types into a masked text box, replacing its text, and leaves it with Tab unless told not to.
inline void Escribir(Comun_Formularios::ctlTextBox& caja, const QString& texto, bool salir = true)
{
    Enfocar(caja.Edit());
    caja.Edit()->selectAll();
    testing_support::KeyClick(caja.Edit(), Qt::Key_Delete);
    testing_support::KeyClicks(caja.Edit(), texto);
    if (salir)
        testing_support::KeyClick(caja.Edit(), Qt::Key_Tab);
    QApplication::processEvents();
}

// A key pressed on a button, which clicks it.
inline void Pulsar(forms::ButtonControl& boton)
{
    ASSERT_TRUE(boton.Enabled());
    testing_support::KeyClick(boton.Widget(), Qt::Key_Space);
    QApplication::processEvents();
}

} // namespace dkdoc_teclado
