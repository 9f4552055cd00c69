/*
 * Builds the parameter window from the definitions and moves values both ways between its rows and
 * the INI file. booCrearControles hides the pattern controls, has CrearFila load one row per
 * definition and then sizes the window. Each row's entry control carries the definition's NOMBRE
 * in its tag, which is how cmdAceptar_Click gets from a control back to the section and entry it
 * must write. Both closing buttons only hide the window, so booAceptar can still be read
 * afterwards. colPlantillaForm has to stay set until then.
 */
#include "DKPRN_GMI/Formularios/frmCargarParametros.h"

#include "Comun/FuncionesBasicas.h"
#include "Comun/VUV_FIC.h"
#include "DKPRN_GMI/Componente.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace DKPRN_GMI_Formularios {

namespace {

using namespace forms::kind;

// Index 0 marks the pattern of a control array and -1 a control that stands alone. The four
// numbers are left, top, width and height; the tops of the rows and of Aceptar and Cancelar are
// set again in code, so only the picture and the hidden patterns keep theirs.
constexpr forms::ControlDef kControlesCargarParametros[] = {
    {"lblEntradaTexto", 0, Label, {}, {180, 240, 3075, 255}},
    {"txtEntradaParametro", 0, TextBox, {}, {3360, 180, 4515, 315}},
    {"cboLista", 0, ComboBox, {}, {3360, 510, 4515, 315}, {{"Style", 2}}},
    {"cmdEscogerFichero", 0, CommandButton, {}, {7980, 180, 435, 315}, {{"Caption", "..."}}},
    {"cmdAceptar", -1, CommandButton, {}, {9210, 1350, 1485, 435}, {{"Caption", "&Aceptar"}}},
    {"cmdCancelar", -1, CommandButton, {}, {9210, 1770, 1485, 435}, {{"Caption", "&Cancelar"}}},
    {"imgTZK", -1, Image, {}, {8670, 150, 2370, 1905}},
};

// The rows' arrays, in the order a row loads them.
const char* const kArraysFila[] = {"lblEntradaTexto", "txtEntradaParametro", "cboLista", "cmdEscogerFichero"};

// Rows start at 200 and follow every 325, so the third row's top is 200 + 2 * 325 = 850.
constexpr int kPrimeraFila = 200;
constexpr int kAltoFila = 325;
constexpr int kAltoSinFilas = 700;

// The picture at the top right: a form with its barcode beside the printer that prints it.
QPixmap ImagenTZK()
{
    // 158 by 127 pixels matches imgTZK, which is 2370 by 1905 units at 15 units to the pixel.
    QPixmap imagen(158, 127);
    imagen.fill(QColor(224, 224, 224));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, 127);
    fondo.setColorAt(0, QColor(40, 90, 160));
    fondo.setColorAt(1, QColor(20, 50, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(2, 2, 154, 123, 10, 10);
    // The sheet.
    p.setBrush(Qt::white);
    p.drawRect(22, 14, 62, 84);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int y = 24; y < 60; y += 7)
        p.drawLine(28, y, 78, y);
    // Its barcode rows.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Seventeen bars, at x = 28, 31 and so on up to 76; every third one, counted from the first,
    // is 2 wide and the others 1.
    for (int x = 28, i = 0; x < 78; x += 3, ++i)
        p.drawRect(x, 66, (i % 3 == 0) ? 2 : 1, 24);
    // The printer.
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(70, 70, 76, 38, 5, 5);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(80, 98, 56, 5);
    p.setBrush(QColor(60, 200, 90));
    p.drawEllipse(134, 78, 6, 6);
    // The form's number.
    p.setPen(Qt::white);
    QFont letra(QStringLiteral("Arial"));
    letra.setPixelSize(26);
    letra.setBold(true);
    p.setFont(letra);
    p.drawText(QRect(90, 14, 64, 40), Qt::AlignCenter, QStringLiteral("349"));
    return imagen;
}

// A column of a definition; a missing column is the run-time error of the collection.
QString CampoDefinicion(const vb::Collection& p_Definicion, const char* p_strColumna)
{
    return p_Definicion.ItemText(QString::fromLatin1(p_strColumna));
}

} // namespace

const forms::ControlTable frmCargarParametros::Controles = kControlesCargarParametros;
DEKOR_REGISTER_WINDOW(frmCargarParametros, QString());
const QString frmCargarParametros::kFichero = QStringLiteral("~FicPar.ini");

