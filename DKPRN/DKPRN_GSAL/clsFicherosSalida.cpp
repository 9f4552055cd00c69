/*
 * Takes a finished support file to its destination and removes the source once a copy has been
 * attempted. booMostrar settles the destination, from its argument or from the chooser, and
 * booCopiar names the target, checks floppy drives and starts the retry loop. CopiarFichero moves
 * the bytes and turns system errors into run-time errors, which the loop either offers to retry or
 * passes on to booCopiar's trap. The outcome has two parts, the returned Boolean for failure and
 * BooAceptar for the user's consent, so a caller needs both. The message table, the progress
 * window and the file names have to be set beforehand.
 */
#include "DKPRN_GSAL/clsFicherosSalida.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VAL7/General.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GPRO/IGestorProgreso.h"
#include "DKPRN_GSAL/Componente.h"
#include "DKPRN_GSAL/DestinationChooser.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace DKPRN_GSAL {

namespace {

// In bytes. Only a larger file is refused, so one of exactly 1400000 still passes.
constexpr qint64 kTamañoDisquete = 1400000;
// The last number tried, so the numbered names run from E000001 to E004999.
constexpr int kNumerosLibres = 4999;
// The run-time errors that the copy offers to retry, and the messages that say them.
constexpr int errDiscoNoPreparado = 71;
// Not among the retried errors: it is raised while the target is being named, before the retry
// loop starts.
constexpr int errFicheroExiste = 58;
const QString kTituloCopia = QStringLiteral("Generar Ficheros");

// A destination that begins with a drive letter ("A:", "C:\ENTREGA") names no folder here.
bool booNombraUnidad(const QString& p_strRuta)
{
    static const QRegularExpression unidad(QStringLiteral("^[A-Za-z]:"));
    return unidad.match(p_strRuta).hasMatch();
}

// Something, a file, a folder or a link, is at the path.
bool booHayEntrada(const QString& p_strRuta)
{
    // exists() follows links and is False for a link whose target is gone; isSymLink() catches
    // that case, so such a name counts as taken too.
    const QFileInfo fi(p_strRuta);
    return fi.exists() || fi.isSymLink();
}

// The run-time error of a failed system call on the copy.
[[noreturn]] void RaiseErrno(int p_intErrno, const QString& p_strRuta)
{
    // The groups decide what the user is offered. The first three end in errors that
    // booCopiarConReintentos can retry, with messages 305, 306 and 307; any other code, such as
    // EACCES, becomes an access error that is recorded and not retried.
    switch (p_intErrno) {
    case ENOSPC:
    case EDQUOT:
        vb::Raise(vb::errDiskFull);
    case EIO:
    case ENXIO:
    case ENOMEDIUM:
        vb::Raise(errDiscoNoPreparado, QStringLiteral("El disco no está preparado"), QString());
    case ENOENT:
    case ENOTDIR:
        vb::Raise(vb::errPathNotFound);
    default:
        vb::Raise(vb::errPathFileAccess,
                  vb::RuntimeError::StandardDescription(vb::errPathFileAccess) + QStringLiteral(": ") + p_strRuta +
                      QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(p_intErrno)) + QLatin1Char(')'),
                  QString());
    }
}

