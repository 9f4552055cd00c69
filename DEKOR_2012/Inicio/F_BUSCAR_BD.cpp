/*
 * Asks the user for a database file and closes as accepted only once the path in the text box
 * passes two checks. Form_Load chooses the wording for the mode and fills in the starting path.
 * cmd_Click sends each button to its action: Examinar only rewrites the text box, while Aceptar
 * tests whatever the box holds, so typed and browsed paths meet the same rules. On success Aceptar
 * stores its result in the public variables before closing the window; a refusal goes through
 * Rechazar and leaves the window open.
 */
#include "Inicio/F_BUSCAR_BD.h"

#include "Comun/Formularios/DialogFrame.h"
#include "Comun/VUV_FIC.h"
#include "forms/ControlKinds.h"
#include "forms/QtMessageService.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kControlesBuscarBd[] = {
    {"Fra", -1, Frame, {}, {120, 60, 6960, 1620}, {{"Caption", ""}, {"TabIndex", 0}}},
    {"Lbl", 0, Label, {"Fra"}, {120, 240, 6720, 615}, {{"Caption", ""}, {"WordWrap", true}}},
    {"txt", 0, TextBox, {"Fra"}, {120, 960, 5280, 315}, {{"TabIndex", 1}}},
    {"cmd", 0, CommandButton, {"Fra"}, {5520, 930, 1320, 375}, {{"Caption", "&Examinar"}, {"TabIndex", 2}}},
    {"Lbl",
     1,
     Label,
     {},
     {120, 1800, 6960, 255},
     {{"Caption", "Nota: sólo podrá ejecutar este proceso en este momento. "}}},
    {"cmd",
     1,
     CommandButton,
     {},
     {4200, 2280, 1320, 375},
     {{"Caption", "&Aceptar"}, {"Default", true}, {"TabIndex", 3}}},
    {"cmd",
     2,
     CommandButton,
     {},
     {5640, 2280, 1320, 375},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 4}}},
};

// Built at the first call and then shared by the traps of this window.
const vb::Componente& Programa()
{
    static const vb::Componente componente;
    return componente;
}

// The file-name part of a path, upper-cased and trimmed, as the names are compared.
QString NombreComparable(const QString& p_strRuta)
{
    return VUV_FIC::strExtraerNombreFichero(p_strRuta).trimmed().toUpper();
}

} // namespace

const forms::ControlTable F_BUSCAR_BD::Controles = kControlesBuscarBd;
DEKOR_REGISTER_WINDOW(F_BUSCAR_BD);

F_BUSCAR_BD::F_BUSCAR_BD() : Form(QStringLiteral("F_BUSCAR_BD"))
{
    SetClientSize(7200, 2820);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    On("cmd_Click", &F_BUSCAR_BD::cmd_Click);
}

void F_BUSCAR_BD::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Form Load"));
    // Reset at each load, so that Cancel after an earlier accepted use of the same object reads as
    // not accepted.
    booAceptado = false;
    vb::Trap(Programa(), error, [&] {
        auto& instruccion = CtlAs<forms::Label>(QStringLiteral("Lbl"), 0);
        // The return inside this branch leaves only the lambda; the second Trap below still fills
        // in the path. This mode keeps the Spanish button captions of the table and leaves the
        // note in Lbl 1 visible.
        if (booRecuperarAñoAnterior) {
            instruccion.SetCaption(QStringLiteral("Indique la ubicación del archivo ") +
                                   VUV_FIC::strExtraerNombreFichero(strBDE) +
                                   QStringLiteral(" si desea importar los datos que tenía grabados en la versión "
                                                  "anterior."));
            SetCaption(strAplicacion + QStringLiteral(" - Recuperación de datos de la versión anterior."));
            Comun_Formularios::WidenForCaption(*this);
            return;
        }
        instruccion.SetCaption(strMensaje);
        SetCaption(strTitulo);
        Comun_Formularios::WidenForCaption(*this);
        // Only an exact "E" switches the buttons to Basque; with another value the captions of the
        // table stay.
        if (strIdioma == QLatin1String("E")) {
            CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).SetCaption(QStringLiteral("&Bilatu"));
            CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 1).SetCaption(QStringLiteral("&Onartu"));
            CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 2).SetCaption(forms::CancelButtonCaption(true));
        }
        CtlAs<forms::Label>(QStringLiteral("Lbl"), 1).SetVisible(false);
    });
    vb::Trap(Programa(), error, [&] {
        // Blanks count as no second path here, but the path that is shown keeps its spaces.
        CtlAs<forms::TextBox>(QStringLiteral("txt"), 0)
            .SetText(strBDE_LIBRES.trimmed().isEmpty() ? strBDE : strBDE_LIBRES);
    });
}

void F_BUSCAR_BD::cmd_Click(int Index)
{
    vb::Trap(Programa(), QStringLiteral("Buscar Base de Datos"), [&] {
        if (Index == 0)
            Examinar();
        else if (Index == 1)
            Aceptar();
        else if (Index == 2)
            Unload();
    });
}

void F_BUSCAR_BD::Examinar()
{
    auto& ruta = CtlAs<forms::TextBox>(QStringLiteral("txt"), 0);
    vb::FileChoice eleccion;
    eleccion.Title = Caption();
    eleccion.FileName = ruta.Text();
    eleccion.Filter = strFiltro;
    // The index stays 2 whatever strFiltro the caller sets, so a replacement filter has to be laid
    // out with that in mind.
    eleccion.FilterIndex = 2;
    QString elegido;
    // A cancel leaves everything as it was.
    if (vb::Messages().OpenFile(eleccion, elegido))
        ruta.SetText(elegido);
}

// Existence is tested first, on the full path; then only the file names are compared, so the
// folder is free and case does not matter.
void F_BUSCAR_BD::Aceptar()
{
    const QString ruta = CtlAs<forms::TextBox>(QStringLiteral("txt"), 0).Text();
    if (!VUV_FIC::booExisteFichero(ruta)) {
        Rechazar(strErrorFicheroInexistente);
        return;
    }
    const QString elegido = NombreComparable(ruta);
    const QString esperado = NombreComparable(strBDE);
    if (elegido != esperado) {
        // With strBDE ending in DATOS.MDB and strBDE_LIBRES in LIBRES.DB, outside the
        // previous-exercise mode, "libres.db" is accepted as the second database. "otro.db" is
        // refused with a message naming LIBRES.DB, and "otro.mdb" with one naming DATOS.MDB.
        const bool otraBase = !booRecuperarAñoAnterior && !strBDE_LIBRES.trimmed().isEmpty() &&
                              VUV_FIC::strExtraerExtension(elegido).trimmed().toUpper() == QLatin1String("DB");
        const QString nombre = otraBase ? NombreComparable(strBDE_LIBRES) : esperado;
        if (!otraBase || elegido != nombre) {
            Rechazar(strErrorNombreFichero + QStringLiteral(" '") + nombre + QLatin1Char('\''));
            return;
        }
    }
    // The path is stored as typed, not in its compared form. It replaces the expected path, so
    // showing the same object again would ask for the name just chosen unless the caller sets
    // strBDE anew.
    strBDE = ruta;
    booAceptado = true;
    Unload();
}

void F_BUSCAR_BD::Rechazar(const QString& p_strMensaje)
{
    vb::MsgBox(p_strMensaje, vb::vbExclamation, Caption());
    CtlAs<forms::TextBox>(QStringLiteral("txt"), 0).SetFocus();
}

} // namespace DEKOR_2012_Inicio
