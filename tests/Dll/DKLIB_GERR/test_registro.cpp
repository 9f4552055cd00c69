/*
 * Exercises an error record's three ways of becoming text: one message (strMsgBox), separate parts
 * (ObtenerPartesError) and a flat set of properties (objPropiedades). The tests add an error to
 * the fixture's list, take the record back from colErrores, and hand it a catalogue and a language
 * code. The texts depend on the catalogue given to the call, not on the one in use when the error
 * was added, so a record can be read against an empty catalogue. Failed lookups show message
 * boxes, which must be announced to a MessageRecorder before the call that raises them.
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

class RegistroError : public ConLista {
protected:
    // Adds one error at object index 0 and hands back the record the list made for it. The record
    // is taken from the end of colErrores, which counts from 1, so Item(Count()) is the newest one
    // however many a test has already added.
    std::shared_ptr<clsRegError> Registro(int32_t codigo, const char* objeto, const char* campo,
                                          const char* complementario = "", bool sinMay = false)
    {
        OpcionesError o;
        o.strTextoComplementario = QString::fromUtf8(complementario);
        o.booTxtComp_SinMay = sinMay;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a failed add the method still goes on to read the last record.
        EXPECT_TRUE(lista->booAgregarError(codigo, QString::fromUtf8(objeto), 0, QString::fromUtf8(campo), o));
        return vb::ToObjectAs<clsRegError>(lista->colErrores->Item(lista->colErrores->Count()));
    }
};

} // namespace

TEST_F(RegistroError, MessageTextAndParts)
{
    // The first five members go to Registro, idioma goes to both reading methods, and the rest are
    // the expected results.
    struct Caso {
        int32_t codigo;
        const char* objeto;
        const char* campo;
        const char* complementario;
        bool sinMay;
        const char* idioma;
        // A named field gives two parts split by a bare carriage return, as in "Campo: NIF\rNIF
        // incorrecto". A field starting with $ gives one line, its label chosen by the field:
        // "Aviso: " for $AVISO and "Error: " for $GENERAL.
        const char* texto;       // strMsgBox
        // The field's own name and not its description: the Basque row shows IFZ to the user but
        // hands back NIF. Fields starting with $ leave the caller's text as it was.
        const char* campoSalida; // p_strCampo after strMsgBox (starts as "PREVIO")
        const char* desCampo;    // ObtenerPartesError
        const char* desError;
        // Follows the error code and stays in Spanish for Basque rows. kNifIncorrecto is GRAVE
        // even when reported on $AVISO.
        const char* tipo;
    } casos[] = {
        {kNifIncorrecto, "DECLARANTE", "NIF", "", false, "C", "Campo: NIF\rNIF incorrecto", "NIF", "NIF",
         "NIF incorrecto", "GRAVE"},
        {kNifIncorrecto, "DECLARANTE", "NIF", "", false, "E", "Eremua: IFZ\rIFZ okerra", "NIF", "IFZ", "IFZ okerra",
         "GRAVE"},
        {kAvisoDiez, "DECLARANTE", "$AVISO", "", false, "C", "Aviso: Aviso diez", "PREVIO", "", "Aviso diez", "AVISO"},
        {kAvisoDiez, "DECLARANTE", "$AVISO", "", false, "E", "Oharra: Hamar oharra", "PREVIO", "", "Hamar oharra",
         "AVISO"},
        {kFaltaNombre, "DECLARANTE", "$GENERAL", "", false, "C", "Error: Falta el nombre", "PREVIO", "",
         "Falta el nombre", "GRAVE"},
        {kFaltaNombre, "DECLARANTE", "$GENERAL", "", false, "E", "Akatsa: Izena falta da", "PREVIO", "",
         "Izena falta da", "GRAVE"},
        // The label follows the field, not the severity.
        {kNifIncorrecto, "DECLARANTE", "$AVISO", "", false, "C", "Aviso: NIF incorrecto", "PREVIO", "",
         "NIF incorrecto", "GRAVE"},
        {kAvisoVeinte, "OPERACION", "$GENERAL", "", false, "C", "Error: Aviso veinte", "PREVIO", "", "Aviso veinte",
         "AVISO"},
        {kMensaje, "OPERACION", "CLAVE", "", false, "E", "Eremua: Gakoa\rHogeita hamar mezua", "CLAVE", "Gakoa",
         "Hogeita hamar mezua", "MENSAJE"},
        {kEjercicio, "OPERACION", "IMPORTE", "", false, "E", "Eremua: Zenbatekoa\r2013 ekitaldia okerra", "IMPORTE",
         "Zenbatekoa", "2013 ekitaldia okerra", "GRAVE"},
        // Complementary text, upper-cased unless asked otherwise.
        {kNifIncorrecto, "DECLARANTE", "NIF", " b12 x ", false, "C", "Campo: NIF\rNIF incorrecto. B12 X", "NIF", "NIF",
         "NIF incorrecto. B12 X", "GRAVE"},
        {kNifIncorrecto, "DECLARANTE", "NIF", " b12 x ", true, "E", "Eremua: IFZ\rIFZ okerra. b12 x", "NIF", "IFZ",
         "IFZ okerra. b12 x", "GRAVE"},
        {kFaltaNombre, "DECLARANTE", "$GENERAL", "Fila 9", true, "C", "Error: Falta el nombre. Fila 9", "PREVIO", "",
         "Falta el nombre. Fila 9", "GRAVE"},
        // Any language other than "E" is Spanish.
        {kNifIncorrecto, "DECLARANTE", "NIF", "", false, "", "Campo: NIF\rNIF incorrecto", "NIF", "NIF",
         "NIF incorrecto", "GRAVE"},
        {kNifIncorrecto, "DECLARANTE", "NIF", "", false, "X", "Campo: NIF\rNIF incorrecto", "NIF", "NIF",
         "NIF incorrecto", "GRAVE"},
        {kNifIncorrecto, "DECLARANTE", "NIF", "", false, "e", "Campo: NIF\rNIF incorrecto", "NIF", "NIF",
         "NIF incorrecto", "GRAVE"},
    };
    // The cases share one list, which grows by a record per row. This works because Registro reads
    // the newest record and not a fixed position.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // The complementary text is trimmed and joined with a full stop and a blank: " b12 x "
        // ends the message as ". B12 X", or as ". b12 x" when sinMay is true.
        auto r = Registro(c.codigo, c.objeto, c.campo, c.complementario, c.sinMay);
        // A null record has to end the test here, because the lines below dereference it.
        ASSERT_TRUE(r);
        QString campo = QStringLiteral("PREVIO");
        EXPECT_EQ(r->strMsgBox(*gestor, QString::fromUtf8(c.idioma), campo), QString::fromUtf8(c.texto));
        EXPECT_EQ(campo, QString::fromUtf8(c.campoSalida));
        // Starts with a value so that the rows expecting an empty field description prove that
        // ObtenerPartesError clears it, unlike strMsgBox, which leaves its own argument alone for
        // such fields.
        QString desCampo = QStringLiteral("x"), desError, tipo;
        r->ObtenerPartesError(*gestor, QString::fromUtf8(c.idioma), desCampo, desError, tipo);
        EXPECT_EQ(desCampo, QString::fromUtf8(c.desCampo));
        EXPECT_EQ(desError, QString::fromUtf8(c.desError));
        EXPECT_EQ(tipo, QString::fromUtf8(c.tipo));
    }
}

TEST_F(RegistroError, AFieldPartSetToNoneReadsAsABlankField)
{
    auto r = Registro(kNifIncorrecto, "DECLARANTE", "NIF");
    // Dropping the part does not turn the record into a generic one. The message keeps the "Campo:
    // " label and the carriage return with nothing between them, and the output argument stays
    // untouched because there is no name to hand back.
    r->objCampo = nullptr;
    QString campo = QStringLiteral("PREVIO");
    EXPECT_EQ(r->strMsgBox(*gestor, QStringLiteral("C"), campo), QStringLiteral("Campo: \rNIF incorrecto"));
    EXPECT_EQ(campo, QStringLiteral("PREVIO"));
}

TEST_F(RegistroError, ACatalogueWithoutTheCodeGivesAnEmptyText)
{
    // A generic field needs no field lookup, so the missing code is the only failure. With NIF the
    // same empty catalogue would raise two more boxes, as the next test shows.
    auto r = Registro(kNifIncorrecto, "DECLARANTE", "$GENERAL");
    auto vacio = clsGestorErrores::New();
    MessageRecorder rec;
    // Two boxes are due for one missing code: first the catalogue's own, then one titled with the
    // record's method that was asking.
    rec.Expect(QStringLiteral("No existe el error con código 1 en la tabla de errores "), vb::vbOK,
               QStringLiteral("Propiedad Obtener Error"))
        .Expect(QString(), vb::vbOK, QStringLiteral("strMsgBox"));
    EXPECT_EQ(r->strMsgBox(*vacio, QStringLiteral("C")), QString());
    // Settles the boxes of strMsgBox before those of ObtenerPartesError are queued, so a missing
    // one is reported against the right call.
    rec.VerifyAllShown();
    rec.Expect(QStringLiteral("No existe el error con código 1"), vb::vbOK, QStringLiteral("Propiedad Obtener Error"))
        .Expect(QString(), vb::vbOK, QStringLiteral("ObtenerPartesError"));
    QString desCampo, desError, tipo;
    r->ObtenerPartesError(*vacio, QStringLiteral("C"), desCampo, desError, tipo);
    // The joined text is empty only if all three parts are.
    EXPECT_EQ(desCampo + desError + tipo, QString());
}

TEST_F(RegistroError, AFieldWithoutDefinitionStillHandsBackItsName)
{
    // The text is empty after the boxes, but the field name reaches the caller, as it would for a
    // field the catalogue describes.
    auto vacio = clsGestorErrores::New();
    struct Caso {
        const char* nombre;
        const char* campo; // the record's field, as a caller may rewrite it
        // A plain pointer without ownership; the fixture's gestor and the local vacio both outlive
        // the loop.
        const clsGestorErrores* catalogo;
        // Runs in parallel with titulos: entry i of both describes the same box, so the two lists
        // need equal lengths.
        QStringList avisos; // text parts of the boxes, in order
        QStringList titulos;
    } casos[] = {
        {"a field the object lacks",
         "FAX",
         gestor.get(),
         {"No existe el campo FAX en el objeto DECLARANTE", ""},
         {"Propiedad Obtener Campo", "strMsgBox"}},
        {"a catalogue without code or object",
         "NIF",
         vacio.get(),
         {"No existe el error con código 1", "", "No existe el objeto DECLARANTE", ""},
         {"Propiedad Obtener Error", "strMsgBox", "Propiedad Obtener Objeto", "strMsgBox"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto r = Registro(kNifIncorrecto, "DECLARANTE", "NIF");
        // Changed once the record is in the list, so booAgregarError has only seen the valid NIF
        // and the unknown name first matters in strMsgBox.
        r->objCampo->strNombre = QString::fromUtf8(c.campo);
        MessageRecorder rec;
        // Queued in the order they appear. In the second case the failed error lookup does not
        // stop the method: it goes on to look up the object and so raises four boxes.
        for (int i = 0; i < c.avisos.size(); ++i)
            rec.Expect(c.avisos[i], vb::vbOK, c.titulos[i]);
        QString campo = QStringLiteral("PREVIO");
        EXPECT_EQ(r->strMsgBox(*c.catalogo, QStringLiteral("C"), campo), QString());
        rec.VerifyAllShown();
        // The name comes from the record and not from the catalogue, so it arrives even when the
        // lookup fails. Only a record without a field part leaves PREVIO in place.
        EXPECT_EQ(campo, QString::fromUtf8(c.campo));
    }
}

TEST_F(RegistroError, FlattenedProperties)
{
    auto valores = vb::Collection::New();
    OpcionesError o;
    o.strCampoAdicional = QStringLiteral("nombre");
    o.lngNdxCampo = 2;
    o.lngNdxCampoAdicional = 3;
    o.strValorCampo = QStringLiteral("b12");
    o.strValorCampoAdicional = QStringLiteral("peña");
    o.strTextoComplementario = QStringLiteral("comp");
    o.colValoresAdicionales = valores;
    // Names and values go in as lower case and are expected back in upper case, including the
    // non-ASCII "peña" as "PEÑA".
    ASSERT_TRUE(lista->booAgregarError(kEjercicio, QStringLiteral("declarante"), 6, QStringLiteral("telefono"), o));
    auto r = vb::ToObjectAs<clsRegError>(lista->colErrores->Item(1));

    auto p = r->objPropiedades(*gestor, QStringLiteral("E"));
    ASSERT_TRUE(p);
    // Indexes are numbers when the error is added but text here, so 6, 2 and 3 come back as "6",
    // "2" and "3".
    const std::pair<QString, QString> textos[] = {
        {p->strObjeto_Nombre, "DECLARANTE"},
        {p->strObjeto_Descripcion, "Aitorlea 2013"},
        {p->strObjeto_Index, "6"},
        {p->strCampo_Nombre, "TELEFONO"},
        {p->strCampo_Index, "2"},
        {p->strCampo_Descripcion, "Telefonoa"},
        {p->strCampo_Valor, "B12"},
        {p->strCampoAdicional_Nombre, "NOMBRE"},
        {p->strCampoAdicional_Index, "3"},
        {p->strCampoAdicional_Descripcion, "Izena"},
        {p->strCampoAdicional_Valor, "PEÑA"},
        {p->strError_Tipo, "GRAVE"},
        {p->strError_Descripcion, "2013 ekitaldia okerra"},
        {p->strTextoComplementario, "COMP"},
    };
    for (const auto& [valor, esperado] : textos)
        EXPECT_EQ(valor, esperado);
    EXPECT_EQ(p->strError_Codigo, kEjercicio);
    // Compares pointers, so the properties must carry the caller's own collection and not a copy
    // with equal contents.
    EXPECT_EQ(p->colValoresAdicionales, valores);

    // Without an additional field and on a generic field; Spanish; field descriptions keep their marks.
    auto s = Registro(kFaltaNombre, "DECLARANTE", "$GENERAL")->objPropiedades(*gestor, QStringLiteral("C"));
    EXPECT_EQ(s->strObjeto_Descripcion, QStringLiteral("Declarante 2013"));
    EXPECT_EQ(s->strCampo_Nombre, QStringLiteral("$GENERAL"));
    EXPECT_EQ(s->strCampo_Descripcion, QString());
    EXPECT_EQ(s->strCampoAdicional_Nombre + s->strCampoAdicional_Valor + s->strCampoAdicional_Descripcion, QString());
    // An absent additional field has empty texts, but its index is still "0", so the index alone
    // cannot tell whether there is one.
    EXPECT_EQ(s->strCampoAdicional_Index, QStringLiteral("0"));
    // The object's description above shows the year 2013, while this field's description still
    // holds the raw {$EJERCICIO$} mark.
    auto t = Registro(kFaltaNombre, "DECLARANTE", "TELEFONO")->objPropiedades(*gestor, QStringLiteral("C"));
    EXPECT_EQ(t->strCampo_Descripcion, QStringLiteral("Teléfono {$EJERCICIO$}"));
}
