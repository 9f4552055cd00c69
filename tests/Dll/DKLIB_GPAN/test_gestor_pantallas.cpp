// The screen manager: loading the screen tables from a database of the shipped schemas, and the
// operations on the control bound to an object property.
#include "Comun/clsGestorVariables.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsFormato.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "EsquemaPantallas.h"
#include "F_PRUEBA_GPAN.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using DKLIB_GPAN::clsGestorPantallas;

// Each test gets its own scratch folder and its own manager. Cargar fills the manager from a
// database and closes it, and the checks then work on what the manager holds in memory.
class GestorPantallas : public ::testing::Test {
protected:
    // Loads a manager from a database of the three shipped tables with the rows given.
    bool Cargar(const QStringList& filas, int ejercicio = 2013)
    {
        // The statements run in order, so the tables are created before the rows are inserted.
        // Extra statements passed in filas, such as an UPDATE, see the rows listed before them.
        QStringList sentencias;
        for (const char* t : {"INTERFACES_PAN", "DEFINICIONES_PAN", "INTERFACES_PAN_FORMATOS"})
            sentencias << EsquemaPantallas(QString::fromUtf8(t));
        // One statement is expected for each table, so a schema that was not found or was split
        // shows up here and not as an obscure load error.
        EXPECT_EQ(sentencias.size(), 3);
        sentencias << filas;
        // The file name is fixed, so a test that loads twice has to remove the file in between.
        const QString ruta = testing_support::CreateScratchDatabase(dir, QStringLiteral("REF.MDB"), sentencias);
        DKLIB_GBD::clsInterfazAlmacDAO36 almacen;
        EXPECT_TRUE(almacen.booConectar(ruta, false, true, ejercicio));
        const bool ok = gestor.booCargarGestorPantallas(almacen, ejercicio);
        // The result is saved first because the database is closed before returning. Later calls
        // on the manager cannot count on reading from it.
        almacen.CerrarBD();
        return ok;
    }

    // Three columns are filled in and the rest are left to the table's defaults. A format made
    // this way therefore also shows what the loader does without decimals or a sign.
    static QString Formato(const char* nombre, const char* generico)
    {
        return QStringLiteral("INSERT INTO [INTERFACES_PAN_FORMATOS] ([FORMATO], [FORMATO_GENERICO], [LONGITUD]) "
                              "VALUES ('%1', '%2', 12)")
            .arg(QString::fromUtf8(nombre), QString::fromUtf8(generico));
    }
    // The INSERT has no column list, so the arguments have to follow the order of the table's
    // columns, and the last column is always empty. Qt's arg fills the lowest numbered marks
    // first: four texts for %1 to %4, then the index for %5, then the type and format.
    static QString Vinculo(const char* pantalla, const char* objeto, const char* propiedad, const char* control,
                           int indice, const char* tipo, const char* formato = "")
    {
        return QStringLiteral("INSERT INTO [INTERFACES_PAN] VALUES ('%1', '%2', '%3', '%4', %5, '%6', '%7', '')")
            .arg(QString::fromUtf8(pantalla), QString::fromUtf8(objeto), QString::fromUtf8(propiedad),
                 QString::fromUtf8(control))
            .arg(indice)
            .arg(QString::fromUtf8(tipo), QString::fromUtf8(formato));
    }

    // The bindings of the test form.
    QStringList Pantalla() const
    {
        // The rows are out of order on purpose, with cells 2, 10 and 1, and "importe" is in lower
        // case although its format is stored as IMPORTE.
        return {Formato("IMPORTE", "IMPORTE"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "NOMBRE", "txtNombre", -1, "TEXTBOX"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "IMPORTE", "ctlImporte", -1, "CUSTOM_TEXTBOX", "importe"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "ETIQUETA", "lblNombre", -1, "LABEL"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "CELDA2", "txtCelda", 2, "TEXTBOX"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "CELDA10", "txtCelda", 10, "TEXTBOX"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "CELDA1", "txtCelda", 1, "TEXTBOX")};
    }

    testing_support::ScratchDir dir;
    clsGestorPantallas gestor;
};

// The collections hold their items as pointers to the common object base. An item of another class
// gives a null pointer, which is why most callers check the result before using it.
template <class T>
std::shared_ptr<T> De(const vb::Collection& c, const QString& clave)
{
    return std::dynamic_pointer_cast<T>(c.Item(clave).value<vb::ObjectPtr>());
}

