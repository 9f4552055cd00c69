#pragma once
// Run-time errors as the program's procedures raise and trap them: a number, a description and the
// source that raised it. Error handlers catch RuntimeError at their procedure's boundary.
#include <QString>
#include <exception>
#include <memory>
#include <string>

namespace vb {

// Error numbers the runtime raises (the numbers the program's procedures test for).
enum ErrorNumber : int {
    errInvalidCall = 5, // invalid procedure call or argument (also: missing collection key)
    errOverflow = 6,    // overflow
    errSubscript = 9,   // subscript out of range
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileNameOrNumber = 52, // the file number is not open (or out of range)
    errFileNotFound = 53,
    errBadFileMode = 54,     // reading a file opened for writing, or the reverse
    errFileAlreadyOpen = 55, // opening a file number that is open
    errDeviceIO = 57,        // the system refused a read or a write
    errDiskFull = 61,
    errInputPastEnd = 62,   // reading after the last line
    errTooManyFiles = 67,   // every file number is open
    errPathFileAccess = 75, // path/file access error
    errPathNotFound = 76,
    errObjectNotSet = 91, // object variable or With block variable not set
    errObjectRequired = 424,
    errNoSuchProperty = 438, // object does not support this property or method
    errDuplicateKey = 457,   // key already associated with an element of the collection
};

class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description, QString source = {});
    int Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // The standard description of a runtime error number ("" for numbers it does not know).
    static QString StandardDescription(int number);

private:
    int m_number;
    QString m_description;
    QString m_source;
    std::string m_what;
};

// Raises error `number` with its standard description.
[[noreturn]] void Raise(int number, const QString& source = {});
// Raises error `number` with the given description.
[[noreturn]] void Raise(int number, const QString& description, const QString& source);

// The object an object variable refers to; error 91 when the variable is not set.
template <class T>
T& Establecido(const std::shared_ptr<T>& p_Objeto)
{
    if (!p_Objeto)
        Raise(errObjectNotSet);
    return *p_Objeto;
}

} // namespace vb
