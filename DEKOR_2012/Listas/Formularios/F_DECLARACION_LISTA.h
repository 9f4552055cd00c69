#pragma once
// The declarations list of one declarant: its declarations in a paged list, narrowed by exercise,
// period and declaration type, from which the user creates a declaration (the period form, then the
// declaration form), opens one in the declaration form, deletes one, duplicates one under the next
// free sequence number with its operations and rectifications, and goes back to the declarants list.
// While the declaration form is open the window waits for it, disabled and refusing to close. The main window creates
// it, sets the public variables and shows it (not modal); the declarant stays locked while it is open: Exit hands the
// lock back through the declarants list, any other close releases it. After a restore it shows the
// restored declarant, found by its NIF, and closes when the restored data lack it.
#include "Listas/Formularios/ProgramListWindow.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>


namespace DEKOR_2012_Listas_Formularios {

class F_DECLARACION_LISTA : public ProgramListWindow {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_DECLARACION_LISTA();

    // The current record: the declarant under "DECLARANTE", the current declaration under "DECLARACION".
    vb::CollectionPtr colDatos = vb::Collection::New();
    // The declarant; every condition of the list starts with it.
    QString strNif;
    // The declaration the list is positioned on at its first activation.
    int32_t lngEjercicio = 0;
    int32_t lngSecuencia = 0;
    QString strCodPeriodo;
    bool booSeleccionar = false;
    // The declarants list's name filter, handed back to it on Exit.
    vb::CollectionPtr colAcotacionDeclarantes;

    DEKOR_2012_ListaPaginada::ctrlLista& grdDeclaraciones() const { return ListControl(); }

    void DatabaseReopened(const dao::DatabasePtr& before, const dao::DatabasePtr& after, bool replaced) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    bool booRegistroVigente(const dao::DatabasePtr& p_BD) override;
    void PonerIdiomaFiltros(const QString& p_strAnterior) override;
    // The heading names the declarant in the window's new language.
    void MostrarTextosIdioma() override { MostrarDeclarante(); }

private:
    void cmd_Click(int Index);
    void cbo_Click(int Index);
    void grdDeclaraciones_BeforeShow(vb::Collection& p_colElemento, QString& p_strMarca);
    void grdDeclaraciones_BeforePrint();
    void grdDeclaraciones_DblClick();

    // The heading: the declarant's NIF and name.
    void MostrarDeclarante();
    void RecargarLista(int32_t p_lngEjercicio, QString p_strCodPeriodo, int32_t p_lngSecuencia);
    void CargarValoresCombos();
    void CargarCombo(int Index, const QString& p_strSQL);
    QString strComponerSQLFiltro();
    void AgregarCondicion(const vb::CollectionPtr& p_colCondicion, const QString& p_strCampo);
    // Open: the declaration in the declaration form, shown and waited for.
    void MostrarDeclaracion(const vb::CollectionPtr& p_colElemento);
    void CopiarDeclaracion(const vb::CollectionPtr& p_colElemento);
    void Posicionar(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strCodPeriodo,
                    int32_t p_lngSecuencia);

    bool booCondicionEjercicio = false;
    bool booCondicionPeriodo = false;
    bool booCondicionTipo = false;
    // Set by Exit, which hands the declarant's lock back through the declarants list.
    bool m_booSalir = false;
    vb::CollectionPtr colCondiciones = vb::Collection::New();
};

} // namespace DEKOR_2012_Listas_Formularios
