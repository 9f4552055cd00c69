/*
 * Keeps a set of record types described in an INI file and uses them to recognise, read, check and
 * build fixed-width records. Loading or importing fills colFormatos; GenerarDatosCalculados
 * numbers types and fields by position, and saving a single field finds its section through those
 * numbers. Reading a record goes from choosing its type to extracting the values to optional
 * validation, with clsFPFormato doing the work of each step. Building one goes the other way,
 * laying each field's text over a line of blanks. Failures are caught by vb::Trap and come back as
 * False or an empty text.
 */
#include "DKLIB_VURU/clsFPFichero.h"

#include "DKLIB_VURU/ClsFormato.h"
#include "DKLIB_VURU/Titulo.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"

#include "Comun/VUV_FINI.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"
#include "win/ProfileIni.h"

#include <utility>

namespace DKLIB_VURU {

namespace {
const QString kGeneral = QStringLiteral("General");
} // namespace

clsFPFichero::clsFPFichero(const vb::Componente& p_Componente) : m_componente(p_Componente) {}

// Looks a type up by its key. An entry that is not a clsFPFormato raises here, so callers can use
// the result without testing for null; they must run inside a trap.
clsFPFormatoPtr clsFPFichero::formato(const QString& p_strNombre) const
{
    auto f = vb::ToObjectAs<clsFPFormato>(colFormatos.Item(p_strNombre));
    if (!f)
        vb::Raise(vb::errObjectRequired);
    return f;
}

// The same guarantee as formato(), by position. Positions count from 1, as in the loops that call
// it.
clsFPFormatoPtr clsFPFichero::formatoEn(int p_intPosicion) const
{
    auto f = vb::ToObjectAs<clsFPFormato>(colFormatos.Item(p_intPosicion));
    if (!f)
        vb::Raise(vb::errObjectRequired);
    return f;
}

// Each setting and each type is loaded in a trap of its own, so one run reports all the failures
// it meets instead of stopping at the first. On False, colFormatos may hold only the types that
// did load.
bool clsFPFichero::booCargar(const QString& p_strFichero)
{
    const vb::ErrorHandler& titulo = Titulo<u"Cargar Formato">();
    // The file is read once for the whole load, not once for every key.
    const win::ProfileReadScope lectura(p_strFichero);
    bool correcto = true;
    // Runs one step and only ever lowers the result: a later success cannot hide an earlier
    // failure.
    const auto paso = [&](auto&& cuerpo) {
        if (!vb::Trap(m_componente, titulo, cuerpo))
            correcto = false;
    };
    colFormatos = vb::Collection();
    paso([&] { strDescripcionCAS = VUV_FINI::strLeerValorINI(p_strFichero, kGeneral, "DES_CAS", ""); });
    paso([&] { strDescripcionEUS = VUV_FINI::strLeerValorINI(p_strFichero, kGeneral, "DES_EUS", ""); });
    int32_t formatos = 0;
    paso([&] {
        const QString texto = VUV_FINI::strLeerValorINI(p_strFichero, kGeneral, "NUM_FORMATOS", "");
        if (!vb::IsNumeric(texto))
            vb::Raise(vb::errTypeMismatch);
        const int32_t cuenta = vb::CLng(QVariant(texto));
        // The count comes from the file, so it is checked against the sections present before it
        // drives the loop below. If the check raises, formatos stays 0 and no type is read.
        clsFPFormato::ComprobarSecciones(
            p_strFichero, cuenta, [](int32_t i) { return clsFPFormato::strClaveFormatoINI(i); },
            QStringLiteral("formatos"));
        formatos = cuenta;
    });
    for (int32_t i = 1; i <= formatos; ++i) {
        auto f = std::make_shared<clsFPFormato>(m_componente);
        if (!f->booCargar(p_strFichero, i)) {
            correcto = false;
            continue;
        }
        // The name is the key, so a second type of the same name raises and makes the load fail.
        paso([&] { colFormatos.Add(vb::ToVariant(vb::ObjectPtr(f)), f->strNombre); });
    }
    if (!correcto)
        return false;
    // Reached only when nothing failed, so positions in colFormatos equal the section numbers in
    // the file. Had type 2 of 3 been left out, type 3 would stand at position 2 and take the wrong
    // section number.
    GenerarDatosCalculados();
    m_strFichero = p_strFichero;
    return true;
}

// Saving does not change the remembered file: after writing to another path, booGuardarCampo and
// booModificarCampo still write to the file that was loaded.
bool clsFPFichero::booGuardar(const QString& p_strFichero)
{
    const vb::ErrorHandler& titulo = Titulo<u"Guardar Formato">();
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, titulo, [&] {
        // Both descriptions are checked before the first write, so one that is rejected stops the
        // save while the file is still as it was.
        VUV_FINI::ComprobarValorINI(QStringLiteral("DES_CAS"), strDescripcionCAS);
        VUV_FINI::ComprobarValorINI(QStringLiteral("DES_EUS"), strDescripcionEUS);
        VUV_FINI::GrabarValorINIComprobado(p_strFichero, kGeneral, "DES_CAS", strDescripcionCAS);
        VUV_FINI::GrabarValorINIComprobado(p_strFichero, kGeneral, "DES_EUS", strDescripcionEUS);
        VUV_FINI::GrabarValorINIComprobado(p_strFichero, kGeneral, "NUM_FORMATOS",
                                           QString::number(colFormatos.Count()));
        // The inner trap keeps a type that fails from stopping those after it. Each is written
        // under its present position, which also becomes its lngNumero.
        for (int i = 1; i <= colFormatos.Count(); ++i)
            if (!vb::Trap(m_componente, titulo, [&] {
                    if (!formatoEn(i)->booGuardar(p_strFichero, i))
                        correcto = false;
                }))
                correcto = false;
    });
    // sinFallo covers an error in the general section, correcto the failures of single types;
    // either one makes the save fail.
    return sinFallo && correcto;
}

