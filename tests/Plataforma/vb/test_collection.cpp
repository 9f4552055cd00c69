#include "support/ErrorNumber.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

using testing_support::errorOf;

using vb::Collection;
using vb::RuntimeError;

namespace {

QStringList texts(const Collection& c)
{
    QStringList out;
    for (const QVariant& v : c)
        out << v.toString();
    return out;
}
} // namespace

TEST(Collection, KeysIgnoreCaseIncludingEnye)
{
    Collection c;
    c.Add(QStringLiteral("a"), QStringLiteral("Ñandú"));
    EXPECT_EQ(c.Item(QStringLiteral("ñANDÚ")).toString(), "a");
    EXPECT_EQ(errorOf([&] { c.Add(QStringLiteral("b"), QStringLiteral("ñandú")); }), 457);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(texts(c), QStringList{"a"});
}

// Keys equal without case find each other, and only those, whether the collection is scanned (a few
// items) or indexed (many): letters outside ASCII and beyond the 16-bit range included.
TEST(Collection, KeyMatchingIsTheSameInSmallAndLargeCollections)
{
    struct Caso {
        const char16_t* guardada;
        const char16_t* buscada;
        bool igual;
    };
    const Caso casos[] = {
        {u"CODIGO", u"codigo", true},         {u"Código", u"CÓDIGO", true},
        {u"año", u"AÑO", true},               {u"Σίσυφος", u"ΣΊΣΥΦΟΣ", true},
        {u"\U00010400x", u"\U00010428X", true}, // Deseret, a surrogate pair each
        {u"C1", u"C2", false},                {u"C1", u"C10", false},
        {u"ano", u"año", false},              {u"K ", u"K", false},
        {u"ab", u"ba", false},                {u"\U00010400", u"\U00010401", false},
        {u"CLAVE\u212A", u"clavek", true},     {u"MES", u"me\u017F", true}, // Kelvin sign, long s
    };
    for (int relleno : {0, 40})
        for (const Caso& k : casos) {
            const QString guardada = QString::fromUtf16(k.guardada), buscada = QString::fromUtf16(k.buscada);
            Collection c;
            for (int i = 0; i < relleno; ++i)
                c.Add(i, QStringLiteral("R%1").arg(i));
            c.Add(QStringLiteral("v"), guardada);
            EXPECT_EQ(c.Contains(buscada), k.igual) << relleno << " " << guardada.toStdString();
            EXPECT_EQ(c.IndexOf(buscada), k.igual ? relleno + 1 : 0) << relleno;
            EXPECT_EQ(errorOf([&] { c.Add(QStringLiteral("w"), buscada); }), k.igual ? 457 : 0) << relleno;
            EXPECT_EQ(c.Count(), relleno + (k.igual ? 1 : 2));
            if (!k.igual) {
                EXPECT_EQ(c.Item(buscada).toString(), QStringLiteral("w"));
            }
        }
}

// A look-up given where the key stood last answers as IndexOf, whatever the hint: right, pointing at
// another key, at the key in other case, out of range; and the hint follows the key found.
TEST(Collection, HintedLookUpAnswersAsIndexOf)
{
    Collection c;
    for (const char* k : {"NIF", "NOM", "Clave", "PAIS"})
        c.Add(QString::fromLatin1(k), QString::fromLatin1(k));
    struct Caso {
        const char* clave;
        qsizetype pista;
        int posicion;
        qsizetype pistaDespues;
    } casos[] = {
        {"NOM", 1, 2, 1},   {"NOM", 0, 2, 1},   {"CLAVE", 2, 3, 2}, {"clave", 2, 3, 2},
        {"PAIS", 40, 4, 3}, {"PAIS", -3, 4, 3}, {"FALTA", 1, 0, 1}, {"nif", 0, 1, 0},
    };
    for (const Caso& k : casos) {
        qsizetype pista = k.pista;
        EXPECT_EQ(c.IndexOf(QString::fromLatin1(k.clave), pista), k.posicion) << k.clave << " " << k.pista;
        EXPECT_EQ(pista, k.pistaDespues) << k.clave << " " << k.pista;
        EXPECT_EQ(c.IndexOf(QString::fromLatin1(k.clave)), k.posicion);
    }
}

TEST(Collection, KeysAreNeverTrimmedAndPositionIsNotKey)
{
    Collection c;
    c.Add(QStringLiteral("x"), QStringLiteral(" A "));
    c.Add(QStringLiteral("y"), QStringLiteral("1"));
    EXPECT_EQ(errorOf([&] { c.Item(QStringLiteral("A")); }), 5);
    EXPECT_EQ(c.Item(QStringLiteral(" a ")).toString(), "x");
    EXPECT_EQ(c.Item(1).toString(), "x");                   // position 1
    EXPECT_EQ(c.Item(QStringLiteral("1")).toString(), "y"); // key "1"
}

