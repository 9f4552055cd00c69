/*
 * Runs one document, of the kind its DocumentKind describes, from opening to the values for
 * printing. The caller hands over the person data through the Asignar setters and then calls
 * Mostrar, which starts the session, takes a provisional number and shows the window modally. The
 * window receives the frame, whose data members create, load, validate and store the document and
 * turn its codes into printable texts. lngSecuencia and rowStored tie these calls together: the
 * first is the number each load or store uses, the second tells whether the document already has
 * its row.
 */
#include "DKDOC/DocumentFrame.h"

#include "DKDOC/IVentanas.h"
#include "DKDOC/PRINCIPAL.h"
#include "DKDOC/PropertyText.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKDOC/clsGestorPeriodos.h"
#include "DKDOC/clsValidaciones.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <iterator>

namespace DKDOC {

namespace {

// The order matters: booBAS_MEM loads the groups from first to last and takes the last two as the
// document's person and the representative, whatever the number of groups.
const char* const kGruposRequerimiento[] = {
    "CABECERA_REQUERIMIENTO", "CONTESTACION_REQUERIMIENTO", "REQ_ALEGACION",
    "REQ_DOCUMENTACION",      "PERSONA_CONTRIBUYENTE_REQ",  "PERSONA_REPRESENTANTE_REQ"};
const char* const kGruposRectificacion[] = {
    "CABECERA_RECTIFICACION", "ESCRITO_RECTIFICACION",     "REC_ALEGACION",
    "REC_DOCUMENTACION",      "PERSONA_CONTRIBUYENTE_REC", "PERSONA_REPRESENTANTE_REC"};
const char* const kGruposRecurso[] = {"RECURSO_REPOSICION",
                                      "RECURSO_IDENTIFICACION",
                                      "RECURSO_SOLICITUD",
                                      "RECURSO_ALEGACION",
                                      "RECURSO_DOCUMENTACION",
                                      "PERSONA_RECURRENTE_RECURSO",
                                      "PERSONA_REPRESENTANTE_RECURSO"};

// The appeal's marks, act marks first, then the guarantee marks of the suspension request.
const char* const kMarcasRecurso[] = {"RECU_LIQ_ING_DEV", "RECU_PROV_APRE", "RECU_EMBARGOS", "RECU_VALORACION",
                                      "RECU_COMPENSA",    "RECU_SANCION",   "RECU_OTROS",    "RECU_DEPOSITO",
                                      "RECU_AVAL",        "RECU_FIANZA",    "RECU_SEGURO"};

// Models whose appealed act keeps the organ the user typed unless it is an assessment.
bool booModeloConOrganoPropio(const QString& p_strModelo)
{
    return p_strModelo == QLatin1String("200") || p_strModelo == QLatin1String("220");
}

const vb::Componente& ComponenteDocumento()
{
    return VARGLOBAL::Componente();
}

// The literals hold accented text such as "Mostrar Rectificación", so they are read as UTF-8.
QString Texto(const char* p_str)
{
    return QString::fromUtf8(p_str);
}

DKDOC_GOBJ::clsgestorObjetos& ObjetosDocumento()
{
    return vb::Establecido(VARGLOBAL::Instance().objGestorObjetos);
}

DKLIB_GBD::clsInterfazAlmacDAO36& Escritura()
{
    return vb::Establecido(VARGLOBAL::Instance().objBDEscritura);
}

} // namespace

// The values are given by position and must keep the order of DocumentKind's fields. With the
// prefix "CONT_", Propiedad("SECUENCIA") names "CONT_SECUENCIA"; the persons' prefix "CONT_CON_"
// leads to "CONT_CON_NIF".
const DocumentKind kRequerimiento = {"REQ",
                                     "CONTESTACION",
                                     "CONT_",
                                     "CONT_CON_",
                                     "DA_REQUERIMIENTO",
                                     "F_REQUER",
                                     "F_REQ_PERSONAS",
                                     3,
                                     kGruposRequerimiento,
                                     int(std::size(kGruposRequerimiento)),
                                     false,
                                     "Mostrar Requerimiento",
                                     "Nuevo Requerimiento",
                                     "MEM->BAS",
                                     "VALIDAR Requerimiento",
                                     "(Requerimiento) BAS->MEM",
                                     "Tratar"};
const DocumentKind kRectificacion = {"REC",
                                     "RECTIFICACION",
                                     "RECT_",
                                     "RECT_CON_",
                                     "DA_RECTIFICACION",
                                     "F_RECTIF",
                                     "F_REC_PERSONAS",
                                     4,
                                     kGruposRectificacion,
                                     int(std::size(kGruposRectificacion)),
                                     false,
                                     "Mostrar Rectificación",
                                     "Nueva Rectificación",
                                     "MEM->BAS",
                                     "VALIDAR Rectificación",
                                     "(Rectificación) BAS->MEM",
                                     "Obtener valores calculados"};
// The only kind with the appeal flag set: it switches on the bank details and appealed act rules
// in booValidar, and the marks and the organ's exceptions in ObtenerValoresCalculados.
const DocumentKind kRecurso = {"REP",
                               "RECURSO",
                               "RECU_",
                               "RECU_REC_",
                               "DA_RECURSO",
                               "F_RECURSO",
                               "F_RECU_PERSONAS",
                               2,
                               kGruposRecurso,
                               int(std::size(kGruposRecurso)),
                               true,
                               "Mostrar Recurso",
                               "Nuevo Recurso",
                               "(Recurso)MEM->BAS",
                               "VALIDAR Recurso",
                               "(Recurso) BAS->MEM",
                               "Tratar"};

// Both person collections exist from the start, so the setters and the window can use them even
// when no person is given.
DocumentFrame::DocumentFrame(const DocumentKind& p_Tipo)
    : m_tipo(p_Tipo), m_colContribuyente(vb::Collection::New()), m_colRepresentante(vb::Collection::New())
{
}

DocumentFrame::~DocumentFrame() = default;

QString DocumentFrame::Propiedad(const char* p_strSufijo) const
{
    return Texto(m_tipo.prefijo) + Texto(p_strSufijo);
}

// ---- Person data --------------------------------------------------------------------------------

void DocumentFrame::AsignarCampo(bool p_booRepre, const QString& p_strClave, const QString& p_strValor,
                                 const char* p_strTitulo)
{
    vb::Trap(ComponenteDocumento(), Texto(p_strTitulo), [&] {
        vb::Collection& coleccion = p_booRepre ? *m_colRepresentante : *m_colContribuyente;
        // A key already held raises; the first value stays and the flag is set all the same.
        vb::Trap(ComponenteDocumento(), QStringLiteral("AsignarCampo"), [&] { coleccion.Add(p_strValor, p_strClave); });
        (p_booRepre ? m_booRepresentante : m_booContribuyente) = true;
    });
}

// Each setter only supplies the key and the title; the second argument sends the value to the
// representative instead of the taxpayer. They belong before Mostrar, which hands the collections
// over.
void DocumentFrame::AsignarNIF(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("NIF"), v, "Asignar Nif");
}
void DocumentFrame::AsignarNombre(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("NOM"), v, "Asignar Nombre");
}
void DocumentFrame::AsignarDomicilio(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("VIA"), v, "Asignar domicilio");
}
void DocumentFrame::AsignarNumero(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("NUM"), v, "Asignar número");
}
void DocumentFrame::AsignarPiso(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("PISO"), v, "Asignar Piso");
}
void DocumentFrame::AsignarEscalera(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("ESC"), v, "Asignar Escalera");
}
void DocumentFrame::AsignarPuerta(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("PTA"), v, "Asignar Puerta");
}
void DocumentFrame::AsignarCPO(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("CPO"), v, "Asignar CPO");
}
void DocumentFrame::AsignarMunicipio(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("MUN"), v, "Asignar municipio");
}
void DocumentFrame::AsignarProvincia(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("PRO"), v, "Asignar provincia");
}
void DocumentFrame::AsignarTelefono(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("TEL"), v, "Asignar Teléfono");
}
void DocumentFrame::AsignarEmail(const QString& v, bool r)
{
    AsignarCampo(r, QStringLiteral("EMAIL"), v, "Asignar email");
}

