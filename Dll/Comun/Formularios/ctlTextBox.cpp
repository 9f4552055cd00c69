#include "Comun/Formularios/ctlTextBox.h"

#include "Comun/VUV_FOR.h"
#include "forms/Object.h"
#include "vb/Conversions.h"
#include "vb/RuntimeError.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace Comun_Formularios {

namespace {

constexpr qint64 kAzul = 0xFF0000;
constexpr qint64 kBlanco = 0xFFFFFF;
constexpr qint64 kNegro = 0;

bool EsFormato(const QString& p_strFormato)
{
    static const QStringList formatos = {QStringLiteral("TEXTO"),  QStringLiteral("NUMERO"),
                                         QStringLiteral("IMPORTE"), QStringLiteral("CODIGO"),
                                         QStringLiteral("FECHA"),  QStringLiteral("HORA")};
    return formatos.contains(p_strFormato);
}

// A failing statement of the control's handlers is passed over.
void Silencio(const std::function<void()>& p_Paso)
{
    try {
        p_Paso();
    } catch (const vb::RuntimeError&) {
    }
}

// A background holds in every state; a text colour while the box is enabled (disabled, it greys).
void PonerColor(QLineEdit* p_txt, QPalette::ColorRole p_Rol, qint64 p_lngColor)
{
    QPalette pal = p_txt->palette();
    if (p_Rol == QPalette::Text)
        forms::SetTextColor(pal, p_Rol, forms::ColorFromVB(p_lngColor));
    else
        pal.setColor(p_Rol, forms::ColorFromVB(p_lngColor));
    p_txt->setPalette(pal);
}

// A vowel with an accent or diaeresis folded to its plain vowel of the same case (the host subset
// has no accents), so that a name is never shortened nor gains a capital; 0 for any other character.
char16_t chrVocalPlegada(int p_intCaracter)
{
    static constexpr struct {
        char16_t desde, hasta, vocal;
    } kVocales[] = {
        {0xC0, 0xC5, u'A'}, {0xE0, 0xE5, u'a'}, {0xC8, 0xCB, u'E'}, {0xE8, 0xEB, u'e'}, {0xCC, 0xCF, u'I'},
        {0xEC, 0xEF, u'i'}, {0xD2, 0xD6, u'O'}, {0xF2, 0xF6, u'o'}, {0xD9, 0xDC, u'U'}, {0xF9, 0xFC, u'u'},
    };
    for (const auto& v : kVocales)
        if (p_intCaracter >= v.desde && p_intCaracter <= v.hasta)
            return v.vocal;
    return 0;
}

} // namespace

// Asks the box about every edit of its inner line; an edit that no filtered key made keeps only what
// the key filter accepts.
class ctlTextBoxValidator : public QValidator {
public:
    ctlTextBoxValidator(ctlTextBox* p_Box, QObject* p_Parent) : QValidator(p_Parent), m_Box(p_Box) {}
    State validate(QString& p_strTexto, int& p_intCursor) const override
    {
        m_Box->FiltrarEdicion(p_strTexto, p_intCursor);
        return Acceptable;
    }

private:
    ctlTextBox* m_Box;
};

