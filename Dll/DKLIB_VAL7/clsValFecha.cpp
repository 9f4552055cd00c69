/*
 * Splits a date text into day, month and year, settles the century, checks the result against the
 * calendar and writes it out in several layouts. Analizar walks the text by 1-based position: each
 * part's reader returns where the next part starts, or 0 on failure, and the first part's
 * separator is shared with the month. Asignar_Siglo_Ano then completes the year, which Validar
 * needs for its limits and the leap-year test. The layouts come out empty while fmt() is false,
 * and a changed setting makes the text be analysed again, since the stored parts depend on it.
 */
#include "DKLIB_VAL7/clsValFecha.h"

#include "vb/Clock.h"

namespace DKLIB_VAL7 {

namespace {
// Months of 31 days, January first.
const QString kMeses31 = QStringLiteral("SNSNSNSSNSNS");
} // namespace

clsValFecha::clsValFecha(ReglaSiglo regla) : m_regla(regla)
{
    Iniciar_Propiedades();
}

// The replacement clock is handed to vb::SetNow rather than kept in a date object. The function
// given is called at each reading and its date taken at midnight; an empty function passes an
// empty clock.
void clsValFecha::FijarReloj(std::function<QDate()> r)
{
    if (r)
        vb::SetNow([r = std::move(r)] { return QDateTime(r(), QTime(0, 0)); });
    else
        vb::SetNow({});
}

QDate clsValFecha::FechaActual()
{
    return vb::Now().date();
}

// Must run before a text is analysed again: leerParte appends to the digit texts and counts, so
// leftovers would mix with the new parts. Format, valid separators and year limits are settings
// and stay.
void clsValFecha::Iniciar_Propiedades()
{
    m_booError = false;
    m_strDia.clear();
    m_strMes.clear();
    m_strAno.clear();
    m_intNum_Digitos_Dia = m_intNum_Digitos_Mes = m_intNum_Digitos_Ano = 0;
    m_intDia = m_intMes = m_intAno = 0;
    m_booHay_Separador = false;
    m_strSeparador = QStringLiteral("0");
    m_intAno_con_siglo = 0;
    m_strAno_con_Siglo.clear();
}

// Reads the parts in the order of the format, stopping at the first that fails. For "5/3/2024",
// day first, the day ends at position 3, the month at 5 and the year at 9, one past the 8
// characters, so the whole text was used. True means only that the form is right; Validar checks
// the calendar.
bool clsValFecha::Analizar()
{
    bool ok = false;
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("[ValFecha]Analizar")), [&] {
        if (!m_val.booValor_Iniciado())
            return;
        int pos = 1;
        auto sigue = [&] { return m_val.intError() <= 0 && pos != 0; };
        if (m_Formato == tipffDDMMAAAA) {
            pos = Analizar_Dia(pos, true);
            if (!sigue())
                return;
            pos = Analizar_Mes(pos);
            if (!sigue())
                return;
            pos = Analizar_Ano(pos, false);
            if (!sigue())
                return;
        } else if (m_Formato == tipffaaaammdd) {
            pos = Analizar_Ano(pos, true);
            if (!sigue())
                return;
            pos = Analizar_Mes(pos);
            if (!sigue())
                return;
            pos = Analizar_Dia(pos, false);
            if (!sigue())
                return;
        } else {
            // Any other format ends in false without setting an error code.
            return;
        }
        // Characters left over after the last part are error 4: in "5/3/20245" the year stops
        // after four digits and the final 5 remains.
        if (pos <= m_val.strValor().size()) {
            m_val.intError(4);
            return;
        }
        // Marked before the century is assigned, because Asignar_Siglo_Ano does nothing unless
        // fmt() holds.
        m_val.booFormato_Correcto(true);
        Asignar_Siglo_Ano();
        ok = true;
    });
    return ok;
}

