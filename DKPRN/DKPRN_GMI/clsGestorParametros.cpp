/*
 * Holds the print job's parameters in two collections: colPlantilla, the definitions read from a
 * table, and colValores, the values read from an INI file, both keyed by NOMBRE. The calls build
 * on each other: booCargarConfiguracion first, then changes of defaults, then
 * booCargar_FicParametros, then booValidarParametros and the readers. BooTzk and BooAbrirPDF do
 * not use the collections but read the file each time they are asked. Loading goes row by row, so
 * one bad row gives False without stopping the others.
 */
#include "DKPRN_GMI/clsGestorParametros.h"

#include "Comun/FuncionesBasicas.h"
#include "Comun/VUV_BAS.h"
#include "Comun/VUV_COL.h"
#include "DKPRN_GMI/Componente.h"
#include "DKPRN_GMI/ParameterEntry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_GMI {

namespace {

const QString kSeccionParametros = QStringLiteral("Parametros");
const QString kTituloEstablecer = QStringLiteral("Establecer valor Parámetro");

// A column of a definition row, "" when the row has no such column.
QString ColumnaDefinicion(const vb::Collection& p_Fila, const QString& p_strColumna)
{
    return p_Fila.Contains(p_strColumna) ? p_Fila.ItemText(p_strColumna) : QString();
}

QString ErrorEnEntradaParametro(const QString& p_strTexto, const vb::Collection& p_Definicion)
{
    return QStringLiteral("Error en Fichero de Parámetros. ") + p_strTexto + QStringLiteral(" en la entrada '") +
           ColumnaDefinicion(p_Definicion, QStringLiteral("ENTRADA_INI")) + QStringLiteral("' de la sección '") +
           ColumnaDefinicion(p_Definicion, QStringLiteral("SECCION_INI")) + QLatin1Char('\'');
}

} // namespace

clsGestorParametros::clsGestorParametros() : colPlantilla(vb::Collection::New()), colValores(vb::Collection::New()) {}

clsGestorParametros::~clsGestorParametros() = default;

// Changes the definition, not a loaded value: it takes effect at the next booCargar_FicParametros
// and is lost when booCargarConfiguracion builds the template anew.
void clsGestorParametros::CambiarValorDefecto(const QString& p_strValor, const QString& p_strNomClave)
{
    vb::Trap(Componente(), kTituloEstablecer, [&] {
        const vb::CollectionPtr definicion = colPlantilla->ItemCollection(p_strNomClave);
        if (!definicion)
            vb::Raise(vb::errTypeMismatch);
        VUV_COL::SustituirElementoConClave(*definicion, QStringLiteral("VALOR_DEFECTO"), p_strValor);
    });
}

void clsGestorParametros::FicheroDatosDefecto(const QString& p_strValor, const QString& p_strNomClave)
{
    CambiarValorDefecto(p_strValor, p_strNomClave);
}

void clsGestorParametros::FicheroLOGDefecto(const QString& p_strValor, const QString& p_strNomClave)
{
    CambiarValorDefecto(p_strValor, p_strNomClave);
}

int32_t clsGestorParametros::lngParametro(const QString& p_strNombre)
{
    const QString valor = strParametro(p_strNombre);
    // The lookup has its own trap in strParametro; a text that cannot be converted gives 0, which
    // a caller cannot tell from a stored 0.
    return vb::Trap(Componente(), QStringLiteral("lngParametro"), 0, [&] { return vb::CLng(QVariant(valor)); });
}

QString clsGestorParametros::strParametro(const QString& p_strNombre)
{
    // The definitions cannot include TZK, as booCargarConfiguracion refuses the name, so it is
    // answered from the file as "S" or "N". A value set under that name is not read back.
    if (vb::Trim(vb::UCase(p_strNombre)) == QLatin1String("TZK"))
        return BooTzk() ? QStringLiteral("S") : QStringLiteral("N");
    return vb::Trap(Componente(), QStringLiteral("strParametro"), QString(),
                    [&] { return colValores->ItemText(p_strNombre); });
}

