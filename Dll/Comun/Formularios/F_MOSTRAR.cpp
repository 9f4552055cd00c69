/*
 * Shows a collection of text lines in a window and prints them on a chosen printer. Form_Load
 * records the design sizes, shows the text box or the list according to m_intEstilo, fills the
 * printer list, appends the file's lines to colMensajes and only then copies the collection into
 * the visible control. Printing goes back to colMensajes and not to the control. Form_Resize
 * computes everything from the sizes recorded at load.
 */
#include "Comun/Formularios/F_MOSTRAR.h"

#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "forms/WindowRegistry.h"
#include "vb/CodePage.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QStringDecoder>

namespace Comun_Formularios {

namespace {

// The print button's 16 x 16 picture of a printer.
QPixmap Impresora()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, so the
    // body below fills columns 1 to 14 and rows 6 to 12. Later shapes paint over earlier ones,
    // which is why the printed sheet comes last.
    g.drawRect(4, 1, 7, 5); // paper
    g.setBrush(Qt::lightGray);
    g.drawRect(1, 6, 13, 6); // body
    g.setBrush(Qt::white);
    g.drawRect(4, 10, 7, 4); // printed sheet
    return p;
}

// Accented letters in Windows-1252 rarely form valid UTF-8, so a decoding error is taken as the
// sign of the older encoding. One bad sequence makes the whole text be read again as Windows-1252;
// the two are never mixed. Plain ASCII reads the same either way.
QString Texto(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    return utf8.hasError() ? vb::CodePage::FromWindows1252(bytes) : texto;
}

using namespace forms::kind;

// All inside the frame; tab order: the text, the list, the print button, the printer list.
constexpr forms::ControlDef kControlesMostrar[] = {
    {"Fra", -1, Frame, {}, {0, 0, 6045, 4695}, {{"BackColor", 0xE0E0E0}}},
    {"cboImpresoras", -1, ComboBox, {"Fra"}, {120, 210, 5145, 315}, {{"Style", 2}, {"TabIndex", 3}}},
    {"cmd", -1, CommandButton, {"Fra"}, {5370, 180, 405, 375}, {{"TabIndex", 2}}},
    {"txtMensajes",
     -1,
     MultiLineTextBox,
     {"Fra"},
     {90, 630, 5685, 3855},
     // Lines wrap at the window's width: the errors file's lines are wider than the window, and their
     // message is read whole without scrolling sideways.
     {{"Locked", true},
      {"ScrollBars", 2},
      {"FontName", "Courier New"},
      {"FontSize", 8.25},
      {"Visible", false},
      {"TabIndex", 0}}},
    {"lstMensajes",
     -1,
     ListBox,
     {"Fra"},
     {90, 630, 5685, 3840},
     {{"FontName", "Courier New"}, {"FontSize", 8.25}, {"Visible", false}, {"TabIndex", 1}}},
};

} // namespace

const forms::ControlTable F_MOSTRAR::Controles = kControlesMostrar;
DEKOR_REGISTER_WINDOW(F_MOSTRAR);

// The collection exists from construction, so lines can be added before the window is shown.
F_MOSTRAR::F_MOSTRAR(bool punteroNormalAlCargar)
    : Form(QStringLiteral("F_MOSTRAR")), colMensajes(vb::Collection::New()),
      m_punteroNormalAlCargar(punteroNormalAlCargar)
{
    SetClientSize(6045, 4710);
    Build(Controles);
    auto* boton = &cmd();
    boton->SetPicture(Impresora());

    connect(boton, &forms::Control::Click, this, [this] { cmd_Click(); });
    CloseOnEscape();
}

forms::Frame& F_MOSTRAR::Fra() const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"));
}
forms::ComboBox& F_MOSTRAR::cboImpresoras() const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cboImpresoras"));
}
forms::CommandButton& F_MOSTRAR::cmd() const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"));
}
forms::MultiLineTextBox& F_MOSTRAR::txtMensajes() const
{
    return CtlAs<forms::MultiLineTextBox>(QStringLiteral("txtMensajes"));
}
forms::ListBox& F_MOSTRAR::lstMensajes() const
{
    return CtlAs<forms::ListBox>(QStringLiteral("lstMensajes"));
}

void F_MOSTRAR::EstiloLista()
{
    m_intEstilo = 2;
}

void F_MOSTRAR::EstiloTexto()
{
    m_intEstilo = 1;
}

// Collections count from 1 and the remaining items move up, so removing the first one repeatedly
// empties it. A null collection is left alone.
void F_MOSTRAR::Clear()
{
    vb::IgnoreErrors([&] {
        while (colMensajes && colMensajes->Count() > 0)
            colMensajes->Remove(1);
    });
}

// With a null collection the error is raised and swallowed here: the line is dropped and the
// caller is not told.
void F_MOSTRAR::AddMensaje(const QString& p_strMensaje)
{
    vb::IgnoreErrors([&] {
        if (!colMensajes)
            vb::Raise(vb::errObjectRequired);
        colMensajes->Add(p_strMensaje);
    });
}

