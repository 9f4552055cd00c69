// The print definitions (MI_DEFIMP_*) and the print-composition library's messages of the shipped
// reference database, held to their rules; and each rule shown to name a seeded defect.
#include "dao/Dao.h"
#include "giix/Mensajes.h"
#include "support/Databases.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_impresion {

// Null and absent values both read as an empty string; trimming is left to the callers.
QString Cadena(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// One row of MI_DEFIMP_CAMPOS with the orientation of its page.
struct Campo {
    QString nombre; // "DOC/PAGINA #ORDEN"
    // Document and page stay as stored, so a rule that looks up a page must trim them and put them
    // in capitals first. The type is already trimmed and in capitals, the font only trimmed.
    QString documento, pagina, tipo, fuente;
    // Width, height and steps may be negative, meaning that the field extends or repeats to the
    // left or upwards. The repeat counts include the first copy, so 1 means no repetition.
    qlonglong contador = 0, x = 0, y = 0, ancho = 0, alto = 0, repetirX = 1, repetirY = 1, pasoX = 0, pasoY = 0;
};

// Each rule that needs the fields calls this again and reads the table afresh. The sort by
// document, page and order fixes the order of the faults within a rule.
QList<Campo> Campos(dao::Database& db)
{
    QList<Campo> campos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [MI_DEFIMP_CAMPOS] ORDER BY [DOCUMENTO], [PAGINA], [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    // Reads a number from the current row, with the given default for Null only. A text that is
    // not a number becomes 0.
    auto n = [&](const char* c, qlonglong porDefecto) {
        const QVariant v = rs->Value(QString::fromUtf8(c));
        return v.isNull() ? porDefecto : v.toLongLong();
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        Campo c;
        c.documento = Cadena(rs->Value(QStringLiteral("DOCUMENTO")));
        c.pagina = Cadena(rs->Value(QStringLiteral("PAGINA")));
        // The three values are substituted in one step, so a percent sign inside a document or
        // page name is not taken for a placeholder.
        c.nombre = QStringLiteral("%1/%2 #%3").arg(c.documento, c.pagina, Cadena(rs->Value(QStringLiteral("ORDEN"))));
        // Put in capitals so that the rules can compare exactly: a stored 'literal' is accepted as
        // LITERAL.
        c.tipo = Cadena(rs->Value(QStringLiteral("TIPO"))).trimmed().toUpper();
        c.fuente = Cadena(rs->Value(QStringLiteral("FUENTE"))).trimmed();
        c.contador = n("CONTADOR", 0);
        c.x = n("X", 0);
        c.y = n("Y", 0);
        c.ancho = n("ANCHO", 0);
        c.alto = n("ALTO", 0);
        // Zero and negative counts are raised to 1. The sheet check multiplies the step by the
        // count minus one, and a count of 0 would move the field one step backwards.
        c.repetirX = std::max<qlonglong>(1, n("REPETIR_X", 1));
        c.repetirY = std::max<qlonglong>(1, n("REPETIR_Y", 1));
        c.pasoX = n("PASO_X", 0);
        c.pasoY = n("PASO_Y", 0);
        campos << c;
    }
    return campos;
}

// Pages by "DOCUMENTO/PAGINA" in capitals, with their orientation.
QHash<QString, int> Paginas(dao::Database& db)
{
    QHash<QString, int> paginas;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [DOCUMENTO], [PAGINA], [ORIENTACION] FROM [MI_DEFIMP_PAGINAS]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    // The key has the form "349/P1", trimmed and in capitals, and lookups must build it in the
    // same way. A Null orientation is stored as 0, which the sheet check takes as portrait.
    for (; !rs->Eof(); rs->MoveNext())
        paginas.insert((Cadena(rs->Value(0)).trimmed() + QLatin1Char('/') + Cadena(rs->Value(1)).trimmed()).toUpper(),
                       rs->Value(2).toInt());
    return paginas;
}

using ReglaImpresion = void (*)(dao::Database& db, const QString& carpetaImagenes, QStringList& faltas);

// Every field's page and every page's document (and every list's page) is defined.
void paginasYDocumentosDefinidos(dao::Database& db, const QString&, QStringList& faltas)
{
    QSet<QString> documentos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [DOCUMENTO] FROM [MI_DEFIMP_DOCUMENTOS]"), dao::dbOpenSnapshot,
                               dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        documentos.insert(Cadena(rs->Value(0)).trimmed().toUpper());
    const QHash<QString, int> paginas = Paginas(db);
    // A QHash has no fixed order, so the keys are sorted to keep the faults in the same order on
    // each run; the seeded test compares them as a list.
    QStringList claves = paginas.keys();
    claves.sort();
    // The document is the part before the first slash: "999/P9" gives "999". The message shows the
    // normalised key, while those for fields and lists show the names as stored.
    for (const QString& p : claves)
        if (!documentos.contains(p.section(QLatin1Char('/'), 0, 0)))
            faltas << QStringLiteral("MI_DEFIMP_PAGINAS %1: el documento no está definido").arg(p);
    for (const Campo& c : Campos(db))
        if (!paginas.contains((c.documento.trimmed() + QLatin1Char('/') + c.pagina.trimmed()).toUpper()))
            faltas << QStringLiteral("MI_DEFIMP_CAMPOS %1: la página no está definida").arg(c.nombre);
    // The documents have been collected by now, so the same variable can take the recordset of the
    // lists.
    rs = db.OpenRecordset(QStringLiteral("SELECT [DOCUMENTO], [PAGINA], [ID_LISTA] FROM [MI_DEFIMP_LISTAS] "
                                         "ORDER BY [DOCUMENTO], [PAGINA], [ID_LISTA]"),
                          dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        if (!paginas.contains((Cadena(rs->Value(0)).trimmed() + QLatin1Char('/') + Cadena(rs->Value(1)).trimmed()).toUpper()))
            faltas << QStringLiteral("MI_DEFIMP_LISTAS %1/%2 %3: la página no está definida")
                          .arg(Cadena(rs->Value(0)), Cadena(rs->Value(1)), Cadena(rs->Value(2)));
}

// A known kind of field; a counter above 0 on each that takes a value.
void tiposYContadores(dao::Database& db, const QString&, QStringList& faltas)
{
    // The kinds are split by whether they print a value. A new kind has to be added to one of
    // these two lists, and a kind that prints text also to the condition in fuentesLiberation.
    const QStringList conValor{"TEXTO", "MARCA", "IMAGEN", "DETALLE"};
    const QStringList sinValor{"LITERAL", "LINEA", "RECUADRO"};
    for (const Campo& c : Campos(db)) {
        // An unknown kind gives only this fault, since it cannot be told whether it needs a
        // counter. For the known ones, a Null counter was read as 0 and fails in the same way as
        // the seeded -3.
        if (!conValor.contains(c.tipo) && !sinValor.contains(c.tipo))
            faltas << QStringLiteral("MI_DEFIMP_CAMPOS %1: TIPO '%2' no es un tipo de campo").arg(c.nombre, c.tipo);
        else if (conValor.contains(c.tipo) && c.contador <= 0)
            faltas << QStringLiteral("MI_DEFIMP_CAMPOS %1: un campo %2 necesita un CONTADOR mayor que 0")
                          .arg(c.nombre, c.tipo);
    }
}

// Every copy of a field lies on the A4 sheet of its page's orientation (tenths of a millimetre).
void camposDentroDeA4(dao::Database& db, const QString&, QStringList& faltas)
{
    const QHash<QString, int> paginas = Paginas(db);
    for (const Campo& c : Campos(db)) {
        // Only orientation 2 is landscape. A page that is not defined yields 0, so its fields are
        // measured against a portrait sheet and the missing page itself is left to
        // paginasYDocumentosDefinidos.
        const bool apaisada = paginas.value((c.documento.trimmed() + QLatin1Char('/') + c.pagina.trimmed()).toUpper()) == 2;
        const qlonglong anchoHoja = apaisada ? 2970 : 2100, altoHoja = apaisada ? 2100 : 2970;
        // A negative size turns the edges round: x = 500 with width -200 covers 300 to 500. The
        // minimum and maximum with 0 keep x1 at the left and x2 at the right in both cases.
        const qlonglong x1 = c.x + std::min<qlonglong>(0, c.ancho), x2 = c.x + std::max<qlonglong>(0, c.ancho);
        const qlonglong y1 = c.y + std::min<qlonglong>(0, c.alto), y2 = c.y + std::max<qlonglong>(0, c.alto);
        // The offset of the last copy. Copies are evenly spaced, so if the first and the last lie
        // on the sheet, those between do too. Two copies with a step of 1100 give dx = 1100.
        const qlonglong dx = (c.repetirX - 1) * c.pasoX, dy = (c.repetirY - 1) * c.pasoY;
        // The edge itself is allowed. The seeded box ends at 1000 + 1100 = 2100 on a sheet 2100
        // wide and passes, while the line from 2000 with width 101 ends at 2101 and fails. The
        // text at 2900 with height 50 fits alone, but its third copy ends at 2950 + 40 = 2990,
        // beyond 2970.
        if (std::min(x1, x1 + dx) < 0 || std::max(x2, x2 + dx) > anchoHoja || std::min(y1, y1 + dy) < 0 ||
            std::max(y2, y2 + dy) > altoHoja)
            faltas << QStringLiteral("MI_DEFIMP_CAMPOS %1: se sale de la hoja A4").arg(c.nombre);
    }
}

// Texts print in a Liberation face that the program carries.
void fuentesLiberation(dao::Database& db, const QString&, QStringList& faltas)
{
    // Only the kinds that print text are held to this. The name must match in full, capitals
    // included, and an empty font is a fault.
    const QStringList fuentes{"Liberation Sans", "Liberation Serif", "Liberation Mono"};
    for (const Campo& c : Campos(db))
        if ((c.tipo == QLatin1String("TEXTO") || c.tipo == QLatin1String("MARCA") || c.tipo == QLatin1String("LITERAL") ||
             c.tipo == QLatin1String("DETALLE")) &&
            !fuentes.contains(c.fuente))
            faltas << QStringLiteral("MI_DEFIMP_CAMPOS %1: FUENTE '%2' no es una fuente Liberation").arg(c.nombre, c.fuente);
}

// Each page's background is a picture of the picture folder.
void fondosEnLaCarpeta(dao::Database& db, const QString& carpetaImagenes, QStringList& faltas)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [DOCUMENTO], [PAGINA], [FONDO] FROM [MI_DEFIMP_PAGINAS] "
                                              "ORDER BY [DOCUMENTO], [PAGINA]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString fondo = Cadena(rs->Value(2)).trimmed();
        // A page may have no background, but a name that is given must belong to a file; a folder
        // of that name does not count. The message shows only the last part of the folder's path,
        // which keeps it the same wherever the folder lies. The path must not end in a slash, or
        // that part would be empty.
        if (!fondo.isEmpty() && !QFileInfo(QDir(carpetaImagenes).filePath(fondo)).isFile())
            faltas << QStringLiteral("MI_DEFIMP_PAGINAS %1/%2: el fondo %3 no está en %4")
                          .arg(Cadena(rs->Value(0)), Cadena(rs->Value(1)), fondo, QFileInfo(carpetaImagenes).fileName());
    }
}

// Every message of the library, in Spanish and in Basque.
void mensajesEnDosIdiomas(dao::Database& db, const QString&, QStringList& faltas)
{
    // The codes are gathered while the texts are checked, so the table is read once. Rows whose
    // code the library does not list still need both texts.
    QSet<QString> codigos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [CODIGO], [DES_CAS], [DES_EUS] FROM [MI_MENSAJES_PROIMP] ORDER BY [CODIGO]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString codigo = Cadena(rs->Value(0)).trimmed();
        codigos.insert(codigo);
        if (Cadena(rs->Value(1)).trimmed().isEmpty())
            faltas << QStringLiteral("MI_MENSAJES_PROIMP %1 no tiene texto en castellano").arg(codigo);
        if (Cadena(rs->Value(2)).trimmed().isEmpty())
            faltas << QStringLiteral("MI_MENSAJES_PROIMP %1 no tiene texto en euskera").arg(codigo);
    }
    // Runs after the table has been read to its end, so missing messages come after missing texts,
    // in the order of kCodigosMensaje.
    for (const char* c : giix::kCodigosMensaje)
        if (!codigos.contains(QString::fromLatin1(c)))
            faltas << QStringLiteral("MI_MENSAJES_PROIMP no tiene el mensaje %1").arg(QString::fromLatin1(c));
}

