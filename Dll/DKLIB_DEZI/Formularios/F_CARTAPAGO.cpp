/*
 * Warns about declarations that will go out with a payment letter, listing one per line, and
 * records which button the user chose. Each load first returns the window to its designed layout,
 * then creates one pair of labels per entry and finally stretches the window to fit. That order
 * matters because the positions and sizes are computed from the controls' current geometry. The
 * answer is kept in one number, set by the buttons or by closing the frame, which the caller reads
 * after the modal showing.
 */
#include "DKLIB_DEZI/Formularios/F_CARTAPAGO.h"

#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QApplication>
#include <QGroupBox>
#include <QPalette>
#include <QStyle>

namespace DKLIB_DEZI_Formularios {

namespace {

using namespace forms::kind;

constexpr qint64 kAzulOscuro = 0xC00000; // red 0, green 0, blue 192

// The two label arrays inside frame 0 have only their element 0 here; it serves as the first line
// and as the model for those added at load. The cmd indexes are themselves the answers that
// intBoton returns, so renumbering them changes what the caller reads.
constexpr forms::ControlDef kControlesCartaPago[] = {
    {"Fra", 0, Frame, {}, {120, 75, 6900, 495}, {{"Caption", ""}}},
    {"LblDescripcion",
     0,
     Label,
     {"Fra", 0},
     {1215, 225, 1320, 195},
     {{"Caption", "Modelo_"}, {"ForeColor", kAzulOscuro}}},
    {"LblIdentificativo", 0, Label, {"Fra", 0}, {2685, 225, 3000, 195}, {{"Caption", "@"}, {"ForeColor", kAzulOscuro}}},
    {"Fra", 1, Frame, {}, {120, 630, 6900, 1815}, {{"Caption", ""}}},
    {"Image1", -1, Image, {"Fra", 1}, {120, 105, 480, 480}},
    {"Lbl", 1, Label, {"Fra", 1}, {630, 105, 6225, 615}, {{"FontBold", true}, {"WordWrap", true}}},
    {"Lbl", 2, Label, {"Fra", 1}, {675, 900, 3300, 210}, {{"FontBold", true}}},
    {"cmd", 2, CommandButton, {"Fra", 1}, {1755, 1290, 1395, 405}, {{"TabIndex", 2}}},
    {"cmd", 0, CommandButton, {"Fra", 1}, {3540, 1290, 1395, 405}, {{"Default", true}, {"TabIndex", 0}}},
    {"cmd", 1, CommandButton, {"Fra", 1}, {5280, 1290, 1395, 405}, {{"TabIndex", 1}}},
};

const vb::Componente& Comp()
{
    return DKLIB_DEZI::Componente();
}

} // namespace

const forms::ControlTable F_CARTAPAGO::Controles = kControlesCartaPago;
DEKOR_REGISTER_WINDOW(F_CARTAPAGO);

F_CARTAPAGO::F_CARTAPAGO() : Form(QStringLiteral("F_CARTAPAGO"))
{
    SetClientSize(kAncho, kAlto);
    Build(Controles);
    On("cmd_Click", &F_CARTAPAGO::cmd_Click);
    // Colours, border and icon are appearance only, so an error among them does not prevent the
    // window from being built.
    vb::IgnoreErrors([&] {
        // Light grey ground (red, green and blue 224); the lower frame has no border.
        QPalette paleta = Client()->palette();
        paleta.setColor(QPalette::Window, QColor(224, 224, 224));
        Client()->setPalette(paleta);
        Client()->setAutoFillBackground(true);
        if (auto* marco = qobject_cast<QGroupBox*>(Fra(1).Widget()))
            marco->setFlat(true);
        Image1().SetPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    });
}

F_CARTAPAGO::~F_CARTAPAGO()
{
    colMensajes.reset();
}

forms::Frame& F_CARTAPAGO::Fra(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"), Index);
}
forms::Label& F_CARTAPAGO::LblDescripcion(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("LblDescripcion"), Index);
}
forms::Label& F_CARTAPAGO::LblIdentificativo(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("LblIdentificativo"), Index);
}
forms::Label& F_CARTAPAGO::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::Image& F_CARTAPAGO::Image1() const
{
    return CtlAs<forms::Image>(QStringLiteral("Image1"));
}
forms::CommandButton& F_CARTAPAGO::cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), Index);
}

// The window object lives on between showings: each showing starts from the design, as a window
// loaded afresh, without the lines an earlier showing added.
void F_CARTAPAGO::RestaurarDiseno()
{
    for (const QString& nombre : {QStringLiteral("LblDescripcion"), QStringLiteral("LblIdentificativo")})
        for (forms::Control* c : ControlArray(nombre))
            if (c->Index() > 0)
                UnloadControl(nombre, c->Index());
    SetClientSize(kAncho, kAlto);
    // Form_Load enlarges frame 0 and moves frame 1 relative to where they stand, so without this
    // return to the table's geometry the window would grow at each showing.
    for (const forms::ControlDef& d : Controles) {
        auto* w = dynamic_cast<forms::WidgetControl*>(&Ctl(QString::fromLatin1(d.name), d.index));
        if (w)
            w->Move(d.rect.Left, d.rect.Top, d.rect.Width, d.rect.Height);
    }
    // Resets the first line's texts, so an entry that cannot be read shows the design's
    // placeholder and not a text from the previous showing.
    LblDescripcion(0).SetCaption(QStringLiteral("Modelo_"));
    LblIdentificativo(0).SetCaption(QStringLiteral("@"));
}