ctlTextBox::ctlTextBox(const forms::ControlInit& init) : forms::UserControl(init)
{
    m_txt = new QLineEdit(Widget());
    m_txt->setObjectName(QStringLiteral("txt"));
    auto* disposicion = new QVBoxLayout(Widget());
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(m_txt);
    Widget()->setFocusProxy(m_txt);
    Widget()->setFocusPolicy(Qt::StrongFocus);
    m_txt->setValidator(new ctlTextBoxValidator(this, m_txt));
    WatchEvents(m_txt);

    // The box's own handlers run before those of the form that holds it.
    connect(this, &forms::Control::KeyPress, this, [this](int& KeyAscii) { txt_KeyPress(KeyAscii); });
    connect(this, &forms::Control::GotFocus, this, [this] { txt_GotFocus(); });
    connect(this, &forms::Control::LostFocus, this, [this] { txt_LostFocus(); });
    // The focus moved to another control of the window while the window was away (a box closed and
    // the focus was sent back to the field in error): that move sent this box no focus event. The box
    // has lost the focus once another control of its window holds it, and only then: a window that
    // is activated while still greyed behind the box has no focused control for a moment.
    const QPointer<QLineEdit> caja(m_txt);
    connect(qApp, &QApplication::focusChanged, this, [this, caja](QWidget*, QWidget* p_Ahora) {
        if (caja && m_booConFoco && p_Ahora && p_Ahora != caja && p_Ahora->window() == caja->window()) {
            m_booConFoco = false;
            QFocusEvent salida(QEvent::FocusOut, Qt::OtherFocusReason);
            UserControl::eventFilter(caja, &salida);
        }
    });
    connect(m_txt, &QLineEdit::textChanged, this, [this](const QString& p_strTexto) {
        m_strAnterior = p_strTexto;
        emit Change();
    });

    auto variable = [this](const char* p_Nombre, auto* p_Miembro) {
        using T = std::remove_pointer_t<decltype(p_Miembro)>;
        DefineProperty(
            QString::fromUtf8(p_Nombre), [p_Miembro] { return QVariant::fromValue(*p_Miembro); },
            [p_Miembro](const QVariant& v) {
                if constexpr (std::is_same_v<T, QString>)
                    *p_Miembro = forms::ToText(v);
                else if constexpr (std::is_same_v<T, bool>)
                    *p_Miembro = forms::ToBool(v);
                else
                    *p_Miembro = forms::ToInt(v);
            });
    };
    variable("strValorGotFocus", &strValorGotFocus);
    variable("lngNumeroMaximoDigitos", &lngNumeroMaximoDigitos);
    variable("lngDecimales", &lngDecimales);
    variable("booCualquierCaracter", &booCualquierCaracter);
    variable("booAlfabeticos", &booAlfabeticos);
    variable("booDigitos", &booDigitos);
    variable("booEspacios", &booEspacios);
    variable("strOtrosCaracteres", &strOtrosCaracteres);
    variable("strProhibidos", &strProhibidos);

    auto soloEscritura = [this](const char* p_Nombre, std::function<void(const QVariant&)> p_Poner) {
        DefineProperty(QString::fromUtf8(p_Nombre), SimpleGetter(), std::move(p_Poner));
    };
    DefineProperty(QStringLiteral("booTabStop"), &ctlTextBox::booTabStop, &ctlTextBox::SetbooTabStop);
    DefineProperty(QStringLiteral("strCaracteresAceptados"), &ctlTextBox::strCaracteresAceptados);
    DefineMethod(QStringLiteral("Enfocar"), [this](const QVariantList&) -> QVariant {
        Enfocar();
        return {};
    });
    DefineProperty(QStringLiteral("strCodigo"), &ctlTextBox::strCodigo, &ctlTextBox::SetstrCodigo);
    DefineProperty(QStringLiteral("lngCodigo"), &ctlTextBox::lngCodigo);
    DefineProperty(QStringLiteral("Text"), &ctlTextBox::Text, &ctlTextBox::SetText);
    soloEscritura("lngMaxLength", [this](const QVariant& v) { SetlngMaxLength(forms::ToInt(v)); });
    soloEscritura("strToolTipText", [this](const QVariant& v) { SetstrToolTipText(forms::ToText(v)); });
    soloEscritura("intAlineacion", [this](const QVariant& v) { SetintAlineacion(forms::ToInt(v)); });
    DefineProperty(QStringLiteral("Enabled"), &ctlTextBox::IsEnabled, &ctlTextBox::SetIsEnabled);
    DefineProperty(QStringLiteral("lngBackColor"), &ctlTextBox::lngBackColor, &ctlTextBox::SetlngBackColor);
    soloEscritura("booSigno", [this](const QVariant& v) { SetbooSigno(forms::ToBool(v)); });
    soloEscritura("strFormato", [this](const QVariant& v) { SetstrFormato(forms::ToText(v)); });
    soloEscritura("booMayusculas", [this](const QVariant& v) { SetbooMayusculas(forms::ToBool(v)); });
}

ctlTextBox::~ctlTextBox()
{
    // The line outlives the control while its window is being taken down: it must no longer ask it.
    if (m_txt) {
        m_txt->removeEventFilter(this);
        m_txt->setValidator(nullptr);
    }
}

