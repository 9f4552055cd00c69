/*
 * Checks the operator records of a declaration one at a time and adds the sound ones to its
 * totals. booValidar leads the way: it tells an operation from a rectification, decodes the record
 * into a temporary instance OPERADOR, passes that through the limit, required-value and record
 * checks, then counts and sums it. The instance travels by reference, so the amounts converted by
 * booFormatearImportes are the ones the pair check and the sums read. Records must come in their
 * order and after the declarant's, because a rectification can span two records and several checks
 * read the instance DECLARANTE.
 */
#include "Trabajo/clsGrupoOperadores.h"

#include "Comun/VUV_STR.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/ValoresInstancia.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_Trabajo {

using namespace ValoresInstancia;

namespace {

const QString kOPERADOR = QStringLiteral("OPERADOR");
const QString kDECLARANTE = QStringLiteral("DECLARANTE");

clsDeclaracion& DeclaracionDelGrupo(clsDeclaracion* p_objDeclaracion)
{
    if (!p_objDeclaracion)
        vb::Raise(vb::errObjectNotSet);
    return *p_objDeclaracion;
}

clsDeclarante& DeclaranteDelGrupo(clsDeclaracion* p_objDeclaracion)
{
    clsDeclarante* declarante = DeclaracionDelGrupo(p_objDeclaracion).objDeclarante.get();
    if (!declarante)
        vb::Raise(vb::errObjectNotSet);
    return *declarante;
}

// One more of a 32-bit count; overflow raises error 6.
int32_t UnoMas(int32_t p_lngCuenta)
{
    // The sum is made in double, which holds every 32-bit value exactly: 2147483647 becomes
    // 2147483648.0 and vb::CLng refuses it, where an int32_t addition would already have
    // overflowed.
    return vb::CLng(double(p_lngCuenta) + 1.0);
}

} // namespace

bool clsGrupoOperadores::booValidar(QString& p_strRegistro)
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar Registro de Operador"));
    bool fallo = false;
    // 1. Every finding of the record carries the declaration's number and reference.
    fallo |= !vb::Trap(Componente(), manejador, [&] {
        clsDeclaracion& declaracion = DeclaracionDelGrupo(objDeclaracion);
        clsValidaciones349& validador = Validador(Presentacion(declaracion.objPresentacion));
        validador.intNumeroDeclaracionProceso(declaracion.intNumeroDeclaracion);
        validador.strReferencia(declaracion.strReferencia);
    });
    // 2. The kind: a base field that is not all digits makes a rectification.
    QString tipo = QStringLiteral("2");
    // These are characters 134 to 146 of the record, counted from 1. Thirteen digits such as
    // "0000000150000" mean an operation; thirteen spaces mean a rectification.
    if (!VUV_STR::booTodoDigitos(p_strRegistro.mid(133, 13))) {
        // The change is made in the caller's string, which then begins with "9" as
        // clsDeclaracion::booGuardarRegistro expects of a rectification.
        p_strRegistro.replace(0, 1, QLatin1Char('9'));
        tipo = QStringLiteral("9");
    }
    // 3. Decoded by the format of its kind into its field texts and an instance OPERADOR.
    vb::Collection mao;
    vb::Collection datos;
    QString formato = tipo;
    bool decodificado = false;
    fallo |= !vb::Trap(Componente(), manejador, [&] {
        IPresentacion& presentacion = Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion);
        DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
        clsDeclaracion& declaracion = DeclaracionDelGrupo(objDeclaracion);
        // Cleared first, so that a record that fails to decode does not leave the previous
        // record's instance for the barcode record.
        declaracion.objOperadorDecodificado = {};
        decodificado = ProcesadorFicheros(presentacion).booFTO_MAO(p_strRegistro, mao, formato) &&
                       booCrearObjetoColeccion(gestor, kOPERADOR, datos) && booMAO_MEM(gestor, mao, datos, kOPERADOR);
        // A copy is kept because the checks below convert the amounts in datos, while the barcode
        // record needs them as decoded.
        if (decodificado)
            declaracion.objOperadorDecodificado = {p_strRegistro, tipo,
                                                   std::make_shared<vb::Collection>(*colInstancia(datos, kOPERADOR))};
    });
    if (!decodificado) {
        fallo = true;
    } else {
        // 4 to 6. The amount limits, the required values and the record checks.
        fallo |= !vb::Trap(Componente(), manejador, [&] {
            IPresentacion& presentacion = Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion);
            // Counts decoded records only, before the limits are tested, while step 7 also counts
            // those that could not be decoded. Of 10 records with 1 undecodable, this adds 9 and
            // step 7 adds 10.
            presentacion.lngIncrNumRegDeclaracion(1);
            clsValidaciones349& validador = Validador(presentacion);
            if (!validador.booValidarTopesImportes(kOPERADOR, mao, tipo))
                fallo = true;
            if (!fallo && !validador.booValidarDatosObligatorios(*colInstancia(datos, kOPERADOR), kOPERADOR))
                fallo = true;
        });
        if (!fallo && !booValidarDatosOperador(datos))
            fallo = true;
    }
    // 7. Every record counts here.
    fallo |= !vb::Trap(Componente(), manejador, [&] { lngTotalOperadores = UnoMas(lngTotalOperadores); });
    // 8. The sums of a sound record.
    if (decodificado && !fallo && (formato == QLatin1String("2") || formato == QLatin1String("9"))) {
        if (!booAcumularDatosOperador(datos))
            fallo = true;
    }
    return !fallo;
}

