/*
 * Turns bytes into Base64 and back through two lookup tables that are filled together: one from
 * six-bit value to character, the other from character to value. The constructor fills them and a
 * later change of alphabet replaces them, so a text has to be decoded under the alphabet it was
 * encoded with. The file methods read in pieces, pass each one through the text methods and carry
 * over what does not yet fill a line or a group of four. Failures inside Anotado become an entry
 * in colErrores and a false answer.
 */
#include "DKPRN_GXML/clsB64.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/NumberedFiles.h"
#include "win/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace DKPRN_GXML {

namespace {

const QString kEstandar = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
constexpr int kLinea = 76;
// A multiple of 3, so a full piece encodes to 4000 characters without padding and "=" can arise
// only in the last piece. Another size could put "=" in the middle of the file.
constexpr qsizetype kTrozoCodificar = 3000;
// A multiple of 4, but the line breaks taken out of a piece can still leave a partial group, which
// booDecodificarFichero carries over.
constexpr qsizetype kTrozoDecodificar = 4000;

// Compares sorted copies: the same characters in another order sort to the same text, while a
// repeated character takes the place of another and the texts differ.
bool EsPermutacionEstandar(const QString& alfabeto)
{
    if (alfabeto.size() != kEstandar.size())
        return false;
    QString a = alfabeto;
    QString e = kEstandar;
    std::sort(a.begin(), a.end());
    std::sort(e.begin(), e.end());
    return a == e;
}

void CerrarAbierto(int numero)
{
    if (numero > 0 && vb::IsOpen(numero))
        vb::IgnoreErrors([&] { vb::Close(numero); });
}

} // namespace

// A method called inside the step that answers false has already noted its own entry. Callers keep
// that answer in a variable of their own, so no second entry is added for it.
template <class Paso>
bool clsB64::Anotado(const char* p_strProcedimiento, Paso&& p_Paso)
{
    try {
        p_Paso();
        return true;
    } catch (const std::exception& e) {
        AnotarError(QString::fromLatin1(p_strProcedimiento), vb::ErrDescription(e));
        return false;
    }
}

clsB64::clsB64()
{
    booInicializarModoCorvel();
}

bool clsB64::booInicializarModoCorvel()
{
    QString alfabeto;
    // A failed read leaves the text empty, which then fails the permutation test like a bad
    // setting.
    vb::IgnoreErrors([&] {
        alfabeto = VUV_FINI::strLeerValorINI(VUV_FIC::strFicheroTzkINI(), QStringLiteral("TZK"),
                                             QStringLiteral("AlfabetoB64"), QStringLiteral(DEKOR_ALFABETO_B64));
    });
    if (!EsPermutacionEstandar(alfabeto)) {
        // booInicializar starts a new colErrores, so the entry has to be added after it or it
        // would be lost.
        booInicializar(kEstandar);
        AnotarError(QStringLiteral("booInicializarModoCorvel"),
                    QStringLiteral("El alfabeto configurado no es una permutación del alfabeto estándar."));
        return false;
    }
    return booInicializar(alfabeto);
}

bool clsB64::booInicializarModoStandard()
{
    return booInicializar(kEstandar);
}

bool clsB64::booInicializarModoPersonalizado(const QString& p_strTabla)
{
    const QString tabla = vb::Trim(p_strTabla);
    // Tested before booInicializar is reached, so a refusal keeps the tables and the entries noted
    // so far.
    if (tabla.size() != 64) {
        AnotarError(QStringLiteral("booInicializarModoPersonalizado"),
                    QStringLiteral("La tabla debe tener 64 posiciones."));
        return false;
    }
    return booInicializar(tabla);
}

bool clsB64::booInicializar(const QString& p_strAlfabeto)
{
    // The list is replaced, not emptied: a caller that kept the old pointer still has the old
    // entries.
    colErrores = vb::Collection::New();
    return Anotado("booInicializar", [&] {
        const QByteArray bytes = vb::CodePage::ToWindows1252(p_strAlfabeto);
        // The tables work on Windows-1252 bytes, so the bytes are counted too, before either table
        // is touched.
        if (bytes.size() != 64)
            vb::Raise(vb::errSubscript);
        // Drops the previous alphabet. A character outside the new one therefore decodes as 0,
        // like the alphabet's first character, and is not reported.
        m_bytTablaDecodificacion.fill(0);
        for (int i = 0; i < 64; ++i) {
            m_bytTablaCodificacion[size_t(i)] = uint8_t(bytes[i]);
            m_bytTablaDecodificacion[uint8_t(bytes[i])] = uint8_t(i);
        }
    });
}

