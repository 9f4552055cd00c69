// The print run of the document windows over the real documents, the shipped print definitions and
// the print engine: what reaches paper (PDF files read back with pdftotext), the signature never
// stored, the copies, and the runs that print nothing.
#include "DKDOC/Formularios/F_IMPRESORA.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/Formularios/ImprimirDocumento.h"
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "Dll/DKDOC/DocumentFixture.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/Activation.h"
#include "support/Keys.h"
#include "support/RecordingOpener.h"
#include "vb/RuntimeError.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include <csignal>
#include <sys/resource.h>

using namespace DKDOC_Formularios;

namespace doc_pag_impresion {

namespace {

// Printers whose every job is a PDF file of the folder (copia1.pdf, copia2.pdf, ...). From the
// moment it is set, `fallos` opens find no printer; with `error` an open raises a run-time error.
class ProveedorPDF : public forms::PrinterProvider {
public:
    explicit ProveedorPDF(QString carpeta) : m_carpeta(std::move(carpeta)) {}
    QStringList Names() const override { return {QStringLiteral("PDF")}; }
    QString DefaultName() const override { return QStringLiteral("PDF"); }
    std::unique_ptr<forms::Printer> Open(const QString&) override
    {
        if (error)
            vb::Raise(vb::errDeviceIO);
        if (fallos > 0) {
            --fallos;
            return nullptr;
        }
        return std::make_unique<forms::PdfPrinter>(QStringLiteral("%1/copia%2.pdf").arg(m_carpeta).arg(++m_abiertos));
    }
    int fallos = 0;
    bool error = false;

private:
    QString m_carpeta;
    int m_abiertos = 0;
};

QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

void PulsarEn(forms::CommandButton& boton)
{
    ASSERT_TRUE(boton.Enabled());
    testing_support::KeyClick(boton.Button(), Qt::Key_Space);
    QApplication::processEvents();
}

void TeclearEn(forms::TextBox& caja, const QString& texto)
{
    caja.SetFocus();
    QApplication::processEvents();
    testing_support::KeyClick(caja.Edit(), Qt::Key_A, Qt::ControlModifier);
    testing_support::KeyClick(caja.Edit(), Qt::Key_Backspace);
    testing_support::KeyClicks(caja.Edit(), texto);
    QApplication::processEvents();
}

class ImpresionDocumento : public dkdoc_test::DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        Registrar();
        for (const char* f : {"dkdoc_hoja.png", "dkdoc_anexo.png"})
            ASSERT_TRUE(
                QFile::copy(testing_support::ProgramDir() + QStringLiteral("/_DA/_WMF/") + QString::fromLatin1(f),
                            programa + QStringLiteral("/_DA/_WMF/") + QString::fromLatin1(f)));
        m_windir = qgetenv("DEKOR_WINDIR");
        qputenv("DEKOR_WINDIR", QFile::encodeName(dir.path()));
        QDir(dir.path()).mkdir(QStringLiteral("pdf"));
        auto proveedor = std::make_unique<ProveedorPDF>(dir.file(QStringLiteral("pdf")));
        impresoras = proveedor.get();
        m_previo = forms::SetPrinterProvider(std::move(proveedor));
        for (const char* tabla : {"DA_REQUERIMIENTO", "DA_RECTIFICACION"})
            testing_support::ExecuteIn(
                escritura, {QStringLiteral("INSERT INTO %1 (SECUENCIA, MODELO, EJERCICIO, PERIODO, CON_NIF, REP_NIF, "
                                           "ALEGACION, DOCUMENTACION) VALUES (1, '349', 2012, 2, '12345678Z', ' ', "
                                           "'Las facturas se emitieron en plazo.', 'Copia del contrato.')")
                                .arg(QString::fromLatin1(tabla))});
        testing_support::ExecuteIn(escritura,
                                   {QStringLiteral("INSERT INTO DA_PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', "
                                                   "'TALLERES IBARRA SL')")});
    }
    void TearDown() override
    {
        Subventanas::Instance() = Subventanas();
        for (const char* v : {"F_REQUER", "F_RECTIF", "F_RECURSO"})
            DKDOC::IVentanaPrincipal::Instalar(QString::fromLatin1(v), {});
        forms::SetPrinterProvider(std::move(m_previo));
        qputenv("DEKOR_WINDIR", m_windir);
        DocumentosTest::TearDown();
    }

