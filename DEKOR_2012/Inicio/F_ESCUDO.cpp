/*
 * Draws a shield and shows two columns of text under it, one for each language. The constructor
 * gives the eight text members their defaults, builds the controls and places the picture. The
 * labels receive the members only in Form_Load, which is why a text changed between construction
 * and showing still reaches the screen. The single button just unloads the window, and no result
 * is kept for the caller.
 */
#include "Inicio/F_ESCUDO.h"

#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

#include <QPainter>
#include <QPainterPath>

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

// The lblMsg indexes do not run in reading order: 0, 1 and 4 sit in the left panel, and 2, 3 and 5
// in the right one. Form_Load relies on this numbering. The button is both Default and Cancel, so
// Enter and Escape close the screen alike.
constexpr forms::ControlDef kControlesEscudo[] = {
    {"Picture2", -1, PictureBox, {}, {3840, 120, 1320, 1320}, {{"TabStop", false}}},
    {"lblTitulo",
     0,
     Label,
     {},
     {120, 1560, 4380, 495},
     {{"Caption", "Titulo"}, {"Alignment", 2}, {"WordWrap", true}, {"FontBold", true}}},
    {"lblTitulo",
     1,
     Label,
     {},
     {4500, 1560, 4380, 495},
     {{"Caption", "Titulo"}, {"Alignment", 2}, {"WordWrap", true}, {"FontBold", true}}},
    {"Picture1", 0, PictureBox, {}, {120, 2100, 4320, 3420}, {{"TabStop", false}}},
    {"lblMsg", 0, Label, {"Picture1", 0}, {120, 120, 4080, 1215}, {{"Caption", "Mensaje"}, {"WordWrap", true}}},
    {"lblMsg", 1, Label, {"Picture1", 0}, {120, 1440, 4080, 855}, {{"Caption", "Mensaje"}, {"WordWrap", true}}},
    {"lblMsg", 4, Label, {"Picture1", 0}, {120, 2400, 4080, 855}, {{"Caption", "Mensaje"}, {"WordWrap", true}}},
    {"Picture1", 1, PictureBox, {}, {4560, 2100, 4320, 3420}, {{"TabStop", false}}},
    {"lblMsg", 2, Label, {"Picture1", 1}, {120, 120, 4080, 1215}, {{"Caption", "Mensaje"}, {"WordWrap", true}}},
    {"lblMsg", 3, Label, {"Picture1", 1}, {120, 1440, 4080, 855}, {{"Caption", "Mensaje"}, {"WordWrap", true}}},
    {"lblMsg", 5, Label, {"Picture1", 1}, {120, 2400, 4080, 855}, {{"Caption", "Mensaje"}, {"WordWrap", true}}},
    {"cmd",
     -1,
     CommandButton,
     {},
     {3720, 5640, 1560, 435},
     {{"Caption", "&Onartu/Aceptar"}, {"Default", true}, {"Cancel", true}, {"TabIndex", 0}}},
};

} // namespace

const forms::ControlTable F_ESCUDO::Controles = kControlesEscudo;
DEKOR_REGISTER_WINDOW(F_ESCUDO);

F_ESCUDO::F_ESCUDO()
    : Form(QStringLiteral("F_ESCUDO")), strTituloEus(QStringLiteral("Ereduaren Deskripzioa - XXX")),
      strMsgEus1(QStringLiteral("Programa hau, ... -ren aitorpena errazteko asmoz egina izan da.")),
      strMsgEus2(QStringLiteral("Oharra: Indarreko arautegiak besterik balio, lehentasuna emango zaio.")),
      strMsgEus3(QStringLiteral("Beharrezkoa da eskuragarri dagoen programaren azken bertsioarekin eguneratzea, "
                                "arazoak eta erroreak ekiditeko.")),
      strTituloCas(QStringLiteral("Descripción Modelo - XXX")),
      strMsgCas1(QStringLiteral("Este programa ha sido elaborado con la finalidad de facilitarle la confección de su "
                                "declaración de .... - Modelo ....")),
      strMsgCas2(QStringLiteral("Conviene señalar que en el supuesto de diferencias con la normativa vigente, en todo "
                                "caso, prevalecerá ésta.")),
      strMsgCas3(QStringLiteral("Es necesario actualizar a la última versión disponible del programa para evitar "
                                "problemas y errores."))
{
    SetCaption(QString());
    SetClientSize(9000, 6240);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    CtlAs<forms::PictureBox>(QStringLiteral("Picture2")).SetPicture(Emblema());
    On("cmd_Click", &F_ESCUDO::cmd_Click);
}

QPixmap F_ESCUDO::Emblema()
{
    // A shield parted in two colours with the model's number across it.
    QPixmap emblema(88, 88);
    // A new QPixmap has undefined contents, so the area outside the shield must be cleared before
    // painting.
    emblema.fill(Qt::transparent);
    QPainter p(&emblema);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath escudo;
    // A straight top and straight sides down to y = 44, then two curves that meet in the point at
    // (44, 84). Closing the path draws the left side back up to (8, 6).
    escudo.moveTo(8, 6);
    escudo.lineTo(80, 6);
    escudo.lineTo(80, 44);
    escudo.quadTo(80, 72, 44, 84);
    escudo.quadTo(8, 72, 8, 44);
    escudo.closeSubpath();
    // The two colours are plain rectangles, each 44 pixels wide, that meet at the shield's axis;
    // the clip gives them its outline.
    p.setClipPath(escudo);
    p.fillRect(QRect(0, 0, 44, 88), QColor(0, 102, 51));
    p.fillRect(QRect(44, 0, 44, 88), QColor(190, 20, 30));
    // The clip must go before the border is drawn: the pen is 3 pixels wide and centred on the
    // path, so its outer half would be cut away.
    p.setClipping(false);
    p.setPen(QPen(QColor(250, 210, 60), 3));
    // With no brush drawPath only strokes, and the two colours underneath survive.
    p.setBrush(Qt::NoBrush);
    p.drawPath(escudo);
    p.setPen(Qt::white);
    QFont letra = p.font();
    letra.setBold(true);
    // A size in pixels keeps the digits in proportion to the 88-pixel picture whatever the
    // screen's resolution.
    letra.setPixelSize(22);
    p.setFont(letra);
    p.drawText(QRect(8, 24, 72, 30), Qt::AlignCenter, QStringLiteral("349"));
    return emblema;
}

void F_ESCUDO::Form_Load()
{
    // A text that cannot be set leaves the label as designed; the others are still set.
    const struct {
        const char* control;
        int index;
        const QString* texto;
    } etiquetas[] = {{"lblTitulo", 0, &strTituloEus}, {"lblMsg", 0, &strMsgEus1},      {"lblMsg", 1, &strMsgEus2},
                     {"lblMsg", 4, &strMsgEus3},      {"lblTitulo", 1, &strTituloCas}, {"lblMsg", 2, &strMsgCas1},
                     {"lblMsg", 3, &strMsgCas2},      {"lblMsg", 5, &strMsgCas3}};
    for (const auto& e : etiquetas)
        vb::IgnoreErrors([&] { Ctl(QString::fromUtf8(e.control), e.index).Set(QStringLiteral("Caption"), *e.texto); });
}

void F_ESCUDO::cmd_Click()
{
    vb::IgnoreErrors([&] { Unload(); });
}

} // namespace DEKOR_2012_Inicio
