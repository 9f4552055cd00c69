// The common controls: flex grid, list view, tree view with its image list, progress bar.
#include "forms/Forms.h"
#include "support/ErrorNumber.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using testing_support::errorOf;

namespace {

QStringList Column(const forms::FlexGrid& g, int col)
{
    QStringList list;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        list << g.TextMatrix(r, col);
    return list;
}

QStringList Texts(forms::ListView& lv)
{
    QStringList list;
    for (forms::ListItem* i : lv.Items().All())
        list << i->Text();
    return list;
}

// The texts in the order the tree widget shows them.
QStringList Shown(forms::ListView& lv)
{
    QStringList list;
    for (int i = 0; i < lv.Tree()->topLevelItemCount(); ++i)
        list << lv.Tree()->topLevelItem(i)->text(0);
    return list;
}

QPixmap Square(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

// A grid as the list forms use it: one fixed row of headers, no fixed column.
struct Grid {
    forms::Form form{QStringLiteral("F_GRID")};
    forms::FlexGrid* g = form.Add<forms::FlexGrid>(QStringLiteral("Grid"));
    Grid()
    {
        g->SetFixedCols(0);
        g->SetCols(3);
        g->SetRows(2);
        g->SetTextMatrix(0, 0, QStringLiteral("Código"));
        g->SetTextMatrix(0, 1, QStringLiteral("Nombre"));
        g->SetTextMatrix(0, 2, QStringLiteral("Importe"));
    }
};

} // namespace

TEST(FlexGrid, AddItemAtAnIndexPushesTheRowsDown)
{
    Grid t;
    forms::FlexGrid& g = *t.g;
    g.AddItem(QStringLiteral("A\tAna\t10"), 1);
    g.AddItem(QStringLiteral("B\tBeatriz\t20"), 2);
    g.AddItem(QStringLiteral("C\tCarlos"), 1); // missing cells stay empty
    // The placeholder row 1 of the empty grid was pushed to the end each time.
    EXPECT_EQ(Column(g, 0), (QStringList{"C", "A", "B", ""}));
    EXPECT_EQ(g.TextMatrix(1, 2), QString());
    g.RemoveItem(g.Rows() - 1);
    EXPECT_EQ(g.Rows(), 4);
    // Row 0 is the header of the view; the data rows are its rows.
    EXPECT_EQ(g.View()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(g.View()->model()->rowCount(), 3);
    EXPECT_EQ(g.View()->model()->index(0, 1).data().toString(), QStringLiteral("Carlos"));
    // By name, as the list controllers reach it.
    g.Call(QStringLiteral("AddItem"), {QStringLiteral("D\tDora\t5")});
    EXPECT_EQ(g.Get(QStringLiteral("TextMatrix"), {4, 1}).toString(), QStringLiteral("Dora"));
    EXPECT_EQ(g.Get(QStringLiteral("Rows")).toInt(), 5);
}

TEST(FlexGrid, AddItemsPutsRowsInAtOnceAsAddItemWouldOneByOne)
{
    Grid uno, todos;
    const QStringList filas{QStringLiteral("A\tAna\t10"), QStringLiteral("B\tBeatriz"), QString(),
                            QStringLiteral("D\tDora\t5\textra")};
    for (int i = 0; i < filas.size(); ++i)
        uno.g->AddItem(filas[i], 1 + i);
    todos.g->SetRow(1); // the placeholder row: current and selected
    todos.g->AddItems(filas, 1);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Column(*todos.g, c), Column(*uno.g, c)) << c;
    EXPECT_EQ(Column(*todos.g, 0), (QStringList{"A", "B", "", "D", ""}));
    EXPECT_EQ(todos.g->View()->model()->rowCount(), 5);
    EXPECT_EQ(todos.g->View()->model()->index(3, 2).data().toString(), QStringLiteral("5"));
    // The current cell stays on the row it was on, pushed down by the rows added above it.
    EXPECT_EQ(todos.g->Row(), 5);
    EXPECT_EQ(todos.g->RowSel(), 5);
    // At the end, and none at all.
    todos.g->AddItems({QStringLiteral("E"), QStringLiteral("F")});
    EXPECT_EQ(todos.g->Rows(), 8);
    EXPECT_EQ(todos.g->TextMatrix(7, 0), QStringLiteral("F"));
    todos.g->AddItems({});
    EXPECT_EQ(todos.g->Rows(), 8);
    EXPECT_EQ(errorOf([&] { todos.g->AddItems({QStringLiteral("x")}, 9); }), forms::errInvalidPropertyIndex);
    EXPECT_EQ(todos.g->Rows(), 8);
}

// Rows given cell by cell go in as their cells joined by tabs would.
TEST(FlexGrid, AddRowsTakesTheCellsAsAddItemsTakesThemJoined)
{
    Grid textos, celdas;
    const QList<QStringList> filas{
        {QStringLiteral("A"), QStringLiteral("Ana"), QStringLiteral("10")},
        {QStringLiteral("B")},
        {},
        {QStringLiteral("D"), QStringLiteral("Dora"), QStringLiteral("5"), QStringLiteral("extra")}};
    QStringList unidas;
    for (const QStringList& f : filas)
        unidas << f.join(QLatin1Char('\t'));
    textos.g->SetRow(1);
    celdas.g->SetRow(1);
    textos.g->AddItems(unidas, 1);
    celdas.g->AddRows(filas, 1);
    ASSERT_EQ(celdas.g->Rows(), textos.g->Rows());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Column(*celdas.g, c), Column(*textos.g, c)) << c;
    EXPECT_EQ(celdas.g->Row(), textos.g->Row());
    EXPECT_EQ(celdas.g->View()->model()->index(3, 2).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(errorOf([&] { celdas.g->AddRows({{QStringLiteral("x")}}, 9); }), forms::errInvalidPropertyIndex);
}

// The grid keeps its texts in one buffer and remakes it as texts are replaced and rows go: through a
// long series of changes of texts and shape its cells stay those of a plain table changed alike.
TEST(FlexGrid, CellsKeepTheirTextsThroughEveryChange)
{
    Grid t;
    forms::FlexGrid& g = *t.g;
    QList<QStringList> tabla{{"Código", "Nombre", "Importe"}, {"", "", ""}};
    std::mt19937 azar(349);
    const auto numero = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar); };
    const auto texto = [&] {
        // Long texts now and then, so that the replaced ones soon outweigh the rest.
        const int largo = numero(0, 3) == 0 ? numero(100, 400) : numero(0, 6);
        QString s;
        for (int i = 0; i < largo; ++i)
            s += QChar(u"abcXYZ ñ1"[numero(0, 8)]);
        return s;
    };
    const auto ajustada = [&](QStringList fila) {
        fila.resize(g.Cols());
        return fila;
    };
    forms::FlexGridRows bloque;
    for (int paso = 0; paso < 1500; ++paso) {
        const int rows = int(tabla.size()), cols = g.Cols();
        switch (numero(0, 9)) {
        case 0:
        case 1:
        case 2: {
            const int r = numero(0, rows - 1), c = numero(0, cols - 1);
            const QString s = texto();
            g.SetTextMatrix(r, c, s);
            tabla[r][c] = s;
            break;
        }
        case 3: {
            QStringList celdas;
            for (int k = numero(0, cols + 1); k >= 0; --k)
                celdas << texto();
            const int at = numero(1, rows);
            g.AddItem(celdas.join(QLatin1Char('\t')), at);
            tabla.insert(at, ajustada(celdas));
            break;
        }
        case 4: {
            // A block used again after Clear, with rows shorter and longer than the grid.
            bloque.Clear();
            QList<QStringList> filas;
            for (int n = numero(1, 4); n > 0; --n) {
                QStringList celdas;
                for (int k = numero(0, cols + 1); k > 0; --k)
                    celdas << texto();
                bloque.Append(celdas);
                filas << ajustada(celdas);
            }
            const int at = numero(1, rows);
            g.AddRows(bloque, at);
            for (int i = 0; i < filas.size(); ++i)
                tabla.insert(at + i, filas[i]);
            break;
        }
        case 5:
            if (rows > 2) {
                const int at = numero(1, rows - 1);
                g.RemoveItem(at);
                tabla.removeAt(at);
            }
            break;
        case 6: {
            const int n = numero(2, rows + 3);
            g.SetRows(n);
            while (tabla.size() > n)
                tabla.removeLast();
            while (tabla.size() < n)
                tabla.append(QStringList(cols));
            break;
        }
        case 7: {
            const int n = numero(1, 5);
            g.SetCols(n);
            for (QStringList& f : tabla)
                f.resize(n);
            break;
        }
        case 8:
            if (rows > 2) {
                g.SetCol(0);
                g.SetRow(1);
                g.Sort(forms::flexSortStringAscending);
                std::stable_sort(tabla.begin() + 1, tabla.end(), [](const QStringList& a, const QStringList& b) {
                    return QString::compare(a[0], b[0], Qt::CaseSensitive) < 0;
                });
            }
            break;
        default:
            if (numero(0, 20) == 0) {
                g.Clear();
                for (QStringList& f : tabla)
                    f.fill(QString());
            }
            break;
        }
        ASSERT_EQ(g.Rows(), tabla.size()) << paso;
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c)
                ASSERT_EQ(g.TextMatrix(r, c), tabla[r][c]) << paso << ' ' << r << ' ' << c;
    }
    // The view shows the same texts, headers included.
    QAbstractItemModel* m = g.View()->model();
    ASSERT_EQ(m->rowCount(), g.Rows() - 1);
    for (int c = 0; c < g.Cols(); ++c) {
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), tabla[0][c]);
        for (int r = 1; r < g.Rows(); ++r)
            EXPECT_EQ(m->index(r - 1, c).data().toString(), tabla[r][c]);
    }
}

