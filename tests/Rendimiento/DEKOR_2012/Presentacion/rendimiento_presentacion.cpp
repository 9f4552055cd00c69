// The presentation run from the declaration form over one declaration of --operaciones=N valid
// operations (10,000 unless given), as an Internet filing: the print options accepted at once, the
// declaration loaded and validated, the data file written, the parameter file, and a print module
// that exits at once (its job then counts as not completed: nothing is stamped). Offscreen, with the
// globals as start-up makes them over the shipped reference database. Goal: under 1 s at 10,000.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_DEZI/Formularios/F_IMPRESORA.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsGestorValidar349.h"
#include "GlobalesRendimiento.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Presentacion/ClsPresentacion.h"
#include "dao/Dao.h"
#include "forms/Controls.h"
#include "forms/Printer.h"
#include "support/BenchmarkTimes.h"
#include "support/CajasAlError.h"
#include "vb/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_operaciones = 10000;
const QString kNif = QStringLiteral("12345678Z");

bool booCrearGlobales(const QString& referencia, const QString& usuario)
{
    VarGlobal::Globals& g = VarGlobal::Instance();
    if (!booCrearGlobalesReferencia(referencia))
        return false;
    g.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
    if (!g.objProcesadorFicheros->booFormatos_Cargar(g.objBDLectura->Dtb, QStringLiteral("MI_FORMATO_ENTRADA")))
        return false;
    g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
    return g.objBDEscritura->booConectar(usuario, false, false, 2013);
}

vb::CollectionPtr Instancia(const char* objeto, std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    auto& gestor = *VarGlobal::Instance().objGestorObjetos;
    vb::CollectionPtr i = vb::Collection::New();
    gestor.booCrearObjeto(QString::fromUtf8(objeto), *i);
    for (const auto& [propiedad, valor] : valores)
        gestor.AsignarValor(QString::fromUtf8(objeto), QString::fromUtf8(propiedad), valor, *i);
    return i;
}

// The declaration form's selection: its declarant and declaration.
vb::Collection Formulario()
{
    vb::Collection datos;
    datos.Add(vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kNif}})), QStringLiteral("DECLARANTE"));
    datos.Add(vb::ToVariant(Instancia("DECLARACION", {{"EJERCICIO", qint32(2013)},
                                                      {"COD_PERIODO", QStringLiteral("1T")},
                                                      {"SECUENCIA", qint32(1)},
                                                      {"CAMBIO_PERIODO", QString()}})),
              QStringLiteral("DECLARACION"));
    return datos;
}

