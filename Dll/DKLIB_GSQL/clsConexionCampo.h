#pragma once
// One column of a table of a named connection: its name, whether it is a key, the object property
// that fills it and its database type ("TXT", "NUM" or "FEC"), and the SQL literal of that
// property's value in a set of instances.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace DKLIB_GSQL {

// The literal a column gets when its value has no SQL form.
inline const QString kNULL = QStringLiteral("NULL");

// A column's value for a statement: the literal it writes (kNULL for no value) or, when the
// statement binds its values, the placeholder "?" and the value bound to it (a null QVariant for
// no value, a qint64 or double for a number, the text itself for a text or a date).
// A statement with a "?" for each value and the values to bind to them, in order.
struct SentenciaSQL {
    QString strSQL;
    QVariantList valores;
};

struct ValorColumna {
    QString strTexto;
    QVariant varValor;
    bool booNulo = true;
};

class clsConexionCampo : public vb::Object {
public:
    explicit clsConexionCampo(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

    const QString& strTipo() const { return m_strTipo; }
    const QString& strObjeto() const { return m_strObjeto; }
    const QString& strPropiedad() const { return m_strPropiedad; }
    bool booClave() const { return m_booClave; }

    // The literal of the property's value in p_Valores (instances keyed by object name): NULL for no
    // value (an empty text, a zero, a missing instance or property), a plain number for a "NUM"
    // column, a text between single quotes with inner quotes doubled for "TXT", and 'YYYY-MM-DD' for
    // "FEC". A missing instance or property shows its error titled "strValorBAS".
    QString strValorBAS(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) const;
    // The same, setting p_booFalta when the instance or the property was missing (after its boxes):
    // a statement that writes the column then has no value to write for it.
    QString strValorBAS(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                        bool& p_booFalta) const;
    // The same value as a literal, or (p_booEnlazar) as "?" and the value to bind, which the column
    // stores and compares as it would the literal. p_lngNumero, when given, is the property's length
    // already read from the manager; p_Instancia, when given, is the column's instance already found
    // in p_Valores.
    ValorColumna ValorBAS(const vb::Collection& p_Valores, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                          bool& p_booFalta, bool p_booEnlazar, const int32_t* p_lngNumero = nullptr,
                          const vb::Collection* p_Instancia = nullptr) const;
    // The property's value in the instance, or nothing when the instance lacks it (ValorBAS then
    // shows why). Shows nothing.
    const QVariant* ValorEnInstancia(const vb::Collection& p_Instancia) const;
    // The value ValorBAS binds for that property value (p_booEnlazar) and length, made without
    // intermediate texts for the usual kinds; an invalid QVariant for no value.
    QVariant ValorEnlazado(const QVariant& p_Valor, int32_t p_lngNumero) const;

    // "[NAME]": the name trimmed and upper-cased between brackets.
    const QString& strNombreSQL() const;
    const QString& strNombre() const { return m_strNombre; }

    // Takes CAMPO, CLAVE, OBJETO, PROPIEDAD and TIPO_BAS from the row, each trimmed and upper-cased.
    // An unknown database type shows which column has it and answers false.
    bool booCargarPropiedades(const QString& p_strConexion, const QString& p_strTabla, const vb::Collection& p_col);

private:
    // The property's value in an instance; a missing property raises the collection's error.
    const QVariant& ValorPropiedad(const vb::Collection& p_Instancia) const;

    // The database types, as loaded.
    enum class Tipo : uint8_t { TXT, NUM, FEC };
    // ValorEnlazado of a text already trimmed and cut to its length (p_Texto, a part of p_Completo
    // when given, which is then bound as it stands when the part is all of it).
    QVariant EnlazadoDeTexto(QStringView p_Texto, const QString* p_Completo) const;

    vb::Componente m_componente;
    Tipo m_tipo = Tipo::TXT;
    mutable qsizetype m_intLugar = 0; // where the property was found last (0-based)
    QString m_strNombre;
    QString m_strNombreSQL = QStringLiteral("[]"); // the name as statements write it, made as it loads
    bool m_booClave = false;
    QString m_strObjeto;
    QString m_strPropiedad;
    QString m_strTipo;
};

// A column or table name in the form the statements write it.
QString NombreSQL(const QString& p_strNombre);

} // namespace DKLIB_GSQL
