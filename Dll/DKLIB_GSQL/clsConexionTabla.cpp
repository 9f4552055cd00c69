/*
 * Turns the columns of one table and a set of instances into SQL statements, and copies a stored
 * row back into the instances. booCargarTabla comes first and fills colCampos and m_Campos in the
 * same order; names, values, "?" marks and row items are all matched by that position. Literal
 * statements ask each column for its text, while booGenerarEnlazada pairs a cached text with a
 * list of values built on each call. The caches of texts, lengths and found places are written by
 * const methods without a lock, so one table object must not serve two threads at once.
 */
#include "DKLIB_GSQL/clsConexionTabla.h"

#include "Comun/FCC.h"
#include "DKLIB_GSQL/clsConexion.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GSQL {

namespace {

const QString kBAS_MEM = QStringLiteral("BAS->MEM");

// "C=V": a column and its literal, as conditions and assignments write them.
QString Par(const clsConexionCampo& c, const QString& literal)
{
    return c.strNombreSQL() + QLatin1Char('=') + literal;
}

// The comparison operators and sort directions a list query may write, trimmed and in capitals: the
// caller's texts would otherwise reach the statement as SQL.
bool booAdmitido(const QString& p_strTexto, const QStringList& p_Admitidos, QString& p_strSQL)
{
    // The normalized text is handed back even when it is refused, so callers keep the original for
    // their message. The comparison is exact, which is why " like " has to become "LIKE" first.
    p_strSQL = vb::UCase(vb::Trim(p_strTexto));
    return p_Admitidos.contains(p_strSQL);
}

const QStringList kOperadores = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),   QStringLiteral(">"),
                                 QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("LIKE")};
const QStringList kOrdenes = {QStringLiteral("ASC"), QStringLiteral("DESC"), QString()};

} // namespace

clsConexionTabla::CampoPtr clsConexionTabla::Campo(int p_lngIndice) const
{
    CampoPtr c = vb::ToObjectAs<clsConexionCampo>(colCampos.Item(p_lngIndice));
    if (!c)
        vb::Raise(vb::errObjectRequired);
    return c;
}

clsConexionTabla::CampoPtr clsConexionTabla::Campo(const QString& p_strNombre) const
{
    // Looks the column up by the name it was stored under in booCargarTabla. A name that is no
    // column raises, and booGenerarCONSULTA relies on that to check the names it is given.
    CampoPtr c = vb::ToObjectAs<clsConexionCampo>(colCampos.Item(p_strNombre));
    if (!c)
        vb::Raise(vb::errObjectRequired);
    return c;
}

// Both parts are trimmed, and an empty item adds neither text nor separator, so lists never start
// with a comma or hold two in a row. "[A]" and "[B]" with ", " give "[A], [B]"; an empty list and
// "[B]" give "[B]".
QString clsConexionTabla::strConcatenar(const QString& p_strLista, const QString& p_strItem,
                                        const QString& p_strSeparador)
{
    const QString lista = vb::Trim(p_strLista);
    const QString item = vb::Trim(p_strItem);
    if (item.isEmpty())
        return lista;
    return lista.isEmpty() ? item : lista + p_strSeparador + item;
}

QString clsConexionTabla::strNombreCampoBas(const QString& p_strObjeto, const QString& p_strPropiedad) const
{
    // The first match wins and the comparison is exact. Columns hold their object and property
    // trimmed and in capitals, so the caller must pass them in that form; without a match the
    // answer is an empty text.
    for (int i = 1; i <= colCampos.Count(); ++i) {
        const CampoPtr c = Campo(i);
        if (c->strObjeto() == p_strObjeto && c->strPropiedad() == p_strPropiedad)
            return c->strNombre();
    }
    return {};
}

