// The column report printer: pages laid out before printing (so the footers' totals hold), columns
// fitted and totalled, free text cut into lines, footers by language and orientation, and the choice
// of printer. Printed on recording printers and on a PDF read back with pdftotext.
#include "DKDOC/Formularios/FInformes.h"
#include "DKDOC/Formularios/clsInformeBase.h"
#include "forms/Printer.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Clock.h"
#include "vb/Collection.h"

#include <QProcess>
#include <gtest/gtest.h>

using DKDOC_Formularios::clsInformeBase;
namespace FInformes = DKDOC_Formularios::FInformes;

namespace {

// Recording printers "Oficina" (the default) and "PDF" for one test, and a fixed day.
class Informe : public ::testing::Test {
protected:
    // "Oficina" comes first in the list and is the default, so a report that names no printer goes
    // there, and "PDF" is the one a test can pick by name.
    void SetUp() override { Instalar({QStringLiteral("Oficina"), QStringLiteral("PDF")}); }
    void TearDown() override
    {
        // The current printer goes first: a test may have left "PDF" or a PDF file chosen, and the
        // next test must start from its own provider's default.
        forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>());
        forms::SetPrinterProvider(std::move(m_anterior));
        vb::SetNow(QDateTime());
    }
    void Instalar(const QStringList& impresoras)
    {
        // The log is fetched while `p` still owns the provider, since the move below leaves `p`
        // null. Each call replaces m_log, so a test that installs printers again reads the new,
        // empty log from then on.
        auto p = std::make_unique<forms::RecordingPrinterProvider>(impresoras);
        m_log = p->Log();
        auto anterior = forms::SetPrinterProvider(std::move(p));
        // Only the first call keeps what it replaced. A test that calls Instalar again gets back
        // the recording provider of SetUp, which is dropped here, so TearDown still restores the
        // one that stood before the test.
        if (!m_anterior)
            m_anterior = std::move(anterior);
        // The day that the footers print, as 05/03/2012 or 2012/03/05 by language.
        vb::SetNow(QDateTime(QDate(2012, 3, 5), QTime(10, 30)));
    }

    // A report of `filas` rows in three columns: a name, a whole number and a totalled amount.
    void Tabla(clsInformeBase& r, int filas)
    {
        r.strTitulo = QStringLiteral("Documentos");
        r.strSubTitulo = QStringLiteral("Ejercicio 2012");
        r.Literal_Total = QStringLiteral("TOTAL");
        // Every cell is fitted to its width and followed by one blank, so "fila 3" is printed as
        // "fila 3" and blanks up to 12. Searches for a row rely on that blank.
        r.AddCol(QStringLiteral("Nombre"), 12, FInformes::kAlinIzquierda, FInformes::kTipoTexto, 0, false);
        r.AddCol(QStringLiteral("Num"), 5, FInformes::kAlinDerecha, FInformes::kTipoEntero, 0, false);
        r.AddCol(QStringLiteral("Importe"), 14, FInformes::kAlinDerecha, FInformes::kTipoImporte, 0, true);
        // The number of each row is its position and its amount is 1.5, so the expected total is
        // half as much again as the rows: 34 rows give 51,00.
        auto datos = vb::Collection::New();
        for (int i = 1; i <= filas; ++i)
            datos->Add(Fila({QStringLiteral("fila %1").arg(i), i, 1.5}));
        r.Datos(datos);
    }
    static QVariant Fila(const QVariantList& celdas)
    {
        // A row is itself a Collection, wrapped in a variant to be an item of the data. Its cells
        // must come in the order of the AddCol calls, since nothing else ties a value to its
        // column.
        auto fila = vb::Collection::New();
        for (const QVariant& c : celdas)
            fila->Add(c);
        return vb::ToVariant(fila);
    }

