/*
 * Writes the registered files into one compressed backup and restores a database from it.
 * booSalvar packs the files one by one, joins the bodies behind a header in a staged file and
 * gives it the chosen name only after reading it back. booRestaurar checks the header, unpacks
 * into a scratch folder, has the content accepted, keeps the current database in _bak and only
 * then replaces it. colFicheros, filled through booAgregarFichero beforehand, and colCabeceras,
 * refilled by each operation, follow the order of the bodies. Cancelling gives True with
 * p_booCancelado set.
 */
#include "DKLIB_GCS/clsGestorCopiaSeguridad.h"

#include "Comun/VUV_FIC.h"
#include "Comun/clsFicTemporal.h"
#include "DKLIB_GCS/Componente.h"
#include "DKLIB_GCS/StringTable.h"
#include "DKLIB_GCS/booExisteObjetoBD.h"
#include "DKLIB_VAZO/clsCompresorPkware.h"
#include "dao/DBEngine.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace DKLIB_GCS {

namespace {

// The highest number tried for a name in _bak; when all of them are taken, no copy is made and the
// restore stops.
constexpr int kMaxCopiasBAK = 32767;
constexpr qint64 kBloque = 64 * 1024;
const QString kTituloTZK = QStringLiteral("TZK");
// A folder under the work folder that booRestaurar empties at the start and deletes at the end, so
// nothing that must last may be put there.
const QString kCarpetaTemporal = QStringLiteral("_TmpCs");

// Whether the user's language is Basque ("E"); any other is Spanish.
bool booEuskera(const QString& p_strIdioma)
{
    return vb::Trim(vb::UCase(p_strIdioma)) == QLatin1String("E");
}

// Unlike the scratch folder, this one stays after a restore and gathers the numbered copies of
// replaced databases.
const QString kCarpetaBAK = QStringLiteral("_bak");

// Both styles count, so that joining paths and checking the header treat "a/b" and "a\b" alike.
bool EsSeparadorCopia(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Only the ASCII digits pass. A sign, an inner blank or an empty text is refused, so a size read
// from a header cannot be negative or missing.
bool SoloDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The entry as a path: there, or a link (which a copy must not write through).
bool EntradaExiste(const QString& ruta)
{
    const QFileInfo fi(win::NativePath(ruta));
    return fi.exists() || fi.isSymLink();
}

// True when the file is a database that the engine opens read-only and whose quick check passes.
bool BaseDatosIntegra(const QString& ruta)
{
    try {
        dao::DBEngine motor;
        dao::DatabasePtr bd = motor.OpenDatabase(ruta, false, true);
        sqlite3_stmt* sentencia = nullptr;
        bool correcta = false;
        // The argument 1 ends the check at the first problem. A sound database answers with a
        // single row holding "ok"; any other text, or a statement that cannot be prepared or run,
        // leaves the result False.
        if (sqlite3_prepare_v2(bd->Handle(), "PRAGMA quick_check(1)", -1, &sentencia, nullptr) == SQLITE_OK &&
            sqlite3_step(sentencia) == SQLITE_ROW) {
            const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, 0));
            correcta = texto && qstrcmp(texto, "ok") == 0;
        }
        // The statement has to be finalized before the database is closed; a null one is accepted.
        // The close matters too, because AceptarContenido goes on to open the same file
        // exclusively through booExisteObjetoBD.
        sqlite3_finalize(sentencia);
        bd->Close();
        return correcta;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

clsGestorCopiaSeguridad::clsGestorCopiaSeguridad(VentanasCopiaSeguridad p_Ventanas) : objVentanas(std::move(p_Ventanas))
{
}

// ---- Small procedures ----------------------------------------------------------------------------

QString clsGestorCopiaSeguridad::strNombrePorDefecto() const
{
    // In the user's language: the Spanish text, or the Basque one a hundred numbers on.
    return ResourceString(booEuskera(strIdioma) ? 211 : 111) + QLatin1Char(' ') + strModelo + QLatin1Char(' ') +
           QString::number(intEjercicio);
}

// Joins two parts with one separator, removing at most one from the start of the second. An empty
// first part gives a leading slash: "" and "DATOS.MDB" make "/DATOS.MDB". Nested calls count on
// this, since joining "C:/work" with that result drops the slash again and gives
// "C:/work/DATOS.MDB", so an empty sub-folder needs no special case.
QString clsGestorCopiaSeguridad::strComponerRuta(const QString& p_strPrimera, const QString& p_strSegunda)
{
    QString primera = vb::Trim(p_strPrimera);
    QString segunda = vb::Trim(p_strSegunda);
    if (primera.isEmpty() || !EsSeparadorCopia(primera.back()))
        primera += QLatin1Char('/');
    if (!segunda.isEmpty() && EsSeparadorCopia(segunda.front()))
        segunda.remove(0, 1);
    return primera + segunda;
}

// Gives exactly p_intAncho characters, which the fixed columns of the header depend on. "DATOS" in
// 9 becomes "DATOS" and four blanks; a longer value loses its end.
QString clsGestorCopiaSeguridad::strAjustar(const QString& p_strValor, int p_intAncho)
{
    const QString valor = vb::Trim(p_strValor);
    return valor.size() >= p_intAncho ? valor.left(p_intAncho) : valor.leftJustified(p_intAncho, QLatin1Char(' '));
}

void clsGestorCopiaSeguridad::PonerPuntero(int p_intPuntero)
{
    if (objVentanas.objPuntero)
        objVentanas.objPuntero->SetMousePointer(p_intPuntero);
}

// Read before the hourglass is set, so that the caller can put the earlier pointer back. With no
// pointer object it gives the default, and PonerPuntero then does nothing.
int clsGestorCopiaSeguridad::Puntero() const
{
    return objVentanas.objPuntero ? objVentanas.objPuntero->MousePointer() : kPunteroDefecto;
}

// Only an exact "C" gives the Spanish text here; any other value gives the Basque one.
// strMensajeEjercicio follows the same rule.
QString clsGestorCopiaSeguridad::strMensajeDescomprimir() const
{
    return strIdioma == QLatin1String("C") ? QStringLiteral("No se ha podido descomprimir el fichero")
                                           : QStringLiteral("Fitxategia ezin izan da deskonprimatu");
}

QString clsGestorCopiaSeguridad::strMensajeEjercicio() const
{
    return strIdioma == QLatin1String("C")
               ? QStringLiteral("No se recuperarán los datos por no ser una copia de seguridad de este ejercicio")
               : QStringLiteral("Ez dira berreskuratuko datuak ez izateagaitik oraingo ekitaldikoak segurtasun-kopia");
}

// The order of registration becomes the order of headers and bodies in the backup. A name must be
// registered before a restore as well, because booCabeceraValida refuses entries whose name is not
// in this list.
bool clsGestorCopiaSeguridad::booAgregarFichero(QString& p_strSubRuta, QString& p_strArchivo)
{
    colFicheros.append(Fichero{p_strSubRuta, p_strArchivo});
    return true;
}

// ---- Saving --------------------------------------------------------------------------------------

bool clsGestorCopiaSeguridad::booSalvar(QString& p_strFichero, bool& p_booCancelado)
{
    bool booError = false;
    QString strCuerpos;
    bool booPuntero = false;
    int intPuntero = kPunteroDefecto;
    const vb::ErrorHandler manejador(QStringLiteral("Salvar fichero"), vb::vbInformation, false,
                                     [&](const std::exception&) { booError = true; });
    vb::Trap(Componente(), manejador, [&] {
        // The compressed bodies gather in this temporary file, because the header that precedes
        // them needs their sizes first. Its name is declared outside the trap so that it can be
        // deleted on any way out.
        strCuerpos = Comun::clsFicTemporal().strCrear();
        p_booCancelado = false;
        colCabeceras.clear();
        QString strElegido;
        if (!vb::Establecido(objVentanas.objSelectorGuardar)
                 .booElegir(strIdioma, strCarpetaSeleccionArchivos, strNombrePorDefecto(), strElegido)) {
            p_booCancelado = true;
        } else {
            // The path is handed out before the question about overwriting, so after a No the
            // caller finds p_booCancelado True and the path filled in.
            p_strFichero = strElegido;
            if (VUV_FIC::booExisteFichero(strElegido)) {
                const QString pregunta = booEuskera(strIdioma)
                                             ? QStringLiteral("Fitxategi hau badago. Gainean idatzi nahi duzu?")
                                             : QStringLiteral("El fichero ya existe ¿Desea sobreescribirlo?");
                if (Componente().MsgBox(pregunta + QStringLiteral("\r\n\r\n") + strElegido,
                                        vb::vbYesNo | vb::vbQuestion, QStringLiteral("Ostelmark")) == vb::vbNo)
                    p_booCancelado = true;
            }
        }
        if (p_booCancelado)
            return;

        intPuntero = Puntero();
        booPuntero = true;
        PonerPuntero(kPunteroReloj);
        const DKLIB_VAZO::clsCompresorPkware compresor;
        // Each file is compressed to its own temporary, described in colCabeceras and appended to
        // the common body file, in that order: the sizes must be read before the temporary is
        // deleted. A failed step only sets booError, so the temporary still goes before the loop
        // stops at the next file.
        for (const Fichero& f : colFicheros) {
            if (booError)
                break;
            const QString strOrigen = strComponerRuta(strCarpetaTrabajo, strComponerRuta(f.SUBRUTINA, f.NOMBRE));
            const QString strComprimido = Comun::clsFicTemporal().strCrear();
            if (strComprimido.isEmpty() || !compresor.bPKWCompress(strOrigen, strComprimido)) {
                Componente().MsgBox(strIdioma == QLatin1String("C")
                                        ? QStringLiteral("No se ha podido comprimir el fichero")
                                        : QStringLiteral("Fitxategia ezin izan da konprimatu"),
                                    vb::vbCritical, kTituloTZK);
                booError = true;
            }
            if (!booRellenarCabeceras(f, strComprimido, strOrigen))
                booError = true;
            if (!booAgregarFicheroBinario(strCuerpos, strComprimido))
                booError = true;
            VUV_FIC::booBorrarFichero(strComprimido);
        }
        if (booError)
            return;
        // The backup is written as a private file staged beside the chosen one (what runs cut short
        // left there for that name goes first); the staged file goes on any failure.
        win::RemoveLeftoversOf(strElegido);
        win::StagedFile preparado;
        if (!booCrearFichero(strCuerpos, strElegido, preparado))
            booError = true;
        // Only a file that reads back whole takes the chosen name: until then an older backup of that
        // name stays as it was.
        if (!booError && !booComprobarCopiaSeguridad(preparado.TemporaryPath()))
            booError = true;
        // The last step, reached only after the staged file has been closed off and compared.
        // errno is copied at once because showing the box could change it.
        if (!booError && !preparado.Commit()) {
            const int error = errno;
            Componente().MsgBox(strElegido + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)),
                                vb::vbInformation, QStringLiteral("Crear fichero"));
            booError = true;
        }
        // On failure the caller gets an empty path and the staged file is discarded.
        if (booError) {
            p_strFichero.clear();
            preparado.Discard();
        }
    });
    // Outside the trap, so the pointer also comes back after an exception; booPuntero tells
    // whether it was changed at all.
    if (booPuntero)
        PonerPuntero(intPuntero);
    VUV_FIC::booBorrarFichero(strCuerpos);
    return !booError;
}

