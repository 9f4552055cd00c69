#pragma once
// The paged list control that the list screens place on their forms: it reads a list's columns from the
// list-definition table (ConfigurarLista), runs the list's query once per CargarDatos(True) as a dynaset
// on BDWrite, shows it a page at a time in its list view with a page bar, keeps the selected record and
// its neighbours, finds a record again by its key columns (Posicionar), and enables the host's dependent
// controls while it has rows. Its constituent controls come from its own table of controls (Controles),
// built on a design surface that the control shows as its client area. Hosts place it with the kind
// kControlLista and connect its signals; BeforeShow lets them change a row's values, mark it ("*" or
// "@") or empty it so that it is not shown.
#include "ListaPaginada/clsControlLista.h"
#include "dao/Database.h"
#include "dao/DatabaseReopenListener.h"
#include "forms/ControlTable.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Comun_Formularios {
class clsListView;
}
namespace forms {
class Frame;
class ImageList;
class Label;
class ListItem;
class ListView;
class TextBox;
} // namespace forms

namespace DEKOR_2012_ListaPaginada {

class frmListaBuscar;
class frmListaOrdenar;

class ctrlLista : public forms::UserControl, public dao::DatabaseReopenListener {
    Q_OBJECT
public:
    // The constituent controls, in twips of the design surface of 5610 x 2970.
    static const forms::ControlTable Controles;

    explicit ctrlLista(const forms::ControlInit& init);
    ~ctrlLista() override;

    // The design surface that holds the constituent controls.
    forms::Form& Superficie() const;

    // ---- Data load and paging ----
    // True: rebuilds and runs the query and lays out the pages; False: reloads the current page.
    // p_booActualizarContador True goes back to page 1.
    void CargarDatos(bool p_booActualizarConsulta, bool p_booActualizarContador = false);
    // Removes the rows shown; the recordset, pages and selection stay.
    void Clear();
    int32_t lngNumRegistros() const;
    QString strNumRegistros() const;
    void SetstrNumRegistros(const QString& p_strNumRegistros);

    // ---- Frame and configuration ----
    void ConfigurarLista(const QString& p_strNombre,
                         const QString& p_strDefGListasTabla = QStringLiteral("DefGListas"));
    const vb::CollectionPtr& Definicion() const { return m_Definicion; }
    void SetDefinicion(const vb::CollectionPtr& p_Definicion) { m_Definicion = p_Definicion; }
    const dao::DatabasePtr& BDRead() const { return m_BDRead; }
    void SetBDRead(const dao::DatabasePtr& p_BDRead) { m_BDRead = p_BDRead; }
    const dao::DatabasePtr& BDWrite() const { return m_BDWrite; }
    void SetBDWrite(const dao::DatabasePtr& p_BDWrite) { m_BDWrite = p_BDWrite; }
    const QString& strSQLSelect() const { return m_strSQLSelect; }
    void SetstrSQLSelect(const QString& p_strSQLSelect) { m_strSQLSelect = p_strSQLSelect; }
    const QString& strSQLWhere() const { return m_strSQLWhere; }
    void SetstrSQLWhere(const QString& p_strSQLWhere) { m_strSQLWhere = p_strSQLWhere; }
    int32_t WidthLista() const { return m_WidthLista; }
    void SetWidthLista(int32_t p_WidthLista);
    int32_t HeightLista() const { return m_HeightLista; }
    void SetHeightLista(int32_t p_HeightLista);
    int32_t FilasPagina() const { return m_FilasPagina; }
    void SetFilasPagina(int32_t p_FilasPagina) { m_FilasPagina = p_FilasPagina; }
    const QString& Idioma() const { return m_Idioma; }
    void SetIdioma(const QString& p_Idioma);
    // The language of a list already configured: its headings (and the captions it prints under) from
    // its definition in that language, and its record-count label, at once; the rows stay.
    void CambiarIdioma(const QString& p_Idioma);
    const QString& strCodigoIdioma() const { return m_strCodigoIdioma; }
    int intDesplazamientoIdioma() const { return m_intDesplazamientoIdioma; }
    bool VisibleBuscar() const { return m_VisibleBuscar; }
    void SetVisibleBuscar(bool p_Visible);
    bool VisibleOrdenar() const { return m_VisibleOrdenar; }
    void SetVisibleOrdenar(bool p_Visible);
    bool VisibleImprimir() const { return m_VisibleImprimir; }
    void SetVisibleImprimir(bool p_Visible);
    bool VisibleNReg() const { return m_VisibleNReg; }
    void SetVisibleNReg(bool p_Visible);
    // The sort order: nothing, or entries of a field ("CAMPO") and a direction ("TIPO_ORDEN"). Read, it
    // is the order stored for the list in FicheroINI (section "CONF_" and the list's name) when there is
    // one, as a new collection at every read, else the order last assigned. A stored entry whose field
    // is no column of the list is left out, and a direction other than ASC or DESC reads as ASC.
    vb::CollectionPtr Orden();
    void SetOrden(const vb::CollectionPtr& p_colOrden);
    // Appends one entry to the host's default order (to p_colOrden when given, else to a new order) and
    // assigns it, unless the list is named in the section "CONFIGURACIONLISTAS" of FicheroINI.
    bool booEstablecerOrden(const QString& p_strCampo, const vb::CollectionPtr& p_colOrden = nullptr,
                            const QString& p_strTipoOrden = QStringLiteral("ASC"));
    const QString& FicheroINI() const { return m_FicheroINI; }
    void SetFicheroINI(const QString& p_strFichIni) { m_FicheroINI = p_strFichIni; }
    // Saves the list's layout, releases the selection, the host form and the recordset.
    void Terminar();
    // When BDRead or BDWrite was the database opened again (a backup or a restore closed it), the
    // list takes the new one and, when it had loaded its rows, loads them again from it: the same
    // rows after a backup, those put back after a restore, with the selection on the record it was on
    // (found by its key columns; where the record is gone, at its position) and the focus where it
    // was. Without a database to take, the list shows no rows.
    void DatabaseReopened(const dao::DatabasePtr& before, const dao::DatabasePtr& after, bool replaced) override;
    // The list height right after the stored properties were applied.
    int32_t lngAltoListaInicial() const { return m_lngAltoListaInicial; }
    const QString& strNombreLista() const { return m_strNombreLista; }
    int32_t lngAnchoColumnas() const { return m_lngAnchoColumnas; }
    // Home Left of the action buttons ("BUSCAR", "ORDENAR", "IMPRIMIR").
    int32_t lngPosicionBoton(const QString& p_strBoton) const;
    bool booCabeceraOculta() const { return m_booCabeceraOculta; }
    // The caption of every column of Definicion with a positive width, appended in order.
    bool booObtenerCamposVisibles(vb::Collection& p_colCampos) const;
    // The list view's column alignment of an alignment code: "I" 0, "D" 1, anything else 2.
    int lngAlinearColumna(const QString& p_strAlineacion) const;