TEST(Collection, MissingKeyAndIndexRaise)
{
    Collection c;
    c.Add(1, QStringLiteral("k"));
    EXPECT_EQ(errorOf([&] { c.Item(QStringLiteral("none")); }), 5);
    EXPECT_EQ(errorOf([&] { c.Remove(QStringLiteral("none")); }), 5);
    EXPECT_EQ(errorOf([&] { c.Item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.Item(2); }), 9);
    EXPECT_EQ(errorOf([&] { c.Remove(2); }), 9);
    EXPECT_EQ(c.Count(), 1);
}

// What a collection held before does not answer for it: a removed key is missing and can be added
// again, an emptied collection and a copy of one have only the keys they hold, and a copy finds its
// keys whatever their case.
TEST(Collection, RemovedAndClearedKeysAreGoneAndCopiesKeepTheirKeys)
{
    for (int n : {4, 40}) {
        SCOPED_TRACE(n);
        Collection c;
        for (int i = 1; i <= n; ++i)
            c.Add(i, QStringLiteral("C%1").arg(i));
        c.Remove(QStringLiteral("c2"));
        EXPECT_FALSE(c.Contains(QStringLiteral("C2")));
        EXPECT_EQ(c.IndexOf(QStringLiteral("C3")), 2);
        c.Add(20, QStringLiteral("c2"));
        EXPECT_EQ(c.IndexOf(QStringLiteral("C2")), n);
        const Collection copia(c);
        Collection asignada;
        asignada.Add(0, QStringLiteral("OTRA"));
        asignada = c;
        for (const Collection* k : std::initializer_list<const Collection*>{&copia, &asignada}) {
            EXPECT_EQ(k->Item(QStringLiteral("C2")).toInt(), 20);
            EXPECT_EQ(k->IndexOf(QStringLiteral("c1")), 1);
            EXPECT_FALSE(k->Contains(QStringLiteral("OTRA")));
        }
        c.Clear();
        for (int i = 1; i <= n; ++i)
            EXPECT_FALSE(c.Contains(QStringLiteral("C%1").arg(i))) << i;
        c.Add(1, QStringLiteral("C1"));
        EXPECT_EQ(c.Count(), 1);
        EXPECT_EQ(errorOf([&] { c.Add(2, QStringLiteral("c1")); }), 457);
        EXPECT_EQ(copia.Count(), n);
    }
}

TEST(Collection, RemoveShiftsAndReAddMovesToEnd)
{
    Collection c;
    for (const char* s : {"a", "b", "c"})
        c.Add(QString::fromLatin1(s), QString::fromLatin1(s).toUpper());
    c.Remove(1);
    EXPECT_EQ(texts(c), (QStringList{"b", "c"}));
    EXPECT_EQ(c.Item(1).toString(), "b");
    c.Remove(QStringLiteral("b"));
    c.Add(QStringLiteral("b"), QStringLiteral("B"));
    EXPECT_EQ(texts(c), (QStringList{"c", "b"}));
}

// MoveToEnd is Remove and then Add of the key, in a scanned and in an indexed collection: the key's
// new spelling, the value last, every key still found; a missing key changes nothing.
TEST(Collection, MoveToEndIsRemoveThenAdd)
{
    for (int n : {4, 40}) {
        SCOPED_TRACE(n);
        Collection esperada, movida;
        for (int i = 0; i < n; ++i) {
            esperada.Add(i, QStringLiteral("K%1").arg(i));
            movida.Add(i, QStringLiteral("K%1").arg(i));
        }
        const QStringList claves{QStringLiteral("k1"), QStringLiteral("K%1").arg(n - 1), QStringLiteral("k1"),
                                 QStringLiteral("K0")};
        for (int paso = 0; paso < claves.size(); ++paso) {
            const QString& clave = claves[paso];
            SCOPED_TRACE(clave.toStdString());
            esperada.Remove(clave);
            esperada.Add(100 + paso, clave);
            EXPECT_TRUE(movida.MoveToEnd(clave, QVariant(100 + paso)));
            ASSERT_EQ(movida.Count(), esperada.Count());
            for (int i = 1; i <= n; ++i) {
                EXPECT_EQ(movida.KeyAt(i), esperada.KeyAt(i)) << i;
                EXPECT_EQ(movida.Item(i), esperada.Item(i)) << i;
                EXPECT_EQ(movida.IndexOf(esperada.KeyAt(i)), i) << i;
            }
        }
        QVariant valor(7);
        EXPECT_FALSE(movida.MoveToEnd(QStringLiteral("NINGUNA"), std::move(valor)));
        EXPECT_EQ(valor, QVariant(7));
        EXPECT_EQ(movida.Count(), n);
    }
}

