#pragma once
// The viewer's record types, loaded once from <strNombre>_REGISTROS_TRATABLES of the read database and
// kept by type code (compared without case) in the order the query gives them. Answers which type
// hangs under which in the current kind of file, the content field and description of a type, and
// keeps per type the key of the tree node last inserted for it.
// Every member traps its failures (a type that is not loaded among them): the box shows the
// collection's error titled with the member's title, and the member answers "" or False.
#include "DKLIB_VISOR/ClsTipo.h"

#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <memory>

namespace DKLIB_VISOR {

class ClsGestorTipos {
public:
    // The file shown is collective: strObtenerTipoPadre answers with the collective parents.
    bool booFicheroColectivo = true;
    QString strNombre = QStringLiteral("VISOR");
    // "C" reads DES_CAS; any other value DES_EUS.
    QString strIdioma = QStringLiteral("C");
    vb::Collection colTipos;

    // Adds every row of the table to colTipos (which is not emptied first). False when the query fails
    // (its own box), or after the box titled "Cargar" of a value that could not be read (left empty,
    // the type still added) or of a type that could not be added (a code repeated in any case: dropped).
    bool booCargar(const dao::DatabasePtr& p_Dtb);
    QString strObtenerTipoPadre(const QString& p_strTipo) const;
    QString strObtenerCampoContenido(const QString& p_strTipo) const;
    QString strObtenerDescripcion(const QString& p_strTipo) const;
    bool booExclusivoColectivas(const QString& p_strTipo) const;
    // The key of the node last inserted for the type, written and read.
    void strValorUltimaInsercion(const QString& p_strTipo, const QString& p_strValor);
    QString strValorUltimaInsercion(const QString& p_strTipo) const;
    // Forgets the node last inserted for every type, so that a new file finds no node of an earlier one.
    void ClearLastInsertions();

private:
    // The type under that code; the collection's error when there is none.
    std::shared_ptr<ClsTipo> Tipo(const QString& p_strTipo) const;
};

} // namespace DKLIB_VISOR
