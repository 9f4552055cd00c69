/*
 * Draws a barcode of one of seventeen types, with its text, into an image kept by the object, and
 * can save that image as a BMP. The constructor expands the literal tables into lists.
 * paintBarcode then clears the image, measures the symbol, resets the pen position m_x and hands
 * over to the painter for barType, which looks characters up and lays bars and spaces from left to
 * right. The text comes last, because it is centred on positions the painters record. The painters
 * rely on the margins and sizes set by paintBarcode, so it has to run before them.
 */
#include "DKLIB_VAZO/Formularios/SuperficieCodigoBarras.h"

#include "vb/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace DKLIB_VAZO_Formularios {

namespace {

// Bar/space widths of the Code 128 values 0 to 102, in modules.
// Pair tables: key, pattern, key, pattern ...
const char* const kTabla39 =
    "0ünnnwwnwnnü1üwnnwnnnnwü2ünnwwnnnnwü3üwnwwnnnnnü4ünnnwwnnnwü5üwnnwwnnnnü6ünnwwwnnnnü7ünnnwnnwnw"
    "ü8üwnnwnnwnnü9ünnwwnnwnnüAüwnnnnwnnwüBünnwnnwnnwüCüwnwnnwnnnüDünnnnwwnnwüEüwnnnwwnnnüFünnwnwwnnn"
    "üGünnnnnwwnwüHüwnnnnwwnnüIünnwnnwwnnüJünnnnwwwnnüKüwnnnnnnwwüLünnwnnnnwwüMüwnwnnnnwnüNünnnnwnnww"
    "üOüwnnnwnnwnüPünnwnwnnwnüQünnnnnnwwwüRüwnnnnnwwnüSünnwnnnwwnüTünnnnwnwwnüUüwwnnnnnnwüVünwwnnnnnw"
    "üWüwwwnnnnnnüXünwnnwnnnwüYüwwnnwnnnnüZünwwnwnnnnü-ünwnnnnwnwü.üwwnnnnwnnü ünwwnnnwnnü$ünwnwnwnnn"
    "ü/ünwnwnnnwnü+ünwnnnwnwnü%ünnnwnwnwnü*ünwnnwnwnn";
// Five elements a digit, two of them wide. The three 2 of 5 types share this table and differ in
// whether the elements become bars, spaces or both.
const char* const kTabla25 =
    "0ünnwwnü1üwnnnwü2ünwnnwü3üwwnnnü4ünnwnwü5üwnwnnü6ünwwnnü7ünnnwwü8üwnnwnü9ünwnwn";
// The position of a key is its check value, so "-" counts as 10. The order must stay as it is.
const char* const kTabla11 =
    "0ünnnnwü1üwnnnwü2ünwnnwü3üwwnnnü4ünnwnwü5üwnwnnü6ünwwnnü7ünnnwwü8üwnnwnü9üwnnnnü-ünnwnn";
// Keys 0 to 15 are the data characters and the possible check characters; A to D, at 16 to 19, are
// the start and stop characters. Patterns have seven elements, and the painter adds the narrow
// space that follows.
const char* const kTablaCodabar =
    "0ünnnnnwwü1ünnnnwwnü2ünnnwnnwü3üwwnnnnnü4ünnwnnwnü5üwnnnnwnü6ünwnnnnwü7ünwnnwnnü8ünwwnnnnü9üwnnwnnn"
    "ü-ünnnwwnnü$ünnwwnnnü:üwnnnwnwü/üwnwnnnwü.üwnwnwnnü+ünnwnwnwüAünnwwnwnüBünwnwnnwüCünnnwnwwüDünnnwwwn";
// Widths in modules, seven a digit. The same row serves both halves of a symbol: the left half
// paints it starting with a space, the right half starting with a bar.
const char* const kTablaUPCA = "0ü3211ü1ü2221ü2ü2122ü3ü1411ü4ü1132ü5ü1231ü6ü1114ü7ü1312ü8ü1213ü9ü3112";
// The rows of kTablaUPCA read backwards, for example 3211 becomes 1123. They are chosen where a
// parity string says B or E.
const char* const kTablaUPCB = "0ü1123ü1ü1222ü2ü2212ü3ü1141ü4ü2311ü5ü1321ü6ü4111ü7ü2131ü8ü3121ü9ü2113";
// By the first digit of an EAN-13, the parities of its third to seventh digits.
const char* const kParidadEAN13 = "AAAAAüABABBüABBABüABBBAüBAABBüBBAABüBBBAAüBABABüBABBAüBBABA";

// Indexed by the check digit, the parities of the six painted digits. The check digit itself has
// no bars in UPC-E, so this choice is what carries it.
const char* const kParidadUPCE0 =
    "EEEOOOüEEOEOOüEEOOEOüEEOOOEüEOEEOOüEOOEEOüEOOOEEüEOEOEOüEOEOOEüEOOEOE";
// The same for number system 1: every row is the one above with E and O exchanged.
const char* const kParidadUPCE1 =
    "OOOEEEüOOEOEEüOOEEOEüOOEEEOüOEOOEEüOEEOOEüOEEEOOüOEOEOEüOEOEEOüOEEOEO";
// The position is the check value, 0 to 46. The last four keys are the shift characters, given
// two-character names so that no single input character can match them.
const char* const kTabla93 =
    "0ü131112ü1ü111213ü2ü111312ü3ü111411ü4ü121113ü5ü121212ü6ü121311ü7ü111114ü8ü131211ü9ü141111"
    "üAü211113üBü211212üCü211311üDü221112üEü221211üFü231111üGü112113üHü112212üIü112311üJü122112"
    "üKü132111üLü111123üMü111222üNü111321üOü121122üPü131121üQü212112üRü212211üSü211122üTü211221"
    "üUü221121üVü222111üWü112122üXü112221üYü122121üZü123111ü-ü121131ü.ü311112ü ü311211ü$ü321111"
    "ü/ü112131ü+ü113121ü%ü211131ü_1ü121221ü_2ü312111ü_3ü311121ü_4ü122211";
// By the add-on's check value, the parities of its five digits.
const char* const kParidadSup5 = "EEOOOüEOEOOüEOOEOüEOOOEüOEEOOüOOEEOüOOOEEüOEOEOüOEOOEüOOEOE";
// Five marks a digit, 1 for a tall bar and 0 for a short one.
const char* const kTablaPostnet =
    "0ü11000ü1ü00011ü2ü00101ü3ü00110ü4ü01001ü5ü01010ü6ü01100ü7ü10001ü8ü10010ü9ü10100";

// Full ASCII: the Code 39 keys of each character code 0 to 127.
QStringList TablaAscii39()
{
    // The list is indexed directly by character code, so exactly one entry must be added per turn.
    // The characters "$", "%", "/" and "+" are themselves written as pairs ("$" is "/D"), since
    // alone they act as shifts.
    QStringList t;
    for (int c = 0; c < 128; ++c) {
        const QChar ch(c);
        QString k;
        if (c == 0)
            k = QStringLiteral("%U");
        else if (c <= 26)
            k = QLatin1Char('$') + QChar('A' + c - 1);
        else if (c <= 31)
            k = QLatin1Char('%') + QChar('A' + c - 27);
        else if (c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            k = QString(ch);
        else if (c >= 33 && c <= 44)
            k = QLatin1Char('/') + QChar('A' + c - 33);
        else if (c == '/')
            k = QStringLiteral("/O");
        else if (c == ':')
            k = QStringLiteral("/Z");
        else if (c >= 59 && c <= 63)
            k = QLatin1Char('%') + QChar('F' + c - 59);
        else if (c == '@')
            k = QStringLiteral("%V");
        else if (c >= 91 && c <= 95)
            k = QLatin1Char('%') + QChar('K' + c - 91);
        else if (c == '`')
            k = QStringLiteral("%W");
        else if (c >= 'a' && c <= 'z')
            k = QLatin1Char('+') + QChar('A' + c - 'a');
        else
            k = QLatin1Char('%') + QChar('P' + c - 123); // { | } ~ DEL
        t << k;
    }
    return t;
}

// The same keys for Code 93, its shift characters written as their keys.
QStringList TablaAscii93(const QStringList& ascii39)
{
    QStringList t;
    for (const QString& k : ascii39) {
        if (k.size() < 2) {
            t << k;
            continue;
        }
        // The first character of a pair selects the shift key and the second stays: "+A", which
        // stands for "a", becomes "_4A". paintBAR93Ext splits it again after two characters.
        const char* shift = k[0] == QLatin1Char('$') ? "_1" : k[0] == QLatin1Char('%') ? "_2" : k[0] == QLatin1Char('/') ? "_3" : "_4";
        t << QLatin1String(shift) + k[1];
    }
    return t;
}

// The separator "ü" is U+00FC, so this file has to be stored as UTF-8 for the split to find it.
// Pair tables come out as key, pattern, key, pattern; parity and Code 128 tables as plain lists.
QStringList Tabla(const char* literal)
{
    return QString::fromUtf8(literal).split(QChar(0xFC));
}

// One pattern for each value 0 to 102, in order and without keys: the index is the symbol value.
// Start and stop patterns are kept apart below.
const char* const kPatrones128 =
    "212222ü222122ü222221ü121223ü121322ü131222ü122213ü122312ü132212ü221213ü"
    "221312ü231212ü112232ü122132ü122231ü113222ü123122ü123221ü223211ü221132ü"
    "221231ü213212ü223112ü312131ü311222ü321122ü321221ü312212ü322112ü322211ü"
    "212123ü212321ü232121ü111323ü131123ü131321ü112313ü132113ü132311ü211313ü"
    "231113ü231311ü112133ü112331ü132131ü113123ü113321ü133121ü313121ü211331ü"
    "231131ü213113ü213311ü213131ü311123ü311321ü331121ü312113ü312311ü332111ü"
    "314111ü221411ü431111ü111224ü111422ü121124ü121421ü141122ü141221ü112214ü"
    "112412ü122114ü122411ü142112ü142211ü241211ü221114ü413111ü241112ü134111ü"
    "111242ü121142ü121241ü114212ü124112ü124211ü411212ü421112ü421211ü212141ü"
    "214121ü412121ü111143ü111341ü131141ü114113ü114311ü411113ü411311ü113141ü"
    "114131ü311141ü411131";
// Values that enter the check sum. The start values are consecutive, so paintCode128 gets the
// right one by adding the set number 0, 1 or 2 to this.
constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
// Switches to set B when met in set C.
constexpr int kCodigoB = 100;
// Switches to set C when met in set B; inside set C the same value is the pair "99".
constexpr int kCodigoC = 99;
constexpr int kFNC1 = 102;
// Start patterns of sets A, B and C, indexed by the set number.
const QString kStart128[] = {QStringLiteral("211412"), QStringLiteral("211214"), QStringLiteral("211232")};
// The stop has seven elements instead of six, ending in a bar, hence its own colour string.
const QString kStop128 = QStringLiteral("2331112");
const QString kColores128 = QStringLiteral("bwbwbw");
const QString kColoresStop128 = QStringLiteral("bwbwbwb");

// Names a Code 128 value that has no printable character, such as "_102". The table builder and
// convertCode128ControlChar both use it, so that a search can match the two.
QString Marcador(int valor)
{
    return QLatin1Char('_') + QString::number(valor);
}

// Accepts ASCII digits alone, unlike QChar::isDigit, because callers subtract '0' from the code.
bool EsDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A marker such as "_102" is longer than one character and so does not count as a digit.
bool EsDigito(const QString& s)
{
    return s.size() == 1 && EsDigito(s[0]);
}

// Code 39 characters of a character in full ASCII: one for digits, capitals, "-", "." and the
// blank, two for the rest up to 127, none above.
int Claves39(QChar c)
{
    // Must agree with TablaAscii39 and with the 128 limit in the extended painters, as
    // calculateSizes uses this count in place of the expanded keys.
    if (c.unicode() > 127)
        return 0;
    if (EsDigito(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-') ||
        c == QLatin1Char('.') || c == QLatin1Char(' '))
        return 1;
    return 2;
}

int Redondear(double x)
{
    // With the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(x));
}

} // namespace

SuperficieCodigoBarras::SuperficieCodigoBarras()
{
    // The font has to be set before any text is measured, and the image exists from here on
    // because setSize creates it.
    barFont = QFont(QStringLiteral("Liberation Sans"));
    barFont.setPointSizeF(8.25);
    setSize(320, 120);

    m_39 = Tabla(kTabla39);
    m_25 = Tabla(kTabla25);
    m_11 = Tabla(kTabla11);
    m_Codabar = Tabla(kTablaCodabar);
    m_UPCA = Tabla(kTablaUPCA);
    m_UPCB = Tabla(kTablaUPCB);
    m_ParidadEAN13 = Tabla(kParidadEAN13);
    m_ParidadUPCE0 = Tabla(kParidadUPCE0);
    m_ParidadUPCE1 = Tabla(kParidadUPCE1);
    m_93 = Tabla(kTabla93);
    m_Postnet = Tabla(kTablaPostnet);
    m_39Ascii = TablaAscii39();
    // Derived from the Code 39 list, so that one must be built first.
    m_93Ascii = TablaAscii93(m_39Ascii);
    // MSI: four bits of the digit, a one as a wide bar and a narrow space, a zero the other way round.
    for (int d = 0; d <= 9; ++d) {
        // Digit 5 is 0101 in bits and gives "nwwnnwwn".
        QString patron;
        for (int bit = 3; bit >= 0; --bit)
            patron += (d >> bit) & 1 ? QStringLiteral("wn") : QStringLiteral("nw");
        m_MSI << QString::number(d) << patron;
    }
    // In the three set lists below the index of an entry must equal its Code 128 value, since
    // findInArray's result is used directly as the symbol to paint.
    m_128Patrones = Tabla(kPatrones128);
    // Set A holds the codes 32 to 95 at values 0 to 63, then the control codes 0 to 31 at values
    // 64 to 95.
    for (int c = 32; c <= 95; ++c)
        m_128A << QString(QChar(c));
    for (int c = 0; c <= 31; ++c)
        m_128A << QString(QChar(c));
    for (int c = 32; c <= 126; ++c)
        m_128B << (c == '|' ? Marcador(92) : QString(QChar(c)));
    m_128B << Marcador(95);
    for (int v = 0; v <= 99; ++v)
        m_128C << QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    // Function and switch values. Set C already has its hundred pairs at 0 to 99, so it takes
    // markers from 100 on; adding 96 to 99 as well would shift them off their values.
    for (int v = 96; v <= 102; ++v) {
        m_128A << Marcador(v);
        m_128B << Marcador(v);
        if (v >= 100)
            m_128C << Marcador(v);
    }
}

void SuperficieCodigoBarras::setSize(int16_t ancho, int16_t alto)
{
    // A side of zero or less becomes one pixel, because a QPainter cannot open a null image. The
    // new image replaces the old one, so anything already drawn is lost.
    QImage nueva(qMax<int>(ancho, 1), qMax<int>(alto, 1), QImage::Format_RGB32);
    // 96 dots per inch, as the screen the sizes were chosen for.
    nueva.setDotsPerMeterX(3780);
    nueva.setDotsPerMeterY(3780);
    nueva.fill(barBackColor);
    m_imagen = nueva;
}

// Sets the module and wide widths that the painters use, then estimates the symbol's length, from
// which the bar height follows when none is given. It measures barcode as it stands, before a
// painter adds a check digit.
void SuperficieCodigoBarras::calculateSizes()
{
    const int n = int(barcode.size());
    const int c = barcheckCharacter ? 1 : 0;
    const int X = Xsize, N = Nsize, I = Isize;
    m_modulo = X;
    m_ancho = X * N;
    int l = 0;
    switch (barType) {
    case 0:
        // A Code 39 character has three wide and six narrow elements, and the start and stop add
        // two characters. Five characters without check, with X 1, N 2 and I 1, give 12 * 7 + 6 =
        // 90.
        l = (3 * N + 6) * (n + c + 2) * X + (n + c + 1) * I * X;
        break;
    case 1: {
        // In the extended types one input character can take two symbol characters, so the symbol
        // characters are counted first.
        int np = c;
        for (QChar ch : barcode)
            np += Claves39(ch);
        l = (3 * N + 6) * (np + 2) * X + (np + 1) * I * X;
        break;
    }
    case 9:
    case 14: {
        int np = c;
        for (QChar ch : barcode)
            np += Claves39(ch);
        l = 9 * X * (np + 2) + (np + 1) * I * X;
        break;
    }
    case 2: {
        // Repeats the padding rule of paintInterleaved25: the digits, with the check if there is
        // one, must come to an even number.
        int np = n;
        if ((n % 2 == 0 && c == 1) || (n % 2 == 1 && c == 0))
            ++np;
        np += c;
        l = Redondear(np / 2.0 * (2 * N + 3) * X + 7 * X);
        break;
    }
    case 3:
        l = (2 * N + 3) * ((n > 10 || c == 1 ? n + 1 : n) + 3) * X;
        break;
    case 4:
        l = (3 * N + 4) * (n + c + 2) * X;
        break;
    case 5:
        l = (4 * N + 4) * (n + c) * X + (N + 1) * X + (N + 2) * X;
        break;
    case 6:
        // Seven modules a digit plus 3 + 5 + 3 for the guards: eleven digits and a check give 95.
        l = (7 * (n + c) + 11) * X;
        break;
    case 10:
    case 11:
        l = (7 * n + 11) * X;
        break;
    case 7:
    case 8:
        l = (2 * N + 3) * (n + c) * X + 7 * X;
        break;
    case 12:
        // Fixed, as a UPC-E symbol paints six digits whatever the input: 3 + 6 * 7 + 6 = 51.
        l = 51 * X;
        break;
    case 13:
        l = barCode128Set == 2 ? (11 * (n + c) + 35) * X : Redondear((5.5 * (n + c) + 35) * X);
        break;
    case 15:
        l = 10 * X;
        break;
    case 16:
        l = (11 * (n + c) + 35) * X;
        break;
    default:
        break;
    }
    Lsize = int16_t(l);
    // A given barHeight wins. Otherwise the height is a proportion of the length: 95 with Hsize
    // 0.5 gives 47.5, rounded to 48.
    m_altoBarras = barHeight != 0 ? barHeight : Redondear(Lsize * Hsize);
}

// Runs a whole drawing from a clean state. A painter may raise a runtime error on a character it
// cannot encode; that leaves here with the image partly drawn and the text not printed.
void SuperficieCodigoBarras::paintBarcode()
{
    m_imagen.fill(barBackColor);
    m_textoImprimir.clear();
    m_textoSuplemento.clear();
    calculateSizes();
    m_x = barleftMargin;
    m_y = bartopMargin;
    // Zero means "not set by the painter". The UPC and EAN painters set it before their
    // supplement, so that the text is centred on the main symbol alone.
    barsymbolEnd = 0;
    switch (barType) {
    case 0:
        paintBAR39();
        break;
    case 1:
        paintBAR39Ext();
        break;
    case 14:
        paintBAR93Ext();
        break;
    case 2:
        paintInterleaved25();
        break;
    case 3:
        paintCODE11();
        break;
    case 4:
        paintCODABAR();
        break;
    case 5:
        paintMSI();
        break;
    case 6:
        paintUPCA();
        break;
    case 10:
        paintEAN13();
        break;
    case 11:
        paintEAN8();
        break;
    case 7:
        paintIND25();
        break;
    case 8:
        paintMAT25();
        break;
    case 9:
        paintBAR93();
        break;
    case 12:
        paintUPCE();
        break;
    case 15:
        paintPOSTNET();
        break;
    case 13:
        paintCode128();
        break;
    case 16:
        paintEAN128();
        break;
    default:
        break;
    }
    // The other painters leave the end to be read from the pen, which now stands after their last
    // bar.
    if (barsymbolEnd == 0)
        barsymbolEnd = int16_t(m_x);
    // Painters that change what is read, by padding, checks or compression, set their own text;
    // the rest print barcode, including a check digit they appended to it.
    if (m_textoImprimir.isEmpty())
        m_textoImprimir = barcode;
    if (bardrawText)
        PintarTexto();
}

void SuperficieCodigoBarras::PintarTexto()
{
    QPainter p(&m_imagen);
    p.setFont(barFont);
    p.setPen(barFontColor);
    // Measured against the image, so that the font's points become pixels at the image's
    // resolution and not the screen's.
    const QFontMetrics fm(barFont, &m_imagen);
    const int textH = fm.height();
    int charW = fm.horizontalAdvance(QLatin1Char('X'));
    if (charW <= 0)
        charW = textH;
    // The x at which the text starts when centred between a and b, one "X" a character.
    const auto centro = [&](int a, int b, const QString& s) {
        // From 10 to 105 with 12 characters of 6 pixels, (95 - 72) / 2 = 11.5 rounds to 12 and the
        // text starts at 22. Text wider than the space starts at a.
        const int desplazamiento = Redondear(((b - a) - double(s.size()) * charW) / 2);
        return a + qMax(desplazamiento, 0);
    };
    // Callers give the top of the text, while drawText wants the baseline, so the ascent is added.
    const auto imprimir = [&](int x, int y, const QString& s) { p.drawText(x, y + fm.ascent(), s); };
    const int y0 = m_altoBarras + bartopMargin + 4;
    const QString& t = m_textoImprimir;
    if ((barUPCEANSupplement2 || barUPCEANSupplement5) &&
        (barType == 6 || barType == 10 || barType == 11 || barType == 12))
        imprimir(centro(barsupplementStart, barsupplementEnd, m_textoSuplemento),
                 bartopMargin + barsuplementTopMargin - 2, m_textoSuplemento);
    // Characters first to last (1-based) centred between a and b.
    const auto parte = [&](int a, int b, int primero, int ultimo) {
        const QString s = t.mid(primero - 1, ultimo - primero + 1);
        imprimir(centro(a, b, s), y0, s);
    };
    // The first digit goes to the left of the symbol, where it has no bars of its own, and the two
    // groups of six go between the guards. The size test keeps this layout away from input that
    // paintEAN13 did not draw.
    if (barType == 10 && barguardBars && t.size() >= 13) {
        imprimir(barleftMargin - charW - 2, y0, t.left(1));
        parte(barleftGuardBar, barcenterGuardLeft, 2, 7);
        parte(barcenterGuardRight, barrightGuardBar, 8, 13);
    } else if (barType == 6 && barguardBars && t.size() >= 12) {
        // The first digit and the check stand outside the symbol, with five digits in each half.
        imprimir(barleftMargin - charW, y0, t.left(1));
        parte(barleftGuardBar, barcenterGuardLeft, 2, 6);
        parte(barcenterGuardRight, barrightGuardBar, 7, 11);
        imprimir(barsymbolEnd + 3, y0, t.mid(11, 2));
    } else if (barType == 15) {
        // POSTNET marks take their height from the tall bar setting, so y0, which is based on
        // m_altoBarras, does not apply.
        imprimir(centro(barleftMargin, barsymbolEnd, t), barpostnetHeightTallBar + textH + bartopMargin + 1, t);
    } else if (barType == 12 && barguardBars) {
        // Here t is the six compressed digits, so the number system digit is taken from barcode.
        imprimir(barleftMargin - charW - 2, y0, barcode.left(1));
        imprimir(centro(barleftGuardBar, barrightGuardBar, t), y0, t);
    } else if (barType == 11 && barguardBars && t.size() >= 8) {
        parte(barleftGuardBar, barcenterGuardLeft, 1, 4);
        parte(barcenterGuardRight, barrightGuardBar, 5, 8);
    } else {
        imprimir(centro(barleftMargin, barsymbolEnd, t), bartextOnTop ? 4 : y0, t);
    }
}

// Paints and writes the file, returning 0 or the number of the runtime error, whether it came from
// a painter or from the save. On success the image is blank again afterwards; a failure leaves the
// drawing in it.
int16_t SuperficieCodigoBarras::saveToBMP(const QString& nombre)
{
    try {
        paintBarcode();
        const QString fichero = nombre + QStringLiteral(".bmp");
        // The save gives just a yes or no, so the error is chosen by looking at whether the target
        // folder exists.
        if (!m_imagen.save(fichero, "BMP"))
            vb::Raise(QFileInfo(fichero).absoluteDir().exists() ? vb::errPathFileAccess : vb::errPathNotFound);
        m_imagen.fill(barBackColor);
        return 0;
    } catch (const vb::RuntimeError& e) {
        return int16_t(e.Number());
    }
}

// The lowest step of the bar painters: fills from m_x and moves it on. The position advances even
// when the height leaves nothing to fill, so the recorded positions do not depend on the height.
// It opens its own QPainter, so no other may be active on the image at that moment.
void SuperficieCodigoBarras::addBar(int ancho, bool negro, int y)
{
    const int alto = m_altoBarras + m_altoExtra;
    if (ancho > 0 && alto > 0) {
        QPainter p(&m_imagen);
        p.fillRect(m_x, y, ancho, alto, negro ? barForeColor : barBackColor);
    }
    m_x += ancho;
}

void SuperficieCodigoBarras::paintChar(const QString& colores, const QString& anchos)
{
    paintChar2(colores, anchos, m_y);
}

// Colours and widths are read side by side, one character an element. "bwbw" with "3211" and a
// module of 2 pixels gives a bar of 6, a space of 4, a bar of 2 and a space of 2. An element with
// no width, or an unknown one, is skipped.
void SuperficieCodigoBarras::paintChar2(const QString& colores, const QString& anchos, int y)
{
    for (qsizetype i = 0; i < colores.size(); ++i) {
        const QChar w = i < anchos.size() ? anchos[i] : QChar();
        int ancho = 0;
        if (w == QLatin1Char('n'))
            ancho = m_modulo;
        else if (w == QLatin1Char('w'))
            ancho = m_ancho;
        else if (w >= QLatin1Char('1') && w <= QLatin1Char('4'))
            ancho = (w.unicode() - '0') * m_modulo;
        else
            continue;
        addBar(ancho, colores[i] == QLatin1Char('b'), y);
    }
}

void SuperficieCodigoBarras::paintGuardChar(const QString& colores, const QString& anchos, int)
{
    // The extra height makes these bars reach below the rest. It is shared with addBar, so it must
    // go back to zero before ordinary characters are painted.
    m_altoExtra = barextraHeight;
    paintChar2(colores, anchos, m_y);
    m_altoExtra = 0;
}

// Searches a pair table and gives the position of the pair, not of the string: the pattern is at 2
// * i + 1, and in the check sums the position is the character's value. The search is
// case-sensitive and -1 means not found.
int SuperficieCodigoBarras::findChar(const QStringList& tabla, int cuenta, const QString& clave)
{
    for (int i = 0; i < cuenta && 2 * i < tabla.size(); ++i)
        if (tabla[2 * i] == clave)
            return i;
    return -1;
}

bool SuperficieCodigoBarras::isDigit(const QString& s)
{
    // An empty string counts as not numeric.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!EsDigito(c))
            return false;
    return true;
}

// Weights 3 and 1 alternate from the right, so the last digit has weight 3 for any length.
// "03600029145" sums to 58 and gives "2"; a sum that is already a multiple of ten gives "0".
QString SuperficieCodigoBarras::UPCEANCheck(const QString& digitos)
{
    int suma = 0;
    int peso = 3;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        suma += (digitos[i].unicode() - '0') * peso;
        peso = 4 - peso;
    }
    return QString::number(suma % 10 == 0 ? 0 : 10 - suma % 10);
}

// For symbols where a character may not be dropped: an unknown key raises an error, unlike the
// painters that call findChar and pass over it.
QString SuperficieCodigoBarras::Patron(const QStringList& tabla, int cuenta, const QString& clave) const
{
    const int i = findChar(tabla, cuenta, clave);
    if (i < 0)
        vb::Raise(vb::errSubscript);
    return tabla[2 * i + 1];
}

// Guards the arithmetic on digits and the table indexes made from them by raising an error for
// anything else.
int SuperficieCodigoBarras::Digito(QChar c)
{
    if (!EsDigito(c))
        vb::Raise(vb::errSubscript);
    return c.unicode() - '0';
}

// Shared by plain and extended Code 39: the keys are painted and texto is printed, since in the
// extended type the two differ.
void SuperficieCodigoBarras::Pintar39(const QStringList& claves, const QString& texto)
{
    // Characters begin and end with a bar, so a gap of at least one pixel is needed to keep
    // neighbours from merging.
    const int hueco = qMax(Isize * Xsize, 1);
    const QString colores = QStringLiteral("bwbwbwbwb");
    const auto caracter = [&](int i) {
        paintChar(colores, m_39[2 * i + 1]);
        addBar(hueco, false, m_y);
    };
    caracter(43); // "*"
    int suma = 0;
    for (const QString& k : claves) {
        const int i = findChar(m_39, 44, k);
        // A character with no key is left out of both the bars and the sum.
        if (i < 0)
            continue;
        caracter(i);
        suma += i;
    }
    m_textoImprimir = texto;
    if (barcheckCharacter) {
        // The 43 data values are 0 to 42, so the result cannot be "*". "CODE" is 12 + 24 + 13 + 14
        // = 63, and 63 % 43 = 20 is "K".
        caracter(suma % 43);
        m_textoImprimir += m_39[2 * (suma % 43)];
    }
    paintChar(colores, m_39[2 * 43 + 1]);
}

void SuperficieCodigoBarras::paintBAR39()
{
    QStringList claves;
    for (QChar c : barcode)
        claves << QString(c);
    Pintar39(claves, barcode);
}

void SuperficieCodigoBarras::paintBAR39Ext()
{
    QStringList claves;
    // Codes from 128 up have no entry and must be kept from the index. "a" expands to the two keys
    // "+" and "A", which both enter the check sum.
    for (QChar c : barcode)
        if (c.unicode() < 128)
            for (QChar k : m_39Ascii[c.unicode()])
                claves << QString(k);
    Pintar39(claves, barcode);
}

void SuperficieCodigoBarras::paintBAR93Ext()
{
    QStringList claves;
    for (QChar c : barcode) {
        if (c.unicode() >= 128)
            continue;
        const QString& k = m_93Ascii[c.unicode()];
        // A leading "_" marks a shift key of two characters. The underscore character itself
        // cannot be confused with it, because its entry is "_2O".
        if (k.startsWith(QLatin1Char('_')))
            claves << k.left(2) << k.mid(2);
        else
            claves << k;
    }
    Pintar93(claves, barcode);
}

void SuperficieCodigoBarras::paintInterleaved25()
{
    QString d = barcode;
    // Digits are painted in pairs, so a zero goes in front when the total, check included, would
    // be odd. "123456" with a check becomes "0123456", sums to 45 and ends as "01234565".
    if ((d.size() % 2 == 0) == barcheckCharacter)
        d.prepend(QLatin1Char('0'));
    if (barcheckCharacter) {
        int suma = 0;
        int peso = 3;
        for (qsizetype i = d.size() - 1; i >= 0; --i) {
            suma += Digito(d[i]) * peso;
            peso = 4 - peso;
        }
        d += QString::number(suma % 10 == 0 ? 0 : 10 - suma % 10);
    }
    m_textoImprimir = d;
    paintChar(QStringLiteral("bwbw"), QStringLiteral("nnnn"));
    for (qsizetype i = 0; i + 1 < d.size(); i += 2) {
        // The first digit of a pair gives the five bars and the second the five spaces between
        // them, taken in turn.
        const QString barras = Patron(m_25, 10, QString(d[i]));
        const QString espacios = Patron(m_25, 10, QString(d[i + 1]));
        for (int k = 0; k < 5; ++k)
            paintChar(QStringLiteral("bw"), QString(barras[k]) + espacios[k]);
    }
    paintChar(QStringLiteral("bwb"), QStringLiteral("wnn"));
}

void SuperficieCodigoBarras::paintCODE11()
{
    const QString colores = QStringLiteral("bwbwbw");
    paintChar(colores, QStringLiteral("nnwwnn"));
    QList<int> valores;
    for (QChar c : barcode) {
        const int i = findChar(m_11, 11, QString(c));
        if (i < 0)
            continue;
        // The added narrow space separates this character from the next.
        paintChar(colores, m_11[2 * i + 1] + QLatin1Char('n'));
        valores << i;
    }
    m_textoImprimir = barcode;
    // A check over the values from the right with weights 1 to `maximo`, repeating.
    const auto control = [&](int maximo) {
        int suma = 0;
        // The weight returns to 1 after `maximo`. For "123" the sum is 3 * 1 + 2 * 2 + 1 * 3 = 10,
        // which is "-".
        for (qsizetype k = valores.size() - 1, peso = 1; k >= 0; --k, peso = peso % maximo + 1)
            suma += valores[k] * int(peso);
        const int v = suma % 11;
        paintChar(colores, m_11[2 * v + 1] + QLatin1Char('n'));
        m_textoImprimir += m_11[2 * v];
        // The check joins the values, so that a second check also covers the first.
        valores << v;
    };
    if (barcheckCharacter) {
        control(10);
        if (barcode.size() > 10)
            control(9);
    }
    paintChar(QStringLiteral("bwbwb"), QStringLiteral("nnwwn"));
}

void SuperficieCodigoBarras::paintCODABAR()
{
    const int inicio = findChar(m_Codabar, 20, barCODABARStartChar);
    const int fin = findChar(m_Codabar, 20, barCODABARStopChar);
    // Both ends are checked before anything is painted, because they also enter the check sum.
    if (inicio < 0 || fin < 0)
        vb::Raise(vb::errSubscript);
    const QString colores = QStringLiteral("bwbwbwbw");
    paintChar(colores, m_Codabar[2 * inicio + 1] + QLatin1Char('n'));
    int suma = inicio + fin;
    m_textoImprimir = barcode;
    for (QChar c : barcode) {
        const int i = findChar(m_Codabar, 20, QString(c));
        if (i < 0)
            continue;
        paintChar(colores, m_Codabar[2 * i + 1] + QLatin1Char('n'));
        suma += i;
    }
    if (barcheckCharacter) {
        // Brings the total, start and stop included, to a multiple of 16. "123" between A and B is
        // 16 + 17 + 6 = 39, so the check is 9. The result stays within 0 to 15 and can never be a
        // start or stop letter.
        const int v = suma % 16 == 0 ? 0 : 16 - suma % 16;
        paintChar(colores, m_Codabar[2 * v + 1] + QLatin1Char('n'));
        m_textoImprimir += m_Codabar[2 * v];
    }
    paintChar(QStringLiteral("bwbwbwb"), m_Codabar[2 * fin + 1]);
}

void SuperficieCodigoBarras::paintMSI()
{
    paintChar(QStringLiteral("bw"), QStringLiteral("wn"));
    QString digitos;
    for (QChar c : barcode) {
        const int i = findChar(m_MSI, 10, QString(c));
        if (i < 0)
            continue;
        paintChar(QStringLiteral("bwbwbwbw"), m_MSI[2 * i + 1]);
        // Keeps the digits that were painted, so the check covers the same ones.
        digitos += c;
    }
    m_textoImprimir = barcode;
    if (barcheckCharacter) {
        // The digits in odd places from the right make a number that is doubled; its digits and the
        // other digits are summed.
        QString impares;
        // For "1234" the odd places give 24, doubled 48, so 4 + 8 plus the others 3 + 1 make 16
        // and the check is 4.
        int suma = 0;
        for (qsizetype k = digitos.size() - 1, lugar = 1; k >= 0; --k, ++lugar) {
            if (lugar % 2 == 1)
                impares.prepend(digitos[k]);
            else
                suma += digitos[k].unicode() - '0';
        }
        QString doble;
        // Doubling digit by digit keeps a long number exact.
        int acarreo = 0;
        for (qsizetype k = impares.size() - 1; k >= 0; --k) {
            const int x = (impares[k].unicode() - '0') * 2 + acarreo;
            doble.prepend(QChar('0' + x % 10));
            acarreo = x / 10;
        }
        if (acarreo)
            doble.prepend(QChar('0' + acarreo));
        for (QChar c : doble)
            suma += c.unicode() - '0';
        const int v = suma % 10 == 0 ? 0 : 10 - suma % 10;
        paintChar(QStringLiteral("bwbwbwbw"), m_MSI[2 * v + 1]);
        m_textoImprimir += QString::number(v);
    }
    paintChar(QStringLiteral("bwb"), QStringLiteral("nwn"));
}

void SuperficieCodigoBarras::paintUPCA()
{
    // The check digit is added to barcode itself, so it is printed with the rest and a second
    // painting finds twelve characters and adds none.
    if (barcode.size() == 11 && barcheckCharacter)
        barcode += UPCEANCheck(barcode);
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), m_y);
    barleftGuardBar = int16_t(m_x);
    for (qsizetype k = 0; k < barcode.size(); ++k) {
        const QString patron = Patron(m_UPCA, 10, QString(barcode[k]));
        paintChar(k < 6 ? QStringLiteral("wbwb") : QStringLiteral("bwbw"), patron);
        // The centre guard comes after the sixth digit. Its two edges, like those of the outer
        // guards, are kept for PintarTexto.
        if (k == 5) {
            barcenterGuardLeft = int16_t(m_x);
            paintGuardChar(QStringLiteral("wbwbw"), QStringLiteral("nnnnn"), m_y);
            barcenterGuardRight = int16_t(m_x);
        }
    }
    barrightGuardBar = int16_t(m_x);
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), m_y);
    barsymbolEnd = int16_t(m_x);
    Suplementos(1, 1, 3, 6);
}

