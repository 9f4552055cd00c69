// The attached documents' print definitions in DED12.MDB: the general rules of every print definition
// (over the picture folder _DA/_WMF) and the rules of their lists and counters; each rule shown to
// name a seeded defect.
#include "dao/Dao.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_impresion {
// Checks that the lists, pages and counters used by the documents' print definitions refer to
// things that exist. FaltasDeListas first loads pages, object counters and lists into lookup
// tables keyed by Clave, then goes through the print fields and the lists, looking up each
// reference and collecting a message for each broken rule. One test joins its faults with those of
// FaltasDeImpresion and expects none from the program's database. The other seeds several defects
// in a writable copy and expects an exact, ordered list of messages.
QStringList FaltasDeImpresion(dao::Database& db, const QString& carpetaImagenes);
}

namespace reglas_doc_pag {

// Null, empty and blank cells all come out as an empty string, so callers treat them alike as "not
// given".
QString Txt(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

// The object whose properties give a document's print values.
const QHash<QString, QString> kObjetoDocumento = {
    {"REQ", "CONTESTACION"}, {"REC", "RECTIFICACION"}, {"REP", "RECURSO"}};

// Listas fills this by position, so the order of the members matters: the strings come first and
// lineasAnexo last.
struct ListaDef {
    QString documento, pagina, id, paginaAnexo;
    qlonglong lineasAnexo = 0;
    QString Nombre() const { return QStringLiteral("MI_DEFIMP_LISTAS %1/%2 %3").arg(documento, pagina, id); }
};

QList<ListaDef> Listas(dao::Database& db)
{
    QList<ListaDef> listas;
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT [DOCUMENTO], [PAGINA], [ID_LISTA], [LINEAS_ANEXO], [PAGINA_ANEXO] "
                                        "FROM [MI_DEFIMP_LISTAS] ORDER BY [DOCUMENTO], [PAGINA], [ID_LISTA]"),
                         dao::dbOpenSnapshot, dao::dbForwardOnly);
    // The last two values are taken crosswise, column 4 before column 3, because the query returns
    // LINEAS_ANEXO before PAGINA_ANEXO while the struct holds them the other way round. A Null
    // LINEAS_ANEXO becomes 0 and is later reported as less than 1.
    for (; !rs->Eof(); rs->MoveNext())
        listas << ListaDef{Txt(rs->Value(0)), Txt(rs->Value(1)), Txt(rs->Value(2)), Txt(rs->Value(4)),
                           rs->Value(3).isNull() ? 0 : rs->Value(3).toLongLong()};
    return listas;
}

// Builds one lookup key for pages and lists, ignoring case. A page leaves the third part empty,
// giving "REQ/REQ01/", and a list fills it, giving "REQ/REQ01/ALEGACIONES". Writing and looking up
// must both go through here or the keys will not match.
QString Clave(const QString& a, const QString& b, const QString& c = QString())
{
    return (a + QLatin1Char('/') + b + QLatin1Char('/') + c).toUpper();
}

