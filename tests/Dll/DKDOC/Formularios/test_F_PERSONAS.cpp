// The persons form of the three documents over the built databases: its design and captions, the
// layout without the bank row, the prefill from the main program or from the stored document, the
// boxes' normalisation when left, and Accept and Cancel as DA_PERSONAS and the document's row show them.
#include "DKDOC/Formularios/F_PERSONAS.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "Dll/DKDOC/Formularios/PersonasListaFixture.h"
#include "support/FormTable.h"
#include "support/Keys.h"

using namespace DKDOC_Formularios;
using namespace dkdoc_per;

namespace {

// What a main window hands the persons form, by document.
struct ClasePersonas {
    // `pantalla` selects the rows of the screen tables, the `con` names are the groups stored, and
    // the `cab` names are the prefixes put before a person's key. `tabla` and `columnaNif` serve
    // the queries of Documentos, not the form.
    const char* pantalla;
    const char* objeto;
    const char* conPer;
    const char* conRep;
    const char* conMod;
    const char* cabPer;
    const char* cabRep;
    bool banco;
    const char* tabla;
    const char* columnaNif;
};
const ClasePersonas kReq = {"F_REQ_PERSONAS",
                            "CONTESTACION",
                            "PERSONA_CONTRIBUYENTE_REQ",
                            "PERSONA_REPRESENTANTE_REQ",
                            "CONTESTACION_REQUERIMIENTO",
                            "CONT_CON_",
                            "CONT_REP_",
                            false,
                            "DA_REQUERIMIENTO",
                            "CON_NIF"};
const ClasePersonas kRect = {"F_REC_PERSONAS",
                             "RECTIFICACION",
                             "PERSONA_CONTRIBUYENTE_REC",
                             "PERSONA_REPRESENTANTE_REC",
                             "ESCRITO_RECTIFICACION",
                             "RECT_CON_",
                             "RECT_REP_",
                             false,
                             "DA_RECTIFICACION",
                             "CON_NIF"};
// The appeal differs from the other two in having bank data and in keeping its person's NIF in
// REC_NIF instead of CON_NIF.
const ClasePersonas kRecu = {"F_RECU_PERSONAS",
                             "RECURSO",
                             "PERSONA_RECURRENTE_RECURSO",
                             "PERSONA_REPRESENTANTE_RECURSO",
                             "RECURSO_REPOSICION",
                             "RECU_REC_",
                             "RECU_REP_",
                             true,
                             "DA_RECURSO",
                             "REC_NIF"};

QString Utf(const char* s)
{
    return QString::fromUtf8(s);
}

// Mostrar opens the form as a main window would, Caja finds a box by its key, and
// PersonasGuardadas and Documentos read what was really stored, so the tests compare the database
// and not just the form.
class Personas : public PersonasListaTest {
protected:
    // Shows the persons form of document d as its main window does; `accion` runs on it once shown
    // and must close it. The form's booAceptar.
    bool Mostrar(DKDOC::DocumentFrame& d, const ClasePersonas& c, bool alta, std::function<void(F_PERSONAS&)> accion,
                 vb::CollectionPtr persona = vb::Collection::New(),
                 vb::CollectionPtr representante = vb::Collection::New())
    {
        // The step is registered before booMostrar is called because that call waits until the
        // form closes; the action runs meanwhile.
        testing_support::DialogDriver guion;
        guion.Then<F_PERSONAS>(QStringLiteral("F_PERSONAS"), Activa<F_PERSONAS>([accion](F_PERSONAS& f) {
                                   accion(f);
                                   // Reports an action that did not close the form and closes it,
                                   // so that the modal call returns and the remaining tests can
                                   // run.
                                   if (f.IsLoaded()) {
                                       ADD_FAILURE() << "the form was left open";
                                       f.Unload();
                                   }
                               }));
        ParametrosPersonas p;
        p.objDocumento = &d;
        p.strObjeto = Utf(c.objeto);
        p.strIdioma = idioma;
        // The form gets the address of this function's own copy. It stays valid for the whole
        // modal call, and a value written through it does not reach the test.
        p.booAlta = &alta;
        p.strGrupoPersona = Utf(c.conPer);
        p.strGrupoRepresentante = Utf(c.conRep);
        p.strGrupoDocumento = Utf(c.conMod);
        p.strPantalla = Utf(c.pantalla);
        p.strPrefijoPersona = Utf(c.cabPer);
        p.strPrefijoRepresentante = Utf(c.cabRep);
        p.booDatosBancarios = c.banco;
        // The form gets plain pointers, and the shared pointers in the parameters keep both
        // collections alive until it closes. A person left out is an empty collection, not a null
        // pointer.
        p.colPersona = persona.get();
        p.colRepresentante = representante.get();
        return F_PERSONAS::booMostrar(p);
    }
    // The box bound to a person's key: the contributor's (or the representative's) boxes by key.
    static int Caja(const char* clave, bool representante = false)
    {
        // The three lists run in parallel: "PISO" is at position 5, which gives box 8 for the
        // contributor and 18 for the representative. ESC and PTA have boxes 24 to 27, outside the
        // run of the others. The key must be one of these twelve, as the position is used
        // unchecked.
        const QStringList claves = {"NIF", "NOM", "VIA", "NUM", "ESC", "PISO", "PTA", "CPO", "MUN", "PRO", "TEL", "EMAIL"};
        static const int persona[] = {4, 5, 6, 7, 24, 8, 25, 9, 10, 11, 12, 13};
        static const int repre[] = {14, 15, 16, 17, 26, 18, 27, 19, 20, 21, 22, 23};
        const int i = int(claves.indexOf(Utf(clave)));
        return representante ? repre[i] : persona[i];
    }
    // Types a representative that the validation accepts.
    static void EscribirRepresentante(F_PERSONAS& f, const QString& nif)
    {
        // The postal code is typed as a single digit, so a test that accepts the form finds it
        // stored with five digits, 00007.
        Escribir(f.txt(Caja("NIF", true)), nif);
        Escribir(f.txt(Caja("NOM", true)), QStringLiteral("GESTORIA"));
        Escribir(f.txt(Caja("VIA", true)), QStringLiteral("KALEA"));
        Escribir(f.txt(Caja("CPO", true)), QStringLiteral("7"));
        Escribir(f.txt(Caja("MUN", true)), QStringLiteral("BILBAO"));
        Escribir(f.txt(Caja("PRO", true)), QStringLiteral("BIZKAIA"));
    }
    QStringList PersonasGuardadas()
    {
        // In SQL, joining a NULL to a text gives NULL, so the columns that may be empty pass
        // through IFNULL; without it a person with no postal code would lose its whole row text.
        return Sqlite3(escritura, QStringLiteral("SELECT NIF || '|' || IFNULL(NOMBRE, '') || '|' || IFNULL(CPO, '') "
                                                 "FROM DA_PERSONAS ORDER BY 1"));
    }
    QStringList Documentos(const ClasePersonas& c)
    {
        // One text per document: number, person's NIF and representative's NIF, so "1|12345678Z|"
        // is document 1 without a representative. The rows sort as text, which puts 10 before 2 if
        // a test ever stores that many.
        return Sqlite3(escritura, QStringLiteral("SELECT SECUENCIA || '|' || IFNULL(%1, '') || '|' || "
                                                 "IFNULL(REP_NIF, '') FROM %2 ORDER BY 1")
                                      .arg(Utf(c.columnaNif), Utf(c.tabla)));
    }

