/*
 * Edits one operation held as a set of keyed records. colDatos brings the records in, LeerPantalla
 * builds a second set from the boxes, and booValidar and booGuardar work on the set they are
 * given. Leaving a box looks its code up in the lists, which may fill in the name or open the list
 * to choose from. m_booInsertar, copied from booAlta at load, tells the save whether to insert and
 * decides whether restored data are read again.
 */
#include "EntradaDatos/F_OPERACION.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <algorithm>

namespace DEKOR_2012_EntradaDatos {

namespace {

using namespace forms::kind;
// The boxes are the program's own ctlTextBox rather than a standard kind. The kind has to be a
// constant because the table below is constexpr.
constexpr forms::ControlKind TextBoxKind = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// Positions are relative to the container, and Fra(1) is listed before Fra(0), which it holds. The
// indexes of txt follow neither the layout nor the tab order: the key, txt(4), comes before the
// base, txt(3). Those of LblDat differ again: LblDat(4) describes the country in txt(0) and
// LblDat(5) the key in txt(4). Handlers address controls by these numbers, so renumbering a row
// means changing them as well.
constexpr forms::ControlDef kControles[] = {
    {"lblTitulo", -1, Label, {}, {120, 120, 7920, 375},
     {{"Caption", "Datos de la Operación Intracomunitaria"}, {"FontBold", true}, {"FontSize", 12}}},
    {"imgEscudo", -1, Image, {}, {8160, 60, 480, 480}, {{"Stretch", true}}},
    {"Line1", -1, Line, {}, {}, {{"X1", 120}, {"Y1", 555}, {"X2", 8760}, {"Y2", 555}}},
    {"Fra", 1, Frame, {}, {120, 600, 8640, 3960}, {{"Caption", ""}}},
    {"Fra", 0, Frame, {"Fra", 1}, {120, 240, 8400, 2880}, {{"Caption", "Datos de la operación intracomunitaria"}}},
    {"Lbl", 0, Label, {"Fra", 0}, {120, 300, 1200, 255}, {{"Caption", "Código País"}}},
    {"txt", 0, TextBoxKind, {"Fra", 0}, {120, 555, 600, 315}, {{"TabIndex", 0}}},
    {"cmdL", 0, CommandButton, {"Fra", 0}, {750, 555, 315, 315}, {{"Caption", "..."}, {"TabIndex", 1}}},
    {"LblDat", 4, Label, {"Fra", 0}, {1140, 585, 2880, 255}, {{"Caption", ""}}},
    {"Lbl", 1, Label, {"Fra", 0}, {4200, 300, 2000, 255}, {{"Caption", "NIF Comunitario"}}},
    {"txt", 1, TextBoxKind, {"Fra", 0}, {4200, 555, 2000, 315}, {{"TabIndex", 2}}},
    {"Lbl", 2, Label, {"Fra", 0}, {120, 960, 6000, 255}, {{"Caption", "Apellidos y Nombre o Razón Social"}}},
    {"txt", 2, TextBoxKind, {"Fra", 0}, {120, 1215, 6000, 315}, {{"TabIndex", 3}}},
    {"Lbl", 4, Label, {"Fra", 0}, {120, 1620, 1200, 255}, {{"Caption", "Clave"}}},
    {"txt", 4, TextBoxKind, {"Fra", 0}, {120, 1875, 600, 315}, {{"TabIndex", 4}}},
    {"cmdL", 1, CommandButton, {"Fra", 0}, {750, 1875, 315, 315}, {{"Caption", "..."}, {"TabIndex", 5}}},
    {"LblDat", 5, Label, {"Fra", 0}, {1140, 1905, 4800, 255}, {{"Caption", ""}}},
    {"Lbl", 3, Label, {"Fra", 0}, {6240, 1620, 1920, 255}, {{"Caption", "Base Imponible"}}},
    {"txt", 3, TextBoxKind, {"Fra", 0}, {6240, 1875, 1920, 315}, {{"TabIndex", 6}}},
    {"cmd", 0, CommandButton, {"Fra", 1}, {5460, 3360, 1500, 405}, {{"Caption", "&Aceptar"}, {"TabIndex", 7}}},
    {"cmd", 1, CommandButton, {"Fra", 1}, {7080, 3360, 1500, 405},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 8}}},
};

