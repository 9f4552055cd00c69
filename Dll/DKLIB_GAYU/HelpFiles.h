#pragma once
// Help documents by folder, name, language and kind, and the addresses the help window navigates to.
#include <QString>

namespace DKLIB_GAYU {

namespace HelpFiles {

// The file of a help document: folder and name joined as VUV_FIC::strComponerRuta joins them, then
// "_", the language, "." and the kind, these two as passed: ("/h", "indice", "C", "HTML") gives
// "/h/indice_C.HTML"; an empty folder gives "indice_C.HTML".
QString HelpFileName(const QString& folder, const QString& name, const QString& language, const QString& kind);

// The address of a document at a bookmark: the file, "#", the bookmark ("#" even when it is empty).
QString HelpAddress(const QString& file, const QString& bookmark);

// Kinds shown in the help window: exactly "HTML" and "HTM", with case.
bool IsBrowserKind(const QString& kind);

// The text of a failed look-up of the program associated with a file (results up to 32).
QString LookupFailureText(int result);

// True when the program's file name, in capitals, holds "IEXPLORE": that browser takes the address
// with its bookmark as its argument.
bool IsAddressBrowser(const QString& program);

} // namespace HelpFiles

// The address without its last character when that is "#"; otherwise unchanged.
QString strFormatearURL(const QString& address);

} // namespace DKLIB_GAYU
