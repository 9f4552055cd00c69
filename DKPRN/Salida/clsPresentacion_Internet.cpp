// Internet mode of the output stage: the values of the filing file's blocks (the presentation as a
// whole, the presenter, each declarant), the blocks and their support records handed to the builder,
// the composed forms kept in the work file the builder embeds, the filing file and the Internet sheet.
#include "Salida/clsPresentacion.h"

#include "Comun/FCC.h"
#include "Comun/FuncionesBasicas.h"
#include "Comun/VUV_FIC.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "DKPRN_GXML/clsGestor_XML.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsLstDescrip.h"
#include "Trabajo/clsPresentador.h"
#include "giix/clsProcesadorImpresion.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace DKPRN_Salida {

using DKPRN_Trabajo::Componente;

namespace salida_internet {

// These names pick the instances out of colInternet and colOtros and also tell the object manager
// which object a property belongs to. DEC349 has an instance in both collections, so a call must
// name the collection it means.
const QString kInternet = QStringLiteral("INTERNET");
const QString kDec349 = QStringLiteral("DEC349");
const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kDeclarante = QStringLiteral("DECLARANTE");

// Values of an instance read as the object manager keeps them.
QString Texto(DKDOC_GOBJ::clsgestorObjetos& p_objetos, const QString& p_strObjeto, const char* p_strPropiedad,
              const vb::Collection& p_instancia)
{
    // The result of RecuperarValor is not looked at: whatever valor holds after the call is
    // returned, starting from an empty string.
    QVariant valor = QString();
    p_objetos.RecuperarValor(p_strObjeto, QString::fromLatin1(p_strPropiedad), valor, p_instancia);
    return valor.toString();
}

// The integer twin of Texto. It starts from a 32-bit zero and passes what the manager leaves in
// the variant through CLng. The callers run inside vb::Trap, so an error raised in the conversion
// fails their step and does not reach the user of the class.
int32_t Entero(DKDOC_GOBJ::clsgestorObjetos& p_objetos, const QString& p_strObjeto, const char* p_strPropiedad,
               const vb::Collection& p_instancia)
{
    QVariant valor = QVariant::fromValue<qint32>(0);
    p_objetos.RecuperarValor(p_strObjeto, QString::fromLatin1(p_strPropiedad), valor, p_instancia);
    return vb::CLng(valor);
}

QVariant Long(int32_t p_lngValor)
{
    // The variant carries a 32-bit integer, the type Entero starts from, so numbers go into the
    // object manager in one integer type throughout these methods.
    return QVariant::fromValue<qint32>(p_lngValor);
}

// An address: the street name, and the letter, staircase, floor and door joined by one blank each. A
// declarant's value counts when it is not blank; a presenter's when it is not empty, so that a value
// of blanks between two others leaves two blanks.
struct Domicilio {
    QString strVia;
    QString strElementos;
};

// Reads the five address properties of one instance and joins them, with p_booBlancosCuentan
// choosing the test for a present value. With letter "A", staircase " ", floor "3" and an empty
// door, true gives "A", two blanks and "3", because the blank staircase still adds its separator;
// false gives "A 3".
Domicilio ComponerDomicilio(DKDOC_GOBJ::clsgestorObjetos& p_objetos, const QString& p_strObjeto,
                            const vb::Collection& p_instancia, bool p_booBlancosCuentan)
{
    const auto presente = [&](const QString& valor) {
        return p_booBlancosCuentan ? !valor.isEmpty() : !vb::Trim(valor).isEmpty();
    };
    Domicilio d;
    const QString via = Texto(p_objetos, p_strObjeto, "VIA_ADIC", p_instancia);
    if (presente(via))
        d.strVia = vb::Trim(via) + QLatin1Char(' ');
    // Removes the separator just added. When blanks count and the street holds nothing else, it
    // also brings the name back to an empty string.
    d.strVia = vb::Trim(d.strVia);
    for (const char* elemento : {"LETRA_ADIC", "ESCALERA_ADIC", "PISO_ADIC", "PUERTA_ADIC"}) {
        const QString valor = Texto(p_objetos, p_strObjeto, elemento, p_instancia);
        if (presente(valor))
            d.strElementos += vb::Trim(valor) + QLatin1Char(' ');
    }
    d.strElementos = vb::Trim(d.strElementos);
    return d;
}

} // namespace salida_internet

// ---- Values of the blocks ---------------------------------------------------------------------------------

