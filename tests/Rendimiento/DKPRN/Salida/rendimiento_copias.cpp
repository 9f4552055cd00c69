// The paper run of the print job's output stage over the shipped reference database: (a) one
// declaration of --operaciones=N operations (10,000 unless given): the support file of N + 1 lines
// copied into a folder, then one copy of each document into a PDF (the barcode page refused past 8
// symbols); (b) --declaraciones=M declarations (100 unless given) of 30 operations with a presenter,
// one copy of each into one PDF, against a bare loop that draws the same texts and bitmaps at the same
// places with a QPdfWriter. The last line gives the times, the pages of (b) and the ratio b / c, meant
// to stay at 3 at most, with (a) under a second. The PDFs and support files stay in $DEKOR_BENCH_DIR
// (a temporary folder when unset). (d) The Internet run of the declaration of (a): its blocks, the
// composed forms, the filing file written and zipped and the Internet sheet into a PDF, meant to take
// under a second; the filing file and the sheet's PDF stay beside the others.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN_GMI/clsGestorMensajes.h"
#include "DKPRN_GMI/clsGestorParametros.h"
#include "DKPRN_GXML/clsGestor_XML.h"
#include "Salida/clsPresentacion.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsLstDescrip.h"
#include "Trabajo/clsPresentador.h"
#include "dao/Dao.h"
#include "giix/Definiciones.h"
#include "giix/FicheroCompuesto.h"
#include "pdf/clsDocumentoPDF.h"
#include "support/CajasAlError.h"
#include "support/ProgresoGrabado.h"
#include "support/TestEnv.h"
#include "vb/CodePage.h"
#include "vb/MessageService.h"
#include "win/Folders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

int g_operaciones = 10000;
int g_declaraciones = 100;
constexpr int kOperacionesPorDeclaracion = 30;
QString g_carpeta;
dao::DatabasePtr g_referencia;
int g_paginas = 0;
QStringList g_compuestos; // the composed files of the last run (b)

QString Fichero(const QString& nombre)
{
    return QDir(g_carpeta).filePath(nombre);
}

