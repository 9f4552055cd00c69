/*
 * Exercises the static helpers of General: range and key tests, splitting of text, padding,
 * rounding and substitution, and the lookup of a running program. Two local functions flatten a
 * collection into string lists, so that whole contents compare in one step. A failed split reports
 * through a message, which the recorder must be told to expect before the call. The last test
 * works with a real process and so depends on its lifetime.
 */
#include "DKLIB_VAL7/General.h"
#include "support/MessageRecorder.h"
#include "win/Processes.h"

#include <gtest/gtest.h>

using namespace DKLIB_VAL7;

namespace {

QStringList texts(const vb::CollectionPtr& col)
{
    QStringList out;
    for (const QVariant& v : *col)
        out << v.toString();
    return out;
}

// An item without key gives "", which keeps this list in step with the one from texts.
QStringList keys(const vb::CollectionPtr& col)
{
    QStringList out;
    for (const auto& e : col->Entries())
        out << e.key;
    return out;
}

} // namespace

TEST(General, Between)
{
    EXPECT_TRUE(General::booBetween(5, 5, 5));
    // Reversed limits are not swapped: 5 lies between 4 and 6, yet the range from 6 to 4 holds
    // nothing.
    EXPECT_FALSE(General::booBetween(5, 6, 4));
    EXPECT_TRUE(General::booBetween(-3, -5, 0));
    EXPECT_FALSE(General::booBetween(1, -5, 0));
}

TEST(General, ExisteClaveLeavesTheCollectionAsItWas)
{
    auto col = vb::Collection::New();
    col->Add("uno", "Año");
    col->Add("dos");
    // Capitals are ignored beyond ASCII too, as ñ matches Ñ.
    EXPECT_TRUE(General::booExisteClave(col, "AÑO"));
    EXPECT_FALSE(General::booExisteClave(col, "Otra"));
    EXPECT_FALSE(General::booExisteClave(col, ""));
    EXPECT_EQ(texts(col), QStringList({"uno", "dos"}));
    EXPECT_EQ(keys(col), QStringList({"Año", ""}));
    // A null collection answers true, so true alone does not prove that there is an item to read.
    EXPECT_TRUE(General::booExisteClave(nullptr, "x"));
}

TEST(General, DescomponerCadena)
{
    const struct {
        const char* text;
        const char* sep;
        bool empties;
        bool keyed;
        QStringList parts;
    } cases[] = {
        {"a; b;;c", ";", false, false, {"a", "b", "c"}},
        {"a; b;;c", ";", true, false, {"a", "b", "", "c"}},
        {"a; b;;c", ";", true, true, {"a", "b", "c"}}, // empty parts never enter with keys
        {"uno\tdos", " ", false, false, {"uno", "dos"}},
        {" a;b ", ";;", false, false, {"a;b"}}, // a longer separator never matches
        {"a\tb", "\t", false, false, {"a b"}},  // nor one of the characters read as blanks
        {"", ";", true, false, {""}},
    };
    for (const auto& c : cases) {
        auto col = vb::Collection::New();
        // This item is missing from every expected list, which shows that the split empties the
        // collection before filling it.
        col->Add("previo");
        EXPECT_TRUE(General::booDescomponerCadena(c.text, col, c.sep, c.empties, c.keyed)) << c.text;
        EXPECT_EQ(texts(col), c.parts) << c.text;
        // Each part serves as its own key, so one list checks both; without keys the entries would
        // all be "".
        if (c.keyed) {
            EXPECT_EQ(keys(col), c.parts) << c.text;
        }
    }
}

TEST(General, DescomponerCadenaWithARepeatedKey)
{
    testing_support::MessageRecorder rec;
    auto col = vb::Collection::New();
    col->Add("previo");
    rec.Expect("clave ya", vb::vbOK, QString("Agregar Parte"));
    EXPECT_FALSE(General::booDescomponerCadena("x;y;x", col, ";", false, true));
    // The parts added before the failure remain: x and y are in when the second x meets its own
    // key.
    EXPECT_EQ(texts(col), QStringList({"x", "y"}));
    EXPECT_EQ(rec.Last().style, int(vb::vbCritical));

    // The text of the failed part stays collected and the next characters join it.
    col = vb::Collection::New();
    rec.Expect("clave ya", vb::vbOK, QString("Agregar Parte"));
    // The result stays false even though a later part, "xz", is added after the failure.
    EXPECT_FALSE(General::booDescomponerCadena("x;x;z", col, ";", false, true));
    EXPECT_EQ(texts(col), QStringList({"x", "xz"}));

    // A null collection is reported under a different title from a repeated key, and the call
    // gives false.
    rec.Expect("", vb::vbOK, QString("Descomponer Cadena"));
    EXPECT_FALSE(General::booDescomponerCadena("a", nullptr, ";", false, false));
}

TEST(General, ForwardingMembers)
{
    // Defaults of the optional parameters.
    EXPECT_EQ(General::strAlinNumeroDer("7", 3), "007");
    EXPECT_EQ(General::strAlinNumeroIzq("7", 3), "700");
    EXPECT_EQ(General::strAlinCadenaIzq("7", 3), "7  ");
    EXPECT_EQ(General::strAlinCadenaCen("7", 3), " 7 ");
    EXPECT_EQ(General::strAlinCadenaDer("7", 3), "  7");
    // Halves go up here, 2.5 to 3, whereas a conversion to even would give 2.
    EXPECT_EQ(General::dblRound(2.5), 3);
    EXPECT_EQ(General::dblTruncar(2.9), 2);
    EXPECT_EQ(General::curRound(vb::Currency::FromRaw(25000)), vb::Currency::FromUnits(3));
    // By default one occurrence is replaced and the rest stay; with false and -1 below, "x" also
    // matches "X" and both are replaced.
    EXPECT_EQ(General::strSustituirString("aXbXc", "X", "-"), "a-bXc");
    EXPECT_EQ(General::strSustituirString("aXbXc", "x", "-", false, -1), "a-b-c");

    const QVariant corto = General::strGetShortFileName("/tmp/Un Nombre Largo.txt");
    EXPECT_EQ(corto.typeId(), QMetaType::QString);
    EXPECT_EQ(corto.toString(), "/tmp/Un Nombre Largo.txt");
}

TEST(General, WindowOfAStartedProgram)
{
    // The program must live long enough for the two checks that follow, which need it running.
    const qint64 pid = win::StartProgram("sleep", {"0.5"});
    ASSERT_NE(pid, 0);
    // The process number itself serves as the window handle, and 0 means there is none.
    EXPECT_EQ(General::lngGetWinHandle(int32_t(pid)), int32_t(pid));
    EXPECT_TRUE(General::booIsAppRunning(int32_t(pid)));
    // Without this wait the checks below could still find the program running.
    ASSERT_TRUE(win::WaitForProcess(pid));
    EXPECT_EQ(General::lngGetWinHandle(int32_t(pid)), 0);
    EXPECT_FALSE(General::booIsAppRunning(int32_t(pid)));
    EXPECT_FALSE(General::booIsAppRunning(0));
}
