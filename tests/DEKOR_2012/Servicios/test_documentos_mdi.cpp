// The main window's attached-documents items with the real documents installed: each opens its
// document's window on the work folder's user database and returns when it is closed.
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/Formularios/VentanaDocumento.h"
#include "DKDOC/IGestorPantallasDoc.h"
#include "DKDOC/IProcesadorImpresion.h"
#include "DKDOC/IVentanas.h"
#include "DKDOC/VARGLOBAL.h"
#include "Inicio/IDocumentosAdjuntos.h"
#include "Inicio/Mdi.h"
#include "Servicios/DocumentosAdjuntos.h"
#include "forms/Controls.h"
#include "support/Keys.h"
#include "support/MessageRecorder.h"
#include "support/QStringPrinter.h"
#include "support/StartupGlobalsFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using DEKOR_2012_Inicio::Mdi;
using DKDOC_Formularios::VentanaDocumento;

namespace {

// Prepares a program folder with the files the documents need and installs the real document
// service, windows included. Besides the usual globals it changes state that belongs to the
// document library, which TearDown has to put back.
class DocumentosMdi : public testing_support::StartupGlobalsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kMessages | kScreens));
        ASSERT_TRUE(QFile::copy(testing_support::ReferenceDatabase(), programa.file(QStringLiteral("REZIRE12.DOZ"))));
        // Creates both _DA and _DA/_WMF, since the copies below do not create folders.
        ASSERT_TRUE(QDir().mkpath(programa.file(QStringLiteral("_DA/_WMF"))));
        for (const char* f : {"_DA/DED12.MDB", "_DA/ROD12.MDB", "_DA/_WMF/dkdoc_hoja.png", "_DA/_WMF/dkdoc_anexo.png"}) {
            const QString destino = programa.file(QString::fromLatin1(f));
            ASSERT_TRUE(QFile::copy(testing_support::ProgramDir() + u'/' + QString::fromLatin1(f), destino)) << f;
            // Copies keep the permissions of the shipped files, so write permission is added in
            // case those are read-only.
            QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
        }
        g.strCarpetaTrabajo = dir.path();
        g.strRutaAplicacion = programa.path();
        // The document library has its own application path, separate from the one in g. The
        // exchange points it at the scratch folder and keeps the old value for TearDown.
        m_rutaDocumentos = std::exchange(DKDOC::VARGLOBAL::Instance().strRutaAplicacion, programa.path());
        DEKOR_2012_Servicios::InstalarDocumentosAdjuntos();
        mdi = std::make_unique<Mdi>();
        mdi->strIdioma(QStringLiteral("C"));
        mdi->Load();
    }
    void TearDown() override
    {
        // The window is destroyed before the services behind its items are removed.
        mdi.reset();
        DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(nullptr);
        // The install registered windows, a screen manager and a print processor in global slots;
        // each is emptied so that later tests start without them.
        for (const char* v : {"F_REQUER", "F_RECTIF", "F_RECURSO"})
            DKDOC::IVentanaPrincipal::Instalar(QString::fromLatin1(v), {});
        DKDOC::IGestorPantallasDoc::Instalar({});
        DKDOC::IProcesadorImpresion::Instalar({});
        DKDOC_Formularios::Subventanas::Instance() = DKDOC_Formularios::Subventanas();
        DKDOC::VARGLOBAL::Instance().strRutaAplicacion = m_rutaDocumentos;
        StartupGlobalsFixture::TearDown();
    }

    testing_support::ScratchDir programa;
    std::unique_ptr<Mdi> mdi;

private:
    QString m_rutaDocumentos;
};

// Runs both items in turn, which also shows that the first document leaves the program able to
// open a second one.
TEST_F(DocumentosMdi, CadaElementoAbreSuDocumentoSobreLaBaseDelUsuarioYVuelveAlCerrarlo)
{
    testing_support::MessageRecorder cajas;
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuContestacion")).Enabled());
    // The writ's item is hidden; its command is still there.
    for (const char* menu : {"mnuContestacion", "mnuEscrito"}) {
        QString ventana, escritura;
        // Queued before the item is triggered, because trigger() does not return while the
        // document is open. The call runs inside the document's own event loop, reads what is
        // needed and closes the window.
        QTimer::singleShot(0, [&] {
            for (forms::Form* f : forms::Form::Forms())
                if (auto* v = dynamic_cast<VentanaDocumento*>(f); v && v->IsVisible()) {
                    ventana = v->Name();
                    // Read while the document is open, to see which database it really works on.
                    escritura = DKDOC::VARGLOBAL::Instance().objBDEscritura->Dtb->Name();
                    // The window itself tells which button is its exit, so the test does not
                    // depend on a position. If no visible document was found, both strings stay
                    // empty and the checks below fail.
                    testing_support::KeyClick(v->cmd(v->intBotonSalir()).Button(), Qt::Key_Space);
                }
        });
        mdi->Menu(QString::fromLatin1(menu)).Action()->trigger();
        // mnuContestacion must open F_REQUER, and mnuEscrito must open F_RECTIF.
        EXPECT_EQ(ventana, QString::fromLatin1(menu) == QLatin1String("mnuContestacion") ? QStringLiteral("F_REQUER")
                                                                                           : QStringLiteral("F_RECTIF"));
        // Canonical paths are compared because the same file can be written in different ways, for
        // instance through a symbolic link.
        EXPECT_EQ(QFileInfo(escritura).canonicalFilePath(), QFileInfo(userDatabase).canonicalFilePath()) << menu;
        // Looks at hidden forms too: the document must be gone, not merely out of sight.
        for (forms::Form* f : forms::Form::Forms())
            EXPECT_EQ(dynamic_cast<VentanaDocumento*>(f), nullptr) << menu;
    }
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuContestacion")).Enabled());
    EXPECT_EQ(cajas.Count(), 0);
}

} // namespace
