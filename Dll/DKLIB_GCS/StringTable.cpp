/*
 * Holds the library's texts in two languages and finds them by number, the language being chosen
 * by the caller through the base it adds.
 */
#include "DKLIB_GCS/StringTable.h"

namespace DKLIB_GCS {

namespace {

struct Texto {
    int id;
    const char* texto;
};

// Both languages must use the same offsets, because callers add one offset to either base: 8 gives
// 108 in Spanish and 208 in Basque.
constexpr Texto kTextos[] = {
    {101, "&Aceptar"},
    {102, "&Cancelar"},
    {103, "Informe de la Copia de Seguridad"},
    {104, "Copia de Seguridad"},
    {105, "Contenido de la Copia Seguridad"},
    {106, "Datos del Presentador"},
    {107, "Fecha de la Copia"},
    {108, "Nº Declarantes:"},
    {109, "Resumen de los Declarantes"},
    {110, "Al restaurar la copia de seguridad perderá todos los datos que tiene en el programa en este momento, "
          "siendo sustituidos por los de la copia de seguridad. ¿Desea continuar?"},
    // The start of the name proposed for a backup, before the model and the exercise.
    {111, "Copia Seguridad"},
    {201, "&Onartu"},
    {202, "&Utzi"},
    {203, "Segurtasun-kopiaren txostena"},
    {204, "Segurtasun kopia"},
    {205, "Segurtasun-kopiaren edukia"},
    {206, "Aurkezlearen datuak"},
    {207, "Segurtasun-kopia data"},
    {208, "Aitortzaileen kop.:"},
    {209, "Aitortzaileen laburpena"},
    {210, "Segurtasun kopia berreskuratzen baduzu programan dituzun datu guztiak galduko dituzu eta haien ordez "
          "kopiakoak sartuko dituzu. Jarraitu nahi duzu?"},
    {211, "Segurtasun kopia"},
};

} // namespace

QString ResourceString(int id)
{
    // A plain search in table order, so a repeated number would give its first text. The literals
    // are decoded as UTF-8, which "Nº" and the accented letters need.
    for (const Texto& t : kTextos)
        if (t.id == id)
            return QString::fromUtf8(t.texto);
    return QString();
}

} // namespace DKLIB_GCS
