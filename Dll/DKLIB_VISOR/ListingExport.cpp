/*
 * Writes a listing to a text file and hands it to the desktop. ExportListing settles the folder
 * and name, creates an ExportFile, lets booListarRegistros push the lines through its WriteLine,
 * closes it and opens it. A failed folder or creation ends the export at once, while the close is
 * tried even after a listing that broke off.
 */
#include "DKLIB_VISOR/ListingExport.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_VISOR/Componente.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/DocumentOpener.h"
#include "win/Folders.h"

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace DKLIB_VISOR {

namespace {
constexpr int kErrorEscritura = 57;
} // namespace

QString ExportFolder(const QString& p_strRutaFicImp, const QString& p_strIdioma)
{
    const QString base = vb::Trim(p_strRutaFicImp).isEmpty() ? win::ProgramFolder() : p_strRutaFicImp;
    return VUV_FIC::strComponerRuta(base, p_strIdioma == QStringLiteral("C") ? QStringLiteral("VISOR/")
                                                                             : QStringLiteral("BISOREA/"));
}

QString ExportFileName(const QString& p_strValorPrimerRegistro, const QDateTime& p_Momento)
{
    // Other characters are dropped, not replaced: "../12 A" gives "..12A". A value with nothing
    // left still yields a name, one that begins with "_".
    QString nombre;
    for (const QChar c : p_strValorPrimerRegistro)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.'))
            nombre += c;
    return nombre + QLatin1Char('_') + p_Momento.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".txt");
}

bool booAbrirConProgramaAsociado(const QString& p_strFichero)
{
    return vb::Trap(Componente(), QStringLiteral("Abrir con programa asociado"), false,
                    [&] { return win::OpenDocument(p_strFichero); });
}

ExportFile::ExportFile(const QString& p_strFichero)
{
    const QByteArray ruta = QFile::encodeName(win::NativePath(p_strFichero));
    // The descriptor is opened by hand for O_NOFOLLOW, which makes the open fail on a symbolic
    // link. O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        vb::Raise(vb::errPathFileAccess);
    // AutoCloseHandle passes the descriptor to m_fichero; when this open fails it still belongs
    // here and must be closed by hand.
    if (!m_fichero.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        vb::Raise(vb::errPathFileAccess);
    }
}

void ExportFile::WriteLine(Line, const QString& p_strLinea)
{
    // The write is buffered, so a full disk may show up only at the flush in Close.
    const QByteArray bytes = vb::CodePage::ToWindows1252(p_strLinea) + "\r\n";
    if (m_fichero.write(bytes) != bytes.size())
        vb::Raise(kErrorEscritura);
}

void ExportFile::Close()
{
    // The flush result is kept first because QFile::close returns nothing.
    const bool escrito = m_fichero.flush();
    m_fichero.close();
    if (!escrito)
        vb::Raise(kErrorEscritura);
}

ExportResult ExportListing(const ListingSource& p_Fuente, const QString& p_strRutaFicImp, const QString& p_strIdioma,
                           const QString& p_strValorPrimerRegistro)
{
    ExportResult resultado;
    const QString carpeta = ExportFolder(p_strRutaFicImp, p_strIdioma);
    if (!VUV_FIC::booExisteDirectorio(carpeta) && !VUV_FIC::booCrearDirectorio(carpeta))
        return resultado;
    const QString ruta = VUV_FIC::strComponerRuta(carpeta, ExportFileName(p_strValorPrimerRegistro, vb::Now()));
    const vb::ErrorHandler titulo(TituloListado(p_Fuente));
    std::unique_ptr<ExportFile> fichero;
    // The constructor raises, so it runs inside the trap; on failure strFichero stays empty.
    if (!vb::Trap(Componente(), titulo, [&] { fichero = std::make_unique<ExportFile>(ruta); }))
        return resultado;
    // From here the path is reported even when the listing breaks off, so a partial file can be
    // found.
    resultado.strFichero = ruta;
    const bool listado = booListarRegistros(p_Fuente, *fichero);
    const bool cerrado = vb::Trap(Componente(), titulo, [&] { fichero->Close(); });
    resultado.booCompleto = listado && cerrado;
    if (resultado.booCompleto)
        resultado.booAbierto = booAbrirConProgramaAsociado(ruta);
    return resultado;
}

} // namespace DKLIB_VISOR
