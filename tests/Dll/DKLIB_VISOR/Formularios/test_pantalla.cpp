// The viewer window, offscreen: its controls, the trees of support files (individual and collective,
// every line end), the filing files (packed with and without a password, unpacked, refused, too large
// to unpack), the private unpack folder removed, the last file read at first activation, cancel and
// refused close.
#include "VisorFixture.h"

#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"
#include "forms/Controls.h"
#include "forms/QtMessageService.h"
#include "forms/TreeView.h"
#include "support/Activation.h"
#include "support/Databases.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/PictureButtons.h"
#include "win/Folders.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <unistd.h>

using namespace visor_pruebas;
using DKLIB_VISOR_Formularios::F_PANTALLA_VISOR;

namespace {

// Presses the button as the user does, with the space bar.
void Pulsar(forms::CommandButton& boton)
{
    testing_support::KeyClick(boton.Button(), Qt::Key_Space);
}

// Runs a program in the folder; its exit code.
int Ejecutar(const QString& carpeta, const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(30000)) << programa.toStdString();
    return p.exitCode();
}

class Pantalla : public VisorFixture {
protected:
    void SetUp() override
    {
        VisorFixture::SetUp();
        ASSERT_TRUE(Inicializar());
        // This test's own temporary folder: what the viewer leaves there is seen.
        m_tmpdir = qgetenv("TMPDIR");
        QDir(dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("TMPDIR", dir.file(QStringLiteral("tmp")).toLocal8Bit());
        QDir(ZipTemp()).removeRecursively();
    }
    void TearDown() override
    {
        if (m_tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmpdir);
        QFile::remove(ZipTemp());
        QDir(ZipTemp()).removeRecursively();
    }

    // The program folder's unpack folder of earlier versions, which the viewer no longer uses.
    static QString ZipTemp() { return QDir(win::ProgramFolder()).filePath(QStringLiteral("ZIP_TEMP")); }
    // Everything under this test's temporary folder.
    QStringList Temporales() const
    {
        QStringList todos;
        for (QDirIterator it(dir.file(QStringLiteral("tmp")), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            todos << it.next().mid(dir.file(QStringLiteral("tmp")).size());
        return todos;
    }
    // An unpack folder: a private folder of the user's temporary folder.
    void EsCarpetaPrivada(const QString& carpeta) const
    {
        EXPECT_TRUE(carpeta.startsWith(win::TempFolder())) << carpeta.toStdString();
        EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                      QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }

    QByteArray m_tmpdir;

    // The window loaded for the viewer, not shown.
    std::unique_ptr<F_PANTALLA_VISOR> Ventana()
    {
        auto f = std::make_unique<F_PANTALLA_VISOR>();
        f->objVisor = visor.get();
        f->Load();
        return f;
    }

    // Every node in order of addition: "<parent key>><key> <text> @<tag>".
    static QStringList Nodos(F_PANTALLA_VISOR& f)
    {
        QStringList nodos;
        for (forms::Node* n : f.Arbol().GetNodes().All())
            nodos << (n->Parent() ? n->Parent()->Key() + QStringLiteral(">") : QString()) + n->Key() +
                         QStringLiteral(" ") + n->Text() + QStringLiteral(" @") + n->Tag();
        return nodos;
    }

    // A zip archive `nombre` of the files of the scratch folder, packed by Info-ZIP (with a password
    // when given) and checked by unzip.
    QString Archivo(const QString& nombre, const QStringList& ficheros, const QString& clave = QString())
    {
        QStringList args{QStringLiteral("-q")};
        if (!clave.isEmpty())
            args << QStringLiteral("-P") << clave;
        args << nombre << ficheros;
        EXPECT_EQ(Ejecutar(dir.path(), QStringLiteral("zip"), args), 0);
        QStringList prueba{QStringLiteral("-tq")};
        if (!clave.isEmpty())
            prueba << QStringLiteral("-P") << clave;
        EXPECT_EQ(Ejecutar(dir.path(), QStringLiteral("unzip"), prueba << nombre), 0);
        return dir.file(nombre);
    }

    // The file the INI remembers.
    QString Recordado() const
    {
        return VUV_FINI::strLeerValorINI(dir.file("Visor.ini"), QStringLiteral("Visor"), QStringLiteral("Fichero"),
                                         QString());
    }

    // The lines of a filing file holding the records.
    static QStringList Etiquetado(const QStringList& registros, const QString& etiqueta = QStringLiteral("SUBREG"))
    {
        QStringList lineas{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<DECLARACION>")};
        for (const QString& r : registros)
            lineas << QStringLiteral("<%1 tipo=\"x\">%2</%1>").arg(etiqueta, r);
        lineas << QStringLiteral("</DECLARACION>");
        return lineas;
    }
};

TEST_F(Pantalla, SeConstruyeDesdeSuTablaConLosTextosDelVisor)
{
    {
        F_PANTALLA_VISOR diseno; // the captions as designed, before the messages replace them
        EXPECT_TRUE(testing_support::MatchesTable(diseno, F_PANTALLA_VISOR::Controles));
        EXPECT_TRUE(testing_support::NoBlankButtons(diseno.Window())); // browse, show, print, exit
    }
    auto f = Ventana();
    EXPECT_EQ(f->Caption(), QStringLiteral("Visor de ficheros de declaración"));
    EXPECT_EQ(f->CtlAs<forms::Label>(QStringLiteral("Lbl"), 0).Caption(), QStringLiteral("&Buscar"));
    EXPECT_EQ(f->CtlAs<forms::Label>(QStringLiteral("Lbl"), 3).Caption(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(f->lblFichero().Caption(), QStringLiteral("..."));
    EXPECT_EQ(f->ScaleWidth(), 8385);
    EXPECT_EQ(f->ScaleHeight(), 4635);
}

// The viewer opens with the focus on its file tree, empty until a file is read, and the tree shows
// it has the focus: its contents are drawn otherwise than with the focus on a button.
TEST_F(Pantalla, SeAbreConElFocoEnElArbolVacioQueLoMuestra)
{
    auto f = Ventana();
    f->Show();
    QTreeWidget* arbol = f->Arbol().Tree();
    ASSERT_TRUE(testing_support::WidgetForKeys(arbol));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == arbol; }, testing_support::kXServerWait))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    ASSERT_EQ(arbol->topLevelItemCount(), 0);
    const QImage conFoco = arbol->viewport()->grab().toImage();
    f->cmd(0).Button()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arbol->hasFocus(); }));
    EXPECT_NE(arbol->viewport()->grab().toImage(), conFoco) << "the empty tree shows no focus";
    f->Unload();
}

