/*
 * Lets the user enter or change a declarant, its contact person and its representative. Form_Load
 * fills colDatos for a new declarant, or takes the one supplied by the caller, works out the
 * derived values and shows the records. In the other direction, LeerPantalla builds fresh records
 * from the boxes without touching the ones in colDatos. Leaving a box normalises or checks its
 * text, and leaving one of the two NIF boxes after a change can bring in a person already stored.
 * Flags carry state between these steps: booAlta marks a new declarant, and the booExistePersona
 * pair is later handed to the save.
 */
#include "EntradaDatos/F_DECLARANTE.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsPresentador.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;
// Makes the program's own text box a kind that the table below can name like the built-in ones.
constexpr forms::ControlKind TextBoxKind = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// A text box and its label share the same index, so Lbl 22 belongs to txt 22; Lbl 30 is a note
// with no box. The index is also what the handlers switch on. The heading, the shield and the line
// lie outside Fra 1, so they stay in place when Form_Resize moves that frame.
constexpr forms::ControlDef kControles[] = {
    {"lblTitulo", -1, Label, {}, {120, 120, 9600, 375}, {{"Caption", "Datos del Declarante"}, {"FontBold", true}, {"FontSize", 12}}},
    {"imgEscudo", -1, Image, {}, {9000, 60, 480, 480}, {{"Stretch", true}}},
    {"Line1", -1, Line, {}, {}, {{"X1", 120}, {"Y1", 555}, {"X2", 9720}, {"Y2", 555}}},
    {"Fra", 1, Frame, {}, {120, 600, 9600, 7200}, {{"Caption", ""}}},
    {"Fra", 2, Frame, {"Fra", 1}, {120, 240, 9360, 1680}, {{"Caption", "Datos del declarante"}}},
    {"Lbl", 0, Label, {"Fra", 2}, {120, 300, 1500, 255}, {{"Caption", "Nif"}}},
    {"txt", 0, TextBoxKind, {"Fra", 2}, {120, 555, 1500, 315}, {{"TabIndex", 0}}},
    {"Lbl", 1, Label, {"Fra", 2}, {1740, 300, 5400, 255}, {{"Caption", "Apellidos y Nombre o Razón Social"}}},
    {"txt", 1, TextBoxKind, {"Fra", 2}, {1740, 555, 5400, 315}, {{"TabIndex", 1}}},
    {"Lbl", 28, Label, {"Fra", 2}, {120, 960, 4200, 255}, {{"Caption", "Cargo"}}},
    {"txt", 28, TextBoxKind, {"Fra", 2}, {120, 1215, 4200, 315}, {{"TabIndex", 2}}},
    {"Lbl", 2, Label, {"Fra", 2}, {4440, 960, 2400, 255}, {{"Caption", "Nif representante legal"}}},
    {"txt", 2, TextBoxKind, {"Fra", 2}, {4440, 1215, 1500, 315}, {{"TabIndex", 3}}},
    {"Lbl", 30, Label, {"Fra", 2}, {6060, 1185, 3240, 435}, {{"Caption", "Indicar solo si el declarante es menor de edad"}}},
    {"Fra", 3, Frame, {"Fra", 1}, {120, 2040, 9360, 1320}, {{"Caption", "Persona de contacto"}}},
    {"Opt", 0, OptionButton, {"Fra", 3}, {120, 240, 3300, 255}, {{"Caption", "Es la misma que tiene el presentador"}, {"TabIndex", 4}}},
    {"Opt", 1, OptionButton, {"Fra", 3}, {3480, 240, 2400, 255}, {{"Caption", "Es el Declarante"}, {"TabIndex", 5}}},
    {"Opt", 2, OptionButton, {"Fra", 3}, {6000, 240, 2400, 255}, {{"Caption", "Es otra persona"}, {"TabIndex", 6}}},
    {"Lbl", 26, Label, {"Fra", 3}, {120, 663, 5400, 255}, {{"Caption", "Apellidos y Nombre"}}},
    {"txt", 26, TextBoxKind, {"Fra", 3}, {120, 918, 5400, 315}, {{"TabIndex", 7}}},
    {"Lbl", 27, Label, {"Fra", 3}, {5640, 663, 1500, 255}, {{"Caption", "Teléfono"}}},
    {"txt", 27, TextBoxKind, {"Fra", 3}, {5640, 918, 1500, 315}, {{"TabIndex", 8}}},
    {"Fra", 4, Frame, {"Fra", 1}, {120, 3480, 9360, 3000}, {{"Caption", "Datos del representante"}}},
    {"Lbl", 13, Label, {"Fra", 4}, {120, 300, 1500, 255}, {{"Caption", "Nif"}}},
    {"txt", 13, TextBoxKind, {"Fra", 4}, {120, 555, 1500, 315}, {{"TabIndex", 9}}},
    {"Lbl", 14, Label, {"Fra", 4}, {1740, 300, 5400, 255}, {{"Caption", "Apellidos y Nombre o Razón Social"}}},
    {"txt", 14, TextBoxKind, {"Fra", 4}, {1740, 555, 5400, 315}, {{"TabIndex", 10}}},
    {"Lbl", 15, Label, {"Fra", 4}, {120, 960, 960, 255}, {{"Caption", "Siglas"}}},
    {"txt", 15, TextBoxKind, {"Fra", 4}, {120, 1215, 600, 315}, {{"TabIndex", 11}}},
    {"cmdL", 2, CommandButton, {"Fra", 4}, {750, 1215, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"Lbl", 16, Label, {"Fra", 4}, {1200, 960, 3600, 255}, {{"Caption", "Vía Pública"}}},
    {"txt", 16, TextBoxKind, {"Fra", 4}, {1200, 1215, 3600, 315}, {{"TabIndex", 12}}},
    {"Lbl", 17, Label, {"Fra", 4}, {4920, 960, 720, 255}, {{"Caption", "Número"}}},
    {"txt", 17, TextBoxKind, {"Fra", 4}, {4920, 1215, 720, 315}, {{"TabIndex", 13}}},
    {"Lbl", 18, Label, {"Fra", 4}, {5760, 960, 600, 255}, {{"Caption", "Letra"}}},
    {"txt", 18, TextBoxKind, {"Fra", 4}, {5760, 1215, 600, 315}, {{"TabIndex", 14}}},
    {"Lbl", 19, Label, {"Fra", 4}, {6480, 960, 840, 255}, {{"Caption", "Escalera"}}},
    {"txt", 19, TextBoxKind, {"Fra", 4}, {6480, 1215, 840, 315}, {{"TabIndex", 15}}},
    {"Lbl", 20, Label, {"Fra", 4}, {7440, 960, 690, 255}, {{"Caption", "Piso"}}},
    {"txt", 20, TextBoxKind, {"Fra", 4}, {7440, 1215, 600, 315}, {{"TabIndex", 16}}},
    {"Lbl", 21, Label, {"Fra", 4}, {8160, 960, 600, 255}, {{"Caption", "Mano"}}},
    {"txt", 21, TextBoxKind, {"Fra", 4}, {8160, 1215, 600, 315}, {{"TabIndex", 17}}},
    {"Lbl", 22, Label, {"Fra", 4}, {120, 1620, 2760, 255}, {{"Caption", "Provincia"}}},
    {"txt", 22, TextBoxKind, {"Fra", 4}, {120, 1875, 2400, 315}, {{"TabIndex", 18}}},
    {"cmdL", 3, CommandButton, {"Fra", 4}, {2550, 1875, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"Lbl", 23, Label, {"Fra", 4}, {2880, 1620, 3000, 255}, {{"Caption", "Municipio"}}},
    {"txt", 23, TextBoxKind, {"Fra", 4}, {2880, 1875, 3000, 315}, {{"TabIndex", 19}}},
    {"Lbl", 24, Label, {"Fra", 4}, {6000, 1620, 1200, 255}, {{"Caption", "Código Postal"}}},
    {"txt", 24, TextBoxKind, {"Fra", 4}, {6000, 1875, 1200, 315}, {{"TabIndex", 20}}},
    {"Lbl", 25, Label, {"Fra", 4}, {7320, 1620, 1500, 255}, {{"Caption", "Teléfono"}}},
    {"txt", 25, TextBoxKind, {"Fra", 4}, {7320, 1875, 1500, 315}, {{"TabIndex", 21}}},
    {"Lbl", 29, Label, {"Fra", 4}, {120, 2280, 4200, 255}, {{"Caption", "Cargo"}}},
    {"txt", 29, TextBoxKind, {"Fra", 4}, {120, 2535, 4200, 315}, {{"TabIndex", 22}}},
    {"cmd", 0, CommandButton, {"Fra", 1}, {6360, 6660, 1500, 405}, {{"Caption", "&Aceptar"}, {"TabIndex", 23}}},
    {"cmd", 1, CommandButton, {"Fra", 1}, {7980, 6660, 1500, 405}, {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 24}}},
};

const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kRepresentante = QStringLiteral("REPRESENTANTE");
const QString kPresentador = QStringLiteral("PRESENTADOR");

// Raises an error when the validator has not been set, so callers can use the reference directly
// inside their traps.
DEKOR_2012_Datos::clsGestorValidar349& Validador()
{
    auto& v = VarGlobal::Instance().objGestorValidar;
    if (!v)
        vb::Raise(vb::errObjectNotSet);
    return *v;
}

} // namespace

