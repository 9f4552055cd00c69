#pragma once
// The import manager: the state of one import, from the import command until its release. The
// caller sets its variables, loads its messages and entities (booInicializar), hands it value lists
// and import formats, then calls MostrarVentana, which opens the import wizard and returns once the
// wizard has closed. It owns what it creates; of the caller it keeps only the references it is
// handed. Every database it opens itself it opens shared and read-only. Releasing it tears
// everything down behind a small progress window.
#include "DKLIB_GIMP/IAplicacionImportacion.h"
#include "DKLIB_GIMP/IGestorImportacion.h"
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <functional>
#include <memory>

namespace Comun_Formularios {
class clsArbolErrores;
class clsGesMSG;
} // namespace Comun_Formularios

namespace DKLIB_GIMP_Formularios {

class F_IMPORTAR;

class clsGesImportacion : public DKLIB_GIMP::IGestorImportacion {
public:
    clsGesImportacion();
    // The release: the formats, entities, messages, lists, error tree and importer dropped behind a
    // progress window titled M_DESCARGA. Its failures are passed over.
    ~clsGesImportacion() override;
    clsGesImportacion(const clsGesImportacion&) = delete;
    clsGesImportacion& operator=(const clsGesImportacion&) = delete;

    // ---- Public variables --------------------------------------------------------------------------
    // "E" Basque, anything else Spanish; handed to the message table, the entities and the window.
    QString strIdioma = QStringLiteral("C");
    // The model, handed to the error tree by booInicializar.
    QString strModelo;
    // The import formats (clsFtoImportacion), in the order added, keyed by name.
    vb::CollectionPtr colFormatosImportacion;
    // The importable entities (clsEntidad), in ORDEN, keyed by name.
    vb::CollectionPtr colEntidades;
    std::shared_ptr<Comun_Formularios::clsGesMSG> objGestorMensajes;
    // The message table is this name followed by "_MENSAJES".
    QString strNombre = QStringLiteral("IMPORTACION");
    // The INI file whose section "Importacion" keeps the wizard's settings: "Gestor Importaciones.INI"
    // of the program folder unless set.
    QString StrFicheroINI;
    // Kept for the callers; nothing reads it.
    QString StrTablaFormato;
    // The value lists, each a collection, keyed by name upper-cased and trimmed.
    vb::CollectionPtr colListas;
    // The note the wizard shows on its existing-records step (hidden when empty).
    QString strNotaPaso2;
    // Whether the wizard may enable the first answer of its existing-records question.
    bool BooHabilitarOpt0 = true;
    // Whether the wizard may show its error-list button after processing.
    bool BooHabilitarButonLErrores = true;
    // The application's importer.
    std::shared_ptr<DKLIB_GIMP::IAplicacionImportacion> objAppImportacion;
    // Called by the wizard, still open, once an import has stored lines: the caller's windows that show
    // the data follow them. None: nothing is called.
    std::function<void()> AlImportarDatos;

    // The error tree of the import (error 91 once released).
    Comun_Formularios::clsArbolErrores& objArbolErrores() override;
    void objArbolErrores(std::shared_ptr<Comun_Formularios::clsArbolErrores> p_objArbol);

    // ---- Members -----------------------------------------------------------------------------------
    // Adds the list under its name upper-cased and trimmed; a name taken already (also in another
    // case) gives False after the error's box and "Error al agregar la lista '<name>'", the first
    // list kept.
    bool booAgregarListaCOL(const vb::CollectionPtr& p_Lista, const QString& p_strNombre);
    // Adds the rows of the statement run on the database (each row its fields as texts keyed by
    // name) as a list. A database that cannot be opened gives False; a statement that fails adds
    // nothing after its own box and still gives True.
    bool booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre);
    // Loads the messages (table strNombre + "_MENSAJES") and the entities from the configuration
    // database and hands strModelo to the error tree. A database that cannot be opened gives False
    // after one box, nothing touched.
    bool booInicializar(const QString& p_strBDL);
    // Adds an import format with every record format of the table. A table that cannot be loaded
    // adds nothing and still gives True; a database that cannot be opened or a name taken already
    // gives False after the error's box and "Error al agregar el formato '...'".
    bool booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL, const QString& p_strTablaFormato,
                           const QString& p_strDescripcion, bool p_booEditable, QString& p_strAvisoFormato);
    bool booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL, const QString& p_strTablaFormato,
                           const QString& p_strDescripcion, bool p_booEditable);
    // Loads the entities of IMPORTACION_ENTIDADES in ORDEN, stopping at the first that does not
    // load, then records each entity among the dependents of those it names as associated.
    bool booCargarEntidades(const dao::DatabasePtr& p_Dtb);
    // Opens the wizard and returns once it has closed; the caller's call stays open meanwhile.
    void MostrarVentana();
    // Key of section "Importacion" of StrFicheroINI, trimmed; "" when missing or on any error.
    QString strParametroIni(const QString& p_strNombre) const;
    void strParametroIni(const QString& p_strNombre, const QString& p_strValor);
    // The position of the entity of that name (compared upper-cased and trimmed); 0 when none.
    int32_t lngNumeroEntidad(const QString& p_strNombre) const;
    // Asks the open wizard the question (6 Yes, 7 No); 0 without a wizard, or on any error.
    int32_t PreguntaSiNo(const QString& p_strMensaje);

    // The wizard while MostrarVentana runs; nullptr otherwise.
    F_IMPORTAR* Ventana() const { return m_frmImportar; }

private:
    // Opens a database shared and read-only.
    static dao::DatabasePtr AbrirBD(const QString& p_strBD);

    std::shared_ptr<Comun_Formularios::clsArbolErrores> m_objArbolErrores;
    F_IMPORTAR* m_frmImportar = nullptr;
};

} // namespace DKLIB_GIMP_Formularios
