/*
 * Reads a list of identifiers, one a line, from a file named in an INI file and answers whether a
 * given one is in it. Adding and asking normalise the identifier the same way, so case and outer
 * blanks do not matter.
 */
#include "DKLIB_VAZO/clsGestorMarImpMI.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"
#include "win/ProfileIni.h"

namespace DKLIB_VAZO {

namespace {
// Closes a numbered file however the reading leaves.
struct FicheroMarcasAbierto {
    // 0 means no file taken yet; a number already closed is skipped by the IsOpen test.
    int numero = 0;
    ~FicheroMarcasAbierto()
    {
        if (numero != 0 && vb::IsOpen(numero))
            vb::Close(numero);
    }
};
} // namespace

clsGestorMarImpMI::clsGestorMarImpMI(const vb::Componente& p_Componente)
    : m_componente(p_Componente), m_colMarcas(vb::Collection::New())
{
}

bool clsGestorMarImpMI::booCargarFicheroMarcas(const QString& p_strFicheroParametros)
{
    // The path as a buffer of 256 characters holds it.
    const QString ruta = vb::Trim(win::ReadProfileString(p_strFicheroParametros, QStringLiteral("TZK"),
                                                         QStringLiteral("FicheroMarcasImportacion"), QString(), 256));
    // Emptied before the path is looked at, so neither a missing name nor an unreadable file
    // leaves marks of an earlier load.
    m_colMarcas = vb::Collection::New();
    if (ruta.isEmpty())
        return true;

    FicheroMarcasAbierto fichero;
    // A trial opening, so that an inaccessible file gets its own message; errors of the real
    // reading below go to the general handler.
    try {
        fichero.numero = vb::FreeFile();
        vb::Open(ruta, vb::FileMode::Input, fichero.numero);
        vb::Close(fichero.numero);
    } catch (const std::exception&) {
        m_componente.MsgBox(QStringLiteral("No se puede acceder al fichero '") + ruta + QStringLiteral("'."),
                            vb::vbExclamation, QString());
        return false;
    }
    return vb::Trap(m_componente, vb::ErrorHandler(QStringLiteral("booCargarFicheroMarcas")), [&] {
        fichero.numero = vb::FreeFile();
        vb::Open(ruta, vb::FileMode::Input, fichero.numero);
        while (!vb::Eof(fichero.numero))
            AgregarIdentificador(vb::LineInput(fichero.numero));
        vb::Close(fichero.numero);
    });
}

bool clsGestorMarImpMI::booMarcado(const QString& p_strID) const
{
    const QString id = vb::Trim(vb::UCase(p_strID));
    return !id.isEmpty() && m_colMarcas->Contains(id);
}

void clsGestorMarImpMI::AgregarIdentificador(const QString& p_strID)
{
    const QString id = vb::Trim(vb::UCase(p_strID));
    if (id.isEmpty() || m_colMarcas->Contains(id))
        return;
    // The identifier is both value and key, so Contains finds it without a walk.
    m_colMarcas->Add(id, id);
}

} // namespace DKLIB_VAZO