// Adds one entry per file with its compressed and original sizes as text. The compressed size is
// what later tells a reader where one body ends and the next begins, so it has to be taken from
// the very file that is appended.
bool clsGestorCopiaSeguridad::booRellenarCabeceras(const Fichero& p_Fichero, const QString& p_strComprimido,
                                                   const QString& p_strOrigen)
{
    return vb::Trap(Componente(), "Rellenar cabeceras", false, [&] {
        const QFileInfo comprimido(win::NativePath(p_strComprimido));
        const QFileInfo origen(win::NativePath(p_strOrigen));
        if (!comprimido.exists() || !origen.exists())
            vb::Raise(vb::errFileNotFound);
        colCabeceras.append(Cabecera{p_Fichero.SUBRUTINA, p_Fichero.NOMBRE, QString::number(comprimido.size()),
                                     QString::number(origen.size())});
        return true;
    });
}

bool clsGestorCopiaSeguridad::booAgregarFicheroBinario(const QString& p_strDestino, const QString& p_strOrigen)
{
    return vb::Trap(Componente(), "Agregar fichero binario", false, [&] {
        // Opened in append mode, so the bodies of successive calls lie end to end without any mark
        // between them. The error is checked again after closing, since buffered data may only
        // reach the disk then.
        QFile destino(win::NativePath(p_strDestino));
        if (!destino.open(QIODevice::WriteOnly | QIODevice::Append))
            vb::Raise(vb::errPathFileAccess, destino.errorString(), QString());
        const bool correcto = booConcatenarFicheros(destino, p_strOrigen);
        destino.close();
        return correcto && destino.error() == QFileDevice::NoError;
    });
}

