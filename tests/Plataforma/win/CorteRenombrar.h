#pragma once
// For tests that start a program with the rename watcher (corte_renombrar) preloaded: its
// environment, and what its log says about how a file was put in place.
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace corte_renombrar {

// The environment of a program run with the watcher: its log, and the rename to cut (0: none),
// counting only renames onto a path that holds `filtro` when given; with `tras` the process is killed
// right after that rename rather than at it.
inline QProcessEnvironment Entorno(const QString& biblioteca, const QString& registro, int cortar = 0,
                                   const QString& filtro = QString(), bool tras = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), biblioteca);
    // The sanitizer's runtime then no longer comes first among the libraries loaded.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("DEKOR_RENOMBRAR_REGISTRO"), registro);
    if (cortar > 0)
        env.insert(QStringLiteral("DEKOR_RENOMBRAR_CORTAR"), QString::number(cortar));
    else
        env.remove(QStringLiteral("DEKOR_RENOMBRAR_CORTAR"));
    if (tras)
        env.insert(QStringLiteral("DEKOR_RENOMBRAR_TRAS"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("DEKOR_RENOMBRAR_TRAS"));
    if (!filtro.isEmpty())
        env.insert(QStringLiteral("DEKOR_RENOMBRAR_FILTRO"), filtro);
    else
        env.remove(QStringLiteral("DEKOR_RENOMBRAR_FILTRO"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// "dev:ino" of the entry itself, as the log writes it; "" when it does not exist.
inline QString Identidad(const QString& ruta)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(static_cast<qulonglong>(st.st_dev)).arg(static_cast<qulonglong>(st.st_ino));
}

inline QStringList Lineas(const QString& registro)
{
    QFile f(registro);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Success when the log shows every rename onto `destino` preceded by a sync of the renamed file and
// followed by a sync of the folder `carpeta`, and at least one such rename.
inline testing::AssertionResult PuestoDuradero(const QString& registro, const QString& destino,
                                               const QString& carpeta)
{
    const QStringList lineas = Lineas(registro);
    const QString sincronizarCarpeta = QStringLiteral("fsync ") + Identidad(carpeta);
    int renombres = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        const QStringList campos = lineas[i].split(QLatin1Char(' '));
        if (campos.size() < 3 || campos[0] != QLatin1String("rename") ||
            lineas[i].section(QLatin1Char(' '), 2) != destino)
            continue;
        ++renombres;
        if (!lineas.mid(0, i).contains(QStringLiteral("fsync ") + campos[1]))
            return testing::AssertionFailure() << "no sync of the file before line " << i + 1 << ": "
                                               << lineas.join(QLatin1Char('\n')).toStdString();
        if (!lineas.mid(i + 1).contains(sincronizarCarpeta))
            return testing::AssertionFailure() << "no sync of the folder after line " << i + 1 << ": "
                                               << lineas.join(QLatin1Char('\n')).toStdString();
    }
    if (renombres == 0)
        return testing::AssertionFailure() << "no rename onto " << destino.toStdString() << ": "
                                           << lineas.join(QLatin1Char('\n')).toStdString();
    return testing::AssertionSuccess();
}

} // namespace corte_renombrar
