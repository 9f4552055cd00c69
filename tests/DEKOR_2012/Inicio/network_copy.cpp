// A running copy of the program as network mode sees it, for tests that start several:
//   inicio_network_copy <program folder> <users folder> <network file>
// Obeys one command a line on its standard input, fields separated by tabs, and answers each with
// one line on its standard output:
//   init                 -> "true<TAB>Usuario_0001.TXT" or "false<TAB>"  (takes a slot)
//   shared | exclusive   -> "true" or "false"                          (connects)
//   lock<TAB>OBJ<TAB>VAL -> "true<TAB>" or "false<TAB>" + strUsuarioenLinea
//   unlock<TAB>OBJ<TAB>VAL -> "done"
//   user                 -> the user name
// The end of its input ends the copy normally (the manager gives up its slot); boxes go to the
// standard error.
#include "Inicio/clsGestorRed.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Answer(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QString Bool(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QString usersFolder = QString::fromLocal8Bit(argv[2]);
    DEKOR_2012_Inicio::clsGestorRed red(QString::fromLocal8Bit(argv[1]));
    red.strBD_RED = QString::fromLocal8Bit(argv[3]);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
        const QString& what = f[0];
        const QString a = f.value(1);
        const QString b = f.value(2);
        if (what == QLatin1String("init")) {
            const bool ok = red.booInicializar(usersFolder);
            Answer(Bool(ok) + QLatin1Char('\t') + red.UserName());
        } else if (what == QLatin1String("shared")) {
            Answer(Bool(red.booConectarAccesoCompartido()));
        } else if (what == QLatin1String("exclusive")) {
            Answer(Bool(red.booConectarAccesoExclusivo()));
        } else if (what == QLatin1String("lock")) {
            const bool ok = red.booBloquear(a, b);
            Answer(Bool(ok) + QLatin1Char('\t') + red.strUsuarioenLinea);
        } else if (what == QLatin1String("unlock")) {
            red.Desbloquear(a, b);
            Answer(QStringLiteral("done"));
        } else if (what == QLatin1String("user")) {
            Answer(red.UserName());
        } else {
            Answer(QStringLiteral("unknown"));
        }
    }
    return 0;
}