TEST(FlexGrid, RowsAndCellsOutsideTheGridAreErrors)
{
    Grid t;
    forms::FlexGrid& g = *t.g;
    EXPECT_EQ(errorOf([&] { g.RemoveItem(1); }), forms::errRemoveLastRow);
    EXPECT_EQ(errorOf([&] { g.TextMatrix(2, 0); }), forms::errInvalidPropertyIndex);
    EXPECT_EQ(errorOf([&] { g.SetTextMatrix(0, 3, QStringLiteral("x")); }), forms::errInvalidPropertyIndex);
    EXPECT_EQ(errorOf([&] { g.SetRow(5); }), forms::errInvalidRow);
    EXPECT_EQ(errorOf([&] { g.AddItem(QStringLiteral("x"), 4); }), forms::errInvalidPropertyIndex);
    EXPECT_EQ(g.Rows(), 2);
}

TEST(FlexGrid, ColumnWidthZeroHidesAColumn)
{
    Grid t;
    forms::FlexGrid& g = *t.g;
    g.Set(QStringLiteral("ColWidth"), {0}, 0);
    g.SetColWidth(2, 1500);
    EXPECT_TRUE(g.View()->isColumnHidden(0));
    EXPECT_FALSE(g.View()->isColumnHidden(2));
    EXPECT_EQ(g.View()->columnWidth(2), 100);
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_EQ(g.ColWidth(2), 1500);
    g.SetColWidth(0, 900); // shown again
    EXPECT_FALSE(g.View()->isColumnHidden(0));
    g.SetColAlignment(2, forms::flexAlignRightCenter);
    g.AddItem(QStringLiteral("A\tAna\t10"));
    EXPECT_EQ(g.View()->model()->index(1, 2).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(g.Get(QStringLiteral("ColAlignment"), {2}).toInt(), 7);
}

TEST(FlexGrid, GenericSortOrdersNumbersAsNumbers)
{
    Grid t;
    forms::FlexGrid& g = *t.g;
    for (const char* v : {"10", "9", "beta", "1.234,5", "Alfa", "-3", "100"})
        g.AddItem(QStringLiteral("x\t%1").arg(QLatin1String(v)), g.Rows() - 1);
    g.RemoveItem(g.Rows() - 1);
    g.SetCol(1);
    g.SetRow(1); // Row = RowSel: every non-fixed row is sorted
    g.Set(QStringLiteral("Sort"), forms::flexSortGenericAscending);
    EXPECT_EQ(Column(g, 1), (QStringList{"-3", "9", "10", "100", "1.234,5", "Alfa", "beta"}));
    g.Sort(forms::flexSortGenericDescending);
    EXPECT_EQ(Column(g, 1), (QStringList{"beta", "Alfa", "1.234,5", "100", "10", "9", "-3"}));
    g.Sort(forms::flexSortStringAscending); // as texts, case counting
    EXPECT_EQ(Column(g, 1), (QStringList{"-3", "1.234,5", "10", "100", "9", "Alfa", "beta"}));
    // Only the rows Row to RowSel when they differ.
    g.Sort(forms::flexSortGenericAscending);
    g.SetRow(1);
    g.SetRowSel(3);
    g.Sort(forms::flexSortGenericDescending);
    EXPECT_EQ(Column(g, 1), (QStringList{"10", "9", "-3", "100", "1.234,5", "Alfa", "beta"}));
    EXPECT_EQ(errorOf([&] { g.Get(QStringLiteral("Sort")); }), forms::errWriteOnlyProperty);
}

TEST(FlexGrid, SelectingARowAcrossAllColumns)
{
    Grid t;
    forms::FlexGrid& g = *t.g;
    for (int i = 0; i < 5; ++i)
        g.AddItem(QStringLiteral("%1\tn%1").arg(i), g.Rows() - 1);
    // The list controllers select row r: Col 0, Row r, ColSel the last column, RowSel r.
    g.Set(QStringLiteral("Col"), 0);
    g.Set(QStringLiteral("Row"), 3);
    g.Set(QStringLiteral("ColSel"), g.Cols() - 1);
    g.Set(QStringLiteral("RowSel"), 3);
    EXPECT_EQ(g.Get(QStringLiteral("RowSel")).toInt(), 3);
    QModelIndexList sel = g.View()->selectionModel()->selectedIndexes();
    EXPECT_EQ(sel.size(), 3);
    for (const QModelIndex& i : sel)
        EXPECT_EQ(i.row(), 2);
    EXPECT_EQ(g.Text(), QStringLiteral("2"));
    // Setting Row again collapses the selection to the current cell.
    g.SetRow(1);
    EXPECT_EQ(g.RowSel(), 1);
    EXPECT_EQ(g.ColSel(), 0);
}

TEST(FlexGrid, TopRowScrollsARowIntoView)
{
    Grid t;
    forms::FlexGrid& g = *t.g;
    g.Move(0, 0, 3000, 1500);
    t.form.Show();
    for (int i = 0; i < 60; ++i)
        g.AddItem(QStringLiteral("%1").arg(i), g.Rows() - 1);
    EXPECT_TRUE(g.RowIsVisible(1));
    EXPECT_FALSE(g.RowIsVisible(50));
    g.SetTopRow(50);
    EXPECT_TRUE(g.RowIsVisible(50));
    EXPECT_EQ(g.TopRow(), 50);
    EXPECT_FALSE(g.RowIsVisible(1));
    t.form.Unload();
}

namespace {
// A list view in report view with three columns, as the list wrapper sets one up.
struct Lista {
    forms::Form form{QStringLiteral("F_LISTA")};
    forms::ListView* lv = form.Add<forms::ListView>(QStringLiteral("lvw"));
    Lista()
    {
        lv->Columns().Add(QStringLiteral("K_0"), QStringLiteral("Nombre"), 2000);
        lv->Columns().Add(QStringLiteral("K_1"), QStringLiteral("País"), 1000, forms::lvwColumnCenter);
        lv->Columns().Add(QStringLiteral("K_2"), QStringLiteral("Importe"), 1200, forms::lvwColumnRight);
        struct Fila {
            const char *key, *nombre, *pais, *importe;
        };
        for (const Fila& f : {Fila{"a", "Carmen", "FR", "10,00"}, Fila{"b", "ana", "DE", "9,00"},
                              Fila{"c", "Beatriz", "IT", "100,00"}, Fila{"d", "Álvaro", "ES", "9,50"}}) {
            forms::ListItem* i = lv->Items().Add(-1, QLatin1String(f.key), QString::fromUtf8(f.nombre));
            i->AddSubItem(QLatin1String(f.pais));
            i->AddSubItem(QLatin1String(f.importe));
        }
    }
};
} // namespace

TEST(ListView, ColumnsAndRowsWithKeys)
{
    Lista t;
    forms::ListView& lv = *t.lv;
    EXPECT_EQ(lv.Columns().Count(), 3);
    EXPECT_EQ(lv.Columns().Item(QStringLiteral("k_1"))->Index(), 2);
    EXPECT_EQ(lv.Columns().Item(2)->Text(), QStringLiteral("País"));
    EXPECT_EQ(lv.Columns().Item(2)->Width(), 1005); // 67 pixels
    EXPECT_EQ(lv.Columns().Item(1)->Position(), 1);
    forms::ListItem* b = lv.Items().Item(QStringLiteral("B"));
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(b->SubItems(1), QStringLiteral("DE"));
    EXPECT_EQ(b->SubItem(2)->Text(), QStringLiteral("9,00"));
    EXPECT_EQ(lv.Tree()->topLevelItem(1)->textAlignment(2), int(Qt::AlignRight | Qt::AlignVCenter));
    // The first column is always left-aligned.
    lv.Columns().Item(1)->SetAlignment(forms::lvwColumnRight);
    EXPECT_EQ(lv.Columns().Item(1)->Alignment(), forms::lvwColumnLeft);
    // A repeated key adds nothing.
    EXPECT_EQ(errorOf([&] { lv.Items().Add(-1, QStringLiteral("A"), QStringLiteral("otra")); }),
              forms::errKeyNotUnique);
    EXPECT_EQ(lv.Items().Count(), 4);
    // A picture that no image list holds adds nothing either.
    EXPECT_EQ(errorOf([&] { lv.Items().Add(-1, QStringLiteral("e"), QStringLiteral("x"), {}, 1); }),
              forms::errImageListNotSet);
    auto* imgs = t.form.Add<forms::ImageList>(QStringLiteral("img"));
    imgs->Add(Square(Qt::red), QStringLiteral("rojo"));
    lv.SetSmallIcons(imgs);
    EXPECT_EQ(
        errorOf([&] { lv.Items().Add(-1, QStringLiteral("e"), QStringLiteral("x"), {}, QStringLiteral("azul")); }),
        forms::errElementNotFound);
    EXPECT_EQ(lv.Items().Count(), 4);
    lv.Items().Add(-1, QStringLiteral("e"), QStringLiteral("Eva"), {}, QStringLiteral("rojo"));
    EXPECT_FALSE(lv.Tree()->topLevelItem(4)->icon(0).isNull());
}

TEST(ListView, SortingByAColumnKeyAndOrderResortsTheShownTexts)
{
    Lista t;
    forms::ListView& lv = *t.lv;
    lv.Set(QStringLiteral("SortKey"), 2);
    EXPECT_EQ(Shown(lv), (QStringList{"Carmen", "ana", "Beatriz", "Álvaro"})); // switch off: unchanged
    lv.Set(QStringLiteral("Sorted"), true);
    // By the texts of the importe column (texts, not numbers).
    EXPECT_EQ(Shown(lv), (QStringList{"Carmen", "Beatriz", "ana", "Álvaro"}));
    lv.SetSortKey(0);
    EXPECT_EQ(Shown(lv), (QStringList{"Álvaro", "ana", "Beatriz", "Carmen"})); // without case or accents
    lv.Set(QStringLiteral("SortOrder"), forms::lvwDescending);
    EXPECT_EQ(Shown(lv), (QStringList{"Carmen", "Beatriz", "ana", "Álvaro"}));
    EXPECT_EQ(lv.Items().Item(QStringLiteral("c"))->Index(), 2);
    // Rows added or changed while sorted take their place.
    lv.Items().Add(-1, QStringLiteral("z"), QStringLiteral("Berta"));
    lv.Items().Item(QStringLiteral("a"))->SetText(QStringLiteral("Adela"));
    EXPECT_EQ(Texts(lv), (QStringList{"Berta", "Beatriz", "ana", "Álvaro", "Adela"}));
    EXPECT_EQ(Shown(lv), Texts(lv));
}

TEST(ListView, SelectionCheckingAndColumnClick)
{
    Lista t;
    forms::ListView& lv = *t.lv;
    lv.Items().Item(3)->SetSelected(true);
    EXPECT_EQ(lv.SelectedItem()->Key(), QStringLiteral("c"));
    lv.Items().Item(1)->SetSelected(true); // single selection: the other one is dropped
    EXPECT_FALSE(lv.Items().Item(3)->Selected());
    lv.SetMultiSelect(true);
    lv.Items().Item(3)->SetSelected(true);
    EXPECT_TRUE(lv.Items().Item(1)->Selected());
    EXPECT_TRUE(lv.Items().Item(3)->Selected());
    lv.SetCheckboxes(true);
    lv.Items().Item(2)->SetChecked(true);
    EXPECT_TRUE(lv.Items().Item(2)->Checked());
    EXPECT_FALSE(lv.Items().Item(1)->Checked());
    forms::ColumnHeader* clicked = nullptr;
    QObject::connect(&lv, &forms::ListView::ColumnClick, [&](forms::ColumnHeader* h) { clicked = h; });
    emit lv.Tree()->header()->sectionClicked(2);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->Key(), QStringLiteral("K_2"));
    EXPECT_EQ(lv.FindItem(QStringLiteral("bea"), forms::lvwText, 1, forms::lvwPartial)->Key(), QStringLiteral("c"));
    EXPECT_EQ(lv.FindItem(QStringLiteral("bea")), nullptr);
    lv.Items().Clear();
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    EXPECT_EQ(lv.Items().Count(), 0);
    EXPECT_EQ(lv.Columns().Count(), 3);
}

