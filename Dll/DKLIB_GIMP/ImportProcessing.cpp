/*
 * Turns lines of a data file into keyed records linked to their parents and logs those that end
 * with errors. Iniciar has to run first, since it copies the entities and resets the keys,
 * counters and kept records. NuevoRegistro then gives a record its key, booAsociarDato gathers the
 * values of its ancestors, and AlmacenarDato keeps it in mcolDatos, from which
 * ObtenerDatosImportacion later rebuilds the chain. The file reader shares no state with the run;
 * it cuts lines out of a buffer that it refills as needed.
 */
#include "DKLIB_GIMP/ImportProcessing.h"

#include "Comun/VUV_FIC.h"
#include "Comun/VUV_STR.h"
#include "DKLIB_GIMP/clsDatoImp.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DKLIB_GIMP {

void ImportProcessing::Iniciar(const vb::Collection& p_colEntidades, const QString& p_strFicheroLog)
{
    mcolDatos = vb::Collection::New();
    lngRegistrosLog = 0;
    booErroresRevisar = false;
    booLogFallido = false;
    mbooExiste = false;
    mbooHayDatos = false;
    m_lngContador = 0;
    m_strFicheroLog = p_strFicheroLog;
    m_entidades.clear();
    for (int i = 1; i <= p_colEntidades.Count(); ++i) {
        const auto e = vb::ToObjectAs<clsEntidad>(p_colEntidades.Item(i));
        Entidad d;
        if (e) {
            d.strNombre = e->strNombre;
            d.strTipoRegistro = e->strTipoRegistro.trimmed().toUpper();
            d.strMensajeRechazo = e->strMensajeRechazo;
            d.booTienePadre = e->strPadre != e->strNombre;
            // The collection counts from 1 and m_entidades from 0, hence the subtraction.
            if (d.booTienePadre)
                d.lngPadre = p_colEntidades.IndexOf(e->strPadre) - 1;
        }
        // Added even when the item is no clsEntidad, so that positions here stay those of the
        // manager's collection.
        m_entidades.push_back(d);
    }
    m_claves.assign(m_entidades.size(), QString());
    colContadores.assign(m_entidades.size(), Contadores{});
    if (!m_strFicheroLog.isEmpty()) {
        const QFileInfo log(m_strFicheroLog);
        // exists() is False for a link whose target is gone, so isSymLink is asked too and the
        // link itself gets deleted.
        if ((log.exists() || log.isSymLink()) && !VUV_FIC::booBorrarFichero(m_strFicheroLog))
            booLogFallido = true;
    }
}

int ImportProcessing::lngEntidadDeFormato(const QString& p_strFormato) const
{
    // Normalised the same way as strTipoRegistro in Iniciar; the comparison is exact after that.
    const QString formato = p_strFormato.trimmed().toUpper();
    for (size_t i = 0; i < m_entidades.size(); ++i)
        if (m_entidades[i].strTipoRegistro == formato)
            return int(i);
    return -1;
}

// With a parent and a child entity, the lines parent, child, child, parent get K_1, K_2, K_3 and
// K_4; both children receive K_1 as parent key. The counter also advances for records that are
// rejected later, so kept keys may have gaps.
void ImportProcessing::NuevoRegistro(int i, QString& p_strClave, QString& p_strClavePadre)
{
    const Entidad& e = m_entidades.at(size_t(i));
    ++m_lngContador;
    p_strClave = QStringLiteral("K_") + QString::number(m_lngContador);
    p_strClavePadre.clear();
    if (e.booTienePadre && e.lngPadre >= 0)
        p_strClavePadre = m_claves[size_t(e.lngPadre)];
    // Set before validation: a child that follows a rejected parent points to that parent.
    m_claves[size_t(i)] = p_strClave;
}

