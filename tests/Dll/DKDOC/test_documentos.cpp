// The three attached documents over their frame: showing, numbering, person data, storing and loading
// their data groups, validation and print values, with window fakes that call the data members as the
// documents' windows do.
#include "DKDOC/PropertyText.h"
#include "DKDOC/clsGestorPeriodos.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "DKDOC_GOBJ/ObjectTypes.h"
#include "DocumentFixture.h"
#include "support/Databases.h"
#include "support/PythonVerdicts.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"

#include <QMap>
#include <QProcess>

using namespace dkdoc_test;
using DKDOC::DocumentFrame;
using DKDOC::DocumentKind;

namespace {

// The order matters: expected numbers, contributor columns, complete data and Caso::tipo are all
// indexed by position in this array. Reordering it means reordering those tables too.
const DocumentKind* const kTipos[] = {&DKDOC::kRequerimiento, &DKDOC::kRectificacion, &DKDOC::kRecurso};

QString L(const char* s)
{
    // The literals are read as UTF-8 because several hold accented letters, such as "DESPUÉS" and
    // "Mi órgano"; a Latin-1 reading would split each of them into two characters.
    return QString::fromUtf8(s);
}

// What a main window received and how often it was shown; `alMostrar` is what the user does in it.
struct RegistroVentana {
    // The pointer is borrowed from the document that opened the window, so it may be used only
    // while the test still holds that document.
    DocumentFrame* doc = nullptr;
    vb::CollectionPtr contribuyente, representante;
    QString idioma, modelo, nombre;
    // The initial -1 tells "no window was initialised" apart from 0, the number left by a failed
    // query.
    int32_t secuencia = -1;
    int mostradas = 0;
    std::function<void(DocumentFrame&)> alMostrar;
};

// The window writes what it receives into a record owned by the fixture, so the values can still
// be checked after the document has let the window go. The record must outlive the window, since
// only a reference is kept.
class FakePrincipal : public DKDOC::IVentanaPrincipal {
public:
    FakePrincipal(RegistroVentana& r, QString nombre) : m_r(r), m_nombre(std::move(nombre)) {}
    void Inicializar(DocumentFrame& d, const vb::CollectionPtr& c, const vb::CollectionPtr& r, const QString& i,
                     const QString& m) override
    {
        m_r.doc = &d;
        m_r.contribuyente = c;
        m_r.representante = r;
        m_r.idioma = i;
        m_r.modelo = m;
        m_r.nombre = m_nombre;
        // The number is copied during Inicializar, which proves that it was assigned before the
        // window was set up, not merely before it was shown.
        m_r.secuencia = d.lngSecuencia;
    }
    void MostrarModal() override
    {
        // The action runs inside the modal call, while the show member of the document is still
        // waiting. That is how tests reach the document with its library running.
        ++m_r.mostradas;
        if (m_r.alMostrar)
            m_r.alMostrar(*m_r.doc);
    }

private:
    RegistroVentana& m_r;
    QString m_nombre;
};

// The fixture registers a recording window for each kind of document and supplies helpers to
// create, show, fill and read the documents. Tests work in one of two ways: Mostrar runs the whole
// life cycle and the test acts through ventana.alMostrar, or Arrancar starts the library and the
// test calls the data members directly.
class Documentos : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        for (const DocumentKind* t : kTipos) {
            const QString nombre = L(t->ventana);
            // The factory captures the fixture by pointer and the name by value, because it is
            // called long after this loop has ended.
            DKDOC::IVentanaPrincipal::Instalar(
                nombre, [this, nombre] { return std::make_unique<FakePrincipal>(ventana, nombre); });
        }
    }
    void TearDown() override
    {
        // An empty factory removes the registration. It has to go before the fixture does, since
        // the installed one holds a pointer to it.
        for (const DocumentKind* t : kTipos)
            DKDOC::IVentanaPrincipal::Instalar(L(t->ventana), {});
        DocumentosTest::TearDown();
    }
    std::unique_ptr<DocumentFrame> Crear(const DocumentKind& t)
    {
        // The kind is recognised by the address of its constant, not by its contents, so a copy of
        // a DocumentKind would fall through to the appeal.
        std::unique_ptr<DocumentFrame> d;
        if (&t == &DKDOC::kRequerimiento)
            d = std::make_unique<DKDOC::clsRequerimiento>();
        else if (&t == &DKDOC::kRectificacion)
            d = std::make_unique<DKDOC::clsRectificacion>();
        else
            d = std::make_unique<DKDOC::clsRecurso>();
        // Both database paths are set before the document is returned, because starting the
        // library needs them; a test that wants a failing start clears one afterwards.
        d->strBDZuvozazaZazaz = referencia;
        d->strBDEscrituraQJ = escritura;
        return d;
    }
    static void Mostrar(DocumentFrame& d, const QString& idioma = QStringLiteral("C"),
                        const QString& modelo = QStringLiteral("349"))
    {
        // Each class has its own show member, so the type is found by casting. The last cast is by
        // reference and throws std::bad_cast for a document of a fourth type instead of passing it
        // over silently.
        if (auto* q = dynamic_cast<DKDOC::clsRequerimiento*>(&d))
            q->MostrarRequerimiento(idioma, modelo, false);
        else if (auto* r = dynamic_cast<DKDOC::clsRectificacion*>(&d))
            r->MostrarRectificacion(idioma, modelo, false);
        else
            dynamic_cast<DKDOC::clsRecurso&>(d).MostrarRecurso(idioma, modelo, false);
    }
    // Starts the library for the document, as its show member does before the window opens.
    void Arrancar(DocumentFrame& d)
    {
        // A fatal assertion in a helper leaves only the helper: the failure is recorded, but the
        // calling test goes on unless it checks for it.
        ASSERT_TRUE(DKDOC::PRINCIPAL::booInicializar(false, L(d.Tipo().codigo), QStringLiteral("C"), d));
    }
    // Document data holding a new instance of the document's object.
    static vb::Collection Datos(DocumentFrame& d)
    {
        // The instance goes into the data under the object's name, the key by which Instancia
        // finds it again.
        const vb::CollectionPtr i = vb::Collection::New();
        EXPECT_TRUE(d.booNuevo(*i));
        vb::Collection datos;
        datos.Add(vb::ToVariant(i), L(d.Tipo().objeto));
        return datos;
    }
    static vb::Collection& Instancia(DocumentFrame& d, const vb::Collection& datos)
    {
        // The reference points at the collection held by datos, so writes through it are seen by
        // the document's members. It is valid only as long as datos keeps that instance.
        return *datos.ItemCollection(L(d.Tipo().objeto));
    }
    // Sets a property from its text, as a value of the property's own kind.
    void Poner(DocumentFrame& d, vb::Collection& instancia, const QString& propiedad, const QString& valor)
    {
        const QString objeto = L(d.Tipo().objeto);
        const QString tipo = G().objGestorObjetos->strTipoMemoria(objeto, propiedad);
        QVariant v = valor;
        if (tipo == DKDOC_GOBJ::kLNG)
            v = qint32(valor.toInt());
        else if (tipo == DKDOC_GOBJ::kCUR)
            v = QVariant::fromValue(vb::CCur(valor.toDouble()));
        G().objGestorObjetos->AsignarValor(objeto, propiedad, v, instancia);
    }
    static QString Leer(DocumentFrame& d, const vb::Collection& instancia, const QString& propiedad)
    {
        return DKDOC::TextoPropiedad(L(d.Tipo().objeto), propiedad, instancia);
    }
    // The properties each data group of the object maps, by group.
    QMap<QString, QStringList> Grupos(const DocumentKind& t)
    {
        // The mapping is read from the definitions database itself, so a property added to a group
        // there is covered without changing the test. QMap orders the groups by name, which is not
        // the order of the kind's own list.
        QMap<QString, QStringList> grupos;
        for (const QString& fila : testing_support::ReadRows(
                 programa + QStringLiteral("/_DA/DED12.MDB"),
                 QStringLiteral("SELECT CONEXION, PROPIEDAD FROM INTERFACES_BAS WHERE OBJETO = '") + L(t.objeto) +
                     QStringLiteral("'"))) {
            const QStringList c = fila.split(u'|');
            grupos[c[0]] << c[1];
        }
        return grupos;
    }
    // Each row comes back as one text with its columns joined by a bar, such as "2|Alegamos"; an
    // empty column leaves nothing after the bar.
    QStringList Filas(const char* sql) { return testing_support::ReadRows(escritura, L(sql)); }

    RegistroVentana ventana;
};

