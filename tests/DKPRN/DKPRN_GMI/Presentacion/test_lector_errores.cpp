// The errors file the print module writes, read back by the main program's presentation: the first
// grave error and the closing entry "098" are found in what the writer wrote.
#include "DKPRN_GMI/ClsGestorErrores.h"
#include "DKPRN/DKPRN_GMI/ReferenciaImpresion.h"
#include "Presentacion/ClsPresentacionAcceso.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"

#include <gtest/gtest.h>

using DEKOR_2012_Presentacion::ClsPresentacion;
using DEKOR_2012_Presentacion::ClsPresentacionAcceso;
using DKPRN_GMI::ClsGestorErrores;

namespace {

// One entry for the writer. `tipo` is handed over exactly as given, outer blanks included, so a
// case can test how the reader copes with them.
struct Hallazgo {
    int32_t declaracion;
    const char* codigo;
    const char* tipo;
    const char* descripcion;
};

// Pairs the writer with the reader: Escribir produces a real file through ClsGestorErrores, and
// `acceso` examines it by path once it is closed.
class LectorErrores : public testing_support::StartupGlobalsFixture {
protected:
    // The guard makes a fatal failure inside CreateGlobals end SetUp as well, so that no test runs
    // on half-made globals.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateGlobals(0)); }

    // An errors file written by the print module's writer with the shipped format.
    QString Escribir(const QList<Hallazgo>& hallazgos, bool ejecucionGrave = false)
    {
        // A new name for each call keeps the cases apart.
        const QString f = dir.file(QStringLiteral("ERR%1.TMP").arg(++n));
        ClsGestorErrores gestor;
        EXPECT_TRUE(gestor.booInicializar(dkprn_test::AbrirReferencia(motor), QStringLiteral("MI_FORMATO_LOG")));
        gestor.strFicheroErrores = f;
        EXPECT_TRUE(gestor.booAbrirFicErrores());
        for (const Hallazgo& h : hallazgos)
            EXPECT_TRUE(gestor.booActualizarFicheroErrores(h.declaracion, QString::fromLatin1(h.codigo),
                                                           QString::fromLatin1(h.tipo),
                                                           QString::fromUtf8(h.descripcion), QStringLiteral("Reg. 1")));
        EXPECT_TRUE(gestor.booCerrarFicErrores());
        // The grave error of a failed run is added after closing, since that call appends to the
        // file by itself; it thus stands behind the last regular entry.
        if (ejecucionGrave) {
            EXPECT_TRUE(gestor.booGrabarErrorEjGrave(QStringLiteral("Error de ejecución"), QString()));
        }
        return f;
    }

    testing_support::MessageRecorder cajas;
    dao::DBEngine motor;
    ClsPresentacion presentacion;
    ClsPresentacionAcceso acceso{presentacion};
    int n = 0;
};

TEST_F(LectorErrores, TheReaderFindsTheFirstGraveErrorAndTheClosingEntry)
{
    const char* largo = "Una descripción que no cabe en los cien caracteres del campo de la descripción y que por "
                        "eso sigue en una línea de continuación con el tipo de guiones.";
    struct Caso {
        QList<Hallazgo> hallazgos;
        bool ejecucionGrave;
        bool grave;
        bool completo;
    };
    // The two answers are independent. "098" marks completion and "099" does not, whatever else
    // the file holds. In the last case the grave error comes after "098", and both are found.
    // `largo` exceeds the field of 100, so its continuation lines stand between the entries and
    // must not mislead the reader.
    const QList<Caso> casos = {
        {{}, false, false, false},
        {{{0, "094", "MEN", ""}, {1, "820", "AVI", ""}}, false, false, false},
        {{{0, "094", "MEN", "Comienzo"}, {1, "820", "AVI", largo}, {0, "098", "MEN", "Fin"}}, false, false, true},
        {{{0, "094", "MEN", "Comienzo"}, {1, "820", "AVI", largo}, {0, "099", "MEN", "Fin"}}, false, false, false},
        {{{0, "094", "MEN", "Comienzo"}, {2, "845", "GRV", largo}, {3, "846", "GRV", "otro"}, {0, "099", "MEN", "F"}},
         false,
         true,
         false},
        {{{0, "094", "MEN", "Comienzo"}, {2, "845", " GRV ", "con blancos"}}, false, true, false},
        {{{0, "094", "MEN", "Comienzo"}, {0, "098", "MEN", "Fin"}}, true, true, true},
    };
    for (const Caso& c : casos) {
        // The trace shows the count before Escribir raises it: trace 0 belongs to ERR1.TMP.
        SCOPED_TRACE(n);
        const QString f = Escribir(c.hallazgos, c.ejecucionGrave);
        EXPECT_EQ(acceso.booHayErrorGrave(f), c.grave);
        EXPECT_EQ(acceso.JobCompleted(f), c.completo);
    }
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
