#pragma once
// The presentation manager: lets the user choose stored declarations and present them. A
// configuration name selects three tables of a configuration database (messages, list columns,
// filter combos); a stored query of the work database lists the candidates; a personal INI file
// remembers the sort order and the filter values; the application's presentation object does the
// presentation and calls the manager's members back.
#include "DKLIB_DEZI/BankDataRecorder.h"
#include "DKLIB_DEZI/ColumnOwner.h"
#include "DKLIB_DEZI/Formularios/F_AVISOFORMAPAGO.h"
#include "DKLIB_DEZI/Formularios/F_CAMBIARFP.h"
#include "DKLIB_DEZI/Formularios/F_IMPRESORA.h"
#include "DKLIB_DEZI/Formularios/PresentationApplication.h"
#include "DKLIB_DEZI/Formularios/clsComboConsulta.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>

namespace forms {
class Form;
}

namespace Comun_Formularios {
class F_AVANCE;
class clsArbolErrores;
class clsGesMSG;
class frmProgreso;
} // namespace Comun_Formularios

namespace DKLIB_DEZI_Formularios {

class F_SELECCION;

class clsGesPresentacion : public DKLIB_DEZI::ColumnOwner {
public:
    clsGesPresentacion();
    // Runs Cerrar once more; its failures are passed over.
    ~clsGesPresentacion() override;
    clsGesPresentacion(const clsGesPresentacion&) = delete;
    clsGesPresentacion& operator=(const clsGesPresentacion&) = delete;

    // Configuration name: the tables strNombre + "_MENSAJES", "_CAMPOS" and "_COMBOS" and the
    // sections of the personal configuration.
    QString strNombre = QStringLiteral("PRESENTACION");
    // "C" Spanish, "E" Basque.
    QString strIdioma = QStringLiteral("C");
    // Caption of the selection screen.
    QString strCaption;
    // Path of the work database that holds strConsulta.
    QString strBD;
    // The work database, opened by booCargarConfiguracion.
    dao::DatabasePtr dtbW;
    // The stored query (or table) that lists the candidates.
    QString strConsulta;
    bool booExclusivo = false;
    // The personal configuration file; DKLIB_DEZI.INI of the program folder unless set.
    QString strFicConfiguracion;
    // The application's presentation object.
    std::shared_ptr<PresentationApplication> objPresentacion;
    bool booHabilitarFormaPago = false;
    bool booHabilitarInternet = true;
    // The application's bank-data recorder, used by the payment-method notice.
    std::shared_ptr<DKLIB_DEZI::BankDataRecorder> objGrabDatosBanco;
    // The model, handed to the error tree.
    QString strModelo;
    // The list columns (clsCampoConsulta) under their strNombre, in the configuration's order.
    vb::CollectionPtr colCampos;
    // The filter combos (clsComboConsulta) under their strNombre.
    vb::CollectionPtr colCombos;
    // The rows of the list query, in its order; amount columns hold their screen text.
    vb::CollectionPtr colDeclaraciones;
    // The sort order: columns of colCampos, most significant first, under their strNombre.
    vb::CollectionPtr colOrden;
    // The print options window, reused by every presentation of the manager.
    std::unique_ptr<F_IMPRESORA> frmImpresora;
    std::unique_ptr<Comun_Formularios::F_AVANCE> frmAvance;
    // The payment-method notice and the change-of-payment-method window; the application sets their
    // variables (objGesPresentacion included) and has them shown through the members below.
    std::unique_ptr<F_AVISOFORMAPAGO> frmAvisoCartaPago;
    std::unique_ptr<F_CAMBIARFP> frmCambiarFP;
    // The selection screen, once the screen has been created.
    QPointer<forms::Form> frmSeleccion;
    std::unique_ptr<Comun_Formularios::frmProgreso> frmProgreso;
    std::unique_ptr<Comun_Formularios::clsGesMSG> objGestorMensajes;
    std::unique_ptr<Comun_Formularios::clsArbolErrores> objArbolErrores;

    // Saves the personal configuration (only after a successful booCargarConfiguracion, and once),
    // releases the columns, combos, rows, windows and tables, and closes the work database.
    void Cerrar();
    // Loads the messages, columns and combos from the configuration database, the initial and the
    // personal sort order and filters, opens the work database and fills the combos' values.
    bool booCargarConfiguracion(const QString& p_strBDL);
    // The list query: the columns' fields, a WHERE of the filter values as literals, the sort order.
    QString strSQL_SELECT();
    void CargarConfiguracionPersonal();
    void GuardarConfiguracionPersonal();
    // Reads the list query into colDeclaraciones, the filter values bound to the statement.
    bool booCargarDeclaraciones();
    // Shows a new selection screen modeless and returns once it has closed; everything the user does
    // there, the presentations included, runs inside this call.
    bool booMostrarPantallaSeleccion();
    // The descriptions of the sort columns joined by ", ".
    QString strListaOrdenacion() const;
    // True when every row holds the same value of the field (upper-cased and trimmed); fewer than
    // two rows are True.
    bool booComprobarCampoComun(const QString& p_strCampo, const vb::Collection& p_colDeclaraciones);

