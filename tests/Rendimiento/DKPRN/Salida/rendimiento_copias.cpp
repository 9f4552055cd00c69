// The paper run of the print job's output stage over the shipped reference database. Each
// presentation is a data file of the data-file generator the print job's tests use, read by the job
// driver into the real output stage, whose outputs then run alone under the clock: (a) one declaration
// of --operaciones=N operations (10,000 unless given): the support file of N + 1 lines copied into a
// folder, then one copy of each document into a PDF (the barcode page refused past 8 symbols); (b)
// --declaraciones=M declarations (100 unless given) of 30 operations with a presenter, one copy of
// each into one PDF, against (c) a bare loop that draws the same texts and bitmaps at the same places
// with a QPdfWriter. The support file of (a) must be a filing of the published design: N + 1 CR LF
// lines of 500 characters, whose declarant record "1" counts the N operation records "2" and gives the
// sum of their amounts; the program fails when it is not, or when a box other than the driver's
// closing one was shown. The PDFs and support files stay in $DEKOR_BENCH_DIR (a temporary folder when
// unset). (d) The Internet run of the declaration of (a): its blocks, the composed forms, the filing
// file written and zipped and the Internet sheet into a PDF; the filing file and the sheet's PDF stay
// beside the others. Each run ends as a job does: its products confirmed, as the job driver confirms
// them after a good run (discarded after a failed one). The program fails when the filing file is not
// then the job's zip: one entry, the envelope of a form 349 presentation that counts the N operations.
// In --rondas=R rounds (5 unless given), (a), (b), (d) and (c) one after the other, (c) first in every
// other round (on the composed files of the round before) and last in the others. Each round's
// elapsed times are listed; the last lines give the medians over the rounds of (a), (d) and of the
// ratio b / c of each round, with their bounds: (a) and (d) under a second, b / c at most 3. A round's
// figures come from work done one after the other: on a machine shared with other work, single runs
// measure the other work too.
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "Principal/clsMain.h"
#include "Salida/clsPresentacion.h"
#include "Trabajo/IPresentacion.h"
#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "giix/Definiciones.h"
#include "giix/FicheroCompuesto.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/BenchmarkTimes.h"
#include "support/CajasAlError.h"
#include "support/ProgresoGrabado.h"
#include "support/TestEnv.h"
#include "support/TrabajoImpresion.h"
#include "vb/CodePage.h"
#include "vb/MessageService.h"
#include "win/Folders.h"
#include "zip/Archive.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_operaciones = 10000;
int g_declaraciones = 100;
int g_numRondas = 5;
constexpr int kOperacionesPorDeclaracion = 30;
QString g_carpeta;
dao::DatabasePtr g_referencia;
int g_paginas = 0;
QStringList g_compuestos; // the composed files of the last run (b)
QString g_faltasSoporte;  // what is wrong with the support file of (a)
QString g_faltasInternet; // what is wrong with the filing file of (d)

QString Fichero(const QString& nombre)
{
    return QDir(g_carpeta).filePath(nombre);
}

using testing_support::GeneradorDatos;

// The output stage the job driver reads a data file into. Until `salidas` is set its outputs answer at
// once when the driver reaches them and Terminar waits: the benchmark then runs the real outputs on what
// was read, under the clock, and ends it.
class PresentacionLeida : public DKPRN_Salida::clsPresentacion {
public:
    bool salidas = false;

    bool booIniciarProcesadorImpresion(vb::ObjectPtr& p_objDocPDF, bool& p_booImpresionNormal,
                                       bool& p_booImpresionPDF) override
    {
        if (salidas)
            return clsPresentacion::booIniciarProcesadorImpresion(p_objDocPDF, p_booImpresionNormal, p_booImpresionPDF);
        p_booImpresionNormal = false;
        p_booImpresionPDF = false;
        return true;
    }
    bool booSeleccionarUnidad(bool& p_booCancelado, QString& p_strNFSoporte) override
    {
        if (salidas)
            return clsPresentacion::booSeleccionarUnidad(p_booCancelado, p_strNFSoporte);
        p_booCancelado = false;
        p_strNFSoporte.clear();
        return true;
    }
    bool booObtenerSalidas(const vb::ObjectPtr& p_objDocPDF, bool p_booImpresionNormal, bool p_booImpresionPDF) override
    {
        return !salidas || clsPresentacion::booObtenerSalidas(p_objDocPDF, p_booImpresionNormal, p_booImpresionPDF);
    }
    bool booObtenerInternet(bool p_booExistePresentador, const vb::ObjectPtr& p_objDocPDF, bool p_booImpresionNormal,
                            bool p_booImpresionPDF) override
    {
        return !salidas || clsPresentacion::booObtenerInternet(p_booExistePresentador, p_objDocPDF,
                                                               p_booImpresionNormal, p_booImpresionPDF);
    }
    void Terminar() override
    {
        if (salidas)
            clsPresentacion::Terminar();
    }
};

