// The rectification editor: its table and bindings, the heading, the completion of codes when a field
// is left, the pick lists, the kind of rectification shown and stored, Accept, Cancel's question,
// Enter as Tab, the caller's wait and the declaration's period code kept when its text names none.
#include "RectificacionesFixture.h"

#include "Listas/Formularios/F_RECTIFICACION.h"
#include "support/FormTable.h"
#include "support/Activation.h"

#include <QTimer>

namespace rectificaciones_tests {
namespace {

using DEKOR_2012_Listas_Formularios::F_RECTIFICACION;
using testing_support::DialogDriver;
using Lista = DKLIB_GPAN::PickListWindow;

TEST(F_RECTIFICACION_Tabla, TheFormIsBuiltFromItsTable)
{
    F_RECTIFICACION f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_RECTIFICACION::Controles));
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_TRUE(f.MDIChild());
    EXPECT_EQ(f.strNombre, QStringLiteral("F_RECTIFICACION"));
    EXPECT_FALSE(f.booActivo);
    EXPECT_FALSE(f.booAlta);
}

class F_RECTIFICACION_Test : public RectificacionesFixture {
protected:
    // Opens the editor on the rectification of that key of the declaration 2013 "1T" (a new one
    // when the key is empty).
    void AbrirEditor(bool alta, const char* pais = "", const char* nif = "", const char* clave = "", int ejercicio = 0,
                     const char* periodo = "")
    {
        declaracion = Declaracion();
        f.strIdioma = QStringLiteral("C");
        f.booAlta = alta;
        f.colDatos = Edicion(declaracion, pais, nif, clave, ejercicio, periodo);
        Abrir(f);
    }
    // The window active again after a pick list (offscreen, closing one activates no window).
    void Activar()
    {
        EXPECT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    }
    QString Etiqueta(int i) { return f.CtlAs<forms::Label>(QStringLiteral("LblDat"), i).Caption(); }
    bool Boton(int i) { return f.CtlAs<forms::CommandButton>(QStringLiteral("cmdL"), i).Enabled(); }
    // Clicks an option with the mouse.
    void Opcion(int i)
    {
        QTest::mouseClick(f.Opt(i).Widget(), Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
    }
    // Types the declared values of a new rectification: DE 136695976 "GESELLSCHAFT MBH" key E of
    // 2012 "4T", base 100.
    void Declarado(const char* base = "100")
    {
        Teclear(f, 1, QStringLiteral("136695976"));
        Tab();
        Teclear(f, 0, QStringLiteral("d"));
        Tab();
        Teclear(f, 2, QStringLiteral("gesellschaft mbh"));
        Tab();
        Teclear(f, 3, QStringLiteral("e"));
        Tab();
        Teclear(f, 4, QStringLiteral("2012"));
        Tab();
        Teclear(f, 5, QStringLiteral("4t"));
        Tab();
        Teclear(f, 6, QString::fromLatin1(base));
        Tab();
    }
    QString Valor(const vb::Collection& datos, const char* objeto, const char* propiedad)
    {
        return datos.ItemCollection(QString::fromLatin1(objeto))->ItemText(QString::fromLatin1(propiedad));
    }

    vb::CollectionPtr declaracion;
    F_RECTIFICACION f;
};

TEST_F(F_RECTIFICACION_Test, LoadingSetsCaptionsFormatsAndTheHeadingWithoutABox)
{
    f.strIdioma = QStringLiteral("E");
    declaracion = Declaracion();
    f.booAlta = true;
    f.colDatos = Edicion(declaracion);
    Abrir(f);
    EXPECT_TRUE(f.booActivo);
    EXPECT_EQ(f.Caption(), QStringLiteral("Zuzenketa"));
    EXPECT_EQ(f.CtlAs<forms::Label>(QStringLiteral("Lbl"), 6).Caption(), QStringLiteral("Zerga-oinarria"));
    EXPECT_EQ(f.Opt(1).Caption(), QStringLiteral("Beste datu batzuk"));
    // The heading: the declarant, and the declaration's exercise and period text.
    EXPECT_EQ(Etiqueta(0), kNif);
    EXPECT_EQ(Etiqueta(1), kNombre);
    EXPECT_EQ(Etiqueta(2), QStringLiteral("2013"));
    EXPECT_EQ(Etiqueta(3), QStringLiteral("PRIMER TRIMESTRE"));
    EXPECT_EQ(f.txt(0).lngMaxLength(), 2);
    EXPECT_EQ(f.txt(1).lngMaxLength(), 15);
    EXPECT_EQ(f.txt(4).lngMaxLength(), 4);
    EXPECT_EQ(f.txt(4).strFormato(), QStringLiteral("CODIGO"));
    EXPECT_EQ(f.txt(5).lngMaxLength(), 2);
    EXPECT_EQ(f.txt(11).strFormato(), QStringLiteral("IMPORTE"));
    // A new rectification: the rectified counterparty mirrors the declared one and cannot be typed.
    EXPECT_FALSE(f.txt(7).IsEnabled());
    EXPECT_FALSE(f.txt(10).IsEnabled());
    EXPECT_TRUE(f.txt(11).IsEnabled());
    EXPECT_FALSE(Boton(2));
    EXPECT_FALSE(Boton(3));
    EXPECT_TRUE(Boton(0));
    EXPECT_EQ(cajas.Count(), 0);
    f.Unload();
    EXPECT_FALSE(f.booActivo);
}

TEST_F(F_RECTIFICACION_Test, ANewRectificationStaysOnImporteUntilTheDeclaredValuesAreComplete)
{
    Operador("DE", "136695976", "Gesellschaft mbh");
    AbrirEditor(true);
    Opcion(1);
    EXPECT_TRUE(f.Opt(0).Value());
    EXPECT_FALSE(f.txt(7).IsEnabled());

    // The country is completed and, with a VAT number and no name, the name comes from the operators.
    Teclear(f, 1, QStringLiteral("136695976"));
    Tab();
    Teclear(f, 0, QStringLiteral("d"));
    Tab();
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("DE"));
    EXPECT_EQ(f.txt(2).Text(), QStringLiteral("GESELLSCHAFT MBH"));
    EXPECT_EQ(Etiqueta(4), QStringLiteral("ALEMANIA"));
    // A valid key shows its description while it is typed.
    Teclear(f, 3, QStringLiteral("e"));
    EXPECT_EQ(Etiqueta(5), QStringLiteral("ENTREGAS INTRACOMUNITARIAS DE BIENES"));
    Tab();
    Teclear(f, 4, QStringLiteral("2012"));
    Tab();
    // The bases show their amount, 0 included, and so count as filled.
    EXPECT_EQ(f.txt(6).Text(), QStringLiteral("0,00"));
    Teclear(f, 6, QStringLiteral("100"));
    Tab();
    Opcion(1);
    EXPECT_TRUE(f.Opt(0).Value()) << "six declared values are not enough";
    EXPECT_EQ(f.txt(11).Text(), QStringLiteral("0,00"));

