/*
 * Runs the data-entry form for the person who presents a declaration and that person's
 * representative. The two travel as separate records in one collection, under the keys PRESENTADOR
 * and REPRESENTANTE: loading calculates both and shows them, and LeerPantalla turns the controls
 * back into records for validating and saving. Leaving a box tidies its content, opens a pick list
 * when a street type or province is not recognised, or offers to fill the screen from a stored
 * person when a NIF has changed. The existence flags set on leaving a NIF box and in LeerPantalla
 * feed booGuardar, so the screen must be read before it is saved.
 */
#include "EntradaDatos/F_PRESENTADOR.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "Datos/clsGestorValidar349.h"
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
constexpr forms::ControlKind TextBoxKind = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// Indexes carry meaning for the handlers: txt 0 to 12 belong to the presenter, and adding 13 gives
// the representative's box for the same field, so 9 and 22 are both provinces. Boxes 26 to 29 fall
// outside that pairing: contact name, contact telephone and the two positions held. Buttons cmdL 0
// and 1 serve the presenter, 2 and 3 the representative. Renumbering a row means changing the
// handlers as well.
constexpr forms::ControlDef kControles[] = {
    {"lblTitulo", -1, Label, {}, {120, 120, 9600, 375}, {{"Caption", "Datos del Presentador"}, {"FontBold", true}, {"FontSize", 12}}},
    {"imgEscudo", -1, Image, {}, {9000, 60, 480, 480}, {{"Stretch", true}}},
    {"Line1", -1, Line, {}, {}, {{"X1", 120}, {"Y1", 555}, {"X2", 9720}, {"Y2", 555}}},
    {"Fra", 1, Frame, {}, {120, 600, 9600, 8520}, {{"Caption", ""}}},
    {"Fra", 2, Frame, {"Fra", 1}, {120, 240, 9360, 3000}, {{"Caption", "Datos del presentador"}}},
    {"Lbl", 0, Label, {"Fra", 2}, {120, 300, 1500, 255}, {{"Caption", "Nif"}}},
    {"txt", 0, TextBoxKind, {"Fra", 2}, {120, 555, 1500, 315}, {{"TabIndex", 0}}},
    {"Lbl", 1, Label, {"Fra", 2}, {1740, 300, 5400, 255}, {{"Caption", "Apellidos y Nombre o Razón Social"}}},
    {"txt", 1, TextBoxKind, {"Fra", 2}, {1740, 555, 5400, 315}, {{"TabIndex", 1}}},
    {"Lbl", 2, Label, {"Fra", 2}, {120, 960, 960, 255}, {{"Caption", "Siglas"}}},
    {"txt", 2, TextBoxKind, {"Fra", 2}, {120, 1215, 600, 315}, {{"TabIndex", 2}}},
    {"cmdL", 0, CommandButton, {"Fra", 2}, {750, 1215, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"Lbl", 3, Label, {"Fra", 2}, {1200, 960, 3600, 255}, {{"Caption", "Vía Pública"}}},
    {"txt", 3, TextBoxKind, {"Fra", 2}, {1200, 1215, 3600, 315}, {{"TabIndex", 3}}},
    {"Lbl", 4, Label, {"Fra", 2}, {4920, 960, 720, 255}, {{"Caption", "Número"}}},
    {"txt", 4, TextBoxKind, {"Fra", 2}, {4920, 1215, 720, 315}, {{"TabIndex", 4}}},
    {"Lbl", 5, Label, {"Fra", 2}, {5760, 960, 600, 255}, {{"Caption", "Letra"}}},
    {"txt", 5, TextBoxKind, {"Fra", 2}, {5760, 1215, 600, 315}, {{"TabIndex", 5}}},
    {"Lbl", 6, Label, {"Fra", 2}, {6480, 960, 840, 255}, {{"Caption", "Escalera"}}},
    {"txt", 6, TextBoxKind, {"Fra", 2}, {6480, 1215, 840, 315}, {{"TabIndex", 6}}},
    {"Lbl", 7, Label, {"Fra", 2}, {7440, 960, 690, 255}, {{"Caption", "Piso"}}},
    {"txt", 7, TextBoxKind, {"Fra", 2}, {7440, 1215, 600, 315}, {{"TabIndex", 7}}},
    {"Lbl", 8, Label, {"Fra", 2}, {8160, 960, 600, 255}, {{"Caption", "Mano"}}},
    {"txt", 8, TextBoxKind, {"Fra", 2}, {8160, 1215, 600, 315}, {{"TabIndex", 8}}},
    {"Lbl", 9, Label, {"Fra", 2}, {120, 1620, 2760, 255}, {{"Caption", "Provincia"}}},
    {"txt", 9, TextBoxKind, {"Fra", 2}, {120, 1875, 2400, 315}, {{"TabIndex", 9}}},
    {"cmdL", 1, CommandButton, {"Fra", 2}, {2550, 1875, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"Lbl", 10, Label, {"Fra", 2}, {2880, 1620, 3000, 255}, {{"Caption", "Municipio"}}},
    {"txt", 10, TextBoxKind, {"Fra", 2}, {2880, 1875, 3000, 315}, {{"TabIndex", 10}}},
    {"Lbl", 11, Label, {"Fra", 2}, {6000, 1620, 1200, 255}, {{"Caption", "Código Postal"}}},
    {"txt", 11, TextBoxKind, {"Fra", 2}, {6000, 1875, 1200, 315}, {{"TabIndex", 11}}},
    {"Lbl", 12, Label, {"Fra", 2}, {7320, 1620, 1500, 255}, {{"Caption", "Teléfono"}}},
    {"txt", 12, TextBoxKind, {"Fra", 2}, {7320, 1875, 1500, 315}, {{"TabIndex", 12}}},
    {"Lbl", 28, Label, {"Fra", 2}, {120, 2280, 4200, 255}, {{"Caption", "Cargo"}}},
    {"txt", 28, TextBoxKind, {"Fra", 2}, {120, 2535, 4200, 315}, {{"TabIndex", 13}}},
    {"Fra", 3, Frame, {"Fra", 1}, {120, 3360, 9360, 1320}, {{"Caption", "Persona de contacto"}}},
    {"Opt", 0, OptionButton, {"Fra", 3}, {120, 240, 3300, 255}, {{"Caption", "Es la misma que el presentador"}, {"TabIndex", 14}}},
    {"Opt", 1, OptionButton, {"Fra", 3}, {3480, 240, 2400, 255}, {{"Caption", "Es otra persona"}, {"TabIndex", 15}}},
    {"Lbl", 26, Label, {"Fra", 3}, {120, 663, 5400, 255}, {{"Caption", "Apellidos y Nombre"}}},
    {"txt", 26, TextBoxKind, {"Fra", 3}, {120, 918, 5400, 315}, {{"TabIndex", 16}}},
    {"Lbl", 27, Label, {"Fra", 3}, {5640, 663, 1500, 255}, {{"Caption", "Teléfono"}}},
    {"txt", 27, TextBoxKind, {"Fra", 3}, {5640, 918, 1500, 315}, {{"TabIndex", 17}}},
    {"Fra", 4, Frame, {"Fra", 1}, {120, 4800, 9360, 3000}, {{"Caption", "Datos del representante"}}},
    {"Lbl", 13, Label, {"Fra", 4}, {120, 300, 1500, 255}, {{"Caption", "Nif"}}},
    {"txt", 13, TextBoxKind, {"Fra", 4}, {120, 555, 1500, 315}, {{"TabIndex", 18}}},
    {"Lbl", 14, Label, {"Fra", 4}, {1740, 300, 5400, 255}, {{"Caption", "Apellidos y Nombre o Razón Social"}}},
    {"txt", 14, TextBoxKind, {"Fra", 4}, {1740, 555, 5400, 315}, {{"TabIndex", 19}}},
    {"Lbl", 15, Label, {"Fra", 4}, {120, 960, 960, 255}, {{"Caption", "Siglas"}}},
    {"txt", 15, TextBoxKind, {"Fra", 4}, {120, 1215, 600, 315}, {{"TabIndex", 20}}},
    {"cmdL", 2, CommandButton, {"Fra", 4}, {750, 1215, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"Lbl", 16, Label, {"Fra", 4}, {1200, 960, 3600, 255}, {{"Caption", "Vía Pública"}}},
    {"txt", 16, TextBoxKind, {"Fra", 4}, {1200, 1215, 3600, 315}, {{"TabIndex", 21}}},
    {"Lbl", 17, Label, {"Fra", 4}, {4920, 960, 720, 255}, {{"Caption", "Número"}}},
    {"txt", 17, TextBoxKind, {"Fra", 4}, {4920, 1215, 720, 315}, {{"TabIndex", 22}}},
    {"Lbl", 18, Label, {"Fra", 4}, {5760, 960, 600, 255}, {{"Caption", "Letra"}}},
    {"txt", 18, TextBoxKind, {"Fra", 4}, {5760, 1215, 600, 315}, {{"TabIndex", 23}}},
    {"Lbl", 19, Label, {"Fra", 4}, {6480, 960, 840, 255}, {{"Caption", "Escalera"}}},
    {"txt", 19, TextBoxKind, {"Fra", 4}, {6480, 1215, 840, 315}, {{"TabIndex", 24}}},
    {"Lbl", 20, Label, {"Fra", 4}, {7440, 960, 690, 255}, {{"Caption", "Piso"}}},
    {"txt", 20, TextBoxKind, {"Fra", 4}, {7440, 1215, 600, 315}, {{"TabIndex", 25}}},
    {"Lbl", 21, Label, {"Fra", 4}, {8160, 960, 600, 255}, {{"Caption", "Mano"}}},
    {"txt", 21, TextBoxKind, {"Fra", 4}, {8160, 1215, 600, 315}, {{"TabIndex", 26}}},
    {"Lbl", 22, Label, {"Fra", 4}, {120, 1620, 2760, 255}, {{"Caption", "Provincia"}}},
    {"txt", 22, TextBoxKind, {"Fra", 4}, {120, 1875, 2400, 315}, {{"TabIndex", 27}}},
    {"cmdL", 3, CommandButton, {"Fra", 4}, {2550, 1875, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"Lbl", 23, Label, {"Fra", 4}, {2880, 1620, 3000, 255}, {{"Caption", "Municipio"}}},
    {"txt", 23, TextBoxKind, {"Fra", 4}, {2880, 1875, 3000, 315}, {{"TabIndex", 28}}},
    {"Lbl", 24, Label, {"Fra", 4}, {6000, 1620, 1200, 255}, {{"Caption", "Código Postal"}}},
    {"txt", 24, TextBoxKind, {"Fra", 4}, {6000, 1875, 1200, 315}, {{"TabIndex", 29}}},
    {"Lbl", 25, Label, {"Fra", 4}, {7320, 1620, 1500, 255}, {{"Caption", "Teléfono"}}},
    {"txt", 25, TextBoxKind, {"Fra", 4}, {7320, 1875, 1500, 315}, {{"TabIndex", 30}}},
    {"Lbl", 29, Label, {"Fra", 4}, {120, 2280, 4200, 255}, {{"Caption", "Cargo"}}},
    {"txt", 29, TextBoxKind, {"Fra", 4}, {120, 2535, 4200, 315}, {{"TabIndex", 31}}},
    {"cmd", 0, CommandButton, {"Fra", 1}, {6360, 7980, 1500, 405}, {{"Caption", "&Aceptar"}, {"TabIndex", 32}}},
    {"cmd", 1, CommandButton, {"Fra", 1}, {7980, 7980, 1500, 405}, {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 33}}},
};

// Keys of the two records within the data collection; the same texts name the target object when a
// pick list is opened.
const QString kPresentador = QStringLiteral("PRESENTADOR");
const QString kRepresentante = QStringLiteral("REPRESENTANTE");

// Gives access to the application-wide validator held in VarGlobal. A null one raises a runtime
// error here, so callers can use the reference without testing it.
DEKOR_2012_Datos::clsGestorValidar349& Validador()
{
    auto& v = VarGlobal::Instance().objGestorValidar;
    if (!v)
        vb::Raise(vb::errObjectNotSet);
    return *v;
}

// The box of the street number, province, postal code and street type of the presenter (base 0)
// and of the representative (base 13).
constexpr int kSiglas = 2, kNumero = 4, kProvincia = 9, kCodigoPostal = 11;

} // namespace

const forms::ControlTable F_PRESENTADOR::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_PRESENTADOR);

F_PRESENTADOR::F_PRESENTADOR() : DataEntryForm(QStringLiteral("F_PRESENTADOR"))
{
    SetCaption(QStringLiteral("Datos del Presentador"));
    // Room for the outer frame plus a margin of 120: 120 + 9600 + 120 = 9840 wide and 600 + 8520 +
    // 120 = 9240 high. Resizing that frame means changing these figures too.
    SetClientSize(9840, 9240);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    On("txt_Change", &F_PRESENTADOR::txt_Change);
    On("txt_LostFocus", &F_PRESENTADOR::txt_LostFocus);
    On("Opt_Click", &F_PRESENTADOR::Opt_Click);
    On("cmd_Click", &F_PRESENTADOR::cmd_Click);
    On("cmdL_Click", &F_PRESENTADOR::cmdL_Click);
}

// Prepares the controls, then fills them from colDatos. An empty collection is loaded from storage
// and puts the form in creation mode, whether or not that load succeeds; a filled one is treated
// as an edit.
void F_PRESENTADOR::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Carga de Pantalla"));
    vb::Trap(Componente(), error, [&] { PrepararPantalla(); });
    vb::Trap(Componente(), error, [&] {
        bool correcto = true;
        if (colDatos->IsEmpty()) {
            // No stored presenter: the load fails silently and the form opens empty.
            correcto = m_Presentador.booObtenerPresentadorRepresentante(*colDatos);
            booAlta = true;
        } else {
            // Keeps the NIF the form was opened with, because the user may overtype it; booGuardar
            // needs the old value as well as the new data.
            strNifAnt = strNif;
        }
        if (!correcto)
            return;
        vb::CollectionPtr presentador = Registro(*colDatos, kPresentador);
        vb::CollectionPtr representante = Registro(*colDatos, kRepresentante);
        // The representative is calculated only after the presenter succeeds, and the screen is
        // filled only when both do.
        if (m_Presentador.booCalcular(presentador) && m_Representante.booCalcular(representante))
            MostrarPantalla(colDatos);
    });
    // Cleared last, so that nothing set while loading counts as a change made by the user.
    booModificado = false;
    booCambiosDesdeCarga = false;
}

