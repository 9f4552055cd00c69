/*
 * Shows the identification data of a contributor and a representative in one modal window, checks
 * them and stores them. booMostrar builds the window, hands it the caller's document and
 * collections, and returns whether the data were stored. On loading, the boxes are filled from
 * those collections the first time and from the document afterwards. Accept gathers the boxes into
 * a new instance, has the document validate it, then stores contributor, representative and
 * document in that order. A failed check or store leaves the window open.
 */
#include "DKDOC/Formularios/F_PERSONAS.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/Formularios/ctlTextBox.h"
#include "DKDOC/DocumentFrame.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/PRINCIPAL.h"
#include "DKDOC/PropertyText.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "DKLIB_VAL7/General.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKDOC_Formularios {

namespace {

using namespace forms::kind;
// Lets the control table below create the project's own text box in the same way as the standard
// controls.
constexpr forms::ControlKind CajaPersona = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// Grey background of the two frames (&H00E0E0E0).
constexpr qint64 kFondoMarco = 0xE0E0E0;

// One box of a person and its label 240 above it, both in the frame `marco`.
#define DKDOC_CAJA(marco, caja, etiqueta, texto, izquierda, arriba, ancho, tab)                                     \
    {"lbl", etiqueta, Label, {"fra", marco}, {izquierda, (arriba) - 240, ancho, 195}, {{"Caption", texto}}},        \
        {"txt", caja, CajaPersona, {"fra", marco}, {izquierda, arriba, ancho, 285}, {{"TabIndex", tab}}}

// The contributor's boxes at tops 660, 1260 and 1860 of its frame, the representative's 60 lower in
// theirs; same columns.
#define DKDOC_PERSONA(marco, d, nif, nom, via, num, esc, piso, pta, cpo, mun, pro, tel, email, l, tab)              \
    DKDOC_CAJA(marco, nif, l[0], "NIF_", 240, 660 + (d), 1575, (tab) + 0),                                           \
        DKDOC_CAJA(marco, nom, l[1], "Apellidos y nombre_", 1920, 660 + (d), 6495, (tab) + 1),                       \
        DKDOC_CAJA(marco, via, l[2], "Domicilio Fiscal:", 240, 1260 + (d), 4095, (tab) + 2),                         \
        DKDOC_CAJA(marco, num, l[3], "Nº portal_", 4440, 1260 + (d), 735, (tab) + 3),                                \
        DKDOC_CAJA(marco, esc, l[4], "Escalera_", 5280, 1260 + (d), 615, (tab) + 4),                                 \
        DKDOC_CAJA(marco, piso, l[5], "Piso_", 6000, 1260 + (d), 735, (tab) + 5),                                    \
        DKDOC_CAJA(marco, pta, l[6], "Puerta_", 6840, 1260 + (d), 615, (tab) + 6),                                   \
        DKDOC_CAJA(marco, cpo, l[7], "Cod.Postal_", 7560, 1260 + (d), 855, (tab) + 7),                               \
        DKDOC_CAJA(marco, mun, l[8], "Municipio_", 240, 1860 + (d), 1575, (tab) + 8),                                \
        DKDOC_CAJA(marco, pro, l[9], "Provincia_", 1920, 1860 + (d), 1575, (tab) + 9),                               \
        DKDOC_CAJA(marco, tel, l[10], "Teléfono_", 3600, 1860 + (d), 1575, (tab) + 10),                              \
        DKDOC_CAJA(marco, email, l[11], "e-mail_", 5280, 1860 + (d), 3135, (tab) + 11)

// Labels of the contributor's twelve boxes and of the representative's, in the order of the boxes.
constexpr int kLabelsPersona[] = {0, 1, 2, 3, 21, 4, 22, 5, 6, 7, 8, 9};
// The representative's labels mostly run backwards: box 14 (NIF) has label 19 and box 23 (e-mail)
// has label 10. The staircase and door labels, 23 and 24, break the sequence.
constexpr int kLabelsRepresentante[] = {19, 18, 17, 16, 23, 15, 24, 14, 13, 12, 11, 10};

// Other methods rely on these indexes: boxes 0 to 3 are the bank data, 4 and 14 the NIFs, 9 and 19
// the postal codes. Tab order runs through the contributor (0 to 11), the bank row (12 to 15), the
// representative (16 to 27) and then the buttons. Tops are relative to the frame: the
// representative's NIF box is at 660 + 60 = 720 and its label at 480.
constexpr forms::ControlDef kControlesPersonas[] = {
    {"fra", 1, Frame, {}, {0, 0, 8655, 2835}, {{"Caption", ""}, {"BackColor", kFondoMarco}}},
    {"lbl", 26, Label, {"fra", 1}, {240, 90, 3000, 255}, {{"Caption", "Recurrente_"}, {"FontBold", true}}},
    DKDOC_PERSONA(1, 0, 4, 5, 6, 7, 24, 8, 25, 9, 10, 11, 12, 13, kLabelsPersona, 0),
    {"lbl", 20, Label, {"fra", 1}, {240, 2220, 3000, 195}, {{"Caption", "Datos bancarios_"}}},
    {"txt", 0, CajaPersona, {"fra", 1}, {240, 2460, 735, 285}, {{"TabIndex", 12}}},
    {"txt", 1, CajaPersona, {"fra", 1}, {1080, 2460, 735, 285}, {{"TabIndex", 13}}},
    {"txt", 2, CajaPersona, {"fra", 1}, {1920, 2460, 375, 285}, {{"TabIndex", 14}}},
    {"txt", 3, CajaPersona, {"fra", 1}, {2400, 2460, 1815, 285}, {{"TabIndex", 15}}},
    {"fra", 2, Frame, {}, {0, 2850, 8655, 2295}, {{"Caption", ""}, {"BackColor", kFondoMarco}}},
    {"lbl", 25, Label, {"fra", 2}, {240, 120, 3000, 255}, {{"Caption", "Representante_"}, {"FontBold", true}}},
    {"Line1", -1, Line, {"fra", 2}, {}, {{"X1", 240}, {"Y1", 405}, {"X2", 8415}, {"Y2", 405}}},
    DKDOC_PERSONA(2, 60, 14, 15, 16, 17, 26, 18, 27, 19, 20, 21, 22, 23, kLabelsRepresentante, 16),
    {"cmd", 0, CommandButton, {}, {6255, 5280, 1115, 435}, {{"Caption", "&Aceptar_"}, {"TabIndex", 28}}},
    {"cmd", 1, CommandButton, {}, {7410, 5280, 1115, 435}, {{"Caption", "&Cancelar_"}, {"TabIndex", 30}}},
};

#undef DKDOC_PERSONA
#undef DKDOC_CAJA

// The client area with the bank row: the buttons' bottom and a margin.
constexpr int kAnchoPersonas = 8655;
// The buttons end at 5280 + 435 = 5715, and 120 more make the margin. Form_Load takes the bank row
// off this height when it is not shown.
constexpr int kAltoPersonas = 5835;

// The twelve person keys in the order their values are shown.
const char* const kClavesMostradas[] = {"NIF", "NOM", "VIA", "NUM", "PISO", "CPO",
                                        "MUN", "PRO", "TEL", "EMAIL", "ESC", "PTA"};

const vb::Componente& ComponentePersonas()
{
    return DKDOC::VARGLOBAL::Componente();
}

DKDOC_GOBJ::clsgestorObjetos& ObjetosPersonas()
{
    return vb::Establecido(DKDOC::VARGLOBAL::Instance().objGestorObjetos);
}

} // namespace

