// The error tree window: its design, the nodes and pictures of groups and errors, the cut at 1000
// groups, the printer list and the resizing.
#include "ArbolPrueba.h"
#include "forms/Controls.h"
#include "forms/ImageList.h"
#include "forms/TreeView.h"
#include "support/FormTable.h"
#include "support/PictureButtons.h"

using Comun_Formularios::F_ARBOL_ERRORES;

namespace {

using Ventana = ArbolPrueba;

// Flattens the tree into its node texts in the collection's own order, so one list comparison
// covers texts, order and count together. Nesting is lost here, which is why the tests look at
// Parent and Children separately.
QStringList Textos(const F_ARBOL_ERRORES& v)
{
    QStringList textos;
    for (const forms::Node* n : v.Arbol().GetNodes().All())
        textos << n->Text();
    return textos;
}

} // namespace

TEST_F(Ventana, IsBuiltFromItsTableAndTakesItsCaptionsFromTheMessageTable)
{
    // This window is built without Abrir, so its controls are compared with the table as the
    // constructor leaves them.
    EXPECT_TRUE(testing_support::MatchesTable(F_ARBOL_ERRORES(vb::Componente()), F_ARBOL_ERRORES::Controles));
    auto v = Abrir();
    EXPECT_EQ(v->Caption(), QStringLiteral("Lista de errores"));
    EXPECT_EQ(v->cmdSalir().Caption(), QStringLiteral("&Salir"));
    EXPECT_EQ(v->Imagenes().Count(), 3);
    EXPECT_TRUE(testing_support::NoBlankButtons(v->Window())); // the print button's picture
}

TEST_F(Ventana, AnErrorNodeReadsFieldMessageAndValueAndAnEmptyErrorAddsNone)
{
    // AgregarError takes message, field and value in that order, while the node shows field,
    // message and value. The first error therefore reads F: M 'V'. Without a field the colon goes
    // too, and a field alone gives "F:". The fifth error has a one-space message, no field and an
    // empty value, which counts as empty.
    auto& g = Grupo(QStringLiteral("G"));
    g.AgregarError(QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("V"));
    g.AgregarError(QStringLiteral("M"), QString(), QStringLiteral("V"));
    g.AgregarError(QString(), QString(), QStringLiteral("V"));
    g.AgregarError(QString(), QStringLiteral("F"), QString());
    g.AgregarError(QStringLiteral(" "), QString(), QStringLiteral(""));
    auto v = Abrir();
    EXPECT_EQ(Textos(*v), (QStringList{QStringLiteral("G"), QStringLiteral("F: M 'V'"), QStringLiteral("M 'V'"),
                                       QStringLiteral("'V'"), QStringLiteral("F:")}));
    const auto* grupo = v->Arbol().GetNodes().Item(QStringLiteral("G"));
    // Five errors were added but four nodes hang from the group, since the blank one makes none.
    EXPECT_EQ(grupo->Children(), 4);
    EXPECT_TRUE(grupo->Expanded());
}

TEST_F(Ventana, PicturesFollowTheKindAndTheLevel)
{
    // R and HX have the same kind, AVISO, but R is a root and HX a child: the root gets no picture
    // and the child gets 2. RG is a root whose kind is written in lower case and still gets 2.
    Grupo(QStringLiteral("R"), QString(), QStringLiteral("AVISO"));
    Grupo(QStringLiteral("RG"), QString(), QStringLiteral("grupo"));
    Grupo(QStringLiteral("HI"), QStringLiteral("R"), QStringLiteral("INFORMATIVO"));
    Grupo(QStringLiteral("HX"), QStringLiteral("R"), QStringLiteral("AVISO"));
    Grupo(QStringLiteral("HE"), QStringLiteral("RG"), QStringLiteral("ERROR"))
        .AgregarError(QStringLiteral("m"), {}, {});
    // Must be set before Abrir, because the tree takes the expanded state while the window loads.
    grupos->Item(QStringLiteral("R"))->booDesplegado = false;
    auto v = Abrir();
    const auto& nodos = v->Arbol().GetNodes();
    // An empty QVariant stands for a node without a picture, which differs from picture number 0.
    const std::pair<const char*, QVariant> casos[] = {{"R", QVariant()}, {"RG", 2}, {"HI", 3}, {"HX", 2}, {"HE", 1}};
    for (const auto& [clave, imagen] : casos)
        EXPECT_EQ(nodos.Item(QString::fromUtf8(clave))->Image(), imagen) << clave;
    // The node of the error itself carries picture 1, like its ERROR group.
    EXPECT_EQ(nodos.Item(QStringLiteral("HE"))->Child()->Image(), QVariant(1));
    EXPECT_EQ(nodos.Item(QStringLiteral("HX"))->Parent()->Key(), QStringLiteral("R"));
    EXPECT_FALSE(nodos.Item(QStringLiteral("R"))->Expanded());
}

