// Saving backups: the file's layout read back by hand and by StormLib, the chooser's answers, the
// overwrite question, compression failures, and a save whose check fails keeping the older backup.
#include "CopiaFixture.h"
#include "support/FileSizeLimit.h"
#include "support/StormLibJudge.h"
#include "vb/Clock.h"
#include "win/SafeFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <sys/stat.h>

using namespace gcs_tests;
using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

class GuardarCopia : public CopiaFixture {
protected:
    // The clock is shared by the whole test program, so a test that fixes the time must hand it
    // back. TearDown runs even when an assertion ends the body early, which a reset at the end of
    // the test would not.
    void TearDown() override { vb::SetNow(QDateTime()); }
};

} // namespace

// Checks the layout byte by byte with one file saved. The fixed part is 10 + 40 + 12 + 10 + 40 + 6
// + 2 = 120 bytes, and one entry adds 30 + 15 + 9 + 9 + 2 = 65, hence 185. The fields are text,
// left-justified and padded with blanks.
TEST_F(GuardarCopia, OneFileGivesA185ByteHeaderAndABodyStormLibRestores)
{
    MessageRecorder rec;
    // Date and time go into the header, so they are fixed here to let the fields at 50 and 62 be
    // compared as whole strings.
    vb::SetNow(QDateTime(QDate(2013, 12, 15), QTime(12, 7, 54)));
    // A fatal assertion inside a helper returns from the helper alone; this wrapper ends the test
    // too, so the reads below don't run on a backup that was not made.
    ASSERT_NO_FATAL_FAILURE(Salvar());
    const QByteArray fichero = ReadBytes(copia);
    const QByteArray original = ReadBytes(baseDatos);
    // With at least one byte of body, the slices below lie inside the file and the compressed size
    // worked out from it is above zero.
    ASSERT_GT(fichero.size(), 185);
    EXPECT_EQ(fichero.left(10), QByteArray("185       "));
    EXPECT_EQ(fichero.mid(118, 2), QByteArray("\r\n"));
    EXPECT_EQ(fichero.mid(10, 40), QByteArray("LMV_702_2013").leftJustified(40, ' '));
    EXPECT_EQ(fichero.mid(50, 12), QByteArray("15/12/2013  "));
    EXPECT_EQ(fichero.mid(62, 10), QByteArray("12:07:54  "));
    EXPECT_EQ(fichero.mid(72, 40), QByteArray("Comentario").leftJustified(40, ' '));
    EXPECT_EQ(fichero.mid(112, 6), QByteArray("1     "));
    // The entry starts where the fixed part ends: folder (30), name (15), compressed size (9),
    // original size (9) and a line end (2). The folder is blank for a file that lies directly in
    // the working folder.
    const QByteArray entrada = fichero.mid(120, 65);
    EXPECT_EQ(entrada.left(30), QByteArray(30, ' '));
    EXPECT_EQ(entrada.mid(30, 15), QByteArray("ZEZUVI12.MDB   "));
    // With a single file its body runs from byte 185 to the end, so the rest of the file is the
    // compressed size that the entry must state.
    const qint64 comprimido = fichero.size() - 185;
    EXPECT_EQ(entrada.mid(45, 9), QByteArray::number(comprimido).leftJustified(9, ' '));
    EXPECT_EQ(entrada.mid(54, 9), QByteArray::number(original.size()).leftJustified(9, ' '));
    EXPECT_EQ(entrada.right(2), QByteArray("\r\n"));
    // StormLib unpacks the body independently of the code under test, so a fault shared by our own
    // packing and unpacking could not hide here.
    const auto restaurado = testing_support::StormExplode(fichero.mid(185), original.size());
    ASSERT_TRUE(restaurado.has_value());
    // Compared as a bool so that a mismatch does not print two whole databases.
    EXPECT_TRUE(*restaurado == original);
    EXPECT_EQ(guardar->llamadas, QStringList{"C|" + trabajo.path() + "|Copia Seguridad 349 2013"});
    // The pointer changes exactly twice, to 11 for the work and back to 0; a path that forgot to
    // restore it would end the list at 11.
    EXPECT_EQ(puntero->historia, (QList<int>{11, 0}));
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_TRUE(Temporales().isEmpty());
    // The backup is alone in its folder, so no working file was left beside it.
    EXPECT_EQ(Entradas(destino.path()), QStringList{"Copia Seguridad 349 2013.TZK"});
}

