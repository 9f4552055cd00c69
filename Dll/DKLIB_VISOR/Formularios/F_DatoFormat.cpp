/*
 * Shows the fields of one record in a grid of name, length and value, with the total length above
 * it. Form_Load gets the format from strRegistro, then the field definitions and the values, and
 * hands both collections to CargarGridValorCampo, which pairs them by position. objVisor,
 * strRegistro and strNombre must be set before the window loads. The steps are trapped one by one,
 * so a failure shows a box and the following steps still run. Form_Load also measures the margins
 * that Form_Resize keeps.
 */
#include "DKLIB_VISOR/Formularios/F_DatoFormat.h"

#include "Comun/Formularios/clsGesMSG.h"
#include "DKLIB_VISOR/Componente.h"
#include "DKLIB_VISOR/Formularios/clsVisor.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>

namespace DKLIB_VISOR_Formularios {

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kControlesDato[] = {
    {"lblLongitud", -1, Label, {}, {120, 120, 9135, 255}, {{"Caption", "Longitud_"}, {"Tag", "M_FRM_DATOF_LBL"}}},
    {"GridValorCampo",
     -1,
     FlexGrid,
     {},
     {120, 480, 9135, 4305},
     {{"Cols", 3}, {"FixedCols", 0}, {"FixedRows", 1}, {"Rows", 2}, {"TabIndex", 0}}},
};

// Heading in both languages, width in twips and alignment of one column; kColumnas needs as many
// entries as the "Cols" of the grid's definition.
struct ColumnaGrid {
    const char* tituloEus;
    const char* tituloCas;
    int ancho;
    int alineacion;
};
constexpr std::array<ColumnaGrid, 3> kColumnas = {{
    {"Eremua", "Campo", 1600, forms::flexAlignLeftCenter},
    {"Luzera", "Longitud", 1600, forms::flexAlignCenterTop},
    {"Balioa", "Valor", 20100, forms::flexAlignLeftCenter},
}};

// A load step whose failure shows the loading's fixed notice and lets the loading go on.
template <class Paso>
void PasoCarga(Paso&& paso)
{
    try {
        paso();
    } catch (const std::exception&) {
        DKLIB_VISOR::Componente().MsgBox(QStringLiteral("Error en la carga de Col "), vb::vbCritical,
                                         QStringLiteral("Frm Grid Datos"));
    }
}

const vb::ErrorHandler& TituloCargarGrid()
{
    static const vb::ErrorHandler titulo(QStringLiteral("Cargar Grid Valor Campo"));
    return titulo;
}

// True when a comma-separated word of the viewer type is "OCULTO" in any case.
bool EsOculto(const QString& p_strTipo)
{
    // Whole words are compared: "X, oculto" hides the field, "OCULTOS" does not.
    for (const QString& palabra : p_strTipo.split(QLatin1Char(',')))
        if (vb::UCase(vb::Trim(palabra)) == QStringLiteral("OCULTO"))
            return true;
    return false;
}

} // namespace

const forms::ControlTable F_DatoFormat::Controles = kControlesDato;
DEKOR_REGISTER_WINDOW(F_DatoFormat);

F_DatoFormat::F_DatoFormat() : Form(QStringLiteral("F_DatoFormat"))
{
    SetCaption(QStringLiteral("Campos_"));
    // The grid's edges plus a margin of 120: 120 + 9135 + 120 = 9375 wide and 480 + 4305 + 120 =
    // 4905 high.
    SetClientSize(9375, 4905);
    SetStartUpPosition(forms::vbStartUpOwner);
    Build(Controles);
    CloseOnEscape();
}

forms::Label& F_DatoFormat::lblLongitud() const
{
    return CtlAs<forms::Label>(QStringLiteral("lblLongitud"));
}

forms::FlexGrid& F_DatoFormat::GridValorCampo() const
{
    return CtlAs<forms::FlexGrid>(QStringLiteral("GridValorCampo"));
}

void F_DatoFormat::Form_Load()
{
    // Measured before anything else. If the window is 365 wider than the grid, that difference is
    // kept at any later size. m_booMedido is set last, so a failed measure leaves resizing off.
    PasoCarga([&] {
        m_lngDifAncho = Width() - GridValorCampo().Width();
        m_lngDifAlto = Height() - GridValorCampo().Height();
        m_booMedido = true;
    });
    vb::Collection datos;
    vb::Collection valores;
    PasoCarga([&] { objVisor->objGesMsg->CargarMensajes(*this, QStringLiteral("M_FRM_DATOF")); });
    // Comes after the messages are loaded, so that the name is added to the caption that step
    // leaves.
    PasoCarga([&] { SetCaption(Caption() + QLatin1Char(' ') + strNombre); });
    QString formato;
    // On failure formato stays empty and the next steps run with it.
    PasoCarga([&] { formato = objVisor->strObtenerFormato(strRegistro); });
    PasoCarga([&] { objVisor->GesFicheros->ObtenerDatosFormato(formato, datos); });
    PasoCarga([&] {
        if (objVisor->GesFicheros->booFTO_CamposValoresCOL(strRegistro, valores, formato))
            CargarGridValorCampo(datos, valores);
    });
}

