/*
 * Runs one kind of presentation from its configuration: it loads the messages, columns and
 * filters, queries the declarations, keeps the user's settings and shows the related windows.
 * booCargarConfiguracion comes first, with the name, language, model and database path already
 * set; it fills colCampos, colCombos and colOrden, which the SQL builders, the line builders and
 * the settings then share. The selection screen writes filter values into the columns, and
 * booCargarDeclaraciones turns those into a parameterised query. Cerrar saves the settings and
 * releases everything. The last part, independent of that state, builds output file names.
 */
#include "DKLIB_DEZI/Formularios/clsGesPresentacion.h"

#include "DKLIB_DEZI/Formularios/F_SELECCION.h"
#include "DKLIB_DEZI/Formularios/F_TELVIRA.h"

#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/F_MOSTRAR.h"
#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "Comun/Formularios/frmProgreso.h"
#include "Comun/VUV_BAS.h"
#include "Comun/VUV_FIC.h"
#include "Comun/VUV_FINI.h"
#include "Comun/VUV_FOR.h"
#include "dao/DBEngine.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "vb/Clock.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/Folders.h"
#include "win/Processes.h"
#include "win/ProfileIni.h"

#include <QEventLoop>
#include <QFileInfo>

namespace DKLIB_DEZI_Formularios {

using DKLIB_DEZI::CampoConsultaPtr;
using DKLIB_DEZI::clsCampoConsulta;
using DKLIB_DEZI::Componente;

namespace {

// Section prefix used by both the reading and the writing of the settings; with a changed prefix,
// settings already saved would no longer be found.
const QString kSeccionGestion = QStringLiteral("Gestion de Presentaciones - ");

// Section of one saved column, numbered from 1: name "ABC" and 2 give "ABC - Campo 2".
QString SeccionCampo(const QString& nombre, int i)
{
    return nombre + QStringLiteral(" - Campo ") + QString::number(i);
}

// The filter value as the statement's parameter: text on a text column; elsewhere a number when it
// reads as one (as the unquoted literal would), else text, which matches no number.
QVariant ValorParametro(const clsCampoConsulta& campo)
{
    // For example " 0012 " stays the text "0012" on a STR column, but becomes the number 12 on
    // another. The integer is tried before the double so that long codes keep digits a double
    // would round off.
    const QString valor = vb::Trim(campo.strValorSeleccion);
    if (campo.strTipo == QLatin1String("STR"))
        return valor;
    bool ok = false;
    const qlonglong entero = valor.toLongLong(&ok);
    if (ok)
        return entero;
    const double real = valor.toDouble(&ok);
    if (ok)
        return real;
    return valor;
}

// Writes all the keys into the file at once: a stop or a failure leaves the old file whole. Raises
// "Path/File access error" (75) when the file cannot be written or a value holds a line break.
void EscribirTodo(const QString& fichero, const QList<win::ProfileEntry>& valores)
{
    if (!win::WriteProfileStrings(fichero, valores))
        vb::Raise(75, QStringLiteral("Error de acceso a la ruta o al archivo: ") + fichero, QString());
}

} // namespace

// The collections exist, empty, from here until Cerrar drops them, so a null colCampos marks a
// manager already closed. The settings file lies in the program's folder.
clsGesPresentacion::clsGesPresentacion()
    : strFicConfiguracion(VUV_FIC::strComponerRuta(win::ProgramFolder(), QStringLiteral("DKLIB_DEZI.INI"))),
      colCampos(vb::Collection::New()), colCombos(vb::Collection::New()), colDeclaraciones(vb::Collection::New()),
      colOrden(vb::Collection::New()), frmImpresora(std::make_unique<F_IMPRESORA>()),
      frmAvance(std::make_unique<Comun_Formularios::F_AVANCE>()),
      frmAvisoCartaPago(std::make_unique<F_AVISOFORMAPAGO>()), frmCambiarFP(std::make_unique<F_CAMBIARFP>()),
      frmProgreso(std::make_unique<Comun_Formularios::frmProgreso>()),
      objGestorMensajes(std::make_unique<Comun_Formularios::clsGesMSG>(Componente())),
      objArbolErrores(std::make_unique<Comun_Formularios::clsArbolErrores>(Componente()))
{
}

clsGesPresentacion::~clsGesPresentacion()
{
    // An exception leaving a destructor would end the program, so whatever Cerrar raises is
    // dropped here.
    try {
        Cerrar();
    } catch (...) {
    }
}

// Can be called again: the second time colCampos is null, nothing is saved and the resets find
// nothing to release. The destructor counts on this after an explicit close.
void clsGesPresentacion::Cerrar()
{
    // Saving comes first because it reads colCampos and colOrden, which are released just below.
    if (colCampos && m_booGuardarAlCerrar)
        GuardarConfiguracionPersonal();
    m_booGuardarAlCerrar = false;
    colCampos.reset();
    // The combos hold columns and the manager; they go before anything they point at.
    colCombos.reset();
    colDeclaraciones.reset();
    colOrden.reset();
    objPresentacion.reset();
    objGrabDatosBanco.reset();
    frmImpresora.reset();
    frmAvance.reset();
    frmAvisoCartaPago.reset();
    frmCambiarFP.reset();
    frmSeleccion = nullptr;
    frmProgreso.reset();
    objGestorMensajes.reset();
    objArbolErrores.reset();
    m_frmPantallaSeleccion.reset();
    if (dtbW) {
        // A failing Close is ignored so that the handle is still released.
        vb::IgnoreErrors([&] { dtbW->Close(); });
        dtbW.reset();
    }
}

// The steps build on each other: the combos look up their columns in colCampos, and the saved
// settings refer to columns by name. After a failed step the later configuration steps are
// skipped, yet the work database is still opened and the mouse pointer is still restored. The
// result is true when no step reported a failure.
bool clsGesPresentacion::booCargarConfiguracion(const QString& p_strBDL)
{
    const vb::ErrorHandler titulo("Cargar Configuracion Gestor de Presentacion");
    bool correcto = true;
    auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(Componente(), titulo, cuerpo))
            correcto = false;
    };
    // Off during the load, and switched on at the end only after full success. Otherwise closing
    // after a failed load would overwrite the user's saved settings with an incomplete set of
    // columns.
    m_booGuardarAlCerrar = false;
    forms::Screen::SetMousePointer(forms::vbHourglass);
    dao::DBEngine motor;
    dao::DatabasePtr configuracion;
    // Opened shared and read-only, as the configuration is just read here and closed again before
    // this method ends.
    paso([&] { configuracion = motor.OpenDatabase(p_strBDL, false, true); });
    if (configuracion) {
        paso([&] {
            objGestorMensajes->strIdioma = strIdioma;
            objGestorMensajes->strTabla = strNombre + QStringLiteral("_MENSAJES");
            objGestorMensajes->strCampoCas = QStringLiteral("DES_CAS");
            objGestorMensajes->strCampoEus = QStringLiteral("DES_EUS");
            if (!objGestorMensajes->booCargar(configuracion))
                correcto = false;
        });
        if (correcto && !booCargarCampos(configuracion))
            correcto = false;
        if (correcto && !booCargarCombos(configuracion))
            correcto = false;
        if (correcto)
            paso([&] { objArbolErrores->strModelo(strModelo); });
        if (correcto) {
            // The configured order goes in first; the personal settings then replace it if the
            // user has saved one.
            CargarOrdenacionInicial();
            CargarConfiguracionPersonal();
        }
        paso([&] { configuracion->Close(); });
    }
    paso([&] {
        // The earlier handle is dropped before the new opening, because with booExclusivo set a
        // handle still open on the same file could block it.
        dtbW.reset();
        dtbW = motor.OpenDatabase(strBD, booExclusivo, false);
    });
    // The values come from the work database, so this has to wait until dtbW is open.
    // CargarValores traps its own errors, which means a failed query there does not turn the
    // result false.
    for (const QVariant& item : *colCombos)
        paso([&] {
            const ComboConsultaPtr combo = vb::ToObjectAs<clsComboConsulta>(item);
            if (!combo)
                vb::Raise(vb::errObjectRequired);
            combo->CargarValores();
        });
    // Copied now so that booMostrarConexionTelvira can still make its offer after Cerrar has
    // released objGestorMensajes.
    paso([&] {
        m_strMensajePregunta = objGestorMensajes->strMensaje(QStringLiteral("M_TELVIRA_PREGUNTA"));
        m_strMensajeCheck = objGestorMensajes->strMensaje(QStringLiteral("M_TELVIRA_CHECK"));
        m_strMensajeAviso = objGestorMensajes->strMensaje(QStringLiteral("M_TELVIRA_AVISO"));
    });
    forms::Screen::SetMousePointer(forms::vbDefault);
    m_booGuardarAlCerrar = correcto;
    return correcto;
}