bool clsConexionTabla::booCargarTabla(const QString& p_strConexion, const QString& p_strTabla, vb::Collection& p_Datos)
{
    bool correcto = true;
    if (!vb::Trap(m_componente, QStringLiteral("Cargar Tabla"), [&] {
            // The caches go together with the columns: a text or a list of lengths kept from the
            // previous load would no longer match the new columns by position.
            colCampos.Clear();
            m_Campos.clear();
            m_TextosEnlazados.clear();
            m_lngFijacion = 0;
            m_booNumerosFijados = false;
            m_Numeros.clear();
            m_strConexion = p_strConexion;
            m_strNombre = p_strTabla;
            while (p_Datos.Count() > 0 && correcto) {
                // The row is taken out before it is checked, so a row that fails is consumed as
                // well; the pointer held here keeps it alive after the removal.
                const vb::CollectionPtr fila = p_Datos.ItemCollection(1);
                p_Datos.Remove(1);
                if (!fila)
                    vb::Raise(vb::errObjectRequired);
                auto campo = std::make_shared<clsConexionCampo>(m_componente);
                // A column that cannot be loaded ends the loop. The columns before it stay loaded
                // and the rows after it stay in p_Datos, so after a false answer the table is
                // incomplete.
                if (campo->booCargarPropiedades(m_strConexion, m_strNombre, *fila)) {
                    colCampos.Add(vb::ToVariant(vb::ObjectPtr(campo)), campo->strNombre());
                    Columna columna;
                    // Marks the columns where booGenerarEnlazada must look up an instance again.
                    // Objects P, P, C, P give true, false, true, true. It is worked out before
                    // push_back, while back() is still the previous column.
                    columna.booNuevoObjeto = m_Campos.empty() || m_Campos.back().campo->strObjeto() != campo->strObjeto();
                    columna.campo = campo;
                    m_Campos.push_back(std::move(columna));
                } else
                    correcto = false;
            }
        }))
        correcto = false;
    return correcto;
}

// Always answers true, so that a caller can test for a missing key, show the box and leave within
// a single condition.
bool clsConexionTabla::booClaveSinValor(const clsConexionCampo& p_Campo, const QString& p_strTitulo) const
{
    m_componente.MsgBox(QStringLiteral("No se genera la sentencia: el campo clave ") + p_Campo.strNombreSQL() +
                            QStringLiteral(" de la tabla ") + strNombreSQL() + QStringLiteral(" (conexión ") +
                            m_strConexion + QStringLiteral(") no tiene valor."),
                        vb::vbInformation, p_strTitulo);
    return true;
}

bool clsConexionTabla::booGenerarINSERT(const vb::Collection& p_Datos,
                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) const
{
    p_strSQL.clear();
    // The columns and values lists grow in step, as in "INSERT INTO [T] ([A], [B]) VALUES (5,
    // NULL)". A key without a value does not stop an INSERT; it is written as NULL. p_strSQL is
    // assigned at the end, so it stays empty on failure.
    return vb::Trap(m_componente, QStringLiteral("Generar Insert"), false, [&] {
        QString columnas, valores;
        for (int i = 1; i <= colCampos.Count(); ++i) {
            const CampoPtr c = Campo(i);
            bool falta = false;
            // The literal is never empty, since a column without a value answers NULL. That
            // matters because strConcatenar drops empty items, which would shift the values
            // against the columns.
            const QString literal = c->strValorBAS(p_Datos, p_GestorObjetos, falta);
            if (falta)
                return false;
            columnas = strConcatenar(columnas, c->strNombreSQL(), QStringLiteral(", "));
            valores = strConcatenar(valores, literal, QStringLiteral(", "));
        }
        p_strSQL = QStringLiteral("INSERT INTO ") + strNombreSQL() + QStringLiteral(" (") + columnas +
                   QStringLiteral(") VALUES (") + valores + QLatin1Char(')');
        return true;
    });
}

