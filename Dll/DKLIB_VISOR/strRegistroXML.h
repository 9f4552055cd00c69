#pragma once
// The record lines of an Internet filing file: a line that opens with the tag "<SUBREG" (in any
// case, nothing before it) holds one record between the end of its opening tag and the next tag.
#include <QString>

namespace DKLIB_VISOR {

// True when the first seven characters of the line, upper-cased and trimmed, are "<SUBREG".
bool IsXmlRecordLine(const QString& p_strLinea);

// The record text of the trimmed line: after its first ">", up to the next "<" (untrimmed); "" for a
// blank line. A line with no "<" after its first ">" shows the error's description titled
// "Registro XML" and gives "".
QString strRegistroXML(const QString& p_strLinea);

} // namespace DKLIB_VISOR
