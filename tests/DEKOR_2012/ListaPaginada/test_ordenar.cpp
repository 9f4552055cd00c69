// The sort-order dialog driven by its buttons, direction menu, double-click, right button and drops, on
// its own and through the control's sort button, with the order stored in the INI file.
#include "ListaAnfitrion.h"
#include "ListaPaginada/frmListaOrdenar.h"
#include "forms/Controls.h"
#include "support/PictureButtons.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

namespace {

using namespace lista_pruebas;
using DEKOR_2012_ListaPaginada::frmListaOrdenar;

const QString kPais = QStringLiteral("Estado miembro");
const QString kNif = QStringLiteral("NIF comunitario");
const QString kNombre = QStringLiteral("Nombre o razón social");
const QString kClave = QStringLiteral("Clave");
const QString kBase = QStringLiteral("Base imponible");

// Texts joined for comparison, so that failures read as text.
std::string J(const QStringList& textos)
{
    return textos.join(QStringLiteral(" | ")).toStdString();
}

// The texts of a list view, each followed by its icon ("Clave:1"; no icon: the text alone).
QStringList Textos(forms::ListView& lv)
{
    QStringList t;
    for (forms::ListItem* item : lv.Items().All())
        t << (item->SmallIcon().isValid() ? item->Text() + QLatin1Char(':') + item->SmallIcon().toString()
                                          : item->Text());
    return t;
}

// The order as "FIELD DIR" texts.
QStringList Entradas(const vb::CollectionPtr& orden)
{
    QStringList t;
    if (orden)
        for (const QVariant& v : *orden) {
            const vb::CollectionPtr e = vb::ToCollection(v);
            t << e->ItemText("CAMPO") + QLatin1Char(' ') + e->ItemText("TIPO_ORDEN");
        }
    return t;
}

// Answers the next popup menu: chooses the item of that caption, or closes it when empty.
void AlMenu(const QString& eleccion)
{
    QTimer::singleShot(0, [eleccion] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu is shown";
        for (QAction* a : menu->actions())
            if (!eleccion.isEmpty() && a->text() == eleccion)
                a->trigger();
        menu->close();
    });
}

class Ordenacion : public ListaPaginada {
protected:
    // The dialog as the control prepares it, shown without waiting: tests drive it directly.
    std::unique_ptr<frmListaOrdenar> Dialogo(const vb::CollectionPtr& orden = nullptr, int idioma = 0)
    {
        auto frm = std::make_unique<frmListaOrdenar>();
        frm->SetintIdioma(idioma);
        frm->SetcolDefinicion(lista->Definicion());
        vb::CollectionPtr campos = vb::Collection::New();
        lista->booObtenerCamposVisibles(*campos);
        frm->SetCamposOrdenables(campos);
        if (orden) {
            frm->SetOrden(orden);
            frm->SetbooOrdenEstablecido(true);
        }
        frm->Show();
        return frm;
    }
    static forms::ListView& Campos(frmListaOrdenar& f) { return f.CtlAs<forms::ListView>(QStringLiteral("lvCampos")); }
    static forms::ListView& Orden(frmListaOrdenar& f) { return f.CtlAs<forms::ListView>(QStringLiteral("lvOrden")); }
    static void Boton(frmListaOrdenar& f, const char* nombre, int i)
    {
        f.CtlAs<forms::CommandButton>(QString::fromUtf8(nombre), i).PerformClick();
    }
    static void Seleccionar(forms::ListView& lv, const QStringList& textos)
    {
        for (forms::ListItem* item : lv.Items().All())
            item->SetSelected(textos.contains(item->Text()));
    }
    // Drops a text on a list view at the centre of its row n (0: below the last row), as the window
    // system delivers a drop: entering the window at the point, then dropping there.
    static void Soltar(forms::ListView& lv, const QString& texto, int fila)
    {
        QTreeWidget* t = lv.Tree();
        const QPoint punto =
            fila > 0 ? t->visualItemRect(t->topLevelItem(fila - 1)).center() : QPoint(10, t->viewport()->height() - 3);
        QWindow* ventana = t->window()->windowHandle();
        ASSERT_TRUE(ventana);
        const QPointF enVentana = QPointF(t->viewport()->mapTo(t->window(), punto));
        QMimeData datos;
        datos.setText(texto);
        QDragEnterEvent entrada(enVentana.toPoint(), Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton,
                                Qt::NoModifier);
        QApplication::sendEvent(ventana, &entrada);
        QDropEvent caida(enVentana, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ventana, &caida);
    }