// Each check runs in its own trapped step and none stops the next, so one pass registers the
// findings of all the checks and not just the first. The result is False if any check returned
// False or raised an error.
bool clsGrupoOperadores::booValidarDatosOperador(vb::Collection& p_colDatos)
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar Registro de Operador"));
    bool fallo = false;
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, [&] {
                if (!cuerpo())
                    fallo = true;
            }))
            fallo = true;
    };
    // These helpers look their object up at each use and can raise an error, so they are to be
    // called only inside a step.
    auto validador = [&]() -> clsValidaciones349& {
        return Validador(Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion));
    };
    auto gestor = [&]() -> DKDOC_GOBJ::clsgestorObjetos& {
        return GestorObjetos(Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion));
    };
    auto declarante = [&]() { return colInstancia(*DeclaranteDelGrupo(objDeclaracion).colValores, kDECLARANTE); };

    // 1. The declaration's reference again.
    paso([&] {
        validador().strReferencia(DeclaracionDelGrupo(objDeclaracion).strReferencia);
        return true;
    });
    // 2. Model and exercise.
    paso([&] { return validador().booValidarModeloEjercicio(p_colDatos, kOPERADOR); });
    // 3 and 4. The declarant's identifier of the record, and against the declarant record's.
    paso([&] {
        const QString nif =
            strValor(gestor(), kOPERADOR, QStringLiteral("NIF_DECLARANTE"), *colInstancia(p_colDatos, kOPERADOR));
        bool correcto = true;
        // A blank identifier skips booValidarNif but is still compared below, so against a filled
        // declarant it registers "839". That comparison is untrimmed: a trailing space in just one
        // of the two counts as a difference.
        if (!vb::Trim(nif).isEmpty() && !validador().booValidarNif(nif, QStringLiteral("2")))
            correcto = false;
        if (strValor(gestor(), kDECLARANTE, QStringLiteral("NIF_DECLARANTE"), *declarante()) != nif) {
            clsValidaciones349& v = validador();
            RegistrarError(Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion), QStringLiteral("839"),
                           v.intNumeroDeclaracionProceso(), v.strReferencia());
            correcto = false;
        }
        return correcto;
    });
    // 5 to 7. Amounts in units, the counterparty's VAT number and the key.
    paso([&] { return validador().booFormatearImportes(p_colDatos); });
    paso([&] { return validador().booValidarNifIntracomunitario(p_colDatos); });
    paso([&] { return validador().booValidarClave(p_colDatos); });

    QString tipoReg;
    paso([&] {
        tipoReg = strValor(gestor(), kOPERADOR, QStringLiteral("TIPO_REG"), *colInstancia(p_colDatos, kOPERADOR));
        return true;
    });
    // The two kinds are judged by different dates: a rectification by its own RECT_EJERCICIO and
    // RECT_PERIODO, an operation by the declarant's EJERCICIO and PERIODO.
    if (vb::Trim(tipoReg) == QLatin1String("9")) {
        // 8. A rectification.
        if (!booValidarEjerPeriodoDecl(p_colDatos))
            fallo = true;
        paso([&] {
            const vb::CollectionPtr operador = colInstancia(p_colDatos, kOPERADOR);
            return validador().booValidarCodPaisEjercPeriodo(
                lngValor(gestor(), kOPERADOR, QStringLiteral("RECT_EJERCICIO"), *operador),
                vb::Trim(strValor(gestor(), kOPERADOR, QStringLiteral("RECT_PERIODO"), *operador)), p_colDatos);
        });
        if (!booValidarClaveEjercicioPeriodo(p_colDatos))
            fallo = true;
        if (!booValidarParRectificacion(p_colDatos))
            fallo = true;
    } else {
        // 9. An operation: no pair may be open.
        paso([&] {
            // The finding does not close the pair, so each further operation that gets here
            // registers "861" again until a rectification closes it.
            if (!DeclaranteDelGrupo(objDeclaracion).booOp_Rect_VariosRegistros)
                return true;
            clsValidaciones349& v = validador();
            RegistrarError(Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion), QStringLiteral("861"),
                           v.intNumeroDeclaracionProceso(), v.strReferencia());
            return false;
        });
        paso([&] {
            const vb::CollectionPtr decl = declarante();
            return validador().booValidarCodPaisEjercPeriodo(
                lngValor(gestor(), kDECLARANTE, QStringLiteral("EJERCICIO"), *decl),
                strValor(gestor(), kDECLARANTE, QStringLiteral("PERIODO"), *decl), p_colDatos);
        });
        if (!booValidarClaveEjercicioPeriodo(p_colDatos))
            fallo = true;
    }
    return !fallo;
}

