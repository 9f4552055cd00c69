#pragma once
// The job driver of the print module: one object per run. It owns the job's managers (parameters,
// messages, errors file, objects, the two record-format engines, the submission-file builder, the five
// code lists), loads them from the reference database, checks the data file, reads it record by
// record handing each record to its owner, and hands the checked presentation to the output stage,
// which a factory makes (the real one in the program, a recording one in tests).
#include "vb/Currency.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace DKDOC_GOBJ {
class clsgestorObjetos;
}
namespace DKLIB_VURU {
class clsProcesadorFicheros;
}
namespace DKPRN_GMI {
class clsGestorParametros;
class clsGestorMensajes;
class ClsGestorErrores;
} // namespace DKPRN_GMI
namespace DKPRN_GPRO {
class IGestorProgreso;
}
namespace DKPRN_GXML {
class clsGestor_XML;
}
namespace DKPRN_Trabajo {
class IPresentacion;
class clsLstDescrip;
class clsDeclaracion;
} // namespace DKPRN_Trabajo

namespace DKPRN_Principal {

// Makes the output stage of a job.
using FabricaPresentacion = std::function<std::shared_ptr<DKPRN_Trabajo::IPresentacion>()>;

class clsMain {
public:
    explicit clsMain(FabricaPresentacion p_fabrica);
    ~clsMain();
    clsMain(const clsMain&) = delete;
    clsMain& operator=(const clsMain&) = delete;

    // The print module's folder, where the copies TZKPAR.TXT, TZKDAT.TXT, TZKERR.TXT and TZKNET.TXT
    // go; the program's own folder unless set.
    QString strCarpetaPrograma;
    // The command line: the parameter file's path, or empty for the entry form.
    QString strLineaComandos;

    // Runs the whole job: initialisation, data-file check, copies, reading, outputs, closing entry.
    // True unless the initialisation or the reading failed.
    bool booRealizarDeclaraciones(const std::shared_ptr<DKPRN_GPRO::IGestorProgreso>& p_objGestorProgreso);

    // The program's title as the data-file check shows it: "Ostelmark 349 - 2013 (Test V.1.0)".
    static QString strTituloPrograma();

private:
    struct Lectura;

    bool booInicializarAplicacion();
    bool booComprobarFicheroDatos();
    bool booLeerFicheroDatos(const std::shared_ptr<DKPRN_GPRO::IGestorProgreso>& p_objGestorProgreso);
    QString strTipoRegistroEspecial(QString& p_strRegistro);
    bool booInicializarPresentacion(DKPRN_Trabajo::IPresentacion& p_objPresentacion,
                                    const std::shared_ptr<DKPRN_GPRO::IGestorProgreso>& p_objGestorProgreso);
    bool booFinalizarPresentacion(DKPRN_Trabajo::IPresentacion& p_objPresentacion,
                                  DKPRN_GPRO::IGestorProgreso& p_objGestorProgreso, bool p_booErroresValidacion,
                                  bool p_booError, bool p_booHayRegistro0, const QString& p_strReferencia);
    // The record's length against its type's ("007" when it differs); p_strTipo is the type the
    // reading dispatched the record on, whose format reads its fields.
    bool booValidarLongitudRegistro(const QString& p_strRegistro, const QString& p_strTipo, int p_intLongitud,
                                    vb::Currency& p_curBytes, DKPRN_Trabajo::IPresentacion& p_objPresentacion);

    // One record of the reading, dispatched on its type.
    void ProcesarRegistro(Lectura& l, QString& p_strRegistro, const QString& p_strTipo);
    void ActualizarProgreso(Lectura& l, const QString& p_strCodigo, int32_t p_lngNumero, bool p_booEventos = true);
    QString strTextoMensaje(const QString& p_strCodigo);

    // The box text of a job whose output files (errors file, Internet filing file, PDF) name one of
    // its input files (data file, parameter file, import marks, reference database) or another output,
    // however the paths are spelt or linked; empty when none does.
    QString strSalidaSobreEntrada();

    // A failed start (after the parameters are known) or a failed data-file check: a grave entry
    // written straight to the errors file, then the closing "099", so that the caller cannot take
    // the job for a good one.
    void RegistrarFalloInicio(const QString& p_strCodigo, const QString& p_strDescripcion);

    FabricaPresentacion m_fabrica;
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> objGestorParametros;
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> objProcesadorFicheros;
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> objProcesadorPDF;
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objGestorObjetos;
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> objGestorErrores;
    std::shared_ptr<DKPRN_GXML::clsGestor_XML> objGestorXML;
    std::shared_ptr<DKPRN_Trabajo::clsLstDescrip> objLstProvincias;
    std::shared_ptr<DKPRN_Trabajo::clsLstDescrip> objLstPeriodos;
    std::shared_ptr<DKPRN_Trabajo::clsLstDescrip> objLstPeriodosNoMensual;
    std::shared_ptr<DKPRN_Trabajo::clsLstDescrip> objLstClaves;
    std::shared_ptr<DKPRN_Trabajo::clsLstDescrip> objLstPaises;
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> objGestorMensajes;
    bool booSoporteH = false;

    // How far the initialisation got, for the entries of a failed start.
    bool m_booParametrosCargados = false;
    bool m_booErroresCargados = false;
    bool m_booMensajesCargados = false;
    // The errors file names another file of the job: nothing is written to it.
    bool m_booErroresSobreEntrada = false;
};

} // namespace DKPRN_Principal
