// The list view's printout: the listing written into a file byte for byte, a file that cannot be
// made, the printer with extra titles and bold headings, widths from the headers' tags, the older form.
#include "ListaPrueba.h"
#include "forms/Application.h"
#include "forms/Printer.h"

#include <QFile>
#include <QRegularExpression>

using Comun_Formularios::clsListView;

namespace {

// Replaces the printer provider with a recording one for the length of each test, so a printout
// can be read back as text with its font settings.
class Impresion : public ListaPrueba {
protected:
    void SetUp() override
    {
        // The log has to be taken before the provider is moved away, since p is empty afterwards.
        // The provider that was in place is kept in previo for TearDown, because it is shared by
        // the whole program.
        auto p = std::make_unique<forms::RecordingPrinterProvider>(QStringList{QStringLiteral("Oficina")});
        registro = p->Log();
        previo = forms::SetPrinterProvider(std::move(p));
    }
    void TearDown() override { forms::SetPrinterProvider(std::move(previo)); }
    static vb::CollectionPtr Anchos(std::initializer_list<int> anchos)
    {
        auto c = vb::Collection::New();
        for (int a : anchos)
            c->Add(a);
        return c;
    }
    // Sets up two columns and one row. Importe is right-aligned, which affects how its values are
    // padded in the printout. The list is a parameter so that the older form can use the same
    // data.
    void NombreImporte(clsListView& l)
    {
        l.Conectar(*lvw);
        l.booAgregarColumna(QStringLiteral("Nombre"));
        l.booAgregarColumna(QStringLiteral("Importe"), -1, forms::lvwColumnRight);
        l.booAgregarFila(Fila({QStringLiteral("Ana"), QStringLiteral("12,00")}));
    }
    // The lines printed on the recording printer, with whether each was bold.
    QStringList Impreso(QList<bool>* negritas = nullptr) const
    {
        // value(0) gives an empty document when nothing was printed, so the result is an empty
        // list instead of an index out of range.
        QStringList lineas;
        for (const auto& t : registro->documents.value(0).texts) {
            lineas << t.text;
            if (negritas)
                *negritas << t.bold;
        }
        return lineas;
    }

    std::shared_ptr<forms::PrintLog> registro;
    std::unique_ptr<forms::PrinterProvider> previo;
};

// The rules are printed after a margin of 5 spaces and the text after 10. k10 is built from k5, so
// k5 must stay above it.
const QString k5 = QStringLiteral("     ");
const QString k10 = k5 + k5;

} // namespace

