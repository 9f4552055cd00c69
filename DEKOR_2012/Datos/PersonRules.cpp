// The rules of the persons: the declarant, the presenter and the legal representative of either,
// their names, contact fields and identifiers, and the address checks of street-type abbreviation,
// province, postal code and municipality.
#include "Comun/FuncionesBasicasHOST.h"
#include "Comun/VUV_FOR.h"
#include "DKLIB_VAL7/clsValNIF.h"
#include "Datos/clsGestorValidar349.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

#include <array>

namespace DEKOR_2012_Datos {

namespace {

// Checks the people named in a declaration and adds one coded error to a shared list for each rule
// they break, so that a single pass can report several. Declarant and presenter follow the same
// path: their own data first, then their representative, who is looked at only when the first part
// passed. Name checks lean on the kind of identifier, natural person or not, and address checks
// look values up in lists of street types and provinces. The object names below serve both to pick
// an instance out of a collection and to label its errors.
const QString kValDeclarante = QStringLiteral("DECLARANTE");
const QString kValPresentador = QStringLiteral("PRESENTADOR");
const QString kValRepresentante = QStringLiteral("REPRESENTANTE");

// The thirteen fields whose being all blank means that there is no representative.
const std::array<const char*, 13> kCamposRepresentante = {"NIF", "NOM", "PRO",  "CPO", "SIG", "VIA", "NUM",
                                                          "LET", "ESC", "PISO", "MAN", "MUN", "TEL"};

// A checker of an identifier, with the revision number given.
struct IdentificadorPersona {
    DKLIB_VAL7::clsValNIF nif;
    // The revision is in place before the value arrives, so the checker can be questioned as soon
    // as it is built. Callers pass 0 for anyone but the declarant.
    IdentificadorPersona(const QString& p_strNif, int16_t p_intAppRevision)
    {
        nif.intAppRevision(p_intAppRevision);
        nif.strValor(p_strNif);
    }
};

// The number that the leading digits of a text form; 0 when it begins with none.
int32_t lngDigitosIniciales(const QString& p_strTexto)
{
    // Digits outside ASCII end the number, because subtracting '0' would give them a wrong value.
    // The limit is tested before multiplying: 99999999 may still grow to 999999999, which fits in
    // 32 bits, and a larger number takes no more digits. "08" gives 8, "8A" gives 8 and "A8" gives
    // 0; a leading blank also gives 0.
    int32_t numero = 0;
    for (const QChar c : p_strTexto) {
        if (!c.isDigit() || c.unicode() > 127 || numero > 99999999)
            break;
        numero = numero * 10 + (c.unicode() - '0');
    }
    return numero;
}

} // namespace

// ---- The three rules the records call ---------------------------------------------------------------

bool clsGestorValidar349::booValidarDeclarante(const vb::Collection& p_colDeclarante,
                                               DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                               const QString& p_strIdioma, int16_t p_intAppRevision)
{
    // Errors in the declarant's own data end the rule here, so the representative's errors are not
    // listed until the declarant passes. An unexpected failure in either half counts as not valid.
    return vb::Trap(vb::Componente(), QStringLiteral("booValidarDeclarante"), false, [&]() -> bool {
        if (!booValidarDatosDeclarante(colInstancia(p_colDeclarante, kValDeclarante), p_objListaErrores, p_strIdioma,
                                       p_intAppRevision))
            return false;
        bool correcto = true;
        return booValidarDatosRepresentante(colInstancia(p_colDeclarante, kValRepresentante), p_objListaErrores,
                                            p_strIdioma, correcto);
    });
}

// Works like the declarant's rule but takes no revision: the presenter's identifier is checked
// with 0.
bool clsGestorValidar349::booValidarPresentador(const vb::Collection& p_colPresentador,
                                                DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                const QString& p_strIdioma)
{
    return vb::Trap(vb::Componente(), QStringLiteral("booValidarPresentador"), false, [&]() -> bool {
        if (!booValidarDatosPresentador(colInstancia(p_colPresentador, kValPresentador), p_objListaErrores,
                                        p_strIdioma))
            return false;
        bool correcto = true;
        return booValidarDatosRepresentante(colInstancia(p_colPresentador, kValRepresentante), p_objListaErrores,
                                            p_strIdioma, correcto);
    });
}

bool clsGestorValidar349::booValidarRepresentante(const vb::Collection& p_colRepresentante,
                                                  DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                  const QString& p_strIdioma)
{
    // Kept outside the trapped block so that the result can combine two things: whether an error
    // was found and whether the block ran to its end.
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("booValidarRepresentante"), [&] {
        const vb::Collection& r = p_colRepresentante;
        auto error = [&](int32_t codigo, const char* campo, const QString& valor) {
            AgregarError(p_objListaErrores, codigo, kValRepresentante, QString::fromUtf8(campo), valor);
            correcto = false;
        };
        // A missing mandatory field does not stop the rule; identifier and address are still
        // checked, so their errors appear in the same pass.
        if (!booValidarCamposObligatorios(kValRepresentante, r, p_objListaErrores))
            correcto = false;

        const QString nif = strPropiedad(kValRepresentante, QStringLiteral("NIF"), r);
        if (!IdentificadorPersona(nif, 0).nif.booVal_Correcto())
            error(7, "NIF", nif);

        // 56 and 57 are this person's codes for a wrong street type and a wrong province. The 0
        // says that no province code is known beforehand.
        if (!booValidarDomicilio(r, kValRepresentante, 56, 57, 0, p_objListaErrores, p_strIdioma))
            correcto = false;
    });
    return completo && correcto;
}

