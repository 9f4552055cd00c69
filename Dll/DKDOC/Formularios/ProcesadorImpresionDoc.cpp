/*
 * Joins the print engine to the processor interface by owning one engine for its whole life and
 * forwarding the start and the end to it.
 */
#include "DKDOC/Formularios/ProcesadorImpresionDoc.h"

#include "dao/Database.h"
#include "giix/clsProcesadorImpresion.h"

namespace DKDOC_Formularios {

ProcesadorImpresionDoc::ProcesadorImpresionDoc() : m_Motor(std::make_unique<giix::clsProcesadorImpresion>()) {}

// Defined here because unique_ptr needs the complete engine type to delete it, and the header only
// declares that type.
ProcesadorImpresionDoc::~ProcesadorImpresionDoc() = default;

bool ProcesadorImpresionDoc::booInicializar(const dao::DatabasePtr& p_Dtb, const QString& p_strIdioma,
                                            const QString& p_strCodigo, const QString& p_strRutaImagenes,
                                            const QString& p_strFamilia, int32_t p_lngVersionMayor,
                                            int32_t p_lngVersionMenor, int32_t p_lngPruebas,
                                            const QString& p_strTablaDocumentos, const QString& p_strTablaPaginas,
                                            const QString& p_strTablaCampos, const QString& p_strTablaListas,
                                            const QString& p_strTablaMensajes, const QString& p_strTablaPartidas)
{
    // The engine takes the database by reference, so a null pointer is answered with false before
    // it is dereferenced.
    if (!p_Dtb)
        return false;
    return m_Motor->booInicializar(*p_Dtb, p_strIdioma, p_strCodigo, p_strRutaImagenes, p_strFamilia, p_lngVersionMayor,
                                   p_lngVersionMenor, p_lngPruebas, p_strTablaDocumentos, p_strTablaPaginas,
                                   p_strTablaCampos, p_strTablaListas, p_strTablaMensajes, p_strTablaPartidas);
}

void ProcesadorImpresionDoc::Terminar()
{
    // Ends the engine's work without destroying the engine, so a reference taken from Motor()
    // stays valid.
    m_Motor->Terminar();
}

} // namespace DKDOC_Formularios
