// The reference rows of the attached documents' persons form and stored-documents list in DED12.MDB:
// the bindings of the boxes the form's code relies on, the captions of its screens, the list objects
// and connections the list relies on, and their messages.
#include "dao/Dao.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace reglas_doc_per {

// Null and invalid values become an empty text, so the rules below treat a field that was never
// filled like one stored empty and need no null check of their own.
QString Txt(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The tables hold plain char literals; decoding them as UTF-8 in one place lets them be compared
// with the texts read from the database.
QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// Every row of a parameter query as a list of texts.
QList<QStringList> Filas(dao::Database& db, const QString& sql, const QVariantList& valores)
{
    // The recordset is forward-only, so its rows are copied out here and callers can index them
    // freely, as f[0][1] for the second column of the first row. Columns keep the order of the
    // SELECT, so changing a SELECT means changing the indexes its caller uses. No matching row
    // gives an empty list.
    QList<QStringList> r;
    auto rs = db.OpenRecordset(sql, valores, dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs->FieldCount(); ++i)
            f << Txt(rs->Value(i));
        r << f;
    }
    return r;
}

// What one persons screen must bind: objeto is the expected OBJETO of its rows, persona and
// representante are prefixes completed with each of kClaves, and banco adds the four boxes of
// kBanco.
struct PantallaPersonas {
    const char* pantalla;
    const char* objeto;
    const char* persona;
    const char* representante;
    bool banco;
};
// The order here is also the order of the faults reported, which the test of the sown faults
// compares exactly.
const PantallaPersonas kPantallas[] = {{"F_REQ_PERSONAS", "CONTESTACION", "CONT_CON_", "CONT_REP_", false},
                                       {"F_REC_PERSONAS", "RECTIFICACION", "RECT_CON_", "RECT_REP_", false},
                                       {"F_RECU_PERSONAS", "RECURSO", "RECU_REC_", "RECU_REP_", true}};

// The boxes of the persons form by key, the contributor's and the representative's.
const char* const kClaves[] = {"NIF", "NOM", "VIA", "NUM", "ESC", "PISO", "PTA", "CPO", "MUN", "PRO", "TEL", "EMAIL"};
// Runs parallel to kClaves: position i gives the box that shows key i. CPO is key 7, so it goes in
// box 9 for the contributor and box 19 for the representative. The boxes do not follow the keys in
// sequence (ESC is 24, PTA is 25), so a key added to one array needs its place in all three and in
// the loop's limit of 12.
const int kCajasPersona[] = {4, 5, 6, 7, 24, 8, 25, 9, 10, 11, 12, 13};
const int kCajasRepresentante[] = {14, 15, 16, 17, 26, 18, 27, 19, 20, 21, 22, 23};
// Here the position is the box index itself: RECU_REC_DIGCON, at position 2, belongs in txt(2).
const char* const kBanco[] = {"RECU_REC_CODENT", "RECU_REC_CODSUC", "RECU_REC_DIGCON", "RECU_REC_NUMCTA"};

