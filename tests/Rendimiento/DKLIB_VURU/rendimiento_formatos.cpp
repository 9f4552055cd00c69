// The engine on the form's records: a scratch format table with the 500-character declarant ("1") and
// operation ("2") records; half the records of each. The engine builds each record from values keyed
// by counter (ClsFormato::strConstruirRegistro, "MAC"), then decodes it by counter (booFTO_MAC) and
// reads two fields (strFTO_ExtraerCampo). The bare loop writes the same values with snprintf into a
// 500-byte buffer, makes a text of it and cuts every field back with mid. The last line gives both
// times and their ratio; the engine is meant to stay within 12 times the bare loop.
#include "DKLIB_VURU/clsProcesadorFicheros.h"

#include "dao/DBEngine.h"
#include "support/BenchmarkTimes.h"
#include "vb/Collection.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Both benchmarks run over one set of records and one set of field values, so their times can be
// compared. The field lists feed the scratch table and the values that the engine reads, and the
// bare loop takes its widths and formats from the same lists. main fills the globals in order: the
// record count, the table's path, the table, then the keyed values; the benchmarks only read them.
// Even record numbers take the declarant's layout and odd ones the operation's.
int g_registros = 100000;

// A field has no stored offset: its position is the sum of the lengths before it, so the order of
// a list is the layout of its record. The lengths of each list must add up to 500, which the bare
// loop's buffer and its cuts rely on.
struct Campo {
    const char* nombre;
    int longitud;
    const char* tipo;
    // Zero means that no keyed value exists for the field: it holds its define text, or blanks if
    // it has none.
    int contador;
    const char* define; // VAL_DEF of a defining field, else nullptr
};

// The declarant's record.
const std::vector<Campo> kDeclarante = {
    {"TIPO_REG", 1, "NUM", 0, "1"},
    {"MODELO", 3, "NUM", 0, "349"},
    {"EJERCICIO", 4, "NUM", 25, nullptr},
    {"NIF_DECLARANTE", 9, "TXT", 28, nullptr},
    {"NOMBRE", 40, "TXT", 29, nullptr},
    {"SOPORTE", 1, "TXT", 30, nullptr},
    {"TELEFONO", 9, "NUM", 31, nullptr},
    {"CONTACTO", 40, "TXT", 32, nullptr},
    {"NUM_DECLARACION", 13, "NUM", 33, nullptr},
    {"COMPLEMENTARIA", 1, "TXT", 34, nullptr},
    {"SUSTITUTIVA", 1, "TXT", 35, nullptr},
    {"NUM_ANTERIOR", 13, "NUM", 36, nullptr},
    {"PERIODO", 2, "TXT", 26, nullptr},
    {"NUM_OPERADORES", 9, "NUM", 37, nullptr},
    {"IMPORTE_OPERACIONES", 15, "NUM", 38, nullptr},
    {"NUM_RECTIFICACIONES", 9, "NUM", 39, nullptr},
    {"IMPORTE_RECTIFICACIONES", 15, "NUM", 40, nullptr},
    {"CAMBIO_PERIODICIDAD", 1, "TXT", 41, nullptr},
    {"CAMPOS_ADICIONALES", 204, "TXT", 0, nullptr},
    {"NIF_REPRESENTANTE", 9, "TXT", 42, nullptr},
    {"BLANCOS", 88, "TXT", 0, nullptr},
    {"SELLO", 13, "TXT", 43, nullptr},
};

// The operation's record.
const std::vector<Campo> kOperacion = {
    {"TIPO_REG", 1, "NUM", 0, "2"},           {"MODELO", 3, "NUM", 0, "349"},
    {"EJERCICIO", 4, "NUM", 45, nullptr},     {"NIF_DECLARANTE", 9, "TXT", 44, nullptr},
    {"BLANCOS", 58, "TXT", 0, nullptr},       {"PAIS", 2, "TXT", 46, nullptr},
    {"NIF_OPERADOR", 15, "TXT", 47, nullptr}, {"NOMBRE", 40, "TXT", 48, nullptr},
    {"CLAVE", 1, "TXT", 49, nullptr},         {"BASE_IMP", 13, "NUM", 50, nullptr},
    {"FILLER_2", 354, "TXT", 0, nullptr},
};

