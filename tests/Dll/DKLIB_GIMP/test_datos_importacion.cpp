// The import manager's data: an entity loaded from one row of IMPORTACION_ENTIDADES in either
// language, with its associated entities and its question about existing data, a row that lacks a
// column, and a new import format.
#include "DKLIB_GIMP/clsDatoImp.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "DKLIB_GIMP/clsFtoImportacion.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <map>

using DKLIB_GIMP::clsEntidad;

namespace {

// A row as the query routine gives it: every column's text under its name.
vb::Collection Fila(const std::map<QString, QString>& cambios = {}, const QStringList& sin = {})
{
    // Several values carry blanks or lower case on purpose, to show which ones booCargar
    // normalises. The map is case-sensitive, so cambios must spell a column exactly as here;
    // another spelling would add a second entry that ends under the same upper-cased key.
    std::map<QString, QString> valores = {
        {"ENTIDAD", " operacion "},
        {"DES_CAS", " Operación "},
        {"DES_EUS", "Eragiketa"},
        {"DES_PLURAL_CAS", "Operaciones"},
        {"DES_PLURAL_EUS", "Eragiketak"},
        {"PADRE", " declarante"},
        {"LISTA_MSG_CAS", "Lista"},
        {"LISTA_MSG_EUS", "Zerrenda"},
        {"LISTA_CODIGo", " lst_a "},
        {"LISTA_CAMPO", "k_28 "},
        {"TIPO_REGISTRO", " 2 "},
        {"RECHAZO_CAS", "Rechazada"},
        {"RECHAZO_EUS", "Baztertua"},
        {"FRASE1_CAS", "uno"},
        {"FRASE2_CAS", "dos"},
        {"FRASE3_CAS", "tres"},
        {"FRASE4_CAS", "cuatro"},
        {"FRASE1_EUS", "bat"},
        {"FRASE2_EUS", "bi"},
        {"FRASE3_EUS", "hiru"},
        {"FRASE4_EUS", "lau"},
        {"ENTIDAD_ASOCIADA", ""},
        {"ORDEN", "2"},
    };
    for (const auto& [columna, valor] : cambios)
        valores[columna] = valor;
    vb::Collection fila;
    // Leaving a column out removes its key altogether, which is a different case from a column
    // with empty text. The removal comes after the changes, so sin wins over cambios.
    for (const auto& [columna, valor] : valores)
        if (!sin.contains(columna, Qt::CaseInsensitive))
            fila.Add(valor, columna.toUpper());
    return fila;
}

// Turns a collection into a list in the same order, so one comparison checks both contents and
// sequence.
QStringList Textos(const vb::Collection& c)
{
    QStringList t;
    for (const QVariant& v : c)
        t << v.toString();
    return t;
}

} // namespace

