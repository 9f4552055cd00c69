/*
 * Keeps one declaration of a print job: its declarant, its operator group and two temporary files,
 * one of support lines and one of barcode lines. booGuardarRegistro writes a record to the first
 * and, when strCalcularRegistroPDF can build it, to the second; booValidarDeclaracion compares the
 * declarant's totals with those the group holds. objPresentacion must be set before either runs,
 * since the managers, formats and PDF349 instance come from it. Work is split into trapped steps,
 * so a failure is remembered while later steps still run. Terminar ends the object's use: it drops
 * the references and deletes the files.
 */
#include "Trabajo/clsDeclaracion.h"

#include "Comun/FuncionesBasicas.h"
#include "DKLIB_VAL7/clsFicheroTemporal.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesBasicas.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/ValoresInstancia.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsGrupoOperadores.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"

#include <QFile>

namespace DKPRN_Trabajo {

using namespace ValoresInstancia;

namespace {

const QString kDECLARANTE_DECL = QStringLiteral("DECLARANTE");
const QString kPDF349 = QStringLiteral("PDF349");

// The barcode counterpart of ProcesadorFicheros: raises error 91 when the driver handed over no
// barcode formats, so a caller's trap records a failed step instead of a null pointer being used.
DKLIB_VURU::clsProcesadorFicheros& ProcesadorPDF(IPresentacion& p_objPresentacion)
{
    if (!p_objPresentacion.objProcesadorPDF)
        vb::Raise(vb::errObjectNotSet);
    return *p_objPresentacion.objProcesadorPDF;
}

} // namespace

clsDeclaracion::clsDeclaracion()
    : objDeclarante(std::make_shared<clsDeclarante>()), objOperador(std::make_shared<clsGrupoOperadores>())
{
    // Both children point back to this object without owning it, so it has to stay at the same
    // address for as long as they use it.
    objDeclarante->objDeclaracion = this;
    objOperador->objDeclaracion = this;
    CrearFicherosTemporales();
}

clsDeclaracion::~clsDeclaracion()
{
    // Only the file numbers are given back here; deleting the files belongs to Terminar.
    CerrarFicheros();
}

void clsDeclaracion::Terminar()
{
    // From here on any step that asks for the presentation raises error 91 inside its trap.
    objPresentacion = nullptr;
    objOperador.reset();
    objDeclarante.reset();
    BorrarFicherosTemporales();
}

// Errors while closing are swallowed, so this can run from the destructor and after a failed
// write. The entry is emptied in every case, which makes the next booAgregarLinea open its file
// again.
void clsDeclaracion::Cerrar(FicheroAbierto& p_objFichero)
{
    if (p_objFichero.intNumero != 0)
        vb::IgnoreErrors([&] {
            if (vb::IsOpen(p_objFichero.intNumero))
                vb::Close(p_objFichero.intNumero);
        });
    p_objFichero = FicheroAbierto();
}

void clsDeclaracion::CerrarFicheros()
{
    Cerrar(m_Disco);
    Cerrar(m_PDF);
}

// Appends one line and leaves the file open, so a run of records to one path opens it once. A
// different path closes the old file first.
bool clsDeclaracion::booAgregarLinea(FicheroAbierto& p_objFichero, const QString& p_strRuta, const QString& p_strLinea)
{
    const bool escrita = vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Agregar Registro")), [&] {
        if (p_objFichero.intNumero == 0 || p_objFichero.strRuta != p_strRuta) {
            Cerrar(p_objFichero);
            const int numero = vb::FreeFile();
            vb::Open(p_strRuta, vb::FileMode::Append, numero);
            // Stored only after Open has succeeded; a failed open leaves the entry empty and not
            // pointing at a number that was never opened.
            p_objFichero.intNumero = numero;
            p_objFichero.strRuta = p_strRuta;
        }
        vb::PrintLine(p_objFichero.intNumero, p_strLinea);
    });
    // A file that failed is opened afresh for the next line, as a file opened for each line would be.
    if (!escrita)
        Cerrar(p_objFichero);
    return escrita;
}

