/*
 * Wraps a barcode drawing surface as a form control, publishing its fields as named properties and
 * its actions as callable methods. The constructor builds that name table, and ReadProperties and
 * WriteProperties go through it with Set and Get to load and save the stored subset. Setting a
 * property changes only the surface's data. The picture changes when paintBarcode matches the
 * surface to the widget's size, paints, and copies the image into a child label. saveToBMP takes
 * the same sizing step but leaves the label alone.
 */
#include "DKLIB_VAZO/Formularios/TzkBarCodeX.h"

#include <QLabel>
#include <QLocale>
#include <QPixmap>

namespace DKLIB_VAZO_Formularios {

namespace {

// The add-on switches are texts in the program's locale.
QString TextoBooleano(bool b)
{
    // WriteProperties stores these words for the two add-on switches, so forms::ToBool has to
    // understand them when ReadProperties hands them back.
    return b ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
}

// The stored properties in their order.
const char* const kGuardadas[] = {
    "barCode",          "barHeight",           "barleftMargin",        "bartopMargin",
    "barbackColor",     "barForeColor",        "barFontColor",         "barFont",
    "barguardBars",     "barCODABARStopChar",  "barCODABARStartChar",  "barcheckCharacter",
    "barsupHeight",     "barCode128Set",       "bardrawText",          "barsuplementTopMargin",
    "barextraHeight",   "Xsize",               "Hsize",                "Isize",
    "Nsize",            "barsupSeparation",    "bartextOnTop",         "barType",
    "barUPCEANSupplement2", "barUPCEANSupplement5", "barUPCESytem", "barpostnetHeightShortBar",
    "barpostnetHeightTallBar"};

} // namespace

// Each name is resolved in three steps: its default if it has one, then a stored value in its
// place, then Set. A missing barHeight therefore goes back to 0 even if the control held another
// value, while a missing Xsize is left as it was. Nothing is repainted here.
void TzkBarCodeX::ReadProperties(const QVariantMap& almacen)
{
    // The first four have defaults of their own; the others keep their current value.
    const QMap<QString, QVariant> defectos = {{QStringLiteral("barCode"), QStringLiteral("012345678912")},
                                              {QStringLiteral("barHeight"), 0},
                                              {QStringLiteral("barleftMargin"), 10},
                                              {QStringLiteral("bartopMargin"), 10}};
    for (const char* n : kGuardadas) {
        const QString nombre = QString::fromLatin1(n);
        QVariant valor = defectos.value(nombre);
        // The scan replaces a direct lookup because stored keys may differ in case from the list.
        // It does not stop at the first match, so the last one in map order wins: with both
        // "barCode" and "barcode" stored, the latter counts, since upper case sorts first.
        for (auto it = almacen.begin(); it != almacen.end(); ++it)
            if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
                valor = it.value();
        // Invalid means neither a default nor a usable stored value; passing it to Set could
        // overwrite the current value with an empty conversion.
        if (!valor.isValid())
            continue;
        try {
            Set(nombre, valor);
        } catch (const std::exception&) {
            // Passed over: the property keeps its value.
        }
    }
}

QVariantMap TzkBarCodeX::WriteProperties() const
{
    QVariantMap almacen;
    // Keys take the spelling of the list, and values are what the getters return, not the raw
    // fields: colour numbers, the font name as given, the switches as words. Lsize, barsupplement,
    // standAlone and the recorded positions are not in the list and so are not saved.
    for (const char* n : kGuardadas)
        almacen.insert(QString::fromLatin1(n), Get(QString::fromLatin1(n)));
    return almacen;
}

TzkBarCodeX::TzkBarCodeX(const forms::ControlInit& init) : UserControl(init)
{
    // The label is a child of the control's widget, which deletes it. It has no pixmap until the
    // first paintBarcode.
    m_vista = new QLabel(Widget());
    m_vista->move(0, 0);
    SuperficieCodigoBarras& s = m_superficie;

    // The accessors hold this or a reference to m_superficie, so the control must stay at the same
    // address for as long as they can be called.
    const auto texto = [this](const QString& nombre, QString SuperficieCodigoBarras::*campo) {
        DefineProperty(
            nombre, [this, campo] { return m_superficie.*campo; },
            [this, campo](const QVariant& v) { m_superficie.*campo = forms::ToText(v); });
    };
    // The auto member pointer lets one helper serve both the 16-bit and the 32-bit fields; reading
    // widens either to int.
    const auto entero = [this](const QString& nombre, auto SuperficieCodigoBarras::*campo) {
        DefineProperty(
            nombre, [this, campo] { return int(m_superficie.*campo); },
            [this, campo](const QVariant& v) {
                using T = std::remove_reference_t<decltype(m_superficie.*campo)>;
                // T is the field's own type, so the number is converted to that width; an int16_t
                // field holds -32768 to 32767.
                m_superficie.*campo = T(forms::ToInt(v));
            });
    };
    const auto booleano = [this](const QString& nombre, bool SuperficieCodigoBarras::*campo) {
        DefineProperty(
            nombre, [this, campo] { return m_superficie.*campo; },
            [this, campo](const QVariant& v) { m_superficie.*campo = forms::ToBool(v); });
    };
    // Colours read back as they were set (a system colour stays a system colour).
    const auto color = [this](const QString& nombre, QColor SuperficieCodigoBarras::*campo) {
        // Seeds the number from the surface's initial colour, so that a read before the first set
        // returns a real value.
        m_coloresVB[nombre] = forms::ColorToVB(m_superficie.*campo);
        DefineProperty(
            nombre, [this, nombre] { return m_coloresVB.value(nombre); },
            [this, nombre, campo](const QVariant& v) {
                // Two forms are kept in step: the number for reading back and the QColor for
                // drawing. Code that changes the QColor directly would leave the property
                // reporting the old number.
                m_coloresVB[nombre] = v.toLongLong();
                m_superficie.*campo = forms::ColorFromVB(v.toLongLong());
            });
    };
    texto(QStringLiteral("barcode"), &SuperficieCodigoBarras::barcode);
    entero(QStringLiteral("barType"), &SuperficieCodigoBarras::barType);
    booleano(QStringLiteral("barcheckCharacter"), &SuperficieCodigoBarras::barcheckCharacter);
    entero(QStringLiteral("barHeight"), &SuperficieCodigoBarras::barHeight);
    entero(QStringLiteral("bartopMargin"), &SuperficieCodigoBarras::bartopMargin);
    entero(QStringLiteral("barleftMargin"), &SuperficieCodigoBarras::barleftMargin);
    entero(QStringLiteral("Xsize"), &SuperficieCodigoBarras::Xsize);
    entero(QStringLiteral("Nsize"), &SuperficieCodigoBarras::Nsize);
    entero(QStringLiteral("Isize"), &SuperficieCodigoBarras::Isize);
    DefineProperty(
        QStringLiteral("Hsize"), [&s] { return s.Hsize; }, [&s](const QVariant& v) { s.Hsize = forms::ToDouble(v); });
    entero(QStringLiteral("Lsize"), &SuperficieCodigoBarras::Lsize);
    entero(QStringLiteral("barextraHeight"), &SuperficieCodigoBarras::barextraHeight);
    booleano(QStringLiteral("barguardBars"), &SuperficieCodigoBarras::barguardBars);
    booleano(QStringLiteral("bardrawText"), &SuperficieCodigoBarras::bardrawText);
    booleano(QStringLiteral("bartextOnTop"), &SuperficieCodigoBarras::bartextOnTop);
    color(QStringLiteral("barFontColor"), &SuperficieCodigoBarras::barFontColor);
    color(QStringLiteral("barForeColor"), &SuperficieCodigoBarras::barForeColor);
    color(QStringLiteral("barBackColor"), &SuperficieCodigoBarras::barBackColor);
    DefineProperty(
        QStringLiteral("barFont"), [this] { return m_fuente; },
        [this, &s](const QVariant& v) {
            // The old default face of the windows is drawn with its metric twin.
            const QString nombre = forms::ToText(v);
            // The requested name is kept apart from the family drawn, so "MS Sans Serif" reads
            // back and is stored under that name although the surface uses "Liberation Sans". Only
            // the family changes; size and style stay.
            m_fuente = nombre;
            s.barFont.setFamily(nombre == QLatin1String("MS Sans Serif") ? QStringLiteral("Liberation Sans") : nombre);
        });
    entero(QStringLiteral("barCode128Set"), &SuperficieCodigoBarras::barCode128Set);
    texto(QStringLiteral("barCODABARStartChar"), &SuperficieCodigoBarras::barCODABARStartChar);
    texto(QStringLiteral("barCODABARStopChar"), &SuperficieCodigoBarras::barCODABARStopChar);
    // Held as text but read as a number: "01" reads back as 1, and text that is not a number as 0.
    DefineProperty(
        QStringLiteral("barUPCESytem"), [&s] { return s.barUPCESytem.toInt(); },
        [&s](const QVariant& v) { s.barUPCESytem = forms::ToText(v); });
    for (auto [nombre, campo] : {std::pair{"barUPCEANSupplement2", &SuperficieCodigoBarras::barUPCEANSupplement2},
                                 std::pair{"barUPCEANSupplement5", &SuperficieCodigoBarras::barUPCEANSupplement5}}) {
        DefineProperty(
            QString::fromLatin1(nombre), [&s, campo] { return TextoBooleano(s.*campo); },
            [&s, campo](const QVariant& v) { s.*campo = forms::ToBool(v); });
    }
    // The painters record these positions, so they describe the symbol last painted rather than a
    // setting.
    for (auto [nombre, campo] : {std::pair{"barleftGuardBar", &SuperficieCodigoBarras::barleftGuardBar},
                                 std::pair{"barcenterGuardLeft", &SuperficieCodigoBarras::barcenterGuardLeft},
                                 std::pair{"barcenterGuardRight", &SuperficieCodigoBarras::barcenterGuardRight},
                                 std::pair{"barrightGuardBar", &SuperficieCodigoBarras::barrightGuardBar},
                                 std::pair{"barsupplementStart", &SuperficieCodigoBarras::barsupplementStart},
                                 std::pair{"barsupplementEnd", &SuperficieCodigoBarras::barsupplementEnd}})
        entero(QString::fromLatin1(nombre), campo);
    texto(QStringLiteral("barsupplement"), &SuperficieCodigoBarras::barsupplement);
    entero(QStringLiteral("barsupSeparation"), &SuperficieCodigoBarras::barsupSeparation);
    entero(QStringLiteral("barsupHeight"), &SuperficieCodigoBarras::barsupHeight);
    entero(QStringLiteral("barsuplementTopMargin"), &SuperficieCodigoBarras::barsuplementTopMargin);
    entero(QStringLiteral("barpostnetHeightTallBar"), &SuperficieCodigoBarras::barpostnetHeightTallBar);
    entero(QStringLiteral("barpostnetHeightShortBar"), &SuperficieCodigoBarras::barpostnetHeightShortBar);
    entero(QStringLiteral("barsymbolEnd"), &SuperficieCodigoBarras::barsymbolEnd);
    booleano(QStringLiteral("standAlone"), &SuperficieCodigoBarras::standAlone);

    DefineMethod(QStringLiteral("paintBarcode"), [this](const QVariantList&) -> QVariant {
        paintBarcode();
        return {};
    });
    // A call without an argument passes an empty name, because value(0) of an empty list is an
    // invalid variant. The result is the surface's error number, 0 for success.
    DefineMethod(QStringLiteral("saveToBMP"), [this](const QVariantList& a) -> QVariant {
        return int(saveToBMP(a.value(0).toString()));
    });
    DefineMethod(QStringLiteral("setSize"), [this](const QVariantList& a) -> QVariant {
        setSize(int16_t(forms::ToInt(a.value(0))), int16_t(forms::ToInt(a.value(1))));
        return {};
    });
}

void TzkBarCodeX::AjustarSuperficie()
{
    const QSize tam = Widget()->size();
    // The surface is resized only on a real difference; otherwise the existing image is kept.
    if (tam != m_superficie.Imagen().size())
        m_superficie.setSize(int16_t(tam.width()), int16_t(tam.height()));
}

void TzkBarCodeX::Mostrar()
{
    // The label gets a copy of the image, so later drawing on the surface stays invisible until
    // this runs again.
    m_vista->resize(m_superficie.Imagen().size());
    m_vista->setPixmap(QPixmap::fromImage(m_superficie.Imagen()));
}

void TzkBarCodeX::paintBarcode()
{
    AjustarSuperficie();
    try {
        m_superficie.paintBarcode();
    } catch (...) {
        // The elements drawn before the error are shown first, then the bare throw passes the same
        // exception on with its type intact.
        Mostrar();
        throw;
    }
    Mostrar();
}

int16_t TzkBarCodeX::saveToBMP(const QString& nombre)
{
    AjustarSuperficie();
    // This paints the surface again without calling Mostrar, so the screen keeps the last
    // paintBarcode result even if properties have changed since.
    return m_superficie.saveToBMP(nombre);
}

void TzkBarCodeX::setSize(int16_t ancho, int16_t alto)
{
    // Only the control's size is set here; the surface follows in AjustarSuperficie at the next
    // paint or save.
    SetHeight(alto);
    SetWidth(ancho);
}

} // namespace DKLIB_VAZO_Formularios
