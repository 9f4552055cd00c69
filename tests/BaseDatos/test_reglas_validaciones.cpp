// The print job's records and field checks read the properties of PRESENTADOR, DECLARANTE and
// OPERADOR by name and with a memory type: each must be defined with that type, or the object manager
// answers a box and an empty value for it.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace reglas_validaciones {

// One expectation of the table below. The pointers refer to string literals, which live as long as
// the program, so entries need no ownership.
struct PropiedadLeida {
    // Object and property are joined as OBJETO.CAMPO for the lookup, and the rows are upper-cased
    // first, so both must be written here in upper case.
    const char* objeto;
    const char* campo;
    // Compared literally with the trimmed, upper-cased TIPO. The same property can need a
    // different type per object: EJERCICIO_ADIC is LNG for PRESENTADOR and STR for DECLARANTE.
    const char* tipo;
};

// What the records and checks read, with the type they read it as.
const PropiedadLeida kLeidas[] = {
    {"PRESENTADOR", "MODELO", "LNG"},
    {"PRESENTADOR", "MODELO_ADIC", "LNG"},
    {"PRESENTADOR", "EJERCICIO", "LNG"},
    {"PRESENTADOR", "EJERCICIO_ADIC", "LNG"},
    {"PRESENTADOR", "PERIODO", "STR"},
    {"PRESENTADOR", "NIF_PRESENTADOR", "STR"},
    {"PRESENTADOR", "NIF_PRESENTADOR_ADIC", "STR"},
    {"PRESENTADOR", "NOMBRE_PRESENTADOR", "STR"},
    {"PRESENTADOR", "NIF_REPRESENTANTE", "STR"},
    {"PRESENTADOR", "COD_POSTAL_ADIC", "LNG"},
    {"PRESENTADOR", "CARGO_ADIC", "STR"},
    {"PRESENTADOR", "CARGO_EMPLEO", "STR"},
    {"PRESENTADOR", "TELF_RELACION", "LNG"},
    {"PRESENTADOR", "TOT_DECLARANTES", "LNG"},
    {"PRESENTADOR", "TOT_RELACIONES", "LNG"},
    {"PRESENTADOR", "SOPORTE", "STR"},
    {"PRESENTADOR", "REFERENCIA_IMP", "STR"},
    {"DECLARANTE", "MODELO", "LNG"},
    {"DECLARANTE", "MODELO_ADIC", "LNG"},
    {"DECLARANTE", "EJERCICIO", "LNG"},
    {"DECLARANTE", "EJERCICIO_ADIC", "STR"},
    {"DECLARANTE", "PERIODO", "STR"},
    {"DECLARANTE", "PERIODO_ADIC", "STR"},
    {"DECLARANTE", "CAMBIO_PERIODO", "STR"},
    {"DECLARANTE", "DECL_SUSTITUTIVA", "STR"},
    {"DECLARANTE", "NIF_DECLARANTE", "STR"},
    {"DECLARANTE", "NIF_DECLARANTE_ADIC", "STR"},
    {"DECLARANTE", "NOMBRE_DECLARANTE", "STR"},
    {"DECLARANTE", "NIF_REPRESENTANTE_ADIC", "STR"},
    {"DECLARANTE", "NIF_REPRESENTANTE_L", "STR"},
    {"DECLARANTE", "COD_POSTAL_ADIC", "LNG"},
    {"DECLARANTE", "CARGO_ADIC", "STR"},
    {"DECLARANTE", "CARGO_EMPLEO", "STR"},
    {"DECLARANTE", "TELF_RELACION", "LNG"},
    {"DECLARANTE", "NUM_OPER_INTRA", "LNG"},
    {"DECLARANTE", "IMPORTE_OPER_INTRA", "CUR"},
    {"DECLARANTE", "NUM_OPER_INTRA_REC", "LNG"},
    {"DECLARANTE", "IMPORTE_RECTIFICACIONES", "CUR"},
    {"DECLARANTE", "MARCA_IMPORTACION", "STR"},
    {"DECLARANTE", "M_IMPORTADO", "STR"},
    {"OPERADOR", "TIPO_REG", "STR"},
    {"OPERADOR", "MODELO", "LNG"},
    {"OPERADOR", "EJERCICIO", "LNG"},
    {"OPERADOR", "NIF_DECLARANTE", "STR"},
    {"OPERADOR", "BASE_IMPONIBLE", "CUR"},
    {"OPERADOR", "RECT_EJERCICIO", "LNG"},
    {"OPERADOR", "RECT_PERIODO", "STR"},
    {"OPERADOR", "RECT_BASE_IMPONIBLE", "CUR"},
    {"OPERADOR", "RECT_BASE_IMPONIBLE_DECL", "CUR"},
    {"OPERADOR", "CLAVE_OP", "STR"},
    {"OPERADOR", "NIF_OPERADOR_PAIS", "STR"},
    {"OPERADOR", "NIF_OPERADOR_NUM", "STR"},
    {"OPERADOR", "NOMBRE_OPERADOR", "STR"},
};

