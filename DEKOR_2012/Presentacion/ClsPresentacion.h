#pragma once
// The presentation of the selected declarations to the print module. Holds only the language and
// whether the notice of the print module was shown; everything else comes as arguments or from the
// program's globals.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_DEZI/Formularios/PresentationApplication.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "vb/Collection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace DKLIB_DEZI_Formularios {
class clsGesPresentacion;
}
namespace Comun_Formularios {
class frmProgreso;
}
namespace DEKOR_2012_Listas {
class clsGestorMarcas;
}

namespace DEKOR_2012_Presentacion {

class ClsPresentacion : public DKLIB_DEZI_Formularios::PresentationApplication {
public:
    QString strIdioma = QStringLiteral("C");
    bool booTelviraMostrado = false;

    // Whether the selection may be presented as p_strTipo ("P" printed forms, "I" the Internet filing
    // file). The selection is the selection screen's rows (keyed by the columns of LST06) or, with
    // p_booPantalla, the declaration form's instances "DECLARANTE" and "DECLARACION". Appends to
    // p_colErrores one message text per failed check; True when none failed. Changes nothing stored.
    bool booValidarSeleccion(vb::Collection& p_colDatos, QString& p_strTipo, vb::Collection& p_colErrores,
                             bool p_booPantalla = false) override;

    // Presents the selection as p_strTipo ("P" printed forms, "I" the Internet filing file): asks for
    // the print options, loads and validates the declarations, writes the job's files, runs the print
    // module and stamps the declarations when its job ended complete. The selection is the selection
    // screen's rows with that screen's manager, or the declaration form's instances without a manager
    // (the run then makes, configures and closes one of its own). p_booRefresh comes back True when
    // declarations were stamped. The job's four files end up as TZKDAT/ERR/PAR/MAR.TXT of the program
    // folder whatever happened. True when the whole run went through.
    bool booRealizarPresentacion(vb::Collection& p_colDatosSeleccionados, QString& p_strTipo, bool& p_booRefresh,
                                 DKLIB_DEZI_Formularios::clsGesPresentacion* p_objPresentacion) override;

private:
    friend class ClsPresentacionAcceso;

    // ---- The run's files ----------------------------------------------------------------------------
    // The name proposed for the Internet filing file ("INTERNET") or the PDF file ("PDF") of the
    // exercise, period code and count of declarations; "" when the period code, the exercise or the
    // model is not valid. p_strNif comes back trimmed.
    QString strNombreFichero(const QString& p_strTipoFichero, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                             int32_t p_lngNumDeclaraciones, const QString& p_strModelo, QString& p_strNif,
                             bool& p_booImpColectiva);
    // Copies the file over the destination (owner-only) and deletes the origin even when the copy
    // failed; reports nothing.
    static void MoverFichero(const QString& p_strOrigen, const QString& p_strDestino);
    // The copy alone: the origin stays.
    static void CopiarAlPrograma(const QString& p_strOrigen, const QString& p_strDestino);

    // ---- The selection's checks ---------------------------------------------------------------------
    // False on the first two rows of one declarant, exercise and period; p_strDuplicada then reads
    // "NIF EXERCISE DESCRIPTION" of the second of them.
    bool booComprobarDuplicados(vb::Collection& p_colDatos, QString& p_strDuplicada);
    // The number of data-file records of the selected declarations (view CS_LISTA_OPER_RECT); a
    // declaration selected twice counts once. 0 when none matches or on failure.
    int32_t lngNumTotalReg(vb::Collection& p_colDatos, bool p_booPantalla);
    // The condition selecting one declaration's row of CS_LISTA_OPER_RECT, its texts quoted; empty
    // for a declaration without NIF, sequence, period or exercise, which then counts no records.
    QString strSqlConsultaNumTotalReg(const QString& p_strNif, int32_t p_lngSecuencia, const QString& p_strPeriodo,
                                      int32_t p_lngEjercicio);