// A value for every stored property, distinct where the property is free text.
QString ValorDePrueba(const QString& p, int i)
{
    // Contributor and representative need different identifiers because both are stored in
    // DA_PERSONAS, where a second person with the same NIF updates the first. Both letters are
    // correct ones: 23 leaves remainder 0, which gives T.
    if (p.endsWith(QLatin1String("_CON_NIF")) || p == QLatin1String("RECU_REC_NIF"))
        return QStringLiteral("12345678Z");
    if (p.endsWith(QLatin1String("_REP_NIF")))
        return QStringLiteral("00000023T");
    if (p.endsWith(QLatin1String("EJERCICIO")))
        return QStringLiteral("2012");
    if (p.endsWith(QLatin1String("PERIODO")))
        return QStringLiteral("3");
    if (p.endsWith(QLatin1String("MODELO")))
        return QStringLiteral("349");
    // Digits only, so that the value converts whichever numeric kind Poner finds for the property.
    if (p == QLatin1String("RECU_IMPORTE"))
        return QStringLiteral("125");
    static const QStringList marcas = {"RECU_LIQ_ING_DEV", "RECU_PROV_APRE", "RECU_EMBARGOS", "RECU_VALORACION",
                                       "RECU_COMPENSA",    "RECU_SANCION",   "RECU_OTROS",    "RECU_DEPOSITO",
                                       "RECU_AVAL",        "RECU_FIANZA",    "RECU_SEGURO"};
    // Marks alternate with the running index, so that both S and N make the trip; a column fixed
    // to one of them would be noticed.
    if (marcas.contains(p))
        return i % 2 ? QStringLiteral("S") : QStringLiteral("N");
    // The index becomes a letter and a digit: 0 gives "a0" and 27 gives "c7". Distinct texts
    // reveal two properties stored in each other's columns.
    return QString(QChar(u'a' + i / 10)) + QChar(u'0' + i % 10);
}

// ---- Showing and numbering -----------------------------------------------------------------------

TEST_F(Documentos, ShowingNumbersTheDocumentAfterTheHighestStoredOneAndShutsTheLibraryDown)
{
    testing_support::MessageRecorder rec;
    // The requirement's table stays empty and starts at 1, the writ continues from 5 with 6, and
    // the appeal from 2 with 3. Each kind therefore counts in its own table.
    testing_support::ExecuteIn(escritura, {"INSERT INTO DA_RECTIFICACION (SECUENCIA) VALUES (1)",
                                           "INSERT INTO DA_RECTIFICACION (SECUENCIA) VALUES (5)",
                                           "INSERT INTO DA_RECURSO (SECUENCIA) VALUES (2)"});
    // The number freed below the highest (2 to 4 of the writ) is never reused.
    const int32_t esperados[] = {1, 6, 3};
    for (int k = 0; k < 3; ++k) {
        const DocumentKind& t = *kTipos[k];
        SCOPED_TRACE(t.codigo);
        ventana = RegistroVentana{};
        int32_t vista = -1;
        // The -2 marks a window opened without the library and the -1 one in which the action
        // never ran, so a wrong vista also tells which of the two happened.
        ventana.alMostrar = [&](DocumentFrame& d) { vista = G().objBDEscritura ? d.lngSecuencia : -2; };
        auto d = Crear(t);
        Mostrar(*d, QStringLiteral("EUS"), QStringLiteral("200"));
        EXPECT_EQ(ventana.nombre, L(t.ventana));
        EXPECT_EQ(ventana.mostradas, 1);
        EXPECT_EQ(ventana.doc, d.get());
        EXPECT_EQ(ventana.secuencia, esperados[k]);
        EXPECT_EQ(vista, esperados[k]); // the library runs while the window is open
        // The language passed as "EUS" must arrive as "E", the form used by the calls that take a
        // language elsewhere in these tests.
        EXPECT_EQ(ventana.idioma, QStringLiteral("E"));
        EXPECT_EQ(ventana.modelo, QStringLiteral("200"));
        // Shown from the menu: two empty person collections.
        EXPECT_EQ(ventana.contribuyente->Count(), 0);
        EXPECT_EQ(ventana.representante->Count(), 0);
        // Both globals must be gone once the show member returns; they exist only between the
        // start and the closing of the window.
        EXPECT_EQ(G().objBDEscritura, nullptr);
        EXPECT_EQ(G().objGestorObjetos, nullptr);
    }
    // One ending is counted for each document shown, so a shutdown that was missed or run twice
    // would change the total.
    EXPECT_EQ(procesador->terminados, 3);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Documentos, WithoutItsWindowTheDocumentIsStillNumberedCompletedAndTheLibraryShutDown)
{
    testing_support::MessageRecorder rec;
    // This removes the factory that the set-up installed for the requirement; the other two
    // remain.
    DKDOC::IVentanaPrincipal::Instalar(QStringLiteral("F_REQUER"), {});
    auto d = Crear(DKDOC::kRequerimiento);
    d->AsignarNIF(QStringLiteral("12345678Z"));
    Mostrar(*d);
    EXPECT_EQ(ventana.mostradas, 0);
    EXPECT_EQ(d->lngSecuencia, 1);
    // A single assigned value is completed to the twelve keys, while the representative, who was
    // given nothing, keeps an empty collection. Both happen even though no window receives them.
    EXPECT_EQ(d->colContribuyente()->Count(), 12);
    EXPECT_EQ(d->colRepresentante()->Count(), 0);
    EXPECT_EQ(procesador->terminados, 1);
    EXPECT_EQ(G().objBDEscritura, nullptr);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Documentos, AFailedStartShowsNoWindowAndAFailingNumberQueryLeavesZero)
{
    testing_support::MessageRecorder rec;
    auto d = Crear(DKDOC::kRecurso);
    // Without the reference database path the library cannot start, so the show member must stop
    // before it creates the window.
    d->strBDZuvozazaZazaz.clear();
    rec.Expect(QStringLiteral("Falta pasar el parámetro de la base de datos"));
    Mostrar(*d);
    EXPECT_EQ(ventana.mostradas, 0);
    // Nothing was started, so nothing may be reported as ended.
    EXPECT_EQ(procesador->terminados, 0);
    rec.VerifyAllShown();

    // Without its table the number query fails: the storage interface says so and the number is 0.
    testing_support::ExecuteIn(escritura, {"DROP TABLE DA_REQUERIMIENTO"});
    auto q = Crear(DKDOC::kRequerimiento);
    // The old number must be overwritten: had the failed query left 7 in place, the document could
    // be stored under a number that was never assigned to it.
    q->lngSecuencia = 7;
    // The failure message comes from the storage interface and its text is not fixed here; the
    // count at the end only demands that one was shown.
    rec.AllowAny();
    Mostrar(*q);
    EXPECT_EQ(ventana.mostradas, 1);
    EXPECT_EQ(ventana.secuencia, 0);
    EXPECT_GE(rec.Count(), 1);
}