// Null once Terminar has released the declarant, so callers must check the answer.
vb::CollectionPtr clsDeclaracion::colValoresDeclarante() const
{
    return objDeclarante ? objDeclarante->colValores : vb::CollectionPtr();
}

void clsDeclaracion::CrearFicherosTemporales()
{
    const vb::ErrorHandler manejador(QStringLiteral("Creacion de ficheros temporales DISCO y PDF"));
    DKLIB_VAL7::clsFicheroTemporal temporal;
    // Each file has its own trap: if the first cannot be created, the second is still tried, and
    // the path of the failed one stays empty.
    vb::Trap(Componente(), manejador,
             [&] { strFicheroDisco = temporal.strCrear(QString(), QStringLiteral("TZD"), 0); });
    vb::Trap(Componente(), manejador, [&] { strFicheroPDF = temporal.strCrear(QString(), QStringLiteral("TZP"), 0); });
}

void clsDeclaracion::BorrarFicherosTemporales()
{
    // The files must be closed first, because Windows does not normally delete a file that is
    // still open.
    CerrarFicheros();
    for (QString* fichero : {&strFicheroDisco, &strFicheroPDF}) {
        if (!fichero->isEmpty())
            QFile::remove(*fichero);
        // An empty path marks the file as gone, so a second call removes nothing.
        fichero->clear();
    }
}

// Reads the declarant's four totals, compares them with the group's, then asks the presentation
// for its own record count check. The answer is False when a comparison differs, a step raises an
// error or that last check fails.
bool clsDeclaracion::booValidarDeclaracion()
{
    const vb::ErrorHandler manejador(QStringLiteral("Validar Declaración"));
    bool correcto = true;
    // Runs one step under its own trap; a total whose read failed keeps its start value of 0 and
    // is still compared.
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            correcto = false;
    };
    auto registrar = [&](const char* codigo) {
        RegistrarError(Presentacion(objPresentacion), QString::fromLatin1(codigo), intNumeroDeclaracion, strReferencia);
        correcto = false;
    };
    auto gestor = [&]() -> DKDOC_GOBJ::clsgestorObjetos& { return GestorObjetos(Presentacion(objPresentacion)); };
    auto declarante = [&]() {
        if (!objDeclarante)
            vb::Raise(vb::errObjectNotSet);
        return colInstancia(*objDeclarante->colValores, kDECLARANTE_DECL);
    };
    auto grupo = [&]() -> clsGrupoOperadores& {
        if (!objOperador)
            vb::Raise(vb::errObjectNotSet);
        return *objOperador;
    };
    // The declarant's amounts come in cents and stay in currency units.
    auto enUnidades = [&](const QString& propiedad, vb::Currency& importe) {
        // An amount of 12345 becomes 123.45 and is written back to the instance. The method must
        // therefore run once per declaration: a second run would divide the stored 123.45 again.
        paso([&] {
            importe = curValor(gestor(), kDECLARANTE_DECL, propiedad, *declarante());
            importe = vb::Currency::FromDouble(importe.ToDouble() / 100.0);
            gestor().AsignarValor(kDECLARANTE_DECL, propiedad, QVariant::fromValue(importe), *declarante());
        });
    };
    int32_t operaciones = 0;
    int32_t rectificaciones = 0;
    vb::Currency importeOperaciones;
    vb::Currency importeRectificaciones;
    paso([&] { operaciones = lngValor(gestor(), kDECLARANTE_DECL, QStringLiteral("NUM_OPER_INTRA"), *declarante()); });
    enUnidades(QStringLiteral("IMPORTE_OPER_INTRA"), importeOperaciones);
    paso([&] {
        rectificaciones = lngValor(gestor(), kDECLARANTE_DECL, QStringLiteral("NUM_OPER_INTRA_REC"), *declarante());
    });
    enUnidades(QStringLiteral("IMPORTE_RECTIFICACIONES"), importeRectificaciones);

    // If the declarant states 5 operations and the group counted 4, finding 841 is registered. The
    // other three comparisons work alike, and the amounts must match exactly, so they can only be
    // compared after enUnidades has converted the declarant's side.
    paso([&] {
        if (grupo().intTotal_Intra != operaciones)
            registrar("841");
    });
    paso([&] {
        if (grupo().curImp_Intra != importeOperaciones)
            registrar("842");
    });
    paso([&] {
        if (grupo().intTotal_Rect != rectificaciones)
            registrar("843");
    });
    paso([&] {
        if (grupo().curImp_Rect != importeRectificaciones)
            registrar("844");
    });
    // Runs even after mismatches, so that one pass reports as much as it can.
    paso([&] {
        if (!Presentacion(objPresentacion).booValidar_NumRegPresentacion())
            correcto = false;
    });
    return correcto;
}