    // Language of the form that Mostrar opens. It starts as "C" for each test, since the fixture
    // is built anew, and a test changes it before calling Mostrar.
    QString idioma = QStringLiteral("C");
};

TEST_F(Personas, TheFormMatchesItsTableAndItsScreensNameItsControls)
{
    {
        // Compared with the table while not yet shown; the scope ends it before the other
        // instances open.
        F_PERSONAS f;
        EXPECT_TRUE(testing_support::MatchesTable(f, F_PERSONAS::Controles));
    }
    // One appeal serves for the three screens: the form takes its screen, groups and prefixes from
    // the parameters, and no data is stored here.
    DKDOC::clsRecurso d;
    Iniciar(d);
    const QString ded12 = programa + QStringLiteral("/_DA/DED12.MDB");
    for (const ClasePersonas* c : {&kReq, &kRect, &kRecu}) {
        const QStringList definiciones = testing_support::ReadRows(
            ded12, QStringLiteral("SELECT CONTROL, INDICE, TIPOCONTROL FROM DEFINICIONES_PAN WHERE PANTALLA = '%1'")
                       .arg(Utf(c->pantalla)));
        const QStringList vinculos = testing_support::ReadRows(
            ded12, QStringLiteral("SELECT CONTROL, INDICE, PROPIEDAD FROM INTERFACES_PAN WHERE PANTALLA = '%1'")
                       .arg(Utf(c->pantalla)));
        // Twelve boxes for each of the two persons make 24. The appeal adds the four boxes of the
        // bank row, 28.
        EXPECT_EQ(vinculos.size(), c->banco ? 28 : 24) << c->pantalla;
        for (const char* lengua : {"C", "E"}) {
            SCOPED_TRACE(std::string(c->pantalla) + " " + lengua);
            idioma = Utf(lengua);
            Mostrar(d, *c, false, [&](F_PERSONAS& f) {
                for (const QString& fila : definiciones) {
                    const QStringList v = fila.split(u'|');
                    if (v[2] != QLatin1String("FORM")) {
                        EXPECT_NO_THROW(f.Ctl(v[0], v[1].toInt())) << fila.toStdString();
                    }
                }
                for (const QString& fila : vinculos) {
                    const QStringList v = fila.split(u'|');
                    // A bound control that the form lacks would show up here, with the row of the
                    // table that names it.
                    EXPECT_NO_THROW(f.Ctl(v[0], v[1].toInt())) << fila.toStdString();
                    // Each box of a person is bound to the person's prefix and its key.
                    EXPECT_TRUE(v[2].startsWith(Utf(c->cabPer)) || v[2].startsWith(Utf(c->cabRep))) << fila.toStdString();
                }
                EXPECT_FALSE(f.Caption().isEmpty());
                EXPECT_FALSE(f.Caption().endsWith(u'_')) << f.Caption().toStdString();
                for (const QString& n : {QStringLiteral("lbl"), QStringLiteral("cmd")})
                    for (forms::Control* ctl : f.ControlArray(n))
                        EXPECT_FALSE(forms::ToText(ctl->Get(QStringLiteral("Caption"))).endsWith(u'_'))
                            << n.toStdString() << ctl->Index();
                // The bound boxes take their lengths from the properties.
                EXPECT_EQ(f.txt(4).lngMaxLength(), 9);
                // Five characters for the postal code and nine for the NIF are also the lengths to
                // which the boxes pad with zeros when left.
                EXPECT_EQ(f.txt(9).lngMaxLength(), 5);
                Pulsar(f.cmd(1));
            });
        }
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Personas, WithoutBankDataTheBankRowHidesAndTheFormIs450TwipsShorter)
{
    DKDOC::clsRecurso d;
    Iniciar(d);
    struct Medidas {
        int alto, marco, representante, aceptar, cancelar;
        bool banco;
    };
    // The measures are copied out from inside the action, because the form exists only until
    // booMostrar returns.
    const auto medir = [&](const ClasePersonas& c) {
        Medidas m{};
        Mostrar(d, c, false, [&](F_PERSONAS& f) {
            m = {f.Height(), f.fra(1).Height(), f.fra(2).Top(), f.cmd(0).Top(), f.cmd(1).Top(), f.lbl(20).Visible()};
            // Boxes 0 to 3 are the bank row; they must show or hide together with its label,
            // number 20.
            for (int i = 0; i <= 3; ++i)
                EXPECT_EQ(f.txt(i).Visible(), c.banco) << i;
            Pulsar(f.cmd(1));
        });
        return m;
    };
    // The appeal keeps the designed layout and is the yardstick for the other two.
    const Medidas recurso = medir(kRecu);
    EXPECT_TRUE(recurso.banco);
    EXPECT_EQ(recurso.marco, 2835);
    EXPECT_EQ(recurso.representante, 2850);
    EXPECT_EQ(recurso.aceptar, 5280);
    for (const ClasePersonas* c : {&kReq, &kRect}) {
        const Medidas m = medir(*c);
        EXPECT_FALSE(m.banco);
        // The hidden row takes the same 450 off each position: 2835 to 2385 for the frame, 2850 to
        // 2400 for the representative's frame and 5280 to 4830 for the buttons.
        EXPECT_EQ(m.marco, 2385);
        EXPECT_EQ(m.representante, 2400);
        EXPECT_EQ(m.aceptar, 4830);
        EXPECT_EQ(m.cancelar, 4830);
        EXPECT_EQ(recurso.alto - m.alto, 450);
    }
}

TEST_F(Personas, TheMainProgramsContributorFillsTheBoxesUntilPersonsAreStored)
{
    DKDOC::clsRecurso d;
    Iniciar(d);
    // The postal code has four digits, without its leading zero. It must show as handed over, and
    // the zero appears after storing.
    const auto persona = Persona({{"NIF", "12345678Z"},
                                  {"NOM", "ZAPATA ANA"},
                                  {"VIA", "KALE NAGUSIA"},
                                  {"NUM", "3"},
                                  {"PISO", ""},
                                  {"ESC", "B"},
                                  {"PTA", "IZQ"},
                                  {"CPO", "4801"},
                                  {"MUN", "BILBAO"},
                                  {"PRO", "BIZKAIA"},
                                  {"TEL", "944000000"},
                                  {"EMAIL", "ana@example.org"}});
    // In the order of `claves`, where ESC comes before PISO, and not in the order in which the
    // person was built above.
    const QStringList esperado = {"12345678Z", "ZAPATA ANA", "KALE NAGUSIA",    "3",   "B", "", "IZQ",
                                  "4801",      "BILBAO",     "BIZKAIA",         "944000000", "ana@example.org"};
    const char* const claves[] = {"NIF", "NOM", "VIA", "NUM", "ESC", "PISO", "PTA", "CPO", "MUN", "PRO", "TEL", "EMAIL"};
    const auto textos = [&](F_PERSONAS& f, bool representante) {
        QStringList t;
        for (const char* k : claves)
            t << f.txt(Caja(k, representante)).Text();
        return t;
    };
    // First time: the handed values, the NIF box disabled, no representative handed: empty boxes.
    EXPECT_TRUE(Mostrar(
        d, kRecu, true,
        [&](F_PERSONAS& f) {
            EXPECT_EQ(textos(f, false), esperado);
            // A NIF handed over by the main program cannot be edited here, while the
            // representative's box stays open for typing.
            EXPECT_FALSE(f.txt(4).IsEnabled());
            EXPECT_TRUE(f.txt(14).IsEnabled());
            // Twelve empty texts, one per key: with no representative handed over, no box takes a
            // value from the contributor.
            EXPECT_EQ(textos(f, true), QStringList(12));
            Escribir(f.txt(Caja("NOM")), QStringLiteral("ZAPATA ANA MARIA"));
            Pulsar(f.cmd(0));
        },
        persona));
    EXPECT_EQ(cajas.Count(), 0);
    // Accepting has stored the persons, so from here on the document counts as already begun and
    // the next opening reads its stored values.
    EXPECT_FALSE(d.booPrimeraVez);
    // Again, with other data handed: the stored values show, and the postal code as stored.
    const auto otra = Persona({{"NIF", "12345678Z"}, {"NOM", "OTRA"}});
    Mostrar(
        d, kRecu, false,
        [&](F_PERSONAS& f) {
            // Two values differ from the first opening: the name typed there, and the postal code,
            // which was stored as 04801 from the 4801 handed over.
            QStringList guardado = esperado;
            guardado[1] = QStringLiteral("ZAPATA ANA MARIA");
            guardado[7] = QStringLiteral("04801");
            EXPECT_EQ(textos(f, false), guardado);
            EXPECT_FALSE(f.txt(4).IsEnabled());
            Pulsar(f.cmd(1));
        },
        otra);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Personas, AHandedRepresentativeFillsItsBoxesToo)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    const auto persona = Persona({{"NIF", "12345678Z"}, {"NOM", "ZAPATA"}});
    // The short postal code shows as "48" below because a prefill does not normalise; that happens
    // when a box is left or the data is stored.
    const auto repre = Persona({{"NIF", "00000000T"}, {"NOM", "GESTORIA"}, {"CPO", "48"}});
    Mostrar(
        d, kReq, false,
        [&](F_PERSONAS& f) {
            EXPECT_EQ(f.txt(14).Text(), QStringLiteral("00000000T"));
            EXPECT_EQ(f.txt(15).Text(), QStringLiteral("GESTORIA"));
            EXPECT_EQ(f.txt(19).Text(), QStringLiteral("48"));
            // Unlike the contributor's, the representative's NIF box remains enabled even when its
            // NIF was handed over.
            EXPECT_TRUE(f.txt(14).IsEnabled());
            Pulsar(f.cmd(1));
        },
        persona, repre);
}

TEST_F(Personas, LeavingTheNifAndPostalCodeBoxesNormalisesThem)
{
    // The NIF loses its blanks, turns to capitals and is filled with zeros to nine: " 1234567l" is
    // seven digits and a letter, so it gets one zero, 01234567L. A postal code is filled to five
    // digits, and one that is zero or not a number is emptied. The last case types "48" in the
    // name box, which must stay as it is.
    const struct Caso {
        int caja;
        const char* escrito;
        const char* mostrado;
    } casos[] = {
        // The NIF box takes nine characters.
        {4, "12345678z", "12345678Z"},   {14, " 1234567l", "01234567L"}, {4, "1234567l ", "01234567L"},
        {9, "48", "00048"},              {19, "7", "00007"},           {9, "0000", ""},
        {19, "A12", ""},                 {9, "48010", "48010"},        {5, "48", "48"},
    };
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    Mostrar(d, kReq, false, [&](F_PERSONAS& f) {
        // The same boxes come up several times, so each case also replaces the text left by an
        // earlier one.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.escrito);
            Escribir(f.txt(c.caja), Utf(c.escrito));
            EXPECT_EQ(f.txt(c.caja).Text(), Utf(c.mostrado));
        }
        Pulsar(f.cmd(1));
    });
    EXPECT_EQ(cajas.Count(), 0);
    // The form was cancelled, so normalising a box on leaving it must not have written anything.
    EXPECT_EQ(PersonasGuardadas(), QStringList());
}