// Two entries make a header of 120 + 2 * 65 = 250 bytes, and none leaves the bare 120. The second
// block saves over the file of the first, which is why the overwrite question belongs to it.
TEST_F(GuardarCopia, TwoFilesInOrderAndNoneAtAll)
{
    MessageRecorder rec;
    ASSERT_TRUE(QDir(trabajo.path()).mkpath(QStringLiteral("DATOS")));
    WriteBytes(trabajo.file(QStringLiteral("DATOS/Segundo.dat")), QByteArray(5000, 'b'));
    {
        auto g = Gestor();
        QString sub1, nombre1 = QStringLiteral("ZEZUVI12.MDB");
        QString sub2 = QStringLiteral("DATOS"), nombre2 = QStringLiteral("Segundo.dat");
        ASSERT_TRUE(g->booAgregarFichero(sub1, nombre1));
        ASSERT_TRUE(g->booAgregarFichero(sub2, nombre2));
        QString fichero;
        // Starts as the opposite of the expected answer, so the check below proves that booSalvar
        // wrote it.
        bool cancelado = true;
        EXPECT_TRUE(g->booSalvar(fichero, cancelado));
        EXPECT_FALSE(cancelado);
        const QByteArray f = ReadBytes(copia);
        EXPECT_EQ(f.left(10), QByteArray("250       "));
        EXPECT_EQ(f.mid(112, 6), QByteArray("2     "));
        EXPECT_EQ(f.mid(120, 45), QByteArray(30, ' ') + QByteArray("ZEZUVI12.MDB   "));
        EXPECT_EQ(f.mid(185, 45), QByteArray("DATOS").leftJustified(30, ' ') + QByteArray("Segundo.dat    "));
        // The compressed sizes sit 45 bytes into their entries: 120 + 45 = 165 for the first and
        // 185 + 45 = 230 for the second.
        const qint64 primero = f.mid(165, 9).trimmed().toLongLong();
        const qint64 segundo = f.mid(230, 9).trimmed().toLongLong();
        // Bodies follow the header with no gap or trailer, so the header and the two sizes must
        // add up to the file's length.
        EXPECT_EQ(250 + primero + segundo, f.size());
        // Nothing in the file marks where a body begins: the second starts at 250 plus the
        // compressed size of the first. Unpacking it there proves that bodies and entries keep the
        // same order.
        const auto b = testing_support::StormExplode(f.mid(250 + primero), 5000);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(*b, QByteArray(5000, 'b'));
    }
    {
        rec.Expect(QStringLiteral("El fichero ya existe"), vb::vbYes, QStringLiteral("Ostelmark"));
        // A new manager starts with an empty list; the two files given to the earlier one do not
        // carry over.
        auto g = Gestor();
        QString fichero;
        bool cancelado = true;
        // Saving with no files is a success, not a refusal: the result is a header with a count of
        // 0 and no entries or bodies.
        EXPECT_TRUE(g->booSalvar(fichero, cancelado));
        const QByteArray f = ReadBytes(copia);
        EXPECT_EQ(f.size(), 120);
        EXPECT_EQ(f.left(10), QByteArray("120       "));
        EXPECT_EQ(f.mid(112, 8), QByteArray("0     \r\n"));
    }
    // The recorder spans both blocks, so the single box is the question of the second one and the
    // first save was silent.
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_TRUE(Temporales().isEmpty());
}

