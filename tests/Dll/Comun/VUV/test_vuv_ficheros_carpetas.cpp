// The file, folder, string, collection and INI procedures of the shared modules, in scratch folders:
// temporary files, listings of files and folders, deletions, paths created level by level, copies,
// a program's data folder found through TZK.INI, and the two questions about the previous exercise.
#include "Comun/B_Utilidades_Comun.h"
#include "Comun/VUV_BAS.h"
#include "Comun/VUV_COL.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Comun/VUV_STR.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Sets an environment variable while it lives.
class Entorno {
public:
    // The old value and whether there was one are read in the initialisers, before the body
    // overwrites the variable.
    Entorno(const char* nombre, const QString& valor)
        : m_nombre(nombre), m_previo(qgetenv(nombre)), m_habia(qEnvironmentVariableIsSet(nombre))
    {
        qputenv(nombre, valor.toUtf8());
    }
    // Puts the variable back as it was. One that was not set is removed again, since leaving it
    // empty would not be the same for code that asks whether it exists.
    ~Entorno()
    {
        if (m_habia)
            qputenv(m_nombre, m_previo);
        else
            qunsetenv(m_nombre);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* m_nombre;
    QByteArray m_previo;
    // Needed beside m_previo because qgetenv gives an empty array both for an unset variable and
    // for one set to nothing.
    bool m_habia;
};

// Called without contents it leaves an empty file. The folder must exist already, and an existing
// file is truncated.
void Escribir(const QString& ruta, const QByteArray& contenido = QByteArray())
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// Keeps the collection's order, so comparing the result with a list checks the order of the items
// as well as their text.
QStringList Textos(const vb::Collection& c)
{
    QStringList r;
    for (const QVariant& v : c)
        r << v.toString();
    return r;
}

// A folder with files a.txt, B.TXT, c.dat, a hidden file and the sub-folders S1 (holding s.txt) and
// S2 (empty), and a hidden sub-folder.
class Arbol : public ::testing::Test {
protected:
    // The folders come first because Escribir does not create them. A fatal failure here keeps the
    // test body from running.
    void SetUp() override
    {
        QDir d(dir.path());
        for (const char* c : {"S1", "S2", ".oculta"})
            ASSERT_TRUE(d.mkdir(QString::fromUtf8(c)));
        for (const char* f : {"a.txt", "B.TXT", "c.dat", ".oculto.txt", "S1/s.txt", ".oculta/o.txt"})
            Escribir(dir.file(QString::fromUtf8(f)));
    }
    // Each test of the fixture has its own object and so its own fresh folder; files that one test
    // adds do not reach another.
    ScratchDir dir;
};

// ---- Temporary files and names ---------------------------------------------------------------

TEST(VUV_FIC, TemporaryFilesAreNewEmptyAndNamedWithTheUpperCasedPrefix)
{
    ScratchDir tmp;
    // Declared after tmp, so it is destroyed first and TMPDIR is restored before the scratch
    // folder object goes.
    Entorno entorno("TMPDIR", tmp.path());
    MessageRecorder rec;
    const QString carpeta = VUV_FIC::strDirectorioTemporal();
    ASSERT_FALSE(carpeta.isEmpty());
    EXPECT_TRUE(carpeta.startsWith(tmp.path()));
    EXPECT_TRUE(carpeta.endsWith(QLatin1Char('/')));

    QSet<QString> vistos;
    for (int i = 0; i < 3; ++i) {
        // The prefix is trimmed, cut to three characters and upper-cased: " abcd " becomes "abcd",
        // then "abc", then "ABC".
        const QString ruta = VUV_FIC::strNombreFicheroTemporal(QStringLiteral(" abcd "));
        const QFileInfo fi(ruta);
        // The file is already on disk when its name comes back, so the caller gets an existing
        // empty file and not just a free name.
        ASSERT_TRUE(fi.isFile()) << ruta.toStdString();
        EXPECT_EQ(fi.size(), 0);
        // absolutePath has no final separator while the temporary folder's name ends in one, so it
        // is added before comparing.
        EXPECT_EQ(fi.absolutePath() + QLatin1Char('/'), carpeta);
        EXPECT_TRUE(fi.fileName().startsWith(QLatin1String("ABC"))) << fi.fileName().toStdString();
        vistos.insert(ruta);
    }
    // A set drops repeats, so three entries mean three different names for the same prefix.
    EXPECT_EQ(vistos.size(), 3);
    // An empty prefix is replaced by "_$$".
    EXPECT_TRUE(QFileInfo(VUV_FIC::strNombreFicheroTemporal(QString())).fileName().startsWith(QLatin1String("_$$")));
    EXPECT_EQ(rec.Count(), 0);
}

// A temporary folder that is not this user's private one gives no file, after the box.
TEST(VUV_FIC, NoTemporaryFileWithoutATemporaryFolder)
{
    ScratchDir tmp;
    // A plain file takes the place of the user's folder, whose name carries the effective user id,
    // so no folder can be created or used there.
    Escribir(tmp.file(QStringLiteral("DEKOR-%1").arg(geteuid())));
    Entorno entorno("TMPDIR", tmp.path());
    EXPECT_EQ(VUV_FIC::strDirectorioTemporal(), QString());
    MessageRecorder rec;
    rec.Expect("No se pudo crear un fichero temporal", vb::vbOK);
    EXPECT_EQ(VUV_FIC::strNombreFicheroTemporal(QStringLiteral("abc")), QString());
    // With an empty folder name a file could end up in the current directory; this checks that
    // none did.
    EXPECT_EQ(QDir(QDir::currentPath()).entryList({QStringLiteral("ABC*.TMP")}, QDir::Files), QStringList());
}

TEST(VUV_FIC, ShortPathIsThePathItself)
{
    // The blanks at both ends go and the one inside the path stays.
    EXPECT_EQ(VUV_FIC::strRutaCorta(QStringLiteral(" /a/b c/d.txt ")), QStringLiteral("/a/b c/d.txt"));
    // A path of 255 characters is already too long and gives an empty result.
    EXPECT_EQ(VUV_FIC::strRutaCorta(QString(255, QLatin1Char('a'))), QString());
}

TEST(VUV_FIC, FileNameAndExtensionOfAPath)
{
    // Both separators count, and the extension is what follows the last dot of the file name
    // alone. So the dot in "/a.b/sin" gives none, "informe.tar.gz" gives "gz", a final dot gives
    // an empty one and ".oculto" gives "oculto". Blanks around the path are trimmed.
    const struct {
        const char* ruta;
        const char* nombre;
        const char* extension;
    } casos[] = {
        {"C:\\A\\b.cin", "b.cin", "cin"},
        {"/a/b/informe.tar.gz ", "informe.tar.gz", "gz"},
        {"  fichero.txt", "fichero.txt", "txt"},
        {"/a/b/", "", ""},
        {"C:\\A\\", "", ""},
        {"/a/sin", "sin", ""},
        {"/a/punto.", "punto.", ""},
        {"/a.b/sin", "sin", ""},
        {"/a/.oculto", ".oculto", "oculto"},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(VUV_FIC::strExtraerNombreFichero(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.nombre)) << c.ruta;
        EXPECT_EQ(VUV_FIC::strExtraerExtension(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.extension)) << c.ruta;
    }
}

TEST(VUV_FIC, CopyReplacesTheDestinationAndReportsAFailure)
{
    ScratchDir dir;
    Escribir(dir.file("origen.txt"), "nuevo");
    // Longer than the source, so a copy that wrote over it without truncating would leave a tail
    // of the old text.
    Escribir(dir.file("destino.txt"), "antiguo y más largo");
    MessageRecorder rec;
    EXPECT_TRUE(VUV_FIC::booCopiarFichero(dir.file("origen.txt"), dir.file("destino.txt")));
    QFile f(dir.file("destino.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nuevo"));

    // The box gives both paths and then the error; the expected text stops at "Error: ", before
    // the reason.
    rec.Expect(QStringLiteral("Origen: ") + dir.file("falta.txt") + QStringLiteral("\r\nDestino: ") +
                   dir.file("otro.txt") + QStringLiteral("\r\nError: "),
               vb::vbOK, QStringLiteral("Funciones generales de ficheros:booCopiarFichero"));
    EXPECT_FALSE(VUV_FIC::booCopiarFichero(dir.file("falta.txt"), dir.file("otro.txt")));
    // A failed copy must not leave an empty destination behind.
    EXPECT_FALSE(QFile::exists(dir.file("otro.txt")));
}

// ---- Listings --------------------------------------------------------------------------------

TEST_F(Arbol, FolderListingSkipsHiddenFoldersAndStopsAtTheMaximum)
{
    MessageRecorder rec;
    vb::Collection lista;
    // An item put in beforehand shows that the listing empties the collection before filling it.
    lista.Add(QStringLiteral("anterior"));
    // A maximum of 0 means no limit.
    int32_t sinMaximo = 0;
    EXPECT_TRUE(VUV_FIC::booObtenerListaCarpetas(dir.path(), lista, sinMaximo));
    EXPECT_EQ(Textos(lista), (QStringList{"S1", "S2"}));

    ScratchDir cinco;
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(QDir(cinco.path()).mkdir(QStringLiteral("C%1").arg(i)));
    int32_t dos = 2;
    EXPECT_TRUE(VUV_FIC::booObtenerListaCarpetas(cinco.path(), lista, dos));
    EXPECT_EQ(lista.Count(), 2);
    const QStringList nombres = Textos(lista);
    // Which two of the five folders are returned is left open; they only have to be different
    // ones.
    EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()).size(), 2);

    // A missing folder is not an error: the answer is true and the two names of the previous call
    // are gone.
    EXPECT_TRUE(VUV_FIC::booObtenerListaCarpetas(dir.file("no_existe"), lista, sinMaximo));
    EXPECT_EQ(lista.Count(), 0);
}