    // The first completion copies the declared counterparty and base.
    Teclear(f, 5, QStringLiteral("4t"));
    Tab();
    EXPECT_EQ(Etiqueta(8), QStringLiteral("CUARTO TRIMESTRE"));
    EXPECT_EQ(f.txt(7).Text(), QStringLiteral("DE"));
    EXPECT_EQ(f.txt(8).Text(), QStringLiteral("136695976"));
    EXPECT_EQ(f.txt(9).Text(), QStringLiteral("GESELLSCHAFT MBH"));
    EXPECT_EQ(f.txt(10).Text(), QStringLiteral("E"));
    EXPECT_EQ(Etiqueta(6), QStringLiteral("ALEMANIA"));
    EXPECT_EQ(Etiqueta(7), QStringLiteral("ENTREGAS INTRACOMUNITARIAS DE BIENES"));
    EXPECT_EQ(f.txt(11).Text(), QStringLiteral("100,00"));
    // Later ones copy the counterparty only.
    Teclear(f, 11, QStringLiteral("150"));
    Teclear(f, 6, QStringLiteral("120"));
    Teclear(f, 2, QStringLiteral("otro nombre"));
    Tab();
    EXPECT_EQ(f.txt(9).Text(), QStringLiteral("OTRO NOMBRE"));
    EXPECT_EQ(f.txt(11).Text(), QStringLiteral("150,00"));