// Writes at the current position of the open destination, which serves both the growing body file
// and the staged backup just after its header. A file of 150 KB goes in blocks of 64, 64 and 22,
// so memory use does not depend on its size.
bool clsGestorCopiaSeguridad::booConcatenarFicheros(QFile& p_Destino, const QString& p_strOrigen)
{
    return vb::Trap(Componente(), "Concatenar Ficheros", false, [&] {
        QFile origen(win::NativePath(p_strOrigen));
        if (!origen.open(QIODevice::ReadOnly))
            vb::Raise(vb::errFileNotFound, origen.errorString(), QString());
        QByteArray bloque;
        while (!(bloque = origen.read(kBloque)).isEmpty())
            if (p_Destino.write(bloque) != bloque.size())
                vb::Raise(vb::errPathFileAccess, p_Destino.errorString(), QString());
        // An empty read ends the loop at the end of the file and also on a read error; this test
        // tells the two apart, so that a shortened copy does not count as done.
        if (origen.error() != QFileDevice::NoError)
            vb::Raise(vb::errPathFileAccess, origen.errorString(), QString());
        return true;
    });
}

// Writes the header, then the bodies, into the staged file and leaves it open to Commit or Discard
// by booSalvar. An empty name gives False without a box. The count in the first line comes from
// colFicheros and the lines below from colCabeceras, so both must have the same size.
bool clsGestorCopiaSeguridad::booCrearFichero(const QString& p_strCuerpos, const QString& p_strFichero,
                                              win::StagedFile& p_Preparado)
{
    if (vb::Trim(p_strFichero).isEmpty())
        return false;
    bool correcto = false;
    vb::Trap(Componente(), "Crear fichero", [&] {
        const QString carpeta = QFileInfo(win::NativePath(p_strFichero)).absolutePath();
        // Readable by its owner only, as the backups were always left.
        if (!p_Preparado.Create(win::NativePath(p_strFichero), win::FinalMode::OwnerOnly))
            vb::Raise(vb::errPathFileAccess,
                      QStringLiteral("No se puede crear un archivo en la carpeta '") + carpeta + QStringLiteral("'."),
                      QString());
        const QDateTime ahora = vb::Now();
        // The first line has fixed columns: 10 + 40 + 12 + 10 + 40 + 6 = 118 characters, 120 with
        // the line end. An entry takes 30 + 15 + 9 + 9 = 63, or 65 with its line end.
        // booRecuperarCabeceras cuts at these same positions and booCabeceraValida recomputes the
        // length from them, so a change of width has to be made in all three.
        QString texto = strAjustar(QString(), 10) + strAjustar(strClave, 40) +
                        strAjustar(ahora.toString(QStringLiteral("dd/MM/yyyy")), 12) +
                        strAjustar(ahora.toString(QStringLiteral("HH:mm:ss")), 10) +
                        strAjustar(QStringLiteral("Comentario"), 40) +
                        strAjustar(QString::number(colFicheros.size()), 6) + QStringLiteral("\r\n");
        for (const Cabecera& c : colCabeceras)
            texto += strAjustar(c.SUBRUTINA, 30) + strAjustar(c.NOMBRE, 15) + strAjustar(c.TAMCOMP, 9) +
                     strAjustar(c.TAMORIG, 9) + QStringLiteral("\r\n");
        // A single-byte code page keeps the padded columns as wide in bytes as in characters, so
        // the header's size in bytes is also the offset of the first body. With two entries it is
        // 120 + 2 * 65 = 250.
        QByteArray cabecera = vb::CodePage::ToWindows1252(texto);
        // The header's length goes over the ten blanks it began with.
        cabecera.replace(0, 10, strAjustar(QString::number(cabecera.size()), 10).toLatin1());
        QFile& fichero = p_Preparado.File();
        if (fichero.write(cabecera) != cabecera.size())
            vb::Raise(vb::errPathFileAccess, fichero.errorString(), QString());
        correcto = booConcatenarFicheros(fichero, p_strCuerpos);
        // On disk, to be read back, before it may take the name.
        if (correcto && !p_Preparado.Finish())
            vb::Raise(vb::errPathFileAccess, QString::fromLocal8Bit(std::strerror(errno)), QString());
    });
    return correcto;
}