    // Prints stored document `secuencia` from its window in the language; `opciones` answers the
    // print options once they are up (an empty one: they must not come up). Answers whether they did.
    template <class Documento, class Ventana>
    bool Imprimir(const char* codigo, const std::function<void(F_IMPRESORA&)>& opciones,
                  const QString& idioma = QStringLiteral("C"), int32_t secuencia = 1)
    {
        Documento d;
        d.strBDZuvozazaZazaz = referencia;
        d.strBDEscrituraQJ = escritura;
        EXPECT_TRUE(DKDOC::PRINCIPAL::booInicializar(false, QString::fromLatin1(codigo), idioma, d));
        d.lngSecuencia = secuencia;
        Ventana ventana;
        ventana.Inicializar(d, vb::Collection::New(), vb::Collection::New(), idioma, QStringLiteral("349"));
        bool mostradas = false;
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (forms::Form* f : forms::Form::Forms())
                if (auto* o = dynamic_cast<F_IMPRESORA*>(f); o && o->IsVisible() && !mostradas) {
                    mostradas = true;
                    vigia.stop();
                    EXPECT_TRUE(opciones) << "the print options came up";
                    if (opciones)
                        opciones(*o);
                    if (o->IsLoaded())
                        o->Unload();
                }
        });
        vigia.start();
        ImprimirDocumento(ventana);
        vigia.stop();
        DKDOC::PRINCIPAL::Finalizar();
        if (opciones) {
            EXPECT_TRUE(mostradas) << "the print options did not come up";
        }
        EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
        return mostradas;
    }
    bool Requerimiento(const std::function<void(F_IMPRESORA&)>& opciones, int32_t secuencia = 1)
    {
        return Imprimir<DKDOC::clsRequerimiento, F_REQUER>("REQ", opciones, QStringLiteral("C"), secuencia);
    }
    bool Rectificacion(const std::function<void(F_IMPRESORA&)>& opciones)
    {
        return Imprimir<DKDOC::clsRectificacion, F_RECTIF>("REC", opciones);
    }
    bool Recurso(const std::function<void(F_IMPRESORA&)>& opciones)
    {
        return Imprimir<DKDOC::clsRecurso, F_RECURSO>("REP", opciones);
    }
    // A stored appeal with every value its forms collect: the appellant with the bank account and a
    // representative, the appealed act (a penalty), the guarantees of the suspension (deposit and
    // insurance) and both texts.
    void GuardarRecurso()
    {
        testing_support::ExecuteIn(
            escritura,
            {QStringLiteral(
                 "INSERT INTO DA_RECURSO (SECUENCIA, REC_NIF, REP_NIF, CODENT, CODSUC, DIGCON, NUMCTA, MODELO, "
                 "EJERCICIO, PERIODO, PER_DES, CONC_IMP, ORGANO, NUM_LIQ, IMPORTE, LIQ_ING_DEV, PROV_APRE, EMBARGOS, "
                 "VALORACION, COMPENSA, SANCION, OTROS, DEPOSITO, AVAL, FIANZA, SEGURO, ALEGACION, DOCUMENTACION) "
                 "VALUES (1, '12345678Z', '00000000T', '2095', '0611', '47', '1234567890', '349', 2012, 2, "
                 "'PRIMER TRIMESTRE', 'IVA - Declaración recapitulativa de operaciones intracomunitarias', "
                 "'Servicio', 'LIQ-2013/0457', 12345.67, 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'S', 'N', 'N', 'S', "
                 "'La sanción no procede.', 'Copia del acta.')"),
             QStringLiteral("UPDATE DA_PERSONAS SET VIA = 'CALLE MAYOR', NUMERO = '12', PISO = '3', ESCALERA = 'B', "
                            "PUERTA = 'IZQ', CPO = '48001', MUNICIPIO = 'BILBAO', PROVINCIA = 'BIZKAIA', "
                            "TELEFONO = '944000001', EMAIL = 'taller@ibarra.example' WHERE NIF = '12345678Z'"),
             QStringLiteral("INSERT INTO DA_PERSONAS (NIF, NOMBRE, VIA, NUMERO, PISO, ESCALERA, PUERTA, CPO, "
                            "MUNICIPIO, PROVINCIA, TELEFONO, EMAIL) VALUES ('00000000T', 'GESTORIA ZUBIRI SL', "
                            "'AVENIDA SABINO ARANA', '5', '1', 'A', 'D', '48013', 'GETXO', 'ARABA', '946111222', "
                            "'gestoria@zubiri.example')")});
    }
    // Checks that the text of a printed appeal holds every value of GuardarRecurso, each where its
    // caption says, and a mark against the penalty, the deposit and the insurance only.
    static void ComprobarRecurso(const QString& texto)
    {
        const char* const esperados[] = {
            // The appealed act.
            R"(X\s*Sanción)",
            R"(Órgano:\s+Servicio de Tributos de Ostelmark)",
            R"(Nº de liquidación/expediente:\s+LIQ-2013/0457\s+Importe:\s+12\.345,67)",
            R"(Concepto impositivo:\s+IVA - Declaración recapitulativa de operaciones intracomunitarias)",
            R"(Modelo:\s+349\s+Ejercicio:\s+2012\s+Período:\s+PRIMER TRIMESTRE)",
            // The appellant and the account.
            R"(NIF:\s+12345678Z\s+Nombre:\s+TALLERES IBARRA SL)",
            R"(Domicilio:\s+CALLE MAYOR)",
            R"(Número:\s+12\s+Escalera:\s+B\s+Piso:\s+3\s+Puerta:\s+IZQ\s+C\.P\.:\s+48001)",
            R"(Municipio:\s+BILBAO\s+Provincia:\s+BIZKAIA)",
            R"(Teléfono:\s+944000001\s+Correo electrónico:\s+taller@ibarra\.example)",
            R"(Cuenta bancaria:\s+2095\s+0611\s+47\s+1234567890)",
            // The representative.
            R"(NIF:\s+00000000T\s+Nombre:\s+GESTORIA ZUBIRI SL)",
            R"(Domicilio:\s+AVENIDA SABINO ARANA)",
            R"(Número:\s+5\s+Escalera:\s+A\s+Piso:\s+1\s+Puerta:\s+D\s+C\.P\.:\s+48013)",
            R"(Municipio:\s+GETXO\s+Provincia:\s+ARABA)",
            R"(Teléfono:\s+946111222\s+Correo electrónico:\s+gestoria@zubiri\.example)",
            // The guarantees, the texts and the signature.
            R"(X\s*Depósito en dinero efectivo o valores públicos)",
            R"(X\s*Seguro de caución)",
            R"(LA SANCION NO PROCEDE\.)",
            R"(COPIA DEL ACTA\.)",
            R"(Lugar y fecha:\s+IRUN 01/02/2013)",
        };
        for (const char* e : esperados)
            EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(e)))) << e << "\n" << qPrintable(texto);
        // No other act and no other guarantee is marked.
        for (const char* sinMarca : {"Liquidación a ingresar o devolver", "Providencia de apremio", "Embargos",
                                     "Valoración", "Compensación", "Otros", "Aval o fianza solidaria"})
            EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("X\\s*") + QString::fromUtf8(sinMarca))))
                << sinMarca;
    }
    static std::function<void(F_IMPRESORA&)> Aceptar(const QString& lugar, const QString& fecha,
                                                     const QString& copias = QStringLiteral("1"))
    {
        return [=](F_IMPRESORA& f) {
            // Keys reach the boxes once the window is the active one, as after the user's click on it.
            EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
            TeclearEn(f.txt(0), lugar);
            TeclearEn(f.txt(1), copias);
            TeclearEn(f.txt(3), fecha);
            PulsarEn(f.cmd(0));
        };
    }
    // The texts of the PDF files printed, in order.
    QStringList Impresos() const
    {
        QStringList textos;
        QDir carpeta(dir.file(QStringLiteral("pdf")));
        const QStringList ficheros = carpeta.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        for (const QString& f : ficheros)
            textos << TextoPdf(carpeta.filePath(f));
        return textos;
    }
    ProveedorPDF* impresoras = nullptr;
    testing_support::MessageRecorder cajas;

