// Value transfer along a screen's bindings: preparing the controls, showing object instances in them
// and taking the user's input back, with the object manager of a database of the shipped schemas.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "EsquemaPantallas.h"
#include "F_PRUEBA_GPAN.h"
#include "dao/DBEngine.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "vb/Currency.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using DKLIB_GPAN::clsGestorPantallas;
using DKLIB_GPAN::clsInterfazPantalla;

// Both descriptions are derived from the field name, so NOMBRE gets "Des NOMBRE" and "Azal
// NOMBRE", the texts the tests later look for as tooltips. Each arg call fills the lowest markers
// left, so the calls must follow the numbering; %3 stands in three places and all are filled at
// once. The values go between quotes as they are and must not contain an apostrophe.
QString Propiedad(const char* objeto, int orden, const char* campo, const char* tipo, int numero, int decimales)
{
    return QStringLiteral("INSERT INTO [OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [DES_CAS], [DES_EUS], [TIPO], [NUM], "
                          "[DECIMALES], [TIPO_DATO], [CONTADOR], [LON_EXT], [LON_SAL], [CONTADOR_ALTERNATIVO]) "
                          "VALUES ('%1', %2, '%3', 'Des %3', 'Azal %3', '%4', %5, %6, 'TEXTO', 0, 0, 0, 0)")
        .arg(QString::fromUtf8(objeto))
        .arg(orden)
        .arg(QString::fromUtf8(campo), QString::fromUtf8(tipo))
        .arg(numero)
        .arg(decimales);
}

// The statement names no columns, so its values have to follow the column order of the table. An
// `indice` of -1 binds a control that stands alone, and 0 or more picks one of an array: txtCelda
// with 1 is `celdas[1]` of the test form.
QString Vinculo(const char* pantalla, const char* objeto, const char* propiedad, const char* control, int indice,
                const char* tipo, const char* formato = "")
{
    return QStringLiteral("INSERT INTO [INTERFACES_PAN] VALUES ('%1', '%2', '%3', '%4', %5, '%6', '%7', 'DER')")
        .arg(QString::fromUtf8(pantalla), QString::fromUtf8(objeto), QString::fromUtf8(propiedad),
             QString::fromUtf8(control))
        .arg(indice)
        .arg(QString::fromUtf8(tipo), QString::fromUtf8(formato));
}

// A length or decimals of 0 leaves the value open, to be completed from the property when the
// control is prepared.
QString Formato(const char* nombre, const char* generico, int longitud, int decimales)
{
    return QStringLiteral("INSERT INTO [INTERFACES_PAN_FORMATOS] ([FORMATO], [FORMATO_GENERICO], [LONGITUD], "
                          "[DECIMALES]) VALUES ('%1', '%2', %3, %4)")
        .arg(QString::fromUtf8(nombre), QString::fromUtf8(generico))
        .arg(longitud)
        .arg(decimales);
}

// The text is written with a decimal point, while the screen shows amounts with a comma: "1234.5"
// here appears as "1234,50" there.
vb::Currency Importe(const char* texto)
{
    vb::Currency c;
    vb::Currency::FromText(QString::fromLatin1(texto), c);
    return c;
}