    // Presses the control's sort button and runs the step while the dialog is open; a dialog left
    // open is cancelled after 30 s.
    void PulsarOrden(std::function<void(frmListaOrdenar&)> paso)
    {
        bool hecho = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(lista->Ordenador());
            paso(*lista->Ordenador());
            hecho = true;
        });
        QTimer seguridad;
        seguridad.setSingleShot(true);
        QObject::connect(&seguridad, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the sort dialog was left open";
            if (lista->Ordenador())
                lista->Ordenador()->Unload();
        });
        seguridad.start(30000);
        Pulsar("cmdOrden");
        EXPECT_TRUE(hecho);
        EXPECT_FALSE(lista->Ordenador());
    }
    QString Ini(const QString& clave) const
    {
        return lista->INI_strLeerString(ini, QStringLiteral("CONF_LST02_ITEM"), clave, QStringLiteral("-"));
    }
    QString Seleccion() const { return lista->colElementoSeleccionado()->ItemText("NIF_COM"); }
};

TEST_F(Ordenacion, OpensWithTheCurrentOrderAndDropsWhatIsNoLongerOrderable)
{
    Preparar();
    const vb::CollectionPtr orden = lista->Orden(); // COD_PAIS (width 0), NOMBRE, CLAVE
    auto f = Dialogo(orden);
    EXPECT_TRUE(testing_support::MatchesTable(*f, frmListaOrdenar::Controles));
    EXPECT_TRUE(testing_support::NoBlankButtons(f->Window())); // the four move buttons' pictures
    EXPECT_EQ(f->Caption(), QStringLiteral("Ordenar por ..."));
    EXPECT_EQ(f->CtlAs<forms::Label>(QStringLiteral("lblOrdenar"), 1).Caption(),
              QStringLiteral("Campos por los que se ordenará la lista"));
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":1", kClave + ":1"})));
    EXPECT_EQ(J(Textos(Campos(*f))), J(QStringList({kBase, kPais, kNif})));
    EXPECT_EQ(Campos(*f).Columns().Item(1)->Text(), QStringLiteral("Nombre"));
    EXPECT_EQ(Campos(*f).Columns().Item(1)->Icon(), 4);

    // The header switches the sort of the available list and its mark.
    emit Campos(*f).ColumnClick(Campos(*f).Columns().Item(1));
    EXPECT_EQ(J(Textos(Campos(*f))), J(QStringList({kNif, kPais, kBase})));
    EXPECT_EQ(Campos(*f).Columns().Item(1)->Icon(), 3);

    Boton(*f, "cmdOrdenar", 0);
    EXPECT_TRUE(f->booAceptar());
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(f->Orden(), orden); // refilled in place
    EXPECT_EQ(J(Entradas(orden)), J(QStringList({"NOMBRE ASC", "CLAVE ASC"})));
}

TEST_F(Ordenacion, WithoutAnOrderEveryOrderableColumnIsAvailableInItsLanguage)
{
    Preparar(QStringLiteral("EUS"));
    auto f = Dialogo(nullptr, 100);
    EXPECT_EQ(f->Caption(), QStringLiteral("Ordenatu honela ..."));
    EXPECT_EQ(f->CtlAs<forms::CommandButton>(QStringLiteral("cmdOrdenar"), 1).Caption(), QStringLiteral("&Utzi"));
    EXPECT_EQ(Textos(Campos(*f)).size(), 5);
    EXPECT_TRUE(Textos(Orden(*f)).isEmpty());
    const vb::CollectionPtr antes = f->Orden();
    Boton(*f, "cmdOrdenar", 0);
    EXPECT_TRUE(f->booAceptar());
    EXPECT_EQ(f->Orden(), antes);
    EXPECT_EQ(f->Orden()->Count(), 0);
}

