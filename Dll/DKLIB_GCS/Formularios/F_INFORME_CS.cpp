/*
 * Fills a window with the contents of an already unpacked backup and asks whether it may replace
 * the current data. Form_Load drives the work: Inicializar sets the texts and builds the columns
 * from the reference database, then CargarPresentador and CargarDeclaraciones read the backup
 * through the queries named in colConsultas. The column descriptions in m_colCampos and the raw
 * rows in m_colFilas are matched by position, and LLenarLista redraws the list from both after
 * loading and after a sort. The caller sets paths, queries and language before the window loads
 * and reads booAceptar once it has closed.
 */
#include "DKLIB_GCS/Formularios/F_INFORME_CS.h"

#include "Comun/Formularios/DialogFrame.h"
#include "Comun/Formularios/F_SELECDIRECT.h"
#include "Comun/VUV_BAS.h"
#include "DKLIB_DEZI/clsCampoConsulta.h"
#include "DKLIB_GCS/Componente.h"
#include "DKLIB_GCS/StringTable.h"
#include "DKLIB_GCS/clsOrdenacion.h"
#include "dao/DBEngine.h"
#include "forms/Application.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <QDateTime>
#include <QFileInfo>

namespace DKLIB_GCS_Formularios {

namespace {

using namespace forms::kind;

// The high bit marks a system colour rather than an RGB value, so the data labels follow the
// window colours the user has chosen.
constexpr unsigned kFondoVentana = 0x80000005;
constexpr unsigned kTextoVentana = 0x80000008;

// The captions of Lbl and Cmd given here last only until CargarMensajes replaces them; they stay
// when Inicializar fails before reaching it. An index of -1 marks a control that is reached by
// name alone, and the brackets after the kind name the containing control, so the two buttons sit
// on the form itself, below the frame.
constexpr forms::ControlDef kControlesInforme[] = {
    {"Fra", 0, Frame, {}, {0, 0, 7275, 5535}, {{"Caption", ""}, {"BackColor", 0xE0E0E0}}},
    {"Lbl", 0, Label, {"Fra", 0}, {165, 150, 2250, 210}, {{"Caption", "Copia de Seguridad"}, {"BackColor", 0xE0E0E0}}},
    {"LblDato",
     0,
     Label,
     {"Fra", 0},
     {2475, 150, 4650, 210},
     {{"Caption", ""}, {"BackColor", kFondoVentana}, {"ForeColor", kTextoVentana}}},
    {"Lbl", 1, Label, {"Fra", 0}, {150, 450, 1860, 195}, {{"Caption", "Fecha de la Copia"}, {"BackColor", 0xE0E0E0}}},
    {"LblDato",
     1,
     Label,
     {"Fra", 0},
     {2475, 450, 4650, 210},
     {{"Caption", ""}, {"BackColor", kFondoVentana}, {"ForeColor", kTextoVentana}}},
    {"Lbl",
     5,
     Label,
     {"Fra", 0},
     {120, 840, 4425, 315},
     {{"Caption", "Contenido de la Copia Seguridad"}, {"FontBold", true}, {"BackColor", 0xE0E0E0}}},
    {"Line1", -1, Line, {"Fra", 0}, {}, {{"X1", 90}, {"Y1", 1140}, {"X2", 7110}, {"Y2", 1140}}},
    {"Lbl",
     3,
     Label,
     {"Fra", 0},
     {165, 1305, 1665, 195},
     {{"Caption", "Datos del Presentador"}, {"BackColor", 0xE0E0E0}}},
    {"LblDato",
     2,
     Label,
     {"Fra", 0},
     {2505, 1290, 4620, 210},
     {{"Caption", ""}, {"BackColor", kFondoVentana}, {"ForeColor", kTextoVentana}}},
    {"Lbl",
     2,
     Label,
     {"Fra", 0},
     {165, 1635, 2130, 360},
     {{"Caption", "Resumen de los Declarantes"}, {"BackColor", 0xE0E0E0}}},
    {"LtCS", -1, ListView, {"Fra", 0}, {165, 1920, 7020, 3225}, {{"TabIndex", 0}}},
    {"Lbl", 4, Label, {"Fra", 0}, {165, 5220, 3000, 195}, {{"Caption", "Nº Declarantes:"}, {"BackColor", 0xE0E0E0}}},
    {"Cmd", 0, CommandButton, {}, {4485, 5685, 1260, 405}, {{"Caption", "&Aceptar"}, {"TabIndex", 1}}},
    {"Cmd", 1, CommandButton, {}, {5775, 5685, 1260, 405}, {{"Caption", "&Cancelar"}, {"TabIndex", 2}}},
};

const QString kPresentador = QStringLiteral("RESUMEN_PRESENTADOR");
const QString kDeclarantes = QStringLiteral("RESUMEN_DECLARANTES");

// The comparison is case-sensitive and looks at the first two characters only, so whatever follows
// "IM" in the type still counts as an amount. An empty or one-letter type does not match.
bool EsImporte(const QString& tipo)
{
    return tipo.left(2) == QLatin1String("IM");
}

// Opened shared and read-only: the report changes neither the reference database nor the unpacked
// backup. A failure to open is raised to the caller, which is why both uses sit inside a trap.
dao::DatabasePtr AbrirSoloLectura(const QString& ruta)
{
    dao::DBEngine engine;
    return engine.OpenDatabase(ruta, false, true);
}

} // namespace

const forms::ControlTable F_INFORME_CS::Controles = kControlesInforme;
DEKOR_REGISTER_WINDOW(F_INFORME_CS);

F_INFORME_CS::F_INFORME_CS() : Form(QStringLiteral("F_INFORME_CS")), m_objManejador(DKLIB_GCS::Componente())
{
    SetCaption(QStringLiteral("Informe de la Copia de Seguridad"));
    SetClientSize(7290, 6240);
    SetStartUpPosition(forms::vbStartUpScreen);
    Build(Controles);
    Comun_Formularios::SetDialogFrame(*this, true);
    // The name under which the column widths are kept. It has to be set before Form_Load, where
    // CargarConfiguracion reads them back.
    m_objListView.strNombre = QStringLiteral("LtCS");
    On("Cmd_Click", &F_INFORME_CS::Cmd_Click);
    On("LtCS_ColumnClick", &F_INFORME_CS::LtCS_ColumnClick);
}

F_INFORME_CS::~F_INFORME_CS() = default;

forms::Frame& F_INFORME_CS::Fra(int Index) const
{
    return CtlAs<forms::Frame>(QStringLiteral("Fra"), Index);
}
forms::Label& F_INFORME_CS::Lbl(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("Lbl"), Index);
}
forms::Label& F_INFORME_CS::LblDato(int Index) const
{
    return CtlAs<forms::Label>(QStringLiteral("LblDato"), Index);
}
forms::Line& F_INFORME_CS::Line1() const
{
    return CtlAs<forms::Line>(QStringLiteral("Line1"));
}
forms::ListView& F_INFORME_CS::LtCS() const
{
    return CtlAs<forms::ListView>(QStringLiteral("LtCS"));
}
forms::CommandButton& F_INFORME_CS::Cmd(int Index) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("Cmd"), Index);
}

