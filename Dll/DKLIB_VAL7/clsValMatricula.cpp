/*
 * Splits a registration plate into prefix, digits and suffix and decides which plate layout they
 * form. Analizar runs the three part readers in order, each starting at the 1-based position the
 * one before returned. The readers append to members, so Iniciar_Propiedades has to clear these
 * before a new text is read. Validar then needs the form to be right, picks the layout code from
 * the lengths and letters of the parts, and asks ValidarProvincia when a provincial layout fits.
 * Verdicts and error codes are kept in m_val.
 */
#include "DKLIB_VAL7/clsValMatricula.h"

#include "DKLIB_VAL7/General.h"
#include "vb/Conversions.h"

namespace DKLIB_VAL7 {

namespace {
// The provincial codes; the one-letter codes are written with their blank and held trimmed.
const QString kProvincias = QStringLiteral(
    "VI|AB|A |AL|O |AV|BA|B |BU|CC|CA|S |CS|CR|CO|CU|GI|GR|GU|SS|H |HU|IB|J |LE|L |LU|M |MA|MU|NA|OU|P |GC|PO|LO|"
    "SA|TF|SG|SE|SO|T |TE|TO|V |VA|BI|ZA|Z |CE|ML|C ");

bool esLetra(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

clsValMatricula::clsValMatricula() : colProvincias(vb::Collection::New())
{
    Iniciar_Propiedades();
    General::booDescomponerCadena(kProvincias, colProvincias, QStringLiteral("|"), true, true);
}

void clsValMatricula::Iniciar_Propiedades()
{
    m_booError = false;
    m_strPrefijo.clear();
    m_intNum_Car_Prefijo = 0;
    m_booHay_Espacio_Prefijo = false;
    m_strDigitos.clear();
    m_intNum_Digitos = 0;
    m_strSufijo.clear();
    m_intNum_Car_Sufijo = 0;
    m_booHay_Espacio_Sufijo = false;
    m_booHay_Separador = false;
    // "0" can stand for no separator because Analizar_Prefijo stops at a digit before it looks at
    // separators, so a digit is never stored here.
    m_strSeparador = QStringLiteral("0");
    m_strFormato.clear();
    m_strProvincia.clear();
}

bool clsValMatricula::Analizar()
{
    bool ok = false;
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("[VALMAT01]Analizar")), [&] {
        if (!m_val.booValor_Iniciado())
            return;
        // "M -1234-AB" has ten characters: the prefix "M " and its separator lead to position 4,
        // the digits and the second separator to 9, the suffix to 11, which is past the end, so
        // the whole text was used.
        int pos = Analizar_Prefijo(1);
        if (m_val.intError() > 0 || pos == 0)
            return;
        pos = Analizar_Digitos(pos);
        if (m_val.intError() > 0 || pos == 0)
            return;
        pos = Analizar_Sufijo(pos);
        if (m_val.intError() > 0 || pos == 0)
            return;
        // Characters left after a full suffix give code 4: in "M 1234ABCD" the suffix stops after
        // ABC and the D remains. Codes 1, 2 and 3 belong to prefix, digits and suffix.
        if (pos <= m_val.strValor().size()) {
            m_val.intError(4);
            return;
        }
        m_val.booFormato_Correcto(true);
        ok = true;
    });
    return ok;
}

template <class Lector>
int clsValMatricula::LeerParte(const QString& etiqueta, int inicio, Lector&& lector)
{
    return vb::Trap(Componente(), ErrorInterno(etiqueta), 0,
                    [&] { return m_val.booValor_Iniciado() && inicio != 0 ? lector(m_val.strValor()) : 0; });
}

int clsValMatricula::Analizar_Prefijo(int inicio)
{
    return LeerParte(QStringLiteral("[VALMAT01]Analizar_Prefijo"), inicio, [&](const QString& texto) {
        int pos = inicio;
        bool falla = false;
        for (; pos <= texto.size(); ++pos) {
            const QChar c = texto.at(pos - 1);
            if (esLetra(c) || c == u' ') {
                // A third letter or blank ends the prefix without an error here. The digit reader
                // then finds no digit and fails with code 2, as for "ABC1234".
                if (m_strPrefijo.size() >= 2)
                    break;
                m_strPrefijo += c;
                if (c == u' ')
                    m_booHay_Espacio_Prefijo = true;
                continue;
            }
            // An empty prefix is accepted, since a plate may start with its number: "1234BCD"
            // returns position 1.
            if (esDigito(c))
                break;
            if (m_strSeparadores_Validos.isEmpty() || m_strSeparadores_Validos.contains(c)) {
                m_booHay_Separador = true;
                m_strSeparador = c;
                ++pos;
                // A separator needs a prefix that is not only blanks.
                falla = vb::Trim(m_strPrefijo).isEmpty();
            } else {
                falla = true;
            }
            break;
        }
        m_intNum_Car_Prefijo = static_cast<int16_t>(m_strPrefijo.size());
        return falla ? Fallar(1) : pos;
    });
}

int clsValMatricula::Analizar_Digitos(int inicio)
{
    return LeerParte(QStringLiteral("[VALMAT01]Analizar_Digitos"), inicio, [&](const QString& texto) {
        int pos = inicio;
        for (; pos <= texto.size(); ++pos) {
            const QChar c = texto.at(pos - 1);
            if (esDigito(c)) {
                // A seventh digit stays unread and makes Analizar_Sufijo fail with code 3, as it
                // is neither letter nor blank.
                if (m_strDigitos.size() >= 6)
                    break;
                m_strDigitos += c;
                continue;
            }
            // The second separator is optional but must repeat the first: "M -1234AB" and "M
            // -1234-AB" are both read to the end, while "M -1234/AB" fails in the suffix.
            if (m_booHay_Separador && QString(c) == m_strSeparador)
                ++pos;
            break;
        }
        m_intNum_Digitos = static_cast<int16_t>(m_strDigitos.size());
        return m_strDigitos.isEmpty() ? Fallar(2) : pos;
    });
}

int clsValMatricula::Analizar_Sufijo(int inicio)
{
    return LeerParte(QStringLiteral("[VALMAT01]Analizar_Sufijo"), inicio, [&](const QString& texto) {
        int pos = inicio;
        for (; pos <= texto.size(); ++pos) {
            const QChar c = texto.at(pos - 1);
            // This test comes before the length test, so a wrong fourth character gives code 3,
            // while a fourth letter is left over for Analizar.
            if (!esLetra(c) && c != u' ')
                return Fallar(3);
            if (m_strSufijo.size() >= 3)
                break;
            m_strSufijo += c;
            if (c == u' ')
                m_booHay_Espacio_Sufijo = true;
        }
        // An empty suffix is no failure, because layout 13 has none.
        m_intNum_Car_Sufijo = static_cast<int16_t>(m_strSufijo.size());
        return pos;
    });
}

int clsValMatricula::Fallar(int16_t codigo)
{
    m_booError = true;
    m_val.intError(codigo);
    return 0;
}

bool clsValMatricula::Validar()
{
    bool ok = false;
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("[VALMAT01]Validar")), [&] {
        if (!m_val.booValor_Iniciado() || !fmt())
            return;
        const int prefijo = int(m_strPrefijo.size());
        const int digitos = int(m_strDigitos.size());
        const int sufijo = int(m_strSufijo.size());
        // Blanks count toward the suffix length, so three characters alone do not prove three
        // letters.
        const bool sufijoDeTres = sufijo == 3 && !m_booHay_Espacio_Sufijo;
        bool conProvincia = false;
        // A single E, R or C must stand without a blank: "C1234BCD" is layout 2C, while "C 1234AB"
        // has a prefix of two characters and is judged as a provincial plate with code C.
        if (prefijo == 0 && digitos == 4 && sufijoDeTres)
            m_strFormato = QStringLiteral("2N");
        else if (m_strPrefijo == QStringLiteral("E") && digitos == 4 && sufijoDeTres)
            m_strFormato = QStringLiteral("2E");
        else if (m_strPrefijo == QStringLiteral("R") && digitos == 4 && sufijoDeTres)
            m_strFormato = QStringLiteral("2R");
        else if (m_strPrefijo == QStringLiteral("C") && digitos == 4 && sufijoDeTres)
            m_strFormato = QStringLiteral("2C");
        else if (prefijo == 2) {
            // Holds until no provincial layout fits; the last branch takes it back. A lone suffix
            // R is kept out of layout 12 so that it reaches 15.
            conProvincia = true;
            if (digitos == 4 && sufijo == 2)
                m_strFormato = QStringLiteral("11");
            else if (digitos == 5 && sufijo == 1 && m_strSufijo != QStringLiteral("R"))
                m_strFormato = QStringLiteral("12");
            else if (digitos == 6 && sufijo == 0)
                m_strFormato = QStringLiteral("13");
            else if (digitos == 5 && m_strSufijo == QStringLiteral("VE"))
                m_strFormato = QStringLiteral("14");
            else if (digitos == 5 && m_strSufijo == QStringLiteral("R"))
                m_strFormato = QStringLiteral("15");
            else
                conProvincia = false;
        }
        // A refused province leaves m_strFormato set, so strFormato() can name a layout although
        // the value was not accepted.
        if (conProvincia && !ValidarProvincia())
            return;
        if (m_strFormato.isEmpty())
            return;
        m_val.booValor_Correcto(true);
        ok = m_val.booValor_Correcto();
    });
    return ok;
}

