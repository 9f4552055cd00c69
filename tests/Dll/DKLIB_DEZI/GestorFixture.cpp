/*
 * Prepares the data that the manager tests run on and reads back what they leave. SetUp creates a
 * user database in the scratch folder and fills it with people, declarations, operations and
 * rectifications, keeping the paths in bd and ini. Nuevo copies those two paths into each manager,
 * so it depends on SetUp having run. Configuracion builds a separate small configuration database
 * in the same folder for tests that want their own columns and combos. Filas and Ini turn a
 * manager's list and the settings file into plain texts to compare.
 */
#include "GestorFixture.h"

#include "win/ProfileIni.h"

#include <QDir>

namespace dezi_test {

// The fields are pasted into SQL as text. Exercise and sequence go in without quotes and must
// therefore be numbers, while the period is quoted and can be 1T or 02. The extern declaration in
// the header is what makes this constant array visible to other sources.
const char* const kDeclaraciones[][5] = {
    {"11111111H", "ALFA SL", "2013", "1T", "1"},
    {"11111111H", "ALFA SL", "2012", "4T", "1"},
    {"22222222J", "BETA SA", "2013", "1T", "1"},
    {"33333333P", "O'BRIEN LTD", "2013", "02", "1"},
};

void GestorFixture::SetUp()
{
    bd = testing_support::FreshUserDatabase(dir, QStringLiteral("ZEZUVI12.MDB"));
    // Only the path is set here; SetUp writes nothing to it.
    ini = dir.file(QStringLiteral("DEKOR_2012.INI"));
    QStringList sql;
    QStringList personas;
    for (const auto& d : kDeclaraciones) {
        const QString nif = QString::fromUtf8(d[0]);
        // A person is inserted once however many declarations they have: 11111111H appears in two
        // rows but adds one person and one declarant, so four rows give three people.
        if (!personas.contains(nif)) {
            personas << nif;
            // Quotes in the name are doubled, so O'BRIEN LTD is written as 'O''BRIEN LTD'.
            sql << QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES ('%1', '%2')")
                       .arg(nif, QString::fromUtf8(d[1]).replace(QLatin1Char('\''), QStringLiteral("''")))
                << QStringLiteral("INSERT INTO [DECLARANTES] ([NIF]) VALUES ('%1')").arg(nif);
        }
        sql << QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) "
                              "VALUES ('%1', %2, '%3', %4)")
                   .arg(nif, QString::fromUtf8(d[2]), QString::fromUtf8(d[3]), QString::fromUtf8(d[4]));
    }
    // NIF, exercise, period and sequence of the first row of kDeclaraciones, as SQL values. They
    // must keep matching that row, or the operations and rectifications below would belong to no
    // declaration.
    const QString decl = QStringLiteral("'11111111H', 2013, '1T', 1");
    sql << QStringLiteral(
               "INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
               "[NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (%1, 'FR', '12345678901', 'E', 'DUPONT', 100)")
               .arg(decl)
        << QStringLiteral(
               "INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], [COD_PAIS], "
               "[NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (%1, 'DE', '123456789', 'A', 'MULLER', 50)")
               .arg(decl)
        << QStringLiteral(
               "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
               "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [BASE_DECL], "
               "[COD_PAIS_R], [NIF_COM_R], [CLAVE_R], [NOMBRE_R], [BASE_RECT]) VALUES "
               "(%1, 'FR', '12345678901', 'E', 2012, '4T', 'DUPONT', 10, 'FR', '12345678901', 'E', 'DUPONT', 20)")
               .arg(decl)
        << QStringLiteral(
               "INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
               "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], [BASE_DECL], "
               "[COD_PAIS_R], [NIF_COM_R], [CLAVE_R], [NOMBRE_R], [BASE_RECT]) VALUES "
               "(%1, 'DE', '999999999', 'A', 2012, '4T', 'MULLER', 10, 'DE', '123456789', 'A', 'MULLER', 10)")
               .arg(decl);
    // The list has each person and declarant ahead of their declarations, and the operations and
    // rectifications last, so a row comes after those it refers to.
    testing_support::ExecuteIn(bd, sql);
}

// The caller owns the manager. Each call makes a new one, but all of them share the test's
// database and settings file.
std::unique_ptr<DKLIB_DEZI_Formularios::clsGesPresentacion> GestorFixture::Nuevo() const
{
    auto g = std::make_unique<DKLIB_DEZI_Formularios::clsGesPresentacion>();
    g->strIdioma = QStringLiteral("C");
    g->strModelo = QStringLiteral("349");
    g->strBD = bd;
    g->strConsulta = QStringLiteral("LST06");
    g->strFicConfiguracion = ini;
    g->booExclusivo = false;
    return g;
}

QString GestorFixture::Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

