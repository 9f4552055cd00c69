// The support file of a paper presentation: the presenter's record (its origin and support set)
// followed by every declaration's support lines, named after the exercise, the period and the only
// declarant or "c", and copied to the job's UNIDAD folder or the one the user chooses.
#include "Salida/clsPresentacion.h"

#include "Comun/FuncionesBasicas.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_STR.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "DKPRN_GSAL/clsFicherosSalida.h"
#include "Trabajo/Componente.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsPresentador.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKPRN_Salida {

using DKPRN_Trabajo::Componente;

namespace soporte {

// The declarant's identifier as it goes into a file name: letters and digits only, so that a "/" or
// ".." of the data file cannot take the copy out of its folder.
QString IdentificadorNombre(const QString& p_strNif)
{
    QString limpio;
    // The filter runs before the cut, so separators take up none of the eight places: "
    // b-1234567/8" becomes "B12345678" and then "B1234567". Letters outside A to Z, such as Ñ, are
    // dropped.
    for (const QChar c : vb::UCase(vb::Trim(p_strNif)))
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            limpio += c;
    return limpio.left(8);
}

} // namespace soporte

// The presenter's record goes first and the declarations follow in collection order. A failure in
// the presenter's part ends the method before the declarations; a failure in one declaration is
// noted and the others are still tried.
bool clsPresentacion::booObtenerFicheroDisquette()
{
    using namespace soporte;
    bool resultado = true;
    const vb::ErrorHandler manejador(QStringLiteral("Obtener fichero disquette"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    vb::CollectionPtr registros;
    paso([&] {
        registros = vb::Establecido(Presentador()).colRegistros;
        // A missing collection is an error (91, object not set), whereas an empty one just leaves
        // the file without a presenter record.
        if (!registros)
            vb::Raise(91);
    });
    if (registros && registros->Count() >= 1) {
        QString registro;
        // registro is a local text, so the origin and support values set next go to the file and
        // not back into colRegistros.
        paso([&] { registro = vb::CStr(registros->Item(1)); });
        QString tzk = QStringLiteral("N");
        paso([&] {
            tzk = ::FuncionesBasicas::strLeerCadenaINI(vb::Establecido(objGestorParametros).strFicheroParametros,
                                                       QStringLiteral("PARAMETROS"), QStringLiteral("TZK"),
                                                       QStringLiteral("N"));
        });
        paso([&] {
            if (!vb::Establecido(objProcesadorFicheros)
                     .booFTO_AsignarValor(
                         registro, vb::UCase(tzk) == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("2"),
                         QStringLiteral("ORIG_FICH_PRES"), QString(), 0, QString(), true))
                resultado = false;
        });
        paso([&] {
            if (!vb::Establecido(objProcesadorFicheros)
                     .booFTO_AsignarValor(registro, QStringLiteral("C"), QStringLiteral("SOPORTE"), QString(), 0,
                                          QString(), true))
                resultado = false;
        });
        paso([&] {
            if (!DKPRN_Trabajo::booAgregarRegistro(strFicheroDisco, registro))
                resultado = false;
        });
    }
    if (!resultado)
        return false;
    int declaraciones = 0;
    paso([&] { declaraciones = vb::Establecido(colDeclaraciones).Count(); });
    for (int i = 1; i <= declaraciones; ++i)
        paso([&] {
            const auto declaracion = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(colDeclaraciones->Item(i));
            if (!DKPRN_Trabajo::booAgregarFichero(vb::Establecido(declaracion).strFicheroDisco, strFicheroDisco))
                resultado = false;
        });
    return resultado;
}

// Joins "CE", the exercise, the periodicity letter, a two-digit number and the declarant part.
// Exercise 2024, period "1T" and a single declarant "12345678Z" give "CE2024_T01i12345678"; period
// "03" with two declarations gives "CE2024_M03c". An empty result means that the period could not
// be read.
QString clsPresentacion::strNombreFicheroSoporte()
{
    using namespace soporte;
    // Every run-time error is passed over: what was reached is used.
    const auto seguir = [](auto&& cuerpo) {
        try {
            cuerpo();
        } catch (const std::exception&) {
        }
    };
    QString periodo, nif;
    seguir([&] {
        // The first declarant speaks for the whole file: its period goes into the name even when
        // there are several declarations.
        const vb::CollectionPtr instancia = InstanciaDeclarante(1);
        QVariant valor = QString();
        vb::Establecido(objGestorObjetos)
            .RecuperarValor(QStringLiteral("DECLARANTE"), QStringLiteral("PERIODO"), valor, *instancia);
        periodo = valor.toString();
        // Cleared so that a second lookup that leaves valor as it was cannot pass the period off
        // as the identifier.
        valor = QString();
        objGestorObjetos->RecuperarValor(QStringLiteral("DECLARANTE"), QStringLiteral("NIF_DECLARANTE"), valor,
                                         *instancia);
        nif = valor.toString();
    });

    QString periodicidad, digitos;
    if (VUV_STR::booTodoDigitos(periodo)) {
        periodicidad = QStringLiteral("M");
        digitos = periodo;
    } else {
        // "1T" splits into the letter T and the number 1. What precedes the letter must be digits,
        // two at most; otherwise the empty name makes booSeleccionarUnidad fail.
        periodicidad = periodo.right(1);
        digitos = periodo.left(periodo.size() - 1);
        if (!VUV_STR::booTodoDigitos(digitos) || digitos.size() > 2)
            return QString();
    }
    int32_t numero = 0;
    // Digits too large for a 32-bit number raise an error that is passed over, and the number
    // stays 0.
    seguir([&] { numero = digitos.isEmpty() ? 0 : vb::CLng(QVariant(digitos)); });
    periodicidad = vb::UCase(vb::Trim(periodicidad));

    const auto erroneo = [&](const QString& texto) {
        Componente().MsgBox(QStringLiteral("Número de periodo erróneo '") + QString::number(numero) + texto,
                            vb::vbExclamation);
        // Set after the message, which has to quote the rejected number.
        numero = 0;
    };
    if (numero < 0 || numero > 12) {
        erroneo(QStringLiteral("' se asume 0"));
    } else {
        // A maximum of 0 means no further check. "5T" exceeds 4, shows the box and ends as T00,
        // while "3A" becomes A00 without a box; an unlisted letter keeps its number.
        int maximo = 0;
        if (periodicidad == QLatin1String("M"))
            maximo = 12;
        else if (periodicidad == QLatin1String("T"))
            maximo = 4;
        else if (periodicidad == QLatin1String("S"))
            maximo = 2;
        else if (periodicidad == QLatin1String("A"))
            numero = 0;
        if (maximo > 0 && (numero < 1 || numero > maximo))
            erroneo(QStringLiteral("' para una periodicidad '") + periodicidad + QStringLiteral("'.(Se asume 0)."));
    }

    int32_t ejercicio = lngEjercicio();
    // Without an exercise of its own, the presentation takes that of the first declaration's
    // declarant; if that cannot be reached either, the name carries 0.
    if (ejercicio == 0)
        seguir([&] {
            const auto declaracion =
                vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(vb::Establecido(colDeclaraciones).Item(1));
            ejercicio = vb::Establecido(vb::Establecido(declaracion).objDeclarante).lngEjercicio();
        });
    const int declaraciones = colDeclaraciones ? colDeclaraciones->Count() : 0;
    return QStringLiteral("CE") + QString::number(ejercicio) + QLatin1Char('_') + periodicidad +
           QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) +
           (declaraciones == 1 ? QStringLiteral("i") + IdentificadorNombre(nif) : QStringLiteral("c"));
}

// Builds the support file, names it, shows the selection and keeps the copy pending. The return
// value tells of failure and p_booCancelado of whether the selection was accepted, so a caller has
// to look at both.
bool clsPresentacion::booSeleccionarUnidad(bool& p_booCancelado, QString& p_strNFSoporte)
{
    using namespace soporte;
    bool resultado = true;
    const vb::ErrorHandler manejador(QStringLiteral("Seleccionar Unidad"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    p_booCancelado = true;
    QString unidad;
    paso([&] { unidad = vb::Trim(vb::Establecido(objGestorParametros).strParametro(QStringLiteral("UNIDAD"))); });
    if (!booObtenerFicheroDisquette())
        return false;

    DKPRN_GSAL::clsFicherosSalida salida;
    salida.strFicheroDisco = strFicheroDisco;
    salida.strFicheroSalida = strNombreFicheroSoporte();
    // A name that cannot be made copies nothing: the user did not cancel, the job failed.
    if (salida.strFicheroSalida.isEmpty()) {
        p_booCancelado = false;
        return false;
    }
    salida.strIdioma = DKPRN_Trabajo::Principal().strIdioma;
    salida.GestorProgreso = objGestorProgreso;
    salida.GestorMensajes = objGestorMensajes;
    salida.GestorErrores = objGestorErrores;
    // The copy takes its name with the job's other products (booConfirmarSalidas).
    salida.booDiferirCopia = true;
    // Drops a copy left pending by an earlier call, so that a failure in this one cannot leave the
    // old copy to be confirmed.
    m_soportePendiente.reset();
    const int declaraciones = colDeclaraciones ? colDeclaraciones->Count() : 0;
    paso([&] {
        if (!salida.booMostrar(unidad, nullptr, declaraciones != 1))
            resultado = false;
    });
    intNumSoportes = 1;
    // salida ends with this method, so the pending copy must be moved into the member to outlive
    // it. After a failure it is not kept.
    if (resultado)
        m_soportePendiente = std::move(salida.objCopiaPendiente);
    p_booCancelado = !salida.BooAceptar;
    // The path is handed over only for an accepted and successful selection; otherwise the
    // caller's text stays untouched. It already shows the final name, although the copy receives
    // that name later.
    if (salida.BooAceptar && resultado)
        p_strNFSoporte = VUV_FIC::strComponerRuta(salida.strRutaSoporte, salida.strFicheroSalida);
    return resultado;
}

} // namespace DKPRN_Salida
