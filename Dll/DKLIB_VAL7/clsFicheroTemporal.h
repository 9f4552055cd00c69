#pragma once
// A temporary file name obtained from the system in a folder (by default the private temporary
// folder): remembered, emptied again or deleted on request. The file stays on disk when the object
// goes away.
#include "vb/Collection.h"

#include <QString>
#include <QVariant>

namespace DKLIB_VAL7 {

class clsFicheroTemporal : public vb::Object {
public:
    // Deletes the file of the name held (ignoring failures) and forgets the name.
    void Borrar();
    bool booCreado() const { return m_booCreado; }
    // Creates the file of the name held, or empties it; false without a name or when that fails.
    bool booReCrear();
    // A new name: the folder (strPath, fixed by the first call), the first three characters of the
    // prefix ("_$$" when omitted), the number in hexadecimal (0 when omitted: a free number, and the
    // file created empty and private) and ".TMP". "" when none could be obtained. The name held
    // before is forgotten, its file left on disk.
    QString strCrear(const QString& p_strPath = QString(), const QVariant& p_strPrefijo = QVariant(),
                     const QVariant& p_intIndice = QVariant());
    // The name held, "" when none.
    QString strNF_Temporal() const { return m_booCreado ? m_strNF_Temporal : QString(); }
    const QString& strPath() const { return m_strPath; }
    void strPath(const QString& valor) { m_strPath = valor; }

private:
    void olvidar();

    bool m_booCreado = false;
    QString m_strNF_Temporal;
    QString m_strPath;
};

} // namespace DKLIB_VAL7