bool clsValMatricula::ValidarProvincia()
{
    bool ok = false;
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("[VALMAT01]ValidarProvincia")), [&] {
        if (!m_val.booValor_Iniciado() || !fmt())
            return;
        // The blank of a one-letter code must go before the lookup: "M " is searched as "M".
        const QString provincia = vb::Trim(m_strPrefijo);
        if (m_strSufijo.size() != 3 && m_strPrefijo.size() == 2 && General::booExisteClave(colProvincias, provincia))
            m_strProvincia = provincia;
        if (m_strProvincia.isEmpty())
            return;
        m_val.booProvincia_Correcto(true);
        ok = m_val.booProvincia_Correcto();
    });
    return ok;
}

QString clsValMatricula::strMatriculaS() const
{
    if (!fmt())
        return {};
    // A part that is missing or blank gets no separator: "1234BCD" is written "1234-BCD". The
    // prefix keeps its own blank, so "M 1234AB" becomes "M -1234-AB".
    const QString sep = m_booHay_Separador ? m_strSeparador : QStringLiteral("-");
    QString r = m_strPrefijo;
    if (!vb::Trim(m_strPrefijo).isEmpty())
        r += sep;
    r += m_strDigitos;
    if (!vb::Trim(m_strSufijo).isEmpty())
        r += sep;
    return r + m_strSufijo;
}

QString clsValMatricula::strMatricula() const
{
    return fmt() ? m_strPrefijo + m_strDigitos + m_strSufijo : QString();
}

void clsValMatricula::strSeparadores_Validos(const QString& valor)
{
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("Let_strSeparadores_Validos")), [&] {
        // An unchanged list causes no new analysis. A new one must be stored before Reanalizar,
        // because Analizar_Prefijo consults it while the value is assigned again.
        if (valor == m_strSeparadores_Validos)
            return;
        m_strSeparadores_Validos = valor;
        m_val.Reanalizar([&](const QString& v) { strValor(v); });
    });
}

} // namespace DKLIB_VAL7
