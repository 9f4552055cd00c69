// Controls with memory: values loaded from and saved to an INI file through each kind's default
// property.
#include "Comun/Formularios/clsManejadorControles.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/ProfileIni.h"

#include <QFile>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;

namespace {

const QString kComponente = QStringLiteral("DKLIB_DEZI");

// Writes the bytes exactly as given: without the Text flag no line end is converted, which the
// byte comparisons in these tests depend on. An existing file is replaced. The file is closed on
// return, so the manager then reads the complete content.
void Escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// with expected content fails in both cases.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A form with one or more controls of each kind the tests need, and a manager pointed at an INI
// file in a scratch folder. The declaration order matters: ini is built from dir. The file itself
// is not created here; each test writes the content it wants.
struct Formulario {
    forms::Form f{QStringLiteral("F_OPCIONES")};
    Comun_Formularios::clsManejadorControles m{vb::Componente::De(kComponente)};
    testing_support::ScratchDir dir;
    QString ini = dir.file(QStringLiteral("OPCIONES.INI"));
    Formulario()
    {
        for (int i = 0; i < 3; ++i)
            f.Add<forms::TextBox>(QStringLiteral("txt"), i);
        f.Add<forms::ComboBox>(QStringLiteral("cbo"));
        f.Add<forms::CheckBox>(QStringLiteral("chk"));
        f.Add<forms::OptionButton>(QStringLiteral("opt"));
        f.Add<forms::Label>(QStringLiteral("lbl"));
        f.Add<forms::Frame>(QStringLiteral("fra"));
        // Replaces the default file in the program's folder, so the tests neither read nor write
        // there.
        m.strFicheroConfiguracion = ini;
        m.InicializarFormularioNormal(f);
    }
    // Reads a property as text, whatever its type, so one comparison serves them all: a check
    // box's 1 becomes "1" and an option button's True becomes "true". An index of -1 stands for a
    // control that is not in an array.
    QString Valor(const QString& nombre, int indice = -1, const QString& propiedad = QStringLiteral("Text")) const
    {
        return f.Ctl(nombre, indice).Get(propiedad).toString();
    }
};

} // namespace

