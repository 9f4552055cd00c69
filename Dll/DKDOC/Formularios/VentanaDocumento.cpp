/*
 * Draws the three document windows from control tables and leads the user through a document's
 * steps in order. One base class does the work; a Configuracion per window supplies names, groups
 * and the flag that tells the appeal from the other two. A click reaches cmd_Click, which opens
 * the step's window through a Subventanas hook or, for the free texts, through F_ALEG_DOCU. An
 * accepted step enables the buttons that follow it. The steps share the current document, the two
 * persons' collections, the language and the new-document flag m_booAlta.
 */
#include "DKDOC/Formularios/VentanaDocumento.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/Formularios/DialogFrame.h"
#include "DKDOC/Formularios/F_ALEG_DOCU.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/PRINCIPAL.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "forms/ControlKinds.h"
#include "forms/Controls.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"

#include <QPainter>
#include <QPixmap>

namespace DKDOC_Formularios {

namespace {

// 16 x 16 pictures of the two picture buttons: an open folder (reopen) and a printer (print).
QPixmap CarpetaAbierta()
{
    QPixmap p(16, 16);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(0xE8, 0xC0, 0x50));
    // The one-pixel outline adds a pixel to each size: 12 by 9 from (1, 4) covers columns 1 to 13
    // and rows 4 to 13.
    g.drawRect(1, 4, 12, 9);
    g.drawRect(1, 2, 5, 2);
    g.setBrush(QColor(0xF8, 0xE0, 0x90));
    g.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
    return p;
}

QPixmap ImpresoraDocumento()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawRect(4, 1, 7, 5);
    g.setBrush(Qt::lightGray);
    g.drawRect(1, 6, 13, 6);
    g.setBrush(Qt::white);
    // Drawn last so that the printed sheet, rows 10 to 14, lies over the printer's body, rows 6 to
    // 12.
    g.drawRect(4, 10, 7, 4);
    return p;
}

using namespace forms::kind;

// Rows of 420 twips inside the frame: the button at the left, its label beside it; the reopen and
// print buttons at the bottom left, the exit button at the bottom right. Tab order: the buttons by
// index.
#define DKDOC_FILA(i, texto)                                                                                   \
    {"cmd", i, CommandButton, {"fra"}, {120, 240 + (i) * 420, 375, 330}, {{"Caption", "..."}, {"TabIndex", i}}}, \
        {"lbl", i, Label, {"fra"}, {600, 285 + (i) * 420, 3495, 255}, {{"Caption", texto}}}
// The indexes come in the order print, exit, reopen, although reopen stands leftmost. cmd_Click
// compares against intBotonImprimir, intBotonSalir and intBotonRecuperar, so those must give the
// same numbers as the tables below.
#define DKDOC_PIE(alto, imprimir, salir, recuperar)                                                            \
    {"cmd", recuperar, CommandButton, {}, {60, alto, 495, 435}, {{"Caption", ""}, {"TabIndex", recuperar}}},     \
        {"cmd", imprimir, CommandButton, {}, {600, alto, 495, 435}, {{"Caption", ""}, {"TabIndex", imprimir}}},  \
        {"cmd", salir, CommandButton, {}, {2880, alto, 1455, 435}, {{"Caption", "Salir_"}, {"Cancel", true}, {"TabIndex", salir}}}

// The fourth row starts at 240 + 3 * 420 = 1500 and its button ends at 1830, inside the frame's
// 1995.
constexpr forms::ControlDef kControlesRequer[] = {
    {"fra", -1, Frame, {}, {60, 0, 4275, 1995}, {{"Caption", ""}}},
    DKDOC_FILA(0, "Datos Requerimiento_"),
    DKDOC_FILA(1, "Contribuyente y Representante_"),
    DKDOC_FILA(2, "Alegaciones_"),
    DKDOC_FILA(3, "Documentación_"),
    DKDOC_PIE(2100, 4, 5, 6),
};

// A fifth row makes the frame 420 higher and moves the bottom buttons down by the same amount,
// from 2100 to 2520.
constexpr forms::ControlDef kControlesRecurso[] = {
    {"fra", -1, Frame, {}, {60, 0, 4275, 2415}, {{"Caption", ""}}},
    DKDOC_FILA(0, "Recurrente y Representante_"),
    DKDOC_FILA(1, "Identificación_"),
    DKDOC_FILA(2, "Alegaciones_"),
    DKDOC_FILA(3, "Documentación_"),
    DKDOC_FILA(4, "Solicitud de suspensión_"),
    DKDOC_PIE(2520, 5, 6, 7),
};

#undef DKDOC_FILA
#undef DKDOC_PIE

