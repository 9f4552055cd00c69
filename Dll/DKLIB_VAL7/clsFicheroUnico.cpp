/*
 * Reserves a numbered file name by trying to lock each candidate in turn, so finding a free number
 * and taking it are one step. strCrear stores its arguments, checks the folder and the number of
 * digits, then counts up until m_fichero holds a file. One object holds one file at a time:
 * booCerrar or booBorrar must come before the next strCrear.
 */
#include "DKLIB_VAL7/clsFicheroUnico.h"

#include "Comun/FuncionesBasicas.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace DKLIB_VAL7 {

clsFicheroUnico::~clsFicheroUnico()
{
    // booCerrar keeps the file name, so a file closed earlier is deleted here too if its lock can
    // be taken again.
    booBorrar();
}

void clsFicheroUnico::strFileExt(const QString& valor)
{
    if (FuncionesBasicas::booStrVacio(valor) || valor == QLatin1String("."))
        return;
    if (!valor.startsWith(QLatin1Char('.')))
        m_strFileExt = QLatin1Char('.') + valor;
    else if (valor.indexOf(QLatin1Char('.'), 1) < 0)
        m_strFileExt = valor;
}

void clsFicheroUnico::strPath(const QString& valor)
{
    if (FuncionesBasicas::booStrVacio(valor))
        return;
    m_strPath = FuncionesBasicas::strAddBS(valor);
}

QString clsFicheroUnico::strCrear(const QVariant& p_strPath, const QVariant& p_strPrefijo,
                                  const QVariant& p_intLongitud, const QVariant& p_strFileExt,
                                  const QVariant& p_intCodigoInicio)
{
    if (m_booAbierto)
        return QString();
    try {
        // The arguments are stored before the checks, so they stay in the object even when the
        // call then returns "".
        if (p_strPath.isValid())
            strPath(vb::CStr(p_strPath));
        if (p_strPrefijo.isValid())
            strPrefijo = vb::CStr(p_strPrefijo);
        if (p_intLongitud.isValid())
            intLongitud = vb::CInt(p_intLongitud);
        if (p_strFileExt.isValid())
            strFileExt(vb::CStr(p_strFileExt));
        int32_t numero = p_intCodigoInicio.isValid() ? vb::CLng(p_intCodigoInicio) : 0;

        // What the prefix leaves of the length is for the number: length 8 with prefix "ABC" gives
        // 5 digits.
        const int digitos = intLongitud - int(strPrefijo.size());
        if (FuncionesBasicas::booStrVacio(m_strPath) || !QFileInfo(win::NativePath(m_strPath)).isDir() ||
            intLongitud == 0 || digitos < 1)
            return QString();
        // The highest number is a 32-bit whole number: more than nine digits overflow it.
        if (digitos > 9)
            return QString();
        // Ten to the number of digits, less one: 5 digits give 100000 - 1 = 99999.
        int32_t maximo = 1;
        for (int i = 0; i < digitos; ++i)
            maximo *= 10;
        maximo -= 1;

        for (;;) {
            // Zeros keep the length constant: with 5 digits, 7 becomes 00007 and the name
            // ABC00007.TXT.
            const QString codigo =
                FuncionesBasicas::strAlinNumeroDer(vb::CStr(numero), int16_t(digitos), QStringLiteral("0"));
            const QString nombre = strPrefijo + codigo + m_strFileExt;
            const QString ruta = m_strPath + nombre;
            // Created exclusively when missing; an existing file is emptied only once it is ours.
            if (m_fichero.TryLock(ruta) && m_fichero.Truncate()) {
                m_strCodigo = codigo;
                m_strFileName = nombre;
                m_booAbierto = true;
                return ruta;
            }
            // The lock may have been taken and only the emptying have failed, so it is released
            // before the next number is tried.
            m_fichero.Release();
            if (numero >= maximo)
                return QString();
            ++numero;
        }
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

bool clsFicheroUnico::booCerrar()
{
    // Read before Release, which would otherwise hide whether a file was held.
    const bool held = m_fichero.IsLocked();
    m_fichero.Release();
    m_booAbierto = false;
    return held;
}

bool clsFicheroUnico::booBorrar()
{
    // The file is removed while the lock is held, and booCerrar releases it only afterwards.
    const QString ruta = m_strPath + m_strFileName;
    if (!ruta.isEmpty() && !m_strFileName.isEmpty()) {
        // The file goes only while it is ours: a closed name may have been taken by another holder.
        if (m_fichero.IsLocked() || m_fichero.TryLock(ruta))
            QFile::remove(win::NativePath(ruta));
    }
    booCerrar();
    return false;
}

} // namespace DKLIB_VAL7
