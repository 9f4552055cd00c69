/*
 * Holds at most one numbered file per object and writes lines to whichever number it is handed.
 * Opening again and destroying the object both go through Cerrar, which does nothing when no file
 * is held.
 */
#include "DKPRN_GMI/clsManejadorFichero.h"

#include "DKPRN_GMI/Componente.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"

namespace DKPRN_GMI {

clsManejadorFichero::~clsManejadorFichero()
{
    Cerrar();
}

bool clsManejadorFichero::booAbrir(const QString& p_strFic, bool p_booEscritura)
{
    Cerrar();
    return vb::Trap(Componente(), QStringLiteral("booAbrir"), false, [&] {
        const int numero = vb::FreeFile();
        vb::Open(p_strFic, p_booEscritura ? vb::FileMode::Output : vb::FileMode::Input, numero);
        // Number and flag are set only after Open succeeds, so a failure leaves the state Cerrar
        // set.
        m_intFichero = int16_t(numero);
        m_booAbierto = true;
        return true;
    });
}

bool clsManejadorFichero::booEscribirFichero(int16_t p_intNumFile, const QString& p_strTexto)
{
    return vb::Trap(Componente(), QStringLiteral("Escritura De Fichero Errores"), false, [&] {
        vb::PrintLine(p_intNumFile, p_strTexto);
        return true;
    });
}

void clsManejadorFichero::Cerrar()
{
    if (m_booAbierto)
        vb::IgnoreErrors([&] { vb::Close(m_intFichero); });
    m_intFichero = -1;
    m_booAbierto = false;
}

} // namespace DKPRN_GMI
