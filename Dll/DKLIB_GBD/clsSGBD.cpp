/*
 * Opens databases, runs statements and turns records into collections of texts, with the database
 * handed in by the caller on each call. A read builds or receives its SQL, opens it through
 * booConsulta and walks the record set forward once, closing it both at the normal end and after a
 * failure. Exceptions in reads and in the design check are caught by vb::Trap and become a
 * fallback result; opening and executing catch their own, because their boxes depend on the
 * caller's flags. Besides its component, an instance keeps only the error number of the last
 * booEjecutarSQL, so booClaveDuplicada must be asked before the next statement runs.
 */
#include "DKLIB_GBD/clsSGBD.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace DKLIB_GBD {

namespace {

const QString kTituloBaseDatos = QStringLiteral("Base de Datos");
const QString kTituloDiseño = QStringLiteral("Comprobación del diseño de la Base de Datos");

// Only a vb::RuntimeError carries a number that can be compared with the duplicate-key one; any
// other exception gets the general errReserved.
int NumeroError(const std::exception& e)
{
    if (auto* r = dynamic_cast<const vb::RuntimeError*>(&e))
        return r->Number();
    return dao::errReserved;
}

// The box of a failed read of rows, which closes the record set left open.
vb::ErrorHandler ManejadorLectura(dao::RecordsetPtr& rst)
{
    // The handler holds a reference to the caller's pointer, so that pointer must be declared
    // before the handler and outlive it.
    return vb::ErrorHandler(QStringLiteral("booRecuperarDatos"), vb::vbInformation, false,
                            [&rst](const std::exception&) {
                                // The pointer is still null when the failure came before the
                                // record set was opened, or when booConsulta reset it.
                                if (rst)
                                    rst->Close();
                            });
}

// A name written in SQL form, "[NAME]", is looked up as the name inside the brackets.
QString SinCorchetes(const QString& nombre)
{
    // "[Clientes]" gives "Clientes" and "[]" gives the empty text; a lone "[" is too short to be a
    // pair and stays as it is. One pair is taken off, so "[[A]]" gives "[A]".
    if (nombre.size() >= 2 && nombre.startsWith(u'[') && nombre.endsWith(u']'))
        return nombre.mid(1, nombre.size() - 2);
    return nombre;
}

// Turns a null database into a run-time error that the caller's Trap can report, instead of a call
// through a null pointer. It has to run inside the Trap.
void ExigirBaseDatos(const dao::DatabasePtr& dtb)
{
    if (!dtb)
        vb::Raise(vb::errObjectRequired);
}

} // namespace

clsSGBD::clsSGBD(const vb::Componente& componente) : m_componente(componente) {}

dao::DBEngine& clsSGBD::MotorDAO(const QString& familia)
{
    // The map is shared by all instances and nothing is taken out of it, so a returned engine
    // stays valid while the program runs and instances of the same family work on the same engine.
    static std::map<QString, std::unique_ptr<dao::DBEngine>> motores;
    std::unique_ptr<dao::DBEngine>& motor = motores[familia];
    if (!motor)
        motor = std::make_unique<dao::DBEngine>();
    return *motor;
}

int clsSGBD::MsgBox(const QString& texto, int estilo, const QString& titulo) const
{
    return m_componente.MsgBox(texto, estilo, titulo);
}

bool clsSGBD::booClaveDuplicada() const
{
    return lngUltimoError == dao::errDuplicateKey;
}

QString clsSGBD::strTextoValor(const QVariant& p_varValor)
{
    // An invalid QVariant and a VB Null are two different states, and both have to become the
    // empty text before CStr is reached.
    if (!p_varValor.isValid() || vb::IsNull(p_varValor))
        return QString();
    return vb::CStr(p_varValor);
}

// ---- Statements ------------------------------------------------------------------------------

QString clsSGBD::strEntreCorchetes(const QString& p_strNombre)
{
    // Only the closing bracket is refused: "A[B" is accepted and gives "[A[B]".
    if (p_strNombre.contains(u']'))
        vb::Raise(vb::errInvalidCall,
                  QStringLiteral("El nombre '") + p_strNombre +
                      QStringLiteral("' no puede escribirse entre corchetes."),
                  QString());
    return u'[' + p_strNombre + u']';
}