void F_MOSTRAR::CargarFichero()
{
    if (strFichero.isEmpty())
        return;
    QFile fichero(strFichero);
    if (!fichero.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = fichero.readAll();
    // Checked before any line is added, so a file that fails halfway through reading contributes
    // nothing rather than a part.
    if (fichero.error() != QFileDevice::NoError)
        return;
    const QString texto = Texto(bytes);
    qsizetype inicio = 0;
    // For "a", CR LF, LF, "b" the loop adds "a" and an empty line, and the code after it adds "b".
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        AddMensaje(texto.mid(inicio, i - inicio));
        // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add
        // an empty line.
        if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    // A text that ends in a line break has nothing left here, so it gets no extra empty line.
    if (inicio < texto.size())
        AddMensaje(texto.mid(inicio));
}

void F_MOSTRAR::Form_Load()
{
    // Every failing step shows its description and the load goes on.
    const auto paso = [](auto&& f) { vb::Trap(vb::Componente(), QStringLiteral("Form Load"), f); };
    // Comes first because Form_Resize takes a zero m_lngAncho to mean that the sizes are not yet
    // known.
    paso([&] {
        m_lngAncho = Width();
        m_lngAlto = Height();
        m_lngAnchoLista = lstMensajes().Width();
        m_lngAltoLista = lstMensajes().Height();
        m_lngAnchoImpresoras = cboImpresoras().Width();
        m_lngIzquierdaBoton = cmd().Left();
        m_lngAnchoMarco = Fra().Width();
        m_lngAltoMarco = Fra().Height();
    });
    paso([&] {
        if (m_intEstilo == 2) {
            lstMensajes().SetVisible(true);
            lstMensajes().Clear();
        } else {
            txtMensajes().SetText(QString());
            txtMensajes().SetVisible(true);
        }
    });
    paso([&] { SetCaption(strTitulo); });
    paso([&] {
        const QStringList nombres = forms::InstalledPrinters();
        if (nombres.isEmpty())
            return;
        const QString actual = forms::CurrentPrinter().DeviceName();
        for (const QString& nombre : nombres) {
            cboImpresoras().AddItem(nombre);
            // NewIndex is the position of the item just added. If no name matches the current
            // printer nothing is selected, and printing then uses the current printer.
            if (nombre == actual)
                cboImpresoras().SetListIndex(cboImpresoras().NewIndex());
        }
    });
    // A step of its own, so the controls are also disabled when filling the list failed before
    // adding a name.
    paso([&] {
        if (cboImpresoras().ListCount() == 0) {
            cboImpresoras().SetEnabled(false);
            cmd().SetEnabled(false);
        }
    });
    // Must run before the next step, which copies colMensajes into the control.
    paso([&] { CargarFichero(); });
    paso([&] {
        if (!colMensajes)
            vb::Raise(vb::errObjectRequired);
        if (m_intEstilo == 2) {
            for (const QVariant& linea : *colMensajes)
                lstMensajes().AddItem(linea.toString());
        } else {
            QString texto;
            for (const QVariant& linea : *colMensajes)
                texto += linea.toString() + QStringLiteral("\r\n");
            txtMensajes().SetText(texto);
        }
    });
    if (m_punteroNormalAlCargar)
        forms::Screen::SetMousePointer(forms::vbDefault);
}

// Growth is measured from the size at load, not from the previous size, so repeated resizing does
// not accumulate differences. A window 600 twips wider than at load gives a list of 5685 + 600 =
// 6285 and moves the print button from 5370 to 5970.
void F_MOSTRAR::Form_Resize()
{
    // Before the load has kept the design's sizes there is nothing to grow from: a resize then (as
    // the window is built) would stretch the controls by the whole window.
    if (m_lngAncho == 0)
        return;
    const int crecerAncho = Width() - m_lngAncho;
    const int crecerAlto = Height() - m_lngAlto;
    // A size the window cannot take (smaller than its margins) stays as it was.
    vb::IgnoreErrors([&] { Fra().SetWidth(m_lngAnchoMarco + crecerAncho); });
    vb::IgnoreErrors([&] { Fra().SetHeight(m_lngAltoMarco + crecerAlto); });
    vb::IgnoreErrors([&] { lstMensajes().SetWidth(m_lngAnchoLista + crecerAncho); });
    vb::IgnoreErrors([&] { lstMensajes().SetHeight(m_lngAltoLista + crecerAlto); });
    // The text box takes the list's measures: both occupy the same place and only one of them is
    // made visible.
    vb::IgnoreErrors([&] { txtMensajes().SetWidth(m_lngAnchoLista + crecerAncho); });
    vb::IgnoreErrors([&] { txtMensajes().SetHeight(m_lngAltoLista + crecerAlto); });
    vb::IgnoreErrors([&] { cboImpresoras().SetWidth(m_lngAnchoImpresoras + crecerAncho); });
    vb::IgnoreErrors([&] { cmd().SetLeft(m_lngIzquierdaBoton + crecerAncho); });
}

void F_MOSTRAR::cmd_Click()
{
    forms::Screen::SetMousePointer(forms::vbHourglass);
    // A null or empty collection prints nothing, not even an empty document.
    if (colMensajes && colMensajes->Count() >= 1) {
        vb::IgnoreErrors([&] {
            // The choice stays in force after printing; nothing here restores the previous
            // printer.
            if (cboImpresoras().ListIndex() >= 0)
                forms::SetCurrentPrinter(cboImpresoras().Text());
        });
        vb::IgnoreErrors([&] {
            forms::Printer& impresora = forms::CurrentPrinter();
            impresora.SetFontName(QStringLiteral("Courier New"));
            impresora.SetFontSize(8.25);
        });
        // Trapped line by line, so one that fails does not stop the others or the EndDoc that
        // finishes the document.
        for (const QVariant& linea : *colMensajes)
            vb::IgnoreErrors([&] { forms::CurrentPrinter().Print(linea.toString()); });
        vb::IgnoreErrors([&] { forms::CurrentPrinter().EndDoc(); });
    }
    forms::Screen::SetMousePointer(forms::vbDefault);
}

} // namespace Comun_Formularios
