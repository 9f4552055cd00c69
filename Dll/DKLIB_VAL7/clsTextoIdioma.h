#pragma once
// One text per language code ("C" Spanish, "E" Basque); codes compare without regard to case.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VAL7 {

class clsTextoIdioma : public vb::Object {
public:
    // Adds the text, trimmed, under the code; a second text for a code already held is ignored.
    void Add(const QString& p_strIdioma, const QString& p_strTexto);
    int16_t intCount() const;
    // The text of the code; "" when none was added for it.
    QString strTexto(const QString& p_strIdioma) const;

private:
    vb::CollectionPtr colTextos;
};

} // namespace DKLIB_VAL7
