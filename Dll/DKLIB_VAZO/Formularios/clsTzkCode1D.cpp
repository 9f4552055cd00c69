/*
 * Builds fixed-length barcode records and draws them as bitmap files in the temporary folder. The
 * constructor describes three formats as ordered lists of fields, whose defaults an INI file in
 * the Windows folder may replace. booGenerarEtiquetas derives a random-based number and its check
 * digit, puts all values in one map, makes a record per format from it and has each one drawn. It
 * works on local variables and hands over its six results together, or leaves them empty and
 * deletes the images when a step fails. booObtenerBMP_EAN128 takes a ready record straight to the
 * same drawing routine.
 */
#include "DKLIB_VAZO/Formularios/clsTzkCode1D.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Comun/VUV_STR.h"
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/Formularios/F_BARCODE.h"
#include "DKLIB_VAZO/clsConvAnagr.h"
#include "DKLIB_VAZO/clsMD5.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <cmath>

namespace DKLIB_VAZO_Formularios {

namespace {

using VUV_STR::kAlinDerecha;
using VUV_STR::kAlinIzquierda;
using VUV_STR::kTipoNumero;
using VUV_STR::kTipoTexto;

// Short name for the component that the traps and message boxes of these functions report under.
const vb::Componente& Comp()
{
    return DKLIB_VAZO::Componente();
}

void Informar(int icono, const QString& texto, const char* titulo)
{
    Comp().MsgBox(texto, icono, QString::fromLatin1(titulo));
}

} // namespace

// The generator is seeded with the low 32 bits of the millisecond clock, so two objects created in
// the same millisecond draw the same numbers.
clsTzkCode1D::clsTzkCode1D() : m_azar(quint32(QDateTime::currentMSecsSinceEpoch()))
{
    // The path must be set before the formats are loaded, because AgregarCampo looks in this file
    // for each default.
    m_strFicheroINI = VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioWindows(), QStringLiteral("TZKCODE1D.INI"));
    CargarFormatos();
}

// The order of the calls is the order of the fields in the record, and a format must be added
// before its fields. The lengths add up to 24 characters for F02, 23 for F01 and 55 for F03;
// changing one length or position shifts everything behind it.
void clsTzkCode1D::CargarFormatos()
{
    vb::Trap(Comp(), "CargarFormatos", [&] {
        const QString emisor = QString::fromLatin1(kEmisorPorDefecto);
        const auto F = [](const char* s) { return QString::fromLatin1(s); };
        AgregarFormato(F("F02"), F("A"), 4100, 600, 6400);
        AgregarCampo(F("F02"), F("CABECERA"), 5, kAlinDerecha, kTipoNumero, F("90017"), true);
        AgregarCampo(F("F02"), F("EMISOR"), 5, kAlinDerecha, kTipoNumero, emisor, true);
        AgregarCampo(F("F02"), F("COMPLEMENTO"), 1, kAlinDerecha, kTipoNumero, F("0"), true);
        AgregarCampo(F("F02"), F("MODELO"), 3, kAlinDerecha, kTipoNumero, QString(), false);
        AgregarCampo(F("F02"), F("ORIGEN"), 1, kAlinDerecha, kTipoNumero, F("3"), true);
        AgregarCampo(F("F02"), F("JUSTIFICANTE8"), 8, kAlinDerecha, kTipoNumero, QString(), false);
        AgregarCampo(F("F02"), F("DC"), 1, kAlinDerecha, kTipoNumero, QString(), false);

        AgregarFormato(F("F01"), F("B"), 4900, 600, 7800);
        AgregarCampo(F("F01"), F("CABECERA"), 5, kAlinDerecha, kTipoNumero, F("90016"), true);
        AgregarCampo(F("F01"), F("EMISOR"), 5, kAlinDerecha, kTipoNumero, emisor, true);
        AgregarCampo(F("F01"), F("NIF"), 9, kAlinIzquierda, kTipoTexto, F("0"), false);
        AgregarCampo(F("F01"), F("ANAGRAMA"), 4, kAlinIzquierda, kTipoTexto, QString(), false);

        AgregarFormato(F("F03"), F("C"), 7700, 800, 14000);
        AgregarCampo(F("F03"), F("IDENTIFICADOR"), 2, kAlinIzquierda, kTipoNumero, F("90"), true);
        AgregarCampo(F("F03"), F("FORMATO"), 3, kAlinIzquierda, kTipoNumero, F("539"), true);
        AgregarCampo(F("F03"), F("EMISOR"), 5, kAlinIzquierda, kTipoNumero, emisor, true);
        AgregarCampo(F("F03"), F("JUSTIFICANTE13"), 13, kAlinDerecha, kTipoNumero, QString(), false);
        AgregarCampo(F("F03"), F("IMPORTE"), 12, kAlinDerecha, kTipoNumero, QString(), false);
        AgregarCampo(F("F03"), F("MODELO"), 3, kAlinDerecha, kTipoNumero, QString(), false);
        AgregarCampo(F("F03"), F("EJERCICIO2"), 2, kAlinDerecha, kTipoNumero, QString(), false);
        AgregarCampo(F("F03"), F("NIF"), 9, kAlinIzquierda, kTipoTexto, QString(), false);
        AgregarCampo(F("F03"), F("PERIODO"), 2, kAlinDerecha, kTipoTexto, QString(), false);
        AgregarCampo(F("F03"), F("ANAGRAMA"), 4, kAlinIzquierda, kTipoTexto, QString(), false);
    });
}

