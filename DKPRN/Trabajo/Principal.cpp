/*
 * Holds the run's one set of shared variables, three small file helpers and a period test. The
 * file helpers run under a trap that turns a raised error into False, and booAgregarFichero hands
 * the text it has read to booAgregarRegistro to be written.
 */
#include "Trabajo/Principal.h"

#include "Comun/VUV_FIC.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "Trabajo/Componente.h"
#include "vb/CodePage.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"
#include "vb/RuntimeError.h"

#include <QFileInfo>

namespace DKPRN_Trabajo {

GlobalesPrincipal::GlobalesPrincipal()
    : intMajor(DEKOR_VERSION_MAJOR), intMinor(DEKOR_VERSION_MINOR), intRevision(DEKOR_VERSION_REVISION)
{
}

GlobalesPrincipal& Principal()
{
    // Built on the first call, so its members are ready whoever asks first.
    static GlobalesPrincipal globales;
    return globales;
}

namespace {
// Closes a numbered file however the procedure leaves.
struct CierreFichero {
    // 0 means that no number was taken yet, so there is nothing to close.
    int numero = 0;
    ~CierreFichero()
    {
        // The normal path has already closed the file; this acts only when an error left early.
        if (numero != 0 && vb::IsOpen(numero))
            vb::Close(numero);
    }
};
} // namespace

bool booAgregarRegistro(const QString& p_strFichero, const QString& p_strRegistro)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Agregar Registro")), [&] {
        CierreFichero f;
        f.numero = vb::FreeFile();
        vb::Open(p_strFichero, vb::FileMode::Append, f.numero);
        vb::PrintLine(f.numero, p_strRegistro);
        vb::Close(f.numero);
    });
}

bool booAgregarFichero(const QString& p_strOrigen, const QString& p_strDestino)
{
    bool agregado = false;
    const bool sinFallo = vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Agregar Fichero")), [&] {
        CierreFichero f;
        f.numero = vb::FreeFile();
        vb::Open(p_strOrigen, vb::FileMode::Input, f.numero);
        // Ten characters and CR LF make 12 bytes and give 10 here; PrintLine adds the line break
        // again.
        const qint64 longitud = QFileInfo(QString(p_strOrigen).replace(QLatin1Char('\\'), QLatin1Char('/'))).size() - 2;
        if (longitud < 0)
            vb::Raise(62); // shorter than its line break: nothing to read
        const QString contenido = vb::CodePage::FromWindows1252(vb::InputBytes(f.numero, longitud));
        vb::Close(f.numero);
        agregado = booAgregarRegistro(p_strDestino, contenido);
    });
    // The inner call traps its own errors, so its failure arrives only through agregado.
    return sinFallo && agregado;
}

bool booRealizarCopia(const QString& p_strOrigen, const QString& p_strDestino)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("Realizar Copia")), [&] {
        if (p_strOrigen != p_strDestino)
            VUV_FIC::booCopiarFichero(p_strOrigen, p_strDestino);
    });
}

bool booSegundoSemestre(const QString& p_strPeriodo)
{
    static const char* const segundos[] = {"3T", "4T", "07", "08", "09", "10", "11", "12", "0A"};
    for (const char* codigo : segundos) {
        if (p_strPeriodo == QLatin1String(codigo))
            return true;
    }
    return false;
}

} // namespace DKPRN_Trabajo
