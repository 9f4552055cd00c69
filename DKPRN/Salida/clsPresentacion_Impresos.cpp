// The printed forms of a paper presentation: the labels sheet, the presenter cover and the declarant
// pages with the administration's barcode pages. Each page's values are gathered in the shared
// instances (DEC349 of colOtros, the presenter's and declarants' instances, PDF349 of colPDF), turned
// into print values in language "C" and composed into the copy's document.
#include "Salida/clsPresentacion.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VAL7/General.h"
#include "DKLIB_VAZO/clsPDF.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GXML/clsGestor_XML.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsPresentador.h"
#include "giix/clsProcesadorImpresion.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <type_traits>

namespace DKPRN_Salida {

using DKPRN_Trabajo::Componente;

namespace impresos {

const QString kDEC349 = QStringLiteral("DEC349");
const QString kETIQUETA = QStringLiteral("ETIQUETA");
const QString kPRESENTADOR = QStringLiteral("PRESENTADOR");
const QString kDECLARANTE = QStringLiteral("DECLARANTE");
const QString kObjetoPDF349 = QStringLiteral("PDF349");
// Serves both as the mark written into a box of the form and as the value that CAMBIO_PERIODO must
// equal exactly to be marked on the declarant page.
const QString kMarca = QStringLiteral("X");
// Passed to each conversion into print values below, whatever the job's own language is; the job's
// language matters here in TextoFirma alone.
const QString kIdiomaImpresion = QStringLiteral("C");
const QString kTituloAdministracion = QStringLiteral("Ejemplar Administración Mod.349");
const QString kTituloInteresado = QStringLiteral("Ejemplar Interesado Mod.349");

// One property read through the object manager into a variable that starts at `inicial`.
QVariant Leer(DKDOC_GOBJ::clsgestorObjetos& p_objetos, const QString& p_strObjeto, const char* p_strPropiedad,
              const vb::Collection& p_instancia, const QVariant& inicial)
{
    // The answer of RecuperarValor is not looked at: the result is whatever the variable holds
    // after the call. Nothing is trapped here, so a run-time error goes up to the step of the
    // caller.
    QVariant valor = inicial;
    p_objetos.RecuperarValor(p_strObjeto, QString::fromLatin1(p_strPropiedad), valor, p_instancia);
    return valor;
}

void Escribir(DKDOC_GOBJ::clsgestorObjetos& p_objetos, const QString& p_strObjeto, const char* p_strPropiedad,
              const QVariant& p_valor, vb::Collection& p_instancia)
{
    // Writes into the instance handed in and not into a copy, so a value put into a shared
    // instance stays there for the pages composed afterwards.
    p_objetos.AsignarValor(p_strObjeto, QString::fromLatin1(p_strPropiedad), p_valor, p_instancia);
}

QVariant Entero(int32_t n)
{
    // Fixes the type held by the variant to a 32-bit integer, the same type that the readers below
    // take out with value<qint32>().
    return QVariant::fromValue<qint32>(n);
}

int32_t Sumar(int32_t a, int32_t b)
{
    // The built-in reports a sum outside the 32-bit range, and the overflow error is raised in
    // place of handing back a wrapped total. 2147483647 + 1 therefore ends the caller's step and
    // leaves its target variable as it was.
    int32_t suma = 0;
    if (__builtin_add_overflow(a, b, &suma))
        vb::Raise(vb::errOverflow);
    return suma;
}

// The ending a year takes in a Basque date ("2026ko", "2025eko"): "eko" after a number whose spoken
// form ends in a consonant, that is whose last word is bat (1), bost (5), hamar (10 and the odd tens,
// 30 "hogeita hamar" ...) or ehun (a round hundred); "ko" after every other (hamaika, hogei, mila ...).
QString TerminacionAno(int32_t p_intAno)
{
    // The last two digits decide, except for a round hundred. 2026 gives 26, unit 6, so "ko"; 2025
    // has unit 5, so "eko"; 2011 has unit 1 but is excluded as 11, so "ko"; 2030 has unit 0 and
    // the odd ten 3, so "eko"; 2020 has the even ten 2, so "ko".
    const int32_t resto = p_intAno % 100;
    const int32_t unidad = resto % 10;
    // A round hundred is judged by its hundreds digit: 1900 gives 19 % 10 = 9, so "eko", while
    // 2000 gives 20 % 10 = 0, a round thousand, so "ko".
    const bool consonante = resto == 0 ? (p_intAno / 100) % 10 != 0
                                       : (unidad == 1 && resto != 11) || unidad == 5 ||
                                             (unidad == 0 && (resto / 10) % 2 == 1);
    return consonante ? QStringLiteral("eko") : QStringLiteral("ko");
}

// The signature line from the place and date of signature that `leer` (property, initial value) reads,
// when the month is not blank and day and year are not 0: in the job's language, "<place>, <day> de
// <month> de <year>", or in Basque "<place>, <year>(e)ko <month>ren <day>a", the month as the table
// names it (with its article, "ABENDUA") taking the genitive in its own case ("ABENDUAREN").
template <class Lector>
QString TextoFirma(const Lector& leer)
{
    // All four values are read before any is tested, so with a reader that traps its own errors
    // each failing read is reported. The reader is the caller's: it decides whether the presenter
    // or a declarant is the source, and both have the properties under the same names.
    const QString localidad = leer("FIRMA_LOCALIDAD_ADIC", QString()).toString();
    const int32_t dia = leer("FIRMA_FECHA_DIA_ADIC", Entero(0)).template value<qint32>();
    const QString mes = leer("FIRMA_FECHA_MES_ADIC", QString()).toString();
    const int32_t ano = leer("FIRMA_FECHA_ANO_ADIC", Entero(0)).template value<qint32>();
    // An incomplete date gives an empty text, which the callers still write to FECHA_IMPRESION;
    // that clears the signature line left by an earlier page.
    if (DKLIB_VAL7::General::booStrVacio(mes) || dia == 0 || ano == 0)
        return QString();
    // A blank place of signature leaves no half-written line on the form.
    if (DKLIB_VAL7::General::booStrVacio(localidad))
        return QString();
    // The comparison ignores case and outer blanks. With place "Bilbao", day 5, month "ABENDUA"
    // and year 2026 the result is "Bilbao, 2026ko ABENDUAREN 5a".
    if (vb::UCase(vb::Trim(DKPRN_Trabajo::Principal().strIdioma)) == QLatin1String("E")) {
        // The month is trimmed because the genitive ending must join its last letter. back() may
        // not be called on an empty string, so this line depends on the blank test of the month
        // above.
        const QString nombreMes = vb::Trim(mes);
        const QString genitivo = nombreMes.back().isUpper() ? QStringLiteral("REN") : QStringLiteral("ren");
        return localidad + QStringLiteral(", ") + QString::number(ano) + TerminacionAno(ano) + QLatin1Char(' ') +
               nombreMes + genitivo + QLatin1Char(' ') + QString::number(dia) + QLatin1Char('a');
    }
    // Day and year are written without padding and the month as it was read: "Bilbao, 5 de
    // DICIEMBRE de 2026".
    return localidad + QStringLiteral(", ") + QString::number(dia) + QStringLiteral(" de ") + mes +
           QStringLiteral(" de ") + QString::number(ano);
}

// The builder's values of a page, or nothing when it held none (it said so in its own box): the
// page is then not composed, as booImprimirDocumento reports for itself.
const vb::Collection* ValoresConstructor(const vb::CollectionPtr& p_colValores)
{
    // Raises error 91 (object variable not set) inside a trap of its own, so the user sees the box
    // and the caller merely receives a null pointer.
    if (!p_colValores)
        vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Imprimir documento")), [] { vb::Raise(91); });
    // The raw pointer does not keep the collection alive: the caller must hold its shared pointer,
    // unchanged, for as long as it uses the result.
    return p_colValores.get();
}

QString NombreBMP(int n)
{
    // Pads the number to two digits, so 1 gives "PDF_BMP_01". The encoder's results are stored,
    // and the bitmaps later found and deleted, through this one function, which keeps the names in
    // step.
    return QStringLiteral("PDF_BMP_%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace impresos

// ---- Labels ---------------------------------------------------------------------------------------------

bool clsPresentacion::booImprimirEtiquetas(bool p_booExistePresentador, giix::clsProcesadorImpresion& p_objProcImp)
{
    using namespace impresos;
    bool resultado = true;
    const vb::ErrorHandler manejador(QStringLiteral("Imprimir Etiquetas"));
    // Runs one step in a trap of its own: an error shows its box and turns the result to False,
    // but the steps after it still run. Variables set inside a step therefore need a usable
    // starting value outside it.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    // The labels instance is made afresh for each call, unlike DEC349, which is shared between
    // pages. It must be created before the first call of escribir, which looks it up by name.
    const vb::CollectionPtr colEtiqueta = vb::Collection::New();
    paso([&] { DKPRN_Trabajo::booCrearObjetoColeccion(vb::Establecido(objGestorObjetos), kETIQUETA, *colEtiqueta); });
    const auto escribir = [&](const char* propiedad, const QVariant& valor) {
        paso([&] {
            Escribir(vb::Establecido(objGestorObjetos), kETIQUETA, propiedad, valor, Instancia(colEtiqueta, kETIQUETA));
        });
    };

    QString periodo;
    // The period text is not worked out here but taken from DEC349, where the presenter cover and
    // the declarant pages leave it. The sheet shows the text written last, so the order in which
    // the pages are composed matters.
    paso([&] {
        periodo =
            Leer(vb::Establecido(objGestorObjetos), kDEC349, "PERIODO_TEXTO", Instancia(colOtros, kDEC349), QString())
                .toString();
    });
    escribir("LITERAL_PERIODO", periodo);

    // These starting values are what the sheet shows for a value whose read fails, since
    // composition goes on regardless.
    int32_t ejercicio = 0, telefono = 0, declarantes = 0, operaciones = 0, registros = 0;
    QString nif, nombre, contacto, tipo, complemento;
    // The sheet is filled from the presenter or, without one, from the first declaration's declarant.
    const QString objeto = p_booExistePresentador ? kPRESENTADOR : kDECLARANTE;
    // Stays null when the presenter or the first declaration cannot be reached; each read below
    // then fails in its own step.
    vb::CollectionPtr valores;
    paso([&] {
        if (p_booExistePresentador) {
            valores = vb::Establecido(Presentador()).colValores;
            return;
        }
        const auto declaracion =
            vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(vb::Establecido(colDeclaraciones).Item(1));
        valores = vb::Establecido(vb::Establecido(declaracion).objDeclarante).colValores;
    });
    // One property of that instance into a text or a whole number.
    const auto leer = [&](const char* propiedad, auto& destino, const QVariant& inicial) {
        // The conversion is chosen at compile time from the type of the destination: text for a
        // QString, a 32-bit integer for anything else. A destination of another type would need a
        // branch of its own.
        paso([&] {
            const QVariant v =
                Leer(vb::Establecido(objGestorObjetos), objeto, propiedad, Instancia(valores, objeto), inicial);
            if constexpr (std::is_same_v<std::decay_t<decltype(destino)>, QString>)
                destino = v.toString();
            else
                destino = v.template value<qint32>();
        });
    };
    if (p_booExistePresentador) {
        int32_t relaciones = 0;
        leer("EJERCICIO", ejercicio, Entero(0));
        leer("NIF_PRESENTADOR", nif, QString());
        leer("NOMBRE_PRESENTADOR", nombre, QString());
        leer("NOM_RELACION", contacto, QString());
        leer("TELF_RELACION", telefono, Entero(0));
        leer("TOT_RELACIONES", relaciones, Entero(0));
        leer("TOT_DECLARANTES", declarantes, Entero(0));
        operaciones = relaciones;
        // The record total is the relations plus one for each declarant plus one for the
        // presenter: 10 relations and 3 declarants give 14. An overflow leaves the total at 0,
        // while the number of operations keeps its value.
        paso([&] { registros = Sumar(Sumar(relaciones, declarantes), 1); });
        tipo = QStringLiteral("Taldekakoa / Colectiva");
    } else {
        int32_t intra = 0, rectificaciones = 0;
        QString sustitutiva;
        leer("EJERCICIO", ejercicio, Entero(0));
        leer("NIF_DECLARANTE", nif, QString());
        leer("NOMBRE_DECLARANTE", nombre, QString());
        leer("NOM_RELACION", contacto, QString());
        leer("TELF_RELACION", telefono, Entero(0));
        leer("NUM_OPER_INTRA", intra, Entero(0));
        leer("NUM_OPER_INTRA_REC", rectificaciones, Entero(0));
        declarantes = 1;
        // Corrections count as operations too: 4 operations and 1 correction give 5, and the step
        // below adds the declarant's own record to make 6. The sums are separate steps, so an
        // overflow here leaves 0 operations and the total becomes 1.
        paso([&] { operaciones = Sumar(intra, rectificaciones); });
        paso([&] { registros = Sumar(operaciones, 1); });
        tipo = QStringLiteral("Banakoa / Individual");
        // The normal kind is the starting point and is replaced when the declaration is marked as
        // a substitute. A collective presentation leaves this text empty.
        complemento = QStringLiteral("Normala / Normal");
        leer("DECL_SUSTITUTIVA", sustitutiva, QString());
        // Case and outer blanks are ignored, so " s " counts as a substitute declaration.
        if (vb::Trim(vb::UCase(sustitutiva)) == QLatin1String("S"))
            complemento = QStringLiteral("Ordezkoa / Sutitutiva");
    }
    escribir("SELLO_ELECTRONICO", strSelloElectronico);
    escribir("EJERCICIO", Entero(ejercicio));
    escribir("TOTAL_REGISTROS", Entero(registros));
    escribir("DESCTIPODECLCOMPLEMT_ETIQUETA", complemento);
    escribir("DESCTIPODECL_ETIQUETA", tipo);
    escribir("NIF_ETIQUETA", nif);
    escribir("NOMBRE_CONTACTO", contacto);
    escribir("NOMBRE_ETIQUETA", nombre);
    escribir("TELEFONO_CONTACTO", Entero(telefono));
    escribir("TOTAL_DEC_ETIQUETA", Entero(declarantes));
    escribir("TOTAL_OPER_RECT_ETIQUETA", Entero(operaciones));

    // 100 divided by the support files written, rounded half to even as CInt does.
    const int32_t avance = intNumSoportes > 0 ? int32_t(std::nearbyint(100.0 / intNumSoportes)) : 0;
    // Three support files give a step of 33 and eight give 12, as 12.5 goes to the even number;
    // with none the step is 0 and nothing is divided by zero.
    ActualizarVentanaProgreso(QStringLiteral("401"), avance, QStringLiteral("403"), QString());

    // The sheet has its own print values, held in a local collection that the conversion fills and
    // the composition then reads. Composition is a separate step and is attempted even when the
    // conversion raised an error.
    vb::Collection valoresImpresion;
    paso([&] {
        vb::Establecido(objGestorObjetos)
            .booObtenerMAC_IMP(Instancia(colEtiqueta, kETIQUETA), kETIQUETA, valoresImpresion, false, kIdiomaImpresion);
    });
    paso([&] {
        booImprimirDocumento(p_objProcImp, valoresImpresion, QStringLiteral("34904"),
                             QStringLiteral("Etiquetas Modelo 349"));
    });
    return resultado;
}

// ---- Presenter cover -------------------------------------------------------------------------------------

bool clsPresentacion::booImprimirCaratulaPresentador(bool p_booAdministracion,
                                                     giix::clsProcesadorImpresion& p_objProcImp,
                                                     const bool& p_booInternet)
{
    using namespace impresos;
    bool resultado = true;
    const vb::ErrorHandler manejador(QStringLiteral(" Imprimir Caratula del Presentador"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            resultado = false;
    };
    // The page depends on the Internet mode and the title on the copy; the two choices are
    // independent.
    const QString documento = p_booInternet ? QStringLiteral("34921") : QStringLiteral("34911");
    const QString titulo = p_booAdministracion ? kTituloAdministracion : kTituloInteresado;
    vb::CollectionPtr valores;
    // What is copied is the pointer, not the collection: the values written through presentador
    // below go into the presenter's own instance and remain there after the page is composed.
    paso([&] { valores = vb::Establecido(Presentador()).colValores; });
    const auto dec349 = [&](const char* propiedad, const QVariant& valor) {
        paso([&] {
            Escribir(vb::Establecido(objGestorObjetos), kDEC349, propiedad, valor, Instancia(colOtros, kDEC349));
        });
    };
    const auto presentador = [&](const char* propiedad, const QVariant& valor) {
        paso([&] {
            Escribir(vb::Establecido(objGestorObjetos), kPRESENTADOR, propiedad, valor,
                     Instancia(valores, kPRESENTADOR));
        });
    };
    // Gives back the starting value when the read raises an error, because v is assigned only once
    // Leer has returned. The callers can thus use the result without testing it.
    const auto leer = [&](const char* propiedad, const QVariant& inicial) {
        QVariant v = inicial;
        paso([&] {
            v = Leer(vb::Establecido(objGestorObjetos), kPRESENTADOR, propiedad, Instancia(valores, kPRESENTADOR),
                     inicial);
        });
        return v;
    };

    // DEC349 is shared with the declarant pages, so each box is written even when it is to be
    // empty. Leaving out an empty one would print the mark of the page composed before.
    dec349("DEC_SUSTITUTIVA", QString());
    dec349("EJEMPLAR_ADMINISTRACION", p_booAdministracion ? kMarca : QString());
    dec349("EJEMPLAR_INTERESADO", p_booAdministracion ? QString() : kMarca);
    dec349("SOPORTE_INDIVIDUAL", QString());
    dec349("SOPORTE_COL_PRES", kMarca);
    dec349("SOPORTE_COL_DECL", QString());
    dec349("SOPORTE_CINTA", QString());
    dec349("SOPORTE_DISCO", kMarca);
    dec349("SOPORTE_IMPRESO", QString());

    // The representative decides which position is kept: without one CARGO_ADIC is emptied, with
    // one CARGO_EMPLEO. The name is written as the signatory in either case, even when blank, so
    // an earlier signatory does not remain.
    const QString representante = leer("NOMBRE_REPRESENTANTE", QString()).toString();
    presentador(vb::Trim(representante).isEmpty() ? "CARGO_ADIC" : "CARGO_EMPLEO", QString());
    dec349("FIRMA_PERSONA", representante);

    // The lambda itself is handed over, so the reads made inside TextoFirma are trapped one by one
    // and count in this page's result.
    dec349("FECHA_IMPRESION", TextoFirma(leer));

    // The number is turned into a text so that its leading zeros are printed: 1234 becomes
    // "01234", and 0, also the value after a failed read, becomes empty.
    presentador("COD_POSTAL_AUXILIAR_REP", strCodigoPostal(leer("COD_POSTAL_ADIC", Entero(0)).value<qint32>()));
    dec349("PERIODO_TEXTO", strLiteralPeriodo(leer("PERIODO", QString()).toString()));
    dec349("SELLO_ELECTRONICO", strSelloElectronico);

    // strEtiquetaPDF raises an error when the barcode record has no readable label. In a step of
    // its own that leaves an empty label, and VERSION is still written instead of keeping an older
    // text.
    QString etiqueta;
    paso([&] { etiqueta = strEtiquetaPDF(); });
    dec349("VERSION", strVersionImpresos(etiqueta));

    vb::CollectionPtr valoresImpresion = vb::Collection::New();
    // The Internet page takes its values whole from the builder, whose result replaces the empty
    // collection and may be null. On paper two conversions fill that one collection in turn, so
    // the writes to both instances above must come first.
    if (p_booInternet) {
        paso([&] { valoresImpresion = vb::Establecido(objGestorXML).colObtenerMAC_RP(true, 0); });
    } else {
        paso([&] {
            vb::Establecido(objGestorObjetos)
                .booObtenerMAC_IMP(Instancia(valores, kPRESENTADOR), kPRESENTADOR, *valoresImpresion, false,
                                   kIdiomaImpresion);
        });
        paso([&] {
            vb::Establecido(objGestorObjetos)
                .booObtenerMAC_IMP(Instancia(colOtros, kDEC349), kDEC349, *valoresImpresion, false, kIdiomaImpresion);
        });
    }
    if (const vb::Collection* v = ValoresConstructor(valoresImpresion))
        booImprimirDocumento(p_objProcImp, *v, documento, titulo);
    return resultado;
}

// ---- Declarant pages and barcodes ----------------------------------------------------------------------

bool clsPresentacion::booImprimirCaratulaDeclarante(bool p_booAdministracion, bool p_booExistePresentador,
                                                    giix::clsProcesadorImpresion& p_objProcImp, int32_t p_lngAvance,
                                                    const bool& p_booInternet)
{
    using namespace impresos;
    // The flag runs opposite to the one in the other two forms: it is set by an error and turned
    // round in the return.
    bool error = false;
    const vb::ErrorHandler manejador(QStringLiteral("Imprimir caratula de Declarante con datos de operadores"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            error = true;
    };
    const auto dec349 = [&](const char* propiedad, const QVariant& valor) {
        paso([&] {
            Escribir(vb::Establecido(objGestorObjetos), kDEC349, propiedad, valor, Instancia(colOtros, kDEC349));
        });
    };
    const QString titulo = p_booAdministracion ? kTituloAdministracion : kTituloInteresado;

    // These values are the same for each declaration and are written once, before the loop.
    // SOPORTE_COL_PRES must be emptied because the presenter cover marks it in the same shared
    // instance.
    dec349("SOPORTE_COL_PRES", QString());
    // Exactly one of the two boxes is marked: individual without a presenter, collective with one.
    dec349("SOPORTE_INDIVIDUAL", p_booExistePresentador ? QString() : kMarca);
    dec349("SOPORTE_COL_DECL", p_booExistePresentador ? kMarca : QString());
    dec349("EJEMPLAR_ADMINISTRACION", p_booAdministracion ? kMarca : QString());
    dec349("EJEMPLAR_INTERESADO", p_booAdministracion ? QString() : kMarca);
    dec349("SELLO_ELECTRONICO", strSelloElectronico);
    QString etiqueta;
    paso([&] { etiqueta = strEtiquetaPDF(); });
    dec349("VERSION", strVersionImpresos(etiqueta));

    int declaraciones = 0;
    // If the count cannot be had it stays 0: no page is composed and the method answers False.
    paso([&] { declaraciones = vb::Establecido(colDeclaraciones).Count(); });
    // Positions start at 1, and the same number selects the builder's block in the Internet mode,
    // so the blocks must be in the order of colDeclaraciones. An error in one declaration does not
    // stop those after it.
    for (int i = 1; i <= declaraciones; ++i) {
        // The bitmap flag belongs to this declaration alone: a barcode step that failed half-way
        // never prints a page of symbols.
        bool bitmaps = false;
        // Both collections are new for each declaration, so no print value or bitmap name of the
        // previous one can reach this page.
        vb::CollectionPtr valoresImpresion = vb::Collection::New();
        const vb::CollectionPtr colPagina = vb::Collection::New();
        std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> declaracion;
        vb::CollectionPtr valores;
        // If the declaration cannot be fetched, declaracion stays null. The progress text and the
        // barcode step below test for that, while the reads and writes fail inside their own
        // steps.
        paso([&] {
            declaracion = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(vb::Establecido(colDeclaraciones).Item(i));
            valores = vb::Establecido(vb::Establecido(declaracion).objDeclarante).colValores;
        });
        const auto leer = [&](const char* propiedad, const QVariant& inicial) {
            QVariant v = inicial;
            paso([&] {
                v = Leer(vb::Establecido(objGestorObjetos), kDECLARANTE, propiedad, Instancia(valores, kDECLARANTE),
                         inicial);
            });
            return v;
        };
        const auto declarante = [&](const char* propiedad, const QVariant& valor) {
            paso([&] {
                Escribir(vb::Establecido(objGestorObjetos), kDECLARANTE, propiedad, valor,
                         Instancia(valores, kDECLARANTE));
            });
        };

        dec349("PERIODO_TEXTO", strLiteralPeriodo(leer("PERIODO", QString()).toString()));
        const QString representante = leer("NOMBRE_REPRESENTANTE_ADIC", QString()).toString();
        const QString nombre = leer("NOMBRE_DECLARANTE", QString()).toString();
        // With a representative, that name signs and CARGO_EMPLEO is emptied; without one, the
        // declarant signs under its own name and CARGO_ADIC is emptied. These writes change the
        // declarant's own instance and outlast the page.
        if (!representante.isEmpty()) {
            declarante("CARGO_EMPLEO", QString());
            dec349("FIRMA_PERSONA", representante);
        } else {
            declarante("CARGO_ADIC", QString());
            dec349("FIRMA_PERSONA", nombre);
        }
        declarante("COD_POSTAL_AUXILIAR_REP", strCodigoPostal(leer("COD_POSTAL_ADIC", Entero(0)).value<qint32>()));
        dec349("DEC_SUSTITUTIVA", QString());
        dec349("DEC_SUSTITUTIVA",
               leer("DECL_SUSTITUTIVA", QString()).toString() == QLatin1String("S") ? kMarca : QString());
        // Written for each declaration, marked or not, since the shared instance still holds the
        // previous declaration's box.
        dec349("CAMBIO_PERIODO", leer("CAMBIO_PERIODO", QString()).toString() == kMarca ? kMarca : QString());
        dec349("SOPORTE_DISCO", kMarca);
        dec349("SOPORTE_CINTA", QString());
        dec349("SOPORTE_IMPRESO", QString());
        dec349("FECHA_IMPRESION", TextoFirma(leer));

        ActualizarVentanaProgreso(p_booAdministracion ? QStringLiteral("406") : QStringLiteral("402"), p_lngAvance,
                                  QStringLiteral("403"), declaracion ? declaracion->strReferencia : QString());

        // The instance is created straight into the collection, not under a name inside it. That
        // is why its properties are read below with Item and why it is converted without going
        // through Instancia. It must exist before booCalcularBMP writes the file names into it.
        paso([&] { vb::Establecido(objGestorObjetos).booCrearObjeto(kObjetoPDF349, *colPagina); });
        // The symbols are made for the administration's copy alone, and before the conversions
        // below, which carry the bitmap names into the print values.
        if (p_booAdministracion && declaracion)
            bitmaps = booCalcularBMP(*declaracion, *colPagina);

        if (p_booInternet) {
            paso([&] { valoresImpresion = vb::Establecido(objGestorXML).colObtenerMAC_RP(false, i); });
        } else {
            paso([&] {
                vb::Establecido(objGestorObjetos)
                    .booObtenerMAC_IMP(Instancia(valores, kDECLARANTE), kDECLARANTE, *valoresImpresion, false,
                                       kIdiomaImpresion);
            });
            paso([&] {
                vb::Establecido(objGestorObjetos)
                    .booObtenerMAC_IMP(Instancia(colOtros, kDEC349), kDEC349, *valoresImpresion, false,
                                       kIdiomaImpresion);
            });
            // The administration's paper copy adds the presenter's values and the bitmap names,
            // because this one collection also serves the barcode page "34902".
            if (p_booAdministracion) {
                paso([&] {
                    vb::Establecido(objGestorObjetos)
                        .booObtenerMAC_IMP(Instancia(vb::Establecido(Presentador()).colValores, kPRESENTADOR),
                                           kPRESENTADOR, *valoresImpresion, false, kIdiomaImpresion);
                });
                paso([&] {
                    vb::Establecido(objGestorObjetos)
                        .booObtenerMAC_IMP(*colPagina, kObjetoPDF349, *valoresImpresion, false, kIdiomaImpresion);
                });
            }
        }
        // Points into valoresImpresion, which is not reassigned after this, so the same values can
        // be used for the declarant page and then for its barcode page.
        const vb::Collection* valoresPagina = ValoresConstructor(valoresImpresion);
        if (valoresPagina)
            booImprimirDocumento(p_objProcImp, *valoresPagina,
                                 p_booInternet ? QStringLiteral("34921") : QStringLiteral("34901"), titulo);

        if (p_booAdministracion) {
            // The blocks are stored from number 1 upwards, so an empty first name means that there
            // is nothing to print or delete. A failed read also leaves it empty.
            QString primero;
            paso([&] { primero = vb::CStr(colPagina->Item(NombreBMP(1))); });
            if (!primero.isEmpty()) {
                // The barcode page needs complete symbols and print values, but the deletion below
                // depends on neither: names stored before a barcode step failed are still cleared
                // up.
                if (bitmaps && valoresPagina)
                    booImprimirDocumento(p_objProcImp, *valoresPagina, QStringLiteral("34902"), titulo);
                // The files go after the page that names them has been composed. The limit of 8
                // matches the maximum number of blocks set in booCalcularBMP, and the two must
                // change together. Each file has its own step, so one that cannot be deleted does
                // not keep the others.
                for (int n = 1; n <= 8; ++n)
                    paso([&] {
                        // Unused positions hold an empty name and are passed over. QFile::remove
                        // also answers False for a file that is no longer there, as when the
                        // encoder has already deleted it, hence the second test before raising the
                        // error.
                        const QString fichero = vb::CStr(colPagina->Item(NombreBMP(n)));
                        const QString ruta = win::NativePath(fichero);
                        // A bitmap that stays is reported as the failed delete it is.
                        if (!fichero.isEmpty() && !QFile::remove(ruta) && QFileInfo::exists(ruta))
                            vb::Raise(vb::errPathFileAccess);
                    });
            }
        }
    }
    return !error;
}

bool clsPresentacion::booCalcularBMP(DKPRN_Trabajo::clsDeclaracion& p_objDeclaracion, vb::Collection& p_colPDF349)
{
    using namespace impresos;
    // Two outcomes are kept apart: error means that a run-time error was raised and its box shown,
    // generado that the encoder answered that it made the symbols.
    bool error = false;
    bool generado = false;
    const vb::ErrorHandler manejador(QStringLiteral("Calcular BMP"));
    // Declared outside the trapped step so that it is still there when the deletion flag is
    // decided below.
    DKLIB_VAZO::clsPDF pdf;
    // The copy is taken before the encoding starts, so the barcode data is at hand in the print
    // module's folder even when the encoding fails.
    CopiarFicheroPDF(p_objDeclaracion.strFicheroPDF);
    if (!vb::Trap(Componente(), manejador, [&] {
            // The bitmaps must outlive the encoder, which ends with this method, because the
            // caller composes the barcode page afterwards. Deleting them is then the caller's
            // task.
            pdf.booBorrarBMPsCreados = false;
            pdf.intNum_Maximo_Bloques(8);
            pdf.intFormato(58);
            pdf.strNF_Origen(p_objDeclaracion.strFicheroPDF);
            bool registroControl = true;
            // An error while the names are being stored leaves generado True with some names
            // already in the instance. The result must therefore depend on error as well.
            generado = pdf.booGenerar(registroControl);
            if (generado)
                for (int k = 1; k <= pdf.intNum_Bloques(); ++k)
                    vb::Establecido(objGestorObjetos)
                        .AsignarValor(kObjetoPDF349, NombreBMP(k), pdf.strNF_Bloque(int16_t(k)), p_colPDF349);
        }))
        error = true;
    // Bitmaps that will not be printed go with the encoder, not into the temporary folder's leftovers.
    if (error || !generado)
        pdf.booBorrarBMPsCreados = true;
    // The warning is for an encoder that answered False without raising anything; after a run-time
    // error the trap has already shown its box and no second report is made.
    if (!error && !generado)
        // The administration's page goes without its symbols: the errors file says why.
        DKPRN_Trabajo::RegistrarError(*this, QStringLiteral("407"), p_objDeclaracion.intNumeroDeclaracion,
                                      p_objDeclaracion.strReferencia, QString(), false, true);
    // True needs both the symbols made and their names stored without an error; the caller
    // composes the barcode page on no other answer.
    return !error && generado;
}

} // namespace DKPRN_Salida
