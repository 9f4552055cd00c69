/*
 * Turns a document's texts into print lines, splits them between a normal page and its annex
 * pages, and hands the data to p_objProcImp, which lays the pages out. ImprimirPaginaNormal cuts
 * each list's text with TextoAColeccion, keeps the lines that fit and files the rest in
 * p_colListadosAnexos, by annex page name and then by list id. ImprimirPaginaAnexo takes one
 * page's share of that collection, so the normal pages have to be composed before the annex pages
 * they feed. Work wrapped in vb::Trap shows its error in a box and lets the method go on to its
 * result.
 */
#include "DKDOC/Formularios/clsImpresion.h"

#include "Comun/FuncionesBasicasHOST.h"
#include "DKDOC/Formularios/F_IMPRESORA.h"
#include "DKDOC/VARGLOBAL.h"
#include "giix/clsCampoImpresion.h"
#include "giix/clsListadoImpresion.h"
#include "giix/clsPaginaImpresion.h"
#include "giix/clsProcesadorImpresion.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKDOC_Formularios {

namespace {

constexpr const char* kTituloNormal = "Imprimir página normal";
constexpr const char* kTituloAnexo = "Imprimir Página Anexo";

const QChar kCR(13), kLF(10), kBlanco(32);

// The text without blanks (character 32 only) at either end is empty.
bool soloBlancos(const QString& texto)
{
    // An empty text gives true as well. CR, LF and tabs are not blanks here, so a text holding
    // just a line break counts as having content.
    for (QChar c : texto)
        if (c != kBlanco)
            return false;
    return true;
}

// Counter 12 gives "K_12". The same form finds a detail's text in p_colMAC and keys the rows and
// totals handed to the engine, so all three uses have to change together.
QString claveContador(int32_t contador)
{
    return QStringLiteral("K_%1").arg(contador);
}

// The list definitions of a page, in order; an item that is not a list is passed over.
QList<std::shared_ptr<giix::clsListadoImpresion>> listasDe(const giix::clsPaginaImpresion& pagina)
{
    QList<std::shared_ptr<giix::clsListadoImpresion>> listas;
    // A page without lists is valid: the normal page is then composed with no list data, and an
    // annex page has nothing to compose.
    if (!pagina.colListados)
        return listas;
    for (const QVariant& v : *pagina.colListados)
        if (auto l = vb::ToObjectAs<giix::clsListadoImpresion>(v))
            listas << l;
    return listas;
}

// A collection holding its item under the key, made and registered when missing.
vb::CollectionPtr coleccionBajo(vb::Collection& padre, const QString& clave)
{
    if (padre.Contains(clave))
        if (vb::CollectionPtr c = vb::ToCollection(padre.Item(clave)))
            return c;
    vb::CollectionPtr c = vb::Collection::New();
    padre.Add(vb::ToVariant(c), clave);
    return c;
}

} // namespace

bool clsImpresion::booRecuperarDatosImpresion(const QString& p_strIdioma, QString& p_strLoc, QString& p_strFecha,
                                              QString& p_strImpresora, int16_t& p_intCop, bool* p_booPDF)
{
    // Becomes true as the last step, so a cancelled dialog and a failure on the way both give
    // false.
    bool aceptado = false;
    vb::Trap(DKDOC::VARGLOBAL::Componente(), vb::ErrorHandler("Recuperar Datos impresión"), [&] {
        F_IMPRESORA dialogo;
        // The dialog's properties are set before Show because a modal Show returns only once the
        // dialog has been closed.
        dialogo.strIdioma = p_strIdioma;
        dialogo.booAdministracion = false;
        dialogo.Show(forms::vbModal);
        if (!dialogo.booAceptarPulsado)
            return;
        // The answers go to locals first. If the copies can't be converted to a number, the error
        // leaves before an out argument has been touched.
        const QString loc = dialogo.strValorParametro(QStringLiteral("LOC"));
        const QString fecha = dialogo.strValorParametro(QStringLiteral("FEC"));
        const QString impresora = dialogo.strValorParametro(QStringLiteral("IMP"));
        const int16_t copias = vb::CInt(QVariant(dialogo.strValorParametro(QStringLiteral("INT"))));
        p_strLoc = loc;
        p_strFecha = fecha;
        p_strImpresora = impresora;
        p_intCop = copias;
        if (p_booPDF)
            *p_booPDF = dialogo.booSalidaPDF;
        aceptado = true;
    });
    return aceptado;
}

