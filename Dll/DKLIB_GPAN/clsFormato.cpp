/*
 * Turns one row of column texts into the settings of a field format. The name and the generic kind
 * are read first, because the kind decides which other columns are read and which values are
 * fixed. Each read runs as a step of its own that reports its failure and leaves the setting as it
 * was, so a row with gaps still gives a usable format. Yes/no columns go through booIndicador, and
 * a last check keeps the length from being negative.
 */
#include "DKLIB_GPAN/clsFormato.h"

#include "Comun/FCC.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

#include <functional>

namespace DKLIB_GPAN {

clsFormato::clsFormato(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

bool clsFormato::booIndicador(const QString& p_strValor)
{
    // Trimmed and upper-cased before comparing, so " s " counts as "S" and gives True, while a
    // text of blanks only counts as empty and gives False.
    const QString valor = p_strValor.trimmed().toUpper();
    if (valor == QLatin1String("S") || valor == QLatin1String("X"))
        return true;
    if (valor == QLatin1String("N") || valor.isEmpty())
        return false;
    // Any other text is left to the Boolean conversion. One that it refuses means no, so the error
    // does not reach booCargar's steps and shows no box.
    try {
        return vb::CBool(QVariant(valor));
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

bool clsFormato::booCargar(const vb::Collection& p_Valores)
{
    // Every column is one step: a missing one is reported and the next step goes on.
    auto paso = [&](const std::function<void()>& leer) {
        try {
            leer();
        } catch (const vb::RuntimeError& e) {
            m_componente.MsgBox(e.Description(), vb::vbCritical, QStringLiteral("Cargar"));
        }
    };
    // Raises when the column is missing, so it has to be called inside a paso.
    auto texto = [&](const char* columna) { return p_Valores.ItemText(QString::fromUtf8(columna)); };
    // The target is assigned only after the read has succeeded, so a failed one leaves the default
    // or earlier value.
    auto indicador = [&](const char* columna, bool& destino) { paso([&] { destino = booIndicador(texto(columna)); }); };
    auto numero = [&](const char* columna, int32_t& destino) {
        paso([&] { destino = FCC::lngBAS_MEM(texto(columna), 20); });
    };

    paso([&] { strFormato = texto("FORMATO").toUpper().trimmed(); });
    // Normalised because the comparisons below are exact: " fecha" has to become "FECHA" to be
    // recognised.
    paso([&] { strFormatoGenerico = texto("FORMATO_GENERICO").toUpper().trimmed(); });

    if (strFormatoGenerico == QLatin1String("FECHA")) {
        // The length belongs to the kind here; the LONGITUD column is not read.
        lngLongitud = 10;
    } else if (strFormatoGenerico == QLatin1String("HORA")) {
        lngLongitud = 8;
    } else if (strFormatoGenerico == QLatin1String("IMPORTE")) {
        indicador("SEPARADORES_MILES", booSeparadoresMiles);
        indicador("SIGNO", booSigno);
        indicador("PUNTO_COMA", booPuntoComa);
        numero("LONGITUD", lngLongitud);
        // A length of 0, whether the row gives it or a failed read left the default, becomes 21.
        if (lngLongitud == 0)
            lngLongitud = 21;
        // Amounts have two decimals whatever the DECIMALES column holds.
        lngDecimales = 2;
        indicador("MOSTRAR_CERO", booMostrarCero);
    } else if (strFormatoGenerico == QLatin1String("NUMERO")) {
        indicador("SIGNO", booSigno);
        indicador("SEPARADORES_MILES", booSeparadoresMiles);
        numero("LONGITUD", lngLongitud);
        indicador("PUNTO_COMA", booPuntoComa);
        indicador("MOSTRAR_CERO", booMostrarCero);
        numero("DECIMALES", lngDecimales);
    } else if (strFormatoGenerico == QLatin1String("CODIGO")) {
        indicador("CEROS_DERECHA", booCerosDER);
        indicador("CEROS_IZQUIERDA", booCerosIZQ);
        numero("LONGITUD", lngLongitud);
        indicador("MOSTRAR_CERO", booMostrarCero);
        numero("DECIMALES", lngDecimales);
    } else if (strFormatoGenerico == QLatin1String("TEXTO")) {
        indicador("MAYUSCULAS", booMayusculas);
        lngLongitud = 0; // the property's definition gives it
        // Read before the character classes, since it decides whether they are loaded or only
        // checked for contradiction.
        indicador("CUALQUIER_CARACTER", booCualquierCaracter);
        if (booCualquierCaracter) {
            // The four columns are tested in a single step: if one cannot be read, the box
            // "Cargar" is shown and conflicto stays False. A conflict is only reported; loading
            // goes on and the class settings are not touched.
            bool conflicto = false;
            paso([&] {
                conflicto = booIndicador(texto("ALFABETICOS")) || booIndicador(texto("DIGITOS")) ||
                            booIndicador(texto("ESPACIOS")) || !texto("OTROS_CARACTERES").trimmed().isEmpty();
            });
            if (conflicto)
                m_componente.MsgBox(QStringLiteral("Error al cargar el formato de pantalla '") + strFormato +
                                        QStringLiteral("'\r\nEn un campo del tipo '") + strFormatoGenerico +
                                        QStringLiteral("' si ha marcado la opción 'Cualquier Caracter', no puede "
                                                       "utilizar ninguna de las siguientes opciones: 'Alfabetico', "
                                                       "'Digitos', 'Espacios', 'Otros Caracteres'."),
                                    vb::vbCritical, QStringLiteral("Cargar Formato"));
        } else {
            indicador("ALFABETICOS", booAlfabeticos);
            indicador("DIGITOS", booDigitos);
            indicador("ESPACIOS", booEspacios);
            paso([&] { strOtrosCaracteres = texto("OTROS_CARACTERES").trimmed(); });
        }
        // Read whether or not any character is accepted, and not trimmed here, unlike
        // OTROS_CARACTERES.
        paso([&] { strProhibidos = texto("PROHIBIDOS"); });
    } else {
        // With an unknown kind only the name and the kind are set; the other settings keep their
        // values.
        m_componente.MsgBox(QStringLiteral("Formato Genérico desconocido: '") + strFormatoGenerico + QLatin1Char('\''),
                            vb::vbInformation, QStringLiteral("Cargar Formatos"));
    }
    // A negative length passes the zero test of IMPORTE, so -5 stays -5 until here and ends as 0,
    // not 21.
    if (lngLongitud < 0)
        lngLongitud = 0;
    return true;
}

} // namespace DKLIB_GPAN