TEST_F(Ventana, ShowsTheFirstThousandGroupsAndThenSaysTheRestIsLeftOut)
{
    for (int i = 1; i <= 1200; ++i)
        Grupo(QStringLiteral("G%1").arg(i));
    // G1000 is the last group inside the cut. Its error must still appear, so the cut falls
    // between groups and not between a group and its errors.
    grupos->Item(QStringLiteral("G1000"))->AgregarError(QStringLiteral("m"), {}, {});
    auto v = Abrir();
    const auto& nodos = v->Arbol().GetNodes();
    // 1000 group nodes, plus the error under G1000, plus the closing notice make 1002.
    EXPECT_EQ(nodos.Count(), 1002);
    EXPECT_EQ(nodos.Item(QStringLiteral("G1000"))->Children(), 1);
    EXPECT_TRUE(nodos.Exists(QStringLiteral("G1000")));
    EXPECT_FALSE(nodos.Exists(QStringLiteral("G1001")));
    // Positions start at 1, so Count() is the position of the last node. The notice has to be a
    // root, not a child of G1000.
    const forms::Node* ultimo = nodos.Item(nodos.Count());
    EXPECT_EQ(ultimo->Text(), F_ARBOL_ERRORES::kTextoTruncado);
    EXPECT_EQ(ultimo->Parent(), nullptr);
    EXPECT_EQ(ultimo->Image(), QVariant(3));
    // The progress maximum counts all 1200 groups, including the 200 left out, and the progress
    // window is unloaded once loading ends.
    EXPECT_EQ(v->Avance().lngMaximo, 1200);
    EXPECT_FALSE(v->Avance().IsLoaded());
}

TEST_F(Ventana, AGroupWithoutItsParentIsLeftOutAfterABoxAndTheRestAppears)
{
    Grupo(QStringLiteral("A"));
    // No group has the key NADIE, so H gets no node and its error goes with it. B comes afterwards
    // to show that the loading carries on.
    Grupo(QStringLiteral("H"), QStringLiteral("NADIE")).AgregarError(QStringLiteral("m"), {}, {});
    Grupo(QStringLiteral("B"));
    // The box appears while the window loads, so the expectation has to be queued before Abrir.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Form Load"));
    auto v = Abrir();
    cajas.VerifyAllShown();
    EXPECT_EQ(Textos(*v), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(Ventana, ThePrinterListHoldsTheInstalledPrintersWithTheCurrentOneChosen)
{
    struct Caso {
        QStringList impresoras;
        int elegida;
        bool imprimir;
    };
    // With no printers nothing is chosen (-1) and printing is disabled. With two printers and no
    // current one the first is chosen.
    const Caso casos[] = {{{}, -1, false},
                          {{QStringLiteral("Oficina")}, 0, true},
                          {{QStringLiteral("Oficina"), QStringLiteral("Almacen")}, 0, true}};
    for (const Caso& caso : casos) {
        Impresoras(caso.impresoras);
        // Sets a null current printer in each round, so the choice depends on the list alone.
        forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>());
        auto v = Abrir();
        EXPECT_EQ(v->cboImpresoras().ListCount(), caso.impresoras.size());
        EXPECT_EQ(v->cboImpresoras().ListIndex(), caso.elegida);
        EXPECT_EQ(v->cmdImprimir().Enabled(), caso.imprimir);
    }
    // The two printers of the last round are still installed. The name differs from "Almacen" in
    // case and has a trailing space, yet it must select position 1.
    forms::SetCurrentPrinter(QStringLiteral("almacen "));
    auto v = Abrir();
    EXPECT_EQ(v->cboImpresoras().ListIndex(), 1);
}

TEST_F(Ventana, WideningByAThousandTwipsWidensTheTreeFrameAndListAndMovesTheButtons)
{
    auto v = Abrir();
    v->Show();
    // The sizes are taken after Show and before resizing, so the checks below compare differences
    // and don't depend on the design's measures.
    const int arbol = v->Arbol().Width(), marco = v->Fra().Width(), lista = v->cboImpresoras().Width();
    const int salir = v->cmdSalir().Left(), imprimir = v->cmdImprimir().Left();
    const int alto = v->Arbol().Height(), arribaSalir = v->cmdSalir().Top();
    v->SetWidth(v->Width() + 1000);
    v->SetHeight(v->Height() + 600);
    EXPECT_EQ(v->Arbol().Width(), arbol + 1000);
    EXPECT_EQ(v->Fra().Width(), marco + 1000);
    EXPECT_EQ(v->cboImpresoras().Width(), lista + 1000);
    EXPECT_EQ(v->cmdSalir().Left(), salir + 1000);
    EXPECT_EQ(v->cmdImprimir().Left(), imprimir + 1000);
    EXPECT_EQ(v->Arbol().Height(), alto + 600);
    EXPECT_EQ(v->cmdSalir().Top(), arribaSalir + 600);
    // The list grows to the right only: its left edge stays where it was while its width takes the
    // 1000 twips.
    EXPECT_EQ(v->cboImpresoras().Left(), 120);
    v->Unload();
}