bool clsConexionTabla::booGenerarUPDATE(const vb::Collection& p_Datos,
                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) const
{
    const QString titulo = QStringLiteral("Generar Update");
    p_strSQL.clear();
    return vb::Trap(m_componente, titulo, false, [&] {
        QString asignaciones, condicion, paresClave;
        CampoPtr claveSinValor;
        for (int i = 1; i <= colCampos.Count(); ++i) {
            const CampoPtr c = Campo(i);
            // A value missing from the instances would be written as NULL over the stored one.
            bool falta = false;
            const QString literal = c->strValorBAS(p_Datos, p_GestorObjetos, falta);
            if (falta)
                return false;
            // Each key pair is collected twice, joined by AND for the condition and by commas in
            // case it has to serve as an assignment. With key A=1 and B='x' the result is "UPDATE
            // [T] SET [B]='x' WHERE [A]=1".
            if (c->booClave()) {
                condicion = strConcatenar(condicion, Par(*c, literal), QStringLiteral(" AND "));
                paresClave = strConcatenar(paresClave, Par(*c, literal), QStringLiteral(", "));
                // Only the first key without a value is remembered, so a single box appears after
                // the loop however many keys lack one. A stored text that reads NULL is not
                // confused with it, because its literal carries quotes.
                if (literal == kNULL && !claveSinValor)
                    claveSinValor = c;
            } else {
                asignaciones = strConcatenar(asignaciones, Par(*c, literal), QStringLiteral(", "));
            }
        }
        // Stops here because "[A]=NULL" is true for no row in SQL: the statement would run and
        // change nothing, and nobody would be told.
        if (claveSinValor && booClaveSinValor(*claveSinValor, titulo))
            return false;
        // A table of keys alone has nothing else to set: its keys are set to themselves, so that the
        // statement stays valid and still names the row.
        if (asignaciones.isEmpty())
            asignaciones = paresClave;
        p_strSQL = QStringLiteral("UPDATE ") + strNombreSQL() + QStringLiteral(" SET ") + asignaciones +
                   QStringLiteral(" WHERE ") + condicion;
        return true;
    });
}

bool clsConexionTabla::booGenerarSELECT(const vb::Collection& p_Datos,
                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) const
{
    p_strSQL.clear();
    return vb::Trap(m_componente, QStringLiteral("Generar Select"), false, [&] {
        QString columnas, condicion;
        for (int i = 1; i <= colCampos.Count(); ++i) {
            // All columns are selected, but only the keys have their values read, so instances
            // that feed other columns need not be present. Unlike UPDATE and DELETE, a key without
            // a value does not stop the statement.
            const CampoPtr c = Campo(i);
            columnas = strConcatenar(columnas, c->strNombreSQL(), QStringLiteral(", "));
            if (c->booClave())
                condicion = strConcatenar(condicion, Par(*c, c->strValorBAS(p_Datos, p_GestorObjetos)),
                                          QStringLiteral(" AND "));
        }
        p_strSQL = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + strNombreSQL() +
                   QStringLiteral(" WHERE ") + condicion;
        return true;
    });
}

bool clsConexionTabla::booGenerarDELETE(const vb::Collection& p_Datos,
                                        const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) const
{
    const QString titulo = QStringLiteral("Generar Delete");
    p_strSQL.clear();
    return vb::Trap(m_componente, titulo, false, [&] {
        QString condicion;
        CampoPtr claveSinValor;
        for (int i = 1; i <= colCampos.Count(); ++i) {
            const CampoPtr c = Campo(i);
            // The value is read before the key test, so a missing instance or property shows its
            // box even for a column the DELETE does not write.
            const QString literal = c->strValorBAS(p_Datos, p_GestorObjetos);
            if (!c->booClave())
                continue;
            // A missing key needs no check of its own: its literal is NULL, so the test below
            // catches it just like an empty one.
            condicion = strConcatenar(condicion, Par(*c, literal), QStringLiteral(" AND "));
            if (literal == kNULL && !claveSinValor)
                claveSinValor = c;
        }
        if (claveSinValor && booClaveSinValor(*claveSinValor, titulo))
            return false;
        p_strSQL = QStringLiteral("DELETE FROM ") + strNombreSQL() + QStringLiteral(" WHERE ") + condicion;
        return true;
    });
}

