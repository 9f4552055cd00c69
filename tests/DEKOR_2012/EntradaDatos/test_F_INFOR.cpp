// The information screen: its table, captions by language, the tick box shown or hidden, and the key
// "Mostrar" written to the program's INI file at every click (read back by Python's configparser).
#include "EntradaDatosFixture.h"

#include "EntradaDatos/F_INFOR.h"
#include "Comun/VUV_FINI.h"
#include "Inicio/Mdi.h"
#include "support/DialogDriver.h"
#include "support/FormTable.h"
#include "support/Keys.h"
#include "support/PythonVerdicts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

namespace entrada_tests {
namespace {

using DEKOR_2012_EntradaDatos::F_INFOR;

TEST(F_INFOR_Tabla, TheFormIsBuiltFromItsTable)
{
    F_INFOR f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_INFOR::Controles));
    EXPECT_FALSE(f.MDIChild());
}

class F_INFOR_Test : public EntradaDatosFixture {
protected:
    void SetUp() override
    {
        EntradaDatosFixture::SetUp();
        g.strRutaAplicacion = dir.path();
    }
    QString Ini() const { return QDir(dir.path()).filePath(DEKOR_2012_Inicio::Mdi::kFicheroINI); }
    // Whether configparser reads each value as the key Instalacion/Mostrar of the program's INI file.
    QList<bool> MostrarEs(const QStringList& valores)
    {
        const QString python = testing_support::PythonWithModule(QStringLiteral("configparser"));
        if (python.isEmpty())
            return {};
        QStringList lineas;
        for (const QString& v : valores)
            lineas << Ini() + QLatin1Char('|') + v;
        return testing_support::PythonVerdicts(python, R"(
import sys, configparser
for linea in sys.stdin.read().splitlines():
    ruta, esperado = linea.rsplit('|', 1)
    c = configparser.ConfigParser()
    c.read(ruta, encoding='utf-8')
    print('1' if c.get('Instalacion', 'Mostrar', fallback=None) == esperado else '0')
)",
                                               lineas);
    }
};

TEST_F(F_INFOR_Test, EveryClickOfTheTickBoxWritesTheKey)
{
    F_INFOR f;
    f.Show();
    auto* casilla = static_cast<QCheckBox*>(f.chk(0).Widget());
    ASSERT_TRUE(casilla->isVisible());
    QTest::mouseClick(casilla, Qt::LeftButton, {}, casilla->rect().center());
    EXPECT_EQ(MostrarEs({QStringLiteral("N")}), QList<bool>({true}));
    QTest::mouseClick(casilla, Qt::LeftButton, {}, casilla->rect().center());
    EXPECT_EQ(MostrarEs({QStringLiteral("S")}), QList<bool>({true}));
    // The main window's first activation then reads it from the same file.
    EXPECT_EQ(VUV_FINI::strLeerValorINI(Ini(), QStringLiteral("Instalacion"), QStringLiteral("Mostrar"), QString()),
              QStringLiteral("S"));
    f.Unload();
}

TEST_F(F_INFOR_Test, CaptionsByLanguageAndTheTickBoxOnlyWhenAsked)
{
    F_INFOR f;
    f.strIdioma = QStringLiteral("E");
    f.Show();
    EXPECT_EQ(f.Caption(), QStringLiteral("Aitorpen baliozkoak"));
    EXPECT_EQ(f.chk(0).Caption(), QStringLiteral("Pantaila hau ez erakutsi berriro"));
    EXPECT_TRUE(f.chk(0).Visible());
    f.Unload();

    // From the menu: shown modally without the tick box; Accept closes it and writes nothing.
    testing_support::DialogDriver dialogos;
    dialogos.Then<F_INFOR>(QStringLiteral("F_INFOR"), [](F_INFOR& pantalla) {
        EXPECT_FALSE(pantalla.chk(0).Visible());
        EXPECT_EQ(pantalla.Caption(), QStringLiteral("Declaraciones válidas"));
        pantalla.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), 0).PerformClick();
    });
    DEKOR_2012_EntradaDatos::PantallaInformacion().Mostrar(QStringLiteral("C"), false);
    EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_INFOR")});
    EXPECT_FALSE(QFile::exists(Ini()));
}

// Escape backs out of the screen shown from the menu, as its one button does.
TEST_F(F_INFOR_Test, EscapeClosesTheScreen)
{
    bool abierta = true;
    testing_support::DialogDriver dialogos;
    dialogos.Then<F_INFOR>(QStringLiteral("F_INFOR"), [&](F_INFOR& pantalla) {
        testing_support::FocusKeyClick(pantalla.Window(), Qt::Key_Escape);
        abierta = pantalla.IsLoaded();
        if (abierta)
            pantalla.Unload();
    });
    DEKOR_2012_EntradaDatos::PantallaInformacion().Mostrar(QStringLiteral("C"), false);
    EXPECT_EQ(dialogos.Shown(), QStringList{QStringLiteral("F_INFOR")});
    EXPECT_FALSE(abierta) << "Escape left the screen open";
}

// The declarations the screen names are this program's: exercises 2012 and 2013 as the declaration
// rule accepts them (2012 annual and fourth quarter, 2013 annual and every quarter), in both languages.
TEST_F(F_INFOR_Test, TheDeclarationsNamedAreThisProgramsExercises)
{
    const struct {
        const char* idioma;
        int lbl;
        const char* texto;
    } casos[] = {
        {"C", 1, "Anuales de los ejercicios 2012 y 2013"},
        {"C", 2, "Trimestrales: 4º de 2012 y todos los de 2013"},
        {"C", 3, "Mensuales: no se admiten en 2012 ni en 2013"},
        {"C", 5, "Anuales y 4º trimestre del ejercicio 2012"},
        {"C", 6, "Anuales y trimestrales del ejercicio 2013"},
        {"E", 1, "2012 eta 2013ko ekitaldietako urtekoak"},
        {"E", 2, "Hiruhilekoak: 2012ko 4.a eta 2013ko guztiak"},
        {"E", 3, "Hilekoak: 2012an eta 2013an ez dira onartzen"},
        {"E", 5, "2012ko ekitaldiko urtekoak eta 4. hiruhilekoa"},
        {"E", 6, "2013ko ekitaldiko urtekoak eta hiruhilekoak"},
    };
    for (const char* idioma : {"C", "E"}) {
        F_INFOR f;
        f.strIdioma = QString::fromLatin1(idioma);
        f.Show();
        for (const auto& c : casos)
            if (QLatin1String(c.idioma) == f.strIdioma) {
                const auto& etiqueta = f.CtlAs<forms::Label>(QStringLiteral("lbl"), c.lbl);
                EXPECT_EQ(etiqueta.Caption(), QString::fromUtf8(c.texto)) << idioma << " lbl " << c.lbl;
                // The whole text fits its label.
                const QWidget* w = etiqueta.Widget();
                EXPECT_LE(w->fontMetrics().horizontalAdvance(etiqueta.Caption()), w->width()) << c.texto;
            }
        f.Unload();
    }
}

} // namespace
} // namespace entrada_tests
