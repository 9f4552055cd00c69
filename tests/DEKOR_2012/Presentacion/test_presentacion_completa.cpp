// The presentation as a user runs it, end to end: declarations of a fresh user database, the print
// options typed into their window, the job's files written by the main program's presentation run,
// the REAL print module started from MODIMP/ of a program folder laid out as the build lays it out,
// its windows answered from the keyboard on the private X server, and what the user gets: the stamp,
// the errors file closed with "098", the PDF of the forms, the support file and the Internet filing
// file. The user has no printer: the forms go to a PDF.
#include "Comun/Formularios/F_MOSTRAR.h"
#include "DKLIB_DEZI/Formularios/F_IMPRESORA.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "SeleccionFixture.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/Keys.h"
#include "support/ProgramFolderGuard.h"
#include "vb/Clock.h"
#include "vb/CodePage.h"
#include "win/ProfileIni.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <unistd.h>

#include <functional>

using DKLIB_DEZI_Formularios::F_IMPRESORA;

namespace {

const QString kNif1 = QStringLiteral("12345678Z");
const QString kNif2 = QStringLiteral("87654321X");
// The caption of the print module's chooser of the support file's folder, and the key of its Accept
// button, in Spanish and in Basque.
const QString kSelector = QStringLiteral("Unidad o carpeta de destino del soporte");
const QString kSelectorEuskera = QStringLiteral("Euskarriaren helmuga-unitatea edo -karpeta");
// The title of the print module's boxes: the program's, with the module's version.
const QString kTituloModulo = QStringLiteral("Ostelmark 349 - 2013 (Test V.1.0)");

QByteArray LeerFichero(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The standard output of a tool; its exit code in `codigo`.
QByteArray Herramienta(const QString& programa, const QStringList& argumentos, int* codigo = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(20000);
    if (codigo)
        *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The process ids of this process's children of that name.
QList<qint64> Hijos(const QString& nombre)
{
    QList<qint64> hijos;
    for (const QString& hilo : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& pid :
             LeerFichero(QStringLiteral("/proc/self/task/") + hilo + QStringLiteral("/children")).split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            const QByteArray comm =
                LeerFichero(QStringLiteral("/proc/") + QString::fromLatin1(pid) + "/comm").trimmed();
            if (QString::fromLatin1(comm) == nombre)
                hijos << pid.toLongLong();
        }
    return hijos;
}

template <class F>
F* Ventana()
{
    for (forms::Form* form : forms::Form::Forms())
        if (auto* f = dynamic_cast<F*>(form); f && f->IsVisible())
            return f;
    return nullptr;
}

class PresentacionCompleta : public SeleccionFixture {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed (see tools/paquetes.txt)";
        SeleccionFixture::SetUp();
        if (HasFatalFailure())
            return;
        g.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
        ASSERT_TRUE(g.objProcesadorFicheros->booFormatos_Cargar(g.objBDLectura->Dtb, "MI_FORMATO_ENTRADA"));
        // The program folder as the build lays it out: its folders (MODIMP with the print module and
        // its pictures' folder, those of the presentation's files), the reference database beside MODIMP.
        programa = dir.file(QStringLiteral("programa"));
        const QString instalado = QStringLiteral(DKPRN_EJECUTABLE);
        const QDir construido(QFileInfo(QFileInfo(instalado).path()).path());
        QDirIterator carpetas(construido.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (carpetas.hasNext())
            ASSERT_TRUE(QDir().mkpath(programa + QLatin1Char('/') + construido.relativeFilePath(carpetas.next())));
        for (const QString& fondo : QDir(construido.filePath(QStringLiteral("MODIMP/_WMF"))).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(construido.filePath(QStringLiteral("MODIMP/_WMF/") + fondo),
                                    programa + QStringLiteral("/MODIMP/_WMF/") + fondo));
        modulo = programa + QStringLiteral("/MODIMP/DKPRN");
        // A hard link where the file system allows it: the module is large.
        if (::link(DKPRN_EJECUTABLE, modulo.toLocal8Bit().constData()) != 0) {
            ASSERT_TRUE(QFile::copy(instalado, modulo));
        }
        ASSERT_TRUE(QFile::copy(testing_support::ReferenceDatabase(), programa + QStringLiteral("/REZIRE12.DOZ")));
        g.strRutaAplicacion = programa;
        g.strCarpetaTrabajo = dir.path();
        // The module's home: its support-file chooser starts there.
        casa = dir.file(QStringLiteral("casa"));
        ASSERT_TRUE(QDir().mkpath(casa));
        homePrevio = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(casa));
        // The session bus library that the xcb platform loads keeps a buffer to the end of the module.
        const QString supresiones = dir.file(QStringLiteral("lsan.supp"));
        {
            QFile f(supresiones);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("leak:libdbus-1.so\n");
        }
        lsanPrevio = qgetenv("LSAN_OPTIONS");
        qputenv("LSAN_OPTIONS", QFile::encodeName(QStringLiteral("suppressions=") + supresiones));
        // The desktop's opener: a stand-in that writes down what it is given.
        abiertos = dir.file(QStringLiteral("abiertos.txt"));
        {
            QFile f(dir.file(QStringLiteral("xdg-open")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(abiertos) + "'\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        pathPrevio = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + pathPrevio);
        entornoCambiado = true;
        // A user without a printer.
        impresoras = forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{}));
        vb::SetNow(QDateTime(QDate(2013, 3, 7), QTime(9, 5, 3)));

        Declarante(kNif1, QStringLiteral("GARCIA LOPEZ JUAN"));
        Declarante(kNif2, QStringLiteral("ARANA GOMEZ MIREN"));
        Presentador(QStringLiteral("11111111H"), QStringLiteral("URIBE SOLA ANDER"));
        Declaracion(kNif1, 2013, QStringLiteral("1T"));
        Operacion(kNif1, 2013, QStringLiteral("1T"), "FR", "40303265045", "E", "DUPONT");
        Operacion(kNif1, 2013, QStringLiteral("1T"), "DE", "129273398", "A", "MULLER");
        Declaracion(kNif2, 2013, QStringLiteral("1T"));
        Rect r;
        r.ejercicio = 2012;
        r.periodo = "4T";
        Rectificacion(kNif2, 2013, QStringLiteral("1T"), r);
    }
    void TearDown() override
    {
        vigilancia.reset();
        if (impresoras)
            forms::SetPrinterProvider(std::move(impresoras));
        if (!homePrevio.isNull())
            qputenv("HOME", homePrevio);
        if (entornoCambiado) {
            qputenv("LSAN_OPTIONS", lsanPrevio);
            qputenv("PATH", pathPrevio);
        }
        vb::SetNow(QDateTime());
        SeleccionFixture::TearDown();
        // Both programs ran in the scratch program folder: the build's got none of their job files.
        EXPECT_EQ(carpetaConstruida.Escritos(), QStringList());
    }

    // Answers the windows of the run: the print options, in the main program, get `opciones` typed
    // and Accept pressed; each window the print module shows on the X server gets Enter, and its
    // name is kept.
    void Vigilar(std::function<void(F_IMPRESORA&)> opciones)
    {
        vigilancia = std::make_unique<QTimer>();
        QObject::connect(vigilancia.get(), &QTimer::timeout, [this, opciones] {
            if (auto* f = Ventana<F_IMPRESORA>()) {
                ++opcionesMostradas;
                opciones(*f);
                f->cmd(0).Widget()->setFocus();
                testing_support::KeyClick(f->cmd(0).Widget(), Qt::Key_Space);
                if (f->IsVisible())
                    f->Unload();
                return;
            }
            // The errors file shown after a grave finding: read and closed.
            if (auto* v = Ventana<Comun_Formularios::F_MOSTRAR>()) {
                mostrado += v->txtMensajes().Text();
                v->Unload();
                return;
            }
            for (const qint64 pid : Hijos(QStringLiteral("DKPRN")))
                for (const QByteArray& id :
                     Herramienta(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--pid"), QString::number(pid)})
                         .split('\n')) {
                    if (id.trimmed().isEmpty())
                        continue;
                    const QString nombre =
                        QString::fromUtf8(Herramienta(QStringLiteral("xdotool"),
                                                      {QStringLiteral("getwindowname"), QString::fromLatin1(id)})
                                              .trimmed());
                    // The progress window stays; it goes with the job.
                    if (nombre.startsWith(QStringLiteral("Ostelmark (")) || nombre.isEmpty())
                        continue;
                    if (ventanasModulo.isEmpty() || ventanasModulo.constLast() != nombre)
                        ventanasModulo << nombre;
                    // The chooser of the support file's folder takes the folder shown with its Accept
                    // key (Alt+A, in Basque Alt+O); a box its default button.
                    const QString tecla = nombre == kSelector          ? QStringLiteral("alt+a")
                                          : nombre == kSelectorEuskera ? QStringLiteral("alt+o")
                                                                       : QStringLiteral("Return");
                    Herramienta(QStringLiteral("xdotool"),
                                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(id),
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), tecla});
                }
        });
        vigilancia->start(300);
    }
    // The place and the copies for each party typed; the output proposed, the PDF (there is no
    // printer), is kept.
    static void Papel(F_IMPRESORA& f)
    {
        const auto escribir = [](forms::TextBox& t, const QString& texto) {
            t.Widget()->setFocus();
            testing_support::KeyClick(t.Widget(), Qt::Key_A, Qt::ControlModifier);
            testing_support::KeyClick(t.Widget(), Qt::Key_Backspace);
            testing_support::KeyClicks(t.Widget(), texto);
        };
        escribir(f.Txt(0), QStringLiteral("bilbao"));
        escribir(f.Txt(1), QStringLiteral("1"));
        if (f.Txt(2).Visible())
            escribir(f.Txt(2), QStringLiteral("1"));
    }
    // The options proposed for the Internet, taken as they are.
    static void Internet(F_IMPRESORA&) {}
    // The same, with the PDF to be opened once written.
    static void InternetAbrir(F_IMPRESORA& f)
    {
        f.chkPDF().Widget()->setFocus();
        testing_support::KeyClick(f.chkPDF().Widget(), Qt::Key_Space);
    }

    // The codes of the errors file kept in the program folder, "094 MEN" ...
    QStringList Codigos() const
    {
        QStringList c;
        for (const QString& l : vb::CodePage::FromWindows1252(LeerFichero(programa + QStringLiteral("/TZKERR.TXT")))
                                    .split(QStringLiteral("\r\n")))
            if (!l.trimmed().isEmpty())
                c << l.mid(42, 3) + QLatin1Char(' ') + l.mid(46, 5).trimmed();
        return c;
    }
    QString Parametro(const char* clave) const
    {
        return win::ReadProfileString(programa + QStringLiteral("/TZKPAR.TXT"), QStringLiteral("Parametros"),
                                      QString::fromLatin1(clave), QString());
    }
    QString Diagnostico() const
    {
        return QStringLiteral("errors file shown: ") + mostrado + QStringLiteral("\nmodule windows: ") +
               ventanasModulo.join(QStringLiteral(" | ")) + QStringLiteral("\nerrors file:\n") +
               vb::CodePage::FromWindows1252(LeerFichero(programa + QStringLiteral("/TZKERR.TXT"))) +
               QStringLiteral("\nparameters:\n") +
               QString::fromUtf8(LeerFichero(programa + QStringLiteral("/TZKPAR.TXT")));
    }
    // The run in the language ("C" Spanish, "E" Basque) of the presentation and its manager.
    bool Presentar(const QString& tipoPresentacion, std::function<void(F_IMPRESORA&)> opciones,
                   const QString& idioma = QStringLiteral("C"))
    {
        Vigilar(opciones);
        vb::Collection filas = SeleccionPrimerTrimestre({kNif1, kNif2});
        QString tipo = tipoPresentacion;
        bool refresh = false;
        auto& manager = Gestor();
        manager.strIdioma = idioma;
        presentacion.strIdioma = idioma;
        const bool hecho = presentacion.booRealizarPresentacion(filas, tipo, refresh, &manager);
        vigilancia.reset();
        EXPECT_EQ(refresh, hecho);
        return hecho;
    }

    testing_support::ProgramFolderGuard carpetaConstruida;
    QString programa, modulo, casa;
    QByteArray homePrevio, lsanPrevio, pathPrevio;
    QString abiertos;
    bool entornoCambiado = false;
    std::unique_ptr<forms::PrinterProvider> impresoras;
    std::unique_ptr<QTimer> vigilancia;
    int opcionesMostradas = 0;
    QStringList ventanasModulo;
    QString mostrado;
};

} // namespace

// On paper: the forms of both parties into one PDF, the support file copied to the folder the user
// accepts in the module's chooser, the module's closing box, the declarations stamped "P".
TEST_F(PresentacionCompleta, OnPaperTheFormsGoIntoThePdfAndTheSupportFileToTheChosenFolder)
{
    const bool hecho = Presentar(QStringLiteral("P"), Papel);
    EXPECT_EQ(opcionesMostradas, 1);
    ASSERT_TRUE(hecho) << qPrintable(Diagnostico());
    EXPECT_EQ(Sello(kNif1), QStringLiteral("07/03/2013 P"));
    EXPECT_EQ(Sello(kNif2), QStringLiteral("07/03/2013 P"));
    const QStringList codigos = Codigos();
    ASSERT_FALSE(codigos.isEmpty());
    EXPECT_EQ(codigos.first(), QStringLiteral("094 MEN"));
    EXPECT_EQ(codigos.last(), QStringLiteral("098 MEN")) << qPrintable(Diagnostico());
    EXPECT_TRUE(codigos.filter(QStringLiteral("GRV")).isEmpty()) << qPrintable(Diagnostico());
    // The module asked for the support file's folder, then told in its closing box, under the
    // program's title, where the files went.
    ASSERT_EQ(ventanasModulo.size(), 2) << qPrintable(Diagnostico());
    EXPECT_EQ(ventanasModulo[0], kSelector);
    EXPECT_EQ(ventanasModulo[1], kTituloModulo);
    const QStringList soportes = QDir(casa).entryList(QDir::Files);
    ASSERT_EQ(soportes.size(), 1) << qPrintable(Diagnostico());
    EXPECT_TRUE(soportes[0].startsWith(QStringLiteral("CE2013_T01c"))) << qPrintable(soportes[0]);
    const QList<QByteArray> lineas = LeerFichero(casa + QLatin1Char('/') + soportes[0]).split('\n');
    // The presenter's record, each declaration's record and its operations or rectification.
    EXPECT_TRUE(lineas.value(0).startsWith('0')) << lineas.value(0).constData();

    // The forms: the interested party's cover and two declarant pages, the administration's cover,
    // each declarant page with its barcode page, the labels.
    const QString pdf = Parametro("FicheroPDF");
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.startsWith(programa + QStringLiteral("/Zovovovovizo/"))) << qPrintable(pdf);
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(Diagnostico());
    const QString info = QString::fromUtf8(Herramienta(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch paginas = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(paginas.hasMatch()) << qPrintable(info);
    EXPECT_EQ(paginas.captured(1).toInt(), 9);
    const QString texto = QString::fromUtf8(
        Herramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    for (const QString& nif : {kNif1, kNif2, QStringLiteral("11111111H")})
        EXPECT_TRUE(texto.contains(nif)) << qPrintable(nif);
    // The place and date of the signature on every cover and declarant page.
    EXPECT_EQ(texto.count(QStringLiteral("BILBAO, 7 de MARZO de 2013")), 6) << qPrintable(texto);
    // Not asked for, the PDF is not opened.
    EXPECT_FALSE(QFile::exists(abiertos));
}

// In Basque, the place and date of the signature on the forms read as Basque writes a date: the year
// with its ending, the month of the table in the genitive, the day.
TEST_F(PresentacionCompleta, InBasqueThePlaceAndDateOfTheFormsAreWrittenAsBasqueWritesThem)
{
    const bool hecho = Presentar(QStringLiteral("P"), Papel, QStringLiteral("E"));
    EXPECT_EQ(opcionesMostradas, 1);
    ASSERT_TRUE(hecho) << qPrintable(Diagnostico());
    EXPECT_EQ(Codigos().last(), QStringLiteral("098 MEN")) << qPrintable(Diagnostico());
    EXPECT_EQ(ventanasModulo, (QStringList{kSelectorEuskera, kTituloModulo})) << qPrintable(Diagnostico());
    const QString pdf = Parametro("FicheroPDF");
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(Diagnostico());
    const QString texto = QString::fromUtf8(
        Herramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    EXPECT_EQ(texto.count(QStringLiteral("BILBAO, 2013ko MARTXOAREN 7a")), 6) << qPrintable(texto);
    EXPECT_FALSE(texto.contains(QStringLiteral(" de MARTXOA"))) << qPrintable(texto);
}

// Over the Internet, the proposed options accepted and the PDF to be opened: the filing file written
// where the options proposed it, its one entry the envelope the module kept beside it, the Internet
// sheet in the PDF, opened once by the desktop's opener, the declarations stamped "I".
TEST_F(PresentacionCompleta, OverTheInternetTheFilingFileIsWrittenAndTheSheetGoesIntoThePdfThatIsOpened)
{
    const bool hecho = Presentar(QStringLiteral("I"), InternetAbrir);
    EXPECT_EQ(opcionesMostradas, 1);
    ASSERT_TRUE(hecho) << qPrintable(Diagnostico());
    EXPECT_EQ(Sello(kNif1), QStringLiteral("07/03/2013 I"));
    EXPECT_EQ(Sello(kNif2), QStringLiteral("07/03/2013 I"));
    const QStringList codigos = Codigos();
    ASSERT_FALSE(codigos.isEmpty());
    EXPECT_EQ(codigos.last(), QStringLiteral("098 MEN")) << qPrintable(Diagnostico());
    EXPECT_TRUE(codigos.filter(QStringLiteral("GRV")).isEmpty()) << qPrintable(Diagnostico());
    // The module's closing box, under the program's title, names the files written.
    EXPECT_EQ(ventanasModulo, QStringList{kTituloModulo}) << qPrintable(Diagnostico());

    const QString fichero = Parametro("FICHEROINTERNET");
    EXPECT_TRUE(fichero.startsWith(programa + QStringLiteral("/Telvira/"))) << qPrintable(fichero);
    EXPECT_TRUE(fichero.endsWith(QStringLiteral(".349"))) << qPrintable(fichero);
    ASSERT_TRUE(QFile::exists(fichero)) << qPrintable(Diagnostico());
    int codigo = -1;
    Herramienta(QStringLiteral("unzip"), {QStringLiteral("-t"), fichero}, &codigo);
    EXPECT_EQ(codigo, 0);
    const QByteArray envio = Herramienta(QStringLiteral("unzip"), {QStringLiteral("-p"), fichero});
    EXPECT_EQ(envio, LeerFichero(programa + QStringLiteral("/MODIMP/TZKNET.TXT")));
    const QString texto = vb::CodePage::FromWindows1252(envio);
    EXPECT_TRUE(texto.contains(QStringLiteral("<MODELO>349</MODELO>"))) << qPrintable(texto.left(400));
    // A presenter's block and one block per declaration.
    EXPECT_TRUE(texto.contains(QStringLiteral("<RD NUMERO='3'>"))) << qPrintable(texto.left(400));
    for (const QString& nif : {kNif1, kNif2})
        EXPECT_TRUE(texto.contains(nif)) << qPrintable(nif);

    const QString pdf = Parametro("FicheroPDF");
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(Diagnostico());
    // Asked for, the PDF was opened once, when it was complete.
    EXPECT_EQ(Parametro("AbrirPDF"), QStringLiteral("S"));
    EXPECT_EQ(QString::fromLocal8Bit(LeerFichero(abiertos)), pdf + QLatin1Char('\n'));
    const QString hoja = QString::fromUtf8(
        Herramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    EXPECT_TRUE(hoja.contains(QFileInfo(fichero).fileName())) << qPrintable(hoja);
}

// A program folder whose print module lacks the folder of the forms' pictures: the module says so in
// its box, the job closes "099", the main program tells that nothing was stamped, under the
// presentation's title in the run's language, and nothing is.
TEST_F(PresentacionCompleta, WithoutThePicturesFolderTheUserIsToldAndNothingIsStamped)
{
    ASSERT_TRUE(QDir(programa + QStringLiteral("/MODIMP/_WMF")).removeRecursively());
    for (const QString& idioma : {QStringLiteral("C"), QStringLiteral("E")}) {
        SCOPED_TRACE(qPrintable(idioma));
        const QString mensaje = DEKOR_MAIN::strTextoMensaje(QStringLiteral("VAL"), 18, idioma);
        ASSERT_FALSE(mensaje.isEmpty());
        cajas.Clear();
        ventanasModulo.clear();
        cajas.Expect(mensaje, vb::vbOK, DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 37, idioma));
        EXPECT_FALSE(Presentar(QStringLiteral("I"), Internet, idioma));
        cajas.VerifyAllShown();
        EXPECT_EQ(ventanasModulo, QStringList{QStringLiteral("DKPRN")}) << qPrintable(Diagnostico());
        const QStringList codigos = Codigos();
        ASSERT_FALSE(codigos.isEmpty());
        EXPECT_EQ(codigos.last(), QStringLiteral("099 MEN"));
        EXPECT_EQ(Sello(kNif1), QString());
        EXPECT_EQ(Sello(kNif2), QString());
    }
}