// Reads the headers again from the file instead of using those in memory, then unpacks the bodies
// one by one and compares them with the originals in the work folder. The originals must therefore
// stay unchanged until the save has finished.
bool clsGestorCopiaSeguridad::booComprobarCopiaSeguridad(const QString& p_strFichero)
{
    return vb::Trap(Componente(), "Comprobar Copia Seguridad", false, [&] {
        colCabeceras.clear();
        if (!booRecuperarCabeceras(p_strFichero))
            return false;
        bool cancelado = false;
        QString restaurado;
        return booRecomponerFicheros(p_strFichero, true, cancelado, strCarpetaTrabajo, restaurado);
    });
}

// ---- Reading a backup back -------------------------------------------------------------------------

bool clsGestorCopiaSeguridad::booRecuperarCabeceras(const QString& p_strFichero)
{
    const QString titulo = QStringLiteral("Recuperar cabeceras");
    bool booError = false;
    const vb::ErrorHandler manejador(titulo, vb::vbInformation, false, [&](const std::exception&) { booError = true; });
    vb::Trap(Componente(), manejador, [&] {
        colCabeceras.clear();
        QFile fichero(win::NativePath(p_strFichero));
        if (!fichero.open(QIODevice::ReadOnly))
            vb::Raise(vb::errFileNotFound, fichero.errorString(), QString());
        const auto leerLinea = [&](QString& linea) {
            if (fichero.atEnd())
                return false;
            // Line ends are cut here, so that the fields taken from the right end of a line start
            // at the expected place.
            QByteArray bytes = fichero.readLine();
            while (bytes.endsWith('\n') || bytes.endsWith('\r'))
                bytes.chop(1);
            linea = vb::CodePage::FromWindows1252(bytes);
            return true;
        };
        QString linea1;
        leerLinea(linea1);
        // The key fills characters 11 to 50 of the first line, after the ten of the header length.
        // It is compared without regard to case and before the entries are read, so a backup with
        // another key stops here.
        const QString strClaveCopia = vb::Trim(vb::Mid(linea1, 11, 40));
        if (vb::UCase(strClaveCopia) != vb::UCase(strClave)) {
            if (vb::Trim(vb::UCase(strIdioma)) == QLatin1String("C"))
                Componente().MsgBox(QStringLiteral("La clave no coincide con la de esta copia de seguridad (") +
                                        strClave + QLatin1Char(')'),
                                    vb::vbInformation, QStringLiteral("Restaurar copia de seguridad"));
            else
                Componente().MsgBox(QLatin1Char('(') + strClave +
                                        QStringLiteral(")tan agertzen den gakoa ez dator bat sartutakoarekin"),
                                    vb::vbInformation, QStringLiteral("Segurtasun kopia berreskuratu"));
            booError = true;
            return;
        }
        // The count is held in the last six characters of the line. A text that is not a number
        // raises an error, which the handler turns into a False result.
        const int16_t n = vb::CInt(QVariant(vb::Right(linea1, 6)));
        for (int i = 0; i < n; ++i) {
            // A missing line is reported and the reading goes on with the next, as the file's reader did.
            vb::Trap(Componente(), manejador, [&] {
                QString linea;
                if (!leerLinea(linea))
                    vb::Raise(62, QStringLiteral("La entrada pasa del final del archivo"), QString());
                // Positions 1 to 30, 31 to 45, 46 to 54 and the last nine characters are the
                // sub-folder, the name, the compressed size and the original size. They are stored
                // with their padding; whoever uses them trims.
                colCabeceras.append(Cabecera{vb::Mid(linea, 1, 30), vb::Mid(linea, 31, 15), vb::Mid(linea, 46, 9),
                                             vb::Right(linea, 9)});
            });
        }
    });
    return !booError;
}