// Each box the form's code relies on shows its property on each persons screen, and nothing else is
// bound there: the form reads the NIFs and postal codes by property and moves the boxes by index.
void vinculosDePersonas(dao::Database& db, QStringList& faltas)
{
    for (const PantallaPersonas& p : kPantallas) {
        // Box index to the property it must show. The two people fill boxes 4 to 27; the bank's
        // four take 0 to 3, which stay unexpected on the screens without them.
        QHash<int, QString> esperado;
        for (int i = 0; i < 12; ++i) {
            esperado.insert(kCajasPersona[i], U(p.persona) + U(kClaves[i]));
            esperado.insert(kCajasRepresentante[i], U(p.representante) + U(kClaves[i]));
        }
        if (p.banco)
            for (int i = 0; i < 4; ++i)
                esperado.insert(i, U(kBanco[i]));
        QHash<int, QString> visto;
        for (const QStringList& f :
             Filas(db,
                   QStringLiteral("SELECT [CONTROL], [INDICE], [OBJETO], [PROPIEDAD] FROM [INTERFACES_PAN] "
                                  "WHERE [PANTALLA] = ? ORDER BY [INDICE]"),
                   {U(p.pantalla)})) {
            // Names the row in the faults, as "INTERFACES_PAN F_REQ_PERSONAS txt(9)".
            const QString nombre = QStringLiteral("INTERFACES_PAN %1 %2(%3)").arg(U(p.pantalla), f[0], f[1]);
            const int indice = f[1].toInt();
            if (f[0] != QLatin1String("txt") || !esperado.contains(indice))
                faltas << QStringLiteral("%1: el formulario no tiene esa caja").arg(nombre);
            else if (f[2] != U(p.objeto) || f[3] != esperado.value(indice))
                faltas << QStringLiteral("%1: muestra %2.%3, ha de mostrar %4.%5")
                              .arg(nombre, f[2], f[3], U(p.objeto), esperado.value(indice));
            // A box bound to the wrong property is still marked as seen, so it gives one fault and
            // is not reported again below as unbound.
            visto.insert(indice, f[3]);
        }
        // QHash gives its keys in no fixed order; sorting them keeps the list of faults the same
        // from one run to the next.
        QList<int> indices = esperado.keys();
        std::sort(indices.begin(), indices.end());
        for (int i : indices)
            if (!visto.contains(i))
                faltas << QStringLiteral("INTERFACES_PAN %1: ninguna fila vincula txt(%2) con %3")
                              .arg(U(p.pantalla))
                              .arg(i)
                              .arg(esperado.value(i));
    }
}

// Every caption of a screen the windows replace at load, in both languages.
void titulosDePantallas(dao::Database& db, QStringList& faltas)
{
    // A run of captions of one control, with desde and hasta both included. The pair -1, -1 makes
    // the loop run once with INDICE -1, the row where the control has the screen's own name.
    struct Pantalla {
        const char* nombre;
        const char* control;
        int desde, hasta;
    };
    QList<Pantalla> pantallas;
    for (const PantallaPersonas& p : kPantallas) {
        // Each persons screen asks for 30 captions: its own, labels 0 to 26 and buttons 0 and 1.
        // With the five of F_LISTA, 95 are looked up in all.
        pantallas << Pantalla{p.pantalla, p.pantalla, -1, -1} << Pantalla{p.pantalla, "lbl", 0, 26}
                  << Pantalla{p.pantalla, "cmd", 0, 1};
    }
    pantallas << Pantalla{"F_LISTA", "F_LISTA", -1, -1} << Pantalla{"F_LISTA", "cmd", 0, 3};
    for (const Pantalla& p : pantallas)
        for (int i = p.desde; i <= p.hasta; ++i) {
            const auto f = Filas(db,
                                 QStringLiteral("SELECT [DES_CAS], [DES_EUS] FROM [DEFINICIONES_PAN] WHERE "
                                                "[PANTALLA] = ? AND [CONTROL] = ? AND [INDICE] = ?"),
                                 {U(p.nombre), U(p.control), i});
            // A missing row, a null and a text of blanks in either language all count as the same
            // fault. The empty list is tested first because f[0] does not exist without a row.
            if (f.isEmpty() || f[0][0].trimmed().isEmpty() || f[0][1].trimmed().isEmpty())
                faltas << QStringLiteral("DEFINICIONES_PAN %1 %2(%3) no tiene sus dos títulos")
                              .arg(U(p.nombre), U(p.control))
                              .arg(i);
        }
}

// The name in objeto serves twice: it is the OBJETO of the properties and also the PANTALLA of the
// grid's bindings.
struct ListaDef {
    const char* objeto;
    const char* conexion;
};
const ListaDef kListas[] = {
    {"LST_REQ", "LISTA_REQUERIMIENTO"}, {"LST_RECT", "LISTA_RECTIFICACION"}, {"LST_RECU", "LISTA_RECURSO"}};

