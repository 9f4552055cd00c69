// The paged list control on a small host form, offscreen: the list LST02_ITEM of the reference
// database over the view LST02 of a scratch user database holding one declaration.
#include "ListaAnfitrion.h"
#include "ListaPaginada/StringTable.h"
#include "ListaPaginada/clsControlLista.h"
#include "ListaPaginada/ctrlLista.h"
#include "dao/Dao.h"
#include "forms/ControlKinds.h"
#include "forms/Form.h"
#include "forms/ListView.h"
#include "support/Activation.h"
#include "support/CaptionFit.h"
#include "support/Databases.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/PictureButtons.h"
#include "support/TestEnv.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace lista_pruebas;
using DEKOR_2012_ListaPaginada::clsControlLista;
using DEKOR_2012_ListaPaginada::clsControlListaPtr;
using DEKOR_2012_ListaPaginada::ctrlLista;

// ---- column definition ------------------------------------------------------------------------------

TEST(clsControlLista, TypedReadingOfThePropertyBag)
{
    // Three kinds of value: a Null, a number written as text with a decimal comma, and a text that
    // is no number.
    auto fila = vb::Collection::New();
    fila->Add(vb::Null(), QStringLiteral("NULO"));
    fila->Add(QStringLiteral("12,6"), QStringLiteral("NUM"));
    fila->Add(QStringLiteral("abc"), QStringLiteral("TEXTO"));
    clsControlLista c;
    EXPECT_FALSE(c.booExiste(QStringLiteral("NULO"))); // no bag yet
    c.colPropiedades(fila);
    // The typed readers turn Null into an empty text or 0. The property still exists, under a name
    // matched in any case, but counts as having no value.
    EXPECT_EQ(c.strPropiedad(QStringLiteral("NULO")), QString());
    EXPECT_EQ(c.intPropiedad(QStringLiteral("NULO")), 0);
    EXPECT_TRUE(c.booExiste(QStringLiteral("nulo")));
    EXPECT_FALSE(c.booTieneValor(QStringLiteral("NULO")));
    // The whole-number reader rounds instead of cutting, so 12,6 gives 13, while the double reader
    // keeps the fraction.
    EXPECT_EQ(c.lngPropiedad(QStringLiteral("NUM")), 13);
    EXPECT_DOUBLE_EQ(c.dblPropiedad(QStringLiteral("NUM")), 12.6);
    // A missing property is 0 to the typed reader but an error to Propiedad below. A present text
    // that is not a number is an error for the typed reader too, so a bad definition does not pass
    // as 0.
    EXPECT_EQ(c.lngPropiedad(QStringLiteral("FALTA")), 0);
    QVariant v;
    EXPECT_TRUE(c.booTieneValor(QStringLiteral("TEXTO"), &v));
    EXPECT_EQ(v.toString(), QStringLiteral("abc"));
    EXPECT_THROW(c.lngPropiedad(QStringLiteral("TEXTO")), vb::RuntimeError);
    EXPECT_THROW(c.Propiedad(QStringLiteral("FALTA")), vb::RuntimeError);
    // A new column passes no type test.
    clsControlLista nueva;
    // Joined with "or", so a single test answering yes is enough to fail the check.
    EXPECT_FALSE(nueva.booTexto() || nueva.booNumerico() || nueva.booImporte() || nueva.booPorcentaje() ||
                 nueva.booFecha() || nueva.booBooleano() || nueva.booEsClave());
    EXPECT_EQ(nueva.lngAncho(), 0);
}

// The entries carry no key in the collection, so naming a field twice gives two entries rather
// than a duplicate-key error. A caller that wants a field once has to see to it itself.
TEST(clsControlLista, SortEntriesAreAppendedWithoutKeys)
{
    // This test does not use the fixture, so it needs a recorder of its own, alive before the call
    // that raises the message.
    testing_support::MessageRecorder mensajes;
    clsControlLista c;
    auto orden = vb::Collection::New();
    EXPECT_TRUE(c.booEstablecerOrden(QStringLiteral("NOMBRE"), orden));
    EXPECT_TRUE(c.booEstablecerOrden(QStringLiteral("NOMBRE"), orden, QStringLiteral("DESC")));
    ASSERT_EQ(orden->Count(), 2);
    EXPECT_EQ(orden->ItemCollection(1)->ItemText(QStringLiteral("CAMPO")), QStringLiteral("NOMBRE"));
    // No direction was given for the first entry, and it reads as ASC.
    EXPECT_EQ(orden->ItemCollection(1)->ItemText(QStringLiteral("TIPO_ORDEN")), QStringLiteral("ASC"));
    EXPECT_EQ(orden->ItemCollection(2)->ItemText(QStringLiteral("TIPO_ORDEN")), QStringLiteral("DESC"));
    mensajes.Expect(QString(), vb::vbOK, QStringLiteral("Establecer Orden"));
    // Without a collection to append to, the call answers False and reports the failure through a
    // message; no exception reaches the caller.
    EXPECT_FALSE(c.booEstablecerOrden(QStringLiteral("NOMBRE"), nullptr));
    // A trapped failure: an error.
    EXPECT_EQ(mensajes.Last().style & 0x70, vb::vbCritical);
}

// The Basque text of a number is the Spanish one's number plus 100, the same 100 that
// intDesplazamientoIdioma gives when the language is Basque. A text added to one range needs its
// partner in the other.
TEST(StringTable, SpanishAndBasqueByNumber)
{
    using DEKOR_2012_ListaPaginada::ListText;
    EXPECT_EQ(ListText(101), QStringLiteral("Núm. Registros:"));
    EXPECT_EQ(ListText(201), QStringLiteral("Erregistro kop.:"));
    EXPECT_EQ(ListText(122), QStringLiteral("Modelo"));
    EXPECT_EQ(ListText(222), QStringLiteral("Eredua"));
    EXPECT_EQ(ListText(119), QStringLiteral("Va a imprimir los datos. ¿Está Vd. seguro?"));
    EXPECT_EQ(ListText(123), QStringLiteral("No hay ninguna impresora disponible."));
    EXPECT_EQ(ListText(223), QStringLiteral("Ez dago inprimagailurik eskuragarri."));
    // One past the last Spanish text checked and one before the first: a number without a text
    // gives an empty string, not an error.
    EXPECT_EQ(ListText(124), QString());
    EXPECT_EQ(ListText(100), QString());
}

