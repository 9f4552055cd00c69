/*
 * Loads code lists from the reference database and checks the lookups made on them: description,
 * order, end month and XML code by key. The fixture installs an open database as the global
 * dtbReferencia, which the lists read when they load, so a test changes what a list sees by
 * swapping that global first. Each list is loaded with a table and a key column and only then
 * asked. The previous global is put back after each test, since it outlives the fixture.
 */
#include "Trabajo/clsLstDescrip.h"

#include "Trabajo/Principal.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

using DKPRN_Trabajo::clsLstDescrip;
using testing_support::MessageRecorder;

namespace {
class ListaDescripciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the open can fail: googletest runs TearDown even after a fatal failure in
        // SetUp, and it must then have the right database to put back.
        m_anterior = DKPRN_Trabajo::Principal().dtbReferencia;
        m_referencia =
            m_motor.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), false, true);
        ASSERT_TRUE(m_referencia);
        DKPRN_Trabajo::Principal().dtbReferencia = m_referencia;
    }
    void TearDown() override { DKPRN_Trabajo::Principal().dtbReferencia = m_anterior; }

    // A scratch reference database with one list whose rows are given.
    void UsarTablaPrueba(const QStringList& filas)
    {
        QStringList sentencias{QStringLiteral(
            "CREATE TABLE [LISTA] ([N] LONG PRIMARY KEY, [VALOR] TEXT(5), [TXT_CAS] TEXT(20), [ORDEN] TEXT(5), "
            "[MESFIN] TEXT(5), [CODIGO] TEXT(5))")};
        // N numbers the rows from 1 by itself, so two rows with the same VALOR still go in and the
        // clash is left to the list's own key.
        int n = 0;
        for (const QString& f : filas)
            sentencias << QStringLiteral("INSERT INTO [LISTA] VALUES (%1, %2)").arg(++n).arg(f);
        m_prueba = m_motor.OpenDatabase(
            testing_support::CreateScratchDatabase(m_dir, QStringLiteral("LISTA.MDB"), sentencias), false, true);
        DKPRN_Trabajo::Principal().dtbReferencia = m_prueba;
    }

    // First member, so destroyed last, after the databases opened through it.
    dao::DBEngine m_motor;
    dao::DatabasePtr m_referencia, m_prueba, m_anterior;
    testing_support::ScratchDir m_dir;
};
} // namespace

TEST_F(ListaDescripciones, PeriodsOfTheReferenceDatabase)
{
    clsLstDescrip lista;
    ASSERT_TRUE(lista.booCargar_Descripciones(QStringLiteral("LISTA_PERIODOS"), QStringLiteral("VALOR")));
    QString texto;
    // Starts at a value that neither a hit nor a miss gives, so the month read below was written
    // by the lookup.
    int16_t mes = -1;
    EXPECT_TRUE(lista.booObtenerDescripcion(QStringLiteral("1t"), texto));
    EXPECT_EQ(texto, QStringLiteral("PRIMER TRIMESTRE"));
    // Case is ignored, but a leading blank makes another key; the miss also clears the text left
    // by the hit above.
    EXPECT_FALSE(lista.booObtenerDescripcion(QStringLiteral(" 1T"), texto));
    EXPECT_TRUE(texto.isEmpty());
    EXPECT_TRUE(lista.booObtenerMesFin(QStringLiteral("4T"), mes));
    EXPECT_EQ(mes, 12);
    EXPECT_FALSE(lista.booObtenerMesFin(QStringLiteral("5T"), mes));
    EXPECT_EQ(mes, 0);
    int16_t orden = -1;
    EXPECT_TRUE(lista.booObtenerOrdenLista(QStringLiteral("0A"), orden));
    EXPECT_EQ(orden, 1);
}