// Builds the list under a trap per step, so a failed step costs only its own part. The design is
// restored before anything is measured or added.
void F_CARTAPAGO::Form_Load()
{
    const vb::ErrorHandler titulo("Form Load");
    auto paso = [&](auto&& cuerpo) { vb::Trap(Comp(), titulo, cuerpo); };
    // Clears the answer of an earlier showing.
    m_intBoton = 0;
    paso([&] { RestaurarDiseno(); });
    const bool cas = strIdioma == QLatin1String("C");
    auto texto = [&](const char* c, const char* e) { return QString::fromUtf8(cas ? c : e); };
    paso([&] { SetCaption(QStringLiteral("Ostelmark")); });
    paso([&] {
        cmd(0).SetCaption(texto("&SI", "&Bai"));
        cmd(1).SetCaption(texto("&NO", "&Ez"));
        cmd(2).SetCaption(texto("Si a &Todo", "&Danak Baiezkoa"));
        // Written at each load in both directions, so a showing without the button does not hide
        // it in the next.
        cmd(2).SetVisible(!booSiUnica);
    });
    paso([&] {
        Lbl(1).SetCaption(texto("No ha consignado datos bancarios de domiciliación para esta declaración, cuando "
                                "tramite esta declaración a través del Telvira se generará un documento de Carta de "
                                "Pago que no podrá ser anulado",
                                "@"));
        Lbl(2).SetCaption(texto("¿Desea Continuar?", "Jarraitu nahi al duzu?"));
    });
    // A missing collection counts as an empty list.
    const int lineas = colMensajes ? colMensajes->Count() : 0;
    // Entries count from 1 and label indexes from 0, so entry i is shown by label i - 1. The first
    // entry uses the designed labels; the others load new ones.
    for (int i = 1; i <= lineas; ++i) {
        if (i > 1)
            paso([&] {
                for (const QString& nombre : {QStringLiteral("LblDescripcion"), QStringLiteral("LblIdentificativo")}) {
                    // The previous line is the reference for the new one, which goes 50 units
                    // below its bottom edge. With the design's top of 225 and height of 195, the
                    // second line lies at 470 and the third at 715.
                    auto& anterior = static_cast<forms::Label&>(Ctl(nombre, i - 2));
                    auto& nueva = static_cast<forms::Label&>(LoadControl(nombre, i - 1));
                    nueva.SetLeft(anterior.Left());
                    nueva.SetTop(anterior.Top() + anterior.Height() + 50);
                }
            });
        // A line that cannot be read costs its own texts; the rest of the list is still built.
        paso([&] {
            const vb::CollectionPtr linea = colMensajes->ItemCollection(i);
            if (!linea)
                vb::Raise(vb::errObjectRequired);
            LblDescripcion(i - 1).SetCaption(vb::CStr(linea->Item(1)));
            // Made visible explicitly, because the first pair may have been hidden by an earlier
            // showing with an empty list.
            LblDescripcion(i - 1).SetVisible(true);
        });
        // The identifier is read in a step of its own, so an unreadable description does not take
        // it away too.
        paso([&] {
            const vb::CollectionPtr linea = colMensajes->ItemCollection(i);
            if (!linea)
                vb::Raise(vb::errObjectRequired);
            LblIdentificativo(i - 1).SetCaption(vb::CStr(linea->Item(2)));
            LblIdentificativo(i - 1).SetVisible(true);
        });
    }
    paso([&] {
        // The design already has room for one line, so only the others add height. At the designed
        // 195 units each extra line takes 245: three lines give 490, frame 0 grows from 495 to
        // 985, frame 1 moves from 630 to 1120 and the client height goes from 2535 to 3025. An
        // empty list gives -245.
        const int d = (LblDescripcion(0).Height() + 50) * (lineas - 1);
        Fra(0).SetHeight(Fra(0).Height() + d);
        SetClientSize(ScaleWidth(), ScaleHeight() + d);
        Fra(1).SetTop(Fra(1).Top() + d);
        // An empty list shows no line: the frame has shrunk by its pitch.
        LblDescripcion(0).SetVisible(lineas > 0);
        LblIdentificativo(0).SetVisible(lineas > 0);
    });
}

void F_CARTAPAGO::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    // Closing through the frame is the negative answer, not the yes that intBoton starts at.
    if (UnloadMode == forms::vbFormControlMenu)
        m_intBoton = 1;
}

// The button's index is the answer. It is stored before Unload, and Form_QueryUnload replaces it
// only when the window is closed through its frame.
void F_CARTAPAGO::cmd_Click(int Index)
{
    m_intBoton = int16_t(Index);
    Unload();
}

} // namespace DKLIB_DEZI_Formularios
