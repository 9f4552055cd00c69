#pragma once
// The output stage of a print job: the job driver hands it its managers and code lists, the record
// classes fill its presenter and declarations, and it checks the presentation as a whole, keeps the
// barcode record's defaults and the record counter, starts the print-composition processor and, at
// the end, releases everything. It owns its presenter, validator, declarations, collections and
// processor; the managers are the driver's. The outputs of later stages answer False until they come.
#include "Trabajo/IPresentacion.h"
#include "win/SafeFiles.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace giix {
class clsProcesadorImpresion;
}
namespace pdf {
class clsDocumentoPDF;
}
namespace DKPRN_Trabajo {
class clsDeclaracion;
class clsPresentador;
class clsValidaciones349;
} // namespace DKPRN_Trabajo

namespace DKPRN_Salida {

// The PDF document of a job as the driver holds it between booIniciarProcesadorImpresion and its
// closing.
class DocumentoPDFTrabajo : public vb::Object {
public:
    std::shared_ptr<pdf::clsDocumentoPDF> objDocumento;
};

class clsPresentacion : public DKPRN_Trabajo::IPresentacion {
public:
    // Makes the presenter (referring back to this object), the validator, the empty collections and
    // the temporary support file "TZD".
    clsPresentacion();
    ~clsPresentacion() override;
    clsPresentacion(const clsPresentacion&) = delete;
    clsPresentacion& operator=(const clsPresentacion&) = delete;

    // The temporary support file.
    QString strFicheroDisco;
    // Values of the printed forms ("DEC349") and of the Internet mode ("INTERNET", "DEC349").
    vb::CollectionPtr colOtros = vb::Collection::New();
    vb::CollectionPtr colInternet = vb::Collection::New();
    // The work file of the Internet run ("TZI"), holding the composed forms; Terminar deletes it when
    // a run leaves it behind.
    QString strFicheroTrabajoInternet;
    // The print module's folder: the printed forms' pictures are in its "_WMF", and the last barcode
    // data is copied there.
    QString strCarpetaPrograma;

    // The presenter and the validator made at creation, as their own classes.
    std::shared_ptr<DKPRN_Trabajo::clsPresentador> Presentador() const;
    std::shared_ptr<DKPRN_Trabajo::clsValidaciones349> Validador() const;

    // ---- Set-up and release ---------------------------------------------------------------------------
    // Renews colInternet and hands the managers and this object to the validator.
    bool booInicializar() override;
    // Ends the declarations, deletes the temporary files, ends the processor, closes the errors file
    // and releases every reference.
    void Terminar() override;
    // EJERCICIO of the presenter; 0 while it holds no record.
    int32_t lngEjercicio();
    // The presentation's record counter; an addition past the 32-bit range leaves it after a box.
    int32_t lngNumRegDeclaracion() override;
    void lngIncrNumRegDeclaracion(int32_t p_lngIncremento) override;
    // Starts the print-composition processor once, sets the output from the parameters IMPRESORA and
    // F_PDF and, for PDF output, makes the PDF document (a DocumentoPDFTrabajo).
    bool booIniciarProcesadorImpresion(vb::ObjectPtr& p_objDocPDF, bool& p_booImpresionNormal,
                                       bool& p_booImpresionPDF) override;

    // ---- Checks of the presentation and its reference ------------------------------------------------
    // The declarants' NIFs differ ("864"), and the presenter's totals agree with the declarations read
    // ("846") and their operators ("847").
    bool booValidar() override;
    // An Internet filing holds at most 50000 records ("885", "886" without presenter records).
    bool booValidar_NumRegPresentacion() override;
    // Every declaration of an Internet filing has the first one's exercise ("866") and period ("865").
    bool booValidarEjercicioPeriodoXML() override;
    // REFERENCIA_IMP of the presenter.
    QString strReferencia() override;

    // ---- Barcode record, period texts, declarants --------------------------------------------------
    // colPDF afresh with a new "PDF349" at its defaults: origin, label, language, date, box, version.
    bool booAsignarValoresPorDefecto() override;
    // The printed text of a period code (messages 276 to 293), compared exactly.
    QString strLiteralPeriodo(const QString& p_strCodigoPeriodo);
    // True when no two declarations share a declarant NIF (trimmed, any case).
    bool booAgregarNifsDeclarantes();

    // ---- Helpers of the outputs ---------------------------------------------------------------------
    // Copies the barcode data file to "TZKPDF.txt" of the print module's folder, readable by the owner
    // only (it holds tax data); failures are passed over.
    void CopiarFicheroPDF(const QString& p_strFichero);
    // Adds the increment to the progress and shows the message's text as the process in hand, the
    // second message and the extra text as the general process.
    void ActualizarVentanaProgreso(const QString& p_strCodigo, int32_t p_lngIncremento,
                                   const QString& p_strCodigo2 = QString(), const QString& p_strTexto = QString());

    // ---- Internet mode (clsPresentacion_Internet.cpp) ------------------------------------------------
    // Writes the Internet filing file named by F_INTERNET from the blocks handed to the builder, with
    // the first declaration's model, exercise and period and the forms' version as its header; a
    // refusal of the builder goes to the errors file ("105" too many declarations, "106" too big,
    // "107" any other).
    bool booGenerarFicheroInternet();
    // Composes the Internet sheet "34903" (the filing file's path, date and size and the version)
    // into the document and prints it on paper, into the PDF document, both or neither.
    bool booImprimirHojaInternet(giix::clsProcesadorImpresion& p_objProcImp, const vb::ObjectPtr& p_objDocPDF,
                                 bool p_booImpresionNormal, bool p_booImpresionPDF);

