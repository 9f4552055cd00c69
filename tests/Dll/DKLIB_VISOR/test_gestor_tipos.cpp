// The record types loaded from a scratch table: flags, descriptions by language, parents by kind of
// file, the boxes of a repeated code and of a type that is not loaded, and the last node per type.
#include "DKLIB_VISOR/ClsGestorTipos.h"
#include "dao/DBEngine.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using DKLIB_VISOR::ClsGestorTipos;
using testing_support::MessageRecorder;

namespace {

// The %1 takes the prefix of the table name. The order of the columns matters, because the rows
// are inserted without naming them. The primary key on TIPO_REG bars repeated codes, so the test
// of a repeated code brings a table of its own.
const QString kCrear = QStringLiteral(
    "CREATE TABLE [%1_REGISTROS_TRATABLES] ([TIPO_REG] TEXT(20) NOT NULL PRIMARY KEY, [PADRE_COLECTIVA] TEXT(20), "
    "[PADRE_INDIVIDUAL] TEXT(20), [EXCLUSIVO_COLECTIVAS] TEXT(1), [CAMPO_CONTENIDO] TEXT(50), [DES_CAS] TEXT(50), "
    "[DES_EUS] TEXT(50))");

// valores is a ready SQL list in the order of the table's columns. Both texts go in with one arg
// call, so a percent sign followed by a digit inside the values is not taken for another place to
// fill.
QString Fila(const QString& tabla, const QString& valores)
{
    return QStringLiteral("INSERT INTO [%1_REGISTROS_TRATABLES] VALUES (%2)").arg(tabla, valores);
}

// GoogleTest builds a new fixture for each test, so the scratch folder, the recorded boxes and the
// loaded types start afresh every time.
class GestorTipos : public ::testing::Test {
protected:
    // A database whose VISOR table holds the rows.
    dao::DatabasePtr Base(const QStringList& filas, const QString& crear = kCrear.arg(QStringLiteral("VISOR")))
    {
        // The table has to be created before its rows, so its sentence goes first in the list.
        QStringList sentencias{crear};
        for (const QString& f : filas)
            sentencias << Fila(QStringLiteral("VISOR"), f);
        // The file name is fixed, so a second call within one test would aim at the same file.
        const QString ruta = testing_support::CreateScratchDatabase(dir, QStringLiteral("r.mdb"), sentencias);
        // Opened shared and read-only: loading the types needs no right to write.
        return dao::DBEngine().OpenDatabase(ruta, false, true);
    }
    // Four types with a different flag each: " s " in small letters with blanks around, "N", an
    // empty text and Null. Type "2" is its own parent only in the individual column, and type "8"
    // in both.
    dao::DatabasePtr Normal()
    {
        return Base({"'0', 'RAIZ', 'RAIZ', ' s ', 'NIF_P', 'Presentador', 'Aurkezlea'",
                     "'1', '0', 'RAIZ', 'N', 'NIF_D', 'Declarante', 'Aitortzailea'",
                     "'2', '1', '2', '', 'NIF_O', 'Operación', 'Eragiketa'",
                     "'8', '8', '8', NULL, 'NIF_D', 'Firma', 'Sinadura'"});
    }