bool ImportProcessing::booAsociarDato(vb::Collection& p_colDatos, int i, const vb::CollectionPtr& p_colMac) const
{
    // The record's own values go in before the ancestors are checked, so after a False the
    // collection is partly filled.
    p_colDatos.Add(vb::ToVariant(p_colMac), m_entidades.at(size_t(i)).strNombre);
    const Entidad* e = &m_entidades[size_t(i)];
    while (e->booTienePadre) {
        if (e->lngPadre < 0)
            return false;
        const QString& clave = m_claves[size_t(e->lngPadre)];
        // m_claves also holds keys of records that were not kept. If parent K_4 was rejected, its
        // child K_5 fails here instead of being attached to an earlier parent K_1.
        if (clave.isEmpty() || !mcolDatos->Contains(clave))
            return false;
        const auto dato = vb::ToObjectAs<clsDatoImp>(mcolDatos->Item(clave));
        if (!dato)
            return false;
        p_colDatos.Add(vb::ToVariant(dato->colMac), dato->strEntidad);
        e = &m_entidades[size_t(e->lngPadre)];
    }
    return true;
}

void ImportProcessing::AlmacenarDato(const vb::CollectionPtr& p_colMac, int i, const QString& p_strClave,
                                     const QString& p_strClavePadre)
{
    auto dato = std::make_shared<clsDatoImp>();
    // The collection is shared, not copied: later changes through the caller's pointer show in the
    // kept item.
    dato->colMac = p_colMac;
    dato->strClave = p_strClave;
    dato->strClavePadre = p_strClavePadre;
    dato->strEntidad = m_entidades.at(size_t(i)).strNombre;
    mcolDatos->Add(vb::ToVariant(std::static_pointer_cast<vb::Object>(dato)), p_strClave);
}

QByteArray ImportProcessing::EntradaLog(int64_t p_lngNumero, const QString& p_strRegistro,
                                        const vb::Collection& p_colErrores)
{
    // The record line and a line of one blank come first, then one starred line for each error,
    // then another line of one blank that separates the entries.
    QString texto = VUV_STR::strJustificar(QString::number(p_lngNumero), VUV_STR::kTipoTexto, VUV_STR::kAlinDerecha, 7) +
                    QStringLiteral("  ") + p_strRegistro + QStringLiteral("\r\n \r\n");
    for (int k = 1; k <= p_colErrores.Count(); ++k)
        texto += QStringLiteral("          * ") + p_colErrores.ItemText(k) + QStringLiteral("\r\n");
    texto += QStringLiteral(" \r\n");
    return vb::CodePage::ToWindows1252(texto);
}

void ImportProcessing::RegistrarErrores(const QString& p_strRegistro, vb::Collection& p_colErrores)
{
    ++lngRegistrosLog;
    // The counter rises before this test, so it goes on counting past the limit: record 500 is
    // written, record 501 is only counted. After one failed write no further entry is tried.
    if (lngRegistrosLog <= kMaximoLog && !m_strFicheroLog.isEmpty() && !booLogFallido) {
        QFile log(m_strFicheroLog);
        const QByteArray entrada = EntradaLog(lngRegistrosLog, p_strRegistro, p_colErrores);
        // QFile buffers its writes, so a full disk may show only at the flush; a short write
        // counts as a failure as well.
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(entrada) != entrada.size() || !log.flush())
            booLogFallido = true;
    }
    p_colErrores.Clear();
}

// Follows the parent keys stored in the items, because m_claves only knows the last record of each
// entity. If K_1 and K_3 are parents and K_2 is a child of K_1, K_2 still leads to K_1 here.
void ImportProcessing::ObtenerDatosImportacion(vb::Collection& p_colDatos, const clsDatoImp& p_objDato) const
{
    p_colDatos.Add(vb::ToVariant(p_objDato.colMac), p_objDato.strEntidad);
    QString clave = p_objDato.strClavePadre;
    while (!clave.isEmpty()) {
        const auto padre = vb::ToObjectAs<clsDatoImp>(mcolDatos->Item(clave));
        if (!padre)
            break;
        p_colDatos.Add(vb::ToVariant(padre->colMac), padre->strEntidad);
        clave = padre->strClavePadre;
    }
}

QString ImportProcessing::strTextoAvance(int64_t p_lngLeidos, int64_t p_lngTamano)
{
    const QString mascara = QStringLiteral("###,###,###,###,##0");
    return vb::FormatNumber(double(p_lngLeidos), mascara) + QStringLiteral(" / ") +
           vb::FormatNumber(double(p_lngTamano), mascara) + QStringLiteral(" Bytes.");
}