TEST_F(GestorPantallas, TablasVacias)
{
    testing_support::MessageRecorder boxes;
    // Empty tables are a valid load, and the failure comes later, when a control is asked for on a
    // screen that has no bindings.
    ASSERT_TRUE(Cargar({}));
    EXPECT_EQ(gestor.Formatos.Count() + gestor.Interfaces.Count() + gestor.Definiciones.Count(), 0);
    boxes.Expect("", vb::vbOK, QStringLiteral("Obtener Referencia de Control"));
    F_PRUEBA_GPAN f;
    // The pointer starts at a real control so that the null check below proves it was cleared.
    forms::Control* c = f.txt;
    EXPECT_FALSE(gestor.booObtenerReferenciaControl(f, QStringLiteral("F_PRUEBA_GPAN"), QStringLiteral("PERSONA"),
                                                    QStringLiteral("NOMBRE"), c));
    EXPECT_EQ(c, nullptr);
}

TEST_F(GestorPantallas, CargaVinculosEnOrdenDeControlEIndiceNumerico)
{
    testing_support::MessageRecorder boxes;
    ASSERT_TRUE(Cargar(Pantalla()));
    // The key is given in lower case, and the screen stored in upper case is still found.
    auto interfaz = De<DKLIB_GPAN::clsInterfazPantalla>(gestor.Interfaces, QStringLiteral("f_prueba_gpan"));
    ASSERT_TRUE(interfaz);
    // The interface keeps a pointer back to the manager that loaded it, so that manager has to
    // stay alive and in place while the interface is used.
    EXPECT_EQ(interfaz->GestorPantallas, &gestor);
    QStringList claves;
    for (int i = 1; i <= interfaz->Controles.Count(); ++i)
        claves << interfaz->Controles.KeyAt(i);
    // The order follows the control name and not the key: ctlImporte, lblNombre, txtCelda,
    // txtNombre. Within txtCelda the index is compared as a number, giving 1, 2, 10, where a text
    // comparison would put 10 before 2.
    EXPECT_EQ(claves, (QStringList{"PERSONA_IMPORTE", "PERSONA_ETIQUETA", "PERSONA_CELDA1", "PERSONA_CELDA2",
                                   "PERSONA_CELDA10", "PERSONA_NOMBRE"}));
    EXPECT_EQ(gestor.Formatos.Count(), 1);
    EXPECT_EQ(boxes.Count(), 0) << "'importe' finds IMPORTE";
}

TEST_F(GestorPantallas, FormatoQueFaltaAvisaYCarga)
{
    testing_support::MessageRecorder boxes;
    boxes.Expect("Error en el control 'txtNombre(-1) de la pantalla 'F_A: Su formato 'FALTA' no está definido en la "
                 "tabla INTERFACES_PAN_FORMATOS.",
                 vb::vbOK, QStringLiteral("Cargar Interfaces"));
    // A format that is not in the table is reported, but it does not stop the load and the binding
    // is kept.
    EXPECT_TRUE(Cargar({Vinculo("F_A", "PERSONA", "NOMBRE", "txtNombre", -1, "TEXTBOX", "FALTA")}));
    EXPECT_EQ(De<DKLIB_GPAN::clsInterfazPantalla>(gestor.Interfaces, QStringLiteral("F_A"))->Controles.Count(), 1);
}

TEST_F(GestorPantallas, PantallasQueSoloDifierenEnMayusculasFallan)
{
    testing_support::MessageRecorder boxes;
    boxes.Expect("", vb::vbOK, QStringLiteral("Agregar elemento"));
    // The two rows bind different properties, so the clash is between the screens themselves: F_A
    // and f_a are read as two screens but make the same collection key.
    EXPECT_FALSE(Cargar({Vinculo("F_A", "PERSONA", "NOMBRE", "txtNombre", -1, "TEXTBOX"),
                         Vinculo("f_a", "PERSONA", "APELLIDO", "txtNombre", 1, "TEXTBOX")}));
}

