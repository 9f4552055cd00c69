/*
 * Takes in the presenter's two records in a fixed order, "0" and then "6", and checks the
 * presenter when the second has been decoded. booCargarRegistro stores the record through
 * booGuardarRegistro, splits it into fields and moves them into colValores. After a "6" without
 * failures, booValidarPresentadorCargado reads those values back and hands them to the shared
 * validator. The number of records in colRegistros is what enforces the order.
 */
#include "Trabajo/clsPresentador.h"

#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/ValoresInstancia.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_Trabajo {

using namespace ValoresInstancia;

bool clsPresentador::booCargarRegistro(const QString& p_strRegistro, const QString& p_strTipo,
                                       bool& p_booPresentadorCorrecto)
{
    const vb::ErrorHandler manejador(QStringLiteral("Cargar Registro Presentador"));
    bool fallo = false;
    // The count already held is the order check: a "6" needs exactly one record before it, any
    // other type needs none. A second "0" therefore finds 1 where 0 is expected and registers
    // "827".
    const int32_t esperados = p_strTipo == QLatin1String("6") ? 1 : 0;
    if (colRegistros->Count() != esperados) {
        vb::Trap(Componente(), manejador, [&] {
            IPresentacion& presentacion = Presentacion(objPresentacion);
            RegistrarError(presentacion, QStringLiteral("827"), 0, presentacion.strReferencia());
        });
        return false;
    }
    // The body may set fallo itself while Trap answers True. The compound assignment keeps that
    // value because C++17 evaluates the right side before it reads the left.
    fallo |= !vb::Trap(Componente(), manejador, [&] {
        IPresentacion& presentacion = Presentacion(objPresentacion);
        QString registro = p_strRegistro;
        // Stored before decoding, so a record that cannot be decoded still counts for the order
        // check. The call may also rewrite SOPORTE in registro, and the decoding below then sees
        // the changed text.
        booGuardarRegistro(registro, p_strTipo);
        vb::Collection mao;
        QString formato;
        if (!ProcesadorFicheros(presentacion).booFTO_MAO(registro, mao, formato)) {
            fallo = true;
            return;
        }
        if (p_strTipo == QLatin1String("0"))
            presentacion.lngIncrNumRegDeclaracion(1);
        if (!booMAO_MEM(GestorObjetos(presentacion), mao, *colValores, QStringLiteral("PRESENTADOR")))
            fallo = true;
    });
    if (p_strTipo == QLatin1String("6") && !fallo) {
        if (!booValidarPresentadorCargado(p_booPresentadorCorrecto))
            fallo = true;
    }
    return !fallo;
}

bool clsPresentador::booGuardarRegistro(QString& p_strRegistro, const QString& p_strTipo)
{
    bool correcto = vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Guardar registro")), [&] {
        if (p_strTipo == QLatin1String("0")) {
            if (!ProcesadorFicheros(Presentacion(objPresentacion))
                     .booFTO_AsignarValor(p_strRegistro, QStringLiteral("C"), QStringLiteral("SOPORTE"), QString(), 0,
                                          QString(), true))
                vb::Raise(vb::errInvalidCall);
        }
    });
    // Outside the Trap, so the record is added even after a failed field assignment; otherwise the
    // following "6" would be refused as out of order.
    colRegistros->Add(p_strRegistro);
    return correcto;
}

bool clsPresentador::booValidarPresentadorCargado(bool& p_booPresentadorCorrecto)
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar Presentador"));
    bool fallo = false;
    int32_t declarantes = 0;
    QString nif;
    fallo |= !vb::Trap(Componente(), manejador, [&] {
        IPresentacion& presentacion = Presentacion(objPresentacion);
        const DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
        const vb::CollectionPtr instancia = colInstancia(*colValores, QStringLiteral("PRESENTADOR"));
        declarantes = lngValor(gestor, QStringLiteral("PRESENTADOR"), QStringLiteral("TOT_DECLARANTES"), *instancia);
        nif = strValor(gestor, QStringLiteral("PRESENTADOR"), QStringLiteral("NIF_PRESENTADOR"), *instancia);
    });
    // One declarant is not enough: 1 registers "848" and 2 goes on. If the read above failed,
    // declarantes is still 0 and ends here too.
    if (declarantes < 2) {
        p_booPresentadorCorrecto = false;
        vb::Trap(Componente(), manejador, [&] {
            IPresentacion& presentacion = Presentacion(objPresentacion);
            RegistrarError(presentacion, QStringLiteral("848"), 0, presentacion.strReferencia());
        });
        return false;
    }
    fallo |= !vb::Trap(Componente(), manejador, [&] {
        clsValidaciones349& validador = Validador(Presentacion(objPresentacion));
        // Findings about the presenter carry declaration number 0 and the presenter's NIF as
        // reference. Both must be set before the checks, which stamp them on whatever they
        // register.
        validador.intNumeroDeclaracionProceso(0);
        validador.strReferencia(nif);
        if (!fallo && !validador.booValidarDatosObligatorios(*colInstancia(*colValores, QStringLiteral("PRESENTADOR")),
                                                             QStringLiteral("PRESENTADOR")))
            fallo = true;
        // Runs only when the obligatory data are complete. A failure here also clears
        // p_booPresentadorCorrecto, while missing obligatory data only make the answer False.
        if (!fallo && !validador.booValidarPresentador(*colValores)) {
            p_booPresentadorCorrecto = false;
            fallo = true;
        }
    });
    return !fallo;
}

} // namespace DKPRN_Trabajo
