/*
 * Keeps what an import needs (messages, entities, formats, lists, error tree, settings) and runs
 * the wizard window on it. booInicializar copies strNombre, strIdioma and strModelo into the
 * objects it fills, so they must be set before that call; it loads the messages first, then the
 * entities. Formats and lists are added one by one under normalised names, and MostrarVentana then
 * blocks until the wizard has closed. The loading methods trap errors and report them through
 * their result, so callers must test it.
 */
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"

#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/VUV_BAS.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Library.h"
#include "DKLIB_GIMP/clsEntidad.h"
#include "DKLIB_GIMP/clsFtoImportacion.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "dao/DBEngine.h"
#include "forms/Application.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"
#include "win/System.h"

namespace DKLIB_GIMP_Formularios {

namespace {

const QString kSeccion = QStringLiteral("Importacion");

// A failure of the manager's load, in a box of the library titled with its name.
void Aviso(const QString& p_strTexto)
{
    DKLIB_GIMP::Componente().MsgBox(p_strTexto, vb::vbCritical);
}

// Positions count from 1, as in VB. The result may be null, and each caller deals with that
// itself.
std::shared_ptr<DKLIB_GIMP::clsEntidad> Entidad(const vb::Collection& p_col, int p_lngIndice)
{
    return vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(p_col.Item(p_lngIndice));
}

} // namespace

// The collections start empty rather than null, so formats and lists can be added without calling
// booInicializar first. The path of the settings file is fixed here, in the program folder.
clsGesImportacion::clsGesImportacion()
    : colFormatosImportacion(vb::Collection::New()), colEntidades(vb::Collection::New()),
      objGestorMensajes(std::make_shared<Comun_Formularios::clsGesMSG>(DKLIB_GIMP::Componente())),
      StrFicheroINI(VUV_FIC::strComponerRuta(win::ProgramFolder(), QStringLiteral("Gestor Importaciones.INI"))),
      colListas(vb::Collection::New()),
      m_objArbolErrores(std::make_shared<Comun_Formularios::clsArbolErrores>(DKLIB_GIMP::Componente()))
{
}

// Each step runs in its own try block, because an exception leaving a destructor ends the program.
// A step that fails also doesn't keep the later ones from releasing their members.
clsGesImportacion::~clsGesImportacion()
{
    const auto callado = [](auto&& paso) {
        try {
            paso();
        } catch (const std::exception&) {
        }
    };
    // Pending events are handled while the members still exist, before anything is released.
    callado([] {
        forms::DoEvents();
        win::Sleep(100);
    });
    // Declared outside the step that creates it so that it stays up during the releases and can be
    // unloaded last. It stays null when its construction fails, hence the test at the end. Its
    // texts come from objGestorMensajes, so this step must precede the release of that object.
    std::unique_ptr<Comun_Formularios::F_AVANCE> avance;
    callado([&] {
        avance = std::make_unique<Comun_Formularios::F_AVANCE>();
        if (objGestorMensajes) {
            avance->strCancelar(objGestorMensajes->strMensaje(QStringLiteral("M_CANCELAR")));
            avance->strTitulo(objGestorMensajes->strMensaje(QStringLiteral("M_DESCARGA")));
        }
        avance->lngMinimo = 1;
        avance->lngMaximo = 100;
        avance->lngIncremento = 1;
        avance->booAutoIncremento = true;
        avance->booAutoReverse = true;
        avance->Show();
    });
    callado([&] { colFormatosImportacion.reset(); });
    callado([&] { colEntidades.reset(); });
    callado([&] { objGestorMensajes.reset(); });
    callado([&] { colListas.reset(); });
    callado([&] { m_objArbolErrores.reset(); });
    callado([&] { objAppImportacion.reset(); });
    // The manager doesn't own the window, so the pointer is only cleared.
    m_frmImportar = nullptr;
    callado([&] {
        if (avance)
            avance->Descargar(true);
    });
}

Comun_Formularios::clsArbolErrores& clsGesImportacion::objArbolErrores()
{
    return vb::Establecido(m_objArbolErrores);
}

// Takes a share in the caller's tree and stores a null as it comes, which is why the getter goes
// through vb::Establecido instead of dereferencing directly.
void clsGesImportacion::objArbolErrores(std::shared_ptr<Comun_Formularios::clsArbolErrores> p_objArbol)
{
    m_objArbolErrores = std::move(p_objArbol);
}

dao::DatabasePtr clsGesImportacion::AbrirBD(const QString& p_strBD)
{
    dao::DBEngine motor;
    // Opened shared (not exclusive) and read-only, so loading doesn't lock out other users of the
    // database.
    return motor.OpenDatabase(p_strBD, false, true);
}

// The key is the name trimmed and in upper case: " Paises " is stored as "PAISES". A name already
// taken under that form makes Add fail, which gives the box below and False.
bool clsGesImportacion::booAgregarListaCOL(const vb::CollectionPtr& p_Lista, const QString& p_strNombre)
{
    const bool agregada =
        vb::Trap(DKLIB_GIMP::Componente(), vb::ErrorHandler(QStringLiteral("Agregar Lista COL")),
                 [&] { vb::Establecido(colListas).Add(vb::ToVariant(p_Lista), vb::UCase(vb::Trim(p_strNombre))); });
    if (!agregada)
        Aviso(QStringLiteral("Error al agregar la lista '") + p_strNombre + QLatin1Char('\''));
    return agregada;
}

bool clsGesImportacion::booAgregarListaSQL(const QString& p_strSQL, const QString& p_strBD, const QString& p_strNombre)
{
    // Starts as true so that a query without a result, which adds nothing, doesn't count as a
    // failure here. Only an error or a failed addition gives False.
    bool agregada = true;
    dao::DatabasePtr db;
    const bool sinFallo =
        vb::Trap(DKLIB_GIMP::Componente(), vb::ErrorHandler(QStringLiteral("Agregar Lista SQL")), [&] {
            db = AbrirBD(p_strBD);
            // A query that fails has shown its own box and adds no list.
            const vb::CollectionPtr lista = VUV_BAS::colConsultaDAO(db, p_strSQL);
            if (lista)
                agregada = booAgregarListaCOL(lista, p_strNombre);
        });
    // Reached after a failure too, since db lives outside the trap. An error while closing doesn't
    // change the result.
    if (db)
        vb::IgnoreErrors([&] { db->Close(); });
    return sinFallo && agregada;
}

bool clsGesImportacion::booInicializar(const QString& p_strBDL)
{
    const vb::ErrorHandler error(QStringLiteral("Inicializar"));
    dao::DatabasePtr db;
    // Without the database there is nothing to load, so this failure returns at once; later ones
    // still let the remaining steps run.
    if (!vb::Trap(DKLIB_GIMP::Componente(), error, [&] { db = AbrirBD(p_strBDL); }))
        return false;
    bool cargado = false;
    const bool sinError = vb::Trap(DKLIB_GIMP::Componente(), error, [&] {
        Comun_Formularios::clsGesMSG& mensajes = vb::Establecido(objGestorMensajes);
        // The table name derives from the manager's name: "ABC" reads "ABC_MENSAJES". Table and
        // language must be set before booCargar uses them.
        mensajes.strTabla = strNombre + QStringLiteral("_MENSAJES");
        mensajes.strIdioma = strIdioma;
        // Without its messages the manager loads no entity.
        cargado = mensajes.booCargar(db) && booCargarEntidades(db);
    });
    db.reset();
    // The error tree gets its model even when messages or entities failed to load, though the
    // result is then False all the same.
    const bool modelo = vb::Trap(DKLIB_GIMP::Componente(), error, [&] { objArbolErrores().strModelo(strModelo); });
    return sinError && cargado && modelo;
}

bool clsGesImportacion::booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL,
                                          const QString& p_strTablaFormato, const QString& p_strDescripcion,
                                          bool p_booEditable)
{
    // The full overload takes the notice by non-const reference, so an empty local stands in for
    // it.
    QString aviso;
    return booAgregarFormato(p_strNombre, p_strBDL, p_strTablaFormato, p_strDescripcion, p_booEditable, aviso);
}