bool clsB64::booCodificarByteArray(const QByteArray& p_bytDatos, QString& p_strCadenaB64, bool p_booSaltos)
{
    p_strCadenaB64.clear();
    return Anotado("booCodificarByteArray", [&] {
        const qsizetype n = p_bytDatos.size();
        if (n == 0)
            vb::Raise(vb::errSubscript);
        // The length is only a reservation. 57 bytes give 76 characters, and with breaks 76 + 2 =
        // 78; that is a whole number of 78-character lines, so the 2 for a break after the last
        // line are taken off again.
        qsizetype longitud = 4 * (n / 3) + (n % 3 ? 4 : 0);
        if (p_booSaltos) {
            longitud += 2 * (longitud / kLinea);
            if (longitud % (kLinea + 2) == 0)
                longitud -= 2;
        }
        QByteArray salida;
        salida.reserve(longitud);
        const auto& t = m_bytTablaCodificacion;
        const auto* b = reinterpret_cast<const uint8_t*>(p_bytDatos.constData());
        int columna = 0;
        auto cuatro = [&](uint8_t c1, uint8_t c2, char c3, char c4) {
            // The break is added before the next group once the line is full, not after the full
            // line, so the text does not end in CR LF. As 76 is a multiple of 4, no group is
            // split.
            if (p_booSaltos && columna == kLinea) {
                salida.append("\r\n", 2);
                columna = 0;
            }
            salida.append(char(t[c1]));
            salida.append(char(t[c2]));
            salida.append(c3);
            salida.append(c4);
            columna += 4;
        };
        qsizetype i = 0;
        // Three bytes make four six-bit values: 77, 97 and 110 give 19, 22, 5 and 46, "TWFu" in
        // the standard alphabet.
        for (; i + 3 <= n; i += 3)
            cuatro(b[i] >> 2, uint8_t((b[i] & 3) << 4 | b[i + 1] >> 4), char(t[(b[i + 1] & 15) << 2 | b[i + 2] >> 6]),
                   char(t[b[i + 2] & 63]));
        // One byte left gives two characters and "==", two bytes give three and "="; the missing
        // low bits are zero.
        if (n - i == 1)
            cuatro(b[i] >> 2, uint8_t((b[i] & 3) << 4), '=', '=');
        else if (n - i == 2)
            cuatro(b[i] >> 2, uint8_t((b[i] & 3) << 4 | b[i + 1] >> 4), char(t[(b[i + 1] & 15) << 2]), '=');
        p_strCadenaB64 = vb::CodePage::FromWindows1252(salida);
    });
}

bool clsB64::booCodificarCadena(const QString& p_strCadena, QString& p_strCadenaB64, bool p_booGenerarRetornosCarro)
{
    p_strCadenaB64.clear();
    bool ok = false;
    if (!Anotado("booCodificarCadena", [&] {
            ok = booCodificarByteArray(vb::CodePage::ToWindows1252(p_strCadena), p_strCadenaB64,
                                       p_booGenerarRetornosCarro);
        }))
        return false;
    return ok;
}

bool clsB64::booDecodificarEnByteArray(const QString& p_strCadenaB64, QByteArray& p_bytDatos)
{
    return Anotado("booDecodificarEnByteArray", [&] {
        const QByteArray texto = vb::CodePage::ToWindows1252(p_strCadenaB64);
        const qsizetype n = texto.size();
        if (n == 0)
            vb::Raise(vb::errSubscript);
        const auto& d = m_bytTablaDecodificacion;
        auto v = [&](qsizetype k) { return d[uint8_t(texto[k])]; };
        QByteArray salida;
        salida.reserve(3 * (n / 4) + (n % 4 == 2 ? 1 : n % 4 == 3 ? 2 : 0));
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            const uint8_t c1 = v(i), c2 = v(i + 1), c3 = v(i + 2), c4 = v(i + 3);
            salida.append(char(c1 << 2 | c2 >> 4));
            salida.append(char((c2 & 15) << 4 | c3 >> 2));
            salida.append(char((c3 & 3) << 6 | c4));
        }
        // The callers have removed "=", so the length alone tells the bytes of the tail: two
        // characters give one byte, three give two. "TWE" is 19, 22 and 4 in the standard alphabet
        // and gives 77 and 97. A single character left over has too few bits for a byte and is
        // dropped.
        if (n - i >= 2)
            salida.append(char(v(i) << 2 | v(i + 1) >> 4));
        if (n - i == 3)
            salida.append(char((v(i + 1) & 15) << 4 | v(i + 2) >> 2));
        // Assigned last, so a failure above leaves the caller's bytes as they were.
        p_bytDatos = salida;
    });
}

