#pragma once
// An object whose properties and methods are reached by their VB names at run time, as the program's
// procedures reach forms, controls and custom controls: names compared without regard to case, an
// unknown name raises error 438 and never creates a property. Forms and controls declare their own
// members in their constructors; a custom control declares its own properties the same way.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <type_traits>

namespace forms {

// The key a VB name is looked up by: names compare without case.
inline QString NameKey(const QString& name)
{
    return name.toCaseFolded();
}

// Conversions of property values as a property assignment makes them (VB rules: texts read as numbers
// with "," decimals, True is -1). A value that cannot be converted raises error 13.
QString ToText(const QVariant& value);
bool ToBool(const QVariant& value);
int ToInt(const QVariant& value);
double ToDouble(const QVariant& value);

// A property value converted to the type a typed setter takes.
template <class T>
T FromPropertyValue(const QVariant& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return ToBool(value);
    else if constexpr (std::is_same_v<T, int>)
        return ToInt(value);
    else if constexpr (std::is_same_v<T, double>)
        return ToDouble(value);
    else if constexpr (std::is_same_v<T, qint64>)
        return value.toLongLong();
    else {
        static_assert(std::is_same_v<T, QString>, "no conversion for this property type");
        return ToText(value);
    }
}

class Object {
public:
    using SimpleGetter = std::function<QVariant()>;
    using SimpleSetter = std::function<void(const QVariant&)>;
    using Getter = std::function<QVariant(const QVariantList& args)>;
    using Setter = std::function<void(const QVariantList& args, const QVariant& value)>;
    using Method = std::function<QVariant(const QVariantList& args)>;

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Property read and write by name; indexed properties (ItemData(i), TextMatrix(r, c)) take their
    // indexes in `args`. Unknown name: error 438; write of a read-only property: 383; read of a
    // write-only one: 394; wrong number of indexes: 450.
    QVariant Get(const QString& name, const QVariantList& args = {}) const;
    void Set(const QString& name, const QVariant& value);
    void Set(const QString& name, const QVariantList& args, const QVariant& value);
    // Method call by name (SetFocus, AddItem, Refresh ...); unknown name: error 438.
    QVariant Call(const QString& name, const QVariantList& args = {});

    bool HasProperty(const QString& name) const;
    bool HasMethod(const QString& name) const;
    // The members' names as declared, in declaration order.
    QStringList PropertyNames() const;
    QStringList MethodNames() const;
    // Properties that can be read and written without indexes (what a loaded control array element
    // copies from its first element).
    QStringList PlainProperties() const;

protected:
    // Declares (or replaces) a property; without a setter it is read-only, without a getter write-only.
    void DefineProperty(const QString& name, SimpleGetter get, SimpleSetter set = {});
    // Declares a property read and written through typed members of the object's class (read-only
    // without a setter); a written value is converted as a property assignment converts it.
    template <class CG, class R, class CS, class A>
    void DefineProperty(const QString& name, R (CG::*get)() const, void (CS::*set)(A))
    {
        auto* getter = static_cast<CG*>(this);
        auto* setter = static_cast<CS*>(this);
        DefineProperty(
            name, SimpleGetter([getter, get] { return QVariant((getter->*get)()); }),
            SimpleSetter([setter, set](const QVariant& v) { (setter->*set)(FromPropertyValue<std::decay_t<A>>(v)); }));
    }
    template <class CG, class R>
    void DefineProperty(const QString& name, R (CG::*get)() const)
    {
        auto* getter = static_cast<CG*>(this);
        DefineProperty(name, SimpleGetter([getter, get] { return QVariant((getter->*get)()); }));
    }
    // Declares a property that only the form's table sets while the form is being built (or a loaded
    // control array element copies): read-only at run time (383), as a combo box's Style.
    template <class CG, class R, class CS, class A>
    void DefineDesignTimeProperty(const QString& name, R (CG::*get)() const, void (CS::*set)(A))
    {
        DefineProperty(name, get, set);
        m_members[m_index.value(name.toCaseFolded())].designTime = true;
    }
    // Declares a property with `indexCount` indexes.
    void DefineIndexedProperty(const QString& name, int indexCount, Getter get, Setter set = {});
    void DefineMethod(const QString& name, Method method);
    // Takes a declared member away (a control that lacks a property of its base).
    void RemoveMember(const QString& name);
    // The source named in the errors raised (the object's name).
    virtual QString ErrorSource() const { return QString(); }

private:
    friend class Form; // sets the design-time properties of the controls it builds
    struct Member {
        QString name;
        bool isMethod = false;
        bool designTime = false;
        int indexCount = 0;
        Getter get;
        Setter set;
        Method method;
    };
    const Member* find(const QString& name) const;
    void add(Member m);

    QList<Member> m_members;
    QHash<QString, qsizetype> m_index; // case-folded name -> position
    bool m_designing = false;          // design-time properties can be set
};

} // namespace forms