bool ctlTextBox::booTabStop() const
{
    return m_txt->focusPolicy() & Qt::TabFocus;
}

void ctlTextBox::SetbooTabStop(bool p_booTabStop)
{
    m_txt->setFocusPolicy(p_booTabStop ? Qt::StrongFocus : Qt::ClickFocus);
    Widget()->setFocusPolicy(p_booTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

QString ctlTextBox::strCaracteresAceptados() const
{
    static const QString digitos = QStringLiteral("0123456789");
    if (m_strFormato == QLatin1String("NUMERO") || m_strFormato == QLatin1String("IMPORTE"))
        return digitos + QStringLiteral(",.") + (m_booSigno ? QStringLiteral("-") : QString());
    if (m_strFormato == QLatin1String("CODIGO"))
        return digitos;
    if (m_strFormato == QLatin1String("TEXTO") && !booCualquierCaracter) {
        QString aceptados;
        if (booDigitos)
            aceptados += digitos;
        if (booAlfabeticos) {
            const QString letras = QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
            aceptados += letras + letras.toLower();
        }
        if (booEspacios)
            aceptados += QLatin1Char(' ');
        return aceptados + strOtrosCaracteres;
    }
    return QString();
}

void ctlTextBox::Enfocar()
{
    Silencio([&] {
        m_txt->setFocus(Qt::OtherFocusReason);
        txt_GotFocus();
        QApplication::processEvents();
    });
}

void ctlTextBox::SetstrCodigo(const QString& p_strCodigo)
{
    m_strCodigo = p_strCodigo.toUpper().trimmed();
}

int32_t ctlTextBox::lngCodigo() const
{
    return vb::CLng(std::round(vb::Val(m_strCodigo)));
}

QString ctlTextBox::Text() const
{
    return m_txt->text().trimmed();
}

void ctlTextBox::SetText(const QString& p_strText)
{
    m_booPorCodigo = true;
    m_txt->setText(p_strText.trimmed());
    m_booPorCodigo = false;
    m_strAnterior = m_txt->text();
}

void ctlTextBox::SetlngMaxLength(int32_t p_lngMaxLength)
{
    m_lngMaxLength = p_lngMaxLength;
}

void ctlTextBox::SetstrToolTipText(const QString& p_strToolTip)
{
    m_txt->setToolTip(p_strToolTip);
}

void ctlTextBox::SetintAlineacion(int p_intAlineacion)
{
    switch (p_intAlineacion) {
    case 1:
        m_txt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case 2:
        m_txt->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    default:
        m_txt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
}

bool ctlTextBox::IsEnabled() const
{
    return m_txt->isEnabled();
}

void ctlTextBox::SetIsEnabled(bool p_booEnabled)
{
    m_txt->setEnabled(p_booEnabled);
    SetlngBackColor(kBlanco);
}

qint64 ctlTextBox::lngBackColor() const
{
    return forms::ColorToVB(m_txt->palette().color(QPalette::Base));
}

void ctlTextBox::SetlngBackColor(qint64 p_lngColor)
{
    PonerColor(m_txt, QPalette::Base, p_lngColor);
}

void ctlTextBox::SetstrFormato(const QString& p_strFormato)
{
    const QString formato = p_strFormato.toUpper().trimmed();
    m_strFormato = EsFormato(formato) ? formato : QStringLiteral("TEXTO");
}

int ctlTextBox::FiltrarTecla(int p_intKeyAscii, int p_intLongitud, int p_intSeleccion) const
{
    if (p_intKeyAscii == 8 || p_intKeyAscii == 9)
        return p_intKeyAscii;
    if (p_intKeyAscii < 127) {
        static const QString nunca = QStringLiteral("<>[]'\"|*#");
        if (nunca.contains(QChar(p_intKeyAscii)) || p_intKeyAscii == 10 || p_intKeyAscii == 13)
            return 0;
    } else if (const char16_t vocal = chrVocalPlegada(p_intKeyAscii)) {
        p_intKeyAscii = vocal;
    } else if (p_intKeyAscii != 0xF1 && p_intKeyAscii != 0xD1 && p_intKeyAscii != 0xE7 && p_intKeyAscii != 0xC7) {
        // Beyond plain ASCII only the accented vowels (folded), Ñ and Ç pass.
        return 0;
    }
    if (p_intLongitud >= m_lngMaxLength && p_intSeleccion == 0)
        return 0;
    QChar c(p_intKeyAscii);
    if (m_strFormato == QLatin1String("TEXTO") && m_booMayusculas)
        c = c.toUpper();
    const QString aceptados = strCaracteresAceptados();
    if (!aceptados.isEmpty() && !aceptados.contains(c))
        return 0;
    if (!strProhibidos.isEmpty() && strProhibidos.contains(c))
        return 0;
    return c.unicode();
}

void ctlTextBox::FiltrarEdicion(QString& p_strTexto, int& p_intCursor)
{
    const bool teclaFiltrada = m_booTeclaFiltrada;
    m_booTeclaFiltrada = false;
    if (m_booPorCodigo)
        return;
    const QString& anterior = m_strAnterior;
    qsizetype prefijo = 0;
    const qsizetype minimo = std::min(anterior.size(), p_strTexto.size());
    while (prefijo < minimo && anterior[prefijo] == p_strTexto[prefijo])
        ++prefijo;
    qsizetype sufijo = 0;
    while (sufijo < minimo - prefijo &&
           anterior[anterior.size() - 1 - sufijo] == p_strTexto[p_strTexto.size() - 1 - sufijo])
        ++sufijo;
    const QString insertado = p_strTexto.mid(prefijo, p_strTexto.size() - prefijo - sufijo);
    const QString antes = p_strTexto.left(prefijo), despues = p_strTexto.right(sufijo);
    if (insertado.isEmpty())
        return;
    // A key that passed the filter inserts its one character as the filter left it.
    if (teclaFiltrada && insertado.size() == 1)
        return;
    const qsizetype quitado = anterior.size() - prefijo - sufijo;
    const int base = int(anterior.size() - quitado);
    QString aceptado;
    for (QChar c : insertado) {
        const int tecla = FiltrarTecla(c.unicode(), base + int(aceptado.size()), 0);
        if (tecla != 0 && tecla >= 32 && booCabeNumero(antes + aceptado + QChar(tecla) + despues))
            aceptado += QChar(tecla);
    }
    p_strTexto = antes + aceptado + despues;
    p_intCursor = int(prefijo + aceptado.size());
}

bool ctlTextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txt) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            m_booSeleccionarAlSoltar = false;
            // A key replayed with the character the filter chose (key code 0) keeps the mark.
            if (ke->key() != 0)
                m_booTeclaFiltrada = false;
            if (ke->key() == Qt::Key_Delete) {
                // Delete erases; it is no character to filter.
                m_booSuprimir = true;
                const bool resultado = UserControl::eventFilter(watched, event);
                m_booSuprimir = false;
                return resultado;
            }
            const QString texto = ke->text();
            // The shortcut keys (copy, cut, paste) pass the filter as the control character they
            // type, and then act as the line's own shortcuts.
            int control = -1;
            if (texto.size() == 1 && texto[0].unicode() < 32 && texto[0] != QLatin1Char('\b') &&
                texto[0] != QLatin1Char('\t') && texto[0] != QLatin1Char('\r'))
                control = texto[0].unicode();
            else if ((ke->modifiers() & Qt::ControlModifier) && !(ke->modifiers() & Qt::AltModifier) &&
                     ke->key() >= Qt::Key_A && ke->key() <= Qt::Key_Z)
                control = ke->key() - Qt::Key_A + 1;
            if (control >= 0) {
                // Select-all changes nothing: it passes in every box (an amount showing "0,00" is
                // selected whole and typed over).
                if (ke->matches(QKeySequence::SelectAll))
                    return QObject::eventFilter(watched, event);
                if (FiltrarTecla(control, int(m_txt->text().size()), int(m_txt->selectedText().size())) == 0)
                    return true;
                return QObject::eventFilter(watched, event);
            }
            break;
        }
        case QEvent::ContextMenu:
        case QEvent::Drop:
            m_booTeclaFiltrada = false;
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Switching to another window (a message box) and back, or opening a menu, leaves the
            // focus where it is: no focus events.
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
            if (razon == Qt::PopupFocusReason || (razon == Qt::ActiveWindowFocusReason && m_booConFoco))
                return false;
            m_booConFoco = event->type() == QEvent::FocusIn;
            // The click that brought the focus would put the caret where it fell, undoing the
            // selection of the whole text: the selection is made again when the button is let go.
            m_booSeleccionarAlSoltar = event->type() == QEvent::FocusIn && razon == Qt::MouseFocusReason;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (m_booSeleccionarAlSoltar) {
                m_booSeleccionarAlSoltar = false;
                // A drag over the text chose a selection of its own.
                if (!m_txt->hasSelectedText())
                    m_txt->selectAll();
            }
            break;
        default:
            break;
        }
    }
    return UserControl::eventFilter(watched, event);
}

