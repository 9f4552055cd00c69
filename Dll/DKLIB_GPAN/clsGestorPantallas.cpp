/*
 * Loads the screen tables into memory and uses them to work on forms. booCargarGestorPantallas
 * fills three collections from the storage: the formats, the bindings of object properties to
 * controls, grouped by screen, and the captions, also grouped by screen. It has to run before the
 * lookups, which find nothing in empty collections. The methods that focus, enable, disable, empty
 * or fill a control start from the binding of an object and property and reach the control through
 * ControlDe. The rest prepares a whole form, copies formats out and shows the pick list.
 */
#include "DKLIB_GPAN/clsGestorPantallas.h"

#include "Comun/clsGestorVariables.h"
#include "DKLIB_GBD/IInterfazAlmacenamiento.h"
#include "DKLIB_GPAN/F_INICIO.h"
#include "DKLIB_GPAN/F_LISTA.h"
#include "DKLIB_GPAN/F_LISTA_EXTENDIDA.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsFormato.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/TypeName.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <functional>

namespace DKLIB_GPAN {

namespace {

// Keeps the order of the names. That matters because the rows are read by position: a column moved
// in a list changes what ItemText(n) gives in the loaders.
void Llenar(vb::Collection& c, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        c.Add(QString::fromUtf8(n));
}

// Every loaded attribute of a format but lngNumeroMaximoDigitos.
void CopiarFormatoDe(const clsFormato& f, clsFormato& p_Fto)
{
    // A setting added to clsFormato has to be added here too, or the target of a copy keeps its
    // old value for it.
    p_Fto.strFormato = f.strFormato;
    p_Fto.strFormatoGenerico = f.strFormatoGenerico;
    p_Fto.booSigno = f.booSigno;
    p_Fto.booSeparadoresMiles = f.booSeparadoresMiles;
    p_Fto.lngLongitud = f.lngLongitud;
    p_Fto.booPuntoComa = f.booPuntoComa;
    p_Fto.booCerosIZQ = f.booCerosIZQ;
    p_Fto.booCerosDER = f.booCerosDER;
    p_Fto.booMostrarCero = f.booMostrarCero;
    p_Fto.lngDecimales = f.lngDecimales;
    p_Fto.booMayusculas = f.booMayusculas;
    p_Fto.booCualquierCaracter = f.booCualquierCaracter;
    p_Fto.booAlfabeticos = f.booAlfabeticos;
    p_Fto.booDigitos = f.booDigitos;
    p_Fto.booEspacios = f.booEspacios;
    p_Fto.strOtrosCaracteres = f.strOtrosCaracteres;
    p_Fto.strProhibidos = f.strProhibidos;
}

// Gives the object stored under the key as a T. One of another class raises a type mismatch, so
// callers can use the result without testing for null.
template <class T>
std::shared_ptr<T> Elemento(const vb::Collection& c, const QString& clave)
{
    auto p = std::dynamic_pointer_cast<T>(c.Item(clave).value<vb::ObjectPtr>());
    if (!p)
        vb::Raise(vb::errTypeMismatch);
    return p;
}

// Positions start at 1, so the one at Count is the last. Gives null for an empty collection, which
// the loaders take as "no screen yet".
template <class T>
std::shared_ptr<T> Ultimo(const vb::Collection& c)
{
    return c.Count() == 0 ? nullptr : std::dynamic_pointer_cast<T>(c.Item(c.Count()).value<vb::ObjectPtr>());
}

// Runs a step whose failure is passed over silently.
void Callado(const std::function<void()>& paso)
{
    // Only vb::RuntimeError is held back; any other exception still reaches the caller.
    try {
        paso();
    } catch (const vb::RuntimeError&) {
    }
}

} // namespace

clsGestorPantallas::clsGestorPantallas(const vb::Componente& p_Componente)
    : objGestorVariables(std::make_unique<Comun::clsGestorVariables>()), m_componente(p_Componente)
{
    // The loader relies on these positions: 1 is the screen, 2 and 3 the object and property that
    // make the key, 4 and 5 the control and its index, 7 the format.
    Llenar(Interfaces_Campos,
           {"PANTALLA", "OBJETO", "PROPIEDAD", "CONTROL", "INDICE", "TIPOCONTROL", "FORMATO", "ALINEACION"});
    // Ordering by PANTALLA first is what brings the rows of one screen together; the loader
    // compares each row only with the last screen added.
    Llenar(Interfaces_CamposOrdenacion, {"PANTALLA", "CONTROL", "INDICE"});
    Llenar(Interfaces_Tablas, {"INTERFACES_PAN"});
    // DES_CAS and DES_EUS have to stay at 4 and 5, the positions where
    // booObtenerDefinicionModificada replaces the text variables.
    Llenar(Definiciones_Campos, {"PANTALLA", "CONTROL", "INDICE", "DES_CAS", "DES_EUS", "TIPOCONTROL"});
    Llenar(Definiciones_CamposOrdenacion, {"PANTALLA", "CONTROL", "INDICE"});
    Llenar(Definiciones_Tablas, {"DEFINICIONES_PAN"});
    // Seventeen columns, the number that booCargarFormatos walks through; adding one means
    // changing that loop as well.
    Llenar(Formatos_Campos,
           {"FORMATO", "FORMATO_GENERICO", "SEPARADORES_MILES", "SIGNO", "LONGITUD", "DECIMALES", "CEROS_IZQUIERDA",
            "CEROS_DERECHA", "MAYUSCULAS", "MOSTRAR_CERO", "PUNTO_COMA", "CUALQUIER_CARACTER", "ALFABETICOS", "DIGITOS",
            "ESPACIOS", "OTROS_CARACTERES", "PROHIBIDOS"});
    Llenar(Formatos_CamposOrdenacion, {"FORMATO"});
    Llenar(Formatos_Tablas, {"INTERFACES_PAN_FORMATOS"});
}

// The interfaces are shared objects and may outlive the manager, while GestorPantallas does not
// keep it alive. Without this, a surviving interface would point to a destroyed manager.
clsGestorPantallas::~clsGestorPantallas()
{
    // The interfaces release their reference to the manager.
    for (const QVariant& v : Interfaces)
        if (auto i = std::dynamic_pointer_cast<clsInterfazPantalla>(v.value<vb::ObjectPtr>()))
            i->GestorPantallas = nullptr;
}

// Takes the icon before the text, the other way round from MsgBox.
void clsGestorPantallas::Informar(int p_intIcono, const QString& p_strTexto, const QString& p_strTitulo) const
{
    m_componente.MsgBox(p_strTexto, p_intIcono, p_strTitulo);
}

// Loads everything and stops at the first part that gives False, so the later collections then
// keep what they had before the call.
bool clsGestorPantallas::booCargarGestorPantallas(DKLIB_GBD::IInterfazAlmacenamiento& p_InterfazAlmacenamiento,
                                                  int32_t p_lngEjercicio)
{
    try {
        // Starts from a new variable manager, so that no variable of an earlier load remains.
        // EJERCICIO has to be in it before the definitions are loaded, because their captions are
        // replaced as they are read. An exercise of 0 or less adds no variable.
        objGestorVariables = std::make_unique<Comun::clsGestorVariables>();
        if (p_lngEjercicio > 0)
            objGestorVariables->booAgregarVariable(QStringLiteral("EJERCICIO"), QString::number(p_lngEjercicio));
        // The formats first: loading the bindings checks each one's format.
        return booCargarFormatos(p_InterfazAlmacenamiento) && booCargarInterfaces(p_InterfazAlmacenamiento) &&
               booCargarDefiniciones(p_InterfazAlmacenamiento);
    } catch (const vb::RuntimeError& e) {
        // Each loader reports its own runtime errors, so what arrives here comes from preparing
        // the variables.
        Informar(vb::vbCritical, e.Description(), QStringLiteral("Cargar Gestor Pantallas"));
        return false;
    }
}

void clsGestorPantallas::ObtenerPantallaInicio(std::unique_ptr<forms::Form>& p_Form) const
{
    // The form is assigned only once it has been built; if building it raises, p_Form keeps what
    // it had.
    vb::IgnoreErrors([&] { p_Form = std::make_unique<F_INICIO>(); });
}

bool clsGestorPantallas::booCargarFormatos(DKLIB_GBD::IInterfazAlmacenamiento& p_Almacen)
{
    try {
        // Emptied before reading, so a load that fails leaves the collection empty or partly
        // filled, not with the earlier formats.
        Formatos.Clear();
        vb::Collection filas;
        if (!p_Almacen.booRecuperarDatos(Formatos_Campos, Formatos_Tablas, colOpciones, Formatos_CamposOrdenacion,
                                         filas))
            return false;
        for (const QVariant& v : filas) {
            const vb::CollectionPtr fila = v.value<vb::CollectionPtr>();
            vb::Collection valores;
            // The storage gives the values by position but booCargar asks for them by column name,
            // so each is added again under its name: the fifth value gets the key "LONGITUD".
            for (int i = 1; i <= 17; ++i)
                valores.Add(fila->ItemText(i), Formatos_Campos.ItemText(i));
            // A new format for each row, since booCargar leaves unread settings alone and a reused
            // one would carry values over from the row before.
            auto formato = std::make_shared<clsFormato>(m_componente);
            formato->booCargar(valores);
            // The key is the name as booCargar left it, upper-cased and trimmed, so the format has
            // to be loaded before it is added. If Add raises, the whole load ends with False.
            Formatos.Add(QVariant::fromValue<vb::ObjectPtr>(formato), formato->strFormato);
        }
        return true;
    } catch (const vb::RuntimeError& e) {
        Informar(vb::vbCritical, e.Description(), QStringLiteral("Cargar Formatos"));
        return false;
    }
}

// Groups the binding rows into one clsInterfazPantalla for each run of rows with the same screen
// name. Rows A, A, B give two screens, the first with two bindings.
bool clsGestorPantallas::booCargarInterfaces(DKLIB_GBD::IInterfazAlmacenamiento& p_Almacen)
{
    try {
        Interfaces.Clear();
        vb::Collection filas;
        if (!p_Almacen.booRecuperarDatos(Interfaces_Campos, Interfaces_Tablas, colOpciones, Interfaces_CamposOrdenacion,
                                         filas))
            return false;
        for (const QVariant& v : filas) {
            const vb::CollectionPtr fila = v.value<vb::CollectionPtr>();
            const QString pantalla = fila->ItemText(1);
            auto ultima = Ultimo<clsInterfazPantalla>(Interfaces);
            // A new screen whenever the name changes, case included.
            if (!ultima || ultima->strPantalla != pantalla) {
                auto nueva = std::make_shared<clsInterfazPantalla>();
                // A plain pointer back to this manager; the destructor sets it to null.
                nueva->GestorPantallas = this;
                nueva->strPantalla = pantalla;
                if (!booAgregarElemento(Interfaces, nueva, nueva->strKey()))
                    return false;
                ultima = nueva;
            }
            // An unknown format is reported but does not stop the load: the binding is still added
            // below. A binding without a format is accepted.
            if (!booExisteFormato(fila->ItemText(7)))
                Informar(vb::vbCritical,
                         QStringLiteral("Error en el control '") + fila->ItemText(4) + QLatin1Char('(') +
                             fila->ItemText(5) + QStringLiteral(") de la pantalla '") + fila->ItemText(1) +
                             QStringLiteral(": Su formato '") + fila->ItemText(7) +
                             QStringLiteral("' no está definido en la tabla INTERFACES_PAN_FORMATOS."),
                         QStringLiteral("Cargar Interfaces"));
            // The whole row is stored, keyed by object and property. An error from Add ends the
            // load, with the screens read so far left in Interfaces.
            ultima->Controles.Add(QVariant::fromValue(fila),
                                  strClaveCampoInterfaz(fila->ItemText(2), fila->ItemText(3)));
        }
        return true;
    } catch (const vb::RuntimeError& e) {
        Informar(vb::vbCritical, e.Description(), QStringLiteral("Cargar Interfaces"));
        return false;
    }
}

// Groups the caption rows by screen in the same way as the bindings, again relying on the order by
// PANTALLA. Text variables are replaced now and not when a form is shown, so a different exercise
// needs a new load.
bool clsGestorPantallas::booCargarDefiniciones(DKLIB_GBD::IInterfazAlmacenamiento& p_Almacen)
{
    try {
        Definiciones.Clear();
        vb::Collection filas;
        if (!p_Almacen.booRecuperarDatos(Definiciones_Campos, Definiciones_Tablas, colOpciones,
                                         Definiciones_CamposOrdenacion, filas))
            return false;
        for (const QVariant& v : filas) {
            const vb::CollectionPtr fila = v.value<vb::CollectionPtr>();
            auto ultima = Ultimo<clsDefinicionPantalla>(Definiciones);
            if (!ultima || ultima->strPantalla != fila->ItemText(1)) {
                auto nueva = std::make_shared<clsDefinicionPantalla>(m_componente);
                nueva->strPantalla = fila->ItemText(1);
                if (!booAgregarElemento(Definiciones, nueva, nueva->strKey()))
                    return false;
                ultima = nueva;
            }
            // The replaced values go into a new row, and that one is stored; the row read from the
            // storage is not changed.
            auto modificada = vb::Collection::New();
            // The temporary object serves only to run the method with this manager's component for
            // its boxes. The failure has already been shown there, so the load ends without
            // another box.
            if (!clsDefinicionPantalla(m_componente)
                     .booObtenerDefinicionModificada(*fila, *modificada, *objGestorVariables))
                return false;
            // Added without a key: captions are later walked by position, in the order the storage
            // gave them.
            ultima->Controles.Add(QVariant::fromValue(modificada));
        }
        return true;
    } catch (const vb::RuntimeError& e) {
        Informar(vb::vbCritical, e.Description(), QStringLiteral("Cargar Definiciones"));
        return false;
    }
}

// Turns an error from Add into a box and False, which lets the loaders stop without a second
// message from their own handlers.
bool clsGestorPantallas::booAgregarElemento(vb::Collection& p_Coleccion, const vb::ObjectPtr& p_Elemento,
                                            const QString& p_strKey)
{
    try {
        p_Coleccion.Add(QVariant::fromValue(p_Elemento), p_strKey);
        return true;
    } catch (const vb::RuntimeError& e) {
        Informar(vb::vbCritical, e.Description(), QStringLiteral("Agregar elemento"));
        return false;
    }
}

// Shows the list in a modal window and gives back the chosen code and description. True only when
// the user accepted.
bool clsGestorPantallas::booDesplegarListaDescripciones(
    vb::Collection& p_Lista, const QString& p_strIdioma, QString& p_strCodigo, QString& p_strDescripcion,
    const QString& p_strTitulo, int32_t p_lngAncho, int32_t p_lngAlto, bool p_booOrdenable,
    const QString& p_strCaptionOption1, const QString& p_strCaptionOption2, bool p_booMostrarListaExtendida)
{
    // Declared outside the trapped block and set as its last step, so an error at any point before
    // that counts as not accepted.
    bool aceptado = false;
    vb::Trap(m_componente, QStringLiteral("Desplegar Lista Descripciones"), [&] {
        // Both windows are handled through their common base, so the settings below apply to
        // either.
        std::unique_ptr<PickListWindow> lista;
        if (p_booMostrarListaExtendida)
            lista = std::make_unique<F_LISTA_EXTENDIDA>(m_componente);
        else
            lista = std::make_unique<F_LISTA>(m_componente);
        lista->strIdioma = p_strIdioma;
        lista->strTitulo = p_strTitulo.isEmpty() ? QStringLiteral("Ostelmark") : p_strTitulo;
        lista->lngAlto = p_lngAlto;
        lista->lngAncho = p_lngAncho;
        lista->strDescripcionOption1 = p_strCaptionOption1;
        lista->strDescripcionOption2 = p_strCaptionOption2;
        lista->booOrdenable = p_booOrdenable;
        // The list and the settings have to be in place before Show, which is modal and returns
        // only when the window is closed. The choice can therefore be read right after it.
        lista->Lista = p_Lista;
        lista->Show(forms::vbModal);
        if (lista->booAceptar) {
            p_strDescripcion = lista->strDescripcion;
            p_strCodigo = lista->strCodigo;
            aceptado = true;
        }
    });
    // On cancel or error both outputs are emptied, so a code that the caller passed in does not
    // survive as if it had been chosen.
    if (!aceptado) {
        p_strCodigo.clear();
        p_strDescripcion.clear();
    }
    return aceptado;
}

// Finds the screen's interface by name and lets it look for the control on the form. An error on
// the way shows a box; a plain False from booObtenerControl adds none here.
bool clsGestorPantallas::booObtenerReferenciaControl(forms::Form& p_Form, const QString& p_strInterfaz,
                                                     const QString& p_strObjeto, const QString& p_strPropiedad,
                                                     forms::Object*& p_Control)
{
    p_Control = nullptr;
    try {
        auto interfaz = Elemento<clsInterfazPantalla>(Interfaces, p_strInterfaz);
        if (interfaz->booObtenerControl(p_Form, p_strObjeto, p_strPropiedad, p_Control))
            return true;
    } catch (const vb::RuntimeError& e) {
        Informar(vb::vbCritical, e.Description(), QStringLiteral("Obtener Referencia de Control"));
    }
    // Clears whatever the search may have left, so that False always comes with a null control.
    p_Control = nullptr;
    return false;
}

// The same search for callers that need a forms::Control. An object found that is not one gives
// null and False.
bool clsGestorPantallas::booObtenerReferenciaControl(forms::Form& p_Form, const QString& p_strInterfaz,
                                                     const QString& p_strObjeto, const QString& p_strPropiedad,
                                                     forms::Control*& p_Control)
{
    forms::Object* objeto = nullptr;
    const bool ok = booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, objeto);
    // The cast of a null pointer gives null, so a failed search needs no separate case.
    p_Control = dynamic_cast<forms::Control*>(objeto);
    return ok && p_Control;
}

