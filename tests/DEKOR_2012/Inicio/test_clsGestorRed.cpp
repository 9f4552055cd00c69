// The network manager within one copy: the INI switch, the users folder, its boxes, the lock rows it
// writes, and holders that are no slot names.
#include "Inicio/clsGestorRed.h"

#include "NetworkFixture.h"
#include "support/MessageRecorder.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "vb/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::clsGestorRed;
using network_tests::NetworkPlace;
using testing_support::MessageRecorder;

namespace {

const QString kDeclarante = QStringLiteral("DECLARANTE");

// ASSERT_TRUE needs a function returning void, and a failure here leaves only this helper, not the
// test that called it. Truncate replaces earlier content, and without text mode the bytes are
// written as given.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// True when nothing holds the network file open: an exclusive open of it succeeds.
bool NetworkFileFree(const NetworkPlace& place)
{
    // The probe closes its own connection at once so that it does not hold the file itself. Any
    // runtime error counts as "not free", so a file that cannot be opened for another reason also
    // gives false.
    try {
        dao::DBEngine engine;
        engine.OpenDatabase(place.network, true)->Close();
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

} // namespace

// ---- The INI switch ----------------------------------------------------------------------------

struct SwitchCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::vector<std::pair<const char*, const char*>> files; // name, content
    bool on;
    // Read only when on is false; the cases that stay on leave it empty.
    const char* deciding; // the file named by the warning when off
};

class NetworkSwitch : public ::testing::TestWithParam<SwitchCase> {};

// Runs the same sequence of calls with management on and off. All of them must succeed in both
// modes, so callers need no branch of their own; what differs is whether a slot file and the
// network file are touched.
TEST_P(NetworkSwitch, TheFirstIniInNameOrderThatSaysSiOrNoDecides)
{
    const SwitchCase& c = GetParam();
    NetworkPlace place;
    for (const auto& [name, content] : c.files)
        WriteFile(place.program + "/" + name, content);
    MessageRecorder boxes;
    if (!c.on)
        boxes.Expect(QStringLiteral("La Aplicación se ejecutará sin gestión de usuarios en Red.\r\n\r\nComprobar "
                                    "configuración en: '") +
                         place.program + "/" + c.deciding + "'.",
                     vb::vbOK, QStringLiteral("Ostelmark"));
    {
        // The inner scope destroys the manager before the boxes are counted, so a box shown while
        // it closes would be counted too.
        clsGestorRed red(place.program);
        red.strBD_RED = place.network;
        QString users = place.users;
        ASSERT_TRUE(red.booInicializar(users));
        EXPECT_TRUE(QFileInfo(place.users).isDir());
        EXPECT_EQ(place.UserFiles(), c.on ? QStringList{"Usuario_0001.TXT"} : QStringList{});
        EXPECT_EQ(red.UserName(), c.on ? QStringLiteral("Usuario_0001.TXT") : QString());
        // Being active means that initialisation succeeded, not that network management is on: it
        // is true in the off cases as well.
        EXPECT_TRUE(red.booActivo());
        EXPECT_TRUE(red.booConectarAccesoCompartido());
        EXPECT_TRUE(red.booConectado());
        EXPECT_TRUE(red.booBloquear(kDeclarante, "11111111H"));
        // Asked for while the shared connection is still open, so the manager must be able to
        // change from one kind of access to the other by itself.
        EXPECT_TRUE(red.booConectarAccesoExclusivo());
        EXPECT_TRUE(red.booBloquear(kDeclarante, ""));
        // Off, nothing was opened: the file is free and has no rows.
        EXPECT_EQ(NetworkFileFree(place), !c.on);
        // Rows are checked only in the off cases; with management on, the manager still has the
        // file open exclusively at this point.
        if (!c.on) {
            EXPECT_EQ(place.Rows(), QStringList());
        }
        // Two empty texts mean every lock this instance holds. With management off the call must
        // simply do nothing.
        red.Desbloquear(QString(), QString());
    }
    EXPECT_EQ(boxes.Count(), c.on ? 0 : 1);
}

// In NoIniDecides, A.INI has a value that is neither SI nor NO, b.ini has the key in another
// section and C.TXT has another extension, so the default, on, applies. In the next case A.INI is
// empty and is passed over, B.ini says "  no " and decides, and the SI in C.INI comes too late.
// Section, key, value and extension are compared without case.
const SwitchCase kSwitchCases[] = {
    {"NoIniFile", {}, true, ""},
    {"NoIniDecides",
     {{"A.INI", "[Configuracion Red]\nHabilitado=QUIZA\n"},
      {"b.ini", "[Otra]\nHabilitado=NO\n"},
      {"C.TXT", "[Configuracion Red]\nHabilitado=NO\n"}},
     true,
     ""},
    {"NoInTheFirstDecidingFile",
     {{"A.INI", "[Configuracion Red]\nHabilitado=\n"},
      {"B.ini", "[configuracion red]\nhabilitado=  no \n"},
      {"C.INI", "[Configuracion Red]\nHabilitado=SI\n"}},
     false,
     "B.ini"},
    {"SiBeforeNo",
     {{"A.INI", "[Configuracion Red]\nHabilitado=Si\n"}, {"B.INI", "[Configuracion Red]\nHabilitado=NO\n"}},
     true,
     ""},
};

INSTANTIATE_TEST_SUITE_P(Ini, NetworkSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

TEST(GestorRed, TheDecidingIniNamesTheUsersFolderAndTheArgumentReplacesIt)
{
    NetworkPlace place;
    const QString fromIni = place.dir.file("desde_ini");
    // The blanks around the path must be trimmed, or the folder would not be the one checked
    // below.
    WriteFile(place.program + "/DEKOR_2012.INI",
              "[Configuracion Red]\nHabilitado=SI\nCarpeta Usuarios=  " + fromIni.toUtf8() + "  \n");
    {
        // The scope ends the first manager, and its slot file goes with it. Otherwise the last
        // check could not show that the second manager left this folder alone.
        clsGestorRed red(place.program);
        ASSERT_TRUE(red.booInicializar());
        EXPECT_TRUE(QFileInfo::exists(fromIni + "/Usuario_0001.TXT"));
    }
    EXPECT_FALSE(QFileInfo::exists(fromIni + "/Usuario_0001.TXT"));

    clsGestorRed red(place.program);
    // A named variable is needed because the method writes the trimmed path back into it.
    QString argument = "  " + place.users + "  ";
    ASSERT_TRUE(red.booInicializar(argument));
    EXPECT_EQ(argument, place.users); // the caller's variable is trimmed
    EXPECT_EQ(place.UserFiles(), QStringList{"Usuario_0001.TXT"});
    EXPECT_FALSE(QFileInfo::exists(fromIni + "/Usuario_0001.TXT"));
}

// With neither an INI nor an argument, management is on and the folder is _Usuarios below the
// program folder.
TEST(GestorRed, WithoutIniTheUsersFolderIsInTheProgramFolder)
{
    NetworkPlace place;
    clsGestorRed red(place.program);
    ASSERT_TRUE(red.booInicializar());
    EXPECT_TRUE(QFileInfo::exists(place.program + "/_Usuarios/Usuario_0001.TXT"));
}

// ---- Slots -------------------------------------------------------------------------------------

TEST(GestorRed, AUsersFolderThatCannotBeMadeFailsAtOnce)
{
    NetworkPlace place;
    // The parent folder is missing too, and initialisation does not create it, so it returns false
    // and leaves no slot name and no folder behind.
    QString deep = place.dir.file("no/existe");
    clsGestorRed red(place.program);
    EXPECT_FALSE(red.booInicializar(deep));
    EXPECT_FALSE(red.booActivo());
    EXPECT_EQ(red.UserName(), QString());
    EXPECT_FALSE(QFileInfo::exists(deep));

    // Management off does not need the folder.
    WriteFile(place.program + "/X.INI", "[Configuracion Red]\nHabilitado=NO\n");
    MessageRecorder boxes;
    boxes.Expect(QStringLiteral("sin gestión de usuarios en Red"), vb::vbOK, QStringLiteral("Ostelmark"));
    // The same impossible path is accepted now because no slot file is needed when management is
    // off.
    clsGestorRed off(place.program);
    EXPECT_TRUE(off.booInicializar(deep));
}

TEST(GestorRed, EachInstanceHoldsItsOwnSlotAndGivesItUpAtItsEnd)
{
    NetworkPlace place;
    QString users = place.users;
    // Held by pointer so that it can be destroyed in mid-test while the second manager lives on.
    auto first = std::make_unique<clsGestorRed>(place.program);
    clsGestorRed second(place.program);
    ASSERT_TRUE(first->booInicializar(users));
    ASSERT_TRUE(second.booInicializar(users));
    EXPECT_EQ(second.UserName(), QStringLiteral("Usuario_0002.TXT"));
    first.reset();
    EXPECT_EQ(place.UserFiles(), QStringList{"Usuario_0002.TXT"});

    // A second initialisation gives up the slot held and takes the first free one.
    ASSERT_TRUE(second.booInicializar(users));
    EXPECT_EQ(second.UserName(), QStringLiteral("Usuario_0001.TXT"));
    EXPECT_EQ(place.UserFiles(), QStringList{"Usuario_0001.TXT"});
}

// ---- Connections -------------------------------------------------------------------------------

TEST(GestorRed, ConnectingWithoutSlotOrPathShowsItsBoxes)
{
    NetworkPlace place;
    const QString title = forms::App::Title();
    MessageRecorder boxes;
    clsGestorRed red(place.program);
    // The path is set first so that the missing slot is the only reason for the refusal. The
    // checks run in order: slot, then path, then the file itself.
    red.strBD_RED = place.network;
    boxes.Expect(QStringLiteral("No se puede conectar si el usuario no está dado de alta."), vb::vbOK, title);
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    EXPECT_EQ(boxes.Last().style, vb::vbExclamation);
    EXPECT_FALSE(red.booConectado());

    QString users = place.users;
    ASSERT_TRUE(red.booInicializar(users));
    // Clearing the path after initialisation still matters because it is read when connecting.
    red.strBD_RED.clear();
    boxes.Expect(QStringLiteral("Debe establecer la propiedad strBD_RED antes de utilizar la función booConectar"),
                 vb::vbOK, title);
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    EXPECT_EQ(boxes.Last().style, vb::vbExclamation);

    // A missing file is refused without a box.
    red.strBD_RED = place.dir.file("red/NO_ESTA.MDB");
    EXPECT_FALSE(red.booConectarAccesoCompartido());
    EXPECT_FALSE(red.booConectado());
    // A refused attempt leaves the manager usable: the same object keeps its slot and connects
    // once the path is right.
    red.strBD_RED = place.network;
    EXPECT_TRUE(red.booConectarAccesoCompartido());
    EXPECT_TRUE(red.booConectado());
    EXPECT_EQ(boxes.Count(), 2);
}

// ---- Locks -------------------------------------------------------------------------------------

class GestorRedConectado : public ::testing::Test {
protected:
    // Gives each test a manager with slot 0001 and a shared connection, so rows written through it
    // carry Usuario_0001.TXT. A failed ASSERT here makes the framework skip the test body.
    void SetUp() override
    {
        red = std::make_unique<clsGestorRed>(place.program);
        red->strBD_RED = place.network;
        QString users = place.users;
        ASSERT_TRUE(red->booInicializar(users));
        ASSERT_TRUE(red->booConectarAccesoCompartido());
    }

    // Must stay declared before the manager: members are destroyed in reverse order, so the
    // manager closes its connection and gives up its slot while the folders still exist.
    NetworkPlace place;
    std::unique_ptr<clsGestorRed> red;
};

TEST_F(GestorRedConectado, LockingTwiceGivesTrueTwiceAndOneRow)
{
    EXPECT_TRUE(red->booBloquear(kDeclarante, "12345678z"));
    // Both texts are trimmed and put in upper case, so this is the same lock as the one above. A
    // lock already held by this instance is granted again without a second row.
    EXPECT_TRUE(red->booBloquear(" declarante ", " 12345678Z "));
    EXPECT_EQ(place.Rows(), QStringList{"DECLARANTE|12345678Z|Usuario_0001.TXT"});
}

TEST_F(GestorRedConectado, AnEmptyValueIsStoredAsADash)
{
    // A value of blanks is trimmed to nothing and then replaced, so the row written has a visible
    // value.
    EXPECT_TRUE(red->booBloquear(kDeclarante, "   "));
    EXPECT_EQ(place.Rows(), QStringList{"DECLARANTE|-|Usuario_0001.TXT"});
}

TEST_F(GestorRedConectado, AnEmptyObjectIsRefusedWithABox)
{
    MessageRecorder boxes;
    boxes.Expect(QStringLiteral("Debe especificar el Objeto que desea bloquear."), vb::vbOK, QStringLiteral("Red"));
    EXPECT_FALSE(red->booBloquear("  ", "12345678Z"));
    EXPECT_EQ(boxes.Last().style, vb::vbExclamation);
    EXPECT_EQ(place.Rows(), QStringList());
}

TEST_F(GestorRedConectado, QuotesInTheTextsAreStoredAsTheyAre)
{
    // Pasted into a quoted SQL text, these quotes would end the literal early. The value must be
    // stored as it is, and the unlock below must not reach the OTRO row.
    EXPECT_TRUE(red->booBloquear("O'BJ", "X') OR ('1'='1"));
    EXPECT_TRUE(red->booBloquear("OTRO", "Y"));
    // An empty value means something else here than when locking: it is not turned into a dash but
    // matches any value of the object, so the O'BJ row goes although its value is not empty.
    red->Desbloquear("o'bj", "");
    EXPECT_EQ(place.Rows(), QStringList{"OTRO|Y|Usuario_0001.TXT"});
}

TEST_F(GestorRedConectado, ClosingTheConnectionDropsThisCopysRows)
{
    // Written directly to the table as another holder's lock. Closing must delete by holder, so
    // this row stays although its object is the same.
    place.AddRow("DECLARANTE", "99999999R", "Usuario_0005.TXT");
    EXPECT_TRUE(red->booBloquear(kDeclarante, "11111111H"));
    // Destroying the manager does both jobs: its rows are deleted and its slot file is removed.
    red.reset();
    EXPECT_EQ(place.Rows(), QStringList{"DECLARANTE|99999999R|Usuario_0005.TXT"});
    EXPECT_EQ(place.UserFiles(), QStringList());
}

// The path is set throughout, so it cannot be the reason for the refusals. Having a slot is not
// enough; a lock also needs an open connection.
TEST(GestorRed, ALockWithoutAConnectionIsRefused)
{
    NetworkPlace place;
    clsGestorRed red(place.program);
    red.strBD_RED = place.network;
    EXPECT_FALSE(red.booBloquear(kDeclarante, "11111111H")); // no slot, nothing connected
    QString users = place.users;
    ASSERT_TRUE(red.booInicializar(users));
    EXPECT_FALSE(red.booBloquear(kDeclarante, "11111111H")); // a slot, not connected
    EXPECT_EQ(place.Rows(), QStringList());
}

// A holder read from the table leads to a file of the users folder only when it is a slot name;
// any other holder counts as not running and its rows go.
TEST_F(GestorRedConectado, AHolderThatIsNoSlotNameTouchesNoFile)
{
    // Files outside the users folder that a holder used as a path might reach. They must still
    // exist at the end, whichever holder was tested.
    const QString victim = place.dir.file("red/victim");
    WriteFile(victim, "keep");
    const QString outside = place.dir.file("victim");
    WriteFile(outside, "keep");
    // The first four contain path parts. The last two look like slot names but are none: one has
    // two digits instead of four, the other the number 0000.
    const QString holders[] = {"../victim",      "..\\victim",      outside, "Usuario_0009.TXT/../../victim",
                               "Usuario_12.TXT", "Usuario_0000.TXT"};
    int n = 0;
    for (const QString& holder : holders) {
        // A new value for each round, V1 to V6, so a row left from one round could not pass for
        // the result of the next.
        const QString value = QStringLiteral("V%1").arg(++n);
        place.AddRow(kDeclarante, value, holder);
        // A second row of the same holder under another object. Locking only V1 of DECLARANTE must
        // remove this one too, since a holder that is not running loses all its rows.
        place.AddRow("OTRO", value, holder);
        EXPECT_TRUE(red->booBloquear(kDeclarante, value)) << holder.toStdString();
        EXPECT_EQ(red->strUsuarioenLinea, QString());
        EXPECT_EQ(place.Rows(), QStringList{"DECLARANTE|" + value + "|Usuario_0001.TXT"}) << holder.toStdString();
        // Drops this instance's own row so that the next round starts with an empty table.
        red->Desbloquear(QString(), QString());
    }
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(place.UserFiles(), QStringList{"Usuario_0001.TXT"});
}

// A holder whose slot file is missing is not running; testing it makes no file.
TEST_F(GestorRedConectado, AHolderWithoutSlotFileIsNotRunningAndNoFileIsMade)
{
    // Unlike the holders above, this has the form of a slot name, written in lower case, so the
    // users folder may be looked at for it.
    place.AddRow(kDeclarante, "11111111H", "usuario_0004.txt");
    EXPECT_TRUE(red->booBloquear(kDeclarante, "11111111H"));
    // The old holder's row is replaced, not kept beside the new one: the same object and value now
    // belong to slot 0001.
    EXPECT_EQ(place.Rows(), QStringList{"DECLARANTE|11111111H|Usuario_0001.TXT"});
    // A file made by the test for 0004 would look like a slot in use, so only this manager's own
    // file may be there.
    EXPECT_EQ(place.UserFiles(), QStringList{"Usuario_0001.TXT"});
}
