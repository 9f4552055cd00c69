/*
 * Shows a declaration file as a tree of records and opens, prints or exports what was read. A file
 * name comes from the browse dialog or from the INI file and goes through
 * LeerConControlesDeshabilitados to CargarArbol, which turns each accepted line into a node whose
 * Tag is the line's position in the file. MostrarRegistro and Imprimir read the file again through
 * FicheroLeido, so the unpacked copy has to stay on disk as long as its tree is shown. objVisor
 * answers what a record is and must be set before the window loads.
 */
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"

#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/IconosDibujados.h"
#include "Comun/Formularios/VUV_BAS_Formularios.h"
#include "Comun/Formularios/VUV_IMP.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_VISOR/Componente.h"
#include "DKLIB_VISOR/Formularios/F_DatoFormat.h"
#include "DKLIB_VISOR/Formularios/clsVisor.h"
#include "DKLIB_VISOR/LineReader.h"
#include "DKLIB_VISOR/ListingExport.h"
#include "DKLIB_VISOR/ViewerSettings.h"
#include "DKLIB_VISOR/ZipSignature.h"
#include "DKLIB_VISOR/strRegistroXML.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Printer.h"
#include "forms/TreeView.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"
#include "zip/Archive.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>

namespace DKLIB_VISOR_Formularios {

namespace {

using namespace forms::kind;

// The window's controls, parents before children, with position and size as left, top, width and
// height. The label numbers do not follow the button numbers: label 2 stands beside button 3 and
// label 3 beside button 2, so the constructor pairs them through a small table. A Tag such as
// M_LBLBUSCAR is a message code, and the captions ending in an underscore are what the label holds
// until the messages are loaded.
constexpr forms::ControlDef kControles[] = {
    {"Fra", -1, Frame, {}, {0, 0, 8385, 4635}, {{"Caption", ""}, {"TabIndex", 0}}},
    {"Arbol", -1, TreeView, {"Fra"}, {120, 240, 6345, 4125}, {{"TabIndex", 1}}},
    {"lblFichero", -1, Label, {"Fra"}, {120, 4410, 6345, 165}, {{"Caption", "..."}, {"FontSize", 6.75}}},
    {"fraBotones", -1, Frame, {"Fra"}, {6585, 120, 1740, 4155}, {{"Caption", ""}, {"TabIndex", 2}}},
    {"cmd", 0, CommandButton, {"fraBotones"}, {60, 180, 375, 390}, {{"Caption", ""}, {"TabIndex", 3}}},
    {"Lbl", 0, Label, {"fraBotones"}, {495, 270, 1200, 255}, {{"Caption", "Buscar_"}, {"Tag", "M_LBLBUSCAR"}}},
    {"cmd", 1, CommandButton, {"fraBotones"}, {60, 705, 375, 390}, {{"Caption", ""}, {"TabIndex", 4}}},
    {"Lbl", 1, Label, {"fraBotones"}, {495, 795, 1200, 255}, {{"Caption", "Mostrar_"}, {"Tag", "M_LBLMOSTRAR"}}},
    {"cmd", 3, CommandButton, {"fraBotones"}, {60, 1215, 375, 390}, {{"Caption", ""}, {"Cancel", true}, {"TabIndex", 5}}},
    {"Lbl", 2, Label, {"fraBotones"}, {495, 1305, 1200, 255}, {{"Caption", "Salir_"}, {"Tag", "M_LBLSALIR"}}},
    {"cmd", 2, CommandButton, {"fraBotones"}, {60, 2160, 375, 390}, {{"Caption", ""}, {"TabIndex", 6}}},
    {"Lbl", 3, Label, {"fraBotones"}, {495, 2220, 1200, 255}, {{"Caption", "Imprimir_"}, {"Tag", "M_LBLIMPRIMIR"}}},
    {"ImageList1", -1, ImageList, {}, {}, {}},
};

// The picture of the exit button, button 3: a brown door with a black knob, drawn in code.
QPixmap ImagenPuerta()
{
    return Comun_Formularios::IconoDibujado([](QPainter& p) {
        p.setPen(QColor(90, 50, 10));
        p.setBrush(QColor(170, 110, 50));
        p.drawRect(4, 1, 8, 14);
        p.setBrush(Qt::black);
        p.drawEllipse(9, 8, 2, 2);
    });
}

// The picture of a record node, a sheet with three lines of text. It is the first image added to
// ImageList1, and CargarArbol refers to it by that number, 1, when it adds a node.
QPixmap ImagenRegistro()
{
    return Comun_Formularios::IconoDibujado([](QPainter& p) {
        p.setPen(QColor(60, 60, 120));
        p.setBrush(QColor(220, 225, 250));
        p.drawRect(2, 1, 11, 14);
        p.drawLine(4, 5, 11, 5);
        p.drawLine(4, 8, 11, 8);
        p.drawLine(4, 11, 9, 11);
    });
}

// The most an Internet filing file may unpack to (the administration takes far smaller files): a
// larger entry is refused before it fills the disk.
constexpr qint64 kMaximoDescomprimido = qint64(200) << 20;

// The extension of a file name or mask, trimmed and upper-cased.
QString Extension(const QString& p_strNombre)
{
    return vb::Trim(vb::UCase(VUV_FIC::strExtraerExtension(p_strNombre)));
}

// The listing printed line by line in Courier: the empty line of a block bold at 7 points, heading and
// underline bold and records plain at the viewer's size.
class ListadoImpreso : public DKLIB_VISOR::ListingOutput {
public:
    explicit ListadoImpreso(int32_t p_lngTamano) : m_lngTamano(p_lngTamano) {}
    void WriteLine(Line p_Tipo, const QString& p_strLinea) override
    {
        switch (p_Tipo) {
        case Line::Gap:
            VUV_IMP::ImprimirCadena(true, p_strLinea, 7);
            break;
        case Line::Heading:
        case Line::Underline:
            VUV_IMP::ImprimirCadena(true, p_strLinea, m_lngTamano);
            break;
        case Line::Record:
            VUV_IMP::ImprimirCadena(false, p_strLinea, m_lngTamano);
            break;
        }
    }

private:
    // Print size in points for headings, underlines and records, copied when the listing starts.
    int32_t m_lngTamano;
};

// One title shared by the traps and the unpacking message of CargarArbol, so that each failure
// while reading a file appears under the same heading. It is built on first use and kept, which
// also saves building it for each line read.
const vb::ErrorHandler& TituloCargarArbol()
{
    static const vb::ErrorHandler titulo(QStringLiteral("Cargar Arbol"));
    return titulo;
}

} // namespace

const forms::ControlTable F_PANTALLA_VISOR::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_PANTALLA_VISOR);

