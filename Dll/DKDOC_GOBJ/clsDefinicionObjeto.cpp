/*
 * Turns the property rows of one object definition into typed answers, new instances and formatted
 * values. Everything rests on one column read that raises on failure: the boxed members wrap it in
 * a trap that shows the error and falls back to a default, while their counterparts without a box
 * let the error reach the caller. Instances are collections keyed by property name, and the
 * formatters pick each value's text by its data kind. Walks over all properties collect those
 * texts under counter or box keys. Rows must be loaded before anything is asked, and the methods
 * share only the rows, the object's name and the component that shows the boxes.
 */
#include "DKDOC_GOBJ/clsDefinicionObjeto.h"

#include "Comun/FCC.h"
#include "DKDOC_GOBJ/ObjectTypes.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <cmath>

namespace DKDOC_GOBJ {

namespace {

// Marks, type names and numbers are compared or converted in this form, so the constants they are
// tested against must be upper case without outer spaces.
QString Limpio(const QString& texto)
{
    return vb::Trim(vb::UCase(texto));
}

// The value compared with 0 as the program's procedures compare a value of any kind: numbers (and
// Booleans) by value, texts by the number they hold; a text that holds none is never 0.
bool EsCero(const QVariant& valor)
{
    // The tests run in this order so that CDbl sees only text already accepted as numeric. " 0 "
    // is zero; "" and "A1" are not, and neither raises here.
    if (valor.typeId() == QMetaType::QString)
        return !vb::Trim(valor.toString()).isEmpty() && vb::IsNumeric(valor) && vb::CDbl(valor) == 0;
    return vb::CDbl(valor) == 0;
}

// Only outer spaces go; case is kept, unlike Limpio, because this text is output and not compared.
QString Texto(const QVariant& valor)
{
    return vb::Trim(vb::CStr(valor));
}

// "DD-MM-YYYY" of a valid date rewritten by pattern; "" when there is no date.
QString FechaCon(const QString& fechaValida, const QString& patron)
{
    // An empty text is how the callers' date check reports no date, so it is passed through before
    // the parser can see it.
    if (fechaValida.isEmpty())
        return QString();
    // The input order is fixed as day, month, year: "05-03-2024" with the pattern "YYYYMMDD" gives
    // "20240305".
    return vb::FormatDate(vb::ParseDate(fechaValida, QStringLiteral("DD-MM-YYYY")), patron);
}

// A DECIMALES text as a number: 0 when empty, else its leading number as 16 bits.
int16_t DecimalesDe(const QString& texto)
{
    const QString limpio = vb::Trim(texto);
    if (limpio.isEmpty())
        return 0;
    // Val stops at the first character that cannot belong to a number, so "2X" gives 2 and "X"
    // gives 0. A number beyond 16 bits, such as 40000, fails in CInt, and the caller decides
    // whether that becomes a box.
    return vb::CInt(vb::Val(limpio));
}

// A VAL_DEF text (trimmed) typed by the memory type; `decimales` gives the property's decimals
// when an amount needs them.
template <class Decimales>
QVariant ValorTipado(const QString& tipo, const QString& texto, Decimales&& decimales)
{
    // The empty text returns before `decimales` is called, so asking for the empty amount never
    // reads the DECIMALES column. A text that curBAS_MEM gives no value for also becomes a zero
    // amount.
    if (tipo == kCUR) {
        if (texto.isEmpty())
            return QVariant::fromValue(vb::Currency());
        return QVariant::fromValue(FCC::curBAS_MEM(texto, decimales()).value_or(vb::Currency()));
    }
    // Val comes before CLng, so "12AB" gives 12 and a text without a leading number gives 0; only
    // a number outside 32 bits fails. The casts keep the variant a 32-bit integer in both
    // branches.
    if (tipo == kLNG)
        return QVariant(texto.isEmpty() ? qint32(0) : qint32(vb::CLng(vb::Val(texto))));
    // The text arrives trimmed but not upper-cased, so only a capital "S" gives true; an empty or
    // different text gives false.
    if (tipo == kBOO)
        return QVariant(texto == QLatin1String("S"));
    if (tipo == kSTR)
        return QVariant(texto);
    // An unknown memory type still yields a valid variant. Callers that build instances test the
    // type themselves and do not rely on this value to detect it.
    return QVariant(QString());
}

} // namespace

clsDefinicionObjeto::clsDefinicionObjeto(const vb::Componente& componente) : m_componente(componente) {}

// The single way to a column by property name. It raises and shows nothing, so each caller chooses
// between a trap with a default and passing the error on.
QString clsDefinicionObjeto::strColumna(const QString& p_strPropiedad, const QString& p_strColumna) const
{
    // Propiedades is a public pointer that others can reset, so it is tested before each use and
    // not assumed from its initial value.
    if (!Propiedades)
        SinObjeto();
    const vb::CollectionPtr fila = Propiedades->ItemCollection(p_strPropiedad);
    if (!fila)
        vb::Raise(vb::errTypeMismatch);
    return fila->ItemText(p_strColumna);
}

// ---- Definition --------------------------------------------------------------------------------

bool clsDefinicionObjeto::booCargarPropiedad(const vb::CollectionPtr& p_Propiedad)
{
    return vb::Trap(m_componente, QStringLiteral("Cargar Propiedad"), false, [&] {
        // The test has to come before the row is dereferenced below. Raised inside the trap, the
        // error becomes a box and the answer false.
        if (!p_Propiedad)
            vb::Raise(vb::errObjectRequired);
        // The CAMPO text becomes the key unchanged, while strPropiedad hands out the same name
        // trimmed and upper-cased. A row without CAMPO fails here and is not added.
        Propiedades->Add(vb::ToVariant(p_Propiedad), p_Propiedad->ItemText(QStringLiteral("CAMPO")));
        return true;
    });
}

// Reading and converting are trapped apart. When the read fails, the text stays empty and the
// conversion then fails on it as well, so a missing property shows two boxes under one title
// before 0 is returned. Merging the steps would change what the user sees.
int32_t clsDefinicionObjeto::lngNumeroEnDosPasos(const QString& p_strPropiedad, const QString& p_strColumna,
                                                 const QString& p_strTitulo) const
{
    QString texto;
    vb::Trap(m_componente, p_strTitulo, [&] { texto = strColumna(p_strPropiedad, p_strColumna); });
    return vb::Trap(m_componente, p_strTitulo, 0, [&] { return vb::CLng(QVariant(Limpio(texto))); });
}

// One trap covers both reading and converting, so a missing property shows a single box here,
// against two in lngNumeroEnDosPasos. The result is 0 either way.
int32_t clsDefinicionObjeto::lngNumeroEnUnPaso(const QString& p_strPropiedad, const QString& p_strColumna,
                                               const QString& p_strTitulo) const
{
    return vb::Trap(m_componente, p_strTitulo, 0,
                    [&] { return vb::CLng(QVariant(Limpio(strColumna(p_strPropiedad, p_strColumna)))); });
}

// After a failed read the answer is an empty text, which matches none of the known types or kinds;
// callers then treat the property as unknown.
QString clsDefinicionObjeto::strTextoColumna(const QString& p_strPropiedad, const QString& p_strColumna,
                                             const QString& p_strTitulo) const
{
    return vb::Trap(m_componente, p_strTitulo, QString(),
                    [&] { return Limpio(strColumna(p_strPropiedad, p_strColumna)); });
}

// `p_strMarca` has to be in upper case, since the column is upper-cased before the comparison: a
// stored " s " matches "S".
bool clsDefinicionObjeto::booMarca(const QString& p_strPropiedad, const QString& p_strColumna,
                                   const QString& p_strMarca, const QString& p_strTitulo) const
{
    // The failed test counts as passed: the flag is set.
    return vb::Trap(m_componente, p_strTitulo, true,
                    [&] { return Limpio(strColumna(p_strPropiedad, p_strColumna)) == p_strMarca; });
}

int32_t clsDefinicionObjeto::lngNumero(const QString& p_strPropiedad) const
{
    return lngNumeroEnDosPasos(p_strPropiedad, QStringLiteral("NUM"), QStringLiteral("Longitud del campo"));
}

int32_t clsDefinicionObjeto::lngLongitudExterna(const QString& p_strPropiedad) const
{
    return lngNumeroEnDosPasos(p_strPropiedad, QStringLiteral("LON_EXT"), QStringLiteral("Longitud externa del campo"));
}

int32_t clsDefinicionObjeto::lngLongitudSalida(const QString& p_strPropiedad) const
{
    return lngNumeroEnDosPasos(p_strPropiedad, QStringLiteral("LON_SAL"), QStringLiteral("Longitud salida del campo"));
}

// A failed read and a stored 0 both come back as 0, and booObtenerMAC leaves the property out in
// both cases.
int32_t clsDefinicionObjeto::lngContador(const QString& p_strPropiedad) const
{
    return lngNumeroEnUnPaso(p_strPropiedad, QStringLiteral("CONTADOR"), QStringLiteral("Contador"));
}

// It shares its box title with lngContador, so the box alone does not tell which of the two
// columns failed.
int32_t clsDefinicionObjeto::lngContadorAlternativo(const QString& p_strPropiedad) const
{
    return lngNumeroEnUnPaso(p_strPropiedad, QStringLiteral("CONTADOR_ALTERNATIVO"), QStringLiteral("Contador"));
}

QString clsDefinicionObjeto::strTipoMemoria(const QString& p_strPropiedad) const
{
    return strTextoColumna(p_strPropiedad, QStringLiteral("TIPO"), QStringLiteral("Tipo Memoria"));
}

QString clsDefinicionObjeto::strTipoDato(const QString& p_strPropiedad) const
{
    return strTextoColumna(p_strPropiedad, QStringLiteral("TIPO_DATO"), QStringLiteral("Tipo Dato"));
}

QString clsDefinicionObjeto::strTipoExterno(const QString& p_strPropiedad) const
{
    return strTextoColumna(p_strPropiedad, QStringLiteral("TIPO_EXT"), QStringLiteral("Tipo Externo"));
}

QString clsDefinicionObjeto::strTipoSalida(const QString& p_strPropiedad) const
{
    return strTextoColumna(p_strPropiedad, QStringLiteral("TIPO_SAL"), QStringLiteral("Tipo Salida"));
}

QString clsDefinicionObjeto::strModalidad(const QString& p_strPropiedad) const
{
    return strTextoColumna(p_strPropiedad, QStringLiteral("MODALIDAD"), QStringLiteral("Modalidad"));
}

QString clsDefinicionObjeto::strTag(const QString& p_strPropiedad) const
{
    return strTextoColumna(p_strPropiedad, QStringLiteral("TAG"), QStringLiteral("Tag"));
}

// Reads the row by position and not through strColumna, because the name is what is being looked
// for. A position out of range gives a box and an empty name, which booRecorrerPropiedades still
// passes to its step.
QString clsDefinicionObjeto::strPropiedad(int16_t p_intNdx) const
{
    return vb::Trap(m_componente, QStringLiteral("Propiedad"), QString(), [&] {
        if (!Propiedades)
            vb::Raise(vb::errObjectRequired);
        const vb::CollectionPtr fila = Propiedades->ItemCollection(p_intNdx);
        if (!fila)
            vb::Raise(vb::errTypeMismatch);
        return Limpio(fila->ItemText(QStringLiteral("CAMPO")));
    });
}

bool clsDefinicionObjeto::booObligatorio(const QString& p_strPropiedad) const
{
    return booMarca(p_strPropiedad, QStringLiteral("OBLIGATORIO"), QStringLiteral("S"), QStringLiteral("Obligatorio"));
}

bool clsDefinicionObjeto::booAdmiteNegativo(const QString& p_strPropiedad) const
{
    return booMarca(p_strPropiedad, QStringLiteral("ADMITE_NEG"), QStringLiteral("S"),
                    QStringLiteral("Admite Negativo"));
}

bool clsDefinicionObjeto::booSubPartida(const QString& p_strPropiedad) const
{
    return booMarca(p_strPropiedad, QStringLiteral("SUBPARTIDA"), QStringLiteral("X"), QStringLiteral("SubPartida"));
}

QString clsDefinicionObjeto::strDescripcion(const QString& p_strPropiedad, const QString& p_strIdioma) const
{
    return vb::Trap(m_componente, QStringLiteral("Descripcion"), QString(), [&] {
        // The language is cleaned before the test, so " e " also selects DES_EUS. The description
        // itself is returned as stored, with its case and spaces.
        const bool euskera = Limpio(p_strIdioma) == QLatin1String("E");
        return strColumna(p_strPropiedad, euskera ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS"));
    });
}

// Reading the text, reading the type and converting fail independently, each with its own box.
// Since none of these errors leaves the method, a bad default does not stop booCrearObjeto from
// adding the property.
QVariant clsDefinicionObjeto::varValorDefecto(const QString& p_strPropiedad) const
{
    const QString titulo = QStringLiteral("Valor por defecto");
    QString texto;
    // On failure the text stays empty, which converts to the empty value of the type.
    vb::Trap(m_componente, titulo, [&] { texto = vb::Trim(strColumna(p_strPropiedad, QStringLiteral("VAL_DEF"))); });
    const QString tipo = strTipoMemoria(p_strPropiedad);
    // The empty value of the type first: a text that does not convert leaves it.
    QVariant resultado;
    vb::Trap(m_componente, titulo, [&] {
        // Uses the boxed reader: if DECIMALES cannot be read, the amount is converted with 0
        // decimals after the box.
        const auto decimales = [&] { return intDecimales(p_strPropiedad); };
        resultado = ValorTipado(tipo, QString(), decimales);
        // If this conversion raises, the assignment does not happen and the value from the step
        // before stands. With type "LNG" and text "99999999999", CLng overflows, a box appears and
        // the result is 0.
        resultado = ValorTipado(tipo, texto, decimales);
    });
    return resultado;
}

void clsDefinicionObjeto::ObtenerListaPropiedades(vb::Collection& p_Lista) const
{
    // The try surrounds the whole walk, so an error ends it and the list keeps the names added up
    // to then. Entries that are not collections are skipped and the walk goes on.
    try {
        p_Lista.Clear();
        if (!Propiedades)
            return;
        for (const QVariant& item : *Propiedades) {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            if (fila)
                p_Lista.Add(fila->ItemText(QStringLiteral("CAMPO")));
        }
    } catch (const vb::RuntimeError&) {
        // Passed over without a message.
    }
}

// An empty box number is an ordinary case and gives 0 without a box, unlike the counters, where an
// empty text fails to convert. Any other text has to convert as a whole.
int32_t clsDefinicionObjeto::lngPartida(const QString& p_strPropiedad) const
{
    return vb::Trap(m_componente, QStringLiteral("Partida"), 0, [&] {
        const QString texto = vb::Trim(strColumna(p_strPropiedad, QStringLiteral("PARTIDA")));
        if (texto.isEmpty())
            return 0;
        return vb::CLng(QVariant(vb::UCase(texto)));
    });
}

// A failed read or a number beyond 16 bits gives 0 after the box, which formats the value without
// decimals.
int16_t clsDefinicionObjeto::intDecimales(const QString& p_strPropiedad) const
{
    return vb::Trap(m_componente, QStringLiteral("Decimales"), 0,
                    [&]() -> int16_t { return DecimalesDe(strColumna(p_strPropiedad, QStringLiteral("DECIMALES"))); });
}

QString clsDefinicionObjeto::strTipoMemoriaSinCaja(const QString& p_strPropiedad) const
{
    return Limpio(strColumna(p_strPropiedad, QStringLiteral("TIPO")));
}

// Reading and converting raise alike here, so the caller gets one error where lngNumero may show
// two boxes.
int32_t clsDefinicionObjeto::lngNumeroSinCaja(const QString& p_strPropiedad) const
{
    return vb::CLng(QVariant(Limpio(strColumna(p_strPropiedad, QStringLiteral("NUM")))));
}

int16_t clsDefinicionObjeto::intDecimalesSinCaja(const QString& p_strPropiedad) const
{
    return DecimalesDe(strColumna(p_strPropiedad, QStringLiteral("DECIMALES")));
}

// Has to keep the rule of lngPartida that empty means 0, so that a caller can swap one for the
// other without a different box number.
int32_t clsDefinicionObjeto::lngPartidaSinCaja(const QString& p_strPropiedad) const
{
    const QString texto = vb::Trim(strColumna(p_strPropiedad, QStringLiteral("PARTIDA")));
    return texto.isEmpty() ? 0 : vb::CLng(QVariant(vb::UCase(texto)));
}

// A property that is not defined raises here, whereas booObligatorio answers true for it. A caller
// that catches the error must fall back to the boxed member to get that answer.
bool clsDefinicionObjeto::booObligatorioSinCaja(const QString& p_strPropiedad) const
{
    return Limpio(strColumna(p_strPropiedad, QStringLiteral("OBLIGATORIO"))) == QLatin1String("S");
}

// ---- Instances ---------------------------------------------------------------------------------

bool clsDefinicionObjeto::booCrearObjeto(vb::Collection& p_Objeto) const
{
    const QString titulo = QStringLiteral("Crear Objeto");
    bool correcto = true;
    // The outer trap covers emptying the instance and counting the rows. An error there ends the
    // method with false, while an error inside the loop is held by the inner trap.
    if (!vb::Trap(m_componente, titulo, [&] {
            while (p_Objeto.Count() > 0)
                p_Objeto.Remove(1);
            // Positions are 16-bit: with more than 32767 rows the conversion raises before the
            // loop, leaving the instance emptied and the answer false. A null Propiedades counts
            // as 0 rows and gives an empty instance and true.
            const int16_t total = vb::CInt(double(Propiedades ? Propiedades->Count() : 0));
            p_Objeto.Reserve(total);
            for (int16_t i = 1; i <= total; ++i) {
                // Each property has its own trap, so one that fails, for example on a name already
                // in the instance, costs only itself and turns the answer false while the rest are
                // still added.
                if (!vb::Trap(m_componente, titulo, [&] {
                        const vb::CollectionPtr fila = Propiedades->ItemCollection(i);
                        if (!fila)
                            vb::Raise(vb::errTypeMismatch);
                        const QString nombre = fila->ItemText(QStringLiteral("CAMPO"));
                        // Both calls trap their own errors, so an unreadable default or type shows
                        // its box without making the answer false.
                        const QVariant defecto = varValorDefecto(nombre);
                        const QString tipo = strTipoMemoria(nombre);
                        // A property of any other type is left out of the instance after the box,
                        // and the answer is not changed by it. Later formatting of that property
                        // will not find a value.
                        if (tipo == kLNG || tipo == kCUR || tipo == kBOO || tipo == kSTR)
                            p_Objeto.Add(defecto, nombre);
                        else
                            m_componente.MsgBox(QStringLiteral("Propiedad de tipo desconocido '") + tipo +
                                                    QLatin1Char('\''),
                                                vb::vbInformation, titulo);
                    }))
                    correcto = false;
            }
        }))
        correcto = false;
    return correcto;
}

// Works on all or nothing: any doubt returns null and drops the partial instance, because a
// template must match exactly what booCrearObjeto would build without showing a box.
vb::CollectionPtr clsDefinicionObjeto::PlantillaObjeto() const
{
    try {
        // 32767 is the last position booCrearObjeto can count to. Beyond it, or without rows at
        // all, the decision is left to that method.
        if (!Propiedades || Propiedades->Count() > 32767)
            return nullptr;
        vb::CollectionPtr objeto = vb::Collection::New();
        objeto->Reserve(Propiedades->Count());
        for (const QVariant& item : *Propiedades) {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            if (!fila)
                return nullptr;
            // Each attribute read as booCrearObjeto reads it: through the property's name.
            const QString nombre = fila->ItemText(QStringLiteral("CAMPO"));
            // Read through the raising column access, so a default that cannot be read abandons
            // the template. booCrearObjeto would show a box and use the empty value.
            const QString texto = vb::Trim(strColumna(nombre, QStringLiteral("VAL_DEF")));
            const QString tipo = strTipoMemoriaSinCaja(nombre);
            if (tipo != kLNG && tipo != kCUR && tipo != kBOO && tipo != kSTR)
                return nullptr;
            // A text that does not convert raises out of this call and ends in null, where
            // varValorDefecto would keep the type's empty value. Decimals are asked for only by a
            // non-empty amount.
            objeto->Add(ValorTipado(tipo, texto, [&] { return intDecimalesSinCaja(nombre); }), nombre);
        }
        return objeto;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// ---- Text forms of values ----------------------------------------------------------------------

void clsDefinicionObjeto::MensajeTipoDesconocido(const QString& p_strPropiedad, const QString& p_strTipoDato,
                                                 const QString& p_strTitulo) const
{
    m_componente.MsgBox(TextoTipoDesconocido(p_strPropiedad, strNombre, p_strTipoDato), vb::vbInformation, p_strTitulo);
}

// Shared by the three text forms so that they treat missing values, unknown kinds and errors
// alike. `formatear` may raise freely; the trap here holds it.
QString clsDefinicionObjeto::strValorFormateado(
    const QString& p_strPropiedad, const vb::Collection& p_Valores, const QString& p_strTitulo,
    const std::function<bool(const QVariant&, const QString&, QString&)>& formatear) const
{
    // Declared outside the trap so that text already written survives an error in a later step.
    QString resultado;
    vb::Trap(m_componente, p_strTitulo, [&] {
        // The value is fetched before the kind, so an instance lacking the property shows the box
        // for the missing value and the kind is never asked.
        const QVariant valor = p_Valores.Item(p_strPropiedad);
        const QString tipo = strTipoDato(p_strPropiedad);
        if (!formatear(valor, tipo, resultado)) {
            MensajeTipoDesconocido(p_strPropiedad, tipo, p_strTitulo);
            resultado.clear();
        }
    });
    return resultado;
}

// Converts by data kind, not memory type: the kind decides the conversion, and a value that does
// not convert raises into the frame, which shows the box under "Valor PAN".
QString clsDefinicionObjeto::strValorPAN(const QString& p_strPropiedad, const vb::Collection& p_Valores,
                                         const QString& p_strIdioma) const
{
    const auto formatear = [&](const QVariant& valor, const QString& tipo, QString& resultado) {
        if (tipo == QLatin1String("IMPORTE")) {
            // Amounts are shown with 2 decimals and ENTERO_EDIT with 0, whatever DECIMALES says;
            // only REAL and PORCENTAJE take their decimals from the definition.
            resultado = FCC::strCurrencyMEM_PAN(vb::CCur(valor), true, 2, false);
        } else if (tipo == QLatin1String("ENTERO_EDIT")) {
            resultado = FCC::strCurrencyMEM_PAN(vb::CCur(valor), true, 0, false);
        } else if (tipo == QLatin1String("REAL") || tipo == QLatin1String("PORCENTAJE")) {
            resultado = FCC::strCurrencyMEM_PAN(vb::CCur(valor), false, intDecimales(p_strPropiedad), false);
        } else if (tipo == QLatin1String("FECHA")) {
            resultado = FCC::strValidarFecha(vb::CStr(valor));
            // The language is compared exactly here, without the cleaning strDescripcion does, so
            // "e" keeps the day-first form. An empty date stays empty.
            if (p_strIdioma == QLatin1String("E"))
                resultado = FechaCon(resultado, QStringLiteral("YYYY-MM-DD"));
        } else if (tipo == QLatin1String("TEXTO") || tipo == QLatin1String("EPIGRAFE") ||
                   tipo == QLatin1String("MARCA")) {
            resultado = Texto(valor);
        } else if (tipo == QLatin1String("LOGICO")) {
            resultado = vb::CBool(valor) ? QStringLiteral("X") : QString();
        } else if (tipo == QLatin1String("CODIGO")) {
            // NUM sets the width of the zero mask: with NUM 4 the value 12 becomes "0012". It is
            // read before the value is examined, so a bad NUM shows its boxes even for a code with
            // letters. The lower bound of 0 keeps a negative NUM from being used as a length.
            const int32_t digitos = lngNumero(p_strPropiedad);
            const QString mascara(std::max(digitos, 0), QLatin1Char('0'));
            // A code that is text and not numeric is given back untouched, without padding or
            // trimming, since CDbl could not convert it.
            if (valor.typeId() == QMetaType::QString && !vb::IsNumeric(valor))
                resultado = valor.toString();
            else
                resultado = vb::FormatNumber(vb::CDbl(valor), mascara);
        } else if (tipo == QLatin1String("ENTERO")) {
            // Zero is shown as blank on screen, whereas the file form writes "0" for the same
            // value.
            resultado = EsCero(valor) ? QString() : Texto(valor);
        } else {
            return false;
        }
        return true;
    };
    return strValorFormateado(p_strPropiedad, p_Valores, QStringLiteral("Valor PAN"), formatear);
}

// Static and without boxes of its own, so that strValorFIC and the resolved booObtenerMAC_FIC
// produce identical text. Conversion errors pass to the caller's trap. A kind added here must also
// go in the list inside CamposMAC_FIC, or that method will refuse the whole definition.
bool clsDefinicionObjeto::booFormatearFIC(const QVariant& valor, const QString& tipo,
                                          const std::function<int16_t()>& decimales, QString& resultado)
{
    // Numeric kinds are never left empty in the file form; dates, texts and booleans may be.
    auto ceroSiVacio = [](const QString& t) { return t.isEmpty() ? QStringLiteral("0") : t; };
    if (tipo == QLatin1String("IMPORTE")) {
        resultado = ceroSiVacio(FCC::strCurrencyMEM_FIC(vb::CCur(valor), 2));
    } else if (tipo == QLatin1String("ENTERO_EDIT")) {
        resultado = ceroSiVacio(FCC::strCurrencyMEM_FIC(vb::CCur(valor), 0));
    } else if (tipo == QLatin1String("REAL") || tipo == QLatin1String("PORCENTAJE")) {
        // `decimales` is called only in this branch, so a faulty DECIMALES column does not disturb
        // the other kinds.
        resultado = ceroSiVacio(FCC::strCurrencyMEM_FIC(vb::CCur(valor), decimales()));
    } else if (tipo == QLatin1String("FECHA")) {
        resultado = FechaCon(FCC::strValidarFecha(vb::CStr(valor)), QStringLiteral("YYYYMMDD"));
    } else if (tipo == QLatin1String("TEXTO") || tipo == QLatin1String("EPIGRAFE") || tipo == QLatin1String("MARCA")) {
        resultado = Texto(valor);
    } else if (tipo == QLatin1String("LOGICO")) {
        resultado = vb::CBool(valor) ? QStringLiteral("X") : QString();
    } else if (tipo == QLatin1String("CODIGO") || tipo == QLatin1String("ENTERO")) {
        // Codes are not padded to NUM here: the value 12 is written "12", where the screen form
        // may show "0012".
        resultado = ceroSiVacio(Texto(valor));
    } else {
        return false;
    }
    return true;
}

// Decimals come from the boxed intDecimales at each call; the overload that takes resolved fields
// supplies them from CampoFIC instead.
QString clsDefinicionObjeto::strValorFIC(const QString& p_strPropiedad, const vb::Collection& p_Valores) const
{
    const auto formatear = [&](const QVariant& valor, const QString& tipo, QString& resultado) {
        return booFormatearFIC(valor, tipo, [&] { return intDecimales(p_strPropiedad); }, resultado);
    };
    return strValorFormateado(p_strPropiedad, p_Valores, QStringLiteral("Valor FIC"), formatear);
}

// An empty result has a meaning here: booAgregarItemTablaPartidas adds no item for it. Zero codes,
// false booleans and dates without the flag rely on this to stay out of the table.
QString clsDefinicionObjeto::strValorTablaPartidas(const QString& p_strPropiedad, const vb::Collection& p_Valores,
                                                   bool p_booValorRenta) const
{
    const auto formatear = [&](const QVariant& valor, const QString& tipo, QString& resultado) {
        if (tipo == QLatin1String("IMPORTE")) {
            resultado = FCC::strQuitarPuntoDecimal(FCC::strCurrencyMEM_FIC(vb::CCur(valor), 2));
        } else if (tipo == QLatin1String("ENTERO_EDIT")) {
            resultado = FCC::strCurrencyMEM_FIC(vb::CCur(valor), 0);
        } else if (tipo == QLatin1String("REAL") || tipo == QLatin1String("PORCENTAJE")) {
            // The value is scaled to a whole number before formatting: 12.34 with 2 decimals
            // becomes 1234, formatted with 0 decimals. Conversion to Currency comes after scaling,
            // so it is the scaled value that has to fit.
            const double escalado = vb::CDbl(valor) * std::pow(10.0, intDecimales(p_strPropiedad));
            resultado = FCC::strCurrencyMEM_FIC(vb::CCur(escalado), 0);
        } else if (tipo == QLatin1String("FECHA")) {
            // Without the flag the kind still counts as known, so the text is empty and no box is
            // shown.
            if (p_booValorRenta)
                resultado = FCC::strFechaAAAAMMDD(vb::CStr(valor));
        } else if (tipo == QLatin1String("TEXTO")) {
            resultado = Texto(valor);
        } else if (tipo == QLatin1String("LOGICO")) {
            resultado = vb::CBool(valor) ? QStringLiteral("1") : QString();
        } else if (tipo == QLatin1String("CODIGO") || tipo == QLatin1String("ENTERO")) {
            // EsCero also covers text values, so a code stored as "0" is left out just like the
            // number 0.
            resultado = EsCero(valor) ? QString() : Texto(valor);
        } else {
            return false;
        }
        return true;
    };
    return strValorFormateado(p_strPropiedad, p_Valores, QStringLiteral("Valor Tabla Partidas"), formatear);
}

// The template is defined in this source file, so only code here can use it. The step gets the
// cleaned name, and one property's error or false answer does not prevent the next from being
// visited.
template <class Paso>
bool clsDefinicionObjeto::booRecorrerPropiedades(const QString& p_strTitulo, Paso&& paso) const
{
    bool correcto = true;
    int total = 0;
    // A null Propiedades is a walk of no steps that answers true.
    if (!vb::Trap(m_componente, p_strTitulo, [&] { total = Propiedades ? Propiedades->Count() : 0; }))
        correcto = false;
    for (int i = 1; i <= total; ++i) {
        // The position must fit in 16 bits, so past 32767 the conversion raises, and each further
        // row gives its own box and makes the answer false.
        if (!vb::Trap(m_componente, p_strTitulo, [&] {
                if (!paso(strPropiedad(vb::CInt(double(i)))))
                    correcto = false;
            }))
            correcto = false;
    }
    return correcto;
}

// The target collection is not emptied, so the caller decides whether results accumulate. Keys
// already present in it collide with the new ones.
bool clsDefinicionObjeto::booObtenerMAC(const vb::Collection& p_Valores, vb::Collection& p_MAC, bool p_booAlternativo,
                                        const QString& p_strIdioma, bool p_booFichero) const
{
    const QString titulo = p_booFichero ? QStringLiteral("Obtener MAC FIC") : QStringLiteral("Obtener MAC");
    return booRecorrerPropiedades(titulo, [&](const QString& nombre) {
        // Only 0 means no counter. Since the counter readers return 0 after their box, an
        // unreadable counter also skips the property and leaves the answer true.
        const int32_t contador = p_booAlternativo ? lngContadorAlternativo(nombre) : lngContador(nombre);
        if (contador == 0)
            return true;
        const QString valor =
            p_booFichero ? strValorFIC(nombre, p_Valores) : strValorPAN(nombre, p_Valores, p_strIdioma);
        // A counter of 7 is stored under "K_7". Two properties with the same counter make the
        // second Add raise; the walk's trap shows the box, the first value stays and the final
        // answer is false.
        p_MAC.Add(valor, Clave(contador));
        return true;
    });
}

bool clsDefinicionObjeto::booObtenerMAC_IMP(const vb::Collection& p_Valores, vb::Collection& p_MAC,
                                            bool p_booAlternativo, const QString& p_strIdioma) const
{
    return booObtenerMAC(p_Valores, p_MAC, p_booAlternativo, p_strIdioma, false);
}

// The language is passed empty because the file form does not use it.
bool clsDefinicionObjeto::booObtenerMAC_FIC(const vb::Collection& p_Valores, vb::Collection& p_MAC,
                                            bool p_booAlternativo) const
{
    return booObtenerMAC(p_Valores, p_MAC, p_booAlternativo, QString(), true);
}

// Returns either a complete list or nothing, never a partial one, so a caller cannot lose fields
// silently. An engaged but empty list is a valid answer: no property has a counter. The result is
// a copy and does not follow later changes to the rows.
std::optional<std::vector<clsDefinicionObjeto::CampoFIC>> clsDefinicionObjeto::CamposMAC_FIC(bool p_booAlternativo) const
{
    // Each answer read as the members read it, raising where they show a box.
    try {
        // Positions beyond 16 bits fail to convert at every instance.
        if (!Propiedades || Propiedades->Count() > 32767)
            return std::nullopt;
        std::vector<CampoFIC> campos;
        for (int i = 1; i <= Propiedades->Count(); ++i) {
            const vb::CollectionPtr fila = Propiedades->ItemCollection(i);
            if (!fila)
                return std::nullopt;
            // Cleaned as strPropiedad cleans it, so the later lookups use the same name as the
            // boxed walk.
            const QString nombre = Limpio(fila->ItemText(QStringLiteral("CAMPO")));
            const QString columna = p_booAlternativo ? QStringLiteral("CONTADOR_ALTERNATIVO") : QStringLiteral("CONTADOR");
            // An empty or non-numeric counter raises and abandons the list, where the boxed reader
            // would show a box and count it as 0.
            const int32_t contador = vb::CLng(QVariant(Limpio(strColumna(nombre, columna))));
            if (contador == 0)
                continue;
            CampoFIC campo;
            campo.strPropiedad = nombre;
            campo.strClave = Clave(contador);
            campo.strTipoDato = Limpio(strColumna(nombre, QStringLiteral("TIPO_DATO")));
            // A kind the file form does not know shows its box at every instance.
            static const QStringList kTiposFIC = {
                QStringLiteral("IMPORTE"), QStringLiteral("ENTERO_EDIT"), QStringLiteral("REAL"),
                QStringLiteral("PORCENTAJE"), QStringLiteral("FECHA"), QStringLiteral("TEXTO"),
                QStringLiteral("EPIGRAFE"), QStringLiteral("MARCA"), QStringLiteral("LOGICO"),
                QStringLiteral("CODIGO"), QStringLiteral("ENTERO")};
            if (!kTiposFIC.contains(campo.strTipoDato))
                return std::nullopt;
            // Decimals are read only for the kinds that use them, so a bad DECIMALES column
            // elsewhere does not rule out the resolved path.
            if (campo.strTipoDato == QLatin1String("REAL") || campo.strTipoDato == QLatin1String("PORCENTAJE"))
                campo.intDecimales = intDecimalesSinCaja(nombre);
            campos.push_back(std::move(campo));
        }
        return campos;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Expects fields from CamposMAC_FIC of this same definition. Two traps with different titles
// reproduce the boxes of the walk that asks the definition each time.
bool clsDefinicionObjeto::booObtenerMAC_FIC(const std::vector<CampoFIC>& p_Campos, const vb::Collection& p_Valores,
                                            vb::Collection& p_MAC) const
{
    const QString titulo = QStringLiteral("Obtener MAC FIC");
    const QString tituloValor = QStringLiteral("Valor FIC");
    bool correcto = true;
    for (const CampoFIC& campo : p_Campos) {
        if (!vb::Trap(m_componente, titulo, [&] {
                QString valor;
                // The inner trap holds a missing or unconvertible value: after its box the text
                // stays empty, is still added under its key, and the answer remains true. Only a
                // failure outside it, such as a repeated key, turns the answer false.
                vb::Trap(m_componente, tituloValor, [&] {
                    // The answer can be ignored because CamposMAC_FIC admits only kinds this
                    // formatter knows.
                    booFormatearFIC(p_Valores.Item(campo.strPropiedad), campo.strTipoDato,
                                    [&] { return campo.intDecimales; }, valor);
                });
                p_MAC.Add(valor, campo.strClave);
            }))
            correcto = false;
    }
    return correcto;
}

// ---- Box table ---------------------------------------------------------------------------------

bool clsDefinicionObjeto::booObtenerTablaPartidas(const vb::Collection& p_Valores, vb::Collection& p_TablaPartidas,
                                                  bool p_booTexto) const
{
    return booRecorrerPropiedades(QStringLiteral("Obtener Tabla de Partidas"), [&](const QString& nombre) {
        const int32_t partida = lngPartida(nombre);
        // Properties without a box leave before their value is read, so an instance may lack them
        // without any message. An unreadable box number comes back as 0 and is skipped too.
        if (partida <= 0)
            return true;
        // This test uses the memory type, not the data kind, so a code held as text is also left
        // out when the flag is off.
        if (!p_booTexto && strTipoMemoria(nombre) == kSTR)
            return true;
        const QString valor = strValorTablaPartidas(nombre, p_Valores, p_booTexto);
        // A false answer, for instance for a box already in the table, goes back to the walk,
        // which remembers it and carries on with the next property.
        return booAgregarItemTablaPartidas(partida, valor, p_TablaPartidas);
    });
}

bool clsDefinicionObjeto::booAgregarItemTablaPartidas(int32_t p_lngPartida, const QString& p_strValor,
                                                      vb::Collection& p_colTablaPartidas) const
{
    // Any error, a repeated box included, gives a box and false and leaves the existing item in
    // place.
    return vb::Trap(m_componente, QStringLiteral("booAgregarItemTablaPartidas"), false, [&] {
        if (p_lngPartida < 1 || p_strValor.isEmpty())
            return true;
        auto item = vb::Collection::New();
        item->Add(QString::number(p_lngPartida), QStringLiteral("PARTIDA"));
        item->Add(p_strValor, QStringLiteral("VALOR"));
        // The item is complete before it enters the table. Box 34 with "1250" is stored under
        // "K_34", with PARTIDA "34" and VALOR "1250", both as text.
        p_colTablaPartidas.Add(vb::ToVariant(item), Clave(p_lngPartida));
        return true;
    });
}

} // namespace DKDOC_GOBJ
