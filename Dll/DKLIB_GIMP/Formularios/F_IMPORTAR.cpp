#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"

#include "Comun/Formularios/DialogFrame.h"
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/F_MOSTRAR.h"
#include "Comun/Formularios/VUV_BAS_Formularios.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/VUV_FIC.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "DKLIB_GIMP/Library.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "DKLIB_GIMP/clsFtoImportacion.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>

#include <algorithm>

namespace DKLIB_GIMP_Formularios {

namespace {

using namespace forms::kind;

constexpr qint64 kBlanco = 0xFFFFFF;
constexpr qint64 kGrisClaro = 0xE0E0E0;
constexpr qint64 kGris = 0x808080;
constexpr qint64 kAzul = 0xC00000;
constexpr qint64 kGranate = 0x000080;
constexpr qint64 kAmarilloClaro = 0xC0FFFF;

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
    {"cboFormato", -1, ComboBox, {"Fra", 0}, {4530, 2640, 2745, 315}, {{"Style", 2}}},
    {"lbl",
     2,
     Label,
     {"Fra", 0},
     {2040, 3150, 2985, 225},
     {{"Tag", "M_JUEGO"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"cboJuego", -1, ComboBox, {"Fra", 0}, {4530, 3060, 2745, 315}, {{"Style", 2}}},

    // Step 1: the file, its size, the progress, the column headers, the row of the first entity and
    // the closing row of the records with errors.
    {"lbl",
     4,
     Label,
     {"Fra", 1},
     {210, 60, 2205, 255},
     {{"Tag", "M_FICHERO_DATOS"}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}, {"FontBold", true}}},
    {"lblFichero", -1, Label, {"Fra", 1}, {1800, 60, 6375, 225}},
    {"lblTama", -1, Label, {"Fra", 1}, {1800, 270, 1965, 225}},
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
     {120, 60, 1425, 435},
     {{"Tag", "M_LST_RECHAZADOS"}, {"FontName", "Small Fonts"}, {"FontSize", 6.75}}},
    {"cmd", 4, CommandButton, {"FraBotones"}, {1620, 60, 1425, 435}, {{"Tag", "M_LST_ERRORES"}}},
    {"cmd", 0, CommandButton, {"FraBotones"}, {5790, 60, 1425, 435}, {{"Tag", "M_ANTERIOR"}}},
    {"cmd", 1, CommandButton, {"FraBotones"}, {7230, 60, 1425, 435}, {{"Tag", "M_SIGUIENTE"}}},
    {"cmd", 2, CommandButton, {"FraBotones"}, {8775, 60, 1425, 435}, {{"Tag", "M_SALIR"}}},
};

const QString kJuego = QStringLiteral("Juego Caracteres");
const QString kFormato = QStringLiteral("Formato Importacion");
const QString kFichero = QStringLiteral("Fichero");
constexpr int32_t kUltimoPaso = 3;

// The window's picture: a sheet of records with an arrow into a drum of data.
QPixmap ImagenImportar()
{
    QPixmap dibujo(32, 32);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 14, 18);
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

} // namespace

const forms::ControlTable F_IMPORTAR::Controles = kControlesImportar;

F_IMPORTAR::F_IMPORTAR() : Form(QStringLiteral("F_IMPORTAR"))
{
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
    On("cmd_Click", &F_IMPORTAR::cmd_Click);
    On("cmdBuscar_Click", &F_IMPORTAR::cmdBuscar_Click);
    On("cboJuego_Click", &F_IMPORTAR::cboJuego_Click);
    On("lblFrase_Click", &F_IMPORTAR::lblFrase_Click);
    On("txt_GotFocus", &F_IMPORTAR::txt_GotFocus);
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
    booActivo = true;
    strIdioma = QStringLiteral("C");
    mbooCargando = false;
    mbooOcupado = false;
    mlngPaso = 0;
    mstrFicheroLog = VUV_FIC::strComponerRuta(win::ProgramFolder(), QStringLiteral("Importacion.Log"));
    mcolDatos = vb::Collection::New();
    mbooHayDatos = false;
    mbooSubirVentana = false;
}