TEST_F(Impresion, TheListingFileIsWindows1252WithCrLfLineEnds)
{
    NombreImporte(lista);
    // Both values are longer than their columns: the 11-letter name is cut to 10, "Peña Ibáñe",
    // and "1234,5" is cut to 5, "1234,".
    lista.booAgregarFila(Fila({QStringLiteral("Peña Ibáñez"), QStringLiteral("1234,5")}));
    const QString ruta = dir.file(QStringLiteral("listado.txt"));
    {
        // The old content is longer than the listing, so any leftover bytes would show. The inner
        // block closes the file before Imprimir writes to it.
        QFile anterior(ruta);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write(QByteArray(5000, 'x')); // replaced, not appended to
    }
    lista.Imprimir(QStringLiteral("Prueba"), Anchos({10, 5}), forms::vbPRORPortrait, QString(), 0, nullptr, ruta);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Splitting after the final line feed leaves one empty piece, which is taken off. Each
    // remaining piece must end in a carriage return, so a bare line feed fails.
    QList<QByteArray> lineas = bytes.split('\n');
    ASSERT_TRUE(lineas.takeLast().isEmpty());
    for (QByteArray& l : lineas) {
        ASSERT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    // The rule has 10 dashes plus each column's width and one space: 10 + 11 + 6 = 27.
    const QByteArray raya = k5.toLatin1() + QByteArray(27, '-');
    ASSERT_EQ(lineas.size(), 14);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^          Fecha       : \\d\\d/\\d\\d/\\d{4}$"))
                    .match(QString::fromLatin1(lineas[3]))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^          Hora        : \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(lineas[4]))
                    .hasMatch());
    // Date and time change with each run, so once their format is checked they are replaced by
    // fixed words and the listing can be compared whole.
    lineas[3] = "FECHA";
    lineas[4] = "HORA";
    // The names are written as Windows-1252 bytes. The literals are split after the escapes
    // because a hexadecimal escape takes in any hex digits that follow, and the letters a and e
    // would count as digits.
    const QList<QByteArray> esperadas = {
        raya,
        "",
        "          Listado     : Prueba",
        "FECHA",
        "HORA",
        "",
        raya,
        "          Nombre     Impor      ",
        raya,
        "",
        "          Ana        12,00 ",
        "          Pe\xF1"
        "a Ib\xE1\xF1"
        "e 1234, ",
        "",
        raya,
    };
    EXPECT_EQ(lineas, esperadas);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Impresion, AFileThatCannotBeMadeGivesOneBoxAndRestoresThePointer)
{
    NombreImporte(lista);
    // A pointer other than the default tells restoring the earlier one apart from simply resetting
    // it. It is set back at the end because the screen is shared with the other tests.
    forms::Screen::SetMousePointer(forms::vbArrow);
    // The directories don't exist, so the file can't be created. The listing must not go to the
    // printer instead.
    const QString ruta = dir.file(QStringLiteral("no/existe/listado.txt"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Imprimir"));
    lista.Imprimir(QStringLiteral("Prueba"), Anchos({10, 5}), forms::vbPRORPortrait, QString(), 0, nullptr, ruta);
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbArrow);
    EXPECT_TRUE(registro->documents.isEmpty());
    forms::Screen::SetMousePointer(forms::vbDefault);
}

TEST_F(Impresion, ThePrinterGetsTheTitlesBoldAndTheWidthsFromTheTags)
{
    lista.Conectar(*lvw);
    // The last argument is the print width kept in the header's tag. It is used here because
    // Imprimir gets no width collection.
    lista.booAgregarColumna(QStringLiteral("Nombre"), -1, -1, true, 0, QStringLiteral("8"));
    lista.booAgregarColumna(QStringLiteral("Oculta"), -1, -1, false);
    lista.booAgregarColumna(QStringLiteral("Ciudad"), -1, forms::lvwColumnCenter, true, 0, QStringLiteral("6.7"));
    lista.booAgregarColumna(QStringLiteral("Nota"), -1, -1, true, 0, QStringLiteral("x"));
    // The row gives a value for the hidden column too. Neither that "1" nor the value of Nota
    // reaches the paper.
    lista.booAgregarFila(
        Fila({QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Vigo"), QStringLiteral("no sale")}));
    auto titulos = vb::Collection::New();
    titulos->Add(QStringLiteral("Empresa"));
    titulos->Add(QStringLiteral("Ejercicio 2026"));
    lista.Imprimir(QStringLiteral("Clientes"), nullptr, forms::vbPRORLandscape, QStringLiteral("Courier New"), 9,
                   titulos);
    // The recorder keeps the lines that have text; the empty ones only move down.
    QList<bool> negritas;
    const QStringList lineas = Impreso(&negritas);
    ASSERT_EQ(lineas.size(), 11);
    EXPECT_EQ(lineas[1], k10 + QStringLiteral("Empresa"));
    EXPECT_EQ(lineas[2], k10 + QStringLiteral("Ejercicio 2026"));
    EXPECT_EQ(lineas[3], k10 + QStringLiteral("Listado     : Clientes"));
    EXPECT_EQ(negritas.mid(1, 5), (QList<bool>{true, true, true, true, true}));
    EXPECT_FALSE(negritas[0] || negritas[6] || negritas[7]);
    // Widths 8, 7 (6.7 rounded) and 0 (no number): Nota is left out.
    EXPECT_EQ(lineas[7], k10 + QStringLiteral("Nombre   Ciudad  ") + k5);
    // "Ana" is padded to 8 and followed by one space. "Vigo" is centred in 7, with 1 space before
    // and 2 after, again followed by one.
    EXPECT_EQ(lineas[9], k10 + QStringLiteral("Ana       Vigo   "));
    const auto& doc = registro->documents.first();
    EXPECT_TRUE(doc.ended);
    EXPECT_EQ(doc.texts.first().orientation, forms::vbPRORLandscape);
    EXPECT_EQ(doc.texts.first().fontSize, 9);
}

TEST_F(Impresion, WithoutWidthsEveryColumnIsLeftOut)
{
    NombreImporte(lista);
    // There is neither a width collection nor a number in the tags, so both columns count as 0
    // wide. The frame is still printed: a rule of just 10 dashes, and a heading and a row made of
    // spaces alone.
    lista.Imprimir(QStringLiteral("Vacio"), nullptr, forms::vbPRORPortrait);
    const QStringList lineas = Impreso();
    ASSERT_EQ(lineas.size(), 9);
    EXPECT_EQ(lineas[0], k5 + QString(10, QLatin1Char('-')));
    EXPECT_EQ(lineas[5], k5 + k10);
    EXPECT_EQ(lineas[7], k10);
}

TEST_F(Impresion, TheOlderFormAlwaysPrintsWithItsOwnHeadings)
{
    clsListView antigua(clsListView::Forma::Anterior);
    NombreImporte(antigua);
    // The older form takes the file argument but ignores it: the listing goes to the printer and
    // no file is made. Its headings are shorter, "Listado:" in place of the padded label.
    antigua.Imprimir(QStringLiteral("Copia"), Anchos({10, 5}), forms::vbPRORPortrait, QString(), 0, nullptr,
                     dir.file(QStringLiteral("ignorado.txt")));
    const QStringList lineas = Impreso();
    ASSERT_EQ(lineas.size(), 9);
    EXPECT_EQ(lineas[1], k10 + QStringLiteral("Listado: Copia"));
    EXPECT_TRUE(lineas[2].startsWith(k10 + QStringLiteral("Fecha  : ")));
    EXPECT_TRUE(lineas[3].startsWith(k10 + QStringLiteral("Hora   : ")));
    EXPECT_EQ(lineas[7], k10 + QStringLiteral("Ana        12,00 "));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("ignorado.txt"))));
}
