#pragma once
// Printers. One interface (Printer) with the members the program's printouts use: scale mode, font,
// transparency, orientation, the current position, printing a line of text that moves to the next
// line and goes on to a new page when the page is full, new page, end of document (which sends it).
// A printed form is drawn instead: texts in their own fonts, lines, boxes and pictures at places
// measured from the paper's corner.
// Back ends: a printer of the system (through CUPS, via Qt), a PDF file, and a recorder for tests.
// The installed printers come from a provider (the system's, or a test's); CurrentPrinter() is the
// program's printer, the system's default until another is chosen.
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace forms {

enum PrinterOrientationConstants : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };
enum ScaleModeConstants : int {
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

class Printer {
public:
    Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    virtual ~Printer();

    virtual QString DeviceName() const = 0;

    // Units of CurrentX, CurrentY, ScaleWidth, ScaleHeight and the text measures (twips by default).
    int ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    // The face the printer prints with ("Courier New" where its metric twin stands for it).
    QString FontName() const;
    void SetFontName(const QString& name);
    double FontSize() const { return m_font.pointSizeF(); }
    void SetFontSize(double points);
    bool FontBold() const { return m_font.bold(); }
    void SetFontBold(bool bold);
    bool FontItalic() const { return m_font.italic(); }
    void SetFontItalic(bool italic);
    bool FontUnderline() const { return m_font.underline(); }
    void SetFontUnderline(bool underline);
    QFont Font() const { return m_font; }
    // Text without a background box over what is already printed; the device's background mode sets
    // the same state.
    bool FontTransparent() const { return m_transparent; }
    void SetFontTransparent(bool on) { m_transparent = on; }
    void SetBackgroundTransparent(bool on) { m_transparent = on; }
    // 1 portrait, 2 landscape; a change during a document applies from the next page.
    int Orientation() const { return m_orientation; }
    void SetOrientation(int orientation);
    int Copies() const { return m_copies; }
    void SetCopies(int copies);

    double CurrentX() const;
    void SetCurrentX(double x);
    double CurrentY() const;
    void SetCurrentY(double y);
    // The printable area of the page.
    double ScaleWidth() const;
    double ScaleHeight() const;
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Prints the text at the current position and moves to the start of the next line; a line that
    // does not fit on the page goes to a new page first. An empty text only moves. Line breaks in the
    // text print several lines.
    void Print(const QString& text);
    // Prints the text at the current position and stays after it on the same line.
    void PrintNoNewLine(const QString& text);
    void NewPage();
    // Ends the document and sends it; nothing happens when nothing was printed. False when the
    // document could not be sent or written whole (it is then abandoned).
    bool EndDoc();
    // Abandons the document.
    void KillDoc();
    // The page being printed, from 1.
    int Page() const { return m_page; }
    bool InDocument() const { return m_inDoc; }

    // Drawing a form: places and sizes in scale units measured from the paper's top-left corner,
    // whatever part of the paper the device reaches. Drawing never moves the current position nor
    // goes on to a new page; it starts the document when none is open, as StartDoc does.
    void StartDoc() { ensureDoc(); }
    // A text with its top-left corner at (x, y), in its own font.
    void DrawText(double x, double y, const QString& text, const QFont& font);
    // The width of a text and the height of a line in a font, in scale units.
    double TextWidth(const QString& text, const QFont& font) const;
    double LineHeight(const QFont& font) const;
    // A line from (x1, y1) to (x2, y2), `thickness` wide (0: the thinnest line the device draws).
    void DrawLine(double x1, double y1, double x2, double y2, double thickness = 0);
    // The outline of a rectangle.
    void DrawBox(double x, double y, double width, double height, double thickness = 0);
    // A picture over the rectangle, its pixels painted as they are: never smoothed, never
    // compressed with loss.
    void DrawPicture(const QImage& picture, double x, double y, double width, double height);

protected:
    // Back end: start a document named after the application's title, draw a text with its top-left
    // corner at a point of the printable area (twips), start a new page, end or abandon the document.
    virtual void beginDoc() = 0;
    virtual void drawText(double xTwips, double yTwips, const QString& text) = 0;
    virtual void newPage() = 0;
    virtual bool endDoc() = 0;
    virtual void abortDoc() = 0;
    // Back end of the drawing members, in twips from the paper's corner.
    virtual void paintText(double xTwips, double yTwips, const QString& text, const QFont& font) = 0;
    virtual void paintLine(const QLineF& twips, double thicknessTwips) = 0;
    virtual void paintBox(const QRectF& twips, double thicknessTwips) = 0;
    virtual void paintPicture(const QImage& picture, const QRectF& twips) = 0;
    // The printable area in twips for the current orientation.
    virtual QSizeF pageTwips() const = 0;
    // Ascent and line height of the font in twips.
    virtual double ascentTwips(const QFont& font) const;
    virtual double lineTwips(const QFont& font) const;
    virtual double widthTwips(const QFont& font, const QString& text) const;
    // Twips a pixel of the device.
    virtual double pixelTwips() const { return 15.0; }
    // The face the device prints a font with.
    virtual QString resolvedFontName(const QFont& font) const;

