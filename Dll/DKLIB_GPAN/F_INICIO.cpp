/*
 * Builds and drives the start-up splash, four labels over a painted landscape. The constructor
 * lays out the window and publishes its texts and its closing call by name. Form_Load then copies
 * the stored texts into the labels once, so they must be assigned before the window loads. From
 * there on strMensaje rewrites the step line until Descargar unloads the window.
 */
#include "DKLIB_GPAN/F_INICIO.h"

#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace DKLIB_GPAN {

namespace {

using namespace forms::kind;

// Positions are left, top, width and height in twips, and -1 marks a control outside an array. The
// accessors below look these names up as text, so renaming an entry means changing its accessor
// too.
constexpr forms::ControlDef kControlesInicio[] = {
    {"lblCaption",
     -1,
     Label,
     {},
     {90, 0, 4035, 420},
     {{"Alignment", 2}, {"FontName", "MS Sans Serif"}, {"FontSize", 18.0}}},
    {"lblAplicacion",
     -1,
     Label,
     {},
     {105, 480, 4035, 1830},
     {{"Alignment", 2}, {"WordWrap", true}, {"FontName", "Arial"}, {"FontSize", 14.25}}},
    {"lblEjercicio",
     -1,
     Label,
     {},
     {90, 2310, 4035, 330},
     {{"Alignment", 2}, {"FontName", "Arial"}, {"FontSize", 14.25}}},
    {"lblMensaje", -1, Label, {}, {15, 5265, 4245, 195}, {{"Alignment", 0}}},
};

// Client size in twips, shared by the window and its background so that the picture covers the
// client area exactly once; at 15 twips to the pixel it is 288 by 371 pixels.
constexpr int kAnchoInicio = 4320;
constexpr int kAltoInicio = 5565;

// The background: a pale sky fading to white, with a band of soft hills under the exercise line.
QPixmap FondoInicio()
{
    const int ancho = forms::ToPixels(kAnchoInicio);
    const int alto = forms::ToPixels(kAltoInicio);
    QPixmap fondo(ancho, alto);
    QPainter p(&fondo);
    QLinearGradient cielo(0, 0, 0, alto);
    cielo.setColorAt(0.0, QColor(196, 218, 240));
    cielo.setColorAt(0.6, QColor(244, 248, 252));
    cielo.setColorAt(1.0, Qt::white);
    p.fillRect(fondo.rect(), cielo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 190, 120, 140));
    // The centre sits near the bottom edge and the pixmap cuts off the rest: the crest is at 0.95
    // - 0.2 = 0.75 of the height, about 278 of 371 pixels down.
    p.drawEllipse(QPointF(ancho * 0.25, alto * 0.95), ancho * 0.6, alto * 0.2);
    p.setBrush(QColor(110, 160, 90, 140));
    p.drawEllipse(QPointF(ancho * 0.85, alto * 1.0), ancho * 0.55, alto * 0.18);
    return fondo;
}

} // namespace

const forms::ControlTable F_INICIO::Controles = kControlesInicio;
DEKOR_REGISTER_WINDOW(F_INICIO);

F_INICIO::F_INICIO() : Form(QStringLiteral("F_INICIO"))
{
    SetCaption(QString());
    SetClientSize(kAnchoInicio, kAltoInicio);
    Build(Controles);
    if (QMainWindow* w = Window()) {
        // A fixed tool window: no buttons, no control box, no taskbar entry.
        w->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
        // Freezes the size that SetClientSize gave, so it has to come after it.
        w->setFixedSize(w->size());
    }
    if (QWidget* cliente = Client()) {
        QPalette paleta = cliente->palette();
        paleta.setBrush(QPalette::Window, QBrush(FondoInicio()));
        cliente->setPalette(paleta);
        cliente->setAutoFillBackground(true);
    }

    // The members the main program reaches by name.
    DefineProperty(
        QStringLiteral("strCaption"), [this] { return strCaption; },
        [this](const QVariant& v) { strCaption = forms::ToText(v); });
    DefineProperty(
        QStringLiteral("strAplicacion"), [this] { return strAplicacion; },
        [this](const QVariant& v) { strAplicacion = forms::ToText(v); });
    DefineProperty(
        QStringLiteral("strEjercicio"), [this] { return strEjercicio; },
        [this](const QVariant& v) { strEjercicio = forms::ToText(v); });
    // Has no getter, and unlike the three texts above it acts at once: assigning it runs the
    // method, which changes the line and processes events.
    DefineProperty(QStringLiteral("strMensaje"), {}, [this](const QVariant& v) { strMensaje(forms::ToText(v)); });
    DefineMethod(QStringLiteral("Descargar"), [this](const QVariantList&) -> QVariant {
        Descargar();
        return {};
    });
}

forms::Label& F_INICIO::lblCaption() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblCaption"));
}
forms::Label& F_INICIO::lblAplicacion() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblAplicacion"));
}
forms::Label& F_INICIO::lblEjercicio() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblEjercicio"));
}
forms::Label& F_INICIO::lblMensaje() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblMensaje"));
}

void F_INICIO::Form_Load()
{
    // Each step has its own guard, so a failed one does not stop the next.
    vb::IgnoreErrors([&] { Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 2); });
    vb::IgnoreErrors([&] { lblCaption().SetCaption(strCaption); });
    vb::IgnoreErrors([&] { lblAplicacion().SetCaption(strAplicacion); });
    vb::IgnoreErrors([&] { lblEjercicio().SetCaption(strEjercicio); });
    strMensaje(QStringLiteral("Iniciando Aplicación"));
}

void F_INICIO::strMensaje(const QString& p_strMensaje)
{
    vb::IgnoreErrors([&] { lblMensaje().SetCaption(p_strMensaje + QStringLiteral(" ...")); });
    // Guarded apart from the caption so that events run even when that fails. Other pending events
    // can be handled here too, before the caller resumes.
    vb::IgnoreErrors([] { forms::DoEvents(); });
}

void F_INICIO::Descargar()
{
    vb::IgnoreErrors([&] { Unload(); });
}

} // namespace DKLIB_GPAN