// The text depends on the columns and the kind alone, not on the values, so it is built once per
// kind and reused until booCargarTabla clears the cache. The reference points into that cache; the
// caller copies it at once.
const QString& clsConexionTabla::TextoEnlazado(int16_t p_intTipoSQL) const
{
    auto it = m_TextosEnlazados.constFind(p_intTipoSQL);
    if (it != m_TextosEnlazados.constEnd())
        return *it;
    const QString marca = QStringLiteral("?");
    QString columnas, marcas, asignaciones, paresClave, condicion;
    // One pass gathers the pieces for all kinds, and the switch uses those it needs. The marks
    // follow column order within each piece, which is the order booGenerarEnlazada gives its
    // values.
    for (int i = 1; i <= colCampos.Count(); ++i) {
        const CampoPtr c = Campo(i);
        columnas = strConcatenar(columnas, c->strNombreSQL(), QStringLiteral(", "));
        marcas = strConcatenar(marcas, marca, QStringLiteral(", "));
        if (c->booClave()) {
            condicion = strConcatenar(condicion, Par(*c, marca), QStringLiteral(" AND "));
            paresClave = strConcatenar(paresClave, Par(*c, marca), QStringLiteral(", "));
        } else {
            asignaciones = strConcatenar(asignaciones, Par(*c, marca), QStringLiteral(", "));
        }
    }
    QString texto;
    switch (p_intTipoSQL) {
    case sqlINSERT:
        texto = QStringLiteral("INSERT INTO ") + strNombreSQL() + QStringLiteral(" (") + columnas +
                QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
        break;
    case sqlUPDATE:
        // With key A and column B the text is "UPDATE [T] SET [B]=? WHERE [A]=?"; with key A alone
        // it is "UPDATE [T] SET [A]=? WHERE [A]=?".
        texto = QStringLiteral("UPDATE ") + strNombreSQL() + QStringLiteral(" SET ") +
                (asignaciones.isEmpty() ? paresClave : asignaciones) + QStringLiteral(" WHERE ") + condicion;
        break;
    case sqlDELETE:
        texto = QStringLiteral("DELETE FROM ") + strNombreSQL() + QStringLiteral(" WHERE ") + condicion;
        break;
    default:
        // Any other kind, sqlSELECT included, raises before the insert, so no empty text is ever
        // cached for it.
        vb::Raise(5);
    }
    return *m_TextosEnlazados.insert(p_intTipoSQL, texto);
}

// Gives the lengths of all columns, by position, read once for each value of p_lngFijacion. While
// the caller passes the same non-zero number the stored list is reused without asking the manager,
// so the number has to change whenever the lengths may have. Zero turns this off, and a null
// answer tells the caller to ask for each length itself.
const std::vector<int32_t>* clsConexionTabla::NumerosFijados(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                                             uint64_t p_lngFijacion) const
{
    if (p_lngFijacion == 0)
        return nullptr;
    if (m_lngFijacion != p_lngFijacion) {
        // The number is stored before the lengths are read, so a failed reading is remembered too:
        // later calls with the same number answer null at once instead of trying again.
        m_lngFijacion = p_lngFijacion;
        m_booNumerosFijados = false;
        m_Numeros.clear();
        try {
            for (const Columna& columna : m_Campos) {
                const CampoPtr& c = columna.campo;
                // One property without attributes gives up the whole list, because a shorter one
                // would no longer match the columns by position.
                const auto atributos = p_GestorObjetos.AtributosSinCaja(c->strObjeto(), c->strPropiedad());
                if (!atributos) {
                    m_Numeros.clear();
                    return nullptr;
                }
                m_Numeros.push_back(atributos->lngNumero);
            }
            // Set only after the loop has covered every column, so a partly filled list is never
            // handed out.
            m_booNumerosFijados = true;
        } catch (const std::exception&) {
            m_Numeros.clear();
        }
    }
    return m_booNumerosFijados ? &m_Numeros : nullptr;
}

const vb::Collection* clsConexionTabla::Instancia(const vb::Collection& p_Datos, size_t p_lngIndice) const
{
    // The instances of successive rows mostly stand in the same places: the place found last is
    // tried first.
    const Columna& columna = m_Campos[p_lngIndice];
    // IndexOf counts from 1 and answers 0 when the object is absent, hence the test and the -1
    // below.
    const int i = p_Datos.IndexOf(columna.campo->strObjeto(), columna.intLugar);
    if (i == 0)
        return nullptr;
    // The item is read in place, copying neither the variant nor the shared pointer. The raw
    // pointer returned is good only while p_Datos keeps that instance. An item that is not a
    // collection gives null, as an absent one does.
    const QVariant& item = p_Datos.Entries()[i - 1].value;
    return item.userType() == qMetaTypeId<vb::CollectionPtr>()
               ? static_cast<const vb::CollectionPtr*>(item.constData())->get()
               : nullptr;
}

