// The importer under faults: a full disk, a database another copy holds, lines cut short and
// control characters in the file. A declaration is stored whole or not at all, and what was not
// stored is never reported as stored.
#include "ImportadorFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <sqlite3.h>

using namespace importacion;

namespace {

class Fallos : public ImportadorFixture {
protected:
    static inline const QString kOtro = QStringLiteral("A58818501");

    QString Op(const QString& nifDecl, int n, qint64 centimos = 100)
    {
        return LineaOperacion(nifDecl, "DE", NifDE(20000000 + n), QStringLiteral("OPERADOR NUMERO %1 DE UNA LISTA").arg(n),
                              "E", centimos);
    }
    // A declaration of kNif with one operation and one of kOtro with p_intOperaciones.
    QStringList DosDeclaraciones(int p_intOperaciones)
    {
        QStringList lineas{LineaDeclarante(kNif, "PRIMERA SL", 2013, "1T", "ANE"), Op(kNif, 0)};
        lineas << LineaDeclarante(kOtro, "SEGUNDA SA", 2013, "2T", "ANE");
        for (int i = 1; i <= p_intOperaciones; ++i)
            lineas << Op(kOtro, i);
        lineas << LineaRectificacion(kOtro, "DE", NifDE(30000001), "RECTIFICADA", "E", 2012, "4T", 5, 10);
        return lineas;
    }
    QStringList Declaraciones()
    {
        return Filas("SELECT [NIF], [PERIODO] FROM [DECLARACIONES] ORDER BY [NIF]");
    }
    QStringList Marcas() { return Filas("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION] ORDER BY 1"); }
    QStringList OperacionesDe(const QString& nif)
    {
        return Filas("SELECT [NIF_COM] FROM [OPERACIONES] WHERE [NIF_DECL] = '" + nif + "'");
    }
    // The texts of lines not stored among the import's texts.
    static int NoGuardadas(const QStringList& textos, const QString& prefijo)
    {
        return int(textos.filter(prefijo).size());
    }