// Giving up is not a failure: booSalvar returns true and reports it through `cancelado`. The path
// tells the two cases apart: a cancelled chooser leaves it as it was, while a No to the question
// leaves the chosen path in it.
TEST_F(GuardarCopia, CancelledChooserOrAnsweringNoWritesNothing)
{
    QString sub, nombre = QStringLiteral("ZEZUVI12.MDB");
    {
        MessageRecorder rec;
        guardar->aceptar = false;
        auto g = Gestor();
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
        // A recognisable value shows that the cancelled call does not touch the path, not even to
        // empty it.
        QString fichero = QStringLiteral("antes");
        bool cancelado = false;
        EXPECT_TRUE(g->booSalvar(fichero, cancelado));
        EXPECT_TRUE(cancelado);
        EXPECT_EQ(fichero, QStringLiteral("antes"));
        EXPECT_TRUE(Entradas(destino.path()).isEmpty());
        // The pointer never changed, so the choice is made before the busy pointer is set.
        EXPECT_TRUE(puntero->historia.isEmpty());
    }
    guardar->aceptar = true;
    // A file at the chosen path is what brings up the question. A refused save leaves it in place,
    // so the second language meets it again.
    WriteBytes(copia, "anterior");
    for (const char* idioma : {"C", "E"}) {
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(QByteArray(idioma) == "C" ? "El fichero ya existe ¿Desea sobreescribirlo?"
                                                               : "Fitxategi hau badago. Gainean idatzi nahi duzu?"),
                   vb::vbNo, QStringLiteral("Ostelmark"));
        auto g = Gestor();
        // The language is set on the manager before the save; "C" gives the Spanish wording and
        // "E" the Basque one.
        g->strIdioma = QString::fromUtf8(idioma);
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
        QString fichero;
        bool cancelado = false;
        EXPECT_TRUE(g->booSalvar(fichero, cancelado));
        EXPECT_TRUE(cancelado);
        EXPECT_EQ(fichero, copia);
        EXPECT_EQ(rec.Last().style, vb::vbYesNo | vb::vbQuestion);
        // The question names the file it would replace.
        EXPECT_TRUE(rec.Last().text.endsWith(QStringLiteral("\r\n\r\n") + copia)) << qPrintable(rec.Last().text);
        // The older bytes are unchanged after No, so nothing may open the target for writing
        // before the answer.
        EXPECT_EQ(ReadBytes(copia), QByteArray("anterior"));
    }
    EXPECT_TRUE(Temporales().isEmpty());
}

// The old file is filled with 2,000,000 bytes so that leftovers would show: writing over it
// without cutting it would leave a tail, and the length would exceed the header plus the body.
TEST_F(GuardarCopia, YesReplacesTheOldFileWhole)
{
    MessageRecorder rec;
    WriteBytes(copia, QByteArray(2'000'000, 'v'));
    rec.Expect(QStringLiteral("El fichero ya existe"), vb::vbYes, QStringLiteral("Ostelmark"));
    ASSERT_NO_FATAL_FAILURE(Salvar());
    const QByteArray f = ReadBytes(copia);
    EXPECT_EQ(f.left(10), QByteArray("185       "));
    // 185 plus the size stated in the entry must be the whole length of the file.
    EXPECT_EQ(f.size(), 185 + f.mid(165, 9).trimmed().toLongLong());
    EXPECT_EQ(Entradas(destino.path()), QStringList{"Copia Seguridad 349 2013.TZK"});
}

// One file that cannot be compressed fails the whole save, even though the second file in the list
// exists. Unlike a cancel, this returns false with `cancelado` false.
TEST_F(GuardarCopia, AMissingFileIsNotCompressedAndNothingIsWritten)
{
    for (const char* idioma : {"C", "E"}) {
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(QByteArray(idioma) == "C" ? "No se ha podido comprimir el fichero"
                                                               : "Fitxategia ezin izan da konprimatu"),
                   vb::vbOK, QStringLiteral("TZK"));
        auto g = Gestor();
        g->strIdioma = QString::fromUtf8(idioma);
        QString sub, nombre = QStringLiteral("NOESTA.MDB"), nombre2 = QStringLiteral("ZEZUVI12.MDB");
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre2));
        QString fichero;
        bool cancelado = true;
        // The missing file's entry cannot be filled either: its box follows the compression's.
        rec.AllowAny();
        EXPECT_FALSE(g->booSalvar(fichero, cancelado));
        EXPECT_FALSE(cancelado);
        // The chosen path stays filled here, whereas a failed check or a target that cannot be
        // created empties it. A caller must go by the return value, not by the path.
        EXPECT_EQ(fichero, copia);
        EXPECT_EQ(rec.Boxes().value(0).text,
                  QString::fromUtf8(QByteArray(idioma) == "C" ? "No se ha podido comprimir el fichero"
                                                              : "Fitxategia ezin izan da konprimatu"));
        // Comparing addresses singles out the first box, so the Spanish compression message is
        // accepted there and in no later box.
        for (const auto& b : rec.Boxes())
            EXPECT_FALSE(b.text.contains(QStringLiteral("comprimir")) && &b != &rec.Boxes().front());
        EXPECT_TRUE(Entradas(destino.path()).isEmpty());
        // The pointer has to be restored on the failing path as well.
        EXPECT_EQ(puntero->actual, 0);
    }
    EXPECT_TRUE(Temporales().isEmpty());
}

