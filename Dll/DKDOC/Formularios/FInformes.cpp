/*
 * Turns cell values into text by type code, fits that text to column widths, and sends rules,
 * blank lines and the totals line to the printer through VUV_IMP. A totals cell passes through
 * strFormatear and then strJustificar before it joins the line. The columns, the header lines and
 * the position of the totals literal belong to the caller, so nothing is remembered here between
 * calls. A header line has to be opened with AgregarLineaCabecera before AgregarItemCabecera can
 * add to it.
 */
#include "DKDOC/Formularios/FInformes.h"

#include "Comun/Formularios/VUV_IMP.h"
#include "Comun/VUV_STR.h"
#include "DKDOC/VARGLOBAL.h"
#include "forms/Printer.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <cmath>

namespace DKDOC_Formularios::FInformes {

namespace {

// The masks of the numeric types, 33 and 35 to 38 by their decimals, and 34.
const QString kMascaraEntera = QStringLiteral("###,###,###,##0");

// With 2 decimals the mask is "###,###,###,##0.00"; with 0 the point is left out too.
QString MascaraDecimales(int decimales)
{
    return decimales == 0 ? kMascaraEntera : kMascaraEntera + QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
}

// Decimals of the numeric types: 33 none, 35 one, 36 three, 37 four, 38 five.
int Decimales(int32_t tipo)
{
    switch (tipo) {
    case kTipoDecimal1:
        return 1;
    case kTipoDecimal2:
        return 3;
    case kTipoDecimal3:
        return 4;
    case kTipoDecimal4:
        return 5;
    default:
        return 0;
    }
}

bool EsMoneda(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<vb::Currency>();
}

// A Currency (a running total) keeps its exact decimals; anything else is read as a number.
QString ConMascara(const QVariant& v, const QString& mascara)
{
    if (EsMoneda(v))
        return vb::FormatNumber(v.value<vb::Currency>(), mascara);
    return vb::FormatNumber(vb::CDbl(v), mascara);
}

// The date of a value: a date as it stands, a number (or numeric text) as a day count from
// 30/12/1899, another text read as a typed date; error 13 for anything else.
QDate FechaDe(const QVariant& v)
{
    static const QDate base(1899, 12, 30);
    const int tipo = v.metaType().id();
    if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime)
        return tipo == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    // Numeric text falls through to the day count, so "45000" gives 15/03/2023 and is not parsed
    // as a typed date.
    if (tipo == QMetaType::QString && !vb::IsNumeric(v)) {
        const QDate d = vb::CDate(vb::Trim(v.toString()));
        if (!d.isValid())
            vb::Raise(vb::errTypeMismatch);
        return d;
    }
    // Rounding goes down, not towards zero: 1.75 gives 31/12/1899 and -0.5 gives 29/12/1899.
    return base.addDays(qint64(std::floor(vb::CDbl(v))));
}

} // namespace

QString strJustificar(const QString& texto, int32_t tipo, int32_t alineacion, int32_t ancho)
{
    // Declared outside the trap so that text already written by Justificar survives an error.
    QString s;
    vb::Trap(DKDOC::VARGLOBAL::Componente(), QStringLiteral("Imprimir Informe: strJustificar"), [&] {
        VUV_STR::Justificar(s, texto, int16_t(tipo), int16_t(alineacion), ancho, VUV_STR::Recorte::Derecha);
    });
    return s;
}

QString strFormatear(int32_t tipo, const QVariant& valor, bool booMostrarCeros)
{
    switch (tipo) {
    case kTipoFecha: {
        const QDate fecha = FechaDe(valor);
        // Day 0 is 30/12/1899 itself, so a value of 0 comes out empty and a value of 1 prints as
        // 31/12/1899.
        if (!booMostrarCeros && fecha <= QDate(1899, 12, 30))
            return QString();
        return vb::FormatDate(fecha, QStringLiteral("dd/mm/yyyy"));
    }
    case kTipoImporte:
        // Only an exact zero is blanked, so an amount of -12.5 still prints; the numeric types
        // below also blank negative values.
        if (!booMostrarCeros && vb::CDbl(valor) == 0)
            return QString();
        return ConMascara(valor, MascaraDecimales(2));
    case kTipoEntero:
    case kTipoDecimal1:
    case kTipoDecimal2:
    case kTipoDecimal3:
    case kTipoDecimal4:
        if (!booMostrarCeros && vb::CDbl(valor) <= 0)
            return QString();
        return ConMascara(valor, MascaraDecimales(Decimales(tipo)));
    default:
        return vb::CStr(valor);
    }
}