// Loads the definitions into a map first and then walks the expectations. The check runs one way:
// a property that is defined but not listed in kLeidas is not reported.
QStringList FaltasPropiedadesLeidas(dao::Database& db)
{
    // Keyed by OBJETO.CAMPO, for example DECLARANTE.TELF_RELACION, with the defined type as value.
    QHash<QString, QString> tipos;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [OBJETO], [CAMPO], [TIPO] FROM [MI_OBJETOS]"),
                               dao::dbOpenSnapshot, dao::dbForwardOnly);
    // Trimming and raising the case keep stray spaces or lower case in the database from looking
    // like a missing property. If two rows give the same key, the one read last replaces the
    // other.
    for (; !rs->Eof(); rs->MoveNext())
        tipos.insert(rs->Value(0).toString().trimmed().toUpper() + QLatin1Char('.') +
                         rs->Value(1).toString().trimmed().toUpper(),
                     rs->Value(2).toString().trimmed().toUpper());
    QStringList faltas;
    // Walking the constant array, and not the hash, gives the faults a fixed order although the
    // query has no ORDER BY and a hash has none either.
    for (const PropiedadLeida& p : kLeidas) {
        const QString nombre = QString::fromLatin1(p.objeto) + QLatin1Char('.') + QString::fromLatin1(p.campo);
        // The missing case comes first because value() would answer an empty string for an unknown
        // key, which would then be reported as a wrong type. An entry thus yields one fault at
        // most.
        if (!tipos.contains(nombre))
            faltas << QStringLiteral("%1 no está definida").arg(nombre);
        else if (tipos.value(nombre) != QLatin1String(p.tipo))
            faltas
                << QStringLiteral("%1 es %2 y se lee como %3").arg(nombre, tipos.value(nombre), QLatin1String(p.tipo));
    }
    return faltas;
}

QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

} // namespace reglas_validaciones

TEST(BaseReferencia, LasPropiedadesQueLeeElTrabajoDeImpresionEstanDefinidas)
{
    dao::DBEngine engine;
    // The reference database is opened read-only; the test that alters rows works on its own copy.
    auto db = engine.OpenDatabase(reglas_validaciones::Referencia(), false, true);
    const QStringList faltas = reglas_validaciones::FaltasPropiedadesLeidas(*db);
    // On failure the message lists the faults one per line, so a single run shows what has to be
    // corrected.
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join(QLatin1Char('\n')));
}

TEST(Reglas, SenalanLasPropiedadesLeidasQueFaltanOTienenOtroTipo)
{
    testing_support::ScratchDir dir;
    const QString copia = testing_support::WritableCopy(reglas_validaciones::Referencia(), dir.file(QStringLiteral("REZIRE12.DOZ")));
    // Without a copy there is nothing to alter, so the test ends before opening the database.
    ASSERT_FALSE(copia.isEmpty());
    dao::DBEngine engine;
    auto db = engine.OpenDatabase(copia, false, false);
    // The two changes cover one branch each: a deleted row for the missing property, and a changed
    // TIPO for the property read with another type.
    db->Execute(QStringLiteral("DELETE FROM [MI_OBJETOS] WHERE [OBJETO] = 'OPERADOR' AND [CAMPO] = 'CLAVE_OP'"));
    db->Execute(QStringLiteral("UPDATE [MI_OBJETOS] SET [TIPO] = 'STR' WHERE [OBJETO] = 'DECLARANTE' AND "
                               "[CAMPO] = 'TELF_RELACION'"));
    // DECLARANTE precedes OPERADOR in kLeidas, so the type fault comes first although the row was
    // deleted before. Equality also requires that the remaining entries raise nothing.
    EXPECT_EQ(reglas_validaciones::FaltasPropiedadesLeidas(*db),
              (QStringList{"DECLARANTE.TELF_RELACION es STR y se lee como LNG", "OPERADOR.CLAVE_OP no está definida"}));
}