    // ---- Selection and keys ----
    const vb::CollectionPtr& colClaves() const { return m_colClaves; }
    void SetcolClaves(const vb::CollectionPtr& p_colClaves) { m_colClaves = p_colClaves; }
    const vb::CollectionPtr& colElementoSeleccionado() const { return m_colElementoSeleccionado; }
    void SetcolElementoSeleccionado(const vb::CollectionPtr& c) { m_colElementoSeleccionado = c; }
    const vb::CollectionPtr& colElementoSiguiente() const { return m_colElementoSiguiente; }
    void SetcolElementoSiguiente(const vb::CollectionPtr& c) { m_colElementoSiguiente = c; }
    const vb::CollectionPtr& colElementoAnterior() const { return m_colElementoAnterior; }
    void SetcolElementoAnterior(const vb::CollectionPtr& c) { m_colElementoAnterior = c; }
    forms::Form* objFormulario() const { return m_objFormulario; }
    void SetobjFormulario(forms::Form* p_objFormulario) { m_objFormulario = p_objFormulario; }
    // Shows the page of record number p_lngNum and selects its item.
    void SeleccionarFilaLista(int32_t p_lngNum);
    // Selects and shows the record whose key columns hold the values (by default those of the selection).
    void Posicionar(const vb::CollectionPtr& p_colValores = nullptr);
    void InicializarColeccionSeleccion(vb::Collection& p_colSeleccion) const;
    void ModificarCampoElementoSel(vb::Collection& p_colSeleccion, const QString& p_strClave,
                                   const QString& p_strValor) const;
    void AddControlDependiente(const QString& p_strNombre, int p_intIndex);