// Build creates the controls from the table, so it has to run before any accessor such as cmd or
// Arbol is used. The image list is filled and attached here, before a node can ask for image 1.
F_PANTALLA_VISOR::F_PANTALLA_VISOR() : Form(QStringLiteral("F_PANTALLA_VISOR"))
{
    SetCaption(QStringLiteral("Visor_"));
    SetClientSize(8385, 4635);
    Build(Controles);
    ImageList1().Add(ImagenRegistro());
    Arbol().SetImageList(&ImageList1());
    Arbol().SetLineStyle(forms::tvwRootLines);
    cmd(0).SetPicture(Comun_Formularios::IconoCarpeta());
    cmd(1).SetPicture(Comun_Formularios::IconoLupa());
    cmd(2).SetPicture(Comun_Formularios::IconoImpresora());
    cmd(3).SetPicture(ImagenPuerta());
    On("cmd_Click", &F_PANTALLA_VISOR::cmd_Click);
    // Each label beside a picture button gives the button its access key.
    const int botones[] = {0, 1, 3, 2};
    // Label 2 (exit) goes to button 3 and label 3 (print) to button 2, matching the rows of the
    // control table.
    for (int i = 0; i < 4; ++i)
        CtlAs<forms::Label>(QStringLiteral("Lbl"), i).SetBuddy(&cmd(botones[i]));
    // Space or Enter on a record of the tree shows it, as the show button does.
    connect(&Arbol(), &forms::Control::KeyPress, this, [this](int& KeyAscii) {
        // 13 is Enter and 32 is Space; any other key is left to the tree.
        if (KeyAscii != 13 && KeyAscii != 32)
            return;
        // By the VB convention a KeyAscii of 0 cancels the keystroke. It is cleared before the
        // command runs, because the record grid is modal and cmd_Click returns after it is closed.
        KeyAscii = 0;
        cmd_Click(1);
    });
}

