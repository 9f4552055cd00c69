/*
 * Lets the user start a new operation from one of the declarant's stored operators or from a blank
 * one. Form_Load sets up a grid controller, limited to the declarant's NIF, and loads the grid;
 * the option buttons then decide, through m_booOperadorSeleccionado, whether Aceptar copies the
 * chosen row or leaves the record empty. The caller has to set strIdioma and colDatos before
 * showing the window. The result appears in colDatosGrabados just before the window closes, and
 * stays null on the other ways out.
 */
#include "EntradaDatos/F_OPERADOR_LISTA.h"

#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GSQL/clsGestorConexSQL.h"
#include "EntradaDatos/DataEntryForm.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <QApplication>
#include <algorithm>

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;

// The indexes carry meaning: optOperador 0 takes the selected operator and 1 another one, while
// cmd 0 accepts and any other cmd index closes the window.
constexpr forms::ControlDef kControles[] = {
    {"Fra", 0, Frame, {}, {120, 120, 7200, 4440}, {{"Caption", ""}}},
    {"grdOperadores",
     -1,
     FlexGrid,
     {"Fra", 0},
     {120, 240, 6960, 2760},
     {{"Cols", 5}, {"FixedCols", 0}, {"FixedRows", 1}, {"Rows", 2}, {"TabIndex", 0}}},
    {"optOperador",
     0,
     OptionButton,
     {"Fra", 0},
     {120, 3120, 6960, 255},
     {{"Caption", "&Nueva Operación/Rectificación del Operador selecionado"}, {"TabIndex", 1}}},
    {"optOperador",
     1,
     OptionButton,
     {"Fra", 0},
     {120, 3420, 6960, 255},
     {{"Caption", "Nueva Operación/Rectificación de o&tro Operador"}, {"TabIndex", 2}}},
    // Enter in the list accepts the operator chosen in it.
    {"cmd",
     0,
     CommandButton,
     {"Fra", 0},
     {4080, 3840, 1440, 405},
     {{"Caption", "&Aceptar"}, {"Default", true}, {"TabIndex", 3}}},
    {"cmd",
     1,
     CommandButton,
     {"Fra", 0},
     {5640, 3840, 1440, 405},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 4}}},
};

const vb::Componente& Componente()
{
    static const vb::Componente componente;
    return componente;
}

const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kOperador = QStringLiteral("OPERADOR");

} // namespace

const forms::ControlTable F_OPERADOR_LISTA::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_OPERADOR_LISTA);

// The controller is only created here. It is set up in Form_Load, because the language and the
// records arrive after construction.
F_OPERADOR_LISTA::F_OPERADOR_LISTA()
    : Form(QStringLiteral("F_OPERADOR_LISTA")), m_Controlador(std::make_unique<DKLIB_GPAN::clsControladorGrid>())
{
    SetCaption(QStringLiteral("Lista de Operadores"));
    SetClientSize(7440, 4680);
    Build(Controles);
    On("optOperador_Click", &F_OPERADOR_LISTA::optOperador_Click);
    On("grdOperadores_SelChange", &F_OPERADOR_LISTA::grdOperadores_SelChange);
    On("cmd_Click", &F_OPERADOR_LISTA::cmd_Click);
}

F_OPERADOR_LISTA::~F_OPERADOR_LISTA() = default;

forms::FlexGrid& F_OPERADOR_LISTA::grdOperadores() const
{
    return CtlAs<forms::FlexGrid>(QStringLiteral("grdOperadores"));
}

void F_OPERADOR_LISTA::Form_Load()
{
    vb::Trap(Componente(), QStringLiteral("Carga Formulario"), [&] {
        VarGlobal::Globals& g = VarGlobal::Instance();
        auto& pantallas = VarGlobal::GestorPantallas();
        VarGlobal::InicializarPantalla(*this, QStringLiteral("F_OPERADOR_LISTA"), strIdioma, false);

        vb::CollectionPtr declarante = Registro(*colDatos, kDeclarante);
        if (!declarante)
            vb::Raise(vb::errObjectRequired);
        m_Controlador->AddCampoSeleccion(1);
        m_Controlador->AddCondicionConsulta(QStringLiteral("NIF_DECL"), QStringLiteral("="),
                                            declarante->ItemText(QStringLiteral("NIF")), QString());
        // Columns are numbered from 1 and the arrays from 0, so column 3 gets width 1400 and
        // alignment 3. Width 0 hides columns 1, 2 and 5; the two visible ones take 1400 + 5400 =
        // 6800 of the grid's 6960.
        const int32_t anchos[] = {0, 0, 1400, 5400, 0};
        const int32_t alineaciones[] = {0, 0, 3, 0, 0};
        for (int32_t columna = 1; columna <= 5; ++columna)
            m_Controlador->AddColumna(columna, anchos[columna - 1], alineaciones[columna - 1]);
        m_Controlador->Inicializar(pantallas, vb::Establecido(g.objGestorConexSQL), vb::Establecido(g.objBDEscritura),
                                   vb::Establecido(g.objGestorObjetos), *this, QStringLiteral("LISTA_OPERADORES"), kOperador,
                                   strIdioma, grdOperadores());
        RefrescarGrid();
        CtlAs<forms::OptionButton>(QStringLiteral("optOperador"), 0).SetValue(true);
        // Set directly, so it does not depend on SetValue raising a click. Until here the flag is
        // false, which Aceptar reads as another operator.
        m_booOperadorSeleccionado = true;
    });
}

