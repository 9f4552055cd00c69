// Opens a database from a second process for the tests of exclusive opens, and writes to one as a
// second copy writing one transaction after another.
#include "dao/Dao.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>

namespace {

// Until its input has data or closes: transactions that take the write lock at their start, each
// inserting one row into DOC and holding the lock `ms` milliseconds, the next begun as soon as one
// has ended. Prints the number of each transaction once it has the lock, and "ERROR n" when one fails.
int Escribir(dao::Database& db, int ms)
{
    try {
        db.BeginTransImmediate();
        for (int n = 1;; ++n) {
            std::printf("%d\n", n);
            std::fflush(stdout);
            db.Execute(QStringLiteral("INSERT INTO [DOC] ([SECUENCIA]) VALUES (?)"), QVariantList{n});
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            struct pollfd entrada = {0, POLLIN, 0};
            const bool fin = ::poll(&entrada, 1, 0) > 0;
            db.CommitTrans();
            if (fin)
                return 0;
            db.BeginTransImmediate();
        }
    } catch (const vb::RuntimeError& e) {
        std::printf("ERROR %d\n", e.Number());
        std::fflush(stdout);
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const bool hold = std::strcmp(argv[1], "retener") == 0;
    const bool write = std::strcmp(argv[1], "escribir") == 0;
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
    if (write && number == 0)
        return Escribir(*db, std::atoi(argv[3]));
    if (hold && number == 0) {
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    }
    return 0;
}
