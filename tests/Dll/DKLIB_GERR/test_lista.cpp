/*
 * Exercises the error list itself: registering records against a catalogue, finding the first of a
 * type, counting, listing, limiting and removing them. Registration normalises the texts, checks
 * them against the catalogue and stores a record, and the later queries read those records by
 * position, counted from 1. Two kinds of count are compared: those that walk the list with a
 * catalogue passed in, and the "Rapida" ones kept up to date as records come and go. Failures show
 * up as message boxes plus a false, null or empty result, so the recorder must be told of a box
 * before the call that raises it.
 */
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "ErrorCatalogFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace DKLIB_GERR;
using namespace catalogo_prueba;
using testing_support::MessageRecorder;

namespace {

// Adds shortcuts for filling the inherited list and reading back its records. Both work on
// whatever lista points to at that moment, so a test may replace the list between cases.
class ListaErrores : public ConLista {
protected:
    // Registers the records in order, all with object index 0 and the same mostrar setting. A
    // failed ASSERT_TRUE leaves only this helper, not the test that called it, so the test goes on
    // with a shorter list.
    void Registrar(const QList<Alta>& altas, bool mostrar = true)
    {
        OpcionesError o;
        o.booMostrar = mostrar;
        for (const Alta& a : altas)
            ASSERT_TRUE(lista->booAgregarError(a.codigo, QString::fromUtf8(a.objeto), 0, QString::fromUtf8(a.campo), o))
                << a.codigo << " " << a.objeto << " " << a.campo;
    }
    // Returns the stored record itself, not a copy, so comparing it with a query's result checks
    // that both are the same object. Positions start at 1 and follow the order of registration.
    std::shared_ptr<clsRegError> En(int posicion) const
    {
        return vb::ToObjectAs<clsRegError>(lista->colErrores->Item(posicion));
    }
};

} // namespace

// Unknown codes, objects and fields are each refused with a box of their own. The generic fields
// $GENERAL and $AVISO are accepted as the main field of an object, but $GENERAL is refused as the
// additional field. A blank field is trimmed to nothing, which is why its box has two spaces after
// "campo".
TEST_F(ListaErrores, RegistrationChecksTheCatalogueAndNormalisesTheCallersTexts)
{
    struct Caso {
        int32_t codigo;
        const char* objeto;
        const char* campo;
        const char* adicional;
        const char* caja; // the catalogue's box, or "" when the registration passes
    } casos[] = {
        {kNifIncorrecto, " declarante ", " nif ", "", ""},
        {99, "declarante", "nif", "", "No existe el error con código 99 en la tabla de errores LISTA_ERRORES"},
        {kNifIncorrecto, "nadie", "nif", "", "No existe el objeto NADIE en la tabla de objetos OBJETOS"},
        {kNifIncorrecto, "declarante", "importe", "", "No existe el campo IMPORTE en el objeto DECLARANTE"},
        {kNifIncorrecto, "declarante", "   ", "", "No existe el campo  en el objeto DECLARANTE"},
        {kNifIncorrecto, "declarante", " $general", "", ""},
        {kAvisoDiez, "operacion", "$Aviso ", "", ""},
        {kNifIncorrecto, "declarante", "$GENERAL", " clave ", "No existe el campo CLAVE en el objeto DECLARANTE"},
        {kNifIncorrecto, "declarante", "nif", "$general", "No existe el campo $GENERAL en el objeto DECLARANTE"},
        {kNifIncorrecto, "declarante", "nif", " nombre", ""},
    };
    // Running total over all the rows, as they share one list. Four of the ten rows pass, so it
    // ends at 4.
    int esperados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        MessageRecorder rec;
        const bool pasa = !*c.caja;
        if (!pasa)
            rec.Expect(QString::fromUtf8(c.caja), vb::vbOK);
        // Named variables rather than temporaries, because the call writes the normalised texts
        // back into them.
        QString objeto = QString::fromUtf8(c.objeto);
        QString campo = QString::fromUtf8(c.campo);
        OpcionesError o;
        o.strCampoAdicional = QString::fromUtf8(c.adicional);
        // Options go in by pointer here so that the normalised additional field can be read back
        // from o.
        EXPECT_EQ(lista->booAgregarError(c.codigo, objeto, 0, campo, &o), pasa);
        EXPECT_EQ(rec.Count(), pasa ? 0 : 1);
        if (!pasa) {
            EXPECT_EQ(rec.Last().text, QString::fromUtf8(c.caja));
        }
        // The caller's variables come back trimmed and upper case whatever the outcome.
        EXPECT_EQ(objeto, QString::fromUtf8(c.objeto).trimmed().toUpper());
        EXPECT_EQ(campo, QString::fromUtf8(c.campo).trimmed().toUpper());
        if (QString::fromUtf8(c.adicional).trimmed().size()) {
            EXPECT_EQ(o.strCampoAdicional, QString::fromUtf8(c.adicional).trimmed().toUpper());
        }
        // Adds 1 for a row that passes and 0 for one that is refused; a refused registration must
        // leave the list as it was.
        esperados += pasa;
        EXPECT_EQ(lista->lngNumElementosRegistrados(), esperados);
    }
    // None of the rows registers a plain message, so grave errors and warnings together make up
    // the total: 3 + 1 = 4.
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida() + lista->lng_NumAvisos_Rapida(), esperados);
}

