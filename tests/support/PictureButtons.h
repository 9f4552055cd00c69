#pragma once
// Buttons that a user sees as blank squares: a push or tool button that shows neither a caption nor a
// picture that draws something (an icon of transparent pixels is as blank as none).
#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

// True when the icon draws at least a few pixels at 16 by 16.
inline bool DrawsAPicture(const QIcon& icon)
{
    if (icon.isNull())
        return false;
    const QImage image = icon.pixmap(16, 16).toImage();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return drawn >= 16;
}

// "window.button" for each button of `window` that shows no caption and no picture; with
// `onlyVisible`, only among the buttons that show when the window does.
inline QStringList BlankButtons(const QWidget* window, bool onlyVisible = false)
{
    QStringList blank;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<const QPushButton*>(b) && !qobject_cast<const QToolButton*>(b))
            continue;
        if (onlyVisible && (!b->isVisibleTo(window) || b->width() <= 0 || b->height() <= 0))
            continue;
        if (const auto* tool = qobject_cast<const QToolButton*>(b); tool && tool->arrowType() != Qt::NoArrow)
            continue;
        if (!b->text().trimmed().isEmpty() || DrawsAPicture(b->icon()))
            continue;
        blank << QStringLiteral("%1.%2").arg(window->objectName(), b->objectName());
    }
    return blank;
}

// Succeeds when every button of the window, shown or not, shows a caption or a picture.
inline ::testing::AssertionResult NoBlankButtons(const QWidget* window)
{
    const QStringList blank = BlankButtons(window);
    if (blank.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "blank buttons: " << blank.join(QStringLiteral(", ")).toStdString();
}

} // namespace testing_support
