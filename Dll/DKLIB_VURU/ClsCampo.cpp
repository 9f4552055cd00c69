/*
 * Gives one field of a fixed-width record its type, its place and its text forms.
 * booAsignarPropiedades loads the properties from a table row, then booAgregar_LngIni_Campos,
 * called for the fields in record order, sets the position; reading and writing a record need
 * both. Texts leave a record through strExtraerValor and enter it through
 * strFormatearValorFichero, which picks a formatter by the type's entry in one shared table; the
 * strValorFichero_ methods differ in where they fetch the value before that step. A trapped error
 * ends in a box or is passed over, and the caller gets a default or False.
 */
#include "DKLIB_VURU/ClsCampo.h"

#include "DKLIB_VURU/ModFunction.h"

#include "DKLIB_VURU/Titulo.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"

#include <limits>

namespace DKLIB_VURU {

namespace {

// The check a formatting kind makes on a field's content (booVerificarRegistro): digits ("FTO_NUM",
// for a "NUM" field only when numbers are checked), a signed number ("FTO_NUM+-"), a number that may
// start with N, a blank or a sign ("FTO_NUMN"), three decimals with or without a sign ("FTO_DEC3",
// "FTO_DEC3+"); none for the others.
enum class Contenido { Ninguno, Digitos, ConSigno, NumeroN, Decimal3ConSigno, Decimal3SinSigno };

// One row of the type table. The field's declared length covers only the characters between
// prefijo and sufijo, so a "NE+" field of length 10 takes 3 + 10 + 1 = 14 characters of the
// record.
struct TipoDato {
    QString codigo;
    QString formateo;
    QString prefijo;
    QString sufijo;
    Contenido contenido;
};

// The data types: code, formatting kind, prefix and suffix, and the check of the kind.
const QList<TipoDato>& tipos()
{
    using enum Contenido;
    // m_intTipo holds an index into this list, which is built once. The kind decides the formatter
    // in strFormatearValorFichero and the check in booVerificarRegistro, while contenido decides
    // the check in booPasaVerificacion, so a new type has to agree in all three. A kind without a
    // branch there is written as text and verified without a content check. kListaTipos has to
    // name the type too for it to be offered.
    static const QList<TipoDato> t = {
        {"TXT", "FTO_TXT", "", "", Ninguno},
        {"NUM", "FTO_NUM", "", "", Digitos},
        {"NUM+-", "FTO_NUM+-", "", "", ConSigno},
        {"NUMN", "FTO_NUMN", "", "", NumeroN},
        {"NE+", "FTO_NUM", "*@+", "#", Digitos},
        {"NE+-", "FTO_NUM+-", "*@", "#", ConSigno},
        {"NNE+", "FTO_NUM", "*&+", "#", Digitos},
        {"NNE+-", "FTO_NUM+-", "*&", "#", ConSigno},
        {"INE+", "FTO_NUM", "*\\+", "#", Digitos},
        {"DEC3", "FTO_DEC3+", "", "", Decimal3SinSigno},
        {"DEC3+-", "FTO_DEC3", "", "", Decimal3ConSigno},
        {"CENT", "FTO_CENT", "", "", Ninguno},
        {"CENT+-", "FTO_CENT+-", "", "", Ninguno},
        {"CENT3", "FTO_CENT3", "", "", Ninguno},
        {"CENT3+-", "FTO_CENT3+-", "", "", Ninguno},
    };
    return t;
}

// The order in which the list of types is offered.
constexpr const char16_t* kListaTipos[] = {u"TXT",    u"NUM",  u"NUM+-",   u"DEC3+-", u"DEC3",
                                           u"INE+",   u"NE+",  u"NNE+",    u"NE+-",   u"NNE+-",
                                           u"CENT+-", u"CENT", u"CENT3+-", u"CENT3",  u"NUMN"};

// The position of a code in the table of types; -1 for a code that is not there.
int buscarTipo(const QString& codigo)
{
    // The comparison is case-sensitive and works because booAsignarPropiedades passes the code
    // upper-cased and trimmed. A result of -1 is kept in m_intTipo and marks the type as unknown.
    const QList<TipoDato>& t = tipos();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].codigo == codigo)
            return i;
    return -1;
}

// The common form of names, codes and words in this class: upper case without outer blanks.
// Comparisons with literals such as "S" or "FILLER" rely on it.
inline QString tr(const QString& s)
{
    return vb::Trim(vb::UCase(s));
}

// Only the ASCII digits count; QChar::isDigit would also take the digits of other scripts.
bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A sum or product of positions that must stay a 32-bit number (error 6 otherwise).
int32_t posicion32(int64_t valor)
{
    // The callers add and multiply in 64 bits and come here for the test, because a signed 32-bit
    // overflow would be undefined behaviour before it could be checked.
    if (valor < std::numeric_limits<int32_t>::min() || valor > std::numeric_limits<int32_t>::max())
        vb::Raise(vb::errOverflow);
    return int32_t(valor);
}

// A column text read as a whole number: 0 unless numeric, else rounded halves to even.
template <class T>
T numeroColumna(const QString& texto)
{
    if (!vb::IsNumeric(texto))
        return 0;
    // The size of T picks the conversion: the 16-bit length goes through CInt, the 32-bit counter
    // through CLng.
    if constexpr (sizeof(T) == 2)
        return vb::CInt(QVariant(texto));
    else
        return vb::CLng(QVariant(texto));
}

} // namespace

QString strTextoValor(const QVariant& p_varValor)
{
    // Empty and Null have no text and become "", the form in which the mandatory-field test sees a
    // missing value.
    if (vb::IsEmpty(p_varValor) || vb::IsNull(p_varValor))
        return QString();
    if (p_varValor.typeId() == QMetaType::QString)
        return p_varValor.toString();
    // Currency is told by its meta type and gives its own plain text before the general
    // conversions below can take it.
    if (p_varValor.metaType() == QMetaType::fromType<vb::Currency>())
        return p_varValor.value<vb::Currency>().ToPlainText();
    // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 comes out as "0.3",
    // where seventeen digits would show 0.30000000000000004.
    if (p_varValor.typeId() == QMetaType::Double || p_varValor.typeId() == QMetaType::Float)
        return QString::number(p_varValor.toDouble(), 'g', 15);
    // A Boolean can convert to an integer as well, so it is kept out here and takes its text from
    // CStr.
    if (p_varValor.canConvert<qlonglong>() && p_varValor.typeId() != QMetaType::Bool)
        return p_varValor.toString();
    return vb::CStr(p_varValor);
}

// True for an empty text too, since no character fails. The unsigned formatter relies on this to
// turn an empty value into zeros; the signed and N tests look at the size first.
bool booEsNumerico(QStringView p_strTexto)
{
    for (QChar c : p_strTexto)
        if (!esDigito(c))
            return false;
    return true;
}

// A sign is required and at least one digit after it: "+7" passes, "7" and "+" do not.
bool booEsNumeroConSigno(QStringView p_strTexto)
{
    if (p_strTexto.size() < 2 || (p_strTexto[0] != u'+' && p_strTexto[0] != u'-'))
        return false;
    return booEsNumerico(p_strTexto.mid(1));
}

