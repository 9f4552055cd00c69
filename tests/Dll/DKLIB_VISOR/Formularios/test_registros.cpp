// The record field grid and the viewer window's show and print commands, offscreen: the grid of a
// record (titles by language, hidden fields, short records, formats without fields, the total, the
// margins kept on resizing), the record of the selected node shown from a support file and from the
// unpacked copy of a filing file, the boxes of no selection and of a file gone, the listing printed on
// a recording printer and on a PDF read back by pdftotext, and the export opened once written.
#include "VisorFixture.h"

#include "DKLIB_VISOR/Formularios/F_DatoFormat.h"
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Printer.h"
#include "forms/TreeView.h"
#include "support/Activation.h"
#include "support/Databases.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "win/DocumentOpener.h"
#include "win/Folders.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeySequence>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace visor_pruebas;
using DKLIB_VISOR_Formularios::F_DatoFormat;
using DKLIB_VISOR_Formularios::F_PANTALLA_VISOR;

namespace {

void PulsarBoton(forms::CommandButton& boton)
{
    testing_support::KeyClick(boton.Button(), Qt::Key_Space);
}

// The rows of a grid, cells joined by "|".
QStringList Filas(const forms::FlexGrid& g)
{
    QStringList filas;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList celdas;
        for (int c = 0; c < g.Cols(); ++c)
            celdas << g.TextMatrix(r, c);
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

// What a grid window showed while it was open.
struct GridVisto {
    bool abierto = false;
    QString titulo;
    QStringList filas;
};

// Watches for the record field grid: notes what it shows and closes it.
class Vigia {
public:
    Vigia()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (forms::Form* form : forms::Form::Forms())
                if (auto* g = dynamic_cast<F_DatoFormat*>(form); g && g->IsVisible()) {
                    visto.abierto = true;
                    visto.titulo = g->Caption();
                    visto.filas = Filas(g->GridValorCampo());
                    g->Unload();
                }
        });
        m_timer.start(10);
    }
    GridVisto visto;

private:
    QTimer m_timer;
};

class Registros : public VisorFixture {
protected:
    void SetUp() override
    {
        VisorFixture::SetUp();
        ASSERT_TRUE(Inicializar());
    }

    // The grid of the record, loaded and not shown.
    std::unique_ptr<F_DatoFormat> Grid(const QString& registro, const QString& nombre = QStringLiteral("Nodo"))
    {
        auto g = std::make_unique<F_DatoFormat>();
        g->objVisor = visor.get();
        g->strNombre = nombre;
        g->strRegistro = registro;
        g->Load();
        return g;
    }

    std::unique_ptr<F_PANTALLA_VISOR> Ventana()
    {
        auto f = std::make_unique<F_PANTALLA_VISOR>();
        f->objVisor = visor.get();
        f->Load();
        return f;
    }

    // Reads the file into the window as the user does: browse, and the file chosen.
    void Abrir(F_PANTALLA_VISOR& f, const QString& fichero)
    {
        cajas.ExpectFile(fichero);
        PulsarBoton(f.cmd(0));
        cajas.Clear();
    }