void F_IMPORTAR::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Form Load"));
    const auto paso = [&](auto&& cuerpo) { vb::Trap(DKLIB_GIMP::Componente(), error, cuerpo); };
    paso([&] { mlngAltoGrid = GrdEntidad(0).Height(); });
    paso([&] { mlngAltoBloque = shaRectangulo(0).Height(); });
    paso([&] { vb::Establecido(Gestor().objGestorMensajes).CargarMensajes(*this, QStringLiteral("M_CAPTION")); });
    // The last entity that asks about existing records gives the question its texts.
    paso([&] {
        const vb::Collection& entidades = vb::Establecido(Gestor().colEntidades);
        for (int i = 1; i <= entidades.Count(); ++i) {
            const auto entidad = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(entidades.Item(i));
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
    mbooCargando = true;
    paso([&] { CargarCombos(); });
    paso([&] { txt(0).SetText(Gestor().strParametroIni(kFichero)); });
    mbooCargando = false;
    paso([&] {
        if (cboFormato().ListIndex() < 0 && cboFormato().ListCount() > 0)
            cboFormato().SetListIndex(0);
    });
    mbooSubirVentana = true;
}

void F_IMPORTAR::Form_Activate()
{
    if (!mbooSubirVentana)
        return;
    mbooSubirVentana = false;
    vb::IgnoreErrors([&] { SetTop(Top() - 110); });
}

void F_IMPORTAR::Form_Unload(int& Cancel)
{
    if (mbooOcupado) {
        Cancel = 1;
        return;
    }
    if (mlngPaso == 1 || mlngPaso == 2) {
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
    if (m_espera)
        m_espera->quit();
}

void F_IMPORTAR::Form_Terminate()
{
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
        avance->strTitulo(strObtenerMensaje(QStringLiteral("M_DESCARGA")));
        avance->strCancelar(strObtenerMensaje(QStringLiteral("M_CANCELAR")));
        avance->Show();
    });
    objGesImportacion = nullptr;
    mcolDatos.reset();
    callado([&] {
        if (avance)
            avance->Descargar(true);
    });
    callado([] { forms::DoEvents(); });
}

void F_IMPORTAR::EsperarCierre()
{
    if (!booActivo || !IsLoaded())
        return;
    QEventLoop espera;
    m_espera = &espera;
    espera.exec();
    m_espera = nullptr;
}

// ---- Services ------------------------------------------------------------------------------------

clsGesImportacion& F_IMPORTAR::Gestor() const
{
    if (!objGesImportacion)
        vb::Raise(vb::errObjectNotSet);
    return *objGesImportacion;
}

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
    return p_strTexto + QStringLiteral(" .").repeated(100);
}

int32_t F_IMPORTAR::MensajeSiNo(const QString& p_strMensaje)
{
    try {
        return vb::MsgBox(p_strMensaje, vb::vbQuestion | vb::vbYesNo, Caption());
    } catch (const std::exception&) {
        return 0;
    }
}

void F_IMPORTAR::Informar(const QString& p_strClave)
{
    vb::MsgBox(strObtenerMensaje(p_strClave), vb::vbInformation | vb::vbOKOnly, Caption());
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
        cboJuego().AddItem(QStringLiteral("ANSI"));
        cboJuego().AddItem(QStringLiteral("ASCII"));
        cboJuego().SetListIndex(0);
    });
    seleccionar(cboJuego(), kJuego);
    vb::IgnoreErrors([&] {
        cboFormato().Clear();
        const vb::Collection& formatos = vb::Establecido(Gestor().colFormatosImportacion);
        for (int i = 1; i <= formatos.Count(); ++i)
            cboFormato().AddItem(
                vb::Establecido(vb::ToObjectAs<DKLIB_GIMP::clsFtoImportacion>(formatos.Item(i))).strDescripcion);
    });
    seleccionar(cboFormato(), kFormato);
}

