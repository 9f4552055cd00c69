#include "vb/MessageService.h"

#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace vb {

QList<int> MsgBoxButtonList(int style)
{
    switch (MsgBoxButtons(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

namespace {

// The words that tell a failure or a refusal, in Spanish and Basque, matched on the text in lower
// case with its lines joined. Phrases that deny an error ("sin errores") are taken out first.
struct Palabras {
    QRegularExpression negadas;
    QRegularExpression error;
    QRegularExpression rechazo;
};

const Palabras& palabras()
{
    static const Palabras p = [] {
        const auto re = [](const char* patron) {
            return QRegularExpression(QString::fromUtf8(patron), QRegularExpression::UseUnicodePropertiesOption);
        };
        Palabras r;
        r.negadas =
            re(R"(\b(sin|ningún|ningun|ni un|no se han (encontrado|producido)|no hay|0)\s+errore?s?\b|\berrorerik\b)");
        r.error = re(
            R"(\berror(es)?\b|\bno se (pudo|pudieron|ha podido|han podido)\b|\bno (ha|han) terminado correctamente\b)"
            R"(|\bha fallado\b|\bmemoria insuficiente\b|\berrore|\bakatsa(k)?\b|\bezin izan\b|\bez (da|dira) (behar bezala|ondo)\b)");
        r.rechazo = re(
            R"(\bno se pueden?\b|\bno (puede|pueden|podrá|podrán)\b|\bya existen?\b|\bduplicad[oa]s?\b)"
            R"(|\bdeben?\b|\bincorrec\w*|\bno (es|son) correct[oa]s?\b|\berróne[oa]s?\b|\binválid[oa]s?\b)"
            R"(|\bno (es|son) válid[oa]s?\b|\bno se permiten?\b|\bno (admite|admiten|acepta|aceptan)\b)"
            R"(|\bno existen?\b|\bno se encuentran?\b|\bno se encontró\b|\bha de\b|\bbloquead[oa]\b|\bsuperan?\b)"
            R"(|\bno hay\b|\bfaltan?\b|\bno se ha seleccionado\b|\b(seleccione|indique|introduzca|especifique)\b)"
            R"(|\bezin\b|\bbadago\b|\bdagoeneko\b|\bbikoiztu|\bbehar (du|dute|da|dira|duzu|dituzu)\b)"
            R"(|\bez da zuzena\b|\bfalta da\b|\bez (da|dira) baliozko|\bokerr|\bbaliogabe|\bez dago\b|\bez da aurkitu\b|\bez du onartzen\b)"
            R"(|\bgainditzen\b|\bez da \S+ hautatu\b|^(hautatu|adierazi|sartu|zehaztu)\b)");
        return r;
    }();
    return p;
}

} // namespace

int KindOfText(const QString& text)
{
    QString t = text.toLower().simplified();
    // A number before the description of a trapped failure ("[75]:Error ...").
    static const QRegularExpression numero(QStringLiteral("^\\[-?\\d+\\]:\\s*"));
    t.remove(numero);
    const Palabras& p = palabras();
    t.replace(p.negadas, QStringLiteral(" "));
    if (p.error.match(t).hasMatch())
        return vbCritical;
    if (p.rechazo.match(t).hasMatch())
        return vbExclamation;
    return 0;
}

int StyleOfKind(int style, const QString& text, const QString& title)
{
    const int buttons = MsgBoxButtons(style);
    const int icon = MsgBoxIcon(style);
    if (icon != 0 && icon != vbInformation)
        return style;
    if (buttons == vbYesNo || buttons == vbYesNoCancel)
        return (style & ~0x70) | vbQuestion;
    // The graver of what the text and the title tell ("Registro duplicado" over the record it found).
    const auto gravedad = [](int kind) { return kind == vbCritical ? 2 : kind == vbExclamation ? 1 : 0; };
    const int delTexto = KindOfText(text);
    const int delTitulo = KindOfText(title);
    const int kind = gravedad(delTexto) >= gravedad(delTitulo) ? delTexto : delTitulo;
    return kind ? ((style & ~0x70) | kind) : style;
}

int MsgBoxIconOfKind(const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("GRV") || k == QLatin1String("GRAVE"))
        return vbCritical;
    if (k == QLatin1String("AVI") || k == QLatin1String("AVISO"))
        return vbExclamation;
    return vbInformation;
}

int MsgBoxEscapeAnswer(int style)
{
    // Escape backs out: it never answers Yes (nor Abort, Retry or Ignore), whatever the default button is.
    QList<int> b = MsgBoxButtonList(style);
    if (b.contains(vbCancel))
        return vbCancel;
    if (b.contains(vbNo))
        return vbNo;
    return b.size() == 1 ? b[0] : 0;
}

namespace {

// Used until a windowed or recording service is installed: writes the box and answers its default.
class ServicioConsola : public MessageService {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        QTextStream(stderr) << "[" << title << "] " << prompt << "\n";
        QList<int> b = MsgBoxButtonList(style);
        int d = MsgBoxDefaultButton(style);
        return d < b.size() ? b[d] : b[0];
    }
    bool InputBox(const QString&, const QString&, const QString&, QString& answer) override
    {
        answer.clear();
        return false;
    }
    bool OpenFile(const FileChoice&, QString&) override { return false; }
    bool SaveFile(const FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(PrinterChoice&) override { return false; }
};

std::unique_ptr<MessageService>& current()
{
    static std::unique_ptr<MessageService> s = std::make_unique<ServicioConsola>();
    return s;
}

} // namespace

MessageService& Messages()
{
    return *current();
}

std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service)
{
    std::unique_ptr<MessageService> previous = std::move(current());
    current() = service ? std::move(service) : std::make_unique<ServicioConsola>();
    return previous;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    return Messages().MsgBox(prompt, StyleOfKind(style, prompt, title), title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QString answer;
    if (!Messages().InputBox(prompt, title, defaultText, answer))
        return QString();
    return answer;
}

int Componente::MsgBox(const QString& prompt, int style, const QString& title) const
{
    const QString titulo = title.isEmpty() ? Titulo : title;
    return Messages().MsgBox(prompt, StyleOfKind(style, prompt, titulo), titulo);
}

} // namespace vb
