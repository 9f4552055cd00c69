/*
 * Holds a set of record formats and carries out work on single records by finding the right format
 * and passing the work to it. The formats are loaded from a database table and kept in a
 * collection by name, with a plain list beside it for quick passes; a method that changes the
 * collection has to mark that list as stale. For a record, the format is either named by the
 * caller or recognised by asking each format in turn. Decoding, building, verifying, correcting
 * and listing all start from there, mostly inside traps that turn an error into an empty, zero or
 * False answer. Formats must be loaded or added before records can be treated.
 */
#include "DKLIB_VURU/clsProcesadorFicheros.h"

#include "DKLIB_VURU/LinePrinter.h"
#include "DKLIB_VURU/ModFunction.h"
#include "DKLIB_VURU/clsInformeErrores.h"
#include "DKLIB_VURU/clsTabla.h"

#include "Comun/VUV_BAS.h"
#include "DKLIB_VURU/Titulo.h"
#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/Rounding.h"
#include "win/Folders.h"

#include <QFile>
#include <QRegularExpression>
#include <utility>

namespace DKLIB_VURU {

namespace {
const QString kNoPertenece = QStringLiteral("El registro no pertenece a ninguno de los formatos posibles.");

// Doubles the quotes so that a value stays inside its SQL text: O'N becomes O''N.
QString sqlTexto(const QString& p_strTexto)
{
    QString t = p_strTexto;
    return t.replace(u'\'', QStringLiteral("''"));
}
} // namespace

clsProcesadorFicheros::clsProcesadorFicheros(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

// The list is a copy of the collection's objects in the same order, made when first needed. The
// reference handed out is good until the collection changes and the list is rebuilt.
const std::vector<ClsFormatoPtr>& clsProcesadorFicheros::formatosListados() const
{
    // The size check catches an addition or removal that did not clear the flag; a change that
    // keeps the count is noticed by the flag alone.
    if (!m_booFormatosListados || m_formatosListados.size() != size_t(m_colFormatos.Count())) {
        m_formatosListados.clear();
        m_formatosListados.reserve(size_t(m_colFormatos.Count()));
        // An entry that is no format stays as a null in the list, so that positions keep matching
        // the collection; users of the list have to test for it.
        for (const vb::Collection::Entry& e : m_colFormatos.Entries())
            m_formatosListados.push_back(vb::ToObjectAs<ClsFormato>(e.value));
        m_booFormatosListados = true;
    }
    return m_formatosListados;
}

// Raises for an unknown name and does not return null, so callers run it inside a trap and use the
// result without a test.
ClsFormatoPtr clsProcesadorFicheros::formato(const QString& p_strNombre) const
{
    // Found in the plain list when the name is there; otherwise the collection raises as it does.
    if (const int posicion = m_colFormatos.IndexOf(p_strNombre); posicion > 0)
        if (const ClsFormatoPtr& f = formatosListados()[size_t(posicion - 1)])
            return f;
    // Reached for a name the collection does not have, where Item raises, or for an entry that is
    // no format.
    auto f = vb::ToObjectAs<ClsFormato>(m_colFormatos.Item(p_strNombre));
    if (!f)
        vb::Raise(vb::errObjectRequired);
    return f;
}

// Positions count from 1; like the lookup by name it raises instead of returning null.
ClsFormatoPtr clsProcesadorFicheros::formatoEn(int p_intPosicion) const
{
    auto f = vb::ToObjectAs<ClsFormato>(m_colFormatos.Item(p_intPosicion));
    if (!f)
        vb::Raise(vb::errObjectRequired);
    return f;
}

// The first format that accepts the record wins, so the collection's order decides when two would
// accept it. Null means that none did or that an error was trapped.
ClsFormatoPtr clsProcesadorFicheros::objBuscarFormato(const QString& p_strRegistro) const
{
    return vb::Trap(m_componente, Titulo<u"objFormato">(), ClsFormatoPtr(), [&]() -> ClsFormatoPtr {
        for (const ClsFormatoPtr& f : formatosListados())
            if (f && f->booIdentificarRegistro(p_strRegistro))
                return f;
        return nullptr;
    });
}

// Gives "" for a position outside the collection where formatoEn would raise.
QString clsProcesadorFicheros::strNombreFormato(int32_t p_intPosicion) const
{
    if (p_intPosicion < 1 || p_intPosicion > m_colFormatos.Count())
        return QString();
    auto f = vb::ToObjectAs<ClsFormato>(m_colFormatos.Item(p_intPosicion));
    return f ? f->strNombre() : QString();
}

// ---- Loading ----------------------------------------------------------------------------------------

bool clsProcesadorFicheros::booFormatos_Cargar(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla)
{
    // Cleared by failures that were already shown in a box and raise nothing; an error raised
    // inside is told by the trap's own answer.
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Carga Formatos">(), [&] {
        // The old formats go before the query, so a failed load does not bring them back.
        m_colFormatos = vb::Collection();
        m_booFormatosListados = false;
        const QString sql =
            QStringLiteral("SELECT DISTINCT [TIPO_REG] FROM [") + p_strTabla + QStringLiteral("] ORDER BY [TIPO_REG]");
        const vb::CollectionPtr nombres = VUV_BAS::colConsultaDAO(p_Dtb, sql);
        if (!nombres) {
            m_componente.MsgBox(QStringLiteral("Error al recuperar los formatos de la tabla '") + p_strTabla +
                                    QStringLiteral("'.\r\n") + sql,
                                vb::vbCritical);
            correcto = false;
            return;
        }
        for (int i = 1; i <= nombres->Count(); ++i) {
            const QString nombre = nombres->ItemCollection(i)->ItemText(QStringLiteral("TIPO_REG"));
            // A blank name, or one that could not be added, is skipped without making the whole
            // load fail.
            if (!booAgregarFormato(nombre))
                continue;
            // The loop goes on after a format that fails, so that one load shows the problems of
            // all of them.
            if (!booCargarFormato(p_Dtb, p_strTabla, nombre))
                correcto = false;
        }
        if (!correcto)
            return;
        // A second pass, made once all formats are filled without failure; here the first False
        // ends it.
        for (int i = 1; i <= m_colFormatos.Count(); ++i) {
            if (!formatoEn(i)->booAgregar_LngIni_Campos()) {
                correcto = false;
                return;
            }
        }
    });
    return sinFallo && correcto;
}

