// The viewer window reading a support file into its tree, offscreen with its progress window, against
// a bare loop of the same reading without the tree: the file read line by line with the viewer's line
// reader and, for each record, the viewer's calls that the window makes (the format, the value of the
// type's content field, the type's description and parent asked once for each type as the window asks
// them, the key of the parent's last node read and the record's own stored) and the node's key and
// text composed; neither nodes nor progress. The files hold a declarant ("1"), its signature ("8"),
// then operations ("2") and rectifications ("9") in turn, built by the record-format engine from the
// built reference database: N records and 2N records. In --rondas=R rounds (7 unless given), each the
// tree at N, the tree at 2N and the loop at N one after the other (the loop first in every other
// round). Each round's processor times are listed; the last line gives the medians over the rounds of
// the ratio of the tree to the loop at N (meant to stay within 2) and of the tree at 2N over the tree
// at N (meant to stay within 2.2). Processor time, and a round's figures taken from work done one after
// the other: on a machine shared with other work, elapsed times and single runs measure the other work
// too.
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"
#include "DKLIB_VISOR/Formularios/clsVisor.h"
#include "DKLIB_VISOR/LineReader.h"
#include "forms/TreeView.h"
#include "support/BenchmarkTimes.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int g_registros = 100000;
int g_numRondas = 7;
DKLIB_VISOR_Formularios::clsVisor* g_visor = nullptr;
QString g_carpeta;

QString Fichero(int n)
{
    return QDir(g_carpeta).filePath(QStringLiteral("soporte_%1.txt").arg(n));
}

// Writes the support file of n records.
void EscribirFichero(int n)
{
    auto& motor = *g_visor->GesFicheros;
    auto registro = [&](const char* formato, int i) {
        QString r = motor.strMAVAC_FTO(QString::fromLatin1(formato));
        motor.booFTO_AsignarValor(r, QStringLiteral("2012"), QStringLiteral("EJERCICIO"), QString(), 0);
        const char* campo =
            std::strcmp(formato, "1") == 0 || std::strcmp(formato, "8") == 0 ? "NIF_DECLARANTE" : "NIF_OPERADOR";
        motor.booFTO_AsignarValor(r, QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')), QString::fromLatin1(campo),
                                  QString(), 0, QString::fromLatin1(formato));
        return vb::CodePage::ToWindows1252(r) + "\r\n";
    };
    QByteArray bytes = registro("1", 0) + registro("8", 0);
    for (int i = 2; i < n; ++i)
        bytes += registro(i % 2 == 0 ? "2" : "9", i);
    QFile f(Fichero(n));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(Fichero(n)));
}

// The tree of the file of n records read into a window of its own (the reading alone timed); False
// when it does not hold every record.
bool Arbol(int n, testing_support::BenchmarkTime& tiempo)
{
    DKLIB_VISOR_Formularios::F_PANTALLA_VISOR ventana;
    ventana.objVisor = g_visor;
    ventana.Load();
    testing_support::BenchmarkClock reloj;
    ventana.CargarArbol(Fichero(n));
    tiempo = reloj.Take();
    const int nodos = ventana.Arbol().GetNodes().Count();
    ventana.Unload();
    return nodos == n;
}

// What the record types answer for one type: its content field, description and parent.
struct Tipo {
    QString campo, descripcion, padre;
};

// The bare loop over the lines of the file of n records: the reading and the viewer's calls the tree
// makes per record, the node's key and text composed, the last keys kept; no node.
qsizetype Bucle(int n, const QHash<QString, Tipo>& tipos)
{
    auto& gestor = *g_visor->objGesTipos;
    gestor.ClearLastInsertions();
    DKLIB_VISOR::LineReader lector(Fichero(n));
    QString linea;
    qint64 posicion = 0;
    qsizetype total = 0;
    int contador = 0;
    while (lector.ReadLine(linea, posicion)) {
        if (linea.isEmpty())
            continue;
        const QString formato = g_visor->strObtenerFormato(linea);
        if (formato.isEmpty())
            continue;
        const Tipo tipo = tipos.value(formato);
        ++contador;
        const QString clave = QStringLiteral("K_") + QString::number(contador);
        const QString valor = vb::Trim(g_visor->strObtenerValorCampo(linea, tipo.campo));
        const QString texto = tipo.descripcion + QStringLiteral(": ") + valor;
        const QString padre =
            tipo.padre == QStringLiteral("RAIZ") ? QString() : gestor.strValorUltimaInsercion(tipo.padre);
        gestor.strValorUltimaInsercion(formato, clave);
        total += texto.size() + padre.size();
    }
    return total;
}

