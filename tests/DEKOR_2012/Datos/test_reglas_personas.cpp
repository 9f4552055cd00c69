// The person rules of the validator on the shipped reference data: the exact error records of
// declarants, presenters and representatives, the address checks, and the validation verbs of the
// three person records with the box they show.
#include "Comun/FuncionesBasicasHOST.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsPresentador.h"
#include "Datos/clsRepresentante.h"
#include "ValidadorFixture.h"

#include <vector>

using testing_support::MessageRecorder;
using namespace validador_prueba;

namespace {

// Language codes handed to the rules. With C the province is matched as VIZCAYA and the box is
// titled ERROR; with E it is BIZKAIA and AKATSA. A few cases pass X to see what an unknown
// language does.
const QString C = QStringLiteral("C");
const QString E = QStringLiteral("E");

// The identifiers of the cases: an ordinary identity number, a foreigner's number, a company's and
// one whose control letter is wrong.
const QString kDni = QStringLiteral("12345678Z");
const QString kNie = QStringLiteral("X1234567L");
const QString kCif = QStringLiteral("B12345674");
// Same digits as kDni with another letter: 12345678 mod 23 is 14, which gives Z, so A fails the
// control check and nothing else about the number changes.
const QString kMalo = QStringLiteral("12345678A");

using Campos = std::vector<std::pair<const char*, QString>>;

// One row of a rule table. The records are written as code, object.property and stored value, and
// are compared in order. An empty list also means that the rule must return true, so a row needs
// no separate expected answer.
struct Caso {
    const char* nombre;
    Campos campos; // over the base values
    QStringList registros;
};

// Writes into the collection it is given and returns that same pointer, so callers pass a fresh
// Instancia for each case; a shared one would carry fields from one case into the next.
vb::CollectionPtr ConCampos(const vb::CollectionPtr& instancia, const Campos& base, const Campos& campos)
{
    // The base goes first so that a field of the case replaces it. With base NOM "GARCIA LOPEZ
    // JUAN" and case NOM "GARCIA JUAN", the record ends up with "GARCIA JUAN".
    for (const Campos* c : {&base, &campos})
        for (const auto& [propiedad, valor] : *c)
            instancia->SetItem(QString::fromUtf8(propiedad), valor);
    return instancia;
}

} // namespace

// The kinds the cases rely on, as python-stdnum judges them.
TEST(IdentificadoresDeLosCasos, SonDelTipoQueDiceStdnum)
{
    // Each pair asks whether a value is of a given kind. The last three ask for the wrong kind on
    // purpose: a foreigner's number is no dni, an identity number is no cif, and a company's
    // number is no dni.
    const auto veredictos = Stdnum(
        {{"dni", kDni}, {"nie", kNie}, {"cif", kCif}, {"nif", kMalo}, {"dni", kNie}, {"cif", kDni}, {"dni", kCif}});
    // Without an answer from stdnum there is nothing to compare, so the test is skipped instead of
    // failing on machines that lack the Python package.
    if (!veredictos)
        GTEST_SKIP() << "python3 with stdnum is not installed";
    EXPECT_EQ(*veredictos, (QList<bool>{true, true, true, false, false, false, false}));
}

// ---- Declarant ------------------------------------------------------------------------------------

