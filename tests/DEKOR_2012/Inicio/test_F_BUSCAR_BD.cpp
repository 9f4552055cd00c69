// The database locator: its table, its two modes, and the checks of the chosen file.
#include "Inicio/F_BUSCAR_BD.h"
#include "forms/Controls.h"
#include "support/FormTable.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::F_BUSCAR_BD;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// The recorder, keeping also the file dialogs' filters.
class Grabadora : public MessageRecorder {
public:
    // Notes the request before handing it on, so a test can check what the dialog was asked for
    // while the base class still gives the answer queued with ExpectFile.
    bool OpenFile(const vb::FileChoice& choice, QString& path) override
    {
        elecciones << choice;
        return MessageRecorder::OpenFile(choice, path);
    }
    QList<vb::FileChoice> elecciones;
};

class Localizador : public ::testing::Test {
protected:
    // Creates an empty file and returns its full path. No content is needed: the form accepts such
    // a file on its existence and name alone.
    QString Fichero(const QString& relativo)
    {
        const QString ruta = dir.file(relativo);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return ruta;
    }
    // The window as the previous-exercise finder sets it up, loaded and shown.
    void Abrir(F_BUSCAR_BD& f)
    {
        // The mode flag is left at its default, which is the previous-exercise mode, as the
        // caption expected in the next test shows.
        f.strAplicacion = QStringLiteral("Modelo 349 - 2011");
        f.strBDE = QStringLiteral("/instalado/DORURO11/DORURO11.MDB");
        f.Show();
    }
    static forms::TextBox& Ruta(F_BUSCAR_BD& f) { return f.CtlAs<forms::TextBox>(QStringLiteral("txt"), 0); }
    // Button 0 browses, 1 accepts and 2 cancels.
    static void Pulsar(F_BUSCAR_BD& f, int boton)
    {
        f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), boton).PerformClick();
    }

    ScratchDir dir;
};

TEST_F(Localizador, IsBuiltFromItsTable)
{
    F_BUSCAR_BD f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_BUSCAR_BD::Controles));
}

TEST_F(Localizador, PreviousExerciseModeNamesTheExpectedFile)
{
    F_BUSCAR_BD f;
    // Set to true on purpose: finding it false after Show proves that the form clears a result
    // left from before.
    f.booAceptado = true;
    Abrir(f);
    EXPECT_FALSE(f.booAceptado);
    EXPECT_EQ(f.Caption(), QStringLiteral("Modelo 349 - 2011 - Recuperación de datos de la versión anterior."));
    // The message quotes only the file name, DORURO11.MDB, taken from the full path in strBDE.
    EXPECT_EQ(f.CtlAs<forms::Label>(QStringLiteral("Lbl"), 0).Caption(),
              QStringLiteral("Indique la ubicación del archivo DORURO11.MDB si desea importar los datos que tenía "
                             "grabados en la versión anterior."));
    EXPECT_TRUE(f.CtlAs<forms::Label>(QStringLiteral("Lbl"), 1).Visible());
    EXPECT_EQ(f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).Caption(), QStringLiteral("&Examinar"));
    EXPECT_EQ(Ruta(f).Text(), QStringLiteral("/instalado/DORURO11/DORURO11.MDB"));
    f.Unload();
}

TEST_F(Localizador, OtherModeShowsTheCallersTextsInTheLanguage)
{
    F_BUSCAR_BD f;
    // With the mode off, the caption and the message come from strTitulo and strMensaje, and the
    // second label is hidden.
    f.booRecuperarAñoAnterior = false;
    f.strTitulo = QStringLiteral("Datuak");
    f.strMensaje = QStringLiteral("Aukeratu fitxategia");
    f.strIdioma = QStringLiteral("E");
    f.strBDE = QStringLiteral("/a/DATOS.MDB");
    // When a second database is given in this mode, its path is the one shown, not strBDE. The
    // leading blank checks that it is shown untrimmed.
    f.strBDE_LIBRES = QStringLiteral(" /b/LIBRES.DB");
    f.Show();
    EXPECT_EQ(f.Caption(), QStringLiteral("Datuak"));
    EXPECT_EQ(f.CtlAs<forms::Label>(QStringLiteral("Lbl"), 0).Caption(), QStringLiteral("Aukeratu fitxategia"));
    EXPECT_FALSE(f.CtlAs<forms::Label>(QStringLiteral("Lbl"), 1).Visible());
    QStringList botones;
    for (int i : {0, 1, 2})
        botones << f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), i).Caption();
    EXPECT_EQ(botones, QStringList({"&Bilatu", "&Onartu", "&Utzi"}));
    EXPECT_EQ(Ruta(f).Text(), QStringLiteral(" /b/LIBRES.DB"));
    f.Unload();
}