private:
    QByteArray m_windir;
    std::unique_ptr<forms::PrinterProvider> m_previo;
};

TEST_F(ImpresionDocumento, ElLugarYLaFechaSeImprimenSinGuardarse)
{
    Requerimiento(Aceptar(QStringLiteral("  bilbao "), QStringLiteral("01022013")));
    QStringList impresos = Impresos();
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("BILBAO 01/02/2013"))) << qPrintable(impresos[0]);
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("TALLERES IBARRA SL")));
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("LAS FACTURAS SE EMITIERON EN PLAZO.")));
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("PRIMER TRIMESTRE")));

    // A second run loads the document afresh and prints its own place.
    Requerimiento(Aceptar(QStringLiteral("getxo"), QStringLiteral("02022013")));
    impresos = Impresos();
    ASSERT_EQ(impresos.size(), 2);
    EXPECT_TRUE(impresos[1].contains(QStringLiteral("GETXO 02/02/2013")));
    EXPECT_FALSE(impresos[1].contains(QStringLiteral("BILBAO")));

    // Nothing of the signature reached the stored document.
    QFile base(escritura);
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    const QByteArray bytes = base.readAll();
    EXPECT_FALSE(bytes.contains("BILBAO"));
    EXPECT_FALSE(bytes.contains("GETXO"));
    EXPECT_EQ(cajas.Count(), 0);
}