frmCargarParametros::frmCargarParametros(const QString& p_strCarpeta) : Form(QStringLiteral("frmCargarParametros"))
{
    SetCaption(QStringLiteral("Cargar Parámetros"));
    SetClientSize(11085, 2325);
    Build(Controles);
    QPalette paleta = Client()->palette();
    paleta.setColor(QPalette::Window, QColor(224, 224, 224));
    Client()->setPalette(paleta);
    Client()->setAutoFillBackground(true);
    imgTZK().SetPicture(ImagenTZK());
    strFicheroINI = VUV_FIC::strComponerRuta(p_strCarpeta, kFichero);

    On("cmdAceptar_Click", &frmCargarParametros::cmdAceptar_Click);
    On("cmdCancelar_Click", &frmCargarParametros::cmdCancelar_Click);
    On("cmdEscogerFichero_Click", &frmCargarParametros::cmdEscogerFichero_Click);
}

frmCargarParametros::~frmCargarParametros() = default;

// Row numbers start at 1, index 0 being the pattern. A row has an element in either
// txtEntradaParametro or cboLista, not in both, since CrearFila loads just one of them.
forms::Label& frmCargarParametros::lblEntradaTexto(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblEntradaTexto"), Index);
}
forms::TextBox& frmCargarParametros::txtEntradaParametro(int Index) const
{
    return CtlAs<forms::TextBox>(QStringLiteral("txtEntradaParametro"), Index);
}
forms::ComboBox& frmCargarParametros::cboLista(int Index) const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboLista"), Index);
}
forms::CommandButton& frmCargarParametros::cmdEscogerFichero(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdEscogerFichero"), Index);
}
forms::CommandButton& frmCargarParametros::cmdAceptar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdAceptar"));
}
forms::CommandButton& frmCargarParametros::cmdCancelar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdCancelar"));
}
forms::Image& frmCargarParametros::imgTZK() const
{
    return CtlAs<forms::Image>(QStringLiteral("imgTZK"));
}

void frmCargarParametros::CrearFila(const vb::Collection& p_Definicion, int p_intElemento, int p_lngPosicion,
                                    int p_intTab)
{
    // The kind is settled before any control is loaded, so an unknown one raises without leaving
    // half a row. The match is exact: "txt" or "TXT " is refused.
    const QString tipo = CampoDefinicion(p_Definicion, "TIPO_CONTROL_PANTALLA");
    QString entrada;
    if (tipo == QLatin1String("TXT") || tipo == QLatin1String("SFC"))
        entrada = QStringLiteral("txtEntradaParametro");
    else if (tipo == QLatin1String("PRI"))
        entrada = QStringLiteral("cboLista");
    else
        vb::Raise(vb::errInvalidCall,
                  QStringLiteral("El tipo de control '") + tipo + QStringLiteral("' del parámetro '") +
                      CampoDefinicion(p_Definicion, "NOMBRE") + QStringLiteral("' no se admite (TXT, SFC o PRI)."),
                  Name());

    auto& etiqueta = dynamic_cast<forms::Label&>(LoadControl(QStringLiteral("lblEntradaTexto"), p_intElemento));
    QString puntos;
    for (int i = 0; i < 44; ++i)
        puntos += QStringLiteral(" .");
    etiqueta.SetCaption(CampoDefinicion(p_Definicion, "ENTRADA_INI") + puntos + QLatin1Char(' '));

    // Label, entry control and button share the row's number, which lets cmdEscogerFichero_Click
    // find its text box by Index alone.
    auto& control = dynamic_cast<forms::WidgetControl&>(LoadControl(entrada, p_intElemento));
    auto& boton = dynamic_cast<forms::WidgetControl&>(LoadControl(QStringLiteral("cmdEscogerFichero"), p_intElemento));
    control.SetTag(CampoDefinicion(p_Definicion, "NOMBRE"));
    etiqueta.SetTop(p_lngPosicion + 10);
    boton.SetTop(p_lngPosicion);
    control.SetTop(p_lngPosicion);
    // Two tab positions go to each row, whether its button is shown or not: the first row takes 1
    // and 2, the third 5 and 6.
    control.Set(QStringLiteral("TabIndex"), p_intTab + 1);
    boton.Set(QStringLiteral("TabIndex"), p_intTab + 2);
    // Visibility also decides what is saved: cmdAceptar_Click skips hidden controls, which keeps
    // the patterns out of the file.
    control.SetVisible(true);
    etiqueta.SetVisible(true);
    boton.SetVisible(tipo == QLatin1String("SFC"));

    auto* lista = dynamic_cast<forms::ComboBox*>(&control);
    if (lista)
        for (const QString& impresora : forms::InstalledPrinters())
            lista->AddItem(impresora);

    // The default passed is empty so that an absent entry comes back blank and the test below can
    // tell; without booValdef such a row starts empty.
    QString valor = FuncionesBasicas::strLeerCadenaINI(strFicheroINI, CampoDefinicion(p_Definicion, "SECCION_INI"),
                                                       CampoDefinicion(p_Definicion, "ENTRADA_INI"), QString());
    if (booValdef && vb::Trim(valor).isEmpty())
        valor = CampoDefinicion(p_Definicion, "VALOR_DEFECTO");

    if (!lista) {
        dynamic_cast<forms::TextBox&>(control).SetText(valor);
        return;
    }
    // Printers are compared trimmed and without regard to case, so " hp laser" finds "HP Laser". A
    // value that matches no installed printer falls back to the first in the list, and Aceptar
    // then writes that name; with no printers the index is -1.
    const QString buscado = vb::Trim(vb::UCase(valor));
    int elegido = lista->ListCount() > 0 ? 0 : -1;
    for (int i = 0; i < lista->ListCount(); ++i)
        if (vb::Trim(vb::UCase(lista->List(i))) == buscado) {
            elegido = i;
            break;
        }
    lista->SetListIndex(elegido);
}

