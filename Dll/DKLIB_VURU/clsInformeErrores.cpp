/*
 * Collects what a verification finds wrong in one record and repairs a copy of it on the way.
 * Inicializar must come first, since it sets the copy that the corrections build on. Each failed
 * check then arrives through AgregarNota, which keeps a note and may put the field's default into
 * the copy, and the last two methods read the notes to count the corrections and to turn them into
 * warnings.
 */
#include "DKLIB_VURU/clsInformeErrores.h"

#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/Titulo.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DKLIB_VURU {

clsInformeErrores::clsInformeErrores(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

void clsInformeErrores::Inicializar(const QString& p_strFormato, const QString& p_strRegistro)
{
    strFormato = p_strFormato;
    strRegistro = p_strRegistro;
    strRegistroCorregido = p_strRegistro;
    colNotas = vb::Collection();
}

void clsInformeErrores::AgregarNota(ClsCampo& p_objCampo, int32_t p_lngFila, const QString& p_strValor,
                                    int32_t p_lngError, const QString& p_strDesCas, const QString& p_strDesEus)
{
    const vb::ErrorHandler& titulo = Titulo<u"Agregar Nota">();
    auto nota = std::make_shared<clsInformeNota>();
    // If the field cannot give its data, the note is still made and kept with what was read so
    // far.
    vb::Trap(m_componente, titulo, [&] {
        nota->strCampo = p_objCampo.strNombreCampo();
        nota->strDescripcionCampo = p_objCampo.strCampoDescripcion();
        nota->lngContador = p_objCampo.lngContador();
    });
    nota->lngFila = p_lngFila;
    nota->strValor = p_strValor;
    nota->lngError = p_lngError;
    nota->strDesCas = vb::Trim(p_strDesCas);
    nota->strDesEus = vb::Trim(p_strDesEus);
    // A missing obligatory value gets its note but no default, so the record keeps the gap.
    if (p_lngError != kFaltaObligatorio) {
        // The default goes in at the field's place of the corrected copy, so corrections add up.
        vb::Trap(m_componente, titulo, [&] {
            const QString defecto = p_objCampo.strValorFichero_ValDefect();
            // The default goes into a copy that replaces the corrected record after the call, so
            // an error raised in between leaves both the record and the note's mark as they were.
            QString copia = strRegistroCorregido;
            QString error;
            p_objCampo.BooAsignarValor(copia, p_objCampo.strValorDefectoCampo(), p_lngFila, true, error);
            strRegistroCorregido = copia;
            nota->strValorCorregido = defecto;
            nota->booCorregido = true;
        });
    }
    colNotas.Add(vb::ToVariant(vb::ObjectPtr(nota)));
}

int32_t clsInformeErrores::lngCorregidos() const
{
    int32_t corregidos = 0;
    for (int i = 1; i <= colNotas.Count(); ++i) {
        // A note that cannot be read is passed over and does not end the count.
        vb::IgnoreErrors([&] {
            const auto nota = vb::ToObjectAs<clsInformeNota>(colNotas.Item(i));
            if (nota && nota->booCorregido)
                ++corregidos;
        });
    }
    return corregidos;
}

void clsInformeErrores::InformeModificaciones(vb::Collection& p_colAvisos) const
{
    for (int i = 1; i <= colNotas.Count(); ++i) {
        vb::IgnoreErrors([&] {
            const auto nota = vb::ToObjectAs<clsInformeNota>(colNotas.Item(i));
            // A corrected field with counter 0 gives no warning, though lngCorregidos counts it.
            if (!nota || !nota->booCorregido || nota->lngContador == 0)
                return;
            auto aviso = vb::Collection::New();
            aviso->Add(QStringLiteral("Contenido no numérico, se asume '") + nota->strValorCorregido +
                           QStringLiteral("'."),
                       QStringLiteral("ERROR_DESCRIPCION"));
            aviso->Add(nota->strDescripcionCampo, QStringLiteral("CAMPO_DESCRIPCION"));
            aviso->Add(nota->strValor, QStringLiteral("CAMPO_VALOR"));
            p_colAvisos.Add(vb::ToVariant(aviso));
        });
    }
}

} // namespace DKLIB_VURU
