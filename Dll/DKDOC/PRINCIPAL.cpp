/*
 * Starts and releases the managers that one document works with, and offers the procedures its
 * windows share on top of them. booInicializar fills the global object in order of dependence,
 * since the definitions database feeds the screens, objects, connections and print processor, and
 * it loads the document's catalogue last. The shared procedures then take those managers from the
 * same globals until Finalizar empties them. Most work is cut into trapped steps: an error is
 * shown and the next step still runs with whatever the earlier ones left.
 */
#include "DKDOC/PRINCIPAL.h"

#include "Comun/VUV_FIC.h"
#include "DKDOC/PropertyText.h"
#include "DKDOC/VARGLOBAL.h"
#include "DKDOC/clsGestorPeriodos.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <exception>

namespace DKDOC::PRINCIPAL {

namespace {

using VARGLOBAL::kEjercicio;

const vb::Componente& ComponentePrincipal()
{
    return VARGLOBAL::Componente();
}

// One step of a procedure whose handler shows the error titled p_strTitulo and goes on with the next
// step.
template <class F>
bool PasoPrincipal(const QString& p_strTitulo, F&& p_Paso)
{
    return vb::Trap(ComponentePrincipal(), p_strTitulo, std::forward<F>(p_Paso));
}

// One step of the shutdown: whatever it raises is passed over.
template <class F>
void SinErrores(F&& p_Paso)
{
    try {
        p_Paso();
    } catch (const std::exception&) {
    }
}

// The person keys, in the order they are completed.
const char* const kClavesPersona[] = {"NIF", "NOM", "VIA", "NUM",   "PISO", "CPO",
                                      "MUN", "PRO", "TEL", "EMAIL", "ESC",  "PTA"};

} // namespace

// Depends on strRutaAplicacion, which Instance() sets at its first call, so the path can be built
// before the managers exist.
QString strRutaDA(const QString& p_strNombre)
{
    return VUV_FIC::strComponerRuta(
        VUV_FIC::strComponerRuta(VARGLOBAL::Instance().strRutaAplicacion, QStringLiteral("_DA")), p_strNombre);
}

// ---- Start-up and shutdown ----------------------------------------------------------------------

bool booInicializar(bool p_booPruebas, const QString& p_strCodigo, const QString& p_strIdioma,
                    IDocumento& p_objDocumento)
{
    VARGLOBAL::Globals& g = VARGLOBAL::Instance();
    const QString titulo = QStringLiteral("Inicializar");
    const QString definiciones = strRutaDA(QStringLiteral("DED12.MDB"));
    bool fallo = false;

    // One trap covers the whole chain. An exception skips the remaining managers, while a refusal
    // sets fallo and the later blocks pass themselves over. Neither releases what was already
    // created.
    const bool pasos = PasoPrincipal(titulo, [&] {
        QString escritura = p_objDocumento.strBDEscrituraQJ;
        // A path made only of blanks counts as not given and selects the default database.
        if (vb::Trim(escritura).isEmpty())
            escritura = strRutaDA(QStringLiteral("ROD12.MDB"));

        g.objBDEscritura =
            std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>(DKLIB_GBD::clsInterfazAlmacDAO36::ComponenteDKDOC());
        if (!g.objBDEscritura->booConectar(escritura, false, false, kEjercicio))
            fallo = true;

        // The object is created even when the write database failed, but it is connected only when
        // that one opened.
        g.objBDLectura =
            std::make_shared<DKLIB_GBD::clsInterfazAlmacDAO36>(DKLIB_GBD::clsInterfazAlmacDAO36::ComponenteDKDOC());
        if (!fallo && !g.objBDLectura->booConectar(definiciones, false, true, kEjercicio))
            fallo = true;

        if (!fallo) {
            g.objGestorMensajes =
                std::make_shared<DKLIB_GMEN::clsGestorMensajes>(DKLIB_GMEN::clsGestorMensajes::ComponenteDKDOC());
            // Receives the path of the definitions database, not the connection opened above.
            if (!g.objGestorMensajes->booInicializar(definiciones, QStringLiteral("CON"), QStringLiteral("CON"),
                                                     kEjercicio))
                fallo = true;
        }

        // The screen manager comes from the windows' library; without it there is none to load.
        if (!fallo) {
            g.objGestorPantallas = IGestorPantallasDoc::Crear();
            // A missing screen manager is not a failure, but one that exists and cannot load its
            // tables is.
            if (g.objGestorPantallas && !g.objGestorPantallas->booCargarGestorPantallas(*g.objBDLectura, kEjercicio))
                fallo = true;
        }

        if (!fallo) {
            g.objGestorObjetos =
                std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKDOC());
            // Works on the open database of objBDLectura, so it cannot move ahead of that
            // connection.
            if (!g.objGestorObjetos->booCargarGestorObjetos(g.objBDLectura->Dtb, QStringLiteral("OBJETOS")))
                fallo = true;
        }

        if (!fallo) {
            g.objGestorConexSQL =
                std::make_shared<DKLIB_GSQL::clsGestorConexSQL>(DKLIB_GSQL::clsGestorConexSQL::ComponenteDKDOC());
            if (!g.objGestorConexSQL->booCargarConexiones(*g.objBDLectura))
                fallo = true;
        }

        if (!fallo) {
            g.objProcesadorImpresion = IProcesadorImpresion::Crear();
            // The six table names are passed by position: documents, pages, fields, lists,
            // messages and partidas. Reordering kTablasImpresion would hand the processor the
            // wrong tables without a compile error.
            if (!vb::Establecido(g.objProcesadorImpresion)
                     .booInicializar(g.objBDLectura->Dtb, p_strIdioma, p_strCodigo, strRutaDA(QStringLiteral("_WMF")),
                                     QString::fromLatin1(kFamiliaImpresion), ComponentePrincipal().Major,
                                     ComponentePrincipal().Minor, p_booPruebas ? 1 : 0,
                                     QString::fromLatin1(kTablasImpresion[0]), QString::fromLatin1(kTablasImpresion[1]),
                                     QString::fromLatin1(kTablasImpresion[2]), QString::fromLatin1(kTablasImpresion[3]),
                                     QString::fromLatin1(kTablasImpresion[4]),
                                     QString::fromLatin1(kTablasImpresion[5])))
                fallo = true;
        }
    });
    // An exception leaves fallo as it was, so the trap's own result has to be taken into account
    // as well.
    if (!pasos)
        fallo = true;

