#include "DKLIB_GSQL/clsConexionCampo.h"

#include "Comun/FCC.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QRegularExpression>

namespace DKLIB_GSQL {

namespace {

const QString kTXT = QStringLiteral("TXT");
const QString kNUM = QStringLiteral("NUM");
const QString kFEC = QStringLiteral("FEC");

QString Normalizado(const QString& s)
{
    return vb::UCase(vb::Trim(s));
}

// An optional "-", digits, and optionally "." and more digits.
bool booNumeroSimple(const QString& s)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return numero.match(s).hasMatch();
}

QString Entrecomillado(const QString& s)
{
    QString interior = s;
    interior.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + interior + QLatin1Char('\'');
}

} // namespace

QString NombreSQL(const QString& p_strNombre)
{
    return QLatin1Char('[') + Normalizado(p_strNombre) + QLatin1Char(']');
}

const QString& clsConexionCampo::strNombreSQL() const
{
    return m_strNombreSQL;
}

QString clsConexionCampo::strValorBAS(const vb::Collection& p_Valores,
                                      const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) const
{
    bool falta = false;
    return strValorBAS(p_Valores, p_GestorObjetos, falta);
}

QString clsConexionCampo::strValorBAS(const vb::Collection& p_Valores,
                                      const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, bool& p_booFalta) const
{
    p_booFalta = false;
    QVariant valor;
    if (!vb::Trap(m_componente, QStringLiteral("strValorBAS"), [&] {
            const vb::CollectionPtr instancia = vb::ToCollection(p_Valores.Item(m_strObjeto));
            if (!instancia)
                vb::Raise(vb::errObjectRequired);
            valor = instancia->Item(m_strPropiedad);
        })) {
        p_booFalta = true;
    }
    const int32_t numero = p_GestorObjetos.lngNumero(m_strObjeto, m_strPropiedad);
    const QString texto = FCC::strMEM_BAS(valor, numero, m_componente);
    if (texto.isEmpty())
        return kNULL;
    if (m_strTipo == kNUM) {
        const QString numeroTexto = vb::Trim(texto);
        return booNumeroSimple(numeroTexto) ? numeroTexto : kNULL;
    }
    if (m_strTipo == kTXT)
        return Entrecomillado(texto);
    if (m_strTipo == kFEC) {
        const QString fecha = FCC::strFechaMEM_BAS(texto);
        return fecha.isEmpty() ? kNULL : Entrecomillado(fecha);
    }
    return kNULL;
}

bool clsConexionCampo::booCargarPropiedades(const QString& p_strConexion, const QString& p_strTabla,
                                            const vb::Collection& p_col)
{
    return vb::Trap(m_componente, QStringLiteral("Cargar Propiedades"), false, [&] {
        m_strNombre = Normalizado(p_col.ItemText(1));
        m_strNombreSQL = NombreSQL(m_strNombre);
        m_booClave = Normalizado(p_col.ItemText(2)) == QLatin1String("S");
        m_strObjeto = Normalizado(p_col.ItemText(3));
        m_strPropiedad = Normalizado(p_col.ItemText(4));
        m_strTipo = Normalizado(p_col.ItemText(5));
        if (m_strTipo != kTXT && m_strTipo != kNUM && m_strTipo != kFEC) {
            m_componente.MsgBox(QStringLiteral("Tipo de campo de conexión incorrecto: ") + p_strConexion +
                                    QLatin1Char(',') + p_strTabla + QLatin1Char(',') + m_strNombre +
                                    QStringLiteral(" de tipo '") + m_strTipo + QLatin1Char('\''),
                                vb::vbInformation, QStringLiteral("Carga de Campo"));
            return false;
        }
        return true;
    });
}

} // namespace DKLIB_GSQL
