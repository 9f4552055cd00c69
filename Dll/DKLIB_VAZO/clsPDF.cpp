/*
 * Turns the file named by strNF_Origen into PDF417 bitmaps and, the other way round, takes the
 * control record off a decoded file and verifies it. booGenerar reads its settings, writes the
 * record and the data to a temporary file, compresses that in memory and passes the bytes to
 * booCodificar, which writes one bitmap per symbol. strNF_Origen must get a non-empty name first,
 * or booGenerar returns False. m_intNum_Bloques and m_astrNF_Bloques hold the series that Borrar
 * and the destructor work from. booExtraerRC rebuilds the record with strRegistroControl to
 * compare it, so both must agree on its layout.
 */
#include "DKLIB_VAZO/clsPDF.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Comun/VUV_STR.h"
#include "Comun/clsFicTemporal.h"
#include "DKLIB_VAZO/Componente.h"
#include "DKLIB_VAZO/clsCompresorPkware.h"
#include "pdf417/Symbols.h"
#include "vb/CodePage.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace DKLIB_VAZO {

namespace {

constexpr int kLongitudRC = 100;
constexpr int kBloqueCopia = 5000;
// Nine characters, so in a record the type stands at positions 9 and 10 and the length field at 11
// to 19, with kFinRC at 97; booExtraerRC uses these offsets as plain numbers.
const QString kInicioRC = QStringLiteral("TZKCORVEL");
const QString kFinRC = QStringLiteral("TZK");

// Files of the user's settings folder that may hold tax data: readable by their owner only.
void SoloPropietario(const QString& ruta)
{
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// "###,###,###,##0": thousands grouped with ".", as the program writes them.
QString Miles(qint64 n)
{
    QString s = QString::number(n < 0 ? -n : n);
    // Works from the right, so an insertion does not move the positions still to come: 1234567
    // gets a point at 4, then at 1, and becomes 1.234.567.
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + s : s;
}

QString EnCarpetaWindows(const QString& nombre)
{
    return VUV_FIC::strComponerRuta(VUV_FIC::strDirectorioWindows(), nombre);
}

// Copies a file into the settings folder, owner-only; errors are passed over.
void CopiaPrivada(const QString& origen, const QString& nombre)
{
    const QString destino = EnCarpetaWindows(nombre);
    // QFile::copy refuses a destination that exists, so an earlier copy has to go first.
    QFile::remove(destino);
    if (QFile::copy(origen, destino))
        SoloPropietario(destino);
}

} // namespace

clsPDF::clsPDF()
{
    m_colTiposRC->Add(QStringLiteral("A0"), QStringLiteral("A0"));
    m_colTiposRC->Add(QStringLiteral("A1"), QStringLiteral("A1"));
    InicializarBloques();
}

clsPDF::~clsPDF()
{
    // After a failed booGenerar there is nothing to do here, as booCodificar has already deleted
    // its own bitmaps.
    if (m_booGenerado)
        Borrar();
}

void clsPDF::InicializarBloques()
{
    m_intNum_Bloques = 0;
    // Index 0 is a filler, so that symbol i has its name at index i.
    m_astrNF_Bloques = QStringList{QString()};
    m_intContador = 0;
    m_booGenerado = false;
}

QString clsPDF::strNF_Bloque(int16_t p_intInd) const
{
    if (p_intInd < 1 || p_intInd > m_intNum_Bloques || p_intInd >= m_astrNF_Bloques.size())
        return QString();
    return m_astrNF_Bloques[p_intInd];
}

void clsPDF::strNF_Origen(const QString& valor)
{
    m_strNF_Origen = valor.trimmed();
    if (m_strNF_Origen.isEmpty())
        return;
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("NF_ORIGEN"), vb::vbInformation), [&] {
        Borrar();
        m_booIniciado = true;
    });
}

void clsPDF::Borrar()
{
    // The bitmaps go before the reset, because InicializarBloques drops the names and the count
    // they are deleted by.
    if (booBorrarBMPsCreados)
        BorrarBitmaps();
    InicializarBloques();
}

void clsPDF::BorrarBitmaps()
{
    for (int i = 1; i <= m_intNum_Bloques && i < m_astrNF_Bloques.size(); ++i) {
        if (!m_astrNF_Bloques[i].isEmpty())
            VUV_FIC::booBorrarFichero(m_astrNF_Bloques[i]);
        m_astrNF_Bloques[i].clear();
    }
}

