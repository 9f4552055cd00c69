// The procedures that the main program shares, working on the program's global objects: texts put in
// form, the record counts of rectifications, the pick list and the error displays through the screen
// manager, the error list moved into rows, and the load and look-up of records in the user database.
#include "Comun/VUV_BAS.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "DKLIB_GPAN/PickListWindow.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "dao/Dao.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QMainWindow>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using testing_support::ScratchDir;

namespace {

// Every test starts and ends with the globals that start-up has not created yet.
class Globales : public ::testing::Test {
protected:
    // Assigning a fresh value releases whatever the globals held. Derived fixtures must call this
    // first and fill the globals afterwards, or their set-up would be wiped.
    void SetUp() override { VarGlobal::Instance() = VarGlobal::Globals{}; }
    void TearDown() override { VarGlobal::Instance() = VarGlobal::Globals{}; }
    // The reference stays valid across SetUp and TearDown because they assign to the same object
    // and do not replace it.
    VarGlobal::Globals& g = VarGlobal::Instance();
};

// Builds a keyed collection from pairs written key first; Add takes the value first and the key
// second, hence the swap.
vb::CollectionPtr Claves(std::initializer_list<std::pair<const char*, const char*>> items)
{
    vb::CollectionPtr c = vb::Collection::New();
    for (const auto& [clave, valor] : items)
        c->Add(QString::fromUtf8(valor), QString::fromUtf8(clave));
    return c;
}

// ---- Texts put in form -----------------------------------------------------------------------

TEST(strFormatearCodigoPostal, CompletesToFiveCharactersAndRefusesLongerCodes)
{
    // The code is trimmed, then completed by its length: one character gets a zero in front and
    // zeros behind (4 gives 04000), two or three get zeros behind (480 gives 48000), four get one
    // zero in front (4801 gives 04801). Digits are not required, and an empty code stays empty.
    const struct {
        const char* codigo;
        const char* esperado;
    } casos[] = {{"", ""},          {"   ", ""},        {"4", "04000"},    {"48", "48000"}, {"480", "48000"},
                 {"4801", "04801"}, {"48001", "48001"}, {" 48 ", "48000"}, {"A1", "A1000"}, {"0", "00000"}};
    MessageRecorder rec;
    for (const auto& c : casos)
        EXPECT_EQ(DEKOR_MAIN::strFormatearCodigoPostal(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.esperado))
            << c.codigo;
    EXPECT_EQ(rec.Count(), 0);
    // Six characters after the loop of accepted codes: the refusal shows a box and returns an
    // empty text, not a shortened code.
    rec.Expect("480012", vb::vbOK, QStringLiteral("Formatear código postal"));
    EXPECT_EQ(DEKOR_MAIN::strFormatearCodigoPostal(QStringLiteral("480012")), QString());
    // The mask keeps only the icon bits of the style, so the check does not depend on the buttons.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
}

TEST(strNormalizarNombre, CollapsesBlanksOnlyForAValidIdentifierAndDropsPunctuationOfPersons)
{
    // Has double blanks inside, blanks at both ends and punctuation next to blanks, so that each
    // treatment gives a different result. For a person, ",  " first becomes three blanks and then
    // collapses to one.
    const QString nombre = QStringLiteral("  garcía,  lópez. s.l  ");
    const struct {
        const char* nif;
        const char* esperado;
    } casos[] = {
        {"12345678Z", "GARCÍA LÓPEZ S L"},    // natural person: "," and "." become blanks
        {"B12345674", "GARCÍA, LÓPEZ. S.L"},  // company: punctuation stays
        {"12345678A", "GARCÍA,  LÓPEZ. S.L"}, // invalid: trimmed and upper-cased only
        {"", "GARCÍA,  LÓPEZ. S.L"},
    };
    MessageRecorder rec;
    for (const auto& c : casos) {
        // The identifier is handed over as a variable of the caller, so the loop also checks that
        // it comes back as it went in. 12345678 leaves 14 when divided by 23, which corresponds to
        // Z; that is why the same number with A counts as invalid.
        QString nif = QString::fromUtf8(c.nif);
        EXPECT_EQ(DEKOR_MAIN::strNormalizarNombre(nombre, nif), QString::fromUtf8(c.esperado)) << c.nif;
        EXPECT_EQ(nif, QString::fromUtf8(c.nif));
    }
    QString nif = QStringLiteral("12345678Z");
    EXPECT_EQ(DEKOR_MAIN::strNormalizarNombre(QStringLiteral("   "), nif), QString());
}

// The globals are empty here, so the message manager is missing. The caller gets an empty text
// back, not an exception.
TEST_F(Globales, strTextoMensajeWithoutTheMessageManagerIsEmptyAfterItsBox)
{
    MessageRecorder rec;
    rec.Expect("", vb::vbOK, QStringLiteral("Obtener Mensaje"));
    EXPECT_EQ(DEKOR_MAIN::strTextoMensaje(QStringLiteral("CON"), 1, QStringLiteral("C")), QString());
}

// ---- Rectifications --------------------------------------------------------------------------

vb::CollectionPtr Rectificacion(const char* cambiado = nullptr)
{
    // A rectification holds each field twice, under the suffixes _D and _R. The two values are
    // equal unless the argument names the field: Rectificacion("CLAVE") has V_CLAVE under CLAVE_D
    // and V_CLAVE2 under CLAVE_R. The argument "*" changes all four fields, and null changes none.
    vb::CollectionPtr r = vb::Collection::New();
    for (const char* campo : {"NIF_COM", "CLAVE", "COD_PAIS", "NOM"}) {
        const QString nombre = QString::fromUtf8(campo);
        r->Add(QStringLiteral("V_") + nombre, nombre + QStringLiteral("_D"));
        const bool distinto = cambiado && (QLatin1String(cambiado) == nombre || QLatin1String(cambiado) == "*");
        r->Add(QStringLiteral("V_") + nombre + (distinto ? QStringLiteral("2") : QString()),
               nombre + QStringLiteral("_R"));
    }
    return r;
}

TEST(lngNumRegistros2Rectificaciones, OneRecordEachAndOneMoreWhenACounterpartyValueChanged)
{
    MessageRecorder rec;
    vb::Collection dos;
    dos.Add(vb::ToVariant(Rectificacion()));
    dos.Add(vb::ToVariant(Rectificacion("CLAVE")));
    // One record for the unchanged rectification and two for the one with a changed CLAVE.
    EXPECT_EQ(DEKOR_MAIN::lngNumRegistros2Rectificaciones(dos), 3);

    // Each of the four fields is enough to add the second record. Changing all of them with "*"
    // still gives 2: the extra record is counted once per rectification, not once per field.
    for (const char* campo : {"NIF_COM", "CLAVE", "COD_PAIS", "NOM", "*"}) {
        vb::Collection una;
        una.Add(vb::ToVariant(Rectificacion(campo)));
        EXPECT_EQ(DEKOR_MAIN::lngNumRegistros2Rectificaciones(una), 2) << campo;
    }
    vb::Collection vacia;
    EXPECT_EQ(DEKOR_MAIN::lngNumRegistros2Rectificaciones(vacia), 0);

    // A rectification without one of its items is a failure: its box, and 0.
    vb::Collection incompleta;
    incompleta.Add(vb::ToVariant(Rectificacion()));
    // The complete rectification comes first and would count 1. The result must still be 0, so a
    // failure gives up the partial count.
    vb::CollectionPtr mala = Rectificacion();
    mala->Remove(QStringLiteral("NOM_R"));
    incompleta.Add(vb::ToVariant(mala));
    rec.Expect("", vb::vbOK, QStringLiteral("Cálculo del número de registros 2 de rectificaciones"));
    EXPECT_EQ(DEKOR_MAIN::lngNumRegistros2Rectificaciones(incompleta), 0);
}

// ---- Screen manager calls --------------------------------------------------------------------

// A text box that carries the code of its entry, as the data-entry forms' boxes do.
class CajaConCodigo : public forms::TextBox {
public:
    explicit CajaConCodigo(const forms::ControlInit& init) : TextBox(init)
    {
        // Registers the code under a name, so that code holding only a forms::Control can read and
        // write it. The lambdas keep a pointer to this box, which must therefore stay where it was
        // created.
        DefineProperty(
            QStringLiteral("strCodigo"), [this] { return QVariant(codigo); },
            [this](const QVariant& v) { codigo = v.toString(); });
    }
    // Written through the strCodigo property; tests read it directly to see what the procedure
    // stored.
    QString codigo;
};

// A screen manager that answers from a script and keeps what it was asked.
class PantallasFalsas : public DKLIB_GPAN::IGestorPantallas {
public:
    // Records the request, then plays the user's part. When nothing is chosen the code and the
    // description are left untouched, so the caller cannot count on them being cleared. The two
    // unnamed texts are not recorded.
    bool booDesplegarListaDescripciones(vb::Collection& p_Lista, const QString& p_strIdioma, QString& p_strCodigo,
                                        QString& p_strDescripcion, const QString& p_strTitulo, int32_t p_lngAncho,
                                        int32_t p_lngAlto, bool p_booOrdenable, const QString&, const QString&,
                                        bool p_booMostrarListaExtendida) override
    {
        listaMostrada = p_Lista.Count();
        // Joined in the order language, title, width, height, sortable, extended list; the two
        // flags print as 1 or 0.
        pedido = QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(p_strIdioma, p_strTitulo)
                     .arg(p_lngAncho)
                     .arg(p_lngAlto)
                     .arg(p_booOrdenable)
                     .arg(p_booMostrarListaExtendida);
        if (!elegir)
            return false;
        p_strCodigo = codigo;
        p_strDescripcion = descripcion;
        return true;
    }
    bool booObtenerReferenciaControl(forms::Form&, const QString& p_strInterfaz, const QString& p_strObjeto,
                                     const QString& p_strPropiedad, forms::Control*& p_Control) override
    {
        // Stored as interface, object and property. Enfocar receives them in another order but
        // stores them in this one, so both lists can be compared with the same text.
        referencias << p_strInterfaz + QLatin1Char('.') + p_strObjeto + QLatin1Char('.') + p_strPropiedad;
        p_Control = control;
        // A null control is the scripted way of saying that the screen has no such control.
        return control != nullptr;
    }
    void Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form&,
                 const QString& p_strInterfaz) override
    {
        enfocados << p_strInterfaz + QLatin1Char('.') + p_strObjeto + QLatin1Char('.') + p_strPropiedad;
    }