// ---- Showing the document -----------------------------------------------------------------------

void DocumentFrame::Mostrar(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas)
{
    const QString titulo = Texto(m_tipo.tituloMostrar);
    // Each step has its own Trap, so a step that fails is reported and the later ones, down to
    // Finalizar, still run.
    const auto paso = [&](auto&& p_Paso) { vb::Trap(ComponenteDocumento(), titulo, p_Paso); };
    bool arrancado = false;
    paso([&] { arrancado = PRINCIPAL::booInicializar(p_booPruebas, Texto(m_tipo.codigo), p_strIdioma, *this); });
    if (!arrancado)
        return;
    lngCalcularSecuencia();
    std::unique_ptr<IVentanaPrincipal> ventana;
    paso([&] { ventana = IVentanaPrincipal::Crear(Texto(m_tipo.ventana)); });
    paso([&] {
        if (m_booContribuyente)
            PRINCIPAL::AsignarDatosPersona(*m_colContribuyente);
    });
    paso([&] {
        if (m_booRepresentante)
            PRINCIPAL::AsignarDatosPersona(*m_colRepresentante);
    });
    // Kept for ObtenerValoresCalculados, which needs the model to decide on the organ.
    m_strModelo = p_strModelo;
    // Until the windows' library registers the window there is nothing to show.
    paso([&] {
        if (ventana)
            ventana->Inicializar(*this, m_colContribuyente, m_colRepresentante, p_strIdioma.left(1), p_strModelo);
    });
    paso([&] {
        if (ventana)
            ventana->MostrarModal();
    });
    // Destroyed before Finalizar; left to the end of the method, the window would outlive the
    // session it was opened in.
    ventana.reset();
    PRINCIPAL::Finalizar();
}