TEST_F(Localizador, AcceptsOnlyAnExistingFileOfTheExpectedName)
{
    const QString otra = Fichero(QStringLiteral("OTRA.MDB"));
    const QString buena = Fichero(QStringLiteral("doruro11.mdb"));
    MessageRecorder rec;
    F_BUSCAR_BD f;
    Abrir(f);
    const QString titulo = f.Caption();

    // This path fails both checks, being absent and wrongly named. The message expected is the one
    // about existence, so that check comes first.
    Ruta(f).SetText(dir.file(QStringLiteral("NO_ESTA.MDB")));
    rec.Expect(QStringLiteral("No existe el fichero."), vb::vbOK, titulo);
    Pulsar(f, 1);
    // This file exists, so only its name can be refused.
    Ruta(f).SetText(otra);
    rec.Expect(QStringLiteral("Nombre de Fichero incorrecto. 'DORURO11.MDB'"), vb::vbOK, titulo);
    Pulsar(f, 1);
    // A refusal leaves the form open and strBDE as it was, so another path can be tried, as
    // happens below.
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.booAceptado);
    EXPECT_EQ(f.strBDE, QStringLiteral("/instalado/DORURO11/DORURO11.MDB"));
    EXPECT_EQ(rec.Last().style, vb::vbExclamation);

    // The expected name in lower case, in another folder, with a trailing blank: accepted as typed.
    Ruta(f).SetText(buena + QLatin1Char(' '));
    Pulsar(f, 1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(f.booAceptado);
    EXPECT_EQ(f.strBDE, buena + QLatin1Char(' '));
}

TEST_F(Localizador, OutsideTheModeTheSecondDatabaseIsAcceptedByItsName)
{
    const QString libres = Fichero(QStringLiteral("libres.db"));
    const QString otra = Fichero(QStringLiteral("OTRA.DB"));
    MessageRecorder rec;
    // The same two files are tried in both modes. With the mode on, the expected name comes from
    // strBDE (DATOS.MDB); with it off, from strBDE_LIBRES (LIBRES.DB).
    for (bool modo : {true, false}) {
        F_BUSCAR_BD f;
        f.booRecuperarAñoAnterior = modo;
        f.strTitulo = QStringLiteral("Datos");
        f.strAplicacion = QStringLiteral("App");
        f.strBDE = QStringLiteral("/a/DATOS.MDB");
        f.strBDE_LIBRES = QStringLiteral("/b/LIBRES.DB");
        f.Show();
        Ruta(f).SetText(otra);
        rec.Expect(modo ? QStringLiteral("Nombre de Fichero incorrecto. 'DATOS.MDB'")
                        : QStringLiteral("Nombre de Fichero incorrecto. 'LIBRES.DB'"));
        Pulsar(f, 1);
        Ruta(f).SetText(libres);
        // LIBRES.DB is refused only with the mode on. With it off no message is queued, and
        // "libres.db" passes because case does not count.
        if (modo)
            rec.Expect(QStringLiteral("Nombre de Fichero incorrecto. 'DATOS.MDB'"));
        Pulsar(f, 1);
        EXPECT_EQ(f.booAceptado, !modo);
        f.Unload();
    }
}

TEST_F(Localizador, BrowsingOffersTheDatabaseFilterAndCancelKeepsThePath)
{
    Grabadora rec;
    F_BUSCAR_BD f;
    Abrir(f);
    // The first dialog is answered as cancelled, so the text box must keep its path.
    rec.ExpectFile(QString(), true);
    Pulsar(f, 0);
    EXPECT_EQ(Ruta(f).Text(), QStringLiteral("/instalado/DORURO11/DORURO11.MDB"));
    ASSERT_EQ(rec.elecciones.size(), 1);
    // The dialog starts from the path in the text box.
    EXPECT_EQ(rec.elecciones.first().FileName, QStringLiteral("/instalado/DORURO11/DORURO11.MDB"));
    EXPECT_EQ(rec.elecciones.first().Filter,
              QStringLiteral("Todos los archivos (*.*)|*.*|Archivos de Base de Datos |*.mdb"));
    // Filters are counted from 1, so 2 preselects the second pair, "*.mdb".
    EXPECT_EQ(rec.elecciones.first().FilterIndex, 2);

    // A chosen file only replaces the text in the box; nothing is accepted until button 1 is
    // pressed.
    rec.ExpectFile(QStringLiteral("/otra/carpeta/DORURO11.MDB"));
    Pulsar(f, 0);
    EXPECT_EQ(Ruta(f).Text(), QStringLiteral("/otra/carpeta/DORURO11.MDB"));

    // Cancel: nothing accepted, the expected path unchanged.
    Pulsar(f, 2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.booAceptado);
    // The browsed path was only in the text box, so cancelling drops it and the caller still finds
    // its own value.
    EXPECT_EQ(f.strBDE, QStringLiteral("/instalado/DORURO11/DORURO11.MDB"));
}

} // namespace
