/*
 * Takes the declarant records of a declaration, checks their place among the other records and
 * turns them into one instance DECLARANTE. booCargarRegistro drives this: record "1" creates and
 * fills the instance, record "8" adds to the same one and then starts the validation of the whole
 * declarant. The declaration and its presentation must be linked before the first record, because
 * the object manager, the decoder and the validator are all reached through them. An error raised
 * inside a trapped step makes the record fail.
 */
#include "Trabajo/clsDeclarante.h"

#include "DKLIB_VAZO/clsGestorMarImpMI.h"
#include "Trabajo/Componente.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/ValoresInstancia.h"
#include "Trabajo/clsDeclaracion.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_Trabajo {

using namespace ValoresInstancia;

namespace {

// Turns a missing back reference into a raised error for the caller's vb::Trap, so it is to be
// called only inside a trapped step.
clsDeclaracion& DeclaracionDelDeclarante(clsDeclaracion* p_objDeclaracion)
{
    if (!p_objDeclaracion)
        vb::Raise(vb::errObjectNotSet);
    return *p_objDeclaracion;
}

// The records the presenter holds; 0 when the presentation has none.
int32_t RegistrosDelPresentador(IPresentacion& p_objPresentacion)
{
    // The cast gives null both for an absent presenter and for one that does not offer the
    // IPresentador interface; either way the count is 0.
    auto* presentador = dynamic_cast<clsValidaciones349::IPresentador*>(p_objPresentacion.objPresentador.get());
    return presentador ? presentador->lngRegistrosPresentador() : 0;
}

} // namespace

bool booDeclaracionImportada(const DKDOC_GOBJ::clsgestorObjetos& p_objGestor, const vb::Collection& p_colDeclarante)
{
    const QString DECLARANTE = QStringLiteral("DECLARANTE");
    // The parts carry no separator: EJERCICIO 2015 and PERIODO "1T" give a text that ends in
    // "20151T".
    const QString identificador =
        strValor(p_objGestor, DECLARANTE, QStringLiteral("NIF_DECLARANTE"), p_colDeclarante) +
        QString::number(lngValor(p_objGestor, DECLARANTE, QStringLiteral("EJERCICIO"), p_colDeclarante)) +
        strValor(p_objGestor, DECLARANTE, QStringLiteral("PERIODO"), p_colDeclarante);
    const auto& marcas = Principal().objGestorMarImp;
    return marcas && marcas->booMarcado(identificador);
}

clsDeclarante::clsDeclarante() : colValores(vb::Collection::New()), colRegistros(vb::Collection::New()) {}

int32_t clsDeclarante::lngEjercicio() const
{
    int32_t ejercicio = 0;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("lngEjercicio")), [&] {
        IPresentacion& presentacion = Presentacion(DeclaracionDelDeclarante(objDeclaracion).objPresentacion);
        ejercicio = lngValor(GestorObjetos(presentacion), QStringLiteral("DECLARANTE"), QStringLiteral("EJERCICIO"),
                             *colInstancia(*colValores, QStringLiteral("DECLARANTE")));
    });
    return ejercicio;
}