bool clsProcesadorFicheros::booCargarFormato(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla,
                                             const QString& p_strNombre)
{
    // The rows must come in ORDEN: whether a row belongs to a table depends on the rows before it.
    const QString sql = QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("]  WHERE [TIPO_REG]='") +
                        sqlTexto(p_strNombre) + QStringLiteral("' ORDER BY [ORDEN]");
    const vb::CollectionPtr filas = VUV_BAS::colConsultaDAO(p_Dtb, sql);
    if (!filas) {
        m_componente.MsgBox(QStringLiteral("Error al recuperar los campos del formato '") + p_strNombre +
                                QStringLiteral("'.\r\n") + sql,
                            vb::vbCritical);
        return false;
    }
    // The format being filled is the one just added, the last of the collection.
    const ClsFormatoPtr f = vb::ToObjectAs<ClsFormato>(m_colFormatos.Item(m_colFormatos.Count()));
    // Name of the table being filled; empty while rows go to the record itself.
    QString tablaAbierta;
    for (int i = 1; i <= filas->Count(); ++i) {
        const vb::CollectionPtr fila = filas->ItemCollection(i);
        // Compared without blanks and case, so " tab" opens a table too. The row describes the
        // table and is not a field of its own.
        if (vb::Trim(vb::UCase(fila->ItemText(QStringLiteral("CONTADOR")))) == QStringLiteral("TAB")) {
            auto tabla = std::make_shared<clsTabla>(m_componente);
            tabla->AsignarPropiedades(*fila);
            f->AgregarTabla(tabla);
            tablaAbierta = tabla->strNombre();
        } else if (tablaAbierta.isEmpty()) {
            f->booAgregarCampo(*fila, p_strNombre, p_strTabla);
        } else {
            // The format reports here whether the table waits for more fields, and 0 closes it. If
            // the rows are TAB, A, B and C and 0 comes back after B, then A and B belong to the
            // table and C to the record.
            int32_t esperados = 0;
            f->AgregarCampoTabla(tablaAbierta, *fila, p_strNombre, p_strTabla, esperados);
            if (esperados == 0)
                tablaAbierta.clear();
        }
    }
    // The rows ran out while the table still waited for fields. The format stays in the
    // collection, but the load counts as failed.
    if (!tablaAbierta.isEmpty()) {
        m_componente.MsgBox(QStringLiteral("No se cargó correctamente la tabla '") + tablaAbierta +
                                QStringLiteral("' del formato '") + p_strNombre + QStringLiteral("'."),
                            vb::vbInformation);
        return false;
    }
    return true;
}

// Adds an empty format at the end of the collection, which is where booCargarFormato looks for the
// one it has to fill.
bool clsProcesadorFicheros::booAgregarFormato(const QString& p_strNombre)
{
    // A name of blanks alone is no name either: it would make a format without key.
    if (vb::Trim(p_strNombre).isEmpty())
        return false;
    try {
        auto f = std::make_shared<ClsFormato>(m_componente);
        f->setStrNombre(p_strNombre);
        m_booFormatosListados = false;
        // The key is the name as the format returns it, not the text passed in, so key and format
        // agree.
        m_colFormatos.Add(vb::ToVariant(vb::ObjectPtr(f)), f->strNombre());
        return true;
    } catch (const std::exception& e) {
        // A repeated key is told in words, any other error by its number; either way the
        // collection keeps its formats.
        const QString texto = vb::ErrNumber(e) == vb::errDuplicateKey
                                  ? QStringLiteral("Ya hay un formato con el mismo código")
                                  : QStringLiteral("Error ") + QString::number(vb::ErrNumber(e));
        m_componente.MsgBox(texto, vb::vbCritical, QStringLiteral("Error del Formato"));
        return false;
    }
}

// The name is tested first so that an unknown one gets this box and a False answer instead of an
// error.
bool clsProcesadorFicheros::booBorrarFormato(const QString& p_strNombre)
{
    if (!m_colFormatos.Contains(p_strNombre)) {
        m_componente.MsgBox(QStringLiteral("No existe ") + p_strNombre +
                                QStringLiteral("' en la Colección de Formatos"),
                            vb::vbCritical, QStringLiteral("Error del Formato"));
        return false;
    }
    // Cleared before the removal, as in the other methods that change the collection, so the list
    // is also rebuilt if the step raises.
    m_booFormatosListados = false;
    m_colFormatos.Remove(p_strNombre);
    return true;
}

bool clsProcesadorFicheros::booModificarFormato(const QString& p_strAntiguo, const QString& p_strNuevo)
{
    bool repetido = false;
    // The callback just remembers that the new name was taken; the box for it comes after the
    // trap.
    const vb::ErrorHandler manejador(
        QStringLiteral("Modificar Formato"), vb::vbInformation, false,
        [&](const std::exception& e) { repetido = vb::ErrNumber(e) == vb::errDuplicateKey; });
    const bool correcto = vb::Trap(m_componente, manejador, [&] {
        const ClsFormatoPtr f = formato(p_strAntiguo);
        // Under the new name just before the old entry, so that the format keeps its place.
        m_booFormatosListados = false;
        // Adding before removing is what makes a failure harmless: a name already in use raises
        // here, while the old entry is still in place and the format still has its old name.
        m_colFormatos.Add(vb::ToVariant(vb::ObjectPtr(f)), vb::Trim(vb::UCase(p_strNuevo)), QVariant(p_strAntiguo));
        m_colFormatos.Remove(p_strAntiguo);
        // The format takes the new name last, once the collection has accepted it.
        f->setStrNombre(p_strNuevo);
    });
    if (repetido)
        m_componente.MsgBox(QStringLiteral("El Formato ") + p_strNuevo + QStringLiteral(" definido existe"),
                            vb::vbCritical, QStringLiteral("Error del Formato"));
    return correcto;
}

// Names come in the collection's order, so the position of a name here is also its format's
// position for strNombreFormato.
void clsProcesadorFicheros::ColeccionFormato(vb::Collection& p_colNombres) const
{
    vb::Trap(m_componente, Titulo<u"Formatos">(), [&] {
        p_colNombres.Clear();
        for (int i = 1; i <= m_colFormatos.Count(); ++i)
            p_colNombres.Add(strNombreFormato(i));
    });
}

