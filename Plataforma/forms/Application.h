#pragma once
// The application, the screen and the helpers that forms and printouts share: twips (15 to a
// pixel, 1440 to the inch), text measurement, the mouse pointer and letting the event loop run.
#include <QFont>
#include <QString>

namespace forms {

constexpr int TwipsPerPixel = 15;
constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;

// Twips to whole pixels (rounded to the nearest) and back.
int ToPixels(double twips);
int ToTwips(int pixels);

// Mouse pointers (the values of the MousePointer properties).
enum MousePointerConstants : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
};

// The application: its title (print jobs are named after it), the folder and file name of the
// program that is running.
namespace App {
QString Title();
void SetTitle(const QString& title);
QString Path();
QString EXEName();
} // namespace App

// The cursor a MousePointer value shows (the same for the screen, forms and controls).
Qt::CursorShape CursorDe(int pointer);

// The screen: size in twips and the pointer shown over every window of the program.
namespace Screen {
int Width();
int Height();
int MousePointer();
// 0 gives the default pointer back; any other value shows that pointer until changed (11 busy).
void SetMousePointer(int pointer);
} // namespace Screen

// Lets the event loop handle pending events before the caller goes on.
void DoEvents();

// A font as the forms and printers name it: family, size in points, bold, italic.
QFont MakeFont(const QString& name, double size, bool bold = false, bool italic = false);
// Width and height of a text in twips in a font, as a hidden picture box measures it on screen.
double TextWidth(const QString& text, const QFont& font);
double TextHeight(const QString& text, const QFont& font);

// Makes "Courier New", "Arial" and "Times New Roman" resolve to their metric twins (Liberation).
// Called once by the first form or printer; harmless to repeat.
void InstallFonts();
// The name of the face that a font request actually gets, under the name it was asked for when
// that face is the request's metric twin ("Courier New" for Liberation Mono); "" when no
// application object exists.
QString ResolvedFontName(const QFont& font);

} // namespace forms