const forms::ControlTable F_DECLARANTE::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_DECLARANTE);

F_DECLARANTE::F_DECLARANTE() : DataEntryForm(QStringLiteral("F_DECLARANTE"))
{
    SetCaption(QStringLiteral("Datos del Declarante"));
    SetClientSize(9840, 7920);
    SetMDIChild(true);
    Build(Controles);
    // One handler serves a whole array of controls and receives the index of the one that raised
    // the event.
    On("txt_Change", &F_DECLARANTE::txt_Change);
    On("txt_LostFocus", &F_DECLARANTE::txt_LostFocus);
    On("Opt_Click", &F_DECLARANTE::Opt_Click);
    On("cmd_Click", &F_DECLARANTE::cmd_Click);
    On("cmdL_Click", &F_DECLARANTE::cmdL_Click);
}

// An empty colDatos means a new declarant, and a filled one means an existing declarant to be
// changed. The boxes are filled only if the reads and calculations succeed.
void F_DECLARANTE::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Carga de Pantalla"));
    SetMousePointer(0);
    // Has a trap of its own, so a failure in preparing the screen does not stop the data from
    // being loaded.
    vb::Trap(Componente(), error, [&] { PrepararPantalla(); });
    booActivo = true;
    vb::Trap(Componente(), error, [&] {
        bool correcto = true;
        if (colDatos->IsEmpty()) {
            DEKOR_2012_Datos::clsPresentador presentador;
            correcto = presentador.booObtenerPresentador(*colDatos) &&
                       m_Declarante.booObtenerDeclaranteRepresentante(*colDatos, QString());
            // Set only after both reads succeed, because booGuardar and the NIF lookup depend on
            // it.
            if (correcto)
                booAlta = true;
        } else {
            // The NIF identifies a declarant already stored, so it cannot be edited here.
            DesHabilitar(kDeclarante, QStringLiteral("NIF"));
        }
        if (correcto) {
            vb::CollectionPtr declarante = Registro(*colDatos, kDeclarante);
            vb::CollectionPtr presentador = Registro(*colDatos, kPresentador);
            vb::CollectionPtr representante = Registro(*colDatos, kRepresentante);
            // The calculations complete the records before they are shown, and the && skips the
            // representative if the declarant fails.
            correcto = m_Declarante.booCalcular(declarante, presentador) &&
                       m_Representante.booCalcular(representante);
        }
        if (correcto)
            MostrarPantalla(colDatos);
    });
    // Cleared last, because filling the controls can raise the same flags as the user's typing,
    // and the form must start as unchanged.
    booModificado = false;
    booCambiosDesdeCarga = false;
    SetMousePointer(0);
}