    // The script: whether the user chooses, what is chosen, and the control that the look-up hands
    // out. Tests set these before the call.
    bool elegir = true;
    QString codigo, descripcion;
    forms::Control* control = nullptr;
    // Number of entries in the last list shown; -1 means that no list was ever asked for.
    int listaMostrada = -1;
    QString pedido;
    QStringList referencias, enfocados;
};

// Puts the scripted screen manager and two lists into the globals and shows a form with one box,
// for the procedures that take a form and look up the globals by themselves.
class ConPantallas : public Globales {
protected:
    void SetUp() override
    {
        // Has to come first, because it resets the globals that the following lines fill.
        Globales::SetUp();
        pantallas = std::make_shared<PantallasFalsas>();
        // The globals and the fixture share one object, so a test can change the script and read
        // the record through its own pointer.
        g.objGestorPantallas = pantallas;
        g.colListas = vb::Collection::New();
        // Each list is a collection of entries under "K_" and the code, and each entry has its
        // texts by language. A row with COD 2 thus finds K_2 of ERRORES, "Importe elevado" in
        // Spanish or "Zenbateko handia" in Basque.
        vb::CollectionPtr claves = vb::Collection::New();
        claves->Add(vb::ToVariant(Claves({{"CODIGO", "E"}, {"DES_CAS", "Entregas"}, {"DES_EUS", "Emateak"}})),
                    QStringLiteral("K_E"));
        claves->Add(vb::ToVariant(Claves({{"CODIGO", "A"}, {"DES_CAS", "Adquisiciones"}, {"DES_EUS", "Erosketak"}})),
                    QStringLiteral("K_A"));
        g.colListas->Add(vb::ToVariant(claves), QStringLiteral("CLAVES"));
        vb::CollectionPtr errores = vb::Collection::New();
        errores->Add(vb::ToVariant(Claves({{"DES_CAS", "Falta el NIF"}, {"DES_EUS", "IFZ falta da"}})),
                     QStringLiteral("K_1"));
        errores->Add(vb::ToVariant(Claves({{"DES_CAS", "Importe elevado"}, {"DES_EUS", "Zenbateko handia"}})),
                     QStringLiteral("K_2"));
        errores->Add(vb::ToVariant(Claves({{"DES_CAS", "Clave rara"}, {"DES_EUS", "Gako arraroa"}})),
                     QStringLiteral("K_3"));
        g.colListas->Add(vb::ToVariant(errores), QStringLiteral("ERRORES"));
        caja = form.Add<CajaConCodigo>(QStringLiteral("txtClave"));
        // The form must be on screen for the focus checks: its window reports which widget has the
        // focus.
        form.Show();
    }
    void TearDown() override
    {
        // The form goes before the globals are reset, while the screen manager still exists.
        form.Unload();
        Globales::TearDown();
    }