void clsTzkCode1D::AgregarFormato(const QString& nombre, const QString& codigo, int32_t ancho, int32_t alto,
                                  int32_t anchoOcx)
{
    vb::Trap(Comp(), "AgregarFormato", [&] { m_formatos.append({nombre, codigo, ancho, alto, anchoOcx, {}}); });
}

// Section and key in the INI file are the names of the format and the field. The file is read only
// while the formats are being loaded, so a later change needs a new object. The value found there
// enters the record only for constant fields, since the others take theirs from the caller's map.
void clsTzkCode1D::AgregarCampo(const QString& formato, const QString& campo, int longitud, int16_t alineacion,
                                int16_t tipo, const QString& defecto, bool constante)
{
    vb::Trap(Comp(), "AgregarCampo", [&] {
        QString valor = defecto;
        if (VUV_FIC::booExisteFichero(m_strFicheroINI))
            valor = VUV_FINI::strLeerValorINI(m_strFicheroINI, formato, campo, defecto);
        for (Formato& f : m_formatos)
            if (f.nombre == formato) {
                f.campos.append({campo, longitud, alineacion, tipo, constante, valor});
                return;
            }
        // Reached when no format has that name, that is, when the field was added before its
        // format.
        vb::Raise(vb::errSubscript);
    });
}

// Gives the value after any replacement from the INI file, so the number and its check digit
// follow the same settings as the record. An unknown name raises an error inside the trap, and the
// result is then an empty string.
QString clsTzkCode1D::strValorDefecto(const QString& formato, const QString& campo) const
{
    return vb::Trap(Comp(), "strValorDefecto", QString(), [&] {
        for (const Formato& f : m_formatos)
            if (f.nombre == formato)
                for (const Campo& c : f.campos)
                    if (c.nombre == campo)
                        return c.defecto;
        vb::Raise(vb::errSubscript);
    });
}

