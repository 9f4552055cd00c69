// The list control's printout: on the recording printer with the clock fixed, as golden lines; once as
// a PDF read back with pdftotext; the fitting of texts into columns.
#include "ListaAnfitrion.h"
#include "ListaPaginada/basLista.h"
#include "forms/Application.h"
#include "forms/Printer.h"
#include "vb/Clock.h"

#include <QProcess>

namespace {

using namespace lista_pruebas;
using DEKOR_2012_ListaPaginada::basLista::strAjustar;

// One loop runs the whole table through strAjustar: the text is trimmed first, then padded with
// blanks or cut to the width.
TEST(strAjustar, FitsATextIntoItsWidth)
{
    // The cases show alignment 0 padding on the right, 1 on the left and 2 on both sides, the odd
    // blank going right: "ab" in 5 gives " ab  ". Code 7 returns the trimmed text unpadded. A text
    // too long loses its end even when right-aligned ("12345" in 4 gives "1234"), and a width of 0
    // gives an empty text.
    const struct {
        const char* texto;
        int alineacion, ancho;
        const char* resultado;
    } casos[] = {
        {"  ab  ", 0, 4, "ab  "}, {"ab", 1, 4, "  ab"},     {"ab", 2, 5, " ab  "}, {"ab", 7, 5, "ab"},
        {"12345", 1, 4, "1234"},  {"abc de", 0, 4, "abc "}, {"", 1, 3, "   "},     {"abc", 0, 0, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(strAjustar(QString::fromUtf8(c.texto), c.alineacion, c.ancho), QString::fromUtf8(c.resultado))
            << c.texto << " " << c.alineacion << " " << c.ancho;
}

// Fixture that loads three known operations, prints them through the control's own button and
// reads the result from the recorded log.
class Impresion : public ListaPaginada {
protected:
    void SetUp() override
    {
        ListaPaginada::SetUp();
        // The log is taken before the provider is moved away, since p is empty afterwards. The
        // replaced provider is kept for TearDown.
        auto p = std::make_unique<forms::RecordingPrinterProvider>(QStringList{QStringLiteral("Oficina")});
        registro = p->Log();
        previo = forms::SetPrinterProvider(std::move(p));
        vb::SetNow(QDateTime(QDate(2013, 6, 30), QTime(10, 11, 12)));
        Operaciones(1, 3);
        // Row 1 prints as 1.234,50, row 2 has no amount and prints blank, and row 3 keeps its
        // 300,00; hence the golden total of 1.534,50.
        usuario->Execute("UPDATE [OPERACIONES] SET [BASE_IMP] = 1234.5 WHERE [NIF_COM] = ?", {Nif(1)});
        usuario->Execute("UPDATE [OPERACIONES] SET [BASE_IMP] = NULL WHERE [NIF_COM] = ?", {Nif(2)});
        Preparar();
        // The handler reads titulo and tipo when the signal arrives, not when it is connected, so
        // a test may change them up to the moment it calls Imprimir().
        QObject::connect(lista, &ctrlLista::BeforePrint, [this] {
            ++antesDeImprimir;
            lista->SetstrTituloImpresion(titulo);
            lista->SetstrSubTituloImpresion(QStringLiteral("Declaración 2013"));
            lista->SetstrTituloModelo(QStringLiteral("349"));
            lista->SetintTamañoFuenteImpresion(9);
            lista->SetTipoImpresion(tipo);
            auto totales = vb::Collection::New();
            // Blanks and lower case are deliberate here: the golden totals line shows that the
            // name still finds BASE_IMP.
            totales->Add(QStringLiteral(" base_imp "));
            lista->SetcolTotalesImpresion(totales);
        });
        // The second row is marked; the third keeps the mark the second left.
        QObject::connect(lista, &ctrlLista::BeforeShow, [](vb::Collection& fila, QString& marca) {
            fila.SetItem(QStringLiteral("PAIS_C"), QStringLiteral("Francia"));
            if (fila.ItemText("NIF_COM") == Nif(2))
                marca = QStringLiteral("@");
        });
        // Loading comes after both updates, so the rows hold the changed amounts. A test that
        // updates them again must load again.
        lista->CargarDatos(true, true);
    }
    void TearDown() override
    {
        // The clock and the provider outlive the fixture, so both are replaced here; otherwise the
        // next test would run with this one's.
        vb::SetNow(QDateTime());
        forms::SetPrinterProvider(std::move(previo));
        ListaPaginada::TearDown();
    }
    void Imprimir(int respuesta = vb::vbYes)
    {
        // The expected box is registered before the click, because the question is answered while
        // PerformClick is still running.
        mensajes.Expect(QStringLiteral("Va a imprimir los datos. ¿Está Vd. seguro?"), respuesta, titulo);
        lista->Superficie().CtlAs<forms::CommandButton>(QStringLiteral("cmdImprimirLista")).PerformClick();
    }
    // The printed lines without their trailing blanks, an empty text for each empty line.
    QStringList Impreso() const
    {
        // Rebuilds the lines from the recorded positions, taking each text as one line. With
        // nothing printed, value(0) yields an empty document and the result is an empty list.
        QStringList lineas;
        // A negative y means that no text has been seen yet; alto is the line height, taken as the
        // smallest step down so far.
        double y = -1, alto = 0;
        for (const forms::PrintedText& t : registro->documents.value(0).texts) {
            // Each line height beyond the first adds an empty line: with alto 10, a step from 100
            // to 130 leaves 20 and adds two. Stopping at half a height absorbs rounding. The first
            // step only sets the height, so a gap there is not noticed.
            if (y >= 0 && alto > 0)
                for (double hueco = t.y - y - alto; hueco > alto / 2; hueco -= alto)
                    lineas << QString();
            // Updated after the gap is measured, so a step is compared with the height known
            // before it.
            if (y >= 0)
                alto = alto > 0 ? std::min(alto, t.y - y) : t.y - y;
            y = t.y;
            QString l = t.text;
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            lineas << l;
        }
        return lineas;
    }

    // Shared with the recording provider, so what it prints can be read here.
    std::shared_ptr<forms::PrintLog> registro;
    std::unique_ptr<forms::PrinterProvider> previo;
    QString titulo = QStringLiteral("Lista de operaciones");
    // The type handed to the control: 0 prints landscape, 1 portrait.
    int tipo = 0;
    int antesDeImprimir = 0;
};

// A line of the report: the cells of the printed columns (state 30, number 15, name 40, key 1, base 15).
QString Linea(const QString& prefijo, const QString& pais, const QString& nif, const QString& nombre,
              const QString& clave, const QString& base)
{
    // Rows pass a prefix of six characters (number, point and mark), the heading and the totals
    // one of five, so those stand one column to the left. The padding never cuts, so a longer
    // value would shift the cells after it.
    return prefijo + QLatin1Char(' ') + pais.leftJustified(30) + QLatin1Char(' ') + nif.leftJustified(15) +
           QLatin1Char(' ') + nombre.leftJustified(40) + QLatin1Char(' ') + clave + QLatin1Char(' ') +
           base.rightJustified(15);
}

// Gives expected lines that end in blank cells, such as row 2 without its amount, the same form as
// Impreso().
QString SinBlancosFinales(QString l)
{
    while (l.endsWith(QLatin1Char(' ')))
        l.chop(1);
    return l;
}

TEST_F(Impresion, ThreeOperationsWithTitleBlockAndTotals)
{
    Imprimir();
    EXPECT_EQ(antesDeImprimir, 1);
    const QString raya(116, QLatin1Char('-'));
    // 98 blanks plus the 18 characters of "Fecha : 30/06/2013" make the 116 of the rule. The title
    // line gets there with 10 + 20 + 68 before its time.
    const QString derecha = QString(98, QLatin1Char(' '));
    const QStringList esperadas = {
        raya,
        derecha + QStringLiteral("Fecha : 30/06/2013"),
        QStringLiteral("          LISTA DE OPERACIONES") + QString(68, QLatin1Char(' ')) +
            QStringLiteral("Hora  :   10:11:12"),
        derecha + QStringLiteral("Modelo:        349"),
        QStringLiteral("          DECLARACIÓN 2013"),
        QString(),
        raya,
        SinBlancosFinales(Linea(QStringLiteral("     "), QStringLiteral("Estado miembro"),
                                QStringLiteral("NIF comunitario"), QStringLiteral("Nombre o razón social"),
                                QStringLiteral("C"), QStringLiteral("Base imponible"))),
        raya,
        QString(),
        Linea(QStringLiteral("   1. "), QStringLiteral("Francia"), Nif(1), QStringLiteral("Nombre 001"),
              QStringLiteral("E"), QStringLiteral("1.234,50")),
        SinBlancosFinales(Linea(QStringLiteral("   2.@"), QStringLiteral("Francia"), Nif(2),
                                QStringLiteral("Nombre 002"), QStringLiteral("E"), QString())),
        Linea(QStringLiteral("   3.@"), QStringLiteral("Francia"), Nif(3), QStringLiteral("Nombre 003"),
              QStringLiteral("E"), QStringLiteral("300,00")),
        QString(),
        raya,
        Linea(QStringLiteral("     "), QString(), QString(), QString(), QStringLiteral(" "),
              QStringLiteral("1.534,50")),
        raya,
    };
    // Joined into one text, so a failure shows the whole report. The title is expected in capitals
    // here, while the document's own title below stays as given.
    EXPECT_EQ(Impreso().join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
    const forms::PrintedDocument& doc = registro->documents.value(0);
    EXPECT_TRUE(doc.ended);
    EXPECT_EQ(doc.title, titulo);
    ASSERT_FALSE(doc.texts.isEmpty());
    EXPECT_EQ(doc.texts.first().orientation, forms::vbPRORLandscape);
    // These indexes count recorded texts, not the lines of Impreso(), which adds the empty ones.
    EXPECT_TRUE(doc.texts[7].bold);     // the heading
    EXPECT_FALSE(doc.texts[8].bold);    // a row
    EXPECT_TRUE(doc.texts.last().bold); // the totals block
    EXPECT_EQ(doc.texts.first().fontSize, 9);
}

TEST_F(Impresion, WithoutTitleNoTitleBlockAndPortraitForType1)
{
    // Both are changed before Imprimir(), in time for the handler connected in SetUp.
    titulo.clear();
    tipo = 1;
    Imprimir();
    const QStringList lineas = Impreso();
    ASSERT_GE(lineas.size(), 4);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("-----")));
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("      Estado miembro")));
    EXPECT_TRUE(lineas[2].startsWith(QStringLiteral("-----")));
    EXPECT_EQ(lineas[3], QString());
    EXPECT_EQ(registro->documents.value(0).texts.first().orientation, forms::vbPRORPortrait);
}