// The valid NIF of a natural person: a number of eight digits and its letter.
QString Nif(int n)
{
    static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QString::number(n) + QLatin1Char(kLetras[n % 23]);
}

// A presentation read by the job driver from the generator's data file, its outputs writing into `pdf`
// and copying into `unidad`.
struct Trabajo {
    std::shared_ptr<PresentacionLeida> pres;

    // The declarations, with a presenter when there are several; with `internet`, the job files the
    // presentation over the Internet into nombre.349.
    bool Preparar(const QString& nombre, const QList<GeneradorDatos::Declaracion>& declaraciones, bool internet = false)
    {
        const QString unidad = Fichero(QStringLiteral("unidad_") + nombre);
        QDir(unidad).removeRecursively();
        QDir().mkpath(unidad);
        const QString pdf = Fichero(nombre + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        const QString datos = Fichero(nombre + QStringLiteral("_DAT.TXT"));
        GeneradorDatos generador(g_referencia);
        if (!GeneradorDatos::Escribir(datos, generador.Trabajo(declaraciones, declaraciones.size() > 1)))
            return false;
        const QString ini = Fichero(nombre + QStringLiteral(".INI"));
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(
            QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nTZK=N\r\nFICHEROERRORES=%2\r\nIDIOMA=C\r\nIMPRESORA=\r\n"
                           "CopiasInteresado=1\r\nCOPIASADMINISTRACION=1\r\nSoloUnDocumento=N\r\nUnidad=%3\r\n"
                           "FicheroPDF=%4\r\nFICHEROINTERNET=%5\r\n")
                .arg(datos, Fichero(nombre + QStringLiteral("_ERR.TXT")), unidad, pdf,
                     internet ? Fichero(nombre + QStringLiteral(".349")) : QString())
                .toUtf8());
        f.close();
        DKPRN_Principal::clsMain driver([this] {
            pres = std::make_shared<PresentacionLeida>();
            pres->strCarpetaPrograma = g_carpeta;
            return pres;
        });
        driver.strCarpetaPrograma = g_carpeta;
        driver.strLineaComandos = ini;
        if (!driver.booRealizarDeclaraciones(std::make_shared<testing_support::ProgresoGrabado>()) || !pres ||
            pres->colDeclaraciones->Count() != declaraciones.size())
            return false;
        // The driver closed its errors file after its closing entry; the outputs write theirs beside it.
        pres->salidas = true;
        if (!pres->objGestorErrores)
            return false;
        pres->objGestorErrores->strFicheroErrores = Fichero(nombre + QStringLiteral("_SALIDAS_ERR.TXT"));
        return pres->objGestorErrores->booAbrirFicErrores();
    }
    // The driver's order: processor, support file, copies, the products confirmed, then the PDF closed.
    bool Ejecutar()
    {
        vb::ObjectPtr doc;
        bool normal = false, pdf = false, cancelado = true;
        QString soporte;
        if (!pres->booIniciarProcesadorImpresion(doc, normal, pdf) || !pres->booSeleccionarUnidad(cancelado, soporte) ||
            cancelado)
            return false;
        const bool hecho = Confirmar(pres->booObtenerSalidas(doc, normal, pdf));
        if (const auto t = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(doc))
            t->objDocumento->Cerrar(false);
        return hecho;
    }
    // The Internet run: processor, filing file with its forms, the sheet into the PDF; the filing file
    // takes its name before the PDF is closed.
    bool EjecutarInternet()
    {
        vb::ObjectPtr doc;
        bool normal = false, pdf = false;
        if (!pres->booIniciarProcesadorImpresion(doc, normal, pdf))
            return false;
        const bool hecho = Confirmar(pres->booObtenerInternet(false, doc, normal, pdf));
        if (const auto t = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(doc))
            t->objDocumento->Cerrar(false);
        return hecho;
    }
    // The end of the job's run as the driver makes it, through the job's interface as the driver calls
    // it: the products of a whole run take their names; those of a failed run, or that cannot, go.
    bool Confirmar(bool hecho)
    {
        DKPRN_Trabajo::IPresentacion& trabajo = *pres;
        if (hecho && trabajo.booConfirmarSalidas())
            return true;
        trabajo.DescartarSalidas();
        return false;
    }
    // The composed files the run left in the temporary folder, kept for the bare loop.
    void GuardarCompuestos()
    {
        g_compuestos.clear();
        int i = 0;
        for (const QFileInfo& f :
             QDir(win::TempFolder())
                 .entryInfoList({QStringLiteral("GIX*")}, QDir::Files, QDir::Time | QDir::Reversed)) {
            const QString copia = Fichero(QStringLiteral("compuesto_%1.txt").arg(++i));
            QFile::remove(copia);
            QFile::copy(f.filePath(), copia);
            g_compuestos << copia;
        }
    }
    void Terminar()
    {
        if (pres)
            pres->Terminar();
        pres.reset();
    }
};