    const forms::PrintedDocument& Documento() const
    {
        // Exactly one document must be in the log, so a test that prints several reports clears
        // `documents` before each. The reference points into the log and ends with that clearing.
        EXPECT_EQ(m_log->documents.size(), 1);
        return m_log->documents.at(0);
    }
    // The first printed text that starts with `inicio`.
    const forms::PrintedText* Texto(const QString& inicio) const
    {
        // Searching by prefix takes the first match: "fila 3" would also find "fila 30", so
        // callers looking for a row add the blank after its number. The pointer is into the log's
        // document and is lost when `documents` is cleared.
        for (const forms::PrintedText& t : Documento().texts)
            if (t.text.startsWith(inicio))
                return &t;
        return nullptr;
    }
    // The footer texts, in page order, at their height.
    QList<forms::PrintedText> Pies(double y = 15800) const
    {
        // The default height is that of the portrait footer; landscape reports must pass their
        // own, 10800. Heights are compared exactly, so the rule above the footer, at 15500, is not
        // taken for one.
        QList<forms::PrintedText> pies;
        for (const forms::PrintedText& t : Documento().texts)
            if (t.y == y)
                pies << t;
        return pies;
    }

    // Takes the message boxes raised during the test: a test announces the one it expects by its
    // title, or checks that the count stays at 0.
    testing_support::MessageRecorder m_cajas;
    std::shared_ptr<forms::PrintLog> m_log;
    // The provider that stood before the test, owned here until TearDown hands it back.
    std::unique_ptr<forms::PrinterProvider> m_anterior;
};

// The two modes differ when there is nothing to show: a table without rows opens no document at
// all, while an empty free text still gives a page with its title, rule and footer.
TEST_F(Informe, WithoutRowsNothingIsPrintedAndAnEmptyTextGivesOnePage)
{
    {
        // This report has its own scope so that the log is still empty when the second one prints,
        // and Documento finds just that one.
        clsInformeBase r;
        Tabla(r, 0);
        r.Inicializar();
        EXPECT_TRUE(m_log->documents.isEmpty());
    }
    clsInformeBase r;
    r.ModoTexto = true;
    r.strTitulo = QStringLiteral("Alegaciones");
    r.Inicializar();
    const forms::PrintedDocument& d = Documento();
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.pages, 1);
    ASSERT_NE(Texto(QStringLiteral("Alegaciones")), nullptr);
    EXPECT_EQ(Texto(QStringLiteral("Alegaciones"))->fontSize, 16);
    EXPECT_NE(Texto(QString(118, QLatin1Char('_'))), nullptr);
    ASSERT_EQ(Pies().size(), 1);
    EXPECT_TRUE(Pies()[0].text.endsWith(QStringLiteral("Pág. 1 / 1")));
    EXPECT_EQ(m_cajas.Count(), 0);
}

// Rows take two lines of the 65 of a portrait page; the totals line four, and it opens a page of
// its own when it would pass them, so the footers announce the pages actually printed.
TEST_F(Informe, RowsAndTotalsOpenPagesAndEveryFooterCountsThePagesPrinted)
{
    struct Caso {
        int filas;
        int paginas;
        int paginaUltimaFila;
        int paginaTotales;
    };
    const Caso casos[] = {{1, 1, 1, 1}, {30, 1, 1, 1}, {33, 2, 1, 2}, {34, 2, 2, 2}, {66, 3, 2, 3}, {67, 3, 3, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filas);
        m_log->documents.clear();
        // A new report for each case, because a report carries its totals over to its next
        // printing.
        clsInformeBase r;
        Tabla(r, c.filas);
        r.Inicializar();
        const forms::PrintedDocument& d = Documento();
        EXPECT_EQ(d.pages, c.paginas);
        const QList<forms::PrintedText> pies = Pies();
        // It must stop here on a mismatch, since the loop below indexes the footers by page. One
        // footer for each page also rules out a page closed twice or left without one.
        ASSERT_EQ(pies.size(), c.paginas);
        for (int p = 0; p < c.paginas; ++p) {
            EXPECT_EQ(pies[p].page, p + 1);
            EXPECT_TRUE(pies[p].text.endsWith(QStringLiteral("Pág. %1 / %2").arg(p + 1).arg(c.paginas)))
                << pies[p].text.toStdString();
        }
        const forms::PrintedText* ultima = Texto(QStringLiteral("fila %1 ").arg(c.filas));
        ASSERT_NE(ultima, nullptr);
        EXPECT_EQ(ultima->page, c.paginaUltimaFila);
        // "TOTAL" centred in the 12 places of the first column: 7 blanks are left over, 3 before
        // it and 4 after.
        const forms::PrintedText* totales = Texto(QStringLiteral("   TOTAL    "));
        ASSERT_NE(totales, nullptr);
        EXPECT_EQ(totales->page, c.paginaTotales);
        // Every page has its header.
        int cabeceras = 0;
        for (const forms::PrintedText& t : d.texts)
            cabeceras += t.text == QLatin1String("Documentos") ? 1 : 0;
        // The title is matched whole and counted over the entire document, so a page opened only
        // for the totals must carry its header too.
        EXPECT_EQ(cabeceras, c.paginas);
    }
}

