// A restore while an editor is open on a declarant or an operation: it shows its record as restored,
// what was typed dropped, or closes without saving when the record is gone; the list it was opened
// from follows on its own. And a restore while a declaration form, opened from its declarant's declarations list, waits
// on its own operations or rectifications list. The list follows the restore first; the form, once that list has
// closed: it shows its declarant and declaration as restored, or closes when the restored data lack
// the declaration or its declarant, with no box. The window that holds the keyboard after the restore
// (the one that held it, else the one in front of those left) is the front child of the main window
// and the next key reaches it.
#include "Comun/Formularios/ctlTextBox.h"
#include "DEKOR_2012/Listas/Formularios/ListasCopiaFixture.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_DECLARANTE.h"
#include "EntradaDatos/F_OPERACION.h"
#include "EntradaDatos/F_OPERACION_LISTA.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/F_DECLARACION_LISTA.h"
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"
#include "Listas/Formularios/F_RECTIFICACION_LISTA.h"
#include "Listas/Formularios/ListaRectificaciones.h"
#include "support/Activation.h"
#include "support/DialogDriver.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace listas_copia_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_DECLARACION;
using DEKOR_2012_EntradaDatos::F_DECLARANTE;
using DEKOR_2012_EntradaDatos::F_OPERACION;
using DEKOR_2012_EntradaDatos::F_OPERACION_LISTA;
using DEKOR_2012_Listas_Formularios::F_DECLARACION_LISTA;
using DEKOR_2012_Listas_Formularios::F_DECLARANTE_LISTA;
using DEKOR_2012_Listas_Formularios::F_RECTIFICACION_LISTA;

const QString kDeclarante = QStringLiteral("B76543214");
// A declarant added after the backup, and so lacking from the restored data.
const QString kNuevo = QStringLiteral("C12345674");

class FormulariosTrasRestaurar : public CopiaFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CopiaFixture::SetUp());
        DEKOR_2012_Listas_Formularios::InstalarListaRectificaciones();
        DeclaranteConDeclaraciones(kDeclarante, QStringLiteral("ZUBIA SL"), {{2012, "1T"}, {2012, "2T"}});
        for (const char* nif : {"12345678901", "98765432109"})
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, 2012, '2T', 1, "
                                    "'FR', ?, 'E', 'DUPONT SA', 100)"),
                     {kDeclarante, QString::fromLatin1(nif)});
        cajas.Expect(Mensaje("PAN", 13), vb::vbOK, mdi->Caption());
        Pulsar("mnuHacerCop");
        cajas.VerifyAllShown();
    }
    void TearDown() override
    {
        DEKOR_2012_EntradaDatos::IListaRectificaciones::Instalar(nullptr);
        CopiaFixture::TearDown();
    }

    // What the restore takes back: an operation less, the declarant's new name, a declaration of the
    // declarant and another declarant with one.
    void CambiosTrasLaCopia()
    {
        Ejecutar(QStringLiteral("DELETE FROM [OPERACIONES] WHERE [NIF_COM] = '12345678901'"));
        Ejecutar(QStringLiteral("UPDATE [PERSONAS] SET [NOMBRE] = 'ZUBIA BERRIA SL' WHERE [NIF] = ?"), {kDeclarante});
        Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES "
                                "(?, 2013, '2T', 1)"),
                 {kDeclarante});
        DeclaranteConDeclaraciones(kNuevo, QStringLiteral("ZZ NUEVO SL"), {{2012, "1T"}});
    }
    // The declarant's declarations list, on one of them.
    F_DECLARACION_LISTA* Declaraciones(const QString& nif, int ejercicio, const QString& periodo)
    {
        auto* lista = new F_DECLARACION_LISTA;
        lista->SetDeleteOnUnload(true);
        const vb::CollectionPtr registro = Registro(nif, 0, QString());
        lista->colDatos->Add(registro->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        lista->colDatos->Add(registro->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        lista->strNif = nif;
        lista->Show();
        QApplication::processEvents();
        DEKOR_2012_ListaPaginada::ctrlLista& grd = lista->grdDeclaraciones();
        vb::CollectionPtr s = vb::Collection::New();
        grd.InicializarColeccionSeleccion(*s);
        grd.ModificarCampoElementoSel(*s, QStringLiteral("NIF"), nif);
        grd.ModificarCampoElementoSel(*s, QStringLiteral("EJERCICIO"), QString::number(ejercicio));
        grd.ModificarCampoElementoSel(*s, QStringLiteral("COD_PERIODO"), periodo);
        grd.ModificarCampoElementoSel(*s, QStringLiteral("SECUENCIA"), QStringLiteral("1"));
        grd.Posicionar(s);
        return lista;
    }
    // The texts of the editor's boxes.
    static QStringList Textos(DEKOR_2012_EntradaDatos::DataEntryForm& f)
    {
        QStringList textos;
        for (forms::Control* c : f.Controls())
            if (auto* caja = dynamic_cast<Comun_Formularios::ctlTextBox*>(c))
                textos << caja->Text().trimmed();
        return textos;
    }
    // The box showing that text, typed over as a user does; false when no box shows it.
    static bool Teclear(DEKOR_2012_EntradaDatos::DataEntryForm& f, const QString& actual, const QString& nuevo)
    {
        for (forms::Control* c : f.Controls())
            if (auto* caja = dynamic_cast<Comun_Formularios::ctlTextBox*>(c);
                caja && caja->Text().trimmed() == actual) {
                caja->SetText(nuevo);
                return true;
            }
        return false;
    }
    // Whether the window is the front child of the main window, its active one, holding the keyboard
    // with a focused control of its own, and whether a Tab typed then moves the focus within it. Waits
    // a bounded time for the window manager before the key is sent.
    bool DelanteYTomaLaTecla(forms::Form& f)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(f.Window()->parentWidget());
        QMdiArea* area = mdi->Area();
        const auto delante = [&] {
            const QList<QMdiSubWindow*> pila = area->subWindowList(QMdiArea::StackingOrder);
            QWidget* foco = QApplication::focusWidget();
            return !pila.isEmpty() && pila.last() == sub && area->activeSubWindow() == sub && sub->isVisible() &&
                   QApplication::activeWindow() == mdi->Window() && foco && f.Window()->isAncestorOf(foco);
        };
        if (!sub || !QTest::qWaitFor(delante, testing_support::kXServerWait))
            return false;
        QWidget* foco = QApplication::focusWidget();
        return testing_support::TypeKey(Qt::Key_Tab) &&
               QTest::qWaitFor([&] { return QApplication::focusWidget() != foco; }, testing_support::kXServerWait) &&
               QApplication::focusWidget() && f.Window()->isAncestorOf(QApplication::focusWidget());
    }
};

