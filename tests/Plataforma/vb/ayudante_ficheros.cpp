// Opens the file of its first argument for appending, prints each further argument as a line and
// kills itself without closing the file or ending normally, as a crash would.
#include "vb/NumberedFiles.h"

#include <QString>

#include <csignal>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int number = vb::FreeFile();
    vb::Open(QString::fromLocal8Bit(argv[1]), vb::FileMode::Append, number);
    for (int i = 2; i < argc; ++i)
        vb::PrintLine(number, QString::fromUtf8(argv[i]));
    ::kill(::getpid(), SIGKILL);
    return 3;
}