// A list object has NIF, NOMBRE and SECUENCIA; its seventh property holds the document's number, as a
// whole number like SECUENCIA, because the grid reselects a row by comparing it; the fifth and sixth
// are one value in the two languages; the grid's screen binds every property. Its connection maps
// every property, NIF and NOMBRE to columns of their names (the list's condition and orders name
// them), and SECUENCIA as key.
void listasGuardadas(dao::Database& db, QStringList& faltas)
{
    for (const ListaDef& l : kListas) {
        const QString objeto = U(l.objeto);
        // Sorted by ORDEN, so props[i] is property i + 1; within each row 0 is CAMPO, 1 is TIPO
        // and 2 is NUM.
        const auto props = Filas(db,
                                 QStringLiteral("SELECT [CAMPO], [TIPO], [NUM] FROM [OBJETOS] WHERE [OBJETO] = ? "
                                                "ORDER BY [ORDEN]"),
                                 {objeto});
        QHash<QString, QString> tipo;
        for (const QStringList& p : props)
            tipo.insert(p[0], p[1]);
        for (const char* c : {"NIF", "NOMBRE", "SECUENCIA"})
            if (!tipo.contains(U(c)))
                faltas << QStringLiteral("OBJETOS %1: le falta la propiedad %2").arg(objeto, U(c));
        // The checks below index up to props[6], so a short list is reported and left here, and
        // the remaining rules are not applied to it.
        if (props.size() < 8) {
            faltas << QStringLiteral("OBJETOS %1: tiene %2 propiedades, la lista muestra 8").arg(objeto).arg(props.size());
            continue;
        }
        // props[6] is the seventh property. A SECUENCIA that does not exist yields an empty type
        // from the hash and so fails here too, besides being reported as missing above.
        if (props[6][1] != QLatin1String("LNG") || tipo.value(QStringLiteral("SECUENCIA")) != QLatin1String("LNG"))
            faltas << QStringLiteral("OBJETOS %1: la propiedad 7 (%2) y SECUENCIA han de ser números enteros")
                          .arg(objeto, props[6][0]);
        // Being one value in two languages is judged by equal TIPO and equal NUM; changing NUM in
        // only one of them is enough to be reported.
        if (props[4][1] != props[5][1] || props[4][2] != props[5][2])
            faltas << QStringLiteral("OBJETOS %1: las propiedades 5 y 6 no son el mismo valor en dos lenguas").arg(objeto);

        const auto vinculos = Filas(db,
                                    QStringLiteral("SELECT [PROPIEDAD] FROM [INTERFACES_PAN] WHERE [PANTALLA] = ? AND "
                                                   "[OBJETO] = ? AND [CONTROL] = 'grdLista' ORDER BY [INDICE]"),
                                    {objeto, objeto});
        QStringList enPantalla, propiedades;
        for (const QStringList& v : vinculos)
            enPantalla << v[0];
        for (const QStringList& p : props)
            propiedades << p[0];
        // Comparing the whole lists catches a missing, an extra and a swapped property at once, at
        // the price of a single message that does not say which one it is.
        if (enPantalla != propiedades)
            faltas << QStringLiteral("INTERFACES_PAN %1: la rejilla no muestra las propiedades en su orden").arg(objeto);

        QHash<QString, QStringList> columnas; // property -> column, key
        for (const QStringList& c :
             Filas(db,
                   QStringLiteral("SELECT [PROPIEDAD], [CAMPO], [CLAVE] FROM [INTERFACES_BAS] WHERE [CONEXION] = ? "
                                  "AND [OBJETO] = ?"),
                   {U(l.conexion), objeto}))
            columnas.insert(c[0], {c[1], c[2]});
        // Walks the properties in ORDEN rather than the hash, so that several unmapped ones are
        // reported in a stable order.
        for (const QString& p : propiedades)
            if (!columnas.contains(p))
                faltas << QStringLiteral("INTERFACES_BAS %1: no lee la propiedad %2.%3").arg(U(l.conexion), objeto, p);
        // A property with no mapping was already reported in the loop above; contains also keeps
        // [0] from being applied to the empty list that value would return.
        for (const char* c : {"NIF", "NOMBRE"})
            if (columnas.contains(U(c)) && columnas.value(U(c))[0] != U(c))
                faltas << QStringLiteral("INTERFACES_BAS %1: %2 ha de leerse de la columna %2").arg(U(l.conexion), U(c));
        // Both value calls fall back to empty when there is nothing to find, so a SECUENCIA
        // without a mapping is reported as not being the key instead of indexing out of range.
        if (columnas.value(QStringLiteral("SECUENCIA")).value(1) != QLatin1String("S"))
            faltas << QStringLiteral("INTERFACES_BAS %1: SECUENCIA ha de ser la clave").arg(U(l.conexion));
    }
}