// In Basque: the job's literals and the period in Basque, the date as typed in the Basque layout.
TEST_F(ImpresionDocumento, EnEuskeraSeImprimeConSusTextos)
{
    EXPECT_TRUE((Imprimir<DKDOC::clsRequerimiento, F_REQUER>(
        "REQ", Aceptar(QStringLiteral("bilbo"), QStringLiteral("20130201")), QStringLiteral("E"))));
    const QStringList impresos = Impresos();
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("BILBO 2013/02/01"))) << qPrintable(impresos[0]);
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("Ekitaldia:")));
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("LEHEN HIRUHILEKOA")));
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("2012")));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(ImpresionDocumento, DosCopiasSonDosDocumentos)
{
    Rectificacion(Aceptar(QStringLiteral("irun"), QStringLiteral("01022013"), QStringLiteral("2")));
    const QStringList impresos = Impresos();
    ASSERT_EQ(impresos.size(), 2);
    EXPECT_EQ(impresos[0], impresos[1]);
    EXPECT_TRUE(impresos[0].contains(QStringLiteral("IRUN 01/02/2013")));
}

// A copy that does not print is said once, and the next copy still prints.
TEST_F(ImpresionDocumento, UnaCopiaQueNoSeImprimeLoDiceUnaVezYLaSiguienteSeImprime)
{
    const auto aceptar = Aceptar(QStringLiteral("irun"), QStringLiteral("01022013"), QStringLiteral("2"));
    cajas.Expect(QStringLiteral("No se encuentra la impresora"));
    cajas.Expect(QStringLiteral("No se ha podido imprimir el documento"), vb::vbOK,
                 QStringLiteral("Imprimir Documento"));
    Requerimiento([&](F_IMPRESORA& f) {
        impresoras->fallos = 1;
        aceptar(f);
    });
    EXPECT_EQ(Impresos().size(), 1);
}