bool clsPresentacion::booDatosComunesXML()
{
    using namespace salida_internet;
    // Fills the INTERNET instance with the data common to the whole filing, taken from the
    // presenter when there are several declarations and from declarant 1 otherwise. An error ends
    // the step with false, and the values assigned before it stay in the instance.
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Datos Comunes XML")), [&] {
        DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
        const int32_t declaraciones = vb::Establecido(colDeclaraciones).Count();
        int32_t ejercicio = 0;
        int32_t operadores = 0;
        QString nif;
        QString nombre;
        QString periodo;
        QString complementaria;
        // This is a reference to the one INTERNET instance that the later methods also write to
        // and read from. It has to exist by now: booObtenerInternet creates it before it calls
        // booDatosInternet.
        vb::Collection& internet = Instancia(colInternet, kInternet);
        const auto asignar = [&](const char* propiedad, const QVariant& valor) {
            objetos.AsignarValor(kInternet, QString::fromLatin1(propiedad), valor, internet);
        };
        if (declaraciones > 1) {
            const vb::Collection& presentador = *InstanciaPresentador();
            ejercicio = Entero(objetos, kPresentador, "EJERCICIO", presentador);
            nif = Texto(objetos, kPresentador, "NIF_PRESENTADOR", presentador);
            nombre = Texto(objetos, kPresentador, "NOMBRE_PRESENTADOR", presentador);
            operadores = Entero(objetos, kPresentador, "TOT_RELACIONES", presentador);
            periodo = Texto(objetos, kPresentador, "PERIODO", presentador);
            asignar("XML_IDENTIFICADOR", QStringLiteral("AURKEZLEA / PRESENTADOR"));
            asignar("DESCTIPODECL_INTER", QStringLiteral("Taldekakoa / Colectiva"));
            // These two totals are written here for a collective filing only. The _IMP totals
            // further down are written in both cases, and the loop over the declarants does not
            // overwrite them.
            asignar("XML_TOTAL_DEC", Long(declaraciones));
            asignar("XML_TOTAL_PERC", Long(operadores));
        } else {
            const vb::Collection& declarante = *InstanciaDeclarante(1);
            ejercicio = Entero(objetos, kDeclarante, "EJERCICIO", declarante);
            nif = Texto(objetos, kDeclarante, "NIF_DECLARANTE", declarante);
            nombre = Texto(objetos, kDeclarante, "NOMBRE_DECLARANTE", declarante);
            const int32_t intra = Entero(objetos, kDeclarante, "NUM_OPER_INTRA", declarante);
            const int32_t rectificados = Entero(objetos, kDeclarante, "NUM_OPER_INTRA_REC", declarante);
            periodo = Texto(objetos, kDeclarante, "PERIODO", declarante);
            const QString sustitutiva = Texto(objetos, kDeclarante, "DECL_SUSTITUTIVA", declarante);
            // The operator total of a single declarant is the sum of two counters, so 12
            // operations and 3 rectified ones give 15. A sum beyond 2147483647 raises the overflow
            // error and does not wrap to a negative total.
            if (__builtin_add_overflow(intra, rectificados, &operadores))
                vb::Raise(vb::errOverflow);
            asignar("XML_IDENTIFICADOR", QStringLiteral("AITORTZAILEA / DECLARANTE"));
            asignar("DESCTIPODECL_INTER", QStringLiteral("Banakoa / Individual"));
            // Blanks and case are ignored, so " s " counts as S. In a collective filing this text
            // stays empty, and the empty value is still assigned below so that nothing older
            // remains in the property.
            complementaria = vb::Trim(vb::UCase(sustitutiva)) == QLatin1String("S")
                                 ? QStringLiteral("Ordezkoa / Sutitutiva")
                                 : QStringLiteral("Normala / Normal");
        }
        const QString literal = strLiteralPeriodo(periodo);
        asignar("XML_EJERCICIO", Long(ejercicio));
        asignar("XML_NIF", nif);
        asignar("XML_NOMBRE", nombre);
        asignar("XML_LIT_PERIODO", literal);
        asignar("XML_TOTAL_DEC_IMP", Long(colDeclaraciones->Count()));
        asignar("XML_TOTAL_PERC_IMP", Long(operadores));
        asignar("DESCTIPODECLCOMPLEMT_INTER", complementaria);
    });
}