// The type tests, on columns read from a definition whose types are the cases.
TEST_F(ListaPaginada, TypeTestsCompareTheWholeCodeWithCase)
{
    struct Caso {
        const char* tipo;
        bool texto, numerico, importe, porcentaje;
    };
    // A percentage is PR followed by exactly one character: PR2 and PRX pass, PR is too short and
    // PR10 too long. An amount type also counts as numeric, while NE and LNG are numeric without
    // being amounts. A type in the wrong case fits no category at all.
    const Caso casos[] = {
        {"PR2", false, false, false, true},   {"PRX", false, false, false, true},  {"PR", false, false, false, false},
        {"PR10", false, false, false, false}, {"pr2", false, false, false, false}, {"IM", false, true, true, false},
        {"IMP", false, true, true, false},    {"TX", true, false, false, false},   {"STR", true, false, false, false},
        {"tx", false, false, false, false},   {"Str", false, false, false, false}, {"", false, false, false, false},
        {"NE", false, true, false, false},    {"LNG", false, true, false, false},
    };
    // A definition table with just the fields this test needs. The list is named T, and its
    // primary key of name and position lets one list have many rows.
    QStringList sql{"CREATE TABLE [DefGListas] ([dgNombre] TEXT(30), [dgPosicion] LONG, [dgOrigenDato] TEXT(50), "
                    "[dgTipoDato] TEXT(4), [dgClave] TEXT(1), PRIMARY KEY ([dgNombre], [dgPosicion]))"};
    int n = 0;
    for (const Caso& c : casos) {
        // Counted up before use, so positions run from 1 to 14 and agree with the collection's
        // items, which also start at 1.
        ++n;
        // The first arg fills both places of %1, so row 3 gets position 3 and origin C3. The
        // second fills %2 and %3 together. Row 1 alone is marked as a key, in lower case.
        sql << QStringLiteral("INSERT INTO [DefGListas] VALUES ('T', %1, 'C%1', '%2', %3)")
                   .arg(n)
                   .arg(QString::fromUtf8(c.tipo), n == 1 ? QStringLiteral("'x'") : QStringLiteral("NULL"));
    }
    // This replaces the reference database in the control for the length of the test; the
    // fixture's Preparar is not called, as it would set it back.
    lista->SetBDRead(engine.OpenDatabase(testing_support::CreateScratchDatabase(dir, "T.MDB", sql), false, true));
    lista->ConfigurarLista(QStringLiteral("T"));
    ASSERT_TRUE(lista->Definicion());
    ASSERT_EQ(lista->Definicion()->Count(), n);
    for (int i = 1; i <= n; ++i) {
        // The array starts at 0 and the definition at 1.
        const Caso& c = casos[i - 1];
        const clsControlListaPtr col = vb::ToObjectAs<clsControlLista>(lista->Definicion()->Item(i));
        EXPECT_EQ(col->strTipoDato(), QString::fromUtf8(c.tipo));
        EXPECT_EQ(col->booTexto(), c.texto) << c.tipo;
        EXPECT_EQ(col->booNumerico(), c.numerico) << c.tipo;
        EXPECT_EQ(col->booImporte(), c.importe) << c.tipo;
        EXPECT_EQ(col->booPorcentaje(), c.porcentaje) << c.tipo;
        EXPECT_EQ(col->booEsClave(), i == 1); // "x" in any case marks a key column
    }
    // The unmarked rows must stay out of the key collection, not merely answer no to booEsClave.
    EXPECT_EQ(lista->colClaves()->Count(), 1);
}

// ---- configuration ----------------------------------------------------------------------------------

TEST_F(ListaPaginada, TypeCategoriesOfTheListColumns)
{
    // No operations are added: the definition is complete once the list is configured, before any
    // load.
    Preparar();
    const vb::CollectionPtr def = lista->Definicion();
    ASSERT_TRUE(def);
    // The definition can be read by the column's origin name as well as by position.
    auto columna = [&](const char* origen) {
        return vb::ToObjectAs<clsControlLista>(def->Item(QString::fromUtf8(origen)));
    };
    EXPECT_TRUE(columna("BASE_IMP")->booImporte());
    EXPECT_TRUE(columna("BASE_IMP")->booNumerico());
    EXPECT_TRUE(columna("NOMBRE")->booTexto());
    EXPECT_TRUE(columna("EJER_DECL")->booNumericoEntero());
    // The index is 9 although NOMBRE is the third heading shown, so it cannot be used as a
    // position among the visible columns.
    EXPECT_EQ(columna("NOMBRE")->intIndex(), 9);
    EXPECT_EQ(columna("BASE_IMP")->strAlineacion(), QStringLiteral("D"));
}

// Configures the real list definition once per language on a fresh form, so that nothing from the
// Spanish pass can be left over in the Basque one. The second code is written in lower case on
// purpose: the language is recognised in either case.
TEST_F(ListaPaginada, ConfiguresTheColumnsOfTheListInItsLanguage)
{
    for (const char* idioma : {"CAS", "eus"}) {
        SCOPED_TRACE(idioma);
        // The new form is built before the assignment destroys the old one. From then on the old
        // list pointer is invalid, which is why it is fetched again and given the settings file
        // again before Preparar.
        anfitrion = std::make_unique<F_ANFITRION>();
        anfitrion->Show();
        lista = &anfitrion->Lista();
        lista->SetFicheroINI(ini);
        Preparar(QString::fromUtf8(idioma));
        const bool eus = QString::fromUtf8(idioma) == QLatin1String("eus");
        const vb::CollectionPtr def = lista->Definicion();
        ASSERT_TRUE(def);
        // Every row of the definition, the negative widths included.
        EXPECT_EQ(def->Count(), 12);
        QStringList cabeceras;
        for (forms::ColumnHeader* h : lista->lsvLista().Columns().All())
            cabeceras << h->Text();
        // The last heading, CLAVE, is the hidden column the control adds itself, and it is the
        // same in both languages. The other five come from the definition's texts.
        const QStringList esperadas =
            eus ? QStringList{"Estatu kidea", "IFZ komunitarioa", "Izena edo sozietatearen izena",
                              "Gakoa",        "Zerga-oinarria",   "CLAVE"}
                : QStringList{"Estado miembro", "NIF comunitario", "Nombre o razón social",
                              "Clave",          "Base imponible",  "CLAVE"};
        EXPECT_EQ(cabeceras, esperadas);
        // The hidden key column holds the record number at width 0.
        EXPECT_EQ(lista->lsvLista().Columns().Item(6)->Width(), 0);
        // The sum is 8100; the hidden column adds nothing to it.
        EXPECT_EQ(lista->lngAnchoColumnas(), 1800 + 1800 + 2400 + 600 + 1500);
        // Six of the twelve rows are key columns, more than the visible ones that could hold them:
        // the key includes fields the user never sees. Items count from 1.
        EXPECT_EQ(lista->colClaves()->Count(), 6);
        EXPECT_EQ(lista->colClaves()->ItemText(5), QStringLiteral("NIF_COMEXT"));
        vb::Collection visibles;
        // The caller supplies the collection and the control fills it. The five visible columns
        // are returned; the hidden key column is not among them.
        EXPECT_TRUE(lista->booObtenerCamposVisibles(visibles));
        EXPECT_EQ(visibles.Count(), 5);
        EXPECT_EQ(lista->strNumRegistros(),
                  eus ? QStringLiteral("Erregistro kop.:") : QStringLiteral("Núm. Registros:"));
    }
}

// The cases run on one control, one after the other, so their order matters. "Otro" gives EUS
// because "e" set it just before, and the last "x" keeps the EUS of the row above it. Moving a row
// changes what its neighbours should give.
TEST_F(ListaPaginada, LanguageSwitchesOnlyOnItsCodes)
{
    const struct {
        const char* texto;
        const char* codigo;
    } casos[] = {{"e", "EUS"}, {"Otro", "EUS"}, {"C", "CAS"}, {"cas", "CAS"}, {"EUS", "EUS"}, {"x", "EUS"}};
    for (const auto& c : casos) {
        lista->SetIdioma(QString::fromUtf8(c.texto));
        // Idioma gives back the text as it was set, even one that was not recognised. Code that
        // needs the language in force has to ask strCodigoIdioma.
        EXPECT_EQ(lista->Idioma(), QString::fromUtf8(c.texto));
        EXPECT_EQ(lista->strCodigoIdioma(), QString::fromUtf8(c.codigo)) << c.texto;
        EXPECT_EQ(lista->intDesplazamientoIdioma(), QString::fromUtf8(c.codigo) == QLatin1String("EUS") ? 100 : 0);
    }
}

// The two origins, A and a, differ only in case. The table accepts both because their positions
// differ, but the definition is keyed by origin regardless of case, so the second one collides
// with the first.
TEST_F(ListaPaginada, ADuplicateOriginFailsTheConfigurationWithTwoMessages)
{
    const QString ruta = testing_support::CreateScratchDatabase(
        dir, QStringLiteral("DEF.MDB"),
        {"CREATE TABLE [DefGListas] ([dgNombre] TEXT(30), [dgPosicion] LONG, [dgAncho] LONG, [dgOrigenDato] TEXT(50), "
         "[dgTabla] TEXT(50), [dgTextoCAS] TEXT(50), PRIMARY KEY ([dgNombre], [dgPosicion]))",
         "INSERT INTO [DefGListas] VALUES ('L', 1, 100, 'A', 'T', 'a')",
         "INSERT INTO [DefGListas] VALUES ('L', 2, 100, 'a', 'T', 'b')"});
    lista->SetBDRead(engine.OpenDatabase(ruta, false, true));
    // Both messages are announced before the call that raises them: first the trapped error, then
    // the one naming the list.
    mensajes.Expect(QString()).Expect(QStringLiteral("Error en la configuración de la lista: L"));
    lista->ConfigurarLista(QStringLiteral("L"));
    // The definition is dropped whole. The first column, read without trouble, is not kept as a
    // partial definition.
    EXPECT_FALSE(lista->Definicion());
    // A list without rows: an empty definition, only the key column, no message.
    lista->ConfigurarLista(QStringLiteral("NINGUNA"));
    // A null definition means that the configuration failed; an empty one means that it worked and
    // found no rows. The earlier failure does not stop a later configuration from succeeding.
    ASSERT_TRUE(lista->Definicion());
    EXPECT_EQ(lista->Definicion()->Count(), 0);
    ASSERT_EQ(lista->lsvLista().Columns().Count(), 1);
    EXPECT_EQ(lista->lsvLista().Columns().Item(1)->Text(), QStringLiteral("CLAVE"));
}