bool ctlTextBox::booCabeNumero(const QString& p_strTexto) const
{
    if (m_strFormato != QLatin1String("IMPORTE") && m_strFormato != QLatin1String("NUMERO"))
        return true;
    const int limite = lngNumeroMaximoDigitos - lngDecimales;
    if (limite <= 0)
        return true;
    QString signo, entero, decimal;
    VUV_FOR::voidTrocearNumeroSinSeparador(p_strTexto, signo, entero, decimal);
    // The decimals are those after the comma; a lone point may still be a thousands point being typed
    // (1.234,56).
    return entero.size() <= limite && (!p_strTexto.contains(u',') || decimal.size() <= lngDecimales);
}

void ctlTextBox::txt_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 0 || m_booSuprimir)
        return;
    KeyAscii = FiltrarTecla(KeyAscii, int(m_txt->text().size()), int(m_txt->selectedText().size()));
    if (KeyAscii >= 32) {
        // The text the key would make: a digit beyond a number's integer or decimal digits is refused.
        QString resultado = m_txt->text();
        const int desde = m_txt->hasSelectedText() ? m_txt->selectionStart() : m_txt->cursorPosition();
        resultado.replace(desde, m_txt->selectedText().size(), QChar(KeyAscii));
        if (!booCabeNumero(resultado))
            KeyAscii = 0;
    }
    if (KeyAscii >= 32)
        m_booTeclaFiltrada = true;
}

