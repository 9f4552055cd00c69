#pragma once
// The list into which a validation registers what it finds: grave errors, warnings and messages,
// each an error record checked against the catalogue. It keeps counts by severity, limits on the
// grave errors and warnings it keeps, finds the first record of a severity (object order, then field
// order with the generic fields last, then error order), lists message texts and shows the first
// grave error or asks whether to go on after warnings.
#include "DKLIB_GERR/clsPropiedadesError.h"
#include "DKLIB_GERR/clsRegError.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GERR {

class clsGestorErrores;

// The optional arguments of a registration, with their defaults.
struct OpcionesError {
    QString strCampoAdicional;
    int32_t lngNdxCampo = 0;
    int32_t lngNdxCampoAdicional = 0;
    QString strValorCampo;
    QString strValorCampoAdicional;
    QString strTextoComplementario;
    vb::CollectionPtr colValoresAdicionales; // kept as given (not copied); none gives a new one
    bool booMostrar = true;
    bool booTxtComp_SinMay = false; // keep the complementary text's letter case
};

class clsListaErrores {
public:
    // A list made directly holds an empty catalogue of its own, so that every registration fails
    // until objGestorErrores is set; clsGestorErrores::objCrearListaErrores ties it to its catalogue.
    clsListaErrores();
    // A list tied to that catalogue from the start.
    explicit clsListaErrores(std::shared_ptr<clsGestorErrores> p_objGestorErrores);
    ~clsListaErrores();

    vb::CollectionPtr colErrores = vb::Collection::New();         // clsRegError, registration order
    vb::CollectionPtr colIdentificadores = vb::Collection::New(); // the caller's; never read here
    std::shared_ptr<clsGestorErrores> objGestorErrores;
    int32_t lngNumMax_Errores = 0; // most grave errors kept; 0 or less: no limit
    int32_t lngNumMax_Avisos = 0;  // most warnings kept; 0 or less: no limit

    // Whether a warning / grave error was dropped at its limit (false while the limit is below 1).
    bool booDemasiados_Avisos() const;
    bool booDemasiados_ErroresGraves() const;

    // Registers one record. The caller's texts come back normalised, also when the registration
    // fails: object and field trimmed and upper case; additional field, value and additional value
    // the same when not blank; the complementary text trimmed (and upper case unless
    // booTxtComp_SinMay). The code, the object and the field (unless generic) must be in the
    // catalogue, and a non-blank additional field too; else the catalogue shows its box and the
    // result is false. True when the record was built, also when a limit then dropped it.
    bool booAgregarError(int32_t p_lngCodigo, QString& p_strObjeto, int32_t p_lngObjetoNdx, QString& p_strCampo,
                         OpcionesError* p_opciones = nullptr);
    bool booAgregarError(int32_t p_lngCodigo, const QString& p_strObjeto, int32_t p_lngObjetoNdx,
                         const QString& p_strCampo, const OpcionesError& p_opciones = {});

    // The message text of the first grave error / first warning, or "" when there is none.
    QString strMensajePrimerError(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);
    QString strMensajePrimerAviso(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);
    // The first record of a severity, or none (after a box for the grave errors and the messages).
    std::shared_ptr<clsRegError> objPrimerAviso();
    std::shared_ptr<clsRegError> objPrimerError();
    std::shared_ptr<clsRegError> objPrimerMensaje();

    // New collections of the message texts of the grave errors / warnings, in list order.
    vb::CollectionPtr colListadoErrores(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);
    vb::CollectionPtr colListadoAvisos(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);
    // One entry per record: TIPO, MENSAJE_COMPLETO (one line), DES_CAMPO, DES_ERROR, MOSTRAR.
    vb::CollectionPtr colListadoGenerico(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma);

    // Whether a record's stored severity is exactly p_strTipo.
    bool booHayRegistros(const QString& p_strTipo);
    bool booHayErroresGraves();
    bool booHayAvisos();
    bool booHayMensajes();

