// The help manager with kinds other than "HTML" and "HTM": the program associated with the file (a
// fixed look-up), the file opened or the address browser started with the bookmark, the look-up's
// failures in a plain box; MostrarAyuda with the folder of strRuta.
#include "AyudaFixture.h"
#include "DKLIB_GAYU/Formularios/clsGestorAyuda.h"
#include "support/DialogDriver.h"
#include "forms/WebBrowser.h"
#include "win/ProgramAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using DKLIB_GAYU_Formularios::clsGestorAyuda;
using DKLIB_GAYU_Formularios::F_INTERNET;
using namespace ayuda_test;

namespace {

class GestorAyuda : public Ayuda {
protected:
    void TearDown() override
    {
        // Without a call to Asociar there is no saved look-up, and putting back the null pointer
        // would remove the one in place.
        if (m_busquedaInstalada)
            win::SetAssociationLookup(std::move(m_busquedaPrevia));
        Ayuda::TearDown();
    }
    // Every file is associated with `programa` (or gets the failure `resultado`).
    std::shared_ptr<QStringList> Asociar(const QString& programa, int resultado = win::kAssociationFound)
    {
        auto fija = std::make_unique<win::FixedAssociationLookup>(win::Association{resultado, programa});
        // Taken before the look-up is moved into place; the shared list goes on collecting the
        // files asked about.
        auto preguntas = fija->Asked();
        auto previa = win::SetAssociationLookup(std::move(fija));
        // Only the first call hands back the look-up from before the test. A later call in the
        // same test gets the previous fixed one, which must not overwrite it.
        if (!m_busquedaInstalada)
            m_busquedaPrevia = std::move(previa);
        m_busquedaInstalada = true;
        return preguntas;
    }
    // A stand-in for a browser program named "iExplore" that writes down its arguments.
    QString NavegadorDeDirecciones() const
    {
        const QString programa = dir.file(QStringLiteral("bin/iExplore"));
        QFile f(programa);
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes the number of arguments before the first one: "1:" in the result shows that file
        // and bookmark arrived joined as a single argument.
        f.write(QStringLiteral("#!/bin/sh\necho \"$#:$1\" >> '%1'\n").arg(dir.file("abiertos.txt")).toUtf8());
        f.close();
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return programa;
    }
    QString Fichero(const QString& nombre) const { return QDir(carpeta).filePath(nombre); }

private:
    std::unique_ptr<win::AssociationLookup> m_busquedaPrevia;
    bool m_busquedaInstalada = false;
};

} // namespace

TEST_F(GestorAyuda, TheSmallLettersKindGoesToTheAssociatedProgram)
{
    // The kind is compared with its case: "html" does not open the help window as "HTML" does. It
    // is also the file's extension as given, hence the name indice_C.html.
    Escribir("indice_C.html", "<html><body>x</body></html>");
    const auto preguntas = Asociar("org.ejemplo.Navegador.desktop");
    clsGestorAyuda gestor;
    EXPECT_FALSE(gestor.Ayuda(carpeta, "indice", "C", "apartado2", "html").isValid());
    EXPECT_EQ(*preguntas, QStringList{Fichero("indice_C.html")});
    // The file itself: the bookmark is dropped.
    EXPECT_EQ(*documentos, QStringList{Fichero("indice_C.html")});
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(GestorAyuda, AMissingFileShowsFileNotFoundAndOpensNothing)
{
    rec.Expect("File not found", vb::vbOK, QStringLiteral("DKLIB_GAYU"));
    clsGestorAyuda gestor;
    EXPECT_FALSE(gestor.Ayuda(carpeta, "manual", "C", "", "PDF").isValid());
    ASSERT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.Last().text, QStringLiteral("File not found"));
    EXPECT_EQ(rec.Last().style, vb::vbOKOnly);
    EXPECT_TRUE(documentos->isEmpty());
}