// The answer is False as soon as one step failed, even if both lines were written. The support
// line goes out before the barcode record is calculated, so a failed calculation leaves a support
// line without its barcode line.
bool clsDeclaracion::booGuardarRegistro(const QString& p_strRegistro, const QString& p_strTipo)
{
    const vb::ErrorHandler manejador(QStringLiteral("Guardar Registros"));
    bool fallo = false;
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            fallo = true;
    };
    auto pdf349 = [&]() { return colInstancia(*Presentacion(objPresentacion).colPDF, kPDF349); };

    // 1 and 2. A rectification is written as a record "2".
    QString registro = p_strRegistro;
    QString tipo;
    if (!registro.isEmpty()) {
        // The first character outranks p_strTipo: "9ABC" becomes "2ABC" with type "9", whatever
        // type was passed. An empty record keeps an empty type and so skips the declarant's block.
        if (registro.at(0) == u'9') {
            registro.replace(0, 1, QLatin1Char('2'));
            tipo = QStringLiteral("9");
        } else {
            tipo = p_strTipo;
        }
    }
    // A separate copy, because the additional block and the support letter belong to the support
    // line alone; registro goes on to the barcode calculation without them.
    QString soporte = registro;

    // 3. The declarant's additional-fields block and support letter.
    if (tipo == QLatin1String("1")) {
        paso([&] {
            IPresentacion& presentacion = Presentacion(objPresentacion);
            DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
            vb::Collection valores;
            presentacion.booAsignarValoresPorDefecto();
            const QString parametros =
                presentacion.objGestorParametros ? presentacion.objGestorParametros->strFicheroParametros : QString();
            const bool tzk = vb::UCase(::FuncionesBasicas::strLeerCadenaINI(parametros, QStringLiteral("PARAMETROS"),
                                                                            QStringLiteral("TZK"),
                                                                            QStringLiteral("N"))) == QLatin1String("S");
            if (!objDeclarante)
                vb::Raise(vb::errObjectNotSet);
            const vb::CollectionPtr declarante = colInstancia(*objDeclarante->colValores, kDECLARANTE_DECL);
            const QString marca = strValor(gestor, kDECLARANTE_DECL, QStringLiteral("MARCA_IMPORTACION"), *declarante);
            // Unless TZK is S the origin is 2, whatever the mark. With it, mark 2 gives 3 and any
            // other mark, blank included, gives 1.
            const QString origen =
                !tzk ? QStringLiteral("2")
                     : (vb::Trim(marca) == QLatin1String("2") ? QStringLiteral("3") : QStringLiteral("1"));
            const vb::CollectionPtr pdf = pdf349();
            // Has to precede booObtenerMAC_FIC, which gathers this instance's values for the
            // block.
            gestor.AsignarValor(kPDF349, QStringLiteral("ORIGEN_GRABACION_PDF"), origen, *pdf);
            if (!gestor.booObtenerMAC_FIC(*pdf, kPDF349, valores))
                fallo = true;
            if (!gestor.booObtenerMAC_FIC(*declarante, kDECLARANTE_DECL, valores))
                fallo = true;
            // Nothing before this point sets the flag except the two gathering calls. Leaving here
            // means that the support line is still written, but without block and letter.
            if (fallo)
                return;
            const DKLIB_VURU::clsProcesadorFicheros& formatos = ProcesadorFicheros(presentacion);
            // The block's format is one of the barcode formats: the data and import files' readers
            // never meet it.
            const DKLIB_VURU::clsProcesadorFicheros& formatosPDF = ProcesadorPDF(presentacion);
            QString bloque = formatosPDF.strGenerarRegistro(QStringLiteral("A"), valores);
            const QString marcaBloque =
                strValor(gestor, kDECLARANTE_DECL, QStringLiteral("MARCA_IMPORTACION"), *declarante);
            const QString letra = presentacion.booSoporteH ? QStringLiteral("H") : QStringLiteral("C");
            if (!formatosPDF.booFTO_AsignarValor(bloque, marcaBloque, QStringLiteral("TIPO_PRESENTACION"), QString(), 0,
                                                 QStringLiteral("A"), true))
                fallo = true;
            // The block loses its first character, so "AXYZ" goes into the field as "XYZ". This
            // comes after TIPO_PRESENTACION is set, since that assignment works on the block as
            // format A produced it.
            bloque = bloque.mid(1);
            if (!formatos.booFTO_AsignarValor(soporte, bloque, QStringLiteral("CAMPOS_ADICIONALES"), QString(), 0,
                                              QString(), true))
                fallo = true;
            if (!formatos.booFTO_AsignarValor(soporte, letra, QStringLiteral("SOPORTE"), QString(), 0, QString(), true))
                fallo = true;
        });
    }
    // 4. The support line, whatever the block found.
    if (!booAgregarLinea(m_Disco, strFicheroDisco, soporte))
        fallo = true;
    // 5. Every barcode record is of the print module's own recording, for print.
    paso([&] {
        IPresentacion& presentacion = Presentacion(objPresentacion);
        DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
        const vb::CollectionPtr pdf = pdf349();
        // Set before strCalcularRegistroPDF, which gathers the PDF349 values into the barcode
        // record.
        gestor.AsignarValor(kPDF349, QStringLiteral("ORIGEN_GRABACION"), QStringLiteral("1"), *pdf);
        gestor.AsignarValor(kPDF349, QStringLiteral("GRABACION_SALIDA_PDF"), QStringLiteral("P"), *pdf);
    });
    // 6 to 9. The barcode line; a record that could not be calculated writes none.
    bool calculado = true;
    // The call may change registro, putting the 9 of a rectification back in front; soporte is
    // already written and is not touched. The flag starts as True because a type other than 1, 2
    // or 9 leaves it alone.
    QString codigo = strCalcularRegistroPDF(tipo, registro, calculado);
    if (!calculado)
        return false;
    // The barcode line of a rectification also shows 2: the 9 serves only to choose the format and
    // decode the record.
    if (codigo.startsWith(QLatin1Char('9')))
        codigo.replace(0, 1, QLatin1Char('2'));
    const QString linea = FuncionesBasicas::strConvertirHOST_OEM(codigo);
    if (!booAgregarLinea(m_PDF, strFicheroPDF, linea))
        fallo = true;
    return !fallo;
}