TEST(Collection, InsertBeforeAndAfterKeyOrIndex)
{
    Collection c;
    c.Add(QStringLiteral("a"), QStringLiteral("ka"));
    c.Add(QStringLiteral("c"), QStringLiteral("kc"));
    c.Add(QStringLiteral("b"), QStringLiteral("kb"), QStringLiteral("KC"));
    c.Add(QStringLiteral("first"), QString(), 1);
    c.Add(QStringLiteral("last"), QString(), QVariant(), QStringLiteral("kc"));
    c.Add(QStringLiteral("second"), QString(), QVariant(), 1);
    EXPECT_EQ(texts(c), (QStringList{"first", "second", "a", "b", "c", "last"}));
    EXPECT_EQ(c.Item(QStringLiteral("kb")).toString(), "b");
    EXPECT_EQ(errorOf([&] { c.Add(QStringLiteral("x"), QString(), QStringLiteral("missing")); }), 5);
    EXPECT_EQ(errorOf([&] { c.Add(QStringLiteral("x"), QString(), 99); }), 9);
    EXPECT_EQ(c.Count(), 6);
}

TEST(Collection, SetItemReplacesInPlaceKeepingKeyAndPosition)
{
    Collection c;
    c.Add(1, QStringLiteral("A"));
    c.Add(2, QStringLiteral("B"));
    c.SetItem(QStringLiteral("a"), 10);
    c.SetItem(2, 20);
    EXPECT_EQ(c.Item(1).toInt(), 10);
    EXPECT_EQ(c.KeyAt(1), "A");
    EXPECT_EQ(c.Item(QStringLiteral("B")).toInt(), 20);
    EXPECT_EQ(errorOf([&] { c.SetItem(QStringLiteral("C"), 0); }), 5);
    EXPECT_EQ(errorOf([&] { c.SetItem(3, 0); }), 9);
    EXPECT_EQ(c.Count(), 2);
}

TEST(Collection, LargeCollectionsKeepKeyLookupsRightAfterRemovals)
{
    Collection c;
    for (int i = 0; i < 200; ++i)
        c.Add(i, QStringLiteral("K_%1").arg(i));
    c.Remove(QStringLiteral("k_10"));
    c.Add(QStringLiteral("mid"), QStringLiteral("MID"), QStringLiteral("K_100"));
    EXPECT_EQ(c.Count(), 200);
    EXPECT_EQ(c.Item(QStringLiteral("k_11")).toInt(), 11);
    EXPECT_EQ(c.IndexOf(QStringLiteral("k_11")), 11);
    EXPECT_EQ(c.Item(QStringLiteral("k_100")).toInt(), 100);
    EXPECT_EQ(c.IndexOf(QStringLiteral("mid")), 100);
    EXPECT_FALSE(c.Contains(QStringLiteral("K_10")));
    EXPECT_EQ(errorOf([&] { c.Add(0, QStringLiteral("K_199")); }), 457);
}

TEST(Collection, HoldsValuesOfEveryKindAndSharedNestedCollections)
{
    auto inner = Collection::New();
    inner->Add(QStringLiteral("x"));
    Collection c;
    c.Add(QVariant::fromValue<qint16>(7));
    c.Add(QVariant::fromValue<qint32>(70000));
    c.Add(QVariant::fromValue(vb::Currency::FromRaw(12345678)));
    c.Add(2.5);
    c.Add(QDate(2013, 1, 31));
    c.Add(true);
    c.Add(QVariant());                   // Empty
    c.Add(QVariant::fromValue(nullptr)); // Null
    c.Add(vb::ToVariant(inner), QStringLiteral("inner"));
    EXPECT_EQ(c.Item(1).typeId(), QMetaType::Short);
    EXPECT_EQ(c.Item(3).value<vb::Currency>(), vb::Currency::FromRaw(12345678));
    EXPECT_EQ(c.Item(5).toDate(), QDate(2013, 1, 31));
    EXPECT_FALSE(c.Item(7).isValid());
    EXPECT_TRUE(c.Item(8).isNull());
    // The nested collection is a shared reference.
    c.ItemCollection(QStringLiteral("INNER"))->Add(QStringLiteral("y"));
    EXPECT_EQ(inner->Count(), 2);
    EXPECT_EQ(vb::ToCollection(c.Item(1)), nullptr);
    vb::CollectionPtr nothing;
    EXPECT_EQ(vb::ToCollection(vb::ToVariant(nothing)), nullptr);
}