// ORDEN fixes the sequence of colCampos, and with it the order of the selected fields and of the
// columns in the text lines. A row that fails is left out and the next ones still load, but the
// result becomes false, which stops the configuration load after this step.
bool clsGesPresentacion::booCargarCampos(const dao::DatabasePtr& p_Dtb)
{
    return vb::Trap(Componente(), "Cargar Campos", false, [&]() -> bool {
        vb::Collection filas;
        if (!VUV_BAS::booConsultaDAO(
                p_Dtb, filas, QStringLiteral("SELECT * FROM ") + strNombre + QStringLiteral("_CAMPOS ORDER BY ORDEN")))
            return false;
        bool correcto = true;
        for (const QVariant& item : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            auto campo = std::make_shared<clsCampoConsulta>();
            campo->objGesPresentacion = this;
            if (!fila || !campo->booCargar(*fila)) {
                correcto = false;
                continue;
            }
            // The name is the key that combos, settings and Campo look columns up by. A repeated
            // name makes Add fail, which is reported and counts as a failed load.
            if (!vb::Trap(Componente(), "Cargar Campos",
                          [&] { colCampos->Add(vb::ToVariant(vb::ObjectPtr(campo)), campo->strNombre); }))
                correcto = false;
        }
        return correcto;
    });
}