void SuperficieCodigoBarras::paintEAN13()
{
    if (barcode.size() == 12 && barcheckCharacter)
        barcode += UPCEANCheck(barcode);
    // Too short an input draws nothing and leaves the pen at the left margin.
    if (barcode.size() <= 12)
        return;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), m_y);
    barleftGuardBar = int16_t(m_x);
    // This digit gets no bars. It picks the row of parities instead: with 4 the row is "BAABB", so
    // digits 3, 6 and 7 use the reversed patterns.
    const int primero = EsDigito(barcode[0]) ? barcode[0].unicode() - '0' : 0;
    const QString paridad = m_ParidadEAN13[primero];
    // The second digit uses the A patterns whatever the first one is.
    paintChar(QStringLiteral("wbwb"), Patron(m_UPCA, 10, QString(barcode[1])));
    for (int k = 3; k <= 7; ++k) {
        const bool par = paridad[k - 3] == QLatin1Char('B');
        paintChar(QStringLiteral("wbwb"), Patron(par ? m_UPCB : m_UPCA, 10, QString(barcode[k - 1])));
    }
    barcenterGuardLeft = int16_t(m_x);
    paintGuardChar(QStringLiteral("wbwbw"), QStringLiteral("nnnnn"), m_y);
    barcenterGuardRight = int16_t(m_x);
    for (int k = 8; k <= 13; ++k)
        paintChar(QStringLiteral("bwbw"), Patron(m_UPCA, 10, QString(barcode[k - 1])));
    barrightGuardBar = int16_t(m_x);
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), m_y);
    barsymbolEnd = int16_t(m_x);
    Suplementos(2, 2, 2, 5);
}