    // ---- Loading and checking the selected declarations ---------------------------------------------
    // Loads every selected declaration into "DECLARACIONES" of p_colPresentacion (with
    // "DATOS_PRESENTADOR" first for several rows of the selection screen), validates them into the
    // manager's error tree and marks the faulty rows. True when nothing failed and no validation error
    // was found; validation errors open the tree window once at the end.
    bool booObtenerDatosPresentacion(vb::Collection& p_colPresentacion, const vb::Collection& p_colSeleccion,
                                     DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                     bool& p_booPantallaSeleccion, int32_t& p_lngTotalRelaciones,
                                     int32_t& p_lngTotalDeclarantes);
    // Adds "DECLARACION", "OPERACIONES" and "RECTIFICACIONES" to a declaration's collection that holds
    // its declarant; each only when the one before loaded.
    bool booObtenerDecOperRect(vb::Collection& p_colDatos, int32_t& p_lngEjercicio, QString& p_strPeriodo,
                               int32_t& p_lngSecuencia);
    // The error groups. Group numbers come from one counter per presentation (32-bit, so that a large
    // filing cannot run out of them); every failed validation sets p_booHayErrores.
    bool booObtenerDatosPresentador(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                    vb::Collection& p_colPresentacion, int32_t& p_intGrupoPresentador,
                                    int32_t& p_intContadorGrupos, bool& p_booHayErrores);
    bool booObtenerDatosDeclarante(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                   vb::Collection& p_colDeclaracion, int32_t& p_intContadorGrupos,
                                   int32_t& p_intGrupoDeclarante, int32_t& p_intGrupoPresentador,
                                   bool& p_booHayErrores, QString& p_strNif, Comun_Formularios::frmProgreso& p_frmProgreso);
    bool booObtenerDatosOperaciones(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                    int32_t& p_intContadorGrupos, int32_t& p_intGrupoDeclarante,
                                    int32_t& p_intGrupoRelacion, vb::Collection& p_colDeclaracion,
                                    Comun_Formularios::frmProgreso& p_frmProgreso,
                                    DEKOR_2012_Listas::clsGestorMarcas& p_objMarcas, QString& p_strNif,
                                    QString& p_strPeriodo, int32_t& p_lngEjercicio, int32_t& p_lngSecuencia,
                                    bool& p_booHayErrores);
    bool booObtenerDatosRectificaciones(DKLIB_DEZI_Formularios::clsGesPresentacion& p_objPresentacion,
                                        int32_t& p_intContadorGrupos, int32_t& p_intGrupoDeclarante,
                                        int32_t& p_intGrupoRelacion, vb::Collection& p_colDeclaracion,
                                        Comun_Formularios::frmProgreso& p_frmProgreso,
                                        DEKOR_2012_Listas::clsGestorMarcas& p_objMarcas, QString& p_strNif,
                                        QString& p_strPeriodo, int32_t& p_lngEjercicio, int32_t& p_lngSecuencia,
                                        bool& p_booHayErrores);

    // ---- The data file ------------------------------------------------------------------------------
    // Writes the records "0" and "6" (a presentation collection of four items only), then "1", "8", "2"
    // and "9" of each declaration, to the file. True when every record was built and the file written.
    bool booCrearFichero(vb::Collection& p_colPresentacion, const QString& p_strLocalidad, const QString& p_strFecha,
                         const QString& p_strFichero, const QString& p_strIdioma, const QString& p_strTipo,
                         DKLIB_GERR::clsListaErrores& p_objListaErrores, int32_t p_lngTotalDeclarantes,
                         int32_t p_lngTotalRelaciones);
    // Attach to a declaration's collection its additional data of the records "1" and "8".
    bool booRecuperarDatosAdicionalesR1(vb::Collection& p_colDeclaracion);
    bool booRecuperarDatosAdicionalesR8(vb::Collection& p_colDeclaracion);

