/*
 * Keeps pictures scaled to one size and hands them out by a position counted from 1 or by a key.
 * Add checks the key and the position before it changes the list, then stores the picture together
 * with an icon made from it. Icon and Picture both go through IndexOf, which turns a number or a
 * text into a checked position.
 */
#include "forms/ImageList.h"

#include "forms/FormErrors.h"

namespace forms {

ImageList::ImageList(const ControlInit& init) : Control(init)
{
    DefineProperty(
        QStringLiteral("ImageWidth"), [this] { return m_width; },
        [this](const QVariant& v) { SetImageSize(ToInt(v), m_height); });
    DefineProperty(
        QStringLiteral("ImageHeight"), [this] { return m_height; },
        [this](const QVariant& v) { SetImageSize(m_width, ToInt(v)); });
}

// Pictures already in the list keep the size they were added with; only later calls of Add use the
// new one.
void ImageList::SetImageSize(int w, int h)
{
    if (w <= 0 || h <= 0)
        RaiseError(errInvalidPropertyValue);
    m_width = w;
    m_height = h;
}

int ImageList::Add(const QPixmap& picture, const QString& key, int index)
{
    if (!key.isEmpty()) {
        for (const Entry& e : m_images)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                RaiseError(errKeyNotUnique);
        // A key that reads as a whole number, such as "12", is refused.
        bool numeric = false;
        key.toInt(&numeric);
        if (numeric)
            RaiseError(errInvalidKey);
    }
    if (index > int(m_images.size()) + 1)
        RaiseError(errIndexOutOfBounds);
    QPixmap p = picture;
    if (!p.isNull() && (p.width() != m_width || p.height() != m_height))
        p = p.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With three pictures, index 2 gives pos 1 and returns 2, while 0 or 4 gives pos 3, the end,
    // and returns 4.
    int pos = index <= 0 ? int(m_images.size()) : index - 1;
    m_images.insert(pos, Entry{key, p, QIcon(p)});
    return pos + 1;
}

void ImageList::Remove(int index)
{
    if (index < 1 || index > int(m_images.size()))
        RaiseError(errIndexOutOfBounds);
    m_images.removeAt(index - 1);
}

int ImageList::IndexOf(const QVariant& indexOrKey) const
{
    if (indexOrKey.typeId() == QMetaType::QString) {
        QString key = indexOrKey.toString();
        for (int i = 0; i < int(m_images.size()); ++i)
            if (m_images[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return i + 1;
        RaiseError(errElementNotFound);
    }
    int i = ToInt(indexOrKey);
    if (i < 1 || i > int(m_images.size()))
        RaiseError(errIndexOutOfBounds);
    return i;
}

QIcon ImageList::Icon(const QVariant& indexOrKey) const
{
    return m_images[IndexOf(indexOrKey) - 1].icon;
}

QPixmap ImageList::Picture(const QVariant& indexOrKey) const
{
    return m_images[IndexOf(indexOrKey) - 1].picture;
}

QString ImageList::Key(int index) const
{
    if (index < 1 || index > int(m_images.size()))
        RaiseError(errIndexOutOfBounds);
    return m_images[index - 1].key;
}

} // namespace forms
