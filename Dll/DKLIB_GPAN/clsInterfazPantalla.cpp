#include "DKLIB_GPAN/clsInterfazPantalla.h"

#include "Comun/FCC.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/B_Controles.h"
#include "DKLIB_GPAN/clsFormato.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <functional>

namespace DKLIB_GPAN {

bool clsInterfazPantalla::booObtenerControl(forms::Form& p_Form, const QString& p_strObjeto,
                                            const QString& p_strPropiedad, forms::Object*& p_Control)
{
    vb::CollectionPtr vinculo;
    try {
        vinculo = Controles.ItemCollection(clsGestorPantallas::strClaveCampoInterfaz(p_strObjeto, p_strPropiedad));
    } catch (const vb::RuntimeError& e) {
        (GestorPantallas ? GestorPantallas->Componente() : ComponenteGPAN())
            .MsgBox(e.Description(), vb::vbInformation, QStringLiteral("Obtener Control"));
        return false;
    }
    return B_Controles::booAsignarControl(p_Form, vinculo->ItemText(4), FCC::lngBAS_MEM(vinculo->ItemText(5), 20),
                                          vinculo->ItemText(6), p_Control);
}

namespace {

// The effective format of a binding (format name at position 7) on its property: the named format
// when there is one, completed with the property's decimals and length where it leaves them at 0;
// otherwise the initial format with the property's length and decimals.
void FormatoEfectivoListado(const clsGestorPantallas* p_Gestor, const QString& p_strFormato, const QString& p_strObjeto,
                            const QString& p_strPropiedad, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                            clsFormato& p_Fto)
{
    if (p_strFormato.isEmpty()) {
        p_Fto.lngLongitud = p_GestorObjetos.lngNumero(p_strObjeto, p_strPropiedad);
        p_Fto.lngDecimales = p_GestorObjetos.intDecimales(p_strObjeto, p_strPropiedad);
        return;
    }
    if (!p_Gestor)
        vb::Raise(91);
    p_Gestor->CopiarFormato(p_strFormato, p_Fto);
    if (p_Fto.lngDecimales == 0)
        p_Fto.lngDecimales = p_GestorObjetos.intDecimales(p_strObjeto, p_strPropiedad);
    if (p_Fto.lngLongitud == 0) {
        p_Fto.lngLongitud = p_GestorObjetos.lngNumero(p_strObjeto, p_strPropiedad);
        if (p_Fto.strFormatoGenerico == QLatin1String("NUMERO") && p_Fto.lngDecimales > 0)
            p_Fto.lngLongitud += 1;
    }
}

// Walks the bindings in order and hands each one's screen text to `salida`: the memory value of
// the bound property turned into screen text by its effective format. A binding that cannot be
// read shows a box titled "Transferencia" and hands an empty text.
void RecorrerTextosPantalla(const clsInterfazPantalla& p_Interfaz, const vb::Collection& p_Valores,
                            const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                            const std::function<void(const QString&)>& salida)
{
    const vb::Componente componente =
        p_Interfaz.GestorPantallas ? p_Interfaz.GestorPantallas->Componente() : ComponenteGPAN();
    for (const QVariant& v : p_Interfaz.Controles) {
        QString texto;
        vb::Trap(componente, QStringLiteral("Transferencia"), [&] {
            const vb::CollectionPtr vinculo = vb::ToCollection(v);
            if (!vinculo)
                vb::Raise(91);
            const QString objeto = vinculo->ItemText(2);
            const QString propiedad = vinculo->ItemText(3);
            clsFormato fto(componente);
            FormatoEfectivoListado(p_Interfaz.GestorPantallas, vinculo->ItemText(7), objeto, propiedad, p_GestorObjetos,
                                   fto);
            const vb::CollectionPtr instancia = p_Valores.ItemCollection(objeto);
            if (!instancia)
                vb::Raise(91);
            const QVariant valor = instancia->Item(propiedad);
            texto = FCC::strMEM_PAN(valor, fto.lngLongitud, fto.lngDecimales, fto.booMostrarCero,
                                    fto.strFormatoGenerico == QLatin1String("CODIGO"), fto.booSeparadoresMiles,
                                    fto.strFormatoGenerico, fto.booCerosIZQ, fto.booCerosDER, componente);
        });
        salida(texto);
    }
}

} // namespace

QString clsInterfazPantalla::strMEM_GRID(const vb::Collection& p_Valores,
                                         const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                         const clsGestorPantallas* /*p_GestorPantallas*/,
                                         const QString& /*p_strIdioma*/) const
{
    QString fila;
    bool primero = true;
    RecorrerTextosPantalla(*this, p_Valores, p_GestorObjetos, [&](const QString& texto) {
        if (!primero)
            fila += QLatin1Char('\t');
        fila += texto;
        primero = false;
    });
    return fila;
}

void clsInterfazPantalla::MEM_LIST(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                   const clsGestorPantallas* /*p_GestorPantallas*/, const QString& /*p_strIdioma*/,
                                   vb::Collection* p_colValoresListado) const
{
    if (!p_colValoresListado)
        return;
    RecorrerTextosPantalla(*this, p_Valores, p_GestorObjetos,
                           [&](const QString& texto) { p_colValoresListado->Add(texto); });
}

} // namespace DKLIB_GPAN
