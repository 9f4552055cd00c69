// The print module's list of import marks: the marks file named by the job's parameter file, matching
// whole identifiers without regard to case or surrounding blanks, and the file the import manager writes.
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
#include "DKLIB_VAZO/clsGestorMarImpMI.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/ProfileIni.h"

#include <QFile>
#include <gtest/gtest.h>

using DKLIB_VAZO::clsGestorMarImpMI;
using testing_support::MessageRecorder;

namespace {

// Tests nest the helpers as Parametros(Marcas(...)): the inner call writes the marks file, the
// outer one a parameter file that names it, and the result goes to the load.
class MarcasMI : public ::testing::Test {
protected:
    // A parameter file naming `fichero` under TZK/FicheroMarcasImportacion.
    QString Parametros(const QString& fichero)
    {
        // Both helpers draw on one counter, so no file is reused within a test: the first nested
        // call makes marcas1.txt and then PARAM2.INI.
        const QString ini = dir.file(QStringLiteral("PARAM%1.INI").arg(++inis));
        EXPECT_TRUE(
            win::WriteProfileString(ini, QStringLiteral("TZK"), QStringLiteral("FicheroMarcasImportacion"), fichero));
        return ini;
    }
    // The bytes go out as given, line ends included. The file is closed when f goes out of scope
    // on return, so the content is complete before anyone loads it.
    QString Marcas(const QByteArray& contenido)
    {
        const QString ruta = dir.file(QStringLiteral("marcas%1.txt").arg(++inis));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }

    testing_support::ScratchDir dir;
    int inis = 0;
    clsGestorMarImpMI marcas;
};

TEST_F(MarcasMI, AMarkMatchesWholeIdentifiersTrimmedInAnyCase)
{
    MessageRecorder rec;
    // " b123 " and "B123" are the same mark once trimmed and compared without case, and the empty
    // line adds none, hence a count of 1.
    ASSERT_TRUE(marcas.booCargarFicheroMarcas(Parametros(Marcas(" b123 \r\nB123\r\n\r\n"))));
    EXPECT_EQ(marcas.intNumeroMarcas(), 1);
    struct Caso {
        const char* id;
        bool marcado;
    };
    // B12 and B1234 guard against matching by a part of the identifier. The blank ones must not
    // match although the file has an empty line.
    for (const Caso& c : {Caso{"b123", true}, Caso{" B123", true}, Caso{"B123 ", true}, Caso{"B123", true},
                          Caso{"B12", false}, Caso{"B1234", false}, Caso{"", false}, Caso{" ", false}})
        EXPECT_EQ(marcas.booMarcado(QString::fromUtf8(c.id)), c.marcado) << c.id;
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(MarcasMI, ADeclarationIdentifierOfTheImportManagersFileReadsBack)
{
    MessageRecorder rec;
    testing_support::ScratchDir bd;
    dao::DBEngine motor;
    const QString ruta = testing_support::CreateScratchDatabase(
        bd, QStringLiteral("M.MDB"),
        {QStringLiteral("CREATE TABLE [MARCAS_IMPORTACION] ([IDENTIFICADOR] TEXT(50))"),
         QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES ('12345678z20124t')"),
         QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] VALUES ('X1234567LñA20130A')")});
    dao::DatabasePtr db = motor.OpenDatabase(ruta, false, false);
    // This file does not exist yet: the import manager itself has to write the key through which
    // the marks file is found.
    const QString parametros = dir.file(QStringLiteral("JOB.INI"));
    DKLIB_GIMP::clsGestorMarImpQJ gestor;
    ASSERT_TRUE(gestor.booGenerarFicheroMarcas(db, dir.file(QStringLiteral("marcas.txt")), parametros));
    // Closed before the load, which works from the two files alone.
    db->Close();

    ASSERT_TRUE(marcas.booCargarFicheroMarcas(parametros));
    EXPECT_EQ(marcas.intNumeroMarcas(), 2);
    EXPECT_TRUE(marcas.booMarcado(QStringLiteral("12345678Z20124T")));
    // The ñ has to survive both the writing of the file and the comparison without case.
    EXPECT_TRUE(marcas.booMarcado(QStringLiteral("x1234567lña20130a")));
    EXPECT_FALSE(marcas.booMarcado(QStringLiteral("12345678Z20123T")));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(MarcasMI, NoKeyGivesAnEmptyListAndAMissingFileItsBox)
{
    MessageRecorder rec;
    // A first load is replaced by each later one.
    ASSERT_TRUE(marcas.booCargarFicheroMarcas(Parametros(Marcas("A1\r\n"))));
    // Makes sure the list is not empty, so that the zeros below prove a replacement.
    ASSERT_TRUE(marcas.booMarcado(QStringLiteral("A1")));

    const QString sinClave = dir.file(QStringLiteral("SIN.INI"));
    ASSERT_TRUE(
        win::WriteProfileString(sinClave, QStringLiteral("Parametros"), QStringLiteral("TZK"), QStringLiteral("S")));
    EXPECT_TRUE(marcas.booCargarFicheroMarcas(sinClave));
    EXPECT_EQ(marcas.intNumeroMarcas(), 0);
    // A parameter file that does not exist counts as one without the key: success, no marks and no
    // box.
    EXPECT_TRUE(marcas.booCargarFicheroMarcas(dir.file(QStringLiteral("NO_EXISTE.INI"))));
    EXPECT_EQ(marcas.intNumeroMarcas(), 0);

    // Filled once more, to show that a failed load empties the list too instead of keeping the old
    // marks.
    ASSERT_TRUE(marcas.booCargarFicheroMarcas(Parametros(Marcas("A1\r\n"))));
    const QString falta = dir.file(QStringLiteral("falta.txt"));
    rec.Expect(QStringLiteral("No se puede acceder al fichero '") + falta + QStringLiteral("'."), vb::vbOK,
               QStringLiteral("DKLIB_VAZO"));
    // The two leading blanks are trimmed from the path, as the box shows it without them.
    EXPECT_FALSE(marcas.booCargarFicheroMarcas(Parametros(QStringLiteral("  ") + falta)));
    // The mask 0x70 keeps the bits of the box style that choose the icon and drops those of the
    // buttons.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbExclamation);
    EXPECT_EQ(marcas.intNumeroMarcas(), 0);
    EXPECT_FALSE(marcas.booMarcado(QStringLiteral("A1")));
}

TEST_F(MarcasMI, AddingKeepsTheFirstAndIgnoresBlanks)
{
    marcas.AgregarIdentificador(QStringLiteral(" ab "));
    marcas.AgregarIdentificador(QStringLiteral("AB"));
    marcas.AgregarIdentificador(QStringLiteral("   "));
    // The second is a repeat of the first and the third is blank, so one mark remains of three
    // calls.
    EXPECT_EQ(marcas.intNumeroMarcas(), 1);
    EXPECT_TRUE(marcas.booMarcado(QStringLiteral("ab")));
}

} // namespace