// Gives the name as it was registered, not as the header spells it, so "datos.mdb" in a backup
// leads to "DATOS.MDB" if that is the registered form. An empty result means that no registered
// file matches.
QString clsGestorCopiaSeguridad::strNombreRegistrado(const Cabecera& p_Cabecera) const
{
    const QString nombre = vb::Trim(p_Cabecera.NOMBRE);
    for (const Fichero& f : colFicheros)
        if (!nombre.isEmpty() && nombre.compare(vb::Trim(f.NOMBRE), Qt::CaseInsensitive) == 0)
            return vb::Trim(f.NOMBRE);
    return QString();
}

// Checks the whole header against the file before a body is cut out. The stated length must be the
// one that the number of entries gives, the sizes must be plain digits, the names must be single
// path components and the sub-folders must be relative without a ".." step. A restore also
// requires registered names; the comparison after a save does not.
bool clsGestorCopiaSeguridad::booCabeceraValida(const QFile& p_Fichero, const QByteArray& p_Longitud,
                                                bool p_booRestaurar) const
{
    const QString longitud = vb::Trim(QString::fromLatin1(p_Longitud));
    // One entry needs a length of 120 + 65 = 185, two need 250. A backup that lost a line while
    // being read fails here, because colCabeceras is then shorter than the length implies.
    if (!SoloDigitos(longitud) || longitud.toLongLong() != 120 + 65LL * colCabeceras.size())
        return false;
    // Starts at the end of the header and adds the compressed sizes, so it finishes at the end of
    // the last body. A size has at most nine digits, so even 32767 entries stay far below the
    // limit of 64 bits.
    qint64 fin = longitud.toLongLong();
    for (const Cabecera& c : colCabeceras) {
        const QString tamComp = vb::Trim(c.TAMCOMP);
        if (!SoloDigitos(tamComp) || !SoloDigitos(vb::Trim(c.TAMORIG)))
            return false;
        fin += tamComp.toLongLong();
        const QString nombre = vb::Trim(c.NOMBRE);
        if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..") ||
            nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) || nombre.contains(QChar(0)))
            return false;
        // The header never chooses what is written: a restore puts back only the files a backup of
        // this manager holds.
        if (p_booRestaurar && strNombreRegistrado(c).isEmpty())
            return false;
        const QString subruta = vb::Trim(c.SUBRUTINA);
        // Refuses an absolute path and a drive such as "C:", either of which would lead away from
        // the destination folder.
        if (subruta.contains(QChar(0)) || (!subruta.isEmpty() && EsSeparadorCopia(subruta.front())) ||
            (subruta.size() >= 2 && subruta.at(1) == QLatin1Char(':')))
            return false;
        for (const QString& parte : subruta.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
            if (vb::Trim(parte) == QLatin1String(".."))
                return false;
    }
    // The bodies must fit in the file. Two entries of 1000 and 400 bytes need 250 + 1400 = 1650
    // bytes; extra bytes after them are tolerated.
    return fin <= p_Fichero.size();
}