TEST_F(Pantalla, AlCambiarDeTamanoElArbolYLosBotonesSiguenAlBorde)
{
    auto f = Ventana();
    f->Show();
    // The form takes a new size at once and lays itself out; a window manager that had not yet taken
    // the window would answer first with the size it had. So the window is framed first, and the layout
    // read once its place has settled after the move.
    ASSERT_TRUE(testing_support::Framed(f->Window()));
    const int ancho = f->Width(), alto = f->Height();
    f->Move(f->Left(), f->Top(), ancho + 1500, alto + 900);
    ASSERT_TRUE(testing_support::WaitUntilSettled(f->Window()));
    EXPECT_EQ(f->Width(), ancho + 1500);
    EXPECT_EQ(f->Height(), alto + 900);
    EXPECT_EQ(f->Arbol().Width(), 6345 + 1500);
    EXPECT_EQ(f->Arbol().Height(), 4125 + 900);
    EXPECT_EQ(f->lblFichero().Top(), 4410 + 900);
    EXPECT_EQ(f->lblFichero().Width(), 6345 + 1500);
    EXPECT_EQ(f->fraBotones().Left(), 6585 + 1500);
    EXPECT_EQ(f->fraBotones().Top(), 120);
    f->Unload();
}

TEST_F(Pantalla, UnFicheroIndividualCuelgaDeCadaDeclaranteSusRegistros)
{
    const QStringList registros = {Declarante("A"),    Firma("A"),      Operacion("B"),
                                   Rectificacion("C"), Declarante("D"), Operacion("E")};
    auto f = Ventana();
    f->CargarArbol(Fichero("s.txt", registros));
    // The signature record is 400 characters long, the others 500; CR LF after each.
    EXPECT_EQ(Nodos(*f),
              QStringList({"K_1 Declarante: A @1", "K_1>K_2 Declaración y firma: A @503", "K_1>K_3 Operación: B @905",
                           "K_1>K_4 Rectificación: C @1407", "K_5 Declarante: D @1909", "K_5>K_6 Operación: E @2411"}));
    for (forms::Node* n : f->Arbol().GetNodes().All())
        EXPECT_TRUE(n->Expanded()) << n->Key().toStdString();
    EXPECT_EQ(f->strValorPrimerRegistro(), QStringLiteral("A"));
    EXPECT_FALSE(f->booFicheroInternet());
    EXPECT_FALSE(visor->objGesTipos->booFicheroColectivo);

    // The same records ended by LF alone: the same nodes, each a byte nearer the start.
    f->CargarArbol(Fichero("lf.txt", registros, "\n"));
    EXPECT_EQ(Nodos(*f),
              QStringList({"K_1 Declarante: A @1", "K_1>K_2 Declaración y firma: A @502", "K_1>K_3 Operación: B @903",
                           "K_1>K_4 Rectificación: C @1404", "K_5 Declarante: D @1905", "K_5>K_6 Operación: E @2406"}));
    EXPECT_EQ(cajas.Count(), 0);
    // The file read last is remembered.
    EXPECT_EQ(Recordado(), dir.file("lf.txt"));
}