TEST_F(Validador, ElDeclaranteRegistraCadaComprobacionFallidaEnSuOrden)
{
    // A declarant that passes as it stands: a valid identity number, a name of three words and
    // contact type D. Each row changes just what it is about, so the records it expects come from
    // that change.
    const Campos base = {
        {"NIF", kDni}, {"NOM", QStringLiteral("GARCIA LOPEZ JUAN")}, {"TIPO_CON", QStringLiteral("D")}};
    const Campos empresa = {{"NIF", kCif}, {"NOM", QStringLiteral("TALLERES SA")}};
    // Puts the company's fields before those of the case, so a repeated property takes the case's
    // value. The base still lies underneath: "empresa sin nombre" does not set TIPO_CON, keeps the
    // D of the base and therefore also expects record 45.
    auto de = [&](Campos c) {
        Campos r = empresa;
        r.insert(r.end(), c.begin(), c.end());
        return r;
    };
    // The name rows turn on the word count: an identity number needs three words and a foreigner's
    // number two, or 41 is recorded. "GARCIA,LOPEZ JUAN" counts three and passes, while ",GARCIA
    // JUAN" counts two and fails. A wrong control letter still leads to 41 even with three words,
    // whereas an empty identifier leads to 42. The order inside each row matters too: contact
    // records come before 41 or 42, as in the company without a name.
    const Caso casos[] = {
        {"persona física con dos apellidos y nombre", {}, {}},
        {"un apellido y nombre", {{"NOM", "GARCIA JUAN"}}, {"41 DECLARANTE.NOM=GARCIA JUAN"}},
        {"la coma separa palabras", {{"NOM", "GARCIA,LOPEZ JUAN"}}, {}},
        {"blancos y comas seguidos son un separador", {{"NOM", " garcia ,, lopez   juan "}}, {}},
        {"una coma al principio no es una palabra", {{"NOM", ",GARCIA JUAN"}}, {"41 DECLARANTE.NOM=,GARCIA JUAN"}},
        {"extranjero con dos palabras", {{"NIF", kNie}, {"NOM", "SMITH JOHN"}}, {}},
        {"extranjero con una palabra", {{"NIF", kNie}, {"NOM", "SMITH"}}, {"41 DECLARANTE.NOM=SMITH"}},
        {"identificador que stdnum rechaza",
         {{"NIF", kMalo}},
         {"7 DECLARANTE.NIF=12345678A", "41 DECLARANTE.NOM=GARCIA LOPEZ JUAN"}},
        {"identificador vacío",
         {{"NIF", ""}},
         {"1 DECLARANTE.NIF=", "7 DECLARANTE.NIF=", "42 DECLARANTE.NOM=GARCIA LOPEZ JUAN"}},
        {"empresa como su propio contacto", de({{"TIPO_CON", "D"}}), {"45 DECLARANTE.NOM_CONTACTO=B12345674"}},
        {"empresa sin tipo ni nombre de contacto",
         de({{"TIPO_CON", ""}, {"TEL_CONTACTO", "944000000"}}),
         {"43 DECLARANTE.NOM_CONTACTO=", "48 DECLARANTE.NOM_CONTACTO="}},
        {"empresa con el contacto del presentador y sin nombre",
         de({{"TIPO_CON", "P"}}),
         {"43 DECLARANTE.NOM_CONTACTO="}},
        {"empresa sin representante", de({{"TIPO_CON", "P"}, {"NOM_CONTACTO", "ANA"}}), {}},
        {"empresa con representante de menor",
         de({{"TIPO_CON", "P"}, {"NOM_CONTACTO", "ANA"}, {"NIF_REPR_L", kDni}}),
         {"90 DECLARANTE.NIF_REPR_L=12345678Z"}},
        {"empresa sin nombre",
         de({{"NOM", " "}}),
         {"1 DECLARANTE.NOM=", "45 DECLARANTE.NOM_CONTACTO=B12345674", "42 DECLARANTE.NOM="}},
        {"representante del menor igual al declarante",
         {{"NIF_REPR_L", " 12345678Z "}},
         {"92 DECLARANTE.NIF_REPR_L=12345678Z"}},
        {"representante del menor que es una empresa", {{"NIF_REPR_L", kCif}}, {"8 DECLARANTE.NIF_REPR_L=B12345674"}},
        {"representante del menor no válido", {{"NIF_REPR_L", kMalo}}, {"7 DECLARANTE.NIF_REPR_L=12345678A"}},
        {"representante del menor extranjero", {{"NIF_REPR_L", kNie}}, {}},
        {"persona física sin tipo ni datos de contacto",
         {{"TIPO_CON", ""}},
         {"48 DECLARANTE.NOM_CONTACTO=", "48 DECLARANTE.TEL_CONTACTO="}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new list per case, because Registros() is compared whole; records left by an earlier
        // case would make the next one fail.
        lista = g.objGestorErrores->objCrearListaErrores();
        // The representative is left blank so that it adds no records of its own and the row shows
        // the declarant's checks alone.
        const vb::Collection datos =
            Persona("DECLARANTE", ConCampos(Instancia("DECLARANTE"), base, caso.campos), Instancia("REPRESENTANTE"));
        // The answer and the list must agree: true with no records, false with one or more.
        EXPECT_EQ(validador->booValidarDeclarante(datos, *lista, C), caso.registros.isEmpty());
        EXPECT_EQ(Registros(), caso.registros);
    }
}

// A test identifier passes only a declarant checked with a test build's revision number.
TEST_F(Validador, ElNumeroDeRevisionSoloValeParaElIdentificadorDelDeclarante)
{
    const QString prueba = QStringLiteral("TVRA00001");
    const vb::Collection declarante = Persona(
        "DECLARANTE",
        Instancia("DECLARANTE", {{"NIF", prueba}, {"NOM", "PRUEBAS SA"}, {"TIPO_CON", "P"}, {"NOM_CONTACTO", "ANA"}}),
        Instancia("REPRESENTANTE"));
    // Revision 1 lets the identifier through and leaves the list empty, which is why the next call
    // can reuse the same list and still be compared with exactly its own two records.
    EXPECT_TRUE(validador->booValidarDeclarante(declarante, *lista, C, 1));
    EXPECT_EQ(Registros(), QStringList());
    // With revision 0 the same data fails twice: 7 for the identifier, and 42 for the name, since
    // that check depends on the identifier as well.
    EXPECT_FALSE(validador->booValidarDeclarante(declarante, *lista, C, 0));
    EXPECT_EQ(Registros(), (QStringList{"7 DECLARANTE.NIF=TVRA00001", "42 DECLARANTE.NOM=PRUEBAS SA"}));

    // The list now holds the two records of the previous call, so it is replaced before the
    // representative is tried.
    lista = g.objGestorErrores->objCrearListaErrores();
    const vb::Collection representado =
        Persona("DECLARANTE", Instancia("DECLARANTE", {{"NIF", kDni}, {"NOM", "GARCIA LOPEZ JUAN"}, {"TIPO_CON", "D"}}),
                Instancia("REPRESENTANTE", {{"NIF", prueba}, {"NOM", "PRUEBAS SA"}}));
    // Revision 1 again, but now the identifier belongs to the representative, which is still
    // refused: the exception does not extend to the second person of the same call.
    EXPECT_FALSE(validador->booValidarDeclarante(representado, *lista, C, 1));
    EXPECT_EQ(Registros(), QStringList{"7 REPRESENTANTE.NIF=TVRA00001"});
}

TEST_F(Validador, ElRepresentanteDelDeclaranteSoloSeCompruebaSiTieneAlgunDato)
{
    // A declarant that passes by itself. The representative is looked at after the declarant
    // succeeds, so any failure here would hide what the other rows are after.
    const Campos declaranteBien = {{"NIF", kDni}, {"NOM", "GARCIA LOPEZ JUAN"}, {"TIPO_CON", "D"}};
    struct CasoRepresentante {
        const char* nombre;
        Campos declarante, representante;
        QStringList registros;
    };
    // Blanks count as no data, so a representative with " " and "  " is ignored. A single filled
    // field, even the phone or the town, makes the identifier and the name compulsory: two records
    // 1 for the empty fields, then 7 because an empty identifier is not valid either. In the last
    // row the same lone phone gives nothing, because the declarant has already failed with 41.
    const CasoRepresentante casos[] = {
        {"trece campos en blanco", {}, {{"NIF", " "}, {"CPO", "  "}}, {}},
        {"el teléfono solo",
         {},
         {{"TEL", "944000000"}},
         {"1 REPRESENTANTE.NIF=", "1 REPRESENTANTE.NOM=", "7 REPRESENTANTE.NIF="}},
        {"el municipio solo",
         {},
         {{"MUN", "BILBAO"}},
         {"1 REPRESENTANTE.NIF=", "1 REPRESENTANTE.NOM=", "7 REPRESENTANTE.NIF="}},
        {"completo",
         {},
         {{"NIF", kNie}, {"NOM", "SMITH JOHN"}, {"SIG", "CL"}, {"PRO", "VIZCAYA"}, {"CPO", "48001"}},
         {}},
        {"declarante que falla: su representante no se mira",
         {{"NOM", "GARCIA JUAN"}},
         {{"TEL", "944000000"}},
         {"41 DECLARANTE.NOM=GARCIA JUAN"}},
    };
    for (const CasoRepresentante& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        lista = g.objGestorErrores->objCrearListaErrores();
        // Both persons are built anew for every row; the representative has no base, so it holds
        // only the fields named in the row.
        const vb::Collection datos =
            Persona("DECLARANTE", ConCampos(Instancia("DECLARANTE"), declaranteBien, caso.declarante),
                    ConCampos(Instancia("REPRESENTANTE"), {}, caso.representante));
        EXPECT_EQ(validador->booValidarDeclarante(datos, *lista, C), caso.registros.isEmpty());
        EXPECT_EQ(Registros(), caso.registros);
    }
}

// ---- Presenter and representative ---------------------------------------------------------------

TEST_F(Validador, ElPresentadorRegistraSusContactosYSuDireccion)
{
    // Here a person who is their own contact has type P, where the declarant's table uses D.
    const Campos base = {{"NIF", kDni}, {"NOM", "GARCIA LOPEZ JUAN"}, {"TIPO_CON", "P"}};
    const Campos empresa = {{"NIF", kCif}, {"NOM", "ASESORIA SL"}};
    auto de = [&](Campos c) {
        Campos r = empresa;
        r.insert(r.end(), c.begin(), c.end());
        return r;
    };
    // Recorded values are tidied, which can hide the reason for a failure: " P " is recorded as P
    // and "Vizcaya" as VIZCAYA, although the province failed because of its lower-case letters.
    // Street codes are more lenient, and "av" passes. The postal code is judged by its first two
    // digits, so 00 and 53 fail, but it is not compared with the province: 48001 passes next to
    // ÁLAVA.
    const Caso casos[] = {
        {"persona física que es su propio contacto", {}, {}},
        {"empresa como su propio contacto", de({{"TIPO_CON", " P "}}), {"44 PRESENTADOR.NOM_CONTACTO=P"}},
        {"empresa sin contacto",
         de({{"TIPO_CON", " "}}),
         {"43 PRESENTADOR.NOM_CONTACTO=", "49 PRESENTADOR.NOM_CONTACTO=", "49 PRESENTADOR.TEL_CONTACTO="}},
        {"empresa con otro contacto", de({{"TIPO_CON", ""}, {"NOM_CONTACTO", "ANA"}, {"TEL_CONTACTO", "944"}}), {}},
        {"contacto sin teléfono", {{"TIPO_CON", ""}, {"NOM_CONTACTO", "ANA"}}, {"49 PRESENTADOR.TEL_CONTACTO="}},
        {"identificador de prueba",
         {{"NIF", "TVRA00001"}},
         {"7 PRESENTADOR.NIF=TVRA00001", "42 PRESENTADOR.NOM=GARCIA LOPEZ JUAN"}},
        {"siglas que no están en la lista", {{"SIG", "XX "}}, {"53 PRESENTADOR.SIG=XX"}},
        {"siglas en minúsculas", {{"SIG", "av"}}, {}},
        {"provincia en otras mayúsculas", {{"PRO", "Vizcaya"}}, {"54 PRESENTADOR.PRO=VIZCAYA"}},
        {"provincia de la lista", {{"PRO", "VIZCAYA"}}, {}},
        {"código postal de otra provincia", {{"PRO", "ÁLAVA"}, {"CPO", "48001"}}, {}},
        {"código postal 00", {{"CPO", "00123"}}, {"61 PRESENTADOR.CPO=00123"}},
        {"código postal 53", {{"CPO", "53000"}}, {"61 PRESENTADOR.CPO=53000"}},
        {"código postal sin cifras", {{"CPO", "AB123"}}, {"61 PRESENTADOR.CPO=AB123"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        lista = g.objGestorErrores->objCrearListaErrores();
        const vb::CollectionPtr presentador = ConCampos(Instancia("PRESENTADOR"), base, caso.campos);
        // A marker to be read back after the rule. The row with postal code 48001 points to
        // province 48, so a rule that wrote its result into the caller's record would show up
        // there as something other than 20.
        presentador->SetItem(QStringLiteral("COD_PRO"), qint32(20));
        const vb::Collection datos = Persona("PRESENTADOR", presentador, Instancia("REPRESENTANTE"));
        EXPECT_EQ(validador->booValidarPresentador(datos, *lista, C), caso.registros.isEmpty());
        EXPECT_EQ(Registros(), caso.registros);
        // The province code is worked on a copy.
        EXPECT_EQ(presentador->Item(QStringLiteral("COD_PRO")).toInt(), 20);
    }
}

TEST_F(Validador, LaProvinciaSeBuscaEnLaLenguaDelUsuario)
{
    // The same name passes or fails by language alone: BIZKAIA is found with E and not with C. An
    // unknown language such as X is not replaced by a default, so even VIZCAYA is refused.
    const struct {
        const char* idioma;
        const char* provincia;
        bool bien;
    } casos[] = {{"E", "BIZKAIA", true}, {"E", "VIZCAYA", false}, {"C", "BIZKAIA", false}, {"X", "VIZCAYA", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.idioma) + " " + caso.provincia);
        lista = g.objGestorErrores->objCrearListaErrores();
        // Contact name and phone are filled in so that a company without TIPO_CON passes the
        // contact checks; record 54 is then the one thing that can appear.
        const vb::Collection datos = Persona("PRESENTADOR",
                                             Instancia("PRESENTADOR", {{"NIF", kCif},
                                                                       {"NOM", "ASESORIA SL"},
                                                                       {"NOM_CONTACTO", "ANA"},
                                                                       {"TEL_CONTACTO", "944"},
                                                                       {"PRO", QString::fromUtf8(caso.provincia)}}),
                                             Instancia("REPRESENTANTE"));
        EXPECT_EQ(validador->booValidarPresentador(datos, *lista, QString::fromUtf8(caso.idioma)), caso.bien);
        EXPECT_EQ(Registros(),
                  caso.bien ? QStringList() : QStringList{"54 PRESENTADOR.PRO=" + QString::fromUtf8(caso.provincia)});
    }
}

TEST_F(Validador, ElRepresentanteRegistraSuIdentificadorYSuDireccion)
{
    // A single word is enough here even with an identity number: the word count that gives 41 for
    // declarants is not applied to the representative.
    const Campos base = {{"NIF", kDni}, {"NOM", "GARCIA"}};
    // Street code and province have their own numbers here, 56 and 57 against the presenter's 53
    // and 54, while the postal code shares 61. The checks do not stop at the first failure, so the
    // last row collects all three in this order. The name is checked before the identifier, hence
    // 1 before 7.
    const Caso casos[] = {
        {"completo", {{"SIG", "CL"}, {"PRO", "GUIPÚZCOA"}, {"CPO", "20001"}}, {}},
        {"sin nombre ni identificador válido",
         {{"NIF", kMalo}, {"NOM", ""}},
         {"1 REPRESENTANTE.NOM=", "7 REPRESENTANTE.NIF=12345678A"}},
        {"siglas que no están en la lista", {{"SIG", "XX"}}, {"56 REPRESENTANTE.SIG=XX"}},
        {"provincia en otras mayúsculas", {{"PRO", "guipúzcoa"}}, {"57 REPRESENTANTE.PRO=GUIPÚZCOA"}},
        {"código postal 00", {{"CPO", "00123"}}, {"61 REPRESENTANTE.CPO=00123"}},
        {"los tres",
         {{"SIG", "XX"}, {"PRO", "X"}, {"CPO", "99999"}},
         {"56 REPRESENTANTE.SIG=XX", "57 REPRESENTANTE.PRO=X", "61 REPRESENTANTE.CPO=99999"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        lista = g.objGestorErrores->objCrearListaErrores();
        // This rule takes the representative's record directly, not the pair of persons that
        // Persona builds for the other two.
        EXPECT_EQ(
            validador->booValidarRepresentante(*ConCampos(Instancia("REPRESENTANTE"), base, caso.campos), *lista, C),
            caso.registros.isEmpty());
        EXPECT_EQ(Registros(), caso.registros);
    }
}

// ---- Address checks --------------------------------------------------------------------------------

// Every province of the shipped list, in both languages, is found again in the form the screens store
// it (accents folded), and as the list writes it: it saves for the presenter and the representatives,
// whose addresses all go through this check.
TEST_F(Validador, CadaProvinciaDeLaListaSeEncuentraComoLaGuardaLaPantalla)
{
    const vb::Collection& provincias = ListaCodigos("PROVINCIAS");
    // Stops the test if the list is short or empty; otherwise the loops below would run few times
    // or not at all and pass without having checked anything.
    ASSERT_GE(provincias.Count(), 52);
    int acentuadas = 0;
    for (const char* idioma : {"C", "E"}) {
        // The validator itself names the description field for the language, so the names are read
        // from the same field that the check searches.
        const QString campo = ValidadorAbierto::strCampoDescripcion(QString::fromUtf8(idioma));
        // The collection counts from 1, so the last valid position is Count() itself.
        for (int i = 1; i <= provincias.Count(); ++i) {
            const vb::CollectionPtr entrada = ValidadorAbierto::colEntrada(provincias, i);
            const QString nombre = entrada->ItemText(campo);
            QString guardado = nombre;
            // Converts the text in place, which is why it works on a copy; the name as listed is
            // still needed for the comparison and for the second search.
            FuncionesBasicas::booConvertirHOST(guardado, FuncionesBasicas::OpcionesHOST::Pantallas);
            if (guardado != nombre)
                ++acentuadas;
            // Both spellings must lead to the same entry. Checking the code as well as the flag
            // catches a folded name that matches a different province.
            for (const QString& texto : {nombre, guardado}) {
                SCOPED_TRACE((QString::fromUtf8(idioma) + u' ' + texto).toStdString());
                bool encontrada = false;
                // Starts at a value that no province should have, so a search that answers true
                // without writing the code is noticed.
                int32_t codigo = -1;
                EXPECT_TRUE(validador->booValidarProvincia(provincias, texto, encontrada, QString::fromUtf8(idioma), codigo));
                EXPECT_TRUE(encontrada);
                EXPECT_EQ(codigo, entrada->Item(QStringLiteral("CODIGO")).toInt());
            }
        }
    }
    // The list does hold accented names (ÁLAVA, CÁDIZ, GUIPÚZCOA...).
    EXPECT_GE(acentuadas, 10);
}

TEST_F(Validador, LasComprobacionesDeDireccionContestanSinMensaje)
{
    const vb::Collection& siglas = ListaCodigos("SIGLAS");
    const vb::Collection& provincias = ListaCodigos("PROVINCIAS");
    const vb::Collection& municipios = ListaCodigos("MUNICIPIOS");
    EXPECT_TRUE(validador->booValidarSiglas(siglas, QStringLiteral("CL")));
    EXPECT_FALSE(validador->booValidarSiglas(siglas, QStringLiteral("XX")));
    // The bare check takes the text as it comes: a leading blank is enough to make CL unknown.
    EXPECT_FALSE(validador->booValidarSiglas(siglas, QStringLiteral(" CL")));

    struct CasoPostal {
        const char* codigo;
        bool respuesta, encontrado;
        int32_t provincia;
    };
    // The code comes from the first two digits, so 01001 gives 1 and 52080 gives 52. On failure
    // the caller's value must stay, which is why those rows expect the 7 set before the call.
    for (const CasoPostal& c : {CasoPostal{"48001", true, true, 48}, CasoPostal{"01001", true, true, 1},
                                CasoPostal{"52080", true, true, 52}, CasoPostal{"00123", false, false, 7},
                                CasoPostal{"53000", false, false, 7}, CasoPostal{"", false, false, 7}}) {
        SCOPED_TRACE(c.codigo);
        // Starts as the opposite of what is expected, so the comparison passes only if the call
        // really writes the flag.
        bool encontrado = !c.encontrado;
        int32_t codigo = 7;
        EXPECT_EQ(validador->booValidarCodigoPostal(provincias, QString::fromUtf8(c.codigo), encontrado, codigo),
                  c.respuesta);
        EXPECT_EQ(encontrado, c.encontrado);
        EXPECT_EQ(codigo, c.provincia);
    }

    bool encontrada = true;
    int32_t provincia = 7;
    EXPECT_TRUE(validador->booValidarProvincia(provincias, QStringLiteral("GIPUZKOA"), encontrada, E, provincia));
    EXPECT_TRUE(encontrada);
    EXPECT_EQ(provincia, 20);
    // The return value and the flag say different things. A trailing blank means no match, yet the
    // call returns true and reports the miss through encontrada; it returns false for a language
    // it does not know. Callers have to look at both.
    EXPECT_TRUE(validador->booValidarProvincia(provincias, QStringLiteral("GIPUZKOA "), encontrada, E, provincia));
    EXPECT_FALSE(encontrada);
    EXPECT_EQ(provincia, 20); // kept when nothing is found
    EXPECT_FALSE(validador->booValidarProvincia(provincias, QStringLiteral("GIPUZKOA"), encontrada, "X", provincia));

    struct CasoMunicipio {
        const char* nombre;
        int32_t provincia;
        const char* idioma;
        bool respuesta, encontrado;
        int32_t codigo;
    };
    // As with provinces, a name that is not found still returns true, but here the code becomes 0
    // instead of keeping the 7. In province 20 a made-up name counts as found with code 0, even in
    // language X, while X with province 48 returns false. Lower-case "bilbao" is not matched.
    for (const CasoMunicipio& c :
         {CasoMunicipio{"BILBAO", 48, "C", true, true, 20}, CasoMunicipio{"BILBO", 48, "E", true, true, 20},
          CasoMunicipio{"bilbao", 48, "C", true, false, 0}, CasoMunicipio{"CUALQUIERA", 20, "C", true, true, 0},
          CasoMunicipio{"CUALQUIERA", 20, "X", true, true, 0}, CasoMunicipio{"BILBAO", 48, "X", false, false, 0}}) {
        SCOPED_TRACE(std::string(c.nombre) + " " + c.idioma);
        bool encontrado = !c.encontrado;
        int32_t codigo = 7;
        EXPECT_EQ(validador->booValidarMunicipio(municipios, QString::fromUtf8(c.nombre), c.provincia, encontrado,
                                                 QString::fromUtf8(c.idioma), codigo),
                  c.respuesta);
        EXPECT_EQ(encontrado, c.encontrado);
        EXPECT_EQ(codigo, c.codigo);
    }
}

// ---- Failures ---------------------------------------------------------------------------------------

// A record the catalogue refuses is lost, but the check that found it still fails the rule.
TEST_F(Validador, UnaComprobacionFallidaHaceFallarLaReglaAunqueLaListaRechaceElRegistro)
{
    // Takes error 41 out of the catalogue, the very one that a two-word name with an identity
    // number produces, so the record cannot be added.
    g.objGestorErrores->colErrores->Remove(QStringLiteral("41"));
    MessageRecorder rec;
    rec.AllowAny();
    const vb::Collection datos =
        Persona("DECLARANTE", Instancia("DECLARANTE", {{"NIF", kDni}, {"NOM", "GARCIA JUAN"}, {"TIPO_CON", "D"}}),
                Instancia("REPRESENTANTE"));
    EXPECT_FALSE(validador->booValidarDeclarante(datos, *lista, C));
    EXPECT_EQ(Registros(), QStringList());
    // Exactly one box: the refused record is reported once, and the rule does not add a second
    // message for its own failure.
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_TRUE(rec.Last().text.contains(QStringLiteral("41"))) << qPrintable(rec.Last().text);
}

TEST_F(Validador, UnErrorInesperadoSeMuestraConElTituloDeLaRegla)
{
    MessageRecorder rec;
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booValidarDeclarante"));
    // Built by hand because Persona would always add the second person; here the REPRESENTANTE
    // entry is absent and the rule runs into an error while reading it.
    vb::Collection sinRepresentante;
    sinRepresentante.Add(
        vb::ToVariant(Instancia("DECLARANTE", {{"NIF", kDni}, {"NOM", "GARCIA LOPEZ JUAN"}, {"TIPO_CON", "D"}})),
        QStringLiteral("DECLARANTE"));
    EXPECT_FALSE(validador->booValidarDeclarante(sinRepresentante, *lista, C));
    // An unexpected failure is an error: the critical icon.
    EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);

    // The same collection serves for the presenter, since it holds neither a PRESENTADOR nor a
    // REPRESENTANTE. The title changes with the rule that caught the error.
    rec.Expect(QString(), vb::vbOK, QStringLiteral("booValidarPresentador"));
    EXPECT_FALSE(validador->booValidarPresentador(sinRepresentante, *lista, C));
}

// ---- Name helpers -----------------------------------------------------------------------------------

TEST_F(Validador, ElNombreSeNormalizaYSusPalabrasSeCuentan)
{
    // For a natural person, commas and runs of blanks become one blank and the words are counted:
    // " garcia,lopez  juan " gives three. For a company, or a text such as 1234, the name is just
    // trimmed and put in capitals, inner commas and double blanks stay, and the count is 0.
    const struct {
        QString nif;
        const char* nombre;
        const char* resultado;
        int16_t palabras;
    } casos[] = {
        {kDni, " garcia,lopez  juan ", "GARCIA LOPEZ JUAN", 3},
        {kDni, "GARCIA , , JUAN", "GARCIA JUAN", 2},
        {kDni, ",,", "", 0},
        {kNie, "smith", "SMITH", 1},
        {kCif, " talleres,  sa ", "TALLERES,  SA", 0},
        {kMalo, "garcia  juan", "GARCIA JUAN", 2}, // a wrong control letter still reads as a natural person
        {QStringLiteral("1234"), "garcia  juan", "GARCIA  JUAN", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // 99 is not a result of any row, so a count left untouched cannot pass for a right one,
        // not even where 0 is expected.
        int16_t palabras = 99;
        EXPECT_EQ(validador->strFormatearNombre(c.nif, QString::fromUtf8(c.nombre), &palabras,
                                                QStringLiteral("DECLARANTE"), 0),
                  QString::fromUtf8(c.resultado));
        EXPECT_EQ(palabras, c.palabras);
    }
    int16_t palabras = 99;
    EXPECT_EQ(validador->strFormatearNombre(kDni, QStringLiteral("  "), &palabras, QStringLiteral("DECLARANTE"), 0),
              QString());
    EXPECT_EQ(palabras, 99); // an empty name leaves the count as it was
}

// ---- Validation verbs of the records -----------------------------------------------------------------

TEST_F(Validador, LaValidacionDelDeclaranteMuestraElPrimerErrorGraveYDevuelveSuCampo)
{
    // The empty TIPO_CON matters: with no contact data it also produces the records 48, which come
    // before 41 in the list. The box must pass over them and show the name's message, so the first
    // record is not simply taken.
    const struct {
        const char* idioma;
        const char* titulo;
        const char* texto;
    } casos[] = {{"C", "ERROR", "Escriba los apellidos y el nombre de la persona física."},
                 {"E", "AKATSA", "Idatzi pertsona fisikoaren abizenak eta izena."}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.idioma);
        MessageRecorder rec;
        rec.Expect(QString::fromUtf8(caso.texto), vb::vbOK, QString::fromUtf8(caso.titulo));
        vb::Collection datos =
            Persona("DECLARANTE", Instancia("DECLARANTE", {{"NIF", kDni}, {"NOM", "GARCIA JUAN"}, {"TIPO_CON", ""}}),
                    Instancia("REPRESENTANTE"));
        QString objeto, propiedad;
        EXPECT_FALSE(DEKOR_2012_Datos::clsDeclarante().booVALIDAR(datos, QString::fromUtf8(caso.idioma), &objeto,
                                                                  &propiedad, false));
        // vbExclamation is 48, that is 32 and 16 together. Comparing with the whole value, not
        // just with non-zero, keeps a critical icon (16) or a question (32) from passing.
        EXPECT_EQ(rec.Last().style & vb::vbExclamation, vb::vbExclamation);
        EXPECT_EQ(propiedad, QStringLiteral("NOM"));
        EXPECT_EQ(objeto, QStringLiteral("DECLARANTE"));
    }
}

TEST_F(Validador, LaValidacionDelDeclaranteUsaElNumeroDeRevisionDelPrograma)
{
    MessageRecorder rec;
    vb::Collection datos =
        Persona("DECLARANTE",
                Instancia("DECLARANTE",
                          {{"NIF", "TVRA00001"}, {"NOM", "PRUEBAS SA"}, {"TIPO_CON", "P"}, {"NOM_CONTACTO", "ANA"}}),
                Instancia("REPRESENTANTE"));
    // The verb takes no revision here; it reads the program's global one. The same data therefore
    // passes with 1 and fails once the global is set to 0.
    g.intAppRevision = 1;
    EXPECT_TRUE(DEKOR_2012_Datos::clsDeclarante().booVALIDAR(datos, C));
    g.intAppRevision = 0;
    // The failing call leaves two records, 7 and 42; the identifier's comes first, so its message
    // and its field NIF are what the user gets.
    rec.Expect(QStringLiteral("El NIF no es correcto."), vb::vbOK, QStringLiteral("ERROR"));
    QString propiedad;
    EXPECT_FALSE(DEKOR_2012_Datos::clsDeclarante().booVALIDAR(datos, C, nullptr, &propiedad));
    EXPECT_EQ(propiedad, QStringLiteral("NIF"));
}

TEST_F(Validador, LaValidacionDelPresentadorYDelRepresentanteMuestranSuPrimerError)
{
    MessageRecorder rec;
    // The text belongs to record 44, the company of type P that names itself as contact; the field
    // handed back is NOM_CONTACTO, not TIPO_CON.
    rec.Expect(QStringLiteral("la persona de contacto debe ser otra"), vb::vbOK, QStringLiteral("ERROR"));
    vb::Collection presentador =
        Persona("PRESENTADOR", Instancia("PRESENTADOR", {{"NIF", kCif}, {"NOM", "ASESORIA SL"}, {"TIPO_CON", "P"}}),
                Instancia("REPRESENTANTE"));
    QString objeto, propiedad;
    EXPECT_FALSE(DEKOR_2012_Datos::clsPresentador().booVALIDAR(presentador, C, &objeto, &propiedad));
    EXPECT_EQ(objeto, QStringLiteral("PRESENTADOR"));
    EXPECT_EQ(propiedad, QStringLiteral("NOM_CONTACTO"));

    rec.Expect(QStringLiteral("Las siglas de la vía pública del representante no son válidas."), vb::vbOK,
               QStringLiteral("ERROR"));
    vb::CollectionPtr representante = Instancia("REPRESENTANTE", {{"NIF", kDni}, {"NOM", "GARCIA"}, {"SIG", "XX"}});
    // Unlike the other two verbs, this one leaves the object name alone and fills in the property
    // only. The marker shows it: the caller has to know whose representative it was validating.
    objeto = QStringLiteral("ANTES");
    EXPECT_FALSE(DEKOR_2012_Datos::clsRepresentante().booVALIDAR(*representante, C, &objeto, &propiedad));
    EXPECT_EQ(objeto, QStringLiteral("ANTES"));
    EXPECT_EQ(propiedad, QStringLiteral("SIG"));

    // Correcting the one bad field is enough for the same record to pass, which shows that SIG was
    // the sole cause of the failure above.
    representante->SetItem(QStringLiteral("SIG"), QStringLiteral("CL"));
    EXPECT_TRUE(DEKOR_2012_Datos::clsRepresentante().booVALIDAR(*representante, C, &objeto, &propiedad));
}