    // Starts the second copy holding the user database; it has it once this returns.
    void Retener(QProcess& proc, const char* modo, int ms)
    {
        proc.start(QStringLiteral(PRESENTACION_RETENER_BASE_DATOS),
                   {userDatabase, QString::fromLatin1(modo), QString::number(ms)});
        ASSERT_TRUE(proc.waitForReadyRead(20000));
        ASSERT_EQ(proc.readLine().trimmed(), "RETENIDA") << proc.readAllStandardError().toStdString();
    }
    void Soltar(QProcess& proc)
    {
        proc.closeWriteChannel();
        ASSERT_TRUE(proc.waitForFinished(20000));
        EXPECT_EQ(proc.exitCode(), 0);
    }
};

// A line cut inside its amount (a copy interrupted) is no operation line: never stored with the
// digits it has as another amount.
TEST_F(Fallos, UnaLineaCortadaEnSuImporteNoSeGuarda)
{
    imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
    const QString op = LineaOperacion(kNif, "DE", "136695976", "MÜLLER", "E", 1234567);
    for (const int corte : {140, 145}) {
        SCOPED_TRACE(corte);
        QString formato;
        EXPECT_TRUE(imp->booIdentificarRegistrosEspeciales(op.left(corte), formato, "False", "MI_FORMATO_ENTRADA"));
        EXPECT_EQ(formato, "A");
        gestor.arbol.Inicializar();
        imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
        const auto lineas = Validar({LineaDeclarante(kNif, "PEÑA SL"), op.left(corte)});
        EXPECT_EQ(lineas.size(), 1);
        Importar(lineas);
        EXPECT_TRUE(Operaciones().isEmpty()) << Operaciones().join(u'\n').toStdString();
    }
    // The whole amount, up to the line's end, is an operation of that amount.
    gestor.arbol.Inicializar();
    imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
    const auto lineas = Validar({LineaDeclarante(kNif, "PEÑA SL", 2013, "2T"), op.left(146)});
    ASSERT_EQ(lineas.size(), 2);
    Importar(lineas);
    EXPECT_EQ(Operaciones(), QStringList{"1|DE|136695976|E|MÜLLER|12345.67|"});
}

// A NUL or another control character in a name or a VAT number is stored as the "?" that stands for
// a character a field cannot hold; the VAT number is then wrong and its line marked.
TEST_F(Fallos, LosCaracteresDeControlNoSeGuardan)
{
    const QString nul(QChar(u'\0'));
    const QString nombre = "PE" + nul + "A\tSL";
    const auto lineas = Validar({LineaDeclarante(kNif, "DECLARANTE" + QString(QChar(u'\x1b')) + "SL"),
                                 LineaOperacion(kNif, "DE", "1366" + nul + "5976", nombre, "E", 100),
                                 LineaOperacion(kNif, "DE", NifDE(20000001), "SIN" + QString(QChar(u'\x7f')), "A", 200)});
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_FALSE(lineas[1].correcta);
    EXPECT_TRUE(Importar(lineas).isEmpty());
    EXPECT_EQ(Filas("SELECT [NOMBRE] FROM [PERSONAS]"), QStringList{"DECLARANTE?SL"});
    EXPECT_EQ(Operaciones(), (QStringList{"1|DE|1366?5976|E|PE?A?SL|1|@", "1|DE|" + NifDE(20000001) + "|A|SIN?|2|"}));
    for (const QString& fila : Filas("SELECT [NIF_COM] || [NOMBRE] FROM [OPERACIONES]"))
        for (const QChar c : fila)
            EXPECT_GE(c.unicode(), 0x20);
}

// A full disk while the second declaration is stored: the first is whole, the second absent whole
// (row, mark, operations, rectification), each of its lines listed as not stored, one box, and every
// answer from the failure on is False.
TEST_F(Fallos, UnDiscoLlenoNoDejaMediaDeclaracion)
{
    const auto lineas = Validar(DosDeclaraciones(300));
    ASSERT_EQ(lineas.size(), 2 + 1 + 300 + 1);
    sqlite3* db = g.objBDEscritura->Dtb->Handle();
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int paginas = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // The database file may grow by a few pages only: the first declaration fits, the second not.
    ASSERT_EQ(sqlite3_exec(db, QStringLiteral("PRAGMA max_page_count = %1").arg(paginas + 3).toUtf8().constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    mensajes.AllowAny();
    booAdmitirFallos = true;
    const QStringList textos = Importar(lineas);

    EXPECT_EQ(Declaraciones(), QStringList{kNif + "|1T"});
    EXPECT_EQ(Marcas(), QStringList{kNif + "20131T"});
    EXPECT_EQ(OperacionesDe(kNif).size(), 1);
    EXPECT_TRUE(OperacionesDe(kOtro).isEmpty());
    EXPECT_TRUE(Rectificaciones().isEmpty());
    EXPECT_TRUE(Filas("SELECT [NIF] FROM [DECLARANTES] WHERE [NIF] = '" + kOtro + "'").isEmpty());
    // Every line of the second declaration is listed, once.
    EXPECT_EQ(NoGuardadas(textos, Cls(30)), 1 + 300 + 1) << textos.mid(0, 5).join(u'\n').toStdString();
    EXPECT_EQ(NoGuardadas(textos, Cls(30) + " SEGUNDA SA"), 1);
    EXPECT_EQ(NoGuardadas(textos, Cls(30) + " RECTIFICADA"), 1);
    EXPECT_EQ(mensajes.Count(), 1);
    EXPECT_EQ(respuestas.mid(0, 3), (QList<bool>{true, true, true}));
    EXPECT_FALSE(respuestas.last());
    const qsizetype primeraFallida = respuestas.indexOf(false);
    ASSERT_GT(primeraFallida, 2);
    EXPECT_EQ(respuestas.mid(primeraFallida).count(true), 0);
    // Room again: the same file stores the second declaration whole.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr), SQLITE_OK);
    mensajes.Clear();
    gestor.arbol.Inicializar();
    imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
    Importar(Validar(DosDeclaraciones(300)));
    EXPECT_EQ(OperacionesDe(kOtro).size(), 300);
    EXPECT_EQ(Rectificaciones().size(), 1);
    EXPECT_EQ(mensajes.Count(), 0);
}

// Another copy writing for a moment: the import waits for it, as every statement waits, and stores
// everything.
TEST_F(Fallos, UnaBaseDeDatosOcupadaUnMomentoSeEspera)
{
    const auto lineas = Validar(DosDeclaraciones(3));
    QProcess otra;
    ASSERT_NO_FATAL_FAILURE(Retener(otra, "escritura", 1500));
    const QStringList textos = Importar(lineas);
    EXPECT_TRUE(textos.isEmpty()) << textos.join(u'\n').toStdString();
    EXPECT_EQ(mensajes.Count(), 0);
    EXPECT_EQ(Declaraciones(), (QStringList{kOtro + "|2T", kNif + "|1T"}));
    EXPECT_EQ(OperacionesDe(kOtro).size(), 3);
    ASSERT_TRUE(otra.waitForFinished(20000));
}

// Two copies importing 20 declarations of 300 operations each into the same database at the same
// time, each holding the database one declaration at a time and the two together longer than the
// wait: neither is kept out until its wait runs out, for they take turns, and all 12,000 operations
// are stored.
TEST_F(Fallos, DosCopiasQueImportanALaVezLoGuardanTodo)
{
    QProcess copias[2];
    for (int i = 0; i < 2; ++i)
        copias[i].start(QStringLiteral(PRESENTACION_IMPORTACION_SIMULTANEA),
                        {testing_support::ReferenceDatabase(), userDatabase, QString::number(1000 * (i + 1)),
                         QStringLiteral("20"), QStringLiteral("300")});
    // Both ready, both started at once.
    for (QProcess& copia : copias) {
        ASSERT_TRUE(copia.waitForReadyRead(60000)) << copia.readAllStandardError().toStdString();
        ASSERT_EQ(copia.readLine().trimmed(), "LISTA") << copia.readAllStandardError().toStdString();
    }
    for (QProcess& copia : copias) {
        copia.write("\n");
        ASSERT_TRUE(copia.waitForBytesWritten(20000));
    }
    for (QProcess& copia : copias) {
        ASSERT_TRUE(copia.waitForFinished(180000));
        EXPECT_EQ(copia.exitCode(), 0) << copia.readAllStandardError().toStdString();
        EXPECT_EQ(copia.readAllStandardOutput().trimmed(), "0"); // no line listed as not stored
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM [OPERACIONES]"), QStringList{"12000"});
    // Whole declarations of both copies, their turns taken one after the other.
    const QStringList orden = Filas("SELECT [NIF] FROM [DECLARACIONES] ORDER BY [ROWID]");
    ASSERT_EQ(orden.size(), 40);
    int cambios = 0;
    for (qsizetype i = 1; i < orden.size(); ++i)
        cambios += orden[i].left(5) != orden[i - 1].left(5);
    EXPECT_GE(cambios, 10) << orden.join(u' ').toStdString();
    for (const QString& nif : orden)
        EXPECT_EQ(OperacionesDe(nif).size(), 300) << nif.toStdString();
}

// Another copy holding the database beyond the wait: each declaration fails after the wait, whole,
// with one box; nothing is stored and the answers are False.
TEST_F(Fallos, UnaBaseDeDatosRetenidaFallaTrasLaEspera)
{
    const QStringList fichero{LineaDeclarante(kNif, "PRIMERA SL", 2013, "1T", "ANE"), Op(kNif, 1), Op(kNif, 2)};
    const auto lineas = Validar(fichero);
    QProcess otra;
    ASSERT_NO_FATAL_FAILURE(Retener(otra, "escritura", 0));
    mensajes.AllowAny();
    booAdmitirFallos = true;
    QElapsedTimer reloj;
    reloj.start();
    const QStringList textos = Importar(lineas);
    EXPECT_GE(reloj.elapsed(), 4500);
    Soltar(otra);
    EXPECT_EQ(respuestas, (QList<bool>{false, false, false}));
    EXPECT_EQ(NoGuardadas(textos, Cls(30)), 3) << textos.join(u'\n').toStdString();
    EXPECT_EQ(mensajes.Count(), 1);
    EXPECT_TRUE(Declaraciones().isEmpty());
    EXPECT_TRUE(Marcas().isEmpty());
    EXPECT_TRUE(Operaciones().isEmpty());
}

// Another copy reading while the import commits: the commit decides, and a commit that cannot be
// made leaves none of the declaration's rows, every line listed as not stored.
TEST_F(Fallos, UnaConfirmacionQueFallaNoDejaNadaGuardado)
{
    const QStringList fichero{LineaDeclarante(kNif, "PRIMERA SL", 2013, "1T", "ANE"), Op(kNif, 1), Op(kNif, 2)};
    const auto lineas = Validar(fichero);
    QProcess otra;
    ASSERT_NO_FATAL_FAILURE(Retener(otra, "lectura", 0));
    mensajes.AllowAny();
    booAdmitirFallos = true;
    const QStringList textos = Importar(lineas);
    Soltar(otra);
    EXPECT_EQ(respuestas, (QList<bool>{true, true, false}));
    EXPECT_EQ(NoGuardadas(textos, Cls(30)), 3) << textos.join(u'\n').toStdString();
    EXPECT_EQ(mensajes.Count(), 1);
    EXPECT_NE(sqlite3_get_autocommit(g.objBDEscritura->Dtb->Handle()), 0);
    EXPECT_TRUE(Declaraciones().isEmpty());
    EXPECT_TRUE(Marcas().isEmpty());
    EXPECT_TRUE(Operaciones().isEmpty());
}

} // namespace

// A store that fails inside the second of three declarant lines (its person, its mark or its
// declaration refused by the database) undoes that declaration whole, mark included, lists its lines,
// and the third declarant is stored with its mark as the first.
TEST_F(Fallos, UnDeclaranteQueFallaNoImpideLosSiguientes)
{
    const QString kTercero = QStringLiteral("A48000001");
    const struct {
        const char* que;
        const char* disparador;
    } casos[] = {
        {"person", "BEFORE INSERT ON [PERSONAS] WHEN NEW.[NIF] = 'A58818501'"},
        {"mark", "BEFORE INSERT ON [MARCAS_IMPORTACION] WHEN substr(NEW.[IDENTIFICADOR], 1, 9) = 'A58818501'"},
        {"declaration", "BEFORE INSERT ON [DECLARACIONES] WHEN NEW.[NIF] = 'A58818501'"},
    };
    sqlite3* db = g.objBDEscritura->Dtb->Handle();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "DELETE FROM [OPERACIONES]; DELETE FROM [DECLARACIONES]; DELETE FROM [MARCAS_IMPORTACION]; "
                         "DELETE FROM [DECLARANTES]; DELETE FROM [PERSONAS];",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        const QByteArray disparador =
            QByteArray("CREATE TRIGGER [FALLO] ") + c.disparador + " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        ASSERT_EQ(sqlite3_exec(db, disparador.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        gestor.arbol.Inicializar();
        imp = std::make_unique<DEKOR_2012_Presentacion::clsImportador>();
        const auto lineas =
            Validar({LineaDeclarante(kNif, "PRIMERA SL"), Op(kNif, 1), LineaDeclarante(kOtro, "SEGUNDA SA"),
                     Op(kOtro, 2), LineaDeclarante(kTercero, "TERCERA SA"), Op(kTercero, 3)});
        ASSERT_EQ(lineas.size(), 6);
        mensajes.AllowAny();
        booAdmitirFallos = true;
        const QStringList textos = Importar(lineas);
        ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER [FALLO]", nullptr, nullptr, nullptr), SQLITE_OK);

        EXPECT_EQ(Declaraciones(), (QStringList{kTercero + "|1T", kNif + "|1T"}));
        EXPECT_EQ(Marcas(), (QStringList{kTercero + "20131T", kNif + "20131T"}));
        EXPECT_EQ(OperacionesDe(kNif), QStringList{NifDE(20000001)});
        EXPECT_EQ(OperacionesDe(kTercero), QStringList{NifDE(20000003)});
        EXPECT_TRUE(OperacionesDe(kOtro).isEmpty());
        EXPECT_TRUE(Filas("SELECT [NIF] FROM [PERSONAS] WHERE [NIF] = '" + kOtro + "'").isEmpty());
        EXPECT_EQ(NoGuardadas(textos, Cls(30)), 2) << textos.join(u'\n').toStdString();
        EXPECT_EQ(respuestas, (QList<bool>{true, true, false, false, true, true}));
        mensajes.Clear();
    }
}