    // The catalogue's database is checked whatever happened before.
    if (vb::Trim(p_objDocumento.strBDZuvozazaZazaz).isEmpty()) {
        ComponentePrincipal().MsgBox(QStringLiteral("Falta pasar el parámetro de la base de datos"), vb::vbExclamation);
        fallo = true;
    } else if (!fallo) {
        // Comes last because the catalogue loader also reads LISTA_PERIODOS through the global
        // objBDLectura, which must be connected by then.
        if (!PasoPrincipal(titulo, [&] {
                // Released at the end of the step, which closes the reference database.
                DKLIB_GBD::clsInterfazAlmacDAO36 referencia(DKLIB_GBD::clsInterfazAlmacDAO36::ComponenteDKDOC());
                if (referencia.booConectar(p_objDocumento.strBDZuvozazaZazaz, false, true, kEjercicio))
                    vb::Establecido(p_objDocumento.objPeriodo).Inicializar(referencia, p_strIdioma);
                else
                    fallo = true;
            }))
            fallo = true;
    }
    return !fallo;
}

void Finalizar()
{
    // Each release has its own guard, so one that raises does not stop those after it.
    // strRutaAplicacion is kept, because the next start-up builds its paths from it.
    VARGLOBAL::Globals& g = VARGLOBAL::Instance();
    SinErrores([&] { g.objGestorPantallas.reset(); });
    SinErrores([&] { g.objGestorObjetos.reset(); });
    SinErrores([&] { g.objGestorConexSQL.reset(); });
    SinErrores([&] { g.objBDLectura.reset(); });
    SinErrores([&] { g.objBDEscritura.reset(); });
    // Terminar has to run before the next line drops the global reference to the processor.
    SinErrores([&] { vb::Establecido(g.objProcesadorImpresion).Terminar(); });
    SinErrores([&] { g.objProcesadorImpresion.reset(); });
    // Released last, so the message manager still exists while the print processor ends.
    SinErrores([&] { g.objGestorMensajes.reset(); });
}

