// Holds a database open until its standard input ends: retener_bd <file> exclusiva|compartida.
// Writes "ABIERTA" once the database is open, or "ERROR <number>" when it cannot be opened.
#include "dao/Dao.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    dao::DBEngine motor;
    dao::DatabasePtr db;
    try {
        db = motor.OpenDatabase(QString::fromLocal8Bit(argv[1]), std::string(argv[2]) == "exclusiva", false);
    } catch (const vb::RuntimeError& e) {
        std::printf("ERROR %d\n", e.Number());
        std::fflush(stdout);
        return 1;
    }
    std::printf("ABIERTA\n");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);
    db->Close();
    return 0;
}