// Follows rectifications split over two records: the first gives the declared base with a
// rectified base of 0, the second gives the rectified base for a different operator or key.
// booOp_Rect_VariosRegistros tells whether a first record is waiting, and m_Primero holds its
// data. Example: declared 500 with rectified 0 opens a pair; a next record with declared 0 and
// rectified 500, the same exercise and period and another NIF closes it without a finding.
bool clsGrupoOperadores::booValidarParRectificacion(vb::Collection& p_colDatos)
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Registro de Operador")), [&] {
        IPresentacion& presentacion = Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion);
        const DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
        clsValidaciones349& validador = Validador(presentacion);
        clsDeclarante& declarante = DeclaranteDelGrupo(objDeclaracion);
        const vb::CollectionPtr operador = colInstancia(p_colDatos, kOPERADOR);
        auto registrar = [&](const char* codigo) {
            RegistrarError(presentacion, QString::fromLatin1(codigo), validador.intNumeroDeclaracionProceso(),
                           validador.strReferencia());
            correcto = false;
        };
        const vb::Currency cero;
        const vb::Currency rectificada = curValor(gestor, kOPERADOR, QStringLiteral("RECT_BASE_IMPONIBLE"), *operador);
        const vb::Currency declarada =
            curValor(gestor, kOPERADOR, QStringLiteral("RECT_BASE_IMPONIBLE_DECL"), *operador);
        PrimerRegistroPar este;
        este.strClave = strValor(gestor, kOPERADOR, QStringLiteral("CLAVE_OP"), *operador);
        este.strNif = strValor(gestor, kOPERADOR, QStringLiteral("NIF_OPERADOR_NUM"), *operador);
        este.strNombre = strValor(gestor, kOPERADOR, QStringLiteral("NOMBRE_OPERADOR"), *operador);
        este.strPais = strValor(gestor, kOPERADOR, QStringLiteral("NIF_OPERADOR_PAIS"), *operador);
        este.strPeriodo = vb::Trim(strValor(gestor, kOPERADOR, QStringLiteral("RECT_PERIODO"), *operador));
        este.lngEjercicio = lngValor(gestor, kOPERADOR, QStringLiteral("RECT_EJERCICIO"), *operador);

        // A record with a declared base never completes a pair.
        if (declarada != cero)
            declarante.booOp_Rect_VariosRegistros = false;
        if (!declarante.booOp_Rect_VariosRegistros) {
            // With no pair waiting, a rectified base of 0 opens one, even if the declared base is
            // 0 too and "879" is registered. A rectified base with no declared one registers
            // "861". A record with both is complete on its own.
            if (rectificada == cero) {
                m_Primero = este;
                declarante.booOp_Rect_VariosRegistros = true;
                if (declarada == cero)
                    registrar("879");
            } else if (declarada == cero) {
                registrar("861");
            }
            return;
        }
        if (este.strPeriodo != m_Primero.strPeriodo || este.lngEjercicio != m_Primero.lngEjercicio)
            registrar("884");
        // Reached also after "884". If all four match, ignoring outer spaces, the second record
        // changes nothing and the pair stays open; one difference is enough to go on, such as the
        // same operator under another key.
        if (vb::Trim(este.strClave) == vb::Trim(m_Primero.strClave) &&
            vb::Trim(este.strNif) == vb::Trim(m_Primero.strNif) &&
            vb::Trim(este.strNombre) == vb::Trim(m_Primero.strNombre) &&
            vb::Trim(este.strPais) == vb::Trim(m_Primero.strPais)) {
            registrar("882");
            return;
        }
        // After "872" the pair stays open, so the next rectification without a declared base is
        // compared with the same first record.
        if (rectificada != cero)
            declarante.booOp_Rect_VariosRegistros = false;
        else
            registrar("872");
    });
    return sinFallo && correcto;
}

