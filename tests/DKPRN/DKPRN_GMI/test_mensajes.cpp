// The print module's message table: the shipped rows, look-ups by code, type and language, and what
// the load does with repeated or unreadable rows.
#include "ReferenciaImpresion.h"

#include "DKPRN_GMI/clsGestorMensajes.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using DKPRN_GMI::clsGestorMensajes;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// A message table MENSAJES_PRUEBA keyed by a row number, so that a type and code may repeat.
dao::DatabasePtr TablaMensajes(dao::DBEngine& motor, const ScratchDir& dir, const QStringList& filas)
{
    // Only N has a constraint, so the four other columns accept NULL and repeated values. Their
    // order matters, because the inserts below give values without naming columns.
    QStringList sentencias{QStringLiteral("CREATE TABLE [MENSAJES_PRUEBA] ([N] LONG PRIMARY KEY, [CODIGO] TEXT(10), "
                                          "[TIPO] TEXT(5), [DES_CAS] MEMO, [DES_EUS] MEMO)")};
    int n = 0;
    // Each entry of filas holds the four values after N as ready SQL, quotes included, which is
    // how a test can write a bare NULL. Numbering from 1 makes the key order equal to the list
    // order, so "the first row" has a meaning for repeated codes.
    for (const QString& f : filas)
        sentencias << QStringLiteral("INSERT INTO [MENSAJES_PRUEBA] VALUES (%1, %2)").arg(++n).arg(f);
    // The database name is fixed, so each test passes a ScratchDir of its own.
    return motor.OpenDatabase(testing_support::CreateScratchDatabase(dir, QStringLiteral("MEN.MDB"), sentencias), false,
                              true);
}

} // namespace