// Faults come out in a fixed sequence: pages, then print fields, then lists, each in the order of
// its query. The lookup tables have to be complete before the references are tested, since a list
// may name a page that sorts after its own.
QStringList FaltasDeListas(dao::Database& db)
{
    QStringList faltas;
    // Pages and their ANEXO.
    QHash<QString, QString> anexoDe; // DOC/PAGINA/ -> ANEXO
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [DOCUMENTO], [PAGINA], [ANEXO] FROM [MI_DEFIMP_PAGINAS] "
                                              "ORDER BY [DOCUMENTO], [PAGINA]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString anexo = Txt(rs->Value(2));
        // Stored even when the value is wrong, so a bad page also affects the lists that continue
        // on it. With ANEXO 'X' on REQ02, the page is reported here and both lists of REQ01 are
        // reported further down.
        anexoDe.insert(Clave(Txt(rs->Value(0)), Txt(rs->Value(1))), anexo);
        if (anexo != QLatin1String("N") && anexo != QLatin1String("S"))
            faltas << QStringLiteral("MI_DEFIMP_PAGINAS %1/%2: ANEXO '%3' no es N ni S")
                          .arg(Txt(rs->Value(0)), Txt(rs->Value(1)), anexo);
    }
    // Counters of the documents' objects.
    QHash<QString, QSet<qlonglong>> contadores; // object in capitals -> counters
    rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CONTADOR] FROM [OBJETOS]"), dao::dbOpenSnapshot,
                          dao::dbForwardOnly);
    // Null and 0 both mean no counter, so neither enters the set; the field check below skips them
    // in the same way.
    for (; !rs->Eof(); rs->MoveNext())
        if (!rs->Value(1).isNull() && rs->Value(1).toLongLong() != 0)
            contadores[Txt(rs->Value(0)).toUpper()].insert(rs->Value(1).toLongLong());

    const QList<ListaDef> listas = Listas(db);
    QHash<QString, ListaDef> listaDe; // DOC/PAGINA/ID -> list
    // Lists of all documents are loaded before any field is examined, so the checks below need no
    // further queries.
    for (const ListaDef& l : listas)
        listaDe.insert(Clave(l.documento, l.pagina, l.id), l);

    rs = db.OpenRecordset(QStringLiteral("SELECT [DOCUMENTO], [PAGINA], [ORDEN], [TIPO], [CONTADOR], [LONGITUD], "
                                         "[ID_LISTA] FROM [MI_DEFIMP_CAMPOS] ORDER BY [DOCUMENTO], [PAGINA], [ORDEN]"),
                          dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString doc = Txt(rs->Value(0)), pagina = Txt(rs->Value(1)), tipo = Txt(rs->Value(3)).toUpper();
        const QString nombre = QStringLiteral("MI_DEFIMP_CAMPOS %1/%2 #%3").arg(doc, pagina, Txt(rs->Value(2)));
        const qlonglong contador = rs->Value(4).isNull() ? 0 : rs->Value(4).toLongLong();
        // A document that is not in kObjetoDocumento gives an empty object name here, and the
        // message then speaks of "un objeto de documento" instead.
        const QString objeto = kObjetoDocumento.value(doc.toUpper());
        if (contador != 0 && !contadores.value(objeto).contains(contador))
            faltas << QStringLiteral("%1: el contador %2 no es de ninguna propiedad de %3")
                          .arg(nombre)
                          .arg(contador)
                          .arg(objeto.isEmpty() ? QStringLiteral("un objeto de documento") : objeto);
        const QString lista = Txt(rs->Value(6));
        // The key includes the field's own page, so a list defined only on another page of the
        // same document is a fault. This holds for a field of any TIPO; having no list at all is a
        // fault only for a DETALLE.
        if (!lista.isEmpty() && !listaDe.contains(Clave(doc, pagina, lista)))
            faltas << QStringLiteral("%1: la lista %2 no es de su página").arg(nombre, lista);
        if (tipo == QLatin1String("DETALLE")) {
            if (lista.isEmpty())
                faltas << QStringLiteral("%1: un DETALLE ha de ser de una lista").arg(nombre);
            if (rs->Value(5).isNull() || rs->Value(5).toLongLong() < 1)
                faltas << QStringLiteral("%1: un DETALLE necesita una LONGITUD de 1 o más").arg(nombre);
        }
    }
    for (const ListaDef& l : listas) {
        // Tested before the early exit below, so a list needs a positive LINEAS_ANEXO even when it
        // names no annex page.
        if (l.lineasAnexo < 1)
            faltas << QStringLiteral("%1: LINEAS_ANEXO ha de ser 1 o más").arg(l.Nombre());
        // No annex page is a valid choice, so nothing more is checked.
        if (l.paginaAnexo.isEmpty())
            continue;
        // A page that does not exist looks up as an empty string, so it gets the same message as
        // one whose ANEXO is not S. The key uses the list's own document, which rules out pages of
        // another. REC01 continuing on itself fails here because its ANEXO is N, and the test for
        // the list is then not reached.
        if (anexoDe.value(Clave(l.documento, l.paginaAnexo)) != QLatin1String("S"))
            faltas << QStringLiteral("%1: la página anexa %2 no es una página S del documento")
                          .arg(l.Nombre(), l.paginaAnexo);
        else if (!listaDe.contains(Clave(l.documento, l.paginaAnexo, l.id)))
            faltas << QStringLiteral("%1: la página anexa %2 no tiene la lista").arg(l.Nombre(), l.paginaAnexo);
    }
    return faltas;
}

QString DefinicionesDocumentos()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("_DA/DED12.MDB"));
}

TEST(DefinicionesImpresionDocumentos, CumplenLasReglasDeImpresionYDeListas)
{
    const QString imagenes = QDir(testing_support::ProgramDir()).filePath(QStringLiteral("_DA/_WMF"));
    // Stops early with a plain cause, before a wrong folder can show up as faults in the
    // definitions.
    ASSERT_TRUE(QFileInfo(imagenes).isDir());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(DefinicionesDocumentos(), false, true);
    QStringList faltas = reglas_impresion::FaltasDeImpresion(*db, imagenes);
    faltas << FaltasDeListas(*db);
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
    // Every document has a normal page with the lists of both texts.
    for (const char* documento : {"REQ", "REC", "REP"}) {
        // The join counts only lists on pages with ANEXO 'N', so the copies of the same lists on
        // annex pages do not raise the total above 2.
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [MI_DEFIMP_LISTAS] L INNER JOIN "
                                             "[MI_DEFIMP_PAGINAS] P ON P.[DOCUMENTO] = L.[DOCUMENTO] AND "
                                             "P.[PAGINA] = L.[PAGINA] WHERE L.[DOCUMENTO] = ? AND P.[ANEXO] = 'N'"),
                              {QString::fromLatin1(documento)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        EXPECT_EQ(rs->Value(0).toInt(), 2) << documento;
    }
}