// Defined here and not in the header because the header only declares QTemporaryDir, and the
// unique_ptr that holds one needs the full type to destroy it.
F_PANTALLA_VISOR::~F_PANTALLA_VISOR() = default;

// This accessor and the ones below find a control by the name, and for arrays the index, given in
// the control table. A name changed there must be changed here too, since the compiler cannot see
// a mismatch.
forms::Frame& F_PANTALLA_VISOR::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::TreeView& F_PANTALLA_VISOR::Arbol() const
{
    return CtlAs<forms::TreeView>(QStringLiteral("Arbol"));
}
forms::Label& F_PANTALLA_VISOR::lblFichero() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblFichero"));
}
forms::Frame& F_PANTALLA_VISOR::fraBotones() const
{
    return CtlAs<forms::Frame>(QStringLiteral("fraBotones"));
}
forms::CommandButton& F_PANTALLA_VISOR::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}
forms::ImageList& F_PANTALLA_VISOR::ImageList1() const
{
    return CtlAs<forms::ImageList>(QStringLiteral("ImageList1"));
}

// The text of a message code in the viewer's language. Without a viewer or its message service the
// answer is an empty string, so callers need no check of their own.
QString F_PANTALLA_VISOR::Mensaje(const QString& p_strCodigo) const
{
    return objVisor && objVisor->objGesMsg ? objVisor->objGesMsg->strMensaje(p_strCodigo) : QString();
}

// Loads the texts, takes the design sizes and puts the remembered file's name in the label. The
// file itself is not read here: Form_Activate does that from the label once the window is up.
void F_PANTALLA_VISOR::Form_Load()
{
    const vb::Componente& c = DKLIB_VISOR::Componente();
    const vb::ErrorHandler titulo(QStringLiteral("Form load"));
    vb::Trap(c, titulo, [&] { objVisor->objGesMsg->CargarMensajes(*this, QStringLiteral("M_FRM_ARCHIVOS")); });
    m_diseno.anchoVentana = Width();
    m_diseno.altoVentana = Height();
    m_diseno.anchoMarco = Fra().Width();
    m_diseno.altoMarco = Fra().Height();
    m_diseno.anchoArbol = Arbol().Width();
    m_diseno.altoArbol = Arbol().Height();
    m_diseno.arribaFichero = lblFichero().Top();
    m_diseno.izqBotones = fraBotones().Left();
    m_diseno.altoBotones = fraBotones().Height();
    // Set last, after all sizes are stored: until then Form_Resize returns at once, so a resize
    // during loading cannot work from zeros.
    m_diseno.tomado = true;
    vb::Trap(c, titulo, [&] {
        // A remembered file that no longer exists is not put in the label, so the first activation
        // does not try to read it.
        const QString ultimo = vb::Trim(VUV_FINI::strLeerValorINI(
            objVisor->strFicheroConfiguracion, QStringLiteral("Visor"), QStringLiteral("Fichero"), QString()));
        if (VUV_FIC::booExisteFichero(ultimo))
            lblFichero().SetCaption(ultimo);
    });
}

void F_PANTALLA_VISOR::Form_Activate()
{
    if (m_booActivado)
        return;
    // Set before the reading starts, because the progress window lets events run and the window
    // can be activated again meanwhile. Later activations return above, so the remembered file is
    // read at most once.
    m_booActivado = true;
    // Activated first while a chosen file is being read (its progress window lets events run):
    // that file is the one to show.
    if (m_booOcupado)
        return;
    vb::Trap(DKLIB_VISOR::Componente(), vb::ErrorHandler(), [&] {
        const QString fichero = lblFichero().Caption();
        if (fichero.isEmpty())
            return;
        LeerConControlesDeshabilitados(fichero);
    });
}

// m_booOcupado spans the whole reading: while it is set Form_Unload cancels the closing and a
// first Form_Activate starts no reading of its own. CargarArbol does not set it, so code that
// calls CargarArbol directly gets neither this protection nor the disabled controls.
void F_PANTALLA_VISOR::LeerConControlesDeshabilitados(const QString& p_strFichero)
{
    m_booOcupado = true;
    vb::Collection estados;
    // estados carries the controls' states to the restoring call after the reading, so nothing
    // between the two calls should enable or disable a control.
    VUV_BAS::GuardarEstadoControlesFormulario(*this, estados, true);
    CargarArbol(p_strFichero);
    VUV_BAS::RecuperarEstadoControlesFormulario(*this, estados);
    m_booOcupado = false;
}

