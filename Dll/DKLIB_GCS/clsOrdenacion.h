#pragma once
// Sorts a collection of rows in place by one column, ascending or descending, with a heap sort.
// Each row is a collection of values whose position is the column's. An amount column (a type
// beginning "IM", exact case) compares the values as numbers, with "," read as the decimal point;
// any other column compares them as texts, code unit by code unit. The sort is not stable, and
// rows that change place lose their keys.
#include "vb/Collection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKLIB_GCS {

class clsOrdenacion {
public:
    // Failures are reported in a box titled "Método de ordenación del montículo:" and the step's name;
    // the sort then goes on with what it has.
    void Ordenar(vb::Collection& p_Col, const QString& p_strTipo, int16_t p_intColumna, bool p_booDescendente);

private:
    // Sifts the element at position k (from 1) down the heap of positions 1 to n.
    void Criba(int k, int n);
    void IntercambiarElementos(int i, int j);
    void SustituirElemento(const QVariant& p_Elemento, int p_lngPosicion);
    bool booMenor(const QVariant& a, const QVariant& b) const;

    // The rows being sorted, at positions 1 to n of the collection (index 0 here).
    QList<QVariant> m_filas;
    bool m_booImporte = false;
    int16_t m_intColumna = 1;
    bool m_booDescendente = false;
};

} // namespace DKLIB_GCS