// ---- The records' own checks ------------------------------------------------------------------------

bool clsGestorValidar349::booValidarDatosDeclarante(const vb::Collection& p_colDeclarante,
                                                    DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                    const QString& p_strIdioma, int16_t p_intAppRevision)
{
    (void)p_strIdioma;
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("Validar Datos Declarante"), [&] {
        const vb::Collection& d = p_colDeclarante;
        auto error = [&](int32_t codigo, const char* campo, const QString& valor) {
            AgregarError(p_objListaErrores, codigo, kValDeclarante, QString::fromUtf8(campo), valor);
            correcto = false;
        };
        if (!booValidarCamposObligatorios(kValDeclarante, d, p_objListaErrores))
            correcto = false;

        const QString nif = strPropiedad(kValDeclarante, QStringLiteral("NIF"), d);
        const QString nifRepr = strPropiedad(kValDeclarante, QStringLiteral("NIF_REPR_L"), d);
        const QString tipoCon = strPropiedad(kValDeclarante, QStringLiteral("TIPO_CON"), d);
        const QString nom = strPropiedad(kValDeclarante, QStringLiteral("NOM"), d);
        const QString nomContacto = strPropiedad(kValDeclarante, QStringLiteral("NOM_CONTACTO"), d);
        const QString telContacto = strPropiedad(kValDeclarante, QStringLiteral("TEL_CONTACTO"), d);

        // Only the declarant's own identifier is read with the caller's revision; the minor's
        // representative further down is read with 0.
        const IdentificadorPersona declarante(nif, p_intAppRevision);
        // Read before the identifier is known to be correct, because the name error at the end
        // also needs it to choose between 41 and 42.
        const bool fisica = declarante.nif.booPF();
        // The rules that relate the identifier to representative and contact run only when it is
        // correct, since they depend on the kind of person it stands for.
        if (!declarante.nif.booVal_Correcto()) {
            error(7, "NIF", vb::Trim(nif));
        } else {
            // The legal representative of a minor: only for a natural person, and another one.
            if (fisica && !booBlanco(nifRepr)) {
                // Two different errors: 7 when the representative's identifier is itself wrong, 8
                // when it is correct but does not belong to a natural person.
                const IdentificadorPersona representante(nifRepr, 0);
                if (!representante.nif.booVal_Correcto())
                    error(7, "NIF_REPR_L", nifRepr);
                else if (!representante.nif.booPF())
                    error(8, "NIF_REPR_L", nifRepr);
            }
            // Tested apart from the block above, so 92 does not depend on what was found there.
            // Both sides are trimmed, so surrounding blanks do not hide that the two identifiers
            // are the same.
            if (fisica && !booBlanco(nif) && !booBlanco(nifRepr) && vb::Trim(nif) == vb::Trim(nifRepr))
                error(92, "NIF_REPR_L", nifRepr);
            if (!fisica && !booBlanco(nifRepr))
                error(90, "NIF_REPR_L", nifRepr);
            // A company cannot be its own contact person.
            if (!fisica && tipoCon == QLatin1String("D"))
                error(45, "NOM_CONTACTO", vb::Trim(nif));
            // The opposite test on the contact type keeps 43 and 45 from appearing together.
            if (!fisica && tipoCon != QLatin1String("D") && nomContacto.isEmpty())
                error(43, "NOM_CONTACTO", vb::Trim(nomContacto));
        }
        // The name rule also fails when the identifier is incorrect, so error 7 on NIF comes
        // together with 41 or 42 on NOM even if the name is well written.
        if (!booValidarNombre(nif, nom, kValDeclarante, p_intAppRevision))
            error(fisica ? 41 : 42, "NOM", vb::Trim(nom));
        // Applies to natural persons and companies alike. A company with a correct identifier and
        // with contact type and contact name both empty gets 43 from the block above and 48 here.
        if (tipoCon.isEmpty() && nomContacto.isEmpty())
            error(48, "NOM_CONTACTO", vb::Trim(nomContacto));
        if (tipoCon.isEmpty() && telContacto.isEmpty())
            error(48, "TEL_CONTACTO", vb::Trim(telContacto));
    });
    // A block cut short by a failure makes the result false even when no error had been added to
    // the list.
    return completo && correcto;
}

