#pragma once
// How the connection manager's procedures report a run-time error they trap: an information box with
// the error's description, titled with the procedure's own title.
#include <QString>
#include <exception>

namespace DKLIB_GSQL::Avisos {

QString Descripcion(const std::exception& e);
void Informar(const std::exception& e, const QString& p_strTitulo);
// An information box with the text and title given.
void Informar(const QString& p_strTexto, const QString& p_strTitulo);

} // namespace DKLIB_GSQL::Avisos