void SuperficieCodigoBarras::paintEAN8()
{
    if (barcode.size() == 7 && barcheckCharacter)
        barcode += UPCEANCheck(barcode);
    if (barcode.size() <= 7)
        return;
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), m_y);
    barleftGuardBar = int16_t(m_x);
    // EAN-8 has no parity choice: four digits before the centre guard and four after it, from the
    // same table with the colours exchanged.
    for (qsizetype k = 0; k < barcode.size(); ++k) {
        paintChar(k < 4 ? QStringLiteral("wbwb") : QStringLiteral("bwbw"), Patron(m_UPCA, 10, QString(barcode[k])));
        if (k == 3) {
            barcenterGuardLeft = int16_t(m_x);
            paintGuardChar(QStringLiteral("wbwbw"), QStringLiteral("nnnnn"), m_y);
            barcenterGuardRight = int16_t(m_x);
        }
    }
    barrightGuardBar = int16_t(m_x);
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), m_y);
    barsymbolEnd = int16_t(m_x);
    Suplementos(2, 2, 2, 5);
}

void SuperficieCodigoBarras::paintSup2(QString digitos)
{
    Suplemento(std::move(digitos), 2);
}

void SuperficieCodigoBarras::paintSup5(QString digitos)
{
    Suplemento(std::move(digitos), 5);
}