// Shows the declarant as a restored database holds it. It returns false when the NIF is not there
// or a read or calculation fails. A new declarant has nothing stored to read again, so it returns
// true and keeps what was typed.
bool F_DECLARANTE::booMostrarRestaurado()
{
    if (booAlta)
        return true;
    const QString nif = vb::Establecido(Registro(*colDatos, kDeclarante)).ItemText(QStringLiteral("NIF"));
    if (!m_Declarante.booExisteNifDecte(nif))
        return false;
    // Everything is read into a separate collection and colDatos is switched after the last check,
    // so a failure halfway leaves the form's data whole.
    auto datos = vb::Collection::New();
    if (!DEKOR_2012_Datos::clsPresentador().booObtenerPresentador(*datos) ||
        !m_Declarante.booObtenerDeclaranteRepresentante(*datos, nif))
        return false;
    vb::CollectionPtr declarante = Registro(*datos, kDeclarante);
    vb::CollectionPtr presentador = Registro(*datos, kPresentador);
    vb::CollectionPtr representante = Registro(*datos, kRepresentante);
    if (!m_Declarante.booCalcular(declarante, presentador) || !m_Representante.booCalcular(representante))
        return false;
    colDatos = datos;
    MostrarPantalla(colDatos);
    booCambiosDesdeCarga = false;
    return true;
}