    // ---- Paper run: support file and printed copies (clsPresentacion_Soporte.cpp, _Salidas.cpp) ------
    // Writes the presenter's record (origin by TZK, support "C") and every declaration's support lines
    // into strFicheroDisco.
    bool booObtenerFicheroDisquette();
    // "CE<exercise>_<periodicity><period>" and "i" with the only declarant's identifier, or "c"; empty
    // when the period code cannot be read.
    QString strNombreFicheroSoporte();

    // ---- Outputs of the job -----------------------------------------------------------------------------
    bool booObtenerInternet(bool p_booExistePresentador, const vb::ObjectPtr& p_objDocPDF, bool p_booImpresionNormal,
                            bool p_booImpresionPDF) override;
    bool booSeleccionarUnidad(bool& p_booCancelado, QString& p_strNFSoporte) override;
    bool booObtenerSalidas(const vb::ObjectPtr& p_objDocPDF, bool p_booImpresionNormal,
                           bool p_booImpresionPDF) override;
    // The Internet filing file, written in a folder of its own beside F_INTERNET, replaces the file of
    // that name (a link under the name is replaced, never written through), then the support file
    // its own; a file that cannot take its name is entered in the errors file (087, 088).
    bool booConfirmarSalidas() override;
    // The filing file written and not yet in its place goes, with its folder.
    void DescartarSalidas() override;

private:
    // ---- Printed forms (clsPresentacion_Impresos.cpp) -----------------------------------------------
    // Each composes its pages into the copy's document and answers True unless a run-time error
    // occurred: its box is shown and the remaining values and pages are still done.
    friend class ImpresosAcceso;
    // The labels sheet "34904" of the administration's copy, from the presenter or, without one, the
    // first declaration's declarant.
    bool booImprimirEtiquetas(bool p_booExistePresentador, giix::clsProcesadorImpresion& p_objProcImp);
    // The presenter cover "34911" of either copy; with Internet data "34921" from the builder's values.
    bool booImprimirCaratulaPresentador(bool p_booAdministracion, giix::clsProcesadorImpresion& p_objProcImp,
                                        const bool& p_booInternet);
    // One declarant page per declaration ("34901", Internet "34921"); on the administration's copy
    // each followed by its barcode page "34902" when its symbols were made.
    bool booImprimirCaratulaDeclarante(bool p_booAdministracion, bool p_booExistePresentador,
                                       giix::clsProcesadorImpresion& p_objProcImp, int32_t p_lngAvance,
                                       const bool& p_booInternet);
    // The PDF417 bitmaps of the declaration's barcode data into PDF_BMP_01 to _08 of the page
    // instance; False when they could not be made (the declaration's number and reference go to the
    // errors file as a warning).
    bool booCalcularBMP(DKPRN_Trabajo::clsDeclaracion& p_objDeclaracion, vb::Collection& p_colPDF349);

    // Appends a composed page to the document of the processor: False when it was not composed (the
    // print library reported why) or a run-time error was reported.
    bool booImprimirDocumento(giix::clsProcesadorImpresion& p_objDocumento, const vb::Collection& p_colValores,
                              const QString& p_strPagina, const QString& p_strTitulo);
    void CrearFicherosTemporales();
    // The presenter's instance "PRESENTADOR"; raises when missing.
    vb::CollectionPtr InstanciaPresentador() const;
    // The instance kept under the object's name in the collection; raises when it is not there.
    static vb::Collection& Instancia(const vb::CollectionPtr& p_colInstancias, const QString& p_strObjeto);
    // ETIQUETA of the barcode record "PDF349" of colPDF; raises when it cannot be read.
    QString strEtiquetaPDF() const;
    // The forms' version text: the label followed by the program's version text of the forms' prefix.
    QString strVersionImpresos(const QString& p_strEtiqueta) const;
    // A postal code as five digits with leading zeros (more when it has more); empty for 0.
    static QString strCodigoPostal(int32_t p_lngCodigo);
    // The declarant instance of the declaration at the position; raises when missing.
    vb::CollectionPtr InstanciaDeclarante(int p_intDeclaracion) const;
    void Liberar();

    // ---- Internet mode (clsPresentacion_Internet.cpp) ------------------------------------------------
    friend class InternetAcceso;
    // Hands the builder the presenter's block (more than one declaration) and one block per
    // declaration, after the common values; p_strFicheroTrabajo receives the new work file ("TZI")
    // that is to hold the composed forms. False when a step failed; every block is still handed over.
    bool booDatosInternet(QString& p_strFicheroTrabajo);
    // The values of the presentation as a whole in "INTERNET": from the presenter when there is more
    // than one declaration, else from the first declarant.
    bool booDatosComunesXML();
    // The presenter's address, marks, seal, version, emptied bank account and totals in "INTERNET"
    // and "DEC349", for the presenter's block.
    bool booCalcularPresentadorXML();

    // The staging folder beside F_INTERNET that holds the filing file under its own name until the
    // job is whole, and the file in it; none before the builder is asked.
    std::unique_ptr<win::StagingFolder> m_carpetaInternet;
    // The filing file's name (F_INTERNET) and the file written in the staging folder.
    QString m_strFicheroInternet;
    QString m_strFicheroInternetEscrito;
    // The support file copied into its folder under a temporary name, which takes its name only when
    // the job is whole; none before it is copied.
    std::shared_ptr<win::StagedFile> m_soportePendiente;

    int16_t intNumSoportes = 0;
    std::shared_ptr<giix::clsProcesadorImpresion> objProcImp;
    int32_t lngNumRegistros = 0;
};

} // namespace DKPRN_Salida
