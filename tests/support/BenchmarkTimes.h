#pragma once
// What the benchmark programs share: a console reporter that keeps the time per iteration of every run
// besides showing it, a clock of elapsed and processor time for the parts of a round, the median, and
// the taking of a program's own "--name=value" options out of the arguments before Google Benchmark
// reads them, and the folder a program leaves its files in. Header only; the program links
// benchmark::benchmark.
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Elapsed and processor seconds of a part of the work.
struct BenchmarkTime {
    double real = 0;
    double cpu = 0;
};

// Measures from its creation, or from Restart, to Take: elapsed time, and the processor time of the
// whole process (on a machine shared with other work it moves less than the elapsed time does).
class BenchmarkClock {
public:
    BenchmarkClock() { Restart(); }
    void Restart()
    {
        m_real.start();
        m_cpu = CpuSeconds();
    }
    BenchmarkTime Take() const { return {double(m_real.nsecsElapsed()) / 1e9, CpuSeconds() - m_cpu}; }

private:
    static double CpuSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    QElapsedTimer m_real;
    double m_cpu = 0;
};

// The median of the values; 0 without any.
inline double Median(std::vector<double> valores)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    return n % 2 == 1 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

// A benchmark's runs are kept under its name and its arguments ("BM_Trabajo/1000"), without what
// Google Benchmark adds to the name for repetitions, fixed iterations or real time: a benchmark run
// several times (Repetitions) has one time per run under one name.
class BenchmarkTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string nombre = Nombre(r);
            if (r.run_type == Run::RT_Aggregate) {
                // Only the aggregates are shown with --benchmark_report_aggregates_only.
                if (r.iterations > 0)
                    m_agregados[nombre][r.aggregate_name] = r.real_accumulated_time / double(r.iterations);
            } else if (r.iterations > 0 && !r.error_occurred) {
                m_real[nombre].push_back(r.real_accumulated_time / double(r.iterations));
                m_cpu[nombre].push_back(r.cpu_accumulated_time / double(r.iterations));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Elapsed seconds per iteration, the mean over the benchmark's runs; 0 when it did not run.
    double Seconds(const std::string& nombre) const { return Media(m_real, nombre, "mean"); }
    // Elapsed seconds per iteration, the median of the benchmark's runs: one run slowed down by other
    // work on the machine does not move it.
    double Median(const std::string& nombre) const { return Mediana(m_real, nombre); }
    // Processor seconds per iteration, the median of the benchmark's runs.
    double CpuMedian(const std::string& nombre) const { return Mediana(m_cpu, nombre); }
    // How many runs the benchmark had.
    int Runs(const std::string& nombre) const
    {
        const auto t = m_real.find(nombre);
        return t == m_real.end() ? 0 : int(t->second.size());
    }

private:
    using Tiempos = std::map<std::string, std::vector<double>>;

    static std::string Nombre(const Run& r)
    {
        return r.run_name.args.empty() ? r.run_name.function_name : r.run_name.function_name + "/" + r.run_name.args;
    }
    double Media(const Tiempos& t, const std::string& nombre, const std::string& agregado) const
    {
        const auto v = t.find(nombre);
        if (v == t.end() || v->second.empty())
            return Agregado(nombre, agregado);
        double suma = 0;
        for (double x : v->second)
            suma += x;
        return suma / double(v->second.size());
    }
    double Mediana(const Tiempos& t, const std::string& nombre) const
    {
        const auto v = t.find(nombre);
        if (v == t.end() || v->second.empty())
            return Agregado(nombre, "median");
        return testing_support::Median(v->second);
    }
    double Agregado(const std::string& nombre, const std::string& agregado) const
    {
        const auto a = m_agregados.find(nombre);
        if (a == m_agregados.end())
            return 0;
        const auto v = a->second.find(agregado);
        return v == a->second.end() ? 0 : v->second;
    }

    Tiempos m_real, m_cpu;
    std::map<std::string, std::map<std::string, double>> m_agregados;
};

// Takes every "<name>value" argument (name given with its "=", e.g. "--filas=") out of argc/argv and
// gives the value of the last one; nullptr when there is none.
inline const char* TakeBenchmarkOption(int& argc, char** argv, const char* nombre)
{
    const char* valor = nullptr;
    const size_t n = std::strlen(nombre);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], nombre, n) == 0) {
            valor = argv[i] + n;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    return valor;
}

// The whole number of a "<name>value" argument taken out of argc/argv; `porDefecto` without one.
inline int TakeBenchmarkOption(int& argc, char** argv, const char* nombre, int porDefecto)
{
    const char* valor = TakeBenchmarkOption(argc, argv, nombre);
    return valor ? std::atoi(valor) : porDefecto;
}

// The folder a program leaves its files in for a look after the run: $DEKOR_BENCH_DIR, made when it
// is missing, or else a new temporary folder that stays.
inline QString BenchmarkFolder()
{
    QString carpeta = qEnvironmentVariable("DEKOR_BENCH_DIR");
    if (carpeta.isEmpty()) {
        QTemporaryDir temporal;
        temporal.setAutoRemove(false);
        carpeta = temporal.path();
    }
    QDir().mkpath(carpeta);
    return carpeta;
}

} // namespace testing_support