    // A viewer over a scratch format table of formats "1" (a type, a hidden field and a long text)
    // and "2" (a type and a short code), its records still of the viewer's types.
    void FormatosDePrueba()
    {
        QStringList sentencias{QStringLiteral(
            "CREATE TABLE [MI_PRUEBA] ([TIPO_REG] TEXT(20) NOT NULL, [ORDEN] LONG NOT NULL, [NOMBRE] TEXT(50), "
            "[LONGITUD] LONG, [TIPO_DATO] TEXT(20), [TIPO_VISOR] TEXT(100), [OBJETO] TEXT(50), "
            "[PROPIEDAD] TEXT(50), [CONTADOR] TEXT(10), [OBLIGATORIO] TEXT(1), [VAL_DEF] TEXT(255), "
            "[DESCRIPCION] TEXT(255), [DEFINE_REG] TEXT(1), CONSTRAINT [PK] PRIMARY KEY ([TIPO_REG], [ORDEN]))")};
        const char* const filas[] = {"'1', 1, 'TIPO_REG', 1, 'NUM', NULL, 1, 'N', '1', 'S', 'Tipo'",
                                     "'1', 2, 'SECRETO', 3, 'TXT', 'NUMERO, oculto ,', 2, 'N', NULL, 'N', 'Secreto'",
                                     "'1', 3, 'TEXTO', 1230, 'TXT', NULL, 3, 'N', NULL, 'N', 'Texto largo'",
                                     "'2', 1, 'TIPO_REG', 1, 'NUM', NULL, 4, 'N', '2', 'S', 'Tipo'",
                                     "'2', 2, 'CODIGO', 5, 'TXT', 'CODIGO_DER,', 5, 'N', NULL, 'N', 'Código'"};
        for (const char* fila : filas)
            sentencias << QStringLiteral("INSERT INTO [MI_PRUEBA] ([TIPO_REG], [ORDEN], [NOMBRE], [LONGITUD], "
                                         "[TIPO_DATO], [TIPO_VISOR], [CONTADOR], [OBLIGATORIO], [VAL_DEF], "
                                         "[DEFINE_REG], [DESCRIPCION]) VALUES (%1)")
                              .arg(QString::fromUtf8(fila));
        testing_support::ExecuteIn(bdl, sentencias);
        visor = NuevoVisor();
        visor->strTablaFormatoEntrada = QStringLiteral("MI_PRUEBA");
        ASSERT_TRUE(Inicializar());
    }
};

TEST_F(Registros, LaRejillaSeConstruyeDesdeSuTabla)
{
    F_DatoFormat diseno;
    EXPECT_TRUE(testing_support::MatchesTable(diseno, F_DatoFormat::Controles));
    EXPECT_EQ(diseno.ScaleWidth(), 9375);
    EXPECT_EQ(diseno.ScaleHeight(), 4905);
}

TEST_F(Registros, UnaOperacionFilaPorCampoConSuLongitudYElTotal)
{
    auto g = Grid(Operacion("B"), QStringLiteral("Operación: B"));
    EXPECT_EQ(g->Caption(), QStringLiteral("Campos del registro Operación: B"));
    const forms::FlexGrid& grid = g->GridValorCampo();
    const QStringList filas = Filas(grid);
    ASSERT_EQ(filas.size(), 12); // the titles and the eleven fields of an operation
    EXPECT_EQ(filas[0], QStringLiteral("Campo|Longitud|Valor"));
    EXPECT_EQ(filas[1], QStringLiteral("Tipo de registro|1|2"));
    EXPECT_EQ(filas[7], QStringLiteral("NIF del operador intracomunitario|15|B              "));
    EXPECT_EQ(filas[10], QStringLiteral("Base imponible|13|0000000012345"));
    EXPECT_EQ(filas[11].section(QLatin1Char('|'), 1, 1), QStringLiteral("354"));
    // The names' column widens to its longest name; the others keep their widths.
    const QFontMetrics medida(grid.Widget()->font());
    EXPECT_GE(grid.ColWidth(0), (medida.horizontalAdvance(QStringLiteral("NIF del operador intracomunitario")) + 8) *
                                    forms::TwipsPerPixel);
    const int anchos[] = {1600, 1600, 20100};
    const int alineaciones[] = {forms::flexAlignLeftCenter, forms::flexAlignCenterTop, forms::flexAlignLeftCenter};
    for (int c = 0; c < 3; ++c) {
        if (c > 0) {
            EXPECT_EQ(grid.ColWidth(c), anchos[c]) << c;
        }
        EXPECT_EQ(grid.ColAlignment(c), alineaciones[c]) << c;
    }
    EXPECT_EQ(g->lblLongitud().Caption(), QStringLiteral("Longitud del registro: 500 Caracteres."));
    // The first field is selected across the row.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.ColSel(), 2);
    EXPECT_EQ(cajas.Count(), 0);
}