// The search, sort and print buttons share three slots, 510 twips apart, anchored to the right
// edge. The shown buttons are packed towards that edge, so hiding one moves those to its left. The
// slots themselves depend on the width alone.
TEST_F(ListaPaginada, LayoutFollowsTheWidthAndTheShownButtons)
{
    const int b = lista->lngPosicionBoton("BUSCAR"), o = lista->lngPosicionBoton("ORDENAR"),
              i = lista->lngPosicionBoton("IMPRIMIR");
    // Created at 7000 twips of list: the slots moved right with it.
    EXPECT_EQ(o - b, 510);
    EXPECT_EQ(i - o, 510);
    forms::Form& s = lista->Superficie();
    // Reads the real position of an inner control, to compare with the slot the control reports.
    auto left = [&](const char* c) { return s.Ctl(QString::fromUtf8(c)).Get("Left").toInt(); };
    const int ancho = lista->WidthLista();
    lista->Move(lista->Left(), lista->Top(), ancho + 1000, lista->Height());
    EXPECT_EQ(lista->WidthLista(), ancho + 1000);
    EXPECT_EQ(lista->lngPosicionBoton("BUSCAR"), b + 1000);
    EXPECT_EQ(left("cmdImprimirLista"), i + 1000);
    // The paging bar is centred, so it moves by half of what the slots move. With a width of 8000
    // its left edge is 8030 / 2 - 2055 = 1960. The tolerance of 1 allows for rounding in the
    // halves.
    EXPECT_NEAR(left("fraBotonera"), (30 + ancho + 1000) / 2 - 4110 / 2, 1);
    const int B = b + 1000, O = o + 1000, I = i + 1000;
    // With print hidden, sort takes the print slot and search takes the sort slot.
    lista->SetVisibleImprimir(false);
    EXPECT_EQ(left("cmdBuscar"), O);
    EXPECT_EQ(left("cmdOrden"), I);
    // Two hidden buttons leave search alone in the rightmost slot. Showing them again brings the
    // three back to the places they had before.
    lista->SetVisibleOrdenar(false);
    EXPECT_EQ(left("cmdBuscar"), I);
    lista->SetVisibleOrdenar(true);
    lista->SetVisibleImprimir(true);
    EXPECT_EQ(left("cmdBuscar"), B);
    EXPECT_EQ(left("cmdOrden"), O);
    EXPECT_EQ(left("cmdImprimirLista"), I);
    // The paging, search, sort and print buttons have no caption: each shows its picture.
    EXPECT_TRUE(testing_support::NoBlankButtons(s.Window()));

    // Nothing in the top strip: it folds away, and comes back taller by the button's height + 100.
    const int topLista = s.Ctl("lsvLista").Get("Top").toInt(), alto = lista->Height();
    // The strip folds when the three buttons and the record count are all hidden. Folding takes
    // 315 from the control's height, and the list moves up by the same 315.
    lista->SetVisibleBuscar(false);
    lista->SetVisibleOrdenar(false);
    lista->SetVisibleImprimir(false);
    lista->SetVisibleNReg(false);
    EXPECT_TRUE(lista->booCabeceraOculta());
    EXPECT_EQ(s.Ctl("lsvLista").Get("Top").toInt(), topLista - 315);
    EXPECT_EQ(lista->Height(), alto - 315);
    // One item shown again is enough to unfold the strip. The list returns to its old top, but the
    // control grows by 415, so a full cycle leaves it 100 taller than it began. Code that toggles
    // the strip repeatedly must not count on getting the first height back.
    lista->SetVisibleNReg(true);
    EXPECT_FALSE(lista->booCabeceraOculta());
    EXPECT_EQ(s.Ctl("lsvLista").Get("Top").toInt(), topLista);
    EXPECT_EQ(lista->Height(), alto + 100);
}

// Covers properties set by name, as a form's stored values are, and the page size worked out when
// no fixed number of rows is given. Property names are matched in any case: both "idioma" and
// "Idioma" reach the language.
TEST_F(ListaPaginada, PropertiesByNameAndThePageSizeFromTheInitialHeight)
{
    // BackColor colours the two frames, not the list nor the control.
    const qint64 fondo = lista->Superficie().Ctl("lsvLista").Get("BackColor").toLongLong();
    lista->Set("BackColor", 0x00FF00);
    EXPECT_EQ(lista->Superficie().Ctl("franumreg").Get("BackColor").toLongLong(), 0x00FF00);
    EXPECT_EQ(lista->Superficie().Ctl("fraBotonera").Get("BackColor").toLongLong(), 0x00FF00);
    EXPECT_EQ(lista->Superficie().Ctl("lsvLista").Get("BackColor").toLongLong(), fondo);
    lista->Set("ForeColor", 0xFF);
    // The text colour does go to the list, unlike the background colour above.
    EXPECT_EQ(lista->lsvLista().ForeColor(), 0xFF);
    lista->Set("idioma", "E");
    EXPECT_EQ(lista->strCodigoIdioma(), QStringLiteral("EUS"));
    lista->Set("Idioma", "C");

    // Without FilasPagina: rows of 225 twips in the height the stored properties left (1700), less the
    // scroll bar when the columns are wider than the list.
    EXPECT_EQ(lista->lngAltoListaInicial(), 1700);
    Preparar();
    // Preparar fixed 18 rows a page; 0 drops that and makes the control work the number out.
    lista->SetFilasPagina(0);
    // The narrow case below holds only while the columns are wider than the list.
    ASSERT_LT(lista->WidthLista(), lista->lngAnchoColumnas());
    // Whole-number division: 1450 / 225 gives 6 rows. Without the 250 of the scroll bar it is 1700
    // / 225, which gives 7.
    EXPECT_EQ(lista->lngFilasPagina(), (1700 - 250) / 225);
    // Widened to 100 more than the columns need, so no scroll bar is allowed for. The height
    // counted is still the initial 1700, not the present one.
    lista->Move(lista->Left(), lista->Top(), lista->lngAnchoColumnas() + 100, lista->Height());
    EXPECT_EQ(lista->lngFilasPagina(), 1700 / 225);
}

// Real mouse and key events are sent to the inner list, and the host must hear of them through the
// control's own signals.
TEST_F(ListaPaginada, ListEventsReachTheHost)
{
    Operaciones(1, 3);
    Preparar();
    lista->CargarDatos(true, true);
    int clics = 0, dobles = 0, teclas = 0, soltadas = 0, raton = 0;
    QObject::connect(lista, &forms::Control::Click, [&] { ++clics; });
    QObject::connect(lista, &forms::Control::DblClick, [&] { ++dobles; });
    QObject::connect(lista, &forms::Control::KeyDown, [&](int&, int) { ++teclas; });
    QObject::connect(lista, &ctrlLista::KeyUp, [&](int&, int) { ++soltadas; });
    // Adds up the button codes, so a total above zero shows both that a press arrived and that it
    // named a button.
    QObject::connect(lista, &ctrlLista::MouseDown, [&](int boton, int, float, float) { raton += boton; });
    // In a Qt item view the viewport receives the mouse events, while the keys go to the tree
    // itself. Sending the clicks to the tree would miss the rows.
    QWidget* vista = lista->lsvLista().Tree()->viewport();
    // The tree counts rows from 0, so this is the second record.
    const QPoint punto = lista->lsvLista().Tree()->visualItemRect(lista->lsvLista().Tree()->topLevelItem(1)).center();
    QTest::mouseClick(vista, Qt::LeftButton, {}, punto);
    QTest::mouseDClick(vista, Qt::LeftButton, {}, punto);
    testing_support::KeyClick(lista->lsvLista().Tree(), Qt::Key_Down);
    // A lower bound, as the double click brings presses of its own; the double click and the key
    // are counted exactly.
    EXPECT_GE(clics, 1);
    EXPECT_EQ(dobles, 1);
    EXPECT_EQ(teclas, 1);
    EXPECT_EQ(soltadas, 1);
    EXPECT_GE(raton, 1);
}

