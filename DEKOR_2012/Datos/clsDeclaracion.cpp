/*
 * Creates, loads, saves, re-keys, deletes, validates and totals declarations held as a
 * "DECLARACION" instance beside a "DECLARANTE" one in a data collection. A declaration is
 * identified by NIF, exercise, period code and sequence, and the declarant must be in the
 * collection before anything that needs the full key. Loading goes from booObtenerDeclaracion to
 * booBAS_MEM, which reads the row and then has booObtenerTotales recount the operations and
 * rectifications. Statements are either generated by GestorConexSQL or written here with bound
 * values, and run on the database of BDEscritura.
 */
#include "Datos/clsDeclaracion.h"

#include "Comun/VUV_FOR.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "Datos/RectificationTotals.h"
#include "Datos/Verbos.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsOperacion.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Datos {

using namespace Verbos;

namespace {

const QString kObjetoDeclaracion = QStringLiteral("DECLARACION");
const QString kObjetoDeclarante = QStringLiteral("DECLARANTE");
// Same text as kObjetoDeclaracion but another role: this one names the connection handed to the
// SQL generator and loader, while the other is a key in the data collection.
const QString kConexionDeclaracion = QStringLiteral("DECLARACION");

// The condition that selects the rows of one declaration in OPERACIONES, RECTIFICACIONES and their views.
const QString kWhereDeclaracion =
    QStringLiteral("[NIF_DECL] = ? AND [EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [SECUENCIA] = ?");

// The key of the data collection's declaration: the declarant's NIF, the exercise, the period code
// and the sequence, as they are bound into a statement.
struct Clave {
    QString strNif;
    int32_t lngEjercicio = 0;
    QString strCodPeriodo;
    int32_t lngSecuencia = 0;

    // The order must match the question marks of kWhereDeclaracion, since values are bound by
    // position. Swapping two members here would compare, for example, the exercise with the
    // sequence.
    QVariantList Valores() const { return {strNif, lngEjercicio, strCodPeriodo, lngSecuencia}; }
};

Clave ClaveDe(const vb::Collection& p_colDatos)
{
    const vb::CollectionPtr declarante = p_colDatos.ItemCollection(kObjetoDeclarante);
    const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kObjetoDeclaracion);
    // Both instances are required: the NIF comes from the declarant and the other three parts from
    // the declaration. A missing one raises here, before a statement could run with half a key.
    if (!declarante || !declaracion)
        vb::Raise(vb::errObjectNotSet);
    Clave clave;
    clave.strNif = declarante->ItemText(QStringLiteral("NIF"));
    clave.lngEjercicio = vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO")));
    clave.strCodPeriodo = declaracion->ItemText(QStringLiteral("COD_PERIODO"));
    clave.lngSecuencia = vb::CLng(declaracion->Item(QStringLiteral("SECUENCIA")));
    return clave;
}

// A data collection of its own holding the caller's "DECLARACION" and "DECLARANTE" instances.
vb::Collection Registro(const vb::CollectionPtr& p_Declaracion, const vb::CollectionPtr& p_Declarante)
{
    // booBAS_MEM writes the key into its declaration after calling this and then loads through the
    // result, so the entry has to refer to the caller's instance and not to a snapshot of it.
    vb::Collection registro;
    registro.Add(vb::ToVariant(p_Declaracion), kObjetoDeclaracion);
    registro.Add(vb::ToVariant(p_Declarante), kObjetoDeclarante);
    return registro;
}

// The values of the first column of a query on the user database, its values bound, in row order.
QVariantList Columna(const QString& p_strSQL, const QVariantList& p_Valores)
{
    const dao::DatabasePtr& db = BDEscritura().Dtb;
    if (!db)
        vb::Raise(vb::errObjectNotSet);
    dao::RecordsetPtr rs = db->OpenRecordset(p_strSQL, p_Valores, dao::dbOpenForwardOnly, dao::dbReadOnly);
    QVariantList valores;
    // Moves forward only, as the recordset was opened for that. A query without rows leaves the
    // list empty, which callers test before taking its first or last value.
    while (!rs->Eof()) {
        valores << rs->Value(0);
        rs->MoveNext();
    }
    rs->Close();
    return valores;
}

