// The error tree printout: lines indented by depth and wrapped at 110 characters, a blank line when
// the depth falls, the cut at 5000 nodes, headings by page in either language, the chosen printer.
#include "ArbolPrueba.h"
#include "forms/Controls.h"
#include "forms/TreeView.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QRegularExpression>

using Comun_Formularios::F_ARBOL_ERRORES;

namespace {

using Listado = ArbolPrueba;

// Repeats an eight-character piece, blank included, and cuts it to the exact length, so the last
// word may be partial: 300 characters give 37 whole words and "pala".
QString Palabras(int longitud)
{
    QString texto;
    while (texto.size() < longitud)
        texto += QStringLiteral("palabra ");
    return texto.left(longitud);
}

} // namespace

TEST_F(Listado, ALineOfUpTo110CharactersStaysWholeAndALongerOneIsCutAtABlank)
{
    struct Caso {
        QString texto;
        QStringList lineas;
    };
    const QString x110(110, QLatin1Char('x')), x90(90, QLatin1Char('x'));
    // Where the first 110 characters hold no blank, the cut falls at 110 exactly, so 111
    // characters give lines of 110 and 1. With "abc " in front, the cut falls after the blank, and
    // the 110 characters left form the rest.
    const Caso casos[] = {
        {x110, {x110}},
        {x110 + QStringLiteral("y"), {x110, QStringLiteral("y")}},
        {x110 + x90, {x110, x90}},
        // The rest as long as the width: it is cut too, leaving a line of the indent alone.
        {x110 + x110, {x110, x110, QString()}},
        {QStringLiteral("abc ") + QString(110, QLatin1Char('z')),
         {QStringLiteral("abc "), QString(110, QLatin1Char('z')), QString()}},
    };
    for (const Caso& caso : casos) {
        // Each case gets a list of its own, so the listing holds that one group and no lines of
        // the case before.
        grupos = std::make_shared<Comun_Formularios::GruposErrores>();
        Grupo(QStringLiteral("G"), QString(), QString(), caso.texto);
        EXPECT_EQ(Abrir()->Listado(), caso.lineas) << caso.texto.size();
    }
}

TEST_F(Listado, TheContinuationOfAFieldAndMessageStartsUnderTheMessage)
{
    Grupo(QStringLiteral("G")).AgregarError(Palabras(300), QStringLiteral("NIF"), QString());
    const QStringList lineas = Abrir()->Listado();
    // One line for the group and at least three for the message: 300 characters do not fit in two
    // lines with 103 left after the indent and field.
    ASSERT_GE(lineas.size(), 4);
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("  NIF: palabra")));
    EXPECT_LE(lineas[1].size(), 110);
    EXPECT_TRUE(lineas[1].endsWith(QLatin1Char(' '))); // cut after a blank
    // The message starts at column 7, after 2 blanks of indent and the 5 characters of "NIF: ".
    // The lines that follow must have exactly that many blanks before their first word.
    const int mensaje = int(lineas[1].indexOf(QStringLiteral("palabra")));
    for (int i = 2; i < lineas.size(); ++i) {
        EXPECT_EQ(lineas[i].left(mensaje), QString(mensaje, QLatin1Char(' '))) << i;
        EXPECT_NE(lineas[i][mensaje], QLatin1Char(' ')) << i;
        EXPECT_LE(lineas[i].size(), 110) << i;
    }
    // Puts the message together again from its pieces to show that no word is lost or split at a
    // cut; blanks are evened out on both sides, since the cuts fall on them.
    QString junto;
    for (int i = 1; i < lineas.size(); ++i)
        junto += lineas[i].mid(i == 1 ? 7 : mensaje).trimmed() + QLatin1Char(' ');
    EXPECT_EQ(junto.simplified(), Palabras(300).simplified());
}

TEST_F(Listado, ABlankLineMarksTheReturnToALowerLevel)
{
    Grupo(QStringLiteral("A")).AgregarError(QStringLiteral("error de A"), {}, {});
    Grupo(QStringLiteral("B"));
    Grupo(QStringLiteral("C"), QStringLiteral("B")).AgregarError(QStringLiteral("e"), QStringLiteral("F"), {});
    // The separator is a line of one blank, not an empty one. It comes before B, where the depth
    // falls from the error of A back to the top; going down to C and its error adds none.
    EXPECT_EQ(Abrir()->Listado(),
              (QStringList{QStringLiteral("A"), QStringLiteral("  error de A"), QStringLiteral(" "),
                           QStringLiteral("B"), QStringLiteral("  C"), QStringLiteral("    F: e")}));
}

TEST_F(Listado, StopsAfter5000NodesWithTheTruncationLine)
{
    // One group and 5999 errors: 6000 nodes.
    auto& g = Grupo(QStringLiteral("G"));
    for (int e = 1; e <= 5999; ++e)
        g.AgregarError(QStringLiteral("e%1").arg(e), {}, {});
    const QStringList lineas = Abrir()->Listado();
    ASSERT_EQ(lineas.size(), 5001);
    EXPECT_EQ(lineas.first(), QStringLiteral("G"));
    // The group is node 1, so error 4999 is node 5000 and the last one listed. The truncation line
    // comes on top of those, which makes 5001 lines.
    EXPECT_EQ(lineas[4999], QStringLiteral("  e4999")); // node 5000
    EXPECT_EQ(lineas.last(), F_ARBOL_ERRORES::kTextoTruncado);
}