TEST_F(ListaErrores, TheRecordHoldsWhatWasRegistered)
{
    auto valores = vb::Collection::New();
    valores->Add(QStringLiteral("x"), QStringLiteral("CLAVE"));
    OpcionesError o;
    o.strCampoAdicional = QStringLiteral(" nombre ");
    o.lngNdxCampo = 4;
    o.lngNdxCampoAdicional = 5;
    o.strValorCampo = QStringLiteral(" b1234 ");
    // The accented letter checks that upper-casing goes beyond ASCII: " peña " must become "PEÑA".
    o.strValorCampoAdicional = QStringLiteral(" peña ");
    o.strTextoComplementario = QStringLiteral("  fila 3 ");
    o.colValoresAdicionales = valores;
    QString objeto = QStringLiteral("declarante");
    QString campo = QStringLiteral("nif");
    // The option texts are normalised in the caller's o as well as in the record, so both are
    // checked below.
    ASSERT_TRUE(lista->booAgregarError(kNifIncorrecto, objeto, 7, campo, &o));
    EXPECT_EQ(o.strValorCampo, QStringLiteral("B1234"));
    EXPECT_EQ(o.strValorCampoAdicional, QStringLiteral("PEÑA"));
    EXPECT_EQ(o.strTextoComplementario, QStringLiteral("FILA 3"));

    auto r = En(1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lngCodigo, kNifIncorrecto);
    EXPECT_EQ(r->strObjeto, QStringLiteral("DECLARANTE"));
    EXPECT_EQ(r->lngObjetoNdx, 7);
    EXPECT_EQ(r->objCampo->strNombre, QStringLiteral("NIF"));
    EXPECT_EQ(r->objCampo->lngNdx, 4);
    EXPECT_EQ(r->objCampo->strValor, QStringLiteral("B1234"));
    EXPECT_EQ(r->objCampoAdicional->strNombre, QStringLiteral("NOMBRE"));
    EXPECT_EQ(r->objCampoAdicional->lngNdx, 5);
    EXPECT_EQ(r->objCampoAdicional->strValor, QStringLiteral("PEÑA"));
    EXPECT_EQ(r->strTextoComplementario, QStringLiteral("FILA 3"));
    EXPECT_TRUE(r->booMostrar);
    EXPECT_EQ(r->colValoresAdicionales, valores); // the caller's own collection

    // Keep-case complementary text; blank optional texts are left as they were.
    OpcionesError k;
    // The flag stops only the upper-casing; the outer spaces are still trimmed.
    k.strTextoComplementario = QStringLiteral(" Fila 4 ");
    k.booTxtComp_SinMay = true;
    k.strValorCampo = QStringLiteral("   ");
    ASSERT_TRUE(lista->booAgregarError(kFaltaNombre, objeto, 0, QStringLiteral("$GENERAL"), k));
    EXPECT_EQ(En(2)->strTextoComplementario, QStringLiteral("Fila 4"));
    // The additional field object exists even when none was given, with an empty name, so it can
    // be read without a null check.
    EXPECT_EQ(En(2)->objCampoAdicional->strNombre, QString());
    // Likewise, a caller that passes no collection gets an empty one in the record rather than
    // null.
    ASSERT_TRUE(En(2)->colValoresAdicionales);
    EXPECT_EQ(En(2)->colValoresAdicionales->Count(), 0);
    // A null options pointer is accepted and the record is registered without options.
    OpcionesError* ninguna = nullptr;
    ASSERT_TRUE(lista->booAgregarError(kFaltaNombre, objeto, 0, campo, ninguna));
}

