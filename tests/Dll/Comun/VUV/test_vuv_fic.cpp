/*
 * Checks the path, INI and process helpers of VUV_FIC, VUV_FINI and B_Utilidades_Comun, using real
 * files in scratch folders where files are needed. The path tests are tables of inputs and
 * expected texts. Tests of the Windows folder set DEKOR_WINDIR through WindowsFolderEn, which has
 * to live until the last read, since the helpers take the folder from that variable. The INI tests
 * write values and read them back through two procedures that differ in trimming and in the
 * longest value returned. The LanzarProceso fixture writes a shell script and judges waiting and
 * arguments by the file it leaves behind.
 */
#include "Comun/B_Utilidades_Comun.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Points the "Windows folder" at a folder of the test while it lives.
class WindowsFolderEn {
public:
    // The old value is saved in the initialisers, before the body overwrites the variable. The
    // variable belongs to the whole process, so two of these objects have to be nested, not
    // interleaved.
    explicit WindowsFolderEn(const QString& carpeta)
        : m_previo(qgetenv("DEKOR_WINDIR")), m_habia(qEnvironmentVariableIsSet("DEKOR_WINDIR"))
    {
        qputenv("DEKOR_WINDIR", carpeta.toUtf8());
    }
    ~WindowsFolderEn()
    {
        if (m_habia)
            qputenv("DEKOR_WINDIR", m_previo);
        else
            qunsetenv("DEKOR_WINDIR");
    }

private:
    QByteArray m_previo;
    // Needed besides m_previo because qgetenv gives an empty array both for an unset variable and
    // for an empty one; the destructor has to tell them apart to restore the right state.
    bool m_habia;
};

