#pragma once
// The validator of the form: the business rules of the presenter, the declarants, their legal
// representatives, the declarations, operations and rectifications, and the look-ups in the code
// lists that move between stored codes and the texts the user reads or types.
//
// One instance lives for the whole run (the global objGestorValidar). It keeps nothing between
// calls: every rule reads what it needs at the moment it runs from the program's globals it was
// given (the object manager, the code lists, the user database, the message manager), which
// start-up creates partly after the validator itself.
//
// A rule adds one error record per failed check to the caller's error list (code, object, field,
// value; the texts and severities are the error catalogue's) and answers False when any check
// failed, also when the list refused a record. An unexpected run-time error inside a rule shows its
// description in an information box titled after the rule and makes the rule answer False.
#include "DKLIB_GERR/clsListaErrores.h"
#include "Inicio/VarGlobal.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace DEKOR_2012_Datos {

class clsGestorValidar349 : public vb::Object {
public:
    // A validator that reads the globals given (by default the program's own) at each call.
    explicit clsGestorValidar349(VarGlobal::Globals& p_Globales = VarGlobal::Instance());

    // ---- Person rules ------------------------------------------------------------------------------
    // The "DECLARANTE" of the person collection, then (only when it passed) its "REPRESENTANTE". The
    // revision number is the one the declarant's identifier is checked with (1 or more accepts the
    // test identifiers).
    bool booValidarDeclarante(const vb::Collection& p_colDeclarante, DKLIB_GERR::clsListaErrores& p_objListaErrores,
                              const QString& p_strIdioma, int16_t p_intAppRevision = 0);
    // The "PRESENTADOR" of the person collection, then (only when it passed) its "REPRESENTANTE".
    bool booValidarPresentador(const vb::Collection& p_colPresentador, DKLIB_GERR::clsListaErrores& p_objListaErrores,
                               const QString& p_strIdioma);
    // A "REPRESENTANTE" instance: obligatory fields, identifier, street-type abbreviation, province
    // and postal code.
    bool booValidarRepresentante(const vb::Collection& p_colRepresentante,
                                 DKLIB_GERR::clsListaErrores& p_objListaErrores, const QString& p_strIdioma);

    // ---- Address checks (no box: an unexpected error only answers False) ----------------------------
    // True when the list holds an entry keyed "K_" + the code.
    bool booValidarSiglas(const vb::Collection& p_colSiglas, const QString& p_strCod);
    // True when the postal code's first two characters form the number of a province of the list
    // (walked "K_1" to "K_" + count); p_booCorrecta and p_lngCod say which.
    bool booValidarCodigoPostal(const vb::Collection& p_colProvincias, const QString& p_strCodPostal,
                                bool& p_booCorrecta, int32_t& p_lngCod);
    // Finds the province whose text in the language equals the name exactly; p_lngCod keeps its value
    // when none does. False only after an unexpected error (an unknown language among them).
    bool booValidarProvincia(const vb::Collection& p_colProvincias, const QString& p_strProv, bool& p_booCorrecta,
                             const QString& p_strIdioma, int32_t& p_lngCod);
    // Province 48: the municipality whose text equals the name exactly; any other province accepts
    // every name with code 0.
    bool booValidarMunicipio(const vb::Collection& p_colMunicipios, const QString& p_strMuni, int32_t p_lngCodProv,
                             bool& p_booCorrecta, const QString& p_strIdioma, int32_t& p_lngCod);