// Types into a masked box one key per character, accented letters included, and leaves it with Tab.
void Teclear(Comun_Formularios::ctlTextBox& caja, const QString& texto)
{
    // Select and delete first, so that the typed text replaces what the box held and does not add
    // to it.
    Enfocar(caja.Edit());
    caja.Edit()->selectAll();
    testing_support::KeyClick(caja.Edit(), Qt::Key_Delete);
    for (QChar c : texto) {
        // Qt's key codes for plain letters and digits equal their capital's character code, so "z"
        // is sent as key Z. Accented letters, blanks and commas go with an unknown key, and the
        // box has to take them from the event's text.
        const int tecla =
            c.unicode() < 128 && c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja.Edit(), &pulsada);
    }
    // Leaving with Tab triggers what the box does on losing the focus, so the text read afterwards
    // is the final one.
    testing_support::KeyClick(caja.Edit(), Qt::Key_Tab);
    QApplication::processEvents();
}

// Names and addresses typed with accents and Ñ come out in plain capitals with the Ñ kept, on the
// screen and in DA_PERSONAS, in every document's persons form: no word mixes small and capital letters.
TEST_F(Personas, AccentedNamesAreTypedAndStoredInPlainCapitalsWithTheEnyeKept)
{
    // The two lists go in step, one NIF per document kind. The three kinds write to the same
    // database, and distinct NIFs keep the persons of one round from being updated by the next.
    const ClasePersonas* clases[] = {&kReq, &kRect, &kRecu};
    const char* nifs[] = {"12345678Z", "00000000T", "11111111H"};
    for (int i = 0; i < 3; ++i) {
        const ClasePersonas& c = *clases[i];
        SCOPED_TRACE(c.pantalla);
        std::unique_ptr<DKDOC::DocumentFrame> d;
        // Compares addresses, which works because the list holds pointers to the constants
        // themselves and `c` refers to them without copying.
        if (&c == &kReq)
            d = std::make_unique<DKDOC::clsRequerimiento>();
        else if (&c == &kRect)
            d = std::make_unique<DKDOC::clsRectificacion>();
        else
            d = std::make_unique<DKDOC::clsRecurso>();
        Iniciar(*d);
        // Accents and diaereses go and the Ñ stays: "Güeñes" loses the mark on its u but not the
        // one on its n, giving GUEÑES. Each row is typed key by key, checked on the screen and
        // then again in the database.
        const struct {
            const char* clave;
            const char* escrito;
            const char* mostrado;
        } cajasTexto[] = {
            {"NOM", "Ibáñez Sáez, María Jesús", "IBAÑEZ SAEZ, MARIA JESUS"},
            {"VIA", "Plaza de la Constitución", "PLAZA DE LA CONSTITUCION"},
            {"ESC", "izq", "IZQ"},
            {"MUN", "Güeñes", "GUEÑES"},
            {"PRO", "Bizkaia", "BIZKAIA"},
        };
        EXPECT_TRUE(Mostrar(*d, c, true, [&](F_PERSONAS& f) {
            Escribir(f.txt(Caja("NIF")), Utf(nifs[i]));
            for (const auto& t : cajasTexto) {
                Teclear(f.txt(Caja(t.clave)), Utf(t.escrito));
                EXPECT_EQ(f.txt(Caja(t.clave)).Text(), Utf(t.mostrado)) << t.clave;
            }
            Pulsar(f.cmd(0));
        }));
        EXPECT_EQ(cajas.Count(), 0);
        // Ends this round before the table is read and before the next kind is started with
        // Iniciar.
        DKDOC::PRINCIPAL::Finalizar();
        EXPECT_EQ(testing_support::ReadRows(escritura, QStringLiteral("SELECT NOMBRE, VIA, ESCALERA, MUNICIPIO, "
                                                                      "PROVINCIA FROM DA_PERSONAS WHERE NIF = '%1'")
                                                           .arg(Utf(nifs[i]))),
                  QStringList{Utf("IBAÑEZ SAEZ, MARIA JESUS|PLAZA DE LA CONSTITUCION|IZQ|GUEÑES|BIZKAIA")});
    }
}

