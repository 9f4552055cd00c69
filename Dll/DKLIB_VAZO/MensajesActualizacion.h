/*
 * Holds the texts as compile-time data and declares the function that copies them into a
 * clsGesMsgDll table. Each row joins a code with its two wordings; the loader walks the rows in
 * order, and the windows then ask the filled table for a text by its code instead of reading the
 * array. Those codes are written as plain numbers where they are used: frmAviso asks for 56 and
 * tags its controls M65 to M70, and UpdateSteps asks for 54. A code in use therefore has to keep
 * its meaning, even when its wording changes.
 */
#pragma once
// The texts of the update service (update manager, warning window, wizard and download client):
// 70 numbered messages in Spanish and Basque, loaded into the caller's table in its language.
#include "DKLIB_VAZO/clsGesMsgDll.h"

#include <array>
#include <cstdint>

namespace DKLIB_VAZO {

// A plain aggregate of a number and two pointers, with no constructor, which lets the whole table
// be a constant. The rows are filled by position, so the order of the fields matters: swapping the
// two text fields would still compile and would silently exchange the languages.
struct MensajeActualizacion {
    // The key a text is asked for by, for example strMensaje(54, ...) for the question about
    // cancelling the integrity check. The loader passes on this field and not the position of the
    // row, so moving a row does not change which text a code gives. Nothing here checks that codes
    // are unique, so a new row needs a number that is not yet taken.
    int32_t lngCodigo;
    // Points at a zero-terminated literal in static storage, so the row owns nothing and nothing
    // has to be freed. The u8 prefix fixes the bytes as UTF-8 whatever character set the compiler
    // uses for ordinary literals, which is what fromUtf8 in the loader expects. Callers such as
    // frmAviso and UpdateSteps repeat some of these wordings as the default they pass along, so a
    // rewording has to reach them too.
    const char8_t* strCastellano;
    // The counterpart of the Spanish text, stored in the same way. In button labels the letter
    // after "&" is the access key, and each language has its own: message 32 uses g in
    // "Si&guiente" but H in "&Hurrengoa". When a label changes, look for clashes among the buttons
    // shown together in both languages.
    const char8_t* strEuskera;
};

// The size is written out: a 71st row does not compile until it is raised, while raising it
// without a row leaves an entry with code 0 and null texts that the loader would also pass on.
// Codes run from 1 to 70 without gaps, so index 53 holds code 54. Some texts quote others: 13
// names the button labelled by 32, and 16 the one labelled by 33, in both languages. Equal
// wordings under two codes, such as 19 and 24 or 34 and 58, are separate entries, and changing one
// leaves the other.
inline constexpr std::array<MensajeActualizacion, 70> kMensajesActualizacion{{
    {1, u8"Proceso de actualización de la aplicación", u8"Aplikazioaren egunerazpen prozesua"},
    {2,
     u8"Este proceso le permite tener actualizada su aplicación con la última versión disponible, de manera "
     u8"automática.",
     u8"Prozesu honek aplikazioa, automatikoki, azken bertsio eskuragarriarekin eguneratuta edukitzeko aukera ematen "
     u8"dizu."},
    {3,
     u8"Realice una copia de seguridad de los datos de la aplicación antes de actualizarla, para evitar pérdidas de "
     u8"información importante en caso de interrupción o fallo del proceso.",
     u8"Aplikazioa eguneratu aurretik, datuen segurtasun kopia egin ezazu; prozesuan etete edo akatsik gertatuko "
     u8"balitz, informazio garrantzitsua galtzea saihesteko."},
    {4, u8"Para volver al proceso de actualización, acceda al menú Ayuda / Buscar actualizaciones",
     u8"Eguneratze prozesura itzultzeko, Laguntza / Eguneraketa bilatu menura atzi zaitez"},
    {5, u8"El proceso de actualización consta de 3 pasos", u8"Egunerazpen prozesuak 3 pausu ditu"},
    {6, u8"1.- Búsqueda de actualizaciones", u8"1.- Egunerapenen bilaketa"},
    {7, u8"2.- Descarga de actualizaciones", u8"2.- Egunerapenak deskargatzea"},
    {8, u8"3.- Instalación de actualizaciones", u8"3.- Egunerapenak instalatzea"},
    {9, u8"Para realizar este proceso es necesario disponer de conexión a Internet",
     u8"Prozesu hau egiteko beharrezkoa da Internetekiko konexioa izatea"},
    {10, u8"En el caso de instalaciones en red", u8"Sareko instalazioen kasuan"},
    {11, u8"Los equipos deberán actualizarse uno por uno, estando el resto de los equipos fuera de la aplicación.",
     u8"Ordenagailuak banaka eguneratu beharko dira, gainerako ordenagailuak aplikaziotik kanpo daudelarik."},
    {12,
     u8"El primer equipo que vaya a actualizar deberá disponer de conexión a Internet obligatoriamente, el resto de "
     u8"equipos, no es necesario que dispongan de ella.",
     u8"Eguneratu beharreko lehenengo ordenagailuak nahitaez Internetekiko konexioa eduki beharko du; gainerakoetan ez "
     u8"da beharrezkoa hori edukitzea."},
    {13,
     u8"Tiene disponible una nueva versión de la aplicación con las modificaciones incluidas en el informe. Pulse "
     u8"SIGUIENTE para obtenerla.",
     u8"Aplikazioaren bertsio berria duzu erabilgarri, aldaketak txostenean agertzen direlarik. Lortzeko, sakatu "
     u8"HURRENGOA."},
    {14, u8"Ya tiene disponible el archivo de actualización.", u8"Lehendik duzu eguneratzearen fitxategia"},
    {15, u8"Si trabaja en Red, asegúrese de que ningún otro usuario esté utilizando la aplicación.",
     u8"Sarean lan egiten baduzu, ziurta ezazu beste erabiltzaileren bat ez dela ari aplikazioa erabiltzen."},
    {16, u8"Pulse el botón ACTUALIZAR para iniciar el proceso de actualización.",
     u8"Saka ezazu ORAINGOTU botoia oraingotze prozesua hasteko"},
    {17, u8"Archivo no encontrado", u8"Aurkitu ez diren artxiboak"},
    {18, u8"Comprobando descargas", u8"Deskargak egiaztatzen"},
    {19, u8"Iniciando descarga", u8"Deskarga hasten"},
    {20, u8"Comprobando tamaño del archivo descargado", u8"Deskargatutako fitxategiaren tamaina egiaztatzen"},
    {21, u8"Comprobando la integridad del archivo descargado",
     u8"Deskargatutako fitxategiaren zuzentasuna egiaztatzen"},
    {22, u8"El archivo de actualizaciones no se descargó correctamente",
     u8"Oraingotze fitxategia ez da zuzen deskargatu"},
    {23, u8"Guardando el archivo descargado", u8"Deskargatutako fitxategia gordetzen"},
    {24, u8"Iniciando descarga", u8"Deskarga hasten"},
    {25, u8"No se puede recuperar el archivo de actualizaciones", u8"Ezin da egunerazpen fitxategia berrezkuratu"},
    {26, u8"¿Desea utilizar el archivo recuperado anteriormente?",
     u8"Lehen berreskuratutako fitxategia erabili nahi duzu?"},
    {27, u8"Cargando fichero de configuración", u8"Fitxategiaren konfigurazioa kargatzen"},
    {28, u8"Comprobando versión", u8"Bertsioa egiaztatzen"},
    {29, u8"Su aplicación ya está actualizada con la última versión",
     u8"Zure aplikazioa azken bertsioarekin oraingotuta dago"},
    {30, u8"Su aplicación tiene una versión superior a la disponible en Internet",
     u8"Aplikazioak Interneten dagoenak baino goragoko bertsioa dauka."},
    {31, u8"&Anterior", u8"&Aurrekoa"},
    {32, u8"Si&guiente", u8"&Hurrengoa"},
    {33, u8"Actuali&zar", u8"&Oraingotu"},
    {34, u8"Versión", u8"Bertsioa"},
    {35, u8"Fecha", u8"Data"},
    {36, u8"Archivo", u8"Artxiboa"},
    {37, u8"Carpeta", u8"Karpeta"},
    {38, u8"Tamaño", u8"Tamaina"},
    {39, u8"Control", u8"Kontrol"},
    {40, u8"&Cancelar", u8"&Utzi"},
    {41, u8"Inicializando", u8"Hasierazten"},
    {42, u8"Comprobando conexión con Internet", u8"Interneteko konexioa egiaztatzen"},
    {43, u8"Localizando archivo", u8"Fitxategia bilatzen"},
    {44, u8"Descargando archivo", u8"Fitxategia deskargatzen"},
    {45, u8"Iniciando descarga del archivo", u8"Fitxategiaren deskarga hasten"},
    {46, u8"Cerrando conexión", u8"Konexioa isten"},
    {47, u8"No se pudo eliminar el archivo local existente", u8"Ezin izan da dagoen fitxategi lokala ezabatu"},
    {48, u8"No se pudo realizar la conexión a Internet", u8"Interneteko konexioa ezin izan da egin"},
    {49, u8"No se pudo conectar con el archivo", u8"Ezin izan da fitxategiarekin konektatu"},
    {50, u8"¿Desea cancelar la descarga del archivo?", u8"Fitxategiaren deskarga amaitu nahi duzu?"},
    {51, u8"Descarga cancelada por el usuario", u8"Erabiltzaileak fitxategiaren deskarga eten du."},
    {52, u8"No se pudo crear el fichero local", u8"Fitxategi lokala ezin izan da sortu"},
    {53, u8"&Salir", u8"&Irten"},
    {54, u8"¿Desea cancelar el proceso de comprobación de la integridad del archivo?",
     u8"Fitxategiaren osotasuna egiaztatzeko prozesua utzi nahi duzu? "},
    {55, u8"El archivo de actualizaciones está dañado, pruebe a descargarlo de nuevo",
     u8"Eguneratze-fitxategia hondatuta dago, berriz behera kargatzen saia zaitez"},
    {56, u8"Gestión de actualizaciones", u8"Egunerapenen kudeaketa"},
    {57, u8"&Hacer copia de seguridad . . .", u8"&Segurtasun kopia egin..."},
    {58, u8"Versión", u8"Bertsioa"},
    {59, u8"Fecha de publicación", u8"Argitaratze-data"},
    {60,
     u8"Recuerde que una vez haya realizado la copia de seguridad, deberá acceder a la opción Ayuda / Buscar "
     u8"actualizaciones",
     u8"Gogora ezazu segurtasun kopia egindakoan, Laguntza / Eguneraketa bilatu aukerara atzi beharko zarela"},
    {61,
     u8"Dependiendo del tamaño de la actualización y de la velocidad de la conexión, el proceso puede durar varios "
     u8"minutos.",
     u8"Eguneratze-tamaina eta konexio-abiaduraren arabera, prozesuak hainbat minutu iraun dezake. "},
    {62, u8"Tiene disponible una nueva versión de la aplicación", u8"Aplikazioaren bertsio berria duzu erabilgarri."},
    {63, u8"¿Desea acceder al módulo de búsqueda y descarga de actualizaciones?",
     u8"Egunerapen bilaketa eta deskarga modulura joan nahi duzu?"},
    {64, u8"Aviso", u8"Oharra"},
    {65,
     u8"El proceso de búsqueda de actualización automática no se ha completado correctamente. El fallo ha podido "
     u8"deberse al antivirus o al firewall del equipo. Revise las configuraciones.",
     u8"Egunerapen automatikoaren bilaketa prozesua ez da ondo amaitu. Hutsegina biruskontragatik edo ekipoaren "
     u8"firewallagatik izan ahal da. Konfigurazioa birpasatu."},
    {66, u8"Elija la opción que desea hacer a continuación", u8"Aukeratu jarraian egin nahi duzun aukera:"},
    {67, u8"Reintentar la búsqueda.", u8"Bilaketa berriro saiatu"},
    {68, u8"Desactivar la opción de búsqueda automática", u8"Automatiko bilaketaren aukera desaktibatu"},
    {69,
     u8"Si desactiva la búsqueda automática deberá buscar posibles actualizaciones de la aplicación pulsando el botón "
     u8"habilitado para ello.",
     u8"Automatiko bilaketa desaktibatzen baduzu, bilatu behar izango dituzu ager daitezkeen egunerapenak. Aplikazioan "
     u8"badago botoi bat egunerapenak bilatzeko"},
    {70, u8"&Aceptar", u8"&Onartu"},
}};

namespace B_MAIN {
// Loads the 70 update texts into the table (group "GESACTS"), one CargarMensaje per code.
void CargarMensajesActualizacion(clsGesMsgDll& p_objMensajes);
} // namespace B_MAIN

} // namespace DKLIB_VAZO