// Puts the province and municipality names in the boxes in the current language, going by the
// codes in the records read and not by the text. Nothing is done when there is no representative.
void F_DECLARANTE::NombrarEnIdioma(const vb::Collection& p_colLeidos)
{
    const vb::CollectionPtr representante = Registro(p_colLeidos, kRepresentante);
    if (!representante)
        return;
    const QString campo = strIdioma == QLatin1String("E") ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
    // The entry of the code in the list, in the box; a name the list does not know stays as typed.
    const auto nombrar = [&](const QString& p_strLista, int32_t p_lngCodigo, int Index) {
        // Code 0 is what LeerPantalla stores for a name it could not find, so the typed text is
        // left alone.
        if (p_lngCodigo == 0)
            return;
        for (const QVariant& v : *Lista(p_strLista)) {
            const vb::CollectionPtr entrada = vb::ToCollection(v);
            if (entrada && vb::CLng(entrada->Item(QStringLiteral("CODIGO"))) == p_lngCodigo) {
                txt(Index).SetText(entrada->ItemText(campo));
                return;
            }
        }
    };
    const int32_t provincia = vb::CLng(representante->Item(QStringLiteral("COD_PRO")));
    nombrar(QStringLiteral("PROVINCIAS"), provincia, 22);
    // Only the municipalities of the administration's own province are listed.
    if (provincia == 48)
        nombrar(QStringLiteral("MUNICIPIOS"), vb::CLng(representante->Item(QStringLiteral("COD_MUN"))), 23);
}

void F_DECLARANTE::Form_Resize()
{
    vb::Trap(Componente(), QStringLiteral("Carga..."), [&] {
        auto& marco = CtlAs<forms::Frame>(QStringLiteral("Fra"), 1);
        // With a client area of 9840 by 7920 and a frame of 9600 by 7200, the left is 240 / 2 =
        // 120. The top would be 720 / 2 - 150 = 210, which is above the design's 600, so 600 is
        // used.
        marco.SetLeft((ScaleWidth() - marco.Width()) / 2);
        // Centred, but never above its design's place: the heading and its rule stay clear.
        marco.SetTop(std::max(forms::DesignRect(Controles, "Fra", 1).Top, (ScaleHeight() - marco.Height()) / 2 - 150));
    });
}

void F_DECLARANTE::Form_Unload(int&)
{
    // Tells a caller that waits on this flag that the window has finished.
    booActivo = false;
}

// Maps TIPO_CON to the option buttons: P to the first, D to the second, and an empty or different
// value, or a missing declarant, to the third. Selecting an option can run Opt_Click, which clears
// contact boxes unless booCargando is true.
void F_DECLARANTE::MostrarOpciones(vb::Collection& p_colDatos)
{
    vb::CollectionPtr declarante = Registro(p_colDatos, kDeclarante);
    const QString tipo = declarante ? declarante->ItemText(QStringLiteral("TIPO_CON")).trimmed() : QString();
    if (tipo == QLatin1String("P"))
        Opt(0).SetValue(true);
    else if (tipo == QLatin1String("D"))
        Opt(1).SetValue(true);
    else
        Opt(2).SetValue(true);
}

