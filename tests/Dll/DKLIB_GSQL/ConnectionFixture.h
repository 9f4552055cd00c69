#pragma once
// Fixtures of the connection manager's tests: an object manager loaded with a few test objects, a
// storage interface that hands over fixed INTERFACES_BAS rows, and instances built from values.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/IInterfazAlmacenamiento.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace gsql_pruebas {

// One INTERFACES_BAS row: CONEXION, TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS.
using FilaConexion = QStringList;

// The statements of a schema file of the databases we ship (comments dropped, split at ";").
inline QStringList EsquemaEnviado(const QString& relativo)
{
    QFile f(QDir(testing_support::SourceDir()).filePath(QStringLiteral("BaseDatos/") + relativo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!l.trimmed().startsWith(QLatin1String("--")))
            lineas << l;
    QStringList sentencias;
    for (const QString& s : lineas.join(QLatin1Char('\n')).split(QLatin1Char(';')))
        if (!s.trimmed().isEmpty())
            sentencias << s.trimmed();
    return sentencias;
}

using testing_support::CreateScratchDatabase;

// The test objects: OBJETO, CAMPO, TIPO, NUM, VAL_DEF.
struct Propiedad {
    const char* objeto;
    const char* campo;
    const char* tipo;
    int num;
    const char* defecto;
};
inline const Propiedad kPropiedades[] = {
    {"V", "S", "STR", 10, ""},
    {"V", "L", "LNG", 0, "0"},
    {"V", "N", "LNG", 4, "0"},
    {"V", "C", "CUR", 2, "0"},
    {"V", "B", "BOO", 0, "N"},
    {"V", "F", "STR", 10, ""},
    {"PERSONA", "NIF", "STR", 9, ""},
    {"PERSONA", "NOMBRE", "STR", 40, ""},
    {"PERSONA", "FECHA_ALTA", "STR", 10, ""},
    {"PERSONA", "IMPORTE", "CUR", 2, "0"},
    {"PERSONA", "ACTIVO", "BOO", 0, "N"},
    {"PERSONA", "NUMERO", "LNG", 9, "0"},
    {"DIRECCION", "CALLE", "STR", 30, ""},
    {"RARO", "P", "DAT", 0, ""},
};

// A storage interface that hands over fixed rows and keeps what it was asked.
class AlmacenFalso : public DKLIB_GBD::IInterfazAlmacenamiento {
public:
    explicit AlmacenFalso(QList<FilaConexion> filas, bool respuesta = true)
        : m_filas(std::move(filas)), m_respuesta(respuesta)
    {
    }

    bool booRecuperarDatos(vb::Collection& p_Campos, const vb::Collection& p_Tablas, const vb::Collection& p_Opciones,
                           const vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos) override
    {
        campos = Textos(p_Campos);
        tablas = Textos(p_Tablas);
        opciones = p_Opciones.Count();
        orden = Textos(p_CamposOrdenacion);
        p_Datos.Clear();
        for (const FilaConexion& f : m_filas) {
            vb::CollectionPtr fila = vb::Collection::New();
            for (const QString& t : f)
                fila->Add(t);
            p_Datos.Add(vb::ToVariant(fila));
        }
        return m_respuesta;
    }
    bool booRecuperarDatosSQL(const QString&, vb::Collection&, bool) override { return false; }

    static QStringList Textos(const vb::Collection& c)
    {
        QStringList r;
        for (const QVariant& v : c)
            r << v.toString();
        return r;
    }

    QStringList campos, tablas, orden;
    int opciones = -1;

private:
    QList<FilaConexion> m_filas;
    bool m_respuesta;
};

// The object manager of the tests, loaded from a scratch reference database.
class Objetos {
public:
    Objetos() : gestor(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB())
    {
        QStringList sentencias = EsquemaEnviado(QStringLiteral("REZIRE12/schema/OBJETOS.sql"));
        int orden = 0;
        for (const Propiedad& p : kPropiedades)
            sentencias << QStringLiteral(
                              "INSERT INTO [OBJETOS] ([OBJETO], [ORDEN], [CAMPO], [TIPO], [NUM], [DECIMALES], "
                              "[VAL_DEF]) VALUES ('%1', %2, '%3', '%4', %5, %6, '%7')")
                              .arg(QString::fromUtf8(p.objeto))
                              .arg(++orden)
                              .arg(QString::fromUtf8(p.campo), QString::fromUtf8(p.tipo))
                              .arg(p.num)
                              .arg(QString::fromUtf8(p.tipo) == QLatin1String("CUR") ? p.num : 0)
                              .arg(QString::fromUtf8(p.defecto));
        const QString ruta = CreateScratchDatabase(m_dir.file(QStringLiteral("OBJ.MDB")), sentencias);
        dao::DBEngine motor;
        dao::DatabasePtr db = motor.OpenDatabase(ruta, false, true);
        m_cargado = gestor.booCargarGestorObjetos(db, QStringLiteral("OBJETOS"));
        db->Close();
    }
    bool Cargado() const { return m_cargado; }

    // A new instance of the object at its defaults.
    vb::CollectionPtr Nueva(const QString& objeto) const
    {
        vb::CollectionPtr c = vb::Collection::New();
        gestor.booCrearObjeto(objeto, *c);
        return c;
    }

    DKDOC_GOBJ::clsgestorObjetos gestor;

private:
    testing_support::ScratchDir m_dir;
    bool m_cargado = false;
};

// The object manager loaded once for all the tests of the program.
inline const Objetos& ObjetosDePrueba()
{
    static const Objetos objetos;
    return objetos;
}

// Instances keyed by object name.
inline vb::Collection Datos(std::initializer_list<std::pair<const char*, vb::CollectionPtr>> instancias)
{
    vb::Collection c;
    for (const auto& [nombre, instancia] : instancias)
        c.Add(vb::ToVariant(instancia), QString::fromUtf8(nombre));
    return c;
}

// Sets a property of an instance directly (the value's kind is the test's business).
inline void Poner(const vb::CollectionPtr& instancia, const QString& propiedad, const QVariant& valor)
{
    instancia->SetItem(propiedad, valor);
}

inline QVariant Importe(const char* texto)
{
    vb::Currency c;
    vb::Currency::FromText(QString::fromUtf8(texto), c);
    return QVariant::fromValue(c);
}

inline QStringList Textos(const vb::Collection& c)
{
    return AlmacenFalso::Textos(c);
}

// A collection of texts, or of keyed entries.
inline vb::Collection Lista(const QStringList& textos)
{
    vb::Collection c;
    for (const QString& t : textos)
        c.Add(t);
    return c;
}
inline QVariant Entrada(std::initializer_list<std::pair<const char*, QString>> items)
{
    vb::CollectionPtr c = vb::Collection::New();
    for (const auto& [clave, valor] : items)
        c->Add(valor, QString::fromUtf8(clave));
    return vb::ToVariant(c);
}

// The design list as "[TABLA]: [C1], [C2]" lines.
inline QStringList Diseño(const vb::Collection& lista)
{
    QStringList r;
    for (const QVariant& v : lista) {
        const vb::CollectionPtr e = vb::ToCollection(v);
        r << e->ItemText(QStringLiteral("TABLA")) + QStringLiteral(": ") +
                 Textos(*e->ItemCollection(QStringLiteral("CAMPOS"))).join(QStringLiteral(", "));
    }
    return r;
}

} // namespace gsql_pruebas
