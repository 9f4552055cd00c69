#pragma once
// Fixture of the list view wrapper's tests: a form hosting one list view "lvwDatos", the wrapper in
// either form, rows from texts.
#include "Comun/Formularios/clsListView.h"
#include "forms/Form.h"
#include "forms/ListView.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

class ListaPrueba : public ::testing::Test {
protected:
    ListaPrueba() { lvw = form.Add<forms::ListView>(QStringLiteral("lvwDatos")); }

    static vb::Collection Fila(const QStringList& valores)
    {
        vb::Collection fila;
        for (const QString& v : valores)
            fila.Add(v);
        return fila;
    }
    QStringList Textos() const
    {
        QStringList textos;
        for (const forms::ListItem* f : lvw->Items().All())
            textos << f->Text();
        return textos;
    }
    QStringList Titulos() const
    {
        QStringList titulos;
        for (const forms::ColumnHeader* c : lvw->Columns().All())
            titulos << c->Text();
        return titulos;
    }
    // Connected, sorting on, with the columns Nombre and Importe and rows by name.
    void Nombres(Comun_Formularios::clsListView& l, const QStringList& nombres)
    {
        l.Conectar(*lvw, true, true, true);
        l.booAgregarColumna(QStringLiteral("Nombre"));
        l.booAgregarColumna(QStringLiteral("Importe"), -1, forms::lvwColumnRight);
        int i = 0;
        for (const QString& n : nombres)
            l.booAgregarFila(Fila({n, QString::number(++i)}), QStringLiteral("K") + n);
    }

    testing_support::MessageRecorder cajas;
    testing_support::ScratchDir dir;
    forms::Form form{QStringLiteral("frmLista")};
    forms::ListView* lvw;
    Comun_Formularios::clsListView lista;
};
