#pragma once
// An image list: pictures of one size (16 by 16 unless set otherwise) reached by 1-based index or by
// key, for list views and tree views.
#include "forms/Control.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

namespace forms {

class ImageList : public Control {
    Q_OBJECT
public:
    explicit ImageList(const ControlInit& init);
    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    void SetImageSize(int widthPixels, int heightPixels);
    int Count() const { return int(m_images.size()); }
    // Adds a picture at a 1-based index (-1 or 0: at the end) under an optional key (unique, compared
    // without case: error 35602); returns its index.
    int Add(const QPixmap& picture, const QString& key = QString(), int index = -1);
    void Remove(int index);
    void Clear() { m_images.clear(); }
    // The index of a picture named by 1-based index (an int) or key (a text); errors 35600 / 35601.
    int IndexOf(const QVariant& indexOrKey) const;
    QIcon Icon(const QVariant& indexOrKey) const;
    QPixmap Picture(const QVariant& indexOrKey) const;
    QString Key(int index) const;

private:
    struct Entry {
        QString key;
        QPixmap picture;
        // Made once: every node or item showing the picture shares it.
        QIcon icon;
    };
    QList<Entry> m_images;
    int m_width = 16;
    int m_height = 16;
};

} // namespace forms