TEST_F(Ordenacion, MoveButtonsFollowTheDirectionMenu)
{
    Preparar();
    auto f = Dialogo();
    // Closing the menu before any direction was chosen moves nothing.
    AlMenu(QString());
    Boton(*f, "cmdOrden", 0);
    EXPECT_EQ(f->intTipoOrdenElegido(), 0);
    EXPECT_EQ(Textos(Campos(*f)).size(), 5);
    EXPECT_TRUE(Textos(Orden(*f)).isEmpty());

    // Two selected items with "Descendente": in display order, descending; the rest stays.
    Seleccionar(Campos(*f), {kNombre, kClave});
    AlMenu(QStringLiteral("Descendente"));
    Boton(*f, "cmdOrden", 1);
    EXPECT_EQ(f->intTipoOrdenElegido(), 2);
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kClave + ":2", kNombre + ":2"})));
    EXPECT_EQ(J(Textos(Campos(*f))), J(QStringList({kBase, kPais, kNif})));
    for (forms::ListView* lv : {&Campos(*f), &Orden(*f)})
        for (forms::ListItem* item : lv->Items().All())
            EXPECT_FALSE(item->Selected()) << item->Text().toStdString();

    // Button 1 with nothing selected shows no menu and moves nothing.
    Boton(*f, "cmdOrden", 1);
    EXPECT_EQ(Textos(Campos(*f)).size(), 3);

    // A direction chosen once is kept when the menu is closed later: all go, ascending.
    AlMenu(QString());
    Boton(*f, "cmdOrden", 0);
    EXPECT_EQ(J(Textos(Orden(*f))),
              J(QStringList({kClave + ":2", kNombre + ":2", kBase + ":2", kPais + ":2", kNif + ":2"})));
    EXPECT_TRUE(Textos(Campos(*f)).isEmpty());

    // Back: the selected ones, then all; the available list keeps its sort.
    Seleccionar(Orden(*f), {kPais, kClave});
    Boton(*f, "cmdOrden", 2);
    EXPECT_EQ(J(Textos(Campos(*f))), J(QStringList({kClave, kPais})));
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":2", kBase + ":2", kNif + ":2"})));
    Boton(*f, "cmdOrden", 3);
    EXPECT_EQ(Textos(Campos(*f)).size(), 5);
    EXPECT_TRUE(Textos(Orden(*f)).isEmpty());

    AlMenu(QStringLiteral("Ascendente"));
    Boton(*f, "cmdOrden", 0);
    EXPECT_EQ(J(Textos(Orden(*f))),
              J(QStringList({kBase + ":1", kClave + ":1", kPais + ":1", kNif + ":1", kNombre + ":1"})));
}

TEST_F(Ordenacion, DoubleClickAndTheRightButtonSetTheDirectionsOfTheSelection)
{
    Preparar();
    vb::CollectionPtr orden = vb::Collection::New();
    clsControlLista entrada;
    entrada.booEstablecerOrden(QStringLiteral("NOMBRE"), orden, QStringLiteral("ASC"));
    entrada.booEstablecerOrden(QStringLiteral("CLAVE"), orden, QStringLiteral("DESC"));
    entrada.booEstablecerOrden(QStringLiteral("NIF_COM"), orden, QStringLiteral("ASC"));
    auto f = Dialogo(orden);
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":1", kClave + ":2", kNif + ":1"})));

    Seleccionar(Orden(*f), {kNombre, kClave});
    emit Orden(*f).DblClick();
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":2", kClave + ":1", kNif + ":1"})));

    // The right button over the order list with a selection: the chosen direction for all selected.
    Seleccionar(Orden(*f), {kClave, kNif});
    AlMenu(QStringLiteral("Descendente"));
    QTreeWidget* t = Orden(*f).Tree();
    QTest::mouseClick(t->viewport(), Qt::RightButton, Qt::NoModifier, t->visualItemRect(t->topLevelItem(0)).center());
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":2", kClave + ":2", kNif + ":2"})));

    Boton(*f, "cmdOrdenar", 0);
    EXPECT_EQ(J(Entradas(orden)), J(QStringList({"NOMBRE DESC", "CLAVE DESC", "NIF_COM DESC"})));
}

TEST_F(Ordenacion, DropsRearrangeTheOrderAndMoveBetweenTheLists)
{
    Preparar();
    vb::CollectionPtr orden = vb::Collection::New();
    clsControlLista entrada;
    entrada.booEstablecerOrden(QStringLiteral("NOMBRE"), orden, QStringLiteral("ASC"));
    entrada.booEstablecerOrden(QStringLiteral("CLAVE"), orden, QStringLiteral("DESC"));
    entrada.booEstablecerOrden(QStringLiteral("NIF_COM"), orden, QStringLiteral("ASC"));
    auto f = Dialogo(orden);

    // The third onto the first: on top, the others down, each with its icon.
    Soltar(Orden(*f), kNif, 1);
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNif + ":1", kNombre + ":1", kClave + ":2"})));
    // Below the last item: nothing.
    Soltar(Orden(*f), kNif, 0);
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNif + ":1", kNombre + ":1", kClave + ":2"})));
    // The first onto the last.
    Soltar(Orden(*f), kNif, 3);
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":1", kClave + ":2", kNif + ":1"})));

    // From the available list: appended ascending; back again.
    Soltar(Orden(*f), kBase, 1);
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":1", kClave + ":2", kNif + ":1", kBase + ":1"})));
    EXPECT_EQ(J(Textos(Campos(*f))), J(QStringList({kPais})));
    Soltar(Campos(*f), kClave, 0);
    EXPECT_EQ(J(Textos(Orden(*f))), J(QStringList({kNombre + ":1", kNif + ":1", kBase + ":1"})));
    EXPECT_EQ(J(Textos(Campos(*f))), J(QStringList({kClave, kPais})));
    // A text in neither list changes nothing.
    Soltar(Orden(*f), QStringLiteral("Otro"), 1);
    Soltar(Campos(*f), QStringLiteral("Otro"), 1);
    EXPECT_EQ(Textos(Orden(*f)).size(), 3);
    EXPECT_EQ(Textos(Campos(*f)).size(), 2);

    // Cancel: the order handed over is untouched.
    Boton(*f, "cmdOrdenar", 1);
    EXPECT_FALSE(f->booAceptar());
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(J(Entradas(orden)), J(QStringList({"NOMBRE ASC", "CLAVE DESC", "NIF_COM ASC"})));
}

