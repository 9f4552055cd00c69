// Object instances: creation at the typed defaults, strict typed writes and reads, the empty,
// obligatory and counter tests and the value list.
#include "ObjectTableFixture.h"

#include "vb/Conversions.h"

using namespace gobj_pruebas;
using testing_support::MessageRecorder;

namespace {

// Checks how the object manager creates, writes, reads and examines instances, which are
// collections keyed by property name. SetUp loads a table with two objects, DECL and RARO, and
// builds `inst` from DECL, so a test starts from the typed defaults. Message boxes are part of the
// contract: a test states the expected box on a MessageRecorder before the call that shows it.
// Writes and reads return False here whether they succeed or not, so success is judged by the
// content of the collection and by the boxes. Two longer tests repeat these questions while the
// definitions are fixed and after another table is loaded.
class Instancias : public GestorObjetosTest {
protected:
    void SetUp() override
    {
        // The columns carry deliberate oddities: " s " must still count as obligatory, a VAL_DEF
        // of blanks must end as an empty text, and CONTADOR_CERO has no extra columns at all. RARO
        // puts a DAT property, which makes no value, between two good ones.
        Cargar({
            {"DECL", 1, "NIF", "STR", {{"OBLIGATORIO", "S"}, {"CONTADOR", "25"}, {"DES_EUS", "IFZ"}}},
            {"DECL", 2, "Ejercicio", "LNG", {{"VAL_DEF", "2013"}, {"OBLIGATORIO", " s "}}},
            {"DECL", 3, "IMPORTE", "CUR", {{"OBLIGATORIO", "S"}, {"DECIMALES", "2"}}},
            {"DECL", 4, "MARCA", "BOO", {{"VAL_DEF", "S"}, {"OBLIGATORIO", "S"}}},
            {"DECL", 5, "NOTA", "STR", {{"VAL_DEF", "   "}}},
            {"DECL", 6, "CONTADOR_CERO", "LNG"},
            {"RARO", 1, "UNO", "STR"},
            {"RARO", 2, "FECHA", "DAT"},
            {"RARO", 3, "DOS", "LNG"},
        });
        MessageRecorder rec;
        // A fatal assertion in SetUp stops the test body from running, so the tests may rely on
        // `inst` being filled.
        ASSERT_TRUE(gobj.booCrearObjeto(QStringLiteral("DECL"), inst));
    }

    // The key is found whatever its case: the tests ask for EJERCICIO although the instance holds
    // it as Ejercicio.
    QVariant Valor(const QString& propiedad) const { return inst.Item(propiedad); }

