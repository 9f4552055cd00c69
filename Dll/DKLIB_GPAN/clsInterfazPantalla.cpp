/*
 * Carries values along the bindings of one screen between object instances in memory and form
 * controls, or turns them into texts for grids and lists. The public transfers are thin calls into
 * Transferir, which walks Controles, works out a format for each binding and traps failures one
 * binding at a time. Grid loads can instead resolve the bindings once with booPrepararMEM_GRID and
 * then make each row with CeldasMEM_GRID. Both routes share booFormatoEfectivo and TextoPantalla,
 * so formats and texts follow the same rules. GestorPantallas supplies the named formats and the
 * component used for boxes, and must be set before values are transferred.
 */
#include "DKLIB_GPAN/clsInterfazPantalla.h"

#include "Comun/FCC.h"
#include "Comun/FuncionesBasicasHOST.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/B_Controles.h"
#include "DKLIB_GPAN/clsFormato.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKLIB_GPAN {

namespace {

// The format a binding is transferred with: the named one completed from the property's length and
// decimals, or those alone when the binding names none.
// The named format is copied by `copiar`, which answers false when it could not be.
template <class Copiar>
bool booFormatoEfectivo(const QString& p_strFormato, int32_t numero, int32_t decimales, clsFormato& p_Fto,
                        Copiar&& copiar)
{
    // Without a named format only length and decimals are filled in; the other fields,
    // lngNumeroMaximoDigitos included, stay as the caller passed them.
    if (p_strFormato.isEmpty()) {
        p_Fto.lngLongitud = numero;
        p_Fto.lngDecimales = decimales;
        return true;
    }
    // Nothing has been completed yet when the copy answers false, so the property's length and
    // decimals are not applied either.
    if (!copiar())
        return false;
    // A 0 in the named format counts as not set. This has to come before the length, because the
    // room for the comma depends on the final number of decimals.
    if (p_Fto.lngDecimales == 0)
        p_Fto.lngDecimales = decimales;
    // A NUMERO format with length 0 and decimals 0, on a property of length 8 with 2 decimals,
    // ends with 2 decimals and length 9. An IMPORTE format would get 8, and a format with a length
    // of its own keeps it.
    if (p_Fto.lngLongitud == 0) {
        p_Fto.lngLongitud = numero;
        // Room for the decimal comma.
        if (p_Fto.strFormatoGenerico == QLatin1String("NUMERO") && p_Fto.lngDecimales > 0)
            p_Fto.lngLongitud += 1;
    }
    // The digit limit is the property's length without the extra place for the comma: 8 in a field
    // of length 9. Formats that are not numeric get 0.
    const bool numerico =
        p_Fto.strFormatoGenerico == QLatin1String("NUMERO") || p_Fto.strFormatoGenerico == QLatin1String("IMPORTE");
    p_Fto.lngNumeroMaximoDigitos = numerico ? numero : 0;
    return true;
}

// The copy is always reported as done here, so after the box for an unknown name the transfer goes
// on with the format as it was passed in, completed from the property's length and decimals.
void FormatoEfectivo(const clsGestorPantallas& p_Gestor, const QString& p_strFormato,
                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strObjeto,
                     const QString& p_strPropiedad, clsFormato& p_Fto)
{
    const int32_t numero = p_GestorObjetos.lngNumero(p_strObjeto, p_strPropiedad);
    const int32_t decimales = p_GestorObjetos.intDecimales(p_strObjeto, p_strPropiedad);
    booFormatoEfectivo(p_strFormato, numero, decimales, p_Fto, [&] {
        p_Gestor.CopiarFormato(p_strFormato, p_Fto);
        return true;
    });
}

// The screen text of a value in the binding's format.
QString TextoPantalla(const QVariant& valor, const clsFormato& fto, const vb::Componente& componente)
{
    return FCC::strMEM_PAN(valor, fto.lngLongitud, fto.lngDecimales, fto.booMostrarCero,
                           fto.strFormatoGenerico == QLatin1String("CODIGO"), fto.booSeparadoresMiles,
                           fto.strFormatoGenerico, fto.booCerosIZQ, fto.booCerosDER, componente);
}

// The instance of the object among the values in memory; an item that is no instance is an error
// of the binding, not a crash.
vb::CollectionPtr Instancia(const vb::Collection& p_Valores, const QString& p_strObjeto)
{
    vb::CollectionPtr instancia = p_Valores.ItemCollection(p_strObjeto);
    if (!instancia)
        vb::Raise(vb::errObjectRequired);
    return instancia;
}

} // namespace

