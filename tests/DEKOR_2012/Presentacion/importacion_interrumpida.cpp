// Plays an import that dies half-way: with the program's globals on the reference database and the
// user database given, it imports a declarant line with replacement and then operation lines, and
// kills itself after storing the number of operations given, before the declaration is complete.
// Usage: importacion_interrumpida REFERENCE USERDB NIF OPERATIONS
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "GlobalesImportador.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Presentacion/clsImportador.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using testing_support::Valores;

int Fallo(const char* que)
{
    std::fprintf(stderr, "importacion_interrumpida: %s\n", que);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return Fallo("usage: REFERENCE USERDB NIF OPERATIONS");
    const QString referencia = args[1], usuario = args[2], nif = args[3];
    const int operaciones = args[4].toInt();

    if (const char* paso = testing_support::CrearGlobalesImportador(referencia, usuario))
        return Fallo(paso);
    VarGlobal::Globals& g = VarGlobal::Instance();

    auto imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
    imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
    imp->AntesDeImportar(nullptr);
    const auto declarante = Valores({{"K_28", nif},
                                     {"K_29", QStringLiteral("PEÑA O'NEILL SL")},
                                     {"K_25", QStringLiteral("2013")},
                                     {"K_26", QStringLiteral("1T")},
                                     {"K_31", QStringLiteral("ANE")},
                                     {"K_30", QStringLiteral("944000000")}});
    vb::Collection datos, vacia, errores;
    datos.Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
    bool siguiente = false;
    imp->booIMPORTAR(datos, QStringLiteral("DECLARANTE"), vacia, QStringLiteral("OPERACION"), siguiente, true, true,
                     errores);
    for (int i = 1; i <= operaciones + 1; ++i) {
        if (i > operaciones) {
            // What this import has stored so far, as its own connection sees it.
            vb::Collection filas;
            g.objBDEscritura->booRecuperarDatosSQL(
                QStringLiteral("SELECT COUNT(*) FROM [OPERACIONES] WHERE [NOMBRE] = 'NUEVA'"), filas);
            std::printf("%s\n", qPrintable(filas.ItemCollection(1)->ItemText(1)));
            std::fflush(nullptr);
            ::kill(::getpid(), SIGKILL); // dies between two operations of the declaration
        }
        vb::Collection linea;
        linea.Add(vb::ToVariant(Valores({{"K_44", nif},
                                         {"K_45", QStringLiteral("DE")},
                                         {"K_46", QStringLiteral("1366959%1").arg(i, 2, 10, QLatin1Char('0'))},
                                         {"K_47", QStringLiteral("NUEVA")},
                                         {"K_48", QStringLiteral("E")},
                                         {"K_85", QStringLiteral("100")}})),
                  QStringLiteral("OPERACION"));
        linea.Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
        imp->booIMPORTAR(linea, QStringLiteral("OPERACION"), vacia, QStringLiteral("OPERACION"), siguiente, true, true,
                         errores);
    }
    return Fallo("still alive");
}
