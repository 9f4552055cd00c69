/*
 * Holds an object's properties and methods as a table of stored functions and runs them by
 * case-folded name. Members stay in a list in declaration order, while a hash gives each name's
 * position in it, so the two must change together. Reads and writes check the member's kind, then
 * its access, then the number of indexes, before running the function. The value conversions hand
 * over to the VB conversion functions, and the error part turns numbers into the Spanish texts
 * that are raised.
 */
#include "forms/Object.h"

#include "forms/FormErrors.h"
#include "vb/Conversions.h"

namespace forms {

const Object::Member* Object::find(const QString& name) const
{
    auto it = m_index.constFind(NameKey(name));
    // The pointer leads into m_members, so it holds only until a member is added or removed.
    return it == m_index.constEnd() ? nullptr : &m_members[*it];
}

void Object::add(Member m)
{
    QString key = NameKey(m.name);
    auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        // A name declared again takes over the old position, so a derived class can replace a
        // base's property without changing the declaration order.
        m_members[*it] = std::move(m);
        return;
    }
    // The size before the append is the position the new member will take: with three members
    // present it is 3. Appending first would make it one too high.
    m_index.insert(key, m_members.size());
    m_members.append(std::move(m));
}

void Object::DefineProperty(const QString& name, SimpleGetter get, SimpleSetter set)
{
    Member m;
    m.name = name;
    // An absent getter must leave m.get empty, because Get tells a write-only property by that.
    // Wrapping an empty function would give one that looks present and throws when called.
    if (get)
        m.get = [get = std::move(get)](const QVariantList&) { return get(); };
    if (set)
        m.set = [set = std::move(set)](const QVariantList&, const QVariant& v) { set(v); };
    add(std::move(m));
}

void Object::DefineIndexedProperty(const QString& name, int indexCount, Getter get, Setter set)
{
    Member m;
    m.name = name;
    m.indexCount = indexCount;
    m.get = std::move(get);
    m.set = std::move(set);
    add(std::move(m));
}

void Object::DefineMethod(const QString& name, Method method)
{
    Member m;
    m.name = name;
    m.isMethod = true;
    m.method = std::move(method);
    add(std::move(m));
}

void Object::RemoveMember(const QString& name)
{
    auto it = m_index.constFind(NameKey(name));
    if (it == m_index.constEnd())
        return;
    // Removal moves the later members down by one, so their stored positions are stale and the
    // index is rebuilt. Taking position 1 out of four members moves 2 and 3 to 1 and 2.
    m_members.removeAt(*it);
    m_index.clear();
    for (qsizetype i = 0; i < m_members.size(); ++i)
        m_index.insert(NameKey(m_members[i].name), i);
}

QVariant Object::Get(const QString& name, const QVariantList& args) const
{
    const Member* m = find(name);
    // Reading a method as a property raises the same error as an unknown name.
    if (!m || m->isMethod)
        vb::Raise(vb::errNoSuchProperty, ErrorSource());
    if (!m->get)
        RaiseError(errWriteOnlyProperty, m->name);
    // The count must match exactly; a simple property has 0, so passing it an index fails here.
    if (args.size() != m->indexCount)
        RaiseError(errWrongArguments, m->name);
    return m->get(args);
}

void Object::Set(const QString& name, const QVariant& value)
{
    // With no indexes given, an indexed property fails the count check in the other overload.
    Set(name, QVariantList(), value);
}

void Object::Set(const QString& name, const QVariantList& args, const QVariant& value)
{
    const Member* m = find(name);
    if (!m || m->isMethod)
        vb::Raise(vb::errNoSuchProperty, ErrorSource());
    // A design-time property has a setter but counts as read-only unless m_designing is on, which
    // Form, as a friend, can switch.
    if (!m->set || (m->designTime && !m_designing))
        RaiseError(errReadOnlyProperty, m->name);
    if (args.size() != m->indexCount)
        RaiseError(errWrongArguments, m->name);
    m->set(args, value);
}

