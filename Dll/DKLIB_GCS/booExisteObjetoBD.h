#pragma once
// The library's own database procedures.
#include <QString>
#include <cstdint>

namespace DKLIB_GCS {

// Kinds of object booExisteObjetoBD looks for.
constexpr int16_t kObjetoTabla = 1;
constexpr int16_t kObjetoConsulta = 2;

// True when the database holds an object of the kind (1 a table, 2 a stored query) and name. The
// database is opened exclusively and read-only; when it cannot be opened (missing, damaged, in use)
// the error is shown titled "Comprobar Base de Datos" and the result is False.
bool booExisteObjetoBD(const QString& strBD, int16_t intTipo, const QString& strNombre);

} // namespace DKLIB_GCS
