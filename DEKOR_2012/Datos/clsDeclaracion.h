#pragma once
// The record class of a declaration: one row of DECLARACIONES keyed by the declarant's NIF, the
// exercise, the period code and a sequence. Its operations and rectifications hang from that key in
// the user database, which moves and deletes them with their declaration. The class keeps no state:
// the record lives in the "DECLARACION" and "DECLARANTE" instances of the data collection it is given.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <cstdint>

namespace DEKOR_2012_Datos {

class clsDeclaracion {
public:
    // The highest sequence stored for the data collection's NIF, exercise and period code; 0 when
    // there is none or it cannot be read.
    int32_t lngSecuencia(const vb::Collection& p_colDatos);
    // A fresh "DECLARACION" instance in p_colDeclaracion.
    bool booNUEVA(vb::CollectionPtr& p_colDeclaracion);
    // Loads the declaration of the declarant's NIF and the key into a fresh instance, with its totals.
    // An empty period, exercise 0 or sequence 0 gives True and the fresh instance; a key that is not
    // stored gives False and the instance with the key and its totals. p_colOperaciones, when given,
    // receives the list of operations the totals were counted from, as clsOperacion's
    // booObtenerRelacionOperaciones gives it, or null when none was read whole.
    bool booBAS_MEM(vb::CollectionPtr& p_colDeclaracion, const vb::CollectionPtr& p_colDeclarante,
                    int32_t p_lngEjercicio, const QString& p_strPeriodo, int32_t p_lngSecuencia,
                    const QString& p_strIdioma, vb::CollectionPtr* p_colOperaciones = nullptr);
    // A new declaration (p_booAlta) is inserted; a stored one, selected by p_strNif and the former key,
    // gets the instance's key, SUSTITUTIVA and CAMBIO_PERIODO, its operations and rectifications moving
    // with it. A key another declaration holds shows message CLS 2 titled "AVISO"/"OHARRA" and changes
    // nothing. A stored declaration that is no longer there is not saved: False.
    bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strNif, int32_t p_lngEjercicioAnt,
                    const QString& p_strPeriodoAnt, int32_t p_lngSecuenciaAnt, bool p_booAlta,
                    const QString& p_strIdioma);
    // Deletes the declaration (its operations and rectifications go with it), then its own import mark.
    bool booELIMINAR(vb::Collection& p_colDatos);
    // Loads the declaration of the collection's "DECLARANTE" and adds it as "DECLARACION", its PERIODO
    // set to the period's text in capitals. p_colOperaciones as booBAS_MEM gives it, null when the
    // declaration was not added: a caller that needs the operations next takes them from there rather
    // than reading them again.
    bool booObtenerDeclaracion(vb::Collection& p_colDatos, int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                               int32_t p_lngSecuencia, const QString& p_strIdioma,
                               vb::CollectionPtr* p_colOperaciones = nullptr);
    // The text of a period code in the language, in capitals, as a declaration record's "PERIODO"
    // shows it; empty for a code that is not in the list.
    static QString strTextoPeriodo(const QString& p_strCodPeriodo, const QString& p_strIdioma);
    // True when a declaration of the NIF, exercise and period code is stored, whatever its sequence.
    bool booExisteDeclaracion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo);
    // True when the declaration of the record is stored: its "DECLARANTE"'s NIF and its "DECLARACION"'s
    // exercise, period code and sequence.
    bool booGuardada(const vb::Collection& p_colDatos);
    // Loads the declarant and the declaration of the key, then deletes it; False when it is not stored.
    bool booEliminarDeclaracionOperRect(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                        int32_t p_lngSecuencia, const QString& p_strIdioma);
    // Runs the declaration rule on the collection's "DECLARACION"; on failure shows its first error,
    // whose property comes back in p_strProp when given. p_booMostrarMensaje is not consulted.
    bool booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strProp = nullptr,
                    bool p_booMostrarMensaje = true);
    // Sets the instance's SECUENCIA to the highest stored one plus 1.
    void CalcularSecuencia(vb::Collection& p_colDatos);
    // The stored total of the declaration's operations with key E or S.
    vb::Currency curEyPOperacionIntra(const vb::Collection& p_colDatos);
    // The stored sum of the declaration's rectified bases with rectified key E or S; 0 when there is none.
    vb::Currency curEyPRectificacionesIntra(const vb::Collection& p_colDatos);

private:
    struct Totales {
        int32_t lngNumOper = 0;
        vb::Currency curTotBaseOper;
        int32_t lngNumRect = 0;
        vb::Currency curTotBaseRect;
        int32_t lngRectDec = 0;
    };
    // The counts and sums of the declaration's operations and rectifications, whatever their key;
    // the operations' list read for them in p_colOperaciones when given.
    bool booObtenerTotales(const vb::Collection& p_colDatos, Totales& p_Totales, const QString& p_strIdioma,
                           vb::CollectionPtr* p_colOperaciones = nullptr);
};

} // namespace DEKOR_2012_Datos
