/*
 * Runs a four-step import window: choose a file and format, read and check its records, settle
 * what to do with data that exists already, and store the result. The Back and Next buttons move
 * mlngPaso, and EntrarPaso shows the step and starts its work. ProcesarFichero fills m_proceso and
 * leaves the accepted records in mcolDatos, which RealizarImportacion later hands one by one to
 * the application's importer. The manager returned by Gestor supplies entities, formats, texts and
 * settings and must be set before the window loads. Both long runs pump events, so mbooOcupado
 * keeps the window from closing under them.
 */
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"

#include "Comun/Formularios/DialogFrame.h"
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/F_MOSTRAR.h"
#include "Comun/Formularios/VUV_BAS_Formularios.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/FuncionesBasicasHOST.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/Library.h"
#include "DKLIB_GIMP/clsDatoImp.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "DKLIB_GIMP/clsFtoImportacion.h"
#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/ClsFormato.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/WindowRegistry.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace DKLIB_GIMP_Formularios {

namespace {

using namespace forms::kind;

// Colours have their bytes in blue, green, red order, as Visual Basic does: 0xC00000 is a blue and
// 0x000080 a dark red.
constexpr qint64 kBlanco = 0xFFFFFF;
constexpr qint64 kGrisClaro = 0xE0E0E0;
constexpr qint64 kGris = 0x808080;
constexpr qint64 kAzul = 0xC00000;
constexpr qint64 kGranate = 0x000080;
constexpr qint64 kAmarilloClaro = 0xC0FFFF;

// A row gives the name, the index within a control array (-1 for a control that stands alone), the
// kind, the parent with its index, the rectangle as left, top, width and height, and the starting
// properties. A Tag that begins with M_ is the key of a message. The button bar closes the window
// exactly: 6750 + 555 = 7305, the client height set in the constructor. Index 0 is the first
// entity's row, and index 99 the closing row.
constexpr forms::ControlDef kControlesImportar[] = {
    // The header band: the step's title and explanation, and the picture.
    {"fraFondoFijo", -1, Frame, {}, {0, 0, 10335, 855}, {{"BorderStyle", 0}, {"BackColor", kBlanco}}},
    {"lblMensajePasoTitulo",
     -1,
     Label,
     {"fraFondoFijo"},
     {120, 90, 7695, 225},
     {{"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lblMensajePasoExplicacion", -1, Label, {"fraFondoFijo"}, {720, 390, 7815, 435}, {{"WordWrap", true}}},
    {"imgTZK", -1, Image, {"fraFondoFijo"}, {9420, 180, 480, 480}},

    // The four step frames.
    {"fraCentral", -1, Frame, {}, {-60, 780, 11055, 5925}, {{"BorderStyle", 0}, {"BackColor", kGrisClaro}}},
    {"Fra", 0, Frame, {"fraCentral"}, {90, 180, 10275, 5655}, {{"BorderStyle", 0}}},
    {"Fra", 1, Frame, {"fraCentral"}, {90, 180, 10275, 5655}, {{"BorderStyle", 0}}},
    {"Fra", 2, Frame, {"fraCentral"}, {90, 180, 10275, 5655}, {{"BorderStyle", 0}}},
    {"Fra", 3, Frame, {"fraCentral"}, {90, 150, 10275, 5685}, {{"BorderStyle", 0}}},

    // Step 0: the file, the format and the character set.
    {"lbl",
     0,
     Label,
     {"Fra", 0},
     {510, 1410, 8175, 255},
     {{"Tag", "M_FICH"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"txt", 0, TextBox, {"Fra", 0}, {510, 1650, 8265, 345}},
    {"cmdBuscar", -1, CommandButton, {"Fra", 0}, {8880, 1590, 1035, 435}, {{"Tag", "M_BUSCAR"}}},
    {"lbl",
     1,
     Label,
     {"Fra", 0},
     {2040, 2700, 2985, 255},
     {{"Tag", "M_FTO"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    // The combo boxes reach the file box's right edge: the program's format has a long name.
    {"cboFormato", -1, ComboBox, {"Fra", 0}, {4530, 2640, 4245, 315}, {{"Style", 2}}},
    {"lbl",
     2,
     Label,
     {"Fra", 0},
     {2040, 3150, 2985, 225},
     {{"Tag", "M_JUEGO"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"cboJuego", -1, ComboBox, {"Fra", 0}, {4530, 3060, 4245, 315}, {{"Style", 2}}},

    // Step 1: the file, its size, the progress, the column headers, the row of the first entity and
    // the closing row of the records with errors.
    {"lbl",
     4,
     Label,
     {"Fra", 1},
     {210, 60, 2205, 255},
     {{"Tag", "M_FICHERO_DATOS"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lblFichero", -1, Label, {"Fra", 1}, {1800, 60, 6375, 225}},
    // The file's size at the right of its row, clear of the rule of the header below.
    {"lblTama", -1, Label, {"Fra", 1}, {8280, 60, 1935, 225}, {{"Alignment", 1}}},
    {"lblProgreso",
     -1,
     Label,
     {"Fra", 1},
     {570, 330, 1275, 225},
     {{"Caption", "0%"}, {"Alignment", 2}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"shaRecCabecera", -1, Shape, {"Fra", 1}, {90, 300, 10125, 315}, {{"BorderColor", kGris}}},
    {"lbl",
     3,
     Label,
     {"Fra", 1},
     {3000, 420, 1545, 225},
     {{"Tag", "M_PROCESADOS"},
      {"Alignment", 2},
      {"ForeColor", kAzul},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 8.25},
      {"FontUnderline", true}}},
    {"lbl",
     5,
     Label,
     {"Fra", 1},
     {4620, 420, 1605, 285},
     {{"Tag", "M_CORRECTOS"},
      {"Alignment", 2},
      {"ForeColor", kAzul},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 8.25},
      {"FontUnderline", true}}},
    {"lbl",
     6,
     Label,
     {"Fra", 1},
     {6270, 420, 1605, 285},
     {{"Tag", "M_ERRONEOS"},
      {"Alignment", 2},
      {"ForeColor", kAzul},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 8.25},
      {"FontUnderline", true}}},
    {"lbl",
     7,
     Label,
     {"Fra", 1},
     {7920, 420, 1605, 285},
     {{"Tag", "M_RECHAZADOS"},
      {"Alignment", 2},
      {"ForeColor", kAzul},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 8.25},
      {"FontUnderline", true}}},
    {"shaRectangulo", 0, Shape, {"Fra", 1}, {90, 630, 10125, 1455}, {{"BorderColor", kGris}}},
    {"lblEntidad",
     0,
     Label,
     {"Fra", 1},
     {210, 630, 1545, 225},
     {{"Caption", "Entidad"},
      {"ForeColor", kGranate},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 8.25},
      {"FontBold", true}}},
    {"lblProcesados",
     0,
     Label,
     {"Fra", 1},
     {2940, 660, 1605, 225},
     {{"Caption", "0"}, {"Alignment", 2}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lblCorrectos",
     0,
     Label,
     {"Fra", 1},
     {4620, 660, 1605, 225},
     {{"Caption", "0"}, {"Alignment", 2}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lblErroneos",
     0,
     Label,
     {"Fra", 1},
     {6270, 660, 1605, 225},
     {{"Caption", "0"}, {"Alignment", 2}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lblRechazados",
     0,
     Label,
     {"Fra", 1},
     {7920, 660, 1605, 225},
     {{"Caption", "0"}, {"Alignment", 2}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"GrdEntidad",
     0,
     FlexGrid,
     {"Fra", 1},
     {180, 840, 9945, 1215},
     {{"Cols", 100}, {"FixedCols", 0}, {"Rows", 2}, {"FixedRows", 1}}},
    {"shaRectangulo",
     99,
     Shape,
     {"Fra", 1},
     {90, 2100, 10125, 315},
     {{"BackStyle", 1}, {"BackColor", kAmarilloClaro}, {"BorderColor", kGris}}},
    {"lblEntidad",
     99,
     Label,
     {"Fra", 1},
     {210, 2160, 1455, 225},
     {{"Tag", "M_OTROS"},
      {"ForeColor", kGranate},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 8.25},
      {"FontBold", true}}},
    {"lblRechazados",
     99,
     Label,
     {"Fra", 1},
     {7920, 2130, 1605, 225},
     {{"Caption", "0"}, {"Alignment", 2}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},

    // Step 2: the question about records that exist already, and the manager's note.
    {"lblFrase",
     0,
     Label,
     {"Fra", 2},
     {840, 870, 8475, 345},
     {{"Caption", "Alguno de los retenedores del fichero ya existe en el programa _"},
      {"WordWrap", true},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 9.75}}},
    {"lblFrase",
     1,
     Label,
     {"Fra", 2},
     {1140, 1500, 8055, 525},
     {{"Caption", "¿Que desea hacer en el caso de que alguno de estos retenedores tenga perceptores asociados en "
                  "el programa? _"},
      {"WordWrap", true},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 9.75}}},
    {"opt", 0, OptionButton, {"Fra", 2}, {2010, 2220, 435, 525}},
    {"lblFrase",
     2,
     Label,
     {"Fra", 2},
     {2460, 2220, 5865, 525},
     {{"Caption", "Deseo agregar los perceptores del fichero a los que tengo en el programa. _"},
      {"WordWrap", true},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 9.75}}},
    {"opt", 1, OptionButton, {"Fra", 2}, {2010, 2970, 465, 525}},
    {"lblFrase",
     3,
     Label,
     {"Fra", 2},
     {2460, 2970, 5865, 525},
     {{"Caption", "Deseo sustituir los perceptores que tengo en el prorgama por los que tengo en el fichero. _"},
      {"WordWrap", true},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 9.75}}},
    {"lblNotaPaso2",
     -1,
     Label,
     {"Fra", 2},
     {900, 4020, 8655, 795},
     {{"Visible", false},
      {"WordWrap", true},
      {"ForeColor", kAzul},
      {"FontName", "MS Sans Serif"},
      {"FontSize", 12},
      {"FontBold", true}}},

    // Step 3: the import's status and messages.
    {"lbl",
     9,
     Label,
     {"Fra", 3},
     {1110, 570, 2145, 225},
     {{"Caption", "Importando Datos _"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lstErrores", -1, ListBox, {"Fra", 3}, {1110, 840, 7935, 4155}},

    // The button bar.
    {"FraBotones", -1, Frame, {}, {0, 6750, 10335, 555}, {{"BorderStyle", 0}}},
    {"cmd",
     3,
     CommandButton,
     {"FraBotones"},
     {120, 60, 2190, 435}, // wide enough for "Baztertutako erregistroak" in the face of the buttons beside it
     {{"Tag", "M_LST_RECHAZADOS"}}},
    {"cmd", 4, CommandButton, {"FraBotones"}, {2385, 60, 1425, 435}, {{"Tag", "M_LST_ERRORES"}}},
    {"cmd", 0, CommandButton, {"FraBotones"}, {5790, 60, 1425, 435}, {{"Tag", "M_ANTERIOR"}}},
    {"cmd", 1, CommandButton, {"FraBotones"}, {7230, 60, 1425, 435}, {{"Tag", "M_SIGUIENTE"}, {"Default", true}}},
    {"cmd", 2, CommandButton, {"FraBotones"}, {8775, 60, 1425, 435}, {{"Tag", "M_SALIR"}, {"Cancel", true}}},
};

// Settings are read and written under these exact texts, so a changed spelling would no longer
// find a value stored before.
const QString kJuego = QStringLiteral("Juego Caracteres");
// The reasons a box names at most when nothing of a file can be imported (the log has them all).
constexpr int kMotivosAviso = 3;
const QString kFormato = QStringLiteral("Formato Importacion");
const QString kFichero = QStringLiteral("Fichero");
// Steps count from 0. EntrarPaso clamps to this limit and MostrarPaso disables Next on reaching
// it.
constexpr int32_t kUltimoPaso = 3;
// Twips a grid's column heading keeps on both sides of its text.
constexpr int kMargenTitulo = 12 * forms::TwipsPerPixel;

// The window's picture: a sheet of records with an arrow into a drum of data.
QPixmap ImagenImportar()
{
    // Shapes are painted from back to front, each covering what lies under it. The lid of the drum
    // comes after its body so that its ellipse hides the body's straight upper edge, and the arrow
    // comes last to stay on top.
    QPixmap dibujo(32, 32);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 14, 18);
    // Gives four text lines, at y = 6, 9, 12 and 15.
    for (int y = 6; y <= 16; y += 3)
        p.drawLine(5, y, 13, y);
    p.setBrush(QColor(70, 130, 200));
    p.drawEllipse(17, 22, 13, 5);
    p.drawRect(17, 14, 13, 11);
    p.setPen(Qt::NoPen);
    p.drawRect(18, 15, 12, 9);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(120, 170, 230));
    p.drawEllipse(17, 11, 13, 5);
    p.setPen(QPen(QColor(0, 110, 40), 2));
    p.drawLine(9, 24, 9, 28);
    p.drawLine(9, 28, 15, 28);
    p.drawLine(13, 26, 15, 28);
    p.drawLine(13, 30, 15, 28);
    return dibujo;
}

// The layout of a record format: its length and where each of its fields begins and ends (positions
// from 1, the end being the first position after the field).
struct Diseno {
    // Counted in characters and compared with the length of the line read.
    int32_t lngLongitud = 0;
    std::vector<std::pair<int32_t, int32_t>> campos;

    explicit Diseno(const DKLIB_VURU::ClsFormato& p_formato) : lngLongitud(p_formato.lnglongitud())
    {
        // The collection counts from 1. An item that is not a field is left out, so campos may be
        // shorter than the collection.
        const vb::Collection& items = p_formato.colCampos();
        for (int k = 1; k <= items.Count(); ++k)
            if (const auto campo = vb::ToObjectAs<DKLIB_VURU::ClsCampo>(items.Item(k)))
                campos.emplace_back(campo->lngPosicionInicial(), campo->lngPosicionFinal());
    }
    // Whether a line of that many characters ends inside a field, holding part of it. A line that
    // stops where a field ends reads the fields it lacks as empty.
    bool booCortadoEnCampo(int32_t p_lngCaracteres) const
    {
        // A line of full length or longer cannot be cut, so the fields need no check.
        if (p_lngCaracteres >= lngLongitud)
            return false;
        // A field stored as (5, 10) covers positions 5 to 9. A line of 7 characters has reached it
        // and lacks 8 and 9, so it is cut; one of 9 holds it whole, and one of 4 stops before it
        // begins, so neither is cut in that field.
        return std::any_of(campos.begin(), campos.end(),
                           [&](const auto& c) { return c.first <= p_lngCaracteres && c.second - 1 > p_lngCaracteres; });
    }
};

} // namespace

const forms::ControlTable F_IMPORTAR::Controles = kControlesImportar;
DEKOR_REGISTER_WINDOW(F_IMPORTAR);

F_IMPORTAR::F_IMPORTAR() : Form(QStringLiteral("F_IMPORTAR"))
{
    // The state is set before Build creates the controls, so that an event raised by them meets
    // initialised members.
    Form_Initialize();
    SetCaption(QStringLiteral("Importación de Datos"));
    SetClientSize(10335, 7305);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    Comun_Formularios::SetDialogFrame(*this, true);
    const QPixmap imagen = ImagenImportar();
    imgTZK().SetPicture(imagen);
    if (Window())
        Window()->setWindowIcon(imagen);
    // The handlers are tied to event names made of the control's name and the event, so renaming a
    // control in the table means changing these texts as well.
    On("cmd_Click", &F_IMPORTAR::cmd_Click);
    On("cmdBuscar_Click", &F_IMPORTAR::cmdBuscar_Click);
    On("cboJuego_Click", &F_IMPORTAR::cboJuego_Click);
    On("lblFrase_Click", &F_IMPORTAR::lblFrase_Click);
    On("txt_GotFocus", &F_IMPORTAR::txt_GotFocus);
    // The sentence beside each option of what to do with existing records gives it its access key.
    lblFrase(2).SetBuddy(&opt(0));
    lblFrase(3).SetBuddy(&opt(1));
}

F_IMPORTAR::~F_IMPORTAR()
{
    if (m_espera)
        m_espera->quit();
    Form_Terminate();
}

// ---- Controls ------------------------------------------------------------------------------------

forms::Frame& F_IMPORTAR::fraFondoFijo() const
{
    // These accessors find a control by the name it has in kControlesImportar. The compiler cannot
    // check that the two texts agree, nor that the type asked for suits the kind in the table.
    return CtlAs<forms::Frame>(QStringLiteral("fraFondoFijo"));
}
forms::Frame& F_IMPORTAR::fraCentral() const
{
    return CtlAs<forms::Frame>(QStringLiteral("fraCentral"));
}
forms::Frame& F_IMPORTAR::Fra(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"), Index);
}
forms::Frame& F_IMPORTAR::FraBotones() const
{
    return CtlAs<forms::Frame>(QStringLiteral("FraBotones"));
}
forms::Label& F_IMPORTAR::lblMensajePasoTitulo() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblMensajePasoTitulo"));
}
forms::Label& F_IMPORTAR::lblMensajePasoExplicacion() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblMensajePasoExplicacion"));
}
forms::Image& F_IMPORTAR::imgTZK() const
{
    return CtlAs<forms::Image>(QStringLiteral("imgTZK"));
}
forms::Label& F_IMPORTAR::lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lbl"), Index);
}
forms::TextBox& F_IMPORTAR::txt(int Index) const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txt"), Index);
}
forms::CommandButton& F_IMPORTAR::cmdBuscar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdBuscar"));
}
forms::ComboBox& F_IMPORTAR::cboFormato() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboFormato"));
}
forms::ComboBox& F_IMPORTAR::cboJuego() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboJuego"));
}
forms::Label& F_IMPORTAR::lblFichero() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblFichero"));
}
forms::Label& F_IMPORTAR::lblTama() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblTama"));
}
forms::Label& F_IMPORTAR::lblProgreso() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblProgreso"));
}
forms::Shape& F_IMPORTAR::shaRecCabecera() const
{
    return CtlAs<forms::Shape>(QStringLiteral("shaRecCabecera"));
}
forms::Shape& F_IMPORTAR::shaRectangulo(int Index) const
{
    return CtlAs<forms::Shape>(QStringLiteral("shaRectangulo"), Index);
}
forms::Label& F_IMPORTAR::lblEntidad(int Index) const
{
    // Rows 0 to the number of entities less one belong to the entities in the manager's order, and
    // 99 is the closing row. The counter labels and the rectangles follow the same numbering.
    return CtlAs<forms::Label>(QStringLiteral("lblEntidad"), Index);
}
forms::Label& F_IMPORTAR::lblProcesados(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblProcesados"), Index);
}
forms::Label& F_IMPORTAR::lblCorrectos(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblCorrectos"), Index);
}
forms::Label& F_IMPORTAR::lblErroneos(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblErroneos"), Index);
}
forms::Label& F_IMPORTAR::lblRechazados(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblRechazados"), Index);
}
forms::FlexGrid& F_IMPORTAR::GrdEntidad(int Index) const
{
    return CtlAs<forms::FlexGrid>(QStringLiteral("GrdEntidad"), Index);
}
forms::Label& F_IMPORTAR::lblFrase(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblFrase"), Index);
}
forms::OptionButton& F_IMPORTAR::opt(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("opt"), Index);
}
forms::Label& F_IMPORTAR::lblNotaPaso2() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblNotaPaso2"));
}
forms::ListBox& F_IMPORTAR::lstErrores() const
{
    return CtlAs<forms::ListBox>(QStringLiteral("lstErrores"));
}
forms::CommandButton& F_IMPORTAR::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// ---- Life ----------------------------------------------------------------------------------------

