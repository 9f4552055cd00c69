// Reads the errors file of its argument as it stands, with the file's writer still holding it open,
// and prints the code and the kind of each line, one a line.
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly))
        return 3;
    QTextStream out(stdout);
    for (const QByteArray& linea : f.readAll().split('\n')) {
        if (linea.trimmed().isEmpty())
            continue;
        if (!linea.endsWith('\r'))
            return 4; // a line without its end: not written whole
        // Format "ERROR": the code at 43, the kind at 47 (from 1).
        out << QString::fromLatin1(linea.mid(42, 3)) << ' ' << QString::fromLatin1(linea.mid(46, 5)).trimmed() << '\n';
    }
    return 0;
}
