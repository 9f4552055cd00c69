// The error tree: groups under keys without case, the error limit, lists of errors, the removal of
// groups without errors and the showing of the window.
#include "Comun/Formularios/F_ARBOL_ERRORES.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "MensajesArbol.h"
#include "forms/Controls.h"
#include "forms/TreeView.h"
#include "support/MessageRecorder.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>
#include <gtest/gtest.h>

using Comun_Formularios::clsArbolErrores;
using Comun_Formularios::F_ARBOL_ERRORES;
using testing_support::MessageRecorder;

namespace {

const QString kComponente = QStringLiteral("DKLIB_DEZI");

// GoogleTest builds a new fixture for each test, so the tree, its error count and the recorded
// boxes start empty every time.
class Arbol : public ::testing::Test {
protected:
    // The keys come in the order of the list, so comparing them with a fixed list checks the order
    // of the groups as well as which ones remain.
    QStringList Claves() const
    {
        QStringList claves;
        for (const auto& g : arbol.colErrores->Items())
            claves << g->strClave;
        return claves;
    }

    MessageRecorder cajas;
    std::unique_ptr<Comun_Formularios::clsGesMSG> mensajes = MensajesArbol();
    clsArbolErrores arbol{vb::Componente::De(kComponente)};
};

// Runs `mirar` on the error tree window once it is shown, then closes it with its exit button. The
// check repeats, since the removal of empty groups lets events run before the window opens. The
// caller keeps the watch for as long as `mirar`'s captures live: a window that never opens leaves
// no watch behind.
[[nodiscard]] std::unique_ptr<QTimer> AlMostrarse(const std::function<void(F_ARBOL_ERRORES&)>& mirar)
{
    auto reloj = std::make_unique<QTimer>();
    reloj->setInterval(5);
    // The timer is captured as a plain pointer, which stays valid when its ownership passes to the
    // caller, and the check is copied, as the parameter may refer to a temporary that is gone by
    // the time the timer fires.
    QObject::connect(reloj.get(), &QTimer::timeout, [r = reloj.get(), mirar] {
        for (forms::Form* f : forms::Form::Forms()) {
            auto* ventana = dynamic_cast<F_ARBOL_ERRORES*>(f);
            if (ventana && ventana->IsLoaded() && ventana->Window()->isVisible()) {
                // The timer stops before the check runs, so events let through by the check or by
                // the closing cannot start it a second time.
                r->stop();
                mirar(*ventana);
                ventana->cmdSalir().PerformClick();
                // Leaves the loop at once: after the click the window is closing and the list of
                // forms being walked may have changed.
                return;
            }
        }
    });
    reloj->start();
    return reloj;
}

} // namespace

TEST_F(Arbol, KeysAreStoredTrimmedInCapitalsAndARepeatedOneKeepsTheFirstGroup)
{
    arbol.AgregarGrupo(QStringLiteral("Primero"), QStringLiteral(" decl1 "), QString(), true, QStringLiteral("GRUPO"));
    // The expected box has to be announced before the call that shows it.
    cajas.Expect(QStringLiteral("Ya existe un grupo de errores con la clave 'DECL1'"), vb::vbOK, kComponente);
    arbol.AgregarGrupo(QStringLiteral("Segundo"), QStringLiteral("Decl1  "), QString(), false, QString());
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, vb::vbCritical);
    ASSERT_EQ(arbol.colErrores->Count(), 1);
    // The lookup ignores case too: "decl1" finds the group stored as "DECL1". Its text and its
    // unfolded state are those of the first call, so the repeated one changed nothing.
    const auto grupo = arbol.colErrores->Item(QStringLiteral("decl1"));
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->strClave, QStringLiteral("DECL1"));
    EXPECT_EQ(grupo->strDescripcion, QStringLiteral("Primero"));
    EXPECT_TRUE(grupo->booDesplegado);

    // A child lists under its parent; an unknown parent leaves the group in the list, unattached.
    arbol.AgregarGrupo(QStringLiteral("Hijo"), QStringLiteral("h1"), QStringLiteral(" decl1"), false, QString());
    // The parent key is trimmed and put in capitals like the group's own, so " decl1" finds DECL1,
    // and the child is noted there as "H1".
    EXPECT_EQ(grupo->colHijos, QStringList{QStringLiteral("H1")});
    cajas.Expect(QStringLiteral("No se encuentra el grupo padre 'NADIE'."), vb::vbOK, kComponente);
    arbol.AgregarGrupo(QStringLiteral("Huerfano"), QStringLiteral("h2"), QStringLiteral("nadie"), false, QString());
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, vb::vbExclamation);
    EXPECT_EQ(Claves(), (QStringList{QStringLiteral("DECL1"), QStringLiteral("H1"), QStringLiteral("H2")}));
    EXPECT_EQ(arbol.colErrores->Item(QStringLiteral("H2"))->strClavePadre, QStringLiteral("NADIE"));
}