bool frmCargarParametros::booCrearControles()
{
    // A raise in any row ends the building: rows loaded before it stay on the form, the window is
    // not resized, and on the False FormParameterEntry does not show it.
    return vb::Trap(DKPRN_GMI::Componente(), vb::ErrorHandler(QStringLiteral("booCrearControles"), vb::vbOKCancel),
                    false, [&] {
                        for (const char* arreglo : kArraysFila)
                            dynamic_cast<forms::WidgetControl&>(Ctl(QString::fromLatin1(arreglo), 0)).SetVisible(false);
                        int lngPosicion = kPrimeraFila;
                        int intElemento = 1;
                        int intTab = 0;
                        int intFilas = 0;
                        if (colPlantillaForm)
                            for (const QVariant& item : *colPlantillaForm) {
                                CrearFila(vb::Establecido(vb::ToCollection(item)), intElemento, lngPosicion, intTab);
                                lngPosicion += kAltoFila;
                                ++intElemento;
                                intTab += 2;
                                ++intFilas;
                            }
                        // With 6 rows the height is 6 * 325 + 700 = 2650, which puts Aceptar at
                        // 1200 and Cancelar at 1650; both keep their distance from the bottom edge
                        // as rows are added.
                        const int alto = kAltoFila * intFilas + kAltoSinFilas;
                        // Sized to its rows, the window opens in the middle of the screen.
                        Move(vb::CLng((forms::Screen::Width() - Width()) / 2.0),
                             vb::CLng((forms::Screen::Height() - alto) / 2.0), Width(), alto);
                        cmdAceptar().SetTop(alto - 1450);
                        cmdCancelar().SetTop(alto - 1000);
                        return true;
                    });
}

void frmCargarParametros::cmdAceptar_Click()
{
    booAceptar = true;
    // One failing write ends the loop. Entries written before it stay in the file, booAceptar goes
    // back to False and the window stays open, so the user can try again or cancel.
    const bool escrito = vb::Trap(DKPRN_GMI::Componente(), vb::ErrorHandler(), [&] {
        for (forms::Control* c : Controls()) {
            auto* control = dynamic_cast<forms::WidgetControl*>(c);
            if (!control || !control->Visible())
                continue;
            QString texto;
            if (auto* caja = dynamic_cast<forms::TextBox*>(c))
                texto = caja->Text();
            else if (auto* lista = dynamic_cast<forms::ComboBox*>(c))
                texto = lista->Text();
            else
                continue;
            const vb::Collection& definicion =
                vb::Establecido(vb::Establecido(colPlantillaForm).ItemCollection(c->Tag()));
            // A write the system refuses (a read-only folder) must not let the job run on the file's
            // old values.
            if (FuncionesBasicas::intEscribirINI(strFicheroINI, CampoDefinicion(definicion, "SECCION_INI"),
                                                 CampoDefinicion(definicion, "ENTRADA_INI"), texto) == 0)
                vb::Raise(vb::errPathFileAccess,
                          QStringLiteral("No se puede escribir en el fichero '") + strFicheroINI + QStringLiteral("'."),
                          Name());
        }
    });
    if (!escrito) {
        booAceptar = false;
        return;
    }
    Hide();
}

// Nothing is written here, so the file keeps its values, save for entries that a failed Aceptar
// had already written.
void frmCargarParametros::cmdCancelar_Click()
{
    booAceptar = false;
    Hide();
}

void frmCargarParametros::cmdEscogerFichero_Click(int Index)
{
    vb::FileChoice eleccion;
    eleccion.Title = QStringLiteral("Seleccione un Archivo");
    eleccion.Filter = QStringLiteral("*.*|*.*");
    QString ruta;
    // A cancelled choice leaves the text as it was. The path reaches the file only through
    // Aceptar.
    if (vb::Messages().OpenFile(eleccion, ruta))
        txtEntradaParametro(Index).SetText(ruta);
}

} // namespace DKPRN_GMI_Formularios