TEST_F(Ordenacion, TheSortButtonStoresTheAcceptedOrderAndKeepsTheRecord)
{
    Operaciones(1, 30);
    Preparar();
    lista->CargarDatos(true, true);
    lista->SeleccionarFilaLista(25);
    emit lista->lsvLista().ItemClick(lista->lsvLista().SelectedItem());
    ASSERT_EQ(Seleccion(), Nif(25));

    // Cancel: the file is not written.
    PulsarOrden([](frmListaOrdenar& f) {
        EXPECT_TRUE(f.IsModal());
        EXPECT_EQ(J(Textos(Orden(f))), J(QStringList({kNombre + ":1", kClave + ":1"})));
        Boton(f, "cmdOrden", 3);
        Boton(f, "cmdOrdenar", 1);
    });
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_EQ(J(Entradas(lista->Orden())), J(QStringList({"COD_PAIS ASC", "NOMBRE ASC", "CLAVE ASC"})));

    // Two fields, descending: stored, the list reloaded in that order, the same record selected.
    PulsarOrden([](frmListaOrdenar& f) {
        Boton(f, "cmdOrden", 3);
        Seleccionar(Campos(f), {kNif, kNombre});
        AlMenu(QStringLiteral("Descendente"));
        Boton(f, "cmdOrden", 1);
        Boton(f, "cmdOrdenar", 0);
    });
    EXPECT_EQ(Ini("NUMEROCAMPOS"), QStringLiteral("2"));
    EXPECT_EQ(Ini("CAMPO_1"), QStringLiteral("NIF_COM"));
    EXPECT_EQ(Ini("ORDEN_1"), QStringLiteral("DESC"));
    EXPECT_EQ(Ini("CAMPO_2"), QStringLiteral("NOMBRE"));
    EXPECT_EQ(Ini("ORDEN_2"), QStringLiteral("DESC"));
    EXPECT_EQ(Seleccion(), Nif(25));
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 6);
    EXPECT_EQ(lista->lngPaginaActual(), 1);
    EXPECT_TRUE(Filas().value(0).contains(Nif(30))) << Filas().value(0).toStdString();
    EXPECT_TRUE(lista->lsvLista().Items().Item(6)->Selected());

    // One field later: the count and entry 1 rewritten, entry 2 left in the file.
    PulsarOrden([](frmListaOrdenar& f) {
        EXPECT_EQ(J(Textos(Orden(f))), J(QStringList({kNif + ":2", kNombre + ":2"})));
        Boton(f, "cmdOrden", 3);
        Seleccionar(Campos(f), {kClave});
        AlMenu(QStringLiteral("Ascendente"));
        Boton(f, "cmdOrden", 1);
        Boton(f, "cmdOrdenar", 0);
    });
    EXPECT_EQ(Ini("NUMEROCAMPOS"), QStringLiteral("1"));
    EXPECT_EQ(Ini("CAMPO_1"), QStringLiteral("CLAVE"));
    EXPECT_EQ(Ini("ORDEN_1"), QStringLiteral("ASC"));
    EXPECT_EQ(Ini("CAMPO_2"), QStringLiteral("NOMBRE"));
    EXPECT_EQ(Seleccion(), Nif(25));
    EXPECT_EQ(J(Entradas(lista->Orden())), J(QStringList({"CLAVE ASC"})));

    // Cancel again: the file stays as it is.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    PulsarOrden([](frmListaOrdenar& d) {
        Boton(d, "cmdOrden", 3);
        Boton(d, "cmdOrdenar", 1);
    });
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST_F(Ordenacion, AfterACancelAHostsDefaultOrderIsStored)
{
    Operaciones(1, 3);
    Preparar();
    lista->CargarDatos(true, true);
    PulsarOrden([](frmListaOrdenar& f) { Boton(f, "cmdOrdenar", 1); });
    EXPECT_FALSE(QFile::exists(ini));
    // The sort button was pressed: from now on an order the host sets is written.
    EXPECT_TRUE(lista->booEstablecerOrden(QStringLiteral("CLAVE"), nullptr, QStringLiteral("DESC")));
    EXPECT_EQ(Ini("NUMEROCAMPOS"), QStringLiteral("1"));
    EXPECT_EQ(Ini("ORDEN_1"), QStringLiteral("DESC"));
}

} // namespace