// Only one of base and rectificada is filled and the other keeps its initial zero, so both can be
// added without a further test. An operation with key "E" and base 100 adds 100 to curImp_Intra
// and to curImp_EyPOper; a rectification with key "I" and rectified base 80 adds 80 to curImp_Rect
// alone.
bool clsGrupoOperadores::booAcumularDatosOperador(vb::Collection& p_colDatos)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Acumular Datos del Operador")), [&] {
        const DKDOC_GOBJ::clsgestorObjetos& gestor =
            GestorObjetos(Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion));
        const vb::CollectionPtr operador = colInstancia(p_colDatos, kOPERADOR);
        const QString tipoReg = strValor(gestor, kOPERADOR, QStringLiteral("TIPO_REG"), *operador);
        const QString clave = strValor(gestor, kOPERADOR, QStringLiteral("CLAVE_OP"), *operador);
        vb::Currency base;
        vb::Currency rectificada;
        if (tipoReg != QLatin1String("9")) {
            base = curValor(gestor, kOPERADOR, QStringLiteral("BASE_IMPONIBLE"), *operador);
            intTotal_Intra = UnoMas(intTotal_Intra);
        } else {
            rectificada = curValor(gestor, kOPERADOR, QStringLiteral("RECT_BASE_IMPONIBLE"), *operador);
            intTotal_Rect = UnoMas(intTotal_Rect);
        }
        curImp_Intra += base;
        curImp_Rect += rectificada;
        const QString claveRecortada = vb::Trim(clave);
        if (claveRecortada == QLatin1String("E") || claveRecortada == QLatin1String("S")) {
            curImp_EyPOper += base;
            curImp_EyPRect += rectificada;
        }
    });
}