TEST_F(Personas, EnterInTheContributorsLastBoxMovesOnAsTab)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    Mostrar(d, kReq, false, [&](F_PERSONAS& f) {
        // The last argument leaves the focus in the box, so that the Enter sent next is what moves
        // on.
        Escribir(f.txt(13), QStringLiteral("a@b.c"), false);
        testing_support::KeyClick(f.txt(13).Edit(), Qt::Key_Return);
        QApplication::processEvents();
        // Box 14 is the representative's NIF, the first of the other person's boxes.
        EXPECT_EQ(QApplication::focusWidget(), f.txt(14).Edit());
        Pulsar(f.cmd(1));
    });
}

TEST_F(Personas, AcceptUpdatesAStoredNifInsertsANewOneAndStoresTheDocumentsPart)
{
    // The NIF is already stored with another name and postal code, so accepting has to change that
    // row, while the representative's NIF has none and needs a new one.
    testing_support::ExecuteIn(escritura,
                               {"INSERT INTO DA_PERSONAS (NIF, NOMBRE, CPO) VALUES ('12345678Z', 'ANTES', '01001')"});
    DKDOC::clsRecurso d;
    Iniciar(d);
    // The appellant handed over with its postal code as the main program keeps it.
    const auto persona = Persona({{"NIF", "12345678Z"}, {"NOM", "ZAPATA"}, {"CPO", "4801"}});
    EXPECT_TRUE(Mostrar(
        d, kRecu, true,
        [&](F_PERSONAS& f) {
            // Typed with a small letter and stored as 00000000T, since the box is normalised on
            // leaving it before Accept reads it.
            EscribirRepresentante(f, QStringLiteral("00000000t"));
            EXPECT_EQ(f.txt(19).Text(), QStringLiteral("00007"));
            Pulsar(f.cmd(0));
        },
        persona));
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_EQ(PersonasGuardadas(),
              (QStringList{QStringLiteral("00000000T|GESTORIA|00007"), QStringLiteral("12345678Z|ZAPATA|04801")}));
    EXPECT_EQ(Documentos(kRecu), QStringList{QStringLiteral("1|12345678Z|00000000T")});

    // A second document of the same persons updates them: still one row per NIF.
    DKDOC::clsRecurso otro;
    // The second document is given just its database path; the set-up made with the first one
    // still serves.
    otro.strBDEscrituraQJ = escritura;
    EXPECT_TRUE(Mostrar(
        otro, kRecu, true,
        [&](F_PERSONAS& f) {
            // No person is handed over this time, so the contributor's NIF box is open and has to
            // be typed.
            Escribir(f.txt(4), QStringLiteral("12345678Z"));
            Escribir(f.txt(5), QStringLiteral("ZAPATA NUEVA"));
            Escribir(f.txt(9), QStringLiteral("48"));
            Pulsar(f.cmd(0));
        }));
    // The contributor's row takes the new name and postal code, and the representative's, which
    // this document does not mention, stays as it was.
    EXPECT_EQ(PersonasGuardadas(),
              (QStringList{QStringLiteral("00000000T|GESTORIA|00007"), QStringLiteral("12345678Z|ZAPATA NUEVA|00048")}));
    // The second document gets its own row with no representative, and the first keeps the one it
    // had.
    EXPECT_EQ(Documentos(kRecu),
              (QStringList{QStringLiteral("1|12345678Z|00000000T"), QStringLiteral("2|12345678Z|")}));
    EXPECT_EQ(cajas.Count(), 0);
}

