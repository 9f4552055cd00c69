// The printed forms of the print job: the properties gathered into one page's print values have
// distinct counters (a repeat loses a value after an "Obtener MAC" box), every value a page of
// document "349" prints is a print counter of one of that page's objects, the print counters are
// registered in BaseDatos/CONTADORES.tsv, and the pages' progress and warning messages are there in
// both languages. Each rule is shown to name a seeded defect.
#include "BaseDatos/FilasTexto.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/QStringPrinter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace reglas_impresos {

// The objects whose values one page gathers, by page of document "349".
struct PaginaObjetos {
    const char* pagina;
    QStringList objetos;
};

// The order of objects inside a page matters: Contadores reads them in this order, so when two
// share a counter the earlier object keeps it and the later one is reported. Pages 34901 and 34902
// list the same objects in the same order, which lets FaltasPaginas treat them as one set.
const QList<PaginaObjetos>& Paginas()
{
    static const QList<PaginaObjetos> paginas{
        {"34901", {"PRESENTADOR", "DECLARANTE", "DEC349", "PDF349"}},
        {"34902", {"PRESENTADOR", "DECLARANTE", "DEC349", "PDF349"}},
        {"34911", {"PRESENTADOR", "DEC349"}},
        {"34904", {"ETIQUETA"}},
    };
    return paginas;
}

// Invalid and null values both become an empty text; anything else is trimmed and uppercased.
// Comparisons against its result therefore need uppercase literals.
QString Texto(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed().toUpper() : QString();
}

// The print counters of the objects, "OBJETO.CAMPO" by counter; a counter two of them give is a fault.
QHash<int, QString> Contadores(dao::Database& db, const QStringList& objetos, QStringList& faltas)
{
    QHash<int, QString> contadores;
    for (const QString& objeto : objetos) {
        // The query uppercases the stored name but not the parameter, so the names in Paginas()
        // have to be in capitals. Ordering by [ORDEN] and then [CAMPO] settles which of two fields
        // in one object is met first, and so which one the fault names as the repeat.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT [CAMPO], [CONTADOR] FROM [MI_OBJETOS] WHERE UCASE([OBJETO]) "
                                                  "= ? ORDER BY [ORDEN], [CAMPO]"),
                                   QVariantList{objeto}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            // A null counter converts to 0, so fields with no counter and fields with a zero or
            // negative one are left out. Several of them in one object are not a repeat.
            const int contador = rs->Value(1).toInt();
            if (contador <= 0)
                continue;
            const QString nombre = objeto + QLatin1Char('.') + Texto(rs->Value(0));
            // The first holder stays in the map and the repeat is only reported. With
            // DEC349.VERSION set to 5, PRESENTADOR.NIF_PRESENTADOR already holds 5, so the message
            // reads "K_5 de DEC349.VERSION repite el de PRESENTADOR.NIF_PRESENTADOR".
            if (contadores.contains(contador))
                faltas << QStringLiteral("%1: K_%2 de %3 repite el de %4")
                              .arg(objetos.join(QLatin1Char('+')))
                              .arg(contador)
                              .arg(nombre, contadores.value(contador));
            else
                contadores.insert(contador, nombre);
        }
    }
    return contadores;
}