TEST_F(ListaErrores, AListMadeDirectlyHasAnEmptyCatalogue)
{
    // Built without a catalogue's objCrearListaErrores, so no code is known yet and even a valid
    // one is refused. The table name at the end of the box is empty too.
    clsListaErrores suelta;
    MessageRecorder rec;
    rec.Expect(QStringLiteral("No existe el error con código 1 en la tabla de errores "), vb::vbOK,
               QStringLiteral("Propiedad Obtener Error"));
    EXPECT_FALSE(suelta.booAgregarError(kNifIncorrecto, QStringLiteral("DECLARANTE"), 0, QStringLiteral("NIF")));
    // The catalogue is consulted at each registration, so the same call passes as soon as a loaded
    // one is assigned.
    suelta.objGestorErrores = gestor;
    EXPECT_TRUE(suelta.booAgregarError(kNifIncorrecto, QStringLiteral("DECLARANTE"), 0, QStringLiteral("NIF")));
    // With no catalogue at all, registration must still return false after a box rather than fail
    // on the null pointer.
    suelta.objGestorErrores = nullptr;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Existe Error"));
    EXPECT_FALSE(suelta.booAgregarError(kNifIncorrecto, QStringLiteral("DECLARANTE"), 0, QStringLiteral("NIF")));
    // Of the three attempts, only the one made with the loaded catalogue left a record.
    EXPECT_EQ(suelta.lngNumErrores(), 1);
}