// Works like booCargarCampos and must run after it, because each combo resolves its two columns by
// name while it loads.
bool clsGesPresentacion::booCargarCombos(const dao::DatabasePtr& p_Dtb)
{
    return vb::Trap(Componente(), "Cargar Combos", false, [&]() -> bool {
        vb::Collection filas;
        if (!VUV_BAS::booConsultaDAO(
                p_Dtb, filas, QStringLiteral("SELECT * FROM ") + strNombre + QStringLiteral("_COMBOS ORDER BY ORDEN")))
            return false;
        bool correcto = true;
        for (const QVariant& item : filas) {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            auto combo = std::make_shared<clsComboConsulta>();
            // Set before booCargar, which reaches the columns and the language through this
            // pointer.
            combo->objGesPresentacion = this;
            if (!fila || !combo->booCargar(*fila)) {
                correcto = false;
                continue;
            }
            if (!vb::Trap(Componente(), "Cargar Combos",
                          [&] { colCombos->Add(vb::ToVariant(vb::ObjectPtr(combo)), combo->strNombre); }))
                correcto = false;
        }
        return correcto;
    });
}

// Picks, for each position from 1 up to the number of columns, the first column that asks for it.
// With A=2, B=0 and C=1 the order becomes C, A; B takes no part. Gaps are passed over, and where
// two columns share a position the first in colCampos wins.
void clsGesPresentacion::CargarOrdenacionInicial()
{
    vb::Trap(Componente(), "Cargar Ordenacion Inicial", [&] {
        colOrden->Clear();
        const int total = colCampos->Count();
        for (int i = 1; i <= total; ++i)
            for (const QVariant& item : *colCampos) {
                const CampoConsultaPtr campo = clsCampoConsulta::De(item);
                if (campo && campo->intOrdenInicial == i) {
                    colOrden->Add(item, campo->strNombre);
                    break;
                }
            }
    });
}

// Gives the field names separated by commas, such as "A,B", in the order of the collection. It
// serves the SELECT list with colCampos and the ORDER BY with colOrden. A trapped error gives an
// empty text.
QString clsGesPresentacion::strListaCampos(const vb::Collection& p_colCampos) const
{
    return vb::Trap(Componente(), "Lista Campos", QString(), [&]() -> QString {
        QStringList nombres;
        for (const QVariant& item : p_colCampos) {
            const CampoConsultaPtr campo = clsCampoConsulta::De(item);
            if (!campo)
                vb::Raise(vb::errObjectRequired);
            nombres << campo->strCampoTabla();
        }
        return nombres.join(QLatin1Char(','));
    });
}

// Here "NULL" from strValorSQL means that the column does not filter, so it is left out instead of
// being compared with NULL. Columns A and B with the values 5 and 7 give " WHERE A=5 AND B=7";
// without filters the text is empty and the query reads every row.
QString clsGesPresentacion::strClausulaWhere() const
{
    return vb::Trap(Componente(), "Clausula Where", QString(), [&]() -> QString {
        QStringList condiciones;
        for (const QVariant& item : *colCampos) {
            const CampoConsultaPtr campo = clsCampoConsulta::De(item);
            if (!campo)
                vb::Raise(vb::errObjectRequired);
            const QString valor = campo->strValorSQL();
            if (valor != QLatin1String("NULL"))
                condiciones << campo->strCampoTabla() + QLatin1Char('=') + valor;
        }
        return condiciones.isEmpty() ? QString()
                                     : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    });
}

QString clsGesPresentacion::strListaOrden() const
{
    // Without columns to sort by, the whole clause is dropped, as a bare ORDER BY is not valid
    // SQL.
    if (colOrden->Count() == 0)
        return QString();
    return QStringLiteral(" ORDER BY ") + strListaCampos(*colOrden);
}

// Variant with the filter values written into the text. booCargarDeclaraciones runs the
// parameterised one below, so a change to the filter rules has to be made in both.
QString clsGesPresentacion::strSQL_SELECT()
{
    return vb::Trap(Componente(), "strSQL_SELECT", QString(), [&]() -> QString {
        return QStringLiteral("SELECT ") + strListaCampos(*colCampos) + QStringLiteral(" FROM ") + strConsulta +
               strClausulaWhere() + strListaOrden();
    });
}