// ---- Person data ------------------------------------------------------------------------------------

TEST_F(Documentos, AssignedPersonsReachTheWindowWithTheTwelveKeys)
{
    testing_support::MessageRecorder rec;
    auto d = Crear(DKDOC::kRectificacion);
    // The flag on the later calls chooses the person: false goes to the contributor and true to
    // the representative, which the checks on both collections confirm.
    d->AsignarNIF(QStringLiteral("12345678Z"));
    d->AsignarNombre(QStringLiteral("ANA"), false);
    d->AsignarTelefono(QStringLiteral("944000000"), true);
    // A key takes one value: the second assignment is refused and the first stays.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("AsignarCampo"));
    d->AsignarNIF(QStringLiteral("00000023T"));
    rec.VerifyAllShown();
    // The mask 0x70 keeps only the icon part of the box style, so the comparison does not depend
    // on the buttons.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
    Mostrar(*d);
    const vb::Collection& c = *ventana.contribuyente;
    // Only the NIF and the name were assigned, but the window must find all twelve keys; the ten
    // others are present with empty text, so that reading them does not fail.
    ASSERT_EQ(c.Count(), 12);
    EXPECT_EQ(c.ItemText(QStringLiteral("NIF")), QStringLiteral("12345678Z"));
    EXPECT_EQ(c.ItemText(QStringLiteral("NOM")), QStringLiteral("ANA"));
    for (const char* k : {"VIA", "NUM", "PISO", "ESC", "PTA", "CPO", "MUN", "PRO", "TEL", "EMAIL"})
        EXPECT_EQ(c.ItemText(L(k)), QString()) << k;
    const vb::Collection& r = *ventana.representante;
    ASSERT_EQ(r.Count(), 12);
    EXPECT_EQ(r.ItemText(QStringLiteral("TEL")), QStringLiteral("944000000"));
    EXPECT_EQ(r.ItemText(QStringLiteral("NIF")), QString());
}

// ---- Storing and loading ---------------------------------------------------------------------------

