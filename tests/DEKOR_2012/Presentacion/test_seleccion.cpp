// The checks of a selection before it is presented and the number of records its declarations put
// into the data file.
#include "Presentacion/PresentationManagerFactory.h"
#include "SeleccionFixture.h"

#include <QElapsedTimer>

namespace {

// A row of the selection screen made by hand, keyed as the list query's columns.
vb::CollectionPtr FilaManual(const QString& nif, const QVariant& ejercicio, const QString& periodo, int secuencia = 1,
                             int operaciones = 1, int rectificaciones = 0, const QString& descripcion = QString())
{
    // ejercicio is a QVariant so that a test can pass a number or a text with blanks. These rows
    // exist only in memory: unless a test also stores the declaration, the database has no records
    // for them.
    auto f = vb::Collection::New();
    f->Add(nif, QStringLiteral("NIF"));
    f->Add(ejercicio, QStringLiteral("EJERCICIO"));
    f->Add(periodo, QStringLiteral("PER_COD"));
    f->Add(qint32(secuencia), QStringLiteral("SECUENCIA"));
    f->Add(QString(), QStringLiteral("CAMBIO_PERIODO"));
    f->Add(qint32(operaciones), QStringLiteral("NUM_OPER"));
    f->Add(qint32(rectificaciones), QStringLiteral("NUM_RECT"));
    // The default description ignores periodo, so a row for "02" also reads "Primer trimestre"
    // unless the caller gives another.
    f->Add(descripcion.isEmpty() ? QStringLiteral("Primer trimestre") : descripcion, QStringLiteral("DES_CAS"));
    f->Add(QStringLiteral("Lehen hiruhilekoa"), QStringLiteral("DES_EUS"));
    return f;
}

vb::Collection Seleccion(std::initializer_list<vb::CollectionPtr> filas)
{
    // Rows are added without a key, so they are reached by position, the first being 1.
    vb::Collection c;
    for (const auto& f : filas)
        c.Add(vb::ToVariant(f));
    return c;
}

// n rows of distinct declarants, one operation each.
vb::Collection Filas(int n)
{
    // The index is padded to eight digits, so i = 7 gives A00000007 and no two rows share a NIF.
    vb::Collection c;
    for (int i = 0; i < n; ++i)
        c.Add(vb::ToVariant(FilaManual(QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')), 2013, "1T")));
    return c;
}

// Validar runs the check and returns the messages as texts, in the order they were raised. Grande
// fills the database for the tests of the record limits.
class Seleccion_ : public SeleccionFixture {
protected:
    QStringList Validar(vb::Collection& datos, const char* tipo, bool pantalla = false, bool* resultado = nullptr)
    {
        vb::Collection errores;
        QString t = QString::fromLatin1(tipo);
        const bool r = presentacion.booValidarSeleccion(datos, t, errores, pantalla);
        // By default the answer must be true exactly when no message was raised. A caller that
        // passes resultado takes over that check, as the test of the missing column does, where
        // the answer is false with no message.
        if (resultado)
            *resultado = r;
        else
            EXPECT_EQ(r, errores.Count() == 0);
        return Textos(errores);
    }
    // A declaration of 2013 "1T" holding that many operations (at most 99,999), numbered from 0.
    void Grande(const QString& nif, int operaciones)
    {
        Declarante(nif, QStringLiteral("GRANDE SA"));
        Declaracion(nif, 2013, QStringLiteral("1T"));
        // A helper table of the ten digits. Joined with itself five times it yields every number
        // from 0 to 99,999, so a single INSERT creates all the operations.
        Ejecutar(QStringLiteral("CREATE TABLE [CIFRAS] ([C] LONG PRIMARY KEY)"));
        for (int i = 0; i < 10; ++i)
            Ejecutar(QStringLiteral("INSERT INTO [CIFRAS] ([C]) VALUES (?)"), {i});
        // Each combination of digits becomes one NIF_COM, and the WHERE keeps those below the
        // wanted amount: 49,998 gives 0 to 49,997. The declarant adds one more record when the
        // declaration is counted.
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) "
                                "SELECT ?, 2013, '1T', 1, 'FR', CStr([A].[C] + 10 * [B].[C] + 100 * [C].[C] + 1000 * "
                                "[D].[C] + 10000 * [E].[C]), 'E', 'X', 1 FROM [CIFRAS] AS [A], [CIFRAS] AS [B], "
                                "[CIFRAS] AS [C], [CIFRAS] AS [D], [CIFRAS] AS [E] WHERE [A].[C] + 10 * [B].[C] + 100 * "
                                "[C].[C] + 1000 * [D].[C] + 10000 * [E].[C] < ?"),
                 {nif, operaciones});
        // Dropped again so that a later call in the same database can create it.
        Ejecutar(QStringLiteral("DROP TABLE [CIFRAS]"));
    }
};

} // namespace

