// The list control's search: the modeless dialog driven by its controls while the control waits, the
// hits turning the list to their page, the remembered text, the close box and Terminar ending the wait.
#include "ListaAnfitrion.h"
#include "ListaPaginada/frmListaBuscar.h"

#include "support/Activation.h"
#include "support/Keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace {

using namespace lista_pruebas;
using DEKOR_2012_ListaPaginada::frmListaBuscar;

class Busqueda : public ListaPaginada {
protected:
    using Paso = std::function<void(frmListaBuscar&)>;

    // Presses the search button and runs the steps one by one, each while the control waits for the
    // dialog (after the search the step before asked for). A dialog left open is closed after 30 s.
    void Buscar(std::deque<Paso> pasos)
    {
        guion = std::move(pasos);
        QTimer::singleShot(0, [this] { siguiente(); });
        QTimer seguridad;
        seguridad.setSingleShot(true);
        QObject::connect(&seguridad, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the search dialog was left open";
            if (lista->Buscador())
                lista->Buscador()->SetEstado(frmListaBuscar::kCerrado);
        });
        seguridad.start(30000);
        lista->Superficie().CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar")).PerformClick();
        EXPECT_TRUE(guion.empty());
        EXPECT_FALSE(lista->Buscador());
    }
    void siguiente()
    {
        if (guion.empty() || !lista->Buscador())
            return;
        Paso paso = std::move(guion.front());
        guion.pop_front();
        if (!guion.empty())
            QTimer::singleShot(0, [this] { siguiente(); });
        EXPECT_EQ(lista->Buscador()->Estado(), frmListaBuscar::kEsperando);
        paso(*lista->Buscador());
    }
    static void Pedir(frmListaBuscar& f, const QString& texto, const QString& campo, int modo, int boton)
    {
        f.CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).SetText(texto);
        f.CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 0).SetText(campo);
        f.CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 1).SetListIndex(modo);
        f.CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"), boton).PerformClick();
    }

    std::deque<Paso> guion;
};

const QString kNombre = QStringLiteral("Nombre o razón social");

TEST_F(Busqueda, FirstAndNextTurnToTheHitsPage)
{
    Operaciones(1, 40);
    usuario->Execute("UPDATE [OPERACIONES] SET [NOMBRE] = NULL WHERE [NIF_COM] = ?", {Nif(5)});
    Preparar();
    lista->CargarDatos(true, true);
    int avisos = 0;
    QObject::connect(lista, &ctrlLista::ItemSelChange, [&] { ++avisos; });
    Buscar({
        [](frmListaBuscar& f) {
            EXPECT_TRUE(testing_support::MatchesTable(f, frmListaBuscar::Controles));
            EXPECT_EQ(f.Caption(), QStringLiteral("Buscar"));
            // The first opening: the first searchable column, any part of the field, no search yet.
            auto& campos = f.CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 0);
            ASSERT_EQ(campos.ListCount(), 5); // width 0 and negative columns are not offered
            EXPECT_EQ(campos.Text(), QStringLiteral("Estado miembro"));
            EXPECT_EQ(f.CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 1).ListIndex(), 0);
            EXPECT_FALSE(f.Ctl(QStringLiteral("cmdBuscar"), 0).Get("Enabled").toBool());
            Pedir(f, QStringLiteral(" nombre 03 "), kNombre, 2, 0);
        },
        [this](frmListaBuscar& f) {
            EXPECT_EQ(lista->lngRegistroSeleccionado(), 30);
            EXPECT_EQ(lista->lngPaginaActual(), 2);
            EXPECT_TRUE(lista->lsvLista().Items().Item(12)->Selected());
            Pedir(f, QStringLiteral("NOMBRE 03"), kNombre, 2, 1);
        },
        [this](frmListaBuscar& f) {
            EXPECT_EQ(lista->lngRegistroSeleccionado(), 31);
            Pedir(f, QStringLiteral("nombre 040"), kNombre, 1, 0);
        },
        [this](frmListaBuscar& f) {
            EXPECT_EQ(lista->lngRegistroSeleccionado(), 40);
            EXPECT_EQ(lista->lngPaginaActual(), 3);
            Pedir(f, QStringLiteral("nombre 040"), kNombre, 1, 1); // next from the last hit: nothing
        },
        [this](frmListaBuscar& f) {
            EXPECT_EQ(lista->lngRegistroSeleccionado(), 40);
            EXPECT_EQ(lista->lngPaginaActual(), 3);
            Pedir(f, QStringLiteral("nombre 005"), kNombre, 1, 0); // its name is Null: no match
        },
        [this](frmListaBuscar& f) {
            EXPECT_EQ(lista->lngRegistroSeleccionado(), 40);
            Pedir(f, QStringLiteral("000000007"), QStringLiteral("NIF comunitario"), 0, 0);
        },
        [this](frmListaBuscar& f) {
            EXPECT_EQ(lista->lngRegistroSeleccionado(), 7);
            EXPECT_EQ(lista->lngPaginaActual(), 1);
            f.Window()->close(); // the close box
        },
    });
    // The hit is the selection once the dialog is closed.
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("NIF_COM"), Nif(7));
    EXPECT_GE(avisos, 1);
    // It reopens with the last text trimmed and in capitals, and the column and mode used.
    Buscar({[](frmListaBuscar& f) {
        EXPECT_EQ(f.CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).Text(), QStringLiteral("000000007"));
        EXPECT_EQ(f.CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 0).Text(), QStringLiteral("NIF comunitario"));
        f.CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"), 2).PerformClick();
    }});
    Buscar({[](frmListaBuscar& f) {
                f.CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).SetText(QStringLiteral("  abc "));
                f.CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"), 0).PerformClick();
            },
            [](frmListaBuscar& f) { f.CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"), 2).PerformClick(); }});
    Buscar({[](frmListaBuscar& f) {
        EXPECT_EQ(f.CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).Text(), QStringLiteral("ABC"));
        f.CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"), 2).PerformClick();
    }});
}

