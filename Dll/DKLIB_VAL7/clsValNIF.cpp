/*
 * Checks Spanish tax numbers of natural persons and legal entities by length, first character and
 * control character. Asignar_Valor tidies the text and hands it to m_val together with the steps
 * that run Analizar and then, if the form is right, Validar. Analizar tries the readings that tipo
 * allows; these mark the kind of holder and compute the expected control character, which Validar
 * compares with the last character of the text. The questions about the kind of holder go through
 * marca(), which needs both the mark and the matching person flag.
 */
#include "DKLIB_VAL7/clsValNIF.h"

#include "vb/Conversions.h"

namespace DKLIB_VAL7 {

namespace {
// First characters by kind; a natural person's number that starts with a digit stands as "0".
const QString kListaPF = QStringLiteral("0KLXYZTM");
// No character stands in both lists, so the first character settles which reading can succeed. A
// character's position here is also its position in m_strMarcasTipo.
const QString kListaPJ = QStringLiteral("ABCDEFGHNPQSJRUVW");
// Control letter of a natural person's number by the remainder of the number divided by 23
// (position 23 stands for a remainder of 0).
const QString kLetrasNif = QStringLiteral("RWAGMYFPDXBNJZSQVHLCKET");
// Control letter of a legal entity by its control digit.
const QString kLetrasCif = QStringLiteral("JABCDEFGHI");
// Sized for the longer list, kListaPJ with 17 characters. If that list grows, this number must
// grow too, or the new mark would fall outside the string.
const int kNumMarcas = 17;

bool todoDigitos(const QString& s, int desde, int hasta) // 1-based, inclusive
{
    // The text must reach position hasta; both callers have checked for nine characters first.
    for (int i = desde; i <= hasta; ++i)
        if (!esDigito(s.at(i - 1)))
            return false;
    return true;
}
} // namespace

clsValNIF::clsValNIF() = default;

bool clsValNIF::esPrueba(const QString& texto) const
{
    return texto.startsWith(QStringLiteral("TVRA")) && m_intAppRevision > 0;
}

vb::ErrorHandler clsValNIF::ErrorInterno(const QString& etiqueta)
{
    // The failure's number becomes the error code.
    return clsValidacion::ErrorInterno(
        etiqueta, [this](const std::exception& e) { m_val.intError(static_cast<int16_t>(vb::ErrNumber(e))); });
}

bool clsValNIF::Asignar_Valor(const QString& valor, int tipo)
{
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("[ValNif] Asignar_Valor")), [&] {
        QString texto = vb::UCase(vb::Trim(valor));
        const int n = int(texto.size());
        // Zeros fill up a shortened number: "1234S" becomes "00001234S" and "B5678" becomes
        // "B00005678". Digits alone are filled to eight only, as the control letter is lacking, so
        // "1234" becomes "00001234" and still fails the length check. The lower bound keeps
        // front() and back() away from an empty text.
        if (!m_booDesconocido && m_booAutoFormato && n >= 1 && n <= 8) {
            const bool primeroDigito = esDigito(texto.front());
            const bool ultimoDigito = esDigito(texto.back());
            if (primeroDigito && ultimoDigito)
                texto = QString(8 - n, u'0') + texto;
            else if (primeroDigito)
                texto = QString(9 - n, u'0') + texto;
            else
                texto = texto.left(1) + QString(9 - n, u'0') + texto.mid(1);
        }
        m_val.Asignar(texto, [&] {
            // m_strMarcasTipo is not cleared here and may keep the marks of an earlier value when
            // the new one has a wrong length. These flags must therefore be reset, since marca()
            // asks for them as well.
            m_booPF = false;
            m_booPJ = false;
            m_strLetra_Control.clear();
            m_strDigito_Control.clear();
            if (Analizar(tipo))
                Validar(tipo);
        });
    });
    // True whatever the verdict; the outcome has to be read from m_val.
    return true;
}

bool clsValNIF::Analizar(int tipo)
{
    vb::Trap(Componente(), ErrorInterno(QStringLiteral("[ValNif] Analizar")), [&] {
        if (!m_val.booValor_Iniciado())
            return;
        switch (tipo) {
        case 1:
            if (AnalizarComoNif()) {
                m_val.booFormato_Correcto(true);
                m_booPF = true;
            }
            break;
        case 2:
            if (AnalizarComoCif()) {
                m_val.booFormato_Correcto(true);
                m_booPJ = true;
            }
            break;
        default:
            // The order does not change which texts are accepted: the legal entity reading
            // succeeds only with a first character that the natural person reading refuses.
            if (AnalizarComoNif()) {
                m_val.booFormato_Correcto(true);
                m_booPF = true;
                if (esPrueba(m_val.strValor()))
                    m_booPJ = true;
            } else if (AnalizarComoCif()) {
                m_val.booFormato_Correcto(true);
                m_booPJ = true;
            }
            break;
        }
        // With this setting a started value has the right form even if both readings failed, in
        // which case neither person flag is set.
        if (m_booDesconocido)
            m_val.booFormato_Correcto(true);
    });
    return m_val.booFormato_Correcto();
}

