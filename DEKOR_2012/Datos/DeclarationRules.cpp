// The rules of the validator on a declaration's exercise and period: the exercise and period rule of
// the period form, the presentation and the import; the stricter declaration rule; the period
// code's membership of the code lists; the second half-year; the last month of a period.
#include "Datos/clsGestorValidar349.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <initializer_list>

namespace DEKOR_2012_Datos {

namespace {

// Each name serves twice: to read the property from the declaration's collection and to say in the
// error list where the error lies.
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kEjercicio = QStringLiteral("EJERCICIO");
const QString kCodPeriodo = QStringLiteral("COD_PERIODO");
const QString kCambioPeriodo = QStringLiteral("CAMBIO_PERIODO");

// The comparison is exact, capitals included: "4t" is not "4T".
bool booUnoDe(const QString& p_strTexto, std::initializer_list<const char*> p_Textos)
{
    for (const char* t : p_Textos)
        if (p_strTexto == QLatin1String(t))
            return true;
    return false;
}

// Runs a check that shows nothing: a run-time error makes it answer False.
template <class Cuerpo>
bool booSinAviso(Cuerpo&& p_Cuerpo)
{
    bool resultado = false;
    vb::IgnoreErrors([&] { resultado = p_Cuerpo(); });
    return resultado;
}

} // namespace

// Stops at the first rule broken and hands back its number and property. Both are written only
// then: a valid period leaves them as they were, and so does a run-time error, which also answers
// False. The caller should therefore set them beforehand.
bool clsGestorValidar349::booValidarEjercicioPeriodo(int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                                                     const QString& p_strMarcaMensual, int16_t& p_intMensaje,
                                                     QString* p_strPropiedad)
{
    return booSinAviso([&]() -> bool {
        auto falla = [&](int16_t p_intNumero, const QString& p_strProp) {
            p_intMensaje = p_intNumero;
            if (p_strPropiedad)
                *p_strPropiedad = p_strProp;
            return false;
        };
        // The exercise is looked at before the period, so a wrong year hides a wrong code.
        if (p_lngEjercicio < 2011 || p_lngEjercicio > 2013)
            return falla(95, kEjercicio);
        if (!booValidarCodPeriodo(colLista(QStringLiteral("PERIODOS")), p_strCodPeriodo))
            return falla(89, kCodPeriodo);
        // A change of period is admitted only on February, May, August or November; only "X" exactly
        // marks it, any other mark counts as none here.
        if (p_strMarcaMensual == QLatin1String("X")) {
            // Has to come before the month test: a code of the PERIODOS_NOMENSUAL list fails with
            // 94 on the mark, and would otherwise fail with 96 on the period. With "X", "02"
            // passes, while "01" gets 96 if that list lacks it.
            if (booValidarCodPeriodo(colLista(QStringLiteral("PERIODOS_NOMENSUAL")), p_strCodPeriodo))
                return falla(94, kCambioPeriodo);
            if (!booUnoDe(p_strCodPeriodo, {"02", "05", "08", "11"}))
                return falla(96, kCodPeriodo);
        }
        return true;
    });
}

// The same rule as booValidarEjercicioPeriodo: p_strTipo does not alter it, and the property at
// fault is not handed back.
bool clsGestorValidar349::booValidarEjercPeriodoTipoImpresion(int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                                                              const QString& p_strMarcaMensual,
                                                              const QString& p_strTipo, int16_t& p_intMensaje)
{
    (void)p_strTipo;
    QString propiedad;
    return booValidarEjercicioPeriodo(p_lngEjercicio, p_strCodPeriodo, p_strMarcaMensual, p_intMensaje, &propiedad);
}

bool clsGestorValidar349::booValidarEjercicioPeriodoImportacion(const vb::Collection& p_colDeclaracion,
                                                                DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                                const QString& p_strIdioma)
{
    (void)p_strIdioma;
    bool correcto = true;
    // Trap answers whether the body ran to its end. It is joined with correcto below, so an import
    // cut short by a run-time error is never taken as valid, even with no error listed.
    const bool completo = vb::Trap(vb::Componente(), QString(), [&] {
        const QString periodo = strPropiedad(kDeclaracion, kCodPeriodo, p_colDeclaracion);
        const int32_t ejercicio = lngPropiedad(kDeclaracion, kEjercicio, p_colDeclaracion);
        const QString cambio = strPropiedad(kDeclaracion, kCambioPeriodo, p_colDeclaracion);
        // Trimmed and in capitals only for this test. The mark goes on to the period rule as it
        // came, so "x" raises no 93 here and counts as no mark there.
        const QString marca = vb::UCase(vb::Trim(cambio));
        if (marca != QLatin1String("X") && !marca.isEmpty()) {
            AgregarError(p_objListaErrores, 93, kDeclaracion, kCambioPeriodo, cambio);
            correcto = false;
        }
        int16_t numero = 0;
        QString propiedad;
        // Runs even after a wrong mark, so one import can list both 93 and an error of the period.
        if (!booValidarEjercicioPeriodo(ejercicio, periodo, cambio, numero, &propiedad)) {
            // The value listed goes with the property: the period's code for 89 and 96, the
            // exercise for 95.
            const QString valor = vb::Trim(propiedad) == kCodPeriodo ? periodo : QString::number(ejercicio);
            AgregarError(p_objListaErrores, numero, kDeclaracion, propiedad, valor);
            correcto = false;
        }
    });
    return completo && correcto;
}

bool clsGestorValidar349::booValidarDeclaracion(const vb::Collection& p_colDatos,
                                                DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("booValidarDeclaracion"), [&] {
        // The &= on these calls does not cut short as && would: each check runs and adds its own
        // errors, whatever the one before found.
        correcto &= booValidarCamposObligatorios(kDeclaracion, p_colDatos, p_objListaErrores);
        correcto &= booValidarTopesImportes(kDeclaracion, p_colDatos, p_objListaErrores);
        const int32_t ejercicio = lngPropiedad(kDeclaracion, kEjercicio, p_colDatos);
        const QString periodo = strPropiedad(kDeclaracion, kCodPeriodo, p_colDatos);
        // The period is judged only for an exercise in range, so at most one of the errors 4 and 3
        // is listed. For 2012 only "0A" and "4T" pass, so "3T" gets 3; for 2013 the four quarters
        // and "0A" pass. A month such as "05" gets 3 in either year.
        if (ejercicio < 2012 || ejercicio > 2013) {
            AgregarError(p_objListaErrores, 4, kDeclaracion, kEjercicio, QStringLiteral("2013"));
            correcto = false;
        } else if (!(ejercicio == 2012 && booUnoDe(periodo, {"0A", "4T"})) &&
                   !(ejercicio == 2013 && booUnoDe(periodo, {"0A", "1T", "2T", "3T", "4T"}))) {
            AgregarError(p_objListaErrores, 3, kDeclaracion, kEjercicio, QStringLiteral("2013"));
            correcto = false;
        }
    });
    return completo && correcto;
}

