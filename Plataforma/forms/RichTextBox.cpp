/*
 * Shows an HTML file in a read-only Qt text browser and gives back its text without formatting. A
 * document comes in through LoadFile(), reached from C++, from the LoadFile method or by assigning
 * the FileName property. The text and selection are read from the browser at each call, so they
 * follow what the user has selected.
 */
#include "forms/RichTextBox.h"

#include "vb/RuntimeError.h"

#include <QFile>
#include <QTextBrowser>
#include <QTextCursor>

namespace forms {

RichTextBox::RichTextBox(const ControlInit& init) : WidgetControl(init, new QTextBrowser(init.container))
{
    m_browser = static_cast<QTextBrowser*>(Widget());
    m_browser->setReadOnly(true);
    // Links are not followed: the document stays as loaded.
    m_browser->setOpenLinks(false);
    DeclareEnabled();
    DeclareToolTip();
    DeclareFocus();
    DeclareAppearance();
    DefineProperty(
        QStringLiteral("FileName"), [this] { return QVariant(m_fileName); },
        [this](const QVariant& v) { LoadFile(ToText(v)); });
    DefineProperty(QStringLiteral("Text"), &RichTextBox::Text);
    DefineProperty(QStringLiteral("SelText"), &RichTextBox::SelText);
    DefineProperty(QStringLiteral("SelLength"), &RichTextBox::SelLength);
    DefineMethod(QStringLiteral("LoadFile"), [this](const QVariantList& a) -> QVariant {
        if (a.size() != 1)
            vb::Raise(450, Name());
        LoadFile(ToText(a[0]));
        return {};
    });
}

void RichTextBox::LoadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        vb::Raise(75, Name());
    // The path is stored after the content is replaced, so a failed open keeps the old document
    // and its name together.
    m_browser->setHtml(QString::fromUtf8(f.readAll()));
    m_fileName = path;
}

QString RichTextBox::Text() const
{
    return m_browser->toPlainText();
}

QString RichTextBox::SelText() const
{
    // Paragraph separators of a selection become line feeds, as in the whole text.
    return m_browser->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = m_browser->textCursor();
    // The end is not before the start, whichever way the user dragged, so the length is 0 or more.
    return c.selectionEnd() - c.selectionStart();
}

} // namespace forms