// Walks through the entries and cuts each body into a temporary file. When p_booComparar is True
// the body is compared with the original under p_strCarpetaDestino; otherwise it is unpacked there
// and submitted to AceptarContenido, and p_strRestaurado gets the last accepted file.
// booRecuperarCabeceras must have filled colCabeceras from the same backup. A refusal by the user
// stops the walk but is no error, so the result stays True.
bool clsGestorCopiaSeguridad::booRecomponerFicheros(const QString& p_strFichero, bool p_booComparar,
                                                    bool& p_booCancelado, const QString& p_strCarpetaDestino,
                                                    QString& p_strRestaurado)
{
    bool booError = false;
    const vb::ErrorHandler manejador(QStringLiteral("Recomponer ficheros"), vb::vbInformation, false,
                                     [&](const std::exception&) { booError = true; });
    // Kept outside the trap so that a body half written when an error is raised can still be
    // deleted at the end.
    QString strCuerpo;
    vb::Trap(Componente(), manejador, [&] {
        p_booCancelado = false;
        p_strRestaurado.clear();
        QFile fichero(win::NativePath(p_strFichero));
        if (!fichero.open(QIODevice::ReadOnly))
            vb::Raise(vb::errFileNotFound, fichero.errorString(), QString());
        const QByteArray longitud = fichero.read(10);
        // The header comes from outside: nothing is cut or written before it proved consistent.
        if (!booCabeceraValida(fichero, longitud, !p_booComparar)) {
            Componente().MsgBox(strMensajeDescomprimir(), vb::vbCritical, kTituloTZK);
            booError = true;
            return;
        }
        // The first body begins right after the header. With a length of 250 and sizes of 1000 and
        // 400, the bodies start at 250 and 1250.
        qint64 posicion = vb::Trim(QString::fromLatin1(longitud)).toLongLong();
        for (const Cabecera& c : colCabeceras) {
            if (booError)
                break;
            const QString strDestino =
                strComponerRuta(p_strCarpetaDestino, strComponerRuta(vb::Trim(c.SUBRUTINA), c.NOMBRE));
            const qint64 tamano = vb::Trim(c.TAMCOMP).toLongLong();
            strCuerpo = Comun::clsFicTemporal().strCrear();
            QFile cuerpo(win::NativePath(strCuerpo));
            if (strCuerpo.isEmpty() || !cuerpo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                !fichero.seek(posicion))
                vb::Raise(vb::errPathFileAccess, cuerpo.errorString(), QString());
            for (qint64 resto = tamano; resto > 0;) {
                const QByteArray bloque = fichero.read(qMin(resto, kBloque));
                // An empty read while bytes are still due means that the backup ended or could not
                // be read, and counts as a failure just like a short write.
                if (bloque.isEmpty() || cuerpo.write(bloque) != bloque.size())
                    vb::Raise(vb::errPathFileAccess, cuerpo.errorString(), QString());
                resto -= bloque.size();
            }
            cuerpo.close();
            if (cuerpo.error() != QFileDevice::NoError)
                vb::Raise(vb::errPathFileAccess, cuerpo.errorString(), QString());
            posicion += tamano;
            if (p_booComparar) {
                if (!booComprobarArchivo(strCuerpo, strDestino))
                    booError = true;
            } else {
                // Every entry is unpacked into a new file of the scratch folder and proved there, as a
                // database of this program that the user accepts, before anything is replaced; the
                // last one is what the restore puts in place.
                const QString strBase = Comun::clsFicTemporal().strCrear(p_strCarpetaDestino);
                if (strBase.isEmpty()) {
                    Componente().MsgBox(strMensajeDescomprimir(), vb::vbCritical, kTituloTZK);
                    booError = true;
                } else if (!booDescomprimirFichero(strBase, strCuerpo)) {
                    booError = true;
                } else {
                    switch (AceptarContenido(p_strFichero, strBase)) {
                    case Contenido::Aceptado:
                        p_strRestaurado = strBase;
                        break;
                    // Rejection is recorded as a cancellation, apart from booError, so that
                    // booRestaurar stops without reporting a failure.
                    case Contenido::Rechazado:
                        p_booCancelado = true;
                        break;
                    case Contenido::NoValido:
                        booError = true;
                        break;
                    }
                }
            }
            VUV_FIC::booBorrarFichero(strCuerpo);
            strCuerpo.clear();
            if (p_booCancelado)
                break;
        }
    });
    VUV_FIC::booBorrarFichero(strCuerpo);
    return !booError;
}

// Proves a body by unpacking it and comparing the result with the original file. A failed
// extraction, a difference and an exception all give False, and the unpacked file is deleted
// afterwards in each case.
bool clsGestorCopiaSeguridad::booComprobarArchivo(const QString& p_strComprimido, const QString& p_strOrigen)
{
    QString strTemporal;
    const bool iguales = vb::Trap(Componente(), "booComprobarArchivo", false, [&] {
        strTemporal = Comun::clsFicTemporal().strCrear();
        if (strTemporal.isEmpty() || !DKLIB_VAZO::clsCompresorPkware().bPKWExtract(p_strComprimido, strTemporal))
            return false;
        QString resultado;
        QString detalle;
        return VUV_FIC::booCompararFicheros(strTemporal, p_strOrigen, resultado, detalle);
    });
    VUV_FIC::booBorrarFichero(strTemporal);
    return iguales;
}

// ---- Restoring -----------------------------------------------------------------------------------