// Call it before the window loads, because CargarMensajes reads m_intBase once. The match is
// exact: "E" gives base 200, so the Accept text is number 201, while "e" or an empty value gives
// base 100 and number 101.
void F_INFORME_CS::SetstrIdioma(const QString& p_strIdioma)
{
    m_strIdioma = p_strIdioma;
    m_intBase = p_strIdioma == QLatin1String("E") ? DKLIB_GCS::kBaseEuskera : DKLIB_GCS::kBaseCastellano;
}

// Runs the body and turns an exception into an error box that names the procedure. The exception
// goes no further, so the caller carries on with whatever the body had done up to then.
void F_INFORME_CS::EnProcedimiento(const char* p_strProcedimiento, const std::function<void()>& p_Cuerpo)
{
    try {
        p_Cuerpo();
    } catch (const std::exception& e) {
        DKLIB_GCS::Componente().MsgBox(vb::ErrDescription(e) + QStringLiteral("\r\nen F_INFORME_CS.") +
                                           QString::fromLatin1(p_strProcedimiento) + QStringLiteral(".\r\n"),
                                       vb::vbCritical, QStringLiteral("Error"));
    }
}

// A missing collection, a missing key and a blank query name all come back as an empty string, so
// callers need a single test.
QString F_INFORME_CS::strConsulta(const QString& p_strNombre) const
{
    if (!colConsultas || !colConsultas->Contains(p_strNombre))
        return QString();
    return vb::Trim(colConsultas->ItemText(p_strNombre));
}

