#pragma once
// Closing a list window while the list's search dialog waits, as the user does: the search button
// pressed, then, while the dialog is up, the window's close box.
#include "ListaPaginada/ctrlLista.h"
#include "forms/Controls.h"
#include "forms/Form.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace listas_tests {

// What was seen right after the close: whether the dialog was up and whether the window was still
// loaded.
struct CierreDuranteBusqueda {
    bool dialogo = false;
    bool cargadaTrasCerrar = false;
};
inline CierreDuranteBusqueda CerrarDuranteBusqueda(forms::Form& ventana, DEKOR_2012_ListaPaginada::ctrlLista& lista)
{
    CierreDuranteBusqueda visto;
    QTimer::singleShot(0, [&] {
        visto.dialogo = lista.Buscador() != nullptr;
        ventana.Window()->close();
        visto.cargadaTrasCerrar = ventana.IsLoaded();
    });
    auto& boton = lista.Superficie().CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"));
    QTest::mouseClick(boton.Button(), Qt::LeftButton);
    QApplication::processEvents();
    return visto;
}

} // namespace listas_tests