void ctlTextBox::txt_GotFocus()
{
    Silencio([&] { strValorGotFocus = m_txt->text(); });
    Silencio([&] { m_txt->setSelection(0, int(m_txt->text().size())); });
    Silencio([&] { SetlngBackColor(kAzul); });
    Silencio([&] { PonerColor(m_txt, QPalette::Text, kBlanco); });
}

void ctlTextBox::txt_LostFocus()
{
    Silencio([&] {
        m_txt->deselect();
        m_txt->setCursorPosition(0);
    });
    Silencio([&] { SetlngBackColor(kBlanco); });
    Silencio([&] { PonerColor(m_txt, QPalette::Text, kNegro); });
    Silencio([&] {
        const QString valor = m_txt->text().trimmed();
        if (valor.isEmpty() || (m_strFormato != QLatin1String("IMPORTE") && m_strFormato != QLatin1String("NUMERO")))
            return;
        QString signo, entero, decimal;
        VUV_FOR::voidTrocearNumeroSinSeparador(valor, signo, entero, decimal);
        const int limite = lngNumeroMaximoDigitos - lngDecimales;
        if (limite <= 0)
            return;
        if (entero.size() <= limite && decimal.size() <= lngDecimales)
            return;
        // Digits beyond the box's are never typed (the key filter refuses them); a text set with more
        // keeps its first ones, so that no leading digit is lost unseen.
        if (entero.size() > limite)
            entero = entero.left(limite);
        if (decimal.size() > lngDecimales)
            decimal = decimal.left(lngDecimales);
        QString nuevo = signo + (entero.isEmpty() ? QStringLiteral("0") : entero);
        if (!decimal.isEmpty())
            nuevo += QLatin1Char(',') + decimal;
        m_booPorCodigo = true;
        m_txt->setText(nuevo);
        m_booPorCodigo = false;
    });
}

} // namespace Comun_Formularios
