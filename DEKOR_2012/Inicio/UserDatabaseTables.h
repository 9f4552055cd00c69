#pragma once
// The tables of the user database as start-up registers them with the database converter: the
// tables whose rows are the user's, in the order their rows are carried over, then the tables
// whose rows come with the template. One list, so that the template and the registration agree.
#include <array>

namespace DKLIB_GCS {
class ClsConversionBD;
}

namespace DEKOR_2012_Inicio {

struct UserDatabaseTable {
    const char* name;
    bool carriesData; // the rows are the user's and an upgrade or restore carries them over
};

inline constexpr std::array<UserDatabaseTable, 22> kUserDatabaseTables{{
    {"PERSONAS", true},           {"PRESENTADORES", true},      {"DECLARANTES", true},      {"DECLARACIONES", true},
    {"OPERACIONES", true},        {"RECTIFICACIONES", true},    {"OPERADORES", true}, // the counterparty lists: user's
                                                                                      // data like the declarations
    {"MARCAS_IMPORTACION", true}, {"DA_PERSONAS", true},        {"DA_RECTIFICACION", true}, {"DA_RECURSO", true},
    {"DA_REQUERIMIENTO", true},   {"DA_LISTA_PERIODOS", false}, {"T_DESTINOS", false},      {"T_VERSION", false},
    {"EJERCICIOS", false},        {"MUNICIPIOS", false},        {"PAISES", false},          {"PERIODOS", false},
    {"PRESENTACIONES", false},    {"TIPOS_DECLARACION", false}, {"ABECEDARIO", false},
}};

// Registers every table of the list on the converter, in its order; False when one was refused.
bool RegisterUserDatabaseTables(DKLIB_GCS::ClsConversionBD& conversor);

} // namespace DEKOR_2012_Inicio