bool clsDeclarante::booCargarRegistro(const QString& p_strRegistro, const QString& p_strTipo,
                                      bool& p_booDeclaranteCorrecto)
{
    const vb::ErrorHandler manejador(QStringLiteral("Cargar Registro Declarante"));
    const QString DECLARANTE = QStringLiteral("DECLARANTE");
    bool fallo = false;
    // How many declarant records must already be held. A second "1" expects 0 but finds 1, and so
    // registers "804".
    int32_t esperados = 0;
    // 1. The instance of a new declarant.
    fallo |= !vb::Trap(Componente(), manejador, [&] {
        if (p_strTipo == QLatin1String("1")) {
            IPresentacion& presentacion = Presentacion(DeclaracionDelDeclarante(objDeclaracion).objPresentacion);
            booCrearObjetoColeccion(GestorObjetos(presentacion), DECLARANTE, *colValores);
        } else if (p_strTipo == QLatin1String("8")) {
            esperados = 1;
        }
    });
    // 2 and 3. The presenter's records and the declarant's own, both checked.
    fallo |= !vb::Trap(Componente(), manejador, [&] {
        // This step runs even when the first one failed, and it does not stop at its first
        // finding: one record can register both "827" and "804".
        clsDeclaracion& declaracion = DeclaracionDelDeclarante(objDeclaracion);
        IPresentacion& presentacion = Presentacion(declaracion.objPresentacion);
        const int32_t presentador = RegistrosDelPresentador(presentacion);
        if (presentador != 0 && presentador != 2) {
            RegistrarError(presentacion, QStringLiteral("827"), declaracion.intNumeroDeclaracion,
                           declaracion.strReferencia);
            fallo = true;
        }
        if (colRegistros->Count() != esperados) {
            RegistrarError(presentacion, QStringLiteral("804"), declaracion.intNumeroDeclaracion,
                           declaracion.strReferencia);
            fallo = true;
        }
    });
    // 4. The record kept, decoded and marked.
    if (!fallo) {
        // Kept before it is decoded, so a "1" that fails below is still held and the "8" after it
        // passes the count check.
        colRegistros->Add(p_strRegistro);
        fallo |= !vb::Trap(Componente(), manejador, [&] {
            clsDeclaracion& declaracion = DeclaracionDelDeclarante(objDeclaracion);
            IPresentacion& presentacion = Presentacion(declaracion.objPresentacion);
            DKDOC_GOBJ::clsgestorObjetos& gestor = GestorObjetos(presentacion);
            vb::Collection mao;
            QString formato = p_strTipo;
            if (!ProcesadorFicheros(presentacion).booFTO_MAO(p_strRegistro, mao, formato)) {
                fallo = true;
                return;
            }
            if (p_strTipo == QLatin1String("1")) {
                // Only a "1" that could be decoded is counted here, and it stays counted if the
                // amount limits then refuse it.
                presentacion.lngIncrNumRegDeclaracion(1);
                clsValidaciones349& validador = Validador(presentacion);
                // The validator is reached through the presentation, so it must be told which
                // declaration it is working for before it can register a finding.
                validador.strReferencia(declaracion.strReferencia);
                validador.intNumeroDeclaracionProceso(declaracion.intNumeroDeclaracion);
                if (!validador.booValidarTopesImportes(DECLARANTE, mao, p_strTipo)) {
                    fallo = true;
                    return;
                }
            }
            if (!booMAO_MEM(gestor, mao, *colValores, DECLARANTE))
                fallo = true;
            const vb::CollectionPtr instancia = colInstancia(*colValores, DECLARANTE);
            // Written after the record's fields are in the instance, because the identifier is
            // read from them. "2" means found in the list of import marks, "1" not found.
            gestor.AsignarValor(DECLARANTE, QStringLiteral("MARCA_IMPORTACION"),
                                booDeclaracionImportada(gestor, *instancia) ? QStringLiteral("2") : QStringLiteral("1"),
                                *instancia);
        });
    }
    // 5. The whole declarant, once its record "8" is in.
    if (p_strTipo == QLatin1String("8") && !fallo) {
        if (!booValidarDatosDeclarante(p_booDeclaranteCorrecto))
            fallo = true;
    }
    // A failed record leaves the flag as the last accepted record set it.
    if (!fallo)
        booAdicionalCargado = p_strTipo == QLatin1String("8");
    return !fallo;
}

// Failed required values or a raised error give False and skip the second check. A declarant
// refused by booValidarDeclarante only clears the caller's flag and still gives True, so its
// record "8" counts as taken.
bool clsDeclarante::booValidarDatosDeclarante(bool& p_booDeclaranteCorrecto)
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Validar Declarante")), [&] {
        clsDeclaracion& declaracion = DeclaracionDelDeclarante(objDeclaracion);
        clsValidaciones349& validador = Validador(Presentacion(declaracion.objPresentacion));
        validador.intNumeroDeclaracionProceso(declaracion.intNumeroDeclaracion);
        if (!validador.booValidarDatosObligatorios(*colInstancia(*colValores, QStringLiteral("DECLARANTE")),
                                                   QStringLiteral("DECLARANTE"))) {
            correcto = false;
            return;
        }
        if (!validador.booValidarDeclarante(*colValores))
            p_booDeclaranteCorrecto = false;
    });
    return sinFallo && correcto;
}

} // namespace DKPRN_Trabajo
