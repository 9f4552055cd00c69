#pragma once
// The operator group of one declaration of a print job: each operation record "2" and rectification
// record "9" decoded into the object OPERADOR, checked field by field and against its declaration,
// the pairs of rectification records that change a counterparty followed, and the sound records
// counted and summed for the declaration's totals check.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <cstdint>

namespace DKPRN_Trabajo {

class clsDeclaracion;

class clsGrupoOperadores {
public:
    // The declaration of the records (a back reference: the declaration owns the group); the record
    // loop sets it before each record.
    clsDeclaracion* objDeclaracion = nullptr;
    // Records handed to booValidar, sound or faulty.
    int32_t lngTotalOperadores = 0;
    // Sound operation records and the sum of their bases.
    int32_t intTotal_Intra = 0;
    vb::Currency curImp_Intra;
    // Sound rectification records and the sum of their rectified bases.
    int32_t intTotal_Rect = 0;
    vb::Currency curImp_Rect;
    // Stays 0.
    int32_t intTotal_Rect_Datos = 0;
    // The parts of the two sums whose operation key is "E" or "S".
    vb::Currency curImp_EyPOper;
    vb::Currency curImp_EyPRect;

    // Checks one operator record. A record whose base field (positions 134 to 146) is not all digits
    // is a rectification: its first character becomes "9" in p_strRegistro. True when the record
    // passed every check; every finding is registered.
    bool booValidar(QString& p_strRegistro);

private:
    bool booValidarDatosOperador(vb::Collection& p_colDatos);
    bool booAcumularDatosOperador(vb::Collection& p_colDatos);
    bool booValidarEjerPeriodoDecl(vb::Collection& p_colDatos);
    bool booValidarClaveEjercicioPeriodo(vb::Collection& p_colDatos);
    // The rectification pair rules of one rectification record.
    bool booValidarParRectificacion(vb::Collection& p_colDatos);

    // The first record of an open rectification pair.
    struct PrimerRegistroPar {
        QString strClave;
        QString strNif;
        QString strNombre;
        QString strPais;
        QString strPeriodo;
        int32_t lngEjercicio = 0;
    };
    PrimerRegistroPar m_Primero;
};

} // namespace DKPRN_Trabajo