// Shortens the search to one pointer, null when it failed, which is the only thing the methods
// below have to test.
forms::Object* clsGestorPantallas::ControlDe(const QString& p_strObjeto, const QString& p_strPropiedad,
                                             forms::Form& p_Form, const QString& p_strInterfaz)
{
    forms::Object* control = nullptr;
    return booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_strPropiedad, control) ? control : nullptr;
}

void clsGestorPantallas::Enfocar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                                 const QString& p_strInterfaz)
{
    // With no control there is nothing to do, and an error raised by SetFocus is passed over, so a
    // caller cannot tell whether the focus moved.
    if (forms::Object* c = ControlDe(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz))
        Callado([&] { c->Call(QStringLiteral("SetFocus")); });
}

void clsGestorPantallas::Habilitar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                                   const QString& p_strInterfaz)
{
    if (forms::Object* c = ControlDe(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz)) {
        // Two separate steps: a control that raises on one property still gets the other.
        Callado([&] { c->Set(QStringLiteral("Enabled"), true); });
        Callado([&] { c->Set(QStringLiteral("TabStop"), true); });
    }
}

// p_booEspecial changes only the colour. 13434828 is &HCCFFCC, full green with less blue and red;
// 12648447 is &HC0FFFF, full green and red with less blue, which gives the yellow. Each property
// is set in a step of its own, so a control without lngBackColor is still disabled and taken out
// of the tab order.
void clsGestorPantallas::DesHabilitar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                                      const QString& p_strInterfaz, bool p_booEspecial)
{
    if (forms::Object* c = ControlDe(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz)) {
        Callado([&] { c->Set(QStringLiteral("Enabled"), false); });
        // Pale green (special) or pale yellow, as &H00BBGGRR; only the masked text box has it.
        Callado([&] { c->Set(QStringLiteral("lngBackColor"), p_booEspecial ? 13434828 : 12648447); });
        Callado([&] { c->Set(QStringLiteral("TabStop"), false); });
    }
}