TEST(MensajesImpresion, TheShippedTableAnswersByCodeTypeAndLanguage)
{
    MessageRecorder cajas;
    dao::DBEngine motor;
    clsGestorMensajes g;
    ASSERT_TRUE(g.booCargarMensajes(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_MENSAJES")));
    const QString cas = QStringLiteral("No se encuentra el fichero de datos de la presentación.");
    const QString eus = QStringLiteral("Ez da aurkitu aurkezpenaren datu-fitxategia.");
    // The code is trimmed and the type is matched without case: " 874 " with "men" reaches the row
    // that "874" with "MEN" does.
    EXPECT_EQ(g.strMensaje(QStringLiteral(" 874 "), QStringLiteral("men"), QStringLiteral("C")), cas);
    EXPECT_EQ(g.strMensaje(QStringLiteral("874"), QStringLiteral("MEN"), QStringLiteral("e")), eus);
    // Whatever is not E in either case falls back to the Spanish text without a box. "EU" shows
    // that the whole string is compared, not its first letter.
    for (const char* idioma : {"X", "", " c ", "EU"})
        EXPECT_EQ(g.strMensaje(QStringLiteral("874"), QStringLiteral("MEN"), QString::fromUtf8(idioma)), cas) << idioma;
    // Each code under the type it is asked with.
    EXPECT_EQ(g.strMensaje(QStringLiteral("308"), QStringLiteral("GRV"), QStringLiteral("C")).left(25),
              QStringLiteral("El fichero de soporte sup"));
    // AVI is asked in Basque and only has to be present, so a rewording of the shipped text does
    // not break this.
    EXPECT_FALSE(g.strMensaje(QStringLiteral("849"), QStringLiteral("AVI"), QStringLiteral("E")).isEmpty());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(MensajesImpresion, AMissingMessageWarnsOnceNamingTypeAndCodeAsLookedUp)
{
    MessageRecorder cajas;
    dao::DBEngine motor;
    clsGestorMensajes g;
    ASSERT_TRUE(g.booCargarMensajes(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_MENSAJES")));
    // The box shows the key after trimming and upper-casing: " avi " and " 874" are reported as
    // 'AVI' and '874'. Code 874 does exist under MEN, as the test above relies on, so this also
    // proves that the type is part of the key.
    cajas.Expect(QStringLiteral("No se encuentra el mensaje Tipo: 'AVI', Código: '874'"), vb::vbOK,
                 QStringLiteral("Mensaje"));
    EXPECT_EQ(g.strMensaje(QStringLiteral(" 874"), QStringLiteral(" avi "), QStringLiteral("C")), QString());
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(cajas.Last().style, int(vb::vbExclamation));
}

TEST(MensajesImpresion, NullTextsAnswerEmptyAndOuterBlanksGo)
{
    MessageRecorder cajas;
    ScratchDir dir;
    dao::DBEngine motor;
    clsGestorMensajes g;
    // A NULL description is no load failure. Row 001 lacks the Spanish text and row 002 the Basque
    // one, so each column is tried empty while the other holds a text.
    ASSERT_TRUE(g.booCargarMensajes(TablaMensajes(motor, dir,
                                                  {
                                                      QStringLiteral("'001', 'MEN', NULL, 'euskaraz'"),
                                                      QStringLiteral("'002', 'GRV', '  dos   blancos  ', NULL"),
                                                  }),
                                    QStringLiteral("MENSAJES_PRUEBA")));
    // A message that exists with a NULL text answers empty and silently, unlike a missing message,
    // which warns. The zero count at the end checks that difference.
    EXPECT_EQ(g.strMensaje(QStringLiteral("001"), QStringLiteral("MEN"), QStringLiteral("C")), QString());
    EXPECT_EQ(g.strMensaje(QStringLiteral("001"), QStringLiteral("MEN"), QStringLiteral("E")),
              QStringLiteral("euskaraz"));
    // Only the outer blanks go; the three between the words stay.
    EXPECT_EQ(g.strMensaje(QStringLiteral("002"), QStringLiteral("GRV"), QStringLiteral("C")),
              QStringLiteral("dos   blancos"));
    EXPECT_EQ(g.strMensaje(QStringLiteral("002"), QStringLiteral("GRV"), QStringLiteral("E")), QString());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(MensajesImpresion, ARepeatedTypeAndCodeKeepsTheFirstAfterOneBoxAndFailsTheLoad)
{
    MessageRecorder cajas;
    ScratchDir dir;
    dao::DBEngine motor;
    clsGestorMensajes g;
    cajas.Expect(QStringLiteral(""), vb::vbOK, QStringLiteral("Agregar Mensaje"));
    // The second row, '100 ' with 'men', becomes the key of the first once trimmed and
    // upper-cased, so it is the duplicate. The GRV row shares only the code and is no clash. Both
    // rows after the duplicate are still loaded, so False here means "incomplete", not "empty".
    EXPECT_FALSE(g.booCargarMensajes(TablaMensajes(motor, dir,
                                                   {
                                                       QStringLiteral("'100', 'MEN', 'primero', 'lehena'"),
                                                       QStringLiteral("'100 ', 'men', 'segundo', 'bigarrena'"),
                                                       QStringLiteral("'100', 'GRV', 'otro tipo', 'beste mota'"),
                                                       QStringLiteral("'101', 'MEN', 'siguiente', 'hurrengoa'"),
                                                   }),
                                     QStringLiteral("MENSAJES_PRUEBA")));
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(g.strMensaje(QStringLiteral("100"), QStringLiteral("MEN"), QStringLiteral("C")),
              QStringLiteral("primero"));
    EXPECT_EQ(g.strMensaje(QStringLiteral("100"), QStringLiteral("GRV"), QStringLiteral("E")),
              QStringLiteral("beste mota"));
    EXPECT_EQ(g.strMensaje(QStringLiteral("101"), QStringLiteral("MEN"), QStringLiteral("C")),
              QStringLiteral("siguiente"));
    // Still the one box of the load: the three look-ups found their rows.
    EXPECT_EQ(cajas.Count(), 1);
}

TEST(MensajesImpresion, AWrongTableFailsAfterTheQuerysBoxAndASecondLoadStartsEmpty)
{
    MessageRecorder cajas;
    ScratchDir dir;
    dao::DBEngine motor;
    clsGestorMensajes g;
    // This load puts 001 of MEN into the object, so that the end of the test can tell whether a
    // later failed load leaves old rows behind.
    ASSERT_TRUE(g.booCargarMensajes(TablaMensajes(motor, dir, {QStringLiteral("'001', 'MEN', 'uno', 'bat'")}),
                                    QStringLiteral("MENSAJES_PRUEBA")));
    cajas.Expect(QStringLiteral(""), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    EXPECT_FALSE(g.booCargarMensajes(dkprn_test::AbrirReferencia(motor), QStringLiteral("NO_EXISTE")));
    cajas.Expect(QStringLiteral("No se encuentra el mensaje Tipo: 'MEN', Código: '001'"));
    // The row of the first load is gone although the second load failed: the table is emptied
    // before the query runs, not after it succeeds.
    EXPECT_EQ(g.strMensaje(QStringLiteral("001"), QStringLiteral("MEN"), QStringLiteral("C")), QString());
}