TEST(Memoria, TheDefaultFileIsNamedAfterTheComponentInTheProgramsFolder)
{
    Comun_Formularios::clsManejadorControles m{vb::Componente::De(kComponente)};
    QString carpeta = forms::App::Path();
    // The separator is added only when the path does not already end in one, as it does for a root
    // folder.
    if (!carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');
    EXPECT_EQ(m.strFicheroConfiguracion, carpeta + QStringLiteral("DKLIB_DEZI.INI"));
}

TEST(Memoria, LoadsEachKindThroughItsDefaultPropertyWithDefaultsAndLimits)
{
    Formulario t;
    MessageRecorder r;
    // Longer than the 255 characters that a load returns, so the cut shows in the result.
    const QByteArray largo(300, 'x');
    Escribir(t.ini, "[Opciones]\r\nvacio=\r\nlargo=" + largo +
                        "\r\nespacios=  con blancos  \r\ncombo=Dos\r\n"
                        "marca=1\r\nopcion=Verdadero\r\netiqueta=Titulo\r\n");
    // One registration and the value expected after the load. The property is used only to read
    // the result; the manager is not told which one to fill.
    struct Caso {
        const char* control;
        int indice;
        const char* clave;
        const char* defecto;
        const char* propiedad;
        QString esperado;
    };
    // A missing key gives the default, but a key that is present and empty gives an empty text,
    // not the default. The 300 characters are cut to 255, and the word "Verdadero" reaches the
    // option button as a true value.
    const Caso casos[] = {
        {"txt", 0, "falta", "por defecto", "Text", QStringLiteral("por defecto")},
        {"txt", 1, "vacio", "por defecto", "Text", QString()},
        {"txt", 2, "largo", "", "Text", QString(255, QLatin1Char('x'))},
        {"cbo", -1, "combo", "", "Text", QStringLiteral("Dos")},
        {"chk", -1, "marca", "0", "Value", QStringLiteral("1")},
        {"opt", -1, "opcion", "", "Value", QStringLiteral("true")},
        {"lbl", -1, "etiqueta", "", "Caption", QStringLiteral("Titulo")},
    };
    // Section and key are registered with blanks around them, while the file has them without, so
    // the values are found only if the manager trims both names.
    for (const Caso& c : casos)
        t.m.AsignarControlConMemoria(t.f.Ctl(QLatin1String(c.control), c.indice), QStringLiteral(" Opciones "),
                                     QStringLiteral(" %1 ").arg(QLatin1String(c.clave)), QLatin1String(c.defecto));
    t.m.CargarControlesConMemoria(t.f);
    for (const Caso& c : casos)
        EXPECT_EQ(t.Valor(QLatin1String(c.control), c.indice, QLatin1String(c.propiedad)), c.esperado) << c.clave;
    EXPECT_EQ(r.Count(), 0);
}

TEST(Memoria, SavesEveryValueAndKeepsTheOtherLines)
{
    Formulario t;
    MessageRecorder r;
    // The comment, the foreign section and an old value are there to see what a save leaves alone.
    // "texto" exists and has to be replaced; "marca" does not and has to be added.
    Escribir(t.ini, "; ajustes\r\n[Otra]\r\nclave=valor\r\n[Opciones]\r\ntexto=viejo\r\n");
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("txt"), 0), QStringLiteral("Opciones"), QStringLiteral("texto"),
                                 QStringLiteral("d"));
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("chk")), QStringLiteral("Opciones"), QStringLiteral("marca"),
                                 QStringLiteral("0"));
    // The values change after the registration: a save has to read the controls at that moment and
    // not what they held when they were registered.
    t.f.Ctl(QStringLiteral("txt"), 0).Set(QStringLiteral("Text"), QStringLiteral("nuevo valor"));
    t.f.Ctl(QStringLiteral("chk")).Set(QStringLiteral("Value"), 1);
    t.m.GuardarControlesConMemoria(t.f);
    EXPECT_EQ(win::ReadProfileString(t.ini, QStringLiteral("Opciones"), QStringLiteral("texto"), QString()),
              QStringLiteral("nuevo valor"));
    EXPECT_EQ(win::ReadProfileString(t.ini, QStringLiteral("Opciones"), QStringLiteral("marca"), QString()),
              QStringLiteral("1"));
    const QByteArray contenido = Leer(t.ini);
    // Checks the bytes up to the section header, so that a save that reordered or rewrote the
    // earlier lines would fail even though both values read back correctly.
    EXPECT_TRUE(contenido.startsWith("; ajustes\r\n[Otra]\r\nclave=valor\r\n[Opciones]\r\n")) << contenido.constData();
    EXPECT_EQ(r.Count(), 0);
}

TEST(Memoria, AMissingControlGetsItsBoxAndTheOthersAreStillLoadedAndSaved)
{
    Formulario t;
    MessageRecorder r;
    Escribir(t.ini, "[S]\r\nuno=1\r\ndos=2\r\ntres=3\r\n");
    // The extra element is registered between two that stay, so the test sees both what happens
    // before the failure and what happens after it.
    t.f.LoadControl(QStringLiteral("txt"), 7);
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("txt"), 0), QStringLiteral("S"), QStringLiteral("uno"),
                                 QString());
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("txt"), 7), QStringLiteral("S"), QStringLiteral("dos"),
                                 QString());
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("txt"), 2), QStringLiteral("S"), QStringLiteral("tres"),
                                 QString());
    t.f.UnloadControl(QStringLiteral("txt"), 7);

    r.Expect(QStringLiteral("'7'"), vb::vbOK, QStringLiteral("Cargar Controles con Memoria"));
    t.m.CargarControlesConMemoria(t.f);
    r.VerifyAllShown();
    // A trapped failure: an error, whatever its description says.
    EXPECT_EQ(vb::MsgBoxIcon(r.Last().style), vb::vbCritical);
    // The entries on both sides of the missing control are loaded, so its failure ends only its
    // own turn.
    EXPECT_EQ(t.Valor(QStringLiteral("txt"), 0), QStringLiteral("1"));
    EXPECT_EQ(t.Valor(QStringLiteral("txt"), 2), QStringLiteral("3"));

    t.f.Ctl(QStringLiteral("txt"), 0).Set(QStringLiteral("Text"), QStringLiteral("a"));
    t.f.Ctl(QStringLiteral("txt"), 2).Set(QStringLiteral("Text"), QStringLiteral("c"));
    r.Expect(QStringLiteral("'7'"), vb::vbOK, QStringLiteral("Guardar Controles con Memoria"));
    t.m.GuardarControlesConMemoria(t.f);
    r.VerifyAllShown();
    // With no control to read from, the key "dos" keeps its 2; it is neither emptied nor removed.
    // The two others are replaced in place, so the order of the lines stays the same.
    EXPECT_EQ(Leer(t.ini), QByteArray("[S]\r\nuno=a\r\ndos=2\r\ntres=c\r\n"));
    // One box for the load and one for the save: the entry of the missing control stays registered
    // and fails again each time.
    EXPECT_EQ(r.Count(), 2);
}

