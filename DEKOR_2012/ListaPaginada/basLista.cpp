/*
 * Lays a cell's text out at a fixed width, so that printed columns line up.
 */
#include "ListaPaginada/basLista.h"

namespace DEKOR_2012_ListaPaginada::basLista {

QString strAjustar(const QString& p_strTexto, int p_intAlineacion, int p_intAncho)
{
    QString texto = p_strTexto.trimmed();
    // A negative width cuts to nothing and then leaves below with an empty text.
    if (texto.size() > p_intAncho)
        texto = texto.left(std::max(p_intAncho, 0)).trimmed();
    const int faltan = p_intAncho - int(texto.size());
    if (faltan <= 0)
        return texto;
    switch (p_intAlineacion) {
    case 0:
        return texto + QString(faltan, QLatin1Char(' '));
    case 1:
        return QString(faltan, QLatin1Char(' ')) + texto;
    case 2:
        // "abcd" in a width of 7 lacks 3 blanks: 1 goes before it, 2 after.
        return QString(faltan / 2, QLatin1Char(' ')) + texto + QString(faltan - faltan / 2, QLatin1Char(' '));
    default:
        return texto;
    }
}

} // namespace DEKOR_2012_ListaPaginada::basLista