// Builds the statement with a ? for each filter value and appends the values to p_Valores in the
// same order, which is what ties value to mark. The caller passes an empty list. There is no trap
// around this body, so errors raised here reach the caller's.
QString clsGesPresentacion::strSQL_SELECT_Parametros(QVariantList& p_Valores) const
{
    QStringList condiciones;
    for (const QVariant& item : *colCampos) {
        const CampoConsultaPtr campo = clsCampoConsulta::De(item);
        if (!campo)
            vb::Raise(vb::errObjectRequired);
        // Same test as in strClausulaWhere, so both variants filter on the same columns.
        if (campo->strValorSQL() == QLatin1String("NULL"))
            continue;
        condiciones << campo->strCampoTabla() + QStringLiteral("=?");
        p_Valores << ValorParametro(*campo);
    }
    const QString donde =
        condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return QStringLiteral("SELECT ") + strListaCampos(*colCampos) + QStringLiteral(" FROM ") + strConsulta + donde +
           strListaOrden();
}

// Replaces colDeclaraciones with the rows that match the current filters, in the order of
// colOrden. Afterwards the IMPORTE columns hold formatted text instead of the raw value, so code
// that calculates with them has to convert them back.
bool clsGesPresentacion::booCargarDeclaraciones()
{
    return vb::Trap(Componente(), "Cargar Declaraciones", false, [&]() -> bool {
        colDeclaraciones->Clear();
        if (!dtbW)
            vb::Raise(vb::errObjectNotSet);
        QVariantList valores;
        const QString sql = strSQL_SELECT_Parametros(valores);
        const bool correcto =
            VUV_BAS::booConsultaDAO(dtbW, *colDeclaraciones, sql, 0, QString(), false, false, false, valores);
        // The amount columns are gathered once, before the rows, so that the column list is not
        // searched again for each row.
        QStringList importes;
        for (const QVariant& item : *colCampos) {
            const CampoConsultaPtr campo = clsCampoConsulta::De(item);
            if (campo && campo->strFormateo == QLatin1String("IMPORTE"))
                importes << campo->strCampoTabla();
        }
        for (const QVariant& item : *colDeclaraciones) {
            const vb::CollectionPtr fila = vb::ToCollection(item);
            for (const QString& clave : importes)
                fila->SetItem(clave, VUV_FOR::strCurrencyBAS_PAN(fila->ItemText(clave), QStringLiteral("E")));
        }
        return correcto;
    });
}

// Reads back what GuardarConfiguracionPersonal wrote, key by key. One trap covers the whole read:
// an error ends it at that point, and what was set before it stays.
void clsGesPresentacion::CargarConfiguracionPersonal()
{
    vb::Trap(Componente(), "Cargar Configuracion Personal", [&] {
        const QString seccion = kSeccionGestion + strNombre;
        auto leer = [&](const QString& s, const QString& clave, const QString& defecto) {
            return VUV_FINI::strLeerValorINI(strFicConfiguracion, s, clave, defecto);
        };
        const int32_t orden =
            vb::CLng(vb::Val(leer(seccion, QStringLiteral("Numero Campos Ordenacion"), QStringLiteral("0"))));
        // A count of 0, also the default when nothing has been saved, keeps the initial order. A
        // count of 2 reads "Campo Ordenacion 1" and "Campo Ordenacion 2" and replaces the whole
        // order.
        if (orden > 0) {
            colOrden->Clear();
            for (int32_t i = 1; i <= orden; ++i) {
                const QString nombre =
                    leer(seccion, QStringLiteral("Campo Ordenacion ") + QString::number(i), QString());
                // colOrden receives the same column object that colCampos holds, not a second one.
                const QVariant& item = colCampos->Item(nombre);
                colOrden->Add(item, clsCampoConsulta::De(item)->strNombre);
            }
        }
        const int32_t campos = vb::CLng(vb::Val(leer(seccion, QStringLiteral("Numero Campos"), QStringLiteral("0"))));
        // The section number only enumerates the saved columns; the name inside decides which
        // column gets the value. A saved value therefore still finds its column after the
        // configured order has changed.
        for (int32_t i = 1; i <= campos; ++i) {
            const QString s = SeccionCampo(strNombre, i);
            const QString nombre = leer(s, QStringLiteral("Nombre"), QString());
            const QString valor = leer(s, QStringLiteral("Valor Seleccion"), QString());
            clsCampoConsulta::De(colCampos->Item(nombre))->strValorSeleccion = valor;
        }
    });
}