namespace {

// The property that holds a control's text: Caption for a label, Text for any other class.
QString PropiedadTexto(const forms::Object& p_Control)
{
    // Compared in upper case, so the letter case of the class name does not matter.
    return forms::TypeName(p_Control).toUpper() == QLatin1String("LABEL") ? QStringLiteral("Caption")
                                                                          : QStringLiteral("Text");
}

} // namespace

// Writes an empty text to the property that PropiedadTexto picks, so labels are emptied as well as
// text boxes.
void clsGestorPantallas::Vaciar(const QString& p_strObjeto, const QString& p_strPropiedad, forms::Form& p_Form,
                                const QString& p_strInterfaz)
{
    if (forms::Object* c = ControlDe(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz))
        Callado([&] { c->Set(PropiedadTexto(*c), QString()); });
}

// Passes the value on as it comes, without applying the binding's format. A control that refuses
// it keeps quiet: the error is passed over.
void clsGestorPantallas::EnviarValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                     const QVariant& p_strValor, forms::Form& p_Form, const QString& p_strInterfaz)
{
    if (forms::Object* c = ControlDe(p_strObjeto, p_strPropiedad, p_Form, p_strInterfaz))
        Callado([&] { c->Set(PropiedadTexto(*c), p_strValor); });
}

// Gives the controls their language first and then lets the screen's interface prepare the form.
// The two steps are trapped apart, under the same title.
void clsGestorPantallas::InicializarInterfaz(forms::Form& p_Form, const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                             const QString& p_strInterfaz, const QString& p_strIdioma)
{
    const vb::ErrorHandler manejador(QStringLiteral("Inicializar Interfaz"));
    vb::Trap(m_componente, manejador, [&] { AsignarIdiomaControles(p_Form, p_strIdioma); });
    vb::Trap(m_componente, manejador, [&] {
        // A form without bindings is normal, so a missing screen is skipped here; asking Elemento
        // for it directly would raise an error.
        if (Interfaces.Contains(p_strInterfaz))
            Elemento<clsInterfazPantalla>(Interfaces, p_strInterfaz)->booPAN_INI(p_Form, p_GestorObjetos, p_strIdioma);
    });
}