void clsProcesadorFicheros::InsertarCampoVacio(const QString& p_strFormato, const QString& p_strCampo)
{
    // The lookup has a trap of its own, so that an unknown format is followed by a box that names
    // it. The insertion itself runs outside it, and an error there goes to the caller.
    ClsFormatoPtr f;
    if (!vb::Trap(m_componente, Titulo<u"Insertar Campo Vacio">(), [&] { f = formato(p_strFormato); })) {
        m_componente.MsgBox(QStringLiteral("No se encuentra el formato '") + p_strFormato + QStringLiteral("'"),
                            vb::vbExclamation);
        return;
    }
    f->AgregarCampoVacio(p_strCampo);
}

// ---- Per-format lookups -----------------------------------------------------------------------------

int32_t clsProcesadorFicheros::lngLongitudCampo(const QString& p_strFormato, const QString& p_strTabla,
                                                const QString& p_strCampo) const
{
    // The answer 0 stands for an error too, such as an unknown format; the two lookups below do
    // the same.
    return vb::Trap(m_componente, Titulo<u"Longitud Campo">(), 0,
                    [&]() -> int32_t { return formato(p_strFormato)->lngLongitudCampo(p_strTabla, p_strCampo); });
}

int32_t clsProcesadorFicheros::lngContadorCampo(const QString& p_strFormato, const QString& p_strCampo) const
{
    return vb::Trap(m_componente, Titulo<u"Contador Campo">(), 0,
                    [&]() -> int32_t { return formato(p_strFormato)->lngContadorCampo(p_strCampo); });
}

int32_t clsProcesadorFicheros::lngNumFilasTabla(const QString& p_strFormato, const QString& p_strTabla) const
{
    return vb::Trap(m_componente, Titulo<u"Número Filas Tabla ">(), 0, [&]() -> int32_t {
        // An empty name gets its own message here and does not reach the lookup, which would
        // raise.
        if (p_strFormato.isEmpty()) {
            m_componente.MsgBox(QStringLiteral("Nombre de Formato vácio"), vb::vbInformation,
                                QStringLiteral("Número Filas Tabla"));
            return 0;
        }
        return formato(p_strFormato)->lngNumFilasTabla(p_strTabla);
    });
}

// ---- Values as file texts ---------------------------------------------------------------------------

QString clsProcesadorFicheros::strCUR_FIC(vb::Currency p_curImporte, int16_t p_intDecimales,
                                          const QString& p_strSeparador, bool p_booSigno) const
{
    Q_UNUSED(p_booSigno); // a negative amount always takes its "-"
    return vb::Trap(m_componente, Titulo<u"strCUR_FIC">(), QString(), [&]() -> QString {
        // A negative count could make no pattern of zeros, and would spoil the index computed
        // below.
        if (p_intDecimales < 0)
            vb::Raise(vb::errInvalidCall);
        // The sign is taken off before formatting and put back in front at the end, so the pattern
        // deals with positive amounts alone.
        const bool negativo = p_curImporte < vb::Currency();
        const vb::Currency valor = negativo ? -p_curImporte : p_curImporte;
        // Two decimals make the pattern "#0.00", and 12.5 becomes "12.50".
        QString texto = vb::FormatNumber(valor, QStringLiteral("#0.") + QString(p_intDecimales, u'0'));
        // Finds the decimal sign from the right: "12.50" has five characters, 5 - 2 - 1 = 2, and a
        // comma put there gives "12,50". Just the separator's first character is used, and an
        // empty one leaves the text as formatted.
        if (!p_strSeparador.isEmpty())
            texto[texto.size() - p_intDecimales - 1] = p_strSeparador[0];
        return negativo ? QStringLiteral("-") + texto : texto;
    });
}

QString clsProcesadorFicheros::strLNG_FIC(int32_t p_lngValor)
{
    return QString::number(p_lngValor);
}

QString clsProcesadorFicheros::strBOO_FIC_SN(bool p_booValor)
{
    return p_booValor ? QStringLiteral("S") : QStringLiteral("N");
}

// False is a blank and not an empty text, so the mark takes one character either way.
QString clsProcesadorFicheros::strBOO_FIC_X(bool p_booValor)
{
    return p_booValor ? QStringLiteral("X") : QStringLiteral(" ");
}

// ---- Decoding ---------------------------------------------------------------------------------------

bool clsProcesadorFicheros::booDescomponerRegistroDatos(const QString& p_strRegistro, vb::Collection& p_colDatos) const
{
    // Emptied before the search, so a record of no known format leaves no values of an earlier one
    // behind.
    p_colDatos.Clear();
    const ClsFormatoPtr f = objBuscarFormato(p_strRegistro);
    return f && f->booObtenerValorCampoTabla(p_strRegistro, p_colDatos);
}

bool clsProcesadorFicheros::booFTO_COL(const QString& p_strRegistro, vb::Collection& p_colDatos) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_COL">(), false,
                    [&] { return booDescomponerRegistroDatos(p_strRegistro, p_colDatos); });
}

// Passes an empty name, which makes the other form recognise the format from the record.
bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_colDatos) const
{
    QString formatoNombre;
    return booFTO_CamposValoresCOL(p_strRegistro, p_colDatos, formatoNombre);
}

bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_colDatos,
                                                    QString& p_strFormato) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_Campos ValoresCOL">(), false, [&] {
        // A name given is trusted for the record and recognition is not tried. An unknown name
        // raises, and the trap answers False.
        const ClsFormatoPtr f = p_strFormato.isEmpty() ? objBuscarFormato(p_strRegistro) : formato(p_strFormato);
        return f && f->booFTO_CamposValoresCOL(p_strRegistro, p_colDatos);
    });
}

bool clsProcesadorFicheros::booFTO_MAO(const QString& p_strRegistro, vb::Collection& p_colMaestro,
                                       QString& p_strFormato) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_MAO">(), false, [&] {
        p_colMaestro.Clear();
        ClsFormatoPtr f;
        // Blanks alone count as no name. The format is then recognised and its name handed back
        // through p_strFormato, which is why the parameter is a reference.
        if (!vb::Trim(p_strFormato).isEmpty()) {
            f = formato(p_strFormato); // the name exactly as passed
        } else {
            f = objBuscarFormato(p_strRegistro);
            if (f)
                p_strFormato = f->strNombre();
        }
        return f && f->booCargar_Maestro(p_strRegistro, p_colMaestro, QStringLiteral("MAO"));
    });
}

