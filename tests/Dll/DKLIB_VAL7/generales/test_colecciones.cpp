/*
 * Exercises the keyed collections and the per-language text holder of DKLIB_VAL7, together with
 * its observer pair, whose own operations have no effect. Each test builds its own objects, so no
 * state passes between tests. Inside a test the order of calls counts, because positions, counts
 * and the value left in an output variable follow from the calls before them.
 */
#include "DKLIB_VAL7/clsColPropiedades.h"
#include "DKLIB_VAL7/clsColeccion.h"
#include "DKLIB_VAL7/clsTextoIdioma.h"
#include "DKLIB_VAL7/iObservable.h"
#include "DKLIB_VAL7/iObserver.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

TEST(clsColeccion, RemembersKeysAndPositions)
{
    clsColeccion c;
    EXPECT_EQ(c.lngCount(), 0);
    EXPECT_FALSE(c.Item(1).isValid());

    // Positions start at 1 and follow the order of addition. Six calls leave five items, because
    // the last one repeats a key.
    c.Add("uno", "Primero");
    c.Add(QVariant::fromValue(vb::Currency::FromUnits(2)), "Segundo");
    c.Add("tres", "Tercero");
    c.Add("sin clave");
    c.Add("blancos", "   ");
    c.Add("repetida", "PRIMERO"); // the same key in other capitals: nothing is added

    EXPECT_EQ(c.lngCount(), 5);
    EXPECT_EQ(c.lngIndice("primero"), 1);
    EXPECT_EQ(c.lngIndice("Segundo"), 2);
    EXPECT_EQ(c.lngIndice("Tercero"), 3);
    // A blank key counts as no key: the item is stored at position 5, but neither lngIndice nor
    // strClave knows a key for it.
    EXPECT_EQ(c.lngIndice("   "), 0);
    EXPECT_EQ(c.lngIndice("nunca"), 0);
    EXPECT_EQ(c.strClave(2), "Segundo");
    EXPECT_EQ(c.strClave(4), "");
    EXPECT_EQ(c.strClave(5), "");
    EXPECT_EQ(c.strClave(9), "");
    EXPECT_EQ(c.Item("PRIMERO").toString(), "uno");
    EXPECT_EQ(c.Item(2).value<vb::Currency>(), vb::Currency::FromUnits(2));
    EXPECT_EQ(c[QVariant(4)].toString(), "sin clave");
    EXPECT_FALSE(c.Item(6).isValid());
    EXPECT_FALSE(c.Item("nunca").isValid());

    QStringList items;
    // The Currency item keeps its own type inside the collection, so CStr is needed to compare it
    // as "2".
    for (const QVariant& v : c)
        items << vb::CStr(v);
    EXPECT_EQ(items, QStringList({"uno", "2", "tres", "sin clave", "blancos"}));
}

TEST(clsColeccion, RemoveAndClear)
{
    clsColeccion c;
    c.Remove("nunca"); // nothing to remove, nothing raised
    c.Add("a", "A");
    c.Add("b", "B");
    c.Add("c", "C");
    c.Add("libre");

    c.Remove("nunca");
    EXPECT_EQ(c.lngCount(), 4);
    c.Remove("C");
    EXPECT_EQ(c.lngCount(), 3);
    EXPECT_FALSE(c.Item("C").isValid());
    EXPECT_EQ(c.lngIndice("C"), 0);
    EXPECT_EQ(c.strClave(3), ""); // the key entry of that position went with it
    c.Remove(4);                  // an item added without key cannot be removed
    EXPECT_EQ(c.lngCount(), 3);

    c.Clear();
    EXPECT_EQ(c.lngCount(), 0);
    EXPECT_EQ(c.lngIndice("A"), 0);
    // Clear must forget the keys as well as the items: a surviving "A" would make this a repeated
    // key, and nothing would be added.
    c.Add("a otra vez", "A");
    EXPECT_EQ(c.lngIndice("A"), 1);
    EXPECT_EQ(c.Item("a").toString(), "a otra vez");
}

