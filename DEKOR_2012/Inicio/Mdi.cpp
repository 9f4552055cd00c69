#include "Inicio/Mdi.h"

#include "Comun/B_Utilidades_Comun.h"
#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/F_ESCUDO.h"
#include "Inicio/IComandoActualizacion.h"
#include "Inicio/IListasDeclaracion.h"
#include "Inicio/IPantallaInformacion.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "Inicio/clsGestorRed.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_Inicio {

namespace {

using namespace forms::kind;

constexpr forms::ControlDef kControles[] = {
    {"MnuDeclarante", 0, Menu, {}, {}, {{"Caption", "Declarante"}}},
    {"MnuDec", 0, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "&Nuevo"}}},
    {"MnuDec", 1, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "&Abrir"}}},
    {"MnuDec", 2, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "-"}}},
    {"MnuDec", 3, Menu, {"MnuDeclarante", 0}, {}, {{"Caption", "&Salir"}}},
    {"mnuPresentador", 0, Menu, {}, {}, {{"Caption", "&Presentador"}}},
    {"mnuImpresos", 0, Menu, {}, {}, {{"Caption", "Disquetes e &Impresos"}}},
    {"mnuUtil", 0, Menu, {}, {}, {{"Caption", "Utilidades"}}},
    {"mnuHacerCop", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "&Hacer copia de seguridad"}}},
    {"mnuRecuperarCop", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "&Recuperar copia de seguridad"}}},
    {"mnuVisor",
     0,
     Menu,
     {"mnuUtil", 0},
     {},
     {{"Caption", "&Examinar el contenido del fichero de Internet ó disquete para presentar"}}},
    {"mnuImportar", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "I&mportar datos"}}},
    {"mnuIdioma", 0, Menu, {"mnuUtil", 0}, {}, {{"Caption", "Idioma"}}},
    {"mnuIdCas", 0, Menu, {"mnuIdioma", 0}, {}, {{"Caption", "Castellano"}}},
    {"mnuIdEus", 0, Menu, {"mnuIdioma", 0}, {}, {{"Caption", "Euskera"}}},
    {"mnuOtrasOpciones", 0, Menu, {}, {}, {{"Caption", "Otras Opciones"}}},
    {"mnuEscrito", 0, Menu, {"mnuOtrasOpciones", 0}, {}, {{"Caption", "Escrito de Rectificación"}, {"Visible", false}}},
    {"mnuContestacion", 0, Menu, {"mnuOtrasOpciones", 0}, {}, {{"Caption", "Contestación a Requerimiento"}}},
    {"mnuRecurso", 0, Menu, {"mnuOtrasOpciones", 0}, {}, {{"Caption", "Recurso de Reposición"}, {"Visible", false}}},
    {"mnuAyuda", 0, Menu, {}, {}, {{"Caption", "Ayuda"}}},
    {"mnuNTV", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Normativa Tributaria vigente"}}},
    {"mnuNTV_IVA", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Normativa Tributaria vigente IVA"}}},
    {"mnuNF", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Norma de Ostelmark"}, {"Visible", false}}},
    {"mnuInstModelo", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Instrucciones del Modelo"}}},
    {"mnuPregFrec", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Preguntas frecuentes"}}},
    {"mnuInstrucciones", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Instrucciones"}, {"Visible", false}}},
    {"mnuAyInd", 0, Menu, {"mnuInstrucciones", 0}, {}, {{"Caption", "Funcionamiento"}}},
    {"mnuPeriodos", 0, Menu, {"mnuInstrucciones", 0}, {}, {{"Caption", "Modelos Ejercicios"}}},
    {"mnuNormativa", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Normativa"}, {"Visible", false}}},
    {"mnuNormativaL", 0, Menu, {"mnuNormativa", 0}, {}, {{"Caption", "Normativa Legal"}}},
    {"mnuOrden", 0, Menu, {"mnuNormativa", 0}, {}, {{"Caption", "Orden de Ostelmark"}}},
    {"mnuV023", -1, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "-"}}},
    {"mnuAyCons", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Atención a consultas"}}},
    {"MnuSeparador", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "-"}}},
    {"MnuAyActu", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Buscar Actualizacion"}}},
    {"mnuParams", 0, Menu, {"mnuAyuda", 0}, {}, {{"Caption", "Configuracion"}}},
};

const QString kSeccionOpciones = QStringLiteral("OPCIONES");
const QString kClaveIdioma = QStringLiteral("Idioma");

const vb::Componente& Programa()
{
    static const vb::Componente componente;
    return componente;
}

// The collection behind a reference; error 91 when there is none.
const vb::Collection& Coleccion(const vb::CollectionPtr& p_col)
{
    if (!p_col)
        vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
    return *p_col;
}

} // namespace

const forms::ControlTable Mdi::Controles = kControles;
const QString Mdi::kFicheroINI = QStringLiteral("DEKOR_2012.INI");

Mdi::Mdi() : MDIForm(QStringLiteral("Mdi"))
{
    SetCaption(QStringLiteral("Ostelmark - Modelo 349"));
    SetClientSize(14400, 9600);
    Build(Controles);
    On("mnuIdCas_Click", &Mdi::mnuIdCas_Click);
    On("mnuIdEus_Click", &Mdi::mnuIdEus_Click);
    On("MnuAyActu_Click", &Mdi::MnuAyActu_Click);
    // What start-up sets by name before showing the window.
    DefineProperty(
        QStringLiteral("strIdioma"), [this] { return QVariant(m_strIdioma); },
        [this](const QVariant& v) { strIdioma(forms::ToText(v)); });
    DefineProperty(QStringLiteral("booNuevaActualizacion"), {},
                   [this](const QVariant& v) { m_booNuevaActualizacion = forms::ToBool(v); });
    DefineProperty(QStringLiteral("strMensajeActualizacion"), {},
                   [this](const QVariant& v) { m_strMensajeActualizacion = forms::ToText(v); });
    vb::IgnoreErrors([&] {
        m_strIdioma = B_Utilidades_Comun::strLeerINI(VarGlobal::Instance().strRutaAplicacion, kFicheroINI,
                                                     kSeccionOpciones, kClaveIdioma, QStringLiteral("C"));
    });
}

void Mdi::strIdioma(const QString& p_strIdioma)
{
    m_strIdioma = p_strIdioma.trimmed().toUpper() == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
}

forms::Menu& Mdi::Menu(const QString& p_strNombre, int p_intIndice) const
{
    return CtlAs<forms::Menu>(p_strNombre, p_intIndice);
}

void Mdi::PonerTitulos()
{
    auto definicion = std::dynamic_pointer_cast<DKLIB_GPAN::clsDefinicionPantalla>(
        vb::ToObject(VarGlobal::GestorPantallas().Definiciones.Item(QStringLiteral("MDI"))));
    if (!definicion)
        vb::Raise(vb::errTypeMismatch);
    definicion->booInicializarPantalla(*this, m_strIdioma, false);
}

void Mdi::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("MDI:Load"));
    vb::Trap(Programa(), error, [&] { PonerTitulos(); });
    vb::Trap(Programa(), error, [&] { B_Utilidades_Comun::MostrarVersionEnTitulo(*this); });
    vb::Trap(Programa(), error,
             [&] { Menu(QStringLiteral("mnuIdCas")).SetChecked(m_strIdioma == QLatin1String("C")); });
    vb::Trap(Programa(), error,
             [&] { Menu(QStringLiteral("mnuIdEus")).SetChecked(!Menu(QStringLiteral("mnuIdCas")).Checked()); });
    m_booActivado = false;
}

void Mdi::Form_Activate()
{
    if (m_booActivado)
        return;
    m_booActivado = true;

    vb::IgnoreErrors([&] {
        F_ESCUDO escudo;
        escudo.strMsgCas1 = QStringLiteral("Este programa ha sido elaborado con la finalidad de facilitarle ") +
                            QStringLiteral("la confección de su declaración del Impuesto sobre el Valor Añadido para "
                                           "el modelo 349:") +
                            QStringLiteral("Declaración recapitulativa de operaciones intracomunitarias.");
        escudo.strMsgEus1 = QStringLiteral("Programa hau Balio Erantsiaren gaineko Zergaren 349 ereduko aitorpena "
                                           "errazteko asmoz egin izan da: ") +
                            QStringLiteral("Batasunaren barruko eragiketen laburpen-aitorpena.");
        escudo.strTituloCas = QStringLiteral("I.V.A. - MODELO 349 - 2011/2013");
        escudo.strTituloEus = QStringLiteral("BEZ - 349 EREDUA - 2011/2013");
        escudo.Show(forms::vbModal, this);
        forms::DoEvents();
    });

    vb::IgnoreErrors([&] {
        const QString ini = VUV_FIC::strComponerRuta(VarGlobal::Instance().strRutaAplicacion, kFicheroINI);
        const QString mostrar = VUV_FINI::strLeerValorINI(ini, QStringLiteral("Instalacion"), QStringLiteral("Mostrar"),
                                                          QStringLiteral("S"));
        if (mostrar.trimmed().toUpper() == QLatin1String("S"))
            IPantallaInformacion::Actual().Mostrar(m_strIdioma, true);
    });

    vb::IgnoreErrors([&] {
        if (!m_booNuevaActualizacion)
            return;
        forms::DoEvents();
        if (vb::MsgBox(m_strMensajeActualizacion, vb::vbYesNo + vb::vbQuestion, Caption()) == vb::vbYes)
            MnuAyActu_Click(0);
    });
}

void Mdi::Form_QueryUnload(int& Cancel, int /*UnloadMode*/)
{
    // The user closes the child windows first.
    if (!Children().isEmpty())
        Cancel = 1;
}

void Mdi::Form_Unload(int& Cancel)
{
    if (m_booBloquearCierre) {
        Cancel = 1;
        return;
    }
    vb::IgnoreErrors([] { DEKOR_MAIN::LiberarObjetosGlobales(); });
}

void Mdi::mnuIdCas_Click(int /*Index*/)
{
    CambiarIdioma(QStringLiteral("C"), Menu(QStringLiteral("mnuIdCas")), Menu(QStringLiteral("mnuIdEus")));
}

void Mdi::mnuIdEus_Click(int /*Index*/)
{
    CambiarIdioma(QStringLiteral("E"), Menu(QStringLiteral("mnuIdEus")), Menu(QStringLiteral("mnuIdCas")));
}

void Mdi::CambiarIdioma(const QString& p_strIdioma, forms::Menu& p_Pulsado, forms::Menu& p_Otro)
{
    vb::IgnoreErrors([&] { p_Pulsado.SetChecked(true); });
    vb::IgnoreErrors([&] { p_Otro.SetChecked(false); });
    if (m_strIdioma == p_strIdioma)
        return;
    strIdioma(p_strIdioma);
    vb::IgnoreErrors([&] { PonerTitulos(); });
    vb::IgnoreErrors([&] { B_Utilidades_Comun::MostrarVersionEnTitulo(*this); });
    vb::IgnoreErrors([&] {
        B_Utilidades_Comun::EscribirINI(VarGlobal::Instance().strRutaAplicacion, kFicheroINI, kSeccionOpciones,
                                        kClaveIdioma, m_strIdioma);
    });
}

void Mdi::MnuAyActu_Click(int /*Index*/)
{
    IComandoActualizacion::Actual().BuscarActualizacion();
}

void Mdi::ListaDeclarantes(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                           bool p_booNuevo, bool p_booSeleccionar)
{
    const vb::ErrorHandler error(QStringLiteral("Lista declarantes"));
    vb::Trap(Programa(), error, [] {
        const auto& red = VarGlobal::Instance().objGestorRed;
        if (!red)
            vb::Raise(91, QStringLiteral("Variable de objeto o bloque With no establecida"), QString());
        red->Desbloquear(QStringLiteral("DECLARANTE"), QString());
    });
    DatosListaDeclarantes datos;
    datos.booNUEVO = p_booNuevo;
    datos.colDatosDeclarante = p_colDatos;
    datos.strIdioma = m_strIdioma;
    vb::Trap(Programa(), error,
             [&] { datos.strNif = Coleccion(p_colDatos).ItemText(QStringLiteral("NIF")).trimmed(); });
    datos.booSeleccionar = p_booSeleccionar;
    if (p_colAcotacion)
        datos.colAcotacion = p_colAcotacion;
    vb::Trap(Programa(), error, [&] { IListasDeclaracion::Actual().AbrirListaDeclarantes(datos); });
}

void Mdi::ListaDeclaraciones(const vb::CollectionPtr& p_colDatos, const vb::CollectionPtr& p_colAcotacion,
                             bool p_booSeleccionar)
{
    const vb::ErrorHandler error(QStringLiteral("Lista Declaraciones"));
    DatosListaDeclaraciones datos;
    vb::Trap(Programa(), error,
             [&] { datos.colDeclarante = Coleccion(p_colDatos).ItemCollection(QStringLiteral("DECLARANTE")); });
    vb::Trap(Programa(), error,
             [&] { datos.colDeclaracion = Coleccion(p_colDatos).ItemCollection(QStringLiteral("DECLARACION")); });
    datos.colAcotacionDeclarantes = p_colAcotacion;
    datos.strIdioma = m_strIdioma;
    datos.booSeleccionar = p_booSeleccionar;
    vb::Trap(Programa(), error, [&] { datos.strNif = Coleccion(datos.colDeclarante).ItemText(QStringLiteral("NIF")); });
    vb::Trap(Programa(), error,
             [&] { datos.strCodPeriodo = Coleccion(datos.colDeclaracion).ItemText(QStringLiteral("COD_PERIODO")); });
    vb::Trap(Programa(), error,
             [&] { datos.lngEjercicio = vb::CLng(Coleccion(datos.colDeclaracion).Item(QStringLiteral("EJERCICIO"))); });
    vb::Trap(Programa(), error,
             [&] { datos.lngSecuencia = vb::CLng(Coleccion(datos.colDeclaracion).Item(QStringLiteral("SECUENCIA"))); });
    vb::Trap(Programa(), error, [&] { IListasDeclaracion::Actual().AbrirListaDeclaraciones(datos); });
}

} // namespace DEKOR_2012_Inicio