void clsGesPresentacion::GuardarConfiguracionPersonal()
{
    vb::Trap(Componente(), "Guardar Configuracion Personal", [&] {
        // Gathered first and written in one go: a stop leaves the old settings or the new ones, never
        // a count of one save with the columns of another.
        const QString seccion = kSeccionGestion + strNombre;
        QList<win::ProfileEntry> valores;
        valores.append({seccion, QStringLiteral("Numero Campos"), QString::number(colCampos->Count())});
        int i = 0;
        for (const QVariant& item : *colCampos) {
            const CampoConsultaPtr campo = clsCampoConsulta::De(item);
            // Incremented before use, so the sections run from 1 to the count, as the reading loop
            // expects.
            const QString s = SeccionCampo(strNombre, ++i);
            valores.append({s, QStringLiteral("Nombre"), campo->strNombre});
            valores.append({s, QStringLiteral("Valor Seleccion"), campo->strValorSeleccion});
        }
        valores.append({seccion, QStringLiteral("Numero Campos Ordenacion"), QString::number(colOrden->Count())});
        // The order keys have their own numbering from 1, so the counter starts again.
        i = 0;
        for (const QVariant& item : *colOrden)
            valores.append({seccion, QStringLiteral("Campo Ordenacion ") + QString::number(++i),
                            clsCampoConsulta::De(item)->strNombre});
        EscribirTodo(strFicConfiguracion, valores);
    });
}

// Blocks until the screen is closed, so callers can rely on the filters being chosen when it
// returns. True means that the screen was shown and closed, not that the user accepted anything;
// false means that an error was trapped.
bool clsGesPresentacion::booMostrarPantallaSeleccion()
{
    return vb::Trap(Componente(), "Mostrar Pantalla Seleccion", false, [&]() -> bool {
        // Cleared before the old screen is destroyed, so that it does not point at a screen being
        // torn down.
        frmSeleccion = nullptr;
        m_frmPantallaSeleccion.reset();
        m_frmPantallaSeleccion = std::make_unique<F_SELECCION>();
        F_SELECCION& pantalla = *m_frmPantallaSeleccion;
        // The screen needs its manager before Show, since its events can run from then on.
        pantalla.objGesPresentacion = this;
        frmSeleccion = &pantalla;
        pantalla.Show();
        // The screen's unloading ends the wait; the screen's events run inside it.
        if (pantalla.booActivo) {
            QEventLoop espera;
            // Unloaded alone does not end the wait; booActivo must also be off. The loop is
            // entered only if booActivo is still set after Show, because otherwise there might be
            // no further signal to leave it.
            QObject::connect(&pantalla, &forms::Form::Unloaded, &espera, [&] {
                if (!pantalla.booActivo)
                    espera.quit();
            });
            espera.exec();
        }
        m_frmPantallaSeleccion.reset();
        return true;
    });
}

void clsGesPresentacion::ImprimirLista() {}

// The sort columns by their descriptions, for people to read, where strListaOrden gives field
// names for SQL. If a column fails, the descriptions gathered so far are returned without a
// message.
QString clsGesPresentacion::strListaOrdenacion() const
{
    QStringList descripciones;
    try {
        for (const QVariant& item : *colOrden)
            descripciones << clsCampoConsulta::De(item)->strDescripcion;
    } catch (const std::exception&) {
    }
    return descripciones.join(QStringLiteral(", "));
}

// Tells whether all the given rows hold the same value in one field, ignoring case and outer
// blanks: " a" and "A" count as equal. Fewer than two rows have nothing to differ from and give
// true. A trapped error also gives false, so false alone does not prove a difference.
bool clsGesPresentacion::booComprobarCampoComun(const QString& p_strCampo, const vb::Collection& p_colDeclaraciones)
{
    return vb::Trap(Componente(), vb::ErrorHandler(QString()), false, [&]() -> bool {
        if (p_colDeclaraciones.Count() < 2)
            return true;
        // Positions count from 1, so the comparison below starts at row 2.
        auto valor = [&](int i) {
            const vb::CollectionPtr fila = p_colDeclaraciones.ItemCollection(i);
            if (!fila)
                vb::Raise(vb::errObjectRequired);
            return vb::UCase(vb::Trim(fila->ItemText(p_strCampo)));
        };
        const QString primero = valor(1);
        for (int i = 2; i <= p_colDeclaraciones.Count(); ++i)
            if (valor(i) != primero)
                return false;
        return true;
    });
}

QString clsGesPresentacion::strLineaDeclaracion(const vb::Collection& p_colFila) const
{
    return clsCampoConsulta::strLineaDeclaracion(*colCampos, p_colFila);
}

QString clsGesPresentacion::strLineaTitulos() const
{
    return clsCampoConsulta::strLineaTitulos(*colCampos);
}