// The client height of each design: the buttons' bottom plus a margin.
constexpr int kAltoRequer = 2640;
// The buttons end at 2520 + 435 = 2955, and 105 of margin gives 3060; the other design has 2100 +
// 435 + 105 = 2640.
constexpr int kAltoRecurso = 3060;

// The values are positional and nearly all strings, so two swapped neighbours would still compile;
// keep the order of the struct's fields.
const VentanaDocumento::Configuracion kRequer = {
    "F_REQUER",           "Contestación a Requerimiento_",
    "CONTESTACION",       false,
    "F_CAB_REQ",          "REQ_ALEGACION",
    "CONT_CON_ALEG",      "REQ_DOCUMENTACION",
    "CONT_CON_DOC",       "PERSONA_CONTRIBUYENTE_REQ",
    "PERSONA_REPRESENTANTE_REQ", "CONTESTACION_REQUERIMIENTO",
    "F_REQ_PERSONAS",     "CONT_CON_",
    "CONT_REP_",          "Pasar Clase"};
const VentanaDocumento::Configuracion kRectif = {
    "F_RECTIF",           "Escrito de Rectificación_",
    "RECTIFICACION",      false,
    "F_CAB_REC",          "REC_ALEGACION",
    "RECT_CON_ALEG",      "REC_DOCUMENTACION",
    "RECT_CON_DOC",       "PERSONA_CONTRIBUYENTE_REC",
    "PERSONA_REPRESENTANTE_REC", "ESCRITO_RECTIFICACION",
    "F_REC_PERSONAS",     "RECT_CON_",
    "RECT_REP_",          "Inicializar"};
// The true flag removes the header step: button 0 opens the persons, 1 the appealed act and 4 the
// suspension. It also asks the persons window for the bank details.
const VentanaDocumento::Configuracion kRecurso = {
    "F_RECURSO",          "Recurso de Reposición_",
    "RECURSO",            true,
    "",                   "RECURSO_ALEGACION",
    "RECU_ALEGACION",     "RECURSO_DOCUMENTACION",
    "RECU_DOC",           "PERSONA_RECURRENTE_RECURSO",
    "PERSONA_REPRESENTANTE_RECURSO", "RECURSO_REPOSICION",
    "F_RECU_PERSONAS",    "RECU_REC_",
    "RECU_REP_",          "Inicializar"};

// The literals hold accented letters in UTF-8; read as Latin-1, each would become two characters.
QString T(const char* p_str)
{
    return QString::fromUtf8(p_str);
}

} // namespace

const forms::ControlTable F_REQUER::Controles = kControlesRequer;
DEKOR_REGISTER_WINDOW(F_REQUER);
const forms::ControlTable F_RECTIF::Controles = kControlesRequer;
DEKOR_REGISTER_WINDOW(F_RECTIF);
const forms::ControlTable F_RECURSO::Controles = kControlesRecurso;
DEKOR_REGISTER_WINDOW(F_RECURSO);

F_REQUER::F_REQUER()
    : VentanaDocumento(kRequer, Controles, kAltoRequer, std::make_unique<DKDOC::clsRequerimiento>())
{
}
F_RECTIF::F_RECTIF()
    : VentanaDocumento(kRectif, Controles, kAltoRequer, std::make_unique<DKDOC::clsRectificacion>())
{
}
F_RECURSO::F_RECURSO()
    : VentanaDocumento(kRecurso, Controles, kAltoRecurso, std::make_unique<DKDOC::clsRecurso>())
{
}

VentanaDocumento::VentanaDocumento(const Configuracion& p_Config, forms::ControlTable p_Controles, int p_intAlto,
                                   std::unique_ptr<DKDOC::DocumentFrame> p_objPropio)
    : Form(T(p_Config.nombre)), m_Config(p_Config), m_colContribuyente(vb::Collection::New()),
      m_colRepresentante(vb::Collection::New()), m_objPropio(std::move(p_objPropio))
{
    // Until Inicializar brings the caller's document the window works on its own, so the steps can
    // dereference m_objDocumento.
    m_objDocumento = m_objPropio.get();
    SetCaption(T(p_Config.titulo));
    SetClientSize(4395, p_intAlto);
    SetStartUpPosition(forms::vbStartUpScreen);
    SetKeyPreview(true);
    Build(p_Controles);
    cmd(intBotonRecuperar()).SetPicture(CarpetaAbierta());
    cmd(intBotonImprimir()).SetPicture(ImpresoraDocumento());
    // Each step's label gives its "..." button its access key.
    for (forms::Control* c : ControlArray(QStringLiteral("lbl")))
        dynamic_cast<forms::Label&>(*c).SetBuddy(&cmd(c->Index()));
    On("cmd_Click", &VentanaDocumento::cmd_Click);
    Comun_Formularios::WidenForCaption(*this);
}

