#pragma once
// The unpacking of one archive: its entries' names and their files in the destination folder. It
// stands where the hidden window that hosted the unzip control stood, with its members and steps;
// it has no window.
#include "vb/Collection.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace DKLIB_VAZO {

class F_DESCOMPRESOR {
public:
    static constexpr const char* Caption = "Formulario descompresión";

    QString strArchivoZip;
    QString strCarpetaDestino;
    QString strPassword;
    // Entries found by the last unpacking.
    int32_t lngFiles = 0;

    // Fills p_colFiles with the entries' stored names in archive order and unpacks them into
    // strCarpetaDestino. An archive without entries: True, no names, nothing written.
    bool booDescomprimir(const vb::CollectionPtr& p_colFiles);
    void Descargar();

private:
    int32_t lngObtenerNumeroArchivos();
    bool booInformacionArchivo(int32_t indice);

    QStringList m_nombres;
    QString m_strNombre; // the stored name read by the last booInformacionArchivo
};

} // namespace DKLIB_VAZO