TEST_F(Pantalla, UnFicheroQueEmpiezaPorElPresentadorUsaLosPadresColectivos)
{
    auto f = Ventana();
    f->CargarArbol(Fichero("c.txt", {Presentador("P"), Declarante("A"), Operacion("B"), Presentador("Q"),
                                     Declarante("D"), Rectificacion("E")}));
    EXPECT_EQ(Nodos(*f), QStringList({"K_1 Presentador: P @1", "K_1>K_2 Declarante: A @503",
                                      "K_2>K_3 Operación: B @1005", "K_4 Presentador: Q @1507",
                                      "K_4>K_5 Declarante: D @2009", "K_5>K_6 Rectificación: E @2511"}));
    EXPECT_TRUE(visor->objGesTipos->booFicheroColectivo);

    // A presenter record after the first record leaves the individual parents in force.
    f->CargarArbol(Fichero("i.txt", {Declarante("A"), Presentador("P"), Declarante("D"), Operacion("E")}));
    EXPECT_EQ(Nodos(*f), QStringList({"K_1 Declarante: A @1", "K_2 Presentador: P @503", "K_3 Declarante: D @1005",
                                      "K_3>K_4 Operación: E @1507"}));
    EXPECT_FALSE(visor->objGesTipos->booFicheroColectivo);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Pantalla, LineasQueNoSonRegistrosSeSaltanYUnaPrimeraLineaDeVeinteBytesDaLasEtiquetas1y23)
{
    // A format table of short records: a declarant of 20 characters and an operation of 10.
    QStringList sentencias{QStringLiteral(
        "CREATE TABLE [MI_CORTO] ([TIPO_REG] TEXT(20) NOT NULL, [ORDEN] LONG NOT NULL, [NOMBRE] TEXT(50), "
        "[LONGITUD] LONG, [TIPO_DATO] TEXT(20), [TIPO_VISOR] TEXT(100), [OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), "
        "[CONTADOR] TEXT(10), [OBLIGATORIO] TEXT(1), [VAL_DEF] TEXT(255), [DESCRIPCION] TEXT(255), "
        "[DEFINE_REG] TEXT(1), CONSTRAINT [PK] PRIMARY KEY ([TIPO_REG], [ORDEN]))")};
    const char* const filas[] = {
        "'1', 1, 'TIPO_REG', 1, 'NUM', 1, 'N', '1', 'S'", "'1', 2, 'NIF_DECLARANTE', 19, 'TXT', 2, 'N', NULL, 'N'",
        "'2', 1, 'TIPO_REG', 1, 'NUM', 3, 'N', '2', 'S'", "'2', 2, 'NIF_OPERADOR', 9, 'TXT', 4, 'N', NULL, 'N'"};
    for (const char* fila : filas)
        sentencias << QStringLiteral("INSERT INTO [MI_CORTO] ([TIPO_REG], [ORDEN], [NOMBRE], [LONGITUD], [TIPO_DATO], "
                                     "[CONTADOR], [OBLIGATORIO], [VAL_DEF], [DEFINE_REG]) VALUES (%1)")
                          .arg(QString::fromLatin1(fila));
    testing_support::ExecuteIn(bdl, sentencias);
    visor = NuevoVisor();
    visor->strTablaFormatoEntrada = QStringLiteral("MI_CORTO");
    visor->strFormatoDesconocido.clear();
    ASSERT_TRUE(Inicializar());
    auto f = Ventana();
    f->CargarArbol(Fichero("corto.txt", {"1B12345678          ", "2X1       ", "", "no es nada", "2X2       "}));
    EXPECT_EQ(Nodos(*f),
              QStringList({"K_1 Declarante: B12345678 @1", "K_1>K_2 Operación: X1 @23", "K_1>K_3 Operación: X2 @49"}));
}

TEST_F(Pantalla, UnRegistroCuyoPadreNoTieneNodoEnEsteFicheroDetieneLaLectura)
{
    auto f = Ventana();
    f->CargarArbol(Fichero("a.txt", {Declarante("A"), Operacion("B")}));
    ASSERT_EQ(f->Arbol().GetNodes().Count(), 2);
    // The operation's parent type, the declarant, has no node in this file: the key K_1 that the
    // first file left for it is forgotten, and the reading stops at it with its box.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Arbol"));
    f->CargarArbol(Fichero("b.txt", {Presentador("P"), Operacion("Q"), Declarante("D")}));
    EXPECT_EQ(Nodos(*f), QStringList({"K_1 Presentador: P @1"}));
    EXPECT_EQ(cajas.Count(), 1);
}

