#pragma once
// The captions of a window that its controls cut: each label, button, option, check box, frame
// title and column heading of a grid or list measured with the metrics of the face it is drawn in
// against the room its control gives it. A word-wrapped label must hold its lines in its height and
// its longest word in its width; any other caption must fit its width, a heading its column's width
// and its row's height, a cell of a grid or list (each row wholly shown) the part of its column that
// the list shows and its row's height; no label draws its caption from above its top. No caption is
// drawn over another (a heading over a name), nor a rule through one (a line, the border of a shape
// or of a frame, through a caption). A combo box holds its current text and each of its entries in
// the room its style leaves for the text, but for a list of the machine's own (a drive list). A
// window framed by the window manager holds its title in its title bar, beside the frame's picture
// and buttons. No text is drawn against the edge of the box that holds it (a button, a text box), no
// control against the border of the frame it stands in, and no caption in a smaller face than most
// captions of its kind beside it (CrowdedCaptions).
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include "support/OnScreen.h"

#include <cmath>
#include <map>

namespace testing_support {

// The text a caption shows: "&" marks the access key, "&&" is an ampersand.
inline QString ShownCaption(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// Where the caption of a label or a frame is drawn, in the window's coordinates; empty for any other
// control and for a caption without text.
inline QRect DrawnCaption(const QWidget* window, const QWidget* w)
{
    QRect r;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return {};
        const QString text = label->buddy() ? ShownCaption(label->text()) : label->text();
        if (text.trimmed().isEmpty())
            return {};
        const QRect contents = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        r = QFontMetrics(label->font()).boundingRect(contents, flags, text) & contents;
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
        if (ShownCaption(frame->title()).trimmed().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        r = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    } else {
        return {};
    }
    return r.isEmpty() ? QRect() : QRect(w->mapTo(window, r.topLeft()), r.size());
}

// The part of a drawn caption (DrawnCaption) that its letters take up and a rule through it would
// strike: its width, and its height less the blank the face leaves above its tallest letter and below
// its deepest one.
inline QRect InkedCaption(const QWidget* w, const QRect& drawn)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->buddy() ? ShownCaption(label->text()) : label->text();
    else if (const auto* frame = qobject_cast<const QGroupBox*>(w))
        text = ShownCaption(frame->title());
    const QFontMetrics fm(w->font());
    const QRect ink = fm.tightBoundingRect(text.split(QLatin1Char('\n')).value(0));
    if (ink.isEmpty())
        return drawn;
    // From the first line's top to the last line's bottom, the first line's blank above and the
    // face's descent below.
    const int top = drawn.top() + std::max(0, fm.ascent() + ink.top());
    const int bottom = std::min(drawn.bottom(), drawn.bottom() - fm.descent() + std::max(0, ink.bottom()) + 1);
    return bottom >= top ? QRect(drawn.left(), top, drawn.width(), bottom - top + 1) : QRect();
}

// The rules a control draws, in the window's coordinates: the line of a line control along its
// middle, the four sides of a shape (a box frame), the four sides of a frame with a border (its top
// one through the middle of its title).
inline QList<QRect> DrawnRules(const QWidget* window, const QWidget* w)
{
    const QRect all(w->mapTo(window, QPoint()), w->size());
    const auto sides = [](const QRect& r) {
        return QList<QRect>{QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
                            QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())};
    };
    if (qobject_cast<const QLabel*>(w))
        return {};
    if (const auto* f = qobject_cast<const QFrame*>(w)) {
        if (f->frameShape() == QFrame::HLine)
            return {QRect(all.left(), all.center().y(), all.width(), 1)};
        if (f->frameShape() == QFrame::VLine)
            return {QRect(all.center().x(), all.top(), 1, all.height())};
        if (f->frameShape() == QFrame::Box && f->metaObject() == &QFrame::staticMetaObject)
            return sides(all);
        return {};
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
        if (frame->property("BorderStyle").isValid() && frame->property("BorderStyle").toInt() == 0)
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect box = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
        return box.isEmpty() ? QList<QRect>() : sides(QRect(w->mapTo(window, box.topLeft()), box.size()));
    }
    return {};
}