bool clsConexionTabla::booGenerarEnlazada(int16_t p_intTipoSQL, const vb::Collection& p_Datos,
                                          const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                          SentenciaSQL& p_Sentencia, uint64_t p_lngFijacion) const
{
    const QString titulo = p_intTipoSQL == sqlINSERT   ? QStringLiteral("Generar Insert")
                           : p_intTipoSQL == sqlUPDATE ? QStringLiteral("Generar Update")
                                                       : QStringLiteral("Generar Delete");
    // Emptied first and filled only after the last check, so a false answer leaves no text and no
    // values behind.
    p_Sentencia = SentenciaSQL();
    return vb::Trap(m_componente, titulo, false, [&] {
        // Null when lengths are not fixed; each column's length is then read from the manager
        // inside the loop.
        const std::vector<int32_t>* numeros = NumerosFijados(p_GestorObjetos, p_lngFijacion);
        const size_t total = m_Campos.size();
        QVariantList valores, condicion;
        valores.reserve(qsizetype(total));
        const clsConexionCampo* claveSinValor = nullptr;
        // Consecutive columns mostly come from one instance: it is looked up once for them. A
        // missing instance or property is left to ValorBAS, which reports it.
        const vb::Collection* instancia = nullptr;
        for (size_t i = 0; i < total; ++i) {
            const clsConexionCampo& c = *m_Campos[i].campo;
            if (m_Campos[i].booNuevoObjeto)
                instancia = Instancia(p_Datos, i);
            const QVariant* propiedad = instancia ? c.ValorEnInstancia(*instancia) : nullptr;
            // Where the value goes: an INSERT writes every column, an UPDATE sets the others and
            // finds the row by the keys, a DELETE by the keys alone (the others are still read).
            QVariantList* destino = p_intTipoSQL == sqlINSERT   ? &valores
                                    : c.booClave()              ? &condicion
                                    : p_intTipoSQL == sqlUPDATE ? &valores
                                                                : nullptr;
            if (propiedad) {
                const int32_t numero =
                    numeros ? (*numeros)[i] : p_GestorObjetos.lngNumero(c.strObjeto(), c.strPropiedad());
                if (!destino) {
                    // The result is dropped, but the conversion still runs, as booGenerarDELETE
                    // also reads the values of columns that are not keys.
                    c.ValorEnlazado(*propiedad, numero);
                    continue;
                }
                destino->append(c.ValorEnlazado(*propiedad, numero));
            } else {
                bool falta = false;
                // Without an instance, ValorBAS looks for it in p_Datos itself and shows the
                // error. Of its answer only varValor is used, because the "?" is already in the
                // cached text.
                ValorColumna v =
                    c.ValorBAS(p_Datos, p_GestorObjetos, falta, true, numeros ? &(*numeros)[i] : nullptr, instancia);
                // An INSERT or UPDATE would write NULL over a value missing from the instances.
                if (falta && p_intTipoSQL != sqlDELETE)
                    return false;
                if (!destino)
                    continue;
                // For a DELETE whose key is missing this appends an invalid value, which the next
                // test takes as a key without a value.
                destino->append(std::move(v.varValor));
            }
            // Looks at the value just appended: an invalid variant means no value. An INSERT never
            // gets here with its keys, as they go to valores, so it may bind a null key.
            if (destino == &condicion && !claveSinValor && !condicion.constLast().isValid())
                claveSinValor = &c;
        }
        if (claveSinValor && booClaveSinValor(*claveSinValor, titulo))
            return false;
        // An UPDATE of a table of keys alone sets its keys to themselves.
        if (p_intTipoSQL == sqlUPDATE && valores.isEmpty())
            valores = condicion;
        // Text and values meet here, and their orders must agree. With keys A and C and column B,
        // an UPDATE reads "SET [B]=? WHERE [A]=? AND [C]=?" and binds B, A, C.
        p_Sentencia.strSQL = TextoEnlazado(p_intTipoSQL);
        // An INSERT has no condition, so its list is moved. For a DELETE valores is empty and the
        // sum is just the keys; for an UPDATE of key A alone, A is bound twice, once for SET and
        // once for WHERE.
        if (condicion.isEmpty())
            p_Sentencia.valores = std::move(valores);
        else
            p_Sentencia.valores = valores + condicion;
        return true;
    });
}

