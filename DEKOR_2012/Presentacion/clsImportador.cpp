/*
 * Turns the lines of an imported file into declarants, declarations, operations and
 * rectifications. booVALIDAR checks lines and reports to the error tree; AntesDeImportar then
 * resets the state, and booIMPORTAR stores line by line. A declarant line comes first, because it
 * sets the sequence and the remembered keys that the following lines use. A rectification may take
 * two lines and waits in colRectificacionPendiente until it is complete. The rows of one
 * declaration share one savepoint, so a failed store undoes the declaration and its remaining
 * lines are refused.
 */
#include "Presentacion/clsImportador.h"

#include "Comun/Formularios/clsArbolErrores.h"
#include "Comun/VUV_FOR.h"
#include "Comun/VUV_STR.h"
#include "DKLIB_GIMP/clsGestorMarImpQJ.h"
#include "DKLIB_VURU/clsFPFichero.h"
#include "DKLIB_VURU/clsFPFormato.h"
#include "DKLIB_VURU/clsProcesadorFicheros.h"
#include "Datos/clsDeclaracion.h"
#include "Datos/clsDeclarante.h"
#include "Datos/clsGestorValidar349.h"
#include "Datos/clsOperacion.h"
#include "Datos/clsRectificacion349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "Inicio/VarGlobal.h"
#include "Presentacion/ValoresObjeto.h"
#include "Listas/clsGestorMarcas.h"
#include "vb/Currency.h"
#include "vb/ErrorTrap.h"
#include "vb/RuntimeError.h"

#include <algorithm>
#include <optional>

namespace DEKOR_2012_Presentacion {

using namespace ValoresObjeto;

namespace {

// These names serve twice: as keys of the entities in a line's data and as object names for the
// object manager.
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kRepresentante = QStringLiteral("REPRESENTANTE");
const QString kDeclaracion = QStringLiteral("DECLARACION");
const QString kOperacion = QStringLiteral("OPERACION");
const QString kRectificacion = QStringLiteral("RECTIFICACION");

// The declaration's key as the operation look-up binds it (declarant's NIF, exercise, period and
// sequence), in text; empty when a value is missing.
QStringList ClaveDeclaracionTexto(const vb::Collection& p_Registro)
{
    // A failed look-up becomes an empty list, which elsewhere means that no declaration is
    // remembered. The order of the four texts matters: booMismaDeclaracion takes place 0 as the
    // NIF and places 1 to 3 as exercise, period and sequence.
    try {
        const vb::CollectionPtr declarante = p_Registro.ItemCollection(kDeclarante);
        const vb::CollectionPtr declaracion = p_Registro.ItemCollection(kDeclaracion);
        if (!declarante || !declaracion)
            return {};
        return {declarante->ItemText(QStringLiteral("NIF")), declaracion->ItemText(QStringLiteral("EJERCICIO")),
                declaracion->ItemText(QStringLiteral("COD_PERIODO")),
                declaracion->ItemText(QStringLiteral("SECUENCIA"))};
    } catch (const std::exception&) {
        return {};
    }
}

// The value under the key, or nothing; tried first where it was found last (p_intPista).
const QVariant* ValorEn(const vb::Collection& p_Coleccion, const QString& p_strClave, qsizetype& p_intPista)
{
    // IndexOf counts from 1 and gives 0 for an absent key, while Entries counts from 0, hence the
    // i - 1. The pointer returned leads into the collection itself and must not be used after the
    // collection changes.
    const int i = p_Coleccion.IndexOf(p_strClave, p_intPista);
    return i ? &p_Coleccion.Entries()[i - 1].value : nullptr;
}

// The instance under the key of a line's data, or nothing.
vb::CollectionPtr InstanciaEn(const vb::Collection& p_Registro, const QString& p_strClave, qsizetype& p_intPista)
{
    const QVariant* v = ValorEn(p_Registro, p_strClave, p_intPista);
    return v ? vb::ToCollection(*v) : nullptr;
}

} // namespace

// Where the look-ups of the keys below found their values last.
struct PistasClaves {
    // In registro, place 0 is the declarant, 1 the declaration and 2 the operation or
    // rectification. In declaracion, place 0 is the NIF and 1 to 3 the three declaration values.
    // Operations use three places of valores and rectifications five, which is why each kind has
    // its own object: sharing one would mix the positions of different layouts.
    qsizetype registro[3] = {};
    qsizetype declaracion[4] = {};
    qsizetype valores[5] = {};
    // The declaration's numbers in the key compared last: the text, its number and whether the
    // number is written exactly so.
    QString texto[3];
    // The text "7" gives 7 and is exact; "007" also gives 7 but is written differently, so it is
    // not exact and the texts are compared instead. A new object holds empty texts that are not
    // exact, so an empty key text goes to the text comparison too.
    int numero[3] = {};
    bool exacto[3] = {};
};

namespace {

// Whether the declaration of p_Registro has that key (ClaveDeclaracionTexto), read in place.
bool booMismaDeclaracion(const vb::Collection& p_Registro, const QStringList& p_Clave, PistasClaves& p_Pistas)
{
    static const QString kNifDeclarante = QStringLiteral("NIF");
    static const QString kDeclaracionValores[] = {QStringLiteral("EJERCICIO"), QStringLiteral("COD_PERIODO"),
                                                  QStringLiteral("SECUENCIA")};
    const vb::CollectionPtr declarante = InstanciaEn(p_Registro, kDeclarante, p_Pistas.registro[0]);
    const vb::CollectionPtr declaracion = InstanciaEn(p_Registro, kDeclaracion, p_Pistas.registro[1]);
    // The size test also covers the empty key left by OlvidarClaves: it matches no line.
    if (!declarante || !declaracion || p_Clave.size() != 4)
        return false;
    const QVariant* nif = ValorEn(*declarante, kNifDeclarante, p_Pistas.declaracion[0]);
    if (!nif || nif->toString() != p_Clave[0])
        return false;
    for (int k = 0; k < 3; ++k) {
        // The hint is k + 1 because place 0 belongs to the NIF.
        const QVariant* v = ValorEn(*declaracion, kDeclaracionValores[k], p_Pistas.declaracion[k + 1]);
        if (!v)
            return false;
        const QString& texto = p_Clave[k + 1];
        if (v->typeId() == QMetaType::Int) {
            // A whole number's text is its decimal writing: compared as a number when the key's text
            // is exactly that writing of one.
            if (p_Pistas.texto[k] != texto) {
                // Parsed again only when the key's text changes, that is, with another
                // declaration; the lines of one declaration reuse the number.
                bool ok = false;
                p_Pistas.texto[k] = texto;
                p_Pistas.numero[k] = texto.toInt(&ok);
                p_Pistas.exacto[k] = ok && QString::number(p_Pistas.numero[k]) == texto;
            }
            if (p_Pistas.exacto[k]) {
                if (v->toInt() != p_Pistas.numero[k])
                    return false;
                // The numbers agree and the text is exact, so comparing the texts could add
                // nothing.
                continue;
            }
        }
        if (v->toString() != texto)
            return false;
    }
    return true;
}

// An operation's key (country, counterparty and code) in capitals when its texts hold only ASCII
// letters, digits and spaces, which the text collation tells apart exactly as their capitals; "" for
// any other.
QString ClaveOperacionSimple(const vb::Collection& p_Registro, PistasClaves& p_Pistas)
{
    // Any failure gives the empty key. Recordada takes that as "cannot tell", so the existence
    // check goes to the database instead of stopping the line.
    try {
        const vb::CollectionPtr operacion = InstanciaEn(p_Registro, kOperacion, p_Pistas.registro[2]);
        if (!operacion)
            return {};
        static const QString kPropiedades[] = {QStringLiteral("COD_PAIS"), QStringLiteral("NIF_COM"),
                                               QStringLiteral("CLAVE")};
        QString clave;
        clave.reserve(32);
        for (int k = 0; k < 3; ++k) {
            const QVariant* v = ValorEn(*operacion, kPropiedades[k], p_Pistas.valores[k]);
            if (!v)
                return {};
            const QString t = v->toString();
            for (QChar c : t) {
                const char16_t u = c.unicode();
                // Capitals are made by subtracting the distance between the two alphabets: 'b' is
                // 98, and 98 - 32 = 66 is 'B'.
                if (u >= u'a' && u <= u'z')
                    clave += QChar(char16_t(u - (u'a' - u'A')));
                else if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ')
                    clave += c;
                else
                    return {};
            }
            // The separator is a character the test above refuses, so it cannot come from a value.
            // Without it "AB" and "C" would give the same key as "A" and "BC".
            clave += QChar(u'\x1f');
        }
        return clave;
    } catch (const std::exception&) {
        return {};
    }
}

// A rectification's key (declared country, counterparty and code, exercise and period) in capitals
// when its texts hold only ASCII letters, digits and spaces, none at either end and none beyond its
// property's length (p_Longitudes, 0 none), so that the row stores them as they are; "" for any other.
QString ClaveRectificacionSimple(const vb::Collection& p_Registro, const int32_t (&p_Longitudes)[4],
                                 PistasClaves& p_Pistas)
{
    try {
        const vb::CollectionPtr rectificacion = InstanciaEn(p_Registro, kRectificacion, p_Pistas.registro[2]);
        if (!rectificacion)
            return {};
        static const QString kTextos[] = {QStringLiteral("COD_PAIS_D"), QStringLiteral("NIF_COM_D"),
                                          QStringLiteral("CLAVE_D"), QStringLiteral("COD_PERIODO_D"),
                                          QStringLiteral("EJERCICIO_D")};
        QString clave;
        clave.reserve(40);
        for (int k = 0; k < 4; ++k) {
            const QVariant* v = ValorEn(*rectificacion, kTextos[k], p_Pistas.valores[k]);
            // A value held as anything but text is not converted: the key is given up and the
            // database decides.
            if (!v || v->typeId() != QMetaType::QString)
                return {};
            const QString t = v->toString();
            // Both tests are needed: the first makes sure that the row holds the text unshortened,
            // the second that capitals are enough to compare it. A key made from a text that is
            // altered on storing would not match the row it stands for.
            if (!DEKOR_2012_Datos::booTextoIntacto(t, p_Longitudes[k]) || !DEKOR_2012_Datos::booTextoSimple(t))
                return {};
            clave += t.toUpper() + QChar(u'\x1f');
        }
        // The exercise has the fifth hint and must be held as a whole number. It is added last, so
        // it needs no separator after it.
        const QVariant* ejercicio = ValorEn(*rectificacion, kTextos[4], p_Pistas.valores[4]);
        if (!ejercicio || ejercicio->typeId() != QMetaType::Int)
            return {};
        return clave + QString::number(ejercicio->toInt());
    } catch (const std::exception&) {
        return {};
    }
}

VarGlobal::Globals& G()
{
    return VarGlobal::Instance();
}

// Copies one property's value of the line's instance into another property of the pending one.
void Copiar(const vb::Collection& p_colOrigen, const QString& p_strDesde, vb::Collection& p_colDestino,
            const QString& p_strHacia)
{
    // The variable starts with a value of the source property's memory type: a whole number for
    // LNG, an amount for CUR and a text for any other. The value then goes out of one instance and
    // into the other through the object manager, which CopiarValores relies on when a value cannot
    // be written directly.
    QVariant v;
    const QString tipo = Gestor().strTipoMemoria(kRectificacion, p_strDesde);
    if (tipo == QLatin1String("LNG"))
        v = qint32(0);
    else if (tipo == QLatin1String("CUR"))
        v = QVariant::fromValue(vb::Currency());
    else
        v = QString();
    Gestor().RecuperarValor(kRectificacion, p_strDesde, v, p_colOrigen);
    Gestor().AsignarValor(kRectificacion, p_strHacia, v, p_colDestino);
}

// Whether a value is of exactly the kind of a property's memory type (Propiedad::chrTipo), for the
// types the instances hold directly.
bool booDelTipo(const QVariant& p_valor, char p_chrTipo)
{
    // 'E' and 'C' are both amounts and differ only in how LeerValoresMAC converts the line's text.
    // A property whose memory type was not recognised has type 0 and falls to the default, which
    // sends its values through the object manager.
    switch (p_chrTipo) {
    case 'S':
        return p_valor.typeId() == QMetaType::QString;
    case 'E':
    case 'C':
        return p_valor.typeId() == qMetaTypeId<vb::Currency>();
    case 'L':
        return p_valor.typeId() == QMetaType::Int;
    default:
        return false;
    }
}

// The pairs (from, to) of a rectification line's values copied into the pending rectification: an
// opening line gives its declared values to both sides, a completing line its values to the
// rectified side.
const QList<std::pair<QString, QString>>& ParesApertura()
{
    // Built once and returned by reference on purpose: CopiarValores uses the address of the list
    // as the key of its prepared forms. Four names with two destinations and four single values
    // make 12 pairs; COD_PAIS_D, for example, goes to COD_PAIS_D and to COD_PAIS_R.
    static const QList<std::pair<QString, QString>> pares = [] {
        QList<std::pair<QString, QString>> l;
        for (const char* d : {"COD_PAIS", "NIF_COM", "NOM", "CLAVE"}) {
            const QString propiedad = QString::fromLatin1(d);
            l.append({propiedad + QStringLiteral("_D"), propiedad + QStringLiteral("_D")});
            l.append({propiedad + QStringLiteral("_D"), propiedad + QStringLiteral("_R")});
        }
        for (const char* d : {"BASE_IMP_D", "BASE_IMP_R", "EJERCICIO_D", "COD_PERIODO_D"})
            l.append({QString::fromLatin1(d), QString::fromLatin1(d)});
        return l;
    }();
    return pares;
}
const QList<std::pair<QString, QString>>& ParesCompletar()
{
    // Five pairs. The line's own _D values go to the _R properties, so the declared side set by
    // the opening line stays as it was. Only the amount is read from an _R property.
    static const QList<std::pair<QString, QString>> pares = [] {
        QList<std::pair<QString, QString>> l;
        for (const char* d : {"COD_PAIS", "NIF_COM", "NOM", "CLAVE"}) {
            const QString propiedad = QString::fromLatin1(d);
            l.append({propiedad + QStringLiteral("_D"), propiedad + QStringLiteral("_R")});
        }
        l.append({QStringLiteral("BASE_IMP_R"), QStringLiteral("BASE_IMP_R")});
        return l;
    }();
    return pares;
}

// Looked up in place of a property's own key when the line must not fill that side of a
// rectification.
const QString kClaveNinguna = QStringLiteral("K_XXX");
const QString kNif = QStringLiteral("NIF");
const QString kEjercicio = QStringLiteral("EJERCICIO");
const QString kCodPeriodo = QStringLiteral("COD_PERIODO");
const QString kCodPais = QStringLiteral("COD_PAIS");
const QString kPais = QStringLiteral("PAIS");
const QString kBaseImpD = QStringLiteral("BASE_IMP_D");
const QString kEuros = QStringLiteral("E");

QString Mensaje(int32_t p_lngNumero, const QString& p_strIdioma)
{
    return DEKOR_MAIN::strTextoMensaje(QStringLiteral("CLS"), p_lngNumero, p_strIdioma);
}

const vb::Collection& Lista(const QString& p_strNombre)
{
    // A name that leads to no collection raises a type mismatch, since the callers receive a
    // reference and cannot test for null. The reference is good for as long as the global lists
    // hold that collection.
    const vb::CollectionPtr lista = vb::Establecido(G().colListas).ItemCollection(p_strNombre);
    if (!lista)
        vb::Raise(vb::errTypeMismatch);
    return *lista;
}

// Rows of texts (a collection of collections, or of single texts) as the error tree takes them.
QList<QStringList> Filas(const vb::Collection& p_colFilas)
{
    QList<QStringList> filas;
    for (int i = 1; i <= p_colFilas.Count(); ++i) {
        QStringList fila;
        if (const vb::CollectionPtr c = p_colFilas.ItemCollection(i)) {
            // At most three texts of a row are taken: a row of five gives its first three.
            for (int j = 1; j <= c->Count() && j <= 3; ++j)
                fila << c->ItemText(j);
        } else {
            fila << p_colFilas.ItemText(i);
        }
        // Every row leaves with exactly three texts, so a single text "x" becomes "x" and two
        // empty ones.
        while (fila.size() < 3)
            fila << QString();
        filas << fila;
    }
    return filas;
}

void AgregarFilas(DKLIB_GIMP::IGestorImportacion& p_objGestor, const QString& p_strGrupo,
                  const vb::Collection& p_colFilas)
{
    QList<QStringList> filas = Filas(p_colFilas);
    p_objGestor.objArbolErrores().AgregarColeccionErrores(p_strGrupo, filas);
}

bool Verdadero(const QString& p_strTexto)
{
    const QString t = p_strTexto.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other text, the empty one included, raises instead of counting as false; in
    // booIdentificarRegistrosEspeciales the surrounding step turns that into a failed
    // identification.
    vb::Raise(vb::errTypeMismatch);
}

QString Clave(const QString& p_strTexto)
{
    return p_strTexto.trimmed().toUpper();
}

// Whether two keys are equal as Clave gives them; texts of ASCII characters are compared in place.
bool booMismaClave(const QString& p_strUna, const QString& p_strOtra)
{
    // The views trim without copying the texts, which matters because this runs for the lines of a
    // whole file.
    const QStringView una = QStringView(p_strUna).trimmed();
    const QStringView otra = QStringView(p_strOtra).trimmed();
    const auto ascii = [](QStringView v) {
        for (const QChar c : v)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    };
    // Ignoring case equals comparing capitals for ASCII, but not beyond it: "ß" in capitals is
    // "SS", so Clave makes it equal to "ss" while a comparison without case would not. Other texts
    // therefore go through Clave.
    if (ascii(una) && ascii(otra))
        return una.compare(otra, Qt::CaseInsensitive) == 0;
    return Clave(p_strUna) == Clave(p_strOtra);
}

// A text of an imported field with each control character (which typing refuses, and a NUL of which
// cuts the value for every other reader) written as the "?" that stands for a character a field
// cannot hold.
QString SinControles(QString p_strTexto)
{
    // The length stays the same, as one character replaces one: "A", tab, "B" becomes "A?B". The
    // ranges are U+0000 to U+001F and U+007F to U+009F.
    for (QChar& c : p_strTexto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            c = QLatin1Char('?');
    }
    return p_strTexto;
}

bool booConControles(const QString& p_strTexto)
{
    // Uses the same ranges as SinControles and must be changed together with it. It lets a text
    // without such characters be used without rewriting it.
    for (const QChar c : p_strTexto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return true;
    }
    return false;
}

// While a line is stored, the information boxes of its stores are held back (answered OK): a
// declaration whose store fails shows one box, not one per statement. Other boxes pass.
class CajasRetenidasImportacion {
public:
    CajasRetenidasImportacion()
    {
        // The new service takes the place of the one in use, which is kept in m_anterior to pass
        // other dialogs on to and to be put back at the end.
        m_anterior = vb::SetMessageService(std::make_unique<Servicio>(*this));
    }
    // Puts the former service back on every way out of the scope, exceptions included. Nested
    // objects must therefore end in the reverse order of their creation, as local variables do.
    ~CajasRetenidasImportacion() { vb::SetMessageService(std::move(m_anterior)); }
    // A copy would put the former service back a second time.
    CajasRetenidasImportacion(const CajasRetenidasImportacion&) = delete;
    CajasRetenidasImportacion& operator=(const CajasRetenidasImportacion&) = delete;

