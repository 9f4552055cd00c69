/*
 * Prints text, lines, boxes and pictures through interchangeable back ends: a system printer, a
 * PDF file or a log in memory. The base class keeps the cursor in twips with the font and scale,
 * opens a document at the first output, and leaves the drawing and page turning to the back end.
 * The two painted back ends share one QPainter path that converts twips to device units. A PDF is
 * written to a staged file and takes its final name only once whole. The last part keeps one
 * provider and one current printer for the whole process, both made on first use.
 */
#include "forms/Printer.h"

#include "forms/Application.h"
#include "forms/FormErrors.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace forms {

namespace {

// About 56.69 twips per millimetre, which makes the 210 mm of A4 about 11906 twips.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
// The quarter-inch margins of the PDF and recording back ends (what a laser printer cannot reach).
constexpr double kMarginMm = 6.35;
// A4 in twips.
constexpr double kA4Width = 210.0 * kTwipsPerMm;
constexpr double kA4Height = 297.0 * kTwipsPerMm;

} // namespace

// ---- Printer ----------------------------------------------------------------------------------

Printer::Printer()
{
    m_font = MakeFont(QStringLiteral("Arial"), 10);
}

Printer::~Printer() = default;

void Printer::SetScaleMode(int mode)
{
    // Only the stored mode changes. The cursor is kept in twips, so it stays at the same point of
    // the page and merely reads differently in the new unit.
    switch (mode) {
    case vbTwips:
    case vbPoints:
    case vbPixels:
    case vbInches:
    case vbMillimeters:
    case vbCentimeters:
        m_scaleMode = mode;
        break;
    default:
        RaiseError(errInvalidPropertyValue);
    }
}

// The number of twips in one scale unit. Values coming in are multiplied by it and values going
// out divided: in millimetres, setting CurrentX to 10 stores about 566.9 twips. The pixel unit
// depends on the device.
double Printer::unitTwips() const
{
    switch (m_scaleMode) {
    case vbPoints:
        return TwipsPerPoint;
    case vbPixels:
        return pixelTwips();
    case vbInches:
        return TwipsPerInch;
    case vbMillimeters:
        return kTwipsPerMm;
    case vbCentimeters:
        return kTwipsPerMm * 10;
    default:
        return 1;
    }
}

QString Printer::FontName() const
{
    return resolvedFontName(m_font);
}

QString Printer::resolvedFontName(const QFont& font) const
{
    return ResolvedFontName(font);
}

void Printer::SetFontName(const QString& name)
{
    InstallFonts();
    m_font.setFamily(name);
}

void Printer::SetFontSize(double points)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(points > 0) || points > 2160)
        RaiseError(errInvalidPropertyValue);
    m_font.setPointSizeF(points);
}

void Printer::SetFontBold(bool bold)
{
    m_font.setBold(bold);
}
void Printer::SetFontItalic(bool italic)
{
    m_font.setItalic(italic);
}
void Printer::SetFontUnderline(bool underline)
{
    m_font.setUnderline(underline);
}

void Printer::SetOrientation(int orientation)
{
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        RaiseError(errInvalidPropertyValue);
    // The device turns only at the next beginDoc or newPage, while ScaleWidth and ScaleHeight
    // follow the new value at once.
    m_orientation = orientation;
}

void Printer::SetCopies(int copies)
{
    if (copies < 1)
        RaiseError(errInvalidPropertyValue);
    // SystemPrinter hands this to the device when a document opens, so a later change counts from
    // the next document.
    m_copies = copies;
}

double Printer::CurrentX() const
{
    return m_x / unitTwips();
}
void Printer::SetCurrentX(double x)
{
    m_x = x * unitTwips();
}
double Printer::CurrentY() const
{
    return m_y / unitTwips();
}
void Printer::SetCurrentY(double y)
{
    m_y = y * unitTwips();
}
double Printer::ScaleWidth() const
{
    return pageTwips().width() / unitTwips();
}
double Printer::ScaleHeight() const
{
    return pageTwips().height() / unitTwips();
}
double Printer::TextWidth(const QString& text) const
{
    return widthTwips(m_font, text) / unitTwips();
}

