#pragma once
// The library's global class: its members are used without an object. It publishes the basic
// procedures (module FuncionesBasicas) to other components and adds a few of its own on collections
// and values, and the search for the main window of a program that the caller started.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace DKLIB_VAL7 {

class General {
public:
    General() = delete;

    static void Parar(int32_t p_lngMilliseconds);
    static QString strGetTempPath();
    static QVariant strGetShortFileName(const QString& p_strFileName);
    static bool booStrVacio(const QString& p_strString);
    static QString strAddBS(const QString& p_strPath);
    static QString strAlinNumeroDer(const QString& p_strNumero, int16_t p_intLong,
                                    const QString& p_strCarRelleno = QStringLiteral("0"));
    static QString strAlinNumeroIzq(const QString& p_strNumero, int16_t p_intLong,
                                    const QString& p_strCarRelleno = QStringLiteral("0"));
    static QString strAlinCadenaIzq(const QString& p_strCadena, int16_t p_longitud,
                                    const QString& p_strCarRelleno = QStringLiteral(" "));
    static QString strAlinCadenaCen(const QString& p_strCadena, int16_t p_longitud,
                                    const QString& p_strCarRelleno = QStringLiteral(" "));
    static QString strAlinCadenaDer(const QString& p_strCadena, int16_t p_longitud,
                                    const QString& p_strCarRelleno = QStringLiteral(" "));
    static double dblMax(double p_dblNumero1, double p_dblNumero2);
    static double dblMin(double p_dblNumero1, double p_dblNumero2);
    static double dblRound(double p_dblNumero, int16_t p_intDecimales = 0);
    static double dblTruncar(double p_dblNumero, int16_t p_intDecimales = 0);
    static vb::Currency curRound(vb::Currency p_curNumero, int16_t p_intDecimales = 0);
    static bool booExisteFile(const QString& p_strFile);
    static int16_t INI_intLeerSeccion(const QString& p_strFichero, const QString& p_strSeccion,
                                      QStringList& p_strEntradas);
    static QString INI_strLeerString(const QString& p_strFichero, const QString& p_strSeccion,
                                     const QString& p_strEntrada, const QString& p_strDefecto);
    static int16_t INI_intEscribirString(const QString& p_strFichero, const QString& p_strSeccion,
                                         const QString& p_strEntrada, const QString& p_strValor);
    static int16_t intTrocear(const QString& p_strLinea, const QString& p_strSeparador, QStringList& p_strDestino);
    static QString strGetWindowsDirectory();
    static QString strGetSystemDirectory();
    static int32_t lngBorrarColeccion(vb::CollectionPtr& p_col);
    static int32_t lngClearColeccion(vb::CollectionPtr& p_col);
    static QString strOemToAnsi(const QString& p_strOEM);
    static QString strAnsiToOem(const QString& p_strANSI);
    static QString strGetComputerName();

    // The process identifier that the start of a program returned: true while that program runs
    // (a main window of its own is what counts; see lngGetWinHandle).
    static bool booIsAppRunning(int32_t p_hInstanceShell);
    // The main window of the started program, as a number other than 0 while it runs, 0 otherwise.
    static int32_t lngGetWinHandle(int32_t p_hInstanceShell);

    // The caller's count is not decreased: the procedure gets a copy.
    static QString strSustituirString(const QString& p_strDonde, const QString& p_strOrigen,
                                      const QString& p_strDestino, bool p_booCaseSensitive = true,
                                      int16_t p_intVeces = 1);

    // True when p_intInicio <= p_intValor <= p_intFinal.
    static bool booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal);
    // True when the collection holds an item under the key (without regard to case), or when the
    // trial fails (no collection); the collection ends as it was.
    static bool booExisteClave(const vb::CollectionPtr& p_col, const QString& p_strClave);
    // Cuts the text at the one-character separator into p_Partes (emptied first), each part trimmed;
    // characters of code 0, 9, 10, 13 and 27 count as blanks. Empty parts only when asked and never
    // with keys; with keys a repeated part fails ("Agregar Parte" box) and its text stays collected
    // for the next part. True when every part went in.
    static bool booDescomponerCadena(const QString& p_strCadena, const vb::CollectionPtr& p_Partes,
                                     const QString& p_strSeparador, bool p_booAgregarPartesVacias,
                                     bool p_booUtilizarValorComoClave);
};

} // namespace DKLIB_VAL7