bool clsGestorValidar349::booValidarDatosPresentador(const vb::Collection& p_colPresentador,
                                                     DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                     const QString& p_strIdioma)
{
    bool correcto = true;
    const bool completo = vb::Trap(vb::Componente(), QStringLiteral("Validar Datos Presentador"), [&] {
        const vb::Collection& p = p_colPresentador;
        auto error = [&](int32_t codigo, const char* campo, const QString& valor) {
            AgregarError(p_objListaErrores, codigo, kValPresentador, QString::fromUtf8(campo), valor);
            correcto = false;
        };
        if (!booValidarCamposObligatorios(kValPresentador, p, p_objListaErrores))
            correcto = false;

        const QString nif = strPropiedad(kValPresentador, QStringLiteral("NIF"), p);
        const QString tipoCon = strPropiedad(kValPresentador, QStringLiteral("TIPO_CON"), p);
        const QString nom = strPropiedad(kValPresentador, QStringLiteral("NOM"), p);
        const QString nomContacto = strPropiedad(kValPresentador, QStringLiteral("NOM_CONTACTO"), p);
        const QString telContacto = strPropiedad(kValPresentador, QStringLiteral("TEL_CONTACTO"), p);

        const IdentificadorPersona presentador(nif, 0);
        const bool fisica = presentador.nif.booPF();
        if (!presentador.nif.booVal_Correcto()) {
            error(7, "NIF", nif);
        } else if (!fisica) {
            // A company presenter names another person as its contact.
            if (vb::Trim(tipoCon) == QLatin1String("P"))
                error(44, "NOM_CONTACTO", vb::Trim(tipoCon));
            else if (booBlanco(nomContacto))
                error(43, "NOM_CONTACTO", vb::Trim(nomContacto));
        }
        if (!booValidarNombre(nif, nom, kValPresentador, 0))
            error(fisica ? 41 : 42, "NOM", vb::Trim(nom));
        // Name and telephone are tested separately, so a presenter without contact type, name or
        // telephone gets 49 twice, once for each field.
        if (booBlanco(tipoCon) && booBlanco(nomContacto))
            error(49, "NOM_CONTACTO", vb::Trim(nomContacto));
        if (booBlanco(tipoCon) && booBlanco(telContacto))
            error(49, "TEL_CONTACTO", vb::Trim(telContacto));

        // The record's province code is where the postal code check starts from.
        if (!booValidarDomicilio(p, kValPresentador, 53, 54,
                                 lngPropiedad(kValPresentador, QStringLiteral("COD_PRO"), p), p_objListaErrores,
                                 p_strIdioma))
            correcto = false;
    });
    return completo && correcto;
}