    vb::Collection inst;
};

namespace {
// A value written into a property of the given memory type, and whether the write is accepted.
struct Escritura {
    const char* propiedad;
    // Serves just to build the text of the expected box; the type that decides the write is the
    // one in the loaded definitions.
    const char* tipo;
    // The type stored in the QVariant matters as much as its value, so the cases build it with the
    // exact C++ type.
    QVariant valor;
    bool admitido;
};
} // namespace

// Checks both halves of creation: the keys, with the spelling and order of the definitions, and
// the value under each key, with its exact type.
TEST_F(Instancias, ANewInstanceHoldsTheTypedDefaultsInDefinitionOrder)
{
    EXPECT_EQ(Claves(inst), (QStringList{"NIF", "Ejercicio", "IMPORTE", "MARCA", "NOTA", "CONTADOR_CERO"}));
    struct Caso {
        const char* propiedad;
        // VAL_DEF is converted to the memory type: "2013" becomes the whole number 2013 and "S"
        // becomes True. Without VAL_DEF the result is the zero or the empty text of the type.
        QVariant esperado;
    } casos[] = {{"NIF", Str("")},     {"EJERCICIO", Lng(2013)}, {"IMPORTE", Cur("0")},
                 {"MARCA", Boo(true)}, {"NOTA", Str("")},        {"CONTADOR_CERO", Lng(0)}};
    for (const Caso& c : casos) {
        // The type is compared apart from the value because QVariant equality in Qt 6 treats
        // numbers of different types as equal when their values match.
        EXPECT_EQ(Valor(c.propiedad).typeId(), c.esperado.typeId()) << c.propiedad;
        EXPECT_EQ(Valor(c.propiedad), c.esperado) << c.propiedad;
    }
}

// A property of unknown type costs a box and its place in the instance, but creation still returns
// True and goes on with the properties after it.
TEST_F(Instancias, CreatingEmptiesTheCollectionFirstAndLeavesOutUnknownTypes)
{
    vb::Collection col;
    // This key clashes with a property about to be created. If the old entry stayed, UNO could not
    // be added again; the empty text checked below shows that it was replaced.
    col.Add(QStringLiteral("viejo"), QStringLiteral("UNO"));
    col.Add(QStringLiteral("otro"), QStringLiteral("AJENO"));
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Propiedad de tipo desconocido 'DAT'"), vb::vbOK, QStringLiteral("Crear Objeto"));
    // The object name is given in lower case, while the definition is RARO.
    EXPECT_TRUE(gobj.booCrearObjeto(QStringLiteral("raro"), col));
    EXPECT_EQ(Claves(col), (QStringList{"UNO", "DOS"}));
    EXPECT_EQ(col.Item(QStringLiteral("UNO")), Str(""));
    EXPECT_EQ(rec.Last().style, vb::vbInformation);
}

// The opposite of creation for a known object: the old content survives, so the definition must be
// looked up before the collection is emptied.
TEST_F(Instancias, CreatingAnUndefinedObjectFailsAndLeavesTheCollection)
{
    vb::Collection col;
    col.Add(QStringLiteral("sigue"), QStringLiteral("X"));
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Crear Objeto"));
    EXPECT_FALSE(gobj.booCrearObjeto(QStringLiteral("NADA"), col));
    EXPECT_EQ(Claves(col), QStringList{"X"});
}

// Each memory type takes a value of exactly its kind; anything else is refused and the property keeps
// its value and its place.
TEST_F(Instancias, WritesAcceptOnlyTheExactKind)
{
    // The value 5 as a 16-bit integer, a 64-bit integer, a double, a text or a currency is refused
    // for LNG, even though each would convert without loss. Likewise 0 is no Boolean and an empty
    // text is no zero amount.
    const Escritura casos[] = {
        {"EJERCICIO", "LNG", Lng(2012), true},
        {"EJERCICIO", "LNG", QVariant::fromValue(qint16(5)), false},
        {"EJERCICIO", "LNG", QVariant(qint64(5)), false},
        {"EJERCICIO", "LNG", QVariant(5.0), false},
        {"EJERCICIO", "LNG", Str("5"), false},
        {"EJERCICIO", "LNG", Cur("5"), false},
        {"EJERCICIO", "LNG", QVariant(), false},
        {"IMPORTE", "CUR", Cur("12.34"), true},
        {"IMPORTE", "CUR", Str(""), false},
        {"IMPORTE", "CUR", QVariant(12.34), false},
        {"IMPORTE", "CUR", Lng(12), false},
        {"MARCA", "BOO", Boo(false), true},
        {"MARCA", "BOO", Lng(0), false},
        {"MARCA", "BOO", Str("N"), false},
        {"NIF", "STR", Str("B12345678"), true},
        {"NIF", "STR", vb::Null(), false},
        {"NIF", "STR", QVariant(), false},
        {"NIF", "STR", Lng(7), false},
        {"NIF", "STR", QVariant(QDate(2012, 1, 1)), false},
    };
    // A recorder and an instance per case keep the cases independent; an accepted write changes
    // both value and order, which would spoil the comparison for the next one.
    for (const Escritura& c : casos) {
        MessageRecorder rec;
        vb::Collection creada;
        gobj.booCrearObjeto(QStringLiteral("DECL"), creada);
        // Order and value before the write are what a refused write has to leave behind.
        const QStringList orden = Claves(creada);
        const QVariant antes = creada.Item(QString::fromLatin1(c.propiedad));
        // The box quotes the names as the caller spelled them, here in lower case, and not as they
        // are defined; only the type comes in capitals.
        if (!c.admitido)
            rec.Expect(
                QStringLiteral("Intenta asignar a la propiedad '%1' del objeto 'decl' una variable que no es del "
                               "tipo '%2'")
                    .arg(QString::fromLatin1(c.propiedad).toLower(), QString::fromLatin1(c.tipo)),
                vb::vbOK, QStringLiteral("Asignar Valor"));
        // False is expected for accepted and refused values alike, so a caller cannot use this
        // result to learn whether the value was stored.
        EXPECT_FALSE(
            gobj.AsignarValor(QStringLiteral("decl"), QString::fromLatin1(c.propiedad).toLower(), c.valor, creada))
            << c.propiedad << " " << c.valor.typeName();
        if (c.admitido) {
            // Positions count from 1, so KeyAt(Count()) is the last entry. The key goes through
            // toUpper because the write used a lower-case name and this test does not fix the
            // spelling of the stored key.
            EXPECT_EQ(creada.KeyAt(creada.Count()).toUpper(), QString::fromLatin1(c.propiedad)) << c.propiedad;
            EXPECT_EQ(creada.Item(QString::fromLatin1(c.propiedad)), c.valor) << c.propiedad;
            // Same number of entries as before: the write replaces the entry and does not add a
            // second one.
            EXPECT_EQ(creada.Count(), orden.size());
        } else {
            // Must be fatal, since Last() on the next line needs a recorded box.
            ASSERT_EQ(rec.Count(), 1) << c.propiedad << " " << c.valor.typeName();
            EXPECT_EQ(rec.Last().style, vb::vbInformation);
            EXPECT_EQ(Claves(creada), orden) << c.propiedad << " " << c.valor.typeName();
            EXPECT_EQ(creada.Item(QString::fromLatin1(c.propiedad)), antes) << c.propiedad << " " << c.valor.typeName();
        }
    }
}

// An accepted write takes the entry out and adds it again at the end. Code that walks an instance
// by position therefore sees the order of the writes, not that of the definitions.
TEST_F(Instancias, AGoodWriteMovesThePropertyToTheEnd)
{
    MessageRecorder rec;
    gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NIF"), Str("A1"), inst);
    gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("IMPORTE"), Cur("1"), inst);
    // From NIF, Ejercicio, IMPORTE, MARCA, NOTA, CONTADOR_CERO, the first write sends NIF to the
    // end and the second puts IMPORTE behind it; the other four keep their relative order.
    EXPECT_EQ(Claves(inst), (QStringList{"Ejercicio", "MARCA", "NOTA", "CONTADOR_CERO", "NIF", "IMPORTE"}));
    // The variable has to hold a text already, because a read refuses a receiver of another kind.
    QVariant nif = Str("");
    gobj.RecuperarValor(QStringLiteral("DECL"), QStringLiteral("nif"), nif, inst);
    EXPECT_EQ(nif, Str("A1"));
}

