/*
 * Loads the rectification list of one declaration and reduces it to three figures: the rows and
 * their bases are counted and added here in one pass, and DEKOR_MAIN works out the record count
 * from the same list.
 */
#include "Datos/RectificationTotals.h"

#include "Datos/clsRectificacion349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_Datos {

bool booTotalesRectificaciones(const vb::Collection& p_colDatos, int32_t& p_lngRectDec, vb::Currency& p_curTotBaseRect,
                               int32_t& p_lngNumRect, const QString& p_strIdioma)
{
    // The list is built in a collection of its own, so that the caller's stays as it was.
    vb::Collection datos;
    for (const QString& clave : {QStringLiteral("DECLARACION"), QStringLiteral("DECLARANTE")})
        datos.Add(p_colDatos.Item(clave), clave);
    if (!clsRectificacion349().booObtenerRelacionRectificaciones(datos, p_strIdioma))
        return false;
    const vb::CollectionPtr rectificaciones = datos.ItemCollection(QStringLiteral("RECTIFICACIONES"));
    if (!rectificaciones)
        vb::Raise(vb::errObjectRequired);
    int32_t numero = 0;
    vb::Currency total;
    // The count and the sum grow in locals, so a raise part-way through the list leaves no partial
    // figures with the caller. Bases of 100 and -30 give numero 2 and total 70.
    for (const QVariant& v : *rectificaciones) {
        const vb::CollectionPtr rectificacion = vb::ToCollection(v);
        if (!rectificacion)
            vb::Raise(vb::errObjectRequired);
        ++numero;
        total += vb::CCur(rectificacion->Item(QStringLiteral("BASE_IMP_R")));
    }
    p_lngRectDec = numero;
    p_curTotBaseRect = total;
    p_lngNumRect = DEKOR_MAIN::lngNumRegistros2Rectificaciones(*rectificaciones);
    return true;
}

} // namespace DEKOR_2012_Datos