void F_DatoFormat::CargarGridValorCampo(const vb::Collection& p_colDatos, const vb::Collection& p_colValores)
{
    const vb::Componente& c = DKLIB_VISOR::Componente();
    forms::FlexGrid& grid = GridValorCampo();
    // Leaves the heading row and one blank row, the state the later steps count on.
    vb::Trap(c, TituloCargarGrid(), [&] {
        grid.Clear();
        while (grid.Rows() > 2)
            grid.RemoveItem(1);
    });
    const bool euskera = objVisor->strIdioma == QStringLiteral("E");
    for (int col = 0; col < int(kColumnas.size()); ++col) {
        vb::Trap(c, TituloCargarGrid(), [&] {
            const ColumnaGrid& columna = kColumnas[size_t(col)];
            // SetText writes into the current cell, so column and row are chosen first.
            grid.SetCol(col);
            grid.SetRow(0);
            grid.SetText(QString::fromUtf8(euskera ? columna.tituloEus : columna.tituloCas));
            grid.SetColAlignment(col, columna.alineacion);
            grid.SetColWidth(col, columna.ancho);
        });
    }
    int32_t total = 0;
    int anchoNombres = 0;
    // The rows are gathered first and added in one go, so an error in any field leaves the grid
    // without data rows. The values set the count: p_colDatos needs an entry at each of their
    // positions.
    vb::Trap(c, TituloCargarGrid(), [&] {
        const QFontMetrics medida(grid.Widget()->font());
        QList<QStringList> filas;
        for (int i = 1; i <= p_colValores.Count(); ++i) {
            const vb::CollectionPtr campo = p_colDatos.ItemCollection(i);
            const vb::CollectionPtr par = p_colValores.ItemCollection(i);
            if (!campo || !par)
                vb::Raise(vb::errTypeMismatch);
            const QString valor = par->ItemText(QStringLiteral("VALOR"));
            // A hidden field keeps its row and its length, but its name and value are blank.
            const bool oculto = EsOculto(campo->ItemText(13));
            filas.append(
                {oculto ? QString() : campo->ItemText(9), QString::number(valor.size()), oculto ? QString() : valor});
            anchoNombres = std::max(anchoNombres, medida.horizontalAdvance(filas.last().first()));
            // The total adds item 5 of the field's definition, hidden fields included, while the
            // length column shows the size of the value actually read.
            total += vb::CLng(campo->Item(5));
        }
        grid.AddRows(filas);
    });
    // The field's column is as wide as its longest name, with the margins a cell keeps round its text.
    vb::Trap(c, TituloCargarGrid(), [&] {
        // At 15 twips per pixel, a longest name of 100 pixels gives 112 * 15 = 1680, which
        // replaces the 1600 of kColumnas; a narrower result leaves the column alone.
        const int ancho = (anchoNombres + 12) * forms::TwipsPerPixel;
        if (ancho > grid.ColWidth(0))
            grid.SetColWidth(0, ancho);
    });
    vb::Trap(c, TituloCargarGrid(), [&] {
        // Drops the blank row kept above the data: with 4 fields, 6 rows become 5. Without data
        // there are just 2 rows and the blank one stays.
        if (grid.Rows() > 2)
            grid.RemoveItem(1);
    });
    vb::Trap(c, TituloCargarGrid(), [&] {
        // Adds to the caption already there, so filling the grid twice in one window would show
        // two totals.
        lblLongitud().SetCaption(lblLongitud().Caption() +
                                 vb::FormatNumber(double(total), QStringLiteral("###,###,##0")) +
                                 (euskera ? QStringLiteral(" Karaktere.") : QStringLiteral(" Caracteres.")));
    });
    // Selects the first data row across all columns: the current cell fixes one corner, then the
    // selection is stretched to the last column.
    vb::Trap(c, TituloCargarGrid(), [&] {
        grid.SetRow(1);
        grid.SetCol(0);
        grid.SetColSel(grid.Cols() - 1);
        grid.SetRowSel(1);
        grid.SetTopRow(1);
    });
}

void F_DatoFormat::Form_Resize()
{
    // A resize that arrives before Form_Load has measured would work with margins that are not
    // known yet.
    if (!m_booMedido)
        return;
    // Sizes that would become negative are left as they are.
    const int ancho = Width() - m_lngDifAncho;
    const int alto = Height() - m_lngDifAlto;
    vb::IgnoreErrors([&] {
        if (ancho >= 0)
            GridValorCampo().SetWidth(ancho);
        if (alto >= 0)
            GridValorCampo().SetHeight(alto);
    });
}

} // namespace DKLIB_VISOR_Formularios