// A job's output stage with its managers, parameters writing into `pdf` and copying into `unidad`.
struct Trabajo {
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> mensajes = std::make_shared<DKPRN_GMI::clsGestorMensajes>();
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> errores = std::make_shared<DKPRN_GMI::ClsGestorErrores>();
    std::shared_ptr<DKPRN_GMI::clsGestorParametros> parametros = std::make_shared<DKPRN_GMI::clsGestorParametros>();
    std::shared_ptr<DKDOC_GOBJ::clsgestorObjetos> objetos =
        std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKPRN());
    std::shared_ptr<DKLIB_VURU::clsProcesadorFicheros> formatos = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
    std::unique_ptr<DKPRN_Salida::clsPresentacion> pres;

    // With `internet`, the job files the presentation over the Internet into nombre.349.
    bool Preparar(const QString& nombre, bool internet = false)
    {
        const QString unidad = Fichero(QStringLiteral("unidad_") + nombre);
        QDir(unidad).removeRecursively();
        QDir().mkpath(unidad);
        const QString pdf = Fichero(nombre + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        const QString ini = Fichero(nombre + QStringLiteral(".INI"));
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(QStringLiteral(
                    "[Parametros]\r\nTZK=N\r\nFICHEROERRORES=%1\r\nIDIOMA=C\r\nIMPRESORA=\r\nCopiasInteresado=1\r\n"
                    "COPIASADMINISTRACION=1\r\nSoloUnDocumento=N\r\nUnidad=%2\r\nFicheroPDF=%3\r\n"
                    "FICHEROINTERNET=%4\r\n")
                    .arg(Fichero(nombre + QStringLiteral("_ERR.TXT")), unidad, pdf,
                         internet ? Fichero(nombre + QStringLiteral(".349")) : QString())
                    .toUtf8());
        f.close();
        bool aceptado = false;
        if (!mensajes->booCargarMensajes(g_referencia, QStringLiteral("MI_MENSAJES")) ||
            !errores->booInicializar(g_referencia, QStringLiteral("MI_FORMATO_LOG")) ||
            !objetos->booCargarGestorObjetos(g_referencia, QStringLiteral("MI_OBJETOS")) ||
            !formatos->booFormatos_Cargar(g_referencia, QStringLiteral("MI_FORMATO_ENTRADA")) ||
            !parametros->booCargarConfiguracion(g_referencia, QStringLiteral("MI_PARAMETROS")) ||
            !parametros->booCargar_FicParametros(ini, aceptado))
            return false;
        errores->strFicheroErrores = Fichero(nombre + QStringLiteral("_ERR.TXT"));
        errores->booAbrirFicErrores();
        pres = std::make_unique<DKPRN_Salida::clsPresentacion>();
        pres->strCarpetaPrograma = g_carpeta;
        pres->objProcesadorFicheros = formatos;
        pres->objGestorParametros = parametros;
        pres->objGestorObjetos = objetos;
        pres->objGestorMensajes = mensajes;
        pres->objGestorErrores = errores;
        pres->objGestorProgreso = std::make_shared<testing_support::ProgresoGrabado>();
        if (internet) {
            // The builder as the job driver configures it.
            auto xml = std::make_shared<DKPRN_GXML::clsGestor_XML>();
            if (!xml->booCargarFormato(g_referencia, QStringLiteral("MI_FORMATO_XML")))
                return false;
            xml->strTZKNET = Fichero(nombre + QStringLiteral("_TZKNET.TXT"));
            xml->lngMaxDeclaraciones = 101;
            xml->lngMaxTamaño = 2000000;
            pres->objGestorXML = xml;
            auto periodos = std::make_shared<DKPRN_Trabajo::clsLstDescrip>();
            if (!periodos->booCargar_Descripciones(QStringLiteral("LISTA_PERIODOS"), QStringLiteral("VALOR")))
                return false;
            pres->objListaPeriodos = periodos;
        }
        DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("PRESENTADOR"),
                                               *pres->Presentador()->colValores);
        pres->strSelloElectronico = QStringLiteral("SELLO0000003");
        return pres->booInicializar() && pres->booAsignarValoresPorDefecto();
    }

    QString Registro(const char* formato, std::initializer_list<std::pair<int, QString>> valores) const
    {
        vb::Collection mac;
        for (const auto& [contador, valor] : valores)
            mac.Add(valor, QStringLiteral("K_%1").arg(contador));
        auto rs = g_referencia->OpenRecordset(
            QStringLiteral("SELECT [CONTADOR] FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = ?"),
            QVariantList{QString::fromUtf8(formato)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString clave = QStringLiteral("K_%1").arg(rs->Value(0).toInt());
            if (rs->Value(0).toInt() != 0 && !mac.Contains(clave))
                mac.Add(QString(), clave);
        }
        return formatos->strGenerarRegistro(QString::fromUtf8(formato), mac);
    }
    void Presentador(int declaraciones)
    {
        pres->Presentador()->colRegistros->Add(Registro("0", {{3, QStringLiteral("2013")},
                                                              {4, QStringLiteral("2T")},
                                                              {5, QStringLiteral("B12345674")},
                                                              {6, QStringLiteral("ASESORIA GORBEA SL")}}));
        vb::Collection& p = *pres->Presentador()->colValores->ItemCollection(QStringLiteral("PRESENTADOR"));
        const QString o = QStringLiteral("PRESENTADOR");
        objetos->AsignarValor(o, QStringLiteral("EJERCICIO"), QVariant::fromValue<qint32>(2013), p);
        objetos->AsignarValor(o, QStringLiteral("PERIODO"), QStringLiteral("2T"), p);
        objetos->AsignarValor(o, QStringLiteral("NIF_PRESENTADOR"), QStringLiteral("B12345674"), p);
        objetos->AsignarValor(o, QStringLiteral("NOMBRE_PRESENTADOR"), QStringLiteral("ASESORIA GORBEA SL"), p);
        objetos->AsignarValor(o, QStringLiteral("TOT_DECLARANTES"), QVariant::fromValue<qint32>(declaraciones), p);
    }
    // A declaration of `operaciones` operations: its support lines and its barcode lines.
    void Declaracion(int n, int operaciones)
    {
        const QString nif = QStringLiteral("%1X").arg(n, 8, 10, QLatin1Char('0'));
        auto d = std::make_shared<DKPRN_Trabajo::clsDeclaracion>();
        d->objPresentacion = pres.get();
        d->objDeclarante->colValores = vb::Collection::New();
        DKPRN_Trabajo::booCrearObjetoColeccion(*objetos, QStringLiteral("DECLARANTE"), *d->objDeclarante->colValores);
        vb::Collection& inst = *d->objDeclarante->colValores->ItemCollection(QStringLiteral("DECLARANTE"));
        const QString o = QStringLiteral("DECLARANTE");
        objetos->AsignarValor(o, QStringLiteral("NIF_DECLARANTE"), nif, inst);
        objetos->AsignarValor(o, QStringLiteral("NOMBRE_DECLARANTE"), QStringLiteral("DECLARANTE ") + nif, inst);
        objetos->AsignarValor(o, QStringLiteral("EJERCICIO"), QVariant::fromValue<qint32>(2013), inst);
        objetos->AsignarValor(o, QStringLiteral("PERIODO"), QStringLiteral("2T"), inst);
        objetos->AsignarValor(o, QStringLiteral("NUM_OPER_INTRA"), QVariant::fromValue<qint32>(operaciones), inst);
        d->strReferencia = QStringLiteral("R%1").arg(n);
        QString soporte = Registro("1", {{25, QStringLiteral("2013")}, {28, nif}, {26, QStringLiteral("2T")}}) +
                          QStringLiteral("\r\n");
        QByteArray barras =
            QStringLiteral("1349 2013 %1 2T %2\r\n").arg(nif).arg(operaciones, 9, 10, QLatin1Char('0')).toLatin1();
        for (int i = 1; i <= operaciones; ++i) {
            const QString operador = QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0'));
            soporte += Registro("2", {{43, QStringLiteral("2013")},
                                      {44, nif},
                                      {45, QStringLiteral("DE")},
                                      {46, operador},
                                      {47, QStringLiteral("GMBH ") + operador},
                                      {48, QStringLiteral("E")},
                                      {85, QString::number(1000 + i)}}) +
                       QStringLiteral("\r\n");
            barras += QStringLiteral("2349 2013 %1 DE %2 GMBH %2 E %3\r\n")
                          .arg(nif, operador)
                          .arg(1000 + i, 13, 10, QLatin1Char('0'))
                          .toLatin1();
        }
        QFile s(d->strFicheroDisco), b(d->strFicheroPDF);
        if (s.open(QIODevice::WriteOnly))
            s.write(vb::CodePage::ToWindows1252(soporte));
        if (b.open(QIODevice::WriteOnly))
            b.write(barras);
        pres->colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(d)));
        d->intNumeroDeclaracion = pres->colDeclaraciones->Count();
    }
    // The driver's order: processor, support file, copies; the PDF closed.
    bool Ejecutar()
    {
        vb::ObjectPtr doc;
        bool normal = false, pdf = false, cancelado = true;
        QString soporte;
        if (!pres->booIniciarProcesadorImpresion(doc, normal, pdf) || !pres->booSeleccionarUnidad(cancelado, soporte) ||
            cancelado)
            return false;
        const bool hecho = pres->booObtenerSalidas(doc, normal, pdf);
        if (const auto t = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(doc))
            t->objDocumento->Cerrar(false);
        return hecho;
    }
    // The Internet run: processor, filing file with its forms, the sheet into the PDF, closed.
    bool EjecutarInternet()
    {
        vb::ObjectPtr doc;
        bool normal = false, pdf = false;
        if (!pres->booIniciarProcesadorImpresion(doc, normal, pdf))
            return false;
        const bool hecho = pres->booObtenerInternet(false, doc, normal, pdf);
        if (const auto t = std::dynamic_pointer_cast<DKPRN_Salida::DocumentoPDFTrabajo>(doc))
            t->objDocumento->Cerrar(false);
        return hecho;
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

int PaginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void BM_UnaDeclaracion(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Trabajo t;
        if (!t.Preparar(QStringLiteral("operaciones"))) {
            state.SkipWithError("no job");
            return;
        }
        t.Declaracion(1, g_operaciones);
        state.ResumeTiming();
        if (!t.Ejecutar())
            state.SkipWithError("the run failed");
        state.PauseTiming();
        t.Terminar();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UnaDeclaracion)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Declaraciones(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Trabajo t;
        if (!t.Preparar(QStringLiteral("declaraciones"))) {
            state.SkipWithError("no job");
            return;
        }
        t.Presentador(g_declaraciones);
        for (int n = 1; n <= g_declaraciones; ++n)
            t.Declaracion(n, kOperacionesPorDeclaracion);
        state.ResumeTiming();
        if (!t.Ejecutar())
            state.SkipWithError("the run failed");
        state.PauseTiming();
        t.GuardarCompuestos();
        t.Terminar();
        state.ResumeTiming();
    }
    g_paginas = PaginasPdf(Fichero(QStringLiteral("declaraciones.pdf")));
}
BENCHMARK(BM_Declaraciones)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Internet(benchmark::State& state)
{
    // The filing file is sealed with the key of the committed test TZK.INI.
    const QByteArray windir = qgetenv("DEKOR_WINDIR");
    qputenv("DEKOR_WINDIR", testing_support::Fixture(QStringLiteral("Dll/DKPRN_GXML/fixtures/windows")).toLocal8Bit());
    for (auto _ : state) {
        state.PauseTiming();
        Trabajo t;
        QFile::remove(Fichero(QStringLiteral("internet.349")));
        if (!t.Preparar(QStringLiteral("internet"), true)) {
            state.SkipWithError("no job");
            break;
        }
        t.Declaracion(1, g_operaciones);
        state.ResumeTiming();
        if (!t.EjecutarInternet())
            state.SkipWithError("the run failed");
        state.PauseTiming();
        t.Terminar();
        state.ResumeTiming();
    }
    qputenv("DEKOR_WINDIR", windir);
}
BENCHMARK(BM_Internet)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same pages drawn straight with a QPdfWriter: each field of the page's definition, its text or
// its picture at its place.
void BM_Bucle(benchmark::State& state)
{
    const QHash<QString, giix::PaginaImpresion> definiciones = giix::LeerPaginas(
        *g_referencia, QStringLiteral("349"), QStringLiteral("MI_DEFIMP_PAGINAS"), QStringLiteral("MI_DEFIMP_CAMPOS"));
    for (auto _ : state) {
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
}
BENCHMARK(BM_Bucle)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps the time per iteration of each run besides showing it.
class Registro : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tiempos;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type != Run::RT_Aggregate && r.iterations > 0)
                tiempos[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};


