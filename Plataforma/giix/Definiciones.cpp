/*
 * Reads the print definitions of a document from its tables into memory: pages first, then fields,
 * then lists. Pages are held in a hash by their name in capitals, and each field or list row is
 * hung on the page it names, so the pages must be read before the rest. Null columns become empty
 * text or a default number on the way. The hash has no order of its own; PaginasEnOrden gives the
 * sorted list.
 */
#include "giix/Definiciones.h"

#include "dao/Database.h"

#include <algorithm>

namespace giix {

namespace {

QString textoDe(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

int enteroDe(const QVariant& v, int porDefecto = 0)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    // The default serves for null and for text that is not a number: with porDefecto 1, null and
    // "abc" give 1, but "0" gives 0.
    return v.isNull() || !ok ? porDefecto : n;
}

// A query parameter cannot stand for a table name, so the name is joined into the SQL. Its own
// brackets go first: "T" and "[T]" both give "[T]", and none is left inside to close the name
// early.
QString tablaEntreCorchetes(const QString& tabla)
{
    QString t = tabla;
    t.remove(QLatin1Char('['));
    t.remove(QLatin1Char(']'));
    return QLatin1Char('[') + t + QLatin1Char(']');
}

} // namespace

bool TomaValor(const QString& tipo)
{
    // The comparison is exact, so the type must come trimmed and in capitals, as LeerPaginas
    // stores it.
    return tipo == QLatin1String(kTipoTexto) || tipo == QLatin1String(kTipoMarca) ||
           tipo == QLatin1String(kTipoImagen) || tipo == QLatin1String(kTipoDetalle);
}

QHash<QString, PaginaImpresion> LeerPaginas(dao::Database& db, const QString& documento,
                                            const QString& tablaPaginas, const QString& tablaCampos,
                                            const QString& tablaListas)
{
    QHash<QString, PaginaImpresion> paginas;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [PAGINA], [ORDEN], [ANEXO], [ORIENTACION], [FONDO] FROM %1 "
                                              "WHERE [DOCUMENTO] = ? ORDER BY [ORDEN], [PAGINA]")
                                   .arg(tablaEntreCorchetes(tablaPaginas)),
                               {documento}, dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        PaginaImpresion p;
        p.pagina = textoDe(rs->Value(0)).trimmed();
        p.orden = enteroDe(rs->Value(1));
        p.strAnexo = textoDe(rs->Value(2)).trimmed().toUpper();
        p.anexo = p.strAnexo == QLatin1String("S");
        // Only 2 is landscape; null, 0 or 3 become portrait.
        p.orientacion = enteroDe(rs->Value(3), 1) == 2 ? 2 : 1;
        p.fondo = textoDe(rs->Value(4)).trimmed();
        // Names that differ only in case share a key, and the row read later replaces the earlier
        // one. The page itself keeps its name as written.
        paginas.insert(p.pagina.toUpper(), p);
    }
    rs = db.OpenRecordset(QStringLiteral("SELECT [PAGINA], [TIPO], [CONTADOR], [X], [Y], [ANCHO], [ALTO], [FUENTE], "
                                         "[TAMANO], [NEGRITA], [ALINEACION], [LONGITUD], [LITERAL_CAS], "
                                         "[LITERAL_EUS], [REPETIR_X], [REPETIR_Y], [PASO_X], [PASO_Y], [ID_LISTA] FROM %1 "
                                         "WHERE [DOCUMENTO] = ? ORDER BY [PAGINA], [ORDEN]")
                              .arg(tablaEntreCorchetes(tablaCampos)),
                          {documento}, dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto p = paginas.find(textoDe(rs->Value(0)).trimmed().toUpper());
        // A field whose page is not defined for the document is dropped without an error.
        if (p == paginas.end())
            continue;
        CampoImpresion c;
        c.tipo = textoDe(rs->Value(1)).trimmed().toUpper();
        c.contador = enteroDe(rs->Value(2));
        c.x = enteroDe(rs->Value(3));
        c.y = enteroDe(rs->Value(4));
        c.ancho = enteroDe(rs->Value(5));
        c.alto = enteroDe(rs->Value(6));
        c.fuente = textoDe(rs->Value(7)).trimmed();
        c.tamano = rs->Value(8).isNull() ? 0 : rs->Value(8).toDouble();
        c.negrita = textoDe(rs->Value(9)).trimmed().toUpper() == QLatin1String("S");
        c.alineacion = textoDe(rs->Value(10)).trimmed().toUpper();
        c.longitud = enteroDe(rs->Value(11));
        // Unlike the codes around them, the two literals are not trimmed: blanks at their ends are
        // part of the text.
        c.literalCas = textoDe(rs->Value(12));
        c.literalEus = textoDe(rs->Value(13));
        // Null, 0 and negative counts become 1, so a field has at least one copy each way.
        c.repetirX = std::max(1, enteroDe(rs->Value(14), 1));
        c.repetirY = std::max(1, enteroDe(rs->Value(15), 1));
        c.pasoX = enteroDe(rs->Value(16));
        c.pasoY = enteroDe(rs->Value(17));
        c.idLista = textoDe(rs->Value(18)).trimmed();
        // Appending keeps the order of the query, which is ORDEN within each page.
        p->campos << c;
    }
    if (tablaListas.trimmed().isEmpty())
        return paginas;
    rs = db.OpenRecordset(QStringLiteral("SELECT [PAGINA], [ID_LISTA], [LINEAS_PAGINA], [LINEAS_ANEXO], [PAGINA_ANEXO] "
                                         "FROM %1 WHERE [DOCUMENTO] = ? ORDER BY [PAGINA], [ID_LISTA]")
                              .arg(tablaEntreCorchetes(tablaListas)),
                          {documento}, dao::dbOpenSnapshot, dao::dbForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto p = paginas.find(textoDe(rs->Value(0)).trimmed().toUpper());
        if (p == paginas.end())
            continue;
        ListaImpresion l;
        l.idLista = textoDe(rs->Value(1)).trimmed();
        l.lineasPagina = enteroDe(rs->Value(2));
        l.lineasAnexo = enteroDe(rs->Value(3));
        l.paginaAnexo = textoDe(rs->Value(4)).trimmed();
        p->listas << l;
    }
    return paginas;
}

QList<PaginaImpresion> PaginasEnOrden(const QHash<QString, PaginaImpresion>& paginas)
{
    QList<PaginaImpresion> lista = paginas.values();
    // The name breaks ties of ORDEN: (1, "B"), (1, "a"), (0, "C") come out as C, a, B. Pages from
    // LeerPaginas differ in name beyond case, so no two tie completely and the result does not
    // depend on the hash's order.
    std::sort(lista.begin(), lista.end(), [](const PaginaImpresion& a, const PaginaImpresion& b) {
        return a.orden != b.orden ? a.orden < b.orden : a.pagina.compare(b.pagina, Qt::CaseInsensitive) < 0;
    });
    return lista;
}

} // namespace giix
