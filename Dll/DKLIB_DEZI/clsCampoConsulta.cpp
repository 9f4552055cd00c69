/*
 * Turns a configuration row into a list column and uses that column to name its query field, build
 * its filter literal and fit its values to the printed width. Texts that exist in two languages
 * are chosen through the owner, so the owner must be set before loading. Codes are trimmed and
 * upper-cased while loading, and the later comparisons with "C", "D" and "STR" rely on that. The
 * printed lines of titles and of data share one routine that walks the columns and differs only in
 * where each value comes from.
 */
#include "DKLIB_DEZI/clsCampoConsulta.h"

#include "Comun/VUV_STR.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <functional>

namespace DKLIB_DEZI {

const vb::Componente& Componente()
{
    static const vb::Componente c = vb::Componente::De(QStringLiteral("DKLIB_DEZI"));
    return c;
}

namespace {

QString Normal(const QString& s)
{
    return vb::UCase(vb::Trim(s));
}

// "Leading numeric part, rounded halves to even": the configuration's widths and places.
int32_t Entero(const QString& s)
{
    // Val drops whatever follows the number and CLng rounds: "12.5" gives 12, "13.5" gives 14, and
    // a text without a leading number gives 0.
    return vb::CLng(vb::Val(s));
}

int16_t AlineacionJustificar(const QString& alineacion)
{
    if (alineacion == QLatin1String("C"))
        return VUV_STR::kAlinCentro;
    if (alineacion == QLatin1String("D"))
        return VUV_STR::kAlinDerecha;
    return VUV_STR::kAlinIzquierda;
}

// One line over the visible columns, each value given by `valor`.
QString Linea(const vb::Collection& campos, const std::function<QString(const clsCampoConsulta&)>& valor)
{
    QString linea;
    // A failure is only noted here so that the remaining columns still run and report their own;
    // the partial line is discarded at the end, since a missing column would shift those after it.
    bool fallo = false;
    for (const QVariant& item : campos) {
        const bool ok = vb::Trap(Componente(), vb::ErrorHandler(QString()), [&] {
            const CampoConsultaPtr campo = clsCampoConsulta::De(item);
            if (!campo)
                vb::Raise(vb::errObjectRequired);
            // Leaves only this column's step, which counts as done; a hidden column adds neither
            // text nor blank.
            if (!campo->booVisible)
                return;
            // The value is fetched inside the trap, so a field missing from the row is handled
            // here. Two visible columns of widths 5 and 3 give 1 + 5 + 1 + 3 = 10 characters.
            linea += QLatin1Char(' ') + campo->strValorFormateado(valor(*campo));
        });
        fallo = fallo || !ok;
    }
    return fallo ? QString() : linea;
}

} // namespace

clsCampoConsulta::~clsCampoConsulta()
{
    objGesPresentacion = nullptr;
}

CampoConsultaPtr clsCampoConsulta::De(const QVariant& p_Item)
{
    return vb::ToObjectAs<clsCampoConsulta>(p_Item);
}

bool clsCampoConsulta::booCastellano() const
{
    // Without an owner there is no language to choose by. While loading, the error is reported by
    // the step that asked; strCampoTabla turns it into an empty name.
    if (!objGesPresentacion)
        vb::Raise(vb::errObjectNotSet);
    return objGesPresentacion->IdiomaColumnas() == QLatin1String("C");
}

bool clsCampoConsulta::booCargar(const vb::Collection& p_Valores, Lectura p_Lectura)
{
    if (p_Lectura == Lectura::Anterior)
        return booCargarAnterior(p_Valores);
    bool correcto = true;
    // Runs one assignment under its own trap. A failing step leaves its member as it was and marks
    // the whole load as failed.
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), "Cargar Valores de Campo", cuerpo))
            correcto = false;
    };
    auto valor = [&](const char* columna) { return p_Valores.ItemText(QString::fromLatin1(columna)); };

    paso([&] { strNombre = Normal(valor("CAMPO")); });
    paso([&] { strTipo = Normal(valor("TIPO")); });
    paso([&] { lngLongitud = Entero(valor("LONGITUD")); });
    paso([&] { strAlinecion = Normal(valor("ALINEACION")); });
    paso([&] { strDescripcion = booCastellano() ? valor("DES_CAS") : valor("DES_EUS"); });
    paso([&] { booVisible = Normal(valor("VISIBLE")) == QLatin1String("S"); });
    paso([&] { booOrdenable = Normal(valor("ORDENABLE")) == QLatin1String("S"); });
    paso([&] { intOrdenInicial = vb::CInt(vb::Val(valor("ORDEN_INICIAL"))); });
    // Loading a column again therefore drops the filter the user had set on it.
    strValorSeleccion.clear();
    paso([&] { strCampoTablaCas = Normal(valor("CAMPO_TABLA_CAS")); });
    paso([&] { strCampoTablaEus = Normal(valor("CAMPO_TABLA_EUS")); });
    // The fallbacks must run in this order: with CAMPO "NIF" and both table fields blank, Spanish
    // becomes "NIF" first and Basque then copies it. A Spanish field of its own serves Basque too
    // when only the Basque one is blank.
    if (strCampoTablaCas.isEmpty())
        strCampoTablaCas = strNombre;
    if (strCampoTablaEus.isEmpty())
        strCampoTablaEus = strCampoTablaCas;
    paso([&] { strTitulo = booCastellano() ? valor("TIT_CAS") : valor("TIT_EUS"); });
    paso([&] { strFormateo = Normal(valor("FORMATEO")); });
    // Needs both the alignment and the visibility already read; it overrides whatever ALINEACION
    // said, so a hidden column gets list alignment 0.
    if (!booVisible)
        strAlinecion = QStringLiteral("I");
    return correcto;
}