bool clsGestorValidar349::booValidarDomicilio(const vb::Collection& p_colPersona, const QString& p_strObjeto,
                                              int32_t p_lngErrorSig, int32_t p_lngErrorPro, int32_t p_lngCodProvincia,
                                              DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                              const QString& p_strIdioma)
{
    // Serves presenter and representative, who pass their own codes for street type and province;
    // a wrong postal code is 61 for both. A blank field passes here, since requiring it belongs to
    // the mandatory field check. There is no trap of its own: both callers run it inside theirs.
    bool correcto = true;
    auto error = [&](int32_t codigo, const char* campo, const QString& valor) {
        AgregarError(p_objListaErrores, codigo, p_strObjeto, QString::fromUtf8(campo), valor);
        correcto = false;
    };
    const QString sig = strPropiedad(p_strObjeto, QStringLiteral("SIG"), p_colPersona);
    if (!booBlanco(sig) && !booValidarSiglas(colLista(QStringLiteral("SIGLAS")), sig))
        error(p_lngErrorSig, "SIG", vb::Trim(sig));
    // The province found, if any, is the one the postal code is checked with; the record keeps its own.
    const QString pro = strPropiedad(p_strObjeto, QStringLiteral("PRO"), p_colPersona);
    if (!booBlanco(pro)) {
        // Two answers are needed: the returned value says that the search ran through, the flag
        // that the name was in the list. A name that is not listed returns true with the flag
        // false. The province code is this method's own copy, so the caller's value does not
        // change.
        bool encontrada = false;
        if (!booValidarProvincia(colLista(QStringLiteral("PROVINCIAS")), pro, encontrada, p_strIdioma,
                                 p_lngCodProvincia) ||
            !encontrada)
            error(p_lngErrorPro, "PRO", vb::Trim(pro));
    }
    const QString cpo = strPropiedad(p_strObjeto, QStringLiteral("CPO"), p_colPersona);
    if (!booBlanco(cpo)) {
        bool encontrado = false;
        if (!booValidarCodigoPostal(colLista(QStringLiteral("PROVINCIAS")), cpo, encontrado, p_lngCodProvincia) ||
            !encontrado)
            error(61, "CPO", vb::Trim(cpo));
    }
    return correcto;
}

bool clsGestorValidar349::booValidarDatosRepresentante(const vb::Collection& p_colRepresentante,
                                                       DKLIB_GERR::clsListaErrores& p_objListaErrores,
                                                       const QString& p_strIdioma, bool& p_booCorrecto)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Validar Datos Representante"), false, [&]() -> bool {
        bool ausente = true;
        // One filled field is enough to have the whole representative checked: with only TEL
        // given, the missing mandatory fields are then reported. With all thirteen blank the
        // result is true and nothing is added to the list.
        for (const char* campo : kCamposRepresentante)
            if (!booBlanco(strPropiedad(kValRepresentante, QString::fromUtf8(campo), p_colRepresentante)))
                ausente = false;
        p_booCorrecto = ausente || booValidarRepresentante(p_colRepresentante, p_objListaErrores, p_strIdioma);
        return p_booCorrecto;
    });
}

// ---- Names ------------------------------------------------------------------------------------------

