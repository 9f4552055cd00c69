#pragma once
// The validator on the shipped reference database, with the globals start-up creates: object
// manager, error catalogue, message manager, the code lists loaded by start-up's own procedure and a
// fresh user database. Identifiers are judged by python-stdnum where it is installed.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GERR/clsGestorErrores.h"
#include "DKLIB_GERR/clsListaErrores.h"
#include "DKLIB_GERR/clsRegError.h"
#include "DKLIB_GMEN/clsGestorMensajes.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "support/Databases.h"
#include "support/MessageRecorder.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace validador_prueba {

// The validator with its shared checks reachable from the tests.
class ValidadorAbierto : public DEKOR_2012_Datos::clsGestorValidar349 {
public:
    using clsGestorValidar349::booValidarCamposObligatorios;
    using clsGestorValidar349::colEntrada;
    using clsGestorValidar349::strCampoDescripcion;
    using clsGestorValidar349::booValidarNombre;
    using clsGestorValidar349::booValidarTopesImportes;
    using clsGestorValidar349::clsGestorValidar349;
    using clsGestorValidar349::strFormatearNombre;
};

inline QString Referencia()
{
    return testing_support::ReferenceDatabase();
}

class Validador : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        validador = std::make_shared<ValidadorAbierto>(g);
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kAll, validador));
        lista = g.objGestorErrores->objCrearListaErrores();
        ASSERT_TRUE(lista);
    }

    // A new object manager on the definitions of that database.
    void CargarObjetos(const dao::DatabasePtr& p_Dtb)
    {
        g.objGestorObjetos =
            std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
        ASSERT_TRUE(g.objGestorObjetos->booCargarGestorObjetos(p_Dtb, QStringLiteral("OBJETOS")));
    }

    // A fresh instance of the object with the texts given.
    vb::CollectionPtr Instancia(const char* objeto,
                                std::initializer_list<std::pair<const char*, QString>> valores = {}) const
    {
        vb::CollectionPtr i = vb::Collection::New();
        EXPECT_TRUE(g.objGestorObjetos->booCrearObjeto(QString::fromUtf8(objeto), *i)) << objeto;
        for (const auto& [propiedad, valor] : valores)
            i->SetItem(QString::fromUtf8(propiedad), valor);
        return i;
    }

    // A person collection: the person's instance and a representative (all blank unless given).
    static vb::Collection Persona(const char* objeto, const vb::CollectionPtr& persona,
                                  const vb::CollectionPtr& representante)
    {
        vb::Collection c;
        c.Add(vb::ToVariant(persona), QString::fromUtf8(objeto));
        c.Add(vb::ToVariant(representante), QStringLiteral("REPRESENTANTE"));
        return c;
    }

    // The records of the list as "code OBJECT.FIELD=value", in registration order.
    QStringList Registros() const
    {
        QStringList r;
        for (const QVariant& v : *lista->colErrores) {
            const auto e = vb::ToObjectAs<DKLIB_GERR::clsRegError>(v);
            r << QStringLiteral("%1 %2.%3=%4")
                     .arg(e->lngCodigo)
                     .arg(e->strObjeto, e->objCampo->strNombre, e->objCampo->strValor);
        }
        return r;
    }

    const vb::Collection& ListaCodigos(const char* nombre) const
    {
        return *g.colListas->ItemCollection(QString::fromUtf8(nombre));
    }

    std::shared_ptr<ValidadorAbierto> validador;
    std::shared_ptr<DKLIB_GERR::clsListaErrores> lista;
};

// python-stdnum's verdicts on Spanish identifiers: "nif", "dni", "nie" or "cif" and the value, one
// answer each; none when python3 with stdnum is not installed.
inline std::optional<QList<bool>> Stdnum(const QList<std::pair<QString, QString>>& p_Consultas)
{
    const char* script = R"PY(
import sys
from stdnum.es import nif, dni, nie, cif
modulos = {'nif': nif, 'dni': dni, 'nie': nie, 'cif': cif}
for linea in sys.stdin.read().splitlines():
    tipo, valor = linea.split('|', 1)
    print('1' if modulos[tipo].is_valid(valor) else '0')
)PY";
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess proc;
        proc.start(python, {QStringLiteral("-c"), QString::fromUtf8(script)});
        if (!proc.waitForStarted(30000))
            continue;
        QStringList lineas;
        for (const auto& [tipo, valor] : p_Consultas)
            lineas << tipo + QLatin1Char('|') + valor;
        proc.write(lineas.join(u'\n').toUtf8());
        proc.closeWriteChannel();
        if (!proc.waitForFinished(60000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
            continue;
        QList<bool> r;
        for (const QString& l : QString::fromUtf8(proc.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            r << (l.trimmed() == QLatin1String("1"));
        if (r.size() == p_Consultas.size())
            return r;
    }
    return std::nullopt;
}

} // namespace validador_prueba
