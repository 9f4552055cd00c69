/*
 * Keeps lists of records about a form's controls and replays them later on the form passed to each
 * call. A record holds a control's name and index, not a reference, so the control is looked up
 * again each time it is laid out, loaded, saved or restored. Layout and memory records are built
 * through objMiniGesObj, and both kinds of registration are refused until an initialisation has
 * set the form's starting size; enabled states need no initialisation. The INI methods, public in
 * pairs, meet in cargar and guardar. Work on the controls runs in small guarded steps, so that one
 * failing control does not stop the rest.
 */
#include "Comun/Formularios/clsManejadorControles.h"

#include "forms/Application.h"
#include "forms/DefaultProperty.h"
#include "forms/Form.h"
#include "vb/Conversions.h"
#include "win/ProfileIni.h"

#include <functional>

namespace Comun_Formularios {

namespace {

// The two kinds of record known to objMiniGesObj. Every later read or write of a field names the
// kind its record was created with, so the two must stay distinct.
const QString kAdaptable = QStringLiteral("OBJ1");
const QString kMemoria = QStringLiteral("OBJ2");

// Runs one step of a procedure whose failures are shown and passed over: false when it failed.
template <class F>
bool Paso(F&& paso, const std::function<void(const vb::RuntimeError&)>& informar)
{
    // Only vb::RuntimeError is caught; any other exception leaves through the caller. The result
    // matters where later steps depend on this one, as after a control lookup.
    try {
        paso();
        return true;
    } catch (const vb::RuntimeError& e) {
        // Calling an empty std::function would itself throw, so a step without a reporter just
        // fails quietly.
        if (informar)
            informar(e);
        return false;
    }
}

// A negative index marks a control outside a control array, the -1 that ObtenerNombreIndiceControl
// writes. Index 0 is a real array element and takes the two-argument lookup. Callers run this
// inside Paso, so an error raised by the lookup ends up in a box.
forms::Control& Buscar(forms::Form& p_Form, const QString& p_strNombre, int32_t p_lngIndex)
{
    return p_lngIndex < 0 ? p_Form.Ctl(p_strNombre) : p_Form.Ctl(p_strNombre, p_lngIndex);
}

// The name of the control's default property; error 438 for a kind without one.
QString PropiedadValor(const forms::Control& p_Control)
{
    const QString nombre = forms::DefaultPropertyName(p_Control);
    // Raising here, with the control's name as detail, lets the Paso of cargar or guardar report
    // the control instead of using an empty property name.
    if (nombre.isEmpty())
        vb::Raise(vb::errNoSuchProperty, p_Control.Name());
    return nombre;
}

} // namespace

// Works out the default INI path, then declares the fields of both record kinds. The field names
// are plain strings repeated in the registrations, in ResizeControl and in cargar and guardar, so
// a rename has to be made in all of them.
clsManejadorControles::clsManejadorControles(const vb::Componente& p_Componente)
    : m_componente(p_Componente), objMiniGesObj(p_Componente)
{
    // A separator is added only when the folder is not empty and does not already end in one. With
    // the component name "Demo", "C:/App" gives "C:/App/Demo.INI", "C:/" gives "C:/Demo.INI", and
    // an empty folder gives the bare "Demo.INI".
    strFicheroConfiguracion = forms::App::Path();
    if (!strFicheroConfiguracion.isEmpty() && !strFicheroConfiguracion.endsWith(QLatin1Char('/')) &&
        !strFicheroConfiguracion.endsWith(QLatin1Char('\\')))
        strFicheroConfiguracion += QLatin1Char('/');
    strFicheroConfiguracion += m_componente.Nombre + QStringLiteral(".INI");

    Comun::clsMiniGesObj& g = objMiniGesObj;
    const QString str = g.strTipoString(), lng = g.strTipoLong(), boo = g.strTipoBoolean();
    g.booAgregarObjeto(kAdaptable,
                       QStringLiteral("Control que cuando cambia de tamaño el fomulario se adapta al nuevo tamaño."));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("strNombre"), QStringLiteral("Propiedad Name del control"), str,
                          true, QString());
    // The default -1 is the mark Buscar takes for a control outside an array.
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("lngIndex"), QStringLiteral("Propiedad Index del control"), lng,
                          false, QStringLiteral("-1"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("lngLeft"), QStringLiteral("Propiedad Left del control"), lng,
                          true, QStringLiteral("0"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("lngTop"), QStringLiteral("Propiedad Top del control"), lng, true,
                          QStringLiteral("0"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("lngWidth"), QStringLiteral("Propiedad Width del control"), lng,
                          true, QStringLiteral("0"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("lngHeight"), QStringLiteral("Propiedad Height del control"), lng,
                          true, QStringLiteral("0"));
    // The four flags start as False: a size or position is touched only when the registration asks
    // for it.
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("booControlAncho"),
                          QStringLiteral("Indica si vamos a controlar la anchura del control"), boo, false,
                          QStringLiteral("False"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("booControlAlto"),
                          QStringLiteral("Indica si vamos a controlar la altura del control"), boo, false,
                          QStringLiteral("False"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("booControlHorizontal"),
                          QStringLiteral("Indica si vamos a controlar la posición horizontal del control"), boo, false,
                          QStringLiteral("False"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("booControlVertical"),
                          QStringLiteral("Indica si vamos a controlar la posición vertical del control"), boo, false,
                          QStringLiteral("False"));
    // A proportion of 1 passes on the form's whole change, 2 passes on half of it.
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("lngProporcionAncho"),
                          QStringLiteral("Indica la proporción del control de anchura."), lng, false,
                          QStringLiteral("1"));
    g.booAgregarPropiedad(kAdaptable, QStringLiteral("lngProporcionAlto"),
                          QStringLiteral("Indica la proporción del control de altura."), lng, false,
                          QStringLiteral("1"));

    g.booAgregarObjeto(kMemoria, QStringLiteral("Control cuyo valor se guarda/recupera automáticamente"));
    g.booAgregarPropiedad(kMemoria, QStringLiteral("strNombre"), QStringLiteral("Propiedad Name del Control"), str,
                          true, QString());
    // The empty default is not relied on, because AsignarControlConMemoria writes an index into
    // each record, -1 included.
    g.booAgregarPropiedad(kMemoria, QStringLiteral("lngIndex"), QStringLiteral("Propiedad Index del Control"), lng,
                          true, QString());
    g.booAgregarPropiedad(kMemoria, QStringLiteral("strSECCION"),
                          QStringLiteral("Nombre de la sección donde se guarda."), str, true, QString());
    g.booAgregarPropiedad(kMemoria, QStringLiteral("strVARIABLE"),
                          QStringLiteral("Nombre de la variable donde se guarda."), str, true, QString());
    g.booAgregarPropiedad(kMemoria, QStringLiteral("strVDEFECTO"), QStringLiteral("Valor por defecto para el control."),
                          str, true, QString());
}

void clsManejadorControles::errorBox(const vb::RuntimeError& e, const QString& p_strTitulo) const
{
    // The reporters handed to Paso in this class end here; the title tells the user which
    // operation failed.
    m_componente.MsgBox(e.Description(), vb::vbCritical, p_strTitulo);
}

// ---- Initialisation ----

void clsManejadorControles::InicializarFormularioNormal(forms::Form& p_Form)
{
    // A refused form leaves the initial size as it was. If nothing was recorded before, it stays
    // at -1 and the registrations keep being refused.
    if (p_Form.MDIChild()) {
        m_componente.MsgBox(QStringLiteral("Lo formularios MDIChild deben inicilizarse con la función "
                                           "InicializarFormularioMDIChild"),
                            vb::vbExclamation);
        return;
    }
    // Calling this again replaces the reference size but not the measures in records already made.
    // A control registered 200 wide on a form of 800 would, after initialising again at 1000, be
    // laid out 200 wide at 1000. Initialise before registering.
    lngAnchoInicial = p_Form.Width();
    lngAltoInicial = p_Form.Height();
}

void clsManejadorControles::InicializarFormularioMdiChild(forms::Form& p_Form, int32_t p_lngWidth, int32_t p_lngHeight)
{
    if (!p_Form.MDIChild()) {
        m_componente.MsgBox(QStringLiteral("Lo formularios Normales (no MDIchild) deben inicilizarse con la función "
                                           "InicializarFormularioNormal"),
                            vb::vbExclamation);
        return;
    }
    // The form's own size is not read here. The figures must be in the unit of the form's Width
    // and Height, because Resize subtracts those from them; a negative figure counts as not
    // initialised.
    lngAnchoInicial = p_lngWidth;
    lngAltoInicial = p_lngHeight;
}

bool clsManejadorControles::booFormularioInicializado() const
{
    // Both sizes start at -1, so a recorded size of 0 still counts as initialised. Each failing
    // call shows the box, so this is not a silent query.
    if (lngAltoInicial < 0 || lngAnchoInicial < 0) {
        m_componente.MsgBox(QStringLiteral("No ha inicializado todavía el control"), vb::vbInformation,
                            QStringLiteral("Desarrollo"));
        return false;
    }
    return true;
}

void clsManejadorControles::ObtenerNombreIndiceControl(forms::Control& p_Control, QString& p_strNombre,
                                                       int32_t& p_lngIndex) const
{
    p_strNombre = vb::CStr(p_Control.Get(QStringLiteral("Name")));
    // Reading Index may fail, as for a control outside an array. That is an expected answer, not
    // an error to show, and becomes -1.
    try {
        p_lngIndex = vb::CLng(p_Control.Get(QStringLiteral("Index")));
    } catch (const vb::RuntimeError&) {
        p_lngIndex = -1;
    }
}

// ---- Proportional layout ----

void clsManejadorControles::AsignarControlAdaptable(forms::Control& p_Control, bool p_booControlarAncho,
                                                    bool p_booControlarAlto, bool p_booDesplazarHorizontal,
                                                    bool p_booDesplazarVertical, int32_t p_lngProporcionAncho,
                                                    int32_t p_lngProporcionAlto)
{
    // Checked before anything is stored, since the measures below mean nothing without the form
    // size they belong to. After the box the control is simply not registered.
    if (!booFormularioInicializado())
        return;
    Comun::clsMiniGesObj& g = objMiniGesObj;
    auto registro = vb::Collection::New();
    if (!g.booCrearObjeto(kAdaptable, *registro))
        return;
    QString nombre;
    int32_t indice = -1;
    ObtenerNombreIndiceControl(p_Control, nombre, indice);
    // The name and index are what ResizeControl later uses to find the control again.
    g.strValor(*registro, kAdaptable, QStringLiteral("strNombre"), nombre);
    g.lngValor(*registro, kAdaptable, QStringLiteral("lngIndex"), indice);
    // A measure the control cannot give keeps its default 0.
    const auto medida = [&](const char* propiedad, const char* campo) {
        // Each measure has its own guard, so a control without a Height still gets its Left and
        // Top recorded.
        try {
            g.lngValor(*registro, kAdaptable, QLatin1String(campo), vb::CLng(p_Control.Get(QLatin1String(propiedad))));
        } catch (const vb::RuntimeError&) {
        }
    };
    medida("Height", "lngHeight");
    medida("Width", "lngWidth");
    medida("Left", "lngLeft");
    medida("Top", "lngTop");
    // Size and position are independent: the first two flags govern Width and Height, the last two
    // govern Left and Top.
    g.booValor(*registro, kAdaptable, QStringLiteral("booControlAncho"), p_booControlarAncho);
    g.booValor(*registro, kAdaptable, QStringLiteral("booControlAlto"), p_booControlarAlto);
    g.booValor(*registro, kAdaptable, QStringLiteral("booControlHorizontal"), p_booDesplazarHorizontal);
    g.booValor(*registro, kAdaptable, QStringLiteral("booControlVertical"), p_booDesplazarVertical);
    // A proportion of 0 is stored without complaint and only shows as a division error when
    // ResizeControl uses it.
    g.lngValor(*registro, kAdaptable, QStringLiteral("lngProporcionAncho"), p_lngProporcionAncho);
    g.lngValor(*registro, kAdaptable, QStringLiteral("lngProporcionAlto"), p_lngProporcionAlto);
    // The record joins the list only once it is filled. Nothing looks for an earlier record of the
    // same control: a second registration adds a second record, and where both set the same
    // property the later one prevails.
    colControlesAdaptables.Add(vb::ToVariant(registro));
}

void clsManejadorControles::Resize(forms::Form& p_Form)
{
    // Tested first so that a form with no adaptable controls can be resized without the box about
    // missing initialisation.
    if (colControlesAdaptables.Count() == 0)
        return;
    if (!booFormularioInicializado())
        return;
    // Initial minus current, so growth is negative: a form going from 800 to 1000 gives -200. The
    // subtraction is done in double, where two 32-bit sizes cannot overflow.
    const int32_t difAncho = vb::CLng(double(lngAnchoInicial) - double(p_Form.Width()));
    const int32_t difAlto = vb::CLng(double(lngAltoInicial) - double(p_Form.Height()));
    // The differences are taken once and shared by all the records; an entry that is not a
    // collection is skipped.
    for (const QVariant& v : colControlesAdaptables)
        if (vb::CollectionPtr registro = vb::ToCollection(v))
            ResizeControl(p_Form, *registro, difAncho, difAlto);
}

// Finds the recorded control and then makes up to four independent adjustments, each computed from
// the stored measure and not from the control's present one. Rounding therefore does not build up
// over repeated resizes, and returning to the initial size gives back the stored measures above 0.
void clsManejadorControles::ResizeControl(forms::Form& p_Form, const vb::Collection& p_Registro, int32_t p_lngDifAncho,
                                          int32_t p_lngDifAlto)
{
    const QString titulo = QStringLiteral("Resize Control");
    const auto informar = [&](const vb::RuntimeError& e) { errorBox(e, titulo); };
    const Comun::clsMiniGesObj& g = objMiniGesObj;

    const QString nombre = g.strValor(p_Registro, kAdaptable, QStringLiteral("strNombre"));
    const int32_t indice = g.lngValor(p_Registro, kAdaptable, QStringLiteral("lngIndex"));
    forms::Control* control = nullptr;
    // A failed lookup shows two boxes: the error itself, then one naming the control and, for an
    // array element, its index. Nothing below may run then, because control is still null.
    if (!Paso([&] { control = &Buscar(p_Form, nombre, indice); }, informar)) {
        QString texto = QStringLiteral("No se pudo recuperar el control '") + nombre + QLatin1Char('\'');
        if (indice >= 0)
            texto += QStringLiteral(" de índice '") + QString::number(indice) + QLatin1Char('\'');
        m_componente.MsgBox(texto + QLatin1Char('.'), vb::vbCritical);
        return;
    }
    const int32_t proporcionAlto = g.lngValor(p_Registro, kAdaptable, QStringLiteral("lngProporcionAlto"));
    const int32_t proporcionAncho = g.lngValor(p_Registro, kAdaptable, QStringLiteral("lngProporcionAncho"));

    // value = stored − change ÷ proportion, rounded half to even; 0 or less is not applied.
    const auto aplicar = [&](const char* bandera, const char* campo, const char* propiedad, int32_t diferencia,
                             int32_t proporcion) {
        if (!g.booValor(p_Registro, kAdaptable, QLatin1String(bandera)))
            return;
        // Each property is a step of its own, so one that cannot be set does not keep the others
        // from being applied.
        Paso(
            [&] {
                // Dividing doubles by zero would give an infinity instead of an error, so the zero
                // is caught here and reported.
                if (proporcion == 0)
                    vb::Raise(vb::errDivisionByZero);
                const double guardado = g.lngValor(p_Registro, kAdaptable, QLatin1String(campo));
                // A stored 300 with a difference of -200 and a proportion of 2 gives 300 + 100 =
                // 400. With a stored 100 and proportion 2, a difference of 5 gives 97.5, rounded
                // to 98, and a difference of 3 gives 98.5, also rounded to 98.
                const int32_t valor = vb::CLng(guardado - double(diferencia) / double(proporcion));
                // When the form shrinks too far the property keeps the value it had: a stored 100
                // with a difference of 150 gives -50, which is not set.
                if (valor > 0)
                    control->Set(QLatin1String(propiedad), valor);
            },
            informar);
    };
    // Height and Top share the height difference and proportion, Width and Left the width ones.
    // With both vertical flags on and a proportion of 2, a form 100 taller makes the control 50
    // taller and puts it 50 lower, so its bottom edge follows the full 100.
    aplicar("booControlAlto", "lngHeight", "Height", p_lngDifAlto, proporcionAlto);
    aplicar("booControlVertical", "lngTop", "Top", p_lngDifAlto, proporcionAlto);
    aplicar("booControlAncho", "lngWidth", "Width", p_lngDifAncho, proporcionAncho);
    aplicar("booControlHorizontal", "lngLeft", "Left", p_lngDifAncho, proporcionAncho);
}

// ---- Controls with memory ----

void clsManejadorControles::AsignarControlConMemoria(forms::Control& p_Control, const QString& p_strSeccion,
                                                     const QString& p_strVariable, const QString& p_strVDefecto)
{
    // Section and key are trimmed here, while the default is stored as given; its outer spaces go
    // when strLeerClaveINI trims what it read.
    const QString seccion = vb::Trim(p_strSeccion);
    const QString variable = vb::Trim(p_strVariable);
    // The initial size plays no part in loading or saving, but the registration is refused without
    // it all the same.
    if (!booFormularioInicializado())
        return;
    Comun::clsMiniGesObj& g = objMiniGesObj;
    auto registro = vb::Collection::New();
    if (!g.booCrearObjeto(kMemoria, *registro))
        return;
    QString nombre;
    int32_t indice = -1;
    ObtenerNombreIndiceControl(p_Control, nombre, indice);
    g.strValor(*registro, kMemoria, QStringLiteral("strNombre"), nombre);
    g.lngValor(*registro, kMemoria, QStringLiteral("lngIndex"), indice);
    g.strValor(*registro, kMemoria, QStringLiteral("strSECCION"), seccion);
    g.strValor(*registro, kMemoria, QStringLiteral("strVARIABLE"), variable);
    g.strValor(*registro, kMemoria, QStringLiteral("strVDEFECTO"), p_strVDefecto);
    // List order is the order of loading and saving. When two controls share a section and key,
    // the later one's value is what remains in the file after saving.
    colControlesConMemoria.Add(vb::ToVariant(registro));
}

void clsManejadorControles::CargarControlesConMemoria(forms::Form& p_Form)
{
    // The member is read at the time of the call, so a path assigned to it after construction is
    // the one used.
    cargar(p_Form, strFicheroConfiguracion);
}

void clsManejadorControles::CargarControlesConMemoria(forms::Form& p_Form, const QString& p_strFicheroConfiguracion)
{
    // The given file serves this call only; strFicheroConfiguracion is left alone.
    cargar(p_Form, p_strFicheroConfiguracion);
}

void clsManejadorControles::GuardarControlesConMemoria(forms::Form& p_Form)
{
    guardar(p_Form, strFicheroConfiguracion);
}

void clsManejadorControles::GuardarControlesConMemoria(forms::Form& p_Form, const QString& p_strFicheroConfiguracion)
{
    guardar(p_Form, p_strFicheroConfiguracion);
}

// Goes through the records in order, reads each value from the file and puts it into the control's
// default property.
void clsManejadorControles::cargar(forms::Form& p_Form, const QString& p_strFichero)
{
    const auto informar = [this](const vb::RuntimeError& e) {
        errorBox(e, QStringLiteral("Cargar Controles con Memoria"));
    };
    const Comun::clsMiniGesObj& g = objMiniGesObj;
    for (const QVariant& v : colControlesConMemoria) {
        const vb::CollectionPtr r = vb::ToCollection(v);
        if (!r)
            continue;
        const QString nombre = g.strValor(*r, kMemoria, QStringLiteral("strNombre"));
        const int32_t indice = g.lngValor(*r, kMemoria, QStringLiteral("lngIndex"));
        // This read stands outside Paso because strLeerClaveINI handles its own errors and always
        // returns some text.
        const QString valor = strLeerClaveINI(p_strFichero, g.strValor(*r, kMemoria, QStringLiteral("strSECCION")),
                                              g.strValor(*r, kMemoria, QStringLiteral("strVARIABLE")),
                                              g.strValor(*r, kMemoria, QStringLiteral("strVDEFECTO")));
        // Each control fails on its own: the ones after it are still loaded.
        Paso(
            [&] {
                // Lookup, choice of property and assignment form one step, so a failure in any of
                // them shows a single box. The value is handed over as text whatever the kind of
                // control.
                forms::Control& control = Buscar(p_Form, nombre, indice);
                control.Set(PropiedadValor(control), valor);
            },
            informar);
    }
}

// Mirrors cargar, but reads the file before writing to it, so that there is a value to fall back
// on when the control's own cannot be read.
void clsManejadorControles::guardar(forms::Form& p_Form, const QString& p_strFichero)
{
    const auto informar = [this](const vb::RuntimeError& e) {
        errorBox(e, QStringLiteral("Guardar Controles con Memoria"));
    };
    const Comun::clsMiniGesObj& g = objMiniGesObj;
    for (const QVariant& v : colControlesConMemoria) {
        const vb::CollectionPtr r = vb::ToCollection(v);
        if (!r)
            continue;
        const QString nombre = g.strValor(*r, kMemoria, QStringLiteral("strNombre"));
        const int32_t indice = g.lngValor(*r, kMemoria, QStringLiteral("lngIndex"));
        const QString seccion = g.strValor(*r, kMemoria, QStringLiteral("strSECCION"));
        const QString clave = g.strValor(*r, kMemoria, QStringLiteral("strVARIABLE"));
        // If the file holds "12" and the control then fails to give its value, "12" is written
        // back; if the key is missing, the default is written.
        QString valor =
            strLeerClaveINI(p_strFichero, seccion, clave, g.strValor(*r, kMemoria, QStringLiteral("strVDEFECTO")));
        forms::Control* control = nullptr;
        if (!Paso([&] { control = &Buscar(p_Form, nombre, indice); }, informar))
            continue; // nothing is written for a control that is not found
        // A value that cannot be read leaves the one already in the file (or the default).
        Paso([&] { valor = vb::CStr(control->Get(PropiedadValor(*control))); }, informar);
        // Reached even after a failed read of the value, but not after a failed lookup.
        GrabarClaveINI(p_strFichero, seccion, clave, valor);
    }
}

// Never raises a vb::RuntimeError: if the read fails the result is empty text, not the default.
// Spaces around a saved value do not survive loading.
QString clsManejadorControles::strLeerClaveINI(const QString& p_strFichero, const QString& p_strSeccion,
                                               const QString& p_strClave, const QString& p_strDefecto)
{
    try {
        const QString leido = win::ReadProfileString(p_strFichero, p_strSeccion, p_strClave, p_strDefecto, 256);
        return leido.isEmpty() ? QString() : vb::Trim(leido);
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

void clsManejadorControles::GrabarClaveINI(const QString& p_strFichero, const QString& p_strSeccion,
                                           const QString& p_strClave, const QString& p_strValor)
{
    // A failed write shows no box and is not reported to guardar, which goes on with the next
    // control.
    try {
        win::WriteProfileString(p_strFichero, p_strSeccion, p_strClave, p_strValor);
    } catch (const vb::RuntimeError&) {
    }
}

// ---- Enabled states ----

void clsManejadorControles::GuardarEstadoControles(forms::Form& p_frmForm)
{
    // Saving replaces what was saved before, so it has to come before DeshabilitarControles: a
    // save made after it would record the controls as disabled.
    const auto informar = [this](const vb::RuntimeError& e) {
        errorBox(e, QStringLiteral("Guardar Estado Controles"));
    };
    Paso(
        [&] {
            // Collections count from 1 and close up after a removal, so removing item 1 until none
            // is left empties the list.
            while (colEstadoControles.Count() > 0)
                colEstadoControles.Remove(1);
        },
        informar);
    for (forms::Control* c : p_frmForm.Controls())
        Paso([&] { GuardarEstadoControl(*c); }, informar);
}

void clsManejadorControles::GuardarEstadoControl(forms::Control& p_Control)
{
    try {
        QString indice;
        // The index has its own guard so that a control outside an array is still saved, with
        // empty text as its index. These records use empty text where the layout and memory
        // records use -1.
        try {
            indice = vb::CStr(p_Control.Get(QStringLiteral("Index")));
        } catch (const vb::RuntimeError&) {
            indice.clear();
        }
        const QString nombre = vb::CStr(p_Control.Get(QStringLiteral("Name")));
        // Read before the record is created, so a control that cannot give its state leaves no
        // half-filled entry.
        const bool habilitado = vb::CBool(p_Control.Get(QStringLiteral("Enabled")));
        auto estado = vb::Collection::New();
        // RestaurarEstadoControl reads the record by these three keys.
        estado->Add(indice, QStringLiteral("INDEX"));
        estado->Add(nombre, QStringLiteral("NAME"));
        estado->Add(habilitado, QStringLiteral("ENABLED"));
        colEstadoControles.Add(vb::ToVariant(estado));
    } catch (const vb::RuntimeError&) {
        // a control without an Enabled state is not saved
    }
}

void clsManejadorControles::RecuperarEstadoControles(forms::Form& p_frmForm)
{
    const auto informar = [this](const vb::RuntimeError& e) {
        errorBox(e, QStringLiteral("Recuperar estado controles"));
    };
    // Here an entry that is not a collection raises an error and shows a box, unlike the layout
    // and memory lists, where it is skipped silently. Nothing is removed, so the same states can
    // be restored again.
    for (const QVariant& v : colEstadoControles)
        Paso(
            [&] {
                const vb::CollectionPtr estado = vb::ToCollection(v);
                if (!estado)
                    vb::Raise(vb::errObjectRequired);
                RestaurarEstadoControl(p_frmForm, *estado);
            },
            informar);
}

// Every step is reported on its own and the next one still runs. For a control no longer on the
// form, that means one box from the lookup and a second from the assignment.
void clsManejadorControles::RestaurarEstadoControl(forms::Form& p_frmForm, const vb::Collection& p_Estado)
{
    const auto informar = [this](const vb::RuntimeError& e) { errorBox(e, QStringLiteral("Restaurar Control")); };
    QString indice, nombre;
    bool habilitado = false;
    Paso([&] { indice = p_Estado.ItemText(QStringLiteral("INDEX")); }, informar);
    Paso([&] { nombre = p_Estado.ItemText(QStringLiteral("NAME")); }, informar);
    Paso([&] { habilitado = vb::CBool(p_Estado.Item(QStringLiteral("ENABLED"))); }, informar);
    forms::Control* control = nullptr;
    Paso(
        [&] {
            // Empty text means a control outside an array. "0" is not empty, so it is looked up as
            // element 0 of an array.
            control = indice.isEmpty() ? &p_frmForm.Ctl(nombre) : &p_frmForm.Ctl(nombre, vb::CLng(QVariant(indice)));
        },
        informar);
    Paso(
        [&] {
            // The lookup may have failed and left the pointer null; raising an error here avoids
            // using it.
            if (!control)
                vb::Raise(vb::errObjectRequired);
            control->Set(QStringLiteral("Enabled"), habilitado);
        },
        informar);
}

void clsManejadorControles::DeshabilitarControles(forms::Form& p_frmForm)
{
    for (forms::Control* c : p_frmForm.Controls()) {
        // Controls that refuse the assignment are passed over without a box. The previous states
        // are not kept here, so they can be brought back only if GuardarEstadoControles ran first.
        try {
            c->Set(QStringLiteral("Enabled"), false);
        } catch (const vb::RuntimeError&) {
        }
    }
}

} // namespace Comun_Formularios
