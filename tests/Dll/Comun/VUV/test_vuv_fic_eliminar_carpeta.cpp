// Deleting a folder tree: sub-folders depth first, links removed as links and never entered, the
// folder's own files kept when asked, and a file that cannot be deleted stopping it with its box.
#include "Comun/VUV_FIC.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "support/Undeletable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Creates the missing parent folders before opening, so one relative path such as "S1/S11/c.txt"
// builds every level above it. A failed ASSERT_ here only leaves this helper, not the test that
// called it.
void Fichero(const QString& ruta, const QByteArray& datos = "x")
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).absolutePath()));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(datos), datos.size());
}

// A tree "arbol" with files at every level, a read-only file, a hidden file and folder, and links
// to a folder and a file that lie outside it, in "fuera".
struct Arbol {
    // Must stay the first member: raiz and fuera are initialised from it, in declaration order.
    ScratchDir dir;
    QString raiz = dir.file(QStringLiteral("arbol"));
    QString fuera = dir.file(QStringLiteral("fuera"));

    // The links are checked with EXPECT_ because the fatal ASSERT_ macros cannot be used in a
    // constructor.
    Arbol()
    {
        for (const char* f : {"a.txt", "S1/b.txt", "S1/S11/c.txt", "S1/S11/.oculto", "S2/d.MDB", ".oculta/e.txt"})
            Fichero(raiz + QLatin1Char('/') + QString::fromUtf8(f));
        // Made read-only only after Fichero has written it; the other way round the open for
        // writing could fail.
        QFile::setPermissions(raiz + QStringLiteral("/S2/d.MDB"), QFileDevice::ReadOwner);
        Fichero(fuera + QStringLiteral("/guardado.txt"), "fuera");
        EXPECT_TRUE(QFile::link(fuera, raiz + QStringLiteral("/S1/enlace")));
        EXPECT_TRUE(QFile::link(fuera + QStringLiteral("/guardado.txt"), raiz + QStringLiteral("/enlace.txt")));
    }
    // True only if the outside file can be read, still holds its text and is the sole entry of its
    // folder. Deleting through either link would break the first check, and a stray file, even a
    // hidden one, the last.
    bool FueraIntacta() const
    {
        QFile f(fuera + QStringLiteral("/guardado.txt"));
        return f.open(QIODevice::ReadOnly) && f.readAll() == "fuera" &&
               QDir(fuera).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() == 1;
    }
};

} // namespace

TEST(VUV_FIC_booEliminarCarpeta, DeletesTheWholeTreeAndOnlyTheLinksOfWhatLiesOutside)
{
    MessageRecorder rec;
    Arbol a;
    EXPECT_TRUE(VUV_FIC::booEliminarCarpeta(a.raiz, true));
    EXPECT_FALSE(QFileInfo::exists(a.raiz));
    EXPECT_TRUE(a.FueraIntacta());
    // No box was expected, so a count of 0 means the whole deletion ran silently, the read-only
    // file included.
    EXPECT_EQ(rec.Count(), 0);
}

TEST(VUV_FIC_booEliminarCarpeta, WithoutFilesTheSubFoldersGoAndTheFolderStaysWithItsFiles)
{
    MessageRecorder rec;
    Arbol a;
    // The box is registered before the call that shows it.
    rec.Expect(QStringLiteral("No se pudo borrar la carpeta '") + a.raiz + QLatin1Char('\''), vb::vbOK, QString());
    EXPECT_FALSE(VUV_FIC::booEliminarCarpeta(a.raiz, false));
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Last().style, vb::vbCritical);
    // QDir::System also lists broken links, so nothing left behind goes unseen. The hidden folder
    // .oculta must be gone too, while the link enlace.txt counts as one of the folder's own files.
    EXPECT_EQ(QDir(a.raiz).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("enlace.txt")}));
    EXPECT_TRUE(a.FueraIntacta());
}

TEST(VUV_FIC_booEliminarCarpeta, AFileThatCannotBeDeletedIsNamedAndTheFolderStays)
{
    MessageRecorder rec;
    Arbol a;
    const QString atascado = a.raiz + QStringLiteral("/S1/S11/c.txt");
    {
        // The inner block ends the life of bloqueo before the last checks and before the tree in a
        // is destroyed.
        testing_support::Undeletable bloqueo(atascado);
        rec.Expect(QStringLiteral("No se pudo borrar el fichero '") + atascado + QLatin1Char('\''), vb::vbOK,
                   QString());
        EXPECT_FALSE(VUV_FIC::booEliminarCarpeta(a.raiz, true));
        rec.VerifyAllShown();
        EXPECT_EQ(rec.Last().style, vb::vbCritical);
    }
    // One box for the file alone: S11, S1 and the root also stay, but add no boxes of their own.
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_TRUE(QFileInfo::exists(atascado));
    // The root's own files come after its sub-folders, so a failure down in S11 leaves a.txt
    // untouched.
    EXPECT_TRUE(QFileInfo::exists(a.raiz + QStringLiteral("/a.txt")));
    EXPECT_TRUE(a.FueraIntacta());
}

TEST(VUV_FIC_booEliminarCarpeta, AMissingFolderOrALinkToOneIsNotDeleted)
{
    MessageRecorder rec;
    Arbol a;
    const QString enlace = a.dir.file(QStringLiteral("enlace_arbol"));
    ASSERT_TRUE(QFile::link(a.fuera, enlace));
    // A missing path, an empty one and a link to a folder all answer false without a box, which
    // the final count of 0 confirms.
    EXPECT_FALSE(VUV_FIC::booEliminarCarpeta(a.dir.file(QStringLiteral("no_existe")), true));
    EXPECT_FALSE(VUV_FIC::booEliminarCarpeta(QString(), true));
    EXPECT_FALSE(VUV_FIC::booEliminarCarpeta(enlace, true));
    // isSymLink looks at the link itself, so this shows that the link survived and not merely its
    // target.
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_TRUE(a.FueraIntacta());
    EXPECT_EQ(rec.Count(), 0);
}