// Keys of the records in colDatos. The caller fills the collection under the same words, so they
// must change together.
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kOperacion = QStringLiteral("OPERACION");

// The shared validator of the whole program. When it has not been created this raises an error
// that the callers' traps can handle, instead of dereferencing null.
DEKOR_2012_Datos::clsGestorValidar349& Validador()
{
    auto& v = VarGlobal::Instance().objGestorValidar;
    if (!v)
        vb::Raise(vb::errObjectNotSet);
    return *v;
}

// Turns a missing record into a raised error, so callers can use the result without testing it for
// null.
vb::CollectionPtr RegistroExistente(const vb::Collection& p_colDatos, const QString& p_strObjeto)
{
    vb::CollectionPtr registro = Registro(p_colDatos, p_strObjeto);
    if (!registro)
        vb::Raise(vb::errObjectRequired);
    return registro;
}

} // namespace

const forms::ControlTable F_OPERACION::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_OPERACION);

// txt_Change and cmd_Click are inherited from DataEntryForm; txt_LostFocus and cmdL_Click are this
// form's own. The window caption is left blank because lblTitulo carries the heading.
F_OPERACION::F_OPERACION() : DataEntryForm(QStringLiteral("F_OPERACION"))
{
    SetCaption(QString());
    SetClientSize(8880, 4680);
    SetMDIChild(true);
    Build(Controles);
    On("txt_Change", &F_OPERACION::txt_Change);
    On("txt_LostFocus", &F_OPERACION::txt_LostFocus);
    On("cmd_Click", &F_OPERACION::cmd_Click);
    On("cmdL_Click", &F_OPERACION::cmdL_Click);
}

void F_OPERACION::Form_Load()
{
    // Kept apart from booAlta so that the save and the restore go by the mode the form was loaded
    // in.
    m_booInsertar = booAlta;
    SetMousePointer(11);
    vb::Trap(Componente(), QStringLiteral("Carga de Pantalla"), [&] { PrepararPantalla(); });
    booActivo = true;
    MostrarPantalla(colDatos);
    // Cleared only after the boxes are filled, so that filling them does not count as a change by
    // the user and make Cancel ask.
    booCambiosDesdeCarga = false;
    SetMousePointer(0);
}

// Returns False when the declaration is not stored, or when an operation being changed no longer
// exists or cannot be read. A new operation returns True before any box is touched.
bool F_OPERACION::booMostrarRestaurado()
{
    if (!DEKOR_2012_Datos::clsDeclaracion().booGuardada(*colDatos))
        return false;
    if (m_booInsertar)
        return true;
    if (!m_Operacion.booExisteOperacion(*colDatos))
        return false;
    const vb::Collection& operacion = vb::Establecido(Registro(*colDatos, kOperacion));
    // Starts with the two parent records only, so the operation is read afresh by the country, VAT
    // number and key of the old record.
    auto datos = vb::Collection::New();
    datos->Add(colDatos->Item(kDeclarante), kDeclarante);
    datos->Add(colDatos->Item(kDeclaracion), kDeclaracion);
    if (!m_Operacion.booObtenerOperacion(*datos, operacion.ItemText(QStringLiteral("COD_PAIS")),
                                         operacion.ItemText(QStringLiteral("NIF_COM")),
                                         operacion.ItemText(QStringLiteral("CLAVE")), strIdioma))
        return false;
    // Replaced only after a successful read: a failure above leaves the form's data as they were.
    colDatos = datos;
    MostrarPantalla(colDatos);
    booCambiosDesdeCarga = false;
    return true;
}