void clsPDF::EscribirLog(const QString& texto) const
{
    if (!m_booDebug)
        return;
    const QString ruta = EnCarpetaWindows(QStringLiteral("Tzk.log"));
    QFile log(ruta);
    // Asked before opening, since Append creates the file; the permissions are set only by the
    // call that creates it.
    const bool nuevo = !log.exists();
    if (!log.open(QIODevice::Append))
        return;
    if (nuevo)
        SoloPropietario(ruta);
    log.write(vb::CodePage::ToWindows1252(texto) + "\r\n");
}

bool clsPDF::booGenerar()
{
    bool generarRC = true;
    return booGenerar(generarRC);
}

// Goes through record, joined copy, compression, geometry and symbols, with a log line for each. A
// stage that fails makes the later ones be passed over, except that a failed joining falls back to
// the plain file. The value returned is m_booGenerado, set only after the last stage succeeds.
bool clsPDF::booGenerar(bool& p_booGenerarRC)
{
    InicializarBloques();
    m_booCopiaRC = false;
    const QString ini = VUV_FIC::strFicheroTzkINI();
    auto ajuste = [&](const char* clave, const char* porDefecto) {
        return VUV_FINI::strLeerValorINI(ini, QStringLiteral("PDF"), QString::fromLatin1(clave),
                                         QString::fromLatin1(porDefecto))
            .trimmed()
            .toUpper();
    };
    m_booDebug = ajuste("Debug", "N") == QLatin1String("S");
    m_booCopiaRC = ajuste("CopiaRC", "N") == QLatin1String("S");
    const QString tipo = ajuste("TipoRC", "A1") == QLatin1String("A0") ? QStringLiteral("A0") : QStringLiteral("A1");
    p_booGenerarRC = true;
    if (!m_booIniciado)
        return false;

    QString conRC;
    const bool ok = vb::Trap(
        Componente(),
        vb::ErrorHandler(QStringLiteral("Generar PDF"), vb::vbInformation, false,
                         [this](const std::exception&) { m_intError = 200; }),
        [&] {
            const QDateTime ahora = QDateTime::currentDateTime();
            EscribirLog(QStringLiteral("Proceso de codificación iniciado a las ") +
                        ahora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" del día ") +
                        ahora.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'));
            EscribirLog(QString());
            EscribirLog(QStringLiteral("  Generación de registro de control (RC): Sí."));
            EscribirLog(QStringLiteral("  Tipo de RC: ") + tipo);

            // Stays empty when no record could be built, and the compression is then skipped. When
            // the record exists but cannot be joined to the data, the plain file is compressed
            // instead, a form booExtraerRC also accepts, as data without a record.
            QString aComprimir;
            const QString registro = strRegistroControl(tipo, m_strNF_Origen);
            if (!registro.isEmpty()) {
                EscribirLog(QStringLiteral("  Generación del RC: Ok"));
                conRC = VUV_FIC::strNombreFicheroTemporal(QStringLiteral("PDF"));
                if (!conRC.isEmpty() && booAgregarRC(m_strNF_Origen, registro, conRC)) {
                    const qint64 original = QFileInfo(m_strNF_Origen).size();
                    const qint64 nuevo = QFileInfo(conRC).size();
                    EscribirLog(QStringLiteral("  RC agregado correctamente."));
                    EscribirLog(QStringLiteral("    Tamaño del fichero original:   ") + Miles(original) +
                                QStringLiteral(" bytes."));
                    EscribirLog(QStringLiteral("    Tamaño del fichero nuevo:      ") + Miles(nuevo) +
                                QStringLiteral(" bytes."));
                    EscribirLog(QStringLiteral("    Diferencia:                    ") + Miles(nuevo - original) +
                                QStringLiteral(" bytes."));
                    aComprimir = conRC;
                } else {
                    EscribirLog(QStringLiteral("  Error: No se pudo agregar el RC al principio del fichero origen."));
                    aComprimir = m_strNF_Origen;
                }
            } else {
                EscribirLog(QStringLiteral("  Generación del RC: Error"));
            }

            // Compressed in memory: the symbols are cut from it at once, with no work file to write
            // and delete.
            clsCompresorPkware compresor;
            QByteArray comprimido;
            if (!aComprimir.isEmpty() && compresor.bPKWCompressToBytes(aComprimir, comprimido)) {
                EscribirLog(QStringLiteral("  Fichero comprimido correctamente."));
                EscribirLog(QStringLiteral("    Tamaño del fichero comprimido: ") + Miles(comprimido.size()) +
                            QStringLiteral(" bytes."));
                if (SetupEncoder()) {
                    EscribirLog(QStringLiteral("  Funcion SetupEncoder: Ok"));
                    if (booCodificar(comprimido)) {
                        EscribirLog(QStringLiteral("  Funcion Codificación: Ok"));
                        m_booGenerado = true;
                    } else {
                        EscribirLog(QStringLiteral("  Funcion Codificación: Error"));
                    }
                } else {
                    EscribirLog(QStringLiteral("  Funcion SetupEncoder: Error"));
                }
            } else {
                EscribirLog(QStringLiteral("  Error: No se pudo comprimir correctamente el fichero."));
            }
        });
    // Outside the trap, so the joined copy is deleted after an error too.
    if (!conRC.isEmpty())
        VUV_FIC::booBorrarFichero(conRC);
    m_intContador = 0;
    if (!ok)
        return false;
    EscribirLog(QString());
    return m_booGenerado;
}

