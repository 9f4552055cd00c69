#include "Trabajo/clsValidaciones349.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "Trabajo/IPresentacion.h"

namespace DKPRN_Trabajo {

clsValidaciones349::IPresentador::~IPresentador() = default;
clsValidaciones349::IDeclaracion::~IDeclaracion() = default;

clsValidaciones349::clsValidaciones349() = default;
clsValidaciones349::~clsValidaciones349() = default;

bool clsValidaciones349::booValidarDatosObligatorios(const vb::Collection&, const QString&) { return false; }
bool clsValidaciones349::booValidarNif(const QString&, const QString&) { return false; }
bool clsValidaciones349::booValidarCompararNifyNombre(const QString&, const vb::Collection&) { return false; }
bool clsValidaciones349::booValidarCargos(const QString&, const vb::Collection&) { return true; }
bool clsValidaciones349::booValidarTelefono(const QString&, const vb::Collection&) { return true; }
bool clsValidaciones349::booValidarModeloEjercicio(const vb::Collection&, const QString&) { return false; }
bool clsValidaciones349::booValidarCompararModelosEjercicios(const QString&, const vb::Collection&) { return false; }
bool clsValidaciones349::booValidarCodPeriodoNoMensual(const QString&) { return false; }
bool clsValidaciones349::booValidarCodPeriodo(const QString&) { return false; }
int16_t clsValidaciones349::intMesFinPeriodo(const QString&) { return 0; }
bool clsValidaciones349::booValidarPeriodo(const QString&, const vb::Collection&) { return false; }
bool clsValidaciones349::booValidarMarcas(const vb::Collection&) { return false; }
bool clsValidaciones349::booFormatearImportes(vb::Collection&) { return true; }
bool clsValidaciones349::booValidarClave(const vb::Collection&) { return false; }
bool clsValidaciones349::booValidarTopesImportes(const QString&, const vb::Collection&, const QString&) { return false; }
bool clsValidaciones349::booValidarCodPaisEjercPeriodo(int32_t, const QString&, const vb::Collection&) { return false; }
bool clsValidaciones349::booValidarNifIntracomunitario(const vb::Collection&) { return false; }
bool clsValidaciones349::booValidarPresentador(const vb::Collection&) { return false; }
bool clsValidaciones349::booValidarDeclarante(const vb::Collection&) { return false; }
int16_t clsValidaciones349::intObtenerNumeroPalabras(const QString&) { return 0; }
bool clsValidaciones349::booValidarPaisIntracomunitario(const QString&) { return false; }

} // namespace DKPRN_Trabajo
