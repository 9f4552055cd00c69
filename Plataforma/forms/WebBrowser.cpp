/*
 * Turns an address into a URL, announces the navigation, loads the page into the text browser and
 * announces the end, all inside one call. Clicked links go the same way: the event filter notes
 * where the mouse was pressed, linkActivated resolves the link and finds its text, and Navigate2
 * does the rest. Addresses travel between these steps as text, so whether a "#" was written is
 * carried beside the URL. A cancelled navigation leaves the page and the location address as they
 * were.
 */
#include "forms/WebBrowser.h"

#include "vb/RuntimeError.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace forms {

QUrl AddressToUrl(const QString& address, bool* hasHash)
{
    const QString text = address.trimmed();
    QUrl url;
    // A URL (a scheme of two letters or more: "C:" is a drive) is taken as written.
    const QUrl written(text, QUrl::TolerantMode);
    if (written.scheme().size() > 1) {
        url = written;
        if (hasHash)
            *hasHash = url.hasFragment();
        return url;
    }
    // The bookmark follows the first "#" of the file name (a folder may hold one).
    const qsizetype slash = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    // The search starts after the last separator: "C:/a#b/page.htm#top" gives the path
    // "C:/a#b/page.htm" and the bookmark "top". Without a separator slash is -1 and the search
    // starts at 0.
    const qsizetype hash = text.indexOf(QLatin1Char('#'), slash + 1);
    QString path = hash < 0 ? text : text.left(hash);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // A null fragment would take the "#" off the URL; an empty one that is not null keeps it.
    if (hash >= 0)
        url.setFragment(text.mid(hash + 1).isEmpty() ? QStringLiteral("") : text.mid(hash + 1));
    if (hasHash)
        *hasHash = hash >= 0;
    return url;
}

namespace {

// The URL as the location address: "#" kept even with an empty bookmark.
QString LocationOf(const QUrl& url, bool hasHash)
{
    // The fragment is taken off and put back by hand, so that hasHash alone decides about the "#".
    QString s = url.toString(QUrl::RemoveFragment);
    if (hasHash)
        s += QLatin1Char('#') + url.fragment();
    return s;
}

} // namespace

WebBrowser::WebBrowser(const ControlInit& init) : WidgetControl(init, new QTextBrowser(init.container))
{
    m_browser = static_cast<QTextBrowser*>(Widget());
    m_browser->setReadOnly(true);
    // The control follows links itself, so that every navigation raises its events.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // Mouse events of a scroll area arrive at its viewport, so the filter goes there and not on
    // the browser.
    m_browser->viewport()->installEventFilter(this);
    DeclareEnabled();
    DeclareFocus();
    DefineProperty(QStringLiteral("LocationURL"), &WebBrowser::LocationURL);
    DefineProperty(QStringLiteral("LocationName"), &WebBrowser::LocationName);
    DefineProperty(QStringLiteral("Busy"), &WebBrowser::Busy);
    DefineMethod(QStringLiteral("Navigate2"), [this](const QVariantList& a) -> QVariant {
        // The address is required. The second argument is passed over, and the third is the target
        // frame, "" when fewer than three are given.
        if (a.isEmpty())
            vb::Raise(450, Name());
        Navigate2(ToText(a[0]), a.size() > 2 ? ToText(a[2]) : QString());
        return {};
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { linkActivated(link); });
    connect(m_browser, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& link) {
        // An empty link means that the pointer has left one, which clears the status text.
        emit StatusTextChange(link.isEmpty() ? QString() : m_browser->source().resolved(link).toString());
    });
}