    void ensureDoc();
    double unitTwips() const;

    QFont m_font;
    bool m_transparent = false;
    int m_orientation = vbPRORPortrait;
    int m_copies = 1;

private:
    void printLine(const QString& text, bool newLine);

    int m_scaleMode = vbTwips;
    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
    bool m_inDoc = false;
};

// A back end that paints with QPainter on a paged device (a system printer or a PDF writer).
class PaintedPrinter : public Printer {
public:
    ~PaintedPrinter() override;
    // The painter of the document being printed (started if needed), in device units.
    QPainter* Painter();
    // Device units a twip.
    double DeviceUnitsPerTwip() const;

protected:
    virtual QPagedPaintDevice* openDevice() = 0;
    // Ends the device's document; False when it was aborted or could not be finished.
    virtual bool closeDevice(bool aborted) = 0;
    void beginDoc() override;
    void drawText(double xTwips, double yTwips, const QString& text) override;
    void newPage() override;
    bool endDoc() override;
    void abortDoc() override;
    void paintText(double xTwips, double yTwips, const QString& text, const QFont& font) override;
    void paintLine(const QLineF& twips, double thicknessTwips) override;
    void paintBox(const QRectF& twips, double thicknessTwips) override;
    void paintPicture(const QImage& picture, const QRectF& twips) override;
    QSizeF pageTwips() const override;
    double ascentTwips(const QFont& font) const override;
    double lineTwips(const QFont& font) const override;
    double widthTwips(const QFont& font, const QString& text) const override;
    double pixelTwips() const override;
    // A place on the paper (twips) in device units of the painter, whose origin is the corner of
    // the printable area.
    QPointF devicePoint(double xTwips, double yTwips) const;
    // The device that measures when no document is open.
    virtual QPagedPaintDevice* measureDevice() const = 0;

    std::unique_ptr<QPainter> m_painter;
    QPagedPaintDevice* m_device = nullptr;
};

// A printer of the system.
class SystemPrinter : public PaintedPrinter {
public:
    explicit SystemPrinter(const QString& deviceName);
    ~SystemPrinter() override;
    QString DeviceName() const override { return m_name; }

protected:
    QPagedPaintDevice* openDevice() override;
    bool closeDevice(bool aborted) override;
    QPagedPaintDevice* measureDevice() const override;

private:
    QString m_name;
    std::unique_ptr<QPrinter> m_printer;
};

// A PDF file: each document replaces the file (A4, margins of a quarter inch). A document is written
// under a temporary name in the file's folder and takes the file's name only once it is whole, so an
// earlier file of that name stays as it was when the document is abandoned, cannot be finished or
// its program is killed; a link under the name is replaced, never written through.
class PdfPrinter : public PaintedPrinter {
public:
    explicit PdfPrinter(const QString& path);
    ~PdfPrinter() override;
    QString DeviceName() const override { return QStringLiteral("PDF"); }
    QString Path() const { return m_path; }
    int Documents() const { return m_documents; }
    // With it, a document that ends whole is kept under its temporary name (written and synced)
    // until CommitDocument gives it the file's name; a later document, or the printer's end, drops
    // one that was not committed.
    void DeferNaming(bool defer) { m_deferNaming = defer; }
    // Gives the document kept by DeferNaming the file's name. False when none is kept or it cannot
    // be renamed (it is then removed, and the file of that name is as it was).
    bool CommitDocument();

protected:
    QPagedPaintDevice* openDevice() override;
    bool closeDevice(bool aborted) override;
    QPagedPaintDevice* measureDevice() const override;

private:
    class TemporaryPdf;

