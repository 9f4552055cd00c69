/*
 * Most of these members hand their arguments straight to FuncionesBasicas and return its answer,
 * so their behaviour is settled there. The members with logic of their own look for a started
 * program's main window, test a range, try a key on a collection and cut a text into parts. The
 * cutting gathers characters into a pending part and passes it to booAgregarParte at each
 * separator and once more at the end. The class keeps no state between calls; results travel
 * through return values and the caller's collections.
 */
#include "DKLIB_VAL7/General.h"

#include "Comun/FuncionesBasicas.h"
#include "DKLIB_VAL7/clsValidacion.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/Processes.h"

namespace DKLIB_VAL7 {

namespace {

// The error a procedure meets when it uses a collection reference that holds none.
constexpr int kErrSinObjeto = 91;
// Shared by the error raised for a single part and by the box booDescomponerCadena shows, so both
// read the same.
const QString kSinObjeto = QStringLiteral("Variable de tipo Object o de bloque With no establecida");

// Adds one trimmed part to the collection; false (after its box) when the addition fails.
bool booAgregarParte(const QString& p_strParte, bool p_booAgregarPartesVacias, bool p_booUtilizarValorComoClave,
                     const vb::CollectionPtr& p_Partes)
{
    // The trap surrounds one part only, so a part that fails gives false here and the caller can
    // go on with the rest of the text.
    return vb::Trap(clsValidacion::Componente(), QStringLiteral("Agregar Parte"), false, [&] {
        const QString parte = vb::Trim(p_strParte);
        // The test follows the trimming, so a part made of blanks counts as empty. Skipping it is
        // a success: the caller clears its pending text and its result stays true.
        if (parte.isEmpty() && !p_booAgregarPartesVacias)
            return true;
        if (!p_Partes)
            vb::Raise(kErrSinObjeto, kSinObjeto, QStringLiteral("General"));
        // The key is the trimmed text itself; an empty key means the item goes in without one.
        p_Partes->Add(parte, p_booUtilizarValorComoClave ? parte : QString());
        return true;
    });
}

} // namespace

void General::Parar(int32_t p_lngMilliseconds)
{
    FuncionesBasicas::Parar(p_lngMilliseconds);
}

QString General::strGetTempPath()
{
    return FuncionesBasicas::strGetTempPath();
}

QVariant General::strGetShortFileName(const QString& p_strFileName)
{
    return QVariant(FuncionesBasicas::strGetShortFileName(p_strFileName));
}

bool General::booStrVacio(const QString& p_strString)
{
    return FuncionesBasicas::booStrVacio(p_strString);
}

QString General::strAddBS(const QString& p_strPath)
{
    return FuncionesBasicas::strAddBS(p_strPath);
}

QString General::strAlinNumeroDer(const QString& p_strNumero, int16_t p_intLong, const QString& p_strCarRelleno)
{
    return FuncionesBasicas::strAlinNumeroDer(p_strNumero, p_intLong, p_strCarRelleno);
}

QString General::strAlinNumeroIzq(const QString& p_strNumero, int16_t p_intLong, const QString& p_strCarRelleno)
{
    return FuncionesBasicas::strAlinNumeroIzq(p_strNumero, p_intLong, p_strCarRelleno);
}

QString General::strAlinCadenaIzq(const QString& p_strCadena, int16_t p_longitud, const QString& p_strCarRelleno)
{
    return FuncionesBasicas::strAlinCadenaIzq(p_strCadena, p_longitud, p_strCarRelleno);
}

QString General::strAlinCadenaCen(const QString& p_strCadena, int16_t p_longitud, const QString& p_strCarRelleno)
{
    return FuncionesBasicas::strAlinCadenaCen(p_strCadena, p_longitud, p_strCarRelleno);
}

QString General::strAlinCadenaDer(const QString& p_strCadena, int16_t p_longitud, const QString& p_strCarRelleno)
{
    return FuncionesBasicas::strAlinCadenaDer(p_strCadena, p_longitud, p_strCarRelleno);
}

double General::dblMax(double p_dblNumero1, double p_dblNumero2)
{
    return FuncionesBasicas::dblMax(p_dblNumero1, p_dblNumero2);
}

double General::dblMin(double p_dblNumero1, double p_dblNumero2)
{
    return FuncionesBasicas::dblMin(p_dblNumero1, p_dblNumero2);
}

double General::dblRound(double p_dblNumero, int16_t p_intDecimales)
{
    return FuncionesBasicas::dblRound(p_dblNumero, p_intDecimales);
}

double General::dblTruncar(double p_dblNumero, int16_t p_intDecimales)
{
    return FuncionesBasicas::dblTruncar(p_dblNumero, p_intDecimales);
}

vb::Currency General::curRound(vb::Currency p_curNumero, int16_t p_intDecimales)
{
    return FuncionesBasicas::curRound(p_curNumero, p_intDecimales);
}

bool General::booExisteFile(const QString& p_strFile)
{
    return FuncionesBasicas::booExisteFile(p_strFile);
}

int16_t General::INI_intLeerSeccion(const QString& p_strFichero, const QString& p_strSeccion,
                                    QStringList& p_strEntradas)
{
    return FuncionesBasicas::intLeerSeccionINI(p_strFichero, p_strSeccion, p_strEntradas);
}

QString General::INI_strLeerString(const QString& p_strFichero, const QString& p_strSeccion,
                                   const QString& p_strEntrada, const QString& p_strDefecto)
{
    return FuncionesBasicas::strLeerCadenaINI(p_strFichero, p_strSeccion, p_strEntrada, p_strDefecto);
}

int16_t General::INI_intEscribirString(const QString& p_strFichero, const QString& p_strSeccion,
                                       const QString& p_strEntrada, const QString& p_strValor)
{
    return FuncionesBasicas::intEscribirINI(p_strFichero, p_strSeccion, p_strEntrada, p_strValor);
}

int16_t General::intTrocear(const QString& p_strLinea, const QString& p_strSeparador, QStringList& p_strDestino)
{
    return FuncionesBasicas::intTrocear(p_strLinea, p_strSeparador, p_strDestino);
}

QString General::strGetWindowsDirectory()
{
    return FuncionesBasicas::strGetWindowsDirectory();
}

QString General::strGetSystemDirectory()
{
    return FuncionesBasicas::strGetSystemDirectory();
}

int32_t General::lngBorrarColeccion(vb::CollectionPtr& p_col)
{
    return FuncionesBasicas::lngBorrarColeccion(p_col);
}

int32_t General::lngClearColeccion(vb::CollectionPtr& p_col)
{
    return FuncionesBasicas::lngClearColeccion(p_col);
}

QString General::strOemToAnsi(const QString& p_strOEM)
{
    return FuncionesBasicas::strConvertir_OEM_ANSI(p_strOEM);
}

QString General::strAnsiToOem(const QString& p_strANSI)
{
    return FuncionesBasicas::strAnsiAOem(p_strANSI);
}

QString General::strGetComputerName()
{
    return FuncionesBasicas::strGetComputerName();
}

bool General::booIsAppRunning(int32_t p_hInstanceShell)
{
    // A process that has no main window, or not yet, reads as not running.
    return lngGetWinHandle(p_hInstanceShell) != 0;
}

int32_t General::lngGetWinHandle(int32_t p_hInstanceShell)
{
    // The number returned is the identifier received, not a window handle: 4312 gives 4312 when a
    // main window is found and 0 when none is. Callers may compare it with 0 but must not use it
    // as a window.
    return win::MainWindowOfProcess(p_hInstanceShell) != 0 ? p_hInstanceShell : 0;
}

QString General::strSustituirString(const QString& p_strDonde, const QString& p_strOrigen, const QString& p_strDestino,
                                    bool p_booCaseSensitive, int16_t p_intVeces)
{
    int16_t veces = p_intVeces;
    return FuncionesBasicas::strSustituirString(p_strDonde, p_strOrigen, p_strDestino, p_booCaseSensitive, veces);
}

bool General::booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal)
{
    // Both ends belong to the range, and bounds given in reverse match nothing: 5 between 10 and 1
    // is false.
    return p_intInicio <= p_intValor && p_intValor <= p_intFinal;
}