    bool booHay() const { return !m_cajas.isEmpty(); }
    // Shows the first box held (else the failure given) through the service in use before, and forgets
    // the rest.
    void MostrarUna(const QString& p_strTexto, const QString& p_strTitulo)
    {
        // Copied before the list is emptied. With no box held, a critical box is made from the
        // text and title given.
        const Caja caja = m_cajas.isEmpty() ? Caja{p_strTexto, vb::vbCritical, p_strTitulo} : m_cajas.first();
        m_cajas.clear();
        // Goes directly to the former service; through vb::MsgBox it would be held back again.
        m_anterior->MsgBox(caja.texto, caja.estilo, caja.titulo);
    }
    void Olvidar() { m_cajas.clear(); }

private:
    struct Caja {
        QString texto;
        int estilo;
        QString titulo;
    };
    class Servicio : public vb::MessageService {
    public:
        explicit Servicio(CajasRetenidasImportacion& p_Cajas) : m_Cajas(p_Cajas) {}
        int MsgBox(const QString& prompt, int style, const QString& title) override
        {
            // A box with any other set of buttons asks something, and no answer can be made up for
            // it, so the user sees it at once.
            if (vb::MsgBoxButtons(style) != vb::vbOKOnly)
                return m_Cajas.m_anterior->MsgBox(prompt, style, title);
            m_Cajas.m_cajas.append({prompt, style, title});
            return vb::vbOK;
        }
        bool InputBox(const QString& prompt, const QString& title, const QString& defaultText, QString& answer) override
        {
            return m_Cajas.m_anterior->InputBox(prompt, title, defaultText, answer);
        }
        bool OpenFile(const vb::FileChoice& choice, QString& path) override
        {
            return m_Cajas.m_anterior->OpenFile(choice, path);
        }
        bool SaveFile(const vb::FileChoice& choice, QString& path) override
        {
            return m_Cajas.m_anterior->SaveFile(choice, path);
        }
        bool ChooseFolder(const QString& title, const QString& startDir, QString& path) override
        {
            return m_Cajas.m_anterior->ChooseFolder(title, startDir, path);
        }
        bool ChoosePrinter(vb::PrinterChoice& choice) override { return m_Cajas.m_anterior->ChoosePrinter(choice); }

    private:
        // Stays valid because the owner's destructor takes this service out of use before the
        // owner is gone.
        CajasRetenidasImportacion& m_Cajas;
    };
    std::unique_ptr<vb::MessageService> m_anterior;
    QList<Caja> m_cajas;
};

} // namespace

// What EscribirAlFinal last did to an instance: its keys before, the keys written and the instance
// it left, each of whose items came from the position given of the instance before or, counted
// from -1 down, from the value written at that place.
struct clsImportador::FormaEscrita {
    QList<QString> antes, escritas;
    vb::Collection despues;
    // With A, B, C before and B written, the result is A, C, B and the origins are 0, 2, -1. The
    // value written second would have -2, and -1 - o turns these back into the places 0 and 1.
    QList<qsizetype> origen;
};

// Writes values into an instance as the object manager writes each (removed and added again under
// its name, so at the end, in the order written), rebuilding the instance once. Every key must be
// held by the instance. With p_Forma, an instance of the same keys in the same order, written the
// same keys, takes the form the last one took without looking a key up.
void clsImportador::EscribirAlFinal(vb::Collection& p_colObjeto, const QList<vb::Collection::Entry>& p_Valores,
                                    FormaEscrita* p_Forma)
{
    if (p_Valores.isEmpty())
        return;
    const QList<vb::Collection::Entry>& entradas = p_colObjeto.Entries();
    // The sizes are compared first, then the keys one by one in their exact spelling. Any
    // difference leads to the full rebuild below, so an outdated form costs time but does not
    // change the result.
    if (p_Forma && p_Forma->antes.size() == entradas.size() && p_Forma->escritas.size() == p_Valores.size()) {
        bool igual = true;
        for (qsizetype i = 0; igual && i < entradas.size(); ++i)
            igual = entradas[i].key == p_Forma->antes[i];
        for (qsizetype j = 0; igual && j < p_Valores.size(); ++j)
            igual = p_Valores[j].key == p_Forma->escritas[j];
        if (igual) {
            // Starts from a copy of the remembered result and replaces every value, so the old
            // values in it do not survive. The new instance is built aside because entradas refers
            // to the contents of p_colObjeto, which must stay unchanged until the loop has read
            // them.
            vb::Collection nueva = p_Forma->despues;
            for (qsizetype k = 0; k < p_Forma->origen.size(); ++k) {
                const qsizetype o = p_Forma->origen[k];
                nueva.SetItem(int(k) + 1, o >= 0 ? entradas[o].value : p_Valores[-1 - o].value);
            }
            p_colObjeto = std::move(nueva);
            return;
        }
    }
    QList<bool> escrita(entradas.size(), false);
    bool unaVez = true;
    for (const vb::Collection::Entry& v : p_Valores) {
        // IndexOf gives 0 for an absent key, which has no place in this list: this is why the keys
        // must be present beforehand.
        bool& e = escrita[p_colObjeto.IndexOf(v.key) - 1];
        unaVez = unaVez && !e;
        e = true;
    }
    vb::Collection nueva;
    nueva.Reserve(p_colObjeto.Count());
    QList<qsizetype> origen;
    origen.reserve(entradas.size());
    for (qsizetype i = 0; i < entradas.size(); ++i)
        if (!escrita[i]) {
            // The entries not written keep their relative order and come before the written ones.
            nueva.Add(entradas[i].value, entradas[i].key);
            origen << i;
        }
    for (qsizetype j = 0; j < p_Valores.size(); ++j) {
        const vb::Collection::Entry& v = p_Valores[j];
        // A key written twice keeps its last value, at its last place.
        if (nueva.Contains(v.key))
            nueva.Remove(v.key);
        nueva.Add(v.value, v.key);
        origen << -1 - j;
    }
    // A form with a key written twice is not kept. Writing B twice into A, B, C leaves three items
    // but four origins (0, 2, -1, -2), which would no longer match item by item.
    if (p_Forma && unaVez) {
        p_Forma->antes.clear();
        for (const vb::Collection::Entry& e : entradas)
            p_Forma->antes << e.key;
        p_Forma->escritas.clear();
        for (const vb::Collection::Entry& v : p_Valores)
            p_Forma->escritas << v.key;
        p_Forma->despues = nueva;
        p_Forma->origen = origen;
    }
    p_colObjeto = std::move(nueva);
}

// Each place that writes has a form of its own, because a form remembers only the last shape
// written. With one shared form, the opening, completing and describing writes of a rectification
// would replace each other's shape and be rebuilt in full each time. The two sets of hints are
// separate for the same reason.
clsImportador::clsImportador()
    : objFormatosEntrada(std::make_unique<DKLIB_VURU::clsProcesadorFicheros>()),
      colRectificacionPendiente(vb::Collection::New()), m_FormaCompletar(std::make_unique<FormaEscrita>()),
      m_FormaCompletarLinea(std::make_unique<FormaEscrita>()),
      m_FormaAlmacenarApertura(std::make_unique<FormaEscrita>()),
      m_FormaAlmacenarCompletar(std::make_unique<FormaEscrita>()),
      m_PistasClaves(std::make_unique<PistasClaves>()),
      m_PistasRectificacion(std::make_unique<PistasClaves>())
{
}

clsImportador::~clsImportador()
{
    try {
        // Rows still waiting under the savepoint are kept if it can be released; if not,
        // ConfirmarTransaccion has already rolled them back when it throws. The exception stops
        // here, since a destructor must not let it out.
        ConfirmarTransaccion();
    } catch (const std::exception&) {
        // Errors of the release are ignored.
    }
    // Set only once AntesDeImportar has fixed the definitions. The object kept there is released,
    // not the global one, which may be another by now.
    if (m_ConexionesFijadas)
        m_ConexionesFijadas->SoltarObjetos();
}

// ---- Formats and identification ---------------------------------------------------------------------

void clsImportador::CargarFormato(const QString& p_strFicheroFormato)
{
    Q_UNUSED(p_strFicheroFormato);
    vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("CargarFormato")), [&] {
        // The formats come from a table of the reading database and not from a file. With no
        // database or no such table the processor keeps the formats it has.
        const dao::DatabasePtr& dtb = vb::Establecido(G().objBDLectura).Dtb;
        const QString tabla = QStringLiteral("MI_FORMATO_ENTRADA");
        // The engine would show its own box for a table that is not there.
        if (!dtb || !dtb->FindTableDef(tabla))
            return;
        objFormatosEntrada->booFormatos_Cargar(dtb, tabla);
    });
}