void clsGestorParametros::strParametro(const QString& p_strNombre, const QString& p_strValor)
{
    // A key can be held only once, so the old value goes before the new one is added. The traps
    // are separate so that a name not yet held, whose removal fails, still gets its value.
    vb::Trap(Componente(), kTituloEstablecer, [&] { colValores->Remove(p_strNombre); });
    vb::Trap(Componente(), kTituloEstablecer, [&] { colValores->Add(p_strValor, p_strNombre); });
}

bool clsGestorParametros::booLeerSiNo(const QString& p_strClave)
{
    if (vb::Trim(strFicheroParametros).isEmpty()) {
        Componente().MsgBox(QStringLiteral("No se puede recupera Tzk antes de cargar el fichero de parámetros"),
                            vb::vbExclamation);
        return false;
    }
    try {
        // Only "S" counts, trimmed and in either case: " s " gives True, "Si" or "1" gives False,
        // and a missing entry takes "N".
        return vb::Trim(vb::UCase(FuncionesBasicas::strLeerCadenaINI(
                   strFicheroParametros, kSeccionParametros, p_strClave, QStringLiteral("N")))) == QLatin1String("S");
    } catch (const std::exception&) {
        return false;
    }
}

bool clsGestorParametros::BooTzk()
{
    return booLeerSiNo(QStringLiteral("TZK"));
}

bool clsGestorParametros::BooAbrirPDF()
{
    return booLeerSiNo(QStringLiteral("AbrirPDF"));
}

QString clsGestorParametros::strParametroCont(int16_t p_intContador)
{
    return vb::Trap(Componente(), QStringLiteral("strParametroCont"), QString(), [&] {
        for (const QVariant& item : *colPlantilla) {
            const vb::CollectionPtr definicion = vb::ToCollection(item);
            if (!definicion)
                continue;
            // Val compares by number, so "03" matches counter 3, and a definition without
            // SECUENCIA counts as 0. The first match in template order wins; no match gives an
            // empty text.
            if (vb::Val(ColumnaDefinicion(*definicion, QStringLiteral("SECUENCIA"))) == double(p_intContador))
                return colValores->ItemText(ColumnaDefinicion(*definicion, QStringLiteral("NOMBRE")));
        }
        return QString();
    });
}

bool clsGestorParametros::booCargarConfiguracion(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla)
{
    // The template is replaced before the query, so a failed load leaves no definitions instead of
    // the previous ones.
    colPlantilla = vb::Collection::New();
    const vb::CollectionPtr filas =
        VUV_BAS::colConsultaDAO(p_Dtb,
                                QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] ORDER BY [") +
                                    QStringLiteral("SECUENCIA") + QStringLiteral("]"),
                                0, QString(), true, false, false);
    if (!filas) {
        Componente().MsgBox(QStringLiteral("Error al cargar la lista de parámetros."), vb::vbCritical);
        return false;
    }
    bool correcto = true;
    for (const QVariant& item : *filas) {
        // Each row has its own trap: a repeated NOMBRE fails in Add and turns the result False,
        // yet the rows after it are still loaded.
        if (!vb::Trap(Componente(), QStringLiteral("Cargar Configuración"), [&] {
                const vb::CollectionPtr fila = vb::ToCollection(item);
                const QString nombre = vb::Establecido(fila).ItemText(QStringLiteral("NOMBRE"));
                if (vb::Trim(vb::UCase(nombre)) == QLatin1String("TZK")) {
                    Componente().MsgBox(QStringLiteral("No se puede utilizar TZK como parametro"), vb::vbExclamation);
                    correcto = false;
                    return;
                }
                colPlantilla->Add(vb::ToVariant(fila), nombre);
            }))
            correcto = false;
    }
    return correcto;
}

