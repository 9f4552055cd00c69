// What a format says of itself: summary, grid rows, report, data rows, the listing of a decoded
// record, the format entry and the queries of one field or table.
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace vuru_pruebas;
using testing_support::MessageRecorder;

namespace {
// The rule drawn above and below the heading in both the report and the listing of a decoded
// record.
const QString kRaya(100, u'-');
}

TEST(FormatoInforme, TresCamposYLineaDeCierre)
{
    MessageRecorder cajas;
    auto f = Constructor("1").campo("A", "TXT", 2).campo("B", "TXT", 3).campo("C", "NUM", 245).listo();
    vb::Collection lineas;
    lineas.Add(QStringLiteral("previa"));
    f->ObtenerInforme(lineas);
    const QStringList l = Textos(lineas);
    // The line already there, three of heading, one for each field, then a blank and the total.
    // The report adds to the container without emptying it.
    ASSERT_EQ(l.size(), 1 + 3 + 3 + 2);
    EXPECT_EQ(l.mid(1, 3), (QStringList{kRaya, "    Formato: 1", kRaya}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l[4 + i].left(5), QStringLiteral("    ") + QString::number(i + 1));
    // The columns hold the start and end, each five wide. B follows the two characters of A, so it
    // runs from 3 to 5; the total below is 2 + 3 + 245 = 250.
    EXPECT_EQ(l[5].mid(6, 11), QStringLiteral("    3     5"));
    EXPECT_EQ(l[7], QString());
    EXPECT_EQ(l[8], QStringLiteral("    Formato: 1  tiene longitud de Registro 250"));

    vb::Collection datos;
    f->ObtenerDatosFormato(datos);
    ASSERT_EQ(datos.Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(datos.ItemCollection(i)->ItemText(1), QStringLiteral("1"));
        // In the data rows plain fields are numbered from 0, whereas the printed report numbers
        // them from 1.
        EXPECT_EQ(datos.ItemCollection(i)->Item(2).toInt(), i - 1);
        EXPECT_EQ(datos.ItemCollection(i)->Count(), 13);
    }
}

TEST(FormatoInforme, LasFilasDeUnaTablaSiguenLaNumeracion)
{
    MessageRecorder cajas;
    auto f = Constructor("F")
                 .campo("A", "TXT", 1)
                 .campo("B", "TXT", 1)
                 .campo("C", "TXT", 1)
                 .campo("D", "TXT", 1)
                 .tabla("T", "3", "2")
                 .campo("X", "TXT", 1)
                 .campo("Y", "TXT", 2)
                 .campo("E", "TXT", 1)
                 .listo();
    vb::Collection lineas;
    f->ObtenerInforme(lineas);
    const QStringList l = Textos(lineas);
    // Three rows of two fields give six lines for the table, between the four fields before it and
    // the one after. A row is 1 + 2 = 3 wide, so the rows start at positions 5, 8 and 11.
    ASSERT_EQ(l.size(), 3 + 4 + 6 + 1 + 2);
    QList<int> numeros;
    for (int i = 3; i < 3 + 11; ++i)
        numeros << l[i].left(5).trimmed().toInt();
    EXPECT_EQ(numeros, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Row 3 of Y: positions 12 to 13.
    EXPECT_EQ(l[12].mid(6, 11), QStringLiteral("   12    13"));

    // The number goes in as the last one used and comes out as the last one given: 4 becomes 10
    // after six lines, and the field after the table continues at 11.
    int32_t numero = 4;
    vb::Collection solo;
    TablaDe(*f, "T")->ObtenerInforme(solo, numero);
    EXPECT_EQ(numero, 10);
    EXPECT_EQ(solo.ItemText(1).left(5), QStringLiteral("    5"));
    EXPECT_EQ(solo.ItemText(6).left(5), QStringLiteral("   10"));

    vb::Collection datos;
    f->ObtenerDatosFormato(datos);
    ASSERT_EQ(datos.Count(), 4 + 6 + 1);
    EXPECT_EQ(datos.ItemCollection(5)->Item(2).toInt(), 5); // the table numbers on from the fields' 4
    // The last field's number is how many lines stand before it, 4 + 6 = 10, consistent with plain
    // fields counting from 0.
    EXPECT_EQ(datos.ItemCollection(11)->Item(2).toInt(), 4 + 6);
}

TEST(FormatoInforme, ResumenYGridCampos)
{
    MessageRecorder cajas;
    auto f =
        Constructor("F").campo("A", "TXT", 1).tabla("T", "1", "1").campo("X", "TXT", 1).campo("B", "NUM", 2).listo();
    vb::Collection resumen;
    f->ObtenerResumen(resumen);
    ASSERT_EQ(resumen.Count(), 4); // the walk stops at the table
    EXPECT_EQ(resumen.ItemText(4).size(), 4 + 99);

    vb::Collection grid;
    cajas.Expect(QStringLiteral("Esta intentando cargar una Tabla en un Grid Campos"), vb::vbOK,
                 QStringLiteral("Carga de Campos"));
    // The table is reported and makes the result false, but the walk goes on past it: both plain
    // fields are in the grid. The summary above stops at the table instead.
    EXPECT_FALSE(f->booGridCampos(grid));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_TRUE(grid.ItemText(2).startsWith(QStringLiteral("-\tB\tNUM\t2")));
    vb::Collection vacio;
    // A format without fields is a success with nothing loaded, and no box is shown.
    EXPECT_TRUE(Constructor("V").listo()->booGridCampos(vacio));
    EXPECT_TRUE(vacio.IsEmpty());
}

TEST(FormatoInforme, EntradaDeFormatoYConsultas)
{
    MessageRecorder cajas;
    auto f = Constructor("F").campo("A", "NE+", 3).tabla("T", "2", "1").campo("X", "TXT", 4).listo();
    Definicion c = Def("C", "TXT", 1);
    c.contador = "44";
    f->booAgregarCampo(*Fila(c), "F", "T");
    vb::Collection formatos;
    EXPECT_TRUE(f->booExiste_Si_No_Tabla(formatos));
    // The entry is a collection under the format's name, holding that name and a mark that is
    // "TAB" with a table and empty without one.
    EXPECT_EQ(formatos.ItemCollection("F")->ItemText("F"), QStringLiteral("F"));
    EXPECT_EQ(formatos.ItemCollection("F")->ItemText("TAB"), QStringLiteral("TAB"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Formato-Tabla"));
    // Adding the same format twice is refused with a box. A format without fields, such as H
    // below, is refused too, but without one, so two entries remain.
    EXPECT_FALSE(f->booExiste_Si_No_Tabla(formatos));
    cajas.VerifyAllShown();
    EXPECT_TRUE(Constructor("G").campo("A", "TXT", 1).listo()->booExiste_Si_No_Tabla(formatos));
    EXPECT_EQ(formatos.ItemCollection("G")->ItemText("TAB"), QString());
    EXPECT_FALSE(Constructor("H").listo()->booExiste_Si_No_Tabla(formatos));
    EXPECT_EQ(formatos.Count(), 2);

    // An empty table name asks for a field outside the tables.
    EXPECT_EQ(f->lngLongitudCampo("", "A"), 3);
    EXPECT_EQ(f->lngLongitudCampo("T", "X"), 4);
    EXPECT_EQ(f->lngContadorCampo("C"), 44);
    EXPECT_EQ(f->lngNumFilasTabla("T"), 2);
    // An empty name and a name that is not a table both give 0, but each has its own box, so the
    // title tells the two mistakes apart.
    cajas.Expect(QStringLiteral("Nombre de Tabla vácio"), vb::vbOK, QStringLiteral("Número de Filas Tabla"));
    EXPECT_EQ(f->lngNumFilasTabla(""), 0);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Número filas Tabla"));
    EXPECT_EQ(f->lngNumFilasTabla("A"), 0);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Contador Campo"));
    EXPECT_EQ(f->lngContadorCampo("NADA"), 0);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Longitud Campo"));
    EXPECT_EQ(f->lngLongitudCampo("T", "NADA"), 0);
}

TEST(FormatoInforme, ListadoDeUnRegistroDecodificado)
{
    MessageRecorder cajas;
    Definicion a = Def("A", "TXT", 1);
    a.objeto = "O";
    a.propiedad = "P";
    // The copy keeps the object "O" and changes the property, so both fields are listed under a
    // single object heading.
    Definicion b = a;
    b.nombre = "B";
    b.propiedad = "Q";
    auto f = Constructor("F").campo(a).campo(b).listo();
    vb::Collection mao;
    ASSERT_TRUE(f->booCargar_Maestro("12", mao, "MAO"));
    vb::Collection lineas;
    lineas.Add(QStringLiteral("previa"));
    // The earlier line is gone afterwards: this listing empties the container first, whereas the
    // report adds to it.
    EXPECT_TRUE(f->booLstbox_Maestro_For(mao, lineas));
    EXPECT_EQ(Textos(lineas), (QStringList{kRaya, "    Formato: F", kRaya, " ", "    Objeto: O", " ",
                                           "    Propiedad  P 1", "    Propiedad  Q 2"}));
}
