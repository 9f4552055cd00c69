// The appealed act and the suspension request of an appeal: the organ that follows the first kind of
// act for the models "200" and "220", the one kind of act the appeal requires, the amount shown as
// the object manager formats it, and the guarantee marks stored by an INSERT or an UPDATE.
#include "DKDOC/Formularios/F_IDENTIFICACION.h"
#include "DKDOC/Formularios/F_SOL_SUSPENSION.h"
#include "DKDOC/clsRecurso.h"
#include "Dll/DKDOC/Formularios/HeaderDialogFixture.h"
#include "support/Keys.h"

using namespace DKDOC_Formularios;
using namespace doc_cab_test;

namespace {

class ActoRecurrido : public Dialogos {
protected:
    // Shows F_IDENTIFICACION for the appeal; answers booAceptar.
    bool Identificar(DKDOC::clsRecurso& d, const QString& modelo, bool alta,
                     std::function<void(F_IDENTIFICACION&)> accion, const QString& idioma = QStringLiteral("C"))
    {
        F_IDENTIFICACION f;
        f.Inicializar(d, idioma, modelo, alta);
        return Mostrar<F_IDENTIFICACION>(f, accion);
    }
    bool Suspender(DKDOC::clsRecurso& d, bool alta, std::function<void(F_SOL_SUSPENSION&)> accion)
    {
        F_SOL_SUSPENSION f;
        f.Inicializar(d, QStringLiteral("C"), alta);
        return Mostrar<F_SOL_SUSPENSION>(f, accion);
    }
    QString Marcas(const F_IDENTIFICACION& f)
    {
        QString s;
        for (int i = 0; i <= 6; ++i)
            s += f.chk(i).Value() == forms::vbChecked ? u'1' : u'0';
        return s;
    }
};

// The models "200" and "220" leave the organ to the first kind of act: ticked, the organ replaces
// what was typed and the box is disabled; unticked, the box is enabled again and keeps its text.
// Any other model shows the organ, disabled, at once; another concept changes nothing of it.
TEST_F(ActoRecurrido, TheOrganFollowsTheFirstKindOfActForTheModels200And220)
{
    const QString ref = ReferenciaVariosModelos();
    for (const char* modelo : {"200", "220"}) {
        SCOPED_TRACE(modelo);
        DKDOC::clsRecurso d;
        Arrancar(d, QStringLiteral("C"), 1, ref);
        // Each is left with its changes unsaved.
        cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo);
        Identificar(d, QString::fromLatin1(modelo), true, [&](F_IDENTIFICACION& v) {
            EXPECT_EQ(v.txt(0).Text(), QString());
            EXPECT_TRUE(v.txt(0).IsEnabled());
            Escribir(v.txt(0), QStringLiteral("Juzgado"));
            Pulsar(v.chk(0));
            EXPECT_EQ(v.txt(0).Text(), QStringLiteral("Servicio de Tributos"));
            EXPECT_FALSE(v.txt(0).IsEnabled());
            Pulsar(v.chk(0));
            EXPECT_TRUE(v.txt(0).IsEnabled());
            EXPECT_EQ(v.txt(0).Text(), QStringLiteral("Servicio de Tributos"));
            // Another kind of act does nothing to the organ.
            Escribir(v.txt(0), QStringLiteral("Juzgado"));
            Pulsar(v.chk(3));
            EXPECT_EQ(v.txt(0).Text(), QStringLiteral("Juzgado"));
            EXPECT_TRUE(v.txt(0).IsEnabled());
        });
    }
    DKDOC::clsRecurso d;
    Arrancar(d, QStringLiteral("E"), 1, ref);
    cajas.Expect(QStringLiteral("Aldaketak gorde nahi dituzu?"), vb::vbNo);
    Identificar(
        d, QStringLiteral("349"), true,
        [&](F_IDENTIFICACION& v) {
            EXPECT_EQ(v.txt(0).Text(), QStringLiteral("Zerga Zerbitzua"));
            EXPECT_FALSE(v.txt(0).IsEnabled());
            Enfocar(v.Lista(0).Combo());
            testing_support::KeyClick(v.Lista(0).Combo(), Qt::Key_End);
            EXPECT_EQ(v.strModelo(), QStringLiteral("220"));
            Pulsar(v.chk(0));
            EXPECT_EQ(v.txt(0).Text(), QStringLiteral("Zerga Zerbitzua"));
            EXPECT_FALSE(v.txt(0).IsEnabled());
        },
        QStringLiteral("E"));
    EXPECT_EQ(cajas.Count(), 3);
}

