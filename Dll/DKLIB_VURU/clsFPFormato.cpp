/*
 * Does the work of one record type, held as an ordered list of fields: saving and loading its
 * sections, recognising a record, extracting its values and checking them. Results that depend on
 * the whole list, namely the record length, the field numbers and the list of key fields, are kept
 * apart and rebuilt by GenerarDatosCalculados, which must follow a change to the fields.
 * Identification reads only the key list, while extraction and validation walk all the fields.
 * Most loops trap each field separately, so a bad one does not stop the others.
 */
#include "DKLIB_VURU/clsFPFormato.h"

#include "DKLIB_VURU/ClsCampo.h"
#include "DKLIB_VURU/Titulo.h"

#include "Comun/VUV_FINI.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/ProfileIni.h"

namespace DKLIB_VURU {

clsFPFormato::clsFPFormato(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

QString clsFPFormato::strClaveFormatoINI() const
{
    return strClaveFormatoINI(lngNumero);
}

QString clsFPFormato::strClaveFormatoINI(int32_t p_lngNumero)
{
    // Pads to at least two digits and never cuts: 3 gives Formato03 and 100 gives Formato100.
    return QStringLiteral("Formato") + QString::number(p_lngNumero).rightJustified(2, u'0');
}

// Guards a count read from the file before it is used as a loop limit. It raises when a section is
// absent, so a caller that takes over the count only afterwards keeps its 0. A count of 0 or less
// passes, and the callers' loops then do not run.
void clsFPFormato::ComprobarSecciones(const QString& p_strFichero, int32_t p_lngCuenta,
                                      const std::function<QString(int32_t)>& p_Seccion, const QString& p_strQue)
{
    // The total number of sections is a quick upper bound: a count of 5000 in a file with 40
    // sections fails here without 5000 lookups.
    bool presentes = p_lngCuenta <= win::ReadProfileSections(p_strFichero).size();
    for (int32_t i = 1; presentes && i <= p_lngCuenta; ++i)
        presentes = win::HasProfileSection(p_strFichero, p_Seccion(i));
    if (!presentes)
        vb::Raise(vb::errOverflow,
                  QStringLiteral("El fichero no tiene las secciones de ") + QString::number(p_lngCuenta) +
                      QStringLiteral(" ") + p_strQue + QStringLiteral("."),
                  QString());
}

// Raises instead of returning null when the entry is not a clsFPCampo, so callers need a trap but
// no test.
clsFPCampoPtr clsFPFormato::campo(int p_intPosicion) const
{
    auto c = vb::ToObjectAs<clsFPCampo>(colCampos.Item(p_intPosicion));
    if (!c)
        vb::Raise(vb::errObjectRequired);
    return c;
}

bool clsFPFormato::booGuardar(const QString& p_strFichero, int32_t p_lngNumero)
{
    const vb::ErrorHandler& titulo = Titulo<u"Guardar Formato Personalizado">();
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, titulo, [&] {
        // The number given decides the section name, so it is stored before the name is built. It
        // stays with the type after the save.
        lngNumero = p_lngNumero;
        const QString seccion = strClaveFormatoINI();
        // The three texts are checked before any is written, so a rejected one does not leave this
        // section half updated.
        VUV_FINI::ComprobarValorINI(QStringLiteral("NOMBRE"), strNombre);
        VUV_FINI::ComprobarValorINI(QStringLiteral("DES_CAS"), strDescripcionCAS);
        VUV_FINI::ComprobarValorINI(QStringLiteral("DES_EUS"), strDescripcionEUS);
        VUV_FINI::GrabarValorINIComprobado(p_strFichero, seccion, QStringLiteral("NOMBRE"), strNombre);
        VUV_FINI::GrabarValorINIComprobado(p_strFichero, seccion, QStringLiteral("DES_CAS"), strDescripcionCAS);
        VUV_FINI::GrabarValorINIComprobado(p_strFichero, seccion, QStringLiteral("DES_EUS"), strDescripcionEUS);
        VUV_FINI::GrabarValorINIComprobado(p_strFichero, seccion, QStringLiteral("NUM_CAMPOS"),
                                           QString::number(colCampos.Count()));
        for (int i = 1; i <= colCampos.Count(); ++i)
            if (!vb::Trap(m_componente, titulo, [&] {
                    // A field can fail by returning False or by raising; both mark the save as
                    // failed and the loop goes on.
                    if (!campo(i)->booGuardar(p_strFichero, seccion, i))
                        correcto = false;
                }))
                correcto = false;
    });
    return sinFallo && correcto;
}

// Relies on lngNumero of both the type and the field, so GenerarDatosCalculados must have run
// since the list of fields last changed.
bool clsFPFormato::booGuardarCampo(const QString& p_strFichero, clsFPCampo& p_objCampo)
{
    return vb::Trap(m_componente, Titulo<u"Guardar Campo">(), false,
                    [&] { return p_objCampo.booGuardar(p_strFichero, strClaveFormatoINI(), p_objCampo.lngNumero); });
}

// On False the type may hold only part of its fields; clsFPFichero::booCargar does not keep such a
// type.
bool clsFPFormato::booCargar(const QString& p_strFichero, int32_t p_lngNumero)
{
    const vb::ErrorHandler& titulo = Titulo<u"Cargar Formato Personalizado">();
    // The file is read once for the whole load, not once for every key.
    const win::ProfileReadScope lectura(p_strFichero);
    bool correcto = true;
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(m_componente, titulo, cuerpo))
            correcto = false;
    };
    lngNumero = p_lngNumero;
    const QString seccion = strClaveFormatoINI();
    colCampos = vb::Collection();
    const auto leer = [&](const char* clave, const char* defecto) {
        return VUV_FINI::strLeerValorINI(p_strFichero, seccion, QString::fromLatin1(clave), QString::fromUtf8(defecto));
    };
    paso([&] { strNombre = leer("NOMBRE", ""); });
    paso([&] { strDescripcionCAS = leer("DES_CAS", ""); });
    paso([&] { strDescripcionEUS = leer("DES_EUS", "@"); });
    int32_t campos = 0;
    paso([&] {
        // A section without NUM_CAMPOS gives a type with no fields, which is not a failure. Such a
        // type recognises no record.
        const QString texto = leer("NUM_CAMPOS", "0");
        if (!vb::IsNumeric(texto))
            vb::Raise(vb::errTypeMismatch);
        const int32_t cuenta = vb::CLng(QVariant(texto));
        ComprobarSecciones(
            p_strFichero, cuenta, [&](int32_t j) { return clsFPCampo::strClaveCampoINI(seccion, j); },
            QStringLiteral("campos"));
        // Set last, so a count that is not numeric or fails the section check leaves 0 and no
        // field is read.
        campos = cuenta;
    });
    for (int32_t j = 1; j <= campos; ++j) {
        auto c = std::make_shared<clsFPCampo>(m_componente);
        if (!c->booCargar(p_strFichero, seccion, j)) {
            correcto = false;
            continue;
        }
        // A second field of the same name is reported and left out.
        paso([&] { colCampos.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombre); });
    }
    // Runs after a partial load too. If field 2 of 3 failed, the third gets number 2 and no longer
    // matches its section, which is why the result has to stay False.
    GenerarDatosCalculados();
    return correcto;
}