    forms::Form form{QStringLiteral("F_OPERACION")};
    CajaConCodigo* caja = nullptr;
    std::shared_ptr<PantallasFalsas> pantallas;
};

// One choice has three results: the caller's text gets the description in upper case, the box
// shows the code or that description according to the last argument, and the strCodigo property
// gets the code in both cases.
TEST_F(ConPantallas, MostrarListaPutsTheChoiceIntoTheBoundBox)
{
    MessageRecorder rec;
    pantallas->codigo = QStringLiteral("E");
    pantallas->descripcion = QStringLiteral("Entregas");
    pantallas->control = caja;
    for (bool mostrarCodigo : {false, true}) {
        QString elegido = QStringLiteral("antes");
        EXPECT_TRUE(DEKOR_MAIN::MostrarLista(QStringLiteral("CLAVES"), form, QStringLiteral("OPERACION"),
                                             QStringLiteral("OPERACION"), QStringLiteral("CLAVE"),
                                             QStringLiteral("Claves"), QStringLiteral("C"), elegido, mostrarCodigo));
        EXPECT_EQ(elegido, QStringLiteral("ENTREGAS"));
        EXPECT_EQ(caja->Text(), mostrarCodigo ? QStringLiteral("E") : QStringLiteral("ENTREGAS"));
        EXPECT_EQ(caja->codigo, QStringLiteral("E"));
        // The box takes the focus directly through the control that was looked up, which is why
        // the record of Enfocar stays empty below.
        EXPECT_EQ(form.Window()->focusWidget(), caja->Widget());
    }
    EXPECT_EQ(pantallas->listaMostrada, 2);
    EXPECT_EQ(pantallas->pedido, QStringLiteral("C|Claves|8000|0|1|0"));
    // One look-up for each of the two rounds.
    EXPECT_EQ(pantallas->referencias, QStringList(2, QStringLiteral("OPERACION.OPERACION.CLAVE")));
    EXPECT_TRUE(pantallas->enfocados.isEmpty());
}

// Cancelling is not a failure: the procedure still returns true, and an empty text tells the
// caller that nothing was chosen. The box keeps its old content, and the control is not looked up
// because there is nothing to write.
TEST_F(ConPantallas, MostrarListaWithoutAChoicePutsTheFocusBackAndClearsTheText)
{
    MessageRecorder rec;
    pantallas->elegir = false;
    pantallas->control = caja;
    caja->SetText(QStringLiteral("A"));
    QString elegido = QStringLiteral("antes");
    bool mostrarCodigo = false;
    // The list is asked for in lower case and still found, since the keys of the collection ignore
    // case.
    EXPECT_TRUE(DEKOR_MAIN::MostrarLista(QStringLiteral("claves"), form, QStringLiteral("OPERACION"),
                                         QStringLiteral("OPERACION"), QStringLiteral("CLAVE"), QString(),
                                         QStringLiteral("E"), elegido, mostrarCodigo));
    EXPECT_EQ(elegido, QString());
    EXPECT_EQ(caja->Text(), QStringLiteral("A"));
    EXPECT_EQ(pantallas->enfocados, QStringList{QStringLiteral("OPERACION.OPERACION.CLAVE")});
    EXPECT_TRUE(pantallas->referencias.isEmpty());
}

TEST_F(ConPantallas, MostrarListaOfAMissingListFailsWithItsBox)
{
    MessageRecorder rec;
    rec.Expect("", vb::vbOK, QStringLiteral("Mostrar lista"));
    QString elegido;
    bool mostrarCodigo = false;
    EXPECT_FALSE(DEKOR_MAIN::MostrarLista(QStringLiteral("PAISES"), form, QStringLiteral("OPERACION"),
                                          QStringLiteral("OPERACION"), QStringLiteral("CLAVE"), QString(),
                                          QStringLiteral("C"), elegido, mostrarCodigo));
    // The failure comes before the screen manager is asked, so no empty list appears.
    EXPECT_EQ(pantallas->listaMostrada, -1);
}

