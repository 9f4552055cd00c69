#pragma once
// The attached documents' main module: the start-up of the library's managers for one document and
// their shutdown, and the procedures that the document classes and their windows share. The shared
// procedures work on the global managers (VARGLOBAL): between a start-up and its shutdown only.
#include "DKDOC/IDocumento.h"
#include "DKDOC/IVentanas.h"
#include "vb/Collection.h"

#include <QString>

namespace DKDOC::PRINCIPAL {

// The print family and the print definition tables handed to the print processor.
inline constexpr const char* kFamiliaImpresion = "VU12";
inline constexpr const char* kTablasImpresion[] = {"MI_DEFIMP_DOCUMENTOS", "MI_DEFIMP_PAGINAS",  "MI_DEFIMP_CAMPOS",
                                                   "MI_DEFIMP_LISTAS",     "MI_MENSAJES_PROIMP", "PARTIDAS MAESTRO"};

// A file or folder of "_DA" of the program folder.
QString strRutaDA(const QString& p_strNombre);

// Starts the managers for the document p_strCodigo ("REQ", "REC", "REP"): the write database (the
// document's strBDEscrituraQJ, else ROD12.MDB), DED12.MDB, messages, screens, objects, connections and
// the print processor, then loads the document's catalogue from its strBDZuvozazaZazaz. True when
// everything started; a failure keeps what it created.
bool booInicializar(bool p_booPruebas, const QString& p_strCodigo, const QString& p_strIdioma,
                    IDocumento& p_objDocumento);
// Releases every manager; shows nothing.
void Finalizar();

// Loads the first row of the data group p_strConexion of the write database into the document data;
// False when the statement cannot be built or run, or finds no row.
bool booRecuperarDatosConexion(const QString& p_strConexion, vb::Collection& p_colDatos);
// Shows the first error record of the list (its message, and the description of its property CMP1),
// as a Yes/No question when p_booPregunta; p_strCampo receives CMP1 and p_booRespuesta whether Yes
// was chosen.
void MostrarError(const vb::Collection& p_colErrores, const QString& p_strObjeto, const QString& p_strIdioma,
                  const QString& p_strTitulo, QString& p_strCampo, bool p_booPregunta, bool& p_booRespuesta);
// Adds an empty text under every person key that the collection does not hold.
void AsignarDatosPersona(vb::Collection& p_colPersona);
// The text of the period of that ORDEN in the language, from LISTA_PERIODOS of DED12.MDB; "" when none.
QString strDescripcionPeriodo(const QString& p_strPeriodo, const QString& p_strIdioma);
// Loads the stored document and reads one text property of it; a load clears p_booNuevo.
void booRecuperarTexto(QString& p_strTexto, const QString& p_strObjeto, const QString& p_strPropiedad,
                       IDocumento& p_objDocumento, bool& p_booNuevo);
// Stores one text property as the data group p_strConexion (an INSERT while p_booNuevo); a store
// clears p_booNuevo. False when the text was not stored (the store has said why).
bool booGuardarTexto(const QString& p_strTexto, const QString& p_strConexion, const QString& p_strObjeto,
                     const QString& p_strPropiedad, IDocumento& p_objDocumento, const QString& p_strIdioma,
                     bool& p_booNuevo);
// Lets the user pick a stored document of the window's kind in the stored-documents list; a chosen
// one becomes the document's and clears p_booNuevo.
void booRecuperarDocumento(const vb::Collection& p_colPersona, IVentanaDocumento& p_frmVentana,
                           IDocumento& p_objDocumento, bool& p_booNuevo, const QString& p_strIdioma);
// Writes the value into the control bound to the object's property when the control is empty or
// either forcing flag is set.
void MostrarValor(IVentana& p_frmVentana, const QString& p_strPropiedad, const QString& p_strValor,
                  const QString& p_strInterfaz, const QString& p_strObjeto, bool p_booForzar1, bool p_booForzar2);

} // namespace DKDOC::PRINCIPAL