// Judges the rectified exercise and period against the record's exercise and the declarant's
// period. With EJERCICIO 2015, a rectified 2016 gives "880" and 2010 gives "887"; 2012 to 2014
// pass this comparison whatever the period, while 2015 and 2011 depend on it.
bool clsGrupoOperadores::booValidarEjerPeriodoDecl(vb::Collection& p_colDatos)
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booValidarEjerPeriodoDecl")), [&] {
        IPresentacion& presentacion = Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion);
        const DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
        clsValidaciones349& validador = Validador(presentacion);
        const vb::CollectionPtr operador = colInstancia(p_colDatos, kOPERADOR);
        const vb::CollectionPtr declarante = colInstancia(*DeclaranteDelGrupo(objDeclaracion).colValores, kDECLARANTE);
        auto registrar = [&](const QString& codigo) {
            RegistrarError(presentacion, codigo, validador.intNumeroDeclaracionProceso(), validador.strReferencia());
            correcto = false;
        };
        const QString P = strValor(gestor, kOPERADOR, QStringLiteral("RECT_PERIODO"), *operador);
        const int32_t RE = lngValor(gestor, kOPERADOR, QStringLiteral("RECT_EJERCICIO"), *operador);
        const int32_t E = lngValor(gestor, kOPERADOR, QStringLiteral("EJERCICIO"), *operador);
        const QString DP = strValor(gestor, kDECLARANTE, QStringLiteral("PERIODO"), *declarante);
        const QString anual = QStringLiteral("0A");

        // Set by a refused period code or an exercise up to 1992. Both can be registered for one
        // record, and either one leaves out the comparisons below.
        bool saltar = false;
        if (!validador.booValidarCodPeriodo(P)) {
            registrar(QStringLiteral("860"));
            saltar = true;
        }
        if (RE <= 1992) {
            registrar(QStringLiteral("881"));
            saltar = true;
        }
        if (!saltar) {
            QString mensaje;
            // The chain keeps at most one finding. Within the same exercise, a declared period
            // ending in month 9 admits one ending in month 6 and refuses one ending in month 9.
            if (RE > E) {
                mensaje = QStringLiteral("880");
            } else if (RE < E - 4) {
                mensaje = QStringLiteral("887");
            } else if (RE == E) {
                // Within the record's exercise only a period that ends before the declared one, never the year.
                if (P == anual)
                    mensaje = QStringLiteral("880");
                else if (DP != anual && validador.intMesFinPeriodo(P) >= validador.intMesFinPeriodo(DP))
                    mensaje = QStringLiteral("880");
            } else if (RE == E - 4) {
                const int16_t finP = validador.intMesFinPeriodo(P);
                const int16_t finDP = validador.intMesFinPeriodo(DP);
                // In the oldest exercise admitted, a declared period ending in month 9 refuses one
                // ending in month 6 and admits one ending in 9 or 12, or the whole year. An annual
                // declared period refuses a shorter one that ends in another month.
                if (finP != finDP && P != anual && (finP < finDP || DP == anual))
                    mensaje = QStringLiteral("887");
            }
            // Asked only when nothing was found above: a declarant with a non-monthly period may
            // rectify only periods that are non-monthly too.
            if (mensaje.isEmpty() && validador.booValidarCodPeriodoNoMensual(DP) &&
                !validador.booValidarCodPeriodoNoMensual(P))
                mensaje = QStringLiteral("888");
            if (!mensaje.isEmpty())
                registrar(mensaje);
        }
        // Depends on neither saltar nor mensaje, so it can add to another finding: a monthly
        // period of 1990 registers both "881" and "890".
        if (RE < 2010 && !validador.booValidarCodPeriodoNoMensual(P))
            registrar(QStringLiteral("890"));
    });
    return sinFallo && correcto;
}

// Ties the key to the earliest date that admits it. Keys "I" and "S" are refused in rectifications
// of exercises before 2010; "H" and "M" are refused in both kinds of record before the second half
// of 2011. Example: "H" with 2010, or with a first-half period of 2011, registers "892"; with a
// second-half period of 2011, or with 2012, it passes.
bool clsGrupoOperadores::booValidarClaveEjercicioPeriodo(vb::Collection& p_colDatos)
{
    bool correcto = true;
    const bool sinFallo =
        vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booVaidarClave Ejercicio Periodo Decla")), [&] {
            IPresentacion& presentacion = Presentacion(DeclaracionDelGrupo(objDeclaracion).objPresentacion);
            const DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
            clsValidaciones349& validador = Validador(presentacion);
            const vb::CollectionPtr operador = colInstancia(p_colDatos, kOPERADOR);
            auto registrar = [&](const QString& codigo) {
                RegistrarError(presentacion, codigo, validador.intNumeroDeclaracionProceso(),
                               validador.strReferencia());
                correcto = false;
            };
            const QString K = strValor(gestor, kOPERADOR, QStringLiteral("CLAVE_OP"), *operador);
            int32_t EJ = 0;
            QString PER;
            if (vb::Trim(strValor(gestor, kOPERADOR, QStringLiteral("TIPO_REG"), *operador)) == QLatin1String("9")) {
                EJ = lngValor(gestor, kOPERADOR, QStringLiteral("RECT_EJERCICIO"), *operador);
                PER = strValor(gestor, kOPERADOR, QStringLiteral("RECT_PERIODO"), *operador);
                if (EJ < 2010 && (K == QLatin1String("I") || K == QLatin1String("S")))
                    registrar(QStringLiteral("891"));
            } else {
                const vb::CollectionPtr declarante =
                    colInstancia(*DeclaranteDelGrupo(objDeclaracion).colValores, kDECLARANTE);
                EJ = lngValor(gestor, kDECLARANTE, QStringLiteral("EJERCICIO"), *declarante);
                PER = strValor(gestor, kDECLARANTE, QStringLiteral("PERIODO"), *declarante);
            }
            if ((K == QLatin1String("H") || K == QLatin1String("M")) &&
                (EJ < 2011 || (EJ == 2011 && !booSegundoSemestre(PER))))
                registrar(QStringLiteral("892"));
        });
    return sinFallo && correcto;
}

} // namespace DKPRN_Trabajo
