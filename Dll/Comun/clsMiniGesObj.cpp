/*
 * Keeps object definitions as nested collections and uses them to create instances and to check
 * the typed access to their values. An object is defined first, then its properties, and only then
 * can booCrearObjeto fill a caller's collection with the defaults. The public setters and getters
 * go through asignar and leer, which both ask booTipoCorrecto before touching the instance; the
 * attribute accessors go through atributo. The instances belong to the callers, while the
 * definitions in colObjetos are what the methods share. Lookups run inside vb::Trap, which turns
 * an error into a message and a default result.
 */
#include "Comun/clsMiniGesObj.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace Comun {

namespace {

// Definitions, instance creation and typed accessors build their keys here, so " nif " and "NIF"
// name the same property.
QString Normalizado(const QString& nombre)
{
    return vb::UCase(vb::Trim(nombre));
}

QString Q(const QString& s)
{
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace

// The collection is created here, yet colObjetos is public and can be reset from outside, so the
// methods test it before use.
clsMiniGesObj::clsMiniGesObj(const vb::Componente& p_Componente)
    : colObjetos(vb::Collection::New()), m_componente(p_Componente)
{
}

void clsMiniGesObj::informar(int p_intIcono, const QString& p_strTexto) const
{
    m_componente.MsgBox(p_strTexto, p_intIcono);
}

bool clsMiniGesObj::booAgregarObjeto(const QString& p_strNombre, const QString& p_strDescripcion,
                                     const QString& p_strTabla)
{
    const QString nombre = Normalizado(p_strNombre);
    return vb::Trap(m_componente, QStringLiteral("Agregar Objeto"), false, [&]() -> bool {
        // Raising here lets a missing collection take the same route as any other error: the Trap
        // reports it and the method gives False.
        if (!colObjetos)
            vb::Raise(vb::errObjectRequired);
        auto objeto = vb::Collection::New();
        objeto->Add(nombre, QStringLiteral("OBJ_NOMBRE"));
        objeto->Add(p_strDescripcion, QStringLiteral("OBJ_DESCRIPCION"));
        objeto->Add(p_strTabla, QStringLiteral("OBJ_TABLA"));
        // Starts empty; agregarPropiedad looks this entry up by its key and adds the property
        // records to it.
        objeto->Add(vb::ToVariant(vb::Collection::New()), QStringLiteral("OBJ_PROPIEDADES"));
        colObjetos->Add(vb::ToVariant(objeto), nombre);
        return true;
    });
}

bool clsMiniGesObj::booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                        const QString& p_strDescripcion, const QString& p_strTipo,
                                        bool p_booObligatorio, const QString& p_strValorDefecto)
{
    // Both references are local and empty, so the property name serves as the field and "'" as the
    // separator, and nothing goes back to the caller.
    QString campo, separador;
    return agregarPropiedad(p_strObjeto, p_strPropiedad, p_strDescripcion, p_strTipo, p_booObligatorio,
                            p_strValorDefecto, campo, separador);
}

bool clsMiniGesObj::booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                        const QString& p_strDescripcion, const QString& p_strTipo,
                                        bool p_booObligatorio, const QString& p_strValorDefecto, QString& p_strCampoBD)
{
    // Only the separator is local here: it takes its default, while the field used goes back
    // through the caller's variable.
    QString separador;
    return agregarPropiedad(p_strObjeto, p_strPropiedad, p_strDescripcion, p_strTipo, p_booObligatorio,
                            p_strValorDefecto, p_strCampoBD, separador);
}

bool clsMiniGesObj::booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                        const QString& p_strDescripcion, const QString& p_strTipo,
                                        bool p_booObligatorio, const QString& p_strValorDefecto, QString& p_strCampoBD,
                                        QString& p_strSeparadorBD)
{
    return agregarPropiedad(p_strObjeto, p_strPropiedad, p_strDescripcion, p_strTipo, p_booObligatorio,
                            p_strValorDefecto, p_strCampoBD, p_strSeparadorBD);
}

