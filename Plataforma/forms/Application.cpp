/*
 * Converts between twips and pixels, measures text, and holds the program-wide title and mouse
 * pointer. Sizes come out of Qt in pixels and are multiplied into twips before they are returned.
 * Font requests go through a table of substitutions, which MakeFont installs on first use and
 * ResolvedFontName reads backwards to give the requested name.
 */
#include "forms/Application.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace forms {

// Halves round away from zero. The trip back is not exact: 100 twips give 7 pixels, which are 105
// twips.
int ToPixels(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}
int ToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

namespace {

struct FontTwin {
    const char* name;
    const char* twin;
};
// Faces of the original platform and the metric-compatible faces that stand for them.
constexpr FontTwin kTwins[] = {
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"MS Sans Serif", "Liberation Sans"},
    // The small sans-serif face of tight captions; without a twin the fallback face is much wider.
    {"Small Fonts", "Liberation Sans"},
};

QString g_title;
// A separate flag, so that a title set to an empty text still replaces the application name.
bool g_titleSet = false;
int g_pointer = vbDefault;

} // namespace

Qt::CursorShape CursorDe(int pointer)
{
    switch (pointer) {
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbSizeNESW:
        return Qt::SizeBDiagCursor;
    case vbSizeNS:
        return Qt::SizeVerCursor;
    case vbSizeNWSE:
        return Qt::SizeFDiagCursor;
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbUpArrow:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    case vbArrowQuestion:
        return Qt::WhatsThisCursor;
    case vbSizeAll:
        return Qt::SizeAllCursor;
    // vbDefault, vbArrow and any value without a case show the arrow.
    default:
        return Qt::ArrowCursor;
    }
}

namespace App {

QString Title()
{
    if (g_titleSet)
        return g_title;
    return QCoreApplication::applicationName();
}

void SetTitle(const QString& title)
{
    g_title = title;
    g_titleSet = true;
}

QString Path()
{
    return QCoreApplication::applicationDirPath();
}

QString EXEName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace App

namespace Screen {

int Width()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToTwips(s->geometry().width()) : 0;
}

int Height()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToTwips(s->geometry().height()) : 0;
}

int MousePointer()
{
    return g_pointer;
}

void SetMousePointer(int pointer)
{
    // Without a GUI application there is no cursor to change; the value is only remembered for
    // MousePointer to return.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        g_pointer = pointer;
        return;
    }
    if (pointer == vbDefault) {
        // Override cursors form a stack in Qt, so every level must come off before the widgets'
        // own cursors show again.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        // Replacing the top entry keeps the stack from growing with each change of pointer.
        QGuiApplication::changeOverrideCursor(QCursor(CursorDe(pointer)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(CursorDe(pointer)));
    }
    g_pointer = pointer;
}

} // namespace Screen

void DoEvents()
{
    QCoreApplication::processEvents();
}

QFont MakeFont(const QString& name, double size, bool bold, bool italic)
{
    InstallFonts();
    QFont f(name);
    // A size of zero or less keeps Qt's default size, since setPointSizeF needs a positive value.
    if (size > 0)
        f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double TextWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text) * TwipsPerPixel;
}

double TextHeight(const QString& text, const QFont& font)
{
    QFontMetricsF fm(font);
    // Line breaks plus one: two lines of text contain one break and count 2, and an empty text
    // counts 1.
    int lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return fm.height() * lines * TwipsPerPixel;
}

void InstallFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const FontTwin& t : kTwins)
        QFont::insertSubstitution(QString::fromLatin1(t.name), QString::fromLatin1(t.twin));
}

QString ResolvedFontName(const QFont& font)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    InstallFonts();
    QString family = QFontInfo(font).family();
    for (const FontTwin& t : kTwins) {
        // Both names must match, because several requests share a twin: MS Sans Serif resolves to
        // Liberation Sans and comes back under its own name, not as Arial.
        if (family.compare(QLatin1String(t.twin), Qt::CaseInsensitive) == 0 &&
            font.family().compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.name);
    }
    return family;
}

} // namespace forms