bool clsB64::booDecodificarCadena(const QString& p_strCadenaB64, QString& p_strCadena)
{
    bool ok = false;
    if (!Anotado("booDecodificarCadena", [&] {
            QString texto = p_strCadenaB64;
            texto.remove(QStringLiteral("\r\n"));
            texto.remove(QLatin1Char('='));
            QByteArray bytes;
            ok = booDecodificarEnByteArray(texto, bytes);
            if (ok)
                p_strCadena = vb::CodePage::FromWindows1252(bytes);
        }))
        return false;
    return ok;
}

// Writes what is ready from p_strPendiente and leaves the rest in it. With breaks, 4000 characters
// give 52 lines (3952 characters) and 48 wait for the next call, or go out as a short last line
// when p_booUltima is set.
bool clsB64::booGrabarCadenaB64(QString& p_strPendiente, int p_intFichero, bool p_booSaltos, bool p_booUltima)
{
    return Anotado("booGrabarCadenaB64", [&] {
        if (p_strPendiente.isEmpty())
            return;
        auto escribir = [&](const QString& texto) {
            const QByteArray bytes = vb::CodePage::ToWindows1252(texto);
            vb::PrintBytes(p_intFichero, bytes);
            m_lngBytesSalida += bytes.size();
        };
        if (!p_booSaltos) {
            escribir(p_strPendiente);
            p_strPendiente.clear();
            return;
        }
        auto linea = [&](const QString& texto) {
            // The break goes before a line, except the first, which is known by the byte count
            // still being 0. That is why booCodificarFichero resets the count for each file.
            if (m_lngBytesSalida > 0)
                escribir(QStringLiteral("\r\n"));
            escribir(texto);
        };
        qsizetype desde = 0;
        for (; p_strPendiente.size() - desde >= kLinea; desde += kLinea)
            linea(p_strPendiente.mid(desde, kLinea));
        p_strPendiente.remove(0, desde);
        if (p_booUltima && !p_strPendiente.isEmpty()) {
            linea(p_strPendiente);
            p_strPendiente.clear();
        }
    });
}

bool clsB64::booCodificarFichero(const QString& p_strFichero, const QString& p_strFicB64,
                                 bool& p_booInsertarSaltosLinea)
{
    const QString proc = QStringLiteral("booCodificarFichero");
    bool ok = true;
    // Both checks run before returning, so one call notes both problems. The old output is deleted
    // before the input is looked for.
    if (!booBorrarArchivo(p_strFicB64)) {
        AnotarError(proc, QStringLiteral("No se pudo eliminar: ") + p_strFicB64);
        ok = false;
    }
    if (!booExisteArchivo(p_strFichero)) {
        AnotarError(proc, QStringLiteral("No se encuentra: ") + p_strFichero);
        ok = false;
    }
    if (!ok)
        return false;
    int entrada = 0;
    int salida = 0;
    m_lngBytesSalida = 0;
    if (!Anotado("booCodificarFichero", [&] {
            // FreeFile gives a number not in use, so the first file has to be open before the
            // second number is asked for.
            entrada = vb::FreeFile();
            vb::Open(p_strFichero, vb::FileMode::Input, entrada);
            salida = vb::FreeFile();
            vb::Open(p_strFicB64, vb::FileMode::Output, salida);
            QString pendiente;
            // An empty input skips the loop and gives an empty output and True, although an empty
            // text makes booCodificarCadena fail.
            while (ok && !vb::Eof(entrada)) {
                QString texto;
                // The bytes travel as text and back, which needs a conversion that gives each byte
                // value a character of its own.
                if (!booCodificarCadena(vb::CodePage::FromWindows1252(vb::InputBytes(entrada, kTrozoCodificar)), texto,
                                        false))
                    ok = false;
                else {
                    pendiente += texto;
                    ok = booGrabarCadenaB64(pendiente, salida, p_booInsertarSaltosLinea, false);
                }
            }
            if (ok)
                ok = booGrabarCadenaB64(pendiente, salida, p_booInsertarSaltosLinea, true);
        }))
        ok = false;
    CerrarAbierto(entrada);
    CerrarAbierto(salida);
    return ok;
}