// Copies the file whole into a new file of the destination folder (a temporary of ours, private while
// it is written) that takes the target's name, replacing what was there, only when committed: at once,
// or later by the caller when `p_objPendiente` receives it. A copy that fails half-way leaves no
// partial file, a file of that name is replaced only by a complete copy, and links are not followed
// at the target. The leftovers of earlier jobs killed in that folder go first.
void CopiarFichero(const QString& p_strOrigen, const QString& p_strCarpeta, const QString& p_strRuta,
                   std::shared_ptr<win::StagedFile>* p_objPendiente)
{
    // A drive letter is answered like a missing path, before any file is opened, so the user gets
    // message 307 with Retry and Cancel.
    if (booNombraUnidad(p_strCarpeta))
        vb::Raise(vb::errPathNotFound);
    const QString origen = QString(p_strOrigen).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString ruta = QString(p_strRuta).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int entrada = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0)
        RaiseErrno(errno, p_strOrigen);
    // Closes the source on every way out, including the errors raised below.
    const auto cerrarEntrada = qScopeGuard([entrada] { ::close(entrada); });

    win::RemoveLeftovers(QFileInfo(ruta).absolutePath());
    auto copia = std::make_shared<win::StagedFile>();
    // ENOENT stands in when the creation fails without leaving a system code, so that RaiseErrno
    // has one to translate.
    if (!copia->Create(ruta, win::FinalMode::UserFile))
        RaiseErrno(errno ? errno : ENOENT, p_strRuta);
    const int salida = copia->File().handle();
    int error = 0;
    char bloque[64 * 1024];
    while (!error) {
        const ssize_t leidos = ::read(entrada, bloque, sizeof bloque);
        if (leidos < 0) {
            if (errno != EINTR)
                error = errno;
            // An interrupted read is simply repeated; for any other failure the loop condition
            // ends the copy.
            continue;
        }
        if (leidos == 0)
            break;
        // A write may take fewer bytes than asked. If 65536 were read and 40000 written, the next
        // turn writes the remaining 25536 from offset 40000; an interrupted write leaves the count
        // as it was and is tried again.
        for (ssize_t hecho = 0; hecho < leidos && !error;) {
            const ssize_t n = ::write(salida, bloque + hecho, size_t(leidos - hecho));
            if (n < 0 && errno != EINTR)
                error = errno;
            else if (n > 0)
                hecho += n;
        }
    }
    // On a removable disk the data reach the medium before the copy counts as made.
    if (!error && !copia->Finish())
        error = errno ? errno : EIO;
    // Skipped when the caller wants the copy pending: the data are finished by then, but the
    // target name is not yet taken.
    if (!error && !p_objPendiente && !copia->Commit())
        error = errno ? errno : EIO;
    if (error) {
        // The code was saved in error beforehand, so whatever the clean-up does to errno cannot
        // change the error reported.
        copia->Discard();
        RaiseErrno(error, p_strRuta);
    }
    // Reached only after a complete copy, so a failed attempt leaves the caller's pointer as it
    // was.
    if (p_objPendiente)
        *p_objPendiente = std::move(copia);
}

} // namespace

bool clsFicherosSalida::booCastellano() const
{
    return vb::UCase(strIdioma) == QLatin1String("C");
}

QString clsFicherosSalida::strMensaje(const QString& p_strCodigo, const QString& p_strTipo) const
{
    return vb::Establecido(GestorMensajes).strMensaje(p_strCodigo, p_strTipo, strIdioma);
}

// Cancelling the chooser leaves the result True and BooAceptar False. A failed copy or a trapped
// error gives False.
bool clsFicherosSalida::booMostrar(const QString& p_strUnidad, const vb::CollectionPtr& p_colErrores,
                                   bool p_booBuscarNombre)
{
    bool booCorrecto = true;
    if (!vb::Trap(Componente(), QStringLiteral("Mostrar"), [&] {
            const QFileInfo fuente(QString(strFicheroDisco).replace(QLatin1Char('\\'), QLatin1Char('/')));
            // Used only for the floppy limit. A source that is missing or no regular file counts
            // as 0 here, and booCopiar checks that it exists.
            const qint64 lngTamaño = fuente.isFile() ? fuente.size() : 0;
            if (p_strUnidad.isEmpty()) {
                DestinationChooser* selector = CurrentDestinationChooser();
                if (!selector)
                    vb::Raise(vb::errObjectNotSet);
                // The job may be running under a busy pointer; the chooser is shown with the
                // default one and the former pointer comes back before the copy starts.
                const int puntero = selector->MousePointer();
                selector->SetMousePointer(kPunteroDefecto);
                QString strPath;
                const bool booAceptado = selector->ChooseDestination(GestorMensajes, strIdioma, strPath);
                selector->SetMousePointer(puntero);
                BooAceptar = booAceptado;
                if (booAceptado && !booCopiar(strPath, lngTamaño, p_booBuscarNombre, p_colErrores))
                    booCorrecto = false;
            } else {
                QString strUnidad = vb::Trim(p_strUnidad);
                // A lone letter is completed to a drive, so " a " becomes "A:"; anything longer is
                // kept as written.
                if (strUnidad.size() < 2)
                    strUnidad = vb::UCase(strUnidad) + QLatin1Char(':');
                BooAceptar = true;
                if (!booCopiar(strUnidad, lngTamaño, p_booBuscarNombre, p_colErrores))
                    booCorrecto = false;
            }
        }))
        booCorrecto = false;
    return booCorrecto;
}

