/*
 * Stores several files in one by means of a chain of headers: each header gives its own length and
 * the size of the content behind it, and from these the place of the next header follows. What an
 * object keeps between calls is the container's path and the list of entries built by walking that
 * chain. Opening and creating set the path and read the list, adding writes at the end and reads
 * the list again, and extraction copies bytes out by the positions and sizes listed. Failures are
 * raised as errors inside a trap, which turns them into a False answer.
 */
#include "DKLIB_VURU/clsFicheroMultiple.h"

#include "DKLIB_VURU/B_FICHEROS_ESPECIALES.h"
#include "DKLIB_VURU/Titulo.h"

#include "Comun/VUV_FIC.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QScopeGuard>
#include <limits>

namespace DKLIB_VURU {

namespace {

// Bytes moved per step when a file goes in; the copy needs no more memory than this, whatever the
// file's size.
constexpr qint64 kBloqueAgregar = 5000;
constexpr qint64 kBloqueExtraer = 10000;
constexpr int kErrorAcceso = 75;
constexpr int kErrorFinFichero = 62;

[[noreturn]] void errorAcceso(const QString& p_strRuta)
{
    vb::Raise(kErrorAcceso, QStringLiteral("Error de acceso a la ruta o el archivo: ") + p_strRuta, QString());
}

// The position shown counts from 1, as in the list of entries, and is that of the header's first
// byte.
[[noreturn]] void errorCabecera(qint64 p_lngPosicion)
{
    vb::Raise(vb::errTypeMismatch,
              QStringLiteral("Cabecera no válida en la posición ") + QString::number(p_lngPosicion) + QStringLiteral("."),
              QString());
}

// A text of decimal digits only, as a whole number; -1 for anything else.
qint64 numeroEntero(const QString& p_strTexto)
{
    // Eighteen digits at most always fit in 64 bits, so the sum below cannot overflow; a longer
    // text counts as no number.
    if (p_strTexto.isEmpty() || p_strTexto.size() > 18)
        return -1;
    qint64 n = 0;
    for (const QChar c : p_strTexto) {
        if (c < u'0' || c > u'9')
            return -1;
        // "205" goes through 2 and 20 to 205.
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Copies `tamano` bytes from one open file to the other in blocks; a short read or write raises.
void copiar(QFile& p_Origen, QFile& p_Destino, qint64 p_lngTamano, qint64 p_lngBloque)
{
    QByteArray bloque;
    // With a block of 5000, 12000 bytes go as 5000, 5000 and 2000; a size of 0 copies nothing.
    for (qint64 resto = p_lngTamano; resto > 0;) {
        const qint64 n = qMin(resto, p_lngBloque);
        bloque = p_Origen.read(n);
        // The source ended before the announced size. Going on would leave a content shorter than
        // its header says, and the next header would be looked for in the wrong place.
        if (bloque.size() != n)
            vb::Raise(kErrorFinFichero, QStringLiteral("La entrada ha sobrepasado el final del archivo"), QString());
        if (p_Destino.write(bloque) != n)
            errorAcceso(p_Destino.fileName());
        resto -= n;
    }
}

} // namespace

clsFicheroMultiple::clsFicheroMultiple(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

// Null outside 1 to the count, which the accessors below turn into "" or 0 and the extraction into
// an error.
vb::CollectionPtr clsFicheroMultiple::item(int32_t p_lngFichero) const
{
    if (p_lngFichero < 1 || p_lngFichero > m_colItems.Count())
        return nullptr;
    return m_colItems.ItemCollection(p_lngFichero);
}

QString clsFicheroMultiple::strItemNombre(int32_t p_lngFichero) const
{
    QString valor;
    // An error while reading the entry is swallowed and leaves the default in place.
    vb::IgnoreErrors([&] {
        if (const auto i = item(p_lngFichero))
            valor = i->ItemText(QStringLiteral("NOMBRE"));
    });
    return valor;
}

QString clsFicheroMultiple::strItemDescripcion(int32_t p_lngFichero) const
{
    QString valor;
    vb::IgnoreErrors([&] {
        if (const auto i = item(p_lngFichero))
            valor = i->ItemText(QStringLiteral("DESCRIPCION"));
    });
    return valor;
}

int32_t clsFicheroMultiple::lngItemPosicion(int32_t p_lngFichero) const
{
    int32_t valor = 0;
    vb::IgnoreErrors([&] {
        if (const auto i = item(p_lngFichero))
            valor = i->Item(QStringLiteral("POSICION")).toInt();
    });
    return valor;
}

int32_t clsFicheroMultiple::lngItemTamaño(int32_t p_lngFichero) const
{
    int32_t valor = 0;
    vb::IgnoreErrors([&] {
        if (const auto i = item(p_lngFichero))
            valor = i->Item(QStringLiteral("TAMAÑO")).toInt();
    });
    return valor;
}

// There is no file to close here, just the path and the list to forget.
void clsFicheroMultiple::Cerrar()
{
    m_strNombre.clear();
    m_colItems.Clear();
}

bool clsFicheroMultiple::booCargar()
{
    m_colItems.Clear();
    bool correcto = true;
    // Two answers are kept apart: an error raised inside makes sinFallo False, while correcto is
    // for the refusal that raises nothing.
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Cargar">(), [&] {
        QFile fichero(win::NativePath(m_strNombre));
        if (!fichero.open(QIODevice::ReadOnly))
            vb::Raise(vb::errFileNotFound);
        const qint64 longitud = fichero.size();
        // This is the state booCrear leaves, so it loads as a container without entries.
        if (longitud == 0)
            return;
        // The ten bytes of length and blank and the closing CR LF already take twelve, which
        // leaves no room for a record.
        if (longitud <= 12) {
            correcto = false;
            return;
        }
        // Every header must lead forward and stay inside the file: a damaged one cannot loop.
        qint64 posicion = 1;
        // Positions count from 1, so the last byte is at longitud and the walk ends when the next
        // header would start just past it.
        while (posicion <= longitud) {
            const QByteArray prefijo = fichero.read(10);
            const qint64 h = numeroEntero(QString::fromLatin1(prefijo.left(9)));
            // At position 1 with h = 30 the record fills bytes 11 to 40, and 40 may not exceed the
            // file's length. This is checked before h bytes are asked for, so a wrong length
            // cannot cause a huge read.
            if (prefijo.size() != 10 || prefijo[9] != ' ' || h < 0 || posicion + 10 + h - 1 > longitud)
                errorCabecera(posicion);
            const QByteArray cabecera = fichero.read(h);
            vb::Collection valores;
            // The order matters: the bytes must all be there before they are split, and three
            // values must exist before they are read below.
            if (cabecera.size() != h ||
                !B_FICHEROS_ESPECIALES::booDescomponerRegistroLlaves(vb::CodePage::FromWindows1252(cabecera), valores,
                                                                     m_componente) ||
                valores.Count() < 3)
                errorCabecera(posicion);
            const qint64 tamano = numeroEntero(valores.ItemText(1));
            // Position 1 and h = 30 put the content at byte 41; with a size of 100 the next header
            // is at 141.
            const qint64 contenido = posicion + 10 + h;
            // Sizes and positions are whole numbers of 32 bits: an entry beyond them is refused.
            if (tamano < 0 || contenido + tamano - 1 > longitud || contenido > std::numeric_limits<int32_t>::max() ||
                tamano > std::numeric_limits<int32_t>::max())
                errorCabecera(posicion);
            // The keys are the ones the item accessors ask for, so both must change together.
            auto entrada = vb::Collection::New();
            entrada->Add(valores.ItemText(2), QStringLiteral("NOMBRE"));
            entrada->Add(valores.ItemText(3), QStringLiteral("DESCRIPCION"));
            entrada->Add(int32_t(tamano), QStringLiteral("TAMAÑO"));
            entrada->Add(int32_t(contenido), QStringLiteral("POSICION"));
            m_colItems.Add(vb::ToVariant(entrada));
            posicion = contenido + tamano;
            // The content is skipped, not read. Seeking counts from 0, hence the minus one.
            if (!fichero.seek(posicion - 1))
                errorAcceso(m_strNombre);
        }
    });
    return sinFallo && correcto;
}

// The path has to be set before the load, which reads from it, and is blanked again on failure so
// that strNombre does not tell of an open container.
bool clsFicheroMultiple::booAbrir(const QString& p_strFichero)
{
    return vb::Trap(m_componente, Titulo<u"Abrir">(), false, [&] {
        Cerrar();
        m_strNombre = p_strFichero;
        if (!booCargar()) {
            m_strNombre.clear();
            return false;
        }
        return true;
    });
}

// Opening for writing with truncation makes or empties the file; the load that follows then finds
// zero bytes and accepts them.
bool clsFicheroMultiple::booCrear(const QString& p_strFichero)
{
    const bool creado = vb::Trap(m_componente, Titulo<u"Crear">(), [&] {
        QFile fichero(win::NativePath(p_strFichero));
        if (p_strFichero.isEmpty() || !fichero.open(QIODevice::WriteOnly | QIODevice::Truncate))
            errorAcceso(p_strFichero);
        fichero.close();
    });
    return creado && booAbrir(p_strFichero);
}

bool clsFicheroMultiple::booAgregarFichero(const QString& p_strFichero, const QString& p_strDescripcion)
{
    const vb::ErrorHandler titulo(QStringLiteral("Agregar Archivo: '") + p_strFichero + QStringLiteral("'."));
    // Declared outside the trap so that the container is still open for the undoing step after a
    // failure.
    QFile contenedor(win::NativePath(m_strNombre));
    // Stays at -1 until the container has been opened, which tells the undoing step that nothing
    // was touched.
    qint64 longitudPrevia = -1;
    const bool escrito = vb::Trap(m_componente, titulo, [&] {
        const QString ruta = vb::Trim(p_strFichero);
        QFile origen(win::NativePath(ruta));
        if (ruta.isEmpty() || !origen.exists())
            vb::Raise(vb::errFileNotFound);
        if (!origen.open(QIODevice::ReadOnly))
            errorAcceso(ruta);
        // Taken once: the header announces this size and the copy moves exactly as many bytes.
        const qint64 tamano = origen.size();
        vb::Collection valores;
        valores.Add(QString::number(tamano));
        valores.Add(VUV_FIC::strExtraerNombreFichero(ruta));
        valores.Add(p_strDescripcion);
        // Converted before it is measured, because the header's length counts bytes of the file,
        // not characters.
        const QByteArray llaves =
            vb::CodePage::ToWindows1252(B_FICHEROS_ESPECIALES::strComponerRegistroLlaves(valores, m_componente));
        // The length includes the CR LF: a record of 30 bytes gives "000000032", a blank, the
        // record and the line end.
        const QByteArray cabecera =
            QByteArray::number(llaves.size() + 2).rightJustified(9, '0') + ' ' + llaves + "\r\n";

        if (m_strNombre.isEmpty() || !contenedor.open(QIODevice::ReadWrite))
            errorAcceso(m_strNombre);
        longitudPrevia = contenedor.size();
        // Both limits mirror those of booCargar, so that no entry is written that could not be
        // read back. After 100 bytes a header of 42 puts the content at position 143, and that
        // position and the end of the content must fit in 32 bits.
        if (longitudPrevia + cabecera.size() + 1 > std::numeric_limits<int32_t>::max() ||
            tamano > std::numeric_limits<int32_t>::max() - longitudPrevia - cabecera.size())
            vb::Raise(vb::errOverflow);
        if (!contenedor.seek(longitudPrevia) || contenedor.write(cabecera) != cabecera.size())
            errorAcceso(m_strNombre);
        copiar(origen, contenedor, tamano, kBloqueAgregar);
        // Buffered bytes may fail to reach the disk just here; inside the trap such a failure
        // still leads to the undoing.
        if (!contenedor.flush())
            errorAcceso(m_strNombre);
    });
    if (!escrito && longitudPrevia >= 0) {
        // No incomplete last entry: the container goes back to what it was.
        contenedor.resize(longitudPrevia);
    }
    contenedor.close();
    // The list is rebuilt from the file and not extended by hand, so the new header passes the
    // same checks as the others.
    return escrito && booCargar();
}

// Entry 0 with blank texts means all entries, into the container's folder, under their stored
// names.
bool clsFicheroMultiple::booExtraerFichero()
{
    int32_t fichero = 0;
    QString ruta, nombre;
    return booExtraerFichero(fichero, ruta, nombre);
}

bool clsFicheroMultiple::booExtraerFichero(int32_t& p_lngFichero, QString& p_strNuevaRuta, QString& p_strNuevoNombre)
{
    return vb::Trap(m_componente, vb::ErrorHandler(), false, [&] {
        p_strNuevaRuta = vb::Trim(p_strNuevaRuta);
        if (p_strNuevaRuta.isEmpty())
            p_strNuevaRuta = VUV_FIC::strExtraerRuta(m_strNombre);
        // With three entries, 0 runs from 1 to 3 and 2 runs from 2 to 2. For 0 on an empty
        // container the range is 1 to 0: nothing is written and the answer is True.
        const int32_t primero = p_lngFichero != 0 ? p_lngFichero : 1;
        const int32_t ultimo = p_lngFichero != 0 ? p_lngFichero : lngItemNumero();
        for (int32_t i = primero; i <= ultimo; ++i) {
            QString nombre;
            // A new name counts for a single entry; used for all of them, each file would replace
            // the one before.
            if (p_lngFichero > 0 && !p_strNuevoNombre.isEmpty()) {
                nombre = p_strNuevoNombre;
            } else {
                // Only the last component of a stored name: a container made elsewhere cannot write
                // outside the folder.
                nombre = VUV_FIC::strExtraerNombreFichero(strItemNombre(i));
                if (nombre.isEmpty() || nombre == QStringLiteral(".") || nombre == QStringLiteral(".."))
                    vb::Raise(vb::errInvalidCall,
                              QStringLiteral("Nombre de fichero no válido en la entrada ") + QString::number(i) +
                                  QStringLiteral(": '") + strItemNombre(i) + QStringLiteral("'."),
                              QString());
            }
            // The file is written as a new one of the folder and renamed over the name: no link there
            // is followed, and no other name of a file there is written through.
            win::FolderHandle carpeta;
            if (!carpeta.Open(p_strNuevaRuta))
                errorAcceso(p_strNuevaRuta);
            const QByteArray entrada = QFile::encodeName(nombre);
            const QString destinoRuta = VUV_FIC::strComponerRuta(p_strNuevaRuta, nombre);
            // This also covers a name given by the caller, which has not gone through the
            // reduction to a last component above.
            if (!win::FolderHandle::IsEntryName(entrada))
                vb::Raise(vb::errInvalidCall,
                          QStringLiteral("Nombre de fichero no válido: '") + nombre + QStringLiteral("'."), QString());
            // Just a free name or an ordinary file may be the target; a link gets its own message
            // and anything else, such as a folder, an access error.
            const win::FolderHandle::Kind clase = carpeta.KindOf(entrada);
            if (clase == win::FolderHandle::Kind::Link)
                vb::Raise(vb::errInvalidCall,
                          QStringLiteral("El destino es un enlace y no se escribe: ") + destinoRuta, QString());
            if (clase != win::FolderHandle::Kind::Missing && clase != win::FolderHandle::Kind::File)
                errorAcceso(destinoRuta);
            QFile destino;
            QByteArray temporal;
            if (!carpeta.CreateNewFile(destino, temporal))
                errorAcceso(destinoRuta);
            // Removes the temporary file however the block is left, as long as its name has not
            // been cleared.
            const auto quitar = qScopeGuard([&] {
                if (!temporal.isEmpty())
                    carpeta.RemoveFile(temporal);
            });
            // The destination is made (empty) before the entry is looked up.
            const vb::CollectionPtr datos = item(i);
            if (datos) {
                QFile contenedor(win::NativePath(m_strNombre));
                if (!contenedor.open(QIODevice::ReadOnly) || !contenedor.seek(qint64(lngItemPosicion(i)) - 1))
                    errorAcceso(m_strNombre);
                copiar(contenedor, destino, lngItemTamaño(i), kBloqueExtraer);
            }
            // Closing writes what is still buffered, so the error is looked at afterwards and
            // before the rename: an incomplete copy does not replace an existing file.
            destino.close();
            if (destino.error() != QFileDevice::NoError || !carpeta.Rename(temporal, entrada))
                errorAcceso(destinoRuta);
            // The temporary name is gone after the rename, and clearing it disarms the guard.
            temporal.clear();
            // A number without entry raises after the rename, so an empty file under the chosen
            // name remains.
            if (!datos)
                vb::Raise(vb::errSubscript);
        }
        return true;
    });
}

} // namespace DKLIB_VURU