// "control over control" for each caption drawn over another and each rule (a line, a shape's or a
// frame's border) drawn through a caption, among the visible controls of `window`.
inline QStringList OverlappingCaptions(const QWidget* window)
{
    struct Drawn {
        const QWidget* w;
        QRect r;
    };
    QList<Drawn> captions, rules;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (const QRect r = DrawnCaption(window, w); !r.isEmpty())
            captions << Drawn{w, r};
        for (const QRect& rule : DrawnRules(window, w))
            rules << Drawn{w, rule};
    }
    const auto name = [&](const QWidget* w) { return window->objectName() + QLatin1Char('.') + w->objectName(); };
    QStringList over;
    // Two captions meet only when one stands in a container that holds the other's: the captions of
    // two pages laid one over the other (a wizard's steps) are never shown together.
    const auto together = [](const QWidget* a, const QWidget* b) {
        return a->parentWidget()->isAncestorOf(b) || b->parentWidget()->isAncestorOf(a);
    };
    for (qsizetype i = 0; i < captions.size(); ++i) {
        for (qsizetype j = i + 1; j < captions.size(); ++j)
            if (together(captions[i].w, captions[j].w) && captions[i].r.intersects(captions[j].r))
                over << QStringLiteral("%1 drawn over %2").arg(name(captions[i].w), name(captions[j].w));
        // A frame's own title stands in the gap it leaves in its top side.
        const QRect inked = InkedCaption(captions[i].w, captions[i].r);
        QSet<const QWidget*> through;
        for (const Drawn& rule : rules)
            if (rule.w != captions[i].w && together(captions[i].w, rule.w) && inked.intersects(rule.r) &&
                !through.contains(rule.w)) {
                through.insert(rule.w);
                over << QStringLiteral("line %1 drawn through %2").arg(name(rule.w), name(captions[i].w));
            }
    }
    return over;
}

// "row r column c" and the text for each cell of a grid or list that its room cuts: among the rows
// wholly inside the list's visible area, the text of each visible cell must fit the part of its
// column that the list shows (a column running past the list's edge cuts its texts there: a scroll bar
// is no room) less the style's margins, a check box and a picture, and its lines must fit the row's
// height (wrapped in the column when the list wraps its texts). The lists of the machine's own
// folders and files are left unmeasured.
inline QStringList CutCells(const QAbstractItemView* view)
{
    QStringList cut;
    const QAbstractItemModel* model = view->model();
    const QWidget* port = view->viewport();
    if (!model || !port || port->width() <= 0 || port->height() <= 0)
        return cut;
    const auto* tree = qobject_cast<const QTreeView*>(view);
    const auto* table = qobject_cast<const QTableView*>(view);
    const bool wraps = tree ? tree->wordWrap() : table ? table->wordWrap() : false;
    const QRect shown = port->rect();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QModelIndex root = view->rootIndex();
    // The rows from the first shown on, down to the list's bottom edge.
    QModelIndex row = view->indexAt(QPoint(shown.left() + 1, shown.top() + 1));
    if (!row.isValid() && model->rowCount(root) > 0)
        row = model->index(0, 0, root);
    for (int guard = 0; row.isValid() && guard < 500; ++guard) {
        const QRect rowRect = view->visualRect(row);
        if (rowRect.top() >= shown.bottom())
            break;
        if (rowRect.top() >= shown.top() && rowRect.bottom() <= shown.bottom()) {
            for (int column = 0; column < model->columnCount(row.parent()); ++column) {
                if ((tree && tree->isColumnHidden(column)) || (table && table->isColumnHidden(column)))
                    continue;
                const QModelIndex cell = row.sibling(row.row(), column);
                const QString text = cell.data(Qt::DisplayRole).toString();
                const QRect rect = view->visualRect(cell);
                if (text.trimmed().isEmpty() || rect.width() <= 0 || !rect.intersects(shown))
                    continue;
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.rect = rect & shown;
                option.text = text;
                option.features = QStyleOptionViewItem::HasDisplay;
                const QVariant font = cell.data(Qt::FontRole);
                option.font = font.isValid() ? font.value<QFont>() : view->font();
                option.fontMetrics = QFontMetrics(option.font);
                if (!cell.data(Qt::DecorationRole).isNull()) {
                    option.features |= QStyleOptionViewItem::HasDecoration;
                    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
                }
                if (cell.data(Qt::CheckStateRole).isValid())
                    option.features |= QStyleOptionViewItem::HasCheckIndicator;
                const QRect room = view->style()
                                       ->subElementRect(QStyle::SE_ItemViewItemText, &option, view)
                                       .adjusted(margin, 0, -margin, 0);
                const QRect need =
                    option.fontMetrics.boundingRect(QRect(0, 0, wraps ? std::max(1, room.width()) : 100000, 100000),
                                                    wraps ? int(Qt::TextWordWrap) : 0, text);
                const QString where = QStringLiteral("row %1 column %2 \"%3\"")
                                          .arg(cell.row())
                                          .arg(column)
                                          .arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')).left(60));
                if (need.width() > room.width())
                    cut << QStringLiteral("%1 (%2 > %3 px wide)").arg(where).arg(need.width()).arg(room.width());
                if (need.height() > rect.height())
                    cut << QStringLiteral("%1 (%2 > %3 px high)").arg(where).arg(need.height()).arg(rect.height());
            }
        }
        row = tree ? tree->indexBelow(row) : row.sibling(row.row() + 1, 0);
    }
    return cut;
}