bool clsProcesadorFicheros::booFTO_MAC(const QString& p_strRegistro, vb::Collection& p_colMaestro,
                                       QString& p_strFormato) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_MAC">(), false, [&] {
        p_colMaestro.Clear();
        ClsFormatoPtr f;
        // An empty text asks for recognition here, while a name of blanks is looked up as it
        // stands.
        if (!p_strFormato.isEmpty()) {
            f = formato(p_strFormato);
        } else {
            f = objBuscarFormato(p_strRegistro);
            if (f)
                p_strFormato = f->strNombre();
        }
        if (!f)
            return false;
        // One value for each field at most: the collection is made with room for them all at once
        // rather than grown field by field.
        p_colMaestro.Reserve(std::as_const(*f).colCampos().Count()); // read only: the format keeps what it knows
        return f->booCargar_Maestro(p_strRegistro, p_colMaestro, QStringLiteral("MAC"));
    });
}

// The format is recognised from the record each time, and its name is not handed back.
bool clsProcesadorFicheros::booFTO_MAP(const QString& p_strRegistro, vb::Collection& p_colMaestro) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_MAO">(), false, [&] {
        p_colMaestro.Clear();
        const ClsFormatoPtr f = objBuscarFormato(p_strRegistro);
        return f && f->booCargar_Maestro(p_strRegistro, p_colMaestro, QStringLiteral("MAP"));
    });
}

// ---- Building records from value containers ---------------------------------------------------------

QString clsProcesadorFicheros::strConstruir(const QString& p_strTipo, const vb::Collection& p_Datos,
                                            const QString& p_strTipoMa, const vb::ErrorHandler& p_Titulo,
                                            bool p_booConDatos) const
{
    // The name is looked up without outer blanks and in capitals: " ab" searches for "AB".
    const QString nombre = vb::Trim(vb::UCase(p_strTipo));
    // The one caller that passes False is the record of no given values, for which an empty
    // container is normal.
    if (p_booConDatos && p_Datos.Count() == 0) {
        m_componente.MsgBox(QStringLiteral("Intenta generar un registro del tipo '") + nombre +
                                QStringLiteral("' sin datos."),
                            vb::vbInformation, QStringLiteral("Generar Registro"));
        return QString();
    }
    ClsFormatoPtr f;
    // The trap deals with the lookup's error, and the box after it adds which format was asked
    // for.
    if (!vb::Trap(m_componente, p_Titulo, [&] { f = formato(nombre); })) {
        m_componente.MsgBox(QStringLiteral("No se encuentra el formato '") + nombre + QStringLiteral("'."),
                            vb::vbExclamation, QStringLiteral("Generar registro"));
        return QString();
    }
    QString registro;
    bool rechazado = false;
    // The format sets rechazado when it refuses a value but still returns a record, so the flag
    // has to be read as well as the trap's answer.
    if (!vb::Trap(m_componente, p_Titulo, [&] { registro = f->strConstruirRegistro(p_Datos, p_strTipoMa, &rechazado); }))
        return QString();
    // A refused value was shown in its own box; a record carrying its fallback would be wrong data.
    if (rechazado)
        return QString();
    const int32_t longitud = f->lnglongitud();
    // A last check of the whole: a record of 99 characters for a format of 100 is reported and ""
    // returned, so callers get a record of the full length or nothing.
    if (registro.size() != longitud) {
        m_componente.MsgBox(QStringLiteral("El registro del tipo '") + nombre + QStringLiteral("' tiene ") +
                                QString::number(registro.size()) + QStringLiteral(" caracteres y su formato ") +
                                QString::number(longitud) + QStringLiteral("."),
                            vb::vbInformation, QStringLiteral("Generar Registro"));
        return QString();
    }
    return registro;
}

QString clsProcesadorFicheros::strGenerarRegistro(const QString& p_strRegistro, const vb::Collection& p_Datos) const
{
    return strMAC_FTO(p_strRegistro, p_Datos);
}

QString clsProcesadorFicheros::strGenerarRegistroValDefecto(const QString& p_strTipo) const
{
    return strMAVAC_FTO(p_strTipo);
}

// Hands over an empty container and switches off the test for missing data, since no value comes
// from the caller.
QString clsProcesadorFicheros::strMAVAC_FTO(const QString& p_strTipo) const
{
    const vb::Collection vacio;
    return strConstruir(p_strTipo, vacio, QStringLiteral("VAC"), Titulo<u"MAC_FTO">(), false);
}

// This method and the next two share all their steps; they differ in the tag handed to the format
// and in the error title.
QString clsProcesadorFicheros::strMAO_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const
{
    return strConstruir(p_strTipo, p_Datos, QStringLiteral("MAO"), Titulo<u"MAC_FTO">(), true);
}

QString clsProcesadorFicheros::strMAC_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const
{
    return strConstruir(p_strTipo, p_Datos, QStringLiteral("MAC"), Titulo<u"MAC_FTO">(), true);
}

QString clsProcesadorFicheros::strCOL_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const
{
    return strConstruir(p_strTipo, p_Datos, QStringLiteral("COL"), Titulo<u"strCOL_FTO">(), true);
}

// ---- Verifying --------------------------------------------------------------------------------------

bool clsProcesadorFicheros::booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_colErrores,
                                                 bool p_booValidarNum) const
{
    return booFTO_Validar(p_strRegistro, p_colErrores, p_booValidarNum);
}

