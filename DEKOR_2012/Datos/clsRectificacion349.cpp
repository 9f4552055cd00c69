/*
 * Loads, stores, deletes, lists and checks the rectifications of a declaration, each held in the
 * data collection as "RECTIFICACION" beside its "DECLARANTE" and "DECLARACION". Those two must be
 * in the collection before most methods here are called, because the declaration's part of the key
 * is read from them. Statements come from the connection manager with their values bound, and a
 * stored or deleted row is followed by an update of the counterparties of both its sides through
 * clsOperador. Loading also looks up the country, period and key texts in the global lists.
 */
#include "Datos/clsRectificacion349.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/Verbos.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Datos/clsOperador.h"
#include "vb/Conversions.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Datos {

using namespace Verbos;

namespace {

// Serves both as the key in the data collections and as the object name given to the instance and
// statement generators.
const QString kObjetoRectificacion = QStringLiteral("RECTIFICACION");
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kDeclaranteRectificacion = QStringLiteral("DECLARANTE");
// The counterparty kinds of the declared and of the rectified side, recorded in this order.
const QString kOperadorDeclarado = QStringLiteral("RD");
const QString kOperadorRectificado = QStringLiteral("RR");

// A data collection of the rectification's own: the given rectification with the declaration and
// declarant of p_colDatos.
vb::Collection Registro(const vb::Collection& p_colDatos, const QVariant& p_Rectificacion)
{
    vb::Collection registro;
    // The rectification comes as a separate argument because a load pairs a fresh one with the
    // declaration before p_colDatos holds any.
    registro.Add(p_Rectificacion, kObjetoRectificacion);
    registro.Add(p_colDatos.Item(kDeclaracion), kDeclaracion);
    registro.Add(p_colDatos.Item(kDeclaranteRectificacion), kDeclaranteRectificacion);
    return registro;
}

// The four values that name the declaration of p_colDatos, bound in this order.
QVariantList ClaveDeclaracion(const vb::Collection& p_colDatos)
{
    const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracion);
    // Both queries that use these values start their conditions with NIF_DECL, EJER_DECL,
    // PERIODO_DECL and SECUENCIA; the binding goes by position, so a change of order here has to
    // be made in both.
    return {p_colDatos.ItemCollection(kDeclaranteRectificacion)->ItemText(QStringLiteral("NIF")),
            vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO"))),
            declaracion->ItemText(QStringLiteral("COD_PERIODO")),
            vb::CLng(declaracion->Item(QStringLiteral("SECUENCIA")))};
}

// The one statement the connection makes for the data collection, its values bound; an empty one when
// it makes none or more.
DKLIB_GSQL::SentenciaSQL Sentencia(bool p_booInsertar, const vb::Collection& p_Registro)
{
    QList<DKLIB_GSQL::SentenciaSQL> sentencias;
    const bool generada =
        p_booInsertar
            ? GestorConexSQL().booGenerarINSERTEnlazada(kObjetoRectificacion, p_Registro, GestorObjetos(), sentencias)
            : GestorConexSQL().booGenerarDELETEEnlazada(kObjetoRectificacion, p_Registro, GestorObjetos(), sentencias);
    // An empty strSQL is the sign of failure that booELIMINAR tests before it runs anything.
    return generada && sentencias.size() == 1 ? sentencias.first() : DKLIB_GSQL::SentenciaSQL();
}

// Both counterparties of the rectification through the service, the rectified one also when the
// declared one failed.
bool booOperadores(const std::function<bool(DEKOR_2012_Datos::clsOperador&, QString&)>& p_Accion)
{
    DEKOR_2012_Datos::clsOperador operador;
    // Copies, because the action takes the kind by non-const reference, as
    // clsOperador::booELIMINAR does, and the constants could not be bound to it.
    QString declarado = kOperadorDeclarado;
    QString rectificado = kOperadorRectificado;
    const bool primero = p_Accion(operador, declarado);
    const bool segundo = p_Accion(operador, rectificado);
    return primero && segundo;
}

