// The row sorter: amounts against texts, both directions, the order of equal rows against a model of
// the heap sort's steps, keys, small collections, and a row that lacks the column.
#include "DKLIB_GCS/clsOrdenacion.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using DKLIB_GCS::clsOrdenacion;
using testing_support::MessageRecorder;

namespace {

// Rows of two values: the sort column (2) and a tag (1) that tells the rows apart.
vb::Collection Filas(const QStringList& valores)
{
    vb::Collection col;
    for (int i = 0; i < valores.size(); ++i) {
        // The order of the two Adds fixes the column numbers: the tag is column 1 and the value
        // column 2.
        auto fila = vb::Collection::New();
        fila->Add(QStringLiteral("r%1").arg(i + 1), QStringLiteral("TAG"));
        fila->Add(valores.at(i), QStringLiteral("VALOR"));
        col.Add(QVariant::fromValue(fila));
    }
    return col;
}

QStringList Columna(const vb::Collection& col, int columna)
{
    QStringList out;
    // The collection counts from 1, and so does the column asked of each row.
    for (int i = 1; i <= col.Count(); ++i)
        out << col.ItemCollection(i)->ItemText(columna);
    return out;
}

// The heap sort's steps over tags, with `menor` as the order test: the order the sorter must give.
QStringList Modelo(QStringList tags, const std::function<bool(const QString&, const QString&)>& menor)
{
    // Sifts the element at `k` down a heap of `n`. Positions count from 1, so the children of k
    // are 2k and 2k + 1, while the list counts from 0, hence the - 1 in the indexes.
    auto criba = [&](int k, int n) {
        const QString x = tags[k - 1];
        int j = 2 * k;
        while (j <= n) {
            // The test of j < n keeps the right child inside the heap. On a tie the left child is
            // taken; this and the strict test below decide how equal rows come out.
            if (j < n && menor(tags[j - 1], tags[j]))
                ++j;
            // Stops on a tie too: x moves down only past a child that is strictly greater in the
            // order.
            if (!menor(x, tags[j - 1]))
                break;
            tags[k - 1] = tags[j - 1];
            k = j;
            j = 2 * k;
        }
        tags[k - 1] = x;
    };
    int n = int(tags.size());
    // The decrement comes before the call, so the sift starts at the last parent and ends at the
    // root: 2, then 1 for five tags. With none or one there is no pass.
    for (int i = n / 2 + 1; i > 1;)
        criba(--i, n);
    // Moves the greatest to the end, shrinks the heap by one and sifts the new root, until a
    // single tag is left.
    while (n >= 2) {
        tags.swapItemsAt(0, n - 1);
        criba(1, --n);
    }
    return tags;
}

// A type that starts with "IM" in capitals sorts as amounts; "STR", "" and "im" sort as texts.
TEST(clsOrdenacion, OrdersAmountsAsNumbersAndOtherColumnsAsTexts)
{
    struct Caso {
        const char* nombre;
        QString tipo;
        bool descendente;
        QStringList valores, esperado;
    };
    // Amounts use the decimal comma, and an empty one counts as zero, between -5 and 0,01. Texts
    // go by character code, so "10" precedes "9", capitals precede small letters and "é" follows
    // "z".
    const QList<Caso> casos = {
        {"amounts", "IMPORTE", false, {"1234,56", "999,9", "0,01", "", "-5"}, {"-5", "", "0,01", "999,9", "1234,56"}},
        {"zero", "IM", false, {"0", "-5"}, {"-5", "0"}},
        {"amounts down", "IM", true, {"999,9", "1234,56", "-5", "12.5"}, {"1234,56", "999,9", "12.5", "-5"}},
        {"amounts with text", "IMP", false, {"3 4", "abc", "2x"}, {"abc", "2x", "3 4"}},
        {"texts", "STR", false, {"9", "10", "a", "B", "b"}, {"10", "9", "B", "a", "b"}},
        {"texts down", "", true, {"9", "10", "a", "B"}, {"a", "B", "9", "10"}},
        {"lower-case im", "im", false, {"9", "10"}, {"10", "9"}},
        {"accents", "STR", false, {"é", "z", "E"}, {"E", "z", "é"}},
    };
    MessageRecorder rec;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vb::Collection col = Filas(c.valores);
        clsOrdenacion().Ordenar(col, c.tipo, 2, c.descendente);
        EXPECT_EQ(Columna(col, 2), c.esperado);
    }
    EXPECT_EQ(rec.Count(), 0);
}

