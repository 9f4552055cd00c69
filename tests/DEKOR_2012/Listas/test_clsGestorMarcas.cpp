// The error-mark table as the presentation and the import build it, and the list windows' mark store.
#include "Listas/clsGestorMarcas.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using DEKOR_2012_Listas::ClsAlmacenarMarcas;
using DEKOR_2012_Listas::clsGestorMarcas;
using testing_support::MessageRecorder;

namespace {

// The presentation's table: "*" for 22 to 35 and 62 to 73.
void TablaPresentacion(clsGestorMarcas& p_Marcas)
{
    // Both ends are included: 22 to 35 adds 14 codes and the second loop 12, with 36 to 61 left to
    // the default mark.
    for (qint32 codigo = 22; codigo <= 35; ++codigo)
        p_Marcas.AgregarMarca(codigo, QStringLiteral("*"));
    for (qint32 codigo = 62; codigo <= 73; ++codigo)
        p_Marcas.AgregarMarca(codigo, QStringLiteral("*"));
}

TEST(GestorMarcas, CodesOfThePresentationAndImportTables)
{
    MessageRecorder mensajes;
    clsGestorMarcas presentacion;
    TablaPresentacion(presentacion);
    // Each range is tried at both ends and at the code just outside: 21 and 36, 61 and 74 get the
    // default "@". The -22 case shows that the sign counts, since 22 itself has a mark.
    const struct {
        qint32 codigo;
        const char* marca;
    } casos[] = {{22, "*"}, {35, "*"}, {62, "*"}, {73, "*"}, {21, "@"}, {36, "@"}, {61, "@"}, {74, "@"}, {0, "@"},
                 {-22, "@"}};
    for (const auto& caso : casos)
        EXPECT_EQ(presentacion.strObtenerMarca(caso.codigo), QString::fromLatin1(caso.marca)) << caso.codigo;

    clsGestorMarcas importacion;
    importacion.AgregarMarca(2, QStringLiteral("*"));
    EXPECT_EQ(importacion.strObtenerMarca(2), QStringLiteral("*"));
    EXPECT_EQ(importacion.strObtenerMarca(3), QStringLiteral("@"));
    // A code added twice brings up a box, so a count of 0 also shows that the ranges do not
    // overlap.
    EXPECT_EQ(mensajes.Count(), 0);
}

TEST(GestorMarcas, TheDefaultAnswersOnlyForCodesWithoutAMark)
{
    MessageRecorder mensajes;
    clsGestorMarcas marcas;
    // A negative code is a key like the others: -5 keeps its "*" after the default changes, while
    // 5, never added, gets the new "#".
    marcas.AgregarMarca(-5, QStringLiteral("*"));
    marcas.setStrMarcaDefecto(QStringLiteral("#"));
    EXPECT_EQ(marcas.strObtenerMarca(-5), QStringLiteral("*"));
    EXPECT_EQ(marcas.strObtenerMarca(5), QStringLiteral("#"));
}

TEST(GestorMarcas, ARecordIsStarredOnlyWhenEveryErrorIs)
{
    clsGestorMarcas marcas;
    TablaPresentacion(marcas);
    // One code without a "*" is enough to give the record "@", wherever it stands in the list: 40
    // is outside both ranges, so {22, 40} and {40, 22} give the same answer.
    const struct {
        QList<qint32> errores;
        const char* marca;
    } casos[] = {{{22, 30}, "*"}, {{22, 40}, "@"}, {{40, 22}, "@"}, {{63}, "*"}};
    for (const auto& caso : casos)
        EXPECT_EQ(marcas.strMarcaRegistro(caso.errores), QString::fromLatin1(caso.marca));
}

TEST(GestorMarcas, ACodeAddedTwiceKeepsItsFirstMarkAfterABoxWithAnEmptyTitle)
{
    MessageRecorder mensajes;
    // The expected box and its answer have to be queued before the second AgregarMarca brings it
    // up.
    mensajes.Expect(QString(), vb::vbOK, QString());
    clsGestorMarcas marcas;
    marcas.AgregarMarca(22, QStringLiteral("*"));
    marcas.AgregarMarca(22, QStringLiteral("@"));
    EXPECT_EQ(marcas.strObtenerMarca(22), QStringLiteral("*"));
    mensajes.VerifyAllShown();
}

TEST(AlmacenarMarcas, StoresByKeyRegardlessOfCaseAndEmpties)
{
    MessageRecorder mensajes;
    ClsAlmacenarMarcas almacen;
    // Starts with a value the store never gives, so the blank checked below must have been written
    // by the failed lookup.
    QString marca = QStringLiteral("x");
    EXPECT_FALSE(almacen.booRecuperarMarca(QStringLiteral("FR 1"), marca));
    EXPECT_EQ(marca, QStringLiteral(" "));

    // Stored in lower case and assigned again in upper case: the second call counts as a repeated
    // key, shows the box and leaves the first "*" in place.
    almacen.AsignarMarca(QStringLiteral("fr 1"), QStringLiteral("*"));
    mensajes.Expect(QString(), vb::vbOK, QStringLiteral("Asignar Marca"));
    almacen.AsignarMarca(QStringLiteral("FR 1"), QStringLiteral("@"));
    mensajes.VerifyAllShown();
    EXPECT_TRUE(almacen.booRecuperarMarca(QStringLiteral("FR 1"), marca));
    EXPECT_EQ(marca, QStringLiteral("*"));

    // marca still holds "*" from the lookup above, so the blank afterwards shows that a miss
    // overwrites it again.
    almacen.Vaciar();
    EXPECT_FALSE(almacen.booRecuperarMarca(QStringLiteral("fr 1"), marca));
    EXPECT_EQ(marca, QStringLiteral(" "));
}

} // namespace