TEST(TreeView, ChildrenComeUnderTheirParentInOrderOfAddition)
{
    forms::Form form(QStringLiteral("F_ARBOL"));
    auto* imgs = form.Add<forms::ImageList>(QStringLiteral("Imagenes"));
    for (Qt::GlobalColor c : {Qt::red, Qt::yellow, Qt::blue})
        imgs->Add(Square(c));
    auto* tv = form.Add<forms::TreeView>(QStringLiteral("Arbol"));
    tv->SetImageList(imgs);
    forms::Nodes& nodes = tv->GetNodes();
    nodes.Add({}, forms::tvwLast, QStringLiteral("G1"), QStringLiteral("Declarante"));
    nodes.Add(QStringLiteral("G1"), forms::tvwChild, QString(), QStringLiteral("NIF: falta"), 1);
    nodes.Add({}, forms::tvwLast, QStringLiteral("G2"), QStringLiteral("Operadores"));
    nodes.Add(QStringLiteral("g1"), forms::tvwChild, QStringLiteral("G11"), QStringLiteral("Domicilio"), 2);
    nodes.Add(QStringLiteral("G11"), forms::tvwChild, QString(), QStringLiteral("Calle: vacía"), 1);
    nodes.Add(QStringLiteral("G1"), forms::tvwChild, QString(), QStringLiteral("Nombre: largo"), 1);

    forms::Node* g1 = nodes.Item(QStringLiteral("G1"));
    QStringList hijos;
    for (forms::Node* n : g1->ChildNodes())
        hijos << n->Text();
    EXPECT_EQ(hijos, (QStringList{"NIF: falta", "Domicilio", "Nombre: largo"}));
    EXPECT_EQ(nodes.Item(5)->Parent()->Key(), QStringLiteral("G11"));
    EXPECT_EQ(nodes.Item(5)->Root(), g1);
    EXPECT_EQ(g1->Parent(), nullptr);
    EXPECT_EQ(nodes.Item(QStringLiteral("G2"))->Index(), 3);
    EXPECT_EQ(tv->Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(nodes.Item(4)->Image().toInt(), 2);
    EXPECT_FALSE(nodes.Item(4)->Item()->icon(0).isNull());
    g1->SetExpanded(true);
    EXPECT_TRUE(g1->Expanded());
    // A parent key that names no node: error, and nothing is added.
    EXPECT_EQ(
        errorOf([&] { nodes.Add(QStringLiteral("G9"), forms::tvwChild, QStringLiteral("G91"), QStringLiteral("x")); }),
        forms::errElementNotFound);
    EXPECT_EQ(errorOf([&] { nodes.Add({}, forms::tvwLast, QStringLiteral("g2"), QStringLiteral("x")); }),
              forms::errKeyNotUnique);
    EXPECT_EQ(nodes.Count(), 6);
    nodes.Remove(QStringLiteral("G11"));
    EXPECT_EQ(nodes.Count(), 4);
    EXPECT_EQ(g1->Children(), 2);
}

// A node's long text is shown whole: the column is as wide as the text and the tree scrolls sideways.
TEST(TreeView, ALongNodeScrollsSidewaysInsteadOfBeingCut)
{
    forms::Form form(QStringLiteral("F_ARBOL"));
    auto* tv = form.Add<forms::TreeView>(QStringLiteral("Arbol"));
    tv->Move(0, 0, 3000, 1500);
    const QString largo =
        QStringLiteral("NIF: el valor no corresponde al declarante ") + QString(120, QLatin1Char('9'));
    forms::Nodes& nodes = tv->GetNodes();
    nodes.Add({}, forms::tvwLast, QStringLiteral("G1"), QStringLiteral("Declarante"));
    forms::Node* hijo = nodes.Add(QStringLiteral("G1"), forms::tvwChild, QString(), largo);
    nodes.Item(QStringLiteral("G1"))->SetExpanded(true);
    form.Show();
    QTreeWidget* arbol = tv->Tree();
    QCoreApplication::processEvents();
    const int anchoTexto = arbol->fontMetrics().horizontalAdvance(largo);
    EXPECT_GE(arbol->visualItemRect(hijo->Item()).width(), anchoTexto);
    EXPECT_GT(arbol->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(arbol->textElideMode(), Qt::ElideNone);
    form.Unload();
}

// A tree or a list view with the focus and no item to show it on (empty, or with no current item)
// draws the focus frame round its contents: the user sees where the focus is. With the focus on
// another control, or on an item, it draws none.
TEST(TreeView, AnEmptyTreeOrListWithTheFocusShowsIt)
{
    for (const bool lista : {false, true}) {
        SCOPED_TRACE(lista ? "list view" : "tree view");
        forms::Form form(QStringLiteral("F_ARBOL"));
        QTreeWidget* arbol = nullptr;
        std::function<void()> llenar;
        if (lista) {
            auto* lv = form.Add<forms::ListView>(QStringLiteral("lvw"));
            lv->Move(0, 0, 3000, 1500);
            lv->Columns().Add(QString(), QStringLiteral("Nombre"));
            arbol = lv->Tree();
            llenar = [lv] { lv->Items().Add(-1, QString(), QStringLiteral("Uno")); };
        } else {
            auto* tv = form.Add<forms::TreeView>(QStringLiteral("Arbol"));
            tv->Move(0, 0, 3000, 1500);
            arbol = tv->Tree();
            llenar = [tv] { tv->GetNodes().Add({}, forms::tvwLast, QStringLiteral("G1"), QStringLiteral("Uno")); };
        }
        auto* otro = form.Add<forms::CommandButton>(QStringLiteral("cmd"));
        otro->Move(0, 1600, 1200, 400);
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Window()));
        const auto pintado = [&] { return arbol->viewport()->grab().toImage(); };
        otro->Widget()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return otro->Widget()->hasFocus(); }));
        const QImage sinFoco = pintado();
        arbol->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return arbol->hasFocus(); }));
        EXPECT_NE(pintado(), sinFoco) << "the empty view draws no focus";
        // On an item, the item shows the focus and the frame goes.
        llenar();
        arbol->setCurrentItem(arbol->topLevelItem(0));
        otro->Widget()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return otro->Widget()->hasFocus(); }));
        const QImage itemSinFoco = pintado();
        arbol->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return arbol->hasFocus(); }));
        const QImage itemConFoco = pintado();
        EXPECT_EQ(itemConFoco.pixel(1, itemConFoco.height() - 2), itemSinFoco.pixel(1, itemSinFoco.height() - 2))
            << "a frame round a view whose item shows the focus";
        form.Unload();
    }
}

