// The file processor: loading format-definition tables, the format collection, finding a record's
// format, decoding, verifying, reading and writing fields, listings and converters.
#include "ProcesadorFixture.h"
#include "VuruFixture.h"
#include "support/MessageRecorder.h"

#include "vb/CodePage.h"

#include <QLocale>

using namespace vuru_pruebas;
using testing_support::MessageRecorder;

namespace {

// "1" defined by its first character, "2" by its first two with a table of 2 rows, "X" catching the rest.
QList<FilaFormato> Basicos()
{
    FilaFormato oblig = FCampo("2", 6, "OB", 1);
    oblig.obligatorio = "S";
    FilaFormato num = FCampo("1", 2, "N", 4, "NUM");
    // The counter becomes the key of the value when a record is decoded by counter: N is found
    // under "K_25".
    num.contador = "25";
    num.objeto = "DECLARANTE";
    num.propiedad = "NUM";
    FilaFormato marca = FCampo("1", 3, "M", 1);
    marca.contador = "26";
    marca.objeto = "DECLARANTE";
    marca.propiedad = "MARCA";
    return {
        FDefine("1", 1, "1"),
        num,
        marca,
        FCampo("1", 4, "I", 3, "NE+"),
        FDefine("2", 1, "2A", 2),
        FTabla("2", 2, "T", 2, 2),
        FCampo("2", 3, "A", 1),
        FCampo("2", 4, "B", 2),
        FCampo("2", 5, "C", 1),
        oblig,
    };
}

} // namespace

TEST_F(Procesador, CargaFormatosConTablasEnElOrdenDeTipoReg)
{
    MessageRecorder cajas;
    QList<FilaFormato> filas = Basicos();
    // These names test the order and the spelling: "b" comes before "A" here and in lower case,
    // and "O'K" carries the character that delimits text in a query.
    filas << FDefine("10", 1, "X") << FDefine("b", 1, "b") << FDefine("A", 1, "a") << FDefine("O'K", 1, "'");
    ASSERT_TRUE(Cargar(filas));
    // The names are sorted as text, which puts "10" before "2", and "b" is kept as "B". The order
    // matters beyond listings, because a record goes to the first format that accepts it.
    EXPECT_EQ(Nombres(), (QStringList{"1", "10", "2", "A", "B", "O'K"}));
    EXPECT_EQ(procesador.strNombreFormato(3), QStringLiteral("2"));
    // Positions run from 1 to the number of formats, here 6. Both 0 and 7 fall outside and give an
    // empty name without a box.
    EXPECT_EQ(procesador.strNombreFormato(0), QString());
    EXPECT_EQ(procesador.strNombreFormato(7), QString());
    EXPECT_EQ(procesador.lngNumFilasTabla("2", "T"), 2);
    EXPECT_EQ(procesador.lngLongitudCampo("2", "T", "B"), 2);
    // An empty table name means a plain field. The length is the declared one, 3, not the seven
    // characters that this kind of field takes up in a record.
    EXPECT_EQ(procesador.lngLongitudCampo("1", "", "I"), 3);
    EXPECT_EQ(procesador.lngContadorCampo("1", "N"), 25);
    auto dos = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item("2"));
    // The table counts once for each of its rows: "2A" is 2, two rows of A (1) and B (2) are 6,
    // and C and OB add 1 each, so the format measures 10.
    EXPECT_EQ(dos->lnglongitud(), 2 + 6 + 1 + 1);
    EXPECT_EQ(cajas.Count(), 0);
    // A second load replaces every format.
    ASSERT_TRUE(Cargar({FDefine("Z", 1, "Z")}));
    EXPECT_EQ(Nombres(), QStringList{"Z"});
}