VentanaDocumento::~VentanaDocumento() = default;

// Runs a step under the error trap with the given box title. An error ends only that step, so code
// after the call must not assume that the step finished.
template <class Paso>
void VentanaDocumento::Ejecutar(const char* p_strTitulo, Paso&& p_Paso)
{
    vb::Trap(DKDOC::VARGLOBAL::Componente(), vb::ErrorHandler(p_strTitulo), std::forward<Paso>(p_Paso));
}

// The document is borrowed and must outlive the window's use of it. The window's own document is
// released here, so it must not be the one passed in.
void VentanaDocumento::Inicializar(DKDOC::DocumentFrame& p_objDocumento, const vb::CollectionPtr& p_colContribuyente,
                                   const vb::CollectionPtr& p_colRepresentante, const QString& p_strIdioma,
                                   const QString& p_strModelo)
{
    Ejecutar(m_Config.tituloInicializar, [&] {
        m_objDocumento = &p_objDocumento;
        m_objPropio.reset();
        // A null collection is replaced by an empty one, because later steps dereference both
        // without a check.
        m_colContribuyente = p_colContribuyente ? p_colContribuyente : vb::Collection::New();
        m_colRepresentante = p_colRepresentante ? p_colRepresentante : vb::Collection::New();
        m_strIdioma = p_strIdioma;
        m_strModelo = p_strModelo;
    });
}

QString VentanaDocumento::strNombreVentana() const
{
    return Name();
}

QString VentanaDocumento::strTitulo() const
{
    return Caption();
}

forms::CommandButton& VentanaDocumento::cmd(int p_intIndice) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), p_intIndice);
}

// Both ends are included. It only enables, so repeating an early step never closes the later ones.
void VentanaDocumento::Habilitar(int p_intDesde, int p_intHasta)
{
    for (int i = p_intDesde; i <= p_intHasta; ++i)
        cmd(i).SetEnabled(true);
}

void VentanaDocumento::Form_Load()
{
    Ejecutar("Form_Load", [&] {
        DefinicionPantallaDoc(Name()).booInicializarPantalla(*this, m_strIdioma, false);
        Comun_Formularios::WidenForCaption(*this);
    });
    // Trapped apart from the screen definition, so that the later steps are still disabled when
    // that definition fails.
    Ejecutar("Form_Load", [&] {
        // Button 0, the first step, stays usable, as do exit and reopen, whose indexes lie above
        // the print button's.
        for (int i = 1; i <= intBotonImprimir(); ++i)
            cmd(i).SetEnabled(false);
    });
}

void VentanaDocumento::Form_KeyPress(int& KeyAscii)
{
    // Code 13 is Enter. The key preview set in the constructor lets the form see it before the
    // focused control does.
    if (KeyAscii == 13)
        B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii);
}

void VentanaDocumento::cmd_Click(int Index)
{
    Ejecutar("cmd_Click", [&] {
        // The persons step is row 0 in every window: index 0 in the appeal, index 1 in the others,
        // where the header's index 0 gives -1.
        const int fila = m_Config.booRecurso ? Index : Index - 1; // the appeal has no header row
        // The bottom buttons are tested before the steps because their indexes depend on the
        // window: 4 prints in two of them but is the suspension in the appeal.
        if (Index == intBotonSalir()) {
            Unload();
        } else if (Index == intBotonRecuperar()) {
            RecuperarDocumento();
        } else if (Index == intBotonImprimir()) {
            if (auto& imprimir = Subventanas::Instance().Imprimir)
                imprimir(*this);
        } else if (!m_Config.booRecurso && Index == 0) {
            MostrarCabecera();
        } else if (fila == 0) {
            MostrarDatosIdentificativos();
        } else if (m_Config.booRecurso && Index == 1) {
            MostrarIdentificacion();
        } else if (Index == 2) {
            MostrarTexto(true, T(m_Config.propiedadAlegacion), T(m_Config.grupoAlegacion));
        } else if (Index == 3) {
            MostrarTexto(false, T(m_Config.propiedadDocumentacion), T(m_Config.grupoDocumentacion));
        } else if (m_Config.booRecurso && Index == 4) {
            MostrarSuspension();
        }
    });
}

void VentanaDocumento::MostrarCabecera()
{
    Ejecutar("Mostrar cabecera", [&] {
        auto& cabecera = Subventanas::Instance().Cabecera;
        if (cabecera && cabecera(T(m_Config.ventanaCabecera), *m_objDocumento, m_strIdioma, m_strModelo, m_booAlta)) {
            // The header dialogs copy the flag and do not write it back, so it is cleared here
            // once the header is accepted. Only the persons button opens next.
            m_booAlta = false;
            Habilitar(1, 1);
        }
    });
}

