/*
 * Lets the user enter or change one rectification and passes it to clsRectificacion349 to be
 * checked and stored. Data go round in a loop: PAN_MEM reads the controls into a new collection
 * and completes names and codes from the lists, and MEM_PAN shows a collection with the rectified
 * fields opened or locked by its kind. Leaving a field, choosing a kind or typing a key can start
 * that round. Flags steer it: booCargando mutes Opt_Click while values are shown,
 * booImporteForzado holds kind 1, booDeclaradoCompleto limits the copying of the base, and
 * booDescargado silences events after unloading.
 */
#include "Listas/Formularios/F_RECTIFICACION.h"

#include "Comun/Formularios/ctlTextBox.h"
#include "Comun/VUV_FOR.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/ScreenManager.h"
#include "Inicio/VarGlobal.h"
#include "forms/ControlKinds.h"
#include "forms/WindowRegistry.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <algorithm>

namespace DEKOR_2012_Listas_Formularios {

namespace {

using namespace forms::kind;
constexpr forms::ControlKind TextBoxKind = forms::KindOf<Comun_Formularios::ctlTextBox>("ctlTextBox");

// Frames come before the controls they hold, and -1 marks a control that belongs to no array. The
// txt indexes are used as plain numbers further down: 0 to 6 are the declared values that
// booTodoDeclarado checks, 7 to 11 the rectified ones. Renumbering a field therefore means
// changing SalirCampo, CambioClave and cmdL_Click as well. Exercise and period (4 and 5) have no
// rectified counterpart.
constexpr forms::ControlDef kControles[] = {
    {"lblTitulo", -1, Label, {}, {120, 120, 9600, 375},
     {{"Caption", "Datos de la Rectificación de períodos anteriores_"}, {"FontBold", true}, {"FontSize", 12}}},
    {"imgEscudo", -1, Image, {}, {10080, 60, 480, 480}, {{"Stretch", true}}},
    {"Fra", 4, Frame, {}, {120, 600, 10560, 7020}, {{"Caption", ""}}},
    // The declarant and the declaration that hold the rectification.
    {"Lbl", 12, Label, {"Fra", 4}, {120, 240, 1200, 255}, {{"Caption", "Declarante_"}}},
    {"LblDat", 0, Label, {"Fra", 4}, {1380, 240, 1200, 255}, {{"Caption", ""}, {"FontBold", true}}},
    {"LblDat", 1, Label, {"Fra", 4}, {2700, 240, 7600, 255}, {{"Caption", ""}, {"FontBold", true}}},
    {"Lbl", 13, Label, {"Fra", 4}, {120, 540, 1200, 255}, {{"Caption", "Ejercicio_"}}},
    {"LblDat", 2, Label, {"Fra", 4}, {1380, 540, 1200, 255}, {{"Caption", ""}, {"FontBold", true}}},
    {"Lbl", 14, Label, {"Fra", 4}, {2700, 540, 1000, 255}, {{"Caption", "Período_"}}},
    {"LblDat", 3, Label, {"Fra", 4}, {3780, 540, 6520, 255}, {{"Caption", ""}, {"FontBold", true}}},
    // The operation as it was declared.
    {"Fra", 0, Frame, {"Fra", 4}, {120, 900, 10320, 2340}, {{"Caption", "Datos de la operación intracomunitaria_"}}},
    {"Lbl", 0, Label, {"Fra", 0}, {120, 300, 1500, 255}, {{"Caption", "Código de País_"}}},
    {"txt", 0, TextBoxKind, {"Fra", 0}, {120, 555, 600, 315}, {{"TabIndex", 0}}},
    {"cmdL", 0, CommandButton, {"Fra", 0}, {750, 555, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"LblDat", 4, Label, {"Fra", 0}, {1140, 585, 2400, 255}, {{"Caption", "Descripción del País_"}}},
    {"Lbl", 1, Label, {"Fra", 0}, {3660, 300, 2000, 255}, {{"Caption", "NIF comunitario_"}}},
    {"txt", 1, TextBoxKind, {"Fra", 0}, {3660, 555, 2000, 315}, {{"TabIndex", 1}}},
    {"Lbl", 2, Label, {"Fra", 0}, {5820, 300, 4380, 255}, {{"Caption", "Apellidos y Nombre o Razón Social_"}}},
    {"txt", 2, TextBoxKind, {"Fra", 0}, {5820, 555, 4380, 315}, {{"TabIndex", 2}}},
    {"Lbl", 3, Label, {"Fra", 0}, {120, 960, 900, 255}, {{"Caption", "Clave_"}}},
    {"txt", 3, TextBoxKind, {"Fra", 0}, {120, 1215, 450, 315}, {{"TabIndex", 3}}},
    {"cmdL", 1, CommandButton, {"Fra", 0}, {600, 1215, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"LblDat", 5, Label, {"Fra", 0}, {1020, 1185, 3120, 435}, {{"Caption", "Descripción de la Clave_"}}},
    {"Lbl", 4, Label, {"Fra", 0}, {4260, 960, 1000, 255}, {{"Caption", "Ejercicio_"}}},
    {"txt", 4, TextBoxKind, {"Fra", 0}, {4260, 1215, 800, 315}, {{"TabIndex", 4}}},
    {"Lbl", 5, Label, {"Fra", 0}, {5220, 960, 1000, 255}, {{"Caption", "Período_"}}},
    {"txt", 5, TextBoxKind, {"Fra", 0}, {5220, 1215, 450, 315}, {{"TabIndex", 5}}},
    {"cmdL", 4, CommandButton, {"Fra", 0}, {5700, 1215, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"LblDat", 8, Label, {"Fra", 0}, {6120, 1245, 4080, 255}, {{"Caption", "Descripción del Periodo_"}}},
    {"Lbl", 6, Label, {"Fra", 0}, {120, 1620, 2000, 255}, {{"Caption", "Base imponible_"}}},
    {"txt", 6, TextBoxKind, {"Fra", 0}, {120, 1875, 2000, 315}, {{"TabIndex", 6}}},
    // The kind of rectification.
    {"Fra", 2, Frame, {"Fra", 4}, {120, 3360, 10320, 600}, {{"Caption", "Tipo de rectificación_"}}},
    {"Opt", 0, OptionButton, {"Fra", 2}, {240, 240, 2400, 255}, {{"Caption", "Importe_"}, {"TabIndex", 7}}},
    {"Opt", 1, OptionButton, {"Fra", 2}, {3660, 240, 2400, 255}, {{"Caption", "Otros Datos_"}, {"TabIndex", 8}}},
    // The values that correct it.
    {"Fra", 1, Frame, {"Fra", 4}, {120, 4080, 10320, 1680}, {{"Caption", "Datos de la rectificación_"}}},
    {"Lbl", 7, Label, {"Fra", 1}, {120, 300, 1500, 255}, {{"Caption", "Código de País_"}}},
    {"txt", 7, TextBoxKind, {"Fra", 1}, {120, 555, 600, 315}, {{"TabIndex", 9}}},
    {"cmdL", 2, CommandButton, {"Fra", 1}, {750, 555, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"LblDat", 6, Label, {"Fra", 1}, {1140, 585, 2400, 255}, {{"Caption", "Descripción del País_"}}},
    {"Lbl", 8, Label, {"Fra", 1}, {3660, 300, 2000, 255}, {{"Caption", "NIF comunitario_"}}},
    {"txt", 8, TextBoxKind, {"Fra", 1}, {3660, 555, 2000, 315}, {{"TabIndex", 10}}},
    {"Lbl", 9, Label, {"Fra", 1}, {5820, 300, 4380, 255}, {{"Caption", "Apellidos y Nombre o Razón Social_"}}},
    {"txt", 9, TextBoxKind, {"Fra", 1}, {5820, 555, 4380, 315}, {{"TabIndex", 11}}},
    {"Lbl", 10, Label, {"Fra", 1}, {120, 960, 900, 255}, {{"Caption", "Clave_"}}},
    {"txt", 10, TextBoxKind, {"Fra", 1}, {120, 1215, 450, 315}, {{"TabIndex", 12}}},
    {"cmdL", 3, CommandButton, {"Fra", 1}, {600, 1215, 315, 315}, {{"Caption", "..."}, {"TabStop", false}}},
    {"LblDat", 7, Label, {"Fra", 1}, {1020, 1185, 3120, 435}, {{"Caption", "Descripción de la Clave_"}}},
    {"Lbl", 11, Label, {"Fra", 1}, {4260, 960, 2000, 255}, {{"Caption", "Base imponible_"}}},
    {"txt", 11, TextBoxKind, {"Fra", 1}, {4260, 1215, 2000, 315}, {{"TabIndex", 13}}},
    {"lblNota", -1, Label, {"Fra", 4}, {120, 5880, 10320, 255},
     {{"Caption", "Nota: Algunas rectificaciones pueden originar varios registros en la declaración_"}}},
    {"cmd", 0, CommandButton, {"Fra", 4}, {7260, 6360, 1500, 405}, {{"Caption", "&Aceptar_"}, {"TabIndex", 14}}},
    {"cmd", 1, CommandButton, {"Fra", 4}, {8880, 6360, 1500, 405},
     {{"Caption", "&Cancelar"}, {"Cancel", true}, {"TabIndex", 15}}},
};

using DEKOR_2012_EntradaDatos::Registro;

const QString kRectificacion = QStringLiteral("RECTIFICACION");
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kPaises = QStringLiteral("PAISES");
const QString kClaves = QStringLiteral("CLAVES");
const QString kPeriodos = QStringLiteral("PERIODOS");

DEKOR_2012_Datos::clsGestorValidar349& Validador()
{
    return vb::Establecido(VarGlobal::Instance().objGestorValidar);
}

DKDOC_GOBJ::clsgestorObjetos& Objetos()
{
    return vb::Establecido(VarGlobal::Instance().objGestorObjetos);
}

// An instance of the record; error 5 when the record lacks it.
vb::Collection& Instancia(const vb::Collection& p_colDatos, const QString& p_strObjeto)
{
    // Registro yields an empty pointer for a missing record. Raising here lets callers work with a
    // plain reference, and inside a vb::Trap the error ends just that step.
    vb::CollectionPtr instancia = Registro(p_colDatos, p_strObjeto);
    if (!instancia)
        vb::Raise(vb::errInvalidCall, p_strObjeto);
    return *instancia;
}

QString Texto(const vb::Collection& p_Instancia, const QString& p_strPropiedad)
{
    return p_Instancia.ItemText(p_strPropiedad);
}

// The objects manager receives the object name and the instance separately, so p_strObjeto must
// name the record that p_Instancia really is.
void Asignar(vb::Collection& p_Instancia, const QString& p_strObjeto, const QString& p_strPropiedad,
             const QVariant& p_Valor)
{
    Objetos().AsignarValor(p_strObjeto, p_strPropiedad, p_Valor, p_Instancia);
}

// The pick lists of the cmdL buttons: list, title (message CLS), property of the field and the
// LblDat that shows the description.
struct ListaSeleccion {
    const char* lista;
    int32_t titulo;
    const char* propiedad;
    int etiqueta;
};
// The position in this table is the index of the cmdL button, so the order must match the control
// table. For example, cmdL(2) opens PAISES, fills COD_PAIS_R and shows the description in
// LblDat(6); cmdL(4) is the period, which exists on the declared side only.
constexpr ListaSeleccion kListas[] = {
    {"PAISES", 35, "COD_PAIS_D", 4}, {"CLAVES", 36, "CLAVE_D", 5},   {"PAISES", 35, "COD_PAIS_R", 6},
    {"CLAVES", 36, "CLAVE_R", 7},    {"PERIODOS", 38, "COD_PERIODO_D", 8},
};

} // namespace

const forms::ControlTable F_RECTIFICACION::Controles = kControles;
DEKOR_REGISTER_WINDOW(F_RECTIFICACION);

F_RECTIFICACION::F_RECTIFICACION() : DataEntryForm(QStringLiteral("F_RECTIFICACION"))
{
    SetCaption(QStringLiteral("Rectificación_"));
    SetClientSize(10800, 7740);
    SetMDIChild(true);
    Build(Controles);
    // Handlers are tied to the name of a control array, so one txt_LostFocus serves txt(0) to
    // txt(11) and tells them apart by Index.
    On("txt_Change", &F_RECTIFICACION::txt_Change);
    On("txt_GotFocus", &F_RECTIFICACION::txt_GotFocus);
    On("txt_LostFocus", &F_RECTIFICACION::txt_LostFocus);
    On("Opt_Click", &F_RECTIFICACION::Opt_Click);
    On("cmd_Click", &F_RECTIFICACION::cmd_Click);
    On("cmdL_Click", &F_RECTIFICACION::cmdL_Click);
}

// Runs as a series of separately trapped steps, so a failure in one still lets the later ones run
// and the pointer return to normal. The caller must have set strIdioma, booAlta and colDatos
// before showing the form, because the steps read them here. The changed flag is cleared at the
// end, since filling the controls may itself count as a change.
void F_RECTIFICACION::Form_Load()
{
    const vb::ErrorHandler error(QStringLiteral("Carga de Pantalla"));
    // booGuardar and booMostrarRestaurado decide between new and existing by this copy taken at
    // loading, not by booAlta itself.
    booAltaInicial = booAlta;
    if (booAltaInicial)
        booImporteForzado = true;
    SetMousePointer(11);
    booCargando = true;
    vb::Trap(Componente(), error, [&] { PrepararPantalla(); });
    booActivo = true;
    vb::Trap(Componente(), error, [&] {
        if (booAltaInicial) {
            // Buttons 2 and 3 pick the rectified country and key, which in a new rectification
            // just follow the declared ones.
            CtlAs<forms::CommandButton>(QStringLiteral("cmdL"), 2).SetEnabled(false);
            CtlAs<forms::CommandButton>(QStringLiteral("cmdL"), 3).SetEnabled(false);
        } else {
            // A stored rectification already has its declared values, so leaving a field must not
            // copy the declared base over the rectified one. The kind is worked out from the
            // values before MEM_PAN uses it to lock or open fields.
            booDeclaradoCompleto = true;
            objRectificacion.CalcularTipoRectificacion(*colDatos);
        }
    });
    vb::Trap(Componente(), error, [&] { MEM_PAN(colDatos); });
    booDatosCambiados = false;
    booCargando = false;
    SetMousePointer(0);
}

// Gives up with False if the declaration is not stored or, for an existing rectification, if its
// record is gone or cannot be read. A new rectification has no stored record to compare with, so
// the check of the declaration is enough and the screen is left as it stands.
bool F_RECTIFICACION::booMostrarRestaurado()
{
    if (!DEKOR_2012_Datos::clsDeclaracion().booGuardada(*colDatos))
        return false;
    if (booAltaInicial)
        return true;
    if (!objRectificacion.booExisteRectificacion(*colDatos))
        return false;
    const vb::Collection& rectificacion = Instancia(*colDatos, kRectificacion);
    // The stored record is read into a separate collection, using the declared country, VAT
    // number, key, exercise and period to find it. colDatos is replaced only once that read
    // succeeds, so a failure leaves the form on the data it had.
    auto datos = vb::Collection::New();
    datos->Add(colDatos->Item(kDeclarante), kDeclarante);
    datos->Add(colDatos->Item(kDeclaracion), kDeclaracion);
    if (!objRectificacion.booObtenerRectificacion(*datos, rectificacion.ItemText(QStringLiteral("COD_PAIS_D")),
                                                  rectificacion.ItemText(QStringLiteral("NIF_COM_D")),
                                                  rectificacion.ItemText(QStringLiteral("CLAVE_D")),
                                                  vb::CLng(rectificacion.Item(QStringLiteral("EJERCICIO_D"))),
                                                  rectificacion.ItemText(QStringLiteral("COD_PERIODO_D")), strIdioma))
        return false;
    colDatos = datos;
    booDeclaradoCompleto = true;
    objRectificacion.CalcularTipoRectificacion(*colDatos);
    MEM_PAN(colDatos);
    booCargando = false;
    booDatosCambiados = false;
    return true;
}

// Keeps the main frame centred when the window changes size. With a scale width of 10800 and a
// frame 10560 wide, Left is 120; a narrower window gives a negative Left. With a height of 7740
// the formula gives (7740 - 7020) / 2 - 150 = 210, so the design's 600 wins; with 9000 it gives
// 840, which is used.
void F_RECTIFICACION::Form_Resize()
{
    vb::Trap(Componente(), QStringLiteral("Carga..."), [&] {
        auto& marco = CtlAs<forms::Frame>(QStringLiteral("Fra"), 4);
        marco.SetLeft((ScaleWidth() - marco.Width()) / 2);
        // Centred, but never above its design's place: the heading and its rule stay clear.
        marco.SetTop(std::max(forms::DesignRect(Controles, "Fra", 4).Top, (ScaleHeight() - marco.Height()) / 2 - 150));
    });
}

// booActivo tells the waiting caller that the editor has gone. booDescargado is tested by
// CambioClave and txt_LostFocus, which could otherwise touch controls when a change or loss of
// focus arrives late.
void F_RECTIFICACION::Form_Unload(int&)
{
    booActivo = false;
    booDescargado = true;
}

// Builds the result in steps that share the flag fallo. The first puts the declarant and
// declaration of colDatos beside a new rectification and reads the controls into it; the rest
// derive names, joined VAT numbers, the period code and the kind. p_colDatos should arrive empty,
// because the three records are added under fixed keys. Errors are trapped here, so the caller
// gets no result that tells a partial reading from a full one.
void F_RECTIFICACION::PAN_MEM(vb::CollectionPtr p_colDatos)
{
    const vb::ErrorHandler error(QStringLiteral("PAN->MEM"));
    bool fallo = false;
    // A failed step sets the flag: the look-ups and the kind that depend on the screen are skipped.
    const auto paso = [&](bool p_booSiFallo, const std::function<void()>& p_Cuerpo) {
        // p_booSiFallo marks a step that is worth running even after a failure; the joining of the
        // VAT numbers is the one that uses it.
        if (fallo && !p_booSiFallo)
            return;
        if (!vb::Trap(Componente(), error, p_Cuerpo))
            fallo = true;
    };
    paso(false, [&] {
        vb::Collection& datos = vb::Establecido(p_colDatos);
        datos.Add(vb::ToVariant(Registro(*colDatos, kDeclarante)), kDeclarante);
        datos.Add(vb::ToVariant(Registro(*colDatos, kDeclaracion)), kDeclaracion);
        vb::CollectionPtr rectificacion;
        objRectificacion.booNUEVA(rectificacion);
        datos.Add(vb::ToVariant(rectificacion), kRectificacion);
        if (!booPAN_MEM(datos))
            fallo = true;
    });
    const auto rectificacion = [&]() -> vb::Collection& { return Instancia(*p_colDatos, kRectificacion); };
    paso(false, [&] {
        for (const QString& sufijo : {QStringLiteral("_D"), QStringLiteral("_R")}) {
            // The last argument sets the direction of the look-up: true finds the description of a
            // code, false the code of a description. Both sides are handled by suffix, so
            // COD_PAIS_D gives PAIS_D and COD_PAIS_R gives PAIS_R. The name starts empty, and a
            // code that is not found can leave it so.
            QString codigo = Texto(rectificacion(), QStringLiteral("COD_PAIS") + sufijo);
            QString nombre;
            bool encontrado = false;
            Validador().booRecuperarCodPais(*Lista(kPaises), nombre, encontrado, strIdioma, codigo, true);
            Asignar(rectificacion(), kRectificacion, QStringLiteral("PAIS") + sufijo, vb::UCase(nombre));
        }
    });
    paso(true, [&] {
        // Joins country and VAT number with a space, in capitals: "fr" and "123" become "FR 123".
        // It needs no list, which is why it can run after a failed look-up.
        for (const QString& sufijo : {QStringLiteral("_D"), QStringLiteral("_R")})
            Asignar(rectificacion(), kRectificacion, QStringLiteral("NIF_COMEXT") + sufijo,
                    vb::UCase(Texto(rectificacion(), QStringLiteral("COD_PAIS") + sufijo) + QLatin1Char(' ') +
                              Texto(rectificacion(), QStringLiteral("NIF_COM") + sufijo)));
    });
    paso(false, [&] {
        for (const QString& sufijo : {QStringLiteral("_D"), QStringLiteral("_R")}) {
            QString clave = Texto(rectificacion(), QStringLiteral("CLAVE") + sufijo);
            QString descripcion;
            bool encontrada = false;
            Validador().booRecuperarCodClaveOperacion(*Lista(kClaves), descripcion, encontrada, strIdioma, clave, true);
            Asignar(rectificacion(), kRectificacion, QStringLiteral("NOM_CLAVE") + sufijo, vb::UCase(descripcion));
        }
    });
    paso(false, [&] {
        QString codigo = Texto(rectificacion(), QStringLiteral("COD_PERIODO_D"));
        QString descripcion;
        bool encontrado = false;
        Validador().booRecuperarCodPeriodo(*Lista(kPeriodos), descripcion, encontrado, strIdioma, codigo, true);
        Asignar(rectificacion(), kRectificacion, QStringLiteral("PERIODO_D"), vb::UCase(descripcion));
        // The declaration's period code from its period text; a text that names no period leaves the
        // code as it was, rather than an empty period that a later save would store.
        vb::Collection& declaracion = Instancia(*p_colDatos, kDeclaracion);
        // Here the look-up goes from text to code, in the language of the form, so PERIODO must be
        // written in that same language to be found. The declaration is the instance shared with
        // colDatos, so the new code is seen there too and not just in the collection being filled.
        QString periodo = Texto(declaracion, QStringLiteral("PERIODO"));
        QString codigoDeclaracion;
        encontrado = false;
        Validador().booRecuperarCodPeriodo(*Lista(kPeriodos), periodo, encontrado, strIdioma, codigoDeclaracion, false);
        if (encontrado && !codigoDeclaracion.isEmpty())
            Asignar(declaracion, kDeclaracion, QStringLiteral("COD_PERIODO"), codigoDeclaracion);
    });
    paso(false, [&] {
        // The option counts only once booImporteForzado has been dropped. In a new rectification
        // with values still missing, choosing "Otros Datos_" thus yields kind 1, and the next
        // MEM_PAN moves the option back to "Importe_".
        const qint32 tipo = !booImporteForzado && Opt(1).Value() ? 2 : 1;
        Asignar(rectificacion(), kRectificacion, QStringLiteral("T_RECTIFICACION"), tipo);
    });
}

void F_RECTIFICACION::LeerPantalla(vb::CollectionPtr p_colDatos)
{
    PAN_MEM(std::move(p_colDatos));
}

// Overwrites the rectified counterparty and key in memory; the controls change only when the
// caller shows the collection with MEM_PAN. p_booBase is false wherever a corrected base may
// already have been typed, since copying would lose it.
void F_RECTIFICACION::AsignarDeclaradoRectificado(vb::Collection& p_colDatos, bool p_booBase)
{
    vb::Trap(Componente(), QStringLiteral("Asignar Declarado Rectificado"), [&] {
        vb::Collection& rectificacion = Instancia(p_colDatos, kRectificacion);
        const auto copiar = [&](const char* p_strDe, const char* p_strA) {
            Asignar(rectificacion, kRectificacion, QString::fromLatin1(p_strA),
                    rectificacion.Item(QString::fromLatin1(p_strDe)));
        };
        copiar("PAIS_D", "PAIS_R");
        copiar("NOM_CLAVE_D", "NOM_CLAVE_R");
        copiar("COD_PAIS_D", "COD_PAIS_R");
        copiar("NIF_COM_D", "NIF_COM_R");
        copiar("NOM_D", "NOM_R");
        copiar("CLAVE_D", "CLAVE_R");
        if (p_booBase)
            copiar("BASE_IMP_D", "BASE_IMP_R");
    });
}

// Locking first makes the rectified values equal to the declared ones in p_colDatos, so what is
// shown afterwards in the locked fields agrees with kind 1. The rectified base is opened at that
// point because it is the value that a change of amount corrects. Buttons 2 and 3 follow the
// fields they fill; otherwise a locked country or key could still be changed from its list.
void F_RECTIFICACION::HabilitarRectificacion(vb::Collection& p_colDatos, bool p_booHabilitar)
{
    vb::Trap(Componente(), QStringLiteral("HabilitarRectificacion"), [&] {
        auto& pantallas = VarGlobal::GestorPantallas();
        const char* const rectificados[] = {"NIF_COM_R", "NOM_R", "COD_PAIS_R", "CLAVE_R"};
        if (p_booHabilitar) {
            for (const char* propiedad : rectificados)
                pantallas.Habilitar(kRectificacion, QString::fromLatin1(propiedad), *this, strNombre);
        } else {
            AsignarDeclaradoRectificado(p_colDatos, false);
            pantallas.Habilitar(kRectificacion, QStringLiteral("BASE_IMP_R"), *this, strNombre);
            for (const char* propiedad : rectificados)
                pantallas.DesHabilitar(kRectificacion, QString::fromLatin1(propiedad), *this, strNombre, false);
        }
        CtlAs<forms::CommandButton>(QStringLiteral("cmdL"), 2).SetEnabled(p_booHabilitar);
        CtlAs<forms::CommandButton>(QStringLiteral("cmdL"), 3).SetEnabled(p_booHabilitar);
    });
}

// Enabling comes before showing because the locking may change the collection, and the controls
// must get the changed values. If the kind cannot be read it stays 0 and is treated as not 2, so
// the rectified fields are locked.
void F_RECTIFICACION::MEM_PAN(vb::CollectionPtr p_colDatos)
{
    booCargando = true;
    qint32 tipo = 0;
    vb::Trap(Componente(), QStringLiteral("MEM->PAN"), [&] {
        tipo = Instancia(vb::Establecido(p_colDatos), kRectificacion).Item(QStringLiteral("T_RECTIFICACION")).toInt();
    });
    if (p_colDatos)
        HabilitarRectificacion(*p_colDatos, tipo == 2);
    // The bound controls, then the option of the kind; the form counts as unchanged afterwards.
    MostrarPantalla(std::move(p_colDatos));
}

// A kind other than 1 or 2 leaves both options as they were. Setting an option can fire Opt_Click,
// which booCargando stops from reading the half-filled screen.
void F_RECTIFICACION::MostrarOpciones(vb::Collection& p_colDatos)
{
    const int tipo = Instancia(p_colDatos, kRectificacion).Item(QStringLiteral("T_RECTIFICACION")).toInt();
    if (tipo == 1)
        Opt(0).SetValue(true);
    else if (tipo == 2)
        Opt(1).SetValue(true);
}

// Going through memory refreshes what the user did not type, such as country names and key
// descriptions. The optional copy must sit between the two halves: earlier there is nothing read
// to copy, later it would not be shown.
void F_RECTIFICACION::Releer(bool p_booCopiarDeclarado, bool p_booBase)
{
    auto leidos = vb::Collection::New();
    PAN_MEM(leidos);
    if (p_booCopiarDeclarado)
        AsignarDeclaradoRectificado(*leidos, p_booBase);
    MEM_PAN(leidos);
}

void F_RECTIFICACION::EnfocarCampo(int Index)
{
    // A control that is disabled or hidden may refuse the focus; that must not interrupt the work
    // of the caller.
    vb::IgnoreErrors([&] { txt(Index).Enfocar(); });
}

// The record is always the rectification, while booVALIDAR is given p_strPropiedad to name the
// property concerned.
bool F_RECTIFICACION::booValidar(vb::Collection& p_colDatos, QString& p_strObjeto, QString& p_strPropiedad)
{
    p_strObjeto = kRectificacion;
    return objRectificacion.booVALIDAR(p_colDatos, strIdioma, &p_strPropiedad, true);
}

bool F_RECTIFICACION::booGuardar(vb::Collection& p_colDatos)
{
    // The kind stored follows the values, whatever option is shown.
    objRectificacion.CalcularTipoRectificacion(p_colDatos);
    // Both collections are passed on: the form's own colDatos and the one to be stored, with
    // booAltaInicial to choose between inserting and replacing.
    return objRectificacion.booMEM_BAS(*colDatos, p_colDatos, booAltaInicial, strIdioma);
}

// Runs for the user's choice of kind, not for the one made while showing values. Going back to
// "Importe_" discards the corrected counterparty and key by copying the declared ones over them,
// but keeps the corrected base. MEM_PAN then opens or locks the fields to suit.
void F_RECTIFICACION::Opt_Click(int)
{
    if (booCargando)
        return;
    vb::Trap(Componente(), QStringLiteral("Opt_Click"), [&] {
        booModificado = true;
        auto leidos = vb::Collection::New();
        PAN_MEM(leidos);
        if (Opt(0).Value())
            AsignarDeclaradoRectificado(*leidos, false);
        MEM_PAN(leidos);
    });
}

// Opens the pick list of the button and shows the chosen description beside its field. The list
// for the period depends on the exercise in txt(4): 2009 opens PERIODOS_NOMENSUAL, 2010 opens
// PERIODOS. An empty description, as when nothing was chosen, leaves the label untouched.
// SalirCampo, SalirPais and CambioClave also call this when a typed code is not recognised.
void F_RECTIFICACION::cmdL_Click(int Index)
{
    vb::Trap(Componente(), QString(), [&] {
        if (Index < 0 || Index >= int(std::size(kListas)))
            return;
        const ListaSeleccion& l = kListas[Index];
        QString lista = QString::fromLatin1(l.lista);
        // The periods of an exercise before 2010 had no months.
        if (Index == 4 && VUV_FOR::lngBAS_VAL(txt(4).Text()) < 2010)
            lista = QStringLiteral("PERIODOS_NOMENSUAL");
        QString descripcion;
        bool codigo = true;
        DEKOR_MAIN::MostrarLista(lista, *this, strNombre, kRectificacion, QString::fromLatin1(l.propiedad),
                                 strMensaje(QStringLiteral("CLS"), l.titulo), strIdioma, descripcion, codigo);
        if (!descripcion.trimmed().isEmpty())
            CtlAs<forms::Label>(QStringLiteral("LblDat"), l.etiqueta).SetCaption(descripcion);
    });
}

// Any change of a field marks the data as changed, which is what the cancel question depends on.
// The two operation keys, txt(3) and txt(10), are then checked while typing instead of on leaving.
// booRecuperarClave works on the text handed to it and leaves it empty if it is not a key of the
// list; that is how the two outcomes are told apart.
void F_RECTIFICACION::CambioClave(int Index)
{
    if (booDescargado)
        return;
    booDatosCambiados = true;
    if (Index != 3 && Index != 10)
        return;
    vb::IgnoreErrors([&] {
        QString clave = txt(Index).Text().trimmed();
        if (clave.isEmpty())
            return;
        Validador().booRecuperarClave(*Lista(kClaves), clave, strIdioma);
        // A key of the list shows its description at once; any other opens the keys.
        if (!clave.isEmpty())
            Releer();
        else
            cmdL_Click(Index == 3 ? 1 : 3);
    });
}

void F_RECTIFICACION::txt_GotFocus(int Index)
{
    // Remembered because showing the screen again can lose the focus; txt_LostFocus uses it to
    // return to the field the user went to.
    lngCampoActivo = Index;
}

bool F_RECTIFICACION::booTodoDeclarado() const
{
    // Indexes 0 to 6 are country, VAT number, name, key, exercise, period and base. Blanks count
    // as empty, but no value is checked for being valid.
    for (int i = 0; i <= 6; ++i)
        if (txt(i).Text().trimmed().isEmpty())
            return false;
    return true;
}

void F_RECTIFICACION::txt_LostFocus(int Index)
{
    if (booDescargado)
        return;
    // The field's own completion runs first, because it may fill in the name and so make the
    // declared values complete for the test below. It has its own guard, so an error in it does
    // not skip that test.
    vb::IgnoreErrors([&] { SalirCampo(Index); });
    vb::IgnoreErrors([&] {
        // The first time the seven declared values are complete (and every time after with
        // "Importe_"), the rectified counterparty follows the declared one; the declared base is
        // copied only the first time.
        if (booTodoDeclarado() && (Opt(0).Value() || !booDeclaradoCompleto)) {
            // The hold on kind 1 must end before Releer reads the screen, or PAN_MEM would still
            // ignore the option. On the first pass booDeclaradoCompleto is false and the base is
            // copied; setting it afterwards makes later passes copy just the counterparty and key.
            // Clearing booModificado keeps the screen from being read a second time below.
            booImporteForzado = false;
            if (booModificado)
                Releer(true, !booDeclaradoCompleto);
            booDeclaradoCompleto = true;
            booModificado = false;
            if (lngCampoActivo != Index)
                EnfocarCampo(lngCampoActivo);
        }
        if (booModificado)
            Releer();
    });
}

// Fields without a case, such as exercise and base, need no completion. A blank field returns
// early, so passing through an empty key or period does not open its list.
void F_RECTIFICACION::SalirCampo(int Index)
{
    switch (Index) {
    case 0:
        SalirPais(0, 1, 2, 0, true);
        break;
    case 1:
        CompletarNombre(0, 1, 2);
        break;
    case 3:
    case 10: {
        QString clave = txt(Index).Text().trimmed();
        if (clave.isEmpty())
            return;
        Validador().booRecuperarClave(*Lista(kClaves), clave, strIdioma);
        if (clave.isEmpty())
            cmdL_Click(Index == 3 ? 1 : 3);
        break;
    }
    case 5: {
        QString periodo = txt(5).Text().trimmed();
        if (periodo.isEmpty())
            return;
        // The look-up completes the typed period in place and may leave it empty. The result is
        // written back before the test, so an unrecognised period clears the field and then opens
        // the list.
        Validador().booRecuperarRestoCodPerido(*Lista(kPeriodos), periodo, strIdioma);
        txt(5).SetText(vb::UCase(periodo));
        if (periodo.isEmpty())
            cmdL_Click(4);
        break;
    }
    case 7:
        SalirPais(7, 8, 9, 2, false);
        break;
    case 8:
        // The rectified name is looked up only after a change, whereas the declared one is tried
        // each time its VAT number is left.
        if (booModificado)
            CompletarNombre(7, 8, 9);
        break;
    default:
        break;
    }
}

// Completes the country code, writes it back in capitals and checks that it has a name; without
// one, the pick list opens and the operator is not looked up. The indexes let both sides share the
// method, but p_booOperador is true just for the declared country, so leaving the rectified one
// fills in no name.
void F_RECTIFICACION::SalirPais(int Index, int IndexNif, int IndexNombre, int IndexLista, bool p_booOperador)
{
    QString codigo = txt(Index).Text().trimmed();
    if (codigo.isEmpty())
        return;
    Validador().booRecuperarRestoCodPais(*Lista(kPaises), codigo, strIdioma);
    codigo = vb::UCase(codigo);
    txt(Index).SetText(codigo);
    QString nombre;
    bool encontrado = false;
    Validador().booRecuperarCodPais(*Lista(kPaises), nombre, encontrado, strIdioma, codigo, true);
    if (nombre.trimmed().isEmpty()) {
        cmdL_Click(IndexLista);
        return;
    }
    if (p_booOperador)
        CompletarNombre(Index, IndexNif, IndexNombre);
}

void F_RECTIFICACION::CompletarNombre(int IndexPais, int IndexNif, int IndexNombre)
{
    const QString nif = txt(IndexNif).Text().trimmed();
    QString pais = txt(IndexPais).Text().trimmed();
    // An operator can be found only by country and VAT number together, and a name already present
    // is never overwritten. To look a name up again, the user has to empty the name field first.
    if (nif.isEmpty() || pais.isEmpty() || !txt(IndexNombre).Text().trimmed().isEmpty())
        return;
    QString nombre;
    bool encontrado = false;
    Validador().booRecuperarCodPais(*Lista(kPaises), nombre, encontrado, strIdioma, pais, true);
    if (nombre.trimmed().isEmpty())
        return;
    QString operador;
    Validador().booRecuperarOperador(pais, nif, operador);
    txt(IndexNombre).SetText(vb::UCase(operador));
}

} // namespace DEKOR_2012_Listas_Formularios