bool clsGesImportacion::booAgregarFormato(const QString& p_strNombre, const QString& p_strBDL,
                                          const QString& p_strTablaFormato, const QString& p_strDescripcion,
                                          bool p_booEditable, QString& p_strAvisoFormato)
{
    std::shared_ptr<DKLIB_GIMP::clsFtoImportacion> formato;
    dao::DatabasePtr db;
    const bool agregado = vb::Trap(DKLIB_GIMP::Componente(), vb::ErrorHandler(QStringLiteral("Agregar Formato")), [&] {
        formato = std::make_shared<DKLIB_GIMP::clsFtoImportacion>();
        db = AbrirBD(p_strBDL);
        // The format is filled and added only once its definition has loaded. Its normalised name
        // serves as the collection key too.
        if (formato->objGesFicheros->booFormatos_Cargar(db, p_strTablaFormato)) {
            formato->strNombre = vb::UCase(vb::Trim(p_strNombre));
            formato->strFichero = p_strTablaFormato;
            formato->strDescripcion = p_strDescripcion;
            formato->booEditable = p_booEditable;
            formato->strNotaAviso = p_strAvisoFormato;
            vb::Establecido(colFormatosImportacion)
                .Add(vb::ToVariant(std::static_pointer_cast<vb::Object>(formato)), formato->strNombre);
        }
    });
    if (!agregado)
        Aviso(QStringLiteral("Error al agregar el formato '") + p_strDescripcion + QStringLiteral("' - ") +
              p_strNombre + QStringLiteral(".->") + p_strTablaFormato);
    db.reset();
    formato.reset();
    return agregado;
}

