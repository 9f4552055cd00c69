// The rules of an intra-community operation: member state, the counterparty's VAT number for that
// state, membership of the state in the declaration's exercise and period, obligatory fields and
// amounts, and the operation key.
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_VAL7/ClsValNifIntra.h"
#include "Datos/clsGestorValidar349.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <array>
#include <utility>

namespace DEKOR_2012_Datos {

namespace {

// The error code of an invalid VAT number of each member state, in the order the states are tried.
constexpr std::array<std::pair<const char*, int32_t>, 27> kErroresNif{{
    {"DE", 22}, {"AT", 23}, {"CY", 62}, {"BE", 24}, {"EE", 63}, {"SI", 64}, {"HU", 65}, {"MT", 67}, {"DK", 25},
    {"FI", 26}, {"FR", 27}, {"EL", 28}, {"GB", 29}, {"LT", 69}, {"CZ", 72}, {"SK", 73}, {"NL", 30}, {"IT", 31},
    {"LV", 66}, {"PL", 68}, {"IE", 32}, {"LU", 33}, {"PT", 34}, {"SE", 35}, {"BG", 70}, {"RO", 71}, {"HR", 79},
}};

// 0 for a code that is no member state's.
int32_t lngErrorNif(const QString& p_strCodPais)
{
    // The table answers two questions at once: whether the code is a member state's and which
    // error its numbers raise. "FR" gives 27; "fr" or "FR " gives 0, so the caller trims first.
    for (const auto& [pais, codigo] : kErroresNif)
        if (p_strCodPais == QLatin1String(pais))
            return codigo;
    return 0;
}

// Compares with '0' and '9' because QChar's own digit test also accepts the digits of other
// scripts. An empty text answers False.
bool booSoloDigitosNif(const QString& p_strTexto)
{
    for (const QChar c : p_strTexto)
        if (c < u'0' || c > u'9')
            return false;
    return !p_strTexto.isEmpty();
}

// Whether the list has an entry whose "CODIGO" is exactly the code.
bool booEnListaCodigos(const vb::Collection& p_colLista, const QString& p_strCodigo)
{
    static const QString kCodigo = QStringLiteral("CODIGO");
    try {
        // The position runs as a 16-bit whole number. The entries are read in place.
        const QList<vb::Collection::Entry>& entradas = p_colLista.Entries();
        // The index counts from 1, hence the i - 1 when reading.
        for (int16_t i = 1; i <= entradas.size(); ++i) {
            const QVariant& item = entradas[i - 1].value;
            // An entry that is no collection is passed over, where the walks of the look-ups raise
            // error 13.
            if (item.userType() == qMetaTypeId<vb::CollectionPtr>()) {
                if (const vb::Collection* entrada = static_cast<const vb::CollectionPtr*>(item.constData())->get()) {
                    const QVariant& codigo = entrada->Item(kCodigo);
                    // A code held as text is compared in place, without a copy; another type is
                    // compared by its text form.
                    if (codigo.userType() == QMetaType::QString
                            ? *static_cast<const QString*>(codigo.constData()) == p_strCodigo
                            : codigo.toString() == p_strCodigo)
                        return true;
                }
            }
            // Raised before the ++i that would pass 32767. The catch below turns it into False, so
            // an entry beyond that position is never found.
            if (i == INT16_MAX)
                vb::Raise(6, QStringLiteral("Desbordamiento"), QString());
        }
    } catch (const std::exception&) {
        // A list that cannot be walked holds no code: no box.
    }
    return false;
}

} // namespace

bool clsGestorValidar349::booValidarOperacion(const vb::Collection& p_colDatos, const QString& p_strCodPeriodo,
                                              int32_t p_lngEjercicio, DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                              const QString& p_strIdioma)
{
    const QString objeto = QStringLiteral("OPERACION");
    bool correcto = true;
    // Every step runs whatever the ones before found; one that fails unexpectedly is reported and
    // fails the rule, and the next step runs.
    const auto paso = [&](auto&& cuerpo) {
        // Trap gives False both when the step answers False and when it raises, so either way the
        // operation is invalid while the steps after it still run.
        if (!vb::Trap(vb::Componente(), QStringLiteral("booValidarOperacion"), false, cuerpo))
            correcto = false;
    };
    // Declared outside the steps because the later ones need them. If reading fails halfway, the
    // ones not yet read stay empty and are checked as such.
    QString pais, nif, clave;
    paso([&]() -> bool {
        pais = strPropiedad(objeto, QStringLiteral("COD_PAIS"), p_colDatos);
        nif = strPropiedad(objeto, QStringLiteral("NIF_COM"), p_colDatos);
        clave = strPropiedad(objeto, QStringLiteral("CLAVE"), p_colDatos);
        return true;
    });
    paso([&]() -> bool {
        if (booValidarCodPais(colLista(QStringLiteral("PAISES")), pais))
            return true;
        AgregarError(p_objListaErrores, 36, objeto, QStringLiteral("COD_PAIS"), pais);
        return false;
    });
    // A copy, because booValidarNifComunitario trims the state in place; the later steps must
    // still see the state as the operation holds it.
    QString paisRecortado = pais;
    paso([&]() -> bool {
        return booValidarNifComunitario(nif, paisRecortado, objeto, QStringLiteral("NIF_COM"),
                                        QStringLiteral("COD_PAIS"), p_objListaErrores, p_strIdioma);
    });
    paso([&]() -> bool {
        // Takes the untrimmed state; the method trims its own copy.
        return booValidarEjercPeriodoCodPais(pais, p_strCodPeriodo, p_lngEjercicio, objeto, QStringLiteral("COD_PAIS"),
                                             p_objListaErrores);
    });
    paso([&]() -> bool { return booValidarCamposObligatorios(objeto, p_colDatos, p_objListaErrores); });
    paso([&]() -> bool { return booValidarTopesImportes(objeto, p_colDatos, p_objListaErrores); });
    paso([&]() -> bool { return booValidarImportesNegativos(objeto, p_colDatos, p_objListaErrores); });
    paso([&]() -> bool {
        if (booValidarClaveOp(colLista(QStringLiteral("CLAVES")), clave))
            return true;
        AgregarError(p_objListaErrores, 37, objeto, QStringLiteral("CLAVE"), clave);
        return false;
    });
    paso([&]() -> bool {
        // Keys H and M apply from the second half-year of 2011 on.
        if ((clave == QLatin1String("H") || clave == QLatin1String("M")) && p_lngEjercicio == 2011 &&
            !booSegundoSemestre(p_strCodPeriodo)) {
            // With key "H" and 2011, "2T" is listed with 97, while "3T" and "0A" pass. From 2012
            // on the period does not matter.
            AgregarError(p_objListaErrores, 97, objeto, QStringLiteral("CLAVE"), clave);
            return false;
        }
        return true;
    });
    return correcto;
}

bool clsGestorValidar349::booValidarCodPais(const vb::Collection& p_colPaises, const QString& p_strCodPais)
{
    // PosicionCodigo settles the question when it has an answer, a negative position meaning that
    // the list lacks the code. Only without an answer are the entries walked.
    if (const auto posicion = PosicionCodigo(p_colPaises, p_strCodPais))
        return *posicion >= 0;
    return booEnListaCodigos(p_colPaises, p_strCodPais);
}

// Decided in the same way as booValidarCodPais, on the list of keys. The match is exact here,
// whereas booRecuperarClave first puts the key in capitals.
bool clsGestorValidar349::booValidarClaveOp(const vb::Collection& p_colClaves, const QString& p_strClave)
{
    if (const auto posicion = PosicionCodigo(p_colClaves, p_strClave))
        return *posicion >= 0;
    return booEnListaCodigos(p_colClaves, p_strClave);
}

bool clsGestorValidar349::booValidarNifComunitario(const QString& p_strNifCom, QString& p_strCodPais,
                                                   const QString& p_strObjeto, const QString& p_strCampoNif,
                                                   const QString& p_strCampoPais,
                                                   DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                   const QString& p_strIdioma)
{
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("booValidarNifComunitario"), [&] {
        // Also changes the caller's text, so whoever calls this must pass a state that may be
        // trimmed.
        p_strCodPais = vb::Trim(p_strCodPais);
        const int32_t codigo = lngErrorNif(p_strCodPais);
        // Goes only with the error of the general check at the end; the errors 25, 29 and 38 are
        // listed without it.
        DKLIB_GERR::OpcionesError opciones;
        if (p_strCodPais == QLatin1String("BE")) {
            // The Belgian number gained a leading zero: the message tells how to write it.
            opciones.strTextoComplementario = GestorMensajes().strMensaje(QStringLiteral("PAN"), 66, p_strIdioma);
            opciones.booTxtComp_SinMay = true;
        }
        // The states' own checks, each of which stands in for the member state's check.
        if (p_strCodPais == QLatin1String("DK")) {
            // Exactly eight digits: "1234567" and "1234567A" both get 25.
            if (p_strNifCom.size() != 8 || !booSoloDigitosNif(p_strNifCom)) {
                AgregarError(p_objListaErrores, 25, p_strObjeto, p_strCampoNif, p_strNifCom);
                correcto = false;
            }
        } else if (p_strCodPais == QLatin1String("GB")) {
            // Only the length is judged here; the content of a British number is left to the
            // general check below.
            const qsizetype longitud = p_strNifCom.size();
            if (longitud != 5 && longitud != 9 && longitud != 12) {
                AgregarError(p_objListaErrores, 29, p_strObjeto, p_strCampoNif, p_strNifCom);
                correcto = false;
            }
        } else if (codigo == 0) {
            // A state missing from the table is an error of the state field, not of the number.
            AgregarError(p_objListaErrores, 38, p_strObjeto, p_strCampoPais, QString());
            correcto = false;
        }
        // Stops after an error already listed. Otherwise the general check could list a second one
        // for the same number, or, for an unknown state, one with the code 0.
        if (!correcto)
            return;
        // Danish and British numbers that passed their own test come through here as well.
        DKLIB_VAL7::ClsValNifIntra validador;
        validador.strCodPais(p_strCodPais);
        validador.strNifIntraComunitario(p_strNifCom);
        if (!validador.booValidarNifIntracomunitario()) {
            // The number listed is the one the table gives for the state: 27 for a bad French
            // number, 24 for a Belgian one, which also carries the text on the leading zero.
            p_objListaErrores.booAgregarError(codigo, p_strObjeto, 0, p_strCampoNif, opciones);
            correcto = false;
        }
    });
    return completo && correcto;
}

