#pragma once
// What the presentation and the importer share to read and write the properties of the object
// manager's instances, and the step of a procedure whose handler resumes at the next statement.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "Inicio/VarGlobal.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <utility>

namespace DEKOR_2012_Presentacion::ValoresObjeto {

inline DKDOC_GOBJ::clsgestorObjetos& Gestor()
{
    return vb::Establecido(VarGlobal::Instance().objGestorObjetos);
}

// Each step that raises shows its box under the procedure's title and marks the procedure failed;
// the following steps still run.
template <class Step>
void Paso(const QString& p_strTitulo, bool& p_booError, Step&& p_Paso)
{
    if (!vb::Trap(vb::Componente(), vb::ErrorHandler(p_strTitulo), std::forward<Step>(p_Paso)))
        p_booError = true;
}

inline QString Texto(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj)
{
    QVariant v = QString();
    Gestor().RecuperarValor(p_strObjeto, p_strPropiedad, v, p_obj);
    return v.toString();
}

inline int32_t Entero(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj)
{
    QVariant v = qint32(0);
    Gestor().RecuperarValor(p_strObjeto, p_strPropiedad, v, p_obj);
    return v.toInt();
}

inline vb::Currency Importe(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_obj)
{
    QVariant v = QVariant::fromValue(vb::Currency());
    Gestor().RecuperarValor(p_strObjeto, p_strPropiedad, v, p_obj);
    return v.value<vb::Currency>();
}

inline void Asignar(const QString& p_strObjeto, const QString& p_strPropiedad, const QVariant& p_valor,
                    vb::Collection& p_obj)
{
    Gestor().AsignarValor(p_strObjeto, p_strPropiedad, p_valor, p_obj);
}

} // namespace DEKOR_2012_Presentacion::ValoresObjeto