void F_INFORME_CS::Form_Load()
{
    // The order of this method matters. The gap between the list and its title is measured before
    // CargarPresentador may move them, and the columns must exist before rows are added. With the
    // design positions the gap is 1920 - 1635 = 285.
    BooActivo = true;
    m_lngSeparacion = LtCS().Top() - Lbl(2).Top();
    vb::Trap(DKLIB_GCS::Componente(), "Load", [&] {
        Inicializar();
        dao::DatabasePtr bde;
        // The inner trap keeps a backup that does not open from ending the load: bde stays null,
        // both readings are skipped and the window still appears with its texts and columns.
        vb::Trap(DKLIB_GCS::Componente(), "Load", [&] { bde = AbrirSoloLectura(strBDE); });
        if (bde) {
            CargarPresentador(bde);
            CargarDeclaraciones(bde);
        }
        bde.reset();
        m_objManejador.InicializarFormularioNormal(*this);
        m_objManejador.AsignarControlAdaptable(Fra(0), true, true, false, false);
        m_objManejador.AsignarControlAdaptable(LtCS(), true, true, false, false);
        m_objManejador.AsignarControlAdaptable(Cmd(0), false, false, true, true);
        m_objManejador.AsignarControlAdaptable(Cmd(1), false, false, true, true);
        m_objManejador.AsignarControlAdaptable(Lbl(4), false, false, false, true);
        // Set last, so that Form_Resize does nothing until the controls above have been handed to
        // m_objManejador.
        m_booLayout = true;
    });
}

void F_INFORME_CS::Form_Resize()
{
    if (m_booLayout)
        vb::IgnoreErrors([&] { m_objManejador.Resize(*this); });
}

void F_INFORME_CS::Inicializar()
{
    // If the reference database does not open, the rest of this body is skipped: the window keeps
    // its design captions and the list gets no columns.
    vb::Trap(DKLIB_GCS::Componente(), "Inicializar", [&] {
        dao::DatabasePtr bdl = AbrirSoloLectura(strBDL);
        CargarMensajes();
        // The caller's titles go in after CargarMensajes, which writes the same two labels and
        // would otherwise overwrite them. CargarDeclaraciones later appends the count to whichever
        // text Lbl(4) holds by then.
        if (!vb::Trim(strTituloListaElementos).isEmpty())
            Lbl(2).SetCaption(strTituloListaElementos);
        if (!vb::Trim(strTituloNumElementos).isEmpty())
            Lbl(4).SetCaption(strTituloNumElementos);
        booCargarCampos(bdl);
        bdl.reset();
        m_objListView.strFicheroConfiguracion = strConfiguracion;
        m_objListView.Conectar(LtCS(), true, false);
        // Columns are added in the order of m_colCampos, so column n shows field n.
        // LtCS_ColumnClick relies on this to find the type of the clicked column.
        for (const QVariant& item : m_colCampos) {
            const auto campo = DKLIB_DEZI::clsCampoConsulta::De(item);
            m_objListView.booAgregarColumna(campo->strTitulo, campo->lngLongitud, campo->lngColAlignment(), true, 0);
        }
        m_objListView.CargarConfiguracion();
    });
}

void F_INFORME_CS::CargarMensajes()
{
    EnProcedimiento("CargarMensajes", [&] {
        Cmd(0).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 1));
        Cmd(1).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 2));
        SetCaption(DKLIB_GCS::ResourceString(m_intBase + 3));
        Lbl(0).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 4));
        Lbl(5).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 5));
        Lbl(3).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 6));
        Lbl(1).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 7));
        Lbl(4).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 8));
        Lbl(2).SetCaption(DKLIB_GCS::ResourceString(m_intBase + 9));
    });
}