TEST_F(GestorAyuda, APresentFileOpensWithoutItsBookmark)
{
    Escribir("manual_C.PDF", "%PDF-1.4\n%%EOF\n");
    // The program's name decides about the bookmark: with this viewer the file goes to the
    // document opener without "#capitulo3".
    Asociar("/usr/bin/visor-pdf");
    clsGestorAyuda gestor;
    gestor.Ayuda(carpeta, "manual", "C", "capitulo3", "PDF");
    EXPECT_EQ(*documentos, QStringList{Fichero("manual_C.PDF")});
}

TEST_F(GestorAyuda, TheAddressBrowserGetsTheBookmarkAndABlankOneOpensTheFileAlone)
{
    Escribir("manual_C.mht", "x");
    const QString programa = NavegadorDeDirecciones();
    Asociar(programa);
    clsGestorAyuda gestor;
    gestor.Ayuda(carpeta, "manual", "C", "capitulo3", "mht");
    EXPECT_EQ(Abiertos(1), QStringList{"1:" + Fichero("manual_C.mht") + "#capitulo3"});
    EXPECT_TRUE(documentos->isEmpty());
    // Three blanks count as no bookmark, so even with the address browser associated the file goes
    // to the document opener, and the browser's file keeps its single line.
    gestor.Ayuda(carpeta, "manual", "C", "   ", "mht");
    EXPECT_EQ(*documentos, QStringList{Fichero("manual_C.mht")});
    EXPECT_EQ(Abiertos(1).size(), 1);
}

TEST_F(GestorAyuda, EachFailureOfTheLookUpHasItsText)
{
    // The look-up's result picks the text; 0 and 17 have none of their own and share "Unknown
    // error".
    const std::pair<int, const char*> casos[] = {
        {3, "Path not found"}, {5, "Access denied"}, {31, "No association for file extension"},
        {32, "DLL not found"}, {0, "Unknown error"}, {17, "Unknown error"},
    };
    clsGestorAyuda gestor;
    for (const auto& [resultado, texto] : casos) {
        Asociar(QString(), resultado);
        // One expected box per round, announced before the call that shows it.
        rec.Expect(texto, vb::vbOK, QStringLiteral("DKLIB_GAYU"));
        gestor.Ayuda(carpeta, "manual", "C", "", "PDF");
        EXPECT_EQ(rec.Last().text, QString::fromUtf8(texto)) << resultado;
    }
    EXPECT_TRUE(documentos->isEmpty());
}

TEST_F(GestorAyuda, MostrarAyudaUsesTheFolderOfStrRuta)
{
    QString direccion;
    {
        testing_support::DialogDriver d;
        // Registered before MostrarAyuda, which does not return until the window is closed. The
        // address is copied out because the form can't be asked afterwards.
        d.Then<F_INTERNET>("F_INTERNET", std::function<void(F_INTERNET&)>([&](F_INTERNET& f) {
                               EsperarPrimeraPagina(f);
                               direccion = f.Explorador().LocationURL();
                               PulsarBoton(f, "SALIR");
                           }));
        clsGestorAyuda gestor;
        EXPECT_TRUE(gestor.strRuta.isEmpty());
        gestor.strRuta = carpeta;
        // No kind is given, and the default opens the window on largo_C.HTML from the folder in
        // strRuta.
        gestor.MostrarAyuda("largo", "C", "apartado2");
    }
    EXPECT_EQ(direccion, Url("largo_C.HTML", "apartado2"));
    // An empty folder: the name alone, relative to the current folder.
    Escribir("relativa_C.PDF", "%PDF-1.4\n");
    const auto preguntas = Asociar("visor");
    // The current folder belongs to the whole process, so it is put back right after the call and
    // before the checks.
    const QString actual = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(carpeta));
    clsGestorAyuda gestor;
    gestor.MostrarAyuda("relativa", "C", "", "PDF");
    QDir::setCurrent(actual);
    // The look-up is asked with the bare name, but the opener receives the absolute path of the
    // same file.
    EXPECT_EQ(*preguntas, QStringList{"relativa_C.PDF"});
    EXPECT_EQ(*documentos, QStringList{QFileInfo(Fichero("relativa_C.PDF")).absoluteFilePath()});
}