// Candidates are compared by object order, then field order, then error order, and a full tie goes
// to the earlier registration. For example, NOMBRE registered first and NIF second gives record 2,
// because NIF has the lower field order. Generic fields come after the real fields of the same
// object. Only records whose stored type is exactly GRAVE take part.
TEST_F(ListaErrores, FirstGraveErrorByObjectThenFieldThenErrorOrder)
{
    struct Caso {
        const char* nombre;
        QList<Alta> altas;
        int primero; // position of the first grave error
    } casos[] = {
        {"lower field order wins though registered later",
         {{kNifIncorrecto, "DECLARANTE", "NOMBRE"}, {kNifIncorrecto, "DECLARANTE", "NIF"}},
         2},
        {"same field: lower error order",
         {{kNifIncorrecto, "DECLARANTE", "NIF"}, {kFaltaNombre, "DECLARANTE", "NIF"}},
         2},
        {"same field and error: the earlier",
         {{kFaltaNombre, "DECLARANTE", "NIF"}, {kFaltaNombre, "DECLARANTE", "NIF"}},
         1},
        {"lower object order first",
         {{kFaltaNombre, "OPERACION", "IMPORTE"}, {kEjercicio, "DECLARANTE", "TELEFONO"}},
         2},
        {"equal object orders: the earlier object",
         {{kEjercicio, "RECTIFICACION", "IMPORTE"}, {kFaltaNombre, "OPERACION", "IMPORTE"}},
         1},
        {"$GENERAL after a real field",
         {{kFaltaNombre, "DECLARANTE", "$GENERAL"}, {kEjercicio, "DECLARANTE", "TELEFONO"}},
         2},
        {"$AVISO after a real field",
         {{kFaltaNombre, "DECLARANTE", "$AVISO"}, {kEjercicio, "DECLARANTE", "TELEFONO"}},
         2},
        {"generic fields among themselves: error order",
         {{kNifIncorrecto, "DECLARANTE", "$AVISO"}, {kFaltaNombre, "DECLARANTE", "$GENERAL"}},
         1},
        {"warnings and messages do not count",
         {{kAvisoDiez, "DECLARANTE", "NIF"}, {kMensaje, "DECLARANTE", "NIF"}, {kEjercicio, "OPERACION", "CLAVE"}},
         3},
        {"a type stored as ' grave ' is no GRAVE record",
         {{kGraveMinusculas, "DECLARANTE", "NIF"}, {kEjercicio, "OPERACION", "CLAVE"}},
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Positions in altas match those in the list only if the list starts empty, so each case
        // gets a new one.
        lista = gestor->objCrearListaErrores();
        Registrar(c.altas);
        EXPECT_EQ(lista->objPrimerError(), En(c.primero));
        QString campo;
        // The text must be the one that the chosen record builds for itself with the same
        // catalogue and language.
        EXPECT_EQ(lista->strMensajePrimerError(*gestor, QStringLiteral("C")),
                  En(c.primero)->strMsgBox(*gestor, "C", campo));
    }
}

TEST_F(ListaErrores, FirstWarningAndFirstMessage)
{
    // Record 1 wins among the warnings because NIF comes before NOMBRE in field order, as in the
    // grave error cases. Among the messages, which share object and code, the result is record 4
    // and not the earlier 3.
    Registrar({{kAvisoVeinte, "DECLARANTE", "NIF"},
               {kAvisoDiez, "DECLARANTE", "NOMBRE"},
               {kMensaje, "OPERACION", "CLAVE"},
               {kMensaje, "OPERACION", "IMPORTE"}});
    EXPECT_EQ(lista->objPrimerAviso(), En(1));
    EXPECT_EQ(lista->objPrimerMensaje(), En(4));
    // The language changes both the field line and the error text.
    EXPECT_EQ(lista->strMensajePrimerAviso(*gestor, QStringLiteral("E")), QStringLiteral("Eremua: IFZ\rHogei oharra"));
    MessageRecorder rec;
    // Looking for a grave error where there is none shows this box and returns null. The message
    // text for it then comes back empty.
    rec.Expect(QStringLiteral("No se pudo encontrar ningún registro del tipo 'GRAVE' en la lista de errores."),
               vb::vbOK, QStringLiteral("DKLIB_GERR"));
    EXPECT_FALSE(lista->objPrimerError());
    EXPECT_EQ(lista->strMensajePrimerError(*gestor, QStringLiteral("C")), QString());
}

// The three searches differ when nothing is found: objPrimerAviso returns null silently, while
// objPrimerError and objPrimerMensaje also show a box. The presence tests show none.
TEST_F(ListaErrores, AnEmptyList)
{
    MessageRecorder rec;
    EXPECT_FALSE(lista->booHayErroresGraves());
    EXPECT_FALSE(lista->booHayAvisos());
    EXPECT_FALSE(lista->booHayMensajes());
    EXPECT_FALSE(lista->objPrimerAviso());
    EXPECT_EQ(rec.Count(), 0);
    rec.Expect(QStringLiteral("No se pudo encontrar ningún registro del tipo 'GRAVE' en la lista de errores."),
               vb::vbOK, QStringLiteral("DKLIB_GERR"))
        .Expect(QStringLiteral("No se pudo encontrar ningún registro del tipo 'MENSAJE' en la lista de errores."),
                vb::vbOK, QStringLiteral("DKLIB_GERR"));
    EXPECT_FALSE(lista->objPrimerError());
    EXPECT_FALSE(lista->objPrimerMensaje());
    rec.VerifyAllShown();
    EXPECT_EQ(rec.Boxes()[0].style, vb::vbCritical);
    // Asking for the texts of an empty list adds no box, as the final count of 2 confirms.
    EXPECT_EQ(lista->strMensajePrimerError(*gestor, QStringLiteral("C")), QString());
    EXPECT_EQ(lista->strMensajePrimerAviso(*gestor, QStringLiteral("C")), QString());
    // A listing with nothing in it is an empty collection, not null; null is the result when a
    // listing fails.
    EXPECT_EQ(lista->colListadoErrores(*gestor, QStringLiteral("C"))->Count(), 0);
    EXPECT_EQ(lista->colListadoAvisos(*gestor, QStringLiteral("C"))->Count(), 0);
    EXPECT_EQ(lista->colListadoGenerico(*gestor, QStringLiteral("C"))->Count(), 0);
    EXPECT_EQ(lista->lngNumErroresGraves(*gestor) + lista->lngNumAvisos(*gestor) + lista->lngNumMensajes(*gestor), 0);
    EXPECT_EQ(lista->lngNumElementosRegistrados() + lista->lngNumElementosNoMostrados() + lista->lngNumErrores(), 0);
    // Preset to the opposite of the expected results, so that an output left unwritten is noticed.
    bool grave = true, continuar = false, enfocar = true;
    QString objeto = QStringLiteral("x"), propiedad = QStringLiteral("y");
    lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("T"), grave, continuar, enfocar, objeto, propiedad);
    EXPECT_FALSE(grave);
    EXPECT_TRUE(continuar);
    EXPECT_FALSE(enfocar);
    EXPECT_EQ(objeto, QString());
    EXPECT_EQ(propiedad, QString());
    EXPECT_EQ(rec.Count(), 2);
}