TEST_F(Pantalla, SinMascaraDeInternetUnFicheroSinExtensionEsDeSoporte)
{
    visor->strMascaraFicInternet.clear();
    auto f = Ventana();
    f->CargarArbol(Fichero("SOPORTE", {Declarante("A")}));
    EXPECT_FALSE(f->booFicheroInternet());
    EXPECT_EQ(Nodos(*f), QStringList({"K_1 Declarante: A @1"}));
}

TEST_F(Pantalla, UnFicheroQueNoExisteVaciaElArbolSinMensaje)
{
    auto f = Ventana();
    f->CargarArbol(Fichero("a.txt", {Declarante("A")}));
    f->CargarArbol(dir.file("no.txt"));
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 0);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Pantalla, CancelarDejaLosNodosLeidosYCerrarSeNiegaMientrasSeLee)
{
    QStringList registros{Declarante("A")};
    for (int i = 0; i < 20; ++i)
        registros << Operacion(QStringLiteral("B%1").arg(i));
    const QString fichero = Fichero("largo.txt", registros);
    auto f = Ventana();
    f->Show();
    bool cerrada = true, activa = false;
    // Once two nodes are in the tree: an attempt to close, then the progress window's cancel button.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (f->Arbol().GetNodes().Count() < 2)
            return;
        vigia.stop();
        cerrada = f->Unload();
        activa = f->booActivo;
        for (forms::Form* form : forms::Form::Forms())
            if (auto* avance = dynamic_cast<Comun_Formularios::F_AVANCE*>(form))
                Pulsar(avance->cmdCancelar());
    });
    vigia.start(0);
    cajas.ExpectFile(fichero);
    Pulsar(f->cmd(0));
    EXPECT_FALSE(cerrada);
    EXPECT_TRUE(activa);
    // The line being read when cancel was pressed is still shown; no line after it.
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 3);
    EXPECT_EQ(cajas.Count(), 1); // the file choice alone
    EXPECT_TRUE(f->Unload());
    EXPECT_FALSE(f->booActivo);
}

// Keeps the file choice the window asks for.
class GrabadoraEleccion : public testing_support::MessageRecorder {
public:
    bool OpenFile(const vb::FileChoice& choice, QString& path) override
    {
        eleccion = choice;
        return MessageRecorder::OpenFile(choice, path);
    }
    vb::FileChoice eleccion;
};

TEST_F(Pantalla, BuscarOfreceLosDosFiltrosYLeeElFicheroElegido)
{
    const QString fichero = Fichero("s.txt", {Declarante("A"), Operacion("B")});
    auto f = Ventana();
    f->Show();
    GrabadoraEleccion grabadora;
    grabadora.ExpectFile(QString(), true); // cancelled: nothing changes, no message
    Pulsar(f->cmd(0));
    EXPECT_EQ(grabadora.eleccion.Filter,
              QStringLiteral("Ficheros de presentación por Internet (*.349)|*.349|Ficheros de soporte (*.*)|*.*"));
    EXPECT_EQ(grabadora.eleccion.FilterIndex, 2);
    EXPECT_EQ(QDir(grabadora.eleccion.InitialDir), QDir(win::ProgramFolder())); // "..." has no folder
    EXPECT_EQ(f->lblFichero().Caption(), QStringLiteral("..."));
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 0);

    grabadora.ExpectFile(fichero);
    Pulsar(f->cmd(0));
    EXPECT_EQ(f->lblFichero().Caption(), fichero);
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 2);
    EXPECT_EQ(Recordado(), fichero);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f->cmd(i).Enabled()) << i; // the controls are enabled again after the reading

    grabadora.ExpectFile(QString(), true);
    Pulsar(f->cmd(0));
    EXPECT_EQ(grabadora.eleccion.InitialDir, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 2);
    EXPECT_EQ(grabadora.Count(), 3);
    Pulsar(f->cmd(3)); // exit
    EXPECT_FALSE(f->booActivo);
}