// Works in three stages, each with its own Trap: find the object's property list, turn the default
// text into a typed value, and store the record. The caller's references are written only in the
// last stage, so an unknown object or type leaves them as they came.
bool clsMiniGesObj::agregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                     const QString& p_strDescripcion, const QString& p_strTipo, bool p_booObligatorio,
                                     const QString& p_strValorDefecto, QString& p_strCampoBD, QString& p_strSeparadorBD)
{
    const QString titulo = QStringLiteral("Agregar Propiedad");
    const QString objeto = Normalizado(p_strObjeto);
    const QString propiedad = Normalizado(p_strPropiedad);
    const QString descripcion = vb::Trim(p_strDescripcion);

    // Stays null when the lookup fails, which is the signal tested below; otherwise it is the list
    // that receives the record at the end.
    vb::CollectionPtr propiedades;
    vb::Trap(m_componente, titulo, [&] {
        if (!colObjetos)
            vb::Raise(vb::errObjectRequired);
        propiedades = colObjetos->ItemCollection(objeto)->ItemCollection(QStringLiteral("OBJ_PROPIEDADES"));
    });
    if (!propiedades) {
        informar(vb::vbExclamation, QStringLiteral("Antes de agregar la propiedad ") + Q(propiedad) +
                                        QStringLiteral(", debe crear el objeto ") + Q(objeto) + QLatin1Char('.'));
        return false;
    }

    const QString tipo = Normalizado(p_strTipo);
    QVariant defecto;
    if (!vb::Trap(m_componente, titulo, false, [&] {
            // Only the typed conversions use this test: a default of blanks becomes 0 for "LNG"
            // and "CUR" and False for "BOO", while "STR" keeps the blanks.
            const bool vacio = vb::Trim(p_strValorDefecto).isEmpty();
            if (tipo == strTipoString())
                defecto = p_strValorDefecto;
            else if (tipo == strTipoCurrency())
                defecto = QVariant::fromValue(vb::CCur(QVariant(vacio ? QStringLiteral("0") : p_strValorDefecto)));
            else if (tipo == strTipoLong())
                defecto = int(vb::CLng(QVariant(vacio ? QStringLiteral("0") : p_strValorDefecto)));
            else if (tipo == strTipoBoolean())
                defecto = vacio ? false : vb::CBool(QVariant(p_strValorDefecto));
            else {
                // A property of another type is never stored, and leer relies on that when it
                // takes "LNG" as the remaining case.
                informar(vb::vbInformation, QStringLiteral("La propiedad ") + Q(propiedad) +
                                                QStringLiteral(" tiene un tipo desconocido: ") + Q(tipo) +
                                                QLatin1Char('.'));
                return false;
            }
            return true;
        }))
        return false;

    return vb::Trap(m_componente, titulo, false, [&]() -> bool {
        auto registro = vb::Collection::New();
        registro->Add(propiedad, QStringLiteral("PR_NOMBRE"));
        registro->Add(descripcion, QStringLiteral("PR_DESCRIPCION"));
        registro->Add(tipo, QStringLiteral("PR_TIPO"));
        registro->Add(defecto, QStringLiteral("PR_VDEF"));
        registro->Add(p_booObligatorio, QStringLiteral("PR_OBLIGATORIO"));
        // An empty field takes the normalised name: property " nif " gets "NIF". The caller's
        // variable is filled before the record is stored, so it can change even when a repeated
        // name makes the method give False.
        if (p_strCampoBD.isEmpty())
            p_strCampoBD = propiedad;
        registro->Add(p_strCampoBD, QStringLiteral("PR_CAMPO_BD"));
        // The default separator does not depend on the type: a "LNG" property defined without one
        // also gets "'".
        if (p_strSeparadorBD.isEmpty())
            p_strSeparadorBD = QStringLiteral("'");
        registro->Add(p_strSeparadorBD, QStringLiteral("PR_SEPARADOR_BD"));
        // The key must be new within the object; a repeated name raises and the first definition
        // stays.
        propiedades->Add(vb::ToVariant(registro), propiedad);
        return true;
    });
}