    QString m_path;
    std::unique_ptr<TemporaryPdf> m_file;
    std::unique_ptr<TemporaryPdf> m_pending;
    bool m_deferNaming = false;
    std::unique_ptr<QPdfWriter> m_writer;
    mutable std::unique_ptr<QPdfWriter> m_measure;
    int m_documents = 0;
};

// What a recording printer keeps: every document with its lines.
struct PrintedText {
    int page = 1;
    double x = 0; // twips
    double y = 0;
    QString text;
    QString fontName; // the face printed with
    QString family;   // the face asked for
    double fontSize = 0;
    bool bold = false;
    bool transparent = false;
    int orientation = vbPRORPortrait;
    bool drawn = false; // by DrawText: x and y from the paper's corner, not the printable area's
};
// A line (from x, y to x + width, y + height), a box or a picture; twips from the paper's corner.
struct PrintedShape {
    enum Kind { Line, Box, Picture };
    Kind kind = Line;
    int page = 1;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double thickness = 0;
    QImage picture;
    int orientation = vbPRORPortrait;
};
struct PrintedDocument {
    QString printer;
    QString title;
    int pages = 0;
    bool ended = false; // sent (false: abandoned or still open)
    QList<PrintedText> texts;
    QList<PrintedShape> shapes;
    // The orientation of each page, from the first.
    QList<int> orientations;
};
struct PrintLog {
    QList<PrintedDocument> documents;
    // The texts of all documents, one a line, in order.
    QStringList Lines() const;
};

// A printer that records instead of printing (A4 with quarter-inch margins, screen font metrics).
class RecordingPrinter : public Printer {
public:
    RecordingPrinter(const QString& deviceName, std::shared_ptr<PrintLog> log);
    QString DeviceName() const override { return m_name; }
    const std::shared_ptr<PrintLog>& Log() const { return m_log; }
    // Faces this printer lacks: a font asking for one of them prints (and reports) the face that
    // stands in for it.
    void SetMissingFonts(const QStringList& faces) { m_missing = faces; }

protected:
    void beginDoc() override;
    void drawText(double xTwips, double yTwips, const QString& text) override;
    void newPage() override;
    bool endDoc() override;
    void abortDoc() override;
    void paintText(double xTwips, double yTwips, const QString& text, const QFont& font) override;
    void paintLine(const QLineF& twips, double thicknessTwips) override;
    void paintBox(const QRectF& twips, double thicknessTwips) override;
    void paintPicture(const QImage& picture, const QRectF& twips) override;
    QSizeF pageTwips() const override;
    QString resolvedFontName(const QFont& font) const override;

private:
    void addShape(PrintedShape::Kind kind, const QRectF& twips, double thickness, const QImage& picture = {});

    QString m_name;
    std::shared_ptr<PrintLog> m_log;
    QStringList m_missing;
};

// The installed printers, and a printer by device name.
class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    // Device names in the system's order.
    virtual QStringList Names() const = 0;
    // The default printer's device name, "" when none is installed.
    virtual QString DefaultName() const = 0;
    virtual std::unique_ptr<Printer> Open(const QString& deviceName) = 0;
};

// The system's printers (CUPS through Qt).
class SystemPrinterProvider : public PrinterProvider {
public:
    QStringList Names() const override;
    QString DefaultName() const override;
    std::unique_ptr<Printer> Open(const QString& deviceName) override;
};

// Printers for tests: the given names (the first is the default), each a recorder writing to one log.
class RecordingPrinterProvider : public PrinterProvider {
public:
    explicit RecordingPrinterProvider(QStringList names, QString defaultName = QString());
    QStringList Names() const override { return m_names; }
    QString DefaultName() const override;
    std::unique_ptr<Printer> Open(const QString& deviceName) override;
    const std::shared_ptr<PrintLog>& Log() const { return m_log; }
    // Faces the printers opened from now on lack.
    void SetMissingFonts(const QStringList& faces) { m_missing = faces; }

private:
    QStringList m_names;
    QString m_default;
    QStringList m_missing;
    std::shared_ptr<PrintLog> m_log = std::make_shared<PrintLog>();
};

// Installs a provider (nullptr: the system's) and returns the previous one; the current printer is
// chosen again from it.
std::unique_ptr<PrinterProvider> SetPrinterProvider(std::unique_ptr<PrinterProvider> provider);
// Device names of the installed printers, and of the default one ("" when none).
QStringList InstalledPrinters();
QString DefaultPrinterName();
// A printer of its own for the installed printer of that name (found as SetCurrentPrinter finds it),
// leaving the current printer as it is; nullptr when there is none.
std::unique_ptr<Printer> OpenPrinter(const QString& deviceName);
// The program's current printer (the default one until another is chosen); error 482 when no printer
// is installed.
Printer& CurrentPrinter();
// Whether CurrentPrinter() has a printer to give: one made current (a PDF file, a recorder), or an
// installed one.
bool HasPrinter();
// Makes the installed printer of that name current (the name as listed, else compared trimmed and
// without case); false when there is none.
bool SetCurrentPrinter(const QString& deviceName);
// Makes a given printer current (a PDF file, a recorder); nullptr goes back to the default printer.
void SetCurrentPrinter(std::unique_ptr<Printer> printer);

} // namespace forms