    // Declared first and so destroyed last, after the manager and the recorder.
    testing_support::ScratchDir dir;
    MessageRecorder cajas;
    ClsGestorTipos tipos;
};

// The manager is used as built: the VISOR table is found and Spanish descriptions are read without
// setting a name or a language.
TEST_F(GestorTipos, LeeLosTiposEnElOrdenDeLaConsultaConSusMarcas)
{
    ASSERT_TRUE(tipos.booCargar(Normal()));
    ASSERT_EQ(tipos.colTipos.Count(), 4);
    EXPECT_TRUE(tipos.booExclusivoColectivas(QStringLiteral("0"))); // " s ": collective-only
    for (const char* t : {"1", "2", "8"})                           // "N", "" and Null: not
        EXPECT_FALSE(tipos.booExclusivoColectivas(QString::fromLatin1(t))) << t;
    EXPECT_EQ(tipos.strObtenerCampoContenido(QStringLiteral("2")), QStringLiteral("NIF_O"));
    EXPECT_EQ(tipos.strObtenerDescripcion(QStringLiteral("2")), QStringLiteral("Operación"));
    EXPECT_EQ(cajas.Count(), 0);
}

// The comparison with "C" is exact. A small "c" and an unknown letter both lead to the DES_EUS
// column, with no box and no failure.
TEST_F(GestorTipos, ElIdiomaQueNoEsCExactaLeeElEuskera)
{
    auto db = Normal();
    for (const char* idioma : {"E", "c", "X"}) {
        // A new manager for each language, with the language set before the load, which is when
        // the description column is chosen.
        ClsGestorTipos otro;
        otro.strIdioma = QString::fromLatin1(idioma);
        ASSERT_TRUE(otro.booCargar(db));
        EXPECT_EQ(otro.strObtenerDescripcion(QStringLiteral("1")), QStringLiteral("Aitortzailea")) << idioma;
    }
}

// A parent equal to the type's own code comes back empty, so whoever climbs from child to parent
// does not stay on the same type for ever.
TEST_F(GestorTipos, ElPadreQueEsElPropioTipoSeVaciaYElTipoDeFicheroEligeLaColumna)
{
    ASSERT_TRUE(tipos.booCargar(Normal()));
    // Collective at first: the collective parent.
    EXPECT_EQ(tipos.strObtenerTipoPadre(QStringLiteral("1")), QStringLiteral("0"));
    EXPECT_EQ(tipos.strObtenerTipoPadre(QStringLiteral("2")), QStringLiteral("1"));
    EXPECT_EQ(tipos.strObtenerTipoPadre(QStringLiteral("8")), QString()); // its own code, emptied
    // Changed after the load and without loading again: both parents are kept for each type, and
    // the flag picks one when it is asked for.
    tipos.booFicheroColectivo = false;
    // "RAIZ" is handed back as it stands in the table; only a parent that is the type itself is
    // emptied.
    EXPECT_EQ(tipos.strObtenerTipoPadre(QStringLiteral("1")), QStringLiteral("RAIZ"));
    EXPECT_EQ(tipos.strObtenerTipoPadre(QStringLiteral("2")), QString()); // individual parent is itself
    EXPECT_EQ(tipos.strObtenerTipoPadre(QStringLiteral("8")), QString());
}

// Codes are told apart without regard to case, so "A" clashes with "a". The first one stays, the
// second is dropped, and the rows after it are still loaded.
TEST_F(GestorTipos, UnCodigoRepetidoEnOtraCajaSeDescartaConUnaCaja)
{
    // Keyed by a number of its own, so that the table takes codes differing only in case.
    auto db = Base({"1, 'a', 'RAIZ', 'RAIZ', 'N', 'X', 'Primero', 'Lehena'",
                    "2, 'A', 'RAIZ', 'RAIZ', 'N', 'X', 'Segundo', 'Bigarrena'",
                    "3, 'b', 'RAIZ', 'RAIZ', 'N', 'X', 'Tercero', 'Hirugarrena'"},
                   QStringLiteral("CREATE TABLE [VISOR_REGISTROS_TRATABLES] ([N] LONG NOT NULL PRIMARY KEY, "
                                  "[TIPO_REG] TEXT(20), [PADRE_COLECTIVA] TEXT(20), [PADRE_INDIVIDUAL] TEXT(20), "
                                  "[EXCLUSIVO_COLECTIVAS] TEXT(1), [CAMPO_CONTENIDO] TEXT(50), [DES_CAS] TEXT(50), "
                                  "[DES_EUS] TEXT(50))"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar"));
    // False tells of the dropped row, not of an empty load: the types read are there to be used.
    EXPECT_FALSE(tipos.booCargar(db));
    EXPECT_EQ(cajas.Count(), 1);
    ASSERT_EQ(tipos.colTipos.Count(), 2);
    // Asking for "A" finds the row stored as "a", whose description is "Primero" and not
    // "Segundo".
    EXPECT_EQ(tipos.strObtenerDescripcion(QStringLiteral("A")), QStringLiteral("Primero"));
    EXPECT_EQ(tipos.strObtenerDescripcion(QStringLiteral("b")), QStringLiteral("Tercero"));
}

// The table lacks both description columns. Each type is kept with an empty description, and its
// other values are read as usual.
TEST_F(GestorTipos, UnaColumnaQueFaltaDejaVacioElValorEnCadaTipo)
{
    auto db = Base({"'1', 'RAIZ', 'RAIZ', 'N', 'X'", "'2', '1', '1', 'N', 'Y'"},
                   QStringLiteral("CREATE TABLE [VISOR_REGISTROS_TRATABLES] ([TIPO_REG] TEXT(20) NOT NULL PRIMARY "
                                  "KEY, [PADRE_COLECTIVA] TEXT(20), [PADRE_INDIVIDUAL] TEXT(20), "
                                  "[EXCLUSIVO_COLECTIVAS] TEXT(1), [CAMPO_CONTENIDO] TEXT(50))"));
    cajas.AllowAny();
    EXPECT_FALSE(tipos.booCargar(db));
    // One box per row: the failure is met again at each type and does not end the load.
    EXPECT_EQ(cajas.Count(), 2);
    for (const auto& caja : cajas.Boxes())
        EXPECT_EQ(caja.title, QStringLiteral("Cargar"));
    ASSERT_EQ(tipos.colTipos.Count(), 2);
    EXPECT_EQ(tipos.strObtenerDescripcion(QStringLiteral("2")), QString());
    // The content field comes after the flags in the row and is still filled, so the missing
    // description costs nothing but itself.
    EXPECT_EQ(tipos.strObtenerCampoContenido(QStringLiteral("2")), QStringLiteral("Y"));
}

// The failure comes from the query, so the box carries the query's title and not "Cargar", the one
// seen when a row fails.
TEST_F(GestorTipos, UnaTablaQueNoExisteDaFalsoConLaCajaDeLaConsulta)
{
    auto db = Normal();
    tipos.strNombre = QStringLiteral("OTRO");
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    EXPECT_FALSE(tipos.booCargar(db));
    EXPECT_EQ(tipos.colTipos.Count(), 0);
}

// Each member is asked for a code that is not loaded. It shows its own box and gives back its
// empty value instead of raising an error.
TEST_F(GestorTipos, UnTipoQueNoEstaMuestraLaCajaDelMiembroYNoDaNada)
{
    ASSERT_TRUE(tipos.booCargar(Normal()));
    const QString no = QStringLiteral("7");
    struct Caso {
        const char* titulo;
        // Calls the member and says whether it gave back nothing, so members returning text and
        // members returning a flag fit in one table.
        std::function<bool()> vacio;
    };
    // The flag member shows its box under "DKLIB_VISOR" instead of a title of its own. Reading and
    // storing the last node share "Actualizar Valor".
    const Caso casos[] = {
        {"Obtener Tipo Padre", [&] { return tipos.strObtenerTipoPadre(no).isEmpty(); }},
        {"Obtener Campo Contenido", [&] { return tipos.strObtenerCampoContenido(no).isEmpty(); }},
        {"Obtener Descripcion", [&] { return tipos.strObtenerDescripcion(no).isEmpty(); }},
        {"DKLIB_VISOR", [&] { return !tipos.booExclusivoColectivas(no); }},
        {"Actualizar Valor", [&] { return tipos.strValorUltimaInsercion(no).isEmpty(); }},
        {"Actualizar Valor",
         [&] {
             // The form with two arguments has no result to look at, so this case answers true and
             // the box alone is what is tested.
             tipos.strValorUltimaInsercion(no, QStringLiteral("K_1"));
             return true;
         }},
    };
    for (const Caso& c : casos) {
        cajas.Expect(QString(), vb::vbOK, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(c.vacio()) << c.titulo;
        // Checked within each pass, so that a box that did not appear is charged to the case that
        // owed it.
        cajas.VerifyAllShown();
    }
    // Storing a node for an unknown code adds no type: the four loaded ones remain.
    EXPECT_EQ(tipos.colTipos.Count(), 4);
}

// The same name serves for reading, with the code alone, and for storing, with the code and the
// node key.
TEST_F(GestorTipos, ElUltimoNodoPorTipoSeGuardaYSeOlvida)
{
    ASSERT_TRUE(tipos.booCargar(Normal()));
    EXPECT_EQ(tipos.strValorUltimaInsercion(QStringLiteral("1")), QString()); // none yet, no box
    tipos.strValorUltimaInsercion(QStringLiteral("1"), QStringLiteral("K_3"));
    tipos.strValorUltimaInsercion(QStringLiteral("2"), QStringLiteral("K_4"));
    EXPECT_EQ(tipos.strValorUltimaInsercion(QStringLiteral("1")), QStringLiteral("K_3"));
    // Empties the stored node of each type and leaves the types loaded. Had they gone, the two
    // reads after it would show a box, and the count at the end would not be zero.
    tipos.ClearLastInsertions();
    EXPECT_EQ(tipos.strValorUltimaInsercion(QStringLiteral("1")), QString());
    EXPECT_EQ(tipos.strValorUltimaInsercion(QStringLiteral("2")), QString());
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
