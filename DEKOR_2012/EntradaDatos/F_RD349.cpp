/*
 * Asks the user how much of the previous exercise's data to bring into the new database, and
 * copies it with one INSERT statement per table. RecuperarDatos builds the form, hands it the
 * language and both paths before showing it, and then answers the caller's polling of booActivo
 * until Form_Unload clears the flag. cmd_Click turns the button into booCopiaExacta, which
 * booRecuperarEjercicioAnterior reads to decide where to stop. The statements run on the previous
 * database and push their rows into the current one. InstalarServiciosArranque hooks this dialog
 * and the other data-entry pieces into the start-up.
 */
#include "EntradaDatos/F_RD349.h"

#include "Comun/VUV_FIC.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "EntradaDatos/F_INFOR.h"
#include "EntradaDatos/MainWindowDataEntry.h"
#include "EntradaDatos/clsObtenerBdAnterior.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/ScreenManager.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QApplication>

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;

// Indexes do not follow the order on screen: from top to bottom the buttons are cmd 1 (partial
// copy), cmd 2 (nothing) and cmd 0 (exact copy). cmd_Click tests these indexes, so moving a button
// is harmless but renumbering one changes what it does.
constexpr forms::ControlDef kControles[] = {
    {"lblBanner", -1, Label, {}, {0, 0, 7815, 615}, {{"Caption", ""}, {"BackColor", 0x800000}}},
    {"imgLogo", -1, Image, {}, {120, 60, 480, 480}, {{"Stretch", true}}},
    {"LblDat",
     0,
     Label,
     {},
     {720, 150, 6975, 375},
     {{"Caption", "Modelo 349 - Ejercicio 2011"}, {"FontBold", true}, {"FontSize", 12}, {"ForeColor", 0xFFFFFF},
      {"BackColor", 0x800000}}},
    {"Lbl",
     0,
     Label,
     {},
     {240, 840, 7335, 315},
     {{"Caption", "¿ Desea recuperar los datos del ejercicio anterior ? "}, {"FontBold", true}}},
    {"cmd", 1, CommandButton, {}, {360, 1380, 435, 375}, {{"Caption", "..."}, {"TabIndex", 1}}},
    {"Lbl",
     2,
     Label,
     {},
     {960, 1380, 6615, 495},
     {{"Caption",
       "SÍ, deseo recuperar los datos del Presentador, Declarantes y Operadores del ejercicio anterior. "},
      {"WordWrap", true}}},
    {"cmd", 2, CommandButton, {}, {360, 2040, 435, 375}, {{"Caption", "..."}, {"TabIndex", 2}}},
    {"Lbl", 3, Label, {}, {960, 2040, 6615, 495}, {{"Caption", "NO deseo recuperarlos. "}, {"WordWrap", true}}},
    {"cmd", 0, CommandButton, {}, {360, 2700, 435, 375}, {{"Caption", "..."}, {"TabIndex", 0}}},
    {"Lbl",
     1,
     Label,
     {},
     {960, 2700, 6615, 495},
     {{"Caption", "SÍ, deseo recuperar una copia exacta de los datos que introduje el ejercicio anterior. "},
      {"WordWrap", true}}},
};

// The tables taken over, in order; the partial take-over stops before DECLARACIONES.
const char* const kTablas[] = {"PERSONAS",      "PRESENTADORES", "DECLARANTES",    "OPERADORES",
                               "DECLARACIONES", "OPERACIONES",   "RECTIFICACIONES"};

} // namespace

const forms::ControlTable F_RD349::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_RD349);

F_RD349::F_RD349() : Form(QStringLiteral("F_RD349"))
{
    SetCaption(QString());
    // The height leaves a margin under the last row: 2700 + 495 = 3195 of 3360.
    SetClientSize(7815, 3360);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    On("cmd_Click", &F_RD349::cmd_Click);
}

void F_RD349::Form_Load()
{
    vb::Trap(vb::Componente(), QStringLiteral("Form Load"), [&] {
        VarGlobal::InicializarPantalla(*this, QStringLiteral("F_RD349"), strIdioma, false);
    });
}

void F_RD349::Form_Unload(int&)
{
    // Ends the start-up's wait. Cancel is left alone, so the window is not kept open from here.
    booActivo = false;
}

// Index 2 closes without touching either database; index 0 asks for the exact copy and index 1 for
// the partial one.
void F_RD349::cmd_Click(int Index)
{
    if (Index == 2) {
        Unload();
        return;
    }
    booCopiaExacta = Index == 0;
    // The form takes no further clicks while the tables are copied, so a second copy cannot start
    // on top of the first.
    SetEnabled(false);
    if (!booRecuperarEjercicioAnterior()) {
        // The box takes its title from the heading label because the window's own caption is
        // empty.
        vb::MsgBox(DEKOR_MAIN::strTextoMensaje(QStringLiteral("PAN"), 22, strIdioma), vb::vbCritical,
                   CtlAs<forms::Label>(QStringLiteral("LblDat"), 0).Caption());
        DEKOR_2012_Inicio::FinPrograma();
        return;
    }
    SetEnabled(true);
    Unload();
}