bool clsPDF::SetupEncoder()
{
    // Only tests that m_intFormato has a geometry; g is dropped here. booCodificar works it out
    // again without looking at the result, so this call has to come first.
    pdf417::Geometry g;
    if (!pdf417::GeometryFor(m_intFormato, g)) {
        m_intError = 20;
        return false;
    }
    return true;
}

// Split gives the byte count of each symbol's part, and the parts are cut one after another from
// the same buffer. The identifier is worked out once from the whole data and passed with every
// symbol. After a failure m_intNum_Bloques is 0, so strNF_Bloque gives "" for any index.
bool clsPDF::booCodificar(const QByteArray& p_bytComprimido)
{
    try {
        pdf417::Geometry g;
        pdf417::GeometryFor(m_intFormato, g);
        const QByteArray& datos = p_bytComprimido;
        const QByteArray id = pdf417::FileId(datos);
        QList<qsizetype> tamanos;
        if (!pdf417::Split(datos, g, id, m_intNum_Maximo_Bloques, tamanos)) {
            m_intError = 20;
            return false;
        }
        const int n = int(tamanos.size());
        if (n > m_intNum_Maximo_Bloques) {
            m_intError = 30;
            return false;
        }
        // Every image must be written: a missing one would leave a hole in the printed form. A
        // series that stops half-way takes the bitmaps it wrote with it, whoever keeps them otherwise.
        bool todas = n > 0;
        qsizetype desde = 0;
        for (int i = 1; todas && i <= n; ++i) {
            // Count and entry are set before the bitmap is written, so that BorrarBitmaps also
            // reaches one that fails half-way. The list needs i + 1 entries because of index 0:
            // two symbols make three entries.
            m_intNum_Bloques = int16_t(i);
            m_astrNF_Bloques.resize(i + 1);
            // A work file of the temporary folder, read into the pages and deleted: never synced.
            m_astrNF_Bloques[i] = Comun::clsFicTemporal().strCrear();
            if (m_astrNF_Bloques[i].isEmpty() || !pdf417::WriteBitmap(datos.mid(desde, tamanos[i - 1]), g, i, n, id,
                                                                      m_astrNF_Bloques[i], pdf417::BitmapFile::Scratch))
                todas = false;
            // With parts of 700 and 300 bytes, symbol 1 takes the bytes from 0 and symbol 2 those
            // from 700.
            desde += tamanos[i - 1];
        }
        if (!todas) {
            BorrarBitmaps();
            m_intNum_Bloques = 0;
        }
        return todas;
    } catch (const std::exception&) {
        m_intError = 200;
        BorrarBitmaps();
        m_intNum_Bloques = 0;
        return false;
    }
}

