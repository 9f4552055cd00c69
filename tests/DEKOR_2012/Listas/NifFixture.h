/*
 * Sets up a known state for the NIF tests and turns the tables back into text that a test can
 * compare. The reading helpers query through g.objBDEscritura, so the globals must exist before
 * they are called. A test calls Datos first, takes Foto or Filas, runs the change, and then reads
 * again. After Datos alone, Filas gives "1,2,2,1,2" for kViejo and "1,1,0,0,1" for
 * kOtroDeclarante, and the tests' expected strings rest on these rows.
 */
#pragma once
// A user database for the change of a declarant's NIF: the declarant with its person, declarations,
// operations, rectifications and counterparties; the presenter; another declarant. Rows are written
// by SQL and counted by SQL under either NIF.
#include "dao/Dao.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"

#include <sqlite3.h>

namespace nif_tests {

inline const QString kViejo = QStringLiteral("12345678Z");
inline const QString kPresentador = QStringLiteral("87654321X");
inline const QString kOtroDeclarante = QStringLiteral("11111111H");
inline const QString kNombrePresentador = QStringLiteral("ASESORIA BIDASOA SL");

class NifFixture : public testing_support::StartupGlobalsFixture {
protected:
    void Datos(const QString& nombre = QStringLiteral("GARCIA LOPEZ ANA"))
    {
        DeclaranteConDeclaraciones(kOtroDeclarante, QStringLiteral("OTRO DECLARANTE"), {{2013, "1T"}});
        // TELEFONO is stored as empty text, not Null, so that a test can tell how a copy of the
        // person treats empty texts.
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE], [VIA], [COD_MUNICIPIO], [TELEFONO]) VALUES "
                                "(?, ?, 'MAYOR', 20, '')"),
                 {kViejo, nombre});
        Ejecutar(QStringLiteral("INSERT INTO [DECLARANTES] ([NIF], [NIF_REPR]) VALUES (?, NULL)"), {kViejo});
        // Two periods give two declarations with one operation each, the second and third figures
        // of Filas.
        for (const auto& [ejercicio, periodo] : {std::pair{2013, "1T"}, std::pair{2012, "4T"}}) {
            Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES "
                                    "(?, ?, ?, 1)"),
                     {kViejo, ejercicio, QString::fromLatin1(periodo)});
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE]) VALUES (?, ?, ?, 1, 'FR', '12345678901', "
                                    "'E', 'DUPONT SA')"),
                     {kViejo, ejercicio, QString::fromLatin1(periodo)});
        }
        // The rectification belongs to the 2013 1T declaration and refers to 2012 4T, both
        // inserted by the loop above.
        Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO]) VALUES (?, 2013, '1T', 1, "
                                "'DE', '123456789', 'A', 2012, '4T')"),
                 {kViejo});
        // The two counterparties share the number 123 and differ only in country, so Filas counts
        // 2 for them.
        for (const char* pais : {"FR", "DE"})
            Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) VALUES (?, ?, "
                                    "'123', 'X')"),
                     {kViejo, QString::fromLatin1(pais)});
        // Another declarant's counterparty stays where it is.
        Ejecutar(QStringLiteral("INSERT INTO [OPERADORES] ([NIF_DECL], [COD_PAIS], [NIF], [NOMBRE]) VALUES (?, 'IT', "
                                "'1', 'Y')"),
                 {kOtroDeclarante});
        // The presenter has a name in PERSONAS and a row in PRESENTADORES but none in DECLARANTES,
        // so its NIF is in use without being a declarant's.
        Ejecutar(QStringLiteral("INSERT INTO [PERSONAS] ([NIF], [NOMBRE]) VALUES (?, ?)"),
                 {kPresentador, kNombrePresentador});
        Ejecutar(QStringLiteral("INSERT INTO [PRESENTADORES] ([TIPO], [NIF]) VALUES ('PRESENTADOR', ?)"),
                 {kPresentador});
    }

    // Reads the first column of the first row. A query without rows gives an invalid QVariant,
    // which callers see as 0 through toInt or as empty text through toString.
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        auto rs = g.objBDEscritura->Dtb->OpenRecordset(sql, valores);
        return rs->Eof() ? QVariant() : rs->Value(0);
    }
    int Contar(const QString& sql, const QVariantList& valores = {}) { return Valor(sql, valores).toInt(); }

    // The declarant's rows under a NIF: "declarants,declarations,operations,rectifications,counterparties".
    QString Filas(const QString& nif)
    {
        // The order of the queries fixes the order of the figures; changing it breaks the strings
        // the tests expect.
        QStringList n;
        for (const char* sql : {"SELECT COUNT(*) FROM [DECLARANTES] WHERE [NIF] = ?",
                                "SELECT COUNT(*) FROM [DECLARACIONES] WHERE [NIF] = ?",
                                "SELECT COUNT(*) FROM [OPERACIONES] WHERE [NIF_DECL] = ?",
                                "SELECT COUNT(*) FROM [RECTIFICACIONES] WHERE [NIF_DECL] = ?",
                                "SELECT COUNT(*) FROM [OPERADORES] WHERE [NIF_DECL] = ?"})
            n << QString::number(Contar(QString::fromLatin1(sql), {nif}));
        return n.join(u',');
    }
    // Every row of the tables the change may touch, as text, to compare before and after.
    QString Foto()
    {
        QStringList filas;
        for (const char* tabla : {"PERSONAS", "DECLARANTES", "PRESENTADORES", "DECLARACIONES", "OPERACIONES",
                                  "RECTIFICACIONES", "OPERADORES"}) {
            auto rs = g.objBDEscritura->Dtb->OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabla));
            QStringList t;
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList v;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    v << rs->Value(i).toString();
                t << v.join(u'|');
            }
            // The SELECT has no ORDER BY, so the rows are sorted as text; otherwise a different
            // reading order alone would make two equal states differ.
            t.sort();
            filas << QString::fromLatin1(tabla) + u':' + t.join(u';');
        }
        return filas.join(u'\n');
    }
    // Runs on the raw SQLite handle, for triggers and extra tables. A failed ASSERT leaves only
    // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void EjecutarSQLite(const char* sql)
    {
        ASSERT_EQ(sqlite3_exec(g.objBDEscritura->Dtb->Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
};

} // namespace nif_tests