// Reads up to maximo digits from inicio and steps over one separator where allowed. It returns the
// position of the next part, or 0 after recording error, the code of the part being read. Running
// out of text is no failure once a digit has been read.
int clsValFecha::leerParte(int inicio, int maximo, bool admiteSeparador, bool esMes, QString& digitos, int16_t& cuenta,
                           int16_t& valor, int16_t error)
{
    if (!m_val.booValor_Iniciado() || inicio == 0)
        return 0;
    const QString texto = m_val.strValor();
    int pos = inicio;
    bool falla = false;
    for (; pos <= texto.size(); ++pos) {
        const QChar c = texto.at(pos - 1);
        if (esDigito(c)) {
            // This is what splits a text without separators: in "05032024" the day stops at the
            // third character, which starts the month.
            if (cuenta >= maximo)
                break; // the digit begins the next part
            digitos += c;
            ++cuenta;
            continue;
        }
        // The month accepts only the separator found after the first part, so "5/3-2024" fails
        // with error 2, and so does "5032-024", where the first part met none.
        if (esMes) {
            if (m_booHay_Separador && QString(c) == m_strSeparador)
                ++pos;
            else
                falla = true;
        } else if (admiteSeparador && (m_strSeparadores_Validos.isEmpty() || m_strSeparadores_Validos.contains(c))) {
            // Remembered for the month's check and as the default separator when the date is
            // written. With no list of valid separators, any character that is not a digit will
            // do.
            m_booHay_Separador = true;
            m_strSeparador = c;
            ++pos;
        } else {
            falla = true;
        }
        break;
    }
    // A separator with no digits before it also fails: in "5//2024" the month is empty.
    if (falla || cuenta == 0) {
        m_booError = true;
        m_val.intError(error);
        return 0;
    }
    // Four digits at most, so the number is at most 9999 and fits in 16 bits.
    valor = static_cast<int16_t>(digitos.toInt());
    return pos;
}

int clsValFecha::Analizar_Dia(int inicio, bool admiteSeparador)
{
    return vb::Trap(Componente(), ErrorInterno(QStringLiteral("[ValFecha]Analizar_Dia")), 0, [&] {
        return leerParte(inicio, 2, admiteSeparador, false, m_strDia, m_intNum_Digitos_Dia, m_intDia, 1);
    });
}

int clsValFecha::Analizar_Mes(int inicio)
{
    return vb::Trap(Componente(), ErrorInterno(QStringLiteral("[ValFecha]Analizar_Mes")), 0,
                    [&] { return leerParte(inicio, 2, false, true, m_strMes, m_intNum_Digitos_Mes, m_intMes, 2); });
}

int clsValFecha::Analizar_Ano(int inicio, bool admiteSeparador)
{
    return vb::Trap(Componente(), ErrorInterno(QStringLiteral("[ValFecha]Analizar_Ano")), 0, [&] {
        return leerParte(inicio, 4, admiteSeparador, false, m_strAno, m_intNum_Digitos_Ano, m_intAno, 3);
    });
}