TEST_F(ImpresionDocumento, UnErrorDeEjecucionTerminaLaImpresion)
{
    // The writ too (its run went on after an error).
    const auto aceptar = Aceptar(QStringLiteral("irun"), QStringLiteral("01022013"), QStringLiteral("2"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Imprimir Documento"));
    Rectificacion([&](F_IMPRESORA& f) {
        impresoras->error = true;
        aceptar(f);
    });
    EXPECT_TRUE(Impresos().isEmpty());
}

TEST_F(ImpresionDocumento, LasEjecucionesQueNoImprimenNada)
{
    // Copies 0: the options come up, nothing is composed. A stored count that is no number leaves the
    // box empty until the focus leaves a box; Accept is pressed where the focus is.
    const QString tzk = dir.file(QStringLiteral("TZK.INI"));
    ASSERT_TRUE(win::WriteProfileString(tzk, QStringLiteral("OPCIONES IMPRESION"), QStringLiteral("Localidad"),
                                        QStringLiteral("IRUN")));
    ASSERT_TRUE(win::WriteProfileString(tzk, QStringLiteral("OPCIONES IMPRESION"), QStringLiteral("Interesado"),
                                        QStringLiteral("x")));
    EXPECT_TRUE(Requerimiento([](F_IMPRESORA& f) {
        EXPECT_EQ(f.txt(1).Text(), QString());
        PulsarEn(f.cmd(0));
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(f.strValorParametro(QStringLiteral("INT")), QStringLiteral("0"));
    }));
    // Cancel.
    EXPECT_TRUE(Requerimiento([](F_IMPRESORA& f) { PulsarEn(f.cmd(1)); }));
    // A document that does not load: no options, and the user is told.
    cajas.Expect(QStringLiteral("No se ha podido leer el documento guardado"), vb::vbOK,
                 QStringLiteral("Imprimir Documento"));
    EXPECT_FALSE(Requerimiento({}, 7));
    cajas.VerifyAllShown();
    // A document that fails its checks: its box, no options.
    testing_support::ExecuteIn(escritura, {QStringLiteral("UPDATE DA_REQUERIMIENTO SET EJERCICIO = NULL")});
    cajas.AllowAny();
    EXPECT_FALSE(Requerimiento({}));
    EXPECT_GE(cajas.Count(), 1);
    EXPECT_TRUE(Impresos().isEmpty());
}

// The appeal prints every value its forms store, each on its line of the first page.
TEST_F(ImpresionDocumento, ElRecursoImprimeTodoLoQueRecogenSusVentanas)
{
    GuardarRecurso();
    EXPECT_TRUE(Recurso(Aceptar(QStringLiteral("irun"), QStringLiteral("01022013"))));
    const QStringList impresos = Impresos();
    ASSERT_EQ(impresos.size(), 1);
    ComprobarRecurso(impresos[0]);
    EXPECT_EQ(cajas.Count(), 0);
}

// The composed file cannot grow (its disk is full): the page is not composed, the run stops with its
// box and PAN 27, and no copy goes out without the page.
TEST_F(ImpresionDocumento, UnaPaginaQueNoSePudoComponerDetieneLaImpresion)
{
    // The limit on the size of the files the process writes, for the scope; a write past it fails.
    struct LimiteFicheros {
        rlimit antes{};
        void (*senal)(int) = SIG_DFL;
        bool puesto = false;
        void Poner(rlim_t bytes)
        {
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
            senal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit l = antes;
            l.rlim_cur = bytes;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &l), 0);
            puesto = true;
        }
        ~LimiteFicheros()
        {
            if (!puesto)
                return;
            setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, senal);
        }
    };
    const auto aceptar = Aceptar(QStringLiteral("irun"), QStringLiteral("01022013"), QStringLiteral("2"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Imprimir página normal"));
    cajas.Expect(QStringLiteral("No se ha podido imprimir el documento"), vb::vbOK,
                 QStringLiteral("Imprimir Documento"));
    {
        LimiteFicheros limite;
        Requerimiento([&](F_IMPRESORA& f) {
            aceptar(f);
            // From here no file grows past a hundred bytes: the composed file takes its first record
            // (the document's), not a page.
            limite.Poner(100);
        });
    }
    cajas.VerifyAllShown();
    EXPECT_TRUE(Impresos().isEmpty());
}

// On a machine without printers the print options offer the PDF file, chosen: every document is
// written whole to its PDF of the folder of printed forms and opened once.
TEST_F(ImpresionDocumento, SinImpresorasCadaDocumentoSeImprimeEnSuPDF)
{
    auto previo =
        forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{}, QString()));
    testing_support::RecordingOpener abiertos;
    GuardarRecurso();
    const auto enPDF = [&](F_IMPRESORA& f) {
        EXPECT_EQ(f.cboImpresoras().ListCount(), 1);
        EXPECT_EQ(f.cboImpresoras().Text(), QStringLiteral("Fichero PDF"));
        Aceptar(QStringLiteral("irun"), QStringLiteral("01022013"), QStringLiteral("2"))(f);
    };
    EXPECT_TRUE(Requerimiento(enPDF));
    EXPECT_TRUE(Rectificacion(enPDF));
    EXPECT_TRUE(Recurso(enPDF));
    forms::SetPrinterProvider(std::move(previo));
    const QString carpeta = programa + QStringLiteral("/Zovovovovizo/");
    EXPECT_EQ(abiertos.Opened(),
              (QStringList{carpeta + QStringLiteral("REQ000001.pdf"), carpeta + QStringLiteral("REC000001.pdf"),
                           carpeta + QStringLiteral("REP000001.pdf")}));
    for (const QString& pdf : abiertos.Opened()) {
        SCOPED_TRACE(pdf.toStdString());
        const QString texto = TextoPdf(pdf);
        // Two copies in one file.
        EXPECT_EQ(texto.count(QStringLiteral("TALLERES IBARRA SL")), 2);
        EXPECT_EQ(texto.count(QStringLiteral("IRUN 01/02/2013")), 2);
    }
    EXPECT_TRUE(TextoPdf(carpeta + QStringLiteral("REQ000001.pdf"))
                    .contains(QStringLiteral("LAS FACTURAS SE EMITIERON EN PLAZO.")));
    ComprobarRecurso(TextoPdf(carpeta + QStringLiteral("REP000001.pdf")));
    // Nothing went to a printer.
    EXPECT_TRUE(Impresos().isEmpty());
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace

} // namespace doc_pag_impresion