void F_IMPORTAR::Form_Initialize()
{
    // EsperarCierre waits only while this is true; Form_Unload sets it to false once closing has
    // been accepted.
    booActivo = true;
    strIdioma = QStringLiteral("C");
    mbooCargando = false;
    mbooOcupado = false;
    mlngPaso = 0;
    // ProcesarFichero gives this path to m_proceso for the records with errors, and
    // MostrarRegistrosRechazados opens the same path in the viewer.
    mstrFicheroLog = VUV_FIC::strComponerRuta(win::ProgramFolder(), QStringLiteral("Importacion.Log"));
    mcolDatos = vb::Collection::New();
    mbooHayDatos = false;
    // Stays false until Form_Load has finished, so an activation that comes earlier does not move
    // the window.
    mbooSubirVentana = false;
}

// Each part of the loading is trapped on its own, so one that fails is reported and the rest still
// run. The order matters: messages come before MostrarPaso, which extends captions, and the
// settings are read after the combo boxes have their entries.
void F_IMPORTAR::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Form Load"));
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo); };
    // The design heights are kept here because CargarDatosImportar stretches these two controls
    // and has to start from the same sizes at every run.
    paso([&] { mlngAltoGrid = GrdEntidad(0).Height(); });
    paso([&] { mlngAltoBloque = shaRectangulo(0).Height(); });
    paso([&] { vb::Establecido(Gestor().objGestorMensajes).CargarMensajes(*this, QStringLiteral("M_CAPTION")); });
    // The last entity that asks about existing records gives the question its texts.
    paso([&] {
        const vb::Collection& entidades = vb::Establecido(Gestor().colEntidades);
        for (int i = 1; i <= entidades.Count(); ++i) {
            const auto entidad = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(entidades.Item(i));
            // The collection counts from 1 and the labels from 0, so phrases 1 to 4 go to
            // lblFrase(0) to lblFrase(3).
            if (entidad && entidad->booComprobarExistencia())
                for (int k = 0; k <= 3; ++k)
                    lblFrase(k).SetCaption(entidad->colFrases->ItemText(k + 1));
        }
    });
    paso([&] {
        lblNotaPaso2().SetVisible(!Gestor().strNotaPaso2.isEmpty());
        lblNotaPaso2().SetCaption(Gestor().strNotaPaso2);
    });
    paso([&] { MostrarPaso(); });
    // Filling the character set list selects an entry; with this flag up, cboJuego_Click does not
    // write that passing selection over the stored setting.
    mbooCargando = true;
    paso([&] { CargarCombos(); });
    paso([&] { txt(0).SetText(Gestor().strParametroIni(kFichero)); });
    mbooCargando = false;
    // With no usable stored format, the first one is selected so that the user is not left with an
    // empty choice. An empty list stays without a selection, and booValidarPaso then refuses to go
    // on.
    paso([&] {
        if (cboFormato().ListIndex() < 0 && cboFormato().ListCount() > 0)
            cboFormato().SetListIndex(0);
    });
    mbooSubirVentana = true;
}

