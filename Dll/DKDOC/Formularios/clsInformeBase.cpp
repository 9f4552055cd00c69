/*
 * Prints a report on the current printer, as a table with totals or as a wrapped free text.
 * Inicializar picks the printer, sets its orientation and the lines per page, and then runs
 * LanzarInforme or LanzarTexto. Both work out the number of pages first, because the first footer
 * already shows it, and then print header, body and footer, with SaltoPagina joining one page to
 * the next. ImprimirFila adds up the column totals in m_colColumnas as the rows go by, and the
 * totals line reads them at the end. The line counts cover the body alone, without header or
 * footer.
 */
#include "DKDOC/Formularios/clsInformeBase.h"

#include "Comun/Formularios/VUV_IMP.h"
#include "DKDOC/VARGLOBAL.h"
#include "forms/Printer.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKDOC_Formularios {

namespace {

const vb::Componente& ComponenteInforme()
{
    return DKDOC::VARGLOBAL::Componente();
}

// Places of the footer, in twips from the top of the page, and its left margin.
constexpr double kPieX = 100;
// There are 1440 twips to an inch, so the upright rule lies about 10.8 inches down. In both
// orientations the footer text stands 300 twips below its rule.
constexpr double kRayaPieVertical = 15500;
constexpr double kTextoPieVertical = 15800;
constexpr double kRayaPieApaisado = 10500;
constexpr double kTextoPieApaisado = 10800;

// Line widths of a free text.
constexpr int32_t kAnchoTextoVertical = 100;
constexpr int32_t kAnchoTextoApaisado = 130;

// Lines a row and the totals line take of the lines per page.
constexpr int32_t kLineasFila = 2;
// PaginasTabla and LanzarInforme both count with these two values. A row's two lines are its text
// and the separator ImprimirFila prints under it.
constexpr int32_t kLineasTotales = 4;

// The pages of a table of `filas` rows: a row opens a page when the page is full, and so does the
// totals line when it would pass the lines per page.
int32_t PaginasTabla(int32_t filas, int32_t lineasPagina)
{
    // Repeats the counting of LanzarInforme without printing, so a change to the page breaks there
    // has to be made here too, or the footers show a wrong total. It starts at 1 because the
    // totals line needs a page even without rows.
    int32_t paginas = 1;
    int32_t lineas = 0;
    for (int32_t i = 0; i < filas; ++i) {
        if (lineas >= lineasPagina) {
            ++paginas;
            lineas = 0;
        }
        lineas += kLineasFila;
    }
    // A row may start on any line below the limit, but the totals line has to fit whole. At 65
    // lines a page, 30 rows take 60 and the totals reach 64, which is one page; 31 rows take 62,
    // the totals would reach 66, and a second page is counted.
    if (lineas + kLineasTotales > lineasPagina)
        ++paginas;
    return paginas;
}

bool EsSaltoLinea(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

void clsInformeBase::Datos(vb::CollectionPtr p_colDatos)
{
    m_colDatos = std::move(p_colDatos);
}

void clsInformeBase::AddCol(const QString& p_strTitulo, int16_t p_intAncho, int32_t p_Alin, int32_t p_Tipo,
                            int32_t p_Alin_Tit, bool p_booTotal)
{
    FInformes::AgregarColumna(m_colColumnas, p_strTitulo, p_intAncho, p_Alin, p_Tipo, p_Alin_Tit, p_booTotal);
}

void clsInformeBase::AddLineaCabecera()
{
    FInformes::AgregarLineaCabecera(m_colCabecera);
}

void clsInformeBase::AddItemCabecera(const QString& p_strValor, int16_t p_intTama)
{
    FInformes::AgregarItemCabecera(m_colCabecera, p_strValor, p_intTama);
}

void clsInformeBase::Inicializar()
{
    // The printer is chosen first because the orientation is set on whichever printer is current.
    if (!booSeleccionarImpresora())
        return;
    const bool preparada = vb::Trap(ComponenteInforme(), QStringLiteral("Inicializar Informe"), [&] {
        forms::CurrentPrinter().SetOrientation(Orientacion);
        // Taken from the property, whereas the text width and the footer places follow the
        // orientation the printer itself reports through booApaisado.
        m_lngLineasPagina = Orientacion == forms::vbPRORLandscape ? 40 : 65;
    });
    if (!preparada)
        return;
    if (ModoTexto)
        LanzarTexto();
    else
        LanzarInforme();
}

bool clsInformeBase::booSeleccionarImpresora()
{
    return vb::Trap(ComponenteInforme(), QStringLiteral("Error Impresora"), false, [&] {
        // No installed printer ends the report quietly, without an error box.
        if (forms::InstalledPrinters().isEmpty())
            return false;
        // An unknown name keeps the current printer.
        if (!vb::Trim(strImpresora).isEmpty())
            forms::SetCurrentPrinter(strImpresora);
        return true;
    });
}

bool clsInformeBase::booApaisado() const
{
    return forms::CurrentPrinter().Orientation() == forms::vbPRORLandscape;
}

void clsInformeBase::LanzarInforme()
{
    const QString titulo = QStringLiteral("Lanzar Informe");
    int32_t filas = 0;
    // Counted in a trap of its own, before anything reaches the printer. If the count fails or
    // there are no rows, the method leaves without a header, a page or an EndDoc.
    if (!vb::Trap(ComponenteInforme(), titulo, [&] { filas = vb::Establecido(m_colDatos).Count(); }) || filas == 0)
        return;
    vb::Trap(ComponenteInforme(), titulo, [&] {
        const int32_t total = PaginasTabla(filas, m_lngLineasPagina);
        int32_t pagina = 1;
        int32_t lineas = 0;
        ImprimirCabecera();
        for (int32_t i = 1; i <= filas; ++i) {
            // Tested before a row is printed, not after, so a last row that fills the page doesn't
            // open an empty one.
            if (lineas >= m_lngLineasPagina) {
                SaltoPagina(pagina, total);
                lineas = 0;
            }
            // A row that fails is passed over without a box, but its lines are still counted,
            // which keeps the page breaks in step with PaginasTabla.
            vb::IgnoreErrors([&] { ImprimirFila(vb::Establecido(m_colDatos->ItemCollection(i))); });
            lineas += kLineasFila;
        }
        // Same test as at the end of PaginasTabla; the totals line may therefore stand alone under
        // the header of a last page.
        if (lineas + kLineasTotales > m_lngLineasPagina) {
            SaltoPagina(pagina, total);
            lineas = 0;
        }
        // Has to follow the last row, since the column sums are complete only then.
        FInformes::ImprimirTotales(m_colColumnas, Literal_Total, Pos_Total);
        lineas += kLineasTotales;
        RellenarPagina(lineas);
        ImprimirPie(pagina, total);
    });
    // Outside the trap above, so the print job is closed even when the layout stopped halfway.
    vb::Trap(ComponenteInforme(), titulo, [] { forms::CurrentPrinter().EndDoc(); });
}

// Each round takes one line off resto. The width must be at least 1, since at 0 a round would take
// nothing and the loop would not end; LanzarTexto passes 100 or 130.
QStringList clsInformeBase::CalcularLineas(const QString& p_strTexto, int32_t p_lngAncho)
{
    QStringList lineas;
    QString resto = p_strTexto;
    while (!resto.isEmpty()) {
        const QString primeros = resto.left(p_lngAncho);
        // The first break within the width wins over the other two cases, even when the whole
        // remaining text would fit.
        qsizetype salto = -1;
        for (qsizetype k = 0; k < primeros.size() && salto < 0; ++k)
            if (EsSaltoLinea(primeros[k]))
                salto = k;
        if (salto >= 0) {
            // CR LF is one break; a CR or an LF alone is one too, and the next character is kept.
            const bool crlf =
                resto[salto] == QLatin1Char('\r') && salto + 1 < resto.size() && resto[salto + 1] == QLatin1Char('\n');
            // The break itself is dropped. Two breaks in a row give an empty line, while a break
            // at the very end of the text gives no extra one.
            lineas << resto.left(salto);
            resto = resto.mid(salto + (crlf ? 2 : 1));
        } else if (resto.size() <= p_lngAncho) {
            lineas << resto;
            resto.clear();
        } else {
            // At width 8, "casa grande" is cut after the blank into "casa " and "grande". Without
            // a blank the cut falls at the width: "abcdefghij" at 4 gives "abcd", "efgh" and "ij".
            const qsizetype blanco = primeros.lastIndexOf(QLatin1Char(' '));
            const qsizetype corte = blanco >= 0 ? blanco + 1 : primeros.size();
            lineas << resto.left(corte);
            resto = resto.mid(corte);
        }
    }
    return lineas;
}

void clsInformeBase::LanzarTexto()
{
    vb::Trap(ComponenteInforme(), QStringLiteral("Lanzar Texto"), [&] {
        ImprimirCabecera();
        const QStringList texto = CalcularLineas(m_Texto, booApaisado() ? kAnchoTextoApaisado : kAnchoTextoVertical);
        // Rounds up: at 65 lines a page, 130 lines give 2 pages and 131 give 3. An empty text
        // still counts as 1, because its header and footer are printed.
        const int32_t total = std::max<int32_t>(1, (int32_t(texto.size()) + m_lngLineasPagina - 1) / m_lngLineasPagina);
        int32_t pagina = 1;
        int32_t lineas = 0;
        for (const QString& linea : texto) {
            if (lineas >= m_lngLineasPagina) {
                SaltoPagina(pagina, total);
                lineas = 0;
            }
            VUV_IMP::ImprimirCadena(false, linea, 9);
            ++lineas;
        }
        RellenarPagina(lineas);
        ImprimirPie(pagina, total);
    });
    vb::Trap(ComponenteInforme(), QStringLiteral("Lanzar Texto"), [] { forms::CurrentPrinter().EndDoc(); });
}

void clsInformeBase::SaltoPagina(int32_t& p_lngPagina, int32_t p_lngTotal)
{
    // The footer comes first, while p_lngPagina is still the number of the page being closed; the
    // number goes up once the new page has its header. The caller sets its own line count back to
    // 0.
    ImprimirPie(p_lngPagina, p_lngTotal);
    forms::CurrentPrinter().NewPage();
    ImprimirCabecera();
    ++p_lngPagina;
}

void clsInformeBase::RellenarPagina(int32_t p_lngLineas)
{
    forms::Printer& p = forms::CurrentPrinter();
    const double raya = booApaisado() ? kRayaPieApaisado : kRayaPieVertical;
    // The font is set before TextHeight, so the height measured is that of a size 9 line.
    VUV_IMP::SetLineFont(true, 9);
    const double alto = p.TextHeight(QStringLiteral(" "));
    // After 10 rows and the totals, 24 lines are used and 65 - 24 - 2 leaves 39 blank ones; a
    // nearly full page gives a negative count and none. The height test can stop the loop sooner.
    for (int32_t i = 0; i < m_lngLineasPagina - p_lngLineas - 2; ++i) {
        if (p.CurrentY() + alto > raya)
            break;
        FInformes::ImprimirLineasBlanco(1);
    }
}

void clsInformeBase::ImprimirCabecera()
{
    // Has its own trap: a header that fails shows its box, and the body of the page is still
    // printed.
    vb::Trap(ComponenteInforme(), QStringLiteral("Imprimir Cabecera"), [&] {
        FInformes::ImprimirLineasBlanco(1);
        VUV_IMP::ImprimirCadena(true, strTitulo, 16);
        FInformes::ImprimirLineasBlanco(1);
        VUV_IMP::ImprimirCadena(true, strSubTitulo, 12);
        FInformes::ImprimirLineasBlanco(1);
        for (const FInformes::LineaCabecera& items : m_colCabecera) {
            // Each item is fitted to its own width and followed by one blank, so items of equal
            // widths line up from one header line to the next.
            QString linea;
            for (const FInformes::ItemCabecera& item : items)
                linea +=
                    FInformes::strJustificar(item.VAL, FInformes::kTipoTexto, FInformes::kAlinIzquierda, item.TAM) +
                    QLatin1Char(' ');
            VUV_IMP::ImprimirCadena(true, linea, 9);
            FInformes::ImprimirLineasBlanco(1);
        }
        if (ModoTexto) {
            FInformes::ImprimirSubrayado();
            FInformes::ImprimirLineasBlanco(1);
        } else {
            FInformes::ImprimirLineasBlanco(2);
            QString titulos;
            // Headings use the width, the single blank and the size 8 of the cells in
            // ImprimirFila, which keeps them above their columns.
            for (const FInformes::Columna& c : m_colColumnas)
                titulos +=
                    FInformes::strJustificar(c.TITULO, FInformes::kTipoTexto, c.ALINTIT, c.ANCHO) + QLatin1Char(' ');
            VUV_IMP::ImprimirCadena(true, titulos, 8);
            FInformes::ImprimirSubrayado();
        }
    });
}

void clsInformeBase::ImprimirFila(const vb::Collection& p_colFila)
{
    QString linea;
    for (int k = 0; k < m_colColumnas.size(); ++k) {
        FInformes::Columna& c = m_colColumnas[k];
        // Trapped for each cell, so a missing or unreadable value doesn't stop the rest of the
        // row.
        vb::IgnoreErrors([&] {
            // Columns count from 0 and the row's values from 1.
            const QVariant& valor = p_colFila.Item(k + 1);
            linea += FInformes::strJustificar(FInformes::strFormatear(c.TIPO, valor, false), FInformes::kTipoTexto,
                                              c.ALIN, c.ANCHO) +
                     QLatin1Char(' ');
            // Summed after the text has been added, so a value that can't be converted to currency
            // still prints and is just left out of the total.
            if (c.TOTCOL)
                c.TOT += vb::CCur(valor);
        });
    }
    VUV_IMP::ImprimirCadena(false, linea, 8);
    FInformes::ImprimirSeparador();
}

void clsInformeBase::ImprimirPie(int32_t p_lngPagina, int32_t p_lngTotal)
{
    // Errors here are ignored without a box: a page may lose its footer, but the report goes on.
    vb::IgnoreErrors([&] {
        forms::Printer& p = forms::CurrentPrinter();
        const bool apaisado = booApaisado();
        VUV_IMP::SetLineFont(false, 9);
        QString texto = strLineaPie;
        if (texto.isEmpty()) {
            const bool eus = strIdioma == QLatin1String("EUS");
            // The date and the page count are held apart by 80 blanks, or 125 in landscape. Page 2
            // of 3 ends in "Pág. 2 / 3", or in "Orr. 2 / 3" for "EUS".
            texto =
                vb::FormatDate(vb::Now().date(), eus ? QStringLiteral("yyyy/mm/dd") : QStringLiteral("dd/mm/yyyy")) +
                QString(apaisado ? 125 : 80, QLatin1Char(' ')) +
                (eus ? QStringLiteral("Orr. ") : QStringLiteral("Pág. ")) + QString::number(p_lngPagina) +
                QStringLiteral(" / ") + QString::number(p_lngTotal);
        }
        // The footer is placed at fixed coordinates, whatever the body used. The position is set
        // again for the text because printing the rule moves it.
        p.SetCurrentX(kPieX);
        p.SetCurrentY(apaisado ? kRayaPieApaisado : kRayaPieVertical);
        p.Print(QString(FInformes::AnchoRaya(), QLatin1Char('_')));
        p.SetCurrentX(kPieX);
        p.SetCurrentY(apaisado ? kTextoPieApaisado : kTextoPieVertical);
        p.Print(texto);
    });
}

} // namespace DKDOC_Formularios
