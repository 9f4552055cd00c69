#pragma once
// The drawing of the one-dimensional barcode control TzkBarCodeX: paints one symbol with its
// human-readable text on an image of its own (1 unit = 1 pixel) and saves that image as a bitmap
// file. Setting a property never repaints by itself; paintBarcode and saveToBMP paint on demand.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace DKLIB_VAZO_Formularios {

class SuperficieCodigoBarras {
public:
    SuperficieCodigoBarras();

    // Properties, with their initial values.
    QString barcode = QStringLiteral("123456789012");
    int32_t barType = 0; // symbology, see paintBarcode
    bool barcheckCharacter = true;
    int16_t barHeight = 0; // 0: a fraction Hsize of the symbol width
    int16_t bartopMargin = 10;
    int16_t barleftMargin = 10;
    int16_t Xsize = 1; // module width in pixels
    int16_t Nsize = 2; // wide-to-narrow ratio
    int16_t Isize = 1; // Code 39 gap between characters, in modules
    double Hsize = 0.45;
    int16_t Lsize = 0; // symbol width estimate, recomputed before each painting
    int16_t barextraHeight = 10;
    bool barguardBars = true;
    bool bardrawText = true;
    bool bartextOnTop = false;
    QFont barFont;
    QColor barFontColor = Qt::black;
    QColor barForeColor = Qt::black;
    QColor barBackColor = Qt::white;
    int32_t barCode128Set = 1;
    int16_t barpostnetHeightTallBar = 20;
    int16_t barpostnetHeightShortBar = 10;
    int16_t barsymbolEnd = 0; // x after the last element of the main symbol
    // Kept for the symbologies of the add-ons and of Codabar and UPC-E.
    QString barCODABARStartChar = QStringLiteral("A");
    QString barCODABARStopChar = QStringLiteral("B");
    QString barUPCESytem = QStringLiteral("1");
    bool barUPCEANSupplement2 = false;
    bool barUPCEANSupplement5 = false;
    QString barsupplement;
    int16_t barsupSeparation = 10;
    int16_t barsupHeight = 1;
    int16_t barsuplementTopMargin = 0;
    bool standAlone = false;

    // The drawing surface's size.
    void setSize(int16_t ancho, int16_t alto);
    int Width() const { return m_imagen.width(); }
    int Height() const { return m_imagen.height(); }
    const QImage& Imagen() const { return m_imagen; }
    // The bar height in pixels used by the last painting.
    int AltoBarras() const { return m_altoBarras; }
    // The text printed by the last painting.
    const QString& TextoImpreso() const { return m_textoImprimir; }

    // Paints the symbol now; an error of a painter reaches the caller as a vb::RuntimeError, with
    // the elements drawn before it left on the image.
    void paintBarcode();
    // Paints the symbol and writes the image as the file `nombre` + ".bmp": 0, or the number of the
    // error that stopped it (76 missing folder, 75 a file that cannot be written).
    int16_t saveToBMP(const QString& nombre);

    // Drawing primitives of the painters.
    void addBar(int ancho, bool negro, int y);
    void paintChar(const QString& colores, const QString& anchos);
    void paintChar2(const QString& colores, const QString& anchos, int y);
    static int findInArray(const QStringList& tabla, int cuenta, const QString& s);

    // Positions recorded by the UPC/EAN painters for the text layout.
    int16_t barleftGuardBar = 0;
    int16_t barcenterGuardLeft = 0;
    int16_t barcenterGuardRight = 0;
    int16_t barrightGuardBar = 0;
    int16_t barsupplementStart = 0;
    int16_t barsupplementEnd = 0;

    void paintGuardChar(const QString& colores, const QString& anchos, int y);
    // Index of the pair whose key is `clave` among the first `cuenta` pairs of a key/pattern table; -1.
    static int findChar(const QStringList& tabla, int cuenta, const QString& clave);
    static bool isDigit(const QString& s);
    // The UPC/EAN modulo-10 check digit of a digit string.
    static QString UPCEANCheck(const QString& digitos);

    // The painters of the other symbologies.
    void paintBAR39();
    void paintInterleaved25();
    void paintCODE11();
    void paintCODABAR();
    void paintMSI();
    void paintUPCA();
    void paintEAN13();
    void paintEAN8();
    void paintUPCE();
    // The 2- and 5-digit add-ons after a UPC/EAN symbol (barsupplement, when set, takes the place
    // of the digits given).
    void paintSup2(QString digitos);
    void paintSup5(QString digitos);
    void paintBAR39Ext();
    void paintBAR93Ext();
    void paintIND25();
    void paintMAT25();
    void paintBAR93();
    void paintPOSTNET();

    // Code 128 and EAN-128.
    void paintCode128();
    void paintEAN128();
    // True when an even run of at least four digits starts at the zero-based position.
    static bool booCambiarModoC(const QString& s, int posicion);
    // The function markers of the Windows-1252 characters 202, 201, 200, 197 and 196.
    static QString convertCode128ControlChar(QChar c);
    // First zero-based position from `desde` of a lower-case letter / of a character below the
    // blank; 9999 when there is none.
    static int getNextLowerCase(const QString& s, int desde);
    static int getNextControlChar(const QString& s, int desde);

private:
    void calculateSizes();
    void PintarTexto();
    // Code 39 / Code 93 of a list of keys with its check characters.
    void Suplemento(QString digitos, int cuenta);
    // The add-on the switches ask for, of the digits from `desde` (0-based) of barcode.
    void Suplementos(int desde2, int desde5, int cuenta2, int cuenta5);
    void Pintar39(const QStringList& claves, const QString& texto);
    void Pintar93(const QStringList& claves, const QString& texto);
    // Paints one Code 128 value and adds it to the check sum with the current weight.
    void Simbolo128(int valor, int& suma, int& peso);

    QImage m_imagen;
    int m_x = 0;
    int m_y = 0;
    int m_modulo = 1;
    int m_ancho = 2;
    int m_altoBarras = 0;
    int m_altoExtra = 0;
    QString m_textoImprimir;
    QString m_textoSuplemento;

    QString Patron(const QStringList& tabla, int cuenta, const QString& clave) const;
    // The numeric value of a character of a UPC/EAN or 2 of 5 symbol; error 9 for a non-digit.
    static int Digito(QChar c);

    QStringList m_39;
    QStringList m_25;
    QStringList m_MSI;
    QStringList m_11;
    QStringList m_Codabar;
    QStringList m_UPCA;
    QStringList m_UPCB;
    QStringList m_ParidadEAN13;
    QStringList m_ParidadUPCE0;
    QStringList m_ParidadUPCE1;
    QStringList m_93;
    QStringList m_39Ascii; // by character code, its Code 39 keys
    QStringList m_93Ascii; // by character code, its Code 93 keys (a shift as "_1" to "_4")
    QStringList m_Postnet;
    QStringList m_128Patrones;
    QStringList m_128A;
    QStringList m_128B;
    QStringList m_128C;
};

} // namespace DKLIB_VAZO_Formularios