// Prepares the shared instances for the presenter's block of a collective filing. booDatosInternet
// has to collect the values into the block before it starts on the declarants, because the loop
// there writes over the same address, mark and total properties.
bool clsPresentacion::booCalcularPresentadorXML()
{
    using namespace salida_internet;
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Calcular Presentador XML")), [&] {
        DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
        const vb::Collection& presentador = *InstanciaPresentador();
        vb::Collection& internet = Instancia(colInternet, kInternet);
        vb::Collection& dec349 = Instancia(colInternet, kDec349);
        const auto asignar = [&](const char* propiedad, const QVariant& valor) {
            objetos.AsignarValor(kInternet, QString::fromLatin1(propiedad), valor, internet);
        };
        const auto marcar = [&](const char* propiedad, const char* valor) {
            objetos.AsignarValor(kDec349, QString::fromLatin1(propiedad), QString::fromLatin1(valor), dec349);
        };
        const Domicilio domicilio = ComponerDomicilio(objetos, kPresentador, presentador, true);
        const QString siglas = vb::Trim(Texto(objetos, kPresentador, "SIGLAS_ADIC", presentador));
        asignar("XML_DISNIF_DECL", QString());
        // The presenter's street and its abbreviation go into both the PRES and the REPR
        // properties. The declarants' loop replaces the REPR ones and leaves the PRES ones as they
        // are here.
        asignar("XML_DOMI_PRES", domicilio.strVia);
        asignar("XML_CODCALLEP", siglas);
        asignar("XML_DOMI_REPR", domicilio.strVia);
        asignar("XML_CODCALLER", siglas);
        asignar("XML_ELEMS_DOMI_REP", domicilio.strElementos);
        asignar("XML_CODPOSTALR", strCodigoPostal(Entero(objetos, kPresentador, "COD_POSTAL_ADIC", presentador)));
        asignar("XML_SUSTITUTIVA", QStringLiteral(" "));
        // Exactly one of the three support marks is X in a block: this one for the presenter,
        // SOPORTE_COL_DECL for a declarant of a collective filing, SOPORTE_INDIVIDUAL for a
        // declarant filing alone.
        marcar("SOPORTE_COL_PRES", "X");
        marcar("SOPORTE_COL_DECL", " ");
        marcar("SOPORTE_INDIVIDUAL", " ");
        asignar("XML_IDIOMA", QStringLiteral("B"));
        asignar("XML_SELLOHOJA", strSelloElectronico);
        asignar("VERSION", strVersionImpresos(strEtiquetaPDF()));
        for (const char* banco : {"XML_CODENTIDAD_DECL", "XML_SUCURSAL_DECL", "XML_DC_DECL", "XML_CUENTA_DECL"})
            asignar(banco, QString());
        asignar("XML_TOTAL_PERC", Long(Entero(objetos, kPresentador, "TOT_RELACIONES", presentador)));
        asignar("XML_TOTAL_DEC", Long(vb::Establecido(colDeclaraciones).Count()));
    });
}

// ---- The blocks -----------------------------------------------------------------------------------------