// The empty text is also the right result for an empty collection, so failure is told through
// p_booError alone. The flag is set but not cleared here: the caller starts it at false and can
// share it between several lists.
QString clsSGBD::strListaCampos(const vb::Collection& p_Campos, bool& p_booError) const
{
    const vb::ErrorHandler manejador(QStringLiteral("Lista Campos"), vb::vbInformation, false,
                                     [&](const std::exception&) { p_booError = true; });
    return vb::Trap(m_componente, manejador, QString(), [&] {
        QStringList nombres;
        for (const QVariant& campo : p_Campos)
            nombres << strEntreCorchetes(vb::CStr(campo));
        return nombres.join(u',');
    });
}

QString clsSGBD::strConstruirSELECT(const vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                                    const QString& p_strWhere, const vb::Collection& p_CamposOrdenacion) const
{
    return vb::Trap(m_componente, QStringLiteral("Construir SELECT"), QString(), [&] {
        // One flag serves the three lists. It is looked at after all of them are built, so each
        // list that fails has shown its own box by then.
        bool error = false;
        const QString campos = strListaCampos(p_Campos, error);
        const QString tablas = strListaCampos(p_Tablas, error);
        const QString orden = strListaCampos(p_CamposOrdenacion, error);
        // A list that could not be built would give another statement than the one asked for.
        if (error)
            return QString();
        // The condition goes in as written, without the word WHERE, which is added here. A
        // condition of blanks counts as none.
        const QString where = vb::Trim(p_strWhere).isEmpty() ? QString() : QStringLiteral("WHERE ") + p_strWhere;
        const QString orderBy = p_CamposOrdenacion.IsEmpty() ? QString() : QStringLiteral("ORDER BY ") + orden;
        // DISTINCT merges records that agree in all the fields asked for, so the rows can be fewer
        // than the records. Several tables come out as "FROM [T1],[T2]", which leaves the join to
        // the condition. Without condition and order the text ends in two blanks, which Trim
        // removes.
        return vb::Trim(QStringLiteral("SELECT DISTINCT ") + campos + u' ' + QStringLiteral("FROM ") + tablas + u' ' +
                        where + u' ' + orderBy);
    });
}

// ---- Reading rows ----------------------------------------------------------------------------

bool clsSGBD::booConsulta(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, dao::RecordsetPtr& p_Rst) const
{
    return booConsulta(p_Dtb, p_strSQL, QVariantList(), p_Rst);
}

bool clsSGBD::booConsulta(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, const QVariantList& p_Valores,
                          dao::RecordsetPtr& p_Rst) const
{
    // A failed query leaves p_Rst null, so a caller's handler has nothing to close. After a
    // success the caller owns the closing.
    const vb::ErrorHandler manejador(QStringLiteral("Consulta SQL"), vb::vbInformation, false,
                                     [&](const std::exception&) { p_Rst.reset(); });
    return vb::Trap(m_componente, manejador, false, [&] {
        ExigirBaseDatos(p_Dtb);
        // Forward-only means that a record cannot be visited again after MoveNext; the readers
        // below take what they need from each one before moving on.
        p_Rst = p_Dtb->OpenRecordset(p_strSQL, p_Valores, dao::dbOpenSnapshot, dao::dbReadOnly + dao::dbForwardOnly);
        return true;
    });
}

bool clsSGBD::booObtenerValores_Extendida(const dao::Recordset& p_Rst, const vb::Collection& p_Campos,
                                          vb::Collection& p_Valores, bool p_booIndexar) const
{
    // Declared outside the try so that the catch can still name the field that failed.
    QString nombre;
    try {
        for (const QVariant& campo : p_Campos) {
            nombre = vb::CStr(campo);
            // Fields are looked up by name, so the order of the texts is that of p_Campos, not
            // that of the record set. After a failure p_Valores keeps the texts read before it.
            const QString texto = vb::Trim(strTextoValor(p_Rst.Value(nombre)));
            p_Valores.Add(texto, p_booIndexar ? nombre : QString());
        }
        return true;
    } catch (const std::exception& e) {
        // Titled with the field being read, known only once it failed.
        vb::ReportError(m_componente, QStringLiteral("booObtenerValores '") + nombre + u'\'', e);
        return false;
    }
}