// The INI helpers: a value read back cut to 254 characters, the default for a missing key, and the file
// as an outside reader (Python's configparser) sees it.
TEST_F(ListaPaginada, IniHelpersReadAndWriteProfileStrings)
{
    // Longer than the 254 characters a read can return, so the cut shows.
    const QString largo(300, QLatin1Char('x'));
    EXPECT_NE(lista->INI_intEscribirString(ini, QStringLiteral("CONF_LST02_ITEM"), QStringLiteral("CAMPO_1"),
                                           QStringLiteral("NOMBRE")),
              0);
    EXPECT_NE(lista->INI_intEscribirString(ini, QStringLiteral("CONF_LST02_ITEM"), QStringLiteral("LARGO"), largo), 0);
    // Section and key are found in any case, although they were written in capitals.
    EXPECT_EQ(lista->INI_strLeerString(ini, QStringLiteral("conf_lst02_item"), QStringLiteral("campo_1"), "0"),
              QStringLiteral("NOMBRE"));
    EXPECT_EQ(lista->INI_strLeerString(ini, QStringLiteral("CONF_LST02_ITEM"), QStringLiteral("LARGO"), "0"),
              largo.left(254));
    EXPECT_EQ(lista->INI_strLeerString(ini, QStringLiteral("CONF_LST02_ITEM"), QStringLiteral("FALTA"), "0"),
              QStringLiteral("0"));
    // A missing file behaves as a missing key: the caller's default comes back and no error is
    // raised.
    EXPECT_EQ(lista->INI_strLeerString(dir.file("NO_HAY.INI"), QStringLiteral("S"), QStringLiteral("K"), "def"),
              QStringLiteral("def"));
    // A file that cannot be written: 0.
    EXPECT_EQ(lista->INI_intEscribirString(dir.file("no/hay/carpeta.ini"), "S", "K", "V"), 0);

    // With "-c" the script's first argument is sys.argv[1], here the path of the settings file.
    // configparser matches section names with their case and by default refuses a repeated section
    // or key, so the two writes above must have gone into one section.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\nc=configparser.ConfigParser()\nc.read(sys.argv[1])\n"
                                 "print(c['CONF_LST02_ITEM']['CAMPO_1'])"),
                  ini});
    // Also stops the test when python3 cannot be started, as there is then no output to compare.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("NOMBRE"))
        << python.readAllStandardError().toStdString();
}

// ---- data load and paging ---------------------------------------------------------------------------

TEST_F(ListaPaginada, OnePageHidesTheBarAndGivesItsHeightOnce)
{
    // The page size is 18, yet 20 records still make a single page without the bar; the
    // twenty-first brings the bar back and splits them into 18 and 3.
    Operaciones(1, 20);
    Preparar();
    // The height with the bar shown, the yardstick for every check below.
    const int alto = lista->HeightLista();
    lista->CargarDatos(true, true);
    EXPECT_EQ(lista->lngNumRegistros(), 20);
    EXPECT_EQ(lista->lsvLista().Items().Count(), 20);
    EXPECT_FALSE(BarraVisible());
    // The list takes over the 390 twips of the hidden bar.
    EXPECT_EQ(lista->HeightLista(), alto + 390);
    EXPECT_EQ(lista->lngNumPaginas(), 1);

    Operaciones(21, 21);
    // The new record is in the database already, but the control learns of it through this load.
    lista->CargarDatos(true, true);
    EXPECT_TRUE(BarraVisible());
    EXPECT_EQ(Pagina(), QStringLiteral("1 / 2"));
    EXPECT_EQ(lista->HeightLista(), alto);
    EXPECT_EQ(lista->lsvLista().Items().Count(), 18);
    Pulsar("cmdSiguiente");
    EXPECT_EQ(Pagina(), QStringLiteral("2 / 2"));
    EXPECT_EQ(lista->lsvLista().Items().Count(), 3);
    Pulsar("cmdSiguiente"); // the last page stays
    EXPECT_EQ(lista->lngPaginaActual(), 2);

    usuario->Execute("DELETE FROM [OPERACIONES] WHERE [NIF_COM] = ?", {Nif(21)});
    lista->CargarDatos(true, true);
    EXPECT_FALSE(BarraVisible());
    // Hidden a second time after being shown, the bar gives the same 390. Were the gain added at
    // each load instead of once per hiding, the height would drift upwards.
    EXPECT_EQ(lista->HeightLista(), alto + 390);
    EXPECT_EQ(lista->lsvLista().Items().Count(), 20);
}

// Typing and Enter in the page box, followed by the paging buttons at both ends. A number beyond
// the last page goes to the last page; 0 leaves the page as it is; and at the first page the
// button for the previous one does nothing.
TEST_F(ListaPaginada, ThePageBoxTakesANumberAndEnter)
{
    // Twelve full pages of 18, 216 records in all.
    Operaciones(1, 12 * 18);
    Preparar();
    lista->CargarDatos(true, true);
    EXPECT_EQ(Pagina(), QStringLiteral("1 / 12"));
    QLineEdit* caja = lista->Superficie().CtlAs<forms::TextBox>(QStringLiteral("txtPag")).Edit();
    // Empties the box, types key by key so that the filter sees each character, and returns what
    // the box let through.
    auto teclear = [&](const QString& texto) {
        caja->clear();
        testing_support::KeyClicks(caja, texto);
        return caja->text();
    };
    // The box accepts the form it displays, and Enter uses the part before the slash: 7/12 goes to
    // page 7.
    EXPECT_EQ(teclear("7/12"), QStringLiteral("7/12"));
    testing_support::KeyClick(caja, Qt::Key_Return);
    EXPECT_EQ(lista->lngPaginaActual(), 7);
    EXPECT_EQ(Pagina(), QStringLiteral("7 / 12"));
    // Six full pages come before it, and 6 * 18 + 1 = 109.
    EXPECT_EQ(lista->colElementosPagina()->ItemCollection(1)->ItemText("NOMBRE"), QStringLiteral("Nombre 109"));
    EXPECT_EQ(teclear("7/1/2a"), QStringLiteral("7/12")); // a second "/" and letters are refused
    // Two digits that name no page of the twelve, to see the number limited to the last one.
    teclear("99");
    testing_support::KeyClick(caja, Qt::Key_Return);
    EXPECT_EQ(lista->lngPaginaActual(), 12);
    // The page stays at 12 and does not fall back to the first.
    teclear("0");
    testing_support::KeyClick(caja, Qt::Key_Return);
    EXPECT_EQ(lista->lngPaginaActual(), 12);
    Pulsar("cmdPrimero");
    EXPECT_EQ(lista->lngPaginaActual(), 1);
    Pulsar("cmdAnterior");
    EXPECT_EQ(lista->lngPaginaActual(), 1);
    Pulsar("cmdUltimo");
    EXPECT_EQ(lista->lngPaginaActual(), 12);
}