// Chooses the contact option from TIPO_CON, ignoring case: P or D selects the first, O or an empty
// value the second, and anything else neither. A collection with no presenter record counts as
// empty. LeerPantalla writes back only P or an empty text, so a stored D comes back as P once the
// screen is read.
void F_PRESENTADOR::MostrarOpciones(vb::Collection& p_colDatos)
{
    vb::CollectionPtr presentador = Registro(p_colDatos, kPresentador);
    const QString tipo = presentador ? presentador->ItemText(QStringLiteral("TIPO_CON")).toUpper() : QString();
    if (tipo == QLatin1String("P") || tipo == QLatin1String("D"))
        Opt(0).SetValue(true);
    else if (tipo == QLatin1String("O") || tipo.isEmpty())
        Opt(1).SetValue(true);
    else {
        Opt(0).SetValue(false);
        Opt(1).SetValue(false);
    }
}

// Adds province and municipality codes to an address record from their names, and formats its
// postal code. The province goes first because its code is an input to the municipality search.
void F_PRESENTADOR::CodificarDireccion(vb::Collection& p_Registro)
{
    bool encontrada = false;
    int32_t provincia = 0;
    Validador().booValidarProvincia(*Lista(QStringLiteral("PROVINCIAS")), p_Registro.ItemText(QStringLiteral("PRO")),
                                    encontrada, strIdioma, provincia);
    // Zero stands for an unrecognised province, and the municipality is then looked up with
    // province 0.
    if (!encontrada)
        provincia = 0;
    p_Registro.SetItem(QStringLiteral("COD_PRO"), provincia);
    int32_t municipio = 0;
    Validador().booValidarMunicipio(*Lista(QStringLiteral("MUNICIPIOS")), p_Registro.ItemText(QStringLiteral("MUN")),
                                    provincia, encontrada, strIdioma, municipio);
    if (!encontrada)
        municipio = 0;
    p_Registro.SetItem(QStringLiteral("COD_MUN"), municipio);
    p_Registro.SetItem(QStringLiteral("CPO"),
                       DEKOR_MAIN::strFormatearCodigoPostal(p_Registro.ItemText(QStringLiteral("CPO"))));
}