// Takes one more than the highest stored number: 41 gives 42. If the read fails or brings no rows,
// 0 stays. The number is provisional, since booInsertarNuevo reads the maximum again when it
// stores.
void DocumentFrame::lngCalcularSecuencia()
{
    vb::Trap(ComponenteDocumento(), QStringLiteral("Calcular secuencia"), [&] {
        lngSecuencia = 0;
        // The number belongs to a document that has no row yet, so its first addition goes through
        // booInsertarNuevo.
        rowStored = false;
        vb::Collection filas;
        if (Escritura().booRecuperarDatosSQL(QStringLiteral("SELECT MAX(SECUENCIA) FROM ") + Texto(m_tipo.tabla), filas,
                                             false) &&
            !filas.IsEmpty())
            lngSecuencia = vb::CLng(vb::Val(filas.ItemCollection(1)->ItemText(1))) + 1;
    });
}

// ---- Data members -------------------------------------------------------------------------------

bool DocumentFrame::booNuevo(vb::Collection& p_colDatos)
{
    return vb::Trap(ComponenteDocumento(), Texto(m_tipo.tituloNuevo), false, [&] {
        while (p_colDatos.Count() > 0)
            p_colDatos.Remove(1);
        ObjetosDocumento().booCrearObjeto(Texto(m_tipo.objeto), p_colDatos);
        return true;
    });
}

// Writes the current number into the document's instance, which must already be in the collection
// under the object's name. It has to run before a statement is generated, so that the statement
// carries the number.
void DocumentFrame::AsignarSecuencia(vb::Collection& p_colDatos)
{
    // The manager's answer says nothing: it is False also when it stored the value.
    ObjetosDocumento().AsignarValor(Texto(m_tipo.objeto), Propiedad("SECUENCIA"), qint32(lngSecuencia),
                                    vb::Establecido(p_colDatos.ItemCollection(Texto(m_tipo.objeto))));
}

// Generates and runs one statement, an INSERT or an UPDATE, and sorts the outcome. False with
// p_booDuplicado means that the key exists, False with m_booSinFila that no row was reached, and
// False with neither is another failure.
bool DocumentFrame::booEjecutarGrupo(vb::Collection& p_colDatos, const QString& p_strConexion, bool p_booAlta,
                                     bool& p_booDuplicado)
{
    p_booDuplicado = false;
    m_booSinFila = false;
    DKLIB_GSQL::clsGestorConexSQL& conexiones = vb::Establecido(VARGLOBAL::Instance().objGestorConexSQL);
    vb::Collection sentencias;
    const bool generadas = p_booAlta
                               ? conexiones.booGenerarINSERT(p_strConexion, p_colDatos, ObjetosDocumento(), sentencias)
                               : conexiones.booGenerarUPDATE(p_strConexion, p_colDatos, ObjetosDocumento(), sentencias);
    if (!generadas)
        return false;
    DKLIB_GBD::clsInterfazAlmacDAO36& bd = Escritura();
    if (bd.booEjecutarSQL(sentencias.ItemText(1), true, false)) {
        // An UPDATE that reached no row stored nothing: another workstation deleted the document.
        m_booSinFila = !p_booAlta && vb::Establecido(bd.Dtb).RecordsAffected() == 0;
        return !m_booSinFila;
    }
    p_booDuplicado = bd.booClaveDuplicada();
    return false;
}