// Works in three stages: empty the caller's collection, find the property list, copy the defaults.
// The emptying comes first, so the old values are lost whatever happens afterwards.
bool clsMiniGesObj::booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_colValores)
{
    const QString titulo = QStringLiteral("Crear Objeto");
    const QString objeto = Normalizado(p_strObjeto);
    if (!vb::Trap(m_componente, titulo, false, [&] {
            // Positions start at 1 and close up after a removal, so the first entry is removed
            // until none is left.
            while (p_colValores.Count() > 0)
                p_colValores.Remove(1);
            return true;
        }))
        return false;
    vb::CollectionPtr propiedades;
    vb::Trap(m_componente, titulo, [&] {
        if (!colObjetos)
            vb::Raise(vb::errObjectRequired);
        propiedades = colObjetos->ItemCollection(objeto)->ItemCollection(QStringLiteral("OBJ_PROPIEDADES"));
    });
    if (!propiedades) {
        informar(vb::vbExclamation, QStringLiteral("No se encuentra la definición del objeto ") + Q(objeto));
        return false;
    }
    return vb::Trap(m_componente, titulo, false, [&]() -> bool {
        for (const QVariant& p : *propiedades) {
            vb::CollectionPtr registro = vb::ToCollection(p);
            // The default is already of the declared type, and the key is the normalised name that
            // asignar and leer look for.
            p_colValores.Add(registro->Item(QStringLiteral("PR_VDEF")),
                             registro->ItemText(QStringLiteral("PR_NOMBRE")));
        }
        return true;
    });
}

// Expects names already normalised by asignar or leer. It checks the object, the property and the
// type in that order, and the first check that fails shows its own message and gives False.
bool clsMiniGesObj::booTipoCorrecto(const QString& p_strObjeto, const QString& p_strPropiedad,
                                    const QString& p_strTipo) const
{
    const QString titulo = QStringLiteral("Tipo Correcto");
    vb::CollectionPtr propiedades;
    vb::Trap(m_componente, titulo, [&] {
        if (!colObjetos)
            vb::Raise(vb::errObjectRequired);
        propiedades = colObjetos->ItemCollection(p_strObjeto)->ItemCollection(QStringLiteral("OBJ_PROPIEDADES"));
    });
    if (!propiedades) {
        informar(vb::vbExclamation,
                 QStringLiteral("El objeto ") + Q(p_strObjeto) + QStringLiteral(" no se encuentra definido."));
        return false;
    }
    vb::CollectionPtr registro;
    // A Trap of its own keeps an unknown property apart from an unknown object in the message
    // shown.
    vb::Trap(m_componente, titulo, [&] { registro = propiedades->ItemCollection(p_strPropiedad); });
    if (!registro) {
        informar(vb::vbExclamation, QStringLiteral("La propiedad ") + Q(p_strPropiedad) +
                                        QStringLiteral(" del objeto ") + Q(p_strObjeto) +
                                        QStringLiteral(" no se encuentra definida."));
        return false;
    }
    const QString definido = registro->ItemText(QStringLiteral("PR_TIPO"));
    // An exact comparison is enough: the stored type was upper-cased when defined, and the
    // accessors pass the values of the strTipo methods.
    if (definido != p_strTipo) {
        informar(vb::vbOKOnly, QStringLiteral("El tipo de la propiedad ") + Q(p_strPropiedad) +
                                   QStringLiteral(" del objeto ") + Q(p_strObjeto) + QStringLiteral(" es ") +
                                   Q(definido) + QStringLiteral(" pretende utilizarla como ") + Q(p_strTipo));
        return false;
    }
    return true;
}

// Replaces a value by removing the entry and adding it again under the same key. The title given
// serves only the removal's Trap; the type check shows its boxes under its own.
void clsMiniGesObj::asignar(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                            const QString& p_strTipo, const QVariant& p_valor, const QString& p_strTitulo)
{
    const QString objeto = Normalizado(p_strObjeto);
    const QString propiedad = Normalizado(p_strPropiedad);
    if (!booTipoCorrecto(objeto, propiedad, p_strTipo))
        return;
    // The removal also proves that the instance holds the property: an instance made before the
    // property was defined has no entry and is refused here.
    if (!vb::Trap(m_componente, p_strTitulo, [&] { p_colValores.Remove(propiedad); })) {
        informar(vb::vbExclamation, QStringLiteral("No se encuentra la propiedad ") + Q(propiedad) +
                                        QStringLiteral(" del objeto ") + Q(objeto) + QLatin1Char('.'));
        return;
    }
    // The key has just been freed, so this Add cannot meet a duplicate.
    p_colValores.Add(p_valor, propiedad);
}