// The title bar of the test servers' window manager (openbox, its default theme), as it draws it: the
// title in bold 8-point sans, which its own text engine sets 4 per cent wider than Qt does (measured
// on the titles it cut), centred over the window between the window's picture at the left and its
// three buttons (minimise, maximise, close, drawn on every window here) at the right, the larger of
// the two ends kept clear on both sides. Each button is as wide as the title's line less 2 pixels,
// with 4 pixels beside it; the picture is 2 pixels wider; each end keeps 4 pixels more, and the title
// starts 2 pixels inside its part. The bar is the title's line with 2 pixels above and below, inside
// the frame's border.
struct TitleBarTheme {
    static constexpr int kPaddingX = 3;
    static constexpr int kPaddingY = 2;
    static constexpr int kTextInset = 2;
    static constexpr int kButtons = 3;
    static constexpr double kTextScale = 1.04;
};

// The width the window manager's title bar gives the title of `window`, from the frame it put round
// it; -1 for a window without such a frame.
inline int TitleRoom(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!window->isWindow() || !handle || (window->windowFlags() & Qt::FramelessWindowHint))
        return -1;
    const QMargins frame = handle->frameMargins();
    const int border = frame.left();
    const int line = frame.top() - 2 * border - 2 * TitleBarTheme::kPaddingY;
    if (frame.top() <= 0 || line <= 2)
        return -1;
    const int button = line - 2 + TitleBarTheme::kPaddingX + 1;
    const int end = TitleBarTheme::kPaddingX + 1 + std::max(button + 2, TitleBarTheme::kButtons * button);
    return window->width() + frame.left() + frame.right() - 2 * end - 2 * TitleBarTheme::kTextInset;
}

// "window: title \"...\" (needed > room)" when the window manager's title bar cuts the title of
// `window`; empty when it holds it or the window has no such frame.
inline QString CutTitle(const QWidget* window)
{
    const int room = TitleRoom(window);
    const QString title = window->windowTitle();
    if (room < 0 || title.trimmed().isEmpty())
        return {};
    const QFontMetricsF fm(QFont(QStringLiteral("Sans"), 8, QFont::Bold));
    const int needed = int(std::ceil(fm.horizontalAdvance(title) * TitleBarTheme::kTextScale));
    if (needed <= room)
        return {};
    return QStringLiteral("%1: title \"%2\" (%3 > %4 px)").arg(window->objectName(), title).arg(needed).arg(room);
}

// The blank a text keeps from each side of the box that holds it (a button, a text box), inside the
// box's border, and the blank a control keeps from the border of the frame it stands in.
constexpr int kMargenTexto = 2;
constexpr int kMargenMarco = 2;
// The blank a button keeps from the edges of its window.
constexpr int kMargenVentana = 4;