// A record above its type's limit is not stored, yet booAgregarError still returns true, so
// callers learn of it only from the flags. With a grave limit of 2, three grave errors and a
// warning leave 2 + 1 = 3 records and set the grave flag. Reaching the limit exactly does not set
// it, and a limit of 0 or -1 means no limit. Plain messages are not limited.
TEST_F(ListaErrores, LimitsAndTheirFlags)
{
    struct Caso {
        const char* nombre;
        int32_t maxErrores, maxAvisos;
        QList<int32_t> codigos;
        // Despite its name, lngNumErrores is checked against guardados, the stored records of
        // every type; the other three split that number by type.
        int guardados, graves, avisos, mensajes;
        bool demasiadosGraves, demasiadosAvisos;
    } casos[] = {
        {"one warning", 0, 1, {kAvisoDiez, kAvisoVeinte, kNifIncorrecto}, 2, 1, 1, 0, false, true},
        {"two graves", 2, 0, {kNifIncorrecto, kFaltaNombre, kEjercicio, kAvisoDiez}, 3, 2, 1, 0, true, false},
        {"three graves", 3, 3, {1, 2, 3, 1, 2, 10}, 4, 3, 1, 0, true, false},
        {"exactly at the limit", 2, 2, {1, 2, 10, 20}, 4, 2, 2, 0, false, false},
        {"messages have no limit", 1, 1, {kMensaje, kMensaje, kMensaje}, 3, 0, 0, 3, false, false},
        {"no limits", 0, -1, {1, 2, 3, 10, 20, 10}, 6, 3, 3, 0, false, false},
        {"a grave stored in lower case counts as grave",
         1,
         0,
         {kGraveMinusculas, kNifIncorrecto},
         1,
         1,
         0,
         0,
         true,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        lista = gestor->objCrearListaErrores();
        // Set before registering, since the limit is applied as each record arrives.
        lista->lngNumMax_Errores = c.maxErrores;
        lista->lngNumMax_Avisos = c.maxAvisos;
        for (int32_t codigo : c.codigos)
            EXPECT_TRUE(lista->booAgregarError(codigo, QStringLiteral("DECLARANTE"), 0, QStringLiteral("NIF")));
        EXPECT_EQ(lista->lngNumErrores(), c.guardados);
        EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), c.graves);
        EXPECT_EQ(lista->lng_NumAvisos_Rapida(), c.avisos);
        EXPECT_EQ(lista->lng_NumMensajes_Rapida(), c.mensajes);
        EXPECT_EQ(lista->booDemasiados_ErroresGraves(), c.demasiadosGraves);
        EXPECT_EQ(lista->booDemasiados_Avisos(), c.demasiadosAvisos);
    }
}