    // ---- Code-list look-ups ------------------------------------------------------------------------
    // Code to text (p_booCodPer True) or text to code, compared in capitals; the first match, else
    // the empty text, goes into the other argument and p_booCorrecta says which.
    bool booRecuperarCodPeriodo(const vb::Collection& p_colPeriodos, QString& p_strPeriodo, bool& p_booCorrecta,
                                const QString& p_strIdioma, QString& p_strCodPeriodo, bool p_booCodPer = false);
    bool booRecuperarCodClaveOperacion(const vb::Collection& p_colClaves, QString& p_strDescClave, bool& p_booCorrecta,
                                       const QString& p_strIdioma, QString& p_strCodClave, bool p_booCodClave);
    bool booRecuperarCodPais(const vb::Collection& p_colPaises, QString& p_strPais, bool& p_booCorrecta,
                             const QString& p_strIdioma, QString& p_strCodPais, bool p_booCodPais);
    // The text of a code given exactly; unchanged when it is not in the list.
    bool booRecuperarDescTDeclaracion(const vb::Collection& p_colTDeclaracion, QString& p_strDescDeclar,
                                      const QString& p_strCodTDeclar, const QString& p_strIdioma);
    // The text of a code given exactly; empty when it is not in the list.
    bool booRecuperarDescPais(const vb::Collection& p_colPaises, QString& p_strPais, const QString& p_strCodPais,
                              const QString& p_strIdioma);
    // The whole text of the first province whose text begins with what was typed (capitals
    // distinguished), else the empty text.
    bool booRecuperarRestoProvincia(const vb::Collection& p_colProvincias, QString& p_strProvincia,
                                    const QString& p_strIdioma);
    // Whether OPERADORES holds rows of the declarant (identifier trimmed and in capitals).
    bool booListaOperRect(const QString& p_strNif, const QString& p_strIdioma, bool& p_booValores);
    // The stored name of the counterparty of that member state and VAT number; empty when none.
    bool booRecuperarOperador(const QString& p_strCodPais, const QString& p_strNif, QString& p_strNombre);
    // The first code that begins with what was typed (in capitals), else the empty text.
    bool booRecuperarRestoCodPais(const vb::Collection& p_colPaises, QString& p_strCodPais, const QString& p_strIdioma);
    // The key in capitals when the list holds it, else the empty text.
    bool booRecuperarClave(const vb::Collection& p_colClaves, QString& p_strClave, const QString& p_strIdioma);
    // "0" and "A" become "0A", "1" to "4" get a leading zero; then completed as a code.
    bool booRecuperarRestoCodPerido(const vb::Collection& p_colPeriodo, QString& p_strCodPerido,
                                    const QString& p_strIdioma);

protected:
    // ---- Checks the record rules share -------------------------------------------------------------
    // Whether the name suits the identifier: at least three words for an ordinary identity number,
    // two for another natural person, not blank for anyone else; False for an invalid identifier.
    // The revision number applies only to the object "DECLARANTE".
    bool booValidarNombre(const QString& p_strNif, const QString& p_strNom, const QString& p_strObjeto,
                          int16_t p_intAppRevision);
    // The name in capitals and trimmed; for a natural person runs of blanks and commas become one
    // blank and p_intNumPalabras (when given) receives the number of words, else 0. An empty name
    // leaves p_intNumPalabras as it was.
    QString strFormatearNombre(const QString& p_strNif, const QString& p_strNom, int16_t* p_intNumPalabras,
                               const QString& p_strObjeto, int16_t p_intAppRevision);
    // Error 47 on the first "IMPORTE" property whose absolute value exceeds (10^NUM - 1) hundredths;
    // True when none does.
    bool booValidarTopesImportes(const QString& p_strObjeto, const vb::Collection& p_colDatos,
                                 DKLIB_GERR::clsListaErrores& p_objListaErrores);
    // Error 99 on every "IMPORTE" property holding a negative value that its definition does not
    // admit (ADMITE_NEG other than "S"): the filing record has no sign. True when none does.
    bool booValidarImportesNegativos(const QString& p_strObjeto, const vb::Collection& p_colDatos,
                                     DKLIB_GERR::clsListaErrores& p_objListaErrores);
    // Error 1, in property-list order, on every obligatory property that is empty; True when none is.
    bool booValidarCamposObligatorios(const QString& p_strObjeto, const vb::Collection& p_colDatos,
                                      DKLIB_GERR::clsListaErrores& p_objListaErrores);