// Fills the caller's collection with two new records read from the controls, and refreshes the
// existence flags on the way. An error abandons the remaining steps, so the records may be left
// only partly completed.
void F_PRESENTADOR::LeerPantalla(vb::CollectionPtr p_colDatos)
{
    // A failure of the copy or of the presenter's calculation is not reported: Accept then
    // validates what was read.
    vb::IgnoreErrors([&] {
        vb::CollectionPtr presentador, representante;
        m_Presentador.booNUEVO(presentador);
        m_Representante.booNUEVO(representante);
        // Both records are added before the screen is copied, since booPAN_MEM receives just the
        // collection; the local pointers are then used to complete the same records.
        p_colDatos->Add(vb::ToVariant(presentador), kPresentador);
        p_colDatos->Add(vb::ToVariant(representante), kRepresentante);
        if (!booPAN_MEM(*p_colDatos))
            return;
        // Links the two records: the presenter carries the representative's NIF.
        presentador->SetItem(QStringLiteral("NIF_REPR"), representante->Item(QStringLiteral("NIF")));
        presentador->SetItem(QStringLiteral("TIPO"), kPresentador);
        QString nif = presentador->ItemText(QStringLiteral("NIF"));
        presentador->SetItem(QStringLiteral("NOM"),
                             DEKOR_MAIN::strNormalizarNombre(presentador->ItemText(QStringLiteral("NOM")), nif));
        booExistePersonaP = DEKOR_MAIN::booExistePersona(nif);
        QString nifRepresentante = presentador->ItemText(QStringLiteral("NIF_REPR"));
        representante->SetItem(QStringLiteral("NOM"), DEKOR_MAIN::strNormalizarNombre(
                                                           representante->ItemText(QStringLiteral("NOM")), nifRepresentante));
        const QString nifR = representante->ItemText(QStringLiteral("NIF"));
        // In creation mode with no previous NIF, the representative's flag is only ever raised
        // here, when both NIFs are equal and not blank; otherwise it keeps the value from leaving
        // the representative's NIF box. In the other cases it is looked up again.
        if (strNifAnt.isEmpty() && booAlta) {
            if (!nif.trimmed().isEmpty() && nif.trimmed() == nifR.trimmed())
                booExistePersonaR = true;
        } else {
            booExistePersonaR = DEKOR_MAIN::booExistePersona(nifR);
        }
        presentador->SetItem(QStringLiteral("TIPO_CON"), Opt(0).Value() ? QStringLiteral("P") : QString());
        bool calculado = m_Presentador.booCalcular(presentador);
        // Codes of the presenter's address; the representative's too unless the calculation failed.
        CodificarDireccion(*presentador);
        if (calculado)
            CodificarDireccion(*representante);
    });
}