bool clsB64::booDecodificarFichero(const QString& p_strFicB64, const QString& p_strFic)
{
    const QString proc = QStringLiteral("booDecodificarFichero");
    bool ok = true;
    if (!booBorrarArchivo(p_strFic)) {
        AnotarError(proc, QStringLiteral("No se pudo eliminar: ") + p_strFic);
        ok = false;
    }
    if (!booExisteArchivo(p_strFicB64)) {
        AnotarError(proc, QStringLiteral("No se encuentra: ") + p_strFicB64);
        ok = false;
    }
    if (!ok)
        return false;
    int entrada = 0;
    int salida = 0;
    if (!Anotado("booDecodificarFichero", [&] {
            entrada = vb::FreeFile();
            vb::Open(p_strFicB64, vb::FileMode::Input, entrada);
            salida = vb::FreeFile();
            vb::Open(p_strFic, vb::FileMode::Output, salida);
            QString arrastre;
            while (ok && !vb::Eof(entrada)) {
                QString trozo = vb::CodePage::FromWindows1252(vb::InputBytes(entrada, kTrozoDecodificar));
                // CR and LF one by one: a pair that a piece's end splits goes too.
                trozo.remove(QLatin1Char('\r'));
                trozo.remove(QLatin1Char('\n'));
                trozo.remove(QLatin1Char('='));
                QString texto = arrastre + trozo;
                arrastre.clear();
                // Only whole groups of four are decoded; the surplus waits. Of 4000 bytes in lines
                // of 76 plus CR LF, 102 are breaks and 3898 characters remain: 3896 are decoded
                // and 2 carried. The last piece is not cut, as its short group ends the data.
                if (!vb::Eof(entrada)) {
                    const qsizetype guardar = texto.size() - texto.size() % 4;
                    arrastre = texto.mid(guardar);
                    texto.truncate(guardar);
                }
                QString bytes;
                if (!booDecodificarCadena(texto, bytes))
                    ok = false;
                else
                    vb::PrintBytes(salida, vb::CodePage::ToWindows1252(bytes));
            }
        }))
        ok = false;
    CerrarAbierto(entrada);
    CerrarAbierto(salida);
    return ok;
}

void clsB64::AnotarError(const QString& p_strProcedimiento, const QString& p_strTexto)
{
    // Runs while another failure is being handled, so a failure of its own is swallowed.
    // colErrores is public and a caller may have reset it, hence the check for null.
    try {
        if (!colErrores)
            colErrores = vb::Collection::New();
        colErrores->Add(p_strProcedimiento.isEmpty() ? p_strTexto
                                                     : p_strProcedimiento + QStringLiteral(": ") + p_strTexto);
    } catch (const std::exception&) {
    }
}

bool clsB64::booBorrarArchivo(const QString& p_strRuta)
{
    try {
        const QString ruta = win::NativePath(vb::Trim(p_strRuta));
        auto existe = [&] {
            const QFileInfo fi(ruta);
            // exists() follows a link, so a link whose target is gone is seen only through
            // isSymLink().
            return fi.exists() || fi.isSymLink();
        };
        // Nothing to delete counts as success, and so does an empty path.
        if (ruta.isEmpty() || !existe())
            return true;
        // What remove answers is not used: looking again decides whether to clear the attributes
        // and retry, and a last look gives the result.
        QFile::remove(ruta);
        if (existe()) {
            booQuitarAtributosArchivo(ruta);
            QFile::remove(ruta);
        }
        return !existe();
    } catch (const std::exception&) {
        return false;
    }
}

bool clsB64::booQuitarAtributosArchivo(const QString& p_strRuta)
{
    try {
        return VUV_FIC::booQuitarAtributos(p_strRuta);
    } catch (const std::exception&) {
        return false;
    }
}

bool clsB64::booExisteArchivo(const QString& p_strRuta)
{
    try {
        return VUV_FIC::booExisteFichero(vb::Trim(p_strRuta));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace DKPRN_GXML
