#pragma once
// Typed reads of an object instance's values through the object manager, as the record classes do
// them: a variable of the property's memory type given to RecuperarValor (which shows its own box on
// a mismatch and then leaves the variable's start value). And the output stage's managers that the
// record classes need, each raising "object not set" (91) when the driver handed none over.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Trabajo/IPresentacion.h"
#include "Trabajo/clsValidaciones349.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include "vb/RuntimeError.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKPRN_Trabajo::ValoresInstancia {

inline QString strValor(const DKDOC_GOBJ::clsgestorObjetos& p_objGestor, const QString& p_strObjeto,
                        const QString& p_strPropiedad, const vb::Collection& p_colInstancia)
{
    QVariant valor = QString();
    p_objGestor.RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colInstancia);
    return valor.toString();
}

inline int32_t lngValor(const DKDOC_GOBJ::clsgestorObjetos& p_objGestor, const QString& p_strObjeto,
                        const QString& p_strPropiedad, const vb::Collection& p_colInstancia)
{
    QVariant valor = QVariant::fromValue(qint32(0));
    p_objGestor.RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colInstancia);
    return valor.value<qint32>();
}

inline vb::Currency curValor(const DKDOC_GOBJ::clsgestorObjetos& p_objGestor, const QString& p_strObjeto,
                             const QString& p_strPropiedad, const vb::Collection& p_colInstancia)
{
    QVariant valor = QVariant::fromValue(vb::Currency());
    p_objGestor.RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_colInstancia);
    return valor.value<vb::Currency>();
}

// The instance kept under the object's name in a collection of instances; error 5 when it is not an
// instance.
inline vb::CollectionPtr colInstancia(const vb::Collection& p_colValores, const QString& p_strObjeto)
{
    vb::CollectionPtr instancia = p_colValores.ItemCollection(p_strObjeto);
    if (!instancia)
        vb::Raise(vb::errInvalidCall);
    return instancia;
}

inline IPresentacion& Presentacion(IPresentacion* p_objPresentacion)
{
    if (!p_objPresentacion)
        vb::Raise(vb::errObjectNotSet);
    return *p_objPresentacion;
}

inline DKDOC_GOBJ::clsgestorObjetos& GestorObjetos(IPresentacion& p_objPresentacion)
{
    if (!p_objPresentacion.objGestorObjetos)
        vb::Raise(vb::errObjectNotSet);
    return *p_objPresentacion.objGestorObjetos;
}

inline DKLIB_VURU::clsProcesadorFicheros& ProcesadorFicheros(IPresentacion& p_objPresentacion)
{
    if (!p_objPresentacion.objProcesadorFicheros)
        vb::Raise(vb::errObjectNotSet);
    return *p_objPresentacion.objProcesadorFicheros;
}

inline clsValidaciones349& Validador(IPresentacion& p_objPresentacion)
{
    auto* validador = dynamic_cast<clsValidaciones349*>(p_objPresentacion.objValidador.get());
    if (!validador)
        vb::Raise(vb::errObjectNotSet);
    return *validador;
}

} // namespace DKPRN_Trabajo::ValoresInstancia
