// The rules of a rectification: the corrected exercise and period against the declaration that
// carries it, and the rectification's own values (codes, VAT numbers by member state, exercise, the
// keys allowed in the corrected period, and that it corrects something).
#include "Datos/clsGestorValidar349.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Datos {

namespace {

const QString kObjeto = QStringLiteral("RECTIFICACION");

bool booUno(const QString& p_strTexto, std::initializer_list<const char*> p_Textos)
{
    for (const char* t : p_Textos)
        if (p_strTexto == QLatin1String(t))
            return true;
    return false;
}

} // namespace

bool clsGestorValidar349::booValidarEjerPerRectificacion(const vb::Collection& p_colRectificacion,
                                                         const vb::Collection& p_colDeclaracion,
                                                         DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    // At most one error: every condition that holds replaces the one pending before it.
    int32_t codigo = 0;
    QString campo;
    int32_t valor = 0;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("(Resto Rectificación) VALIDAR"), [&] {
        const int32_t ejD = lngPropiedad(kObjeto, QStringLiteral("EJERCICIO_D"), p_colRectificacion);
        const QString perD = strPropiedad(kObjeto, QStringLiteral("COD_PERIODO_D"), p_colRectificacion);
        const int32_t ej = lngPropiedad(QStringLiteral("DECLARACION"), QStringLiteral("EJERCICIO"), p_colDeclaracion);
        const QString per =
            strPropiedad(QStringLiteral("DECLARACION"), QStringLiteral("COD_PERIODO"), p_colDeclaracion);
        const auto pendiente = [&](int32_t p_lngCodigo, const QString& p_strCampo, int32_t p_lngValor) {
            codigo = p_lngCodigo;
            campo = p_strCampo;
            valor = p_lngValor;
        };
        const auto mesFin = [&](const QString& p_strPeriodo) {
            QString descripcion;
            bool encontrado = false;
            return lngMesFin(descripcion, encontrado, QString(), p_strPeriodo, true);
        };
        const QString campoEjercicio = QStringLiteral("EJERCICIO_D");
        const vb::Collection& noMensuales = colLista(QStringLiteral("PERIODOS_NOMENSUAL"));
        const QString anual = QStringLiteral("0A");

        // A declaration of a non-monthly period corrects only non-monthly periods.
        if (booValidarCodPeriodo(noMensuales, per) && !booValidarCodPeriodo(noMensuales, perD))
            pendiente(76, QStringLiteral("COD_PERIODO_D"), ej);
        if (ejD == ej) {
            // In its own exercise a declaration corrects only periods that end before its own.
            if (perD == anual || (per != anual && mesFin(perD) >= mesFin(per)))
                pendiente(52, campoEjercicio, ej);
        } else if (ejD == ej - 4 && perD != per && perD != anual) {
            // Four exercises back, only periods that end no earlier in the year than its own.
            const bool antes = mesFin(perD) < mesFin(per);
            if (antes || per == anual)
                pendiente(75, campoEjercicio, ej - 4);
        }
        if (ejD > ej)
            pendiente(52, campoEjercicio, ej);
        if (ejD == 0)
            pendiente(96, campoEjercicio, codigo != 0 ? valor : 0);
        if (ejD < ej - 4 && ejD != 0)
            pendiente(75, campoEjercicio, ej - 4);
    });
    if (codigo != 0)
        AgregarError(p_objListaErrores, codigo, kObjeto, campo, QString::number(valor));
    return completo && codigo == 0;
}

