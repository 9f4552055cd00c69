/*
 * Checks the globals of Principal and its helpers for period codes and for appending and copying
 * files. The file helpers report a failure in a message box, which a MessageRecorder catches, and
 * work in a scratch folder whose files are read back byte by byte. Their answers differ: a failed
 * append returns False, a failed copy True.
 */
#include "Trabajo/Principal.h"

#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

TEST(Principal, TheGlobalsStartInSpanishWithTheBuildsVersion)
{
    const DKPRN_Trabajo::GlobalesPrincipal& g = DKPRN_Trabajo::Principal();
    EXPECT_EQ(g.strIdioma, QStringLiteral("C"));
    EXPECT_EQ(g.intMajor, DEKOR_TEST_VERSION_MAJOR);
    EXPECT_EQ(g.intMinor, DEKOR_TEST_VERSION_MINOR);
    // The accessor hands out one shared object, so a change made through it is seen by its other
    // users.
    EXPECT_EQ(&g, &DKPRN_Trabajo::Principal());
}

TEST(Principal, SecondHalfYearCodesAreComparedAsGiven)
{
    for (const char* codigo : {"3T", "4T", "07", "08", "09", "10", "11", "12", "0A"})
        EXPECT_TRUE(DKPRN_Trabajo::booSegundoSemestre(QString::fromUtf8(codigo))) << codigo;
    // Codes are neither trimmed nor folded in case, and "13" shows that they are matched one by
    // one, not compared as numbers from 7 up.
    for (const char* codigo : {"1T", "2T", "01", "06", " 3T", "3t", "0a", "", "13"})
        EXPECT_FALSE(DKPRN_Trabajo::booSegundoSemestre(QString::fromUtf8(codigo))) << codigo;
}

TEST(Principal, AppendingARecordCreatesTheFileThenAddsLines)
{
    ScratchDir dir;
    const QString fichero = dir.file(QStringLiteral("lineas.txt"));
    EXPECT_TRUE(DKPRN_Trabajo::booAgregarRegistro(fichero, QStringLiteral("uno")));
    EXPECT_TRUE(DKPRN_Trabajo::booAgregarRegistro(fichero, QStringLiteral("Ñ dos")));
    // Each record ends in CR LF, and Ñ is the single byte D1, as in Windows-1252. The blank after
    // \xD1 also ends the hex escape.
    EXPECT_EQ(ReadBytes(fichero), QByteArray("uno\r\n\xD1 dos\r\n"));

    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Registro"));
    // The folder "no" does not exist, and the append does not create it.
    EXPECT_FALSE(DKPRN_Trabajo::booAgregarRegistro(dir.file(QStringLiteral("no/existe.txt")), QStringLiteral("x")));
}

TEST(Principal, AppendingAFileDropsItsFinalLineBreak)
{
    ScratchDir dir;
    const QString origen = dir.file(QStringLiteral("origen.txt"));
    const QString destino = dir.file(QStringLiteral("destino.txt"));
    WriteBytes(origen, QByteArray("A1\r\nB2\r\n"));
    EXPECT_TRUE(DKPRN_Trabajo::booAgregarFichero(origen, destino));
    // The last two characters are taken off and the append adds its own CR LF; otherwise the
    // target would end in an empty line.
    EXPECT_EQ(ReadBytes(destino), QByteArray("A1\r\nB2\r\n"));

    // Two characters give an empty line, in a target the append creates.
    const QString corto = dir.file(QStringLiteral("corto.txt"));
    const QString nuevo = dir.file(QStringLiteral("nuevo.txt"));
    WriteBytes(corto, QByteArray("\r\n"));
    EXPECT_TRUE(DKPRN_Trabajo::booAgregarFichero(corto, nuevo));
    EXPECT_EQ(ReadBytes(nuevo), QByteArray("\r\n"));
}

TEST(Principal, AppendingAMissingOrTooShortFileAppendsNothing)
{
    ScratchDir dir;
    const QString destino = dir.file(QStringLiteral("destino.txt"));
    const QString uno = dir.file(QStringLiteral("uno.txt"));
    // One character is fewer than the two to be taken off, so this fails as the absent file does.
    WriteBytes(uno, QByteArray("x"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Fichero"));
    EXPECT_FALSE(DKPRN_Trabajo::booAgregarFichero(dir.file(QStringLiteral("falta.txt")), destino));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Fichero"));
    EXPECT_FALSE(DKPRN_Trabajo::booAgregarFichero(uno, destino));
    rec.VerifyAllShown();
    // Neither failure leaves an empty target behind.
    EXPECT_FALSE(QFile::exists(destino));
}

TEST(Principal, ACopyOntoItselfCopiesNothing)
{
    ScratchDir dir;
    const QString origen = dir.file(QStringLiteral("a.txt"));
    WriteBytes(origen, QByteArray("datos"));
    MessageRecorder rec;
    EXPECT_TRUE(DKPRN_Trabajo::booRealizarCopia(origen, origen));
    EXPECT_EQ(ReadBytes(origen), QByteArray("datos"));
    const QString destino = dir.file(QStringLiteral("b.txt"));
    EXPECT_TRUE(DKPRN_Trabajo::booRealizarCopia(origen, destino));
    EXPECT_EQ(ReadBytes(destino), QByteArray("datos"));
    // A failed copy has shown its own box; the answer stays True.
    rec.AllowAny();
    EXPECT_TRUE(DKPRN_Trabajo::booRealizarCopia(dir.file(QStringLiteral("falta.txt")), destino));
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_EQ(ReadBytes(destino), QByteArray("datos"));
}