// "control: ..." for each text drawn against the edge of its box, each control drawn against the border
// of its frame, each button against the edge of its window, and each caption drawn in a smaller face
// than most captions of its kind beside it, among the visible controls of `window`.
inline QStringList CrowdedCaptions(const QWidget* window)
{
    QStringList crowded;
    const auto name = [&](const QWidget* w) { return window->objectName() + QLatin1Char('.') + w->objectName(); };
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    const auto shown = [&](const QWidget* w) { return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0; };
    // Text against the edge of its box: a button's caption, and the text a text box shows, keep the
    // margin inside the box's border on either side.
    for (const QWidget* w : all) {
        if (!shown(w))
            continue;
        const QFontMetrics fm(w->font());
        const int border = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        QString text;
        int room = 0;
        if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            text = ShownCaption(button->text());
            room = w->width() - 2 * (border + kMargenTexto);
            if (!button->icon().isNull())
                room -= button->iconSize().width() + 4;
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w);
                   edit && edit->hasFrame() && edit->maxLength() < 32767) {
            // A box made for a text of a given length (a date, a code) shows the text it holds whole; a
            // free text (a name, a path) scrolls in its box.
            text = edit->displayText();
            const QMargins m = edit->textMargins();
            room = w->width() - 2 * (border + kMargenTexto) - m.left() - m.right();
        }
        if (text.trimmed().isEmpty())
            continue;
        if (const int needed = fm.horizontalAdvance(text); needed > room)
            crowded << QStringLiteral("%1: \"%2\" against the edge of its box (%3 > %4 px, %5 px kept each side)")
                           .arg(name(w), text.left(60))
                           .arg(needed)
                           .arg(room)
                           .arg(border + kMargenTexto);
    }
    // A control against the border of a frame it stands in (a frame's or a shape's box).
    for (const QWidget* frame : all) {
        if (!shown(frame))
            continue;
        const QList<QRect> rules = DrawnRules(window, frame);
        if (rules.size() != 4)
            continue;
        const QRect box = rules[0].united(rules[1]).united(rules[2]).united(rules[3]);
        const QRect inner = box.adjusted(1 + kMargenMarco, 1 + kMargenMarco, -1 - kMargenMarco, -1 - kMargenMarco);
        for (const QWidget* w : all) {
            if (w == frame || !shown(w) || !(qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
                                             qobject_cast<const QComboBox*>(w)))
                continue;
            // A text box of a compound control is the control's.
            if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QComboBox*>(w->parentWidget()))
                continue;
            // A frame holds what stands inside its box; a shape drawn round controls holds them too.
            const QRect r(w->mapTo(window, QPoint()), w->size());
            if (!frame->isAncestorOf(w) && !(frame->parentWidget() && frame->parentWidget()->isAncestorOf(w) &&
                                             box.contains(r.center())))
                continue;
            if (!box.contains(r.center()) || inner.contains(r))
                continue;
            crowded << QStringLiteral("%1 against the border of %2 (%3 inside %4)")
                           .arg(name(w), name(frame), DescribeRect(r), DescribeRect(box));
        }
    }
    // A button against the edge of its own window (not one of a window shown inside it).
    for (const QWidget* w : all) {
        if (!shown(w) || !qobject_cast<const QPushButton*>(w))
            continue;
        const QWidget* own = w->parentWidget();
        while (own && own != window && !own->inherits("QMainWindow"))
            own = own->parentWidget();
        if (own != window)
            continue;
        const QRect r(w->mapTo(window, QPoint()), w->size());
        if (!window->rect().adjusted(kMargenVentana, kMargenVentana, -kMargenVentana, -kMargenVentana).contains(r))
            crowded << QStringLiteral("%1 against the edge of its window (%2 in %3x%4)")
                           .arg(name(w), DescribeRect(r))
                           .arg(window->width())
                           .arg(window->height());
    }
    // A caption in a smaller face than most captions of its kind (labels, buttons, check boxes and
    // options) that stand beside it in one container.
    std::map<std::pair<const QWidget*, int>, QList<const QWidget*>> groups;
    const auto kind = [](const QWidget* w) {
        if (const auto* label = qobject_cast<const QLabel*>(w))
            return label->text().trimmed().isEmpty() || !label->pixmap().isNull() ? 0 : 1;
        if (qobject_cast<const QPushButton*>(w))
            return static_cast<const QPushButton*>(w)->text().trimmed().isEmpty() ? 0 : 2;
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
            return 3;
        return 0;
    };
    for (const QWidget* w : all)
        if (shown(w) && kind(w) != 0)
            groups[{w->parentWidget(), kind(w)}] << w;
    for (const auto& [group, members] : groups) {
        std::map<int, int> sizes;
        for (const QWidget* w : members)
            ++sizes[QFontInfo(w->font()).pixelSize()];
        int usual = 0, most = 0;
        for (const auto& [size, count] : sizes)
            if (count > most)
                usual = size, most = count;
        if (most < 2 || 2 * most <= int(members.size()))
            continue;
        for (const QWidget* w : members)
            if (const int size = QFontInfo(w->font()).pixelSize(); size < usual)
                crowded << QStringLiteral("%1: drawn in a %2-pixel face beside %3 of its kind in %4-pixel faces")
                               .arg(name(w))
                               .arg(size)
                               .arg(most)
                               .arg(usual);
    }
    return crowded;
}