// The host's handler gets each row before it is shown, with the row and its mark passed by
// reference. It can change the cells, empty the row to leave it out, or set the mark that gives
// the row its icon.
TEST_F(ListaPaginada, CellsAreFormattedByTypeAndBeforeShowHasTheLastWord)
{
    // Four records for four cases: a formatted amount, a Null amount with a mark, a row the host
    // removes, and a row that inherits the mark.
    Operaciones(1, 4);
    usuario->Execute("UPDATE [OPERACIONES] SET [BASE_IMP] = 1234.5 WHERE [NIF_COM] = ?", {Nif(1)});
    usuario->Execute("UPDATE [OPERACIONES] SET [BASE_IMP] = NULL, [MARCA] = '@' WHERE [NIF_COM] = ?", {Nif(2)});
    Preparar();
    QStringList marcasRecibidas;
    // Records the mark as it arrives, before the handler changes it. Row 2 therefore still logs an
    // empty mark although it sets "@" itself, and rows 3 and 4 log the "@" it left behind.
    QObject::connect(lista, &ctrlLista::BeforeShow, [&](vb::Collection& fila, QString& marca) {
        marcasRecibidas << marca;
        if (fila.ItemText("NIF_COM") == Nif(3)) {
            // An emptied collection is how the host says that the row is not to be shown. The mark
            // is left alone, so it passes on to row 4.
            fila.Clear(); // not shown
            return;
        }
        if (fila.ItemText("MARCA") == QLatin1String("@"))
            marca = QStringLiteral("@");
        // Replaces the text of the first visible column; the value shown is the host's, not the
        // one read from the database.
        fila.SetItem(QStringLiteral("PAIS_C"), QStringLiteral("Francia"));
    });
    lista->CargarDatos(true, true);
    // The mark left by a row is where the next row's starts.
    EXPECT_EQ(marcasRecibidas, (QStringList{"", "", "@", "@"}));
    const QStringList filas = Filas();
    // Four records were read but three rows are shown. The last cell keeps the record number, so
    // the third row ends in 4 and a click on it can still find its record.
    ASSERT_EQ(filas.size(), 3);
    // 1234.5 appears with two decimals, a comma and a point for the thousands, while the Null
    // amount of the next row is a blank cell.
    EXPECT_EQ(filas[0], QStringLiteral("Francia|000000001|Nombre 001|E|1.234,50|1"));
    EXPECT_EQ(filas[1], QStringLiteral("Francia|000000002|Nombre 002|E||2"));
    EXPECT_EQ(filas[2], QStringLiteral("Francia|000000004|Nombre 004|E|400,00|4"));
    // The marked rows (the second and, by the carried mark, the fourth) show the error icon.
    EXPECT_EQ(lista->lsvLista().Icons(), lista->lsvLista().SmallIcons());
    // Needed beside the comparison above, which two missing image lists would also pass.
    EXPECT_TRUE(lista->lsvLista().Icons());
    // A Null amount is "0" in the selection.
    lista->SeleccionarFilaLista(2);
    forms::ListItem* segunda = lista->lsvLista().Items().Item(2);
    // Raises the list's own signal, which the control answers as it does a user's click.
    emit lista->lsvLista().ItemClick(segunda);
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 2);
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("BASE_IMP"), QStringLiteral("0"));
    // The selection also holds columns that are not shown: this one joins the country code, a
    // blank and the NIF.
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("NIF_COMEXT"), QStringLiteral("FR 000000002"));
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("MARCA"), QStringLiteral("@"));
}

// An empty collection is a valid order, not a missing one: the query has to run without any field
// to sort by.
TEST_F(ListaPaginada, AnEmptyOrderStillRunsTheQuery)
{
    Operaciones(1, 3);
    Preparar();
    lista->SetOrden(vb::Collection::New());
    lista->CargarDatos(true, true);
    EXPECT_EQ(lista->lngNumRegistros(), 3);
    // A fourth record, so that the second load can only be right if the query is run again.
    Operaciones(4, 4);
    lista->CargarDatos(true, true);
    EXPECT_EQ(lista->lngNumRegistros(), 4);
    EXPECT_EQ(lista->lsvLista().Items().Count(), 4);
}

// After a failed query the list must not go on showing rows that belong to the earlier filter. It
// loses its rows and its record count and is disabled.
TEST_F(ListaPaginada, AFailingQueryIsReportedAndEmptiesTheList)
{
    Operaciones(1, 3);
    Preparar();
    lista->CargarDatos(true, true);
    // Checked first, since an already empty list would prove nothing about the emptying.
    ASSERT_EQ(lista->lngNumRegistros(), 3);
    // A field the view does not have, so the query fails when it is run; setting the text raises
    // nothing by itself.
    lista->SetstrSQLWhere(QStringLiteral("NO_EXISTE = 1"));
    mensajes.Expect(QStringLiteral("en ctrlLista.CargarDatos."), vb::vbOK, QStringLiteral("Error"));
    lista->CargarDatos(true, true);
    EXPECT_EQ(lista->lngNumRegistros(), 0);
    EXPECT_EQ(lista->lsvLista().Items().Count(), 0);
    EXPECT_FALSE(lista->lsvLista().Enabled());
}

// The second row names its table in lower case. It is the same table, so FROM lists it once, in
// the spelling met first, while the field list keeps the spelling of its own row.
TEST_F(ListaPaginada, TheFromListNamesEachTableOnce)
{
    const QString ruta = testing_support::CreateScratchDatabase(
        dir, QStringLiteral("DEF.MDB"),
        {"CREATE TABLE [DefGListas] ([dgNombre] TEXT(30), [dgPosicion] LONG, [dgAncho] LONG, [dgOrigenDato] TEXT(50), "
         "[dgTabla] TEXT(50), [dgTextoCAS] TEXT(50), PRIMARY KEY ([dgNombre], [dgPosicion]))",
         "INSERT INTO [DefGListas] VALUES ('L', 1, 100, 'COD_PAIS', 'OPERACIONES', 'a')",
         "INSERT INTO [DefGListas] VALUES ('L', 2, 100, 'NOMBRE', 'operaciones', 'b')",
         "INSERT INTO [DefGListas] VALUES ('L', 3, 100, 'NIF', 'DECLARANTES', 'c')",
         "INSERT INTO [DefGListas] VALUES ('L', 4, 100, 'TXT_CAS', 'PAISES', 'd')"});
    lista->SetBDRead(engine.OpenDatabase(ruta, false, true));
    lista->SetBDWrite(usuario);
    lista->ConfigurarLista(QStringLiteral("L"));
    // The three tables are not joined to one another, so the condition keeps their product from
    // being read; the text of the query is what matters here.
    lista->SetstrSQLWhere(QStringLiteral("1 = 0"));
    lista->CargarDatos(true, true);
    EXPECT_EQ(lista->strSQLSelect(),
              QStringLiteral("Select OPERACIONES.COD_PAIS,operaciones.NOMBRE,DECLARANTES.NIF,PAISES.TXT_CAS "
                             "from OPERACIONES,DECLARANTES,PAISES"));
}

