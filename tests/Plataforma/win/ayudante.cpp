// A second process for the tests:
//   ayudante args <file> [arguments...]   writes its own path and each argument, one a line, to <file>
//   ayudante temporales <folder> <n>      asks for n temporary names and prints them
//   ayudante esperar <ms>                 ends after that many milliseconds
//   ayudante bloquear <file>              locks the file (waiting for it), prints BLOQUEADO and
//                                         holds the lock until its standard input ends
//   ayudante intentar <file>              tries to lock the file and prints SI or NO
//   ayudante ini <file> <prefix> <n>      writes the keys <prefix>1 to <prefix>n into section S of
//                                         the INI file and prints how many writes answered True
//   ayudante sustituir <source> <target>  puts the source in place of the target durably and prints
//                                         OK or the reason
//   ayudante escribir <target> <text>     writes the text in place of the target (a staged file) and
//                                         prints OK or NO
//   ayudante escenificar <target>         stages a file for the target, prints its temporary name and
//                                         waits for its standard input to end (a test kills it there)
#include "win/FileLock.h"
#include "win/Folders.h"
#include "win/ProfileIni.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const char* what = argv[1];
    if (std::strcmp(what, "args") == 0 && argc >= 3) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (!out.open(QIODevice::WriteOnly))
            return 3;
        out.write(QFile::encodeName(QFile::symLinkTarget("/proc/self/exe")) + "\n");
        for (int i = 3; i < argc; ++i)
            out.write(QByteArray(argv[i]) + "\n");
        return 0;
    }
    if (std::strcmp(what, "temporales") == 0 && argc == 4) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const int n = std::atoi(argv[3]);
        for (int i = 0; i < n; ++i) {
            const QString name = win::TempFileName(folder, "TZK", 0);
            if (name.isEmpty())
                return 4;
            std::printf("%s\n", name.toLocal8Bit().constData());
        }
        return 0;
    }
    if (std::strcmp(what, "esperar") == 0 && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (std::strcmp(what, "bloquear") == 0 && argc == 3) {
        win::FileLock lock;
        if (!lock.Lock(QString::fromLocal8Bit(argv[2])))
            return 5;
        std::printf("BLOQUEADO\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (std::strcmp(what, "intentar") == 0 && argc == 3) {
        win::FileLock lock;
        std::printf(lock.TryLock(QString::fromLocal8Bit(argv[2])) ? "SI\n" : "NO\n");
        return 0;
    }
    if (std::strcmp(what, "ini") == 0 && argc == 5) {
        const QString file = QString::fromLocal8Bit(argv[2]);
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        const int n = std::atoi(argv[4]);
        int written = 0;
        for (int i = 1; i <= n; ++i)
            written += win::WriteProfileString(file, "S", prefix + QString::number(i), QString::number(i)) ? 1 : 0;
        std::printf("%d\n", written);
        return 0;
    }
    if (std::strcmp(what, "sustituir") == 0 && argc == 4) {
        QString error;
        const bool ok = win::ReplaceFileDurably(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), &error);
        std::printf("%s\n", ok ? "OK" : error.toLocal8Bit().constData());
        return 0;
    }
    if (std::strcmp(what, "escribir") == 0 && argc == 4) {
        const QByteArray text(argv[3]);
        const bool ok = win::WriteFileInPlaceOf(QString::fromLocal8Bit(argv[2]),
                                                [&](QFile& out) { return out.write(text) == text.size(); });
        std::printf("%s\n", ok ? "OK" : "NO");
        return 0;
    }
    if (std::strcmp(what, "escenificar") == 0 && argc == 3) {
        auto* staged = new win::StagedFile; // never released: the process is killed holding it
        if (!staged->Create(QString::fromLocal8Bit(argv[2])))
            return 1;
        staged->File().write("datos fiscales");
        staged->File().flush();
        std::printf("%s\n", QFile::encodeName(staged->TemporaryPath()).constData());
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    return 2;
}
