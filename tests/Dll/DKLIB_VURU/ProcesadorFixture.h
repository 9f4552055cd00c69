/*
 * Turns rows written in a test into SQL, creates a scratch database from them and has the
 * processor load its formats from that file. The F... helpers fill a FilaFormato, Insercion writes
 * it as an INSERT, and Cargar puts those statements after the schema read by EsquemaFormatos.
 * Tests derive from Procesador and must call Cargar before they use the loaded formats.
 */
#pragma once
// A processor loaded from a scratch database whose format-definition table has the shipped schema.
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "support/Databases.h"
#include "support/TestEnv.h"

#include "dao/DBEngine.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vuru_pruebas {

// The statements of a shipped schema file of the reference database.
inline QStringList EsquemaFormatos(const QString& tabla)
{
    QFile f(QDir(testing_support::SourceDir()).filePath(QStringLiteral("BaseDatos/REZIRE12/schema/%1.sql").arg(tabla)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas;
    // Comment lines go before the split at ';', so a semicolon inside one cannot cut a statement
    // in two.
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.trimmed().startsWith(QLatin1String("--")))
            lineas << l;
    QStringList sentencias;
    // The piece after the last ';' is blank and would otherwise count as a statement.
    for (const QString& s : lineas.join(u'\n').split(u';'))
        if (!s.trimmed().isEmpty())
            sentencias << s.trimmed();
    return sentencias;
}

// One row of the format-definition table.
struct FilaFormato {
    QString tipoReg;
    int orden = 0;
    QString nombre;
    int longitud = 1;
    QString tipoDato = QStringLiteral("TXT");
    QString contador = QStringLiteral("0");
    QString define = QStringLiteral("N");
    QString valDef;
    QString objeto;
    QString propiedad;
    QString obligatorio = QStringLiteral("N");
    QString descripcion;
};

// Quotes are doubled so that the text stays one SQL literal: O'Neil becomes 'O''Neil'. An empty
// text gives ''.
inline QString Literal(const QString& s)
{
    QString t = s;
    return QStringLiteral("'") + t.replace(u'\'', QStringLiteral("''")) + QStringLiteral("'");
}

inline QString Insercion(const QString& tabla, const FilaFormato& f)
{
    // Each .arg call fills the lowest markers left, so the calls must follow the column order.
    // TIPO_VISOR has no marker and is stored empty.
    return QStringLiteral("INSERT INTO [%1] ([TIPO_REG], [ORDEN], [NOMBRE], [LONGITUD], [TIPO_DATO], [CONTADOR], "
                          "[DEFINE_REG], [VAL_DEF], [OBJETO], [PROPIEDAD], [OBLIGATORIO], [TIPO_VISOR], "
                          "[DESCRIPCION]) VALUES (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, '', %13)")
        .arg(tabla, Literal(f.tipoReg))
        .arg(f.orden)
        .arg(Literal(f.nombre))
        .arg(f.longitud)
        .arg(Literal(f.tipoDato), Literal(f.contador), Literal(f.define), Literal(f.valDef), Literal(f.objeto),
             Literal(f.propiedad), Literal(f.obligatorio))
        .arg(Literal(f.descripcion));
}

// A defining field: TIPO_REG's own value at the start of the record.
inline FilaFormato FDefine(const QString& tipoReg, int orden, const QString& valor, int longitud = 1)
{
    FilaFormato f;
    f.tipoReg = tipoReg;
    f.orden = orden;
    f.nombre = QStringLiteral("TIPO");
    f.longitud = longitud;
    f.define = QStringLiteral("S");
    f.valDef = valor;
    return f;
}

inline FilaFormato FCampo(const QString& tipoReg, int orden, const QString& nombre, int longitud,
                          const QString& tipoDato = QStringLiteral("TXT"))
{
    FilaFormato f;
    f.tipoReg = tipoReg;
    f.orden = orden;
    f.nombre = nombre;
    f.longitud = longitud;
    f.tipoDato = tipoDato;
    return f;
}

// CONTADOR "TAB" gives two columns another meaning: TIPO_DATO carries the number of rows and
// LONGITUD the number of field rows that follow. FTabla("2", 2, "T", 2, 1) is a table of two rows
// whose single field is the next definition row.
inline FilaFormato FTabla(const QString& tipoReg, int orden, const QString& nombre, int filas, int campos)
{
    FilaFormato f;
    f.tipoReg = tipoReg;
    f.orden = orden;
    f.nombre = nombre;
    f.longitud = campos;
    f.tipoDato = QString::number(filas);
    f.contador = QStringLiteral("TAB");
    return f;
}

class Procesador : public ::testing::Test {
protected:
    // A database with MI_FORMATO_ENTRADA holding the rows; the processor loads it.
    bool Cargar(const QList<FilaFormato>& filas, const QString& tabla = QStringLiteral("MI_FORMATO_ENTRADA"))
    {
        QStringList sentencias = EsquemaFormatos(QStringLiteral("MI_FORMATO_ENTRADA"));
        // An unreadable schema file gives an empty list, which shows up here as 0 statements.
        EXPECT_EQ(sentencias.size(), 1);
        for (const FilaFormato& f : filas)
            sentencias << Insercion(QStringLiteral("MI_FORMATO_ENTRADA"), f);
        // The counter gives REF1.MDB, REF2.MDB and so on, so a second load in one test gets its
        // own file.
        const QString ruta =
            testing_support::CreateScratchDatabase(dir, QStringLiteral("REF%1.MDB").arg(++m_n), sentencias);
        dao::DBEngine motor;
        auto db = motor.OpenDatabase(ruta, false, true);
        // The result is kept so that the database is closed before returning, whether or not the
        // load worked.
        const bool ok = procesador.booFormatos_Cargar(db, tabla);
        db->Close();
        return ok;
    }

    QStringList Nombres()
    {
        vb::Collection c;
        procesador.ColeccionFormato(c);
        QStringList r;
        for (const QVariant& v : c)
            r << v.toString();
        return r;
    }

    // Declared before the processor, so it is destroyed after it.
    testing_support::ScratchDir dir;
    DKLIB_VURU::clsProcesadorFicheros procesador;

private:
    int m_n = 0;
};

} // namespace vuru_pruebas
