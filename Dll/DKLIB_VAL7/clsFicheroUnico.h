#pragma once
// Finds the first free name "prefix + zero-padded number + extension" in a folder and holds that
// file, locked against every other holder, until it is closed or deleted; the end of the object
// deletes it. Separate processes sharing a folder each get a different name this way.
#include "vb/Collection.h"
#include "win/FileLock.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsFicheroUnico : public vb::Object {
public:
    clsFicheroUnico() = default;
    ~clsFicheroUnico() override;
    clsFicheroUnico(const clsFicheroUnico&) = delete;
    clsFicheroUnico& operator=(const clsFicheroUnico&) = delete;

    // Fixed start of the name, and the length of prefix plus number (without extension).
    QString strPrefijo;
    int16_t intLongitud = 0;

    bool booAbierto() const { return m_booAbierto; }
    // The extension with its leading "."; "TXT" is kept as ".TXT". A blank value, "." alone, or a
    // value with a second "." is ignored.
    const QString& strFileExt() const { return m_strFileExt; }
    void strFileExt(const QString& valor);
    // The folder, trimmed and ending in a separator; a blank value is ignored. The case is kept.
    const QString& strPath() const { return m_strPath; }
    void strPath(const QString& valor);
    const QString& strFileName() const { return m_strFileName; }
    const QString& strCodigo() const { return m_strCodigo; }

    // Takes the first free number from the start number (0 when omitted) up to the highest of its
    // digits, creating the file or emptying one nobody holds, and returns the full path; "" while a
    // file is held, for a folder that does not exist, for a length not longer than the prefix, or
    // when every number is taken. Each argument given replaces the object's value.
    QString strCrear(const QVariant& p_strPath = QVariant(), const QVariant& p_strPrefijo = QVariant(),
                     const QVariant& p_intLongitud = QVariant(), const QVariant& p_strFileExt = QVariant(),
                     const QVariant& p_intCodigoInicio = QVariant());
    // Lets the held file go; true when one was held.
    bool booCerrar();
    // Lets the file go and deletes it, unless another holder has taken it meanwhile. Always false.
    bool booBorrar();

private:
    win::FileLock m_fichero;
    bool m_booAbierto = false;
    QString m_strFileExt;
    QString m_strPath;
    QString m_strFileName;
    QString m_strCodigo;
};

} // namespace DKLIB_VAL7