// An amount read from the database; Null (an empty sum) is 0.
vb::Currency Importe(const QVariant& p_varValor)
{
    if (vb::IsNull(p_varValor))
        return vb::Currency();
    // A value that already holds a Currency is taken out as it is; other types go through the
    // conversion.
    if (p_varValor.typeId() == qMetaTypeId<vb::Currency>())
        return p_varValor.value<vb::Currency>();
    return vb::CCur(p_varValor);
}

// Code list PERIODOS of the program's code lists.
const vb::Collection& ListaPeriodos()
{
    const vb::CollectionPtr& listas = VarGlobal::Instance().colListas;
    // The lists themselves may not be there yet, so that is tested first; a missing container and
    // a missing PERIODOS list end in the same error.
    const vb::CollectionPtr lista = listas ? listas->ItemCollection(QStringLiteral("PERIODOS")) : nullptr;
    if (!lista)
        vb::Raise(vb::errObjectNotSet);
    return *lista;
}

} // namespace

int32_t clsDeclaracion::lngSecuencia(const vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Get lngSecuencia"), int32_t(0), [&]() -> int32_t {
        const Clave clave = ClaveDe(p_colDatos);
        const QVariantList secuencias =
            Columna(QStringLiteral("SELECT [SECUENCIA] FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = ? AND "
                                   "[PERIODO] = ? ORDER BY [SECUENCIA]"),
                    {clave.strNif, clave.lngEjercicio, clave.strCodPeriodo});
        if (secuencias.isEmpty())
            return 0;
        // The rows come in ascending order, so the last is the highest sequence stored: 1, 2 and 5
        // give 5. With no declaration for that NIF, exercise and period the answer is 0.
        return VUV_FOR::lngBAS_VAL(vb::CStr(secuencias.last()));
    });
}

void clsDeclaracion::CalcularSecuencia(vb::Collection& p_colDatos)
{
    vb::Trap(vb::Componente(), QStringLiteral("Calcular secuencia"), [&] {
        // One above the highest, so gaps are not filled: stored sequences 1 and 3 give 4, and none
        // stored gives 1. The number is only set in memory and reserves nothing in the database.
        const int32_t secuencia = lngSecuencia(p_colDatos) + 1;
        const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kObjetoDeclaracion);
        if (!declaracion)
            vb::Raise(vb::errObjectNotSet);
        declaracion->SetItem(QStringLiteral("SECUENCIA"), secuencia);
    });
}

bool clsDeclaracion::booNUEVA(vb::CollectionPtr& p_colDeclaracion)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(Declaración) NUEVA"), false,
                    [&]() -> bool { return booInstanciaNueva(kObjetoDeclaracion, p_colDeclaracion); });
}