// Gives each test its own database and a screen manager and object manager loaded from it. A test
// first calls Cargar with its rows, then builds a value collection with Valores, and runs the
// transfer on the interface that Interfaz finds. Nothing is loaded before Cargar.
class Transferencia : public ::testing::Test {
protected:
    // Loads the screen manager and the object manager from one database of the shipped tables with
    // the objects PERSONA and EMPRESA and the rows given.
    void Cargar(const QStringList& filas)
    {
        // The tables come first in the list and the rows after them, since the statements are run
        // in this order and an INSERT needs its table.
        QStringList sentencias;
        for (const char* t : {"INTERFACES_PAN", "DEFINICIONES_PAN", "INTERFACES_PAN_FORMATOS", "OBJETOS"})
            sentencias << EsquemaPantallas(QString::fromUtf8(t));
        // One statement is expected for each table; this stops the load before rows are written
        // against an incomplete schema.
        ASSERT_EQ(sentencias.size(), 4);
        // The lengths and decimals given here are what the tests check later: 20 for NOMBRE, and 8
        // with 2 decimals for IMPORTE.
        sentencias << Propiedad("PERSONA", 1, "NOMBRE", "STR", 20, 0) << Propiedad("PERSONA", 2, "EDAD", "LNG", 3, 0)
                   << Propiedad("PERSONA", 3, "IMPORTE", "CUR", 8, 2) << Propiedad("PERSONA", 4, "ACTIVO", "BOO", 1, 0)
                   << Propiedad("PERSONA", 5, "TIPO", "LNG", 5, 0) << Propiedad("EMPRESA", 1, "NIF", "STR", 9, 0)
                   << filas;
        ruta = testing_support::CreateScratchDatabase(dir, QStringLiteral("REF.MDB"), sentencias);
        // The screen manager reads through a connection of its own, which is closed again before
        // the object manager's database is opened.
        CargarGestor(gestor);
        db = motor.OpenDatabase(ruta, false, true);
        ASSERT_TRUE(objetos.booCargarGestorObjetos(db, QStringLiteral("OBJETOS")));
    }

    // The connection is closed as soon as the manager has loaded, so every later call on it works
    // from what it holds in memory. Also used to load further managers from the same file.
    void CargarGestor(clsGestorPantallas& g) const
    {
        DKLIB_GBD::clsInterfazAlmacDAO36 almacen;
        ASSERT_TRUE(almacen.booConectar(ruta, false, true, 2013));
        ASSERT_TRUE(g.booCargarGestorPantallas(almacen, 2013));
        almacen.CerrarBD();
    }

    // The collection stores interfaces as general object pointers. The cast gives null when the
    // item is of another class. Without a manager argument the fixture's own is searched.
    std::shared_ptr<clsInterfazPantalla> Interfaz(const char* pantalla, const clsGestorPantallas* g = nullptr) const
    {
        return std::dynamic_pointer_cast<clsInterfazPantalla>(
            (g ? g : &gestor)->Interfaces.Item(QString::fromUtf8(pantalla)).value<vb::ObjectPtr>());
    }

    // A value collection with a new instance of each object named.
    vb::Collection Valores(std::initializer_list<const char*> nombres) const
    {
        // Each instance is stored under its object's name, the key by which a binding finds the
        // instance it reads or writes. The collection holds shared pointers, so Poner changes the
        // stored instance itself.
        vb::Collection valores;
        for (const char* n : nombres) {
            auto instancia = vb::Collection::New();
            EXPECT_TRUE(objetos.booCrearObjeto(QString::fromUtf8(n), *instancia));
            valores.Add(QVariant::fromValue(instancia), QString::fromUtf8(n));
        }
        return valores;
    }

    static QVariant Valor(const vb::Collection& valores, const char* objeto, const char* propiedad)
    {
        return valores.ItemCollection(QString::fromUtf8(objeto))->Item(QString::fromUtf8(propiedad));
    }
    // Writes through the object manager, as the program does, and not straight into the instance.
    // The object has to be in the collection already, since its instance is dereferenced.
    void Poner(vb::Collection& valores, const char* objeto, const char* propiedad, const QVariant& v) const
    {
        objetos.AsignarValor(QString::fromUtf8(objeto), QString::fromUtf8(propiedad), v,
                             *valores.ItemCollection(QString::fromUtf8(objeto)));
    }

