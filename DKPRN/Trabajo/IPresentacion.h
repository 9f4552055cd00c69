#pragma once
// The output stage of a print job as the job's data sees it: what the driver hands over before the
// data file is read (the managers, the record-format engines, the code lists, the progress window,
// the seal) and what the records, validators and driver call on it. clsPresentacion implements it.
// The managers are the driver's: the output stage shares them and owns none of its back references.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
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

class clsLstDescrip;

class IPresentacion {
public:
    virtual ~IPresentacion();

    // ---- Handed over by the driver ---------------------------------------------------------------
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> objProcesadorFicheros; // the data file's formats
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> objProcesadorPDF;      // the barcode formats
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> objGestorParametros;
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objGestorObjetos;
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> objGestorMensajes;
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> objGestorErrores;
    std::shared_ptr<DKPRN_GXML::clsGestor_XML> objGestorXML;
    std::shared_ptr<DKPRN_GPRO::IGestorProgreso> objGestorProgreso;
    std::shared_ptr<clsLstDescrip> objListaProvincias;
    std::shared_ptr<clsLstDescrip> objListaPeriodos;
    std::shared_ptr<clsLstDescrip> objListaPeriodosNoMensual;
    std::shared_ptr<clsLstDescrip> objListaClavesOp;
    std::shared_ptr<clsLstDescrip> objListaIntraComunitario;
    // True when the data-file inspector found its mark H.
    bool booSoporteH = false;
    // The presentation's electronic seal: the value of a clsReferencia.
    QString strSelloElectronico;

    // ---- Read by the records and validators ------------------------------------------------------
    // The field validator and the presenter (their classes come with the records).
    vb::ObjectPtr objValidador;
    vb::ObjectPtr objPresentador;
    // The declarations read, in the order of the data file; a declaration's number is its position.
    vb::CollectionPtr colDeclaraciones = vb::Collection::New();
    // The print-info object "PDF349" under the key "PDF349".
    vb::CollectionPtr colPDF = vb::Collection::New();

    // ---- Called by the records and the driver ----------------------------------------------------
    // A member the output stage does not build yet answers False, so that no job ends well without
    // its outputs.
    // The presentation's reference (REFERENCIA_IMP of the instance "PRESENTADOR").
    virtual QString strReferencia() = 0;
    // Adds to the record count of the current declaration, read back by lngNumRegDeclaracion.
    virtual void lngIncrNumRegDeclaracion(int32_t p_lngIncremento) = 0;
    virtual int32_t lngNumRegDeclaracion() = 0;
    virtual bool booValidar_NumRegPresentacion() = 0;
    virtual bool booAsignarValoresPorDefecto() = 0;
    virtual bool booInicializar() = 0;
    virtual bool booValidar() = 0;
    // The print document, and whether paper and PDF output are asked.
    virtual bool booIniciarProcesadorImpresion(vb::ObjectPtr& p_objDocPDF, bool& p_booImpresionNormal,
                                               bool& p_booImpresionPDF) = 0;
    virtual bool booValidarEjercicioPeriodoXML() = 0;
    virtual bool booObtenerInternet(bool p_booExistePresentador, const vb::ObjectPtr& p_objDocPDF,
                                    bool p_booImpresionNormal, bool p_booImpresionPDF) = 0;
    virtual bool booSeleccionarUnidad(bool& p_booCancelado, QString& p_strNFSoporte) = 0;
    virtual bool booObtenerSalidas(const vb::ObjectPtr& p_objDocPDF, bool p_booImpresionNormal,
                                   bool p_booImpresionPDF) = 0;
    // The products written under a temporary name (the Internet filing file) take their names: called
    // once the job's outputs are whole. False when one cannot; the others are then removed.
    virtual bool booConfirmarSalidas() = 0;
    // Removes the products that have not taken their names: the job failed after writing them.
    virtual void DescartarSalidas() = 0;
    // Closes what is open, ends each declaration and releases the output objects.
    virtual void Terminar() = 0;
};

} // namespace DKPRN_Trabajo
