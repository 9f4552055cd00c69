/*
 * Builds a small database holding one object-definition table and gives the tests short ways to
 * load and read it. One column list drives the CREATE TABLE, the INSERT and the order of the bound
 * values, so the three can't drift apart. Cargar goes through CrearBase and keeps the connection
 * in the fixture, while the list helpers turn recorded boxes and collection keys into string lists
 * that compare in one assertion.
 */
#include "ObjectTableFixture.h"

namespace gobj_pruebas {

namespace {

const QStringList kColumnas = {
    "OBJETO",    "ORDEN",    "CAMPO",   "DES_CAS",  "DES_EUS", "TIPO",       "OBLIGATORIO",
    "VAL_DEF",   "NUM",      "TAG",     "CONTADOR", "PARTIDA", "SUBPARTIDA", "TIPO_DATO",
    "DECIMALES", "TIPO_EXT", "LON_EXT", "TIPO_SAL", "LON_SAL", "ADMITE_NEG", "CONTADOR_ALTERNATIVO",
    "MODALIDAD", "VAR_XML"};

// Built on first use and kept until the program ends, so every database made here comes from the
// same engine.
dao::DBEngine& Motor()
{
    static dao::DBEngine motor;
    return motor;
}

} // namespace

dao::DatabasePtr CrearBase(const testing_support::ScratchDir& dir, const QList<Fila>& filas, const QString& tabla,
                           const QString& fichero)
{
    dao::DatabasePtr db = Motor().CreateDatabase(dir.file(fichero));
    QStringList columnas;
    // ORDEN is numeric so that it sorts by value: as text, 10 would come before 9.
    for (const QString& c : kColumnas)
        columnas << QLatin1Char('[') + c +
                        (c == QLatin1String("ORDEN") ? QStringLiteral("] LONG") : QStringLiteral("] TEXT(255)"));
    db->Execute(QStringLiteral("CREATE TABLE [") + tabla + QStringLiteral("] (") + columnas.join(QStringLiteral(", ")) +
                QLatin1Char(')'));
    const QString insertar = QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("] ([") +
                             kColumnas.join(QStringLiteral("],[")) + QStringLiteral("]) VALUES (") +
                             QStringList(kColumnas.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                             QLatin1Char(')');
    for (const Fila& f : filas) {
        // Defaults go in first, then the fixed fields, then `otras`, so an entry in `otras`
        // overrides both.
        QMap<QString, QVariant> v = {{"DES_CAS", "Des " + f.campo},
                                     {"DES_EUS", "Azal " + f.campo},
                                     {"NUM", "10"},
                                     {"CONTADOR", "0"},
                                     {"LON_EXT", "0"},
                                     {"LON_SAL", "0"},
                                     {"CONTADOR_ALTERNATIVO", "0"},
                                     {"TIPO_DATO", "TEXTO"}};
        v["OBJETO"] = f.objeto;
        v["ORDEN"] = f.orden;
        v["CAMPO"] = f.campo;
        v["TIPO"] = f.tipo;
        for (auto it = f.otras.cbegin(); it != f.otras.cend(); ++it)
            v[it.key()] = it.value();
        // A column without an entry in the map gives an invalid QVariant, which is stored as Null.
        // A key in `otras` that is not in kColumnas is ignored, so a misspelt column name goes
        // unnoticed.
        QVariantList valores;
        for (const QString& c : kColumnas)
            valores << v.value(c);
        db->Execute(insertar, valores);
    }
    return db;
}

QStringList Titulos(const testing_support::MessageRecorder& rec)
{
    QStringList t;
    for (const auto& b : rec.Boxes())
        t << b.title;
    return t;
}

QStringList Textos(const testing_support::MessageRecorder& rec)
{
    QStringList t;
    for (const auto& b : rec.Boxes())
        t << b.text;
    return t;
}

QStringList Claves(const vb::Collection& c)
{
    QStringList k;
    // Collections count from 1, so the last index is Count() itself.
    for (int i = 1; i <= c.Count(); ++i)
        k << c.KeyAt(i);
    return k;
}

void GestorObjetosTest::Cargar(const QList<Fila>& filas)
{
    db = CrearBase(dir, filas);
    testing_support::MessageRecorder rec;
    // A failed ASSERT leaves only this function; the calling test goes on with whatever was
    // loaded.
    ASSERT_TRUE(gobj.booCargarGestorObjetos(db, QStringLiteral("OBJETOS")));
}

std::shared_ptr<DKDOC_GOBJ::clsDefinicionObjeto> GestorObjetosTest::Definicion(const QString& objeto) const
{
    return vb::ToObjectAs<DKDOC_GOBJ::clsDefinicionObjeto>(gobj.Objetos->Item(objeto));
}

} // namespace gobj_pruebas