QString ImportProcessing::strPorcentaje(int64_t p_lngLeidos, int64_t p_lngTamano)
{
    // An empty file counts as fully read, which also avoids a division by zero.
    const double parte = p_lngTamano > 0 ? double(p_lngLeidos) / double(p_lngTamano) : 1.0;
    // Rounded to four decimals before the mask shows two: 1 of 3 bytes gives 33.3333, shown with
    // the decimals 33.
    const double porcentaje = std::round(parte * 100.0 * 10000.0) / 10000.0;
    return vb::FormatNumber(porcentaje, QStringLiteral("###,###,###,##0.00")) + QStringLiteral("%");
}

// ---- ImportFileReader ----------------------------------------------------------------------------

bool ImportFileReader::Abrir(const QString& p_strFichero)
{
    // Everything left from an earlier file is reset, so one reader can take several files in turn,
    // with Cerrar called between them.
    m_fichero.setFileName(p_strFichero);
    m_buffer.clear();
    m_posicion = 0;
    m_fin = false;
    return m_fichero.open(QIODevice::ReadOnly);
}

// Moves the unread bytes, so positions and pointers into the buffer taken before the call no
// longer hold; m_posicion is 0 after a refill.
bool ImportFileReader::Rellenar()
{
    if (m_fin)
        return false;
    // The bytes not read yet move to the front and the next part of the file is read behind them, in
    // the same buffer: no buffer is made anew for each part.
    constexpr qsizetype kTrozo = 1 << 16;
    // With 65536 bytes in the buffer and m_posicion at 65500, 36 bytes move to the front and the
    // next part starts at index 36.
    const qsizetype resto = m_buffer.size() - m_posicion;
    if (resto > 0 && m_posicion > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_posicion, size_t(resto));
    m_posicion = 0;
    m_buffer.resize(resto + kTrozo);
    const qint64 leidos = m_fichero.read(m_buffer.data() + resto, kTrozo);
    // Cuts the buffer back to the bytes really read; a read error returns -1 and is treated like
    // the end of the file.
    m_buffer.resize(resto + std::max<qint64>(leidos, 0));
    if (leidos <= 0) {
        m_fin = true;
        return false;
    }
    return true;
}

bool ImportFileReader::AtEnd() const
{
    // Asking the file as well means that an empty file, or one whose last line has its end mark,
    // yields no extra empty line.
    return m_posicion >= m_buffer.size() && (m_fin || m_fichero.atEnd());
}

QString ImportFileReader::LeerLinea()
{
    qsizetype fin = -1;
    qsizetype desde = m_posicion;
    for (;;) {
        const char* bytes = m_buffer.constData();
        for (qsizetype k = desde; k < m_buffer.size(); ++k)
            if (bytes[k] == '\r' || bytes[k] == '\n') {
                fin = k;
                break;
            }
        if (fin >= 0)
            break;
        // Kept as a distance from the start of the line, since Rellenar shifts the bytes. The
        // search then resumes behind the part already searched instead of repeating it.
        desde = m_buffer.size() - m_posicion;
        if (!Rellenar())
            break;
        desde += m_posicion;
    }
    // The line is decoded where it lies in the buffer, without a copy of its bytes.
    const qsizetype hasta = fin < 0 ? m_buffer.size() : fin;
    // Has to be decoded before the Rellenar below, which overwrites these bytes.
    const QString linea =
        vb::CodePage::FromWindows1252(QByteArray::fromRawData(m_buffer.constData() + m_posicion, hasta - m_posicion));
    // The last line has no end mark. With nothing left to read this returns an empty text, so
    // callers ask AtEnd first.
    if (fin < 0) {
        m_posicion = m_buffer.size();
        return linea;
    }
    m_posicion = fin + 1;
    if (m_buffer.at(fin) == '\r') {
        // The CR may be the last byte of the buffer with its LF still in the file. Without this
        // refill the LF would be taken as an additional empty line by the next call.
        if (m_posicion >= m_buffer.size())
            Rellenar();
        // Checked again because the refill finds nothing when the file ends in CR.
        if (m_posicion < m_buffer.size() && m_buffer.at(m_posicion) == '\n')
            ++m_posicion;
    }
    return linea;
}

void ImportFileReader::Cerrar()
{
    m_fichero.close();
}

} // namespace DKLIB_GIMP
