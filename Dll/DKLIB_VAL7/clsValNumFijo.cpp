#include "DKLIB_VAL7/clsValNumFijo.h"

#include "Comun/FuncionesBasicas.h"
#include "vb/Conversions.h"

namespace DKLIB_VAL7 {

namespace {
// Control letters by the remainder of 23: "Y" stands for "I", "X" for "O", and there is no "Z".
const QString kLetras = QStringLiteral("ABCDEFGHYJKLMNXPQRSTUVW");
} // namespace

// Nothing here can raise a run-time error, so the class has no handler (and shows no message).
void clsValNumFijo::strValor(const QString& valor)
{
    QString texto = vb::UCase(vb::Trim(valor));
    const int n = int(texto.size());
    if (m_booAutoFormato && n >= 1 && n <= 7) {
        const QString cero = QStringLiteral("0");
        if (esDigito(texto.front()) && esDigito(texto.back()))
            texto = FuncionesBasicas::strAlinCadenaDer(texto, 7, cero);
        else if (esDigito(texto.front()))
            texto = FuncionesBasicas::strAlinCadenaDer(texto, 8, cero);
        else
            texto = texto.left(1) + FuncionesBasicas::strAlinCadenaDer(texto.mid(1), 7, cero);
    }
    m_val.Asignar(texto, [&] {
        m_strTipo.clear();
        m_strLetraControl.clear();
        if (Analizar())
            Validar();
    });
}

bool clsValNumFijo::Analizar()
{
    const QString texto = m_val.strValor();
    if (texto.isEmpty())
        return false;
    const QString parte = texto.mid(esDigito(texto.front()) ? 0 : 1);
    if (parte.size() > 8) {
        m_val.intError(1);
        return false;
    }
    if (parte.size() < 8) {
        m_val.intError(2);
        return false;
    }
    const QString numero = parte.left(7);
    for (QChar c : numero)
        if (!esDigito(c)) {
            m_val.intError(5);
            return false;
        }
    const QString cifras = QStringLiteral("1048") + numero;
    int impares = 0, pares = 0;
    for (int i = 0; i < cifras.size(); ++i)
        (i % 2 == 0 ? impares : pares) += cifras.at(i).digitValue(); // 1st, 3rd ... are odd
    m_strLetraControl = kLetras.mid((impares * 100 + pares) % 23, 1);
    m_strTipo = esDigito(texto.front()) ? QString() : texto.left(1);
    m_val.booFormato_Correcto(true);
    return true;
}

bool clsValNumFijo::Validar()
{
    if (m_val.booValor_Iniciado() && booFmtCorrecto() && m_val.strValor().right(1) == m_strLetraControl)
        m_val.booValor_Correcto(true);
    return booValCorrecto();
}

} // namespace DKLIB_VAL7