TEST_F(Seleccion_, UnaSeleccionVaciaSoloDiceQueNoHayNada)
{
    vb::Collection vacia;
    // Both types stop at this message; no row check or count adds another.
    for (const char* tipo : {"P", "I"})
        EXPECT_EQ(Validar(vacia, tipo), QStringList{Texto("VAL", 10)}) << tipo;
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, EjercicioYPeriodoDistintosDanDosVecesElMismoAviso)
{
    // Exercise and period are compared separately, and each difference raises the same text, hence
    // two equal entries.
    vb::Collection datos = Seleccion({FilaManual("A1", 2013, "1T"), FilaManual("A2", 2012, "4T")});
    for (const char* tipo : {"P", "I"})
        EXPECT_EQ(Validar(datos, tipo), (QStringList{Texto("VAL", 9), Texto("VAL", 9)})) << tipo;
    // The exercise alone; a number and its text with blanks compare equal.
    datos = Seleccion({FilaManual("A1", " 2013", "1T"), FilaManual("A2", 2013, "1T"), FilaManual("A3", 2012, "1T")});
    EXPECT_EQ(Validar(datos, "P"), QStringList{Texto("VAL", 9)});
}

TEST_F(Seleccion_, UnaDeclaracionRepetidaSeNombraConLaSegunda)
{
    // Rows one and three are the same declaration once blanks and letter case are ignored; their
    // sequences, 1 and 2, do not tell them apart. The message takes its values from the later row,
    // so it reads PRIMER TRIMESTRE and not PRIMERO. A2 is repeated too, but only the first
    // repetition found is named.
    vb::Collection datos = Seleccion({FilaManual(" b48000002", 2013, "1T", 1, 1, 0, "Primero"),
                                      FilaManual("A2", 2013, "1T"),
                                      FilaManual("B48000002 ", "2013 ", "1T", 2, 1, 0, "Primer trimestre"),
                                      FilaManual("A2", 2013, "1T", 3)});
    EXPECT_EQ(Validar(datos, "P"),
              QStringList{Texto("VAL", 13) + QStringLiteral("\r\n(B48000002 2013 PRIMER TRIMESTRE)")});
    // With this language the description comes from DES_EUS. Only the end of the message is
    // compared here.
    presentacion.strIdioma = QStringLiteral("E");
    const QStringList vasco = Validar(datos, "I");
    ASSERT_EQ(vasco.size(), 1);
    EXPECT_TRUE(vasco[0].endsWith(QStringLiteral("\r\n(B48000002 2013 LEHEN HIRUHILEKOA)"))) << qPrintable(vasco[0]);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, ReglaDelPeriodoYDeclaracionesVaciasPorFila)
{
    // A period of "02" with the change flag set breaks a rule of its own, CLS 89.
    auto mensual = FilaManual("A3", 2013, "02");
    mensual->SetItem(QStringLiteral("CAMBIO_PERIODO"), QStringLiteral("X"));
    vb::Collection datos = Seleccion({FilaManual("A1", 2010, "1T"), FilaManual("A2", 2013, "1T", 1, 0, 0), mensual,
                                      FilaManual("A4", 2013, "ZZ", 1, 0, 0)});
    // One message per row, in row order. The last row has the unknown period "ZZ", yet only its
    // lack of operations and rectifications is reported.
    const QStringList filas = {Texto("CLS", 95), Texto("CLS", 29), Texto("CLS", 89), Texto("CLS", 29)};
    // The two comparison messages come before those of the rows, because exercises and periods
    // both differ in this selection.
    EXPECT_EQ(Validar(datos, "P"), QStringList({Texto("VAL", 9), Texto("VAL", 9)}) + filas);
    // An unknown type compares nothing and counts nothing, and still checks every row.
    EXPECT_EQ(Validar(datos, "X"), filas);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, UnaFilaSinUnaColumnaSeAvisaYNoPasa)
{
    // The missing column makes the check fail midway: it shows a box and answers false while the
    // list of errors stays empty.
    auto incompleta = FilaManual("A2", 2013, "1T");
    incompleta->Remove(QStringLiteral("NUM_RECT"));
    vb::Collection datos = Seleccion({FilaManual("A1", 2013, "1T"), incompleta});
    cajas.Expect(QString(), vb::vbOK, QStringLiteral("Validar Seleccion"));
    // Starts as true, so the false expected below can only come from the call.
    bool r = true;
    EXPECT_EQ(Validar(datos, "X", false, &r), QStringList{});
    EXPECT_FALSE(r);
    cajas.VerifyAllShown();
}