// Completes the year according to how many digits were typed, not its value: "5" becomes 2005,
// while "0005" stays year 5.
void clsValFecha::Asignar_Siglo_Ano()
{
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("Asignar_Siglo_Ano")), [&] {
        if (!m_val.booValor_Iniciado() || !fmt())
            return;
        const int actual = FechaActual().year();
        // A clock showing 2000 or earlier is not used; 2020 takes its place.
        const int pivote = actual > 2000 ? actual : 2020;
        // The highest two-digit year read as 20xx. In 2024 it is 25 under HastaAnoSiguiente and 24
        // otherwise, so "25" becomes 2025 under the first rule and 1925 under the other.
        const int limite = m_regla == ReglaSiglo::HastaAnoSiguiente ? (pivote + 1) % 2000 : pivote % 2000;
        switch (m_intNum_Digitos_Ano) {
        case 1:
            m_intAno_con_siglo = static_cast<int16_t>(m_intAno + 2000);
            m_strAno_con_Siglo = QStringLiteral("200") + m_strAno;
            break;
        case 2:
            if (m_intAno > limite) {
                m_intAno_con_siglo = static_cast<int16_t>(m_intAno + 1900);
                m_strAno_con_Siglo = QStringLiteral("19") + m_strAno;
            } else {
                m_intAno_con_siglo = static_cast<int16_t>(m_intAno + 2000);
                m_strAno_con_Siglo = QStringLiteral("20") + m_strAno;
            }
            break;
        case 3:
            // Three digits lack only the first one: "024" becomes 2024 and "999" becomes 1999.
            if (m_intAno < 500) {
                m_intAno_con_siglo = static_cast<int16_t>(m_intAno + 2000);
                m_strAno_con_Siglo = QStringLiteral("2") + m_strAno;
            } else {
                m_intAno_con_siglo = static_cast<int16_t>(m_intAno + 1000);
                m_strAno_con_Siglo = QStringLiteral("1") + m_strAno;
            }
            break;
        case 4:
            m_intAno_con_siglo = m_intAno;
            m_strAno_con_Siglo = m_strAno;
            break;
        default:
            break;
        }
    });
}

// Century years are leap years only when the century divides by 4: 2000 is (20 % 4 = 0), 1900 is
// not (19 % 4 = 3). Year 0 is answered with false.
bool clsValFecha::booEsBisiesto(int ano)
{
    if (ano == 0)
        return false;
    if (ano % 100 != 0)
        return ano % 4 == 0;
    return (ano / 100) % 4 == 0;
}

// Checks run in a fixed order and the first failure sets the error code, from 10 to 16. It works
// on the completed year, so Analizar must have succeeded first.
bool clsValFecha::Validar()
{
    if (!m_val.booValor_Iniciado() || !fmt())
        return false;
    auto falla = [&](int16_t codigo) {
        m_val.intError(codigo);
        return false;
    };
    if (m_intDia < 1 || m_intDia > 31)
        return falla(10);
    // This must precede the look-up in kMeses31, which uses the month as an index.
    if (m_intMes < 1 || m_intMes > 12)
        return falla(11);
    if (m_intAno_con_siglo > m_intAno_Mayor_Valido)
        return falla(12);
    if (m_intAno_con_siglo < m_intAno_Menor_Valido)
        return falla(13);
    // Day 31 of February is caught here with error 14, so error 15 below is left for day 30.
    if (m_intDia == 31 && kMeses31.at(m_intMes - 1) != u'S')
        return falla(14);
    if (m_intMes == 2 && m_intDia > 28) {
        if (m_intDia > 29)
            return falla(15);
        // Only day 29 gets this far: 29/2/2024 passes, 29/2/2023 gives error 16.
        if (!booEsBisiesto(m_intAno_con_siglo))
            return falla(16);
    }
    m_val.booValor_Correcto(true);
    return m_val.booValor_Correcto();
}

QString clsValFecha::strDia_dd() const
{
    // The count of digits typed decides the padding: "5" becomes "05", while "05" is kept.
    if (!fmt())
        return {};
    return m_intNum_Digitos_Dia == 1 ? QStringLiteral("0") + m_strDia : m_strDia;
}

QString clsValFecha::strMes_mm() const
{
    if (!fmt())
        return {};
    return m_intNum_Digitos_Mes == 1 ? QStringLiteral("0") + m_strMes : m_strMes;
}

// Uses the first character of the argument: "-x" gives "-". An empty argument or a leading space
// falls back to the separator found in the text, or "/" if it had none.
QString clsValFecha::separadorDe(const QString& argumento) const
{
    const QString s = argumento.left(1);
    if (!s.isEmpty() && s != QStringLiteral(" "))
        return s;
    return m_booHay_Separador ? m_strSeparador : QStringLiteral("/");
}

