/*
 * Keeps named text values and puts them in place of the marks found in a text. booAgregarVariable
 * fills colVariables, and strReemplazarVariables walks it in registration order, trying for each
 * variable the operators the constructor stored. Variables must therefore be registered before a
 * text is passed through.
 */
#include "Comun/clsGestorVariables.h"

#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "vb/MessageService.h"

namespace Comun {

namespace {
const QString kInicio = QStringLiteral("{$");
const QString kFin = QStringLiteral("$}");
} // namespace

clsGestorVariables::clsGestorVariables()
{
    // The empty operator stands first, so a variable's plain marks are replaced before its offset
    // ones.
    colOperadores.Add(QString());
    colOperadores.Add(QStringLiteral("+"));
    colOperadores.Add(QStringLiteral("-"));
}

bool clsGestorVariables::booAgregarVariable(const QString& p_strNombre, const QString& p_strValor)
{
    return vb::Trap(vb::Componente(), QStringLiteral("booAgregarVariable"), false, [&] {
        const QString nombre = vb::UCase(vb::Trim(p_strNombre));
        vb::CollectionPtr entrada = vb::Collection::New();
        entrada->Add(nombre, QStringLiteral("NOMBRE"));
        entrada->Add(p_strValor, QStringLiteral("VALOR"));
        colVariables.Add(vb::ToVariant(entrada), nombre);
        return true;
    });
}

QString clsGestorVariables::strReemplazarVariables(const QString& p_strCadena) const
{
    return vb::Trap(vb::Componente(), QStringLiteral("strReemplazarVariables"), p_strCadena, [&] {
        QString texto = p_strCadena;
        // The text changes as the loop goes, so a mark inside an inserted value is still replaced
        // when its variable comes later in the order.
        for (const QVariant& v : colVariables) {
            const vb::CollectionPtr variable = vb::ToCollection(v);
            const QString nombre = variable->ItemText(QStringLiteral("NOMBRE"));
            const QString valor = variable->ItemText(QStringLiteral("VALOR"));
            for (const QVariant& o : colOperadores) {
                if (!texto.contains(kInicio) || !texto.contains(kFin))
                    break;
                const QString operador = o.toString();
                // The search is case-sensitive and names are stored in upper case, so a mark
                // written in lower case stays.
                const QString cabecera = kInicio + nombre + operador;
                if (operador.isEmpty()) {
                    texto.replace(cabecera + kFin, valor);
                    continue;
                }
                const int inicio = texto.indexOf(cabecera);
                if (inicio < 0)
                    continue;
                const int fin = texto.indexOf(kFin, inicio + 1);
                if (fin < 0)
                    continue;
                const QString marca = texto.mid(inicio, fin + kFin.size() - inicio);
                // With EJERCICIO at 2005 and "{$EJERCICIO-1$}", the header takes 12 of the 15
                // characters and the end mark 2, which leaves "1" and gives 2004.
                const QString desplazamiento = marca.mid(cabecera.size(), marca.size() - cabecera.size() - kFin.size());
                if (!vb::IsNumeric(desplazamiento))
                    continue;
                const double base = vb::Val(valor);
                const double delta = vb::Val(desplazamiento);
                const double resultado = operador == QLatin1String("+") ? base + delta : base - delta;
                // Str puts a blank before a positive number, hence the Trim. Equal marks elsewhere
                // in the text are replaced at once.
                texto.replace(marca, vb::Trim(vb::Str(resultado)));
            }
        }
        return texto;
    });
}

} // namespace Comun