TEST(Entidad, ReadsItsRowInTheLanguageOfTheImport)
{
    testing_support::MessageRecorder cajas;
    clsEntidad e;
    EXPECT_EQ(e.strIdioma, "C");
    ASSERT_TRUE(e.booCargar(Fila()));
    // Name, parent and list codes are trimmed and upper-cased, so " operacion " becomes OPERACION;
    // texts meant for the user are taken as they are.
    EXPECT_EQ(e.strNombre, "OPERACION");
    EXPECT_EQ(e.strDescricion, " Operación ") << "descriptions keep their case and blanks";
    EXPECT_EQ(e.strDescripcionPlural, "Operaciones");
    EXPECT_EQ(e.strPadre, "DECLARANTE");
    EXPECT_EQ(e.strListaMensaje, "Lista");
    EXPECT_EQ(e.strListaCodigo, "LST_A");
    EXPECT_EQ(e.strListaCampo, "K_28");
    EXPECT_EQ(e.strTipoRegistro, "2");
    EXPECT_EQ(e.strMensajeRechazo, "Rechazada");
    EXPECT_EQ(Textos(*e.colFrases), (QStringList{"uno", "dos", "tres", "cuatro"}));
    // An empty ENTIDAD_ASOCIADA gives no items, not one blank item.
    EXPECT_EQ(e.colEntidadesAsociadas->Count(), 0);
    EXPECT_EQ(e.colEntidadesDependientes->Count(), 0);

    clsEntidad eus;
    // Must be set before booCargar, which picks the columns by language while it loads.
    eus.strIdioma = QStringLiteral("E");
    ASSERT_TRUE(eus.booCargar(Fila()));
    EXPECT_EQ(eus.strDescricion, "Eragiketa");
    EXPECT_EQ(eus.strDescripcionPlural, "Eragiketak");
    EXPECT_EQ(eus.strListaMensaje, "Zerrenda");
    EXPECT_EQ(eus.strMensajeRechazo, "Baztertua");
    EXPECT_EQ(Textos(*eus.colFrases), (QStringList{"bat", "bi", "hiru", "lau"}));

    // Any code but "E" reads the Spanish columns.
    clsEntidad otra;
    otra.strIdioma = QStringLiteral("e");
    ASSERT_TRUE(otra.booCargar(Fila()));
    EXPECT_EQ(otra.strDescripcionPlural, "Operaciones");
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(Entidad, AssociatedEntitiesAreTrimmedKeys)
{
    testing_support::MessageRecorder cajas;
    clsEntidad e;
    // The list is split at the comma and each part trimmed, so "A, B" gives the keys A and B. The
    // lookup by "a" below shows that keys ignore case.
    ASSERT_TRUE(e.booCargar(Fila({{"ENTIDAD_ASOCIADA", "A, B"}})));
    ASSERT_EQ(e.colEntidadesAsociadas->Count(), 2);
    EXPECT_EQ(e.colEntidadesAsociadas->ItemText(QStringLiteral("a")), "A");
    EXPECT_EQ(e.colEntidadesAsociadas->ItemText(QStringLiteral("B")), "B");

    // Without the column the entity loads with none.
    clsEntidad sin;
    // This column is optional: the load still succeeds and shows no box, unlike the missing
    // columns tested further on.
    EXPECT_TRUE(sin.booCargar(Fila({}, {"ENTIDAD_ASOCIADA"})));
    EXPECT_EQ(sin.colEntidadesAsociadas->Count(), 0);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST(Entidad, AsksAboutExistingDataUnlessItsFirstSentenceIsADash)
{
    testing_support::MessageRecorder cajas;
    struct Caso {
        const char* frase;
        bool pregunta;
    };
    // The first sentence is compared whole and untrimmed, so a dash with a blank on either side
    // still asks, and so does an empty sentence.
    for (const Caso& c : {Caso{"-", false}, Caso{"", true}, Caso{" -", true}, Caso{"- ", true}, Caso{"uno", true}}) {
        clsEntidad e;
        ASSERT_TRUE(e.booCargar(Fila({{"FRASE1_CAS", c.frase}})));
        EXPECT_EQ(e.booComprobarExistencia(), c.pregunta) << "'" << c.frase << "'";
    }
    // Never loaded, so the method must cope with having no first sentence to look at.
    clsEntidad vacia;
    EXPECT_FALSE(vacia.booComprobarExistencia()) << "no sentences at all";
}

TEST(Entidad, AMissingColumnIsReportedAndTheOthersAreStillRead)
{
    testing_support::MessageRecorder cajas;
    // One box is due for each missing column, and two are left out below.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Entidad"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Cargar Entidad"));
    clsEntidad e;
    // False does not mean that the entity is empty: loading goes on past each missing column and
    // fills the rest.
    EXPECT_FALSE(e.booCargar(Fila({}, {"RECHAZO_CAS", "FRASE2_CAS"})));
    EXPECT_EQ(cajas.Count(), 2);
    EXPECT_EQ(cajas.Boxes()[0].style, vb::vbCritical);
    EXPECT_EQ(e.strNombre, "OPERACION");
    EXPECT_EQ(e.strMensajeRechazo, "");
    // The missing sentence leaves no gap, so "tres" moves up to second place. After a failed load
    // a position no longer tells which FRASE column a sentence came from.
    EXPECT_EQ(Textos(*e.colFrases), (QStringList{"uno", "tres", "cuatro"}));

    // A Basque import does not miss the Spanish column.
    clsEntidad eus;
    eus.strIdioma = QStringLiteral("E");
    // Only the columns of the chosen language are looked up, so the same gap that failed above
    // does no harm here.
    EXPECT_TRUE(eus.booCargar(Fila({}, {"RECHAZO_CAS"})));
}

TEST(FormatoImportacion, StartsWithItsOwnEmptyProcessor)
{
    DKLIB_GIMP::clsFtoImportacion f;
    ASSERT_TRUE(f.objGesFicheros);
    EXPECT_EQ(f.objGesFicheros->colFormatos().Count(), 0);
    EXPECT_TRUE(f.strNombre.isEmpty());
    EXPECT_TRUE(f.strFichero.isEmpty());
    EXPECT_FALSE(f.booEditable);
    DKLIB_GIMP::clsFtoImportacion otro;
    // Each format owns a separate processor, so formats added to one do not show up in another.
    EXPECT_NE(otro.objGesFicheros, f.objGesFicheros);

    // A data item is a plain holder, released with its values.
    auto valores = vb::Collection::New();
    // Watches the collection without keeping it alive, so it can tell when the last owner lets go.
    std::weak_ptr<vb::Collection> vigilado = valores;
    {
        DKLIB_GIMP::clsDatoImp d;
        d.colMac = valores;
        // Leaves d.colMac as the only owner. The collection must survive this line and disappear
        // when d goes out of scope at the end of the block.
        valores.reset();
        EXPECT_FALSE(vigilado.expired());
    }
    EXPECT_TRUE(vigilado.expired());
}