double Printer::TextHeight(const QString& text) const
{
    // Empty text counts as one line, and two parts joined by a line feed count as two.
    int lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return lines * lineTwips(m_font) / unitTwips();
}

double Printer::ascentTwips(const QFont& font) const
{
    // Measures in screen pixels; the painted printers override these three measures with the
    // metrics of their own device.
    return QFontMetricsF(font).ascent() * TwipsPerPixel;
}
double Printer::lineTwips(const QFont& font) const
{
    return QFontMetricsF(font).height() * TwipsPerPixel;
}
double Printer::widthTwips(const QFont& font, const QString& text) const
{
    return QFontMetricsF(font).horizontalAdvance(text) * TwipsPerPixel;
}

void Printer::ensureDoc()
{
    if (m_inDoc)
        return;
    // The flag is set only after beginDoc returns, so a start that raises leaves no document open.
    // The cursor is not reset, so a position set before the first output still applies.
    beginDoc();
    m_inDoc = true;
    m_page = 1;
}

void Printer::printLine(const QString& text, bool newLine)
{
    ensureDoc();
    double line = lineTwips(m_font);
    // A line that would cross the bottom of the page starts a new page (never on an empty page).
    if (m_y > 0 && m_y + line > pageTwips().height())
        NewPage();
    if (!text.isEmpty())
        drawText(m_x, m_y, text);
    // A finished line returns to the left edge, not to the column where it began. An unfinished
    // one only moves x, so the next call goes on right after it.
    if (newLine) {
        m_x = 0;
        m_y += line;
    } else {
        m_x += widthTwips(m_font, text);
    }
}

void Printer::Print(const QString& text)
{
    QString t = text;
    // Line ends become single line feeds first, so that no carriage return is drawn. Splitting
    // keeps empty parts: text ending in a line feed moves down one more empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (const QString& l : lines)
        printLine(l, true);
}

void Printer::PrintNoNewLine(const QString& text)
{
    printLine(text, false);
}

void Printer::DrawText(double x, double y, const QString& text, const QFont& font)
{
    // Unlike Print, this leaves the cursor alone and never turns the page. The document is opened
    // even when the text is empty.
    ensureDoc();
    if (!text.isEmpty())
        paintText(x * unitTwips(), y * unitTwips(), text, font);
}

double Printer::TextWidth(const QString& text, const QFont& font) const
{
    return widthTwips(font, text) / unitTwips();
}

double Printer::LineHeight(const QFont& font) const
{
    return lineTwips(font) / unitTwips();
}

void Printer::DrawLine(double x1, double y1, double x2, double y2, double thickness)
{
    ensureDoc();
    const double u = unitTwips();
    // A negative thickness becomes 0, which a QPen draws as a one-pixel line at any scale.
    paintLine(QLineF(x1 * u, y1 * u, x2 * u, y2 * u), std::max(0.0, thickness * u));
}

void Printer::DrawBox(double x, double y, double width, double height, double thickness)
{
    ensureDoc();
    const double u = unitTwips();
    paintBox(QRectF(x * u, y * u, width * u, height * u), std::max(0.0, thickness * u));
}

void Printer::DrawPicture(const QImage& picture, double x, double y, double width, double height)
{
    ensureDoc();
    // The negated tests also refuse NaN. The document is already open by now, so a call that draws
    // nothing still starts one.
    if (picture.isNull() || !(width > 0) || !(height > 0))
        return;
    const double u = unitTwips();
    paintPicture(picture, QRectF(x * u, y * u, width * u, height * u));
}

void Printer::NewPage()
{
    // With no document open, this begins one and then turns its page, so output continues on page
    // 2.
    ensureDoc();
    newPage();
    ++m_page;
    m_x = 0;
    m_y = 0;
}

bool Printer::EndDoc()
{
    // Ending when nothing was printed counts as success. The state is reset whatever the back end
    // returns, so the next output starts a new document even after a failure.
    const bool sent = m_inDoc ? endDoc() : true;
    m_inDoc = false;
    m_page = 1;
    m_x = 0;
    m_y = 0;
    return sent;
}

void Printer::KillDoc()
{
    // The back end is told only when a document is open, which beginDoc has then prepared;
    // abortDoc can count on that.
    if (m_inDoc)
        abortDoc();
    m_inDoc = false;
    m_page = 1;
    m_x = 0;
    m_y = 0;
}

