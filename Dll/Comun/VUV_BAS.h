#pragma once
// Queries into collections of rows.
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <QVariantList>
#include <cstdint>

namespace VUV_BAS {

// Runs a SELECT on the open database and fills `filas` (emptied first) with one collection per
// record, in the order the statement gives them. Each row holds every field's value as text (Null
// as "", other values as CStr gives them, nothing trimmed) under the field's name trimmed and
// upper-cased, or, with `nombreValor`, a collection of "NOMBRE" (that name) and "VALOR" (the text)
// under the same key.
// - `limite` above 0 stops after that many rows.
// - `camposClave`: field names separated by ","; blanks around them and empty names are dropped.
//   Each row is then keyed by those fields' values, trimmed and upper-cased, joined with "_"
//   ("A_B"; "" and "b" give "B"; "a" and "" give "A_"); a row whose key is empty gets none.
//   Without key fields and with `clavesNumeradas` the rows are keyed "K_1", "K_2" ...
// - `desplazable` opens a scrollable snapshot; otherwise a read-only, forward-only one.
// - `valores` are bound, in order, to the "?" placeholders of the statement: values that come from
//   outside go there, never into the text.
// Any failure (a statement that does not run, two fields or two rows under one key, a value that
// has no text form, key fields with `nombreValor`) shows its description in an information box
// titled "Consulta Base Datos", stops reading and gives false; the rows read before it stay.
bool booConsultaDAO(const dao::DatabasePtr& db, vb::Collection& filas, const QString& sql, int32_t limite = 0,
                    const QString& camposClave = QString(), bool nombreValor = false, bool desplazable = false,
                    bool clavesNumeradas = false, const QVariantList& valores = {});

// The rows of booConsultaDAO in a new collection, or none at all when the query failed (after its
// box). A query without rows gives an empty collection. `reservado` is accepted and has no effect.
vb::CollectionPtr colConsultaDAO(const dao::DatabasePtr& db, const QString& sql, int32_t limite = 0,
                                 const QString& camposClave = QString(), bool reservado = true,
                                 bool nombreValor = false, bool desplazable = false, bool clavesNumeradas = false,
                                 const QVariantList& valores = {});

// True when the open database holds a table of that name (names compared without regard to case);
// false otherwise, silently.
bool booExisteTabla(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla);

// Asks whether to try to recover the previous exercise's data although its installation was not
// found; true for Yes.
bool booConfirmarSinInstalacionAnterior();

// Says that the database chosen is not the previous exercise program's.
void MostrarBdNoCorresponde();

} // namespace VUV_BAS
