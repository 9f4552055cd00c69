// The import wizard's captions on its first two steps in either language, with the program's own
// format: the format's long name in its combo box, and the size of the file under the rule of the
// header of the counts.
#include "ConfiguracionImportacion.h"
#include "DKLIB_GIMP/Formularios/F_IMPORTAR.h"
#include "DKLIB_GIMP/Formularios/clsGesImportacion.h"
#include "forms/Controls.h"
#include "support/CaptionFit.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using DKLIB_GIMP_Formularios::clsGesImportacion;
using DKLIB_GIMP_Formularios::F_IMPORTAR;

namespace {

// The wizard with the work of its steps left out.
class F_IMPORTAR_SinTrabajo : public F_IMPORTAR {
protected:
    void CargarDatosImportar() override {}
    void ProcesarFichero() override {}
    void RealizarImportacion() override {}
};

TEST(TitulosImportar, TheProgramsFormatAndTheFilesSizeFitTheirRoomInEitherLanguage)
{
    struct Caso {
        const char* idioma;
        const char* columna;
    };
    for (const Caso& c : {Caso{"C", "TXT_CAS"}, Caso{"E", "TXT_EUS"}}) {
        SCOPED_TRACE(c.idioma);
        testing_support::MessageRecorder cajas;
        testing_support::ScratchDir dir;
        const QString datos = dir.file(QStringLiteral("datos349.txt"));
        QFile f(datos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3012, 'x'));
        f.close();
        clsGesImportacion gestor;
        gestor.StrFicheroINI = dir.file(QStringLiteral("DEKOR_2012.INI"));
        gestor.strModelo = QStringLiteral("349");
        gestor.strIdioma = QString::fromLatin1(c.idioma);
        ASSERT_TRUE(gestor.booInicializar(gimp_pruebas::Referencia()));
        // The name the main program gives its format.
        const QString formato =
            testing_support::ReadRows(gimp_pruebas::Referencia(),
                                      QStringLiteral("SELECT %1 FROM MENSAJES WHERE OBJETO = 'PAN' AND CODIGO = 29")
                                          .arg(QString::fromLatin1(c.columna)))
                .value(0);
        ASSERT_FALSE(formato.isEmpty());
        ASSERT_TRUE(gestor.booAgregarFormato(QStringLiteral("QUILLEN"), gimp_pruebas::Referencia(),
                                             QStringLiteral("MI_FORMATO_ENTRADA"), formato, false));
        F_IMPORTAR_SinTrabajo v;
        v.objGesImportacion = &gestor;
        v.Show();
        QApplication::processEvents();
        EXPECT_EQ(v.cboFormato().Text(), formato);
        EXPECT_EQ(testing_support::CutCaptions(v.Window()), QStringList()) << "on step 0";
        v.txt(0).SetText(datos);
        QTest::keyClick(v.cmd(1).Button(), Qt::Key_Space);
        QApplication::processEvents();
        ASSERT_EQ(v.Paso(), 1);
        EXPECT_TRUE(v.lblTama().Caption().startsWith(QStringLiteral("3.012"))) << v.lblTama().Caption().toStdString();
        EXPECT_EQ(testing_support::CutCaptions(v.Window()), QStringList()) << "on step 1";
        EXPECT_EQ(cajas.Count(), 0);
    }
}

} // namespace