// No heading is cut: a column narrower than its heading, by its definition or by the width the
// settings file kept from an earlier session, is widened to hold it (the list scrolls sideways); a
// wider column keeps its width, the hidden key column stays at width 0, and the columns' sum is of the
// widths shown. The headings are measured as the caption walk measures them, in their drawn face.
TEST_F(ListaPaginada, EveryHeadingFitsItsColumnWhateverTheDefinitionOrTheSettingsFileSay)
{
    // Four cases: a width too small for its heading, one with room to spare, a width of 0, and one
    // that fits until the settings file narrows it.
    const QString ruta = testing_support::CreateScratchDatabase(
        dir, QStringLiteral("DEF.MDB"),
        {"CREATE TABLE [DefGListas] ([dgNombre] TEXT(30), [dgPosicion] LONG, [dgAncho] LONG, [dgOrigenDato] TEXT(50), "
         "[dgTabla] TEXT(50), [dgTextoCAS] TEXT(50), PRIMARY KEY ([dgNombre], [dgPosicion]))",
         "INSERT INTO [DefGListas] VALUES ('L', 1, 300, 'COD_PAIS', 'OPERACIONES', 'Estado miembro rectificado')",
         "INSERT INTO [DefGListas] VALUES ('L', 2, 4500, 'NOMBRE', 'OPERACIONES', 'Nombre')",
         "INSERT INTO [DefGListas] VALUES ('L', 3, 0, 'NIF_COM', 'OPERACIONES', 'NIF con código de país')",
         "INSERT INTO [DefGListas] VALUES ('L', 4, 3000, 'BASE_IMP', 'OPERACIONES', 'Zuzendutako oinarria')"});
    lista->SetBDRead(engine.OpenDatabase(ruta, false, true));
    lista->SetBDWrite(usuario);
    lista->ConfigurarLista(QStringLiteral("L"));
    forms::ColumnHeaders& columnas = lista->lsvLista().Columns();
    // A column of width 0 is no column; the hidden key column comes last, at width 0.
    ASSERT_EQ(columnas.Count(), 4);
    // The walk covers the whole window, so the result is limited to the captions of columns. They
    // come back as one text, so that a failure names the headings that were cut.
    const auto cortadas = [&] {
        QStringList enLaLista;
        for (const QString& c : testing_support::CutCaptions(anfitrion->Window()))
            if (c.contains(QLatin1String("column")))
                enLaLista << c;
        return enLaLista.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(cortadas(), "");
    EXPECT_GT(columnas.Item(1)->Width(), 300);
    EXPECT_EQ(columnas.Item(2)->Width(), 4500);
    // With the zero-width row left out, the fourth row of the definition is the third column of
    // the list.
    EXPECT_EQ(columnas.Item(3)->Width(), 3000);
    EXPECT_EQ(columnas.Item(4)->Width(), 0);
    // The first term is the widened width, not the 300 of the definition.
    EXPECT_EQ(lista->lngAnchoColumnas(), columnas.Item(1)->Width() + 4500 + 3000);

    // Widths kept by the settings file: a narrow one is widened again, a wide one kept.
    ASSERT_NE(lista->INI_intEscribirString(ini, QStringLiteral("L - Columna3"), QStringLiteral("Ancho"),
                                           QStringLiteral("300")),
              0);
    ASSERT_NE(lista->INI_intEscribirString(ini, QStringLiteral("L - Columna2"), QStringLiteral("Ancho"),
                                           QStringLiteral("6000")),
              0);
    // A condition no record meets: the load is wanted for the widths it takes from the settings
    // file, not for rows.
    lista->SetstrSQLWhere(QStringLiteral("1 = 0"));
    lista->CargarDatos(true, true);
    EXPECT_EQ(cortadas(), "");
    EXPECT_GT(columnas.Item(3)->Width(), 300);
    EXPECT_EQ(columnas.Item(2)->Width(), 6000);
    EXPECT_EQ(columnas.Item(4)->Width(), 0);
    // The sum follows the new widths, with 6000 in place of the defined 4500.
    EXPECT_EQ(lista->lngAnchoColumnas(), columnas.Item(1)->Width() + 6000 + columnas.Item(3)->Width());
    EXPECT_EQ(mensajes.Count(), 0);
}

// ---- sort order -------------------------------------------------------------------------------------

TEST_F(ListaPaginada, TheHostsDefaultOrderUntilTheIniFileHoldsOne)
{
    // The test goes through three states of one control: the order held in memory, an order stored
    // in the settings file, and the one in memory again once the stored count is 0.
    Operaciones(1, 3);
    Preparar();
    vb::CollectionPtr orden = lista->Orden();
    ASSERT_TRUE(orden);
    // Because the very same collection is returned, passing it back to booEstablecerOrden adds to
    // the order in force.
    EXPECT_EQ(orden, lista->Orden()); // the order in memory itself
    ASSERT_EQ(orden->Count(), 3);
    // An entry holds the field first and the direction second, and can be read by position or by
    // the names CAMPO and TIPO_ORDEN.
    EXPECT_EQ(orden->ItemCollection(2)->ItemText(1), QStringLiteral("NOMBRE"));
    EXPECT_EQ(orden->ItemCollection(3)->ItemText(2), QStringLiteral("ASC"));
    lista->CargarDatos(true, true);
    // The three records share the country, so the name decides and the first operation comes
    // first.
    EXPECT_EQ(lista->colElementosPagina()->ItemCollection(1)->ItemText("NIF_COM"), Nif(1));

    // A stored order: its texts are from a file, so a field that is no column of the list is left out
    // and a direction other than ASC or DESC reads as ASC; a blank field drops its entry.
    const QString seccion = QStringLiteral("CONF_LST02_ITEM");
    const struct {
        const char *clave, *valor;
    } claves[] = {{"NUMEROCAMPOS", "5"},
                  {"CAMPO_1", "NOMBRE; DROP TABLE OPERACIONES"},
                  {"ORDEN_1", "DESC"},
                  {"CAMPO_2", "nombre"},
                  {"ORDEN_2", "desc"},
                  {"CAMPO_3", "CLAVE"},
                  {"ORDEN_3", ""},
                  {"CAMPO_4", "COD_PAIS"},
                  {"ORDEN_4", "DESC, (SELECT 1)"},
                  {"CAMPO_5", ""},
                  {"ORDEN_5", "DESC"}};
    // The settings file is read at each call of Orden, so these writes take effect without
    // configuring the list again.
    for (const auto& c : claves)
        ASSERT_NE(lista->INI_intEscribirString(ini, seccion, QString::fromUtf8(c.clave), QString::fromUtf8(c.valor)),
                  0);
    orden = lista->Orden();
    ASSERT_TRUE(orden);
    QStringList leido;
    for (const QVariant& v : *orden)
        leido << vb::ToCollection(v)->ItemText("CAMPO") + QLatin1Char(' ') +
                     vb::ToCollection(v)->ItemText("TIPO_ORDEN");
    // Three of the five entries survive: the first names no column and the fifth is blank. "desc"
    // reads as DESC, while the empty direction and the one with extra SQL become ASC. The field
    // keeps the spelling of the settings file.
    EXPECT_EQ(leido, (QStringList{"nombre DESC", "CLAVE ASC", "COD_PAIS ASC"}));
    // A new collection at every read.
    const vb::CollectionPtr otra = lista->Orden();
    EXPECT_NE(otra, orden);
    // Equal in content though a different object, so a caller that changes one copy does not
    // disturb the next reading.
    EXPECT_EQ(otra->Count(), orden->Count());
    // The host's calls extend a copy of the stored order, which is not used.
    EXPECT_TRUE(lista->booEstablecerOrden(QStringLiteral("NIF_COM"), lista->Orden()));
    // Still three: the added field went into a copy, and the stored order is read afresh.
    EXPECT_EQ(lista->Orden()->Count(), 3);
    lista->CargarDatos(true, true);
    // The stored order sorts by name downwards, so the last of the three operations comes first.
    EXPECT_EQ(lista->colElementosPagina()->ItemCollection(1)->ItemText("NIF_COM"), Nif(3));
    EXPECT_EQ(lista->lngNumRegistros(), 3);

    // "0" stored: the order in memory again.
    lista->INI_intEscribirString(ini, seccion, QStringLiteral("NUMEROCAMPOS"), QStringLiteral("0"));
    // Three entries plus the NIF_COM added above. The call did leave its result in memory; it was
    // hidden as long as a stored order existed.
    EXPECT_EQ(lista->Orden()->Count(), 4);
}

// A list the settings file names in this section refuses the host's default order: Orden is null,
// booEstablecerOrden answers False, and the load still works without any order.
TEST_F(ListaPaginada, AListNamedInConfiguracionListasGetsNoDefaultOrder)
{
    // Written before Preparar, whose own three calls to set the default order would otherwise take
    // effect.
    lista->INI_intEscribirString(ini, QStringLiteral("CONFIGURACIONLISTAS"), QStringLiteral("LST02_ITEM"),
                                 QStringLiteral("1"));
    Operaciones(1, 2);
    Preparar();
    EXPECT_FALSE(lista->Orden());
    EXPECT_FALSE(lista->booEstablecerOrden(QStringLiteral("NOMBRE")));
    lista->CargarDatos(true, true);
    EXPECT_EQ(lista->lngNumRegistros(), 2);
}

// The order depends on the settings file even when nothing is stored there, so a blank path, here
// two spaces, stops both setting and reading it.
TEST_F(ListaPaginada, WithoutAnIniFileTheOrderAsksForIt)
{
    lista->SetFicheroINI(QStringLiteral("  "));
    mensajes.Expect(QStringLiteral("Debe indicar primero el Fichero INI del programa."), vb::vbOK,
                    QStringLiteral("CtrlLista"));
    EXPECT_FALSE(lista->booEstablecerOrden(QStringLiteral("NOMBRE")));
    EXPECT_EQ(mensajes.Last().style & vb::vbExclamation, vb::vbExclamation);
    // Two further messages, over the SetOrden and Orden calls that follow.
    mensajes.Expect(QStringLiteral("Debe indicar primero el Fichero INI")).Expect(QStringLiteral("Debe indicar"));
    lista->SetOrden(vb::Collection::New()); // kept in memory all the same
    EXPECT_FALSE(lista->Orden());
    lista->SetFicheroINI(ini);
    // The empty order set while there was no settings file appears as soon as there is one: null
    // before, present with 0 entries now.
    ASSERT_TRUE(lista->Orden());
    EXPECT_EQ(lista->Orden()->Count(), 0);
}

// ---- selection, keys and dependent controls ---------------------------------------------------------

TEST_F(ListaPaginada, SelectionShowsTheRecordsPageAndKnowsItsNeighbours)
{
    // Pages of 18, 18 and 4 records.
    Operaciones(1, 40);
    Preparar();
    int avisos = 0;
    QObject::connect(lista, &ctrlLista::ItemSelChange, [&] { ++avisos; });
    lista->CargarDatos(true, true);
    // A load announces the selection once, on the first record, not once per row.
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 1);
    // At either end the missing neighbour is null, so a caller has to test it before reading a
    // field.
    EXPECT_FALSE(lista->colElementoAnterior());
    EXPECT_EQ(lista->colElementoSiguiente()->ItemText("NOMBRE"), QStringLiteral("Nombre 002"));

    // Two pages hold 36 records, so record 37 is the first row of page 3 and record 36 the last
    // row of page 2. The pair checks both sides of a page break.
    lista->SeleccionarFilaLista(37);
    EXPECT_EQ(lista->lngPaginaActual(), 3);
    EXPECT_TRUE(lista->lsvLista().Items().Item(1)->Selected());
    lista->SeleccionarFilaLista(36);
    EXPECT_EQ(lista->lngPaginaActual(), 2);
    EXPECT_TRUE(lista->lsvLista().Items().Item(18)->Selected());

    // The key values as the host writes them, texts all: the apostrophe needs no quoting.
    vb::CollectionPtr clave = vb::Collection::New();
    const struct {
        const char *campo, *valor;
    } valores[] = {{"NIF_COMEXT", "FR 000000040"}, {"CLAVE", "E"},        {"NIF_DECL", "O'X"},
                   {"PERIODO_DECL", "0A"},         {"EJER_DECL", "2013"}, {"SECUENCIA", "1"}};
    // Starts from an empty collection, so the call adds a field that is not there yet. The fields
    // are given in another order than colClaves holds them, which shows that they are matched by
    // name.
    for (const auto& v : valores)
        lista->ModificarCampoElementoSel(*clave, QString::fromUtf8(v.campo), QString::fromUtf8(v.valor));
    lista->Posicionar(clave);
    // The search covers all the records, not just the page on show: it was on page 2 and the match
    // is on page 3.
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 40);
    EXPECT_EQ(lista->lngPaginaActual(), 3);
    EXPECT_FALSE(lista->colElementoSiguiente());
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("NIF_COM"), Nif(40));
    EXPECT_EQ(lista->colElementoAnterior()->ItemText("NIF_COM"), Nif(39));

    // No match keeps the selection.
    lista->ModificarCampoElementoSel(*clave, QStringLiteral("EJER_DECL"), QStringLiteral("2014"));
    // The same call as before with one value changed to a year no record has; the earlier match
    // must not be lost.
    lista->Posicionar(clave);
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 40);
    // Values without a key column are reported and change nothing.
    vb::CollectionPtr incompleta = vb::Collection::New();
    lista->ModificarCampoElementoSel(*incompleta, QStringLiteral("NIF_DECL"), QStringLiteral("O'X"));
    // An incomplete key is not treated as a looser search: the call is reported and the selection
    // stays.
    mensajes.Expect(QStringLiteral("en ctrlLista.Posicionar."), vb::vbOK, QStringLiteral("Error"));
    lista->Posicionar(incompleta);
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 40);
    // Without values it highlights again the row the selection holds.
    lista->Clear();
    lista->Posicionar();
    EXPECT_EQ(lista->lngPaginaActual(), 3);
    // Record 40 is the fourth row of page 3, since 40 - 36 = 4. Clear emptied the view but left
    // the selection to return to.
    EXPECT_TRUE(lista->lsvLista().Items().Item(4)->Selected());
    // The selection follows the row the code highlights.
    lista->SeleccionarFilaLista(1);
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 1);
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("NIF_COM"), Nif(1));
    // A click on a row of the page selects it.
    lista->SeleccionarFilaLista(20);
    emit lista->lsvLista().ItemClick(lista->lsvLista().Items().Item(2));
    // The click gives a row of the page, and the control turns it into a record: 18 + 2 = 20.
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 20);
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("EJER_DECL"), QStringLiteral("2013"));
}

