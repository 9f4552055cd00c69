/*
 * Runs the header dialogs of the documents, including the appealed-act variant, which m_Config
 * tells apart along with property prefix and labels. Three lists depend on each other: the concept
 * gives the model, concept and model give the exercises, and these together give the periods. The
 * current choice lives in m_strConcepto, m_strModelo, m_strEjercicio and m_strPeriodo, which the
 * handlers update and EscribirValoresPropios copies into the data group. Inicializar supplies the
 * document and a first model; Form_Load may replace that model with the stored one before it fills
 * the lists.
 */
#include "DKDOC/Formularios/HeaderDialog.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "Comun/VUV_FOR.h"
#include "DKDOC/DocumentFrame.h"
#include "DKDOC/PRINCIPAL.h"
#include "DKDOC/PropertyText.h"
#include "DKDOC/clsGestorPeriodos.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "forms/Controls.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

namespace DKDOC_Formularios {

// A list of the dialog as the catalogue fills and positions it.
class HeaderDialog::Combo : public DKDOC::ICombo {
public:
    explicit Combo(forms::ComboBox& p_Lista) : m_Lista(p_Lista) {}
    void Clear() override { m_Lista.Clear(); }
    void AddItem(const QString& p_strTexto, int32_t p_lngItemData) override
    {
        m_Lista.AddItem(p_strTexto);
        // NewIndex is the row AddItem has just filled, which in a sorted list need not be the last
        // one.
        m_Lista.SetItemData(m_Lista.NewIndex(), p_lngItemData);
    }
    int ListCount() const override { return m_Lista.ListCount(); }
    QString List(int p_intIndice) const override { return m_Lista.List(p_intIndice); }
    int32_t ItemData(int p_intIndice) const override { return m_Lista.ItemData(p_intIndice); }
    void SetListIndex(int p_intIndice) override { m_Lista.SetListIndex(p_intIndice); }

private:
    forms::ComboBox& m_Lista;
};

HeaderDialog::HeaderDialog(const QString& p_strNombre, const Configuracion& p_Config, forms::ControlTable p_Controles,
                           int p_intAncho, int p_intAlto, std::unique_ptr<DKDOC::DocumentFrame> p_objPropio)
    : DocumentDialog(p_strNombre, p_Config.dialogo, std::move(p_objPropio)), m_Config(p_Config)
{
    SetClientSize(p_intAncho, p_intAlto);
    Build(p_Controles);
    // The wrappers hold references to the list controls, so they can be made only after Build has
    // created these.
    for (int i = 0; i < 3; ++i)
        m_Combos[size_t(i)] = std::make_unique<Combo>(Lista(i));
    ConectarBotones();
    On("cbo_Click", &HeaderDialog::cbo_Click);
    On("txt_LostFocus", &HeaderDialog::txt_LostFocus);
    // The tick boxes are used by the appealed-act variant alone, so their handler is connected
    // only there.
    if (m_Config.booActoRecurrido)
        On("chk_Click", &HeaderDialog::chk_Click);
}

HeaderDialog::~HeaderDialog() = default;

void HeaderDialog::Inicializar(DKDOC::DocumentFrame& p_objDocumento, const QString& p_strIdioma,
                               const QString& p_strModelo, bool& p_booAlta)
{
    TomarDocumento(p_objDocumento, p_strIdioma, p_booAlta);
    m_strModelo = p_strModelo;
}

// 0 is the concept, 1 the exercise and 2 the period; another index raises the subscript error
// before the array is touched.
DKDOC::ICombo& HeaderDialog::cbo(int p_intIndice)
{
    if (p_intIndice < 0 || p_intIndice > 2)
        vb::Raise(vb::errSubscript);
    return *m_Combos[size_t(p_intIndice)];
}

forms::ComboBox& HeaderDialog::Lista(int p_intIndice) const
{
    return CtlAs<forms::ComboBox>(QStringLiteral("cbo"), p_intIndice);
}

Comun_Formularios::ctlTextBox& HeaderDialog::txt(int p_intIndice) const
{
    return CtlAs<Comun_Formularios::ctlTextBox>(QStringLiteral("txt"), p_intIndice);
}

forms::CheckBox& HeaderDialog::chk(int p_intIndice) const
{
    return CtlAs<forms::CheckBox>(QStringLiteral("chk"), p_intIndice);
}

QString HeaderDialog::Propiedad(const char* p_strSufijo) const
{
    return QString::fromUtf8(m_Config.prefijo) + QString::fromUtf8(p_strSufijo);
}

DKDOC::clsGestorPeriodos& HeaderDialog::Periodos() const
{
    return vb::Establecido(objDocumento().objPeriodo);
}

// The answer can change while the dialog is open, because picking a concept changes m_strModelo.
// With model 200 it is true in the appealed-act dialog and false in a plain header.
bool HeaderDialog::booOrganoPorActo() const
{
    return m_Config.booActoRecurrido &&
           (m_strModelo == QLatin1String("200") || m_strModelo == QLatin1String("220"));
}

// The order matters: the stored model must be known before the organ is decided and the concepts
// are listed, and the concept must be settled before exercises and periods are loaded.
void HeaderDialog::Form_Load()
{
    PrepararPantalla();
    // The stored data group, when there is one: its model, then its values on the screen.
    Paso("Form load", [&] {
        vb::Collection datos;
        // Leaves this step only; the steps below still run and work with the model given to
        // Inicializar.
        if (!objDocumento().booBAS_MEM(datos))
            return;
        const QString modelo =
            DKDOC::TextoPropiedad(Objeto(), Propiedad("MODELO"), vb::Establecido(datos.ItemCollection(Objeto())));
        if (!modelo.isEmpty())
            m_strModelo = modelo;
        MEM_PAN(datos);
    });
    Paso("Form load", [&] {
        // When the organ does depend on the act, it is left for chk_Click to show once the first
        // box is ticked.
        if (!booOrganoPorActo())
            MostrarOrgano(false, m_Config.booActoRecurrido);
    });
    Paso("Form load", [&] { Periodos().CargarListaConceptos(objDocumento(), *this, m_strModelo, m_strIdioma); });
    // Called by hand to bring the concept and model members into line with the list just loaded.
    // It returns early if the concept is unchanged, which does no harm, as the next step loads the
    // dependent lists itself.
    cbo_Click(0);
    Paso("Form load", [&] {
        if (!objDocumento().booSinEjercicioyPeriodo) {
            CargarEjerciciosYPeriodos();
            return;
        }
        // Neither exercise nor period: their lists and labels go; the header closes up under them.
        const QString etiquetas = QString::fromUtf8(m_Config.etiquetas);
        for (forms::Control* c : {&Ctl(QStringLiteral("cbo"), 1), &Ctl(QStringLiteral("cbo"), 2),
                                  &Ctl(etiquetas, m_Config.etiquetaEjercicio), &Ctl(etiquetas, m_Config.etiquetaPeriodo)})
            c->Set(QStringLiteral("Visible"), false);
        // The appealed-act dialog keeps its size; only the plain header is made shorter.
        if (m_Config.booActoRecurrido)
            return;
        // These measures belong together: the frame becomes 1600 high, the buttons move to 1700
        // and the form shrinks to 2600.
        Ctl(QStringLiteral("fra"), 0).Set(QStringLiteral("Height"), 1600);
        cmd(0).Set(QStringLiteral("Top"), 1700);
        cmd(1).Set(QStringLiteral("Top"), 1700);
        SetHeight(2600);
    });
}

void HeaderDialog::CargarEjerciciosYPeriodos()
{
    Periodos().CargarListaEjercicios(objDocumento(), *this, m_strEjercicio, m_strConcepto, m_strModelo);
    // Comes second because the periods depend on the exercise: m_strEjercicio is taken as it
    // stands after the first call.
    Periodos().CargarListaPeriodos(objDocumento(), *this, m_strPeriodo, m_strConcepto, m_strModelo, m_strEjercicio);
}

void HeaderDialog::MostrarOrgano(bool p_booForzar, bool p_booDeshabilitarSiVacio)
{
    const QString organo = Periodos().strDescripcionOrgano(m_strIdioma);
    DKDOC::PRINCIPAL::MostrarValor(*this, Propiedad("ORGANO"), organo, strNombreForm(), Objeto(), false, p_booForzar);
    // Locks the organ's box unless the caller asked to spare an empty one. With the flag set and a
    // blank description the box is left as it was, so the user may still have to fill it in; with
    // the flag unset it is locked even when blank.
    if (!p_booDeshabilitarSiVacio || !organo.trimmed().isEmpty())
        Pantallas().DesHabilitar(Objeto(), Propiedad("ORGANO"), *this, strNombreForm(), false);
}

// Each list refreshes only those below it: a new concept reloads exercises and periods, a new
// exercise reloads periods, and a new period is just noted. An unchanged concept or exercise stops
// at once, which avoids needless reloading.
void HeaderDialog::cbo_Click(int Index)
{
    Paso(m_Config.tituloListas, [&] {
        forms::ComboBox& lista = Lista(Index);
        if (Index == 0) {
            if (lista.Text() == m_strConcepto)
                return;
            m_strConcepto = lista.Text();
            // The model is found by row number, so the list must keep the order in which
            // CargarListaConceptos filled it.
            m_strModelo = Periodos().strObtenerModeloporIndice(lista.ListIndex());
            if (!objDocumento().booSinEjercicioyPeriodo)
                CargarEjerciciosYPeriodos();
        } else if (Index == 1) {
            if (lista.Text() == m_strEjercicio)
                return;
            m_strEjercicio = lista.Text();
            Periodos().CargarListaPeriodos(objDocumento(), *this, m_strPeriodo, m_strConcepto, m_strModelo,
                                           m_strEjercicio);
        } else if (Index == 2) {
            // Keeps the row's item data and not its text: a row with item data 4 is remembered as
            // "4", whatever its description says.
            m_strPeriodo = QString::number(lista.ItemData(lista.ListIndex()));
        }
    });
}

void HeaderDialog::chk_Click(int Index)
{
    // Only the first kind of act, and only for the models whose organ follows it.
    if (Index != 0)
        return;
    Paso("chk_click", [&] {
        if (!booOrganoPorActo())
            return;
        // Ticking forces the organ's description into the box and locks it if there is one;
        // unticking opens the box again and leaves its text alone.
        if (chk(0).Value() == forms::vbChecked)
            MostrarOrgano(true, true);
        else
            Pantallas().Habilitar(Objeto(), Propiedad("ORGANO"), *this, strNombreForm());
    });
}

// The index is ignored because leaving one box refreshes them all. The values pass through a local
// collection that is then dropped, and an error on the way is swallowed, so a half-filled screen
// does not interrupt the user.
void HeaderDialog::txt_LostFocus(int)
{
    // Every bound value shown again as the object manager formats it.
    vb::IgnoreErrors([&] {
        vb::Collection datos;
        PAN_MEM(datos);
        MEM_PAN(datos);
    });
}

void HeaderDialog::EscribirValoresPropios(vb::Collection& p_Instancia)
{
    DKDOC_GOBJ::clsgestorObjetos& objetos = Objetos();
    objetos.AsignarValor(Objeto(), Propiedad("CONC_IMP"), m_strConcepto, p_Instancia);
    objetos.AsignarValor(Objeto(), Propiedad("MODELO"), m_strModelo, p_Instancia);
    // The exercise is text in the list but a number in the data group: "2003" is stored as 2003.
    objetos.AsignarValor(Objeto(), Propiedad("EJERCICIO"), qint32(VUV_FOR::lngBAS_VAL(m_strEjercicio)), p_Instancia);
    objetos.AsignarValor(Objeto(), Propiedad("PERIODO"), m_strPeriodo, p_Instancia);
    // Derived from the period code in the dialog's language, and never read back by
    // LeerValoresPropios.
    objetos.AsignarValor(Objeto(), Propiedad("PER_DES"),
                         DKDOC::PRINCIPAL::strDescripcionPeriodo(m_strPeriodo, m_strIdioma), p_Instancia);
}

// The model is not read here; Form_Load takes it from the stored group before it calls MEM_PAN.
// The lists are positioned last, because that call uses the members read just above it.
void HeaderDialog::LeerValoresPropios(vb::Collection& p_Instancia)
{
    m_strConcepto = DKDOC::TextoPropiedad(Objeto(), Propiedad("CONC_IMP"), p_Instancia);
    m_strEjercicio = DKDOC::TextoPropiedad(Objeto(), Propiedad("EJERCICIO"), p_Instancia);
    m_strPeriodo = DKDOC::TextoPropiedad(Objeto(), Propiedad("PERIODO"), p_Instancia);
    Periodos().MostrarValoresCombo(objDocumento(), *this, m_strModelo, m_strEjercicio, m_strPeriodo,
                                   objDocumento().booSinEjercicioyPeriodo);
}

QString HeaderDialog::strCampoSinNombre() const
{
    // The appeal names no property when not exactly one kind of act is ticked: the first kind's box.
    return m_Config.booActoRecurrido ? Propiedad("LIQ_ING_DEV") : QString();
}

} // namespace DKDOC_Formularios
