/*
 * Converts and compares the values written in a window's table, and checks a built form against
 * that table. CompareWithTable goes through the entries, finds each control by name and index and
 * has compareControl look at its kind, container, place and properties; a second pass over the
 * form's controls finds those the table lacks. The differences are gathered as lines of text in
 * one list, so a failure on one control does not stop the check of the others.
 */
#include "forms/ControlTable.h"

#include "forms/Form.h"
#include "vb/RuntimeError.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace forms {

QVariant PropertyValue::ToVariant() const
{
    switch (m_type) {
    case Type::Text:
        return QString::fromUtf8(m_text);
    case Type::Integer:
        // A number that fits an int leaves as one; &H8000000F, written as an unsigned 2147483663,
        // does not fit and stays 64 bits wide instead of turning negative.
        if (m_integer >= std::numeric_limits<int>::min() && m_integer <= std::numeric_limits<int>::max())
            return int(m_integer);
        return qint64(m_integer);
    case Type::Real:
        return m_real;
    case Type::Boolean:
        return m_boolean;
    }
    return {};
}

QString PropertyValue::Display() const
{
    switch (m_type) {
    case Type::Text:
        return QLatin1Char('"') + QString::fromUtf8(m_text) + QLatin1Char('"');
    case Type::Boolean:
        return m_boolean ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return ToVariant().toString();
    }
}

bool PropertyValue::Matches(const QVariant& actual) const
{
    try {
        switch (m_type) {
        case Type::Text:
            return ToText(actual) == QString::fromUtf8(m_text);
        case Type::Boolean:
            return ToBool(actual) == m_boolean;
        case Type::Integer:
            // Whole numbers are compared as doubles, so a property that reads back as 40.0 matches
            // a 40 in the table.
            return actual.canConvert<qint64>() && ToDouble(actual) == double(m_integer);
        case Type::Real:
            // The tolerance is absolute up to 1 and relative above it: 1e-9 for 0.5, but 1e-6 for
            // 1000.
            return std::abs(ToDouble(actual) - m_real) <= 1e-9 * std::max(1.0, std::abs(m_real));
        }
    } catch (const vb::RuntimeError&) {
        // a value that does not convert is a difference
    }
    return false;
}

QString ControlLabel(const QString& name, int index)
{
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

TwipsRect DesignRect(ControlTable table, const char* name, int index)
{
    // The first entry that fits wins, and the name must agree in case too.
    for (const ControlDef& d : table)
        if (d.index == index && qstrcmp(d.name, name) == 0)
            return d.rect;
    return {};
}

namespace {

// Writes a value in the same form as PropertyValue::Display, so that the two halves of a report
// line can be compared by eye.
QString shown(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString kindName(const Control& c)
{
    QString name = QString::fromLatin1(c.metaObject()->className());
    // Cuts the namespace: "forms::Label" gives "Label". Without a colon lastIndexOf returns -1 and
    // the whole name is kept.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The differences of one control from its entry.
void compareControl(const Control& c, const ControlDef& d, const QString& label, QStringList& out)
{
    auto differs = [&](const QString& what) { out << label + QStringLiteral(": ") + what; };
    // The class must be exactly the table's; a derived class is a difference too. The other checks
    // are then left out, since the properties belong to another kind.
    if (typeid(c) != *d.kind.type) {
        differs(QStringLiteral("is a %1, the table says %2").arg(kindName(c), QString::fromUtf8(d.kind.name)));
        return;
    }
    QString container = d.container.name ? ControlLabel(QString::fromUtf8(d.container.name), d.container.index)
                                         : QStringLiteral("the form");
    QString actualContainer =
        c.Container() ? ControlLabel(c.Container()->Name(), c.Container()->Index()) : QStringLiteral("the form");
    if (actualContainer.compare(container, Qt::CaseInsensitive) != 0)
        differs(QStringLiteral("is in %1, the table says %2").arg(actualContainer, container));

    auto property = [&](const QString& name, const PropertyValue& expected) {
        QVariant actual;
        try {
            // A property that cannot be read becomes a line of the report, and the remaining ones
            // are still compared.
            actual = c.Get(name);
        } catch (const vb::RuntimeError& e) {
            differs(QStringLiteral("%1 cannot be read (%2: %3)").arg(name).arg(e.Number()).arg(e.Description()));
            return;
        }
        if (!expected.Matches(actual))
            differs(QStringLiteral("%1 is %2, the table says %3").arg(name, shown(actual), expected.Display()));
    };
    // A control without Left, such as a timer or a line, has no geometry to read, so its entry
    // must carry an empty rectangle.
    if (c.HasProperty(QStringLiteral("Left"))) {
        property(QStringLiteral("Left"), d.rect.Left);
        property(QStringLiteral("Top"), d.rect.Top);
        property(QStringLiteral("Width"), d.rect.Width);
        property(QStringLiteral("Height"), d.rect.Height);
    } else if (!d.rect.IsEmpty()) {
        differs(QStringLiteral("has no place and size, the table gives one"));
    }
    for (const PropertySetting& p : d.properties)
        property(QString::fromUtf8(p.name), p.value);
}

} // namespace

QStringList CompareWithTable(const Form& form, ControlTable table)
{
    QStringList out;
    QSet<const Control*> listed;
    for (const ControlDef& d : table) {
        QString name = QString::fromUtf8(d.name);
        QString label = ControlLabel(name, d.index);
        const Control* c = form.FindControl(name, d.index);
        if (!c) {
            out << label + QStringLiteral(": missing from the form");
            continue;
        }
        // Noted before the comparison, so that a control of the wrong kind is not reported again
        // as absent from the table.
        listed.insert(c);
        compareControl(*c, d, label, out);
    }
    for (const Control* c : form.Controls())
        if (!listed.contains(c) && !c->LoadedAtRunTime())
            out << ControlLabel(c->Name(), c->Index()) + QStringLiteral(": not in the table");
    return out;
}

} // namespace forms
