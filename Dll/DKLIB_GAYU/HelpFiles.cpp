/*
 * Builds the names and addresses of help documents and answers the questions that decide how one
 * is opened. HelpAddress extends what HelpFileName returns, and strFormatearURL takes off the bare
 * "#" that an empty bookmark leaves.
 */
#include "DKLIB_GAYU/HelpFiles.h"

#include "Comun/VUV_FIC.h"

namespace DKLIB_GAYU {

namespace HelpFiles {

QString HelpFileName(const QString& folder, const QString& name, const QString& language, const QString& kind)
{
    return VUV_FIC::strComponerRuta(folder, name) + QLatin1Char('_') + language + QLatin1Char('.') + kind;
}

QString HelpAddress(const QString& file, const QString& bookmark)
{
    return file + QLatin1Char('#') + bookmark;
}

bool IsBrowserKind(const QString& kind)
{
    return kind == QLatin1String("HTML") || kind == QLatin1String("HTM");
}

QString LookupFailureText(int result)
{
    // Codes without a text of their own, such as 0, fall to the default, so the message box has
    // something to show for every result.
    switch (result) {
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Path not found");
    case 5:
        return QStringLiteral("Access denied");
    case 8:
        return QStringLiteral("Out of memory");
    case 11:
        return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26:
        return QStringLiteral("A sharing violation occurred");
    case 27:
        return QStringLiteral("Incomplete or invalid file association");
    case 28:
        return QStringLiteral("DDE Time out");
    case 29:
        return QStringLiteral("DDE transaction failed");
    case 30:
        return QStringLiteral("DDE busy");
    case 31:
        return QStringLiteral("No association for file extension");
    case 32:
        return QStringLiteral("DLL not found");
    default:
        return QStringLiteral("Unknown error");
    }
}

bool IsAddressBrowser(const QString& program)
{
    // Capitals make the test independent of how the path is written: "iexplore.exe" matches.
    return VUV_FIC::strExtraerNombreFichero(program).toUpper().contains(QLatin1String("IEXPLORE"));
}

} // namespace HelpFiles

QString strFormatearURL(const QString& address)
{
    // Only one "#" goes: "/h/indice_C.HTML#" loses it, while "/h/indice_C.HTML#uso" stays whole.
    return address.endsWith(QLatin1Char('#')) ? address.left(address.size() - 1) : address;
}

} // namespace DKLIB_GAYU
