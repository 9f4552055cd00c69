// A restore under a declarant's declarations list with one of its declarations open, where the
// declarant's row in the declarants list moves: a declarant deleted after the backup sorts before the
// open one and comes back. Every open window follows its own declarant and declaration by key: the
// list stays on its declarant and waits, disabled, for the declaration; the declaration shows its
// restored record and keeps the front and the keyboard; a window whose record the restore lacks
// closes.
#include "DEKOR_2012/Listas/Formularios/ListasCopiaFixture.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_OPERACION_LISTA.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/F_DECLARACION_LISTA.h"
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"
#include "Listas/Formularios/F_RECTIFICACION_LISTA.h"
#include "forms/Controls.h"
#include "forms/ListView.h"
#include "support/Activation.h"
#include "support/DialogDriver.h"
#include "vb/Conversions.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace listas_copia_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_DECLARACION;
using DEKOR_2012_Listas_Formularios::F_DECLARACION_LISTA;
using DEKOR_2012_Listas_Formularios::F_DECLARANTE_LISTA;

// By name: the deleted declarant first, then the other, then the one whose declarations are open.
const QString kBorrado = QStringLiteral("50000000R");
const QString kOtro = QStringLiteral("A28765436");
const QString kAbierto = QStringLiteral("B76543214");

// What a window showed at one moment.
struct Vista {
    QString nifLista;    // the declarant of the declarations list, as its heading shows it
    QString nombreLista; // and its name there
    QStringList filas;   // its rows: exercise|period as shown
    bool listaHabilitada = true;
    QString declaracion; // the declaration form's declarant and key, empty when closed
    QString nombre;      // the name of its declarant
    QString operaciones; // its operations count as shown
};

