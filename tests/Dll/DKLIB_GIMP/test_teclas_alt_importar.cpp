// The import wizard's file box: Alt with a letter that no access key of the wizard takes leaves the
// path as it was, selected or not; the letter alone types over the selection.
#include "ConfiguracionImportacion.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "forms/Controls.h"
#include "support/Activation.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using DKLIB_GIMP_Formularios::clsGesImportacion;
using DKLIB_GIMP_Formularios::F_IMPORTAR;

namespace {

TEST(TeclasAltImportar, AltWithALetterNoAccessKeyTakesLeavesThePathAsItWas)
{
    testing_support::MessageRecorder cajas;
    testing_support::ScratchDir dir;
    clsGesImportacion gestor;
    gestor.StrFicheroINI = dir.file(QStringLiteral("DEKOR_2012.INI"));
    gestor.strModelo = QStringLiteral("349");
    ASSERT_TRUE(gestor.booInicializar(gimp_pruebas::Referencia()));
    F_IMPORTAR f;
    f.objGesImportacion = &gestor;
    f.Show();
    // The box can only become the application's focus widget inside the active window, so the
    // activation has to come before the loop.
    ASSERT_TRUE(testing_support::ActivateAsAClick(f.Window()));
    const QString ruta = dir.file(QStringLiteral("datos349.txt"));
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        const char* texto;
        bool seleccionada;
        QString resultado;
    };
    // The first three cases hold Alt and expect the path back. The last sends the same key without
    // Alt and expects "i", which shows that the keys do reach the box and that the others don't
    // pass because nothing arrived.
    const Caso casos[] = {
        {Qt::Key_I, Qt::AltModifier, "i", true, ruta},
        {Qt::Key_I, Qt::AltModifier, "i", false, ruta},
        {Qt::Key_I, Qt::AltModifier | Qt::ShiftModifier, "I", true, ruta},
        {Qt::Key_I, Qt::NoModifier, "i", true, QStringLiteral("i")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.modificadores & Qt::AltModifier ? " with Alt" : "") +
                     (c.seleccionada ? ", the path selected" : ""));
        QLineEdit* caja = f.txt(0).Edit();
        f.txt(0).SetText(ruta);
        caja->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([caja] { return QApplication::focusWidget() == caja; },
                                    testing_support::kXServerWait));
        // A letter that got through would replace a selected path, while at the end it would be
        // appended, giving "datos349.txti".
        if (c.seleccionada)
            caja->selectAll();
        else
            caja->end(false);
        // The key goes to the window's handle and not straight to the box, so shortcuts get their
        // turn first. The text is given explicitly, so the Alt events carry a letter too.
        QTest::sendKeyEvent(QTest::Click, f.Window()->windowHandle(), c.tecla, QString::fromLatin1(c.texto),
                            c.modificadores);
        EXPECT_EQ(f.txt(0).Text(), c.resultado);
        // The letter must not have pressed Next either.
        EXPECT_EQ(f.Paso(), 0);
    }
    EXPECT_EQ(cajas.Count(), 0);
    f.Unload();
}

} // namespace