// After writing, booSalvar reads the new backup back and compares it with what was asked for. Both
// cases give it something that cannot survive its fixed-width field, so the check fails without
// damaging the file by hand.
TEST_F(GuardarCopia, ACheckThatFailsKeepsTheOlderBackupAndEmptiesThePath)
{
    // A name longer than its field and a key longer than its field are stored cut: the file does
    // not read back as what was saved.
    WriteBytes(trabajo.file(QStringLiteral("NOMBRE_MUY_LARGO.DAT")), "datos");
    // An empty `mensaje` means that no box besides the overwrite question is set up for the case.
    struct Caso {
        QString clave;
        QString nombre;
        QString mensaje;
    };
    // The key is 13 characters padded with X to 41, one more than its field of 40, so the last X
    // is lost when it is stored.
    const QString larga = QStringLiteral("LMV_702_2013_").leftJustified(41, QLatin1Char('X'));
    // The first case keeps a fitting key but a name of 20 characters, which its field of 15 cuts
    // to "NOMBRE_MUY_LARG". The second keeps a fitting name and cuts the key; its message still
    // shows the key in full.
    const Caso casos[] = {
        {QStringLiteral("LMV_702_2013"), QStringLiteral("NOMBRE_MUY_LARGO.DAT"), QString()},
        {larga, QStringLiteral("ZEZUVI12.MDB"),
         QStringLiteral("La clave no coincide con la de esta copia de seguridad (") + larga + ")"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        // Written anew in each pass so that the question comes up and there are known bytes to
        // compare afterwards.
        WriteBytes(copia, "copia buena");
        MessageRecorder rec;
        rec.Expect(QStringLiteral("El fichero ya existe"), vb::vbYes, QStringLiteral("Ostelmark"));
        if (!c.mensaje.isEmpty())
            rec.Expect(c.mensaje, vb::vbOK, QStringLiteral("Restaurar copia de seguridad"));
        auto g = Gestor();
        g->strClave = c.clave;
        QString sub, nombre = c.nombre;
        ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
        QString fichero;
        bool cancelado = true;
        EXPECT_FALSE(g->booSalvar(fichero, cancelado));
        EXPECT_FALSE(cancelado);
        // The path is emptied so that the caller is not left with the name of a backup that was
        // not made.
        EXPECT_TRUE(fichero.isEmpty());
        // The older backup must survive a failed check, so the new file may not replace it for
        // good until it has been read back.
        EXPECT_EQ(ReadBytes(copia), QByteArray("copia buena"));
        EXPECT_EQ(Entradas(destino.path()), QStringList{"Copia Seguridad 349 2013.TZK"});
        EXPECT_EQ(puntero->actual, 0);
        rec.VerifyAllShown();
    }
    EXPECT_TRUE(Temporales().isEmpty());
}

// The parent folder does not exist, so the output file cannot be created. This failure has its own
// box, naming the path, and empties the path as a failed check does.
TEST_F(GuardarCopia, AFolderThatCannotTakeTheFileFailsWithItsBoxAndAnEmptyPath)
{
    MessageRecorder rec;
    guardar->ruta = destino.file(QStringLiteral("no_existe/copia.TZK"));
    rec.Expect(QStringLiteral("no_existe"), vb::vbOK, QStringLiteral("Crear fichero"));
    auto g = Gestor();
    QString sub, nombre = QStringLiteral("ZEZUVI12.MDB");
    ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
    QString fichero;
    bool cancelado = true;
    EXPECT_FALSE(g->booSalvar(fichero, cancelado));
    EXPECT_TRUE(fichero.isEmpty());
    EXPECT_TRUE(Temporales().isEmpty());
}

// The backup is written as a private temporary of ours beside the chosen file (mode 0600 whatever the
// umask) and stays readable by its owner only, as backups always were; a disk that fills up while it
// is written leaves the older backup byte for byte as it was and nothing of the writing.
TEST_F(GuardarCopia, TheBackupIsWrittenPrivatelyAndAFullDiskKeepsTheOlderOne)
{
    // With no umask at all, the mode seen later comes from the writing code itself and not from
    // the environment. The umask belongs to the process, so the old value is kept to be put back.
    const mode_t mascara = ::umask(0);
    QStringList vistos;
    // The hook is called at the steps of a staged write, and its true result lets the write go on.
    // It captures locals by reference, so it must be removed before the test ends.
    win::StagedFile::SetStepHook([&](win::StagedFile::Step paso, const QString&) {
        // At the Sync step the data is still under its temporary name, the moment when its name
        // and permissions can be observed. The permissions are noted in hexadecimal as Qt's flags.
        if (paso == win::StagedFile::Step::Sync)
            for (const QString& e : Entradas(destino.path()))
                if (win::IsTemporaryName(QFile::encodeName(e)))
                    vistos << e + QStringLiteral(" ") + QString::number(QFileInfo(destino.file(e)).permissions().toInt(), 16);
        return true;
    });
    {
        MessageRecorder rec;
        Salvar();
    }
    win::StagedFile::SetStepHook(nullptr);
    // Exactly one temporary was seen, so the backup was staged once and the entries tested below
    // are the right ones.
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos.first().startsWith(QStringLiteral(".Copia Seguridad 349 2013.TZK.dk-"))) << vistos.first().toStdString();
    // Qt's flags for owner read and write are 0x4000 + 0x2000, and for the current user 0x0400 +
    // 0x0200: together 6600. The group and other digits are 0.
    EXPECT_TRUE(vistos.first().endsWith(QStringLiteral(".tmp 6600"))) << vistos.first().toStdString();
    // Replacing the target keeps the private mode. The user flags appear next to the owner ones
    // because the test runs as the owner.
    EXPECT_EQ(QFile::permissions(copia), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser);
    // The second save has the same file and fixed-width fields, so it needs the same length; one
    // byte less is then a limit that it is sure to hit. With a size of 1185, the body of 1000 fits
    // under 1184 and the backup does not.
    const qint64 tamano = QFileInfo(copia).size();

    WriteBytes(copia, "copia buena");
    MessageRecorder rec;
    rec.Expect(QStringLiteral("El fichero ya existe"), vb::vbYes, QStringLiteral("Ostelmark"));
    // The wording of the failure's box is left open; what counts here is what remains on the disk.
    rec.AllowAny();
    auto g = Gestor();
    QString sub, nombre = QStringLiteral("ZEZUVI12.MDB");
    ASSERT_TRUE(g->booAgregarFichero(sub, nombre));
    QString fichero;
    bool cancelado = true;
    {
        // The bodies fit; the backup, their header more, does not.
        const testing_support::FileSizeLimit lleno(rlim_t(tamano - 1));
        // The limit lasts for this block alone, so it is lifted before the checks.
        EXPECT_FALSE(g->booSalvar(fichero, cancelado));
    }
    ::umask(mascara);
    EXPECT_FALSE(cancelado);
    EXPECT_TRUE(fichero.isEmpty());
    EXPECT_EQ(ReadBytes(copia), QByteArray("copia buena"));
    EXPECT_EQ(Entradas(destino.path()), QStringList{"Copia Seguridad 349 2013.TZK"});
    EXPECT_TRUE(Temporales().isEmpty());
}