TEST_F(Seleccion_, InternetAdmiteCienFilasYElRecuentoSigueTrasElExcesoDeFilas)
{
    // These declarants are not stored, so they add rows but no records. 100 rows pass and 101 do
    // not.
    vb::Collection cien = Filas(100);
    EXPECT_EQ(Validar(cien, "I"), QStringList{});
    vb::Collection cientoUna = Filas(101);
    EXPECT_EQ(Validar(cientoUna, "I"), QStringList{Texto("VAL", 11)});
    // Printing has no limit.
    EXPECT_EQ(Validar(cientoUna, "P"), QStringList{});

    // 49,999 records of one declaration and the presenter's pass; one more record does not.
    Grande(QStringLiteral("B48000002"), 49998);
    // One row leaves before the large declaration enters, which keeps the selection at exactly 100
    // rows, so only the record count is tested.
    cien.Remove(1);
    cien.Add(vb::ToVariant(FilaManual("B48000002", 2013, "1T")));
    EXPECT_EQ(Validar(cien, "I"), QStringList{});
    // The 49,999th operation: with the declarant's and the presenter's records the total becomes
    // 50,001, one above what passes.
    Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
                            "[NIF_COM], [CLAVE]) VALUES ('B48000002', 2013, '1T', 1, 'DE', '1', 'E')"));
    EXPECT_EQ(Validar(cien, "I"), QStringList{Texto("VAL", 16)});
    EXPECT_EQ(Validar(cien, "P"), QStringList{});
    // Too many rows do not stop the count.
    cientoUna.Add(vb::ToVariant(FilaManual("B48000002", 2013, "1T")));
    // With 102 rows and too many records both messages must appear, the one for the rows first.
    EXPECT_EQ(Validar(cientoUna, "I"), (QStringList{Texto("VAL", 11), Texto("VAL", 16)}));
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, UnaSolaDeclaracionAdmiteCincuentaMilRegistros)
{
    Grande(QStringLiteral("B48000002"), 49999); // with its declarant's record, 50,000
    // A selection of one declaration has no presenter's record added: 49,999 operations and the
    // declarant make exactly 50,000, which passes.
    vb::Collection una = Seleccion({Fila("B48000002", 2013, "1T")});
    EXPECT_EQ(Validar(una, "I"), QStringList{});
    // The form's NIF carries blanks on both sides, and the stored declaration must still be found.
    vb::Collection formulario = Datos(QStringLiteral(" B48000002 "), 2013, QStringLiteral("1T"));
    g.objGestorObjetos->AsignarValor("DECLARACION", "NUM_OPER", qint32(49999),
                                     *formulario.ItemCollection(QStringLiteral("DECLARACION")));
    EXPECT_EQ(Validar(formulario, "I", true), QStringList{});

    Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
                            "[NIF_COM], [CLAVE]) VALUES ('B48000002', 2013, '1T', 1, 'DE', '1', 'E')"));
    // The list row is built anew after the insert, while the form is left as it was.
    una = Seleccion({Fila("B48000002", 2013, "1T")});
    EXPECT_EQ(Validar(una, "I"), QStringList{Texto("VAL", 17)});
    // The form still says 49,999 operations, which would pass, so the rejection shows that the
    // total comes from the stored records and not from NUM_OPER. A single declaration gets message
    // 17, where several get 16.
    EXPECT_EQ(Validar(formulario, "I", true), QStringList{Texto("VAL", 17)});
    EXPECT_EQ(Validar(una, "P"), QStringList{});
    EXPECT_EQ(Validar(formulario, "P", true), QStringList{});
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, ElFormularioCompruebaSuDeclaracion)
{
    struct Caso {
        int ejercicio;
        const char* periodo;
        const char* cambio;
        int operaciones;
        int rectificaciones;
        QStringList errores;
    };
    // Operations or rectifications alone are enough; only having neither raises CLS 29. The 2014
    // case shows that one fault does not hide the next. The change flag gives 94 with a quarter
    // and 96 with a month, where the selection list gives 89 for a month.
    const Caso casos[] = {
        {2013, "1T", "", 1, 0, {}},
        {2013, "1T", "", 0, 2, {}},
        {2013, "1T", "", 0, 0, {Texto("CLS", 29)}},
        {2014, "1T", "", 0, 0, {Texto("CLS", 95), Texto("CLS", 29)}},
        {2013, "1T", "X", 3, 0, {Texto("CLS", 94)}},
        {2013, "03", "X", 3, 0, {Texto("CLS", 96)}},
    };
    for (const Caso& c : casos) {
        vb::Collection datos = Datos(QStringLiteral("B48000002"), c.ejercicio, QString::fromLatin1(c.periodo), 1,
                                     QString::fromLatin1(c.cambio));
        // d refers to the collection inside datos, so the values assigned below reach the form
        // that is checked.
        vb::Collection& d = *datos.ItemCollection(QStringLiteral("DECLARACION"));
        g.objGestorObjetos->AsignarValor("DECLARACION", "NUM_OPER", qint32(c.operaciones), d);
        g.objGestorObjetos->AsignarValor("DECLARACION", "NUM_RECT", qint32(c.rectificaciones), d);
        for (const char* tipo : {"P", "I"})
            EXPECT_EQ(Validar(datos, tipo, true), c.errores) << c.ejercicio << c.periodo << c.cambio << tipo;
    }
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, LasComparacionesLasHaceUnGestorSinConfiguracion)
{
    int creados = 0;
    // The maker is replaced by one that counts its calls; the former maker is returned and kept to
    // be put back.
    const auto previo = DEKOR_2012_Presentacion::SetPresentationManagerMaker([&] {
        ++creados;
        return std::make_unique<DKLIB_DEZI_Formularios::clsGesPresentacion>();
    });
    vb::Collection datos = Seleccion({FilaManual("A1", 2013, "1T"), FilaManual("A2", 2013, "2T")});
    EXPECT_EQ(Validar(datos, "P"), QStringList{Texto("VAL", 9)});
    EXPECT_EQ(Validar(datos, "X"), QStringList{});
    // Type "P" creates one manager, which serves the comparison of both exercise and period. Type
    // "X" compares nothing and creates none.
    EXPECT_EQ(creados, 1);
    // Needed before the test ends, because the lambda holds a reference to the local counter
    // creados.
    DEKOR_2012_Presentacion::SetPresentationManagerMaker(previo);
}