// The order button's captions, the printed lists' titles and the print's application title.
void mensajesDeLista(dao::Database& db, QStringList& faltas)
{
    // The codes are not one run: 3 to 10 and then 25.
    for (int codigo : {3, 4, 5, 6, 7, 8, 9, 10, 25}) {
        const auto f = Filas(
            db, QStringLiteral("SELECT [TXT_CAS], [TXT_EUS] FROM [MENSAJES] WHERE [OBJETO] = 'PAN' AND [CODIGO] = ?"),
            {codigo});
        if (f.isEmpty() || f[0][0].trimmed().isEmpty() || f[0][1].trimmed().isEmpty())
            faltas << QStringLiteral("MENSAJES PAN %1 no tiene sus dos textos").arg(codigo);
    }
}

QStringList FaltasPersonasListas(const QString& fichero)
{
    // Opened shared and read-only, so the rules can run on the installed database without altering
    // it. The engine is declared before the database and therefore outlives it. The four checks
    // append to one list, in an order the expected texts of the second test depend on.
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(fichero, false, true);
    QStringList faltas;
    vinculosDePersonas(*db, faltas);
    titulosDePantallas(*db, faltas);
    listasGuardadas(*db, faltas);
    mensajesDeLista(*db, faltas);
    return faltas;
}

QString Ded12()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("_DA/DED12.MDB"));
}