TEST_F(Instancias, WritesThatCannotFindTheirPlaceChangeNothing)
{
    const QStringList orden = Claves(inst);
    {
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Asignar Valor"));
        // The object is defined but the property is not, which costs one box; an undefined object,
        // in the next block, costs two.
        EXPECT_FALSE(gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NO_ESTA"), Str("x"), inst));
    }
    {
        // An object that is not defined: the look-up's box and the one for asking no definition.
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Asignar Valor"));
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Asignar Valor"));
        EXPECT_FALSE(gobj.AsignarValor(QStringLiteral("NADA"), QStringLiteral("NIF"), Str("x"), inst));
    }
    // Both failed writes are checked together: neither added the unknown name nor moved or changed
    // NIF, which does exist in the instance.
    EXPECT_EQ(Claves(inst), orden);
    EXPECT_EQ(Valor(QStringLiteral("NIF")), Str(""));
}

TEST_F(Instancias, ReadsNeedAReceivingVariableOfTheExactKind)
{
    MessageRecorder rec;
    // 2012 differs from the default 2013 and from the 0 in the receiving variable, so reading it
    // back proves that the stored value was fetched.
    gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("EJERCICIO"), Lng(2012), inst);
    struct Caso {
        const char* propiedad;
        const char* tipo;
        // What the variable holds beforehand decides by its type whether the read is accepted. An
        // invalid QVariant is refused too, so callers have to initialise the variable with the
        // right kind.
        QVariant variable;
        QVariant esperado; // invalid: refused, the variable stays as it was
    } casos[] = {
        {"EJERCICIO", "LNG", Lng(0), Lng(2012)},
        {"EJERCICIO", "LNG", QVariant::fromValue(qint16(0)), QVariant()},
        {"EJERCICIO", "LNG", QVariant(), QVariant()},
        {"IMPORTE", "CUR", Cur("9"), Cur("0")},
        {"IMPORTE", "CUR", QVariant(0.0), QVariant()},
        {"MARCA", "BOO", Boo(false), Boo(true)},
        {"NIF", "STR", Str("x"), Str("")},
        {"NIF", "STR", Lng(1), QVariant()},
    };
    for (const Caso& c : casos) {
        MessageRecorder cajas;
        QVariant variable = c.variable;
        // A read refused for its kind shows its box under the title "Asignar Valor", the same as a
        // write. A read that finds no value uses "Recuperar Valor", as the next test shows.
        if (!c.esperado.isValid())
            cajas.Expect(
                QStringLiteral("Intenta recuperar la propiedad '%1' del objeto 'DECL' una variable que no es del "
                               "tipo '%2'")
                    .arg(QString::fromLatin1(c.propiedad), QString::fromLatin1(c.tipo)),
                vb::vbOK, QStringLiteral("Asignar Valor"));
        EXPECT_FALSE(gobj.RecuperarValor(QStringLiteral("DECL"), QString::fromLatin1(c.propiedad), variable, inst));
        // For a refused case the expected result is the starting value, such as the 16-bit 0,
        // compared below in both type and value.
        const QVariant esperado = c.esperado.isValid() ? c.esperado : c.variable;
        EXPECT_EQ(variable.typeId(), esperado.typeId()) << c.propiedad;
        EXPECT_EQ(variable, esperado) << c.propiedad;
    }
}

