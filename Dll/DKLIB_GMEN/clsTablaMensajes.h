#pragma once
// One message group held in memory: the Spanish and Basque text of each message number.
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>

namespace DKLIB_GMEN {

class clsTablaMensajes {
public:
    explicit clsTablaMensajes(const vb::Componente& componente);

    // The group's name (upper case), empty until a group is loaded.
    QString strNombre;

    // Empties the table and its name.
    void Inicializar();
    // Adds the two texts of one number. A number already present fails on each of the two texts
    // (one box titled "Agregar Mensaje" for each) and the texts loaded before stay.
    bool booAgregarMensaje(int32_t p_lngIndice, const QString& p_strMensaje_CAS, const QString& p_strMensaje_EUS);
    // The text of a number: Basque for "E", Spanish for any other language. A missing text shows the
    // missing-message box and gives "".
    QString strMensaje(int32_t p_lngIndice, const QString& p_strIdioma) const;

    // The number written with at least six digits, a negative one with its sign first (-000005).
    static QString strNumero(int32_t p_lngIndice);

private:
    // "K_000123_C" / "K_000123_E".
    static QString strClaveTexto(int32_t p_lngIndice, const QString& p_strIdioma);

    vb::Componente m_componente;
    vb::Collection colTextos;
};

} // namespace DKLIB_GMEN