TEST_F(Arbol, PastTheLimitAnErrorIsRefusedWithoutFailingAndInicializarKeepsTheLimit)
{
    arbol.AgregarGrupo(QStringLiteral("G"), QStringLiteral("G"), QString(), false, QString());
    // Fills the tree exactly to its starting limit of 500. The flag is still down after the last
    // of them, since it marks a refused error and not a full tree.
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(arbol.booAgregarError(QStringLiteral("g"), QStringLiteral("m"), QString(), QString()));
    EXPECT_FALSE(arbol.booDemasiadosErrores);
    // The result is true although nothing is stored: the count and the group both stay at 500 and
    // only the flag tells that an error was left out. A false result is kept for an unknown group,
    // as a later test shows.
    EXPECT_TRUE(arbol.booAgregarError(QStringLiteral("G"), QStringLiteral("501"), QString(), QString()));
    EXPECT_EQ(arbol.lngNumErrores, 500);
    EXPECT_EQ(arbol.colErrores->Item(QStringLiteral("G"))->colErrores.size(), 500);
    EXPECT_TRUE(arbol.booDemasiadosErrores);

    // A limit other than the starting one shows that Inicializar clears the groups, the count and
    // the flag but does not put the limit back to 500.
    arbol.lngNumeroMaximoErrores = 3;
    arbol.Inicializar();
    EXPECT_EQ(arbol.lngNumErrores, 0);
    EXPECT_FALSE(arbol.booDemasiadosErrores);
    EXPECT_EQ(arbol.lngNumeroMaximoErrores, 3);
    EXPECT_TRUE(arbol.colErrores->IsEmpty());
}

TEST_F(Arbol, AnErrorIsTrimmedAndItsGroupLookedUpAsPassed)
{
    arbol.AgregarGrupo(QStringLiteral("G"), QStringLiteral("G1"), QString(), false, QString());
    // Case is ignored in the group key, and the message, the field and the value are each stored
    // without their outer blanks, in that order.
    EXPECT_TRUE(arbol.booAgregarError(QStringLiteral("g1"), QStringLiteral(" NIF incorrecto "), QStringLiteral(" NIF"),
                                      QStringLiteral(" 123 ")));
    EXPECT_EQ(arbol.colErrores->Item(QStringLiteral("G1"))->colErrores.first(),
              (QStringList{QStringLiteral("NIF incorrecto"), QStringLiteral("NIF"), QStringLiteral("123")}));
    // Blanks around the key count here: no such group.
    cajas.Expect(QStringLiteral("No existe el grupo de errores ' G1'"), vb::vbOK, kComponente);
    EXPECT_FALSE(arbol.booAgregarError(QStringLiteral(" G1"), QStringLiteral("m"), QString(), QString()));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().text, QStringLiteral("No existe el grupo de errores ' G1'"));
    // The error refused for its unknown group is not counted, so only the first one remains.
    EXPECT_EQ(arbol.lngNumErrores, 1);
}

