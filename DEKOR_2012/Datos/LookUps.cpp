// The look-ups of the validator in the code lists (periods, operation keys, member states,
// declaration types, provinces) and in the counterparties (OPERADORES) of the user database. The
// list look-ups show nothing: an unexpected error only makes them answer False, leaving what they
// had written.
#include "Comun/FuncionesBasicasHOST.h"
#include "DKLIB_GBD/clsInterfazAlmacDAO36.h"
#include "Datos/clsGestorValidar349.h"
#include "dao/Dao.h"
#include "vb/Conversions.h"
#include "vb/ErrorTrap.h"

namespace DEKOR_2012_Datos {

namespace {

// Besides being the field of the codes, it is what strCampoCodigoTexto falls back on.
const QString kValCodigo = QStringLiteral("CODIGO");

// A name as the screens copy it (accents folded to plain capitals, other letters as they stand): the
// text box folds a typed "á" to "A" and the list holds "MÁLAGA", so both are compared in this form.
QString strEnFormaRegistro(QString p_strNombre)
{
    // The conversion changes its argument in place; the parameter is taken by value so that the
    // caller's text stays as it was.
    FuncionesBasicas::booConvertirHOST(p_strNombre, FuncionesBasicas::OpcionesHOST::Pantallas);
    return p_strNombre;
}

// The text field of the language, and "CODIGO" for any other language.
QString strCampoCodigoTexto(const QString& p_strIdioma)
{
    if (p_strIdioma == QLatin1String("C"))
        return QStringLiteral("DES_CAS");
    if (p_strIdioma == QLatin1String("E"))
        return QStringLiteral("DES_EUS");
    return kValCodigo;
}

// Code to text or text to code, both compared in capitals: the answer field of the first entry whose
// search field matches goes into the other argument; without a match it is cleared.
void RecuperarCodigoTexto(const vb::Collection& p_colLista, QString& p_strTexto, bool& p_booCorrecta,
                          const QString& p_strIdioma, QString& p_strCodigo, bool p_booCodigoDado)
{
    // Lowered before the walk, so an entry that raises leaves it False.
    p_booCorrecta = false;
    const QString campoTexto = strCampoCodigoTexto(p_strIdioma);
    // For a language other than "C" or "E" both fields are "CODIGO", so the list only confirms the
    // code: "de" finds DE and gets "DE" back.
    const QString campoBuscado = p_booCodigoDado ? kValCodigo : campoTexto;
    const QString campoRespuesta = p_booCodigoDado ? campoTexto : kValCodigo;
    const QString buscado = vb::UCase(p_booCodigoDado ? p_strCodigo : p_strTexto);
    // Kept apart until the walk ends, so an error halfway leaves the caller's other argument as it
    // was, while a walk without a match clears it.
    QString respuesta;
    for (const QVariant& item : p_colLista) {
        const vb::CollectionPtr entrada = vb::ToCollection(item);
        // Error 13 is Basic's type mismatch. The walk stops at the first match, so a bad entry
        // beyond it goes unnoticed.
        if (!entrada)
            vb::Raise(13);
        if (vb::UCase(entrada->ItemText(campoBuscado)) == buscado) {
            p_booCorrecta = true;
            respuesta = entrada->ItemText(campoRespuesta);
            break;
        }
    }
    (p_booCodigoDado ? p_strTexto : p_strCodigo) = respuesta;
}

// The entries of a list in their order; a non-collection entry raises.
template <class F>
void RecorrerLista(const vb::Collection& p_colLista, F porEntrada)
{
    // porEntrada answers True to stop the walk. It gets a reference to an entry owned by the list,
    // so it must neither change the list nor keep the reference.
    for (const QVariant& item : p_colLista) {
        // The entry is read in place, without taking a reference to it.
        const vb::Collection* entrada = item.userType() == qMetaTypeId<vb::CollectionPtr>()
                                            ? static_cast<const vb::CollectionPtr*>(item.constData())->get()
                                            : nullptr;
        if (!entrada)
            vb::Raise(13);
        if (porEntrada(*entrada))
            return;
    }
}

// The first code that begins with the text, both in capitals; the empty text when none does.
QString strCompletarCodigo(const vb::Collection& p_colLista, const QString& p_strTexto)
{
    // An empty text begins every code, so it brings back the code of the first entry. With several
    // candidates the order of the list decides: "f" gives FI if FI stands before FR.
    const QString inicio = vb::UCase(p_strTexto);
    QString completo;
    RecorrerLista(p_colLista, [&](const vb::Collection& entrada) {
        const QString codigo = entrada.ItemText(kValCodigo);
        if (vb::UCase(codigo).left(inicio.size()) == inicio) {
            // The code is given as the list writes it, not in the capitals used for comparing.
            completo = codigo;
            return true;
        }
        return false;
    });
    return completo;
}

} // namespace

// The answer tells only whether the look-up ran without an unexpected error; whether the period
// was found is in p_booCorrecta. With p_booCodPer the code is given and the text is written,
// without it the other way round.
bool clsGestorValidar349::booRecuperarCodPeriodo(const vb::Collection& p_colPeriodos, QString& p_strPeriodo,
                                                 bool& p_booCorrecta, const QString& p_strIdioma,
                                                 QString& p_strCodPeriodo, bool p_booCodPer)
{
    return booSinMensaje([&] {
        RecuperarCodigoTexto(p_colPeriodos, p_strPeriodo, p_booCorrecta, p_strIdioma, p_strCodPeriodo, p_booCodPer);
    });
}

// Works as booRecuperarCodPeriodo does, on the list of operation keys: a missing key shows in
// p_booCorrecta, not in the answer.
bool clsGestorValidar349::booRecuperarCodClaveOperacion(const vb::Collection& p_colClaves, QString& p_strDescClave,
                                                        bool& p_booCorrecta, const QString& p_strIdioma,
                                                        QString& p_strCodClave, bool p_booCodClave)
{
    return booSinMensaje([&] {
        RecuperarCodigoTexto(p_colClaves, p_strDescClave, p_booCorrecta, p_strIdioma, p_strCodClave, p_booCodClave);
    });
}

// p_booCodPais sets the direction: True looks up the name of a code, False the code of a name,
// which must match whole; booRecuperarRestoCodPais completes a partial code.
bool clsGestorValidar349::booRecuperarCodPais(const vb::Collection& p_colPaises, QString& p_strPais,
                                              bool& p_booCorrecta, const QString& p_strIdioma, QString& p_strCodPais,
                                              bool p_booCodPais)
{
    return booSinMensaje(
        [&] { RecuperarCodigoTexto(p_colPaises, p_strPais, p_booCorrecta, p_strIdioma, p_strCodPais, p_booCodPais); });
}

bool clsGestorValidar349::booRecuperarDescTDeclaracion(const vb::Collection& p_colTDeclaracion,
                                                       QString& p_strDescDeclar, const QString& p_strCodTDeclar,
                                                       const QString& p_strIdioma)
{
    return booSinMensaje([&] {
        const QString campo = strCampoDescripcion(p_strIdioma);
        RecorrerLista(p_colTDeclaracion, [&](const vb::Collection& entrada) {
            // The code must match exactly. Without a match p_strDescDeclar keeps what it held,
            // unlike the text in booRecuperarDescPais, which is cleared first.
            if (entrada.ItemText(kValCodigo) != p_strCodTDeclar)
                return false;
            p_strDescDeclar = entrada.ItemText(campo);
            return true;
        });
    });
}

bool clsGestorValidar349::booRecuperarDescPais(const vb::Collection& p_colPaises, QString& p_strPais,
                                               const QString& p_strCodPais, const QString& p_strIdioma)
{
    return booSinMensaje([&] {
        // Cleared first, so an unknown code gives an empty text and not the description of an
        // earlier call. lngMesFin uses this method for the list of periods as well.
        p_strPais.clear();
        const QString campo = strCampoDescripcion(p_strIdioma);
        // Three outcomes: a position of 0 or more is the entry, counted from 0, so 0 is entry 1
        // for colEntrada; a negative one means the list lacks the code, and no walk is needed; no
        // value at all means the position is not known and the entries are walked.
        if (const auto posicion = PosicionCodigo(p_colPaises, p_strCodPais)) {
            if (*posicion >= 0)
                p_strPais = colEntrada(p_colPaises, int(*posicion) + 1)->ItemText(campo);
            return;
        }
        RecorrerLista(p_colPaises, [&](const vb::Collection& entrada) {
            if (entrada.ItemText(kValCodigo) != p_strCodPais)
                return false;
            p_strPais = entrada.ItemText(campo);
            return true;
        });
    });
}

bool clsGestorValidar349::booRecuperarRestoProvincia(const vb::Collection& p_colProvincias, QString& p_strProvincia,
                                                     const QString& p_strIdioma)
{
    return booSinMensaje([&] {
        const QString campo = strCampoDescripcion(p_strIdioma);
        // The typed text is folded once here, the start of each name on its turn below.
        const QString buscada = strEnFormaRegistro(p_strProvincia);
        QString completo;
        RecorrerLista(p_colProvincias, [&](const vb::Collection& entrada) {
            const QString texto = entrada.ItemText(campo);
            // The name is cut to the typed length before it is folded: for a typed "MA", the "MÁ"
            // of "MÁLAGA" becomes "MA" and matches. The first match in the order of the list wins.
            if (strEnFormaRegistro(texto.left(buscada.size())) != buscada)
                return false;
            completo = texto;
            return true;
        });
        // Written after the walk, because the text typed is still needed until then. Without a
        // match the text is cleared.
        p_strProvincia = completo;
    });
}

// Tells through p_booValores whether OPERADORES has a row for this declarant. The answer itself is
// True as soon as the query ran, rows or not.
bool clsGestorValidar349::booListaOperRect(const QString& p_strNif, const QString& p_strIdioma, bool& p_booValores)
{
    (void)p_strIdioma;
    return vb::Trap(vb::Componente(), QStringLiteral("(Modelo349) Recuperar operación"), false, [&]() -> bool {
        p_booValores = false;
        const dao::DatabasePtr& db = BDEscritura().Dtb;
        // Without an open database this raises, and Trap turns the error into False.
        if (!db)
            vb::Raise(vb::errObjectNotSet);
        dao::RecordsetPtr rs =
            db->OpenRecordset(QStringLiteral("SELECT * FROM [OPERADORES] WHERE [NIF_DECL] = ?"),
                              {vb::UCase(vb::Trim(p_strNif))}, dao::dbOpenForwardOnly, dao::dbReadOnly);
        // Only existence matters: a recordset just opened stands on its first row, so Eof at this
        // point means there is none. No field is read.
        p_booValores = !rs->Eof();
        rs->Close();
        return true;
    });
}

// Fetches the name of a counterparty by state and number, both compared as they come, without the
// trimming and capitals that booListaOperRect applies. An unknown counterparty still answers True,
// with an empty name, so the caller has to look at p_strNombre.
bool clsGestorValidar349::booRecuperarOperador(const QString& p_strCodPais, const QString& p_strNif,
                                               QString& p_strNombre)
{
    return vb::Trap(vb::Componente(), QStringLiteral("Obtener operador"), false, [&]() -> bool {
        p_strNombre.clear();
        const dao::DatabasePtr& db = BDEscritura().Dtb;
        if (!db)
            vb::Raise(vb::errObjectNotSet);
        dao::RecordsetPtr rs =
            db->OpenRecordset(QStringLiteral("SELECT [NOMBRE] FROM [OPERADORES] WHERE [COD_PAIS] = ? AND [NIF] = ?"),
                              {p_strCodPais, p_strNif}, dao::dbOpenForwardOnly, dao::dbReadOnly);
        if (!rs->Eof()) {
            const QVariant nombre = rs->Value(0);
            // A Null name is given as an empty text, the same as a counterparty that is not there.
            p_strNombre = nombre.isNull() ? QString() : vb::Trim(nombre.toString());
        }
        rs->Close();
        return true;
    });
}

bool clsGestorValidar349::booRecuperarRestoCodPais(const vb::Collection& p_colPaises, QString& p_strCodPais,
                                                   const QString& p_strIdioma)
{
    (void)p_strIdioma;
    // Completes a code from its beginning: the first code that starts so replaces what was typed,
    // and without one the argument is cleared.
    return booSinMensaje([&] { p_strCodPais = strCompletarCodigo(p_colPaises, p_strCodPais); });
}

bool clsGestorValidar349::booRecuperarClave(const vb::Collection& p_colClaves, QString& p_strClave,
                                            const QString& p_strIdioma)
{
    (void)p_strIdioma;
    // No completion here: the key must be in the list whole. It comes back in capitals, or empty
    // when the list lacks it.
    return booSinMensaje([&] {
        p_strClave = vb::UCase(p_strClave);
        bool existe = false;
        RecorrerLista(p_colClaves, [&](const vb::Collection& entrada) {
            // Overwritten at each entry, so the walk has to stop at the first match; going on
            // would let a later entry set it back to False.
            existe = vb::UCase(entrada.ItemText(kValCodigo)) == p_strClave;
            return existe;
        });
        if (!existe)
            p_strClave.clear();
    });
}

bool clsGestorValidar349::booRecuperarRestoCodPerido(const vb::Collection& p_colPeriodo, QString& p_strCodPerido,
                                                     const QString& p_strIdioma)
{
    (void)p_strIdioma;
    return booSinMensaje([&] {
        // What the user types for the year or a quarter stands for its code.
        if (p_strCodPerido == QLatin1String("0") || p_strCodPerido == QLatin1String("A"))
            p_strCodPerido = QStringLiteral("0A");
        else if (p_strCodPerido.size() == 1 && p_strCodPerido[0] >= QLatin1Char('1') &&
                 p_strCodPerido[0] <= QLatin1Char('4'))
            p_strCodPerido = QLatin1Char('0') + p_strCodPerido;
        // Comes after the replacement above, so "3" is searched as "03" and "0" as "0A". Other
        // input is searched as typed: "1t" finds "1T", while "5" is cleared if no code begins with
        // it.
        p_strCodPerido = strCompletarCodigo(p_colPeriodo, p_strCodPerido);
    });
}

} // namespace DEKOR_2012_Datos
