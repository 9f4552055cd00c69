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
    c->booAsignarPropiedades(*Fila(d), QStringLiteral("F"), QStringLiteral("MI_FORMATO_PRUEBA"));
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

inline QStringList Textos(const vb::Collection& c)
{
    QStringList r;
    for (const QVariant& v : c)
        r << v.toString();
    return r;
}

} // namespace vuru_pruebas
