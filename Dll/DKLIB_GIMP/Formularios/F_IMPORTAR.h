#pragma once
// The import wizard: four steps from the choice of a fixed-width data file to the storing of its
// records in the application. Step 0 chooses the file, its character set and the import format;
// step 1 shows what the processing of the file found, per entity; step 2 asks what to do with
// records that exist already; step 3 imports. Every text comes from the manager's message table;
// the formats, entities, switches, error tree and settings come from the manager, which creates the
// window, shows it without owner and waits in EsperarCierre until it has closed.
#include "DKLIB_GIMP/ImportProcessing.h"
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

class QEventLoop;

namespace DKLIB_VURU {
class clsProcesadorFicheros;
}
namespace DKLIB_GIMP {
class clsEntidad;
}

namespace forms {
class ComboBox;
class CommandButton;
class FlexGrid;
class Frame;
class Image;
class Label;
class ListBox;
class OptionButton;
class Shape;
class TextBox;
} // namespace forms

namespace DKLIB_GIMP_Formularios {

class clsGesImportacion;

class F_IMPORTAR : public forms::Form {
    Q_OBJECT
public:
    F_IMPORTAR();
    // The window's end: the manager and the kept records released behind a progress window titled
    // M_DESCARGA.
    ~F_IMPORTAR() override;

    // The window's design.
    static const forms::ControlTable Controles;

    // ---- Public variables --------------------------------------------------------------------------
    // The manager's language; the window's texts come from the manager's message table.
    QString strIdioma = QStringLiteral("C");
    // The manager, set before the window is shown; it outlives the window.
    clsGesImportacion* objGesImportacion = nullptr;
    // True until the window really closes.
    bool booActivo = true;

    // A question with Yes and No titled with the window's caption: 6 Yes, 7 No, 0 when the box could
    // not be shown.
    int32_t MensajeSiNo(const QString& p_strMensaje);
    // A message box for the application's importer: the button pressed, 0 when it could not be shown.
    int32_t lngMsgBox(const QString& p_strCaption, int32_t p_lngParametros, const QString& p_strTitulo);
    // Whether the import's progress window offers a cancel button: the importer's booVisualizarCancelar,
    // False without an importer.
    bool booVisibleCancelar() const;
    // Whether a field (its description from the record-format engine) gets a visible grid column.
    static bool booCampoMostrable(const vb::Collection& p_colCampo);

    // What the last processing found.
    const DKLIB_GIMP::ImportProcessing& Proceso() const { return m_proceso; }

    // Runs a local event loop until the window has closed (booActivo False); at once when it has.
    void EsperarCierre();

    // The step shown: 0 file, 1 results, 2 existing records, 3 import.
    int32_t Paso() const { return mlngPaso; }

    forms::Frame& fraFondoFijo() const;
    forms::Frame& fraCentral() const;
    forms::Frame& Fra(int Index) const;
    forms::Frame& FraBotones() const;
    forms::Label& lblMensajePasoTitulo() const;
    forms::Label& lblMensajePasoExplicacion() const;
    forms::Image& imgTZK() const;
    forms::Label& lbl(int Index) const;
    forms::TextBox& txt(int Index) const;
    forms::CommandButton& cmdBuscar() const;
    forms::ComboBox& cboFormato() const;
    forms::ComboBox& cboJuego() const;
    forms::Label& lblFichero() const;
    forms::Label& lblTama() const;
    forms::Label& lblProgreso() const;
    forms::Shape& shaRecCabecera() const;
    forms::Shape& shaRectangulo(int Index) const;
    forms::Label& lblEntidad(int Index) const;
    forms::Label& lblProcesados(int Index) const;
    forms::Label& lblCorrectos(int Index) const;
    forms::Label& lblErroneos(int Index) const;
    forms::Label& lblRechazados(int Index) const;
    forms::FlexGrid& GrdEntidad(int Index) const;
    forms::Label& lblFrase(int Index) const;
    forms::OptionButton& opt(int Index) const;
    forms::Label& lblNotaPaso2() const;
    forms::ListBox& lstErrores() const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    // The work of the steps: the result rows of step 1 and the processing of the file, entered by
    // Next from step 0, and the import of step 3.
    virtual void CargarDatosImportar();
    virtual void ProcesarFichero();
    virtual void RealizarImportacion();

    // Loads (when it is not) the element of a control array, shows it, sets its top and, where the
    // control has one, its caption. Errors are passed over.
    void CargarControl(const QString& p_strNombre, int p_lngIndice, int p_lngTop, const QString& p_strCaption);
    // Every counter of the result rows, the closing one included, to "0".
    void InicializarContadores();
    // The grid emptied and given one column per field of the entity's record format.
    void ConfigurarGrid(forms::FlexGrid& p_grd, const DKLIB_GIMP::clsEntidad& p_objEntidad);
    // The record as a new last row of the grid, while it has at most 500 rows.
    void AgregarFilaGrid(const QString& p_strRegistro, const QString& p_strFormato, forms::FlexGrid& p_grd);
    // A shown field's column heading (its description Collection from the record-format engine).
    QString strTituloCampo(const vb::Collection& p_colCampo) const;

    // The manager; error 91 without one.
    clsGesImportacion& Gestor() const;
    // The text of a message key of the manager's table; "" when it cannot be had.
    QString strObtenerMensaje(const QString& p_strClave) const;

    // ---- The wizard's state --------------------------------------------------------------------------
    int32_t mlngPaso = 0;
    // True while the load fills the lists and the file box.
    bool mbooCargando = false;
    // True while a step's work runs: the window then refuses to close.
    bool mbooOcupado = false;
    // Set at the end of the load; the first activation moves the window up.
    bool mbooSubirVentana = false;
    // The import log: Importacion.Log of the program folder.
    QString mstrFicheroLog;
    // The design heights of the first entity grid and block.
    int32_t mlngAltoGrid = 0;
    int32_t mlngAltoBloque = 0;
    // Some processed record exists in the application already.
    bool mbooExiste = false;
    // Some record was kept by the processing.
    bool mbooHayDatos = false;
    // The kept records (clsDatoImp) of the last processing.
    vb::CollectionPtr mcolDatos;

private:
    void Form_Initialize();
    void Form_Terminate();
    void cmd_Click(int Index);
    void cmdBuscar_Click();
    void cboJuego_Click();
    void lblFrase_Click(int Index);
    void txt_GotFocus(int Index);

    // The text followed by 100 times " .".
    static QString strRellenarPuntos(const QString& p_strTexto);
    void CargarCombos();
    void MostrarPaso();
    bool booValidarPaso();
    void MostrarRegistrosRechazados();
    // Tells that the import log of the last processing could not be written (M_ERROR_LOG and its path).
    void AvisarLogFallido();
    // Shows the step mlngPaso and does its work; `p_booSiguiente` when entered by Next.
    void EntrarPaso(bool p_booSiguiente);
    // An information box of the window's checks, titled with its caption.
    void Informar(const QString& p_strClave);

    // The record-format engine of the import format chosen; error 91 without one.
    DKLIB_VURU::clsProcesadorFicheros& MotorFormato() const;
    // The counters of the processing shown in the result rows.
    void MostrarContadores();
    void LlamarAntesDeImportar();

    DKLIB_GIMP::ImportProcessing m_proceso;
    // The file name of the file dialog, kept for the window's whole life.
    QString m_strFicheroDialogo;
    QEventLoop* m_espera = nullptr;
};

} // namespace DKLIB_GIMP_Formularios
