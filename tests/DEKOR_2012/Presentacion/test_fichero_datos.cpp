// The data file of a print job: records built from the loaded instances by the engine with the
// program's formats, in cents, in the order the print module reads them.
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Presentacion/ClsPresentacionAcceso.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "vb/CodePage.h"
#include "vb/Currency.h"

#include <QFile>
#include <gtest/gtest.h>

using DEKOR_2012_Presentacion::ClsPresentacion;
using DEKOR_2012_Presentacion::ClsPresentacionAcceso;
using testing_support::MessageRecorder;

namespace {

using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

// The raw unit of Currency is a ten-thousandth of a euro, so cents are scaled by 100: Euros(350)
// gives raw 35000, which is 3.50.
QVariant Euros(int64_t centimos)
{
    return QVariant::fromValue(vb::Currency::FromRaw(centimos * 100));
}

// Instances are built through the object manager and nested, operations and rectifications into
// declarations and those into a presentation; Crear then has the code under test write them to one
// scratch path and Lineas reads it back. A second Crear replaces the contents, so Lineas must be
// called before it if the first result matters. Message boxes gather in cajas over the whole test,
// so a final count of 0 covers all its runs.
class FicheroDatos : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll));
        g.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
        ASSERT_TRUE(g.objProcesadorFicheros->booFormatos_Cargar(g.objBDLectura->Dtb, "MI_FORMATO_ENTRADA"));
        fichero = dir.file("DATOS.TXT");
    }

    // Only the listed values are written over the new instance; an unlisted property keeps what
    // creation gave it, which is why an empty list is allowed. A failed creation is reported with
    // the object's name but does not stop the test.
    vb::CollectionPtr Objeto(const QString& nombre, Valores valores)
    {
        auto o = vb::Collection::New();
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(nombre, *o)) << qPrintable(nombre);
        for (const auto& [p, v] : valores)
            g.objGestorObjetos->AsignarValor(nombre, QString::fromUtf8(p), v, *o);
        return o;
    }
    // Country, NIF and key are equal on the declared and rectified sides, so the name passed in
    // alone decides whether the counterparty changed. The bases differ, 1000.00 declared and
    // 900.50 rectified, so swapped fields show up in the records.
    vb::CollectionPtr Rectificacion(const QString& nombreRectificado)
    {
        return Objeto("RECTIFICACION", {{"EJERCICIO_D", qint32(2012)},
                                        {"COD_PERIODO_D", QString("11")},
                                        {"COD_PAIS_D", QString("FR")},
                                        {"NIF_COM_D", QString("12345678901")},
                                        {"NOM_D", QString("Dupont SARL")},
                                        {"CLAVE_D", QString("E")},
                                        {"BASE_IMP_D", Euros(100000)},
                                        {"COD_PAIS_R", QString("FR")},
                                        {"NIF_COM_R", QString("12345678901")},
                                        {"NOM_R", nombreRectificado},
                                        {"CLAVE_R", QString("E")},
                                        {"BASE_IMP_R", Euros(90050)}});
    }
    // A declaration's collection as the loading step leaves it, with its additional data attached.
    vb::CollectionPtr Declaracion(const QString& nif, const QString& periodo, QList<vb::CollectionPtr> operaciones,
                                  QList<vb::CollectionPtr> rectificaciones)
    {
        auto d = vb::Collection::New();
        d->Add(vb::ToVariant(Objeto("DECLARANTE", {{"NIF", nif}, {"NOM", QString("PEÑA O'NEILL, S.L.")}})),
               "DECLARANTE");
        d->Add(vb::ToVariant(Objeto("REPRESENTANTE", {{"NIF", QString("11111111H")}, {"NOM", QString("ROSA")}})),
               "REPRESENTANTE");
        // The count and total are fixed and do not follow the operations passed in: the first test
        // passes 3.50 and 0 yet expects 12.50 in record "1", which shows that the record takes the
        // declaration's own figure and not a sum.
        d->Add(vb::ToVariant(Objeto("DECLARACION", {{"EJERCICIO", qint32(2013)},
                                                    {"COD_PERIODO", periodo},
                                                    {"NUM_OPER", qint32(2)},
                                                    {"TOT_BASE_OPER", Euros(1250)}})),
               "DECLARACION");
        auto ops = vb::Collection::New();
        for (const auto& o : operaciones)
            ops->Add(vb::ToVariant(o));
        d->Add(vb::ToVariant(ops), "OPERACIONES");
        auto rects = vb::Collection::New();
        for (const auto& r : rectificaciones)
            rects->Add(vb::ToVariant(r));
        d->Add(vb::ToVariant(rects), "RECTIFICACIONES");
        EXPECT_TRUE(acceso.booRecuperarDatosAdicionalesR1(*d));
        EXPECT_TRUE(acceso.booRecuperarDatosAdicionalesR8(*d));
        return d;
    }
    vb::CollectionPtr Operacion(int64_t centimos, const char* nombre = "Müller GmbH")
    {
        return Objeto("OPERACION", {{"COD_PAIS", QString("DE")},
                                    {"NIF_COM", QString("123456789")},
                                    {"NOM", QString::fromUtf8(nombre)},
                                    {"CLAVE", QString("A")},
                                    {"BASE_IMP", Euros(centimos)}});
    }
    vb::Collection Presentacion(QList<vb::CollectionPtr> declaraciones, bool conPresentador)
    {
        vb::Collection p;
        // The presenter's item is what brings records "0" and "6". Without it the presentation has
        // three items, the declarations and the two sets of additional data, and the file begins
        // directly with a declaration.
        if (conPresentador) {
            auto datos = vb::Collection::New();
            datos->Add(vb::ToVariant(Objeto("PRESENTADOR", {{"NIF", QString("B12345678")},
                                                            {"NOM", QString("GESTORÍA ARANA")}})),
                       "PRESENTADOR");
            datos->Add(vb::ToVariant(Objeto("REPRESENTANTE", {{"NIF", QString("22222222J")},
                                                              {"NOM", QString("ARANA")},
                                                              {"CARGO", QString("GERENTE")}})),
                       "REPRESENTANTE");
            p.Add(vb::ToVariant(datos), "DATOS_PRESENTADOR");
        }
        auto decl = vb::Collection::New();
        for (const auto& d : declaraciones)
            decl->Add(vb::ToVariant(d));
        p.Add(vb::ToVariant(decl), "DECLARACIONES");
        p.Add(vb::ToVariant(Objeto("DATOS_ADICIONALES_R0", {})), "DATOS_ADICIONALES_R0");
        p.Add(vb::ToVariant(Objeto("DATOS_ADICIONALES_R6", {})), "DATOS_ADICIONALES_R6");
        return p;
    }
    // The error list is local and dropped, so a test judges a run by its result, the file and the
    // boxes. The closing 2 and 5 are the totals that come back in record "0" as 000000002 and
    // 000000005. Type "P" is a print run and "I" an Internet one.
    bool Crear(vb::Collection& p, const QString& fecha = "07/03/2013", const QString& idioma = "C",
               const QString& tipo = "P")
    {
        DKLIB_GERR::clsListaErrores errores;
        return acceso.booCrearFichero(p, QString("BILBAO"), fecha, fichero, idioma, tipo, errores, 2, 5);
    }
    // The file's lines, without their CR LF; the file must end with one.
    QStringList Lineas()
    {
        QFile f(fichero);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // An empty file has no final CR LF to check, and splitting it would give one empty line
        // instead of none.
        if (bytes.isEmpty())
            return {};
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Windows-1252 uses one byte for each character, so the sizes and positions tested on the
        // decoded text are also those of the bytes in the file.
        QStringList l = vb::CodePage::FromWindows1252(bytes).split(QStringLiteral("\r\n"));
        // Splitting after a final CR LF leaves an empty piece: two lines with their endings split
        // into three. Only that piece is dropped, so a blank record inside the file remains
        // visible.
        l.removeLast();
        return l;
    }
    static QStringList Tipos(const QStringList& lineas)
    {
        QStringList t;
        for (const QString& l : lineas)
            t << QStringLiteral("%1:%2").arg(l.left(1)).arg(l.size());
        return t;
    }

    MessageRecorder cajas;
    ClsPresentacion presentacion;
    // It works on the presentacion declared above it, which has to be constructed first; a test
    // changes the run's language by setting strIdioma on that object.
    ClsPresentacionAcceso acceso{presentacion};
    QString fichero;
};

} // namespace

