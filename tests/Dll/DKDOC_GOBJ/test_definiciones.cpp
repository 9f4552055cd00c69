// Loading the object definitions and the attributes they answer.
#include "ObjectTableFixture.h"

#include "vb/Conversions.h"

#include <QFile>
#include <functional>

using namespace gobj_pruebas;
using DKDOC_GOBJ::clsgestorObjetos;
using testing_support::MessageRecorder;

namespace {

using M = QMap<QString, QVariant>;

// The rows are given out of order on purpose. Names sort without regard to case: a binary sort
// would put "MEDIO" and "ZETA" before "alfa". Properties follow ORDEN, not the order in which they
// were inserted.
TEST_F(GestorObjetosTest, ObjectsLoadInAscendingNameOrderAndPropertiesInOrdenOrder)
{
    Cargar({
        {"ZETA", 1, "Z1", "STR"},
        {"alfa", 2, "segundo", "LNG"},
        {"MEDIO", 1, "M1", "STR"},
        {"alfa", 1, "primero", "STR"},
        {"alfa", 3, "Tercero", "BOO"},
    });
    EXPECT_EQ(gobj.lngNumObjetos(), 3);
    EXPECT_EQ((QStringList{gobj.strNombreObjeto(1), gobj.strNombreObjeto(2), gobj.strNombreObjeto(3)}),
              (QStringList{"alfa", "MEDIO", "ZETA"}));
    EXPECT_EQ(Claves(*gobj.Objetos), (QStringList{"alfa", "MEDIO", "ZETA"}));

    // The list starts with an item so that the test can tell replacing from appending.
    vb::Collection lista;
    lista.Add(QStringLiteral("vieja"));
    // Asked for in capitals although stored as "alfa": object names are found whatever their case.
    gobj.ObtenerListaPropiedades(QStringLiteral("ALFA"), lista);
    QStringList nombres;
    for (const QVariant& v : lista)
        nombres << v.toString();
    EXPECT_EQ(nombres, (QStringList{"primero", "segundo", "Tercero"})); // as stored, the old item gone
    EXPECT_EQ(lista.KeyAt(1), QString());

    auto alfa = Definicion(QStringLiteral("alfa"));
    EXPECT_EQ(alfa->strNombre, QStringLiteral("alfa"));
    // The definition answers property names in capitals, while the list above keeps the stored
    // spelling, "primero".
    EXPECT_EQ(alfa->strPropiedad(1), QStringLiteral("PRIMERO"));
    EXPECT_EQ(alfa->strPropiedad(3), QStringLiteral("TERCERO"));
    // A property row holds every column of the table, keyed in capitals, values as stored.
    const vb::CollectionPtr fila = alfa->Propiedades->ItemCollection(QStringLiteral("PRIMERO"));
    // 23 is the number of names in kColumnas; adding a column to the fixture changes this count.
    EXPECT_EQ(fila->Count(), 23);
    EXPECT_EQ(fila->KeyAt(1), QStringLiteral("OBJETO"));
    EXPECT_EQ(fila->ItemText(QStringLiteral("des_cas")), QStringLiteral("Des primero"));
}

TEST_F(GestorObjetosTest, AnEmptyTableLoadsWithNoObjects)
{
    Cargar({});
    EXPECT_EQ(gobj.lngNumObjetos(), 0);
    // An index past the last object answers an empty name.
    EXPECT_EQ(gobj.strNombreObjeto(1), QString());
}

TEST_F(GestorObjetosTest, AMissingTableFailsAndLeavesTheModelEmpty)
{
    // A good load comes first, so that there is an object and a box number 4 for the failed load
    // to remove. Without it the checks below would pass on a manager that had never held anything.
    Cargar({{"A", 1, "X", "STR", {{"PARTIDA", "4"}}}});
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    EXPECT_FALSE(gobj.booCargarGestorObjetos(db, QStringLiteral("NO_EXISTE")));
    EXPECT_EQ(gobj.lngNumObjetos(), 0);
    EXPECT_FALSE(gobj.booExisteNumeroPartida(4));
}

TEST_F(GestorObjetosTest, ADuplicateBoxNumberFailsTheLoadAndTheIndexKeepsTheFirst)
{
    // Cargar can't be used here because it asserts a load that succeeds. B's " 12 " has spaces
    // around it to show that box numbers are compared after conversion, so it clashes with A's
    // "12".
    db = CrearBase(dir, {
                            {"A", 1, "IMPORTE", "CUR", {{"PARTIDA", "12"}}},
                            {"B", 1, "OTRO", "CUR", {{"PARTIDA", " 12 "}}},
                            {"B", 2, "SIGUIENTE", "CUR", {{"PARTIDA", "13"}}},
                        });
    MessageRecorder rec;
    rec.Expect(QStringLiteral("Hay dos propiedades con el mismo número de partida '12'"), vb::vbOK,
               QStringLiteral("Agregar Indice"));
    rec.Expect(QStringLiteral("Error al cargar el objeto 'B'."), vb::vbOK, QStringLiteral("DKDOC_GOBJ"));
    // A false result doesn't mean an empty model: the objects and the index entries that could be
    // made stay usable, as the checks below show.
    EXPECT_FALSE(gobj.booCargarGestorObjetos(db, QStringLiteral("OBJETOS")));
    ASSERT_EQ(rec.Count(), 2);
    EXPECT_EQ(rec.Boxes()[0].style, vb::vbInformation);
    EXPECT_EQ(rec.Boxes()[1].style, vb::vbCritical);

    // Both properties are defined; the index keeps A's and goes on after B's failure.
    EXPECT_EQ(gobj.lngPartida(QStringLiteral("B"), QStringLiteral("OTRO")), 12);
    EXPECT_EQ(gobj.lngPartida(QStringLiteral("A"), QStringLiteral("IMPORTE")), 12);
    // Filled with other texts beforehand, so that the look-up has to write both of them for the
    // test to pass.
    QString objeto = QStringLiteral("x"), propiedad = QStringLiteral("y");
    EXPECT_TRUE(gobj.booObtenerObjetoyPropiedadPorPartida(12, objeto, propiedad));
    EXPECT_EQ(objeto, QStringLiteral("A"));
    EXPECT_EQ(propiedad, QStringLiteral("IMPORTE"));
    // SIGUIENTE comes after the clashing row in the same object, so finding 13 shows that a
    // repeated box number doesn't stop the reading of B's remaining rows.
    EXPECT_TRUE(gobj.booObtenerObjetoyPropiedadPorPartida(13, objeto, propiedad));
    EXPECT_EQ(propiedad, QStringLiteral("SIGUIENTE"));
}

TEST_F(GestorObjetosTest, ADuplicatePropertyNameEndsItsObjectButNotTheLoad)
{
    // "UNO" and "uno" are the same key, because property names ignore case. TRES carries a box
    // number only so that the index can show whether the row after the clash was read.
    db = CrearBase(dir, {
                            {"A", 1, "UNO", "STR"},
                            {"A", 2, "uno", "STR"},
                            {"A", 3, "TRES", "STR", {{"PARTIDA", "3"}}},
                            {"B", 1, "BE", "STR"},
                        });
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Propiedad"));
    rec.Expect(QStringLiteral("Error al cargar el objeto 'A'."), vb::vbOK, QStringLiteral("DKDOC_GOBJ"));
    EXPECT_FALSE(gobj.booCargarGestorObjetos(db, QStringLiteral("OBJETOS")));
    EXPECT_EQ(Definicion(QStringLiteral("A"))->Propiedades->Count(), 1); // the rows before it
    EXPECT_FALSE(gobj.booExisteNumeroPartida(3));                        // the rest are not read
    // B is still defined in second place. A repeated property name ends only its own object, but
    // unlike a repeated box number it also drops the rows that follow in that object.
    EXPECT_EQ(gobj.strNombreObjeto(2), QStringLiteral("B"));
}

TEST_F(GestorObjetosTest, ALoadReplacesTheDefinitionsAndTheBoxIndex)
{
    Cargar({{"VIEJO", 1, "P", "STR", {{"PARTIDA", "7"}}}});
    // A second file is needed because `db` still holds the first one open. The other table name
    // shows that the load reads the table it is given.
    auto otra = CrearBase(dir, {{"NUEVO", 1, "Q", "STR", {{"PARTIDA", "8"}}}}, QStringLiteral("MI_OBJETOS"),
                          QStringLiteral("otra.mdb"));
    MessageRecorder rec;
    EXPECT_TRUE(gobj.booCargarGestorObjetos(otra, QStringLiteral("MI_OBJETOS")));
    EXPECT_EQ(Claves(*gobj.Objetos), QStringList{"NUEVO"});
    // Box 7 belonged to the first table; if the index were not emptied with the definitions, it
    // would still point to an object that no longer exists.
    EXPECT_FALSE(gobj.booExisteNumeroPartida(7));
    EXPECT_TRUE(gobj.booExisteNumeroPartida(8));
}

TEST_F(GestorObjetosTest, BoxNumbersZeroOrEmptyHaveNoIndexEntry)
{
    // Four ways of having no positive box number: zero, blanks, Null and a negative. Only the
    // negative one gets an index entry, so just 0 stands for "no box".
    Cargar({
        {"A", 1, "CERO", "STR", {{"PARTIDA", "0"}}},
        {"A", 2, "VACIA", "STR", {{"PARTIDA", "  "}}},
        {"A", 3, "NULA", "STR"},
        {"A", 4, "NEGATIVA", "STR", {{"PARTIDA", "-3"}}},
    });
    EXPECT_FALSE(gobj.booExisteNumeroPartida(0));
    EXPECT_TRUE(gobj.booExisteNumeroPartida(-3));
    // Blank and Null both read as 0, the same answer as a stored "0", so lngPartida alone can't
    // tell them apart.
    for (const char* p : {"CERO", "VACIA", "NULA"})
        EXPECT_EQ(gobj.lngPartida(QStringLiteral("A"), QString::fromLatin1(p)), 0) << p;
}

TEST_F(GestorObjetosTest, TypedDefaults)
{
    // Each case becomes one property of object O. LNG rounds halves to the even number (2.5 gives
    // 2, 3.5 gives 4) and reads the leading digits of "12abc". CUR rounds to DECIMALES with halves
    // away from zero (12.345 gives 12.35, -0.005 gives -0.01), and no DECIMALES means none, so 7.5
    // gives 8. BOO is true only for a capital S once trimmed. A type outside these, such as DAT,
    // answers an empty string.
    struct Caso {
        const char* tipo;
        QVariant valDef;
        const char* decimales;
        QVariant esperado;
    } casos[] = {
        {"LNG", "2.5", "", Lng(2)},
        {"LNG", "3.5", "", Lng(4)},
        {"LNG", "12abc", "", Lng(12)},
        {"LNG", " -7 ", "", Lng(-7)},
        {"LNG", "", "", Lng(0)},
        {"LNG", QVariant(), "", Lng(0)},
        {"BOO", " S ", "", Boo(true)},
        {"BOO", "s", "", Boo(false)},
        {"BOO", "SI", "", Boo(false)},
        {"BOO", "", "", Boo(false)},
        {"STR", "  hola  ", "", Str("hola")},
        {"STR", "   ", "", Str("")},
        {"CUR", "12.345", "2", Cur("12.35")},
        {"CUR", "-0.005", "2", Cur("-0.01")},
        {"CUR", "7.5", "", Cur("8")},
        {"CUR", "", "2", Cur("0")},
        {" cur ", "1.5", "1", Cur("1.5")},
        {"DAT", "2012-01-01", "", Str("")},
    };
    QList<Fila> filas;
    int n = 0;
    for (const Caso& c : casos) {
        // The counter gives both ORDEN and the name P1, P2 and so on. The second loop counts the
        // same way, so each case finds its own row.
        ++n;
        filas.append({"O",
                      n,
                      QStringLiteral("P%1").arg(n),
                      QString::fromLatin1(c.tipo),
                      {{"VAL_DEF", c.valDef}, {"DECIMALES", QString::fromLatin1(c.decimales)}}});
    }
    Cargar(filas);
    MessageRecorder rec;
    n = 0;
    for (const Caso& c : casos) {
        ++n;
        const QVariant v = gobj.varValorDefecto(QStringLiteral("O"), QStringLiteral("P%1").arg(n));
        // The type is checked apart from the value because QVariant converts between numeric types
        // when comparing, so a Long 0 could pass for a False.
        EXPECT_EQ(v.typeId(), c.esperado.typeId()) << c.tipo << " " << qPrintable(c.valDef.toString());
        EXPECT_EQ(v, c.esperado) << c.tipo << " " << qPrintable(c.valDef.toString());
    }
}

TEST_F(GestorObjetosTest, ALongDefaultBeyondThirtyTwoBitsIsZeroAfterItsBox)
{
    // 99999999999 is above 2147483647, the largest 32-bit Long. The answer is still a Long, so
    // callers get the declared type even after the failure.
    Cargar({{"O", 1, "P", "LNG", {{"VAL_DEF", "99999999999"}}}});
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Valor por defecto"));
    EXPECT_EQ(gobj.varValorDefecto(QStringLiteral("O"), QStringLiteral("P")), Lng(0));
}

TEST_F(GestorObjetosTest, AttributesAreReadFromTheirColumns)
{
    // Many values carry spaces or small letters to show what is normalised on reading: " cur "
    // answers "CUR" and " 14 " answers 14. The second row, VACIA, leaves most columns at their
    // defaults and holds a wrong mark in the two yes/no columns.
    Cargar({{"DECL",
             1,
             "Importe",
             " cur ",
             {{"NUM", " 14 "},
              {"TAG", " rd_1 "},
              {"CONTADOR", "25"},
              {"PARTIDA", "12"},
              {"SUBPARTIDA", " x "},
              {"TIPO_DATO", " importe "},
              {"DECIMALES", "2.6"},
              {"TIPO_EXT", "num"},
              {"LON_EXT", "15"},
              {"TIPO_SAL", "n"},
              {"LON_SAL", "16"},
              {"ADMITE_NEG", "s"},
              {"CONTADOR_ALTERNATIVO", "7"},
              {"MODALIDAD", " a "},
              {"OBLIGATORIO", "N"}}},
            {"DECL", 2, "VACIA", "STR", {{"SUBPARTIDA", "S"}, {"ADMITE_NEG", "X"}}}});
    MessageRecorder rec;
    const QString o = QStringLiteral("decl"), p = QStringLiteral("IMPORTE");
    EXPECT_EQ(gobj.strTipoMemoria(o, p), QStringLiteral("CUR"));
    EXPECT_EQ(gobj.lngNumero(o, p), 14);
    EXPECT_EQ(gobj.strTag(o, p), QStringLiteral("RD_1"));
    EXPECT_EQ(gobj.lngContador(o, p), 25);
    EXPECT_EQ(gobj.lngPartida(o, p), 12);
    // SUBPARTIDA is marked with an X, here " x ", trimmed and in any case. The "S" in VACIA's row
    // is not a mark and answers false.
    EXPECT_TRUE(gobj.booSubPartida(o, p));
    EXPECT_EQ(gobj.strTipoDato(o, p), QStringLiteral("IMPORTE"));
    // 2.6 is rounded to 3, not cut to 2.
    EXPECT_EQ(gobj.intDecimales(o, p), 3);
    EXPECT_EQ(gobj.strTipoExterno(o, p), QStringLiteral("NUM"));
    EXPECT_EQ(gobj.lngLongitudExterna(o, p), 15);
    EXPECT_EQ(gobj.strTipoSalida(o, p), QStringLiteral("N"));
    EXPECT_EQ(gobj.lngLongitudSalida(o, p), 16);
    // ADMITE_NEG takes an S in either case, unlike a BOO default, where a small "s" is false. The
    // X that marks SUBPARTIDA means nothing here.
    EXPECT_TRUE(gobj.booAdmiteNegativo(o, p));
    EXPECT_EQ(gobj.lngContadorAlternativo(o, p), 7);
    EXPECT_EQ(gobj.strModalidad(o, p), QStringLiteral("A"));
    EXPECT_FALSE(Definicion(o)->booObligatorio(p));
    EXPECT_FALSE(gobj.booSubPartida(o, QStringLiteral("VACIA")));
    EXPECT_FALSE(gobj.booAdmiteNegativo(o, QStringLiteral("VACIA")));
    // DECIMALES is Null in this row and reads as 0 with no box.
    EXPECT_EQ(gobj.intDecimales(o, QStringLiteral("VACIA")), 0);
}

TEST_F(GestorObjetosTest, DescriptionsByLanguage)
{
    Cargar({{"O", 1, "P", "STR", {{"DES_CAS", " Importe "}, {"DES_EUS", "Zenbatekoa"}}}});
    MessageRecorder rec;
    // Only E, trimmed and in any case, selects DES_EUS. Every other code here, including the empty
    // one and "EU", falls back to DES_CAS. The text comes back as stored: " Importe " keeps its
    // spaces.
    struct Caso {
        const char* idioma;
        const char* esperado;
    } casos[] = {
        {"E", "Zenbatekoa"}, {" e ", "Zenbatekoa"}, {"C", " Importe "}, {"", " Importe "}, {"EU", " Importe "}};
    for (const Caso& c : casos)
        EXPECT_EQ(gobj.strDescripcion(QStringLiteral("O"), QStringLiteral("p"), QString::fromLatin1(c.idioma)),
                  QString::fromLatin1(c.esperado))
            << c.idioma;
}

// What the attributes answer for names that are not defined or texts that are not numbers, and the
// boxes they show on the way.
TEST_F(GestorObjetosTest, UndefinedNamesAndBadNumbersAnswerEmptyAfterTheirBoxes)
{
    // NUM and PARTIDA hold letters, while CONTADOR and LON_EXT are empty, which these attributes
    // also treat as a failed conversion. An empty default value, by contrast, simply gives 0.
    db = CrearBase(dir, {{"O", 1, "P", "STR", {{"NUM", "abc"}, {"CONTADOR", ""}, {"LON_EXT", ""}, {"PARTIDA", "x"}}}});
    {
        // The load asks for the box number and shows the conversion failure; the object loads.
        MessageRecorder rec;
        // Only PARTIDA is converted during the load, so the bad NUM, CONTADOR and LON_EXT stay
        // silent until their attributes are asked for.
        rec.Expect(vb::RuntimeError::StandardDescription(vb::errTypeMismatch), vb::vbOK, QStringLiteral("Partida"));
        EXPECT_TRUE(gobj.booCargarGestorObjetos(db, QStringLiteral("OBJETOS")));
    }
    const QString o = QStringLiteral("O"), p = QStringLiteral("P"), nada = QStringLiteral("NADA");
    struct Caso {
        const char* que;
        // The call is stored and not made here, so that it runs once the recorder of its own case
        // exists. Answers are wrapped in QVariant so that texts, numbers and booleans fit one
        // table and their types can still be compared.
        std::function<QVariant()> llamada;
        QVariant esperado;
        // The titles are part of the expectation, in order and in number, since some calls show
        // two boxes. The answer also depends on which name is missing: booAdmiteNegativo gives
        // false for an undefined object but true for an undefined property.
        QStringList titulos;
    } casos[] = {
        // Object not defined: the look-up's box, and a second one for asking no definition.
        {"strTipoMemoria", [&] { return QVariant(gobj.strTipoMemoria(nada, p)); }, Str(""), {"Tipo", "Tipo"}},
        {"intDecimales", [&] { return QVariant(gobj.intDecimales(nada, p)); }, Lng(0), {"Partida", "Partida"}},
        {"booAdmiteNegativo",
         [&] { return QVariant(gobj.booAdmiteNegativo(nada, p)); },
         Boo(false),
         {"Comprobar Admite Negativos", "Comprobar Admite Negativos"}},
        {"varValorDefecto",
         [&] { return gobj.varValorDefecto(nada, p); },
         Str(""),
         {"Valor Por defecto de una Propiedad", "Valor Por defecto de una Propiedad"}},
        {"strTipoDato", [&] { return QVariant(gobj.strTipoDato(nada, p)); }, Str(""), {"Partida"}},
        {"strDescripcion",
         [&] { return QVariant(gobj.strDescripcion(nada, p, "C")); },
         Str(""),
         {"Obtener Descripción"}},
        {"lngNumero", [&] { return QVariant(gobj.lngNumero(nada, p)); }, Lng(0), {"Numero"}},
        // Property not defined: the definition's box.
        {"lngNumero of a missing property",
         [&] { return QVariant(gobj.lngNumero(o, nada)); },
         Lng(0),
         {"Longitud del campo", "Longitud del campo"}},
        {"lngPartida of a missing property", [&] { return QVariant(gobj.lngPartida(o, nada)); }, Lng(0), {"Partida"}},
        {"intDecimales of a missing property",
         [&] { return QVariant(gobj.intDecimales(o, nada)); },
         Lng(0),
         {"Decimales"}},
        {"strTag of a missing property", [&] { return QVariant(gobj.strTag(o, nada)); }, Str(""), {"Tag"}},
        {"booSubPartida of a missing property",
         [&] { return QVariant(gobj.booSubPartida(o, nada)); },
         Boo(true),
         {"SubPartida"}},
        {"booAdmiteNegativo of a missing property",
         [&] { return QVariant(gobj.booAdmiteNegativo(o, nada)); },
         Boo(true),
         {"Admite Negativo"}},
        {"varValorDefecto of a missing property",
         [&] { return gobj.varValorDefecto(o, nada); },
         Str(""),
         {"Valor por defecto", "Tipo Memoria"}},
        // Texts that are not numbers.
        {"NUM abc", [&] { return QVariant(gobj.lngNumero(o, p)); }, Lng(0), {"Longitud del campo"}},
        {"CONTADOR empty", [&] { return QVariant(gobj.lngContador(o, p)); }, Lng(0), {"Contador"}},
        {"LON_EXT empty",
         [&] { return QVariant(gobj.lngLongitudExterna(o, p)); },
         Lng(0),
         {"Longitud externa del campo"}},
        {"PARTIDA x", [&] { return QVariant(gobj.lngPartida(o, p)); }, Lng(0), {"Partida"}},
    };
    for (const Caso& c : casos) {
        // A new recorder for each case, so that its titles start from an empty list.
        MessageRecorder rec;
        // Boxes are let through without being announced and compared afterwards as one list, so a
        // failure shows the whole sequence.
        rec.AllowAny();
        const QVariant v = c.llamada();
        EXPECT_EQ(v.typeId(), c.esperado.typeId()) << c.que;
        EXPECT_EQ(v, c.esperado) << c.que;
        EXPECT_EQ(Titulos(rec), c.titulos) << c.que;
        for (const auto& b : rec.Boxes())
            EXPECT_EQ(b.style, vb::vbCritical) << c.que;
    }

    MessageRecorder rec;
    rec.AllowAny();
    vb::Collection lista;
    // An object that is not defined leaves the caller's list untouched, whereas a successful call
    // replaces its items.
    lista.Add(QStringLiteral("sigue"));
    gobj.ObtenerListaPropiedades(nada, lista);
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(Titulos(rec), (QStringList{"Obtener Lista Propiedades", "Obtener Lista Propiedades"}));
}

// A plain TEST, because each case builds a manager with its own component and the fixture's
// manager is fixed to one. Nothing is loaded, so any object name is undefined.
TEST(GestorObjetos, TheComponentTitlesItsBoxesAndGivesTheVersion)
{
    struct Caso {
        vb::Componente componente;
        const char* titulo;
    } casos[] = {{clsgestorObjetos::ComponenteDKDOC(), "DKDOC_GOBJ"},
                 {clsgestorObjetos::ComponenteDKPRN(), "DKPRN_GOBJ"},
                 {clsgestorObjetos::ComponenteDKLIB(), "DKLIB_GOBJ"}};
    for (const Caso& c : casos) {
        clsgestorObjetos gobj(c.componente);
        EXPECT_EQ(gobj.VersionMajor(), 1);
        EXPECT_EQ(gobj.VersionMinor(), 0);
        EXPECT_EQ(gobj.VersionRevision(), 0);
        EXPECT_FALSE(gobj.VersionPath().isEmpty());
        MessageRecorder rec;
        // The copy shows two boxes: the first has the same title in every build, and the second
        // takes the component's title. Asking for an object that doesn't exist is a simple way to
        // get both.
        rec.Expect(QString(), vb::vbOK, QStringLiteral("Copiar Objeto"));
        rec.Expect(QStringLiteral("No se encuentra el objeto 'X' en la lista de objetos."), vb::vbOK,
                   QString::fromLatin1(c.titulo));
        vb::Collection origen, destino;
        EXPECT_FALSE(gobj.booCopiarObjeto(QStringLiteral("X"), origen, destino));
    }
}

} // namespace

