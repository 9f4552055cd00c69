#pragma once
// A window's design as a table of controls: each entry gives a control's name, its index in a control
// array (-1 outside one), its kind, its container, its place and size in twips, and its properties by
// their VB names. A form builds itself from a `constexpr` array of entries (Form::Build), and
// CompareWithTable checks a built form against the table it came from:
//
//     using namespace forms::kind;
//     constexpr forms::ControlDef kControles[] = {
//         {"fraTipo", -1, Frame, {}, {2400, 2100, 3000, 900}, {{"Caption", "Tipo"}}},
//         {"opt", 0, OptionButton, {"fraTipo"}, {120, 240, 2000, 255}, {{"Caption", "&Física"}, {"TabIndex", 3}}},
//         {"tmrReloj", -1, Timer, {}, {}, {{"Enabled", false}}},
//     };
//
// Texts are UTF-8. Controls without a place (timers, menus, image lists, lines) take an empty rectangle.
// A table lives in static storage (a namespace-scope or static constexpr array): the property list of
// an entry written inside a function would not outlive its statement.
#include "forms/Control.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <span>
#include <typeinfo>

namespace forms {

class Form;

// A property value written in a table: a text, a whole number, a real number or a boolean.
class PropertyValue {
public:
    enum class Type { Text, Integer, Real, Boolean };
    constexpr PropertyValue(const char* text) : m_type(Type::Text), m_text(text) {}
    constexpr PropertyValue(int value) : m_type(Type::Integer), m_integer(value) {}
    constexpr PropertyValue(unsigned value) : m_type(Type::Integer), m_integer(value) {} // &H8000000F
    constexpr PropertyValue(long long value) : m_type(Type::Integer), m_integer(value) {}
    constexpr PropertyValue(double value) : m_type(Type::Real), m_real(value) {}
    constexpr PropertyValue(bool value) : m_type(Type::Boolean), m_boolean(value) {}

    constexpr Type type() const { return m_type; }
    QVariant ToVariant() const;
    // The value as the check's reports show it ("&Aceptar", 40, False).
    QString Display() const;
    // Whether a property read back equals this value, compared as the table's type.
    bool Matches(const QVariant& actual) const;

private:
    Type m_type;
    const char* m_text = nullptr;
    long long m_integer = 0;
    double m_real = 0;
    bool m_boolean = false;
};

// One property of an entry: its VB name and value.
struct PropertySetting {
    const char* name;
    PropertyValue value;
};

// The control an entry is placed in; no name: the form.
struct ContainerRef {
    const char* name = nullptr;
    int index = -1;
};

// A place and size in twips of the container.
struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    constexpr bool IsEmpty() const { return Left == 0 && Top == 0 && Width == 0 && Height == 0; }
};

// The kind of a control: its class name, how to make one, and which class it is.
struct ControlKind {
    const char* name;
    Control* (*make)(const ControlInit& init);
    const std::type_info* type;
};

// The kind of control class T (a custom control's too).
template <class T>
constexpr ControlKind KindOf(const char* name)
{
    return {name, [](const ControlInit& init) -> Control* { return new T(init); }, &typeid(T)};
}

// One control of a window's table.
struct ControlDef {
    const char* name;
    int index;
    ControlKind kind;
    ContainerRef container;
    TwipsRect rect;
    std::initializer_list<PropertySetting> properties = {};
};

using ControlTable = std::span<const ControlDef>;

// The name a report gives a control: "txt(2)", "lblTitulo".
QString ControlLabel(const QString& name, int index);

// The place and size the table gives the control of that name and index; empty when it has none.
TwipsRect DesignRect(ControlTable table, const char* name, int index);

// Compares a built form with its table: every control of the table must exist with its kind, index,
// container, place and size and the value of each property given; every control that the form has and
// the table lacks (but elements loaded at run time) is a difference too. Returns one line per
// difference, each starting with the control's name; empty when the form matches.
QStringList CompareWithTable(const Form& form, ControlTable table);

} // namespace forms