// Writes the record and then the data to destino, and judges the outcome by the file sizes. A
// record of the wrong length makes the result False, but the copy is still made.
bool clsPDF::booAgregarRC(const QString& origen, const QString& registro, const QString& destino)
{
    bool ok = true;
    if (registro.size() != kLongitudRC) {
        EscribirLog(QStringLiteral("Error: La longitud del registro RC no es correcto."));
        ok = false;
    }
    const bool copiado =
        vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booAgregarRC"), vb::vbInformation), [&] {
            VUV_FIC::booBorrarFichero(destino);
            QFile entrada(origen);
            QFile salida(destino);
            if (!entrada.open(QIODevice::ReadOnly))
                vb::Raise(QFileInfo::exists(origen) ? vb::errPathFileAccess : vb::errFileNotFound);
            if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
                vb::Raise(vb::errPathFileAccess);
            salida.write(vb::CodePage::ToWindows1252(registro));
            for (;;) {
                // An empty read means either the end or a read error; the size test after the trap
                // tells them apart.
                const QByteArray bloque = entrada.read(kBloqueCopia);
                if (bloque.isEmpty())
                    break;
                if (salida.write(bloque) != bloque.size())
                    vb::Raise(vb::errPathFileAccess);
            }
        });
    // Both files were closed on leaving the lambda, so the sizes are final. A source of 12345
    // bytes must give 12445, the record taking one byte per character in Windows-1252; a short
    // write of the record also shows here.
    if (!copiado || QFileInfo(origen).size() + kLongitudRC != QFileInfo(destino).size()) {
        EscribirLog(QStringLiteral("  Error: La longitud del fichero PDF codificado no es la esperada."));
        ok = false;
    }
    if (m_booCopiaRC) {
        CopiaPrivada(origen, QStringLiteral("TZKPDF_SIN_RC.TXT"));
        CopiaPrivada(destino, QStringLiteral("TZKPDF_CON_RC.TXT"));
    }
    return ok;
}

// Pads to nine digits: 12345 gives 000012345. A longer number is not cut, so 1000000000 gives ten
// digits and strConstruirRegistro then refuses the record for its length.
QString clsPDF::strCampoNumerico(int64_t valor)
{
    return QString::number(valor < 0 ? -valor : valor).rightJustified(9, QLatin1Char('0'));
}

// Sets the three counts afresh for the bytes given, so a caller that reads in pieces adds them up
// itself. It compares single bytes, and an accented vowel therefore counts in no class.
void clsPDF::lngVocales(const QByteArray& linea, int32_t& vocales, int32_t& digitos, int32_t& blancos)
{
    vocales = digitos = blancos = 0;
    for (char c : linea) {
        switch (c) {
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U':
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
            ++vocales;
            break;
        case ' ':
            ++blancos;
            break;
        default:
            if (c >= '0' && c <= '9')
                ++digitos;
        }
    }
}

bool clsPDF::booExisteTipoRC(const QString& tipo) const
{
    return m_colTiposRC->Contains(tipo);
}

// Joins the fields, emptying campos, and fills with blanks up to 100 characters between the marks:
// type A1 has 9 + 38 + 50 + 3, type A0 has 9 + 11 + 77 + 3.
QString clsPDF::strConstruirRegistro(QStringList& campos, int longitudDatos)
{
    QString datos;
    while (!campos.isEmpty())
        datos += campos.takeFirst();
    if (datos.size() != longitudDatos) {
        Componente().MsgBox(QStringLiteral("Error de longitud en el área de datos al generar el registro de control."),
                            vb::vbCritical);
        return QString();
    }
    const qsizetype blancos = kLongitudRC - kInicioRC.size() - datos.size() - kFinRC.size();
    const QString registro = kInicioRC + datos + QString(std::max<qsizetype>(0, blancos), QLatin1Char(' ')) + kFinRC;
    if (registro.size() != kLongitudRC) {
        Componente().MsgBox(QStringLiteral("Error al crear el registro de control del código de barras."),
                            vb::vbCritical);
        return QString();
    }
    return registro;
}

// Builds the record from the file's size and, for A1, its counts of vowels, digits and blanks. The
// text depends on the type and the contents alone, not on the name or the date, which is what lets
// booExtraerRC compare it.
QString clsPDF::strRegistroControl(const QString& p_strTipo, const QString& p_strFichero)
{
    return vb::Trap(
        Componente(), vb::ErrorHandler(QStringLiteral("strRegistroControl"), vb::vbInformation), QString(), [&] {
            if (!VUV_FIC::booExisteFichero(p_strFichero)) {
                Componente().MsgBox(QStringLiteral("No se encuentra el archivo '") + p_strFichero +
                                        QStringLiteral("'."),
                                    vb::vbExclamation, QStringLiteral("strRegistroControl"));
                return QString();
            }
            const QString ruta = win::NativePath(p_strFichero);
            QStringList campos{p_strTipo, strCampoNumerico(QFileInfo(ruta).size())};
            // Two characters of type plus nine per number: 11 with the size alone, 38 with the
            // three counts as well. Another type leaves 0, which the fields cannot match, so no
            // record is made.
            int longitud = 0;
            if (p_strTipo == QLatin1String("A0")) {
                longitud = 11;
            } else if (p_strTipo == QLatin1String("A1")) {
                longitud = 38;
                // Line ends count in no class, so the counts of the whole file are those of its lines.
                QFile f(ruta);
                if (!f.open(QIODevice::ReadOnly))
                    vb::Raise(vb::errPathFileAccess);
                int32_t vocales = 0, digitos = 0, blancos = 0;
                for (;;) {
                    // Read in pieces of 65536 bytes to keep large files out of memory; where a
                    // piece ends changes no count, as each byte is classed on its own.
                    const QByteArray trozo = f.read(1 << 16);
                    if (trozo.isEmpty())
                        break;
                    int32_t v, d, b;
                    lngVocales(trozo, v, d, b);
                    vocales += v;
                    digitos += d;
                    blancos += b;
                }
                campos << strCampoNumerico(vocales) << strCampoNumerico(digitos) << strCampoNumerico(blancos);
            }
            const QString registro = strConstruirRegistro(campos, longitud);
            if (registro.size() != kLongitudRC) {
                Componente().MsgBox(QStringLiteral("No se pudo generar el registro de control del PDF"),
                                    vb::vbCritical);
                return QString();
            }
            return registro;
        });
}