// The buttons' access keys press them from the text box: Alt+R searches for the typed text, which stays
// as typed, and Alt+C closes the dialog.
TEST_F(Busqueda, AltAndTheUnderlinedLetterPressTheButton)
{
    Operaciones(1, 5);
    Preparar();
    lista->CargarDatos(true, true);
    int esperas = 0;
    // The checks' timers go with the test: one still pending when the dialog closes never runs on
    // what the test has released.
    QObject vigia;
    // A key presses its button as a click would, a moment later: the check waits for the search
    // without holding up the control's own wait.
    std::function<void()> comprobar = [&] {
        if (lista->lngRegistroSeleccionado() != 4 && ++esperas < 200) {
            QTimer::singleShot(20, &vigia, comprobar);
            return;
        }
        EXPECT_EQ(lista->lngRegistroSeleccionado(), 4);
        frmListaBuscar* f = lista->Buscador();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).Text(), QStringLiteral("000000004"));
        ASSERT_TRUE(testing_support::ActivateAsAClick(f->Window()));
        f->CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).Edit()->setFocus(Qt::MouseFocusReason);
        testing_support::KeyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    };
    Buscar({[&](frmListaBuscar& f) {
        ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
        f.CtlAs<forms::ComboBox>(QStringLiteral("cboBuscar"), 0).SetText(QStringLiteral("NIF comunitario"));
        QLineEdit* caja = f.CtlAs<forms::TextBox>(QStringLiteral("txtBuscar")).Edit();
        caja->setFocus(Qt::MouseFocusReason);
        testing_support::KeyClicks(caja, QStringLiteral("000000004"));
        testing_support::KeyClick(caja, Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(caja->text(), QStringLiteral("000000004")) << "the letter is not typed";
        QTimer::singleShot(0, &vigia, comprobar);
    }});
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("NIF_COM"), Nif(4));
}

TEST_F(Busqueda, TerminarEndsTheWait)
{
    Operaciones(1, 3);
    Preparar();
    lista->CargarDatos(true, true);
    Buscar({[this](frmListaBuscar&) { lista->Terminar(); }});
}

TEST_F(ListaPaginada, TheTextTestOfTheSearch)
{
    const struct {
        const char *texto, *valor;
        int modo;
        const char* resultado;
    } casos[] = {{"b", " abc ", 0, "2"},   {"b", " abc ", 1, "0"}, {"ab", "abc", 2, "1"}, {"bc", "abc", 2, "0"},
                 {" ABC", "abc ", 1, "1"}, {"x", "abc", 0, "0"},   {"a", "abc", 3, ""}};
    for (const auto& c : casos) {
        QString texto = QString::fromUtf8(c.texto), valor = QString::fromUtf8(c.valor);
        EXPECT_EQ(lista->intBuscarCadena(texto, valor, c.modo), QString::fromUtf8(c.resultado)) << c.texto << c.modo;
        EXPECT_EQ(texto, QString::fromUtf8(c.texto).trimmed().toUpper());
        EXPECT_EQ(valor, QString::fromUtf8(c.valor).trimmed().toUpper());
    }
}

} // namespace
