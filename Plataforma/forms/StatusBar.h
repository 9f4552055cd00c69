#pragma once
// The status bar: panels from 1, each with a text, a width in twips and a visibility, laid side by
// side from the left. Align 2 keeps the bar across the bottom of its container.
#include "forms/Control.h"

#include <QList>
#include <QString>
#include <memory>

class QHBoxLayout;
class QLabel;

namespace forms {

class StatusBar;

class Panel {
public:
    int Index() const;
    QString Key() const { return m_key; }
    QString Text() const;
    void SetText(const QString& text);
    int Width() const { return m_width; }
    void SetWidth(int twips);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QLabel* Label() const { return m_label; }

private:
    friend class StatusBar;
    Panel(StatusBar* bar, const QString& key, QLabel* label) : m_bar(bar), m_key(key), m_label(label) {}
    StatusBar* m_bar;
    QString m_key;
    QLabel* m_label;
    int m_width = 0;
    bool m_visible = true;
};

class StatusBar : public WidgetControl {
    Q_OBJECT
public:
    explicit StatusBar(const ControlInit& init);
    ~StatusBar() override;

    int PanelCount() const { return int(m_panels.size()); }
    // By position from 1 (35600 outside) or key (35601 when missing).
    Panel* PanelItem(int index) const;
    Panel* PanelItem(const QString& key) const;
    // Adds a panel at the end with its key (unique, 35602), text and width in twips.
    Panel* AddPanel(const QString& key = QString(), const QString& text = QString(), int widthTwips = 1440);

private:
    friend class Panel;
    QHBoxLayout* m_layout;
    QList<std::shared_ptr<Panel>> m_panels;
};

} // namespace forms