// Moves the window up by 110 units once, at the first activation after loading; the flag is
// lowered before the move so that later activations do nothing.
void F_IMPORTAR::Form_Activate()
{
    if (!mbooSubirVentana)
        return;
    mbooSubirVentana = false;
    vb::IgnoreErrors([&] { SetTop(Top() - 110); });
}

// Setting Cancel to 1 keeps the window open. That happens without a question while a run is under
// way, since its code is still using the controls. In steps 1 and 2 the user is asked first,
// because there are results that closing would lose; steps 0 and 3 close at once.
void F_IMPORTAR::Form_Unload(int& Cancel)
{
    if (mbooOcupado) {
        Cancel = 1;
        return;
    }
    if (mlngPaso == 1 || mlngPaso == 2) {
        // Starts as "no", so if the question cannot be shown the window stays open and the results
        // are kept.
        int respuesta = vb::vbNo;
        vb::IgnoreErrors([&] {
            respuesta =
                vb::MsgBox(strObtenerMensaje(QStringLiteral("M_CONFIRMAR")), vb::vbQuestion | vb::vbYesNo, Caption());
        });
        if (respuesta != vb::vbYes) {
            Cancel = 1;
            return;
        }
    }
    booActivo = false;
    // Ends the loop in EsperarCierre, which lets its caller continue.
    if (m_espera)
        m_espera->quit();
}

void F_IMPORTAR::Form_Terminate()
{
    // The destructor runs this method, and an exception leaving a destructor would end the
    // program, so each part swallows its own.
    const auto callado = [](auto&& paso) {
        try {
            paso();
        } catch (const std::exception&) {
        }
    };
    std::unique_ptr<Comun_Formularios::F_AVANCE> avance;
    callado([&] {
        avance = std::make_unique<Comun_Formularios::F_AVANCE>();
        avance->lngMinimo = 1;
        avance->lngMaximo = 100;
        avance->lngIncremento = 1;
        avance->booAutoIncremento = true;
        avance->booAutoReverse = true;
        // The texts come from the manager's messages, so the progress window has to be built
        // before the manager is let go below.
        avance->strTitulo(strObtenerMensaje(QStringLiteral("M_DESCARGA")));
        avance->strCancelar(strObtenerMensaje(QStringLiteral("M_CANCELAR")));
        avance->Show();
    });
    // From here on Gestor raises and strObtenerMensaje answers with an empty text.
    objGesImportacion = nullptr;
    mcolDatos.reset();
    callado([&] {
        if (avance)
            avance->Descargar(true);
    });
    callado([] { forms::DoEvents(); });
}

// Blocks the caller but not the window: a local event loop keeps handling events until Form_Unload
// ends it. Returns at once when the window is already closed or was not loaded, since nothing
// would then end the loop.
void F_IMPORTAR::EsperarCierre()
{
    if (!booActivo || !IsLoaded())
        return;
    QEventLoop espera;
    // The pointer refers to a local variable, so it is valid only while exec runs and is cleared
    // straight after.
    m_espera = &espera;
    espera.exec();
    m_espera = nullptr;
}

// ---- Services ------------------------------------------------------------------------------------

clsGesImportacion& F_IMPORTAR::Gestor() const
{
    // A missing manager becomes the usual "object not set" error, which the traps around the
    // callers can report, instead of a null access.
    if (!objGesImportacion)
        vb::Raise(vb::errObjectNotSet);
    return *objGesImportacion;
}

// Answers with an empty text when there is no manager, no message table or the look-up raises, so
// that captions and boxes can be built without a check at each use.
QString F_IMPORTAR::strObtenerMensaje(const QString& p_strClave) const
{
    try {
        if (!objGesImportacion || !objGesImportacion->objGestorMensajes)
            return QString();
        return objGesImportacion->objGestorMensajes->strMensaje(p_strClave);
    } catch (const std::exception&) {
        return QString();
    }
}

QString F_IMPORTAR::strRellenarPuntos(const QString& p_strTexto)
{
    // Adds a hundred pairs of a space and a dot, 200 characters, which lead the eye from the label
    // to the combo box at its right.
    return p_strTexto + QStringLiteral(" .").repeated(100);
}

int32_t F_IMPORTAR::MensajeSiNo(const QString& p_strMensaje)
{
    try {
        return vb::MsgBox(p_strMensaje, vb::vbQuestion | vb::vbYesNo, Caption());
    } catch (const std::exception&) {
        // Zero is none of the button values, so a caller comparing with vbYes or vbNo sees
        // neither.
        return 0;
    }
}

void F_IMPORTAR::Informar(const QString& p_strClave)
{
    vb::MsgBox(strObtenerMensaje(p_strClave), vb::vbExclamation | vb::vbOKOnly, Caption());
}

// ---- The steps -----------------------------------------------------------------------------------

void F_IMPORTAR::CargarCombos()
{
    // The entry of the list whose index the setting holds; an empty, not numeric or out of range
    // setting leaves the selection as it was.
    const auto seleccionar = [&](forms::ComboBox& lista, const QString& clave) {
        vb::IgnoreErrors([&] {
            const QString valor = Gestor().strParametroIni(clave);
            if (valor.isEmpty())
                return;
            const int32_t indice = vb::CLng(QVariant(valor));
            if (indice >= 0 && indice < lista.ListCount())
                lista.SetListIndex(indice);
        });
    };
    vb::IgnoreErrors([&] {
        cboJuego().Clear();
        // The setting stores the position and not the text, so this order must stay: 0 is ANSI and
        // 1 is ASCII.
        cboJuego().AddItem(QStringLiteral("ANSI"));
        cboJuego().AddItem(QStringLiteral("ASCII"));
        cboJuego().SetListIndex(0);
    });
    seleccionar(cboJuego(), kJuego);
    vb::IgnoreErrors([&] {
        cboFormato().Clear();
        // The entries follow the order of the collection, which is what lets MotorFormato and
        // ProcesarFichero turn a list position back into a format by adding 1.
        const vb::Collection& formatos = vb::Establecido(Gestor().colFormatosImportacion);
        for (int i = 1; i <= formatos.Count(); ++i)
            cboFormato().AddItem(
                vb::Establecido(vb::ToObjectAs<DKLIB_GIMP::clsFtoImportacion>(formatos.Item(i))).strDescripcion);
    });
    seleccionar(cboFormato(), kFormato);
}