TEST_F(Arbol, FileListingPlainAndRecursive)
{
    MessageRecorder rec;
    vb::Collection lista;
    lista.Add(QStringLiteral("anterior"));
    // The last argument says whether the collection is emptied first, and the number before it is
    // the maximum, 0 for none. A blank pattern lists all the files that are not hidden.
    EXPECT_TRUE(VUV_FIC::booObtenerListaArchivos(dir.path(), QStringLiteral("  "), lista, false, 0, true));
    EXPECT_EQ(Textos(lista), (QStringList{"a.txt", "B.TXT", "c.dat"}));

    // With false as the last argument the matches are added to what was there: three names and
    // then two more make five. The pattern ignores case, so B.TXT matches "*.txt".
    EXPECT_TRUE(VUV_FIC::booObtenerListaArchivos(dir.path(), QStringLiteral("*.txt"), lista, false, 0, false));
    EXPECT_EQ(Textos(lista), (QStringList{"a.txt", "B.TXT", "c.dat", "a.txt", "B.TXT"}));

    vb::Collection recursiva;
    EXPECT_TRUE(VUV_FIC::booObtenerListaArchivos(dir.path(), QStringLiteral("*.txt"), recursiva, true, 0, true));
    // The recursive listing gives whole paths instead of bare names, and the files of a sub-folder
    // come before those of the folder itself. The hidden folder is not entered, so o.txt is
    // missing.
    EXPECT_EQ(Textos(recursiva), (QStringList{VUV_FIC::strComponerRuta(dir.file("S1"), "s.txt"),
                                              VUV_FIC::strComponerRuta(dir.path(), "a.txt"),
                                              VUV_FIC::strComponerRuta(dir.path(), "B.TXT")}));

    vb::Collection dos;
    // The listing stops after two names, before it reaches c.dat.
    EXPECT_TRUE(VUV_FIC::booObtenerListaArchivos(dir.path(), QStringLiteral("*.*"), dos, false, 2, true));
    EXPECT_EQ(Textos(dos), (QStringList{"a.txt", "B.TXT"}));

    // The maximum holds for the whole recursive list: a sub-folder that fills it ends the listing.
    Escribir(dir.file("S1/t.txt"));
    Escribir(dir.file("S2/u.txt"));
    vb::Collection maximo;
    EXPECT_TRUE(VUV_FIC::booObtenerListaArchivos(dir.path(), QString(), maximo, true, 2, true));
    EXPECT_EQ(Textos(maximo), (QStringList{VUV_FIC::strComponerRuta(dir.file("S1"), "s.txt"),
                                           VUV_FIC::strComponerRuta(dir.file("S1"), "t.txt")}));
    vb::Collection todos;
    EXPECT_TRUE(VUV_FIC::booObtenerListaArchivos(dir.path(), QString(), todos, true, 0, true));
    // Three files in the root, two in S1 and one in S2; the hidden file and the one in the hidden
    // folder are not counted.
    EXPECT_EQ(todos.Count(), 6);
    EXPECT_EQ(rec.Count(), 0);
}

