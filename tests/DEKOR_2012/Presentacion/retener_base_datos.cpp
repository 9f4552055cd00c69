// A second copy of the program holding the user database: retener_base_datos <file> escritura|lectura
// <milliseconds>. "escritura" takes the write lock, "lectura" reads inside a transaction (so that no
// other connection can commit). Writes "RETENIDA" once held, holds it that long (0: until its
// standard input ends), then lets it go.
#include "dao/Dao.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    dao::DBEngine motor;
    dao::DatabasePtr db;
    try {
        db = motor.OpenDatabase(QString::fromLocal8Bit(argv[1]), false, false);
    } catch (const vb::RuntimeError& e) {
        std::printf("ERROR %d\n", e.Number());
        return 1;
    }
    const bool escritura = std::string(argv[2]) == "escritura";
    const char* sql = escritura ? "BEGIN IMMEDIATE" : "BEGIN; SELECT count(*) FROM OPERACIONES";
    if (sqlite3_exec(db->Handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::printf("ERROR %s\n", sqlite3_errmsg(db->Handle()));
        return 1;
    }
    std::printf("RETENIDA\n");
    std::fflush(stdout);
    const int ms = std::stoi(argv[3]);
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        std::string linea;
        std::getline(std::cin, linea);
    }
    sqlite3_exec(db->Handle(), "COMMIT", nullptr, nullptr, nullptr);
    db->Close();
    return 0;
}