void clsFPFormato::GenerarDatosCalculados()
{
    // Reset before the loop so that a shorter list of fields does not keep the old length or the
    // old key fields.
    m_lngLongitud = 0;
    m_colCamposClave = vb::Collection();
    vb::Trap(m_componente, Titulo<u"Crear Indice Campos Clave">(), [&] {
        for (int i = 1; i <= colCampos.Count(); ++i) {
            const clsFPCampoPtr c = campo(i);
            c->lngNumero = i;
            // Worked out in 64 bits because start plus length could overflow 32. A field at 10 of
            // length 5 ends at 14.
            const int64_t fin = int64_t(c->lngPosicionInicial) + c->lnglongitud - 1;
            // The record is as long as its furthest field, whatever their order: ends at 14 and
            // then 8 give 14. The value is capped at the 32-bit maximum.
            if (fin > m_lngLongitud)
                m_lngLongitud = int32_t(qMin<int64_t>(fin, std::numeric_limits<int32_t>::max()));
            // Holds the same objects as colCampos, so a new default value takes effect at once,
            // but a change to booClave counts only after this method runs again.
            if (c->booClave)
                m_colCamposClave.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombre);
        }
    });
}

void clsFPFormato::ObtenerValores(const QString& p_strRegistro, vb::Collection& p_colValores,
                                  bool p_booRecuperarNoImportables, bool p_booRecuperarConNombre) const
{
    const vb::ErrorHandler& titulo = Titulo<u"Obtener Valores">();
    // Emptied first because the keys repeat from record to record, and adding one already present
    // raises.
    p_colValores.Clear();
    for (int i = 1; i <= colCampos.Count(); ++i) {
        // One step a field: a repeated counter is reported and the other values still go in.
        vb::Trap(m_componente, titulo, [&] {
            const clsFPCampoPtr c = campo(i);
            QString valor;
            // A field that is not importable still goes in, with an empty value, unless the caller
            // wants its text. Its key is then present for those who look values up by name.
            if (c->booImportable || p_booRecuperarNoImportables)
                valor = c->strExtraerValor(p_strRegistro);
            if (p_booRecuperarConNombre)
                p_colValores.Add(valor, c->strNombre);
            else if (c->lngContador > 0)
                p_colValores.Add(valor, QStringLiteral("K_") + QString::number(c->lngContador));
        });
    }
}

