#pragma once
// What the real-screen tests of the library's windows check: a window framed by the window manager,
// the centre of a rectangle, and the controls whose text does not fit them or that reach outside
// their container. Header only.
#include "forms/Form.h"
#include "support/Activation.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pantalla_prueba {

// Exposed, framed and at the place where the window manager settled it.
inline bool Enmarcada(QWidget* w)
{
    return testing_support::Framed(w);
}

inline QPoint Centro(const QRect& r)
{
    return r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
}

// The controls whose text does not fit them, or that reach outside their container.
inline QStringList NoCaben(forms::Form& f)
{
    QStringList malos;
    for (forms::Control* c : f.Controls()) {
        QWidget* w = c->Widget();
        if (!w || !w->isVisibleTo(f.Window()))
            continue;
        const QString nombre = c->Name() + (c->Index() >= 0 ? QStringLiteral("(%1)").arg(c->Index()) : QString());
        if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
            malos << nombre + QStringLiteral(" outside its container");
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
            const bool cabe = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                            : l->sizeHint().width() <= l->width();
            if (!cabe)
                malos << nombre + QStringLiteral(" cuts \"%1\" (%2x%3, needs %4x%5)")
                                      .arg(l->text())
                                      .arg(l->width())
                                      .arg(l->height())
                                      .arg(l->sizeHint().width())
                                      .arg(l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height());
        }
        // A push button's style asks for a minimum width beyond its text: only the text is measured.
        const auto* pulsador = qobject_cast<QPushButton*>(w);
        if (auto* b = qobject_cast<QAbstractButton*>(w);
            b && !b->text().isEmpty() &&
            (pulsador ? b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 8 > b->width()
                      : b->sizeHint().width() > b->width()))
            malos << nombre + QStringLiteral(" cuts \"%1\" (%2, needs %3)").arg(b->text()).arg(b->width()).arg(b->sizeHint().width());
    }
    return malos;
}

} // namespace pantalla_prueba
