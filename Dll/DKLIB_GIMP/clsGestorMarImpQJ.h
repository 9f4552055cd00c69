#pragma once
// The marks of imported declarations: one row of MARCAS_IMPORTACION per declaration identifier
// (upper-cased and trimmed), and the marks file that the print module reads. Holds no state: each
// operation works on the open database it is given. Identifiers only ever enter statements bound.
#include "dao/Database.h"

#include <QString>

namespace DKLIB_GIMP {

class clsGestorMarImpQJ {
public:
    // Marks the identifier (one row, whatever it held before). True also for an empty identifier.
    bool booMarcar(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb);
    // Deletes the identifier's marks, or with p_booTodosLosQueComiencenPor every mark that begins with
    // it, character for character. True when the deletion ran, or for an empty identifier.
    bool booDesMarcar(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb);
    bool booDesMarcar(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb, bool& p_booTodosLosQueComiencenPor);
    // True when at least one row holds the identifier.
    bool booMarcado(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb);
    // True when MARCAS_IMPORTACION exists with IDENTIFICADOR afterwards: creates a missing table, and
    // asks before dropping one that lacks the column.
    bool booComprobarBD(dao::DatabasePtr& p_Dtb);
    // Writes the marks, sorted, one a line in Windows-1252 with CR LF, to p_strFicheroMarcas, then its
    // path under TZK/FicheroMarcasImportacion of the parameter file. False (key untouched) on failure.
    bool booGenerarFicheroMarcas(dao::DatabasePtr& p_Dtb, const QString& p_strFicheroMarcas,
                                 const QString& p_strFicheroParametros);

private:
    // Runs one statement; False on any error, without a message.
    bool booEjecutar(dao::DatabasePtr& p_Dtb, const QString& p_strSQL, const QVariantList& p_Valores = {});
    void EscribirINI(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strClave,
                     const QString& p_strValor);
};

} // namespace DKLIB_GIMP