// Validates both records through the presenter's object, which gets the addresses of the two
// output texts.
bool F_PRESENTADOR::booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad)
{
    return m_Presentador.booVALIDAR(p_colDatos, strIdioma, &p_strObjeto, &p_strPropiedad, true);
}

// A single call stores both people. It depends on strNifAnt and booAlta from the load and on the
// existence flags from the last reading of the screen.
bool F_PRESENTADOR::booGuardar(vb::Collection& p_colDatos)
{
    return m_Presentador.booGuardarPresentadorRepresentante(p_colDatos, strNifAnt, booAlta, booExistePersonaP,
                                                            booExistePersonaR, strIdioma);
}

// Notes that one of the two NIF boxes was edited, so that leaving it triggers the search for a
// stored person; other indexes are ignored.
void F_PRESENTADOR::CambioClave(int Index)
{
    if (Index == 0)
        booNifModificado = true;
    else if (Index == 13)
        booNifReprModificado = true;
}

void F_PRESENTADOR::txt_LostFocus(int Index)
{
    const vb::ErrorHandler error(QStringLiteral("Txt_losFocus"));
    // Reduces both address blocks to one set of field numbers. Index 22 gives base 13 and field 9,
    // the province; index 9 gives base 0 and the same field.
    const int base = Index >= 13 ? 13 : 0;
    const int campo = Index - base;
    vb::Trap(Componente(), error, [&] {
        if (Index == 0) {
            SalirNifPresentador();
        } else if (Index == 13) {
            SalirNifRepresentante();
        } else if (Index <= 25 && campo == kSiglas) {
            const QString siglas = txt(Index).Text();
            // An empty street type is accepted; an unknown one opens the list of the block the box
            // belongs to.
            if (!siglas.isEmpty() && !Validador().booValidarSiglas(*Lista(QStringLiteral("SIGLAS")), siglas))
                cmdL_Click(base == 0 ? 0 : 2);
        } else if (Index <= 25 && campo == kNumero) {
            // Val reads leading digits, so "12B" gives 12 and stays, while "0" or "abc" gives 0
            // and the box is emptied.
            if (vb::Val(txt(Index).Text()) == 0)
                txt(Index).SetText(QString());
        } else if (Index <= 25 && campo == kProvincia) {
            QString provincia = txt(Index).Text();
            // Leaves only the lambda: the steps after the trap still run.
            if (provincia.isEmpty())
                return;
            if (provincia == QLatin1String("VESTRAL"))
                provincia = QStringLiteral("OSTELIA");
            // The text goes in as typed and is replaced by the look-up's result. If it comes back
            // empty, the box is cleared and the province list opens, button 1 for the presenter or
            // 3 for the representative.
            Validador().booRecuperarRestoProvincia(*Lista(QStringLiteral("PROVINCIAS")), provincia, strIdioma);
            txt(Index).SetText(provincia);
            if (provincia.isEmpty())
                cmdL_Click(base == 0 ? 1 : 3);
        } else if (Index <= 25 && campo == kCodigoPostal) {
            txt(Index).SetText(DEKOR_MAIN::strFormatearCodigoPostal(txt(Index).Text().trimmed()));
        }
    });
    // Cleared outside the trap and after SalirNifPresentador has used it, so passing through the
    // box again without editing does not repeat the question.
    if (Index == 0)
        booNifModificado = false;
    vb::Trap(Componente(), error, [&] { Refrescar(); });
}

