#pragma once
// The reference of a presentation: a prefix of four characters, six characters from the date and
// time of the job and random ones up to the length; the characters after the prefix are "A" to "V"
// and "0" to "9". The job stores it once as the presentation's electronic seal.
#include <QString>
#include <cstdint>

namespace DKPRN_Trabajo {

class clsReferencia {
public:
    // Seeds the program's random numbers from the clock; prefix "TZK ", length 13.
    clsReferencia();

    // The text left-aligned in four characters (padded with blanks or cut); an empty text is ignored.
    void strPrefijo(const QString& p_strPrefijo);
    // The length of the whole value, taken only above 10.
    void intLongitud(int16_t p_intLongitud);
    // Prefix, then the characters of the second, hour, day, month, minute and year (drawn in the
    // order year, month, day, hour, minute, second), then random characters up to the length.
    QString strValor() const;

private:
    static QChar strCaracterDeNumero(int32_t n);
    static QChar strCaracterAleatorio();

    QString m_strPrefijo;
    int16_t m_intLongitud = 13;
};

} // namespace DKPRN_Trabajo