// Stores a new document under a number that is still free: inside one transaction it rereads the
// maximum, settles lngSecuencia and inserts. Errors are rethrown after the rollback and end in the
// Trap of booMEM_BAS.
bool DocumentFrame::booInsertarNuevo(vb::Collection& p_colDatos, const QString& p_strConexion, bool& p_booDuplicado)
{
    DKLIB_GBD::clsInterfazAlmacDAO36& bd = Escritura();
    dao::Database& dtb = vb::Establecido(bd.Dtb);
    // Held from the read of the highest number to the INSERT: no other workstation stores between them.
    dtb.BeginTransImmediate();
    bool guardado = false;
    try {
        vb::Collection filas;
        if (bd.booRecuperarDatosSQL(QStringLiteral("SELECT MAX(SECUENCIA) FROM ") + Texto(m_tipo.tabla), filas,
                                    false) &&
            !filas.IsEmpty()) {
            // If the document was opened with 42 and another was stored as 42 meanwhile, this
            // gives 43 and lngSecuencia moves up. With the maximum still at 41 it gives 42 and
            // nothing changes.
            const int32_t siguiente = vb::CLng(vb::Val(filas.ItemCollection(1)->ItemText(1))) + 1;
            // Another workstation stored this number since the document was opened.
            if (siguiente > lngSecuencia)
                lngSecuencia = siguiente;
        }
        // The number is final only now, and the INSERT is generated from the data, so it must be
        // written between the two.
        AsignarSecuencia(p_colDatos);
        guardado = booEjecutarGrupo(p_colDatos, p_strConexion, true, p_booDuplicado);
        if (guardado)
            dtb.CommitTrans();
        else
            dtb.Rollback();
    } catch (...) {
        // An error of this rollback is swallowed, because it would hide the one being rethrown.
        vb::IgnoreErrors([&] { dtb.Rollback(); });
        throw;
    }
    // Set only after the commit; from here on booMEM_BAS keeps this number instead of taking a new
    // one.
    if (guardado)
        rowStored = true;
    return guardado;
}

bool DocumentFrame::booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strIdioma, const QString& p_strConexion,
                               bool p_booAlta, bool p_booPersona)
{
    return vb::Trap(ComponenteDocumento(), Texto(m_tipo.tituloMEM_BAS), false, [&] {
        bool duplicado = false;
        bool guardado = false;
        m_booSinFila = false;
        // Only the first addition of the document itself may take a new number. Updates, persons
        // and further additions use the one the document already has.
        if (p_booAlta && !p_booPersona && !rowStored) {
            guardado = booInsertarNuevo(p_colDatos, p_strConexion, duplicado);
        } else {
            AsignarSecuencia(p_colDatos);
            guardado = booEjecutarGrupo(p_colDatos, p_strConexion, p_booAlta, duplicado);
            // A person already stored takes what the user typed.
            if (!guardado && duplicado && p_booPersona && p_booAlta)
                guardado = booEjecutarGrupo(p_colDatos, p_strConexion, false, duplicado);
            if (guardado && p_booAlta && !p_booPersona)
                rowStored = true;
        }
        if (!guardado) {
            // A failed statement has shown the storage interface's message; these two fail silently
            // there and are said here: a duplicate number refuses the store, a row gone only tells.
            const int32_t mensaje = duplicado && !p_booPersona ? 1 : m_booSinFila ? 5 : 0;
            // A person whose INSERT met a duplicate and whose UPDATE then reached no row arrives
            // here with 5, because the second run cleared the duplicate flag. Other failures leave
            // 0 and show no box here.
            if (mensaje != 0)
                ComponenteDocumento().MsgBox(vb::Establecido(VARGLOBAL::Instance().objGestorMensajes)
                                                 .strMensaje(QStringLiteral("CLS"), mensaje, p_strIdioma),
                                             mensaje == 1 ? vb::vbExclamation : vb::vbInformation,
                                             QStringLiteral("TZK"));
            return false;
        }
        if (p_booPersona)
            booPrimeraVez = false;
        return true;
    });
}