// The flag is remembered apart from the limit: reading it gives false while there is no limit, but
// does not clear it.
TEST_F(ListaErrores, AFlagStaysSetAndIsReportedWhileItsLimitHolds)
{
    lista->lngNumMax_Avisos = 1;
    // The second warning exceeds the limit of 1, so it is dropped and sets the flag.
    Registrar({{kAvisoDiez, "DECLARANTE", "NIF"}, {kAvisoVeinte, "DECLARANTE", "NIF"}});
    EXPECT_TRUE(lista->booDemasiados_Avisos());
    lista->lngNumMax_Avisos = 0;
    EXPECT_FALSE(lista->booDemasiados_Avisos());
    // A later registration is kept without the limit; the flag is still there for the next limit.
    Registrar({{kAvisoVeinte, "DECLARANTE", "NIF"}});
    EXPECT_EQ(lista->lng_NumAvisos_Rapida(), 2);
    // Only two warnings are stored, well under 5, but the flag set by the earlier drop is reported
    // again.
    lista->lngNumMax_Avisos = 5;
    EXPECT_TRUE(lista->booDemasiados_Avisos());
}

// A record registered with booMostrar false is still stored, counted, listed and found as the
// first error. The setting is only passed on, under the MOSTRAR key of the generic listing, for
// the reader to act on.
TEST_F(ListaErrores, RecordsNotToBeShown)
{
    lista->lngNumMax_Errores = 1;
    // Only the first of these two fits the limit of 1; with the warning added next, the list holds
    // two records.
    Registrar({{kNifIncorrecto, "DECLARANTE", "NIF"}, {kFaltaNombre, "DECLARANTE", "NOMBRE"}}, false);
    Registrar({{kAvisoDiez, "DECLARANTE", "NIF"}});
    // The dropped grave error is counted as not shown too.
    EXPECT_EQ(lista->lngNumElementosNoMostrados(), 2);
    EXPECT_EQ(lista->lngNumErrores(), 2);
    EXPECT_EQ(lista->colListadoErrores(*gestor, QStringLiteral("C"))->Count(), 1);
    EXPECT_EQ(lista->lngNumErroresGraves(*gestor), 1);
    EXPECT_EQ(lista->objPrimerError(), En(1));
    auto generico = lista->colListadoGenerico(*gestor, QStringLiteral("C"));
    ASSERT_EQ(generico->Count(), 2);
    EXPECT_EQ(generico->ItemCollection(1)->Item(QStringLiteral("MOSTRAR")), QVariant(false));
    EXPECT_EQ(generico->ItemCollection(2)->Item(QStringLiteral("MOSTRAR")), QVariant(true));
}