// The value of a field in record r: digits for numbers, letters for texts, nothing for blank areas.
std::string valor(const Campo& c, int r)
{
    // This test comes first, so a NUM field with a fixed text, such as MODELO with 349, keeps it
    // and gets no computed number.
    if (c.contador == 0)
        return c.define ? c.define : "";
    // Gives at most three digits, which fit the NUM fields with a counter, as these are at least 4
    // wide. Record 2 with counter 25 gives 15863 % 1000 = 863. The LL keeps the product from
    // overflowing an int when many records are asked for.
    if (std::strcmp(c.tipo, "NUM") == 0)
        return std::to_string((r * 7919LL + c.contador) % 1000);
    std::string t = std::string(c.nombre).substr(0, 6) + std::to_string(r % 997);
    // The text has at most nine characters, six of the name and three digits, so the cut matters
    // for the narrow fields: PAIS in record 1 goes from PAIS1 to PA.
    return t.substr(0, size_t(c.longitud));
}

QString g_ruta;

void crearTabla(const QString& ruta)
{
    dao::DBEngine engine;
    auto db = engine.CreateDatabase(ruta);
    db->Execute(
        QStringLiteral("CREATE TABLE [MI_FORMATO_ENTRADA] ([TIPO_REG] TEXT(20), [ORDEN] LONG, [NOMBRE] TEXT(50), "
                       "[LONGITUD] LONG, [TIPO_DATO] TEXT(20), [TIPO_VISOR] TEXT(100), [OBJETO] TEXT(50), "
                       "[PROPIEDAD] TEXT(50), [CONTADOR] TEXT(10), [OBLIGATORIO] TEXT(1), [VAL_DEF] TEXT(255), "
                       "[DESCRIPCION] TEXT(255), [DEFINE_REG] TEXT(1), PRIMARY KEY ([TIPO_REG], [ORDEN]))"));
    // The pairs hold pointers, so the field lists are not copied.
    for (const auto& [tipo, campos] : {std::pair{"1", &kDeclarante}, std::pair{"2", &kOperacion}}) {
        // Starts again for each record type: the primary key is the type together with the order,
        // so both types can number their fields from 1.
        int orden = 0;
        for (const Campo& c : *campos)
            db->Execute(QStringLiteral("INSERT INTO [MI_FORMATO_ENTRADA] VALUES ('%1', %2, '%3', %4, '%5', '', '', '', "
                                       "'%6', 'N', '%7', '', '%8')")
                            .arg(QString::fromLatin1(tipo))
                            .arg(++orden)
                            .arg(QString::fromLatin1(c.nombre))
                            .arg(c.longitud)
                            .arg(QString::fromLatin1(c.tipo))
                            .arg(c.contador)
                            .arg(QString::fromLatin1(c.define ? c.define : ""))
                            .arg(QString::fromLatin1(c.define ? "S" : "N")));
    }
    db->Close();
}

// The values of every record, keyed by counter, made once.
std::vector<vb::CollectionPtr> g_valores;

void prepararValores()
{
    g_valores.clear();
    for (int r = 0; r < g_registros; ++r) {
        auto mac = vb::Collection::New();
        // Counter 0 is shared by several fields of a record, which would all claim the key K_0, so
        // those fields are left out.
        for (const Campo& c : (r % 2 == 0 ? kDeclarante : kOperacion))
            if (c.contador != 0)
                mac->Add(QString::fromStdString(valor(c, r)), QStringLiteral("K_%1").arg(c.contador));
        g_valores.push_back(mac);
    }
}