void clsImportador::AntesDeImportar(forms::Form* p_frm)
{
    Q_UNUSED(p_frm);
    vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("AntesDeImportar")), [&] {
        booVisualizarCancelar = false;
        // Ends the validator's fixed definitions from the validation pass; booVALIDAR makes them
        // again if another validation follows.
        m_DefinicionesFijas.reset();
        // The validation pass leaves its last rectification pending; the import assembles its own.
        colRectificacionPendiente = vb::Collection::New();
        // Without a remembered parent, the first line that needs the parent instances builds them
        // again from its own data.
        m_colPadreMac.reset();
        m_Operadores = std::make_unique<DEKOR_2012_Datos::clsOperador::Memoria>();
        m_PaisesDescritos = {};
        // -1 stands for "not read yet": booExisteRectificacion reads the four lengths when it
        // first needs them. A length of 0 could not serve as the sign, because it means that the
        // property has no limit.
        std::fill(std::begin(m_LongitudesRectificacion), std::end(m_LongitudesRectificacion), -1);
        // The object definitions stay as they are while the records are stored: the statements read
        // the columns' lengths once.
        const VarGlobal::Globals& g = G();
        // Both objects are kept in members, so that they live as long as the definitions are fixed
        // and the destructor can undo it on the same connection manager.
        if (g.objGestorConexSQL && g.objGestorObjetos) {
            m_ConexionesFijadas = g.objGestorConexSQL;
            m_ObjetosFijados = g.objGestorObjetos;
            m_ConexionesFijadas->FijarObjetos(*m_ObjetosFijados);
        }
        m_booDeclaracionFallida = false;
        m_LineasDeclaracion.clear();
    });
}

bool clsImportador::booIdentificarRegistrosEspeciales(const QString& p_strReg, QString& p_strFormato,
                                                      const QString& p_booFtoPersonalizado,
                                                      const QString& p_strFicheroFormato)
{
    bool booError = false;
    Paso(QStringLiteral("Identificar registros especiales"), booError, [&] {
        // With a custom format the line is tried as format 9 of the file given: it must load,
        // split into values and pass the format's validation. Then it counts as format 9 if its
        // TIPO_REG is 2. Any other outcome fails the identification and leaves p_strFormato as it
        // was.
        if (Verdadero(p_booFtoPersonalizado)) {
            DKLIB_VURU::clsFPFichero fichero;
            if (!fichero.booCargar(p_strFicheroFormato)) {
                booError = true;
                return;
            }
            vb::Collection valores;
            QString formato = QStringLiteral("9");
            if (!fichero.booRecuperarValoresRegistro(p_strReg, valores, formato, false, true, nullptr, false)) {
                booError = true;
                return;
            }
            const auto objFormato = vb::ToObjectAs<DKLIB_VURU::clsFPFormato>(fichero.colFormatos.Item(formato));
            vb::Collection errores;
            if (!objFormato || !objFormato->booValidar(valores, errores, false, false)) {
                booError = true;
                return;
            }
            if (valores.ItemText(QStringLiteral("TIPO_REG")) == QLatin1String("2"))
                p_strFormato = QStringLiteral("9");
            else
                booError = true;
            return;
        }

        const DKLIB_VURU::clsProcesadorFicheros& f = *objFormatosEntrada;
        const QString dos = QStringLiteral("2"), nueve = QStringLiteral("9");
        // The built-in formats go further only with a line already recognised as format 2; the
        // rest of the step tells apart the kinds that share this start.
        if (f.strFormato(p_strReg) != dos) {
            booError = true;
            return;
        }
        // The same line is read under two layouts, the first two fields as format 2 and the next
        // three as format 9. Nothing is decided yet: the fields only show which layout the line
        // fits.
        const QString relleno = f.strFTO_ExtraerCampo(p_strReg, QStringLiteral("FILLER_2"), QString(), 0, dos);
        const QString base = f.strFTO_ExtraerCampo(p_strReg, QStringLiteral("BASE_IMP"), QString(), 0, dos);
        const QString ejercicio = f.strFTO_ExtraerCampo(p_strReg, QStringLiteral("EJERCICIO_RECT"), QString(), 0, nueve);
        const QString baseR = f.strFTO_ExtraerCampo(p_strReg, QStringLiteral("BASE_IMP_RECT"), QString(), 0, nueve);
        const QString baseD = f.strFTO_ExtraerCampo(p_strReg, QStringLiteral("BASE_IMP_DECL"), QString(), 0, nueve);
        // A filler shorter than its defined length means a short line. It gets "A", and then "2"
        // if the filler is missing altogether and the amount has its full length in digits. A line
        // with part of the filler stays "A". With a filler of full length, three fields of digits
        // make it format 9; otherwise p_strFormato is left unchanged and the call still succeeds.
        if (relleno.length() != f.lngLongitudCampo(dos, QString(), QStringLiteral("FILLER_2"))) {
            p_strFormato = QStringLiteral("A");
            // A line cut inside its amount holds part of its digits: it is no operation line (read,
            // the digits it has would be another amount).
            if (relleno.isEmpty() && VUV_STR::booTodoDigitos(base) &&
                base.length() == f.lngLongitudCampo(dos, QString(), QStringLiteral("BASE_IMP")))
                p_strFormato = dos;
        } else if (VUV_STR::booTodoDigitos(ejercicio) && VUV_STR::booTodoDigitos(baseD) &&
                   VUV_STR::booTodoDigitos(baseR)) {
            p_strFormato = nueve;
        }
    });
    return !booError;
}

// ---- Validation -------------------------------------------------------------------------------------

bool clsImportador::booVALIDAR(vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                               DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion, const QString& p_strClave,
                               const QString& p_strClavePadre, bool& p_booRechazar, bool& p_booExiste,
                               vb::Collection& p_colModificaciones)
{
    // The definitions do not change while a file's lines are validated: the validator reads them once.
    if (!m_DefinicionesFijas && G().objGestorValidar)
        m_DefinicionesFijas =
            std::make_unique<DEKOR_2012_Datos::clsGestorValidar349::DefinicionesFijas>(G().objGestorValidar);
    if (p_strObjeto == kDeclarante)
        return booValidarDeclarante(p_colDatosMac, p_objGestorImportacion, p_strClave, p_strClavePadre, p_booRechazar,
                                    p_booExiste, p_colModificaciones);
    if (p_strObjeto == kOperacion) {
        // A refused operation ends early and sets booTerminado. The result is then true, and the
        // refusal travels in p_booRechazar and strMotivoRechazo instead.
        bool booTerminado = false;
        const bool correcto = booValidarOperacion(p_colDatosMac, p_objGestorImportacion, p_strClave, p_strClavePadre,
                                                  p_booRechazar, p_colModificaciones, booTerminado);
        return booTerminado || correcto;
    }
    if (p_strObjeto == kRectificacion)
        return booValidarRectificacion(p_colDatosMac, p_objGestorImportacion, p_strClave, p_strClavePadre,
                                       p_booRechazar, p_colModificaciones);
    // An entity the importer does not know is no correct line.
    vb::MsgBox(QStringLiteral("Objeto no reconocido"), vb::vbOKOnly, QString());
    return false;
}

bool clsImportador::booValidarDeclarante(vb::Collection& p_colDatosMac,
                                         DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion,
                                         const QString& p_strClave, const QString& p_strClavePadre,
                                         bool& p_booRechazar, bool& p_booExiste, vb::Collection& p_colModificaciones)
{
    const QString titulo = QStringLiteral("Validar Datos Importacion");
    bool booError = false;
    vb::Collection colDeclarante;
    // Declared outside the steps because later steps use them. If the first step fails they may
    // still be null, so the later steps reach them through vb::Establecido.
    vb::CollectionPtr declarante, declaracion;
    QString strNom, strNif, strPeriodo;
    int32_t lngEjercicio = 0;

    Paso(titulo, booError, [&] {
        declarante = colInstancia(kDeclarante, p_colDatosMac, kDeclarante);
        booDarFormatoDeclarante(*declarante);
        colDeclarante.Add(vb::ToVariant(declarante), kDeclarante);
        // The declarant, the representative and the declaration are all read from the values of
        // the one declarant line; each object picks out the values of its own properties.
        colDeclarante.Add(vb::ToVariant(colInstancia(kRepresentante, p_colDatosMac, kDeclarante)), kRepresentante);
        declaracion = colInstancia(kDeclaracion, p_colDatosMac, kDeclarante);
    });
    Paso(titulo, booError, [&] {
        strNom = Texto(kDeclarante, QStringLiteral("NOM"), vb::Establecido(declarante));
        strNif = Texto(kDeclarante, QStringLiteral("NIF"), vb::Establecido(declarante));
        strPeriodo = Texto(kDeclaracion, QStringLiteral("COD_PERIODO"), vb::Establecido(declaracion));
        lngEjercicio = Entero(kDeclaracion, QStringLiteral("EJERCICIO"), vb::Establecido(declaracion));
    });
    Paso(titulo, booError, [&] {
        // The two groups ending in _OPER and _RECT are made even when there is nothing to report,
        // because the operation and rectification lines that follow hang their own groups under
        // these keys.
        Comun_Formularios::clsArbolErrores& arbol = p_objGestorImportacion.objArbolErrores();
        arbol.AgregarGrupo(Mensaje(19, strIdioma) + QStringLiteral(" ") + strNom, p_strClave, p_strClavePadre, true,
                           QStringLiteral("INFORMATIVO"));
        arbol.AgregarGrupo(Mensaje(20, strIdioma) + QStringLiteral(" "), p_strClave + QStringLiteral("_OPER"),
                           p_strClave, true, QStringLiteral("GRUPO"));
        arbol.AgregarGrupo(Mensaje(22, strIdioma) + QStringLiteral(" "), p_strClave + QStringLiteral("_RECT"),
                           p_strClave, true, QStringLiteral("GRUPO"));
        AgregarFilas(p_objGestorImportacion, p_strClave, p_colModificaciones);
    });

    // The three values start empty or zero, so a line whose values could not be read is refused
    // here as well. The exercise 2011 is accepted and 2010 is not.
    if (strNif.isEmpty() || strPeriodo.isEmpty() || lngEjercicio < 2011) {
        // A declarant that cannot be imported stops the file.
        p_booRechazar = true;
        booRechazarTodo = true;
        // One reason is given, in a fixed order: with an empty NIF and the exercise 2010 the
        // message is number 50, and 52 is used only when NIF and period are both present.
        strMotivoRechazo = Mensaje(strNif.isEmpty() ? 50 : strPeriodo.isEmpty() ? 51 : 52, strIdioma);
    } else {
        Paso(titulo, booError, [&] {
            // The two validations write into one list and both run, so a line with faults in the
            // declarant and in the period shows them together.
            const auto lista = vb::Establecido(G().objGestorErrores).objCrearListaErrores();
            DEKOR_2012_Datos::clsGestorValidar349& validador = vb::Establecido(G().objGestorValidar);
            if (!validador.booValidarDeclarante(colDeclarante, *lista, strIdioma, 0))
                booError = true;
            if (!validador.booValidarEjercicioPeriodoImportacion(vb::Establecido(declaracion), *lista, strIdioma))
                booError = true;
            vb::Collection filas;
            if (!DEKOR_MAIN::booObtenerColeccion(*lista, strIdioma, filas))
                booError = true;
            else
                AgregarFilas(p_objGestorImportacion, p_strClave, filas);
        });
        Paso(titulo, booError, [&] {
            // Set to true or left alone: the caller provides the starting value.
            if (DEKOR_2012_Datos::clsDeclarante().booExisteNifDecte(strNif))
                p_booExiste = true;
        });
    }
    // From here on LeerValoresMAC fills the properties marked for the declared side and leaves
    // those for the rectified side.
    booDatosDeclarados = true;
    return !booError;
}

bool clsImportador::booRechazarPorPadre(const vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                                        QString& p_strPeriodo, int32_t& p_lngEjercicio)
{
    // Returns true when the line does not belong to the parent; the period and exercise are then
    // left unfilled. Otherwise it reads both from the parent, for the validation of the line
    // itself.
    const vb::CollectionPtr padre = p_colDatosMac.ItemCollection(kDeclarante);
    if (!padre)
        vb::Raise(vb::errTypeMismatch);
    // The values are read where they were last found (the records of a file share their layout).
    static const QString k28 = QStringLiteral("K_28"), k44 = QStringLiteral("K_44"), k26 = QStringLiteral("K_26"),
                         k25 = QStringLiteral("K_25");
    // An absent key is left to ItemText, so the outcome is the same as that of a plain look-up.
    const auto texto = [](const vb::Collection& c, const QString& clave, qsizetype& pista) {
        const int i = c.IndexOf(clave, pista);
        return i != 0 ? c.Item(i).toString() : c.ItemText(clave);
    };
    // The size of the parent decides which check applies. With 8 values the line is accepted
    // without comparison and the sequence is taken from the parent. With any other number, the
    // parent's K_28 must equal the line's K_44, apart from case and outer spaces.
    if (padre->Count() != 8) {
        const vb::CollectionPtr linea = p_colDatosMac.ItemCollection(p_strObjeto);
        if (!linea)
            vb::Raise(vb::errTypeMismatch);
        if (!booMismaClave(texto(*padre, k28, m_Pistas[0]), texto(*linea, k44, m_Pistas[1])))
            return true;
    } else {
        lngSecuenciaDeclaracion = VUV_FOR::lngBAS_VAL(padre->ItemText(QStringLiteral("SECUENCIA")));
    }
    p_strPeriodo = texto(*padre, k26, m_Pistas[2]);
    p_lngEjercicio = VUV_FOR::lngBAS_VAL(texto(*padre, k25, m_Pistas[3]));
    return false;
}

