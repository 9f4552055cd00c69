// Plays a second copy of the program importing into the same user database at the same time as
// another: with the program's globals on the reference database and the user database given, it
// imports DECLARATIONS declarations of OPERATIONS operations each, one transaction per declaration
// as the import wizard stores them. It writes "LISTA" once ready and starts when a line arrives on
// its standard input; at the end it writes the number of lines the import listed as not stored.
// Usage: importacion_simultanea REFERENCE USERDB FIRST DECLARATIONS OPERATIONS
// The declarants' NIFs are the DNIs of the numbers FIRST, FIRST + 1 ...
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "GlobalesImportador.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Presentacion/clsImportador.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

using testing_support::Valores;

int Fallo(const char* que)
{
    std::fprintf(stderr, "importacion_simultanea: %s\n", que);
    return 2;
}

// The DNI of the number: eight digits and their letter.
QString Dni(int n)
{
    static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QString::number(n).rightJustified(8, QLatin1Char('0')) + QLatin1Char(kLetras[n % 23]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return Fallo("usage: REFERENCE USERDB FIRST DECLARATIONS OPERATIONS");
    const QString referencia = args[1], usuario = args[2];
    const int primero = args[3].toInt(), declaraciones = args[4].toInt(), operaciones = args[5].toInt();

    if (const char* paso = testing_support::CrearGlobalesImportador(referencia, usuario))
        return Fallo(paso);

    auto imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
    imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
    std::printf("LISTA\n");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);

    imp->AntesDeImportar(nullptr);
    vb::Collection vacia, errores;
    bool siguiente = false;
    for (int d = 0; d < declaraciones; ++d) {
        const QString nif = Dni(primero + d);
        const auto declarante = Valores({{"K_28", nif},
                                         {"K_29", QStringLiteral("DECLARANTE %1 SL").arg(primero + d)},
                                         {"K_25", QStringLiteral("2013")},
                                         {"K_26", QStringLiteral("1T")},
                                         {"K_31", QStringLiteral("ANE")},
                                         {"K_30", QStringLiteral("944000000")}});
        vb::Collection datos;
        datos.Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
        imp->booIMPORTAR(datos, QStringLiteral("DECLARANTE"), vacia, QStringLiteral("OPERACION"), siguiente, false,
                         true, errores);
        for (int i = 1; i <= operaciones; ++i) {
            vb::Collection op;
            op.Add(vb::ToVariant(Valores({{"K_44", nif},
                                          {"K_45", QStringLiteral("DE")},
                                          {"K_46", QString::number(100000000 + i)},
                                          {"K_47", QStringLiteral("OPERADOR %1").arg(i)},
                                          {"K_48", QStringLiteral("E")},
                                          {"K_85", QStringLiteral("100")}})),
                   QStringLiteral("OPERACION"));
            op.Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
            // The file's last line stores its declaration.
            const bool ultima = d + 1 == declaraciones && i == operaciones;
            imp->booIMPORTAR(op, QStringLiteral("OPERACION"), vacia, ultima ? QString() : QStringLiteral("OPERACION"),
                             siguiente, false, true, errores);
        }
    }
    imp.reset();
    std::printf("%d\n", errores.Count());
    std::fflush(stdout);
    DEKOR_MAIN::LiberarObjetosGlobales();
    return 0;
}