// The declarant, its declaration through the record class, and N valid operations with German VAT
// numbers of nine digits.
bool booCrearDeclaracion(int n)
{
    auto& db = *VarGlobal::Instance().objBDEscritura->Dtb;
    db.Execute(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, 'GARCIA LOPEZ JUAN')"), {kNif});
    db.Execute(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF], [TIPO_CON]) VALUES (?, 'D')"), {kNif});
    vb::Collection datos = Formulario();
    DEKOR_2012_Datos::clsDeclaracion d;
    if (!d.booMEM_BAS(datos, kNif, 0, QString(), 0, true, QStringLiteral("C")))
        return false;
    sqlite3* h = db.Handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO OPERACIONES (NIF_DECL, EJER_DECL, PERIODO_DECL, SECUENCIA, COD_PAIS, NIF_COM, "
                       "CLAVE, NOMBRE, BASE_IMP, MARCA) VALUES ('12345678Z', 2013, '1T', 1, 'DE', ?1, 'E', ?2, ?3, ' ')",
                       -1, &st, nullptr);
    for (int i = 0; i < n; ++i) {
        const std::string nif = std::to_string(100000000 + i);
        const std::string nombre = "OPERADOR " + std::to_string(i) + " GMBH";
        sqlite3_bind_text(st, 1, nif.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, nombre.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 3, sqlite3_int64(1000 + i) * 10000);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString g_programa;

// Accepts the print options as soon as they show; closes any other window the run opens.
void Vigilar(QTimer& t)
{
    QObject::connect(&t, &QTimer::timeout, [] {
        for (forms::Form* f : forms::Form::Forms()) {
            if (!f->IsVisible())
                continue;
            if (auto* opciones = dynamic_cast<DKLIB_DEZI_Formularios::F_IMPRESORA*>(f))
                opciones->cmd(0).Button()->click();
        }
    });
    t.start(5);
}

void BM_Presentacion(benchmark::State& state)
{
    DEKOR_2012_Presentacion::ClsPresentacion presentacion;
    QTimer vigilancia;
    Vigilar(vigilancia);
    for (auto _ : state) {
        vb::Collection formulario = Formulario();
        QString tipo = QStringLiteral("I");
        bool refresh = false;
        benchmark::DoNotOptimize(presentacion.booRealizarPresentacion(formulario, tipo, refresh, nullptr));
    }
    state.counters["operaciones"] = g_operaciones;
}

BENCHMARK(BM_Presentacion)->Unit(benchmark::kMillisecond);

int LineasDe(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    g_operaciones = testing_support::TakeBenchmarkOption(argc, argv, "--operaciones=", g_operaciones);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The one box a run shows: the print module's job, which exits at once, is not completed. Any
    // other box is a fault of the run.
    auto cajas = std::make_unique<testing_support::CajasAlError>(
        QStringList{QStringLiteral("El trabajo del módulo de impresión no ha terminado correctamente.")});
    const testing_support::CajasAlError* otrasCajas = cajas.get();
    vb::SetMessageService(std::move(cajas));
    forms::SetPrinterProvider(std::make_unique<forms::RecordingPrinterProvider>(QStringList{"LASER"}));

    // A program folder of its own: the reference database and a print module that exits at once.
    QTemporaryDir dir;
    g_programa = QDir(dir.path()).filePath(QStringLiteral("programa"));
    QDir().mkpath(g_programa + QStringLiteral("/MODIMP"));
    const QString referencia = QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("REZIRE12.DOZ"));
    QFile::link(referencia, g_programa + QStringLiteral("/REZIRE12.DOZ"));
    {
        QFile modulo(g_programa + QStringLiteral("/MODIMP/DKPRN"));
        modulo.open(QIODevice::WriteOnly);
        modulo.write("#!/bin/sh\nexit 0\n");
        modulo.close();
        modulo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString usuario = QDir(dir.path()).filePath(QStringLiteral("ZEZUVI12.MDB"));
    QFile::copy(QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("ZEZUVI12VB.MDB")), usuario);
    QFile(usuario).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!booCrearGlobales(referencia, usuario)) {
        std::fprintf(stderr, "No se han podido crear los objetos globales.\n");
        return 1;
    }
    VarGlobal::Instance().strRutaAplicacion = g_programa;
    VarGlobal::Instance().strCarpetaTrabajo = dir.path();
    std::printf("Creando la declaración de %d operaciones...\n", g_operaciones);
    if (!booCrearDeclaracion(g_operaciones)) {
        std::fprintf(stderr, "No se ha podido crear la declaración.\n");
        return 1;
    }

    testing_support::BenchmarkTimes registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    // The run must have reached the data file: records "1" and "8" and one "2" per operation.
    const int lineas = LineasDe(g_programa + QStringLiteral("/TZKDAT.TXT"));
    int rc = 0;
    if (lineas != g_operaciones + 2) {
        std::fprintf(stderr, "El fichero de datos tiene %d líneas; se esperaban %d.\n", lineas, g_operaciones + 2);
        rc = 1;
    }
    if (otrasCajas->Cajas() > 0) {
        std::fprintf(stderr, "%d cajas, la primera: %s\n", otrasCajas->Cajas(), qPrintable(otrasCajas->Primera()));
        rc = 1;
    }
    if (registro.Seconds("BM_Presentacion") > 0)
        std::printf("presentación: %.3f s (%d operaciones)\n", registro.Seconds("BM_Presentacion"), g_operaciones);
    VarGlobal::Globals& g = VarGlobal::Instance();
    g.objBDEscritura->CerrarBD();
    g.objBDLectura->CerrarBD();
    g = VarGlobal::Globals{};
    benchmark::Shutdown();
    return rc;
}
