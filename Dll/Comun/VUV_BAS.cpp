/*
 * Runs a query and copies its records into a collection of rows, each row being a collection of
 * field texts, so that callers need not keep a recordset open. The reading runs inside an error
 * trap, with the recordset held outside it so that it can be closed after success and failure
 * alike. The row key is built from the finished row, not from the recordset, and therefore depends
 * on how the fields were stored. A second form returns the rows in a new collection, or none on
 * failure. A table check and two message boxes complete the set.
 */
#include "Comun/VUV_BAS.h"

#include "Comun/VUV_COL.h"
#include "Comun/VUV_STR.h"
#include "dao/Constants.h"
#include "dao/Recordset.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"
#include "vb/RuntimeError.h"

namespace VUV_BAS {

namespace {

const QString kTituloConsulta = QStringLiteral("Consulta Base Datos");

QString TextoDe(const QVariant& valor)
{
    // Null has to be caught here because CStr raises an error for it, which would end the whole
    // query.
    if (!valor.isValid() || valor.isNull())
        return QString();
    return vb::CStr(valor);
}

// The row's key from the values of the key fields; raises when a field is missing from the row or
// holds a NOMBRE/VALOR pair instead of a value.
QString ClaveDeFila(const vb::Collection& fila, const vb::Collection& campos)
{
    QString clave;
    for (const QVariant& campo : campos) {
        const QVariant& valor = fila.Item(campo.toString());
        // In the name and value form the row's items are collections, which have no text to build
        // a key from.
        if (vb::ToCollection(valor))
            vb::Raise(vb::errTypeMismatch);
        // The separator depends on the key formed so far, not on the field's position. Values "x",
        // "" and "y" give "X", then "X_", then "X__Y", while empty values at the start leave no
        // mark.
        if (!clave.isEmpty())
            clave += QLatin1Char('_');
        clave += vb::Trim(vb::UCase(valor.toString()));
    }
    return clave;
}

} // namespace

bool booConsultaDAO(const dao::DatabasePtr& db, vb::Collection& filas, const QString& sql, int32_t limite,
                    const QString& camposClave, bool nombreValor, bool desplazable, bool clavesNumeradas,
                    const QVariantList& valores)
{
    bool correcto = true;
    dao::RecordsetPtr rs;
    if (!vb::Trap(vb::Componente(), kTituloConsulta, [&] {
            vb::Collection campos;
            VUV_STR::DescomponerCadena(camposClave, QStringLiteral(","), campos, 0, true, false);
            // Going from the last item to the first keeps the positions still to be visited
            // unchanged when one is removed.
            for (int i = campos.Count(); i >= 1; --i)
                if (campos.ItemText(i).isEmpty())
                    campos.Remove(i);
            // Emptied before the database is checked, so a call without a database leaves no rows
            // of an earlier query behind.
            VUV_COL::VaciarColeccion(filas);

            if (!db)
                vb::Raise(vb::errObjectRequired);
            const int opciones = desplazable ? 0 : (dao::dbReadOnly | dao::dbForwardOnly);
            rs = valores.isEmpty() ? db->OpenRecordset(sql, dao::dbOpenSnapshot, opciones)
                                   : db->OpenRecordset(sql, valores, dao::dbOpenSnapshot, opciones);
            if (!rs) {
                // Nothing is raised on this path, so the trap would count it as a success; the
                // result has to be set by hand.
                correcto = false;
                return;
            }
            // The names are prepared once, in field order, so that index i means the same field in
            // `nombres` and in the recordset for every record.
            QStringList nombres;
            for (const dao::Field& f : rs->Fields())
                nombres << vb::Trim(vb::UCase(f.Name));
            int32_t leidas = 0;
            while (!rs->Eof()) {
                ++leidas;
                auto fila = vb::Collection::New();
                for (int i = 0; i < nombres.size(); ++i) {
                    const QString texto = TextoDe(rs->Value(i));
                    if (nombreValor) {
                        auto par = vb::Collection::New();
                        par->Add(nombres[i], QStringLiteral("NOMBRE"));
                        par->Add(texto, QStringLiteral("VALOR"));
                        fila->Add(vb::ToVariant(par), nombres[i]);
                    } else {
                        fila->Add(texto, nombres[i]);
                    }
                }
                QString clave;
                if (!campos.IsEmpty())
                    clave = ClaveDeFila(*fila, campos);
                else if (clavesNumeradas)
                    clave = QStringLiteral("K_") + QString::number(leidas);
                filas.Add(vb::ToVariant(fila), clave);
                // Tested after the row is added and before moving on, so a limit of 2 stores two
                // rows and never advances to a third. Zero or a negative limit reads to the end.
                if (limite > 0 && leidas == limite)
                    break;
                rs->MoveNext();
            }
        }))
        correcto = false;
    // An error while closing is ignored: the rows are already copied as text, and the result
    // reports the reading alone.
    if (rs) {
        try {
            rs->Close();
        } catch (const std::exception&) {
        }
    }
    return correcto;
}

vb::CollectionPtr colConsultaDAO(const dao::DatabasePtr& db, const QString& sql, int32_t limite,
                                 const QString& camposClave, bool reservado, bool nombreValor, bool desplazable,
                                 bool clavesNumeradas, const QVariantList& valores)
{
    Q_UNUSED(reservado);
    return vb::Trap(vb::Componente(), "colConsultaDAO", vb::CollectionPtr(), [&]() -> vb::CollectionPtr {
        auto filas = vb::Collection::New();
        // On failure the partly filled collection is dropped here, whereas a direct caller of
        // booConsultaDAO keeps the rows read before the error.
        if (!booConsultaDAO(db, *filas, sql, limite, camposClave, nombreValor, desplazable, clavesNumeradas, valores))
            return nullptr;
        return filas;
    });
}

bool booExisteTabla(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla)
{
    if (!p_Dtb)
        return false;
    try {
        // False covers both a missing table and a lookup that raised an error; callers cannot tell
        // them apart.
        return p_Dtb->FindTableDef(p_strTabla).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

bool booConfirmarSinInstalacionAnterior()
{
    // Only an explicit Yes gives true; whatever else the box returns counts as a refusal.
    return vb::MsgBox(QStringLiteral("No se ha encontrado la instalación del programa del ejercicio anterior.\r\n"
                                     "¿Desea intentar recuperar datos del Ejercicio anterior de todas formas?"),
                      vb::vbYesNo | vb::vbQuestion, QStringLiteral("Ostelmark")) == vb::vbYes;
}

void MostrarBdNoCorresponde()
{
    vb::MsgBox(QStringLiteral("La base de datos escogida no corresponde al programa del ejercicio anterior"),
               vb::vbInformation, QStringLiteral("Ostelmark"));
}

} // namespace VUV_BAS