bool clsValNIF::LongitudCorrecta(const QString& texto)
{
    if (texto.size() == 9)
        return true;
    // Code 1 means too long, 2 too short. Passing this check is what lets the readings use front()
    // and positions 1 to 9 freely.
    m_val.intError(texto.size() >= 10 ? 1 : 2);
    return false;
}

bool clsValNIF::AnalizarComoNif()
{
    const QString texto = m_val.strValor();
    if (!LongitudCorrecta(texto))
        return false;
    // Y and Z are replaced by a digit in a copy, so the stored text keeps its letter.
    QString copia = texto;
    QChar tipoCar;
    if (texto.front() == u'Y') {
        copia[0] = u'1';
        tipoCar = u'Y';
    } else if (texto.front() == u'Z') {
        copia[0] = u'2';
        tipoCar = u'Z';
    } else {
        if (esPrueba(texto)) {
            // A test build's number carries no kind: no kind flag answers for it.
            m_strMarcasTipo = QString(kNumMarcas, u' ');
            return true;
        }
        tipoCar = texto.front();
    }
    // Any leading digit shares the single mark "0" of kListaPF.
    if (esDigito(tipoCar))
        tipoCar = u'0';
    m_strMarcasTipo = QString(kNumMarcas, u' ');
    const int pos = int(kListaPF.indexOf(tipoCar)) + 1;
    if (pos == 0) {
        m_val.intError(4);
        return false;
    }
    // Set before the kind is turned into "0" below, so that a Y or Z number is marked by its
    // letter and not as one starting with a digit.
    m_strMarcasTipo[pos - 1] = u'X';
    // The replaced digit of Y and Z leads the number.
    if (esDigito(copia.front()))
        tipoCar = u'0';
    // Letters that were not replaced stay out of the number: X1234567 counts as 1234567, remainder
    // 19, letter L. Y1234567 counts as 11234567, remainder 10, letter X. A leading digit counts
    // too: 12345678 leaves 14, letter Z.
    const int inicio = (tipoCar == u'0') ? 1 : 2;
    if (!todoDigitos(copia, inicio, 8)) {
        m_val.intError(5);
        return false;
    }
    const qint64 numero = copia.mid(inicio - 1, 8 - inicio + 1).toLongLong();
    qint64 resto = numero % 23;
    if (resto == 0)
        resto = 23;
    // The number 1 gets no letter, so it can never pass the control.
    if (numero != 1)
        m_strLetra_Control = kLetrasNif.mid(int(resto) - 1, 1);
    return true;
}

bool clsValNIF::AnalizarComoCif()
{
    const QString texto = m_val.strValor();
    if (!LongitudCorrecta(texto))
        return false;
    if (esDigito(texto.front())) {
        m_val.intError(3);
        return false;
    }
    m_strMarcasTipo = QString(kNumMarcas, u' ');
    const int pos = int(kListaPJ.indexOf(texto.front())) + 1;
    if (pos == 0) {
        m_val.intError(4);
        return false;
    }
    m_strMarcasTipo[pos - 1] = u'X';
    if (esPrueba(texto))
        return true;
    if (!todoDigitos(texto, 2, 8)) {
        m_val.intError(5);
        return false;
    }
    int suma = 0;
    // Digits at even positions of the text are doubled and the digits of the result added up. For
    // B1234567 the terms are 2, 2, 6, 4, 1, 6 and 5, in all 26, so the control digit is 4 and the
    // control letter D.
    for (int i = 2; i <= 8; ++i) {
        const int d = texto.at(i - 1).digitValue();
        if (i % 2 == 1) {
            suma += d; // second, fourth and sixth digit
        } else {
            const int doble = 2 * d;
            suma += doble / 10 + doble % 10;
        }
    }
    // A sum ending in 0 gives 10, which stands for 0 and the letter J.
    int control = 10 - (suma % 10);
    if (control == 10)
        control = 0;
    const QChar primera = texto.front();
    // For W and N the digit stays empty and so cannot equal the last character, which leaves them
    // only the letter in Validar.
    if (primera != u'W' && primera != u'N')
        m_strDigito_Control = QString::number(control);
    m_strLetra_Control = kLetrasCif.mid(control, 1);
    return true;
}

bool clsValNIF::Validar(int tipo)
{
    if (!m_val.booValor_Iniciado() || !booFmt_Correcto())
        return false;
    const QString texto = m_val.strValor();
    const QString ultimo = texto.right(1);
    const bool prueba = esPrueba(texto);
    if ((tipo == 0 || tipo == 1) && booPF()) {
        if (ultimo == m_strLetra_Control || prueba)
            m_val.booValor_Correcto(true);
    }
    if ((tipo == 0 || tipo == 2) && booPJ()) {
        const QChar primera = texto.front();
        // P, Q, S and R have a control digit computed but may not use it, so they too need the
        // letter. The remaining first characters accept only the digit: B12345674 passes,
        // B1234567D does not, and Q1234567D does.
        const bool conLetra = QStringLiteral("PQSR").contains(primera);
        const bool admiteLetra = QStringLiteral("NWPQSR").contains(primera);
        if (ultimo == m_strDigito_Control && !conLetra)
            m_val.booValor_Correcto(true);
        else if (ultimo == m_strLetra_Control && admiteLetra)
            m_val.booValor_Correcto(true);
        else if (prueba)
            m_val.booValor_Correcto(true);
    }
    // Overrides a failed control character, but only for a value that has already got past the
    // form check above.
    if (m_booDesconocido)
        m_val.booValor_Correcto(true);
    return m_val.booValor_Correcto();
}