bool clsSGBD::booObtenerValores(const dao::Recordset& p_Rst, const vb::Collection& p_Campos,
                                vb::Collection& p_Valores) const
{
    return booObtenerValores_Extendida(p_Rst, p_Campos, p_Valores, false);
}

// p_Campos is both input and output: when it comes in empty, the names found stay in it for the
// caller. A failure part way through gives false but leaves in p_Datos the rows already added, so
// the result has to be checked before the rows are used.
bool clsSGBD::booRecuperarDatos_Extendida(const dao::DatabasePtr& p_Dtb, vb::Collection& p_Campos,
                                          const vb::Collection& p_Tablas, const QString& p_strWhere,
                                          const vb::Collection& p_CamposOrdenacion, vb::Collection& p_Datos,
                                          const QString& p_strSQL, bool p_booIndexar, const QVariantList& p_Valores)
{
    dao::RecordsetPtr rst;
    const vb::ErrorHandler manejador = ManejadorLectura(rst);
    return vb::Trap(m_componente, manejador, false, [&] {
        p_Datos.Clear();
        const QString sql =
            p_strSQL.isEmpty() ? strConstruirSELECT(p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion) : p_strSQL;
        // An empty statement means that strConstruirSELECT failed and has already shown its box,
        // so nothing more is reported here.
        if (sql.isEmpty())
            return false;
        if (!booConsulta(p_Dtb, sql, p_Valores, rst))
            return false;
        bool correcto = true;
        while (!rst->Eof()) {
            // Runs within the loop, so the names are filled in at the first record; a query
            // without records leaves an empty p_Campos empty.
            if (p_Campos.IsEmpty()) {
                for (const dao::Field& f : rst->Fields())
                    p_Campos.Add(f.Name);
            }
            vb::CollectionPtr fila = vb::Collection::New();
            fila->Reserve(p_Campos.Count());
            if (!booObtenerValores_Extendida(*rst, p_Campos, *fila, p_booIndexar)) {
                // The field's error has been reported already. The loop is left with break, not
                // return, so that the record set is closed below, and the incomplete row is
                // dropped.
                correcto = false;
                break;
            }
            p_Datos.Add(vb::ToVariant(std::move(fila)));
            rst->MoveNext();
        }
        rst->Close();
        return correcto;
    });
}

// Because the one row is cleared and refilled, p_Fila must copy whatever it wants to keep after it
// returns.
bool clsSGBD::booRecorrerDatosSQL(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, bool p_booIndexar,
                                  const std::function<void(const vb::Collection&)>& p_Fila)
{
    dao::RecordsetPtr rst;
    const vb::ErrorHandler manejador = ManejadorLectura(rst);
    return vb::Trap(m_componente, manejador, false, [&] {
        if (!booConsulta(p_Dtb, p_strSQL, rst))
            return false;
        // Each field is read at the position its name gives, found once rather than at every record.
        QStringList nombres;
        std::vector<int> posiciones;
        for (const dao::Field& f : rst->Fields()) {
            nombres << f.Name;
            posiciones.push_back(rst->FieldIndex(f.Name));
        }
        vb::Collection fila;
        fila.Reserve(int(nombres.size()));
        bool correcto = true;
        while (!rst->Eof()) {
            fila.Clear();
            // Lives outside the try so that the catch can find the name of the failing field.
            qsizetype k = 0;
            try {
                for (k = 0; k < nombres.size(); ++k)
                    fila.Add(QVariant(vb::Trim(strTextoValor(rst->Value(posiciones[size_t(k)])))),
                             p_booIndexar ? nombres[k] : QString());
            } catch (const std::exception& e) {
                // As booObtenerValores_Extendida reports it.
                vb::ReportError(m_componente, QStringLiteral("booObtenerValores '") + nombres[k] + u'\'', e);
                correcto = false;
                break;
            }
            // Called outside the inner try: an exception thrown by p_Fila is not blamed on a field
            // but goes to the outer Trap, which closes the record set and gives false.
            p_Fila(fila);
            rst->MoveNext();
        }
        rst->Close();
        return correcto;
    });
}