void VentanaDocumento::MostrarDatosIdentificativos()
{
    Ejecutar("Mostrar datos identificativos", [&] {
        auto& personas = Subventanas::Instance().Personas;
        if (!personas)
            return;
        ParametrosPersonas p;
        p.objDocumento = m_objDocumento;
        p.strObjeto = T(m_Config.objeto);
        p.strIdioma = m_strIdioma;
        // The persons window gets the address of the member itself, so a change it makes to the
        // flag is seen here.
        p.booAlta = &m_booAlta;
        p.strGrupoPersona = T(m_Config.grupoPersona);
        p.strGrupoRepresentante = T(m_Config.grupoRepresentante);
        p.strGrupoDocumento = T(m_Config.grupoDocumento);
        p.strPantalla = T(m_Config.pantallaPersonas);
        p.strPrefijoPersona = T(m_Config.prefijoPersona);
        p.strPrefijoRepresentante = T(m_Config.prefijoRepresentante);
        p.booDatosBancarios = m_Config.booRecurso;
        p.colPersona = m_colContribuyente.get();
        p.colRepresentante = m_colRepresentante.get();
        if (!personas(p))
            return;
        if (m_Config.booRecurso) {
            // In the appeal the persons are the first step, so this is where the flag is cleared
            // and the appealed act opened.
            m_booAlta = false;
            Habilitar(1, 1);
        } else {
            // Opens allegations, documentation and print. The flag is left alone, since accepting
            // the header has already cleared it.
            Habilitar(2, 4);
        }
    });
}

void VentanaDocumento::MostrarIdentificacion()
{
    Ejecutar("Mostrar identificacion", [&] {
        auto& identificacion = Subventanas::Instance().Identificacion;
        if (identificacion && identificacion(*m_objDocumento, m_strIdioma, m_strModelo, m_booAlta)) {
            m_booAlta = false;
            // Buttons 2 to 5 are the two texts, the suspension and print, so the suspension is
            // optional before printing.
            Habilitar(2, 5);
        }
    });
}

void VentanaDocumento::MostrarSuspension()
{
    Ejecutar("Mostrar suspensión", [&] {
        auto& suspension = Subventanas::Instance().Suspension;
        // Nothing is enabled here: the button that leads to this step was opened together with the
        // print button.
        if (suspension && suspension(*m_objDocumento, m_strIdioma, m_booAlta))
            m_booAlta = false;
    });
}

// Edits one of the two free texts: reads it from the document, shows it in the modal editor and
// stores it through the Guardar callback while the editor is still open.
void VentanaDocumento::MostrarTexto(bool p_booAlegacion, const QString& p_strPropiedad, const QString& p_strConexion)
{
    QString texto;
    Ejecutar("Mostrar texto", [&] {
        DKDOC::PRINCIPAL::booRecuperarTexto(texto, T(m_Config.objeto), p_strPropiedad, *m_objDocumento, m_booAlta);
    });
    F_ALEG_DOCU editor;
    editor.booAlegacion = p_booAlegacion;
    editor.booDocumentacion = !p_booAlegacion;
    editor.strIdioma = m_strIdioma;
    editor.strTexto = texto;
    // The accepted text is stored before the editor closes: one that is not stays in the editor.
    editor.Guardar = [&](const QString& p_strTexto) {
        // Stays false when storing raises an error, so the editor learns that the text was not
        // kept.
        bool guardado = false;
        Ejecutar("Mostrar texto", [&] {
            guardado = DKDOC::PRINCIPAL::booGuardarTexto(p_strTexto, p_strConexion, T(m_Config.objeto), p_strPropiedad,
                                                         *m_objDocumento, m_strIdioma, m_booAlta);
        });
        return guardado;
    };
    // The callback captures locals by reference, which holds because the modal editor ends before
    // this method returns.
    Ejecutar("Mostrar texto", [&] { editor.Show(forms::vbModal); });
}

void VentanaDocumento::RecuperarDocumento()
{
    DKDOC::PRINCIPAL::booRecuperarDocumento(*m_colContribuyente, *this, *m_objDocumento, m_booAlta, m_strIdioma);
    // The decision rests on the window's lngSecuencia, not on the call's answer. Above 0 every
    // step up to print opens at once; otherwise the buttons stay as they were.
    if (lngSecuencia > 0)
        Habilitar(1, intBotonImprimir());
}

} // namespace DKDOC_Formularios