// ---- Shared procedures --------------------------------------------------------------------------

bool booRecuperarDatosConexion(const QString& p_strConexion, vb::Collection& p_colDatos)
{
    // An exception in the body is shown by the trap and gives False, the same answer as the
    // explicit refusals.
    return vb::Trap(ComponentePrincipal(), QStringLiteral("Recuperar datos conexion"), false, [&] {
        VARGLOBAL::Globals& g = VARGLOBAL::Instance();
        DKLIB_GSQL::clsGestorConexSQL& conexiones = vb::Establecido(g.objGestorConexSQL);
        const DKDOC_GOBJ::clsgestorObjetos& objetos = vb::Establecido(g.objGestorObjetos);
        vb::Collection sentencias;
        if (!conexiones.booGenerarSELECT(p_strConexion, p_colDatos, objetos, sentencias))
            return false;
        vb::Collection filas;
        // Only the first generated statement is run. Positions in these collections start at 1.
        if (!vb::Establecido(g.objBDEscritura).booRecuperarDatosSQL(sentencias.ItemText(1), filas, false))
            return false;
        if (filas.IsEmpty())
            return false;
        // Its own result is not examined: the manager has shown what failed.
        conexiones.booBAS_MEM(p_strConexion, *vb::ToCollection(filas.Item(1)), p_colDatos, objetos);
        return true;
    });
}

// Works in four trapped steps that hand on their results through the locals above them. If the
// record cannot be read, the later steps still run and the box appears with whatever text was
// collected.
void MostrarError(const vb::Collection& p_colErrores, const QString& p_strObjeto, const QString& p_strIdioma,
                  const QString& p_strTitulo, QString& p_strCampo, bool p_booPregunta, bool& p_booRespuesta)
{
    const QString titulo = QStringLiteral("Mostrar Error");
    vb::CollectionPtr error;
    QString texto;
    QString campo;
    QString tipo;
    PasoPrincipal(titulo, [&] { error = vb::ToCollection(p_colErrores.Item(1)); });
    PasoPrincipal(titulo, [&] {
        const vb::Collection& e = vb::Establecido(error);
        tipo = e.ItemText(QStringLiteral("TIP"));
        // The message is looked up by the record's kind TIP together with its number COD, and the
        // same kind later chooses the icon.
        texto = vb::Establecido(VARGLOBAL::Instance().objGestorMensajes)
                    .strMensaje(tipo, vb::CLng(e.Item(QStringLiteral("COD"))), p_strIdioma);
    });
    PasoPrincipal(titulo, [&] {
        // campo is set before its description is looked up, so the caller still learns the
        // property when the description fails. A message "M" with description "D" becomes "M:", a
        // line break and "D"; an empty CMP1 leaves the message alone.
        campo = vb::Establecido(error).ItemText(QStringLiteral("CMP1"));
        if (!campo.isEmpty())
            texto +=
                QStringLiteral(":\n") +
                vb::Establecido(VARGLOBAL::Instance().objGestorObjetos).strDescripcion(p_strObjeto, campo, p_strIdioma);
    });
    // Outside the traps, so the caller's variable is overwritten on each call, with an empty text
    // when no property was read.
    p_strCampo = campo;
    PasoPrincipal(titulo, [&] {
        // p_booRespuesta is written only for a question; otherwise it keeps the value the caller
        // gave it.
        if (p_booPregunta)
            p_booRespuesta =
                ComponentePrincipal().MsgBox(texto, vb::vbYesNo + vb::vbQuestion, p_strTitulo) == vb::vbYes;
        else
            ComponentePrincipal().MsgBox(texto, vb::MsgBoxIconOfKind(tipo), p_strTitulo);
    });
}