const vb::Collection& Lista(const QString& p_strNombre)
{
    // The result is a reference into the global lists, good only while colListas goes on holding
    // that list; callers use it within a single call and do not keep it.
    const vb::CollectionPtr listas = VarGlobal::Instance().colListas;
    const vb::CollectionPtr lista = listas ? listas->ItemCollection(p_strNombre) : nullptr;
    // A list that is not there raises, so the whole load fails instead of coming back with blank
    // descriptions.
    if (!lista)
        vb::Raise(5);
    return *lista;
}

} // namespace

bool clsRectificacion349::booNUEVA(vb::CollectionPtr& p_colRectificacion)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Rectificación) NUEVA"), false,
                    [&]() -> bool { return booInstanciaNueva(kObjetoRectificacion, p_colRectificacion); });
}

bool clsRectificacion349::booBAS_MEM(vb::Collection& p_colDatos, vb::CollectionPtr& p_colRectificacion,
                                     const QString& p_strNifDec, int32_t p_lngEjercicioDec,
                                     const QString& p_strPeriodoDec, const QString& p_strCodPais,
                                     const QString& p_strNifCom, const QString& p_strClave, int32_t p_lngEjercicio,
                                     const QString& p_strPeriodo)
{
    // The declaration's keys are those of "DECLARANTE" and "DECLARACION".
    Q_UNUSED(p_strNifDec);
    Q_UNUSED(p_lngEjercicioDec);
    Q_UNUSED(p_strPeriodoDec);
    return vb::Trap(vb::Componente(), QStringLiteral("(Rectificación) BAS->MEM"), false, [&]() -> bool {
        // Country, VAT number and key are trimmed and upper-cased to match the stored form (" fr"
        // looks for "FR"); the period is used as it comes.
        const QString pais = vb::UCase(vb::Trim(p_strCodPais));
        const QString nifCom = vb::UCase(vb::Trim(p_strNifCom));
        const QString clave = vb::UCase(vb::Trim(p_strClave));
        if (!booNUEVA(p_colRectificacion))
            return false;
        // registro refers to the same rectification as p_colRectificacion, so the key values set
        // on it further down are seen by the load.
        vb::Collection registro = Registro(p_colDatos, vb::ToVariant(p_colRectificacion));
        // Without a complete key there is nothing to look up: the blank instance is returned with
        // true. An exercise of 0 or a VAT number of blanks alone is enough to end here.
        if (p_strPeriodo.isEmpty() || p_lngEjercicio == 0 || clave.isEmpty() || nifCom.isEmpty() || pais.isEmpty())
            return true;
        // These five values, with the declaration's, are the key the row is read by. They are set
        // before the read, so a rectification that cannot be read still carries them, which the
        // list of rectifications relies on.
        p_colRectificacion->SetItem(QStringLiteral("EJERCICIO_D"), qint32(p_lngEjercicio));
        p_colRectificacion->SetItem(QStringLiteral("COD_PERIODO_D"), p_strPeriodo);
        p_colRectificacion->SetItem(QStringLiteral("CLAVE_D"), clave);
        p_colRectificacion->SetItem(QStringLiteral("NIF_COM_D"), nifCom);
        p_colRectificacion->SetItem(QStringLiteral("COD_PAIS_D"), pais);
        return DEKOR_MAIN::booBAS_MEM_Objeto(kObjetoRectificacion, registro, GestorConexSQL(), GestorObjetos());
    });
}

bool clsRectificacion349::booMEM_BAS(vb::Collection& p_colDatosAntiguos, vb::Collection& p_colDatos, bool p_booAlta,
                                     const QString& p_strIdioma)
{
    bool correcto = vb::Trap(vb::Componente(), QStringLiteral("(Rectificación) MEM->BAS"), false, [&]() -> bool {
        // A modification moves the row to its new key as one unit: a refused insert leaves the old
        // rectification (and its counterparties) stored.
        return booGuardarFila(
            Sentencia(true, p_colDatos), p_booAlta, [&] { return booELIMINAR(p_colDatosAntiguos); }, 13, p_strIdioma);
    });
    // The counterparties are recorded also when the rectification was refused.
    correcto &= vb::Trap(vb::Componente(), QStringLiteral("(Rectificación) MEM->BAS"), false, [&]() -> bool {
        // Recording comes after the row has been moved, since removing the old rectification can
        // take out an entry that the new one names too; this puts it back. With the same VAT
        // number on both versions, the entry is therefore there at the end. The combined result
        // stays false when the row was refused, even if both counterparties were recorded.
        return booOperadores([&](DEKOR_2012_Datos::clsOperador& p_Operador, QString& p_strTipo) {
            return p_Operador.booMEM_BAS(p_colDatos, p_strTipo);
        });
    });
    return correcto;
}