// Places everything from the design sizes and not from the current ones, so repeated resizing adds
// up no error. The button frame keeps its width and moves with the right edge.
void F_PANTALLA_VISOR::Form_Resize()
{
    if (!m_diseno.tomado)
        return;
    // Positive when the window is smaller than at load. With the table's sizes and a window 1000
    // units narrower, dW is 1000: the frame goes from 8385 to 7385, the tree from 6345 to 5345 and
    // the button frame's left from 6585 to 5585. A wider window gives a negative dW, and the same
    // subtractions enlarge.
    const int dW = m_diseno.anchoVentana - Width();
    const int dH = m_diseno.altoVentana - Height();
    // Sizes that would become negative are left as they are.
    const auto poner = [](int valor, auto fijar) {
        if (valor >= 0)
            fijar(valor);
    };
    poner(m_diseno.anchoMarco - dW, [this](int v) { Fra().SetWidth(v); });
    poner(m_diseno.altoMarco - dH, [this](int v) { Fra().SetHeight(v); });
    poner(m_diseno.anchoArbol - dW, [this](int v) {
        Arbol().SetWidth(v);
        lblFichero().SetWidth(v);
    });
    poner(m_diseno.altoArbol - dH, [this](int v) { Arbol().SetHeight(v); });
    poner(m_diseno.arribaFichero - dH, [this](int v) { lblFichero().SetTop(v); });
    poner(m_diseno.izqBotones - dW, [this](int v) { fraBotones().SetLeft(v); });
    poner(m_diseno.altoBotones - dH, [this](int v) { fraBotones().SetHeight(v); });
}

void F_PANTALLA_VISOR::Form_Unload(int& Cancel)
{
    // Closing during a reading would take the tree and the unpacked copy away from the loop in
    // CargarArbol that is still using them.
    if (m_booOcupado) {
        Cancel = 1;
        return;
    }
    BorrarFicheroDescomprimido();
    // clsVisor::Mostrar looks at this after Show and waits for the window only while it is true.
    booActivo = false;
}

void F_PANTALLA_VISOR::cmd_Click(int Index)
{
    // A failure of a button's command is told under the viewer's title.
    vb::Trap(DKLIB_VISOR::Componente(), vb::ErrorHandler(Caption()), [&] {
        // Both the click event of the button array and the tree's key handler arrive here; the
        // latter passes 1, the show button.
        switch (Index) {
        case 0:
        case 4:
            Buscar();
            break;
        case 1:
        case 5:
            MostrarRegistro();
            break;
        case 2:
        case 6:
            Imprimir();
            break;
        case 3:
        case 7:
            Unload();
            break;
        default:
            break;
        }
    });
}

// A cancelled or failed dialog leaves the label and the tree as they were. The label is set before
// the reading because FicheroLeido falls back on it when there is no unpacked copy.
void F_PANTALLA_VISOR::Buscar()
{
    const QString fichero = strBuscarArchivo(lblFichero().Caption());
    if (fichero.isEmpty())
        return;
    lblFichero().SetCaption(fichero);
    LeerConControlesDeshabilitados(fichero);
}

// The label is trimmed as CargarArbol trims its argument, so both name the same file.
QString F_PANTALLA_VISOR::FicheroLeido() const
{
    return m_strFicheroDescomprimido.isEmpty() ? vb::Trim(lblFichero().Caption()) : m_strFicheroDescomprimido;
}

