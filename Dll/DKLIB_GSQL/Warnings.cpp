/*
 * Puts a trapped exception or a ready text into an information box under the caller's title.
 */
#include "DKLIB_GSQL/Warnings.h"

#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

namespace DKLIB_GSQL::Avisos {

QString Descripcion(const std::exception& e)
{
    // Other exceptions have only what(), whose bytes are read in the system's local encoding.
    if (auto* r = dynamic_cast<const vb::RuntimeError*>(&e))
        return r->Description();
    return QString::fromLocal8Bit(e.what());
}

void Informar(const std::exception& e, const QString& p_strTitulo)
{
    vb::MsgBox(Descripcion(e), vb::vbInformation, p_strTitulo);
}

void Informar(const QString& p_strTexto, const QString& p_strTitulo)
{
    vb::MsgBox(p_strTexto, vb::vbInformation, p_strTitulo);
}

} // namespace DKLIB_GSQL::Avisos
