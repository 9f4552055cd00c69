// The take-over of the previous exercise's data: the search of its database (TZK.INI, the question,
// the chooser that refuses what is not the previous program's database) and the dialog's copies,
// counted with the sqlite3 command.
#include "EntradaDatosFixture.h"

#include "Comun/VUV_FINI.h"
#include "EntradaDatos/F_RD349.h"
#include "EntradaDatos/clsObtenerBdAnterior.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/F_BUSCAR_BD.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/StartupServices.h"
#include "dao/DBEngine.h"
#include "support/Databases.h"
#include "support/FormTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_RD349;
using testing_support::DialogDriver;

// The order matters: PartialAndExactTakeOver pairs this list by index with its expected row
// counts, so a table added or moved here needs the same change there.
const char* const kTablas[] = {"PERSONAS",      "PRESENTADORES", "DECLARANTES",    "OPERADORES",
                               "DECLARACIONES", "OPERACIONES",   "RECTIFICACIONES"};

// Each test gets a scratch folder of its own, with a private Windows folder inside it. Registrar
// writes TZK.INI there and Anterior builds the database that the search or the dialog is given.
class Recuperacion : public EntradaDatosFixture {
protected:
    void SetUp() override
    {
        EntradaDatosFixture::SetUp();
        // qgetenv gives an empty array both for an unset variable and for an empty one, so whether
        // it was set is kept apart from its value.
        m_habia = qEnvironmentVariableIsSet("DEKOR_WINDIR");
        m_previo = qgetenv("DEKOR_WINDIR");
        QDir(otra.path()).mkpath(QStringLiteral("win"));
        qputenv("DEKOR_WINDIR", QFile::encodeName(otra.file(QStringLiteral("win"))));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the variable goes back to its former
        // state, including not being set at all, before later tests run.
        if (m_habia)
            qputenv("DEKOR_WINDIR", m_previo);
        else
            qunsetenv("DEKOR_WINDIR");
        EntradaDatosFixture::TearDown();
    }
    // The previous exercise's database, from the template, with rows in the first five tables.
    QString Anterior(const QString& carpeta)
    {
        // QFile::copy does not overwrite, so each call needs a folder that has no DORURO11.MDB
        // yet; otherwise the rows would be inserted into the old file.
        QDir().mkpath(carpeta);
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("DORURO11.MDB"));
        QFile::copy(testing_support::FreshUserDatabase(otra, QStringLiteral("plantilla.mdb")), ruta);
        // QFile::copy carries the source's permissions over, so write access is set explicitly
        // before the INSERTs.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        dao::DBEngine motor;
        auto bd = motor.OpenDatabase(ruta);
        // Six statements, as adjacent literals join into one: PERSONAS gets two rows,
        // PRESENTADORES, DECLARANTES, OPERADORES and DECLARACIONES one each. OPERACIONES and
        // RECTIFICACIONES get none here.
        for (const char* sql :
             {"INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('12345678Z', 'GARCIA LOPEZ ANA')",
              "INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('87654321X', 'PEREZ RUIZ LUIS')",
              "INSERT INTO [PRESENTADORES] ([TIPO], [NIF], [TIPO_CON]) VALUES ('PRESENTADOR', '87654321X', 'P')",
              "INSERT INTO [DECLARANTES] ([NIF], [NIF_REPR_L], [TIPO_CON]) VALUES ('12345678Z', '87654321X', 'D')",
              "INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) VALUES ('12345678Z', 'FR', "
              "'12345', 'DUPONT')",
              "INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES ('12345678Z', "
              "2011, '1T', 1)"})
            bd->Execute(QString::fromUtf8(sql));
        bd->Close();
        return ruta;
    }
    void Registrar(const QString& carpetaPrograma)
    {
        // The value is a path inside the program's folder, not the folder itself: for "local" it
        // ends in local/DEKOR_2011, and the test expects the database beside it,
        // local/DORURO11.MDB. The key has to equal the code that Busqueda puts in colCodigos.
        VUV_FINI::GrabarValorINI(otra.file(QStringLiteral("win/TZK.INI")), QStringLiteral("PROGRAMAS DE AYUDA"),
                                 QStringLiteral("DKLIBPREV"), QDir(carpetaPrograma).filePath(QStringLiteral("DEKOR_2011")));
    }
    DEKOR_2012_EntradaDatos::clsObtenerBdAnterior Busqueda()
    {
        // A new object for every search, so nothing found or answered in one call carries over to
        // the next. The file names must match those that Anterior and the network test write.
        DEKOR_2012_EntradaDatos::clsObtenerBdAnterior b;
        b.strTituloAplicacion = QStringLiteral("Modelo 349");
        b.strBaseDatosEscritura = QStringLiteral("DORURO11.MDB");
        b.StrFicheroINI = QStringLiteral("DEKOR_2011.INI");
        b.strRutaInstalacionDefecto = otra.file(QStringLiteral("defecto"));
        b.colCodigos << QStringLiteral("DKLIBPREV");
        return b;
    }
    static int Cuenta(const QString& bd, const char* tabla)
    {
        QProcess p;
        // NOT INDEXED makes SQLite count the rows of the table itself and not the entries of an
        // index. The table name is pasted into the text because an identifier cannot be a bound
        // parameter.
        p.start(QStringLiteral("sqlite3"), {bd, QStringLiteral("SELECT COUNT(*) FROM %1 NOT INDEXED").arg(QLatin1String(tabla))});
        EXPECT_TRUE(p.waitForFinished(30000));
        // toInt gives 0 for empty output too, so the exit code is what tells an empty table from a
        // query that failed.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
    }
    static QByteArray Huella(const QString& ruta)
    {
        // The hash covers the whole content, so two equal results mean that the file was left byte
        // for byte as it was, not merely with the same row counts.
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // Opens the dialog on the two databases and presses a button (-1: closes it otherwise).
    void Recuperar(const QString& anterior, const QString& destino, int boton)
    {
        F_RD349 f;
        f.strBaseDatosAnterior = anterior;
        f.strBaseDestino = destino;
        f.Show();
        // Show has to return with the dialog still open, since the button is pressed from here
        // afterwards. By the end of the press or of Unload the dialog must be inactive again.
        EXPECT_TRUE(f.booActivo);
        if (boton < 0)
            f.Unload();
        else
            f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), boton).PerformClick();
        EXPECT_FALSE(f.booActivo);
    }

    testing_support::ScratchDir otra;
    bool m_habia = false;
    QByteArray m_previo;
};