// Exactly one kind of act: none or two give the appeal's message, the focus on the first kind's box
// and nothing stored. One stores the act with the amount as typed, shown formatted once left.
TEST_F(ActoRecurrido, ExactlyOneKindOfActIsStoredWithTheFormattedAmount)
{
    DKDOC::clsRecurso d;
    Arrancar(d, QStringLiteral("C"));
    const bool aceptado = Identificar(d, QStringLiteral("349"), true, [&](F_IDENTIFICACION& v) {
        Escribir(v.txt(4), QStringLiteral("1234,5"));
        EXPECT_EQ(v.txt(4).Text(), QStringLiteral("1.234,50"));
        Escribir(v.txt(1), QStringLiteral("L-2013/7"));
        EXPECT_EQ(v.txt(4).Text().toStdString(), "1.234,50");
        for (int marcas : {0, 2}) {
            SCOPED_TRACE(marcas);
            if (marcas == 2) {
                Pulsar(v.chk(2));
                Pulsar(v.chk(5));
            }
            cajas.Expect(QStringLiteral("sólo uno, de los actos"));
            Enfocar(v.cmd(0).Button());
            Pulsar(v.cmd(0));
            cajas.VerifyAllShown();
            EXPECT_TRUE(v.IsLoaded());
            EXPECT_EQ(QApplication::focusWidget(), v.chk(0).Widget());
            EXPECT_TRUE(Filas("SELECT SECUENCIA FROM DA_RECURSO").isEmpty());
        }
        Pulsar(v.chk(2));
        EXPECT_EQ(Marcas(v), QStringLiteral("0000010"));
        Pulsar(v.cmd(0));
    });
    EXPECT_TRUE(aceptado);
    // The amount column keeps ten-thousandths.
    EXPECT_EQ(Filas("SELECT MODELO, EJERCICIO, PERIODO, ORGANO, NUM_LIQ, quote(IMPORTE), LIQ_ING_DEV, PROV_APRE, EMBARGOS, "
                    "VALORACION, COMPENSA, SANCION, OTROS FROM DA_RECURSO")
                  .join(u'\n')
                  .toStdString(),
              "349|2013|1|Servicio de Tributos de Ostelmark|L-2013/7|12345000|N|N|N|N|N|S|N");
}