void F_IMPORTAR::MostrarPaso()
{
    // Errors are ignored part by part, so a control or text that fails leaves the remaining parts
    // of the step to be shown.
    const auto paso = [](auto&& cuerpo) { vb::IgnoreErrors(cuerpo); };
    const QString n = QString::number(mlngPaso);
    paso([&] { lblMensajePasoTitulo().SetCaption(strObtenerMensaje(QStringLiteral("M_MSG_PASO_") + n + "_TITULO")); });
    paso([&] {
        // Step 2 has an explanation of its own when no record exists already. Otherwise the key is
        // built from the step's number: step 1 gives "M_MSG_PASO_1_EXPLICACION".
        const bool ninguno = mlngPaso == 2 && !mbooExiste;
        lblMensajePasoExplicacion().SetCaption(
            strObtenerMensaje(ninguno ? QStringLiteral("M_MSG_PASO_2_SIN_EXISTENTES")
                                      : QStringLiteral("M_MSG_PASO_") + n + QStringLiteral("_EXPLICACION")));
    });
    for (forms::Control* c : ControlArray(QStringLiteral("Fra")))
        paso([&] {
            // The four frames share almost the same place, so exactly the one whose index equals
            // the step is made visible.
            auto& marco = dynamic_cast<forms::Frame&>(*c);
            marco.SetVisible(marco.Index() == mlngPaso);
            marco.SetBackColor(fraCentral().BackColor());
        });
    // Back from the results too, to choose another file.
    paso([&] { cmd(0).SetEnabled(mlngPaso == 1 || mlngPaso == 2); });
    // This is a first setting: in step 1, ProcesarFichero decides again at its end, according to
    // whether there is anything to import.
    paso([&] { cmd(1).SetEnabled(mlngPaso < kUltimoPaso); });
    paso([&] { cmd(4).SetVisible(mlngPaso == 1 && Gestor().BooHabilitarButonLErrores); });
    paso([&] {
        // ProcesarFichero opens the path held by this label and not the one in the text box, so
        // the step has to be shown before the file is processed.
        lblFichero().SetCaption(txt(0).Text());
        lblTama().SetCaption(QString());
        const QFileInfo fichero(lblFichero().Caption());
        // The size is left blank for an empty path or one that is not a file.
        if (!lblFichero().Caption().isEmpty() && fichero.isFile())
            lblTama().SetCaption(vb::FormatNumber(double(fichero.size()), QStringLiteral("###,###,###,##0")) +
                                 QLatin1Char(' ') + strObtenerMensaje(QStringLiteral("M_BYTES")));
    });
    // The choice of what to do with the data already in the program is shown only when some is.
    for (int k = 0; k <= 3; ++k)
        paso([&] { lblFrase(k).SetVisible(mbooExiste); });
    for (forms::Control* c : ControlArray(QStringLiteral("opt")))
        paso([&] { c->Set(QStringLiteral("Visible"), mbooExiste); });
    if (mbooExiste)
        paso([&] {
            // The manager can rule out the option to add to the existing data; its sentence is
            // disabled along with the button.
            const bool habilitar = Gestor().BooHabilitarOpt0;
            opt(0).SetEnabled(habilitar);
            lblFrase(2).SetEnabled(habilitar);
        });
    paso([&] {
        const QString importar = strObtenerMensaje(QStringLiteral("M_IMPORTAR"));
        const QString siguiente = strObtenerMensaje(cmd(1).Tag());
        // The same button moves on and starts the import, so in step 2 it says so; elsewhere it
        // goes back to the message named by its Tag.
        cmd(1).SetCaption(mlngPaso == 2 ? importar : siguiente);
    });
    switch (mlngPaso) {
    case 0:
        paso([&] { cmd(3).SetVisible(false); });
        paso([&] { lbl(1).SetCaption(strRellenarPuntos(lbl(1).Caption())); });
        paso([&] { lbl(2).SetCaption(strRellenarPuntos(lbl(2).Caption())); });
        break;
    case 1:
        paso([&] {
            // The caption is set again here as this button is hidden in the other steps and
            // appears only with results to show.
            cmd(3).SetCaption(strObtenerMensaje(QStringLiteral("M_REGISTROS_RECHAZADOS")));
            cmd(3).SetVisible(true);
        });
        break;
    default:
        paso([&] { cmd(3).SetVisible(false); });
        break;
    }
    // Lets the new step be painted before EntrarPaso starts work that may take long.
    forms::DoEvents();
}

// Tells whether Next may leave the current step. Steps 0 and 2 have conditions, which are
// explained to the user in a box when not met; the other steps pass. A check that raises also
// counts as not passed, through valido.
bool F_IMPORTAR::booValidarPaso()
{
    bool valido = true;
    const vb::ErrorHandler error(QStringLiteral("Validar"), vb::vbInformation);
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo))
            valido = false;
    };
    switch (mlngPaso) {
    case 0: {
        // This flag means that the user has been told of a problem, while valido means that a
        // check itself failed. Either one holds the step back.
        bool seguir = true;
        paso([&] {
            if (vb::Trim(txt(0).Text()).isEmpty()) {
                Informar(QStringLiteral("M_ERROR_FALTA_FICHERO"));
                txt(0).SetFocus();
                seguir = false;
            }
        });
        if (!seguir)
            return false;
        paso([&] {
            // A folder is no data file: the user is told which of the two it is.
            const bool carpeta = QFileInfo(txt(0).Text()).isDir();
            if (carpeta || !VUV_FIC::booExisteFichero(txt(0).Text())) {
                Informar(carpeta ? QStringLiteral("M_ERROR_FICHERO_ES_CARPETA")
                                 : QStringLiteral("M_ERROR_FICHERO_NO_ENCONTRADO"));
                txt(0).SetFocus();
                seguir = false;
            }
        });
        if (!seguir)
            return false;
        // The path is stored only once it is known to name an existing file.
        paso([&] { Gestor().strParametroIni(kFichero, txt(0).Text()); });
        paso([&] {
            if (cboFormato().ListIndex() < 0) {
                Informar(QStringLiteral("M_SELECCIONAR_FORMATO"));
                cboFormato().SetFocus();
                seguir = false;
            }
        });
        return seguir && valido;
    }
    // Without existing records there is no question to answer, so the first option met counts as
    // chosen. Otherwise one of the options must be marked, as EntrarPaso clears them all on
    // arrival.
    case 2: {
        bool elegido = false;
        for (forms::Control* c : ControlArray(QStringLiteral("opt"))) {
            paso([&] {
                const auto& opcion = dynamic_cast<forms::OptionButton&>(*c);
                if (!mbooExiste || opcion.Value())
                    elegido = true;
            });
            if (elegido)
                return valido;
        }
        paso([&] { Informar(QStringLiteral("M_ERROR_SELECCION")); });
        return false;
    }
    default:
        return valido;
    }
}

void F_IMPORTAR::EntrarPaso(bool p_booSiguiente)
{
    const vb::ErrorHandler error(QStringLiteral("cmd Click"));
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo); };
    // The callers have already changed mlngPaso, so a step outside 0 to 3 is brought back here
    // before anything uses it.
    mlngPaso = std::clamp<int32_t>(mlngPaso, 0, kUltimoPaso);
    paso([&] { MostrarPaso(); });
    // From here until the end of the method Form_Unload refuses to close. The steps below are
    // trapped, so a failure in them still reaches the line that lowers the flag.
    mbooOcupado = true;
    switch (mlngPaso) {
    case 1:
        // Only an arrival by Next reads the file. Coming back from step 2 keeps the counters,
        // grids and mcolDatos of the run already made.
        if (p_booSiguiente) {
            paso([&] { CargarDatosImportar(); });
            paso([&] { ProcesarFichero(); });
        }
        break;
    // The options are cleared on every entry, so the user must choose again and an earlier answer
    // does not decide whether data is replaced.
    case 2:
        for (forms::Control* c : ControlArray(QStringLiteral("opt")))
            paso([&] { dynamic_cast<forms::OptionButton&>(*c).SetValue(false); });
        break;
    case 3: {
        // The state of the controls is taken after MostrarPaso, so what is put back after the
        // import is the state of step 3.
        vb::Collection estados;
        paso([&] { VUV_BAS::GuardarEstadoControlesFormulario(*this, estados, true); });
        paso([&] { RealizarImportacion(); });
        paso([&] { VUV_BAS::RecuperarEstadoControlesFormulario(*this, estados); });
        break;
    }
    default:
        break;
    }
    mbooOcupado = false;
}

// Buttons by index: 0 goes back, 1 goes on if the step is valid, 2 closes, 3 shows the log of
// records with errors and 4 opens the error tree. The step number is changed before EntrarPaso,
// which works from mlngPaso.
void F_IMPORTAR::cmd_Click(int Index)
{
    const vb::ErrorHandler error(QStringLiteral("cmd Click"));
    vb::Trap(DKLIB_GIMP::Componente(), error, [&] {
        switch (Index) {
        case 0:
            mlngPaso -= 1;
            EntrarPaso(false);
            break;
        case 1:
            if (booValidarPaso()) {
                mlngPaso += 1;
                EntrarPaso(true);
            }
            break;
        case 2:
            // This is a request only: Form_Unload may still turn it down.
            Unload();
            break;
        case 3:
            if (mlngPaso != 0)
                MostrarRegistrosRechazados();
            break;
        case 4:
            Gestor().objArbolErrores().MostrarVentana(vb::Establecido(Gestor().objGestorMensajes), true);
            break;
        default:
            break;
        }
    });
}

void F_IMPORTAR::MostrarRegistrosRechazados()
{
    // A log that could not be written is not shown as if it held every rejected record.
    if (m_proceso.booLogFallido) {
        AvisarLogFallido();
        return;
    }
    // The viewer is modal, so this call returns when the user has closed it.
    vb::IgnoreErrors([&] {
        forms::Screen::SetMousePointer(forms::vbHourglass);
        Comun_Formularios::F_MOSTRAR visor;
        visor.strFichero = mstrFicheroLog;
        visor.Show(forms::vbModal);
    });
    // Kept apart from the block above so that a viewer that fails does not leave the hourglass on.
    vb::IgnoreErrors([] { forms::Screen::SetMousePointer(forms::vbDefault); });
}

// Shared by the end of the processing and the button of the rejected records; the path is added so
// that the user can see which file could not be written.
void F_IMPORTAR::AvisarLogFallido()
{
    vb::IgnoreErrors([&] {
        vb::MsgBox(strObtenerMensaje(QStringLiteral("M_ERROR_LOG")) + QStringLiteral("\n") + mstrFicheroLog,
                   vb::vbExclamation | vb::vbOKOnly, Caption());
    });
}

void F_IMPORTAR::cmdBuscar_Click()
{
    try {
        vb::FileChoice dialogo;
        // The filter alternates a description and a pattern, separated by bars.
        dialogo.Filter = strObtenerMensaje(QStringLiteral("M_TODOS")) + QStringLiteral("|*.*|") +
                         strObtenerMensaje(QStringLiteral("M_TEXTO")) + QStringLiteral("|*.txt");
        // The dialog starts in the folder of the path now in the box, whether it was typed or
        // chosen.
        dialogo.InitialDir = VUV_FIC::strExtraerRuta(txt(0).Text());
        dialogo.FileName = m_strFicheroDialogo;
        QString elegido;
        // A cancelled dialog keeps the name last chosen in this window, which is then written back.
        if (vb::Messages().OpenFile(dialogo, elegido))
            m_strFicheroDialogo = elegido;
        // Empty as long as nothing has been chosen in this window; a path typed by hand then
        // survives a cancelled dialog.
        if (!m_strFicheroDialogo.isEmpty()) {
            txt(0).SetText(m_strFicheroDialogo);
            Gestor().strParametroIni(kFichero, m_strFicheroDialogo);
        }
    } catch (const std::exception&) {
    }
}