// One list is read through three listings. The grave and warning listings give one text per record
// of their type, while the generic one gives a keyed collection for every record. All of them
// follow the order of registration.
TEST_F(ListaErrores, Listings)
{
    OpcionesError o;
    o.strTextoComplementario = QStringLiteral("línea 2");
    ASSERT_TRUE(lista->booAgregarError(kNifIncorrecto, QStringLiteral("DECLARANTE"), 0, QStringLiteral("NIF"), o));
    Registrar({{kAvisoDiez, "OPERACION", "$AVISO"},
               {kMensaje, "OPERACION", "CLAVE"},
               {kFaltaNombre, "DECLARANTE", "$GENERAL"}});

    auto graves = lista->colListadoErrores(*gestor, QStringLiteral("C"));
    ASSERT_EQ(graves->Count(), 2);
    // The complementary text is upper-cased and added after the error text, separated by a point
    // and a space.
    EXPECT_EQ(graves->ItemText(1), QStringLiteral("Campo: NIF\rNIF incorrecto. LÍNEA 2"));
    EXPECT_EQ(graves->ItemText(2), QStringLiteral("Error: Falta el nombre"));
    auto avisos = lista->colListadoAvisos(*gestor, QStringLiteral("E"));
    ASSERT_EQ(avisos->Count(), 1);
    EXPECT_EQ(avisos->ItemText(1), QStringLiteral("Oharra: Hamar oharra"));

    auto generico = lista->colListadoGenerico(*gestor, QStringLiteral("C"));
    ASSERT_EQ(generico->Count(), 4);
    // MENSAJE_COMPLETO has a space where the other listings have a carriage return, so the first
    // row reads "NIF NIF": the field, then the start of the error text. On a generic field
    // DES_CAMPO is empty, but the full text keeps its "Aviso: " or "Error: " heading.
    struct Fila {
        const char *tipo, *completo, *campo, *error;
    } filas[] = {
        {"GRAVE", "Campo: NIF NIF incorrecto. LÍNEA 2", "NIF", "NIF incorrecto. LÍNEA 2"},
        {"AVISO", "Aviso: Aviso diez", "", "Aviso diez"},
        {"MENSAJE", "Campo: Clave Mensaje treinta", "Clave", "Mensaje treinta"},
        {"GRAVE", "Error: Falta el nombre", "", "Falta el nombre"},
    };
    for (int i = 0; i < 4; ++i) {
        // Collections count from 1, hence i + 1.
        auto e = generico->ItemCollection(i + 1);
        // Four texts plus the MOSTRAR value.
        EXPECT_EQ(e->Count(), 5);
        EXPECT_EQ(e->KeyAt(1), QStringLiteral("TIPO"));
        EXPECT_EQ(e->ItemText(QStringLiteral("TIPO")), QString::fromUtf8(filas[i].tipo));
        EXPECT_EQ(e->ItemText(QStringLiteral("MENSAJE_COMPLETO")), QString::fromUtf8(filas[i].completo));
        EXPECT_EQ(e->ItemText(QStringLiteral("DES_CAMPO")), QString::fromUtf8(filas[i].campo));
        EXPECT_EQ(e->ItemText(QStringLiteral("DES_ERROR")), QString::fromUtf8(filas[i].error));
    }
}

TEST_F(ListaErrores, AnotherCatalogueThatLacksACode)
{
    Registrar({{kNifIncorrecto, "DECLARANTE", "NIF"}, {kAvisoDiez, "DECLARANTE", "NIF"}});
    // A new catalogue with nothing loaded, so it knows none of the codes in the list.
    auto otro = clsGestorErrores::New();
    MessageRecorder rec;
    rec.Expect(QStringLiteral("No existe el error con código 1"), vb::vbOK, QStringLiteral("Propiedad Obtener Error"))
        .Expect(QString(), vb::vbOK, QStringLiteral("colErroresEnTexto"));
    // A single unknown code makes the whole listing fail with null, not just skip that record.
    EXPECT_FALSE(lista->colListadoErrores(*otro, QStringLiteral("C")));
    rec.VerifyAllShown();
    // A count with it counts every record whose code it lacks.
    rec.AllowAny();
    EXPECT_EQ(lista->lngNumAvisos(*otro), 2);
    // Type counts depend on the catalogue passed in, because it is where each record's code is
    // looked up; the list's own catalogue gives the true number.
    EXPECT_EQ(lista->lngNumAvisos(*gestor), 1);
}