// Draws the two or five digit add-on to the right of the finished main symbol. A filled
// barsupplement replaces the digits passed in, and bars are painted only when the length is
// exactly `cuenta`.
void SuperficieCodigoBarras::Suplemento(QString s, int cuenta)
{
    if (!barsupplement.isEmpty())
        s = barsupplement;
    // The part of the height left free above the add-on, used to place its text: barsupHeight 0.75
    // with bars of 100 gives 25.
    barsuplementTopMargin = int16_t((1 - barsupHeight) * m_altoBarras);
    if (m_textoSuplemento.isEmpty())
        m_textoSuplemento = s;
    if (s.size() != cuenta)
        return;
    m_x += barsupSeparation;
    barsupplementStart = int16_t(m_x);
    QString paridad;
    if (cuenta == 2) {
        static const char* const kParidad2[] = {"OO", "OE", "EO", "EE"};
        // The two digits as a number, modulo 4: 53 leaves 1, which is "OE".
        paridad = QLatin1String(kParidad2[(Digito(s[0]) * 10 + Digito(s[1])) % 4]);
    } else {
        // For "52495", 3 * (5 + 4 + 5) + 9 * (2 + 9) = 141, whose last digit 1 selects "EOEOO".
        const int v = 3 * (Digito(s[0]) + Digito(s[2]) + Digito(s[4])) + 9 * (Digito(s[1]) + Digito(s[3]));
        paridad = Tabla(kParidadSup5)[v % 10];
    }
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("112"), m_y);
    for (int i = 0; i < cuenta; ++i) {
        // Add-on digits are separated by a short space and bar; there is no closing guard.
        if (i > 0)
            paintGuardChar(QStringLiteral("wb"), QStringLiteral("11"), m_y);
        const bool par = paridad[i] == QLatin1Char('E');
        paintGuardChar(QStringLiteral("wbwb"), Patron(par ? m_UPCB : m_UPCA, 10, QString(s[i])), m_y);
    }
    barsupplementEnd = int16_t(m_x);
}