TEST(Memoria, AControlWithoutADefaultPropertyIsReportedAndSkipped)
{
    Formulario t;
    MessageRecorder r;
    Escribir(t.ini, "[S]\r\nmarco=x\r\n");
    // Registering the frame shows no box. The lack of a default property comes up only when a
    // value has to be set or read.
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("fra")), QStringLiteral("S"), QStringLiteral("marco"),
                                 QString());
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("txt"), 1), QStringLiteral("S"), QStringLiteral("texto"),
                                 QStringLiteral("def"));
    r.Expect(QStringLiteral("El objeto no acepta esta propiedad o método"), vb::vbOK,
             QStringLiteral("Cargar Controles con Memoria"));
    t.m.CargarControlesConMemoria(t.f);
    // The key "texto" is not in the file, so the text box gets its default although the frame
    // before it failed.
    EXPECT_EQ(t.Valor(QStringLiteral("txt"), 1), QStringLiteral("def"));
    // Saving keeps the frame's key as it is and writes the text box's value.
    r.Expect(QStringLiteral("El objeto no acepta esta propiedad o método"), vb::vbOK,
             QStringLiteral("Guardar Controles con Memoria"));
    t.m.GuardarControlesConMemoria(t.f);
    r.VerifyAllShown();
    // The default that was loaded is now written as a real value: "texto=def" is added to the
    // section, while "marco=x" is unchanged.
    EXPECT_EQ(Leer(t.ini), QByteArray("[S]\r\nmarco=x\r\ntexto=def\r\n"));
}

TEST(Memoria, ThePerCallFileOverloadsUseTheirFile)
{
    Formulario t;
    MessageRecorder r;
    // Both files hold the same section and key with different values, so each result tells which
    // file was used.
    const QString otro = t.dir.file(QStringLiteral("PRINCIPAL.INI"));
    Escribir(otro, "[S]\r\nclave=del otro\r\n");
    Escribir(t.ini, "[S]\r\nclave=del propio\r\n");
    // The registration names no file. The same entry can therefore be loaded from and saved to
    // whichever file the call gives.
    t.m.AsignarControlConMemoria(t.f.Ctl(QStringLiteral("txt"), 0), QStringLiteral("S"), QStringLiteral("clave"),
                                 QString());
    t.m.CargarControlesConMemoria(t.f, otro);
    EXPECT_EQ(t.Valor(QStringLiteral("txt"), 0), QStringLiteral("del otro"));
    t.f.Ctl(QStringLiteral("txt"), 0).Set(QStringLiteral("Text"), QStringLiteral("cambiado"));
    t.m.GuardarControlesConMemoria(t.f, otro);
    EXPECT_EQ(Leer(otro), QByteArray("[S]\r\nclave=cambiado\r\n"));
    EXPECT_EQ(Leer(t.ini), QByteArray("[S]\r\nclave=del propio\r\n"));
    // The path given to a call serves that call alone; the manager's own file setting is unchanged
    // afterwards.
    EXPECT_EQ(t.m.strFicheroConfiguracion, t.ini);
    EXPECT_EQ(r.Count(), 0);
}