// Makes two checks per page: that its objects give distinct counters, and that its printed rows
// use only those counters. The map from Contadores serves both.
QStringList FaltasPaginas(dao::Database& db)
{
    QStringList faltas;
    QSet<QString> vistas;
    for (const PaginaObjetos& p : Paginas()) {
        const QString conjunto = p.objetos.join(QLatin1Char('+'));
        // Repeats go to a list of their own because the map is rebuilt for every page, while the
        // faults of one set of objects must be reported once. The set shared by 34901 and 34902
        // adds its repeats on the first page only.
        QStringList repetidos;
        const QHash<int, QString> contadores = Contadores(db, p.objetos, repetidos);
        if (!vistas.contains(conjunto))
            faltas << repetidos;
        vistas.insert(conjunto);
        auto rs =
            db.OpenRecordset(QStringLiteral("SELECT [ORDEN], [TIPO], [CONTADOR] FROM [MI_DEFIMP_CAMPOS] WHERE "
                                            "[DOCUMENTO] = '349' AND [PAGINA] = ? ORDER BY [ORDEN]"),
                             QVariantList{QString::fromLatin1(p.pagina)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        // Without this, a page with no rows would skip the loop below and pass unnoticed.
        if (rs->Eof())
            faltas << QStringLiteral("MI_DEFIMP_CAMPOS no tiene la página %1").arg(QString::fromLatin1(p.pagina));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString tipo = Texto(rs->Value(1));
            // Only these three types are checked against the counters; rows of other types are
            // passed over whatever their counter holds.
            if (tipo != QLatin1String("TEXTO") && tipo != QLatin1String("MARCA") && tipo != QLatin1String("IMAGEN"))
                continue;
            const int contador = rs->Value(2).toInt();
            // Contadores keeps positive counters only, so a row of these types with a null or zero
            // counter is reported here too, as K_0.
            if (!contadores.contains(contador))
                faltas << QStringLiteral("349/%1 #%2: K_%3 no es de %4")
                              .arg(QString::fromLatin1(p.pagina), rs->Value(0).toString())
                              .arg(contador)
                              .arg(conjunto);
        }
    }
    return faltas;
}

// The print counters (from 100 on) of MI_OBJETOS against the rows "IMP" of the registry.
QStringList FaltasRegistro(dao::Database& db, const QString& registro)
{
    QFile f(registro);
    // An unreadable registry gives this single fault and ends the check; going on with no rows
    // would report every print counter as unregistered.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("No se puede leer %1").arg(registro)};
    const basedatos::TablaTexto t = basedatos::LeerFilas(f.readAll());
    const int contador = int(t.columnas.indexOf(QStringLiteral("CONTADOR")));
    const int tipo = int(t.columnas.indexOf(QStringLiteral("REGISTRO")));
    QSet<int> impresion;
    QStringList faltas;
    for (const basedatos::FilaTexto& fila : t.filas) {
        if (fila.celdas.value(tipo).value_or(QString()).trimmed() != QLatin1String("IMP"))
            continue;
        // A cell that is absent or not a number reads as 0, so the limit of 100 below catches it
        // as well.
        const int c = fila.celdas.value(contador).value_or(QString()).toInt();
        if (c < 100)
            faltas << QStringLiteral("El contador de impresión %1 es menor que 100").arg(c);
        impresion.insert(c);
    }
    // The comparison runs one way: each counter from 100 up in MI_OBJETOS needs an IMP row, but an
    // IMP row whose counter no object uses is not a fault.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [CONTADOR] FROM [MI_OBJETOS] WHERE [CONTADOR] "
                                              ">= 100 ORDER BY [OBJETO], [ORDEN]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        if (!impresion.contains(rs->Value(2).toInt()))
            faltas << QStringLiteral("MI_OBJETOS %1.%2: el contador %3 no está en el registro")
                          .arg(Texto(rs->Value(0)), Texto(rs->Value(1)))
                          .arg(rs->Value(2).toInt());
    return faltas;
}

QStringList FaltasMensajes(dao::Database& db)
{
    QStringList faltas;
    const QList<std::pair<const char*, const char*>> mensajes{{"401", "MEN"}, {"402", "MEN"}, {"403", "MEN"},
                                                              {"404", "MEN"}, {"406", "MEN"}, {"407", "AVI"}};
    // Code and type must both match, so a message stored under the right code with another type
    // counts as absent. A row that exists still fails if either language is null or blank.
    for (const auto& [codigo, tipo] : mensajes) {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT [DES_CAS], [DES_EUS] FROM [MI_MENSAJES] WHERE [CODIGO] = ? AND [TIPO] = ?"),
            QVariantList{QString::fromLatin1(codigo), QString::fromLatin1(tipo)}, dao::dbOpenSnapshot,
            dao::dbForwardOnly);
        if (rs->Eof())
            faltas << QStringLiteral("MI_MENSAJES no tiene %1 %2")
                          .arg(QString::fromLatin1(codigo), QString::fromLatin1(tipo));
        else if (Texto(rs->Value(0)).isEmpty() || Texto(rs->Value(1)).isEmpty())
            faltas
                << QStringLiteral("MI_MENSAJES %1 no tiene texto en los dos idiomas").arg(QString::fromLatin1(codigo));
    }
    return faltas;
}

// All three checks run whatever the earlier ones find, so one run lists every fault together.
QStringList Faltas(dao::Database& db, const QString& registro)
{
    return FaltasPaginas(db) + FaltasRegistro(db, registro) + FaltasMensajes(db);
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

QString Registro()
{
    return QDir(testing_support::SourceDir()).filePath(QStringLiteral("BaseDatos/CONTADORES.tsv"));
}

} // namespace reglas_impresos

