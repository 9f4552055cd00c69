#pragma once
// The presenter of a print job: its record "0" (the presenter with the exercise, the period and the
// totals) and its record "6" (the legal representative), kept as they go to the support file, their
// values moved into the instance "PRESENTADOR", and the presenter checked once both are in. The
// output stage creates it with itself and keeps it in objPresentador.
#include "Trabajo/clsValidaciones349.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKPRN_Trabajo {

class IPresentacion;

class clsPresentador : public vb::Object, public clsValidaciones349::IPresentador {
public:
    // The presentation it belongs to (a back reference: not owned).
    IPresentacion* objPresentacion = nullptr;
    // The presenter's instances by object name: "PRESENTADOR", made by the driver before the first
    // record is read.
    vb::CollectionPtr colValores = vb::Collection::New();
    // The presenter's records in the order received, as they go to the support file.
    vb::CollectionPtr colRegistros = vb::Collection::New();
    // Empty: nothing sets or reads it.
    QString strReferencia;

    // Takes the record "0" (none held before) or "6" (the "0" held before): keeps it, decodes it into
    // PRESENTADOR and, at the "6", checks the presenter. A record out of that order registers "827"
    // and is not taken. p_booPresentadorCorrecto is only ever cleared, and only by the check. True
    // when nothing failed.
    bool booCargarRegistro(const QString& p_strRegistro, const QString& p_strTipo, bool& p_booPresentadorCorrecto);
    // Adds the record to colRegistros, a record "0" first with "C" in its field SOPORTE (written into
    // p_strRegistro). False when the field could not be set (the record is added all the same).
    bool booGuardarRegistro(QString& p_strRegistro, const QString& p_strTipo);

    int32_t lngRegistrosPresentador() const override { return colRegistros->Count(); }
    vb::CollectionPtr colValoresPresentador() const override { return colValores; }

private:
    bool booValidarPresentadorCargado(bool& p_booPresentadorCorrecto);
};

} // namespace DKPRN_Trabajo
