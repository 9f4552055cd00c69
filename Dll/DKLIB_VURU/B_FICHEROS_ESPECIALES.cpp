/*
 * Turns a list of values into one brace line and reads such a line back with a scan of three
 * states, both trapped so that a failure ends in a box and a default result.
 */
#include "DKLIB_VURU/B_FICHEROS_ESPECIALES.h"

#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/Titulo.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VURU::B_FICHEROS_ESPECIALES {

QString strComponerRegistroLlaves(const vb::Collection& p_colValores, const vb::Componente& p_Componente)
{
    return vb::Trap(p_Componente, Titulo<u"Componer Registro">(), QString(), [&]() -> QString {
        QString registro;
        for (const QVariant& valor : p_colValores) {
            // Even an empty value adds "{}", so the text is empty only before the first value and
            // the comma falls strictly between values.
            if (!registro.isEmpty())
                registro += u',';
            registro += u'{' + vb::Trim(strTextoValor(valor)) + u'}';
        }
        return registro;
    });
}

bool booDescomponerRegistroLlaves(const QString& p_strRegistro, vb::Collection& p_colValores,
                                  const vb::Componente& p_Componente)
{
    return vb::Trap(p_Componente, Titulo<u"Descomponer Registro">(), false, [&] {
        enum class Estado { Antes, Dentro, Despues };
        p_colValores.Clear();
        Estado estado = Estado::Antes;
        QString valor;
        for (const QChar c : p_strRegistro) {
            switch (estado) {
            case Estado::Antes:
                if (c == u'{')
                    estado = Estado::Dentro;
                break;
            case Estado::Dentro:
                if (c == u'}') {
                    p_colValores.Add(vb::Trim(valor));
                    valor.clear();
                    estado = Estado::Despues;
                } else {
                    valor += c;
                }
                break;
            // After a "}" a comma has to come before the next "{" counts: "{a}{b},{c}" gives a and
            // c.
            case Estado::Despues:
                if (c == u',')
                    estado = Estado::Antes;
                break;
            }
        }
        return true;
    });
}

} // namespace DKLIB_VURU::B_FICHEROS_ESPECIALES