bool clsFPFormato::booIdentificarRegistro(const QString& p_strRegistro) const
{
    return vb::Trap(m_componente, Titulo<u"Identificar Registro">(), false, [&] {
        // Without this test a type with no key fields would pass the loop below untouched and
        // claim every record.
        if (m_colCamposClave.Count() == 0)
            return false;
        for (int i = 1; i <= m_colCamposClave.Count(); ++i) {
            const auto c = vb::ToObjectAs<clsFPCampo>(m_colCamposClave.Item(i));
            if (!c)
                vb::Raise(vb::errObjectRequired);
            // Both sides are brought to the comparison form, so padding does not matter: in a NUM
            // field 007 in the record matches a default of 7. One key field that differs rejects
            // the record.
            if (c->strValorClave(c->strExtraerValor(p_strRegistro)) != c->strValorClave(c->strValorDefecto))
                return false;
        }
        return true;
    });
}

// Goes through all the fields even after one fails, so p_colErrores gathers the messages for the
// whole record.
bool clsFPFormato::booValidar(const vb::Collection& p_colDatos, vb::Collection& p_colErrores,
                              bool p_booValidarCamposNoImportables, bool p_booValidarCamposObligatorios) const
{
    const vb::ErrorHandler titulo(QStringLiteral("Validar Registro Tipo '") + strNombre + QStringLiteral("'."));
    bool correcto = true;
    for (int i = 1; i <= colCampos.Count(); ++i) {
        if (!vb::Trap(m_componente, titulo, [&] {
                const clsFPCampoPtr c = campo(i);
                // Returns from this field's step only; the loop goes on with the next one.
                if (!c->booImportable && !p_booValidarCamposNoImportables)
                    return;
                // p_colDatos must be keyed by field name, as ObtenerValores does when asked for
                // names. A missing name raises, is trapped and makes the result False.
                const QString valor = strTextoValor(p_colDatos.Item(c->strNombre));
                bool obligatorio = false, tipo = false;
                if (c->booValidar(valor, obligatorio, tipo))
                    return;
                correcto = false;
                if (p_booValidarCamposObligatorios && obligatorio)
                    p_colErrores.Add(QStringLiteral("Campo obligatorio vacío: '") + c->strNombre + QStringLiteral("'."));
                if (tipo)
                    p_colErrores.Add(QStringLiteral("El campo '") + c->strNombre +
                                     QStringLiteral("' es númerico, pero tiene contenido alfanumérico: '") + valor +
                                     QStringLiteral("'."));
            }))
            correcto = false;
    }
    return correcto;
}

void clsFPFormato::ObtenerDatosFormato(vb::Collection& p_colDatos) const
{
    vb::Trap(m_componente, Titulo<u"Obtener datos Formato">(), [&] {
        for (int i = 1; i <= colCampos.Count(); ++i) {
            // Each field gives one row of its own: the type's name, the field's position and then
            // the items the field adds.
            auto fila = vb::Collection::New();
            fila->Add(strNombre);
            fila->Add(i);
            campo(i)->ObtenerDatosCampo(*fila);
            // Rows are added to what the collection already holds, so a caller can gather several
            // types in one. An error ends the loop but keeps the rows added so far.
            p_colDatos.Add(vb::ToVariant(fila));
        }
    });
}

} // namespace DKLIB_VURU