clsGestorCopiaSeguridad::Contenido clsGestorCopiaSeguridad::AceptarContenido(const QString& p_strFichero,
                                                                             const QString& p_strBase)
{
    // Decides in three steps. The file must be a sound database. If it holds RESUMEN_DECLARANTES,
    // the user decides in the report, or it is accepted unasked when colConsultas is empty. If it
    // lacks that query, it is accepted only when colConsultas is empty. An exception counts as
    // NoValido, so an unfinished check does not let a file through.
    return vb::Trap(Componente(), "Aceptar Contenido", Contenido::NoValido, [&] {
        const bool consultas = colConsultas && colConsultas->Count() > 0;
        // A file that is no sound database is no backup of this program, whatever it holds.
        if (!BaseDatosIntegra(p_strBase)) {
            Componente().MsgBox(strMensajeEjercicio(), vb::vbInformation, kTituloTZK);
            return Contenido::NoValido;
        }
        if (booExisteObjetoBD(p_strBase, kObjetoConsulta, QStringLiteral("RESUMEN_DECLARANTES"))) {
            if (!consultas)
                return Contenido::Aceptado;
            // The hourglass is taken away while the report waits for the user and put back for the
            // work that follows.
            PonerPuntero(kPunteroDefecto);
            DatosInformeCopia datos;
            datos.strBDL = strBDLectura;
            datos.strConfiguracion = strFIni;
            datos.strRutaCs = p_strFichero;
            datos.strIdioma = strIdioma;
            datos.strBDE = p_strBase;
            for (const QVariant& consulta : *colConsultas)
                datos.colConsultas << consulta.toString();
            datos.strTituloListaElementos = strTituloListaElementos;
            datos.strTituloNumElementos = strTituloNumElementos;
            const bool aceptar = vb::Establecido(objVentanas.objInforme).booAceptarContenido(datos);
            PonerPuntero(kPunteroReloj);
            return aceptar ? Contenido::Aceptado : Contenido::Rechazado;
        }
        if (!consultas)
            return Contenido::Aceptado;
        Componente().MsgBox(strMensajeEjercicio(), vb::vbInformation, kTituloTZK);
        return Contenido::NoValido;
    });
}

bool clsGestorCopiaSeguridad::booDescomprimirFichero(const QString& p_strDestino, const QString& p_strComprimido)
{
    return vb::Trap(Componente(), "Descomprimir fichero", false, [&] {
        if (DKLIB_VAZO::clsCompresorPkware().bPKWExtract(p_strComprimido, p_strDestino))
            return true;
        Componente().MsgBox(strMensajeDescomprimir(), vb::vbCritical, kTituloTZK);
        return false;
    });
}

// Copies the database about to be replaced to a numbered .BAK file in _bak. booRestaurar goes on
// only when this gives True, so each way out that leaves no finished copy must give False.
bool clsGestorCopiaSeguridad::booGuardarBaseActual(const QString& p_strBaseDatos)
{
    const QString carpeta = strComponerRuta(strCarpetaTrabajo, kCarpetaBAK);
    // A link in its place would take the copy out of the work folder: it is not written through.
    if (QFileInfo(win::NativePath(carpeta)).isSymLink() ||
        (!VUV_FIC::booExisteDirectorio(carpeta) && !VUV_FIC::booCrearRuta(carpeta))) {
        Componente().MsgBox(QStringLiteral("No se pudo crear '") + carpeta + QStringLiteral("'."), vb::vbCritical);
        return false;
    }
    const QString base = VUV_FIC::strNombreSinExtension(p_strBaseDatos);
    QString strCopia;
    // Takes the first free number. With DATOS1.BAK and DATOS3.BAK present, a base name of DATOS
    // gets DATOS2.BAK, so the numbers do not tell the age of the copies. A link counts as taken
    // even if its target is gone.
    for (int n = 1; n <= kMaxCopiasBAK && strCopia.isEmpty(); ++n) {
        const QString candidata = strComponerRuta(carpeta, base + QString::number(n) + QStringLiteral(".BAK"));
        if (!EntradaExiste(candidata))
            strCopia = candidata;
    }
    if (strCopia.isEmpty()) {
        Componente().MsgBox(QStringLiteral("No queda ningún nombre libre en la carpeta '") + carpeta +
                                QStringLiteral("'."),
                            vb::vbInformation);
        return false;
    }
    // Written in a private staging folder of _bak, with the database's permissions, and given its
    // name only then, never over a copy that appeared meanwhile.
    win::StagingFolder preparado;
    if (!preparado.Create(win::NativePath(strCopia))) {
        Componente().MsgBox(QStringLiteral("No se pudo crear '") + carpeta + QStringLiteral("'."), vb::vbCritical);
        return false;
    }
    if (!VUV_FIC::booCopiarFichero(p_strBaseDatos, preparado.Path()))
        return false;
    preparado.SetFinalPermissions(QFile::permissions(win::NativePath(p_strBaseDatos)));
    if (!preparado.CommitAsNew()) {
        const int error = errno;
        Componente().MsgBox(strCopia + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)),
                            vb::vbInformation);
        return false;
    }
    // Filled in only once the copy has its final name, so the path given to the caller belongs to
    // a finished copy.
    strFicheroBAK = strCopia;
    return true;
}

// The new content is first copied whole to a staging place made for the destination. Until Commit,
// the current database is untouched, so a full disk or a failed copy leaves the program with its
// old data.
bool clsGestorCopiaSeguridad::booSustituirBaseDatos(const QString& p_strOrigen, const QString& p_strDestino)
{
    const QFileInfo destino(win::NativePath(p_strDestino));
    win::StagingFolder preparado;
    if (!preparado.Create(destino.absoluteFilePath())) {
        Componente().MsgBox(QStringLiteral("No se pudo crear un archivo temporal en la carpeta '") +
                                destino.absolutePath() + QStringLiteral("'."),
                            vb::vbCritical);
        return false;
    }
    if (!VUV_FIC::booCopiarFichero(p_strOrigen, preparado.Path()))
        return false;
    // The new file keeps the permissions of the one it replaces.
    preparado.KeepTargetPermissions();
    if (!preparado.Commit()) {
        const int error = errno;
        Componente().MsgBox(p_strDestino + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)),
                            vb::vbInformation);
        return false;
    }
    return true;
}