// The two-digit add-on wins when both are switched on. The positions are zero-based, as
// QString::mid takes them.
void SuperficieCodigoBarras::Suplementos(int desde2, int desde5, int cuenta2, int cuenta5)
{
    if (barUPCEANSupplement2)
        paintSup2(barcode.mid(desde2, cuenta2));
    else if (barUPCEANSupplement5)
        paintSup5(barcode.mid(desde5, cuenta5));
}

// Takes a full twelve-digit UPC-A number and paints its six-digit compressed form. The form is
// picked by where the manufacturer part has its zeros, and the last painted digit tells a reader
// how to put them back.
void SuperficieCodigoBarras::paintUPCE()
{
    if (barcode.size() == 11 && barcheckCharacter)
        barcode += UPCEANCheck(barcode);
    if (barcode.size() < 12)
        return;
    // Characters 1 to 12: N M1 M2 M3 M4 M5 P1 P2 P3 P4 P5 C.
    const auto k = [&](int i) { return QString(barcode[i - 1]); };
    const QString m345 = barcode.mid(3, 3);
    QString seis;
    // Manufacturer 12000 with product 00345 becomes "123450": two manufacturer digits, three
    // product digits, then the third manufacturer digit.
    if (m345 == QLatin1String("000") || m345 == QLatin1String("100") || m345 == QLatin1String("200"))
        seis = k(2) + k(3) + k(9) + k(10) + k(11) + k(4);
    else if (barcode.mid(4, 2) == QLatin1String("00") && barcode[3] >= QLatin1Char('3') && barcode[3] <= QLatin1Char('9'))
        seis = k(2) + k(3) + k(4) + k(10) + k(11) + QStringLiteral("3");
    else if (barcode[5] == QLatin1Char('0') && barcode[4] >= QLatin1Char('1') && barcode[4] <= QLatin1Char('9'))
        seis = k(2) + k(3) + k(4) + k(5) + k(11) + QStringLiteral("4");
    else
        seis = k(2) + k(3) + k(4) + k(5) + k(6) + k(11);
    // The check digit is carried by the choice of row. A character there that is no digit raises
    // an error before any bar is painted.
    const QString paridad = (barUPCESytem.trimmed() == QLatin1String("1") ? m_ParidadUPCE1 : m_ParidadUPCE0)
                                .value(Digito(barcode[11]));
    paintGuardChar(QStringLiteral("bwb"), QStringLiteral("nnn"), m_y);
    barleftGuardBar = int16_t(m_x);
    for (int i = 0; i < 6; ++i) {
        const bool par = paridad[i] == QLatin1Char('E');
        paintChar(QStringLiteral("wbwb"), Patron(par ? m_UPCB : m_UPCA, 10, QString(seis[i])));
    }
    barrightGuardBar = int16_t(m_x);
    paintGuardChar(QStringLiteral("wbwbwb"), QStringLiteral("nnnnnn"), m_y);
    barsymbolEnd = int16_t(m_x);
    m_textoImprimir = seis;
    Suplementos(0, 0, 2, 5);
}