// Loads a stored document: an instance with the defaults is put in the collection, given the
// current number, and then filled group by group. lngSecuencia must hold the document's number
// beforehand, and the collection must not yet hold an instance of the object, or the Add raises
// and the result is False.
bool DocumentFrame::booBAS_MEM(vb::Collection& p_colDatos)
{
    return vb::Trap(ComponenteDocumento(), Texto(m_tipo.tituloBAS_MEM), false, [&] {
        const QString objeto = Texto(m_tipo.objeto);
        const vb::CollectionPtr instancia = vb::Collection::New();
        booNuevo(*instancia);
        p_colDatos.Add(vb::ToVariant(instancia), objeto);
        AsignarSecuencia(p_colDatos);
        // Reads the instance as the groups loaded so far have left it, so the document's own
        // groups must come before the persons.
        const auto nifVacio = [&](const QString& p_strPropiedad) {
            return vb::Trim(TextoPropiedad(objeto, p_strPropiedad, *instancia)).isEmpty();
        };
        for (int i = 0; i < m_tipo.numGrupos; ++i) {
            // The persons are loaded only when the document names them.
            if (i == m_tipo.numGrupos - 2 && nifVacio(Texto(m_tipo.prefijoPersona) + QStringLiteral("NIF")))
                return true;
            // In a kind with six groups the document's person is i = 4 and the representative i =
            // 5. An empty NIF ends the load with True, and at 4 this leaves out the representative
            // too.
            if (i == m_tipo.numGrupos - 1 && nifVacio(Propiedad("REP_NIF")))
                return true;
            if (!PRINCIPAL::booRecuperarDatosConexion(Texto(m_tipo.grupos[i]), p_colDatos))
                return false;
        }
        return true;
    });
}

// Applies the rules in a fixed order and stops at the first that fails, so the user sees one error
// at a time. p_strForm takes part in the choice of rules: the persons' window has its own, and an
// empty name stands for the whole document. p_strCampo receives the field for the focus where the
// failed rule gives one.
bool DocumentFrame::booValidar(vb::Collection& p_colDatos, const QString& p_strIdioma, QString& p_strCampo,
                               const QString& p_strForm)
{
    return vb::Trap(ComponenteDocumento(), Texto(m_tipo.tituloValidar), false, [&] {
        const QString objeto = Texto(m_tipo.objeto);
        const QString titulo = vb::Establecido(VARGLOBAL::Instance().objGestorMensajes)
                                   .strMensaje(QStringLiteral("CLS"), m_tipo.mensajeTitulo, p_strIdioma);
        const bool personas = p_strForm == Texto(m_tipo.ventanaPersonas);
        clsValidaciones validaciones;
        vb::Collection errores;
        // Shows the first error; its field (CMP1) comes back, and whether a question was answered Yes.
        QString campoError;
        // The rules fill errores and this shows it; the answer returned matters only when a
        // question was asked.
        const auto mostrar = [&](bool p_booPregunta) {
            bool respuesta = false;
            PRINCIPAL::MostrarError(errores, objeto, p_strIdioma, titulo, campoError, p_booPregunta, respuesta);
            return respuesta;
        };
        // The focus goes to the property tested, which is known beforehand, and not to the field
        // reported with the error.
        const auto obligatorio = [&](const QString& p_strPropiedad) {
            if (validaciones.booCampoObligatorio(objeto, p_strPropiedad, p_colDatos, errores))
                return true;
            mostrar(false);
            p_strCampo = p_strPropiedad;
            return false;
        };
        // A rule that names its property: the focus goes to the field of the error shown.
        const auto regla = [&](bool p_booCorrecto) {
            if (p_booCorrecto)
                return true;
            mostrar(false);
            p_strCampo = campoError;
            return false;
        };
        QString prop;

        if (!booSinEjercicioyPeriodo && (!obligatorio(Propiedad("EJERCICIO")) || !obligatorio(Propiedad("PERIODO"))))
            return false;
        // The NIF comes before the other mandatory fields, and its rule runs twice: here with the
        // last argument true, and after the mandatory fields with false.
        if (personas) {
            if (!obligatorio(Texto(m_tipo.prefijoPersona) + QStringLiteral("NIF")))
                return false;
            if (!regla(validaciones.booNIF_Correcto(objeto, prop, p_colDatos, errores, true)))
                return false;
        }
        if (!regla(validaciones.booCamposObligatorios(objeto, prop, p_strForm, p_colDatos, errores)))
            return false;
        if (personas) {
            if (!regla(validaciones.booNIF_Correcto(objeto, prop, p_colDatos, errores, false)) ||
                !regla(validaciones.booDatosRepresentanteCorrectos(objeto, prop, p_colDatos, errores)))
                return false;
            if (m_tipo.booRecurso &&
                !regla(validaciones.booDatosBancarios_Correctos(objeto, prop, p_colDatos, errores)))
                return false;
        }
        // The appealed act: the focus stays where it was.
        if (m_tipo.booRecurso && (p_strForm.isEmpty() || p_strForm == QLatin1String("F_IDENTIFICACION")) &&
            !validaciones.booActoRecurrido(prop, p_colDatos, errores)) {
            mostrar(false);
            return false;
        }
        // The whole document without allegations or documentation: the user decides.
        if (p_strForm.isEmpty() && !validaciones.booAlegDocRellenas(objeto, prop, p_colDatos, errores))
            return mostrar(true);
        return true;
    });
}

