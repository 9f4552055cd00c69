#pragma once
// Configuration databases for the import manager's tests: the shipped reference database, and
// scratch ones whose entity table lacks a column, names an entity that does not exist, or whose
// message table is missing.
#include "support/Databases.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace gimp_pruebas {

inline QString Referencia()
{
    return QDir(testing_support::ProgramDir()).filePath(QStringLiteral("REZIRE12.DOZ"));
}

// The columns of IMPORTACION_ENTIDADES, in the reference database's order.
inline const QStringList& ColumnasEntidades()
{
    static const QStringList c = {
        "ENTIDAD",       "DES_CAS",       "DES_EUS",      "DES_PLURAL_CAS",   "DES_PLURAL_EUS", "PADRE",
        "LISTA_MSG_CAS", "LISTA_MSG_EUS", "LISTA_CODIGO", "LISTA_CAMPO",      "TIPO_REGISTRO",  "RECHAZO_CAS",
        "RECHAZO_EUS",   "FRASE1_CAS",    "FRASE2_CAS",   "FRASE3_CAS",       "FRASE4_CAS",     "FRASE1_EUS",
        "FRASE2_EUS",    "FRASE3_EUS",    "FRASE4_EUS",   "ENTIDAD_ASOCIADA", "ORDEN"};
    return c;
}

// An entity row: name, parent, record type, associated entities and order; its texts derived from
// the name.
struct EntidadPrueba {
    QString nombre;
    QString padre;
    QString tipo;
    QString asociadas;
    int orden;
};

// A configuration database at `ruta` with a message table of two keys (unless `conMensajes` is
// False) and an entity table of every column but those of `sin`, holding `entidades`.
inline QString BaseConfiguracion(const QString& ruta, const QList<EntidadPrueba>& entidades,
                                 const QStringList& sin = {}, bool conMensajes = true)
{
    QStringList columnas;
    for (const QString& c : ColumnasEntidades())
        if (!sin.contains(c))
            columnas << c;
    QStringList definiciones;
    for (const QString& c : columnas)
        definiciones << QStringLiteral("[%1] %2").arg(c, c == QLatin1String("ORDEN") ? "LONG" : "TEXT(255)");
    QStringList sql;
    if (conMensajes) {
        sql << QStringLiteral("CREATE TABLE [IMPORTACION_MENSAJES] ([CODIGO] TEXT(30), [DES_CAS] MEMO, [DES_EUS] MEMO)")
            << QStringLiteral("INSERT INTO [IMPORTACION_MENSAJES] VALUES ('M_CANCELAR', 'Cancelar', 'Utzi')")
            << QStringLiteral(
                   "INSERT INTO [IMPORTACION_MENSAJES] VALUES ('M_DESCARGA', 'Descargando', 'Deskargatzen')");
    }
    sql << QStringLiteral("CREATE TABLE [IMPORTACION_ENTIDADES] (%1)").arg(definiciones.join(QStringLiteral(", ")));
    for (const EntidadPrueba& e : entidades) {
        QStringList valores;
        for (const QString& c : columnas) {
            QString v;
            if (c == QLatin1String("ENTIDAD"))
                v = e.nombre;
            else if (c == QLatin1String("PADRE"))
                v = e.padre;
            else if (c == QLatin1String("TIPO_REGISTRO"))
                v = e.tipo;
            else if (c == QLatin1String("ENTIDAD_ASOCIADA"))
                v = e.asociadas;
            else if (c == QLatin1String("ORDEN"))
                v = QString::number(e.orden);
            else if (c.startsWith(QLatin1String("FRASE1")))
                v = QStringLiteral("-");
            else
                v = c + QLatin1Char(' ') + e.nombre;
            valores << (c == QLatin1String("ORDEN") ? v : QLatin1Char('\'') + v + QLatin1Char('\''));
        }
        sql << QStringLiteral("INSERT INTO [IMPORTACION_ENTIDADES] (%1) VALUES (%2)")
                   .arg(columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    }
    return testing_support::CreateScratchDatabase(ruta, sql);
}

// The three entities of the program, listed out of their order.
inline QList<EntidadPrueba> EntidadesPrueba()
{
    return {{"RECTIFICACION", "DECLARANTE", "9", "", 3},
            {" operacion ", "declarante", "2", "", 2},
            {"DECLARANTE", "DECLARANTE", "1", "", 1}};
}

} // namespace gimp_pruebas