TEST(DefinicionesImpresionDocumentos, LasReglasSenalanCadaFaltaSembrada)
{
    testing_support::ScratchDir dir;
    const QString copia = dir.file(QStringLiteral("DED12.MDB"));
    ASSERT_TRUE(QFile::copy(DefinicionesDocumentos(), copia));
    // QFile::copy carries over the source's permissions, so the copy of a read-only file would
    // otherwise refuse the updates below.
    QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // All the defects go into the same copy, and some cause more than one fault: seven statements
    // lead to ten messages. Deleting the DOCUMENTACION list of REP02, for instance, is reported
    // both by the field that uses it and by the list of REP01 that continues there.
    for (const char* s : {
             // A DETALLE of width 0.
             "UPDATE [MI_DEFIMP_CAMPOS] SET [LONGITUD] = 0 WHERE [DOCUMENTO] = 'REQ' AND [PAGINA] = 'REQ02' "
             "AND [TIPO] = 'DETALLE' AND [ID_LISTA] = 'ALEGACIONES'",
             // A list going on to a normal page.
             "UPDATE [MI_DEFIMP_LISTAS] SET [PAGINA_ANEXO] = 'REC01' WHERE [DOCUMENTO] = 'REC' AND [PAGINA] = 'REC01' "
             "AND [ID_LISTA] = 'ALEGACIONES'",
             // An annex page without the list.
             "DELETE FROM [MI_DEFIMP_LISTAS] WHERE [DOCUMENTO] = 'REP' AND [PAGINA] = 'REP02' AND [ID_LISTA] = "
             "'DOCUMENTACION'",
             // No rows a sheet.
             "UPDATE [MI_DEFIMP_LISTAS] SET [LINEAS_ANEXO] = 0 WHERE [DOCUMENTO] = 'REQ' AND [PAGINA] = 'REQ01' AND "
             "[ID_LISTA] = 'DOCUMENTACION'",
             // A page neither normal nor annex.
             "UPDATE [MI_DEFIMP_PAGINAS] SET [ANEXO] = 'X' WHERE [DOCUMENTO] = 'REQ' AND [PAGINA] = 'REQ02'",
             // A counter of no property of the document's object, and a list of another page.
             "UPDATE [MI_DEFIMP_CAMPOS] SET [CONTADOR] = 999 WHERE [DOCUMENTO] = 'REC' AND [PAGINA] = 'REC01' AND "
             "[ORDEN] = 3",
             "UPDATE [MI_DEFIMP_CAMPOS] SET [ID_LISTA] = 'OTRA' WHERE [DOCUMENTO] = 'REP' AND [PAGINA] = 'REP01' AND "
             "[ORDEN] = 3",
         })
        db->Execute(QString::fromUtf8(s));
    const QStringList faltas = FaltasDeListas(*db);
    // The order follows the rules' passes and their sorting, so REC comes before REP and REQ
    // within each table. REQ01 DOCUMENTACION appears twice, once for its LINEAS_ANEXO of 0 and
    // once for the 'X' on its annex page.
    EXPECT_EQ(faltas,
              (QStringList{
                  "MI_DEFIMP_PAGINAS REQ/REQ02: ANEXO 'X' no es N ni S",
                  "MI_DEFIMP_CAMPOS REC/REC01 #3: el contador 999 no es de ninguna propiedad de RECTIFICACION",
                  "MI_DEFIMP_CAMPOS REP/REP01 #3: la lista OTRA no es de su página",
                  "MI_DEFIMP_CAMPOS REP/REP02 #5: la lista DOCUMENTACION no es de su página",
                  "MI_DEFIMP_CAMPOS REQ/REQ02 #3: un DETALLE necesita una LONGITUD de 1 o más",
                  "MI_DEFIMP_LISTAS REC/REC01 ALEGACIONES: la página anexa REC01 no es una página S del documento",
                  "MI_DEFIMP_LISTAS REP/REP01 DOCUMENTACION: la página anexa REP02 no tiene la lista",
                  "MI_DEFIMP_LISTAS REQ/REQ01 ALEGACIONES: la página anexa REQ02 no es una página S del documento",
                  "MI_DEFIMP_LISTAS REQ/REQ01 DOCUMENTACION: LINEAS_ANEXO ha de ser 1 o más",
                  "MI_DEFIMP_LISTAS REQ/REQ01 DOCUMENTACION: la página anexa REQ02 no es una página S del documento",
              }))
        << qPrintable(faltas.join(QLatin1Char('\n')));
}

} // namespace reglas_doc_pag