TEST_F(Pantalla, UnArchivoDeInternetSeLeeDeSuCopiaDescomprimidaYSoloSusSubregistros)
{
    QStringList lineas = Etiquetado({Declarante("A"), Operacion("B")});
    lineas << QStringLiteral("<subreg>%1</subreg>").arg(Operacion("C"))   // lower case: a record
           << QStringLiteral(" <SUBREG>%1</SUBREG>").arg(Operacion("D")); // a blank before: not
    Fichero("decl.txt", lineas);
    const QString archivo = Archivo("decl.349", {"decl.txt"});
    auto f = Ventana();
    f->CargarArbol(archivo);
    // Tags point at the lines of the unpacked copy: two heading lines of 23 and 15 bytes, record lines
    // of 528 and the closing line of 16 before the lower-case one.
    const int inicio = 23 + 15 + 1;
    const int linea = 17 + 500 + 9 + 2;
    EXPECT_EQ(Nodos(*f), QStringList({QStringLiteral("K_1 Declarante: A @%1").arg(inicio),
                                      QStringLiteral("K_1>K_2 Operación: B @%1").arg(inicio + linea),
                                      QStringLiteral("K_1>K_3 Operación: C @%1").arg(inicio + 2 * linea + 16)}));
    EXPECT_TRUE(f->booFicheroInternet());
    const QString carpeta = f->strCarpetaTemporal();
    EsCarpetaPrivada(carpeta);
    EXPECT_EQ(f->strFicheroDescomprimido(), QDir(carpeta).filePath("decl.txt"));
    EXPECT_TRUE(QFileInfo::exists(f->strFicheroDescomprimido()));
    EXPECT_EQ(Recordado(), archivo);
    EXPECT_EQ(cajas.Count(), 0);
    // Closing deletes the copy with its folder; nothing was written beside the program.
    EXPECT_TRUE(f->Unload());
    EXPECT_FALSE(QFileInfo::exists(carpeta));
    EXPECT_EQ(f->strCarpetaTemporal(), QString());
    EXPECT_FALSE(QFileInfo::exists(ZipTemp()));
}

TEST_F(Pantalla, UnArchivoConClaveSeAbreConLaClaveDelIni)
{
    Fichero("decl.txt", Etiquetado({Declarante("A")}));
    const QString archivo = Archivo("decl.349", {"decl.txt"}, "s3creta");
    auto f = Ventana();
    cajas.Expect(QStringLiteral("No se ha podido descomprimir"), vb::vbOK, QStringLiteral("Cargar Arbol"));
    f->CargarArbol(archivo);
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 0);
    cajas.VerifyAllShown();

    testing_support::WriteBytes(dir.file("Visor.ini"), "[Visor]\r\nClaveZip=s3creta\r\n");
    f->CargarArbol(archivo);
    EXPECT_EQ(Nodos(*f).size(), 1);
    EXPECT_EQ(cajas.Count(), 1);
}

TEST_F(Pantalla, UnArchivoDePythonYUnFicheroDeInternetSinEmpaquetarSeLeen)
{
    Fichero("decl.txt", Etiquetado({Declarante("A"), Firma("A")}));
    const QString archivo = dir.file("py.349");
    EXPECT_EQ(Ejecutar(dir.path(), QStringLiteral("python3"),
                       {"-c",
                        "import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z: "
                        "z.write('decl.txt', 'interior.txt')",
                        archivo}),
              0);
    EXPECT_EQ(Ejecutar(dir.path(), QStringLiteral("unzip"), {"-tq", archivo}), 0);
    auto f = Ventana();
    f->CargarArbol(archivo);
    EXPECT_EQ(Nodos(*f).size(), 2);
    const QString carpeta = f->strCarpetaTemporal();
    EXPECT_EQ(f->strFicheroDescomprimido(), QDir(carpeta).filePath("interior.txt"));

    // The filing file written unpacked (upper-case extension too) is read where it is, and stays.
    QFile::copy(dir.file("decl.txt"), dir.file("plano.349"));
    f->CargarArbol(dir.file("plano.349"));
    EXPECT_EQ(Nodos(*f).size(), 2);
    EXPECT_TRUE(f->booFicheroInternet());
    EXPECT_EQ(f->strFicheroDescomprimido(), QString());
    EXPECT_FALSE(QFileInfo::exists(carpeta)); // the earlier copy went, with its folder
    QFile::copy(dir.file("decl.txt"), dir.file("PLANO.349"));
    f->CargarArbol(dir.file("PLANO.349"));
    EXPECT_EQ(Nodos(*f).size(), 2);
    EXPECT_TRUE(f->Unload());
    EXPECT_TRUE(QFileInfo::exists(dir.file("plano.349")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("PLANO.349")));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Pantalla, UnArchivoQueSaldriaDeLaCarpetaSeRechazaSinEscribirFuera)
{
    const QString archivo = dir.file("malo.349");
    EXPECT_EQ(
        Ejecutar(dir.path(), QStringLiteral("python3"),
                 {"-c", "import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('../x', 'y')",
                  archivo}),
        0);
    const QStringList antes = QDir(win::ProgramFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    auto f = Ventana();
    cajas.Expect(QStringLiteral("No se ha podido descomprimir"), vb::vbOK, QStringLiteral("Cargar Arbol"));
    f->CargarArbol(archivo);
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 0);
    EXPECT_FALSE(f->booFicheroInternet());
    EXPECT_FALSE(QFileInfo::exists(QDir(win::ProgramFolder()).filePath("x")));
    EXPECT_TRUE(f->Unload());
    EXPECT_EQ(QDir(win::ProgramFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
}

// Of an archive of several entries only the first file is unpacked: the others are never written.
TEST_F(Pantalla, DeUnArchivoDeVariasEntradasSoloSeDescomprimeLaPrimera)
{
    Fichero("a.txt", Etiquetado({Declarante("A")}));
    Fichero("b.txt", {"otro"});
    QDir(dir.path()).mkpath("sub/dentro");
    Fichero("sub/dentro/c.txt", {"más"});
    const QString archivo = Archivo("varios.349", {"a.txt", "b.txt", "sub/dentro/c.txt"});
    auto f = Ventana();
    f->CargarArbol(archivo);
    EXPECT_EQ(Nodos(*f).size(), 1);
    const QString carpeta = f->strCarpetaTemporal();
    EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"a.txt"});
    // The next file removes the unpack folder.
    f->CargarArbol(Fichero("s.txt", {Declarante("B")}));
    EXPECT_FALSE(QFileInfo::exists(carpeta));
    EXPECT_EQ(Temporales(), QStringList{"/DEKOR-" + QString::number(geteuid())});
    f->CargarArbol(archivo);
    EXPECT_TRUE(f->Unload());
    EXPECT_EQ(Temporales(), QStringList{"/DEKOR-" + QString::number(geteuid())});
    EXPECT_EQ(cajas.Count(), 0);
}