TEST_F(ListaErrores, CountsWalkingTheListAndCountsKeptAtRegistration)
{
    // The first record's type is stored as " grave ". Both kinds of count take it as grave,
    // although the presence test below does not.
    Registrar({{kGraveMinusculas, "DECLARANTE", "NIF"},
               {kAvisoDiez, "DECLARANTE", "NIF"},
               {kMensaje, "DECLARANTE", "NIF"},
               {kMensaje, "OPERACION", "CLAVE"}});
    EXPECT_EQ(lista->lngNumErroresGraves(*gestor), 1);
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), 1);
    EXPECT_EQ(lista->lngNumAvisos(*gestor), 1);
    EXPECT_EQ(lista->lngNumMensajes(*gestor), 2);
    EXPECT_EQ(lista->lng_NumMensajes_Rapida(), 2);
    // The presence test compares the stored type exactly.
    EXPECT_FALSE(lista->booHayErroresGraves());
    // Found only because the argument has the same blanks and lower case as the stored type.
    EXPECT_TRUE(lista->booHayRegistros(QStringLiteral(" grave ")));
    EXPECT_EQ(lista->strCodigoGRAVE(), QStringLiteral("GRAVE"));
}

TEST_F(ListaErrores, RecordsByPosition)
{
    Registrar({{kNifIncorrecto, "DECLARANTE", "NIF"}, {kAvisoDiez, "OPERACION", "$AVISO"}});
    // Valid positions here are 1 and 2, so these are just below, just above and negative. Each
    // must empty the three texts and give a null properties object, without an exception.
    for (int posicion : {0, 3, -1}) {
        QString campo = QStringLiteral("a"), error = QStringLiteral("b"), tipo = QStringLiteral("c");
        lista->ObtenerPartesError(*gestor, posicion, QStringLiteral("C"), campo, error, tipo);
        EXPECT_EQ(campo + error + tipo, QString()) << posicion;
        EXPECT_FALSE(lista->objPropiedadesRegistro(posicion, *gestor, QStringLiteral("C"))) << posicion;
    }
    QString campo, error, tipo;
    lista->ObtenerPartesError(*gestor, 2, QStringLiteral("E"), campo, error, tipo);
    // A record on a generic field has no field description, but its error text and type are still
    // filled in.
    EXPECT_EQ(campo, QString());
    EXPECT_EQ(error, QStringLiteral("Hamar oharra"));
    EXPECT_EQ(tipo, QStringLiteral("AVISO"));
    auto p = lista->objPropiedadesRegistro(1, *gestor, QStringLiteral("C"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->strCampo_Descripcion, QStringLiteral("NIF"));
}

// Removal has to lower the count of the removed record's type and move later records up one
// position. Positions 0 and 5 lie outside the four records and are refused.
TEST_F(ListaErrores, RemovingARecordKeepsTheCountsRight)
{
    Registrar({{kNifIncorrecto, "DECLARANTE", "NIF"},
               {kAvisoDiez, "DECLARANTE", "NIF"},
               {kAvisoVeinte, "DECLARANTE", "NIF"},
               {kMensaje, "DECLARANTE", "NIF"}});
    EXPECT_FALSE(lista->booQuitarError(0));
    EXPECT_FALSE(lista->booQuitarError(5));
    // Takes out kAvisoDiez. The grave error stays at position 1, so the next call removes that
    // one, and kAvisoVeinte moves up from 3 to 1.
    EXPECT_TRUE(lista->booQuitarError(2));
    EXPECT_TRUE(lista->booQuitarError(1));
    EXPECT_EQ(lista->lngNumErrores(), 2);
    EXPECT_EQ(lista->lng_NumErroresGraves_Rapida(), 0);
    EXPECT_EQ(lista->lng_NumAvisos_Rapida(), 1);
    EXPECT_EQ(lista->lng_NumMensajes_Rapida(), 1);
    EXPECT_EQ(En(1)->lngCodigo, kAvisoVeinte);
    EXPECT_FALSE(lista->booHayErroresGraves());
    // With one warning left, it is asked about once.
    MessageRecorder rec;
    // Only the catalogue text is given here, without the field line and closing question that
    // GestionMensaje puts around it.
    rec.Expect(QStringLiteral("Aviso veinte"), vb::vbYes);
    bool grave, continuar, enfocar;
    QString objeto, propiedad;
    lista->GestionMensaje(QStringLiteral("C"), QStringLiteral("T"), grave, continuar, enfocar, objeto, propiedad);
    EXPECT_EQ(rec.Count(), 1);
}