TEST_F(Documentos, EveryDataGroupRoundTrips)
{
    testing_support::MessageRecorder rec;
    for (const DocumentKind* t : kTipos) {
        SCOPED_TRACE(t->codigo);
        auto d = Crear(*t);
        Arrancar(*d);
        // The number is set by hand because Arrancar starts the library without numbering the
        // document. A value other than 1 shows that it is carried through and not recalculated.
        d->lngSecuencia = 4;
        const QMap<QString, QStringList> grupos = Grupos(*t);
        // If the kind's list and the definitions disagreed about the number of groups, the loop
        // below would leave some properties unstored, so the test stops here.
        ASSERT_EQ(grupos.size(), t->numGrupos);
        vb::Collection datos = Datos(*d);
        QStringList propiedades;
        // The counter advances only when a property is filled. A property mapped by several groups
        // is set once, and the sequence is left out because the document supplies it.
        int i = 0;
        for (const QStringList& ps : grupos)
            for (const QString& p : ps)
                if (!p.endsWith(QLatin1String("SECUENCIA")) && !propiedades.contains(p)) {
                    propiedades << p;
                    Poner(*d, Instancia(*d, datos), p, ValorDePrueba(p, i++));
                }
        // As the windows store them: the document's row is inserted once, then updated; the persons
        // are inserted.
        bool fila = false;
        for (int g = 0; g < t->numGrupos; ++g) {
            // The last two groups are the contributor and the representative. With five groups,
            // group 0 is inserted, 1 and 2 are updates of the same row, and 3 and 4 are inserted
            // as persons.
            const bool persona = g >= t->numGrupos - 2;
            const bool alta = persona || !fila;
            EXPECT_TRUE(d->booMEM_BAS(datos, QStringLiteral("C"), L(t->grupos[g]), alta, persona)) << t->grupos[g];
            fila = true;
        }
        EXPECT_FALSE(d->booPrimeraVez);
        EXPECT_EQ(d->lngSecuencia, 4);

        // The collection starts empty because booBAS_MEM adds the instance itself and fails if the
        // object is already there.
        vb::Collection cargados;
        ASSERT_TRUE(d->booBAS_MEM(cargados));
        const vb::Collection& leida = Instancia(*d, cargados);
        EXPECT_EQ(Leer(*d, leida, L(t->prefijo) + QStringLiteral("SECUENCIA")), QStringLiteral("4"));
        // Both sides are read through the same conversion to text, so a difference comes from
        // storing or loading and not from formatting.
        for (const QString& p : propiedades)
            EXPECT_EQ(Leer(*d, leida, p), Leer(*d, Instancia(*d, datos), p)) << p.toStdString();
        // The library state is global, so it is shut down before the next kind starts it again.
        DKDOC::PRINCIPAL::Finalizar();
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Documentos, LoadingStopsBeforeThePersonsTheDocumentDoesNotName)
{
    testing_support::MessageRecorder rec;
    // The appeal keeps its contributor's identifier in REC_NIF where the other two use CON_NIF;
    // the entries follow the order of kTipos.
    const char* const columnaContribuyente[] = {"CON_NIF", "CON_NIF", "REC_NIF"};
    for (int k = 0; k < 3; ++k) {
        const DocumentKind& t = *kTipos[k];
        SCOPED_TRACE(t.codigo);
        // The persons are cleared as well because the table is shared by the three kinds and each
        // pass inserts the same two identifiers.
        testing_support::ExecuteIn(escritura, {QStringLiteral("DELETE FROM ") + L(t.tabla), "DELETE FROM DA_PERSONAS"});
        auto d = Crear(t);
        Arrancar(*d);
        d->lngSecuencia = 2;
        vb::Collection datos = Datos(*d);
        vb::Collection& i = Instancia(*d, datos);
        // The contributor's prefix comes from the kind, since it differs for the appeal
        // (RECU_REC_), while the representative's is built the same way for all three.
        const QString con = L(t.prefijoPersona), rep = L(t.prefijo) + QStringLiteral("REP_");
        Poner(*d, i, con + QStringLiteral("NIF"), QStringLiteral("12345678Z"));
        Poner(*d, i, con + QStringLiteral("NOM"), QStringLiteral("ANA"));
        Poner(*d, i, rep + QStringLiteral("NIF"), QStringLiteral("00000023T"));
        Poner(*d, i, rep + QStringLiteral("NOM"), QStringLiteral("LUIS"));
        // The stored exercise differs from the default 2012 of a new instance, so the checks below
        // can tell a loaded value from an untouched one.
        Poner(*d, i, L(t.prefijo) + QStringLiteral("EJERCICIO"), QStringLiteral("2011"));
        for (int g = 0; g < t.numGrupos; ++g)
            ASSERT_TRUE(d->booMEM_BAS(datos, QStringLiteral("C"), L(t.grupos[g]), g == 0 || g >= t.numGrupos - 2,
                                      g >= t.numGrupos - 2));
        // Each load goes into a fresh collection. If nothing was added, an empty one is returned,
        // so the reads that follow have something to work on; the shared pointer keeps the
        // instance alive after c is gone.
        const auto cargar = [&](bool esperado) {
            vb::Collection c;
            EXPECT_EQ(d->booBAS_MEM(c), esperado);
            return c.Count() ? c.ItemCollection(L(t.objeto)) : vb::Collection::New();
        };
        // No representative: the contributor is loaded, the representative's group is not.
        testing_support::ExecuteIn(escritura,
                                   {QStringLiteral("UPDATE ") + L(t.tabla) + QStringLiteral(" SET REP_NIF = ' '")});
        // The blank written to REP_NIF counts as no representative, so the name LUIS stays unread
        // although his row is still in DA_PERSONAS.
        vb::CollectionPtr c = cargar(true);
        EXPECT_EQ(Leer(*d, *c, con + QStringLiteral("NOM")), QStringLiteral("ANA"));
        EXPECT_EQ(Leer(*d, *c, rep + QStringLiteral("NOM")), QString());
        // A blank contributor: the document's own groups only, even with a representative stored.
        testing_support::ExecuteIn(escritura, {QStringLiteral("UPDATE ") + L(t.tabla) +
                                               QStringLiteral(" SET REP_NIF = '00000023T', ") +
                                               L(columnaContribuyente[k]) + QStringLiteral(" = ''")});
        c = cargar(true);
        // The exercise proves that the document's own groups were read before loading stopped; a
        // blank contributor is a normal end, so the result is still true.
        EXPECT_EQ(Leer(*d, *c, L(t.prefijo) + QStringLiteral("EJERCICIO")), QStringLiteral("2011"));
        EXPECT_EQ(Leer(*d, *c, con + QStringLiteral("NOM")), QString());
        EXPECT_EQ(Leer(*d, *c, rep + QStringLiteral("NOM")), QString());
        // A number without a row fails at the first group, silently.
        d->lngSecuencia = 99;
        c = cargar(false);
        // The number is already in the instance although the load failed, so a caller must go by
        // the return value and not by the presence of an instance.
        EXPECT_EQ(Leer(*d, *c, L(t.prefijo) + QStringLiteral("SECUENCIA")), QStringLiteral("99"));
        // The new instance's default exercise, not the stored one.
        EXPECT_EQ(Leer(*d, *c, L(t.prefijo) + QStringLiteral("EJERCICIO")), QStringLiteral("2012"));
        EXPECT_EQ(rec.Count(), 0);
        // A collection that already holds the object fails, with the member's box.
        rec.Expect(QString(), vb::vbOK, L(t.tituloBAS_MEM));
        d->lngSecuencia = 2;
        // The data collection built for storing serves as the occupied one: its key is the
        // object's name, the same one that loading would add.
        EXPECT_FALSE(d->booBAS_MEM(datos));
        rec.VerifyAllShown();
        // The expected box is removed from the count, because the next pass checks again that
        // loading showed none.
        rec.Clear();
        DKDOC::PRINCIPAL::Finalizar();
    }
}

TEST_F(Documentos, ADuplicateRowIsRefusedAndADuplicatePersonIsUpdated)
{
    testing_support::MessageRecorder rec;
    for (const DocumentKind* t : kTipos) {
        SCOPED_TRACE(t->codigo);
        auto d = Crear(*t);
        Arrancar(*d);
        d->lngSecuencia = 1;
        vb::Collection datos = Datos(*d);
        vb::Collection& i = Instancia(*d, datos);
        // The second-to-last group is the contributor's; the first one holds the document's row.
        const QString grupo = L(t->grupos[0]), persona = L(t->grupos[t->numGrupos - 2]);
        const QString nif = L(t->prefijoPersona) + QStringLiteral("NIF"),
                      nom = L(t->prefijoPersona) + QStringLiteral("NOM");
        Poner(*d, i, nif, QStringLiteral("12345678Z"));
        ASSERT_TRUE(d->booMEM_BAS(datos, QStringLiteral("E"), grupo, true, false));
        // The row is the document's now: a second INSERT is a duplicate.
        rec.Expect(QStringLiteral("Zenbaki hori duen agiri bat badago jada"), vb::vbOK, QStringLiteral("TZK"));
        // The refused insert must not move the document to the next number. It already owns row 1,
        // so trying again with 2 would leave one document in two rows.
        EXPECT_FALSE(d->booMEM_BAS(datos, QStringLiteral("E"), grupo, true, false));
        rec.VerifyAllShown();
        EXPECT_EQ(rec.Last().style & 0x70, vb::vbExclamation);
        EXPECT_EQ(d->lngSecuencia, 1);
        // The flag is still set after the stored header and the refusal; it must be cleared once
        // the person has been stored below.
        EXPECT_TRUE(d->booPrimeraVez);

        // A person stored by another document keeps what the user typed now.
        testing_support::ExecuteIn(escritura, {"DELETE FROM DA_PERSONAS",
                                               "INSERT INTO DA_PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ANTES')"});
        Poner(*d, i, nom, QStringLiteral("DESPUÉS"));
        // The call asks for an insert, but the identifier is already there, so the row is updated:
        // the name ANTES gives way to DESPUÉS and the table still holds a single person.
        EXPECT_TRUE(d->booMEM_BAS(datos, QStringLiteral("C"), persona, true, true));
        EXPECT_FALSE(d->booPrimeraVez);
        EXPECT_EQ(Filas("SELECT NIF, NOMBRE FROM DA_PERSONAS"), QStringList{QStringLiteral("12345678Z|DESPUÉS")});
        rec.Clear();
        DKDOC::PRINCIPAL::Finalizar();
    }
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Documentos, ANewDocumentTakesTheNextNumberWhenAnotherStoredItsOwnMeanwhile)
{
    testing_support::MessageRecorder rec;
    auto d = Crear(DKDOC::kRequerimiento);
    Arrancar(*d);
    d->lngSecuencia = 1; // the number at opening
    // Another workstation stores number 1 before this document's first store.
    testing_support::ExecuteIn(escritura, {"INSERT INTO DA_REQUERIMIENTO (SECUENCIA) VALUES (1)"});
    vb::Collection datos = Datos(*d);
    // The insert finds number 1 taken. As this document has not stored a row yet, it moves to the
    // next number and succeeds, without showing a box.
    ASSERT_TRUE(d->booMEM_BAS(datos, QStringLiteral("C"), QStringLiteral("CABECERA_REQUERIMIENTO"), true, false));
    EXPECT_EQ(d->lngSecuencia, 2);
    // The number lives in two places, the document and its instance, and both must change;
    // otherwise later groups would be stored with the old one.
    EXPECT_EQ(Leer(*d, Instancia(*d, datos), QStringLiteral("CONT_SECUENCIA")), QStringLiteral("2"));
    // From now on the document is number 2: its groups go to that row.
    DocumentFrame& doc = *d;
    Poner(doc, Instancia(doc, datos), QStringLiteral("CONT_CON_ALEG"), QStringLiteral("Alegamos"));
    ASSERT_TRUE(d->booMEM_BAS(datos, QStringLiteral("C"), QStringLiteral("REQ_ALEGACION"), false, false));
    // Row 1 must keep its empty allegations: the text of this document may reach only row 2, even
    // though it was opened as number 1.
    EXPECT_EQ(Filas("SELECT SECUENCIA, ALEGACION FROM DA_REQUERIMIENTO ORDER BY SECUENCIA"),
              (QStringList{"1|", "2|Alegamos"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Documentos, AnUpdateOfADocumentDeletedMeanwhileIsNotReportedAsStored)
{
    testing_support::MessageRecorder rec;
    for (const DocumentKind* t : kTipos) {
        SCOPED_TRACE(t->codigo);
        // Each pass starts from an empty table, so number 1 is free and the first insert keeps it.
        testing_support::ExecuteIn(escritura, {QStringLiteral("DELETE FROM ") + L(t->tabla)});
        auto d = Crear(*t);
        Arrancar(*d);
        d->lngSecuencia = 1;
        vb::Collection datos = Datos(*d);
        ASSERT_TRUE(d->booMEM_BAS(datos, QStringLiteral("C"), L(t->grupos[0]), true, false));
        // The same update succeeds while the row exists, so the refusal below can only come from
        // the deletion.
        ASSERT_TRUE(d->booMEM_BAS(datos, QStringLiteral("C"), L(t->grupos[1]), false, false));
        // Another workstation deletes the document: the next store reaches no row, and says so.
        testing_support::ExecuteIn(escritura, {QStringLiteral("DELETE FROM ") + L(t->tabla)});
        rec.Expect(QStringLiteral("Datuak ez daude jada datu-basean"), vb::vbOK, QStringLiteral("TZK"));
        EXPECT_FALSE(d->booMEM_BAS(datos, QStringLiteral("E"), L(t->grupos[1]), false, false));
        rec.VerifyAllShown();
        // The whole style is compared here, not just the icon: information with a plain OK button.
        EXPECT_EQ(rec.Last().style, int(vb::vbInformation));
        // The failed update must not bring the deleted row back by inserting it again.
        EXPECT_EQ(testing_support::ReadRows(escritura, QStringLiteral("SELECT SECUENCIA FROM ") + L(t->tabla)),
                  QStringList());
        DKDOC::PRINCIPAL::Finalizar();
    }
    // The recorder is not cleared between passes, so the three boxes are one for each kind of
    // document.
    EXPECT_EQ(rec.Count(), 3);
}

// ---- Two workstations ------------------------------------------------------------------------------

TEST_F(Documentos, TwoWorkstationsOpeningNewDocumentsTogetherStoreTwoDocuments)
{
    testing_support::MessageRecorder rec;
    for (const DocumentKind* t : kTipos) {
        SCOPED_TRACE(t->codigo);
        ventana = RegistroVentana{};
        QString otro;
        // The action runs with the window open, after the number was assigned and before anything
        // is stored, which is the interval in which two workstations can hold the same number.
        ventana.alMostrar = [&](DocumentFrame& d) {
            // The second workstation opens its own new document now, with the same number.
            QProcess puesto;
            // The second workstation is a separate process on the same two databases, so it shares
            // no memory or library state with this one. It prints a line on opening, waits for a
            // line on its input, then stores and prints the result.
            puesto.start(QStringLiteral(DKDOC_SEGUNDO_PUESTO), {programa, referencia, escritura, L(t->codigo)});
            // These assertions leave only the lambda; the checks after Mostrar still run and may
            // report further failures caused by the same problem.
            ASSERT_TRUE(puesto.waitForStarted());
            // Waiting for the first line guarantees that the other process has taken its number
            // before either of them stores. The limit of 30 seconds keeps a stuck process from
            // blocking the run.
            ASSERT_TRUE(puesto.waitForReadyRead(30000));
            otro = QString::fromUtf8(puesto.readLine()).trimmed();
            // The number is copied before storing because booMEM_BAS will change it.
            const int32_t abierto = d.lngSecuencia;
            // It stores first; this document stores after it.
            puesto.write("\n");
            puesto.closeWriteChannel();
            // The process has to finish before this document stores, which fixes who comes first
            // and makes the result repeatable.
            ASSERT_TRUE(puesto.waitForFinished(30000));
            otro += u'/' + QString::fromUtf8(puesto.readAllStandardOutput()).trimmed();
            vb::Collection datos = Datos(d);
            EXPECT_TRUE(d.booMEM_BAS(datos, QStringLiteral("C"), L(t->grupos[0]), true, false));
            // Opened at 1, the other process must answer "abierto 1/guardado 1 1", having kept its
            // number, while this document moves on to 2. A single arg call fills both places
            // marked %1.
            EXPECT_EQ(otro, QStringLiteral("abierto %1/guardado %1 1").arg(abierto));
            EXPECT_EQ(d.lngSecuencia, abierto + 1);
            EXPECT_EQ(Leer(d, Instancia(d, datos), L(t->prefijo) + QStringLiteral("SECUENCIA")),
                      QString::number(abierto + 1));
        };
        auto d = Crear(*t);
        Mostrar(*d);
        EXPECT_EQ(ventana.mostradas, 1);
        EXPECT_EQ(testing_support::ReadRows(escritura, QStringLiteral("SELECT SECUENCIA FROM ") + L(t->tabla) +
                                                           QStringLiteral(" ORDER BY SECUENCIA")),
                  (QStringList{"1", "2"}));
    }
    EXPECT_EQ(rec.Count(), 0);

    // Judged from outside: the tables the races wrote are sound. The stand-in for the engine's
    // collation folds case only, which is enough for their keys (numbers and tax identifiers).
    const QString python = testing_support::PythonWithModule(QStringLiteral("sqlite3"));
    // This is an assertion and not a skip, because the sqlite3 module belongs to Python's standard
    // library.
    ASSERT_FALSE(python.isEmpty());
    // The database path is put into the script as a raw string. The collation must be registered
    // before the check, since SQLite cannot verify an index whose collation it does not know. A
    // sound table gives the single row "ok", anything else prints 0.
    const QByteArray guion = QByteArray(R"py(
import sqlite3, sys
for tabla in sys.stdin.read().split("\n"):
    con = sqlite3.connect(ESCRITURA)
    con.create_collation("JET", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
    filas = con.execute("PRAGMA integrity_check(%s)" % tabla).fetchall()
    print(1 if filas == [("ok",)] else 0)
)py")
                                 .replace("ESCRITURA", "r'" + escritura.toUtf8() + "'");
    // The table names are the input lines, so the four verdicts come back in this order: the three
    // document tables and the persons they share.
    const QList<bool> sana = testing_support::PythonVerdicts(
        python, guion.constData(), {"DA_REQUERIMIENTO", "DA_RECTIFICACION", "DA_RECURSO", "DA_PERSONAS"});
    EXPECT_EQ(sana, (QList<bool>{true, true, true, true}));
}

// ---- Validation -------------------------------------------------------------------------------------

TEST_F(Documentos, ValidationChecksInOrderAndStopsAtTheFirstFault)
{
    testing_support::MessageRecorder rec;
    using Valores = QList<std::pair<const char*, const char*>>;
    // The complete data of each document; a case changes some of them.
    const Valores completos[] = {
        {{"CONT_EJERCICIO", "2012"}, {"CONT_PERIODO", "3"}, {"CONT_CON_NIF", "12345678Z"}, {"CONT_CON_NOM", "ANA"}},
        {{"RECT_EJERCICIO", "2012"}, {"RECT_PERIODO", "3"}, {"RECT_CON_NIF", "12345678Z"}, {"RECT_CON_NOM", "ANA"}},
        {{"RECU_EJERCICIO", "2012"},
         {"RECU_PERIODO", "3"},
         {"RECU_REC_NIF", "12345678Z"},
         {"RECU_REC_NOM", "ANA"},
         {"RECU_SANCION", "S"}},
    };
    // A case names the document by its position, the window, the changes to the complete data and
    // the expected outcome. The window decides what is checked: control digits 99 fail in
    // F_RECU_PERSONAS, where 06 passes, but F_IDENTIFICACION accepts the same 99. An empty window
    // name stands for the checks of the whole document.
    const struct Caso {
        int tipo;
        const char* form;
        Valores cambios;
        // When set, the checks of exercise and period are left out, and emptying both no longer
        // fails.
        bool sinEjercicio;
        int respuesta; // the answer to the question, 0 when none is asked
        bool resultado;
        const char* campo; // "antes" when left as it was
        const char* caja;  // part of the one box shown, "" when none
    } casos[] = {
        // The exercise comes first: only its error shows.
        {0,
         "F_REQ_PERSONAS",
         {{"CONT_EJERCICIO", ""}, {"CONT_CON_NIF", ""}},
         false,
         0,
         false,
         "CONT_EJERCICIO",
         "Falta un dato obligatorio:\nEjercicio"},
        {0, "F_REQ_PERSONAS", {{"CONT_PERIODO", ""}}, false, 0, false, "CONT_PERIODO", "Período"},
        {0, "F_REQ_PERSONAS", {{"CONT_CON_NIF", ""}}, false, 0, false, "CONT_CON_NIF", "NIF del contribuyente"},
        {0,
         "F_REQ_PERSONAS",
         {{"CONT_CON_NIF", "12345678A"}},
         false,
         0,
         false,
         "CONT_CON_NIF",
         "El NIF no es correcto"},
        {0, "F_REQ_PERSONAS", {{"CONT_CON_NOM", ""}}, false, 0, false, "CONT_CON_NOM", "Falta un dato obligatorio"},
        {0,
         "F_REQ_PERSONAS",
         {{"CONT_REP_NIF", "12345678Z"}},
         false,
         0,
         false,
         "CONT_REP_NIF",
         "no puede ser el del contribuyente"},
        {0, "F_REQ_PERSONAS", {}, false, 0, true, "antes", ""},
        {0, "F_REQ_PERSONAS", {{"CONT_EJERCICIO", ""}, {"CONT_PERIODO", ""}}, true, 0, true, "antes", ""},
        // Without exercise and period the header stores exercise 0: no window's own required fields
        // hold them. With them, an empty exercise fails the header as any window.
        {0, "F_CAB_REQ", {{"CONT_EJERCICIO", ""}, {"CONT_PERIODO", ""}}, true, 0, true, "antes", ""},
        {0, "F_CAB_REQ", {{"CONT_EJERCICIO", ""}}, false, 0, false, "CONT_EJERCICIO", "Ejercicio"},
        {0, "", {}, false, vb::vbYes, true, "antes", "No ha rellenado"},
        {0, "", {}, false, vb::vbNo, false, "antes", "No ha rellenado"},
        {0, "", {{"CONT_CON_DOC", "Adjunto"}}, false, 0, true, "antes", ""},
        {0, "", {{"CONT_CON_NOM", ""}}, false, 0, false, "CONT_CON_NOM", "Falta un dato obligatorio"},
        // The writ's header with an empty exercise checks nothing else.
        {1,
         "F_CAB_REC",
         {{"RECT_EJERCICIO", ""}, {"RECT_PERIODO", ""}},
         false,
         0,
         false,
         "RECT_EJERCICIO",
         "Ejercicio"},
        {1,
         "F_REC_PERSONAS",
         {{"RECT_EJERCICIO", ""}, {"RECT_CON_NIF", ""}},
         false,
         0,
         false,
         "RECT_EJERCICIO",
         "Ejercicio"},
        {1, "F_REC_PERSONAS", {{"RECT_REP_NIF", "X"}}, false, 0, false, "RECT_REP_NIF", "El NIF no es correcto"},
        {1, "F_REC_PERSONAS", {{"RECT_EJERCICIO", ""}}, true, 0, true, "antes", ""},
        {1, "", {}, false, vb::vbYes, true, "antes", "No ha rellenado"},
        {1, "", {}, false, vb::vbNo, false, "antes", "No ha rellenado"},
        {1, "", {{"RECT_CON_ALEG", "Alegamos"}}, false, 0, true, "antes", ""},
        // The appeal adds the bank account and the appealed act.
        {2,
         "F_RECU_PERSONAS",
         {{"RECU_EJERCICIO", ""}, {"RECU_REC_NIF", ""}},
         false,
         0,
         false,
         "RECU_EJERCICIO",
         "Ejercicio"},
        {2,
         "F_RECU_PERSONAS",
         {{"RECU_REC_CODENT", "1234"},
          {"RECU_REC_CODSUC", "5678"},
          {"RECU_REC_DIGCON", "99"},
          {"RECU_REC_NUMCTA", "1234567890"}},
         false,
         0,
         false,
         "RECU_REC_NUMCTA",
         "La cuenta bancaria no es correcta"},
        {2,
         "F_RECU_PERSONAS",
         {{"RECU_REC_CODENT", "1234"},
          {"RECU_REC_CODSUC", "5678"},
          {"RECU_REC_DIGCON", "06"},
          {"RECU_REC_NUMCTA", "1234567890"}},
         false,
         0,
         true,
         "antes",
         ""},
        {2,
         "F_IDENTIFICACION",
         {{"RECU_REC_CODENT", "1234"},
          {"RECU_REC_CODSUC", "5678"},
          {"RECU_REC_DIGCON", "99"},
          {"RECU_REC_NUMCTA", "1234567890"}},
         false,
         0,
         true,
         "antes",
         ""},
        {2, "F_IDENTIFICACION", {{"RECU_SANCION", ""}}, false, 0, false, "antes", "sólo uno, de los actos"},
        {2, "F_IDENTIFICACION", {{"RECU_OTROS", "S"}}, false, 0, false, "antes", "sólo uno, de los actos"},
        {2, "", {{"RECU_SANCION", "N"}, {"RECU_ALEGACION", "A"}}, false, 0, false, "antes", "sólo uno, de los actos"},
        {2, "", {{"RECU_OTROS", "S"}, {"RECU_ALEGACION", "A"}}, false, 0, false, "antes", "sólo uno, de los actos"},
        // The suspension: exercise, period and its required fields only, whatever the marks hold.
        {2,
         "F_SOL_SUSPENSION",
         {{"RECU_SANCION", ""}, {"RECU_AVAL", "S"}, {"RECU_SEGURO", "S"}, {"RECU_REC_NIF", "1"}},
         false,
         0,
         true,
         "antes",
         ""},
        {2, "F_SOL_SUSPENSION", {{"RECU_PERIODO", ""}}, false, 0, false, "RECU_PERIODO", "Período"},
        {2, "", {}, false, vb::vbYes, true, "antes", "No ha rellenado"},
        {2, "", {}, false, vb::vbNo, false, "antes", "No ha rellenado"},
        {2, "", {{"RECU_DOC", "Adjunto"}}, false, 0, true, "antes", ""},
    };
    // The documents are created once and reused by the cases, so whatever a case sets on them
    // lasts until it is set again.
    std::unique_ptr<DocumentFrame> docs[3];
    for (int k = 0; k < 3; ++k)
        docs[k] = Crear(*kTipos[k]);
    // Starting the library for the first document is enough: the managers are reached through the
    // global state, which the other two share.
    Arrancar(*docs[0]);
    for (const Caso& c : casos) {
        DocumentFrame& d = *docs[c.tipo];
        // The position in the table is added to the trace because several cases have the same
        // document and window.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(d.Tipo().codigo, c.form).arg(&c - casos).toStdString());
        // This is assigned for each case, including the false ones, as the document still carries
        // the value of the case before.
        d.booSinEjercicioyPeriodo = c.sinEjercicio;
        vb::Collection datos = Datos(d);
        vb::Collection& i = Instancia(d, datos);
        // The complete data go in first so that the changes can overwrite them; in the opposite
        // order the faults under test would be repaired.
        for (const auto& [p, v] : completos[c.tipo])
            Poner(d, i, L(p), L(v));
        for (const auto& [p, v] : c.cambios)
            Poner(d, i, L(p), L(v));
        // The count checked further down is for this case alone, so earlier boxes have to be
        // forgotten first.
        rec.Clear();
        // The recorder answers the box with the given button. Only the question about missing
        // allegations has one: vbYes lets the validation pass and vbNo makes it fail, with the
        // same data.
        if (*c.caja)
            rec.Expect(L(c.caja), c.respuesta ? c.respuesta : vb::vbOK);
        QString campo = QStringLiteral("antes");
        EXPECT_EQ(d.booValidar(i, QStringLiteral("C"), campo, L(c.form)), c.resultado);
        // A fault in the appealed act leaves the field as it was, although booActoRecurrido names
        // RECU_LIQ_ING_DEV for it, so a window cannot rely on a field for every refusal.
        EXPECT_EQ(campo, L(c.campo));
        rec.VerifyAllShown();
        // The test stops here on a wrong count because the lines below read the last box, which
        // must exist and belong to this case.
        ASSERT_EQ(rec.Count(), *c.caja ? 1 : 0);
        if (*c.caja) {
            // The expected title is looked up in the message catalogue by the kind's own entry, so
            // the test holds when the wording there changes.
            const QString titulo =
                G().objGestorMensajes->strMensaje(QStringLiteral("CLS"), d.Tipo().mensajeTitulo, QStringLiteral("C"));
            EXPECT_EQ(rec.Last().title, titulo);
            // A question, or a refusal that never takes the information icon.
            if (c.respuesta)
                EXPECT_EQ(rec.Last().style, vb::vbYesNo + vb::vbQuestion);
            else
                EXPECT_NE(rec.Last().style & 0x70, vb::vbInformation);
        }
    }
}

// ---- Print values -----------------------------------------------------------------------------------

TEST_F(Documentos, PrintValuesOfTheAppeal)
{
    testing_support::MessageRecorder rec;
    auto d = Crear(DKDOC::kRecurso);
    ventana.alMostrar = [&](DocumentFrame& doc) {
        vb::Collection datos = Datos(doc);
        vb::Collection& i = Instancia(doc, datos);
        // For printing, " s " counts as marked, unlike in booActoRecurrido, where a lower-case s
        // is no mark. S and X both become "X", while N and an unset mark become empty.
        Poner(doc, i, QStringLiteral("RECU_LIQ_ING_DEV"), QStringLiteral(" s "));
        Poner(doc, i, QStringLiteral("RECU_PROV_APRE"), QStringLiteral("X"));
        Poner(doc, i, QStringLiteral("RECU_EMBARGOS"), QStringLiteral("N"));
        Poner(doc, i, QStringLiteral("RECU_SEGURO"), QStringLiteral("S"));
        Poner(doc, i, QStringLiteral("RECU_PERIODO"), QStringLiteral("6"));
        Poner(doc, i, QStringLiteral("RECU_CONC_IMP"),
              L("IVA - Declaración recapitulativa de operaciones intracomunitarias"));
        // The values are calculated in place: the instance inside datos is overwritten, so i shows
        // the printed texts afterwards and no longer what was entered.
        doc.ObtenerValoresCalculados(datos, QStringLiteral("E"));
        QStringList marcas;
        for (const char* m : {"RECU_LIQ_ING_DEV", "RECU_PROV_APRE", "RECU_EMBARGOS", "RECU_VALORACION", "RECU_SEGURO"})
            marcas << Leer(doc, i, L(m));
        EXPECT_EQ(marcas, (QStringList{"X", "", "", "", "X"}));
        // The description follows the print language and not the one the window was opened with:
        // shown in "C" but printed in "E", period 6 reads URTARRILA.
        EXPECT_EQ(Leer(doc, i, QStringLiteral("RECU_PER_DES")), QStringLiteral("URTARRILA"));
        EXPECT_EQ(Leer(doc, i, QStringLiteral("RECU_CONC_IMP")),
                  L("BEZa - Erkidego barruko eragiketen laburpen-aitorpena"));
        EXPECT_EQ(Leer(doc, i, QStringLiteral("RECU_ORGANO")), QString()); // model 349, empty organ
    };
    Mostrar(*d, QStringLiteral("C"), QStringLiteral("349"));
    EXPECT_EQ(ventana.mostradas, 1);

    // The model the appeal was shown with decides whether the typed organ stays.
    for (const char* modelo : {"200", "220"}) {
        SCOPED_TRACE(modelo);
        for (const char* liq : {"N", "S"}) {
            // A new document is shown for each combination because the model is fixed when the
            // document is shown and cannot be changed from inside the window.
            ventana.alMostrar = [&](DocumentFrame& doc) {
                vb::Collection datos = Datos(doc);
                vb::Collection& i = Instancia(doc, datos);
                Poner(doc, i, QStringLiteral("RECU_LIQ_ING_DEV"), L(liq));
                Poner(doc, i, QStringLiteral("RECU_ORGANO"), L("Mi órgano"));
                doc.ObtenerValoresCalculados(datos, QStringLiteral("C"));
                // With these two models the typed organ survives as long as RECU_LIQ_ING_DEV is N;
                // with S the catalogue's description replaces it.
                EXPECT_EQ(Leer(doc, i, QStringLiteral("RECU_ORGANO")),
                          *liq == 'S' ? doc.objPeriodo->strDescripcionOrgano(QStringLiteral("C")) : L("Mi órgano"))
                    << liq;
            };
            auto otro = Crear(DKDOC::kRecurso);
            Mostrar(*otro, QStringLiteral("C"), L(modelo));
        }
    }
    ventana.alMostrar = [&](DocumentFrame& doc) {
        vb::Collection datos = Datos(doc);
        vb::Collection& i = Instancia(doc, datos);
        // No act is marked here, yet the typed organ is replaced, so for model 349 the mark is not
        // what decides.
        Poner(doc, i, QStringLiteral("RECU_ORGANO"), L("Mi órgano"));
        doc.ObtenerValoresCalculados(datos, QStringLiteral("C"));
        EXPECT_EQ(Leer(doc, i, QStringLiteral("RECU_ORGANO")),
                  doc.objPeriodo->strDescripcionOrgano(QStringLiteral("C")));
    };
    auto tercero = Crear(DKDOC::kRecurso);
    Mostrar(*tercero, QStringLiteral("C"), QStringLiteral("349"));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Documentos, PrintValuesOfTheRequirementAndTheWrit)
{
    testing_support::MessageRecorder rec;
    for (const DocumentKind* t : {&DKDOC::kRequerimiento, &DKDOC::kRectificacion}) {
        SCOPED_TRACE(t->codigo);
        const QString p = L(t->prefijo);
        // The concept is translated into the print language whichever language it was entered in:
        // a Basque text printed in "C" comes out in Spanish, and the reverse for "E". A concept or
        // a period that is not known, such as "Desconocido" or 99, prints as empty.
        const struct {
            const char *idioma, *periodo, *concepto, *organo, *perDes, *conceptoImpreso;
        } casos[] = {
            {"C", "2", "BEZa - Erkidego barruko eragiketen laburpen-aitorpena", "", "PRIMER TRIMESTRE",
             "IVA - Declaración recapitulativa de operaciones intracomunitarias"},
            {"E", "6", "IVA - Declaración recapitulativa de operaciones intracomunitarias", "Otro", "URTARRILA",
             "BEZa - Erkidego barruko eragiketen laburpen-aitorpena"},
            {"E", "99", "Desconocido", "", "", ""},
        };
        ventana.alMostrar = [&](DocumentFrame& doc) {
            for (const auto& c : casos) {
                SCOPED_TRACE(c.periodo);
                // Fresh data for each case keep the calculated texts of one from becoming the
                // input of the next.
                vb::Collection datos = Datos(doc);
                vb::Collection& i = Instancia(doc, datos);
                Poner(doc, i, p + QStringLiteral("PERIODO"), L(c.periodo));
                Poner(doc, i, p + QStringLiteral("CONC_IMP"), L(c.concepto));
                Poner(doc, i, p + QStringLiteral("ORGANO"), L(c.organo));
                doc.ObtenerValoresCalculados(datos, L(c.idioma));
                EXPECT_EQ(Leer(doc, i, p + QStringLiteral("PER_DES")), L(c.perDes));
                EXPECT_EQ(Leer(doc, i, p + QStringLiteral("CONC_IMP")), L(c.conceptoImpreso));
                // Always the catalogue's organ.
                EXPECT_EQ(Leer(doc, i, p + QStringLiteral("ORGANO")),
                          doc.objPeriodo->strDescripcionOrgano(L(c.idioma)));
            }
        };
        auto d = Crear(*t);
        Mostrar(*d);
        EXPECT_EQ(ventana.mostradas, 1);
        // The record is shared by both passes, so the counter goes back to zero for the next
        // document to be counted as one.
        ventana.mostradas = 0;
    }
    // The unknown period and concept must also pass without a box: printing leaves them empty and
    // does not interrupt the user.
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