TEST_F(Procesador, CargaConNombresRepetidosTablasIncompletasYTablasQueFaltan)
{
    MessageRecorder cajas;
    cajas.Expect(QStringLiteral("Ya hay un formato con el mismo código"), vb::vbOK,
                 QStringLiteral("Error del Formato"));
    // Names are trimmed before they are compared, so " 1 " and "1" are the same format. The repeat
    // costs a box but does not make the load fail.
    ASSERT_TRUE(Cargar({FDefine(" 1 ", 1, "1"), FDefine("1", 1, "1"), FCampo("1", 2, "A", 1)}));
    EXPECT_EQ(Nombres(), QStringList{"1"});
    cajas.VerifyAllShown();

    // A table asking for more rows than follow it: its box and False; the next format loads.
    cajas.Expect(QStringLiteral("No se cargó correctamente la tabla 'T' del formato '1'."), vb::vbOK,
                 QStringLiteral("DKLIB_VURU"));
    // T asks for three column definitions and format "1" has just one left. The definitions of
    // format "2" are not used to fill the gap, which is why its field B is still there afterwards
    // with length 4.
    EXPECT_FALSE(Cargar({FDefine("1", 1, "1"), FTabla("1", 2, "T", 1, 3), FCampo("1", 3, "A", 1), FDefine("2", 1, "2"),
                         FCampo("2", 2, "B", 4)}));
    cajas.VerifyAllShown();
    EXPECT_EQ(Nombres(), (QStringList{"1", "2"}));
    EXPECT_EQ(procesador.lngLongitudCampo("2", "", "B"), 4);

    // A table of LONGITUD 0 loses the row after it.
    cajas.Expect(QStringLiteral("La tabla 'T' ya tiene los campos que necesita."), vb::vbOK,
                 QStringLiteral("Gestor Ficheros"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Longitud Inicial Campo"));
    // A is offered to a table that needs no columns and is refused, so it ends up in neither the
    // table nor the format. B comes after it and loads as a plain field, and the load as a whole
    // still gives True.
    EXPECT_TRUE(
        Cargar({FDefine("1", 1, "1"), FTabla("1", 2, "T", 1, 0), FCampo("1", 3, "A", 1), FCampo("1", 4, "B", 2)}));
    cajas.VerifyAllShown();
    auto uno = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item("1"));
    EXPECT_FALSE(uno->colCampos().Contains("A"));
    EXPECT_TRUE(uno->colCampos().Contains("B"));
}

TEST_F(Procesador, TablaQueNoExisteYTablaVacia)
{
    MessageRecorder cajas;
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Consulta Base Datos"));
    cajas.Expect(QStringLiteral("Error al recuperar los formatos de la tabla 'MI_NADA'.\r\nSELECT DISTINCT [TIPO_REG] "
                                "FROM [MI_NADA] ORDER BY [TIPO_REG]"),
                 vb::vbOK, QStringLiteral("DKLIB_VURU"));
    EXPECT_FALSE(Cargar({}, "MI_NADA"));
    cajas.VerifyAllShown();
    // The end of the text is checked separately: nothing may follow the query in the box.
    EXPECT_TRUE(cajas.Last().text.endsWith(QStringLiteral("BY [TIPO_REG]")));

    // A table that exists but has no rows is not a failure. The load succeeds with no formats, and
    // the readers below then find nothing that accepts the record.
    EXPECT_TRUE(Cargar({}));
    EXPECT_TRUE(Nombres().isEmpty());
    vb::Collection col;
    QString formato;
    EXPECT_FALSE(procesador.booFTO_COL("1", col));
    EXPECT_FALSE(procesador.booFTO_MAC("1", col, formato));
    EXPECT_EQ(procesador.strFTO_ExtraerCampo("1", "A", "", 0), QString());
}

TEST_F(Procesador, AltaBajaYCambioDeNombreDeFormatos)
{
    MessageRecorder cajas;
    ASSERT_TRUE(Cargar(Basicos()));
    EXPECT_FALSE(procesador.booAgregarFormato(""));
    // The name is trimmed and put in upper case before it is stored, so "NUEVO" below is a repeat
    // of " nuevo ". New formats go to the end of the collection.
    EXPECT_TRUE(procesador.booAgregarFormato(" nuevo "));
    cajas.Expect(QStringLiteral("Ya hay un formato con el mismo código"), vb::vbOK,
                 QStringLiteral("Error del Formato"));
    EXPECT_FALSE(procesador.booAgregarFormato("NUEVO"));
    EXPECT_EQ(Nombres(), (QStringList{"1", "2", "NUEVO"}));
    cajas.VerifyAllShown();

    // Renaming keeps the format's place in the collection, so the order in which formats are tried
    // does not change.
    EXPECT_TRUE(procesador.booModificarFormato("1", " otro "));
    EXPECT_EQ(Nombres(), (QStringList{"OTRO", "2", "NUEVO"}));
    // The new name does not alter what the format recognises: records beginning with "1" still
    // belong to it. N is the four characters after the first, "234x", and extracting them as text
    // does not check for digits.
    EXPECT_EQ(procesador.strFTO_ExtraerCampo("1234x", "N", "", 0), QStringLiteral("234x"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Modificar Formato"));
    cajas.Expect(QStringLiteral("El Formato 2 definido existe"), vb::vbOK, QStringLiteral("Error del Formato"));
    // Taking a name already in use is refused with two boxes, one for the clash and one for the
    // failed change. An unknown source name gives the second alone. Neither touches the
    // collection.
    EXPECT_FALSE(procesador.booModificarFormato("OTRO", "2"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Modificar Formato"));
    EXPECT_FALSE(procesador.booModificarFormato("NADA", "Y"));
    EXPECT_EQ(Nombres(), (QStringList{"OTRO", "2", "NUEVO"}));
    cajas.VerifyAllShown();

    cajas.Expect(QStringLiteral("No existe NADA' en la Colección de Formatos"), vb::vbOK,
                 QStringLiteral("Error del Formato"));
    EXPECT_FALSE(procesador.booBorrarFormato("NADA"));
    EXPECT_TRUE(procesador.booBorrarFormato("nuevo"));
    EXPECT_EQ(Nombres(), (QStringList{"OTRO", "2"}));
    cajas.VerifyAllShown();

    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Insertar Campo Vacio"));
    cajas.Expect(QStringLiteral("No se encuentra el formato 'NADA'"), vb::vbOK, QStringLiteral("DKLIB_VURU"));
    procesador.InsertarCampoVacio("NADA", "A");
    EXPECT_EQ(cajas.Last().style, vb::vbExclamation);
    // The empty field is inserted before the one named: it takes position 2, which was N's, under
    // the key "CPO_KKK".
    procesador.InsertarCampoVacio("OTRO", "N");
    auto otro = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item("OTRO"));
    EXPECT_EQ(otro->colCampos().KeyAt(2), QStringLiteral("CPO_KKK"));

    cajas.Expect(QStringLiteral("Nombre de Formato vácio"), vb::vbOK, QStringLiteral("Número Filas Tabla"));
    EXPECT_EQ(procesador.lngNumFilasTabla("", "T"), 0);
    // An empty format name and an unknown one both give 0 but through different boxes. The title
    // of this one ends in a blank, and that blank is part of what is compared.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Número Filas Tabla "));
    EXPECT_EQ(procesador.lngNumFilasTabla("NADA", "T"), 0);
}

TEST_F(Procesador, ElPrimerFormatoQueAceptaYLosRegistrosSinFormato)
{
    MessageRecorder cajas;
    QList<FilaFormato> filas = Basicos();
    // Format "3" begins with the same character as "1", so a record starting with "1" fits both.
    // "1" was loaded first and must win.
    filas << FDefine("3", 1, "1") << FCampo("3", 2, "TODO", 9);
    ASSERT_TRUE(Cargar(filas));
    vb::Collection col, errores;
    QString formato;
    EXPECT_TRUE(procesador.booFTO_MAC("10042x*@+007#", col, formato));
    EXPECT_EQ(formato, QStringLiteral("1"));
    // The value comes as it stands in the record, leading zeros included.
    EXPECT_EQ(col.ItemText("K_25"), QStringLiteral("0042"));
    formato.clear();
    EXPECT_TRUE(procesador.booFTO_Validar_Extendida("10042x*@+007#", errores, formato));
    EXPECT_EQ(formato, QStringLiteral("1"));
    EXPECT_EQ(procesador.strFTO_ExtraerCampo("10042x*@+007#", "TODO", "", 0, "3"), QStringLiteral("0042x*@+0"));

    // No format accepts it: silently nothing, but the verifiers say so.
    EXPECT_FALSE(procesador.booFTO_COL("9", col));
    // The collection still held the values of the record decoded above. It is emptied even though
    // the call fails, so old values cannot pass for those of this record.
    EXPECT_TRUE(col.IsEmpty());
    EXPECT_FALSE(procesador.booFTO_MAP("9", col));
    formato.clear();
    EXPECT_FALSE(procesador.booFTO_MAC("9", col, formato));
    EXPECT_EQ(formato, QString());
    EXPECT_FALSE(procesador.booFTO_CamposValoresCOL("9", col));
    EXPECT_EQ(procesador.strFTO_ExtraerCampo("9", "N", "", 0), QString());
    EXPECT_EQ(cajas.Count(), 0);
    EXPECT_FALSE(procesador.booVerificarRegistro("9", errores));
    EXPECT_EQ(Textos(errores), QStringList{"El registro no pertenece a ninguno de los formatos posibles."});
    // The name comes back empty when no format accepts the record, so a caller that reuses the
    // variable does not keep the format of an earlier record.
    formato = "previo";
    EXPECT_FALSE(procesador.booFTO_Validar_Extendida("9", errores, formato));
    EXPECT_EQ(formato, QString());
    formato.clear();
    EXPECT_FALSE(procesador.booVerificarRegistro_Extendida("9", errores, formato));
    // Errors are added to what the collection already holds: one from each of the three failed
    // calls. A caller that wants the errors of one record alone must pass a new collection.
    EXPECT_EQ(errores.Count(), 3);

    // A given name is taken exactly as passed.
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("FTO_MAO"));
    formato = "1 ";
    EXPECT_FALSE(procesador.booFTO_MAO("10042x*@+007#", col, formato));
    cajas.VerifyAllShown();
    EXPECT_EQ(cajas.Count(), 1);
    formato = "2";
    // With the format named, its defining characters are not required: this record starts with "1"
    // and not "2A". It is cut by the widths of "2", where OB, at character 10, finds "0".
    EXPECT_TRUE(procesador.booFTO_MAO("10042x*@+007#", col, formato));
}

TEST_F(Procesador, ValidacionNumericaYVerificacionPorNombre)
{
    MessageRecorder cajas;
    ASSERT_TRUE(Cargar(Basicos()));
    const QString conLetras = "1ab12x*@+007#";
    vb::Collection errores;
    // N holds "ab12". Without the last argument its digits are not checked and the record passes;
    // with true the same record fails.
    EXPECT_TRUE(procesador.booFTO_Validar(conLetras, errores));
    EXPECT_FALSE(procesador.booFTO_Validar(conLetras, errores, true));
    EXPECT_EQ(Textos(errores), QStringList{"Contenido Alfanumerico en un Campo numérico N 2"});
    vb::Collection otros;
    EXPECT_FALSE(procesador.booVerificarRegistro(conLetras, otros)); // verification checks digits by default
    QString formato = "1";
    vb::Collection e3;
    // Here the name is an input as well: "1" is used as given and stays unchanged, and an unknown
    // name such as "NADA" gives a box and False.
    EXPECT_FALSE(procesador.booVerificarRegistro_Extendida(conLetras, e3, formato));
    EXPECT_EQ(formato, QStringLiteral("1"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("booVerificarRegistro_Extendida: 'NADA'"));
    formato = "NADA";
    EXPECT_FALSE(procesador.booVerificarRegistro_Extendida(conLetras, e3, formato));
}

TEST_F(Procesador, CamposComoTextoNumeroMarcaEImporte)
{
    MessageRecorder cajas;
    // After the leading "F", FLAG takes characters 2 to 4, NUM 5 to 11, and NE starts at 12. The
    // blanks in the records below put each value inside its field.
    FilaFormato flag = FCampo("F", 2, "FLAG", 3);
    FilaFormato num = FCampo("F", 3, "NUM", 7);
    FilaFormato ne = FCampo("F", 4, "NE", 2, "NE+");
    ASSERT_TRUE(Cargar({FDefine("F", 1, "F"), flag, num, ne}));
    // Blanks around the mark are ignored and s counts in either case. The whole trimmed text must
    // be the mark, so "XX" is false although it begins with an X.
    const QList<std::pair<QString, bool>> marcas = {{" x ", true},  {"S  ", true},  {"s  ", true},
                                                    {"N  ", false}, {"   ", false}, {"XX ", false}};
    for (const auto& [texto, valor] : marcas)
        EXPECT_EQ(procesador.booFTO_ExtraerCampo("F" + texto, "FLAG", "", 0), valor) << texto.toStdString();
    cajas.Expect(QStringLiteral("El Nombre del Campo OTRO no existe"), vb::vbOK, QStringLiteral("Identificar Campo"));
    EXPECT_FALSE(procesador.booFTO_ExtraerCampo("F x ", "OTRO", "", 0));
    cajas.VerifyAllShown();

    EXPECT_EQ(procesador.lngFTO_ExtraerCampo("F    0012  ", "NUM", "", 0), 12);
    // A blank field is 0 without a box. Text that is there but cannot be read as a number, like
    // the "*@+12#" below, also gives 0 but shows one.
    EXPECT_EQ(procesador.lngFTO_ExtraerCampo("F          ", "NUM", "", 0), 0);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("FTO_ExtraerCampo"));
    EXPECT_EQ(procesador.lngFTO_ExtraerCampo("F          *@+12#", "NE", "", 0), 0);
    cajas.VerifyAllShown();
    // Raw currency counts ten-thousandths, so 1234500 is 123.45. With one as the last argument the
    // final two digits of "0012345" are decimals; with zero the digits are whole units and give
    // 12345.
    EXPECT_EQ(procesador.curFTO_ExtraerCampo("F   0012345", "NUM", "", 0, vb::Currency::FromUnits(1)),
              vb::Currency::FromRaw(1234500));
    EXPECT_EQ(procesador.curFTO_ExtraerCampo("F   0012345", "NUM", "", 0, vb::Currency()),
              vb::Currency::FromUnits(12345));

    // Records write "." as the decimal point, whatever the regional settings.
    const QLocale antes;
    // Spanish settings write the decimal with a comma, so a conversion that followed them would
    // misread "12.50".
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // NUM is seven characters wide and takes "0012.50" from the record, leaving the last zero out:
    // 12.50, or 125000 raw.
    EXPECT_EQ(procesador.curFTO_ExtraerCampo("F   0012.500", "NUM", "", 0, vb::Currency()),
              vb::Currency::FromRaw(125000));
    EXPECT_EQ(procesador.lngFTO_ExtraerCampo("F   0012.500", "NUM", "", 0), 12);
    // Halves go to the even number: 12.50 became 12 above, and 13.50 becomes 14.
    EXPECT_EQ(procesador.lngFTO_ExtraerCampo("F   0013.500", "NUM", "", 0), 14);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("FTO_ExtraerCampo"));
    // "1.234,5" is how the active settings would write the amount, but a record may not: it is
    // refused with a box and gives zero.
    EXPECT_EQ(procesador.curFTO_ExtraerCampo("F   1.234,5", "NUM", "", 0, vb::Currency()), vb::Currency());
    // The default locale belongs to the whole process, so it must be put back or the tests that
    // run later would inherit it.
    QLocale::setDefault(antes);
}

TEST_F(Procesador, AsignarValorEnUnCampo)
{
    MessageRecorder cajas;
    ASSERT_TRUE(Cargar(Basicos()));
    QString registro = "10042x*@+007#", mensaje = "previo";
    // N is characters 2 to 5 and a number is filled with zeros on the left, so "7" is written as
    // "0007" and the rest stays. Success also empties the message left by an earlier call.
    EXPECT_TRUE(procesador.booFTO_AsignarValor(registro, "7", "N", "", 0, "", true, mensaje));
    EXPECT_EQ(registro, QStringLiteral("10007x*@+007#"));
    EXPECT_EQ(mensaje, QString());
    cajas.Expect(QStringLiteral("El Nombre del Campo OTRO no existe en el Formato 1"), vb::vbOK,
                 QStringLiteral("Identificar Campo"));
    // A field the format does not have gives a box and leaves the record alone, yet the result is
    // True. True therefore does not prove that a value was written.
    EXPECT_TRUE(procesador.booFTO_AsignarValor(registro, "7", "OTRO", "", 0, "", true, mensaje));
    EXPECT_EQ(registro, QStringLiteral("10007x*@+007#"));
    cajas.Expect(QStringLiteral("Nombre de Campo vacío"), vb::vbOK, QStringLiteral("Asignar Valor"));
    EXPECT_FALSE(procesador.booFTO_AsignarValor(registro, "7", "", "", 0));
    // With the seventh argument false the refusal is reported through the message instead of a
    // box. The field is overwritten with zeros and the result is True, so the caller must look at
    // the message.
    EXPECT_TRUE(procesador.booFTO_AsignarValor(registro, "x", "N", "", 0, "", false, mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("Valor incorrecto 'x' para el campo numérico sin signo 'N'"));
    EXPECT_EQ(registro, QStringLiteral("10000x*@+007#"));
    // A table cell of the format named.
    QString dos = "2A1bb2ccO";
    // Row 2 starts after "2A" and one row of three characters, and B follows A's single one, so it
    // is characters 7 and 8. Text goes to the left, and "z" is filled to "z ".
    EXPECT_TRUE(procesador.booFTO_AsignarValor(dos, "z", "B", "T", 2, "2"));
    EXPECT_EQ(dos, QStringLiteral("2A1bb2z O"));
    QString ninguno = "9";
    EXPECT_FALSE(procesador.booFTO_AsignarValor(ninguno, "1", "N", "", 0));
    EXPECT_EQ(ninguno, QStringLiteral("9"));
}

TEST_F(Procesador, DecodificacionEnLosContenedores)
{
    MessageRecorder cajas;
    ASSERT_TRUE(Cargar(Basicos()));
    const QString registro = "2A1bb2ccCO";
    vb::Collection col;
    ASSERT_TRUE(procesador.booFTO_COL(registro, col));
    // Each row of the table is an item of its own: "2A", row 1, row 2, C and OB make five, and
    // item 3 is the second row with its two values.
    ASSERT_EQ(col.Count(), 5);
    EXPECT_EQ(Textos(*col.ItemCollection(3)), (QStringList{"2", "cc"}));
    vb::Collection pares;
    QString formato;
    ASSERT_TRUE(procesador.booFTO_CamposValoresCOL(registro, pares, formato));
    // The second call adds to the first. A record gives seven pairs, since each cell of the table
    // counts (TIPO, A and B twice, C, OB), so there are 14 and item 8 is TIPO again. The name of
    // the format found is not handed back.
    ASSERT_TRUE(procesador.booFTO_CamposValoresCOL(registro, pares, formato));
    EXPECT_EQ(pares.Count(), 14);
    EXPECT_EQ(formato, QString());
    EXPECT_EQ(pares.ItemCollection(8)->ItemText("CAMPO"), QStringLiteral("TIPO"));
    // The obligatory field beyond the record's end is left out after its box.
    cajas.Expect(QStringLiteral("El campo OB es obligatorio. No tiene valor"), vb::vbOK,
                 QStringLiteral("Carga Maestro"));
    EXPECT_FALSE(procesador.booFTO_COL("2A1bb2ccC", col));
    // Unlike the pairs above, this collection is filled anew. It keeps "2A", the two rows and C
    // even though the result is False.
    EXPECT_EQ(col.Count(), 4);
}

TEST_F(Procesador, ListadoDeUnFicheroDeDatos)
{
    MessageRecorder cajas;
    ASSERT_TRUE(Cargar({FDefine("INI", 1, "INI", 3), FCampo("INI", 2, "NOMBRE", 5), FDefine("DEC", 1, "DEC", 3),
                        FCampo("DEC", 2, "X", 1), FDefine("FIR", 1, "FIR", 3), FCampo("FIR", 2, "X", 1)}));
    const QString ruta = dir.file("DATOS.TXT");
    // The assertion needs a function that returns void, and a failure leaves just this lambda. The
    // file closes when it ends, so the text is on disk before the processor reads it.
    auto escribir = [&](const QString& texto) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(vb::CodePage::ToWindows1252(texto));
    };
    // Eight lines give six records: the blank one is skipped, and "INIdos" is left out because INI
    // may not follow INI. Both line endings are mixed on purpose, and the Ñ is a single byte that
    // must be decoded.
    escribir("INIuno\r\nINIdos\r\n   \r\nDEC1\nFIR2\r\nINIÑoño\r\nDEC3\r\nFIR4\r\n");
    vb::Collection listado;
    listado.Add(QStringLiteral("previo"));
    procesador.TratarFicheroDatos(ruta, listado);
    // Each record takes four items: a line of dashes, the heading, one more and the collection of
    // values. "previo" is gone, so the list is emptied first.
    ASSERT_EQ(listado.Count(), 6 * 4);
    QStringList cabeceras;
    for (int i = 2; i <= listado.Count(); i += 4)
        cabeceras << listado.ItemText(i);
    EXPECT_EQ(cabeceras, (QStringList{"    Formato: INI", "    Formato: DEC", "    Formato: FIR", "    Formato: INI",
                                      "    Formato: DEC", "    Formato: FIR"}));
    EXPECT_EQ(listado.ItemText(1), QString(100, u'-'));
    EXPECT_EQ(Textos(*listado.ItemCollection(4)), (QStringList{"INI", "uno"}));
    // Item 16 is the last of the fourth record, which shows that "INIdos" was passed over without
    // stopping the listing.
    EXPECT_EQ(Textos(*listado.ItemCollection(16)), (QStringList{"INI", "Ñoño"}));

    // The listing stops growing at the first line no format takes.
    escribir("INIuno\nDEC1\nZZZ\nFIR2\nINIdos\n");
    procesador.TratarFicheroDatos(ruta, listado);
    // Just INI and DEC are listed. FIR2 and INIdos have formats of their own but come after ZZZ.
    EXPECT_EQ(listado.Count(), 2 * 4);

    // The same file named with "\\" separators.
    procesador.TratarFicheroDatos(QString(ruta).replace(u'/', u'\\'), listado);
    EXPECT_EQ(listado.Count(), 2 * 4);

    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Tratamiento Datos"));
    procesador.TratarFicheroDatos(dir.file("NO_ESTA.TXT"), listado);
    // The eight items of the previous listing are removed even when the file cannot be read.
    EXPECT_EQ(listado.Count(), 0);
}

TEST_F(Procesador, ListasDeLosFormatosYConversores)
{
    MessageRecorder cajas;
    ASSERT_TRUE(Cargar({FDefine("A", 1, "A"), FCampo("A", 2, "B", 1), FCampo("A", 3, "C", 1), FDefine("B", 1, "B"),
                        FCampo("B", 2, "D", 1)}));
    vb::Collection grid;
    grid.Add(QStringLiteral("previo"));
    procesador.ResumenFormatos(grid);
    // There is one item for each field, the defining one included: three for "A" and two for "B".
    // "previo" does not survive.
    EXPECT_EQ(grid.Count(), 5);
    vb::Collection tablas;
    EXPECT_TRUE(procesador.booFormat_Con_Sin_Tabla(tablas));
    EXPECT_EQ(tablas.Count(), 2);
    procesador.booAgregarFormato("VACIO");
    // A format without fields turns the result to False and gets no entry, so the count stays at
    // 2.
    EXPECT_FALSE(procesador.booFormat_Con_Sin_Tabla(tablas));
    EXPECT_EQ(tablas.Count(), 2);
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Grid Campos"));
    EXPECT_FALSE(procesador.booGridCampos_Formato("NADA", grid));

    // -12345000 raw is -1234.5. The decimals are filled with zeros up to the number asked for, and
    // the thousands are not separated.
    EXPECT_EQ(procesador.strCUR_FIC(vb::Currency::FromRaw(-12345000), 2, "."), QStringLiteral("-1234.50"));
    EXPECT_EQ(procesador.strCUR_FIC(vb::Currency::FromUnits(7), 2, "."), QStringLiteral("7.00"));
    EXPECT_EQ(procesador.strCUR_FIC(vb::Currency(), 2, ","), QStringLiteral("0,00"));
    // With no decimals the separator is still written, so the text ends in it.
    EXPECT_EQ(procesador.strCUR_FIC(vb::Currency::FromUnits(1234), 0, "."), QStringLiteral("1234."));
    EXPECT_EQ(procesador.strCUR_FIC(vb::Currency::FromRaw(12345), 2, ""), QStringLiteral("1,23"));
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("strCUR_FIC"));
    EXPECT_EQ(procesador.strCUR_FIC(vb::Currency::FromUnits(1), -1, "."), QString());
    EXPECT_EQ(procesador.strLNG_FIC(-5), QStringLiteral("-5"));
    EXPECT_EQ(procesador.strLNG_FIC(0), QStringLiteral("0"));
    // False also takes one character, a blank here and "N" in the other converter, so the field
    // keeps its width in the record.
    EXPECT_EQ(procesador.strBOO_FIC_X(false), QStringLiteral(" "));
    EXPECT_EQ(procesador.strBOO_FIC_X(true), QStringLiteral("X"));
    EXPECT_EQ(procesador.strBOO_FIC_SN(true), QStringLiteral("S"));
    EXPECT_EQ(procesador.strBOO_FIC_SN(false), QStringLiteral("N"));
}

TEST(ProcesadorComponente, LasCajasDeSusFormatosLlevanSuComponente)
{
    MessageRecorder cajas;
    // The processor is built with a component of its own choice instead of the fixture's. The
    // formats it creates must carry that one, as the title checked at the end shows.
    DKLIB_VURU::clsProcesadorFicheros procesador(DKLIB_VURU::ComponenteDKPRN_VURU());
    ASSERT_TRUE(procesador.booAgregarFormato("F"));
    cajas.Expect(QStringLiteral("El Nombre del Campo X no existe en el Formato F"), vb::vbOK,
                 QStringLiteral("Identificar Campo"));
    // The format has no fields to recognise a record by, so it is reached by name, and the missing
    // field is then reported with that name.
    EXPECT_EQ(procesador.strFTO_ExtraerCampo("r", "X", "", 0, "F"), QString());
    cajas.Expect(QStringLiteral("Ya hay un formato"), vb::vbOK, QStringLiteral("Error del Formato"));
    EXPECT_FALSE(procesador.booAgregarFormato("f"));
    auto f = vb::ToObjectAs<DKLIB_VURU::ClsFormato>(procesador.colFormatos().Item("F"));
    EXPECT_EQ(f->Componente().Titulo, QStringLiteral("DKPRN_VURU"));
}