bool clsGesImportacion::booCargarEntidades(const dao::DatabasePtr& p_Dtb)
{
    const vb::ErrorHandler error(QStringLiteral("Cargar Entidades"));
    bool cargadas = true;
    const bool sinError = vb::Trap(DKLIB_GIMP::Componente(), error, [&] {
        vb::Collection filas;
        // A query that fails has shown its own box; nothing is loaded, and that is no failure.
        if (!VUV_BAS::booConsultaDAO(p_Dtb, filas,
                                     QStringLiteral("SELECT * FROM IMPORTACION_ENTIDADES ORDER BY ORDEN")))
            return;
        vb::Collection& entidades = vb::Establecido(colEntidades);
        bool fallo = false;
        // Works as a queue: row 1 is handled, then removed, so the next row becomes row 1. The
        // first failure ends the loop but keeps what was added: if the second of three rows fails,
        // the first entity stays and the third is never read.
        while (filas.Count() > 0 && !fallo) {
            auto entidad = std::make_shared<DKLIB_GIMP::clsEntidad>();
            // Set before booCargar, so the entity knows its language while it loads.
            entidad->strIdioma = strIdioma;
            const bool leida = vb::Trap(DKLIB_GIMP::Componente(), error, [&] {
                if (entidad->booCargar(*filas.ItemCollection(1))) {
                    entidades.Add(vb::ToVariant(std::static_pointer_cast<vb::Object>(entidad)), entidad->strNombre);
                } else {
                    fallo = true;
                    Aviso(QStringLiteral("Error al cargar la entidad '") + entidad->strNombre + QLatin1Char('\''));
                }
            });
            // An error raised inside the trap leaves leida false and stops the loop just like a
            // refused row.
            fallo = fallo || !leida;
            filas.Remove(1);
        }
        cargadas = !fallo;
    });
    bool correcto = sinError && cargadas;

    // Each entity is recorded among the dependents of the entities it names as associated.
    if (colEntidades) {
        // This needs a second pass because an entity may name one that comes later in ORDEN. If A
        // names B, then A is added to B's dependents. It also runs after a failed load, over the
        // entities that did get in.
        const vb::Collection& entidades = *colEntidades;
        for (int i = 1; i <= entidades.Count(); ++i) {
            const auto entidad = Entidad(entidades, i);
            if (!entidad)
                continue;
            for (const QVariant& nombre : *entidad->colEntidadesAsociadas) {
                // Trapped per name: an association to an entity that isn't loaded makes the result
                // False, but the remaining names are still recorded.
                const bool anotada = vb::Trap(DKLIB_GIMP::Componente(), error, [&] {
                    const auto asociada = vb::ToObjectAs<DKLIB_GIMP::clsEntidad>(entidades.Item(nombre.toString()));
                    vb::Establecido(asociada).colEntidadesDependientes->Add(entidad->strNombre, entidad->strNombre);
                });
                correcto = correcto && anotada;
            }
        }
    }
    return correcto;
}