CampoConsultaPtr clsGesPresentacion::Campo(const QString& p_strNombre) const
{
    return clsCampoConsulta::De(colCampos->Item(p_strNombre));
}

// The index counts from 1, as in any VB collection.
ComboConsultaPtr clsGesPresentacion::Combo(int p_intIndice) const
{
    return vb::ToObjectAs<clsComboConsulta>(colCombos->Item(p_intIndice));
}

// ---- The manager's side of a presentation -----------------------------------------------------------

void clsGesPresentacion::MostrarFormularioAvance()
{
    // Each step ignores its own errors, so a caption that cannot be set does not keep the window
    // from showing. The other window methods here follow the same pattern.
    vb::IgnoreErrors([&] { frmAvance->strTitulo(objGestorMensajes->strMensaje(QStringLiteral("M_TRANSMISION"))); });
    vb::IgnoreErrors([&] { frmAvance->strCancelar(objGestorMensajes->strMensaje(QStringLiteral("M_CANCELAR"))); });
    vb::IgnoreErrors([&] { frmAvance->Show(); });
}

void clsGesPresentacion::MostrarFormularioProgreso()
{
    vb::IgnoreErrors([&] { frmProgreso->strTitulo(objGestorMensajes->strMensaje(QStringLiteral("M_TRANSMISION"))); });
    vb::IgnoreErrors([&] { frmProgreso->strCancelar(objGestorMensajes->strMensaje(QStringLiteral("M_CANCELAR"))); });
    vb::IgnoreErrors([&] { frmProgreso->Show(); });
}

void clsGesPresentacion::MostrarFormularioImpresion()
{
    // Modal, so control comes back once the user has closed the form.
    vb::IgnoreErrors([&] { frmImpresora->Show(forms::vbModal); });
}

// Starts the given command line and waits for it to end. A blank command counts as success, as
// there is nothing to run. A program that cannot be started is reported to the user; one that
// starts but ends badly just gives false.
bool clsGesPresentacion::booLlamarModuloImpresion(const QString& p_strComando)
{
    try {
        const QString linea = vb::Trim(p_strComando);
        if (linea.isEmpty())
            return true;
        QStringList argumentos = win::SplitCommandLine(linea);
        // The first piece is the program and the rest are its arguments. A trailing ".exe" is cut
        // off, four characters, only if no such file exists and the name without it does.
        QString programa = argumentos.takeFirst();
        // The programs of this system carry no ".exe".
        if (programa.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) &&
            !QFileInfo(win::NativePath(programa)).isFile() && QFileInfo(win::NativePath(programa.chopped(4))).isFile())
            programa.chop(4);
        const win::ProgramOutcome fin = win::RunProgramAndWait(programa, argumentos);
        if (!fin.started) {
            Componente().MsgBox(fin.error, vb::vbInformation, QStringLiteral("booLanzarProceso"));
            return false;
        }
        return fin.Succeeded();
    } catch (const std::exception&) {
        return false;
    }
}

void clsGesPresentacion::booMostrarFichero(const QString& p_strFichero)
{
    const vb::ErrorHandler titulo("Mostrar Fichero");
    std::unique_ptr<Comun_Formularios::F_MOSTRAR> visor;
    // Creation has its own trap because the later steps need a viewer; without one there is
    // nothing more to do.
    vb::Trap(Componente(), titulo, [&] { visor = std::make_unique<Comun_Formularios::F_MOSTRAR>(); });
    if (!visor)
        return;
    vb::Trap(Componente(), titulo, [&] {
        visor->strFichero = p_strFichero;
        visor->EstiloTexto();
    });
    // Modal, so the viewer is still alive while the user reads; it is released in the next step.
    vb::Trap(Componente(), titulo, [&] { visor->Show(forms::vbModal); });
    vb::Trap(Componente(), titulo, [&] { visor.reset(); });
}

// The caller's form is hidden while the notice is open. Showing it again is a separate step, so it
// comes back even if the notice fails.
void clsGesPresentacion::MostrarFormularioAvisoCartaPago(forms::Form& p_Formulario)
{
    vb::IgnoreErrors([&] { p_Formulario.Hide(); });
    vb::IgnoreErrors([&] { frmAvisoCartaPago->Show(forms::vbModal); });
    vb::IgnoreErrors([&] { p_Formulario.Show(); });
}

void clsGesPresentacion::MostrarFormularioCambiarFP()
{
    vb::IgnoreErrors([&] { frmCambiarFP->Show(forms::vbModal); });
}

