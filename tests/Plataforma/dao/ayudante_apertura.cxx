// Opens a database from a second process for the tests of exclusive opens.
#include "dao/Dao.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const bool hold = std::strcmp(argv[1], "retener") == 0;
    const bool exclusive = std::strcmp(argv[3], "exclusiva") == 0;
    dao::DBEngine engine;
    dao::DatabasePtr db;
    int number = 0;
    try {
        db = engine.OpenDatabase(QString::fromLocal8Bit(argv[2]), exclusive, false);
    } catch (const vb::RuntimeError& e) {
        number = e.Number();
    }
    std::printf("%d\n", number);
    std::fflush(stdout);
    if (hold && number == 0) {
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    }
    return 0;
}