// The screen manager of the program before its screens are loaded: no choice, no control, no focus;
// the focus look-up says that the screen is not loaded.
TEST_F(Globales, TheScreenManagerWithoutScreensChoosesNothing)
{
    MessageRecorder rec;
    rec.Expect("", vb::vbOK, QStringLiteral("Obtener Referencia de Control"));
    forms::Form form(QStringLiteral("F_OPERACION"));
    g.objGestorPantallas = std::make_shared<DKLIB_GPAN::clsGestorPantallas>();
    g.colListas = vb::Collection::New();
    // The list exists but has no entries, so the procedure gets past the list look-up and reaches
    // the real pick list.
    g.colListas->Add(vb::ToVariant(vb::Collection::New()), QStringLiteral("CLAVES"));
    QString elegido = QStringLiteral("antes");
    bool mostrarCodigo = true;
    // The empty pick list offers nothing to accept: the user cancels it.
    bool listaVacia = false;
    // MostrarLista blocks while the pick list is open, so the cancelling has to be queued
    // beforehand. The timer fires inside the modal loop, looks for the open list among the forms
    // and closes it; without it the test would wait there for a user.
    QTimer::singleShot(0, &form, [&listaVacia] {
        for (forms::Form* f : forms::Form::Forms())
            if (auto* lista = dynamic_cast<DKLIB_GPAN::PickListWindow*>(f); lista && lista->IsModal()) {
                // Read before cancelling, while the window is open. It also shows that the timer
                // found the list, because the flag starts as false.
                listaVacia = !lista->cmdAceptar().Enabled();
                lista->Cancelar();
            }
    });
    EXPECT_TRUE(DEKOR_MAIN::MostrarLista(QStringLiteral("CLAVES"), form, QStringLiteral("OPERACION"),
                                         QStringLiteral("OPERACION"), QStringLiteral("CLAVE"), QString(),
                                         QStringLiteral("C"), elegido, mostrarCodigo));
    EXPECT_TRUE(listaVacia);
    EXPECT_EQ(elegido, QString());
}

QVariant FilaMensaje(const char* texto)
{
    // A message row has no keys, only positions: the mark MSG first and the text second. The text
    // is shown as it stands, without a look-up in ERRORES.
    vb::CollectionPtr c = vb::Collection::New();
    c->Add(QStringLiteral("MSG"));
    c->Add(QString::fromUtf8(texto));
    return vb::ToVariant(c);
}

QVariant FilaError(const char* cod, const char* tipo, const char* cmp1 = "", const char* cmp2 = "",
                   const char* cmp3 = "")
{
    // COD selects the text, and TIP decides between a question (AVISO) and a plain error box
    // (GRAVE). OBJ with CMP1 names the property to focus, CMP2 a property whose description is
    // added, and CMP3 free text for the end.
    return vb::ToVariant(
        Claves({{"COD", cod}, {"OBJ", "OPERACION"}, {"CMP1", cmp1}, {"CMP2", cmp2}, {"CMP3", cmp3}, {"TIP", tipo}}));
}

// Holds the arguments with their usual values, so that a test states only what differs. The flag
// continuar is passed by reference and changed by the call, so it is read from here afterwards.
struct Mostrar {
    QString idioma = QStringLiteral("C");
    QString interfaz = QStringLiteral("OPERACION");
    bool noEnfocar = false;
    bool continuar = true;
    void operator()(vb::Collection& filas, forms::Form& form)
    {
        DEKOR_MAIN::MostrarErrorLista(filas, idioma, form, interfaz, noEnfocar, continuar);
    }
};

TEST_F(ConPantallas, MostrarErrorListaStopsAtAWarningAnsweredNo)
{
    vb::Collection filas;
    filas.Add(FilaMensaje("Revise los datos"));
    filas.Add(FilaError("2", "AVISO"));
    filas.Add(FilaError("1", "GRAVE"));
    MessageRecorder rec;
    rec.Expect("Revise los datos", vb::vbOK, QStringLiteral("ERROR"));
    // Answering No to a warning ends the display. The grave row behind it gets no box, which the
    // count of two confirms, and the caller's flag turns false.
    rec.Expect("Importe elevado", vb::vbNo, QStringLiteral("AVISO"));
    Mostrar mostrar;
    mostrar(filas, form);
    EXPECT_FALSE(mostrar.continuar);
    EXPECT_EQ(rec.Count(), 2);
    // The icon is the kind of the list of errors: a warning.
    EXPECT_EQ(rec.Boxes()[0].style, vb::vbCritical);
    EXPECT_EQ(rec.Boxes()[1].style, vb::vbYesNo | vb::vbExclamation);
    EXPECT_TRUE(pantallas->enfocados.isEmpty());
}

TEST_F(ConPantallas, MostrarErrorListaFocusesTheFirstRowThatNamesAProperty)
{
    vb::Collection filas;
    // The kind is trimmed and compared without regard to case: " aviso " still gives a Yes/No
    // question. It names no property, so it does not take the focus.
    filas.Add(FilaError("2", " aviso ", "", "", ""));
    filas.Add(FilaError("1", "grave", "NIF"));
    filas.Add(FilaError("3", "GRAVE", "CLAVE"));
    {
        MessageRecorder rec;
        rec.Expect("Importe elevado", vb::vbYes, QStringLiteral("AVISO"));
        // The NIF row takes the focus and is the last one shown; the third row, for CLAVE, is not
        // reached. Stopping for the focus leaves continuar true, unlike the answer No.
        rec.Expect("Falta el NIF", vb::vbOK, QStringLiteral("ERROR"));
        Mostrar mostrar;
        mostrar(filas, form);
        EXPECT_TRUE(mostrar.continuar);
        EXPECT_EQ(rec.Boxes()[0].style, vb::vbYesNo | vb::vbExclamation);
        EXPECT_EQ(rec.Boxes()[1].style, vb::vbCritical);
        EXPECT_EQ(pantallas->enfocados, QStringList{QStringLiteral("OPERACION.OPERACION.NIF")});
    }
    // With the no-focus flag every row is shown and nothing takes the focus.
    pantallas->enfocados.clear();
    MessageRecorder rec;
    rec.Expect("Importe elevado", vb::vbYes).Expect("Falta el NIF").Expect("Clave rara");
    Mostrar mostrar;
    mostrar.noEnfocar = true;
    // The same rows serve again, so showing them does not use them up.
    mostrar(filas, form);
    EXPECT_TRUE(mostrar.continuar);
    EXPECT_TRUE(pantallas->enfocados.isEmpty());
}

