#pragma once
// MD5 digests of files and texts as 32 upper-case hexadecimal digits. The block transform is RFC
// 1321's; the buffering and the final padding are this class's own and differ from RFC 1321 for
// some lengths (a total of 56 mod 64 gets no byte 128; past 120 bytes a last block of 57 to 63
// bytes loses its bytes after the 56th; a file part that is a multiple of 64 bytes loses its last
// block), as the seals and check values already issued were made that way.
#include "vb/Collection.h"

#include <QString>

#include <array>
#include <cstdint>

namespace DKLIB_VAZO {

class clsMD5 {
public:
    // Set by the caller (usually from its progress controller) to ask for cancellation, and the
    // question shown then.
    bool booSolicitudCancelacion = false;
    QString strMensajeSolicitudCancelacion;

    // The trailer taken off by the last file digest.
    QString strMarcaFichero() const { return m_strMarcaFichero; }
    // 0, or the number of the last error met by the last file digest: 53 missing file, 75 a file
    // that cannot be read, 6 more bytes than the digest counts, 5 a trailer it cannot take.
    int16_t intError() const { return m_intError; }
    QString strError() const;
    bool booProcesoOK() const { return m_intError == 0; }

    // Each register as a signed decimal number.
    QString RegisterA() const;
    QString RegisterB() const;
    QString RegisterC() const;
    QString RegisterD() const;

    // The digest of the file without its last `p_lngLongitudMarca` bytes (0 for none; the trailer
    // is then in strMarcaFichero without its first character and its last two), after a key block
    // of 64 bytes when `p_strClave` is not empty. Progress goes to the controller's
    // IControlProceso. "" when cancelled (booSolicitudCancelacion stays True) or when the file
    // cannot be read.
    QString DigestFileToHexStr(const QString& FileName, int32_t p_lngLongitudMarca,
                               const QString& p_strClave = QString(), vb::Object* p_objControlProceso = nullptr);
    // The digest of the text's Windows-1252 bytes.
    QString DigestStrToHexStr(const QString& SourceString);
    // The registers as 32 hex digits, each register's bytes low byte first.
    QString GetValues() const;

    void MD5Init();
    void MD5Final();
    void MD5Update(int32_t InputLen, const uint8_t* InputBuffer);

    // `value` rotated left by `bits` mod 32 (a negative remainder rotates by nothing); both are left
    // holding the rotated value and the reduced count.
    static int32_t LongLeftRotate(int32_t& value, int32_t& bits);

private:
    void Transform(const uint8_t* block);
    void Informar(vb::Object* controlador, int32_t i, int32_t n) const;

    std::array<uint32_t, 4> m_alngRegistros{};
    int32_t m_lngTotalBytes = 0;
    std::array<uint8_t, 64> m_abytBuffer{};
    int16_t m_intError = 0;
    QString m_strMarcaFichero;
};

} // namespace DKLIB_VAZO
