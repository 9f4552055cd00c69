// The simple bilingual message tables: messages by code, captions put on a form, and both loaded
// from a query.
#include "Inicio/clsGesMsgSencillo.h"
#include "dao/Dao.h"
#include "forms/ControlKinds.h"
#include "forms/Form.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using DEKOR_2012_Inicio::clsGesMsgSencillo;
using testing_support::MessageRecorder;

namespace {

// Stored codes are trimmed when added, so "aviso " is found as "AVISO", and they are compared
// without case. The code asked for is not trimmed, so a caller must pass it without blanks around
// it.
TEST(clsGesMsgSencillo, FindsMessagesByCodeWithoutCaseInTheLanguage)
{
    MessageRecorder rec;
    clsGesMsgSencillo m;
    ASSERT_TRUE(m.booAgregarMensajeSimple(QStringLiteral("aviso "), QStringLiteral("Aviso"), QStringLiteral("Oharra")));
    const struct {
        const char* idioma;
        const char* texto;
    } casos[] = {{"C", "Aviso"}, {"E", "Oharra"}, {"e", "Aviso"}, {" E", "Aviso"}, {"", "Aviso"}};
    // Only the exact language "E" picks the second text. "e", " E" and the empty string all fall
    // back to the first. The language is read at each lookup, so one loaded table serves both
    // without loading again.
    for (const auto& c : casos) {
        m.strIdioma = QString::fromUtf8(c.idioma);
        EXPECT_EQ(m.strObtenerMensaje(QStringLiteral("AVISO")), QString::fromUtf8(c.texto)) << c.idioma;
    }
    m.strIdioma = QStringLiteral("E");
    EXPECT_EQ(m.strObtenerMensaje(QStringLiteral("Aviso")), QStringLiteral("Oharra"));
    // Counted before the failing lookup, so a box shown by one of the successful ones cannot be
    // mistaken for the expected one.
    EXPECT_EQ(rec.Count(), 0);

    // Asked with a leading blank: not found, after its box.
    rec.Expect(QStringLiteral("No se pudo encontrar el mensaje ' AVISO' en el idioma 'E'."));
    EXPECT_EQ(m.strObtenerMensaje(QStringLiteral(" AVISO")), QString());
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
}

TEST(clsGesMsgSencillo, ARepeatedCodeIsRefusedAndTheFirstTextStays)
{
    MessageRecorder rec;
    clsGesMsgSencillo m;
    ASSERT_TRUE(m.booAgregarMensajeSimple(QStringLiteral("M1"), QStringLiteral("Primero"), QStringLiteral("Lehena")));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booAgregarMensajeSimple"));
    // " m1" becomes the same key as "M1" once trimmed and compared without case, so this is a
    // duplicate: a box, false, and no change to the table.
    EXPECT_FALSE(
        m.booAgregarMensajeSimple(QStringLiteral(" m1"), QStringLiteral("Segundo"), QStringLiteral("Bigarrena")));
    // No language was set in this test, so this also shows that a new object answers with the
    // first text.
    EXPECT_EQ(m.strObtenerMensaje(QStringLiteral("m1")), QStringLiteral("Primero"));
}

// A small form with each kind of target the loader must reach: a control array (Lbl 0 and 1),
// controls outside any array (index -1) and the form's own caption. The design captions differ
// from every message text, so an untouched control can be told from a changed one.
class F_SENCILLO : public forms::Form {
public:
    F_SENCILLO() : Form(QStringLiteral("F_SENCILLO"))
    {
        using namespace forms::kind;
        static constexpr forms::ControlDef controles[] = {
            {"Lbl", 0, Label, {}, {120, 120, 3000, 255}, {{"Caption", "L0"}}},
            {"Lbl", 1, Label, {}, {120, 480, 3000, 255}, {{"Caption", "L1"}}},
            {"lblSuelta", -1, Label, {}, {120, 840, 3000, 255}, {{"Caption", "suelta"}}},
            {"cmd", -1, CommandButton, {}, {120, 1200, 1200, 375}, {{"Caption", "boton"}}},
        };
        SetCaption(QStringLiteral("diseño"));
        Build(controles);
    }
    // The default index of -1 reads a control outside an array; members of Lbl need their index.
    QString Titulo(const char* nombre, int indice = -1) const
    {
        return Ctl(QString::fromUtf8(nombre), indice).Get(QStringLiteral("Caption")).toString();
    }
};

TEST(clsGesMsgSencillo, PutsAScreensCaptionsOnTheFormInOrder)
{
    MessageRecorder rec;
    clsGesMsgSencillo m;
    // Entries use index 0 for lblSuelta and cmd although the form declares them with -1, so 0 must
    // also reach a control outside an array. An empty control name with index 0 means the form's
    // caption.
    const struct {
        const char* pantalla;
        const char* control;
        int indice;
        const char* cas;
        const char* eus;
    } filas[] = {
        {" f_sencillo ", "", 0, "Ventana", "Leihoa"},
        {"F_SENCILLO", "LBL", 1, "Uno", "Bat"},
        {"F_SENCILLO", "Lbl", 1, "Uno bis", "Bat bis"}, // a later entry for the same control wins
        {"F_SENCILLO", "LBL", 7, "Siete", "Zazpi"},     // not on the form
        {"F_SENCILLO", "lblSuelta", 0, "Suelta", "Askea"},
        {"F_SENCILLO", "", 2, "Nada", "Ezer"}, // an empty name with another index is no control
        {"OTRA", "Lbl", 0, "Otra", "Beste"},
        {"F_SENCILLO", "cmd", 0, "Aceptar", "Onartu"},
    };
    // Adding succeeds even for a repeated control or one the form lacks, unlike the simple
    // messages. Controls are looked up only when the captions are put on a form.
    for (const auto& f : filas)
        ASSERT_TRUE(m.booAgregarMensajePantalla(QString::fromUtf8(f.pantalla), QString::fromUtf8(f.control), f.indice,
                                                QString::fromUtf8(f.cas), QString::fromUtf8(f.eus)));
    F_SENCILLO form;
    m.strIdioma = QStringLiteral("E");
    // Each missing control gives its own box and the loading goes on: the cmd row comes after both
    // bad ones and is still applied.
    rec.Expect(QStringLiteral("No se encuentra el control LBL(7) de la pantalla 'F_SENCILLO'."), vb::vbOK, QString());
    rec.Expect(QStringLiteral("No se encuentra el control (2) de la pantalla 'F_SENCILLO'."), vb::vbOK, QString());
    // The screen name is matched trimmed and without case on both sides: "F_Sencillo " finds the
    // entries stored under " f_sencillo ".
    m.Pantalla_CargarMensajes(form, QStringLiteral("F_Sencillo "));
    EXPECT_EQ(form.Caption(), QStringLiteral("Leihoa"));
    // The only entry for Lbl 0 belongs to the screen OTRA, so the design caption must stay.
    EXPECT_EQ(form.Titulo("Lbl", 0), QStringLiteral("L0"));
    EXPECT_EQ(form.Titulo("Lbl", 1), QStringLiteral("Bat bis"));
    EXPECT_EQ(form.Titulo("lblSuelta"), QStringLiteral("Askea"));
    EXPECT_EQ(form.Titulo("cmd"), QStringLiteral("Onartu"));
    rec.VerifyAllShown();
}

TEST(clsGesMsgSencillo, LoadsBothTablesFromQueriesUntilARowFails)
{
    // Declared before the engine and the database so that it is destroyed after them, when the
    // file in it is no longer in use.
    testing_support::ScratchDir dir;
    const QString ruta = testing_support::CreateScratchDatabase(
        dir, QStringLiteral("MSG.MDB"),
        {QStringLiteral("CREATE TABLE [SIMPLES] ([CODIGO] TEXT(20), [CAS] TEXT(50), [EUS] TEXT(50))"),
         QStringLiteral("INSERT INTO [SIMPLES] VALUES ('A', 'Uno', 'Bat')"),
         QStringLiteral("INSERT INTO [SIMPLES] VALUES ('B', 'Dos', 'Bi')"),
         QStringLiteral("CREATE TABLE [PANTALLAS] ([PANTALLA] TEXT(20), [CONTROL] TEXT(20), [INDICE] LONG, "
                        "[CAS] TEXT(50), [EUS] TEXT(50), [CODIGO] TEXT(20))"),
         QStringLiteral("INSERT INTO [PANTALLAS] VALUES ('F_SENCILLO', 'Lbl', 0, 'Cero', 'Zero', 'P1')"),
         QStringLiteral("INSERT INTO [PANTALLAS] VALUES ('F_SENCILLO', '', 0, 'Titulo', 'Izenburua', 'P2')")});
    dao::DBEngine engine;
    // Opened shared and read-only, which is enough because the loaders only run SELECT queries.
    const dao::DatabasePtr db = engine.OpenDatabase(ruta, false, true);
    MessageRecorder rec;
    clsGesMsgSencillo m;
    ASSERT_TRUE(m.booAgregarMensajeSimple(QStringLiteral("b"), QStringLiteral("Antes"), QStringLiteral("Lehen")));
    // Row A is added, row B is refused: the load fails and keeps A.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booAgregarMensajeSimple"));
    // The ORDER BY matters: it puts A before the clashing B. With B first, the load could stop
    // before A was added and the next check would fail.
    EXPECT_FALSE(m.booCargarMensajesSimplesBD(db, QStringLiteral("SELECT [CODIGO], [CAS], [EUS] FROM [SIMPLES] "
                                                                 "ORDER BY [CODIGO]")));
    EXPECT_EQ(m.strObtenerMensaje(QStringLiteral("a")), QStringLiteral("Uno"));
    // The text added by hand before the load wins over "Dos" from the table; a load never
    // overwrites a code already present.
    EXPECT_EQ(m.strObtenerMensaje(QStringLiteral("B")), QStringLiteral("Antes"));

    ASSERT_TRUE(m.booCargarMensajesPantallaBD(db, QStringLiteral("SELECT [PANTALLA], [CONTROL], [INDICE], [CAS], "
                                                                 "[EUS], [CODIGO] FROM [PANTALLAS]")));
    F_SENCILLO form;
    m.Pantalla_CargarMensajes(form, QStringLiteral("F_SENCILLO"));
    EXPECT_EQ(form.Titulo("Lbl", 0), QStringLiteral("Cero"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Titulo"));

    // A query that cannot run ends as a box and false, not as an exception reaching the caller.
    // The box title tells it apart from a refused row.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    EXPECT_FALSE(m.booCargarMensajesSimplesBD(db, QStringLiteral("SELECT * FROM [NO_EXISTE]")));
}

} // namespace
