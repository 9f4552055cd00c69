#pragma once
// The errors file of a print job: every finding (a grave error "GRV", a warning "AVI" or a message
// "MEN", with the declaration's number, a code, a reference and a description) becomes one or more
// fixed-width lines of record format "ERROR" of a format table (MI_FORMATO_LOG), laid out by the
// record-format engine. A description longer than field DESCRIPCION_ERROR goes on in continuation
// lines (code "000", kind "-----") cut at blanks. Findings are counted by kind and a kind stops being
// written once its count has passed its limit. Every line reaches the file as it is written, so that
// the main program finds what was registered even when the print module dies.
// Not the main program's error manager of DKLIB_GERR.
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace DKLIB_VURU {
class clsProcesadorFicheros;
}

namespace DKPRN_GMI {

class clsManejadorFichero;

class ClsGestorErrores {
public:
    ClsGestorErrores();
    ~ClsGestorErrores();
    ClsGestorErrores(const ClsGestorErrores&) = delete;
    ClsGestorErrores& operator=(const ClsGestorErrores&) = delete;

    // Limits of warnings, grave errors and messages; 0 or less: no limit.
    int32_t lngNumMaximoAvisos = 2500;
    int32_t lngNumMaximoErrores = 1000;
    int32_t lngNumMaximoMensajes = 0;
    // The code of the entries of booGrabarErrorEjGrave.
    QString strCodigoErroresEjecucion;
    // Full path of the errors file.
    QString strFicheroErrores;

    // Sets the grave count to 0 and loads the record formats of the table; the engine's answer.
    bool booInicializar(const dao::DatabasePtr& p_Dtb, const QString& p_strTablaFtoFicErrores);
    // Appends every entry of the collection (each an error entry, in order) to the file, opened and
    // closed again by the call; stops at the first entry that fails. No counting, no limits.
    bool booGrabarListaErrores(const vb::Collection& p_Errores);
    // Appends one entry of kind "GRV", declaration 0, code strCodigoErroresEjecucion, like booGrabarError.
    bool booGrabarErrorEjGrave(const QString& p_strDescripcion, const QString& p_strRef);
    // Appends one error entry (keys "CORRELATIVO", "CODIGO", "TIPO", "DESCRIPCION", "REFERENCIA") to
    // the file, opened and closed again by the call. No counting, no limits.
    bool booGrabarError(const vb::Collection& p_Errores);
    // Admits the finding by its kind and adds it to the collection as an error entry (without key).
    bool booActualizarColeccionErrores(int32_t p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                       const QString& p_strTipo, const QString& p_strDescripcion,
                                       const QString& p_strReferencia, vb::Collection& p_colErrores);
    // Admits the finding by its kind and writes it at once to the file held open. False when a line
    // failed; a finding refused by its limit answers True.
    bool booActualizarFicheroErrores(int32_t p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                     const QString& p_strTipo, const QString& p_strDescripcion,
                                     const QString& p_strReferencia);

    int32_t lngErroresGraves() const { return m_lngErroresGraves; }
    int32_t lngAvisos() const { return m_lngAvisos; }
    int32_t lngMensajes() const { return m_lngMensajes; }
    // True when the limit is 1 or more and the count is past it.
    bool booDemasiadosAvisos() const;
    bool booDemasiadosErroresGraves() const;
    bool booDemasiadosMensajes() const;

    // Closes the file held open (nothing when none is); True.
    bool booCerrarFicErrores();
    // Creates strFicheroErrores, or empties it, and holds it open for booActualizarFicheroErrores.
    bool booAbrirFicErrores();

private:
    // An error entry of the five values.
    static vb::CollectionPtr colEntrada(int32_t p_lngNumeroDeclaracion, const QString& p_strCodigo,
                                        const QString& p_strTipo, const QString& p_strDescripcion,
                                        const QString& p_strReferencia);
    // The pieces of a description, each at most as wide as field DESCRIPCION_ERROR of format "ERROR":
    // cut at the last blank within reach, which then begins the next piece; a word wider than the
    // field is cut at the width. An empty description has none.
    QStringList colDescomponerDescripcion(const QString& p_strDescripcion) const;

    // Counts the finding under its kind; False when its kind is past its limit.
    bool booAdmitir(const QString& p_strTipo);
    // Writes the lines of one entry to the file of that number; False when a line failed.
    bool booEscribirEntrada(int p_intNumFile, const vb::Collection& p_Entrada);
    // Opens the file for appending under a free number, runs the writing, closes the file.
    template <class Escritura>
    bool booGrabarAnexando(Escritura&& p_Escritura);

    std::unique_ptr<DKLIB_VURU::clsProcesadorFicheros> objProcesador;
    std::unique_ptr<clsManejadorFichero> objFichero;
    int32_t m_lngErroresGraves = 0;
    int32_t m_lngAvisos = 0;
    int32_t m_lngMensajes = 0;
};

} // namespace DKPRN_GMI