// With a name, that format verifies the record directly; without one the format is recognised and
// its name handed back. The texts are added to p_colErrores, which is not emptied first.
bool clsProcesadorFicheros::booVerificarRegistro_Extendida(const QString& p_strRegistro, vb::Collection& p_colErrores,
                                                           QString& p_strFormato) const
{
    // The box is titled with the format asked for; the title is made only for a failure, as every
    // record read is verified here.
    const QString formatoPedido = p_strFormato;
    try {
        // The call clears and refills p_strFormato, which is why the name asked for was copied
        // before.
        if (p_strFormato.isEmpty())
            return booFTO_Validar_Extendida(p_strRegistro, p_colErrores, p_strFormato, true);
        // The null stands for the correction report: failures are told as texts and nothing is
        // corrected.
        return formato(p_strFormato)->booVerificarRegistro(p_strRegistro, p_colErrores, nullptr, true);
    } catch (const std::exception& e) {
        vb::ReportError(m_componente,
                        vb::ErrorHandler(QStringLiteral("booVerificarRegistro_Extendida: '") + formatoPedido +
                                         QStringLiteral("'")),
                        e);
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_Validar(const QString& p_strRegistro, vb::Collection& p_colErrores,
                                           bool p_booValidarNum) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_Validar">(), false, [&] {
        // Receives the recognised name, which this method does not hand on.
        QString formatoNombre;
        return booFTO_Validar_Extendida(p_strRegistro, p_colErrores, formatoNombre, p_booValidarNum);
    });
}

bool clsProcesadorFicheros::booFTO_Validar_Extendida(const QString& p_strRegistro, vb::Collection& p_colErrores,
                                                     QString& p_strFormato, bool p_booValidarNum) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_Validar">(), false, [&] {
        // The name is a result here and not a request; it stays empty when no format accepts the
        // record.
        p_strFormato.clear();
        const ClsFormatoPtr f = objBuscarFormato(p_strRegistro);
        if (!f) {
            // A record nobody recognises gives this single text, as no field can be checked
            // without a format.
            p_colErrores.Add(kNoPertenece);
            return false;
        }
        p_strFormato = f->strNombre();
        return f->booVerificarRegistro(p_strRegistro, p_colErrores, nullptr, p_booValidarNum);
    });
}

QString clsProcesadorFicheros::strFormato(const QString& p_strReg) const
{
    try {
        const ClsFormatoPtr f = objBuscarFormato(p_strReg);
        return f ? f->strNombre() : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

// An unknown format or an error gives "", a record that needs no correction comes back unchanged,
// and otherwise the corrected copy does. Warnings are added in the last case alone.
QString clsProcesadorFicheros::strCorregirErroresFormato(const QString& p_strRegistro, const QString& p_strFormato,
                                                         vb::Collection& p_colModificaciones) const
{
    const vb::ErrorHandler& titulo = Titulo<u"strCorregirErroresFormato">();
    ClsFormatoPtr f;
    if (!vb::Trap(m_componente, titulo, [&] { f = formato(p_strFormato); }))
        return QString();
    return vb::Trap(m_componente, titulo, QString(), [&]() -> QString {
        // The report lives for this one record. The verification sends it each failed check and it
        // corrects its copy meanwhile, so the result is ready when the verification returns.
        clsInformeErrores informe(m_componente);
        informe.Inicializar(f->strNombre(), p_strRegistro);
        // The verification needs a place for its texts, but they are dropped: this method tells of
        // changes, not of errors.
        vb::Collection errores;
        f->booVerificarRegistro(p_strRegistro, errores, &informe, true);
        if (informe.lngCorregidos() == 0)
            return p_strRegistro;
        informe.InformeModificaciones(p_colModificaciones);
        return informe.strRegistroCorregido;
    });
}

// Corrects first and then answers for the record as it stands afterwards. A record without
// corrections is verified once; a corrected one is verified again, so the texts and the answer
// describe the new content.
bool clsProcesadorFicheros::booCorregirYVerificarRegistro(QString& p_strRegistro, const QString& p_strFormato,
                                                          vb::Collection& p_colModificaciones,
                                                          vb::Collection& p_colErrores) const
{
    const vb::ErrorHandler& titulo = Titulo<u"strCorregirErroresFormato">();
    ClsFormatoPtr f;
    if (vb::Trap(m_componente, titulo, [&] { f = formato(p_strFormato); })) {
        // The correction's pass verifies the record as it is; when it corrects nothing, its texts and
        // its answer are those of the verification.
        vb::Collection errores;
        bool correcto = false;
        // Stays False for an unknown format, for an error and after a correction; all three lead
        // to the full verification at the end.
        bool verificado = false;
        // The trap's answer is not needed: if an error cuts the block short, verificado is still
        // False.
        vb::Trap(m_componente, titulo, [&] {
            clsInformeErrores informe(m_componente);
            informe.Inicializar(f->strNombre(), p_strRegistro);
            correcto = f->booVerificarRegistro(p_strRegistro, errores, &informe, true);
            // A failure that no default mends, such as a missing obligatory value, also lands
            // here, with correcto False and its texts in errores.
            if (informe.lngCorregidos() == 0) {
                verificado = true;
                return;
            }
            informe.InformeModificaciones(p_colModificaciones);
            // An empty result does not replace the record.
            if (!informe.strRegistroCorregido.isEmpty())
                p_strRegistro = informe.strRegistroCorregido;
        });
        if (verificado) {
            // The texts were gathered apart and are handed over just now. Added directly, those of
            // the uncorrected record would be mixed with those of the second verification.
            for (const QVariant& e : errores)
                p_colErrores.Add(e);
            return correcto;
        }
    }
    // A copy, because the method called takes the name by reference and may change it.
    QString formatoNombre = p_strFormato;
    return booVerificarRegistro_Extendida(p_strRegistro, p_colErrores, formatoNombre);
}

bool clsProcesadorFicheros::booFTO_VerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                                                     const QString& p_strFormato) const
{
    const vb::ErrorHandler& titulo = Titulo<u"FTO_VerificarRegistro">();
    bool correcto = false;
    const bool sinFallo = vb::Trap(m_componente, titulo, [&] {
        ClsFormatoPtr f;
        // A trap of its own keeps a failed lookup from leaving the outer block, so that the text
        // below is still added.
        if (vb::Trap(m_componente, titulo, [&] { f = formato(p_strFormato); }))
            correcto = f->booVerificarRegistro(p_strRegistro, p_Errores, nullptr, true);
        // Added for each False answer: after the texts of failed checks as well as for an unknown
        // format.
        if (!correcto)
            p_Errores.Add(kNoPertenece);
    });
    return sinFallo && correcto;
}

// ---- One field --------------------------------------------------------------------------------------

vb::Currency clsProcesadorFicheros::curFTO_ExtraerCampoDecimal(const QString& p_strRegistro,
                                                               const QString& p_strNombre, const QString& p_strTabla,
                                                               int32_t p_intNumFila) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_ExtraerCampo">(), vb::Currency(), [&]() -> vb::Currency {
        QString texto = vb::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
        // A blank field counts as zero.
        if (texto.isEmpty())
            texto = QStringLiteral("+0.000");
        // The whole text is read before anything is cut off it: "1.2345x" has to raise, and after
        // the cut it would pass as 1.2345.
        curLeerImporte(texto); // a text that is no number raises here
        // Four decimals decide the rounding to three: a half is 0.0005 whatever follows it.
        const qsizetype punto = texto.indexOf(u'.');
        // Keeps the point and four decimals. "1.23446" has five, so it is cut to "1.2344" and
        // gives 1.234; rounded to four first it would be 1.2345 and then 1.235.
        if (punto >= 0 && texto.size() - punto - 1 > 4)
            texto.truncate(punto + 5);
        // A half goes away from zero: 1.2345 gives 1.235 and -1.2345 gives -1.235.
        return vb::RoundHalfAwayFromZero(curLeerImporte(texto), 3);
    });
}


