/*
 * Keeps import marks as rows of one database table and exports them to a text file. Each
 * identifier passes through Normalizar before it is bound or written, so marks that are set,
 * deleted, looked up and exported follow one spelling. Changes go through booEjecutar, which turns
 * an error into False without a message, while errors that reach the public methods are shown by
 * Informar and also end in False. The other operations need the table, so booComprobarBD has to
 * have succeeded on the database first.
 */
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"

#include "vb/CodePage.h"
#include "vb/Conversions.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"
#include "win/ProfileIni.h"

#include <QFile>

namespace DKLIB_GIMP {

namespace {

// Kept in upper case because booComprobarBD compares it with upper-cased table names. The SQL
// statements spell the name out themselves, so a new name must be changed there too.
const QString kTabla = QStringLiteral("MARCAS_IMPORTACION");

void Informar(const std::exception& e, const QString& titulo)
{
    // A runtime error carries its text in Description; any other exception only has what(), which
    // is read as UTF-8.
    const auto* error = dynamic_cast<const vb::RuntimeError*>(&e);
    vb::MsgBox(error ? error->Description() : QString::fromUtf8(e.what()), vb::vbCritical, titulo);
}

QString Normalizar(const QString& identificador)
{
    // For example " ab12 " becomes "AB12", and a text of spaces becomes empty, which the callers
    // test for before they touch the table.
    return vb::UCase(vb::Trim(identificador));
}

} // namespace

bool clsGestorMarImpQJ::booEjecutar(dao::DatabasePtr& p_Dtb, const QString& p_strSQL, const QVariantList& p_Valores)
{
    try {
        // With dbFailOnError the engine raises an error when the statement cannot be carried out
        // in full, and that error is what becomes False here.
        p_Dtb->Execute(p_strSQL, p_Valores, dao::dbFailOnError);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Raises instead of returning a result, so the handler in booGenerarFicheroMarcas reports the
// failure and gives False.
void clsGestorMarImpQJ::EscribirINI(const QString& p_strFichero, const QString& p_strSeccion, const QString& p_strClave,
                                    const QString& p_strValor)
{
    // The print module finds the marks only through this key: a write that fails is an error.
    if (!win::WriteProfileString(p_strFichero, p_strSeccion, p_strClave, p_strValor))
        vb::Raise(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + p_strFichero, QString());
}

bool clsGestorMarImpQJ::booMarcar(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb)
{
    try {
        const QString id = Normalizar(p_strIdentificador);
        if (id.isEmpty())
            return true;
        // Deleting first is what keeps one row per identifier. Deleting nothing is no error, so a
        // new identifier goes straight on to the insert.
        if (!booEjecutar(p_Dtb, QStringLiteral("DELETE FROM [MARCAS_IMPORTACION] WHERE [IDENTIFICADOR] = ?"), {id}))
            return false;
        return booEjecutar(p_Dtb, QStringLiteral("INSERT INTO [MARCAS_IMPORTACION] ([IDENTIFICADOR]) VALUES (?)"),
                           {id});
    } catch (const std::exception& e) {
        Informar(e, QStringLiteral("booMarcar"));
    }
    return false;
}

bool clsGestorMarImpQJ::booDesMarcar(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb)
{
    // The other overload takes its flag by reference and so needs a variable; False selects the
    // exact match.
    bool todos = false;
    return booDesMarcar(p_strIdentificador, p_Dtb, todos);
}

bool clsGestorMarImpQJ::booDesMarcar(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb,
                                     bool& p_booTodosLosQueComiencenPor)
{
    try {
        const QString id = Normalizar(p_strIdentificador);
        // This test matters most for the prefix form: an empty prefix has length 0 and would match
        // every row that holds an identifier.
        if (id.isEmpty())
            return true;
        // The prefix is compared as text of its own length, so "%" and "_" match only themselves.
        if (p_booTodosLosQueComiencenPor)
            return booEjecutar(p_Dtb,
                               QStringLiteral("DELETE FROM [MARCAS_IMPORTACION] WHERE Left([IDENTIFICADOR], ?) = ?"),
                               {qint32(id.size()), id});
        return booEjecutar(p_Dtb, QStringLiteral("DELETE FROM [MARCAS_IMPORTACION] WHERE [IDENTIFICADOR] = ?"), {id});
    } catch (const std::exception& e) {
        Informar(e, QStringLiteral("booDesMarcar"));
    }
    return false;
}

bool clsGestorMarImpQJ::booMarcado(const QString& p_strIdentificador, dao::DatabasePtr& p_Dtb)
{
    // Stays False when the query fails, so after an error box the result does not tell whether the
    // mark exists.
    bool marcado = false;
    try {
        const QString id = Normalizar(p_strIdentificador);
        if (id.isEmpty())
            return false;
        dao::RecordsetPtr rs =
            p_Dtb->OpenRecordset(QStringLiteral("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION] WHERE "
                                                "[IDENTIFICADOR] = ?"),
                                 {id}, dao::dbOpenForwardOnly, dao::dbReadOnly);
        marcado = !rs->Eof();
        rs->Close();
    } catch (const std::exception& e) {
        Informar(e, QStringLiteral("booMarcado"));
    }
    return marcado;
}

bool clsGestorMarImpQJ::booComprobarBD(dao::DatabasePtr& p_Dtb)
{
    try {
        bool existe = false;
        for (const dao::TableDef& t : p_Dtb->TableDefs()) {
            if (vb::UCase(vb::Trim(t.Name)) != kTabla)
                continue;
            existe = true;
            // Finding the column is enough to accept the table; its type and length are not looked
            // at.
            for (const dao::Field& f : t.Fields)
                if (vb::UCase(vb::Trim(f.Name)) == QLatin1String("IDENTIFICADOR"))
                    return true;
            // Leaving the loop here with existe set means that the table is there but lacks the
            // column.
            break;
        }
        // Dropping the table loses its rows, so the user decides; any answer but Yes leaves it as
        // it is and gives False.
        if (existe) {
            if (vb::MsgBox(QStringLiteral("Ya existe la tabla '") + kTabla + QStringLiteral("' ¿Desea eliminarla?"),
                           vb::vbYesNo | vb::vbQuestion, QStringLiteral("booComprobarBD")) != vb::vbYes)
                return false;
            if (!booEjecutar(p_Dtb, QStringLiteral("DROP TABLE [MARCAS_IMPORTACION]"))) {
                vb::MsgBox(QStringLiteral("No se pudo eliminar la tabla existente '") + kTabla + QStringLiteral("'."),
                           vb::vbCritical, QStringLiteral("booComprobarBD"));
                return false;
            }
        }
        // Reached when the table was missing or has just been dropped. The column takes up to 50
        // characters and has no unique index, so single rows depend on the delete in booMarcar.
        if (!booEjecutar(p_Dtb, QStringLiteral("CREATE TABLE [MARCAS_IMPORTACION] ([IDENTIFICADOR] TEXT(50))"))) {
            vb::MsgBox(QStringLiteral("No se pudo crear la tabla de marcas de importación."), vb::vbCritical,
                       QStringLiteral("booComprobarBD"));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Informar(e, QStringLiteral("booComprobarBD"));
    }
    return false;
}

bool clsGestorMarImpQJ::booGenerarFicheroMarcas(dao::DatabasePtr& p_Dtb, const QString& p_strFicheroMarcas,
                                                const QString& p_strFicheroParametros)
{
    try {
        dao::RecordsetPtr rs = p_Dtb->OpenRecordset(
            QStringLiteral("SELECT [IDENTIFICADOR] FROM [MARCAS_IMPORTACION] ORDER BY [IDENTIFICADOR]"),
            dao::dbOpenForwardOnly, dao::dbReadOnly);
        // The whole text is gathered in memory before the file is opened, so a failing query
        // leaves an existing marks file unchanged.
        QByteArray contenido;
        while (!rs->Eof()) {
            const QVariant valor = rs->Value(0);
            // Null and blank rows are left out, so the file gets no empty lines.
            if (!vb::IsNull(valor)) {
                const QString id = Normalizar(vb::CStr(valor));
                if (!id.isEmpty())
                    contenido += vb::CodePage::ToWindows1252(id) + "\r\n";
            }
            rs->MoveNext();
        }
        rs->Close();
        QFile fichero(p_strFicheroMarcas);
        // A short write or a failed flush counts as an error too. The flush hands buffered bytes
        // over before the path is published below.
        if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichero.write(contenido) != contenido.size() ||
            !fichero.flush())
            vb::Raise(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + p_strFicheroMarcas, QString());
        fichero.close();
        // Written last, so the key is set only once the marks have been written out.
        EscribirINI(p_strFicheroParametros, QStringLiteral("TZK"), QStringLiteral("FicheroMarcasImportacion"),
                    p_strFicheroMarcas);
        return true;
    } catch (const std::exception& e) {
        Informar(e, QStringLiteral("booGenerarFicheroMarcas"));
    }
    return false;
}

} // namespace DKLIB_GIMP