void WebBrowser::Navigate2(const QString& address, const QString& targetFrame)
{
    bool hasHash = false;
    const QUrl url = AddressToUrl(address, &hasHash);
    const QString location = LocationOf(url, hasHash);
    bool cancel = false;
    // cancel goes by reference, so a directly connected handler has set it by the time emit
    // returns. The text of the followed link is still held for that handler, and is cleared just
    // after, cancelled or not.
    emit BeforeNavigate2(location, targetFrame, cancel);
    m_activeText.clear();
    if (cancel)
        return;
    const QString file = url.toLocalFile();
    QFile f(file);
    const QFileInfo info(file);
    // Opening the file here only tests that it can be read; the browser loads it by itself later.
    // A folder, a symbolic link or a web URL gets the error page, which still ends as a
    // navigation: the location is set and NavigateComplete2 raised.
    if (!url.isLocalFile() || info.isSymLink() || !info.isFile() || !f.open(QIODevice::ReadOnly)) {
        m_browser->setSource(QUrl());
        m_browser->setHtml(QStringLiteral("<html><head><title>No se puede mostrar la página</title></head><body>"
                                          "<p>No se puede mostrar la página:</p><p>%1</p></body></html>")
                               .arg(file.isEmpty() ? address.toHtmlEscaped() : file.toHtmlEscaped()));
    } else {
        f.close();
        QUrl page = url;
        // Compared without its bookmark, a page already shown is not loaded again when only the
        // bookmark changes: it just scrolls.
        page.setFragment(QString());
        if (m_browser->source() != page)
            m_browser->setSource(page, QTextDocument::HtmlResource);
        if (!url.fragment().isEmpty())
            m_browser->scrollToAnchor(url.fragment());
    }
    m_location = location;
    emit NavigateComplete2(location);
}

QString WebBrowser::DocumentTitle() const
{
    return m_browser->documentTitle();
}

QString WebBrowser::LocationName() const
{
    if (m_location.isEmpty())
        return QString();
    const QString title = DocumentTitle().trimmed();
    return title.isEmpty() ? QFileInfo(QUrl(m_location).toLocalFile()).fileName() : title;
}

int WebBrowser::ScrollTop() const
{
    return m_browser->verticalScrollBar()->value();
}

void WebBrowser::SetScrollTop(int pixels)
{
    // The scroll bar holds the value within its range, so a number past the end stops at the last
    // position.
    m_browser->verticalScrollBar()->setValue(pixels);
}

QString WebBrowser::Text() const
{
    return m_browser->toPlainText();
}

void WebBrowser::linkActivated(const QUrl& link)
{
    const QUrl target = m_browser->source().resolved(link);
    QString text = m_browser->textCursor().selectedText();
    // With no press noted since the last link, as when it is followed from the keyboard, the
    // selected text stands.
    if (m_pressed.x() >= 0) {
        const QString pressed = linkTextAt(m_pressed);
        if (!pressed.isEmpty())
            text = pressed;
    }
    // Forgotten at once, so that a later link followed without the mouse does not take its text
    // from this point.
    m_pressed = QPoint(-1, -1);
    // The link's URL as written may end with "#" and nothing after it.
    const bool hasHash = link.toString().contains(QLatin1Char('#'));
    QString address = LocationOf(target, hasHash);
    if (!target.isLocalFile())
        address = target.toString();
    // Set before Navigate2 so that handlers of BeforeNavigate2 can read it. Selected text marks
    // paragraph ends with a separator character, which becomes a blank.
    m_activeText = text.replace(QChar::ParagraphSeparator, QLatin1Char(' ')).trimmed();
    Navigate2(address);
}

// A link with mixed formatting is stored as several fragments, so neighbours with the same target
// are joined: "the ", "big" in bold and " page" give "the big page" wherever the press fell. Any
// other fragment ends the run, which counts only if it holds the press.
QString WebBrowser::linkTextAt(const QPoint& point) const
{
    const QTextCursor at = m_browser->cursorForPosition(point);
    const QString href = m_browser->anchorAt(point);
    if (href.isEmpty())
        return QString();
    const QTextBlock block = at.block();
    QString text;
    bool inLink = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const bool same = f.charFormat().isAnchor() && f.charFormat().anchorHref() == href;
        // Both ends count, since the cursor may land after the last character: a fragment at 10 of
        // length 4 takes 10 to 14.
        const bool here = at.position() >= f.position() && at.position() <= f.position() + f.length();
        if (same) {
            text += f.text();
            inLink = inLink || here;
        } else if (inLink) {
            break;
        } else {
            text.clear();
        }
    }
    return inLink ? text : QString();
}

bool WebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_browser->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressed = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The press must still reach the browser, which needs it to detect the click on a link.
        return false;
    }
    return WidgetControl::eventFilter(watched, event);
}

} // namespace forms