// The host's buttons and the control's own search button are disabled while the list is empty. The
// test goes from empty to filled and back, so both changes are seen to follow a load.
TEST_F(ListaPaginada, DependentControlsFollowTheEmptyState)
{
    Preparar();
    lista->AddControlDependiente(QStringLiteral("NoExiste"), 0); // skipped
    // A dependent control the form does not have must not stop the remaining ones from being
    // switched.
    lista->CargarDatos(true, true);
    EXPECT_FALSE(Habilitado(0));
    EXPECT_FALSE(Habilitado(2));
    EXPECT_FALSE(lista->Superficie().Ctl("cmdBuscar").Get("Enabled").toBool());
    Operaciones(1, 2);
    lista->CargarDatos(true, true);
    // The first and last of the three buttons, to show that the index of each was kept.
    EXPECT_TRUE(Habilitado(0));
    EXPECT_TRUE(Habilitado(2));
    EXPECT_TRUE(lista->lsvLista().Enabled());
    usuario->Execute("DELETE FROM [OPERACIONES]");
    lista->CargarDatos(true, true);
    EXPECT_FALSE(Habilitado(1));
    EXPECT_EQ(lista->lngNumRegistros(), 0);
}

// Terminar can be called by the host before the form is destroyed, so the release has to bear
// being repeated: a second call, and then the destruction of the form with the control in it.
TEST_F(ListaPaginada, TerminarReleasesAndTheEndDoesNotRepeatIt)
{
    Operaciones(1, 2);
    Preparar();
    lista->CargarDatos(true, true);
    lista->Terminar();
    EXPECT_FALSE(lista->colClaves());
    EXPECT_EQ(lista->lngNumRegistros(), 0);
    // The control lets go of the form, which it does not own.
    EXPECT_FALSE(lista->objFormulario());
    lista->Terminar();
    // Destroyed here instead of after the test body, while the databases are still open.
    anfitrion.reset();
}

} // namespace