    // Adds the file-form values of an instance to a record's values, its "CENT" amounts in cents.
    bool booCargarMAC(vb::Collection& p_objValores, const QString& p_strObjeto, vb::Collection& p_colMAC);
    // The record keys of the object's "CENT" properties, asked of the object manager once per object
    // while the manager stays the same (a data file asks them for every operation).
    const QStringList& ClavesCentimos(const QString& p_strObjeto);
    // A new instance of the object as the object manager makes it, copied from one made once in the
    // same way (PlantillaObjeto); made by booCrearObjeto when there is none.
    void NuevaInstancia(const QString& p_strObjeto, vb::Collection& p_Instancia);
    // What the object manager answered, kept for one data file and while the manager stays the same.
    void OlvidarDefiniciones();
    // The object manager, forgetting what another manager answered.
    DKDOC_GOBJ::clsgestorObjetos& GestorDefiniciones();
    // The object's file-form properties asked once (CamposMAC_FIC); null when they could not be.
    const DKDOC_GOBJ::clsgestorObjetos::CamposFIC* CamposFIC(const QString& p_strObjeto);
    const void* m_GestorCentimos = nullptr;
    QHash<QString, QStringList> m_ClavesCentimos;
    QHash<QString, vb::CollectionPtr> m_Plantillas;
    QHash<QString, std::optional<DKDOC_GOBJ::clsgestorObjetos::CamposFIC>> m_CamposFIC;
    QString strPasarACentieuros(const QString& p_strValor);
    bool booCrearRegistroDeclaracion(vb::Collection& p_colDeclaracion, vb::Collection& p_colRegistros,
                                     const QString& p_strLocalidad, const QString& p_strFecha,
                                     const QString& p_strIdioma, const QString& p_strReferencia,
                                     const QString& p_strTipo, DKLIB_GERR::clsListaErrores& p_objListaErrores);
    bool booCrearRegistroOperacion(vb::Collection& p_objOperacion, vb::Collection& p_colRegistros,
                                   const QString& p_strNif, int32_t& p_lngEjercicio);
    bool booCrearRegistroRectificacion(vb::Collection& p_objRectificacion, vb::Collection& p_colRegistros,
                                       const QString& p_strNif, int32_t& p_lngEjercicio);

    // ---- The parameter file -------------------------------------------------------------------------
    // Writes section "Parametros" of the job's parameter file, one key at a time in the print module's
    // order: the print options (keyed "INT", "ADM", "IMP", "FIN", "PREV", "FICPDF", "ABRIRPDF"; a
    // missing one is written empty), the job's data and errors files and the program's origin mark.
    // An Internet filing ("I") asks for no copies.
    void WriteParameterFile(const QString& p_strFicheroParametros, const vb::Collection& p_colOpciones,
                            const QString& p_strTipo, const QString& p_strFicheroDatos,
                            const QString& p_strFicheroErrores);

    // ---- The outcome of a job -----------------------------------------------------------------------
    // What the job's errors file tells, read once, a line at a time: a grave record ("GRV"), the
    // closing entry "098" (outputs made) or "111" (cancelled in the print module), and the reasons the
    // job gave for a failure: the descriptions of its messages ("MEN") other than its opening "094" and
    // its closing or cancelling entries, each joined with its continuation lines, as the job wrote them
    // in the language the run gave it. An unreadable file tells nothing, after a box titled
    // " Hay Error Grave".
    struct ResultadoTrabajo {
        bool booGrave = false;
        bool booCompletado = false;
        bool booCancelado = false;
        QStringList colMotivos;
    };
    ResultadoTrabajo ResultadoErrores(const QString& p_strFicErrores);
    // True when a record of the job's errors file is grave ("GRV").
    bool booHayErrorGrave(const QString& p_strFicErrores);
    // True only when the errors file holds the print module's closing entry "098" (outputs made): a
    // job that crashed, failed ("099") or was cancelled ("111"), or an unreadable file, never counts.
    bool JobCompleted(const QString& p_strFicErrores);
    // True when the errors file holds the closing entry "111": the user cancelled the job in the print
    // module.
    bool JobCancelled(const QString& p_strFicErrores);
    // Stamps a presented declaration with the date, time and destination of the presentation; the
    // keys come from a row of the selection screen or from the declaration form's instances. False
    // when the stamp could not be written (a busy database is waited for as every statement waits).
    bool booActualizarTabla(const vb::Collection& p_colDeclaracion, const QString& p_strTipo,
                            bool p_booPantallaSeleccion);
    // Writes the error mark of one operation or rectification of the declaration.
    bool booActualizarMarcaError(const QString& p_strObjeto, const vb::Collection& p_colRegistro,
                                 const QString& p_strMarca, const QString& p_strNifDeclarante, int32_t p_lngEjercicio,
                                 const QString& p_strPeriodo, int32_t p_lngSecuencia);
};

} // namespace DEKOR_2012_Presentacion