void F_IMPORTAR::cboJuego_Click()
{
    // Changes made by the loading code are not the user's choice and are not stored.
    if (mbooCargando)
        return;
    vb::IgnoreErrors([&] { Gestor().strParametroIni(kJuego, QString::number(cboJuego().ListIndex())); });
}

// The option buttons have no text of their own, so a click on the sentence beside one marks it:
// sentence 2 goes with option 0 and sentence 3 with option 1.
void F_IMPORTAR::lblFrase_Click(int Index)
{
    if (Index == 2 || Index == 3)
        vb::IgnoreErrors([&] { opt(Index - 2).SetValue(true); });
}

void F_IMPORTAR::txt_GotFocus(int Index)
{
    // Selects the whole text, so typing replaces the old path.
    vb::IgnoreErrors([&] {
        forms::TextBox& caja = txt(Index);
        caja.SetSelStart(0);
        caja.SetSelLength(int(caja.Text().size()));
    });
}

// ---- Result rows and grids -----------------------------------------------------------------------

void F_IMPORTAR::CargarControl(const QString& p_strNombre, int p_lngIndice, int p_lngTop, const QString& p_strCaption)
{
    // Tries to create the array element and, if that raises, takes the existing one. With neither,
    // the method returns and the row simply lacks that control.
    forms::Control* c = nullptr;
    vb::IgnoreErrors([&] { c = &LoadControl(p_strNombre, p_lngIndice); });
    if (!c)
        vb::IgnoreErrors([&] { c = &Ctl(p_strNombre, p_lngIndice); });
    if (!c)
        return;
    vb::IgnoreErrors([&] { c->Set(QStringLiteral("Visible"), true); });
    vb::IgnoreErrors([&] { c->Set(QStringLiteral("Top"), p_lngTop); });
    vb::IgnoreErrors([&] {
        // Rectangles and grids pass through here too, so the caption is set only on a control that
        // has one.
        if (c->HasProperty(QStringLiteral("Caption")))
            c->Set(QStringLiteral("Caption"), p_strCaption);
    });
}

void F_IMPORTAR::InicializarContadores()
{
    // Covers whatever elements the label arrays hold at the moment, so rows added for further
    // entities and the closing row are reset too.
    for (const char* nombre : {"lblRechazados", "lblProcesados", "lblCorrectos", "lblErroneos"})
        for (forms::Control* c : ControlArray(QString::fromLatin1(nombre)))
            vb::IgnoreErrors([&] { dynamic_cast<forms::Label&>(*c).SetCaption(QStringLiteral("0")); });
}

// Builds one result row for each entity: captions, counters, a rectangle and a grid. Row 0 and the
// closing row come from the table and are reused; the others are loaded here and removed at the
// next run. It must run before ProcesarFichero, which writes into these rows.
void F_IMPORTAR::CargarDatosImportar()
{
    const vb::ErrorHandler error(QStringLiteral("Cargar Datos Importar"));
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo); };
    int32_t n = 0;
    paso([&] { n = vb::Establecido(Gestor().colEntidades).Count(); });
    // Goes back to the design heights first. Otherwise the stretch of a previous run would enter
    // the sums below.
    paso([&] { GrdEntidad(0).SetHeight(mlngAltoGrid); });
    paso([&] { shaRectangulo(0).SetHeight(mlngAltoBloque); });
    // Moves the closing row as a whole: its rectangle, its title 50 lower, and its counter level
    // with the title.
    const auto colocarCierre = [&](int top) {
        shaRectangulo(99).SetTop(top);
        lblEntidad(99).SetTop(top + 50);
        lblRechazados(99).SetTop(lblEntidad(99).Top());
    };
    paso([&] { colocarCierre(shaRectangulo(0).Top() + shaRectangulo(0).Height() + 30); });
    paso([&] {
        const int32_t h = shaRectangulo(0).Height();
        // The height left for the entity rows: the frame less the top of the first row, the
        // closing row with its gap of 30, and a margin of 60. With the design sizes that is 5655 -
        // 630 - 345 - 60 = 4620.
        const int32_t a = Fra(1).Height() - shaRectangulo(0).Top() - (shaRectangulo(99).Height() + 30) - 60;
        // A manager without entities keeps the design sizes.
        if (a <= 0 || n <= 0)
            return;
        // An equal share for each row less the gap of 30. Three entities get 4620 / 3 - 30 = 1510,
        // which is 55 more than the design height of 1455, so rows grow by 55. Four would get
        // 1125, and then the design height is kept.
        const int32_t b = vb::CLng(double(a) / double(n) - 30.0);
        const int32_t e = b - h;
        if (e >= 1) {
            shaRectangulo(0).SetHeight(h + e);
            // The grid grows by the same amount as its rectangle, so the margin between them does
            // not change.
            GrdEntidad(0).SetHeight(GrdEntidad(0).Height() + e);
            colocarCierre(shaRectangulo(99).Top() + e);
        }
    });
    // The rows of the previous run go.
    for (forms::Control* c : ControlArray(QStringLiteral("lblEntidad"))) {
        const int k = c->Index();
        // Element 0 comes from the table and is the base of the others, so it stays and is only
        // given new texts below.
        if (k == 0)
            continue;
        if (k == 99) {
            paso([&] { lblRechazados(99).SetCaption(QStringLiteral("0")); });
            continue;
        }
        for (const char* nombre : {"lblEntidad", "lblProcesados", "lblCorrectos", "lblErroneos", "lblRechazados",
                                   "shaRectangulo", "GrdEntidad"})
            paso([&] { UnloadControl(QString::fromLatin1(nombre), k); });
    }
    // Read after the stretching, since it is the distance from row to row together with the gap of
    // 30. With three entities the rows start at 630, 2170 and 3710 and the closing row ends up at
    // 5250.
    const int32_t h = shaRectangulo(0).Height();
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<DKLIB_GIMP::clsEntidad> entidad;
        paso([&] {
            entidad = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(vb::Establecido(Gestor().colEntidades).Item(i + 1));
        });
        // An item that is no entity gets no row, but its number stays used, so rows and counters
        // keep the same index.
        if (!entidad)
            continue;
        if (i == 0) {
            paso([&] { lblEntidad(0).SetCaption(entidad->strDescripcionPlural); });
            for (const char* nombre : {"lblProcesados", "lblCorrectos", "lblErroneos", "lblRechazados"})
                paso([&] { CtlAs<forms::Label>(QString::fromLatin1(nombre), 0).SetCaption(QStringLiteral("0")); });
        } else {
            paso([&] {
                // Placed relative to the row above, so the rows have to be created in ascending
                // order.
                CargarControl(QStringLiteral("lblEntidad"), i, lblEntidad(i - 1).Top() + h + 30,
                              entidad->strDescripcionPlural);
            });
            for (const char* nombre : {"lblProcesados", "lblCorrectos", "lblErroneos", "lblRechazados"})
                paso([&] { CargarControl(QString::fromLatin1(nombre), i, lblEntidad(i).Top(), QStringLiteral("0")); });
            paso([&] {
                CargarControl(QStringLiteral("shaRectangulo"), i, shaRectangulo(i - 1).Top() + h + 30,
                              entidad->strDescripcionPlural);
                // CargarControl has just made it visible. The rectangle is kept hidden but in
                // place, because the next row takes its position from it.
                shaRectangulo(i).SetVisible(false);
            });
            paso([&] { CargarControl(QStringLiteral("GrdEntidad"), i, GrdEntidad(i - 1).Top() + h + 30, QString()); });
            paso([&] { colocarCierre(shaRectangulo(99).Top() + h + 30); });
        }
        // Runs after the row's controls exist, since the grid is looked up by the entity's index.
        paso([&] { ConfigurarGrid(GrdEntidad(i), *entidad); });
    }
}

bool F_IMPORTAR::booCampoMostrable(const vb::Collection& p_colCampo)
{
    try {
        const QString visor = p_colCampo.ItemText(13);
        // Viewer kinds are written as a comma-ended list ("FILLER,"): the whole value or any item.
        const QStringList partes = visor.split(QLatin1Char(','));
        for (const QString& v : QStringList{visor} + partes) {
            const QString t = v.trimmed().toUpper();
            if (t == QLatin1String("IMPORTACION_OCULTO") || t == QLatin1String("FILLER"))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        // A field whose description cannot be read is treated as not for show.
        return false;
    }
}

DKLIB_VURU::clsProcesadorFicheros& F_IMPORTAR::MotorFormato() const
{
    // List positions start at 0 and the collection at 1. A selection is expected here, and
    // booValidarPaso does not let step 0 be left without one.
    const int indice = cboFormato().ListIndex();
    const auto formato = vb::ToObjectAs<DKLIB_GIMP::clsFtoImportacion>(
        vb::Establecido(Gestor().colFormatosImportacion).Item(indice + 1));
    return vb::Establecido(vb::Establecido(formato).objGesFicheros);
}

void F_IMPORTAR::ConfigurarGrid(forms::FlexGrid& p_grd, const DKLIB_GIMP::clsEntidad& p_objEntidad)
{
    const vb::ErrorHandler error(QStringLiteral("Configurar Grid"));
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo); };
    // Cuts the grid down to its heading and one data row, which is then blanked. AgregarFilaGrid
    // removes that blank row when the first record arrives.
    paso([&] {
        while (p_grd.Rows() > 2)
            p_grd.RemoveItem(1);
    });
    paso([&] {
        for (int j = 0; j < p_grd.Cols(); ++j)
            p_grd.SetTextMatrix(1, j, QString());
    });
    vb::Collection campos;
    paso([&] { MotorFormato().ObtenerDatosFormato(p_objEntidad.strTipoRegistro, campos); });
    double ancho = 0;
    // The width of an "X" in the window's font serves as the width of one character of a field.
    paso([&] { ancho = forms::TextWidth(QStringLiteral("X"), Client() ? Client()->font() : QFont()); });
    int columnas = 0;
    paso([&] { columnas = p_grd.Cols(); });
    // Column j stands for field j + 1 even when the field is hidden, because AgregarFilaGrid
    // writes all the fields in order. Hidden fields and columns beyond the last field get width 0
    // instead of being removed.
    for (int j = 0; j < columnas; ++j)
        paso([&] {
            vb::CollectionPtr campo;
            if (j < campos.Count())
                campo = campos.ItemCollection(j + 1);
            if (campo && booCampoMostrable(*campo)) {
                const QString descripcion = strTituloCampo(*campo);
                p_grd.SetTextMatrix(0, j, descripcion);
                int w = 0;
                // As wide as the field's characters, and never narrower than its heading with the
                // margins a heading keeps (a number's heading stands at the right and was cut on the
                // left).
                if (!descripcion.isEmpty())
                    w = std::max({500, int(vb::Val(campo->ItemText(5)) * ancho),
                                  int(forms::TextWidth(descripcion, p_grd.Widget()->font())) + kMargenTitulo});
                // If an "X" took 120 units, a field of 20 characters would ask for 2400, and one
                // of 2 for 240, which is raised to the minimum of 500. A field without a
                // description gets width 0.
                p_grd.SetColWidth(j, w);
                const bool numero = campo->ItemText(6).trimmed().toUpper() == QLatin1String("NUM");
                // 7 aligns to the right and 1 to the left, so the digits of numbers line up.
                p_grd.SetColAlignment(j, numero ? 7 : 1);
            } else {
                p_grd.SetColWidth(j, 0);
            }
        });
}