// ---- The record total ------------------------------------------------------------------------------

TEST_F(Seleccion_, ElTotalSumaLosRegistrosDeCadaDeclaracion)
{
    Declarante(QStringLiteral("B48000002"), QStringLiteral("CONSERVAS ONDARROA SL"));
    Declarante(QStringLiteral("A48000001"), QStringLiteral("O'NEILL SA"));
    Declaracion(QStringLiteral("B48000002"), 2013, QStringLiteral("1T"));
    Declaracion(QStringLiteral("A48000001"), 2013, QStringLiteral("1T"));
    for (int i = 0; i < 9; ++i) // 10 records with its declarant's
        Operacion(QStringLiteral("B48000002"), 2013, QStringLiteral("1T"), "FR", qPrintable(QString::number(i)), "E",
                  "X");
    for (int i = 0; i < 19; ++i)
        Operacion(QStringLiteral("A48000001"), 2013, QStringLiteral("1T"), "FR", qPrintable(QString::number(i)), "E",
                  "X");
    // Left at its defaults, both sides of the rectification agree and it counts as one record. The
    // next one differs in the NIF and the third in the name alone, and each of those counts as
    // two.
    Rect mismo;
    Rectificacion(QStringLiteral("A48000001"), 2013, QStringLiteral("1T"), mismo);
    Rect otro;
    otro.nifD = "X1";
    otro.nifR = "X2";
    Rectificacion(QStringLiteral("A48000001"), 2013, QStringLiteral("1T"), otro);
    Rect nombre;
    nombre.nifD = "X3";
    nombre.nifR = "X3";
    nombre.nomR = "societe";
    Rectificacion(QStringLiteral("A48000001"), 2013, QStringLiteral("1T"), nombre); // 1 + 19 + 1 + 2 + 2 = 25
    // C48000003 has no stored declaration, so it adds nothing although its row claims one
    // operation. The total is 10 + 25 = 35.
    vb::Collection datos = Seleccion({Fila("B48000002", 2013, "1T"), FilaManual("C48000003", 2013, "1T"),
                                      Fila("A48000001", 2013, "1T")});
    EXPECT_EQ(acceso.lngNumTotalReg(datos, false), 35);
    // A declaration selected twice counts once.
    datos.Add(vb::ToVariant(Fila("B48000002", 2013, "1T")));
    EXPECT_EQ(acceso.lngNumTotalReg(datos, false), 35);

    // Incomplete keys count nothing.
    vb::Collection incompletas = Seleccion({FilaManual("B48000002", 2013, "1T", 0), FilaManual(" ", 2013, "1T"),
                                            FilaManual("B48000002", 2013, " "), FilaManual("B48000002", 0, "1T")});
    EXPECT_EQ(acceso.lngNumTotalReg(incompletas, false), 0);

    // The declaration form's keys are trimmed.
    vb::Collection formulario = Datos(QStringLiteral("  A48000001 "), 2013, QStringLiteral(" 1T "));
    EXPECT_EQ(acceso.lngNumTotalReg(formulario, true), 25);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, LaCondicionDeUnaDeclaracion)
{
    // The arguments run NIF, sequence, period, exercise, which is not the order of the text
    // produced. The apostrophe is doubled to keep the SQL literal whole.
    EXPECT_EQ(acceso.strSqlConsultaNumTotalReg(QStringLiteral("O'NEIL7Z"), 2, QStringLiteral("1T"), 2013),
              QStringLiteral("([NIF] = 'O''NEIL7Z' AND [SECUENCIA] = 2 AND [EJERCICIO] = 2013 AND [PERIODO] = '1T')"));
    // Any missing part of the key gives an empty condition, not a wider one. Zero stands for
    // missing in the two numbers.
    EXPECT_EQ(acceso.strSqlConsultaNumTotalReg(QStringLiteral("  "), 1, QStringLiteral("1T"), 2013), QString());
    EXPECT_EQ(acceso.strSqlConsultaNumTotalReg(QStringLiteral("A"), 0, QStringLiteral("1T"), 2013), QString());
    EXPECT_EQ(acceso.strSqlConsultaNumTotalReg(QStringLiteral("A"), 1, QStringLiteral(" "), 2013), QString());
    EXPECT_EQ(acceso.strSqlConsultaNumTotalReg(QStringLiteral("A"), 1, QStringLiteral("1T"), 0), QString());
}

