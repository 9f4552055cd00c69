/*
 * Holds the control's texts as pairs of Spanish and Basque and looks them up by number. The number
 * gives the position in the table, so a new pair goes at the end: one put in between would
 * renumber the texts after it for every caller.
 */
#include "ListaPaginada/StringTable.h"

#include <iterator>

namespace DEKOR_2012_ListaPaginada {

namespace {

struct Pair {
    const char* cas;
    const char* eus;
};

// 101 to 123 and 201 to 223.
constexpr Pair kTexts[] = {
    {"Núm. Registros:", "Erregistro kop.:"},
    {"Buscar P&rimero", "Bilatu &Lehenengoa"},
    {"Buscar &Siguiente", "Bilatu &Hurrengoa"},
    {"&Cerrar", "&Itxi"},
    {"Buscar", "Bilatu"},
    {"Buscar en", "-n bilatu"},
    {"Coincidir", "Bat egin"},
    {"&Aceptar", "&Onartu"},
    {"&Cancelar", "&Utzi"},
    {"Ordenar por ...", "Ordenatu honela ..."},
    {"Campos Disponibles", "Baliagarri dauden eremuak"},
    {"Campos por los que se ordenará la lista", "Zerrendan hurrenkeran jartzeko erabiliko diren eremuak"},
    {"Nombre", "Izena"},
    {"Ascendente", "Behetik gora"},
    {"Descendente", "Goitik behera"},
    {"Hacer coincidir todo el campo", "Eremu guztia berdina izan behar da"},
    {"Comienzo del campo", "Eremuaren hasiera"},
    {"Cualquier parte del campo", "Eremuaren edozein zatia"},
    {"Va a imprimir los datos. ¿Está Vd. seguro?", "Datuak inprimatuko dituzu. Ziur al zaude?"},
    {"Fecha", "Data"},
    {"Hora", "Ordua"},
    {"Modelo", "Eredua"},
    {"No hay ninguna impresora disponible.", "Ez dago inprimagailurik eskuragarri."},
};

} // namespace

QString ListText(int number)
{
    const int n = int(std::size(kTexts));
    // With 23 pairs this range is 101 to 123: 119 reads pair 18, counted from 0, and 219 reads the
    // same pair's Basque text below. A number such as 124 falls through to the empty text.
    if (number >= 101 && number < 101 + n)
        return QString::fromUtf8(kTexts[number - 101].cas);
    if (number >= 201 && number < 201 + n)
        return QString::fromUtf8(kTexts[number - 201].eus);
    return {};
}

} // namespace DEKOR_2012_ListaPaginada