bool clsInterfazPantalla::booPAN_INI(forms::Form& p_Form, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                     const QString& p_strIdioma)
{
    // Transferir needs a text to write to, but only MEM_GRID adds to it.
    QString sinTexto;
    return Transferir(Modo::PAN_INI, &p_Form, vb::Collection(), p_GestorObjetos, p_strIdioma, nullptr, sinTexto);
}

bool clsInterfazPantalla::booMEM_PAN(forms::Form& p_Form, const vb::Collection& p_Valores,
                                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma)
{
    QString sinTexto;
    return Transferir(Modo::MEM_PAN, &p_Form, p_Valores, p_GestorObjetos, p_strIdioma, nullptr, sinTexto);
}

// The collection itself is passed on as const; what changes are the instances it points to. Values
// stored before a later binding fails stay stored, as nothing is rolled back.
bool clsInterfazPantalla::booPAN_MEM(forms::Form& p_Form, vb::Collection& p_Valores,
                                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma)
{
    QString sinTexto;
    return Transferir(Modo::PAN_MEM, &p_Form, p_Valores, p_GestorObjetos, p_strIdioma, nullptr, sinTexto);
}

// The success flag is dropped, so a failure shows only as its box and an empty cell. With three
// bindings and the second failing, the row is the first text, two tabs and the third text, which
// keeps the columns in place.
QString clsInterfazPantalla::strMEM_GRID(const vb::Collection& p_Valores,
                                         const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                         const QString& p_strIdioma) const
{
    QString fila;
    Transferir(Modo::MEM_GRID, nullptr, p_Valores, p_GestorObjetos, p_strIdioma, nullptr, fila);
    return fila;
}

// Use the list only after a true answer: some false returns leave in it the bindings resolved so
// far.
bool clsInterfazPantalla::booPrepararMEM_GRID(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                              std::vector<VinculoGrid>& p_Vinculos) const
{
    p_Vinculos.clear();
    if (!GestorPantallas)
        return false;
    try {
        for (const QVariant& elemento : Controles) {
            const vb::CollectionPtr vinculo = elemento.value<vb::CollectionPtr>();
            if (!vinculo)
                return false;
            // The binding's texts as Transferir reads them: one it lacks, or a control index that
            // does not fit in 32 bits, shows a box there.
            for (int k = 4; k <= 8; ++k)
                vinculo->ItemText(k);
            // The number is thrown away; only the possible error matters. An index of 3000000000
            // is above 2147483647, so the conversion raises and the catch below answers false.
            if (const QString indice = FCC::strStringBAS_MEM(vinculo->ItemText(5), 20, QStringLiteral("TXT"));
                !indice.isEmpty())
                vb::CLng(vb::Val(indice));
            VinculoGrid v{vinculo->ItemText(2), vinculo->ItemText(3), clsFormato(GestorPantallas->Componente())};
            const auto atributos = p_GestorObjetos.AtributosSinCaja(v.strObjeto, v.strPropiedad);
            if (!atributos)
                return false;
            const QString nombreFormato = vinculo->ItemText(7).trimmed();
            // The copy without a box is used here, so an unknown format name ends in false and the
            // box is left to strMEM_GRID.
            if (!booFormatoEfectivo(nombreFormato, atributos->lngNumero, atributos->intDecimales, v.Formato,
                                    [&] { return GestorPantallas->booCopiarFormatoSinCaja(nombreFormato, v.Formato); }))
                return false;
            p_Vinculos.push_back(std::move(v));
        }
        return true;
    } catch (const std::exception&) {
        p_Vinculos.clear();
        return false;
    }
}