TEST_F(Seleccion_, MilQuinientasDeclaracionesSeSumanTodas)
{
    Declarante(QStringLiteral("B48000002"), QStringLiteral("CONSERVAS ONDARROA SL"));
    vb::Collection datos;
    // One transaction spans the 1,501 inserts, instead of one for each statement.
    g.objBDEscritura->Dtb->BeginTrans();
    for (int i = 1; i <= 1500; ++i) {
        Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES "
                                "('B48000002', 2013, '1T', ?)"),
                 {i});
        // The rows differ only in the sequence, so the sum is right only if the sequence is part
        // of the key.
        datos.Add(vb::ToVariant(FilaManual("B48000002", 2013, "1T", i)));
    }
    // The only operation belongs to the last declaration, so a total that stopped early would miss
    // it: 1,500 declarants' records + 1 = 1,501.
    Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                            "[COD_PAIS], [NIF_COM], [CLAVE]) VALUES ('B48000002', 2013, '1T', 1500, 'FR', '1', 'E')"));
    g.objBDEscritura->Dtb->CommitTrans();
    EXPECT_EQ(acceso.lngNumTotalReg(datos, false), 1501);
    EXPECT_EQ(cajas.Count(), 0);
}

TEST_F(Seleccion_, LaVistaCuentaDosRegistrosSiLaContraparteCambiaAunqueSoloEnMayusculas)
{
    Declarante(QStringLiteral("B48000002"), QStringLiteral("CONSERVAS ONDARROA SL"));
    Declaracion(QStringLiteral("B48000002"), 2013, QStringLiteral("1T"));
    Declaracion(QStringLiteral("B48000002"), 2013, QStringLiteral("2T"));
    // The sides differ only in the letter case of the name, which is enough for two records: with
    // the declarant's, 1T gives 1 + 2 = 3.
    Rect r;
    r.nomR = "Societe";
    Rectificacion(QStringLiteral("B48000002"), 2013, QStringLiteral("1T"), r);
    Rectificacion(QStringLiteral("B48000002"), 2013, QStringLiteral("2T"), Rect{});
    // A rectified side left empty differs from a declared one that is not.
    Ejecutar(QStringLiteral("UPDATE [RECTIFICACIONES] SET [NOMBRE_R] = NULL, [NOMBRE_D] = '' WHERE [PERIODO_DECL] = '2T'"));
    // Reads the view that holds the totals directly; the ORDER BY fixes the order the comparison
    // below relies on.
    auto rs = g.objBDEscritura->Dtb->OpenRecordset(
        QStringLiteral("SELECT [PERIODO], [NUM_TOTAL_REG] FROM [CS_LISTA_OPER_RECT] ORDER BY [PERIODO]"),
        dao::dbOpenSnapshot, dao::dbForwardOnly);
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas << rs->Value(0).toString() + QLatin1Char('=') + rs->Value(1).toString();
    // In 2T one name is NULL and the other an empty text. They count as equal, so the
    // rectification is one record and the total is 1 + 1 = 2.
    EXPECT_EQ(filas, (QStringList{"1T=3", "2T=2"}));
}
