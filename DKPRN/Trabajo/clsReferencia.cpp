/*
 * Builds a reference text from a fixed prefix, the current time and random characters. strValor
 * draws a character for each part of the date and time, joins them in another order and fills up
 * to the length, so two calls at the same moment can differ.
 */
#include "Trabajo/clsReferencia.h"

#include "DKLIB_VAL7/General.h"
#include "vb/Clock.h"
#include "vb/Random.h"

#include <cmath>

namespace DKPRN_Trabajo {

clsReferencia::clsReferencia()
{
    vb::Randomize();
    m_intLongitud = 13;
    strPrefijo(QStringLiteral("TZK "));
}

void clsReferencia::strPrefijo(const QString& p_strPrefijo)
{
    if (!p_strPrefijo.isEmpty())
        m_strPrefijo = DKLIB_VAL7::General::strAlinCadenaIzq(p_strPrefijo, 4, QStringLiteral(" "));
}

void clsReferencia::intLongitud(int16_t p_intLongitud)
{
    if (p_intLongitud > 10)
        m_intLongitud = p_intLongitud;
}

namespace {
int32_t sorteo(int32_t escala)
{
    // Rnd gives a value from 0 up to but not including 1, so the result runs from 0 to escala - 1.
    return static_cast<int32_t>(std::floor(vb::Rnd() * escala));
}
} // namespace

QChar clsReferencia::strCaracterDeNumero(int32_t n)
{
    // An odd draw gives a letter, an even one a digit counted down from 9. For 2024 that is "A"
    // (2024 % 22 = 0) or "5" (9 - 4).
    if (sorteo(10) % 2 == 1)
        return QChar(u'A' + n % 22);
    return QChar(u'9' - n % 10);
}

QChar clsReferencia::strCaracterAleatorio()
{
    const int32_t a = sorteo(1000);
    const int32_t b = sorteo(100) % 10;
    if (b <= 6)
        return strCaracterDeNumero(a);
    return QChar(u'0' + a % 10);
}

QString clsReferencia::strValor() const
{
    const QDateTime ahora = vb::Now();
    const QChar anio = strCaracterDeNumero(ahora.date().year());
    const QChar mes = strCaracterDeNumero(ahora.date().month());
    const QChar dia = strCaracterDeNumero(ahora.date().day());
    const QChar hora = strCaracterDeNumero(ahora.time().hour());
    const QChar minuto = strCaracterDeNumero(ahora.time().minute());
    const QChar segundo = strCaracterDeNumero(ahora.time().second());
    QString valor = m_strPrefijo;
    valor += segundo;
    valor += hora;
    valor += dia;
    valor += mes;
    valor += minuto;
    valor += anio;
    // Prefix and time characters fill positions 1 to 10, so the default length of 13 adds three.
    for (int i = 11; i <= m_intLongitud; ++i)
        valor += strCaracterAleatorio();
    return valor;
}

} // namespace DKPRN_Trabajo