namespace {

// The definition tables as we ship them: every build loads its own, and rows stored with the
// tables' own column types read back as the attributes.
TEST(TablasEnviadas, EveryBuildLoadsItsTableAndNumbersReadBack)
{
    // Declared before the engine, so it is destroyed after it and after every database opened from
    // it.
    testing_support::ScratchDir dir;
    // The first two cases use the same file with different tables, so both the table name and the
    // component have to be right for each build.
    struct Caso {
        const char* base;
        const char* tabla;
        vb::Componente componente;
    } casos[] = {{"REZIRE12.DOZ", "OBJETOS", clsgestorObjetos::ComponenteDKLIB()},
                 {"REZIRE12.DOZ", "MI_OBJETOS", clsgestorObjetos::ComponenteDKPRN()},
                 {"_DA/DED12.MDB", "OBJETOS", clsgestorObjetos::ComponenteDKDOC()}};
    dao::DBEngine motor;
    int n = 0;
    for (const Caso& c : casos) {
        // The number keeps the copies apart: QFile::copy fails when the target exists, and one
        // base is copied twice. Working on a copy also keeps the inserted row out of the shipped
        // file.
        const QString copia = dir.file(QStringLiteral("copia%1.mdb").arg(++n));
        ASSERT_TRUE(QFile::copy(testing_support::ProgramDir() + "/" + QString::fromLatin1(c.base), copia));
        // QFile::copy carries over the permissions of the source, so the copy of a read-only file
        // couldn't take the INSERT below.
        QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto db = motor.OpenDatabase(copia);
        // Numbers are written without quotes so that each lands in the type its column has in the
        // shipped table. The fixture's own table stores them as text, so this is where the
        // conversion from other column types is tried.
        db->Execute(QStringLiteral("INSERT INTO [%1] ([OBJETO],[ORDEN],[CAMPO],[TIPO],[NUM],[CONTADOR],[PARTIDA],"
                                   "[TIPO_DATO],[DECIMALES],[LON_EXT],[LON_SAL],[CONTADOR_ALTERNATIVO],[VAL_DEF]) "
                                   "VALUES ('DECLARACION', 1, 'IMPORTE', 'CUR', 13, 25, 12, 'IMPORTE', 2, 15, 16, 0, "
                                   "'1.5')")
                        .arg(QString::fromLatin1(c.tabla)));
        MessageRecorder rec;
        clsgestorObjetos gobj(c.componente);
        EXPECT_TRUE(gobj.booCargarGestorObjetos(db, QString::fromLatin1(c.tabla))) << c.tabla;
        EXPECT_EQ(gobj.lngNumero("DECLARACION", "IMPORTE"), 13);
        EXPECT_EQ(gobj.lngContador("DECLARACION", "IMPORTE"), 25);
        EXPECT_EQ(gobj.lngPartida("DECLARACION", "IMPORTE"), 12);
        EXPECT_EQ(gobj.intDecimales("DECLARACION", "IMPORTE"), 2);
        EXPECT_EQ(gobj.lngLongitudSalida("DECLARACION", "IMPORTE"), 16);
        // VAL_DEF '1.5' with type CUR and two decimals needs no rounding, so the default comes
        // back as a Currency of 1.5.
        EXPECT_EQ(gobj.varValorDefecto("DECLARACION", "IMPORTE"), Cur("1.5"));
        EXPECT_TRUE(gobj.booExisteNumeroPartida(12));
        db->Close();
    }
}

} // namespace
