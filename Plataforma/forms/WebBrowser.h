#pragma once
// The browser control of help pages, over a text browser: local HTML files only, without scripts or
// frames (every frame name is empty). Navigate2 loads the page before it returns, so the control is
// never busy. Each navigation raises BeforeNavigate2 (a handler may cancel it) and, once the page is
// shown, NavigateComplete2. A link the user follows becomes the active element (its text) while its
// navigation starts; the link under the mouse pointer is the status text.
// Addresses are local paths, optionally followed by "#" and a bookmark, or URLs (only local files
// are shown); the location address is the file's URL with the "#" and bookmark as given.
#include "forms/Control.h"

#include <QPoint>
#include <QString>
#include <QUrl>

class QTextBrowser;

namespace forms {

class WebBrowser : public WidgetControl {
    Q_OBJECT
public:
    explicit WebBrowser(const ControlInit& init);

    // Shows the page of the address (at its bookmark when it has one). A file that cannot be read
    // shows a page saying so. The target frame is ignored: pages have no frames.
    void Navigate2(const QString& address, const QString& targetFrame = QString());
    bool Busy() const { return false; }
    // Loading ends before Navigate2 returns: there is nothing to stop.
    void Stop() {}
    QString LocationURL() const { return m_location; }
    // The page's title, or the file name when it has none; "" before the first page.
    QString LocationName() const;
    QString DocumentTitle() const;
    // The vertical scroll position of the page, in pixels.
    int ScrollTop() const;
    void SetScrollTop(int pixels);
    // The outer text and source of the active element: the link being followed, "" otherwise.
    QString ActiveElementText() const { return m_activeText; }
    QString ActiveElementSrc() const { return QString(); }
    // The page's text without formatting.
    QString Text() const;
    QTextBrowser* Browser() const { return m_browser; }

signals:
    void StatusTextChange(const QString& Text);
    void BeforeNavigate2(const QString& URL, const QString& TargetFrameName, bool& Cancel);
    void NavigateComplete2(const QString& URL);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void linkActivated(const QUrl& link);
    // The text of the link at a point of the viewport.
    QString linkTextAt(const QPoint& point) const;
    QTextBrowser* m_browser;
    QString m_location;
    QString m_activeText;
    QPoint m_pressed{-1, -1};
};

// The URL of an address: a URL as written, or a local path (relative to the current folder)
// with its "#" and bookmark; `hasHash` tells whether a "#" was written, even with nothing after it.
QUrl AddressToUrl(const QString& address, bool* hasHash = nullptr);

} // namespace forms
