#pragma once
// The check of the regional settings at start: the program writes and reads amounts with "," or "."
// as decimal separator, and refuses to run with any other.
#include <QLocale>
#include <QString>

namespace VUV_ConfigRegional {

// The decimal separator of the locale as an amount shows it: 3.25 formatted with two decimals, the
// first of its last three characters.
QString strSeparadorDecimal(const QLocale& p_Locale);

// True when the locale's separator is "," or "."; otherwise shows, critical and titled "Ostelmark",
// the box that names the separator found and the admitted ones, and gives False. A failure of the
// check itself shows "Error al comprobar la configuración regional." with its description and gives
// False.
bool booComprobarSeparador(const QLocale& p_Locale);

// Checks the regional settings of the system (LC_ALL, LC_NUMERIC, LANG): returns when the separator
// is accepted, else ends the program at once after the box, with exit code 1.
void booComprobarConfiguracionRegional();

} // namespace VUV_ConfigRegional