bool clsImpresion::ImprimirPaginaNormal(giix::clsProcesadorImpresion& p_objProcImp,
                                        const giix::clsPaginaImpresion& p_objPagina, const vb::Collection& p_colMAC,
                                        const QString& p_strTitulo, vb::Collection& p_colListadosAnexos)
{
    const vb::Componente& componente = DKDOC::VARGLOBAL::Componente();
    const vb::ErrorHandler error(kTituloNormal);
    // What the engine receives: by list id, a collection with the list's rows under "DATOS" and
    // its totals under "TOTALES".
    vb::CollectionPtr datosPagina = vb::Collection::New();
    for (const auto& lista : listasDe(p_objPagina)) {
        vb::CollectionPtr enPagina = vb::Collection::New();
        vb::CollectionPtr sobrantes = vb::Collection::New();
        vb::CollectionPtr totales = vb::Collection::New();
        QString claveDetalle, texto, primerTotal, ultimoTotal;
        int32_t ancho = 0;
        bool conTotales = false;
        int16_t hojas = 0;
        // One pass sorts the fields: "DETALLE" gives the key, width and text of the rows, and any
        // other type is a totals field. With several detail fields the last one decides.
        for (const QVariant& v : *lista->colCampos) {
            const auto campo = vb::ToObjectAs<giix::clsCampoImpresion>(v);
            if (!campo)
                continue;
            if (campo->strTipo == QLatin1String("DETALLE")) {
                claveDetalle = claveContador(campo->lngContador);
                ancho = campo->lngAncho;
                // Cleared before the read, so that a failed one doesn't leave the text of an
                // earlier detail field in place.
                texto.clear();
                // A detail key missing from the print values leaves the list without text.
                vb::Trap(componente, error, [&] { texto = vb::CStr(p_colMAC.Item(claveDetalle)); });
            } else {
                conTotales = true;
                // The first and the last totals field are remembered. With counters 7, 8 and 9 the
                // keys are K_7 and K_9, and K_8 gets no value; with a single totals field
                // ultimoTotal stays empty.
                if (primerTotal.isEmpty())
                    primerTotal = claveContador(campo->lngContador);
                else
                    ultimoTotal = claveContador(campo->lngContador);
            }
        }
        const int32_t capacidad = lista->lngLineasPagina;
        // A blank text skips the cutting, leaving both row collections empty and the sheet count
        // at 0.
        if (!soloBlancos(texto)) {
            vb::Collection lineas;
            TextoAColeccion(lineas, texto, ancho);
            for (int j = 1; j <= lineas.Count(); ++j) {
                vb::CollectionPtr fila = vb::Collection::New();
                fila->Add(lineas.Item(j), claveDetalle);
                (j <= capacidad ? enPagina : sobrantes)->Add(vb::ToVariant(fila));
            }
            // Both numbers are brought into the 16-bit range before the cast, which could
            // otherwise turn a large count negative. The 15 rows left over at 6 a sheet give 3
            // sheets. The count covers this list's rows alone, not those other lists put on the
            // same annex page.
            if (conTotales)
                hojas = intCalcularHojas(int16_t(std::min(sobrantes->Count(), 32767)),
                                         int16_t(std::clamp(lista->lngLineasAnexo, -32768, 32767)));
        }
        if (!sobrantes->IsEmpty()) {
            // Every list going on to one annex page adds its rows to that page's collection.
            vb::Trap(componente, error, [&] {
                vb::CollectionPtr anexo = coleccionBajo(p_colListadosAnexos, lista->strPaginaAnexo);
                vb::CollectionPtr filas = coleccionBajo(*anexo, lista->strID_Lista);
                for (const QVariant& f : *sobrantes)
                    filas->Add(f);
            });
        }
        if (conTotales) {
            // No annex sheets is handed over as an empty text, not as 0. The first and the last
            // totals field get the same value.
            const QVariant valor = hojas == 0 ? QVariant(QString()) : QVariant(hojas);
            totales->Add(valor, primerTotal);
            if (!ultimoTotal.isEmpty())
                vb::Trap(componente, error, [&] { totales->Add(valor, ultimoTotal); });
        }
        // Trapped for each list, so a list that can't be added is left out while the rest of the
        // page is still composed.
        vb::Trap(componente, error, [&] {
            vb::CollectionPtr datosLista = vb::Collection::New();
            datosLista->Add(vb::ToVariant(totales), QStringLiteral("TOTALES"));
            datosLista->Add(vb::ToVariant(enPagina), QStringLiteral("DATOS"));
            datosPagina->Add(vb::ToVariant(datosLista), lista->strID_Lista);
        });
    }
    return vb::Trap(componente, error, [&] {
        p_objProcImp.ComponerPagina(p_colMAC, p_objPagina.strNombre, p_strTitulo, 0, datosPagina, true);
    });
}