// With strFicheroSalida "SOP", the search tries SOPE000001, then SOPE000002 and so on, and stops
// at the first name with no entry in the destination. It stores that name back in
// strFicheroSalida, so the caller can read which one was used. Without the search the plain output
// name is returned, and an existing file there may be replaced.
QString clsFicherosSalida::strRutaDestino(const QString& p_strDestino, bool p_booBuscarNombre)
{
    if (!p_booBuscarNombre)
        return VUV_FIC::strComponerRuta(p_strDestino, strFicheroSalida);
    for (int n = 1; n <= kNumerosLibres; ++n) {
        const QString nombre =
            strFicheroSalida + QLatin1Char('E') + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        const QString ruta = VUV_FIC::strComponerRuta(p_strDestino, nombre);
        if (!booHayEntrada(ruta)) {
            strFicheroSalida = nombre;
            return ruta;
        }
    }
    // Every numbered name is taken: none of those files is replaced.
    vb::Raise(errFicheroExiste,
              QStringLiteral("No queda ningún nombre libre para el fichero de soporte en ") + p_strDestino, QString());
}

bool clsFicherosSalida::booCopiar(const QString& p_strDestino, qint64 p_lngTamaño, bool p_booBuscarNombre,
                                  const vb::CollectionPtr& p_colErrores)
{
    // The retry loop changes the pointer, so it is remembered here and put back once the trap is
    // over, whatever the outcome.
    const int puntero = ScreenPointer();
    bool booCorrecto = true;
    bool booBorrarOrigen = false;
    if (!vb::Trap(Componente(), kTituloCopia, [&] {
            DKPRN_GPRO::IGestorProgreso& progreso = vb::Establecido(GestorProgreso);
            progreso.curProgreso(vb::Currency::FromUnits(100));
            progreso.strProcesoEnCurso(strMensaje(QStringLiteral("300"), QStringLiteral("MEN")));
            const QString strRuta = strRutaDestino(p_strDestino, p_booBuscarNombre);
            strRutaSoporte = p_strDestino;
            progreso.strProcesoGeneral(strRuta);
            // Leaves before booBorrarOrigen is set, so without a destination the produced file
            // stays on disk.
            if (p_strDestino.isEmpty()) {
                booCorrecto = false;
                return;
            }
            // From here on the source is deleted at the end whatever happens: a copy made, a file
            // too large, a cancelled question or an error. The flag lives outside the trap so that
            // it survives an error raised inside.
            booBorrarOrigen = true;
            // A support file that is not there is no copy made.
            if (!VUV_FIC::booExisteFichero(strFicheroDisco))
                vb::Raise(vb::errFileNotFound,
                          vb::RuntimeError::StandardDescription(vb::errFileNotFound) + QStringLiteral(": ") +
                              strFicheroDisco,
                          QString());
            const qsizetype dosPuntos = p_strDestino.indexOf(QLatin1Char(':'));
            // "a:\entrega" gives "A:", which brings in the floppy checks. "/srv/entrega" has no
            // colon and gives an empty text, so both checks are passed over.
            const QString strUnidad = dosPuntos < 0 ? QString() : vb::UCase(p_strDestino.left(dosPuntos + 1));
            if (strUnidad == QLatin1String("A:") || strUnidad == QLatin1String("B:")) {
                // The size is checked before asking for a disk, so the user is not sent to insert
                // one for a file that cannot fit.
                if (p_lngTamaño > kTamañoDisquete) {
                    RegistrarFinding(QStringLiteral("308"), QStringLiteral("GRV"),
                                     strMensaje(QStringLiteral("308"), QStringLiteral("GRV")), p_colErrores);
                    booCorrecto = false;
                    return;
                }
                BooAceptar = true;
                if (!booDiscoPreparado(p_strDestino)) {
                    booCorrecto = false;
                    return;
                }
            }
            // On a cancelled retry this answers False; an error that is not retried comes out as
            // an exception and reaches the trap, which also makes the result False.
            if (!booCopiarConReintentos(p_strDestino, strRuta, p_colErrores))
                booCorrecto = false;
        }))
        booCorrecto = false;
    // Runs after the trap, when CopiarFichero has already closed the source. A pending copy does
    // not need it either, since its data are already in the temporary file.
    if (booBorrarOrigen)
        VUV_FIC::booBorrarFichero(strFicheroDisco);
    SetScreenPointer(puntero);
    return booCorrecto;
}