// One declaration of `operaciones` operations.
QList<GeneradorDatos::Declaracion> UnaDeclaracion(int operaciones)
{
    GeneradorDatos::Declaracion d;
    d.operaciones = operaciones;
    return {d};
}

// `n` declarations of `operaciones` operations, each of its own declarant.
QList<GeneradorDatos::Declaracion> Declaraciones(int n, int operaciones)
{
    QList<GeneradorDatos::Declaracion> lista;
    for (int k = 1; k <= n; ++k) {
        GeneradorDatos::Declaracion d;
        d.nif = Nif(12345000 + k);
        d.referencia = QStringLiteral("REF%1").arg(k, 6, 10, QLatin1Char('0'));
        d.operaciones = operaciones;
        lista << d;
    }
    return lista;
}

// What is wrong with the support file the paper run of one declaration of `operaciones` operations
// left in its folder; empty when it is a filing of the published design: one declarant record "1"
// and `operaciones` operation records "2", each of 500 characters ended by CR LF, the "1" record
// counting the "2" records and giving the sum of their amounts.
QString FaltasSoporte(const QString& unidad, int operaciones)
{
    const QFileInfoList ficheros = QDir(unidad).entryInfoList(QDir::Files);
    if (ficheros.size() != 1)
        return QStringLiteral("%1 ficheros en %2").arg(ficheros.size()).arg(unidad);
    QFile f(ficheros[0].filePath());
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no se lee ") + f.fileName();
    const QByteArray bytes = f.readAll();
    if (!bytes.endsWith("\r\n"))
        return QStringLiteral("no acaba en CR LF");
    const QList<QByteArray> lineas = bytes.chopped(2).split('\n');
    if (lineas.size() != operaciones + 1)
        return QStringLiteral("%1 líneas en vez de %2").arg(lineas.size()).arg(operaciones + 1);
    qint64 suma = 0;
    for (qsizetype k = 0; k < lineas.size(); ++k) {
        const QByteArray& l = lineas[k];
        if (k + 1 < lineas.size() ? !l.endsWith('\r') || l.size() != 501 : l.size() != 500)
            return QStringLiteral("la línea %1 no tiene 500 caracteres y CR LF").arg(k + 1);
        const QByteArray tipo = k == 0 ? QByteArrayLiteral("1349") : QByteArrayLiteral("2349");
        if (!l.startsWith(tipo))
            return QStringLiteral("la línea %1 no empieza por %2").arg(k + 1).arg(QString::fromLatin1(tipo));
        if (k > 0) {
            bool ok = false;
            suma += l.mid(133, 13).toLongLong(&ok);
            if (!ok)
                return QStringLiteral("la base de la línea %1 no es un número").arg(k + 1);
        }
    }
    const QByteArray& declarante = lineas[0];
    bool numero = false, importe = false;
    const qint64 operacionesDichas = declarante.mid(137, 9).toLongLong(&numero);
    const qint64 total = declarante.mid(146, 15).toLongLong(&importe);
    if (!numero || operacionesDichas != operaciones)
        return QStringLiteral("el registro 1 cuenta %1 operaciones").arg(QString::fromLatin1(declarante.mid(137, 9)));
    if (!importe || total != suma)
        return QStringLiteral("el registro 1 da %1 y las operaciones suman %2")
            .arg(QString::fromLatin1(declarante.mid(146, 15)))
            .arg(suma);
    return QString();
}