    // ---- Helpers -----------------------------------------------------------------------------------
    // Runs the body and passes over any error it raises, without a box: False when it raised.
    static bool booSinMensaje(const std::function<void()>& p_Cuerpo);
    // Adds one record with the rules' convention (object index 0, no additional field, shown). The
    // caller marks its check failed whatever the list answers.
    static void AgregarError(DKLIB_GERR::clsListaErrores& p_objListaErrores, int32_t p_lngCodigo,
                             const QString& p_strObjeto, const QString& p_strCampo, const QString& p_strValor);
    // The globals the rules read; error 91 while start-up has not created them.
    const DKDOC_GOBJ::clsgestorObjetos& GestorObjetos() const;
    DKLIB_GBD::clsInterfazAlmacDAO36& BDEscritura() const;
    DKLIB_GMEN::clsGestorMensajes& GestorMensajes() const;
    // The code list of colListas of that name; error 5 when there is none.
    const vb::Collection& colLista(const QString& p_strNombre) const;
    // A property of an instance read through the object manager, of its memory kind.
    QString strPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                         const vb::Collection& p_colDatos) const;
    int32_t lngPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                         const vb::Collection& p_colDatos) const;
    vb::Currency curPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                              const vb::Collection& p_colDatos) const;
    // The instance held under the object name in a data or person collection; error 5 when missing.
    static const vb::Collection& colInstancia(const vb::Collection& p_colDatos, const QString& p_strObjeto);
    // Empty after removing the leading and trailing blanks.
    static bool booBlanco(const QString& p_strTexto);
    // The text field of a code-list entry in the language: "DES_CAS" for "C", "DES_EUS" for "E";
    // error 5 for any other language.
    static QString strCampoDescripcion(const QString& p_strIdioma);
    // The entry of a code list at a position (1-based) or under a key, as a collection.
    static vb::CollectionPtr colEntrada(const vb::Collection& p_colLista, int p_lngPosicion);
    static vb::CollectionPtr colEntrada(const vb::Collection& p_colLista, const QString& p_strClave);

private:
    bool booValidarDatosPresentador(const vb::Collection& p_colPresentador,
                                    DKLIB_GERR::clsListaErrores& p_objListaErrores, const QString& p_strIdioma);
    bool booValidarDatosDeclarante(const vb::Collection& p_colDeclarante,
                                   DKLIB_GERR::clsListaErrores& p_objListaErrores, const QString& p_strIdioma,
                                   int16_t p_intAppRevision);
    // An absent representative (all thirteen fields blank) passes; any other goes through
    // booValidarRepresentante, whose result p_booCorrecto receives.
    bool booValidarDatosRepresentante(const vb::Collection& p_colRepresentante,
                                      DKLIB_GERR::clsListaErrores& p_objListaErrores, const QString& p_strIdioma,
                                      bool& p_booCorrecto);
    // The address of a person instance of that object: street type (error p_lngErrorSig), province
    // (p_lngErrorPro) and postal code (61) against the province found, else p_lngCodProvincia. True
    // when it added no error.
    bool booValidarDomicilio(const vb::Collection& p_colPersona, const QString& p_strObjeto, int32_t p_lngErrorSig,
                             int32_t p_lngErrorPro, int32_t p_lngCodProvincia,
                             DKLIB_GERR::clsListaErrores& p_objListaErrores, const QString& p_strIdioma);

    VarGlobal::Globals& m_Globales;

    // The rules of the declaration, the operation and the rectification follow, each block with its
    // own access specifiers.

    // Declaration rules
