#pragma once
// Replaces one tax identifier (NIF) by another in the key column of one table, on a connection the
// caller opens and keeps. The owner registers the tables and columns that hold NIFs (searched for
// the new NIF first) and names the persons table. When another party uses the new NIF under a
// named person, the user is asked whether to go on; when nobody uses it, a leftover person row of
// it is removed first; when the database refuses the change because the new NIF has no person row,
// the old NIF's person row is copied under the new NIF and the change runs again.
//
// Everything the change writes (the leftover's removal, the change, the copy of the person, the
// rows of the dependent columns) runs in one savepoint: a change that fails leaves nothing behind.
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <QVariant>

namespace DEKOR_2012_Listas {

class clsModNifPublica {
public:
    clsModNifPublica();

    QString strMSG_NifCoincidente;
    QString strMSG_DeseaContinuar;
    // Returned when no row of the old NIF was left to change.
    QString strMSG_NifNoModificado;
    QString strTablaPersonas;
    QString strCampoNifPersonas;
    QString strCampoNombrePersonas;

    // Registers a column that holds NIFs, searched for the new NIF in registration order.
    bool booAgregarTabla(const QString& p_strTabla, const QString& p_strCampoNif);

    // Registers a column of rows that belong to the changed NIF without a relation of the database:
    // its rows of the old NIF take the new NIF together with a successful change.
    bool AddDependentColumn(const QString& p_strTabla, const QString& p_strCampoNif);

    // True when the change was made. p_strMensaje gets what the caller is to show (empty when there is
    // nothing: the user's No or Cancel, a failed copy, a failed second run); p_booExistente tells
    // whether the new NIF belonged to a person and the user chose to go on.
    bool booModificacionNif(const QString& p_strTabla, const QString& p_strCampoNif, const QString& p_strMensajeDup,
                            const QString& p_strNifAnterior, const QString& p_strNifNuevo,
                            const dao::DatabasePtr& p_Dtb, QString& p_strMensaje, const QString& p_strCampo,
                            QVariant& p_varValor, const QString& p_strCampoMarcaError,
                            const QVariant& p_varValorErrorNif, bool& p_booExistente);

    // Copies the person row of p_strNif under p_strNifNuevo; False when it has none or the copy failed.
    bool booDuplicarRegistro(const dao::DatabasePtr& p_Dtb, const QString& p_strNif, const QString& p_strNifNuevo);

private:
    // Entries with "TABLA" and "CAMPO".
    vb::CollectionPtr m_colTablas = vb::Collection::New();
    vb::CollectionPtr m_colDependientes = vb::Collection::New();
};

} // namespace DEKOR_2012_Listas