bool clsConexionTabla::booGenerarCONSULTA(const vb::Collection& p_Valores, const vb::Collection& p_CamposOrden,
                                          const vb::Collection& p_CamposWhere,
                                          const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos, QString& p_strSQL) const
{
    p_strSQL.clear();
    const bool correcto = vb::Trap(m_componente, QStringLiteral("Generar CONSULTA"), false, [&] {
        QString columnas;
        for (int i = 1; i <= colCampos.Count(); ++i)
            columnas = strConcatenar(columnas, Campo(i)->strNombreSQL(), QStringLiteral(", "));

        const QString titulo = QStringLiteral("Generar CONSULTA");
        QString condiciones;
        // Each item is a collection with CAMPO and OPERADOR; the value to compare is not in it,
        // but comes from p_Valores through the object and property of that column.
        for (const QVariant& item : p_CamposWhere) {
            const vb::CollectionPtr condicion = vb::ToCollection(item);
            if (!condicion)
                vb::Raise(vb::errObjectRequired);
            const QString campo = condicion->ItemText(QStringLiteral("CAMPO"));
            const QString textoOperador = condicion->ItemText(QStringLiteral("OPERADOR"));
            QString operador;
            if (!booAdmitido(textoOperador, kOperadores, operador)) {
                m_componente.MsgBox(QStringLiteral("Operador de comparación no admitido: '") + textoOperador +
                                        QLatin1Char('\''),
                                    vb::vbInformation, titulo);
                return false;
            }
            // Finding the column also checks its name: one that is not in the table raises here,
            // before it is written into the statement.
            const QString literal = Campo(campo)->strValorBAS(p_Valores, p_GestorObjetos);
            // A condition without a value is left out, not written as NULL, so an empty text or a
            // zero means no filter on that column. With A = 5 and an empty B only A is filtered;
            // if every condition drops out there is no WHERE and the whole table is listed.
            if (literal == kNULL)
                continue;
            condiciones = strConcatenar(condiciones, campo + QLatin1Char(' ') + operador + QLatin1Char(' ') + literal,
                                        QStringLiteral(" AND "));
        }

        // The order names columns of the table only: a name that is none fails as a condition's does.
        QString orden;
        if (p_CamposOrden.Count() > 0) {
            // The first item decides how all are read: as collections with CAMPO and TIPO_ORDEN,
            // or as plain names sorted ascending. In a list that starts with a collection, a plain
            // name later on raises.
            const bool booElementos = bool(vb::ToCollection(p_CamposOrden.Item(1)));
            for (const QVariant& item : p_CamposOrden) {
                QString campo, tipoOrden;
                if (booElementos) {
                    const vb::CollectionPtr elemento = vb::ToCollection(item);
                    if (!elemento)
                        vb::Raise(vb::errObjectRequired);
                    campo = elemento->ItemText(QStringLiteral("CAMPO"));
                    tipoOrden = elemento->ItemText(QStringLiteral("TIPO_ORDEN"));
                } else {
                    campo = item.toString();
                    tipoOrden = QStringLiteral("ASC");
                }
                // booAdmitido writes its result over tipoOrden, so the original is kept for the
                // message.
                const QString textoOrden = tipoOrden;
                if (!booAdmitido(textoOrden, kOrdenes, tipoOrden)) {
                    m_componente.MsgBox(QStringLiteral("Orden no admitido: '") + textoOrden + QLatin1Char('\''),
                                        vb::vbInformation, titulo);
                    return false;
                }
                // Called just for the error it raises when the name is no column; the result is
                // not needed.
                Campo(vb::Trim(campo));
                // The direction is added after joining, so each column carries its own: A with
                // DESC and then B with ASC give "A DESC, B ASC".
                orden = strConcatenar(orden, campo, QStringLiteral(", ")) + QLatin1Char(' ') + tipoOrden;
            }
        }

        QString sql = QStringLiteral("SELECT DISTINCT ") + columnas + QStringLiteral(" FROM ") + strNombreSQL();
        if (!condiciones.isEmpty())
            sql += QStringLiteral(" WHERE ") + condiciones;
        if (!vb::Trim(orden).isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orden;
        p_strSQL = vb::Trim(sql);
        return true;
    });
    if (!correcto)
        p_strSQL.clear();
    return correcto;
}

bool clsConexionTabla::booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                                  const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos) const
{
    // Without resolved columns, types and lengths are asked of the manager for every column of
    // every row.
    return booCopiarFila(p_BAS, p_MEM, p_GestorObjetos, nullptr);
}

