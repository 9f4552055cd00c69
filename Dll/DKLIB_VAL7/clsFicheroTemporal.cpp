/*
 * Holds one temporary file name, with m_booCreado telling whether there is one. strCrear obtains
 * it, and booReCrear and Borrar do nothing without it. Forgetting a name touches neither the disk
 * nor the folder.
 */
#include "DKLIB_VAL7/clsFicheroTemporal.h"

#include "Comun/FuncionesBasicas.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QFile>

namespace DKLIB_VAL7 {

void clsFicheroTemporal::olvidar()
{
    m_strNF_Temporal.clear();
    m_booCreado = false;
}

void clsFicheroTemporal::Borrar()
{
    if (!m_booCreado)
        return;
    QFile::remove(win::NativePath(m_strNF_Temporal));
    olvidar();
}

bool clsFicheroTemporal::booReCrear()
{
    return m_booCreado && win::RecreateFile(m_strNF_Temporal);
}

QString clsFicheroTemporal::strCrear(const QString& p_strPath, const QVariant& p_strPrefijo,
                                     const QVariant& p_intIndice)
{
    try {
        // Forgetting comes before the conversions, so a call that fails leaves no name held, not
        // the previous one.
        olvidar();
        const QString prefijo = p_strPrefijo.isValid() ? vb::CStr(p_strPrefijo) : QStringLiteral("_$$");
        const int16_t indice = p_intIndice.isValid() ? vb::CInt(p_intIndice) : int16_t(0);
        // The argument counts only while no folder is set; later calls reuse m_strPath, whatever
        // they pass.
        if (FuncionesBasicas::booStrVacio(m_strPath))
            m_strPath = FuncionesBasicas::booStrVacio(p_strPath) ? FuncionesBasicas::strGetTempPath() : p_strPath;
        const QString nombre = win::TempFileName(m_strPath, prefijo, uint16_t(indice));
        if (nombre.isEmpty())
            return QString();
        m_strNF_Temporal = nombre;
        m_booCreado = true;
        return nombre;
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

} // namespace DKLIB_VAL7
