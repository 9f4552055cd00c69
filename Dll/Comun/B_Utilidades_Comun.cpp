#include "Comun/B_Utilidades_Comun.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Folders.h"
#include "win/Processes.h"
#include "win/ProfileIni.h"

#include <QFileInfo>

namespace B_Utilidades_Comun {

namespace {

constexpr int kBuffer = 1024;
const QString kTituloIni = QStringLiteral("Leer INI");
const QString kTituloProceso = QStringLiteral("booLanzarProceso");

bool EsSeparador(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool EsPrograma(const QString& ruta)
{
    const QFileInfo fi(win::NativePath(ruta));
    return fi.isFile() && fi.isExecutable();
}

// The program file a candidate names: itself, or without the ".exe" that the programs of this
// system do not carry. Empty when neither is a program file.
QString ProgramaDe(const QString& candidato)
{
    if (EsPrograma(candidato))
        return candidato;
    if (candidato.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        const QString sinExe = candidato.chopped(4);
        if (EsPrograma(sinExe))
            return sinExe;
    }
    return QString();
}

// Splits a command line into the program and its command tail, as the system resolved a program
// path: a quoted path ends at its closing quote; an unquoted one is the shortest part ending at a
// blank (or the whole line) that names a program file, else its first word.
void SepararComando(const QString& linea, QString& programa, QString& cola)
{
    if (linea.startsWith(QLatin1Char('"'))) {
        const qsizetype cierre = linea.indexOf(QLatin1Char('"'), 1);
        const QString dentro = cierre < 0 ? linea.mid(1) : linea.mid(1, cierre - 1);
        const QString encontrado = ProgramaDe(dentro);
        programa = encontrado.isEmpty() ? dentro : encontrado;
        cola = cierre < 0 ? QString() : vb::Trim(linea.mid(cierre + 1));
        return;
    }
    qsizetype desde = 0;
    for (;;) {
        const qsizetype blanco = linea.indexOf(QLatin1Char(' '), desde);
        const QString candidato = blanco < 0 ? linea : linea.left(blanco);
        const QString encontrado = ProgramaDe(candidato);
        if (!encontrado.isEmpty()) {
            programa = encontrado;
            cola = blanco < 0 ? QString() : vb::Trim(linea.mid(blanco + 1));
            return;
        }
        if (blanco < 0)
            break;
        desde = blanco + 1;
    }
    const qsizetype primero = linea.indexOf(QLatin1Char(' '));
    programa = primero < 0 ? linea : linea.left(primero);
    cola = primero < 0 ? QString() : vb::Trim(linea.mid(primero + 1));
}

} // namespace

QString strRutaFicheroINI(const QString& carpeta, const QString& fichero)
{
    QString c = carpeta;
    if (vb::Trim(vb::UCase(c)) == kTokenWindir)
        c = strObtenerDirectorioWindows();
    if (c.isEmpty())
        c = win::CurrentFolder();
    if (!c.isEmpty() && !EsSeparador(c.back()))
        c += QLatin1Char('/');
    return vb::Trim(vb::Trim(c) + vb::Trim(fichero));
}

QString strObtenerDirectorioWindows()
{
    const QString carpeta = win::WindowsFolder();
    return strRecortarBuffer(carpeta, carpeta.size() < kBuffer ? int32_t(carpeta.size()) : 0);
}

QString strRecortarBuffer(const QString& buffer, int32_t cuenta)
{
    if (cuenta < 1)
        return QString();
    return vb::Left(buffer, cuenta);
}

QString strLeerINI(const QString& carpeta, const QString& fichero, const QString& seccion, const QString& clave,
                   const QString& porDefecto)
{
    return vb::Trap(vb::Componente(), kTituloIni, QString(), [&] {
        return win::ReadProfileString(strRutaFicheroINI(carpeta, fichero), seccion, clave, porDefecto, kBuffer);
    });
}

bool EscribirINI(const QString& carpeta, const QString& fichero, const QString& seccion, const QString& clave,
                 const QString& valor)
{
    return vb::Trap(vb::Componente(), kTituloIni, [&] {
        if (!win::WriteProfileString(strRutaFicheroINI(carpeta, fichero), seccion, clave, valor))
            vb::Raise(vb::errPathFileAccess);
    });
}

bool booLanzarProceso(const QString& comando, bool esperar, int32_t estiloVentana, QString* textoError)
{
    Q_UNUSED(estiloVentana);
    if (textoError)
        textoError->clear();
    const QString linea = vb::Trim(comando);
    if (linea.isEmpty())
        return true;

    QString programa, cola;
    SepararComando(linea, programa, cola);
    QString error;
    const qint64 pid = win::StartProgram(programa, cola.isEmpty() ? QStringList() : QStringList{cola}, &error);
    if (pid == 0) {
        if (textoError)
            *textoError = error;
        vb::MsgBox(error, vb::vbInformation, kTituloProceso);
        return false;
    }
    // A program that has already ended when the wait begins has been waited for; one that still
    // runs but cannot be waited for has not.
    if (esperar && !win::WaitForProcess(pid) && win::IsProcessRunning(pid))
        return false;
    return true;
}

QString strEscribirINI(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor)
{
    win::WriteProfileString(fichero, seccion, clave, valor);
    return QString();
}

} // namespace B_Utilidades_Comun
