#pragma once
// A rich-text box shown read-only: it loads a formatted document (HTML) from a file and gives its
// text, whole or the part the user has selected, as plain text to print.
#include "forms/Control.h"

#include <QString>

class QTextBrowser;

namespace forms {

class RichTextBox : public WidgetControl {
    Q_OBJECT
public:
    explicit RichTextBox(const ControlInit& init);

    // Replaces the content with the document of the file (UTF-8 HTML). A file that cannot be read is
    // error 75 and leaves the content as it was.
    void LoadFile(const QString& path);
    // The path last loaded.
    QString FileName() const { return m_fileName; }
    // The text without formatting, paragraphs separated by line feeds.
    QString Text() const;
    // The selected text, "" when nothing is selected.
    QString SelText() const;
    int SelLength() const;
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QString m_fileName;
};

} // namespace forms