// The tree keeps no record text, just the position stored in the node's Tag, so the line is read
// from the file again. This holds as long as the file has not changed since the tree was built;
// with no node selected a message is shown instead.
void F_PANTALLA_VISOR::MostrarRegistro()
{
    const forms::Node* nodo = Arbol().SelectedItem();
    if (!nodo) {
        vb::MsgBox(Mensaje(QStringLiteral("M_ERR_TREE")), vb::vbExclamation, Caption());
    } else {
        vb::Trap(DKLIB_VISOR::Componente(), vb::ErrorHandler(Caption()), [&] {
            QString registro;
            {
                // The reader lives in this inner block, so it is gone before the modal grid opens
                // and does not hold the file while the user looks at the record.
                DKLIB_VISOR::LineReader lector(FicheroLeido());
                lector.Seek(nodo->Tag().toLongLong());
                qint64 posicion = 0;
                lector.ReadLine(registro, posicion);
            }
            // The same conversion CargarArbol applied before it asked for the format; without it
            // the grid would get the tagged line and not the record the node stands for.
            if (m_booFicheroInternet)
                registro = DKLIB_VISOR::strRegistroXML(registro);
            // The grid's members are filled before Show, which with vbModal returns after the
            // window is closed.
            F_DatoFormat grid;
            grid.objVisor = objVisor;
            grid.strNombre = nodo->Text();
            grid.strRegistro = registro;
            grid.Show(forms::vbModal, this);
        });
    }
    // Puts the keyboard back on the tree after the grid or the message, so the user can go on to
    // the next record. A failure to set the focus does not matter and is dropped.
    vb::IgnoreErrors([&] { Arbol().SetFocus(); });
}

// Lists from the file and not from the nodes, so after a cancelled reading the listing is not
// limited to the records in the tree. An empty tree means there is nothing to list.
void F_PANTALLA_VISOR::Imprimir()
{
    if (Arbol().GetNodes().Count() == 0)
        return;
    DKLIB_VISOR::ListingSource fuente;
    fuente.strFichero = FicheroLeido();
    fuente.booFicheroInternet = m_booFicheroInternet;
    clsVisor* visor = objVisor;
    // The listing asks for each record's format through this function, so it judges records by the
    // same rules as the tree.
    fuente.strObtenerFormato = [visor](const QString& p_strRegistro) {
        return visor->strObtenerFormato(p_strRegistro);
    };
    fuente.GesFicheros = objVisor->GesFicheros.get();
    fuente.strFormatoDesconocido = objVisor->strFormatoDesconocido;
    fuente.strTitulo = Caption();
    // With export chosen the printer is not touched. The value of the first record goes along as
    // an argument, as left by the last CargarArbol that accepted a record.
    if (objVisor->booImprimiraFic) {
        DKLIB_VISOR::ExportListing(fuente, objVisor->strRutaFicImp, objVisor->strIdioma, m_strValorPrimerRegistro);
        return;
    }
    forms::Printer& impresora = forms::CurrentPrinter();
    // The orientation is set before the first line goes out, as it applies to the pages that
    // follow, and EndDoc closes the print job after the last line.
    impresora.SetOrientation(forms::vbPRORLandscape);
    ListadoImpreso listado(objVisor->lngTamaño);
    DKLIB_VISOR::booListarRegistros(fuente, listado);
    impresora.EndDoc();
}

// A failure inside gives the same empty answer as a cancelled dialog, so Buscar needs a single
// check.
QString F_PANTALLA_VISOR::strBuscarArchivo(const QString& p_strRuta)
{
    return vb::Trap(DKLIB_VISOR::Componente(), QStringLiteral("Buscar Archivo"), QString(), [&]() -> QString {
        QString carpeta = VUV_FIC::strExtraerRuta(p_strRuta);
        if (carpeta.isEmpty())
            carpeta = win::ProgramFolder();
        const QString internet = objVisor->strMascaraFicInternet;
        const QString disquete = objVisor->strMascaraFicDisquete;
        vb::FileChoice eleccion;
        eleccion.InitialDir = carpeta;
        // The filter is a list of text and mask pairs split by bars. With the texts A and B and
        // the masks *.x and *.y it reads "A (*.x)|*.x|B (*.y)|*.y".
        eleccion.Filter = Mensaje(QStringLiteral("M_TIPO_INT")) + QStringLiteral(" (") + internet +
                          QStringLiteral(")|") + internet + QStringLiteral("|") +
                          Mensaje(QStringLiteral("M_TIPO_DIS")) + QStringLiteral(" (") + disquete +
                          QStringLiteral(")|") + disquete;
        // Filters are counted from 1, so the dialog starts on the second pair, that of
        // strMascaraFicDisquete.
        eleccion.FilterIndex = 2;
        QString elegido;
        if (!vb::Messages().OpenFile(eleccion, elegido))
            return QString();
        return elegido;
    });
}