// Offers to take over a stored person when the presenter's NIF has changed. The NIF is normalised
// on every exit, but the search and the question need an edit.
void F_PRESENTADOR::SalirNifPresentador()
{
    const QString nif = NormalizarNif(0);
    if (!booNifModificado)
        return;
    booExistePersonaP = DEKOR_MAIN::booExistePersona(nif);
    if (!booExistePersonaP || !booPreguntarPersona(kPresentador))
        return;
    // Reads the whole screen first, so what was typed for the representative is still there when
    // the collection is shown again.
    auto leidos = vb::Collection::New();
    LeerPantalla(leidos);
    vb::CollectionPtr leido = Registro(*leidos, kPresentador);
    // These four values belong to this presentation rather than to the stored person, so they are
    // kept aside and put back into the record that replaces the one read.
    const QVariant tipoCon = leido->Item(QStringLiteral("TIPO_CON"));
    const QVariant nomContacto = leido->Item(QStringLiteral("NOM_CONTACTO"));
    const QVariant telContacto = leido->Item(QStringLiteral("TEL_CONTACTO"));
    const QVariant nifRepr = leido->Item(QStringLiteral("NIF_REPR"));
    // The stored person's name, address and telephone, in a presenter's record: the screen binds the
    // presenter's properties, which a declarant's record lacks.
    vb::CollectionPtr tomado;
    // Failing here leaves the screen as the user had it, because nothing has been shown yet.
    if (!m_Presentador.booObtenerPersona(tomado, nif))
        return;
    // The old record must go first: a collection does not accept a second item under the same key.
    leidos->Remove(kPresentador);
    leidos->Add(vb::ToVariant(tomado), kPresentador);
    tomado->SetItem(QStringLiteral("TIPO_CON"), tipoCon);
    tomado->SetItem(QStringLiteral("NOM_CONTACTO"), nomContacto);
    tomado->SetItem(QStringLiteral("TEL_CONTACTO"), telContacto);
    tomado->SetItem(QStringLiteral("NIF_REPR"), nifRepr);
    if (m_Presentador.booCalcular(tomado))
        MostrarLeido(leidos);
}