// With no printer installed one box says so, once, and nothing is asked or printed.
TEST_F(Impresion, WithoutAPrinterOneBoxSaysSo)
{
    auto sinImpresoras = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{}));
    mensajes.Expect(QStringLiteral("No hay ninguna impresora disponible."), vb::vbOK, titulo);
    lista->Superficie().CtlAs<forms::CommandButton>(QStringLiteral("cmdImprimirLista")).PerformClick();
    mensajes.VerifyAllShown();
    EXPECT_EQ(mensajes.Count(), 1);
    EXPECT_TRUE(registro->documents.isEmpty());
    forms::SetPrinterProvider(std::move(sinImpresoras));
}

TEST_F(Impresion, AnsweringNoPrintsNothing)
{
    Imprimir(vb::vbNo);
    // BeforePrint has already run when the question is answered, so it counts even for a No.
    EXPECT_EQ(antesDeImprimir, 1);
    EXPECT_TRUE(registro->documents.isEmpty());
}

// Measured on the value as printed: a base of 1234567,5 in a column of 15 prints whole; an amount that
// widens the column widens it for every line, and a total of 0 prints blank.
TEST_F(Impresion, ColumnsAreAsWideAsTheirValuesAsPrinted)
{
    // The two amounts are exact opposites and row 2 has none, so the total is exactly 0. The
    // negative one, 19 characters long, sets the column's width.
    usuario->Execute("UPDATE [OPERACIONES] SET [BASE_IMP] = 123456789012.5 WHERE [NIF_COM] = ?", {Nif(1)});
    usuario->Execute("UPDATE [OPERACIONES] SET [BASE_IMP] = -123456789012.5 WHERE [NIF_COM] = ?", {Nif(3)});
    lista->CargarDatos(true, true);
    Imprimir();
    const QStringList lineas = Impreso();
    ASSERT_EQ(lineas.size(), 17);
    EXPECT_TRUE(lineas[10].endsWith(QStringLiteral(" 123.456.789.012,50"))) << lineas[10].toStdString();
    EXPECT_TRUE(lineas[12].endsWith(QStringLiteral(" -123.456.789.012,50"))) << lineas[12].toStdString();
    // The amount is the last cell and right-aligned, so equal lengths mean that both amounts end
    // in the same column.
    EXPECT_EQ(lineas[10].size(), lineas[12].size());
    EXPECT_EQ(lineas[15].trimmed(), QString()); // the total is 0
}