// The file is flushed and closed when f goes out of scope, so it is complete on return. A failed
// ASSERT leaves only this function; the calling test goes on.
void Escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// A missing file and an empty one both give an empty array, so a test that cares about the
// difference checks for existence first.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The folder runs up to the last separator of either kind and keeps it, unless the flag asks for
// the ends to be stripped. "/f.pdf" shows the limit: its folder is "/", and stripping leaves an
// empty text.
TEST(VUV_FIC, StrExtraerRuta)
{
    struct Caso {
        const char* ruta;
        bool sinBarras;
        const char* carpeta;
    };
    const Caso casos[] = {
        {"fichero.txt", false, ""},
        {"fichero.txt", true, ""},
        {"C:\\Datos\\Sub\\f.pdf", false, "C:\\Datos\\Sub\\"},
        {"C:\\Datos\\Sub\\f.pdf", true, "C:\\Datos\\Sub"},
        {"\\\\Servidor\\Recurso\\f.pdf", true, "\\Servidor\\Recurso"}, // two leading backslashes keep one
        {"  /home/Ana/Mis Documentos/f.pdf  ", false, "/home/Ana/Mis Documentos/"},
        {"/home/Ana/f.pdf", true, "/home/Ana"}, // the root stays
        {"/f.pdf", true, ""},
        {"C:\\Datos/mixto\\f", false, "C:\\Datos/mixto\\"},
        {"", true, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VUV_FIC::strExtraerRuta(QString::fromUtf8(c.ruta), c.sinBarras), QString::fromUtf8(c.carpeta))
            << c.ruta;
}

// Blanks go first, then at most one separator at each end. A leading backslash is dropped, but a
// leading slash stays when a name follows, since it is the root of a Linux path: "\a\" gives "a",
// "/a/b/" gives "/a/b".
TEST(VUV_FIC, StrQuitarBarrasExtremos)
{
    const char* casos[][2] = {
        {"\\", ""}, {"/", ""}, {"", ""}, {"\\a\\", "a"}, {"\\\\a\\\\", "\\a\\"}, {"/a/b/", "/a/b"}, {" a ", "a"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VUV_FIC::strQuitarBarrasExtremos(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

// Both parts are trimmed and meet at exactly one separator. The folder's own trailing one is kept,
// and "/" is added when it has none, even after a Windows path: "C:\Dir" and "f" give "C:\Dir/f".
// The blanks behind the name's leading separator go too, as "/  F.txt" shows.
TEST(VUV_FIC, StrComponerRuta)
{
    const char* casos[][3] = {
        {"", "\\f.txt", "\\f.txt"}, // an empty folder leaves the name alone
        {"   ", " f.txt ", "f.txt"},
        {"C:\\Dir\\", "\\f.txt", "C:\\Dir\\f.txt"},
        {"/home/Ana/", "/  F.txt", "/home/Ana/F.txt"},
        {" /home/Ana ", " Mi F.txt ", "/home/Ana/Mi F.txt"},
        {"/home/Ana", "", "/home/Ana/"},
        {"C:\\Dir", "f", "C:\\Dir/f"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VUV_FIC::strComponerRuta(QString::fromUtf8(c[0]), QString::fromUtf8(c[1])), QString::fromUtf8(c[2]))
            << c[0] << " + " << c[1];
}

TEST(VUV_FIC, ExistenceAndCreationKeepTheCaseOfPaths)
{
    ScratchDir dir;
    Escribir(dir.file(QStringLiteral("Datos.TXT")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Carpeta")));

    // File paths are trimmed before the check, unlike the folder paths further down.
    EXPECT_TRUE(
        VUV_FIC::booExisteFichero(QStringLiteral("  ") + dir.file(QStringLiteral("Datos.TXT")) + QStringLiteral(" ")));
    EXPECT_FALSE(VUV_FIC::booExisteFichero(dir.file(QStringLiteral("DATOS.TXT"))));
    // A folder does not count as a file, and the check on Datos.TXT below asks the same of
    // booExisteDirectorio the other way round.
    EXPECT_FALSE(VUV_FIC::booExisteFichero(dir.file(QStringLiteral("Carpeta"))));
    EXPECT_FALSE(VUV_FIC::booExisteFichero(QStringLiteral("   ")));

    EXPECT_TRUE(VUV_FIC::booExisteDirectorio(dir.file(QStringLiteral("Carpeta"))));
    // Backslashes have to be turned into slashes first, because Linux takes a backslash as an
    // ordinary character of a name.
    EXPECT_TRUE(VUV_FIC::booExisteDirectorio(dir.path() + QStringLiteral("\\Carpeta\\")));
    EXPECT_FALSE(VUV_FIC::booExisteDirectorio(dir.file(QStringLiteral("carpeta"))));
    EXPECT_FALSE(VUV_FIC::booExisteDirectorio(dir.file(QStringLiteral("Datos.TXT"))));
    EXPECT_FALSE(
        VUV_FIC::booExisteDirectorio(QStringLiteral(" ") + dir.file(QStringLiteral("Carpeta")))); // not trimmed

    EXPECT_TRUE(VUV_FIC::booCrearDirectorio(dir.file(QStringLiteral("Nueva Carpeta"))));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("Nueva Carpeta"))).isDir());
    // False here means that nothing was created, not that the folder is absent; a caller who only
    // needs it to exist has to ask booExisteDirectorio as well.
    EXPECT_FALSE(VUV_FIC::booCrearDirectorio(dir.file(QStringLiteral("Nueva Carpeta")))); // already there
    EXPECT_FALSE(VUV_FIC::booCrearDirectorio(dir.file(QStringLiteral("Falta/Hija"))));    // parent missing
    // Only the last folder of a path is ever made: the failed call must not leave the parent
    // behind.
    EXPECT_FALSE(QFileInfo(dir.file(QStringLiteral("Falta"))).exists());
    EXPECT_TRUE(VUV_FIC::booCrearDirectorio(dir.path() + QStringLiteral("\\Carpeta\\Hija")));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("Carpeta/Hija"))).isDir());
}

// The Windows and the System folder are the same one here. It is never created in this test, so
// the helpers return the path without asking whether it exists. The accent and the mixed case must
// come back unchanged.
TEST(VUV_FIC, WindowsFolderKeepsItsCase)
{
    ScratchDir dir;
    const QString windir = dir.file(QStringLiteral("Config Común/TZK"));
    WindowsFolderEn w(windir);
    EXPECT_EQ(VUV_FIC::strDirectorioWindows(), windir);
    EXPECT_EQ(VUV_FIC::strDirectorioSystem(), windir);
    EXPECT_EQ(B_Utilidades_Comun::strObtenerDirectorioWindows(), windir);
}

TEST(VUV_FIC, WindowsFolderMustFitTheBufferWithItsTerminatingNul)
{
    // The folder procedures of VUV_FIC read into 255 characters, the one of B_Utilidades_Comun into
    // 1024; the terminating NUL takes one of them.
    ScratchDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    struct Caso {
        int largo;
        bool cabeEn255;
        bool cabeEn1024;
    };
    // A path of 254 characters plus the NUL fills 255 exactly, and 255 would need 256. In the same
    // way 1023 is the longest that fits into 1024.
    const Caso casos[] = {
        {254, true, true}, {255, false, true}, {256, false, true}, {1023, false, true}, {1024, false, false},
    };
    for (const Caso& c : casos) {
        // Guards the subtraction below: the scratch path has to be shorter than the wanted length,
        // or there would be nothing to pad.
        ASSERT_LT(base.size(), c.largo);
        const QString windir = base + QString(c.largo - base.size(), QLatin1Char('w'));
        WindowsFolderEn w(windir);
        // A path that does not fit gives an empty text, never a shortened path that would point to
        // another folder.
        EXPECT_EQ(VUV_FIC::strDirectorioWindows(), c.cabeEn255 ? windir : QString()) << c.largo;
        EXPECT_EQ(VUV_FIC::strDirectorioSystem(), c.cabeEn255 ? windir : QString()) << c.largo;
        EXPECT_EQ(B_Utilidades_Comun::strObtenerDirectorioWindows(), c.cabeEn1024 ? windir : QString()) << c.largo;
    }
}

// Values of any length come back whole: a network folder of 300 characters, a path as long as Linux
// allows.
TEST(VUV_FINI, ReadsValuesOfAnyLengthTrimmed)
{
    ScratchDir dir;
    const QString ini = dir.file(QStringLiteral("Prueba.INI"));
    // The prefix has 9 characters, and 9 + 291 = 300. The next path is 1 + 4095 = 4096 long.
    const QString carpeta300 = QStringLiteral("/srv/red/") + QString(291, QLatin1Char('x'));
    const QString ruta4096 = QStringLiteral("/") + QString(4095, QLatin1Char('y'));
    VUV_FINI::GrabarValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Largo"), carpeta300);
    // The two trailing blanks are not part of the expected value, so this entry tests the trimming
    // together with the length.
    VUV_FINI::GrabarValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Ruta"), ruta4096 + QStringLiteral("  "));
    VUV_FINI::GrabarValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Vacio"), QString());
    VUV_FINI::GrabarValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Nombre"), QStringLiteral("Peña"));

    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Largo"), QString()),
              carpeta300);
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Ruta"), QString()), ruta4096);
    // Section and key are found in any case, including the accented letter, while the value keeps
    // its own.
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("SECCIÓN"), QStringLiteral("nombre"), QString()),
              QStringLiteral("Peña"));
    // A key that is present but empty gives the empty text; the default is only for a key, or a
    // file, that is missing.
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Vacio"), QStringLiteral("def")),
              QString());
    EXPECT_EQ(
        VUV_FINI::strLeerValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Falta"), QStringLiteral("  def  ")),
        QStringLiteral("def"));
    // A missing file is not an error: the default comes back as it does for a missing key.
    EXPECT_EQ(VUV_FINI::strLeerValorINI(dir.file(QStringLiteral("no.ini")), QStringLiteral("S"), QStringLiteral("K"),
                                        QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(VUV_FINI::strLeerValorINI(ini, QStringLiteral("Sección"), QStringLiteral("Falta"), QString()), QString());
}

// The token stands for the Windows folder in any case and with blanks around it, and an empty
// folder means the current directory. A folder of blanks gives "/x.ini", whereas strComponerRuta
// treats blanks as an empty folder and would leave the name alone.
TEST(B_Utilidades_Comun, StrRutaFicheroINI)
{
    ScratchDir dir;
    const QString windir = dir.file(QStringLiteral("WinDir"));
    WindowsFolderEn w(windir);
    const QString actual = QDir::currentPath();
    struct Caso {
        QString carpeta;
        QString fichero;
        QString ruta;
    };
    const Caso casos[] = {
        {QStringLiteral("($WINDIR)"), QStringLiteral("TZK.INI"), windir + QStringLiteral("/TZK.INI")},
        {QStringLiteral("  ($windir) "), QStringLiteral(" TZK.INI "), windir + QStringLiteral("/TZK.INI")},
        {QString(), QStringLiteral("x.ini"), actual + QStringLiteral("/x.ini")},
        {QStringLiteral("   "), QStringLiteral("x.ini"), QStringLiteral("/x.ini")}, // blank is not empty
        {QStringLiteral("/opt/Prog/"), QStringLiteral("x.ini"), QStringLiteral("/opt/Prog/x.ini")},
        {QStringLiteral("C:\\Prog\\"), QStringLiteral("x.ini"), QStringLiteral("C:\\Prog\\x.ini")},
        {QStringLiteral(" /opt/Prog"), QStringLiteral("x.ini "), QStringLiteral("/opt/Prog/x.ini")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(B_Utilidades_Comun::strRutaFicheroINI(c.carpeta, c.fichero), c.ruta) << c.carpeta.toStdString();
}

// Keeps the first characters up to the given count. Zero and negative counts give an empty text,
// and a count beyond the end gives the whole text.
TEST(B_Utilidades_Comun, StrRecortarBuffer)
{
    EXPECT_EQ(B_Utilidades_Comun::strRecortarBuffer(QStringLiteral("abc   "), 3), QStringLiteral("abc"));
    EXPECT_EQ(B_Utilidades_Comun::strRecortarBuffer(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(B_Utilidades_Comun::strRecortarBuffer(QStringLiteral("abc"), -4), QString());
    EXPECT_EQ(B_Utilidades_Comun::strRecortarBuffer(QStringLiteral("abc"), 10), QStringLiteral("abc"));
}

TEST(B_Utilidades_Comun, IniOfTheWindowsFolderReadsUpTo1023AndDoesNotTrim)
{
    ScratchDir dir;
    WindowsFolderEn w(dir.path());
    const QString token = QStringLiteral("($WinDir)");
    // Writes 1100 characters, more than the read returns: the first 1023 come back, which is a
    // buffer of 1024 less its NUL. The rest is cut without any sign to the caller.
    B_Utilidades_Comun::EscribirINI(token, QStringLiteral("TZK.INI"), QStringLiteral("Impresion"),
                                    QStringLiteral("Largo"), QString(1100, QLatin1Char('y')));
    B_Utilidades_Comun::EscribirINI(token, QStringLiteral("TZK.INI"), QStringLiteral("Impresion"),
                                    QStringLiteral("Copias"), QStringLiteral("2"));
    // Shows that the token was resolved when writing, so the file lies in the scratch folder and
    // not under a folder named like the token.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("TZK.INI"))));
    EXPECT_EQ(B_Utilidades_Comun::strLeerINI(token, QStringLiteral("TZK.INI"), QStringLiteral("Impresion"),
                                             QStringLiteral("Largo"), QString()),
              QString(1023, QLatin1Char('y')));
    EXPECT_EQ(B_Utilidades_Comun::strLeerINI(token, QStringLiteral("TZK.INI"), QStringLiteral("IMPRESION"),
                                             QStringLiteral("copias"), QString()),
              QStringLiteral("2"));
    // The default comes back as given (the service only drops its trailing blanks); the other read trims it.
    EXPECT_EQ(B_Utilidades_Comun::strLeerINI(token, QStringLiteral("TZK.INI"), QStringLiteral("Impresion"),
                                             QStringLiteral("Falta"), QStringLiteral("  d")),
              QStringLiteral("  d"));
    // The same file and the same missing key through the other procedure, to pin the difference:
    // "d" here, "  d" above.
    EXPECT_EQ(VUV_FINI::strLeerValorINI(dir.file(QStringLiteral("TZK.INI")), QStringLiteral("Impresion"),
                                        QStringLiteral("Falta"), QStringLiteral("  d")),
              QStringLiteral("d"));
}

class LanzarProceso : public ::testing::Test {
protected:
    // A program in a folder whose path holds blanks: after a short pause it writes its arguments,
    // each followed by "|", into salida.txt next to itself.
    QString CrearPrograma(const QString& nombre)
    {
        // mkpath also succeeds when the folder is already there.
        QDir(m_dir.path()).mkpath(QStringLiteral("Mis Programas"));
        const QString ruta = m_dir.file(QStringLiteral("Mis Programas/") + nombre);
        // The pause makes waiting visible, as salida.txt only appears after it. The redirection
        // creates the file even when the loop has no argument to print, so an empty file still
        // proves that the program ran.
        Escribir(
            ruta,
            "#!/bin/sh\nsleep 0.3\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$(dirname \"$0\")/salida.txt\"\n");
        // A newly written file carries no execute permission, and without it the script could not
        // be started.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ruta;
    }
    QString Salida() const { return m_dir.file(QStringLiteral("Mis Programas/salida.txt")); }
    ScratchDir m_dir;
};

// Neither the program nor its argument has to be quoted, though both hold blanks. The launcher
// must find where the program's path ends and pass the remaining text as one argument: a split at
// the blank would leave "Otra|Carpeta"-like pieces in the output instead of one path and one "|".
TEST_F(LanzarProceso, ProgramWithBlanksInItsPathIsStartedAndAwaited)
{
    const QString programa = CrearPrograma(QStringLiteral("mi programa"));
    const QString ini = m_dir.file(QStringLiteral("Otra Carpeta/DEKOR 2012.INI"));
    struct Caso {
        QString comando;
        QByteArray argumentos;
    };
    const Caso casos[] = {
        {QStringLiteral("  ") + programa + QStringLiteral(" ") + ini + QStringLiteral("  "), ini.toUtf8() + "|"},
        {programa + QStringLiteral(".exe ") + ini, ini.toUtf8() + "|"}, // the Windows ending is dropped
        {QLatin1Char('"') + programa + QStringLiteral("\" ") + ini, ini.toUtf8() + "|"},
        {programa, QByteArray()}, // no tail, no argument
    };
    for (const Caso& c : casos) {
        // Without this, the file of the previous case would satisfy the existence check even if
        // the call had not waited.
        QFile::remove(Salida());
        EXPECT_TRUE(B_Utilidades_Comun::booLanzarProceso(c.comando, true, 1)) << c.comando.toStdString();
        EXPECT_TRUE(QFile::exists(Salida())) << "returned before the program ended: " << c.comando.toStdString();
        EXPECT_EQ(Leer(Salida()), c.argumentos) << c.comando.toStdString();
    }
}

TEST_F(LanzarProceso, WithoutWaitingReturnsWhileTheProgramRuns)
{
    const QString programa = CrearPrograma(QStringLiteral("mi programa"));
    EXPECT_TRUE(B_Utilidades_Comun::booLanzarProceso(programa + QStringLiteral(" a"), false, 1));
    // Holds as long as the call returns within the 0.3 seconds that the script sleeps.
    EXPECT_FALSE(QFile::exists(Salida()));
    QElapsedTimer t;
    t.start();
    // Looks every 20 ms for at most 10 seconds. Running out of time does not fail here but at the
    // last check, where a missing file reads as empty and differs from "a|".
    while (!QFile::exists(Salida()) && t.elapsed() < 10000)
        QThread::msleep(20);
    // The shell creates the file before it prints into it, so a short wait lets the text arrive.
    QThread::msleep(50);
    EXPECT_EQ(Leer(Salida()), QByteArray("a|"));
}

TEST_F(LanzarProceso, AProgramThatEndsAtOnceCountsAsAwaited)
{
    // A name without a folder, found through the search path. The program may be over before the
    // wait begins, and that must still count as success.
    EXPECT_TRUE(B_Utilidades_Comun::booLanzarProceso(QStringLiteral("true"), true, 1));
}

TEST_F(LanzarProceso, BlankAndMissingCommands)
{
    MessageRecorder rec;
    // A blank command starts nothing, yet it counts as success and shows no box.
    EXPECT_TRUE(B_Utilidades_Comun::booLanzarProceso(QStringLiteral("   "), true, 1));
    EXPECT_EQ(rec.Count(), 0);
    // The title is the name of the procedure, and the empty text leaves the wording open.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booLanzarProceso"));
    EXPECT_FALSE(B_Utilidades_Comun::booLanzarProceso(
        m_dir.file(QStringLiteral("no existe/KTR.exe")) + QStringLiteral(" x.ini"), true, 1));
    // A program that cannot be started is reported with the information icon, not with the
    // critical one that the failed queries use.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbInformation);
    EXPECT_FALSE(rec.Last().text.isEmpty());
}