// Keys already present keep their values, so calling this again on the same collection changes
// nothing.
void AsignarDatosPersona(vb::Collection& p_colPersona)
{
    for (const char* clave : kClavesPersona) {
        const QString k = QString::fromLatin1(clave);
        if (!p_colPersona.Contains(k))
            p_colPersona.Add(QString(), k);
    }
}

// Only the column name is joined into the statement, and it is one of two fixed names; the period
// itself is passed as a bound value. Language "E" selects TXTEUS and other values select TXTCAS.
QString strDescripcionPeriodo(const QString& p_strPeriodo, const QString& p_strIdioma)
{
    return vb::Trap(ComponentePrincipal(), QStringLiteral("Descripción período"), QString(), [&] {
        const QString columna = p_strIdioma == QLatin1String("E") ? QStringLiteral("TXTEUS") : QStringLiteral("TXTCAS");
        vb::Collection filas;
        // The result is not examined, because a failed query and an unknown period both end in the
        // test for no rows. Val turns a text such as "3" into the number that ORDEN is compared
        // with.
        vb::Establecido(VARGLOBAL::Instance().objBDLectura)
            .booRecuperarDatosSQL(QStringLiteral("SELECT ") + columna +
                                      QStringLiteral(" FROM LISTA_PERIODOS WHERE ORDEN = ?"),
                                  {vb::Val(p_strPeriodo)}, filas, false);
        if (filas.IsEmpty())
            return QString();
        return vb::ToCollection(filas.Item(1))->ItemText(1);
    });
}

// The flag and the text are handled in separate steps: the flag changes only after a successful
// load, and p_strTexto is assigned only when the property could be read. A failed read therefore
// leaves the caller's text as it was.
void booRecuperarTexto(QString& p_strTexto, const QString& p_strObjeto, const QString& p_strPropiedad,
                       IDocumento& p_objDocumento, bool& p_booNuevo)
{
    const QString titulo = QStringLiteral("Guardar Texto");
    vb::Collection datos;
    PasoPrincipal(titulo, [&] {
        if (p_objDocumento.booBAS_MEM(datos))
            p_booNuevo = false;
    });
    PasoPrincipal(titulo, [&] {
        p_strTexto = TextoPropiedad(p_strObjeto, p_strPropiedad, *vb::ToCollection(datos.Item(p_strObjeto)));
    });
}

// Builds a new instance of the object, puts the single property into it and hands it to the
// document's own store.
bool booGuardarTexto(const QString& p_strTexto, const QString& p_strConexion, const QString& p_strObjeto,
                     const QString& p_strPropiedad, IDocumento& p_objDocumento, const QString& p_strIdioma,
                     bool& p_booNuevo)
{
    const QString titulo = QStringLiteral("Guardar Texto");
    vb::Collection datos;
    const vb::CollectionPtr instancia = vb::Collection::New();
    bool guardado = false;
    PasoPrincipal(titulo, [&] {
        p_objDocumento.booNuevo(*instancia);
        // The property is assigned to the instance after this line, so datos must refer to the
        // same collection and not to a copy.
        datos.Add(vb::ToVariant(instancia), p_strObjeto);
    });
    PasoPrincipal(titulo, [&] {
        vb::Establecido(VARGLOBAL::Instance().objGestorObjetos)
            .AsignarValor(p_strObjeto, p_strPropiedad, p_strTexto, *instancia);
    });
    PasoPrincipal(titulo, [&] {
        // p_booNuevo decides between INSERT and UPDATE. The first successful store inserts and
        // clears it, so the next one updates; after a failed store it stays set and the next
        // attempt inserts again.
        guardado = p_objDocumento.booMEM_BAS(datos, p_strIdioma, p_strConexion, p_booNuevo, false);
        if (guardado)
            p_booNuevo = false;
    });
    return guardado;
}