// Builds one question from the two counts and hands back whether the user cancelled. Counts 2 and
// 1 give the M_MENSAJE1 text followed by 2, a line break, then the M_MENSAJE2 text followed by 1.
// With both counts at 0 no box appears and nothing is cancelled.
void clsGesPresentacion::MostrarMensajeDomiciliacionCartaPago(int16_t p_intDomi, int16_t p_intCP, bool& p_booCancelado,
                                                              forms::Form& p_Formulario)
{
    vb::IgnoreErrors([&] { p_Formulario.Hide(); });
    // Set before the question, so if the box fails the operation counts as not cancelled.
    p_booCancelado = false;
    QString titulo;
    QString texto;
    vb::IgnoreErrors([&] { titulo = objGestorMensajes->strMensaje(QStringLiteral("M_MENTITULO")); });
    if (p_intDomi > 0)
        vb::IgnoreErrors([&] {
            texto = objGestorMensajes->strMensaje(QStringLiteral("M_MENSAJE1")) + QString::number(p_intDomi) +
                    QStringLiteral("\r\n");
        });
    if (p_intCP > 0)
        vb::IgnoreErrors(
            [&] { texto += objGestorMensajes->strMensaje(QStringLiteral("M_MENSAJE2")) + QString::number(p_intCP); });
    if (p_intDomi != 0 || p_intCP != 0)
        vb::IgnoreErrors([&] {
            if (Componente().MsgBox(texto, vb::vbInformation | vb::vbOKCancel, titulo) == vb::vbCancel)
                p_booCancelado = true;
        });
    vb::IgnoreErrors([&] { p_Formulario.Show(); });
}

// The parameter is the key of a message, not its text.
void clsGesPresentacion::MostrarMensajeSinOpcionCambioFP(const QString& p_strMensaje)
{
    vb::IgnoreErrors([&] {
        Componente().MsgBox(vb::Trim(objGestorMensajes->strMensaje(p_strMensaje)), vb::vbInformation,
                            objGestorMensajes->strMensaje(QStringLiteral("M_MENTITULO2")));
    });
}

void clsGesPresentacion::booActivarFormularioSeleccion()
{
    vb::IgnoreErrors([&] {
        if (frmSeleccion)
            frmSeleccion->Show();
    });
}

void clsGesPresentacion::ActivarFormularioSeleccion()
{
    booActivarFormularioSeleccion();
}

// Uses the texts stored by booCargarConfiguracion, so that must have run before. An error is
// treated as no connection.
bool clsGesPresentacion::booMostrarConexionTelvira()
{
    try {
        F_TELVIRA oferta;
        return oferta.booConectarTelvira(strIdioma, m_strMensajePregunta, m_strMensajeCheck, m_strMensajeAviso,
                                         strFicConfiguracion);
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Names of the Internet filing file and of the PDF printout ----------------------------------------

QString clsGesPresentacion::strNucleoNombre(int16_t p_intEjercicio, QString p_strPeriodicidad,
                                            int16_t p_intNumeroPeriodo, int32_t p_lngNumDeclaraciones)
{
    // Year, period letter, two-digit period and kind make a core of eight characters: 2023, " t",
    // 3 and one declaration give "2023T03i", several give "2023T03c". Wrong input is reported to
    // the user and replaced, so a core still results.
    QString p = vb::UCase(vb::Trim(p_strPeriodicidad));
    int ejercicio = p_intEjercicio;
    int numero = p_intNumeroPeriodo;
    // The year has to fit the four digits of the name; 85 is accepted and becomes "0085".
    if (ejercicio < 0 || ejercicio > 9999) {
        const int actual = vb::Now().date().year();
        Componente().MsgBox(QStringLiteral("Ejercicio incorrecto '%1' se asume '%2'").arg(ejercicio).arg(actual),
                            vb::vbExclamation);
        ejercicio = actual;
    }
    // Only a count of exactly 1 gives "i"; any other count, 0 included, gives "c".
    const QString clase = p_lngNumDeclaraciones == 1 ? QStringLiteral("i") : QStringLiteral("c");
    static const QStringList kPeriodicidades = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("S"),
                                                QStringLiteral("A")};
    if (!kPeriodicidades.contains(p)) {
        Componente().MsgBox(QStringLiteral("Periodicidad para el nombre del fichero de internet incorrecta: '") + p +
                                QLatin1Char('\''),
                            vb::vbExclamation);
        // X sets no maximum below, so with it a period from 0 to 12 is kept as it is.
        p = QStringLiteral("X");
    }
    if (numero < 0 || numero > 12) {
        Componente().MsgBox(QStringLiteral("Número de periodo erróneo '%1' se asume 0").arg(numero), vb::vbExclamation);
        numero = 0;
    } else {
        // The maximum depends on the letter: T with period 5 exceeds 4, is reported and becomes
        // 00. For A the period is set to 0 without a message, giving for example "2023A00i".
        int maximo = 0;
        if (p == QLatin1String("M"))
            maximo = 12;
        else if (p == QLatin1String("T"))
            maximo = 4;
        else if (p == QLatin1String("S"))
            maximo = 2;
        else if (p == QLatin1String("A"))
            numero = 0;
        if (maximo > 0 && (numero < 1 || numero > maximo)) {
            Componente().MsgBox(
                QStringLiteral("Número de periodo erróneo '%1' para una periodicidad '%2'.(Se asume 0).")
                    .arg(numero)
                    .arg(p),
                vb::vbExclamation);
            numero = 0;
        }
    }
    return QStringLiteral("%1").arg(ejercicio, 4, 10, QLatin1Char('0')) + p +
           QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) + clase;
}