QString clsImportador::strMarcaErrores(const DKLIB_GERR::clsListaErrores& p_objListaErrores)
{
    DEKOR_2012_Listas::clsGestorMarcas marcas;
    marcas.AgregarMarca(2, QStringLiteral("*"));
    QList<qint32> codigos;
    const vb::Collection& errores = vb::Establecido(p_objListaErrores.colErrores);
    // Entries of another class give no code. The mark is then chosen from the codes of the whole
    // list, not from the first error.
    for (int i = 1; i <= errores.Count(); ++i)
        if (const auto r = vb::ToObjectAs<DKLIB_GERR::clsRegError>(errores.Item(i)))
            codigos << r->lngCodigo;
    return marcas.strMarcaRegistro(codigos);
}

bool clsImportador::booValidarOperacion(vb::Collection& p_colDatosMac,
                                        DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion,
                                        const QString& p_strClave, const QString& p_strClavePadre,
                                        bool& p_booRechazar, vb::Collection& p_colModificaciones, bool& p_booTerminado)
{
    const QString titulo = QStringLiteral("Validar Datos Importacion");
    bool booError = false;
    vb::CollectionPtr operacion;
    QString strPais, strPeriodo;
    int32_t lngEjercicio = 0;

    Paso(titulo, booError, [&] {
        operacion = colInstancia(kOperacion, p_colDatosMac, kOperacion);
        const QString nifCom = TextoValor(kOperacion, QStringLiteral("NIF_COM"), *operacion);
        const QString codPais = TextoValor(kOperacion, QStringLiteral("COD_PAIS"), *operacion);
        DescripcionPais(Lista(QStringLiteral("PAISES")), strPais, codPais);
        // A country code without a description counts as an unknown country. If both country and
        // counterparty are missing, the country's message is the one given. The return leaves only
        // this step, which is why booTerminado has to be set as well.
        if (strPais.isEmpty() || nifCom.isEmpty()) {
            p_booRechazar = true;
            p_booTerminado = true;
            strMotivoRechazo = Mensaje(strPais.isEmpty() ? 53 : 54, strIdioma);
            return;
        }
        if (booRechazarPorPadre(p_colDatosMac, kOperacion, strPeriodo, lngEjercicio)) {
            p_booRechazar = true;
            strMotivoRechazo = Mensaje(55, strIdioma);
            p_booTerminado = true;
        }
    });
    // The steps below need the period and exercise that only an accepted line has.
    if (p_booTerminado)
        return true;

    // Called at most once for a line: with the corrections if it has some, else with the first
    // validation errors. It must come before the rows are added under its key.
    const auto grupo = [&] {
        p_objGestorImportacion.objArbolErrores().AgregarGrupo(
            Mensaje(21, strIdioma) + QStringLiteral(" ") + Texto(kOperacion, QStringLiteral("NOM"), vb::Establecido(operacion)),
            p_strClave, p_strClavePadre + QStringLiteral("_OPER"), true, QStringLiteral("INFORMATIVO"));
    };
    Paso(titulo, booError,
         [&] { AsignarPropiedad(kOperacion, QStringLiteral("PAIS"), strPais, vb::Establecido(operacion)); });
    // The corrections are shown before the validation runs, so a corrected line appears in the
    // tree even when it then passes every check.
    if (p_colModificaciones.Count() > 0) {
        Paso(titulo, booError, [&] {
            grupo();
            AgregarFilas(p_objGestorImportacion, p_strClave, p_colModificaciones);
        });
        booError = true; // a corrected line counts as erroneous
    }
    Paso(titulo, booError, [&] {
        const auto lista = vb::Establecido(G().objGestorErrores).objCrearListaErrores();
        if (vb::Establecido(G().objGestorValidar)
                .booValidarOperacion(vb::Establecido(operacion), strPeriodo, lngEjercicio, *lista, strIdioma))
            return;
        // The mark goes into the instance and into the line's own values, so it is still there
        // when the instance is gone.
        if (lista->colErrores->Count() > 0)
            booActualizarMarcaError(kOperacion, *operacion, p_colDatosMac, strMarcaErrores(*lista));
        vb::Collection filas;
        if (DEKOR_MAIN::booObtenerColeccion(*lista, strIdioma, filas)) {
            // With corrections the group exists already; adding it again would repeat it.
            if (p_colModificaciones.Count() == 0)
                grupo();
            AgregarFilas(p_objGestorImportacion, p_strClave, filas);
        }
        booError = true;
    });
    return !booError;
}

bool clsImportador::booValidarRectificacion(vb::Collection& p_colDatosMac,
                                            DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion,
                                            const QString& p_strClave, const QString& p_strClavePadre,
                                            bool& p_booRechazar, vb::Collection& p_colModificaciones)
{
    const QString titulo = QStringLiteral("Validar Datos Importacion");
    bool booError = false;
    Paso(titulo, booError, [&] {
        const vb::CollectionPtr linea = colInstancia(kRectificacion, p_colDatosMac, kRectificacion);
        const vb::Currency curBaseD = ImporteValor(kRectificacion, QStringLiteral("BASE_IMP_D"), *linea);
        QString strPeriodo;
        int32_t lngEjercicio = 0;
        if (booRechazarPorPadre(p_colDatosMac, kRectificacion, strPeriodo, lngEjercicio)) {
            p_booRechazar = true;
            strMotivoRechazo = Mensaje(55, strIdioma);
            return;
        }
        // A declared base other than zero opens a rectification, and zero completes the one
        // waiting. The next opening line is what shows that the waiting one has all its data, so
        // it is validated at that point.
        if (curBaseD != vb::Currency()) {
            if (colRectificacionPendiente->Count() > 0) {
                // Must precede the validation: it fills in the country and period texts that the
                // lines do not carry.
                booCompletarDatosRectificacion();
                if (p_colModificaciones.Count() > 0) {
                    p_objGestorImportacion.objArbolErrores().AgregarGrupo(
                        Mensaje(23, strIdioma) + QStringLiteral(" ") +
                            Texto(kRectificacion, QStringLiteral("NOM_D"), *colRectificacionPendiente),
                        p_strClave, p_strClavePadre + QStringLiteral("_RECT"), true, QStringLiteral("INFORMATIVO"));
                    AgregarFilas(p_objGestorImportacion, p_strClave, p_colModificaciones);
                }
                booValidarRectificacionPendiente(p_objGestorImportacion, p_strClave, p_strClavePadre,
                                                 p_colModificaciones);
            }
            colRectificacionPendiente = vb::Collection::New();
            // The instance is made immediately before the copy, so it still holds the initial
            // values of the template. The true passed to CopiarValores promises exactly this.
            CrearInstancia(kRectificacion, *colRectificacionPendiente);
            CopiarValores(*linea, *colRectificacionPendiente, ParesApertura(), true);
        } else if (colRectificacionPendiente->Count() == 0) {
            // A completing line with nothing to complete cannot be imported.
            p_booRechazar = true;
            strMotivoRechazo = Mensaje(56, strIdioma);
        } else {
            // The instance already has values from its opening line, so it is not passed as new
            // and only the rectified side is written.
            CopiarValores(*linea, *colRectificacionPendiente, ParesCompletar(), false);
        }
    });
    return !booError;
}

bool clsImportador::booCompletarDatosRectificacion()
{
    bool booError = false;
    Paso(QStringLiteral("Completar datos rectificación"), booError, [&] {
        DEKOR_2012_Datos::clsGestorValidar349& validador = vb::Establecido(G().objGestorValidar);
        vb::Collection& p = *colRectificacionPendiente;
        const vb::Collection& paises = Lista(QStringLiteral("PAISES"));
        // With every code read and every text written directly, the three texts are written at once.
        static const QString kCodigos[] = {QStringLiteral("COD_PAIS_D"), QStringLiteral("COD_PAIS_R"),
                                           QStringLiteral("COD_PERIODO_D")};
        static const QString kTextos[] = {QStringLiteral("PAIS_D"), QStringLiteral("PAIS_R"),
                                          QStringLiteral("PERIODO_D")};
        bool directo = true;
        // The positions stay valid because nothing is written until the three texts are ready. A
        // write moves the property to the end and would shift those behind it.
        int posiciones[3] = {};
        for (int k = 0; directo && k < 3; ++k) {
            const Propiedad* codigo = PropiedadLeida(kRectificacion, kCodigos[k]);
            const Propiedad* texto = PropiedadLeida(kRectificacion, kTextos[k]);
            // The assignment is part of the test: position 0 means absent, counts as false and
            // ends the direct way. The type 'S' of both properties is what allows the text to be
            // read and written without the manager.
            directo = codigo && texto && codigo->chrTipo == 'S' && texto->chrTipo == 'S' &&
                      (posiciones[k] = p.IndexOf(codigo->strNombre, codigo->intPosicionCompletar)) &&
                      p.IndexOf(texto->strNombre, texto->intPosicionCompletar);
        }
        if (directo) {
            QList<vb::Collection::Entry> textos;
            for (int k = 0; k < 2; ++k) {
                QString pais;
                // A code without a description is no failure: its text is written as it stands,
                // which clears a text left from an earlier description.
                DescripcionPais(paises, pais, p.Item(posiciones[k]).toString());
                textos.append({kTextos[k], pais});
            }
            QString periodo;
            bool correcta = false;
            QString codigo = p.Item(posiciones[2]).toString();
            validador.booRecuperarCodPeriodo(Lista(QStringLiteral("PERIODOS")), periodo, correcta, strIdioma, codigo,
                                             true);
            textos.append({kTextos[2], periodo});
            // One rebuild for three texts. The pending instances of a file share their layout, so
            // the form remembered from the previous one usually fits.
            EscribirAlFinal(p, textos, m_FormaCompletar.get());
            return;
        }
        // The slower way, one value after another. Each write moves a property to the end, so the
        // codes are looked up again by name and no position is kept.
        for (const char* lado : {"_D", "_R"}) {
            QString pais;
            DescripcionPais(paises, pais,
                            TextoValor(kRectificacion, QStringLiteral("COD_PAIS") + QLatin1String(lado), p));
            AsignarPropiedad(kRectificacion, QStringLiteral("PAIS") + QLatin1String(lado), pais, p);
        }
        QString periodo;
        bool correcta = false;
        QString codigo = TextoValor(kRectificacion, QStringLiteral("COD_PERIODO_D"), p);
        validador.booRecuperarCodPeriodo(Lista(QStringLiteral("PERIODOS")), periodo, correcta, strIdioma, codigo, true);
        AsignarPropiedad(kRectificacion, QStringLiteral("PERIODO_D"), periodo, p);
    });
    return !booError;
}

bool clsImportador::booValidarRectificacionPendiente(DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion,
                                                     const QString& p_strClave, const QString& p_strClavePadre,
                                                     vb::Collection& p_colModificaciones)
{
    // An error raised inside is shown by the handler and gives false, just as errors found by the
    // validator do.
    return vb::Trap(vb::Componente(), vb::ErrorHandler(QStringLiteral("Validar rectificación")), false, [&] {
        const auto lista = vb::Establecido(G().objGestorErrores).objCrearListaErrores();
        if (vb::Establecido(G().objGestorValidar).booValidarRectificacion(*colRectificacionPendiente, *lista, strIdioma))
            return true;
        vb::Collection filas;
        if (DEKOR_MAIN::booObtenerColeccion(*lista, strIdioma, filas)) {
            if (p_colModificaciones.Count() == 0)
                p_objGestorImportacion.objArbolErrores().AgregarGrupo(
                    Mensaje(23, strIdioma) + QStringLiteral(" ") +
                        Texto(kRectificacion, QStringLiteral("NOM_D"), *colRectificacionPendiente),
                    p_strClave, p_strClavePadre + QStringLiteral("_RECT"), true, QStringLiteral("INFORMATIVO"));
            AgregarFilas(p_objGestorImportacion, p_strClave, filas);
        }
        return false;
    });
}

void clsImportador::AgregarNoImportable(const QString& p_strTexto, const QString& p_strEntidad,
                                        const QString& p_strClave, const QString& p_strClavePadre,
                                        DKLIB_GIMP::IGestorImportacion& p_objGestorImportacion)
{
    // Other entities get no node. A declarant needs one even if it cannot be imported, since the
    // groups for its operations and rectifications are made here as the validation would make
    // them, and later lines refer to them.
    if (p_strEntidad != kDeclarante)
        return;
    try {
        Comun_Formularios::clsArbolErrores& arbol = p_objGestorImportacion.objArbolErrores();
        arbol.AgregarGrupo(p_strTexto, p_strClave, p_strClavePadre, true, QStringLiteral("INFORMATIVO"));
        arbol.AgregarGrupo(Mensaje(20, strIdioma) + QStringLiteral(" "), p_strClave + QStringLiteral("_OPER"),
                           p_strClave, true, QStringLiteral("GRUPO"));
        arbol.AgregarGrupo(Mensaje(22, strIdioma) + QStringLiteral(" "), p_strClave + QStringLiteral("_RECT"),
                           p_strClave, true, QStringLiteral("GRUPO"));
    } catch (const std::exception&) {
        // Run-time errors are passed over.
    }
}

