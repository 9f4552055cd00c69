// Box numbers and box tables, XML variables, copies of instances and collections of them, and the
// dump of an instance.
#include "ObjectTableFixture.h"

#include <QDir>
#include <QFile>

using namespace gobj_pruebas;
using testing_support::MessageRecorder;

namespace {

// Checks what the manager derives from an instance: tables of numbered boxes, XML placeholders,
// copies, collections of instances and a text dump. SetUp loads DECL and RARO and fills most
// properties of a DECL instance, leaving CERO at zero, so the tests share one set of known values.
// The box tests follow a value from its PARTIDA and TIPO_DATO columns to an item keyed "K_" plus
// the number. The failure cases look at the boxes announced on a MessageRecorder and also at what
// stays in the target collection, because several functions carry on after a failure.
class Partidas : public GestorObjetosTest {
protected:
    void SetUp() override
    {
        // The rows cover the ways into and out of a box table: a zero amount, box 0, a negative
        // box, a property without a box, and a date held once as text and once as a whole number.
        Cargar({
            {"DECL", 1, "NIF", "STR", {{"PARTIDA", "1"}, {"VAR_XML", " nif "}}},
            {"DECL", 2, "IMPORTE", "CUR", {{"TIPO_DATO", "IMPORTE"}, {"PARTIDA", "12"}}},
            {"DECL", 3, "CERO", "CUR", {{"TIPO_DATO", "IMPORTE"}, {"PARTIDA", "13"}}},
            {"DECL", 4, "SIN_PARTIDA", "CUR", {{"TIPO_DATO", "IMPORTE"}, {"PARTIDA", "0"}}},
            {"DECL", 5, "NEGATIVA", "LNG", {{"TIPO_DATO", "ENTERO"}, {"PARTIDA", "-5"}}},
            {"DECL", 6, "FECHA", "STR", {{"TIPO_DATO", "FECHA"}, {"PARTIDA", "14"}}},
            {"DECL", 7, "MARCA", "BOO", {{"TIPO_DATO", "LOGICO"}, {"PARTIDA", "15"}}},
            {"DECL", 8, "NUMERO", "LNG", {{"TIPO_DATO", "ENTERO"}, {"PARTIDA", "16"}, {"VAR_XML", "num"}}},
            {"DECL", 9, "FECHA_OTRA", "LNG", {{"TIPO_DATO", "FECHA"}, {"PARTIDA", "17"}}},
            {"DECL", 10, "NOMBRE", "STR", {{"VAR_XML", "Nombre"}}},
            {"RARO", 1, "UNO", "STR", {{"PARTIDA", "20"}}},
            {"RARO", 2, "FECHA", "DAT"},
            {"RARO", 3, "DOS", "LNG"},
        });
        MessageRecorder rec;
        gobj.booCrearObjeto(QStringLiteral("DECL"), inst);
        // These writes move their properties behind CERO, which is not written, so the instance is
        // no longer in definition order; the dump test depends on that difference.
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NIF"), Str("B1"), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("IMPORTE"), Cur("12.34"), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("SIN_PARTIDA"), Cur("5"), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NEGATIVA"), Lng(9), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("FECHA"), Str("25122012"), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("MARCA"), Boo(true), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NUMERO"), Lng(3), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("FECHA_OTRA"), Lng(25122012), inst);
        gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NOMBRE"), Str("Ana"), inst);
    }

    // Flattens a box table into "key:PARTIDA=VALOR" texts, so one comparison covers order, key,
    // number and value. Positions count from 1.
    static QStringList Items(const vb::Collection& tabla)
    {
        QStringList t;
        for (int i = 1; i <= tabla.Count(); ++i) {
            const vb::CollectionPtr item = tabla.ItemCollection(i);
            t << tabla.KeyAt(i) + ":" + item->ItemText(QStringLiteral("PARTIDA")) + "=" +
                     item->ItemText(QStringLiteral("VALOR"));
        }
        return t;
    }

    vb::Collection inst;
};

