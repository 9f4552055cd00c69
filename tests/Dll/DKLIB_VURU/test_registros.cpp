// Records built from value containers: by counter, by object and property, by position and from
// defaults; what becomes of missing values, empty containers, unknown formats, refused values and
// records whose length is not their format's.
#include "ProcesadorFixture.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

using namespace vuru_pruebas;
using testing_support::MessageRecorder;

namespace {

// Each field can be reached in two ways: by its counter, under a key such as "K_25", or by its
// property inside the object "DECLARANTE". The same format thus serves both kinds of container.
FilaFormato FValor(const QString& tipoReg, int orden, const QString& nombre, int longitud, const QString& tipoDato,
                   const QString& contador, const QString& propiedad)
{
    FilaFormato f = FCampo(tipoReg, orden, nombre, longitud, tipoDato);
    f.contador = contador;
    f.objeto = QStringLiteral("DECLARANTE");
    f.propiedad = propiedad;
    return f;
}

// "1": a declarant of 21 characters; "T": a field, a table of two rows and a field after it (12).
QList<FilaFormato> Formatos()
{
    FilaFormato tipoT = FDefine("T", 1, "T");
    return {
        FDefine("1", 1, "1"),
        FValor("1", 2, "NOMBRE", 10, "TXT", "2", "NOMBRE"),
        FValor("1", 3, "IMPORTE", 6, "NUM", "25", "IMPORTE"),
        FValor("1", 4, "SIGNO", 4, "NUM+-", "4", "SIGNO"),
        tipoT,
        FTabla("T", 2, "TB", 2, 2),
        FCampo("T", 3, "X", 1),
        FCampo("T", 4, "Y", 2, "NUM"),
        FCampo("T", 5, "B", 3),
    };
}

// The keys have the form "K_25" that the builder looks up by counter, so the order in which values
// are given does not matter.
vb::CollectionPtr Mac(const QList<std::pair<int, QString>>& valores)
{
    auto c = vb::Collection::New();
    for (const auto& [contador, valor] : valores)
        c->Add(valor, QStringLiteral("K_%1").arg(contador));
    return c;
}

// A row's values are keyed by the names of the table's columns.
vb::CollectionPtr FilaTB(const QString& x, const QString& y)
{
    auto f = vb::Collection::New();
    f->Add(x, QStringLiteral("X"));
    f->Add(y, QStringLiteral("Y"));
    return f;
}

// The recorder is a member and so exists before SetUp, which lets it see boxes shown during the
// load too. If the load fails, the assertion in SetUp keeps the test body from running.
class Registros : public Procesador {
protected:
    void SetUp() override { ASSERT_TRUE(Cargar(Formatos())); }
    MessageRecorder cajas;
};

} // namespace

TEST_F(Registros, LasCuatroFormasDeDarLosValoresDanSusLineas)
{
    const auto mac = Mac({{2, "PEÑA"}, {25, "1234"}, {4, "-12"}});
    // The name is trimmed. The line is "1", the name filled with blanks to 10, "001234" and
    // "-012": the sign takes one of the four characters of its field.
    EXPECT_EQ(procesador.strMAC_FTO(" 1 ", *mac), QStringLiteral("1PEÑA      001234-012"));
    EXPECT_EQ(mac->Count(), 3); // only read

    vb::Collection mao;
    auto declarante = vb::Collection::New();
    declarante->Add(QStringLiteral("ÑU"), QStringLiteral("NOMBRE"));
    declarante->Add(QStringLiteral("7"), QStringLiteral("IMPORTE"));
    declarante->Add(QStringLiteral("+5"), QStringLiteral("SIGNO"));
    // Two levels are needed here: the object's name leads to a collection, and the property's name
    // to the value in it.
    mao.Add(vb::ToVariant(declarante), QStringLiteral("DECLARANTE"));
    EXPECT_EQ(procesador.strMAO_FTO("1", mao), QStringLiteral("1ÑU        000007+005"));

    // Field, table, field: the field after the table takes item 3; the table its item by name.
    vb::Collection col;
    col.Add(QStringLiteral("T"));
    auto filas = vb::Collection::New();
    // Rows have no key, so their order is the order in the record: "a" and "1" give "a01", then
    // "b" and "22" give "b22".
    filas->Add(vb::ToVariant(FilaTB("a", "1")));
    filas->Add(vb::ToVariant(FilaTB("b", "22")));
    col.Add(vb::ToVariant(filas), QStringLiteral("TB"));
    col.Add(QStringLiteral("fin"));
    EXPECT_EQ(procesador.strCOL_FTO("t", col), QStringLiteral("Ta01b22fin"));

    // Defaults are blanks for text, zeros for a number, and a plus sign with zeros for a signed
    // one.
    EXPECT_EQ(procesador.strMAVAC_FTO("1"), QStringLiteral("1          000000+000"));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Registros, LosPuntosDeEntradaGeneralesDanLoMismo)
{
    const auto mac = Mac({{2, "ANA"}, {25, "9"}, {4, "0"}});
    EXPECT_EQ(procesador.strGenerarRegistro("1", *mac), procesador.strMAC_FTO("1", *mac));
    // The literal is needed beside the comparison above, which two empty results would also
    // satisfy.
    EXPECT_EQ(procesador.strGenerarRegistro("1", *mac), QStringLiteral("1ANA       000009+000"));
    EXPECT_EQ(procesador.strGenerarRegistroValDefecto("1"), procesador.strMAVAC_FTO("1"));
}