    // ---- Printout ----
    // The report's title (no title block when empty), subtitle and model text, font size in points,
    // orientation (0 landscape, any other value portrait) and the origins of the columns with a total.
    const QString& strTituloImpresion() const { return m_strTituloImpresion; }
    void SetstrTituloImpresion(const QString& p_str) { m_strTituloImpresion = p_str; }
    const QString& strSubTituloImpresion() const { return m_strSubTituloImpresion; }
    void SetstrSubTituloImpresion(const QString& p_str) { m_strSubTituloImpresion = p_str; }
    const QString& strTituloModelo() const { return m_strTituloModelo; }
    void SetstrTituloModelo(const QString& p_str) { m_strTituloModelo = p_str; }
    int16_t intTamañoFuenteImpresion() const { return m_intTamañoFuenteImpresion; }
    void SetintTamañoFuenteImpresion(int16_t p_int) { m_intTamañoFuenteImpresion = p_int; }
    int32_t TipoImpresion() const { return m_TipoImpresion; }
    void SetTipoImpresion(int32_t p_enuTipoImpresion) { m_TipoImpresion = p_enuTipoImpresion; }
    const vb::CollectionPtr& colTotalesImpresion() const { return m_colTotalesImpresion; }
    void SetcolTotalesImpresion(const vb::CollectionPtr& p_col) { m_colTotalesImpresion = p_col; }

    // ---- Search ----
    // The text test of the search: both texts trimmed and in capitals (the caller's variables receive
    // them); mode 0 the position of the text in the value ("0" when absent), 1 "1" when equal, 2 "1"
    // when the value begins with it; any other mode "".
    QString intBuscarCadena(QString& texto, QString& valor, int modo) const;
    // The open search dialog, while one is open.
    frmListaBuscar* Buscador() const;
    // Ends the search wait of an open search dialog; p_fin runs once the handler that waited has
    // returned (at once when no search is open). A host that is asked to close while the dialog is up
    // refuses and closes through here, so that it is not released under the handler's wait.
    void TerminarBusqueda(std::function<void()> p_fin);
    // The open sort-order dialog, while one is open.
    frmListaOrdenar* Ordenador() const;

    // ---- INI files ----
    // The value of a key, cut to 254 characters, or the default; errors pass unnoticed.
    QString INI_strLeerString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                              const QString& p_defecto) const;
    // Writes a key; non-zero when it was written.
    int16_t INI_intEscribirString(const QString& p_fichero, const QString& p_seccion, const QString& p_entrada,
                                  const QString& p_valor) const;

    // ---- State, for the host and checks ----
    int32_t lngPaginaActual() const { return m_lngPaginaActual; }
    int32_t lngNumPaginas() const { return m_lngNumPaginas; }
    int32_t lngRegistroSeleccionado() const { return m_lngRegistroSeleccionado; }
    const vb::CollectionPtr& colElementosPagina() const { return m_colElementosPagina; }
    int32_t lngFilasPagina() const;
    forms::ListView& lsvLista() const { return *m_lsvLista; }

signals:
    void ItemSelChange();
    // When the print button is pressed, before anything is printed: the host sets the print settings.
    void BeforePrint();
    // For every row before it is shown: the host may change its values, set the mark or empty it.
    void BeforeShow(vb::Collection& row, QString& mark);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Surface;

    // Frame and layout.
    void UserControl_Resize();
    void EncuadrarControlLista();
    void ColocarBotones(bool p_booImprimir);
    vb::CollectionPtr colCargarDefinicion(const QString& p_strNombre, const QString& p_strTabla);

    // Data.
    void CargarElementos();
    void RellenarLista();
    vb::CollectionPtr colDatos(int32_t p_lngRegistro);
    vb::CollectionPtr colRecuperarRegistros(const dao::RecordsetPtr& p_rst, int32_t p_lngNum);
    int booTipo(const QString& p_strOrigen) const;
    void ActualizarContadorPaginas(int32_t p_lngPagina);
    bool booHayRegistros() const;
    void DeshabilitarControlLista();
    void HabilitarControlLista();
    void Ordenar(const vb::CollectionPtr& p_colOrden, bool p_booAbrir);
    void AbrirConsulta(const QString& p_strSQL);
    QString strConsultaBase() const;
    void cmdPrimero_Click();
    void cmdAnterior_Click();
    void cmdSiguiente_Click();
    void cmdUltimo_Click();
    void txtPag_KeyPress(int& KeyAscii);

    // Printout.
    void cmdImprimirLista_Click();
    void ImprimirListado(const vb::CollectionPtr& p_colFilas, bool p_booApaisado);
    void ImprimirTitulo(int p_intLargo);
    QString strFormatoImpresion(const QVariant& p_varValor, int p_intColumna) const;

    // Search.
    void cmdBuscar_Click();
    void EsperaActiva(frmListaBuscar& p_frm, int p_intEstado);
    void Buscar(QString& p_strTexto, const QString& p_strOrigen, int p_intModo, bool p_booSiguiente);

    // Each shown column widened to hold its heading, and the columns' width summed again.
    void WidenColumnsToHeadings();