// The first character may be N, a sign, a blank or a digit, the rest must be digits, and two
// characters are the least: "N12", " 12" and "012" pass, "N" and "1N2" do not.
bool booEsNumeroN(QStringView p_strTexto)
{
    if (p_strTexto.size() < 2)
        return false;
    const QChar c = p_strTexto[0];
    if (c != u'N' && c != u'+' && c != u'-' && c != u' ' && !esDigito(c))
        return false;
    return booEsNumerico(p_strTexto.mid(1));
}

namespace {
// Checks the fixed layout of a decimal as it stands in a record, with the point in one exact place
// counted from the end. In "+12.345" with 3 decimals the size is 7, so the point must be character
// 4. No integer digit is needed ("+.345" passes), and an empty text passes too.
bool esDecimal(QStringView texto, int decimales, bool conSigno)
{
    if (texto.isEmpty())
        return true;
    const qsizetype p = texto.size() - decimales; // 1-based position of the point
    // The point can stand at position 2 at the earliest when a sign comes first, at 1 without one;
    // a shorter text has no room for all its decimals.
    if (p < (conSigno ? 2 : 1))
        return false;
    for (qsizetype i = 1; i <= texto.size(); ++i) {
        const QChar c = texto[i - 1];
        if (conSigno && i == 1) {
            if (c != u'+' && c != u'-')
                return false;
        } else if (i == p) {
            if (c != u'.')
                return false;
        } else if (!esDigito(c)) {
            return false;
        }
    }
    return true;
}
} // namespace

bool booEsDecimalConSigno(QStringView p_strTexto, int p_intDecimales)
{
    return esDecimal(p_strTexto, p_intDecimales, true);
}

bool booEsDecimalSinSigno(QStringView p_strTexto, int p_intDecimales)
{
    return esDecimal(p_strTexto, p_intDecimales, false);
}

// Leading zeros become blanks, which the trim removes. The loop stops before the last character,
// so a number made of zeros keeps one: "0050" gives "50" and "000" gives "0".
QString strQuitarCerosIzquierda(const QString& p_strTexto)
{
    QString t = p_strTexto;
    for (qsizetype i = 0; i + 1 < t.size() && t[i] == u'0'; ++i)
        t[i] = u' ';
    return vb::Trim(t);
}

// The mirror image for decimals. The first character is never blanked, so "500" gives "5", "050"
// gives "05" and "000" gives "0".
QString strQuitarCerosDerecha(const QString& p_strTexto)
{
    QString t = p_strTexto;
    for (qsizetype i = t.size() - 1; i > 0 && t[i] == u'0'; --i)
        t[i] = u' ';
    return vb::Trim(t);
}

// ---- ClsCampo ------------------------------------------------------------------------------------

ClsCampo::ClsCampo(const vb::Componente& p_Componente)
    : m_componente(p_Componente), m_manejadorValorDefecto(QStringLiteral("Valor Defecto ''"))
{
}

// Looks the column up by its upper-cased name. A missing column shows a box and counts as "", so
// the field's other properties still load.
QString ClsCampo::strValorColumna(const vb::Collection& p_colFila, const QString& p_strColumna,
                                  const QString& p_strFormato, const QString& p_strTabla) const
{
    const QString clave = tr(p_strColumna);
    if (!p_colFila.Contains(clave)) {
        m_componente.MsgBox(QStringLiteral("No se pudo recuperar la propiedad '") + p_strColumna +
                                QStringLiteral("' del formato '") + p_strFormato + QStringLiteral("' de la tabla '") +
                                p_strTabla + QStringLiteral("'."),
                            vb::vbCritical);
        return QString();
    }
    return strTextoValor(p_colFila.Item(clave));
}

// Loads the field from one table row. It has to come before the positions are set, because
// lngLongRealCampo needs the type and the length. An error part way ends the load with False and
// leaves the properties not yet reached as they were.
bool ClsCampo::booAsignarPropiedades(const vb::Collection& p_colFila, const QString& p_strFormato,
                                     const QString& p_strTabla)
{
    return vb::Trap(m_componente, Titulo<u"Asignar Propiedades">(), [&] {
        auto col = [&](const char* nombre) {
            return strValorColumna(p_colFila, QString::fromLatin1(nombre), p_strFormato, p_strTabla);
        };
        m_strNombreCampo = tr(col("NOMBRE"));
        // The title carries the field's name, so the handler is built once per load and not at
        // every call of strValorDefectoCampo.
        m_manejadorValorDefecto =
            vb::ErrorHandler(QStringLiteral("Valor Defecto '") + m_strNombreCampo + QStringLiteral("'"));
        m_strTipoCampo = tr(col("TIPO_DATO"));
        m_intTipo = buscarTipo(m_strTipoCampo);
        m_strCampoCiego = tr(col("VAL_DEF"));
        // Kept as written, unlike its neighbours, for it is text to display and not a key or a
        // code.
        m_strCampoDescripcion = col("DESCRIPCION");
        m_strObjeto = tr(col("OBJETO"));
        m_strPropiedad = tr(col("PROPIEDAD"));
        m_strTipoVisor = tr(col("TIPO_VISOR"));
        // The fallback is set before the conversion, so a column that raises an error leaves 0 and
        // not the number of a row loaded earlier. The length and the two flags below follow the
        // same pattern.
        m_lngContador = 0;
        m_lngContador = numeroColumna<int32_t>(col("CONTADOR"));
        // booCargar_Maestro files the value under this key and strValorFichero_PorContador looks
        // it up by it, so both have to use this one form.
        m_strClaveContador = QStringLiteral("K_") + QString::number(m_lngContador);
        m_intLongCampo = 0;
        m_intLongCampo = numeroColumna<int16_t>(col("LONGITUD"));
        m_booDefineTipo = false;
        m_booDefineTipo = tr(col("DEFINE_REG")) == QStringLiteral("S");
        m_booObligatorio = false;
        m_booObligatorio = tr(col("OBLIGATORIO")) == QStringLiteral("S");
    });
}

void ClsCampo::ObtenerListaTipos(vb::Collection& p_colTipos) const
{
    p_colTipos.Clear();
    for (const char16_t* t : kListaTipos)
        p_colTipos.Add(QString::fromUtf16(t));
}

// Unlike strTipoFormateo, this shows no box for an unknown type, which simply has no prefix;
// strSufijoTipo does the same for the suffix.
QString ClsCampo::strPrefijoTipo() const
{
    return m_intTipo >= 0 ? tipos()[m_intTipo].prefijo : QString();
}

QString ClsCampo::strSufijoTipo() const
{
    return m_intTipo >= 0 ? tipos()[m_intTipo].sufijo : QString();
}

// An unknown type is reported and then handled as text. The box comes at each call, and both
// formatting and verifying a value pass through here.
QString ClsCampo::strTipoFormateo() const
{
    if (m_intTipo >= 0)
        return tipos()[m_intTipo].formateo;
    m_componente.MsgBox(QStringLiteral("Tipo de campo desconocido '") + m_strTipoCampo + QStringLiteral("'"),
                        vb::vbOKOnly);
    return QStringLiteral("FTO_TXT");
}

// The width the field takes in the record. Positions are computed from it, while the filling of
// texts and whole numbers uses the declared length alone.
int32_t ClsCampo::lngLongRealCampo() const
{
    if (m_intTipo < 0)
        return m_intLongCampo;
    const TipoDato& t = tipos()[m_intTipo];
    return int32_t(m_intLongCampo) + int32_t(t.prefijo.size()) + int32_t(t.sufijo.size());
}

