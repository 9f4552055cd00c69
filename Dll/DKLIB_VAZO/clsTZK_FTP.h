#pragma once
// Downloads one file of the update server into a local file over HTTPS, checking the server's
// certificate and host. Each stage and the bytes written are reported to a controller, which may ask
// to cancel (the user then confirms). In test mode the address is redirected to the test server that
// TZKFTP.INI of the Windows folder names.
#include "DKLIB_VAZO/IControlProceso.h"
#include "DKLIB_VAZO/clsGesMsgDll.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace DKLIB_VAZO {

class clsTZK_FTP {
public:
    // Source of the failure texts and of the cancel question; none: "$" and the Spanish default.
    std::shared_ptr<clsGesMsgDll> objGesMensajes;
    bool booPruebas = false;

    // Download states, passed to the controller under "ESTADO" (with "BYTES_LEIDOS") and returned.
    enum Estado : int32_t {
        estBorrandoLocal = 1,
        estIniciando = 2,
        estAbriendoDireccion = 3,
        estRecibiendo = 4,
        estCerrando = 5,
    };

    // Asks the download in progress to stop; the user is asked at its next block or progress call.
    void Socilitud_CancelarProceso() { m_booCancelar = true; }

    // True when the whole file was received and written. p_strMensajeError is written only on a
    // failure; p_lngEstado is 5 on every return.
    bool booDescargarFicheroFTP(const QString& p_strFile_FTP, const QString& p_strFile_Local,
                                QString& p_strMensajeError, IControlProceso* p_objControlador, int32_t& p_lngEstado);

    // Block size of the local writes and of the controller's byte counts.
    static constexpr int kBloque = 4096;

private:
    friend struct DescargaTZK;
    QString strTexto(int32_t numero, const QString& porDefecto) const;
    QString strDireccionPruebas(const QString& direccion, QString& ficheroCA) const;

    bool m_booCancelar = false;
};

} // namespace DKLIB_VAZO