void AgregarColumna(QList<Columna>& columnas, const QString& titulo, int16_t ancho, int32_t alin, int32_t tipo,
                    int32_t alinTit, bool total)
{
    Columna c;
    c.TITULO = titulo;
    c.ANCHO = ancho;
    c.ALIN = alin;
    c.TIPO = tipo;
    // 0 is free to mean "not given" because the alignment codes are 10 to 12.
    c.ALINTIT = alinTit == 0 ? alin : alinTit;
    c.TOTCOL = total;
    columnas.append(c);
}

void AgregarLineaCabecera(QList<LineaCabecera>& lineas)
{
    lineas.append(LineaCabecera());
}

void AgregarItemCabecera(QList<LineaCabecera>& lineas, const QString& valor, int16_t tama)
{
    if (!lineas.isEmpty())
        lineas.last().append(ItemCabecera{valor, tama});
}

int32_t AnchoRaya()
{
    // The portrait width stands when the printer cannot be queried, because the error is ignored
    // before the assignment.
    int32_t ancho = 118;
    vb::IgnoreErrors([&] {
        if (forms::CurrentPrinter().Orientation() == forms::vbPRORLandscape)
            ancho = 150;
    });
    return ancho;
}

void ImprimirSubrayado()
{
    VUV_IMP::ImprimirCadena(true, QString(AnchoRaya(), QLatin1Char('_')), 9);
}

void ImprimirSeparador()
{
    VUV_IMP::ImprimirCadena(true, QString(AnchoRaya(), QLatin1Char('-')), 9);
}

void ImprimirLineasBlanco(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        VUV_IMP::ImprimirCadena(true, QString(), 9);
}

// posTotal counts columns from 1 and is both read and written. If every column is totalled and it
// arrives as 0, it stays 0 and the literal is not printed.
void ImprimirTotales(const QList<Columna>& columnas, const QString& literal, int16_t& posTotal)
{
    ImprimirSubrayado();
    ImprimirLineasBlanco(1);
    QString linea;
    for (int k = 0; k < columnas.size(); ++k) {
        const Columna& c = columnas[k];
        // Errors are ignored column by column, so one that fails does not stop the columns after
        // it.
        vb::IgnoreErrors([&] {
            QString texto;
            if (c.TOTCOL) {
                texto = strFormatear(c.TIPO, QVariant::fromValue(c.TOT), false);
                // Zeros are off, so the numeric types already return an empty text; this catches a
                // "0" from the codes that give the value as plain text.
                if (texto == QLatin1String("0"))
                    texto.clear();
            } else if (posTotal == 0) {
                // If column 1 is totalled and column 2 is not, this sets 2, and later calls with
                // the same variable keep the literal there.
                posTotal = int16_t(k + 1);
            }
            // A position chosen by the caller wins even over a totalled column, whose total then
            // gives way to the literal.
            if (posTotal == k + 1)
                linea += strJustificar(literal, kTipoTexto, kAlinCentro, c.ANCHO);
            else
                linea += strJustificar(texto, kTipoTexto, c.ALIN, c.ANCHO);
            // One blank parts the columns: after a first column filled to a width of 10, the
            // second starts at character 12.
            linea += QLatin1Char(' ');
        });
    }
    VUV_IMP::ImprimirCadena(true, linea, 9);
    ImprimirLineasBlanco(1);
}

} // namespace DKDOC_Formularios::FInformes
