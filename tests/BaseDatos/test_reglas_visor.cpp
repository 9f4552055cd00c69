// The declaration-file viewer's tables of the reference database: its record types are record formats
// whose content field exists, hang from "RAIZ" without a cycle and include the unidentified records'
// type "9"; every message the viewer uses is there in both languages; the viewer types of the record
// formats hold only the words the viewer's listing knows.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every message code the viewer's window and record grid use.
const char* const kMensajesVisor[] = {
    "M_FRM_ARCHIVOS", "M_LBLBUSCAR",     "M_LBLMOSTRAR", "M_LBLSALIR",         "M_LBLIMPRIMIR", "M_TIPO_INT",
    "M_TIPO_DIS",     "M_CONFIGURACION", "M_CANCELAR",   "M_VACIADO_PANTALLA", "M_ESPERE",      "M_ERR_TREE",
    "M_FRM_DATOF",    "M_FRM_DATOF_LBL", "M_ERR_ZIP",    "M_ERR_ZIP_TAMANO",
};

// The words a field's viewer type may hold.
const char* const kTiposVisor[] = {"IMPORTE", "NUMERO", "CODIGO_DER", "CODIGO_IZQ", "NUMERO_CERO", "FILLER", "OCULTO"};

// Returns a row as one string with its values joined by tabs. Callers split it again and index the
// parts by column position, which works because a null becomes an empty part instead of
// disappearing. A value that held a tab itself would shift the columns after it.
QStringList Filas(dao::Database& db, const QString& sql)
{
    QStringList filas;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList valores;
        for (int i = 0; i < rs->FieldCount(); ++i)
            valores << (rs->Value(i).isNull() ? QString() : rs->Value(i).toString());
        filas << valores.join(QLatin1Char('\t'));
    }
    return filas;
}