// ORDEN fixes the position of each field, and that position is also where its value is looked up
// in a row of the declarants' query; the two orders have to agree. A field that cannot be loaded
// is left out of m_colCampos and makes the result False, while the remaining ones are still read.
bool F_INFORME_CS::booCargarCampos(const dao::DatabasePtr& p_Dtb)
{
    return vb::Trap(DKLIB_GCS::Componente(), "Cargar Campos", false, [&] {
        vb::Collection filas;
        if (!VUV_BAS::booConsultaDAO(
                p_Dtb, filas, QStringLiteral("SELECT * FROM [") + strNombre + QStringLiteral("] ORDER BY ORDEN")))
            return false;
        bool correcto = true;
        for (const QVariant& item : filas) {
            auto campo = std::make_shared<DKLIB_DEZI::clsCampoConsulta>();
            // The form is the owner that answers IdiomaColumnas, so it is attached before the
            // field loads.
            campo->objGesPresentacion = this;
            if (campo->booCargar(vb::Establecido(vb::ToCollection(item)),
                                 DKLIB_DEZI::clsCampoConsulta::Lectura::Anterior))
                m_colCampos.Add(vb::ToVariant(vb::ObjectPtr(campo)), campo->strNombre);
            else
                correcto = false;
        }
        return correcto;
    });
}

void F_INFORME_CS::CargarPresentador(const dao::DatabasePtr& p_Dtb)
{
    vb::Trap(DKLIB_GCS::Componente(), "Cargar Presentador", [&] {
        const QString consulta = strConsulta(kPresentador);
        bool leido = false;
        if (!consulta.isEmpty()) {
            vb::Collection filas;
            leido =
                VUV_BAS::booConsultaDAO(p_Dtb, filas, QStringLiteral("SELECT * FROM [") + consulta + QLatin1Char(']'));
            if (leido)
                for (const QVariant& item : filas) {
                    const vb::Collection& fila = vb::Establecido(vb::ToCollection(item));
                    LblDato(2).SetCaption(fila.ItemText(1) + QStringLiteral("  ") + fila.ItemText(2));
                }
        }
        if (!leido) {
            // No presenter: its lines go and the list moves up into their place.
            LblDato(2).SetVisible(false);
            Lbl(3).SetVisible(false);
            // With the design positions the title moves from 1635 to 1305 and the list from 1920
            // to 1305 + 285 = 1590. The height grows from 3225 to 3510, so the list ends at 5100,
            // still above the count label at 5220.
            Lbl(2).SetTop(Lbl(3).Top());
            LtCS().SetTop(Lbl(3).Top() + m_lngSeparacion);
            LtCS().SetHeight(LtCS().Height() + m_lngSeparacion);
        }
    });
}

