/*
 * Runs the accept and cancel cycle shared by the dialogs that edit one data group of a document. A
 * derived dialog builds its controls, connects the buttons, takes the caller's document and
 * prepares the screen; the screen name set there selects the bindings for each later transfer.
 * Accept reads the controls into a new collection, has the document validate the instance and then
 * store it, and closes only when both succeed. Cancel compares the controls with the snapshot
 * taken at the first activation to decide whether to ask.
 */
#include "DKDOC/Formularios/DocumentDialog.h"

#include "Comun/Formularios/B_Utilidades_Comun_Formularios.h"
#include "DKDOC/DocumentFrame.h"
#include "DKDOC/Formularios/GestorPantallasDoc.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKDOC_GOBJ/clsgestorObjetos.h"
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "DKLIB_GPAN/clsGestorPantallas.h"
#include "DKLIB_GPAN/clsInterfazPantalla.h"
#include "forms/Controls.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

#include <QStringList>
#include <utility>

namespace DKDOC_Formularios {

// The definition is kept by reference, so it must outlive the dialog.
DocumentDialog::DocumentDialog(const QString& p_strNombre, const Definicion& p_Definicion,
                               std::unique_ptr<DKDOC::DocumentFrame> p_objPropio)
    : Form(p_strNombre), m_Definicion(p_Definicion), m_objPropio(std::move(p_objPropio))
{
    // Until the caller's document is taken, the pointer refers to the dialog's own one, so
    // objDocumento() can be dereferenced from construction on.
    m_objDocumento = m_objPropio.get();
    SetStartUpPosition(forms::vbStartUpOwner);
    SetKeyPreview(true);
}

void DocumentDialog::ConectarBotones()
{
    On("cmd_Click", &DocumentDialog::cmd_Click);
}

DocumentDialog::~DocumentDialog() = default;

bool DocumentDialog::Paso(const char* p_strTitulo, const std::function<void()>& p_Paso)
{
    return vb::Trap(DKDOC::VARGLOBAL::Componente(), vb::ErrorHandler(p_strTitulo), p_Paso);
}

forms::CommandButton& DocumentDialog::cmd(int p_intIndice) const
{
    return CtlAs<forms::CommandButton>(QStringLiteral("cmd"), p_intIndice);
}

QString DocumentDialog::Objeto() const
{
    return QString::fromUtf8(m_Definicion.objeto);
}

DKLIB_GPAN::clsGestorPantallas& DocumentDialog::Pantallas() const
{
    return PantallasDoc();
}

DKDOC_GOBJ::clsgestorObjetos& DocumentDialog::Objetos() const
{
    return vb::Establecido(DKDOC::VARGLOBAL::Instance().objGestorObjetos);
}

void DocumentDialog::TomarDocumento(DKDOC::DocumentFrame& p_objDocumento, const QString& p_strIdioma, bool p_booAlta)
{
    Paso(m_Definicion.tituloInicializar, [&] {
        // The dialog edits one kind of document only.
        if (QString::fromUtf8(p_objDocumento.Tipo().objeto) != Objeto())
            vb::Raise(vb::errTypeMismatch);
        // The pointer moves to the caller's document before the placeholder is freed, so it does
        // not dangle. The dialog does not own the new document, which must outlive it. On a type
        // mismatch none of these assignments run and the placeholder stays in use.
        m_objDocumento = &p_objDocumento;
        m_objPropio.reset();
        m_strIdioma = p_strIdioma;
        m_booAlta = p_booAlta;
    });
}

void DocumentDialog::PrepararPantalla()
{
    m_strNombreForm = Name();
    Paso("Form load",
         [&] { DefinicionPantallaDoc(m_strNombreForm).booInicializarPantalla(*this, m_strIdioma, false); });
    Paso("Form load", [&] { Pantallas().InicializarInterfaz(*this, Objetos(), m_strNombreForm, m_strIdioma); });
}

void DocumentDialog::PAN_MEM(vb::Collection& p_colDatos)
{
    vb::CollectionPtr instancia;
    Paso(m_Definicion.tituloPAN_MEM, [&] {
        instancia = vb::Collection::New();
        m_objDocumento->booNuevo(*instancia);
        // The instance must be in the collection under the object's name before the next step,
        // which receives only the collection.
        p_colDatos.Add(vb::ToVariant(instancia), Objeto());
    });
    Paso(m_Definicion.tituloPAN_MEM,
         [&] { InterfazPantallaDoc(m_strNombreForm).booPAN_MEM(*this, p_colDatos, Objetos(), m_strIdioma); });
    // Runs after the bound controls are read, so a value the dialog writes itself wins over one
    // read for the same property.
    Paso(m_Definicion.tituloPAN_MEM, [&] { EscribirValoresPropios(vb::Establecido(instancia)); });
}

void DocumentDialog::MEM_PAN(vb::Collection& p_colDatos)
{
    Paso(m_Definicion.tituloMEM_PAN,
         [&] { InterfazPantallaDoc(m_strNombreForm).booMEM_PAN(*this, p_colDatos, Objetos(), m_strIdioma); });
    Paso(m_Definicion.tituloMEM_PAN,
         [&] { LeerValoresPropios(vb::Establecido(p_colDatos.ItemCollection(Objeto()))); });
}

void DocumentDialog::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        vb::IgnoreErrors([&] { B_Utilidades_Comun::EnviarTecla_Tab(KeyAscii); });
}

