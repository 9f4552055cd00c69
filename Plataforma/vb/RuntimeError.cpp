/*
 * Builds the exception that carries an error's number, description and source, and throws it. The
 * Raise that takes only a source looks the text up in StandardDescription, with a general text for
 * numbers not listed there; the other Raise uses the caller's description. ErrNumber and
 * ErrDescription later read the number and text back from the caught object.
 */
#include "vb/RuntimeError.h"

namespace vb {

RuntimeError::RuntimeError(int number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source))
{
    // Reads the members, since the parameters have already been moved from. The description is
    // filled in last, so percent markers in it stay untouched; error 11 gives "[11] División por
    // cero", stored as UTF-8.
    m_what = (QStringLiteral("[%1] %2").arg(m_number).arg(m_description)).toStdString();
}

QString RuntimeError::StandardDescription(int number)
{
    switch (number) {
    case errInvalidCall:
        return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case errOverflow:
        return QStringLiteral("Desbordamiento");
    case errSubscript:
        return QStringLiteral("El subíndice está fuera del intervalo");
    case errDivisionByZero:
        return QStringLiteral("División por cero");
    case errTypeMismatch:
        return QStringLiteral("No coinciden los tipos");
    case errBadFileNameOrNumber:
        return QStringLiteral("Nombre o número de archivo incorrecto");
    case errFileNotFound:
        return QStringLiteral("No se ha encontrado el archivo");
    case errBadFileMode:
        return QStringLiteral("Modo de archivo incorrecto");
    case errFileAlreadyOpen:
        return QStringLiteral("El archivo ya está abierto");
    case errDeviceIO:
        return QStringLiteral("Error de E/S en el dispositivo");
    case errDiskFull:
        return QStringLiteral("Disco lleno");
    case errInputPastEnd:
        return QStringLiteral("La entrada ha sobrepasado el final del archivo");
    case errTooManyFiles:
        return QStringLiteral("Demasiados archivos");
    case errPathFileAccess:
        return QStringLiteral("Error de acceso a la ruta o el archivo");
    case errPathNotFound:
        return QStringLiteral("No se ha encontrado la ruta de acceso");
    case errObjectNotSet:
        return QStringLiteral("Variable de objeto o bloque With no establecida");
    case errObjectRequired:
        return QStringLiteral("Se requiere un objeto");
    case errNoSuchProperty:
        return QStringLiteral("El objeto no acepta esta propiedad o método");
    case errDuplicateKey:
        return QStringLiteral("Esta clave ya está asociada a un elemento de esta colección");
    default:
        // The empty string tells Raise that the number has no text of its own; a new error
        // constant without a case here gets the general one.
        return {};
    }
}

// With two arguments the string is the source, not the description: Raise(errOverflow, "Currency")
// still shows "Desbordamiento". A text of one's own needs the three-argument form.
void Raise(int number, const QString& source)
{
    QString d = RuntimeError::StandardDescription(number);
    if (d.isEmpty())
        d = QStringLiteral("Error definido por la aplicación o el objeto");
    throw RuntimeError(number, d, source);
}

void Raise(int number, const QString& description, const QString& source)
{
    // The description is taken as given; an empty one is not replaced by the standard text.
    throw RuntimeError(number, description, source);
}

} // namespace vb
