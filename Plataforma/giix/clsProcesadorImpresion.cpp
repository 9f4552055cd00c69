/*
 * Turns print definitions held in database tables into composed record files, and draws those
 * files on a printer or into a PDF document. The processor and the documents it creates share one
 * state object, which holds the language, page definitions, messages, list of temporary files and
 * open print job. Initialisation must succeed before a document can be created. A composed file
 * holds only values and pictures by field counter, so drawing looks each page up again in the
 * shared definitions for positions, fonts and literals. Ending the open job and deleting the
 * temporary files are separate calls, made after the printing.
 */
#include "giix/clsProcesadorImpresion.h"

#include "dao/Database.h"
#include "forms/Application.h"
#include "forms/Printer.h"
#include "giix/Definiciones.h"
#include "giix/FicheroCompuesto.h"
#include "giix/Mensajes.h"
#include "giix/clsCampoImpresion.h"
#include "giix/clsListadoImpresion.h"
#include "giix/clsPaginaImpresion.h"
#include "pdf/clsDocumentoPDF.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cmath>

namespace giix {

// What the processor shares with its documents.
struct EstadoProcesador {
    // Goes false at the start of booInicializar and true only at its end, so a failed call also
    // disables a processor that worked before.
    bool inicializado = false;
    QString idioma;
    QString documento;
    QString carpetaImagenes;
    QString programa;
    int revision = 0;
    QHash<QString, PaginaImpresion> paginas; // by code in capitals
    QHash<QString, QPair<QString, QString>> mensajes; // Spanish and Basque text by code
    QStringList ficheros;                    // composed files of the documents
    // It lives in the shared state, so any document can continue or end a job that another one
    // began.
    std::unique_ptr<forms::Printer> trabajo; // the job that one-document printing keeps open
    vb::Componente componente = vb::Componente::De(QStringLiteral("GIIX"));

