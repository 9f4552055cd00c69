// The validator's look-ups in the code lists and in the counterparties of the user database, and
// its two checks driven by the object definitions: obligatory fields and amount limits.
#include "ValidadorFixture.h"
#include "dao/Dao.h"
#include "vb/Currency.h"

#include <QFile>
#include <functional>

using testing_support::MessageRecorder;
using namespace validador_prueba;

namespace {

// The language passed to the look-ups. In the cases below "C" gives the Spanish texts, "E" the
// Basque ones, and "X" stands for a language without texts of its own.
const QString C = QStringLiteral("C");

// Writes a flag as one character, so that a whole answer can be compared as a single text.
QString B(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// ASSERT cannot be used in a function that returns a value, so a text that does not convert is
// reported here and the test goes on with whatever c holds.
vb::Currency Importe(const char* texto)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(QString::fromUtf8(texto), c)) << texto;
    return c;
}

} // namespace

// Each case answers "result|found|text|code" (code and text look-ups) or "result|text".
TEST_F(Validador, LasConsultasDeLasListasDeCodigos)
{
    MessageRecorder rec; // no look-up of a list shows a box
    const vb::Collection& paises = ListaCodigos("PAISES");
    const vb::Collection& periodos = ListaCodigos("PERIODOS");
    const vb::Collection& claves = ListaCodigos("CLAVES");
    const vb::Collection& tipos = ListaCodigos("TIPO_DEC");
    const vb::Collection& provincias = ListaCodigos("PROVINCIAS");
    const vb::Collection vacia;
    // The entry has its CODIGO but no description in any language. The look-up can find the code
    // and still fail to read its text, which gives "0|1|ANTES|DE": result false, found true, text
    // untouched.
    vb::Collection incompleta; // an entry without texts
    {
        vb::CollectionPtr entrada = vb::Collection::New();
        entrada->Add(QStringLiteral("DE"), QStringLiteral("CODIGO"));
        incompleta.Add(vb::ToVariant(entrada), QStringLiteral("K_DE"));
    }

    using CodigoTexto = bool (DEKOR_2012_Datos::clsGestorValidar349::*)(const vb::Collection&, QString&, bool&,
                                                                        const QString&, QString&, bool);
    // Calls one of the three look-ups that work in both directions: with codigoDado the code is
    // the input and the text the answer, otherwise the reverse. Text and code are both passed by
    // reference, so the answer shows what happened to each of them.
    auto codigoTexto = [&](CodigoTexto f, const vb::Collection& l, const char* texto, const char* idioma,
                           const char* codigo, bool codigoDado) {
        QString t = QString::fromUtf8(texto), c = QString::fromUtf8(codigo);
        // The flag starts as true when searching by text and false when searching by code. A text
        // that is not found and a code that is found must therefore really set it.
        bool correcta = !codigoDado;
        const bool r = (validador.get()->*f)(l, t, correcta, QString::fromUtf8(idioma), c, codigoDado);
        return QStringList{B(r), B(correcta), t, c}.join(u'|');
    };
    // A member pointer carries no default arguments, so calls through these three always have to
    // pass codigoDado. The default is tested apart, by a direct call in the table.
    const auto pais = &DEKOR_2012_Datos::clsGestorValidar349::booRecuperarCodPais;
    const auto clave = &DEKOR_2012_Datos::clsGestorValidar349::booRecuperarCodClaveOperacion;
    const auto periodo = &DEKOR_2012_Datos::clsGestorValidar349::booRecuperarCodPeriodo;

    using Texto = std::function<bool(QString&)>;
    // The initial text tells a look-up that leaves its argument alone from one that empties it:
    // "1|ANTES" against "1|".
    auto texto = [&](const char* inicial, const Texto& f) {
        QString t = QString::fromUtf8(inicial);
        const bool r = f(t);
        return B(r) + QLatin1Char('|') + t;
    };
    // The returned function outlives this call, so the method and the language are captured by
    // value. The list is captured by reference, which is sound because the lists live until the
    // end of the test.
    auto v = [&](auto metodo, const vb::Collection& l, const char* idioma) {
        return Texto(
            [&, metodo, idioma](QString& t) { return (validador.get()->*metodo)(l, t, QString::fromUtf8(idioma)); });
    };
    // The same for look-ups that also take a code: the text is only the answer here, and the code
    // is what is searched for.
    auto desc = [&](auto metodo, const vb::Collection& l, const char* codigo, const char* idioma) {
        return Texto([&, metodo, codigo, idioma](QString& t) {
            return (validador.get()->*metodo)(l, t, QString::fromUtf8(codigo), QString::fromUtf8(idioma));
        });
    };
    using V = DEKOR_2012_Datos::clsGestorValidar349;

    // Every answer is worked out while the table is being built; the loop further down only
    // compares. Letter case is not treated alike everywhere: "alemania" finds DE and "f" completes
    // to FI, but "viz" finds no province and "de" has no description. An empty text gives the
    // first province, country or period, but no operation key. A lone digit is completed with a
    // zero, so "1" gives 01 and not 1T.
    const struct {
        const char* nombre;
        QString respuesta, esperada;
    } casos[] = {
        {"texto en minúsculas a código", codigoTexto(pais, paises, "alemania", "C", "ZZ", false), "1|1|alemania|DE"},
        {"código a texto en euskera", codigoTexto(pais, paises, "", "E", "el", true), "1|1|GREZIA|el"},
        {"lengua X: el código es su texto", codigoTexto(pais, paises, "", "X", "de", true), "1|1|DE|de"},
        {"lengua X: el texto se busca como código", codigoTexto(pais, paises, "", "X", "de", false), "1|0||"},
        {"periodo que no está", codigoTexto(periodo, periodos, "ANTES", "C", "9Z", true), "1|0||9Z"},
        {"texto de periodo a código", codigoTexto(periodo, periodos, "primer trimestre", "C", "", false),
         "1|1|primer trimestre|1T"},
        {"clave a texto", codigoTexto(clave, claves, "", "C", "e", true), "1|1|ENTREGAS INTRACOMUNITARIAS DE BIENES|e"},
        {"lista vacía", codigoTexto(pais, vacia, "ALEMANIA", "C", "DE", false), "1|0|ALEMANIA|"},
        {"entrada sin texto", codigoTexto(pais, incompleta, "ANTES", "C", "DE", true), "0|1|ANTES|DE"},
        {"el periodo se pide sin la marca",
         [&] {
             // The code 2T is passed without saying that it is the input, so the empty text is
             // searched instead. Nothing is found and the code comes back empty: "1|0||".
             QString t, c = QStringLiteral("2T");
             bool correcta = true;
             const bool r = validador->booRecuperarCodPeriodo(periodos, t, correcta, C, c);
             return QStringList{B(r), B(correcta), t, c}.join(u'|');
         }(),
         "1|0||"},

        {"tipo de declaración", texto("ANTES", desc(&V::booRecuperarDescTDeclaracion, tipos, "S", "C")),
         "1|SUSTITUTIVA"},
        {"tipo de declaración en euskera", texto("", desc(&V::booRecuperarDescTDeclaracion, tipos, "N", "E")),
         "1|ARRUNTA"},
        {"tipo que no está: el texto queda", texto("ANTES", desc(&V::booRecuperarDescTDeclaracion, tipos, "s", "C")),
         "1|ANTES"},
        {"tipo en lengua X", texto("ANTES", desc(&V::booRecuperarDescTDeclaracion, tipos, "N", "X")), "0|ANTES"},
        {"país", texto("ANTES", desc(&V::booRecuperarDescPais, paises, "DE", "C")), "1|ALEMANIA"},
        {"país en minúsculas: no está", texto("ANTES", desc(&V::booRecuperarDescPais, paises, "de", "C")), "1|"},
        {"país en lengua X", texto("ANTES", desc(&V::booRecuperarDescPais, paises, "DE", "X")), "0|"},

        {"provincia vacía: la primera", texto("", v(&V::booRecuperarRestoProvincia, provincias, "C")), "1|ÁLAVA"},
        {"provincia por su principio", texto("VIZ", v(&V::booRecuperarRestoProvincia, provincias, "C")), "1|VIZCAYA"},
        {"provincia en minúsculas", texto("viz", v(&V::booRecuperarRestoProvincia, provincias, "C")), "1|"},
        // The box folds "Málaga" to MALAGA; the list holds MÁLAGA: both sides compared in one form, and
        // the name picked from the list found again.
        {"provincia con el acento plegado", texto("MALAGA", v(&V::booRecuperarRestoProvincia, provincias, "C")),
         "1|MÁLAGA"},
        {"provincia elegida de la lista", texto("CÁDIZ", v(&V::booRecuperarRestoProvincia, provincias, "C")),
         "1|CÁDIZ"},
        {"provincia con acento por su principio", texto("ÁV", v(&V::booRecuperarRestoProvincia, provincias, "C")),
         "1|ÁVILA"},
        {"provincia con acento en minúsculas", texto("málaga", v(&V::booRecuperarRestoProvincia, provincias, "C")),
         "1|"},
        {"provincia en euskera", texto("BIZ", v(&V::booRecuperarRestoProvincia, provincias, "E")), "1|BIZKAIA"},
        {"provincia en lengua X", texto("VIZ", v(&V::booRecuperarRestoProvincia, provincias, "X")), "0|VIZ"},

        {"código de país por su principio", texto("f", v(&V::booRecuperarRestoCodPais, paises, "X")), "1|FI"},
        {"código de país vacío", texto("", v(&V::booRecuperarRestoCodPais, paises, "C")), "1|AT"},
        {"código de país que no está", texto("ZZ", v(&V::booRecuperarRestoCodPais, paises, "C")), "1|"},
        {"código de país en lista vacía", texto("D", v(&V::booRecuperarRestoCodPais, vacia, "C")), "1|"},

        {"clave en minúsculas", texto("e", v(&V::booRecuperarClave, claves, "X")), "1|E"},
        {"clave que no está", texto("Z", v(&V::booRecuperarClave, claves, "C")), "1|"},
        {"clave vacía", texto("", v(&V::booRecuperarClave, claves, "C")), "1|"},

        {"periodo 1 completa a 01", texto("1", v(&V::booRecuperarRestoCodPerido, periodos, "X")), "1|01"},
        {"periodo 4 completa a 04", texto("4", v(&V::booRecuperarRestoCodPerido, periodos, "C")), "1|04"},
        {"periodo 0 es el año", texto("0", v(&V::booRecuperarRestoCodPerido, periodos, "C")), "1|0A"},
        {"periodo A es el año", texto("A", v(&V::booRecuperarRestoCodPerido, periodos, "C")), "1|0A"},
        {"periodo a no se normaliza", texto("a", v(&V::booRecuperarRestoCodPerido, periodos, "C")), "1|"},
        {"periodo vacío: el primero", texto("", v(&V::booRecuperarRestoCodPerido, periodos, "C")), "1|0A"},
        {"periodo en minúsculas", texto("1t", v(&V::booRecuperarRestoCodPerido, periodos, "C")), "1|1T"},
        {"periodo 5 no está", texto("5", v(&V::booRecuperarRestoCodPerido, periodos, "C")), "1|"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(caso.respuesta, caso.esperada) << caso.nombre;
    // The recorder was created before the table, so this covers every look-up above, including
    // those that answered false.
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Validador, LasConsultasDeOperadoresEnlazanLosIdentificadores)
{
    // The rows are chosen for their edges: FR123 is kept by two declarants under different names,
    // one number and name contain a quote, that name also has blanks around it, and the last name
    // is null.
    for (const QVariantList& fila : {QVariantList{"B12345674", "FR", "FR123", "SOCIETE BASQUE"},
                                     QVariantList{"A58818501", "FR", "FR123", "SOCIETE"},
                                     QVariantList{"B12345674", "IE", "O'NEILL1", " O'NEILL LTD "},
                                     QVariantList{"B12345674", "DE", "DE999", QVariant()}})
        g.objBDEscritura->Dtb->Execute(
            QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) VALUES (?, ?, ?, ?)"),
            fila);
    MessageRecorder rec;

    // The declarant's number is matched without blanks and regardless of letter case: " b12345674
    // " finds the rows of B12345674. A quote inside the number is harmless and simply matches
    // nothing.
    const struct {
        const char* nif;
        bool valores;
    } declarantes[] = {
        {" b12345674 ", true}, {"A58818501", true}, {"X1234567L", false}, {"B1234'567", false}, {"", false}};
    for (const auto& d : declarantes) {
        // Starts as the opposite of the expected answer, so a look-up that never sets it fails the
        // case.
        bool valores = !d.valores;
        // The result only says that the query ran; whether the declarant has counterparties is in
        // valores. Finding none is not a failure.
        EXPECT_TRUE(validador->booListaOperRect(QString::fromUtf8(d.nif), C, valores)) << d.nif;
        EXPECT_EQ(valores, d.valores) << d.nif;
    }

    // Unlike the declarant's number above, the counterparty's is compared as given: " FR123" finds
    // nothing. The stored name comes back without its blanks, and a null name comes back empty.
    const struct {
        const char *pais, *nif, *nombre;
    } operadores[] = {
        {"IE", "O'NEILL1", "O'NEILL LTD"}, {"DE", "DE999", ""}, {"FR", " FR123", ""}, {"ES", "FR123", ""}};
    for (const auto& o : operadores) {
        // With a text already there, the empty names expected for the missing counterparties show
        // that the look-up clears its argument when it finds nothing.
        QString nombre = QStringLiteral("ANTES");
        EXPECT_TRUE(validador->booRecuperarOperador(QString::fromUtf8(o.pais), QString::fromUtf8(o.nif), nombre))
            << o.nif;
        EXPECT_EQ(nombre, QString::fromUtf8(o.nombre)) << o.nif;
    }
    // A counterparty kept under two declarants: the first name the database gives.
    QString nombre;
    EXPECT_TRUE(validador->booRecuperarOperador(QStringLiteral("FR"), QStringLiteral("FR123"), nombre));
    EXPECT_TRUE(nombre == QLatin1String("SOCIETE BASQUE") || nombre == QLatin1String("SOCIETE")) << qPrintable(nombre);
    EXPECT_EQ(rec.Count(), 0);

    // A query that cannot run shows its description under the look-up's title.
    g.objBDEscritura->Dtb->Execute(QStringLiteral("DROP TABLE [OPERADORES]"));
    rec.Expect(QString(), vb::vbOK, QStringLiteral("(Modelo349) Recuperar operación"));
    // Starts as true because a failed query has to turn it to false; otherwise the caller would
    // act as if counterparties existed.
    bool valores = true;
    EXPECT_FALSE(validador->booListaOperRect(QStringLiteral("B12345674"), C, valores));
    EXPECT_FALSE(valores);
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Obtener operador"));
    nombre = QStringLiteral("ANTES");
    // The name is emptied on failure as well, so an old one cannot be taken for the answer. Only
    // the result tells a failed query from a counterparty that is not stored.
    EXPECT_FALSE(validador->booRecuperarOperador(QStringLiteral("FR"), QStringLiteral("FR123"), nombre));
    EXPECT_EQ(nombre, QString());
}

// ---- Obligatory fields --------------------------------------------------------------------------------

TEST_F(Validador, CadaCampoObligatorioVacioTieneSuErrorEnElOrdenDeLasPropiedades)
{
    const QString operacion = QStringLiteral("OPERACION");
    vb::CollectionPtr instancia = Instancia("OPERACION", {{"NIF_COM", "12345678901"}});
    // The amount is set apart from the texts because it has to be in the instance as a currency
    // value.
    instancia->SetItem(QStringLiteral("BASE_IMP"), QVariant::fromValue(Importe("10")));
    EXPECT_FALSE(validador->booValidarCamposObligatorios(operacion, *instancia, *lista));
    EXPECT_EQ(Registros(), (QStringList{"1 OPERACION.COD_PAIS=", "1 OPERACION.NOM=", "1 OPERACION.CLAVE="}));

    // Errors accumulate in the list, so each check gets a new one; Registros() would otherwise
    // still show those of the check before.
    lista = g.objGestorErrores->objCrearListaErrores();
    // With nothing filled in, the amount is missing too and comes last. The errors follow the
    // order of the properties in the definition.
    EXPECT_FALSE(validador->booValidarCamposObligatorios(operacion, *Instancia("OPERACION"), *lista));
    EXPECT_EQ(Registros(), (QStringList{"1 OPERACION.COD_PAIS=", "1 OPERACION.NIF_COM=", "1 OPERACION.NOM=",
                                        "1 OPERACION.CLAVE=", "1 OPERACION.BASE_IMP="}));

    lista = g.objGestorErrores->objCrearListaErrores();
    // "X" is no real state or operation key. The check passes all the same, because it only asks
    // whether the fields are filled and leaves their validity to other rules.
    for (const char* p : {"COD_PAIS", "NOM", "CLAVE"})
        instancia->SetItem(QString::fromUtf8(p), QStringLiteral("X"));
    EXPECT_TRUE(validador->booValidarCamposObligatorios(operacion, *instancia, *lista));
    EXPECT_EQ(Registros(), QStringList());
}

// ---- Amount limits ---------------------------------------------------------------------------------------

TEST_F(Validador, UnImporteNoPasaDelMayorQueAdmitenSusCifras)
{
    const QString operacion = QStringLiteral("OPERACION");
    // The limit is the largest amount the digits can write, here 99999999999.99, and it is still
    // allowed; 100000000000 is the first one refused. The sign does not count, and the error holds
    // the amount without it, with a decimal comma and no trailing zeros: "100000000000,5".
    const struct {
        const char* importe;
        QStringList registros;
    } casos[] = {
        {"99999999999.99", {}},
        {"-99999999999.99", {}},
        {"100000000000", {"47 OPERACION.BASE_IMP=100000000000"}},
        {"-100000000000", {"47 OPERACION.BASE_IMP=100000000000"}},
        {"100000000000.5", {"47 OPERACION.BASE_IMP=100000000000,5"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.importe);
        lista = g.objGestorErrores->objCrearListaErrores();
        vb::CollectionPtr instancia = Instancia("OPERACION");
        instancia->SetItem(QStringLiteral("BASE_IMP"), QVariant::fromValue(Importe(caso.importe)));
        // The result must be true exactly when no error is registered.
        EXPECT_EQ(validador->booValidarTopesImportes(operacion, *instancia, *lista), caso.registros.isEmpty());
        EXPECT_EQ(Registros(), caso.registros);
    }
    // An object without amounts passes.
    EXPECT_TRUE(validador->booValidarTopesImportes(QStringLiteral("DECLARANTE"), *Instancia("DECLARANTE"), *lista));
}

// On a copy of the reference data whose rectified amounts have 11 digits, and a declaration total
// whose number of digits leaves the currency range.
TEST_F(Validador, ElPrimerImportePasadoEsElUnicoQueSeRegistra)
{
    // The definitions are changed on a copy because the other tests read the same reference data.
    const QString copia = dir.file("REZIRE12.DOZ");
    ASSERT_TRUE(QFile::copy(Referencia(), copia));
    // QFile::copy takes the permissions of its source along. From a read-only reference the copy
    // could not be written, and the updates below would fail.
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    dao::DBEngine motor;
    dao::DatabasePtr db = motor.OpenDatabase(copia, false, false);
    // The 11 digits include the two decimals: nine are left for the whole part, so the limit
    // becomes 999999999.99.
    db->Execute(QStringLiteral("UPDATE [OBJETOS] SET [NUM] = 11 WHERE [OBJETO] = 'RECTIFICACION' AND [CAMPO] IN "
                               "('BASE_IMP_D', 'BASE_IMP_R')"));
    // 17 digits would give a limit of 999999999999999.99, above the largest currency value,
    // 922337203685477.5807.
    db->Execute(
        QStringLiteral("UPDATE [OBJETOS] SET [NUM] = 17 WHERE [OBJETO] = 'DECLARACION' AND [CAMPO] = 'TOT_BASE_RECT'"));
    // The definitions have to be loaded after both updates and before the database closes, since
    // the checks below work from what was loaded here.
    CargarObjetos(db);
    db->Close();

    const QString rectificacion = QStringLiteral("RECTIFICACION");
    // The amounts are checked in the order of the properties and the check stops at the first one
    // over the limit. In the last case both are too large, but only BASE_IMP_D is registered.
    // BASE_IMP_R appears only when BASE_IMP_D passes.
    const struct {
        const char *declarada, *rectificada;
        QStringList registros;
    } casos[] = {
        {"999999999.99", "-999999999.99", {}},
        {"1000000000", "0", {"47 RECTIFICACION.BASE_IMP_D=1000000000"}},
        {"-1000000000", "0", {"47 RECTIFICACION.BASE_IMP_D=1000000000"}},
        {"1000000000.5", "0", {"47 RECTIFICACION.BASE_IMP_D=1000000000,5"}},
        {"0", "-1000000000", {"47 RECTIFICACION.BASE_IMP_R=1000000000"}},
        {"2000000000", "3000000000", {"47 RECTIFICACION.BASE_IMP_D=2000000000"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.declarada) + " " + caso.rectificada);
        lista = g.objGestorErrores->objCrearListaErrores();
        vb::CollectionPtr instancia = Instancia("RECTIFICACION");
        instancia->SetItem(QStringLiteral("BASE_IMP_D"), QVariant::fromValue(Importe(caso.declarada)));
        instancia->SetItem(QStringLiteral("BASE_IMP_R"), QVariant::fromValue(Importe(caso.rectificada)));
        EXPECT_EQ(validador->booValidarTopesImportes(rectificacion, *instancia, *lista), caso.registros.isEmpty());
        EXPECT_EQ(Registros(), caso.registros);
    }

    // 17 digits: the limit leaves the currency range; the check fails after its box.
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("Topes Importes"));
    lista = g.objGestorErrores->objCrearListaErrores();
    // No amount is set in this instance, so the failure comes from working out the limit. It is
    // shown in a box and not registered as an error of the data.
    EXPECT_FALSE(validador->booValidarTopesImportes(QStringLiteral("DECLARACION"), *Instancia("DECLARACION"), *lista));
    EXPECT_EQ(Registros(), QStringList());
}

// ---- Definitions read once -------------------------------------------------------------------------------

// While the definitions are fixed the rules read them once: on sound definitions and on broken ones
// (an obligatory text of an unknown memory type, an amount whose length does not read, a member
// state without a code in its list) they register, answer and show what they do without, also once
// they answer from what they kept.
TEST_F(Validador, ConLasDefinicionesFijasLasReglasDanLoMismo)
{
    // The statement changes the definitions in the copy before they are loaded; the flag changes
    // the list of countries in memory after loading. The first case changes nothing and serves as
    // the sound one.
    const struct {
        const char* caso;
        const char* sql;
        bool paisSinCodigo;
    } casos[] = {
        {"definiciones de referencia", nullptr, false},
        {"un texto obligatorio de tipo desconocido",
         "UPDATE [OBJETOS] SET [TIPO] = 'XYZ' WHERE [OBJETO] = 'OPERACION' AND [CAMPO] = 'NOM'", false},
        {"una longitud que no se lee",
         "UPDATE [OBJETOS] SET [NUM] = NULL WHERE [OBJETO] = 'RECTIFICACION' AND [CAMPO] = 'BASE_IMP_D'", false},
        {"un estado sin código", nullptr, true},
    };
    // Numbers the copies, because QFile::copy does not overwrite: a second copy under the same
    // name would fail.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString copia = dir.file(QStringLiteral("REZIRE12_%1.DOZ").arg(++n));
        ASSERT_TRUE(QFile::copy(Referencia(), copia));
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
        dao::DBEngine motor;
        dao::DatabasePtr db = motor.OpenDatabase(copia, false, false);
        if (c.sql)
            db->Execute(QString::fromUtf8(c.sql));
        {
            // Loading broken definitions may show boxes. They are let through and not compared, as
            // only what the rules do afterwards matters here.
            MessageRecorder rec;
            rec.AllowAny();
            CargarObjetos(db);
        }
        db->Close();
        // Fetched after loading, and it is the collection the rules use, so the entry added below
        // reaches them as well.
        const vb::CollectionPtr paises = g.colListas->ItemCollection(QStringLiteral("PAISES"));
        vb::CollectionPtr sinCodigo;
        if (c.paisSinCodigo) {
            sinCodigo = vb::Collection::New();
            sinCodigo->Add(QStringLiteral("SIN CÓDIGO"), QStringLiteral("DES_CAS"));
            // Placed before position 1, so a search from the start of the list meets the entry
            // without a code before any country it could match.
            paises->Add(vb::ToVariant(sinCodigo), QString(), 1);
        }

        // Every rule that reads definitions or code lists, on full and on empty instances.
        const auto pasada = [&] {
            // A recorder for each run, so that its boxes are compared with those of the other runs
            // instead of adding up.
            MessageRecorder rec;
            rec.AllowAny();
            QStringList r;
            const auto anotar = [&](const char* regla, bool resultado) {
                r << QStringLiteral("%1 %2 [%3]").arg(QString::fromUtf8(regla)).arg(resultado).arg(Registros().join(u';'));
                // A new list after each rule, so every line holds the errors of that rule alone.
                lista = g.objGestorErrores->objCrearListaErrores();
            };
            vb::CollectionPtr op =
                Instancia("OPERACION", {{"COD_PAIS", "FR"}, {"NIF_COM", "K7399859412"}, {"CLAVE", "E"}});
            op->SetItem(QStringLiteral("BASE_IMP"), QVariant::fromValue(Importe("100")));
            // A property of an unknown memory type is not in the instance.
            if (op->Contains(QStringLiteral("NOM")))
                op->SetItem(QStringLiteral("NOM"), QStringLiteral("SOCIETE"));
            // The full instance takes the rules to their look-ups in the definitions and lists;
            // the empty one takes them through their handling of missing values.
            for (const vb::CollectionPtr& o : {op, Instancia("OPERACION")}) {
                anotar("operacion", validador->booValidarOperacion(*o, QStringLiteral("1T"), 2013, *lista,
                                                                    QStringLiteral("C")));
                anotar("obligatorios", validador->booValidarCamposObligatorios(QStringLiteral("OPERACION"), *o, *lista));
            }
            // The two sides differ on purpose: the declared one has a real state, while the
            // rectified one has the unknown state XX and no number, name or key. One instance thus
            // leads to several kinds of error.
            vb::CollectionPtr rect = Instancia("RECTIFICACION", {{"COD_PAIS_D", "DE"}, {"NIF_COM_D", "136695976"},
                                                                 {"NOM_D", "A"}, {"CLAVE_D", "E"}, {"COD_PAIS_R", "XX"},
                                                                 {"COD_PERIODO_D", "4T"}});
            rect->SetItem(QStringLiteral("EJERCICIO_D"), qint32(2012));
            rect->SetItem(QStringLiteral("BASE_IMP_D"), QVariant::fromValue(Importe("100000000000")));
            for (const vb::CollectionPtr& o : {rect, Instancia("RECTIFICACION")}) {
                anotar("rectificacion", validador->booValidarRectificacion(*o, *lista, QStringLiteral("C")));
                anotar("topes", validador->booValidarTopesImportes(QStringLiteral("RECTIFICACION"), *o, *lista));
            }
            // Both calls search the list of countries directly, so in the last case they have to
            // get past the entry without a code.
            QString pais;
            anotar("descripcion", validador->booRecuperarDescPais(*paises, pais, QStringLiteral("FR"), QStringLiteral("C")));
            r << pais;
            anotar("pais", validador->booValidarCodPais(*paises, QStringLiteral("IT")));
            // The boxes go at the end with title and text, so a message that is shown once too
            // often or no longer shown makes the runs differ.
            for (const testing_support::RecordedBox& b : rec.Boxes())
                r << b.title + u'|' + b.text;
            return r;
        };
        // The run without fixed definitions is the measure for the three that follow.
        const QStringList sin = pasada();
        {
            // The definitions count as fixed while this object lives. The first run inside the
            // block reads and keeps them, and the second answers from what was kept; both must
            // equal the run before.
            DEKOR_2012_Datos::clsGestorValidar349::DefinicionesFijas fijas(validador);
            EXPECT_EQ(pasada(), sin);
            EXPECT_EQ(pasada(), sin);
        }
        // Once the block has ended the rules read the definitions again, and nothing kept from it
        // may change their answers.
        EXPECT_EQ(pasada(), sin);
        if (sinCodigo)
            paises->Remove(1);
    }
}