class CopiaPorClave : public CopiaFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CopiaFixture::SetUp());
        DeclaranteConDeclaraciones(kBorrado, QStringLiteral("ARRIETA SL"), {{2012, "1T"}});
        DeclaranteConDeclaraciones(kOtro, QStringLiteral("BERRIO SA"), {{2012, "3T"}, {2013, "0A"}, {2013, "1T"}});
        DeclaranteConDeclaraciones(kAbierto, QStringLiteral("ZUBIA SL"), {{2012, "1T"}, {2012, "2T"}});
        for (const char* nif : {"12345678901", "98765432109"})
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, 2012, '2T', 1, "
                                    "'FR', ?, 'E', 'DUPONT SA', 100)"),
                     {kAbierto, QString::fromLatin1(nif)});
        cajas.Expect(Mensaje("PAN", 13), vb::vbOK, mdi->Caption());
        Pulsar("mnuHacerCop");
        cajas.VerifyAllShown();
    }

    // The declarants list as the Declarante menu's Abrir opens it, positioned on a declarant.
    F_DECLARANTE_LISTA* Declarantes(const QString& nif)
    {
        if (!Abierta<F_DECLARANTE_LISTA>()) {
            auto ninguno = vb::Collection::New();
            ninguno->Add(QString(), QStringLiteral("NIF"));
            mdi->ListaDeclarantes(ninguno, nullptr);
            QApplication::processEvents();
        }
        F_DECLARANTE_LISTA* lista = Abierta<F_DECLARANTE_LISTA>();
        if (!lista)
            return nullptr;
        DEKOR_2012_ListaPaginada::ctrlLista& grd = lista->grdDeclarantes();
        vb::CollectionPtr s = vb::Collection::New();
        grd.InicializarColeccionSeleccion(*s);
        grd.ModificarCampoElementoSel(*s, QStringLiteral("C010_NIF"), nif);
        grd.Posicionar(s);
        EXPECT_EQ(NifSeleccionado(*lista), nif);
        return lista;
    }
    static QString NifSeleccionado(F_DECLARANTE_LISTA& lista)
    {
        const vb::CollectionPtr& s = lista.grdDeclarantes().colElementoSeleccionado();
        return s ? s->ItemText(QStringLiteral("C010_NIF")) : QString();
    }
    // The deleted declarant goes through the declarants list, as the user deletes it.
    void BorrarDeclarante()
    {
        F_DECLARANTE_LISTA* lista = Declarantes(kBorrado);
        ASSERT_TRUE(lista);
        cajas.Expect(Mensaje("PAN", 2), vb::vbYes);
        lista->cmd(2).PerformClick();
        QApplication::processEvents();
        cajas.VerifyAllShown();
        ASSERT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?"), {kBorrado}), 0);
    }
    // The open declarant's declarations list, from the declarants list's Declaraciones button.
    F_DECLARACION_LISTA* Declaraciones()
    {
        F_DECLARANTE_LISTA* declarantes = Declarantes(kAbierto);
        if (!declarantes)
            return nullptr;
        declarantes->cmd(3).PerformClick();
        QApplication::processEvents();
        F_DECLARACION_LISTA* lista = Abierta<F_DECLARACION_LISTA>();
        EXPECT_TRUE(lista && lista->strNif == kAbierto);
        return lista;
    }
    static void Seleccionar(F_DECLARACION_LISTA& lista, int ejercicio, const QString& periodo)
    {
        DEKOR_2012_ListaPaginada::ctrlLista& grd = lista.grdDeclaraciones();
        vb::CollectionPtr s = vb::Collection::New();
        grd.InicializarColeccionSeleccion(*s);
        grd.ModificarCampoElementoSel(*s, QStringLiteral("NIF"), lista.strNif);
        grd.ModificarCampoElementoSel(*s, QStringLiteral("EJERCICIO"), QString::number(ejercicio));
        grd.ModificarCampoElementoSel(*s, QStringLiteral("COD_PERIODO"), periodo);
        grd.ModificarCampoElementoSel(*s, QStringLiteral("SECUENCIA"), QStringLiteral("1"));
        grd.Posicionar(s);
    }
    static QString Clave(const vb::CollectionPtr& declarante, const vb::CollectionPtr& declaracion)
    {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(declarante->ItemText(QStringLiteral("NIF")))
            .arg(vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO"))))
            .arg(declaracion->ItemText(QStringLiteral("COD_PERIODO")))
            .arg(vb::CLng(declaracion->Item(QStringLiteral("SECUENCIA"))));
    }
    Vista Ver()
    {
        Vista v;
        if (F_DECLARACION_LISTA* lista = Abierta<F_DECLARACION_LISTA>()) {
            const QString encabezado = lista->CtlAs<forms::Label>(QStringLiteral("LblDat"), 0).Caption();
            v.nifLista = encabezado.section(QStringLiteral("  "), 1).section(QStringLiteral(" - "), 0, 0).trimmed();
            v.nombreLista = encabezado.section(QStringLiteral(" - "), 1).trimmed();
            for (forms::ListItem* item : lista->grdDeclaraciones().lsvLista().Items().All())
                v.filas << item->Text().trimmed() + QLatin1Char('|') + item->SubItems(1).trimmed();
            v.listaHabilitada = lista->Window()->isEnabled() &&
                                lista->Ctl(QStringLiteral("Fra"), 0).Get(QStringLiteral("Enabled")).toBool();
        }
        if (F_DECLARACION* d = Abierta<F_DECLARACION>()) {
            v.declaracion = Clave(d->colDatos->ItemCollection(QStringLiteral("DECLARANTE")),
                                  d->colDatos->ItemCollection(QStringLiteral("DECLARACION")));
            v.operaciones = d->LblDat(5).Caption();
            v.nombre = d->colDatos->ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NOM"));
        }
        return v;
    }
    // Whether the window is the front child of the main window, its active one, and holds the keyboard
    // with a focused control of its own; waits a bounded time for the window manager.
    bool DelanteConElTeclado(forms::Form& f)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(f.Window()->parentWidget());
        QMdiArea* area = mdi->Area();
        return sub && QTest::qWaitFor(
                          [&] {
                              const QList<QMdiSubWindow*> pila = area->subWindowList(QMdiArea::StackingOrder);
                              QWidget* foco = QApplication::focusWidget();
                              return !pila.isEmpty() && pila.last() == sub && area->activeSubWindow() == sub &&
                                     sub->isVisible() && QApplication::activeWindow() == mdi->Window() && foco &&
                                     f.Window()->isAncestorOf(foco);
                          },
                          testing_support::kXServerWait);
    }
};