    // The parts of the record at a position (1 is the first); empty outputs out of range.
    void ObtenerPartesError(const clsGestorErrores& p_objGestorErrores, int32_t p_lngError, const QString& p_strIdioma,
                            QString& p_strDescripcionCampo, QString& p_strDescripcionError, QString& p_strTipo);

    int32_t lngNumElementosRegistrados() const;
    int32_t lngNumElementosNoMostrados() const;
    // Counts by walking the list (severities trimmed and compared without case).
    int32_t lngNumErroresGraves(const clsGestorErrores& p_objGesErr);
    int32_t lngNumAvisos(const clsGestorErrores& p_objGesErr);
    int32_t lngNumMensajes(const clsGestorErrores& p_objGesErr);

    QString strCodigoGRAVE() const;
    QString strCodigoAVISO() const;
    QString strCodigoMENSAJE() const;

    // Shows the first grave error (no question; p_booContinuar false), or else asks after the first
    // warning and after each warning of another code whether to go on; a No stops. The outputs
    // name the object and the field of the record shown last, and whether to put the focus on it.
    void GestionMensaje(const QString& p_strIdioma, const QString& p_strTitulo, bool& p_booHayErrorGrave,
                        bool& p_booContinuar, bool& p_booEnfocar, QString& p_strObjeto, QString& p_strPropiedad,
                        bool p_booSimboloError = false);

    int32_t lngNumErrores() const;
    // The record at a position flattened into texts; none out of range.
    std::shared_ptr<clsPropiedadesError> objPropiedadesRegistro(int32_t p_lngRegistro, const clsGestorErrores& p_objGE,
                                                                const QString& p_strIdioma);

    // The counts kept at registration.
    int32_t lng_NumErroresGraves_Rapida() const { return m_lngGraves; }
    int32_t lng_NumAvisos_Rapida() const { return m_lngAvisos; }
    int32_t lng_NumMensajes_Rapida() const { return m_lngMensajes; }

    // Removes the record at a position (1 is the first) and takes it off the count of its severity
    // kept at registration. Callers that take records out of the list use this rather than
    // removing them from colErrores, whose removal the kept counts cannot see. False out of range.
    bool booQuitarError(int32_t p_lngPosicion);

private:
    // The first record of a severity; none, after the not-found box when asked for.
    std::shared_ptr<clsRegError> objPrimerObjeto(const QString& p_strTipo, bool p_booAvisarSiNoHay);
    vb::CollectionPtr colErroresEnTexto(const clsGestorErrores& p_objGesErrores, const QString& p_strIdioma,
                                        const QString& p_strTipo);
    bool booExisteError(int32_t p_lngCodigo);
    bool booExisteObjeto(QString& p_strObjeto);
    bool booExisteCampo(QString& p_strObjeto, QString& p_strCampo);
    std::shared_ptr<clsCampoRegError> objCrearCampoRegError(const QString& p_strCampo, int32_t p_lngNdx,
                                                            const QString& p_strValor);
    std::shared_ptr<clsRegError> objCrearRegError(int32_t p_lngCodigo, const QString& p_strObjeto,
                                                  int32_t p_lngObjetoNdx, const QString& p_strCampo,
                                                  const OpcionesError& p_opciones);
    QString strPrimerObjeto(const QString& p_strTipo);
    QString strPrimerCampo(const QString& p_strTipo, const QString& p_strObjeto);
    int32_t lngNumRegistrosTipo(const clsGestorErrores& p_objGesErr, const QString& p_strTipo);
    bool booEsCampoGenerico(const QString& p_strCampo) const;
    // The catalogue of the list; error 91 when it is not set.
    const clsGestorErrores& Gestor() const;
    // The record at a position of colErrores.
    std::shared_ptr<clsRegError> Registro(int p_lngPosicion) const;

    int32_t m_lngGraves = 0;
    int32_t m_lngAvisos = 0;
    int32_t m_lngMensajes = 0;
    int32_t m_lngNoMostrados = 0;
    bool m_booDemasiadosGraves = false;
    bool m_booDemasiadosAvisos = false;
};

} // namespace DKLIB_GERR