bool clsRectificacion349::booELIMINAR(vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Rectificación) ELIMINAR"), false, [&]() -> bool {
        vb::Collection registro = Registro(p_colDatos, p_colDatos.Item(kObjetoRectificacion));
        const DKLIB_GSQL::SentenciaSQL borrado = Sentencia(false, registro);
        // Without a statement, or when the delete fails, the counterparties are left alone, since
        // the rectification still names them.
        if (borrado.strSQL.isEmpty() || !BDEscritura().booEjecutarSQL(borrado.strSQL, borrado.valores, true, false))
            return false;
        // The row has to be gone before this step: clsOperador keeps an entry as long as some
        // operation or rectification names it, and this very row would count as one.
        return booOperadores([&](DEKOR_2012_Datos::clsOperador& p_Operador, QString& p_strTipo) {
            return p_Operador.booELIMINAR(registro, p_strTipo);
        });
    });
}

bool clsRectificacion349::booEliminarRectificacion(const QString& p_strNifDec, int32_t p_lngEjercicioDec,
                                                   const QString& p_strPeriodoDec, int32_t p_lngSecuenciaDec,
                                                   const QString& p_strCodPais, const QString& p_strNifDecCom,
                                                   const QString& p_strClave, int32_t p_lngEjercicio,
                                                   const QString& p_strPeriodo, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Eliminar Rectificación"), false, [&]() -> bool {
        // datos is filled in a fixed order, because booObtenerRectificacion takes the declarant
        // and the declaration from it to build its key.
        vb::Collection datos;
        clsDeclarante declarante;
        if (!declarante.booObtenerDeclarante(datos, p_strNifDec))
            return false;
        clsDeclaracion declaracion;
        if (!declaracion.booObtenerDeclaracion(datos, p_lngEjercicioDec, p_strPeriodoDec, p_lngSecuenciaDec,
                                               p_strIdioma))
            return false;
        // A failed read ends the method before any delete is tried.
        if (!booObtenerRectificacion(datos, p_strCodPais, p_strNifDecCom, p_strClave, p_lngEjercicio, p_strPeriodo,
                                     p_strIdioma))
            return false;
        return booELIMINAR(datos);
    });
}

bool clsRectificacion349::booObtenerRelacionRectificaciones(vb::Collection& p_colDatos, const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar rectificaciones"), false, [&]() -> bool {
        const dao::DatabasePtr& db = BDEscritura().Dtb;
        if (!db)
            vb::Raise(vb::errObjectNotSet);
        // A view that cannot be read raises here: the list is not added, rather than added empty.
        QList<QVariantList> filas;
        dao::RecordsetPtr rs = db->OpenRecordset(
            QStringLiteral("SELECT [COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [COD_PERIODO] FROM "
                           "[CONSULTA_RECTIFICACIONES] WHERE [NIF_DECL] = ? AND [EJER_DECL] = ? AND "
                           "[PERIODO_DECL] = ? AND [SECUENCIA] = ?"),
            ClaveDeclaracion(p_colDatos), dao::dbOpenForwardOnly, dao::dbReadOnly);
        // The keys are copied to memory and the recordset closed before any rectification is
        // loaded, so the view is not held open while each load makes its own reads. The five
        // values stand in the order of the SELECT and are used by that position below.
        for (; !rs->Eof(); rs->MoveNext())
            filas.append({rs->Value(0), rs->Value(1), rs->Value(2), rs->Value(3), rs->Value(4)});
        rs->Close();

        vb::CollectionPtr lista = vb::Collection::New();
        for (const QVariantList& fila : filas) {
            // A rectification that cannot be loaded is still listed, holding its key and texts.
            booObtenerRectificacion(p_colDatos, fila[0].toString(), fila[1].toString(), fila[2].toString(),
                                    vb::CLng(fila[3]), fila[4].toString(), p_strIdioma);
            // "RECTIFICACION" serves as a passing slot: each load adds it, the list takes it, and
            // it is removed because a key can be held only once in a collection. For the same
            // reason p_colDatos must not already hold one when this method is called.
            lista->Add(p_colDatos.Item(kObjetoRectificacion));
            p_colDatos.Remove(kObjetoRectificacion);
        }
        // A declaration without rectifications gets an empty list and the answer true.
        p_colDatos.Add(vb::ToVariant(lista), QStringLiteral("RECTIFICACIONES"));
        return true;
    });
}