bool clsCampoConsulta::booCargarAnterior(const vb::Collection& p_Valores)
{
    // A single trap covers all the assignments: members set before the failure keep their new
    // values and the later ones keep the old.
    return vb::Trap(Componente(), "Cargar Valores de Campo", [&] {
        auto valor = [&](const char* columna) { return p_Valores.ItemText(QString::fromLatin1(columna)); };
        strNombre = Normal(valor("CAMPO"));
        strTipo = Normal(valor("TIPO"));
        lngLongitud = Entero(valor("LONGITUD"));
        strAlinecion = Normal(valor("ALINEACION"));
        strDescripcion = booCastellano() ? valor("DES_CAS") : valor("DES_EUS");
        strValorSeleccion.clear();
        strTitulo = booCastellano() ? valor("TIT_CAS") : valor("TIT_EUS");
        booVisible = Normal(valor("VISIBLE")) == QLatin1String("S");
    });
}

QString clsCampoConsulta::strCampoTabla() const
{
    // Caught here without a box, unlike the trapped members.
    try {
        return booCastellano() ? strCampoTablaCas : strCampoTablaEus;
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

QString clsCampoConsulta::strValorSQL() const
{
    return vb::Trap(Componente(), vb::ErrorHandler(QString()), QString(), [&]() -> QString {
        const QString valor = vb::Trim(strValorSeleccion);
        if (valor.isEmpty())
            return QStringLiteral("NULL");
        // Doubling the quotes keeps an apostrophe inside the literal: D'ARCO becomes 'D''ARCO'.
        if (strTipo == QLatin1String("STR"))
            return QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
        return valor;
    });
}

int32_t clsCampoConsulta::lngColAlignment() const
{
    if (strAlinecion == QLatin1String("C"))
        return 2;
    if (strAlinecion == QLatin1String("D"))
        return 1;
    return 0;
}

QString clsCampoConsulta::strValorFormateado(const QString& p_strValor) const
{
    return VUV_STR::strJustificarTexto(p_strValor, AlineacionJustificar(strAlinecion), lngLongitud);
}

QString clsCampoConsulta::strLineaDeclaracion(const vb::Collection& p_colCampos, const vb::Collection& p_colFila)
{
    return Linea(p_colCampos, [&](const clsCampoConsulta& c) { return p_colFila.ItemText(c.strCampoTabla()); });
}

QString clsCampoConsulta::strLineaTitulos(const vb::Collection& p_colCampos)
{
    return Linea(p_colCampos, [](const clsCampoConsulta& c) { return c.strTitulo; });
}

} // namespace DKLIB_DEZI