// The table holds the layout with the bank row; Form_Load closes the gap when the caller does not
// want it.
const forms::ControlTable F_PERSONAS::Controles = kControlesPersonas;
DEKOR_REGISTER_WINDOW(F_PERSONAS);

F_PERSONAS::F_PERSONAS() : Form(QStringLiteral("F_PERSONAS"))
{
    SetCaption(QStringLiteral("Datos identificativos_"));
    SetClientSize(kAnchoPersonas, kAltoPersonas);
    SetStartUpPosition(forms::vbStartUpScreen);
    // The form sees each key before the focused box does, which Form_KeyPress needs to turn Enter
    // into Tab in all of them.
    SetKeyPreview(true);
    Build(Controles);
    On("cmd_Click", &F_PERSONAS::cmd_Click);
    On("txt_LostFocus", &F_PERSONAS::txt_LostFocus);
}

F_PERSONAS::~F_PERSONAS() = default;

Comun_Formularios::ctlTextBox& F_PERSONAS::txt(int p_intIndice) const
{
    return CtlAs<Comun_Formularios::ctlTextBox>(QStringLiteral("txt"), p_intIndice);
}

forms::Label& F_PERSONAS::lbl(int p_intIndice) const
{
    return CtlAs<forms::Label>(QStringLiteral("lbl"), p_intIndice);
}