// Gives the heading in the window's language when a message for the field exists and really refers
// to the same field; in other cases the format table's own description is used, even if that is
// empty.
QString F_IMPORTAR::strTituloCampo(const vb::Collection& p_colCampo) const
{
    // The heading in the language of the window's texts: the message "COL_" and the field's name;
    // without one, the description of the format table.
    const QString descripcion = p_colCampo.ItemText(9);
    if (descripcion.isEmpty())
        return descripcion;
    // The message translates the field when its Spanish text is the field's description (another format
    // table may give the same name to another field).
    const QString clave = QStringLiteral("COL_") + p_colCampo.ItemText(8).trimmed().toUpper();
    const Comun_Formularios::clsGesMSG* mensajes =
        objGesImportacion ? objGesImportacion->objGestorMensajes.get() : nullptr;
    // The presence of the key is tested before its texts are read, so a field without a message
    // falls through to the description.
    if (mensajes && mensajes->colMensajes && mensajes->colMensajes->Contains(clave) &&
        mensajes->colMensajes->ItemCollection(clave)->ItemText(QStringLiteral("C")) == descripcion)
        return strObtenerMensaje(clave);
    return descripcion;
}

void F_IMPORTAR::AgregarFilaGrid(const QString& p_strRegistro, const QString& p_strFormato, forms::FlexGrid& p_grd)
{
    const vb::ErrorHandler error(QStringLiteral("Configurar Grid"));
    vb::Trap(DKLIB_GIMP::Componente(), error, [&] {
        // Limits the grid to the heading and 500 records. Later records are still counted and
        // stored; they just get no row.
        if (p_grd.Rows() > 500)
            return;
        const DKLIB_VURU::clsProcesadorFicheros& motor = MotorFormato();
        vb::Collection campos;
        motor.ObtenerDatosFormato(p_strFormato, campos);
        QString linea;
        // All the fields are written, hidden ones included, each followed by a tab, so that the
        // nth text lands in the column ConfigurarGrid set up for the nth field.
        for (int k = 1; k <= campos.Count(); ++k) {
            const QString nombre = campos.ItemCollection(k)->ItemText(8);
            linea += motor.strFTO_ExtraerCampo(p_strRegistro, nombre, QString(), 0, p_strFormato) + QLatin1Char('\t');
        }
        p_grd.AddItem(linea);
        // Drops the blank row left by ConfigurarGrid, but only once another data row stands below
        // it.
        if (p_grd.TextMatrix(1, 0).trimmed().toUpper().isEmpty() && p_grd.Rows() > 2)
            p_grd.RemoveItem(1);
    });
}

void F_IMPORTAR::MostrarContadores()
{
    // The counters are kept in the order of the entities, so position i is also the index of the
    // row's labels. A row that could not be created is passed over.
    const auto& c = m_proceso.colContadores;
    for (size_t i = 0; i < c.size(); ++i)
        vb::IgnoreErrors([&] {
            lblProcesados(int(i)).SetCaption(QString::number(c[i].lngProcesados));
            lblCorrectos(int(i)).SetCaption(QString::number(c[i].lngCorrectos));
            lblErroneos(int(i)).SetCaption(QString::number(c[i].lngErroneos));
            lblRechazados(int(i)).SetCaption(QString::number(c[i].lngRechazados));
        });
    // The closing row shows how many records went to the log, which includes lines that belong to
    // no entity and so appear in no other counter.
    vb::IgnoreErrors([&] { lblRechazados(99).SetCaption(QString::number(m_proceso.lngRegistrosLog)); });
}

// ---- Processing the file -------------------------------------------------------------------------