TEST_F(Listado, HeadingsInEitherLanguage)
{
    auto v = Abrir();
    QStringList c = v->Cabeceras(QStringLiteral("17/12/2026"), QStringLiteral("09:05:00"), QStringLiteral("Lista"), 2,
                                 3, QStringLiteral(" 349 "));
    const QString margen(90, QLatin1Char(' '));
    ASSERT_EQ(c.size(), 8);
    EXPECT_EQ(c[0], QString(125, QLatin1Char('_')));
    EXPECT_EQ(c[1], QString(125, QLatin1Char(' ')));
    EXPECT_EQ(c[2], margen + QStringLiteral(" Fecha 17/12/2026"));
    // The title fills 70 columns, here 5 characters and 65 blanks, and 15 more blanks follow; with
    // the 5 in front that makes 90, so the hour lines up with the other lines on the right.
    EXPECT_EQ(c[3], QString(5, QLatin1Char(' ')) + QStringLiteral("Lista") + QString(65 + 15, QLatin1Char(' ')) +
                        QStringLiteral("  Hora 09:05:00"));
    EXPECT_EQ(c[4], margen + QStringLiteral("Página 2/3"));
    EXPECT_EQ(c[5], margen + QStringLiteral("Modelo 349"));
    EXPECT_EQ(c[6], c[0]);
    EXPECT_EQ(c[7], c[1]);

    // The window points to this same table, so the change of language reaches it though it is
    // already loaded. The language is read without blanks or case.
    mensajes->strIdioma = QStringLiteral(" e");
    c = v->Cabeceras(QStringLiteral("17/12/2026"), QStringLiteral("09:05:00"), QString(110, QLatin1Char('T')), 1, 1,
                     QStringLiteral("349"));
    EXPECT_EQ(c[2], margen + QStringLiteral("  Data 17/12/2026"));
    // A title of 110 characters is cut to the 70 columns it has, so the hour does not shift.
    EXPECT_EQ(c[3], QString(5, QLatin1Char(' ')) + QString(70, QLatin1Char('T')) + QString(15, QLatin1Char(' ')) +
                        QStringLiteral(" Ordua 09:05:00"));
    EXPECT_EQ(c[4], margen + QStringLiteral(" Orria 1/1"));
    EXPECT_EQ(c[5], margen + QStringLiteral("Eredua 349"));
}

TEST_F(Listado, PrintsOnTheChosenPrinter78LinesAPage)
{
    // One line more than a page holds: 78 groups fill the first page and G79 goes alone to the
    // second.
    for (int i = 1; i <= 79; ++i)
        Grupo(QStringLiteral("G%1").arg(i));
    auto v = Abrir();
    // Entry 1 is the second printer named in SetUp, so the choice differs from the first in the
    // list.
    v->cboImpresoras().SetListIndex(1);
    v->cmdImprimir().PerformClick();
    EXPECT_EQ(forms::CurrentPrinter().DeviceName(), QStringLiteral("Almacen"));
    ASSERT_EQ(registro->documents.size(), 1);
    const auto& doc = registro->documents.first();
    EXPECT_EQ(doc.printer, QStringLiteral("Almacen"));
    EXPECT_TRUE(doc.ended);
    EXPECT_EQ(doc.pages, 2);
    QStringList pagina2;
    for (const auto& t : doc.texts)
        if (t.page == 2)
            pagina2 << t.text;
    // The 8 heading lines are repeated on the second page, and the single line left over follows
    // them at index 8.
    ASSERT_EQ(pagina2.size(), 9);
    EXPECT_TRUE(pagina2[4].endsWith(QStringLiteral("Página 2/2")));
    EXPECT_TRUE(pagina2[5].endsWith(QStringLiteral("Modelo 349")));
    EXPECT_EQ(pagina2[8], QStringLiteral("G79"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Fecha \\d\\d/\\d\\d/\\d{4}$")).match(pagina2[2]).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Hora \\d\\d:\\d\\d:\\d\\d$")).match(pagina2[3]).hasMatch());
    EXPECT_EQ(doc.texts.first().fontSize, 8);
    EXPECT_EQ(doc.texts.first().orientation, forms::vbPRORPortrait);
}

TEST_F(Listado, APdfShowsTheSecondPageWithItsNumber)
{
    for (int i = 1; i <= 79; ++i)
        Grupo(QStringLiteral("G%1").arg(i));
    testing_support::ScratchDir dir;
    const QString pdf = dir.file(QStringLiteral("arbol.pdf"));
    auto v = Abrir();
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    v->cboImpresoras().SetListIndex(-1); // no entry chosen: the current printer stays
    v->cmdImprimir().PerformClick();
    QProcess p;
    // Needs the pdftotext program on the machine. It writes the text to its standard output with a
    // form feed after each page, which is what the split relies on.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Página 1/2")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Página 2/2")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("G79")));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("G78")));
    // Lets go of the PDF printer, so that later tests do not go on printing to a file in this
    // test's scratch folder.
    forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>());
}

TEST_F(Listado, WithoutPrintersNothingIsPrinted)
{
    // Replaces the two printers from SetUp before the window loads, and with them the log, so the
    // one checked at the end belongs to the empty provider.
    Impresoras({});
    Grupo(QStringLiteral("G"));
    auto v = Abrir();
    v->Imprimir();
    EXPECT_TRUE(registro->documents.isEmpty());
}