    // The screen of the test form: a text, a whole number, an amount, a check and a combo.
    static QStringList Pantalla()
    {
        // The format is stored as IMPORTE and named in the binding as "importe". The full transfer
        // test uses these rows and expects no message box, so the difference in case must not
        // matter.
        return {Formato("IMPORTE", "IMPORTE", 12, 0),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "NOMBRE", "txtNombre", -1, "TEXTBOX"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "EDAD", "txtCelda", 0, "TEXTBOX"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "IMPORTE", "ctlImporte", -1, "CUSTOM_TEXTBOX", "importe"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "ACTIVO", "chkActivo", -1, "CHECK"),
                Vinculo("F_PRUEBA_GPAN", "PERSONA", "TIPO", "cboTipo", -1, "COMBO")};
    }

    // The order of these members matters: they are destroyed from last to first, so the database
    // and its engine are released before the scratch directory that holds the file.
    testing_support::ScratchDir dir;
    QString ruta;
    clsGestorPantallas gestor;
    dao::DBEngine motor;
    dao::DatabasePtr db;
    DKDOC_GOBJ::clsgestorObjetos objetos{DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB()};
};

} // namespace

TEST_F(Transferencia, ValoresMostradosYLeidosSinCambios)
{
    testing_support::MessageRecorder boxes;
    Cargar(Pantalla());
    F_PRUEBA_GPAN f;
    // The last code does not fit in 16 bits, whose highest signed value is 32767, so it shows
    // whether item data keeps a full 32-bit number. NewIndex refers to the row just added and must
    // be read right after AddItem.
    for (int dato : {1, 2, 40000}) {
        f.cbo->AddItem(QString::number(dato));
        f.cbo->SetItemData(f.cbo->NewIndex(), dato);
    }
    vb::Collection valores = Valores({"PERSONA"});
    Poner(valores, "PERSONA", "NOMBRE", QStringLiteral("Ana Lopez (2)"));
    Poner(valores, "PERSONA", "EDAD", qint32(42));
    Poner(valores, "PERSONA", "IMPORTE", QVariant::fromValue(Importe("1234.5")));
    Poner(valores, "PERSONA", "ACTIVO", true);
    Poner(valores, "PERSONA", "TIPO", qint32(40000));

    auto interfaz = Interfaz("F_PRUEBA_GPAN");
    ASSERT_TRUE(interfaz);
    ASSERT_TRUE(interfaz->booMEM_PAN(f, valores, objetos, QStringLiteral("C")));
    EXPECT_EQ(f.txt->Text(), "Ana Lopez (2)");
    EXPECT_EQ(f.celdas[0]->Text(), "42");
    // The format has 0 decimals, so the 2 of the property apply and 1234.5 is padded to two
    // places.
    EXPECT_EQ(f.ctl->Valor(QStringLiteral("Text")).toString(), "1234,50");
    EXPECT_EQ(f.chk->Value(), 1);
    // The combo is selected by item data and not by position or text: 40000 is the data of the
    // third row, index 2.
    EXPECT_EQ(f.cbo->ListIndex(), 2);

    // A fresh instance, so the values found in it can only have come from the screen.
    vb::Collection leidos = Valores({"PERSONA"});
    ASSERT_TRUE(interfaz->booPAN_MEM(f, leidos, objetos, QStringLiteral("C")));
    EXPECT_EQ(Valor(leidos, "PERSONA", "NOMBRE").toString(), "Ana Lopez (2)");
    EXPECT_EQ(Valor(leidos, "PERSONA", "EDAD"), QVariant(qint32(42)));
    EXPECT_EQ(Valor(leidos, "PERSONA", "IMPORTE").value<vb::Currency>(), Importe("1234.5"));
    EXPECT_EQ(Valor(leidos, "PERSONA", "ACTIVO"), QVariant(true));
    EXPECT_EQ(Valor(leidos, "PERSONA", "TIPO"), QVariant(qint32(40000)));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Transferencia, AsteriscoYAlmohadillaSeGuardanComoBlancos)
{
    testing_support::MessageRecorder boxes;
    Cargar(Pantalla());
    F_PRUEBA_GPAN f;
    // Both signs become blanks, and the one left at the end does not remain in the stored text, so
    // "a*b#" is kept as "a b".
    f.txt->SetText(QStringLiteral("a*b#"));
    vb::Collection valores = Valores({"PERSONA"});
    // The other controls are empty: no number, no amount, unchecked, nothing selected.
    ASSERT_TRUE(Interfaz("F_PRUEBA_GPAN")->booPAN_MEM(f, valores, objetos, QStringLiteral("C")));
    EXPECT_EQ(Valor(valores, "PERSONA", "NOMBRE").toString(), "a b");
    // An unchecked box is stored as a real False and not left without a value.
    EXPECT_EQ(Valor(valores, "PERSONA", "ACTIVO"), QVariant(false));
}