void DocumentDialog::cmd_Click(int Index)
{
    Paso("cmd_click", [&] {
        if (Index == 0)
            Aceptar();
        else if (Index == 1)
            Cancelar();
    });
}

void DocumentDialog::Form_Activate()
{
    // Only the first activation takes the snapshot. Taking it again on a later one would make
    // edits already typed look unchanged.
    if (std::exchange(m_booMostrado, true))
        return;
    m_strPantallaMostrada = strPantalla();
}

QString DocumentDialog::strPantalla() const
{
    QStringList valores;
    for (const forms::Control* c : Controls())
        for (const char* propiedad : {"Text", "Value", "ListIndex"})
            if (c->HasProperty(QString::fromLatin1(propiedad)))
                valores << c->Get(QString::fromLatin1(propiedad)).toString();
    // The separator keeps neighbouring values apart: "ab" and "c" would otherwise join to the same
    // text as "a" and "bc", and Cancel would miss the change.
    return valores.join(QChar(0x1F));
}

void DocumentDialog::Cancelar()
{
    // Without a first activation there is no snapshot to compare, so the dialog closes without
    // asking. An edit that was typed and then undone also compares equal.
    if (!m_booMostrado || strPantalla() == m_strPantallaMostrada) {
        Unload();
        return;
    }
    const auto& mensajes = DKDOC::VARGLOBAL::Instance().objGestorMensajes;
    if (!mensajes)
        vb::Raise(vb::errObjectRequired);
    const int respuesta = vb::MsgBox(mensajes->strMensaje(QStringLiteral("PAN"), 30, m_strIdioma),
                                     vb::vbYesNoCancel | vb::vbQuestion, Caption());
    // Any other answer falls through and leaves the dialog open with its contents.
    if (respuesta == vb::vbYes)
        Aceptar();
    else if (respuesta == vb::vbNo)
        Unload();
}

void DocumentDialog::Aceptar()
{
    vb::Collection datos;
    PAN_MEM(datos);
    vb::Collection& instancia = vb::Establecido(datos.ItemCollection(Objeto()));
    // Preset before validating, so the dialog's default field gets the focus unless booValidar
    // puts another name in it.
    QString campo = strCampoSinNombre();
    if (m_objDocumento->booValidar(instancia, m_strIdioma, campo, m_strNombreForm)) {
        if (m_objDocumento->booMEM_BAS(datos, m_strIdioma, QString::fromUtf8(m_Definicion.conexion), m_booAlta,
                                       false)) {
            booAceptar = true;
            Unload();
        }
        // Also reached when validation passed but storing did not: the dialog stays open,
        // booAceptar is not set and the focus is not moved.
        return;
    }
    if (!campo.trimmed().isEmpty())
        Pantallas().Enfocar(Objeto(), campo, *this, m_strNombreForm);
}

} // namespace DKDOC_Formularios