// Rows made from one list of field names share their keys' texts: each row still finds its own
// items, refuses a key it already holds in any spelling, and keeps what it was given. Texts made,
// given as keys and dropped one after the other (often where the one before lay) each stay what
// they were; a key outlives the text it was made from.
TEST(Collection, KeysSharedByRowsAndKeysOfPassingTextsStayTheirOwn)
{
    const QStringList nombres{QStringLiteral("NIF"), QStringLiteral("Nombre"), QStringLiteral("ñ")};
    QList<vb::CollectionPtr> filas;
    for (int f = 0; f < 50; ++f) {
        vb::CollectionPtr fila = Collection::New();
        fila->Reserve(int(nombres.size()));
        for (const QString& n : nombres)
            fila->Add(QStringLiteral("%1-%2").arg(n).arg(f), n);
        EXPECT_EQ(errorOf([&] { fila->Add(0, QStringLiteral("nif")); }), 457);
        EXPECT_EQ(errorOf([&] { fila->Add(0, QString(nombres[2]).toUpper()); }), 457);
        filas << fila;
    }
    for (int f = 0; f < 50; ++f) {
        EXPECT_EQ(filas[f]->ItemText(QStringLiteral("nombre")), QStringLiteral("Nombre-%1").arg(f));
        EXPECT_EQ(filas[f]->KeyAt(3), QStringLiteral("ñ"));
        EXPECT_EQ(filas[f]->Entries()[0].key, filas[0]->Entries()[0].key);
        EXPECT_NE(filas[f]->Entries()[0].key, QStringLiteral("nif")); // spelt otherwise
    }

    Collection c;
    for (int i = 0; i < 300; ++i) {
        QString clave = QString::number(i % 2 ? i : 1000 + i);
        c.Add(i, clave);
        clave = QString(); // freed, and the next text may lie where it lay
    }
    ASSERT_EQ(c.Count(), 300);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(c.KeyAt(i + 1), QString::number(i % 2 ? i : 1000 + i));
        EXPECT_EQ(c.IndexOf(QString::number(i % 2 ? i : 1000 + i)), i + 1);
    }
    Collection d;
    {
        const QString pasajera = QStringLiteral("Pasajera").toUpper();
        for (int i = 0; i < 3; ++i) {
            Collection e;
            e.Add(i, pasajera);
        }
        d.Add(1, pasajera);
    }
    EXPECT_EQ(d.KeyAt(1), QStringLiteral("PASAJERA"));
    EXPECT_TRUE(d.Contains(QStringLiteral("pasajera")));
}

// Rows made on several threads from the same names and freed on this one, then made again here (on
// blocks freed from rows of the other threads) and there: each row keeps its own values and keys.
TEST(Collection, RowsMadeAndFreedOnOtherThreadsAreWhole)
{
    const QStringList nombres{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    constexpr int kHilos = 4; // and this thread, the last
    constexpr int kFilas = 5000;
    std::vector<QList<vb::CollectionPtr>> hechas(kHilos + 1);
    const auto hacer = [&](int h) {
        for (int f = 0; f < kFilas; ++f) {
            vb::CollectionPtr fila = Collection::New();
            for (const QString& n : nombres)
                fila->Add(QStringLiteral("%1%2.%3").arg(n).arg(h).arg(f), n);
            hechas[size_t(h)] << fila;
        }
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        std::vector<std::thread> hilos;
        for (int h = 0; h < kHilos; ++h)
            hilos.emplace_back(hacer, h);
        if (vuelta == 1)
            hacer(kHilos);
        for (std::thread& t : hilos)
            t.join();
        int rotas = 0;
        for (int h = 0; h <= kHilos; ++h)
            for (int f = 0; f < hechas[size_t(h)].size(); ++f) {
                const vb::CollectionPtr& fila = hechas[size_t(h)][f];
                if (fila->Count() != 3 || fila->ItemText(QStringLiteral("b")) != QStringLiteral("B%1.%2").arg(h).arg(f) ||
                    fila->KeyAt(3) != QStringLiteral("C"))
                    ++rotas;
            }
        EXPECT_EQ(rotas, 0) << "vuelta " << vuelta;
        for (auto& l : hechas)
            l.clear();
    }
}

// The blocks of collections come from the pool in every build: a collection freed on this thread
// leaves its block for the next one made here, and a block kept that way is whole again.
TEST(Collection, AFreedCollectionsBlockServesTheNextOne)
{
    vb::CollectionPtr primera = Collection::New();
    primera->Add(1, QStringLiteral("UNO"));
    const void* bloque = primera.get();
    primera.reset();
    vb::CollectionPtr segunda = Collection::New();
    EXPECT_EQ(static_cast<const void*>(segunda.get()), bloque);
    EXPECT_EQ(segunda->Count(), 0);
    EXPECT_FALSE(segunda->Contains(QStringLiteral("uno")));
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer a block the pool keeps is poisoned: reading a collection after it was
// freed is reported, as for any other freed memory.
TEST(CollectionDeathTest, ReadingAFreedCollectionIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            vb::CollectionPtr c = Collection::New();
            c->Add(1);
            Collection* suelta = c.get();
            c.reset();
            std::printf("%d\n", int(suelta->Count()));
        },
        "use-after-poison");
}
#endif
