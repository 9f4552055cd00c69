/*
 * Fills an entity from its table row, choosing the text columns by language, and tells whether it
 * asks about existing records. strIdioma must be set before booCargar, which appends to its
 * collections and so is meant to run once for each object.
 */
#include "DKLIB_GIMP/clsEntidad.h"

#include "Comun/VUV_STR.h"
#include "DKLIB_GIMP/Library.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_GIMP {

bool clsEntidad::booCargar(const vb::Collection& p_Dato)
{
    // Appended to the text columns: DES becomes DES_EUS for "E" and DES_CAS otherwise.
    const QString sufijo = strIdioma == QLatin1String("E") ? QStringLiteral("_EUS") : QStringLiteral("_CAS");
    const vb::ErrorHandler error(QStringLiteral("Cargar Entidad"));
    bool correcto = true;
    // Reads one column into its variable, as stored or upper-cased and trimmed.
    const auto leer = [&](QString& variable, const QString& columna, bool normalizar) {
        // Each read has its own trap, so one failure leaves that variable unchanged and the rest
        // go on; &= keeps the False.
        correcto &= vb::Trap(Componente(), error, [&] {
            const QString valor = p_Dato.ItemText(columna);
            variable = normalizar ? vb::UCase(vb::Trim(valor)) : valor;
        });
    };
    leer(strNombre, QStringLiteral("ENTIDAD"), true);
    leer(strDescricion, QStringLiteral("DES") + sufijo, false);
    leer(strDescripcionPlural, QStringLiteral("DES_PLURAL") + sufijo, false);
    leer(strPadre, QStringLiteral("PADRE"), true);
    leer(strListaMensaje, QStringLiteral("LISTA_MSG") + sufijo, false);
    leer(strListaCodigo, QStringLiteral("LISTA_CODIGO"), true);
    leer(strListaCampo, QStringLiteral("LISTA_CAMPO"), true);
    leer(strTipoRegistro, QStringLiteral("TIPO_REGISTRO"), true);
    leer(strMensajeRechazo, QStringLiteral("RECHAZO") + sufijo, false);
    for (int n = 1; n <= 4; ++n)
        correcto &= vb::Trap(Componente(), error, [&] {
            // A missing phrase adds nothing, so later ones move up: without FRASE1, FRASE2 becomes
            // item 1, the one booComprobarExistencia tests.
            colFrases->Add(p_Dato.ItemText(QStringLiteral("FRASE") + QString::number(n) + sufijo));
        });

    QString asociadas;
    // Asked first because this column may be absent without an error.
    if (p_Dato.Contains(QStringLiteral("ENTIDAD_ASOCIADA")))
        asociadas = p_Dato.ItemText(QStringLiteral("ENTIDAD_ASOCIADA"));
    if (!asociadas.isEmpty())
        VUV_STR::DescomponerCadena(asociadas, QStringLiteral(","), *colEntidadesAsociadas, 0, true, true);
    return correcto;
}

bool clsEntidad::booComprobarExistencia() const
{
    if (!colFrases || colFrases->Count() == 0)
        return false;
    return colFrases->ItemText(1) != QLatin1String("-");
}

} // namespace DKLIB_GIMP