bool clsFPFichero::booGuardarCampo(const QString& p_strFormato, const QString& p_strCampo)
{
    const vb::ErrorHandler titulo(QStringLiteral("Guadar Campo: '") + p_strCampo + QStringLiteral("' del Formato '") +
                                  p_strFormato + QStringLiteral("'."));
    if (m_strFichero.isEmpty()) {
        m_componente.MsgBox(QStringLiteral("No se puede guardar un campo sin haber cargado antes el fichero."),
                            vb::vbExclamation, titulo.Title);
        return false;
    }
    return vb::Trap(m_componente, titulo, false, [&] {
        // Numbers are brought up to date first because the section name is built from the position
        // of the type and of the field. The order in memory must still be that of the file, or
        // another field's section would be written.
        GenerarDatosCalculados();
        const clsFPFormatoPtr f = formato(p_strFormato);
        const auto campo = vb::ToObjectAs<clsFPCampo>(f->colCampos.Item(p_strCampo));
        if (!campo)
            vb::Raise(vb::errObjectRequired);
        return campo->booGuardar(m_strFichero, f->strClaveFormatoINI(), campo->lngNumero);
    });
}

// Works in three stages: find the type, check that it has a field of this name, then swap. The
// first two stages give their own message and leave the type unchanged. The name comes from the
// new field itself, so this method cannot rename a field.
bool clsFPFichero::booModificarCampo(const QString& p_strFormato, const std::shared_ptr<clsFPCampo>& p_objCampo)
{
    const vb::ErrorHandler& titulo = Titulo<u"Modificar Campo">();
    clsFPFormatoPtr f;
    if (!vb::Trap(m_componente, titulo, [&] { f = formato(p_strFormato); })) {
        m_componente.MsgBox(QStringLiteral("No se pudo hallar el formato '") + p_strFormato + QStringLiteral("'."),
                            vb::vbCritical);
        return false;
    }
    // A null field gets an empty name here so that the message below can be built; the null itself
    // is raised inside the trap that follows.
    const QString nombre = p_objCampo ? p_objCampo->strNombre : QString();
    if (!vb::Trap(m_componente, titulo, [&] {
            if (!p_objCampo)
                vb::Raise(vb::errObjectRequired);
            f->colCampos.Item(nombre); // raises when there is no such field
        })) {
        m_componente.MsgBox(QStringLiteral("No se pudo encontrar el campo '") + nombre +
                                QStringLiteral("' del formato '") + p_strFormato + QStringLiteral("'."),
                            vb::vbCritical);
        return false;
    }
    return vb::Trap(m_componente, titulo, false, [&] {
        // The new object takes the old one's place: in under a temporary key before it, then its name.
        const QString temporal = nombre + QStringLiteral("_BORRAR");
        const QVariant objeto = vb::ToVariant(vb::ObjectPtr(p_objCampo));
        // The temporary key is needed because the collection refuses a key already in use.
        // Replacing B in A, B, C goes through A, B_BORRAR, B, C, then A, B_BORRAR, C, then A, B,
        // B_BORRAR, C and ends as A, B, C. If a field B_BORRAR already exists, this first Add
        // raises before anything has changed.
        f->colCampos.Add(objeto, temporal, QVariant(nombre));
        f->colCampos.Remove(nombre);
        f->colCampos.Add(objeto, nombre, QVariant(temporal));
        f->colCampos.Remove(temporal);
        // The list of key fields holds pointers to field objects, so without this the replaced
        // field would go on identifying records. It also gives the new field the number under
        // which it is saved next.
        f->GenerarDatosCalculados();
        if (m_strFichero.isEmpty())
            return true;
        return f->booGuardarCampo(m_strFichero, *p_objCampo);
    });
}

