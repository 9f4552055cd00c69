#pragma once
// One table of a named connection: its columns in ascending name order, and the statements, list
// query, row copy and design entry of that table.
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GSQL/clsConexionCampo.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace DKLIB_GSQL {

class clsConexionTabla : public vb::Object {
public:
    explicit clsConexionTabla(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

    // The column mapped to the object's property (exact names); "" when none is.
    QString strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    const QString& strNombre() const { return m_strNombre; }
    QString strNombreSQL() const { return NombreSQL(m_strNombre); }

    // Loads the columns from the rows (CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS), consuming them.
    // A column that does not load, or a column name given twice, fails the table.
    bool booCargarTabla(const QString& p_strConexion, const QString& p_strTabla, vb::Collection& p_Datos);

    // One statement of the table from the values of the instances; p_strSQL is "" after a failure.
    // An UPDATE or DELETE whose key has no value (its literal is NULL) would touch no row and is
    // refused with a box. An INSERT or UPDATE for which an instance or property is missing would
    // write NULL over the column: it fails after the boxes of that value. A table whose columns are
    // all keys sets its keys to themselves.
    bool booGenerarINSERT(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL) const;
    bool booGenerarUPDATE(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL) const;
    bool booGenerarSELECT(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL) const;
    // The INSERT, UPDATE or DELETE (p_intTipoSQL, see TipoSQL) with a "?" in place of each value and
    // the values to bind, in the order of the placeholders: the same boxes and answers as the
    // statements above. The text depends on the table alone and is made once. With p_lngFijacion
    // other than 0 the object definitions stay as they are for as long as that number is given (see
    // clsGestorConexSQL::FijarObjetos): the columns' lengths are then read once for all rows.
    bool booGenerarEnlazada(int16_t p_intTipoSQL, const vb::Collection& p_Datos,
                            const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, SentenciaSQL& p_Sentencia,
                            uint64_t p_lngFijacion) const;
    // Copies a row into the instances by column position. A non-empty stored text that gives no
    // value of the property's kind (a date that does not read, a flag other than S or N, an amount
    // too large) is not copied: its box, and the copy fails; the property keeps its value.
    bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) const;
    // What booBAS_MEM asks the object manager about each column at every row, resolved once for the
    // rows of one load: the property's memory type (one of the four) and length.
    struct ColumnaBAS_MEM {
        QString strTipoMemoria;
        int32_t lngNumero = 0;
    };
    // False when asking about a column would show a box (then each row asks again and shows it).
    bool booResolverBAS_MEM(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                            std::vector<ColumnaBAS_MEM>& p_Columnas) const;
    // booBAS_MEM with the columns resolved by booResolverBAS_MEM.
    bool booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                    const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                    const std::vector<ColumnaBAS_MEM>& p_Columnas) const;
    bool booGenerarDELETE(const vb::Collection& p_Datos, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                          QString& p_strSQL) const;
    // The list query: conditions compare with =, <>, <, >, <=, >= or LIKE and the order runs ASC, DESC
    // or unsaid (any case, blanks around dropped; written in capitals); any other operator or
    // direction fails the query after a box naming it.
    bool booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                            const vb::Collection& p_CamposWhere, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                            QString& p_strSQL) const;
    // Appends the design entry of the table: "TABLA" its SQL name, "CAMPOS" its columns' SQL names.
    void DiseñoBaseDatos(vb::Collection& p_Lista) const;

private:
    using CampoPtr = std::shared_ptr<clsConexionCampo>;
    CampoPtr Campo(int p_lngIndice) const;
    CampoPtr Campo(const QString& p_strNombre) const;
    // The list joined with the item (both trimmed), the separator only between non-empty parts.
    static QString strConcatenar(const QString& p_strLista, const QString& p_strItem, const QString& p_strSeparador);
    // True, after a box titled p_strTitulo, when the key column has no value for the statement.
    bool booClaveSinValor(const clsConexionCampo& p_Campo, const QString& p_strTitulo) const;
    bool booCopiarFila(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                       const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                       const std::vector<ColumnaBAS_MEM>* p_Columnas) const;

    // The text of a statement with bound values, made at its first use.
    const QString& TextoEnlazado(int16_t p_intTipoSQL) const;
    // The columns' lengths read once under the fixing p_lngFijacion; nothing when a length cannot be
    // read without a box (each row then asks, with its box).
    const std::vector<int32_t>* NumerosFijados(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                               uint64_t p_lngFijacion) const;

    // The instance of the column's object in p_Datos, for the run of columns of one object that
    // starts at column p_lngIndice (0-based); nothing when p_Datos has none.
    const vb::Collection* Instancia(const vb::Collection& p_Datos, size_t p_lngIndice) const;

    vb::Componente m_componente;
    QString m_strNombre;
    QString m_strConexion;
    vb::Collection colCampos;
    // The columns of colCampos in its order, for the statements with bound values: whether each
    // column's object differs from the one before it (a run of columns of one object starts there)
    // and, for a run, where its instance stood in the instances last given.
    struct Columna {
        CampoPtr campo;
        bool booNuevoObjeto = true;
        mutable qsizetype intLugar = 0;
    };
    std::vector<Columna> m_Campos;
    // Kept for the statements with bound values; emptied when the table loads.
    mutable QHash<int16_t, QString> m_TextosEnlazados;
    mutable uint64_t m_lngFijacion = 0;
    mutable bool m_booNumerosFijados = false;
    mutable std::vector<int32_t> m_Numeros;
};

} // namespace DKLIB_GSQL