// Gives an invalid QVariant when the type check or the read fails; each getter turns that into the
// zero of its type.
QVariant clsMiniGesObj::leer(const vb::Collection& p_colValores, const QString& p_strObjeto,
                             const QString& p_strPropiedad, const QString& p_strTipo, const QString& p_strTitulo) const
{
    const QString objeto = Normalizado(p_strObjeto);
    const QString propiedad = Normalizado(p_strPropiedad);
    if (!booTipoCorrecto(objeto, propiedad, p_strTipo))
        return {};
    // A value that cannot be read is reported, then named as missing.
    const vb::ErrorHandler manejador(p_strTitulo, vb::vbInformation, false, [&](const std::exception&) {
        informar(vb::vbExclamation, QStringLiteral("No se encuentra la propiedad ") + Q(propiedad) +
                                        QStringLiteral(" del objeto ") + Q(objeto) + QLatin1Char('.'));
    });
    return vb::Trap(m_componente, manejador, QVariant(), [&]() -> QVariant {
        const QVariant& valor = p_colValores.Item(propiedad);
        // The value is converted even though asignar stores it typed: the collection is the
        // caller's and may have been filled by other means.
        if (p_strTipo == strTipoBoolean())
            return vb::CBool(valor);
        if (p_strTipo == strTipoString())
            return vb::CStr(valor);
        if (p_strTipo == strTipoCurrency())
            return QVariant::fromValue(vb::CCur(valor));
        // Only "LNG" is left here, since booTipoCorrecto has matched the type against a
        // definition.
        return int(vb::CLng(valor));
    });
}

// The four setters differ in the type they demand and in the title of their boxes; asignar does
// the work.
void clsMiniGesObj::booValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                             bool p_booValor)
{
    asignar(p_colValores, p_strObjeto, p_strPropiedad, strTipoBoolean(), p_booValor,
            QStringLiteral("Property Let booValor"));
}

void clsMiniGesObj::strValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                             const QString& p_strValor)
{
    asignar(p_colValores, p_strObjeto, p_strPropiedad, strTipoString(), p_strValor,
            QStringLiteral("Property Let strValor"));
}

void clsMiniGesObj::curValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                             vb::Currency p_curValor)
{
    asignar(p_colValores, p_strObjeto, p_strPropiedad, strTipoCurrency(), QVariant::fromValue(p_curValor),
            QStringLiteral("Property Let curValor"));
}

void clsMiniGesObj::lngValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                             int32_t p_lngValor)
{
    asignar(p_colValores, p_strObjeto, p_strPropiedad, strTipoLong(), int(p_lngValor),
            QStringLiteral("Property Let lngValor"));
}

// The getters mirror the setters: the invalid QVariant that leer gives on failure becomes False,
// "" or 0 through Qt's own conversions.
bool clsMiniGesObj::booValor(const vb::Collection& p_colValores, const QString& p_strObjeto,
                             const QString& p_strPropiedad) const
{
    return leer(p_colValores, p_strObjeto, p_strPropiedad, strTipoBoolean(), QStringLiteral("Property get booValor"))
        .toBool();
}

QString clsMiniGesObj::strValor(const vb::Collection& p_colValores, const QString& p_strObjeto,
                                const QString& p_strPropiedad) const
{
    return leer(p_colValores, p_strObjeto, p_strPropiedad, strTipoString(), QStringLiteral("Property get strValor"))
        .toString();
}

vb::Currency clsMiniGesObj::curValor(const vb::Collection& p_colValores, const QString& p_strObjeto,
                                     const QString& p_strPropiedad) const
{
    const QVariant v =
        leer(p_colValores, p_strObjeto, p_strPropiedad, strTipoCurrency(), QStringLiteral("Property get curValor"));
    // Currency is not one of QVariant's built-in types, so the failed read is tested here and
    // answered with a default Currency.
    return v.isValid() ? v.value<vb::Currency>() : vb::Currency();
}

int32_t clsMiniGesObj::lngValor(const vb::Collection& p_colValores, const QString& p_strObjeto,
                                const QString& p_strPropiedad) const
{
    return leer(p_colValores, p_strObjeto, p_strPropiedad, strTipoLong(), QStringLiteral("Property get lngValor"))
        .toInt();
}