TEST(TreeView, KeysOfRemovedOrClearedNodesAreFreeAgain)
{
    forms::Form form(QStringLiteral("F_ARBOL"));
    auto* tv = form.Add<forms::TreeView>(QStringLiteral("Arbol"));
    forms::Nodes& nodes = tv->GetNodes();
    nodes.Add({}, forms::tvwLast, QStringLiteral("Año"), QStringLiteral("A"));
    nodes.Add(QStringLiteral("AÑO"), forms::tvwChild, QStringLiteral("Hijo"), QStringLiteral("H"));
    nodes.Add(QStringLiteral("hijo"), forms::tvwChild, QStringLiteral("Nieto"), QStringLiteral("N"));
    nodes.Add({}, forms::tvwLast, QStringLiteral("Otro"), QStringLiteral("O"));
    EXPECT_TRUE(nodes.Exists(QStringLiteral("año")));
    EXPECT_EQ(nodes.Item(QStringLiteral("NIETO"))->Text(), QStringLiteral("N"));
    // Removing a node frees its key and the keys of the nodes under it, and only those.
    nodes.Remove(QStringLiteral("HIJO"));
    EXPECT_FALSE(nodes.Exists(QStringLiteral("Hijo")));
    EXPECT_FALSE(nodes.Exists(QStringLiteral("Nieto")));
    EXPECT_EQ(errorOf([&] { nodes.Item(QStringLiteral("nieto")); }), forms::errElementNotFound);
    EXPECT_TRUE(nodes.Exists(QStringLiteral("Otro")));
    EXPECT_EQ(nodes.Item(QStringLiteral("otro"))->Index(), 2);
    nodes.Add(QStringLiteral("Año"), forms::tvwChild, QStringLiteral("nieto"), QStringLiteral("N2"));
    EXPECT_EQ(nodes.Item(QStringLiteral("Nieto"))->Parent()->Key(), QStringLiteral("Año"));
    nodes.Clear();
    EXPECT_FALSE(nodes.Exists(QStringLiteral("Año")));
    nodes.Add({}, forms::tvwLast, QStringLiteral("AÑO"), QStringLiteral("A2"));
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(nodes.Item(QStringLiteral("año"))->Text(), QStringLiteral("A2"));
}