// Works in a fixed order: drop the old copy and tree, settle which file to read, reset the record
// types, then read line by line. A missing file therefore leaves an empty tree and is not written
// to the INI file. A cancel, a read failure or a record that cannot be placed ends the loop, and
// the nodes added so far stay.
void F_PANTALLA_VISOR::CargarArbol(const QString& p_strFichero)
{
    const vb::Componente& c = DKLIB_VISOR::Componente();
    const vb::ErrorHandler& titulo = TituloCargarArbol();
    BorrarFicheroDescomprimido();
    const QString ruta = vb::Trim(p_strFichero);
    ClearArbol();
    if (!VUV_FIC::booExisteFichero(ruta))
        return;
    VUV_FINI::GrabarValorINI(objVisor->strFicheroConfiguracion, QStringLiteral("Visor"), QStringLiteral("Fichero"),
                             ruta);

    bool fallo = false;
    QString leer = ruta;
    // Without an Internet mask no file is an Internet filing file (an empty extension would match
    // every file that has none).
    const QString extensionInternet = Extension(objVisor->strMascaraFicInternet);
    // Both extensions are trimmed and upper-cased by Extension, so case makes no difference.
    m_booFicheroInternet = !extensionInternet.isEmpty() && Extension(ruta) == extensionInternet;
    // A filing file written unpacked is read in place as the tagged text it is.
    if (m_booFicheroInternet && DKLIB_VISOR::StartsAsZipArchive(ruta)) {
        // Only the file shown is unpacked, within a bound, into a private folder of this user that
        // goes with it: a crafted archive can neither fill the disk nor write where a link leads.
        zip::Unpacked descomprimido = zip::Unpacked::Failed;
        // Without a temporary folder, or when the private one cannot be made, descomprimido stays
        // Failed and the error branch below deals with it.
        const QString temporal = win::TempFolder();
        if (!temporal.isEmpty()) {
            // The name is joined to the folder without a separator, so TempFolder has to end in
            // one. QTemporaryDir replaces the X's to get a name not yet in use.
            m_carpetaDescomprimidos = std::make_unique<QTemporaryDir>(temporal + QStringLiteral("VISOR-XXXXXX"));
            if (m_carpetaDescomprimidos->isValid()) {
                m_strCarpetaTemporal = m_carpetaDescomprimidos->path();
                descomprimido = zip::ExtractFirstFile(ruta, m_strCarpetaTemporal,
                                                      DKLIB_VISOR::ZipPassword(objVisor->strFicheroConfiguracion),
                                                      kMaximoDescomprimido, leer);
            }
        }
        // Any result but Done removes the private folder and shows a message, with its own text
        // and a milder icon when the entry is over the limit. The method does not return here,
        // because the record types still have to be reset for the next file.
        if (descomprimido != zip::Unpacked::Done) {
            BorrarFicheroDescomprimido();
            leer.clear();
            m_booFicheroInternet = false;
            fallo = true;
            const bool grande = descomprimido == zip::Unpacked::TooLarge;
            vb::MsgBox(Mensaje(grande ? QStringLiteral("M_ERR_ZIP_TAMANO") : QStringLiteral("M_ERR_ZIP")),
                       grande ? vb::vbExclamation : vb::vbCritical, titulo.Title);
        } else {
            // From here on FicheroLeido answers with the copy, so showing and printing read the
            // text and not the archive.
            m_strFicheroDescomprimido = leer;
        }
    }
    // Each file starts with no node inserted for any type: a record whose parent type has had no
    // record in this file cannot hang under a node of an earlier one.
    objVisor->objGesTipos->booFicheroColectivo = false;
    objVisor->objGesTipos->ClearLastInsertions();
    if (fallo)
        return;

    std::unique_ptr<DKLIB_VISOR::LineReader> lector;
    // A file that cannot be opened ends here, before a progress window is shown.
    if (!vb::Trap(c, titulo, [&] { lector = std::make_unique<DKLIB_VISOR::LineReader>(leer); }))
        return;
    const qint64 tamano = lector->Size();
    Comun_Formularios::F_AVANCE avance;
    avance.strTitulo(Mensaje(QStringLiteral("M_CONFIGURACION")));
    avance.lngMinimo = 1;
    // The bar counts bytes in 32 bits. An empty file gives 1, so the maximum is not below the
    // minimum, and a file of 3,000,000,000 bytes gives 2,147,483,647.
    avance.lngMaximo = int32_t(std::clamp<qint64>(tamano, 1, std::numeric_limits<int32_t>::max()));
    avance.booHabilitarCancelar = true;
    avance.strCancelar(Mensaje(QStringLiteral("M_CANCELAR")));
    avance.Show();

    const QString mascaraBytes = QStringLiteral("###,###,###,###,##0");
    const QString total = vb::FormatNumber(double(tamano), mascaraBytes);
    auto& tipos = *objVisor->objGesTipos;
    forms::Nodes& nodos = Arbol().GetNodes();
    // The bar is advanced (and the window's events run) once a hundredth of the file has been
    // read since the last advance: painting the window after every line would cost more than reading it.
    const qint64 paso = std::max<qint64>(1, tamano / 100);
    // Bytes read but not yet shown on the bar. A file of 50,000 bytes has a step of 500; one of 60
    // bytes would have a step of 0, which is raised to 1, so the bar moves with each line.
    qint64 pendiente = 0;
    // The nodes read since the last advance reach the view together, before the window is painted.
    struct Lote {
        forms::Nodes& nodos;
        explicit Lote(forms::Nodes& n) : nodos(n) { nodos.BeginBatch(); }
        // Ending the batch in the destructor covers an exception as well as the normal end. lote
        // is declared after avance and is therefore destroyed before it.
        ~Lote() { nodos.EndBatch(); }
    } lote(nodos);
    const auto avanzar = [&] {
        // The flush comes first: Incrementar runs the window's events, and the tree should have
        // its new nodes when it is painted.
        nodos.FlushBatch();
        avance.Incrementar(int32_t(std::min<qint64>(pendiente, std::numeric_limits<int32_t>::max())),
                           vb::FormatNumber(double(lector->Consumed()), mascaraBytes) + QStringLiteral(" / ") + total +
                               QStringLiteral(" Bytes."));
        pendiente = 0;
    };
    // What the record types answer does not change while a file is read (the kind of file is settled
    // by its first record, before any parent is asked for): each format's is asked once.
    struct Respuestas {
        QString campo, descripcion, padre;
    };
    // Keyed by the format the node is shown under. An empty answer after a failure is kept too, so
    // the question is not repeated for the next record of that format.
    QHash<QString, Respuestas> respuestas;
    const QString raiz = QStringLiteral("RAIZ");
    int32_t contador = 0;
    QString linea;
    // The format the engine finds each record to be: its fields are read in it without looking it up again.
    QString formatoRegistro;
    while (!fallo) {
        // The button's click arrives while the bar advances and is noticed at the start of the
        // next line.
        if (avance.booCancelarPulsado)
            break;
        qint64 posicion = 0;
        // Taken before the line is read, so the difference counts the bytes of lines skipped
        // further down too and the bar still reaches the end.
        const qint64 antes = lector->Consumed();
        bool hay = false;
        // The end of the file and a failed read both leave the loop; the trap has already dealt
        // with the failure.
        if (!vb::Trap(c, titulo, [&] { hay = lector->ReadLine(linea, posicion); }) || !hay)
            break;
        pendiente += lector->Consumed() - antes;
        if (pendiente >= paso)
            avanzar();
        // A line of the tagged text that is not a record becomes empty and is skipped by the next
        // check.
        if (m_booFicheroInternet)
            linea = DKLIB_VISOR::IsXmlRecordLine(linea) ? DKLIB_VISOR::strRegistroXML(linea) : QString();
        if (linea.isEmpty())
            continue;
        // The two formats can differ: formato decides the node's type and may be the unknown
        // format, while formatoRegistro is what the engine found and is used to read the fields.
        // An empty formato skips the line without counting it.
        const QString formato = objVisor->strObtenerFormato(linea, formatoRegistro);
        if (formato.isEmpty())
            continue;
        // Taken before the counter goes up, so it marks the first accepted record and not the
        // first line. The kind of file has to be set here, before strObtenerTipoPadre is asked
        // below.
        const bool primero = contador == 0;
        if (primero && objVisor->booExclusivoColectivas(formato))
            tipos.booFicheroColectivo = true;
        ++contador;
        // Keys run K_1, K_2 and so on, unique within the tree. The letter prefix matters because a
        // VB tree does not take a purely numeric key.
        const QString clave = QStringLiteral("K_") + QString::number(contador);
        auto r = respuestas.find(formato);
        const bool nuevo = r == respuestas.end();
        if (nuevo)
            r = respuestas.insert(formato, {objVisor->strObtenerCampoContenido(formato), QString(), QString()});
        const QString valor = vb::Trim(objVisor->strObtenerValorCampo(linea, r->campo, formatoRegistro));
        if (nuevo) {
            r->descripcion = objVisor->strObtenerDescripcion(formato);
            r->padre = objVisor->strObtenerTipoPadre(formato);
        }
        // With the description "Name" and the value "ABC" the node reads "Name: ABC".
        QString texto;
        texto.reserve(r->descripcion.size() + 2 + valor.size());
        texto.append(r->descripcion).append(QLatin1String(": ")).append(valor);
        if (primero)
            m_strValorPrimerRegistro = valor;
        // With a type A at the root and a type B whose parent is A, the records A, B, B, A, B
        // become K_1 to K_5: K_2 and K_3 hang under K_1, and K_5 under K_4. A record whose parent
        // has no node raises an error, and the loop stops there.
        fallo = !vb::Trap(c, titulo, [&] {
            forms::Node* nodo = nullptr;
            if (r->padre == raiz) {
                nodo = nodos.Add(QVariant(), forms::tvwLast, clave, texto, 1);
            } else {
                const QString clavePadre = tipos.strValorUltimaInsercion(r->padre);
                // No node of the parent type in this file: nothing to hang the record under.
                if (clavePadre.isEmpty())
                    forms::RaiseError(forms::errElementNotFound);
                nodo = nodos.Add(clavePadre, forms::tvwChild, clave, texto, 1);
            }
            nodo->SetExpanded(true);
            // Where this line starts in the file read; MostrarRegistro seeks to it.
            nodo->SetTag(QString::number(posicion));
        });
        // Recorded after the node is added, so a type that is its own parent would find the
        // previous record and not the one being added.
        tipos.strValorUltimaInsercion(formato, clave);
    }
    // The loop usually ends between two advances, so the remaining nodes are handed over here,
    // even if no bytes are pending, and the bar then takes the remaining bytes.
    nodos.FlushBatch();
    if (pendiente > 0)
        avanzar();
    avance.Descargar(false);
}

