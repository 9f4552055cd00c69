#pragma once
// The print module's own version of the shared basic functions: the identification text that its
// printed forms carry and the text of a barcode line.
#include "vb/Collection.h"

#include <QString>

namespace DKPRN_Trabajo::FuncionesBasicas {

// "V<major>.<minor>", ".<revision>" when the revision is above 0, a blank and "1" when the
// parameters object answers BooTzk True ("2" otherwise, also for an object that offers no BooTzk),
// then "-" and the prefix untrimmed when the prefix is not blank. The version is Principal()'s.
QString strTextoVersion(vb::Object* p_objParametros, const QString& p_strPrefijo);

// The text of a barcode line: the text converted in place to the host character subset with small
// letters made capitals (the other options off), then turned into the OEM code page (CP850), each
// OEM byte standing as the Windows-1252 character of that byte so that a Windows-1252 write puts the
// CP850 bytes on disk. Empty when the conversion fails.
QString strConvertirHOST_OEM(QString& p_strTexto);

} // namespace DKPRN_Trabajo::FuncionesBasicas