    // The message of that code in the job's language, "%1" and "%2" replaced.
    void Mensaje(const char* codigo, const QString& a1, const QString& a2 = QString()) const;
};

namespace {

// What the library says when its message table could not be read.
QString mensajeSinTabla(const QString& codigo)
{
    // These texts stand in for any code that the loaded messages do not contain, also when the
    // table itself was read.
    if (codigo == QLatin1String(kMensajeTablaInexistente))
        return QStringLiteral("No se encuentra la tabla '%1' de las definiciones de impresión.");
    if (codigo == QLatin1String(kMensajeCarpetaInexistente))
        return QStringLiteral("No se encuentra la carpeta de imágenes '%1'.");
    // The code takes the only "%1" here, so the arguments that Mensaje receives do not appear in
    // this text.
    return QStringLiteral("Error de impresión (%1).").arg(codigo);
}

// Letters per inch of the grid that picture corners fall on, and pixels per inch of a picture.
constexpr double kRejillaImagen = 100.0;
constexpr double kPixelesPorPulgada = 300.0;
constexpr double kMmPorPulgada = 25.4;
// Turns line thickness from points into millimetres: a size of 1 gives about 0.35 mm.
constexpr double kMmPorPunto = 25.4 / 72.0;

// The picture as 1 bit a pixel, black where it is darker than mid grey, with the colour table black
// then white (which the PDF writer keeps as a 1-bit image).
QImage monocromo(const QImage& origen)
{
    // A picture of one black and one white colour already is one: only its colour table is put in
    // order (the barcode bitmaps, and every picture read back from a composed file).
    if ((origen.format() == QImage::Format_Mono || origen.format() == QImage::Format_MonoLSB) &&
        origen.colorCount() == 2) {
        // Both colours are judged with the same limit of 128 as the grey pixels further down. When
        // both fall on the same side, the picture goes through the grey conversion instead.
        const bool negro0 = qGray(origen.color(0)) < 128, negro1 = qGray(origen.color(1)) < 128;
        if (negro0 != negro1) {
            QImage mono = origen.convertToFormat(QImage::Format_Mono);
            // When index 0 is the light colour, the bits are flipped before the table is replaced;
            // otherwise the picture would come out as a negative.
            if (!negro0)
                mono.invertPixels();
            mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
            return mono;
        }
    }
    const QImage gris = origen.convertToFormat(QImage::Format_Grayscale8);
    QImage mono(gris.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // A new QImage has undefined contents, so every pixel is first set to index 1, white. The loop
    // then only has to clear the dark ones.
    mono.fill(1);
    const int ancho = gris.width(), alto = gris.height();
    for (int y = 0; y < alto; ++y) {
        const uchar* g = gris.constScanLine(y);
        uchar* m = mono.scanLine(y);
        // Each byte holds eight pixels, the leftmost in the highest bit. Pixel x = 10 is in byte 1
        // under mask 0x80 >> 2 = 0x20, and clearing that bit makes it black.
        for (int x = 0; x < ancho; ++x)
            if (g[x] < 128)
                m[x >> 3] &= uchar(~(0x80 >> (x & 7)));
    }
    return mono;
}

// The picture as PNG bytes in memory, the format that booDibujar expects when it loads a field's
// picture.
QByteArray png(const QImage& imagen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// The print value of a field: counter 12 is looked up as "K_12". A missing key and a null value
// both give an empty text, so callers can't tell them apart.
QString valorDe(const vb::Collection& valores, int contador)
{
    const QString clave = QStringLiteral("K_%1").arg(contador);
    if (!valores.Contains(clave))
        return QString();
    const QVariant& v = valores.Item(clave);
    return v.isNull() || !v.isValid() ? QString() : vb::CStr(v);
}

// The data of list `id` in the list data of a page; null when it has none.
vb::CollectionPtr datosLista(const vb::CollectionPtr& listas, const QString& id)
{
    // A field that belongs to no list has a blank id and gets null here, which makes AnadirHoja
    // fall back to the print values.
    if (!listas || id.isEmpty() || !listas->Contains(id))
        return nullptr;
    return vb::ToCollection(listas->Item(id));
}

// The rows (DATOS) or totals (TOTALES) of a list's data; null when missing.
vb::CollectionPtr parteLista(const vb::CollectionPtr& datos, const char* parte)
{
    const QString clave = QString::fromLatin1(parte);
    if (!datos || !datos->Contains(clave))
        return nullptr;
    return vb::ToCollection(datos->Item(clave));
}

// The text of a value, empty for null or invalid ones, which never reach CStr.
QString textoValor(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : vb::CStr(v);
}

// The line of a row: its item under the detail field's key, else its only item.
QString lineaFila(const QVariant& fila, const QString& clave)
{
    // A row may be a plain value instead of a collection; its own text is then the line.
    const vb::CollectionPtr c = vb::ToCollection(fila);
    if (!c)
        return textoValor(fila);
    if (c->Contains(clave))
        return textoValor(c->Item(clave));
    // With several items and none under the key there is no telling which is the line, so it stays
    // empty. The row still gets its record.
    return c->Count() == 1 ? textoValor(c->Item(1)) : QString();
}

// The rows a sheet of an annex list holds: LINEAS_ANEXO, or every row when that is not above 0.
int filasPorHoja(const ListaImpresion& lista, int filas)
{
    // The result is at least 1, so booComponerPaginaAnexo can divide by it.
    return lista.lineasAnexo > 0 ? lista.lineasAnexo : std::max(1, filas);
}

} // namespace

void EstadoProcesador::Mensaje(const char* codigo, const QString& a1, const QString& a2) const
{
    const QString c = QString::fromLatin1(codigo);
    QString texto;
    if (mensajes.contains(c)) {
        const auto& t = mensajes.value(c);
        // A language beginning with E, in either case, takes the Basque text; any other, a blank
        // one included, takes the Spanish.
        texto = idioma.startsWith(QLatin1Char('E'), Qt::CaseInsensitive) ? t.second : t.first;
    } else {
        texto = mensajeSinTabla(c);
    }
    // Both arguments go in with a single call, so a "%2" that happens to be inside the first one,
    // such as a path, is not replaced. Texts without placeholders are left as they are.
    texto = texto.contains(QLatin1String("%2")) ? texto.arg(a1, a2) : texto.contains(QLatin1String("%1")) ? texto.arg(a1) : texto;
    // Every message of the library's table tells what could not be found, read or written.
    componente.MsgBox(texto, vb::vbCritical);
}

// Every object starts with a state of its own; objCrearDocumento replaces it with the processor's.
clsProcesadorImpresion::clsProcesadorImpresion() : m_estado(std::make_shared<EstadoProcesador>()) {}

// Releases only this object's share of the state. The composed file stays on disk for Terminar to
// delete.
clsProcesadorImpresion::~clsProcesadorImpresion() = default;

bool clsProcesadorImpresion::booInicializar(dao::Database& p_objBD, const QString& p_strIdioma,
                                            const QString& p_strDocumento, const QString& p_strCarpetaImagenes,
                                            const QString& p_strPrograma, int, int, int p_intRevision,
                                            const QString& p_strTablaDocumentos, const QString& p_strTablaPaginas,
                                            const QString& p_strTablaCampos, const QString& p_strTablaListas,
                                            const QString& p_strTablaMensajes, const QString& p_strTablaPartidas)
{
    EstadoProcesador& e = *m_estado;
    e.inicializado = false;
    e.idioma = p_strIdioma.trimmed();
    e.documento = p_strDocumento.trimmed();
    e.carpetaImagenes = win::NativePath(p_strCarpetaImagenes);
    e.programa = p_strPrograma.trimmed();
    e.revision = p_intRevision;
    // Its boxes are the program's: titled as the program's own.
    e.componente = vb::Componente::De(e.programa.isEmpty() ? QStringLiteral("GIIX") : e.programa);
    // Only messages and pages are dropped. The list of composed files survives a second
    // initialisation, so Terminar still deletes those of earlier documents.
    e.mensajes.clear();
    e.paginas.clear();

    // The messages are read before anything is checked, so that the failures below can be told in
    // the table's own words and in the job's language.
    if (p_objBD.FindTableDef(p_strTablaMensajes)) {
        // A "]" in the name would end the bracketed identifier early, so it is taken out.
        auto rs = p_objBD.OpenRecordset(QStringLiteral("SELECT [CODIGO], [DES_CAS], [DES_EUS] FROM [%1]")
                                            .arg(QString(p_strTablaMensajes).remove(QLatin1Char(']'))),
                                        dao::dbOpenSnapshot, dao::dbForwardOnly);
        // The columns are read by their position in the SELECT. If a code is repeated, the last
        // row read wins.
        for (; !rs->Eof(); rs->MoveNext())
            e.mensajes.insert(rs->Value(0).toString().trimmed(), {rs->Value(1).toString(), rs->Value(2).toString()});
    }
    // Stops at the first table that is missing or has a blank name, so one call shows one message.
    // The documents and items tables are only checked for existence here.
    for (const QString& tabla : {p_strTablaDocumentos, p_strTablaPaginas, p_strTablaCampos, p_strTablaListas,
                                 p_strTablaMensajes, p_strTablaPartidas})
        if (tabla.trimmed().isEmpty() || !p_objBD.FindTableDef(tabla)) {
            e.Mensaje(kMensajeTablaInexistente, tabla);
            return false;
        }
    const QFileInfo carpeta(e.carpetaImagenes);
    if (e.carpetaImagenes.trimmed().isEmpty() || !carpeta.isDir()) {
        // The message shows the path as the caller gave it, not its native form.
        e.Mensaje(kMensajeCarpetaInexistente, p_strCarpetaImagenes);
        return false;
    }
    e.paginas = LeerPaginas(p_objBD, e.documento, p_strTablaPaginas, p_strTablaCampos, p_strTablaListas);
    e.inicializado = true;
    return true;
}

std::shared_ptr<clsProcesadorImpresion> clsProcesadorImpresion::objCrearDocumento(const QString& p_strCopia,
                                                                                  const QString& p_strReferencia,
                                                                                  bool, const QString&,
                                                                                  const vb::CollectionPtr&)
{
    if (!m_estado->inicializado)
        return nullptr;
    // The document gets its own temporary file, so several documents can be composed side by side.
    const QString fichero = win::TempFileName(win::TempFolder(), QStringLiteral("GIX"));
    if (fichero.isEmpty())
        return nullptr;
    auto doc = std::make_shared<clsProcesadorImpresion>();
    // Sharing the state, not copying it, means that a later booInicializar also changes the
    // language and the page definitions of documents already created.
    doc->m_estado = m_estado;
    doc->m_booDocumento = true;
    doc->m_strFichero = fichero;
    // Listed before it is written, so Terminar also removes it if the write below fails.
    m_estado->ficheros << fichero;
    const QString registro = RegistroPropiedades(
        QStringLiteral("DOC"), {{QStringLiteral("MODELO"), m_estado->documento},
                                {QStringLiteral("COPIA"), p_strCopia},
                                {QStringLiteral("REF"), p_strReferencia},
                                {QStringLiteral("IDIOMA"), m_estado->idioma},
                                {QStringLiteral("FORMATO"), QString::number(kFormatoFichero)},
                                {QStringLiteral("REVISION"), QString::number(m_estado->revision)}});
    QFile f(fichero);
    const QByteArray bytes = vb::CodePage::ToWindows1252(registro + QStringLiteral("\r\n"));
    // Truncating makes the DOC record the start of the file, and AnadirHoja appends after it. The
    // flush brings out write errors that buffering would hide until the file closes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        return nullptr;
    return doc;
}

bool clsProcesadorImpresion::booConfigurarSalida(QString&, QString& p_strFicheroPDF, bool& p_booImpresionNormal,
                                                 bool& p_booImpresionPDF, bool&)
{
    // Exactly one of the two outputs is switched on, and a name made only of spaces counts as
    // none. The printer name and the last flag are left untouched.
    p_booImpresionPDF = !p_strFicheroPDF.trimmed().isEmpty();
    p_booImpresionNormal = !p_booImpresionPDF;
    return true;
}

// Only checks the PDF document and does not keep it: booImprimirPDF receives it again with each
// call.
bool clsProcesadorImpresion::booAsignarDocumentoPDF(const std::shared_ptr<pdf::clsDocumentoPDF>& p_objDocPDF,
                                                    const QString&)
{
    if (!p_objDocPDF)
        return false;
    if (!p_objDocPDF->booAbierto()) {
        m_estado->Mensaje(kMensajePDFNoEscribible, p_objDocPDF->strFichero());
        return false;
    }
    return true;
}

// Covers the files of every document that shares this state, so none of them can be printed
// afterwards. It does not end an open print job; FinalizarImpresion does that.
void clsProcesadorImpresion::Terminar()
{
    for (const QString& f : std::as_const(m_estado->ficheros))
        QFile::remove(f);
    // With the list empty, a second call deletes nothing.
    m_estado->ficheros.clear();
}

const PaginaImpresion* clsProcesadorImpresion::PaginaQueComponer(const QString& p_strPagina) const
{
    // A processor that is not a document, or a document already closed, gets null without a
    // message.
    if (!m_booDocumento || m_booCerrada)
        return nullptr;
    const EstadoProcesador& e = *m_estado;
    // The keys are in capitals, so " p1 " finds page "P1".
    const auto pagina = e.paginas.constFind(p_strPagina.trimmed().toUpper());
    if (pagina == e.paginas.cend()) {
        e.Mensaje(kMensajePaginaNoDefinida, p_strPagina, e.documento);
        return nullptr;
    }
    // The pointer leads into the shared table and holds only until booInicializar clears or
    // replaces it. Callers use it at once and do not store it.
    return &*pagina;
}

bool clsProcesadorImpresion::booComponerPagina(const vb::Collection& p_colValores, const QString& p_strPagina,
                                               const QString& p_strTitulo, bool, const vb::CollectionPtr& p_colListas, bool)
{
    const PaginaImpresion* pagina = PaginaQueComponer(p_strPagina);
    if (!pagina)
        return false;
    // Sheet 0 without annex paging takes all rows of each list. A failed write leaves as an
    // exception, so true means that the page is in the file.
    AnadirHoja(*pagina, p_strTitulo, p_colValores, p_colListas, 0, false);
    return true;
}

void clsProcesadorImpresion::ComponerPagina(const vb::Collection& p_colValores, const QString& p_strPagina,
                                            const QString& p_strTitulo, int16_t, const vb::CollectionPtr& p_colListas,
                                            bool p_booNormal)
{
    // The result is dropped: an undefined page has already been told to the user, and a closed
    // document composes nothing.
    booComponerPagina(p_colValores, p_strPagina, p_strTitulo, false, p_colListas, p_booNormal);
}

bool clsProcesadorImpresion::booComponerPaginaAnexo(const QString& p_strPagina, const vb::Collection& p_colValores,
                                                    const vb::CollectionPtr& p_colListas, int16_t, bool)
{
    const PaginaImpresion* pagina = PaginaQueComponer(p_strPagina);
    if (!pagina)
        return false;
    // As many sheets as the list with most rows needs.
    int hojas = 0;
    for (const ListaImpresion& l : pagina->listas) {
        const vb::CollectionPtr filas = parteLista(datosLista(p_colListas, l.idLista), "DATOS");
        const int n = filas ? filas->Count() : 0;
        // Division rounded up: 25 rows at 10 a sheet give (25 + 9) / 10 = 3 sheets. Without a
        // limit a sheet holds all 25, and (25 + 24) / 25 = 1.
        if (n > 0)
            hojas = std::max(hojas, (n + filasPorHoja(l, n) - 1) / filasPorHoja(l, n));
    }
    // Each sheet repeats the same print values and has no title. A list that runs out before the
    // longest one adds no rows to the later sheets.
    for (int h = 0; h < hojas; ++h)
        AnadirHoja(*pagina, QString(), p_colValores, p_colListas, h, true);
    return hojas > 0;
}

vb::CollectionPtr clsProcesadorImpresion::colPaginas() const
{
    // The collection and its objects are built anew on each call, so a caller that changes them
    // does not alter the shared definitions.
    vb::CollectionPtr paginas = vb::Collection::New();
    for (const PaginaImpresion& p : PaginasEnOrden(m_estado->paginas)) {
        auto pagina = std::make_shared<clsPaginaImpresion>();
        pagina->strNombre = p.pagina;
        pagina->strAnexo = p.strAnexo;
        for (const ListaImpresion& l : p.listas) {
            auto lista = std::make_shared<clsListadoImpresion>();
            lista->strID_Lista = l.idLista;
            lista->lngLineasPagina = l.lineasPagina;
            lista->lngLineasAnexo = l.lineasAnexo;
            lista->strPaginaAnexo = l.paginaAnexo;
            for (const CampoImpresion& c : p.campos) {
                // A field belongs to the list whose id matches without regard to case. Fields
                // outside any list are therefore not shown to the caller.
                if (c.idLista.compare(l.idLista, Qt::CaseInsensitive) != 0)
                    continue;
                auto campo = std::make_shared<clsCampoImpresion>();
                // The width given out is the field's maximum number of characters, not the width
                // of its box.
                campo->lngAncho = c.longitud;
                campo->lngContador = c.contador;
                campo->strTipo = c.tipo;
                lista->colCampos->Add(vb::ToVariant(vb::ObjectPtr(campo)));
            }
            pagina->colListados->Add(vb::ToVariant(vb::ObjectPtr(lista)));
        }
        paginas->Add(vb::ToVariant(vb::ObjectPtr(pagina)));
    }
    return paginas;
}

void clsProcesadorImpresion::AnadirHoja(const PaginaImpresion& pagina, const QString& p_strTitulo,
                                        const vb::Collection& p_colValores, const vb::CollectionPtr& p_colListas,
                                        int p_intHoja, bool p_booAnexo)
{
    const EstadoProcesador& e = *m_estado;
    QStringList registros;
    // Sheets are numbered from 1 within the document. The counter goes up only after a successful
    // write, so a failed sheet does not use up a number.
    registros << RegistroPropiedades(QStringLiteral("PAG"), {{QStringLiteral("GRUPO"), QString::number(m_intPaginas + 1)},
                                                           {QStringLiteral("PAGINA"), pagina.pagina},
                                                           {QStringLiteral("TITULO"), p_strTitulo}});
    for (const CampoImpresion& c : pagina.campos) {
        // Fields that take no value get no record; booDibujar draws literals, lines and boxes from
        // the definition alone.
        if (!TomaValor(c.tipo))
            continue;
        const vb::CollectionPtr lista = datosLista(p_colListas, c.idLista);
        if (c.tipo == QLatin1String(kTipoDetalle)) {
            // One record a row of the sheet, in row order.
            const vb::CollectionPtr filas = parteLista(lista, "DATOS");
            const int n = filas ? filas->Count() : 0;
            int desde = 0, hasta = n;
            if (p_booAnexo) {
                const auto def = std::find_if(pagina.listas.cbegin(), pagina.listas.cend(), [&](const ListaImpresion& l) {
                    return l.idLista.compare(c.idLista, Qt::CaseInsensitive) == 0;
                });
                // If the page has no definition for the list, all its rows go on the first sheet.
                const int porHoja = def == pagina.listas.cend() ? std::max(1, n) : filasPorHoja(*def, n);
                // With 25 rows at 10 a sheet, sheet 2 runs from 20 to min(25, 30) = 25. A list of
                // 5 rows gets 5 to 5 there, which is none.
                desde = std::min(n, p_intHoja * porHoja);
                hasta = std::min(n, desde + porHoja);
            }
            const QString clave = QStringLiteral("K_%1").arg(c.contador);
            // The range counts from 0 and the collection from 1. Without row data n is 0, so the
            // null collection is never touched.
            for (int i = desde; i < hasta; ++i)
                registros << RegistroCampo(c.contador, lineaFila(filas->Item(i + 1), clave));
            continue;
        }
        // A list's totals field takes the list's total, any other field the print value.
        const vb::CollectionPtr totales = parteLista(lista, "TOTALES");
        const QString clave = QStringLiteral("K_%1").arg(c.contador);
        // A total under the field's key wins even when it is null, which then gives an empty text.
        // The print value is used only when the key is missing.
        const QString valor = totales && totales->Contains(clave) ? textoValor(totales->Item(clave))
                                                                  : valorDe(p_colValores, c.contador);
        if (c.tipo != QLatin1String(kTipoImagen)) {
            registros << RegistroCampo(c.contador, valor);
            continue;
        }
        // The picture goes into the file now: its file may be gone before the page prints.
        QByteArray bytes;
        // A blank path writes a picture record without bytes and shows no message. An unreadable
        // picture does so after a message, and the sheet is still composed.
        if (!valor.trimmed().isEmpty()) {
            const QImage imagen(win::NativePath(valor.trimmed()));
            if (imagen.isNull())
                e.Mensaje(kMensajeImagenIlegible, valor.trimmed());
            else
                bytes = png(monocromo(imagen));
        }
        registros << RegistroImagen(c.contador, bytes);
    }
    QFile f(m_strFichero);
    // All records of the sheet go out in one append, after every value has been gathered, so an
    // error while reading values leaves the file as it was.
    const QByteArray bytes = vb::CodePage::ToWindows1252(registros.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The written length is compared as well, since a full disk can accept part of the data.
    // Failure is raised as an error because false already means an undefined page.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size() || !f.flush())
        vb::Raise(vb::errPathFileAccess, QStringLiteral("No se puede escribir el fichero '%1'.").arg(m_strFichero),
                  e.componente.Nombre);
    ++m_intPaginas;
}

void clsProcesadorImpresion::CerrarComposicion()
{
    // From here on PaginaQueComponer gives null and composing returns false. Printing does not
    // look at this flag.
    m_booCerrada = true;
}

QString clsProcesadorImpresion::strObtenerImpresion() const
{
    // Empty on a processor, since only objCrearDocumento assigns a path.
    return m_strFichero;
}

bool clsProcesadorImpresion::booImprimir(const QString& p_strImpresion, const QString& p_strImpresora,
                                         bool p_booTrabajoPropio, const QString&, const vb::CollectionPtr&)
{
    EstadoProcesador& e = *m_estado;
    QString nombre = p_strImpresora.trimmed();
    // The system's default printer comes first, then the first one installed. With neither, the
    // name stays empty and the call ends in the message below.
    if (nombre.isEmpty() || nombre.compare(QLatin1String("$(PRINTER)"), Qt::CaseInsensitive) == 0) {
        nombre = forms::DefaultPrinterName();
        if (nombre.isEmpty()) {
            const QStringList instaladas = forms::InstalledPrinters();
            nombre = instaladas.isEmpty() ? QString() : instaladas.first();
        }
    }
    std::unique_ptr<forms::Printer> propia;
    forms::Printer* impresora = nullptr;
    // The open job is continued only if it has begun a document on this same printer, its name
    // compared without regard to case.
    if (!p_booTrabajoPropio && e.trabajo && e.trabajo->InDocument() &&
        e.trabajo->DeviceName().compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) {
        impresora = e.trabajo.get();
    } else {
        propia = nombre.isEmpty() ? nullptr : forms::OpenPrinter(nombre);
        if (!propia) {
            e.Mensaje(kMensajeImpresoraInexistente, p_strImpresora.trimmed().isEmpty() ? nombre : p_strImpresora);
            return false;
        }
        impresora = propia.get();
        if (!p_booTrabajoPropio) {
            // The run's job goes to another printer now: what the previous one holds is sent first.
            if (e.trabajo && e.trabajo->InDocument())
                e.trabajo->EndDoc();
            // Ownership moves to the shared state, but impresora still points to the same printer.
            // From here propia is null, and it is used below only for a job of its own.
            e.trabajo = std::move(propia);
        }
    }
    const bool completo = booDibujar(p_strImpresion, *impresora);
    // A job of its own is sent at once; the shared one stays open so that the next document
    // follows in it.
    if (p_booTrabajoPropio)
        propia->EndDoc();
    return completo;
}

bool clsProcesadorImpresion::booImprimirPDF(const QString& p_strImpresion,
                                            const std::shared_ptr<pdf::clsDocumentoPDF>& p_objDocPDF,
                                            const QString&, const QString&, bool, const QString&,
                                            const vb::CollectionPtr&)
{
    if (!p_objDocPDF)
        return false;
    forms::Printer* impresora = p_objDocPDF->Impresora();
    if (!impresora) {
        m_estado->Mensaje(kMensajePDFNoEscribible, p_objDocPDF->strFichero());
        return false;
    }
    try {
        // The PDF is left open after drawing, so further composed files can be appended to it.
        return booDibujar(p_strImpresion, *impresora);
    } catch (const vb::RuntimeError&) {
        // Once the PDF has begun, the error goes on to the caller, because pages may already be in
        // it.
        if (impresora->InDocument())
            throw;
        // The writer could not start the file.
        m_estado->Mensaje(kMensajePDFNoEscribible, p_objDocPDF->strFichero());
        return false;
    }
}

void clsProcesadorImpresion::FinalizarImpresion()
{
    // An open job has to be ended before its printer is released. Without an open job the call
    // does no harm and may be repeated.
    if (m_estado->trabajo && m_estado->trabajo->InDocument())
        m_estado->trabajo->EndDoc();
    m_estado->trabajo.reset();
}

bool clsProcesadorImpresion::booDibujar(const QString& p_strImpresion, forms::Printer& p)
{
    const EstadoProcesador& e = *m_estado;
    DocumentoCompuesto doc;
    if (!LeerFicheroCompuesto(win::NativePath(p_strImpresion), doc))
        vb::Raise(vb::errFileNotFound, QStringLiteral("No se encuentra el fichero '%1'.").arg(p_strImpresion),
                  e.componente.Nombre);
    // The language stored when the file was made comes before the current one, so literals match
    // the composed values even after another initialisation.
    const QString idioma = doc.documento.value(QStringLiteral("IDIOMA"), e.idioma);
    const bool euskera = idioma.startsWith(QLatin1Char('E'), Qt::CaseInsensitive);
    p.SetScaleMode(forms::vbMillimeters);
    bool completo = true;
    for (const PaginaCompuesta& compuesta : doc.paginas) {
        // Positions and fonts come from the definitions loaded now, not from the file. A page
        // without one is skipped and the rest are still drawn.
        const auto def = e.paginas.constFind(compuesta.pagina.trimmed().toUpper());
        if (def == e.paginas.cend()) {
            e.Mensaje(kMensajePaginaNoDefinida, compuesta.pagina, e.documento);
            completo = false;
            continue;
        }
        // Set before the page begins, so that it applies to this page and not to the one after it.
        p.SetOrientation(def->orientacion);
        // A printer already in a document gets a new page. This is how several composed files end
        // up in one job or one PDF.
        if (p.InDocument())
            p.NewPage();
        else
            p.StartDoc();
        const bool apaisada = def->orientacion == 2;
        // The background is stretched over a whole A4 sheet and drawn first, so the fields lie on
        // top of it. If it can't be read, the page goes on without it and still counts as
        // complete.
        if (!def->fondo.isEmpty()) {
            const QString ruta = QDir(e.carpetaImagenes).filePath(def->fondo);
            const QImage fondo(ruta);
            if (fondo.isNull())
                e.Mensaje(kMensajeImagenIlegible, ruta);
            else
                p.DrawPicture(fondo, 0, 0, apaisada ? 297 : 210, apaisada ? 210 : 297);
        }
        for (const CampoImpresion& c : def->campos) {
            // Definitions are in tenths of a millimetre: a width of 125 is 12.5 mm.
            const double ancho = c.ancho / 10.0, alto = c.alto / 10.0;
            // A text in the field's font, cut to LONGITUD, aligned in the field's box at (x, y).
            const auto escribir = [&](QString texto, double x, double y) {
                // A length of 0 or less means no cut.
                if (c.longitud > 0)
                    texto = texto.left(c.longitud);
                if (texto.isEmpty())
                    return;
                const QFont fuente = forms::MakeFont(c.fuente, c.tamano > 0 ? c.tamano : 10, c.negrita);
                const double anchoTexto = p.TextWidth(texto, fuente);
                double tx = x;
                // "C" centres, "D" aligns right and anything else starts at x. In a box 50 mm wide
                // at x = 20, a text of 30 mm starts at 30 or at 40. A text wider than its box
                // sticks out to the left.
                if (c.alineacion == QLatin1String("C"))
                    tx = x + (ancho - anchoTexto) / 2;
                else if (c.alineacion == QLatin1String("D"))
                    tx = x + ancho - anchoTexto;
                const double linea = p.LineHeight(fuente);
                // The text is centred vertically only in a box taller than its line; otherwise it
                // starts at the top edge, so a height of 0 places it exactly at y.
                const double ty = alto > linea ? y + (alto - linea) / 2 : y;
                p.DrawText(tx, ty, texto, fuente);
            };
            if (c.tipo == QLatin1String(kTipoDetalle)) {
                // The list's rows one under the other from the field's place.
                const QStringList lineas = compuesta.lineas.value(c.contador);
                // With y = 1000 and a step of 50, the third row (k = 2) lies at (1000 + 100) / 10
                // = 110 mm. The repeat counts are not used for detail fields.
                for (qsizetype k = 0; k < lineas.size(); ++k)
                    escribir(lineas[k], c.x / 10.0, (c.y + k * c.pasoY) / 10.0);
                continue;
            }
            // Draws the same content on a grid of rows and columns; a count of 0 in either
            // direction draws nothing.
            for (int fila = 0; fila < c.repetirY; ++fila)
                for (int col = 0; col < c.repetirX; ++col) {
                    const double x = (c.x + col * c.pasoX) / 10.0, y = (c.y + fila * c.pasoY) / 10.0;
                    const double grosor = c.tamano > 0 ? c.tamano * kMmPorPunto : 0;
                    if (c.tipo == QLatin1String(kTipoLinea)) {
                        // Width and height are the distance to the end point, so a height of 0
                        // gives a horizontal line.
                        p.DrawLine(x, y, x + ancho, y + alto, grosor);
                    } else if (c.tipo == QLatin1String(kTipoRecuadro)) {
                        p.DrawBox(x, y, ancho, alto, grosor);
                    } else if (c.tipo == QLatin1String(kTipoImagen)) {
                        const QImage imagen = QImage::fromData(compuesta.imagenes.value(c.contador), "PNG");
                        // Covers fields without a record and records without bytes. It is silent,
                        // because an unreadable picture was already told when the page was
                        // composed.
                        if (imagen.isNull())
                            continue;
                        // The corner on the grid of 1/100 inch: modules of 3 pixels at 300 dpi fall on
                        // whole pixels at 300 and at 200 dpi.
                        const double px = std::round(x / kMmPorPulgada * kRejillaImagen) / kRejillaImagen * kMmPorPulgada;
                        const double py = std::round(y / kMmPorPulgada * kRejillaImagen) / kRejillaImagen * kMmPorPulgada;
                        // The size comes from the pixels and not from the field's box: 300 pixels
                        // are 25.4 mm wide. Scaling to the box would break the whole-pixel
                        // modules.
                        p.DrawPicture(monocromo(imagen), px, py, imagen.width() * kMmPorPulgada / kPixelesPorPulgada,
                                      imagen.height() * kMmPorPulgada / kPixelesPorPulgada);
                    } else {
                        QString texto;
                        if (c.tipo == QLatin1String(kTipoLiteral))
                            texto = euskera ? c.literalEus : c.literalCas;
                        else if (c.tipo == QLatin1String(kTipoTexto) || c.tipo == QLatin1String(kTipoMarca))
                            texto = compuesta.valores.value(c.contador);
                        else
                            continue;
                        // A mark whose value is blank or only spaces is left out.
                        if (c.tipo == QLatin1String(kTipoMarca) && texto.trimmed().isEmpty())
                            continue;
                        escribir(texto, x, y);
                    }
                }
        }
    }
    // Only a page without a definition makes this false; pictures that could not be loaded do not.
    return completo;
}

} // namespace giix