public:
    // The exercise (2011 to 2013) and the period code (one of list PERIODOS); with the monthly mark
    // "X" exactly, only the monthly periods "02", "05", "08" and "11". On False p_intMensaje holds the
    // number of the first check that failed and p_strPropiedad (when given) its property; on True both
    // stay as they were. Shows nothing.
    bool booValidarEjercicioPeriodo(int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                                    const QString& p_strMarcaMensual, int16_t& p_intMensaje,
                                    QString* p_strPropiedad = nullptr);
    // The same for a selection to present; the type is not consulted.
    bool booValidarEjercPeriodoTipoImpresion(int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                                             const QString& p_strMarcaMensual, const QString& p_strTipo,
                                             int16_t& p_intMensaje);
    // An imported "DECLARACION" instance: error 93 for a change-of-period mark other than "X" or none,
    // and the error of the exercise and period rule.
    bool booValidarEjercicioPeriodoImportacion(const vb::Collection& p_colDeclaracion,
                                               DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                               const QString& p_strIdioma);
    // A "DECLARACION" instance: obligatory fields, amount limits, and only exercise 2012 with "0A" or
    // "4T" and 2013 with "0A" or "1T" to "4T" (error 4 for another exercise, 3 for another period).
    bool booValidarDeclaracion(const vb::Collection& p_colDatos, DKLIB_GERR::clsListaErrores& p_objListaErrores);
    // True when the list holds an entry keyed "K_" + the code. Shows nothing.
    bool booValidarPeriodo(const vb::Collection& p_colPeriodos, const QString& p_strCod);
    // True when an entry's "CODIGO" is the code exactly. Shows nothing.
    bool booValidarCodPeriodo(const vb::Collection& p_colPeriodos, const QString& p_strCodPeriodo);
    // True for the periods that end after June: "0A", "3T", "4T", "07" to "12", written exactly so.
    bool booSegundoSemestre(const QString& p_strCodPeriodo);

protected:
    // The last month of the period code (any capitals) from list PERIODOS_MESFIN, 0 when it is not
    // there; p_booEncontrado says whether it is. Unless p_booSoloCodigo, p_strDescripcion receives the
    // code's text in the language (empty when the code is not written as list PERIODOS holds it).
    int32_t lngMesFin(QString& p_strDescripcion, bool& p_booEncontrado, const QString& p_strIdioma,
                      const QString& p_strCodPeriodo, bool p_booSoloCodigo);

    // Operation rules
public:
    // An "OPERACION" instance of a declaration of that period and exercise: member state (36), VAT
    // number, membership of the state, obligatory fields and amounts, key (37) and the keys H and M
    // before the second half-year of 2011 (97). Every check runs; True when none added an error.
    bool booValidarOperacion(const vb::Collection& p_colDatos, const QString& p_strCodPeriodo, int32_t p_lngEjercicio,
                             DKLIB_GERR::clsListaErrores& p_objListaErrores, const QString& p_strIdioma);
    // Whether an entry's "CODIGO" is exactly the code (no box: an unexpected error answers False).
    bool booValidarCodPais(const vb::Collection& p_colPaises, const QString& p_strCodPais);
    bool booValidarClaveOp(const vb::Collection& p_colClaves, const QString& p_strClave);
    // The VAT number for the member state (trimmed here and handed back trimmed): the state's own
    // checks of Denmark (25) and the United Kingdom (29), an unknown state (38), else the member
    // state's form with its own error code, Belgium's carrying a hint on its leading zero.
    bool booValidarNifComunitario(const QString& p_strNifCom, QString& p_strCodPais, const QString& p_strObjeto,
                                  const QString& p_strCampoNif, const QString& p_strCampoPais,
                                  DKLIB_GERR::clsListaErrores& p_objListaErrores, const QString& p_strIdioma);
    // Error 74 when the state had not yet joined the Union in the exercise (the state's code as
    // value) or in the period (the period's code).
    bool booValidarEjercPeriodoCodPais(const QString& p_strCodPais, const QString& p_strCodPeriodo,
                                       int32_t p_lngEjercicio, const QString& p_strObjeto,
                                       const QString& p_strCampoPais, DKLIB_GERR::clsListaErrores& p_objListaErrores);

    // Rectification rules
