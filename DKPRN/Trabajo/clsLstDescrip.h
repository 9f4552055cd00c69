#pragma once
// One code list of the print job: the rows of a table of the reference database, loaded once per job
// and keyed by their key column (trimmed and upper-cased), answering the description, order, end
// month and filing-file code of a code. Keys compare without regard to case; blanks count.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKPRN_Trabajo {

class clsLstDescrip {
public:
    // Replaces the list with the rows of the table of Principal()'s reference database. A query that
    // fails (after the query's own box) leaves the list empty and still answers True; any other
    // failure answers False after a box titled "Cargar Fichero Descripciones".
    bool booCargar_Descripciones(const QString& p_strTabla, const QString& p_strCampoClave);

    // The code's TXT_CAS, ORDEN, MESFIN or CODIGO. The out value is cleared first; a code that is not
    // in the list, or an ORDEN or MESFIN that is not a number, answers False silently.
    bool booObtenerDescripcion(const QString& p_strClave, QString& p_strDescripcion) const;
    bool booObtenerOrdenLista(const QString& p_strClave, int16_t& p_intOrden) const;
    bool booObtenerMesFin(const QString& p_strClave, int16_t& p_intMesFin) const;
    // The language is accepted and not used.
    bool booObtenerCodigoXML(const QString& p_strClave, QString& p_strCodigo,
                             const QString& p_strIdioma = QStringLiteral("C")) const;

    int lngNumeroFilas() const { return m_colDescripciones->Count(); }

private:
    bool booColumna(const QString& p_strClave, const QString& p_strColumna, QString& p_strValor) const;
    bool booColumnaEntera(const QString& p_strClave, const QString& p_strColumna, int16_t& p_intValor) const;

    vb::CollectionPtr m_colDescripciones = vb::Collection::New();
};

} // namespace DKPRN_Trabajo