// ---- Positions -----------------------------------------------------------------------------------

bool ClsCampo::booAgregar_LngIni_Campos(bool p_booEnTabla, int32_t& p_lngPosicion, int32_t p_lngLongitudFila)
{
    // p_lngPosicion comes in as this field's first character and goes out as the next field's, so
    // the fields have to be laid out in record order. A "NE+" field of length 10 starting at 1
    // takes 14 characters and leaves 15.
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"lngPosicionInicial">(), [&] {
        m_booEnTabla = p_booEnTabla;
        m_lngPosicionBase = p_lngPosicion;
        if (!p_booEnTabla) {
            m_lngLongitudFila = 0;
        } else {
            m_lngLongitudFila = p_lngLongitudFila;
            // Rows are found by multiplying by the row length, so 0 would put them all in the same
            // place. The failure is remembered while the position still advances, which keeps the
            // places of the following fields right.
            if (p_lngLongitudFila == 0) {
                m_componente.MsgBox(QStringLiteral("La longitud de la fila no puede ser 0 en un campo de una tabla."),
                                    vb::vbExclamation, QStringLiteral("Establecer posiciones iniciales"));
                correcto = false;
            }
        }
        p_lngPosicion = posicion32(int64_t(p_lngPosicion) + lngLongRealCampo());
    });
    return sinFallo && correcto;
}

// The 1-based position of the field's first character. In a table the base is that of row 1: base
// 20, rows of 50 characters and row 3 give 20 + 2 * 50 = 120. Outside a table the row is ignored.
// A missing row or an error gives 0, which is no valid position.
int32_t ClsCampo::lngPosicionInicial(int32_t p_lngFila) const
{
    return vb::Trap(m_componente, Titulo<u"lngPosicionInicial">(), 0, [&]() -> int32_t {
        if (!m_booEnTabla)
            return m_lngPosicionBase;
        if (p_lngFila <= 0) {
            m_componente.MsgBox(QStringLiteral("Debe especificar el número de la fila del campo que desea recuperar."),
                                vb::vbExclamation, QStringLiteral("Posición Inicial"));
            return 0;
        }
        return posicion32(int64_t(m_lngPosicionBase) + int64_t(p_lngFila - 1) * m_lngLongitudFila);
    });
}

// Gives the position just past the field, not its last character: base 5 and real length 3 give 8.
// BooAsignarValor takes the rest of the record from there, so making it inclusive would duplicate
// a character.
int32_t ClsCampo::lngPosicionFinal(int32_t p_lngFila) const
{
    return vb::Trap(m_componente, Titulo<u"lngPosicionFinal">(), 0, [&]() -> int32_t {
        if (m_booEnTabla && p_lngFila <= 0) {
            m_componente.MsgBox(QStringLiteral("Debe especificar el número de la fila del campo que desea recuperar."),
                                vb::vbExclamation, QStringLiteral("Posición Inicial"));
            return 0;
        }
        int64_t inicio = m_lngPosicionBase;
        if (m_booEnTabla)
            inicio += int64_t(p_lngFila - 1) * m_lngLongitudFila;
        return posicion32(inicio + lngLongRealCampo());
    });
}

// ---- Field texts ---------------------------------------------------------------------------------

QString ClsCampo::strExtraerValor(const QString& p_strRegistro, int32_t p_lngFila) const
{
    // A record that ends before the field gives "", and so does an error raised on the way, so the
    // caller cannot tell the two apart.
    QString valor;
    vb::IgnoreErrors([&] { valor = vb::Mid(p_strRegistro, lngPosicionInicial(p_lngFila), lngLongRealCampo()); });
    return valor;
}

// Replaces the field's characters and keeps what stands on either side. A refused value does not
// make the result False: the formatter then supplies a neutral text (zeros for a number), that
// text is written, and p_strError tells the caller. The record must already reach up to the field,
// as nothing here pads it.
bool ClsCampo::BooAsignarValor(QString& p_strRegistro, const QString& p_strValor, int32_t p_lngFila, bool p_booMensajes,
                               QString& p_strError) const
{
    p_strError.clear();
    return vb::Trap(m_componente, Titulo<u"Asignar Valor">(), [&] {
        const QString izquierda = vb::Left(p_strRegistro, lngPosicionInicial(p_lngFila) - 1);
        const QString derecha = vb::Mid(p_strRegistro, lngPosicionFinal(p_lngFila));
        const QString texto = strFormatearValorFichero(p_strValor, p_booMensajes, p_strError);
        p_strRegistro = izquierda + texto + derecha;
    });
}

// Turns a value into the characters the record holds: control characters out, then the formatter
// of the kind, then prefix and suffix. Each formatter puts a text of full width in place before it
// checks the value, so a refusal still gives a result that fits the field.
QString ClsCampo::strFormatearValorFichero(const QString& p_strValor, bool p_booMensajes, QString& p_strError) const
{
    p_strError.clear();
    return vb::Trap(m_componente, Titulo<u"Formatear Valor">(), QString(), [&]() -> QString {
        QString v = p_strValor;
        // Tabs and line breaks would split the record's line. The first one found removes all
        // three kinds at once; a value without them stays as it is.
        for (QChar c : p_strValor) {
            if (c == QChar(9) || c == QChar(10) || c == QChar(13)) {
                v.remove(QChar(9)).remove(QChar(10)).remove(QChar(13));
                break;
            }
        }
        const QString tipo = strTipoFormateo();
        const QString n = m_strNombreCampo;
        QString texto;
        bool aceptado = true;
        QString error;
        if (tipo == QStringLiteral("FTO_NUM")) {
            aceptado = booFormatearValorNumerico(v, false, texto);
            error = QStringLiteral("Valor incorrecto '%1' para el campo numérico sin signo '%2'");
        } else if (tipo == QStringLiteral("FTO_NUM+-")) {
            aceptado = booFormatearValorNumerico(v, true, texto);
            error = QStringLiteral("Valor incorrecto '%1' para campo numérico con signo '%2'");
        } else if (tipo == QStringLiteral("FTO_NUMN")) {
            aceptado = booFormatearValorN(v, texto);
            error = QStringLiteral("Valor incorreco '%1' para campo tipo NUMN '%2'");
        } else if (tipo == QStringLiteral("FTO_DEC3")) {
            aceptado = booFormatearValorDecimal(v, 3, true, true, texto);
            error = QStringLiteral("Valor incorrecto '%1' para campo con 3 decimales y signo '%2'");
        } else if (tipo == QStringLiteral("FTO_DEC3+")) {
            aceptado = booFormatearValorDecimal(v, 3, false, true, texto);
            error = QStringLiteral("Valor incorrecto  '%1' para campo con 3 decimales sin signo '%2'");
        } else if (tipo == QStringLiteral("FTO_CENT")) {
            aceptado = booFormatearValorDecimal(v, 2, false, false, texto);
            error = QStringLiteral("Valor incorrecto '%1' para campo en centieuros sin signo '%2'");
        } else if (tipo == QStringLiteral("FTO_CENT+-")) {
            aceptado = booFormatearValorDecimal(v, 2, true, false, texto);
            error = QStringLiteral("Valor incorrecto '%1' para campo en centieuros con signo '%2'");
        } else if (tipo == QStringLiteral("FTO_CENT3")) {
            aceptado = booFormatearValorDecimal(v, 3, false, false, texto);
            error = QStringLiteral("Valor incorrecto '%1' para campo en milieuros sin signo '%2'");
        } else if (tipo == QStringLiteral("FTO_CENT3+-")) {
            aceptado = booFormatearValorDecimal(v, 3, true, false, texto);
            error = QStringLiteral("Valor incorrecto '%1' para campo en milieuros con signo '%2'");
        } else {
            aceptado = booFormatearValorTexto(v, texto);
            error = QStringLiteral("Intenta asignar un valor erróneo '%1' en un campo de texto '%2'.");
        }
        // The message goes back in p_strError either way; p_booMensajes only decides whether a box
        // shows it as well. The work goes on with the formatter's neutral text.
        if (!aceptado) {
            // Plain concatenation: the value may itself hold "%1".
            const qsizetype a = error.indexOf(QStringLiteral("%1")), b = error.indexOf(QStringLiteral("%2"));
            p_strError = error.left(a) + v + error.mid(a + 2, b - a - 2) + n + error.mid(b + 2);
            if (p_booMensajes)
                m_componente.MsgBox(p_strError, vb::vbExclamation, QStringLiteral("Formatear Valor Fichero"));
        }
        if (m_intTipo < 0 || (tipos()[m_intTipo].prefijo.isEmpty() && tipos()[m_intTipo].sufijo.isEmpty()))
            return texto;
        return strPrefijoTipo() + texto + strSufijoTipo();
    });
}

// Trims, then cuts or fills on the right to the declared length: "abc" in 5 gives "abc" and two
// blanks. A longer text is cut without an error, so False comes only from a trapped one.
bool ClsCampo::booFormatearValorTexto(const QString& p_strValor, QString& p_strTexto) const
{
    p_strTexto = vb::Space(m_intLongCampo);
    return vb::Trap(m_componente, Titulo<u"Formatear Valor Texto">(), false, [&] {
        const QString v = vb::Trim(p_strValor);
        if (v.size() >= m_intLongCampo)
            p_strTexto = vb::Left(v, m_intLongCampo);
        else
            p_strTexto = v + vb::Space(int(m_intLongCampo - v.size()));
        return true;
    });
}

// p_strTexto starts as the text for zero, which remains when the value is refused. The sign counts
// within the length: "-0042" in a field of 6 becomes "-00042".
bool ClsCampo::booFormatearValorNumerico(const QString& p_strValor, bool p_booConSigno, QString& p_strTexto) const
{
    const int L = m_intLongCampo;
    p_strTexto = p_booConSigno ? QStringLiteral("+") + vb::String(L - 1, u'0') : vb::String(L, u'0');
    return vb::Trap(m_componente, Titulo<u"Formatear Valor Numerico">(), false, [&] {
        QString v = vb::Trim(p_strValor);
        QString signo;
        if (p_booConSigno) {
            if (v.isEmpty())
                v = QStringLiteral("+0");
            if (v[0] != u'+' && v[0] != u'-')
                v = QStringLiteral("+") + v;
            if (!booEsNumeroConSigno(v))
                return false;
            signo = v.left(1);
            v = strQuitarCerosIzquierda(v.mid(1));
        } else {
            // An empty value passes and is filled up with zeros. A sign is refused here, even a
            // plus.
            if (!booEsNumerico(v))
                return false;
            v = strQuitarCerosIzquierda(v);
        }
        // The size is tested after the leading zeros are gone, so "000123" still fits a field of
        // 3. A number that does not fit is refused, not cut.
        if (signo.size() + v.size() > L)
            return false;
        p_strTexto = signo + vb::String(int(L - signo.size() - v.size()), u'0') + v;
        return true;
    });
}

// Takes N as another way to write a minus and puts only signs in the record: in a field of 4, "N5"
// gives "-005" and "5" gives "+005".
bool ClsCampo::booFormatearValorN(const QString& p_strValor, QString& p_strTexto) const
{
    const int L = m_intLongCampo;
    p_strTexto = QStringLiteral("+") + vb::String(L - 1, u'0');
    return vb::Trap(m_componente, Titulo<u"Formatear Valor N">(), false, [&] {
        QString v = vb::Trim(p_strValor);
        if (v.isEmpty())
            v = QStringLiteral("+0");
        // This has to come before the sign is supplied below; otherwise "N5" would become "+N5"
        // and be refused.
        if (v[0] == u'N')
            v[0] = u'-';
        if (v[0] != u'+' && v[0] != u'-')
            v = QStringLiteral("+") + v;
        if (!booEsNumeroConSigno(v))
            return false;
        const QString signo = v.left(1);
        v = strQuitarCerosIzquierda(v.mid(1));
        if (1 + v.size() > L)
            return false;
        p_strTexto = signo + vb::String(int(L - 1 - v.size()), u'0') + v;
        return true;
    });
}

// Writes a decimal with or without its point. Sign, point and decimals take their places out of
// the length first: "-12.5" in a "CENT+-" field of 10 leaves 7 integer places and gives
// "-000001250", while "7.25" in a "DEC3+-" field of 9 leaves 4 and gives "+0007.250".
bool ClsCampo::booFormatearValorDecimal(const QString& p_strValor, int p_intDecimales, bool p_booConSigno,
                                        bool p_booConPunto, QString& p_strTexto) const
{
    // The decimal types have no prefix or suffix in the table, so the real length equals the
    // declared one here. With them the text would come out too wide, since
    // strFormatearValorFichero adds both afterwards.
    const int32_t enteros = lngLongRealCampo() - p_intDecimales - (p_booConSigno ? 1 : 0) - (p_booConPunto ? 1 : 0);
    p_strTexto = (p_booConSigno ? QStringLiteral("+") : QString()) + vb::String(enteros, u'0') +
                 (p_booConPunto ? QStringLiteral(".") : QString()) + vb::String(p_intDecimales, u'0');
    return vb::Trap(m_componente, Titulo<u"Formatear Valor Decimal">(), false, [&] {
        QString signo, ent, dec;
        if (!booDescomponerNumero(p_strValor, QStringLiteral("."), signo, ent, dec))
            return false;
        // Nothing is rounded or cut. Trailing zeros are already gone, so "1.500" fits two decimals
        // while "1.005" is refused.
        if (dec.size() > p_intDecimales || ent.size() > enteros)
            return false;
        if (p_booConSigno) {
            if (signo.isEmpty())
                signo = QStringLiteral("+");
        } else {
            // An unsigned field refuses a minus, even before a zero, and drops a plus.
            if (signo == QStringLiteral("-"))
                return false;
            signo.clear();
        }
        p_strTexto = signo + vb::String(int(enteros - ent.size()), u'0') + ent +
                     (p_booConPunto ? QStringLiteral(".") : QString()) + dec +
                     vb::String(int(p_intDecimales - dec.size()), u'0');
        return true;
    });
}

// Splits a number into sign, integer digits and decimal digits: "+0012.3400" gives "+", "12" and
// "34". A sign counts only as the first character; a second separator, a blank or another foreign
// character ends the loop with False. Missing parts stay empty, so an empty text is accepted and
// booFormatearValorDecimal makes zeros of it.
bool ClsCampo::booDescomponerNumero(const QString& p_strTexto, const QString& p_strSeparador, QString& p_strSigno,
                                    QString& p_strEnteros, QString& p_strDecimales) const
{
    p_strSigno.clear();
    p_strEnteros.clear();
    p_strDecimales.clear();
    return vb::Trap(m_componente, Titulo<u"Descomponer Numero">(), false, [&] {
        bool enDecimales = false;
        bool correcto = true;
        for (qsizetype i = 0; i < p_strTexto.size() && correcto; ++i) {
            // The text is compared with p_strSeparador one character at a time, so the separator
            // has to be a single character.
            const QString c = p_strTexto.mid(i, 1);
            if (esDigito(c[0])) {
                (enDecimales ? p_strDecimales : p_strEnteros) += c;
            } else if (c == QStringLiteral("+") || c == QStringLiteral("-")) {
                if (i == 0)
                    p_strSigno = c;
                else
                    correcto = false;
            } else if (c == p_strSeparador) {
                if (enDecimales)
                    correcto = false;
                enDecimales = true;
            } else {
                correcto = false;
            }
        }
        p_strEnteros = strQuitarCerosIzquierda(p_strEnteros);
        p_strDecimales = strQuitarCerosDerecha(p_strDecimales);
        return correcto;
    });
}

// The text for a field that gets no value: the table's default, unless that is empty or the word
// "FILLER", which is not taken as content. Otherwise it is zero in the form of the kind. The cents
// kinds and text give "", which their formatters turn into zeros and blanks.
QString ClsCampo::strValorDefectoCampo() const
{
    return vb::Trap(m_componente, m_manejadorValorDefecto, QString(), [&]() -> QString {
        if (!m_strCampoCiego.isEmpty() && m_strCampoCiego != QStringLiteral("FILLER"))
            return m_strCampoCiego;
        const QString tipo = strTipoFormateo();
        if (tipo == QStringLiteral("FTO_NUM"))
            return QStringLiteral("0");
        if (tipo == QStringLiteral("FTO_NUM+-") || tipo == QStringLiteral("FTO_NUMN"))
            return QStringLiteral("+0");
        if (tipo == QStringLiteral("FTO_DEC3"))
            return QStringLiteral("+0.000");
        if (tipo == QStringLiteral("FTO_DEC3+"))
            return QStringLiteral("0.000");
        return QString();
    });
}

// ---- Viewer attributes ---------------------------------------------------------------------------

void ClsCampo::ObtenerAtributosTipoVisor(vb::Collection& p_colAtributos) const
{
    const vb::ErrorHandler& titulo = Titulo<u"Obtener Atributos Tipo Visor">();
    vb::Trap(m_componente, titulo, [&] {
        QString resto = tr(m_strTipoVisor);
        // Takes the word before each comma and goes on with what follows it: "FILLER,OCULTO,"
        // gives two words. Blank words are passed over.
        for (qsizetype p = resto.indexOf(u','); p >= 0; p = resto.indexOf(u',')) {
            const QString atributo = vb::Trim(resto.left(p));
            if (!atributo.isEmpty()) {
                // The word is its own key, so that callers can ask with Contains. A word that
                // comes twice raises the duplicate-key error; caught here, it costs a box and the
                // words after it are still read.
                try {
                    p_colAtributos.Add(atributo, atributo);
                } catch (const vb::RuntimeError& e) {
                    m_componente.MsgBox(e.Description() + QStringLiteral("\r\n") + m_strNombreCampo +
                                            QStringLiteral("(") + m_strTipoVisor + QStringLiteral("|") + atributo +
                                            QStringLiteral(")"),
                                        vb::vbCritical, titulo.Title);
                }
            }
            resto = vb::Trim(resto.mid(p + 1));
        }
    });
}

// The three words are looked up as whole keys, so "OCULTO" does not match "IMPORTACION_OCULTO",
// which therefore needs its own test. A trapped error also gives False.
bool ClsCampo::booImportable() const
{
    return vb::Trap(m_componente, Titulo<u"booImportable">(), false, [&] {
        vb::Collection atributos;
        ObtenerAtributosTipoVisor(atributos);
        return !atributos.Contains(QStringLiteral("FILLER")) && !atributos.Contains(QStringLiteral("OCULTO")) &&
               !atributos.Contains(QStringLiteral("IMPORTACION_OCULTO"));
    });
}

// ---- Values for a record being built ---------------------------------------------------------------

bool ClsCampo::booObligatorioConValor(QStringView p_strValor) const
{
    // Only an empty text counts as missing. Blanks are a value, so a field read from a record
    // fails, for instance, when the record ends before it, but not when its place is filled with
    // blanks.
    return !m_booObligatorio || !p_strValor.isEmpty();
}

void ClsCampo::MensajeObligatorio(const QString& p_strTitulo) const
{
    m_componente.MsgBox(QStringLiteral("El campo ") + m_strNombreCampo +
                            QStringLiteral(" es obligatorio. No tiene valor"),
                        vb::vbInformation, p_strTitulo);
}

// Searches by object and then by property, the shape booCargar_Maestro builds for "MAO". A field
// that names neither keeps its default, while naming just one still leads to the search. A failed
// search leaves the default in valor and only adds boxes, so the field still gets a text.
QString ClsCampo::strValorFichero_PorObjetoyPropiedad(const vb::Collection& p_colMAO, bool* p_booRechazado) const
{
    QString valor = strValorDefectoCampo();
    if (!m_strObjeto.isEmpty() || !m_strPropiedad.isEmpty()) {
        bool falta = !vb::Trap(m_componente, Titulo<u"Valor Fichero">(), [&] {
            const vb::CollectionPtr objeto = p_colMAO.ItemCollection(m_strObjeto);
            if (!objeto)
                vb::Raise(vb::errObjectRequired);
            valor = strTextoValor(objeto->Item(m_strPropiedad));
        });
        if (!booObligatorioConValor(valor)) {
            MensajeObligatorio(QStringLiteral("Carga Maestro"));
            falta = true;
        }
        if (falta)
            m_componente.MsgBox(QStringLiteral("No se encuentra la propiedad '") + m_strPropiedad +
                                    QStringLiteral("' en el objeto '") + m_strObjeto + QStringLiteral("'."),
                                vb::vbExclamation, QStringLiteral("Valor Fichero"));
    }
    return strTextoFichero(valor, p_booRechazado);
}

QString ClsCampo::strValorFichero_PorContador(const vb::Collection& p_colMAC, bool* p_booRechazado) const
{
    QString valor = strValorDefectoCampo();
    vb::IgnoreErrors([&] {
        // Leaves only the lambda: a field without a counter goes on to strTextoFichero with its
        // default.
        if (m_lngContador == 0)
            return;
        bool falta = false;
        // Places count from 1, so 0 means the counter is absent and the default stays.
        if (const int i = p_colMAC.IndexOf(m_strClaveContador))
            valor = strTextoValor(p_colMAC.Item(i));
        else
            falta = true;
        if (!booObligatorioConValor(valor)) {
            MensajeObligatorio(QStringLiteral("Carga Maestro"));
            falta = true;
        }
        if (falta)
            m_componente.MsgBox(QStringLiteral("No se encuentra el contador '") + QString::number(m_lngContador) +
                                    QStringLiteral("' en el objeto '") + m_strObjeto + QStringLiteral("'."),
                                vb::vbExclamation, QStringLiteral("Valor Fichero"));
    });
    return strTextoFichero(valor, p_booRechazado);
}

// Takes the value by its place in the list, as booLlenarColeccion fills one. A place outside the
// list raises an error that is passed over, which leaves the default. A missing mandatory value is
// reported, yet the field's text is still returned.
QString ClsCampo::strValorFichero_Col(const vb::Collection& p_colValores, int32_t p_intPosicion,
                                      bool* p_booRechazado) const
{
    QString valor = strValorDefectoCampo();
    vb::IgnoreErrors([&] { valor = strTextoValor(p_colValores.Item(p_intPosicion)); });
    if (!booObligatorioConValor(valor))
        MensajeObligatorio(QStringLiteral("Carga Maestro"));
    return strTextoFichero(valor, p_booRechazado);
}

// The mandatory flag is not tested on this path, and a trapped error gives "".
QString ClsCampo::strValorFichero_ValDefect(bool* p_booRechazado) const
{
    QString texto;
    vb::IgnoreErrors([&] { texto = strTextoFichero(strValorDefectoCampo(), p_booRechazado); });
    return texto;
}

// The last step of the strValorFichero_ methods. The flag is raised for a refused value and never
// lowered, so one flag can go through all the fields of a record and be tested at the end; the
// caller has to set it to False first.
QString ClsCampo::strTextoFichero(const QString& p_strValor, bool* p_booRechazado) const
{
    QString error;
    const QString texto = strFormatearValorFichero(p_strValor, true, error);
    if (p_booRechazado && !error.isEmpty())
        *p_booRechazado = true;
    return texto;
}

// Looks the value up under the field's name in a keyed row. An empty row yields the default
// without a search, whereas a filled row that lacks the name is reported before the default is
// used.
QString ClsCampo::strValorFichero_PorNombre(const vb::Collection& p_colFila, bool* p_booRechazado) const
{
    QString valor = strValorDefectoCampo();
    bool falta = false;
    if (p_colFila.Count() > 0)
        falta = !vb::Trap(m_componente, Titulo<u"Valor Fichero">(),
                          [&] { valor = strTextoValor(p_colFila.Item(vb::Trim(m_strNombreCampo))); });
    if (!booObligatorioConValor(valor)) {
        MensajeObligatorio(QStringLiteral("Carga Maestro"));
        falta = true;
    }
    if (falta)
        m_componente.MsgBox(QStringLiteral("No se encuentra el Campo '") + m_strNombreCampo +
                                QStringLiteral("' en el objeto '") + m_strObjeto + QStringLiteral("'."),
                            vb::vbExclamation, QStringLiteral("Valor Fichero"));
    return strTextoFichero(valor, p_booRechazado);
}

// ---- Containers filled from a record -------------------------------------------------------------

bool ClsCampo::booCargar_Maestro(const QString& p_strRegistro, int32_t p_lngFila, vb::Collection& p_colMaestro,
                                 const QString& p_strTipoMaestro) const
{
    // p_strTipoMaestro decides the container's shape: "MAO" keys values by object and property,
    // "MAP" lists triples, "MAC" keys values by counter. A field without the names or the counter
    // it needs is passed over without an error, and so is an unknown shape. The mandatory flag is
    // not tested here.
    return vb::Trap(m_componente, Titulo<u"Carga Maestro">(), [&] {
        const QString valor = strExtraerValor(p_strRegistro, p_lngFila);
        const bool conLugar = !m_strObjeto.isEmpty() && !m_strPropiedad.isEmpty();
        if (p_strTipoMaestro == QStringLiteral("MAO")) {
            if (!conLugar)
                return;
            // The object's collection is made for its first property and shared by the later ones.
            // A property that comes twice for one object raises the duplicate-key error and gives
            // False, so each row of a table needs a container of its own.
            if (!p_colMaestro.Contains(m_strObjeto))
                p_colMaestro.Add(vb::ToVariant(vb::Collection::New()), m_strObjeto);
            const vb::CollectionPtr objeto = p_colMaestro.ItemCollection(m_strObjeto);
            if (!objeto)
                vb::Raise(vb::errObjectRequired);
            objeto->Add(valor, m_strPropiedad);
        } else if (p_strTipoMaestro == QStringLiteral("MAP")) {
            if (!conLugar)
                return;
            // The triple is added without a key, so the same object and property may come back for
            // each row of a table.
            auto par = vb::Collection::New();
            par->Add(m_strObjeto, QStringLiteral("OBJETO"));
            par->Add(m_strPropiedad, QStringLiteral("PROPIEDAD"));
            par->Add(valor, QStringLiteral("VALOR"));
            p_colMaestro.Add(vb::ToVariant(par));
        } else if (p_strTipoMaestro == QStringLiteral("MAC")) {
            if (m_lngContador != 0)
                p_colMaestro.Add(valor, m_strClaveContador);
        }
    });
}

// Appends without a key, so a value's place is the order of the calls, and strValorFichero_Col
// reads it back by that place. A missing mandatory value adds nothing; going on after the False
// would shift the places of the later fields.
bool ClsCampo::booLlenarColeccion(const QString& p_strRegistro, int32_t p_lngFila, vb::Collection& p_colValores) const
{
    return vb::Trap(m_componente, Titulo<u"Llenar_COL">(), false, [&] {
        const QString valor = strExtraerValor(p_strRegistro, p_lngFila);
        if (!booObligatorioConValor(valor)) {
            MensajeObligatorio(QStringLiteral("Carga Maestro"));
            return false;
        }
        p_colValores.Add(valor);
        return true;
    });
}

bool ClsCampo::booFTO_CamposValoresCOL(const QString& p_strRegistro, int32_t p_lngFila,
                                       vb::Collection& p_colCamposValores) const
{
    return vb::Trap(m_componente, Titulo<u"FTO CamposValoresCOL">(), false, [&] {
        const QString valor = strExtraerValor(p_strRegistro, p_lngFila);
        // A row number is joined to the name to keep the rows of a table apart: "TOTAL" in row 2
        // becomes "TOTAL2". Row 0 leaves the name bare.
        const QString nombre = m_strNombreCampo + (p_lngFila != 0 ? QString::number(p_lngFila) : QString());
        if (!booObligatorioConValor(valor)) {
            MensajeObligatorio(QStringLiteral("Carga Maestro Campos Valores"));
            return false;
        }
        auto par = vb::Collection::New();
        // Name first, value second: the listing takes item 2 of the pair by its place, so this
        // order has to stay.
        par->Add(nombre, strTipoObjeto());
        par->Add(valor, QStringLiteral("VALOR"));
        p_colCamposValores.Add(vb::ToVariant(par));
        return true;
    });
}

// ---- Descriptions ----------------------------------------------------------------------------------

void ClsCampo::PropiedadesGrid(vb::Collection& p_colLineas) const
{
    vb::Trap(m_componente, Titulo<u"Propiedades Grid">(), [&] {
        // The columns are known by their order alone once they are joined with tabs, so a new one
        // in the middle would move those after it. A counter of 0 shows as "-" and a flag that is
        // off as a blank.
        const QStringList columnas = {
            m_lngContador == 0 ? QStringLiteral("-") : QString::number(m_lngContador),
            m_strNombreCampo,
            m_strTipoCampo,
            QString::number(m_intLongCampo),
            m_strCampoCiego,
            m_booDefineTipo ? QStringLiteral("S") : QStringLiteral(" "),
            m_strCampoDescripcion,
            m_booObligatorio ? QStringLiteral("S") : QStringLiteral(" "),
            m_strObjeto,
            m_strPropiedad,
            m_strTipoVisor,
        };
        p_colLineas.Add(columnas.join(u'\t'));
    });
}

QString ClsCampo::strResumenPropiedades() const
{
    return vb::Trap(m_componente, Titulo<u"Resumen Propiedades">(), QString(), [&]() -> QString {
        using ModFunction::strColumnaTexto;
        const QString contador = QString::number(m_lngContador);
        return strColumnaTexto(3, contador, true, m_componente) +
               strColumnaTexto(18, m_strNombreCampo, true, m_componente) +
               strColumnaTexto(1, m_strTipoCampo, true, m_componente) + QStringLiteral(" ") +
               strColumnaTexto(2, QString::number(m_intLongCampo), true, m_componente) +
               strColumnaTexto(3, contador, true, m_componente) +
               strColumnaTexto(6, m_strCampoCiego, true, m_componente) +
               strColumnaTexto(32, m_strCampoDescripcion, true, m_componente) +
               strColumnaTexto(15, m_strObjeto, true, m_componente) +
               strColumnaTexto(18, m_strPropiedad, true, m_componente);
    });
}

// Lists one field of a "MAO" container and uses it up on the way. p_strObjetoActual passes from
// call to call with the object last headed, so a heading comes only when the object changes;
// fields of one object have to follow one another or its heading repeats.
bool ClsCampo::booLstbox_Maestro(vb::Collection& p_colMAO, vb::Collection& p_colLineas,
                                 QString& p_strObjetoActual) const
{
    return vb::Trap(m_componente, Titulo<u"Carga de Listbox">(), [&] {
        if (m_strObjeto.isEmpty() || m_strPropiedad.isEmpty())
            return;
        if (m_strObjeto != p_strObjetoActual) {
            p_colLineas.Add(QStringLiteral(" "));
            p_colLineas.Add(QStringLiteral("    Objeto: ") + m_strObjeto);
            p_colLineas.Add(QStringLiteral(" "));
            p_strObjetoActual = m_strObjeto;
        }
        if (p_colMAO.Count() > 0) {
            const vb::CollectionPtr objeto = p_colMAO.ItemCollection(m_strObjeto);
            if (!objeto)
                vb::Raise(vb::errObjectRequired);
            p_colLineas.Add(QStringLiteral("    Propiedad  ") + m_strPropiedad + QStringLiteral(" ") +
                            strTextoValor(objeto->Item(m_strPropiedad)));
            // Removes the first item, not the one just read by name. The two are the same while
            // the fields come in the order in which booCargar_Maestro added them; in another order
            // a property not yet listed would be lost.
            objeto->Remove(1);
        } else {
            m_componente.MsgBox(QStringLiteral("La colección esta incompleta ,faltan datos"), vb::vbExclamation,
                                QStringLiteral("Carga de Listbox"));
        }
    });
}

// Describes the field as a list read by place: the length is item 4, the description item 8, the
// viewer type item 12. In the ObtenerDatosFormato rows the listing reads, they stand one place
// later (5, 9 and 13), so an item inserted in the middle would shift what it finds. An error is
// passed over and leaves the items added so far.
QString ClsCampo::ObtenerDatosCampo(int32_t p_lngNumero, int32_t p_lngFila, vb::Collection& p_colDatos) const
{
    vb::IgnoreErrors([&] {
        const int32_t inicio = lngPosicionInicial(p_lngFila);
        p_colDatos.Add(p_lngNumero);
        p_colDatos.Add(inicio);
        // The last character of the field, inclusive: start 5 and real length 3 give 7, where
        // lngPosicionFinal would give 8.
        p_colDatos.Add(posicion32(int64_t(inicio) + lngLongRealCampo() - 1));
        p_colDatos.Add(int(m_intLongCampo));
        p_colDatos.Add(m_strTipoCampo);
        p_colDatos.Add(strValorDefectoCampo());
        p_colDatos.Add(m_strNombreCampo);
        p_colDatos.Add(m_strCampoDescripcion);
        p_colDatos.Add(m_booObligatorio);
        p_colDatos.Add(m_booDefineTipo);
        p_colDatos.Add(int(m_intLongCampo));
        p_colDatos.Add(m_strTipoVisor);
    });
    return QString();
}

// Adds the field's line to a report, with its first and last positions counted from 1. A table
// field needs its row here; without one, lngPosicionInicial shows its box and the start is 0.
void ClsCampo::ObtenerInforme(int32_t p_lngFila, vb::Collection& p_colLineas, int32_t p_lngNumero) const
{
    vb::Trap(m_componente, Titulo<u"Obtener Informe">(), [&] {
        using ModFunction::strColumnaNumero;
        using ModFunction::strColumnaTexto;
        const int32_t inicio = lngPosicionInicial(p_lngFila);
        const int32_t fin = posicion32(int64_t(inicio) + lngLongRealCampo() - 1);
        const QString b = QStringLiteral(" ");
        p_colLineas.Add(strColumnaNumero(p_lngNumero, 5) + b + strColumnaNumero(inicio, 5) + b +
                        strColumnaNumero(fin, 5) + b + strColumnaNumero(m_intLongCampo, 5) + b +
                        strColumnaNumero(m_lngContador, 5) + b +
                        strColumnaTexto(5, m_strTipoCampo, true, m_componente) +
                        strColumnaTexto(10, strValorDefectoCampo(), true, m_componente) +
                        strColumnaTexto(40, m_strNombreCampo, true, m_componente));
    });
}

// ---- Verification ------------------------------------------------------------------------------------

bool ClsCampo::booVerValor(QStringView p_strRegistro, QStringView& p_strValor) const
{
    // strExtraerValor: Mid(registro, lngPosicionInicial(0), lngLongRealCampo()), "" when Mid refuses.
    if (m_booEnTabla)
        return false;
    // The base is the whole position here, since table fields have been turned away above. This
    // path shows no box; False leaves p_strValor untouched, and the value then has to be had from
    // strExtraerValor.
    const int32_t posicion = m_lngPosicionBase;
    const int32_t largo = lngLongRealCampo();
    if (posicion < 1 || largo < -1)
        return false;
    // The view points into the record's own characters, so it is valid only while the record lives
    // unchanged.
    if (posicion > p_strRegistro.size())
        p_strValor = QStringView();
    else
        p_strValor = largo < 0 ? p_strRegistro.mid(posicion - 1) : p_strRegistro.mid(posicion - 1, largo);
    return true;
}

bool ClsCampo::booPasaVerificacion(QStringView p_strRegistro, bool p_booComprobarNumerico) const
{
    // The checks of booVerificarRegistro for row 0, in the same terms.
    if (m_booEnTabla || m_intTipo < 0)
        return false;
    // True means that booVerificarRegistro would note no error for this field, so that slower call
    // can be spared. False is no verdict: table fields and unknown types get it unexamined, and
    // booVerificarRegistro has to tell what is wrong. The checks of the two have to change
    // together.
    const TipoDato& t = tipos()[m_intTipo];
    const int32_t posicion = m_lngPosicionBase;
    const int32_t largo = int32_t(m_intLongCampo) + int32_t(t.prefijo.size()) + int32_t(t.sufijo.size());
    QStringView bruto;
    if (posicion >= 1 && largo >= -1 && posicion <= p_strRegistro.size())
        bruto = largo < 0 ? p_strRegistro.mid(posicion - 1) : p_strRegistro.mid(posicion - 1, largo);
    if (!booObligatorioConValor(bruto))
        return false;
    if (bruto.left(t.prefijo.size()) != t.prefijo)
        return false;
    if (!t.sufijo.isEmpty() && bruto.right(t.sufijo.size()) != t.sufijo)
        return false;
    // A negative length would make mid run to the end, hence the floor of 0. For a "NE+" field of
    // length 10 the core is the ten characters after "*@+".
    const QStringView nucleo = bruto.mid(t.prefijo.size(), qMax<qsizetype>(0, m_intLongCampo));
    switch (t.contenido) {
    case Contenido::Ninguno:
        return true;
    case Contenido::Digitos:
        // p_booComprobarNumerico concerns the plain "NUM" type alone; the digit types with prefix
        // and suffix are checked regardless.
        return (m_strTipoCampo == QStringLiteral("NUM") && !p_booComprobarNumerico) || booEsNumerico(nucleo);
    case Contenido::ConSigno:
        return booEsNumeroConSigno(nucleo);
    case Contenido::NumeroN:
        return booEsNumeroN(nucleo);
    case Contenido::Decimal3ConSigno:
        return booEsDecimalConSigno(nucleo, 3);
    case Contenido::Decimal3SinSigno:
        return booEsDecimalSinSigno(nucleo, 3);
    }
    return false;
}

// p_Informe may be null, and the error then goes to the list alone. The list takes the full
// phrase, the report the field itself with its row, value and a short description.
void ClsCampo::AnotarError(vb::Collection& p_colErrores, IInformeErrores* p_Informe, int32_t p_lngFila,
                           const QString& p_strError, const QString& p_strValor, int32_t p_lngTipo,
                           const QString& p_strDescripcion)
{
    p_colErrores.Add(p_strError);
    if (p_Informe)
        p_Informe->AgregarNota(*this, p_lngFila, p_strValor, p_lngTipo, p_strDescripcion, QStringLiteral("@"));
}

// Runs all its checks without stopping at the first failure, so one field can add several errors:
// a record that ends before a mandatory "NE+" field adds one for the missing value, one for the
// prefix and one for the suffix, while its empty core passes the digit test.
bool ClsCampo::booVerificarRegistro(const QString& p_strRegistro, int32_t p_lngFila, vb::Collection& p_colErrores,
                                    IInformeErrores* p_Informe, bool p_booComprobarNumerico)
{
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Verificar Registro_Campo">(), [&] {
        // The field's characters are looked at where they lie in the record (as strExtraerValor takes
        // them): a copy is made only for the text of an error.
        const int32_t posicion = lngPosicionInicial(p_lngFila);
        const int32_t largo = lngLongRealCampo();
        QStringView bruto;
        if (posicion >= 1 && largo >= -1 && posicion <= p_strRegistro.size())
            bruto = largo < 0 ? QStringView(p_strRegistro).mid(posicion - 1)
                              : QStringView(p_strRegistro).mid(posicion - 1, largo);
        // Where the field lies, for the text of an error: made only when there is one, as a record is
        // verified field by field many times over.
        const auto lugar = [&] {
            return QStringLiteral(" ") + m_strNombreCampo + QStringLiteral(" ") + QString::number(posicion);
        };

        if (!booObligatorioConValor(bruto)) {
            correcto = false;
            AnotarError(p_colErrores, p_Informe, p_lngFila,
                        QStringLiteral("El campo ") + m_strNombreCampo +
                            QStringLiteral(" es obligatorio. No tiene valor."),
                        bruto.toString(), IInformeErrores::kFaltaObligatorio, QStringLiteral("Falta dato obligatorio"));
        }

        const QString prefijo = strPrefijoTipo(), sufijo = strSufijoTipo();
        const QStringView parteprefijo = bruto.left(prefijo.size());
        const QStringView partesufijo = sufijo.isEmpty() ? QStringView() : bruto.right(sufijo.size());
        const QStringView nucleo = bruto.mid(prefijo.size(), qMax<qsizetype>(0, m_intLongCampo));
        if (parteprefijo != prefijo) {
            correcto = false;
            AnotarError(p_colErrores, p_Informe, p_lngFila,
                        QStringLiteral("El prefijo de campo no es correcto") + lugar(), nucleo.toString(),
                        IInformeErrores::kPrefijoSufijo, QStringLiteral("El prefijo del campo no es correcto"));
        }
        if (partesufijo != sufijo) {
            correcto = false;
            AnotarError(p_colErrores, p_Informe, p_lngFila,
                        QStringLiteral("El sufijo de campo no es correcto") + lugar(), nucleo.toString(),
                        IInformeErrores::kPrefijoSufijo, QStringLiteral("El sufijo del campo no es correcto"));
        }

        // An unknown type comes back as text after a box. Neither text nor the cents kinds have a
        // branch below, so contenido stays true for them.
        const QString tipo = strTipoFormateo();
        bool contenido = true;
        QString frase, descripcion;
        if (tipo == QStringLiteral("FTO_NUM")) {
            if (m_strTipoCampo != QStringLiteral("NUM") || p_booComprobarNumerico)
                contenido = booEsNumerico(nucleo);
            frase = QStringLiteral("Contenido Alfanumerico en un Campo numérico");
            descripcion = QStringLiteral("Contenido incorrecto en campo numérico");
        } else if (tipo == QStringLiteral("FTO_NUM+-") || tipo == QStringLiteral("FTO_NUMN")) {
            // The N kind shares the phrases of the signed kind but not its test: it also takes N,
            // a blank or a digit in front.
            contenido = tipo == QStringLiteral("FTO_NUMN") ? booEsNumeroN(nucleo) : booEsNumeroConSigno(nucleo);
            frase = QStringLiteral("Contenido Erroneo en un Campo numérico con signo");
            descripcion = QStringLiteral("Contenido incorrecto en campo numérico con signo");
        } else if (tipo == QStringLiteral("FTO_DEC3")) {
            contenido = booEsDecimalConSigno(nucleo, 3);
            frase = QStringLiteral("Contenido Erroneo en un Campo numérico con 3 decimales");
            descripcion = QStringLiteral("Contenido incorrecto en campo numérico con 3 decimales");
        } else if (tipo == QStringLiteral("FTO_DEC3+")) {
            contenido = booEsDecimalSinSigno(nucleo, 3);
            frase = QStringLiteral("Contenido Erroneo en un Campo numérico con 3 decimales");
            descripcion = QStringLiteral("Contenido incorrecto en campo numérico con 3 decimales sin signo");
        }
        if (!contenido) {
            correcto = false;
            AnotarError(p_colErrores, p_Informe, p_lngFila, frase + lugar(), nucleo.toString(),
                        IInformeErrores::kContenidoErroneo, descripcion);
        }
    });
    // sinFallo is False when an error ended the checks early, so a field that was not verified to
    // the end does not pass.
    return sinFallo && correcto;
}

} // namespace DKLIB_VURU