// Makes one row from bindings resolved beforehand, so formats and attributes are not looked up
// again. The pointer to the last object name points into p_Vinculos, which must stay unchanged
// during the loop.
QStringList clsInterfazPantalla::CeldasMEM_GRID(const std::vector<VinculoGrid>& p_Vinculos,
                                               const vb::Collection& p_Valores) const
{
    const vb::Componente& componente = GestorPantallas ? GestorPantallas->Componente() : ComponenteGPAN();
    QStringList celdas;
    celdas.reserve(qsizetype(p_Vinculos.size()));
    // The instance of the last object found serves the bindings after it of the same object.
    const QString* objeto = nullptr;
    vb::CollectionPtr instancia;
    for (const VinculoGrid& v : p_Vinculos) {
        QString texto;
        if (!vb::Trap(componente, QStringLiteral("Transferencia"), [&] {
                if (!objeto || *objeto != v.strObjeto) {
                    // Cleared before the look-up so that a failure cannot leave the old name
                    // paired with another instance. The next binding then looks its object up
                    // again. Bindings of objects A, A, B need two look-ups.
                    objeto = nullptr;
                    instancia = Instancia(p_Valores, v.strObjeto);
                    objeto = &v.strObjeto;
                }
                texto = TextoPantalla(instancia->Item(v.strPropiedad), v.Formato, componente);
            }))
            texto.clear();
        // Added outside the trap, so a failed binding still takes its cell and the row has as many
        // cells as there are bindings.
        celdas.append(texto);
    }
    return celdas;
}

void clsInterfazPantalla::MEM_LIST(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                   const QString& p_strIdioma, vb::Collection* p_colValoresListado) const
{
    // Leaves before any binding is read, so no box can appear for a list nobody receives.
    if (!p_colValoresListado)
        return;
    QString sinTexto;
    Transferir(Modo::MEM_LIST, nullptr, p_Valores, p_GestorObjetos, p_strIdioma, p_colValoresListado, sinTexto);
}

bool clsInterfazPantalla::booObtenerControl(forms::Form& p_Form, const QString& p_strObjeto,
                                            const QString& p_strPropiedad, forms::Object*& p_Control)
{
    vb::CollectionPtr vinculo;
    try {
        // The key is built by the manager's own function, so case and outer blanks in the names
        // make no difference. When the binding is missing, p_Control is left untouched.
        vinculo = Controles.ItemCollection(clsGestorPantallas::strClaveCampoInterfaz(p_strObjeto, p_strPropiedad));
    } catch (const vb::RuntimeError& e) {
        (GestorPantallas ? GestorPantallas->Componente() : ComponenteGPAN())
            .MsgBox(e.Description(), vb::vbCritical, QStringLiteral("Obtener Control"));
        return false;
    }
    // This runs outside the try, so an error raised while reading the binding's texts goes on to
    // the caller.
    return B_Controles::booAsignarControl(p_Form, vinculo->ItemText(4), FCC::lngBAS_MEM(vinculo->ItemText(5), 20),
                                          vinculo->ItemText(6), p_Control);
}