// Errors are not caught inside the loop: one control that raises ends it, and those after it keep
// their language.
void clsGestorPantallas::AsignarIdiomaControles(forms::Form& p_Form, const QString& p_strIdioma)
{
    // Only the custom controls of the data-entry forms have a language.
    for (forms::Control* c : p_Form.Controls())
        if (c->HasProperty(QStringLiteral("strIdioma")))
            c->Set(QStringLiteral("strIdioma"), p_strIdioma);
}

// Builds the key under which booCargarInterfaces stores a binding: "Cliente " and "nombre" give
// "CLIENTE_NOMBRE". Anything that looks up a binding has to build its key in the same way.
QString clsGestorPantallas::strClaveCampoInterfaz(const QString& p_strObjeto, const QString& p_strPropiedad)
{
    return p_strObjeto.toUpper().trimmed() + QLatin1Char('_') + p_strPropiedad.toUpper().trimmed();
}

// An empty name counts as existing, since a control may have no format. The name is trimmed but
// not upper-cased, so letter case is left to the collection's key comparison.
bool clsGestorPantallas::booExisteFormato(const QString& p_strFormato) const
{
    const QString nombre = p_strFormato.trimmed();
    return nombre.isEmpty() || Formatos.Contains(nombre);
}

// The lookup comes before the copy, so when it fails p_Fto is left as it was and the error is
// shown.
void clsGestorPantallas::CopiarFormato(const QString& p_strFto, clsFormato& p_Fto) const
{
    try {
        CopiarFormatoDe(*Elemento<clsFormato>(Formatos, p_strFto), p_Fto);
    } catch (const vb::RuntimeError& e) {
        // An empty title bar, not the library's default title.
        vb::MsgBox(e.Description(), vb::vbCritical, QString());
    }
}

// The same copy for callers that handle the failure themselves: no box, and False tells that p_Fto
// was not changed.
bool clsGestorPantallas::booCopiarFormatoSinCaja(const QString& p_strFto, clsFormato& p_Fto) const
{
    try {
        CopiarFormatoDe(*Elemento<clsFormato>(Formatos, p_strFto), p_Fto);
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

} // namespace DKLIB_GPAN
