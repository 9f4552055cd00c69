/*
 * Reads the decimal separator out of a sample amount, judges it and, at start, ends the process
 * when it is not admitted. The start check passes the system locale to the separator test, which
 * does the showing of boxes, so the exit itself needs no message.
 */
#include "Comun/VUV_ConfigRegional.h"

#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

#include <cstdlib>

namespace VUV_ConfigRegional {

namespace {

const QString kTitulo = QStringLiteral("Ostelmark");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString strSeparadorDecimal(const QLocale& p_Locale)
{
    // With a comma locale this gives "3,25"; its last three characters are ",25" and the first of
    // those is ",".
    const QString importe = p_Locale.toString(3.25, 'f', 2);
    return importe.right(3).left(1);
}

bool booComprobarSeparador(const QLocale& p_Locale)
{
    QString separador;
    try {
        separador = strSeparadorDecimal(p_Locale);
    } catch (const std::exception& e) {
        vb::MsgBox(QStringLiteral("Error al comprobar la configuración regional.") + kCrLf + kCrLf +
                       vb::ErrDescription(e),
                   vb::vbCritical, kTitulo);
        return false;
    }
    if (separador == QLatin1String(".") || separador == QLatin1String(","))
        return true;
    vb::MsgBox(QStringLiteral("Revise la Configuración Regional de su equipo en el Panel de Control.") + kCrLf + kCrLf +
                   QStringLiteral("  Configuración incorrecta del símbolo separador de decimales.") + kCrLf +
                   QStringLiteral("  Separador   utilizado: '") + separador + QStringLiteral("'") + kCrLf +
                   QStringLiteral("  Separadores admitidos: ',' ó '.'"),
               vb::vbCritical, kTitulo);
    return false;
}

void booComprobarConfiguracionRegional()
{
    // std::exit does not unwind the stack, so destructors of the callers' local objects do not
    // run.
    if (!booComprobarSeparador(QLocale::system()))
        std::exit(1);
}

} // namespace VUV_ConfigRegional