// The UPDATE runs after both inserts and turns "NOMBRE." into " nombre", so both rows end with the
// key PERSONA_NOMBRE. A repeated binding makes the whole load fail, unlike a missing format.
TEST_F(GestorPantallas, VinculoRepetidoFalla)
{
    testing_support::MessageRecorder boxes;
    boxes.Expect("", vb::vbOK, QStringLiteral("Cargar Interfaces"));
    // Stored apart, the same binding once the names are trimmed and upper-cased.
    EXPECT_FALSE(Cargar({Vinculo("F_A", "PERSONA", "NOMBRE", "txtNombre", -1, "TEXTBOX"),
                         Vinculo("F_A", "PERSONA", "NOMBRE.", "txtNombre", 1, "TEXTBOX"),
                         QStringLiteral("UPDATE [INTERFACES_PAN] SET [PROPIEDAD] = ' nombre' WHERE [PROPIEDAD] = "
                                        "'NOMBRE.'")}));
}

TEST_F(GestorPantallas, TitulosConElEjercicio)
{
    const QStringList filas = {QStringLiteral("INSERT INTO [DEFINICIONES_PAN] VALUES ('F_PRUEBA_GPAN', "
                                              "'F_PRUEBA_GPAN', -1, 'Ejercicio {$EJERCICIO$}', 'x', 'FORM')")};
    for (int ejercicio : {2013, 0}) {
        testing_support::MessageRecorder boxes;
        // The manager is shared by both rounds, so the definition from the first has to go before
        // the same screen is loaded again.
        gestor.Definiciones.Clear();
        ASSERT_TRUE(Cargar(filas, ejercicio));
        auto d = De<DKLIB_GPAN::clsDefinicionPantalla>(gestor.Definiciones, QStringLiteral("F_PRUEBA_GPAN"));
        ASSERT_TRUE(d);
        F_PRUEBA_GPAN f;
        d->booInicializarPantalla(f, QStringLiteral("C"), false);
        EXPECT_EQ(f.Caption(), ejercicio ? "Ejercicio 2013" : "Ejercicio {$EJERCICIO$}");
        // The next round creates a database with the same name in the same folder.
        QFile::remove(dir.file(QStringLiteral("REF.MDB")));
    }
}

