/*
 * Opens the error tree window over groups a test builds by hand, with printing recorded instead of
 * sent to a device. Tests first add groups with Grupo, parents before children, and then call
 * Abrir, which hands the window the group list and the message table before loading it. The
 * fixture owns the table and the window only points to it, so the window must go first.
 */
#pragma once
// Fixture of the error tree window's tests: recording printers by name, a message table, and groups
// made straight into a group list.
#include "Comun/Formularios/F_ARBOL_ERRORES.h"
#include "MensajesArbol.h"
#include "forms/Printer.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

class ArbolPrueba : public ::testing::Test {
protected:
    void SetUp() override { Impresoras({QStringLiteral("Oficina"), QStringLiteral("Almacen")}); }
    void TearDown() override { forms::SetPrinterProvider(std::move(previo)); }
    void Impresoras(QStringList nombres)
    {
        // The log is taken before the provider is moved away, as the pointer is empty afterwards.
        auto p = std::make_unique<forms::RecordingPrinterProvider>(std::move(nombres));
        registro = p->Log();
        auto anterior = forms::SetPrinterProvider(std::move(p));
        // Only the provider found at the first call is kept; when a test calls this again, the one
        // from SetUp is dropped and TearDown still restores the first.
        if (!previo)
            previo = std::move(anterior);
    }
    Comun_Formularios::clsGrupoErrores& Grupo(const QString& clave, const QString& padre = QString(),
                                              const QString& tipo = QString(), const QString& texto = QString())
    {
        auto g = std::make_shared<Comun_Formularios::clsGrupoErrores>();
        g->strClave = clave;
        g->strClavePadre = padre;
        g->strTipoGrupo = tipo;
        g->strDescripcion = texto.isEmpty() ? clave : texto;
        g->booDesplegado = true;
        // The child is entered under its parent only if the parent is already in the list.
        if (!padre.isEmpty() && grupos->Item(padre))
            grupos->Item(padre)->colHijos << clave;
        grupos->Add(g, clave);
        return *g;
    }
    // The window over the groups, loaded and not shown.
    std::unique_ptr<Comun_Formularios::F_ARBOL_ERRORES> Abrir()
    {
        auto v = std::make_unique<Comun_Formularios::F_ARBOL_ERRORES>(vb::Componente::De(QStringLiteral("DKLIB_DEZI")));
        v->objGestorMensajes = mensajes.get();
        v->colErrores = grupos;
        v->strModelo(QStringLiteral("349"));
        v->Load();
        return v;
    }

    testing_support::MessageRecorder cajas;
    std::unique_ptr<Comun_Formularios::clsGesMSG> mensajes = MensajesArbol();
    Comun_Formularios::GruposErroresPtr grupos = std::make_shared<Comun_Formularios::GruposErrores>();
    std::shared_ptr<forms::PrintLog> registro;
    std::unique_ptr<forms::PrinterProvider> previo;
};