// The search by number runs across the objects, so 20 leads to RARO. A negative number is found
// like the rest, but 0 leads nowhere although SIN_PARTIDA has it in its column.
TEST_F(Partidas, BoxNumbersLeadToTheirObjectAndProperty)
{
    MessageRecorder rec;
    struct Caso {
        int partida;
        bool existe;
        const char* objeto;
        const char* propiedad;
    } casos[] = {{12, true, "DECL", "IMPORTE"},
                 {20, true, "RARO", "UNO"},
                 {-5, true, "DECL", "NEGATIVA"},
                 {0, false, "", ""},
                 {99, false, "", ""}};
    for (const Caso& c : casos) {
        // Starting from "antes" shows that a failed search empties both names and does not leave
        // the caller's values in place.
        QString objeto = QStringLiteral("antes"), propiedad = QStringLiteral("antes");
        EXPECT_EQ(gobj.booObtenerObjetoyPropiedadPorPartida(c.partida, objeto, propiedad), c.existe) << c.partida;
        EXPECT_EQ(gobj.booExisteNumeroPartida(c.partida), c.existe) << c.partida;
        EXPECT_EQ(objeto, QString::fromLatin1(c.objeto)) << c.partida;
        EXPECT_EQ(propiedad, QString::fromLatin1(c.propiedad)) << c.partida;
    }
}

TEST_F(Partidas, TheBoxTableHoldsTheNonEmptyValuesOfNumberedBoxes)
{
    MessageRecorder rec;
    vb::Collection tabla;
    // The amount 12.34 becomes "1234", without a separator, and True becomes "1".
    EXPECT_TRUE(gobj.booObtenerTablaPartidas(inst, QStringLiteral("decl"), tabla));
    // Texts stay out; the zero amount, box 0 and the negative box give no item; a date of another
    // memory type enters with the empty value, so it is left out too.
    EXPECT_EQ(Items(tabla), (QStringList{"K_12:12=1234", "K_15:15=1", "K_16:16=3"}));

    vb::Collection conTextos;
    // With the last argument set, texts enter as well. The date 25122012 is turned round into
    // 20121225 for both the text and the whole number; CERO, SIN_PARTIDA and NEGATIVA stay out as
    // before.
    EXPECT_TRUE(gobj.booObtenerTablaPartidas(inst, QStringLiteral("DECL"), conTextos, true));
    EXPECT_EQ(Items(conTextos), (QStringList{"K_1:1=B1", "K_12:12=1234", "K_14:14=20121225", "K_15:15=1", "K_16:16=3",
                                             "K_17:17=20121225"}));
}

TEST_F(Partidas, ABoxAlreadyInTheTableFailsAndKeepsTheFirstItem)
{
    MessageRecorder rec;
    vb::Collection tabla;
    auto def = Definicion(QStringLiteral("DECL"));
    // Occupies box 12 beforehand, so the full table below runs into a duplicate key at IMPORTE.
    EXPECT_TRUE(def->booAgregarItemTablaPartidas(12, QStringLiteral("primero"), tabla));
    rec.Expect(vb::RuntimeError::StandardDescription(vb::errDuplicateKey), vb::vbOK,
               QStringLiteral("booAgregarItemTablaPartidas"));
    // The result is False, yet boxes 15 and 16 are added after the clash. A caller that gets False
    // may therefore hold a partly filled table.
    EXPECT_FALSE(gobj.booObtenerTablaPartidas(inst, QStringLiteral("DECL"), tabla));
    EXPECT_EQ(Items(tabla), (QStringList{"K_12:12=primero", "K_15:15=1", "K_16:16=3"}));

    // Nothing for a box below 1 or an empty value.
    EXPECT_TRUE(def->booAgregarItemTablaPartidas(0, QStringLiteral("x"), tabla));
    // Leaving an item out is not a failure: the result is True and the count stays at 3.
    EXPECT_TRUE(def->booAgregarItemTablaPartidas(30, QString(), tabla));
    EXPECT_EQ(tabla.Count(), 3);
}