forms::Frame& F_PERSONAS::fra(int p_intIndice) const
{
    return CtlAs<forms::Frame>(QStringLiteral("fra"), p_intIndice);
}

forms::CommandButton& F_PERSONAS::cmd(int p_intIndice) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), p_intIndice);
}

// The caller's document. Before Inicializar has run there is none, and the call raises
// errObjectNotSet instead of following a null pointer.
DKDOC::DocumentFrame& F_PERSONAS::Documento() const
{
    if (!m_objClase)
        vb::Raise(vb::errObjectNotSet);
    return *m_objClase;
}

// Takes the texts by copy but keeps only the addresses of the document and the two collections, so
// these must outlive the window. It has to run before the window is shown, because Form_Load
// already uses them.
void F_PERSONAS::Inicializar(DKDOC::DocumentFrame& p_objClase, const QString& p_strObjeto, const QString& p_strIdioma,
                             bool p_booAlta, const QString& p_strConPer, const QString& p_strConRep,
                             const QString& p_strConMod, const QString& p_strNombre, const QString& p_strCabPer,
                             const QString& p_strCabRep, bool p_booDatosBancarios, vb::Collection& p_colRecurrente,
                             vb::Collection& p_colRepresentante)
{
    m_objClase = &p_objClase;
    m_strObjeto = p_strObjeto;
    m_strIdioma = p_strIdioma;
    m_booAlta = p_booAlta;
    m_strConPer = p_strConPer;
    m_strConRep = p_strConRep;
    m_strConMod = p_strConMod;
    m_strNombre = p_strNombre;
    m_strCabPer = p_strCabPer;
    m_strCabRep = p_strCabRep;
    m_booDatosBancarios = p_booDatosBancarios;
    m_colRecurrente = &p_colRecurrente;
    m_colRepresentante = &p_colRepresentante;
}

// Runs the whole dialogue and returns True only when everything was stored. The document and both
// collections are required, even if the collections are empty; a null one raises errObjectNotSet
// before a window is built.
bool F_PERSONAS::booMostrar(const ParametrosPersonas& p)
{
    if (!p.objDocumento || !p.colPersona || !p.colRepresentante)
        vb::Raise(vb::errObjectNotSet);
    F_PERSONAS f;
    // An unset booAlta counts as False, so the document is then stored as an existing one.
    f.Inicializar(*p.objDocumento, p.strObjeto, p.strIdioma, p.booAlta && *p.booAlta, p.strGrupoPersona,
                  p.strGrupoRepresentante, p.strGrupoDocumento, p.strPantalla, p.strPrefijoPersona,
                  p.strPrefijoRepresentante, p.booDatosBancarios, *p.colPersona, *p.colRepresentante);
    // The modal call returns once the window has closed, so the local window and the addresses it
    // keeps stay valid throughout, and booAceptar can be read after it.
    f.Show(forms::vbModal);
    return f.booAceptar;
}