bool clsFicherosSalida::booDiscoPreparado(const QString& p_strDestino)
{
    // The False given to the trap is the answer when an error occurs, so an error while asking
    // counts as no disk.
    return vb::Trap(Componente(), QStringLiteral("Nuevo Disco"), false, [&] {
        // A folder that exists needs no question. A name with a drive letter skips that test and
        // goes straight to the box.
        if (!booNombraUnidad(p_strDestino) && DKLIB_VAL7::General::booExisteFile(p_strDestino))
            return true;
        const QString texto = booCastellano()
                                  ? QStringLiteral("Inserte un disco en la unidad ") + vb::UCase(p_strDestino)
                                  : QStringLiteral("Sar ezazu disko unitatean:") + vb::UCase(p_strDestino);
        if (vb::MsgBox(texto, vb::vbOKCancel, QStringLiteral("Atención...")) == vb::vbCancel) {
            // Tells the caller that the user withdrew, which the False result alone does not
            // distinguish from a failure.
            BooAceptar = false;
            return false;
        }
        return true;
    });
}

void clsFicherosSalida::RegistrarFinding(const QString& p_strCodigo, const QString& p_strTipo,
                                         const QString& p_strTexto, const vb::CollectionPtr& p_colErrores)
{
    DKPRN_GMI::ClsGestorErrores& errores = vb::Establecido(GestorErrores);
    if (p_colErrores)
        errores.booActualizarColeccionErrores(0, p_strCodigo, p_strTipo, p_strTexto, QString(), *p_colErrores);
    else
        errores.booActualizarFicheroErrores(0, p_strCodigo, p_strTipo, p_strTexto, QString());
}

void clsFicherosSalida::RegistrarNoEscrito(const QString& p_strRuta, const vb::CollectionPtr& p_colErrores)
{
    // This runs while another error is being handled; a failure to record the finding is dropped
    // so that it cannot take the place of the original error.
    vb::IgnoreErrors([&] {
        RegistrarFinding(QStringLiteral("087"), QStringLiteral("MEN"),
                         strMensaje(QStringLiteral("087"), QStringLiteral("MEN")) + QLatin1Char(' ') + p_strRuta,
                         p_colErrores);
    });
}

// Each turn starts the copy afresh, with a new temporary file and from the first byte. The loop
// ends with a complete copy, with Cancel, or with an error outside the three retried ones.
bool clsFicherosSalida::booCopiarConReintentos(const QString& p_strDestino, const QString& p_strRuta,
                                               const vb::CollectionPtr& p_colErrores)
{
    for (;;) {
        int codigo = 0;
        try {
            // With booDiferirCopia set, success means the copy is ready in objCopiaPendiente, not
            // that the target name already holds it.
            CopiarFichero(strFicheroDisco, p_strDestino, p_strRuta, booDiferirCopia ? &objCopiaPendiente : nullptr);
            return true;
        } catch (const vb::RuntimeError& e) {
            switch (e.Number()) {
            case vb::errDiskFull:
                codigo = 305;
                break;
            case errDiscoNoPreparado:
                codigo = 306;
                break;
            case vb::errPathNotFound:
                codigo = 307;
                break;
            default:
                // Not to be retried: the errors file names the file, as it does a PDF that cannot
                // be written, and the error's box follows.
                RegistrarNoEscrito(p_strRuta, p_colErrores);
                throw;
            }
        }
        // The box is shown with the default pointer; the hourglass returns only if the user
        // chooses Retry.
        SetScreenPointer(kPunteroDefecto);
        const QString texto =
            strMensaje(QString::number(codigo), QStringLiteral("MEN")) + QStringLiteral(": ") + p_strDestino;
        if (vb::MsgBox(texto, vb::vbRetryCancel | vb::vbCritical, kTituloCopia) != vb::vbRetry) {
            BooAceptar = false;
            return false;
        }
        SetScreenPointer(kPunteroReloj);
    }
}

} // namespace DKPRN_GSAL