void F_IMPORTAR::ProcesarFichero()
{
    // Set by the handler below when a trapped step fails. The preparation, the reading loop and
    // the closing notices all look at it, so one run-time error ends the run.
    bool booError = false;
    const vb::ErrorHandler error(QStringLiteral("Procesar Fichero"), vb::vbInformation, false,
                                 [&](const std::exception&) { booError = true; });
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo); };

    // The results of an earlier run are dropped first, so a run that fails early leaves nothing to
    // import.
    mbooExiste = false;
    mbooHayDatos = false;
    mcolDatos = vb::Collection::New();
    // Points into the chosen format, which the manager's collection holds; it is not released
    // here.
    DKLIB_VURU::clsProcesadorFicheros* motor = nullptr;
    QString strTabla;
    paso([&] {
        const int indice = cboFormato().ListIndex();
        const auto formato = vb::ToObjectAs<DKLIB_GIMP::clsFtoImportacion>(
            vb::Establecido(Gestor().colFormatosImportacion).Item(indice + 1));
        strTabla = vb::Establecido(formato).strFichero;
        motor = &vb::Establecido(formato->objGesFicheros);
    });
    paso([&] { Gestor().objArbolErrores().Inicializar(); });
    DKLIB_GIMP::IAplicacionImportacion* app = nullptr;
    paso([&] {
        app = &vb::Establecido(Gestor().objAppImportacion);
        app->CargarFormato(strTabla);
    });
    int64_t tamano = 0;
    int64_t leidos = 0;
    if (!booError)
        paso([&] {
            // Gives m_proceso its entities and log path and must come before the first record,
            // which already uses its counters.
            m_proceso.Iniciar(vb::Establecido(Gestor().colEntidades), mstrFicheroLog);
            tamano = QFileInfo(lblFichero().Caption()).size();
            InicializarContadores();
        });
    // Leaves before the pointer and the buttons are changed, so there is nothing to restore.
    if (booError)
        return;

    forms::Screen::SetMousePointer(forms::vbHourglass);
    // All the buttons are off during the run, as events are handled inside the loop and a click
    // could otherwise start another step. Stopping is done from the progress window.
    for (forms::Control* c : ControlArray(QStringLiteral("cmd")))
        vb::IgnoreErrors([&] { c->Set(QStringLiteral("Enabled"), false); });
    vb::IgnoreErrors([&] { lblProgreso().SetVisible(true); });
    // Lowered for each run; the application may raise it at a record to have the rest of the file
    // refused.
    paso([&] { app->booRechazarTodo = false; });

    auto avance = std::make_unique<Comun_Formularios::F_AVANCE>();
    bool avisoVacio = false;
    bool avisoFormato = false;
    // A file read whole of which nothing can be imported is told, with why its records were refused.
    bool avisoNada = false;
    QStringList motivos;
    DKLIB_GIMP::ImportFileReader lector;
    paso([&] {
        // 53 is Visual Basic's "File not found". Raising it sets booError, so the reading below is
        // skipped while the clean-up after it still runs.
        if (!lector.Abrir(lblFichero().Caption()))
            vb::Raise(53, lblFichero().Caption());
    });
    const bool booAscii = vb::Trim(cboJuego().Text()).toUpper() == QLatin1String("ASCII");
    if (!booError) {
        paso([&] {
            avance->strTitulo(Caption());
            avance->lngMinimo = 1;
            // The progress is counted in bytes in a 32-bit number, so a file of 3 GB is shown
            // against 2147483647.
            avance->lngMaximo = int32_t(std::min<int64_t>(tamano, INT32_MAX));
            avance->booHabilitarCancelar = true;
            avance->strCancelar(strObtenerMensaje(QStringLiteral("M_CANCELAR")));
            avance->Show();
        });
        QString strFormatoEspecial;
        // Some line of the file is a record of the chosen format (its defining fields say so).
        bool booDelFormato = false;
        // The file holds a line at all.
        bool booAlgunaLinea = false;
        // The layouts of the formats met, taken once.
        std::map<QString, Diseno> disenos;
        // The window is kept live at a bounded rate: every 50 ms the progress window advances by the
        // bytes read since, the counters and the percentage are shown and pending events run. A
        // record costs a few microseconds; an event round at each one would cost more than the record.
        QElapsedTimer pintado;
        pintado.start();
        // Bytes read since the progress window was last advanced; mostrarAvance passes them on and
        // starts again from 0.
        int64_t pendientes = 0;
        const auto mostrarAvance = [&] {
            paso([&] {
                avance->Incrementar(int32_t(pendientes), DKLIB_GIMP::ImportProcessing::strTextoAvance(leidos, tamano));
            });
            pendientes = 0;
            paso([&] { lblProgreso().SetCaption(DKLIB_GIMP::ImportProcessing::strPorcentaje(leidos, tamano)); });
            MostrarContadores();
            forms::DoEvents();
        };
        // Each entity's grid, found once by its name rather than at every record.
        std::vector<forms::FlexGrid*> rejillas(size_t(m_proceso.Entidades()), nullptr);
        for (size_t k = 0; k < rejillas.size(); ++k)
            vb::IgnoreErrors([&] { rejillas[k] = &GrdEntidad(int(k)); });
        // The lists of a record, emptied for the next one rather than made anew.
        const auto errores = vb::Collection::New();
        const auto modificaciones = vb::Collection::New();
        vb::Collection datos;
        // Ends at the end of the file, at a run-time error or when the user cancels. After a
        // cancellation the records accepted so far are kept and can be imported.
        while (!lector.AtEnd() && !booError) {
            if (avance->booCancelarPulsado)
                break;
            QString registro = lector.LeerLinea();
            booAlgunaLinea = true;
            // The 2 stands for the end-of-line characters that the line no longer has. As this is
            // an estimate, the total read is capped at the file's size: a line of 250 characters
            // counts as 252.
            const int64_t paso_bytes = registro.size() + 2;
            leidos = std::min(leidos + paso_bytes, tamano);
            pendientes += paso_bytes;
            if (pintado.elapsed() >= 50) {
                pintado.restart();
                mostrarAvance();
            }
            // Both conversions come before the format is identified, because the format, the
            // length check and the fields are all taken from the converted text.
            if (booAscii)
                registro = vb::CodePage::OemToAnsiText(registro);
            FuncionesBasicas::booConvertirHOST(registro, FuncionesBasicas::OpcionesHOST::Todas);

            errores->Clear();
            modificaciones->Clear();
            bool booCorrecto = false;
            bool booAsociado = false;
            QString strFormato;
            // A return inside this block ends the work on the current record only. Control then
            // goes to the check of booAsociado, which adds a general reason when the record was
            // matched to no entity.
            paso([&] {
                // Once the application has refused the whole file, the remaining lines are still
                // read, but only to be logged.
                if (app->booRechazarTodo) {
                    errores->Add(QStringLiteral("No se tratan más registros debido un error graves en el fichero."));
                    return;
                }
                // The application is asked first, and the format's own fields decide only when it
                // does not recognise the line.
                if (!app->booIdentificarRegistrosEspeciales(registro, strFormato, QStringLiteral("False"), strTabla))
                    strFormato.clear();
                strFormatoEspecial = strFormato;
                if (strFormato.isEmpty())
                    strFormato = motor->strFormato(registro);
                // The application may name a line by a format that is not among the file's (a line of
                // no entity): such a line is neither corrected nor checked against another format, and
                // its layout is the one its defining fields give.
                const bool booFormatoFichero = !strFormato.isEmpty() && motor->colFormatos().Contains(strFormato);
                const QString strDiseno = booFormatoFichero ? strFormato : motor->strFormato(registro);
                // No layout fits the line; it is reported below as not treatable.
                if (strDiseno.isEmpty())
                    return;
                booDelFormato = true;
                // A line that ends inside one of its fields is no record of its layout.
                auto diseno = disenos.find(strDiseno);
                if (diseno == disenos.end())
                    diseno = disenos
                                 .emplace(strDiseno, Diseno(vb::Establecido(vb::ToObjectAs<DKLIB_VURU::ClsFormato>(
                                                         motor->colFormatos().Item(strDiseno)))))
                                 .first;
                // This check has to come before the correction, which may alter the text of the
                // record.
                if (diseno->second.booCortadoEnCampo(int32_t(registro.size()))) {
                    errores->Add(strObtenerMensaje(QStringLiteral("M_REGISTRO_CORTADO"))
                                     .arg(registro.size())
                                     .arg(diseno->second.lngLongitud));
                    // A cut record of an entity's type is one of that entity's records, refused for
                    // the reason above alone.
                    const int i = booFormatoFichero ? m_proceso.lngEntidadDeFormato(strFormato) : -1;
                    // A cut line that belongs to no entity is in no row's counters and gets the
                    // general reason as well.
                    if (i >= 0) {
                        auto& cuenta = m_proceso.colContadores[size_t(i)];
                        ++cuenta.lngProcesados;
                        ++cuenta.lngRechazados;
                        booAsociado = true;
                    }
                    return;
                }
                if (booFormatoFichero)
                    booCorrecto = motor->booCorregirYVerificarRegistro(registro, strFormato, *modificaciones, *errores);
                // The reasons found by the verification are already in errores, and the record
                // goes to the log with them. It has not been counted as processed at this point.
                if (!booCorrecto)
                    return;
                // A valid record of a format that no entity uses: it gets the general reason and
                // no counter.
                const int i = m_proceso.lngEntidadDeFormato(strFormato);
                if (i < 0)
                    return;
                auto& cuenta = m_proceso.colContadores[size_t(i)];
                // From here the record belongs to an entity, and the paths below add it to one of
                // correct, erroneous or rejected, so that the three add up to the processed ones.
                ++cuenta.lngProcesados;
                QString clave;
                QString clavePadre;
                m_proceso.NuevoRegistro(i, clave, clavePadre);
                auto mac = vb::Collection::New();
                motor->booFTO_MAC(registro, *mac, strFormato);
                bool booRechazar = false;
                bool booExiste = false;
                datos.Clear();
                bool asociado = false;
                {
                    // A handler of its own without the callback: a failure while associating
                    // leaves asociado false and rejects this record, but does not set booError and
                    // stop the file.
                    const vb::ErrorHandler errorAsociar(QString(), vb::vbInformation);
                    vb::Trap(DKLIB_GIMP::Componente(), errorAsociar,
                             [&] { asociado = m_proceso.booAsociarDato(datos, i, mac); });
                }
                if (!asociado) {
                    ++cuenta.lngRechazados;
                    errores->Add(strObtenerMensaje(QStringLiteral("M_ERROR_ASOCIAR")));
                } else {
                    // Cleared before each validation, so a reason given for an earlier record is
                    // not logged against this one.
                    app->strMotivoRechazo.clear();
                    const bool valido = app->booVALIDAR(datos, m_proceso.strNombreEntidad(i), Gestor(), clave,
                                                        clavePadre, booRechazar, booExiste, *modificaciones);
                    // A rejected record is counted and logged but neither stored nor shown in a
                    // grid. One that is merely not valid is still stored and counts as erroneous.
                    if (booRechazar) {
                        ++cuenta.lngRechazados;
                        errores->Add(m_proceso.strMensajeRechazo(i));
                        if (!app->strMotivoRechazo.trimmed().isEmpty())
                            errores->Add(app->strMotivoRechazo);
                    } else {
                        // One existing record is enough for step 2 to ask what to do, and nothing
                        // lowers the flag again within the loop.
                        if (booExiste)
                            m_proceso.mbooExiste = true;
                        {
                            const vb::ErrorHandler errorAlmacenar(QStringLiteral("Almacenar Dato"));
                            vb::Trap(DKLIB_GIMP::Componente(), errorAlmacenar,
                                     [&] { m_proceso.AlmacenarDato(mac, i, clave, clavePadre); });
                        }
                        AgregarFilaGrid(registro, strFormato,
                                        rejillas[size_t(i)] ? *rejillas[size_t(i)] : GrdEntidad(i));
                        if (valido) {
                            ++cuenta.lngCorrectos;
                        } else {
                            ++cuenta.lngErroneos;
                            m_proceso.booErroresRevisar = true;
                        }
                        m_proceso.mbooHayDatos = true;
                        // A record that was corrected on the way counts as correct, yet it enables
                        // the button of the error tree so the user can look at the changes.
                        if (modificaciones->Count() > 0)
                            m_proceso.booErroresRevisar = true;
                    }
                }
                // Also true for rejected records: it says that an entity was found, not that the
                // record was accepted.
                booAsociado = true;
            });
            // The general reason depends on how far the line got: named by the application as a
            // special format, matched to a format by its fields, or matched to none.
            if (!booAsociado) {
                QString clave = QStringLiteral("M_FORMATO_NO_TRATABLE_BIS");
                if (!strFormatoEspecial.trimmed().isEmpty())
                    clave = QStringLiteral("M_FORMATO_NO_TRATABLE_ESPECIAL");
                else if (!strFormato.trimmed().isEmpty())
                    clave = QStringLiteral("M_FORMATO_NO_TRATABLE");
                errores->Add(strObtenerMensaje(clave));
            }
            if (errores->Count() > 0) {
                // Collects up to three different reasons for the closing box. Records refused for
                // the same reason add it once, since the joined text is compared with those
                // already kept.
                if (motivos.size() < kMotivosAviso) {
                    QStringList textos;
                    for (int k = 1; k <= errores->Count(); ++k)
                        textos << errores->ItemText(k).trimmed();
                    const QString motivo = textos.join(QLatin1Char(' '));
                    if (!motivos.contains(motivo))
                        motivos << motivo;
                }
                // Everything with at least one reason goes to the log, in its converted form.
                m_proceso.RegistrarErrores(registro, *errores);
            }
        }
        // Asked before the reader is closed. A run cancelled half-way is not reported as an empty
        // file or one of another format, as the rest was not seen.
        const bool booLeidoEntero = lector.AtEnd();
        lector.Cerrar();
        // A last call outside the 50 ms rhythm, so the final counters and the bytes still pending
        // are shown.
        mostrarAvance();
        vb::IgnoreErrors([&] { avance->Descargar(false); });
        // An empty file, or one of another kind, is told as such rather than left to its zero counts.
        if (!booError && booLeidoEntero && !booAlgunaLinea)
            avisoVacio = true;
        else if (!booError && booLeidoEntero && !booDelFormato)
            avisoFormato = true;
        else if (!booError && booLeidoEntero && !m_proceso.mbooHayDatos)
            avisoNada = true;
    }
    avance.reset();
    // Hands the results over to the window: step 2 reads mbooExiste and RealizarImportacion reads
    // mcolDatos.
    mcolDatos = m_proceso.mcolDatos;
    mbooExiste = m_proceso.mbooExiste;
    mbooHayDatos = m_proceso.mbooHayDatos;
    // All the buttons are enabled first and then those with nothing behind them are disabled: the
    // log without records, the error tree without anything to look at, and Next without data to
    // import.
    for (forms::Control* c : ControlArray(QStringLiteral("cmd")))
        vb::IgnoreErrors([&] { c->Set(QStringLiteral("Enabled"), true); });
    vb::IgnoreErrors([&] {
        cmd(3).SetEnabled(m_proceso.lngRegistrosLog > 0);
        cmd(4).SetEnabled(m_proceso.booErroresRevisar);
        cmd(1).SetEnabled(mbooHayDatos);
        lblProgreso().SetVisible(false);
    });
    forms::Screen::SetMousePointer(forms::vbDefault);
    // The notices wait until the progress window is gone and the pointer is back to normal. At
    // most one of the three flags is set, because they come from a single chain of conditions.
    if (avisoVacio)
        vb::IgnoreErrors([&] {
            vb::MsgBox(strObtenerMensaje(QStringLiteral("M_FICHERO_VACIO")), vb::vbExclamation | vb::vbOKOnly,
                       Caption());
        });
    if (avisoFormato)
        vb::IgnoreErrors([&] {
            vb::MsgBox(strObtenerMensaje(QStringLiteral("M_FICHERO_NO_FORMATO")).arg(cboFormato().Text()),
                       vb::vbExclamation | vb::vbOKOnly, Caption());
        });
    if (avisoNada)
        vb::IgnoreErrors([&] {
            // The reasons collected in the loop follow the message, one to a line.
            vb::MsgBox(strObtenerMensaje(QStringLiteral("M_FICHERO_SIN_REGISTROS")) + QStringLiteral("\n\n") +
                           motivos.join(QLatin1Char('\n')),
                       vb::vbExclamation | vb::vbOKOnly, Caption());
        });
    if (m_proceso.booLogFallido)
        AvisarLogFallido();
}

