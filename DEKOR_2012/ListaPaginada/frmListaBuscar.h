#pragma once
// The list control's search dialog: a text, the column to search (the headings of the shown columns)
// and a match mode. It is modeless: its buttons set Estado (5 search first, 8 search next, 6 closed)
// and the control, which waits for Estado to leave 4, searches and sets it back to 4. Closing it by
// its close box counts as its close button.
#include "forms/ControlTable.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace DEKOR_2012_ListaPaginada {

class frmListaBuscar : public forms::Form {
    Q_OBJECT
public:
    enum EstadoBusqueda : int { kCargando = 1, kEsperando = 4, kBuscarPrimero = 5, kCerrado = 6, kBuscarSiguiente = 8 };

    static const forms::ControlTable Controles;
    frmListaBuscar();

    int Estado() const { return m_Estado; }
    void SetEstado(int p_Estado);
    int intIdioma() const { return m_intIdioma; }
    void SetintIdioma(int p_intIdioma) { m_intIdioma = p_intIdioma; }
    const QString& strTextoBusqueda() const { return m_strTextoBusqueda; }
    void SetstrTextoBusqueda(const QString& p_str) { m_strTextoBusqueda = p_str; }
    int intIndexCampo() const { return m_intIndexCampo; }
    void SetintIndexCampo(int p_int) { m_intIndexCampo = p_int; }
    int intIndexCoincidir() const { return m_intIndexCoincidir; }
    void SetintIndexCoincidir(int p_int) { m_intIndexCoincidir = p_int; }
    const vb::CollectionPtr& colCampos() const { return m_colCampos; }
    void SetcolCampos(const vb::CollectionPtr& p_col) { m_colCampos = p_col; }

signals:
    void EstadoCambiado();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void txtBuscar_Change();
    void txtBuscar_GotFocus();
    void cmdBuscar_Click(int Index);
    int intIndiceCampo(const QString& p_strEtiqueta) const;
    void HabilitarBusqueda();

    int m_Estado = 0;
    int m_intIdioma = 0;
    QString m_strTextoBusqueda;
    int m_intIndexCampo = 0;
    int m_intIndexCoincidir = 0;
    vb::CollectionPtr m_colCampos;
};

} // namespace DEKOR_2012_ListaPaginada
