/*
 * Turns the rows of the settings table into ClsTipo objects held in colTipos, and answers
 * questions about them by type code. The lookups go through Tipo, which raises when the code is
 * not there, and the public method around it traps that error and gives its default. booCargar has
 * to run before the lookups, with strNombre and strIdioma already set, because both are read only
 * while loading.
 */
#include "DKLIB_VISOR/ClsGestorTipos.h"

#include "Comun/VUV_BAS.h"
#include "DKLIB_VISOR/Componente.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VISOR {

// Hands out the loaded object itself, not a copy, so a change made through the pointer stays in
// colTipos. It raises on failure: call it only inside a trap.
std::shared_ptr<ClsTipo> ClsGestorTipos::Tipo(const QString& p_strTipo) const
{
    auto tipo = vb::ToObjectAs<ClsTipo>(colTipos.Item(p_strTipo));
    if (!tipo)
        vb::Raise(vb::errTypeMismatch);
    return tipo;
}

bool ClsGestorTipos::booCargar(const dao::DatabasePtr& p_Dtb)
{
    const vb::ErrorHandler titulo(QStringLiteral("Cargar"));
    bool correcto = true;
    vb::Collection filas;
    // The table's name is the program's setting, bracketed; a bracket inside it could end the name.
    const QString tabla = strNombre + QStringLiteral("_REGISTROS_TRATABLES");
    if (tabla.contains(QLatin1Char('[')) || tabla.contains(QLatin1Char(']'))) {
        Componente().MsgBox(QStringLiteral("Nombre de tabla no válido: ") + tabla, vb::vbInformation, titulo.Title);
        return false;
    }
    if (!VUV_BAS::booConsultaDAO(p_Dtb, filas, QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("]")))
        return false;
    const QString columnaDescripcion =
        QStringLiteral("DES_") + (strIdioma == QStringLiteral("C") ? QStringLiteral("CAS") : QStringLiteral("EUS"));
    for (int i = 1; i <= filas.Count(); ++i) {
        const vb::CollectionPtr fila = filas.ItemCollection(i);
        // Each value has its own trap, so an unreadable column costs only that value and the rest
        // of the row still loads; correcto remembers it for the final answer.
        auto leer = [&](const char* columna) {
            QString valor;
            if (!vb::Trap(Componente(), titulo, [&] { valor = fila->ItemText(QString::fromLatin1(columna)); }))
                correcto = false;
            return valor;
        };
        auto tipo = std::make_shared<ClsTipo>();
        tipo->strTipo = leer("TIPO_REG");
        tipo->strTipoPadreColectivo = leer("PADRE_COLECTIVA");
        tipo->strTipoPadreIndividual = leer("PADRE_INDIVIDUAL");
        // " s " counts as "S"; an empty or unreadable value gives False.
        tipo->booExclusivoColectivas = vb::Trim(vb::UCase(leer("EXCLUSIVO_COLECTIVAS"))) == QStringLiteral("S");
        tipo->strCampoContenido = leer("CAMPO_CONTENIDO");
        tipo->strDescripcion = leer(columnaDescripcion.toLatin1().constData());
        // A type named as its own parent is stored with none: type "A" with parent "A" gets "", so
        // strObtenerTipoPadre never answers the type itself for such a row.
        if (tipo->strTipoPadreColectivo == tipo->strTipo)
            tipo->strTipoPadreColectivo.clear();
        if (tipo->strTipoPadreIndividual == tipo->strTipo)
            tipo->strTipoPadreIndividual.clear();
        if (!vb::Trap(Componente(), titulo, [&] { colTipos.Add(vb::ToVariant(vb::ObjectPtr(tipo)), tipo->strTipo); }))
            correcto = false;
    }
    return correcto;
}

// The flag is read at each call, so it can change between files without loading again. An empty
// answer means a type without a parent, or a failure already shown in a box.
QString ClsGestorTipos::strObtenerTipoPadre(const QString& p_strTipo) const
{
    return vb::Trap(Componente(), QStringLiteral("Obtener Tipo Padre"), QString(), [&] {
        const auto tipo = Tipo(p_strTipo);
        return booFicheroColectivo ? tipo->strTipoPadreColectivo : tipo->strTipoPadreIndividual;
    });
}

QString ClsGestorTipos::strObtenerCampoContenido(const QString& p_strTipo) const
{
    return vb::Trap(Componente(), QStringLiteral("Obtener Campo Contenido"), QString(),
                    [&] { return Tipo(p_strTipo)->strCampoContenido; });
}

QString ClsGestorTipos::strObtenerDescripcion(const QString& p_strTipo) const
{
    return vb::Trap(Componente(), QStringLiteral("Obtener Descripcion"), QString(),
                    [&] { return Tipo(p_strTipo)->strDescripcion; });
}

bool ClsGestorTipos::booExclusivoColectivas(const QString& p_strTipo) const
{
    // The box of this member has no title of its own: the component's.
    return vb::Trap(Componente(), vb::ErrorHandler(), false, [&] { return Tipo(p_strTipo)->booExclusivoColectivas; });
}

void ClsGestorTipos::strValorUltimaInsercion(const QString& p_strTipo, const QString& p_strValor)
{
    vb::Trap(Componente(), QStringLiteral("Actualizar Valor"),
             [&] { Tipo(p_strTipo)->strUltimoValorIns = p_strValor; });
}

QString ClsGestorTipos::strValorUltimaInsercion(const QString& p_strTipo) const
{
    return vb::Trap(Componente(), QStringLiteral("Actualizar Valor"), QString(),
                    [&] { return Tipo(p_strTipo)->strUltimoValorIns; });
}

// Only the remembered keys go; the types stay loaded. An entry that is not a ClsTipo is skipped
// here, where Tipo would raise.
void ClsGestorTipos::ClearLastInsertions()
{
    for (int i = 1; i <= colTipos.Count(); ++i)
        if (auto tipo = vb::ToObjectAs<ClsTipo>(colTipos.Item(i)))
            tipo->strUltimoValorIns.clear();
}

} // namespace DKLIB_VISOR