// Does for the representative what SalirNifPresentador does for the presenter, keeping the
// presenter's typed data by reading the screen first.
void F_PRESENTADOR::SalirNifRepresentante()
{
    const QString nif = NormalizarNif(13);
    if (!booNifReprModificado)
        return;
    if (DEKOR_MAIN::booExistePersona(nif) && booPreguntarPersona(kPresentador)) {
        auto leidos = vb::Collection::New();
        LeerPantalla(leidos);
        // Leaves only the presenter's record, whose NIF_REPR already holds the new NIF, for the
        // representative to be obtained from.
        leidos->Remove(kRepresentante);
        if (m_Representante.booObtenerRepresentantePre(*leidos))
            MostrarLeido(leidos);
    }
    // Looked up after any reading of the screen, since LeerPantalla may itself change this flag.
    booExistePersonaR = DEKOR_MAIN::booExistePersona(nif);
}

// Ignored while the form is loading, when options are set by code; otherwise the contact's name
// and telephone would be wiped and the form marked as changed. Choosing the second option empties
// both boxes for a new contact.
void F_PRESENTADOR::Opt_Click(int Index)
{
    if (booCargando)
        return;
    vb::Trap(Componente(), QStringLiteral("Click Opt"), [&] {
        if (Index == 1) {
            txt(26).SetText(QString());
            txt(27).SetText(QString());
        }
        booModificado = true;
        booCambiosDesdeCarga = true;
        Refrescar();
    });
}

// Even buttons open the street types and odd ones the provinces; those below 2 fill the presenter.
// Button 3, for instance, fills PRO of the representative. txt_LostFocus also calls this directly.
void F_PRESENTADOR::cmdL_Click(int Index)
{
    vb::Trap(Componente(), QString(), [&] {
        const QString objeto = Index < 2 ? kPresentador : kRepresentante;
        if (Index == 0 || Index == 2)
            AbrirLista(33, QStringLiteral("SIGLAS"), objeto, QStringLiteral("SIG"), false, true);
        else
            AbrirLista(34, QStringLiteral("PROVINCIAS"), objeto, QStringLiteral("PRO"), true, true);
    });
}

} // namespace DEKOR_2012_EntradaDatos
