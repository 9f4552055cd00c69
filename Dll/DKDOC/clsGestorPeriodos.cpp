/*
 * Loads the catalogue of models, exercises, periods, tax concepts and organ names, then fills and
 * positions the header window's combos from it. Inicializar reads the catalogue through the
 * interface it is given but the period texts through the global objBDLectura, which must therefore
 * be connected first. Periods are filed under model plus exercise, exercises under model, and
 * concepts under "K_" plus INDEX; the later lookups must build the same keys. MostrarValoresCombo
 * only selects among items already present, so the combos have to be filled before it.
 */
#include "DKDOC/clsGestorPeriodos.h"

#include "Comun/VUV_FOR.h"
#include "DKDOC/IVentanas.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKDOC {

namespace {

const vb::Componente& ComponentePeriodos()
{
    return VARGLOBAL::Componente();
}

// The rows of a query, read by position; a query that fails (its box shown by the interface) gives none.
vb::Collection FilasCatalogo(DKLIB_GBD::clsInterfazAlmacDAO36& p_Interfaz, const QString& p_strSQL,
                             const QVariantList& p_Valores = {})
{
    vb::Collection filas;
    // The result is not examined: callers see a failed query as an empty list and their loops
    // simply do not run.
    p_Interfaz.booRecuperarDatosSQL(p_strSQL, p_Valores, filas, false);
    return filas;
}

// An exercise as the statement compares it with the number column: its number when it reads as one.
QVariant EjercicioComparado(const QString& p_strEjercicio)
{
    // "2012" is passed as the number 2012, while a text that is not a whole number is passed
    // unchanged.
    bool numero = false;
    const qlonglong n = p_strEjercicio.toLongLong(&numero);
    return numero ? QVariant(n) : QVariant(p_strEjercicio);
}

} // namespace

// ---- Loading ----------------------------------------------------------------------------------------

