/*
 * Builds fields, tables and whole formats in memory, with no database. A Definicion holds the
 * columns as text, Fila turns it into the keyed collection the engine reads, and Campo or
 * Constructor passes that collection to the engine's objects. With Constructor, rows are added in
 * record order and listo comes last, because it works out the positions. InformeGrabador stands in
 * for the error report and keeps what it is told.
 */
#pragma once
// Definition rows and fields made by hand for the engine's tests, and a recording error report.
#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/IInformeErrores.h"

#include "vb/Collection.h"

#include <QList>
#include <QString>
#include <memory>

namespace vuru_pruebas {

// One definition row as the loader reads it: every column as text under its upper-cased name.
struct Definicion {
    QString nombre;
    QString tipo = QStringLiteral("TXT");
    // Kept as text so that a test can give values such as "2,5", "abc" or "40000" and see how the
    // field reads them.
    QString longitud = QStringLiteral("1");
    QString valdef;
    QString contador = QStringLiteral("0");
    QString objeto;
    QString propiedad;
    QString obligatorio = QStringLiteral("N");
    QString define = QStringLiteral("N");
    QString visor;
    QString descripcion;
};

inline Definicion Def(const QString& nombre, const QString& tipo, int longitud)
{
    Definicion d;
    d.nombre = nombre;
    d.tipo = tipo;
    d.longitud = QString::number(longitud);
    return d;
}

// Every column is added under its name as key, so a test can remove one by key and check how a
// missing column is handled.
inline vb::CollectionPtr Fila(const Definicion& d)
{
    auto f = vb::Collection::New();
    f->Add(d.nombre, QStringLiteral("NOMBRE"));
    f->Add(d.longitud, QStringLiteral("LONGITUD"));
    f->Add(d.tipo, QStringLiteral("TIPO_DATO"));
    f->Add(d.visor, QStringLiteral("TIPO_VISOR"));
    f->Add(d.objeto, QStringLiteral("OBJETO"));
    f->Add(d.propiedad, QStringLiteral("PROPIEDAD"));
    f->Add(d.contador, QStringLiteral("CONTADOR"));
    f->Add(d.obligatorio, QStringLiteral("OBLIGATORIO"));
    f->Add(d.valdef, QStringLiteral("VAL_DEF"));
    f->Add(d.descripcion, QStringLiteral("DESCRIPCION"));
    f->Add(d.define, QStringLiteral("DEFINE_REG"));
    return f;
}

// A field outside any table, placed at `inicio`.
inline std::shared_ptr<DKLIB_VURU::ClsCampo> Campo(const Definicion& d, int32_t inicio = 1)
{
    auto c = std::make_shared<DKLIB_VURU::ClsCampo>();
    // The result is dropped here. A test that expects the assignment to fail has to call
    // booAsignarPropiedades itself.
    c->booAsignarPropiedades(*Fila(d), QStringLiteral("F"), QStringLiteral("MI_FORMATO_PRUEBA"));
    // The call moves the position past the field through this variable, so it works on a local
    // copy of `inicio`.
    int32_t pos = inicio;
    c->booAgregar_LngIni_Campos(false, pos, 0);
    return c;
}

inline std::shared_ptr<DKLIB_VURU::ClsCampo> Campo(const QString& nombre, const QString& tipo, int longitud,
                                                   int32_t inicio = 1)
{
    Definicion d;
    d.nombre = nombre;
    d.tipo = tipo;
    d.longitud = QString::number(longitud);
    return Campo(d, inicio);
}

// The arguments of one AgregarNota call, with the field reduced to its name so that the note does
// not depend on the field object.
struct Nota {
    QString campo;
    int32_t fila;
    QString valor;
    int32_t tipo;
    QString es;
    QString eu;
};

class InformeGrabador : public DKLIB_VURU::IInformeErrores {
public:
    void AgregarNota(DKLIB_VURU::ClsCampo& campo, int32_t fila, const QString& valor, int32_t tipo, const QString& es,
                     const QString& eu) override
    {
        notas << Nota{campo.strNombreCampo(), fila, valor, tipo, es, eu};
    }
    QList<Nota> notas;
};

// Gives the items in collection order, ready to compare with a QStringList.
inline QStringList Textos(const vb::Collection& c)
{
    QStringList r;
    for (const QVariant& v : c)
        r << v.toString();
    return r;
}

} // namespace vuru_pruebas

#include "DKLIB_VURU/ClsFormato.h"
#include "DKLIB_VURU/clsTabla.h"

namespace vuru_pruebas {

// The table-opening row: name, rows (TIPO_DATO) and the field rows that follow (LONGITUD).
inline vb::CollectionPtr FilaTabla(const QString& nombre, const QString& filas, const QString& campos)
{
    Definicion d;
    d.nombre = nombre;
    d.tipo = filas;
    d.longitud = campos;
    d.contador = QStringLiteral("TAB");
    return Fila(d);
}

// Builds a format the way the loader does: a "TAB" row opens a table that takes the following rows
// while it still expects fields. Positions are worked out at the end.
class Constructor {
public:
    explicit Constructor(const QString& nombre) : formato(std::make_shared<DKLIB_VURU::ClsFormato>())
    {
        formato->setStrNombre(nombre);
    }
    Constructor& campo(const Definicion& d)
    {
        // The count goes to AgregarCampoTabla along with the field, as nothing else in this class
        // lowers it. At 0 the rows go to the format itself again.
        if (m_esperados > 0)
            formato->AgregarCampoTabla(m_tabla, *Fila(d), formato->strNombre(), QStringLiteral("T"), m_esperados);
        else
            formato->booAgregarCampo(*Fila(d), formato->strNombre(), QStringLiteral("T"));
        return *this;
    }
    Constructor& campo(const QString& nombre, const QString& tipo, int longitud)
    {
        return campo(Def(nombre, tipo, longitud));
    }
    // Opening another table replaces both the name and the count, so the fields that follow go to
    // the new one even if the previous table still expected some.
    Constructor& tabla(const QString& nombre, const QString& filas, const QString& campos)
    {
        auto t = std::make_shared<DKLIB_VURU::clsTabla>();
        t->AsignarPropiedades(*FilaTabla(nombre, filas, campos));
        formato->AgregarTabla(t);
        // Read back from the table instead of using the argument, so that later fields look it up
        // under the name the table really holds.
        m_tabla = t->strNombre();
        m_esperados = t->intCamposEsperados;
        return *this;
    }
    // Call it after the last row: fields added later would not be covered by this pass over the
    // positions. The format returned is the same object as `formato`, not a copy.
    std::shared_ptr<DKLIB_VURU::ClsFormato> listo()
    {
        formato->booAgregar_LngIni_Campos();
        return formato;
    }
    std::shared_ptr<DKLIB_VURU::ClsFormato> formato;

private:
    QString m_tabla;
    int32_t m_esperados = 0;
};

// Fields and tables share one collection, so the caller chooses between this and TablaDe according
// to what the name stands for.
inline std::shared_ptr<DKLIB_VURU::ClsCampo> CampoDe(const DKLIB_VURU::ClsFormato& f, const QString& nombre)
{
    return vb::ToObjectAs<DKLIB_VURU::ClsCampo>(f.colCampos().Item(nombre));
}

inline std::shared_ptr<DKLIB_VURU::clsTabla> TablaDe(const DKLIB_VURU::ClsFormato& f, const QString& nombre)
{
    return vb::ToObjectAs<DKLIB_VURU::clsTabla>(f.colCampos().Item(nombre));
}

} // namespace vuru_pruebas