void F_IMPORTAR::MostrarPaso()
{
    const auto paso = [](auto&& cuerpo) { vb::IgnoreErrors(cuerpo); };
    const QString n = QString::number(mlngPaso);
    paso([&] { lblMensajePasoTitulo().SetCaption(strObtenerMensaje(QStringLiteral("M_MSG_PASO_") + n + "_TITULO")); });
    paso([&] {
        lblMensajePasoExplicacion().SetCaption(
            strObtenerMensaje(QStringLiteral("M_MSG_PASO_") + n + QStringLiteral("_EXPLICACION")));
    });
    for (forms::Control* c : ControlArray(QStringLiteral("Fra")))
        paso([&] {
            auto& marco = dynamic_cast<forms::Frame&>(*c);
            marco.SetVisible(marco.Index() == mlngPaso);
            marco.SetBackColor(fraCentral().BackColor());
        });
    paso([&] { cmd(0).SetEnabled(mlngPaso == 2); });
    paso([&] { cmd(1).SetEnabled(mlngPaso < kUltimoPaso); });
    paso([&] { cmd(4).SetVisible(mlngPaso == 1 && Gestor().BooHabilitarButonLErrores); });
    paso([&] {
        lblFichero().SetCaption(txt(0).Text());
        lblTama().SetCaption(QString());
        const QFileInfo fichero(lblFichero().Caption());
        if (!lblFichero().Caption().isEmpty() && fichero.isFile())
            lblTama().SetCaption(vb::FormatNumber(double(fichero.size()), QStringLiteral("###,###,###,##0")) +
                                 QLatin1Char(' ') + strObtenerMensaje(QStringLiteral("M_BYTES")));
    });
    for (int k = 0; k <= 3; ++k)
        paso([&] { lblFrase(k).SetEnabled(mbooExiste); });
    for (forms::Control* c : ControlArray(QStringLiteral("opt")))
        paso([&] { dynamic_cast<forms::OptionButton&>(*c).SetEnabled(mbooExiste); });
    if (mbooExiste)
        paso([&] {
            const bool habilitar = Gestor().BooHabilitarOpt0;
            opt(0).SetEnabled(habilitar);
            lblFrase(2).SetEnabled(habilitar);
        });
    paso([&] {
        const QString importar = strObtenerMensaje(QStringLiteral("M_IMPORTAR"));
        const QString siguiente = strObtenerMensaje(cmd(1).Tag());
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
            cmd(3).SetCaption(strObtenerMensaje(QStringLiteral("M_REGISTROS_RECHAZADOS")));
            cmd(3).SetVisible(true);
        });
        break;
    default:
        paso([&] { cmd(3).SetVisible(false); });
        break;
    }
    forms::DoEvents();
}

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
            if (!VUV_FIC::booExisteFichero(txt(0).Text())) {
                Informar(QStringLiteral("M_ERROR_FICHERO_NO_ENCONTRADO"));
                txt(0).SetFocus();
                seguir = false;
            }
        });
        if (!seguir)
            return false;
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
    case 2: {
        bool elegido = false;
        for (forms::Control* c : ControlArray(QStringLiteral("opt"))) {
            paso([&] {
                const auto& opcion = dynamic_cast<forms::OptionButton&>(*c);
                if ((!opcion.Enabled() && !mbooExiste) || opcion.Value())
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
    mlngPaso = std::clamp<int32_t>(mlngPaso, 0, kUltimoPaso);
    paso([&] { MostrarPaso(); });
    mbooOcupado = true;
    switch (mlngPaso) {
    case 1:
        if (p_booSiguiente) {
            paso([&] { CargarDatosImportar(); });
            paso([&] { ProcesarFichero(); });
        }
        break;
    case 2:
        for (forms::Control* c : ControlArray(QStringLiteral("opt")))
            paso([&] { dynamic_cast<forms::OptionButton&>(*c).SetValue(false); });
        break;
    case 3: {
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
    vb::IgnoreErrors([&] {
        forms::Screen::SetMousePointer(forms::vbHourglass);
        Comun_Formularios::F_MOSTRAR visor;
        visor.strFichero = mstrFicheroLog;
        visor.Show(forms::vbModal);
    });
    vb::IgnoreErrors([] { forms::Screen::SetMousePointer(forms::vbDefault); });
}

void F_IMPORTAR::cmdBuscar_Click()
{
    try {
        vb::FileChoice dialogo;
        dialogo.Filter = strObtenerMensaje(QStringLiteral("M_TODOS")) + QStringLiteral("|*.*|") +
                         strObtenerMensaje(QStringLiteral("M_TEXTO")) + QStringLiteral("|*.txt");
        dialogo.InitialDir = VUV_FIC::strExtraerRuta(txt(0).Text());
        dialogo.FileName = m_strFicheroDialogo;
        QString elegido;
        // A cancelled dialog keeps the name last chosen in this window, which is then written back.
        if (vb::Messages().OpenFile(dialogo, elegido))
            m_strFicheroDialogo = elegido;
        if (!m_strFicheroDialogo.isEmpty()) {
            txt(0).SetText(m_strFicheroDialogo);
            Gestor().strParametroIni(kFichero, m_strFicheroDialogo);
        }
    } catch (const std::exception&) {
    }
}

void F_IMPORTAR::cboJuego_Click()
{
    if (mbooCargando)
        return;
    vb::IgnoreErrors([&] { Gestor().strParametroIni(kJuego, QString::number(cboJuego().ListIndex())); });
}

void F_IMPORTAR::lblFrase_Click(int Index)
{
    if (Index == 2 || Index == 3)
        vb::IgnoreErrors([&] { opt(Index - 2).SetValue(true); });
}

void F_IMPORTAR::txt_GotFocus(int Index)
{
    vb::IgnoreErrors([&] {
        forms::TextBox& caja = txt(Index);
        caja.SetSelStart(0);
        caja.SetSelLength(int(caja.Text().size()));
    });
}

} // namespace DKLIB_GIMP_Formularios