TEST_F(Partidas, OneItemAddedByTheManagerLeavesTextsOut)
{
    MessageRecorder rec;
    vb::Collection tabla;
    // True does not mean that an item was added: NIF is a text, so the table stays empty.
    EXPECT_TRUE(gobj.booAgregarItemTablaPartidas(1, QStringLiteral("DECL"), QStringLiteral("NIF"), inst, tabla));
    // The number passed rules over the property's own box: IMPORTE is defined with 12 but enters
    // as K_40.
    EXPECT_TRUE(gobj.booAgregarItemTablaPartidas(40, QStringLiteral("DECL"), QStringLiteral("IMPORTE"), inst, tabla));
    EXPECT_EQ(Items(tabla), QStringList{"K_40:40=1234"});
    // A box already in the table.
    rec.Expect(vb::RuntimeError::StandardDescription(vb::errDuplicateKey), vb::vbOK,
               QStringLiteral("booAgregarItemTablaPartidas"));
    // A different property clashes all the same, because the key is made from the box number and
    // not from the name.
    EXPECT_FALSE(gobj.booAgregarItemTablaPartidas(40, QStringLiteral("DECL"), QStringLiteral("MARCA"), inst, tabla));

    rec.Expect(QString(), vb::vbOK, QStringLiteral("booAgregarItemTablaPartidas"));
    rec.Expect(QStringLiteral("No se encuentra el objeto 'NADA'."), vb::vbOK, QStringLiteral("DKDOC_GOBJ"));
    EXPECT_FALSE(gobj.booAgregarItemTablaPartidas(41, QStringLiteral("NADA"), QStringLiteral("X"), inst, tabla));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Obtener Tabla de Partidas"));
    EXPECT_FALSE(gobj.booObtenerTablaPartidas(inst, QStringLiteral("NADA"), tabla));
    // The three failures leave K_40 as the sole item; asking for the whole table of an undefined
    // object does not empty it either.
    EXPECT_EQ(tabla.Count(), 1);
}

TEST_F(Partidas, XmlVariablesBecomePlaceholdersOfTheDeclaration)
{
    MessageRecorder rec;
    // The object name is accepted in lower case and with blanks around it.
    const vb::CollectionPtr lista = gobj.colObtenerCamposVariableXML(QStringLiteral("  decl "));
    ASSERT_TRUE(lista);
    QStringList campos;
    for (const QVariant& v : *lista)
        campos << vb::ToCollection(v)->ItemText(QStringLiteral("CAMPO")) + "=" +
                      vb::ToCollection(v)->ItemText(QStringLiteral("VAR_XML"));
    // Only properties with a VAR_XML are listed, in definition order, and the variable is returned
    // as stored, blanks included.
    EXPECT_EQ(campos, (QStringList{"NIF= nif ", "NUMERO=num", "NOMBRE=Nombre"}));

    // The declaration number is padded with zeros to four digits, 7 giving 0007, while a longer
    // one such as 12345 is kept whole.
    struct Caso {
        int declaracion;
        const char* nif;
        const char* nombre;
    } casos[] = {{7, "($0007$NIF$)", "($0007$NOMBRE$)"},
                 {1, "($0001$NIF$)", "($0001$NOMBRE$)"},
                 {12345, "($12345$NIF$)", "($12345$NOMBRE$)"}};
    for (const Caso& c : casos) {
        // The whole-number property refuses the text; its value stays.
        rec.Expect(QStringLiteral("Intenta asignar a la propiedad 'NUMERO' del objeto 'DECL' una variable que no es "
                                  "del tipo 'LNG'"),
                   vb::vbOK, QStringLiteral("Asignar Valor"));
        // True in spite of the refused NUMERO: a placeholder is a text, so properties of another
        // type keep their value, which is 3 here.
        EXPECT_TRUE(gobj.booAsignarVariablesXML(QStringLiteral("DECL"), c.declaracion, inst));
        EXPECT_EQ(inst.Item(QStringLiteral("NIF")), Str(QString::fromLatin1(c.nif)));
        EXPECT_EQ(inst.Item(QStringLiteral("NOMBRE")), Str(QString::fromLatin1(c.nombre)));
        EXPECT_EQ(inst.Item(QStringLiteral("NUMERO")), Lng(3));
    }
}

// The failure is reported three times on the way up, from the look-up to the assignment; the order
// of these expectations follows that path.
TEST_F(Partidas, XmlVariablesOfAnUndefinedObject)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("colObtenerCamposVariableXML"));
    rec.Expect(QStringLiteral("No se pudo recuperar la definición del objeto 'nada'."), vb::vbOK,
               QStringLiteral("DKDOC_GOBJ"));
    rec.Expect(QStringLiteral("No se pudo recuperar la lista de campos variable XML"), vb::vbOK,
               QStringLiteral("DKDOC_GOBJ"));
    EXPECT_FALSE(gobj.booAsignarVariablesXML(QStringLiteral("nada"), 7, inst));
}

