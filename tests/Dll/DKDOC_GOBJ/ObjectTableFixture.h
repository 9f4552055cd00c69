#pragma once
// Definition tables for the object manager's tests: a database with one table of the definition
// table's columns, all texts but ORDEN, without a key, so that faulty rows can be stored too.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "dao/Dao.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace gobj_pruebas {

// One property row. Columns not given take: DES_CAS "Des " + CAMPO, DES_EUS "Azal " + CAMPO, NUM
// "10", CONTADOR "0", LON_EXT "0", LON_SAL "0", CONTADOR_ALTERNATIVO "0", TIPO_DATO "TEXTO", the
// rest Null.
struct Fila {
    QString objeto;
    int orden;
    QString campo;
    QString tipo;
    QMap<QString, QVariant> otras = {};
};

// The database file with the rows in `tabla`; it stays open (shared) in the returned reference.
dao::DatabasePtr CrearBase(const testing_support::ScratchDir& dir, const QList<Fila>& filas,
                           const QString& tabla = QStringLiteral("OBJETOS"),
                           const QString& fichero = QStringLiteral("objetos.mdb"));

// The titles of the boxes shown, in order.
QStringList Titulos(const testing_support::MessageRecorder& rec);
// The texts of the boxes shown, in order.
QStringList Textos(const testing_support::MessageRecorder& rec);

// Typed values as instances hold them.
inline QVariant Lng(qint32 v)
{
    return QVariant(v);
}
inline QVariant Cur(const char* texto)
{
    vb::Currency c;
    vb::Currency::FromText(QString::fromLatin1(texto), c);
    return QVariant::fromValue(c);
}
inline QVariant Boo(bool v)
{
    return QVariant(v);
}
inline QVariant Str(const QString& v)
{
    return QVariant(v);
}

// The keys of a collection, in order.
QStringList Claves(const vb::Collection& c);

// A manager of the attached documents' build with a scratch folder; Cargar loads the rows
// (expecting no box) and keeps the database open.
class GestorObjetosTest : public ::testing::Test {
protected:
    void Cargar(const QList<Fila>& filas);
    std::shared_ptr<DKDOC_GOBJ::clsDefinicionObjeto> Definicion(const QString& objeto) const;

    testing_support::ScratchDir dir;
    DKDOC_GOBJ::clsgestorObjetos gobj{DKDOC_GOBJ::clsgestorObjetos::ComponenteDKDOC()};
    dao::DatabasePtr db;
};

} // namespace gobj_pruebas
