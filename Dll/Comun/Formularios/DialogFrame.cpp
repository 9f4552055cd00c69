/*
 * Gives a form a dialog border of fixed size, places it on the screen and widens it until its
 * caption fits. SetDialogFrame fixes the size first and then calls WidenForCaption, which lifts
 * that limit, grows the form and fixes it again. The title bar is reckoned in pixels, and the
 * growth is turned into twips for the form.
 */
#include "Comun/Formularios/DialogFrame.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Comun_Formularios {

void SetDialogFrame(forms::Form& form, bool closeBox)
{
    QMainWindow* w = form.Window();
    if (!w)
        return;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    // setWindowFlags hides a window that is already shown, so this belongs before the form is
    // shown.
    w->setWindowFlags(flags);
    w->setFixedSize(w->size());
    WidenForCaption(form);
}

void PlaceAboveScreenCentre(forms::Form& form)
{
    vb::IgnoreErrors([&] {
        if (form.Window())
            form.Window()->winId();
        const double left = (forms::Screen::Width() - form.Width()) / 2.0;
        const double top = (forms::Screen::Height() - form.Height()) / 2.0 - form.Height();
        form.Move(vb::CLng(left), vb::CLng(top));
    });
}

void WidenForCaption(forms::Form& form)
{
    vb::IgnoreErrors([&] {
        QMainWindow* w = form.Window();
        if (!w || form.Caption().trimmed().isEmpty())
            return;
        const QFont font(QStringLiteral("Sans"), 8, QFont::Bold);
        const QFontMetrics fm(font);
        // Each end: a margin, then three buttons as wide as the title's line and 4 pixels more; the
        // caption keeps 2 pixels clear of them. Title bars set their text with their own engine, up
        // to some 5 per cent wider than Qt does.
        const int end = 4 + 3 * (fm.height() + 4) + 2;
        // With a line height of 13, end is 4 + 3 * 17 + 2 = 57, so the text's width gets 114
        // pixels more.
        int needed = int(std::ceil(QFontMetricsF(font).horizontalAdvance(form.Caption()) * 1.05)) + 2 * end;
        if (const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
            needed = std::min(needed, s->availableGeometry().width() - 2 * 4);
        const int growth = needed - w->width();
        if (growth <= 0)
            return;
        // Equal limits mean a fixed size. Only the maximum has to be lifted, since the form can
        // only grow here.
        const bool fixed = w->minimumSize() == w->maximumSize();
        if (fixed)
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int twips = forms::ToTwips(growth);
        form.SetClientSize(form.ScaleWidth() + twips, form.ScaleHeight());
        // Only controls placed directly on the form move; those inside a container go along with
        // it.
        for (forms::Control* c : form.Controls())
            if (auto* control = dynamic_cast<forms::WidgetControl*>(c); control && !c->Container())
                control->SetLeft(control->Left() + twips / 2);
        if (fixed)
            w->setFixedSize(w->size());
    });
}

} // namespace Comun_Formularios