// Keys the values by counter instead of name, so fields whose counter is not above 0 are absent
// from the result. Exceptions derived from std::exception that get past the inner trap end as
// False.
bool clsFPFichero::booFTO_MAC(const QString& p_strRegistro, vb::Collection& p_colValores, QString& p_strFormato,
                              bool p_booValidar, bool p_booRecuperarValoresNoImportables, vb::Collection* p_colErrores)
{
    try {
        return booRecuperarValoresRegistro(p_strRegistro, p_colValores, p_strFormato, p_booValidar,
                                           p_booRecuperarValoresNoImportables, p_colErrores, true);
    } catch (const std::exception&) {
        return false;
    }
}

// p_strFormato works both ways. Empty on entry, it starts the search and receives the name found;
// a caller that reuses the variable for the next record must empty it first, or that record is
// read as the same type without being identified.
bool clsFPFichero::booRecuperarValoresRegistro(const QString& p_strRegistro, vb::Collection& p_colValores,
                                               QString& p_strFormato, bool p_booValidar,
                                               bool p_booRecuperarValoresNoImportables, vb::Collection* p_colErrores,
                                               bool p_booPorContador)
{
    // Takes the messages when the caller passes no collection, so the code below can add to
    // errores without testing for null.
    vb::Collection propios;
    vb::Collection& errores = p_colErrores ? *p_colErrores : propios;
    bool correcto = true;
    const bool sinFallo = vb::Trap(m_componente, Titulo<u"Validar Registro">(), [&] {
        clsFPFormatoPtr f;
        if (p_strFormato.isEmpty()) {
            // The first match ends the search, so when two types recognise the same record the
            // order of colFormatos decides.
            for (int i = 1; i <= colFormatos.Count() && !f; ++i) {
                const clsFPFormatoPtr candidato = formatoEn(i);
                if (candidato->booIdentificarRegistro(p_strRegistro))
                    f = candidato;
            }
            if (!f) {
                // An unknown record is an ordinary result, not an error: it adds a message and
                // gives False. p_colValores is not cleared in this case, since ObtenerValores has
                // not run.
                errores.Add(QStringLiteral("El registro no pertenece a ninguno de los formatos posibles"));
                correcto = false;
                return;
            }
            p_strFormato = f->strNombre;
        } else {
            // A type named by the caller is taken as given; its key fields are not compared with
            // the record.
            f = formato(p_strFormato);
        }
        f->ObtenerValores(p_strRegistro, p_colValores, p_booRecuperarValoresNoImportables, !p_booPorContador);
        if (!p_booValidar)
            return;
        // The record type validates values by field name, whatever keying the caller asked for.
        vb::Collection porNombre;
        f->ObtenerValores(p_strRegistro, porNombre, p_booRecuperarValoresNoImportables, true);
        // Fields that are not importable are skipped in the check, even when the caller asked for
        // their values. The values are already in p_colValores by now, so they are there even when
        // the result is False.
        if (!f->booValidar(porNombre, errores, false, true))
            correcto = false;
    });
    return sinFallo && correcto;
}