// The last argument opens the reference database read-only. The joined list of faults is printed
// on failure, one per line.
TEST(BaseReferencia, LasPaginasImpresasLeenContadoresDeSusObjetosSinRepetir)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(reglas_impresos::Referencia(), false, true);
    const QStringList faltas = reglas_impresos::Faltas(*db, reglas_impresos::Registro());
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLosContadoresRepetidosOAjenosDeLasPaginasImpresas)
{
    testing_support::ScratchDir dir;
    // The seeded defects are written to this copy, so the reference database stays as it was for
    // other tests.
    const QString copia = testing_support::WritableCopy(reglas_impresos::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    // A registry without the labels' seal.
    QFile origen(reglas_impresos::Registro());
    ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
    QByteArray filas = origen.readAll();
    const int inicio = int(filas.indexOf("\n132\tIMP\t"));
    ASSERT_GT(inicio, 0);
    // The match starts at the line break before the row, so the row begins at inicio + 1 and the
    // length takes in its own line break. If inicio were 10 and the next break at 20, positions 11
    // to 20 would go, leaving the previous row's break in place.
    filas.remove(inicio + 1, filas.indexOf('\n', inicio + 1) - inicio);
    const QString registro = dir.file(QStringLiteral("CONTADORES.tsv"));
    QFile destino(registro);
    ASSERT_TRUE(destino.open(QIODevice::WriteOnly));
    ASSERT_EQ(destino.write(filas), filas.size());
    // Closing flushes the bytes to disk before FaltasRegistro opens the same path.
    destino.close();

    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // One repeat in each page's collection, a printed counter of no object, a missing message.
    db->Execute(QStringLiteral("UPDATE [MI_OBJETOS] SET [CONTADOR] = 28 WHERE [OBJETO] = 'PDF349' AND "
                               "[CAMPO] = 'PDF_BMP_08'"));
    // DEC349 belongs to two sets of objects, so this one change is expected twice, once under each
    // set's name.
    db->Execute(QStringLiteral("UPDATE [MI_OBJETOS] SET [CONTADOR] = 5 WHERE [OBJETO] = 'DEC349' AND [CAMPO] = "
                               "'VERSION'"));
    db->Execute(QStringLiteral("UPDATE [MI_OBJETOS] SET [CONTADOR] = 131 WHERE [OBJETO] = 'ETIQUETA' AND [CAMPO] = "
                               "'NIF_ETIQUETA'"));
    db->Execute(QStringLiteral("UPDATE [MI_DEFIMP_CAMPOS] SET [CONTADOR] = 46 WHERE [DOCUMENTO] = '349' AND "
                               "[PAGINA] = '34902' AND [TIPO] = 'IMAGEN' AND [CONTADOR] = 152"));
    db->Execute(QStringLiteral("DELETE FROM [MI_MENSAJES] WHERE [CODIGO] = '407'"));
    const QStringList faltas = reglas_impresos::Faltas(*db, registro);
    // These are fragments to search for, not the full list, so further faults caused by the same
    // changes do not fail the test. The K_46 fragment leaves out the page and row number, and the
    // page is checked at the end.
    const QStringList esperadas{
        "PRESENTADOR+DECLARANTE+DEC349+PDF349: K_5 de DEC349.VERSION repite el de PRESENTADOR.NIF_PRESENTADOR",
        "PRESENTADOR+DECLARANTE+DEC349+PDF349: K_28 de PDF349.PDF_BMP_08 repite el de DECLARANTE.NIF_DECLARANTE",
        ": K_46 no es de PRESENTADOR+DECLARANTE+DEC349+PDF349",
        "PRESENTADOR+DEC349: K_5 de DEC349.VERSION repite el de PRESENTADOR.NIF_PRESENTADOR",
        "ETIQUETA: K_131 de ETIQUETA.NIF_ETIQUETA repite el de ETIQUETA.LITERAL_PERIODO",
        "MI_OBJETOS ETIQUETA.SELLO_ELECTRONICO: el contador 132 no está en el registro",
        "MI_MENSAJES no tiene 407 AVI",
    };
    for (const QString& esperada : esperadas) {
        // Exactly one match also proves that a shared set is reported once: the first two
        // fragments would appear twice if 34901 and 34902 both added their repeats.
        EXPECT_EQ(faltas.filter(esperada).size(), 1) << qPrintable(esperada) << "\n"
                                                     << qPrintable(faltas.join(QLatin1Char('\n')));
    }
    // value(0) gives an empty text when nothing matches, so the check fails instead of reading
    // past the end of the list.
    EXPECT_TRUE(faltas.filter(QStringLiteral(": K_46 ")).value(0).startsWith(QStringLiteral("349/34902 #")));
}