TEST_F(Transferencia, UnObjetoQueFaltaFallaSuVinculoYLosDemasSeGuardan)
{
    testing_support::MessageRecorder boxes;
    // The binding that fails comes first, so the two after it prove that the transfer goes on past
    // a failure.
    Cargar({Vinculo("F_A", "EMPRESA", "NIF", "txtCelda", 1, "TEXTBOX"),
            Vinculo("F_A", "PERSONA", "NOMBRE", "txtNombre", -1, "TEXTBOX"),
            Vinculo("F_A", "PERSONA", "EDAD", "txtCelda", 2, "TEXTBOX")});
    F_PRUEBA_GPAN f;
    f.txt->SetText(QStringLiteral("Ana"));
    f.celdas[1]->SetText(QStringLiteral("B12345678"));
    f.celdas[2]->SetText(QStringLiteral("7"));
    // EMPRESA is a known object but has no instance here, which is what makes its binding fail.
    vb::Collection valores = Valores({"PERSONA"});
    boxes.Expect("", vb::vbOK, QStringLiteral("Transferencia"));
    // False means that at least one binding failed, not that nothing was stored: NOMBRE and EDAD
    // are already in the instance when the call returns.
    EXPECT_FALSE(Interfaz("F_A")->booPAN_MEM(f, valores, objetos, QStringLiteral("C")));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Valor(valores, "PERSONA", "NOMBRE").toString(), "Ana");
    EXPECT_EQ(Valor(valores, "PERSONA", "EDAD"), QVariant(qint32(7)));

    // Showing: the same binding fails, the others are shown.
    boxes.Expect("", vb::vbOK, QStringLiteral("Transferencia"));
    // A second, empty form, so that its texts come from the values and not from what was typed
    // into the first.
    F_PRUEBA_GPAN g;
    EXPECT_FALSE(Interfaz("F_A")->booMEM_PAN(g, valores, objetos, QStringLiteral("C")));
    EXPECT_EQ(g.celdas[1]->Text(), "");
    EXPECT_EQ(g.txt->Text(), "Ana");
    EXPECT_EQ(g.celdas[2]->Text(), "7");
}