bool clsGestorParametros::booCargar_FicParametros(const QString& p_strFichero, bool& p_booAceptado, bool p_booValDef)
{
    p_booAceptado = true;
    colValores = vb::Collection::New();
    ParameterEntry* entrada = CurrentParameterEntry();

    QString fichero = p_strFichero;
    if (p_strFichero.isEmpty()) {
        if (!entrada) {
            // No window can be opened: the same outcome as an entry form whose rows were not built.
            Componente().MsgBox(QStringLiteral("No está disponible el formulario de entrada de parámetros."),
                                vb::vbOKCancel, QStringLiteral("booCrearControles"));
            return false;
        }
        bool aceptado = false;
        // p_booAceptado is still True on this way out, so a caller has to test the return value
        // first.
        if (!entrada->AskParameters(p_booValDef, colPlantilla, aceptado, fichero))
            return false;
        // A cancelled entry does not stop the load: the values come from the file as it stands,
        // and only p_booAceptado tells the caller.
        p_booAceptado = aceptado;
    }
    if (fichero.isEmpty())
        return false;
    // Set before the rows are read, so BooTzk and BooAbrirPDF have their file even when a
    // definition fails below.
    strFicheroParametros = fichero;

    bool correcto = true;
    for (const QVariant& item : *colPlantilla) {
        if (!vb::Trap(Componente(), QStringLiteral("Cargar Parámetros"), [&] {
                const vb::Collection& definicion = vb::Establecido(vb::ToCollection(item));
                const QString seccion = definicion.ItemText(QStringLiteral("SECCION_INI"));
                const QString entradaIni = definicion.ItemText(QStringLiteral("ENTRADA_INI"));
                QString defecto = definicion.ItemText(QStringLiteral("VALOR_DEFECTO"));
                if (vb::Trim(vb::UCase(defecto)) == QLatin1String("$(PRINTER)"))
                    defecto = entrada ? entrada->DefaultPrinterName() : QString();
                QString valor = FuncionesBasicas::strLeerCadenaINI(fichero, seccion, entradaIni, defecto);
                // An entry that is present but empty takes the default too: with default "1", a
                // blank entry loads "1".
                if (valor.isEmpty())
                    valor = defecto;
                colValores->Add(valor, definicion.ItemText(QStringLiteral("NOMBRE")));
            }))
            correcto = false;
    }
    return correcto;
}

bool clsGestorParametros::booValidarParametros(QString& p_strError)
{
    p_strError.clear();
    for (const QVariant& item : *colPlantilla) {
        QString fallo;
        try {
            const vb::Collection& definicion = vb::Establecido(vb::ToCollection(item));
            // A parameter whose value did not load raises here and is passed over, so True does
            // not mean that each one has a value.
            const QString valor = colValores->ItemText(definicion.ItemText(QStringLiteral("NOMBRE")));
            const QString tipo = vb::Trim(vb::UCase(ColumnaDefinicion(definicion, QStringLiteral("TIPO_DATO"))));
            const bool obligatorio = ColumnaDefinicion(definicion, QStringLiteral("OBLIGATORIO")) == QLatin1String("S");
            if (tipo == QLatin1String("NUM")) {
                // An optional number may be blank, 0 or -3; a required one fails for each of
                // these, a blank counting as 0. "abc" fails either way, and that test comes first
                // so that CDbl only gets numeric text.
                const bool vacio = vb::Trim(valor).isEmpty();
                if (!vacio && !vb::IsNumeric(valor))
                    fallo = ErrorEnEntradaParametro(QStringLiteral("No hay un dato numérico"), definicion);
                else if (obligatorio && (vacio ? 0.0 : vb::CDbl(valor)) <= 0)
                    fallo =
                        ErrorEnEntradaParametro(QStringLiteral("Se espera un valor numérico mayor que 0"), definicion);
            } else if (tipo == QLatin1String("TXT")) {
                // Unlike a number, text is not trimmed: a required value of a single blank passes.
                // Any other TIPO_DATO goes unchecked.
                if (obligatorio && valor.isEmpty())
                    fallo = ErrorEnEntradaParametro(QStringLiteral("Se espera un valor"), definicion);
            }
        } catch (const std::exception&) {
            // A definition that cannot be checked is passed over.
            continue;
        }
        if (!fallo.isEmpty()) {
            p_strError = fallo;
            return false;
        }
    }
    return true;
}

} // namespace DKPRN_GMI