// Another workstation stores the same NIF while the form is open: the Accept updates that row.
TEST_F(Personas, ANifStoredMeanwhileByAnotherCopyIsUpdated)
{
    DKDOC::clsRecurso d;
    Iniciar(d);
    EXPECT_TRUE(Mostrar(d, kRecu, true, [&](F_PERSONAS& f) {
        Escribir(f.txt(4), QStringLiteral("12345678Z"));
        Escribir(f.txt(5), QStringLiteral("ZAPATA"));
        // The row appears after the form has opened, when the NIF was not yet stored. Whether to
        // insert or update therefore has to be settled on accepting; a decision taken at opening
        // would try to insert a second row.
        testing_support::ExecuteIn(escritura,
                                   {"INSERT INTO DA_PERSONAS (NIF, NOMBRE, CPO) VALUES ('12345678Z', 'OTRO', '20001')"});
        Pulsar(f.cmd(0));
    }));
    // The other copy's data gives way entirely: the empty postal code of this form replaces 20001
    // as well as the name.
    EXPECT_EQ(PersonasGuardadas(), QStringList{QStringLiteral("12345678Z|ZAPATA|")});
    EXPECT_EQ(Documentos(kRecu), QStringList{QStringLiteral("1|12345678Z|")});
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Personas, TheRequirementsPersonsUpdateItsStoredHeaderRow)
{
    DKDOC::clsRequerimiento d;
    Iniciar(d);
    // The header window stores the document's first row.
    vb::Collection cabecera = NuevosDatos(d);
    Poner(d, cabecera, QStringLiteral("CONT_EJERCICIO"), qint32(2012));
    // Without the header's row the rest would test an insertion, so a failure here ends the test.
    ASSERT_TRUE(d.booMEM_BAS(cabecera, QStringLiteral("C"), QStringLiteral("CABECERA_REQUERIMIENTO"), true, false));
    EXPECT_TRUE(Mostrar(d, kReq, false, [&](F_PERSONAS& f) {
        Escribir(f.txt(4), QStringLiteral("12345678Z"));
        Escribir(f.txt(5), QStringLiteral("ZAPATA"));
        Pulsar(f.cmd(0));
    }));
    // Still one row with number 1: the persons were written into the header's row and did not
    // create a second document.
    EXPECT_EQ(Documentos(kReq), QStringList{QStringLiteral("1|12345678Z|")});
    EXPECT_EQ(PersonasGuardadas(), QStringList{QStringLiteral("12345678Z|ZAPATA|")});
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Personas, AFailingValidationFocusesTheBoxAndStoresNothingAndCancelStoresNothing)
{
    DKDOC::clsRecurso d;
    Iniciar(d);
    // Set inside the action and checked after the form has closed, because the focus can be read
    // only while the form is open.
    bool enfocado = false;
    EXPECT_FALSE(Mostrar(d, kRecu, true, [&](F_PERSONAS& f) {
        Escribir(f.txt(4), QStringLiteral("12345678Z"));
        // The name is missing.
        cajas.Expect(QStringLiteral("Falta un dato obligatorio"));
        Pulsar(f.cmd(0));
        cajas.VerifyAllShown();
        // A failed validation must leave the form open with its data, so that the user can correct
        // the box that now has the focus.
        EXPECT_TRUE(f.IsLoaded());
        enfocado = QApplication::focusWidget() == f.txt(5).Edit();
        // A representative's data without its NIF: its NIF box.
        Escribir(f.txt(5), QStringLiteral("ZAPATA"));
        // With the contributor now complete, a representative's name alone is enough to make its
        // NIF compulsory.
        Escribir(f.txt(15), QStringLiteral("GESTORIA"));
        cajas.Expect(QStringLiteral("Falta un dato obligatorio"));
        Pulsar(f.cmd(0));
        cajas.VerifyAllShown();
        EXPECT_EQ(QApplication::focusWidget(), f.txt(14).Edit());
        Pulsar(f.cmd(1));
    }));
    EXPECT_TRUE(enfocado);
    EXPECT_EQ(PersonasGuardadas(), QStringList());
    EXPECT_EQ(Documentos(kRecu), QStringList());
    // Neither the two refused attempts nor the Cancel count as storing, so the document is still
    // in its first time.
    EXPECT_TRUE(d.booPrimeraVez);
}