bool clsInterfazPantalla::Transferir(Modo p_Modo, forms::Form* p_Form, const vb::Collection& p_Valores,
                                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, const QString& p_strIdioma,
                                     vb::Collection* p_colValoresListado, QString& p_strResultado) const
{
    const vb::Componente componente = GestorPantallas ? GestorPantallas->Componente() : ComponenteGPAN();
    // These three modes need a control; in the grid and list modes ctl stays null and must not be
    // used.
    const bool conFormulario = p_Modo == Modo::PAN_INI || p_Modo == Modo::MEM_PAN || p_Modo == Modo::PAN_MEM;
    bool correcto = true;
    int numero = 0;
    for (const QVariant& elemento : Controles) {
        ++numero;
        QString texto; // the binding's screen text in the modes that make one
        // An exception inside makes the trap answer false, and the loop goes on with the next
        // binding. A plain return from the lambda counts as done, so a failure that raises nothing
        // has to clear correcto itself.
        const bool hecho = vb::Trap(componente, QStringLiteral("Transferencia"), [&] {
            const vb::CollectionPtr vinculo = elemento.value<vb::CollectionPtr>();
            if (!vinculo)
                vb::Raise(vb::errTypeMismatch);
            const QString control = vinculo->ItemText(4);
            const int32_t indice = FCC::lngBAS_MEM(vinculo->ItemText(5), 20);
            const QString objeto = vinculo->ItemText(2);
            const QString propiedad = vinculo->ItemText(3);
            const QString tipoControl = vinculo->ItemText(6);
            const QString nombreFormato = vinculo->ItemText(7).trimmed();
            const QString alineacion = vinculo->ItemText(8);

            // Without a manager every binding fails here, before its format is looked for.
            if (!GestorPantallas)
                vb::Raise(vb::errObjectRequired);
            clsFormato fto(componente);
            FormatoEfectivo(*GestorPantallas, nombreFormato, p_GestorObjetos, objeto, propiedad, fto);

            forms::Object* ctl = nullptr;
            if (conFormulario) {
                if (!p_Form || !B_Controles::booAsignarControl(*p_Form, control, indice, tipoControl, ctl)) {
                    correcto = false;
                    return;
                }
            }

            switch (p_Modo) {
            case Modo::PAN_INI:
                B_Controles::InicializarControl(
                    *ctl, tipoControl, alineacion, fto.strFormatoGenerico, fto.booSigno, fto.booMayusculas,
                    fto.lngLongitud, p_GestorObjetos.strDescripcion(objeto, propiedad, p_strIdioma), fto.lngDecimales,
                    fto.lngNumeroMaximoDigitos, fto.booCualquierCaracter, fto.booAlfabeticos, fto.booDigitos,
                    fto.booEspacios, fto.strOtrosCaracteres, fto.strProhibidos);
                break;
            case Modo::MEM_PAN:
            case Modo::MEM_GRID:
            case Modo::MEM_LIST: {
                texto = TextoPantalla(Instancia(p_Valores, objeto)->Item(propiedad), fto, componente);
                // Only this mode has a control to fill; for grid and list the text is picked up
                // after the trap.
                if (p_Modo == Modo::MEM_PAN)
                    B_Controles::AsignarValorControl(*ctl, tipoControl, texto);
                break;
            }
            // The order matters: the instance is found first, so a missing one fails before the
            // control is read, and the text is reduced to the host characters before it is
            // converted to the property's memory type.
            case Modo::PAN_MEM: {
                const vb::CollectionPtr instancia = Instancia(p_Valores, objeto);
                QString leido;
                B_Controles::RecuperarValorControl(*ctl, tipoControl, leido);
                FuncionesBasicas::booConvertirHOST(leido, FuncionesBasicas::OpcionesHOST::Pantallas);
                const QString tipoMemoria = p_GestorObjetos.strTipoMemoria(objeto, propiedad);
                const QVariant valor =
                    FCC::varPAN_MEM(leido, tipoMemoria, fto.lngLongitud, fto.lngDecimales, fto.strFormatoGenerico,
                                    fto.booPuntoComa, fto.booSigno, componente);
                // No value (an amount out of range) keeps the one the instance had.
                if (valor.isValid())
                    p_GestorObjetos.AsignarValor(objeto, propiedad, valor, *instancia);
                break;
            }
            }
        });
        if (!hecho) {
            correcto = false;
            texto.clear();
        }
        if (p_Modo == Modo::MEM_GRID) {
            // The tab depends on the binding's position, not on whether the result is still empty.
            // An empty first text followed by B gives a tab and then B, so B stays in the second
            // column.
            if (numero > 1)
                p_strResultado += QLatin1Char('\t');
            p_strResultado += texto;
        } else if (p_Modo == Modo::MEM_LIST && p_colValoresListado) {
            p_colValoresListado->Add(texto);
        }
    }
    // One failed binding is enough for false, even though the others were transferred.
    return correcto;
}

} // namespace DKLIB_GPAN