void clsGesImportacion::MostrarVentana()
{
    vb::Trap(DKLIB_GIMP::Componente(), vb::ErrorHandler(QStringLiteral("MostrarVentana")), [&] {
        auto ventana = std::make_unique<F_IMPORTAR>();
        ventana->strIdioma = strIdioma;
        ventana->objGesImportacion = this;
        // Set before Show so that PreguntaSiNo can reach the window while the wizard runs.
        m_frmImportar = ventana.get();
        try {
            ventana->Show();
            ventana->EsperarCierre();
        } catch (...) {
            // Cleared before the exception leaves this scope, because unwinding destroys the
            // window and the pointer would otherwise dangle meanwhile.
            m_frmImportar = nullptr;
            throw;
        }
        m_frmImportar = nullptr;
    });
    m_frmImportar = nullptr;
}

// A setting that can't be read gives an empty string, the same as one that is missing.
QString clsGesImportacion::strParametroIni(const QString& p_strNombre) const
{
    try {
        return VUV_FINI::strLeerValorINI(StrFicheroINI, kSeccion, p_strNombre, QString());
    } catch (const std::exception&) {
        return QString();
    }
}

// A failed write is passed over silently; the caller isn't told.
void clsGesImportacion::strParametroIni(const QString& p_strNombre, const QString& p_strValor)
{
    try {
        VUV_FINI::GrabarValorINI(StrFicheroINI, kSeccion, p_strNombre, p_strValor);
    } catch (const std::exception&) {
    }
}

// The position counts from 1, and 0 means not found or an error. Both names are compared trimmed
// and in upper case: with CLIENTES and PAISES loaded, " paises " gives 2.
int32_t clsGesImportacion::lngNumeroEntidad(const QString& p_strNombre) const
{
    return vb::Trap(DKLIB_GIMP::Componente(), vb::ErrorHandler(QStringLiteral("Numero de Entidad")), 0,
                    [&]() -> int32_t {
                        const QString buscado = vb::UCase(vb::Trim(p_strNombre));
                        const vb::Collection& entidades = vb::Establecido(colEntidades);
                        for (int i = 1; i <= entidades.Count(); ++i)
                            if (vb::UCase(vb::Trim(vb::Establecido(Entidad(entidades, i)).strNombre)) == buscado)
                                return i;
                        return 0;
                    });
}

// Answers only while MostrarVentana has a window up. Callers must treat 0 as no answer, distinct
// from 6 (Yes) and 7 (No).
int32_t clsGesImportacion::PreguntaSiNo(const QString& p_strMensaje)
{
    try {
        if (!m_frmImportar)
            return 0;
        return m_frmImportar->MensajeSiNo(p_strMensaje);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace DKLIB_GIMP_Formularios
