#include "DKLIB_VAL7/clsValCodISIN.h"

namespace DKLIB_VAL7 {

QString clsValCodISIN::strLetraANumero(QChar c)
{
    const QChar m = c.toUpper();
    if (m >= u'A' && m <= u'Z')
        return QString::number(m.unicode() - u'A' + 10);
    return {};
}

QString clsValCodISIN::strCalcularControl() const
{
    QString digitos;
    for (int i = 0; i < 11 && i < m_strValor.size(); ++i) {
        const QChar c = m_strValor.at(i);
        if (c >= u'0' && c <= u'9')
            digitos += c;
        else
            digitos += strLetraANumero(c); // two digits for a letter, none for anything else
    }
    int suma = 0;
    bool doble = true; // the last digit, and every second one before it, counts twice
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int producto = digitos.at(i).digitValue() * (doble ? 2 : 1);
        suma += producto / 10 + producto % 10;
        doble = !doble;
    }
    return QString::number((10 - suma % 10) % 10);
}

bool clsValCodISIN::booValidarControl() const
{
    // The country part must be two letters (two digits, or anything else, make the code wrong).
    if (m_strValor.size() < 2 || strLetraANumero(m_strValor.at(0)).isEmpty() ||
        strLetraANumero(m_strValor.at(1)).isEmpty())
        return false;
    return strCalcularControl() == m_strValor.right(1);
}

} // namespace DKLIB_VAL7
