#pragma once
// One declaration of a print job: the declarant record "1" with its record "8" (clsDeclarante) and
// the declaration's operation and rectification records (clsGrupoOperadores), and its two work files:
// the support lines (TZD, Windows-1252), which the output stage copies into the support file, and the
// barcode lines (TZP, CP850 capitals), from which it builds the PDF417 symbols. The output stage's
// colDeclaraciones owns each declaration; the declaration owns its declarant and its operator group,
// which refer back to it without owning it. Terminar releases both and deletes the work files.
#include "Trabajo/clsValidaciones349.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKPRN_Trabajo {

class IPresentacion;
class clsDeclarante;
class clsGrupoOperadores;

class clsDeclaracion : public vb::Object, public clsValidaciones349::IDeclaracion {
public:
    // Makes the declarant and the operator group, each referring back to the new declaration, and the
    // two work files, empty, in the private temporary folder.
    clsDeclaracion();
    ~clsDeclaracion() override;
    clsDeclaracion(const clsDeclaracion&) = delete;
    clsDeclaracion& operator=(const clsDeclaracion&) = delete;

    // The presentation it belongs to (a back reference: not owned); set by the record loop.
    IPresentacion* objPresentacion = nullptr;
    std::shared_ptr<clsDeclarante> objDeclarante;
    std::shared_ptr<clsGrupoOperadores> objOperador;
    // Its position, from 1, in the output stage's colDeclaraciones; 0 until the record loop sets it.
    int32_t intNumeroDeclaracion = 0;
    // The field REFERENCIA of its record "8"; empty until that record arrives.
    QString strReferencia;
    // The work files of barcode lines and of support lines; empty when one could not be made.
    QString strFicheroPDF;
    QString strFicheroDisco;

    // Releases the presentation, the operator group and the declarant, in this order, and deletes the
    // work files. A second call does nothing.
    void Terminar();
    // Compares the totals the declarant states with what the operator group counted and summed
    // ("841" to "844", each registered; the declarant's two amounts are left in currency units), then
    // the presentation's record count. True when nothing differed.
    bool booValidarDeclaracion();
    // Writes one accepted record "1", "2" or "9" (a rectification begins with "9") as one support line
    // and one barcode line. The declarant's support line carries the additional-fields block and its
    // support letter. True when both lines were written and nothing failed; a barcode record that
    // could not be calculated writes no barcode line.
    bool booGuardarRegistro(const QString& p_strRegistro, const QString& p_strTipo);

    vb::CollectionPtr colValoresDeclarante() const override;

private:
    void CrearFicherosTemporales();
    void BorrarFicherosTemporales();
    // The barcode record of a record of the type; False in p_booCalculado when it could not be
    // calculated. A type "9" record gets its "9" back in p_strRegistro.
    QString strCalcularRegistroPDF(const QString& p_strTipo, QString& p_strRegistro, bool& p_booCalculado);
};

} // namespace DKPRN_Trabajo