TEST_F(CopiaPorClave, TheListStaysOnItsDeclarantAndWaitsDisabledForTheDeclarationWhichShowsItsRestoredRecord)
{
    ASSERT_NO_FATAL_FAILURE(BorrarDeclarante());
    // After the backup the open declaration loses an operation and its declarant changes its name,
    // which the restore takes back.
    Ejecutar(QStringLiteral("DELETE FROM [OPERACIONES] WHERE [NIF_COM] = '12345678901'"));
    Ejecutar(QStringLiteral("UPDATE [PERSONAS] SET [NOMBRE] = 'ZUBIA BERRIA SL' WHERE [NIF] = ?"), {kAbierto});
    F_DECLARACION_LISTA* lista = Declaraciones();
    ASSERT_TRUE(lista);
    ASSERT_FALSE(Abierta<F_DECLARANTE_LISTA>());
    Seleccionar(*lista, 2012, QStringLiteral("2T"));
    const QStringList filas{QStringLiteral("2012|PRIMER TRIMESTRE"), QStringLiteral("2012|SEGUNDO TRIMESTRE")};

    Vista antes, despues;
    bool delante = false, teclaEnElla = false;
    testing_support::DialogDriver usuario;
    usuario.ThenWindow<F_DECLARACION>(QStringLiteral("F_DECLARACION"), [&](F_DECLARACION& d) {
        QPointer<F_DECLARACION> declaracion(&d);
        antes = Ver();
        cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
        Pulsar("mnuRecuperarCop");
        cajas.VerifyAllShown();
        QApplication::processEvents();
        despues = Ver();
        if (!declaracion)
            return;
        // The declaration is in front and the next key reaches it, not the list reloaded behind it.
        delante = DelanteConElTeclado(d);
        if (delante) {
            QWidget* foco = QApplication::focusWidget();
            teclaEnElla = testing_support::TypeKey(Qt::Key_Tab) &&
                          QTest::qWaitFor([&] { return QApplication::focusWidget() != foco; }, 2000) &&
                          QApplication::focusWidget() && d.Window()->isAncestorOf(QApplication::focusWidget());
        }
        d.Unload();
    });
    lista->cmd(1).PerformClick();
    QApplication::processEvents();

    EXPECT_EQ(antes.nifLista, kAbierto);
    EXPECT_EQ(antes.nombreLista, QStringLiteral("ZUBIA BERRIA SL"));
    EXPECT_EQ(antes.nombre, QStringLiteral("ZUBIA BERRIA SL"));
    EXPECT_EQ(antes.filas, filas);
    EXPECT_FALSE(antes.listaHabilitada);
    EXPECT_EQ(antes.declaracion, kAbierto + QStringLiteral("|2012|2T|1"));
    EXPECT_EQ(antes.operaciones, QStringLiteral("1"));

    EXPECT_EQ(despues.nifLista, kAbierto);
    EXPECT_EQ(despues.filas, filas);
    EXPECT_FALSE(despues.listaHabilitada);
    EXPECT_EQ(despues.declaracion, kAbierto + QStringLiteral("|2012|2T|1"));
    EXPECT_EQ(despues.operaciones, QStringLiteral("2"));
    EXPECT_EQ(despues.nombre, QStringLiteral("ZUBIA SL"));
    EXPECT_TRUE(delante);
    EXPECT_TRUE(teclaEnElla);

    // The declaration closed, the list is its declarant's, usable again.
    ASSERT_EQ(Abierta<F_DECLARACION_LISTA>(), lista);
    const Vista alFinal = Ver();
    EXPECT_EQ(alFinal.nifLista, kAbierto);
    EXPECT_EQ(alFinal.nombreLista, QStringLiteral("ZUBIA SL"));
    EXPECT_EQ(alFinal.filas, filas);
    EXPECT_TRUE(alFinal.listaHabilitada);
    EXPECT_EQ(lista->strNif, kAbierto);
    EXPECT_EQ(lista->colDatos->ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF")), kAbierto);
    EXPECT_EQ(cajas.Count(), 3);
}

TEST_F(CopiaPorClave, TheDeclarantsListKeepsItsSelectedDeclarantWhenItsRowMoves)
{
    ASSERT_NO_FATAL_FAILURE(BorrarDeclarante());
    F_DECLARANTE_LISTA* lista = Declarantes(kAbierto);
    ASSERT_TRUE(lista);
    cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
    Pulsar("mnuRecuperarCop");
    cajas.VerifyAllShown();
    QApplication::processEvents();
    ASSERT_EQ(Abierta<F_DECLARANTE_LISTA>(), lista);
    EXPECT_EQ(lista->grdDeclarantes().lngNumRegistros(), 3);
    EXPECT_EQ(NifSeleccionado(*lista), kAbierto);
}

TEST_F(CopiaPorClave, EachListWhoseRecordTheRestoreLacksClosesAndTheOthersStay)
{
    // After the backup: a declarant, and a declaration of the open one, that the restore lacks.
    const QString nuevo = QStringLiteral("C12345674");
    DeclaranteConDeclaraciones(nuevo, QStringLiteral("ZZ NUEVO SL"), {{2012, "1T"}});
    Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES "
                            "(?, 2013, '2T', 1)"),
             {kAbierto});
    enum class Tipo { Declaraciones, Operaciones, Rectificaciones };
    const struct Caso {
        Tipo tipo;
        QString nif;
        int ejercicio;
        const char* periodo;
        bool queda;
    } casos[] = {
        {Tipo::Declaraciones, kAbierto, 0, "", true},
        {Tipo::Declaraciones, nuevo, 0, "", false},
        {Tipo::Operaciones, kAbierto, 2012, "2T", true},
        {Tipo::Operaciones, kAbierto, 2013, "2T", false},
        {Tipo::Operaciones, nuevo, 2012, "1T", false},
        {Tipo::Rectificaciones, kAbierto, 2012, "1T", true},
        {Tipo::Rectificaciones, kAbierto, 2013, "2T", false},
    };
    QList<QPointer<forms::Form>> ventanas;
    for (const Caso& c : casos) {
        const vb::CollectionPtr registro = Registro(c.nif, c.ejercicio, QString::fromLatin1(c.periodo));
        vb::CollectionPtr datos;
        forms::Form* f = nullptr;
        if (c.tipo == Tipo::Declaraciones) {
            auto* l = new F_DECLARACION_LISTA;
            l->strNif = c.nif;
            datos = l->colDatos;
            f = l;
        } else if (c.tipo == Tipo::Operaciones) {
            auto* l = new DEKOR_2012_EntradaDatos::F_OPERACION_LISTA;
            datos = l->colDatos;
            f = l;
        } else {
            auto* l = new DEKOR_2012_Listas_Formularios::F_RECTIFICACION_LISTA;
            datos = l->colDatos;
            f = l;
        }
        datos->Add(registro->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        datos->Add(registro->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        f->SetDeleteOnUnload(true);
        f->Show();
        QApplication::processEvents();
        ventanas << QPointer<forms::Form>(f);
    }
    cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
    Pulsar("mnuRecuperarCop");
    cajas.VerifyAllShown();
    QApplication::processEvents();
    for (qsizetype i = 0; i < ventanas.size(); ++i)
        EXPECT_EQ(ventanas[i] && ventanas[i]->IsLoaded(), casos[i].queda)
            << i << ' ' << casos[i].nif.toStdString() << ' ' << casos[i].ejercicio << casos[i].periodo;
    EXPECT_TRUE(mdi->Enabled());
}

TEST_F(CopiaPorClave, AListAndADeclarationWhoseDeclarantTheRestoreLacksClose)
{
    // A declarant added after the backup, with its declarations list and a declaration open.
    DeclaranteConDeclaraciones(QStringLiteral("C12345674"), QStringLiteral("ZZ NUEVO SL"), {{2012, "1T"}});
    F_DECLARANTE_LISTA* declarantes = Declarantes(QStringLiteral("C12345674"));
    ASSERT_TRUE(declarantes);
    declarantes->cmd(3).PerformClick();
    QApplication::processEvents();
    QPointer<F_DECLARACION_LISTA> lista(Abierta<F_DECLARACION_LISTA>());
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->strNif, QStringLiteral("C12345674"));

    bool declaracionCerrada = false;
    testing_support::DialogDriver usuario;
    usuario.ThenWindow<F_DECLARACION>(QStringLiteral("F_DECLARACION"), [&](F_DECLARACION& d) {
        QPointer<F_DECLARACION> declaracion(&d);
        cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
        Pulsar("mnuRecuperarCop");
        cajas.VerifyAllShown();
        QApplication::processEvents();
        declaracionCerrada = !declaracion || !declaracion->IsLoaded();
        if (declaracion && declaracion->IsLoaded())
            declaracion->Unload();
    });
    lista->cmd(1).PerformClick();
    QApplication::processEvents();
    EXPECT_TRUE(declaracionCerrada);
    EXPECT_TRUE(!lista || !lista->IsLoaded());
    EXPECT_FALSE(Abierta<F_DECLARACION_LISTA>());
    EXPECT_TRUE(mdi->Enabled());
}

} // namespace
} // namespace listas_copia_tests