QString GestorFixture::Configuracion(const QList<QStringList>& campos, const QList<QStringList>& combos) const
{
    // Makes an SQL text literal, doubling the quotes inside. It works on a copy because replace
    // changes the string in place.
    auto texto = [](const QString& s) {
        return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    QStringList sql = {
        QStringLiteral(
            "CREATE TABLE [PRESENTACION_MENSAJES] ([CODIGO] TEXT(30) PRIMARY KEY, [DES_CAS] MEMO, [DES_EUS] MEMO)"),
        QStringLiteral("INSERT INTO [PRESENTACION_MENSAJES] VALUES ('(TODOS)', '(TODOS)', '(GUZTIAK)')"),
        QStringLiteral("INSERT INTO [PRESENTACION_MENSAJES] VALUES ('M_TELVIRA_PREGUNTA', 'Pregunta', 'Galdera')"),
        QStringLiteral("INSERT INTO [PRESENTACION_MENSAJES] VALUES ('M_TELVIRA_CHECK', 'Check', 'Check')"),
        QStringLiteral("INSERT INTO [PRESENTACION_MENSAJES] VALUES ('M_TELVIRA_AVISO', 'Aviso', 'Oharra')"),
        QStringLiteral(
            "CREATE TABLE [PRESENTACION_CAMPOS] ([CAMPO] TEXT(30) PRIMARY KEY, [TIPO] TEXT(10), [LONGITUD] TEXT(10), "
            "[ALINEACION] TEXT(1), [DES_CAS] TEXT(50), [DES_EUS] TEXT(50), [VISIBLE] TEXT(2), "
            "[ORDENABLE] TEXT(1), [ORDEN_INICIAL] TEXT(5), [TIT_CAS] TEXT(50), [TIT_EUS] TEXT(50), "
            "[FORMATEO] TEXT(20), [CAMPO_TABLA_CAS] TEXT(30), [CAMPO_TABLA_EUS] TEXT(30), [ORDEN] LONG)"),
        QStringLiteral("CREATE TABLE [PRESENTACION_COMBOS] ([NOMBRE] TEXT(30) PRIMARY KEY, [DES_CAS] TEXT(50), "
                       "[DES_EUS] TEXT(50), [CAMPO_CODIGO] TEXT(30), [CAMPO_DESCRIPCION] TEXT(30), "
                       "[OPCION_TODOS] TEXT(5), [ANCHURA] TEXT(10), [ORDEN] LONG)"),
    };
    int orden = 0;
    for (const QStringList& c : campos) {
        // Missing trailing fields become empty: a column given with five gets three more. The test
        // on the size keeps the count from going negative when more than eight are given.
        const QStringList v = c + QStringList(8 - c.size() > 0 ? 8 - c.size() : 0, QString());
        // Without a column list the values must follow the table's order. One arg call takes nine
        // texts at most, so the first fills %1 to %9, the second %10 to %12 and the last the
        // position, %13. A given text must not itself contain a percent sign followed by a digit,
        // as a later call would fill it in.
        sql << QStringLiteral(
                   "INSERT INTO [PRESENTACION_CAMPOS] VALUES (%1, %2, %3, %4, %5, %6, %7, 'S', %8, %9, %10, %11, %12, "
                   "'', %13)")
                   .arg(texto(v[0]), texto(v[1]), texto(v[2]), texto(v[3]), texto(QStringLiteral("Desc ") + v[0]),
                        texto(QStringLiteral("Azal ") + v[0]), texto(v[4]), texto(v[5]), texto(v[0]))
                   .arg(texto(v[0]), texto(v[6]), texto(v[7]))
                   .arg(++orden);
    }
    // Combos are numbered from 1 again, apart from the columns.
    orden = 0;
    // Unlike the columns, combos are not padded, so each must come with all five fields.
    for (const QStringList& c : combos)
        sql << QStringLiteral("INSERT INTO [PRESENTACION_COMBOS] VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                   .arg(texto(c[0]), texto(QStringLiteral("Filtro ") + c[0]),
                        texto(QStringLiteral("Iragazkia ") + c[0]), texto(c[1]), texto(c[2]), texto(c[3]), texto(c[4]))
                   .arg(++orden);
    return testing_support::CreateScratchDatabase(dir, QStringLiteral("PRUEBA.DOZ"), sql);
}

QStringList GestorFixture::Filas(const DKLIB_DEZI_Formularios::clsGesPresentacion& g, const QStringList& claves)
{
    QStringList filas;
    // The manager's list must already exist, since the pointer is followed unchecked.
    for (const QVariant& item : *g.colDeclaraciones) {
        const vb::CollectionPtr fila = vb::ToCollection(item);
        QStringList valores;
        for (const QString& c : claves)
            valores << fila->ItemText(c);
        filas << valores.join(QLatin1Char('|'));
    }
    return filas;
}

QString GestorFixture::Ini(const QString& seccion, const QString& clave) const
{
    // The fallback text lets a test tell a key that is absent from one stored empty.
    return win::ReadProfileString(ini, seccion, clave, QStringLiteral("<sin valor>"));
}

} // namespace dezi_test