    // Sort order.
    bool booFicheroINI();
    vb::CollectionPtr ObtenerColeccionINI(int16_t p_intNumero);
    void cmdOrden_Click();

    // Selection.
    void RellenarElemento(int32_t p_lngRegistro);
    void InicializarColecciones();
    bool CargarColeccionElemento(vb::CollectionPtr& p_col, int32_t p_lngRegistro);
    int32_t lngBuscarClave(int32_t p_lngRegistro) const;
    void lsvLista_ItemClick(forms::ListItem* Item);
    void SeguirFilaResaltada();
    vb::CollectionPtr colValoresPosicion(const vb::CollectionPtr& p_colValores) const;
    void HabilitarControlesDependientes(bool p_booHabilitar);

    std::unique_ptr<Surface> m_superficie;
    std::unique_ptr<Comun_Formularios::clsListView> m_clsLista;
    forms::Frame* m_franumreg = nullptr;
    forms::Label* m_lblNReg0 = nullptr;
    forms::Label* m_lblNReg1 = nullptr;
    forms::ImageList* m_iml = nullptr;
    forms::ListView* m_lsvLista = nullptr;
    forms::Frame* m_fraBotonera = nullptr;
    forms::TextBox* m_txtPag = nullptr;
    forms::CommandButton* m_cmdBuscar = nullptr;
    forms::CommandButton* m_cmdOrden = nullptr;
    forms::CommandButton* m_cmdImprimirLista = nullptr;

    qint64 m_BackColor = forms::vbButtonFace;
    qint64 m_ForeColor = forms::vbWindowText;
    QString m_Idioma = QStringLiteral("CAS");
    QString m_strCodigoIdioma = QStringLiteral("CAS");
    int m_intDesplazamientoIdioma = 0;
    vb::CollectionPtr m_Definicion;
    dao::DatabasePtr m_BDRead;
    dao::DatabasePtr m_BDWrite;
    QString m_strSQLSelect;
    QString m_strSQLWhere;
    int32_t m_WidthLista = 0;
    int32_t m_HeightLista = 0;
    int32_t m_lngAltoListaInicial = 0;
    int32_t m_FilasPagina = 0;
    bool m_VisibleBuscar = true;
    bool m_VisibleOrdenar = true;
    bool m_VisibleImprimir = true;
    bool m_VisibleNReg = true;
    bool m_booTerminado = false;
    vb::CollectionPtr m_colOrdenActual;
    bool m_booOrdenUsuario = false;
    vb::CollectionPtr m_colCamposOrdenables;
    QString m_FicheroINI;

    QString m_strNombreLista;
    QString m_strTablaDefinicion = QStringLiteral("DefGListas");
    int32_t m_lngAnchoColumnas = 0;
    vb::CollectionPtr m_colPosicionesBotones;
    bool m_booCabeceraOculta = false;
    bool m_booAjusteAltura = true;
    bool m_booEncuadreTerminado = true;
    int32_t m_lngAltoAnterior = 0;

    dao::RecordsetPtr m_rstLista;
    // CargarDatos(True) has run: the rows are to be read again when the database is opened again.
    bool m_booCargada = false;
    int32_t m_lngNumPaginas = 0;
    int32_t m_lngPaginaActual = 0;
    vb::CollectionPtr m_colElementosPagina;
    int32_t m_lngRegistroSeleccionado = 0;
    bool m_booBotoneraOculta = false;
    bool m_booRehabilitar = false;
    // Set while the control itself refills the rows: the selection is not to follow those changes.
    bool m_booRellenando = false;

    QString m_strTituloImpresion;
    QString m_strSubTituloImpresion;
    QString m_strTituloModelo;
    int16_t m_intTamañoFuenteImpresion = 0;
    int32_t m_TipoImpresion = 0;
    vb::CollectionPtr m_colTotalesImpresion;

    QString m_strTextoBusqueda;
    int m_intIndexCampo = 0;
    int m_intIndexCoincidir = 0;
    QPointer<frmListaBuscar> m_frmBuscar;
    std::function<void()> m_finBusqueda;
    QPointer<frmListaOrdenar> m_frmOrdenar;

    vb::CollectionPtr m_colClaves;
    vb::CollectionPtr m_colElementoSeleccionado;
    vb::CollectionPtr m_colElementoSiguiente;
    vb::CollectionPtr m_colElementoAnterior;
    vb::CollectionPtr m_colDependientes;
    QPointer<forms::Form> m_objFormulario;
};

// The kind a window's table of controls gives the control.
inline constexpr forms::ControlKind kControlLista = forms::KindOf<ctrlLista>("ctrlLista");

} // namespace DEKOR_2012_ListaPaginada