// The typed readers around it all take their text from here. Since errors are trapped here, an
// unknown format or field reaches them as an empty text, which they treat as a blank field.
QString clsProcesadorFicheros::strFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo,
                                                   const QString& p_strTabla, int32_t p_intFila,
                                                   const QString& p_strFormato) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_ExtraerCampo">(), QString(), [&]() -> QString {
        const ClsFormatoPtr f = p_strFormato.isEmpty() ? objBuscarFormato(p_strRegistro) : formato(p_strFormato);
        return f ? f->strExtraerCampo(p_strRegistro, p_strCampo, p_strTabla, p_intFila) : QString();
    });
}

vb::Currency clsProcesadorFicheros::curLeerImporte(const QString& p_strTexto) const
{
    // Takes an optional sign and digits with at most one point: "+12", "12." and ".5" pass, while
    // ".", "1,5", "1e3" and inner blanks do not. It is static so that the pattern is built once.
    static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    // An empty text is zero, which lets the callers pass on a trimmed blank field.
    const QString texto = p_strTexto.isEmpty() ? QStringLiteral("0") : p_strTexto;
    vb::Currency valor;
    // The pattern comes first, so the conversion sees well-formed numbers alone; one it still
    // cannot take raises the same error.
    if (!numero.match(texto).hasMatch() || !vb::Currency::FromText(texto, valor))
        vb::Raise(vb::errTypeMismatch);
    return valor;
}

int32_t clsProcesadorFicheros::lngFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo,
                                                   const QString& p_strTabla, int32_t p_intFila) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_ExtraerCampo">(), 0, [&]() -> int32_t {
        const QString texto = vb::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strCampo, p_strTabla, p_intFila));
        // Read as an amount and then made whole, so a field with a decimal point is accepted; text
        // that is no number raises and the answer is 0.
        return vb::CLng(curLeerImporte(texto).ToDouble());
    });
}

bool clsProcesadorFicheros::booFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo,
                                                const QString& p_strTabla, int32_t p_intFila) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_ExtraerCampo">(), false, [&] {
        const QString texto =
            vb::UCase(vb::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strCampo, p_strTabla, p_intFila)));
        // Accepts both marks that strBOO_FIC_SN and strBOO_FIC_X write for True, in either case;
        // any other content, a blank too, is False.
        return texto == QStringLiteral("X") || texto == QStringLiteral("S");
    });
}

vb::Currency clsProcesadorFicheros::curFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo,
                                                        const QString& p_strTabla, int32_t p_intFila,
                                                        vb::Currency p_curCentesimas) const
{
    return vb::Trap(m_componente, Titulo<u"FTO_ExtraerCampo">(), vb::Currency(), [&]() -> vb::Currency {
        const QString texto = vb::Trim(strFTO_ExtraerCampo(p_strRegistro, p_strCampo, p_strTabla, p_intFila));
        const vb::Currency valor = curLeerImporte(texto);
        // Any value other than zero works as a switch, not as a divisor: the text "12345" then
        // gives 123.45.
        if (p_curCentesimas != vb::Currency() && valor != vb::Currency())
            return valor / 100;
        return valor;
    });
}

bool clsProcesadorFicheros::booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor,
                                                const QString& p_strCampo, const QString& p_strTabla, int32_t p_intFila,
                                                const QString& p_strFormato, bool p_booMensaje) const
{
    QString mensaje;
    return booFTO_AsignarValor(p_strRegistro, p_strValor, p_strCampo, p_strTabla, p_intFila, p_strFormato, p_booMensaje,
                               mensaje);
}

bool clsProcesadorFicheros::booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor,
                                                const QString& p_strCampo, const QString& p_strTabla, int32_t p_intFila,
                                                const QString& p_strFormato, bool p_booMensaje,
                                                QString& p_strMensaje) const
{
    // Cleared before the trap, so a message of an earlier call cannot be taken for one of this.
    p_strMensaje.clear();
    return vb::Trap(m_componente, Titulo<u"FTO_AsignarValor">(), false, [&] {
        // When no name is given and no format accepts the record, the answer is False and the
        // record is left as it was.
        const ClsFormatoPtr f = p_strFormato.isEmpty() ? objBuscarFormato(p_strRegistro) : formato(p_strFormato);
        return f && f->BooAsignarValor(p_strRegistro, p_strValor, p_strCampo, p_strTabla, p_intFila, p_booMensaje,
                                       p_strMensaje);
    });
}

// ---- Listings ---------------------------------------------------------------------------------------