// An already empty tree shows no progress window. Clear removes the nodes in one call with nothing
// to count, so the bar is set to move by itself and not by progress.
void F_PANTALLA_VISOR::ClearArbol()
{
    forms::Nodes& nodos = Arbol().GetNodes();
    vb::Trap(DKLIB_VISOR::Componente(), QStringLiteral("Clear Arbol"), [&] {
        while (nodos.Count() > 0) {
            Comun_Formularios::F_AVANCE avance;
            avance.strTitulo(Mensaje(QStringLiteral("M_VACIADO_PANTALLA")));
            avance.strCancelar(Mensaje(QStringLiteral("M_CANCELAR")));
            avance.lngMinimo = 1;
            avance.lngMaximo = 100;
            avance.lngIncremento = 50;
            avance.booAutoIncremento = true;
            avance.booAutoReverse = true;
            avance.Show();
            avance.Avanzar(Mensaje(QStringLiteral("M_ESPERE")));
            nodos.Clear();
            avance.Descargar(true);
            forms::DoEvents();
        }
    });
}

// QTemporaryDir deletes its folder and contents when destroyed. Clearing the two paths makes
// FicheroLeido answer with the label's file again. Calling this with nothing unpacked does no
// harm, and CargarArbol does so at each start.
void F_PANTALLA_VISOR::BorrarFicheroDescomprimido()
{
    // The unpacked copy goes with its private folder; a failure is passed over.
    m_carpetaDescomprimidos.reset();
    m_strCarpetaTemporal.clear();
    m_strFicheroDescomprimido.clear();
}

} // namespace DKLIB_VISOR_Formularios
