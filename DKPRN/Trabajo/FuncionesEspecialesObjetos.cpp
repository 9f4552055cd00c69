/*
 * Carries values between decoded file data, typed object instances and the collection of special
 * amounts, and records the errors of a presentation. Instances live in collections keyed by object
 * name: booCrearObjetoColeccion puts them there, and booMAO_MEM and booImportesEspeciales look
 * them up by that name, so an instance has to exist before either can use it. The object manager
 * supplies the property lists and types that drive both loops. Those three functions trap run-time
 * errors and report them as a false result.
 */
#include "Trabajo/FuncionesEspecialesObjetos.h"

#include "Comun/FCC.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "Trabajo/Componente.h"
#include "Trabajo/IPresentacion.h"
#include "Trabajo/Principal.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKPRN_Trabajo {

// Looks up the message and writes the error entry under separate traps, so a failed lookup still
// leaves an entry, with an empty description or just the additional text. The caller is not told
// of a failure.
void RegistrarError(IPresentacion& p_objPresentacion, const QString& p_strCodigo, int32_t p_lngNumDeclaracion,
                    const QString& p_strReferencia, const QString& p_strTextoAdicional, bool p_booMensaje,
                    bool p_booAviso)
{
    const vb::ErrorHandler manejador(QStringLiteral("Coleccionar Error"));
    QString tipo = QStringLiteral("GRV");
    if (p_booMensaje)
        tipo = QStringLiteral("MEN");
    // Tested last so that it wins: with both flags set the type is AVI, not MEN.
    if (p_booAviso)
        tipo = QStringLiteral("AVI");
    QString descripcion;
    vb::Trap(Componente(), manejador, [&] {
        if (!p_objPresentacion.objGestorMensajes)
            vb::Raise(91);
        descripcion = p_objPresentacion.objGestorMensajes->strMensaje(p_strCodigo, tipo, Principal().strIdioma);
    });
    if (!vb::Trim(p_strTextoAdicional).isEmpty())
        descripcion += QLatin1Char(' ') + p_strTextoAdicional;
    vb::Trap(Componente(), manejador, [&] {
        if (!p_objPresentacion.objGestorErrores)
            vb::Raise(91);
        p_objPresentacion.objGestorErrores->booActualizarFicheroErrores(p_lngNumDeclaracion, p_strCodigo, tipo,
                                                                        descripcion, p_strReferencia);
    });
}

QString strTextoReferencia(const QString& p_strReferencia)
{
    if (vb::Trim(p_strReferencia).isEmpty())
        return QString();
    return QStringLiteral("Ref.: ") + p_strReferencia;
}

// The name is trimmed and capitalised before use, so " dec349 " is stored under the key "DEC349"
// and must be looked up that way. A refusal by booCrearObjeto returns false and adds nothing.
bool booCrearObjetoColeccion(DKDOC_GOBJ::clsgestorObjetos& p_objGestorObjetos, const QString& p_strObjeto,
                             vb::Collection& p_colInstancias)
{
    bool creado = false;
    const bool sinFallo = vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Agregar Objeto")), [&] {
        const QString nombre = vb::Trim(vb::UCase(p_strObjeto));
        vb::CollectionPtr instancia = vb::Collection::New();
        if (p_objGestorObjetos.booCrearObjeto(nombre, *instancia)) {
            p_colInstancias.Add(vb::ToVariant(instancia), nombre);
            // Set after Add, so an instance that could not be stored is not reported as created.
            creado = true;
        }
    });
    return sinFallo && creado;
}

bool booExisteValorMAO(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_colMAO)
{
    // The outer collection is keyed by object and the inner one by property. Checking the outer
    // key first avoids fetching an absent object, which simply counts as having no value.
    if (!p_colMAO.Contains(p_strObjeto))
        return false;
    const vb::CollectionPtr objeto = p_colMAO.ItemCollection(p_strObjeto);
    return objeto && objeto->Contains(p_strPropiedad);
}

