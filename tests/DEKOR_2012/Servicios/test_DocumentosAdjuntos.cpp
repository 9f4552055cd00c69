// The attached documents through the interfaces of the main window's menus and the declarants list.
#include "DKDOC/Formularios/Subventanas.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"
#include "Dll/DKDOC/DocumentFixture.h"
#include "Servicios/DocumentosAdjuntos.h"

using namespace dkdoc_test;
using DEKOR_2012_Inicio::TipoDocumentoAdjunto;

namespace {

// The main window of a document: what it received.
struct Recibido {
    // ventana is the name the factory was registered under, so a record shows which main window
    // was built, not only that one was.
    QString ventana, idioma, modelo;
    QStringList contribuyente, representante;
    // Starts at -1 so that the 1 expected in the test can only have come from a document frame.
    int32_t secuencia = -1;
};

// Stands in for a main window and only records: each Inicializar call appends one Recibido to the
// list it was given. The list belongs to the fixture, so what was received can still be read after
// the library has dropped the window.
class Principal : public DKDOC::IVentanaPrincipal {
public:
    Principal(QList<Recibido>& r, QString v) : m_r(r), m_v(std::move(v)) {}
    void Inicializar(DKDOC::DocumentFrame& d, const vb::CollectionPtr& c, const vb::CollectionPtr& r, const QString& i,
                     const QString& m) override
    {
        // Flattens a collection into "KEY=text" strings while the call is running, so the record
        // keeps no pointer into the library's data. Empty texts are left out, which lets the test
        // list just the fields it assigned, such as "NIF=12345678Z" and "NOM=ANA".
        const auto texto = [](const vb::Collection& col) {
            QStringList l;
            // Collection positions run from 1 to Count() inclusive, unlike those of a QStringList.
            for (int k = 1; k <= col.Count(); ++k)
                if (!col.ItemText(k).isEmpty())
                    l << col.KeyAt(k) + u'=' + col.ItemText(k);
            return l;
        };
        m_r << Recibido{m_v, i, m, texto(*c), texto(*r), d.lngSecuencia};
    }
    // Returns at once: no event loop starts, so the Mostrar call under test comes back without
    // anybody closing a window.
    void MostrarModal() override {}

private:
    QList<Recibido>& m_r;
    QString m_v;
};

// Puts recording windows in place of the three main windows, on top of the document fixture. The
// factories are global and capture this fixture, so they must not outlive it.
class DocumentosAdjuntos : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        InstalarSustitutos();
    }
    // The recording main windows, and the fixture's screen manager and print processor.
    void InstalarSustitutos()
    {
        for (const char* v : {"F_REQUER", "F_RECTIF", "F_RECURSO"}) {
            const QString nombre = QString::fromLatin1(v);
            // nombre is captured by value because the factory runs long after this loop has ended.
            DKDOC::IVentanaPrincipal::Instalar(
                nombre, [this, nombre] { return std::make_unique<Principal>(recibidos, nombre); });
        }
        // Counts each request and hands out the fixture's one processor; the test reads the
        // counter to tell whether the library was started.
        DKDOC::IProcesadorImpresion::Instalar([this] {
            ++procesadoresCreados;
            return procesador;
        });
        DKDOC::IGestorPantallasDoc::Instalar([this] { return pantallas; });
    }
    void TearDown() override
    {
        // An empty function takes out the factory that captured this fixture; this is done before
        // the base class tears down the rest.
        for (const char* v : {"F_REQUER", "F_RECTIF", "F_RECURSO"})
            DKDOC::IVentanaPrincipal::Instalar(QString::fromLatin1(v), {});
        // Assigning a fresh object drops whatever was registered in the shared instance during the
        // test.
        DKDOC_Formularios::Subventanas::Instance() = DKDOC_Formularios::Subventanas();
        DocumentosTest::TearDown();
    }
    QList<Recibido> recibidos;
};