void clsGestorPeriodos::Inicializar(DKLIB_GBD::clsInterfazAlmacDAO36& p_objInterfazBaseDatos,
                                    const QString& p_strIdioma)
{
    const QString titulo = QStringLiteral("Inicializar");
    // Each step that fails is reported and the loading goes on with the next.
    const auto paso = [&](auto&& p_Paso) { return vb::Trap(ComponentePeriodos(), titulo, p_Paso); };
    const QString columna = p_strIdioma == QLatin1String("E") ? QStringLiteral("TXTEUS") : QStringLiteral("TXTCAS");
    // The text is column 1 and ORDEN column 2; the reads by position further down depend on this
    // order.
    const QString seleccion = QStringLiteral("SELECT ") + columna + QStringLiteral(",ORDEN FROM LISTA_PERIODOS WHERE ");

    paso([&] {
        // For each model, gathers its exercises and, for each exercise, the periods of its period
        // types.
        for (const QVariant& filaModelo : FilasCatalogo(
                 p_objInterfazBaseDatos, QStringLiteral("SELECT DISTINCT MODELO FROM DA_MOD_EJ_PER ORDER BY MODELO"))) {
            const QString modelo = vb::ToCollection(filaModelo)->ItemText(1);
            const vb::CollectionPtr ejercicios = vb::Collection::New();
            vb::CollectionPtr periodos = vb::Collection::New();
            QString anterior;
            bool primero = true;
            for (const QVariant& filaEjercicio : FilasCatalogo(
                     p_objInterfazBaseDatos,
                     QStringLiteral("SELECT DISTINCT EJERCICIO FROM DA_MOD_EJ_PER WHERE MODELO = ? ORDER BY EJERCICIO"),
                     {modelo})) {
                const QString ejercicio = vb::ToCollection(filaEjercicio)->ItemText(1);
                // A period collection is filed when the next exercise begins. For model "300" with
                // 2011 and 2012, reaching 2012 files the first under "3002011", and the code after
                // the loop files the second under "3002012".
                if (!primero) {
                    paso([&] { colPeriodos.Add(vb::ToVariant(periodos), modelo + anterior); });
                    // Without a fresh collection, the next exercise would also carry the periods
                    // of the one just filed.
                    periodos = vb::Collection::New();
                }
                ejercicios->Add(ejercicio);
                // An exercise can have several period types; their periods are appended to the
                // same collection, type after type.
                for (const QVariant& filaTipo : FilasCatalogo(
                         p_objInterfazBaseDatos,
                         QStringLiteral("SELECT DISTINCT TIPO_PERIODO FROM DA_MOD_EJ_PER WHERE MODELO = ? AND "
                                        "EJERCICIO = ?"),
                         {modelo, EjercicioComparado(ejercicio)})) {
                    // Each type selects its own rows of LISTA_PERIODOS by their VALOR column. A
                    // type other than A, T or M adds no periods.
                    const QString tipo = vb::ToCollection(filaTipo)->ItemText(1);
                    QString condicion;
                    if (tipo == QLatin1String("A"))
                        condicion = QStringLiteral("VALOR = '0'");
                    else if (tipo == QLatin1String("T"))
                        condicion = QStringLiteral("VAL(VALOR) > '0' ORDER BY ORDEN");
                    else if (tipo == QLatin1String("M"))
                        condicion = QStringLiteral("NOT ISNUMERIC(VALOR) ORDER BY ORDEN");
                    else
                        continue;
                    paso([&] {
                        for (const QVariant& filaPeriodo : FilasCatalogo(
                                 vb::Establecido(VARGLOBAL::Instance().objBDLectura), seleccion + condicion)) {
                            const vb::CollectionPtr fila = vb::ToCollection(filaPeriodo);
                            const vb::CollectionPtr periodo = vb::Collection::New();
                            periodo->Add(fila->ItemText(2), QStringLiteral("ORDEN"));
                            // Here VALOR holds the period's text in the chosen language, not the
                            // VALOR column used in the conditions. The same text is the entry's
                            // key, so it has to be unique within the exercise.
                            periodo->Add(fila->ItemText(1), QStringLiteral("VALOR"));
                            paso([&] { periodos->Add(vb::ToVariant(periodo), fila->ItemText(1)); });
                        }
                    });
                }
                anterior = ejercicio;
                primero = false;
            }
            // Files the periods of the last exercise, which no later exercise triggers. A model
            // without exercises files none.
            if (!primero)
                paso([&] { colPeriodos.Add(vb::ToVariant(periodos), modelo + anterior); });
            paso([&] { colEjercicios.Add(vb::ToVariant(ejercicios), modelo); });
        }
    });

    paso([&] {
        for (const QVariant& v : FilasCatalogo(
                 p_objInterfazBaseDatos,
                 QStringLiteral("SELECT INDEX, CONC_CAS, CONC_EUS, MODELO FROM DA_CONCEPTOS ORDER BY INDEX"))) {
            const vb::CollectionPtr fila = vb::ToCollection(v);
            // The number becomes part of the key: INDEX 3 is filed as "K_3", which is how
            // strObtenerModeloporIndice finds it.
            const int32_t indice = VUV_FOR::lngBAS_VAL(fila->ItemText(1));
            const vb::CollectionPtr concepto = vb::Collection::New();
            concepto->Add(fila->ItemText(2), QStringLiteral("CAS"));
            concepto->Add(fila->ItemText(3), QStringLiteral("EUS"));
            concepto->Add(fila->ItemText(4), QStringLiteral("MOD"));
            concepto->Add(qint32(indice), QStringLiteral("INDEX"));
            paso([&] { colConceptos.Add(vb::ToVariant(concepto), QStringLiteral("K_") + QString::number(indice)); });
        }
    });

    paso([&] {
        const vb::Collection filas = FilasCatalogo(
            p_objInterfazBaseDatos, QStringLiteral("SELECT ORG_CAS, ORG_EUS FROM DA_ORGANO ORDER BY INDEX"));
        // The names are taken only when the table has exactly one row; with none or several, both
        // keep their earlier values.
        if (filas.Count() == 1) {
            const vb::CollectionPtr fila = vb::ToCollection(filas.Item(1));
            strOrganoCas = fila->ItemText(1);
            strOrganoEus = fila->ItemText(2);
        }
    });
}

// ---- Texts ----------------------------------------------------------------------------------------

