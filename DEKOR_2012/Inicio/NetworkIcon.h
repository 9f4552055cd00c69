#pragma once
// The picture of the title band of the installation dialogs: two screens joined by a cable.
#include <QPixmap>

namespace DEKOR_2012_Inicio {

QPixmap NetworkIcon();

} // namespace DEKOR_2012_Inicio