// An archive of 165 bytes whose one entry declares 10 GB is refused with its message: nothing of it
// is written, beside the program or in the temporary folder, and the tree stays empty. (An entry
// that gives more than it declares is stopped at the same bound while it is unpacked: the zip
// layer's tests.)
TEST_F(Pantalla, UnArchivoQueDescomprimiriaDemasiadoSeRechaza)
{
    const QString archivo = dir.file("grande.349");
    ASSERT_EQ(Ejecutar(dir.path(), QStringLiteral("python3"),
                       {testing_support::SourceDir() + "/tests/support/declared_size_zip.py", archivo, "decl.txt",
                        "1000", QString::number(qint64(10) << 30)}),
              0);
    EXPECT_LT(QFileInfo(archivo).size(), 1000);
    auto f = Ventana();
    const QStringList antes = QDir(win::ProgramFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    cajas.Expect(QStringLiteral("ocupa más de 200 MB descomprimido"), vb::vbOK, QStringLiteral("Cargar Arbol"));
    f->CargarArbol(archivo);
    cajas.VerifyAllShown();
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 0);
    EXPECT_FALSE(f->booFicheroInternet());
    EXPECT_EQ(f->strFicheroDescomprimido(), QString());
    EXPECT_EQ(f->strCarpetaTemporal(), QString());
    EXPECT_EQ(Temporales(), QStringList{"/DEKOR-" + QString::number(geteuid())});
    EXPECT_EQ(QDir(win::ProgramFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
    EXPECT_TRUE(f->Unload());
}

// A ZIP_TEMP beside the program that is a link to another folder is never written through.
TEST_F(Pantalla, UnZipTempQueEsUnEnlaceNoSeUsa)
{
    QDir(dir.path()).mkdir("otra");
    ASSERT_TRUE(QFile::link(dir.file("otra"), ZipTemp()));
    Fichero("decl.txt", Etiquetado({Declarante("A")}));
    const QString archivo = Archivo("decl.349", {"decl.txt"});
    auto f = Ventana();
    f->CargarArbol(archivo);
    EXPECT_EQ(Nodos(*f).size(), 1);
    EXPECT_TRUE(f->Unload());
    EXPECT_TRUE(QDir(dir.file("otra")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Pantalla, MostrarLeeElUltimoFicheroAlActivarseYEsperaAQueSeCierre)
{
    const QString fichero = Fichero("s.txt", {Declarante("A"), Operacion("B")});
    testing_support::WriteBytes(dir.file("Visor.ini"), ("[Visor]\r\nFichero=" + fichero + "\r\n").toUtf8());
    QStringList vistos;
    QString etiqueta;
    QTimer::singleShot(0, [&] {
        for (forms::Form* form : forms::Form::Forms())
            if (auto* f = dynamic_cast<F_PANTALLA_VISOR*>(form)) {
                // As a user's click: the window is activated and its tree is awaited (on an X server
                // the window manager activates it some time later).
                f->Window()->raise();
                f->Window()->activateWindow();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !Nodos(*f).isEmpty(); }, 5000));
                // The tree fits its column once the pass that filled it is over, as the user sees it.
                QCoreApplication::processEvents();
                vistos = Nodos(*f);
                etiqueta = f->lblFichero().Caption();
                Pulsar(f->cmd(3));
            }
    });
    visor->Mostrar();
    EXPECT_EQ(etiqueta, fichero);
    EXPECT_EQ(vistos, QStringList({"K_1 Declarante: A @1", "K_1>K_2 Operación: B @503"}));
    for (forms::Form* form : forms::Form::Forms())
        EXPECT_EQ(dynamic_cast<F_PANTALLA_VISOR*>(form), nullptr);
}

// Escape closes the viewer as its Salir does, and Mostrar returns.
TEST_F(Pantalla, EscapeCierraElVisor)
{
    bool abierto = true;
    {
        testing_support::DialogDriver conductor;
        conductor.ThenWindow<F_PANTALLA_VISOR>(QStringLiteral("F_PANTALLA_VISOR"),
                                               std::function<void(F_PANTALLA_VISOR&)>([&](F_PANTALLA_VISOR& f) {
                                                   testing_support::FocusKeyClick(f.Window(), Qt::Key_Escape);
                                                   abierto = f.IsLoaded();
                                                   if (abierto)
                                                       f.Unload();
                                               }));
        visor->Mostrar();
    }
    EXPECT_FALSE(abierto) << "Escape left the viewer open";
}

TEST_F(Pantalla, UnUltimoFicheroQueYaNoEstaDejaLosPuntosYElArbolVacio)
{
    testing_support::WriteBytes(dir.file("Visor.ini"), ("[Visor]\r\nFichero=" + dir.file("ido.txt") + "\r\n").toUtf8());
    auto f = Ventana();
    f->Show();
    f->Window()->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(f->lblFichero().Caption(), QStringLiteral("..."));
    EXPECT_EQ(f->Arbol().GetNodes().Count(), 0);
    EXPECT_EQ(cajas.Count(), 0);
    f->Unload();
}

} // namespace

