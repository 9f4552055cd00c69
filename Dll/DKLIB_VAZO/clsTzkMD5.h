#pragma once
// The seal of a file: the line "Z", the 32 hex digits of the file's keyed digest and CR LF appended
// to it, and the check of a sealed file against that line. The seal proves integrity, not secrecy.
#include "DKLIB_VAZO/clsMD5.h"

#include <QString>

#include <cstdint>

namespace DKLIB_VAZO {

class clsTzkMD5 {
public:
    // The key is the default seal key: "ClaveSello" of section "TZK" of TZK.INI in the Windows
    // folder, or the build's value when that is absent.
    clsTzkMD5();

    // True: seal a temporary copy and leave the given file as it was.
    bool booUtilizarTemporal = true;

    QString strMarcaFichero() const { return m_strMarcaFichero; }
    QString strMD5() const { return m_strMD5; }
    // The key: padded with blanks to 64 characters, empty for none; a longer one is refused with a
    // box and the key stays as it was.
    void strClave(const QString& clave);
    QString strFicheroCodificado() const { return m_strFicheroCodificado; }
    // 0, -2 when the seal does not match the content, or the number of a failure.
    int16_t intError() const { return m_intError; }
    bool booClaveIncorrecta() const { return m_intError == -2; }
    QString strError() const;
    void MsgBoxError() const;

    // Appends the seal line to the file (or a temporary copy of it, named by strFicheroCodificado).
    bool booCodificarFichero(const QString& p_strFichero);
    // True when the file's last 35 bytes are the seal of what precedes them.
    bool booDeCodificarFichero(const QString& p_strFichero);
    // Deletes the sealed temporary copy, when one was made.
    void DestruirFicheroTemporal();

private:
    bool booComprobarAcceso(const QString& fichero);
    bool booAgregarMarca(const QString& fichero);

    clsMD5 m_objMD5;
    QString m_strClave;
    QString m_strMD5;
    QString m_strMarcaFichero;
    QString m_strFicheroCodificado;
    int16_t m_intError = 0;
};

} // namespace DKLIB_VAZO
