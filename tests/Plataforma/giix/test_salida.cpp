// Output: the composed pages printed on recording printers (places, fonts, cuts, marks, literals in
// the job's language, lines, boxes, pictures, repeated fields, orientation, background), one job per
// call or one for the whole run, printers by name; and the job's PDF document, read back with
// poppler's tools and ZXingReader.
#include "EscenarioImpresion.h"

#include "pdf/clsDocumentoPDF.h"
#include "support/ErrorNumber.h"
#include "support/Files.h"
#include "support/LecturaPdf417.h"
#include "support/RecordingOpener.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

using giix::clsProcesadorImpresion;

namespace giix_pruebas {
namespace {

class Salida : public EscenarioImpresion {
protected:
    static const forms::PrintedText* Texto(const forms::PrintedDocument& d, int pagina, const QString& texto)
    {
        for (const forms::PrintedText& t : d.texts)
            if (t.page == pagina && t.text == texto)
                return &t;
        return nullptr;
    }
    static QList<const forms::PrintedShape*> Formas(const forms::PrintedDocument& d, int pagina)
    {
        QList<const forms::PrintedShape*> l;
        for (const forms::PrintedShape& s : d.shapes)
            if (s.page == pagina)
                l << &s;
        return l;
    }
};

QString Ejecutar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << qPrintable(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// ZXingReader's bytes of the PDF417 symbol in the image.
QByteArray LeerPdf417(const QString& imagen)
{
    return testing_support::LeerPdf417(imagen).bytes;
}

TEST_F(Salida, PrintsEachFieldWhereItsDefinitionPutsIt)
{
    auto proc = Procesador();
    auto doc = TresPaginas(*proc);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->booImprimir(doc->strObtenerImpresion(), QStringLiteral(" planta 2 "), true, QString(), nullptr));
    ASSERT_EQ(log->documents.size(), 1);
    const forms::PrintedDocument& d = log->documents[0];
    EXPECT_EQ(d.printer, QStringLiteral("Planta 2"));
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(d.pages, 3);
    EXPECT_EQ(d.orientations, (QList<int>{forms::vbPRORPortrait, forms::vbPRORLandscape, forms::vbPRORPortrait}));

    // Texts in their field's font, cut to its length; the literal in the job's language.
    const forms::PrintedText* literal = Texto(d, 1, QStringLiteral("Declarante"));
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->family, QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(literal->bold);
    EXPECT_NEAR(literal->x, Mm(10), 1e-6);
    const forms::PrintedText* nif = Texto(d, 1, QStringLiteral("($0001$NI"));
    ASSERT_TRUE(nif);
    EXPECT_EQ(nif->family, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(nif->fontSize, 10);
    EXPECT_FALSE(nif->bold);
    EXPECT_NEAR(nif->x, Mm(20), 1e-6);
    EXPECT_GE(nif->y, Mm(30));
    EXPECT_LT(nif->y, Mm(31.5)); // centred in its 6 mm
    EXPECT_TRUE(Texto(d, 1, QStringLiteral("Muñoz Ibáñez, José s")));
    // The mark centred in its box.
    const forms::PrintedText* marca = Texto(d, 1, QStringLiteral("X"));
    ASSERT_TRUE(marca);
    EXPECT_GT(marca->x, Mm(150));
    EXPECT_LT(marca->x, Mm(152.5));
    // Repeated 2 across and 3 down.
    QList<QPointF> repetidos;
    for (const forms::PrintedText& t : d.texts)
        if (t.page == 1 && t.text == QLatin1String("Rep"))
            repetidos << QPointF(t.x, t.y);
    ASSERT_EQ(repetidos.size(), 6);
    EXPECT_NEAR(repetidos[1].x() - repetidos[0].x(), Mm(100), 1e-6);
    EXPECT_NEAR(repetidos[2].y() - repetidos[0].y(), Mm(10), 1e-6);
    // Page 1 has no other text: the missing value draws nothing.
    int textosPagina1 = 0;
    for (const forms::PrintedText& t : d.texts)
        textosPagina1 += t.page == 1;
    EXPECT_EQ(textosPagina1, 4 + 6);

    // Line, box and the picture unscaled at 300 pixels an inch, its corner on the 1/100-inch grid.
    const QList<const forms::PrintedShape*> formas = Formas(d, 1);
    ASSERT_EQ(formas.size(), 3);
    EXPECT_EQ(formas[0]->kind, forms::PrintedShape::Line);
    EXPECT_NEAR(formas[0]->width, Mm(190), 1e-6);
    EXPECT_NEAR(formas[0]->thickness, 20, 1e-6); // 1 point
    EXPECT_EQ(formas[1]->kind, forms::PrintedShape::Box);
    EXPECT_NEAR(formas[1]->height, Mm(40), 1e-6);
    EXPECT_EQ(formas[2]->kind, forms::PrintedShape::Picture);
    EXPECT_NEAR(formas[2]->x, 1.18 * 1440, 1e-6);
    EXPECT_NEAR(formas[2]->y, 3.94 * 1440, 1e-6);
    const QImage codigo(Codigo());
    EXPECT_NEAR(formas[2]->width, codigo.width() * 1440 / 300.0, 1e-6);
    EXPECT_NEAR(formas[2]->height, codigo.height() * 1440 / 300.0, 1e-6);
    EXPECT_EQ(formas[2]->picture.format(), QImage::Format_Mono);
    EXPECT_EQ(formas[2]->picture.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(formas[2]->picture.convertToFormat(QImage::Format_Grayscale8), codigo.convertToFormat(QImage::Format_Grayscale8));

    // Page 2: landscape over its background; the blank mark is not printed.
    const QList<const forms::PrintedShape*> fondo = Formas(d, 2);
    ASSERT_EQ(fondo.size(), 1);
    EXPECT_EQ(fondo[0]->kind, forms::PrintedShape::Picture);
    EXPECT_NEAR(fondo[0]->width, Mm(297), 1e-6);
    EXPECT_NEAR(fondo[0]->height, Mm(210), 1e-6);
    EXPECT_TRUE(Texto(d, 2, QStringLiteral("B12345678")));
    EXPECT_FALSE(Texto(d, 2, QStringLiteral(" ")));
    // Page 3 composed without a picture.
    EXPECT_EQ(Formas(d, 3).size(), 2);
    EXPECT_EQ(rec->Count(), 0);

    // In Basque the literal is the Basque one.
    auto procE = Procesador(QStringLiteral("E"));
    auto docE = TresPaginas(*procE);
    ASSERT_TRUE(docE->booImprimir(docE->strObtenerImpresion(), QString(), true, QString(), nullptr));
    EXPECT_TRUE(Texto(log->documents.last(), 1, QStringLiteral("Aitorpena")));
    EXPECT_FALSE(Texto(log->documents.last(), 1, QStringLiteral("Declarante")));
}

TEST_F(Salida, OneDocumentModeKeepsOneJobUntilFinalizarImpresion)
{
    auto proc = Procesador();
    auto interesado = TresPaginas(*proc, QStringLiteral("I"));
    auto administracion = TresPaginas(*proc, QStringLiteral("A"));
    for (int copia = 0; copia < 2; ++copia)
        ASSERT_TRUE(interesado->booImprimir(interesado->strObtenerImpresion(), QString(), false, QString(), nullptr));
    ASSERT_TRUE(administracion->booImprimir(administracion->strObtenerImpresion(), QStringLiteral("$(PRINTER)"), false,
                                            QString(), nullptr));
    ASSERT_EQ(log->documents.size(), 1);
    EXPECT_FALSE(log->documents[0].ended);
    administracion->FinalizarImpresion();
    EXPECT_TRUE(log->documents[0].ended);
    EXPECT_EQ(log->documents[0].pages, 9);
    EXPECT_EQ(log->documents[0].printer, QStringLiteral("Oficina"));

    // Without it, a job per call.
    log->documents.clear();
    for (int copia = 0; copia < 3; ++copia)
        ASSERT_TRUE(interesado->booImprimir(interesado->strObtenerImpresion(), QString(), true, QString(), nullptr));
    ASSERT_EQ(log->documents.size(), 3);
    for (const forms::PrintedDocument& d : log->documents) {
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.pages, 3);
    }
}

TEST_F(Salida, AnUnknownPrinterPrintsNothing)
{
    auto proc = Procesador();
    auto doc = TresPaginas(*proc);
    rec->Expect(QStringLiteral("No se encuentra la impresora 'Sótano'."), vb::vbOK, QStringLiteral("DKPRN"));
    EXPECT_FALSE(doc->booImprimir(doc->strObtenerImpresion(), QStringLiteral("Sótano"), true, QString(), nullptr));
    EXPECT_TRUE(log->documents.isEmpty());
    EXPECT_EQ(rec->Last().style & 0x70, int(vb::vbCritical));
}

// A page the definitions no longer hold is left out after its message, and the print is not
// reported whole; a composed file that is gone is a run-time error for the caller's handler.
TEST_F(Salida, APageWithoutDefinitionIsLeftOutAndTheResultSaysSo)
{
    auto proc = Procesador();
    const QString fichero = dir.file(QStringLiteral("ajeno.txt"));
    testing_support::WriteBytes(fichero, "DOC:MODELO='TST' COPIA='I' REF='' IDIOMA='C' FORMATO='1'\r\n"
                                         "PAG:GRUPO='1' PAGINA='TST09' TITULO=''\r\nCAM:1|A\r\n"
                                         "PAG:GRUPO='2' PAGINA='TST02' TITULO=''\r\nCAM:1|B12345678\r\n");
    rec->Expect(QStringLiteral("La página 'TST09' no está definida en el documento 'TST'."));
    EXPECT_FALSE(proc->booImprimir(fichero, QString(), true, QString(), nullptr));
    ASSERT_EQ(log->documents.size(), 1);
    EXPECT_EQ(log->documents[0].pages, 1);
    EXPECT_TRUE(log->documents[0].ended);
    EXPECT_TRUE(Texto(log->documents[0], 1, QStringLiteral("B12345678")));
    EXPECT_EQ(testing_support::errorOf(
                  [&] { proc->booImprimir(dir.file(QStringLiteral("falta.txt")), QString(), true, QString(), nullptr); }),
              53);
}

TEST_F(Salida, OutputGoesToThePdfWhenOneIsNamed)
{
    auto proc = Procesador();
    struct Caso {
        const char* pdf;
        bool normal, enPdf;
    };
    for (const Caso& c : {Caso{"", true, false}, Caso{"   ", true, false}, Caso{"/x/salida.pdf", false, true}}) {
        QString impresora = QStringLiteral("Oficina"), pdf = QString::fromUtf8(c.pdf);
        bool normal = !c.normal, enPdf = !c.enPdf, otra = false;
        EXPECT_TRUE(proc->booConfigurarSalida(impresora, pdf, normal, enPdf, otra));
        EXPECT_EQ(normal, c.normal) << c.pdf;
        EXPECT_EQ(enPdf, c.enPdf) << c.pdf;
    }
    // A PDF document that could not be created is refused with the library's message, in a box titled
    // as the program's own.
    auto noEscribible = std::make_shared<pdf::clsDocumentoPDF>();
    EXPECT_FALSE(noEscribible->Crear(dir.file(QStringLiteral("falta/salida.pdf"))));
    rec->Expect(QStringLiteral("No se puede escribir el fichero PDF '") + dir.file(QStringLiteral("falta/salida.pdf")),
                vb::vbOK, QStringLiteral("DKPRN"));
    EXPECT_FALSE(proc->booAsignarDocumentoPDF(noEscribible, QStringLiteral("DKLIB")));
    // What cannot be written is an error.
    EXPECT_EQ(rec->Last().style, vb::vbOKOnly | vb::vbCritical);
    EXPECT_FALSE(proc->booAsignarDocumentoPDF(nullptr, QStringLiteral("DKLIB")));
    auto doc = TresPaginas(*proc);
    rec->Expect(QStringLiteral("No se puede escribir el fichero PDF '"));
    EXPECT_FALSE(doc->booImprimirPDF(doc->strObtenerImpresion(), noEscribible, QString(), QString(), true, QString(), nullptr));
    EXPECT_FALSE(doc->booImprimirPDF(doc->strObtenerImpresion(), nullptr, QString(), QString(), true, QString(), nullptr));
}

// The job's PDF: two documents in one file, the barcode still there after its bitmap was deleted,
// read back by the tools of poppler and by ZXingReader at 300 and 200 dpi.
TEST_F(Salida, TwoDocumentsMakeOnePdfReadBackByOutsideTools)
{
    const testing_support::RecordingOpener abridor;

    auto proc = Procesador();
    const QString ruta = dir.file(QStringLiteral("Modelo 349.pdf"));
    auto documento = std::make_shared<pdf::clsDocumentoPDF>();
    ASSERT_TRUE(documento->Crear(ruta));
    ASSERT_TRUE(proc->booAsignarDocumentoPDF(documento, QStringLiteral("DKLIB")));
    const QByteArray original = LeerPdf417(Codigo());
    ASSERT_FALSE(original.isEmpty());
    auto interesado = TresPaginas(*proc, QStringLiteral("I"));
    auto administracion = TresPaginas(*proc, QStringLiteral("A"));
    const QString bmp = Codigo();
    BorrarCodigo();
    ASSERT_FALSE(QFile::exists(bmp));
    for (const auto& doc : {interesado, administracion})
        ASSERT_TRUE(doc->booImprimirPDF(doc->strObtenerImpresion(), documento, QString(), QString(), true, QString(),
                                        nullptr));
    EXPECT_TRUE(abridor.Opened().isEmpty());
    EXPECT_TRUE(documento->Cerrar(true));
    EXPECT_EQ(abridor.Opened(), QStringList{ruta});

    // A4, six pages, the second landscape.
    const QString info = Ejecutar(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("6"), ruta});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n")))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))))
        << qPrintable(info);

    // Every font embedded.
    const QStringList fuentes = Ejecutar(QStringLiteral("pdffonts"), {ruta}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(fuentes.size(), 4);
    for (const QString& f : fuentes.mid(2))
        EXPECT_TRUE(f.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << qPrintable(f);

    // The value as text inside its field (20 mm, 30 mm; 40 x 6 mm), cut to its length.
    const QString cajas = Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), QStringLiteral("-f"),
                                                                 QStringLiteral("1"), QStringLiteral("-l"),
                                                                 QStringLiteral("1"), ruta, QStringLiteral("-")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                          "yMax=\"([\\d.]+)\">\\(\\$0001\\$NI</word>"))
            .match(cajas);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(cajas);
    const double pt = 72.0 / 254; // a tenth of a millimetre
    EXPECT_GE(m.captured(1).toDouble(), 200 * pt - 0.5);
    EXPECT_GE(m.captured(2).toDouble(), 300 * pt - 0.5);
    EXPECT_LE(m.captured(3).toDouble(), 600 * pt + 0.5);
    EXPECT_LE(m.captured(4).toDouble(), 360 * pt + 0.5);
    EXPECT_FALSE(cajas.contains(QStringLiteral("NIF$)")));