void F_PERSONAS::Form_Load()
{
    const vb::ErrorHandler error("Form Load");
    vb::Trap(ComponentePersonas(), error, [&] {
        // The screen definition is applied before the bank row is removed, so the shifts below
        // start from the positions it leaves.
        DefinicionPantallaDoc(m_strNombre).booInicializarPantalla(*this, m_strIdioma, false);
        PantallasDoc().InicializarInterfaz(*this, ObjetosPersonas(), m_strNombre, m_strIdioma);
    });
    vb::Trap(ComponentePersonas(), error, [&] {
        // Without bank data the first frame loses the height of that row, and the second frame,
        // both buttons and the window's lower edge move up by the same amount. All five must
        // change together, or a gap or an overlap appears.
        if (!m_booDatosBancarios) {
            fra(1).SetHeight(fra(1).Height() - kAltoBanco);
            fra(2).SetTop(fra(2).Top() - kAltoBanco);
            cmd(0).SetTop(cmd(0).Top() - kAltoBanco);
            cmd(1).SetTop(cmd(1).Top() - kAltoBanco);
            SetHeight(Height() - kAltoBanco);
        }
        // The row is hidden as well as cut off by the shorter frame, since a hidden box cannot
        // receive the focus through Tab.
        lbl(20).SetVisible(m_booDatosBancarios);
        for (int i = 0; i <= 3; ++i)
            txt(i).SetVisible(m_booDatosBancarios);
    });
    // The values come last, when the interface that transfers them has been initialised.
    MEM_PAN();
}

void F_PERSONAS::Form_KeyPress(int& KeyAscii)
{
    // Enter works as Tab, so the boxes can be filled in one after another from the keyboard.
    if (KeyAscii == 13)
        vb::IgnoreErrors([&] { B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii); });
}

// Fills the boxes from one of two sources: the caller's collections while the document is in its
// first use, its own data afterwards. A null or empty collection means that the person was not
// supplied.
void F_PERSONAS::MEM_PAN()
{
    vb::Trap(ComponentePersonas(), vb::ErrorHandler("MEM->PAN"), [&] {
        const bool contribuyente = m_colRecurrente && m_colRecurrente->Count() > 0;
        const bool representante = m_colRepresentante && m_colRepresentante->Count() > 0;
        // A contributor handed over by the main program keeps its NIF.
        if (contribuyente)
            txt(4).SetIsEnabled(false);
        // The first time, each person supplied is shown and the other's boxes are left alone. The
        // return keeps the document's data from being loaded over them.
        if (Documento().booPrimeraVez) {
            if (contribuyente)
                CargarDatosPersona(false);
            if (representante)
                CargarDatosPersona(true);
            return;
        }
        vb::Collection datos;
        // Later on the document provides its data, and the screen's interface distributes them
        // among the boxes.
        Documento().booBAS_MEM(datos);
        InterfazPantallaDoc(m_strNombre).booMEM_PAN(*this, datos, ObjetosPersonas(), m_strIdioma);
    });
}

// Shows one person's twelve values. The property name is the role's prefix followed by the key, so
// the same keys serve both persons, and MostrarValor finds the box from that name.
void F_PERSONAS::CargarDatosPersona(bool p_booRepresentante)
{
    vb::Trap(ComponentePersonas(), vb::ErrorHandler("Cargar datos persona"), [&] {
        const vb::Collection* persona = p_booRepresentante ? m_colRepresentante : m_colRecurrente;
        if (!persona)
            vb::Raise(vb::errObjectNotSet);
        const QString& prefijo = p_booRepresentante ? m_strCabRep : m_strCabPer;
        QStringList valores;
        // All the values are read before the first one is shown, so a failed read leaves the boxes
        // unchanged. Both loops go through kClavesMostradas, which keeps value and key paired by
        // position.
        for (const char* clave : kClavesMostradas)
            valores << persona->ItemText(QString::fromLatin1(clave));
        int i = 0;
        for (const char* clave : kClavesMostradas)
            DKDOC::PRINCIPAL::MostrarValor(*this, prefijo + QString::fromLatin1(clave), valores.at(i++), m_strNombre,
                                           m_strObjeto, true, false);
    });
}

