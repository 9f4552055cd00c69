/*
 * Sorts by building a heap in which no parent sorts before its child, then repeatedly moving the
 * root to the end of a shrinking range. Ordenar copies the rows and the sort settings into
 * members, which the other methods read, so one object handles one sort at a time. The collection
 * itself is touched only at the end, when it is emptied and refilled from the sorted list.
 * Positions run from 1 as in the collection, and each access to the list subtracts 1.
 */
#include "DKLIB_GCS/clsOrdenacion.h"

#include "DKLIB_GCS/Componente.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GCS {

namespace {

vb::ErrorHandler TituloOrdenacion(const char* paso)
{
    return vb::ErrorHandler(QStringLiteral("Método de ordenación del montículo:") + QString::fromLatin1(paso));
}

// Takes the text by value because the replacement edits it in place; "12,5" becomes "12.5" before
// it is read.
double ValorImporte(QString texto)
{
    return vb::Val(texto.replace(QLatin1Char(','), QLatin1Char('.')));
}

} // namespace

void clsOrdenacion::Ordenar(vb::Collection& p_Col, const QString& p_strTipo, int16_t p_intColumna,
                            bool p_booDescendente)
{
    vb::Trap(Componente(), TituloOrdenacion("Ordenar"), [&] {
        int n = p_Col.Count();
        // With fewer than two rows there is nothing to order, and the collection keeps its keys.
        if (n < 2)
            return;
        m_booImporte = p_strTipo.left(2) == QLatin1String("IM");
        m_intColumna = p_intColumna;
        m_booDescendente = p_booDescendente;
        m_filas.clear();
        m_filas.reserve(n);
        for (int i = 1; i <= n; ++i)
            m_filas.append(p_Col.Item(i));

        // Positions above n / 2 have no children and are already heaps, so sifting starts at the
        // last parent and works back to the root: with n = 5 it visits 2, then 1.
        int i = n / 2 + 1;
        while (i > 1) {
            --i;
            Criba(i, n);
        }
        while (n >= 2) {
            // The root sorts last among positions 1 to n, so it takes its final place at n. The
            // range then shrinks before the new root is sifted, which keeps placed rows out of the
            // heap. Ascending 3, 1, 2 becomes 2, 1, 3 and then 1, 2, 3.
            IntercambiarElementos(1, n);
            --n;
            Criba(1, n);
        }

        // Every row has been put back in place, so none keeps its key.
        p_Col.Clear();
        for (QVariant& fila : m_filas)
            p_Col.Add(std::move(fila));
        m_filas.clear();
    });
}

void clsOrdenacion::Criba(int k, int n)
{
    // x goes back into the heap even when a comparison fails, so that no row is lost.
    const QVariant x = m_filas.at(k - 1);
    vb::Trap(Componente(), TituloOrdenacion("Criba"), [&] {
        int j = 2 * k;
        while (j <= n) {
            // Picks the child that sorts later; j < n guards against reading a right child outside
            // the heap.
            if (j < n && booMenor(m_filas.at(j - 1), m_filas.at(j)))
                ++j;
            if (!booMenor(x, m_filas.at(j - 1)))
                break;
            // The child moves up and its old position becomes the hole, which x fills once the
            // loop ends.
            SustituirElemento(m_filas.at(j - 1), k);
            k = j;
            j = 2 * k;
        }
    });
    SustituirElemento(x, k);
}

void clsOrdenacion::IntercambiarElementos(int i, int j)
{
    vb::Trap(Componente(), TituloOrdenacion("IntercambiarElementos"), [&] {
        if (i == j)
            return;
        // Both rows are copied first, since the first write would otherwise destroy the row still
        // needed for the second.
        const QVariant a = m_filas.at(i - 1);
        const QVariant b = m_filas.at(j - 1);
        SustituirElemento(b, i);
        SustituirElemento(a, j);
    });
}

void clsOrdenacion::SustituirElemento(const QVariant& p_Elemento, int p_lngPosicion)
{
    vb::Trap(Componente(), TituloOrdenacion("SustituirElemento"), [&] { m_filas[p_lngPosicion - 1] = p_Elemento; });
}

bool clsOrdenacion::booMenor(const QVariant& a, const QVariant& b) const
{
    const QString va = vb::Establecido(vb::ToCollection(a)).ItemText(m_intColumna);
    const QString vb_ = vb::Establecido(vb::ToCollection(b)).ItemText(m_intColumna);
    if (m_booImporte) {
        const double da = ValorImporte(va);
        const double db = ValorImporte(vb_);
        // Reversing the comparison turns the same heap into a descending sort. It stays strict
        // both ways, so equal values count as not less and Criba stops there.
        return m_booDescendente ? da > db : da < db;
    }
    return m_booDescendente ? va > vb_ : va < vb_;
}

} // namespace DKLIB_GCS