public:
    // The rectified exercise and period of a "RECTIFICACION" instance against the "DECLARACION"
    // instance that carries it: at most one error, that of the last check that holds (76 a monthly
    // period under a non-monthly declaration, 52 a period not before the declaration's, 75 one more
    // than four exercises back, 96 no exercise).
    bool booValidarEjerPerRectificacion(const vb::Collection& p_colRectificacion,
                                        const vb::Collection& p_colDeclaracion,
                                        DKLIB_GERR::clsListaErrores& p_objListaErrores);
    // A "RECTIFICACION" instance: member states (36), obligatory fields, the VAT numbers for their
    // states, membership of the states, amounts, the rectified period (40, 77) and exercise (60, 4),
    // keys (37) and the keys each period admits (78, 98), and that it corrects something (39, 59).
    // Every check runs; True when none added an error.
    bool booValidarRectificacion(const vb::Collection& p_colDatos, DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                 const QString& p_strIdioma);

    // Definitions read once
public:
    // While one lives, the rules read the attributes they need of an object's properties (the
    // property list; each property's memory type, data type, obligatory mark and, for an amount, its
    // length) once from the object manager rather than at every instance, and find a code of a code
    // list through an index of the list's codes made once: for a caller that validates many
    // instances in one go (an import) and changes no definition and no code list meanwhile. The
    // rules answer and show what they would otherwise; an object whose attributes cannot all be read
    // without a box, a list with an entry that has no code, or a value an instance lacks, is still
    // read as before each time.
    class DefinicionesFijas {
    public:
        explicit DefinicionesFijas(std::shared_ptr<clsGestorValidar349> p_Validador);
        ~DefinicionesFijas();
        DefinicionesFijas(const DefinicionesFijas&) = delete;
        DefinicionesFijas& operator=(const DefinicionesFijas&) = delete;

    private:
        std::shared_ptr<clsGestorValidar349> m_Validador;
    };

private:
    struct AtributosPropiedad {
        QString strNombre;
        QString strTipoMemoria;
        // The memory type: 'C' "CUR", 'L' "LNG", 'S' "STR", 'B' "BOO", 0 another.
        char chrTipo = 0;
        bool booObligatorio = false;
        bool booImporte = false; // data type "IMPORTE"
        bool booAdmiteNegativo = false; // ADMITE_NEG "S"
        int32_t lngNumero = 0;   // read for amounts only
        // Where the property was last found in an instance (instances of an object share it).
        mutable qsizetype intPosicion = 0;
    };
    struct AtributosObjeto {
        const DKDOC_GOBJ::clsgestorObjetos* objGestor = nullptr;
        bool booLeidos = false; // false: the manager is asked at every instance
        QList<AtributosPropiedad> propiedades;
    };
    // The object's attributes while definitions are fixed and they could be read without a box.
    const AtributosObjeto* Atributos(const QString& p_strObjeto) const;
    const AtributosPropiedad* AtributosDe(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    // The position (1-based, 0 when missing) of the property's value in the instance.
    static int PosicionValor(const AtributosPropiedad& p_Propiedad, const vb::Collection& p_colDatos);

    // The position (0-based) of the first entry of the list whose "CODIGO" reads as the code, -1
    // when none; nothing unless definitions are fixed and every entry has a "CODIGO".
    std::optional<qsizetype> PosicionCodigo(const vb::Collection& p_colLista, const QString& p_strCodigo) const;

    int m_intDefinicionesFijas = 0;
    mutable QHash<QString, AtributosObjeto> m_Atributos;
    // The object Atributos answered last (until it reads another).
    mutable QString m_strObjetoAtributos;
    mutable const AtributosObjeto* m_AtributosUltimos = nullptr;
    struct IndiceLista {
        qsizetype intEntradas = -1; // the list's count when indexed
        bool booIndexada = false;
        QHash<QString, qsizetype> posiciones;
    };
    mutable QHash<const vb::Collection*, IndiceLista> m_Listas;
    // The code lists found by name while definitions are fixed, with the collection of lists they
    // were found in.
    mutable const vb::Collection* m_colListasFijadas = nullptr;
    mutable QHash<QString, vb::CollectionPtr> m_ListasPorNombre;
};

} // namespace DEKOR_2012_Datos
