#include "Datos/clsOperacion.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/Verbos.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Listas/clsOperador.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Datos {

using namespace Verbos;

namespace {

const QString kObjetoOperacion = QStringLiteral("OPERACION");
const QString kDeclaracionOperacion = QStringLiteral("DECLARACION");
const QString kDeclaranteOperacion = QStringLiteral("DECLARANTE");

// A data collection of the operation's own: the given operation with the declaration and declarant
// of p_colDatos.
vb::Collection RegistroOperacion(const vb::Collection& p_colDatos, const QVariant& p_Operacion)
{
    vb::Collection registro;
    registro.Add(p_Operacion, kObjetoOperacion);
    registro.Add(p_colDatos.Item(kDeclaracionOperacion), kDeclaracionOperacion);
    registro.Add(p_colDatos.Item(kDeclaranteOperacion), kDeclaranteOperacion);
    return registro;
}

// The four values that name the declaration of p_colDatos, bound in this order.
QVariantList ClaveDeclaracionOperacion(const vb::Collection& p_colDatos)
{
    const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracionOperacion);
    return {p_colDatos.ItemCollection(kDeclaranteOperacion)->ItemText(QStringLiteral("NIF")),
            declaracion->Item(QStringLiteral("EJERCICIO")), declaracion->ItemText(QStringLiteral("COD_PERIODO")),
            declaracion->Item(QStringLiteral("SECUENCIA"))};
}

// The one statement the connection makes for the data collection, its values bound; an empty one when
// it makes none or more.
DKLIB_GSQL::SentenciaSQL SentenciaOperacion(bool p_booInsertar, const vb::Collection& p_Registro)
{
    QList<DKLIB_GSQL::SentenciaSQL> sentencias;
    const bool generada =
        p_booInsertar
            ? GestorConexSQL().booGenerarINSERTEnlazada(kObjetoOperacion, p_Registro, GestorObjetos(), sentencias)
            : GestorConexSQL().booGenerarDELETEEnlazada(kObjetoOperacion, p_Registro, GestorObjetos(), sentencias);
    return generada && sentencias.size() == 1 ? sentencias.first() : DKLIB_GSQL::SentenciaSQL();
}

// A code list of the program's; error 91 while start-up has not loaded them.
const vb::Collection& ListaCodigos(const QString& p_strNombre)
{
    const vb::CollectionPtr& listas = VarGlobal::Instance().colListas;
    const vb::CollectionPtr lista = listas ? listas->ItemCollection(p_strNombre) : nullptr;
    if (!lista)
        vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
    return *lista;
}

} // namespace

bool clsOperacion::booNUEVA(vb::CollectionPtr& p_colOperacion)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Operación) NUEVA"), false,
                    [&]() -> bool { return booInstanciaNueva(kObjetoOperacion, p_colOperacion); });
}

bool clsOperacion::booBAS_MEM(vb::Collection& p_colDatos, vb::CollectionPtr& p_colOperacion, const QString& p_strNifDec,
                              const QString& p_strCodPais, const QString& p_strNifCom, const QString& p_strClave)
{
    Q_UNUSED(p_strNifDec); // the declarant's identifier is that of "DECLARANTE"
    return vb::Trap(vb::Componente(), QStringLiteral("(Operación) BAS->MEM"), false, [&]() -> bool {
        const QString pais = vb::UCase(vb::Trim(p_strCodPais));
        const QString nifCom = vb::UCase(vb::Trim(p_strNifCom));
        const QString clave = vb::UCase(vb::Trim(p_strClave));
        if (!booNUEVA(p_colOperacion))
            return false;
        vb::Collection registro = RegistroOperacion(p_colDatos, vb::ToVariant(p_colOperacion));
        if (clave.isEmpty() || nifCom.isEmpty() || pais.isEmpty())
            return true;
        p_colOperacion->SetItem(QStringLiteral("CLAVE"), clave);
        p_colOperacion->SetItem(QStringLiteral("NIF_COM"), nifCom);
        p_colOperacion->SetItem(QStringLiteral("COD_PAIS"), pais);
        return DEKOR_MAIN::booBAS_MEM_Objeto(kObjetoOperacion, registro, GestorConexSQL(), GestorObjetos());
    });
}

bool clsOperacion::booMEM_BAS(vb::Collection& p_colDatosAntiguos, vb::Collection& p_colDatos, bool p_booAlta,
                              const QString& p_strIdioma)
{
    bool correcto = vb::Trap(vb::Componente(), QStringLiteral("(Operación) MEM->BAS"), false, [&]() -> bool {
        // A modification moves the row to its new key as one unit: a refused insert leaves the old
        // operation (and its counterparty) stored.
        return booGuardarFila(
            SentenciaOperacion(true, p_colDatos), p_booAlta, [&] { return booELIMINAR(p_colDatosAntiguos); }, 12,
            p_strIdioma);
    });
    // The counterparty is recorded also when the operation was refused.
    correcto &= vb::Trap(vb::Componente(), QStringLiteral("(Operación) MEM->BAS"), false, [&]() -> bool {
        DEKOR_2012_Listas::clsOperador operador;
        return operador.booMEM_BAS(p_colDatos, QStringLiteral("O"));
    });
    return correcto;
}

bool clsOperacion::booExisteOperacion(const vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Operación"), false, [&]() -> bool {
        const vb::CollectionPtr operacion = p_colDatos.ItemCollection(kObjetoOperacion);
        QVariantList valores = ClaveDeclaracionOperacion(p_colDatos);
        valores << operacion->ItemText(QStringLiteral("COD_PAIS")) << operacion->ItemText(QStringLiteral("NIF_COM"))
                << operacion->ItemText(QStringLiteral("CLAVE"));
        return booHayFilas(QStringLiteral("SELECT [NIF_DECL] FROM [OPERACIONES] WHERE [NIF_DECL] = ? AND "
                                          "[EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [SECUENCIA] = ? AND "
                                          "[COD_PAIS] = ? AND [NIF_COM] = ? AND [CLAVE] = ?"),
                           valores);
    });
}