// Gathers the values of the record's instance, the PDF349 instance and the K_ amounts in one
// collection, from which the barcode format of that type builds the text. A failed step gives an
// empty text and False in p_booCalculado.
QString clsDeclaracion::strCalcularRegistroPDF(const QString& p_strTipo, QString& p_strRegistro, bool& p_booCalculado)
{
    const vb::ErrorHandler manejador(QStringLiteral("Calcular registro PDF"));
    bool fallo = false;
    QString resultado;
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), manejador, cuerpo))
            fallo = true;
    };
    vb::Collection valores;
    if (p_strTipo == QLatin1String("1")) {
        paso([&] {
            IPresentacion& presentacion = Presentacion(objPresentacion);
            DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
            if (!objDeclarante)
                vb::Raise(vb::errObjectNotSet);
            const vb::CollectionPtr declarante = colInstancia(*objDeclarante->colValores, kDECLARANTE_DECL);
            // Must be set before the declarant's values are gathered, or the record would carry
            // the earlier mark.
            gestor.AsignarValor(kDECLARANTE_DECL, QStringLiteral("M_IMPORTADO"),
                                booDeclaracionImportada(gestor, *declarante) ? QStringLiteral("X") : QString(),
                                *declarante);
            gestor.booObtenerMAC_FIC(*declarante, kDECLARANTE_DECL, valores);
            gestor.booObtenerMAC_FIC(*colInstancia(*presentacion.colPDF, kPDF349), kPDF349, valores);
            if (!booImportesEspeciales(gestor, *objDeclarante->colValores, kDECLARANTE_DECL, valores))
                fallo = true;
            if (!fallo)
                resultado = ProcesadorPDF(presentacion).strGenerarRegistro(QStringLiteral("1"), valores);
        });
    } else if (p_strTipo == QLatin1String("2") || p_strTipo == QLatin1String("9")) {
        // Undoes the change booGuardarRegistro made: "2ABC" is "9ABC" again, so that it can equal
        // the text kept with the decoded operator and be read with format 9.
        if (p_strTipo == QLatin1String("9") && !p_strRegistro.isEmpty())
            p_strRegistro.replace(0, 1, QLatin1Char('9'));
        paso([&] {
            IPresentacion& presentacion = Presentacion(objPresentacion);
            DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
            const QString OPERADOR = QStringLiteral("OPERADOR");
            vb::Collection instancias;
            OperadorDecodificado decodificado;
            // Takes the decoded operator and leaves the member empty, even when it then proves not
            // to match. It can serve one call at most, so an old instance never stands in for a
            // later record.
            std::swap(decodificado, objOperadorDecodificado);
            if (decodificado.colInstancia && decodificado.strFormato == p_strTipo &&
                decodificado.strRegistro == p_strRegistro) {
                // The operator group has just decoded this record.
                instancias.Add(vb::ToVariant(decodificado.colInstancia), OPERADOR);
            } else {
                // Otherwise the record is decoded here: a new instance is created, the record is
                // split into field texts, and these are moved into the instance by their memory
                // types.
                vb::Collection mao;
                booCrearObjetoColeccion(gestor, OPERADOR, instancias);
                QString formato = p_strTipo;
                if (!ProcesadorFicheros(presentacion).booFTO_MAO(p_strRegistro, mao, formato))
                    fallo = true;
                if (!booMAO_MEM(gestor, mao, instancias, OPERADOR))
                    fallo = true;
            }
            gestor.booObtenerMAC_FIC(*colInstancia(instancias, OPERADOR), OPERADOR, valores);
            gestor.booObtenerMAC_FIC(*colInstancia(*presentacion.colPDF, kPDF349), kPDF349, valores);
            if (!booImportesEspeciales(gestor, instancias, OPERADOR, valores))
                fallo = true;
            // A failure in decoding, moving or the special amounts stops the record here, so no
            // barcode is built from partial values.
            if (!fallo)
                resultado = ProcesadorPDF(presentacion).strGenerarRegistro(p_strTipo, valores);
        });
    } else {
        // The caller's flag stays untouched. From booGuardarRegistro it is True, so an empty
        // record adds an empty line to the barcode file as it did to the support file.
        return QString();
    }
    // A record the barcode format could not build is no barcode record either.
    p_booCalculado = !fallo && !resultado.isEmpty();
    return p_booCalculado ? resultado : QString();
}

} // namespace DKPRN_Trabajo