TEST_F(Informe, TextsAreFittedKeepingTheirLeadingBlanksUnlessCut)
{
    struct Caso {
        const char* texto;
        int alineacion;
        int ancho;
        const char* esperado;
    };
    // In the first case the first five characters are "  abc"; once cut they lose their blanks and
    // are filled again on the right, giving "abc  ". Centring "ab" in 5 leaves 3 blanks, 1 to the
    // left and 2 to the right.
    const Caso casos[] = {
        {"  abcdefgh", FInformes::kAlinIzquierda, 5, "abc  "}, // cut: first characters, blanks lost
        {"abcdefgh", FInformes::kAlinDerecha, 3, "abc"},
        {"  ab", FInformes::kAlinIzquierda, 6, "  ab  "}, // short: leading blanks kept
        {"ab   ", FInformes::kAlinDerecha, 4, "  ab"},    // right blanks removed
        {"ab", FInformes::kAlinCentro, 5, " ab  "},       // the odd blank goes right
        {"ab", FInformes::kAlinCentro, 6, "  ab  "},
        {"ab", 13, 6, "ab"}, // an unknown alignment adds no blanks
        {"", FInformes::kAlinIzquierda, 3, "   "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FInformes::strJustificar(QString::fromUtf8(c.texto), FInformes::kTipoTexto, c.alineacion, c.ancho),
                  QString::fromUtf8(c.esperado))
            << c.texto << " " << c.ancho;

    // A negative width is reported in a box under the function's own title and no exception
    // reaches the caller, which would fail this test.
    m_cajas.Expect(QString(), vb::vbOK, QStringLiteral("Imprimir Informe: strJustificar"));
    FInformes::strJustificar(QStringLiteral("abc"), FInformes::kTipoTexto, FInformes::kAlinIzquierda, -1);
}

TEST_F(Informe, CellValuesByTheirTypes)
{
    struct Caso {
        int tipo;
        QVariant valor;
        bool ceros;
        const char* esperado;
    };
    // Whole numbers and decimals of 0 or less come out empty, whereas a negative amount is shown;
    // `ceros` makes a 0 appear. The decimal types do not give the places of their names:
    // kTipoDecimal1 shows one, but 2, 3 and 4 show three, four and five. Text is read with a
    // decimal comma, a Currency of raw 123456789 is 12345.6789 and rounds to 12.345,68, and the
    // day number 40973 is 5 March 2012. An unknown type, 99, is treated as text.
    const Caso casos[] = {
        {FInformes::kTipoTexto, QStringLiteral("  Ñandú "), false, "  Ñandú "},
        {99, 7, false, "7"},
        {FInformes::kTipoTexto, 2.5, false, "2,5"},
        {FInformes::kTipoEntero, 0, false, ""},
        {FInformes::kTipoEntero, -3, false, ""},
        {FInformes::kTipoEntero, 1234567, false, "1.234.567"},
        {FInformes::kTipoEntero, 0, true, "0"},
        {FInformes::kTipoImporte, -12.5, false, "-12,50"},
        {FInformes::kTipoImporte, 0, false, ""},
        {FInformes::kTipoImporte, QStringLiteral("1234,5"), false, "1.234,50"},
        {FInformes::kTipoImporte, QVariant::fromValue(vb::Currency::FromRaw(123456789)), false, "12.345,68"},
        {FInformes::kTipoFecha, QDate(2012, 3, 5), false, "05/03/2012"},
        {FInformes::kTipoFecha, QStringLiteral("5/3/2012"), false, "05/03/2012"},
        {FInformes::kTipoFecha, 40973, false, "05/03/2012"},
        {FInformes::kTipoFecha, 0, false, ""},
        {FInformes::kTipoDecimal1, 2.25, false, "2,3"},
        {FInformes::kTipoDecimal2, 1234.5, false, "1.234,500"},
        {FInformes::kTipoDecimal3, 0.5, false, "0,5000"},
        {FInformes::kTipoDecimal4, 1, false, "1,00000"},
        {FInformes::kTipoDecimal4, -1, false, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FInformes::strFormatear(c.tipo, c.valor, c.ceros), QString::fromUtf8(c.esperado))
            << c.tipo << " " << c.valor.toString().toStdString();
    // Text that is no number raises a run-time error that does reach the caller, unlike the bad
    // width of strJustificar, which ends in a box.
    EXPECT_THROW(FInformes::strFormatear(FInformes::kTipoEntero, QStringLiteral("abc"), false), vb::RuntimeError);
}

// The totals add the cells' raw values as Currency, are kept between reports, and the literal takes
// the first untotalled column when no column is named.
TEST_F(Informe, TotalsAddTheRawValuesAndTheLiteralTakesTheFirstUntotalledColumn)
{
    clsInformeBase r;
    r.Literal_Total = QStringLiteral("TOTAL");
    r.AddCol(QStringLiteral("Nombre"), 9, FInformes::kAlinIzquierda, FInformes::kTipoTexto, 0, false);
    r.AddCol(QStringLiteral("Fecha"), 10, FInformes::kAlinIzquierda, FInformes::kTipoFecha, 0, false);
    r.AddCol(QStringLiteral("Importe"), 12, FInformes::kAlinDerecha, FInformes::kTipoImporte, 0, true);
    // The fifth argument is the heading's own alignment; the 0 of the other columns means that of
    // their cells, which is why "Importe" stands at the right of its 12 places.
    r.AddCol(QStringLiteral("Unidades"), 8, FInformes::kAlinDerecha, FInformes::kTipoEntero, FInformes::kAlinIzquierda,
             true);
    // The cells mix types on purpose: the amount comes as a number and as text with a comma, and
    // the date also as 0. All the units are 0, so that column is totalled and yet has nothing to
    // show.
    auto datos = vb::Collection::New();
    datos->Add(Fila({QStringLiteral("uno"), QDate(2012, 1, 31), 10.10, 0}));
    datos->Add(Fila({QStringLiteral("dos"), 0, QStringLiteral("-2,55"), 0}));
    datos->Add(Fila({QStringLiteral("tres"), QDate(2012, 2, 1), 0.005, 0}));
    r.Datos(datos);
    r.Inicializar();

    // No column was named for the literal, so printing chose one and left it here, counted from 1.
    EXPECT_EQ(r.Pos_Total, 1);
    // Headings take the cells' alignment unless given their own.
    EXPECT_NE(Texto(QStringLiteral("Nombre    Fecha           Importe Unidades ")), nullptr);
    const forms::PrintedText* fila = Texto(QStringLiteral("uno"));
    ASSERT_NE(fila, nullptr);
    EXPECT_EQ(fila->text, QStringLiteral("uno       31/01/2012        10,10          "));
    EXPECT_EQ(fila->fontSize, 8);
    EXPECT_FALSE(fila->bold);
    // Each cell fitted to its width and followed by one blank; an empty date and a 0 are empty cells.
    const QString vacias = QString(10, QLatin1Char(' ')) + QLatin1Char(' ');
    // Eight empty places and the blank after them: what a 0 leaves in the units column, both in a
    // row and in the totals.
    const QString sinUnidades = QString(8, QLatin1Char(' ')) + QLatin1Char(' ');
    EXPECT_NE(Texto(QStringLiteral("dos       ") + vacias + QStringLiteral("       -2,55 ") + sinUnidades), nullptr);
    // 10,10 - 2,55 + 0,005 = 7,555, shown with two decimals; a total of 0 is not shown.
    const forms::PrintedText* totales = Texto(QStringLiteral("  TOTAL  "));
    ASSERT_NE(totales, nullptr);
    EXPECT_EQ(totales->text, QStringLiteral("  TOTAL   ") + vacias + QStringLiteral("        7,56 ") + sinUnidades);
    EXPECT_EQ(totales->fontSize, 9);
    EXPECT_TRUE(totales->bold);

    // A second report goes on from the totals of the first.
    m_log->documents.clear();
    // The same object prints again without new data, so its three rows are added a second time.
    // Twice 7,555 is 15,11; had the rounded 7,56 been kept, the sum would be 15,12.
    r.Inicializar();
    ASSERT_NE(Texto(QStringLiteral("  TOTAL  ")), nullptr);
    EXPECT_EQ(Texto(QStringLiteral("  TOTAL  "))->text,
              QStringLiteral("  TOTAL   ") + vacias + QStringLiteral("       15,11 ") + sinUnidades);
}

TEST_F(Informe, OrientationSetsLinesPerPageRulesTextWidthAndFooterPlaces)
{
    struct Caso {
        int orientacion;
        int filasPorPagina;
        int raya;
        int anchoTexto;
        double yRaya;
        double yPie;
        int blancos;
    };
    // Landscape pages are shorter and wider: 20 rows instead of 33, rules of 150 characters
    // instead of 118, texts cut at 130 instead of 100, and the footer at 10800 instead of 15800,
    // with 125 blanks between the date and the page number.
    const Caso casos[] = {{1, 33, 118, 100, 15500, 15800, 80}, {2, 20, 150, 130, 10500, 10800, 125}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orientacion);
        m_log->documents.clear();
        clsInformeBase r;
        // One row more than a page holds, so the last row must open page 2, where the totals fit
        // behind it.
        Tabla(r, c.filasPorPagina + 1);
        r.Orientacion = c.orientacion;
        r.Inicializar();
        const forms::PrintedDocument& d = Documento();
        EXPECT_EQ(d.pages, 2);
        // The orientation is recorded once for each page, so page 2 must keep that of page 1.
        EXPECT_EQ(d.orientations, QList<int>({c.orientacion, c.orientacion}));
        EXPECT_EQ(Texto(QStringLiteral("fila %1 ").arg(c.filasPorPagina))->page, 1);
        EXPECT_EQ(Texto(QStringLiteral("fila %1 ").arg(c.filasPorPagina + 1))->page, 2);
        const forms::PrintedText* separador = Texto(QStringLiteral("-"));
        ASSERT_NE(separador, nullptr);
        EXPECT_EQ(separador->text, QString(c.raya, QLatin1Char('-')));
        int rayasPie = 0;
        for (const forms::PrintedText& t : d.texts)
            if (t.text == QString(c.raya, QLatin1Char('_'))) {
                // Only rules at the footer's height are counted, because the same run of
                // underscores can be printed higher up. Two pages must give two.
                if (t.y == c.yRaya) {
                    ++rayasPie;
                    EXPECT_EQ(t.x, 100);
                    EXPECT_FALSE(t.bold);
                    EXPECT_EQ(t.fontSize, 9);
                    EXPECT_EQ(t.family, QStringLiteral("Courier new"));
                }
            }
        EXPECT_EQ(rayasPie, 2);
        const QList<forms::PrintedText> pies = Pies(c.yPie);
        ASSERT_EQ(pies.size(), 2);
        EXPECT_EQ(pies[0].x, 100);
        EXPECT_EQ(pies[0].text,
                  QStringLiteral("05/03/2012") + QString(c.blancos, QLatin1Char(' ')) + QStringLiteral("Pág. 1 / 2"));

        // A free text is cut at its width.
        m_log->documents.clear();
        clsInformeBase t;
        t.ModoTexto = true;
        t.Orientacion = c.orientacion;
        // A run without blanks offers no place to break, so the first line is exactly as long as
        // the width allows.
        t.m_Texto = QString(300, QLatin1Char('x'));
        t.Inicializar();
        ASSERT_NE(Texto(QStringLiteral("xxx")), nullptr);
        EXPECT_EQ(Texto(QStringLiteral("xxx"))->text.size(), c.anchoTexto);
        EXPECT_FALSE(Texto(QStringLiteral("xxx"))->bold);
    }
}

TEST_F(Informe, FreeTextIsCutAtBlanksAndLineBreaks)
{
    struct Caso {
        QString texto;
        QStringList lineas;
    };
    // 96 letters, a blank and "bbb" make exactly 100 characters, the width used below. Whatever
    // follows pushes the text over the width, and the cut then falls at the blank in position 97,
    // even when "bbb" itself would still fit.
    const QString cien = QString(96, QLatin1Char('a')) + QStringLiteral(" bbb");
    const Caso casos[] = {
        {QString(), {}},
        {QStringLiteral("  dos  palabras  "), {QStringLiteral("  dos  palabras  ")}}, // fits: whole, blanks kept
        {QStringLiteral("a\rb"), {QStringLiteral("a"), QStringLiteral("b")}},         // CR alone keeps "b"
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        // Cut at the last blank of the first 100 characters, the blank kept; the rest fits whole.
        {cien + QStringLiteral(" cc  dd  "),
         {QString(96, QLatin1Char('a')) + QLatin1Char(' '), QStringLiteral("bbb cc  dd  ")}},
        {QString(100, QLatin1Char('a')) + QStringLiteral(" b"), {QString(100, QLatin1Char('a')), QStringLiteral(" b")}},
        {QString(96, QLatin1Char('a')) + QStringLiteral(" bbbb"),
         {QString(97, QLatin1Char('a')).replace(96, 1, QLatin1Char(' ')), QStringLiteral("bbbb")}},
        // No blank: the first 100 characters.
        {QString(150, QLatin1Char('z')), {QString(100, QLatin1Char('z')), QString(50, QLatin1Char('z'))}},
    };
    // The cutting is tested without printing. An empty text gives no lines, and a break at the
    // very end opens no further line, while two breaks in a row give an empty one.
    for (const Caso& c : casos)
        EXPECT_EQ(clsInformeBase::CalcularLineas(c.texto, 100), c.lineas) << c.texto.toStdString();
}

TEST_F(Informe, FreeTextPagesAreTheLinesItIsCutInto)
{
    struct Caso {
        int lineas;
        int paginas;
    };
    // A text line takes one of the 65 lines of a page, half of what a table row takes. 65 lines
    // fill the page exactly, 66 open a second, and 150 are 65, 65 and 20.
    for (const Caso& c : {Caso{1, 1}, Caso{65, 1}, Caso{66, 2}, Caso{150, 3}}) {
        SCOPED_TRACE(c.lineas);
        m_log->documents.clear();
        clsInformeBase r;
        r.ModoTexto = true;
        r.strTitulo = QStringLiteral("Texto");
        // Every line ends in a break, the last one too. If that break counted as one more line,
        // the case of 65 would need two pages.
        for (int i = 1; i <= c.lineas; ++i)
            r.m_Texto += QStringLiteral("línea %1\r\n").arg(i);
        r.Inicializar();
        const forms::PrintedDocument& d = Documento();
        EXPECT_EQ(d.pages, c.paginas);
        const QList<forms::PrintedText> pies = Pies();
        ASSERT_EQ(pies.size(), c.paginas);
        EXPECT_TRUE(pies.last().text.endsWith(QStringLiteral("Pág. %1 / %1").arg(c.paginas)));
        const forms::PrintedText* ultima = Texto(QStringLiteral("línea %1").arg(c.lineas));
        ASSERT_NE(ultima, nullptr);
        EXPECT_EQ(ultima->text, QStringLiteral("línea %1").arg(c.lineas));
        EXPECT_EQ(ultima->page, c.paginas);
        EXPECT_EQ(ultima->fontSize, 9);
    }
}

TEST_F(Informe, FooterByLanguageOrTheCallersOwnText)
{
    struct Caso {
        const char* idioma;
        const char* pie;
        QString esperado;
    };
    const QString blancos(80, QLatin1Char(' '));
    // Only "EUS" puts the year first and writes "Orr."; both "E" and "C" give the Spanish footer.
    // A text of the caller's own replaces the whole footer, the date and page count included,
    // whatever the language.
    const Caso casos[] = {
        {"EUS", "", QStringLiteral("2012/03/05") + blancos + QStringLiteral("Orr. 1 / 1")},
        {"E", "", QStringLiteral("05/03/2012") + blancos + QStringLiteral("Pág. 1 / 1")},
        {"C", "", QStringLiteral("05/03/2012") + blancos + QStringLiteral("Pág. 1 / 1")},
        {"EUS", "Hoja de control", QStringLiteral("Hoja de control")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        m_log->documents.clear();
        clsInformeBase r;
        Tabla(r, 2);
        r.strIdioma = QString::fromUtf8(c.idioma);
        r.strLineaPie = QString::fromUtf8(c.pie);
        r.Inicializar();
        ASSERT_EQ(Pies().size(), 1);
        EXPECT_EQ(Pies()[0].text, c.esperado);
    }
}

// Header lines print their items fitted and left-aligned; however many there are, the blank lines
// that fill a page stop above the footer, so the report keeps its one page.
TEST_F(Informe, HeaderLinesAndTheFillNeverPassTheFooter)
{
    // Both modes are run because each has its own body under the same header: a row with totals,
    // or a line of text.
    for (bool texto : {false, true}) {
        SCOPED_TRACE(texto);
        m_log->documents.clear();
        clsInformeBase r;
        Tabla(r, 1);
        r.ModoTexto = texto;
        r.m_Texto = QStringLiteral("una línea");
        // An item goes to the last header line added, so AddLineaCabecera must be called first.
        // This one has no line to go to and is dropped, which the search for "sin" confirms below.
        r.AddItemCabecera(QStringLiteral("sin línea"), 5); // no header line yet: not added
        for (int i = 0; i < 8; ++i) {
            r.AddLineaCabecera();
            r.AddItemCabecera(QStringLiteral("NIF:"), 6);
            r.AddItemCabecera(QStringLiteral("  12345678Z  "), 12);
        }
        r.Inicializar();
        const forms::PrintedDocument& d = Documento();
        EXPECT_EQ(d.pages, 1);
        const forms::PrintedText* linea = Texto(QStringLiteral("NIF:"));
        ASSERT_NE(linea, nullptr);
        // The second item has 13 characters for 12 places, but its right blanks are removed before
        // measuring. The 11 left fit, so it keeps its two leading blanks and gains one at the end.
        // With the blank after each item, "NIF:" is followed by five blanks.
        EXPECT_EQ(linea->text, QStringLiteral("NIF:     12345678Z  "));
        EXPECT_TRUE(linea->bold);
        EXPECT_EQ(linea->fontSize, 9);
        EXPECT_EQ(Texto(QStringLiteral("sin")), nullptr);
        ASSERT_EQ(Pies().size(), 1);
        for (const forms::PrintedText& t : d.texts) {
            // The footer's rule and text stand at 15500 and 15800 and are left out; whatever is
            // above must keep clear of the rule by more than 200.
            if (t.y < 15500) {
                EXPECT_LT(t.y + 200, 15500) << t.text.toStdString();
            }
        }
    }
}

TEST_F(Informe, ThePrinterIsChosenByNameAndWithoutPrintersNothingHappens)
{
    {
        clsInformeBase r;
        Tabla(r, 1);
        // The name is matched without regard to case or to the blanks around it.
        r.strImpresora = QStringLiteral(" pdf ");
        r.Inicializar();
        EXPECT_EQ(Documento().printer, QStringLiteral("PDF"));
        // The chosen printer stays current after the report. The next block depends on it: with an
        // unknown name it expects "PDF" and not the default "Oficina".
        EXPECT_EQ(forms::CurrentPrinter().DeviceName(), QStringLiteral("PDF"));
    }
    {
        // An unknown name keeps the current printer.
        m_log->documents.clear();
        clsInformeBase r;
        Tabla(r, 1);
        r.strImpresora = QStringLiteral("Inexistente");
        r.Inicializar();
        EXPECT_EQ(Documento().printer, QStringLiteral("PDF"));
    }
    {
        // This replaces m_log too, so the check below looks at the log of the provider without
        // printers. Both modes must end quietly, with no document and no box.
        Instalar({});
        clsInformeBase r;
        Tabla(r, 1);
        r.Inicializar();
        clsInformeBase t;
        t.ModoTexto = true;
        t.Inicializar();
        EXPECT_TRUE(m_log->documents.isEmpty());
    }
    EXPECT_EQ(m_cajas.Count(), 0);
}

TEST_F(Informe, AnOrientationThePrinterRefusesPrintsNothing)
{
    clsInformeBase r;
    Tabla(r, 1);
    // The printer refuses this value. The report must say so in a box and leave no document, not
    // even one begun.
    r.Orientacion = 3;
    m_cajas.Expect(QString(), vb::vbOK, QStringLiteral("Inicializar Informe"));
    r.Inicializar();
    EXPECT_TRUE(m_log->documents.isEmpty());
}

TEST_F(Informe, ThePdfReadsBackWithItsColumnsAndFooter)
{
    testing_support::ScratchDir dir;
    const QString pdf = dir.file(QStringLiteral("informe.pdf"));
    // The report names no printer, so it uses the current one, here a PDF file.
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    clsInformeBase r;
    // 34 rows are the fewest that put a row on page 2, so both pages have rows, and the total, 34
    // times 1.5, is 51,00.
    Tabla(r, 34);
    r.Inicializar();

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString leido = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the empty piece after the last one is skipped.
    const QStringList paginas = leido.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    // Runs of blanks are reduced to one, because the spacing pdftotext gives the columns is not
    // what is tested. The checks below then compare whole lines, not parts of them.
    const auto lineas = [](const QString& pagina) {
        QStringList l;
        for (const QString& s : pagina.split(QLatin1Char('\n')))
            l << s.simplified();
        return l;
    };
    const QStringList primera = lineas(paginas[0]);
    EXPECT_TRUE(primera.contains(QStringLiteral("Documentos")));
    EXPECT_TRUE(primera.contains(QStringLiteral("Nombre Num Importe")));
    // Row 33 is the last that page 1 takes, and the footer below it already announces two pages,
    // as the pages are laid out before printing.
    EXPECT_TRUE(primera.contains(QStringLiteral("fila 33 33 1,50")));
    EXPECT_TRUE(primera.contains(QStringLiteral("05/03/2012 Pág. 1 / 2")));
    const QStringList segunda = lineas(paginas[1]);
    EXPECT_TRUE(segunda.contains(QStringLiteral("fila 34 34 1,50")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("TOTAL 51,00")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("05/03/2012 Pág. 2 / 2")));
}

} // namespace