bool clsFPFichero::booImportarFormato(clsProcesadorFicheros& p_ProcesadorFicheros, const vb::Collection* p_colFormatos)
{
    const vb::ErrorHandler& titulo = Titulo<u"Importar Formato">();
    bool correcto = true;
    QList<QVariant> lista;
    if (p_colFormatos) {
        for (const QVariant& v : *p_colFormatos)
            lista << v;
    } else {
        // Counting down turns engine formats 1, 2, 3 into 3, 2, 1 at the end of colFormatos. As
        // identification takes the first match, the last engine format is then tried before the
        // earlier ones.
        for (int i = p_ProcesadorFicheros.colFormatos().Count(); i >= 1; --i)
            lista << i;
    }
    for (const QVariant& elemento : lista) {
        if (!vb::Trap(m_componente, titulo, [&] {
                const vb::Collection& motor = p_ProcesadorFicheros.colFormatos();
                // Text is looked up as a name and anything else as a position, so the text "2"
                // means a format called 2, not the second one.
                const QVariant& v = elemento.typeId() == QMetaType::QString ? motor.Item(elemento.toString())
                                                                             : motor.Item(elemento.toInt());
                const auto origen = vb::ToObjectAs<ClsFormato>(v);
                if (!origen)
                    vb::Raise(vb::errObjectRequired);
                if (origen->booTieneTabla()) {
                    m_componente.MsgBox(QStringLiteral("No se puede importar el formato '") + origen->strNombre() +
                                            QStringLiteral("' ya que contiene tablas."),
                                        vb::vbExclamation);
                    // Leaves only this element's step. The skipped format does not turn the result
                    // to False.
                    return;
                }
                auto f = std::make_shared<clsFPFormato>(m_componente);
                f->strNombre = origen->strNombre();
                const vb::Collection& campos = std::as_const(*origen).colCampos(); // read only
                for (int i = 1; i <= campos.Count(); ++i) {
                    // A field of a repeated name is reported and left out; the others go on.
                    if (!vb::Trap(m_componente, titulo, [&] {
                            const auto e = vb::ToObjectAs<ClsCampo>(campos.Item(i));
                            if (!e)
                                vb::Raise(vb::errObjectRequired);
                            auto c = std::make_shared<clsFPCampo>(m_componente);
                            c->strNombre = e->strNombreCampo();
                            c->booClave = e->booDefineTipo();
                            c->booObligatorio = e->booObligatorio();
                            c->lnglongitud = e->lngLongRealCampo();
                            c->lngPosicionInicial = e->lngPosicionInicial(0);
                            c->strDescripcionCAS = e->strCampoDescripcion();
                            c->strDescripcionEUS = QStringLiteral("@");
                            c->booModificable = !e->booDefineTipo();
                            c->booImportable = e->booImportable();
                            // For a key field this is the value that identifies the type. It can
                            // be stored as it comes, because booIdentificarRegistro brings both
                            // sides to the same form before comparing.
                            c->strValorDefecto = e->strCampoCiego();
                            c->lngContador = e->lngContador();
                            const QString tipo = e->strTipoCampo();
                            // Custom fields are either NUM or TXT: CENT becomes NUM without a
                            // notice, and a type other than these three becomes TXT with one.
                            if (tipo == QStringLiteral("NUM") || tipo == QStringLiteral("CENT")) {
                                c->strTipo = QStringLiteral("NUM");
                            } else {
                                if (tipo != QStringLiteral("TXT"))
                                    m_componente.MsgBox(QStringLiteral("Campo de tipo no convertible '") + tipo +
                                                            QStringLiteral("' , se asume TEXTO.\r\n Formato: ") +
                                                            f->strNombre + QStringLiteral("\r\n Campo: ") + c->strNombre,
                                                        vb::vbOKOnly);
                                c->strTipo = QStringLiteral("TXT");
                            }
                            f->colCampos.Add(vb::ToVariant(vb::ObjectPtr(c)), c->strNombre);
                        }))
                        correcto = false;
                }
                // Must run before the type is used: until the key fields are listed,
                // booIdentificarRegistro recognises no record. The type is added even if some of
                // its fields were left out, and the result is then False.
                f->GenerarDatosCalculados();
                colFormatos.Add(vb::ToVariant(vb::ObjectPtr(f)), f->strNombre);
            }))
            correcto = false;
    }
    return correcto;
}