void clsProcesadorFicheros::TratarFicheroDatos(const QString& p_strFichero, vb::Collection& p_colListado) const
{
    // Decodes the file line by line and adds a heading and the values for each record whose type
    // fits the sequence. Errors end the listing, and what was added before stays.
    vb::Trap(m_componente, Titulo<u"Tratamiento Datos">(), [&] {
        p_colListado.Clear();
        QFile fichero(win::NativePath(p_strFichero));
        if (!fichero.open(QIODevice::ReadOnly))
            vb::Raise(vb::errFileNotFound);
        // The whole file is read and converted at once, so memory grows with its size.
        const QString texto = vb::CodePage::FromWindows1252(fichero.readAll());
        fichero.close();
        // Carried from record to record: the sequence check receives it with each new type.
        QString estado = QStringLiteral(" ");
        // Turned off by the first line that cannot be decoded. The rest of the lines are then
        // passed over, with the listing kept up to that point.
        bool listando = true;
        for (QString linea : texto.split(u'\n')) {
            // Splitting at the line feed leaves the CR at the end of the line; as it is removed
            // just when present, both kinds of line end work.
            if (linea.endsWith(u'\r'))
                linea.chop(1);
            if (!listando || vb::Trim(linea).isEmpty())
                continue;
            auto valores = vb::Collection::New();
            if (!booDescomponerRegistroDatos(linea, *valores)) {
                listando = false;
                continue;
            }
            if (valores->Count() == 0)
                continue;
            // The first value decoded is taken as the record's type, so a format must give it
            // first for the sequence check to work.
            const QString tipo = valores->ItemText(1);
            // A record out of sequence is left out, but the listing goes on.
            if (!ModFunction::booSecuenciaRegistros(tipo, estado, m_componente))
                continue;
            // Each record takes four items: a rule, the heading, a rule and the collection of
            // values. Readers of the listing must tell the last, an object, from the texts.
            p_colListado.Add(QString(100, u'-'));
            p_colListado.Add(QStringLiteral("    Formato: ") + tipo);
            p_colListado.Add(QString(100, u'-'));
            p_colListado.Add(vb::ToVariant(valores));
        }
    });
}

bool clsProcesadorFicheros::booFormat_Con_Sin_Tabla(vb::Collection& p_colFormatos) const
{
    // A format that answers False does not end the loop, so the others still add theirs; an error
    // raised does end it.
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Formatos">(), [&] {
        p_colFormatos.Clear();
        for (int i = 1; i <= m_colFormatos.Count(); ++i)
            if (!formatoEn(i)->booExiste_Si_No_Tabla(p_colFormatos))
                correcto = false;
    });
    return sinFallo && correcto;
}

bool clsProcesadorFicheros::booGridCampos_Formato(const QString& p_strFormato, vb::Collection& p_colLista) const
{
    return vb::Trap(m_componente, Titulo<u"Grid Campos">(), false,
                    [&] { return formato(p_strFormato)->booGridCampos(p_colLista); });
}

void clsProcesadorFicheros::ResumenFormatos(vb::Collection& p_colLista) const
{
    p_colLista.Clear();
    // Each format has its own trap inside the call, so one that fails does not keep the rest out
    // of the summary.
    for (int i = 1; i <= m_colFormatos.Count(); ++i)
        booGridCampos_Formato(strNombreFormato(i), p_colLista);
}

bool clsProcesadorFicheros::booLstbox_Maestro_For(const QString& p_strFormato, vb::Collection& p_colMaestro,
                                                  vb::Collection& p_colLista) const
{
    return vb::Trap(m_componente, Titulo<u"Listbox_MAO">(), false,
                    [&] { return formato(p_strFormato)->booLstbox_Maestro_For(p_colMaestro, p_colLista); });
}

// ---- Separated records ------------------------------------------------------------------------------

bool clsProcesadorFicheros::booDescomponerRegistro(const QString& p_strRegistro, vb::Collection& p_Datos,
                                                   const QString& p_strSeparador, int16_t p_intCampos) const
{
    try {
        // The work is trapped there already; this layer turns anything that still comes through
        // into False.
        return booFSP_COL(p_strRegistro, p_Datos, p_strSeparador, p_intCampos);
    } catch (const std::exception&) {
        return false;
    }
}

bool clsProcesadorFicheros::booFSP_COL(const QString& p_strRegistro, vb::Collection& p_Datos,
                                       const QString& p_strSeparador, int16_t p_intCampos) const
{
    // Goes through the record once, gathering characters into valor and closing it at each
    // separator. Tabs and line ends are dropped, and each value is stored without outer blanks.
    return vb::Trap(m_componente, Titulo<u"FSP_COL">(), false, [&] {
        p_Datos.Clear();
        QString valor;
        // Counted in 64 bits: a record may be longer than 32,767 characters.
        const int64_t caracteres = p_strRegistro.size();
        for (int64_t i = 0; i < caracteres; ++i) {
            const QChar c = p_strRegistro[qsizetype(i)];
            // A dropped character compares as an empty text.
            const bool descartado = c == QChar(9) || c == QChar(10) || c == QChar(13);
            const QString caracter = descartado ? QString() : QString(c);
            // The comparison is with a single character, so a longer separator never matches and
            // the record comes out as one value. With an empty separator the dropped characters
            // are what separates.
            if (caracter == p_strSeparador) {
                p_Datos.Add(vb::Trim(valor));
                valor.clear();
            } else {
                valor += caracter;
            }
        }
        // The last value has no separator behind it. "A;B" and "A;B;" both give two values,
        // whereas the gap in "A;;B" is kept as an empty one.
        if (!valor.isEmpty())
            p_Datos.Add(vb::Trim(valor));
        // Fills up with empty texts: "A;B" with 4 fields asked for gives A, B and two empties.
        // Values beyond the number asked for are kept, and 0 or less asks for no filling.
        while (p_intCampos > 0 && p_Datos.Count() < p_intCampos)
            p_Datos.Add(QString());
        return true;
    });
}

// ---- Format listings, printouts and files -------------------------------------------------------------

bool clsProcesadorFicheros::booObtenerInforme(const QString& p_strFormato, vb::Collection& p_Lineas) const
{
    return vb::Trap(m_componente, Titulo<u"Obtener informe">(), false, [&] {
        const QString nombre = vb::Trim(vb::UCase(p_strFormato));
        p_Lineas.Clear();
        for (int i = 1; i <= m_colFormatos.Count(); ++i) {
            const ClsFormatoPtr f = formatoEn(i);
            // An empty name takes every format. A name that matches none gives True with no lines,
            // so callers cannot learn from the answer that it is unknown.
            if (nombre.isEmpty() || vb::Trim(vb::UCase(f->strNombre())) == nombre)
                f->ObtenerInforme(p_Lineas);
        }
        return true;
    });
}