// ---- The import ----------------------------------------------------------------------------------

bool F_IMPORTAR::booVisibleCancelar() const
{
    // Without a manager or an application, or if the question raises, the import runs without a
    // visible cancel button.
    try {
        return objGesImportacion && objGesImportacion->objAppImportacion &&
               objGesImportacion->objAppImportacion->booVisualizarCancelar;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives the caller a box with its own title and style; 0 means that it could not be shown, as no
// button has that value.
int32_t F_IMPORTAR::lngMsgBox(const QString& p_strCaption, int32_t p_lngParametros, const QString& p_strTitulo)
{
    try {
        return vb::MsgBox(p_strCaption, p_lngParametros, p_strTitulo);
    } catch (const std::exception&) {
        return 0;
    }
}

// Lets the application prepare itself and hands it this window. An error there is ignored and does
// not stop the import.
void F_IMPORTAR::LlamarAntesDeImportar()
{
    vb::IgnoreErrors([&] { vb::Establecido(Gestor().objAppImportacion).AntesDeImportar(this); });
}

// Hands the items of mcolDatos to the application in order, each with the data of the one after
// it, so that the importer can treat two together. The texts it returns go to the list, and a
// summary is put above them at the end.
void F_IMPORTAR::RealizarImportacion()
{
    bool booError = false;
    // The importer sets this when it has dealt with the following item too; the next turn of the
    // loop then skips that item and lowers the flag.
    bool booSiguienteTratado = false;
    bool booGuardadas = false; // a line was stored
    const vb::ErrorHandler error(QStringLiteral("Realizar Importación"), vb::vbInformation, false,
                                 [&](const std::exception&) { booError = true; });
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo); };
    paso([&] { lstErrores().Clear(); });
    LlamarAntesDeImportar();
    paso([&] { lbl(9).SetCaption(strObtenerMensaje(QStringLiteral("M_IMPORTANDO"))); });
    const vb::CollectionPtr datos = mcolDatos ? mcolDatos : vb::Collection::New();
    const int n = datos->Count();
    auto avance = std::make_unique<Comun_Formularios::F_AVANCE>();
    paso([&] {
        // Whether the run can be cancelled is the application's decision.
        avance->booVisibleCancelar = booVisibleCancelar();
        avance->lngMaximo = n;
        avance->lngMinimo = 1;
        avance->lngIncremento = 1;
        avance->booAutoReverse = true;
        avance->strCancelar(strObtenerMensaje(QStringLiteral("M_CANCELAR")));
        avance->strTitulo(strObtenerMensaje(QStringLiteral("M_IMPORTANDO")));
        avance->Show();
    });
    const auto obtener = [&](vb::Collection& col, const DKLIB_GIMP::clsDatoImp& dato) {
        // Has its own handler without the callback, so an item whose data cannot be gathered is
        // reported without marking the whole run as failed.
        const vb::ErrorHandler errorObtener(QStringLiteral("Obtener Datos Importación"));
        vb::Trap(DKLIB_GIMP::Componente(), errorObtener, [&] {
            // The item's data are gathered from the collection held by m_proceso, so it is pointed
            // at the one being imported.
            m_proceso.mcolDatos = datos;
            m_proceso.ObtenerDatosImportacion(col, dato);
        });
    };
    // As in the processing, the window is kept live every 50 ms, not at every item: the progress
    // window advances by the items imported since and pending events run.
    QElapsedTimer pintado;
    pintado.start();
    int32_t pendientes = 0;
    // Each item's data are built once: the look-ahead of one item is the data of the next.
    vb::Collection colDatos;
    vb::Collection colSiguiente;
    vb::Collection colErrores;
    bool booSiguienteObtenido = false;
    // The items handed to the importer, per entity in the entities' order, and whether it listed any
    // text. These lines head the list when the run ends; the importer's texts fill the rest of it.
    std::map<QString, int32_t> pasados;
    // Counted in advance from the items themselves, so an item that the importer treats together
    // with another is in the total as well.
    for (int i = 1; i <= n; ++i)
        if (const auto dato = vb::ToObjectAs<DKLIB_GIMP::clsDatoImp>(datos->Item(i)))
            ++pasados[dato->strEntidad];
    QStringList resultado;
    paso([&] {
        const vb::Collection& entidades = vb::Establecido(Gestor().colEntidades);
        for (int k = 1; k <= entidades.Count(); ++k) {
            const auto entidad = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(entidades.Item(k));
            const auto cuenta = entidad ? pasados.find(entidad->strNombre) : pasados.end();
            // An entity with no items gets no line in the summary.
            if (cuenta != pasados.end())
                resultado << strObtenerMensaje(QStringLiteral("M_RESULTADO_ENTIDAD"))
                                 .arg(entidad->strDescripcionPlural.toLower())
                                 .arg(cuenta->second);
        }
    });
    // Keeps the list to 500 lines in all. With two entities there are 2 summary lines and 1
    // closing line, which leaves 497 for the importer's texts.
    const int lngMaxTextos = 500 - int(resultado.size()) - 1;
    bool booAvisos = false;
    for (int i = 1; i <= n; ++i) {
        ++pendientes;
        // The last item forces a refresh, so the progress ends at n/n even in a run shorter than
        // 50 ms.
        if (pintado.elapsed() >= 50 || i == n) {
            pintado.restart();
            paso([&] {
                avance->Incrementar(pendientes * avance->lngIncremento,
                                    QString::number(i) + QLatin1Char('/') + QString::number(n));
            });
            pendientes = 0;
            forms::DoEvents();
        }
        const auto dato = vb::ToObjectAs<DKLIB_GIMP::clsDatoImp>(datos->Item(i));
        if (booSiguienteObtenido) {
            // The data built as look-ahead become the current ones without being gathered again;
            // the old ones land in colSiguiente and are cleared just below.
            std::swap(colDatos, colSiguiente);
        } else {
            colDatos.Clear();
            if (dato)
                obtener(colDatos, *dato);
        }
        colSiguiente.Clear();
        colErrores.Clear();
        // Lowered at each turn and raised only when the next item's data have been asked for, so
        // the swap above is not made with an empty collection after an item that could not be
        // read.
        booSiguienteObtenido = false;
        QString strSiguiente;
        // The last item is passed with an empty collection and an empty name as its successor.
        if (i < n) {
            const auto siguiente = vb::ToObjectAs<DKLIB_GIMP::clsDatoImp>(datos->Item(i + 1));
            if (siguiente) {
                obtener(colSiguiente, *siguiente);
                strSiguiente = siguiente->strEntidad;
                booSiguienteObtenido = true;
            }
        }
        bool booReemplazar = false;
        // Without existing records nothing was asked, so the option is not read and the importer
        // is told not to replace.
        if (mbooExiste)
            vb::IgnoreErrors([&] { booReemplazar = opt(1).Value(); });
        // Even when the item is skipped, the look-ahead above has been built, so the following
        // turn finds its data ready.
        if (!booSiguienteTratado) {
            paso([&] {
                if (vb::Establecido(Gestor().objAppImportacion)
                        .booIMPORTAR(colDatos, dato ? dato->strEntidad : QString(), colSiguiente, strSiguiente,
                                     booSiguienteTratado, booReemplazar, true, colErrores))
                    booGuardadas = true;
            });
            // Noted before the list limit is applied, so texts that no longer fit still change the
            // closing line of the summary.
            booAvisos = booAvisos || colErrores.Count() > 0;
            if (!booError && colErrores.Count() > 0)
                paso([&] {
                    forms::ListBox& lista = lstErrores();
                    // Takes the texts from the front so that they keep their order. Those beyond
                    // the limit are removed without being shown.
                    while (colErrores.Count() > 0) {
                        if (lista.ListCount() < lngMaxTextos) {
                            lista.AddItem(colErrores.ItemText(1));
                            lista.SetListIndex(lista.ListCount() - 1);
                        }
                        colErrores.Remove(1);
                    }
                });
        } else {
            // Skips one item only; the one after it is handed to the importer again.
            booSiguienteTratado = false;
        }
    }
    vb::IgnoreErrors([&] { avance->Descargar(true); });
    avance.reset();
    paso([&] { lbl(9).SetCaption(strObtenerMensaje(QStringLiteral("M_FINAL_IMPORTACION"))); });
    // The result heads the list: the records of each entity handed to the application, and whether it
    // stored them all or listed texts below. After a run-time error the box shown said what happened.
    if (!booError)
        paso([&] {
            resultado << strObtenerMensaje(booAvisos ? QStringLiteral("M_RESULTADO_AVISOS")
                                                     : QStringLiteral("M_RESULTADO_SIN_AVISOS"));
            forms::ListBox& lista = lstErrores();
            // Read before the summary is inserted at the top. With 3 new lines a selection at 4
            // has to move to 7 to stay on the same text; with no selection the last summary line,
            // at 2, is marked.
            const int seleccion = lista.ListIndex();
            for (int k = 0; k < resultado.size(); ++k)
                lista.AddItem(resultado[k], k);
            lista.SetListIndex(seleccion >= 0 ? seleccion + int(resultado.size()) : int(resultado.size()) - 1);
        });
    paso([&] { cmd(0).SetEnabled(false); });
    paso([&] { cmd(1).SetEnabled(false); });
    // The manager's callback is optional, and it is called only when the importer reported success
    // for at least one item.
    if (booGuardadas && Gestor().AlImportarDatos)
        paso([&] { Gestor().AlImportarDatos(); });
}

} // namespace DKLIB_GIMP_Formularios