void F_INFORME_CS::CargarDeclaraciones(const dao::DatabasePtr& p_Dtb)
{
    vb::Trap(DKLIB_GCS::Componente(), "Cargar Declaraciones", [&] {
        const QString consulta = strConsulta(kDeclarantes);
        // Without this query there is nothing to list: the user is told, and the path, the date
        // and the count are left unfilled.
        if (consulta.isEmpty()) {
            DKLIB_GCS::Componente().MsgBox(QStringLiteral("Falta la Consulta RESUMEN_DECLARANTES en la base de Datos"),
                                           vb::vbExclamation, QString());
            return;
        }
        vb::Collection filas;
        if (!VUV_BAS::booConsultaDAO(p_Dtb, filas, QStringLiteral("SELECT * FROM [") + consulta + QLatin1Char(']')))
            return;
        // The copy's name whole: a path longer than its line shows its first folder, "../" for the
        // folders that do not fit and the name; the whole path is the line's tip.
        {
            forms::Label& ruta = LblDato(0);
            const QFont fuente = ruta.Font();
            const int limite = ruta.Width();
            ruta.SetCaption(Comun_Formularios::F_SELECDIRECT::strAcortarRuta(
                strRutaCs, [&](const QString& t) { return forms::TextWidth(t, fuente) <= limite; }));
            ruta.SetToolTipText(strRutaCs);
        }
        // The date shown is the last modification of the backup file, not the date written inside
        // its header.
        LblDato(1).SetCaption(QFileInfo(strRutaCs).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        // The count has to be taken before the rows are moved into m_colFilas on the next step.
        // Twelve rows turn "Nº Declarantes:" into "Nº Declarantes: 12".
        Lbl(4).SetCaption(Lbl(4).Caption() + QLatin1Char(' ') + QString::number(filas.Count()));
        m_colFilas = std::move(filas);
        LLenarLista();
    });
}

// Rebuilds the list from nothing, in the order m_colFilas has at that moment. One amount column is
// enough to send the rows through FormatearImportes, which returns copies; m_colFilas keeps the
// raw texts, and the sort works on those.
void F_INFORME_CS::LLenarLista()
{
    EnProcedimiento("LLenarLista", [&] {
        m_objListView.Clear();
        bool booImportes = false;
        for (const QVariant& item : m_colCampos) {
            if (EsImporte(DKLIB_DEZI::clsCampoConsulta::De(item)->strTipo)) {
                booImportes = true;
                break;
            }
        }
        for (const QVariant& item : m_colFilas) {
            const vb::Collection& fila = vb::Establecido(vb::ToCollection(item));
            if (booImportes)
                m_objListView.booAgregarFila(FormatearImportes(fila), QString(), -1, false, QString(), true);
            else
                m_objListView.booAgregarFila(fila, QString(), -1, false, QString(), false);
        }
    });
}

// Builds the displayed row field by field, keyed by field name. An empty amount stays blank
// instead of turning into a zero. A text that does not convert to a number is reported by
// EnProcedimiento, and the row comes back with only the columns before it.
vb::Collection F_INFORME_CS::FormatearImportes(const vb::Collection& p_colFila)
{
    vb::Collection mostrada;
    EnProcedimiento("FormatearImportes", [&] {
        for (int i = 1; i <= m_colCampos.Count(); ++i) {
            const auto campo = DKLIB_DEZI::clsCampoConsulta::De(m_colCampos.Item(i));
            QString valor = p_colFila.ItemText(i);
            if (EsImporte(campo->strTipo) && !valor.isEmpty())
                valor = vb::FormatNumber(vb::CDbl(valor), QStringLiteral("##,##0.00"));
            mostrada.Add(valor, campo->strNombre);
        }
    });
    return mostrada;
}

void F_INFORME_CS::LtCS_ColumnClick(forms::ColumnHeader* ColumnHeader)
{
    EnProcedimiento("LtCS_ColumnClick", [&] {
        if (!ColumnHeader)
            return;
        const int posicion = ColumnHeader->Index();
        bool descendente = false;
        // Repeated clicks alternate. The first click on column 3 stores 3 and sorts ascending; the
        // second finds 3, sorts descending and stores -1; the third starts again ascending. A
        // click on another column in between starts that one ascending.
        if (posicion == m_intUltimaColumna) {
            descendente = true;
            m_intUltimaColumna = -1;
        } else {
            m_intUltimaColumna = posicion;
        }
        const QString tipo = DKLIB_DEZI::clsCampoConsulta::De(m_colCampos.Item(posicion))->strTipo;
        // The rows themselves are reordered, so Filas() also gives them in the order shown.
        DKLIB_GCS::clsOrdenacion().Ordenar(m_colFilas, tipo, int16_t(posicion), descendente);
        LLenarLista();
    });
}

// Both buttons close the window. Answering No to the warning after Accept therefore does not
// return to the report: it closes with booAceptar False. Cancel closes without touching
// booAceptar, which starts as False.
void F_INFORME_CS::Cmd_Click(int Index)
{
    if (Index == 0) {
        const int respuesta = DKLIB_GCS::Componente().MsgBox(DKLIB_GCS::ResourceString(m_intBase + 10),
                                                             vb::vbYesNo | vb::vbInformation, Caption());
        booAceptar = respuesta == vb::vbYes;
    }
    Unload();
}

void F_INFORME_CS::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Column widths are a convenience, so a failure to store them must not get in the way of
    // closing.
    vb::IgnoreErrors([&] { m_objListView.GuardarConfiguracion(); });
    BooActivo = false;
}

} // namespace DKLIB_GCS_Formularios