bool clsSGBD::booRecuperarDatos(const dao::DatabasePtr& p_Dtb, vb::Collection& p_Campos, const vb::Collection& p_Tablas,
                                const QString& p_strWhere, const vb::Collection& p_CamposOrdenacion,
                                vb::Collection& p_Datos, const QString& p_strSQL)
{
    return booRecuperarDatos_Extendida(p_Dtb, p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion, p_Datos, p_strSQL,
                                       false);
}

// The result is emptied even when the query then fails, and rows added before a failure stay in
// it. Parameters must be set before the record set is opened, since the query runs with the values
// it holds then.
bool clsSGBD::booObtenerDatosQuery(const dao::DatabasePtr& p_Dtb, const QString& p_strNombreQuery,
                                   const vb::Collection& p_colParametros, vb::Collection& p_colResultado) const
{
    dao::QueryDefPtr consulta;
    dao::RecordsetPtr rst;
    p_colResultado.Clear();
    const vb::ErrorHandler manejador(QStringLiteral("booObtenerDatosQuery"), vb::vbInformation, false,
                                     [&](const std::exception&) {
                                         // The record set came from the query, so it is closed
                                         // first. Either pointer may still be null, depending on
                                         // how far the work got.
                                         if (rst)
                                             rst->Close();
                                         if (consulta)
                                             consulta->Close();
                                     });
    return vb::Trap(m_componente, manejador, false, [&] {
        ExigirBaseDatos(p_Dtb);
        consulta = p_Dtb->QueryDef(p_strNombreQuery);
        for (const QVariant& v : p_colParametros) {
            const vb::CollectionPtr parametro = vb::ToCollection(v);
            if (!parametro)
                vb::Raise(vb::errTypeMismatch);
            // The value is passed on as the variant it is, not as text, unlike the rows that come
            // back.
            consulta->SetParameter(parametro->ItemText(QStringLiteral("PARAMETRO")),
                                   parametro->Item(QStringLiteral("VALOR")));
        }
        rst = consulta->OpenRecordset(dao::dbOpenSnapshot, dao::dbReadOnly + dao::dbForwardOnly);
        while (!rst->Eof()) {
            vb::CollectionPtr fila = vb::Collection::New();
            fila->Reserve(rst->FieldCount());
            for (int i = 0; i < rst->FieldCount(); ++i)
                fila->Add(strTextoValor(rst->Value(i)), rst->Fields()[i].Name);
            p_colResultado.Add(vb::ToVariant(std::move(fila)));
            rst->MoveNext();
        }
        rst->Close();
        consulta->Close();
        return true;
    });
}

// ---- Opening and executing -------------------------------------------------------------------

bool clsSGBD::booAbrirBaseDatos(dao::DatabasePtr& p_Dtb, const QString& p_strNombre, bool p_booExclusiva,
                                bool p_booSoloLectura, bool p_booSinMensajes) const
{
    // Repeats until the database opens or the user gives up. With p_booSinMensajes the first
    // failure ends it without a box.
    for (;;) {
        try {
            p_Dtb = Motor().OpenDatabase(p_strNombre, p_booExclusiva, p_booSoloLectura);
            return true;
        } catch (const std::exception& e) {
            // The failed call assigned nothing, so without this p_Dtb would go on holding whatever
            // database it had before and look open.
            p_Dtb.reset();
            if (p_booSinMensajes)
                return false;
            if (MsgBox(vb::ErrDescription(e), vb::vbExclamation + vb::vbRetryCancel, kTituloBaseDatos) != vb::vbRetry)
                return false;
        }
    }
}

bool clsSGBD::booEjecutarSQL(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, bool p_booMensajeError,
                             bool p_booMensajeSiDuplicado)
{
    return booEjecutarSQL(p_Dtb, p_strSQL, QVariantList(), p_booMensajeError, p_booMensajeSiDuplicado);
}

