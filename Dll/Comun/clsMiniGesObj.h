#pragma once
// A small in-memory store of object definitions built by code: objects with typed properties
// ("STR", "CUR", "LNG", "BOO"), instances made from them (collections of the properties' values,
// keyed by property name, filled with the defaults) and typed reads and writes of an instance's
// values, each checked against the property's declared type.
//
// Object and property names are trimmed and upper-cased by the definitions, the instance creation
// and the typed accessors; the table and attribute accessors look names up as given (still without
// regard to case). No member raises: a failure shows its description in an information box titled
// with the member's title, then the store's own message where there is one, and the member gives
// False, "", 0 or an empty list.
#include "vb/Collection.h"
#include "vb/Currency.h"
#include "vb/MessageService.h"

#include <QString>
#include <cstdint>

namespace Comun {

class clsMiniGesObj {
public:
    // `p_Componente` titles the store's messages, which carry no title of their own.
    explicit clsMiniGesObj(const vb::Componente& p_Componente);

    // The object definitions in the order of definition, keyed by object name. Each is a collection of
    // "OBJ_NOMBRE", "OBJ_DESCRIPCION", "OBJ_TABLA" and "OBJ_PROPIEDADES" (the property definitions,
    // each a collection of "PR_NOMBRE", "PR_DESCRIPCION", "PR_TIPO", "PR_VDEF", "PR_OBLIGATORIO",
    // "PR_CAMPO_BD" and "PR_SEPARADOR_BD", keyed by property name).
    vb::CollectionPtr colObjetos;

    // Defines an object; False when the name is already defined (the first definition stays).
    bool booAgregarObjeto(const QString& p_strNombre, const QString& p_strDescripcion,
                          const QString& p_strTabla = QString());

    // Defines a property of a defined object. The default text becomes a value of the type: "STR" as
    // given, "CUR" and "LNG" read with the program's "," decimal ("" or blanks: 0; a "LNG" fraction
    // rounds half to even), "BOO" as True/False or a number ("": False). An empty database field
    // becomes the property's name and an empty separator "'"; the overloads with references write
    // the values used back to the caller's variables.
    bool booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strDescripcion,
                             const QString& p_strTipo, bool p_booObligatorio, const QString& p_strValorDefecto);
    bool booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strDescripcion,
                             const QString& p_strTipo, bool p_booObligatorio, const QString& p_strValorDefecto,
                             QString& p_strCampoBD);
    bool booAgregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strDescripcion,
                             const QString& p_strTipo, bool p_booObligatorio, const QString& p_strValorDefecto,
                             QString& p_strCampoBD, QString& p_strSeparadorBD);

    QString strTipoString() const { return QStringLiteral("STR"); }
    QString strTipoCurrency() const { return QStringLiteral("CUR"); }
    QString strTipoLong() const { return QStringLiteral("LNG"); }
    QString strTipoBoolean() const { return QStringLiteral("BOO"); }

    // Empties `p_colValores`, then fills it with every property's default under its name, in the
    // order of definition. False (and the collection left empty) for an undefined object.
    bool booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_colValores);

    // Typed writes: after the type check, the property's entry is replaced, which moves it to the end
    // of the instance's order. A refused write stores nothing.
    void booValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  bool p_booValor);
    void strValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  const QString& p_strValor);
    void curValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  vb::Currency p_curValor);
    void lngValor(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  int32_t p_lngValor);
    // Typed reads: the type's zero (False, "", 0) when the check or the read fails.
    bool booValor(const vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strValor(const vb::Collection& p_colValores, const QString& p_strObjeto,
                     const QString& p_strPropiedad) const;
    vb::Currency curValor(const vb::Collection& p_colValores, const QString& p_strObjeto,
                          const QString& p_strPropiedad) const;
    int32_t lngValor(const vb::Collection& p_colValores, const QString& p_strObjeto,
                     const QString& p_strPropiedad) const;

    QString strObjetoTabla(const QString& p_strObjeto) const;
    // A new list of the object's property names in the order of definition, without keys.
    vb::CollectionPtr colPropiedades(const QString& p_strObjeto) const;
    // The description of a property given by name or by its position from 1.
    QString strPropiedadDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strPropiedadDescripcion(const QString& p_strObjeto, int32_t p_lngPosicion) const;
    QString strPropiedadCampoBD(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strPropiedadSeparadorBD(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    // The mandatory flag as text ("Verdadero" / "Falso").
    QString booPropiedadObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strPropiedadTipo(const QString& p_strObjeto, const QString& p_strPropiedad) const;

private:
    bool booTipoCorrecto(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strTipo) const;
    bool agregarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strDescripcion,
                          const QString& p_strTipo, bool p_booObligatorio, const QString& p_strValorDefecto,
                          QString& p_strCampoBD, QString& p_strSeparadorBD);
    void asignar(vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                 const QString& p_strTipo, const QVariant& p_valor, const QString& p_strTitulo);
    QVariant leer(const vb::Collection& p_colValores, const QString& p_strObjeto, const QString& p_strPropiedad,
                  const QString& p_strTipo, const QString& p_strTitulo) const;
    QString atributo(const QString& p_strObjeto, const QVariant& p_propiedad, const QString& p_strCampo,
                     const QString& p_strTitulo) const;
    // The store's own messages: a box with only an OK button and the icon of the message's kind.
    void informar(int p_intIcono, const QString& p_strTexto) const;

    vb::Componente m_componente;
};

} // namespace Comun