// ---- Print values -------------------------------------------------------------------------------

void DocumentFrame::BooleanToCheck(const QString& p_strPropiedad, vb::Collection& p_Instancia)
{
    // An "S", in either case and with blanks around it, becomes "X"; other values become empty.
    // "X" is itself such a value, so a second run on the same instance would clear the mark.
    vb::Trap(ComponenteDocumento(), QStringLiteral("BooleanToCheck"), [&] {
        const QString objeto = Texto(m_tipo.objeto);
        const bool marcada =
            vb::UCase(vb::Trim(TextoPropiedad(objeto, p_strPropiedad, p_Instancia))) == QLatin1String("S");
        ObjetosDocumento().AsignarValor(objeto, p_strPropiedad, marcada ? QStringLiteral("X") : QString(), p_Instancia);
    });
}

// Replaces stored codes by printable texts in the instance itself, so the data must be loaded
// before, and a second pass would start from texts instead of codes. Each step is trapped apart,
// so a failure in one does not stop the next.
void DocumentFrame::ObtenerValoresCalculados(vb::Collection& p_colDatos, const QString& p_strIdioma)
{
    const QString objeto = Texto(m_tipo.objeto);
    const auto paso = [&](auto&& p_Paso) { vb::Trap(ComponenteDocumento(), Texto(m_tipo.tituloValores), p_Paso); };
    vb::CollectionPtr instancia;
    paso([&] {
        instancia = p_colDatos.ItemCollection(objeto);
        vb::Establecido(instancia);
    });
    const auto texto = [&](const QString& p_strPropiedad) {
        return TextoPropiedad(objeto, p_strPropiedad, vb::Establecido(instancia));
    };
    const auto asignar = [&](const QString& p_strPropiedad, const QString& p_strValor) {
        ObjetosDocumento().AsignarValor(objeto, p_strPropiedad, p_strValor, vb::Establecido(instancia));
    };
    // The marks go first: the organ step below compares RECU_LIQ_ING_DEV with "X", not with the
    // stored "S".
    if (m_tipo.booRecurso)
        for (const char* marca : kMarcasRecurso)
            paso([&] { BooleanToCheck(Texto(marca), vb::Establecido(instancia)); });
    paso([&] {
        asignar(Propiedad("PER_DES"), PRINCIPAL::strDescripcionPeriodo(texto(Propiedad("PERIODO")), p_strIdioma));
    });
    paso([&] {
        const QString organo = Propiedad("ORGANO");
        if (m_tipo.booRecurso) {
            // Model "200" with this mark empty keeps its organ; with the mark at "X", or for a
            // model outside the pair, an organ that is not empty is replaced.
            if (booModeloConOrganoPropio(m_strModelo) &&
                texto(QStringLiteral("RECU_LIQ_ING_DEV")) != QLatin1String("X"))
                return;
            if (texto(organo).isEmpty())
                return;
        }
        asignar(organo, vb::Establecido(objPeriodo).strDescripcionOrgano(p_strIdioma));
    });
    paso([&] {
        // Unlike the period, whose description has a property of its own, the concept's code is
        // overwritten by its description.
        const QString concepto = Propiedad("CONC_IMP");
        asignar(concepto, vb::Establecido(objPeriodo).strDescripcionConcepto(texto(concepto), p_strIdioma));
    });
}

} // namespace DKDOC