// Normalises a NIF or postal code when its box is left; the other boxes stay as typed.
void F_PERSONAS::txt_LostFocus(int Index)
{
    vb::Trap(ComponentePersonas(), vb::ErrorHandler("txt lost focus"), [&] {
        Comun_Formularios::ctlTextBox& caja = txt(Index);
        if (Index == 4 || Index == 14) {
            DKLIB_VAL7::clsValNIF nif;
            // Automatic formatting must be on before the value is assigned; the text read back is
            // the formatted NIF.
            nif.booAutoFormato(true);
            nif.strValor(caja.Text());
            caja.SetText(nif.strValor());
        } else if (Index == 9 || Index == 19) {
            const QString texto = caja.Text();
            // Text with no numeric value, such as "0" or letters, empties the box. "1234" becomes
            // "01234", and a text of five or more characters is kept.
            if (vb::Val(texto) == 0)
                caja.SetText(QString());
            else if (texto.size() < 5)
                caja.SetText(DKLIB_VAL7::General::strAlinCadenaDer(texto, 5, QStringLiteral("0")));
        }
    });
}

// Cancel closes without storing, so booAceptar keeps its value and the caller sees that nothing
// was accepted.
void F_PERSONAS::cmd_Click(int Index)
{
    vb::Trap(ComponentePersonas(), vb::ErrorHandler("cmd_Click"), [&] {
        if (Index == 0)
            Aceptar();
        else if (Index == 1)
            Unload();
    });
}

// Collects, validates, stores and closes, in that order. The window unloads only after a complete
// store, so otherwise the user keeps what was typed and can try again.
void F_PERSONAS::Aceptar()
{
    vb::Collection datos;
    PAN_MEM(datos);
    QString campo;
    // An error while validating counts as a failed validation. The exercise and the period are the
    // header's (the appeal's identification's) to check: the persons come before them in an appeal
    // and this screen neither shows nor stores them.
    const bool valido = vb::Trap(ComponentePersonas(), vb::ErrorHandler("cmd_Click"), false, [&] {
        DKDOC::DocumentFrame& documento = Documento();
        // The instance that PAN_MEM added under the object's name; validation works on it and not
        // on the boxes.
        const vb::CollectionPtr instancia = datos.ItemCollection(m_strObjeto);
        // The document belongs to the caller, so its own setting is put back after the check, also
        // when the check throws.
        const bool sinEjercicio = documento.booSinEjercicioyPeriodo;
        documento.booSinEjercicioyPeriodo = true;
        bool resultado = false;
        try {
            resultado = documento.booValidar(vb::Establecido(instancia), m_strIdioma, campo, m_strNombre);
        } catch (...) {
            documento.booSinEjercicioyPeriodo = sinEjercicio;
            throw;
        }
        documento.booSinEjercicioyPeriodo = sinEjercicio;
        return resultado;
    });
    if (valido) {
        if (booGuardarPersona(m_strConPer, m_strConRep, m_strConMod, datos))
            Unload();
    } else if (!vb::Trim(campo).isEmpty()) {
        // The validation names the property at fault in campo, and the focus goes to its box. When
        // it is blank, as it can be after an error, the focus stays where it is.
        PantallasDoc().Enfocar(m_strObjeto, campo, *this, m_strNombre);
    }
}

// Builds the data to validate and store from the boxes. The document first prepares a new
// instance, so properties without a box here start from its values.
void F_PERSONAS::PAN_MEM(vb::Collection& p_colDatos)
{
    vb::Trap(ComponentePersonas(), vb::ErrorHandler("PAN->MEM"), [&] {
        const vb::CollectionPtr instancia = vb::Collection::New();
        Documento().booNuevo(*instancia);
        // The instance must be in the collection under the object's name before the interface
        // runs, because the interface receives only the collection and the later steps look the
        // instance up by that key.
        p_colDatos.Add(vb::ToVariant(instancia), m_strObjeto);
        InterfazPantallaDoc(m_strNombre).booPAN_MEM(*this, p_colDatos, ObjetosPersonas(), m_strIdioma);
    });
    // Done on the collected data, so the stored code does not depend on txt_LostFocus having run
    // for the box.
    FormatearCodigoPostal(p_colDatos, m_strObjeto, m_strCabPer + QStringLiteral("CPO"));
    FormatearCodigoPostal(p_colDatos, m_strObjeto, m_strCabRep + QStringLiteral("CPO"));
}