TEST_F(ConPantallas, MostrarErrorListaInBasqueAddsTheAdditionalText)
{
    vb::Collection filas;
    filas.Add(FilaMensaje("Datuak berrikusi"));
    // The additional text is trimmed and joined with one blank, which gives "Zenbateko handia
    // 1.000,00". The language changes the box titles as well as the texts.
    filas.Add(FilaError("2", "AVISO", "", "", "  1.000,00  "));
    filas.Add(FilaError("1", "GRAVE", "", "", "(B)"));
    MessageRecorder rec;
    rec.Expect("Datuak berrikusi", vb::vbOK, QStringLiteral("AKATSA"));
    rec.Expect("Zenbateko handia 1.000,00", vb::vbYes, QStringLiteral("OHARRA"));
    rec.Expect("IFZ falta da (B)", vb::vbOK, QStringLiteral("AKATSA"));
    Mostrar mostrar;
    mostrar.idioma = QStringLiteral("E");
    mostrar(filas, form);
    EXPECT_EQ(rec.Boxes()[1].text, QStringLiteral("Zenbateko handia 1.000,00"));
    EXPECT_TRUE(mostrar.continuar);
}

TEST_F(ConPantallas, MostrarErrorListaWithAnUnknownCodeShowsTheFailure)
{
    vb::Collection filas;
    // There is no K_99 in ERRORES. The failure box replaces the whole display, so the valid row
    // after it is not shown, and continuar keeps the value it was passed with.
    filas.Add(FilaError("99", "GRAVE"));
    filas.Add(FilaError("1", "GRAVE"));
    MessageRecorder rec;
    rec.Expect("", vb::vbOK, QStringLiteral("Mostrar mensaje de error"));
    Mostrar mostrar;
    mostrar(filas, form);
    EXPECT_TRUE(mostrar.continuar);
}

// ---- Error lists -----------------------------------------------------------------------------

// A small error catalogue: two grave errors, a warning, objects with described fields.
class ConCatalogo : public Globales {
protected:
    void SetUp() override
    {
        Globales::SetUp();
        // Error 2 has a lower ORDEN (5) than error 1 (10), while the field NIF comes before
        // NOMBRE. The two orders disagree on purpose, so the tests can tell which one leads.
        const QString ruta = testing_support::CreateScratchDatabase(
            dir, QStringLiteral("errores.mdb"),
            {"CREATE TABLE [LISTA_ERRORES] ([CODIGO] LONG, [TXT_CAS] TEXT(255), [TXT_EUS] TEXT(255), [TIPO] TEXT(10), "
             "[ORDEN] LONG)",
             "CREATE TABLE [MAESTRO_OBJETOS] ([OBJETO] TEXT(30), [DES_CAS] TEXT(100), [DES_EUS] TEXT(100), "
             "[ORDEN] LONG)",
             "CREATE TABLE [OBJETOS] ([OBJETO] TEXT(30), [CAMPO] TEXT(30), [DES_CAS] TEXT(100), [DES_EUS] "
             "TEXT(100), [ORDEN] LONG)",
             "INSERT INTO [LISTA_ERRORES] VALUES (1, 'NIF incorrecto', 'IFZ okerra', 'GRAVE', 10)",
             "INSERT INTO [LISTA_ERRORES] VALUES (2, 'Falta el nombre', 'Izena falta da', 'GRAVE', 5)",
             "INSERT INTO [LISTA_ERRORES] VALUES (10, 'Aviso diez', 'Hamar oharra', 'AVISO', 30)",
             "INSERT INTO [MAESTRO_OBJETOS] VALUES ('DECLARANTE', 'Declarante', 'Aitorlea', 1)",
             "INSERT INTO [OBJETOS] VALUES ('DECLARANTE', 'NIF', 'NIF del declarante', 'Aitorlearen IFZ', 1)",
             "INSERT INTO [OBJETOS] VALUES ('DECLARANTE', 'NOMBRE', 'Nombre', 'Izena', 2)"});
        g.objGestorErrores = DKLIB_GERR::clsGestorErrores::New();
        // Table names and database path must be set before booInicializar, which loads the
        // catalogue from them.
        g.objGestorErrores->strTablaErrores = QStringLiteral("LISTA_ERRORES");
        g.objGestorErrores->strTablaMaestroObjetos = QStringLiteral("MAESTRO_OBJETOS");
        g.objGestorErrores->strTablaObjetos = QStringLiteral("OBJETOS");
        g.objGestorErrores->strBDL = ruta;
        ASSERT_TRUE(g.objGestorErrores->booInicializar(2013));
        lista = g.objGestorErrores->objCrearListaErrores();
        ASSERT_TRUE(lista);
    }
    // Registers an error on DECLARANTE, with the field's value as an option. A failed assertion in
    // this helper ends only the helper, not the test that calls it.
    void Alta(int32_t codigo, const char* campo, const char* valor = "")
    {
        DKLIB_GERR::OpcionesError opciones;
        opciones.strValorCampo = QString::fromUtf8(valor);
        ASSERT_TRUE(
            lista->booAgregarError(codigo, QStringLiteral("DECLARANTE"), 0, QString::fromUtf8(campo), opciones));
    }
    // Declared before the list so that it is destroyed after it; the folder with the database
    // outlives the objects made from it.
    ScratchDir dir;
    std::shared_ptr<DKLIB_GERR::clsListaErrores> lista;
};

QStringList Fila(const vb::Collection& filas, int i)
{
    // Rows are counted from 1. The texts are returned without padding, so the length of the result
    // shows how many items the row has.
    QStringList r;
    for (const QVariant& v : *filas.ItemCollection(i))
        r << v.toString();
    return r;
}

