/*
 * SetUp leaves the control shown on its form and pointed at a settings file, but neither
 * configured nor loaded. A test then adds records with Operaciones, configures the control with
 * Preparar and loads it with CargarDatos, and reads the outcome through Filas, Pagina,
 * BarraVisible and Habilitado. A record added after a load shows up at the next CargarDatos. The
 * control is reached through a plain pointer into the form, so a test that replaces the form must
 * fetch that pointer again.
 */
#pragma once
// The host form of the list control's tests: a form with the control and three dependent buttons, a
// scratch user database with one declaration, the reference database as built, and a message recorder.
#include "ListaPaginada/StringTable.h"
#include "ListaPaginada/clsControlLista.h"
#include "ListaPaginada/ctrlLista.h"
#include "dao/Dao.h"
#include "forms/ControlKinds.h"
#include "forms/Form.h"
#include "forms/ListView.h"
#include "support/Databases.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Conversions.h"

#include <QDir>
#include <gtest/gtest.h>

namespace lista_pruebas {

using DEKOR_2012_ListaPaginada::clsControlLista;
using DEKOR_2012_ListaPaginada::clsControlListaPtr;
using DEKOR_2012_ListaPaginada::ctrlLista;
using namespace forms::kind;

// Positions are in twips. The three buttons share one name and are told apart by index; they stand
// 1320 apart, 1200 of width and 120 of gap.
constexpr forms::ControlDef kAnfitrion[] = {
    {"grdLista", -1, DEKOR_2012_ListaPaginada::kControlLista, {}, {120, 120, 7500, 4500}},
    {"Cmd", 0, CommandButton, {}, {120, 4800, 1200, 375}, {{"Caption", "&Nueva"}}},
    {"Cmd", 1, CommandButton, {}, {1440, 4800, 1200, 375}, {{"Caption", "&Modificar"}}},
    {"Cmd", 2, CommandButton, {}, {2760, 4800, 1200, 375}, {{"Caption", "&Borrar"}}},
};

class F_ANFITRION : public forms::Form {
public:
    F_ANFITRION() : Form(QStringLiteral("F_ANFITRION"))
    {
        SetClientSize(7800, 5400);
        Build(kAnfitrion);
    }
    ctrlLista& Lista() const { return CtlAs<ctrlLista>(QStringLiteral("grdLista")); }
};

// Nine digits padded with zeros, so 7 gives 000000007 and text order agrees with number order.
inline QString Nif(int i)
{
    return QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0'));
}

class ListaPaginada : public ::testing::Test {
protected:
    void SetUp() override
    {
        rutaUsuario = testing_support::FreshUserDatabase(dir);
        usuario = engine.OpenDatabase(rutaUsuario);
        referencia = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath("REZIRE12.DOZ"), false, true);
        // The doubled apostrophe stores O'X, so the filters and key searches of the tests have to
        // cope with a quote inside a value.
        for (const char* s :
             {"INSERT INTO [PERSONAS] ([NIF]) VALUES ('O''X')", "INSERT INTO [DECLARANTES] ([NIF]) VALUES ('O''X')",
              "INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) "
              "VALUES ('O''X', 2013, '0A', 1)"})
            usuario->Execute(s);
        anfitrion = std::make_unique<F_ANFITRION>();
        anfitrion->Show();
        lista = &anfitrion->Lista();
        lista->SetFicheroINI(ini);
    }

    // Operations 1 to n (or from..to): names in order, so that record k is operation k.
    void Operaciones(int desde, int hasta)
    {
        // One transaction for the whole batch. Record 4 gets the name "Nombre 004" and the amount
        // 400.
        usuario->BeginTrans();
        for (int i = desde; i <= hasta; ++i)
            usuario->Execute("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                             "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP], [MARCA]) "
                             "VALUES ('O''X', 2013, '0A', 1, 'FR', ?, 'E', ?, ?, NULL)",
                             {Nif(i), QStringLiteral("Nombre %1").arg(i, 3, 10, QLatin1Char('0')), 100.0 * i});
        usuario->CommitTrans();
    }

    // The host's preparation, as the operations list does it.
    void Preparar(const QString& idioma = QStringLiteral("CAS"))
    {
        // The databases are set before ConfigurarLista, which reads the column definition from the
        // first of them.
        lista->SetobjFormulario(anfitrion.get());
        lista->SetIdioma(idioma);
        for (int i = 0; i < 3; ++i)
            lista->AddControlDependiente(QStringLiteral("Cmd"), i);
        lista->SetBDRead(referencia);
        lista->SetBDWrite(usuario);
        lista->SetFilasPagina(18);
        lista->ConfigurarLista(QStringLiteral("LST02_ITEM"));
        lista->SetstrSQLWhere(
            QStringLiteral("NIF_DECL = 'O''X' AND EJER_DECL = 2013 AND PERIODO_DECL = '0A' AND SECUENCIA = 1"));
        // The default order, as the operations list sets it: member state, name, key.
        lista->booEstablecerOrden(QStringLiteral("COD_PAIS"));
        // Passing Orden() back appends to the order built so far.
        lista->booEstablecerOrden(QStringLiteral("NOMBRE"), lista->Orden());
        lista->booEstablecerOrden(QStringLiteral("CLAVE"), lista->Orden());
    }

    // The texts of the rows shown: each row's cells joined by "|", blanks trimmed.
    QStringList Filas() const
    {
        // The last cell is the hidden key column, which holds the record number.
        QStringList filas;
        for (forms::ListItem* item : lista->lsvLista().Items().All()) {
            QStringList celdas{item->Text().trimmed()};
            for (int i = 1; i <= item->SubItemCount(); ++i)
                celdas << item->SubItems(i).trimmed();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }

    QString Pagina() const { return lista->Superficie().CtlAs<forms::TextBox>(QStringLiteral("txtPag")).Text(); }
    bool BarraVisible() const { return lista->Superficie().Ctl(QStringLiteral("fraBotonera")).Get("Visible").toBool(); }
    void Pulsar(const char* boton)
    {
        lista->Superficie().CtlAs<forms::CommandButton>(QString::fromUtf8(boton)).PerformClick();
    }
    bool Habilitado(int i) const { return anfitrion->Ctl(QStringLiteral("Cmd"), i).Get("Enabled").toBool(); }

    // Members are destroyed in reverse order: the form goes before the databases it uses, they go
    // before the engine, and the scratch directory goes last. The path of the settings file also
    // needs the directory to exist first.
    testing_support::ScratchDir dir;
    testing_support::MessageRecorder mensajes;
    dao::DBEngine engine;
    QString rutaUsuario;
    dao::DatabasePtr usuario, referencia;
    std::unique_ptr<F_ANFITRION> anfitrion;
    // Owned by the form; it dangles once anfitrion is reset or replaced.
    ctrlLista* lista = nullptr;
    QString ini = dir.file(QStringLiteral("DEKOR_2012.INI"));
};

} // namespace lista_pruebas