// Strips first and checks afterwards, since the length and the counts are those of the data
// without the record. The temporary file is left to the caller, also after codes F, L and V, as
// nothing here deletes it.
bool clsPDF::booExtraerRC(const QString& p_strFicheroConRC, QString& p_strFicheroSinRC, QString& p_strCodigoError)
{
    p_strCodigoError.clear();
    p_strFicheroSinRC.clear();
    bool resultado = false;
    const bool sinFallo =
        vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("booExtraerRC"), vb::vbInformation), [&] {
            if (!VUV_FIC::booExisteFichero(p_strFicheroConRC)) {
                Componente().MsgBox(QStringLiteral("No se encontró el fichero para extraer el RC: '") +
                                        p_strFicheroConRC + QStringLiteral("'."),
                                    vb::vbExclamation);
                p_strCodigoError = QStringLiteral("-");
                return;
            }
            p_strFicheroSinRC = VUV_FIC::strNombreFicheroTemporal(QStringLiteral("LPDF"));
            const qint64 tamano = QFileInfo(win::NativePath(p_strFicheroConRC)).size();
            // A file shorter than a record can have none, so nothing is taken off: 99 bytes give
            // 0, 100 bytes give 100.
            const int32_t n = tamano >= kLongitudRC ? kLongitudRC : 0;
            QString rc;
            if (!VUV_FIC::booExtraerCadenaFichero(p_strFicheroConRC, p_strFicheroSinRC, n, rc)) {
                p_strCodigoError = QStringLiteral("C");
                return;
            }
            if (tamano == 0) {
                resultado = true;
                return;
            }
            // Both marks are needed. Data without them has lost its first 100 bytes in the copy
            // above if it had that many, so the file is written again with nothing taken off.
            if (rc.left(9) != kInicioRC || rc.mid(97, 3) != kFinRC) {
                // No record: the data is the whole file.
                if (VUV_FIC::booExtraerCadenaFichero(p_strFicheroConRC, p_strFicheroSinRC, 0, rc))
                    resultado = true;
                else
                    p_strCodigoError = QStringLiteral("C");
                return;
            }
            const QString tipo = rc.mid(9, 2);
            if (!booExisteTipoRC(tipo)) {
                p_strCodigoError = QStringLiteral("F");
                return;
            }
            const QString longitud = rc.mid(11, 9);
            // Tested before toLongLong, which gives 0 for text it cannot read; a damaged field
            // would then count as a length and not give code F.
            if (!VUV_STR::booTodoDigitos(longitud)) {
                p_strCodigoError = QStringLiteral("F");
                return;
            }
            if (QFileInfo(win::NativePath(p_strFicheroSinRC)).size() != longitud.toLongLong()) {
                p_strCodigoError = QStringLiteral("L");
                return;
            }
            // Compares all 100 characters with a record rebuilt from the stripped file, so a
            // changed number of vowels, digits or blanks in A1 data shows even when the length is
            // right. A record that cannot be built is "" and also gives V.
            if (strRegistroControl(tipo, p_strFicheroSinRC) != rc) {
                p_strCodigoError = QStringLiteral("V");
                return;
            }
            resultado = true;
        });
    if (!sinFallo) {
        p_strCodigoError = QStringLiteral("-");
        return false;
    }
    return resultado;
}

} // namespace DKLIB_VAZO