void F_OPERACION::Form_Resize()
{
    vb::Trap(Componente(), QStringLiteral("Carga..."), [&] {
        auto& marco = CtlAs<forms::Frame>(QStringLiteral("Fra"), 1);
        // With the design's client size of 8880 by 4680 the left is (8880 - 8640) / 2 = 120. The
        // centred top would be (4680 - 3960) / 2 - 150 = 210, so the design's 600 wins; at a
        // height of 6000 it is 870 and is used.
        marco.SetLeft((ScaleWidth() - marco.Width()) / 2);
        // Centred, but never above its design's place: the heading and its rule stay clear.
        marco.SetTop(std::max(forms::DesignRect(Controles, "Fra", 1).Top, (ScaleHeight() - marco.Height()) / 2 - 150));
    });
}

// This is what ends the caller's wait. Cancel is left untouched, so the handler does not hold the
// window open.
void F_OPERACION::Form_Unload(int&)
{
    booActivo = false;
}

void F_OPERACION::LeerPantalla(vb::CollectionPtr p_colDatos)
{
    vb::Trap(Componente(), QStringLiteral("PAN->MEM"), [&] {
        // The declarant and the declaration are the caller's own instances, not copies.
        p_colDatos->Add(colDatos->Item(kDeclarante), kDeclarante);
        p_colDatos->Add(colDatos->Item(kDeclaracion), kDeclaracion);
        vb::CollectionPtr operacion;
        m_Operacion.booNUEVA(operacion);
        // The collection and the local pointer share one record: what booPAN_MEM reads from the
        // boxes is then seen through operacion, and the fields set below reach the caller. The
        // record must be added before that call.
        p_colDatos->Add(vb::ToVariant(operacion), kOperacion);
        // When the boxes cannot be read, none of the derived fields below are filled in.
        if (!booPAN_MEM(*p_colDatos))
            return;

        QString codPais = operacion->ItemText(QStringLiteral("COD_PAIS"));
        QString pais;
        if (!booNombrePais(codPais, pais))
            pais.clear();
        // An unknown code gives an empty name here and does not stop the reading; judging the data
        // is left to booValidar.
        operacion->SetItem(QStringLiteral("PAIS"), pais.toUpper());

        QString clave = operacion->ItemText(QStringLiteral("CLAVE"));
        QString descripcion;
        bool encontrada = false;
        // Goes from the key to its description, with True as last argument; the period's look-up
        // below goes from text to code and passes False.
        Validador().booRecuperarCodClaveOperacion(*Lista(QStringLiteral("CLAVES")), descripcion, encontrada, strIdioma,
                                                  clave, true);
        operacion->SetItem(QStringLiteral("NOM_CLAVE"), encontrada ? descripcion.toUpper() : QString());

        // The period's code only from a text the list knows: a failed look-up must not blank the key
        // the operation is saved under, which the caller's declaration record shares.
        vb::CollectionPtr declaracion = RegistroExistente(*p_colDatos, kDeclaracion);
        QString periodo = declaracion->ItemText(QStringLiteral("PERIODO"));
        QString codPeriodo;
        encontrada = false;
        Validador().booRecuperarCodPeriodo(*Lista(QStringLiteral("PERIODOS")), periodo, encontrada, strIdioma,
                                           codPeriodo, false);
        if (encontrada)
            declaracion->SetItem(QStringLiteral("COD_PERIODO"), codPeriodo);

        // Country and number joined by one space, in capitals: "fr" and "ab123" give "FR AB123".
        operacion->SetItem(QStringLiteral("NIF_COMEXT"),
                           (codPais + QLatin1Char(' ') + operacion->ItemText(QStringLiteral("NIF_COM"))).toUpper());
    });
}

bool F_OPERACION::booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad)
{
    // Set before the check, so a property reported as wrong can be matched to its record.
    p_strObjeto = kOperacion;
    return m_Operacion.booVALIDAR(p_colDatos, strIdioma, &p_strPropiedad, true);
}

bool F_OPERACION::booGuardar(vb::Collection& p_colDatos)
{
    // An operation saved from the form carries no error mark.
    RegistroExistente(p_colDatos, kOperacion)->SetItem(QStringLiteral("MARCA"), QStringLiteral(" "));
    // Hands over both the records the form was loaded with and those read from the boxes. The
    // insert flag comes from the load, not from what is typed.
    return m_Operacion.booMEM_BAS(*colDatos, p_colDatos, m_booInsertar, strIdioma);
}

