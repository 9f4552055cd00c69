/*
 * Builds a help-desk window that shows support hours, telephone numbers and links in Spanish or
 * Basque, and opens a browser or a mail message when a link is clicked. The constructor lays out
 * the controls from a table, with placeholder captions, and wires the click handlers. Loading the
 * form then reads the deployment's values from the INI file, registers the texts in both languages
 * and puts them on the controls. The clicks on labels and icons end in one handler, which takes
 * its target from the caption of the LblDat with the given index, so no click has a useful target
 * until the texts are loaded.
 */
#include "Inicio/F_ATTCON.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Inicio/Mdi.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGesMsgSencillo.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "win/Processes.h"

#include <QPainter>

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

// The bytes run blue, green, red, the reverse of the usual RGB notation: C0 in the high byte is
// blue, and red would be 0x0000C0.
constexpr int kAzulEnlace = 0xC00000; // &H00C00000&: the blue of the links

// The index ties the pieces of a link together. For 3, 15, 16 and 17 the visible Lbl carries the
// wording, while an invisible LblDat in the same place carries the address in its caption; the
// click handler reads it there. Keep those hidden rows and their numbers in step with the Lbl and
// img rows, or a click opens the wrong target. Images 0 and 1 stand beside the timetables and have
// no address of their own.
constexpr forms::ControlDef kControles[] = {
    {"Lbl", 0, Label, {}, {120, 120, 9360, 615}, {{"Caption", "Lbl"}, {"WordWrap", true}}},
    {"Lbl", 4, Label, {}, {120, 840, 9360, 255}, {{"Caption", "Lbl"}, {"FontBold", true}}},
    {"Lbl", 5, Label, {}, {360, 1140, 2400, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 0, Label, {}, {2880, 1140, 5880, 255}, {{"Caption", "LblDat"}}},
    {"Lbl", 12, Label, {}, {360, 1420, 2400, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 8, Label, {}, {2880, 1420, 5880, 255}, {{"Caption", "LblDat"}}},
    {"img", 1, Image, {}, {8940, 1140, 480, 480}, {{"ToolTipText", ""}}},
    {"Lbl", 2, Label, {}, {360, 1700, 2400, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 2, Label, {}, {2880, 1700, 5880, 255}, {{"Caption", "LblDat"}}},
    {"Lbl", 6, Label, {}, {360, 1980, 2400, 255}, {{"Caption", "Lbl"}}},
    {"Lbl", 3, Label, {}, {2880, 1980, 5880, 255}, {{"Caption", "Lbl"}, {"ForeColor", kAzulEnlace}}},
    {"LblDat", 3, Label, {}, {2880, 1980, 5880, 255}, {{"Caption", "LblDat"}, {"Visible", false}}},
    {"Lbl", 7, Label, {}, {120, 2400, 9360, 255}, {{"Caption", "Lbl"}, {"FontBold", true}}},
    {"Lbl", 9, Label, {}, {360, 2700, 2400, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 4, Label, {}, {2880, 2700, 5880, 495}, {{"Caption", "LblDat"}, {"WordWrap", true}}},
    {"Lbl", 13, Label, {}, {360, 3240, 2400, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 9, Label, {}, {2880, 3240, 5880, 255}, {{"Caption", "LblDat"}}},
    {"img", 0, Image, {}, {8940, 2700, 480, 480}, {{"ToolTipText", ""}}},
    {"Lbl", 11, Label, {}, {360, 3520, 2400, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 6, Label, {}, {2880, 3520, 5880, 255}, {{"Caption", "LblDat"}}},
    {"Lbl", 10, Label, {}, {360, 3800, 2400, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 7, Label, {}, {2880, 3800, 5880, 255}, {{"Caption", "LblDat"}, {"ForeColor", kAzulEnlace}}},
    {"Lbl", 14, Label, {}, {120, 4220, 9360, 255}, {{"Caption", "Lbl"}, {"FontBold", true}}},
    {"img", 15, Image, {}, {360, 4520, 360, 360}, {{"ToolTipText", ""}}},
    {"Lbl", 15, Label, {}, {840, 4580, 8640, 255}, {{"Caption", "Lbl"}, {"ForeColor", kAzulEnlace}}},
    {"LblDat", 15, Label, {}, {840, 4580, 8640, 255}, {{"Caption", "LblDat"}, {"Visible", false}}},
    {"img", 16, Image, {}, {360, 4940, 360, 360}, {{"ToolTipText", ""}}},
    {"Lbl", 16, Label, {}, {840, 5000, 8640, 255}, {{"Caption", "Lbl"}, {"ForeColor", kAzulEnlace}}},
    {"LblDat", 16, Label, {}, {840, 5000, 8640, 255}, {{"Caption", "LblDat"}, {"Visible", false}}},
    {"img", 17, Image, {}, {360, 5360, 360, 360}, {{"ToolTipText", ""}}},
    {"Lbl", 17, Label, {}, {840, 5420, 8640, 255}, {{"Caption", "Lbl"}, {"ForeColor", kAzulEnlace}}},
    {"LblDat", 17, Label, {}, {840, 5420, 8640, 255}, {{"Caption", "LblDat"}, {"Visible", false}}},
    {"Lbl", 1, Label, {}, {120, 5880, 9360, 255}, {{"Caption", "Lbl"}}},
    {"LblDat", 11, Label, {}, {120, 6160, 9360, 495}, {{"Caption", "LblDat"}, {"WordWrap", true}}},
};

// The deployment's values, from the program's INI file; the defaults name a reserved host.
struct Ajustes {
    // LeerAjustes fills these fields by position, and they are all of one type, so changing the
    // order here without changing it there compiles and silently swaps values.
    QString telefonoFiscal, telefonoPrograma, correo, departamentoCas, departamentoEus;
    QString webContacto, webHacienda, webInformacionCas, webInformacionEus, webHorarios;
};

Ajustes LeerAjustes()
{
    // The INI file is looked for in the application folder, so strRutaAplicacion has to be set
    // before the window loads.
    const QString ini = VUV_FIC::strComponerRuta(VarGlobal::Instance().strRutaAplicacion, Mdi::kFicheroINI);
    const auto leer = [&](const char* clave, const char* defecto) {
        return VUV_FINI::strLeerValorINI(ini, F_ATTCON::kSeccionINI, QString::fromUtf8(clave),
                                         QString::fromUtf8(defecto));
    };
    return {leer("TelefonoFiscal", "900 100 349"),
            leer("TelefonoPrograma", "900 100 350"),
            leer("Correo", "consultas349@ostelmark.example"),
            leer("Departamento_C", "Departamento de Hacienda de Ostelmark"),
            leer("Departamento_E", "Ostelmarkeko Ogasun Saila"),
            leer("WebContacto", "www.ostelmark.example/contacto?idioma="),
            leer("WebHacienda", "www.ostelmark.example/hacienda"),
            leer("WebInformacion_C", "www.ostelmark.example/es/informacion-tributaria"),
            leer("WebInformacion_E", "www.ostelmark.example/eu/zerga-informazioa"),
            leer("WebHorarios", "www.ostelmark.example/horarios?idioma=")};
}

// The icons: a clock beside the timetables, a globe beside each web link.
QPixmap Icono(bool reloj)
{
    QPixmap icono(24, 24);
    icono.fill(Qt::transparent);
    QPainter p(&icono);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 70, 160), 2));
    p.setBrush(QColor(225, 235, 250));
    p.drawEllipse(2, 2, 20, 20);
    if (reloj) {
        // Both hands start at the centre (12, 12): one goes straight up, the shorter one to the
        // right, so the clock reads three.
        p.drawLine(12, 12, 12, 6);
        p.drawLine(12, 12, 17, 12);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(8, 2, 8, 20);
        p.drawLine(2, 12, 22, 12);
    }
    return icono;
}

} // namespace

const forms::ControlTable F_ATTCON::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_ATTCON);
// The INI section from which LeerAjustes takes all its values; renaming it makes existing files
// fall back to the defaults.
const QString F_ATTCON::kSeccionINI = QStringLiteral("Atencion Consultas");

F_ATTCON::F_ATTCON() : Form(QStringLiteral("F_ATTCON"))
{
    SetCaption(QStringLiteral("Atención a consultas"));
    // Same units as the rectangles of the control table: the last label ends at 6160 + 495 = 6655,
    // so a further row needs a taller window.
    SetClientSize(9600, 6780);
    SetStartUpPosition(forms::vbStartUpScreen);
    // Must come before the loops below, which look the controls up by name and index.
    Build(Controles);
    for (forms::Control* c : ControlArray(QStringLiteral("img"))) {
        auto& img = static_cast<forms::Image&>(*c);
        // Images 0 and 1 get the clock, 15 to 17 the globe; a new web icon therefore needs an
        // index of 2 or more. The cast relies on the table declaring each "img" as an Image.
        img.SetPicture(Icono(img.Index() < 2));
    }
    // The links show the pointing hand.
    QList<forms::Control*> enlaces = ControlArray(QStringLiteral("img"));
    for (int i : {3, 15, 16, 17})
        enlaces << &Ctl(QStringLiteral("Lbl"), i);
    // The mail address is the one link shown directly in a LblDat, so it is added apart from the
    // Lbl links.
    enlaces << &Ctl(QStringLiteral("LblDat"), 7);
    for (forms::Control* c : enlaces)
        c->Widget()->setCursor(Qt::PointingHandCursor);
    CloseOnEscape();
    On("LblDat_Click", &F_ATTCON::LblDat_Click);
    On("Lbl_Click", &F_ATTCON::Lbl_Click);
    On("img_Click", &F_ATTCON::img_Click);
}

F_ATTCON::~F_ATTCON() = default;

// The texts are chosen here from strIdioma, so the language has to be set before the form loads;
// changing it later does not alter the captions.
void F_ATTCON::Form_Load()
{
    CargarMensajesPantalla();
}

// Drops the message object, which the next load creates afresh. Cancel is left untouched, so this
// handler does not hold back the closing.
void F_ATTCON::Form_Unload(int& /*Cancel*/)
{
    objMensajes.reset();
}

// Registers each text as a Spanish and Basque pair under control name and index, then hands the
// whole set to the form in the last call. An error before that call leaves the table's placeholder
// captions on the screen.
void F_ATTCON::CargarMensajesPantalla()
{
    const vb::ErrorHandler error(QStringLiteral("CargarMensajesPantalla"));
    vb::Trap(vb::Componente(), error, [&] {
        const Ajustes a = LeerAjustes();
        objMensajes = std::make_unique<clsGesMsgSencillo>();
        objMensajes->strIdioma = strIdioma;
        const QString pantalla = QStringLiteral("F_ATTCON");
        const auto texto = [&](const char* control, int indice, const QString& cas, const QString& eus) {
            objMensajes->booAgregarMensajePantalla(pantalla, QString::fromUtf8(control), indice, cas, eus);
        };
        // The empty control name with index 0 stands for the window's own title rather than a
        // control.
        texto("", 0, QStringLiteral("Atención a consultas"), QStringLiteral("Kontsulten argibideak"));
        texto("LBL", 0,
              QStringLiteral("Si desea realizar alguna consulta sobre temas fiscales relacionados con el impuesto, o "
                             "específicos sobre el funcionamiento del programa, le rogamos utilice cualquiera de las "
                             "opciones abajo indicadas."),
              QStringLiteral("Zergarekin zerikusia duten gaiei edo programaren funtzionamendu zehatzari buruzko "
                             "kontsultaren bat egin nahi baduzu, jarraian adierazten diren bideetarik edozein "
                             "erabiltzea erregutzen dizugu"));
        texto("LBL", 1, QStringLiteral("(*) Costo de la llamada compartido"),
              QStringLiteral("(*) Deiaren kostua banatua"));
        texto("LBL", 2, QStringLiteral("Teléfono"), QStringLiteral("Telefonoa"));
        texto("LBL", 3, QStringLiteral("Consultas, quejas y sugerencias"),
              QStringLiteral("Kontsultak, kexak eta iradokizunak"));
        texto("LBL", 4, QStringLiteral("Fiscales (Relacionadas con el impuesto)"),
              QStringLiteral("Fiskalak (Zergari buruzkoak)"));
        texto("LBL", 5, QStringLiteral("Horario de invierno"), QStringLiteral("Neguko ordutegia"));
        texto("LBL", 6, QStringLiteral("Formulario Web"), QStringLiteral("Web inprimakia"));
        texto("LBL", 7, QStringLiteral("Técnicas (Funcionamiento del programa)"),
              QStringLiteral("Teknikoak (Programaren funtzionamendua)"));
        texto("LBL", 9, QStringLiteral("Horario de invierno"), QStringLiteral("Neguko ordutegia"));
        texto("LBL", 10, QStringLiteral("e-mail"), QStringLiteral("e-mail"));
        texto("LBL", 11, QStringLiteral("Teléfono"), QStringLiteral("Telefonoa"));
        texto("LBL", 12, QStringLiteral("Horario de verano"), QStringLiteral("Udako ordutegia"));
        texto("LBL", 13, QStringLiteral("Horario de verano"), QStringLiteral("Udako ordutegia"));
        texto("LBL", 14, QStringLiteral("Enlaces Web:"), QStringLiteral("Web estekak:"));
        // The names are joined into a sentence: "del " needs a masculine Spanish name, and the
        // Basque ending "ren" attaches without a blank, so "Saila" becomes "Sailaren".
        texto("LBL", 15, QStringLiteral("Acceso a la Web del ") + a.departamentoCas,
              a.departamentoEus + QStringLiteral("ren webgunera sarbidea"));
        texto("LBL", 16, QStringLiteral("Acceso a la Web de Información Tributaria"),
              QStringLiteral("Zerga Informazioa webgunera sarbidea"));
        texto("LBL", 17, QStringLiteral("Información detallada de horarios y teléfonos"),
              QStringLiteral("Ordutegiei eta telefonoei buruzko informazio xehatua"));
        texto("LBLDAT", 0, QStringLiteral("De lunes a viernes  8:30h. a 19:00h."),
              QStringLiteral("Astelehenetik ostiralera 8:30etatik 19:00etara"));
        texto("LBLDAT", 2, a.telefonoFiscal + QStringLiteral(" (*)"), a.telefonoFiscal + QStringLiteral(" (*)"));
        // This goes into the hidden label as the link's target. The language code is appended
        // directly, so the setting has to end where the code belongs: "?idioma=" becomes
        // "?idioma=CA" or "?idioma=EU".
        texto("LBLDAT", 3, a.webContacto + QStringLiteral("CA"), a.webContacto + QStringLiteral("EU"));
        texto("LBLDAT", 4, QStringLiteral("De lunes a jueves 7:30h. a 19:00h. Los viernes de 7:30h a 15:00h"),
              QStringLiteral("Astelehenetik ostegunera 7:30etatik 19:00etara. Ostiraletan 7:30etatik a 15:00etara"));
        texto("LBLDAT", 6, a.telefonoPrograma + QStringLiteral(" (*) (**)"),
              a.telefonoPrograma + QStringLiteral(" (*) (**)"));
        // The blank before the note matters: the click handler cuts the address at the first blank
        // after the "@".
        texto("LBLDAT", 7, a.correo + QStringLiteral(" (recomendado)"), a.correo + QStringLiteral(" (gomendatua)"));
        texto("LBLDAT", 8, QStringLiteral("De lunes a viernes 8:30h. a 14:30h."),
              QStringLiteral("Astelehenetik ostiralera 8:30etatik 14:30etara"));
        texto("LBLDAT", 9, QStringLiteral("De lunes a viernes 7:30h. a 14:30h."),
              QStringLiteral("Astelehenetik ostiralera 7:30etatik 14:30etara"));
        texto("LBLDAT", 11,
              QStringLiteral("(**) Desde las 15:00h del viernes a las 15:00h del sábado sus llamadas quedarán "
                             "registradas para ser atendidas el lunes"),
              QStringLiteral("(**) Ostiraleko 15:00etatik larunbateko 15:00etara erregistratuta geratuko dira zure "
                             "deiak astelehenean erantzunak jasotzeko"));
        texto("LBLDAT", 15, a.webHacienda, a.webHacienda);
        texto("LBLDAT", 16, a.webInformacionCas, a.webInformacionEus);
        texto("LBLDAT", 17, a.webHorarios + QStringLiteral("CA"), a.webHorarios + QStringLiteral("EU"));
        // Has to stay last, since only the texts registered by then reach the controls.
        objMensajes->Pantalla_CargarMensajes(*this, pantalla);
    });
}

// Index is that of the LblDat whose caption is the target, whichever control was clicked. Indexes
// other than 3, 7 and 15 to 17 do nothing, so clicks on plain data such as hours or telephones are
// harmless.
void F_ATTCON::Etiqueta_Click(int Index)
{
    vb::Trap(vb::Componente(), QStringLiteral("Etiqueta_Click"), [&] {
        const QString titulo = QStringLiteral("Etiqueta_Click");
        const QString valor = Ctl(QStringLiteral("LblDat"), Index).Get(QStringLiteral("Caption")).toString();
        if (Index == 3 || Index == 15 || Index == 16 || Index == 17) {
            win::ShellOpen(QStringLiteral("http://") + valor, titulo);
        } else if (Index == 7) {
            // The address alone, without the note after it.
            QString correo = valor;
            // The blank is searched for from the "@" onwards: in "x@y (recomendado)" the "@" is at
            // 1 and the blank at 3, so the first three characters, "x@y", remain. Without a blank
            // the caption is used whole.
            const qsizetype arroba = correo.indexOf(QLatin1Char('@'));
            if (arroba >= 0) {
                const qsizetype blanco = correo.indexOf(QLatin1Char(' '), arroba);
                if (blanco >= 0)
                    correo = correo.left(blanco);
            }
            if (!correo.trimmed().isEmpty())
                win::ShellOpen(QStringLiteral("mailto:") + correo, titulo);
        }
    });
}

// Passes each index on unfiltered; of the visible data labels only 7, the mail address, leads to
// an action.
void F_ATTCON::LblDat_Click(int Index)
{
    Etiqueta_Click(Index);
}

// The filter is needed because Lbl and LblDat numbers match only for the links. Lbl 7 is a section
// heading, yet LblDat 7 is the mail address, so without it a click on the heading would start a
// mail; Lbl 5 has no LblDat at all.
void F_ATTCON::Lbl_Click(int Index)
{
    if (Index == 3 || Index == 15 || Index == 16 || Index == 17)
        Etiqueta_Click(Index);
}

// Both clocks lead to the detailed timetable page, whose address is in LblDat 17; the globes 15 to
// 17 share their number with their own link.
void F_ATTCON::img_Click(int Index)
{
    Etiqueta_Click(Index == 0 || Index == 1 ? 17 : Index);
}

} // namespace DEKOR_2012_Inicio