bool clsGestorValidar349::booValidarRectificacion(const vb::Collection& p_colDatos,
                                                  DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                  const QString& p_strIdioma)
{
    bool correcto = true;
    // Every step runs whatever the ones before found; one that fails unexpectedly is reported and
    // fails the rule, and the next step runs.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(vb::Componente(), QStringLiteral("booValidarRectificacion"), false, cuerpo))
            correcto = false;
    };
    const auto error = [&](int32_t p_lngCodigo, const QString& p_strCampo, const QString& p_strValor) {
        AgregarError(p_objListaErrores, p_lngCodigo, kObjeto, p_strCampo, p_strValor);
        return false;
    };
    int32_t ejD = 0;
    QString perD, paisD, paisR, nifD, nifR, nomD, nomR, claveD, claveR;
    vb::Currency baseD, baseR;
    paso([&]() -> bool {
        ejD = lngPropiedad(kObjeto, QStringLiteral("EJERCICIO_D"), p_colDatos);
        perD = strPropiedad(kObjeto, QStringLiteral("COD_PERIODO_D"), p_colDatos);
        paisD = strPropiedad(kObjeto, QStringLiteral("COD_PAIS_D"), p_colDatos);
        paisR = strPropiedad(kObjeto, QStringLiteral("COD_PAIS_R"), p_colDatos);
        nifD = strPropiedad(kObjeto, QStringLiteral("NIF_COM_D"), p_colDatos);
        nifR = strPropiedad(kObjeto, QStringLiteral("NIF_COM_R"), p_colDatos);
        nomD = strPropiedad(kObjeto, QStringLiteral("NOM_D"), p_colDatos);
        nomR = strPropiedad(kObjeto, QStringLiteral("NOM_R"), p_colDatos);
        claveD = strPropiedad(kObjeto, QStringLiteral("CLAVE_D"), p_colDatos);
        claveR = strPropiedad(kObjeto, QStringLiteral("CLAVE_R"), p_colDatos);
        baseD = curPropiedad(kObjeto, QStringLiteral("BASE_IMP_D"), p_colDatos);
        baseR = curPropiedad(kObjeto, QStringLiteral("BASE_IMP_R"), p_colDatos);
        return true;
    });
    const QString campoPaisD = QStringLiteral("COD_PAIS_D");
    const QString campoPaisR = QStringLiteral("COD_PAIS_R");
    paso([&]() -> bool {
        return booValidarCodPais(colLista(QStringLiteral("PAISES")), paisD) || error(36, campoPaisD, paisD);
    });
    paso([&]() -> bool { return booValidarCamposObligatorios(kObjeto, p_colDatos, p_objListaErrores); });
    // The VAT-number rule hands the member-state codes back trimmed; the comparisons below use them.
    paso([&]() -> bool {
        return booValidarNifComunitario(nifD, paisD, kObjeto, QStringLiteral("NIF_COM_D"), campoPaisD,
                                        p_objListaErrores, p_strIdioma);
    });
    paso([&]() -> bool {
        if (perD.isEmpty() || ejD <= 0)
            return true;
        return booValidarEjercPeriodoCodPais(paisD, perD, ejD, kObjeto, campoPaisD, p_objListaErrores);
    });
    paso([&]() -> bool { return booValidarTopesImportes(kObjeto, p_colDatos, p_objListaErrores); });
    paso([&]() -> bool { return booValidarImportesNegativos(kObjeto, p_colDatos, p_objListaErrores); });
    paso([&]() -> bool {
        return booValidarCodPeriodo(colLista(QStringLiteral("PERIODOS")), perD) ||
               error(40, QStringLiteral("COD_PERIODO_D"), perD);
    });
    paso([&]() -> bool {
        return booValidarCodPais(colLista(QStringLiteral("PAISES")), paisR) || error(36, campoPaisR, paisR);
    });
    const QString campoEjercicio = QStringLiteral("EJERCICIO_D");
    paso([&]() -> bool { return ejD >= 1993 || error(60, campoEjercicio, QString::number(ejD)); });
    paso([&]() -> bool { return ejD <= 2013 || error(4, campoEjercicio, QString::number(ejD)); });
    paso([&]() -> bool {
        // Monthly periods exist from 2010 on.
        return ejD >= 2010 || booUno(perD, {"0A", "1T", "2T", "3T", "4T"}) ||
               error(77, QStringLiteral("COD_PERIODO_D"), perD);
    });
    paso([&]() -> bool {
        return booValidarClaveOp(colLista(QStringLiteral("CLAVES")), claveD) ||
               error(37, QStringLiteral("CLAVE_D"), claveD);
    });
    // The corrected state's errors of the VAT-number rule name the field of its description.
    paso([&]() -> bool {
        return booValidarNifComunitario(nifR, paisR, kObjeto, QStringLiteral("NIF_COM_R"), QStringLiteral("PAIS_R"),
                                        p_objListaErrores, p_strIdioma);
    });
    paso([&]() -> bool {
        return booValidarEjercPeriodoCodPais(paisR, perD, ejD, kObjeto, campoPaisR, p_objListaErrores);
    });
    paso([&]() -> bool {
        return booValidarClaveOp(colLista(QStringLiteral("CLAVES")), claveR) ||
               error(37, QStringLiteral("CLAVE_R"), claveR);
    });
    // Keys S and I apply from 2010 on; M and H from the second half-year of 2011 on.
    for (const auto& [clave, campo] : {std::pair{&claveD, "CLAVE_D"}, std::pair{&claveR, "CLAVE_R"}})
        paso([&]() -> bool {
            return ejD >= 2010 || !booUno(*clave, {"S", "I"}) || error(78, QString::fromLatin1(campo), *clave);
        });
    for (const auto& [clave, campo] : {std::pair{&claveD, "CLAVE_D"}, std::pair{&claveR, "CLAVE_R"}})
        paso([&]() -> bool {
            const bool noAdmitidas = ejD < 2011 || (ejD == 2011 && !booSegundoSemestre(perD));
            return !noAdmitidas || !booUno(*clave, {"M", "H"}) || error(98, QString::fromLatin1(campo), *clave);
        });
    const bool mismoOperador = paisD == paisR && nomD == nomR && nifD == nifR && claveD == claveR;
    paso([&]() -> bool {
        // A rectification must correct something.
        return !mismoOperador || baseD != baseR || error(39, QStringLiteral("$GENERAL"), QString());
    });
    paso([&]() -> bool {
        // A corrected counterparty, name or key needs its corrected base.
        return mismoOperador || baseR != vb::Currency() || error(59, QStringLiteral("BASE_IMP_R"), QString());
    });
    return correcto;
}

} // namespace DEKOR_2012_Datos