    // Now "Otros Datos" enables the rectified counterparty; "Importe" puts the declared one back.
    Opcion(1);
    EXPECT_TRUE(f.Opt(1).Value());
    for (int i : {7, 8, 9, 10})
        EXPECT_TRUE(f.txt(i).IsEnabled()) << i;
    EXPECT_TRUE(Boton(2));
    EXPECT_TRUE(Boton(3));
    Teclear(f, 9, QStringLiteral("nombre corregido"));
    Tab();
    EXPECT_EQ(f.txt(9).Text(), QStringLiteral("NOMBRE CORREGIDO"));
    Opcion(0);
    EXPECT_EQ(f.txt(9).Text(), QStringLiteral("OTRO NOMBRE"));
    EXPECT_EQ(f.txt(11).Text(), QStringLiteral("150,00"));
    EXPECT_FALSE(f.txt(9).IsEnabled());
    EXPECT_FALSE(Boton(2));
    f.Unload();
}

TEST_F(F_RECTIFICACION_Test, PeriodCompletionAndThePeriodsOfTheExercise)
{
    AbrirEditor(true);
    const struct {
        const char* tecleado;
        const char* resultado;
    } casos[] = {{"a", "0A"}, {"3", "03"}, {"0", "0A"}, {"2t", "2T"}, {"1", "01"}};
    for (const auto& c : casos) {
        Teclear(f, 5, QString::fromLatin1(c.tecleado));
        Tab();
        EXPECT_EQ(f.txt(5).Text(), QString::fromLatin1(c.resultado)) << c.tecleado;
    }
    {
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QString());
        Teclear(f, 5, QStringLiteral("9x"));
        Tab();
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_LISTA")});
    }
    Activar();
    EXPECT_EQ(f.txt(5).Text(), QString());

    // The list offered by the period's button follows the declared exercise.
    const auto codigos = [&](const char* ejercicio) {
        Teclear(f, 4, QString::fromLatin1(ejercicio));
        Tab();
        QStringList vistos;
        DialogDriver dialogos;
        dialogos.Then<Lista>(QStringLiteral("F_LISTA"), std::function<void(Lista&)>([&](Lista& lista) {
                                 vistos << lista.Caption().trimmed();
                                 auto& grid = lista.grdLista();
                                 for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
                                     vistos << grid.TextMatrix(r, 0);
                                 lista.Cancelar();
                             }));
        Pulsar(f, "cmdL", 4);
        Activar();
        return vistos;
    };
    const QStringList anual = {QStringLiteral("Periodos"), QStringLiteral("0A"), QStringLiteral("1T"),
                               QStringLiteral("2T"),       QStringLiteral("3T"), QStringLiteral("4T")};
    EXPECT_EQ(codigos("2009"), anual);
    EXPECT_EQ(codigos(""), anual);
    const QStringList todos = codigos("2010");
    EXPECT_EQ(todos.size(), 18);
    EXPECT_TRUE(todos.contains(QStringLiteral("12")));
    f.Unload();
}

TEST_F(F_RECTIFICACION_Test, KeysAndCountriesNotInTheirListsOpenThePickList)
{
    AbrirEditor(true);
    {
        // A key not in the list opens the keys while it is typed; the pick fills the field and its label.
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QStringLiteral("A"));
        Teclear(f, 3, QStringLiteral("z"));
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_LISTA")});
    }
    EXPECT_EQ(f.txt(3).Text(), QStringLiteral("A"));
    EXPECT_EQ(f.txt(3).strCodigo(), QStringLiteral("A"));
    EXPECT_EQ(Etiqueta(5), QStringLiteral("ADQUISICIONES INTRACOMUNITARIAS DE BIENES"));
    Activar();
    {
        DialogDriver dialogos;
        dialogos.ThenPick<Lista>(QStringLiteral("AT"));
        Teclear(f, 0, QStringLiteral("q"));
        Tab();
        EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_LISTA")});
    }
    EXPECT_EQ(f.txt(0).Text(), QStringLiteral("AT"));
    EXPECT_EQ(Etiqueta(4), QStringLiteral("AUSTRIA"));
    f.Unload();
}

TEST_F(F_RECTIFICACION_Test, AnExistingRectificationShowsTheKindOfItsValues)
{
    Guardar({});
    Guardar({.periodo = "3T", .nomR = "SOCIETE ANONYME"});
    {
        AbrirEditor(false, "FR", "40303265045", "E", 2012, "4T");
        EXPECT_TRUE(f.Opt(0).Value());
        EXPECT_FALSE(f.txt(8).IsEnabled());
        EXPECT_EQ(f.txt(11).Text(), QStringLiteral("150,00"));
        EXPECT_EQ(Etiqueta(8), QStringLiteral("CUARTO TRIMESTRE"));
        // "Otros Datos" enables the rectified country, VAT number, name, key and their pick buttons.
        Opcion(1);
        for (int i : {7, 8, 9, 10})
            EXPECT_TRUE(f.txt(i).IsEnabled()) << i;
        EXPECT_TRUE(Boton(2));
        EXPECT_TRUE(Boton(3));
        // Choosing an option alone is no change: Cancel asks nothing.
        Pulsar(f, "cmd", 1);
        EXPECT_FALSE(f.IsLoaded());
    }
    F_RECTIFICACION otro;
    otro.booAlta = false;
    otro.colDatos = Edicion(Declaracion(), "FR", "40303265045", "E", 2012, "3T");
    Abrir(otro);
    EXPECT_TRUE(otro.Opt(1).Value());
    EXPECT_TRUE(otro.txt(9).IsEnabled());
    EXPECT_EQ(otro.txt(9).Text(), QStringLiteral("SOCIETE ANONYME"));
    otro.Unload();
}

TEST_F(F_RECTIFICACION_Test, AcceptStoresTheKindOfTheValuesAndHandsBackTheSavedRecord)
{
    AbrirEditor(true);
    Declarado();
    Teclear(f, 11, QStringLiteral("250"));
    // "Otros Datos" chosen but only the base differs: kind 1.
    Opcion(1);
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.booActivo);
    ASSERT_TRUE(f.colDatosGrabados);
    EXPECT_EQ(Rectificaciones(), QStringList{QStringLiteral("DE|136695976|GESELLSCHAFT MBH|E|2012|4T|100|DE|136695976|GESELLSCHAFT MBH|E|250|1")});
    const vb::Collection& grabados = *f.colDatosGrabados;
    EXPECT_EQ(Valor(grabados, "RECTIFICACION", "PAIS_D"), QStringLiteral("ALEMANIA"));
    EXPECT_EQ(Valor(grabados, "RECTIFICACION", "NIF_COMEXT_D"), QStringLiteral("DE 136695976"));
    EXPECT_EQ(Valor(grabados, "RECTIFICACION", "NOM_CLAVE_D"), QStringLiteral("ENTREGAS INTRACOMUNITARIAS DE BIENES"));
    EXPECT_EQ(Valor(grabados, "RECTIFICACION", "PERIODO_D"), QStringLiteral("CUARTO TRIMESTRE"));
    EXPECT_EQ(Valor(grabados, "RECTIFICACION", "PAIS_R"), QStringLiteral("ALEMANIA"));
    EXPECT_EQ(Valor(grabados, "RECTIFICACION", "NIF_COMEXT_R"), QStringLiteral("DE 136695976"));
    EXPECT_EQ(Valor(grabados, "RECTIFICACION", "NOM_CLAVE_R"), QStringLiteral("ENTREGAS INTRACOMUNITARIAS DE BIENES"));
    EXPECT_EQ(Valor(grabados, "DECLARACION", "COD_PERIODO"), QStringLiteral("1T"));
    EXPECT_EQ(grabados.Item(QStringLiteral("DECLARANTE")), declaracion->Item(QStringLiteral("DECLARANTE")));
}

TEST_F(F_RECTIFICACION_Test, AcceptWithOtherDataStoresKindTwo)
{
    Guardar({});
    AbrirEditor(false, "FR", "40303265045", "E", 2012, "4T");
    Opcion(1);
    Teclear(f, 9, QStringLiteral("societe anonyme"));
    Teclear(f, 11, QStringLiteral("175"));
    Pulsar(f, "cmd", 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Rectificaciones(), QStringList{QStringLiteral(
                                     "FR|40303265045|SOCIETE|E|2012|4T|100|FR|40303265045|SOCIETE ANONYME|E|175|2")});
}

TEST_F(F_RECTIFICACION_Test, AValidationErrorKeepsTheWindowOpenWithTheFocusOnItsField)
{
    AbrirEditor(true);
    Declarado();
    Teclear(f, 4, QStringLiteral("2014"));
    Tab();
    cajas.Expect(QString());
    Pulsar(f, "cmd", 0);
    cajas.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.booActivo);
    EXPECT_FALSE(f.colDatosGrabados);
    EXPECT_EQ(Foco(), Linea(f, 4));
    EXPECT_EQ(Rectificaciones(), QStringList());
    f.Unload();
}

TEST_F(F_RECTIFICACION_Test, CancelAsksOnlyAfterTyping)
{
    AbrirEditor(true);
    Pulsar(f, "cmd", 1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(cajas.Count(), 0);

    F_RECTIFICACION g2;
    g2.booAlta = true;
    g2.colDatos = Edicion(declaracion);
    Abrir(g2);
    Teclear(g2, 2, QStringLiteral("nombre"));
    Tab();
    // Cancel keeps the window and the values, No closes without saving.
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbCancel, g2.Caption());
    Pulsar(g2, "cmd", 1);
    EXPECT_TRUE(g2.IsLoaded());
    EXPECT_EQ(g2.txt(2).Text(), QStringLiteral("NOMBRE"));
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbNo, QStringLiteral("Rectificación"));
    Pulsar(g2, "cmd", 1);
    EXPECT_FALSE(g2.IsLoaded());
    EXPECT_FALSE(g2.colDatosGrabados);
    EXPECT_EQ(Rectificaciones(), QStringList());
}

TEST_F(F_RECTIFICACION_Test, YesToCancelsQuestionSaves)
{
    AbrirEditor(true);
    Declarado();
    cajas.Expect(QStringLiteral("¿Desea guardar los cambios?"), vb::vbYes);
    Tecla(Qt::Key_Escape);
    cajas.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    ASSERT_TRUE(f.colDatosGrabados);
    EXPECT_EQ(Rectificaciones().size(), 1);
}

TEST_F(F_RECTIFICACION_Test, EnterMovesToTheNextField)
{
    AbrirEditor(true);
    Teclear(f, 1, QStringLiteral("123"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), Linea(f, 2));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), Linea(f, 3));
    f.Unload();
}

TEST_F(F_RECTIFICACION_Test, TheDeclarationsPeriodCodeFollowsItsTextOnlyWhenTheTextNamesAPeriod)
{
    // A declaration whose period text names no period keeps its code through the editor.
    declaracion = Declaracion();
    vb::CollectionPtr decl = declaracion->ItemCollection(QStringLiteral("DECLARACION"));
    decl->SetItem(QStringLiteral("PERIODO"), QStringLiteral("SIN PERIODO"));
    f.booAlta = true;
    f.colDatos = Edicion(declaracion);
    Abrir(f);
    EXPECT_EQ(Etiqueta(3), QStringLiteral("SIN PERIODO"));
    Teclear(f, 2, QStringLiteral("nombre"));
    Tab();
    EXPECT_EQ(decl->ItemText(QStringLiteral("COD_PERIODO")), QStringLiteral("1T"));
    Opcion(1);
    EXPECT_EQ(decl->ItemText(QStringLiteral("COD_PERIODO")), QStringLiteral("1T"));
    // A text that names one sets the code anew on every reading.
    f.CtlAs<forms::Label>(QStringLiteral("LblDat"), 3).SetCaption(QStringLiteral("SEGUNDO TRIMESTRE"));
    Teclear(f, 2, QStringLiteral("otro"));
    Tab();
    EXPECT_EQ(decl->ItemText(QStringLiteral("PERIODO")), QStringLiteral("SEGUNDO TRIMESTRE"));
    EXPECT_EQ(decl->ItemText(QStringLiteral("COD_PERIODO")), QStringLiteral("2T"));
    f.Unload();
}

TEST_F(F_RECTIFICACION_Test, TheCallerWaitsUntilTheEditorHasUnloaded)
{
    declaracion = Declaracion();
    f.booAlta = true;
    f.colDatos = Edicion(declaracion);
    QTimer::singleShot(0, [&] {
        Declarado();
        Pulsar(f, "cmd", 0);
    });
    f.Show();
    EXPECT_TRUE(f.booActivo);
    f.WaitUntilUnloaded();
    EXPECT_FALSE(f.booActivo);
    ASSERT_TRUE(f.colDatosGrabados);
    EXPECT_EQ(Rectificaciones().size(), 1);
}

} // namespace
} // namespace rectificaciones_tests