// A failed read gives no sign in the variable itself: the earlier content stays, and just the
// boxes tell that nothing was read.
TEST_F(Instancias, ReadsOfMissingValuesLeaveTheVariable)
{
    // NIF is still defined but has no entry in the instance, unlike the second block, where the
    // object itself is undefined.
    inst.Remove(QStringLiteral("NIF"));
    QVariant variable = Str("sin tocar");
    {
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar Valor"));
        gobj.RecuperarValor(QStringLiteral("DECL"), QStringLiteral("NIF"), variable, inst);
    }
    {
        MessageRecorder rec;
        // Two boxes for an undefined object against one for a missing value, the same proportion
        // as for writes.
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar Valor"));
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar Valor"));
        gobj.RecuperarValor(QStringLiteral("NADA"), QStringLiteral("NOTA"), variable, inst);
    }
    EXPECT_EQ(variable, Str("sin tocar"));
}

// While the definitions are fixed, writes and reads answer as they do without: the same kinds
// accepted and refused with the same boxes, whatever the case of the names, time after time; a
// property or an object that is not defined shows its boxes at every ask; definitions loaded again
// are read again.
TEST_F(Instancias, FixedDefinitionsAnswerWritesAndReadsAsBefore)
{
    // The spellings vary on purpose (EJERCICIO, Ejercicio, importe, nif), so an answer kept for
    // one spelling must also serve the others, while the box still quotes the spelling of the
    // call.
    const Escritura casos[] = {
        {"EJERCICIO", "LNG", Lng(2012), true}, {"Ejercicio", "LNG", Str("5"), false},
        {"IMPORTE", "CUR", Cur("12.34"), true}, {"importe", "CUR", Lng(12), false},
        {"MARCA", "BOO", Boo(false), true},     {"MARCA", "BOO", Str("N"), false},
        {"NIF", "STR", Str("B12345678"), true}, {"nif", "STR", QVariant(), false},
    };
    // The definitions stay fixed from here to SoltarDefiniciones near the end, including the
    // moment when another table is loaded.
    gobj.FijarDefiniciones();
    // The second round asks the same questions when they have already been answered once. It also
    // starts from the values the first round wrote, which is why the earlier value is read again
    // for each case.
    for (int vez = 0; vez < 2; ++vez) {
        for (const Escritura& c : casos) {
            const QString propiedad = QString::fromLatin1(c.propiedad);
            MessageRecorder rec;
            if (!c.admitido)
                rec.Expect(QStringLiteral("Intenta asignar a la propiedad '%1' del objeto 'DECL' una variable que no "
                                          "es del tipo '%2'")
                               .arg(propiedad, QString::fromLatin1(c.tipo)),
                           vb::vbOK, QStringLiteral("Asignar Valor"));
            // Also serves as the receiving variable below: it has the right kind even when the
            // write is refused, and after the first accepted write it differs from the stored
            // value, for instance 2013 against 2012.
            const QVariant antes = inst.Item(propiedad);
            EXPECT_FALSE(gobj.AsignarValor(QStringLiteral("DECL"), propiedad, c.valor, inst));
            EXPECT_EQ(inst.Item(propiedad), c.admitido ? c.valor : antes) << c.propiedad << " " << vez;
            EXPECT_EQ(rec.Count(), c.admitido ? 0 : 1) << c.propiedad << " " << vez;

            // Read back into a variable of the kind, and refused into one of another.
            QVariant variable = antes;
            EXPECT_FALSE(gobj.RecuperarValor(QStringLiteral("decl"), propiedad, variable, inst));
            EXPECT_EQ(variable, inst.Item(propiedad)) << c.propiedad << " " << vez;
            MessageRecorder cajas;
            cajas.Expect(QStringLiteral("Intenta recuperar la propiedad '%1' del objeto 'decl' una variable que no "
                                        "es del tipo '%2'")
                             .arg(propiedad, QString::fromLatin1(c.tipo)),
                         vb::vbOK, QStringLiteral("Asignar Valor"));
            // A double matches none of the four memory types in the table, so one variable serves
            // to provoke the refusal for each case.
            QVariant ajena = QVariant(1.5);
            EXPECT_FALSE(gobj.RecuperarValor(QStringLiteral("decl"), propiedad, ajena, inst));
            EXPECT_EQ(ajena, QVariant(1.5));
        }
        {
            MessageRecorder rec;
            rec.Expect(QString(), vb::vbOK, QStringLiteral("Asignar Valor"));
            // Repeated in both rounds: having found once that a name is undefined must not silence
            // the box the next time.
            EXPECT_FALSE(gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NO_ESTA"), Str("x"), inst));
        }
        {
            MessageRecorder rec;
            rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar Valor"));
            rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar Valor"));
            QVariant variable = Str("sin tocar");
            gobj.RecuperarValor(QStringLiteral("NADA"), QStringLiteral("NOTA"), variable, inst);
            EXPECT_EQ(variable, Str("sin tocar"));
        }
    }

    // A defined property the instance lacks: its one box, whether the value is of its kind or not,
    // and the instance stays without it.
    inst.Remove(QStringLiteral("NOTA"));
    const QStringList sinNota = Claves(inst);
    // The text has the right kind for NOTA and the number has not. Both give the same single box,
    // so no second box about the kind may follow the one about the missing entry.
    for (const QVariant& valor : {Str("x"), Lng(1)}) {
        MessageRecorder rec;
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Asignar Valor"));
        EXPECT_FALSE(gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NOTA"), valor, inst));
        EXPECT_EQ(Claves(inst), sinNota);
    }

    // IMPORTE is now a text.
    const dao::DatabasePtr otra = CrearBase(dir, {{"DECL", 1, "NIF", "STR"}, {"DECL", 2, "IMPORTE", "STR"}},
                                            QStringLiteral("OBJETOS"), QStringLiteral("OTRA.MDB"));
    {
        MessageRecorder rec;
        // Loaded without releasing the fixed definitions first. The instance still comes from the
        // old table, but from now on its writes are judged by the new one.
        ASSERT_TRUE(gobj.booCargarGestorObjetos(otra, QStringLiteral("OBJETOS")));
        // IMPORTE was a currency until now and would have refused a text; being accepted shows
        // that the old type is no longer used.
        EXPECT_FALSE(gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("IMPORTE"), Str("7"), inst));
        EXPECT_EQ(inst.Item(QStringLiteral("IMPORTE")), Str("7"));
    }
    gobj.SoltarDefiniciones();
    MessageRecorder rec;
    // The same write after release has to behave as it did while fixed.
    EXPECT_FALSE(gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("IMPORTE"), Str("8"), inst));
    EXPECT_EQ(inst.Item(QStringLiteral("IMPORTE")), Str("8"));
}

