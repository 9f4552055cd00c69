/*
 * Fits texts and numbers into fixed-width columns, and checks the order of record kinds through a
 * one-character state that the caller keeps between calls.
 */
#include "DKLIB_VURU/ModFunction.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VURU::ModFunction {

namespace {
// A plain box with the component's own title.
const vb::ErrorHandler& manejadorSimple()
{
    static const vb::ErrorHandler manejador(QString(), vb::vbOKOnly);
    return manejador;
}
} // namespace

QString strColumnaTexto(int16_t p_intLongitud, const QString& p_strTexto, bool p_booTruncar,
                        const vb::Componente& p_Componente)
{
    // Declared outside the trap so that whatever was built survives a failure and is still
    // returned.
    QString resultado;
    vb::Trap(p_Componente, manejadorSimple(), [&] {
        const int n = int(p_strTexto.size());
        if (n == p_intLongitud)
            resultado = p_strTexto;
        else if (n > p_intLongitud)
            resultado = p_booTruncar ? vb::Left(p_strTexto, p_intLongitud) : p_strTexto;
        else
            resultado = p_strTexto + vb::Space(p_intLongitud - n);
    });
    return resultado;
}

QString strColumnaNumero(int32_t p_lngValor, const QVariant& p_varLongitud)
{
    // Zero becomes an empty text, which the padding below turns into a wholly blank column.
    QString resultado = p_lngValor == 0 ? QString() : QString::number(p_lngValor);
    vb::IgnoreErrors([&] {
        const int32_t ancho = vb::CLng(p_varLongitud);
        // In a width of 3, 12345 gives "123"; in a width of 5, 42 gives three blanks and "42".
        if (resultado.size() > ancho)
            resultado = vb::Left(resultado, ancho);
        else
            resultado = vb::Space(int(ancho - resultado.size())) + resultado;
    });
    return resultado;
}

bool booSecuenciaRegistros(const QString& p_strTipoRegistro, QString& p_strEstado, const vb::Componente& p_Componente)
{
    return vb::Trap(p_Componente, manejadorSimple(), false, [&] {
        const QString ini = QStringLiteral("INI"), fir = QStringLiteral("FIR");
        if (p_strEstado == QStringLiteral(" ")) {
            if (p_strTipoRegistro != ini)
                return false;
            p_strEstado = QStringLiteral("I");
            return true;
        }
        if (p_strEstado == QStringLiteral("I")) {
            // Here any kind other than INI and FIR counts as the detail; "DEC" is not compared by
            // name.
            if (p_strTipoRegistro == ini || p_strTipoRegistro == fir)
                return false;
            p_strEstado = QStringLiteral("D");
            return true;
        }
        if (p_strEstado == QStringLiteral("D")) {
            if (p_strTipoRegistro == ini) {
                p_strEstado = QStringLiteral("I");
                return true;
            }
            if (p_strTipoRegistro == fir) {
                p_strEstado = QStringLiteral(" ");
                return true;
            }
            return false;
        }
        // A state other than the three known ones refuses every record.
        return false;
    });
}

} // namespace DKLIB_VURU::ModFunction
