#pragma once
// The library's own bilingual text table: each window or service of the library creates one, loads
// its numbered texts once in the user's language (B_MAIN::CargarMensaje) and asks for them by number.
#include "vb/Collection.h"

#include <QString>

#include <cstdint>

namespace DKLIB_VAZO {

class clsGesMsgDll {
public:
    // "E" loads the Basque texts, anything else the Spanish ones; read when each text is loaded.
    QString strIdioma = QStringLiteral("C");

    // Stores the text under the number written at the start of p_strCodigo (0 when there is none),
    // rounded to a whole number. A number already loaded raises error 457 and keeps the first text.
    void CargarMensaje(const QString& p_strMensaje, const QString& p_strCodigo);
    // The text of the number, or "$" followed by the default when none was loaded.
    QString strMensaje(int32_t p_lngCodigo, const QString& p_strMensajeDefecto) const;

    // The number a text stands for, read as CargarMensaje reads it (raises error 6 out of range).
    static int32_t lngCodigo(const QString& p_strCodigo);

private:
    vb::CollectionPtr m_colMensajes;
};

namespace B_MAIN {
// Loads one message into the table: the Basque text when its language is exactly "E", else the
// Spanish one. A failure (a number loaded twice) is shown in a box titled "CargarMensaje" and the
// table keeps what it had. The group names the user and is not stored.
void CargarMensaje(clsGesMsgDll& p_objMensajes, const QString& p_strGrupo, int32_t p_lngCodigo,
                   const QString& p_strCastellano, const QString& p_strEuskera);
} // namespace B_MAIN

} // namespace DKLIB_VAZO
