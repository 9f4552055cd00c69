// The importer's storing of declarants, declarations, operations and rectifications, each
// declaration as one unit, from lines built here and from a file written by a script.
#include "ImportadorFixture.h"
#include "support/PythonVerdicts.h"
#include "vb/CodePage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <sqlite3.h>

using namespace importacion;

namespace {

// Rows the helpers insert straight into the tables carry the name VIEJA, while imported rows take
// the name on their line. That is how the tests tell what was there before from what the import
// stored.
class Almacenar : public ImportadorFixture {
protected:
    // The amount is in hundredths: 12345 here is read back from OPERACIONES as 123.45, and 5 as
    // 0.05. Country and declarant are fixed, so two calls differ at most in number, key, amount
    // and name.
    QString Op(const QString& nif, const char* clave, qint64 centimos, const QString& nombre = "MÜLLER GMBH")
    {
        return LineaOperacion(kNif, "DE", nif, nombre, clave, centimos);
    }
    // The default year and period are those the SQL helpers below write, so a line from Decl()
    // with no arguments meets the declarations they stored.
    QString Decl(int ejercicio = 2013, const char* periodo = "1T", const QString& contacto = "ANE GOMEZ")
    {
        return LineaDeclarante(kNif, "PEÑA O'NEILL SL", ejercicio, periodo, contacto);
    }
    // A stored declaration of kNif with one operation of that key.
    void Declaracion(int secuencia, const char* claveOperacion)
    {
        // Only the DECLARACIONES row and its operation are inserted. The tests that call this
        // store the declarant first, through DeclaranteConDeclaraciones with an empty list, and
        // then choose the sequences themselves.
        Ejecutar("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES (?, 2013, '1T', ?)",
                 {kNif, secuencia});
        Operacion(secuencia, claveOperacion);
    }
    // The counterparty's number comes from the sequence: sequence 2 gives NifDE(90000002). Two
    // operations added to one sequence therefore share their counterparty and must differ in key.
    void Operacion(int secuencia, const char* claveOperacion)
    {
        Ejecutar("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
                 "[NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, 2013, '1T', ?, 'DE', ?, ?, 'VIEJA', 1)",
                 {kNif, secuencia, NifDE(90000000 + secuencia), QString::fromLatin1(claveOperacion)});
    }
    // The counterparty is again derived from the sequence, from another base number than that of
    // the operations, so the two kinds of row never name the same one. The rectified side's
    // columns are left out of the insert.
    void Rectificacion(int secuencia)
    {
        Ejecutar("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS_D], "
                 "[NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [BASE_DECL], [BASE_RECT], "
                 "[T_RECTIFICACION]) VALUES (?, 2013, '1T', ?, 'DE', ?, 'E', 2012, '4T', 'VIEJA', 1, 2, 1)",
                 {kNif, secuencia, NifDE(80000000 + secuencia)});
    }
};

TEST_F(Almacenar, UnDeclaranteNuevoConSuDeclaracionYOperaciones)
{
    const auto lineas = Validar({Decl(), Op("136695976", "E", 12345), Op(NifDE(20000001), "A", 5)});
    // Set beforehand so that the check after the import can see it being put back to false.
    imp->booVisualizarCancelar = true;
    EXPECT_TRUE(Importar(lineas).isEmpty());
    EXPECT_FALSE(imp->booVisualizarCancelar); // AntesDeImportar
    // SQLite answers non-zero here when no transaction is open. The last declaration has no
    // following declarant line to close it, so its unit must be ended by the end of the import
    // itself.
    EXPECT_NE(sqlite3_get_autocommit(g.objBDEscritura->Dtb->Handle()), 0); // committed after the last line
    // The contact's type is empty because ANE GOMEZ is neither the declarant's own name nor a
    // stored presenter; ElContactoDelDeclarante covers those cases.
    EXPECT_EQ(Filas("SELECT [NIF], [TIPO_CON], [NOM_CONTACTO], [TEL_CONTACTO] FROM [DECLARANTES]"),
              QStringList{kNif + "||ANE GOMEZ|944000000"});
    EXPECT_EQ(Filas("SELECT [NIF], [NOMBRE] FROM [PERSONAS]"), QStringList{kNif + "|PEÑA O'NEILL SL"});
    EXPECT_EQ(Filas("SELECT [EJERCICIO], [PERIODO], [SECUENCIA] FROM [DECLARACIONES]"), QStringList{"2013|1T|1"});
    // The last field, empty here, is the mark of a faulty operation;
    // UnaOperacionErroneaSeGuardaConSuMarca shows it filled.
    EXPECT_EQ(Operaciones(), (QStringList{"1|DE|136695976|E|MÜLLER GMBH|123.45|", "1|DE|" + NifDE(20000001) +
                                                                                     "|A|MÜLLER GMBH|0.05|"}));
    // The mark joins number, year and period with no separator: kNif, 2013 and 1T end in 20131T.
    // The sequence is not part of it.
    EXPECT_EQ(Filas("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION]"), QStringList{kNif + "20131T"});
    EXPECT_EQ(Filas("SELECT [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY [NIF]"),
              (QStringList{"DE|136695976|MÜLLER GMBH", "DE|" + NifDE(20000001) + "|MÜLLER GMBH"}));
}

TEST_F(Almacenar, DosDeclaracionesDeUnFichero)
{
    const QString otro = QStringLiteral("A58818501");
    // The second declarant line ends the first declaration and starts another. The period differs
    // as well as the declarant, so a line filed under the wrong declaration shows in both columns.
    const auto lineas = Validar({Decl(), Op("136695976", "E", 100), LineaDeclarante(otro, "OTRA SA", 2013, "2T", "ANE"),
                                 LineaOperacion(otro, "DE", NifDE(20000001), "OTRO", "A", 200),
                                 LineaRectificacion(otro, "DE", NifDE(30000002), "RECT", "E", 2012, "4T", 5, 10)});
    EXPECT_TRUE(Importar(lineas).isEmpty());
    EXPECT_EQ(Filas("SELECT [NIF_DECL], [PERIODO_DECL], [NIF_COM] FROM [OPERACIONES] ORDER BY [NIF_DECL]"),
              (QStringList{otro + "|2T|" + NifDE(20000001), kNif + "|1T|136695976"}));
    EXPECT_EQ(Filas("SELECT [NIF_DECL], [PERIODO_DECL] FROM [RECTIFICACIONES]"), QStringList{otro + "|2T"});
    EXPECT_EQ(Filas("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION] ORDER BY [IDENTIFICADOR]"),
              (QStringList{otro + "20132T", kNif + "20131T"}));
}

TEST_F(Almacenar, UnDeclaranteGuardadoSeConservaYSeMarcaLaDeclaracion)
{
    // The stored name differs from the one on the line, to show which of them survives. No
    // declaration is stored, so the import still has to create sequence 1.
    DeclaranteConDeclaraciones(kNif, "NOMBRE GUARDADO SL", {});
    const auto lineas = Validar({Decl(), Op("136695976", "E", 100)});
    // The notice shows the name the file carries, although the stored one is the one kept.
    EXPECT_EQ(Importar(lineas), QStringList{Cls(18) + " PEÑA O'NEILL SL"});
    EXPECT_EQ(Filas("SELECT [NOMBRE] FROM [PERSONAS]"), QStringList{"NOMBRE GUARDADO SL"});
    EXPECT_EQ(Filas("SELECT [SECUENCIA] FROM [DECLARACIONES]"), QStringList{"1"});
    EXPECT_EQ(Operaciones().size(), 1);
    EXPECT_EQ(Filas("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION]"), QStringList{kNif + "20131T"});
}

TEST_F(Almacenar, ConSecuenciasGuardadasLasOperacionesVanALaUltima)
{
    DeclaranteConDeclaraciones(kNif, "PEÑA O'NEILL SL", {});
    Declaracion(1, "E");
    Declaracion(2, "E");
    // The replacing pass runs second because it deletes the old operation of sequence 2, which the
    // first pass expects to find.
    for (bool reemplazar : {false, true}) {
        SCOPED_TRACE(reemplazar);
        gestor.arbol.Inicializar();
        // Takes away what the previous pass imported and leaves the VIEJA rows, so both passes
        // start from the same two operations.
        Ejecutar("DELETE FROM [OPERACIONES] WHERE [NOMBRE] <> 'VIEJA'");
        const auto lineas = Validar({Decl(), Op("136695976", "T", 100)});
        Importar(lineas, reemplazar);
        // Both passes keep the operation of sequence 1 and add the new one to sequence 2. Without
        // replacement the old operation of sequence 2 stays too and is listed after the new one,
        // since its number sorts later.
        QStringList esperadas{"1|DE|" + NifDE(90000001) + "|E|VIEJA|1|", "2|DE|136695976|T|MÜLLER GMBH|1|"};
        if (!reemplazar)
            esperadas.insert(2, "2|DE|" + NifDE(90000002) + "|E|VIEJA|1|");
        EXPECT_EQ(Operaciones(), esperadas);
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM [DECLARACIONES]"), QStringList{"2"});
    }
}

// The wizard retains a faulty line: the mark its validation gave travels with its values.
TEST_F(Almacenar, UnaOperacionErroneaSeGuardaConSuMarca)
{
    // The number has eight digits where the valid one used elsewhere, 136695976, has nine.
    // Validation marks the line as not correct, yet the import takes it without a notice and
    // stores @ in the last column.
    const auto lineas = Validar({Decl(), Op("13669597", "E", 100)});
    EXPECT_FALSE(lineas[1].correcta);
    EXPECT_TRUE(Importar(lineas).isEmpty());
    EXPECT_EQ(Operaciones(), QStringList{"1|DE|13669597|E|MÜLLER GMBH|1|@"});
}

TEST_F(Almacenar, UnaOperacionGuardadaNoSeGuardaOtraVez)
{
    // An operation is recognised by country, number and key, not by name or amount. The second
    // line repeats DE, 136695976 and E, so it is dropped although both its name and its amount
    // differ; the third has key A and is stored.
    const auto lineas = Validar({Decl(), Op("136695976", "E", 100, "D'ALEMBERT"), Op("136695976", "E", 200),
                                 Op("136695976", "A", 300)});
    EXPECT_EQ(Importar(lineas), QStringList{Cls(24) + " DE136695976 MÜLLER GMBH E"});
    EXPECT_EQ(Operaciones(), (QStringList{"1|DE|136695976|A|MÜLLER GMBH|3|", "1|DE|136695976|E|D'ALEMBERT|1|"}));
    // The counterparty is kept once, under the name last stored.
    EXPECT_EQ(Filas("SELECT [NIF_DECL], [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES]"),
              QStringList{kNif + "|DE|136695976|MÜLLER GMBH"});
}

// In a declaration the import has just created, an operation repeated by the file is found as the
// stored one is: the same key in other case, a key with a letter outside ASCII, a plain key after it,
// and lines of a second, stored declaration whose operations the import did not store.
TEST_F(Almacenar, UnaOperacionRepetidaEnUnaDeclaracionNuevaSeReconoce)
{
    // The second declarant already has its declaration and, just below, an operation in it. Its
    // repetition can be found only in the table, while those of kNif repeat what this same import
    // stored.
    DeclaranteConDeclaraciones(QStringLiteral("A58818501"), "OTRA SA", {{2013, "2T"}});
    Ejecutar("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], [NIF_COM], "
             "[CLAVE], [NOMBRE], [BASE_IMP]) VALUES ('A58818501', 2013, '2T', 1, 'DE', '136695976', 'E', 'VIEJA', 1)");
    // The lines of kNif form three pairs: x against X, Ñ against ñ, and the plain number twice.
    // The first of each pair is stored, with 100, 300 and 500, and the second is refused.
    const auto lineas =
        Validar({Decl(), Op("136695976x", "E", 100), Op("136695976X", "E", 200), Op(QString::fromUtf8("13669597Ñ"), "E", 300),
                 Op(QString::fromUtf8("13669597ñ"), "E", 400), Op("136695976", "E", 500), Op("136695976", "E", 600),
                 LineaDeclarante(QStringLiteral("A58818501"), "OTRA SA", 2013, "2T", "ANE"),
                 LineaOperacion(QStringLiteral("A58818501"), "DE", "136695976", "OTRO", "E", 700)});
    const QStringList avisos = Importar(lineas);
    // The three repetitions, the stored declarant and its stored operation.
    ASSERT_EQ(avisos.size(), 5) << avisos.join('\n').toStdString();
    EXPECT_EQ(avisos.filter(Cls(24)).size(), 4) << avisos.join('\n').toStdString();
    EXPECT_EQ(avisos.filter(Cls(18)).size(), 1) << avisos.join('\n').toStdString();
    // The spelling and amount of the first line of each pair remain: 100, 300 and 500 hundredths
    // read back as 1, 3 and 5. A 2, 4 or 6 here would mean that a repetition had been stored or
    // had overwritten the first.
    EXPECT_EQ(Filas("SELECT [NIF_COM], [BASE_IMP] FROM [OPERACIONES] WHERE [PERIODO_DECL] = '1T' ORDER BY [BASE_IMP]"),
              (QStringList{"136695976x|1", QString::fromUtf8("13669597Ñ|3"), "136695976|5"}));
    EXPECT_EQ(Filas("SELECT [NOMBRE] FROM [OPERACIONES] WHERE [PERIODO_DECL] = '2T'"), QStringList{"VIEJA"});
}

TEST_F(Almacenar, RectificacionesDeUnaYDeDosLineas)
{
    const QString nifA = NifDE(20000001), nifB = NifDE(30000002), nifC = NifDE(40000003);
    // The last two numbers of a line are the rectified and the declared base. A line with 0 and
    // 100000 waits for its other half, one with 50000 and 0 supplies it, and one with both stands
    // alone.
    const auto lineas = Validar({Decl(),
                                 // a pair
                                 LineaRectificacion(kNif, "DE", nifA, "PRIMERA", "E", 2012, "4T", 0, 100000),
                                 LineaRectificacion(kNif, "DE", nifB, "SEGUNDA", "A", 2012, "4T", 50000, 0),
                                 // a single one before an operation
                                 LineaRectificacion(kNif, "DE", nifC, "SOLA", "S", 2012, "3T", 150000, 200000),
                                 Op("136695976", "E", 100),
                                 // the last line of the file
                                 LineaRectificacion(kNif, "DE", nifA, "ULTIMA", "T", 2012, "2T", 700, 800)});
    EXPECT_TRUE(Importar(lineas).isEmpty());
    // The pair becomes one row of type 2, with 1000 declared for nifA and 500 rectified for nifB.
    // A line standing alone becomes a row of type 1 naming its counterparty on both sides: 700 and
    // 800 give 7 rectified and 8 declared.
    EXPECT_EQ(Rectificaciones(),
              (QStringList{"1|DE|" + nifA + "|E|2012|4T|PRIMERA|1000|DE|" + nifB + "|A|SEGUNDA|500|2",
                           "1|DE|" + nifA + "|T|2012|2T|ULTIMA|8|DE|" + nifA + "|T|ULTIMA|7|1",
                           "1|DE|" + nifC + "|S|2012|3T|SOLA|2000|DE|" + nifC + "|S|SOLA|1500|1"}));
}

TEST_F(Almacenar, UnReemplazoBorraLasRectificacionesDeLaDeclaracionUnaVez)
{
    // Two sequences are stored so that the deletion can be seen to touch the last one and leave
    // the first alone.
    DeclaranteConDeclaraciones(kNif, "PEÑA O'NEILL SL", {});
    Declaracion(1, "E");
    Declaracion(2, "E");
    Rectificacion(1);
    Rectificacion(2);
    const QString nifA = NifDE(20000001), nifB = NifDE(30000002);
    // The operation between the two rectifications matters. If the deletion were repeated when
    // rectifications resume after it, UNA would be gone by the time OTRA is stored.
    const auto lineas = Validar({Decl(), LineaRectificacion(kNif, "DE", nifA, "UNA", "E", 2012, "4T", 5, 10),
                                 Op("136695976", "E", 100),
                                 LineaRectificacion(kNif, "DE", nifB, "OTRA", "E", 2012, "4T", 5, 10)});
    Importar(lineas, true);
    // Both imported ones remain under sequence 2; sequence 1 keeps its own.
    EXPECT_EQ(Filas("SELECT [SECUENCIA], [NOMBRE_D] FROM [RECTIFICACIONES] ORDER BY [SECUENCIA], [NOMBRE_D]"),
              (QStringList{"1|VIEJA", "2|OTRA", "2|UNA"}));
}

TEST_F(Almacenar, UnaRectificacionGuardadaNoSeGuardaOtraVez)
{
    const QString nifA = NifDE(20000001);
    const QString rect = LineaRectificacion(kNif, "DE", nifA, "UNA", "E", 2012, "4T", 5, 10);
    Importar(Validar({Decl(), rect}));
    // A new importer holds nothing of the first run, so the rectification must be recognised from
    // its stored row.
    imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
    gestor.arbol.Inicializar();
    // The second run meets both the stored declarant and the stored rectification, and gives one
    // notice for each, in the order of the lines.
    EXPECT_EQ(Importar(Validar({Decl(), rect})), (QStringList{Cls(18) + " PEÑA O'NEILL SL", Cls(26) + " UNA"}));
    EXPECT_EQ(Rectificaciones().size(), 1);
}

TEST_F(Almacenar, UnaSegundaLineaQueNoEncajaSeAvisaYSeUne)
{
    const QString nifA = NifDE(20000001), nifB = NifDE(30000002);
    // The first line has both bases and needs no second one. The next, with 7 rectified and 0
    // declared, is a completing line, so it does not fit what precedes it.
    const auto lineas = Validar({Decl(), LineaRectificacion(kNif, "DE", nifA, "UNA", "E", 2012, "4T", 5, 10),
                                 LineaRectificacion(kNif, "DE", nifB, "OTRA", "A", 2012, "4T", 7, 0)});
    EXPECT_EQ(Importar(lineas), QStringList{Cls(25) + " OTRA"});
    // The lines are joined all the same into one row of type 2. The declared 0.1 comes from UNA,
    // and the rectified side from OTRA: its 0.07 takes the place of the 0.05 UNA carried.
    EXPECT_EQ(Rectificaciones(),
              QStringList{"1|DE|" + nifA + "|E|2012|4T|UNA|0.1|DE|" + nifB + "|A|OTRA|0.07|2"});
}

// A completing line with nothing pending is refused by the import too, and nothing is stored.
TEST_F(Almacenar, UnaLineaQueCompletaSinPendienteNoSeGuarda)
{
    auto lineas = Validar({Decl(), LineaRectificacion(kNif, "DE", NifDE(20000001), "SUELTA", "E", 2012, "4T", 5, 0)});
    lineas[1].rechazada = false; // as if the wizard had retained it
    // The notice is the one given for a completing line that does not fit, but here there is no
    // earlier line to join, so no row results.
    EXPECT_EQ(Importar(lineas), QStringList{Cls(25) + " SUELTA"});
    EXPECT_TRUE(Rectificaciones().isEmpty());
    // The refusal is told through the returned notices and opens no message box.
    EXPECT_EQ(mensajes.Count(), 0);
}

// Lines associated with a stored declaration read the declared side of their rectifications,
// and the rectification the validation left pending is not stored a second time.
TEST_F(Almacenar, SinLineaDeDeclaranteLaRectificacionGuardaSuLadoDeclarado)
{
    DeclaranteConDeclaraciones(kNif, "PEÑA O'NEILL SL", {{2013, "1T"}});
    const QString nifA = NifDE(20000001);
    // The last argument stands in for the missing declarant line: it names the stored declaration,
    // 2013, 1T, sequence 1, to which the lines belong.
    const auto lineas = Validar({LineaRectificacion(kNif, "DE", nifA, "UNA", "E", 2012, "4T", 5, 10),
                                 Op("136695976", "E", 100)},
                                FilaLista(kNif, 2013, "1T", 1));
    // Validating must leave the table untouched; what appears in it afterwards comes from the
    // import.
    EXPECT_EQ(Rectificaciones(), QStringList{});
    // The stored declarant is not reported here as it is when the file has a line for it.
    EXPECT_EQ(Importar(lineas), QStringList{});
    EXPECT_EQ(Rectificaciones(), QStringList{"1|DE|" + nifA + "|E|2012|4T|UNA|0.1|DE|" + nifA + "|E|UNA|0.05|1"});
    EXPECT_EQ(Operaciones().size(), 1);
    // The declaration is not marked either, unlike a stored declarant's declaration that arrives
    // with its own line.
    EXPECT_TRUE(Filas("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION]").isEmpty());
}

TEST_F(Almacenar, ElContactoDelDeclarante)
{
    // Runs the formatting step by itself on a declarant built in memory. The answer joins contact
    // type, declarant's telephone and contact's telephone; the last starts as 944111111 and TEL is
    // never set here, so a value in the middle was put there by the formatting.
    const auto contacto = [&](const QString& nom, const QString& nomContacto) {
        vb::Collection d;
        g.objGestorObjetos->booCrearObjeto("DECLARANTE", d);
        g.objGestorObjetos->AsignarValor("DECLARANTE", "NOM", nom, d);
        g.objGestorObjetos->AsignarValor("DECLARANTE", "NOM_CONTACTO", nomContacto, d);
        g.objGestorObjetos->AsignarValor("DECLARANTE", "TEL_CONTACTO", QStringLiteral("944111111"), d);
        EXPECT_TRUE(Acceso().booDarFormatoDeclarante(d));
        return d.ItemText("TIPO_CON") + u'|' + d.ItemText("TEL") + u'|' + d.ItemText("TEL_CONTACTO");
    };
    // Without a presenter, an empty contact is nobody (its telephone stays).
    EXPECT_EQ(contacto("PEÑA SL", ""), "||944111111");
    // A contact with the declarant's own name gets type D, and its telephone is copied to the
    // declarant.
    EXPECT_EQ(contacto("PEÑA SL", "PEÑA SL"), "D|944111111|944111111");
    EXPECT_EQ(contacto("PEÑA SL", "ANE"), "||944111111");
    // From here on ANE is a stored presenter. The same call that gave no type above now gives P
    // and takes the presenter's telephone, 944222222, in place of the one supplied.
    Ejecutar("INSERT INTO [PRESENTADORES] ([TIPO], [NOM_CONTACTO], [TEL_CONTACTO]) VALUES ('P', 'ANE', '944222222')");
    EXPECT_EQ(contacto("PEÑA SL", "ANE"), "P||944222222");
    // An empty contact must not be matched with the presenter just stored, so the result is the
    // same as before there was one.
    EXPECT_EQ(contacto("PEÑA SL", ""), "||944111111");
}

TEST_F(Almacenar, NadaSeGuardaDeUnaLineaNoImportable)
{
    const auto lineas = Validar({Decl()});
    vb::Collection errores, vacia;
    bool siguiente = true;
    // The call answers True and leaves siguiente true although it stores nothing, so its answer
    // cannot be taken as proof that a row was written.
    EXPECT_TRUE(imp->booIMPORTAR(*lineas[0].datos, "DECLARANTE", vacia, "", siguiente, false, false, errores));
    EXPECT_TRUE(siguiente);
    EXPECT_TRUE(Filas("SELECT [NIF] FROM [DECLARANTES]").isEmpty());
    // The flag before the error list is now true, and a line of kind PRESENTADOR is answered with
    // a notice. The call still returns True, so the notice is what tells the caller.
    EXPECT_TRUE(imp->booIMPORTAR(*lineas[0].datos, "PRESENTADOR", vacia, "", siguiente, false, true, errores));
    EXPECT_EQ(errores.ItemText(1), Cls(27));
}

// What an import stores (operations and rectifications of a declaration it created, counterparties)
// is found as the tables find it: the same entries and names, operations, rectifications, warnings
// and boxes as when each is looked up there.
TEST_F(Almacenar, LoGuardadoPorLaImportacionSeEncuentraComoEnLasTablas)
{
    const QString otro = QStringLiteral("A58818501");
    const QString x = QStringLiteral("136695976"), nifA = NifDE(20000001), nifB = NifDE(30000002);
    // Takes the rectified base before the declared one. A zero in either makes half of a pair, as
    // DECLARADO and RECTIFICADO do below.
    const auto rect = [&](const QString& nif, const char* nombre, const char* clave, qint64 baseR, qint64 baseD) {
        return LineaRectificacion(kNif, "DE", nif, nombre, clave, 2012, "4T", baseR, baseD);
    };
    // Both bases are fixed and non-zero, so each line is a whole rectification. What varies is
    // country, number, key and period, the parts by which the cases repeat one another.
    const auto rectP = [&](const QString& pais, const QString& nif, const char* clave, const char* periodo) {
        return LineaRectificacion(kNif, pais, nif, "R", clave, 2012, periodo, 5, 10);
    };
    // Each case gives its name for the trace, the SQL that prepares the tables, the lines to
    // import and whether the import replaces. A new case needs no expected values, because its two
    // runs are compared with each other.
    const struct {
        const char* caso;
        QStringList antes;
        QStringList lineas;
        bool reemplazar = false;
    } casos[] = {
        {"an entry stored by an earlier declaration",
         {"INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('B12345674', 'PEÑA O''NEILL SL')",
          "INSERT INTO [DECLARANTES] ([NIF]) VALUES ('B12345674')",
          "INSERT INTO [OPERADORES] VALUES ('B12345674', 'DE', '136695976', 'VIEJA')"},
         {Decl(), Op(x, "E", 100, "NUEVA"), Op(nifA, "E", 200, "OTRA"), Op(x, "A", 300, "NUEVA OTRA VEZ")}},
        {"the same counterparty in other case",
         {},
         {Decl(), Op("ab1234567", "E", 100, "MINUSCULAS"), Op("AB1234567", "A", 200, "MAYUSCULAS"),
          Op("Ab1234567", "S", 300, "MEZCLA")}},
        {"letters outside ASCII",
         {},
         {Decl(), Op(nifA, "E", 100, "ANTES"), Op("13669597Ñ", "E", 200, "PEÑA"), Op("13669597ñ", "A", 300, "PEÑA SL"),
          Op(nifA, "A", 400, "DESPUES"), Op("13669597N", "E", 500, "PENA")}},
        {"a soft hyphen the collation passes over",
         {},
         {Decl(), Op("1366\u00AD9597", "E", 100, "GUION"), Op("13669597", "A", 200, "SIN GUION")}},
        {"a blank before the number", {}, {Decl(), Op(" " + x, "E", 100, "BLANCO"), Op(x, "A", 200, "SIN BLANCO")}},
        {"two declarants",
         {},
         {Decl(), Op(x, "E", 100, "UNO"), LineaDeclarante(otro, "OTRA SA", 2013, "2T", "ANE"),
          LineaOperacion(otro, "DE", x, "OTRO UNO", "E", 200), LineaOperacion(otro, "DE", x, "OTRO DOS", "A", 300),
          Decl(2013, "2T"), Op(x, "E", 400, "DOS"), Op(nifA, "E", 500, "TRES")}},
        {"rectifications naming an operation's counterparty",
         {},
         {Decl(), Op(x, "E", 100, "OPERACION"), rect(x, "DECLARADO", "E", 0, 100), rect(nifB, "RECTIFICADO", "A", 50, 0),
          rect(nifB, "SOLA", "S", 70, 80), Op(nifB, "E", 200, "OPERACION B")}},
        {"a store the database refuses",
         {"CREATE TEMP TRIGGER RECHAZO BEFORE INSERT ON OPERADORES WHEN NEW.NOMBRE = 'MAL' "
          "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"},
         {Decl(), Op(x, "E", 100, "MAL"), Op(x, "A", 200, "BIEN"), Op(x, "S", 300, "OTRA VEZ")}},
        {"rectifications repeated in other case and with letters outside ASCII",
         {},
         {Decl(), rectP("DE", nifA, "E", "4T"), rectP("de", nifA, "e", "4t"), rectP("DE", nifA, "E", "3T"),
          rectP("DE", nifB, "E", "4T"), rectP("DE", "13669597Ñ", "E", "4T"), rectP("DE", "13669597ñ", "E", "4T"),
          rectP("DE", nifA, "E", "4T"), rectP("DE", nifB, "A", "4T")}},
        {"rectifications of a replacing import",
         {},
         {Decl(), rectP("DE", nifA, "E", "4T"), Op(x, "E", 100, "OP"), rectP("DE", nifA, "E", "4T"),
          rectP("DE", nifA, "E", "2T")},
         true},
        {"operations repeated in other case",
         {},
         {Decl(), Op("ab1234567", "E", 100, "UNA"), Op("AB1234567", "e", 200, "OTRA"), Op("AB1234567", "A", 300, "A"),
          Op("1366\u00AD9597", "E", 400, "GUION"), Op("13669597", "E", 500, "SIN GUION"),
          Op("ab1234567", "A", 600, "REPETIDA")}},
        {"a rectification the database refuses",
         {"CREATE TEMP TRIGGER RECHAZO BEFORE INSERT ON RECTIFICACIONES WHEN NEW.NIF_COM_D = '136695976' "
          "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"},
         {Decl(), rectP("DE", x, "E", "4T"), rectP("DE", x, "E", "4T"), rectP("DE", nifA, "E", "4T"),
          rectP("DE", nifA, "E", "4T")}},
    };
    // Some cases may open message boxes. They are accepted here and their titles and texts join
    // the compared result instead.
    mensajes.AllowAny();
    // A store the database refuses fails its declaration: the answers are compared as well.
    booAdmitirFallos = true;
    // Runs one case from empty tables and returns as a single text what can be observed of it.
    // With sinMemoria true it gives the reference, the result of looking things up in the tables.
    const auto correr = [&](const auto& c, bool sinMemoria) {
        // A TEMP trigger belongs to the connection that created it, so it has to be made and
        // dropped on the handle the importer writes through.
        sqlite3* db = g.objBDEscritura->Dtb->Handle();
        // The first run of a case leaves its rows behind. Unless they are deleted, the second run
        // would find them stored and differ for that reason alone.
        for (const char* tabla : {"OPERADORES", "RECTIFICACIONES", "OPERACIONES", "DECLARACIONES", "DECLARANTES",
                                  "PERSONAS", "MARCAS_IMPORTACION"})
            Ejecutar(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(tabla)));
        // Run by the engine itself: the program's dialect knows no triggers.
        EXPECT_EQ(sqlite3_exec(db, "DROP TRIGGER IF EXISTS RECHAZO", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const QString& sql : c.antes)
            EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sql.toStdString();
        // Boxes from the previous run would otherwise be counted in this one's text.
        mensajes.Clear();
        gestor.arbol.Inicializar();
        // A new importer for each run, so that what an earlier one remembered cannot influence
        // this one.
        imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
        QStringList r = Importar(Validar(c.lineas), c.reemplazar, sinMemoria);
        for (const bool respuesta : std::as_const(respuestas))
            r << (respuesta ? QStringLiteral("True") : QStringLiteral("False"));
        // The rows are sorted by their own columns; the numbers after ORDER BY are positions in
        // the SELECT list.
        r << Filas("SELECT [NIF_DECL], [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY 1, 2, 3")
          << Filas("SELECT [NIF_DECL], [PERIODO_DECL], [COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP] FROM "
                   "[OPERACIONES] ORDER BY 1, 2, 3, 4, 5")
          << Rectificaciones();
        for (const auto& caja : mensajes.Boxes())
            r << caja.title + ": " + caja.text;
        return r.join(u'\n').toStdString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The reference run comes first. On a mismatch the two texts are printed under the case's
        // name.
        const std::string tabla = correr(c, true);
        EXPECT_EQ(correr(c, false), tabla);
    }
    // The first case's entry stored before is renamed, not stored again.
    correr(casos[0], false);
    // The case is run again because the loop left the tables as its last case did. VIEJA became
    // NUEVA and then NUEVA OTRA VEZ, still in a single row for that number.
    EXPECT_EQ(Filas("SELECT [COD_PAIS], [NIF], [NOMBRE] FROM [OPERADORES] ORDER BY [NIF]"),
              (QStringList{"DE|" + x + "|NUEVA OTRA VEZ", "DE|" + nifA + "|OTRA"}));
}

// A file written by a script in the form's design: every value stored as the file carries it.
TEST_F(Almacenar, ElFicheroDeUnScriptSeGuardaTalCual)
{
    const QString python = testing_support::PythonWithModule(QStringLiteral("json"));
    ASSERT_FALSE(python.isEmpty());
    const QString fichero = dir.file("IMPORTAR.TXT");
    QProcess proc;
    // The script writes the import file to the path it is given and prints the values it put there
    // as JSON, so the expected values do not pass through the importer's own reading.
    proc.start(python, {testing_support::SourceDir() + "/tests/DEKOR_2012/Presentacion/fichero_importacion.py",
                        fichero});
    ASSERT_TRUE(proc.waitForFinished(60000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    const QJsonObject esperado = QJsonDocument::fromJson(proc.readAllStandardOutput()).object();

    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is decoded as Windows-1252, so letters such as Ñ arrive as single characters.
    // Skipping empty parts drops the piece that splitting leaves after a final line break.
    QStringList lineas = vb::CodePage::FromWindows1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const auto validadas = Validar(lineas);
    // Checked line by line so that a line refused by validation is named here, and not merely
    // noticed later as a missing row.
    for (const Linea& l : validadas)
        EXPECT_TRUE(l.correcta && !l.rechazada) << l.clave.toStdString();
    EXPECT_TRUE(Importar(validadas).isEmpty());

    const QJsonObject d = esperado["declarante"].toObject();
    const QString declarante = QStringList{d["nif"].toString(), d["nombre"].toString(), d["contacto"].toString(),
                                           d["telefono"].toString()}
                                   .join(u'|');
    // The name is kept in PERSONAS and the contact in DECLARANTES, so one row of the join shows
    // both were stored under the same number.
    EXPECT_EQ(Filas("SELECT [PERSONAS].[NIF], [NOMBRE], [NOM_CONTACTO], [TEL_CONTACTO] FROM [PERSONAS] INNER JOIN "
                    "[DECLARANTES] ON [PERSONAS].[NIF] = [DECLARANTES].[NIF]"),
              QStringList{declarante});
    // The JSON carries hundredths, while a Currency holds ten-thousandths in its raw integer,
    // hence the factor of 100: 12345 becomes 1234500, which reads 123.45.
    const auto euros = [](const QJsonValue& v) { return vb::Currency::FromRaw(qint64(v.toDouble()) * 100).ToPlainText(); };
    QStringList ops;
    for (const QJsonValue& v : esperado["operaciones"].toArray()) {
        const QJsonObject o = v.toObject();
        // The fields follow the order Operaciones() returns. The 1 in front is the sequence of the
        // new declaration, and the empty text at the end is the fault mark, absent because the
        // lines are valid.
        ops << QStringList{"1", o["pais"].toString(), o["nif"].toString(), o["clave"].toString(),
                           o["nombre"].toString(), euros(o["base"]), ""}
                   .join(u'|');
    }
    // Both lists are sorted by the same string comparison, since the script's order and the
    // query's need not agree.
    ops.sort();
    QStringList guardadas = Operaciones();
    guardadas.sort();
    EXPECT_EQ(guardadas, ops);
    QStringList rects;
    for (const QJsonValue& v : esperado["rectificaciones"].toArray()) {
        const QJsonObject r = v.toObject();
        // The declared side comes first with year and period, then the rectified side, then the
        // type, as in the rows Rectificaciones() returns.
        rects << QStringList{"1",
                             r["pais_d"].toString(),
                             r["nif_d"].toString(),
                             r["clave_d"].toString(),
                             QString::number(r["ejercicio"].toInt()),
                             r["periodo"].toString(),
                             r["nombre_d"].toString(),
                             euros(r["base_d"]),
                             r["pais_r"].toString(),
                             r["nif_r"].toString(),
                             r["clave_r"].toString(),
                             r["nombre_r"].toString(),
                             euros(r["base_r"]),
                             QString::number(r["tipo"].toInt())}
                     .join(u'|');
    }
    rects.sort();
    QStringList guardadasR = Rectificaciones();
    guardadasR.sort();
    EXPECT_EQ(guardadasR, rects);
}

} // namespace

namespace {

// An import killed between two operations of a replacing declaration: the operations it was
// replacing are all there and none of its own, nor its declaration's mark.
TEST_F(Almacenar, UnaImportacionInterrumpidaDejaLoQueIbaAReemplazar)
{
    DeclaranteConDeclaraciones(kNif, "PEÑA O'NEILL SL", {});
    // Declaracion and Operacion put two operations of the same counterparty, with keys E and A, in
    // sequence 1, the one the replacing import will write to.
    Declaracion(1, "E");
    Operacion(1, "A");
    const QStringList antes = Operaciones();
    // Without stored operations, the comparison after the crash would prove nothing.
    ASSERT_EQ(antes.size(), 2);
    QProcess proc;
    // The import runs in a process of its own, on the same user database, so that its death is a
    // real one with no clean-up. The last argument is the number of operations after which it
    // dies.
    proc.start(QStringLiteral(PRESENTACION_IMPORTACION_INTERRUMPIDA),
               {testing_support::ReferenceDatabase(), userDatabase, kNif, QStringLiteral("2")});
    ASSERT_TRUE(proc.waitForFinished(120000));
    // An ordinary exit, even with an error code, would mean the import ended by itself and the
    // interruption was never tested.
    EXPECT_EQ(proc.exitStatus(), QProcess::CrashExit) << proc.readAllStandardError().toStdString();
    EXPECT_EQ(proc.readAllStandardOutput().trimmed(), "2"); // stored before it died
    // The deletion of the old operations and the two new ones belonged to a transaction that was
    // never committed. SQLite discards such work when the database is next read, so the earlier
    // rows are back.
    EXPECT_EQ(Operaciones(), antes);
    EXPECT_TRUE(Filas("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION]").isEmpty());
}

} // namespace