bool clsConexionTabla::booBAS_MEM(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                                  const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                  const std::vector<ColumnaBAS_MEM>& p_Columnas) const
{
    // The list must come from booResolverBAS_MEM on this same load of the table, since its entries
    // are matched to the columns by position.
    return booCopiarFila(p_BAS, p_MEM, p_GestorObjetos, &p_Columnas);
}

// Reads the memory type and length of each column once, so that copying many rows need not ask the
// manager again. Only a true answer means the list covers every column; after false, rows go
// through the overload without a list.
bool clsConexionTabla::booResolverBAS_MEM(const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                          std::vector<ColumnaBAS_MEM>& p_Columnas) const
{
    p_Columnas.clear();
    try {
        for (int i = 1; i <= colCampos.Count(); ++i) {
            const CampoPtr c = Campo(i);
            const auto atributos = p_GestorObjetos.AtributosSinCaja(c->strObjeto(), c->strPropiedad());
            if (!atributos)
                return false;
            // Normalized as booCopiarFila does for types it reads itself, because the comparisons
            // there are exact.
            const QString tipo = vb::UCase(vb::Trim(atributos->strTipoMemoria));
            // Another type shows its box at every row.
            if (tipo != QLatin1String("CUR") && tipo != QLatin1String("LNG") && tipo != QLatin1String("BOO") &&
                tipo != QLatin1String("STR"))
                return false;
            p_Columnas.push_back({tipo, atributos->lngNumero});
        }
        return true;
    } catch (const std::exception&) {
        p_Columnas.clear();
        return false;
    }
}