namespace {

// The file chooser's words for a folder, a file without an extension and one with it, in a language
// ("TXT_CAS", "TXT_EUS") of the message table.
forms::DialogTexts TextosDelSelector(const QString& bdl, const char* columna)
{
    forms::DialogTexts textos;
    const QStringList palabras = testing_support::ReadRows(
        bdl, QStringLiteral("SELECT %1 FROM MENSAJES WHERE OBJETO = 'DLG' AND CODIGO IN ('17', '18', '19') "
                            "ORDER BY CODIGO")
                 .arg(QString::fromLatin1(columna)));
    EXPECT_EQ(palabras.size(), 3) << columna;
    if (palabras.size() == 3) {
        textos.folder = palabras[0];
        textos.file = palabras[1];
        textos.fileOfType = palabras[2];
    }
    return textos;
}

// The texts of a row's name and type cells in the chooser's list, and whether the name fits its cell.
struct FilaSelector {
    QString nombre, tipo;
    bool nombreEntero = false;
};

FilaSelector Fila(const QTreeView& lista, const QFileSystemModel& modelo, const QString& ruta)
{
    FilaSelector fila;
    const QModelIndex nombre = modelo.index(ruta, 0);
    if (!nombre.isValid())
        return fila;
    fila.nombre = nombre.data().toString();
    fila.tipo = nombre.siblingAtColumn(2).data().toString();
    QStyleOptionViewItem opcion;
    opcion.initFrom(&lista);
    opcion.rect = lista.visualRect(nombre);
    opcion.text = fila.nombre;
    opcion.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    opcion.decorationSize = lista.iconSize().isValid() ? lista.iconSize() : QSize(16, 16);
    const QRect sitio = lista.style()->subElementRect(QStyle::SE_ItemViewItemText, &opcion, &lista);
    const int margen = lista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &lista) + 1;
    fila.nombreEntero = lista.fontMetrics().horizontalAdvance(fila.nombre) <= sitio.width() - 2 * margen &&
                        opcion.rect.right() <= lista.viewport()->width();
    return fila;
}

} // namespace