// What happened, told as one line so that a failing case shows all of it.
struct Resultado {
    bool listaPropia = false;   // the operations or rectifications list stayed after the restore
    bool listaDelante = false;  // and was the front child with the keyboard then
    bool declaracion = false;   // the declaration form stayed once its list had closed
    QString operaciones;        // its operations count then
    QString nombre;             // its declarant's name then
    bool declaraciones = false; // the declarations list stayed once the declaration had closed
    // and, the restore having closed the declaration, took the front and the keyboard
    bool declaracionesDelante = false;

    bool operator==(const Resultado&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Resultado& r)
    {
        return os << "list " << r.listaPropia << " (in front " << r.listaDelante << "), declaration " << r.declaracion
                  << " (" << r.operaciones.toStdString() << ' ' << r.nombre.toStdString() << "), declarations "
                  << r.declaraciones << " (in front " << r.declaracionesDelante << ')';
    }
};

TEST_F(FormulariosTrasRestaurar, TheDeclarationWaitingOnItsListShowsItsRestoredRecordOrClosesWhenItIsGone)
{
    const struct Caso {
        bool rectificaciones; // the list the declaration waits on
        QString nif;
        int ejercicio;
        const char* periodo;
        Resultado esperado;
    } casos[] = {
        // Held by the restore: both stay, the declaration with its restored operations and declarant.
        {false, kDeclarante, 2012, "2T", {true, true, true, "2", "ZUBIA SL", true, false}},
        {true, kDeclarante, 2012, "2T", {true, true, true, "2", "ZUBIA SL", true, false}},
        // The declaration lacking: its list and it close; the declarant's list stays and takes the keys.
        {false, kDeclarante, 2013, "2T", {false, false, false, "", "", true, true}},
        {true, kDeclarante, 2013, "2T", {false, false, false, "", "", true, true}},
        // The declarant lacking: every window of it closes.
        {false, kNuevo, 2012, "1T", {false, false, false, "", "", false, false}},
        {true, kNuevo, 2012, "1T", {false, false, false, "", "", false, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.rectificaciones ? "rectifications " : "operations ")
                                        << c.nif.toStdString() << ' ' << c.ejercicio << c.periodo);
        CambiosTrasLaCopia();
        QPointer<F_DECLARACION_LISTA> lista(Declaraciones(c.nif, c.ejercicio, QString::fromLatin1(c.periodo)));
        ASSERT_TRUE(lista && lista->IsLoaded());
        const int cajasAntes = cajas.Count();
        Resultado r;
        const auto restaurar = [&](forms::Form& propia) {
            QPointer<forms::Form> ventana(&propia);
            cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
            Pulsar("mnuRecuperarCop");
            cajas.VerifyAllShown();
            QApplication::processEvents();
            r.listaPropia = ventana && ventana->IsLoaded();
            if (!r.listaPropia)
                return;
            r.listaDelante = DelanteYTomaLaTecla(*ventana);
            ventana->Unload();
        };
        testing_support::DialogDriver usuario;
        usuario.ThenWindow<F_DECLARACION>(QStringLiteral("F_DECLARACION"), [&](F_DECLARACION& d) {
            QPointer<F_DECLARACION> declaracion(&d);
            d.cmd(c.rectificaciones ? 2 : 1).PerformClick();
            QApplication::processEvents();
            r.declaracion = declaracion && declaracion->IsLoaded();
            if (!r.declaracion)
                return;
            r.operaciones = d.LblDat(5).Caption();
            r.nombre = d.colDatos->ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NOM"));
            d.Unload();
        });
        if (c.rectificaciones)
            usuario.ThenWindow<F_RECTIFICACION_LISTA>(QStringLiteral("F_RECTIFICACION_LISTA"),
                                                      [&](F_RECTIFICACION_LISTA& l) { restaurar(l); });
        else
            usuario.ThenWindow<F_OPERACION_LISTA>(QStringLiteral("F_OPERACION_LISTA"),
                                                  [&](F_OPERACION_LISTA& l) { restaurar(l); });
        lista->cmd(1).PerformClick();
        QApplication::processEvents();
        r.declaraciones = lista && lista->IsLoaded();
        if (r.declaraciones) {
            if (!r.declaracion)
                r.declaracionesDelante = DelanteYTomaLaTecla(*lista);
            lista->Unload();
            QApplication::processEvents();
        }
        EXPECT_EQ(r, c.esperado);
        // The restore's own box, nothing more.
        EXPECT_EQ(cajas.Count(), cajasAntes + 1);
        EXPECT_TRUE(mdi->Enabled());
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?"), {kNuevo}), 0);
    }
}