struct Ronda {
    testing_support::BenchmarkTime arbol, arbol2, bucle;
};
std::vector<Ronda> g_rondas;

void BM_Ronda(benchmark::State& state)
{
    const int n = g_registros;
    // What each type answers, looked up beforehand, in the kind of file that the first record ("1")
    // makes it, as in the tree.
    g_visor->objGesTipos->booFicheroColectivo = g_visor->booExclusivoColectivas(QStringLiteral("1"));
    QHash<QString, Tipo> tipos;
    for (const char* codigo : {"1", "8", "2", "9"}) {
        const QString t = QString::fromLatin1(codigo);
        tipos.insert(t, {g_visor->strObtenerCampoContenido(t), g_visor->strObtenerDescripcion(t),
                         g_visor->strObtenerTipoPadre(t)});
    }
    for (auto _ : state) {
        Ronda r;
        const bool buclePrimero = g_rondas.size() % 2 == 1;
        const auto bucle = [&] {
            testing_support::BenchmarkClock reloj;
            benchmark::DoNotOptimize(Bucle(n, tipos));
            r.bucle = reloj.Take();
        };
        if (buclePrimero)
            bucle();
        const bool enteros = Arbol(n, r.arbol) && Arbol(2 * n, r.arbol2);
        if (!buclePrimero)
            bucle();
        if (!enteros) {
            state.SkipWithError("the tree does not hold every record");
            return;
        }
        g_rondas.push_back(r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_registros = std::max(4, testing_support::TakeBenchmarkOption(argc, argv, "--registros=", g_registros));
    g_numRondas = std::max(1, testing_support::TakeBenchmarkOption(argc, argv, "--rondas=", g_numRondas));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_carpeta = dir.path();
    auto visor = std::make_unique<DKLIB_VISOR_Formularios::clsVisor>();
    visor->strFicheroConfiguracion = QDir(dir.path()).filePath(QStringLiteral("Visor.ini"));
    visor->strFormatoDesconocido = QStringLiteral("9");
    visor->strBDL = QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("REZIRE12.DOZ"));
    visor->strTablaFormatoEntrada = QStringLiteral("MI_FORMATO_ENTRADA");
    visor->strMascaraFicDisquete = QStringLiteral("*.*");
    visor->strMascaraFicInternet = QStringLiteral("*.349");
    if (!visor->booInicializar()) {
        std::fprintf(stderr, "el visor no se inicializa\n");
        return 1;
    }
    g_visor = visor.get();
    const int n = g_registros;
    EscribirFichero(n);
    EscribirFichero(2 * n);
    benchmark::RegisterBenchmark("BM_Ronda", BM_Ronda)
        ->Iterations(1)
        ->Repetitions(g_numRondas)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_visor = nullptr;
    if (g_rondas.empty())
        return 1;
    std::vector<double> razones, escalas;
    for (const Ronda& r : g_rondas) {
        std::printf("ronda: árbol %.3f s, árbol doble %.3f s, bucle %.3f s (tiempo real %.3f, %.3f, %.3f s)\n",
                    r.arbol.cpu, r.arbol2.cpu, r.bucle.cpu, r.arbol.real, r.arbol2.real, r.bucle.real);
        razones.push_back(r.bucle.cpu > 0 ? r.arbol.cpu / r.bucle.cpu : 0.0);
        escalas.push_back(r.arbol.cpu > 0 ? r.arbol2.cpu / r.arbol.cpu : 0.0);
    }
    std::printf("\n%d y %d registros\n", n, 2 * n);
    std::printf("visor: mediana de %d rondas: razón %.2f, escala %.2f\n", int(g_rondas.size()),
                testing_support::Median(razones), testing_support::Median(escalas));
    return 0;
}