bool clsPresentacion::booDatosInternet(QString& p_strFicheroTrabajo)
{
    using namespace salida_internet;
    // A failure is remembered here and the steps after it still run, so one pass can report
    // several errors. The caller gets false at the end and then skips composing the forms and
    // generating the file.
    bool fallo = false;
    const vb::ErrorHandler manejador(QStringLiteral(" Datos Internet"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            fallo = true;
    };
    const QString idioma = QStringLiteral("C");
    int32_t declaraciones = 0;
    int32_t avance = 0;
    int32_t numero = 0;

    paso([&] {
        // The name goes back to the caller and is also kept in the object. The path is handed to
        // the builder below while the forms are still to be composed; booObtenerInternet copies
        // them into that file before the builder writes the filing file.
        p_strFicheroTrabajo = VUV_FIC::strNombreFicheroTemporal(QStringLiteral("TZI"));
        strFicheroTrabajoInternet = p_strFicheroTrabajo;
    });
    paso([&] {
        declaraciones = vb::Establecido(colDeclaraciones).Count();
        // 100 shared out over the blocks, halves to the even neighbour.
        if (declaraciones > 0)
            avance = int32_t(std::nearbyint(100.0 / (declaraciones >= 2 ? declaraciones + 1 : declaraciones)));
    });
    // The limit has to agree with the one in booDatosComunesXML and with the block count in
    // booGenerarFicheroInternet, since the three together decide whether there is a presenter's
    // block.
    const bool colectiva = declaraciones >= 2;
    paso([&] { vb::Establecido(objGestorProgreso).curProgreso(vb::Currency()); });
    ActualizarVentanaProgreso(QStringLiteral("100"), avance);
    if (!booDatosComunesXML())
        fallo = true;

    // The presenter's block: its values, with the presenter's identification under the declarants'
    // counters, and its first record marked as filed over the Internet.
    if (colectiva) {
        if (!booCalcularPresentadorXML())
            fallo = true;
        // Both collections live outside the guarded steps because two separate steps fill them and
        // a third hands them to the builder.
        auto valores = vb::Collection::New();
        auto registros = vb::Collection::New();
        paso([&] {
            DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
            vb::Collection& internet = Instancia(colInternet, kInternet);
            // The presenter's block takes number 1 and the declarants follow from 2. Without a
            // presenter's block numero is still 0 when the loop starts, so the single declarant
            // gets 1.
            numero = 1;
            objetos.booAsignarVariablesXML(kInternet, numero, internet);
            // The instances are read at this point, so the assignments of booDatosComunesXML and
            // booCalcularPresentadorXML must be finished. INTERNET is collected twice, with the
            // flag false and then true, because the presenter's data is needed under both sets of
            // counters.
            objetos.booObtenerMAC_IMP(*InstanciaPresentador(), kPresentador, *valores, true, idioma);
            objetos.booObtenerMAC_IMP(internet, kInternet, *valores, false, idioma);
            objetos.booObtenerMAC_IMP(internet, kInternet, *valores, true, idioma);
            objetos.booObtenerMAC_IMP(Instancia(colInternet, kDec349), kDec349, *valores, false, idioma);
        });
        paso([&] {
            const auto presentador = Presentador();
            // Raises error 91, the Visual Basic code for an object that is not set. The guarded
            // step turns it into a failure, and no null pointer is followed on the next line.
            if (!presentador || !presentador->colRegistros)
                vb::Raise(91);
            // The record is copied, and the two fields are written into the copy. The presenter's
            // own first record in colRegistros keeps its text.
            QString registro = presentador->colRegistros->ItemText(1);
            const QString tzk = FuncionesBasicas::strLeerCadenaINI(
                vb::Establecido(objGestorParametros).strFicheroParametros, QStringLiteral("PARAMETROS"),
                QStringLiteral("TZK"), QStringLiteral("N"));
            DKLIB_VURU::clsProcesadorFicheros& formatos = vb::Establecido(objProcesadorFicheros);
            QString mensaje;
            // A field that cannot be written marks the job as failed, but the record is still
            // added and the remaining blocks are still built.
            if (!formatos.booFTO_AsignarValor(registro, tzk, QStringLiteral("ORIG_FICH_PRES"), QString(), 0, QString(),
                                              true, mensaje))
                fallo = true;
            if (!formatos.booFTO_AsignarValor(registro, QStringLiteral("I"), QStringLiteral("SOPORTE"), QString(), 0,
                                              QString(), true, mensaje))
                fallo = true;
            registros->Add(registro);
        });
        paso([&] {
            // The work file goes with one block of the filing. In a collective filing that is this
            // one, and the declarants' blocks get an empty path; a declarant filing alone gets the
            // path itself.
            vb::Establecido(objGestorXML)
                .AddDeclaracion(valores, vb::Collection::New(), registros, true, p_strFicheroTrabajo, 1);
        });
    }

    // One block per declaration, each with its declarant's values and the lines of its support-data file.
    for (int32_t i = 1; i <= declaraciones; ++i) {
        // New collections for each declaration keep the values and lines of one declarant out of
        // the next one's block.
        auto valores = vb::Collection::New();
        auto registros = vb::Collection::New();
        paso([&] {
            DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
            const vb::Collection& declarante = *InstanciaDeclarante(i);
            vb::Collection& internet = Instancia(colInternet, kInternet);
            vb::Collection& dec349 = Instancia(colInternet, kDec349);
            const auto asignar = [&](const char* propiedad, const QVariant& valor) {
                objetos.AsignarValor(kInternet, QString::fromLatin1(propiedad), valor, internet);
            };
            const auto marcar = [&](const char* propiedad, bool marca) {
                objetos.AsignarValor(kDec349, QString::fromLatin1(propiedad), marca ? QStringLiteral("X") : QString(),
                                     dec349);
            };
            // INTERNET and DEC349 are reused from one declarant to the next, so each property that
            // can differ is assigned again on every pass, with a blank or an empty string where
            // nothing applies. A property assigned only under a condition would carry the previous
            // declarant's value into this block.
            const Domicilio domicilio = ComponerDomicilio(objetos, kDeclarante, declarante, false);
            asignar("XML_DOMI_REPR", domicilio.strVia);
            asignar("XML_CODCALLER", vb::Trim(Texto(objetos, kDeclarante, "SIGLAS_ADIC", declarante)));
            asignar("XML_ELEMS_DOMI_REP", domicilio.strElementos);
            asignar("XML_CODPOSTALR", strCodigoPostal(Entero(objetos, kDeclarante, "COD_POSTAL_ADIC", declarante)));
            // The blank branch matters as much as the X. After a substitute declaration, an
            // ordinary one has to clear the mark that the previous pass left in the shared
            // instance.
            asignar("XML_SUSTITUTIVA",
                    vb::UCase(Texto(objetos, kDeclarante, "DECL_SUSTITUTIVA", declarante)) == QLatin1String("S")
                        ? QStringLiteral("X")
                        : QStringLiteral(" "));
            asignar("XML_CAMBIO_PERIODO",
                    vb::UCase(Texto(objetos, kDeclarante, "CAMBIO_PERIODO", declarante)) == QLatin1String("X")
                        ? QStringLiteral("X")
                        : QStringLiteral(" "));
            // The language, the seal and the version are assigned here too because
            // booCalcularPresentadorXML, which also sets them, does not run for an individual
            // filing.
            asignar("XML_IDIOMA", QStringLiteral("B"));
            asignar("XML_SELLOHOJA", strSelloElectronico);
            asignar("VERSION", strVersionImpresos(strEtiquetaPDF()));
            // Clears the X that the presenter's block left in DEC349. The two marks after it are
            // opposites, so a declarant's block carries one of them.
            marcar("SOPORTE_COL_PRES", false);
            marcar("SOPORTE_COL_DECL", colectiva);
            marcar("SOPORTE_INDIVIDUAL", !colectiva);
            asignar("XML_RDO", Long(5));
            // Replaces the totals of the presenter's block, which describe the whole filing and
            // not this declarant. The zeros stay in the instance after the loop; the overall
            // figures remain in the _IMP properties.
            asignar("XML_TOTAL_DEC", Long(0));
            asignar("XML_TOTAL_PERC", Long(0));

            // With three declarations and the presenter's block at 1, the declarants get 2, 3 and
            // 4, which matches the four blocks announced to the builder in
            // booGenerarFicheroInternet.
            ++numero;
            objetos.booAsignarVariablesXML(kInternet, numero, internet);
            // The values are collected after the assignments above, since the block takes what the
            // instances hold at this moment. The presenter's values are added to an individual
            // declarant's block as well.
            objetos.booObtenerMAC_IMP(*InstanciaPresentador(), kPresentador, *valores, false, idioma);
            objetos.booObtenerMAC_IMP(declarante, kDeclarante, *valores, false, idioma);
            objetos.booObtenerMAC_IMP(internet, kInternet, *valores, false, idioma);
            objetos.booObtenerMAC_IMP(dec349, kDec349, *valores, false, idioma);
        });
        // Once a step has failed no further line is read, of this file or a later one.
        paso([&] {
            const auto declaracion = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(colDeclaraciones->Item(i));
            if (!declaracion)
                vb::Raise(91);
            DKLIB_VURU::clsProcesadorFicheros& formatos = vb::Establecido(objProcesadorFicheros);
            const int fichero = vb::FreeFile();
            vb::Open(declaracion->strFicheroDisco, vb::FileMode::Input, fichero);
            // The file number has to be released on an error too. The handler closes it and
            // rethrows, so the guarded step still sees the failure.
            try {
                while (!vb::Eof(fichero) && !fallo) {
                    QString linea = vb::LineInput(fichero);
                    if (vb::Trim(linea).isEmpty())
                        continue;
                    // Only records of type 1 carry the support mark. The field is written into the
                    // line before it is added below; lines of other types go into the block as
                    // they were read, and blank lines are left out.
                    if (formatos.strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_REG"), QString(), 0, QString()) ==
                        QLatin1String("1")) {
                        QString mensaje;
                        if (!formatos.booFTO_AsignarValor(linea, QStringLiteral("I"), QStringLiteral("SOPORTE"),
                                                          QString(), 0, QString(), true, mensaje))
                            fallo = true;
                    }
                    registros->Add(linea);
                }
            } catch (...) {
                vb::Close(fichero);
                throw;
            }
            vb::Close(fichero);
        });
        paso([&] {
            // The block is handed over even when a step above has failed, with the values and
            // lines gathered so far. The false result of this method is what keeps such blocks
            // from being written to the filing file.
            vb::Establecido(objGestorXML)
                .AddDeclaracion(valores, vb::Collection::New(), registros, false,
                                colectiva ? QString() : p_strFicheroTrabajo, 1);
        });
        ActualizarVentanaProgreso(QStringLiteral("101"), avance);
    }
    return !fallo;
}

// ---- The filing file and the Internet sheet -------------------------------------------------------------

bool clsPresentacion::booObtenerInternet(bool p_booExistePresentador, const vb::ObjectPtr& p_objDocPDF,
                                         bool p_booImpresionNormal, bool p_booImpresionPDF)
{
    using namespace salida_internet;
    // Runs the Internet output in a fixed order: block values, forms composed from them, forms
    // copied to the work file, filing file, and last the sheet that describes it. Each stage uses
    // what the one before it left, so a failure skips the rest.
    bool fallo = false;
    const vb::ErrorHandler manejador(QStringLiteral("Obtener Internet"));
    // A guarded step runs only while nothing has failed.
    const auto paso = [&](auto&& cuerpo) {
        if (!fallo && !vb::Trap(Componente(), manejador, cuerpo))
            fallo = true;
    };
    const auto nuevoDocumento = [&] {
        auto documento =
            vb::Establecido(objProcImp)
                .objCrearDocumento(QStringLiteral("I"), strReferencia(), true, QString(), vb::Collection::New());
        // A missing document sets the failure flag, so the later guarded steps, which dereference
        // the pointer, are not entered.
        if (!documento)
            fallo = true;
        return documento;
    };
    QString trabajo;
    std::shared_ptr<giix::clsProcesadorImpresion> impresos;
    paso([&] { impresos = nuevoDocumento(); });
    paso([&] {
        DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
        // The instances must exist before booDatosInternet looks them up. DEC349 is created a
        // second time in colOtros because booGenerarFicheroInternet reads the version from that
        // collection and not from colInternet.
        for (const QString& objeto : {kDec349, kInternet, QStringLiteral("OPERADOR")})
            DKPRN_Trabajo::booCrearObjetoColeccion(objetos, objeto, vb::Establecido(colInternet));
        DKPRN_Trabajo::booCrearObjetoColeccion(objetos, kDec349, vb::Establecido(colOtros));
        if (!booDatosInternet(trabajo))
            fallo = true;
    });
    // The interested party's forms, composed from the blocks' values, are never printed: their composed
    // file goes into the filing file through the work file.
    paso([&] {
        const bool internet = true;
        // Both covers go into the same document, the presenter's first. The composition is closed
        // after them because the next step copies the composed file.
        if (p_booExistePresentador && !booImprimirCaratulaPresentador(false, *impresos, internet))
            fallo = true;
        if (!booImprimirCaratulaDeclarante(false, p_booExistePresentador, *impresos, 0, internet))
            fallo = true;
        impresos->CerrarComposicion();
    });
    if (!trabajo.isEmpty())
        paso([&] {
            // The copy has to come before booGenerarFicheroInternet, where the builder takes in
            // the work file whose path it was given with the first block.
            if (!VUV_FIC::booCopiarFichero(impresos->strObtenerImpresion(), trabajo))
                fallo = true;
        });
    paso([&] {
        if (!booGenerarFicheroInternet())
            fallo = true;
    });
    impresos.reset();
    std::shared_ptr<giix::clsProcesadorImpresion> hoja;
    paso([&] { hoja = nuevoDocumento(); });
    // The sheet shows the size and date of the filing file, so it can be composed only once that
    // file has been written.
    paso([&] {
        if (!booImprimirHojaInternet(*hoja, p_objDocPDF, p_booImpresionNormal, p_booImpresionPDF))
            fallo = true;
    });
    hoja.reset();
    return !fallo;
}

// Writes the blocks gathered in the builder to a staged copy of the filing file and notes its
// paths in the object. The final name is not touched here: booConfirmarSalidas does that later.
bool clsPresentacion::booGenerarFicheroInternet()
{
    using namespace salida_internet;
    bool resultado = true;
    if (!vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Generar Fichero Internet")), [&] {
            DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
            const int32_t cuenta = vb::Establecido(colDeclaraciones).Count();
            // The count is checked before it is narrowed to 16 bits; 32768 would otherwise become
            // -32768 in the block count and in the error entries.
            if (cuenta > 32767)
                vb::Raise(vb::errOverflow);
            const int16_t declaraciones = int16_t(cuenta);
            // The first declarant supplies the model, year and period for the whole file, in a
            // collective filing too.
            const vb::Collection& declarante = *InstanciaDeclarante(1);
            const int32_t modelo = Entero(objetos, kDeclarante, "MODELO", declarante);
            const int32_t ejercicio = Entero(objetos, kDeclarante, "EJERCICIO", declarante);
            const QString periodo = Texto(objetos, kDeclarante, "PERIODO", declarante);
            const QString version = Texto(objetos, kDec349, "VERSION", Instancia(colOtros, kDec349));
            QString codigo;
            vb::Establecido(objListaPeriodos).booObtenerCodigoXML(periodo, codigo, QStringLiteral("C"));
            // The key is the prefix and the manager's counter for the property, so a counter of 12
            // gives "K_12". The key is built from the same object and property as the value beside
            // it, except that the period's value has been turned into its code.
            const auto clave = [&](const QString& objeto, const char* propiedad) {
                return QStringLiteral("K_") +
                       QString::number(objetos.lngContador(objeto, QString::fromLatin1(propiedad)));
            };
            auto datos = vb::Collection::New();
            datos->Add(Long(modelo), clave(kDeclarante, "MODELO"));
            datos->Add(Long(ejercicio), clave(kDeclarante, "EJERCICIO"));
            // Only the first character of the code is passed on. An empty code gives an empty
            // value and raises no error.
            datos->Add(codigo.left(1), clave(kDeclarante, "PERIODO"));
            datos->Add(version, clave(kDec349, "VERSION"));
            // The file is written under its own name in a new folder beside it, and replaces the file
            // of that name only when the whole job has ended well (booConfirmarSalidas).
            const QString fichero = win::NativePath(
                vb::Trim(vb::Establecido(objGestorParametros).strParametro(QStringLiteral("F_INTERNET"))));
            // Clears whatever an earlier run left staged. It drops a pending support file as well,
            // so a support file has to be staged after this call to survive until the commit.
            DescartarSalidas();
            const QFileInfo destino(fichero);
            // The leftovers of earlier jobs killed in that folder go first.
            win::RemoveLeftovers(destino.absolutePath());
            // The folder stays in a local pointer until it has been created. On failure the
            // members remain empty, and booConfirmarSalidas finds no filing file to put in place.
            auto carpeta = std::make_unique<win::StagingFolder>();
            if (!carpeta->Create(fichero, win::FinalMode::UserFile)) {
                // A folder that takes no file: the filing file cannot be written, and the entry after
                // the builder's says which.
                resultado = false;
                DKPRN_Trabajo::RegistrarError(*this, QStringLiteral("107"), declaraciones,
                                              QStringLiteral("----------"));
                DKPRN_Trabajo::RegistrarError(*this, QStringLiteral("088"), 0, QString(), fichero, true);
                // This leaves just the guarded body, without raising an error, so the false stored
                // in resultado is what tells the caller of the failure.
                return;
            }
            // The object takes ownership because the folder must outlive this method: the sheet
            // reads the staged file, and booConfirmarSalidas commits it at the end.
            // m_strFicheroInternet keeps the final name and m_strFicheroInternetEscrito the staged
            // path.
            m_carpetaInternet = std::move(carpeta);
            m_strFicheroInternet = fichero;
            m_strFicheroInternetEscrito = m_carpetaInternet->Path();
            // One declaration makes one block, two make three and five make six. The number must
            // equal the AddDeclaracion calls made by booDatosInternet.
            const int32_t bloques = declaraciones == 1 ? 1 : declaraciones + 1;
            DKPRN_GXML::clsGestor_XML& constructor = vb::Establecido(objGestorXML);
            const DKPRN_Trabajo::GlobalesPrincipal& principal = DKPRN_Trabajo::Principal();
            if (!constructor.booGenerarFichero(m_strFicheroInternetEscrito, datos, true, bloques,
                                               QString::number(principal.intMajor), QString::number(principal.intMinor),
                                               QString::number(principal.intRevision), true)) {
                resultado = false;
                const QString error = constructor.strCodigoError;
                // The builder's E1 and E2 have messages of their own, and other codes fall to 107.
                const QString mensaje = error == QLatin1String("E1")   ? QStringLiteral("105")
                                        : error == QLatin1String("E2") ? QStringLiteral("106")
                                                                       : QStringLiteral("107");
                DKPRN_Trabajo::RegistrarError(*this, mensaje, declaraciones, QStringLiteral("----------"));
            }
        }))
        resultado = false;
    return resultado;
}