void SuperficieCodigoBarras::paintIND25()
{
    // In this type the bars alone carry the data, so every space is wide; digits follow the same
    // rule below.
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("wwwwnw"));
    const auto digito = [&](int i) {
        for (QChar w : m_25[2 * i + 1])
            paintChar(QStringLiteral("bw"), QString(w) + QLatin1Char('w'));
    };
    QList<int> valores;
    for (QChar c : barcode) {
        const int i = findChar(m_25, 10, QString(c));
        if (i < 0)
            continue;
        digito(i);
        valores << i;
    }
    if (barcheckCharacter) {
        int suma = 0;
        // The weights run 3, 1, 3 from the right as in UPCEANCheck, but over the values actually
        // painted, so skipped characters do not shift them.
        for (qsizetype k = valores.size() - 1, peso = 3; k >= 0; --k, peso = 4 - peso)
            suma += valores[k] * int(peso);
        digito(suma % 10 == 0 ? 0 : 10 - suma % 10);
    }
    m_textoImprimir = barcode;
    paintChar(QStringLiteral("bwbwb"), QStringLiteral("wwnww"));
}

void SuperficieCodigoBarras::paintMAT25()
{
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("wnnnnn"));
    for (QChar c : barcode) {
        const int i = findChar(m_25, 10, QString(c));
        // Bars and spaces both carry the digit: five elements, then a narrow space to separate it
        // from the next.
        if (i >= 0)
            paintChar(QStringLiteral("bwbwbw"), m_25[2 * i + 1] + QLatin1Char('n'));
    }
    m_textoImprimir = barcode;
    paintChar(QStringLiteral("bwbwbw"), QStringLiteral("wnnnnn"));
}

