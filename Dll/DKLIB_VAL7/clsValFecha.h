#pragma once
// A text read as a calendar date, day first or year first, with or without separators, with a year
// of one to four digits: the parts, the year with its century, the calendar check (month lengths,
// leap years) against a settable range of years, and the date in several written layouts. The text
// is taken exactly as given. The parts and layouts answer only while the form is right, even when
// the calendar check failed, so that a well-written impossible date can still be shown.
#include "DKLIB_VAL7/clsValTexto.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace DKLIB_VAL7 {

enum tipFormatoFecha : int32_t {
    tipffDDMMAAAA = 0, // day, month, year
    tipffaaaammdd = 1, // year, month, day
};

class clsValFecha : public clsValTexto {
public:
    // How a two-digit year gets its century. Up to the year after the clock's year (pivot + 1) it is
    // in the 2000s, above it in the 1900s. The presentation library's form compares with the clock's
    // year itself, so that there the year after the current one already falls in the 1900s.
    enum class ReglaSiglo { HastaAnoSiguiente, HastaAnoActual };

    explicit clsValFecha(ReglaSiglo regla = ReglaSiglo::HastaAnoSiguiente);

    // The date the century of a short year is taken from: the program's clock (vb::Now). Tests may
    // fix it here to a date; an empty function gives the computer's clock back.
    static void FijarReloj(std::function<QDate()> reloj);
    static QDate FechaActual();

    int16_t intDia() const { return fmt() ? m_intDia : 0; }
    // Layouts with separators: the first character of the argument; without one (or blank), the
    // separator of the text, else "/".
    QString strFechaS_ddmmaa(const QString& p_strSeparador = QString()) const;
    QString strFechaS_ddmmaaaa(const QString& p_strSeparador = QString()) const;
    QString strFechaS_aammdd(const QString& p_strSeparador = QString()) const;
    QString strFechaS_aaaammdd(const QString& p_strSeparador = QString()) const;
    QString strFecha_ddmmaa() const;
    QString strFecha_ddmmaaaa() const;
    // By Formato: day first or year first, four-digit year.
    QString strFecha() const;
    QString strFechaS() const;
    // An empty variant while the form is wrong.
    QVariant strFecha_aammdd() const;
    QString strFecha_aaaammdd() const;
    int16_t intNum_Digitos_Dia() const { return fmt() ? m_intNum_Digitos_Dia : 0; }
    int16_t intNum_Digitos_Mes() const { return fmt() ? m_intNum_Digitos_Mes : 0; }
    int16_t intNum_Digitos_Ano() const { return fmt() ? m_intNum_Digitos_Ano : 0; }
    int16_t intMes() const { return fmt() ? m_intMes : 0; }
    // The year as written (7 for "7").
    int16_t intAno() const { return fmt() ? m_intAno : 0; }
    int16_t intAno_con_siglo() const { return fmt() ? m_intAno_con_siglo : 0; }

    // Settings: a change analyses the given value again.
    // Characters accepted as separator after the first part; "" accepts any character but a digit.
    void strSeparadores_Validos(const QString& valor);
    QString strSeparadores_Validos() const { return m_strSeparadores_Validos; }
    // Any number is stored; one other than 0 and 1 makes every value fail the form.
    void Formato(int32_t valor);
    tipFormatoFecha Formato() const { return static_cast<tipFormatoFecha>(m_Formato); }
    // The range of years: a year outside 1500 to 2500, or one that would empty the range, is ignored.
    int16_t intAno_Menor_Valido() const { return m_intAno_Menor_Valido; }
    int16_t intAno_Mayor_Valido() const { return m_intAno_Mayor_Valido; }
    void intAno_Mayor_Valido(int16_t valor);
    void intAno_Menor_Valido(int16_t valor);

    QString strDia() const { return fmt() ? m_strDia : QString(); }
    bool booHay_Separador() const { return fmt() && m_booHay_Separador; }
    QString strMes() const { return fmt() ? m_strMes : QString(); }
    // "0" when the text has no separator.
    QString strSeparador() const { return fmt() ? m_strSeparador : QString(); }
    QString strAno() const { return fmt() ? m_strAno : QString(); }
    QString strMes_mm() const;
    QString strDia_dd() const;
    QString strAno_aaaa() const { return strAno_con_Siglo(); }
    QString strAno_aa() const { return strAno_con_Siglo().right(2); }
    QString strAno_con_Siglo() const { return fmt() ? m_strAno_con_Siglo : QString(); }

private:
    void Iniciar_Propiedades() override;
    bool Analizar() override;
    // Part readers: from a 1-based position, they return the position after the part (and after a
    // separator taken), or 0 when the part fails.
    int Analizar_Dia(int inicio, bool admiteSeparador);
    int Analizar_Mes(int inicio);
    int Analizar_Ano(int inicio, bool admiteSeparador);
    int leerParte(int inicio, int maximo, bool admiteSeparador, bool esMes, QString& digitos, int16_t& cuenta,
                  int16_t& valor, int16_t error);
    void Asignar_Siglo_Ano();
    bool Validar() override;
    static bool booEsBisiesto(int ano);
    void reanalizar();
    QString separadorDe(const QString& argumento) const;

    ReglaSiglo m_regla;
    int32_t m_Formato = tipffDDMMAAAA;
    QString m_strSeparadores_Validos = QStringLiteral("/-.");
    int16_t m_intAno_Menor_Valido = 1500;
    int16_t m_intAno_Mayor_Valido = 2500;

    bool m_booError = false;
    QString m_strDia, m_strMes, m_strAno;
    int16_t m_intNum_Digitos_Dia = 0, m_intNum_Digitos_Mes = 0, m_intNum_Digitos_Ano = 0;
    int16_t m_intDia = 0, m_intMes = 0, m_intAno = 0;
    bool m_booHay_Separador = false;
    QString m_strSeparador = QStringLiteral("0");
    int16_t m_intAno_con_siglo = 0;
    QString m_strAno_con_Siglo;
};

} // namespace DKLIB_VAL7