bool General::booExisteClave(const vb::CollectionPtr& p_col, const QString& p_strClave)
{
    // Without a collection the answer is true, so a caller that adds only after false does not go
    // on to use the null pointer.
    if (!p_col)
        return true;
    // The key is tried by adding an empty item under it, and a run-time error of any kind is taken
    // as "already there". The collection therefore changes for a moment, and a successful trial
    // must be undone below.
    try {
        p_col->Add(QString(), p_strClave);
    } catch (const vb::RuntimeError&) {
        return true;
    }
    // An empty key adds an item without key: take it away by its position.
    if (p_strClave.isEmpty())
        p_col->Remove(p_col->Count());
    else
        p_col->Remove(p_strClave);
    return false;
}

bool General::booDescomponerCadena(const QString& p_strCadena, const vb::CollectionPtr& p_Partes,
                                   const QString& p_strSeparador, bool p_booAgregarPartesVacias,
                                   bool p_booUtilizarValorComoClave)
{
    bool ok = true;
    // Checked before the loop so that a single box appears, instead of one for each part that
    // could not be added.
    if (!p_Partes) {
        vb::MsgBox(kSinObjeto, vb::vbInformation, QStringLiteral("Descomponer Cadena"));
        return false;
    }
    // Items left from an earlier call would otherwise mix with the new parts, and their keys could
    // clash with them.
    FuncionesBasicas::lngClearColeccion(p_Partes);
    // Asking for keys overrides the request for empty parts, since an empty part would go in
    // without a key.
    const bool vacias = p_booUtilizarValorComoClave ? false : p_booAgregarPartesVacias;

    QString parte;
    for (QChar c : p_strCadena) {
        const ushort u = c.unicode();
        // Replaced before the separator is compared, so a blank as separator also cuts at tabs and
        // line ends.
        if (u == 0 || u == 9 || u == 10 || u == 13 || u == 27)
            c = QLatin1Char(' ');
        // An empty separator, or one of several characters, never matches, and the whole text
        // becomes one part.
        if (p_strSeparador.size() == 1 && c == p_strSeparador.at(0)) {
            // The pending text is cleared only after success. With keys, "A;B;A;C" cut at ";" adds
            // A and B, fails on the second A, keeps it, and then adds "AC"; the result is false.
            if (booAgregarParte(parte, vacias, p_booUtilizarValorComoClave, p_Partes))
                parte.clear();
            else
                ok = false;
        } else {
            parte += c;
        }
    }
    // The last part has no separator after it and is added here. "A;" thus ends in an empty part,
    // which is kept only if empty parts are wanted, and an empty text gives one such part.
    if (!booAgregarParte(parte, vacias, p_booUtilizarValorComoClave, p_Partes))
        ok = false;
    return ok;
}

} // namespace DKLIB_VAL7