TEST_F(Impresion, ThePdfShowsTheColumnsAligned)
{
    const QString pdf = dir.file(QStringLiteral("lista.pdf"));
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    // A failed ASSERT leaves the test at once; the destructor still takes the PDF printer away.
    struct Restaurar {
        ~Restaurar() { forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>()); }
    } restaurar;
    Imprimir();
    QProcess p;
    // The fixed pitch of 5.4 points is 0.6 of the 9-point size set in BeforePrint, so one printed
    // character becomes one character of text. Changing that size means changing this number.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("5.4"), pdf, QStringLiteral("-")});
    // Also fails when pdftotext cannot be started, before its output is searched.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList leidas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The first line containing the text, or an empty one when there is none.
    auto linea = [&](const QString& parte) {
        for (const QString& l : leidas)
            if (l.contains(parte))
                return l;
        return QString();
    };
    const QString fila1 = linea(QStringLiteral("Nombre 001")), fila3 = linea(QStringLiteral("Nombre 003")),
                  total = linea(QStringLiteral("1.534,50")), cabecera = linea(QStringLiteral("Estado miembro"));
    ASSERT_FALSE(fila1.isEmpty());
    ASSERT_FALSE(total.isEmpty());
    EXPECT_TRUE(linea(QStringLiteral("LISTA DE OPERACIONES")).contains(QStringLiteral("10:11:12")));
    // Amounts right-aligned in their column; the totals and the heading stand one character to the left
    // of the values (the rows' mark column).
    const int fin1 = int(fila1.indexOf(QStringLiteral("1.234,50"))) + 8,
              fin3 = int(fila3.indexOf(QStringLiteral("300,00"))) + 6;
    // Each end is the start of the amount plus its length, 8 for "1.234,50" and 6 for "300,00", so
    // amounts of different lengths can be compared.
    EXPECT_EQ(fin1, fin3);
    EXPECT_EQ(int(total.indexOf(QStringLiteral("1.534,50"))) + 8, fin1 - 1);
    EXPECT_EQ(cabecera.indexOf(QStringLiteral("Estado miembro")), fila1.indexOf(QStringLiteral("Francia")) - 1);
}

} // namespace
