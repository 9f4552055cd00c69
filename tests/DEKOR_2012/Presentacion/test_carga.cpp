// The selected declarations loaded for a presentation: their declarants, operations and
// rectifications validated into numbered groups of the manager's error tree, the faulty rows marked,
// and the tree window shown once at the end when something was wrong.
#include "Comun/Formularios/F_ARBOL_ERRORES.h"
#include "SeleccionFixture.h"
#include "Datos/clsOperacion.h"
#include "Listas/clsGestorMarcas.h"
#include "forms/Controls.h"

#include <QCoreApplication>
#include <QMap>
#include <QTimer>
#include <functional>

using Comun_Formularios::F_ARBOL_ERRORES;

namespace {

// Runs the loading through `acceso` against rows that each test stores first, then compares the
// error tree, the marks in the tables, the totals and the message boxes with expected values. A
// test stores declarants, declarations and rows, calls Vigilar when a window may open, and then
// calls Cargar. Cargar fills the collection and totals held here, while the timer started by
// Vigilar copies the tree into `arbol` and `errores_` and closes the window. Two tests skip Cargar
// and call the step for operations directly, with group counters they set themselves. All tests
// share the gestor of the base fixture, whose tree the timer reads.
class Carga : public SeleccionFixture {
protected:
    void SetUp() override
    {
        SeleccionFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before storing rows on a half-built fixture.
        if (HasFatalFailure())
            return;
        Declarante(kNif1, QStringLiteral("GARCIA LOPEZ JUAN"));
        Declarante(kNif2, QStringLiteral("ARANA GOMEZ MIREN"));
        Presentador(QStringLiteral("11111111H"), QStringLiteral("URIBE SOLA ANDER"));
    }
    void TearDown() override
    {
        // The timer goes first: its callback captures this fixture and reads the gestor, so it
        // must not outlive what the base TearDown releases.
        vigilancia.reset();
        SeleccionFixture::TearDown();
    }

