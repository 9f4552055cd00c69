#pragma once
// An importable entity: one row of IMPORTACION_ENTIDADES, one kind of record an import recognises by
// its record format, with its texts in the import's language, its parent entity and the entities
// associated with it.
#include "vb/Collection.h"

#include <QString>

namespace DKLIB_GIMP {

class clsEntidad : public vb::Object {
public:
    // "E" reads the Basque columns, any other code the Spanish ones.
    QString strIdioma = QStringLiteral("C");
    // ENTIDAD, upper-cased and trimmed.
    QString strNombre;
    QString strDescricion;
    // The caption of the entity's result row in the wizard.
    QString strDescripcionPlural;
    // PADRE, upper-cased and trimmed; the entity's own name when it has no parent.
    QString strPadre;
    QString strListaMensaje;
    QString strListaCodigo;
    QString strListaCampo;
    // The record format whose records belong to the entity, upper-cased and trimmed.
    QString strTipoRegistro;
    // Added to a record's errors when the application rejects it.
    QString strMensajeRechazo;
    // The four texts of the wizard's question about records that exist already, without keys.
    vb::CollectionPtr colFrases = vb::Collection::New();
    // The names of ENTIDAD_ASOCIADA, trimmed, each keyed by itself.
    vb::CollectionPtr colEntidadesAsociadas = vb::Collection::New();
    // The names of the entities that list this one as associated, each keyed by itself (the manager
    // fills it).
    vb::CollectionPtr colEntidadesDependientes = vb::Collection::New();

    // Fills the entity from one row of IMPORTACION_ENTIDADES (values keyed by column name). Each
    // column missing from the row is reported in a box titled "Cargar Entidad" and the others are
    // still read; the result is then False. A missing ENTIDAD_ASOCIADA is no error.
    bool booCargar(const vb::Collection& p_Dato);
    // False when the first text of colFrases is exactly "-" (the entity asks nothing), or missing.
    bool booComprobarExistencia() const;
};

} // namespace DKLIB_GIMP