    // The picture is a 1-bit image at 300 pixels an inch.
    const QStringList lista = Ejecutar(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"),
                                                                        QStringLiteral("1"), QStringLiteral("-l"),
                                                                        QStringLiteral("1"), ruta})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lista.size(), 3) << qPrintable(lista.join(QLatin1Char('\n')));
    const QStringList col = lista[2].simplified().split(QLatin1Char(' '));
    ASSERT_GE(col.size(), 14);
    EXPECT_EQ(col[3], QStringLiteral("1035")); // the symbol's width in pixels
    EXPECT_EQ(col[7], QStringLiteral("1"));                               // bits per component
    EXPECT_EQ(col[12], QStringLiteral("300"));
    EXPECT_EQ(col[13], QStringLiteral("300"));

    // Page 1 rendered in grey at 300 and 200 dpi, cut at 50 % grey, still reads.
    for (int ppp : {300, 200}) {
        SCOPED_TRACE(ppp);
        const QString raiz = dir.file(QStringLiteral("pagina%1").arg(ppp));
        Ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(ppp),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                              ruta, raiz});
        QImage pagina(raiz + QStringLiteral(".png"));
        ASSERT_FALSE(pagina.isNull());
        pagina = pagina.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < pagina.height(); ++y) {
            uchar* l = pagina.scanLine(y);
            for (int x = 0; x < pagina.width(); ++x)
                l[x] = l[x] < 128 ? 0 : 255;
        }
        // The symbol's area with a white border.
        const QRect area(int(1.18 * ppp) - 40, int(3.94 * ppp) - 40, 1035 * ppp / 300 + 80, 534 * ppp / 300 + 80);
        const QString recorte = raiz + QStringLiteral("_simbolo.png");
        ASSERT_TRUE(pagina.copy(area).save(recorte, "PNG"));
        EXPECT_EQ(LeerPdf417(recorte), original);
    }
}

} // namespace
} // namespace giix_pruebas