bool clsOperacion::booELIMINAR(vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(operación) ELIMINAR"), false, [&]() -> bool {
        vb::Collection registro = RegistroOperacion(p_colDatos, p_colDatos.Item(kObjetoOperacion));
        const DKLIB_GSQL::SentenciaSQL borrado = SentenciaOperacion(false, registro);
        if (borrado.strSQL.isEmpty() || !BDEscritura().booEjecutarSQL(borrado.strSQL, borrado.valores, true, false))
            return false;
        DEKOR_2012_Listas::clsOperador operador;
        QString tipo = QStringLiteral("O");
        return operador.booELIMINAR(registro, tipo);
    });
}

bool clsOperacion::booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strProp,
                              bool p_booMostrarMensaje)
{
    Q_UNUSED(p_booMostrarMensaje);
    return vb::Trap(vb::Componente(), QStringLiteral("(Operación) VALIDAR"), false, [&]() -> bool {
        const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracionOperacion);
        const int32_t ejercicio = vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO")));
        const QString periodo = declaracion->ItemText(QStringLiteral("COD_PERIODO"));
        const vb::CollectionPtr operacion = p_colDatos.ItemCollection(kObjetoOperacion);
        if (!operacion)
            vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
        return booValidarRegistro(
            [&](DKLIB_GERR::clsListaErrores& lista) {
                return GestorValidar().booValidarOperacion(*operacion, periodo, ejercicio, lista, p_strIdioma);
            },
            p_strIdioma, nullptr, p_strProp);
    });
}

bool clsOperacion::booObtenerOperacion(vb::Collection& p_colDatos, const QString& p_strCodPais,
                                       const QString& p_strNifCom, const QString& p_strClave,
                                       const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar operación"), false, [&]() -> bool {
        const QString nif =
            vb::UCase(vb::Trim(p_colDatos.ItemCollection(kDeclaranteOperacion)->ItemText(QStringLiteral("NIF"))));
        vb::CollectionPtr operacion;
        // An operation that is not stored still comes with its key and texts.
        const bool leida = booBAS_MEM(p_colDatos, operacion, nif, p_strCodPais, p_strNifCom, p_strClave);
        clsGestorValidar349& validador = GestorValidar();
        QString pais;
        validador.booRecuperarDescPais(ListaCodigos(QStringLiteral("PAISES")), pais,
                                       operacion->ItemText(QStringLiteral("COD_PAIS")), p_strIdioma);
        operacion->SetItem(QStringLiteral("PAIS"), vb::UCase(pais));
        QString descripcion;
        QString clave = operacion->ItemText(QStringLiteral("CLAVE"));
        bool correcta = false;
        validador.booRecuperarCodClaveOperacion(ListaCodigos(QStringLiteral("CLAVES")), descripcion, correcta,
                                                p_strIdioma, clave, true);
        operacion->SetItem(QStringLiteral("NOM_CLAVE"), vb::UCase(descripcion));
        p_colDatos.Add(vb::ToVariant(operacion), kObjetoOperacion);
        return leida;
    });
}

bool clsOperacion::booObtenerRelacionOperaciones(vb::Collection& p_colDatos, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar operaciones"), false, [&]() -> bool {
        const dao::DatabasePtr& db = BDEscritura().Dtb;
        if (!db)
            vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
        QList<QStringList> filas;
        dao::RecordsetPtr rs = db->OpenRecordset(
            QStringLiteral("SELECT [COD_PAIS], [NIF_COM], [CLAVE] FROM [CONSULTA_OPERACIONES] WHERE [NIF_DECL] = ? "
                           "AND [EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [SECUENCIA] = ?"),
            ClaveDeclaracionOperacion(p_colDatos), dao::dbOpenForwardOnly, dao::dbReadOnly);
        for (; !rs->Eof(); rs->MoveNext())
            filas.append({rs->Value(0).toString(), rs->Value(1).toString(), rs->Value(2).toString()});
        rs->Close();

        vb::CollectionPtr lista = vb::Collection::New();
        bool correcto = true;
        for (const QStringList& fila : filas) {
            vb::Collection datos;
            datos.Add(p_colDatos.Item(kDeclaracionOperacion), kDeclaracionOperacion);
            datos.Add(p_colDatos.Item(kDeclaranteOperacion), kDeclaranteOperacion);
            if (!booObtenerOperacion(datos, fila[0], fila[1], fila[2], p_strIdioma)) {
                correcto = false;
                break;
            }
            lista->Add(datos.Item(kObjetoOperacion));
        }
        p_colDatos.Add(vb::ToVariant(lista), QStringLiteral("OPERACIONES"));
        return correcto;
    });
}

bool clsOperacion::booEliminarOperacion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                        int32_t p_lngSecuencia, const QString& p_strCodPais, const QString& p_strNifCom,
                                        const QString& p_strClave, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Eliminar operación"), false, [&]() -> bool {
        // Each step only after the one before succeeded: nothing is deleted that was not loaded.
        vb::Collection datos;
        return clsDeclarante().booObtenerDeclarante(datos, p_strNif) &&
               clsDeclaracion().booObtenerDeclaracion(datos, p_lngEjercicio, p_strPeriodo, p_lngSecuencia,
                                                      p_strIdioma) &&
               booObtenerOperacion(datos, p_strCodPais, p_strNifCom, p_strClave, p_strIdioma) && booELIMINAR(datos);
    });
}

} // namespace DEKOR_2012_Datos
