// The declarants, declarations and operations lists, a declaration and an editor open in the main
// window while its backup and restore items run: the user database is closed and opened again under
// them, and the lists go on working on it (the restored rows after a restore); after a restore an
// editor and a declaration show their records again, or close when the restored data lack them. The main
// window keeps its state and size.
#include "DEKOR_2012/Listas/Formularios/ListasCopiaFixture.h"
#include "Datos/clsPresentador.h"
#include "EntradaDatos/F_DECLARACION.h"
#include "EntradaDatos/F_DECLARANTE.h"
#include "EntradaDatos/F_OPERACION_LISTA.h"
#include "ListaPaginada/ctrlLista.h"
#include "Listas/Formularios/F_DECLARACION_LISTA.h"
#include "Listas/Formularios/F_DECLARANTE_LISTA.h"
#include "forms/ListView.h"
#include "support/Activation.h"
#include "support/Keys.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace listas_copia_tests {
namespace {

using DEKOR_2012_ListaPaginada::ctrlLista;
using DEKOR_2012_Listas_Formularios::F_DECLARACION_LISTA;
using DEKOR_2012_Listas_Formularios::F_DECLARANTE_LISTA;

const QString kAna = QStringLiteral("11111111H");
const QString kDiego = QStringLiteral("33333333P");

class ListasDuranteCopia : public CopiaFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CopiaFixture::SetUp());
        DeclaranteConDeclaraciones(kAna, QStringLiteral("Ana"), {{2012, "1T"}});
        DeclaranteConDeclaraciones(kDiego, QStringLiteral("Diego"), {{2012, "1T"}, {2013, "0A"}});
        for (const char* nif : {"12345678901", "98765432109"})
            Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                    "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, 2012, '1T', 1, "
                                    "'FR', ?, 'E', 'DUPONT SA', 100)"),
                     {kDiego, QString::fromLatin1(nif)});
    }

    // The three lists open side by side in the main window: the declarants, Diego's declarations and
    // the operations of his declaration of 2012 1T.
    void AbrirListas()
    {
        // As the Declarante menu's Abrir opens it: no declarant to go to.
        auto ninguno = vb::Collection::New();
        ninguno->Add(QString(), QStringLiteral("NIF"));
        mdi->ListaDeclarantes(ninguno, nullptr);
        auto* declaraciones = new F_DECLARACION_LISTA;
        declaraciones->SetDeleteOnUnload(true);
        const vb::CollectionPtr diego = Registro(kDiego, 0, QString());
        declaraciones->colDatos->Add(diego->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        declaraciones->colDatos->Add(diego->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        declaraciones->strNif = kDiego;
        declaraciones->Show();
        auto* operaciones = new DEKOR_2012_EntradaDatos::F_OPERACION_LISTA;
        operaciones->SetDeleteOnUnload(true);
        const vb::CollectionPtr declaracion = Registro(kDiego, 2012, QStringLiteral("1T"));
        operaciones->colDatos->Add(declaracion->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        operaciones->colDatos->Add(declaracion->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        operaciones->Show();
        QApplication::processEvents();
        ASSERT_TRUE(Abierta<F_DECLARANTE_LISTA>());
        ASSERT_TRUE(Abierta<F_DECLARACION_LISTA>());
        ASSERT_TRUE(Abierta<DEKOR_2012_EntradaDatos::F_OPERACION_LISTA>());
    }
    QList<ctrlLista*> Listas()
    {
        return {&Abierta<F_DECLARANTE_LISTA>()->grdDeclarantes(), &Abierta<F_DECLARACION_LISTA>()->grdDeclaraciones(),
                &Abierta<DEKOR_2012_EntradaDatos::F_OPERACION_LISTA>()->grdOperaciones()};
    }
    // The number of rows of each list.
    QList<int> Registros()
    {
        QList<int> r;
        for (ctrlLista* l : Listas())
            r << l->lngNumRegistros();
        return r;
    }
    // Uses every list as a user does: a click on it, the next row by key, then the list loaded again.
    void Usar()
    {
        for (ctrlLista* l : Listas()) {
            ASSERT_TRUE(testing_support::ActivateAsAClick(mdi->Window()));
            l->lsvLista().SetFocus();
            testing_support::KeyClick(l->lsvLista().Widget(), Qt::Key_Down);
            testing_support::KeyClick(l->lsvLista().Widget(), Qt::Key_Up);
            l->CargarDatos(true);
            ASSERT_TRUE(l->colElementoSeleccionado());
            EXPECT_FALSE(l->colElementoSeleccionado()->IsEmpty());
        }
    }
};

TEST_F(ListasDuranteCopia, TheListsWorkAfterABackupAndShowTheRestoredRowsAfterARestore)
{
    ASSERT_NO_FATAL_FAILURE(AbrirListas());
    EXPECT_EQ(Registros(), (QList<int>{2, 2, 2}));
    const QRect geometria = mdi->Window()->geometry();
    const QString copia = dir.file(QStringLiteral("Copia Seguridad 349 2013.TZK"));

    cajas.Expect(Mensaje("PAN", 13) + QLatin1Char(' ') + copia, vb::vbOK, mdi->Caption());
    Pulsar("mnuHacerCop");
    cajas.VerifyAllShown();
    ASSERT_TRUE(QFile::exists(copia));
    // The lists read through the database opened again: no box.
    ASSERT_NO_FATAL_FAILURE(Usar());
    EXPECT_EQ(Registros(), (QList<int>{2, 2, 2}));
    EXPECT_EQ(mdi->WindowState(), forms::vbNormal);
    EXPECT_EQ(mdi->Window()->geometry().size(), geometria.size());

    // Changes after the backup, which the restore takes back.
    Ejecutar(QStringLiteral("DELETE FROM [OPERACIONES] WHERE [NIF_COM] = '12345678901'"));
    Ejecutar(QStringLiteral("DELETE FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = 2013"), {kDiego});
    Ejecutar(QStringLiteral("DELETE FROM [DECLARACIONES] WHERE [NIF] = ?"), {kAna});
    Ejecutar(QStringLiteral("DELETE FROM [DECLARANTES] WHERE [NIF] = ?"), {kAna});
    for (ctrlLista* l : Listas())
        l->CargarDatos(true);
    EXPECT_EQ(Registros(), (QList<int>{1, 1, 1}));

    cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
    Pulsar("mnuRecuperarCop");
    cajas.VerifyAllShown();
    EXPECT_EQ(Registros(), (QList<int>{2, 2, 2}));
    EXPECT_EQ(Abierta<F_DECLARANTE_LISTA>()->grdDeclarantes().lsvLista().Items().Count(), 2);
    ASSERT_NO_FATAL_FAILURE(Usar());
    EXPECT_EQ(mdi->WindowState(), forms::vbNormal);
    EXPECT_EQ(mdi->Window()->geometry().size(), geometria.size());
    EXPECT_TRUE(mdi->Enabled());
    EXPECT_EQ(cajas.Count(), 2);
}

TEST_F(ListasDuranteCopia, ARestoreClosesTheDeclarationsItNoLongerHoldsAndShowsTheOthersAndTheEditorAgain)
{
    const auto abrirDeclaracion = [&](int ejercicio, const QString& periodo) {
        auto* f = new DEKOR_2012_EntradaDatos::F_DECLARACION;
        f->SetDeleteOnUnload(true);
        const vb::CollectionPtr registro = Registro(kDiego, ejercicio, periodo);
        f->colDatos->Add(registro->Item(QStringLiteral("DECLARANTE")), QStringLiteral("DECLARANTE"));
        f->colDatos->Add(registro->Item(QStringLiteral("DECLARACION")), QStringLiteral("DECLARACION"));
        f->Show();
        QApplication::processEvents();
        return QPointer<DEKOR_2012_EntradaDatos::F_DECLARACION>(f);
    };
    const auto abrirEditor = [&] {
        // As the declarants list opens it to change a declarant.
        auto* f = new DEKOR_2012_EntradaDatos::F_DECLARANTE;
        f->SetDeleteOnUnload(true);
        EXPECT_TRUE(DEKOR_2012_Datos::clsPresentador().booObtenerPresentador(*f->colDatos));
        EXPECT_TRUE(DEKOR_2012_Datos::clsDeclarante().booObtenerDeclaranteRepresentante(*f->colDatos, kDiego));
        f->Show();
        QApplication::processEvents();
        return QPointer<DEKOR_2012_EntradaDatos::F_DECLARANTE>(f);
    };
    QPointer<DEKOR_2012_EntradaDatos::F_DECLARANTE> editor = abrirEditor();
    QPointer<DEKOR_2012_EntradaDatos::F_DECLARACION> primera = abrirDeclaracion(2012, QStringLiteral("1T"));
    ASSERT_EQ(primera->LblDat(5).Caption(), QStringLiteral("2"));

    // A backup replaces nothing: every window stays as it was.
    cajas.Expect(Mensaje("PAN", 13), vb::vbOK, mdi->Caption());
    Pulsar("mnuHacerCop");
    cajas.VerifyAllShown();
    ASSERT_TRUE(editor && editor->IsLoaded());
    ASSERT_TRUE(primera && primera->IsLoaded());
    EXPECT_EQ(primera->LblDat(5).Caption(), QStringLiteral("2"));

    // After the backup: an operation less, and a declaration the backup does not hold.
    Ejecutar(QStringLiteral("DELETE FROM [OPERACIONES] WHERE [NIF_COM] = '12345678901'"));
    Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA]) VALUES "
                            "(?, 2013, '2T', 1)"),
             {kDiego});
    primera->Unload();
    QApplication::processEvents();
    primera = abrirDeclaracion(2012, QStringLiteral("1T"));
    ASSERT_EQ(primera->LblDat(5).Caption(), QStringLiteral("1"));
    QPointer<DEKOR_2012_EntradaDatos::F_DECLARACION> nueva = abrirDeclaracion(2013, QStringLiteral("2T"));
    ASSERT_TRUE(nueva && nueva->IsLoaded());

    cajas.Expect(Mensaje("PAN", 15), vb::vbOK, mdi->Caption());
    Pulsar("mnuRecuperarCop");
    cajas.VerifyAllShown();
    QApplication::processEvents();
    // The declarant edited is in the restored data: its editor shows it again.
    ASSERT_TRUE(editor && editor->IsLoaded());
    EXPECT_EQ(editor->colDatos->ItemCollection(QStringLiteral("DECLARANTE"))->ItemText(QStringLiteral("NIF")), kDiego);
    EXPECT_TRUE(!nueva || !nueva->IsLoaded());
    ASSERT_TRUE(primera && primera->IsLoaded());
    EXPECT_EQ(primera->LblDat(5).Caption(), QStringLiteral("2"));
    EXPECT_EQ(cajas.Count(), 2);
}

} // namespace
} // namespace listas_copia_tests
