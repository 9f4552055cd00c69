#pragma once
// The field checks of a print job's records: the presenter, each declarant and each operation or
// rectification. The output stage makes one per job and hands it its managers (booInicializar); the
// record classes set the context of the record in hand (declaration number and reference) and call
// the checks. Each check reads the record's values from its object instances, registers every finding
// in the errors file with RegistrarError and answers True when it found no error (warnings leave it
// True). An unexpected failure shows a box titled with the check's own title and goes on.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKDOC_GOBJ {
class clsgestorObjetos;
}
namespace vb {
class Currency;
}
namespace DKPRN_GMI {
class clsGestorParametros;
class clsGestorMensajes;
class ClsGestorErrores;
} // namespace DKPRN_GMI

namespace DKPRN_Trabajo {

class IPresentacion;

class clsValidaciones349 : public vb::Object {
public:
    // What the checks read of the presentation's presenter (objPresentador): clsPresentador
    // implements it.
    class IPresentador {
    public:
        virtual ~IPresentador();
        // How many presenter records were read (its colRegistros' count); 0: no presenter.
        virtual int32_t lngRegistrosPresentador() const = 0;
        // The presenter's instances keyed by object name (its colValores), holding "PRESENTADOR".
        virtual vb::CollectionPtr colValoresPresentador() const = 0;
    };
    // What the checks read of a declaration of colDeclaraciones: clsDeclaracion implements it.
    class IDeclaracion {
    public:
        virtual ~IDeclaracion();
        // The declarant's instances keyed by object name (objDeclarante's colValores), holding
        // "DECLARANTE".
        virtual vb::CollectionPtr colValoresDeclarante() const = 0;
    };

    clsValidaciones349();
    ~clsValidaciones349() override;

    // ---- Set by the output stage's booInicializar --------------------------------------------
    // Held and released; no check uses the errors file, messages or parameters directly.
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> objGestorErrores;
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objGestorObjetos;
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> objGestorMensajes;
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> objGestorParametros;
    // The output stage that owns this object (a back reference: not owned).
    IPresentacion* objPresentacion = nullptr;

    // ---- Context of the record in hand, carried by every finding ----------------------------------
    // The declaration's number (its position in colDeclaraciones), 0 for the presenter.
    void intNumeroDeclaracionProceso(int32_t p_intNumeroDeclaracion)
    {
        m_intNumeroDeclaracionProceso = p_intNumeroDeclaracion;
    }
    int32_t intNumeroDeclaracionProceso() const { return m_intNumeroDeclaracionProceso; }
    void strReferencia(const QString& p_strReferencia) { m_strReferencia = p_strReferencia; }
    QString strReferencia() const { return m_strReferencia; }

    // ---- Identities, obligatory data, positions and telephone ------------------------------------
    // "095" per empty obligatory property in property order; for the presenter and the declarant a
    // representative with postal code 0 gives the warning "824".
    bool booValidarDatosObligatorios(const vb::Collection& p_colObjeto, const QString& p_strObjeto);
    // A tax number of a kind: "0" presenter (811), "1" declarant (802), "2" declarant of an operator
    // record (810), "3" representative (812), any other (808), each with ": " and the number.
    bool booValidarNif(const QString& p_strNif, const QString& p_strTipoNif);
    // Numbers, their repetition, the legal representative and the name of the presenter or declarant.
    bool booValidarCompararNifyNombre(const QString& p_strObjeto, const vb::Collection& p_colValores);
    // The warnings of a representative without a position, or of no position or employment. True.
    bool booValidarCargos(const QString& p_strObjeto, const vb::Collection& p_colValores);
    // The warning "849" for a telephone that is not a number of digits. True.
    bool booValidarTelefono(const QString& p_strObjeto, const vb::Collection& p_colValores);