bool clsRectificacion349::booObtenerRectificacion(vb::Collection& p_colDatos, const QString& p_strCodPais,
                                                  const QString& p_strNifCom, const QString& p_strClave,
                                                  int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                                  const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Obtener rectificación"), false, [&]() -> bool {
        const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracion);
        // These three values only fill booBAS_MEM's parameters, which it does not read; it takes
        // the declaration from p_colDatos.
        const int32_t ejercicio = vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO")));
        const QString periodo = vb::UCase(vb::Trim(declaracion->ItemText(QStringLiteral("COD_PERIODO"))));
        const QString nif =
            vb::UCase(vb::Trim(p_colDatos.ItemCollection(kDeclaranteRectificacion)->ItemText(QStringLiteral("NIF"))));
        vb::CollectionPtr rectificacion;
        // The result is kept for the end instead of being tested here, so a rectification that
        // could not be read still gets its texts and is added to p_colDatos, while the caller is
        // told false.
        const bool leida = booBAS_MEM(p_colDatos, rectificacion, nif, ejercicio, periodo, p_strCodPais, p_strNifCom,
                                      p_strClave, p_lngEjercicio, p_strPeriodo);

        clsGestorValidar349& validador = GestorValidar();
        bool encontrado = false;
        const auto texto = [&](const QString& p_strPropiedad) { return rectificacion->ItemText(p_strPropiedad); };
        QString descripcion;
        validador.booRecuperarDescPais(Lista(QStringLiteral("PAISES")), descripcion,
                                       texto(QStringLiteral("COD_PAIS_D")), p_strIdioma);
        rectificacion->SetItem(QStringLiteral("PAIS_D"), vb::UCase(descripcion));
        // Cleared before each look-up, so that a code the service finds no text for does not
        // inherit the previous one: without this, a blank rectified country could show the name of
        // the declared one.
        descripcion.clear();
        validador.booRecuperarDescPais(Lista(QStringLiteral("PAISES")), descripcion,
                                       texto(QStringLiteral("COD_PAIS_R")), p_strIdioma);
        rectificacion->SetItem(QStringLiteral("PAIS_R"), vb::UCase(descripcion));
        descripcion.clear();
        QString codigo = texto(QStringLiteral("COD_PERIODO_D"));
        validador.booRecuperarCodPeriodo(Lista(QStringLiteral("PERIODOS")), descripcion, encontrado, p_strIdioma,
                                         codigo, true);
        // Unlike the countries, whose text is taken as it comes back, the period and the operation
        // keys keep their text only when the service reports the code as found; otherwise the
        // property is emptied.
        rectificacion->SetItem(QStringLiteral("PERIODO_D"), encontrado ? vb::UCase(descripcion) : QString());
        // One look-up for the declared side and one for the rectified side, each pair giving the
        // property with the code and the one that receives its text.
        for (const auto& [clave, nombre] : {std::pair{"CLAVE_D", "NOM_CLAVE_D"}, std::pair{"CLAVE_R", "NOM_CLAVE_R"}}) {
            descripcion.clear();
            codigo = texto(QString::fromLatin1(clave));
            validador.booRecuperarCodClaveOperacion(Lista(QStringLiteral("CLAVES")), descripcion, encontrado,
                                                    p_strIdioma, codigo, true);
            rectificacion->SetItem(QString::fromLatin1(nombre), encontrado ? vb::UCase(descripcion) : QString());
        }
        // Added as the last step: an error raised while the texts are looked up leaves p_colDatos
        // without the rectification.
        p_colDatos.Add(vb::ToVariant(rectificacion), kObjetoRectificacion);
        return leida;
    });
}