TEST(BasesPersonasListas, Ded12TieneLoQueUsanLasPersonasYLaListaDeDocumentos)
{
    // The faults are joined one to a line, so a failing run shows all of them and not just the
    // first.
    const QStringList faltas = FaltasPersonasListas(Ded12());
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

// Proves that the rules do detect faults: damages a copy and expects exactly the faults sown, in
// order. A rule that stopped noticing its fault, or that reported one twice, would break the
// comparison.
TEST(BasesPersonasListas, LasReglasSenalanLasFaltasSembradas)
{
    testing_support::ScratchDir dir;
    const QString copia = dir.file(QStringLiteral("DED12.MDB"));
    ASSERT_TRUE(QFile::copy(Ded12(), copia));
    // QFile::copy carries the permissions over, so a copy of a read-only file has to be made
    // writable before it is opened for changes.
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    {
        // The inner block destroys the database and the engine before the rules open the same file
        // again.
        dao::DBEngine engine;
        auto db = engine.OpenDatabase(copia, false, false);
        // The first two statements work as a pair: box 19 loses its row and box 9 takes the
        // property that box showed. CONT_REP_CPO is thus still bound once on the screen, only in
        // the wrong box, which a check of mere presence would miss.
        for (const char* s : {
                 "DELETE FROM [INTERFACES_PAN] WHERE [PANTALLA] = 'F_REQ_PERSONAS' AND [PROPIEDAD] = 'CONT_REP_CPO' "
                 "AND [INDICE] = 19",
                 "UPDATE [INTERFACES_PAN] SET [PROPIEDAD] = 'CONT_REP_CPO' WHERE [PANTALLA] = 'F_REQ_PERSONAS' AND "
                 "[PROPIEDAD] = 'CONT_CON_CPO'",
                 "DELETE FROM [INTERFACES_PAN] WHERE [PANTALLA] = 'F_RECU_PERSONAS' AND [INDICE] = 2",
                 "INSERT INTO [INTERFACES_PAN] ([PANTALLA], [OBJETO], [PROPIEDAD], [CONTROL], [INDICE]) VALUES "
                 "('F_REC_PERSONAS', 'RECTIFICACION', 'RECT_CON_ALEG', 'txt', 30)",
                 "UPDATE [DEFINICIONES_PAN] SET [DES_EUS] = '' WHERE [PANTALLA] = 'F_LISTA' AND [CONTROL] = 'cmd' AND "
                 "[INDICE] = 2",
                 "DELETE FROM [DEFINICIONES_PAN] WHERE [PANTALLA] = 'F_RECU_PERSONAS' AND [CONTROL] = 'lbl' AND "
                 "[INDICE] = 20",
                 "UPDATE [OBJETOS] SET [TIPO] = 'STR' WHERE [OBJETO] = 'LST_RECT' AND [ORDEN] = 7",
                 "UPDATE [OBJETOS] SET [NUM] = 30 WHERE [OBJETO] = 'LST_RECU' AND [ORDEN] = 6",
                 "UPDATE [INTERFACES_BAS] SET [CAMPO] = 'NIF_CONTRIBUYENTE' WHERE [CONEXION] = 'LISTA_RECURSO' AND "
                 "[PROPIEDAD] = 'NIF'",
                 "DELETE FROM [INTERFACES_BAS] WHERE [CONEXION] = 'LISTA_REQUERIMIENTO' AND [PROPIEDAD] = 'MODELO'",
                 "DELETE FROM [MENSAJES] WHERE [OBJETO] = 'PAN' AND [CODIGO] = 25",
             })
            db->Execute(U(s));
        db->Close();
    }
    // The faults come in the order of the checks, not of the statements above: F_RECU_PERSONAS
    // precedes F_LISTA in the captions, and the connection of LST_REQ precedes the properties of
    // LST_RECT because each list is checked whole before the next. Within a screen, faults of
    // existing rows come before unbound boxes.
    EXPECT_EQ(FaltasPersonasListas(copia),
              (QStringList{
                  "INTERFACES_PAN F_REQ_PERSONAS txt(9): muestra CONTESTACION.CONT_REP_CPO, ha de mostrar "
                  "CONTESTACION.CONT_CON_CPO",
                  "INTERFACES_PAN F_REQ_PERSONAS: ninguna fila vincula txt(19) con CONT_REP_CPO",
                  "INTERFACES_PAN F_REC_PERSONAS txt(30): el formulario no tiene esa caja",
                  "INTERFACES_PAN F_RECU_PERSONAS: ninguna fila vincula txt(2) con RECU_REC_DIGCON",
                  "DEFINICIONES_PAN F_RECU_PERSONAS lbl(20) no tiene sus dos títulos",
                  "DEFINICIONES_PAN F_LISTA cmd(2) no tiene sus dos títulos",
                  "INTERFACES_BAS LISTA_REQUERIMIENTO: no lee la propiedad LST_REQ.MODELO",
                  "OBJETOS LST_RECT: la propiedad 7 (NUMERO) y SECUENCIA han de ser números enteros",
                  "OBJETOS LST_RECU: las propiedades 5 y 6 no son el mismo valor en dos lenguas",
                  "INTERFACES_BAS LISTA_RECURSO: NIF ha de leerse de la columna NIF",
                  "MENSAJES PAN 25 no tiene sus dos textos",
              }));
}

} // namespace reglas_doc_per
