/*
 * Reads an object's run-time class name from Qt's meta-object, minus namespaces.
 */
#include "forms/TypeName.h"

#include "forms/Object.h"

#include <QMetaObject>
#include <QObject>

namespace forms {

QString TypeName(const Object& object)
{
    const auto* q = dynamic_cast<const QObject*>(&object);
    if (!q)
        return QStringLiteral("Object");
    // A class lacking Q_OBJECT gives its nearest base's name.
    const QString name = QString::fromLatin1(q->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    // For "forms::Label" colons is 5, so mid(7) leaves "Label".
    return colons < 0 ? name : name.mid(colons + 2);
}

} // namespace forms
