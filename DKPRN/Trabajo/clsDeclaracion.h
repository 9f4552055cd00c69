#pragma once
// One declaration of a print job: the declarant record "1" with its record "8" (clsDeclarante) and
// the declaration's operation and rectification records (clsGrupoOperadores), and its two work files:
// the support lines (TZD, Windows-1252), which the output stage copies into the support file, and the
// barcode lines (TZP, CP850 capitals), from which it builds the PDF417 symbols. The output stage's
// colDeclaraciones owns each declaration; the declaration owns its declarant and its operator group,
// which refer back to it without owning it. Terminar releases both and deletes the work files.
// Each work file stays open from its first line until CerrarFicheros (the declaration's last record
// read) or Terminar, so that a declaration of many records does not open its files once a line.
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
    // The operator record that the operator group decoded last, by the format asked, and its
    // instance OPERADOR as decoded, before the checks changed its amounts; kept only when decoding it
    // showed nothing. The barcode record of the same record starts from a copy of that instance
    // instead of decoding the record again; it is used once.
    struct OperadorDecodificado {
        QString strRegistro;
        QString strFormato;
        vb::CollectionPtr colInstancia;
    };
    OperadorDecodificado objOperadorDecodificado;

    // Releases the presentation, the operator group and the declarant, in this order, and deletes the
    // work files. A second call does nothing.
    void Terminar();
    // Closes the work files kept open for their lines; a later line opens its file again.
    void CerrarFicheros();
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
    // A work file kept open for its lines: the path it was opened under and its file number.
    struct FicheroAbierto {
        QString strRuta;
        int intNumero = 0;
    };
    // Appends the line and CR LF to the work file, opened (created when missing) on its first line
    // and again when its path has changed. False after a box titled "Agregar Registro" when it
    // cannot be opened or written; the file is closed then.
    static bool booAgregarLinea(FicheroAbierto& p_objFichero, const QString& p_strRuta, const QString& p_strLinea);
    static void Cerrar(FicheroAbierto& p_objFichero);
    FicheroAbierto m_Disco;
    FicheroAbierto m_PDF;

    void CrearFicherosTemporales();
    void BorrarFicherosTemporales();
    // The barcode record of a record of the type; False in p_booCalculado when it could not be
    // calculated. A type "9" record gets its "9" back in p_strRegistro.
    QString strCalcularRegistroPDF(const QString& p_strTipo, QString& p_strRegistro, bool& p_booCalculado);
};

} // namespace DKPRN_Trabajo
