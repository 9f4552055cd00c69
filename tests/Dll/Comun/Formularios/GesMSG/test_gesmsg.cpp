// The form message table: loading a table of codes and texts, look-ups by language, captions.
#include "Comun/Formularios/clsGesMSG.h"
#include "dao/DBEngine.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using testing_support::MessageRecorder;

namespace {

// This component name is also the title expected on the boxes for messages that are not found.
const QString kComponente = QStringLiteral("DKLIB_DEZI");

// Each test gets a new database in its own scratch directory. Members are destroyed in reverse
// order, so db and motor go before dir; keep dir declared first so the file is released before its
// directory goes.
class GesMSG : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = motor.CreateDatabase(dir.file(QStringLiteral("Mensajes.mdb")));
        // MENSAJES matches the names clsGesMSG uses by default, and PRESENTACION_MENSAJES needs
        // its table and column names set. REPETIDOS holds two codes that differ only in case,
        // followed by a third that shows where the load stops.
        const char* sentencias[] = {
            "CREATE TABLE MENSAJES (CODIGO TEXT(30), DES_CAS TEXT(100), DES_EUS TEXT(100))",
            "INSERT INTO MENSAJES VALUES ('M_CANCELAR', 'Cancelar', 'Utzi')",
            "INSERT INTO MENSAJES VALUES ('M_FORM_ORDEN', 'Orden', NULL)",
            "INSERT INTO MENSAJES VALUES ('M_ESPERE', 'Espere ...', 'Itxaron ...')",
            "CREATE TABLE PRESENTACION_MENSAJES (COD TEXT(30), CAS TEXT(100), EUS TEXT(100))",
            "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_TITULO', 'Presentación', 'Aurkezpena')",
            "CREATE TABLE REPETIDOS (CODIGO TEXT(30), DES_CAS TEXT(100), DES_EUS TEXT(100))",
            "INSERT INTO REPETIDOS VALUES ('M_UNO', 'Uno', 'Bat')",
            "INSERT INTO REPETIDOS VALUES ('m_uno', 'otro uno', 'beste bat')",
            "INSERT INTO REPETIDOS VALUES ('M_DOS', 'Dos', 'Bi')",
        };
        // The statements hold accented text, so they must be read as UTF-8 to reach the table
        // unchanged.
        for (const char* s : sentencias)
            db->Execute(QString::fromUtf8(s));
    }

    testing_support::ScratchDir dir;
    dao::DBEngine motor;
    dao::DatabasePtr db;
    MessageRecorder cajas;
    Comun_Formularios::clsGesMSG g{vb::Componente::De(kComponente)};
};

} // namespace

TEST_F(GesMSG, CodesInAnyCaseAndBothLanguages)
{
    ASSERT_TRUE(g.booCargar(db));
    EXPECT_EQ(g.colMensajes->Count(), 3);
    // No language has been set yet, so this also fixes Spanish as the starting one.
    EXPECT_EQ(g.strMensaje(QStringLiteral("m_cancelar")), QStringLiteral("Cancelar"));
    g.strIdioma = QStringLiteral("e");
    EXPECT_EQ(g.strMensaje(QStringLiteral("M_Cancelar")), QStringLiteral("Utzi"));
    // The code exists but its Basque text is Null, which gives an empty text and no box. An
    // unknown code, further down, gives an empty text with a box.
    EXPECT_EQ(g.strMensaje(QStringLiteral("M_FORM_ORDEN")), QString()); // Null: silently empty
    EXPECT_EQ(cajas.Count(), 0);
    // An unknown language is reported with the same wording as an unknown code, even though
    // M_ESPERE is loaded. The box quotes the language as it was set.
    g.strIdioma = QStringLiteral("X");
    cajas.Expect(QStringLiteral("No se pudo encontrar el mensaje 'M_ESPERE' en el idioma 'X'."), vb::vbOK, kComponente);
    EXPECT_EQ(g.strMensaje(QStringLiteral("M_ESPERE")), QString());
    g.strIdioma = QStringLiteral("C");
    cajas.Expect(QStringLiteral("No se pudo encontrar el mensaje 'M_NADA' en el idioma 'C'."), vb::vbOK, kComponente);
    EXPECT_EQ(g.strMensaje(QStringLiteral("M_NADA")), QString());
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, vb::vbCritical);
}

TEST_F(GesMSG, AnotherTableAndColumnsAndAReloadThatEmptiesFirst)
{
    ASSERT_TRUE(g.booCargar(db));
    // The table and its three columns must all be set before the next load, since each name
    // differs from the defaults.
    g.strTabla = QStringLiteral("PRESENTACION_MENSAJES");
    g.strCampoCodigo = QStringLiteral("COD");
    g.strCampoCas = QStringLiteral("CAS");
    g.strCampoEus = QStringLiteral("EUS");
    ASSERT_TRUE(g.booCargar(db));
    // One and not four: the three messages of the first load are gone.
    EXPECT_EQ(g.colMensajes->Count(), 1);
    g.strIdioma = QStringLiteral("E");
    EXPECT_EQ(g.strMensaje(QStringLiteral("M_TITULO")), QStringLiteral("Aurkezpena"));
    // Loading the same table again would repeat M_TITULO if the collection were not emptied first,
    // and a repeated code makes the load fail.
    ASSERT_TRUE(g.booCargar(db));
    EXPECT_EQ(g.colMensajes->Count(), 1);
}