TEST(F_RD349_Tabla, TheFormIsBuiltFromItsTable)
{
    F_RD349 f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_RD349::Controles));
}

TEST_F(Recuperacion, ThePreviousProgramsFolderOrItsNetworkFolder)
{
    const QString local = Anterior(otra.file(QStringLiteral("local")));
    Registrar(otra.file(QStringLiteral("local")));
    QString ruta;
    EXPECT_TRUE(Busqueda().booObtenerBdEjAnterior(ruta));
    EXPECT_EQ(QDir::cleanPath(ruta), QDir::cleanPath(local));

    const QString red = Anterior(otra.file(QStringLiteral("red")));
    const QString ini = otra.file(QStringLiteral("local/DEKOR_2011.INI"));
    // The registration still points to the local folder and its database is still there, so
    // getting the other path shows that the RED setting in the program's INI wins over a local
    // database that exists.
    VUV_FINI::GrabarValorINI(ini, QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion"), QStringLiteral("RED"));
    VUV_FINI::GrabarValorINI(ini, QStringLiteral("Instalacion"), QStringLiteral("CarpetaRed"), otra.file(QStringLiteral("red")));
    EXPECT_TRUE(Busqueda().booObtenerBdEjAnterior(ruta));
    EXPECT_EQ(QDir::cleanPath(ruta), QDir::cleanPath(red));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Recuperacion, AMissingDatabaseAsksAndNoEndsTheSearch)
{
    // The folder is registered but not created yet, so the first search meets a path that does not
    // exist.
    Registrar(otra.file(QStringLiteral("vacia")));
    cajas.Expect(QStringLiteral("No se ha encontrado la instalación"), vb::vbNo, QStringLiteral("Ostelmark"));
    // Starts with a value so that the check below shows that a failed search empties the path and
    // does not just leave it alone.
    QString ruta = QStringLiteral("x");
    EXPECT_FALSE(Busqueda().booObtenerBdEjAnterior(ruta));
    EXPECT_EQ(ruta, QString());
    cajas.VerifyAllShown();

    // A registered file that is not the previous program's database counts as not found.
    QDir().mkpath(otra.file(QStringLiteral("vacia")));
    QFile f(otra.file(QStringLiteral("vacia/DORURO11.MDB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("texto\n");
    f.close();
    cajas.Expect(QStringLiteral("No se ha encontrado la instalación"), vb::vbNo, QStringLiteral("Ostelmark"));
    EXPECT_FALSE(Busqueda().booObtenerBdEjAnterior(ruta));
}

TEST_F(Recuperacion, TheChooserRefusesAFileThatIsNotThePreviousDatabase)
{
    // Nothing is registered in this test, so the search cannot find this database by itself and
    // has to ask.
    const QString buena = Anterior(otra.file(QStringLiteral("elegida")));
    QDir().mkpath(otra.file(QStringLiteral("texto")));
    // It bears the same file name as the real database, so only its content can be the reason for
    // refusing it.
    const QString texto = otra.file(QStringLiteral("texto/DORURO11.MDB"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una base de datos\n");
    f.close();
    // The path is captured by value because the function runs later, when the chooser appears.
    const auto elegir = [](const QString& ruta) {
        return std::function<void(DEKOR_2012_Inicio::F_BUSCAR_BD&)>([ruta](DEKOR_2012_Inicio::F_BUSCAR_BD& b) {
            b.CtlAs<forms::TextBox>(QStringLiteral("txt"), 0).SetText(ruta);
            b.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
        });
    };
    // The order of the answers is the order of the search: Yes to the question, the text file
    // chosen, the refusal, then the good file from a second chooser. All of it is queued before
    // the search starts, because the call returns only after the last choice.
    cajas.Expect(QStringLiteral("No se ha encontrado la instalación"), vb::vbYes)
        .Expect(QStringLiteral("no corresponde al programa del ejercicio anterior"));
    DialogDriver dialogos;
    dialogos.Then<DEKOR_2012_Inicio::F_BUSCAR_BD>(QStringLiteral("F_BUSCAR_BD"), elegir(texto))
        .Then<DEKOR_2012_Inicio::F_BUSCAR_BD>(QStringLiteral("F_BUSCAR_BD"), elegir(buena));
    QString ruta;
    EXPECT_TRUE(Busqueda().booObtenerBdEjAnterior(ruta));
    EXPECT_EQ(ruta, buena);
}

TEST_F(Recuperacion, NoOrClosingTheDialogCopiesNothing)
{
    const QString anterior = Anterior(otra.file(QStringLiteral("ant")));
    const QByteArray antes = Huella(userDatabase);
    g.objBDEscritura->CerrarBD();
    // Button 2 is the dialog's refusal and -1 unloads it without pressing anything; one hash
    // comparison after both covers the two ways out.
    Recuperar(anterior, userDatabase, 2);
    Recuperar(anterior, userDatabase, -1);
    EXPECT_EQ(Huella(userDatabase), antes);
}

TEST_F(Recuperacion, PartialAndExactTakeOver)
{
    const QString anterior = Anterior(otra.file(QStringLiteral("ant")));
    g.objBDEscritura->CerrarBD();
    // Rows that Anterior inserts, in the order of kTablas: two in PERSONAS, one in each of the
    // next four tables and none in the last two.
    const int filas[] = {2, 1, 1, 1, 1, 0, 0};
    // Checked before any copy, because the comparisons below would also hold between two empty
    // tables.
    for (size_t i = 0; i < std::size(kTablas); ++i)
        ASSERT_EQ(Cuenta(anterior, kTablas[i]), filas[i]) << kTablas[i];
    Recuperar(anterior, userDatabase, 1);
    for (const char* t : kTablas) {
        // Button 1 takes over the first four tables only. DECLARACIONES is the telling case: it
        // has one row in the source and must still count 0 in the destination.
        const bool copiada = QByteArray(t) != "DECLARACIONES" && QByteArray(t) != "OPERACIONES" &&
                             QByteArray(t) != "RECTIFICACIONES";
        EXPECT_EQ(Cuenta(userDatabase, t), copiada ? Cuenta(anterior, t) : 0) << t;
    }

    // The exact copy into a work folder whose path holds an apostrophe.
    const QString carpeta = otra.file(QStringLiteral("l'obra"));
    QDir().mkpath(carpeta);
    const QString destino = QDir(carpeta).filePath(QStringLiteral("ZEZUVI12.MDB"));
    QFile::copy(testing_support::FreshUserDatabase(otra, QStringLiteral("otra.mdb")), destino);
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    // Button 0 copies the declarations too, so all seven counts must equal the source's: 2, 1, 1,
    // 1, 1, 0, 0.
    Recuperar(anterior, destino, 0);
    for (size_t i = 0; i < std::size(kTablas); ++i)
        EXPECT_EQ(Cuenta(destino, kTablas[i]), filas[i]) << kTablas[i];
    // Of DECLARANTES only the listed columns arrive: the one not listed keeps the template's default.
    QProcess p;
    // The source row has TIPO_CON 'D' and NIF_REPR_L '87654321X'; the expected "D|-" means that
    // the first arrived and the second is NULL. Without IFNULL the whole concatenation would be
    // NULL and print as an empty line.
    p.start(QStringLiteral("sqlite3"),
            {destino, QStringLiteral("SELECT TIPO_CON || '|' || IFNULL(NIF_REPR_L, '-') FROM DECLARANTES")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("D|-"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Recuperacion, APreviousDatabaseHeldByAnotherProcessEndsTheProgramAfterCancel)
{
    const QString anterior = Anterior(otra.file(QStringLiteral("ant")));
    g.objBDEscritura->CerrarBD();
    const QByteArray antes = Huella(userDatabase);
    QProcess otro;
    otro.start(QStringLiteral(GBD_RETENER_BD), {anterior, QStringLiteral("exclusiva")});
    // The dialog may start only once the other process has reported the database open; otherwise
    // the copy could get there before it is held.
    ASSERT_TRUE(otro.waitForReadyRead(30000));
    ASSERT_EQ(otro.readLine().trimmed(), QByteArray("ABIERTA"));
    int fines = 0;
    // Counts the request to end the program instead of carrying it out. The lambda refers to a
    // local variable, so the services must be restored before this test returns.
    DEKOR_2012_Inicio::Servicios().FinPrograma = [&] { ++fines; };
    cajas.Expect(QStringLiteral("porque está siendo utilizada por otro usuario"), vb::vbCancel,
                 QStringLiteral("Base de Datos"))
        .Expect(QStringLiteral("No se han podido recuperar los datos del ejercicio anterior"), vb::vbOK,
                QStringLiteral("Modelo 349 - Ejercicio 2011"));
    {
        // The steps of Recuperar written out without its checks of booActivo.
        F_RD349 f;
        f.strBaseDatosAnterior = anterior;
        f.strBaseDestino = userDatabase;
        f.Show();
        f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).PerformClick();
    }
    DEKOR_2012_Inicio::RestablecerServicios();
    cajas.VerifyAllShown();
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(Huella(userDatabase), antes);
    // Closing its input is what makes the other process finish and release the file.
    otro.closeWriteChannel();
    EXPECT_TRUE(otro.waitForFinished(30000));
}

// Answers the in-use question with Retry once the other process has let the database go.
class ReintentarTrasLiberar : public vb::MessageService {
public:
    // Keeps only a reference, so the process must outlive this service.
    explicit ReintentarTrasLiberar(QProcess& p_Otro) : m_Otro(p_Otro) {}
    int MsgBox(const QString&, int, const QString& title) override
    {
        titulos << title;
        // The order matters: the process is told to finish and has ended before Retry is returned,
        // so the next attempt finds the database free.
        m_Otro.closeWriteChannel();
        m_Otro.waitForFinished(30000);
        return vb::vbRetry;
    }
    // The remaining questions are answered as if cancelled.
    bool InputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    bool OpenFile(const vb::FileChoice&, QString&) override { return false; }
    bool SaveFile(const vb::FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(vb::PrinterChoice&) override { return false; }
    QStringList titulos;

private:
    QProcess& m_Otro;
};

TEST_F(Recuperacion, RetryAfterTheOtherProcessLetTheDatabaseGoCopies)
{
    const QString anterior = Anterior(otra.file(QStringLiteral("ant")));
    g.objBDEscritura->CerrarBD();
    QProcess otro;
    otro.start(QStringLiteral(GBD_RETENER_BD), {anterior, QStringLiteral("exclusiva")});
    ASSERT_TRUE(otro.waitForReadyRead(30000));
    ASSERT_EQ(otro.readLine().trimmed(), QByteArray("ABIERTA"));
    // The raw pointer stays usable for reading the titles while the message service owns the
    // object.
    auto* servicio = new ReintentarTrasLiberar(otro);
    auto previo = vb::SetMessageService(std::unique_ptr<vb::MessageService>(servicio));
    Recuperar(anterior, userDatabase, 1);
    // Copied before the former service is put back, because that call hands this one back and the
    // discarded result destroys it.
    const QStringList titulos = servicio->titulos;
    vb::SetMessageService(std::move(previo));
    // A single title means that the question came once and that the first retry succeeded.
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Base de Datos")});
    EXPECT_EQ(Cuenta(userDatabase, "PERSONAS"), 2);
}

TEST_F(Recuperacion, StartUpFindsShowsAndWaitsForTheRealTakeOver)
{
    const QString anterior = Anterior(otra.file(QStringLiteral("local")));
    Registrar(otra.file(QStringLiteral("local")));
    g.objBDEscritura->CerrarBD();
    g.strCarpetaTrabajo = dir.path();
    // The start-up code is given a work folder and no file name, so the database has to bear the
    // name expected there; it is closed before being renamed.
    QFile::rename(userDatabase, dir.file(QStringLiteral("ZEZUVI12.MDB")));
    DEKOR_2012_EntradaDatos::InstalarServiciosArranque();
    // Set up before the call because RecuperarDatosEjercicioAnterior does not return while the
    // dialog is open; the timer fires inside that wait and presses button 1 on the form it finds
    // by name.
    QTimer::singleShot(50, [] {
        for (forms::Form* f : forms::Form::Forms())
            if (f->Name() == QLatin1String("F_RD349"))
                f->CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).PerformClick();
    });
    DEKOR_MAIN::RecuperarDatosEjercicioAnterior(QStringLiteral("C"));
    // Services and information screen are shared by the whole process, so both are reset before
    // the results are checked.
    DEKOR_2012_Inicio::RestablecerServicios();
    DEKOR_2012_Inicio::IPantallaInformacion::Instalar(nullptr);
    // Two persons and no declarations are the result of button 1. Finding them right after the
    // call shows that start-up waited for the copy to end.
    EXPECT_EQ(Cuenta(dir.file(QStringLiteral("ZEZUVI12.MDB")), "PERSONAS"), 2);
    EXPECT_EQ(Cuenta(dir.file(QStringLiteral("ZEZUVI12.MDB")), "DECLARACIONES"), 0);
}

} // namespace
} // namespace entrada_tests