// The other questions a job asks of each record give, while the definitions are fixed, the answers
// and boxes they give without, time after time: a new instance, the property list, the file form,
// box numbers, data kinds, tags, descriptions, lengths and obligatory marks; an object that is not
// defined, a type that makes no instance and a column that does not convert show their boxes at every
// ask; definitions loaded again are read again.
TEST_F(Instancias, FixedDefinitionsAnswerTheOtherQuestionsAsBefore)
{
    // Each odd column feeds an answer or a box: MAL has a PARTIDA and a NUM that are not numbers
    // and an unknown TIPO_DATO, " 2 " is a tag with blanks, and FECHA has a type that makes no
    // instance.
    const QList<Fila> filas = {
        {"OPER", 1, "NIF", "STR", {{"OBLIGATORIO", "S"}, {"CONTADOR", "3"}, {"TAG", " 2 "}, {"DES_EUS", "IFZ"}}},
        {"OPER",
         2,
         "Base",
         "CUR",
         {{"CONTADOR", "4"}, {"TIPO_DATO", "importe"}, {"DECIMALES", "2"}, {"PARTIDA", "7"}, {"NUM", "13"}}},
        {"OPER", 3, "EJER", "LNG", {{"VAL_DEF", "2013"}, {"CONTADOR", "5"}, {"TIPO_DATO", "ENTERO"}}},
        {"OPER", 4, "MAL", "STR", {{"PARTIDA", "x"}, {"NUM", "y"}, {"CONTADOR", "6"}, {"TIPO_DATO", "RARO"}}},
        {"RARO", 1, "UNO", "STR", {{"CONTADOR", "9"}}},
        {"RARO", 2, "FECHA", "DAT"},
    };
    // Turns every answer and box into lines of text, so that two states of the manager can be
    // compared with one equality. It captures by reference and therefore questions whatever
    // definitions are loaded at the moment of the call.
    const auto transcripcion = [&] {
        MessageRecorder rec;
        // Boxes are collected here, not announced beforehand; they join the transcript at the end
        // and are compared along with the answers.
        rec.AllowAny();
        QStringList t;
        for (const char* objeto : {"OPER", "RARO", "NADA"}) {
            const QString o = QString::fromLatin1(objeto);
            vb::Collection instancia;
            // An old entry shows in the transcript whether creation emptied the collection: it
            // disappears for OPER and RARO and stays for NADA, which is undefined.
            instancia.Add(Str("antes"), QStringLiteral("VIEJO"));
            const bool creada = gobj.booCrearObjeto(o, instancia);
            t << o + QStringLiteral(" creada ") + QString::number(creada) + QLatin1Char(' ') +
                     Claves(instancia).join(QLatin1Char(','));
            for (const QVariant& v : instancia)
                t << vb::CStr(v);
            vb::Collection lista;
            lista.Add(Str("antes"));
            gobj.ObtenerListaPropiedades(o, lista);
            t << QStringLiteral("lista ") + Claves(lista).join(QLatin1Char(','));
            for (const QVariant& v : lista)
                t << vb::CStr(v);
            for (bool alternativo : {false, true}) {
                vb::Collection mac;
                // Works on the instance created just above, so its result also depends on that
                // creation having gone well.
                const bool hecha = gobj.booObtenerMAC_FIC(instancia, o, mac, alternativo);
                t << QStringLiteral("mac ") + QString::number(hecha) + QLatin1Char(' ') +
                         Claves(mac).join(QLatin1Char(','));
                for (const QVariant& v : mac)
                    t << vb::CStr(v);
            }
            // The same names are put to the three objects, so most questions to RARO and NADA
            // concern undefined properties and record how those fail.
            for (const char* propiedad : {"NIF", "base", "EJER", "MAL", "FECHA", "NO_ESTA"}) {
                const QString p = QString::fromLatin1(propiedad);
                t << QStringList{p,
                                 gobj.strTipoMemoria(o, p),
                                 QString::number(gobj.lngPartida(o, p)),
                                 gobj.strTipoDato(o, p),
                                 gobj.strTag(o, p),
                                 gobj.strDescripcion(o, p, QStringLiteral("C")),
                                 gobj.strDescripcion(o, p, QStringLiteral(" e ")),
                                 QString::number(gobj.lngNumero(o, p)),
                                 QString::number(gobj.booErrorDatoObligatorio(o, p, instancia))}
                         .join(QLatin1Char('|'));
            }
        }
        // Added in the order shown, so a missing, repeated or displaced box makes the transcripts
        // differ.
        for (const auto& b : rec.Boxes())
            t << b.title + QStringLiteral(": ") + b.text;
        return t;
    };
    db = CrearBase(dir, filas, QStringLiteral("OBJETOS"), QStringLiteral("FIJAS.MDB"));
    ASSERT_TRUE(gobj.booCargarGestorObjetos(db, QStringLiteral("OBJETOS")));
    // The reference, taken before anything is fixed. The checks that follow make sure it is rich
    // enough, since two poor transcripts would also be equal.
    const QStringList libre = transcripcion();
    // Every kind of answer and box is there to compare.
    EXPECT_TRUE(libre.contains(QStringLiteral("OPER creada 1 NIF,Base,EJER,MAL")))
        << libre.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(libre.contains(
        QStringLiteral("Valor FIC: La propiedad 'MAL' del objeto 'OPER' tiene un tipo desconocido 'RARO'")));
    // The keys are "K_" plus the CONTADOR column: 3, 4, 5 and 6 for the four properties of OPER.
    // MAL keeps its place in spite of its unknown data kind.
    EXPECT_TRUE(libre.contains(QStringLiteral("mac 1 K_3,K_4,K_5,K_6")));
    EXPECT_TRUE(libre.contains(QStringLiteral("mac 1 K_9")));
    // Asked as "base": memory type CUR, box 7, data kind in capitals, no tag, the two
    // descriptions, number 13 and 0 for no obligatory error. The second description was asked for
    // as " e ", with blanks and in lower case.
    EXPECT_TRUE(libre.contains(QStringLiteral("base|CUR|7|IMPORTE||Des Base|Azal Base|13|0")));
    EXPECT_GE(libre.filter(QStringLiteral("Partida: ")).size(), 1);
    // At least two: the DAT property of RARO and the undefined object NADA.
    EXPECT_GE(libre.filter(QStringLiteral("Crear Objeto: ")).size(), 2);

    gobj.FijarDefiniciones();
    // Called twice because the first transcript may meet questions not asked before under fixed
    // definitions, while the second repeats them.
    EXPECT_EQ(transcripcion(), libre);
    EXPECT_EQ(transcripcion(), libre);

    // OPER without its NIF, and EJER a text: the answers of the new definitions.
    QList<Fila> otras = filas;
    // Must come before the next line: with NIF gone, index 1 is EJER; before that it was Base.
    otras.removeFirst();
    otras[1].tipo = QStringLiteral("STR");
    const dao::DatabasePtr otra = CrearBase(dir, otras, QStringLiteral("OBJETOS"), QStringLiteral("OTRAS.MDB"));
    ASSERT_TRUE(gobj.booCargarGestorObjetos(otra, QStringLiteral("OBJETOS")));
    // Here the order is reversed: first the transcript with definitions fixed, then the free one,
    // so the new table is first questioned in the fixed state.
    const QStringList fijaOtra = transcripcion();
    gobj.SoltarDefiniciones();
    EXPECT_EQ(transcripcion(), fijaOtra);
    // Guards against both transcripts agreeing merely because the new table was not taken up.
    EXPECT_NE(fijaOtra, libre);
}