TEST_F(Arbol, AListOfErrorsIsPaddedToThreeEntriesAndStopsAtAnUnknownGroup)
{
    arbol.AgregarGrupo(QStringLiteral("G"), QStringLiteral("G"), QString(), false, QString());
    // The list is not const because the call pads the caller's own entries: the one with a message
    // alone gains two empty texts, for field and value, and the stored entry equals the padded
    // one.
    QList<QStringList> errores = {{QStringLiteral("Solo mensaje")},
                                  {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("V")}};
    arbol.AgregarColeccionErrores(QStringLiteral("G"), errores);
    EXPECT_EQ(errores[0], (QStringList{QStringLiteral("Solo mensaje"), QString(), QString()}));
    const auto grupo = arbol.colErrores->Item(QStringLiteral("G"));
    ASSERT_EQ(grupo->colErrores.size(), 2);
    EXPECT_EQ(grupo->colErrores[0], errores[0]);

    cajas.Expect(QStringLiteral("No existe el grupo de errores 'X'"), vb::vbOK, kComponente);
    arbol.AgregarColeccionErrores(QStringLiteral("X"), errores);
    cajas.VerifyAllShown();
    // The list holds two errors but only one box appears: the first failure ends the walk, which
    // spares the user the same box for every entry.
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(arbol.lngNumErrores, 2);
}

TEST_F(Arbol, ErrorsAreCountedDownTheBranchAndKindsGivePictures)
{
    arbol.AgregarGrupo(QStringLiteral("A"), QStringLiteral("A"), QString(), false, QString());
    arbol.AgregarGrupo(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("A"), false, QString());
    for (int i = 0; i < 2; ++i)
        arbol.booAgregarError(QStringLiteral("A"), QStringLiteral("a"), QString(), QString());
    for (int i = 0; i < 3; ++i)
        arbol.booAgregarError(QStringLiteral("B"), QStringLiteral("b"), QString(), QString());
    // A has 2 errors of its own and its child B has 3, so the branch gives 5. The whole list is
    // passed in because a group knows its children only by key.
    EXPECT_EQ(arbol.colErrores->Item(QStringLiteral("A"))->lngNumeroErrores(*arbol.colErrores), 5);

    // The kind is compared without outer blanks and without case, so " grupo " and "GRUPO" give
    // the same picture; a kind that is not recognised, or is empty, gives 0.
    const std::pair<const char*, int> casos[] = {{" grupo ", 2}, {"GRUPO", 2}, {"Informativo", 3},
                                                 {"error", 1},   {"AVISO", 0}, {"", 0}};
    for (const auto& [tipo, imagen] : casos) {
        Comun_Formularios::clsGrupoErrores g;
        g.strTipoGrupo = QString::fromUtf8(tipo);
        EXPECT_EQ(g.intImagen(), imagen) << tipo;
    }
}