bool clsGestorValidar349::booValidarNombre(const QString& p_strNif, const QString& p_strNom, const QString& p_strObjeto,
                                           int16_t p_intAppRevision)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Declarante: booValidarNombre"), false, [&]() -> bool {
        const QString nombre = vb::Trim(p_strNom);
        // The revision counts only for the declarant; for any other object it is replaced by 0
        // even if the caller passes one. The formatter below applies the same choice, so both
        // judge the identifier alike.
        const int16_t revision = p_strObjeto == kValDeclarante ? p_intAppRevision : int16_t(0);
        const IdentificadorPersona persona(p_strNif, revision);
        if (!persona.nif.booVal_Correcto())
            return false;
        if (persona.nif.booPF()) {
            // Two surnames and a first name for an ordinary identity number, two words for others.
            int16_t palabras = 0;
            // Only the count is used; the formatted text is dropped. An empty name leaves the
            // count at its initial 0 and so fails. "AAA BBB, CCC" counts 3 and passes for either
            // kind of identifier, "AAA, BBB" counts 2 and passes only when the number is not an
            // ordinary one.
            strFormatearNombre(p_strNif, nombre, &palabras, p_strObjeto, p_intAppRevision);
            return palabras >= (persona.nif.booPFNormal() ? 3 : 2);
        }
        return !booBlanco(nombre);
    });
}

QString clsGestorValidar349::strFormatearNombre(const QString& p_strNif, const QString& p_strNom,
                                                int16_t* p_intNumPalabras, const QString& p_strObjeto,
                                                int16_t p_intAppRevision)
{
    QString resultado;
    vb::Trap(vb::Componente(), QStringLiteral("strFormatearNombre"), [&] {
        const QString nombre = vb::Trim(vb::UCase(p_strNom));
        // An empty name returns here without writing the word count, so the caller must give its
        // variable a value first.
        if (nombre.isEmpty())
            return;
        const int16_t revision = p_strObjeto == kValDeclarante ? p_intAppRevision : int16_t(0);
        // The name of anyone but a natural person keeps its commas and inner blanks, and its word
        // count is 0 whatever its length.
        if (!IdentificadorPersona(p_strNif, revision).nif.booPF()) {
            resultado = nombre;
            if (p_intNumPalabras)
                *p_intNumPalabras = 0;
            return;
        }
        // Commas count as blanks; a run of blanks is one blank and ends one word. The text starts as
        // if after a blank, so that a leading comma counts no word.
        int16_t palabras = 0;
        QChar anterior = QLatin1Char(' ');
        // The blank added at the end closes the last word, which would otherwise go uncounted; the
        // final trim removes it. "AAA BBB, CCC" becomes "AAA BBB CCC" with 3 words: the comma
        // turns into the blank that ends BBB, and the real blank after it is skipped.
        for (QChar c : nombre + QLatin1Char(' ')) {
            if (c == QLatin1Char(','))
                c = QLatin1Char(' ');
            if (c == QLatin1Char(' ')) {
                if (anterior != QLatin1Char(' ')) {
                    resultado += c;
                    ++palabras;
                }
            } else {
                resultado += c;
            }
            // Holds the character after the comma was replaced, which is what makes a comma
            // followed by a blank a single run.
            anterior = c;
        }
        resultado = vb::Trim(resultado);
        if (p_intNumPalabras)
            *p_intNumPalabras = palabras;
    });
    return resultado;
}

// ---- Address checks ---------------------------------------------------------------------------------

bool clsGestorValidar349::booValidarSiglas(const vb::Collection& p_colSiglas, const QString& p_strCod)
{
    // The lookup is itself the test: code "AB" is sought under "K_AB", the description read is
    // thrown away, and a lookup that fails means an unknown street type.
    return booSinMensaje(
        [&] { colEntrada(p_colSiglas, QStringLiteral("K_") + p_strCod)->Item(QStringLiteral("DES_CAS")); });
}