// What is wrong with the filing file the Internet run of one declaration of `operaciones` operations
// left at `fichero`; empty when it is the job's zip: a single entry, the envelope of a presentation of
// form 349 whose declarant counts the `operaciones` operations.
QString FaltasInternet(const QString& fichero, int operaciones)
{
    const QFileInfo info(fichero);
    if (!info.isFile() || info.size() == 0)
        return QStringLiteral("no hay fichero ") + fichero;
    QStringList entradas;
    if (!zip::List(fichero, entradas))
        return fichero + QStringLiteral(" no es un zip");
    if (entradas.size() != 1)
        return QStringLiteral("%1 entradas en %2").arg(entradas.size()).arg(fichero);
    const QTemporaryDir carpeta;
    QString sobre;
    if (!carpeta.isValid() ||
        zip::ExtractFirstFile(fichero, carpeta.path(), QString(), qint64(1) << 28, sobre) != zip::Unpacked::Done)
        return QStringLiteral("no se desempaqueta ") + fichero;
    QFile f(sobre);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no se lee ") + sobre;
    const QByteArray texto = f.readAll();
    if (!texto.startsWith("<ENVIO>\r\n") || !texto.endsWith("</ENVIO>\r\n"))
        return QStringLiteral("la entrada de %1 no es un envío").arg(fichero);
    if (!texto.contains("<MODELO>349</MODELO>"))
        return QStringLiteral("el envío no es del modelo 349");
    const QByteArray cuenta = "<CMP ID='NUM_OPERADORES' IMP='S' PRC='S'>" + QByteArray::number(operaciones) + "</CMP>";
    if (!texto.contains(cuenta))
        return QStringLiteral("el envío no cuenta %1 operaciones").arg(operaciones);
    return QString();
}

int PaginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// (a): the paper run of one declaration, under the clock from the outputs on; its support file is
// then checked.
bool UnaDeclaracion(testing_support::BenchmarkTime& tiempo)
{
    Trabajo t;
    if (!t.Preparar(QStringLiteral("operaciones"), UnaDeclaracion(g_operaciones)))
        return false;
    testing_support::BenchmarkClock reloj;
    const bool hecho = t.Ejecutar();
    tiempo = reloj.Take();
    t.Terminar();
    g_faltasSoporte = FaltasSoporte(Fichero(QStringLiteral("unidad_operaciones")), g_operaciones);
    return hecho;
}

// (b): the paper run of the declarations, under the clock from the outputs on; the composed files are
// kept for the bare loop.
bool Declaraciones(testing_support::BenchmarkTime& tiempo)
{
    Trabajo t;
    if (!t.Preparar(QStringLiteral("declaraciones"), Declaraciones(g_declaraciones, kOperacionesPorDeclaracion)))
        return false;
    testing_support::BenchmarkClock reloj;
    const bool hecho = t.Ejecutar();
    tiempo = reloj.Take();
    t.GuardarCompuestos();
    t.Terminar();
    return hecho;
}