// ---- Storing ----------------------------------------------------------------------------------------

bool clsImportador::booIMPORTAR(vb::Collection& p_colDatosMac, const QString& p_strObjeto,
                                const vb::Collection& p_colDatosSiguiente, const QString& p_strObjetoSiguiente,
                                bool& x_booSiguienteTratado, bool p_booReemplazar, bool p_booImportable,
                                vb::Collection& p_colErrores)
{
    Q_UNUSED(p_colDatosSiguiente);
    // A line marked as not importable is passed over with success: nothing is stored, listed or
    // confirmed for it.
    if (!p_booImportable)
        return true;
    const QString titulo = QStringLiteral("Importación de datos");
    const bool booDeclarante = p_strObjeto == kDeclarante;
    bool booCorrecto = true;
    // Made before the first store or release of this call, so that boxes from either are held.
    // Every way out below shows one of them or forgets them all.
    CajasRetenidasImportacion cajas;
    // The previous declaration's rows land, or none of them, when the next one begins.
    const auto confirmar = [&] {
        // Used in two places: when a declarant line closes the declaration before it, and after
        // the last line of the file. A held box counts as a failure even if no exception came out.
        bool booError = false;
        Paso(titulo, booError, [&] { ConfirmarTransaccion(); });
        if (!booError && !cajas.booHay()) {
            m_LineasDeclaracion.clear();
            return true;
        }
        // Comes before the box is shown, so the rollback does not wait for the user to answer. No
        // single line is to blame, hence the null.
        FallarDeclaracion(p_colErrores, nullptr);
        cajas.MostrarUna(Mensaje(31, strIdioma), titulo);
        return false;
    };
    if (booDeclarante) {
        // The result concerns the previous declaration. It is kept and returned at the end, while
        // the new declarant line is still stored.
        booCorrecto = confirmar();
        // Must follow the confirmation, which sets this flag if it fails. In the other order the
        // failure of one declaration would refuse the lines of the next.
        m_booDeclaracionFallida = false;
        m_LineasDeclaracion.clear();
    }
    if (booDeclarante || p_strObjeto == kOperacion)
        x_booSiguienteTratado = false;

    const bool booEntidad = booDeclarante || p_strObjeto == kOperacion || p_strObjeto == kRectificacion;
    // Keeps the pointer to the line's values, so that the line can be named later if the whole
    // declaration is undone.
    LineaGuardada linea{p_strObjeto, nullptr};
    if (booEntidad)
        try {
            linea.valores = p_colDatosMac.ItemCollection(p_strObjeto);
        } catch (const std::exception&) {
            // The line is listed without its names.
        }
    if (m_booDeclaracionFallida) {
        // A line of a declaration that could not be stored is not stored either.
        if (booEntidad) {
            // A following line of a failed declaration is listed like the stored ones that were
            // undone, so the list of errors covers the whole declaration.
            p_colErrores.Add(TextoNoGuardada(linea));
        } else {
            p_colErrores.Add(Mensaje(27, strIdioma));
        }
        colRectificacionPendiente = vb::Collection::New();
        // The user has already seen one box for this declaration.
        cajas.Olvidar();
        return false;
    }

    bool booError = false, booGuardada = true;
    // Compared later to learn whether the store wrote an entry of its own about this line.
    const int intErroresAntes = p_colErrores.Count();
    {
        // The scope ends with this block on purpose. FallarDeclaracion below replaces
        // m_Operadores, and the scope made on the old object must be over by then.
        std::optional<DEKOR_2012_Datos::clsOperador::Memoria::Ambito> operadores;
        if (m_Operadores)
            operadores.emplace(*m_Operadores);
        // Opens the savepoint at the first line stored and does nothing for those after it. If it
        // fails, no store is tried, because its rows could not be undone together.
        Paso(titulo, booError, [&] { AbrirTransaccion(); });
        if (booError) {
            // Nothing of the line was tried.
        } else if (booDeclarante) {
            Paso(titulo, booError, [&] {
                booGuardada = booImportarDeclarante(p_colDatosMac, p_booReemplazar, p_colErrores);
            });
        } else if (p_strObjeto == kOperacion) {
            Paso(titulo, booError, [&] { booGuardada = booImportarOperacion(p_colDatosMac, p_colErrores); });
        } else if (p_strObjeto == kRectificacion) {
            Paso(titulo, booError, [&] {
                booGuardada = booImportarLineaRectificacion(p_colDatosMac, p_strObjetoSiguiente, p_booReemplazar,
                                                            p_booImportable, p_colErrores);
            });
        } else {
            Paso(titulo, booError, [&] { p_colErrores.Add(Mensaje(27, strIdioma)); });
        }
    }
    // A store that failed, or showed its failure, fails the declaration.
    if (booError || !booGuardada || cajas.booHay()) {
        // An operation or rectification that has an entry already is not listed a second time. A
        // declarant is listed in any case, since its entry may only say that the declarant exists.
        const bool booListada = !booDeclarante && p_colErrores.Count() > intErroresAntes;
        FallarDeclaracion(p_colErrores, booListada || !booEntidad ? nullptr : &linea);
        // The store's own first box is shown if there is one, and otherwise message 31, so a
        // failed line gives exactly one box.
        cajas.MostrarUna(Mensaje(31, strIdioma), titulo);
        return false;
    }
    // A line listed already (stored before) is not listed again; the declarant line stores the
    // declaration even so.
    if (booEntidad && (booDeclarante || p_colErrores.Count() == intErroresAntes))
        m_LineasDeclaracion.append(linea);
    // No declarant line follows the last line, so the declaration is confirmed here; otherwise its
    // savepoint would stay open.
    if (p_strObjetoSiguiente.isEmpty() && !confirmar())
        return false;
    return booCorrecto;
}

bool clsImportador::booImportarDeclarante(vb::Collection& p_colDatosMac, bool p_booReemplazar,
                                          vb::Collection& p_colErrores)
{
    // The parent instances and the keys belong to the previous declaration. Both are dropped
    // before anything can fail, so later lines cannot use them by mistake.
    m_colPadreMac.reset();
    OlvidarClaves();
    const vb::CollectionPtr declarante = colInstancia(kDeclarante, p_colDatosMac, kDeclarante);
    booDarFormatoDeclarante(*declarante);
    const vb::CollectionPtr declaracion = colInstancia(kDeclaracion, p_colDatosMac, kDeclarante);
    const vb::CollectionPtr representante = colInstancia(kRepresentante, p_colDatosMac, kDeclarante);
    // The record groups the shared instances, not copies. The sequence written into the
    // declaration further down is therefore seen by the store and by ClaveDeclaracionTexto.
    vb::Collection registro;
    registro.Add(vb::ToVariant(declarante), kDeclarante);
    registro.Add(vb::ToVariant(representante), kRepresentante);
    registro.Add(vb::ToVariant(declaracion), kDeclaracion);

    const QString strNif = Texto(kDeclarante, QStringLiteral("NIF"), *declarante);
    const int32_t lngEjercicio = Entero(kDeclaracion, QStringLiteral("EJERCICIO"), *declaracion);
    const QString strPeriodo = Texto(kDeclaracion, QStringLiteral("COD_PERIODO"), *declaracion);
    colRectificacionPendiente = vb::Collection::New();

    // Each store stops the line at its first failure: the declaration is undone whole.
    DEKOR_2012_Datos::clsDeclarante objDeclarante;
    // An existing declarant is not changed. An entry is listed and the import goes on with the
    // declaration, so this case is no failure.
    if (!objDeclarante.booExisteNifDecte(strNif)) {
        if (!objDeclarante.booMEM_BAS(registro, true, strIdioma, DEKOR_MAIN::booExistePersona(strNif)))
            return false;
    } else {
        p_colErrores.Add(Mensaje(18, strIdioma) + QStringLiteral(" ") +
                         Texto(kDeclarante, QStringLiteral("NOM"), *declarante));
    }

    // The mark is the NIF, exercise and period written one after the other. It is set for a new
    // and for an existing declaration alike, inside the same savepoint as the rows.
    if (!DKLIB_GIMP::clsGestorMarImpQJ().booMarcar(strNif + QString::number(lngEjercicio) + strPeriodo,
                                                   vb::Establecido(G().objBDEscritura).Dtb))
        return false;

    // A new declaration gets the sequence 1. For one that exists, the number is replaced below by
    // the stored one, and the lines that follow are attached to it.
    lngSecuenciaDeclaracion = 1;
    DEKOR_2012_Datos::clsDeclaracion objDeclaracion;
    if (!objDeclaracion.booExisteDeclaracion(strNif, lngEjercicio, strPeriodo)) {
        Asignar(kDeclaracion, QStringLiteral("SECUENCIA"), qint32(lngSecuenciaDeclaracion), *declaracion);
        if (!objDeclaracion.booMEM_BAS(registro, strNif, lngEjercicio, strPeriodo, lngSecuenciaDeclaracion, true,
                                       strIdioma))
            return false;
        // Remembered only for a declaration created here: it starts without rows, so a key this
        // import has not stored is known to be absent. An existing declaration may hold rows from
        // before, and there the database has to be asked.
        if (!m_booSinMemorias)
            m_ClaveDeclaracionNueva = ClaveDeclaracionTexto(registro);
    } else {
        lngSecuenciaDeclaracion = objDeclaracion.lngSecuencia(registro);
    }

    // Replacing removes the operations of this one declaration. Its rectifications are removed
    // later, by booGuardarRectificacion, when the first of them is stored.
    if (p_booReemplazar &&
        !vb::Establecido(G().objBDEscritura)
             .booEjecutarSQL(QStringLiteral("DELETE FROM [OPERACIONES] WHERE [NIF_DECL] = ? AND [EJER_DECL] = ? AND "
                                            "[PERIODO_DECL] = ? AND [SECUENCIA] = ?"),
                             {strNif, lngEjercicio, strPeriodo, lngSecuenciaDeclaracion}, false, false))
        return false;
    return true;
}

void clsImportador::DescripcionPais(const vb::Collection& p_colPaises, QString& p_strPais, const QString& p_strCodPais)
{
    // The descriptions belong to one list and one language; if either changes they are all
    // forgotten. The list is recognised by its address, not by its contents.
    if (&p_colPaises != m_PaisesDescritos.lista || strIdioma != m_PaisesDescritos.idioma) {
        m_PaisesDescritos.lista = &p_colPaises;
        m_PaisesDescritos.idioma = strIdioma;
        m_PaisesDescritos.descripciones.clear();
    }
    const auto it = m_PaisesDescritos.descripciones.constFind(p_strCodPais);
    if (it != m_PaisesDescritos.descripciones.constEnd()) {
        p_strPais = *it;
        return;
    }
    // A code that could not be described is not remembered and is looked up again the next time.
    // The text then stays as the failed look-up left it.
    if (vb::Establecido(G().objGestorValidar).booRecuperarDescPais(p_colPaises, p_strPais, p_strCodPais, strIdioma))
        m_PaisesDescritos.descripciones.insert(p_strCodPais, p_strPais);
}

void clsImportador::RecordarDeclaracion(const QString& p_strNif, int32_t p_lngEjercicio, const QString& p_strPeriodo)
{
    // The same declaration keeps the flag, so its rectifications are deleted once. Another one
    // clears it and may delete its own.
    if (p_strNif == strNifDeclaracion && p_lngEjercicio == lngEjercicioDeclaracion &&
        p_strPeriodo == strPeriodoDeclaracion)
        return;
    strNifDeclaracion = p_strNif;
    lngEjercicioDeclaracion = p_lngEjercicio;
    strPeriodoDeclaracion = p_strPeriodo;
    booRectificacionesBorradas = false;
}

bool clsImportador::booImportarOperacion(vb::Collection& p_colDatosMac, vb::Collection& p_colErrores)
{
    vb::CollectionPtr declarante, declaracion;
    InstanciasPadre(p_colDatosMac, declarante, declaracion);
    // Noted by the operations too, so that a change of declaration is seen even when no
    // rectification comes between.
    RecordarDeclaracion(TextoValor(kDeclarante, kNif, *declarante), EnteroValor(kDeclaracion, kEjercicio, *declaracion),
                        TextoValor(kDeclaracion, kCodPeriodo, *declaracion));

    const vb::CollectionPtr operacion = colInstancia(kOperacion, p_colDatosMac, kOperacion);
    QString strPais;
    DescripcionPais(Lista(QStringLiteral("PAISES")), strPais, TextoValor(kOperacion, kCodPais, *operacion));
    // The description is written before the record is stored, because the line has only the code.
    // The record shares the instance and so gets the text.
    AsignarPropiedad(kOperacion, kPais, strPais, *operacion);

    vb::Collection registro;
    registro.Add(vb::ToVariant(declarante), kDeclarante);
    registro.Add(vb::ToVariant(declaracion), kDeclaracion);
    registro.Add(vb::ToVariant(operacion), kOperacion);
    // Drops nothing that was still needed: a rectification before this line was stored as soon as
    // its line saw that no rectification followed.
    colRectificacionPendiente = vb::Collection::New();
    DEKOR_2012_Datos::clsOperacion objOperacion;
    QString clave;
    if (!booExisteOperacion(registro, clave)) {
        // Stored as a new row: the replacing form would first delete the row just found absent and
        // look through every operation of the declarant for its counterparty, leaving the same rows.
        if (!objOperacion.booMEM_BAS(registro, registro, true, strIdioma))
            return false;
        // Entered after the store has succeeded. The key is empty when the database gave the
        // answer, and then there is nothing to remember.
        if (!clave.isEmpty())
            m_OperacionesNuevas.insert(clave);
    } else {
        // An operation that exists already is listed with its identifying values and left as
        // stored; the line counts as handled.
        const auto t = [&](const char* p) { return Texto(kOperacion, QString::fromLatin1(p), *operacion); };
        p_colErrores.Add(Mensaje(24, strIdioma) + QStringLiteral(" ") + t("COD_PAIS") + t("NIF_COM") +
                         QStringLiteral(" ") + t("NOM") + QStringLiteral(" ") + t("CLAVE"));
    }
    return true;
}