// ---- PaintedPrinter ---------------------------------------------------------------------------

PaintedPrinter::~PaintedPrinter() = default;

QPainter* PaintedPrinter::Painter()
{
    // Opens the document if needed. The painter stays owned here and is gone after EndDoc or
    // KillDoc, so callers must not keep the pointer.
    ensureDoc();
    return m_painter.get();
}

double PaintedPrinter::DeviceUnitsPerTwip() const
{
    // Uses the open device, else the one kept for measuring, else the screen's scale. At 1200 dpi
    // the factor is 1200 / 1440, about 0.833. The horizontal resolution serves both axes.
    QPagedPaintDevice* d = m_device ? m_device : measureDevice();
    return d ? d->logicalDpiX() / double(TwipsPerInch) : 1.0 / TwipsPerPixel;
}

void PaintedPrinter::beginDoc()
{
    m_device = openDevice();
    if (!m_device)
        RaiseError(errPrinter);
    // Set before the painter begins, so that the first page already has this orientation.
    m_device->setPageOrientation(m_orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device)) {
        // The painter goes first, then the back end discards its device, and the pointer is
        // cleared before raising so that later measures do not use a closed device.
        m_painter.reset();
        closeDevice(true);
        m_device = nullptr;
        RaiseError(errPrinter);
    }
}