TEST_F(FicheroDatos, UnaDeclaracionConOperacionesYRectificacionSinCambio)
{
    auto p = Presentacion({Declaracion("12345678Z", "3T", {Operacion(350), Operacion(0)}, {Rectificacion("Dupont SARL")})},
                          false);
    ASSERT_TRUE(Crear(p));
    const QStringList l = Lineas();
    // The rectification's record "9" is physically of type 2.
    EXPECT_EQ(Tipos(l), (QStringList{"1:500", "8:400", "2:500", "2:500", "2:500"}));
    ASSERT_EQ(l.size(), 5);
    // Offsets passed to mid count from 0, so mid(146, 15) reads positions 147 to 161. The head of
    // 17 characters is the record type, 349, the exercise and the NIF.
    EXPECT_EQ(l[0].left(17), QStringLiteral("1349201312345678Z"));
    EXPECT_EQ(l[0].mid(146, 15), QStringLiteral("000000000001250")); // 12.50 in cents
    EXPECT_EQ(l[2].mid(133, 13), QStringLiteral("0000000000350"));   // 3.50 at 134-146
    EXPECT_EQ(l[3].mid(133, 13), QStringLiteral("0000000000000"));
    EXPECT_EQ(l[2].left(17), QStringLiteral("2349201312345678Z"));
    // In a rectification record the country is at 76, the name at 93 and the rectified exercise
    // and period at 147. The rectified base, 900.50, comes before the declared one, 1000.00, each
    // as 13 digits of cents.
    EXPECT_EQ(l[4].mid(75, 2), QStringLiteral("FR"));
    EXPECT_EQ(l[4].mid(92, 40).trimmed(), QStringLiteral("Dupont SARL"));
    EXPECT_EQ(l[4].mid(146, 6), QStringLiteral("201211"));
    EXPECT_EQ(l[4].mid(152, 13), QStringLiteral("0000000090050"));
    EXPECT_EQ(l[4].mid(165, 13), QStringLiteral("0000000100000"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroDatos, ContraparteCambiadaSoloEnMayusculasDaDosRegistrosNueve)
{
    auto rect = Rectificacion("DUPONT SARL");
    auto p = Presentacion({Declaracion("12345678Z", "3T", {Operacion(350), Operacion(100)}, {rect})}, false);
    ASSERT_TRUE(Crear(p));
    const QStringList l = Lineas();
    ASSERT_EQ(l.size(), 6);
    // First: the declared counterparty, its declared base and a rectified base of 0.
    EXPECT_EQ(l[4].mid(92, 40).trimmed(), QStringLiteral("Dupont SARL"));
    EXPECT_EQ(l[4].mid(152, 13), QStringLiteral("0000000000000"));
    EXPECT_EQ(l[4].mid(165, 13), QStringLiteral("0000000100000"));
    // Second: the rectified counterparty in the declared fields, a declared base of 0.
    EXPECT_EQ(l[5].mid(92, 40).trimmed(), QStringLiteral("DUPONT SARL"));
    EXPECT_EQ(l[5].mid(152, 13), QStringLiteral("0000000090050"));
    EXPECT_EQ(l[5].mid(165, 13), QStringLiteral("0000000000000"));
    EXPECT_EQ(l[5].mid(146, 6), QStringLiteral("201211"));
    // The instance keeps its bases.
    QVariant v = QVariant::fromValue(vb::Currency());
    // The bases of 0 belong to the records alone: read back through the manager, the rectified
    // base is still raw 9005000, or 900.50, and the declared one 10000000, or 1000.00.
    g.objGestorObjetos->RecuperarValor("RECTIFICACION", "BASE_IMP_R", v, *rect);
    EXPECT_EQ(v.value<vb::Currency>(), vb::Currency::FromRaw(9005000));
    g.objGestorObjetos->RecuperarValor("RECTIFICACION", "BASE_IMP_D", v, *rect);
    EXPECT_EQ(v.value<vb::Currency>(), vb::Currency::FromRaw(10000000));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroDatos, VariasDeclaracionesEmpiezanConPresentador)
{
    auto p = Presentacion({Declaracion("12345678Z", "3T", {Operacion(350)}, {}),
                           Declaracion("87654321X", "4T", {}, {})},
                          true);
    ASSERT_TRUE(Crear(p));
    const QStringList l = Lineas();
    EXPECT_EQ(Tipos(l), (QStringList{"0:500", "6:300", "1:500", "8:400", "2:500", "1:500", "8:400"}));
    ASSERT_EQ(l.size(), 7);
    // The first declaration's exercise and period; presenter and totals.
    EXPECT_EQ(l[0].left(10), QStringLiteral("034920133T"));
    EXPECT_EQ(l[0].mid(10, 9), QStringLiteral("B12345678"));
    EXPECT_EQ(l[0].mid(59, 18), QStringLiteral("000000002000000005"));
    // Record "6" has no period between exercise and NIF, so its NIF starts at position 9, while in
    // records "0" and "8" the period pushes it to 11.
    EXPECT_EQ(l[1].left(17), QStringLiteral("63492013B12345678"));
    EXPECT_EQ(l[1].mid(17, 9), QStringLiteral("22222222J"));
    EXPECT_EQ(l[6].mid(10, 9), QStringLiteral("87654321X"));

    // Three items: no presenter's records.
    auto sin = Presentacion({Declaracion("12345678Z", "3T", {}, {}), Declaracion("87654321X", "4T", {}, {})}, false);
    // Two declarations alone do not bring the presenter's records. This run writes to the same
    // path, and the four lines found show that the former seven were replaced.
    ASSERT_TRUE(Crear(sin));
    EXPECT_EQ(Tipos(Lineas()), (QStringList{"1:500", "8:400", "1:500", "8:400"}));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroDatos, FirmaYReferenciaDelRegistroOcho)
{
    auto p = Presentacion({Declaracion("12345678Z", "3T", {}, {})}, false);
    // Blanks around the date are tolerated, and language "E" names the month in Basque, MARTXOA
    // for 03. Record "8" holds the place at 109, the day at 139, the month name at 141 and the
    // year at 156, then the declarant's NIF as reference at 160.
    ASSERT_TRUE(Crear(p, " 07/03/2013 ", "E", "P"));
    QStringList l = Lineas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].left(19), QStringLiteral("834920133T12345678Z"));
    EXPECT_EQ(l[1].mid(19, 40).trimmed(), QStringLiteral("PEÑA O'NEILL, S.L."));
    EXPECT_EQ(l[1].mid(59, 9), QStringLiteral("11111111H"));
    EXPECT_EQ(l[1].mid(108, 30).trimmed(), QStringLiteral("BILBAO"));
    EXPECT_EQ(l[1].mid(138, 2), QStringLiteral("07"));
    EXPECT_EQ(l[1].mid(140, 15).trimmed(), QStringLiteral("MARTXOA"));
    EXPECT_EQ(l[1].mid(155, 4), QStringLiteral("2013"));
    EXPECT_EQ(l[1].mid(159, 9), QStringLiteral("12345678Z"));

    // An Internet run keeps the defaults of the signature and the reference.
    auto i = Presentacion({Declaracion("12345678Z", "3T", {}, {})}, false);
    // An empty date is accepted for type "I", since no signature is composed: Crear still passes
    // BILBAO, yet positions 109 to 168, from the place to the reference, stay blank.
    ASSERT_TRUE(Crear(i, "", "C", "I"));
    l = Lineas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].left(19), QStringLiteral("834920133T12345678Z"));
    EXPECT_EQ(l[1].mid(108, 60).trimmed(), QString());
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(FicheroDatos, MesFueraDeLaListaDejaSoloElRegistroUno)
{
    auto p = Presentacion({Declaracion("12345678Z", "3T", {Operacion(350)}, {}),
                           Declaracion("87654321X", "4T", {Operacion(100)}, {})},
                          false);
    cajas.Expect("", vb::vbOK, QStringLiteral("Crear registro declaración"));
    cajas.Expect("", vb::vbOK, QStringLiteral("Crear registro declaración"));
    // Month 13 has no name. Record "1" is already written when the signature fails, and the
    // operations, which would follow record "8", are not reached.
    EXPECT_FALSE(Crear(p, "07/13/2013"));
    cajas.VerifyAllShown();
    // The date serves every declaration: each keeps its record "1", and the file is still written.
    EXPECT_EQ(Tipos(Lineas()), (QStringList{"1:500", "1:500"}));
}