QVariant Object::Call(const QString& name, const QVariantList& args)
{
    const Member* m = find(name);
    if (!m || !m->isMethod)
        vb::Raise(vb::errNoSuchProperty, ErrorSource());
    // The arguments go through unchecked, so each method has to deal with their number and types
    // itself.
    return m->method(args);
}

bool Object::HasProperty(const QString& name) const
{
    const Member* m = find(name);
    return m && !m->isMethod;
}

bool Object::HasMethod(const QString& name) const
{
    const Member* m = find(name);
    return m && m->isMethod;
}

QStringList Object::PropertyNames() const
{
    QStringList names;
    for (const Member& m : m_members)
        if (!m.isMethod)
            names << m.name;
    return names;
}

QStringList Object::MethodNames() const
{
    QStringList names;
    for (const Member& m : m_members)
        if (m.isMethod)
            names << m.name;
    return names;
}

QStringList Object::PlainProperties() const
{
    QStringList names;
    // Design-time properties are listed too, as the flag is not tested; writing those back needs
    // m_designing on.
    for (const Member& m : m_members)
        if (!m.isMethod && m.indexCount == 0 && m.get && m.set)
            names << m.name;
    return names;
}

QString ToText(const QVariant& value)
{
    return vb::CStr(value);
}
bool ToBool(const QVariant& value)
{
    return vb::CBool(value);
}
int ToInt(const QVariant& value)
{
    return vb::CLng(value);
}
double ToDouble(const QVariant& value)
{
    return vb::CDbl(value);
}

// ---- Errors -------------------------------------------------------------------------------------

QString ErrorDescription(int number, const QString& detail)
{
    // The detail appears only in the texts with a %1 place; for the other numbers it is dropped.
    switch (number) {
    case errWrongArguments:
        return QStringLiteral("El número de argumentos es incorrecto o la asignación de propiedad no es válida");
    case errControlArrayElement:
        return QStringLiteral("El elemento '%1' de la matriz de controles no existe").arg(detail);
    case errNotAnArray:
        return QStringLiteral("El objeto no es una matriz");
    case errAlreadyLoaded:
        return QStringLiteral("El objeto ya está cargado");
    case errCannotUnload:
        return QStringLiteral("No se pueden descargar controles creados en tiempo de diseño");
    case errInvalidPropertyValue:
        return QStringLiteral("El valor de la propiedad no es válido");
    case errInvalidPropertyIndex:
        return QStringLiteral("Índice de matriz de propiedades no válido");
    case errReadOnlyProperty:
        return QStringLiteral("La propiedad '%1' es de sólo lectura").arg(detail);
    case errWriteOnlyProperty:
        return QStringLiteral("La propiedad '%1' es de sólo escritura").arg(detail);
    case errAlreadyShown:
        return QStringLiteral("El formulario ya se muestra; no se puede mostrar en forma modal");
    case errPrinter:
        return QStringLiteral("Error de impresora");
    case errControlNotFound:
        return QStringLiteral("No se encuentra el control '%1'").arg(detail);
    case errInvalidRow:
        return QStringLiteral("Valor de Row no válido");
    case errInvalidCol:
        return QStringLiteral("Valor de Col no válido");
    case errRemoveLastRow:
        return QStringLiteral("No se puede quitar la última fila no fija");
    case errIndexOutOfBounds:
        return QStringLiteral("Índice fuera de los límites");
    case errElementNotFound:
        return QStringLiteral("No se encuentra el elemento");
    case errKeyNotUnique:
        return QStringLiteral("La clave no es única en la colección");
    case errInvalidKey:
        return QStringLiteral("Clave no válida");
    case errImageListNotSet:
        return QStringLiteral("ImageList debe inicializarse antes de poder utilizarse");
    default: {
        // Numbers without a text here take the standard description, and a general text when that
        // is empty.
        QString d = vb::RuntimeError::StandardDescription(number);
        return d.isEmpty() ? QStringLiteral("Error definido por la aplicación o el objeto") : d;
    }
    }
}

void RaiseError(int number, const QString& detail)
{
    vb::Raise(number, ErrorDescription(number, detail), QString());
}

} // namespace forms