// Loading the formats and looking up both types happen before the timed loop, so the time covers
// only building, decoding and reading. One iteration is a pass over all the records, not a single
// record.
void BM_Motor(benchmark::State& state)
{
    DKLIB_VURU::clsProcesadorFicheros procesador;
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(g_ruta, false, true);
    procesador.booFormatos_Cargar(db, QStringLiteral("MI_FORMATO_ENTRADA"));
    db->Close();
    const auto formato1 = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item(QStringLiteral("1")));
    const auto formato2 = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item(QStringLiteral("2")));
    for (auto _ : state) {
        qsizetype total = 0;
        for (int r = 0; r < g_registros; ++r) {
            const auto& f = r % 2 == 0 ? formato1 : formato2;
            const QString registro = f->strConstruirRegistro(*g_valores[size_t(r)], QStringLiteral("MAC"));
            // A new collection for each record, so no field of the previous one remains in it.
            vb::Collection leidos;
            QString nombre;
            procesador.booFTO_MAC(registro, leidos, nombre);
            // The sizes are added up so that the results are used and the compiler cannot drop the
            // work.
            total += registro.size() + leidos.Count() +
                     procesador.strFTO_ExtraerCampo(registro, QStringLiteral("NIF_DECLARANTE"), QString(), 0).size() +
                     procesador.strFTO_ExtraerCampo(registro, QStringLiteral("EJERCICIO"), QString(), 0).size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// Values and printf formats are prepared before the timed loop, as the engine's values are. The
// conversion of number texts with atoll stays inside it and counts in the time.
void BM_Bucle(benchmark::State& state)
{
    // The same values as plain texts, and each field's printf format.
    std::vector<std::vector<std::string>> valores(static_cast<size_t>(g_registros));
    for (int r = 0; r < g_registros; ++r)
        for (const Campo& c : (r % 2 == 0 ? kDeclarante : kOperacion))
            valores[size_t(r)].push_back(valor(c, r));
    std::vector<std::string> formatos[2];
    for (int k = 0; k < 2; ++k)
        for (const Campo& c : (k == 0 ? kDeclarante : kOperacion))
            formatos[k].push_back((std::strcmp(c.tipo, "NUM") == 0 ? "%0" : "%-") + std::to_string(c.longitud) +
                                  (std::strcmp(c.tipo, "NUM") == 0 ? "lld" : "s"));
    for (auto _ : state) {
        qsizetype total = 0;
        // 500 characters and the final null. Each snprintf also writes a null, which the next
        // field overwrites.
        char buffer[501];
        for (int r = 0; r < g_registros; ++r) {
            const auto& campos = r % 2 == 0 ? kDeclarante : kOperacion;
            const auto& f = formatos[r % 2];
            const auto& v = valores[size_t(r)];
            int pos = 0;
            for (size_t i = 0; i < campos.size(); ++i) {
                if (std::strcmp(campos[i].tipo, "NUM") == 0)
                    std::snprintf(buffer + pos, sizeof buffer - size_t(pos), f[i].c_str(), std::atoll(v[i].c_str()));
                else
                    std::snprintf(buffer + pos, sizeof buffer - size_t(pos), f[i].c_str(), v[i].c_str());
                // Advancing by the declared length is right only because no value is longer than
                // its field: a printf width pads but does not cut.
                pos += campos[i].longitud;
            }
            const QString registro = QString::fromLatin1(buffer, 500);
            QStringList cortes;
            pos = 0;
            for (const Campo& c : campos) {
                cortes << registro.mid(pos, c.longitud);
                pos += c.longitud;
            }
            total += registro.size() + cortes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_Motor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bucle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Read before the values are prepared, since it sets how many records they cover.
    g_registros = testing_support::TakeBenchmarkOption(argc, argv, "--registros=", g_registros);
    benchmark::Initialize(&argc, argv);
    // Must live until the benchmarks end: its destructor deletes the folder with the table that
    // BM_Motor opens.
    QTemporaryDir dir;
    g_ruta = QDir(dir.path()).filePath(QStringLiteral("FORMATOS.MDB"));
    crearTabla(g_ruta);
    prepararValores();
    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    // The times are looked up by the names of the registered functions, so renaming a benchmark
    // means changing its text here too.
    const double motor = registro.Seconds("BM_Motor");
    const double bucle = registro.Seconds("BM_Bucle");
    std::printf("\n%d registros de 500 caracteres\n", g_registros);
    // The ratio is the engine's time over the bare loop's: 1.2 s against 0.2 s prints 6.0. A loop
    // time of zero prints 0.0 instead of dividing by it.
    std::printf("formatos: %.3f s, %.3f s, razón %.1f\n", motor, bucle, bucle > 0 ? motor / bucle : 0.0);
    benchmark::Shutdown();
    return 0;
}