TEST(clsColPropiedades, TestsAndTypedGetters)
{
    auto col = vb::Collection::New();
    col->Add(QVariant(), "Vacio");
    col->Add(vb::Null(), "Nulo");
    col->Add(QString(), "Texto");
    col->Add(0, "Cero");
    col->Add("2,5", "Medio");
    col->Add("3,5", "TresYMedio");
    col->Add("abc", "Letras");
    col->Add(100000, "Grande");

    clsColPropiedades p;
    // Before a collection is assigned, the existence test answers false, while Propiedad raises an
    // error.
    EXPECT_FALSE(p.booExiste("Cero"));
    EXPECT_THROW(p.Propiedad("Cero"), vb::RuntimeError);
    p.colPropiedades(col);

    // The marker text tells an output variable that was overwritten from one left alone: booExiste
    // hands over the empty value, whereas a false booTieneValor does not touch it.
    QVariant got = "sin tocar";
    EXPECT_TRUE(p.booExiste("Vacio", &got));
    EXPECT_FALSE(got.isValid());
    got = "sin tocar";
    EXPECT_FALSE(p.booTieneValor("Vacio", &got));
    EXPECT_EQ(got.toString(), "sin tocar");
    EXPECT_FALSE(p.booTieneValor("Nulo"));
    // An empty string and a zero both count as values, unlike Empty and Null.
    EXPECT_TRUE(p.booTieneValor("Texto"));
    EXPECT_TRUE(p.booTieneValor("cero", &got));
    EXPECT_EQ(got.toInt(), 0);
    EXPECT_TRUE(p.booExiste(QVariant(1)));
    EXPECT_FALSE(p.booExiste(QVariant(99)));

    EXPECT_EQ(p.strPropiedad("Nulo"), "");
    EXPECT_EQ(p.strPropiedad("Grande"), "100000");
    EXPECT_EQ(p.lngPropiedad("Medio"), 2); // halves to even
    EXPECT_EQ(p.lngPropiedad("TresYMedio"), 4);
    EXPECT_EQ(p.intPropiedad("Medio"), 2);
    EXPECT_DOUBLE_EQ(p.dblPropiedad("Medio"), 2.5);
    // Currency counts in ten-thousandths, so "2,5", read with a decimal comma, is 25000 raw.
    EXPECT_EQ(p.curPropiedad("Medio"), vb::Currency::FromRaw(25000));
    // The typed getters turn a missing key into 0 or "", but still raise an error when a value
    // that is present cannot be converted.
    EXPECT_EQ(p.lngPropiedad("Falta"), 0);
    EXPECT_EQ(p.strPropiedad("Falta"), "");
    EXPECT_THROW(p.Propiedad("Falta"), vb::RuntimeError);
    EXPECT_THROW(p.lngPropiedad("Letras"), vb::RuntimeError);
    // 100000 is beyond the 16-bit Integer limit of 32767, although strPropiedad reads the same
    // item without trouble.
    EXPECT_THROW(p.intPropiedad("Grande"), vb::RuntimeError);

    // The collection is the caller's: later changes are seen at once.
    col->Add("nuevo", "Nueva");
    EXPECT_EQ(p.strPropiedad("Nueva"), "nuevo");
}

TEST(clsTextoIdioma, OneTextPerLanguage)
{
    clsTextoIdioma t;
    EXPECT_EQ(t.intCount(), 0);
    EXPECT_EQ(t.strTexto("E"), "");
    t.Add("C", "  Texto en castellano  ");
    // The first text of a language stays: "c" matches "C", so this one is dropped and the count
    // remains 1.
    t.Add("c", "otro");
    EXPECT_EQ(t.intCount(), 1);
    EXPECT_EQ(t.strTexto("C"), "Texto en castellano");
    EXPECT_EQ(t.strTexto("c"), "Texto en castellano");
    EXPECT_EQ(t.strTexto("E"), "");
    t.Add("E", "Euskaraz");
    EXPECT_EQ(t.intCount(), 2);
    EXPECT_EQ(t.strTexto("e"), "Euskaraz");
}

TEST(Observadores, OwnOperationsDoNothing)
{
    iObserver o;
    iObservable s;
    QVariant datos = 5;
    s.addObserver(o, "a");
    s.addObserver(o, "b");
    EXPECT_EQ(s.countObserver(), 0);
    s.setChanged();
    EXPECT_FALSE(s.hasChanged());
    s.notifyObservers(&datos);
    o.obsUpdate(&datos);
    s.deleteObserver(o, "a");
    s.deleteObservers();
    s.clearChanged();
    // Both calls received a pointer to datos, so the unchanged 5 shows that neither wrote through
    // it.
    EXPECT_EQ(datos.toInt(), 5);
}