// "control: caption (needed > room)" for each cut caption among the visible controls of `window`,
// then each caption drawn over another.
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
    if (const QString title = CutTitle(window); !title.isEmpty())
        cut << title;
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
            const QRect room = label->contentsRect();
            // The caption as the label draws it, leader dots and all, starts inside the label: one
            // taller than its label and centred in it loses the top of its first line.
            if (const QRect drawn = fm.boundingRect(
                    room, int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0), text);
                !text.trimmed().isEmpty() && drawn.top() < room.top())
                cut << QStringLiteral("%1.%2: \"%3\" clipped at the top (drawn from %4 px above the label)")
                           .arg(window->objectName(), w->objectName(), text.left(60))
                           .arg(room.top() - drawn.top());
            // A row of leader dots after a name (" . . . .") runs to the label's edge and is cut there
            // by design: the name before it is what must fit.
            static const QRegularExpression leader(QStringLiteral("( \\.){3,} ?$"));
            text.remove(leader);
            if (text.trimmed().isEmpty())
                continue;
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
        } else if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
            // The column headings of grids and lists: each visible column holds its text in the room
            // the style leaves for it (the margins on either side, and a sort mark where one is
            // shown), and the heading row holds its line.
            const QAbstractItemModel* model = header->model();
            if (!model || header->orientation() != Qt::Horizontal)
                continue;
            // Reported under the grid or list it heads.
            const QWidget* grid = header->parentWidget() ? header->parentWidget() : w;
            const QFontMetrics headerMetrics(header->font());
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
                    continue;
                const QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty())
                    continue;
                QStyleOptionHeader option;
                option.initFrom(header);
                option.state |= QStyle::State_Horizontal;
                option.orientation = Qt::Horizontal;
                option.section = section;
                option.text = text;
                option.rect = QRect(0, 0, header->sectionSize(section), header->height());
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                    option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder
                                               ? QStyleOptionHeader::SortDown
                                               : QStyleOptionHeader::SortUp;
                const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
                const QString where = QStringLiteral("%1 column %2").arg(text).arg(section);
                report(grid, where, headerMetrics.horizontalAdvance(text), room.width());
                report(grid, where, headerMetrics.height(), header->height());
            }
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w);
                   view && !view->property("EntradasDelSistema").toBool()) {
            for (const QString& cell : CutCells(view))
                cut << QStringLiteral("%1.%2: %3").arg(window->objectName(), w->objectName(), cell);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w);
                   combo && !combo->property("EntradasDelSistema").toBool()) {
            // The text of the box, and each entry that may become it, in the room of its edit field (a
            // drive list's entries are the machine's roots, whatever their length).
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.frame = combo->hasFrame();
            const int room =
                w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w).width() - 2;
            QString widest = combo->currentText();
            for (int i = 0; i < combo->count(); ++i)
                if (fm.horizontalAdvance(combo->itemText(i)) > fm.horizontalAdvance(widest))
                    widest = combo->itemText(i);
            if (!widest.trimmed().isEmpty())
                report(w, widest, fm.horizontalAdvance(widest), room);
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
            const QString text = ShownCaption(frame->title());
            if (text.trimmed().isEmpty())
                continue;
            const QFontMetrics titleMetrics(frame->font());
            report(w, text, titleMetrics.horizontalAdvance(text) + 12, w->width());
        }
    }
    return cut + OverlappingCaptions(window) + CrowdedCaptions(window);
}

} // namespace testing_support
