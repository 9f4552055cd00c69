// A second process for the tests: "ayudante <folder>" takes a numbered file (prefix "Usuario_",
// eight characters of name, ".TXT") in the folder, prints its path and holds it until its standard
// input ends; the file is deleted when it ends.
#include "DKLIB_VAL7/clsFicheroUnico.h"

#include <cstdio>

using namespace DKLIB_VAL7;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    clsFicheroUnico unico;
    const QString ruta =
        unico.strCrear(QString::fromLocal8Bit(argv[1]), QStringLiteral("Usuario_"), 12, QStringLiteral("TXT"), 1);
    std::printf("%s\n", ruta.toLocal8Bit().constData());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return ruta.isEmpty() ? 1 : 0;
}