// Heap sort is not stable, and this order of equal rows is part of what is fixed here; a stable
// sort would fail the test.
TEST(clsOrdenacion, EqualRowsComeOutInTheOrderOfTheHeapSortsSteps)
{
    MessageRecorder rec;
    // Two equal rows swap, in both directions.
    for (bool descendente : {false, true}) {
        // The heap is already built, so the one step left swaps root and last: r1, r2 becomes r2,
        // r1.
        vb::Collection col = Filas({"7", "7"});
        clsOrdenacion().Ordenar(col, QStringLiteral("STR"), 2, descendente);
        EXPECT_EQ(Columna(col, 1), (QStringList{"r2", "r1"}));
    }
    // Mixed and equal values against the model.
    const QList<QStringList> conjuntos = {
        {"5", "5", "5"},
        {"2", "1", "2", "1", "2"},
        {"b", "a", "b", "c", "a", "b", "a", "c"},
    };
    for (const QStringList& valores : conjuntos) {
        for (bool descendente : {false, true}) {
            SCOPED_TRACE(valores.join(',').toStdString() + (descendente ? " down" : " up"));
            vb::Collection col = Filas(valores);
            clsOrdenacion().Ordenar(col, QStringLiteral("STR"), 2, descendente);
            QStringList tags;
            for (int i = 1; i <= valores.size(); ++i)
                tags << QStringLiteral("r%1").arg(i);
            // The model sorts tags and looks up their values: "r3" gives 3, so index 2. Descending
            // order turns the strict comparison round rather than reversing the result, which
            // would reverse equal rows too.
            const QStringList esperado = Modelo(tags, [&](const QString& a, const QString& b) {
                const QString va = valores.at(a.mid(1).toInt() - 1);
                const QString vb_ = valores.at(b.mid(1).toInt() - 1);
                return descendente ? va > vb_ : va < vb_;
            });
            EXPECT_EQ(Columna(col, 1), esperado);
        }
    }
    // Three equal rows do not keep their former order.
    vb::Collection tres = Filas({"5", "5", "5"});
    clsOrdenacion().Ordenar(tres, QStringLiteral("STR"), 2, false);
    // By the model's steps r1, r2, r3 becomes r3, r2, r1 after the first swap and r2, r3, r1 after
    // the second.
    EXPECT_NE(Columna(tres, 1), (QStringList{"r1", "r2", "r3"}));
    EXPECT_EQ(rec.Count(), 0);
}

// Sorting two or more rows drops their keys, so callers can't look rows up by key afterwards. A
// collection of one row keeps its key.
TEST(clsOrdenacion, KeysAreLostAndSmallCollectionsStayAsTheyAre)
{
    MessageRecorder rec;
    vb::Collection col;
    for (const char* v : {"c", "a", "b"}) {
        auto fila = vb::Collection::New();
        fila->Add(QString::fromLatin1(v));
        col.Add(QVariant::fromValue(fila), QStringLiteral("K") + QString::fromLatin1(v));
    }
    clsOrdenacion().Ordenar(col, QString(), 1, false);
    EXPECT_EQ(Columna(col, 1), (QStringList{"a", "b", "c"}));
    for (int i = 1; i <= col.Count(); ++i)
        EXPECT_EQ(col.KeyAt(i), QString());

    vb::Collection vacia;
    clsOrdenacion().Ordenar(vacia, QStringLiteral("IM"), 1, true);
    EXPECT_EQ(vacia.Count(), 0);
    vb::Collection una;
    auto fila = vb::Collection::New();
    fila->Add(QStringLiteral("x"));
    una.Add(QVariant::fromValue(fila), QStringLiteral("UNA"));
    clsOrdenacion().Ordenar(una, QStringLiteral("IM"), 1, true);
    EXPECT_EQ(una.KeyAt(1), QStringLiteral("UNA"));
    EXPECT_EQ(rec.Count(), 0);
}

// The short row holds a tag but no column 2, so comparing it fails. The error is shown by the sift
// and the sort goes on.
TEST(clsOrdenacion, ARowWithoutTheColumnIsReportedByCribaAndNoRowIsLost)
{
    MessageRecorder rec;
    rec.AllowAny();
    vb::Collection col = Filas({"b", "c", "a"});
    auto corta = vb::Collection::New();
    corta->Add(QStringLiteral("r4"));
    col.Add(QVariant::fromValue(corta));
    clsOrdenacion().Ordenar(col, QStringLiteral("STR"), 2, false);
    // The number of boxes depends on how often the sift meets the short row, so at least one is
    // asked for.
    ASSERT_GE(rec.Count(), 1);
    for (const auto& box : rec.Boxes())
        EXPECT_EQ(box.title, QStringLiteral("Método de ordenación del montículo:Criba"));
    // The order after a failed comparison is not fixed, so the tags are sorted to check just that
    // the four rows are still there once each.
    QStringList tags = Columna(col, 1);
    tags.sort();
    EXPECT_EQ(tags, (QStringList{"r1", "r2", "r3", "r4"}));
}

} // namespace
