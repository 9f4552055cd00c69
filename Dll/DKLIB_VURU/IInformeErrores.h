#pragma once
// What the verification of a record sends its correction notes to: one note per failed check of a
// field. The report is optional; verification passes a null pointer when there is none.
#include <QString>
#include <cstdint>

namespace DKLIB_VURU {

class ClsCampo;

class IInformeErrores {
public:
    // Kinds of error of a note.
    enum : int32_t { kFaltaObligatorio = 1, kContenidoErroneo = 2, kPrefijoSufijo = 3 };

    virtual ~IInformeErrores() = default;
    // One note: the field, its row (0 outside repeated tables), the text checked, the kind of error and
    // its Spanish and Basque descriptions.
    virtual void AgregarNota(ClsCampo& p_Campo, int32_t p_lngFila, const QString& p_strValor, int32_t p_lngTipoError,
                             const QString& p_strDescripcion, const QString& p_strDescripcionEus) = 0;
};

} // namespace DKLIB_VURU