TEST_F(DocumentosAdjuntos, EachKindIsItsDocumentAndOpensOnlyThroughItsOwnMember)
{
    testing_support::MessageRecorder rec;
    // Keeps the factory that was installed before, so the end of the test can put it back.
    auto anterior = DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(nullptr);
    DEKOR_2012_Servicios::InstalarDocumentosAdjuntos();
    // The install registers the library's real windows and print processor: the stand-ins again.
    InstalarSustitutos();
    const auto fabrica = DEKOR_2012_Inicio::IDocumentosAdjuntos::Actual();
    ASSERT_NE(fabrica, nullptr);
    const struct {
        TipoDocumentoAdjunto tipo;
        const char* ventana;
    } tipos[] = {{TipoDocumentoAdjunto::Rectificacion, "F_RECTIF"},
                 {TipoDocumentoAdjunto::Requerimiento, "F_REQUER"},
                 {TipoDocumentoAdjunto::Recurso, "F_RECURSO"}};
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.ventana);
        // Each kind starts with an empty list, so the size check below counts this kind's windows
        // alone.
        recibidos.clear();
        std::unique_ptr<DEKOR_2012_Inicio::IDocumentoAdjunto> doc = fabrica->Crear(t.tipo);
        ASSERT_NE(doc, nullptr);
        // The cast to a reference throws if the factory made another class, and std::string makes
        // the comparison go by text.
        EXPECT_EQ(dynamic_cast<DEKOR_2012_Servicios::DocumentoAdjunto&>(*doc).Documento().Tipo().ventana,
                  std::string(t.ventana));
        // As the declarants list assigns them.
        doc->AsignarNIF(QStringLiteral("12345678Z"), false);
        doc->AsignarNombre(QStringLiteral("ANA"));
        // The last argument chooses the person: false fills the taxpayer's fields, as for
        // 12345678Z, and true the representative's, as for 00000023T.
        doc->AsignarNIF(QStringLiteral("00000023T"), true);
        doc->AsignarCPO(QStringLiteral("48001"), true);
        doc->setStrBDZuvozazaZazaz(referencia);
        doc->setStrBDEscrituraQJ(escritura);
        QString idioma = QStringLiteral("E");
        // The other kinds' members do nothing: the library does not even start.
        const int antes = procesadoresCreados;
        if (t.tipo != TipoDocumentoAdjunto::Rectificacion)
            doc->MostrarRectificacion(idioma, QStringLiteral("349"), false);
        if (t.tipo != TipoDocumentoAdjunto::Requerimiento)
            doc->MostrarRequerimiento(idioma, QStringLiteral("349"), false);
        if (t.tipo != TipoDocumentoAdjunto::Recurso)
            doc->MostrarRecurso(idioma, QStringLiteral("349"), false);
        // Both counts matter: no processor was requested and no window was initialised by the two
        // calls that do not belong to this kind.
        EXPECT_EQ(procesadoresCreados, antes);
        EXPECT_TRUE(recibidos.isEmpty());
        if (t.tipo == TipoDocumentoAdjunto::Rectificacion)
            doc->MostrarRectificacion(idioma, QStringLiteral("349"), false);
        else if (t.tipo == TipoDocumentoAdjunto::Requerimiento)
            doc->MostrarRequerimiento(idioma, QStringLiteral("349"), false);
        else
            doc->MostrarRecurso(idioma, QStringLiteral("349"), false);
        // Stops here if no window was recorded, since the next line takes the first element.
        ASSERT_EQ(recibidos.size(), 1);
        const Recibido& r = recibidos[0];
        EXPECT_EQ(r.ventana, QString::fromLatin1(t.ventana));
        EXPECT_EQ(r.idioma, QStringLiteral("E"));
        EXPECT_EQ(r.modelo, QStringLiteral("349"));
        EXPECT_EQ(r.secuencia, 1);
        EXPECT_EQ(r.contribuyente, (QStringList{"NIF=12345678Z", "NOM=ANA"}));
        EXPECT_EQ(r.representante, (QStringList{"NIF=00000023T", "CPO=48001"}));
    }
    // Nine matches none of the three kinds tried above, and the factory answers with null.
    EXPECT_EQ(fabrica->Crear(static_cast<TipoDocumentoAdjunto>(9)), nullptr);
    DEKOR_2012_Inicio::IDocumentosAdjuntos::Instalar(anterior);
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace
