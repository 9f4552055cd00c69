/*
 * Handles one field of a custom fixed-width format: it saves and loads the field's definition in
 * an INI section of its own, cuts the field's value out of a record, validates values and shapes
 * outgoing ones to the field's width. These methods share the field's members, so the position,
 * length and type must be loaded or set before any record work. The type, "NUM" or "TXT", selects
 * the rules for emptiness, padding and cutting. The work that may fail runs inside traps, which
 * turn a failure into false or an empty text.
 */
#include "DKLIB_VURU/clsFPCampo.h"

#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/Titulo.h"

#include "Comun/VUV_FINI.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/ProfileIni.h"

#include <limits>

namespace DKLIB_VURU {

namespace {

QString textoBooleano(bool p_booValor)
{
    return p_booValor ? QStringLiteral("S") : QStringLiteral("N");
}

// A whole number of the file: error 13 for a text that is not numeric.
int32_t enteroINI(const QString& p_strTexto)
{
    if (!vb::IsNumeric(p_strTexto))
        vb::Raise(vb::errTypeMismatch);
    return vb::CLng(QVariant(p_strTexto));
}

// The title "<before>" + name + "'." of a field's operation.
vb::ErrorHandler tituloCampo(const char* p_antes, const QString& p_strNombre)
{
    // Built on each call because the title carries the field's name, which a fixed Titulo cannot
    // hold.
    return vb::ErrorHandler(QString::fromUtf8(p_antes) + p_strNombre + QStringLiteral("'."));
}

} // namespace

clsFPCampo::clsFPCampo(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

QString clsFPCampo::strClaveCampoINI(const QString& p_strClaveFormato, int32_t p_lngNumero)
{
    // Key "F1" and number 3 give "F1_Campo03". The padding never cuts, so number 100 gives
    // "F1_Campo100". Saving and loading both take the section name from here and so always agree.
    return p_strClaveFormato + QStringLiteral("_Campo") + QString::number(p_lngNumero).rightJustified(2, u'0');
}

int32_t clsFPCampo::lngPosicionFinal() const
{
    // Position 5 with length 3 ends at 7, as the first character counts. The sum is made in 64
    // bits so that extreme values cannot overflow before the range check, which answers 0 for an
    // end that does not fit.
    const int64_t fin = int64_t(lngPosicionInicial) + lnglongitud - 1;
    if (fin < std::numeric_limits<int32_t>::min() || fin > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(fin);
}

bool clsFPCampo::booGuardar(const QString& p_strFichero, const QString& p_strClaveFormato, int32_t p_lngNumero)
{
    return vb::Trap(m_componente, Titulo<u"Guardar campo de formato personalizado">(), false, [&] {
        const QString seccion = strClaveCampoINI(p_strClaveFormato, p_lngNumero);
        // Every value is checked before the first is written, so a refused one leaves the file as it was.
        for (const auto& [clave, valor] : {std::pair{"NOMBRE", strNombre}, std::pair{"DES_CAS", strDescripcionCAS},
                                           std::pair{"DES_EUS", strDescripcionEUS}, std::pair{"TIPO", strTipo},
                                           std::pair{"VDEF", strValorDefecto}, std::pair{"TAG", strTag}})
            VUV_FINI::ComprobarValorINI(QString::fromLatin1(clave), valor);
        // Only the free texts needed the check above; the numbers and the S/N marks are produced
        // here. The keys must stay the same as those booCargar reads.
        const auto grabar = [&](const char* clave, const QString& valor) {
            VUV_FINI::GrabarValorINIComprobado(p_strFichero, seccion, QString::fromLatin1(clave), valor);
        };
        grabar("NOMBRE", strNombre);
        grabar("OBLIGATORIO", textoBooleano(booObligatorio));
        grabar("CLAVE", textoBooleano(booClave));
        grabar("DES_CAS", strDescripcionCAS);
        grabar("DES_EUS", strDescripcionEUS);
        grabar("TIPO", strTipo);
        grabar("P_INICIAL", QString::number(lngPosicionInicial));
        grabar("LONGITUD", QString::number(lnglongitud));
        grabar("LMAX", QString::number(lngLongitudMaxima));
        grabar("VDEF", strValorDefecto);
        grabar("IMPORTABLE", textoBooleano(booImportable));
        grabar("MODIFICABLE", textoBooleano(booModificable));
        grabar("TAG", strTag);
        grabar("CONTADOR", QString::number(lngContador));
        return true;
    });
}

// Each key is loaded in its own trap, so a false answer can leave the field partly loaded: a
// member whose reading failed keeps its earlier value, while the others are already replaced.
bool clsFPCampo::booCargar(const QString& p_strFichero, const QString& p_strClaveFormatoINI, int32_t p_lngNumero)
{
    const vb::ErrorHandler& titulo = Titulo<u"Cargar campo de formato personalizado">();
    // The file is read once for the whole load, not once for every key.
    const win::ProfileReadScope lectura(p_strFichero);
    const QString seccion = strClaveCampoINI(p_strClaveFormatoINI, p_lngNumero);
    const auto leer = [&](const char* clave, const char* defecto) {
        return VUV_FINI::strLeerValorINI(p_strFichero, seccion, QString::fromLatin1(clave), QString::fromUtf8(defecto));
    };
    bool correcto = true;
    // One step a key: a failing key is reported and the others are still read.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(m_componente, titulo, cuerpo))
            correcto = false;
    };
    paso([&] { strNombre = leer("NOMBRE", ""); });
    // Only an exact capital "S" is true; any other text, "s" included, reads as false.
    paso([&] { booObligatorio = leer("OBLIGATORIO", "N") == QStringLiteral("S"); });
    paso([&] { booClave = leer("CLAVE", "N") == QStringLiteral("S"); });
    paso([&] { strDescripcionCAS = leer("DES_CAS", ""); });
    paso([&] { strDescripcionEUS = leer("DES_EUS", "@"); });
    paso([&] { strTipo = leer("TIPO", "TXT"); });
    // A field reaches at most the longest record a format holds: a position or length beyond it is
    // refused at once (a record is built as long as its fields reach).
    const auto dentroDelRegistro = [&](int64_t p_lngFin, const char* p_strClave) {
        if (p_lngFin > kLongitudMaximaRegistro)
            vb::Raise(vb::errOverflow,
                      QString::fromLatin1(p_strClave) + QStringLiteral(" del campo pasa de la posición ") +
                          QString::number(kLongitudMaximaRegistro) + QStringLiteral(" del registro."),
                      QString());
    };
    paso([&] {
        // The member is assigned before the limit is checked, so a position that is too high stays
        // in the field and only the false answer tells of it.
        lngPosicionInicial = enteroINI(leer("P_INICIAL", "0"));
        dentroDelRegistro(lngPosicionInicial, "P_INICIAL");
    });
    paso([&] {
        // Relies on the position having been read in the step before. Position 10 with length 5
        // checks the end 14; with a refused position the same length is measured from 1 and checks
        // 5.
        lnglongitud = enteroINI(leer("LONGITUD", "0"));
        // From the start when the position was refused itself (one box for it).
        const int64_t inicio =
            lngPosicionInicial >= 1 && lngPosicionInicial <= kLongitudMaximaRegistro ? lngPosicionInicial : 1;
        dentroDelRegistro(inicio + lnglongitud - 1, "LONGITUD");
    });
    paso([&] { lngLongitudMaxima = enteroINI(leer("LMAX", "0")); });
    paso([&] { strValorDefecto = leer("VDEF", ""); });
    paso([&] { booImportable = leer("IMPORTABLE", "S") == QStringLiteral("S"); });
    paso([&] { booModificable = leer("MODIFICABLE", "S") == QStringLiteral("S"); });
    paso([&] { strTag = leer("TAG", ""); });
    // Val reads an empty text as 0, so a field without a counter loads quietly instead of raising
    // the type error that enteroINI would give.
    paso([&] { lngContador = vb::CLng(vb::Val(leer("CONTADOR", ""))); });
    // Must come last, since it needs both the type and the raw default. For NUM "007" becomes "7",
    // for TXT " abc " becomes "ABC", and with any other type the default ends up empty.
    paso([&] { strValorDefecto = strValorClave(strValorDefecto); });
    return correcto;
}

QString clsFPCampo::strExtraerValor(const QString& p_strRegistro) const
{
    return vb::Trap(m_componente, tituloCampo("Extraer Valor del Campo '", strNombre), QString(), [&]() -> QString {
        // Positions count from 1 while mid counts from 0. A record that ends inside the field
        // gives the part it has: "ABCDE" with position 4 and length 3 gives "DE". One that ends
        // before the field gives an empty text.
        if (lnglongitud > 0 && lngPosicionInicial > 0 && p_strRegistro.size() >= lngPosicionInicial)
            return p_strRegistro.mid(lngPosicionInicial - 1, lnglongitud);
        return QString();
    });
}

// Accepts the digits 0 to 9 only, so signs, blanks and decimal marks are refused. It stops at the
// first other character, leaving the digits before it in p_strDigitos: "12A4" answers false with
// "12". An empty text is accepted and counts as zero.
bool clsFPCampo::booComprobarValorNumerico(const QString& p_strValor, QString& p_strDigitos, bool& p_booCero) const
{
    p_strDigitos.clear();
    p_booCero = true;
    return vb::Trap(m_componente, tituloCampo("Comprobar Valor Numérico del Campo '", strNombre), false, [&] {
        for (const QChar c : p_strValor) {
            if (c < u'0' || c > u'9')
                return false;
            p_strDigitos += c;
            if (c != u'0')
                p_booCero = false;
        }
        return true;
    });
}

QString clsFPCampo::strValorClave(const QString& p_strValor) const
{
    return vb::Trap(m_componente, vb::ErrorHandler(), QString(), [&]() -> QString {
        if (strTipo == QStringLiteral("NUM"))
            return vb::CStr(vb::Val(p_strValor));
        if (strTipo == QStringLiteral("TXT"))
            return vb::UCase(vb::Trim(p_strValor));
        return QString();
    });
}

// Both error marks can be set at once: in a required NUM field "A1" fails on its type and, as no
// digit other than zero was read before the stop, also counts as empty.
bool clsFPCampo::booValidar(const QString& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo) const
{
    p_booErrorObligatorio = false;
    p_booErrorTipo = false;
    const bool sinFallo = vb::Trap(m_componente, tituloCampo("Validar campo: '", strNombre), [&] {
        bool vacio = false;
        if (strTipo == QStringLiteral("NUM")) {
            QString digitos;
            bool cero = true;
            if (!booComprobarValorNumerico(p_strValor, digitos, cero))
                p_booErrorTipo = true;
            // A number made only of zeros counts as not filled in, so "000" fails in a required
            // field.
            vacio = cero;
        } else if (strTipo == QStringLiteral("TXT")) {
            // The text is not trimmed here, so one made only of blanks counts as filled in.
            vacio = p_strValor.isEmpty();
        }
        if (booObligatorio && vacio)
            p_booErrorObligatorio = true;
    });
    // A failure inside the trap also answers false, with both marks possibly still false.
    return sinFallo && !p_booErrorObligatorio && !p_booErrorTipo;
}

QString clsFPCampo::strValorColeccion(const vb::Collection& p_colValores, const QString& p_strNombre)
{
    QString valor;
    try {
        // An index of 0 means that the name is not in the collection, and the value then stays
        // empty.
        if (const int i = p_colValores.IndexOf(p_strNombre))
            valor = strTextoValor(p_colValores.Item(i));
    } catch (const std::exception&) {
        // An item that cannot be turned into text is treated like a missing one, without a box.
        valor.clear();
    }
    return valor;
}

QString clsFPCampo::strObtenerValorSalida(const vb::Collection& p_colValores) const
{
    return vb::Trap(m_componente, Titulo<u"Obtener Valor Salida">(), QString(), [&]() -> QString {
        // A missing value is not an error: it goes on as an empty text and comes out as zeros for
        // NUM or blanks for TXT.
        QString valor = vb::Trim(strValorColeccion(p_colValores, vb::UCase(vb::Trim(strNombre))));
        if (strTipo == QStringLiteral("NUM")) {
            QString digitos;
            bool cero = true;
            if (!booComprobarValorNumerico(valor, digitos, cero)) {
                // The box only informs; the output continues with the digits before the first bad
                // character, so "12A4" in a NUM field of length 5 is written as "00012".
                m_componente.MsgBox(QStringLiteral("Intenta asignar un valor no numérico '") + valor +
                                        QStringLiteral("' al campo '") + strNombre + QStringLiteral("'.\r\n") +
                                        QStringLiteral("El valor que será asignado será: '") + digitos +
                                        QStringLiteral("'"),
                                    vb::vbInformation, QStringLiteral("Fichero con Formato Personalizado"));
                valor = digitos;
            }
        }
        // A negative length is taken as 0, which keeps the padding sizes below from going
        // negative.
        const int32_t longitud = qMax(0, lnglongitud);
        if (valor.size() < longitud) {
            // Numbers are filled with zeros on the left and texts with blanks on the right: in
            // length 5, "42" gives "00042".
            if (strTipo == QStringLiteral("NUM"))
                valor = QString(longitud - valor.size(), u'0') + valor;
            else if (strTipo == QStringLiteral("TXT"))
                valor += QString(longitud - valor.size(), u' ');
        } else if (valor.size() > longitud) {
            // A number keeps its last digits and a text its first characters: in length 3, "12345"
            // gives "345" and "ABCDE" gives "ABC". A value of any other type keeps its own length,
            // whatever the field's.
            if (strTipo == QStringLiteral("NUM"))
                valor = valor.right(longitud);
            else if (strTipo == QStringLiteral("TXT"))
                valor = valor.left(longitud);
        }
        return valor;
    });
}

void clsFPCampo::ObtenerDatosCampo(vb::Collection& p_colValores) const
{
    vb::Trap(m_componente, Titulo<u"Obtener Datos Campo">(), [&] {
        // The values are added without keys, so a reader finds them by position alone and their
        // order must not change. The length is there twice, third and tenth.
        p_colValores.Add(lngPosicionInicial);
        p_colValores.Add(lngPosicionFinal());
        p_colValores.Add(lnglongitud);
        p_colValores.Add(strTipo);
        p_colValores.Add(strValorDefecto);
        p_colValores.Add(strNombre);
        p_colValores.Add(strDescripcionCAS);
        p_colValores.Add(booObligatorio);
        p_colValores.Add(booClave);
        p_colValores.Add(lnglongitud);
        p_colValores.Add(booImportable ? QString() : QStringLiteral("IMPORTACION_OCULTO"));
    });
}

} // namespace DKLIB_VURU