// Composes one page about the filing file and sends it to the printer, to the PDF document or to
// both. The first two steps run even after a failure; composing and output need everything before
// them to have gone well.
bool clsPresentacion::booImprimirHojaInternet(giix::clsProcesadorImpresion& p_objProcImp,
                                              const vb::ObjectPtr& p_objDocPDF, bool p_booImpresionNormal,
                                              bool p_booImpresionPDF)
{
    using namespace salida_internet;
    bool fallo = false;
    const vb::ErrorHandler manejador(QStringLiteral("Imprimir Hoja Internet"));
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            fallo = true;
    };
    QString impresora;
    QString fichero;
    auto valores = vb::Collection::New();
    paso([&] {
        DKPRN_GMI::clsGestorParametros& parametros = vb::Establecido(objGestorParametros);
        impresora = parametros.strParametro(QStringLiteral("IMPRESORA"));
        fichero = parametros.strParametro(QStringLiteral("F_INTERNET"));
    });
    paso([&] {
        DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(objGestorObjetos);
        vb::Collection& internet = Instancia(colInternet, kInternet);
        const auto asignar = [&](const char* propiedad, const QVariant& valor) {
            objetos.AsignarValor(kInternet, QString::fromLatin1(propiedad), valor, internet);
        };
        // The path is shortened to the output length the object manager gives for the property,
        // while the full path is kept in XML_FIC_NOM.
        const QString ajustado =
            FCC::strAcortarRuta(fichero, objetos.lngLongitudSalida(kInternet, QStringLiteral("XML_NOM_FIC_AJUSTADO")));
        const QString version = strVersionImpresos(strEtiquetaPDF());
        // The file just written, at the path the builder was given.
        const QFileInfo escrito(m_strFicheroInternetEscrito.isEmpty() ? win::NativePath(vb::Trim(fichero))
                                                                      : m_strFicheroInternetEscrito);
        // Error 53 is the Visual Basic code for a file not found. It is raised before the
        // assignments, so the sheet's properties are not left half updated.
        if (!escrito.exists())
            vb::Raise(53);
        // The sheet names the final file from F_INTERNET, although the date and size below come
        // from the staged copy, which has not taken that name yet.
        asignar("XML_FIC_NOM", fichero);
        asignar("XML_NOM_FIC_AJUSTADO", ajustado);
        asignar("XML_FIC_FECHA", vb::FormatDate(escrito.lastModified().date(), QStringLiteral("DD/MM/YYYY")));
        // The digits are grouped in threes, and the closing 0 of the pattern makes an empty file
        // show "0" and not a blank.
        asignar("XML_FIC_TAM", vb::FormatNumber(double(escrito.size()), QStringLiteral("###,###,##0")));
        asignar("VERSION", version);
    });
    paso([&] {
        vb::Establecido(objGestorObjetos)
            .booObtenerMAC_IMP(Instancia(colInternet, kInternet), kInternet, *valores, false, QStringLiteral("C"));
    });
    if (!fallo)
        paso([&] {
            if (vb::Establecido(objGestorProgreso).booCancelado())
                return;
            p_objProcImp.booComponerPagina(*valores, QStringLiteral("34903"),
                                           QStringLiteral("Modelo 349 - Hoja Internet"), false, vb::Collection::New(),
                                           true);
            p_objProcImp.CerrarComposicion();
        });
    if (!fallo) {
        // The failure flag was tested once for both outputs, so a printer error does not stop the
        // PDF from being written. Both take the same composed file.
        if (p_booImpresionNormal)
            paso([&] {
                if (!p_objProcImp.booImprimir(p_objProcImp.strObtenerImpresion(), impresora, true, QString(),
                                              vb::Collection::New()))
                    fallo = true;
            });
        if (p_booImpresionPDF)
            paso([&] {
                DKPRN_GMI::clsGestorParametros& parametros = vb::Establecido(objGestorParametros);
                // BooAbrirPDF is consulted only when BooTzk is true; otherwise the PDF is not
                // opened.
                const bool abrir = parametros.BooTzk() ? parametros.BooAbrirPDF() : false;
                const auto documento = std::dynamic_pointer_cast<DocumentoPDFTrabajo>(p_objDocPDF);
                // A null pointer and an object of another type both end here with error 91. The
                // document is looked at only for PDF output, so a caller that just prints need not
                // supply one.
                if (!documento)
                    vb::Raise(91);
                if (!p_objProcImp.booImprimirPDF(p_objProcImp.strObtenerImpresion(), documento->objDocumento, QString(),
                                                 QString(), abrir, QString(), vb::Collection::New()))
                    fallo = true;
            });
    }
    return !fallo;
}

