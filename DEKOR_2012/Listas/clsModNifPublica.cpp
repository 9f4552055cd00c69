/*
 * Carries out one NIF change in a fixed order: search the registered columns, ask the user if a
 * named person holds the new NIF, open the savepoint, update the key column, move the dependent
 * rows, keep the savepoint. Each early return or exception after the savepoint opens undoes the
 * writes through its destructor, so Keep must stay the last step. Columns, table names and
 * messages have to be set before booModificacionNif is called. Values are bound as parameters,
 * while table and column names are put into the statement between brackets.
 */
#include "Listas/clsModNifPublica.h"

#include "Comun/VUV_BAS.h"
#include "dao/Constants.h"
#include "dao/JetErrors.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

namespace DEKOR_2012_Listas {

namespace {

const QString kTabla = QStringLiteral("TABLA");
const QString kCampo = QStringLiteral("CAMPO");
const QString kCrLf = QStringLiteral("\r\n");

// A table or column name between square brackets; names come from code, never from the user.
QString Nombre(const QString& p_strNombre)
{
    return u'[' + p_strNombre + u']';
}

// Tells whether the query gives at least one row. Being at the end right after opening means that
// there is none, so no row has to be read.
bool booHayFilas(const dao::DatabasePtr& p_Dtb, const QString& p_strSQL, const QVariantList& p_Valores)
{
    auto rs = p_Dtb->OpenRecordset(p_strSQL, p_Valores, dao::dbOpenForwardOnly, dao::dbReadOnly);
    const bool hay = !rs->Eof();
    rs->Close();
    return hay;
}

// Entries are added without a key, so one table can be registered several times with different
// columns; they are read back by position, counting from 1.
void Agregar(vb::Collection& p_colRegistro, const QString& p_strTabla, const QString& p_strCampo)
{
    auto entrada = vb::Collection::New();
    entrada->Add(p_strTabla, kTabla);
    entrada->Add(p_strCampo, kCampo);
    p_colRegistro.Add(vb::ToVariant(entrada));
}

// The savepoint of one change: undone unless it was kept.
class Savepoint {
public:
    // It takes the write lock at once: another copy changing the same NIF is waited for, and then
    // finds the NIF changed.
    explicit Savepoint(const dao::DatabasePtr& p_Dtb) : m_Dtb(p_Dtb), m_strNombre(p_Dtb->BeginWriteSavepoint()) {}
    // Runs on every way out of the change. An empty name means that Keep has finished and there is
    // nothing to undo. The exception is caught here because one leaving a destructor during
    // unwinding would end the program.
    ~Savepoint()
    {
        if (m_strNombre.isEmpty())
            return;
        try {
            m_Dtb->RollbackSavepoint(m_strNombre);
        } catch (const std::exception&) {
            // The connection is gone: nothing of the savepoint is left to undo.
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Keep()
    {
        // The name is cleared after the release: if the release throws, the name is still there
        // and the destructor rolls back.
        m_Dtb->ReleaseSavepoint(m_strNombre);
        m_strNombre.clear();
    }

private:
    dao::DatabasePtr m_Dtb;
    // Name of the open savepoint; empty once it was kept.
    QString m_strNombre;
};

} // namespace

clsModNifPublica::clsModNifPublica() = default;

bool clsModNifPublica::booAgregarTabla(const QString& p_strTabla, const QString& p_strCampoNif)
{
    Agregar(*m_colTablas, p_strTabla, p_strCampoNif);
    return true;
}

bool clsModNifPublica::AddDependentColumn(const QString& p_strTabla, const QString& p_strCampoNif)
{
    Agregar(*m_colDependientes, p_strTabla, p_strCampoNif);
    return true;
}

// p_strCampo and p_varValor narrow the change to the rows where that column has that value; a
// blank p_strCampo changes every row of the old NIF. A blank p_strCampoMarcaError leaves the error
// flag out of it. A False result can come with an empty p_strMensaje, so the caller must test the
// result and not the message.
bool clsModNifPublica::booModificacionNif(const QString& p_strTabla, const QString& p_strCampoNif,
                                          const QString& p_strMensajeDup, const QString& p_strNifAnterior,
                                          const QString& p_strNifNuevo, const dao::DatabasePtr& p_Dtb,
                                          QString& p_strMensaje, const QString& p_strCampo, QVariant& p_varValor,
                                          const QString& p_strCampoMarcaError, const QVariant& p_varValorErrorNif,
                                          bool& p_booExistente)
{
    // Both outputs are reset first, so that values left from an earlier call are not read as the
    // outcome of this one.
    p_strMensaje.clear();
    p_booExistente = false;
    try {
        if (!p_Dtb)
            vb::Raise(vb::errObjectNotSet);

        // Whether a registered column already holds the new NIF.
        bool encontrado = false;
        // Stops at the first column that holds the NIF. With no column registered the search finds
        // nothing, and the new NIF is treated as unused, which leads to the removal of its person
        // row below.
        for (int i = 1; i <= m_colTablas->Count() && !encontrado; ++i) {
            const vb::CollectionPtr entrada = m_colTablas->ItemCollection(i);
            const QString campo = Nombre(entrada->ItemText(kCampo));
            encontrado = booHayFilas(p_Dtb,
                                     QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") +
                                         Nombre(entrada->ItemText(kTabla)) + QStringLiteral(" WHERE ") + campo +
                                         QStringLiteral(" = ?"),
                                     {p_strNifNuevo});
        }

        const QString personas = Nombre(strTablaPersonas);
        const QString nifPersonas = Nombre(strCampoNifPersonas);
        if (encontrado) {
            vb::Collection filas;
            QString nombre;
            // The person's name is needed for the question. If the query fails, gives no row or
            // gives a blank name, nombre stays empty, no question is asked and the change goes on
            // with p_booExistente still False.
            if (VUV_BAS::booConsultaDAO(p_Dtb, filas,
                                        QStringLiteral("SELECT ") + Nombre(strCampoNombrePersonas) +
                                            QStringLiteral(" FROM ") + personas + QStringLiteral(" WHERE ") +
                                            nifPersonas + QStringLiteral(" = ?"),
                                        0, QString(), false, false, false, {p_strNifNuevo}) &&
                filas.Count() > 0)
                nombre = vb::CStr(filas.ItemCollection(1)->Item(1)).trimmed();
            if (!nombre.isEmpty()) {
                const QString pregunta = strMSG_NifCoincidente + kCrLf + kCrLf + p_strNifNuevo + QStringLiteral(" - ") +
                                         nombre + kCrLf + kCrLf + strMSG_DeseaContinuar;
                // No and Cancel have the same effect. Nothing has been written yet, so leaving
                // here needs no undoing.
                if (vb::MsgBox(pregunta, vb::vbQuestion | vb::vbYesNoCancel, QStringLiteral("Ostelmark")) !=
                    vb::vbYes)
                    return false;
                // Stays True even if the change fails later, so it tells the user's choice and not
                // the success of the change.
                p_booExistente = true;
            }
        }

        // Opened after the question, so that the write lock is not held while the message box
        // waits for an answer.
        Savepoint cambio(p_Dtb);
        // With the leftover gone, the update either needs no person row or is refused and gets a
        // fresh copy of the old NIF's person, instead of being tied to outdated data.
        if (!encontrado)
            p_Dtb->Execute(QStringLiteral("DELETE FROM ") + personas + QStringLiteral(" WHERE ") + nifPersonas +
                               QStringLiteral(" = ?"),
                           {p_strNifNuevo}, dao::dbFailOnError);

        const QString tabla = Nombre(p_strTabla);
        const QString campo = Nombre(p_strCampoNif);
        const bool conCondicion = !p_strCampo.trimmed().isEmpty();
        // The values must be appended in the order of the question marks. With a flag to clear and
        // a condition the text is UPDATE [T] SET [C] = ?, [M] = NULL WHERE [C] = ? AND [K] = ?,
        // and the values are the new NIF, the old NIF and p_varValor.
        QString sql = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + campo + QStringLiteral(" = ?");
        QVariantList valores{p_strNifNuevo};
        if (!p_strCampoMarcaError.trimmed().isEmpty()) {
            // The rows of the old NIF flagged as a faulty NIF lose the flag with the change.
            const QString marca = Nombre(p_strCampoMarcaError);
            QString consulta = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabla +
                               QStringLiteral(" WHERE ") + campo + QStringLiteral(" = ? AND ") + marca +
                               QStringLiteral(" = ?");
            QVariantList parametros{p_strNifAnterior, p_varValorErrorNif};
            if (conCondicion) {
                consulta += QStringLiteral(" AND ") + Nombre(p_strCampo) + QStringLiteral(" = ?");
                parametros << p_varValor;
            }
            // The flag is cleared only if a row in reach of the update carries the faulty NIF
            // value; with another error value in those rows the column is left alone.
            if (booHayFilas(p_Dtb, consulta, parametros))
                sql += QStringLiteral(", ") + marca + QStringLiteral(" = NULL");
        }
        sql += QStringLiteral(" WHERE ") + campo + QStringLiteral(" = ?");
        valores << p_strNifAnterior;
        if (conCondicion) {
            sql += QStringLiteral(" AND ") + Nombre(p_strCampo) + QStringLiteral(" = ?");
            valores << p_varValor;
        }

        int cambiadas = 0;
        try {
            p_Dtb->Execute(sql, valores, dao::dbFailOnError);
            cambiadas = p_Dtb->RecordsAffected();
        } catch (const vb::RuntimeError& e) {
            // The new NIF already has a row with the same key in the table. The caller's own text
            // replaces the database's, and the return undoes the removal of the leftover too.
            if (e.Number() == dao::errDuplicateKey) {
                p_strMensaje = p_strMensajeDup;
                return false;
            }
            // Other errors go to the outer handler, which returns their description.
            if (e.Number() != dao::errRelatedRecordRequired)
                throw;
            // The new NIF has no person row: the old NIF's is copied, and the change runs once more.
            if (!booDuplicarRegistro(p_Dtb, p_strNifAnterior, p_strNifNuevo))
                return false;
            // The same statement and values serve again, since the refused run changed no row. A
            // second duplicate or missing relation ends without a message; other errors give their
            // description.
            try {
                p_Dtb->Execute(sql, valores, dao::dbFailOnError);
                cambiadas = p_Dtb->RecordsAffected();
            } catch (const vb::RuntimeError& e2) {
                if (e2.Number() != dao::errDuplicateKey && e2.Number() != dao::errRelatedRecordRequired)
                    p_strMensaje = e2.Description();
                return false;
            }
        }
        // No row held the old NIF any more (another copy changed or removed it): nothing is changed.
        if (cambiadas == 0) {
            p_strMensaje = strMSG_NifNoModificado;
            return false;
        }

        // The rows that follow the NIF without a relation of the database. Rows already holding the new
        // NIF were left by a deleted owner (the caller refuses a NIF that an owner still has): they go
        // first, so that the moved rows do not collide with them nor inherit them.
        for (int i = 1; i <= m_colDependientes->Count(); ++i) {
            // All removals come before the first move. In a single loop, a column registered twice
            // would lose on its second turn the rows moved on its first.
            const vb::CollectionPtr entrada = m_colDependientes->ItemCollection(i);
            p_Dtb->Execute(QStringLiteral("DELETE FROM ") + Nombre(entrada->ItemText(kTabla)) +
                               QStringLiteral(" WHERE ") + Nombre(entrada->ItemText(kCampo)) + QStringLiteral(" = ?"),
                           {p_strNifNuevo}, dao::dbFailOnError);
        }
        // p_strCampo does not narrow these updates: all rows of the old NIF in a dependent column
        // move, even when the main change was limited to some rows.
        for (int i = 1; i <= m_colDependientes->Count(); ++i) {
            const vb::CollectionPtr entrada = m_colDependientes->ItemCollection(i);
            const QString dependiente = Nombre(entrada->ItemText(kCampo));
            p_Dtb->Execute(QStringLiteral("UPDATE ") + Nombre(entrada->ItemText(kTabla)) + QStringLiteral(" SET ") +
                               dependiente + QStringLiteral(" = ? WHERE ") + dependiente + QStringLiteral(" = ?"),
                           {p_strNifNuevo, p_strNifAnterior}, dao::dbFailOnError);
        }
        cambio.Keep();
        return true;
    } catch (const std::exception& e) {
        // The savepoint was declared inside the try block, so its destructor has already rolled
        // back when this handler runs.
        p_strMensaje = vb::ErrDescription(e);
        return false;
    }
}

// Builds the INSERT from the columns the row turns out to have, so a column added to the persons
// table is copied without a change here. When called from booModificacionNif it runs inside that
// method's savepoint, and the copy is undone if the second run fails.
bool clsModNifPublica::booDuplicarRegistro(const dao::DatabasePtr& p_Dtb, const QString& p_strNif,
                                           const QString& p_strNifNuevo)
{
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QString()), false, [&]() -> bool {
        auto rs = p_Dtb->OpenRecordset(QStringLiteral("SELECT * FROM ") + Nombre(strTablaPersonas) +
                                           QStringLiteral(" WHERE ") + Nombre(strCampoNifPersonas) +
                                           QStringLiteral(" = ?"),
                                       {p_strNif}, dao::dbOpenForwardOnly, dao::dbReadOnly);
        if (rs->Eof())
            return false;
        // campos and marcas grow by one for each column, but valores only for a question mark. A
        // row with NIF, a name and an empty third column gives VALUES (?,?,NULL) with two values.
        QStringList campos, marcas;
        QVariantList valores;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QString nombre = rs->Fields().at(i).Name;
            const QVariant valor = rs->Value(i);
            campos << Nombre(nombre);
            // The column's name is put in capitals before comparing, so strCampoNifPersonas must
            // be given in capitals and without outer blanks; otherwise the old NIF would be copied
            // as a plain value.
            if (nombre.trimmed().toUpper() == strCampoNifPersonas) {
                marcas << QStringLiteral("?");
                valores << p_strNifNuevo;
            } else if (vb::IsNull(valor) || vb::CStr(valor).isEmpty()) {
                marcas << QStringLiteral("NULL");
            } else {
                // The value itself, bound: it keeps its type and whatever quotes it holds.
                marcas << QStringLiteral("?");
                valores << valor;
            }
        }
        // The values are already in the list, so the reading can end before the insert into the
        // same table.
        rs->Close();
        p_Dtb->Execute(QStringLiteral("INSERT INTO ") + Nombre(strTablaPersonas) + QStringLiteral(" (") +
                           campos.join(u',') + QStringLiteral(") VALUES (") + marcas.join(u',') + u')',
                       valores, dao::dbFailOnError);
        return true;
    });
}

} // namespace DEKOR_2012_Listas