bool clsConexionTabla::booCopiarFila(const vb::Collection& p_BAS, vb::Collection& p_MEM,
                                     const DKDOC_GOBJ::clsgestorObjetos& p_GestorObjetos,
                                     const std::vector<ColumnaBAS_MEM>* p_Columnas) const
{
    bool correcto = true;
    // Items are read by position, so the row must hold its columns in the order of colCampos, the
    // order in which the SELECT and list queries write them.
    for (int i = 1; i <= colCampos.Count(); ++i) {
        // Each column has its own trap, so one that fails does not stop those after it. A false
        // answer therefore means that some column was not copied, while the others may already be
        // in p_MEM.
        if (!vb::Trap(m_componente, kBAS_MEM, [&] {
                const CampoPtr c = Campo(i);
                // A row shorter than the table: the columns without an item keep their values.
                QString texto;
                if (!vb::Trap(m_componente, kBAS_MEM, [&] { texto = p_BAS.ItemText(i); })) {
                    correcto = false;
                    return;
                }
                // A position beyond the end of the list falls back to asking the manager.
                const ColumnaBAS_MEM* resuelta =
                    p_Columnas && size_t(i) <= p_Columnas->size() ? &(*p_Columnas)[size_t(i - 1)] : nullptr;
                const QString tipo =
                    resuelta ? resuelta->strTipoMemoria
                             : vb::UCase(vb::Trim(p_GestorObjetos.strTipoMemoria(c->strObjeto(), c->strPropiedad())));
                const int32_t numero =
                    resuelta ? resuelta->lngNumero : p_GestorObjetos.lngNumero(c->strObjeto(), c->strPropiedad());
                QVariant valor;
                // What a non-empty stored text failed to be; it is then not copied, so that a save
                // that follows cannot write the loss back.
                QString noLeido;
                // Separates a column with nothing stored, which is converted without complaint,
                // from a stored text that cannot be read, which is reported.
                const bool booVacio = vb::Trim(texto).isEmpty();
                if (tipo == QLatin1String("CUR")) {
                    if (const std::optional<vb::Currency> importe = FCC::curBAS_MEM(texto, numero))
                        valor = QVariant::fromValue(*importe);
                    else
                        noLeido = QStringLiteral("un importe");
                } else if (tipo == QLatin1String("LNG")) {
                    valor = QVariant(qint32(FCC::lngBAS_MEM(texto, numero)));
                } else if (tipo == QLatin1String("BOO")) {
                    const QString marca = vb::UCase(vb::Trim(texto));
                    // Blanks and case do not matter: " s " is accepted, while "X" is reported and
                    // not copied.
                    if (booVacio || marca == QLatin1String("S") || marca == QLatin1String("N"))
                        valor = QVariant(FCC::booBAS_MEM(texto));
                    else
                        noLeido = QStringLiteral("un valor lógico (S o N)");
                } else if (tipo == QLatin1String("STR")) {
                    // An empty result is suspect only for a "FEC" column whose stored text was not
                    // empty: the text was then no date. For other columns an empty text is a valid
                    // value.
                    const QString cadena = FCC::strStringBAS_MEM(texto, numero, c->strTipo());
                    if (cadena.isEmpty() && !booVacio && c->strTipo() == QLatin1String("FEC"))
                        noLeido = QStringLiteral("una fecha (AAAA-MM-DD)");
                    else
                        valor = QVariant(cadena);
                } else {
                    m_componente.MsgBox(QStringLiteral("Error en el tipo de la propiedad '") + c->strPropiedad() +
                                            QStringLiteral("' del objeto '") + c->strObjeto() +
                                            QStringLiteral("', el tipo '") + tipo + QStringLiteral("' no es tratable."),
                                        vb::vbCritical, QStringLiteral("Gestor de Conexiones SQL"));
                    valor = QVariant(QString());
                }
                if (!noLeido.isEmpty()) {
                    m_componente.MsgBox(QStringLiteral("El valor '") + texto + QStringLiteral("' de la columna ") +
                                            c->strNombreSQL() + QStringLiteral(" de la tabla ") + strNombreSQL() +
                                            QStringLiteral(" (conexión ") + m_strConexion + QStringLiteral(") no es ") +
                                            noLeido + QStringLiteral(": no se copia en ") + c->strObjeto() +
                                            QLatin1Char('.') + c->strPropiedad() + QLatin1Char('.'),
                                        vb::vbInformation, kBAS_MEM);
                    correcto = false;
                    // Leaves this column only. Its property keeps the value it had, and the loop
                    // goes on with the next column.
                    return;
                }
                // The instance is changed in place through the pointer. An object absent from
                // p_MEM raises, which the trap turns into a failure of this column alone.
                const vb::CollectionPtr instancia = vb::ToCollection(p_MEM.Item(c->strObjeto()));
                if (!instancia)
                    vb::Raise(vb::errObjectRequired);
                // A resolved column's value is of the property's memory kind: when the instance has
                // the property, the manager's assignment comes down to moving the value to the end.
                if (!resuelta || !instancia->MoveToEnd(c->strPropiedad(), std::move(valor)))
                    p_GestorObjetos.AsignarValor(c->strObjeto(), c->strPropiedad(), valor, *instancia);
            }))
            correcto = false;
    }
    return correcto;
}

void clsConexionTabla::DiseñoBaseDatos(vb::Collection& p_Lista) const
{
    // Builds an entry with TABLA, such as "[T]", and CAMPOS, a collection such as "[A]", "[B]" in
    // column order. It joins p_Lista as the last step, so an error on the way leaves no half-made
    // entry in the list.
    vb::Trap(m_componente, QStringLiteral("Diseño Base Datos"), [&] {
        vb::CollectionPtr campos = vb::Collection::New();
        for (int i = 1; i <= colCampos.Count(); ++i)
            campos->Add(Campo(i)->strNombreSQL());
        vb::CollectionPtr entrada = vb::Collection::New();
        entrada->Add(strNombreSQL(), QStringLiteral("TABLA"));
        entrada->Add(vb::ToVariant(campos), QStringLiteral("CAMPOS"));
        p_Lista.Add(vb::ToVariant(entrada));
    });
}

} // namespace DKLIB_GSQL