// Finds the kind of document from the window's name, shows the list and takes over the chosen
// number. The results pass between steps through the locals, so a failed step leaves its defaults:
// no kind, no person or no list.
void booRecuperarDocumento(const vb::Collection& p_colPersona, IVentanaDocumento& p_frmVentana,
                           IDocumento& p_objDocumento, bool& p_booNuevo, const QString& p_strIdioma)
{
    const QString titulo = QStringLiteral("Recuperar Datos");
    bool rectificacion = false, requerimiento = false, recurso = false;
    QString nif;
    std::unique_ptr<IVentanaLista> lista;
    PasoPrincipal(titulo, [&] {
        const QString nombre = p_frmVentana.strNombreVentana();
        // The names are compared exactly; a window with another name leaves all three flags False.
        rectificacion = nombre == QLatin1String("F_RECTIF");
        requerimiento = nombre == QLatin1String("F_REQUER");
        recurso = nombre == QLatin1String("F_RECURSO");
    });
    PasoPrincipal(titulo, [&] {
        // An empty person collection is accepted and leaves nif empty, so the list is not limited
        // to one person.
        if (p_colPersona.Count() > 0)
            nif = p_colPersona.ItemText(QStringLiteral("NIF"));
    });
    PasoPrincipal(titulo, [&] {
        lista = IVentanaLista::Crear();
        // Raised on purpose, so that the trap reports the absent list; the next step then returns
        // without touching the document.
        if (!lista)
            vb::Raise(vb::errObjectNotSet);
        lista->Inicializar(rectificacion, requerimiento, recurso, nif, p_frmVentana.strTitulo(), p_strIdioma);
        lista->MostrarModal();
    });
    PasoPrincipal(titulo, [&] {
        if (!lista)
            return;
        // The window takes the list's number even when it is 0, but the document changes only for
        // a positive one. If the document is at 7 and nothing is chosen, the window goes to 0 and
        // the document stays at 7.
        p_frmVentana.lngSecuencia = lista->lngSecuencia;
        if (p_frmVentana.lngSecuencia > 0) {
            p_objDocumento.lngSecuencia = p_frmVentana.lngSecuencia;
            p_objDocumento.booPrimeraVez = false;
            p_objDocumento.rowStored = true;
            p_booNuevo = false;
        }
    });
    lista.reset();
}

// The control is found through the screen manager, so the caller needs only the names of the
// interface, object and property. The trap shows an error and leaves the control unchanged.
void MostrarValor(IVentana& p_frmVentana, const QString& p_strPropiedad, const QString& p_strValor,
                  const QString& p_strInterfaz, const QString& p_strObjeto, bool p_booForzar1, bool p_booForzar2)
{
    PasoPrincipal(QStringLiteral("Mostrar Valor"), [&] {
        std::unique_ptr<IControlTexto> control;
        vb::Establecido(VARGLOBAL::Instance().objGestorPantallas)
            .booObtenerReferenciaControl(p_frmVentana, p_strInterfaz, p_strObjeto, p_strPropiedad, control);
        // The call's result is not examined; the empty pointer is what tells that no control is
        // bound to the property.
        if (!control)
            vb::Raise(vb::errObjectNotSet);
        // Blanks count as empty: a control showing two spaces is overwritten, while one showing
        // "A" keeps it unless one of the flags is set.
        if (vb::Trim(control->Text()).isEmpty() || p_booForzar1 || p_booForzar2)
            control->SetText(p_strValor);
    });
}

} // namespace DKDOC::PRINCIPAL