// The chooser of Buscar lists a folder's entries with their names whole, the heading "Nombre" too,
// and its type column in the program's language: "Carpeta" and "Archivo 349" in Spanish, "Karpeta"
// and "349 fitxategia" in Basque.
TEST_F(Pantalla, ElSelectorDeBuscarMuestraLosNombresEnterosYLosTiposEnElIdiomaDelPrograma)
{
    const QString carpeta = dir.file(QStringLiteral("presentaciones"));
    ASSERT_TRUE(QDir().mkpath(carpeta + QStringLiteral("/Copias del primer trimestre")));
    const QString largo = QStringLiteral("DECLARACION_RECAPITULATIVA_B12345678_2012.349");
    const QString sinExtension = QStringLiteral("DEKOR12");
    const QString fichero = Fichero(QStringLiteral("presentaciones/") + largo, {Declarante("A"), Operacion("B")});
    ASSERT_TRUE(QFile::copy(fichero, carpeta + QLatin1Char('/') + sinExtension));
    auto f = Ventana();
    f->Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(f->Window()));
    {
        // A file read from the folder: Buscar opens there.
        GrabadoraEleccion grabadora;
        grabadora.ExpectFile(fichero);
        Pulsar(f->cmd(0));
    }
    const forms::DialogTexts antes = forms::CurrentDialogTexts();
    const struct {
        const char* locale;
        const char* columna;
        QString carpeta, fichero, sinExtension;
    } idiomas[] = {
        {"es", "TXT_CAS", QStringLiteral("Carpeta"), QStringLiteral("Archivo 349"), QStringLiteral("Archivo")},
        {"eu", "TXT_EUS", QStringLiteral("Karpeta"), QStringLiteral("349 fitxategia"), QStringLiteral("Fitxategia")},
    };
    auto servicio = vb::SetMessageService(std::make_unique<forms::ServicioMensajesQt>());
    for (const auto& idioma : idiomas) {
        SCOPED_TRACE(idioma.locale);
        forms::SetDialogLanguage(QString::fromLatin1(idioma.locale), TextosDelSelector(bdl, idioma.columna));
        bool mostrado = false, cerrado = false;
        FilaSelector filaCarpeta, filaLarga, filaSinExtension;
        QString cabecera;
        bool cabeceraEntera = false;
        // The chooser is looked at once it is up: the key that presses Buscar may wait for the window
        // to take the keys first.
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* selector = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!selector)
                return;
            espera.stop();
            mostrado = testing_support::WaitUntilActive(selector);
            auto* modelo = selector->findChild<QFileSystemModel*>();
            QTreeView* lista = nullptr;
            for (QTreeView* t : selector->findChildren<QTreeView*>())
                if (t->isVisible())
                    lista = t;
            if (mostrado && modelo && lista) {
                const auto leer = [&] {
                    filaCarpeta = Fila(*lista, *modelo, carpeta + QStringLiteral("/Copias del primer trimestre"));
                    filaLarga = Fila(*lista, *modelo, carpeta + QLatin1Char('/') + largo);
                    filaSinExtension = Fila(*lista, *modelo, carpeta + QLatin1Char('/') + sinExtension);
                    cabecera = modelo->headerData(0, Qt::Horizontal).toString();
                    cabeceraEntera = lista->header()->sectionSize(0) >= lista->header()->sectionSizeHint(0);
                    return filaCarpeta.nombreEntero && filaLarga.nombreEntero && filaSinExtension.nombreEntero &&
                           !filaLarga.tipo.isEmpty() && !filaCarpeta.tipo.isEmpty() && cabeceraEntera;
                };
                (void)QTest::qWaitFor(leer, testing_support::kXServerWait);
            }
            cerrado = testing_support::FocusKeyClick(selector, Qt::Key_Escape) &&
                      QTest::qWaitFor([&] { return !selector->isVisible(); }, testing_support::kXServerWait);
            if (!cerrado)
                selector->reject();
        });
        espera.start();
        Pulsar(f->cmd(0));
        espera.stop();
        EXPECT_TRUE(mostrado) << "no chooser was shown";
        EXPECT_TRUE(cerrado) << "Escape did not close the chooser";
        EXPECT_EQ(filaLarga.nombre, largo);
        EXPECT_TRUE(filaLarga.nombreEntero) << "the name is cut";
        EXPECT_TRUE(filaCarpeta.nombreEntero) << "the folder's name is cut";
        EXPECT_TRUE(filaSinExtension.nombreEntero) << "the name is cut";
        EXPECT_TRUE(cabeceraEntera) << "the heading \"" << cabecera.toStdString() << "\" is cut";
        EXPECT_EQ(filaCarpeta.tipo, idioma.carpeta);
        EXPECT_EQ(filaLarga.tipo, idioma.fichero);
        EXPECT_EQ(filaSinExtension.tipo, idioma.sinExtension);
        EXPECT_EQ(f->lblFichero().Caption(), fichero) << "the cancelled choice changed the file";
    }
    vb::SetMessageService(std::move(servicio));
    forms::SetDialogLanguage(QStringLiteral("es"), antes);
    Pulsar(f->cmd(3));
}
