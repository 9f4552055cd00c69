/*
 * Packs and unpacks zip archives by handing the password and paths to a compressor or decompressor
 * object made for that one call, which is unloaded with Descargar before returning. colFiles
 * serves both directions: packing drains it as a queue, unpacking refills it with entry names.
 * strArchivo depends on the folder and names left by the last successful unpacking.
 */
#include "DKLIB_VAZO/clsCompresorZip.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/F_COMPRESOR.h"
#include "DKLIB_VAZO/F_DESCOMPRESOR.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VAZO {

void clsCompresorZip::AddFile(const QString& p_strFile)
{
    try {
        colFiles->Add(p_strFile);
    } catch (const std::exception&) {
    }
}

bool clsCompresorZip::booComprimir(const QString& p_strFile)
{
    bool ok = true;
    F_COMPRESOR compresor;
    try {
        // Taking the first path each time keeps the queue's order and leaves it empty at the end.
        while (colFiles->Count() > 0) {
            const QString ruta = colFiles->Item(1).toString();
            colFiles->Remove(1);
            compresor.AddFile(ruta);
        }
    } catch (const std::exception&) {
        // Packing still goes ahead with the paths already handed over, but the answer will be
        // False.
        ok = false;
        colFiles = vb::Collection::New();
    }
    compresor.strPassword = strPassword;
    compresor.strArchivoZip = p_strFile;
    const bool comprimido = compresor.booComprimir();
    compresor.Descargar();
    return ok && comprimido;
}

bool clsCompresorZip::booDescomprimir(const QString& p_strFileZip, const QString& p_strCarpetaDestino)
{
    // Names and folder are dropped together before starting, and the folder is set again only on
    // success, so strArchivo cannot join new names to an old folder.
    colFiles = vb::Collection::New();
    m_strCarpetaDestino.clear();
    F_DESCOMPRESOR descompresor;
    auto nombres = vb::Collection::New();
    descompresor.strCarpetaDestino = p_strCarpetaDestino;
    descompresor.strPassword = strPassword;
    descompresor.strArchivoZip = p_strFileZip;
    bool ok = descompresor.booDescomprimir(nombres);
    if (ok) {
        try {
            for (int i = 1; i <= nombres->Count(); ++i)
                colFiles->Add(nombres->Item(i));
        } catch (const std::exception&) {
            ok = false;
        }
    }
    descompresor.Descargar();
    if (ok)
        m_strCarpetaDestino = p_strCarpetaDestino;
    else
        colFiles = vb::Collection::New();
    return ok;
}

QString clsCompresorZip::strArchivo(int32_t p_lngNumArchivo) const
{
    return vb::Trap(
        Componente(), vb::ErrorHandler(QStringLiteral("Descomprimir Archivo"), vb::vbInformation), QString(), [&] {
            // Collections count from 1, so 0 is out of range.
            if (p_lngNumArchivo > 0 && p_lngNumArchivo <= colFiles->Count())
                return VUV_FIC::strComponerRuta(m_strCarpetaDestino, colFiles->Item(p_lngNumArchivo).toString());
            return QString();
        });
}

} // namespace DKLIB_VAZO