bool clsDeclaracion::booBAS_MEM(vb::CollectionPtr& p_colDeclaracion, const vb::CollectionPtr& p_colDeclarante,
                                int32_t p_lngEjercicio, const QString& p_strPeriodo, int32_t p_lngSecuencia,
                                const QString& p_strIdioma, vb::CollectionPtr* p_colOperaciones)
{
    // Cleared before anything can fail, so the caller never keeps the operations of a declaration
    // loaded earlier.
    if (p_colOperaciones)
        p_colOperaciones->reset();
    return vb::Trap(vb::Componente(), QStringLiteral("(declaración) BAS->MEM"), false, [&]() -> bool {
        // The code is normalised before it is used as a key: " 1t " becomes "1T".
        const QString periodo = vb::UCase(vb::Trim(p_strPeriodo));
        if (!booNUEVA(p_colDeclaracion))
            return false;
        vb::Collection registro = Registro(p_colDeclaracion, p_colDeclarante);
        // An incomplete key is not a failure: with an empty period, exercise 0 or sequence 0 the
        // caller gets the fresh instance and true, with no key set, no row read and no totals
        // worked out.
        if (periodo.isEmpty() || p_lngEjercicio == 0 || p_lngSecuencia == 0)
            return true;

        // The key has to be in place before the load and the totals, because both receive it only
        // through registro.
        p_colDeclaracion->SetItem(QStringLiteral("EJERCICIO"), p_lngEjercicio);
        p_colDeclaracion->SetItem(QStringLiteral("COD_PERIODO"), periodo);
        p_colDeclaracion->SetItem(QStringLiteral("SECUENCIA"), p_lngSecuencia);
        const bool cargada =
            DEKOR_MAIN::booBAS_MEM_Objeto(kConexionDeclaracion, registro, GestorConexSQL(), GestorObjetos());
        // The totals are worked out whatever the load gave; when they cannot be, the fresh ones stay.
        Totales totales;
        if (booObtenerTotales(registro, totales, p_strIdioma, p_colOperaciones)) {
            p_colDeclaracion->SetItem(QStringLiteral("NUM_OPER"), totales.lngNumOper);
            p_colDeclaracion->SetItem(QStringLiteral("NUM_RECT"), totales.lngNumRect);
            p_colDeclaracion->SetItem(QStringLiteral("RECT_DEC"), totales.lngRectDec);
            p_colDeclaracion->SetItem(QStringLiteral("TOT_BASE_OPER"), QVariant::fromValue(totales.curTotBaseOper));
            p_colDeclaracion->SetItem(QStringLiteral("TOT_BASE_RECT"), QVariant::fromValue(totales.curTotBaseRect));
        }
        // The answer is that of the row's load alone; totals that could not be worked out do not
        // turn it into false.
        return cargada;
    });
}

// p_strNif and the three previous key values matter only for a modification, where they find the
// stored row. A new declaration takes its values from p_colDatos.
bool clsDeclaracion::booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strNif, int32_t p_lngEjercicioAnt,
                                const QString& p_strPeriodoAnt, int32_t p_lngSecuenciaAnt, bool p_booAlta,
                                const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(declaración) MEM->BAS"), false, [&]() -> bool {
        DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
        if (p_booAlta) {
            vb::Collection sentencias;
            // Exactly one statement is expected, because only the first is run below; none or
            // several count as a failure.
            if (!GestorConexSQL().booGenerarINSERT(kConexionDeclaracion, p_colDatos, GestorObjetos(), sentencias) ||
                sentencias.Count() != 1)
                return false;
            if (bd.booEjecutarSQL(sentencias.ItemText(1), true, false))
                return true;
        } else {
            // Re-keys the stored row in place; the database moves its operations and rectifications.
            const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kObjetoDeclaracion);
            if (!declaracion)
                vb::Raise(vb::errObjectNotSet);
            // Nine values bound by position: the first five are the new contents and the last four
            // the key the row is stored under. Moving a declaration from sequence 1 to 2 binds 2
            // third and 1 last. The NIF appears only in the condition, so this statement never
            // changes it.
            const QVariantList valores = {
                vb::CLng(declaracion->Item(QStringLiteral("EJERCICIO"))),
                declaracion->ItemText(QStringLiteral("COD_PERIODO")),
                vb::CLng(declaracion->Item(QStringLiteral("SECUENCIA"))),
                declaracion->ItemText(QStringLiteral("SUSTITUTIVA")),
                declaracion->ItemText(QStringLiteral("CAMBIO_PERIODO")),
                p_strNif,
                p_lngEjercicioAnt,
                p_strPeriodoAnt,
                p_lngSecuenciaAnt,
            };
            const QString sql = QStringLiteral(
                "UPDATE [DECLARACIONES] SET [EJERCICIO] = ?, [PERIODO] = ?, [SECUENCIA] = ?, [SUSTITUTIVA] = ?, "
                "[CAMBIO_PERIODO] = ? WHERE [NIF] = ? AND [EJERCICIO] = ? AND [PERIODO] = ? AND [SECUENCIA] = ?");
            if (bd.booEjecutarSQL(sql, valores, true, false))
                // A declaration that is no longer stored (deleted meanwhile) has not been saved.
                return bd.Dtb->RecordsAffected() == 1;
        }
        // Reached only when the INSERT or the UPDATE did not run. A duplicate key gets its own
        // message; any other failure returns false with no box from here.
        if (bd.booClaveDuplicada())
            vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), 2, p_strIdioma), vb::vbExclamation,
                       strTituloAviso(p_strIdioma));
        return false;
    });
}