bool clsRectificacion349::booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strProp,
                                     bool p_booMostrarMensaje)
{
    Q_UNUSED(p_booMostrarMensaje); // the first error is always shown
    return vb::Trap(vb::Componente(), QStringLiteral("(Rectificación) VALIDAR"), false, [&]() -> bool {
        const vb::CollectionPtr rectificacion = p_colDatos.ItemCollection(kObjetoRectificacion);
        const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kDeclaracion);
        // A missing object is raised as an error, so that it is not taken for a rectification that
        // fails the rules.
        if (!rectificacion || !declaracion)
            vb::Raise(vb::errObjectNotSet);
        clsGestorValidar349& validador = GestorValidar();
        // The rectification's own values are judged only once its period may be corrected at all.
        return booValidarRegistro(
            [&](DKLIB_GERR::clsListaErrores& p_Lista) {
                return validador.booValidarEjerPerRectificacion(*rectificacion, *declaracion, p_Lista) &&
                       validador.booValidarRectificacion(*rectificacion, p_Lista, p_strIdioma);
            },
            p_strIdioma, nullptr, p_strProp);
    });
}

bool clsRectificacion349::booExisteRectificacion(const vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Rectificación"), false, [&]() -> bool {
        const vb::CollectionPtr rectificacion = p_colDatos.ItemCollection(kObjetoRectificacion);
        // Nine values for nine placeholders, the declaration's four first. The columns EJERCICIO
        // and PERIODO are compared with EJERCICIO_D and COD_PERIODO_D.
        QVariantList valores = ClaveDeclaracion(p_colDatos);
        valores << rectificacion->ItemText(QStringLiteral("COD_PAIS_D"))
                << rectificacion->ItemText(QStringLiteral("NIF_COM_D"))
                << rectificacion->ItemText(QStringLiteral("CLAVE_D"))
                << vb::CLng(rectificacion->Item(QStringLiteral("EJERCICIO_D")))
                << rectificacion->ItemText(QStringLiteral("COD_PERIODO_D"));
        // Only the declared side counts: two rectifications of one declaration that differ just in
        // their rectified values or in the bases are the same row for this check.
        return booHayFilas(QStringLiteral("SELECT [NIF_DECL] FROM [RECTIFICACIONES] WHERE [NIF_DECL] = ? AND "
                                          "[EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [SECUENCIA] = ? AND "
                                          "[COD_PAIS_D] = ? AND [NIF_COM_D] = ? AND [CLAVE_D] = ? AND "
                                          "[EJERCICIO] = ? AND [PERIODO] = ?"),
                           valores);
    });
}

void clsRectificacion349::CalcularTipoRectificacion(vb::Collection& p_colRectificacion)
{
    // The result of the trap is dropped, so after an error the caller gets no sign and
    // T_RECTIFICACION keeps its earlier value.
    vb::Trap(vb::Componente(), QStringLiteral("Calcular"), false, [&]() -> bool {
        const vb::CollectionPtr rectificacion = p_colRectificacion.ItemCollection(kObjetoRectificacion);
        if (!rectificacion)
            vb::Raise(vb::errObjectNotSet);
        // Blanks at the ends do not count but capitals do: "ABC " equals "ABC", while "Abc"
        // differs from it.
        const auto igual = [&](const char* p_Declarado, const char* p_Rectificado) {
            return vb::Trim(rectificacion->ItemText(QString::fromLatin1(p_Rectificado))) ==
                   vb::Trim(rectificacion->ItemText(QString::fromLatin1(p_Declarado)));
        };
        // Type 1 needs the same VAT number, name, country and key on both sides and a different
        // base: 100 declared and 150 rectified gives 1. Everything else gives 2, including a
        // change of name together with the base, and two sides that are equal throughout. The
        // bases are compared as currency amounts, not as text, so the way they are written makes
        // no difference.
        const bool soloBase = igual("NIF_COM_D", "NIF_COM_R") && igual("NOM_D", "NOM_R") &&
                              igual("COD_PAIS_D", "COD_PAIS_R") && igual("CLAVE_D", "CLAVE_R") &&
                              vb::CCur(rectificacion->Item(QStringLiteral("BASE_IMP_R"))) !=
                                  vb::CCur(rectificacion->Item(QStringLiteral("BASE_IMP_D")));
        rectificacion->SetItem(QStringLiteral("T_RECTIFICACION"), qint32(soloBase ? 1 : 2));
        return true;
    });
}

} // namespace DEKOR_2012_Datos