// The same additions with and without a batch give the same tree, in the nodes and in the view: a
// leaf asked to be expanded opens when its first child comes, under a node that waits in the batch
// too; a question about where a node stands, and an addition elsewhere than at the end, flush first.
TEST(TreeView, ABatchOfAdditionsGivesTheTreeThatSingleAdditionsGive)
{
    // Each node as the view shows it: key, parent's key, expanded in the view, what Expanded answers.
    const auto vista = [](forms::Nodes& nodes) {
        QStringList out;
        for (forms::Node* n : nodes.All()) {
            QTreeWidgetItem* padre = n->Item()->parent();
            out << n->Key() + QLatin1Char('<') + (padre ? padre->text(0) : QString()) +
                       (n->Item()->isExpanded() ? QStringLiteral(" abierto") : QString()) +
                       (n->Expanded() ? QStringLiteral(" pedido") : QString());
        }
        return out;
    };
    QStringList sinLote;
    for (const bool lote : {false, true}) {
        forms::Form form(QStringLiteral("F_ARBOL"));
        auto* tv = form.Add<forms::TreeView>(QStringLiteral("Arbol"));
        forms::Nodes& nodes = tv->GetNodes();
        nodes.Add({}, forms::tvwLast, QStringLiteral("D1"), QStringLiteral("D1"))->SetExpanded(true);
        if (lote)
            nodes.BeginBatch();
        // Under a node of the view, then under one that waits, then a leaf expanded with no child.
        nodes.Add(QStringLiteral("D1"), forms::tvwChild, QStringLiteral("O1"), QStringLiteral("O1"))->SetExpanded(true);
        nodes.Add({}, forms::tvwLast, QStringLiteral("D2"), QStringLiteral("D2"))->SetExpanded(true);
        nodes.Add(QStringLiteral("d2"), forms::tvwChild, QStringLiteral("O2"), QStringLiteral("O2"))->SetExpanded(true);
        nodes.Add(QStringLiteral("O2"), forms::tvwChild, QStringLiteral("R2"), QStringLiteral("R2"));
        nodes.Add({}, forms::tvwLast, QStringLiteral("D3"), QStringLiteral("D3"))->SetExpanded(true);
        EXPECT_TRUE(nodes.Item(QStringLiteral("D3"))->Expanded());
        EXPECT_EQ(nodes.Item(QStringLiteral("R2"))->Parent()->Key(), QStringLiteral("O2"));
        nodes.Add(QStringLiteral("D1"), forms::tvwChild, QStringLiteral("O3"), QStringLiteral("O3"));
        nodes.Add(QStringLiteral("O1"), forms::tvwChild, QStringLiteral("R1"), QStringLiteral("R1"));
        // Before the first top-level node: not a waiting place; the batch goes in first.
        nodes.Add({}, forms::tvwFirst, QStringLiteral("D0"), QStringLiteral("D0"));
        nodes.Add(QStringLiteral("D3"), forms::tvwChild, QStringLiteral("O4"), QStringLiteral("O4"));
        EXPECT_EQ(errorOf([&] { nodes.Add(QStringLiteral("D9"), forms::tvwChild, QStringLiteral("X"), {}); }),
                  forms::errElementNotFound);
        EXPECT_EQ(errorOf([&] { nodes.Add({}, forms::tvwLast, QStringLiteral("o4"), {}); }), forms::errKeyNotUnique);
        if (lote)
            nodes.EndBatch();
        EXPECT_EQ(nodes.Count(), 10);
        EXPECT_EQ(tv->Tree()->topLevelItemCount(), 4);
        EXPECT_EQ(tv->Tree()->topLevelItem(0)->text(0), QStringLiteral("D0"));
        if (!lote)
            sinLote = vista(nodes);
        else
            EXPECT_EQ(vista(nodes), sinLote);
    }
    EXPECT_EQ(sinLote,
              (QStringList{"D1< abierto pedido", "O1<D1 abierto pedido", "D2< abierto pedido", "O2<D2 abierto pedido",
                           "R2<O2", "D3< abierto pedido", "O3<D1", "R1<O1", "D0<", "O4<D3"}));
}

TEST(ProgressBar, ValueWithinMinAndMax)
{
    forms::Form form(QStringLiteral("F_PROGRESO"));
    auto* pb = form.Add<forms::ProgressBar>(QStringLiteral("pbProgreso"));
    pb->Set(QStringLiteral("Max"), 1200);
    pb->Set(QStringLiteral("Min"), 1);
    pb->Set(QStringLiteral("Value"), 600);
    EXPECT_EQ(pb->Get(QStringLiteral("Value")).toDouble(), 600);
    EXPECT_EQ(errorOf([&] { pb->SetValue(1201); }), forms::errInvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { pb->SetValue(0); }), forms::errInvalidPropertyValue);
    EXPECT_EQ(pb->Value(), 600);
}