// The grave errors leave the error list as they become rows, so a caller cannot obtain them from
// it a second time.
TEST_F(ConCatalogo, booObtenerColeccionMovesTheGraveErrorsInOrderAndLeavesTheWarning)
{
    MessageRecorder rec;
    // Registered out of the list's order, which puts the fields in their order.
    Alta(10, "$AVISO");
    Alta(2, "NOMBRE");
    Alta(1, "NIF", "x123");
    vb::Collection filas;
    EXPECT_TRUE(DEKOR_MAIN::booObtenerColeccion(*lista, QStringLiteral("C"), filas));
    ASSERT_EQ(filas.Count(), 2);
    // The order of the field leads: NIF (1) comes before NOMBRE (2), although error 2 has the
    // lower order of its own. A row is the error text, the field's description and the value in
    // upper case.
    EXPECT_EQ(Fila(filas, 1), (QStringList{"NIF incorrecto", "NIF del declarante", "X123"}));
    // No value was registered, so the third item is absent, not empty.
    EXPECT_EQ(Fila(filas, 2), (QStringList{"Falta el nombre", "Nombre"}));
    EXPECT_EQ(rec.Count(), 0);
    ASSERT_EQ(lista->colErrores->Count(), 1);
    EXPECT_EQ(vb::ToObjectAs<DKLIB_GERR::clsRegError>(lista->colErrores->Item(1))->lngCodigo, 10);
    // The quick counters must follow the removal: one warning left and no grave errors.
    EXPECT_EQ(lista->lng_NumAvisos_Rapida(), 1);
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), 0);
}

TEST_F(ConCatalogo, booObtenerColeccionInBasqueAndOfAListWithoutGraveErrors)
{
    MessageRecorder rec;
    Alta(1, "NIF");
    vb::Collection filas;
    EXPECT_TRUE(DEKOR_MAIN::booObtenerColeccion(*lista, QStringLiteral("E"), filas));
    ASSERT_EQ(filas.Count(), 1);
    EXPECT_EQ(Fila(filas, 1), (QStringList{"IFZ okerra", "Aitorlearen IFZ"}));
    Alta(10, "$AVISO");
    // The list now holds only the warning. The call still succeeds, adds nothing, and keeps the
    // row already in the collection, so results of several calls can be gathered in one.
    EXPECT_TRUE(DEKOR_MAIN::booObtenerColeccion(*lista, QStringLiteral("E"), filas));
    EXPECT_EQ(filas.Count(), 1);
    EXPECT_EQ(lista->colErrores->Count(), 1);
}

TEST_F(ConCatalogo, intPosicionErrorComparesObjectFieldAndCodeExactly)
{
    MessageRecorder rec;
    Alta(1, "NIF");
    Alta(2, "NOMBRE");
    Alta(1, "NOMBRE");
    // The position counts from 1 in the list's own order, and -1 means that no error matches all
    // three values. Error 1 on NOMBRE is third, so neither code nor field alone is enough to find
    // it.
    const auto pos = [&](const char* objeto, const char* campo, int32_t codigo) {
        return DEKOR_MAIN::intPosicionError(*lista, QString::fromUtf8(objeto), QString::fromUtf8(campo), codigo);
    };
    EXPECT_EQ(pos("DECLARANTE", "NIF", 1), 1);
    EXPECT_EQ(pos("DECLARANTE", "NOMBRE", 1), 3);
    EXPECT_EQ(pos("DECLARANTE", "NOMBRE", 2), 2);
    // Unlike the keys of a collection, the object name is compared with its case.
    EXPECT_EQ(pos("declarante", "NIF", 1), -1);
    EXPECT_EQ(pos("DECLARANTE", "NIF", 2), -1);
}

TEST_F(ConCatalogo, MostrarPrimerErrorShowsTheFirstGraveErrorAndNamesItsField)
{
    // Registered with the warning first and NIF last. The list's order brings NIF to the front of
    // the grave errors, and the warning is passed over.
    Alta(10, "$AVISO");
    Alta(2, "NOMBRE");
    Alta(1, "NIF");
    MessageRecorder rec;
    rec.Expect("NIF incorrecto", vb::vbOK, QStringLiteral("ERROR"));
    QString campo, objeto;
    DEKOR_MAIN::MostrarPrimerError(*lista, QStringLiteral("C"), QStringLiteral("no usado"), campo, objeto);
    EXPECT_EQ(objeto, QStringLiteral("DECLARANTE"));
    EXPECT_EQ(campo, QStringLiteral("NIF"));
    // This box uses the exclamation icon even for a grave error, where MostrarErrorLista uses the
    // critical one.
    EXPECT_EQ(rec.Last().style, vb::vbExclamation);
    // Only showing: all three errors are still in the list, in contrast to booObtenerColeccion.
    EXPECT_EQ(lista->colErrores->Count(), 3);
}

// ---- Records of the user database ------------------------------------------------------------