QString clsGestorPeriodos::strDescripcionConcepto(const QString& p_strConceptoOrigen, const QString& p_strIdioma) const
{
    // Compares the text with both languages, so a concept stored in one can be shown in the other.
    // The first exact match in INDEX order wins, and an unknown text gives an empty one.
    return vb::Trap(ComponentePeriodos(), QStringLiteral("Descripción concepto"), QString(), [&] {
        for (const QVariant& v : colConceptos) {
            const vb::CollectionPtr concepto = vb::ToCollection(v);
            if (concepto->ItemText(QStringLiteral("CAS")) == p_strConceptoOrigen ||
                concepto->ItemText(QStringLiteral("EUS")) == p_strConceptoOrigen)
                return concepto->ItemText(p_strIdioma == QLatin1String("E") ? QStringLiteral("EUS")
                                                                            : QStringLiteral("CAS"));
        }
        return QString();
    });
}

QString clsGestorPeriodos::strDescripcionOrgano(const QString& p_strIdioma) const
{
    // A language other than "E" gives the CAS name.
    return p_strIdioma == QLatin1String("E") ? strOrganoEus : strOrganoCas;
}

QString clsGestorPeriodos::strObtenerModeloporIndice(int32_t p_lngIndex) const
{
    return vb::Trap(ComponentePeriodos(), QStringLiteral("strObtenerModeloporIndice"), QString(), [&] {
        // Turns a combo position counted from 0 into a key counted from 1: position 0 reads "K_1"
        // and position 4 reads "K_5". This holds only while INDEX runs from 1 without gaps. The
        // sum is made in 64 bits, so the largest int32_t does not overflow.
        return colConceptos.ItemCollection(QStringLiteral("K_") + QString::number(qint64(p_lngIndex) + 1))
            ->ItemText(QStringLiteral("MOD"));
    });
}

// ---- Combos -----------------------------------------------------------------------------------------

void clsGestorPeriodos::CargarListaConceptos(IDocumento&, IVentanaCabecera& p_frmVentana, const QString& p_strModelo,
                                             const QString& p_strIdioma)
{
    // Items are added after those the combo already holds, so it must be empty beforehand for its
    // positions to agree with strObtenerModeloporIndice.
    vb::Trap(ComponentePeriodos(), QStringLiteral("Cargar lista conceptos"), [&] {
        if (colConceptos.IsEmpty())
            return;
        ICombo& combo = p_frmVentana.cbo(0);
        const QString texto = p_strIdioma == QLatin1String("E") ? QStringLiteral("EUS") : QStringLiteral("CAS");
        // The first concept is selected when none has the model. When several share it, the last
        // one is selected, because later matches overwrite the position.
        int posicion = 0;
        for (const QVariant& v : colConceptos) {
            const vb::CollectionPtr concepto = vb::ToCollection(v);
            combo.AddItem(concepto->ItemText(texto), 0);
            if (concepto->ItemText(QStringLiteral("MOD")) == p_strModelo)
                posicion = combo.ListCount() - 1;
        }
        combo.SetListIndex(posicion);
    });
}

void clsGestorPeriodos::CargarListaEjercicios(IDocumento&, IVentanaCabecera& p_frmVentana,
                                              const QString& p_strEjercicio, const QString&, const QString& p_strModelo)
{
    vb::Trap(ComponentePeriodos(), QStringLiteral("Cargar lista ejercicios"), [&] {
        ICombo& combo = p_frmVentana.cbo(1);
        // Emptied before the model is tested, so an empty or unknown model leaves no exercises of
        // the previous one behind.
        combo.Clear();
        if (p_strModelo.isEmpty())
            return;
        const QString anio = QString::number(vb::Now().date().year());
        // -1 means not found. Both positions keep the first match.
        int posicionEjercicio = -1;
        int posicionAnio = -1;
        for (const QVariant& v : *colEjercicios.ItemCollection(p_strModelo)) {
            const QString ejercicio = vb::CStr(v);
            combo.AddItem(ejercicio, 0);
            if (ejercicio == p_strEjercicio && posicionEjercicio < 0)
                posicionEjercicio = combo.ListCount() - 1;
            if (ejercicio == anio && posicionAnio < 0)
                posicionAnio = combo.ListCount() - 1;
        }
        // A single exercise is selected whatever was asked for. Otherwise the order is the
        // requested exercise, the current year, then the last item. With 2010, 2011 and 2012 and
        // no request, the year 2011 selects position 1, while 2010 (position 0) or 2020 (absent)
        // selects position 2.
        if (combo.ListCount() == 1)
            combo.SetListIndex(0);
        else if (combo.ListCount() > 1) {
            if (posicionEjercicio >= 0)
                combo.SetListIndex(posicionEjercicio);
            // The current year counts only after the first position.
            else if (posicionAnio > 0)
                combo.SetListIndex(posicionAnio);
            else
                combo.SetListIndex(combo.ListCount() - 1);
        }
    });
}

