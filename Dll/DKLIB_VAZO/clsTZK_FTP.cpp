/*
 * Downloads one file over HTTPS into a new local file, with progress notices to a controller and a
 * question to the user when cancellation is requested. booDescargarFicheroFTP deletes the old
 * local file, sets up libcurl and runs the transfer; libcurl then calls Recibir and Progreso of
 * DescargaTZK, the object that carries the gathered bytes, the state and the failure. A failure
 * noted through Fallar stops the transfer, and its text becomes the caller's message. The call
 * returns only when the download has ended.
 */
#include "DKLIB_VAZO/clsTZK_FTP.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QElapsedTimer>
#include <QFile>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>

namespace DKLIB_VAZO {

namespace {

const QString kFinLinea2 = QStringLiteral(".\r\n\r\n");
// Without a notification for this long, libcurl's progress calls notify the controller, so that its
// window stays alive (and can ask to cancel) while no data comes.
constexpr qint64 kAvisoSinDatosMs = 1000;

void IniciarCurl()
{
    static std::once_flag una;
    // curl_global_init must come before other libcurl work, and once is enough; call_once also
    // holds back a second thread until it has finished.
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Certificates of a PEM file trusted besides the system's ones.
CURLcode AnadirCertificados(CURL*, void* ssl_ctx, void* fichero)
{
    // The context keeps ownership of the store, so it is not released here. A file that does not
    // load ends the connection with an error, which reaches the user as the address message.
    X509_STORE* almacen = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
    const QByteArray ruta = QFile::encodeName(*static_cast<const QString*>(fichero));
    return X509_STORE_load_file(almacen, ruta.constData()) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

} // namespace

// One download in progress: what libcurl's callbacks share with the procedure.
struct DescargaTZK {
    DescargaTZK(clsTZK_FTP& c, IControlProceso* ctl, const QString& dir, const QString& ruta)
        : cliente(c), controlador(ctl), direccion(dir), rutaLocal(ruta)
    {
    }
    clsTZK_FTP& cliente;
    IControlProceso* controlador;
    QString direccion;
    QString rutaLocal;
    CURL* curl = nullptr;
    QFile local;
    // Bytes received and not yet written; the next field counts those already written, and that is
    // the figure the controller gets.
    QByteArray bloque;
    int64_t bytes = 0;
    int32_t estado = 0;
    bool recibiendo = false;
    bool fallo = false;
    QString motivo;
    QElapsedTimer desdeAviso;

    void Fallar(const QString& texto)
    {
        fallo = true;
        motivo = texto;
    }
    void FallarDireccion()
    {
        Fallar(cliente.strTexto(49, QStringLiteral("No se pudo conectar con el archivo")) + kFinLinea2 + direccion);
    }

    void Avisar()
    {
        desdeAviso.restart();
        if (!controlador)
            return;
        auto registro = vb::Collection::New();
        registro->Add(estado, QStringLiteral("ESTADO"));
        registro->Add(qint64(bytes), QStringLiteral("BYTES_LEIDOS"));
        controlador->ControlProceso(registro);
    }

    void Estado(int32_t nuevo)
    {
        estado = nuevo;
        Avisar();
    }

    // After a block or a progress call: a pending cancel request is put to the user.
    void PreguntarCancelar()
    {
        // A No clears the request, or the question would come back at the next block. After a Yes
        // it stays set, and the failure is what stops the transfer.
        if (!cliente.m_booCancelar)
            return;
        const int respuesta =
            vb::MsgBox(cliente.strTexto(50, QStringLiteral("¿Desea cancelar la descarga del archivo?")),
                       vb::vbYesNo + vb::vbQuestion, QString());
        if (respuesta == vb::vbYes)
            Fallar(cliente.strTexto(51, QStringLiteral("Descarga cancelada por el usuario")));
        else
            cliente.m_booCancelar = false;
    }

    // The server's answer is in: a status other than 2xx fails at state 3; else the local file is
    // created (never through an entry left at its path) and receiving starts.
    bool EmpezarRecepcion()
    {
        // Set at once, so that later blocks and the end of the transfer do not examine the answer
        // again.
        recibiendo = true;
        long codigo = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &codigo);
        if (codigo < 200 || codigo > 299) {
            FallarDireccion();
            return false;
        }
        Estado(clsTZK_FTP::estRecibiendo);
        local.setFileName(rutaLocal);
        if (!local.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            Fallar(cliente.strTexto(52, QStringLiteral("No se pudo crear el fichero local")) + kFinLinea2 + rutaLocal);
            return false;
        }
        Avisar();
        return true;
    }

    // Writes the first n bytes gathered; then the cancel question and the notice before the next read.
    bool EscribirBloque(qsizetype n, bool avisar = true)
    {
        if (local.write(bloque.constData(), n) != n) {
            Fallar(cliente.strTexto(52, QStringLiteral("No se pudo crear el fichero local")) + kFinLinea2 + rutaLocal);
            return false;
        }
        bloque.remove(0, n);
        bytes += n;
        if (!avisar)
            return true;
        PreguntarCancelar();
        if (fallo)
            return false;
        Avisar();
        return true;
    }

    // A run-time error inside a callback ends the download with its description.
    template <class F>
    bool Proteger(F&& f)
    {
        // Exceptions must not pass through libcurl's C code, so they stop here and become a
        // failure; the callbacks then return the value that ends the transfer.
        try {
            return f();
        } catch (const vb::RuntimeError& e) {
            Fallar(QStringLiteral("Error de Ejecución: ") + e.Description());
        } catch (const std::exception& e) {
            Fallar(QStringLiteral("Error de Ejecución: ") + QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

    static size_t Recibir(char* datos, size_t tam, size_t n, void* yo)
    {
        auto& d = *static_cast<DescargaTZK*>(yo);
        const size_t total = tam * n;
        const bool sigue = d.Proteger([&] {
            if (!d.recibiendo && !d.EmpezarRecepcion())
                return false;
            d.bloque.append(datos, qsizetype(total));
            while (d.bloque.size() >= clsTZK_FTP::kBloque)
                if (!d.EscribirBloque(clsTZK_FTP::kBloque))
                    return false;
            return true;
        });
        // A count other than the one received makes libcurl stop with a write error.
        return sigue ? total : 0;
    }

    static int Progreso(void* yo, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto& d = *static_cast<DescargaTZK*>(yo);
        const bool sigue = d.Proteger([&] {
            // Each block written restarts the timer through Avisar, so this notice goes out only
            // when none has been given for kAvisoSinDatosMs.
            if (d.desdeAviso.elapsed() >= kAvisoSinDatosMs)
                d.Avisar();
            d.PreguntarCancelar();
            return !d.fallo;
        });
        return sigue ? 0 : 1;
    }
};

QString clsTZK_FTP::strTexto(int32_t numero, const QString& porDefecto) const
{
    return objGesMensajes ? objGesMensajes->strMensaje(numero, porDefecto) : QStringLiteral("$") + porDefecto;
}

QString clsTZK_FTP::strDireccionPruebas(const QString& direccion, QString& ficheroCA) const
{
    const QString ini = VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioWindows(), QStringLiteral("TZKFTP.INI"));
    QString prefijo = VUV_FINI::strLeerValorINI(ini, QStringLiteral("FTP_QJ"), QStringLiteral("PRUEBAS"), QString());
    if (prefijo.isEmpty())
        prefijo = QStringLiteral(DEKOR_PREFIJO_PRUEBAS);
    ficheroCA = VUV_FINI::strLeerValorINI(ini, QStringLiteral("FTP_QJ"), QStringLiteral("CA"), QString());
    // The whole address is put in upper case, so that the prefix is found however it is written;
    // the replacement goes in with its own case.
    return direccion.toUpper().replace(QStringLiteral(DEKOR_PREFIJO_ACTUALIZACIONES).toUpper(), prefijo,
                                       Qt::CaseSensitive);
}

bool clsTZK_FTP::booDescargarFicheroFTP(const QString& p_strFile_FTP, const QString& p_strFile_Local,
                                        QString& p_strMensajeError, IControlProceso* p_objControlador,
                                        int32_t& p_lngEstado)
{
    // Cleared before the first notice: the controller can ask to cancel from then on, and a
    // request left from an earlier download must not count.
    m_booCancelar = false;
    DescargaTZK d{*this, p_objControlador, p_strFile_FTP, p_strFile_Local};
    QString ficheroCA;
    // libcurl keeps pointers to this buffer, to d and to ficheroCA, so all three stand outside the
    // lambda and outlive the handle.
    char errorCurl[CURL_ERROR_SIZE] = {};
    d.Proteger([&] {
        d.Estado(estBorrandoLocal);
        // The old file has to go, as EmpezarRecepcion opens with NewOnly, which refuses an
        // existing one.
        if (VUV_FIC::booExisteFichero(p_strFile_Local) && !VUV_FIC::booBorrarFichero(p_strFile_Local)) {
            d.Fallar(strTexto(47, QStringLiteral("No se pudo eliminar el archivo local existente")));
            return false;
        }

        d.Estado(estIniciando);
        IniciarCurl();
        d.curl = curl_easy_init();
        if (!d.curl) {
            d.Fallar(strTexto(48, QStringLiteral("No se pudo realizar la conexión a Internet")));
            return false;
        }

        d.Estado(estAbriendoDireccion);
        if (booPruebas)
            d.direccion = strDireccionPruebas(d.direccion, ficheroCA);
        if (!d.direccion.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            d.FallarDireccion();
            return false;
        }
        const QByteArray url = d.direccion.toUtf8();
        CURL* c = d.curl;
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
        // Redirections are followed up to five times, and this option holds them to https like the
        // first address.
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_USERAGENT, "ZiridadazOdedi");
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Together with the limit above: less than 1 byte per second during 30 seconds ends the
        // transfer.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorCurl);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &DescargaTZK::Recibir);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &d);
        // Without this 0 libcurl never calls Progreso.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &DescargaTZK::Progreso);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &d);
        if (!ficheroCA.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &AnadirCertificados);
            curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &ficheroCA);
        }
        d.desdeAviso.start();
        const CURLcode resultado = curl_easy_perform(c);
        // Tested before resultado, which in this case only reports the stop the callback asked
        // for; motivo already has the cause.
        if (d.fallo) {
            // Ended by a callback: what was gathered is still written.
        } else if (resultado != CURLE_OK) {
            d.FallarDireccion();
        } else if (d.recibiendo || d.EmpezarRecepcion()) {
            // Reached also for an answer with no body: Recibir gathered nothing, and the file
            // created by the condition above stays empty.
            if (!d.bloque.isEmpty())
                d.EscribirBloque(d.bloque.size());
        }
        // Keeps what had arrived before an error or a cancellation. The False leaves out the
        // question, which would be put again because m_booCancelar is still set after a Yes.
        if (d.local.isOpen() && !d.bloque.isEmpty())
            d.EscribirBloque(d.bloque.size(), false);
        return !d.fallo;
    });
    if (d.local.isOpen()) {
        // Bytes still in Qt's buffer go out here, so a full disk may show only now; an earlier
        // failure keeps its own text.
        if (!d.local.flush() && !d.fallo)
            d.Fallar(strTexto(52, QStringLiteral("No se pudo crear el fichero local")) + kFinLinea2 + p_strFile_Local);
        d.local.close();
    }
    // The closing notice goes out after failures too. It has its own Proteger because the
    // controller may raise, and the handle must still be released below.
    d.Proteger([&] {
        d.Estado(estCerrando);
        return true;
    });
    if (d.curl)
        curl_easy_cleanup(d.curl);
    // The state is the same after a failure, so the returned value and the message tell how the
    // download ended; p_strMensajeError is not touched on success.
    p_lngEstado = estCerrando;
    if (d.fallo)
        p_strMensajeError = d.motivo;
    return !d.fallo;
}

} // namespace DKLIB_VAZO