// A stored act reopened: its model replaces the caller's, its kinds of act are ticked (for model 200
// the first one fills and disables the organ), and Accept updates the row. Without exercise and
// period the lists hide and the dialog keeps its size.
TEST_F(ActoRecurrido, AStoredActReopensWithItsMarksAndWithoutExerciseTheListsHide)
{
    const QString ref = ReferenciaVariosModelos();
    DKDOC::clsRecurso d;
    Arrancar(d, QStringLiteral("C"), 1, ref);
    d.booSinEjercicioyPeriodo = true;
    ASSERT_TRUE(Identificar(d, QStringLiteral("200"), true, [&](F_IDENTIFICACION& v) {
        EXPECT_FALSE(v.Lista(1).Visible());
        EXPECT_FALSE(v.Lista(2).Visible());
        EXPECT_FALSE(v.Ctl(QStringLiteral("lbl"), 5).Get(QStringLiteral("Visible")).toBool());
        EXPECT_FALSE(v.Ctl(QStringLiteral("lbl"), 7).Get(QStringLiteral("Visible")).toBool());
        EXPECT_EQ(v.ScaleHeight(), 5115);
        Pulsar(v.chk(0));
        Pulsar(v.cmd(0));
    }));
    EXPECT_EQ(Filas("SELECT MODELO, COALESCE(EJERCICIO, 'nulo'), COALESCE(PERIODO, 'nulo'), PER_DES, ORGANO, "
                    "LIQ_ING_DEV FROM DA_RECURSO"),
              QStringList{QStringLiteral("200|nulo|nulo||Servicio de Tributos|S")});

    DKDOC::clsRecurso reabierto;
    Arrancar(reabierto, QStringLiteral("C"), 1, ref);
    ASSERT_TRUE(Identificar(reabierto, QStringLiteral("349"), false, [&](F_IDENTIFICACION& v) {
        EXPECT_EQ(v.strModelo(), QStringLiteral("200"));
        EXPECT_EQ(Marcas(v), QStringLiteral("1000000"));
        EXPECT_EQ(v.txt(0).Text(), QStringLiteral("Servicio de Tributos"));
        EXPECT_FALSE(v.txt(0).IsEnabled());
        EXPECT_EQ(v.Lista(1).Text(), QStringLiteral("2012"));
        Pulsar(v.chk(0));
        Pulsar(v.chk(6));
        Escribir(v.txt(0), QStringLiteral("Juzgado"));
        Pulsar(v.cmd(0));
    }));
    EXPECT_EQ(Filas("SELECT MODELO, EJERCICIO, ORGANO, LIQ_ING_DEV, OTROS FROM DA_RECURSO"),
              QStringList{QStringLiteral("200|2012|Juzgado|N|S")});
    EXPECT_EQ(cajas.Count(), 0);
}

// The suspension: the new appeal's defaults unticked; Accept stores "S" or "N" for the three boxes
// and the default of the surety that has no box, by an INSERT on a never-stored appeal and an UPDATE
// afterwards; a stored guarantee is ticked again; Cancel stores nothing; Enter moves box to box.
TEST_F(ActoRecurrido, TheSuspensionStoresTheThreeGuaranteesAndTheSuretysDefault)
{
    DKDOC::clsRecurso d;
    Arrancar(d, QStringLiteral("C"));
    ASSERT_TRUE(Suspender(d, true, [&](F_SOL_SUSPENSION& v) {
        for (int i : {0, 1, 3})
            EXPECT_EQ(v.chk(i).Value(), forms::vbUnchecked);
        Enfocar(v.chk(0).Widget());
        testing_support::KeyClick(v.chk(0).Widget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), v.chk(1).Widget());
        testing_support::KeyClick(v.chk(1).Widget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), v.chk(3).Widget());
        testing_support::KeyClick(v.chk(3).Widget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), v.cmd(0).Button());
        Pulsar(v.chk(1));
        Pulsar(v.chk(3));
        Pulsar(v.cmd(0));
    }));
    const char* sql = "SELECT SECUENCIA, DEPOSITO, AVAL, FIANZA, SEGURO FROM DA_RECURSO";
    EXPECT_EQ(Filas(sql), QStringList{"1|N|S|N|S"});

    DKDOC::clsRecurso reabierto;
    Arrancar(reabierto, QStringLiteral("C"), 1);
    EXPECT_FALSE(Suspender(reabierto, false, [&](F_SOL_SUSPENSION& v) {
        EXPECT_EQ(v.chk(0).Value(), forms::vbUnchecked);
        EXPECT_EQ(v.chk(1).Value(), forms::vbChecked);
        EXPECT_EQ(v.chk(3).Value(), forms::vbChecked);
        Pulsar(v.chk(0));
        // Cancelled with the change unsaved.
        cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo);
        Pulsar(v.cmd(1));
    }));
    EXPECT_EQ(Filas(sql), QStringList{"1|N|S|N|S"});
    ASSERT_TRUE(Suspender(reabierto, false, [&](F_SOL_SUSPENSION& v) {
        Pulsar(v.chk(0));
        Pulsar(v.chk(1));
        Pulsar(v.chk(3));
        Pulsar(v.cmd(0));
    }));
    EXPECT_EQ(Filas(sql), QStringList{"1|S|N|N|N"});
    EXPECT_EQ(cajas.Count(), 1);
}

} // namespace