bool clsSGBD::booEjecutarSQL(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, const QVariantList& p_Valores,
                             bool p_booMensajeError, bool p_booMensajeSiDuplicado)
{
    // Cleared before anything else, so an earlier duplicate key cannot be taken for the result of
    // this call, not even when there is no database and it returns false without a box.
    lngUltimoError = 0;
    if (!p_Dtb)
        return false;
    try {
        // With dbFailOnError a statement that fails on one record undoes the changes it made to
        // the others.
        if (p_Valores.isEmpty())
            p_Dtb->Execute(p_strSQL, dao::dbFailOnError);
        else
            p_Dtb->Execute(p_strSQL, p_Valores, dao::dbFailOnError);
        return true;
    } catch (const std::exception& e) {
        lngUltimoError = NumeroError(e);
        // With p_booMensajeError true and p_booMensajeSiDuplicado false, error 3022 gives no box
        // and the caller learns of it from booClaveDuplicada, while any other error is shown. With
        // p_booMensajeError false nothing is shown, whatever the other flag says. The box holds
        // the statement with its "?" marks, not the bound values.
        if (p_booMensajeError && (p_booMensajeSiDuplicado || lngUltimoError != dao::errDuplicateKey))
            MsgBox(vb::ErrDescription(e) + QStringLiteral("\r\n\r\n") + p_strSQL, vb::vbCritical + vb::vbOKOnly,
                   QStringLiteral("Error de grabación en Base de Datos "));
        return false;
    }
}

// ---- Design check ----------------------------------------------------------------------------

bool clsSGBD::booComprobarTabla(const dao::DatabasePtr& p_Dtb, const vb::Collection& p_Tabla) const
{
    const QString nombre = SinCorchetes(p_Tabla.ItemText(QStringLiteral("TABLA")));
    const vb::CollectionPtr campos = p_Tabla.ItemCollection(QStringLiteral("CAMPOS"));
    if (!campos)
        vb::Raise(vb::errTypeMismatch);

    QList<dao::Field> columnas;
    QString clase;
    // A table is looked for first and a stored query only when there is none, so either can
    // satisfy a design item. Their columns are then checked in the same way.
    if (const std::optional<dao::TableDef> tabla = p_Dtb->FindTableDef(nombre)) {
        columnas = tabla->Fields;
        clase = QStringLiteral("Tabla");
    } else if (const dao::QueryDefPtr consulta = p_Dtb->FindQueryDef(nombre)) {
        columnas = consulta->Fields();
        clase = QStringLiteral("consulta");
    } else {
        MsgBox(QStringLiteral("No existe la tabla ni la consulta '") + nombre +
                   QStringLiteral("' en la base de datos."),
               vb::vbExclamation, kTituloDiseño);
        return false;
    }
    // Each name is taken from the front and removed before it is checked, and the first missing
    // one ends the check with a single box. An item with no fields passes once its table or query
    // exists.
    while (!campos->IsEmpty()) {
        const QString campo = SinCorchetes(campos->ItemText(1));
        campos->Remove(1);
        if (dao::IndexOfField(columnas, campo) < 0) {
            MsgBox(QStringLiteral("No existe el campo '") + campo + QStringLiteral("' en la ") + clase +
                       QStringLiteral(" '") + nombre + QStringLiteral("' de la base de datos."),
                   vb::vbExclamation, kTituloDiseño);
            return false;
        }
    }
    return true;
}

bool clsSGBD::booValidarDiseñoBaseDatos(const dao::DatabasePtr& p_Dtb, vb::Collection& p_Diseño) const
{
    return vb::Trap(m_componente, QStringLiteral("Validación del diseño de la base de datos"), false, [&] {
        ExigirBaseDatos(p_Dtb);
        // An empty design is valid. The item is fetched before it is removed, since removal shifts
        // the next one to position 1. When the check fails, p_Diseño still holds the items after
        // the failing one, so a second check needs a newly built list.
        while (!p_Diseño.IsEmpty()) {
            const vb::CollectionPtr tabla = p_Diseño.ItemCollection(1);
            p_Diseño.Remove(1);
            if (!tabla)
                vb::Raise(vb::errTypeMismatch);
            if (!booComprobarTabla(p_Dtb, *tabla))
                return false;
        }
        return true;
    });
}

} // namespace DKLIB_GBD
