#pragma once
// What the tests of the print job's records share: a scripted output stage with the job's record
// engines, code lists, field validator and presenter over the built reference database; record lines
// of the published design (declarant, operation, rectification) and of the data-file formats the main
// program writes by counter (presenter, representative, additional record); the findings read back
// from the errors file.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Trabajo/FuncionesEspecialesObjetos.h"
#include "Trabajo/Principal.h"
#include "Trabajo/clsDeclaracion.h"
#include "Trabajo/clsDeclarante.h"
#include "Trabajo/clsGrupoOperadores.h"
#include "Trabajo/clsLstDescrip.h"
#include "Trabajo/clsPresentador.h"
#include "Trabajo/clsValidaciones349.h"
#include "support/EntradasErrores.h"
#include "support/MessageRecorder.h"
#include "support/PresentacionPrueba.h"
#include "support/PythonVerdicts.h"
#include "support/QStringPrinter.h"
#include "win/ProfileIni.h"

#include <QHash>
#include <gtest/gtest.h>
#include <memory>

namespace registros_trabajo {

// Text fields left-aligned and cut, number fields right-aligned with zeros, as the published design.
inline QString Txt(const QString& v, int ancho)
{
    return v.left(ancho).leftJustified(ancho, u' ');
}
inline QString Num(qint64 v, int ancho)
{
    return QString::number(v).rightJustified(ancho, u'0').right(ancho);
}

struct Declarante {
    QString nif = QStringLiteral("B12345674");
    QString nombre = QStringLiteral("PEÑA O'NEILL SL");
    int ejercicio = 2013;
    QString periodo = QStringLiteral("1T");
    qint64 numOper = 0;
    qint64 impOper = 0; // cents
    qint64 numRect = 0;
    qint64 impRect = 0; // cents
};

// A declarant record "1" of the published design.
inline QString RegistroDeclarante(const Declarante& d)
{
    const QString r = QStringLiteral("1349") + Num(d.ejercicio, 4) + Txt(d.nif, 9) + Txt(d.nombre, 40) +
                      QStringLiteral("T") + Num(944000000, 9) + Txt(QStringLiteral("ANE GOMEZ PEÑA"), 40) + Num(0, 13) +
                      QStringLiteral("  ") + Num(0, 13) + Txt(d.periodo, 2) + Num(d.numOper, 9) + Num(d.impOper, 15) +
                      Num(d.numRect, 9) + Num(d.impRect, 15) + QStringLiteral(" ") + QString(204, u' ') +
                      QString(9, u' ') + QString(88, u' ') + QString(13, u' ');
    return r;
}

struct Operador {
    QString nif = QStringLiteral("B12345674"); // the declarant's
    int ejercicio = 2013;
    QString pais = QStringLiteral("DE");
    QString numero = QStringLiteral("136695976");
    QString nombre = QStringLiteral("MÜLLER GMBH");
    QString clave = QStringLiteral("E");
};

inline QString Comun(const Operador& o)
{
    return QStringLiteral("2349") + Num(o.ejercicio, 4) + Txt(o.nif, 9) + QString(58, u' ') + Txt(o.pais, 2) +
           Txt(o.numero, 15) + Txt(o.nombre, 40) + Txt(o.clave, 1);
}

// An operation record of the published design; the base in cents.
inline QString RegistroOperacion(const Operador& o, qint64 base)
{
    return (Comun(o) + Num(base, 13)).leftJustified(500, u' ');
}

// A rectification record of the published design (record type "2", blanks at the base); bases in cents.
inline QString RegistroRectificacion(const Operador& o, int ejercicio, const QString& periodo, qint64 rectificada,
                                     qint64 declarada)
{
    return (Comun(o) + QString(13, u' ') + Num(ejercicio, 4) + Txt(periodo, 2) + Num(rectificada, 13) +
            Num(declarada, 13))
        .leftJustified(500, u' ');
}

// A finding of the errors file.
using Hallazgo = testing_support::EntradaErrores;

class RegistrosTrabajo : public ::testing::Test {
protected:
    RegistrosTrabajo() : pres(dir)
    {
        DKPRN_Trabajo::Principal().strIdioma = QStringLiteral("C");
        pres.objProcesadorFicheros = std::make_shared<DKLIB_VURU::clsProcesadorFicheros>();
        EXPECT_TRUE(
            pres.objProcesadorFicheros->booFormatos_Cargar(pres.dtbReferencia, QStringLiteral("MI_FORMATO_ENTRADA")));
        const struct {
            std::shared_ptr<DKPRN_Trabajo::clsLstDescrip>* lista;
            const char* tabla;
            const char* clave;
        } listas[] = {{&pres.objListaProvincias, "MI_PROVINCIAS", "VALOR"},
                      {&pres.objListaPeriodos, "LISTA_PERIODOS", "VALOR"},
                      {&pres.objListaPeriodosNoMensual, "LISTA_PERIODOS_NOMENSUAL", "VALOR"},
                      {&pres.objListaClavesOp, "LISTA_CLAVES", "CODIGO"},
                      {&pres.objListaIntraComunitario, "LISTA_PAISES", "CODIGO"}};
        for (const auto& l : listas) {
            *l.lista = std::make_shared<DKPRN_Trabajo::clsLstDescrip>();
            EXPECT_TRUE((*l.lista)->booCargar_Descripciones(QString::fromUtf8(l.tabla), QString::fromUtf8(l.clave)));
        }
        validador = std::make_shared<DKPRN_Trabajo::clsValidaciones349>();
        validador->objGestorErrores = pres.objGestorErrores;
        validador->objGestorObjetos = pres.objGestorObjetos;
        validador->objGestorMensajes = pres.objGestorMensajes;
        validador->objPresentacion = &pres;
        pres.objValidador = validador;
        presentador = std::make_shared<DKPRN_Trabajo::clsPresentador>();
        presentador->objPresentacion = &pres;
        pres.objPresentador = presentador;
        EXPECT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*pres.objGestorObjetos, QStringLiteral("PRESENTADOR"),
                                                           *presentador->colValores));
    }
    ~RegistrosTrabajo() override
    {
        for (int i = 1; i <= pres.colDeclaraciones->Count(); ++i)
            if (auto d = vb::ToObjectAs<DKPRN_Trabajo::clsDeclaracion>(pres.colDeclaraciones->Item(i)))
                d->Terminar();
        DKPRN_Trabajo::Principal().objGestorMarImp.reset();
    }

    // A new declaration as the record loop makes it: last of colDeclaraciones, numbered by position.
    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> NuevaDeclaracion(const QString& referencia = QString())
    {
        auto d = std::make_shared<DKPRN_Trabajo::clsDeclaracion>();
        d->objPresentacion = &pres;
        pres.colDeclaraciones->Add(vb::ToVariant(vb::ObjectPtr(d)));
        d->intNumeroDeclaracion = pres.colDeclaraciones->Count();
        d->strReferencia = referencia;
        return d;
    }
    // A declaration whose record "1" was taken.
    std::shared_ptr<DKPRN_Trabajo::clsDeclaracion> DeclaracionCargada(const Declarante& d,
                                                                      const QString& referencia = QString())
    {
        auto declaracion = NuevaDeclaracion(referencia);
        bool correcto = true;
        EXPECT_TRUE(
            declaracion->objDeclarante->booCargarRegistro(RegistroDeclarante(d), QStringLiteral("1"), correcto));
        return declaracion;
    }

    // A record of a data-file format built by counter ("K_<counter>"), as the main program writes it.
    QString PorContador(const char* formato, std::initializer_list<std::pair<int, QString>> valores)
    {
        QHash<int, QString> dados;
        for (const auto& [contador, valor] : valores)
            dados.insert(contador, valor);
        // Every counter of the format has its value: the one given, else the field's default.
        vb::Collection mac;
        auto rs = pres.dtbReferencia->OpenRecordset(
            QStringLiteral("SELECT [CONTADOR], [VAL_DEF] FROM [MI_FORMATO_ENTRADA] WHERE [TIPO_REG] = ?"),
            QVariantList{QString::fromUtf8(formato)}, dao::dbOpenSnapshot, dao::dbForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int contador = rs->Value(0).toInt();
            const QString clave = QStringLiteral("K_%1").arg(contador);
            if (contador == 0 || mac.Contains(clave))
                continue;
            mac.Add(dados.value(contador, rs->Value(1).isNull() ? QString() : rs->Value(1).toString()), clave);
        }
        return pres.objProcesadorFicheros->strGenerarRegistro(QString::fromUtf8(formato), mac);
    }

    QList<Hallazgo> Hallazgos() const { return testing_support::EntradasErrores(pres.LineasErrores()); }
    QStringList Codigos() const
    {
        QStringList codigos;
        for (const Hallazgo& h : Hallazgos())
            codigos << h.codigo;
        return codigos;
    }
    // A value of an instance.
    QVariant Valor(const vb::Collection& instancias, const char* objeto, const char* propiedad) const
    {
        return instancias.ItemCollection(QString::fromUtf8(objeto))->Item(QString::fromUtf8(propiedad));
    }

    testing_support::ScratchDir dir;
    testing_support::PresentacionPrueba pres;
    std::shared_ptr<DKPRN_Trabajo::clsValidaciones349> validador;
    std::shared_ptr<DKPRN_Trabajo::clsPresentador> presentador;
};

} // namespace registros_trabajo