void clsImportador::OlvidarClaves()
{
    // An empty declaration key also switches the shortcut off: the existence checks go to the
    // database until a declarant line creates a new declaration.
    m_ClaveDeclaracionNueva.clear();
    m_OperacionesNuevas.clear();
    m_RectificacionesNuevas.clear();
}

// Answers from memory whether this import has stored the key: true if it has, false if the row is
// known to be absent, and no value when only the database can tell.
std::optional<bool> clsImportador::Recordada(const vb::Collection& p_Registro, const QString& p_strClave,
                                             PistasClaves& p_Pistas, const QSet<QString>& p_Guardadas)
{
    // Another declaration's line, or a key the collation may equal to another: the remembered keys
    // no longer tell, the database does from then on.
    if (p_strClave.isEmpty() || !booMismaDeclaracion(p_Registro, m_ClaveDeclaracionNueva, p_Pistas)) {
        OlvidarClaves();
        return std::nullopt;
    }
    // A false here is certain only because the declaration was created by this import and every
    // row stored since has a key in the set. A row with a doubtful key ends the memory above,
    // before it could be missing from the set.
    return p_Guardadas.contains(p_strClave);
}

bool clsImportador::booExisteOperacion(const vb::Collection& p_Registro, QString& p_strClave)
{
    // Stays empty unless the memory gave the answer. The caller takes a filled key as leave to
    // remember the row.
    p_strClave.clear();
    if (!m_ClaveDeclaracionNueva.isEmpty()) {
        const QString clave = ClaveOperacionSimple(p_Registro, *m_PistasClaves);
        if (const std::optional<bool> r = Recordada(p_Registro, clave, *m_PistasClaves, m_OperacionesNuevas)) {
            p_strClave = clave;
            return *r;
        }
    }
    return DEKOR_2012_Datos::clsOperacion().booExisteOperacion(p_Registro);
}

bool clsImportador::booExisteRectificacion(const vb::Collection& p_Registro, QString& p_strClave)
{
    p_strClave.clear();
    if (!m_ClaveDeclaracionNueva.isEmpty()) {
        // The lengths are the same for every line and are read once for each import. Their order
        // must be that of the first four texts in ClaveRectificacionSimple, which uses them by
        // place.
        if (m_LongitudesRectificacion[0] < 0) {
            static const char* const kTextos[] = {"COD_PAIS_D", "NIF_COM_D", "CLAVE_D", "COD_PERIODO_D"};
            for (int k = 0; k < 4; ++k)
                m_LongitudesRectificacion[k] = Gestor().lngNumero(kRectificacion, QString::fromLatin1(kTextos[k]));
        }
        const QString clave = ClaveRectificacionSimple(p_Registro, m_LongitudesRectificacion, *m_PistasRectificacion);
        if (const std::optional<bool> r =
                Recordada(p_Registro, clave, *m_PistasRectificacion, m_RectificacionesNuevas)) {
            p_strClave = clave;
            return *r;
        }
    }
    return DEKOR_2012_Datos::clsRectificacion349().booExisteRectificacion(p_Registro);
}

bool clsImportador::booImportarLineaRectificacion(vb::Collection& p_colDatosMac, const QString& p_strObjetoSiguiente,
                                                  bool p_booReemplazar, bool p_booImportable,
                                                  vb::Collection& p_colErrores)
{
    const vb::CollectionPtr linea = colInstancia(kRectificacion, p_colDatosMac, kRectificacion);
    const vb::Currency curBaseD = ImporteValor(kRectificacion, kBaseImpD, *linea);
    if (curBaseD != vb::Currency()) {
        // The waiting rectification is stored before its place is taken. If that fails, the new
        // line is not opened, since the declaration is undone anyway.
        if (colRectificacionPendiente->Count() > 0 &&
            !booAlmacenarPendiente(p_colDatosMac, p_booReemplazar, p_booImportable, p_colErrores))
            return false;
        colRectificacionPendiente = colNuevaInstancia(kRectificacion);
        vb::Collection& p = *colRectificacionPendiente;
        // The quick way writes the type and the values at once. It changes nothing when it returns
        // false, so the two statements below start from an untouched instance.
        if (!booAbrirPendiente(*linea, p)) {
            Asignar(kRectificacion, QStringLiteral("T_RECTIFICACION"), qint32(1), p);
            CopiarValores(*linea, p, ParesApertura(), false, m_FormaAlmacenarApertura.get());
        }
    } else if (colRectificacionPendiente->Count() == 0) {
        // A completing line with nothing to complete: refused, nothing stored.
        p_colErrores.Add(Mensaje(25, strIdioma) + QStringLiteral(" ") +
                         Texto(kRectificacion, QStringLiteral("NOM_D"), *linea));
    } else {
        vb::Collection& p = *colRectificacionPendiente;
        // An entry is listed when the waiting rectification has a rectified base already, or when
        // the two lines differ in exercise or period. The line's values are taken over in these
        // cases too.
        if (Importe(kRectificacion, QStringLiteral("BASE_IMP_R"), p) != vb::Currency() ||
            Entero(kRectificacion, QStringLiteral("EJERCICIO_D"), p) !=
                Entero(kRectificacion, QStringLiteral("EJERCICIO_D"), *linea) ||
            Texto(kRectificacion, QStringLiteral("COD_PERIODO_D"), p) !=
                Texto(kRectificacion, QStringLiteral("COD_PERIODO_D"), *linea))
            p_colErrores.Add(Mensaje(25, strIdioma) + QStringLiteral(" ") +
                             Texto(kRectificacion, QStringLiteral("NOM_D"), *linea));
        // 2 marks a rectification completed by a second line, where the opening set 1.
        Asignar(kRectificacion, QStringLiteral("T_RECTIFICACION"), qint32(2), p);
        CopiarValores(*linea, p, ParesCompletar(), false, m_FormaAlmacenarCompletar.get());
    }
    // The next line decides. Before another rectification line this one may still be completed;
    // before anything else, or at the end of the file, it is complete and is stored while its
    // declaration is the current one.
    if (p_strObjetoSiguiente != kRectificacion && colRectificacionPendiente->Count() > 0)
        return booAlmacenarPendiente(p_colDatosMac, p_booReemplazar, p_booImportable, p_colErrores);
    return true;
}

bool clsImportador::booAlmacenarPendiente(vb::Collection& p_colDatosMac, bool p_booReemplazar, bool p_booImportable,
                                          vb::Collection& p_colErrores)
{
    // The texts go in first, because the store takes the pending instance as it is. It is emptied
    // afterwards whether or not it was stored, so it cannot be stored twice.
    booCompletarDatosRectificacion();
    const bool guardada = booImportarRectificacion(p_colDatosMac, p_booReemplazar, p_booImportable, p_colErrores);
    colRectificacionPendiente = vb::Collection::New();
    return guardada;
}

bool clsImportador::booImportarRectificacion(vb::Collection& p_colDatosMac, bool p_booReemplazar,
                                             bool p_booImportable, vb::Collection& p_colErrores)
{
    Q_UNUSED(p_booImportable);
    const QString titulo = QStringLiteral("Importación de datos de rectificación");
    bool booError = false, booGuardada = true;
    std::optional<DEKOR_2012_Datos::clsOperador::Memoria::Ambito> operadores;
    if (m_Operadores)
        operadores.emplace(*m_Operadores);
    Paso(titulo, booError, [&] { booGuardada = booGuardarRectificacion(p_colDatosMac, p_booReemplazar, p_colErrores); });
    booDatosDeclarados = true;
    // Both signs are needed: booError for an exception inside the step and booGuardada for a store
    // that returned false.
    return !booError && booGuardada;
}

bool clsImportador::booGuardarRectificacion(vb::Collection& p_colDatosMac, bool p_booReemplazar,
                                            vb::Collection& p_colErrores)
{
    vb::CollectionPtr declarante, declaracion;
    InstanciasPadre(p_colDatosMac, declarante, declaracion);
    vb::Collection registro;
    registro.Add(vb::ToVariant(declarante), kDeclarante);
    registro.Add(vb::ToVariant(declaracion), kDeclaracion);
    // Shares the pending instance, so the record must be used before booAlmacenarPendiente
    // replaces it.
    registro.Add(vb::ToVariant(colRectificacionPendiente), kRectificacion);

    const QString strNif = TextoValor(kDeclarante, kNif, *declarante);
    const int32_t lngEjercicio = EnteroValor(kDeclaracion, kEjercicio, *declaracion);
    const QString strPeriodo = TextoValor(kDeclaracion, kCodPeriodo, *declaracion);
    // Must come before the test below: for a new declaration it clears the flag that tells whether
    // the old rectifications are deleted.
    RecordarDeclaracion(strNif, lngEjercicio, strPeriodo);
    // The first rectification of a declaration being replaced deletes the stored ones, and those
    // after it skip this. Without the flag each would delete the one stored just before it. The
    // flag is set only after the deletion has succeeded.
    if (!booRectificacionesBorradas && p_booReemplazar) {
        if (!vb::Establecido(G().objBDEscritura)
                 .booEjecutarSQL(QStringLiteral("DELETE FROM [RECTIFICACIONES] WHERE [NIF_DECL] = ? AND "
                                                "[EJER_DECL] = ? AND [PERIODO_DECL] = ? AND [SECUENCIA] = ?"),
                                 {strNif, lngEjercicio, strPeriodo, lngSecuenciaDeclaracion}, false, false))
            return false;
        // The declaration has no rectification left: none stored by the import either.
        m_RectificacionesNuevas.clear();
        booRectificacionesBorradas = true;
    }

    DEKOR_2012_Datos::clsRectificacion349 objRectificacion;
    QString clave;
    if (!booExisteRectificacion(registro, clave)) {
        // As for an operation.
        if (!objRectificacion.booMEM_BAS(registro, registro, true, strIdioma))
            return false;
        if (!clave.isEmpty())
            m_RectificacionesNuevas.insert(clave);
    } else {
        // An existing rectification is listed and left as it is; this counts as success.
        p_colErrores.Add(Mensaje(26, strIdioma) + QStringLiteral(" ") +
                         Texto(kRectificacion, QStringLiteral("NOM_D"), *colRectificacionPendiente));
    }
    return true;
}

// ---- Shared procedures ------------------------------------------------------------------------------

bool clsImportador::booDarFormatoDeclarante(vb::Collection& p_colDeclarante)
{
    bool booError = false;
    Paso(QStringLiteral("Dar Formato Declarante"), booError, [&] {
        // Works out who the contact is. If the contact's name is the declarant's, the type is "D"
        // and the contact's telephone also becomes TEL. If it is the presenter's, the type is "P"
        // and the telephone is the presenter's. Any other contact leaves the type and TEL empty.
        const QString nomContacto = Texto(kDeclarante, QStringLiteral("NOM_CONTACTO"), p_colDeclarante);
        QString telContacto = Texto(kDeclarante, QStringLiteral("TEL_CONTACTO"), p_colDeclarante);
        const QString nom = Texto(kDeclarante, QStringLiteral("NOM"), p_colDeclarante);
        QString tipo, tel;
        // Only a contact that is named can be the declarant or the presenter.
        if (!nomContacto.isEmpty() && nomContacto == nom) {
            tipo = QStringLiteral("D");
            tel = telContacto;
        } else if (!nomContacto.isEmpty()) {
            vb::Collection filas;
            vb::Establecido(G().objBDEscritura)
                .booRecuperarDatosSQL(QStringLiteral("SELECT NOM_CONTACTO, TEL_CONTACTO FROM PRESENTADORES"), filas);
            QString nomPresentador, telPresentador;
            // Without a presenter the names stay empty and cannot match, because the contact's
            // name is known not to be empty here. Only the first row is used.
            if (filas.Count() > 0) {
                const vb::CollectionPtr fila = filas.ItemCollection(1);
                nomPresentador = fila->ItemText(1);
                telPresentador = fila->ItemText(2);
            }
            if (nomContacto == nomPresentador) {
                tipo = QStringLiteral("P");
                telContacto = telPresentador;
            }
        }
        // The three properties are written in every case, so a type or telephone that the line
        // carried does not survive when no one matches.
        Asignar(kDeclarante, QStringLiteral("TIPO_CON"), tipo, p_colDeclarante);
        Asignar(kDeclarante, QStringLiteral("TEL"), tel, p_colDeclarante);
        Asignar(kDeclarante, QStringLiteral("TEL_CONTACTO"), telContacto, p_colDeclarante);
    });
    return !booError;
}

bool clsImportador::booActualizarMarcaError(const QString& p_strObjeto, vb::Collection& p_colObjeto,
                                            vb::Collection& p_colDatosMac, const QString& p_strMarca)
{
    // The other entities carry no mark: false says so, while true does not tell whether both steps
    // below succeeded.
    if (p_strObjeto != kOperacion && p_strObjeto != kRectificacion)
        return false;
    const QString titulo = QStringLiteral("Actualizar Marca Error");
    bool booError = false;
    Paso(titulo, booError, [&] { Asignar(p_strObjeto, QStringLiteral("MARCA"), p_strMarca, p_colObjeto); });
    Paso(titulo, booError, [&] {
        const vb::CollectionPtr valores = p_colDatosMac.ItemCollection(p_strObjeto);
        if (!valores)
            vb::Raise(vb::errTypeMismatch);
        // The value is also kept with the line's data, under its key, because the instance is
        // local to the validation.
        valores->Add(p_strMarca, QStringLiteral("K_49"));
    });
    return true;
}

