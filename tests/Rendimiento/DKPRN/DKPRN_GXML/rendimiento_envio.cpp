// The Internet filing file of a presenter and --declarantes=N declarants (100 unless given), each with
// a value for every element and 100 support lines of the published design (10,000 in all), through a
// definitions table of the filing's size (RC of 3, R0 of 5, RI of 4 and RP of 30 elements), compressed:
// the builder's whole run (loading the definitions, adding the declarations, writing, sealing, zipping)
// against a bare pass over the same envelope (one write of its bytes, the seal's digest of them and the
// zip layer). The last line gives both times and their ratio, meant to stay at 3 at most.
#include "DKLIB_VAZO/clsMD5.h"
#include "DKPRN_GXML/clsGestor_XML.h"
#include "dao/Dao.h"
#include "support/BenchmarkTimes.h"
#include "support/CajasAlError.h"
#include "support/FilingFixtures.h"
#include "vb/MessageService.h"
#include "win/Folders.h"
#include "zip/Archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

int g_declarantes = 100;
constexpr int kLineasPorDeclarante = 100;
QString g_carpeta;
dao::DatabasePtr g_formato;
vb::CollectionPtr g_r0;
std::vector<vb::CollectionPtr> g_valores; // the presenter first
std::vector<vb::CollectionPtr> g_lineas;

QString Fichero(const char* nombre)
{
    return QDir(g_carpeta).filePath(QString::fromLatin1(nombre));
}

// RC, R0 of 5, RI of 4 and RP of 30 elements, counters 1 to 39.
QList<testing_support::XmlElementRow> Definiciones()
{
    QList<testing_support::XmlElementRow> filas = {{"RC", 1, "FCREAC"}, {"RC", 2, "HCREAC"}, {"RC", 3, "HASH"}};
    int orden = 10;
    for (int i = 1; i <= 4; ++i)
        filas.append({"R0", orden++, QStringLiteral("R0_%1").arg(i), QString::number(i)});
    filas.append({"R0", orden++, "VERSION"});
    for (int i = 5; i <= 8; ++i)
        filas.append({"RI", orden++, QStringLiteral("RI_%1").arg(i), QString::number(i)});
    for (int i = 9; i <= 38; ++i)
        filas.append({"RP", orden++, QStringLiteral("RP_%1").arg(i), QString::number(i), "", i % 2 ? "S" : "N", "S"});
    return filas;
}

vb::CollectionPtr ValoresDe(int n)
{
    auto c = vb::Collection::New();
    for (int i = 1; i <= 38; ++i)
        c->Add(QStringLiteral("V%1_%2").arg(n).arg(i), QStringLiteral("K_%1").arg(i));
    return c;
}

void Preparar()
{
    g_r0 = ValoresDe(0);
    g_valores.push_back(ValoresDe(0));
    g_lineas.push_back(vb::Collection::New());
    for (int d = 1; d <= g_declarantes; ++d) {
        const QString nif = QStringLiteral("%1A").arg(10000000 + d);
        g_valores.push_back(ValoresDe(d));
        auto lineas = vb::Collection::New();
        lineas->Add(testing_support::DeclarantRecord(2012, nif, QStringLiteral("DECLARANTE %1").arg(d),
                                                     3490000000000 + d, "1T", kLineasPorDeclarante - 1,
                                                     qint64(kLineasPorDeclarante - 1) * 12345));
        for (int o = 1; o < kLineasPorDeclarante; ++o)
            lineas->Add(testing_support::OperationRecord(
                2012, nif, "DE", QStringLiteral("DE%1").arg(o * 7919 + d, 9, 10, QLatin1Char('0')),
                QStringLiteral("GMBH %1").arg(o), QLatin1Char('E'), 12345));
        g_lineas.push_back(lineas);
    }
}

bool Generar()
{
    DKPRN_GXML::clsGestor_XML g;
    g.strTZKNET = Fichero("TZKNET.TXT");
    g.lngMaxDeclaraciones = 101;
    g.lngMaxTamaño = 2000000;
    if (!g.booCargarFormato(g_formato, QStringLiteral("MI_FORMATO_XML")))
        return false;
    for (size_t i = 0; i < g_valores.size(); ++i)
        g.AddDeclaracion(g_valores[i], vb::Collection::New(), g_lineas[i], i == 0, QString(), 1);
    return g.booGenerarFichero(Fichero("N.349"), g_r0, true, int32_t(g_valores.size()), "1", "2", "3", true);
}

void BM_Constructor(benchmark::State& state)
{
    for (auto _ : state)
        if (!Generar())
            state.SkipWithError("the filing file was not written");
    state.counters["bytes"] = double(QFileInfo(Fichero("TZKNET.TXT")).size());
}

BENCHMARK(BM_Constructor)->Unit(benchmark::kMillisecond);

// The same envelope in one write, its digest keyed as the seal's and the zip layer.
void BM_Desnudo(benchmark::State& state)
{
    QFile f(Fichero("TZKNET.TXT"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no envelope");
        return;
    }
    const QByteArray envio = f.readAll();
    const QString clave = QStringLiteral("Clave de pruebas del sello GXML");
    const QString plano = Fichero("desnudo.tmp");
    for (auto _ : state) {
        QFile s(plano);
        if (!s.open(QIODevice::WriteOnly | QIODevice::Truncate) || s.write(envio) != envio.size()) {
            state.SkipWithError("no write");
            return;
        }
        s.close();
        DKLIB_VAZO::clsMD5 md5;
        benchmark::DoNotOptimize(md5.DigestFileToHexStr(plano, 0, clave));
        if (!zip::Pack(Fichero("desnudo.zip"), {{plano, QStringLiteral("DESNUDO.TMP")}}, QString()))
            state.SkipWithError("no zip");
    }
    QFile::remove(plano);
    QFile::remove(Fichero("desnudo.zip"));
}

BENCHMARK(BM_Desnudo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    g_declarantes = testing_support::TakeBenchmarkOption(argc, argv, "--declarantes=", g_declarantes);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vb::SetMessageService(std::make_unique<testing_support::CajasAlError>());
    g_carpeta = testing_support::BenchmarkFolder();
    testing_support::ScratchDir bases;
    dao::DBEngine engine;
    g_formato = engine.OpenDatabase(testing_support::CreateXmlFormatDatabase(bases, Definiciones()), false, true);
    Preparar();
    if (!Generar()) {
        std::fprintf(stderr, "the filing file could not be written\n");
        return 1;
    }
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const double constructor = registro.Seconds("BM_Constructor");
    const double desnudo = registro.Seconds("BM_Desnudo");
    std::printf("\nficheros en %s\n", qPrintable(g_carpeta));
    std::printf("fichero_internet: %.3f s, %.3f s, razón %.2f\n", constructor, desnudo,
                desnudo > 0 ? constructor / desnudo : 0.0);
    g_formato.reset();
    benchmark::Shutdown();
    return 0;
}
