#include "DKLIB_VAL7/clsValBanco.h"

#include "vb/Conversions.h"

namespace DKLIB_VAL7 {

namespace {
const int kPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

// The whole number the text reads as, written with at least `ancho` digits: zeros in front of a
// shorter number, and no more than those (00012 is the number 12, written 0012 for a width of 4).
QString conFormato(const QString& valor, int ancho)
{
    QString t = vb::Trim(valor);
    if (t.isEmpty())
        return valor;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return valor;
    qsizetype ceros = 0;
    while (ceros < t.size() - 1 && t.at(ceros) == u'0')
        ++ceros;
    t.remove(0, ceros);
    return t.size() >= ancho ? t : QString(ancho - t.size(), u'0') + t;
}

// The value of the character at 1-based position `i`: its digit, 0 for anything else or beyond the end.
int valorCar(const QString& s, int i)
{
    if (i < 1 || i > s.size())
        return 0;
    const QChar c = s.at(i - 1);
    return (c >= u'0' && c <= u'9') ? c.digitValue() : 0;
}

// Whether the number formed by the leading digits (leading blanks skipped) is zero.
bool esCero(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    for (; i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i)
        if (s.at(i) != u'0')
            return false;
    return true;
}

bool soloDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int digitoDe(int suma)
{
    const int d = 11 - suma % 11;
    return d == 10 ? 1 : d == 11 ? 0 : d;
}
} // namespace

void clsValBanco::strEntidad(const QString& valor)
{
    m_strEntidad = conFormato(valor, 4);
}
void clsValBanco::strSucursal(const QString& valor)
{
    m_strSucursal = conFormato(valor, 4);
}
void clsValBanco::strDC(const QString& valor)
{
    m_strDC = conFormato(valor, 2);
}
void clsValBanco::strCuenta(const QString& valor)
{
    m_strCuenta = conFormato(valor, 10);
}

bool clsValBanco::booCalcularDC(QString& dc) const
{
    const QString oficina = m_strEntidad + m_strSucursal;
    int a = 0;
    for (int i = 8; i >= 1; --i)
        a += valorCar(oficina, i) * kPesos[i + 1];
    int c = 0;
    for (int j = 10; j >= 1; --j)
        c += valorCar(m_strCuenta, j) * kPesos[j - 1];
    dc = QString::number(digitoDe(a)) + QString::number(digitoDe(c));
    return true;
}

bool clsValBanco::booValidar() const
{
    if (esCero(m_strEntidad) || esCero(m_strCuenta))
        return false;
    // A part with anything but digits is no account number, whatever its control digits give.
    for (const QString* parte : {&m_strEntidad, &m_strSucursal, &m_strDC, &m_strCuenta})
        if (!soloDigitos(*parte))
            return false;
    QString dc;
    return booCalcularDC(dc) && dc == m_strDC;
}

} // namespace DKLIB_VAL7