TEST_F(Arbol, EmptyGroupsGoOneLevelAPassUntilOnlyGroupsWithErrorsRemain)
{
    struct Caso {
        bool erroresEnB;
        QStringList quedan;
    };
    // The groups form the chain A, B, C. With errors in B, only C goes and A and B stay. Without
    // them, C goes in the first pass, which leaves B without children, and B goes in the next; A
    // stays as it holds an error.
    const Caso casos[] = {{true, {QStringLiteral("A"), QStringLiteral("B")}}, {false, {QStringLiteral("A")}}};
    for (const Caso& caso : casos) {
        // Empties the tree between cases, since the same three keys are added again and a repeated
        // key would bring up a box.
        arbol.Inicializar();
        arbol.AgregarGrupo(QStringLiteral("A"), QStringLiteral("A"), QString(), false, QString());
        arbol.AgregarGrupo(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("A"), false, QString());
        arbol.AgregarGrupo(QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("B"), false, QString());
        arbol.booAgregarError(QStringLiteral("A"), QStringLiteral("a"), QString(), QString());
        if (caso.erroresEnB)
            arbol.booAgregarError(QStringLiteral("B"), QStringLiteral("b"), QString(), QString());
        arbol.EliminarNodosVacios(*mensajes);
        EXPECT_EQ(Claves(), caso.quedan);
        // A removed group must also leave its parent's list of children: B may not go on naming C,
        // and A keeps one child or none depending on whether B stayed.
        for (const auto& g : arbol.colErrores->Items())
            EXPECT_TRUE(g->colHijos.isEmpty() || g->strClave == QStringLiteral("A")) << g->strClave.toStdString();
        EXPECT_EQ(arbol.colErrores->Item(QStringLiteral("A"))->colHijos.size(), caso.erroresEnB ? 1 : 0);
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Arbol, AnEmptyGroupWithoutItsParentIsRemovedAfterABoxAndNoFurtherPassIsMade)
{
    arbol.AgregarGrupo(QStringLiteral("A"), QStringLiteral("A"), QString(), false, QString());
    arbol.AgregarGrupo(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("A"), false, QString());
    // Adding H under an unknown parent shows a box of its own. It is let through here and then
    // cleared, so the count below covers only the removal.
    cajas.AllowAny();
    arbol.AgregarGrupo(QStringLiteral("H"), QStringLiteral("H"), QStringLiteral("NADIE"), false, QString());
    cajas.Clear();
    arbol.EliminarNodosVacios(*mensajes);
    ASSERT_EQ(cajas.Count(), 1);
    EXPECT_EQ(cajas.Last().title, QStringLiteral("Eliminar Nodos Vacios"));
    EXPECT_TRUE(cajas.Last().text.contains(QStringLiteral("NADIE")));
    // B and H went in the first pass; A, empty since, stays as no second pass was made.
    EXPECT_EQ(Claves(), QStringList{QStringLiteral("A")});
}

TEST_F(Arbol, AnEmptyTreeOpensNoWindowAndATreeOfEmptyGroupsOpensItEmpty)
{
    bool abierta = false;
    QObject contexto; // the timer does not outlive the test's locals
    // With no delay, the shot fires at the first chance events get: inside the window's own loop
    // if one opens, or else in the processEvents call below. Either way it has looked before the
    // flag is read.
    QTimer::singleShot(0, &contexto, [&] {
        for (forms::Form* f : forms::Form::Forms())
            if (dynamic_cast<F_ARBOL_ERRORES*>(f) && f->IsLoaded())
                abierta = true;
    });
    arbol.MostrarVentana(*mensajes);
    QCoreApplication::processEvents();
    EXPECT_FALSE(abierta);

    arbol.AgregarGrupo(QStringLiteral("A"), QStringLiteral("A"), QString(), false, QString());
    arbol.AgregarGrupo(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("A"), false, QString());
    arbol.strModelo(QStringLiteral("349"));
    // Starts at -1 so that a check that never ran is not taken for a window with 0 nodes.
    int nodos = -1;
    QString titulo;
    // The watch is set before MostrarVentana, because that call lets events run while the window
    // is open and its results are read as soon as it returns.
    const auto vigilancia = AlMostrarse([&](F_ARBOL_ERRORES& v) {
        nodos = v.Arbol().GetNodes().Count();
        titulo = v.Caption();
    });
    arbol.MostrarVentana(*mensajes);
    // The tree had groups when the call was made, so the window opens; the removal takes B and
    // then A, and leaves nothing to show.
    EXPECT_EQ(nodos, 0);
    EXPECT_EQ(titulo, QStringLiteral("Lista de errores"));
    EXPECT_TRUE(arbol.colErrores->IsEmpty());
}

TEST_F(Arbol, TheWindowShowsTheGroupsThatHoldErrors)
{
    arbol.AgregarGrupo(QStringLiteral("Declarante"), QStringLiteral("D"), QString(), true, QStringLiteral("GRUPO"));
    arbol.AgregarGrupo(QStringLiteral("Vacio"), QStringLiteral("V"), QString(), true, QStringLiteral("GRUPO"));
    arbol.booAgregarError(QStringLiteral("D"), QStringLiteral("incorrecto"), QStringLiteral("NIF"),
                          QStringLiteral("1"));
    QStringList textos;
    const auto vigilancia = AlMostrarse([&](F_ARBOL_ERRORES& v) {
        // The texts are copied while the window is open, as its nodes are not to be relied on once
        // it has closed.
        for (const forms::Node* n : v.Arbol().GetNodes().All())
            textos << n->Text();
    });
    arbol.MostrarVentana(*mensajes);
    // An error reads as field, message and value in quotes, and follows its group. The group
    // "Vacio" is missing because it was removed before the window was filled.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Declarante"), QStringLiteral("NIF: incorrecto '1'")}));
}