// Builds new declarant and representative records from the screen and adds them to p_colDatos,
// which must not hold those two keys yet. The presenter comes from colDatos, since it is not typed
// on this form.
void F_DECLARANTE::LeerPantalla(vb::CollectionPtr p_colDatos)
{
    SetMousePointer(11);
    vb::Trap(Componente(), QStringLiteral("PAN->MEM"), [&] {
        vb::CollectionPtr declarante, representante;
        m_Declarante.booNUEVO(declarante);
        m_Representante.booNUEVO(representante);
        p_colDatos->Add(vb::ToVariant(declarante), kDeclarante);
        p_colDatos->Add(vb::ToVariant(representante), kRepresentante);
        // Fills the records just added. The lines below work through the local pointers, so they
        // count on p_colDatos holding those same records and on this call coming first.
        booPAN_MEM(*p_colDatos);
        declarante->SetItem(QStringLiteral("NIF_REPR"), representante->Item(QStringLiteral("NIF")));
        // With the third option the text stays empty, which MostrarOpciones turns back into that
        // same option.
        QString tipo;
        if (Opt(0).Value())
            tipo = QStringLiteral("P");
        else if (Opt(1).Value())
            tipo = QStringLiteral("D");
        declarante->SetItem(QStringLiteral("TIPO_CON"), tipo);
        vb::CollectionPtr presentador = Registro(*colDatos, kPresentador);
        m_Declarante.booCalcular(declarante, presentador);
        bool encontrada = false;
        int32_t provincia = 0;
        Validador().booValidarProvincia(*Lista(QStringLiteral("PROVINCIAS")),
                                        representante->ItemText(QStringLiteral("PRO")), encontrada, strIdioma, provincia);
        // An unknown province becomes 0, so the record does not carry a code that disagrees with
        // the name.
        if (!encontrada)
            provincia = 0;
        representante->SetItem(QStringLiteral("COD_PRO"), provincia);
        int32_t municipio = 0;
        // Comes after the province because its code is one of the inputs of the search for the
        // municipality.
        Validador().booValidarMunicipio(*Lista(QStringLiteral("MUNICIPIOS")),
                                        representante->ItemText(QStringLiteral("MUN")), provincia, encontrada,
                                        strIdioma, municipio);
        if (!encontrada)
            municipio = 0;
        representante->SetItem(QStringLiteral("COD_MUN"), municipio);
        m_Declarante.booCalcular(declarante, presentador);
    });
    SetMousePointer(0);
}

// The two strings go by address, so the check can write into the caller's variables.
bool F_DECLARANTE::booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad)
{
    return m_Declarante.booVALIDAR(p_colDatos, strIdioma, &p_strObjeto, &p_strPropiedad, true);
}

// Uses booExistePersonaD and booExistePersonaR as the NIF boxes left them, so those lookups must
// have run before the save.
bool F_DECLARANTE::booGuardar(vb::Collection& p_colDatos)
{
    return m_Declarante.booGuardarDeclaranteRepresentante(p_colDatos, booAlta, booExistePersonaD, booExistePersonaR,
                                                          strIdioma);
}

// Boxes 0 and 13 hold the NIF of the declarant and of the representative. The flags raised here
// make the lookup run once after a change, not each time the user passes through the box.
void F_DECLARANTE::CambioClave(int Index)
{
    if (Index == 0)
        booNifModificado = true;
    else if (Index == 13)
        booNifReprModificado = true;
}

// Checks the box being left and then refreshes the form, whichever box it was. Each check has its
// own trap, so a failure still reaches Refrescar and the reset of the mouse pointer.
void F_DECLARANTE::txt_LostFocus(int Index)
{
    const vb::ErrorHandler error(QStringLiteral("txt_LostFocus"));
    SetMousePointer(11);
    switch (Index) {
    case 0:
        vb::Trap(Componente(), error, [&] { SalirNifDeclarante(); });
        // Cleared even if the lookup failed or the user declined, so the question does not come
        // back until the NIF changes again.
        booNifModificado = false;
        break;
    case 2:
        // This NIF is put in its normal form, but no stored person is looked up for it.
        vb::Trap(Componente(), error, [&] { NormalizarNif(2); });
        break;
    case 13:
        vb::Trap(Componente(), error, [&] { SalirNifRepresentante(); });
        booNifReprModificado = false;
        break;
    case 15:
        vb::Trap(Componente(), error, [&] {
            const QString siglas = txt(15).Text();
            // An empty box is accepted; text that is not in the list opens the list so the user
            // can choose.
            if (!siglas.isEmpty() && !Validador().booValidarSiglas(*Lista(QStringLiteral("SIGLAS")), siglas))
                cmdL_Click(2);
        });
        break;
    case 17:
        vb::Trap(Componente(), error, [&] {
            // Val reads the number at the start of the text, so "12B" gives 12 and stays, while
            // "0" or "abc" gives 0 and the box is emptied.
            if (vb::Val(txt(17).Text()) == 0)
                txt(17).SetText(QString());
        });
        break;
    case 22:
        vb::Trap(Componente(), error, [&] {
            QString provincia = txt(22).Text();
            // Leaves just this block, so the refresh at the end of the handler still runs.
            if (provincia.isEmpty())
                return;
            // The old name must be replaced before the search, which then works with the name put
            // in its place. The match is exact, capitals included.
            if (provincia == QLatin1String("VESTRAL"))
                provincia = QStringLiteral("OSTELIA");
            Validador().booRecuperarRestoProvincia(*Lista(QStringLiteral("PROVINCIAS")), provincia, strIdioma);
            // The search changes the variable itself: a name it knows comes back into the box, and
            // an empty result clears the box and opens the list.
            txt(22).SetText(provincia);
            if (provincia.isEmpty())
                cmdL_Click(3);
        });
        break;
    case 24:
        vb::Trap(Componente(), error,
                 [&] { txt(24).SetText(DEKOR_MAIN::strFormatearCodigoPostal(txt(24).Text().trimmed())); });
        break;
    default:
        break;
    }
    vb::Trap(Componente(), error, [&] { Refrescar(); });
    SetMousePointer(0);
}