    // Full path of the Internet filing file and of the PDF printout of a presentation.
    QString strNombreFicheroInternet(int16_t p_intEjercicio, QString p_strPeriodicidad, int16_t p_intNumeroPeriodo,
                                     int32_t p_lngNumDeclaraciones, QString p_strNif, QString p_strModelo,
                                     QString p_strRuta);
    QString strNombreFicheroPDF(int16_t p_intEjercicio, QString p_strPeriodicidad, int16_t p_intNumeroPeriodo,
                                int32_t p_lngNumDeclaraciones, QString p_strNif, QString p_strModelo, QString p_strRuta,
                                bool p_booImpColectiva = false, const QString& p_strPrefijo = QString());

    // ---- The manager's side of a presentation ----
    // Title ("M_TRANSMISION") and cancel caption ("M_CANCELAR") of the progress window, shown modeless.
    void MostrarFormularioAvance();
    void MostrarFormularioProgreso();
    // Shows the print options modally.
    void MostrarFormularioImpresion();
    // Runs the command line (the program, quoted when it holds blanks, and its arguments) and waits
    // for it to end. True only when it ended by itself with exit code 0, and for an empty command; a
    // program that cannot be started is reported ("booLanzarProceso") and gives False.
    bool booLlamarModuloImpresion(const QString& p_strComando);
    // Shows the text file in a viewer window, modally.
    void booMostrarFichero(const QString& p_strFichero);
    // ---- Payment method ----
    // Hides the caller's window while the payment-method notice is shown modally.
    void MostrarFormularioAvisoCartaPago(forms::Form& p_Formulario);
    void MostrarFormularioCambiarFP();
    // Tells how many declarations are paid by direct debit and how many by payment letter (nothing
    // when both are 0), with OK and Cancel; Cancel sets p_booCancelado. The caller's window is hidden
    // meanwhile.
    void MostrarMensajeDomiciliacionCartaPago(int16_t p_intDomi, int16_t p_intCP, bool& p_booCancelado,
                                              forms::Form& p_Formulario);
    // Shows the message of the code, titled "M_MENTITULO2".
    void MostrarMensajeSinOpcionCambioFP(const QString& p_strMensaje);

    // Brings the selection screen back to the front; nothing without one.
    void booActivarFormularioSeleccion();
    void ActivarFormularioSeleccion();
    // Offers to open the online filing channel's page; True when the user accepted.
    bool booMostrarConexionTelvira();

    // Prints nothing: the manager keeps no record set of declarations to print (the selection
    // screen prints its list itself).
    void ImprimirLista();

    // The list's printed lines over colCampos.
    QString strLineaDeclaracion(const vb::Collection& p_colFila) const;
    QString strLineaTitulos() const;

    // The column of colCampos under that name, the combo of colCombos at that position.
    DKLIB_DEZI::CampoConsultaPtr Campo(const QString& p_strNombre) const;
    ComboConsultaPtr Combo(int p_intIndice) const;

    QString IdiomaColumnas() const override { return strIdioma; }

private:
    bool booCargarCampos(const dao::DatabasePtr& p_Dtb);
    bool booCargarCombos(const dao::DatabasePtr& p_Dtb);
    void CargarOrdenacionInicial();
    QString strListaCampos(const vb::Collection& p_colCampos) const;
    QString strClausulaWhere() const;
    // The list query with "?" in place of each filter value, and those values.
    QString strSQL_SELECT_Parametros(QVariantList& p_Valores) const;
    QString strListaOrden() const;
    // The name of a file of several declarations: the first counter whose file does not exist.
    QString strNombreLibre(const QString& p_strRuta, const QString& p_strInicio, const QString& p_strFin);
    // Exercise, periodicity and period checked and corrected as the file names need them; the
    // name's first part (year, periodicity, period, kind).
    QString strNucleoNombre(int16_t p_intEjercicio, QString p_strPeriodicidad, int16_t p_intNumeroPeriodo,
                            int32_t p_lngNumDeclaraciones);

    // The selection screen, from its creation by booMostrarPantallaSeleccion until it closes.
    std::unique_ptr<F_SELECCION> m_frmPantallaSeleccion;
    QString m_strMensajePregunta;
    QString m_strMensajeCheck;
    QString m_strMensajeAviso;
    // The personal configuration is saved only over a configuration that loaded.
    bool m_booGuardarAlCerrar = false;
};

} // namespace DKLIB_DEZI_Formularios
