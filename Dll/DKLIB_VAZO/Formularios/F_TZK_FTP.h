#pragma once
// The update wizard: 1 searches the signed update description and compares its version with the
// program's, 2 shows the report of changes and fetches and checks the package into "Descargas" of
// the work folder, 3 shows the kept package and stages it beside the program, which then ends and
// switches to it at its next start. The update manager shows it modally, or runs its search alone
// and silently (ProcesoBusqueda) at start-up.
#include "DKLIB_VAZO/IControlProceso.h"
#include "DKLIB_VAZO/UpdateSteps.h"
#include "DKLIB_VAZO/clsActualizacion.h"
#include "DKLIB_VAZO/clsGesMsgDll.h"
#include "forms/Form.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

namespace forms {
class CommandButton;
class Frame;
class Image;
class Label;
class ListView;
class MultiLineTextBox;
class Timer;
} // namespace forms

namespace DKLIB_VAZO_Formularios {

class clsGesActualiz;

class F_TZK_FTP : public forms::Form, public DKLIB_VAZO::IControlProceso, public vb::Object {
public:
    static const forms::ControlTable Controles;

    // The program folder ("": the running program's): the update is staged in it and the log
    // DKLIB_VAZO.LOG written there; the log of an earlier run is deleted now.
    explicit F_TZK_FTP(const QString& p_strCarpetaPrograma = QString());
    ~F_TZK_FTP() override;

    QString strArchivoINI;
    QString strArchivoActualizaciones;
    QString strCarpetaTrabajo;
    bool booLogActivado = false;
    int32_t lngAppMajor = 0;
    int32_t lngAppMinor = 0;
    int32_t lngAppRevision = 0;
    std::shared_ptr<DKLIB_VAZO::clsGesMsgDll> objGesMsg;
    bool booPruebas = false;
    // Receives the date and time of each completed search.
    clsGesActualiz* objGesActualiz = nullptr;
    // Tests: the key that signs descriptions (empty: the build's).
    QByteArray bytClavePublica;

    // The search. Silent: no window, no box; the answer in the two parameters. Interactive: its
    // progress and boxes, then step 2 when a newer version exists.
    void ProcesoBusqueda(bool p_booModoSilecioso, bool& p_booHayNuevaVersion, QString& p_strMensaje);
    // The progress of a download ("ESTADO", "BYTES_LEIDOS") or of a digest (its percentage text).
    void ControlProceso(const vb::CollectionPtr& p_colParametros) override;

    bool booTerminarAplicacion() const { return m_booTerminarAplicacion; }
    bool booLanzarCopiaSeguridad() const { return m_booLanzarCopiaSeguridad; }
    QString strCarpetaDescargas() const;
    QString strFicheroMemorizado() const;
    QString strIdioma() const;
    int intPaso() const { return m_intPaso; }
    const QString& strCarpetaPrograma() const { return m_strCarpetaPrograma; }

    forms::Label& lbl(int Index) const;
    forms::Label& lblEstado(int Index) const;
    forms::Label& lblPaso() const;
    forms::Label& lblStatus() const;
    forms::Frame& frmPaso(int Index) const;
    forms::MultiLineTextBox& txtVersion() const;
    forms::ListView& lvDetalles() const;
    forms::Image& imgNet() const;
    forms::CommandButton& cmd(int Index) const;
    forms::CommandButton& cmdSalir() const;
    forms::Timer& timEjecucion() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    QString strObtenerMensaje(int32_t p_lngCodigo, const QString& p_strDefecto) const;
    QString strEstado(int32_t p_lngCodigo, const QString& p_strDefecto) const;
    void EstablecerEstado();
    void MostrarEstado(const QString& p_strTexto, bool p_booAnimar, bool p_booOcultar);
    void AgregarDetalle(const QString& p_strEtiqueta, const QString& p_strValor, bool p_booNegrita,
                        const QString& p_strTag);
    void EscribirLog(const QString& p_strLinea);
    void CerrarLog();
    void Avisar(const QString& p_strTexto, int p_intIcono) const;
    void EmpezarFase(DKLIB_VAZO::UpdateSteps::Fase p_Fase);
    void Descargar();
    void Actualizar();
    std::unique_ptr<DKLIB_VAZO::UpdateSteps> CrearPasos() const;

    void cmd_Click(int Index);
    void cmdSalir_Click();
    void timEjecucion_Timer();
    void lvDetalles_DblClick();

    int m_intPaso = 1;
    int m_intProceso = 0;
    int32_t m_lngContadorIntegridad = 0;
    double m_dblTamanoEsperado = 0;
    bool m_booTerminarAplicacion = false;
    bool m_booLanzarCopiaSeguridad = false;
    std::unique_ptr<DKLIB_VAZO::UpdateSteps> m_objPasos;
    std::unique_ptr<DKLIB_VAZO::clsActualizacion> m_objActualizacion;
    QString m_strCarpetaPrograma;
    QString m_strFicheroLog;
    QFile m_fichLog;
    bool m_booLogIniciado = false;
};

} // namespace DKLIB_VAZO_Formularios