// Emptiness depends on the memory type, and an obligatory error needs both an empty value and an
// obligatory property.
TEST_F(Instancias, EmptyObligatoryAndCounterTests)
{
    // Blanks count as empty text and zero as an empty number, but 0.01 and -1 do not. False in
    // MARCA is a real value, so an obligatory Boolean gives no error; NOTA is empty but not
    // obligatory.
    struct Caso {
        const char* propiedad;
        QVariant valor;
        bool vacio;
        bool errorObligatorio;
    } casos[] = {
        {"NIF", Str("   "), true, true},        {"NIF", Str("A"), false, false},   {"IMPORTE", Cur("0"), true, true},
        {"IMPORTE", Cur("0.01"), false, false}, {"EJERCICIO", Lng(0), true, true}, {"EJERCICIO", Lng(-1), false, false},
        {"MARCA", Boo(false), false, false},    {"NOTA", Str(""), true, false},
    };
    for (const Caso& c : casos) {
        MessageRecorder rec;
        // The cases share one instance; this write sets the property anew before the questions, so
        // the order of the cases does not matter.
        gobj.AsignarValor(QStringLiteral("DECL"), QString::fromLatin1(c.propiedad), c.valor, inst);
        EXPECT_EQ(gobj.booVacio(QStringLiteral("DECL"), QString::fromLatin1(c.propiedad), inst), c.vacio)
            << c.propiedad << " " << qPrintable(vb::CStr(c.valor));
        EXPECT_EQ(gobj.booErrorDatoObligatorio(QStringLiteral("DECL"), QString::fromLatin1(c.propiedad), inst),
                  c.errorObligatorio)
            << c.propiedad << " " << qPrintable(vb::CStr(c.valor));
    }

    MessageRecorder rec;
    // A value missing from the instance counts as empty, after the read's box.
    inst.Remove(QStringLiteral("NIF"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Recuperar Valor"));
    EXPECT_TRUE(gobj.booVacio(QStringLiteral("DECL"), QStringLiteral("NIF"), inst));

    rec.Expect(QStringLiteral("La propiedad 'FECHA' del objeto 'RARO' tiene un tipo desconocido 'DAT'"), vb::vbOK,
               QStringLiteral("Gestor de Objetos"));
    // With an unknown type the question cannot be answered: the box is shown and the result is
    // False, that is, not empty.
    EXPECT_FALSE(gobj.booVacio(QStringLiteral("RARO"), QStringLiteral("FECHA"), inst));

    rec.Expect(QString(), vb::vbOK, QStringLiteral("Comprobar campo vacío"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Comprobar campo vacío"));
    // An undefined object gives two boxes but no obligatory error, so False alone does not prove
    // that the data is complete.
    EXPECT_FALSE(gobj.booErrorDatoObligatorio(QStringLiteral("NADA"), QStringLiteral("NIF"), inst));

    QString clave = QStringLiteral("sin cambio");
    EXPECT_TRUE(gobj.booContador(QStringLiteral("DECL"), QStringLiteral("NIF"), inst, clave));
    // The CONTADOR column "25" yields the key "K_25". A property without a counter returns False
    // and leaves the caller's text alone, as the next call shows.
    EXPECT_EQ(clave, QStringLiteral("K_25"));
    clave = QStringLiteral("sin cambio");
    EXPECT_FALSE(gobj.booContador(QStringLiteral("DECL"), QStringLiteral("CONTADOR_CERO"), inst, clave));
    EXPECT_EQ(clave, QStringLiteral("sin cambio"));
}

// The list follows the definitions and not the instance: the writes below move NIF and IMPORTE to
// the end, yet they come out first and third.
TEST_F(Instancias, TheValueListGivesNameDescriptionAndValueText)
{
    MessageRecorder rec;
    gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("NIF"), Str("  B1  "), inst);
    gobj.AsignarValor(QStringLiteral("DECL"), QStringLiteral("IMPORTE"), Cur("1234.5"), inst);
    inst.Remove(QStringLiteral("NOTA"));
    vb::Collection lista;
    // An old entry that has to go; with it the count below would be 7.
    lista.Add(QStringLiteral("vieja"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Lista Valores"));
    // The function itself returns an invalid variant; the result is what it leaves in `lista`.
    EXPECT_FALSE(gobj.ListaValores(QStringLiteral("DECL"), inst, lista, QStringLiteral("E")).isValid());
    // One entry per defined property, six in total, although the instance now holds five.
    ASSERT_EQ(lista.Count(), 6);
    QStringList filas;
    for (const QVariant& v : lista) {
        // An entry is itself a collection, with its three texts under fixed keys.
        const vb::CollectionPtr e = vb::ToCollection(v);
        filas << e->ItemText(QStringLiteral("PROPIEDAD")) + "|" + e->ItemText(QStringLiteral("DESCRIPCION")) + "|" +
                     e->ItemText(QStringLiteral("VALOR"));
    }
    // Names come in capitals, "  B1  " is trimmed, 1234.5 is written with a decimal comma and True
    // as Verdadero. NIF shows the DES_EUS of its row.
    EXPECT_EQ(filas, (QStringList{"NIF|IFZ|B1", "EJERCICIO|Azal Ejercicio|2013", "IMPORTE|Azal IMPORTE|1234,5",
                                  "MARCA|Azal MARCA|Verdadero",
                                  // NOTA is missing: it carries the text of the entry before it.
                                  "NOTA|Azal NOTA|Verdadero", "CONTADOR_CERO|Azal CONTADOR_CERO|0"}));
}

} // namespace