bool F_OPERACION::booNombrePais(const QString& p_strCodPais, QString& p_strPais) const
{
    // The look-up gets a copy, so the caller's code cannot change. When the result is False the
    // name is not to be relied on, which is why LeerPantalla clears it.
    QString codigo = p_strCodPais;
    bool encontrado = false;
    Validador().booRecuperarCodPais(*Lista(QStringLiteral("PAISES")), p_strPais, encontrado, strIdioma, codigo, true);
    return encontrado;
}

void F_OPERACION::CompletarNombre(const QString& p_strCodPais)
{
    const QString nif = txt(1).Text().trimmed();
    // A name already in the box is kept, even if the VAT number is changed afterwards.
    if (nif.isEmpty() || !txt(2).Text().trimmed().isEmpty())
        return;
    QString nombre;
    Validador().booRecuperarOperador(p_strCodPais, nif, nombre);
    if (!nombre.isEmpty())
        txt(2).SetText(nombre.toUpper());
}

// Errors in a look-up are dropped so that leaving a box is not interrupted.
void F_OPERACION::txt_LostFocus(int Index)
{
    vb::IgnoreErrors([&] {
        switch (Index) {
        case 0: {
            QString codigo = txt(0).Text().trimmed();
            if (codigo.isEmpty())
                break;
            // The look-up may rewrite the code in place, so the box is set from it afterwards. A
            // code still not in the list opens the country list.
            Validador().booRecuperarRestoCodPais(*Lista(QStringLiteral("PAISES")), codigo, strIdioma);
            codigo = codigo.toUpper();
            txt(0).SetText(codigo);
            QString pais;
            if (booNombrePais(codigo, pais))
                CompletarNombre(codigo);
            else
                cmdL_Click(0);
            break;
        }
        // Completes the name when the number is typed after the country. An unknown country is
        // passed over here, since leaving its own box already opens the list.
        case 1: {
            const QString codigo = txt(0).Text().trimmed();
            QString pais;
            if (!codigo.isEmpty() && booNombrePais(codigo, pais))
                CompletarNombre(codigo);
            break;
        }
        case 4: {
            QString clave = txt(4).Text().trimmed();
            if (clave.isEmpty())
                break;
            Validador().booRecuperarClave(*Lista(QStringLiteral("CLAVES")), clave, strIdioma);
            // An unknown key comes back emptied, and that opens the list of keys. The text in the
            // box is not rewritten here.
            if (clave.isEmpty())
                cmdL_Click(1);
            break;
        }
        default:
            break;
        }
    });
    // Outside the block above, so the screen is refreshed even when a look-up failed.
    vb::IgnoreErrors([&] { Refrescar(); });
}

// Runs for the "..." buttons and also straight from txt_LostFocus when a code is not found: 0 is
// the country list, 1 the key list. An empty description leaves the label as it was.
void F_OPERACION::cmdL_Click(int Index)
{
    vb::Trap(Componente(), QString(), [&] {
        QString descripcion;
        bool mostrarCodigo = true;
        if (Index == 0) {
            DEKOR_MAIN::MostrarLista(QStringLiteral("PAISES"), *this, strNombre, kOperacion, QStringLiteral("COD_PAIS"),
                                     strMensaje(QStringLiteral("CLS"), 35), strIdioma, descripcion, mostrarCodigo);
            if (!descripcion.trimmed().isEmpty())
                CtlAs<forms::Label>(QStringLiteral("LblDat"), 4).SetCaption(descripcion.toUpper());
        } else if (Index == 1) {
            DEKOR_MAIN::MostrarLista(QStringLiteral("CLAVES"), *this, strNombre, kOperacion, QStringLiteral("CLAVE"),
                                     strMensaje(QStringLiteral("CLS"), 36), strIdioma, descripcion, mostrarCodigo);
            if (!descripcion.trimmed().isEmpty())
                CtlAs<forms::Label>(QStringLiteral("LblDat"), 5).SetCaption(descripcion);
        }
    });
}

} // namespace DEKOR_2012_EntradaDatos