TEST_F(Partidas, ACopyHoldsTheOriginsValuesAndNothingElse)
{
    MessageRecorder rec;
    vb::Collection copia;
    // Two kinds of leftovers in the target: a key the object does not know, and one it does with
    // an old value. The first must vanish and the second take the origin's value.
    copia.Add(QStringLiteral("ajeno"), QStringLiteral("OTRA_COSA"));
    copia.Add(QStringLiteral("viejo"), QStringLiteral("NIF"));
    EXPECT_TRUE(gobj.booCopiarObjeto(QStringLiteral("DECL"), inst, copia));
    EXPECT_EQ(copia.Count(), inst.Count());
    EXPECT_FALSE(copia.Contains(QStringLiteral("OTRA_COSA")));
    // Compared by key and not by position, since the order of the copy is not part of this check.
    for (int i = 1; i <= inst.Count(); ++i)
        EXPECT_EQ(copia.Item(inst.KeyAt(i)), inst.Item(i)) << qPrintable(inst.KeyAt(i));
}

TEST_F(Partidas, ACopySaysWhichPropertiesItCannotCopy)
{
    MessageRecorder rec;
    vb::Collection origen, copia;
    rec.Expect(QStringLiteral("Propiedad de tipo desconocido 'DAT'"));
    gobj.booCrearObjeto(QStringLiteral("RARO"), origen);
    gobj.AsignarValor(QStringLiteral("RARO"), QStringLiteral("DOS"), Lng(2), origen);
    // The same box appears again because the copy first creates a fresh instance; the copy's own
    // complaint about FECHA follows it.
    rec.Expect(QStringLiteral("Propiedad de tipo desconocido 'DAT'"));
    rec.Expect(QStringLiteral("La propiedad 'FECHA' del objeto 'RARO' tiene un tipo no tratable 'DAT'."), vb::vbOK,
               QStringLiteral("Copiar Objeto"));
    // Still True: a property that cannot be copied is reported and left out, and DOS after it is
    // copied.
    EXPECT_TRUE(gobj.booCopiarObjeto(QStringLiteral("RARO"), origen, copia));
    EXPECT_EQ(Claves(copia), (QStringList{"UNO", "DOS"}));
    EXPECT_EQ(copia.Item(QStringLiteral("DOS")), Lng(2));
}

TEST_F(Partidas, CopiesAddedToACollectionOnlyOnce)
{
    MessageRecorder rec;
    vb::Collection origen, destino;
    // The origin is a collection of instances keyed by object name; the function finds the
    // instance by that key.
    origen.Add(vb::ToVariant(std::make_shared<vb::Collection>(inst)), QStringLiteral("DECL"));
    EXPECT_TRUE(gobj.booAgregarObjeto_Col(QStringLiteral("DECL"), origen, destino));
    // Kept to compare addresses later and prove that the refused second addition did not replace
    // the first copy.
    const vb::CollectionPtr primera = destino.ItemCollection(QStringLiteral("DECL"));
    ASSERT_TRUE(primera);
    EXPECT_EQ(primera->Item(QStringLiteral("IMPORTE")), Cur("12.34"));
    EXPECT_NE(primera.get(), origen.ItemCollection(1).get()); // a copy, not the origin

    rec.Expect(vb::RuntimeError::StandardDescription(vb::errDuplicateKey), vb::vbOK, QStringLiteral("Agregar Objeto"));
    rec.Expect(QStringLiteral("No se puedo agregar el objeto 'DECL' a la colección destino de objetos.\r\n"
                              "Compruebe que no le ha agregado antes."),
               vb::vbOK, QStringLiteral("Agregar Objeto"));
    // Two boxes for one failure: the duplicate key itself, then the explanation naming the object.
    EXPECT_FALSE(gobj.booAgregarObjeto_Col(QStringLiteral("DECL"), origen, destino));
    EXPECT_EQ(destino.Count(), 1);
    EXPECT_EQ(destino.ItemCollection(1).get(), primera.get());

    rec.Expect(QString(), vb::vbOK, QStringLiteral("Agregar Objeto"));
    rec.Expect(QStringLiteral("No se encuentra el objeto 'RARO' en la colección origen de objetos.\r\n"
                              "Compruebe que lo ha insertado con la clave correspondiente: 'RARO'"),
               vb::vbOK, QStringLiteral("Agregar Objeto"));
    // RARO is defined but was not put into the origin, so the definition alone is not enough.
    EXPECT_FALSE(gobj.booAgregarObjeto_Col(QStringLiteral("RARO"), origen, destino));
}