// The object manager, the SQL connection manager and the user database of the globals, on scratch
// databases: object PERSONA (NIF, NOMBRE) and DOMICILIO (CALLE); connection PERSONA maps PERSONAS,
// connection COMPLETA also DOMICILIOS.
class ConBaseUsuario : public Globales {
protected:
    void SetUp() override
    {
        Globales::SetUp();
        // In INTERFACES_BAS, S marks the column that identifies the row and N one that is only
        // copied. Both connections read the table PERSONAS; COMPLETA puts its NOMBRE column into
        // CALLE of DOMICILIO, so one row fills two objects.
        QStringList referencia = {
            "CREATE TABLE [OBJETOS] ([OBJETO] TEXT(50) NOT NULL, [ORDEN] LONG, [CAMPO] TEXT(50) NOT NULL, "
            "[DES_CAS] TEXT(255), [DES_EUS] TEXT(255), [TIPO] TEXT(3), [OBLIGATORIO] TEXT(1), [VAL_DEF] TEXT(255), "
            "[NUM] LONG, [TAG] TEXT(50), [CONTADOR] LONG, [PARTIDA] LONG, [SUBPARTIDA] TEXT(1), [TIPO_DATO] "
            "TEXT(20), [DECIMALES] SHORT, [TIPO_EXT] TEXT(20), [LON_EXT] LONG, [TIPO_SAL] TEXT(20), [LON_SAL] LONG, "
            "[ADMITE_NEG] TEXT(1), [CONTADOR_ALTERNATIVO] LONG, [MODALIDAD] TEXT(20), [VAR_XML] TEXT(100), "
            "CONSTRAINT [PK_OBJETOS] PRIMARY KEY ([OBJETO], [CAMPO]))",
            "INSERT INTO [OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [TIPO], [NUM], [DECIMALES], [VAL_DEF], [DES_CAS], "
            "[DES_EUS]) VALUES ('PERSONA', 1, 'NIF', 'STR', 9, 0, '', 'NIF de la persona', 'Pertsonaren IFZ')",
            "INSERT INTO [OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [TIPO], [NUM], [DECIMALES], [VAL_DEF]) VALUES "
            "('PERSONA', 2, 'NOMBRE', 'STR', 40, 0, '')",
            "INSERT INTO [OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [TIPO], [NUM], [DECIMALES], [VAL_DEF]) VALUES "
            "('DOMICILIO', 1, 'CALLE', 'STR', 30, 0, '')",
            "CREATE TABLE [INTERFACES_BAS] ([CONEXION] TEXT(50) NOT NULL, [TABLA] TEXT(50) NOT NULL, [CAMPO] "
            "TEXT(50) NOT NULL, [CLAVE] TEXT(1), [OBJETO] TEXT(50), [PROPIEDAD] TEXT(50), [TIPO_BAS] TEXT(3), "
            "CONSTRAINT [PK_INTERFACES_BAS] PRIMARY KEY ([CONEXION], [TABLA], [CAMPO]))",
            "INSERT INTO [INTERFACES_BAS] VALUES ('PERSONA', 'PERSONAS', 'NIF', 'S', 'PERSONA', 'NIF', 'TXT')",
            "INSERT INTO [INTERFACES_BAS] VALUES ('PERSONA', 'PERSONAS', 'NOMBRE', 'N', 'PERSONA', 'NOMBRE', 'TXT')",
            "INSERT INTO [INTERFACES_BAS] VALUES ('COMPLETA', 'PERSONAS', 'NIF', 'S', 'PERSONA', 'NIF', 'TXT')",
            "INSERT INTO [INTERFACES_BAS] VALUES ('COMPLETA', 'PERSONAS', 'NOMBRE', 'N', 'DOMICILIO', 'CALLE', "
            "'TXT')",
        };
        const QString rutaReferencia =
            testing_support::CreateScratchDatabase(dir, QStringLiteral("REZIRE12.DOZ"), referencia);
        // Connected first, because the object manager and the connection manager below both load
        // their definitions from this database.
        g.objBDLectura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDLectura->booConectar(rutaReferencia, false, true, 2013));
        g.objGestorObjetos =
            std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
        ASSERT_TRUE(g.objGestorObjetos->booCargarGestorObjetos(g.objBDLectura->Dtb, QStringLiteral("OBJETOS")));
        g.objGestorConexSQL = std::make_shared<DKLIB_GSQL::clsGestorConexSQL>();
        ASSERT_TRUE(g.objGestorConexSQL->booCargarConexiones(*g.objBDLectura));

        // The user database from the template, with the persons' table and a few persons.
        const QString usuario = testing_support::FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB"));
        {
            // Prepared through an engine of its own and closed again before the globals connect to
            // the same file.
            dao::DBEngine motor;
            dao::DatabasePtr db = motor.OpenDatabase(usuario, false, false);
            if (!VUV_BAS::booExisteTabla(db, QStringLiteral("PERSONAS")))
                db->Execute(QStringLiteral("CREATE TABLE [PERSONAS] ([NIF] TEXT(9) NOT NULL PRIMARY KEY, "
                                           "[NOMBRE] TEXT(40))"));
            // The identifiers are bound as parameters, so the quotes are stored as they stand.
            // 12'4 is also the beginning of 12'45, which lets a partial comparison show up as a
            // wrong match.
            for (const char* nif : {"12345678Z", "12'4", "12'45"})
                db->Execute(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, ?)"),
                            QVariantList{QString::fromUtf8(nif), QStringLiteral("Persona ") + QString::fromUtf8(nif)});
            db->Close();
        }
        g.objBDEscritura = std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>();
        ASSERT_TRUE(g.objBDEscritura->booConectar(usuario, false, false, 2013));
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion ends SetUp early, so either connection may be
        // missing. Both are closed before the globals go and before the scratch folder is
        // destroyed.
        if (g.objBDEscritura)
            g.objBDEscritura->CerrarBD();
        if (g.objBDLectura)
            g.objBDLectura->CerrarBD();
        Globales::TearDown();
    }

    // A record of the objects named, each a new instance, the person's NIF set.
    vb::Collection Registro(const QString& nif, bool conDomicilio)
    {
        vb::Collection registro;
        vb::CollectionPtr persona = vb::Collection::New();
        // The object manager fills the collection with the object's properties, so the NIF is then
        // replaced by key, not added.
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QStringLiteral("PERSONA"), *persona));
        persona->SetItem(QStringLiteral("NIF"), nif);
        // The key is the object's name, which is how the connection's definition finds the
        // instance to fill.
        registro.Add(vb::ToVariant(persona), QStringLiteral("PERSONA"));
        if (conDomicilio) {
            vb::CollectionPtr domicilio = vb::Collection::New();
            EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QStringLiteral("DOMICILIO"), *domicilio));
            registro.Add(vb::ToVariant(domicilio), QStringLiteral("DOMICILIO"));
        }
        return registro;
    }

    ScratchDir dir;
};