// The rules run in this order, which is also the order of the faults in the seeded test. A rule
// left out of this array is not run by either test.
const ReglaImpresion kReglasImpresion[] = {paginasYDocumentosDefinidos, tiposYContadores, camposDentroDeA4,
                                           fuentesLiberation,           fondosEnLaCarpeta, mensajesEnDosIdiomas};

QStringList FaltasDeImpresion(dao::Database& db, const QString& carpetaImagenes)
{
    QStringList faltas;
    // The rules do not depend on each other's results, and each appends to the same list, so a
    // field can be named by more than one of them.
    for (ReglaImpresion r : kReglasImpresion)
        r(db, carpetaImagenes, faltas);
    return faltas;
}

QString CarpetaImagenesDKPRN()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("MODIMP/_WMF"));
}

TEST(BaseReferencia, CumpleLasReglasDeLasDefinicionesDeImpresion)
{
    // Stops here if the folder is missing. Otherwise each page with a background would be reported
    // and the real cause buried among those faults.
    ASSERT_TRUE(QFileInfo(CarpetaImagenesDKPRN()).isDir());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), false, true);
    const QStringList faltas = FaltasDeImpresion(*db, CarpetaImagenesDKPRN());
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// The same rules on a copy of the reference database with one seeded defect of each kind.
TEST(Reglas, SenalanLasFaltasDeLasDefinicionesDeImpresion)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ")), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    // The folder is named _WMF because the expected message about the missing background ends with
    // that name.
    QDir(dir.path()).mkdir(QStringLiteral("_WMF"));
    // An empty file is enough, because the rule asks only whether it exists and does not open it
    // as a picture.
    QFile fondo(dir.file(QStringLiteral("_WMF/hoja.png")));
    ASSERT_TRUE(fondo.open(QIODevice::WriteOnly));
    fondo.close();
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // The document is fixed at '349', and the argument supplies the values from PAGINA to PASO_Y
    // in this column order.
    const QString campo = QStringLiteral(
        "INSERT INTO [MI_DEFIMP_CAMPOS] ([DOCUMENTO], [PAGINA], [ORDEN], [TIPO], [CONTADOR], [X], [Y], [ANCHO], [ALTO], "
        "[FUENTE], [REPETIR_X], [REPETIR_Y], [PASO_X], [PASO_Y]) VALUES ('349', %1)");
    // The new rows join those already in the copy, so the exact list below also depends on the
    // shipped definitions having no faults of their own. Document 349 is not inserted here and
    // must already be defined.
    for (const QString& s : {
             // P1 is portrait with a background that exists, and P2 is landscape with one that
             // does not. The page of 999 has no background, so its undefined document is its only
             // fault.
             QStringLiteral("INSERT INTO [MI_DEFIMP_PAGINAS] ([DOCUMENTO], [PAGINA], [ORDEN], [ORIENTACION], [FONDO]) "
                            "VALUES ('349', 'P1', 1, 1, 'hoja.png'), ('349', 'P2', 2, 2, 'falta.png'), "
                            "('999', 'P9', 1, 1, '')"),
             // Well formed: a text, a repeated box reaching the sheet's edge, a landscape literal.
             campo.arg("'P1', 1, 'TEXTO', 28, 100, 100, 500, 60, 'Liberation Mono', 1, 1, 0, 0"),
             campo.arg("'P1', 2, 'RECUADRO', 0, 0, 0, 1000, 100, '', 2, 29, 1100, 100"),
             campo.arg("'P2', 1, 'literal', 0, 2900, 2000, 70, 100, 'Liberation Serif', 1, 1, 0, 0"),
             // One defect each.
             campo.arg("'PX', 1, 'LINEA', 0, 0, 0, 10, 0, '', 1, 1, 0, 0"),
             campo.arg("'P1', 3, 'CUADRO', 0, 0, 0, 10, 10, '', 1, 1, 0, 0"),
             campo.arg("'P1', 4, 'MARCA', 0, 0, 0, 10, 10, 'Liberation Sans', 1, 1, 0, 0"),
             campo.arg("'P1', 5, 'IMAGEN', -3, 0, 0, 10, 10, '', 1, 1, 0, 0"),
             campo.arg("'P1', 6, 'LINEA', 0, 2000, 100, 101, 0, '', 1, 1, 0, 0"),
             campo.arg("'P1', 7, 'TEXTO', 29, 100, 2900, 100, 50, 'Liberation Sans', 1, 3, 0, 20"),
             campo.arg("'P2', 2, 'TEXTO', 30, 2900, 100, 50, 50, 'Arial', 1, 1, 0, 0"),
             campo.arg("'P2', 3, 'LITERAL', 0, 100, 100, 50, 50, '', 1, 1, 0, 0"),
             QStringLiteral("INSERT INTO [MI_DEFIMP_LISTAS] ([DOCUMENTO], [PAGINA], [ID_LISTA]) VALUES ('349', 'P7', 'L')"),
             QStringLiteral("UPDATE [MI_MENSAJES_PROIMP] SET [DES_EUS] = ' ' WHERE [CODIGO] = '3'"),
             QStringLiteral("DELETE FROM [MI_MENSAJES_PROIMP] WHERE [CODIGO] = '6'"),
         })
        db->Execute(s);
    const QStringList faltas = FaltasDeImpresion(*db, dir.file(QStringLiteral("_WMF")));
    // Faults are grouped by rule and sorted within each, not listed in the order of the
    // statements. Each seeded field appears once: the Arial text at x = 2900, for instance, fits
    // the landscape page and fails only on its font. The three well-formed fields appear nowhere,
    // which shows that the limits themselves are accepted.
    EXPECT_EQ(faltas, (QStringList{
                          "MI_DEFIMP_PAGINAS 999/P9: el documento no está definido",
                          "MI_DEFIMP_CAMPOS 349/PX #1: la página no está definida",
                          "MI_DEFIMP_LISTAS 349/P7 L: la página no está definida",
                          "MI_DEFIMP_CAMPOS 349/P1 #3: TIPO 'CUADRO' no es un tipo de campo",
                          "MI_DEFIMP_CAMPOS 349/P1 #4: un campo MARCA necesita un CONTADOR mayor que 0",
                          "MI_DEFIMP_CAMPOS 349/P1 #5: un campo IMAGEN necesita un CONTADOR mayor que 0",
                          "MI_DEFIMP_CAMPOS 349/P1 #6: se sale de la hoja A4",
                          "MI_DEFIMP_CAMPOS 349/P1 #7: se sale de la hoja A4",
                          "MI_DEFIMP_CAMPOS 349/P2 #2: FUENTE 'Arial' no es una fuente Liberation",
                          "MI_DEFIMP_CAMPOS 349/P2 #3: FUENTE '' no es una fuente Liberation",
                          "MI_DEFIMP_PAGINAS 349/P2: el fondo falta.png no está en _WMF",
                          "MI_MENSAJES_PROIMP 3 no tiene texto en euskera",
                          "MI_MENSAJES_PROIMP no tiene el mensaje 6",
                      }))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}

} // namespace reglas_impresion
