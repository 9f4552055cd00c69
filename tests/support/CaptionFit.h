#pragma once
// The captions of a window that its controls cut: each label, button, option, check box and frame
// title measured with the metrics of the face it is drawn in against the room its control gives it.
// A word-wrapped label must hold its lines in its height and its longest word in its width; any
// other caption must fit its width.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace testing_support {

// The text a caption shows: "&" marks the access key, "&&" is an ampersand.
inline QString ShownCaption(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// "control: caption (needed > room)" for each cut caption among the visible controls of `window`.
inline QStringList CutCaptions(const QWidget* window)
{
    QStringList cut;
    const auto report = [&](const QWidget* w, const QString& text, int needed, int room) {
        if (needed > room)
            cut << QStringLiteral("%1.%2: \"%3\" (%4 > %5 px)")
                       .arg(window->objectName(), w->objectName(), text)
                       .arg(needed)
                       .arg(room);
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        const QFontMetrics fm(w->font());
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->textFormat() == Qt::RichText || !label->pixmap().isNull())
                continue;
            QString text = label->text().contains(QLatin1Char('&')) && label->buddy()
                                     ? ShownCaption(label->text())
                                     : label->text();
            // A row of leader dots after a name (" . . . .") runs to the label's edge and is cut there
            // by design: the name before it is what must fit.
            static const QRegularExpression leader(QStringLiteral("( \\.){3,} ?$"));
            text.remove(leader);
            if (text.trimmed().isEmpty())
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
                report(w, text, need.height(), room.height());
                // A word longer than the label's width is not broken: it runs past the edge.
                report(w, text, need.width(), room.width());
            } else {
                int widest = 0;
                for (const QString& line : text.split(QLatin1Char('\n')))
                    widest = std::max(widest, fm.horizontalAdvance(line));
                report(w, text, widest, room.width());
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            const QString text = ShownCaption(button->text());
            if (text.trimmed().isEmpty())
                continue;
            if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
                QStyleOptionButton option;
                option.initFrom(button);
                const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
                const QRect contents = w->style()->subElementRect(
                    check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
                // A caption wrapped into lines must hold them in the control's height.
                const QStringList lines = text.split(QLatin1Char('\n'));
                int widest = 0;
                for (const QString& line : lines)
                    widest = std::max(widest, fm.horizontalAdvance(line));
                report(w, text, widest, contents.width());
                if (lines.size() > 1)
                    report(w, text, int(lines.size()) * fm.lineSpacing(), w->height());
            } else if (qobject_cast<const QPushButton*>(w)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.features = static_cast<const QPushButton*>(w)->autoDefault()
                                      ? QStyleOptionButton::AutoDefaultButton
                                      : QStyleOptionButton::None;
                int room = w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w).width();
                if (!button->icon().isNull())
                    room -= button->iconSize().width() + 4;
                report(w, text, fm.horizontalAdvance(text), room);
            }
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
            const QString text = ShownCaption(frame->title());
            if (text.trimmed().isEmpty())
                continue;
            const QFontMetrics titleMetrics(frame->font());
            report(w, text, titleMetrics.horizontalAdvance(text) + 12, w->width());
        }
    }
    return cut;
}

} // namespace testing_support