// (d): the Internet run of one declaration, under the clock from the outputs on; its filing file is
// then checked. The filing file is sealed with the key of the committed test TZK.INI.
bool Internet(testing_support::BenchmarkTime& tiempo)
{
    const QByteArray windir = qgetenv("DEKOR_WINDIR");
    qputenv("DEKOR_WINDIR",
            testing_support::Fixture(QStringLiteral("DKPRN/DKPRN_GXML/fixtures/windows")).toLocal8Bit());
    g_faltasInternet = QStringLiteral("no se llegó a presentar");
    Trabajo t;
    QFile::remove(Fichero(QStringLiteral("internet.349")));
    bool hecho = t.Preparar(QStringLiteral("internet"), UnaDeclaracion(g_operaciones), true);
    if (hecho) {
        testing_support::BenchmarkClock reloj;
        hecho = t.EjecutarInternet();
        tiempo = reloj.Take();
        t.Terminar();
        g_faltasInternet = FaltasInternet(Fichero(QStringLiteral("internet.349")), g_operaciones);
    }
    qputenv("DEKOR_WINDIR", windir);
    return hecho;
}

// The same pages drawn straight with a QPdfWriter: each field of the page's definition, its text or
// its picture at its place.
// The definitions of the pages are read before, outside the clock.
void Bucle(const QHash<QString, giix::PaginaImpresion>& definiciones)
{
    QPdfWriter escritor(Fichero(QStringLiteral("bucle.pdf")));
    escritor.setPageSize(QPageSize(QPageSize::A4));
    escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
    escritor.setResolution(300);
    QPainter pintor(&escritor);
    const double mm = 300 / 25.4;
    bool primera = true;
    for (const QString& fichero : std::as_const(g_compuestos)) {
        giix::DocumentoCompuesto doc;
        if (!giix::LeerFicheroCompuesto(fichero, doc))
            continue;
        for (const giix::PaginaCompuesta& p : doc.paginas) {
            if (!primera)
                escritor.newPage();
            primera = false;
            const giix::PaginaImpresion def = definiciones.value(p.pagina.toUpper());
            for (const giix::CampoImpresion& c : def.campos)
                for (int fila = 0; fila < c.repetirY; ++fila)
                    for (int col = 0; col < c.repetirX; ++col) {
                        const QPointF en((c.x + col * c.pasoX) / 10.0 * mm, (c.y + fila * c.pasoY) / 10.0 * mm);
                        if (c.tipo == QLatin1String(giix::kTipoImagen)) {
                            const QImage imagen = QImage::fromData(p.imagenes.value(c.contador), "PNG");
                            if (!imagen.isNull())
                                pintor.drawImage(en, imagen);
                        } else if (c.tipo == QLatin1String(giix::kTipoRecuadro)) {
                            pintor.drawRect(QRectF(en, QSizeF(c.ancho / 10.0 * mm, c.alto / 10.0 * mm)));
                        } else {
                            const QString texto = c.tipo == QLatin1String(giix::kTipoLiteral)
                                                      ? c.literalCas
                                                      : p.valores.value(c.contador);
                            if (texto.isEmpty())
                                continue;
                            QFont fuente(c.fuente, int(c.tamano > 0 ? c.tamano : 10));
                            fuente.setBold(c.negrita);
                            pintor.setFont(fuente);
                            pintor.drawText(en + QPointF(0, c.alto / 10.0 * mm), texto);
                        }
                    }
        }
    }
}
struct Ronda {
    testing_support::BenchmarkTime una, declaraciones, internet, bucle;
};
std::vector<Ronda> g_rondas;

void BM_Ronda(benchmark::State& state)
{
    const QHash<QString, giix::PaginaImpresion> definiciones = giix::LeerPaginas(
        *g_referencia, QStringLiteral("349"), QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"));
    for (auto _ : state) {
        Ronda r;
        // The bare loop draws the composed files of the round before when it goes first.
        const bool bucleAntes = g_rondas.size() % 2 == 1;
        const auto bucle = [&] {
            testing_support::BenchmarkClock reloj;
            Bucle(definiciones);
            r.bucle = reloj.Take();
        };
        if (bucleAntes)
            bucle();
        if (!UnaDeclaracion(r.una) || !Declaraciones(r.declaraciones) || !Internet(r.internet)) {
            state.SkipWithError("a run failed");
            return;
        }
        if (!bucleAntes)
            bucle();
        g_rondas.push_back(r);
    }
    g_paginas = PaginasPdf(Fichero(QStringLiteral("declaraciones.pdf")));
}

} // namespace