void clsGestorPeriodos::CargarListaPeriodos(IDocumento&, IVentanaCabecera& p_frmVentana, const QString& p_strPeriodo,
                                            const QString&, const QString& p_strModelo, const QString& p_strEjercicio)
{
    vb::Trap(ComponentePeriodos(), QStringLiteral("Cargar lista períodos"), [&] {
        ICombo& combo = p_frmVentana.cbo(2);
        // Emptied first, so the combo does not keep periods of another model or exercise when the
        // procedure returns early or the lookup fails.
        combo.Clear();
        if (p_strModelo.isEmpty() || p_strEjercicio.isEmpty())
            return;
        int posicion = -1;
        // The key joins model and exercise with no separator, exactly as Inicializar files them.
        for (const QVariant& v : *colPeriodos.ItemCollection(p_strModelo + p_strEjercicio)) {
            const vb::CollectionPtr periodo = vb::ToCollection(v);
            const QString orden = periodo->ItemText(QStringLiteral("ORDEN"));
            // ORDEN becomes the item's data, from which MostrarValoresCombo later recognises the
            // period.
            combo.AddItem(periodo->ItemText(QStringLiteral("VALOR")), VUV_FOR::lngBAS_VAL(orden));
            if (orden == p_strPeriodo && posicion < 0)
                posicion = combo.ListCount() - 1;
        }
        // With several periods, the requested one is selected, or the first when it is not listed;
        // an empty list selects nothing.
        if (combo.ListCount() == 1)
            combo.SetListIndex(0);
        else if (combo.ListCount() > 1)
            combo.SetListIndex(posicion >= 0 ? posicion : 0);
    });
}

void clsGestorPeriodos::MostrarValoresCombo(IDocumento&, IVentanaCabecera& p_frmVentana, const QString& p_strModelo,
                                            const QString& p_strEjercicio, const QString& p_strPeriodo,
                                            bool p_booSinEjercicioyPeriodo)
{
    // Selecting an item lets the window react, so the concept is set before the exercises are
    // examined, and the exercise before the periods. A value that is not found leaves that combo's
    // selection as it was.
    vb::Trap(ComponentePeriodos(), QStringLiteral("Mostrar valores combo"), [&] {
        // Every value is selected wherever it stands, the first position included: a stored value
        // there must show as stored.
        ICombo& conceptos = p_frmVentana.cbo(0);
        // The position stands for the concept, so the combo must hold the concepts in the order
        // CargarListaConceptos adds them. The first one with the model is selected.
        for (int i = 0; i < conceptos.ListCount(); ++i)
            if (strObtenerModeloporIndice(i) == p_strModelo) {
                conceptos.SetListIndex(i);
                break;
            }
        // With this flag only the concept is selected; the other two combos are not touched.
        if (p_booSinEjercicioyPeriodo)
            return;
        ICombo& ejercicios = p_frmVentana.cbo(1);
        for (int i = 0; i < ejercicios.ListCount(); ++i)
            if (ejercicios.List(i) == p_strEjercicio) {
                ejercicios.SetListIndex(i);
                break;
            }
        ICombo& periodos = p_frmVentana.cbo(2);
        // The number is compared as plain digits: item data 3 matches "3" but not "03".
        for (int i = 0; i < periodos.ListCount(); ++i)
            if (QString::number(periodos.ItemData(i)) == p_strPeriodo) {
                periodos.SetListIndex(i);
                break;
            }
    });
}

} // namespace DKDOC
