// The errors file of a print job: descriptions split over continuation lines, the shipped format
// "ERROR", the limits by kind, opening, closing and appending, and a second process that reads each
// line while the file is still open.
#include "ErroresPrueba.h"

#include "DKPRN_GMI/ClsGestorErrores.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using DKPRN_GMI::ClsGestorErrores;
using dkprn_test::LineaEstrecha;
using dkprn_test::LineasFichero;
using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Holds one manager and the file it writes. A test first calls Estrecho for the 32-character
// format, where splits are easy to count, or Enviado for the real one; the tests of opening and
// appending initialise the manager themselves.
class FicheroErrores : public testing::Test {
protected:
    // The manager over the narrow scratch format, its file ERR.TXT held open.
    void Estrecho()
    {
        ASSERT_TRUE(g.booInicializar(dkprn_test::FormatoEstrecho(motor, dir), QStringLiteral("FORMATO_PRUEBA")));
        Abrir();
    }
    // The manager over the shipped format of the reference database.
    void Enviado()
    {
        ASSERT_TRUE(g.booInicializar(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_FORMATO_LOG")));
        Abrir();
    }
    // The path has to be set before opening, because the manager opens whatever strFicheroErrores
    // names at that moment.
    void Abrir()
    {
        g.strFicheroErrores = fichero;
        ASSERT_TRUE(g.booAbrirFicErrores());
    }
    // Reads the file from disk even while `g` holds it open, so a test sees just what has been
    // written out so far.
    QStringList Lineas() { return LineasFichero(fichero); }

    ScratchDir dir;
    MessageRecorder cajas;
    dao::DBEngine motor;
    ClsGestorErrores g;
    // Initialised from `dir`, so it must stay declared after it: members are initialised in the
    // order of declaration.
    const QString fichero = dir.file(QStringLiteral("ERR.TXT"));
};

TEST_F(FicheroErrores, DescriptionsAreSplitAtTheLastBlankWithinTheField)
{
    ASSERT_NO_FATAL_FAILURE(Estrecho());
    struct Caso {
        QString descripcion;
        QStringList piezas; // the description field of each line, trimmed
    };
    // A piece ends at the last blank within ten characters, or after ten if there is none. The
    // blank at the cut goes on with the rest and uses up a place: "a bcdefghijklmn" gives "a",
    // then " bcdefghij", trimmed in the file, then "klmn". A blank that opens the rest is no place
    // to cut. In "abcdefghij " the eleventh character is left over alone and yields a line with an
    // empty description.
    const QList<Caso> casos = {
        {"abc", {"abc"}},
        {"abcdefghij", {"abcdefghij"}},
        {"abcdefghij ", {"abcdefghij", ""}},
        {"abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"ab  cd   efghij", {"ab  cd", "efghij"}},
        {"uno dos tres cuatro", {"uno dos", "tres", "cuatro"}},
        {"a bcdefghijklmn", {"a", "bcdefghij", "klmn"}},
        {"", {}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion.toStdString());
        const QString numero = QString::number(++n);
        // All cases share one file, so each compares just the lines added after this count.
        const int antes = int(Lineas().size());
        ASSERT_TRUE(g.booActualizarFicheroErrores(n, QStringLiteral("841"), QStringLiteral("AVI"), c.descripcion,
                                                  QStringLiteral("Reg. ") + numero));
        // The first line carries the code and the kind; continuations have "000" and "-----"
        // instead but repeat the number and the reference, which keeps them tied to their entry.
        QStringList esperadas;
        for (int i = 0; i < c.piezas.size(); ++i)
            esperadas << LineaEstrecha(numero, QStringLiteral("Reg. ") + numero,
                                       i == 0 ? QStringLiteral("841") : QStringLiteral("000"),
                                       i == 0 ? QStringLiteral("AVI") : QStringLiteral("-----"), c.piezas[i]);
        EXPECT_EQ(Lineas().mid(antes), esperadas);
    }
    // The empty description was counted, though it wrote nothing.
    EXPECT_EQ(g.lngAvisos(), int(casos.size()));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroErrores, TheShippedFormatGivesTheGoldenFile)
{
    ASSERT_NO_FATAL_FAILURE(Enviado());
    const QString largo = QStringLiteral(
        "El número de operadores declarados no coincide con el total de la declaración: se han leído 12 registros "
        "de operaciones y la cabecera declara 13, revise el fichero.");
    EXPECT_TRUE(
        g.booActualizarFicheroErrores(0, "094", "MEN", QStringLiteral("Comienzo de la presentación:"), QString()));
    EXPECT_TRUE(g.booActualizarFicheroErrores(1, "841", "AVI", largo, QStringLiteral("Reg. 3 NIF 12345678Z")));
    EXPECT_TRUE(g.booActualizarFicheroErrores(2, "845", " grv ", QStringLiteral("Año fuera de rango"),
                                              QStringLiteral("Reg. 7")));
    // "Ñ", "ú" and "€" each take a single byte in Windows-1252, so the columns after them stay
    // aligned in the file.
    EXPECT_TRUE(g.booActualizarFicheroErrores(0, "098", "MEN", QStringLiteral("La presentación ha terminado."),
                                              QStringLiteral("Ñandú €")));
    EXPECT_TRUE(g.booCerrarFicErrores());
    const QStringList lineas = Lineas();
    ASSERT_EQ(lineas.size(), 5);
    for (const QString& l : lineas)
        EXPECT_EQ(l.size(), 152) << l.toStdString();
    // The kind as the caller passed it, trimmed by the engine and padded; continuations "-----".
    EXPECT_EQ(lineas[2].mid(42, 9), QStringLiteral("000 -----"));
    EXPECT_EQ(lineas[3].mid(42, 9), QStringLiteral("845 grv  "));
    // Compares bytes and not lines, so the encoding, the padding and the line ends are all held to
    // the fixture.
    EXPECT_EQ(testing_support::ReadBytes(fichero), testing_support::ReadBytes(testing_support::Fixture(
                                                       QStringLiteral("DKPRN/DKPRN_GMI/fixtures/errores.txt"))));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroErrores, EachKindStopsOnceItsCountPassesItsLimit)
{
    ASSERT_NO_FATAL_FAILURE(Estrecho());
    // `escritos` is how many of the 3000 calls get through; the two member pointers let one loop
    // check the count and the limit query of each kind.
    struct Caso {
        const char* tipo;
        int escritos;
        int32_t (ClsGestorErrores::*cuenta)() const;
        bool (ClsGestorErrores::*demasiados)() const;
    };
    // At the default limits: 1001 grave errors and 2501 warnings written, messages never refused.
    const Caso casos[] = {
        {"GRV", 1001, &ClsGestorErrores::lngErroresGraves, &ClsGestorErrores::booDemasiadosErroresGraves},
        {"AVI", 2501, &ClsGestorErrores::lngAvisos, &ClsGestorErrores::booDemasiadosAvisos},
        {"MEN", 3000, &ClsGestorErrores::lngMensajes, &ClsGestorErrores::booDemasiadosMensajes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const int antes = int(Lineas().size());
        for (int i = 0; i < 3000; ++i) {
            // The query is asked before each call, when i entries have gone in. For "GRV" it is
            // still false at i = 1000 and turns true at i = 1001, once the count has passed the
            // limit of 1000. The second half keeps it false throughout for "MEN".
            EXPECT_EQ((g.*c.demasiados)(), i > c.escritos - 1 && c.escritos < 3000);
            // A refused entry also returns true: it is dropped without a line and without being
            // counted, and is not an error for the caller.
            ASSERT_TRUE(g.booActualizarFicheroErrores(i, "800", QString::fromLatin1(c.tipo), "x", "r"));
        }
        EXPECT_EQ(Lineas().size() - antes, c.escritos);
        EXPECT_EQ((g.*c.cuenta)(), c.escritos);
    }
    // Neither "XYZ" nor anything else but the six forms is counted, and it is never refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g.booActualizarFicheroErrores(0, "801", "XYZ", "x", "r"));
    // The unknown kind is written even though the grave errors and warnings are past their limits
    // by now: 6502 counted lines plus 3.
    EXPECT_EQ(Lineas().size(), 1001 + 2501 + 3000 + 3);
    EXPECT_EQ(g.lngErroresGraves() + g.lngAvisos() + g.lngMensajes(), 1001 + 2501 + 3000);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroErrores, LongFormsCountAsTheirKindAndTheCollectionIsLimitedAlike)
{
    ASSERT_NO_FATAL_FAILURE(Estrecho());
    // Small limits show the same rule as in the file: the entry that takes the count past the
    // limit still gets in. With 2 for grave errors the third is admitted and the fourth, "GRV", is
    // dropped; with 1 for the others both of each are admitted.
    g.lngNumMaximoErrores = 2;
    g.lngNumMaximoAvisos = 1;
    g.lngNumMaximoMensajes = 1;
    vb::Collection errores;
    const char* tipos[] = {"GRAVE", " grv", "Grv", "GRV", "aviso", "AVI", "MENSAJE", "men", "XYZ"};
    for (const char* tipo : tipos)
        EXPECT_TRUE(g.booActualizarColeccionErrores(7, "820", QString::fromLatin1(tipo), "texto", "Reg. 2", errores));
    EXPECT_EQ(g.lngErroresGraves(), 3);
    EXPECT_EQ(g.lngAvisos(), 2);
    EXPECT_EQ(g.lngMensajes(), 2);
    // Admitted: three grave errors, two warnings, two messages and "XYZ", each as passed.
    QStringList admitidos;
    // Each element is itself a collection with five named values, the form booGrabarError and
    // booGrabarListaErrores expect.
    for (const QVariant& v : errores) {
        const vb::CollectionPtr e = vb::ToCollection(v);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Item(QStringLiteral("CORRELATIVO")).toInt(), 7);
        EXPECT_EQ(e->ItemText(QStringLiteral("CODIGO")), QStringLiteral("820"));
        EXPECT_EQ(e->ItemText(QStringLiteral("DESCRIPCION")), QStringLiteral("texto"));
        EXPECT_EQ(e->ItemText(QStringLiteral("REFERENCIA")), QStringLiteral("Reg. 2"));
        admitidos << e->ItemText(QStringLiteral("TIPO"));
    }
    EXPECT_EQ(admitidos, (QStringList{"GRAVE", " grv", "Grv", "aviso", "AVI", "MENSAJE", "men", "XYZ"}));
    // Registering in a collection leaves the file alone, although it is open.
    EXPECT_TRUE(Lineas().isEmpty());

    // Written to the file, the kept entries give their lines in order, appended without counting.
    EXPECT_TRUE(g.booCerrarFicErrores());
    // The list is appended with the manager's own file closed. The kinds were kept as passed, and
    // the trimming of " grv" to "grv" happens on writing.
    EXPECT_TRUE(g.booGrabarListaErrores(errores));
    const QStringList lineas = Lineas();
    ASSERT_EQ(lineas.size(), admitidos.size());
    EXPECT_EQ(lineas[1], LineaEstrecha("7", "Reg. 2", "820", "grv", "texto"));
    EXPECT_EQ(g.lngErroresGraves(), 3);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroErrores, OpeningEmptiesClosingIsIdempotentAndAClosedFileRefusesLines)
{
    // Leftovers of an earlier job, which opening must remove.
    testing_support::WriteBytes(fichero, "restos de otro trabajo\r\n");
    ASSERT_TRUE(g.booInicializar(dkprn_test::FormatoEstrecho(motor, dir), QStringLiteral("FORMATO_PRUEBA")));
    g.strFicheroErrores = fichero;
    // Closing succeeds with no file open, both before the first opening and when repeated, so
    // callers need not track the state.
    EXPECT_TRUE(g.booCerrarFicErrores()); // before opening
    ASSERT_TRUE(g.booAbrirFicErrores());
    EXPECT_TRUE(Lineas().isEmpty());
    EXPECT_TRUE(g.booActualizarFicheroErrores(0, "094", "MEN", "inicio", ""));
    EXPECT_TRUE(g.booCerrarFicErrores());
    EXPECT_TRUE(g.booCerrarFicErrores());
    EXPECT_EQ(Lineas(), QStringList{LineaEstrecha("0", "", "094", "MEN", "inicio")});

    // Closed: the line fails with its box, the finding was counted all the same.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Escritura De Fichero Errores"));
    // The description would need several lines, yet the first failure ends the entry: one box is
    // shown, not one for each piece. The count goes up before the write is tried.
    EXPECT_FALSE(g.booActualizarFicheroErrores(1, "845", "GRV", "una descripcion larga", "Reg. 1"));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    EXPECT_EQ(cajas.Last().style, int(vb::vbCritical));
    EXPECT_EQ(g.lngErroresGraves(), 1);
    EXPECT_EQ(Lineas().size(), 1);

    // Appending one entry, or the grave error of a failed run, needs no open file and counts nothing.
    g.strCodigoErroresEjecucion = QStringLiteral("999");
    const vb::CollectionPtr entrada = vb::Collection::New();
    entrada->Add(3, QStringLiteral("CORRELATIVO"));
    entrada->Add(QStringLiteral("850"), QStringLiteral("CODIGO"));
    entrada->Add(QStringLiteral("GRV"), QStringLiteral("TIPO"));
    entrada->Add(QStringLiteral("añadido"), QStringLiteral("DESCRIPCION"));
    entrada->Add(QStringLiteral("Reg. 9"), QStringLiteral("REFERENCIA"));
    EXPECT_TRUE(g.booGrabarError(*entrada));
    EXPECT_TRUE(g.booGrabarErrorEjGrave(QStringLiteral("fallo grave"), QStringLiteral("Ejec")));
    // mid(1) skips the "inicio" line, which is still there: these calls add to the file and do not
    // empty it as opening does.
    EXPECT_EQ(Lineas().mid(1), (QStringList{LineaEstrecha("3", "Reg. 9", "850", "GRV", "añadido"),
                                            LineaEstrecha("0", "Ejec", "999", "GRV", "fallo"),
                                            LineaEstrecha("0", "Ejec", "000", "-----", "grave")}));
    EXPECT_EQ(g.lngErroresGraves(), 1);
}

TEST_F(FicheroErrores, AppendingFailsAtAFileThatCannotBeOpenedOrAnEntryThatLacksAValue)
{
    ASSERT_TRUE(g.booInicializar(dkprn_test::FormatoEstrecho(motor, dir), QStringLiteral("FORMATO_PRUEBA")));
    const vb::CollectionPtr buena = vb::Collection::New();
    for (const char* clave : {"CORRELATIVO", "CODIGO", "TIPO", "DESCRIPCION", "REFERENCIA"})
        buena->Add(QStringLiteral("1"), QString::fromLatin1(clave));
    const vb::CollectionPtr sinCodigo = vb::Collection::New();
    for (const char* clave : {"CORRELATIVO", "TIPO", "DESCRIPCION", "REFERENCIA"})
        sinCodigo->Add(QStringLiteral("2"), QString::fromLatin1(clave));
    // The incomplete entry stands between two good ones, which shows both what is written before
    // the failure and that nothing follows it.
    vb::Collection lista;
    for (const auto& e : {buena, sinCodigo, buena})
        lista.Add(vb::ToVariant(e));

    // The folders are missing and must not be created. The file is opened once for a whole list,
    // so three entries still give a single box.
    g.strFicheroErrores = dir.file(QStringLiteral("no/existe/ERR.TXT"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Grabar Error"));
    EXPECT_FALSE(g.booGrabarError(*buena));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Grabar Error"));
    EXPECT_FALSE(g.booGrabarListaErrores(lista));
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("no"))).exists());

    // The entry without a code fails with its box and ends the list.
    g.strFicheroErrores = fichero;
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Escribir Fichero Errores"));
    EXPECT_FALSE(g.booGrabarListaErrores(lista));
    // The line written before the failure stays, so a false result does not mean an untouched
    // file.
    EXPECT_EQ(Lineas(), QStringList{LineaEstrecha("1", "1", "1", "1", "1")});
    cajas.VerifyAllShown();
}

TEST_F(FicheroErrores, AnotherProcessReadsEachEntryAsSoonAsItIsRegistered)
{
    ASSERT_NO_FATAL_FAILURE(Enviado());
    // Starts the reader as a separate process on the file that `g` still has open. Its exit code
    // is 4 when a line lacks its CR, so 0 also says that each line was there whole.
    const auto leer = [&] {
        QProcess lector;
        lector.start(QStringLiteral(DKPRN_LECTOR_ERRORES), {fichero});
        EXPECT_TRUE(lector.waitForFinished(30000));
        EXPECT_EQ(lector.exitCode(), 0) << lector.readAllStandardError().toStdString();
        return QString::fromUtf8(lector.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    EXPECT_TRUE(g.booActualizarFicheroErrores(0, "094", "MEN", QStringLiteral("Comienzo"), QString()));
    // Holds only if the entry has left the writer's buffers by the time the call returns, as
    // nothing closes the file in between.
    EXPECT_EQ(leer(), QStringList{QStringLiteral("094 MEN")});
    EXPECT_TRUE(g.booActualizarFicheroErrores(4, "845", "GRV", QStringLiteral("Año erróneo"), QStringLiteral("R")));
    EXPECT_EQ(leer(), (QStringList{QStringLiteral("094 MEN"), QStringLiteral("845 GRV")}));
    EXPECT_TRUE(g.booCerrarFicErrores());
}

TEST(FicheroErroresFormato, AMissingFormatTableFailsTheInitialisation)
{
    ScratchDir dir;
    MessageRecorder cajas;
    // The test does not fix the number or the wording of the boxes, just that the failure is
    // reported by at least one.
    cajas.AllowAny();
    dao::DBEngine motor;
    ClsGestorErrores g;
    // The database is there and can be opened; it is the table name that does not exist in it.
    EXPECT_FALSE(g.booInicializar(dkprn_test::FormatoEstrecho(motor, dir), QStringLiteral("NO_EXISTE")));
    EXPECT_GE(cajas.Count(), 1);
}

} // namespace