bool clsProcesadorFicheros::booFormato_A_Impresora(const QString& p_strFormato) const
{
    if (p_strFormato.isEmpty()) {
        // One printout a format; a failed one does not stop the others.
        bool correcto = true;
        QStringList nombres;
        // The names are gathered first, and failing to get them ends the printing before anything
        // is sent.
        if (!vb::Trap(m_componente, Titulo<u"Impresión de Formatos">(), [&] {
                for (int i = 1; i <= m_colFormatos.Count(); ++i)
                    nombres << formatoEn(i)->strNombre();
            }))
            return false;
        // Calls this same method once a name. A format without name has to be passed over, because
        // an empty text would start the printing of all formats again.
        for (const QString& nombre : nombres)
            if (!nombre.isEmpty() && !booFormato_A_Impresora(nombre))
                correcto = false;
        return correcto;
    }
    return vb::Trap(m_componente, Titulo<u"Impresión de Formatos">(), false, [&] {
        vb::Collection lineas;
        if (!booObtenerInforme(p_strFormato, lineas))
            return false;
        // The True ends the document, so each format is a printout of its own.
        return booGenerarImpreso(lineas, true);
    });
}

bool clsProcesadorFicheros::booFormato_A_Fichero(const QString& p_strFormato, const QString& p_strFichero) const
{
    return vb::Trap(m_componente, Titulo<u"Fichero de Formatos">(), false, [&] {
        vb::Collection lineas;
        if (!booObtenerInforme(p_strFormato, lineas))
            return false;
        return booGenerarFichero(p_strFichero, lineas);
    });
}

bool clsProcesadorFicheros::booGenerarImpreso(const vb::Collection& p_Datos, bool p_booFinalizarImpreso) const
{
    try {
        return booCOL_IMP(p_Datos, p_booFinalizarImpreso);
    } catch (const std::exception&) {
        return false;
    }
}

bool clsProcesadorFicheros::booCOL_IMP(const vb::Collection& p_Datos, bool p_booFinalizarImpreso) const
{
    const vb::ErrorHandler& titulo = Titulo<u"COL_IMP">();
    LinePrinter* impresora = nullptr;
    // Without a printer there is nothing to try line by line, so this failure ends the method at
    // once.
    if (!vb::Trap(m_componente, titulo, [&] { impresora = &CurrentLinePrinter(); }))
        return false;
    bool correcto = true;
    const int64_t lineas = p_Datos.Count();
    for (int64_t i = 1; i <= lineas; ++i) {
        // Each line has its own trap: one that fails makes the answer False, but the lines after
        // it are still printed.
        if (!vb::Trap(m_componente, titulo, [&] { impresora->PrintLine(strTextoValor(p_Datos.Item(int(i))), 8); }))
            correcto = false;
    }
    // Tried even after failed lines, so that what was printed is closed off. When it is not asked
    // for, the document is left open.
    if (p_booFinalizarImpreso && !vb::Trap(m_componente, titulo, [&] { impresora->EndDocument(); }))
        correcto = false;
    return correcto;
}

bool clsProcesadorFicheros::booGenerarFichero(const QString& p_strFichero, const vb::Collection& p_Datos) const
{
    try {
        // The False keeps the line break after the last line too.
        return booCOL_FTX(p_strFichero, p_Datos, false);
    } catch (const std::exception&) {
        return false;
    }
}

bool clsProcesadorFicheros::booCOL_FTX(const QString& p_strFichero, const vb::Collection& p_Datos,
                                       bool p_booSinSaltoL) const
{
    const vb::ErrorHandler& titulo = Titulo<u"COL_FXT">();
    // Shared by opening, writing and flushing, so that all three report the same error with the
    // path.
    const auto fallaAcceso = [&] {
        vb::Raise(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + p_strFichero, QString());
    };
    QFile fichero(win::NativePath(p_strFichero));
    // Opening already empties an existing file, so a later failure does not leave its old content.
    // An empty path is refused before it is tried.
    if (!vb::Trap(m_componente, titulo, [&] {
            if (p_strFichero.isEmpty() || !fichero.open(QIODevice::WriteOnly | QIODevice::Truncate))
                fallaAcceso();
        }))
        return false;
    bool correcto = true;
    const QByteArray salto("\r\n");
    // The lines go out in blocks of one buffer, kept from block to block.
    constexpr qsizetype kBloque = 1 << 16;
    QByteArray bloque;
    // The room above the block size is for the line that crosses the limit, as the block is
    // written after that line has been added.
    bloque.reserve(kBloque + 1024);
    const auto volcar = [&] {
        if (fichero.write(bloque) != bloque.size())
            fallaAcceso();
        // Setting the size to 0 keeps the reserved memory for the next block, which clear() would
        // give back.
        bloque.resize(0);
    };
    const int64_t lineas = p_Datos.Count();
    for (int64_t i = 1; i <= lineas; ++i) {
        // A line that cannot be converted or written makes the answer False without stopping the
        // others.
        if (!vb::Trap(m_componente, titulo, [&] {
                bloque += vb::CodePage::ToWindows1252(strTextoValor(p_Datos.Item(int(i))));
                // p_booSinSaltoL affects just the last line: with three lines, the first two get
                // their break in any case.
                if (i < lineas || !p_booSinSaltoL)
                    bloque += salto;
                if (bloque.size() >= kBloque)
                    volcar();
            }))
            correcto = false;
    }
    // Writes what is left below a full block. Without it a short listing, which never fills one,
    // would leave the file empty. Flushing inside the trap lets a late write failure reach the
    // answer.
    if (!vb::Trap(m_componente, titulo, [&] {
            volcar();
            if (!fichero.flush())
                fallaAcceso();
            fichero.close();
        }))
        correcto = false;
    return correcto;
}

void clsProcesadorFicheros::ListaTiposDeCampo(vb::Collection& p_Col) const
{
    // The field is a temporary one, made just to be asked for its list of types; an error is
    // ignored without a box.
    vb::IgnoreErrors([&] { ClsCampo(m_componente).ObtenerListaTipos(p_Col); });
}

void clsProcesadorFicheros::ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_Datos) const
{
    // An unknown format raises in the lookup, before p_Datos is touched.
    vb::Trap(m_componente, Titulo<u"Obtener Datos Formato">(),
             [&] { formato(p_strFormato)->ObtenerDatosFormato(p_Datos); });
}

} // namespace DKLIB_VURU