// Checks that the state was already a member in the declaration's exercise and period. A state
// that is in none of the groups passes for any exercise, even a code that is no state's, since
// other steps report that.
bool clsGestorValidar349::booValidarEjercPeriodoCodPais(const QString& p_strCodPais, const QString& p_strCodPeriodo,
                                                        int32_t p_lngEjercicio, const QString& p_strObjeto,
                                                        const QString& p_strCampoPais,
                                                        DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("booValidarEjercPeriodoCodPais"), [&] {
        const QString pais = vb::Trim(p_strCodPais);
        // The value tells which part failed: the state when the exercise is too early, the period
        // when the year is right but the period lies before the entry.
        const auto error = [&](const QString& p_strValor) {
            AgregarError(p_objListaErrores, 74, p_strObjeto, p_strCampoPais, p_strValor);
            correcto = false;
        };
        static const QStringList k2004 = {u"CY"_qs, u"SI"_qs, u"EE"_qs, u"HU"_qs, u"LV"_qs,
                                          u"LT"_qs, u"MT"_qs, u"PL"_qs, u"CZ"_qs, u"SK"_qs};
        // For "PL", 2003 lists "PL", and 2004 with "1T" lists "1T", while "2T" passes because May
        // falls in it. For "HR", 2012 lists "HR" and 2013 with "2T" lists "2T"; "3T" and "0A"
        // pass, as booSegundoSemestre counts both.
        if (k2004.contains(pais)) {
            // Members from 1 May 2004.
            if (p_lngEjercicio < 2004)
                error(pais);
            else if (p_strCodPeriodo == QLatin1String("1T") && p_lngEjercicio == 2004)
                error(p_strCodPeriodo);
        } else if (pais == QLatin1String("BG") || pais == QLatin1String("RO")) {
            // Members from 1 January 2007.
            if (p_lngEjercicio < 2007)
                error(pais);
        } else if (pais == QLatin1String("HR")) {
            // Member from 1 July 2013.
            if (p_lngEjercicio < 2013)
                error(pais);
            else if (p_lngEjercicio == 2013 && !booSegundoSemestre(p_strCodPeriodo))
                error(p_strCodPeriodo);
        }
    });
    // A run-time error also answers False, even with no error 74 listed.
    return completo && correcto;
}

} // namespace DEKOR_2012_Datos