QString clsGesPresentacion::strNombreLibre(const QString& p_strRuta, const QString& p_strInicio,
                                           const QString& p_strFin)
{
    // Tries E000001 to E004999 and returns the first path that does not exist. The file is not
    // created here, so a second call before it is written gives the same name. An empty text means
    // that no name was free.
    for (int contador = 1; contador < 5000; ++contador) {
        const QString ruta = VUV_FIC::strComponerRuta(
            p_strRuta, p_strInicio + QStringLiteral("E%1").arg(contador, 6, 10, QLatin1Char('0')) + p_strFin);
        if (!VUV_FIC::booExisteFichero(ruta))
            return ruta;
    }
    Componente().MsgBox(QStringLiteral("No queda ningún nombre libre en la carpeta '") + vb::Trim(p_strRuta) +
                            QStringLiteral("'."),
                        vb::vbOKOnly);
    return QString();
}

namespace {
// Keeps the first eight characters of an identifier of nine or more, so "12345678z" gives
// "12345678"; a shorter one stays whole, trimmed and in capitals.
QString Identificador(const QString& nif)
{
    const QString s = vb::UCase(vb::Trim(nif));
    return s.size() >= 9 ? s.left(8) : s;
}
} // namespace

// One declaration is named after its identifier, as in "2023T03i12345678.ABC" for model "abc",
// without looking whether that file exists, so the same data gives the same path again. Several
// declarations share the core and get a free number, as in "2023T03cE000001.ABC". A runtime error
// gives an empty name.
QString clsGesPresentacion::strNombreFicheroInternet(int16_t p_intEjercicio, QString p_strPeriodicidad,
                                                     int16_t p_intNumeroPeriodo, int32_t p_lngNumDeclaraciones,
                                                     QString p_strNif, QString p_strModelo, QString p_strRuta)
{
    try {
        const QString nucleo =
            strNucleoNombre(p_intEjercicio, p_strPeriodicidad, p_intNumeroPeriodo, p_lngNumDeclaraciones);
        const QString extension = QLatin1Char('.') + vb::UCase(vb::Trim(p_strModelo));
        if (p_lngNumDeclaraciones == 1)
            return VUV_FIC::strComponerRuta(p_strRuta, nucleo + Identificador(p_strNif) + extension);
        return strNombreLibre(p_strRuta, nucleo, extension);
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

QString clsGesPresentacion::strNombreFicheroPDF(int16_t p_intEjercicio, QString p_strPeriodicidad,
                                                int16_t p_intNumeroPeriodo, int32_t p_lngNumDeclaraciones,
                                                QString p_strNif, QString p_strModelo, QString p_strRuta,
                                                bool p_booImpColectiva, const QString& p_strPrefijo)
{
    try {
        const QString pdf = QStringLiteral(".PDF");
        // The collective printout drops year and period and starts with the prefix: "P" gives "P_"
        // plus the identifier as passed, or plus a free number for several declarations.
        if (p_booImpColectiva) {
            const QString nucleo = p_strPrefijo + QLatin1Char('_');
            if (p_lngNumDeclaraciones == 1)
                return VUV_FIC::strComponerRuta(p_strRuta, nucleo + p_strNif + pdf);
            return strNombreLibre(p_strRuta, nucleo, pdf);
        }
        const QString nucleo =
            strNucleoNombre(p_intEjercicio, p_strPeriodicidad, p_intNumeroPeriodo, p_lngNumDeclaraciones);
        // Here the model goes before the extension, as in "2023T03i12345678_ABC.PDF", since the
        // extension is taken by the PDF type.
        const QString final = QLatin1Char('_') + vb::UCase(vb::Trim(p_strModelo)) + pdf;
        if (p_lngNumDeclaraciones == 1)
            return VUV_FIC::strComponerRuta(p_strRuta, nucleo + Identificador(p_strNif) + final);
        return strNombreLibre(p_strRuta, nucleo, final);
    } catch (const vb::RuntimeError&) {
        return QString();
    }
}

} // namespace DKLIB_DEZI_Formularios