TEST_F(ListaDescripciones, TheFiveListsOfAJobLoad)
{
    const struct {
        const char* tabla;
        const char* clave;
    } listas[] = {{"MI_PROVINCIAS", "VALOR"},
                  {"LISTA_PERIODOS", "VALOR"},
                  {"LISTA_PERIODOS_NOMENSUAL", "VALOR"},
                  {"LISTA_CLAVES", "CODIGO"},
                  {"LISTA_PAISES", "CODIGO"}};
    MessageRecorder rec;
    for (const auto& l : listas) {
        clsLstDescrip lista;
        EXPECT_TRUE(lista.booCargar_Descripciones(QString::fromUtf8(l.tabla), QString::fromUtf8(l.clave))) << l.tabla;
        // The True above proves little, since a load that fails also returns True, with no rows.
        EXPECT_GT(lista.lngNumeroFilas(), 0) << l.tabla;
    }
    EXPECT_EQ(rec.Count(), 0);
    clsLstDescrip provincias;
    provincias.booCargar_Descripciones(QStringLiteral("MI_PROVINCIAS"), QStringLiteral("VALOR"));
    QString texto;
    EXPECT_TRUE(provincias.booObtenerDescripcion(QStringLiteral("01"), texto));
    EXPECT_FALSE(texto.isEmpty());
}

TEST_F(ListaDescripciones, ValuesThatAreNotNumbersAndEmptyDescriptions)
{
    UsarTablaPrueba({QStringLiteral("'A', '', 'x', '12', 'C1'"), QStringLiteral("'B', 'BE', '3', '4.4', NULL")});
    clsLstDescrip lista;
    ASSERT_TRUE(lista.booCargar_Descripciones(QStringLiteral("LISTA"), QStringLiteral("VALOR")));
    QString texto = QStringLiteral("antes");
    int16_t n = -1;
    // An empty description is still a hit: the answer is True and "antes" is overwritten with
    // nothing.
    EXPECT_TRUE(lista.booObtenerDescripcion(QStringLiteral("a"), texto));
    EXPECT_TRUE(texto.isEmpty());
    // The order "x" is no number, so False and 0, while the month "12" of the same row is still
    // read.
    EXPECT_FALSE(lista.booObtenerOrdenLista(QStringLiteral("A"), n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(lista.booObtenerMesFin(QStringLiteral("A"), n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(lista.booObtenerOrdenLista(QStringLiteral("B"), n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(lista.booObtenerCodigoXML(QStringLiteral("A"), texto));
    EXPECT_EQ(texto, QStringLiteral("C1"));
    // A NULL code counts as found and reads as empty text.
    EXPECT_TRUE(lista.booObtenerCodigoXML(QStringLiteral("B"), texto));
    EXPECT_TRUE(texto.isEmpty());
}

TEST_F(ListaDescripciones, ARepeatedKeyOrAMissingTableLeavesTheListEmpty)
{
    clsLstDescrip lista;
    // Filled first, so that the zero rows below show a reset and not a list that was never loaded.
    ASSERT_TRUE(lista.booCargar_Descripciones(QStringLiteral("LISTA_PERIODOS"), QStringLiteral("VALOR")));
    // With case and the trailing blank ignored, "1t " repeats "1T"; the failed load then drops the
    // row UNO as well.
    UsarTablaPrueba({QStringLiteral("'1T', 'UNO', '1', '3', ''"), QStringLiteral("'1t ', 'OTRO', '2', '3', ''")});
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    EXPECT_TRUE(lista.booCargar_Descripciones(QStringLiteral("LISTA"), QStringLiteral("VALOR")));
    EXPECT_EQ(lista.lngNumeroFilas(), 0);
    QString texto;
    EXPECT_FALSE(lista.booObtenerDescripcion(QStringLiteral("1T"), texto));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    EXPECT_TRUE(lista.booCargar_Descripciones(QStringLiteral("NO_EXISTE"), QStringLiteral("VALOR")));
    EXPECT_EQ(lista.lngNumeroFilas(), 0);
    rec.VerifyAllShown();
}

TEST_F(ListaDescripciones, ASecondLoadReplacesTheFirst)
{
    clsLstDescrip lista;
    ASSERT_TRUE(lista.booCargar_Descripciones(QStringLiteral("LISTA_PERIODOS"), QStringLiteral("VALOR")));
    UsarTablaPrueba({QStringLiteral("'ZZ', 'ZETA', '1', '1', ''")});
    ASSERT_TRUE(lista.booCargar_Descripciones(QStringLiteral("LISTA"), QStringLiteral("VALOR")));
    EXPECT_EQ(lista.lngNumeroFilas(), 1);
    QString texto;
    // A key of the first load is gone: rows are replaced, not merged.
    EXPECT_FALSE(lista.booObtenerDescripcion(QStringLiteral("1T"), texto));
    EXPECT_TRUE(lista.booObtenerDescripcion(QStringLiteral("zz"), texto));
    EXPECT_EQ(texto, QStringLiteral("ZETA"));
}