// The faults of the viewer's tables in the database.
QStringList FaltasVisor(dao::Database& db)
{
    QStringList faltas;
    QHash<QString, QSet<QString>> campos; // format -> its field names
    for (const QString& f : Filas(db, QStringLiteral("SELECT [TIPO_REG], [NOMBRE] FROM [MI_FORMATO_ENTRADA]"))) {
        const QStringList v = f.split(QLatin1Char('\t'));
        // The subscript creates the set on the first field of a format, so a record type is a key
        // here exactly when it has at least one row.
        campos[v[0]].insert(v[1]);
    }
    QSet<QString> conocidas;
    for (const char* palabra : kTiposVisor)
        conocidas.insert(QString::fromLatin1(palabra));
    for (const QString& f :
         Filas(db, QStringLiteral("SELECT [TIPO_REG], [NOMBRE], [TIPO_VISOR] FROM [MI_FORMATO_ENTRADA]"))) {
        const QStringList v = f.split(QLatin1Char('\t'));
        // The value is a comma-separated list. 'IMPORTE, MONEDA,' splits into IMPORTE, MONEDA with
        // a leading space, and an empty part: the first is known, the last is skipped and MONEDA
        // is the fault. An empty value passes. The comparison respects case, so 'numero' is not
        // NUMERO.
        for (const QString& palabra : v[2].split(QLatin1Char(','))) {
            if (!palabra.trimmed().isEmpty() && !conocidas.contains(palabra.trimmed()))
                faltas << QStringLiteral("el tipo de visor '%1' del campo %2 del formato %3 no es una palabra conocida")
                              .arg(v[2], v[1], v[0]);
        }
    }
    // The parents of a type are kept separately for collective and individual files, since the two
    // hierarchies may differ and are walked one at a time.
    struct Tipo {
        QString colectiva, individual, campo, cas, eus;
    };
    // The types are loaded completely before the checks, because a parent may be stored after its
    // child.
    QHash<QString, Tipo> tipos;
    for (const QString& f : Filas(db, QStringLiteral("SELECT [TIPO_REG], [PADRE_COLECTIVA], [PADRE_INDIVIDUAL], "
                                                     "[CAMPO_CONTENIDO], [DES_CAS], [DES_EUS] "
                                                     "FROM [VISOR_REGISTROS_TRATABLES]"))) {
        const QStringList v = f.split(QLatin1Char('\t'));
        tipos.insert(v[0], {v[1], v[2], v[3], v[4], v[5]});
    }
    for (auto it = tipos.cbegin(); it != tipos.cend(); ++it) {
        const QString& tipo = it.key();
        // A type without a format has no fields to look in, so the content field is only checked
        // when the format exists. The order also keeps the subscript below from adding an empty
        // format to the map.
        if (!campos.contains(tipo)) {
            faltas << QStringLiteral("el tipo %1 no es un formato de MI_FORMATO_ENTRADA").arg(tipo);
        } else if (!campos[tipo].contains(it->campo)) {
            faltas << QStringLiteral("el campo %1 del tipo %2 no es del formato").arg(it->campo, tipo);
        }
        if (it->cas.trimmed().isEmpty() || it->eus.trimmed().isEmpty())
            faltas << QStringLiteral("el tipo %1 no tiene descripción en los dos idiomas").arg(tipo);
        // Each parent chain ends at "RAIZ" through types only, without passing a type twice.
        for (const bool colectiva : {true, false}) {
            // The type itself counts as seen from the start, so a type that is its own parent is
            // caught at the first step.
            QSet<QString> vistos{tipo};
            QString padre = colectiva ? it->colectiva : it->individual;
            // With 0 under 6 and 6 under 0, the walk from 0 sees 6, returns to 0, finds it in the
            // set and stops; the walk from 6 does the same the other way round. Keeping the whole
            // path also ends walks that lead into a cycle not containing their starting type.
            while (padre != QLatin1String("RAIZ")) {
                // This must come before the subscripts at the end of the loop: they would insert
                // an unknown parent into the hash while the outer loop is iterating over it. An
                // empty parent is reported here as well.
                if (!tipos.contains(padre)) {
                    faltas << QStringLiteral("el padre '%1' del tipo %2 no es un tipo").arg(padre, tipo);
                    break;
                }
                if (vistos.contains(padre)) {
                    faltas << QStringLiteral("el tipo %1 está en un ciclo de padres").arg(tipo);
                    break;
                }
                vistos.insert(padre);
                padre = colectiva ? tipos[padre].colectiva : tipos[padre].individual;
            }
        }
    }
    // Checked on its own because the walks above only notice an absent type if another one names
    // it as parent.
    if (!tipos.contains(QStringLiteral("9")))
        faltas << QStringLiteral("el tipo 9 de los registros no identificados falta");
    QHash<QString, QString> mensajes;
    for (const QString& f : Filas(db, QStringLiteral("SELECT [TAG], [DES_CAS], [DES_EUS] FROM [VISOR_MENSAJES]"))) {
        const QStringList v = f.split(QLatin1Char('\t'));
        // A message lacking a text in one language is stored with an empty value, so the loop
        // below can tell it from a message that has no row at all.
        mensajes.insert(v[0], v[1].trimmed().isEmpty() || v[2].trimmed().isEmpty() ? QString() : v[0]);
    }
    for (const char* codigo : kMensajesVisor) {
        const QString c = QString::fromLatin1(codigo);
        if (!mensajes.contains(c))
            faltas << QStringLiteral("el mensaje %1 falta en VISOR_MENSAJES").arg(c);
        else if (mensajes[c].isEmpty())
            faltas << QStringLiteral("el mensaje %1 no está en los dos idiomas").arg(c);
    }
    // The type faults come out in hash order, which is not fixed, so sorting gives the list a
    // stable order.
    faltas.sort();
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

TEST(ReglasVisor, LaBaseDeReferenciaLasCumple)
{
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(Referencia(), false, true);
    // Comparing with an empty list, instead of testing isEmpty, makes the failure message show the
    // faults themselves.
    EXPECT_EQ(FaltasVisor(*db), QStringList());
}

TEST(ReglasVisor, SenalanLasFaltas)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    ASSERT_FALSE(copia.isEmpty());
    // The statements run before the copy is opened for checking, so that connection can be
    // read-only.
    testing_support::ExecuteIn(
        copia,
        {// a type that is no format, a content field its format lacks, a parent that is no type
         QStringLiteral("INSERT INTO [VISOR_REGISTROS_TRATABLES] VALUES ('7', 'X', 'RAIZ', 'N', 'NIF', 'a', 'b')"),
         QStringLiteral("UPDATE [VISOR_REGISTROS_TRATABLES] SET [CAMPO_CONTENIDO] = 'NADA' WHERE [TIPO_REG] = '2'"),
         // a cycle: 0 under 6 under 0 in collective files
         QStringLiteral("UPDATE [VISOR_REGISTROS_TRATABLES] SET [PADRE_COLECTIVA] = '6' WHERE [TIPO_REG] = '0'"),
         QStringLiteral("DELETE FROM [VISOR_REGISTROS_TRATABLES] WHERE [TIPO_REG] = '9'"),
         QStringLiteral("UPDATE [VISOR_MENSAJES] SET [DES_EUS] = NULL WHERE [TAG] = 'M_ESPERE'"),
         QStringLiteral("DELETE FROM [VISOR_MENSAJES] WHERE [TAG] = 'M_ERR_ZIP'"),
         // a word the listing does not know, after a known one; lower case is not known either
         QStringLiteral("UPDATE [MI_FORMATO_ENTRADA] SET [TIPO_VISOR] = 'IMPORTE, MONEDA,' "
                        "WHERE [TIPO_REG] = '2' AND [NOMBRE] = 'BASE_IMP'"),
         QStringLiteral("UPDATE [MI_FORMATO_ENTRADA] SET [TIPO_VISOR] = 'numero' "
                        "WHERE [TIPO_REG] = '1' AND [NOMBRE] = 'NUM_OPER_INTRA'")});
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, true);
    const QStringList faltas = FaltasVisor(*db);
    // Both 0 and 6 are expected, since the cycle is found from each of its members. The texts are
    // only the beginnings of the faults.
    for (const char* esperada : {"el tipo 7 no es un formato", "el campo NADA del tipo 2", "el padre 'X' del tipo 7",
                                 "el tipo 0 está en un ciclo", "el tipo 6 está en un ciclo", "el tipo 9 de los",
                                 "el mensaje M_ESPERE no está en los dos", "el mensaje M_ERR_ZIP falta",
                                 "el tipo de visor 'IMPORTE, MONEDA,' del campo BASE_IMP del formato 2",
                                 "el tipo de visor 'numero' del campo NUM_OPER_INTRA del formato 1"}) {
        const QString e = QString::fromUtf8(esperada);
        // Looks for the expected beginnings one by one, so further faults that follow from the
        // same changes, such as other types whose chain passes through an altered one, do not fail
        // the test.
        EXPECT_TRUE(std::any_of(faltas.cbegin(), faltas.cend(), [&](const QString& f) { return f.startsWith(e); }))
            << e.toStdString() << "\n"
            << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