QString clsFPFichero::strGenerarRegistro(const QString& p_strFormato, const vb::Collection& p_colValores)
{
    return vb::Trap(m_componente, Titulo<u"Generar Registro">(), QString(), [&]() -> QString {
        const clsFPFormatoPtr f = formato(vb::UCase(vb::Trim(p_strFormato)));
        // Starting from blanks means that positions no field covers come out as spaces.
        QString registro(qMax(0, f->lnglongitud()), u' ');
        for (int i = 1; i <= f->colCampos.Count(); ++i) {
            const auto c = vb::ToObjectAs<clsFPCampo>(f->colCampos.Item(i));
            if (!c)
                vb::Raise(vb::errObjectRequired);
            const QString texto = c->strObtenerValorSalida(p_colValores);
            // As a Mid statement: from the start, over at most the field's length and the text's own.
            if (c->lngPosicionInicial < 1 || c->lngPosicionInicial > registro.size())
                vb::Raise(vb::errInvalidCall);
            // The text is cut at the end of the record as well. With a record of 20, a field at 18
            // of length 5 and a text of 5, the room left is 20 - 18 + 1 = 3, so 3 characters are
            // written.
            const qsizetype n = qMin<qsizetype>(qMin<qsizetype>(qMax(0, c->lnglongitud), texto.size()),
                                                registro.size() - c->lngPosicionInicial + 1);
            // As many characters go in as come out, so the record keeps its length and later
            // positions stay valid. Where fields overlap, the later one wins.
            registro.replace(c->lngPosicionInicial - 1, n, texto.left(n));
        }
        return registro;
    });
}

// To be run again after types or fields are added, removed or moved, since the numbers are
// positions counted from 1.
void clsFPFichero::GenerarDatosCalculados()
{
    vb::Trap(m_componente, Titulo<u"Crear Indice Formatos">(), [&] {
        for (int i = 1; i <= colFormatos.Count(); ++i) {
            const clsFPFormatoPtr f = formatoEn(i);
            f->lngNumero = i;
            f->GenerarDatosCalculados();
        }
    });
}

void clsFPFichero::ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_colDatos) const
{
    // An unknown name is caught here and leaves p_colDatos as it was.
    vb::Trap(m_componente, Titulo<u"Obtener datos Formato">(), [&] { formato(p_strFormato)->ObtenerDatosFormato(p_colDatos); });
}

} // namespace DKLIB_VURU