bool clsDeclaracion::booELIMINAR(vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("(declaración) ELIMINAR"), false, [&]() -> bool {
        vb::Collection registro =
            Registro(p_colDatos.ItemCollection(kObjetoDeclaracion), p_colDatos.ItemCollection(kObjetoDeclarante));
        // Taken before the delete: it raises if either instance is missing, while the row is still
        // stored, and it supplies the parts of the mark removed afterwards.
        const Clave clave = ClaveDe(registro);
        vb::Collection sentencias;
        if (!GestorConexSQL().booGenerarDELETE(kConexionDeclaracion, registro, GestorObjetos(), sentencias) ||
            sentencias.Count() != 1)
            return false;
        DKLIB_GBD::clsInterfazAlmacDAO36& bd = BDEscritura();
        // The database deletes the declaration's operations and rectifications with it.
        if (!bd.booEjecutarSQL(sentencias.ItemText(1), true, false))
            return false;
        // Only the declaration's own mark: another one that merely begins with it stays.
        DKLIB_GIMP::clsGestorMarImpQJ marcas;
        bool todosLosQueComiencenPor = false;
        // The mark's name is the NIF, exercise and period code run together: "X1", 2012 and "1T"
        // give "X120121T". The row is already deleted by now, so the result of unmarking does not
        // change the answer.
        marcas.booDesMarcar(clave.strNif + QString::number(clave.lngEjercicio) + clave.strCodPeriodo, bd.Dtb,
                            todosLosQueComiencenPor);
        return true;
    });
}

bool clsDeclaracion::booObtenerDeclaracion(vb::Collection& p_colDatos, int32_t p_lngEjercicio,
                                           const QString& p_strCodPeriodo, int32_t p_lngSecuencia,
                                           const QString& p_strIdioma, vb::CollectionPtr* p_colOperaciones)
{
    if (p_colOperaciones)
        p_colOperaciones->reset();
    const bool correcto = vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar declaración"), false, [&]() -> bool {
        vb::CollectionPtr declaracion = vb::Collection::New();
        if (!booNUEVA(declaracion))
            return false;
        // Uses the declarant already in p_colDatos. An incomplete key also gets past this point,
        // as booBAS_MEM answers true for it, and a blank declaration is then added.
        if (!booBAS_MEM(declaracion, p_colDatos.ItemCollection(kObjetoDeclarante), p_lngEjercicio, p_strCodPeriodo,
                        p_lngSecuencia, p_strIdioma, p_colOperaciones))
            return false;
        // The property PERIODO holds the period's text in the user's language, whereas the column
        // [PERIODO] stores the code, which the instance keeps in COD_PERIODO. Writing this
        // property to the column would break the key.
        declaracion->SetItem(QStringLiteral("PERIODO"), strTextoPeriodo(p_strCodPeriodo, p_strIdioma));
        // Added last, so that a failed load puts no half-filled declaration into the caller's
        // collection.
        p_colDatos.Add(vb::ToVariant(declaracion), kObjetoDeclaracion);
        return true;
    });
    // Only a declaration that was added comes with its operations.
    if (!correcto && p_colOperaciones)
        p_colOperaciones->reset();
    return correcto;
}

