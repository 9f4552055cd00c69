/*
 * Lays out a row of sunken labels in a frame, one for each panel. The bar holds the panels in a
 * list, while the labels are children of the frame and belong to Qt; a panel keeps a plain pointer
 * to its label and passes text, width and visibility on to it. AddPanel() returns a pointer into
 * that list.
 */
#include "forms/StatusBar.h"

#include "forms/Application.h"
#include "forms/FormErrors.h"
#include "forms/KeyedCollections.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace forms {

int Panel::Index() const
{
    // The position is searched for at each call; 0 means that the panel is not in the list.
    for (qsizetype i = 0; i < m_bar->m_panels.size(); ++i)
        if (m_bar->m_panels[i].get() == this)
            return int(i) + 1;
    return 0;
}

QString Panel::Text() const
{
    return m_label->text();
}

void Panel::SetText(const QString& text)
{
    m_label->setText(text);
}

void Panel::SetWidth(int twips)
{
    if (twips < 0)
        RaiseError(errInvalidPropertyValue);
    m_width = twips;
    m_label->setFixedWidth(ToPixels(twips));
}

void Panel::SetVisible(bool visible)
{
    m_visible = visible;
    m_label->setVisible(visible);
}

StatusBar::StatusBar(const ControlInit& init) : WidgetControl(init, new QFrame(init.container))
{
    auto* frame = static_cast<QFrame*>(Widget());
    m_layout = new QHBoxLayout(frame);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(2);
    m_layout->addStretch(1);
    DeclareEnabled();
    DeclareToolTip();
    DeclareAlign();
}

StatusBar::~StatusBar() = default;

Panel* StatusBar::PanelItem(int index) const
{
    return ElementAt(m_panels, index);
}

Panel* StatusBar::PanelItem(const QString& key) const
{
    return ElementByKey(m_panels, key);
}

Panel* StatusBar::AddPanel(const QString& key, const QString& text, int widthTwips)
{
    // Checked before the label is made, so a refused key leaves no stray label on the bar.
    CheckKeyUnique(m_panels, key);
    auto* label = new QLabel(text, Widget());
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    auto panel = std::shared_ptr<Panel>(new Panel(this, key, label));
    panel->SetWidth(widthTwips);
    // The last layout item is the stretch that pushes the panels left. With two panels the count
    // is 3, so the new label goes in at 2, just before it.
    m_layout->insertWidget(m_layout->count() - 1, label);
    m_panels.append(panel);
    return panel.get();
}

} // namespace forms