// Copies the decoded texts into the object's instance, converting each by its memory type. Every
// property has its own trap, so a bad value makes the result false but does not stop the rest.
bool booMAO_MEM(DKDOC_GOBJ::clsgestorObjetos& p_objGestorObjetos, const vb::Collection& p_colMAO,
                vb::Collection& p_colInstancias, const QString& p_strObjeto)
{
    const vb::ErrorHandler manejador(QStringLiteral("MAO->MEM"));
    bool resultado = true;
    vb::Collection propiedades;
    resultado &= vb::Trap(Componente(), manejador,
                          [&] { p_objGestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    // The decoded object and the instance, looked up once for all the properties.
    const vb::CollectionPtr valores = p_colMAO.Contains(p_strObjeto) ? p_colMAO.ItemCollection(p_strObjeto) : nullptr;
    vb::CollectionPtr instancia;
    for (int i = 1; i <= propiedades.Count(); ++i) {
        const QString propiedad = propiedades.ItemText(i);
        resultado &= vb::Trap(Componente(), manejador, [&] {
            // Leaves just this property's step and counts as success: a property absent from the
            // decoded data keeps its present value.
            if (!valores || !valores->Contains(propiedad))
                return;
            const QString texto = valores->ItemText(propiedad);
            const QString tipo = p_objGestorObjetos.strTipoMemoria(p_strObjeto, propiedad);
            QVariant valor;
            if (tipo == QLatin1String("CUR")) {
                const std::optional<vb::Currency> importe = FCC::curFIC_MEM(texto, 2);
                // Text that is not an amount becomes error 13 (type mismatch), so nothing is
                // assigned and the result turns false.
                if (!importe)
                    vb::Raise(13);
                valor = QVariant::fromValue(*importe);
            } else if (tipo == QLatin1String("BOO")) {
                valor = FCC::booFIC_MEM(texto);
            } else if (tipo == QLatin1String("LNG")) {
                valor = QVariant::fromValue(FCC::lngFIC_MEM(texto));
            } else if (tipo == QLatin1String("STR")) {
                valor = FCC::strFIC_MEM(texto);
            } else {
                return; // no other memory type is defined: its value stays
            }
            // Fetched when the first value is ready to be assigned and then reused, so an object
            // with no decoded values needs no instance.
            if (!instancia)
                instancia = p_colInstancias.ItemCollection(p_strObjeto);
            if (!instancia)
                vb::Raise(5);
            p_objGestorObjetos.AsignarValor(p_strObjeto, propiedad, valor, *instancia);
        });
    }
    return resultado;
}

// Puts a decimal point before the last two characters of an IMPORTE: "12345" becomes "123.45" and
// "05" becomes ".05". A shorter text such as "7" shows a box and comes back unchanged, as do
// values of other types without a box.
QString strConvertirValorFIC(const QString& p_strTipoDato, const QString& p_strValor)
{
    if (vb::Trim(vb::UCase(p_strTipoDato)) != QLatin1String("IMPORTE"))
        return p_strValor;
    if (p_strValor.size() < 2) {
        Componente().MsgBox(vb::RuntimeError::StandardDescription(5), vb::vbInformation,
                            QStringLiteral("Convertir valor FIC"));
        return p_strValor;
    }
    return p_strValor.left(p_strValor.size() - 2) + QLatin1Char('.') + p_strValor.right(2);
}

bool booImportesEspeciales(DKDOC_GOBJ::clsgestorObjetos& p_objGestorObjetos, const vb::Collection& p_colInstancias,
                           const QString& p_strObjeto, vb::Collection& p_colDestino)
{
    const vb::ErrorHandler manejador(QStringLiteral("Importes Especiales"));
    bool resultado = true;
    vb::Collection propiedades;
    resultado &= vb::Trap(Componente(), manejador,
                          [&] { p_objGestorObjetos.ObtenerListaPropiedades(p_strObjeto, propiedades); });
    for (int i = 1; i <= propiedades.Count(); ++i) {
        const QString propiedad = propiedades.ItemText(i);
        resultado &= vb::Trap(Componente(), manejador, [&] {
            // A property without a positive number here has no place among the special amounts and
            // is passed over without failing.
            const int32_t partida = p_objGestorObjetos.lngPartida(p_strObjeto, propiedad);
            if (partida <= 0)
                return;
            const vb::CollectionPtr instancia = p_colInstancias.ItemCollection(p_strObjeto);
            if (!instancia)
                vb::Raise(5);
            // Starts as a zero amount, so a lookup that leaves valor alone yields 0.
            QVariant valor = QVariant::fromValue(vb::Currency());
            p_objGestorObjetos.RecuperarValor(p_strObjeto, propiedad, valor, *instancia);
            // The key is built from the number and not from the property's name: 12 is stored as
            // "K_12".
            p_colDestino.Add(FCC::strCurrencyMEM_FIC(valor.value<vb::Currency>(), 0),
                             QStringLiteral("K_") + QString::number(partida));
        });
    }
    return resultado;
}

} // namespace DKPRN_Trabajo