// An undefined object raises in the lookup and the Trap gives "". The name is not normalised here,
// so it must come without surrounding blanks.
QString clsMiniGesObj::strObjetoTabla(const QString& p_strObjeto) const
{
    return vb::Trap(m_componente, QStringLiteral("Tabla del objeto"), QString(), [&]() -> QString {
        if (!colObjetos)
            vb::Raise(vb::errObjectRequired);
        return colObjetos->ItemCollection(p_strObjeto)->ItemText(QStringLiteral("OBJ_TABLA"));
    });
}

vb::CollectionPtr clsMiniGesObj::colPropiedades(const QString& p_strObjeto) const
{
    const QString titulo = QStringLiteral("Obtener colPropiedades");
    // Created before the lookup, so the caller gets a list and not a null pointer when something
    // fails.
    auto lista = vb::Collection::New();
    vb::CollectionPtr propiedades;
    vb::Trap(m_componente, titulo, [&] {
        if (!colObjetos)
            vb::Raise(vb::errObjectRequired);
        propiedades = colObjetos->ItemCollection(p_strObjeto)->ItemCollection(QStringLiteral("OBJ_PROPIEDADES"));
    });
    // An undefined object is reported twice: by the lookup above and again here, where the null
    // list raises.
    vb::Trap(m_componente, titulo, [&] {
        if (!propiedades)
            vb::Raise(vb::errObjectRequired);
        for (const QVariant& p : *propiedades)
            lista->Add(vb::ToCollection(p)->ItemText(QStringLiteral("PR_NOMBRE")));
    });
    return lista;
}

// Common path of the attribute accessors: object, property list, property record, then one field
// as text. A missing link raises, and the Trap gives "".
QString clsMiniGesObj::atributo(const QString& p_strObjeto, const QVariant& p_propiedad, const QString& p_strCampo,
                                const QString& p_strTitulo) const
{
    return vb::Trap(m_componente, p_strTitulo, QString(), [&]() -> QString {
        if (!colObjetos)
            vb::Raise(vb::errObjectRequired);
        vb::CollectionPtr propiedades =
            colObjetos->ItemCollection(p_strObjeto)->ItemCollection(QStringLiteral("OBJ_PROPIEDADES"));
        // The variant's type chooses the lookup: the text "2" is a key, while the number 2 is the
        // second property.
        vb::CollectionPtr registro = p_propiedad.typeId() == QMetaType::QString
                                         ? propiedades->ItemCollection(p_propiedad.toString())
                                         : propiedades->ItemCollection(p_propiedad.toInt());
        return vb::CStr(registro->Item(p_strCampo));
    });
}

QString clsMiniGesObj::strPropiedadDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return atributo(p_strObjeto, p_strPropiedad, QStringLiteral("PR_DESCRIPCION"),
                    QStringLiteral("Descripción de Propiedad"));
}

// The position travels as a number inside the QVariant, which makes atributo look up by position
// and not by key.
QString clsMiniGesObj::strPropiedadDescripcion(const QString& p_strObjeto, int32_t p_lngPosicion) const
{
    return atributo(p_strObjeto, int(p_lngPosicion), QStringLiteral("PR_DESCRIPCION"),
                    QStringLiteral("Descripción de Propiedad"));
}

QString clsMiniGesObj::strPropiedadCampoBD(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return atributo(p_strObjeto, p_strPropiedad, QStringLiteral("PR_CAMPO_BD"),
                    QStringLiteral("Campo BD de Propiedad"));
}

QString clsMiniGesObj::strPropiedadSeparadorBD(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return atributo(p_strObjeto, p_strPropiedad, QStringLiteral("PR_SEPARADOR_BD"),
                    QStringLiteral("Separador BD de Propiedad"));
}

// In spite of its prefix it gives text: atributo passes the stored Boolean through CStr. An empty
// result means that the lookup failed.
QString clsMiniGesObj::booPropiedadObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return atributo(p_strObjeto, p_strPropiedad, QStringLiteral("PR_OBLIGATORIO"),
                    QStringLiteral("Obligatoriedad de la propiedad"));
}

QString clsMiniGesObj::strPropiedadTipo(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    return atributo(p_strObjeto, p_strPropiedad, QStringLiteral("PR_TIPO"), QStringLiteral("Tipo de Propiedad"));
}

} // namespace Comun