// Runs from the chooser to the replacement and stops at the first step that fails or is cancelled.
// True therefore means that nothing failed, not that data was replaced: the caller must look at
// p_booCancelado too. With p_booUtilizarConversor the data are passed by objConversorBD, which
// must then be set; otherwise the whole file is swapped.
bool clsGestorCopiaSeguridad::booRestaurar(bool& p_booCancelado, bool p_booUtilizarConversor)
{
    bool booError = false;
    p_booCancelado = false;
    const QString strTemporal = strComponerRuta(strCarpetaTrabajo, kCarpetaTemporal);
    bool booPuntero = false;
    int intPuntero = kPunteroDefecto;
    const vb::ErrorHandler manejador(QStringLiteral("Restaurar"), vb::vbInformation, false,
                                     [&](const std::exception&) { booError = true; });
    vb::Trap(Componente(), manejador, [&] {
        // The scratch folder is a real folder of the work folder: a link planted under its name is
        // removed as a link, never entered.
        if (QFileInfo(win::NativePath(strTemporal)).isSymLink())
            VUV_FIC::booBorrarFichero(strTemporal);
        if (QFileInfo(win::NativePath(strTemporal)).isSymLink() ||
            (!VUV_FIC::booExisteDirectorio(strTemporal) && !VUV_FIC::booCrearRuta(strTemporal))) {
            Componente().MsgBox(QStringLiteral("No se pudo crear '") + strTemporal + QStringLiteral("'."),
                                vb::vbCritical);
            booError = true;
            return;
        }
        // Clears what an interrupted restore may have left, before the new files are unpacked
        // here.
        VUV_FIC::VaciarCarpeta(strTemporal);
        QString strElegido;
        const QList<ExtensionCopia> extensiones = {{QStringLiteral("*") + QStringLiteral(".TZK"),
                                                    QStringLiteral("Copia de seguridad"),
                                                    QStringLiteral("Segurtasun  kopia")}};
        if (!vb::Establecido(objVentanas.objSelectorRestaurar)
                 .booElegir(strIdioma, strCarpetaSeleccionArchivos, extensiones, strElegido)) {
            p_booCancelado = true;
            return;
        }
        intPuntero = Puntero();
        booPuntero = true;
        PonerPuntero(kPunteroReloj);
        QString strRestaurado;
        // The order matters: the headers must be read before the bodies can be located. False as
        // second argument asks for unpacking with the user's consent instead of a comparison.
        if (vb::Trim(strElegido).isEmpty() || !booRecuperarCabeceras(strElegido) ||
            !booRecomponerFicheros(strElegido, false, p_booCancelado, strTemporal, strRestaurado))
            booError = true;
        // The pointer goes back before the checks below, which may show boxes, and is changed
        // again only for the replacement itself.
        PonerPuntero(intPuntero);
        booPuntero = false;
        if (booError || p_booCancelado)
            return;
        if (!VUV_FIC::booExisteFichero(strRestaurado)) {
            Componente().MsgBox(QStringLiteral("No se pudo completar la restauración ya que no se encontró el archivo "
                                               "temporal de la copia: '") +
                                    strRestaurado + QStringLiteral("'."),
                                vb::vbCritical);
            booError = true;
            return;
        }
        // The file it replaces is the registered one the last entry names, at the root of the work
        // folder whatever its sub-folder.
        const QString strDestino = strComponerRuta(strCarpetaTrabajo, strNombreRegistrado(colCabeceras.last()));
        // A restore replaces a database that is already there; it does not create one in a work
        // folder that lacks it.
        if (!VUV_FIC::booExisteFichero(strDestino)) {
            Componente().MsgBox(QStringLiteral("No se pudo encontrar la base de datos del programa."), vb::vbCritical);
            booError = true;
            return;
        }
        intPuntero = Puntero();
        booPuntero = true;
        PonerPuntero(kPunteroReloj);
        // The database being replaced is kept first; without that copy nothing is replaced.
        if (!booGuardarBaseActual(strDestino))
            booError = true;
        else if (p_booUtilizarConversor)
            booError = !vb::Establecido(objConversorBD).booTranspasarDatos(strRestaurado, strDestino);
        else
            booError = !booSustituirBaseDatos(strRestaurado, strDestino);
        PonerPuntero(intPuntero);
        booPuntero = false;
    });
    if (booPuntero)
        PonerPuntero(intPuntero);
    // Runs after success, failure and cancellation alike. By now the restored file has been copied
    // or converted, so the unpacked ones are no longer needed.
    VUV_FIC::booEliminarCarpeta(strTemporal, true);
    return !booError;
}

} // namespace DKLIB_GCS
