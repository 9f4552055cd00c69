#pragma once
// The backup contents report: the backup file's path and date, the presenter stored in it and its
// declarants in columns that COPIASEGURIDAD_CAMPOS of the reference database describes (values taken
// by position), with a count. A click on a column header sorts the rows by it, ascending and then
// descending. Accept asks before the restore replaces the program's data; the answer is booAceptar.
// The list's column widths are kept in strConfiguracion under "LtCS".
#include "Comun/Formularios/clsListView.h"
#include "Comun/Formularios/clsManejadorControles.h"
#include "DKLIB_DEZI/ColumnOwner.h"
#include "dao/Database.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>
#include <functional>

namespace forms {
class ColumnHeader;
class CommandButton;
class Frame;
class Label;
class Line;
class ListView;
} // namespace forms

namespace DKLIB_GCS_Formularios {

class F_INFORME_CS : public forms::Form, public DKLIB_DEZI::ColumnOwner {
public:
    static const forms::ControlTable Controles;

    F_INFORME_CS();
    ~F_INFORME_CS() override;

    // "E" gives the Basque texts (base 200), any other value the Spanish ones (base 100); the column
    // titles are Spanish only for "C".
    QString strIdioma() const { return m_strIdioma; }
    void SetstrIdioma(const QString& p_strIdioma);

    bool booAceptar = false;
    // The backup's database (already extracted), the reference database and the INI of the widths.
    QString strBDE;
    QString strBDL;
    QString strConfiguracion;
    // Replace the list's title and the count's label when not blank.
    QString strTituloListaElementos;
    QString strTituloNumElementos;
    // The backup file itself.
    QString strRutaCs;
    // The stored queries, keyed by name: RESUMEN_PRESENTADOR and RESUMEN_DECLARANTES are shown.
    vb::CollectionPtr colConsultas;
    // The table of the columns.
    QString strNombre = QStringLiteral("COPIASEGURIDAD_CAMPOS");
    // True from the start of loading until the window unloads.
    bool BooActivo = false;

    QString IdiomaColumnas() const override { return m_strIdioma; }

    forms::Frame& Fra(int Index) const;
    forms::Label& Lbl(int Index) const;
    forms::Label& LblDato(int Index) const;
    forms::Line& Line1() const;
    forms::ListView& LtCS() const;
    forms::CommandButton& Cmd(int Index) const;

    // The rows as read (texts by position), in the order shown.
    const vb::Collection& Filas() const { return m_colFilas; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void Cmd_Click(int Index);
    void LtCS_ColumnClick(forms::ColumnHeader* ColumnHeader);
    void Inicializar();
    void CargarMensajes();
    bool booCargarCampos(const dao::DatabasePtr& p_Dtb);
    void CargarPresentador(const dao::DatabasePtr& p_Dtb);
    void CargarDeclaraciones(const dao::DatabasePtr& p_Dtb);
    void LLenarLista();
    vb::Collection FormatearImportes(const vb::Collection& p_colFila);
    // The stored query of that name in the list; empty when it is not there.
    QString strConsulta(const QString& p_strNombre) const;
    // The boxes of the procedures that report with the title "Error" and where they failed.
    void EnProcedimiento(const char* p_strProcedimiento, const std::function<void()>& p_Cuerpo);

    QString m_strIdioma = QStringLiteral("C");
    int m_intBase = 100;
    vb::Collection m_colCampos;
    vb::Collection m_colFilas;
    int m_intUltimaColumna = -1;
    int m_lngSeparacion = 0;
    Comun_Formularios::clsListView m_objListView{Comun_Formularios::clsListView::Forma::Anterior};
    Comun_Formularios::clsManejadorControles m_objManejador;
    bool m_booLayout = false;
};

} // namespace DKLIB_GCS_Formularios