// Short names keep the design's column; Escape closes the window, which has no button.
TEST_F(Registros, NombresCortosYEscapeCierra)
{
    FormatosDePrueba();
    auto g = Grid(QStringLiteral("1abchola"));
    EXPECT_EQ(g->GridValorCampo().ColWidth(0), 1600);
    g->Show();
    ASSERT_TRUE(testing_support::ActivateAsAClick(g->Window()));
    testing_support::FocusKeyClick(g->Window(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(g->IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Registros, EnEuskeraLosTitulosYLaUnidad)
{
    visor = NuevoVisor();
    visor->strIdioma = QStringLiteral("E");
    ASSERT_TRUE(Inicializar());
    auto g = Grid(Declarante("A"));
    EXPECT_EQ(Filas(g->GridValorCampo())[0], QStringLiteral("Eremua|Luzera|Balioa"));
    EXPECT_EQ(g->lblLongitud().Caption(), QStringLiteral("Erregistroaren luzera: 500 Karaktere."));
    EXPECT_TRUE(g->Caption().startsWith(QStringLiteral("Erregistroaren eremuak ")));
}

TEST_F(Registros, UnCampoOcultoUnRegistroCortoYElTotalDelFormato)
{
    FormatosDePrueba();
    // The record ends four characters into its long text.
    auto g = Grid(QStringLiteral("1abchola"));
    EXPECT_EQ(Filas(g->GridValorCampo()),
              QStringList({"Campo|Longitud|Valor", "Tipo|1|1", "|3|", "Texto largo|4|hola"}));
    EXPECT_EQ(g->lblLongitud().Caption(), QStringLiteral("Longitud del registro: 1.234 Caracteres."));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Registros, UnFormatoSinCamposDejaLaFilaVaciaYTotalCero)
{
    FormatosDePrueba();
    // A record that fits no format is taken under "9", here a format without fields.
    ASSERT_TRUE(visor->GesFicheros->booAgregarFormato(QStringLiteral("9")));
    auto g = Grid(QStringLiteral("xyz"));
    EXPECT_EQ(Filas(g->GridValorCampo()), QStringList({"Campo|Longitud|Valor", "||"}));
    EXPECT_EQ(g->lblLongitud().Caption(), QStringLiteral("Longitud del registro: 0 Caracteres."));
}

TEST_F(Registros, AlCambiarDeTamanoLaRejillaGuardaSusMargenesYLaEtiquetaNoSeMueve)
{
    auto g = Grid(Declarante("A"));
    g->Show();
    // As in the viewer's resize: framed before the move, the layout read once its place has settled.
    ASSERT_TRUE(testing_support::Framed(g->Window()));
    const int ancho = g->Width(), alto = g->Height();
    g->Move(g->Left(), g->Top(), ancho + 1500, alto + 900);
    ASSERT_TRUE(testing_support::WaitUntilSettled(g->Window()));
    EXPECT_EQ(g->Width(), ancho + 1500);
    EXPECT_EQ(g->Height(), alto + 900);
    EXPECT_EQ(g->GridValorCampo().Width(), 9135 + 1500);
    EXPECT_EQ(g->GridValorCampo().Height(), 4305 + 900);
    EXPECT_EQ(g->lblLongitud().Left(), 120);
    EXPECT_EQ(g->lblLongitud().Top(), 120);
    g->Unload();
}

TEST_F(Registros, MostrarAbreLaRejillaDelNodoElegidoYDevuelveElFocoAlArbol)
{
    auto f = Ventana();
    f->Show();
    Abrir(*f, Fichero("s.txt", {Declarante("A"), Operacion("B"), Rectificacion("C")}));
    forms::Node* nodo = f->Arbol().GetNodes().All().at(2);
    f->Arbol().SetSelectedItem(nodo);
    Vigia vigia;
    PulsarBoton(f->cmd(1));
    EXPECT_TRUE(vigia.visto.abierto);
    EXPECT_EQ(vigia.visto.titulo, QStringLiteral("Campos del registro Rectificación: C"));
    ASSERT_EQ(vigia.visto.filas.size(), 16);
    EXPECT_EQ(vigia.visto.filas[13], QStringLiteral("Base imponible rectificada|13|0000000000100"));
    EXPECT_EQ(f->Window()->focusWidget(), f->Arbol().Tree());
    EXPECT_EQ(cajas.Count(), 0);
    f->Unload();
}

// The record chosen in the tree is shown by keys as by the show button: Space or Enter on the tree,
// and Alt and the access letter of the show button's label ("&Mostrar", "&Erakutsi"), typed as the
// keyboard sends them; the tree keeps the focus.
TEST_F(Registros, EspacioOIntroEnElArbolYLaLetraDeMostrarMuestranElRegistro)
{
    const struct Caso {
        const char* idioma;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } casos[] = {{"C", Qt::Key_Space, Qt::NoModifier}, {"C", Qt::Key_Return, Qt::NoModifier},
                 {"C", Qt::Key_M, Qt::AltModifier},    {"E", Qt::Key_E, Qt::AltModifier}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.idioma << " " << QKeySequence(c.tecla | c.modificadores).toString().toStdString());
        visor = NuevoVisor();
        visor->strIdioma = QString::fromLatin1(c.idioma);
        ASSERT_TRUE(Inicializar());
        auto f = Ventana();
        f->Show();
        Abrir(*f, Fichero("s.txt", {Declarante("A"), Operacion("B")}));
        f->Arbol().SetSelectedItem(f->Arbol().GetNodes().All().at(1));
        ASSERT_TRUE(testing_support::ActivateAsAClick(f->Window()));
        f->Arbol().SetFocus();
        Vigia vigia;
        ASSERT_TRUE(testing_support::WindowKeyClick(f->Window(), c.tecla, c.modificadores));
        EXPECT_TRUE(QTest::qWaitFor([&] { return vigia.visto.abierto; }, testing_support::kXServerWait));
        EXPECT_TRUE(vigia.visto.titulo.endsWith(QStringLiteral(": B"))) << vigia.visto.titulo.toStdString();
        EXPECT_EQ(f->Window()->focusWidget(), f->Arbol().Tree());
        EXPECT_EQ(cajas.Count(), 0);
        f->Unload();
    }
}

// Each picture button has the access letter of the label beside it, in either language, and no two
// share one.
TEST_F(Registros, CadaBotonTieneLaLetraDeSuEtiqueta)
{
    const struct Caso {
        const char* idioma;
        const char* letras; // browse, show, exit, print
    } casos[] = {{"C", "BMSI"}, {"E", "BERI"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        visor = NuevoVisor();
        visor->strIdioma = QString::fromLatin1(c.idioma);
        ASSERT_TRUE(Inicializar());
        auto f = Ventana();
        for (int i = 0; i < 4; ++i) {
            const QString caption = f->CtlAs<forms::Label>(QStringLiteral("Lbl"), i).Caption();
            EXPECT_EQ(QKeySequence::mnemonic(caption), QKeySequence(QStringLiteral("Alt+") + QLatin1Char(c.letras[i])))
                << caption.toStdString();
        }
        f->Unload();
    }
}

TEST_F(Registros, MostrarSinNodoElegidoOConElFicheroIdo)
{
    auto f = Ventana();
    f->Show();
    Vigia vigia;
    cajas.Expect(QStringLiteral("Seleccione un registro del árbol."), vb::vbOK,
                 QStringLiteral("Visor de ficheros de declaración"));
    PulsarBoton(f->cmd(1));
    cajas.VerifyAllShown();

    const QString fichero = Fichero("s.txt", {Declarante("A")});
    Abrir(*f, fichero);
    f->Arbol().SetSelectedItem(f->Arbol().GetNodes().All().at(0));
    QFile::remove(fichero);
    // Its failure is told under the viewer's title.
    cajas.Expect(QString(), vb::vbOK, f->Caption());
    PulsarBoton(f->cmd(1));
    cajas.VerifyAllShown();
    EXPECT_FALSE(vigia.visto.abierto);
    EXPECT_EQ(f->Window()->focusWidget(), f->Arbol().Tree());
    f->Unload();
}

TEST_F(Registros, DeUnArchivoDeInternetSeMuestraSuCopiaDescomprimida)
{
    QStringList lineas{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<DECLARACION>")};
    for (const QString& r : {Declarante("A"), Operacion("B")})
        lineas << QStringLiteral("<SUBREG>%1</SUBREG>").arg(r);
    lineas << QStringLiteral("</DECLARACION>");
    Fichero("decl.txt", lineas);
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    zip.start(QStringLiteral("zip"), {"-q", "decl.349", "decl.txt"});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);
    QFile::remove(dir.file("decl.txt"));

    auto f = Ventana();
    f->Show();
    Abrir(*f, dir.file("decl.349"));
    ASSERT_TRUE(f->booFicheroInternet());
    f->Arbol().SetSelectedItem(f->Arbol().GetNodes().All().at(1));
    Vigia vigia;
    PulsarBoton(f->cmd(1));
    ASSERT_TRUE(vigia.visto.abierto);
    EXPECT_EQ(vigia.visto.filas[7], QStringLiteral("NIF del operador intracomunitario|15|B              "));
    EXPECT_EQ(cajas.Count(), 0);
    f->Unload();
}

// A word of a line and the column it starts at.
struct Palabra {
    QString texto;
    qsizetype columna;
};
QList<Palabra> Palabras(const QString& linea)
{
    QList<Palabra> palabras;
    for (qsizetype i = 0; i < linea.size();) {
        if (linea[i] == u' ') {
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        while (i < linea.size() && linea[i] != u' ')
            ++i;
        palabras.append({linea.mid(inicio, i - inicio), inicio});
    }
    return palabras;
}

// Recording printers for one test; the current printer is the default one again afterwards.
struct Impresoras {
    explicit Impresoras(QStringList nombres = {QStringLiteral("Oficina")})
    {
        auto p = std::make_unique<forms::RecordingPrinterProvider>(std::move(nombres));
        log = p->Log();
        previo = forms::SetPrinterProvider(std::move(p));
    }
    ~Impresoras()
    {
        forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>());
        forms::SetPrinterProvider(std::move(previo));
    }
    std::shared_ptr<forms::PrintLog> log;
    std::unique_ptr<forms::PrinterProvider> previo;
};

TEST_F(Registros, ImprimirUnDocumentoApaisadoDeCabecerasEnNegritaYRegistros)
{
    Impresoras impresoras;
    visor->lngTamaño = 9;
    auto f = Ventana();
    f->Show();
    PulsarBoton(f->cmd(2)); // an empty tree prints nothing
    EXPECT_TRUE(impresoras.log->documents.isEmpty());

    Abrir(*f, Fichero("s.txt", {Declarante("A"), Operacion("B"), Operacion("C"), Declarante("D")}));
    PulsarBoton(f->cmd(2));
    ASSERT_EQ(impresoras.log->documents.size(), 1);
    const forms::PrintedDocument& doc = impresoras.log->documents[0];
    EXPECT_TRUE(doc.ended);
    for (int o : doc.orientations)
        EXPECT_EQ(o, forms::vbPRORLandscape);
    // Three blocks of a heading, an underline and their records; the empty lines only move down.
    ASSERT_EQ(doc.texts.size(), 10);
    const int cabeceras[] = {0, 1, 3, 4, 7, 8};
    for (int i = 0; i < doc.texts.size(); ++i) {
        const forms::PrintedText& t = doc.texts[i];
        const bool cabecera = std::find(std::begin(cabeceras), std::end(cabeceras), i) != std::end(cabeceras);
        EXPECT_EQ(t.bold, cabecera) << i;
        EXPECT_EQ(t.fontSize, 9) << i;
        EXPECT_EQ(t.fontName, QStringLiteral("Courier New")) << i;
        EXPECT_EQ(t.orientation, forms::vbPRORLandscape) << i;
    }
    EXPECT_TRUE(doc.texts[1].text.startsWith(QStringLiteral(" ---")));
    EXPECT_TRUE(doc.texts[5].text.startsWith(QStringLiteral("  2 349 2012")));
    EXPECT_TRUE(doc.texts[5].text.contains(QStringLiteral(" 123,45 ")));
    EXPECT_EQ(cajas.Count(), 0);
    f->Unload();
}

TEST_F(Registros, SinImpresorasElErrorDeLaImpresoraYNadaMas)
{
    Impresoras impresoras{QStringList()};
    auto f = Ventana();
    f->Show();
    Abrir(*f, Fichero("s.txt", {Declarante("A")}));
    // Titled as the viewer is, not with the command's inner name.
    cajas.Expect(QString(), vb::vbOK, f->Caption());
    EXPECT_EQ(f->Caption(), QStringLiteral("Visor de ficheros de declaración"));
    PulsarBoton(f->cmd(2));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    f->Unload();
}

TEST_F(Registros, ElListadoImpresoSeLeeDelPdfEnSusColumnas)
{
    Impresoras impresoras;
    const QString pdf = dir.file("listado.pdf");
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    // At 5 points a declarant's line fits across the landscape page.
    visor->lngTamaño = 5;
    const QString fichero = Fichero("s.txt", {Declarante("B"), Operacion("C"), Operacion("D"), Rectificacion("E")});
    auto f = Ventana();
    f->Show();
    Abrir(*f, fichero);
    PulsarBoton(f->cmd(2));
    f->Unload();

    // The same listing written to a file is the reference: 5 points of Courier are 3 points a character.
    visor->booImprimiraFic = true;
    visor->strRutaFicImp = dir.path();
    auto abridor = std::make_unique<win::RecordingDocumentOpener>();
    const auto abiertos = abridor->Opened();
    auto previo = win::SetDocumentOpener(std::move(abridor));
    vb::SetNow(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)));
    auto g = Ventana();
    g->Show();
    Abrir(*g, fichero);
    PulsarBoton(g->cmd(2));
    g->Unload();
    vb::SetNow(QDateTime());
    win::SetDocumentOpener(std::move(previo));
    const QString exportado = dir.file("VISOR/B_20120304050607.txt");
    EXPECT_EQ(*abiertos, QStringList{exportado});
    QStringList esperadas;
    for (const QString& l : vb::CodePage::FromWindows1252(testing_support::ReadBytes(exportado)).split("\r\n"))
        if (!l.trimmed().isEmpty())
            esperadas << vb::RTrim(l);

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", "-fixed", "3", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList leidas;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (!l.trimmed().isEmpty())
            leidas << l;
    ASSERT_EQ(leidas.size(), esperadas.size()) << leidas.join(u'\n').toStdString();
    // Every word of a line stands in the column the listing gives it (pdftotext rounds a position to
    // the nearest column: one either way).
    const qsizetype margen = leidas[0].indexOf(u'T') - 1;
    for (int i = 0; i < esperadas.size(); ++i) {
        const QList<Palabra> esperada = Palabras(esperadas[i]);
        const QList<Palabra> leida = Palabras(leidas[i].mid(margen));
        ASSERT_EQ(leida.size(), esperada.size()) << "línea " << i + 1 << ": " << leidas[i].toStdString();
        for (int k = 0; k < esperada.size(); ++k) {
            EXPECT_EQ(leida[k].texto, esperada[k].texto) << "línea " << i + 1;
            EXPECT_LE(std::abs(leida[k].columna - esperada[k].columna), 1)
                << "línea " << i + 1 << ": " << esperada[k].texto.toStdString();
        }
    }
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