TEST_F(Registros, UnContadorQueFaltaDaSuValorPorDefectoYElRegistro)
{
    cajas.Expect(QStringLiteral("No se encuentra el contador '25' en el objeto 'DECLARANTE'."), vb::vbOK,
                 QStringLiteral("Valor Fichero"));
    // A missing value is reported but does not stop the record, which is built with zeros in its
    // place. A value that is present and wrong does stop it.
    EXPECT_EQ(procesador.strMAC_FTO("1", *Mac({{2, "ANA"}, {4, "1"}})), QStringLiteral("1ANA       000000+001"));
}

TEST_F(Registros, UnContenedorVacioNoDaRegistro)
{
    // Even the defaults-only format "1" needs values through these three.
    const vb::Collection vacio;
    cajas.Expect(QStringLiteral("Intenta generar un registro del tipo '1' sin datos."), vb::vbOK,
                 QStringLiteral("Generar Registro"));
    EXPECT_EQ(procesador.strMAC_FTO(" 1", vacio), QString());
    cajas.Expect(QStringLiteral("Intenta generar un registro del tipo 'T' sin datos."), vb::vbOK,
                 QStringLiteral("Generar Registro"));
    EXPECT_EQ(procesador.strCOL_FTO("t", vacio), QString());
    cajas.Expect(QStringLiteral("sin datos."), vb::vbOK, QStringLiteral("Generar Registro"));
    EXPECT_EQ(procesador.strMAO_FTO("1", vacio), QString());
}

TEST_F(Registros, UnFormatoQueNoEstaCargado)
{
    struct Caso {
        const char* titulo;
        // The call is kept as a function so that it runs after its boxes have been announced in
        // the loop.
        std::function<QString()> construir;
    };
    // The container is not empty, so the refusal for lack of data cannot be what stops these
    // calls.
    const auto mac = Mac({{2, "ANA"}});
    const QList<Caso> casos = {
        {"MAC_FTO", [&] { return procesador.strMAC_FTO("zz", *mac); }},
        {"MAC_FTO", [&] { return procesador.strMAO_FTO("zz", *mac); }},
        {"strCOL_FTO", [&] { return procesador.strCOL_FTO("zz", *mac); }},
        {"MAC_FTO", [&] { return procesador.strMAVAC_FTO("zz"); }},
        {"MAC_FTO", [&] { return procesador.strGenerarRegistroValDefecto("zz"); }},
    };
    for (const Caso& c : casos) {
        cajas.Expect(QString(), vb::vbOK, QString::fromUtf8(c.titulo));
        cajas.Expect(QStringLiteral("No se encuentra el formato 'ZZ'."), vb::vbOK, QStringLiteral("Generar registro"));
        EXPECT_EQ(c.construir(), QString()) << c.titulo;
        // Checking inside the loop ties both boxes to their own case; one left over would
        // otherwise count for the next.
        cajas.VerifyAllShown();
    }
}

TEST_F(Registros, UnValorRechazadoNoDejaUnRegistroConCeros)
{
    cajas.Expect(QStringLiteral("Valor incorrecto '12A' para el campo numérico sin signo 'IMPORTE'"), vb::vbOK,
                 QStringLiteral("Formatear Valor Fichero"));
    EXPECT_EQ(procesador.strGenerarRegistro("1", *Mac({{2, "ANA"}, {25, "12A"}, {4, "1"}})), QString());
    cajas.VerifyAllShown();

    // Too many digits is refused as well, and so is a bad value of a table's row.
    cajas.Expect(QStringLiteral("Valor incorrecto '1234567'"), vb::vbOK, QStringLiteral("Formatear Valor Fichero"));
    // Seven digits do not fit the six of IMPORTE. The value is refused rather than cut, since a
    // cut amount would look like a valid one.
    EXPECT_EQ(procesador.strGenerarRegistro("1", *Mac({{2, "ANA"}, {25, "1234567"}, {4, "1"}})), QString());
    vb::Collection col;
    col.Add(QStringLiteral("T"));
    auto filas = vb::Collection::New();
    // "-1" would fit Y's two characters, but the field has no sign. One bad cell is enough to lose
    // the whole record.
    filas->Add(vb::ToVariant(FilaTB("a", "-1")));
    col.Add(vb::ToVariant(filas), QStringLiteral("TB"));
    col.Add(QStringLiteral("fin"));
    cajas.Expect(QStringLiteral("Valor incorrecto '-1'"), vb::vbOK, QStringLiteral("Formatear Valor Fichero"));
    EXPECT_EQ(procesador.strCOL_FTO("T", col), QString());
}

TEST_F(Registros, UnRegistroDeOtraLongitudQueSuFormatoNoDesapareceEnSilencio)
{
    // Without the table's rows the table gives nothing: 4 characters where the format has 10.
    vb::Collection col;
    col.Add(QStringLiteral("T"));
    // This item holds position 2 so that "fin" stays third, where the field after the table looks
    // for it. The table is sought by the key "TB", which no item has.
    col.Add(QStringLiteral("x"));
    col.Add(QStringLiteral("fin"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Fichero Datos"));
    cajas.Expect(QStringLiteral("No se encuentra la Tabla 'TB'"), vb::vbOK, QStringLiteral("Valor Fichero"));
    // What was built is "Tfin", 4 characters. The format needs 1 for "T", two rows of 1 + 2 and 3
    // for B, 10 in all. This last check turns the short line into an empty result.
    cajas.Expect(QStringLiteral("El registro del tipo 'T' tiene 4 caracteres y su formato 10."), vb::vbOK,
                 QStringLiteral("Generar Registro"));
    EXPECT_EQ(procesador.strCOL_FTO("T", col), QString());
}