// No previous path counts as success with nothing copied. A false answer makes cmd_Click end the
// program, so it is kept for a previous database that cannot be opened.
bool F_RD349::booRecuperarEjercicioAnterior()
{
    // The returns below leave only the lambda, so the saved pointer is put back on those paths
    // too.
    const int puntero = MousePointer();
    SetMousePointer(11);
    bool correcto = true;
    vb::Trap(vb::Componente(), QStringLiteral("Recuperar Año Anterior"), [&] {
        if (strBaseDatosAnterior.isEmpty())
            return;
        DKLIB_GBD::clsInterfazAlmacDAO36 anterior;
        bool cancelado = false;
        QString ruta = strBaseDatosAnterior;
        if (!anterior.booModoExclusivo(ruta, cancelado) || cancelado) {
            correcto = false;
            return;
        }
        if (!anterior.booConectar(ruta, true, true, 2013)) {
            correcto = false;
            return;
        }
        // The current database's path as a quoted text of the statement: a quote in it is doubled.
        QString destino = VUV_FIC::strRutaCorta(strBaseDestino);
        // Needed because the path goes between single quotes in the IN clause: D:\L'A\X.MDB has to
        // be written D:\L''A\X.MDB.
        destino.replace(QLatin1Char('\''), QStringLiteral("''"));
        // PRESENTADORES and DECLARANTES are read by named columns, the other tables with an
        // asterisk. For the first of them the text becomes SELECT TIPO, NIF, NIF_REPR, TIPO_CON,
        // NOM_CONTACTO, TEL_CONTACTO FROM [PRESENTADORES].
        const QString columnas = QStringLiteral(" NIF, NIF_REPR, TIPO_CON, NOM_CONTACTO, TEL_CONTACTO FROM [");
        for (const char* nombre : kTablas) {
            const QString tabla = QString::fromLatin1(nombre);
            // Relies on the order of kTablas: a partial copy takes the four tables before this
            // one, so a table added after it reaches the exact copy only.
            if (!booCopiaExacta && tabla == QLatin1String("DECLARACIONES"))
                break;
            QString consulta;
            if (tabla == QLatin1String("PRESENTADORES"))
                consulta = QStringLiteral("SELECT TIPO,") + columnas + tabla + QStringLiteral("]");
            else if (tabla == QLatin1String("DECLARANTES"))
                consulta = QStringLiteral("SELECT") + columnas + tabla + QStringLiteral("]");
            else
                consulta = QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("]");
            // For the first table this gives INSERT INTO [PERSONAS] IN 'destination' SELECT * FROM
            // [PERSONAS]: the IN clause sends the rows to the other file, while the SELECT reads
            // the connected one.
            const QString sentencia = QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("]  IN '") + destino +
                                      QStringLiteral("' ") + consulta;
            // A failing statement appends nothing of its table; the copy goes on with the next.
            vb::Trap(vb::Componente(), QStringLiteral("Recuperar Año Anterior"),
                     [&] { anterior.Dtb->Execute(sentencia, 128); });
        }
        anterior.CerrarBD();
    });
    SetMousePointer(puntero);
    return correcto;
}

void RecuperarDatos::Show()
{
    // The form stays owned here after it closes, so booActivo can still be read from it. Its
    // fields are filled before Show because Form_Load already uses the language.
    m_Form = std::make_unique<F_RD349>();
    m_Form->strIdioma = strIdioma;
    m_Form->strBaseDatosAnterior = strBaseDatosAnterior;
    m_Form->strBaseDestino = strBaseDestino;
    m_Form->Show();
}

// False before the first Show as well, so a wait on it ends at once.
bool RecuperarDatos::booActivo() const
{
    return m_Form && m_Form->booActivo;
}

// The first two services build a new object on each call; the last two are single shared objects
// that stay installed.
void InstalarServiciosArranque()
{
    auto& servicios = DEKOR_2012_Inicio::Servicios();
    servicios.ObtenerBdEjAnterior = [](const DEKOR_2012_Inicio::BusquedaBdAnterior& p_Busqueda, QString& p_strRuta) {
        clsObtenerBdAnterior obtener;
        obtener.strTituloAplicacion = p_Busqueda.strTituloAplicacion;
        obtener.strBaseDatosEscritura = p_Busqueda.strBaseDatosEscritura;
        obtener.StrFicheroINI = p_Busqueda.StrFicheroINI;
        obtener.strRutaInstalacionDefecto = p_Busqueda.strRutaInstalacionDefecto;
        // The search removes each code it tries, so it works on its own copy of the list and the
        // caller's stays whole.
        obtener.colCodigos = p_Busqueda.colCodigos;
        return obtener.booObtenerBdEjAnterior(p_strRuta);
    };
    servicios.CrearF_RD349 = []() -> std::unique_ptr<DEKOR_2012_Inicio::IRecuperarDatos> {
        return std::make_unique<RecuperarDatos>();
    };
    DEKOR_2012_Inicio::IPantallaInformacion::Instalar(std::make_shared<PantallaInformacion>());
    DEKOR_2012_Inicio::IEntradaDatos::Instalar(std::make_shared<MainWindowDataEntry>());
}

} // namespace DEKOR_2012_EntradaDatos