TEST_F(Partidas, FreshInstancesOfEveryObjectAndTheNamesByPosition)
{
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Propiedad de tipo desconocido 'DAT'"));
    vb::Collection todas;
    // One new instance per defined object under the object's name, with one box for the DAT
    // property of RARO.
    EXPECT_TRUE(gobj.booAgregarObjetos(todas));
    EXPECT_EQ(Claves(todas), (QStringList{"DECL", "RARO"}));
    // Zero and not the 12.34 of `inst`: the instances hold defaults, not existing values.
    EXPECT_EQ(todas.ItemCollection(QStringLiteral("DECL"))->Item(QStringLiteral("IMPORTE")), Cur("0"));

    EXPECT_EQ(gobj.lngNumObjetos(), 2);
    // Valid positions are 1 and 2; those outside give an empty name and no error.
    for (int n : {0, -1, 3})
        EXPECT_EQ(gobj.strNombreObjeto(n), QString()) << n;
    EXPECT_EQ(gobj.strNombreObjeto(2), QStringLiteral("RARO"));
    // Without its collection of objects the manager still answers, with 0 objects and an empty
    // name for a position that was valid before.
    gobj.Objetos.reset();
    EXPECT_EQ(gobj.lngNumObjetos(), 0);
    EXPECT_EQ(gobj.strNombreObjeto(1), QString());
}

// Returns the raw bytes, so line ends and encoding are compared too. The special text for a file
// that cannot be opened keeps it apart from an empty one.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// The lines follow the definitions even though CERO now stands first in the instance.
TEST_F(Partidas, TheDumpWritesOneLinePerPropertyInOrdenOrder)
{
    MessageRecorder rec;
    const QString ruta = dir.file(QStringLiteral("TZK_DECL.TXT"));
    QFile previo(ruta);
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    // 500 bytes are more than the dump writes, so leftovers at the end would show if the old file
    // were not emptied first.
    previo.write(QByteArray(500, 'x'));
    previo.close();
    gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NOMBRE"), Str("Ñandú"), inst);

    // A Windows path with "\" is accepted.
    gobj.MostrarValoresObjeto(QString(dir.path()).replace('/', '\\'), inst, QStringLiteral("DECL"));
    // Lines end in CR LF, amounts have a decimal comma, and Ñ and ú take a single byte each, as in
    // Windows-1252. The literal is split after \xD1 because the following "a" would otherwise be
    // read as another hexadecimal digit.
    EXPECT_EQ(Leer(ruta), QByteArray("NIF=B1\r\nIMPORTE=12,34\r\nCERO=0\r\nSIN_PARTIDA=5\r\nNEGATIVA=9\r\n"
                                     "FECHA=25122012\r\nMARCA=Verdadero\r\nNUMERO=3\r\nFECHA_OTRA=25122012\r\n"
                                     "NOMBRE=\xD1"
                                     "and\xFA\r\n"));

    // A property missing from the instance ends the dump there.
    inst.Remove(QStringLiteral("CERO"));
    gobj.MostrarValoresObjeto(dir.path(), inst, QStringLiteral("DECL"));
    // NUMERO and the rest are lost with CERO, though they are still in the instance; the shorter
    // dump also replaces the longer one completely.
    EXPECT_EQ(Leer(ruta), QByteArray("NIF=B1\r\nIMPORTE=12,34\r\n"));

    // A folder that does not exist: nothing written, nothing shown.
    const QString falta = dir.file(QStringLiteral("no_existe"));
    gobj.MostrarValoresObjeto(falta, inst, QStringLiteral("DECL"));
    EXPECT_FALSE(QDir(falta).exists());
    // Covers the whole test: the dump cut short gave no box either, so a caller has no notice of
    // an incomplete file.
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