const QList<clsImportador::Propiedad>& clsImportador::Propiedades(const QString& p_strObjeto)
{
    // The definition of an object is read once and kept, since asking the manager for each
    // property of each line would repeat the same answers.
    auto it = m_Propiedades.constFind(p_strObjeto);
    if (it != m_Propiedades.constEnd())
        return *it;
    const DKDOC_GOBJ::clsgestorObjetos& gestor = Gestor();
    vb::Collection nombres;
    gestor.ObtenerListaPropiedades(p_strObjeto, nombres);
    QList<Propiedad> propiedades;
    for (int i = 1; i <= nombres.Count(); ++i) {
        Propiedad p;
        p.strNombre = nombres.ItemText(i);
        p.strTag = gestor.strTag(p_strObjeto, p.strNombre);
        // The number of the property gives the key of its value in the line's data: 7 gives "K_7".
        p.strClave = QStringLiteral("K_") + QString::number(gestor.lngContador(p_strObjeto, p.strNombre));
        p.strTipoMemoria = gestor.strTipoMemoria(p_strObjeto, p.strNombre);
        // Amounts with the tag CENT become 'E' and the others 'C', which LeerValoresMAC converts
        // differently. A memory type not listed here gets no letter, and such a property is not
        // read from the line.
        if (p.strTipoMemoria == QLatin1String("CUR"))
            p.chrTipo = p.strTag == QLatin1String("CENT") ? 'E' : 'C';
        else if (p.strTipoMemoria == QLatin1String("STR"))
            p.chrTipo = 'S';
        else if (p.strTipoMemoria == QLatin1String("LNG"))
            p.chrTipo = 'L';
        // For a rectification the tag also names a side and a key: "RD_07" gives side D and the
        // key "K_07", and "RR_07" gives side R and the same key. Which of the two is filled
        // depends on booDatosDeclarados.
        const QString prefijo = p.strTag.left(3);
        if (prefijo == QLatin1String("RD_") || prefijo == QLatin1String("RR_")) {
            p.chrLado = prefijo == QLatin1String("RD_") ? 'D' : 'R';
            p.strClaveTag = QStringLiteral("K_") + p.strTag.right(2);
        }
        propiedades << p;
    }
    m_PropiedadesLeidas = nullptr; // the table may move its entries
    return *m_Propiedades.insert(p_strObjeto, propiedades);
}

const clsImportador::Propiedad* clsImportador::PropiedadLeida(const QString& p_strObjeto,
                                                              const QString& p_strPropiedad) const
{
    // The object asked for last is kept, as calls for one object tend to follow each other. An
    // object not read yet gives null; nothing is loaded here, and the callers then go through the
    // manager.
    if (!m_PropiedadesLeidas || p_strObjeto != m_strObjetoLeido) {
        const auto it = m_Propiedades.constFind(p_strObjeto);
        if (it == m_Propiedades.constEnd())
            return nullptr;
        m_strObjetoLeido = p_strObjeto;
        m_PropiedadesLeidas = &*it;
    }
    // The name must match in exact spelling. One that does not gives null, which leads to the
    // slower way and not to an error.
    for (const Propiedad& p : *m_PropiedadesLeidas)
        if (p.strNombre == p_strPropiedad)
            return &p;
    return nullptr;
}

int clsImportador::PosicionValor(const Propiedad& p_Propiedad, const vb::Collection& p_obj)
{
    // The property carries its own hint, so properties read in turn do not disturb each other's
    // positions.
    return p_obj.IndexOf(p_Propiedad.strNombre, p_Propiedad.intPosicion);
}

QString clsImportador::TextoValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                  const vb::Collection& p_obj) const
{
    const Propiedad* p = PropiedadLeida(p_strObjeto, p_strPropiedad);
    // Read in place only if the property is known to be a text and the instance holds it. In all
    // other cases the object manager answers, with its own treatment of what is missing.
    if (p && p->chrTipo == 'S')
        if (const int i = PosicionValor(*p, p_obj))
            return p_obj.Item(i).toString();
    return Texto(p_strObjeto, p_strPropiedad, p_obj);
}

int32_t clsImportador::EnteroValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                   const vb::Collection& p_obj) const
{
    const Propiedad* p = PropiedadLeida(p_strObjeto, p_strPropiedad);
    // The value itself must also be a whole number: one held as another type is left to the
    // manager.
    if (p && p->chrTipo == 'L')
        if (const int i = PosicionValor(*p, p_obj); i && p_obj.Item(i).typeId() == QMetaType::Int)
            return p_obj.Item(i).toInt();
    return Entero(p_strObjeto, p_strPropiedad, p_obj);
}

vb::Currency clsImportador::ImporteValor(const QString& p_strObjeto, const QString& p_strPropiedad,
                                         const vb::Collection& p_obj) const
{
    const Propiedad* p = PropiedadLeida(p_strObjeto, p_strPropiedad);
    if (p && (p->chrTipo == 'E' || p->chrTipo == 'C'))
        if (const int i = PosicionValor(*p, p_obj))
            return p_obj.Item(i).value<vb::Currency>();
    return Importe(p_strObjeto, p_strPropiedad, p_obj);
}

void clsImportador::AsignarPropiedad(const QString& p_strObjeto, const QString& p_strPropiedad,
                                     const QVariant& p_valor, vb::Collection& p_obj) const
{
    const Propiedad* p = PropiedadLeida(p_strObjeto, p_strPropiedad);
    // The type is tested first, because MoveToEnd writes the value without asking the manager. The
    // property ends up last, as it does when the manager removes and adds it. If this cannot be
    // done, the manager writes the value.
    if (p && booDelTipo(p_valor, p->chrTipo) && p_obj.MoveToEnd(p_strPropiedad, QVariant(p_valor)))
        return;
    Asignar(p_strObjeto, p_strPropiedad, p_valor, p_obj);
}

void clsImportador::CopiarValores(const vb::Collection& p_colOrigen, vb::Collection& p_colDestino,
                                  const QList<std::pair<QString, QString>>& p_Pares, bool p_booNueva,
                                  FormaEscrita* p_Forma)
{
    const vb::CollectionPtr plantilla = p_booNueva ? m_Plantillas.value(kRectificacion) : nullptr;
    // The prepared form may be used if the caller declares the instance new, the template is known
    // to hold every property in order, and the sizes agree.
    const bool nueva = plantilla && m_PlantillasCompletas.contains(kRectificacion) &&
                       p_colDestino.Count() == plantilla->Count();
    // The values are collected first and nothing is written in this loop. If one pair cannot be
    // written directly, all of them can still go through the manager from the start, without a
    // half-made copy.
    QList<vb::Collection::Entry> valores;
    valores.reserve(p_Pares.size());
    for (const auto& [desde, hacia] : p_Pares) {
        const Propiedad* d = PropiedadLeida(kRectificacion, desde);
        const Propiedad* h = PropiedadLeida(kRectificacion, hacia);
        const int i = d ? PosicionValor(*d, p_colOrigen) : 0;
        // A new instance made from the manager's, which holds every property, holds the destination.
        if (!d || !h || d->chrTipo == 0 || i == 0 ||
            !(nueva || p_colDestino.IndexOf(h->strNombre, h->intPosicionDestino)) ||
            !booDelTipo(p_colOrigen.Item(i), h->chrTipo)) {
            // A value the manager would refuse or not find: each copy goes through it and its boxes.
            for (const auto& par : p_Pares)
                Copiar(p_colOrigen, par.first, p_colDestino, par.second);
            return;
        }
        valores.append({hacia, p_colOrigen.Item(i)});
    }
    if (nueva) {
        // One form for each list of pairs, found by the address of the list. It is the template
        // after the values have been written, so only the values at its end differ from one line
        // to the next.
        vb::CollectionPtr& forma = m_FormasCopia[&p_Pares];
        if (!forma) {
            forma = vb::Collection::New();
            *forma = *plantilla;
            EscribirAlFinal(*forma, valores);
        }
        // The values written last stand at the end in their order (every destination named once).
        const int primera = forma->Count() - int(valores.size());
        // Confirms that the place of each value is the expected one before writing by position.
        // With 30 items and 12 values, primera is 18 and the values are items 19 to 30. If the
        // keys are not in that order, the ordinary write below is used.
        bool enOrden = primera >= 0;
        for (qsizetype j = 0; enOrden && j < valores.size(); ++j)
            enOrden = forma->Entries()[primera + j].key == valores[j].key;
        if (enOrden) {
            // Replaces the whole instance. Nothing is lost, as a new one has only the template's
            // values. The form carries the values of an earlier line, and the loop overwrites
            // every one of them.
            p_colDestino = *forma;
            for (qsizetype j = 0; j < valores.size(); ++j)
                p_colDestino.SetItem(primera + int(j) + 1, valores[j].value);
            return;
        }
    }
    EscribirAlFinal(p_colDestino, valores, p_Forma ? p_Forma : m_FormaCompletarLinea.get());
}

bool clsImportador::booAbrirPendiente(const vb::Collection& p_colLinea, vb::Collection& p_colPendiente)
{
    static const QString kTipoRectificacion = QStringLiteral("T_RECTIFICACION");
    const vb::CollectionPtr plantilla = m_Plantillas.value(kRectificacion);
    // Each refusal in this method comes before p_colPendiente is touched, so the caller can go on
    // with the ordinary way.
    if (!plantilla || !m_PlantillasCompletas.contains(kRectificacion) || p_colPendiente.Count() != plantilla->Count())
        return false;
    const Propiedad* tipo = PropiedadLeida(kRectificacion, kTipoRectificacion);
    if (!tipo || tipo->chrTipo != 'L')
        return false;
    const QList<std::pair<QString, QString>>& pares = ParesApertura();
    QList<vb::Collection::Entry> valores;
    valores.reserve(pares.size() + 1);
    // The type comes first and the pairs after it, the order in which the ordinary way writes
    // them, so both leave the same layout: 13 values, one for the type and 12 for the pairs.
    valores.append({kTipoRectificacion, qint32(1)});
    for (const auto& [desde, hacia] : pares) {
        const Propiedad* d = PropiedadLeida(kRectificacion, desde);
        const Propiedad* h = PropiedadLeida(kRectificacion, hacia);
        const int i = d ? PosicionValor(*d, p_colLinea) : 0;
        if (!d || !h || d->chrTipo == 0 || i == 0 || !booDelTipo(p_colLinea.Item(i), h->chrTipo))
            return false;
        valores.append({hacia, p_colLinea.Item(i)});
    }
    // Made with the values of the first line that gets here and used again for the later ones,
    // whose values replace them.
    if (!m_FormaApertura) {
        m_FormaApertura = vb::Collection::New();
        *m_FormaApertura = *plantilla;
        EscribirAlFinal(*m_FormaApertura, valores);
    }
    // The values written stand at the end in their order (every property named once).
    const int primera = m_FormaApertura->Count() - int(valores.size());
    if (primera < 0)
        return false;
    for (qsizetype j = 0; j < valores.size(); ++j)
        if (m_FormaApertura->Entries()[primera + j].key != valores[j].key)
            return false;
    // Copying the form and writing 13 values by position avoids looking up a key for each
    // property. SetItem counts from 1, hence the + 1.
    p_colPendiente = *m_FormaApertura;
    for (qsizetype j = 0; j < valores.size(); ++j)
        p_colPendiente.SetItem(primera + int(j) + 1, valores[j].value);
    return true;
}

void clsImportador::LeerValoresMAC(const vb::Collection& p_colMAC, const QString& p_strObjeto,
                                   const QList<Propiedad>& p_Propiedades, vb::Collection* p_colObjeto,
                                   QList<Leido>& p_Leidos, bool& p_booError)
{
    // Each property is a step of its own, as Paso makes it, under one handler.
    const vb::Componente componente;
    const vb::ErrorHandler manejador(QStringLiteral("Obtener Objeto desde MAC"));
    p_Leidos.reserve(p_Propiedades.size());
    for (qsizetype k = 0; k < p_Propiedades.size(); ++k) {
        const Propiedad& p = p_Propiedades[k];
        // A property that fails sets p_booError and shows its box, and the reading goes on with
        // the next one. Its value is simply not among those read.
        const bool paso = vb::Trap(componente, manejador, [&] {
            const QString* clave = &p.strClave;
            // A property with a side is read under its tag's key if its side is the one being
            // filled. While booDatosDeclarados is true, a D property uses its key and an R
            // property gets the key that stands for none; when it is false, it is the other way
            // round.
            if (p.chrLado != 0)
                clave = (p.chrLado == 'D') == booDatosDeclarados ? &p.strClaveTag : &kClaveNinguna;
            // Keys are unique without regard to case: the key spelt exactly where it was last found is
            // the one the look-up would find.
            const QList<vb::Collection::Entry>& entradas = p_colMAC.Entries();
            // The remembered place is checked by its key before it is used, so a line with another
            // layout is still read correctly: the look-up then finds the place and remembers it.
            int i = 0;
            if (p.intPosicionMAC < entradas.size() && entradas[p.intPosicionMAC].key == *clave)
                i = int(p.intPosicionMAC) + 1;
            else if ((i = p_colMAC.IndexOf(*clave)) != 0)
                p.intPosicionMAC = i - 1;
            // A key the line lacks is no error. The property is left out and the instance keeps
            // its initial value.
            if (i == 0)
                return;
            if (p.chrTipo == 0)
                return;
            const QString texto = p_colMAC.Item(i).toString();
            // The value gets exactly the type that booDelTipo expects for the letter, which allows
            // it to be written later without the manager. Control characters are replaced before
            // the trimming: a tab at the end becomes "?" and stays, instead of vanishing as a
            // space would.
            QVariant valor;
            if (p.chrTipo == 'E')
                valor = QVariant::fromValue(VUV_FOR::curFic_VAL(texto, kEuros));
            else if (p.chrTipo == 'C')
                valor = QVariant::fromValue(VUV_FOR::curFic_VAL(texto, QString()));
            else if (p.chrTipo == 'S')
                valor = booConControles(texto) ? SinControles(texto).trimmed() : texto.trimmed();
            else
                valor = qint32(VUV_FOR::lngBAS_VAL(texto));
            // With a null p_colObjeto this test is skipped: colInstancia passes null once it knows
            // that the template holds every property.
            if (p_colObjeto && !p_colObjeto->Contains(p.strNombre)) {
                Gestor().AsignarValor(p_strObjeto, p.strNombre, valor, *p_colObjeto);
                return;
            }
            p_Leidos.append({k, std::move(valor)});
        });
        if (!paso)
            p_booError = true;
    }
}