TEST(VUV_FIC, AFolderIsEmptyWithoutListedFilesAndSubFolders)
{
    ScratchDir dir;
    EXPECT_TRUE(VUV_FIC::booCarpetaVacia(dir.path()));
    // A missing folder counts as empty.
    EXPECT_TRUE(VUV_FIC::booCarpetaVacia(dir.file("no_existe")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("vacia"));
    // A sub-folder is enough to make the folder not empty, even with nothing inside it.
    EXPECT_FALSE(VUV_FIC::booCarpetaVacia(dir.path()));
    EXPECT_TRUE(VUV_FIC::booCarpetaVacia(dir.file("vacia")));
    Escribir(dir.file("vacia/f"));
    EXPECT_FALSE(VUV_FIC::booCarpetaVacia(dir.file("vacia")));
}

// ---- Deletions, attributes and paths -----------------------------------------------------------

TEST(VUV_FIC, DeletingFilesReadOnlyOnesToo)
{
    ScratchDir dir;
    MessageRecorder rec;
    // A blank path means nothing to delete and succeeds, while a named file that is missing fails.
    // Neither shows a box.
    EXPECT_TRUE(VUV_FIC::booBorrarFichero(QStringLiteral("   ")));
    EXPECT_FALSE(VUV_FIC::booBorrarFichero(dir.file("falta.txt")));

    Escribir(dir.file("solo_lectura.txt"), "x");
    ASSERT_TRUE(win::SetReadOnly(dir.file("solo_lectura.txt"), true));
    // The path is trimmed and the read-only mark does not stop the deletion.
    EXPECT_TRUE(VUV_FIC::booBorrarFichero(QLatin1Char(' ') + dir.file("solo_lectura.txt") + QLatin1Char(' ')));
    EXPECT_FALSE(QFile::exists(dir.file("solo_lectura.txt")));

    // A folder is not a file; a link is deleted and its read-only target left as it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir("carpeta"));
    EXPECT_FALSE(VUV_FIC::booBorrarFichero(dir.file("carpeta")));
    EXPECT_TRUE(QFileInfo(dir.file("carpeta")).isDir());
    Escribir(dir.file("destino.txt"), "x");
    ASSERT_TRUE(win::SetReadOnly(dir.file("destino.txt"), true));
    ASSERT_TRUE(QFile::link(dir.file("destino.txt"), dir.file("enlace")));
    // The call succeeds on a link but does not pass through it: the target is still read-only on
    // the next line.
    EXPECT_TRUE(VUV_FIC::booQuitarAtributos(dir.file("enlace")));
    EXPECT_TRUE(win::IsReadOnly(dir.file("destino.txt")));
    EXPECT_TRUE(VUV_FIC::booBorrarFichero(dir.file("enlace")));
    // isSymLink examines the link itself; an existence test would follow it and answer for the
    // target.
    EXPECT_FALSE(QFileInfo(dir.file("enlace")).isSymLink());
    EXPECT_TRUE(QFile::exists(dir.file("destino.txt")));

    // Named directly, the same file does lose its read-only mark.
    EXPECT_TRUE(VUV_FIC::booQuitarAtributos(dir.file("destino.txt")));
    EXPECT_FALSE(win::IsReadOnly(dir.file("destino.txt")));
    EXPECT_FALSE(VUV_FIC::booQuitarAtributos(dir.file("falta.txt")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST(VUV_FIC, FoldersCreatedLevelByLevelAndRemovedWhenEmpty)
{
    ScratchDir dir;
    // Backslashes and slashes are mixed on purpose; both must separate levels, giving three nested
    // folders and not one with odd characters in its name.
    const QString ruta = dir.path() + QStringLiteral("\\uno/dos\\tres");
    EXPECT_TRUE(VUV_FIC::booCrearRuta(ruta));
    EXPECT_TRUE(QFileInfo(dir.file("uno/dos/tres")).isDir());
    // An existing path: true, nothing new.
    EXPECT_TRUE(VUV_FIC::booCrearRuta(dir.file("uno/dos/")));
    EXPECT_EQ(QDir(dir.file("uno/dos")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"tres"});
    // An empty path has no level to create and succeeds.
    EXPECT_TRUE(VUV_FIC::booCrearRuta(QString()));
    // A level that is a file cannot be a folder.
    Escribir(dir.file("fichero"));
    EXPECT_FALSE(VUV_FIC::booCrearRuta(dir.file("fichero/debajo")));

    // This procedure returns nothing, so only its effects can be checked. An existing folder is
    // accepted quietly, and only the last level is created: with "falta" missing, "falta/hijo"
    // creates neither of the two.
    VUV_FIC::CrearDirectorio(dir.file("uno"));
    VUV_FIC::CrearDirectorio(dir.file("falta/hijo"));
    EXPECT_FALSE(QFileInfo(dir.file("falta")).exists());
    VUV_FIC::CrearDirectorio(dir.file("cuatro"));
    EXPECT_TRUE(QFileInfo(dir.file("cuatro")).isDir());

    // Only an empty folder is removed. "uno" still holds "dos", so it stays; "tres" is empty and
    // goes, and asking for it a second time fails.
    EXPECT_FALSE(VUV_FIC::booBorrarDirectorio(dir.file("uno")));
    EXPECT_TRUE(VUV_FIC::booBorrarDirectorio(dir.file("uno/dos/tres")));
    EXPECT_FALSE(QFileInfo(dir.file("uno/dos/tres")).exists());
    EXPECT_FALSE(VUV_FIC::booBorrarDirectorio(dir.file("uno/dos/tres")));
}

// ---- Strings and collections -------------------------------------------------------------------

TEST(VUV_STR, AllDigits)
{
    // Only the characters 0 to 9 count: a blank, a sign, a comma or digits of another script make
    // the answer false. An empty text holds no character that fails and gives true.
    const struct {
        const char* texto;
        bool digitos;
    } casos[] = {{"0123456789", true}, {"", true},    {"12a4", false}, {"12 4", false},
                 {" 12", false},       {"-1", false}, {"1,5", false},  {"١٢", false}};
    for (const auto& c : casos)
        EXPECT_EQ(VUV_STR::booTodoDigitos(QString::fromUtf8(c.texto)), c.digitos) << c.texto;
}

TEST(VUV_COL, ReplacingTheItemOfAKeyKeepsItsPlace)
{
    vb::Collection c;
    c.Add(QStringLiteral("A"), QStringLiteral("a"));
    c.Add(QStringLiteral("B"), QStringLiteral("b"));
    c.Add(QStringLiteral("C"), QStringLiteral("c"));
    MessageRecorder rec;
    VUV_COL::SustituirElementoConClave(c, QStringLiteral("b"), QStringLiteral("X"));
    EXPECT_EQ(Textos(c), (QStringList{"A", "X", "C"}));
    EXPECT_EQ(c.ItemText(QStringLiteral("b")), QStringLiteral("X"));
    // Positions count from 1, so the new item is still the second, under its old key.
    EXPECT_EQ(c.KeyAt(2), QStringLiteral("b"));
    EXPECT_EQ(rec.Count(), 0);

    // A missing key: each step fails with its box and nothing changes.
    for (int i = 0; i < 4; ++i)
        rec.Expect("", vb::vbOK, QStringLiteral("SustituirElementoConClave"));
    VUV_COL::SustituirElementoConClave(c, QStringLiteral("z"), QStringLiteral("Y"));
    EXPECT_EQ(Textos(c), (QStringList{"A", "X", "C"}));
    // The neighbours' keys are checked too, since a step that took out the wrong item and put it
    // back could lose its key while the texts stayed equal.
    EXPECT_EQ(c.KeyAt(1), QStringLiteral("a"));
    EXPECT_EQ(c.KeyAt(3), QStringLiteral("c"));
}

// ---- INI files ---------------------------------------------------------------------------------

TEST(VUV_FINI, DataFolderOfARegisteredProgram)
{
    ScratchDir windows, programa;
    // Sends the lookup of the Windows folder to the scratch one, so that TZK.INI is read from
    // there. It is restored before the two folders go.
    Entorno entorno("DEKOR_WINDIR", windows.path());
    const QString tzk = windows.file("TZK.INI");
    ASSERT_TRUE(QDir(programa.path()).mkdir("red"));
    ASSERT_TRUE(QDir(programa.path()).mkdir("local"));
    // Each key of this section leads to a program's path. The part after the last separator is
    // dropped and PROG.INI is read from the folder that remains.
    ASSERT_TRUE(win::WriteProfileString(tzk, "PROGRAMAS DE AYUDA", "RED", programa.file("red/PROG.exe")));
    ASSERT_TRUE(win::WriteProfileString(tzk, "PROGRAMAS DE AYUDA", "LOCAL", programa.file("local/PROG.exe")));
    ASSERT_TRUE(win::WriteProfileString(tzk, "PROGRAMAS DE AYUDA", "CARPETA", programa.file("local")));
    // The blanks and the lower case are deliberate: the type is still recognised as a network
    // installation, which is answered with CarpetaRed.
    ASSERT_TRUE(win::WriteProfileString(programa.file("red/PROG.INI"), "Instalacion", "TipoInstalacion", " red "));
    ASSERT_TRUE(win::WriteProfileString(programa.file("red/PROG.INI"), "Instalacion", "CarpetaRed", "/srv/datos"));
    ASSERT_TRUE(win::WriteProfileString(programa.file("local/PROG.INI"), "Instalacion", "TipoInstalacion", "LOCAL"));
    // A local installation may carry this entry as well; it must be ignored in favour of the
    // program's own folder.
    ASSERT_TRUE(win::WriteProfileString(programa.file("local/PROG.INI"), "Instalacion", "CarpetaRed", "/srv/no"));

    MessageRecorder rec;
    // Fixes the INI name, so that the checks below differ only in the key.
    const auto carpeta = [](const char* clave) {
        return VUV_FINI::strCarpetaDatosPrograma(QString::fromUtf8(clave), QStringLiteral("PROG.INI"));
    };
    // A key that is not registered gives an empty text and no box.
    EXPECT_EQ(carpeta("NINGUNO"), QString());
    EXPECT_EQ(carpeta("RED"), QStringLiteral("/srv/datos"));
    EXPECT_EQ(carpeta("LOCAL"), programa.file("local/"));
    // A folder registered without its final separator gives its parent.
    EXPECT_EQ(carpeta("CARPETA"), programa.path() + QLatin1Char('/'));
    EXPECT_EQ(rec.Count(), 0);
}

TEST(VUV_FINI, OriginMarkWithoutTheInstallationFileIsI)
{
    ScratchDir dir;
    // A precondition of the test: the mark checked below is the one written when this file is
    // absent from the program's folder.
    ASSERT_FALSE(QFile::exists(VUV_FIC::strComponerRuta(win::ProgramFolder(), "Instal.ini")));
    const QString ini = dir.file("TRABAJO.INI");
    VUV_FINI::GrabarMarcaOrigenPrograma(ini);
    // The default "?" would come back if the entry had not been written, so "I" proves the write.
    EXPECT_EQ(win::ReadProfileString(ini, "Parametros", "TIPO_ORIGEN", "?"), QStringLiteral("I"));
}

TEST(B_Utilidades_Comun, strEscribirINIWritesAndAnswersNothing)
{
    ScratchDir dir;
    const QString ini = dir.file("DEKOR_2012.INI");
    // The empty answer says nothing about success; the entry is read back to prove that it was
    // written.
    EXPECT_EQ(B_Utilidades_Comun::strEscribirINI(ini, "KTR", "ArchivoKTR", "/t/DEKOR_2012.KTR"), QString());
    EXPECT_EQ(win::ReadProfileString(ini, "KTR", "ArchivoKTR", "?"), QStringLiteral("/t/DEKOR_2012.KTR"));
    // A write the file cannot take still answers "".
    EXPECT_EQ(B_Utilidades_Comun::strEscribirINI(dir.file("no/existe/X.INI"), "S", "K", "V"), QString());
}

// ---- The previous exercise's questions ---------------------------------------------------------

TEST(VUV_BAS, QuestionsAboutThePreviousExercise)
{
    MessageRecorder rec;
    // The boxes are registered in the order they will appear, each with the answer to give: yes to
    // the first question, no when it is asked again, and OK to the notice.
    rec.Expect("No se ha encontrado la instalación del programa del ejercicio anterior.\r\n¿Desea intentar "
               "recuperar datos del Ejercicio anterior de todas formas?",
               vb::vbYes, QStringLiteral("Ostelmark"));
    rec.Expect("", vb::vbNo, QStringLiteral("Ostelmark"));
    rec.Expect("La base de datos escogida no corresponde al programa del ejercicio anterior", vb::vbOK,
               QStringLiteral("Ostelmark"));
    EXPECT_TRUE(VUV_BAS::booConfirmarSinInstalacionAnterior());
    // The style joins the buttons and the icon in one number, so the exact value checks both.
    EXPECT_EQ(rec.Last().style, vb::vbYesNo | vb::vbQuestion);
    // The same question answered with no must come back as false.
    EXPECT_FALSE(VUV_BAS::booConfirmarSinInstalacionAnterior());
    VUV_BAS::MostrarBdNoCorresponde();
    // The plain OK button adds 0 to the style, so only the icon's value is left.
    EXPECT_EQ(rec.Last().style, vb::vbInformation);
}

} // namespace