TEST_F(GestorPantallas, OperacionesSobreElControlVinculado)
{
    testing_support::MessageRecorder boxes;
    ASSERT_TRUE(Cargar(Pantalla()));
    F_PRUEBA_GPAN f;
    const QString p = QStringLiteral("F_PRUEBA_GPAN"), o = QStringLiteral("PERSONA");

    // The colour is saved before disabling, to be compared once the control has been disabled and
    // enabled again.
    const QVariant colorTexto = f.txt->Get(QStringLiteral("BackColor"));
    gestor.DesHabilitar(o, QStringLiteral("nombre"), f, p);
    EXPECT_FALSE(f.txt->Get(QStringLiteral("Enabled")).toBool());
    EXPECT_FALSE(f.txt->Get(QStringLiteral("TabStop")).toBool());
    gestor.Habilitar(o, QStringLiteral("NOMBRE"), f, p);
    EXPECT_EQ(f.txt->Get(QStringLiteral("BackColor")), colorTexto) << "a standard text box keeps its colour";
    EXPECT_TRUE(f.txt->Get(QStringLiteral("Enabled")).toBool());
    EXPECT_TRUE(f.txt->Get(QStringLiteral("TabStop")).toBool());

    // Disabling a custom text box also changes its background colour, which does not happen with
    // the standard one above.
    gestor.DesHabilitar(o, QStringLiteral("IMPORTE"), f, p);
    EXPECT_EQ(f.ctl->Valor(QStringLiteral("lngBackColor")).toInt(), 12648447);
    // The optional last argument selects the second colour. The control is already disabled at
    // this point, so the call has to apply the colour again and not return early.
    gestor.DesHabilitar(o, QStringLiteral("IMPORTE"), f, p, true);
    EXPECT_EQ(f.ctl->Valor(QStringLiteral("lngBackColor")).toInt(), 13434828);
    EXPECT_FALSE(f.ctl->Get(QStringLiteral("TabStop")).toBool());

    // The type stored in the binding decides which property receives the value: Text for the text
    // boxes and Caption for the label. The blanks around "Ana" are kept.
    gestor.EnviarValor(o, QStringLiteral("NOMBRE"), QStringLiteral(" Ana "), f, p);
    EXPECT_EQ(f.txt->Get(QStringLiteral("Text")).toString(), " Ana ");
    gestor.EnviarValor(o, QStringLiteral("ETIQUETA"), QStringLiteral("Nombre"), f, p);
    EXPECT_EQ(f.lbl->Get(QStringLiteral("Caption")).toString(), "Nombre");
    gestor.EnviarValor(o, QStringLiteral("IMPORTE"), QStringLiteral("12,50"), f, p);
    EXPECT_EQ(f.ctl->Valor(QStringLiteral("Text")).toString(), "12,50");
    // The three controls were filled just above, so the empty texts below are the result of Vaciar
    // and not their initial state.
    gestor.Vaciar(o, QStringLiteral("ETIQUETA"), f, p);
    gestor.Vaciar(o, QStringLiteral("NOMBRE"), f, p);
    gestor.Vaciar(o, QStringLiteral("IMPORTE"), f, p);
    EXPECT_EQ(f.lbl->Get(QStringLiteral("Caption")).toString(), "");
    EXPECT_EQ(f.txt->Get(QStringLiteral("Text")).toString(), "");
    EXPECT_EQ(f.ctl->Valor(QStringLiteral("Text")).toString(), "");

    forms::Control* c = nullptr;
    // The binding CELDA10 exists, but the form has no such element. The failure therefore comes
    // from the search on the form, and its box has a different title from the one for a property
    // with no binding.
    boxes.Expect("El elemento '10'", vb::vbOK, QStringLiteral("Asignar control"));
    EXPECT_TRUE(gestor.booObtenerReferenciaControl(f, p, o, QStringLiteral(" celda10 "), c) == false);
    EXPECT_EQ(c, nullptr) << "the form has no txtCelda(10)";
    EXPECT_TRUE(gestor.booObtenerReferenciaControl(f, p, o, QStringLiteral("CELDA2"), c));
    EXPECT_EQ(c, f.celdas[2]);

    // One box is for Enfocar and the other for the lookup after it, since APELLIDO has no binding
    // on this screen. Enfocar returns no result to check, so its box is the sign that it found
    // nothing.
    boxes.Expect("", vb::vbOK, QStringLiteral("Obtener Control"))
        .Expect("", vb::vbOK, QStringLiteral("Obtener Control"));
    gestor.Enfocar(o, QStringLiteral("APELLIDO"), f, p);
    // The right side of && is evaluated after the call, so it sees the pointer as the lookup left
    // it. The check fails just when success is reported together with a control.
    EXPECT_FALSE(gestor.booObtenerReferenciaControl(f, p, o, QStringLiteral("APELLIDO"), c) && c);
}

TEST_F(GestorPantallas, FormatosPorNombre)
{
    testing_support::MessageRecorder boxes;
    ASSERT_TRUE(Cargar(Pantalla()));
    // A blank name counts as existing, which lets a binding without a format load with no warning.
    EXPECT_TRUE(gestor.booExisteFormato(QStringLiteral("   ")));
    EXPECT_TRUE(gestor.booExisteFormato(QStringLiteral(" importe ")));
    EXPECT_FALSE(gestor.booExisteFormato(QStringLiteral("FALTA")));
    // Object and property are trimmed, upper-cased and joined with an underscore. Searches
    // therefore work with names such as " celda10 ".
    EXPECT_EQ(clsGestorPantallas::strClaveCampoInterfaz(QStringLiteral(" Declarante "), QStringLiteral(" nif ")),
              "DECLARANTE_NIF");

    DKLIB_GPAN::clsFormato f;
    // The digit limit is not part of a stored format, so a value set beforehand has to survive the
    // copy. The 5 is checked again below.
    f.lngNumeroMaximoDigitos = 5;
    gestor.CopiarFormato(QStringLiteral("importe"), f);
    EXPECT_EQ(f.strFormato, "IMPORTE");
    EXPECT_EQ(f.lngLongitud, 12);
    // The row gives no decimals, so the 2 is the value an IMPORTE format starts with.
    EXPECT_EQ(f.lngDecimales, 2);
    EXPECT_EQ(f.lngNumeroMaximoDigitos, 5);

    boxes.Expect("", vb::vbOK, QString());
    DKLIB_GPAN::clsFormato g;
    // An unknown name gives a box and leaves the target format with its initial values.
    gestor.CopiarFormato(QStringLiteral("FALTA"), g);
    EXPECT_EQ(g.strFormato, "");
    EXPECT_EQ(g.lngLongitud, 0);
}

} // namespace
