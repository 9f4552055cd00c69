#pragma once
// Installs the hooks through which the document windows open the header dialogs (F_CAB_REQ,
// F_CAB_REC), the appealed act (F_IDENTIFICACION) and the suspension request (F_SOL_SUSPENSION).
namespace DKDOC_Formularios {

void RegisterHeaderDialogs();

} // namespace DKDOC_Formularios