void PaintedPrinter::drawText(double xTwips, double yTwips, const QString& text)
{
    if (!m_painter)
        return;
    double k = DeviceUnitsPerTwip();
    m_painter->setFont(m_font);
    m_painter->setPen(Qt::black);
    m_painter->setBackgroundMode(m_transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    m_painter->setBackground(Qt::white);
    QFontMetricsF fm(m_font, m_device);
    // Qt places text by its baseline, so the ascent is added to make y the top of the line. The
    // metrics come from the device, as screen metrics would shift it.
    m_painter->drawText(QPointF(xTwips * k, yTwips * k + fm.ascent()), text);
}

// Converts a point measured from the paper's corner, while the painter's origin is the corner of
// the printable area, as in drawText. With margins of 6.35 mm, or 360 twips, an x of 1440 at 1200
// dpi becomes (1440 - 360) * 0.833 = 900 device units.
QPointF PaintedPrinter::devicePoint(double xTwips, double yTwips) const
{
    QPagedPaintDevice* d = m_device ? m_device : measureDevice();
    QPointF corner;
    if (d)
        corner = d->pageLayout().paintRect(QPageLayout::Millimeter).topLeft() * kTwipsPerMm;
    const double k = DeviceUnitsPerTwip();
    return QPointF((xTwips - corner.x()) * k, (yTwips - corner.y()) * k);
}

void PaintedPrinter::paintText(double xTwips, double yTwips, const QString& text, const QFont& font)
{
    if (!m_painter)
        return;
    m_painter->setFont(font);
    m_painter->setPen(Qt::black);
    m_painter->setBackgroundMode(Qt::TransparentMode);
    QFontMetricsF fm(font, m_device);
    m_painter->drawText(devicePoint(xTwips, yTwips) + QPointF(0, fm.ascent()), text);
}

void PaintedPrinter::paintLine(const QLineF& twips, double thicknessTwips)
{
    if (!m_painter)
        return;
    // Flat caps end the line exactly at its end points, whatever its thickness.
    m_painter->setPen(QPen(Qt::black, thicknessTwips * DeviceUnitsPerTwip(), Qt::SolidLine, Qt::FlatCap));
    m_painter->drawLine(QLineF(devicePoint(twips.x1(), twips.y1()), devicePoint(twips.x2(), twips.y2())));
}

void PaintedPrinter::paintBox(const QRectF& twips, double thicknessTwips)
{
    if (!m_painter)
        return;
    m_painter->setPen(QPen(Qt::black, thicknessTwips * DeviceUnitsPerTwip(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Painter() hands the same painter to callers, so a brush left on it would otherwise fill the
    // box.
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(devicePoint(twips.left(), twips.top()), devicePoint(twips.right(), twips.bottom())));
}

void PaintedPrinter::paintPicture(const QImage& picture, const QRectF& twips)
{
    if (!m_painter)
        return;
    // Saved and restored so that the two hints do not carry over to later drawing. With smoothing
    // off, an enlarged picture keeps hard pixel edges.
    m_painter->save();
    // Without it the PDF writer compresses pictures as JPEG.
    m_painter->setRenderHint(QPainter::LosslessImageRendering, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->drawImage(QRectF(devicePoint(twips.left(), twips.top()), devicePoint(twips.right(), twips.bottom())),
                         picture);
    m_painter->restore();
}

void PaintedPrinter::newPage()
{
    if (!m_device)
        return;
    // The orientation must be set before the page is turned to apply to the new page; one document
    // can so mix both orientations.
    m_device->setPageOrientation(m_orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_device->newPage();
}

bool PaintedPrinter::endDoc()
{
    // A painter that cannot end leaves a document that is not whole: the device abandons it.
    const bool ended = !m_painter || m_painter->end();
    // The painter is destroyed before the device is closed, because closing may delete the device
    // it paints on. Closing happens even after a failed end, then as an abort, and success needs
    // both steps.
    m_painter.reset();
    const bool closed = closeDevice(!ended);
    m_device = nullptr;
    return ended && closed;
}

void PaintedPrinter::abortDoc()
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    // Closing as aborted makes the back end drop what was written; its result is not needed.
    closeDevice(true);
    m_device = nullptr;
}

QSizeF PaintedPrinter::pageTwips() const
{
    QPagedPaintDevice* d = m_device ? m_device : measureDevice();
    if (!d)
        return {};
    QPageLayout layout = d->pageLayout();
    // The orientation is changed on a copy of the layout, so asking for the size does not alter
    // the device. The margins are left out of the result.
    layout.setOrientation(m_orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QRectF r = layout.paintRect(QPageLayout::Millimeter);
    return QSizeF(r.width() * kTwipsPerMm, r.height() * kTwipsPerMm);
}

double PaintedPrinter::ascentTwips(const QFont& font) const
{
    QPagedPaintDevice* d = m_device ? m_device : measureDevice();
    // Device metrics are divided back to twips: 200 units at 1200 dpi give 240 twips. This keeps
    // measured text in step with what is painted.
    return d ? QFontMetricsF(font, d).ascent() / DeviceUnitsPerTwip() : Printer::ascentTwips(font);
}

double PaintedPrinter::lineTwips(const QFont& font) const
{
    QPagedPaintDevice* d = m_device ? m_device : measureDevice();
    return d ? QFontMetricsF(font, d).height() / DeviceUnitsPerTwip() : Printer::lineTwips(font);
}

double PaintedPrinter::widthTwips(const QFont& font, const QString& text) const
{
    QPagedPaintDevice* d = m_device ? m_device : measureDevice();
    return d ? QFontMetricsF(font, d).horizontalAdvance(text) / DeviceUnitsPerTwip() : Printer::widthTwips(font, text);
}

double PaintedPrinter::pixelTwips() const
{
    // The inverse of the device factor: at 1200 dpi one pixel is 1.2 twips.
    return 1.0 / DeviceUnitsPerTwip();
}

// ---- SystemPrinter ----------------------------------------------------------------------------

SystemPrinter::SystemPrinter(const QString& deviceName) : m_name(deviceName)
{
    m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution);
    // Puts the painter's origin at the corner of the printable area, which devicePoint counts on
    // when it subtracts that corner.
    m_printer->setFullPage(false);
}

SystemPrinter::~SystemPrinter()
{
    // An unfinished document is dropped. This has to happen here, since in a base destructor the
    // virtual calls would no longer reach this class's closeDevice.
    if (InDocument())
        KillDoc();
}

QPagedPaintDevice* SystemPrinter::openDevice()
{
    // Title and copies are set for each document, because one QPrinter serves them all.
    m_printer->setDocName(App::Title());
    m_printer->setCopyCount(m_copies);
    return m_printer.get();
}

bool SystemPrinter::closeDevice(bool aborted)
{
    if (aborted)
        m_printer->abort();
    // The printer object is kept for measuring and for the next document; only the abort flag
    // decides the result.
    return !aborted;
}

QPagedPaintDevice* SystemPrinter::measureDevice() const
{
    return m_printer.get();
}

// ---- PdfPrinter -------------------------------------------------------------------------------

namespace {
template <typename Target>
std::unique_ptr<QPdfWriter> newWriter(Target target)
{
    // Both the real writer and the measuring one are made here. They need the same resolution,
    // size and margins, or text measured before the document opens would not fit what is painted
    // later.
    auto w = std::make_unique<QPdfWriter>(target);
    w->setResolution(1200);
    w->setPageSize(QPageSize(QPageSize::A4));
    w->setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    w->setCreator(App::Title());
    return w;
}
} // namespace

// The device a document is written to before it takes its name: a staged file beside the final
// file (a temporary of ours, created anew, never through a link, readable by its owner only); it
// remembers a write that failed, which the writer would otherwise pass over.
class PdfPrinter::TemporaryPdf : public QIODevice {
public:
    bool Create(const QString& finalPath)
    {
        // Two steps must succeed: creating the staged file, then opening this device, without
        // which the writer could not write to it.
        return staged.Create(finalPath, win::FinalMode::OwnerOnly) && open(QIODevice::WriteOnly);
    }
    win::StagedFile staged;
    bool failed = false;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 written = staged.File().write(data, len);
        // An error returns -1 and a full disk can write less than asked; both set the flag, which
        // stays set for the rest of the document.
        if (written != len)
            failed = true;
        return written;
    }
};

PdfPrinter::PdfPrinter(const QString& path) : m_path(path) {}

PdfPrinter::~PdfPrinter()
{
    // An unfinished PDF is completed here, unlike on a system printer. Nobody sees the result, so
    // callers that need it must call EndDoc themselves.
    if (InDocument())
        EndDoc();
}

QPagedPaintDevice* PdfPrinter::openDevice()
{
    // Starting another document drops a finished one still waiting for CommitDocument.
    m_pending.reset();
    auto file = std::make_unique<TemporaryPdf>();
    if (!file->Create(m_path))
        return nullptr;
    // The writer keeps a plain pointer to the file, so the file is stored first and must outlive
    // it; closeDevice removes them in the opposite order.
    m_file = std::move(file);
    m_writer = newWriter<QIODevice*>(m_file.get());
    m_writer->setTitle(App::Title());
    return m_writer.get();
}

bool PdfPrinter::closeDevice(bool aborted)
{
    // The writer goes before the file it points to. With no file there is nothing to finish, so
    // the result is false.
    m_writer.reset();
    if (!m_file)
        return false;
    std::unique_ptr<TemporaryPdf> file = std::move(m_file);
    file->close();
    // Whole only when every byte reached the disk (the staged file is synced when finished); then it
    // replaces the file of that name, at once or when CommitDocument is called.
    if (aborted || file->failed || !file->staged.Finish())
        return false; // the temporary file goes with its object
    // With deferred naming the finished file waits under its temporary name, and the document
    // already counts as done.
    if (m_deferNaming) {
        m_pending = std::move(file);
    } else if (!file->staged.Commit()) {
        return false;
    }
    ++m_documents;
    return true;
}

bool PdfPrinter::CommitDocument()
{
    if (!m_pending)
        return false;
    // Moved out first, so a commit is tried once: whether it works or fails, a second call finds
    // nothing pending and returns false.
    std::unique_ptr<TemporaryPdf> file = std::move(m_pending);
    return file->staged.Commit();
}

QPagedPaintDevice* PdfPrinter::measureDevice() const
{
    // Measures without creating the file: a writer on a path nobody opens.
    if (!m_measure)
        m_measure = newWriter<const QString&>(QString());
    return m_measure.get();
}

// ---- RecordingPrinter -------------------------------------------------------------------------

QStringList PrintLog::Lines() const
{
    // Texts come out in the order they were printed, document after document; shapes are left out.
    QStringList lines;
    for (const PrintedDocument& d : documents)
        for (const PrintedText& t : d.texts)
            lines << t.text;
    return lines;
}

RecordingPrinter::RecordingPrinter(const QString& deviceName, std::shared_ptr<PrintLog> log)
    : m_name(deviceName), m_log(std::move(log))
{
}

void RecordingPrinter::beginDoc()
{
    PrintedDocument d;
    d.printer = m_name;
    d.title = App::Title();
    d.pages = 1;
    // One orientation is stored per page, starting with the first; newPage adds the next along
    // with the page count.
    d.orientations << m_orientation;
    m_log->documents.append(d);
}

void RecordingPrinter::paintText(double xTwips, double yTwips, const QString& text, const QFont& font)
{
    PrintedText t;
    t.page = Page();
    t.x = xTwips;
    t.y = yTwips;
    t.text = text;
    t.fontName = resolvedFontName(font);
    t.family = font.family();
    t.fontSize = font.pointSizeF();
    t.bold = font.bold();
    t.transparent = true;
    t.orientation = m_orientation;
    // Marks text placed by DrawText, whose position counts from the paper's corner; text from
    // Print does not set this.
    t.drawn = true;
    m_log->documents.last().texts.append(t);
}

void RecordingPrinter::addShape(PrintedShape::Kind kind, const QRectF& twips, double thickness, const QImage& picture)
{
    PrintedShape s;
    s.kind = kind;
    s.page = Page();
    s.x = twips.x();
    s.y = twips.y();
    s.width = twips.width();
    s.height = twips.height();
    s.thickness = thickness;
    s.picture = picture;
    s.orientation = m_orientation;
    // The last document is the open one, since the public drawing methods call ensureDoc before
    // they get here.
    m_log->documents.last().shapes.append(s);
}

void RecordingPrinter::paintLine(const QLineF& twips, double thicknessTwips)
{
    // The rectangle runs from the first point to the second, so its size can be negative: a line
    // from x 500 to 200 is recorded with width -300, which keeps its direction.
    addShape(PrintedShape::Line, QRectF(twips.p1(), twips.p2()), thicknessTwips);
}

void RecordingPrinter::paintBox(const QRectF& twips, double thicknessTwips)
{
    addShape(PrintedShape::Box, twips, thicknessTwips);
}

void RecordingPrinter::paintPicture(const QImage& picture, const QRectF& twips)
{
    addShape(PrintedShape::Picture, twips, 0, picture);
}

void RecordingPrinter::drawText(double xTwips, double yTwips, const QString& text)
{
    PrintedText t;
    t.page = Page();
    t.x = xTwips;
    t.y = yTwips;
    t.text = text;
    t.fontName = FontName();
    t.family = m_font.family();
    t.fontSize = m_font.pointSizeF();
    t.bold = m_font.bold();
    t.transparent = m_transparent;
    t.orientation = m_orientation;
    m_log->documents.last().texts.append(t);
}

void RecordingPrinter::newPage()
{
    ++m_log->documents.last().pages;
    m_log->documents.last().orientations << m_orientation;
}
bool RecordingPrinter::endDoc()
{
    m_log->documents.last().ended = true;
    return true;
}
void RecordingPrinter::abortDoc()
{
    // An aborted document stays in the log with what was printed so far, marked as not ended.
    m_log->documents.last().ended = false;
}

QString RecordingPrinter::resolvedFontName(const QFont& font) const
{
    // A font listed as missing is reported under the application's default family, while the
    // record's family field keeps the name asked for.
    for (const QString& face : m_missing)
        if (face.compare(font.family(), Qt::CaseInsensitive) == 0)
            return QFontInfo(QGuiApplication::font()).family(); // the device's default face
    return Printer::resolvedFontName(font);
}

QSizeF RecordingPrinter::pageTwips() const
{
    // Two margins of 6.35 mm take 720 twips from each side, leaving about 11186 by 16118 in
    // portrait; landscape swaps the two.
    double margin = 2 * kMarginMm * kTwipsPerMm;
    QSizeF portrait(kA4Width - margin, kA4Height - margin);
    return m_orientation == vbPRORLandscape ? portrait.transposed() : portrait;
}

// ---- Providers and the current printer --------------------------------------------------------

QStringList SystemPrinterProvider::Names() const
{
    return QPrinterInfo::availablePrinterNames();
}
QString SystemPrinterProvider::DefaultName() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<Printer> SystemPrinterProvider::Open(const QString& deviceName)
{
    return std::make_unique<SystemPrinter>(deviceName);
}

RecordingPrinterProvider::RecordingPrinterProvider(QStringList names, QString defaultName)
    : m_names(std::move(names)), m_default(std::move(defaultName))
{
}

QString RecordingPrinterProvider::DefaultName() const
{
    // Without a set default the first listed name stands in, and an empty list gives an empty
    // name.
    if (!m_default.isEmpty())
        return m_default;
    return m_names.isEmpty() ? QString() : m_names.first();
}

std::unique_ptr<Printer> RecordingPrinterProvider::Open(const QString& deviceName)
{
    // All printers opened by this provider share its log, so the log gathers their documents
    // together.
    auto p = std::make_unique<RecordingPrinter>(deviceName, m_log);
    p->SetMissingFonts(m_missing);
    return p;
}

namespace {

// Members are destroyed in reverse order, so the current printer goes before the provider that
// opened it.
struct PrinterState {
    std::unique_ptr<PrinterProvider> provider;
    std::unique_ptr<Printer> current;
    PrinterProvider& Provider()
    {
        // The system provider is made only when none was set, so a provider set before first use
        // keeps the real one from being created.
        if (!provider)
            provider = std::make_unique<SystemPrinterProvider>();
        return *provider;
    }
};

PrinterState& state()
{
    static PrinterState s;
    return s;
}

} // namespace

std::unique_ptr<PrinterProvider> SetPrinterProvider(std::unique_ptr<PrinterProvider> provider)
{
    PrinterState& s = state();
    // The current printer came from the old provider, so it is dropped before the exchange; its
    // destructor deals with a document still open. A null provider brings the system one back at
    // the next use.
    s.current.reset();
    std::unique_ptr<PrinterProvider> previous = std::move(s.provider);
    s.provider = std::move(provider);
    return previous;
}

QStringList InstalledPrinters()
{
    return state().Provider().Names();
}
QString DefaultPrinterName()
{
    return state().Provider().DefaultName();
}

Printer& CurrentPrinter()
{
    PrinterState& s = state();
    if (!s.current) {
        // Tries the default name, then the first listed one, and raises the printer error when
        // there is neither. The reference returned holds only until the current printer is
        // replaced.
        QString name = s.Provider().DefaultName();
        if (name.isEmpty()) {
            QStringList names = s.Provider().Names();
            if (names.isEmpty())
                RaiseError(errPrinter);
            name = names.first();
        }
        s.current = s.Provider().Open(name);
    }
    return *s.current;
}

bool HasPrinter()
{
    PrinterState& s = state();
    // A printer already chosen is enough, even if the provider lists none.
    return s.current || !s.Provider().DefaultName().isEmpty() || !s.Provider().Names().isEmpty();
}

namespace {

// The installed printer of that name: the name as listed, else compared trimmed and without case.
QString installedName(PrinterProvider& provider, const QString& deviceName)
{
    const QStringList names = provider.Names();
    // The exact name wins first, so two names differing only in case can both be reached.
    // Otherwise "laser " finds "Laser", and the listed spelling is returned.
    if (names.contains(deviceName))
        return deviceName;
    for (const QString& n : names)
        if (n.trimmed().compare(deviceName.trimmed(), Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

} // namespace

bool SetCurrentPrinter(const QString& deviceName)
{
    PrinterState& s = state();
    const QString found = installedName(s.Provider(), deviceName);
    if (found.isEmpty())
        return false;
    // An unknown name leaves the current printer as it was. A known one replaces it with a newly
    // opened printer, even when it is the same one, so font, scale and position start afresh.
    s.current = s.Provider().Open(found);
    return true;
}

std::unique_ptr<Printer> OpenPrinter(const QString& deviceName)
{
    PrinterState& s = state();
    const QString found = installedName(s.Provider(), deviceName);
    if (found.isEmpty())
        return nullptr;
    // The caller owns this printer, and the current one is not touched; null means that no such
    // name is installed.
    return s.Provider().Open(found);
}

void SetCurrentPrinter(std::unique_ptr<Printer> printer)
{
    // Passing null clears the choice, and the next CurrentPrinter opens the default again.
    state().current = std::move(printer);
}

} // namespace forms
