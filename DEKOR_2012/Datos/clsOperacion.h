#pragma once
// The record class of an intra-community operation of a declaration: member state, VAT number and
// key of the counterparty (the operation's key within its declaration), base, name and error mark,
// one row of OPERACIONES. Every save and delete keeps the declarant's counterparties in step.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace DEKOR_2012_Datos {

class clsOperacion {
public:
    // A fresh "OPERACION" instance in p_colOperacion.
    bool booNUEVA(vb::CollectionPtr& p_colOperacion);
    // Loads the operation of the declaration of p_colDatos ("DECLARANTE", "DECLARACION") with the
    // country, VAT number and key given (trimmed, upper case). With any of the three empty nothing is
    // read and p_colOperacion is a fresh operation; a key not stored gives False.
    bool booBAS_MEM(vb::Collection& p_colDatos, vb::CollectionPtr& p_colOperacion, const QString& p_strNifDec,
                    const QString& p_strCodPais, const QString& p_strNifCom, const QString& p_strClave);
    // Saves the "OPERACION" of p_colDatos: p_booAlta inserts it; otherwise the row of
    // p_colDatosAntiguos (as loaded) is deleted and the new one inserted, both or neither. A key
    // already stored in the declaration shows message CLS 12 titled with message VAL 12. The
    // counterparty of p_colDatos is recorded afterwards, whether the operation was saved or not.
    bool booMEM_BAS(vb::Collection& p_colDatosAntiguos, vb::Collection& p_colDatos, bool p_booAlta,
                    const QString& p_strIdioma);
    // True when OPERACIONES holds the seven key values of p_colDatos (as the instances hold them).
    bool booExisteOperacion(const vb::Collection& p_colDatos);
    // Deletes the stored operation of p_colDatos, then its counterparty unless still named.
    bool booELIMINAR(vb::Collection& p_colDatos);
    // Runs the operation rule on the "OPERACION" of p_colDatos for its declaration's period and
    // exercise; a fault shows the first error, whose property comes back in p_strProp when given.
    // p_booMostrarMensaje is not consulted: the first error is always shown.
    bool booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strProp = nullptr,
                    bool p_booMostrarMensaje = true);
    // Adds under "OPERACION" the operation of the declaration of p_colDatos with that key, its
    // member state's and key's texts in capitals in the language; False when it is not stored (it is
    // added all the same, holding its key).
    bool booObtenerOperacion(vb::Collection& p_colDatos, const QString& p_strCodPais, const QString& p_strNifCom,
                             const QString& p_strClave, const QString& p_strIdioma);
    // Adds under "OPERACIONES" the list of the declaration's operations (empty when it has none), in
    // the order of the view CONSULTA_OPERACIONES, each as booObtenerOperacion gives it; False at the
    // first that booObtenerOperacion would refuse, which is left out with those after it.
    bool booObtenerRelacionOperaciones(vb::Collection& p_colDatos, const QString& p_strIdioma);
    // Deletes the operation of that declarant, exercise, period, sequence, country, VAT number and key.
    bool booEliminarOperacion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                              int32_t p_lngSecuencia, const QString& p_strCodPais, const QString& p_strNifCom,
                              const QString& p_strClave, const QString& p_strIdioma);

private:
    // The read of one operation into the instances of its data collection ("OPERACION" holding its
    // key): its own statement, or the copy of a row already fetched.
    using Lectura = std::function<bool(vb::Collection&)>;
    static bool LeerOperacion(vb::Collection& p_Registro);
    // booBAS_MEM and booObtenerOperacion with the read given; a new operation is a copy of
    // p_Plantilla when given (PlantillaObjeto's), else made by booNUEVA.
    bool booCargar(vb::Collection& p_colDatos, vb::CollectionPtr& p_colOperacion, const QString& p_strCodPais,
                   const QString& p_strNifCom, const QString& p_strClave, const Lectura& p_Leer,
                   const vb::CollectionPtr& p_Plantilla);
    bool booObtener(vb::Collection& p_colDatos, const QString& p_strCodPais, const QString& p_strNifCom,
                    const QString& p_strClave, const QString& p_strIdioma, const Lectura& p_Leer,
                    const vb::CollectionPtr& p_Plantilla);
};

} // namespace DEKOR_2012_Datos
