/*
 * Turns filter collections into SQL condition text and keeps those collections. FilterEntry builds
 * one entry and StoreFilterEntry files it under its field's name; the two condition builders later
 * walk the collection in stored order and join the parts of each entry. They put no blanks between
 * field, operator and value, so an operator that needs them must bring its own. Field names and
 * operators go into the text as they are, and the result carries no WHERE word.
 */
#include "Listas/ListFilters.h"

#include "vb/CodePage.h"
#include "vb/Conversions.h"

namespace DEKOR_2012_Listas {

namespace {

const QString kAnd = QStringLiteral(" AND ");

} // namespace

// O'NEIL becomes 'O''NEIL', so a quote in the value cannot end the literal early.
QString SqlText(const QString& p_strTexto)
{
    return QLatin1Char('\'') + QString(p_strTexto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString NameBound(const QString& p_strCampo, const QString& p_strValor)
{
    if (p_strCampo.compare(QLatin1String("NOMBRE_HASTA"), Qt::CaseInsensitive) != 0)
        return p_strValor;
    // An empty bound makes NameFilterCondition leave the entry out, so the list runs on to its
    // last name. The test is exact: a small "z" goes on to the step below.
    if (p_strValor == QLatin1String("Z"))
        return QString();
    if (p_strValor.isEmpty())
        return QString();
    // "D" is code 68, so the bound is code 69, "E"; "Ñ" is 209 and gives 210, "Ò".
    const QByteArray codigo = vb::CodePage::ToWindows1252(p_strValor.left(1));
    const auto siguiente = static_cast<unsigned char>(static_cast<unsigned char>(codigo.at(0)) + 1);
    return vb::CodePage::FromWindows1252(QByteArray(1, static_cast<char>(siguiente)));
}

QString NameFilterCondition(const vb::Collection& p_colAcotacion)
{
    QString condicion;
    for (const QVariant& v : p_colAcotacion) {
        const vb::CollectionPtr entrada = vb::ToCollection(v);
        const QString campo = entrada->ItemText(QStringLiteral("CAMPO"));
        const QString limite = NameBound(campo, entrada->ItemText(QStringLiteral("VALOR")));
        if (limite.isEmpty())
            continue;
        condicion += campo + entrada->ItemText(QStringLiteral("OPERADOR")) + SqlText(limite) + kAnd;
    }
    // Every entry leaves a trailing " AND ", and the last one is cut; with no entry kept there is
    // nothing to cut.
    if (!condicion.trimmed().isEmpty())
        condicion.chop(kAnd.size());
    return condicion;
}

QString DeclarationFilterCondition(const QString& p_strNif, const vb::Collection& p_colCondiciones)
{
    QString condicion = QStringLiteral("NIF =") + SqlText(p_strNif) + kAnd;
    for (const QVariant& v : p_colCondiciones) {
        const vb::CollectionPtr entrada = vb::ToCollection(v);
        condicion += entrada->ItemText(QStringLiteral("CAMPO")) + entrada->ItemText(QStringLiteral("OPERADOR"));
        const QVariant valor = entrada->Item(QStringLiteral("VALOR"));
        if (entrada->ItemText(QStringLiteral("TIPO_VALOR")).trimmed() == QLatin1String("STR"))
            condicion += SqlText(vb::CStr(valor));
        else
            condicion += vb::CStr(valor);
        condicion += kAnd;
    }
    // The NIF term is there even without entries, so there is a trailing " AND " to cut in every
    // case.
    condicion.chop(kAnd.size());
    return condicion;
}

QString PeriodCodeOfEntry(int p_intItemData)
{
    if (p_intItemData >= 1 && p_intItemData <= 4)
        return QString::number(p_intItemData) + QLatin1Char('T');
    // 5 less 4 is 1, padded to "01"; 16 gives "12".
    if (p_intItemData >= 5 && p_intItemData <= 16)
        return QStringLiteral("%1").arg(p_intItemData - 4, 2, 10, QLatin1Char('0'));
    if (p_intItemData == 17)
        return QStringLiteral("0A");
    return QString();
}

vb::CollectionPtr FilterEntry(const QVariant& p_varValor, const QString& p_strCampo, const QString& p_strOperador,
                              const QString& p_strTipoValor)
{
    vb::CollectionPtr entrada = vb::Collection::New();
    entrada->Add(p_varValor, QStringLiteral("VALOR"));
    if (!p_strTipoValor.isEmpty())
        entrada->Add(p_strTipoValor, QStringLiteral("TIPO_VALOR"));
    entrada->Add(p_strCampo, QStringLiteral("CAMPO"));
    entrada->Add(p_strOperador, QStringLiteral("OPERADOR"));
    return entrada;
}

void StoreFilterEntry(vb::Collection& p_colFiltro, const vb::CollectionPtr& p_colEntrada, const QString& p_strCampo)
{
    // The old entry must go first, because a key can stand for one entry of the collection.
    if (p_colFiltro.Contains(p_strCampo))
        p_colFiltro.Remove(p_strCampo);
    p_colFiltro.Add(vb::ToVariant(p_colEntrada), p_strCampo);
}

} // namespace DEKOR_2012_Listas