// Joins the fields of one format in their stored order, each brought to its fixed length. A value
// missing from the map is reported but does not stop the record: the field is filled from an empty
// text.
QString clsTzkCode1D::strGenerarRegistro(const QString& formato, const QMap<QString, QString>& valores)
{
    return vb::Trap(Comp(), "strGenerarRegistro", QString(), [&] {
        const Formato* f = nullptr;
        for (const Formato& x : m_formatos)
            if (x.nombre == formato)
                f = &x;
        if (!f)
            vb::Raise(vb::errSubscript);
        QString registro;
        int total = 0;
        for (const Campo& c : f->campos) {
            total += c.longitud;
            QString valor = c.defecto;
            if (!c.constante) {
                valor = valores.value(c.nombre);
                if (!valores.contains(c.nombre))
                    Informar(vb::vbExclamation,
                             QStringLiteral("No se encuentra el valor del campo '") + c.nombre + QLatin1Char('\''),
                             "strGenerarRegistro");
            }
            registro += VUV_STR::strJustificar(valor, c.tipo, c.alineacion, c.longitud);
        }
        // Fields are recognised by position, so a record of the wrong length is useless as a
        // whole. For F02 anything but 24 characters is reported and an empty text returned.
        if (registro.size() != total) {
            Informar(vb::vbExclamation,
                     QStringLiteral("La longitud del registro generado '") + registro +
                         QStringLiteral("' es incorrecta."),
                     "strGenerarRegistro");
            return QString();
        }
        return registro;
    });
}

// The random part makes two calls with the same NIF in the same second differ. It is padded to
// eight digits, so 42 enters the digest text as "00000042". Only some digits of the digest are
// kept, so equal results remain possible.
QString clsTzkCode1D::strGenerarClaveMD5(const QString& nif, const QString& fecha, const QString& hora, int longitud)
{
    return vb::Trap(Comp(), "strGenerarClaveMD5", QString(), [&] {
        const quint32 numero = m_azar.bounded(100000000u);
        const QString texto = nif + fecha + hora + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
        DKLIB_VAZO::clsMD5 md5;
        return strDigitosFinales(vb::UCase(vb::Trim(md5.DigestStrToHexStr(texto))), longitud);
    });
}

// Walks back from the end, skips the letters and puts each digit in front, which keeps the
// original order. "3A7F09B2C4" with length 4 gives "0924"; with length 8 its six digits become
// "00370924".
QString clsTzkCode1D::strDigitosFinales(const QString& resumen, int longitud)
{
    QString r;
    for (qsizetype i = resumen.size() - 1; i >= 0 && r.size() < longitud; --i)
        if (resumen[i] >= QLatin1Char('0') && resumen[i] <= QLatin1Char('9'))
            r.prepend(resumen[i]);
    // Fewer digits than asked: leading zeros, so that the check digit and the record agree.
    return r.rightJustified(longitud, QLatin1Char('0'));
}

// Remainder for values beyond the 32-bit range, such as the 12-digit base of the check digit. For
// 100 and 7 the quotient is 14.28, its whole part 14, and 100 - 98 leaves 2. An exact quotient
// gives 0, and a zero divisor raises an error that the trap turns into 0.
int32_t clsTzkCode1D::lngResto(double a, double b)
{
    return vb::Trap(Comp(), "lngResto", 0, [&] {
        if (b == 0)
            vb::Raise(vb::errDivisionByZero);
        const double q = std::fabs(a / b);
        double k = std::floor(q);
        while (k > q)
            k -= 1;
        return k != q ? int32_t(std::llround(a - b * k)) : 0;
    });
}

// The issuer is added to the base before dividing by 7, and it comes from the F02 defaults, so an
// INI value changes the digit too. A sum of 100 gives "2".
QString clsTzkCode1D::strDigitoControl(const QString& base)
{
    const int32_t r = lngResto(vb::Val(base) + vb::Val(strValorDefecto(QStringLiteral("F02"), QStringLiteral("EMISOR"))), 7);
    if (r >= 1 && r <= 6)
        return QString::number(r);
    // An exact multiple is written as 7, not 0: a sum of 98 gives "7".
    if (r == 0)
        return QStringLiteral("7");
    Informar(vb::vbCritical, QStringLiteral("Error al calcular el dígito de control"), "booGenerarEtiquetas");
    return QStringLiteral("0");
}

