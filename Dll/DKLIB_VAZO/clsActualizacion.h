#pragma once
// The update description file offered beside each update package: the version it installs, where the
// package is, its size and digests, its date and the report of changes in each language. The file is
// trusted only with a valid Ed25519 signature of its exact bytes in the file beside it (path + ".sig").
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace DKLIB_VAZO {

class clsActualizacion {
public:
    // The key is the build's trusted update key (DEKOR_CLAVE_PUBLICA_ACTUALIZACIONES).
    clsActualizacion();

    int32_t lngAppMajor = 0;
    int32_t lngAppMinor = 0;
    int32_t lngAppRevision = 0;
    QString strFile;
    int32_t lngSize = 0;
    QString strControl;
    QString strDate;
    QString strCheck;
    // SHA-256 digest of the package, 64 hexadecimal digits.
    QString strSha256;
    QString strMensajeError;

    // The 32 bytes of the Ed25519 public key that signs description files.
    void ClavePublica(const QByteArray& p_bytClave) { m_bytClavePublica = p_bytClave; }

    // Checks the signature, reads and validates the file; False with the reason in strMensajeError
    // (a missing file is shown in a box instead).
    bool booCargarArchivoIAV(const QString& p_strArchivo);
    // The report lines of a language ("C" Spanish, "E" Basque), falling back on the Spanish report and
    // then on the first one; nullptr when the file had none.
    vb::CollectionPtr colInforme(const QString& p_strIdioma) const;
    // "3.1", or "3.1.2" when the revision is not 0.
    QString strDescripcionVersion_Numero() const;
    // "v3.1.2 15/02/2013".
    QString strDescripcionVersion() const;
    // major x 10000 + minor x 100 + revision; 0 when that does not fit.
    int32_t lngVersionUnica() const;

    // The marker every genuine description file carries in CHECK.
    static constexpr const char* kMarcaCheck = "AC12";

private:
    bool booFirmaValida(const QString& p_strArchivo, const QByteArray& contenido) const;
    void LeerClave(const QString& linea);

    QByteArray m_bytClavePublica;
    vb::CollectionPtr m_colInformes;
};

} // namespace DKLIB_VAZO
