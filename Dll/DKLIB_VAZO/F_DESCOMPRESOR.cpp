/*
 * Lists the entries of strArchivoZip into m_nombres, copies their names to the caller's collection
 * and extracts the archive into strCarpetaDestino. The listing has to come first, since the lookup
 * by index reads m_nombres. Each step runs inside vb::Trap, which is given the value that stands
 * for failure, -1 or false.
 */
#include "DKLIB_VAZO/F_DESCOMPRESOR.h"

#include "DKLIB_VAZO/Componente.h"
#include "vb/ErrorTrap.h"
#include "zip/Archive.h"

namespace DKLIB_VAZO {

int32_t F_DESCOMPRESOR::lngObtenerNumeroArchivos()
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Obtener número de Archivos"), vb::vbInformation), -1,
                    [&] { return zip::List(strArchivoZip, m_nombres) ? int32_t(m_nombres.size()) : -1; });
}

bool F_DESCOMPRESOR::booInformacionArchivo(int32_t indice)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Información Archivo"), vb::vbInformation), false,
                    [&] {
                        if (indice < 0 || indice >= m_nombres.size())
                            return false;
                        m_strNombre = m_nombres[indice];
                        return true;
                    });
}

bool F_DESCOMPRESOR::booDescomprimir(const vb::CollectionPtr& p_colFiles)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Descomprimir"), vb::vbInformation), false, [&] {
        lngFiles = 0;
        // Collections count from 1, so removing item 1 until none is left empties the one the
        // caller passed.
        while (p_colFiles->Count() > 0)
            p_colFiles->Remove(1);
        const int32_t n = lngObtenerNumeroArchivos();
        if (n < 0)
            return false;
        lngFiles = n;
        // The loop counts from 1 and the name list from 0: with three entries, i = 3 reads
        // m_nombres[2].
        for (int32_t i = 1; i <= n; ++i) {
            if (!booInformacionArchivo(i - 1))
                return false;
            p_colFiles->Add(m_strNombre);
        }
        if (p_colFiles->Count() >= 1)
            return zip::Extract(strArchivoZip, strCarpetaDestino, strPassword);
        return true;
    });
}

void F_DESCOMPRESOR::Descargar()
{
    m_nombres.clear();
}

} // namespace DKLIB_VAZO