TEST_F(FormulariosTrasRestaurar, AnEditorShowsItsRecordAsRestoredOrClosesWithoutSavingWhenItIsGone)
{
    enum class Editor { Declarante, Operacion };
    const struct Caso {
        Editor editor;
        QString nif;
        int ejercicio;
        const char* periodo;
        const char* nifCom;  // the operation's counterparty
        const char* antes;   // a text the editor shows before the restore, typed over then
        bool queda;          // the editor stays
        const char* despues; // the text it shows then instead
        bool listaQueda;     // the list it was opened from stays
    } casos[] = {
        {Editor::Declarante, kDeclarante, 0, "", "", "ZUBIA BERRIA SL", true, "ZUBIA SL", true},
        {Editor::Declarante, kNuevo, 0, "", "", "ZZ NUEVO SL", false, "", true},
        {Editor::Operacion, kDeclarante, 2012, "2T", "98765432109", "DUPONT BERRIA", true, "DUPONT SA", true},
        // An operation added after the backup, in a declaration the restore keeps and in one it lacks.
        {Editor::Operacion, kDeclarante, 2012, "2T", "55555555555", "NUEVA SA", false, "", true},
        {Editor::Operacion, kDeclarante, 2013, "2T", "55555555555", "NUEVA SA", false, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.editor) << ' ' << c.nif.toStdString() << ' ' << c.ejercicio
                                        << c.periodo << ' ' << c.nifCom);
        CambiosTrasLaCopia();
        Ejecutar(QStringLiteral("UPDATE [OPERACIONES] SET [NOMBRE] = 'DUPONT BERRIA' WHERE [NIF_COM] = '98765432109'"));
        for (const char* periodo : {"2012|2T", "2013|2T"})
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, ?, ?, 1, 'FR', "
                                    "'55555555555', 'E', 'NUEVA SA', 50)"),
                     {kDeclarante, QString::fromLatin1(periodo).section(QLatin1Char('|'), 0, 0).toInt(),
                      QString::fromLatin1(periodo).section(QLatin1Char('|'), 1)});
        const int cajasAntes = cajas.Count();

        // The list the editor is opened from, on its record.
        QPointer<forms::Form> lista;
        if (c.editor == Editor::Declarante) {
            auto ninguno = vb::Collection::New();
            ninguno->Add(QString(), QStringLiteral("NIF"));
            mdi->ListaDeclarantes(ninguno, nullptr);
            QApplication::processEvents();
            F_DECLARANTE_LISTA* declarantes = Abierta<F_DECLARANTE_LISTA>();
            ASSERT_TRUE(declarantes);
            DEKOR_2012_ListaPaginada::ctrlLista& grd = declarantes->grdDeclarantes();
            vb::CollectionPtr s = vb::Collection::New();
            grd.InicializarColeccionSeleccion(*s);
            grd.ModificarCampoElementoSel(*s, QStringLiteral("C010_NIF"), c.nif);
            grd.Posicionar(s);
            ASSERT_EQ(grd.colElementoSeleccionado()->ItemText(QStringLiteral("C010_NIF")), c.nif);
            lista = declarantes;
        } else {
            auto* operaciones = new F_OPERACION_LISTA;
            operaciones->SetDeleteOnUnload(true);
            const vb::CollectionPtr registro = Registro(c.nif, c.ejercicio, QString::fromLatin1(c.periodo));
            operaciones->colDatos->Add(registro->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
            operaciones->colDatos->Add(registro->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
            operaciones->Show();
            QApplication::processEvents();
            vb::CollectionPtr s = vb::Collection::New();
            DEKOR_2012_ListaPaginada::ctrlLista& grd = operaciones->grdOperaciones();
            grd.InicializarColeccionSeleccion(*s);
            const struct {
                const char* campo;
                QString valor;
            } valores[] = {{"NIF_COMEXT", QStringLiteral("FR ") + QString::fromLatin1(c.nifCom)},
                           {"CLAVE", QStringLiteral("E")},
                           {"NIF_DECL", c.nif},
                           {"PERIODO_DECL", QString::fromLatin1(c.periodo)},
                           {"EJER_DECL", QString::number(c.ejercicio)},
                           {"SECUENCIA", QStringLiteral("1")}};
            for (const auto& v : valores)
                grd.ModificarCampoElementoSel(*s, QString::fromLatin1(v.campo), v.valor);
            grd.Posicionar(s);
            ASSERT_EQ(grd.colElementoSeleccionado()->ItemText(QStringLiteral("NIF_COM")),
                      QString::fromLatin1(c.nifCom));
            lista = operaciones;
        }
        ASSERT_TRUE(lista);

        bool tecleado = false, queda = false, delante = false;
        QStringList textos;
        const auto restaurar = [&](DEKOR_2012_EntradaDatos::DataEntryForm& editor) {
            QPointer<DEKOR_2012_EntradaDatos::DataEntryForm> ventana(&editor);
            tecleado = Teclear(editor, QString::fromLatin1(c.antes), QStringLiteral("TECLEADO"));
            cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
            Pulsar("mnuRecuperarCop");
            cajas.VerifyAllShown();
            QApplication::processEvents();
            queda = ventana && ventana->IsLoaded();
            if (!queda)
                return;
            textos = Textos(editor);
            delante = DelanteYTomaLaTecla(editor);
            // Nothing changed since the restore: Cancel closes without asking.
            editor.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
            QApplication::processEvents();
            EXPECT_TRUE(!ventana || !ventana->IsLoaded());
        };
        testing_support::DialogDriver usuario;
        if (c.editor == Editor::Declarante)
            usuario.ThenWindow<F_DECLARANTE>(QStringLiteral("F_DECLARANTE"), [&](F_DECLARANTE& e) { restaurar(e); });
        else
            usuario.ThenWindow<F_OPERACION>(QStringLiteral("F_OPERACION"), [&](F_OPERACION& e) { restaurar(e); });
        lista->CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
        QApplication::processEvents();

        EXPECT_TRUE(tecleado);
        EXPECT_EQ(queda, c.queda);
        if (c.queda) {
            EXPECT_TRUE(textos.contains(QString::fromLatin1(c.despues))) << textos.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(textos.contains(QStringLiteral("TECLEADO")));
            EXPECT_TRUE(delante);
        }
        const bool listaQueda = lista && lista->IsLoaded();
        EXPECT_EQ(listaQueda, c.listaQueda);
        if (listaQueda) {
            if (!queda) {
                EXPECT_TRUE(DelanteYTomaLaTecla(*lista));
            }
            lista->Unload();
            QApplication::processEvents();
        }
        // Nothing typed was saved, and no box but the restore's own.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [PERSONAS] WHERE [NOMBRE] = 'TECLEADO'")), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM [OPERACIONES] WHERE [NOMBRE] = 'TECLEADO'")), 0);
        EXPECT_EQ(cajas.Count(), cajasAntes + 1);
        EXPECT_TRUE(mdi->Enabled());
    }
}

} // namespace
} // namespace listas_copia_tests