    // ---- Model, exercise, period and marks -------------------------------------------------------
    // Model and exercise of an operator record, and its exercise against the declarant's.
    bool booValidarModeloEjercicio(const vb::Collection& p_colDatos, const QString& p_strObjeto);
    // Models and exercises of the presenter or the declarant, their repetitions and the presenter's.
    bool booValidarCompararModelosEjercicios(const QString& p_strObjeto, const vb::Collection& p_colValores);
    // Whether the trimmed code is in the list of periods / of non-monthly periods; register nothing.
    bool booValidarCodPeriodoNoMensual(const QString& p_strCodPeriodo);
    bool booValidarCodPeriodo(const QString& p_strCodPeriodo);
    // The last month of the period; 0 for a code the list does not give.
    int16_t intMesFinPeriodo(const QString& p_strCodPeriodo);
    // The periods of the presenter or the declarant, the change-of-period mark and the presenter's.
    bool booValidarPeriodo(const QString& p_strObjeto, const vb::Collection& p_colValores);
    // The declarant's substitutive-declaration and change-of-period marks.
    bool booValidarMarcas(const vb::Collection& p_colValores);

    // ---- Operations, keys, countries and amounts -------------------------------------------------
    // Turns the base of the operator record (BASE_IMPONIBLE of an operation, RECT_BASE_IMPONIBLE of a
    // rectification) from hundredths into units. True.
    bool booFormatearImportes(vb::Collection& p_colDeclaracion);
    // The operation key against the list of keys ("859").
    bool booValidarClave(const vb::Collection& p_colValores);
    // The amount fields of the object carried by the record type against the ceiling of their digits
    // ("862"), read from the decoded record's field texts.
    bool booValidarTopesImportes(const QString& p_strObjeto, const vb::Collection& p_colMAO,
                                 const QString& p_strTipoRegistro);
    // The counterparty's member state against the exercise and period given ("873").
    bool booValidarCodPaisEjercPeriodo(int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                                       const vb::Collection& p_colValores);
    // The counterparty's member state ("858") and VAT number ("867", "857").
    bool booValidarNifIntracomunitario(const vb::Collection& p_colValores);

    // ---- A whole presenter or declarant ----------------------------------------------------------
    // The presenter's checks in order, then its totals ("800", "801") when none failed.
    bool booValidarPresentador(const vb::Collection& p_colValores);
    // The declarant's checks in order, then its totals ("855") when none failed.
    bool booValidarDeclarante(const vb::Collection& p_colValores);

private:
    static int16_t intObtenerNumeroPalabras(const QString& p_strTexto);
    bool booValidarPaisIntracomunitario(const QString& p_strCodPais);

    // The object manager and the output stage; raise when not set.
    DKDOC_GOBJ::clsgestorObjetos& Gestor() const;
    IPresentacion& Presentacion() const;
    // A property's value read through the object manager as a text, a whole number or an amount.
    QString strLeer(const vb::Collection& p_colInstancia, const QString& p_strObjeto,
                    const QString& p_strPropiedad) const;
    int32_t lngLeer(const vb::Collection& p_colInstancia, const QString& p_strObjeto,
                    const QString& p_strPropiedad) const;
    vb::Currency curLeer(const vb::Collection& p_colInstancia, const QString& p_strObjeto,
                         const QString& p_strPropiedad) const;
    // A finding with the context of the record in hand: an error, or a warning with p_booAviso.
    void Registrar(const QString& p_strCodigo, const QString& p_strTextoAdicional = QString(), bool p_booAviso = false);
    // The presentation's presenter, whether it holds a record, and its instance "PRESENTADOR".
    const IPresentador& Presentador() const;
    bool booExistePresentador() const;
    vb::CollectionPtr InstanciaPresentador() const;
    // The instance "DECLARANTE" of the declaration in process.
    vb::CollectionPtr InstanciaDeclarante() const;

    int32_t m_intNumeroDeclaracionProceso = 0;
    QString m_strReferencia;
};

} // namespace DKPRN_Trabajo