void SuperficieCodigoBarras::paintBAR93()
{
    QStringList claves;
    for (QChar c : barcode)
        claves << QString(c);
    Pintar93(claves, barcode);
}

// Shared by plain and extended Code 93. The keys may include two-character shift names, which
// count as one symbol and one value.
void SuperficieCodigoBarras::Pintar93(const QStringList& claves, const QString& texto)
{
    const QString colores = QStringLiteral("bwbwbw");
    paintChar(colores, QStringLiteral("111141"));
    QList<int> valores;
    for (const QString& k : claves) {
        const int i = findChar(m_93, 47, k);
        if (i < 0)
            continue;
        // The six widths add up to nine modules and end in a space, so no gap is needed between
        // characters.
        paintChar(colores, m_93[2 * i + 1]);
        valores << i;
    }
    m_textoImprimir = texto;
    // A check over the values from the right with weights 1 to `maximo`, repeating.
    const auto control = [&](int maximo) {
        int suma = 0;
        for (qsizetype k = valores.size() - 1, peso = 1; k >= 0; --k, peso = peso % maximo + 1)
            suma += valores[k] * int(peso);
        const int v = suma % 47;
        paintChar(colores, m_93[2 * v + 1]);
        m_textoImprimir += m_93[2 * v].left(1);
        // The second check has to include the first, so the order of the two calls matters.
        // "TEST93" sums to 464, and 464 % 47 = 41 is "+"; with that included the next sum is 617
        // and gives 6.
        valores << v;
    };
    if (barcheckCharacter) {
        control(20);
        control(15);
    }
    paintChar(QStringLiteral("bwbwbwb"), QStringLiteral("1111411"));
}

