// The mini object store: definitions, instances and typed values, with the boxes each failure shows.
#include "Comun/clsMiniGesObj.h"
#include "support/MessageRecorder.h"
#include "vb/Conversions.h"

#include <functional>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;

namespace {

// Name the store is built with; the boxes it words itself carry it as their title, while those of
// a failed step carry the name of the step.
const QString kComponente = QStringLiteral("DKLIB_DEZI");
// Error text for a key that is not in a collection. It comes up in the first box of most failed
// lookups, before the store's own explanation.
const QString kNoClave = QStringLiteral("Llamada a procedimiento o argumento no válidos");

// "title|icon|text" of every box shown, icon 64 for information and 0 for a plain box.
QStringList Cajas(const MessageRecorder& r)
{
    QStringList l;
    // The boxes stay in the order shown, so comparing the list also checks how many there were and
    // which came first.
    for (const auto& b : r.Boxes())
        l << QStringLiteral("%1|%2|%3").arg(b.title).arg(vb::MsgBoxIcon(b.style)).arg(b.text);
    return l;
}

// Keys in the present order of the collection, whose positions start at 1. Each entry read here
// needs a key.
QStringList Claves(const vb::Collection& c)
{
    QStringList l;
    for (int i = 1; i <= c.Count(); ++i)
        l << c.KeyAt(i);
    return l;
}

QStringList Textos(const vb::Collection& c)
{
    QStringList l;
    // CStr writes booleans as "Verdadero" or "Falso" and uses the decimal comma, so the expected
    // texts below do the same.
    for (const QVariant& v : c)
        l << vb::CStr(v);
    return l;
}

// A store with OBJ1 (defined as "obj1 ", table "T_OBJ") and its properties sNombre (STR, " x "),
// lNum (LNG, "2,5"), cImporte (CUR, "") and bActivo (BOO, "").
struct Almacen {
    // Initialised before the constructor body runs, so the definitions there can already use it.
    Comun::clsMiniGesObj g{vb::Componente::De(kComponente)};
    Almacen()
    {
        // Lives just for this constructor: it proves that the definitions show no box and is gone
        // before the test makes its own recorder.
        MessageRecorder silencio;
        EXPECT_TRUE(
            g.booAgregarObjeto(QStringLiteral("obj1 "), QStringLiteral(" Objeto uno "), QStringLiteral("T_OBJ")));
        // Blanks around name and description are there to be trimmed, while those in the default "
        // x " are part of the value and must survive.
        EXPECT_TRUE(g.booAgregarPropiedad(QStringLiteral("OBJ1"), QStringLiteral(" sNombre"),
                                          QStringLiteral(" Nombre "), g.strTipoString(), true, QStringLiteral(" x ")));
        // "2,5" is stored as 2, since halves go to the even number.
        EXPECT_TRUE(g.booAgregarPropiedad(QStringLiteral("obj1"), QStringLiteral("lNum"), QString(),
                                          QStringLiteral("LNG"), false, QStringLiteral("2,5")));
        EXPECT_TRUE(g.booAgregarPropiedad(QStringLiteral("obj1"), QStringLiteral("cImporte"), QString(),
                                          QStringLiteral("cur"), false, QString()));
        EXPECT_TRUE(g.booAgregarPropiedad(QStringLiteral("obj1"), QStringLiteral("bActivo"), QString(),
                                          QStringLiteral("BOO"), false, QString()));
        EXPECT_EQ(silencio.Count(), 0);
    }
};

struct Caso {
    const char* nombre;
    // Runs the case on a fresh store and gives a summary of what came out.
    std::function<QString(Comun::clsMiniGesObj&)> accion;
    // Expected summary from accion, and below it the expected boxes in the form Cajas gives. An
    // empty list means that the case must run without any box.
    QString resultado;
    QStringList cajas;
};

// English words for C++ results, so that in a summary they are not confused with the "Verdadero"
// and "Falso" that CStr gives for stored values.
QString B(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TEST(MiniGesObj, EdgeCases)
{
    // Prefixes for the expected boxes: title and icon, ready for the text to be appended. Boxes of
    // a failed step are written out in full, with their own title and icon 16.
    const QString info = kComponente + QStringLiteral("|64|");
    // A refusal takes the exclamation mark.
    const QString aviso = kComponente + QStringLiteral("|48|");
    const QString plano = kComponente + QStringLiteral("|0|");
    const QString avisoPlano = kComponente + QStringLiteral("|48|");
    const Caso casos[] = {
        {"typed accessors find a name stored trimmed and upper-cased, in any case",
         [](Comun::clsMiniGesObj& g) {
             // The instance is a plain collection owned by the caller; the store keeps the
             // definitions, and each accessor is given both the instance and the object name.
             vb::Collection v;
             g.booCrearObjeto(QStringLiteral(" Obj1"), v);
             // The LNG default "2,5" reads as 2, and the text keeps its blanks, hence "2, x " with
             // two of them from the value itself.
             return QString::number(g.lngValor(v, QStringLiteral("obj1 "), QStringLiteral(" LNUM"))) +
                    QLatin1Char(',') + g.strValor(v, QStringLiteral("OBJ1"), QStringLiteral("snombre"));
         },
         QStringLiteral("2, x "),
         {}},
        {"the table accessor does not trim: a leading blank finds nothing",
         [](Comun::clsMiniGesObj& g) {
             // The failed lookup shows a box and gives an empty text, so the summary begins with
             // the separator; the second call differs in case alone and finds the table.
             return g.strObjetoTabla(QStringLiteral(" OBJ1")) + QLatin1Char('|') +
                    g.strObjetoTabla(QStringLiteral("obj1"));
         },
         QStringLiteral("|T_OBJ"),
         {QStringLiteral("Tabla del objeto|16|") + kNoClave}},
        {"a repeated object is refused and the first definition stays",
         [](Comun::clsMiniGesObj& g) {
             bool r = g.booAgregarObjeto(QStringLiteral("OBJ1"), QStringLiteral("otro"), QStringLiteral("T2"));
             // The description still has its outer blanks: for objects it is stored as given,
             // whereas booAgregarPropiedad trims the description of a property.
             return B(r) + QLatin1Char('|') + g.strObjetoTabla(QStringLiteral("OBJ1")) + QLatin1Char('|') +
                    vb::ToCollection(g.colObjetos->Item(QStringLiteral("obj1")))
                        ->ItemText(QStringLiteral("OBJ_DESCRIPCION"));
         },
         QStringLiteral("False|T_OBJ| Objeto uno "),
         {QStringLiteral("Agregar Objeto|16|Esta clave ya está asociada a un elemento de esta colección")}},
        {"a property of an undefined object names both, trimmed and upper-cased",
         [](Comun::clsMiniGesObj& g) {
             // Two boxes for one failure: the raw lookup error first, then the store's message
             // saying what has to be created beforehand. The names in it are the normalised ones,
             // not those passed in.
             return B(g.booAgregarPropiedad(QStringLiteral(" nada "), QStringLiteral(" prop"), QString(),
                                            QStringLiteral("STR"), false, QString()));
         },
         QStringLiteral("False"),
         {QStringLiteral("Agregar Propiedad|16|") + kNoClave,
          aviso + QStringLiteral("Antes de agregar la propiedad 'PROP', debe crear el objeto 'NADA'.")}},
        {"a type code with blanks and in lower case is accepted",
         [](Comun::clsMiniGesObj& g) {
             // The code is trimmed and upper-cased before it is checked, and stored that way, so "
             // lng " reads back as "LNG".
             bool r = g.booAgregarPropiedad(QStringLiteral("OBJ1"), QStringLiteral("lOtro"), QString(),
                                            QStringLiteral(" lng "), false, QStringLiteral("7"));
             return B(r) + QLatin1Char('|') + g.strPropiedadTipo(QStringLiteral("OBJ1"), QStringLiteral("LOTRO"));
         },
         QStringLiteral("True|LNG"),
         {}},
        {"an unknown type code is named and nothing is added",
         [](Comun::clsMiniGesObj& g) {
             // The type is checked before anything is stored, so the list of properties still has
             // the four of the fixture. This refusal has a single box, with the information icon.
             bool r = g.booAgregarPropiedad(QStringLiteral("OBJ1"), QStringLiteral("q"), QString(),
                                            QStringLiteral(" dbl"), false, QString());
             return B(r) + QLatin1Char('|') + Textos(*g.colPropiedades(QStringLiteral("OBJ1"))).join(QLatin1Char(','));
         },
         QStringLiteral("False|SNOMBRE,LNUM,CIMPORTE,BACTIVO"),
         {info + QStringLiteral("La propiedad 'Q' tiene un tipo desconocido: 'DBL'.")}},
        {"defaults: blank CUR and LNG are 0, empty BOO False, numbers with the program's decimal comma",
         [](Comun::clsMiniGesObj& g) {
             // Five properties join the four of the fixture, and the instance lists all nine in
             // order of definition. "3,5" becomes 4 where the fixture's "2,5" became 2, both to
             // the even number. Blanks count as 0 for LNG, and both "True" and "-1" give a true
             // BOO.
             const QString o = QStringLiteral("OBJ1");
             g.booAgregarPropiedad(o, QStringLiteral("c2"), QString(), QStringLiteral("CUR"), false,
                                   QStringLiteral("1,25"));
             g.booAgregarPropiedad(o, QStringLiteral("l2"), QString(), QStringLiteral("LNG"), false,
                                   QStringLiteral("  "));
             g.booAgregarPropiedad(o, QStringLiteral("l3"), QString(), QStringLiteral("LNG"), false,
                                   QStringLiteral("3,5"));
             g.booAgregarPropiedad(o, QStringLiteral("b2"), QString(), QStringLiteral("BOO"), false,
                                   QStringLiteral("True"));
             g.booAgregarPropiedad(o, QStringLiteral("b3"), QString(), QStringLiteral("BOO"), false,
                                   QStringLiteral("-1"));
             vb::Collection v;
             g.booCrearObjeto(o, v);
             return Textos(v).join(QLatin1Char('|'));
         },
         QStringLiteral(" x |2|0|Falso|1,25|0|4|Verdadero|Verdadero"),
         {}},
        {"a LNG default of letters fails and is not added",
         [](Comun::clsMiniGesObj& g) {
             // Blank text is taken as 0 but letters are a type mismatch. The default is converted
             // while the property is being defined, so the failure comes here and not when an
             // instance is made, and the count stays at 4.
             bool r = g.booAgregarPropiedad(QStringLiteral("OBJ1"), QStringLiteral("lMal"), QString(),
                                            QStringLiteral("LNG"), false, QStringLiteral("abc"));
             return B(r) + QLatin1Char('|') + QString::number(g.colPropiedades(QStringLiteral("OBJ1"))->Count());
         },
         QStringLiteral("False|4"),
         {QStringLiteral("Agregar Propiedad|16|No coinciden los tipos")}},
        {"field and separator: an empty one becomes the name and \"'\" and is written back",
         [](Comun::clsMiniGesObj& g) {
             // This overload takes field and separator by reference. Left empty, they come back as
             // the normalised name "SCAMPO" and "'", the same values that the store then reports.
             QString campo, separador;
             g.booAgregarPropiedad(QStringLiteral("OBJ1"), QStringLiteral(" sCampo "), QString(), QStringLiteral("STR"),
                                   false, QString(), campo, separador);
             // Values that are not empty are kept and returned unchanged.
             QString campo2 = QStringLiteral("COL_X"), separador2 = QStringLiteral("#");
             g.booAgregarPropiedad(QStringLiteral("OBJ1"), QStringLiteral("sOtro"), QString(), QStringLiteral("STR"),
                                   false, QString(), campo2, separador2);
             return QStringList{campo,
                                separador,
                                g.strPropiedadCampoBD(QStringLiteral("OBJ1"), QStringLiteral("SCAMPO")),
                                g.strPropiedadSeparadorBD(QStringLiteral("OBJ1"), QStringLiteral("scampo")),
                                campo2,
                                separador2,
                                g.strPropiedadCampoBD(QStringLiteral("OBJ1"), QStringLiteral("SOTRO"))}
                 .join(QLatin1Char('|'));
         },
         QStringLiteral("SCAMPO|'|SCAMPO|'|COL_X|#|COL_X"),
         {}},
        {"creating an instance empties the collection first",
         [](Comun::clsMiniGesObj& g) {
             vb::Collection v;
             // One entry with a key and one without: both have to go, or they would stand before
             // the properties of the object.
             v.Add(QStringLiteral("viejo"), QStringLiteral("VIEJO"));
             v.Add(1);
             bool r = g.booCrearObjeto(QStringLiteral("obj1"), v);
             return B(r) + QLatin1Char('|') + Claves(v).join(QLatin1Char(','));
         },
         QStringLiteral("True|SNOMBRE,LNUM,CIMPORTE,BACTIVO"),
         {}},
        {"creating an undefined object leaves the instance empty",
         [](Comun::clsMiniGesObj& g) {
             // The collection is emptied before the definition is looked up, so a failed call
             // still loses what was in it.
             vb::Collection v;
             v.Add(QStringLiteral("viejo"));
             bool r = g.booCrearObjeto(QStringLiteral(" obj9"), v);
             return B(r) + QLatin1Char('|') + QString::number(v.Count());
         },
         QStringLiteral("False|0"),
         {QStringLiteral("Crear Objeto|16|") + kNoClave,
          aviso + QStringLiteral("No se encuentra la definición del objeto 'OBJ9'")}},
        {"lngValor on a STR property names both codes and changes nothing",
         [](Comun::clsMiniGesObj& g) {
             vb::Collection v;
             g.booCrearObjeto(QStringLiteral("OBJ1"), v);
             // The overload with a value sets and the one without it reads. Both check the type
             // first, so the same box shows twice; the set writes nothing and the read gives 0.
             g.lngValor(v, QStringLiteral("obj1"), QStringLiteral("sNombre"), 5);
             int32_t leido = g.lngValor(v, QStringLiteral("obj1"), QStringLiteral("sNombre"));
             return QString::number(leido) + QLatin1Char('|') + Textos(v).join(QLatin1Char(','));
         },
         QStringLiteral("0| x ,2,0,Falso"),
         {plano + QStringLiteral(
                      "El tipo de la propiedad 'SNOMBRE' del objeto 'OBJ1' es 'STR' pretende utilizarla como 'LNG'"),
          plano + QStringLiteral(
                      "El tipo de la propiedad 'SNOMBRE' del objeto 'OBJ1' es 'STR' pretende utilizarla como 'LNG'")}},
        {"an undefined object or property in a typed accessor",
         [](Comun::clsMiniGesObj& g) {
             vb::Collection v;
             g.booCrearObjeto(QStringLiteral("OBJ1"), v);
             // The object is checked before the property, so an unknown object is reported alone,
             // even though "x" is no property either.
             bool b = g.booValor(v, QStringLiteral("obj2"), QStringLiteral("x"));
             // Setting a property that is not defined adds nothing: the instance keeps its four
             // entries.
             g.curValor(v, QStringLiteral("obj1"), QStringLiteral("cNada"), vb::Currency::FromUnits(1));
             return B(b) + QLatin1Char('|') + QString::number(v.Count());
         },
         QStringLiteral("False|4"),
         {QStringLiteral("Tipo Correcto|16|") + kNoClave,
          avisoPlano + QStringLiteral("El objeto 'OBJ2' no se encuentra definido."),
          QStringLiteral("Tipo Correcto|16|") + kNoClave,
          avisoPlano + QStringLiteral("La propiedad 'CNADA' del objeto 'OBJ1' no se encuentra definida.")}},
        {"a property defined after the instance was made is not found in it",
         [](Comun::clsMiniGesObj& g) {
             // An instance gets its entries when booCrearObjeto runs, and later definitions do not
             // reach it. The type check passes here, because the definition exists, and the
             // failure comes from the instance; the titles tell the set from the read. The set
             // does not create the missing entry, so the read fails as well and gives an empty
             // text.
             vb::Collection v;
             g.booCrearObjeto(QStringLiteral("OBJ1"), v);
             g.booAgregarPropiedad(QStringLiteral("OBJ1"), QStringLiteral("sTarde"), QString(), QStringLiteral("STR"),
                                   false, QStringLiteral("d"));
             g.strValor(v, QStringLiteral("OBJ1"), QStringLiteral("sTarde"), QStringLiteral("nuevo"));
             QString leido = g.strValor(v, QStringLiteral("OBJ1"), QStringLiteral("sTarde"));
             return QLatin1Char('[') + leido + QStringLiteral("]|") + QString::number(v.Count());
         },
         QStringLiteral("[]|4"),
         {QStringLiteral("Property Let strValor|16|") + kNoClave,
          avisoPlano + QStringLiteral("No se encuentra la propiedad 'STARDE' del objeto 'OBJ1'."),
          QStringLiteral("Property get strValor|16|") + kNoClave,
          avisoPlano + QStringLiteral("No se encuentra la propiedad 'STARDE' del objeto 'OBJ1'.")}},
        {"a set moves the entry last; reading by key is unaffected",
         [](Comun::clsMiniGesObj& g) {
             vb::Collection v;
             g.booCrearObjeto(QStringLiteral("OBJ1"), v);
             // A set takes the entry out and adds it again at the end. From SNOMBRE, LNUM,
             // CIMPORTE, BACTIVO, the first call leaves LNUM last, the second BACTIVO and the
             // third CIMPORTE. Positions in an instance therefore change with each set, and
             // entries have to be read by key.
             g.lngValor(v, QStringLiteral("obj1"), QStringLiteral("lnum"), -7);
             g.booValor(v, QStringLiteral("obj1"), QStringLiteral("bActivo"), true);
             // The raw value counts ten-thousandths, so 12345 is 1,2345 and all four decimals of a
             // currency are covered.
             g.curValor(v, QStringLiteral("obj1"), QStringLiteral("cImporte"), vb::Currency::FromRaw(12345));
             return Claves(v).join(QLatin1Char(',')) + QLatin1Char('|') +
                    QString::number(g.lngValor(v, QStringLiteral("OBJ1"), QStringLiteral("LNUM"))) + QLatin1Char('|') +
                    B(g.booValor(v, QStringLiteral("OBJ1"), QStringLiteral("BACTIVO"))) + QLatin1Char('|') +
                    vb::CStr(g.curValor(v, QStringLiteral("OBJ1"), QStringLiteral("CIMPORTE")));
         },
         QStringLiteral("SNOMBRE,LNUM,BACTIVO,CIMPORTE|-7|True|1,2345"),
         {}},
        {"colPropiedades lists the names in order; changing the list does not change the store",
         [](Comun::clsMiniGesObj& g) {
             // The list is built anew for each call, so removing SNOMBRE and adding OTRA affects
             // this copy alone.
             vb::CollectionPtr l = g.colPropiedades(QStringLiteral("obj1"));
             l->Remove(1);
             l->Add(QStringLiteral("OTRA"));
             return Textos(*g.colPropiedades(QStringLiteral("OBJ1"))).join(QLatin1Char(','));
         },
         QStringLiteral("SNOMBRE,LNUM,CIMPORTE,BACTIVO"),
         {}},
        {"colPropiedades of an undefined object reports each failing step and gives an empty list",
         [](Comun::clsMiniGesObj& g) { return QString::number(g.colPropiedades(QStringLiteral("OBJ9"))->Count()); },
         QStringLiteral("0"),
         {QStringLiteral("Obtener colPropiedades|16|") + kNoClave,
          QStringLiteral("Obtener colPropiedades|16|Se requiere un objeto")}},
        {"attribute accessors: description by name or position, the flag as text",
         [](Comun::clsMiniGesObj& g) {
             // A property can be given by name or by position from 1, and position 1 is SNOMBRE.
             // Position 9 is past the four defined and fails with a range error, not the missing
             // key error, and an empty text. The description shows no blanks because it was
             // trimmed when defined. The required flag comes back as text, "Verdadero" or "Falso",
             // and not as a bool.
             return QStringList{g.strPropiedadDescripcion(QStringLiteral("OBJ1"), QStringLiteral("snombre")),
                                g.strPropiedadDescripcion(QStringLiteral("OBJ1"), 1),
                                g.booPropiedadObligatorio(QStringLiteral("OBJ1"), QStringLiteral("SNOMBRE")),
                                g.booPropiedadObligatorio(QStringLiteral("OBJ1"), QStringLiteral("LNUM")),
                                g.strPropiedadDescripcion(QStringLiteral("OBJ1"), 9)}
                 .join(QLatin1Char('|'));
         },
         QStringLiteral("Nombre|Nombre|Verdadero|Falso|"),
         {QStringLiteral("Descripción de Propiedad|16|El subíndice está fuera del intervalo")}},
    };
    for (const Caso& c : casos) {
        // Adds the name of the case to any failure below, as all of them share the same two
        // expectations.
        SCOPED_TRACE(c.nombre);
        // A new store for each case, since many of them add definitions. It is built before the
        // recorder, so that its own recorder has come and gone by then.
        Almacen a;
        MessageRecorder r;
        // Boxes are accepted without being announced one by one; the comparison with the whole
        // list takes the place of that and also catches a box too many.
        r.AllowAny();
        // The case has to run before the boxes are read, as it is what produces them.
        EXPECT_EQ(c.accion(a.g), c.resultado);
        EXPECT_EQ(Cajas(r), c.cajas);
    }
}
