// The check of the decimal separator of the regional settings.
#include "Comun/VUV_ConfigRegional.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using testing_support::MessageRecorder;

// Each locale goes through two calls: the separator it yields is checked first, then whether the
// check admits it or shows the box.
TEST(VUV_ConfigRegional, CommaAndPointPassAnyOtherSeparatorIsRefusedByName)
{
    struct Caso {
        const char* locale;
        const char* separador;
        bool admitido;
    };
    // The last two locales write decimals with U+066B, neither a comma nor a point, so they take
    // the path of the refusal.
    const Caso casos[] = {
        {"es_ES", ",", true}, {"de_DE", ",", true},  {"en_US", ".", true},
        {"C", ".", true},     {"ps_AF", "٫", false}, {"fa_IR", "٫", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromUtf8(c.locale));
        EXPECT_EQ(VUV_ConfigRegional::strSeparadorDecimal(locale), QString::fromUtf8(c.separador));
        // A recorder for each locale starts its count at zero, so the single box checked below
        // belongs to this locale.
        MessageRecorder rec;
        if (!c.admitido)
            rec.Expect(QStringLiteral("Revise la Configuración Regional de su equipo en el Panel de Control."),
                       vb::vbOK, QStringLiteral("Ostelmark"));
        EXPECT_EQ(VUV_ConfigRegional::booComprobarSeparador(locale), c.admitido);
        if (!c.admitido) {
            // A fatal check, because Last() has no box to give when none was shown.
            ASSERT_EQ(rec.Count(), 1);
            EXPECT_EQ(rec.Last().text,
                      QStringLiteral("Revise la Configuración Regional de su equipo en el Panel de Control.\r\n\r\n"
                                     "  Configuración incorrecta del símbolo separador de decimales.\r\n"
                                     "  Separador   utilizado: '") +
                          QString::fromUtf8(c.separador) +
                          QStringLiteral("'\r\n"
                                         "  Separadores admitidos: ',' ó '.'"));
            // 0x70 keeps the icon bits of the style, so the button bits play no part in the
            // comparison with vbCritical (16).
            EXPECT_EQ(rec.Last().style & 0x70, vb::vbCritical);
        }
    }
}