// Heights carry the data here, not widths: marks have the same width and spacing, and the row is
// framed by a tall one at either end.
void SuperficieCodigoBarras::paintPOSTNET()
{
    const int alto = barpostnetHeightTallBar;
    const int bajo = barpostnetHeightShortBar;
    // This painter stays open for the whole method, so the marks are filled directly. Calling
    // addBar here would open a second one on the same image.
    QPainter p(&m_imagen);
    const auto marca = [&](bool alta) {
        const int h = alta ? alto : bajo;
        // Short marks are pushed down so that tall and short share one bottom edge.
        p.fillRect(m_x, m_y + alto - h, m_modulo, h, barForeColor);
        m_x += m_modulo + m_ancho;
    };
    marca(true);
    int suma = 0;
    for (QChar c : barcode) {
        const int d = Digito(c);
        for (QChar m : m_Postnet[2 * d + 1])
            marca(m == QLatin1Char('1'));
        suma += d;
    }
    if (barcheckCharacter) {
        // The digits with the check add up to a multiple of ten: 12345 sums to 15 and gets a 5.
        const int v = suma % 10 == 0 ? 0 : 10 - suma % 10;
        for (QChar m : m_Postnet[2 * v + 1])
            marca(m == QLatin1Char('1'));
    }
    marca(true);
    m_textoImprimir = barcode;
}

// For the plain Code 128 lists, where the index is the symbol value. Pair tables need findChar.
int SuperficieCodigoBarras::findInArray(const QStringList& tabla, int cuenta, const QString& s)
{
    for (int i = 0; i < cuenta && i < tabla.size(); ++i)
        if (tabla[i] == s)
            return i;
    return -1;
}

// Paints a symbol and adds it to the check sum in one step, so the two cannot drift apart. The
// first symbol after the start has weight 1, the next 2 and so on.
void SuperficieCodigoBarras::Simbolo128(int valor, int& suma, int& peso)
{
    paintChar(kColores128, m_128Patrones.value(valor));
    suma += valor * peso;
    ++peso;
}

void SuperficieCodigoBarras::paintCode128()
{
    // Sets other than 1 and 2 mean set A. The number indexes the start pattern and is added to the
    // start value.
    const int juego = barCode128Set == 1 ? 1 : barCode128Set == 2 ? 2 : 0;
    const QStringList& tabla = juego == 1 ? m_128B : juego == 2 ? m_128C : m_128A;
    paintChar(kColores128, kStart128[juego]);
    int suma = kStartA + juego;
    int peso = 1;
    const int n = int(barcode.size());
    if (juego == 2) {
        for (int i = 0; i < n;) {
            if (i + 1 < n) {
                // Digits go two to a symbol, the pair "12" having value 12. A pair that is not in
                // the table is passed over as a whole.
                const int v = findInArray(tabla, 103, barcode.mid(i, 2));
                if (v >= 0)
                    Simbolo128(v, suma, peso);
                i += 2;
            } else {
                // A last digit alone goes in code set B.
                Simbolo128(kCodigoB, suma, peso);
                // Digits start at value 16 in set B. "123" gives 105 + 12 * 1 + 100 * 2 + 19 * 3 =
                // 374, and the check is 374 % 103 = 65.
                Simbolo128((EsDigito(barcode[i]) ? barcode[i].unicode() - '0' : 0) + 16, suma, peso);
                ++i;
            }
        }
    } else {
        for (QChar c : barcode) {
            const int v = findInArray(tabla, 103, QString(c));
            if (v >= 0)
                Simbolo128(v, suma, peso);
        }
    }
    if (barcheckCharacter)
        paintChar(kColores128, m_128Patrones.value(suma % 103));
    paintChar(kColoresStop128, kStop128);
}

// Begins in set C and changes set as the data demands: digit pairs go in C, other characters in B.
// "10AB" is start C, FNC1, 10, switch to B, 33, 34; the sum is 829 and the check 5.
void SuperficieCodigoBarras::paintEAN128()
{
    paintChar(kColores128, kStart128[2]);
    int suma = kStartC;
    int peso = 1;
    barCode128Set = 2;
    bool enC = true;
    const QString& d = barcode;
    const int n = int(d.size());
    for (int i = 0; i < n;) {
        const QString ch = convertCode128ControlChar(d[i]);
        // FNC1 straight after the start is what marks the symbol as EAN-128. It takes weight 1, so
        // the data starts at weight 2.
        if (i == 0 && peso == 1)
            Simbolo128(kFNC1, suma, peso);
        if (enC) {
            if (i < n - 1 && EsDigito(ch) && EsDigito(d[i + 1])) {
                Simbolo128(findInArray(m_128C, 103, ch + d[i + 1]), suma, peso);
                i += 2;
                continue;
            }
            // A lone digit is kept out of the search and sent to set B. Function markers from 100
            // to 102 exist in set C and need no switch.
            const int v = EsDigito(ch) ? -1 : findInArray(m_128C, 103, ch);
            if (v >= 0) {
                Simbolo128(v, suma, peso);
            } else {
                Simbolo128(kCodigoB, suma, peso);
                const int b = findInArray(m_128B, 103, ch);
                // A character missing from set B is painted as value 3, which is "#", so its place
                // is not silently lost.
                Simbolo128(b >= 0 ? b : 3, suma, peso);
                enC = false;
            }
            ++i;
        } else if (booCambiarModoC(d, i)) {
            // The position stays where it is: the switch consumes no input, and the next turn
            // reads the pair in set C.
            Simbolo128(kCodigoC, suma, peso);
            enC = true;
        } else {
            const int b = findInArray(m_128B, 103, ch);
            Simbolo128(b >= 0 ? b : 3, suma, peso);
            ++i;
        }
    }
    if (barcheckCharacter)
        paintChar(kColores128, m_128Patrones.value(suma % 103));
    paintChar(kColoresStop128, kStop128);
}

// Tells whether set C pays off from here: at least four digits, and an even number. With "A12345"
// the run of five fails, so the 1 goes in set B, and the remaining four then switch.
bool SuperficieCodigoBarras::booCambiarModoC(const QString& s, int posicion)
{
    int cuenta = 0;
    for (qsizetype i = posicion; i >= 0 && i < s.size() && EsDigito(s[i]); ++i)
        ++cuenta;
    return cuenta % 2 == 0 && cuenta > 3;
}

QString SuperficieCodigoBarras::convertCode128ControlChar(QChar c)
{
    // The characters by their Windows-1252 codes (the same as Latin-1 here).
    switch (c.unicode()) {
    case 202:
        return Marcador(102);
    case 201:
        return Marcador(101);
    case 200:
        return Marcador(100);
    case 197:
        return Marcador(97);
    case 196:
        return Marcador(96);
    default:
        return QString(c);
    }
}

// Gives a zero-based position, or 9999 and not -1 when there is none. A negative start counts as
// the beginning.
int SuperficieCodigoBarras::getNextLowerCase(const QString& s, int desde)
{
    for (qsizetype i = qMax(desde, 0); i < s.size(); ++i)
        if (s[i] >= QLatin1Char('a') && s[i] <= QLatin1Char('z'))
            return int(i);
    return 9999;
}

// The same contract for control codes below 32.
int SuperficieCodigoBarras::getNextControlChar(const QString& s, int desde)
{
    for (qsizetype i = qMax(desde, 0); i < s.size(); ++i)
        if (s[i].unicode() < 32)
            return int(i);
    return 9999;
}

} // namespace DKLIB_VAZO_Formularios
