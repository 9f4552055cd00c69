/*
 * Reads print records of the form type:name='value' and keeps their properties in keyed
 * collections. booDescomponerRegistroImpresion splits off the type, colObtenerValoresRegistro
 * turns the rest into one small collection per property, and strPropiedadObjeto looks a value up
 * by name. Storing and looking up build the key with the same function, so names match whatever
 * their case or outer spaces.
 */
#include "DKPRN_GXML/B_FUN_IMAGEN.h"

#include "DKPRN_GXML/Componente.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKPRN_GXML::B_FUN_IMAGEN {

namespace {

QString ClavePropiedad(const QString& nombre)
{
    return vb::UCase(vb::Trim(nombre));
}

bool EsComilla(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

} // namespace

bool booDescomponerRegistroImpresion(const QString& p_strRegistro, QString& p_strTipo, QString& p_strResto)
{
    p_strTipo.clear();
    p_strResto.clear();
    const qsizetype k = p_strRegistro.indexOf(QLatin1Char(':'));
    // Without a colon, or with nothing before it, the answer is False and both outputs stay empty.
    // "txt: X='5'" gives the type "TXT" and the rest " X='5'", its leading space kept.
    if (k <= 0)
        return false;
    p_strTipo = vb::UCase(vb::Trim(p_strRegistro.left(k)));
    p_strResto = p_strRegistro.mid(k + 1);
    return true;
}

// Reads character by character in two states, outside and inside a value. For " x='10'" the name
// gathers " x", the equals sign turns it into "X", the first quote opens the value and the second
// stores X with 10. An error gives a null collection.
vb::CollectionPtr colObtenerValoresRegistro(const QString& p_strResto)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("colObtenerValoresRegistro")), vb::CollectionPtr(),
                    [&] {
                        auto propiedades = vb::Collection::New();
                        QString nombre;
                        QString valor;
                        bool enValor = false;
                        bool flag = false;
                        for (const QChar c : p_strResto) {
                            if (!enValor) {
                                if (c == QLatin1Char('='))
                                    nombre = ClavePropiedad(nombre);
                                else if (EsComilla(c))
                                    enValor = true;
                                else
                                    nombre += c;
                            } else if (EsComilla(c)) {
                                // Either kind of quote closes a value, whichever opened it, so a
                                // value cannot contain one. A value still open at the end of the
                                // text is not stored.
                                AgregarPropiedad(*propiedades, nombre, nombre, flag, valor);
                                nombre.clear();
                                valor.clear();
                                enValor = false;
                            } else {
                                valor += c;
                            }
                        }
                        return propiedades;
                    });
}

void AgregarPropiedad(vb::Collection& p_colPropiedades, const QString& p_strNombre, const QString& p_strDescripcion,
                      bool&, const QString& p_strValor)
{
    vb::Trap(Componente(), vb::ErrorHandler(QStringLiteral("AgregarPropiedad")), [&] {
        // The property is a collection itself, so that name, description and value can be read by
        // key; strPropiedadObjeto relies on VALOR.
        auto item = vb::Collection::New();
        item->Add(p_strNombre, QStringLiteral("PROPIEDAD"));
        item->Add(p_strDescripcion, QStringLiteral("DESCRIPCION_PROPIEDAD"));
        item->Add(p_strValor, QStringLiteral("VALOR"));
        p_colPropiedades.Add(vb::ToVariant(item), ClavePropiedad(p_strNombre));
    });
}

QString strPropiedadObjeto(const vb::Collection& p_colPropiedades, const QString& p_strNombre)
{
    const QString clave = ClavePropiedad(p_strNombre);
    if (p_colPropiedades.Contains(clave)) {
        if (const vb::CollectionPtr item = p_colPropiedades.ItemCollection(clave);
            item && item->Contains(QStringLiteral("VALOR")))
            return item->ItemText(QStringLiteral("VALOR"));
    }
    // A missing property shows a box and gives an empty text, the same result as a property whose
    // value is empty.
    Componente().MsgBox(QStringLiteral("No se encontró la propiedad '") + p_strNombre + QStringLiteral("'."),
                        vb::vbExclamation);
    return QString();
}

} // namespace DKPRN_GXML::B_FUN_IMAGEN
