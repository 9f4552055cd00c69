#pragma once
// The print-composition processor and its documents (one class, as both are used). The processor,
// once initialised with a database's print definitions, makes documents; a document composes pages
// from print values into its composed file (FicheroCompuesto.h), which is then printed on a printer
// of the system or appended to the job's PDF document as often as asked. The composed files stay
// until the processor's Terminar, also after their documents are released: the Internet filing file
// copies them later. A document also shows its pages with their lists (colPaginas) to the attached
// documents' page printer, which composes normal pages with list rows and annex pages.
#include "vb/Collection.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace dao {
class Database;
}
namespace forms {
class Printer;
}
namespace pdf {
class clsDocumentoPDF;
}

namespace giix {

struct EstadoProcesador;
struct PaginaImpresion;

class clsProcesadorImpresion {
public:
    clsProcesadorImpresion();
    virtual ~clsProcesadorImpresion();
    clsProcesadorImpresion(const clsProcesadorImpresion&) = delete;
    clsProcesadorImpresion& operator=(const clsProcesadorImpresion&) = delete;

    // Processor: reads the pages of document p_strDocumento (the form's model, or a document code)
    // from the print definitions of the database, with the library's messages, and checks the
    // picture folder. False after the library's message when a table or the folder is missing.
    bool booInicializar(dao::Database& p_objBD, const QString& p_strIdioma, const QString& p_strDocumento,
                        const QString& p_strCarpetaImagenes, const QString& p_strPrograma, int p_intVersionMayor,
                        int p_intVersionMenor, int p_intRevision, const QString& p_strTablaDocumentos,
                        const QString& p_strTablaPaginas, const QString& p_strTablaCampos,
                        const QString& p_strTablaListas, const QString& p_strTablaMensajes,
                        const QString& p_strTablaPartidas);
    // Processor: a new document whose composed file begins with its DOC record (copy letter, the
    // presentation's reference); null before booInicializar or when no file can be made.
    std::shared_ptr<clsProcesadorImpresion> objCrearDocumento(const QString& p_strCopia,
                                                              const QString& p_strReferencia, bool p_booNuevo,
                                                              const QString& p_strOpcion,
                                                              const vb::CollectionPtr& p_colOpciones);
    // Processor: how the job's output goes: to the PDF when a PDF file is named, else to paper.
    bool booConfigurarSalida(QString& p_strImpresora, QString& p_strFicheroPDF, bool& p_booImpresionNormal,
                             bool& p_booImpresionPDF, bool& p_booConfigurar);
    // Processor: the PDF document the job writes; False unless it was created and is open.
    bool booAsignarDocumentoPDF(const std::shared_ptr<pdf::clsDocumentoPDF>& p_objDocPDF,
                                const QString& p_strFamilia);
    // Processor: the end of the job: deletes the composed files of its documents.
    void Terminar();

    // Document: appends the page p_strPagina with the print values (keyed "K_" and the counter).
    // False, composing nothing, after the library's message when the page is not defined.
    bool booComponerPagina(const vb::Collection& p_colValores, const QString& p_strPagina,
                           const QString& p_strTitulo, bool p_booAnexo, const vb::CollectionPtr& p_colListas,
                           bool p_booNormal);
    // Document: the pages of the document (clsPaginaImpresion) in definition order, each with its
    // lists and their fields.
    vb::CollectionPtr colPaginas() const;
    // Document: composes the normal page p_strPagina as booComponerPagina does. The list data
    // p_colListas holds, under each list's ID_LISTA, "TOTALES" (values of the list's totals fields by
    // "K_" and counter) and "DATOS" (rows, each a collection holding the line under the detail field's
    // key): every row is one more value of the detail field, drawn PASO_Y below the one before.
    virtual void ComponerPagina(const vb::Collection& p_colValores, const QString& p_strPagina,
                                const QString& p_strTitulo, int16_t p_intCero, const vb::CollectionPtr& p_colListas,
                                bool p_booNormal);
    // Document: composes the annex page p_strPagina with the rows of its lists in p_colListas, as many
    // sheets as the list with most rows needs at LINEAS_ANEXO rows a sheet. False, composing nothing,
    // when none of its lists has rows, or after the library's message when the page is not defined.
    virtual bool booComponerPaginaAnexo(const QString& p_strPagina, const vb::Collection& p_colValores,
                                        const vb::CollectionPtr& p_colListas, int16_t p_intCero, bool p_booNormal);
    // Document: no page follows.
    void CerrarComposicion();
    // Document: the path of its composed file.
    QString strObtenerImpresion() const;
    // Document: prints the composed file on the printer named (blank or "$(PRINTER)": the default
    // one). With p_booTrabajoPropio a job of its own; otherwise the pages go on in the job that the
    // processor keeps open until FinalizarImpresion. False after the library's message when the
    // printer is not installed.
    bool booImprimir(const QString& p_strImpresion, const QString& p_strImpresora, bool p_booTrabajoPropio,
                     const QString& p_strOpcion, const vb::CollectionPtr& p_colOpciones);
    // Document: appends the composed file's pages to the PDF document; the file opens only when the
    // PDF document is closed. False after the library's message when the PDF cannot be written.
    bool booImprimirPDF(const QString& p_strImpresion, const std::shared_ptr<pdf::clsDocumentoPDF>& p_objDocPDF,
                        const QString& p_strOpcion1, const QString& p_strOpcion2, bool p_booAbrir,
                        const QString& p_strOpcion3, const vb::CollectionPtr& p_colOpciones);
    // Document: sends the job that one-document printing keeps open.
    void FinalizarImpresion();

private:
    // Draws the pages of a composed file on the printer; false when a page had no definition (it is
    // left out after the library's message).
    bool booDibujar(const QString& p_strImpresion, forms::Printer& p_objImpresora);
    // The definition of the page to compose into this open document; null when the document is not
    // open for composing or, after the library's message, when the page is not defined.
    const PaginaImpresion* PaginaQueComponer(const QString& p_strPagina) const;
    // Appends the records of one sheet of the page: on an annex page the list fields take the rows of
    // sheet p_intHoja (from 0) at their list's LINEAS_ANEXO a sheet; on a normal page every row.
    void AnadirHoja(const PaginaImpresion& p_Pagina, const QString& p_strTitulo, const vb::Collection& p_colValores,
                    const vb::CollectionPtr& p_colListas, int p_intHoja, bool p_booAnexo);

    std::shared_ptr<EstadoProcesador> m_estado;
    bool m_booDocumento = false;
    QString m_strFichero;
    int m_intPaginas = 0;
    bool m_booCerrada = false;
};

} // namespace giix