    // Watches for the tree window: each time it shows, the tree is read (each group as
    // "key<parent|type|caption|errors") and the window closed.
    void Vigilar()
    {
        // Must be called before Cargar. The tests read the window count as soon as the load
        // returns, so the callback has to run from events handled while the window is open inside
        // that call.
        vigilancia = std::make_unique<QTimer>();
        vigilancia->setInterval(5);
        QObject::connect(vigilancia.get(), &QTimer::timeout, [this] {
            for (forms::Form* f : forms::Form::Forms()) {
                auto* ventana = dynamic_cast<F_ARBOL_ERRORES*>(f);
                if (ventana && ventana->IsLoaded() && ventana->Window()->isVisible()) {
                    ++ventanas;
                    // The tree is copied before the exit button is pressed, while the groups are
                    // those the window is showing.
                    arbol = Grupos();
                    ventana->cmdSalir().PerformClick();
                    // Leaves the loop at once, because closing a form may alter the list being
                    // walked. One tick therefore handles one window.
                    return;
                }
            }
        });
        vigilancia->start();
    }
    // Returns the groups in the order the tree holds them and, as a side effect, stores their
    // error texts in `errores_`. Entries are overwritten by key but never cleared, so after a
    // second load a key absent from the new tree keeps its old texts.
    QStringList Grupos()
    {
        QStringList grupos;
        for (const auto& gr : gestor->objArbolErrores->colErrores->Items()) {
            QStringList errores;
            for (const QStringList& e : gr->colErrores)
                errores << e.value(0);
            // The four values go in through a single arg call, so a percent sign inside a caption
            // is not taken for another placeholder. A root group has an empty parent and reads
            // like "K_1<|INFORMATIVO|...".
            grupos << QStringLiteral("%1<%2|%3|%4")
                          .arg(gr->strClave, gr->strClavePadre, gr->strTipoGrupo, gr->strDescripcion);
            errores_[gr->strClave] = errores;
        }
        return grupos;
    }
    // Loads the selection as a presentation does; the totals come back in the members.
    bool Cargar(const vb::Collection& seleccion, bool pantalla)
    {
        // An existing gestor is kept together with its tree. A test that loads twice and wants
        // numbering and groups from a clean start must reset it between loads.
        if (!gestor)
            Gestor();
        presentacionCol = vb::Collection();
        return acceso.booObtenerDatosPresentacion(presentacionCol, seleccion, *gestor, pantalla, relaciones,
                                                  declarantes);
    }
    // Reads the mark from the first row with that counterparty number, ignoring declarant, period
    // and country, so a test must give each row it checks a different number. "(ninguna)" means no
    // row matched, which keeps a missing row apart from an unmarked one.
    QString Marca(const char* tabla, const char* nifCom)
    {
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(
            QStringLiteral("SELECT [MARCA] FROM [%1] WHERE [%2] = ?")
                .arg(QString::fromLatin1(tabla),
                     QString::fromLatin1(QByteArray(tabla) == "OPERACIONES" ? "NIF_COM" : "NIF_COM_D")),
            {QString::fromLatin1(nifCom)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        return rs->Eof() ? QStringLiteral("(ninguna)") : rs->Value(0).toString();
    }
    // Gives -1 when the load never created the DECLARACIONES collection, as distinct from 0 for an
    // empty one.
    int DeclaracionesCargadas() const
    {
        return presentacionCol.Contains(QStringLiteral("DECLARACIONES"))
                   ? presentacionCol.ItemCollection(QStringLiteral("DECLARACIONES"))->Count()
                   : -1;
    }
    // Builds the caption expected for a group: the stored text, then a space and the name if one
    // is given. Without a name no trailing space is added, since captions are compared exactly.
    static QString Caption(const char* grupo, int numero, const char* resto = nullptr)
    {
        return Texto(grupo, numero) + (resto ? QLatin1Char(' ') + QString::fromUtf8(resto) : QString());
    }

    static inline const QString kNif1 = QStringLiteral("12345678Z");
    static inline const QString kNif2 = QStringLiteral("87654321X");
    std::unique_ptr<QTimer> vigilancia;
    // Adds up over the whole test, so a second load that shows the window brings it to 2.
    int ventanas = 0;
    QStringList arbol;
    // The errors' texts of each group, as the tree held them.
    QMap<QString, QStringList> errores_;
    vb::Collection presentacionCol;
    // Both totals start at -1 so that a 0 after a load shows it was written.
    int32_t relaciones = -1;
    int32_t declarantes = -1;
};

} // namespace


// Numbers run depth first: K_1 is the presenter, K_2 the first declarant, K_3 its operations with
// K_4 and K_5, K_6 its rectifications with K_7. Only then does the second declarant take K_8,
// hanging from K_1 again.
TEST_F(Carga, DosDeclaracionesNumeranSusGruposEnOrden)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Operacion(kNif1, 2013, QStringLiteral("1T"), "DE", "1", "E", "MULLER");
    Operacion(kNif1, 2013, QStringLiteral("1T"), "DE", "2", "E", "BAUER");
    // Both sides of the rectification name the same counterparty, which makes it count as one
    // record in the total below.
    Rect r;
    r.paisD = "DE";
    r.nifD = "3";
    r.paisR = "DE";
    r.nifR = "3";
    Rectificacion(kNif1, 2013, QStringLiteral("1T"), r);
    Declaracion(kNif2, 2013, QStringLiteral("1T"));
    Operacion(kNif2, 2013, QStringLiteral("1T"), "DE", "4", "E", "SCHMIDT");
    vb::Collection sel;
    sel.Add(vb::ToVariant(Fila(kNif1, 2013, "1T")));
    sel.Add(vb::ToVariant(Fila(kNif2, 2013, "1T")));
    Vigilar();
    EXPECT_FALSE(Cargar(sel, true));
    EXPECT_EQ(ventanas, 1);
    EXPECT_EQ(arbol, (QStringList{
                         "K_1<|INFORMATIVO|" + Caption("CLS", 28, "URIBE SOLA ANDER"),
                         "K_2<K_1|INFORMATIVO|" + Caption("CLS", 19, "GARCIA LOPEZ JUAN"),
                         "K_3<K_2|GRUPO|" + Caption("CLS", 20),
                         "K_4<K_3|INFORMATIVO|" + Caption("CLS", 21, "MULLER"),
                         "K_5<K_3|INFORMATIVO|" + Caption("CLS", 21, "BAUER"),
                         "K_6<K_2|GRUPO|" + Caption("CLS", 22),
                         "K_7<K_6|INFORMATIVO|" + Caption("CLS", 23, "SOCIETE"),
                         "K_8<K_1|INFORMATIVO|" + Caption("CLS", 19, "ARANA GOMEZ MIREN"),
                         "K_9<K_8|GRUPO|" + Caption("CLS", 20),
                         "K_10<K_9|INFORMATIVO|" + Caption("CLS", 21, "SCHMIDT"),
                     }));
    EXPECT_EQ(errores_.value("K_4").size(), 1);
    EXPECT_EQ(errores_.value("K_10").size(), 1);
    // The declarations' operations and the records of their rectifications (two when the
    // counterparty changed; here it did not).
    EXPECT_EQ(declarantes, 2);
    // The first declaration gives two operations and one rectification record, the second one
    // operation: 3 + 1 = 4.
    EXPECT_EQ(relaciones, 4);
    EXPECT_TRUE(presentacionCol.Contains(QStringLiteral("DATOS_PRESENTADOR")));
    // Fatal on purpose, because the next lines take the first declaration by its index, which
    // starts at 1.
    ASSERT_EQ(DeclaracionesCargadas(), 2);
    const auto primera = presentacionCol.ItemCollection(QStringLiteral("DECLARACIONES"))->ItemCollection(1);
    for (const char* clave : {"DECLARANTE", "REPRESENTANTE", "DECLARACION", "OPERACIONES", "RECTIFICACIONES",
                              "DATOS_ADICIONALES_R1", "DATOS_ADICIONALES_R8"})
        EXPECT_TRUE(primera->Contains(QString::fromLatin1(clave))) << clave;
    EXPECT_EQ(Marca("OPERACIONES", "1"), QStringLiteral("*"));
    EXPECT_EQ(Marca("OPERACIONES", "4"), QStringLiteral("*"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Carga, UnaDeclaracionNoTienePresentadorYUnRegistroValidoGastaSuNumero)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Operacion(kNif1, 2013, QStringLiteral("1T"), "FR", "40303265045", "E", "DUPONT");
    Operacion(kNif1, 2013, QStringLiteral("1T"), "FR", "9", "E", "MARTIN");
    // K_1 is missing because a single declaration has no presenter group, yet numbering still
    // starts at 2. K_4 is missing because the valid DUPONT row used it up without opening a group,
    // leaving K_5 for MARTIN.
    const QStringList esperado = {
        "K_2<|INFORMATIVO|" + Caption("CLS", 19, "GARCIA LOPEZ JUAN"),
        "K_3<K_2|GRUPO|" + Caption("CLS", 20),
        "K_5<K_3|INFORMATIVO|" + Caption("CLS", 21, "MARTIN"),
    };
    vb::Collection sel;
    sel.Add(vb::ToVariant(Fila(kNif1, 2013, "1T")));
    Vigilar();
    EXPECT_FALSE(Cargar(sel, true));
    EXPECT_EQ(arbol, esperado);
    EXPECT_EQ(ventanas, 1);
    EXPECT_FALSE(presentacionCol.Contains(QStringLiteral("DATOS_PRESENTADOR")));
    EXPECT_EQ(DeclaracionesCargadas(), 1);
    EXPECT_EQ(declarantes, 1);
    EXPECT_EQ(relaciones, 2);
    EXPECT_EQ(Marca("OPERACIONES", "9"), QStringLiteral("*"));

    // From the declaration form: the same groups, and no totals.
    gestor.reset();
    // The declaration's own collection is passed as the selection, instead of a list of selected
    // rows, and the screen flag is false. The gestor was reset just before, so the tree is not
    // added to the first one.
    vb::Collection formulario = Datos(kNif1, 2013, QStringLiteral("1T"));
    EXPECT_FALSE(Cargar(formulario, false));
    EXPECT_EQ(arbol, esperado);
    EXPECT_EQ(ventanas, 2);
    // The first load left 1 and 2 in these totals, so the zeros prove that this way of loading
    // overwrites them.
    EXPECT_EQ(declarantes, 0);
    EXPECT_EQ(relaciones, 0);
    EXPECT_EQ(DeclaracionesCargadas(), 1);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Carga, SinErroresNoSeAbreLaVentana)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Operacion(kNif1, 2013, QStringLiteral("1T"), "FR", "40303265045", "E", "DUPONT");
    Rectificacion(kNif1, 2013, QStringLiteral("1T"), Rect{});
    vb::Collection formulario = Datos(kNif1, 2013, QStringLiteral("1T"));
    // The watch is started although no window is expected: if one did open, it would be counted
    // and closed instead of holding up the test.
    Vigilar();
    EXPECT_TRUE(Cargar(formulario, false));
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(DeclaracionesCargadas(), 1);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Carga, LaMarcaEsAsteriscoSoloSiTodosLosCodigosSonDeLaTabla)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Operacion(kNif1, 2013, QStringLiteral("1T"), "DE", "1", "E", "SOLO 22");
    // Key Z adds code 37 to the 22 that the German number already gives. That second code is what
    // turns the mark from "*" into "@".
    Operacion(kNif1, 2013, QStringLiteral("1T"), "DE", "2", "Z", "22 Y 37");
    Operacion(kNif1, 2013, QStringLiteral("1T"), "FR", "40303265045", "E", "VALIDA");
    Rect a; // 22 and 63
    a.paisD = "DE";
    a.nifD = "3";
    a.paisR = "EE";
    a.nifR = "3";
    Rectificacion(kNif1, 2013, QStringLiteral("1T"), a);
    Rect b; // 22 and 40
    b.paisD = "DE";
    b.nifD = "4";
    b.paisR = "DE";
    b.nifR = "4";
    b.periodo = "9T";
    Rectificacion(kNif1, 2013, QStringLiteral("1T"), b);
    // Every operation starts with a mark the loading is not expected to write, so a row left alone
    // can be told from one marked again.
    Ejecutar(QStringLiteral("UPDATE [OPERACIONES] SET [MARCA] = '#'"));
    vb::Collection formulario = Datos(kNif1, 2013, QStringLiteral("1T"));
    Vigilar();
    EXPECT_FALSE(Cargar(formulario, false));
    EXPECT_EQ(Marca("OPERACIONES", "1"), QStringLiteral("*"));
    EXPECT_EQ(Marca("OPERACIONES", "2"), QStringLiteral("@"));
    EXPECT_EQ(Marca("OPERACIONES", "40303265045"), QStringLiteral("#")); // valid rows are not touched
    // Two codes do not by themselves change the mark: 22 with 63 still gives "*", while 22 with 40
    // in the next row gives "@".
    EXPECT_EQ(Marca("RECTIFICACIONES", "3"), QStringLiteral("*"));
    EXPECT_EQ(Marca("RECTIFICACIONES", "4"), QStringLiteral("@"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Carga, UnaRectificacionQueFallaLasDosValidacionesTieneUnGrupo)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Rect r; // not before its own declaration's period (first), a German VAT number (second)
    r.ejercicio = 2013;
    r.periodo = "1T";
    r.paisD = "DE";
    r.nifD = "1";
    r.paisR = "DE";
    r.nifR = "1";
    Rectificacion(kNif1, 2013, QStringLiteral("1T"), r);
    vb::Collection formulario = Datos(kNif1, 2013, QStringLiteral("1T"));
    Vigilar();
    EXPECT_FALSE(Cargar(formulario, false));
    // With no operations, no number is spent on their group, so the rectifications take K_3
    // directly. The row appears once, as K_4, although two validations reject it.
    EXPECT_EQ(arbol, (QStringList{"K_2<|INFORMATIVO|" + Caption("CLS", 19, "GARCIA LOPEZ JUAN"),
                                  "K_3<K_2|GRUPO|" + Caption("CLS", 22),
                                  "K_4<K_3|INFORMATIVO|" + Caption("CLS", 23, "SOCIETE")}));
    // The first validation's errors come first; the second's mark stays.
    const auto rect = presentacionCol.ItemCollection(QStringLiteral("DECLARACIONES"))
                          ->ItemCollection(1)
                          ->ItemCollection(QStringLiteral("RECTIFICACIONES"))
                          ->ItemCollection(1);
    const auto declaracion = presentacionCol.ItemCollection(QStringLiteral("DECLARACIONES"))
                                 ->ItemCollection(1)
                                 ->ItemCollection(QStringLiteral("DECLARACION"));
    // Runs one validation alone on a fresh error list, requires it to fail, and returns the text
    // of each error in the order registered. The expected texts thus come from the validators
    // themselves and follow any change in their wording.
    const auto textos = [&](auto&& validar) {
        auto lista = g.objGestorErrores->objCrearListaErrores();
        EXPECT_FALSE(validar(*lista));
        vb::Collection filas;
        EXPECT_TRUE(DEKOR_MAIN::booObtenerColeccion(*lista, QStringLiteral("C"), filas));
        QStringList t;
        for (const QVariant& f : filas)
            t << vb::ToCollection(f)->ItemText(1);
        return t;
    };
    const QStringList primera = textos([&](DKLIB_GERR::clsListaErrores& l) {
        return g.objGestorValidar->booValidarEjerPerRectificacion(*rect, *declaracion, l);
    });
    const QStringList segunda = textos([&](DKLIB_GERR::clsListaErrores& l) {
        return g.objGestorValidar->booValidarRectificacion(*rect, l, QStringLiteral("C"));
    });
    // If either list were empty, the comparison below would hold even when only one validation had
    // contributed errors.
    ASSERT_FALSE(primera.isEmpty());
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_EQ(errores_.value("K_4"), primera + segunda);
    EXPECT_EQ(Marca("RECTIFICACIONES", "1"), QStringLiteral("*"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Carga, UnValidadorQueFallaSinErroresAbreElGrupoYNoMarca)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Operacion(kNif1, 2013, QStringLiteral("1T"), "FR", "40303265045", "E", "DUPONT");
    Ejecutar(QStringLiteral("UPDATE [OPERACIONES] SET [MARCA] = '#'"));
    // The declaration as the loading leaves it.
    vb::Collection declaracion = Datos(kNif1, 2013, QStringLiteral("1T"));
    DEKOR_2012_Datos::clsOperacion o;
    ASSERT_TRUE(o.booObtenerRelacionOperaciones(declaracion, QStringLiteral("C")));
    // Stands in for the declarant's group, which must already be in the tree as the parent of what
    // follows. Its key has to agree with the 2 given below as counter and declarant group.
    Gestor().objArbolErrores->AgregarGrupo(QStringLiteral("D"), QStringLiteral("K_2"), QString(), true,
                                           QStringLiteral("INFORMATIVO"));
    // The operations' rule cannot read its list of keys: it fails without registering an error.
    g.colListas->Remove(QStringLiteral("CLAVES"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("booValidarOperacion"));
    DEKOR_2012_Listas::clsGestorMarcas marcas;
    // The counter holds the last number given out: from 2, the operations group becomes K_3 and
    // the only row K_4. A relation group of 0 means none has been opened yet.
    int32_t contador = 2, grupoDeclarante = 2, grupoRelacion = 0;
    QString nif = kNif1, periodo = QStringLiteral("1T");
    int32_t ejercicio = 2013, secuencia = 1;
    bool hayErrores = false;
    // The result and the flag say different things: the call returns true because the step ran to
    // its end, while `hayErrores` reports that a row did not pass.
    EXPECT_TRUE(acceso.booObtenerDatosOperaciones(*gestor, contador, grupoDeclarante, grupoRelacion, declaracion,
                                                  *gestor->frmProgreso, marcas, nif, periodo, ejercicio, secuencia,
                                                  hayErrores));
    cajas.VerifyAllShown();
    // A validation error all the same: the loading that called it shows the tree and fails.
    EXPECT_TRUE(hayErrores);
    const auto grupo = gestor->objArbolErrores->colErrores->Item(QStringLiteral("K_4"));
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->strDescripcion, Caption("CLS", 21, "DUPONT"));
    EXPECT_EQ(grupo->strClavePadre, QStringLiteral("K_3"));
    // The group exists without any error text, and the stored mark is still the "#" set at the
    // start.
    EXPECT_TRUE(grupo->colErrores.isEmpty());
    EXPECT_EQ(Marca("OPERACIONES", "40303265045"), QStringLiteral("#"));
}

TEST_F(Carga, UnaDeclaracionVaciaSeAvisaEnSuDeclaranteYLaVentanaSeAbreUnaVez)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Declaracion(kNif2, 2013, QStringLiteral("1T"));
    vb::Collection sel;
    sel.Add(vb::ToVariant(Fila(kNif1, 2013, "1T")));
    sel.Add(vb::ToVariant(Fila(kNif2, 2013, "1T")));
    Vigilar();
    EXPECT_FALSE(Cargar(sel, true));
    EXPECT_EQ(ventanas, 1);
    // Neither declaration has rows, so no GRUPO level is opened and the notice hangs on the
    // declarant itself. The numbers of the two declarants are therefore consecutive.
    EXPECT_EQ(arbol, (QStringList{"K_1<|INFORMATIVO|" + Caption("CLS", 28, "URIBE SOLA ANDER"),
                                  "K_2<K_1|INFORMATIVO|" + Caption("CLS", 19, "GARCIA LOPEZ JUAN"),
                                  "K_3<K_1|INFORMATIVO|" + Caption("CLS", 19, "ARANA GOMEZ MIREN")}));
    EXPECT_EQ(errores_.value("K_2"), QStringList{Texto("CLS", 29)});
    EXPECT_EQ(errores_.value("K_3"), QStringList{Texto("CLS", 29)});
    EXPECT_EQ(DeclaracionesCargadas(), 2);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Carga, UnDeclaranteQueNoSeCargaDetieneLaCargaSinVentana)
{
    Declaracion(kNif1, 2013, QStringLiteral("1T"));
    Operacion(kNif1, 2013, QStringLiteral("1T"), "DE", "1", "E", "MULLER");
    Declaracion(kNif2, 2013, QStringLiteral("1T"));
    Operacion(kNif2, 2013, QStringLiteral("1T"), "DE", "2", "E", "SCHMIDT");
    Declarante(QStringLiteral("11223344B"), QStringLiteral("ETXEBERRIA ROJO ANE"));
    Declaracion(QStringLiteral("11223344B"), 2013, QStringLiteral("1T"));
    Operacion(QStringLiteral("11223344B"), 2013, QStringLiteral("1T"), "DE", "3", "E", "WEBER");
    // The second declarant names a representative that is not stored.
    Ejecutar(QStringLiteral("UPDATE [DECLARANTES] SET [NIF_REPR] = '99999999R' WHERE [NIF] = ?"), {kNif2});
    vb::Collection sel;
    sel.Add(vb::ToVariant(Fila(kNif1, 2013, "1T")));
    sel.Add(vb::ToVariant(Fila(kNif2, 2013, "1T")));
    sel.Add(vb::ToVariant(Fila(QStringLiteral("11223344B"), 2013, "1T")));
    // The failed load may show message boxes; this test does not check which ones.
    cajas.AllowAny();
    Vigilar();
    EXPECT_FALSE(Cargar(sel, true));
    // Handles events still queued after the load returns, before the window count is read.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(DeclaracionesCargadas(), 1);
    // Counts the three selected declarants, although only the first declaration reached the
    // collection.
    EXPECT_EQ(declarantes, 3);
    // The first declaration was validated and marked before the load stopped, and that mark stays.
    // The third was never reached, so its faulty row has none.
    EXPECT_EQ(Marca("OPERACIONES", "1"), QStringLiteral("*"));
    EXPECT_NE(Marca("OPERACIONES", "3"), QStringLiteral("*"));
}

TEST_F(Carga, CuarentaMilOperacionesPasanDeLosNumerosDeDieciseisBits)
{
    // One declaration as the loading leaves it: 39,999 valid operations and a faulty one at the end.
    Gestor();
    auto valida = Instancia("OPERACION", {{"COD_PAIS", QString("FR")},
                                          {"NIF_COM", QString("40303265045")},
                                          {"CLAVE", QString("E")},
                                          {"NOM", QString("DUPONT")},
                                          {"BASE_IMP", QVariant::fromValue(vb::Currency::FromUnits(1))}});
    auto mala = Instancia("OPERACION", {{"COD_PAIS", QString("DE")},
                                        {"NIF_COM", QString("1")},
                                        {"CLAVE", QString("E")},
                                        {"NOM", QString("MULLER")},
                                        {"BASE_IMP", QVariant::fromValue(vb::Currency::FromUnits(1))}});
    vb::Collection declaracion = Datos(kNif1, 2013, QStringLiteral("1T"));
    auto operaciones = vb::Collection::New();
    operaciones->Reserve(40000);
    // Starts at 1 and stops before 40000, which adds 39,999 valid rows; the faulty one added
    // afterwards is number 40,000.
    for (int i = 1; i < 40000; ++i)
        operaciones->Add(vb::ToVariant(valida));
    operaciones->Add(vb::ToVariant(mala));
    declaracion.Add(vb::ToVariant(operaciones), QStringLiteral("OPERACIONES"));
    gestor->objArbolErrores->AgregarGrupo(QStringLiteral("D"), QStringLiteral("K_2"), QString(), true,
                                          QStringLiteral("INFORMATIVO"));
    DEKOR_2012_Listas::clsGestorMarcas marcas;
    int32_t contador = 2, grupoDeclarante = 2, grupoRelacion = 0;
    QString nif = kNif1, periodo = QStringLiteral("1T");
    int32_t ejercicio = 2013, secuencia = 1;
    bool hayErrores = false;
    EXPECT_TRUE(acceso.booObtenerDatosOperaciones(*gestor, contador, grupoDeclarante, grupoRelacion, declaracion,
                                                  *gestor->frmProgreso, marcas, nif, periodo, ejercicio, secuencia,
                                                  hayErrores));
    EXPECT_TRUE(hayErrores);
    // The group takes 3 and row i takes 3 + i, so the last row gets 40,003. A signed 16-bit
    // counter would end at 32,767, which row 32,764 already reaches.
    EXPECT_EQ(contador, 40003);
    EXPECT_EQ(grupoRelacion, 3);
    const auto grupo = gestor->objArbolErrores->colErrores->Item(QStringLiteral("K_40003"));
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->strClavePadre, QStringLiteral("K_3"));
    EXPECT_EQ(grupo->colErrores.size(), 1);
    // K_2, K_3 and K_40003 only: the valid rows spend their numbers but leave no group in the
    // tree.
    EXPECT_EQ(gestor->objArbolErrores->colErrores->Count(), 3);
    EXPECT_EQ(cajas.Count(), 0);
}
