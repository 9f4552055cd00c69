#pragma once
// The rectifications of one declaration in a paged list, from which the user adds, modifies and
// deletes them (through the rectification editor) or leaves for the operations list. The declaration
// form adds the declaration and the declarant to colDatos ("DECLARACION", "DECLARANTE"), sets
// strIdioma, shows it (not modal) and waits until booFinPantalla; booOperaciones then says whether the
// user asked for the operations list. While the editor is open the window waits for it, with its
// controls disabled and refusing to close.
#include "Listas/clsGestorMarcas.h"
#include "Listas/Formularios/ProgramListWindow.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>


namespace DEKOR_2012_Listas_Formularios {

class F_RECTIFICACION_LISTA : public ProgramListWindow {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_RECTIFICACION_LISTA();

    vb::CollectionPtr colDatos = vb::Collection::New();
    bool booFinPantalla = false;
    bool booOperaciones = false;

    DEKOR_2012_ListaPaginada::ctrlLista& grdRectificaciones() const { return ListControl(); }
    // The list's condition: the rows of the declaration of that declarant, exercise, period and sequence.
    static QString strCondicion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo,
                                int32_t p_lngSecuencia);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // After a restore: while the restored data hold its declaration.
    bool booRegistroVigente(const dao::DatabasePtr& p_BD) override;
    // The heading's period in the window's new language.
    void MostrarTextosIdioma() override;

private:
    // The heading: the declarant's name, the exercise and the period of the declaration record.
    void MostrarCabecera();
    // The nine values that identify a rectification, and the member state with the VAT number.
    struct Clave {
        QString strNifDecl;
        int32_t lngEjercicioDecl = 0;
        QString strPeriodoDecl;
        int32_t lngSecuencia = 0;
        QString strCodPais;
        QString strNifCom;
        QString strClave;
        int32_t lngEjercicio = 0;
        QString strPeriodo;
        QString strNifComExt;
    };

    void cmd_Click(int Index);
    void grdRectificaciones_DblClick();
    void grdRectificaciones_BeforeShow(vb::Collection& p_colElemento, QString& p_strMarca);
    void grdRectificaciones_BeforePrint();

    // New (p_booAlta) and Modify: the picker for a new one, the editor, the list reloaded and the
    // rectification selected again.
    void Editar(bool p_booAlta, Clave& p_Clave);
    // The operator picker: the chosen counterparty becomes the declared one of the new rectification.
    void ElegirOperador(const vb::CollectionPtr& p_colEdicion);
    void Borrar(const Clave& p_Clave);
    void Reseleccionar(const Clave& p_Clave);
    // The value of the row's key replaced, at its place among the row's values; false on failure.
    bool SustituirElemento(vb::Collection& p_colElemento, const QVariant& p_Valor, const QString& p_strClave);
    QString strEtiqueta(int Index) const;

    DEKOR_2012_Listas::ClsAlmacenarMarcas m_Marcas;
};

} // namespace DEKOR_2012_Listas_Formularios