bool clsImportador::booObtenerObjetoDesdeMAC(const vb::Collection& p_colMAC, vb::Collection& p_colObjeto,
                                             const QString& p_strObjeto)
{
    const QString titulo = QStringLiteral("Obtener Objeto desde MAC");
    bool booError = false;
    const QList<Propiedad>* propiedades = nullptr;
    Paso(titulo, booError, [&] { propiedades = &Propiedades(p_strObjeto); });
    // Without the definition no value can be assigned, so the instance is left as it was.
    if (!propiedades)
        return false;
    // Each value is of the property's memory type, so the manager would accept it: it is written as
    // the manager writes it (removed and added again under its name), all at once at the end, without
    // asking the definition again. A property the instance lacks goes to the manager for its box.
    QList<Leido> leidos;
    LeerValoresMAC(p_colMAC, p_strObjeto, *propiedades, &p_colObjeto, leidos, booError);
    QList<vb::Collection::Entry> valores;
    valores.reserve(leidos.size());
    // The values keep the order of the property list, and that is the order in which they stand at
    // the end of the instance.
    for (Leido& l : leidos)
        valores.append({(*propiedades)[l.intPropiedad].strNombre, std::move(l.valor)});
    EscribirAlFinal(p_colObjeto, valores);
    return !booError;
}

void clsImportador::InstanciasPadre(const vb::Collection& p_colDatosMac, vb::CollectionPtr& p_Declarante,
                                    vb::CollectionPtr& p_Declaracion)
{
    const vb::CollectionPtr padre = p_colDatosMac.ItemCollection(kDeclarante);
    // The two instances are used again while the lines carry the same parent collection, by
    // identity, and the sequence is unchanged. The sequence has to be tested too, since it is
    // written into the declaration.
    if (!padre || padre != m_colPadreMac || m_lngSecuenciaPadre != lngSecuenciaDeclaracion) {
        // Cleared before the instances are built and set again after. If one of them raises, the
        // next line finds no remembered parent and builds both anew, instead of using a half-made
        // pair.
        m_colPadreMac.reset();
        m_Declarante = colInstancia(kDeclarante, p_colDatosMac, kDeclarante);
        m_Declaracion = colInstancia(kDeclaracion, p_colDatosMac, kDeclarante);
        Asignar(kDeclaracion, QStringLiteral("SECUENCIA"), qint32(lngSecuenciaDeclaracion), *m_Declaracion);
        m_colPadreMac = padre;
        m_lngSecuenciaPadre = lngSecuenciaDeclaracion;
    }
    // The callers get the shared instances, not copies: a change made to them is seen by all later
    // lines of the same parent.
    p_Declarante = m_Declarante;
    p_Declaracion = m_Declaracion;
}

// The initial instance of an object, asked for once. A null answer is remembered as well, and the
// callers then create the instance through the manager. The template is shared and must be copied,
// not changed.
vb::CollectionPtr clsImportador::Plantilla(const QString& p_strObjeto)
{
    const DKDOC_GOBJ::clsgestorObjetos& gestor = Gestor();
    auto it = m_Plantillas.constFind(p_strObjeto);
    if (it == m_Plantillas.constEnd())
        it = m_Plantillas.insert(p_strObjeto, gestor.PlantillaObjeto(p_strObjeto));
    return *it;
}

void clsImportador::CrearInstancia(const QString& p_strObjeto, vb::Collection& p_colObjeto)
{
    // Copies the contents, so writing into the new instance leaves the template alone.
    if (const vb::CollectionPtr plantilla = Plantilla(p_strObjeto))
        p_colObjeto = *plantilla;
    else
        Gestor().booCrearObjeto(p_strObjeto, p_colObjeto);
}

vb::CollectionPtr clsImportador::colNuevaInstancia(const QString& p_strObjeto)
{
    const vb::CollectionPtr instancia = vb::Collection::New();
    CrearInstancia(p_strObjeto, *instancia);
    return instancia;
}

vb::CollectionPtr clsImportador::colInstancia(const QString& p_strObjeto, const vb::Collection& p_colDatosMac,
                                              const QString& p_strEntidad)
{
    const vb::CollectionPtr instancia = vb::Collection::New();
    const vb::CollectionPtr plantilla = Plantilla(p_strObjeto);
    if (!plantilla)
        Gestor().booCrearObjeto(p_strObjeto, *instancia);
    const vb::CollectionPtr valores = p_colDatosMac.ItemCollection(p_strEntidad);
    // Data without the entity's values raise a type mismatch, which the step of the caller
    // reports.
    if (!valores)
        vb::Raise(vb::errTypeMismatch);
    if (!plantilla) {
        booObtenerObjetoDesdeMAC(*valores, *instancia, p_strObjeto);
        return instancia;
    }
    // The manager's new instance holds every property, in the order of the property list: the
    // values read go into the form of the instance that writing them leaves (those properties moved
    // to the end in order), made once for each set of properties read.
    bool booError = false;
    const QList<Propiedad>* propiedades = nullptr;
    Paso(QStringLiteral("Obtener Objeto desde MAC"), booError, [&] { propiedades = &Propiedades(p_strObjeto); });
    if (!propiedades) {
        *instancia = *plantilla;
        return instancia;
    }
    // At most 64 properties, because the set of those read is kept as the bits of one 64-bit
    // number. The template must also name the same properties in the same order, since the places
    // of the list are used for it below.
    bool mismaForma = propiedades->size() == plantilla->Count() && propiedades->size() <= 64;
    for (qsizetype k = 0; mismaForma && k < propiedades->size(); ++k)
        mismaForma = plantilla->Entries()[k].key == (*propiedades)[k].strNombre;
    // Noted for CopiarValores and booAbrirPendiente, which use their prepared forms only for an
    // object listed here.
    if (mismaForma)
        m_PlantillasCompletas.insert(p_strObjeto);
    // The ordinary way: a copy of the template, then each value written by name.
    if (!mismaForma) {
        *instancia = *plantilla;
        booObtenerObjetoDesdeMAC(*valores, *instancia, p_strObjeto);
        return instancia;
    }
    QList<Leido> leidos;
    LeerValoresMAC(*valores, p_strObjeto, *propiedades, nullptr, leidos, booError);
    quint64 leidas = 0;
    // One bit for each property read: the places 0, 2 and 5 give 1 + 4 + 32 = 37. Two lines with
    // the same number have read the same properties and can use the same form.
    for (const Leido& l : leidos)
        leidas |= quint64(1) << l.intPropiedad;
    vb::CollectionPtr& forma = m_Formas[{p_strObjeto, leidas}];
    if (!forma) {
        forma = vb::Collection::New();
        *forma = *plantilla;
        QList<vb::Collection::Entry> valoresForma;
        for (const Leido& l : leidos)
            valoresForma.append({(*propiedades)[l.intPropiedad].strNombre, l.valor});
        // The values written here only give the form its layout; each instance gets its own below.
        EscribirAlFinal(*forma, valoresForma);
    }
    *instancia = *forma;
    // The values read stand at the end: with 10 properties and 3 read, primera is 7 and they are
    // items 8, 9 and 10. All three are replaced, so no value of the line that made the form
    // remains.
    const int primera = instancia->Count() - int(leidos.size());
    for (qsizetype j = 0; j < leidos.size(); ++j)
        instancia->SetItem(primera + int(j) + 1, leidos[j].valor);
    return instancia;
}

// ---- The transaction of one declaration -------------------------------------------------------------

void clsImportador::AbrirTransaccion()
{
    // A savepoint that is open belongs to the current declaration, and its lines go on under it.
    if (!m_strSavepoint.isEmpty())
        return;
    const dao::DatabasePtr& dtb = vb::Establecido(G().objBDEscritura).Dtb;
    if (!dtb)
        vb::Raise(vb::errObjectNotSet);
    // The name is stored only when the call returns, so a failure leaves the state closed. The
    // database is kept next to it, because the release and the rollback must go to the one where
    // the savepoint was opened, even if the global object changes.
    m_strSavepoint = dtb->BeginWriteSavepoint();
    m_DtbTransaccion = dtb;
}

void clsImportador::ConfirmarTransaccion()
{
    if (m_strSavepoint.isEmpty())
        return;
    // With the database gone or closed there is nothing left to release, so the state is just
    // cleared and no failure is reported.
    if (!m_DtbTransaccion || !m_DtbTransaccion->IsOpen()) {
        m_strSavepoint.clear();
        m_DtbTransaccion.reset();
        return;
    }
    try {
        m_DtbTransaccion->ReleaseSavepoint(m_strSavepoint);
    } catch (const std::exception&) {
        // A savepoint that cannot be released is rolled back, so none of the rows remain; the
        // exception then goes on to tell the caller that the declaration failed.
        DeshacerTransaccion();
        throw;
    }
    m_strSavepoint.clear();
    m_DtbTransaccion.reset();
}

void clsImportador::DeshacerTransaccion()
{
    if (m_strSavepoint.isEmpty())
        return;
    // The members are emptied before the rollback is tried. Whatever it does, the state is closed,
    // a second call does nothing, and the next declaration can open its own savepoint.
    const QString nombre = m_strSavepoint;
    const dao::DatabasePtr dtb = m_DtbTransaccion;
    m_strSavepoint.clear();
    m_DtbTransaccion.reset();
    try {
        if (dtb && dtb->IsOpen())
            dtb->RollbackSavepoint(nombre);
    } catch (const std::exception&) {
        // A transaction the failure ended already has nothing to undo.
    }
}

void clsImportador::FallarDeclaracion(vb::Collection& p_colErrores, const LineaGuardada* p_Linea)
{
    // The rollback comes first; the rest then brings the entries and the memory into line with
    // what the database holds.
    DeshacerTransaccion();
    // The lines stored earlier in the declaration are listed too, because their rows have just
    // been undone.
    for (const LineaGuardada& l : std::as_const(m_LineasDeclaracion))
        p_colErrores.Add(TextoNoGuardada(l));
    // Null when the failing line has an entry already or when the failure came from the release.
    if (p_Linea)
        p_colErrores.Add(TextoNoGuardada(*p_Linea));
    m_LineasDeclaracion.clear();
    m_booDeclaracionFallida = true;
    // What the import remembered of the declaration's rows is gone with them.
    OlvidarClaves();
    // With no NIF remembered, a later line counts as a new declaration. The flag below goes too,
    // since a deletion of old rectifications was undone with the rest.
    strNifDeclaracion.clear();
    booRectificacionesBorradas = false;
    colRectificacionPendiente = vb::Collection::New();
    m_colPadreMac.reset();
    // The memory may know operators whose rows were rolled back, so an empty one takes its place.
    // It is made only if the import had one.
    if (m_Operadores)
        m_Operadores = std::make_unique<DEKOR_2012_Datos::clsOperador::Memoria>();
}

QString clsImportador::TextoNoGuardada(const LineaGuardada& p_Linea)
{
    // The general text is enough by itself. The names are added piece by piece, and a failure on
    // the way leaves the text with what it has so far.
    QString texto = Mensaje(30, strIdioma);
    if (!p_Linea.valores)
        return texto;
    try {
        // The line's instance, made from its values as when it was stored.
        vb::Collection datos;
        // colInstancia looks for the values under the entity's name, so the line's values are
        // wrapped in a collection of that form. The instance made here serves only to read the
        // names.
        datos.Add(vb::ToVariant(p_Linea.valores), p_Linea.strEntidad);
        const vb::CollectionPtr instancia = colInstancia(p_Linea.strEntidad, datos, p_Linea.strEntidad);
        const vb::Collection& i = *instancia;
        const auto t = [&](const char* p) { return Texto(p_Linea.strEntidad, QString::fromLatin1(p), i); };
        if (p_Linea.strEntidad == kDeclarante)
            texto += QStringLiteral(" ") + t("NOM");
        else if (p_Linea.strEntidad == kOperacion)
            texto += QStringLiteral(" ") + t("COD_PAIS") + t("NIF_COM") + QStringLiteral(" ") + t("NOM") +
                     QStringLiteral(" ") + t("CLAVE");
        else if (p_Linea.strEntidad == kRectificacion)
            texto += QStringLiteral(" ") + t("NOM_D");
    } catch (const std::exception&) {
        // The line is listed without its names.
    }
    return texto;
}

} // namespace DEKOR_2012_Presentacion