TEST_F(Personas, AnEmptyRepresentativeNifStoresNoRepresentative)
{
    DKDOC::clsRectificacion d;
    Iniciar(d);
    vb::Collection cabecera = NuevosDatos(d);
    // The header's row must exist before the persons are added to it; the single document row at
    // the end depends on this.
    ASSERT_TRUE(d.booMEM_BAS(cabecera, QStringLiteral("C"), QStringLiteral("CABECERA_RECTIFICACION"), true, false));
    EXPECT_TRUE(Mostrar(d, kRect, false, [&](F_PERSONAS& f) {
        Escribir(f.txt(4), QStringLiteral("12345678Z"));
        Escribir(f.txt(5), QStringLiteral("ZAPATA"));
        Pulsar(f.cmd(0));
    }));
    // One person: the untouched representative's boxes neither block the Accept nor leave a row
    // with an empty NIF.
    EXPECT_EQ(PersonasGuardadas(), QStringList{QStringLiteral("12345678Z|ZAPATA|")});
    EXPECT_EQ(Documentos(kRect), QStringList{QStringLiteral("1|12345678Z|")});
}

// The appeal's main window opens the registered persons form; its Accept enables the next step.
TEST_F(Personas, TheAppealsWindowOpensThePersonsFormAndAcceptingEnablesTheAppealedAct)
{
    // Tells at the end that the persons form really opened; without it a step that was not reached
    // could go unnoticed.
    bool visto = false;
    testing_support::DialogDriver guion;
    // The first step's click on button 0 opens the persons form, so the second step runs inside it
    // and the checks that follow the click see the window after the Accept.
    guion
        .Then<VentanaDocumento>(QStringLiteral("F_RECURSO"), Activa<VentanaDocumento>([&](VentanaDocumento& v) {
                                    Pulsar(v.cmd(0));
                                    EXPECT_TRUE(v.cmd(1).Enabled());
                                    EXPECT_FALSE(v.booAlta());
                                    Pulsar(v.cmd(v.intBotonSalir()));
                                }))
        .Then<F_PERSONAS>(QStringLiteral("F_PERSONAS"), Activa<F_PERSONAS>([&](F_PERSONAS& f) {
                              visto = true;
                              // The NIF assigned to the document arrives in the form by itself;
                              // the name has to be typed because none was given.
                              EXPECT_EQ(f.txt(4).Text(), QStringLiteral("12345678Z"));
                              Escribir(f.txt(5), QStringLiteral("ZAPATA"));
                              Pulsar(f.cmd(0));
                          }));
    DKDOC::clsRecurso d;
    // The paths and the NIF come before MostrarRecurso, which opens the main window and returns
    // once the exit button has closed it.
    d.strBDZuvozazaZazaz = referencia;
    d.strBDEscrituraQJ = escritura;
    d.AsignarNIF(QStringLiteral("12345678Z"));
    d.MostrarRecurso(QStringLiteral("C"), QStringLiteral("349"), false);
    EXPECT_TRUE(visto);
    EXPECT_EQ(Documentos(kRecu), QStringList{QStringLiteral("1|12345678Z|")});
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