QString clsValFecha::strFechaS_ddmmaa(const QString& p_strSeparador) const
{
    if (!fmt())
        return {};
    const QString s = separadorDe(p_strSeparador);
    return strDia_dd() + s + strMes_mm() + s + strAno_aa();
}

QString clsValFecha::strFechaS_ddmmaaaa(const QString& p_strSeparador) const
{
    if (!fmt())
        return {};
    const QString s = separadorDe(p_strSeparador);
    return strDia_dd() + s + strMes_mm() + s + strAno_aaaa();
}

QString clsValFecha::strFechaS_aammdd(const QString& p_strSeparador) const
{
    if (!fmt())
        return {};
    const QString s = separadorDe(p_strSeparador);
    return strAno_aa() + s + strMes_mm() + s + strDia_dd();
}

QString clsValFecha::strFechaS_aaaammdd(const QString& p_strSeparador) const
{
    if (!fmt())
        return {};
    const QString s = separadorDe(p_strSeparador);
    return strAno_aaaa() + s + strMes_mm() + s + strDia_dd();
}

QString clsValFecha::strFecha_ddmmaa() const
{
    return fmt() ? strDia_dd() + strMes_mm() + strAno_aa() : QString();
}

QString clsValFecha::strFecha_ddmmaaaa() const
{
    return fmt() ? strDia_dd() + strMes_mm() + strAno_aaaa() : QString();
}

QVariant clsValFecha::strFecha_aammdd() const
{
    // Unlike the other layouts, this one returns an invalid QVariant, not an empty text, when the
    // format is wrong.
    return fmt() ? QVariant(strAno_aa() + strMes_mm() + strDia_dd()) : QVariant();
}

QString clsValFecha::strFecha_aaaammdd() const
{
    return fmt() ? strAno_aaaa() + strMes_mm() + strDia_dd() : QString();
}

// Writes the date in the order it was read in, without separators; an unknown format gives "".
QString clsValFecha::strFecha() const
{
    switch (m_Formato) {
    case tipffDDMMAAAA:
        return strFecha_ddmmaaaa();
    case tipffaaaammdd:
        return strFecha_aaaammdd();
    default:
        return {};
    }
}

QString clsValFecha::strFechaS() const
{
    switch (m_Formato) {
    case tipffDDMMAAAA:
        return strFechaS_ddmmaaaa();
    case tipffaaaammdd:
        return strFechaS_aaaammdd();
    default:
        return {};
    }
}

// Passes the value back through strValor, so that parts, errors and verdict follow the new
// setting.
void clsValFecha::reanalizar()
{
    m_val.Reanalizar([&](const QString& v) { strValor(v); });
}

void clsValFecha::strSeparadores_Validos(const QString& valor)
{
    // An unchanged setting returns early and avoids a needless new analysis.
    if (valor == m_strSeparadores_Validos)
        return;
    m_strSeparadores_Validos = valor;
    reanalizar();
}

void clsValFecha::Formato(int32_t valor)
{
    if (valor == m_Formato)
        return;
    m_Formato = valor;
    reanalizar();
}

// Values outside 1500 to 2500, or not above the lower limit, are ignored silently. To move the
// range from 1900-2000 to 2100-2200, set this limit first: 2100 as lower limit would be refused
// while the upper one is 2000.
void clsValFecha::intAno_Mayor_Valido(int16_t valor)
{
    if (valor < 1500 || valor > 2500 || valor == m_intAno_Mayor_Valido || valor <= m_intAno_Menor_Valido)
        return;
    m_intAno_Mayor_Valido = valor;
    reanalizar();
}

// The mirror case: when both limits move down past the current range, this one has to be set
// first.
void clsValFecha::intAno_Menor_Valido(int16_t valor)
{
    if (valor < 1500 || valor > 2500 || valor == m_intAno_Menor_Valido || valor >= m_intAno_Mayor_Valido)
        return;
    m_intAno_Menor_Valido = valor;
    reanalizar();
}

} // namespace DKLIB_VAL7
