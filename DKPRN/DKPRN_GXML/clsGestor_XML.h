#pragma once
// The builder of the Internet filing file. Its elements are rows of a format table, loaded once per
// print job and kept by record group ("R0", "RI", "RP", "RC"). The print module hands it the presenter
// and each declarant with AddDeclaracion; each becomes a "DECLAR" block of a work file. The filing
// file is then written by booGenerarFichero: the "R0" section, the declarations, their data lines,
// the print information, all sealed with the keyed digest of the file seal and wrapped in "ENVIO"
// with the control section "RC", zipped or plain. Every line is Windows-1252 and ends with CR LF,
// except where the layout says otherwise; nothing is escaped.
#include "Comun/clsFicTemporal.h"
#include "DKPRN_GXML/clsCampo_XML.h"
#include "dao/Database.h"
#include "vb/Collection.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace DKPRN_GXML {

class clsGestor_XML {
public:
    clsGestor_XML();
    ~clsGestor_XML();
    clsGestor_XML(const clsGestor_XML&) = delete;
    clsGestor_XML& operator=(const clsGestor_XML&) = delete;

    // True: a value that cannot be found gives no message.
    bool booDesarrollo = false;
    // Most declarations (calls of AddDeclaracion) that booGenerarFichero accepts.
    int32_t lngMaxDeclaraciones = 100;
    // Largest size in bytes of the final file.
    int32_t lngMaxTamaño = 10000;
    // Group key of a declaration's data section.
    QString strNomRegistroP = QStringLiteral("RP");
    // "E1" too many declarations, "E2" final file too big, "E3" print information missing or not
    // matching the declarations; set by a failed booGenerarFichero, never cleared.
    QString strCodigoError;
    // The plain copy of the last filing file (the program folder's TZKNET.TXT until set).
    QString strTZKNET;

    // Loads the element definitions of the table, replacing those loaded before. False after the
    // box of a failed query or of a group whose rows are not consecutive.
    bool booCargarFormato(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla);
    // The definitions loaded: one collection of clsCampo_XML per group, in ORDEN, keyed by the group.
    vb::CollectionPtr colFormatoCargado() const { return m_colFormato; }
    // The value collection of the presenter (the first one added) or of declarant n (from 1, in
    // the order added); nothing after its box when there is none.
    vb::CollectionPtr colObtenerMAC_RP(bool p_booPresentador, int32_t p_lngDeclarante);
    // Adds one declaration: its values (numbered "K_n"), its tables, its data lines and the name of
    // its print-info file ("" for none). Tables number their first row p_lngComienzo.
    void AddDeclaracion(const vb::CollectionPtr& p_Datos, const vb::CollectionPtr& p_colDatosTablas,
                        const vb::CollectionPtr& p_colPDF, bool p_booPresentador,
                        const QString& p_strFicheroCoordenadas, int32_t p_lngComienzo = 0);
    // Writes the filing file. False, with the file at p_strFichero deleted, when anything failed
    // (strCodigoError tells the limits that were broken).
    bool booGenerarFichero(const QString& p_strFichero, const vb::CollectionPtr& p_colDatos,
                           bool p_booGenerarUnRegPorPag, int32_t p_lngNumDeclaraciones, const QString& p_strMajor,
                           const QString& p_strMinor, const QString& p_strRevision, bool p_booComprimir = false);
    // Seals the body file p_strFic, wraps it in the envelope, keeps the plain copy at strTZKNET and
    // writes the final file p_strFicNet, zipped or plain, within lngMaxTamaño bytes.
    bool booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir = false);

private:
    void AgregarElementoFormato(const vb::Collection& p_Fila, vb::Collection& p_colGrupo);
    void AgregarCampo(vb::Collection& p_colSecciones, const std::shared_ptr<clsCampo_XML>& p_Campo);
    void AgregarMAC_RP(bool p_booPresentador, const vb::CollectionPtr& p_Datos);
    void EscribirSeccion(const QString& p_strGrupo, int p_intFichero, const vb::CollectionPtr& p_Datos,
                         const vb::CollectionPtr& p_colDatosTablas, bool p_booFormaSimple,
                         const QString& p_strValorExtra, int32_t p_lngComienzo);
    bool booGenerarSeccion(const QString& p_strGrupo, const vb::CollectionPtr& p_Datos,
                           const vb::CollectionPtr& p_colDatosTablas, bool p_booFormaSimple,
                           const QString& p_strValorExtra, int32_t p_lngComienzo, QStringList& p_Lineas);
    QString FormarLineaXML(const QString& p_strNombre, const QString& p_strValor, bool p_booFormaSimple,
                           bool p_booImprimible, bool p_booTratable);
    bool booObtenerValorMAC(const vb::CollectionPtr& p_Datos, int32_t p_lngContador, QString& p_strValor);
    bool booAgregarInfoImpresos(int p_intFichero, const QString& p_strFichero, int32_t p_intIndice,
                                bool p_booGenerarUnRegPorPag);

    // File primitives. A failed open or write is shown and noted in m_booFalloEscritura.
    bool AbrirFichero(const QString& p_strFichero, int& p_intFichero, bool p_booNuevo = false);
    void EscribirLinea(int p_intFichero, const QString& p_strTexto, bool p_booSalto = true);
    void CerrarFichero(int p_intFichero);
    bool booConcatenarFicheros(const QString& p_strDestino, const QString& p_strOrigen);
    bool CopiarFichero(const QString& p_strOrigen, const QString& p_strDestino);
    void BorrarFicherosImpresos();

    vb::CollectionPtr m_colFormato;
    QString m_strFicheroTrabajo;
    std::unique_ptr<Comun::clsFicTemporal> m_objFicTemporal;
    vb::CollectionPtr m_colDatosPDF;
    vb::CollectionPtr m_colFicherosImpresos;
    vb::CollectionPtr m_colMAC_RP;
    // A line of the work file could not be written: the filing it feeds would lack it.
    bool m_booFalloTrabajo = false;
    // A line of the file being written could not be written.
    bool m_booFalloEscritura = false;
};

} // namespace DKPRN_GXML