QString clsDeclaracion::strTextoPeriodo(const QString& p_strCodPeriodo, const QString& p_strIdioma)
{
    QString texto, codigo = p_strCodPeriodo;
    bool encontrado = false;
    // Works on a copy of the code, as the parameter is constant. The flag encontrado is not
    // consulted: the text left in texto is returned in upper case either way.
    GestorValidar().booRecuperarCodPeriodo(ListaPeriodos(), texto, encontrado, p_strIdioma, codigo, true);
    return vb::UCase(texto);
}

bool clsDeclaracion::booExisteDeclaracion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Declaración"), false, [&]() -> bool {
        // The sequence is left out, so a declaration of that period counts whatever its sequence.
        // With only sequence 1 stored this is true, while booGuardada asked about sequence 2 is
        // false.
        return booHayFilas(
            QStringLiteral("SELECT [NIF] FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = ? AND [PERIODO] = ?"),
            {p_strNif, p_lngEjercicio, p_strPeriodo});
    });
}

bool clsDeclaracion::booGuardada(const vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Existe Declaración"), false, [&]() -> bool {
        const vb::Collection& declarante = vb::Establecido(p_colDatos.ItemCollection(QStringLiteral("DECLARANTE")));
        const vb::Collection& declaracion = vb::Establecido(p_colDatos.ItemCollection(QStringLiteral("DECLARACION")));
        // Compares the full key as it now stands in the instances, so a key edited in memory but
        // not yet saved is looked up under its new values.
        return booHayFilas(QStringLiteral("SELECT [NIF] FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = ? AND "
                                          "[PERIODO] = ? AND [SECUENCIA] = ?"),
                           {declarante.ItemText(QStringLiteral("NIF")),
                            vb::CLng(declaracion.Item(QStringLiteral("EJERCICIO"))),
                            declaracion.ItemText(QStringLiteral("COD_PERIODO")),
                            vb::CLng(declaracion.Item(QStringLiteral("SECUENCIA")))});
    });
}

bool clsDeclaracion::booEliminarDeclaracionOperRect(const QString& p_strNif, int32_t p_lngEjercicio,
                                                    const QString& p_strPeriodo, int32_t p_lngSecuencia,
                                                    const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Eliminar Declaracion"), false, [&]() -> bool {
        vb::Collection datos;
        clsDeclarante declarante;
        // The order matters and each step runs only if the one before succeeded: the declarant
        // fills datos first, the declaration is loaded with it, and booELIMINAR needs both to form
        // the key.
        return declarante.booObtenerDeclarante(datos, p_strNif) &&
               booObtenerDeclaracion(datos, p_lngEjercicio, p_strPeriodo, p_lngSecuencia, p_strIdioma) &&
               booELIMINAR(datos);
    });
}

bool clsDeclaracion::booVALIDAR(vb::Collection& p_colDatos, const QString& p_strIdioma, QString* p_strProp,
                                bool p_booMostrarMensaje)
{
    (void)p_booMostrarMensaje;
    return vb::Trap(vb::Componente(), QStringLiteral("(Declaración) VALIDAR"), false, [&]() -> bool {
        const vb::CollectionPtr declaracion = p_colDatos.ItemCollection(kObjetoDeclaracion);
        if (!declaracion)
            vb::Raise(vb::errObjectNotSet);
        // The rule runs inside this call, so capturing the local declaration by reference holds.
        // No object name is asked for, since the object is known here; only the failing property
        // goes back.
        return booValidarRegistro(
            [&](DKLIB_GERR::clsListaErrores& lista) {
                return GestorValidar().booValidarDeclaracion(*declaracion, lista);
            },
            p_strIdioma, nullptr, p_strProp);
    });
}

