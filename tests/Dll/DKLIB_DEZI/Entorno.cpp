// What every test of the library runs in: a Windows folder of its own (TZK.INI and the PDF check's
// log stay out of the user's settings) and a PDF check that passes unless a test says otherwise.
#include "DKLIB_DEZI/Formularios/B_IMPRESION_PDF.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Entorno : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_previa = qgetenv("DEKOR_WINDIR");
        qputenv("DEKOR_WINDIR", QFile::encodeName(m_windows.path()));
        DKLIB_DEZI_Formularios::B_IMPRESION_PDF::SetPdfProbe([] {});
    }
    void TearDown() override
    {
        DKLIB_DEZI_Formularios::B_IMPRESION_PDF::SetPdfProbe({});
        qputenv("DEKOR_WINDIR", m_previa);
    }

private:
    QTemporaryDir m_windows;
    QByteArray m_previa;
};

[[maybe_unused]] ::testing::Environment* const kEntorno = ::testing::AddGlobalTestEnvironment(new Entorno);

} // namespace
