/*
 * Asks the user how to go on after an unfinished update search and leaves the answer in intOpcion.
 * The constructor builds the controls from a table with Spanish texts, and Form_Load then replaces
 * them from objGesMsg, which the caller has to set before the form loads. Accepting stores the
 * choice and unloads the form. Unloading releases the message table, but intOpcion stays readable
 * on the form object.
 */
#include "DKLIB_VAZO/Formularios/frmAviso.h"

#include "DKLIB_VAZO/Formularios/CargarMensajesFormulario.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

#include <QPainter>
#include <QPixmap>

namespace DKLIB_VAZO_Formularios {

namespace {

using namespace forms::kind;

// The second value is the index within a control array, or -1 for a control looked up by name
// alone, such as lblAviso. The numbers in the tags M65 to M70 are the codes of the same texts in
// kMensajesActualizacion, so a Spanish wording has to be changed in both places.
constexpr forms::ControlDef kControlesAviso[] = {
    {"imgAviso", 0, Image, {}, {240, 240, 480, 480}, {{"Stretch", true}}},
    {"lblEstado", 0, Label, {}, {960, 240, 5415, 1095},
     {{"Caption", "El proceso de búsqueda de actualización automática no se ha completado correctamente. El fallo "
                  "ha podido deberse al antivirus o al firewall del equipo. Revise las configuraciones."},
      {"WordWrap", true},
      {"Tag", "M65"}}},
    {"lblEstado", 1, Label, {}, {960, 1455, 5415, 255},
     {{"Caption", "Elija la opción que desea hacer a continuación"}, {"Tag", "M66"}}},
    {"opt", 0, OptionButton, {}, {1200, 1815, 5175, 315},
     {{"Caption", "Reintentar la búsqueda."}, {"Value", true}, {"Tag", "M67"}, {"TabIndex", 0}}},
    {"opt", 1, OptionButton, {}, {1200, 2175, 5175, 315},
     {{"Caption", "Desactivar la opción de búsqueda automática"}, {"Tag", "M68"}, {"TabIndex", 1}}},
    {"imgAviso", 1, Image, {}, {240, 2655, 480, 480}, {{"Stretch", true}}},
    {"lblAviso", -1, Label, {}, {960, 2655, 5415, 855},
     {{"Caption", "Si desactiva la búsqueda automática deberá buscar posibles actualizaciones de la aplicación "
                  "pulsando el botón habilitado para ello."},
      {"WordWrap", true},
      {"Tag", "M69"}}},
    {"cmdAceptar", -1, CommandButton, {}, {4950, 3630, 1425, 510},
     {{"Caption", "&Aceptar"}, {"Default", true}, {"Tag", "M70"}, {"TabIndex", 2}}},
};

QPixmap DibujoAviso(bool advertencia)
{
    QPixmap pixmap(32, 32);
    // A new QPixmap has undefined pixels; without this fill the area around the triangle or disc
    // would show them.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    if (advertencia) {
        p.setBrush(QColor(240, 200, 40));
        const QPointF triangulo[] = {{16, 3}, {30, 29}, {2, 29}};
        p.drawPolygon(triangulo, 3);
        p.drawText(QRect(2, 10, 28, 19), Qt::AlignCenter, QStringLiteral("!"));
    } else {
        p.setBrush(QColor(70, 150, 220));
        p.drawEllipse(3, 3, 26, 26);
        p.setPen(QPen(Qt::white, 2));
        p.drawText(QRect(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("i"));
    }
    return pixmap;
}

} // namespace

const forms::ControlTable frmAviso::Controles = kControlesAviso;
DEKOR_REGISTER_WINDOW(frmAviso);

frmAviso::frmAviso() : Form(QStringLiteral("frmAviso"))
{
    SetCaption(QStringLiteral("Gestión de actualizaciones"));
    SetClientSize(6615, 4380);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    // Build has to run before this, because CtlAs looks up controls that it creates.
    CtlAs<forms::Image>(QStringLiteral("imgAviso"), 0).SetPicture(DibujoAviso(true));
    CtlAs<forms::Image>(QStringLiteral("imgAviso"), 1).SetPicture(DibujoAviso(false));
    On("cmdAceptar_Click", &frmAviso::cmdAceptar_Click);
}

forms::Label& frmAviso::lblEstado(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("lblEstado"), Index);
}
forms::OptionButton& frmAviso::opt(int Index) const
{
    return CtlAs<forms::OptionButton>(QStringLiteral("opt"), Index);
}
forms::Label& frmAviso::lblAviso() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblAviso"));
}
forms::CommandButton& frmAviso::cmdAceptar() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmdAceptar"));
}

void frmAviso::Form_Load()
{
    try {
        // With no table set, the Spanish caption and control texts from the constructor stay as
        // they are.
        if (objGesMsg) {
            SetCaption(objGesMsg->strMensaje(56, QStringLiteral("Gestión de actualizaciones")));
            CargarMensajesFormulario(*objGesMsg, *this);
        }
    } catch (const std::exception& e) {
        vb::MsgBox(vb::ErrDescription(e) + QStringLiteral("\r\nen frmAviso.Form_Load.\r\n"), vb::vbCritical,
                   QStringLiteral("Error"));
    }
}

void frmAviso::cmdAceptar_Click()
{
    // opt(0) starts selected, so accepting without touching anything leaves 0. Closing the form
    // without accepting leaves 0 too, so the caller sees that as a retry.
    if (opt(1).Value())
        intOpcion = 1;
    Unload();
}

void frmAviso::Form_Unload(int& /*Cancel*/)
{
    // Gives up only this form's share of the table, so it has to be assigned again before another
    // load that should use it.
    objGesMsg.reset();
}

} // namespace DKLIB_VAZO_Formularios