TEST_F(GesMSG, ACodeRepeatedInAnotherCaseStopsTheLoad)
{
    // Message keys ignore case, so 'm_uno' collides with 'M_UNO'. The load stops there: M_UNO
    // stays with its first text, and M_DOS, the row after the repeated one, is not loaded.
    g.strTabla = QStringLiteral("REPETIDOS");
    cajas.Expect(QStringLiteral("Esta clave ya está asociada"), vb::vbOK, QString());
    EXPECT_FALSE(g.booCargar(db));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Last().style, vb::vbCritical);
    EXPECT_EQ(g.colMensajes->Count(), 1);
    EXPECT_EQ(g.strMensaje(QStringLiteral("M_UNO")), QStringLiteral("Uno"));
}

TEST_F(GesMSG, AMissingTableShowsTheQueryBoxAndLeavesNothingLoaded)
{
    // A good load comes first so that the count of 0 below shows the old messages are dropped even
    // when the query then fails.
    ASSERT_TRUE(g.booCargar(db));
    g.strTabla = QStringLiteral("NO_EXISTE");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    EXPECT_FALSE(g.booCargar(db));
    cajas.VerifyAllShown();
    EXPECT_EQ(g.colMensajes->Count(), 0);

    // A name that would end its brackets early is refused before anything runs.
    g.strTabla = QStringLiteral("MENSAJES] WHERE 1=0 UNION SELECT DES_CAS, DES_EUS, CODIGO FROM [MENSAJES");
    cajas.Expect(QString(), vb::vbOK, QString());
    EXPECT_FALSE(g.booCargar(db));
    cajas.VerifyAllShown();
    EXPECT_EQ(g.colMensajes->Count(), 0);
}

TEST_F(GesMSG, CargarMensajesCaptionsTheFormAndEveryTaggedControl)
{
    ASSERT_TRUE(g.booCargar(db));
    forms::Form f{QStringLiteral("F_SELECCION")};
    f.SetCaption(QStringLiteral("sin traducir"));
    auto* boton = f.Add<forms::CommandButton>(QStringLiteral("cmdCancelar"));
    boton->SetTag(QStringLiteral("m_cancelar"));
    // Both labels are called "lbl" and differ by index, as in a control array, so each element has
    // to be captioned by its own tag.
    auto* etiqueta = f.Add<forms::Label>(QStringLiteral("lbl"), 0);
    etiqueta->SetTag(QStringLiteral("M_ESPERE"));
    // This label has no tag, so its caption must survive both calls.
    auto* fija = f.Add<forms::Label>(QStringLiteral("lbl"), 1);
    fija->SetCaption(QStringLiteral("fija"));
    auto* texto = f.Add<forms::TextBox>(QStringLiteral("txt"));
    texto->SetTag(QStringLiteral("M_ESPERE")); // no caption: passed over
    texto->SetText(QStringLiteral("escrito"));
    auto* marco = f.Add<forms::Frame>(QStringLiteral("fra"));
    marco->SetCaption(QStringLiteral("marco"));
    marco->SetTag(QStringLiteral("M_NO_HAY"));

    g.strIdioma = QStringLiteral("E");
    // Just the quoted code is given here, unlike the full sentences in the look-up test.
    cajas.Expect(QStringLiteral("'M_NO_HAY'"), vb::vbOK, kComponente);
    // An empty form code leaves the form's caption alone and asks for no message, so the frame's
    // tag is the sole cause of a box.
    g.CargarMensajes(f, QString());
    cajas.VerifyAllShown();
    EXPECT_EQ(f.Caption(), QStringLiteral("sin traducir"));
    EXPECT_EQ(boton->Caption(), QStringLiteral("Utzi"));
    EXPECT_EQ(etiqueta->Caption(), QStringLiteral("Itxaron ..."));
    EXPECT_EQ(fija->Caption(), QStringLiteral("fija"));
    EXPECT_EQ(texto->Text(), QStringLiteral("escrito"));
    EXPECT_EQ(marco->Caption(), QString()); // a tag that is no code leaves an empty caption

    g.strIdioma = QStringLiteral("C");
    // Without its tag the frame is passed over. The final count is still 1, so the second call
    // showed no box.
    marco->SetTag(QString());
    g.CargarMensajes(f, QStringLiteral("M_FORM_ORDEN"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Orden"));
    EXPECT_EQ(boton->Caption(), QStringLiteral("Cancelar"));
    EXPECT_EQ(cajas.Count(), 1);
}