void clsValNIF::booDesconocido(bool valor)
{
    if (valor == m_booDesconocido)
        return;
    // The flag must change before the new run, since it also switches off the filling with zeros.
    // The value is analysed with tipo 0, even if it was first assigned with 1 or 2.
    m_booDesconocido = valor;
    m_val.Reanalizar([&](const QString& v) { Asignar_Valor(v, 0); });
}

bool clsValNIF::marca(QChar tipo, bool personaJuridica) const
{
    const QString& lista = personaJuridica ? kListaPJ : kListaPF;
    const int pos = int(lista.indexOf(tipo));
    // The size test covers a string that has no marks yet.
    if (pos < 0 || pos >= m_strMarcasTipo.size() || m_strMarcasTipo.at(pos) != u'X')
        return false;
    // Both lists share the same positions: the second mark means K for a natural person and B for
    // a legal entity. Only the person flag tells them apart.
    return personaJuridica ? booPJ() : booPF();
}

bool clsValNIF::booPFNormal() const
{
    // "0" stands for any number that starts with a digit.
    return marca(u'0', false);
}
bool clsValNIF::booPFMenorDeEdad() const
{
    return marca(u'K', false);
}
bool clsValNIF::booPFResidenteEnExtranjero() const
{
    return marca(u'L', false);
}
bool clsValNIF::booPFExtranjeroConNie() const
{
    return booPFExtranjeroConNie_X() || booPFExtranjeroConNie_Y() || booPFExtranjeroConNie_Z();
}
bool clsValNIF::booPFExtranjeroConNie_X() const
{
    return marca(u'X', false);
}
bool clsValNIF::booPFExtranjeroConNie_Y() const
{
    return marca(u'Y', false);
}
bool clsValNIF::booPFExtranjeroConNie_Z() const
{
    return marca(u'Z', false);
}
bool clsValNIF::booPFExtranjeroConNieNoResidente() const
{
    return marca(u'M', false);
}
bool clsValNIF::booPFExtranjeroSinNie() const
{
    return marca(u'T', false);
}
bool clsValNIF::booPJSociedadAnonima() const
{
    return marca(u'A', true);
}
bool clsValNIF::booPJSociedadLimitada() const
{
    return marca(u'B', true);
}
bool clsValNIF::booPJSociedadColectiva() const
{
    return marca(u'C', true);
}
bool clsValNIF::booPJSociedadComanditaria() const
{
    return marca(u'D', true);
}
bool clsValNIF::booPJComunidadDeBienes() const
{
    return marca(u'E', true);
}
bool clsValNIF::booPJSociedadCooperativa() const
{
    return marca(u'F', true);
}
bool clsValNIF::booPJAsociacion() const
{
    return marca(u'G', true);
}
bool clsValNIF::booPJSociedadCivil() const
{
    return marca(u'J', true);
}
bool clsValNIF::booPJComunidadDePropietarios() const
{
    return marca(u'H', true);
}
bool clsValNIF::booPJEntidadRegimenAtribucionRentas() const
{
    return booPJComunidadDeBienes() || booPJSociedadCivil();
}
bool clsValNIF::booPJEntidadNoResidente() const
{
    // Covers both N and W, whereas booPJEstablecimientoNOResidente answers for W alone.
    return marca(u'N', true) || booPJEstablecimientoNOResidente();
}
bool clsValNIF::booPJCorporacionLocal() const
{
    return marca(u'P', true);
}
bool clsValNIF::booPJOrganismoAutonomo() const
{
    return marca(u'Q', true);
}
bool clsValNIF::booPJOrganoDeLaAdministracion() const
{
    return marca(u'S', true);
}
bool clsValNIF::booPJOrganismoEstatalLocal() const
{
    // Joins P, Q and S. R is left out, although it follows the same control letter rule in
    // Validar.
    return booPJCorporacionLocal() || booPJOrganismoAutonomo() || booPJOrganoDeLaAdministracion();
}
bool clsValNIF::booPJUnionTemporalEmpresas() const
{
    return marca(u'U', true);
}
bool clsValNIF::booPJOtrasAsociaciones() const
{
    return marca(u'V', true);
}
bool clsValNIF::booPJEstablecimientoNOResidente() const
{
    return marca(u'W', true);
}
bool clsValNIF::booPJInstitucionReligiosa() const
{
    return marca(u'R', true);
}

} // namespace DKLIB_VAL7