int Opcion(int& argc, char** argv, const char* nombre, int porDefecto)
{
    int valor = porDefecto;
    const size_t n = std::strlen(nombre);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], nombre, n) == 0) {
            valor = std::atoi(argv[i] + n);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    return valor;
}

} // namespace

int main(int argc, char** argv)
{
    g_operaciones = Opcion(argc, argv, "--operaciones=", 10000);
    g_declaraciones = Opcion(argc, argv, "--declaraciones=", 100);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QTemporaryDir> temporal;
    g_carpeta = qEnvironmentVariable("DEKOR_BENCH_DIR");
    if (g_carpeta.isEmpty()) {
        temporal = std::make_unique<QTemporaryDir>();
        temporal->setAutoRemove(false);
        g_carpeta = temporal->path();
    }
    QDir().mkpath(g_carpeta);
    // The run's temporary files (bitmaps, composed files) in a folder of its own.
    QDir().mkpath(Fichero(QStringLiteral("tmp")));
    QDir().mkpath(Fichero(QStringLiteral("_WMF")));
    qputenv("TMPDIR", Fichero(QStringLiteral("tmp")).toLocal8Bit());
    qputenv("DEKOR_WINDIR", Fichero(QStringLiteral("tmp")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vb::SetMessageService(std::make_unique<testing_support::CajasAlError>());
    dao::DBEngine motor;
    g_referencia =
        motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), false, true);
    DKPRN_Trabajo::Principal().dtbReferencia = g_referencia;
    DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("C");
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const double a = registro.tiempos["BM_UnaDeclaracion/iterations:1"];
    const double b = registro.tiempos["BM_Declaraciones/iterations:1"];
    const double c = registro.tiempos["BM_Bucle/iterations:1"];
    std::printf("\nficheros en %s\n", qPrintable(g_carpeta));
    std::printf("salidas: %d operaciones %.3f s, %d declaraciones %.3f s (%d páginas), bucle %.3f s, razón %.2f\n",
                g_operaciones, a, g_declaraciones, b, g_paginas, c, c > 0 ? b / c : 0.0);
    std::printf("salidas: internet %d operaciones %.3f s\n", g_operaciones,
                registro.tiempos["BM_Internet/iterations:1"]);
    DKPRN_Trabajo::Principal().dtbReferencia.reset();
    g_referencia.reset();
    benchmark::Shutdown();
    return 0;
}
