#pragma once
// The engine's error numbers and their Spanish descriptions, raised as run-time errors.
#include "vb/RuntimeError.h"

#include <QString>

struct sqlite3;

namespace dao {

enum ErrorJet : int {
    errJetReservado = 3000,          // anything without a number of its own
    errNoHayRegistroActivo = 3021,
    errClaveDuplicada = 3022,
    errArchivoNoEncontrado = 3024,
    errSoloLectura = 3027,
    errBaseDatosDañada = 3049,
    errNuloEnClave = 3058,
    errPocosParametros = 3061,
    errConsultaDeSeleccion = 3065,
    errTablaNoEncontrada = 3078,
    errCaracteresTrasFin = 3142,
    errRegistrosRelacionados = 3200,
    errRegistroRelacionadoRequerido = 3201,
    errBaseDatosExiste = 3204,
    errOperacionNoAdmitida = 3251,
    errBloqueado = 3260,
    errElementoNoEncontrado = 3265,
    errEnUsoPorOtroUsuario = 3356,
    errFormatoNoReconocido = 3343,
    errObjetoNoValido = 3420,
    errObjetoYaExiste = 3012,
    errInstruccionNoValida = 3129,
    errCampoDesconocido = 3127,
};

// The description of `number`, with `argument` in the place the engine's text names an object.
QString DescripcionJet(int number, const QString& argument = {});

// Raises error `number` with its description.
[[noreturn]] void RaiseJet(int number, const QString& argument = {}, const QString& source = QStringLiteral("DAO.Database"));

// What a statement does, for the error of a broken relation (3200 when deleting, else 3201).
enum class ClaseSentencia { Otra, Select, Insert, Update, Delete };

// The engine error that matches the last SQLite failure on `db` (result code `rc`), and raising it.
vb::RuntimeError ErrorSqlite(sqlite3* db, int rc, ClaseSentencia clase = ClaseSentencia::Otra,
                             const QString& source = QStringLiteral("DAO.Database"));
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, ClaseSentencia clase = ClaseSentencia::Otra,
                              const QString& source = QStringLiteral("DAO.Database"));

} // namespace dao