vb::Currency clsDeclaracion::curEyPOperacionIntra(const vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(), QStringLiteral("curEntregas y Presentaciones Operaciones Intracomunitarias"),
                    vb::Currency(), [&]() -> vb::Currency {
                        // The view holds one row per key: the deliveries and the services are both added.
                        vb::Currency total;
                        // The parentheses around the two keys are needed: AND binds tighter than
                        // OR, so without them the 'S' rows of every declaration would be added.
                        // Sums of 100 for 'E' and 50 for 'S' give 150.
                        for (const QVariant& v :
                             Columna(QStringLiteral("SELECT [TOT_BASE_OPER] FROM [RESUMEN_OPERACIONES] WHERE ") +
                                         kWhereDeclaracion + QStringLiteral(" AND ([CLAVE] = 'E' OR [CLAVE] = 'S')"),
                                     ClaveDe(p_colDatos).Valores()))
                            total += Importe(v);
                        return total;
                    });
}

vb::Currency clsDeclaracion::curEyPRectificacionesIntra(const vb::Collection& p_colDatos)
{
    return vb::Trap(vb::Componente(),
                    QStringLiteral("curEntregas y Presentaciones RectificacionesIntra Intracomunitarias"),
                    vb::Currency(), [&]() -> vb::Currency {
                        const QVariantList suma =
                            Columna(QStringLiteral("SELECT SUM([BASE_RECT]) FROM [RECTIFICACIONES] WHERE ") +
                                        kWhereDeclaracion + QStringLiteral(" AND ([CLAVE_R] = 'E' OR [CLAVE_R] = 'S')"),
                                    ClaveDe(p_colDatos).Valores());
                        // SUM without grouping gives one row even when nothing matches, and its
                        // value is then Null, which Importe turns into 0.
                        return suma.isEmpty() ? vb::Currency() : Importe(suma.first());
                    });
}

// ---- Totals ----------------------------------------------------------------------------------
// Counts and sums every operation and rectification of the declaration, whatever its key or mark.
// The lists come from the operation and rectification records.

bool clsDeclaracion::booObtenerTotales(const vb::Collection& p_colDatos, Totales& p_Totales, const QString& p_strIdioma,
                                       vb::CollectionPtr* p_colOperaciones)
{
    // Starts from zero on each call, because the loop below adds to the caller's structure
    // directly. After a false answer it may hold only part of the figures and should not be used.
    p_Totales = Totales();
    return vb::Trap(vb::Componente(), QStringLiteral("Obtener totales e importes de la declaración"), false,
                    [&]() -> bool {
                        // The operation list is put into this separate collection, so p_colDatos
                        // does not gain an "OPERACIONES" entry.
                        vb::Collection datos;
                        datos.Add(p_colDatos.Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
                        datos.Add(p_colDatos.Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
                        if (!clsOperacion().booObtenerRelacionOperaciones(datos, p_strIdioma))
                            return false;
                        // Every operation counts, whatever its key or mark, its base with its sign.
                        const vb::CollectionPtr operaciones = datos.ItemCollection(QStringLiteral("OPERACIONES"));
                        // Positions start at 1. Bases of 100 and -40 give 2 operations and a sum
                        // of 60.
                        for (int i = 1; i <= operaciones->Count(); ++i) {
                            ++p_Totales.lngNumOper;
                            p_Totales.curTotBaseOper +=
                                vb::CCur(operaciones->ItemCollection(i)->Item(QStringLiteral("BASE_IMP")));
                        }
                        // Hands over the list already read, which spares the caller a second
                        // query. This happens before the rectifications are read, so the list can
                        // be set even when the answer is false.
                        if (p_colOperaciones)
                            *p_colOperaciones = operaciones;
                        // Gets p_colDatos and not datos, as it builds its own working collection
                        // from the same two instances.
                        return booTotalesRectificaciones(p_colDatos, p_Totales.lngRectDec, p_Totales.curTotBaseRect,
                                                         p_Totales.lngNumRect, p_strIdioma);
                    });
}

} // namespace DEKOR_2012_Datos