// A postal code is stored as its box shows it: filled with "0" on the left to five characters.
void F_PERSONAS::FormatearCodigoPostal(vb::Collection& p_colDatos, const QString& p_strObjeto,
                                       const QString& p_strPropiedad)
{
    vb::Trap(ComponentePersonas(), vb::ErrorHandler("Formatear código postal"), [&] {
        vb::Collection& instancia = vb::Establecido(p_colDatos.ItemCollection(p_strObjeto));
        const QString valor = DKDOC::TextoPropiedad(p_strObjeto, p_strPropiedad, instancia);
        // An empty code stays empty instead of becoming "00000", and one of five or more
        // characters is left as it is; "1234" is stored as "01234".
        if (valor.isEmpty() || valor.size() >= 5)
            return;
        ObjetosPersonas().AsignarValor(p_strObjeto, p_strPropiedad,
                                       DKLIB_VAL7::General::strAlinCadenaDer(valor, 5, QStringLiteral("0")),
                                       instancia);
    });
}

// Takes both NIFs from the collected instance, the same data that is about to be stored, and not
// from the boxes.
void F_PERSONAS::RecuperarNIFs(const vb::Collection& p_colDatos, QString& p_strNifPersona,
                               QString& p_strNifRepresentante)
{
    vb::Trap(ComponentePersonas(), vb::ErrorHandler("Recuperar NIFs"), [&] {
        const vb::Collection& instancia = vb::Establecido(p_colDatos.ItemCollection(m_strObjeto));
        p_strNifPersona = DKDOC::TextoPropiedad(m_strObjeto, m_strCabPer + QStringLiteral("NIF"), instancia);
        p_strNifRepresentante = DKDOC::TextoPropiedad(m_strObjeto, m_strCabRep + QStringLiteral("NIF"), instancia);
    });
}

// Stores the same data three times, each time for another group of properties: the contributor,
// the representative and the document. The first store that fails ends the sequence, and
// booAceptar becomes True only after the last one succeeds.
bool F_PERSONAS::booGuardarPersona(const QString& p_strConPer, const QString& p_strConRep, const QString& p_strConMod,
                                   vb::Collection& p_colDatos)
{
    // An error while storing counts as a failed store; what was stored before it stays stored.
    return vb::Trap(ComponentePersonas(), vb::ErrorHandler("Guardar persona"), false, [&] {
        QString nifPersona, nifRepresentante;
        RecuperarNIFs(p_colDatos, nifPersona, nifRepresentante);
        DKDOC::DocumentFrame& documento = Documento();
        // The fourth argument tells whether to insert: a person already found by NIF is updated, a
        // new one inserted.
        if (!documento.booMEM_BAS(p_colDatos, m_strIdioma, p_strConPer, !booExistePersona(nifPersona), true))
            return false;
        // A blank NIF means there is no representative, and the step is skipped without failing.
        // The lookup comes after the contributor's store, so a NIF used for both persons is looked
        // up again at this point.
        if (!vb::Trim(nifRepresentante).isEmpty() &&
            !documento.booMEM_BAS(p_colDatos, m_strIdioma, p_strConRep, !booExistePersona(nifRepresentante), true))
            return false;
        // For the document the caller decides between insert and update through booAlta; no lookup
        // is made.
        if (!documento.booMEM_BAS(p_colDatos, m_strIdioma, p_strConMod, m_booAlta, false))
            return false;
        booAceptar = true;
        return true;
    });
}

bool F_PERSONAS::booExistePersona(const QString& p_strNif)
{
    // A query that fails counts as "not stored": the person is inserted.
    return vb::Trap(ComponentePersonas(), vb::ErrorHandler("Existe persona"), false, [&] {
        vb::Collection filas;
        // The NIF travels as a parameter of the query, so its text needs no quoting.
        const bool leida = vb::Establecido(DKDOC::VARGLOBAL::Instance().objBDEscritura)
                               .booRecuperarDatosSQL(QStringLiteral("SELECT NOMBRE FROM DA_PERSONAS WHERE NIF = ?"),
                                                     {p_strNif}, filas, false);
        // True needs both a successful read and at least one row; the name selected is not used.
        return leida && !filas.IsEmpty();
    });
}

} // namespace DKDOC_Formularios
