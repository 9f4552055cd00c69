#pragma once
// The declarants list: the declarants of the user database in a paged list sorted by name, narrowed
// to a range of initial letters, from which the user creates, edits and deletes declarants, opens a
// declarant's declarations, changes its NIF and opens the attached documents for it. The main window
// creates it, sets the public variables and shows it (not modal). Edit, Delete and Declarations take
// the declarant's record lock first; while the declarant's editor is open the window waits for it,
// with its controls disabled and refusing to close.
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsRepresentante.h"
#include "Listas/Formularios/ProgramListWindow.h"
#include "vb/Collection.h"

#include <QString>


namespace DEKOR_2012_Listas_Formularios {

class F_DECLARANTE_LISTA : public ProgramListWindow {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_DECLARANTE_LISTA();

    // True: the editor of a new declarant opens as the last step of loading.
    bool booNUEVO = false;
    // The opener's record, under "DECLARANTE"; not read by the window.
    vb::CollectionPtr colDatos = vb::Collection::New();
    // The declarant the list is positioned on at its first activation.
    QString strNif;
    bool booSeleccionar = false;
    // The name filter: entries under "NOMBRE_DESDE" and "NOMBRE_HASTA".
    vb::CollectionPtr colAcotacion = vb::Collection::New();

    DEKOR_2012_ListaPaginada::ctrlLista& grdDeclarantes() const { return ListControl(); }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmd_Click(int Index);
    void cbo_Click(int Index);
    void mnuDAdjuntos_Click(int Index);
    void grdDeclarantes_DblClick();
    void grdDeclarantes_BeforePrint();

    // New (an empty NIF) and Edit: the editor, shown and waited for.
    void EditarDeclarante(int Index, QString& p_strNif);
    void BorrarDeclarante(const QString& p_strNif);
    void AbrirDeclaraciones(const QString& p_strNif);
    void ModificarNif(const QString& p_strNif);

    void CargarValoresCombos();
    void CargarCombo(int Index, const QString& p_strSQL);
    QString strComponerSQLFiltro();
    void RestaurarAcotacion();
    void AgregarAcotacion(const vb::CollectionPtr& p_colEntrada, const QString& p_strCampo);
    void PosicionarNif(const QString& p_strNif);
    QString strNifSeleccionado() const;
    bool booHaySeleccion() const;

    bool booAcotacionDesde = false;
    bool booAcotacionHasta = false;
    DEKOR_2012_Datos::clsDeclarante m_Declarante;
    DEKOR_2012_Datos::clsRepresentante m_Representante;
    DEKOR_2012_Datos::clsDeclaracion m_Declaracion;
};

} // namespace DEKOR_2012_Listas_Formularios