// Centres the frame, raised by one button height and never left of or above the window's edge. At
// a height of 4680 the sum is (4680 - 4440) / 2 - 405 = -285, so the top becomes 0; at 6000 it is
// 375.
void F_OPERADOR_LISTA::Form_Resize()
{
    vb::Trap(Componente(), QStringLiteral("Carga..."), [&] {
        auto& marco = CtlAs<forms::Frame>(QStringLiteral("Fra"), 0);
        const int alto = Ctl(QStringLiteral("cmd"), 0).Get(QStringLiteral("Height")).toInt();
        marco.SetLeft(std::max(0, (ScaleWidth() - marco.Width()) / 2));
        marco.SetTop(std::max(0, (ScaleHeight() - marco.Height()) / 2 - alto));
    });
}

void F_OPERADOR_LISTA::RefrescarGrid()
{
    SetMousePointer(11);
    vb::IgnoreErrors([&] {
        // Clears the remembered selection before the rows are loaded again, so that it can't refer
        // to a row of the previous load.
        m_Controlador->ValoresSeleccion_RESET();
        m_Controlador->strIdioma = strIdioma;
        vb::Collection orden;
        orden.Add(QStringLiteral("COD_PAIS"));
        m_Controlador->CargarGrid(orden, false);
    });
    SetMousePointer(0);
    QApplication::processEvents();
}

void F_OPERADOR_LISTA::optOperador_Click(int Index)
{
    m_booOperadorSeleccionado = Index == 0;
}

void F_OPERADOR_LISTA::grdOperadores_SelChange()
{
    // Selecting the whole row changes the selection again.
    if (m_booSeleccionando)
        return;
    m_booSeleccionando = true;
    vb::IgnoreErrors([&] { m_Controlador->SeleccionarFilaGrid(grdOperadores(), grdOperadores().RowSel()); });
    // Reached even if the selection fails, because the errors are ignored above; otherwise the
    // guard would stay on and later changes would be skipped.
    m_booSeleccionando = false;
}

void F_OPERADOR_LISTA::cmd_Click(int Index)
{
    vb::Trap(Componente(), QStringLiteral("Lista de Operador"), [&] {
        if (Index == 0)
            Aceptar();
        else
            Unload();
    });
}

// Builds the result aside and assigns it at the end, so an error on the way leaves
// colDatosGrabados as it was. For another operator the record stays as booCrearObjeto made it.
void F_OPERADOR_LISTA::Aceptar()
{
    auto resultado = vb::Collection::New();
    resultado->Add(colDatos->Item(kDeclarante), kDeclarante);
    resultado->Add(colDatos->Item(kDeclaracion), kDeclaracion);
    auto operador = vb::Collection::New();
    vb::Establecido(VarGlobal::Instance().objGestorObjetos).booCrearObjeto(kOperador, *operador);
    if (m_booOperadorSeleccionado) {
        const int32_t filas = m_Controlador->lngFilas();
        const int32_t fila = m_Controlador->lngFilaSeleccionada();
        // Rows count from 1 to filas. With an empty list, or no row chosen, the method returns
        // without closing and the user can still choose.
        if (filas < 1 || fila < 1 || fila > filas)
            return;
        const vb::CollectionPtr elegido = m_Controlador->Datos->ItemCollection(int(fila));
        if (!elegido)
            vb::Raise(vb::errObjectRequired);
        for (const char* propiedad : {"NIF", "NOMBRE", "COD_PAIS"})
            operador->SetItem(QString::fromLatin1(propiedad), elegido->Item(QString::fromLatin1(propiedad)));
    }
    resultado->Add(vb::ToVariant(operador), kOperador);
    colDatosGrabados = resultado;
    Unload();
}

} // namespace DEKOR_2012_EntradaDatos