// Puts the NIF in its normal form first, whatever happens next. The lookup goes on only for a new
// declarant whose NIF has changed. If the person exists and the user agrees, the stored data fill
// the screen.
void F_DECLARANTE::SalirNifDeclarante()
{
    const QString nif = NormalizarNif(0);
    if (!booNifModificado || !booAlta)
        return;
    auto cargados = vb::Collection::New();
    // From here both names refer to the same collection, so what is read below becomes the form's
    // data even when a later test returns before the screen is redrawn.
    colDatos = cargados;
    DEKOR_2012_Datos::clsPresentador presentador;
    if (!presentador.booObtenerPresentador(*cargados) ||
        !m_Declarante.booObtenerDeclaranteRepresentante(*cargados, nif))
        return;
    booExistePersonaD = DEKOR_MAIN::booExistePersona(nif);
    // The question is asked only if the person exists, since the || stops at the first test that
    // holds.
    if (!booExistePersonaD || !booPreguntarPersona(kDeclarante))
        return;
    vb::CollectionPtr declarante = Registro(*cargados, kDeclarante);
    vb::CollectionPtr cargadoPresentador = Registro(*cargados, kPresentador);
    m_Declarante.booCalcular(declarante, cargadoPresentador);
    MostrarPantalla(cargados);
    // The screen now shows the data of this NIF, so the box is locked to keep the two together.
    DesHabilitar(kDeclarante, QStringLiteral("NIF"));
}

// Brings in the stored representative without losing the rest of the screen. The boxes are read
// into a new collection, the representative in it is replaced by the stored one, and the result is
// shown.
void F_DECLARANTE::SalirNifRepresentante()
{
    const QString nif = NormalizarNif(13);
    if (!booNifReprModificado)
        return;
    booExistePersonaR = DEKOR_MAIN::booExistePersona(nif);
    if (!booExistePersonaR || !booPreguntarPersona(kDeclarante))
        return;
    auto leidos = vb::Collection::New();
    LeerPantalla(leidos);
    Registro(*leidos, kDeclarante)->SetItem(QStringLiteral("NIF_REPR"), nif);
    // Takes out the record built from the boxes, leaving its key free for the representative that
    // the next call obtains.
    leidos->Remove(kRepresentante);
    if (m_Representante.booObtenerRepresentanteDec(*leidos))
        MostrarLeido(leidos);
}

// Ignores clicks raised while the form is loading, which would otherwise wipe the contact data
// just shown and mark the form as changed.
void F_DECLARANTE::Opt_Click(int Index)
{
    SetMousePointer(11);
    if (!booCargando) {
        vb::IgnoreErrors([&] {
            // Another person needs a new name and telephone, so both boxes are cleared. For the
            // declarant only the telephone is cleared, and for the presenter neither is touched
            // here.
            if (Index == 2) {
                txt(26).SetText(QString());
                txt(27).SetText(QString());
            } else if (Index == 1) {
                txt(27).SetText(QString());
            }
        });
        booModificado = true;
        booCambiosDesdeCarga = true;
        vb::IgnoreErrors([&] { Refrescar(); });
    }
    SetMousePointer(0);
}

// Serves the "..." buttons and also txt_LostFocus, which calls it when the street abbreviation or
// the province is not recognised. Index 2 is the list for box 15 and index 3 the one for box 22.
void F_DECLARANTE::cmdL_Click(int Index)
{
    vb::Trap(Componente(), QStringLiteral("CMDL_Clik"), [&] {
        if (Index == 2)
            AbrirLista(33, QStringLiteral("SIGLAS"), kRepresentante, QStringLiteral("SIG"), false, false);
        else if (Index == 3)
            AbrirLista(34, QStringLiteral("PROVINCIAS"), kRepresentante, QStringLiteral("PRO"), true, false);
    });
}

} // namespace DEKOR_2012_EntradaDatos