namespace {
// How many pixels of the row's rectangle in the picture of the list are near the colour given (the
// style may shade the highlight a little, and the text is smoothed).
int PixelesDelColor(const QImage& imagen, const QRect& fila, const QColor& color)
{
    constexpr int kTolerancia = 48;
    int n = 0;
    // The bottom and right of a QRect are its last row and column, so both bounds are included.
    // The rectangle must lie inside the picture, as the caller sees to.
    for (int y = fila.top(); y <= fila.bottom(); ++y)
        for (int x = fila.left(); x <= fila.right(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // The three channels must each be within the tolerance; a pixel that is close in just
            // two of them is not counted.
            if (std::abs(c.red() - color.red()) <= kTolerancia && std::abs(c.green() - color.green()) <= kTolerancia &&
                std::abs(c.blue() - color.blue()) <= kTolerancia)
                ++n;
        }
    return n;
}
} // namespace

// The highlighted row is drawn in the palette's highlight colours with its text, whether the list has
// the focus or not, and a row highlighted after it blanks nothing.
TEST_F(ListaPaginada, TheHighlightedRowShowsItsTextInTheHighlightColours)
{
    Operaciones(1, 5);
    Preparar();
    lista->CargarDatos(true, true);
    // Focus and the palette's active colours depend on the window being the active one.
    ASSERT_TRUE(testing_support::ActivateAsAClick(anfitrion->Window()));
    QTreeWidget* arbol = lista->lsvLista().Tree();
    arbol->setFocus(Qt::MouseFocusReason);
    // Home and then Down leave the highlight on the second row, index 1, and make it pass over the
    // first, which must be drawn normally again.
    testing_support::KeyClick(arbol, Qt::Key_Home);
    testing_support::KeyClick(arbol, Qt::Key_Down);
    ASSERT_EQ(arbol->currentIndex().row(), 1);
    // The pass with the focus has to come first, as the other one takes it away for good.
    for (bool conFoco : {true, false}) {
        if (!conFoco) {
            anfitrion->Ctl(QStringLiteral("Cmd"), 0).Widget()->setFocus(Qt::TabFocusReason);
            // Lets the loss of focus be handled before the picture is taken.
            QApplication::processEvents();
        }
        // The viewport is what is grabbed because visualRect gives positions relative to it.
        const QImage imagen = arbol->viewport()->grab().toImage();
        const QPalette::ColorGroup grupo = conFoco ? QPalette::Active : QPalette::Inactive;
        const QColor fondo = arbol->palette().color(grupo, QPalette::Highlight);
        const QColor texto = arbol->palette().color(grupo, QPalette::HighlightedText);
        for (int fila : {0, 1, 2}) {
            // Column 1 is the NIF, the second heading. The next step cuts the rectangle to the
            // picture, as a cell may reach past the visible part.
            QRect r = arbol->visualRect(arbol->model()->index(fila, 1));
            r = r.intersected(imagen.rect());
            ASSERT_FALSE(r.isEmpty());
            const int puntosFondo = PixelesDelColor(imagen, r, fondo);
            const int puntosTexto = PixelesDelColor(imagen, r, texto);
            if (fila == 1) {
                // More than half of the cell must have the highlight as its background, and some
                // pixels must have the text colour: a row painted over its own text would pass the
                // first check and fail this second one.
                EXPECT_GT(puntosFondo, r.width() * r.height() / 2) << "focus " << conFoco;
                EXPECT_GT(puntosTexto, 10) << "the NIF of the highlighted row is drawn; focus " << conFoco;
            } else {
                // The rows above and below must show no highlight at all and must still show their
                // text in the normal colour.
                const QColor normal = arbol->palette().color(grupo, QPalette::Text);
                EXPECT_EQ(puntosFondo, 0) << "row " << fila;
                EXPECT_GT(PixelesDelColor(imagen, r, normal), 10) << "row " << fila;
            }
        }
    }
}

// DatabaseReopened takes the database that was closed, the one that replaces it, and whether the
// contents are different. The test covers a reopening with the same rows, one with other data, a
// database the control does not hold, and a replacement that is null.
TEST_F(ListaPaginada, ADatabaseOpenedAgainIsFollowedAndItsRowsReadAgain)
{
    Operaciones(1, 40);
    Preparar();
    lista->CargarDatos(true, true);
    lista->SeleccionarFilaLista(20);
    ASSERT_EQ(lista->lngPaginaActual(), 2);

    // A backup: the database closed, its file opened again as another object; the rows are the same.
    usuario->Close();
    dao::DatabasePtr reabierta = engine.OpenDatabase(rutaUsuario);
    lista->DatabaseReopened(usuario, reabierta, false);
    EXPECT_EQ(lista->BDWrite(), reabierta);
    // The control exchanges only the database it was told about; its other one stays.
    EXPECT_EQ(lista->BDRead(), referencia);
    EXPECT_EQ(lista->lngNumRegistros(), 40);
    // With the same rows behind it, the selection and the page are kept.
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 20);
    EXPECT_EQ(lista->lngPaginaActual(), 2);
    // Paging and reloading read through the database now open.
    Pulsar("cmdSiguiente");
    EXPECT_EQ(lista->lngPaginaActual(), 3);
    // 40 - 36 = 4 rows on the last page, read after the reopening.
    EXPECT_EQ(Filas().size(), 4);
    lista->SeleccionarFilaLista(39);
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("NIF_COM"), Nif(39));
    lista->CargarDatos(true);
    EXPECT_EQ(lista->lngNumRegistros(), 40);

    // A restore: another file in its place, with five operations; the list shows them.
    reabierta->Close();
    const QString otraBase = testing_support::FreshUserDatabase(dir, QStringLiteral("OTRA.MDB"));
    {
        // The same parent rows as in SetUp, since the operations added below belong to that
        // declaration. The block lets this object go before the database is opened again.
        dao::DatabasePtr b = engine.OpenDatabase(otraBase);
        b->Execute("INSERT INTO [PERSONAS] ([NIF]) VALUES ('O''X')");
        b->Execute("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('O''X')");
        b->Execute("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) "
                   "VALUES ('O''X', 2013, '0A', 1)");
        b->Close();
    }
    // Operaciones writes through this member, so it must point to the new database before the next
    // call.
    usuario = engine.OpenDatabase(otraBase);
    Operaciones(101, 105);
    lista->DatabaseReopened(reabierta, usuario, true);
    EXPECT_EQ(lista->lngNumRegistros(), 5);
    // The record selected before has no counterpart among five, and the selection ends on the last
    // one, operation 105.
    EXPECT_EQ(lista->lngRegistroSeleccionado(), 5);
    EXPECT_EQ(lista->colElementoSeleccionado()->ItemText("NIF_COM"), Nif(105));
    EXPECT_EQ(Filas().size(), 5);

    // A database the list does not hold changes nothing; a reopening that failed empties the list.
    lista->DatabaseReopened(reabierta, nullptr, true);
    // The control has already moved on from that database, so the null replacement is ignored.
    EXPECT_EQ(lista->lngNumRegistros(), 5);
    usuario->Close();
    // The database now in use, with nothing to replace it.
    lista->DatabaseReopened(usuario, nullptr, true);
    EXPECT_EQ(lista->lngNumRegistros(), 0);
    EXPECT_TRUE(Filas().isEmpty());
    // Emptying the list this way also disables the dependent buttons, as an empty load does.
    EXPECT_FALSE(Habilitado(1));
    // Using it then reports the missing database once, as any query that cannot run.
    mensajes.Expect(QStringLiteral("en ctrlLista.CargarDatos."), vb::vbOK, QStringLiteral("Error"));
    lista->CargarDatos(true);
    mensajes.VerifyAllShown();
    EXPECT_EQ(lista->lngNumRegistros(), 0);
}

// The change of database must not bring on a first load that the host has not asked for. The
// control takes the new object and waits.
TEST_F(ListaPaginada, AListNotYetLoadedFollowsTheDatabaseWithoutReading)
{
    Operaciones(1, 3);
    Preparar();
    usuario->Close();
    dao::DatabasePtr reabierta = engine.OpenDatabase(rutaUsuario);
    lista->DatabaseReopened(usuario, reabierta, false);
    EXPECT_EQ(lista->BDWrite(), reabierta);
    // Three operations exist, so a count of 0 shows that nothing was read.
    EXPECT_EQ(lista->lngNumRegistros(), 0);
    lista->CargarDatos(true, true);
    // The first load goes through the reopened database; the closed one could not have supplied
    // the rows.
    EXPECT_EQ(lista->lngNumRegistros(), 3);
}
