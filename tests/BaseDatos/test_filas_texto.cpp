// The text form of the rows of the databases we ship.
#include "BaseDatos/FilasTexto.h"

#include <gtest/gtest.h>

using namespace basedatos;

namespace {

// Checks both directions: a cell is decoded, then encoded again, and must give the same text.
TEST(FilasTexto, CellsDecodeTheirEscapesAndNull)
{
    struct Case {
        const char* cell;
        std::optional<QString> value;
    };
    // An empty cell is null and a bare pair of quotes is an empty text; quotes around other text
    // belong to it.
    const Case cases[] = {
        {"", std::nullopt},
        {"\"\"", QString()},
        {"a\\tb", QStringLiteral("a\tb")},
        {"l1\\nl2\\r", QStringLiteral("l1\nl2\r")},
        {"c:\\\\x", QStringLiteral("c:\\x")},
        {"Ñandú", QStringLiteral("Ñandú")},
        {"\"x\"", QStringLiteral("\"x\"")},
    };
    for (const Case& c : cases) {
        const Celda v = DecodificarCelda(QString::fromUtf8(c.cell));
        EXPECT_EQ(v.has_value(), c.value.has_value()) << c.cell;
        if (v && c.value) {
            EXPECT_EQ(*v, *c.value) << c.cell;
            // QString compares null and empty as equal, so the comparison above would not notice a
            // null string here.
            EXPECT_EQ(v->isNull(), false) << c.cell;
        }
        EXPECT_EQ(CodificarCelda(v), QString::fromUtf8(c.cell)) << c.cell;
    }
    // An unknown escape and a backslash at the end are errors, not literal text.
    EXPECT_THROW(DecodificarCelda(QStringLiteral("a\\x")), ErrorFilas);
    EXPECT_THROW(DecodificarCelda(QStringLiteral("a\\")), ErrorFilas);
}

TEST(FilasTexto, FileHasAHeaderAndRowsOfItsWidth)
{
    // A byte order mark and mixed line ends are accepted. The literal is split because "\xBFA"
    // would be read as one hexadecimal escape.
    const TablaTexto t = LeerFilas("\xEF\xBB\xBF"
                                   "A\tB\r\nx\t\n\t\"\"\n");
    EXPECT_EQ(t.columnas, (QStringList{"A", "B"}));
    ASSERT_EQ(t.filas.size(), 2);
    EXPECT_EQ(t.filas[0].linea, 2);
    EXPECT_EQ(*t.filas[0].celdas[0], "x");
    EXPECT_FALSE(t.filas[0].celdas[1].has_value());
    EXPECT_FALSE(t.filas[1].celdas[0].has_value());
    EXPECT_EQ(*t.filas[1].celdas[1], "");
    try {
        LeerFilas("A\tB\nx\n");
        ADD_FAILURE() << "a short row was read";
    } catch (const ErrorFilas& e) {
        EXPECT_NE(std::string(e.what()).find("línea 2"), std::string::npos) << e.what();
    }
    // An empty file lacks its header, while a header alone is a table without rows.
    EXPECT_THROW(LeerFilas(""), ErrorFilas);
    EXPECT_TRUE(LeerFilas("A\n").filas.isEmpty());
}

} // namespace
