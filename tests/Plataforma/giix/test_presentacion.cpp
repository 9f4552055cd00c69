// The composed file as the Internet filing file takes it: three pages composed by the processor pass
// the filing-file builder's print information as REG 1 to 3, each headed by the document record,
// with the values as they were composed.
#include "EscenarioImpresion.h"

#include "DKPRN_GXML/clsGestor_XML.h"
#include "support/Files.h"
#include "support/FilingFixtures.h"
#include "vb/CodePage.h"

#include <QFile>

namespace giix_pruebas {
namespace {

class Presentacion : public EscenarioImpresion {
protected:
    // The IMPRESOS section of the envelope that the builder makes of one declaration whose print
    // information is `impresos`; `ok` tells whether the filing was made.
    QString SeccionImpresos(const QString& impresos, bool unoPorPagina, bool& ok)
    {
        DKPRN_GXML::clsGestor_XML g;
        const QString formato = testing_support::CreateXmlFormatDatabase(
            dir, {{"R0", 1, "MODELO", "0", "349"}, {"RI", 2, "NIF", "1"}, {"RP", 3, "NOMBRE", "2"}, {"RC", 4, "HASH"}},
            QStringLiteral("FORMATO%1.MDB").arg(++m_formatos));
        dao::DBEngine motor;
        const dao::DatabasePtr bd = motor.OpenDatabase(formato, false, true);
        EXPECT_TRUE(g.booCargarFormato(bd, QStringLiteral("MI_FORMATO_XML")));
        auto datos = vb::Collection::New();
        datos->Add(QStringLiteral("B12345678"), QStringLiteral("K_1"));
        datos->Add(QStringLiteral("PRUEBA"), QStringLiteral("K_2"));
        g.AddDeclaracion(datos, nullptr, vb::Collection::New(), false, impresos, 1);
        g.strTZKNET = dir.file(QStringLiteral("TZKNET.TXT"));
        ok = g.booGenerarFichero(dir.file(QStringLiteral("N.349")), nullptr, unoPorPagina, 1, "1", "0", "0");
        const QString envio = vb::CodePage::FromWindows1252(testing_support::ReadBytes(g.strTZKNET));
        const qsizetype desde = envio.indexOf(QStringLiteral("<IMPRESOS>\r\n"));
        const qsizetype hasta = envio.indexOf(QStringLiteral("</IMPRESOS>"));
        if (desde < 0 || hasta < desde)
            return QString();
        return envio.mid(desde, hasta + 11 - desde);
    }

private:
    int m_formatos = 0;
};

// The IMPRESOS section that holds each page of `registros` (a composed file: the document record,
// then each page record followed by its values) as one REG, numbered from 1 and headed by the
// document record.
QString SeccionEsperada(const QStringList& registros)
{
    QString s = QStringLiteral("<IMPRESOS>\r\n");
    int reg = 0;
    int orden = 0;
    for (qsizetype i = 1; i < registros.size(); ++i) {
        if (registros[i].startsWith(QStringLiteral("PAG:"))) {
            if (reg > 0)
                s += QStringLiteral("</REG>\r\n");
            s += QStringLiteral("<REG NAME='%1'>\r\n<SUBREG ORDEN='1'>").arg(++reg) + registros[0] +
                 QStringLiteral("</SUBREG>\r\n");
            orden = 1;
        }
        s += QStringLiteral("<SUBREG ORDEN='%1'>").arg(++orden) + registros[i] + QStringLiteral("</SUBREG>\r\n");
    }
    return s + QStringLiteral("</REG>\r\n</IMPRESOS>");
}

} // namespace

TEST_F(Presentacion, ThreeComposedPagesAreTheFilingsPrintRecordsOneToThree)
{
    auto proc = Procesador();
    for (const bool unoPorPagina : {true, false}) {
        SCOPED_TRACE(unoPorPagina ? "one group per page" : "grouped by GRUPO");
        auto doc = TresPaginas(*proc);
        ASSERT_TRUE(doc);
        const QString fichero = doc->strObtenerImpresion();
        const QStringList registros = Registros(fichero);
        ASSERT_EQ(registros.size(), 18);
        ASSERT_TRUE(registros[0].startsWith(QStringLiteral("DOC:MODELO='TST' ")));

        bool ok = false;
        const QString seccion = SeccionImpresos(fichero, unoPorPagina, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(seccion, SeccionEsperada(registros));
        for (int reg = 1; reg <= 3; ++reg) {
            const QString cabecera = QStringLiteral("<REG NAME='%1'>\r\n<SUBREG ORDEN='1'>").arg(reg) + registros[0] +
                                     QStringLiteral("</SUBREG>\r\n<SUBREG ORDEN='2'>PAG:GRUPO='%1' ").arg(reg);
            EXPECT_TRUE(seccion.contains(cabecera)) << reg;
        }
        EXPECT_FALSE(seccion.contains(QStringLiteral("<REG NAME='4'>")));
        // The placeholder of the NIF goes through untouched, a key without a value leaves its field
        // empty, and the blank of a mark stays.
        EXPECT_EQ(seccion.count(QStringLiteral("<SUBREG ORDEN='3'>CAM:1|($0001$NIF$)</SUBREG>")), 2);
        EXPECT_EQ(seccion.count(QStringLiteral("<SUBREG ORDEN='6'>CAM:4|</SUBREG>")), 2);
        EXPECT_TRUE(seccion.contains(QStringLiteral("<SUBREG ORDEN='4'>CAM:3| </SUBREG>")));
        EXPECT_TRUE(seccion.contains(QStringLiteral("TITULO='Declaración de prueba'")));
        // The builder took the composed file over.
        EXPECT_FALSE(QFile::exists(fichero));
    }
    EXPECT_EQ(rec->Count(), 0);
}

} // namespace giix_pruebas