// The NIF already in the record selects the row, and the other mapped columns are copied into the
// same instance.
TEST_F(ConBaseUsuario, booBAS_MEM_ObjetoLoadsTheRowFound)
{
    MessageRecorder rec;
    vb::Collection registro = Registro(QStringLiteral("12'4"), false);
    EXPECT_TRUE(
        DEKOR_MAIN::booBAS_MEM_Objeto(QStringLiteral("PERSONA"), registro, *g.objGestorConexSQL, *g.objGestorObjetos));
    EXPECT_EQ(registro.ItemCollection(QStringLiteral("PERSONA"))->ItemText(QStringLiteral("NOMBRE")),
              QStringLiteral("Persona 12'4"));

    // A missing row also returns false but shows no box; a caller can tell it from a failure only
    // by that.
    vb::Collection ninguno = Registro(QStringLiteral("99999999R"), false);
    EXPECT_FALSE(
        DEKOR_MAIN::booBAS_MEM_Objeto(QStringLiteral("PERSONA"), ninguno, *g.objGestorConexSQL, *g.objGestorObjetos));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ConBaseUsuario, booBAS_MEM_ObjetoFailsWhenTheCopyFails)
{
    // The row is found, but the record lacks the instance that the connection's second column fills.
    vb::Collection registro = Registro(QStringLiteral("12345678Z"), false);
    MessageRecorder rec;
    // The number and the texts of the failure boxes are left open; the test only needs at least
    // one.
    rec.AllowAny();
    EXPECT_FALSE(
        DEKOR_MAIN::booBAS_MEM_Objeto(QStringLiteral("COMPLETA"), registro, *g.objGestorConexSQL, *g.objGestorObjetos));
    EXPECT_GE(rec.Count(), 1);

    // The same row and connection with DOMICILIO present: the only difference is the instance that
    // was lacking, so the first failure came from the copy and not from the search.
    vb::Collection completo = Registro(QStringLiteral("12345678Z"), true);
    // Forgets the boxes of the failed call, so that the final count of zero speaks for this call
    // alone.
    rec.Clear();
    EXPECT_TRUE(
        DEKOR_MAIN::booBAS_MEM_Objeto(QStringLiteral("COMPLETA"), completo, *g.objGestorConexSQL, *g.objGestorObjetos));
    EXPECT_EQ(completo.ItemCollection(QStringLiteral("DOMICILIO"))->ItemText(QStringLiteral("CALLE")),
              QStringLiteral("Persona 12345678Z"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(ConBaseUsuario, booExistePersonaComparesTheWholeIdentifierQuotesIncluded)
{
    MessageRecorder rec;
    // The identifier is compared as one value. 12' is only the beginning of stored ones and is not
    // found, and the text with OR stays plain text, so it matches no person. An empty identifier
    // is simply not found, without a box.
    const struct {
        const char* nif;
        bool existe;
    } casos[] = {{"12345678Z", true},        {"12'4", true}, {"12'45", true}, {"12'", false},
                 {"12'4' OR '1'='1", false}, {"", false}};
    for (const auto& c : casos)
        EXPECT_EQ(DEKOR_MAIN::booExistePersona(QString::fromUtf8(c.nif)), c.existe) << c.nif;
    EXPECT_EQ(rec.Count(), 0);
}

// An error row naming a property in CMP2 adds that property's description in the language.
TEST_F(ConBaseUsuario, MostrarErrorListaAddsTheDescriptionOfTheProperty)
{
    // This fixture has the object manager that knows the property descriptions but no screen
    // manager or lists, so the test adds them.
    g.objGestorPantallas = std::make_shared<PantallasFalsas>();
    g.colListas = vb::Collection::New();
    vb::CollectionPtr errores = vb::Collection::New();
    errores->Add(vb::ToVariant(Claves({{"DES_CAS", "Valor incorrecto"}, {"DES_EUS", "Balio okerra"}})),
                 QStringLiteral("K_7"));
    g.colListas->Add(vb::ToVariant(errores), QStringLiteral("ERRORES"));
    vb::Collection filas;
    // CMP2 is trimmed before the look-up of PERSONA.NIF. The text is built as error, colon,
    // description, blank and CMP3: "Valor incorrecto: NIF de la persona X". CMP1 is empty, so no
    // control is focused.
    filas.Add(vb::ToVariant(
        Claves({{"COD", "7"}, {"OBJ", "PERSONA"}, {"CMP1", ""}, {"CMP2", " NIF "}, {"CMP3", "X"}, {"TIP", "GRAVE"}})));
    forms::Form form(QStringLiteral("F_PERSONA"));
    MessageRecorder rec;
    rec.Expect("Valor incorrecto: NIF de la persona X", vb::vbOK, QStringLiteral("ERROR"));
    rec.Expect("Balio okerra: Pertsonaren IFZ X", vb::vbOK, QStringLiteral("AKATSA"));
    for (const char* idioma : {"C", "E"}) {
        Mostrar mostrar;
        mostrar.idioma = QString::fromUtf8(idioma);
        mostrar(filas, form);
    }
    EXPECT_EQ(rec.Boxes()[0].text, QStringLiteral("Valor incorrecto: NIF de la persona X"));
}

// Here false does not mean that the person is absent: the look-up could not be made, and only the
// box says so.
TEST_F(Globales, booExistePersonaWithoutTheUserDatabaseIsFalseAfterItsBox)
{
    MessageRecorder rec;
    rec.Expect("", vb::vbOK, QStringLiteral("Existe Persona"));
    EXPECT_FALSE(DEKOR_MAIN::booExistePersona(QStringLiteral("12345678Z")));
    // A path that does not open as the previous program's database is not it.
    QString ruta = QStringLiteral("/no/existe.mdb");
    EXPECT_FALSE(DEKOR_MAIN::booEsBdAnterior(ruta));
}

} // namespace