bool clsGestorValidar349::booValidarCodigoPostal(const vb::Collection& p_colProvincias, const QString& p_strCodPostal,
                                                 bool& p_booCorrecta, int32_t& p_lngCod)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Validar Codigo Postal"), false, [&]() -> bool {
        p_booCorrecta = false;
        // A Spanish postal code begins with the number of its province.
        const int32_t prefijo = lngDigitosIniciales(p_strCodPostal.left(2));
        // Entries are fetched by key, so the list must be keyed K_1, K_2 and so on up to its
        // count. The province code comes from the entry's CODIGO, not from the number in the key.
        for (int i = 1; i <= p_colProvincias.Count(); ++i) {
            const QString codigo =
                colEntrada(p_colProvincias, QStringLiteral("K_%1").arg(i))->ItemText(QStringLiteral("CODIGO"));
            if (lngDigitosIniciales(codigo) == prefijo) {
                p_booCorrecta = true;
                p_lngCod = VUV_FOR::lngBAS_VAL(codigo);
                break;
            }
        }
        // The zero test matters for a prefix without digits: "AB123" gives 0 and would match an
        // entry whose code is 0. Without a match p_lngCod keeps the value it came with.
        return p_booCorrecta && p_lngCod != 0;
    });
}

bool clsGestorValidar349::booValidarProvincia(const vb::Collection& p_colProvincias, const QString& p_strProv,
                                              bool& p_booCorrecta, const QString& p_strIdioma, int32_t& p_lngCod)
{
    // The result tells only that the search ran to its end; p_booCorrecta tells whether the name
    // was found. On no match p_lngCod is left as it was, unlike in the municipality check.
    return booSinMensaje([&] {
        p_booCorrecta = false;
        const QString campo = strCampoDescripcion(p_strIdioma);
        // The record holds the name as the screens copy it (accents folded to plain capitals): the list's
        // names are compared in that same form, so that a name picked from the list is found again.
        const auto enFormaRegistro = [](QString p_strNombre) {
            // The conversion changes its argument in place, so the lambda takes the name by value
            // and the list entry and the caller's text stay as they are.
            FuncionesBasicas::booConvertirHOST(p_strNombre, FuncionesBasicas::OpcionesHOST::Pantallas);
            return p_strNombre;
        };
        const QString buscada = enFormaRegistro(p_strProv);
        for (int i = 1; i <= p_colProvincias.Count(); ++i) {
            const vb::CollectionPtr entrada = colEntrada(p_colProvincias, QStringLiteral("K_%1").arg(i));
            if (enFormaRegistro(entrada->ItemText(campo)) == buscada) {
                p_booCorrecta = true;
                p_lngCod = vb::CLng(entrada->Item(QStringLiteral("CODIGO")));
                break;
            }
        }
    });
}

bool clsGestorValidar349::booValidarMunicipio(const vb::Collection& p_colMunicipios, const QString& p_strMuni,
                                              int32_t p_lngCodProv, bool& p_booCorrecta, const QString& p_strIdioma,
                                              int32_t& p_lngCod)
{
    // As with the province, a name that is not found still returns true, with p_booCorrecta false
    // and the code 0, so the caller has to read the flag as well.
    return booSinMensaje([&] {
        p_booCorrecta = false;
        p_lngCod = 0;
        // Only the municipalities of the administration's own province are listed.
        if (p_lngCodProv != 48) {
            // For any other province the name is accepted without a search and the code stays 0,
            // so a 0 code alone does not mean a rejected municipality.
            p_booCorrecta = true;
            return;
        }
        const QString campo = strCampoDescripcion(p_strIdioma);
        for (int i = 1; i <= p_colMunicipios.Count(); ++i) {
            const vb::CollectionPtr entrada = colEntrada(p_colMunicipios, i);
            // Names must match exactly in the chosen language; the folding applied to provinces is
            // not applied here, so a difference in accents or capitals is a different name.
            if (entrada->ItemText(campo) == p_strMuni) {
                p_booCorrecta = true;
                p_lngCod = vb::CLng(entrada->Item(QStringLiteral("CODIGO")));
                break;
            }
        }
    });
}

} // namespace DEKOR_2012_Datos
