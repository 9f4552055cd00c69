#pragma once
// The build's program folder as the build laid it out: the programs keep their last job's files beside
// themselves ("TZK*": the print module's in MODIMP, the main program's in the program folder), so the
// tests run them in scratch copies of the folder and never write those files into the build's. A
// fixture that runs the print module takes a snapshot as it starts and checks at its end with
// Escritos(); files that were already there (from a hand run of the built program) count only when
// the test changed them. Header only.
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace testing_support {

class ProgramFolderGuard {
public:
    ProgramFolderGuard() : m_antes(Ficheros()) {}

    // The job files written or changed in the build's program folder since the snapshot, sorted.
    QStringList Escritos() const
    {
        QStringList escritos;
        const QHash<QString, QString> ahora = Ficheros();
        for (auto it = ahora.cbegin(); it != ahora.cend(); ++it)
            if (m_antes.value(it.key()) != it.value())
                escritos << it.key();
        escritos.sort();
        return escritos;
    }

private:
    // The job files of the program folder and of its MODIMP, by path, with their time and size.
    static QHash<QString, QString> Ficheros()
    {
        QHash<QString, QString> ficheros;
        const QDir programa(ProgramDir());
        for (const QString& carpeta : {programa.path(), programa.filePath(QStringLiteral("MODIMP"))})
            for (const QFileInfo& f :
                 QDir(carpeta).entryInfoList({QStringLiteral("TZK*")}, QDir::Files | QDir::Hidden | QDir::System))
                ficheros.insert(f.absoluteFilePath(), QString::number(f.lastModified().toMSecsSinceEpoch()) +
                                                          QLatin1Char('/') + QString::number(f.size()));
        return ficheros;
    }

    QHash<QString, QString> m_antes;
};

} // namespace testing_support