TEST_F(FicheroDatos, FormatoQueFaltaNoDejaLineaVacia)
{
    // Without the format "8" the engine builds no record: the declaration fails and no blank line is written.
    g.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
    auto p = Presentacion({Declaracion("12345678Z", "3T", {Operacion(350)}, {})}, false);
    // How many boxes lead to the failure is left open. Lineas still requires the file to exist; if
    // it is empty the loop has nothing to check and passes.
    cajas.AllowAny();
    EXPECT_FALSE(Crear(p));
    for (const QString& l : Lineas())
        EXPECT_FALSE(l.isEmpty());
}

TEST_F(FicheroDatos, PasarACentieurosQuitaLosPuntos)
{
    // The points are dropped wherever they stand and nothing is multiplied, so "3.50" becomes
    // "350" and "1.234.56" becomes "123456". The text thus has to carry two decimals for the
    // result to be cents; "0" and an empty text pass through unchanged.
    const std::pair<const char*, const char*> casos[] = {{"3.50", "350"}, {"0", "0"}, {"-12.05", "-1205"}, {"1.234.56", "123456"}, {"", ""}};
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(acceso.strPasarACentieuros(valor), QString::fromUtf8(esperado)) << valor;
}

// Positions 121-122 of record "1": the complementary mark, then the substitutive one.
TEST_F(FicheroDatos, MarcasDeLaDeclaracionEnElRegistroUno)
{
    const struct {
        QString sustitutiva;
        QString marcas;
    } casos[] = {{"S", " S"}, {"s", " S"}, {"C", "C "}, {"", "  "}, {"N", "  "}};
    for (const auto& c : casos) {
        auto d = Declaracion("12345678Z", "3T", {}, {});
        g.objGestorObjetos->AsignarValor("DECLARACION", "SUSTITUTIVA", c.sustitutiva,
                                         *d->ItemCollection(QStringLiteral("DECLARACION")));
        auto p = Presentacion({d}, false);
        ASSERT_TRUE(Crear(p)) << qPrintable(c.sustitutiva);
        const QStringList l = Lineas();
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l[0].mid(120, 2), c.marcas) << qPrintable(c.sustitutiva);
        EXPECT_EQ(l[0].size(), 500);
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// The declaration's language rides at the head of record 1's additional-fields area (the print module
// puts its own block there), the representative's province in the last ten characters of record 6.
TEST_F(FicheroDatos, IdiomaEnElRegistroUnoYProvinciaDelRepresentanteEnElSeis)
{
    const struct {
        const char* idioma;
        const char* provincia;
        const char* leida; // positions 291-300 of record 6
    } casos[] = {{"E", "BIZKAIA", "BIZKAIA   "},
                 {"C", "", "          "},
                 {"C", "SANTA CRUZ DE TENERIFE", "SANTA CRUZ"}}; // a name over ten characters is cut
    for (const auto& c : casos) {
        // The language written to record "1" comes from this field: Crear still passes its default
        // "C", and the case with "E" expects "E".
        presentacion.strIdioma = QString::fromUtf8(c.idioma);
        auto p = Presentacion({Declaracion("12345678Z", "3T", {}, {}), Declaracion("87654321X", "4T", {}, {})},
                              true);
        auto representante = p.ItemCollection(QStringLiteral("DATOS_PRESENTADOR"))
                                 ->ItemCollection(QStringLiteral("REPRESENTANTE"));
        g.objGestorObjetos->AsignarValor("REPRESENTANTE", "PRO", QString::fromUtf8(c.provincia), *representante);
        ASSERT_TRUE(Crear(p)) << c.provincia;
        const QStringList l = Lineas();
        ASSERT_EQ(Tipos(l), (QStringList{"0:500", "6:300", "1:500", "8:400", "1:500", "8:400"}));
        EXPECT_EQ(l[1].mid(290, 10), QString::fromUtf8(c.leida));
        EXPECT_EQ(l[1].mid(149, 50).trimmed(), QString()); // the municipality stays where it was
        for (int i : {2, 4}) {
            EXPECT_EQ(l[i].mid(186, 204), QString::fromUtf8(c.idioma).leftJustified(204)) << i;
            EXPECT_EQ(l[i].mid(390, 9), QStringLiteral("         ")) << i; // the representative's NIF
        }
    }
    EXPECT_EQ(cajas.Count(), 0);
}

// A declaration that raises (its declarant is missing) shows its box and fails the file; the
// declarations before and after it are still written.
TEST_F(FicheroDatos, UnaDeclaracionQueFallaNoDetieneLasDemas)
{
    auto rota = Declaracion("87654321X", "3T", {}, {});
    rota->Remove(QStringLiteral("DECLARANTE"));
    auto p = Presentacion({Declaracion("12345678Z", "3T", {Operacion(350)}, {}), rota,
                           Declaracion("11111111H", "3T", {}, {})},
                          false);
    cajas.Expect(QString(), vb::vbOK);
    EXPECT_FALSE(Crear(p));
    const QStringList l = Lineas();
    // Nothing of the broken declaration is in the file, not even its record "1", unlike a failed
    // signature, which comes after that record is written.
    EXPECT_EQ(Tipos(l), (QStringList{"1:500", "8:400", "2:500", "1:500", "8:400"}));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].mid(8, 9), QStringLiteral("12345678Z"));
    EXPECT_EQ(l[3].mid(8, 9), QStringLiteral("11111111H"));
}
