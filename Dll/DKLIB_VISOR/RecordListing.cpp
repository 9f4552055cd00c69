/*
 * Turns a declaration file into blocks of aligned text lines. booListarRegistros reads each line,
 * asks the source for its format, fetches that format's field descriptions from the engine and
 * writes what strComponerRegistro builds, with a new heading when the format changes. Heading
 * cells come from strFormateoValor and value cells from Celda, and both take their width from
 * AnchoCampo, so columns line up. Errors raised in the helpers are caught by the trap of the
 * public function that called them.
 */
#include "DKLIB_VISOR/RecordListing.h"

#include "Comun/VUV_FOR.h"
#include "Comun/VUV_STR.h"
#include "DKLIB_VISOR/Componente.h"
#include "DKLIB_VISOR/LineReader.h"
#include "DKLIB_VISOR/strRegistroXML.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QStringList>
#include <algorithm>

namespace DKLIB_VISOR {

namespace {

const QString kImporte = QStringLiteral("IMPORTE");
const QString kNumero = QStringLiteral("NUMERO");
const QString kCodigoDer = QStringLiteral("CODIGO_DER");
const QString kCodigoIzq = QStringLiteral("CODIGO_IZQ");
const QString kNumeroCero = QStringLiteral("NUMERO_CERO");
const QString kFiller = QStringLiteral("FILLER");
const QString kOculto = QStringLiteral("OCULTO");

// The words of a viewer type, trimmed, the first ten at most.
QStringList PalabrasTipo(const QString& p_strTipo)
{
    vb::Collection piezas;
    VUV_STR::DescomponerCadena(p_strTipo, QStringLiteral(","), piezas, 0, true);
    QStringList palabras;
    // Collection items count from 1, and the limit also covers a type with fewer than ten words.
    for (int i = 1; i <= std::min(piezas.Count(), 10); ++i)
        palabras << piezas.ItemText(i);
    return palabras;
}

// Field i of the descriptions, raising 13 when it holds no collection.
vb::CollectionPtr Descripcion(const vb::Collection& p_colDatos, int32_t i)
{
    vb::CollectionPtr campo = p_colDatos.ItemCollection(i);
    if (!campo)
        vb::Raise(vb::errTypeMismatch);
    return campo;
}

int32_t AnchoCampo(const vb::Collection& p_Campo)
{
    return lngLongitudCampo(p_Campo.ItemText(13), vb::CLng(p_Campo.Item(5)));
}

// The word that decides how a value is shown: the first word that begins with a known word, else
// the last word (an empty type decides itself). Known words are compared in capitals as written.
QString PalabraDecisiva(const QString& p_strTipo)
{
    // The whole word is returned, not the known word it begins with. "X,NUMERO_CERO" passes over
    // "X", matches "NUMERO_CERO" through "NUMERO" and still returns "NUMERO_CERO", so Celda can
    // tell the two apart.
    const QStringList palabras = PalabrasTipo(p_strTipo);
    vb::Collection conocidas;
    TiposVisor(conocidas);
    for (const QString& palabra : palabras)
        for (const QVariant& conocida : conocidas)
            if (palabra.startsWith(conocida.toString()))
                return palabra;
    return palabras.isEmpty() ? p_strTipo : palabras.last();
}

// The value read as a number and written back as digits.
QString Digitos(const QString& p_strValor)
{
    // Going through a number drops leading zeros: "00042" becomes "42".
    return vb::CStr(vb::Val(p_strValor));
}

// The cell of a value under its viewer type and width.
QString Celda(const QString& p_strValor, const QString& p_strTipo, int32_t p_lngAncho)
{
    using namespace VUV_STR;
    // Upper-casing here lets a last word such as "importe" count as an amount, though
    // PalabraDecisiva did not recognise it as a known word.
    const QString palabra = vb::Trim(vb::UCase(PalabraDecisiva(p_strTipo)));
    if (palabra == kImporte) {
        // The field holds cents: "0000123456" is read as 123456 and becomes 1234.56.
        const vb::Currency importe = vb::CCur(vb::Val(p_strValor) / 100);
        return strJustificar(VUV_FOR::strCurrencyVAL_PAN(importe, QStringLiteral("E")), kTipoTexto, kAlinDerecha,
                             p_lngAncho);
    }
    if (palabra == kCodigoIzq)
        return strJustificar(Digitos(p_strValor), kTipoNumero, kAlinIzquierda, p_lngAncho);
    if (palabra == kCodigoDer)
        return strJustificar(Digitos(p_strValor), kTipoNumero, kAlinDerecha, p_lngAncho);
    if (palabra == kNumero) {
        // A zero is shown as an empty cell under NUMERO, whereas NUMERO_CERO below shows it as
        // "0".
        const QString digitos = vb::Val(p_strValor) == 0 ? QString() : Digitos(p_strValor);
        return strJustificar(digitos, kTipoTexto, kAlinDerecha, p_lngAncho);
    }
    if (palabra == kNumeroCero)
        return strJustificar(Digitos(p_strValor), kTipoTexto, kAlinDerecha, p_lngAncho);
    // No padding to the width is returned; the heading cell is empty too, so the columns after it
    // stay aligned.
    if (palabra == kFiller || palabra == kOculto)
        return QString();
    // Everything else is plain text, including a word that only begins with a known one, such as
    // "NUMERO_X".
    return strJustificar(p_strValor, kTipoTexto, kAlinIzquierda, p_lngAncho);
}

} // namespace

int32_t lngLongitudCampo(const QString& p_strTipo, int32_t p_lngLongitud)
{
    // The division drops its remainder: a length of 12 gives 12 + 4 + 1 = 17, and 11 gives 11 + 3
    // + 1 = 15.
    if (p_strTipo.contains(kImporte))
        return p_lngLongitud + p_lngLongitud / 3 + 1;
    return p_lngLongitud;
}

void TiposVisor(vb::Collection& p_Col)
{
    vb::Trap(Componente(), QStringLiteral("Tipos Visor"), [&] {
        for (const QString& palabra : {kImporte, kNumero, kCodigoDer, kCodigoIzq, kNumeroCero, kFiller, kOculto})
            p_Col.Add(palabra);
    });
}

QString strFormateoValor(const vb::Collection& p_colDatos, int32_t p_lngIndice)
{
    return vb::Trap(Componente(), QStringLiteral("Formateo Valor"), QString(), [&]() -> QString {
        const vb::CollectionPtr campo = Descripcion(p_colDatos, p_lngIndice);
        const QString tipo = campo->ItemText(13);
        const int32_t ancho = AnchoCampo(*campo);
        const QString cabecera = vb::Trim(campo->ItemText(9));
        // The first filler or hidden word decides; without one, the last word.
        QString decisiva = tipo;
        for (const QString& palabra : PalabrasTipo(tipo)) {
            decisiva = vb::Trim(vb::UCase(palabra));
            if (decisiva == kFiller || decisiva == kOculto)
                break;
        }
        if (decisiva == kFiller || decisiva == kOculto)
            return QString();
        return VUV_STR::strJustificar(cabecera, VUV_STR::kTipoTexto,
                                      decisiva.contains(kImporte) ? VUV_STR::kAlinDerecha : VUV_STR::kAlinIzquierda,
                                      ancho);
    });
}

QString strComponerRegistro(const vb::Collection& p_colValores, const vb::Collection& p_colDatos)
{
    return vb::Trap(Componente(), QStringLiteral("Componer Registro"), QString(), [&]() -> QString {
        // An empty set of values is the request for a heading, which is how booListarRegistros
        // asks for one.
        const bool cabecera = p_colValores.Count() == 0;
        QString linea;
        for (int32_t i = 1; i <= p_colDatos.Count(); ++i) {
            const vb::CollectionPtr campo = Descripcion(p_colDatos, i);
            QString celda;
            if (cabecera) {
                celda = strFormateoValor(p_colDatos, i);
            } else {
                // Values and descriptions are matched by position only, so pair i must belong to
                // field i.
                const vb::CollectionPtr par = p_colValores.ItemCollection(i);
                if (!par)
                    vb::Raise(vb::errTypeMismatch);
                celda = Celda(par->ItemText(2), campo->ItemText(13), AnchoCampo(*campo));
            }
            // The blank follows even an empty cell, so a hidden field takes one column in heading
            // and records alike.
            linea += celda + QLatin1Char(' ');
        }
        return linea;
    });
}

QString BlockIndentation(const QString& p_strFormato, const QString& p_strFormatoDesconocido)
{
    if (p_strFormato == p_strFormatoDesconocido)
        return vb::Space(2);
    // The name "12A" gives 12 blanks and "A12" none; a negative number is raised to 0, as a count
    // of blanks cannot be below it.
    return vb::Space(std::max<int32_t>(0, vb::CLng(vb::Val(p_strFormato))));
}

QString TituloListado(const ListingSource& p_Fuente)
{
    return p_Fuente.strTitulo.isEmpty() ? QStringLiteral("Click Boton") : p_Fuente.strTitulo;
}

bool booListarRegistros(const ListingSource& p_Fuente, ListingOutput& p_Salida)
{
    // Kept outside the trap because a return inside the lambda looks like success to it; this flag
    // carries the engine's failure to the result.
    bool descodificado = true;
    const bool leido = vb::Trap(Componente(), TituloListado(p_Fuente), [&] {
        // Opened inside the trap, so a missing file is also shown under the source's title.
        LineReader lector(p_Fuente.strFichero);
        QString anterior;
        QString sangria;
        bool primero = true;
        QString linea;
        qint64 posicion = 0;
        while (lector.ReadLine(linea, posicion)) {
            // Lines outside the record tags become empty and are dropped by the next check,
            // together with blank lines.
            if (p_Fuente.booFicheroInternet)
                linea = IsXmlRecordLine(linea) ? strRegistroXML(linea) : QString();
            if (linea.isEmpty())
                continue;
            QString formato = p_Fuente.strObtenerFormato(linea);
            // A record left out does not touch anterior, so the current block goes on after it
            // without a new heading.
            if (formato.isEmpty())
                continue;
            vb::Collection datos;
            p_Fuente.GesFicheros->ObtenerDatosFormato(formato, datos);
            // Only consecutive records share a block: formats 1, 1, 2, 1 give three blocks, the
            // last repeating the first heading.
            if (primero || formato != anterior) {
                primero = false;
                anterior = formato;
                sangria = BlockIndentation(formato, p_Fuente.strFormatoDesconocido);
                const QString cabecera = strComponerRegistro(vb::Collection(), datos);
                p_Salida.WriteLine(ListingOutput::Line::Gap, QString());
                p_Salida.WriteLine(ListingOutput::Line::Heading, sangria + cabecera);
                // The underline is as long as the heading without its outer blanks, so padding in
                // the last cell is not underlined.
                p_Salida.WriteLine(ListingOutput::Line::Underline,
                                   sangria + QString(vb::Trim(cabecera).size(), QLatin1Char('-')));
            }
            vb::Collection valores;
            // Decoding comes after the heading, so a record that fails here can leave a heading
            // with no line below it.
            if (!p_Fuente.GesFicheros->booFTO_CamposValoresCOL(linea, valores, formato)) {
                descodificado = false;
                return;
            }
            p_Salida.WriteLine(ListingOutput::Line::Record, sangria + strComponerRegistro(valores, datos));
        }
    });
    return leido && descodificado;
}

} // namespace DKLIB_VISOR
