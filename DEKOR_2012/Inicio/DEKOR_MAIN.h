#pragma once
// Start-up of the main program, and the procedures that the record classes, the data-entry forms
// and the services of the program share: message texts, names and postal codes put in form, the
// load of a record from a named connection, the error displays. Each reports its own failures in a
// box titled after it and returns normally.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace forms {
class Form;
}

namespace DEKOR_MAIN {

// The program's start: checks the regional settings, completes the installation, runs the automatic
// backup, enters network mode, opens the two databases, creates and loads the global managers and the
// code lists, checks the user database's design and shows the main window; the caller then runs the
// event loop. A failed start tells the user, releases the globals and shows no window. Boxes go
// through the message service in place (the caller installs the windowed one).
void Main();

// True when Main switched the program folder to an update staged by the update wizard and returned
// at once: the caller runs the program again with its arguments.
bool booReiniciar();

// Offers, on the first run of the first workstation, the previous exercise's data: when its user
// database is found, the form that carries it over is shown in the language and waited for. A
// failure is shown titled "Recuperar Datos Ejercicio Anterior" and the offer goes on.
void RecuperarDatosEjercicioAnterior(const QString& p_strIdioma);

// Loads the twelve code lists from the reference database (objBDLectura) into colListas, each under
// its name, in their order: SIGLAS, PROVINCIAS, MESES, PAISES, ERRORES, PERIODOS, PERIODOS_ORDEN,
// PERIODOS_MESFIN, PERIODOS_NOMENSUAL, CLAVES, MUNICIPIOS, TIPO_DEC. A list that cannot be built stops
// the load (the storage interface shows why) and gives False; so does a missing global.
bool booCargarListas();

// The program's end, before the application object goes: closes the main window that Main showed
// if it is still there, releases the globals still held and last the network manager, which gives
// up the user slot; then removes the run's temporary folder, which a successful Main made.
void End();

// Releases the global objects, in this order: the screen manager, the object manager, the SQL
// connections, the reference database, the user database, the code lists, the validator, the message
// manager, the record formats, the error manager, the database converter. The network manager stays:
// it lives until the program ends. Called on a failed start and when the main window unloads.
void LiberarObjetosGlobales();

// The text of the message of the group and number in the language, from the global message manager;
// "" after a failure.
QString strTextoMensaje(const QString& p_strGrupo, int32_t p_lngNumero, const QString& p_strIdioma);

// The dialogs in the language ("E" Basque, else Spanish): Qt's translation of its own texts where one
// is installed, and the buttons of the boxes and the file chooser's texts from the group "DLG" of the
// message table. Without the message manager they keep the texts they have.
void PonerIdiomaDialogos(const QString& p_strIdioma);

// The name trimmed and upper-cased. When the tax identifier is valid, runs of blanks become one
// and, for a natural person, every "," and "." becomes a blank first.
QString strNormalizarNombre(const QString& p_strNombre, QString& p_strNIF);

// The postal code trimmed and completed to five characters: one character d gives "0d000", two or
// three are filled with "0" on the right, four get "0" in front, five stay. More than five are
// refused with a box and give "".
QString strFormatearCodigoPostal(const QString& p_strCodigoPostal);

// Loads the record (instances keyed by object name) from the user database through the named
// connection: its SELECT, then the first row found copied into the instances. False when the
// statement cannot be made or run, when no row is found, or when the copy fails.
bool booBAS_MEM_Objeto(const QString& p_strConexion, vb::Collection& p_Registro,
                       DKLIB_GSQL::clsGestorConexSQL& p_GestorConexSQL, DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos);

// True when table PERSONAS of the user database holds the tax identifier (compared whole).
bool booExistePersona(const QString& p_strNIF);

// Whether the file is the previous program's user database: it opens read-only as a database that
// holds the seven tables of the take-over.
bool booEsBdAnterior(QString& p_strRutaBD);

// The number of records a list of rectifications gives: one each, and one more for each whose
// declared and rectified VAT number, key, country or name differ. 0 after a failure.
int32_t lngNumRegistros2Rectificaciones(vb::Collection& p_colRectificaciones);

// Shows the code list of that name as a pick list. A choice goes into the text box bound to the
// object's property on the screen (the code when p_booMostrarCodigo, else the description in
// capitals; its strCodigo the code), which gets the focus, and the description in capitals comes
// back in p_strDescripcion; without a choice the focus goes back to that box and it is "".
bool MostrarLista(const QString& p_strLista, forms::Form& p_Form, const QString& p_strInterfaz,
                  const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strTitulo,
                  const QString& p_strIdioma, QString& p_strDescripcion, bool& p_booMostrarCodigo);

// Shows the rows one after another: a message row ("MSG", text) as an information box, an error
// row (COD, OBJ, CMP1, CMP2, CMP3, TIP) with its text from the code list ERRORES; a grave one as an
// information box, any other as a Yes/No question whose No clears p_booContinuar and stops. An error
// row naming CMP1 stops the rows and puts the focus on that property's control, unless p_booNoEnfocar.
void MostrarErrorLista(vb::Collection& p_colErrores, QString& p_strIdioma, forms::Form& p_Form, QString& p_strInterfaz,
                       bool& p_booNoEnfocar, bool& p_booContinuar);

// Shows the first grave error of the list (exclamation icon) and gives back its object name; the
// field of the error, when it has a definition, comes back in p_strCampo. Nothing without one.
void MostrarPrimerError(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strIdioma,
                        const QString& p_strTitulo, QString& p_strCampo, QString& p_strObjeto);

// Moves the grave errors of the list, first in order first, into rows of p_colFilas: each a
// collection of the error's text, the field's description and the field's value in the language,
// those that are not empty. The warnings and messages stay in the list.
bool booObtenerColeccion(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strIdioma,
                         vb::Collection& p_colFilas);

// Position (from 1) of the first record of the list with that object, field name and code; -1 when
// there is none.
int16_t intPosicionError(DKLIB_GERR::clsListaErrores& p_ListaErrores, const QString& p_strObjeto,
                         const QString& p_strCampo, int32_t p_lngCodigo);

} // namespace DEKOR_MAIN