bool clsTzkCode1D::booGenerarEtiquetas(const QString& p_strModelo, const QString& p_strNif, bool p_booPF,
                                       const QString& p_strNombre, int32_t p_lngEjDevengo, const QString& p_strPeriodo,
                                       vb::Currency p_curResultado, QString& p_strIdentificativo_REG,
                                       QString& p_strIdentificativo_BMP, QString& p_strJustificante_REG,
                                       QString& p_strJustificante_BMP, QString& p_strDatosContables_REG,
                                       QString& p_strDatosContables_BMP)
{
    // Emptied first, so a failure cannot leave values of an earlier call in the caller's
    // variables.
    for (QString* s : {&p_strIdentificativo_REG, &p_strIdentificativo_BMP, &p_strJustificante_REG,
                       &p_strJustificante_BMP, &p_strDatosContables_REG, &p_strDatosContables_BMP})
        s->clear();
    bool ok = true;
    QString bmp01, bmp02, bmp03, reg01, reg03, j13;
    if (!vb::Trap(Comp(), "booGenerarEtiquetas", [&] {
            // One clock reading serves both date and time, so they cannot fall on different sides
            // of midnight.
            const QDateTime ahora = Reloj();
            const QString hora = ahora.toString(QStringLiteral("HHmmss"));
            const QString fecha = ahora.toString(QStringLiteral("yyyyMMdd"));
            QMap<QString, QString> v;
            v[QStringLiteral("MODELO")] =
                VUV_STR::strJustificar(QString::number(qint64(vb::Val(p_strModelo))), kTipoNumero, kAlinDerecha, 3);
            // The name code of a natural person, four characters.
            QString anagrama;
            // For others the code stays blank. A failure in building it is ignored and also leads
            // to blanks, since the name code is not allowed to stop the labels.
            if (p_booPF) {
                DKLIB_VAZO::clsConvAnagr conv;
                vb::IgnoreErrors([&] { conv.booGenerarAnagrama(p_strNombre, anagrama); });
            }
            // Always exactly four characters: longer codes are cut and "AB" gets two trailing
            // spaces.
            v[QStringLiteral("ANAGRAMA")] = anagrama.left(4).leftJustified(4, QLatin1Char(' '));
            QString j8 = strGenerarClaveMD5(p_strNif, fecha, hora, 8);
            const QString prueba =
                VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioWindows(), QStringLiteral("TZKBARCODE.INI"));
            // A test switch in a second INI file replaces the random-based number with a fixed
            // one, which makes the output repeatable. Only a value of eight characters is
            // accepted; the default "N" is too short and leaves the generated number in place.
            if (vb::UCase(vb::Trim(VUV_FINI::strLeerValorINI(prueba, QStringLiteral("TEST"), QStringLiteral("ENABLED"),
                                                              QStringLiteral("N")))) == QLatin1String("Y")) {
                const QString valor = vb::UCase(vb::Trim(
                    VUV_FINI::strLeerValorINI(prueba, QStringLiteral("TEST"), QStringLiteral("VALUE"), QStringLiteral("N"))));
                if (valor.size() == 8)
                    j8 = valor;
            }
            // Three characters of model, one of origin and eight of number make the 12-character
            // base. With model "123", origin "3" and number "00370924" it is "123300370924", and
            // the check digit completes the 13 characters that F03 expects.
            const QString base = v[QStringLiteral("MODELO")] + strValorDefecto(QStringLiteral("F02"), QStringLiteral("ORIGEN")) + j8;
            const QString dc = strDigitoControl(base);
            j13 = base + dc;
            v[QStringLiteral("JUSTIFICANTE8")] = j8;
            v[QStringLiteral("JUSTIFICANTE13")] = j13;
            v[QStringLiteral("DC")] = dc;
            // The last two digits of the year, so 2007 gives "07".
            v[QStringLiteral("EJERCICIO2")] = QString::number(p_lngEjDevengo).right(2);
            // Whole cents; a negative amount gives none.
            v[QStringLiteral("IMPORTE")] =
                p_curResultado.Raw() >= 0 ? QString::number(p_curResultado.Raw() / 100) : QString();
            v[QStringLiteral("PERIODO")] = p_strPeriodo;
            v[QStringLiteral("NIF")] = p_strNif;
            // The map must be complete by now; each format picks out the fields it names and
            // ignores the rest.
            reg01 = strGenerarRegistro(QStringLiteral("F01"), v);
            const QString reg02 = strGenerarRegistro(QStringLiteral("F02"), v);
            reg03 = strGenerarRegistro(QStringLiteral("F03"), v);
            // All three images are attempted even if one fails, and each path variable is filled
            // only when its image was drawn.
            if (!booObtenerBMP(QStringLiteral("F01"), j8, reg01, bmp01))
                ok = false;
            if (!booObtenerBMP(QStringLiteral("F02"), j8, reg02, bmp02))
                ok = false;
            if (!booObtenerBMP(QStringLiteral("F03"), j8, reg03, bmp03))
                ok = false;
        }))
        ok = false;
    // The labels belong together, so one failure discards the images already drawn.
    if (!ok) {
        for (const QString& f : {bmp01, bmp02, bmp03})
            VUV_FIC::booBorrarFichero(f);
        return false;
    }
    p_strIdentificativo_REG = reg01;
    p_strIdentificativo_BMP = bmp01;
    // This result is the 13-character number, not the 24-character F02 record that its image
    // encodes.
    p_strJustificante_REG = j13;
    p_strJustificante_BMP = bmp02;
    p_strDatosContables_REG = reg03;
    p_strDatosContables_BMP = bmp03;
    return true;
}