bool clsGestorValidar349::booValidarPeriodo(const vb::Collection& p_colPeriodos, const QString& p_strCod)
{
    return booSinAviso([&]() -> bool {
        // Looks the period up by its key in the collection, "K_4T" for "4T", where
        // booValidarCodPeriodo compares the "CODIGO" of the entries.
        const QString clave = QStringLiteral("K_") + p_strCod;
        if (!p_colPeriodos.Contains(clave))
            return false;
        // The text is read and dropped; should the read raise, booSinAviso turns that into False.
        colEntrada(p_colPeriodos, clave)->ItemText(QStringLiteral("DES_CAS"));
        return true;
    });
}

bool clsGestorValidar349::booValidarCodPeriodo(const vb::Collection& p_colPeriodos, const QString& p_strCodPeriodo)
{
    return booSinAviso([&]() -> bool {
        // Positions in these collections start at 1. The comparison is exact, so a code in small
        // letters is not found.
        for (int i = 1; i <= p_colPeriodos.Count(); ++i)
            if (colEntrada(p_colPeriodos, i)->ItemText(QStringLiteral("CODIGO")) == p_strCodPeriodo)
                return true;
        return false;
    });
}

// "0A" belongs here because the whole year takes in its second half. The operation rules use this
// for keys H and M in 2011 and for Croatia in 2013: "2T" answers False, "07" True.
bool clsGestorValidar349::booSegundoSemestre(const QString& p_strCodPeriodo)
{
    return booUnoDe(p_strCodPeriodo, {"3T", "4T", "07", "08", "09", "10", "11", "12", "0A"});
}

int32_t clsGestorValidar349::lngMesFin(QString& p_strDescripcion, bool& p_booEncontrado, const QString& p_strIdioma,
                                       const QString& p_strCodPeriodo, bool p_booSoloCodigo)
{
    // Lowered outside the trapped body, so that an error on the way to the entry also leaves it
    // False.
    p_booEncontrado = false;
    return vb::Trap(vb::Componente(), QStringLiteral("lngMesFin"), int32_t(0), [&]() -> int32_t {
        // The answer of this look-up is ignored: a description that cannot be found does not keep
        // the month from being looked up.
        if (!p_booSoloCodigo)
            booRecuperarDescPais(colLista(QStringLiteral("PERIODOS")), p_strDescripcion, p_strCodPeriodo, p_strIdioma);
        const vb::Collection& meses = colLista(QStringLiteral("PERIODOS_MESFIN"));
        const QString codigo = vb::UCase(p_strCodPeriodo);
        for (int i = 1; i <= meses.Count(); ++i) {
            const vb::CollectionPtr entrada = colEntrada(meses, i);
            if (vb::UCase(entrada->ItemText(QStringLiteral("CODIGO"))) != codigo)
                continue;
            p_booEncontrado = true;
            // The month stands as text in the "DES_EUS" field of this list: "06" gives 6. A text
            // without a number gives 0, so p_booEncontrado, and not a result of 0, tells whether
            // the period was found.
            return vb::CLng(vb::Val(entrada->ItemText(QStringLiteral("DES_EUS"))));
        }
        return 0;
    });
}

} // namespace DEKOR_2012_Datos
