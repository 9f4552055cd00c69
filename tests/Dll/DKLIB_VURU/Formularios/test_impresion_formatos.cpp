// The format listings printed through the Courier line printer: one document a format on the
// recorded printers, the columns of a listing read back from a PDF, and the box of a printer that
// fails.
#include "DKLIB_VURU/Formularios/CourierLinePrinter.h"
#include "Dll/DKLIB_VURU/ProcesadorFixture.h"
#include "support/MessageRecorder.h"

#include "forms/Printer.h"

#include <QProcess>

using namespace vuru_pruebas;
using testing_support::MessageRecorder;

namespace {

// Recording printers with the Courier line printer installed, for one test.
struct Impresoras {
    explicit Impresoras(QStringList nombres)
    {
        auto p = std::make_unique<forms::RecordingPrinterProvider>(std::move(nombres));
        log = p->Log();
        previo = forms::SetPrinterProvider(std::move(p));
        DKLIB_VURU_Formularios::InstallCourierLinePrinter();
    }
    ~Impresoras()
    {
        DKLIB_VURU::SetLinePrinter(nullptr);
        forms::SetCurrentPrinter(std::unique_ptr<forms::Printer>());
        forms::SetPrinterProvider(std::move(previo));
    }
    std::shared_ptr<forms::PrintLog> log;
    std::unique_ptr<forms::PrinterProvider> previo;
};

QList<FilaFormato> Formatos()
{
    FilaFormato n = FCampo("1", 2, "NUMERO", 3, "NUM");
    n.contador = "12";
    n.valDef = "7";
    return {FDefine("1", 1, "1"), n, FCampo("1", 3, "NOMBRE_DEL_DECLARANTE", 40), FDefine("2", 1, "2"),
            FTabla("2", 2, "T", 2, 1), FCampo("2", 3, "A", 2), FDefine("3", 1, "3")};
}

class ImpresionFormatos : public Procesador {
protected:
    void SetUp() override { ASSERT_TRUE(Cargar(Formatos())); }
    // The description lines as the listing file holds them.
    QStringList Descripcion(const QString& formato)
    {
        const QString ruta = dir.file("formatos.txt");
        EXPECT_TRUE(procesador.booFormato_A_Fichero(formato, ruta));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lineas.removeLast();
        return lineas;
    }
    MessageRecorder cajas;
};

} // namespace

TEST_F(ImpresionFormatos, UnDocumentoPorFormatoEnCourierNewDeOchoPuntos)
{
    Impresoras impresoras({QStringLiteral("Oficina")});
    ASSERT_TRUE(procesador.booFormato_A_Impresora(""));
    ASSERT_EQ(impresoras.log->documents.size(), 3);
    const QStringList nombres = {"1", "2", "3"};
    for (int d = 0; d < 3; ++d) {
        const forms::PrintedDocument& doc = impresoras.log->documents[d];
        EXPECT_TRUE(doc.ended);
        QStringList textos;
        for (const forms::PrintedText& t : doc.texts) {
            textos << t.text;
            EXPECT_EQ(t.fontName, QStringLiteral("Courier New"));
            EXPECT_EQ(t.fontSize, 8);
            EXPECT_FALSE(t.bold);
        }
        // An empty line only moves down: the recorder keeps the texts.
        QStringList lineas = Descripcion(nombres[d]);
        lineas.removeAll(QString());
        EXPECT_EQ(textos.join(u'\n').toStdString(), lineas.join(u'\n').toStdString());
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ImpresionFormatos, ElListadoSeLeeDelPdfEnSusColumnas)
{
    Impresoras impresoras({QStringLiteral("Oficina")});
    testing_support::ScratchDir pdfDir;
    const QString pdf = pdfDir.file("formato.pdf");
    forms::SetCurrentPrinter(std::make_unique<forms::PdfPrinter>(pdf));
    ASSERT_TRUE(procesador.booFormato_A_Impresora("1"));

    // 8 points of Courier are 4.8 points a character.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", "-fixed", "4.8", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList leidas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    while (!leidas.isEmpty() && leidas.last().trimmed().isEmpty())
        leidas.removeLast();
    const QStringList esperadas = Descripcion("1");
    ASSERT_EQ(leidas.size(), esperadas.size()) << leidas.join(u'\n').toStdString();
    // The page margin comes before every line: the same for all.
    const qsizetype margen = leidas[0].indexOf(u'-');
    ASSERT_GE(margen, 0);
    for (int i = 0; i < esperadas.size(); ++i) {
        QString esperada = esperadas[i];
        while (esperada.endsWith(u' '))
            esperada.chop(1);
        EXPECT_EQ(leidas[i].mid(margen), esperada) << "línea " << i + 1;
    }
}

TEST_F(ImpresionFormatos, SinImpresorasCadaLineaDaSuAviso)
{
    Impresoras impresoras({});
    vb::Collection lineas;
    lineas.Add(QStringLiteral("uno"));
    lineas.Add(QStringLiteral("dos"));
    // Both lines and the end of the document fail.
    for (int i = 0; i < 3; ++i)
        cajas.Expect(QString(), vb::vbOK, QStringLiteral("COL_IMP"));
    EXPECT_FALSE(procesador.booGenerarImpreso(lineas, true));
    cajas.VerifyAllShown();
    EXPECT_TRUE(impresoras.log->documents.isEmpty());
}