// Shared by both image routines; titulo is the caller's name, under which an error is reported. An
// error raised here counts as a failed drawing.
bool clsTzkCode1D::booDibujar(const QString& registro, const QString& ruta, int32_t anchoOcx, const char* titulo)
{
    return vb::Trap(Comp(), titulo, false, [&] {
        // An older file under the same path is removed first, so it cannot be taken for the new
        // image if the drawing fails.
        VUV_FIC::booBorrarFichero(ruta);
        F_BARCODE f;
        const bool ok = f.booObtenerCodigoBarras(registro, ruta, anchoOcx);
        // Removes whatever a failed drawing may have left half written.
        if (!ok)
            VUV_FIC::booBorrarFichero(ruta);
        f.Cerrar();
        return ok;
    });
}

bool clsTzkCode1D::booObtenerBMP(const QString& formato, const QString& justificante, const QString& registro,
                                 QString& ruta)
{
    const Formato* f = nullptr;
    for (const Formato& x : m_formatos)
        if (x.nombre == formato)
            f = &x;
    // An unknown format fails without a message, unlike in strGenerarRegistro.
    if (!f)
        return false;
    // The name carries the format's letter, the print size and the number, as in
    // TZKBMPRBC_A_4100_600_00370924.bmp for F02. The letter keeps the three images of one call
    // apart.
    const QString nombre = QStringLiteral("TZKBMPRBC_%1_%2_%3_%4.bmp")
                               .arg(f->codigo)
                               .arg(f->anchoBmp)
                               .arg(f->altoBmp)
                               .arg(justificante);
    const QString camino = VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioTemporal(), nombre);
    if (!booDibujar(registro, camino, f->anchoOcx, "booObtenerBMP"))
        return false;
    // Assigned only after success; booGenerarEtiquetas relies on this when it deletes the images
    // of a failed call.
    ruta = camino;
    return true;
}

// The print width and height only go into the file name; the drawing itself uses p_lngAnchoOCX.
// The name ends in the time to the second, so a further call in that second with the same sizes
// writes to the same path and replaces the image.
bool clsTzkCode1D::booObtenerBMP_EAN128(const QString& p_strRegistro, QString& p_strArchivo, int32_t p_lngAnchoImpresion,
                                        int32_t p_lngAltoImpresion, int32_t p_lngAnchoOCX)
{
    const QString nombre = QStringLiteral("TZKBMPRBC_D_%1_%2_%3.bmp")
                               .arg(p_lngAnchoImpresion)
                               .arg(p_lngAltoImpresion)
                               .arg(Reloj().toString(QStringLiteral("yyyyMMddHHmmss")));
    const QString camino = VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioTemporal(), nombre);
    if (!booDibujar(p_strRegistro, camino, p_lngAnchoOCX, "booObtenerBMP_EAN128"))
        return false;
    p_strArchivo = camino;
    return true;
}

} // namespace DKLIB_VAZO_Formularios
