/*
 * Checks the version text made from the global version numbers, the TZK answer of a parameters
 * object and an optional suffix. The numbers live in Principal, shared by the whole test program,
 * so the fixture sets them to 1.1.0 before the test and puts the former ones back afterwards.
 */
#include "Trabajo/FuncionesBasicas.h"

#include "DKPRN_GMI/TzkProvider.h"
#include "Trabajo/Principal.h"

#include <array>
#include <gtest/gtest.h>

namespace {
class ParametrosPrueba : public vb::Object, public DKPRN_GMI::TzkProvider {
public:
    explicit ParametrosPrueba(bool tzk) : m_tzk(tzk) {}
    bool BooTzk() override { return m_tzk; }

private:
    bool m_tzk;
};

// Lacks the TzkProvider interface; it must give the same "2" as a provider that answers false.
class SinTzk : public vb::Object {};

class TextoVersion : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& g = DKPRN_Trabajo::Principal();
        // Order matters: TearDown restores major, minor and revision by index.
        m_guardado = {g.intMajor, g.intMinor, g.intRevision};
        g.intMajor = 1;
        g.intMinor = 1;
        g.intRevision = 0;
    }
    void TearDown() override
    {
        auto& g = DKPRN_Trabajo::Principal();
        g.intMajor = m_guardado[0];
        g.intMinor = m_guardado[1];
        g.intRevision = m_guardado[2];
    }
    std::array<int, 3> m_guardado{};
};
} // namespace

TEST_F(TextoVersion, VersionTzkAndPrefix)
{
    using DKPRN_Trabajo::FuncionesBasicas::strTextoVersion;
    ParametrosPrueba tzk(true), noTzk(false);
    SinTzk otro;
    EXPECT_EQ(strTextoVersion(&tzk, QStringLiteral("2010")), QStringLiteral("V1.1 1-2010"));
    EXPECT_EQ(strTextoVersion(&noTzk, QStringLiteral("2010")), QStringLiteral("V1.1 2-2010"));
    EXPECT_EQ(strTextoVersion(&otro, QStringLiteral("2010")), QStringLiteral("V1.1 2-2010"));
    EXPECT_EQ(strTextoVersion(nullptr, QString()), QStringLiteral("V1.1 2"));
    // A suffix of blanks only is dropped with its hyphen, but one with text keeps its own blanks,
    // as the next case shows.
    EXPECT_EQ(strTextoVersion(&tzk, QStringLiteral("   ")), QStringLiteral("V1.1 1"));
    EXPECT_EQ(strTextoVersion(&tzk, QStringLiteral(" 20 ")), QStringLiteral("V1.1 1- 20 "));
    // A revision of 0 is left out of the text; any of these tests' other values follows as a third
    // number.
    DKPRN_Trabajo::Principal().intRevision = 3;
    EXPECT_EQ(strTextoVersion(&tzk, QStringLiteral("2010")), QStringLiteral("V1.1.3 1-2010"));
    DKPRN_Trabajo::Principal().intMajor = 12;
    DKPRN_Trabajo::Principal().intMinor = 0;
    EXPECT_EQ(strTextoVersion(&tzk, QString()), QStringLiteral("V12.0.3 1"));
}