int main(int argc, char** argv)
{
    g_operaciones = testing_support::TakeBenchmarkOption(argc, argv, "--operaciones=", g_operaciones);
    g_declaraciones = testing_support::TakeBenchmarkOption(argc, argv, "--declaraciones=", g_declaraciones);
    g_numRondas = std::max(1, testing_support::TakeBenchmarkOption(argc, argv, "--rondas=", g_numRondas));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_carpeta = testing_support::BenchmarkFolder();
    // The run's temporary files (bitmaps, composed files) in a folder of its own.
    QDir().mkpath(Fichero(QStringLiteral("tmp")));
    QDir().mkpath(Fichero(QStringLiteral("_WMF")));
    qputenv("TMPDIR", Fichero(QStringLiteral("tmp")).toLocal8Bit());
    qputenv("DEKOR_WINDIR", Fichero(QStringLiteral("tmp")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The boxes a job shows: the driver's closing box of a paper run and of an Internet run.
    auto cajas = std::make_unique<testing_support::CajasAlError>(QStringList{
        QStringLiteral("Soporte generado correctamente"), QStringLiteral("Fichero para la presentación por Internet")});
    const testing_support::CajasAlError* otrasCajas = cajas.get();
    vb::SetMessageService(std::move(cajas));
    dao::DBEngine motor;
    g_referencia =
        motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), false, true);
    DKPRN_Trabajo::Principal().dtbReferencia = g_referencia;
    DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("C");
    benchmark::RegisterBenchmark("BM_Ronda", BM_Ronda)
        ->Iterations(1)
        ->Repetitions(g_numRondas)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<double> una, internet, razones, razonesCpu;
    for (const Ronda& r : g_rondas) {
        std::printf("ronda: %d operaciones %.3f s, %d declaraciones %.3f s, internet %.3f s, bucle %.3f s "
                    "(cpu %.3f, %.3f, %.3f, %.3f s)\n",
                    g_operaciones, r.una.real, g_declaraciones, r.declaraciones.real, r.internet.real, r.bucle.real,
                    r.una.cpu, r.declaraciones.cpu, r.internet.cpu, r.bucle.cpu);
        una.push_back(r.una.real);
        internet.push_back(r.internet.real);
        razones.push_back(r.bucle.real > 0 ? r.declaraciones.real / r.bucle.real : 0.0);
        razonesCpu.push_back(r.bucle.cpu > 0 ? r.declaraciones.cpu / r.bucle.cpu : 0.0);
    }
    std::printf("\nficheros en %s\n", qPrintable(g_carpeta));
    std::printf("salidas, mediana de %d rondas: %d operaciones %.3f s (objetivo: menos de 1 s), %d declaraciones "
                "(%d páginas) / bucle %.2f (cpu %.2f) (objetivo: 3 como mucho)\n",
                int(g_rondas.size()), g_operaciones, testing_support::Median(una), g_declaraciones, g_paginas,
                testing_support::Median(razones), testing_support::Median(razonesCpu));
    std::printf("salidas: internet %d operaciones %.3f s (objetivo: menos de 1 s)\n", g_operaciones,
                testing_support::Median(internet));
    int rc = 0;
    if (g_rondas.size() < size_t(g_numRondas)) {
        std::fprintf(stderr, "%d rondas de %d\n", int(g_rondas.size()), g_numRondas);
        rc = 1;
    }
    if (!g_faltasSoporte.isEmpty()) {
        std::fprintf(stderr, "el fichero de soporte no es una presentación: %s\n", qPrintable(g_faltasSoporte));
        rc = 1;
    }
    if (!g_faltasInternet.isEmpty()) {
        std::fprintf(stderr, "el fichero de Internet no es el del trabajo: %s\n", qPrintable(g_faltasInternet));
        rc = 1;
    }
    if (otrasCajas->Cajas() > 0) {
        std::fprintf(stderr, "%d cajas, la primera: %s\n", otrasCajas->Cajas(), qPrintable(otrasCajas->Primera()));
        rc = 1;
    }
    DKPRN_Trabajo::Principal().dtbReferencia.reset();
    g_referencia.reset();
    benchmark::Shutdown();
    return rc;
}