TEST_F(Transferencia, UnValorQueNoEsInstanciaFallaSuVinculoSinRomper)
{
    testing_support::MessageRecorder boxes;
    Cargar({Vinculo("F_A", "EMPRESA", "NIF", "txtCelda", 1, "TEXTBOX"),
            Vinculo("F_A", "PERSONA", "NOMBRE", "txtNombre", -1, "TEXTBOX")});
    vb::Collection valores = Valores({"PERSONA"});
    // The key EMPRESA exists this time but holds a plain text where an instance is expected, so
    // finding the key is not enough for the binding to work.
    valores.Add(QStringLiteral("no es una instancia"), QStringLiteral("EMPRESA"));
    Poner(valores, "PERSONA", "NOMBRE", QStringLiteral("Ana"));

    boxes.Expect("", vb::vbOK, QStringLiteral("Transferencia"));
    F_PRUEBA_GPAN f;
    EXPECT_FALSE(Interfaz("F_A")->booMEM_PAN(f, valores, objetos, QStringLiteral("C")));
    EXPECT_EQ(f.txt->Text(), "Ana");

    boxes.Expect("", vb::vbOK, QStringLiteral("Transferencia"));
    f.celdas[1]->SetText(QStringLiteral("B12345678"));
    EXPECT_FALSE(Interfaz("F_A")->booPAN_MEM(f, valores, objetos, QStringLiteral("C")));
    // One box for each direction: the bad value is reported both when showing and when reading
    // back.
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(Transferencia, UnControlQueFaltaFallaSuVinculoYLosDemasSeTransfieren)
{
    testing_support::MessageRecorder boxes;
    Cargar({Vinculo("F_A", "PERSONA", "NOMBRE", "txtFalta", -1, "TEXTBOX"),
            Vinculo("F_A", "PERSONA", "EDAD", "txtCelda", 2, "TEXTBOX")});
    F_PRUEBA_GPAN f;
    vb::Collection valores = Valores({"PERSONA"});
    Poner(valores, "PERSONA", "EDAD", qint32(9));
    // The form has no txtFalta, so the failure comes from looking up the control, and the box
    // carries that step's title instead of the transfer's.
    boxes.Expect("", vb::vbOK, QStringLiteral("Asignar control"));
    EXPECT_FALSE(Interfaz("F_A")->booMEM_PAN(f, valores, objetos, QStringLiteral("C")));
    EXPECT_EQ(f.celdas[2]->Text(), "9");
}

TEST_F(Transferencia, PrepararTomaElFormatoCompletadoConLaPropiedad)
{
    // PERSONA.IMPORTE has length 8 and 2 decimals.
    struct Caso {
        const char* formato;
        int32_t longitud;
        int32_t decimales;
        int32_t maximoDigitos;
        const char* generico;
    };
    // Traced for NUM0: its length 0 takes the property's 8 plus 1, giving 9, and its decimals 0
    // take the property's 2. NUM5 keeps its own 5 and 3, yet its digit limit is still the
    // property's 8. IMPORTE without a length gets 21 whatever the property says. With no format at
    // all, length and decimals are the property's and no digit limit is set.
    const Caso casos[] = {
        {"", 8, 2, 0, ""},
        {"NUM0", 9, 2, 8, "NUMERO"},      // no length: the property's, one more for the comma
        {"NUM5", 5, 3, 8, "NUMERO"},      // its own length and decimals
        {"TEXTO", 8, 2, 0, "TEXTO"},      // a text format: no digit limit
        {"IMPORTE", 21, 2, 8, "IMPORTE"}, // no length: 21
    };
    QStringList filas = {Formato("NUM0", "NUMERO", 0, 0), Formato("NUM5", "NUMERO", 5, 3),
                         Formato("TEXTO", "TEXTO", 0, 0), Formato("IMPORTE", "IMPORTE", 0, 0)};
    // Each case gets a screen named after its format, so that the five bindings of the same
    // control do not overwrite one another. The case without a format needs a name too and uses
    // "SIN".
    for (const Caso& c : casos)
        filas << Vinculo(c.formato[0] ? c.formato : "SIN", "PERSONA", "IMPORTE", "ctlImporte", -1, "CUSTOM_TEXTBOX",
                         c.formato);
    testing_support::MessageRecorder boxes;
    Cargar(filas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formato);
        F_PRUEBA_GPAN f;
        ASSERT_TRUE(Interfaz(c.formato[0] ? c.formato : "SIN")->booPAN_INI(f, objetos, QStringLiteral("C")));
        EXPECT_EQ(f.ctl->Valor(QStringLiteral("lngMaxLength")).toInt(), c.longitud);
        EXPECT_EQ(f.ctl->Valor(QStringLiteral("lngDecimales")).toInt(), c.decimales);
        EXPECT_EQ(f.ctl->Valor(QStringLiteral("lngNumeroMaximoDigitos")).toInt(), c.maximoDigitos);
        EXPECT_EQ(f.ctl->Valor(QStringLiteral("strFormato")).toString(), c.generico);
        // Alignment and tooltip are the same in every case because they do not depend on the
        // format. The tooltip is the description for language "C".
        EXPECT_EQ(f.ctl->Valor(QStringLiteral("intAlineacion")).toInt(), 1);
        EXPECT_EQ(f.ctl->Valor(QStringLiteral("strToolTipText")).toString(), "Des IMPORTE");
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Transferencia, InicializarInterfazPoneElIdiomaYPreparaLaPantalla)
{
    testing_support::MessageRecorder boxes;
    Cargar(Pantalla());
    F_PRUEBA_GPAN f;
    // The screen is bound as F_PRUEBA_GPAN and asked for in lower case, so the lookup must ignore
    // case. The language goes to the control and also chooses the description used as tooltip,
    // here the "Azal" one.
    gestor.InicializarInterfaz(f, objetos, QStringLiteral("f_prueba_gpan"), QStringLiteral("E"));
    EXPECT_EQ(f.ctl->Valor(QStringLiteral("strIdioma")).toString(), "E");
    EXPECT_EQ(f.ctl->Valor(QStringLiteral("strToolTipText")).toString(), "Azal IMPORTE");
    // The binding of this text box has no format, so the limit is the length of NOMBRE itself.
    EXPECT_EQ(f.txt->MaxLength(), 20);
    EXPECT_EQ(f.txt->ToolTipText(), "Azal NOMBRE");

    // A screen that is not loaded: the language only, no box.
    F_PRUEBA_GPAN g;
    gestor.InicializarInterfaz(g, objetos, QStringLiteral("F_OTRA"), QStringLiteral("C"));
    EXPECT_EQ(g.ctl->Valor(QStringLiteral("strIdioma")).toString(), "C");
    // Still 0, so no binding was applied, in contrast to the 20 of the first form.
    EXPECT_EQ(g.txt->MaxLength(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Transferencia, UnaPantallaSinVinculosSiempreVaBien)
{
    testing_support::MessageRecorder boxes;
    Cargar({});
    // Built by hand and not by the loader, so its manager has to be set here; the fixture's one
    // outlives this local.
    clsInterfazPantalla vacia;
    vacia.GestorPantallas = &gestor;
    F_PRUEBA_GPAN f;
    // Left empty on purpose: with no bindings nothing looks for an object, so no instance is
    // missed.
    vb::Collection valores;
    EXPECT_TRUE(vacia.booPAN_INI(f, objetos, QStringLiteral("C")));
    EXPECT_TRUE(vacia.booMEM_PAN(f, valores, objetos, QStringLiteral("C")));
    EXPECT_TRUE(vacia.booPAN_MEM(f, valores, objetos, QStringLiteral("C")));
}

TEST_F(Transferencia, LasCajasSinTituloPropioLlevanElDeLaBiblioteca)
{
    testing_support::MessageRecorder boxes;
    Cargar(Pantalla());
    // The date is then put into the instance with SetItem and not with Poner, so it arrives as it
    // is, without passing through the object manager.
    vb::Collection valores = Valores({"PERSONA"});
    // A value of a kind no conversion knows: the conversion's box, the transfer still succeeds.
    valores.ItemCollection(QStringLiteral("PERSONA"))->SetItem(QStringLiteral("NOMBRE"), QDate(2013, 1, 2));
    // The same transfer is run under two components; only the title of the box may change, as it
    // comes from the component given to the manager.
    const struct {
        vb::Componente componente;
        const char* titulo;
    } casos[] = {{DKLIB_GPAN::ComponenteGPAN(), "DKLIB_GPAN"}, {DKLIB_GPAN::ComponenteDKDOC_GPAN(), "DKDOC_GPAN"}};
    for (const auto& c : casos) {
        // The component is fixed when the manager is created, so each case needs a manager of its
        // own, loaded again from the same database.
        clsGestorPantallas g(c.componente);
        CargarGestor(g);
        F_PRUEBA_GPAN f;
        boxes.Expect("Variable de tipo no tratable", vb::vbOK, QString::fromUtf8(c.titulo));
        // A value that cannot be converted leaves the control empty and still counts as success,
        // unlike a missing instance or control, which makes the call return false.
        EXPECT_TRUE(Interfaz("F_PRUEBA_GPAN", &g)->booMEM_PAN(f, valores, objetos, QStringLiteral("C")));
        EXPECT_EQ(f.txt->Text(), "");
        // Checked in each round, so a box missing from the first cannot be made up for by the
        // second.
        boxes.VerifyAllShown();
    }
}