bool clsImpresion::ImprimirPaginaAnexo(giix::clsProcesadorImpresion& p_objProcImp,
                                       const giix::clsPaginaImpresion& p_objPagAnexo, const vb::Collection& p_colMAC,
                                       const vb::CollectionPtr& p_colAnexo)
{
    // Holds the engine's own answer, which can be false without an error having been raised; the
    // result needs both this and a run without errors.
    bool compuesta = false;
    const bool sinError = vb::Trap(DKDOC::VARGLOBAL::Componente(), vb::ErrorHandler(kTituloAnexo), [&] {
        vb::CollectionPtr datos = vb::Collection::New();
        for (const auto& lista : listasDe(p_objPagAnexo)) {
            // Lists that collected no rows are passed over, and so is a second list with an id
            // already taken. A null p_colAnexo passes over all of them and ends in the empty case
            // below.
            if (!p_colAnexo || !p_colAnexo->Contains(lista->strID_Lista) || datos->Contains(lista->strID_Lista))
                continue;
            vb::CollectionPtr datosLista = vb::Collection::New();
            datosLista->Add(p_colAnexo->Item(lista->strID_Lista), QStringLiteral("DATOS"));
            // Annex pages carry no totals, but the empty collection keeps the two-key form that
            // normal pages use.
            datosLista->Add(vb::ToVariant(vb::Collection::New()), QStringLiteral("TOTALES"));
            datos->Add(vb::ToVariant(datosLista), lista->strID_Lista);
        }
        // No rows for the page: nothing to compose, and nothing failed.
        if (datos->IsEmpty()) {
            compuesta = true;
            return;
        }
        compuesta = p_objProcImp.booComponerPaginaAnexo(p_objPagAnexo.strNombre, p_colMAC, datos, 0, false);
    });
    return sinError && compuesta;
}

int16_t clsImpresion::intCalcularHojas(int16_t p_intFilas, int16_t p_intPorHoja)
{
    return vb::Trap(DKDOC::VARGLOBAL::Componente(), vb::ErrorHandler("Calcular nº Hojas"), int16_t(0), [&] {
        // Tested before the rows per sheet, so no rows gives 0 without a box even when the rows
        // per sheet are 0 too.
        if (p_intFilas <= 0)
            return int16_t(0);
        if (p_intPorHoja <= 0)
            vb::Raise(vb::errDivisionByZero);
        // Rounds up: 15 rows at 6 a sheet give 2 full sheets plus 1 for the remaining 3 rows, and
        // 12 rows give exactly 2.
        return int16_t(p_intFilas / p_intPorHoja + (p_intFilas % p_intPorHoja != 0 ? 1 : 0));
    });
}

void clsImpresion::TextoAColeccion(vb::Collection& p_colLineas, const QString& p_strTexto, int32_t p_lngAncho)
{
    vb::Trap(DKDOC::VARGLOBAL::Componente(), vb::ErrorHandler("Texto a colección"), [&] {
        // No line could use up the text.
        if (p_lngAncho < 1)
            vb::Raise(vb::errInvalidCall);
        // The closing CR makes the last line end at a break like the others. Without it "uno dos"
        // at width 20 would be cut after its blank into two lines.
        QString resto = p_strTexto.endsWith(kCR) ? p_strTexto : p_strTexto + kCR;
        // Each round takes at least one character off resto, so the loop ends. Blanks left after
        // the last break add no line, while two breaks in a row add an empty one.
        while (!soloBlancos(resto)) {
            const QString candidata = resto.left(p_lngAncho);
            QString linea;
            const qsizetype cr = candidata.indexOf(kCR);
            if (cr >= 0) {
                // The break ends the line; a line feed after it goes with it, any other character stays.
                linea = candidata.left(cr);
                resto = resto.mid(cr + 1);
                // Looked for in resto, not in candidata, so a CR LF is still taken as one break
                // when the width ends between its two characters.
                if (resto.startsWith(kLF))
                    resto = resto.mid(1);
            } else {
                // At width 9, "uno dos tres" gives the candidate "uno dos t"; the cut after its
                // last blank makes "uno dos " and leaves "tres" for the next line.
                const qsizetype blanco = candidata.lastIndexOf(kBlanco);
                if (blanco >= 0) {
                    linea = candidata.left(blanco + 1);
                    resto = resto.mid(blanco + 1);
                } else {
                    linea = candidata;
                    resto = resto.size() > p_lngAncho ? resto.mid(p_lngAncho) : QString();
                }
            }
            // Converted after the cut, so the width counts the characters of the original text.
            FuncionesBasicas::booConvertirHOST(linea, FuncionesBasicas::OpcionesHOST::Todas);
            p_colLineas.Add(linea);
        }
    });
}

} // namespace DKDOC_Formularios