// Gives the staged files their final names and returns false if one cannot take its name. With
// nothing staged it returns true.
bool clsPresentacion::booConfirmarSalidas()
{
    // The filing file first, then the support file; a link planted under a name is replaced, never
    // followed. Each is synced before its rename and its folder after.
    // One that cannot take its name is entered in the errors file with its path, as a PDF that cannot
    // be written is.
    bool colocado = true;
    if (m_carpetaInternet && !m_carpetaInternet->Commit()) {
        colocado = false;
        DKPRN_Trabajo::RegistrarError(*this, QStringLiteral("088"), 0, QString(), m_strFicheroInternet, true);
    }
    // The support file is tried only after the filing file is in place. If the filing file fails,
    // the support file is discarded without an entry of its own; if the support file fails, the
    // filing file already placed stays.
    if (colocado && m_soportePendiente && !m_soportePendiente->Commit()) {
        colocado = false;
        DKPRN_Trabajo::RegistrarError(*this, QStringLiteral("087"), 0, QString(), m_soportePendiente->Target(), true);
    }
    // This must follow both commits, because removing the folder would take the support file's
    // temporary with it. It also follows the error entries, which still read the names cleared
    // here.
    DescartarSalidas();
    return colocado;
}

// Returns the object to having nothing staged. booGenerarFicheroInternet calls it before staging
// and booConfirmarSalidas after committing; with nothing staged it changes nothing.
void clsPresentacion::DescartarSalidas()
{
    // The staging folder goes with everything in it, the support file's temporary with it.
    m_carpetaInternet.reset();
    m_strFicheroInternet.clear();
    // With this path empty, booImprimirHojaInternet falls back to the file named by F_INTERNET, so
    // a sheet for a staged file has to be composed before this runs.
    m_strFicheroInternetEscrito.clear();
    m_soportePendiente.reset();
}

} // namespace DKPRN_Salida
