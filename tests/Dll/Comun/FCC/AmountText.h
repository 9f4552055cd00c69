#pragma once
// Shared bits of the value-form tests: readable failure output and amounts written as text.
#include "support/MessageRecorder.h"
#include "vb/Currency.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vb {
inline void PrintTo(const Currency& c, std::ostream* os)
{
    *os << c.ToPlainText().toStdString();
}
} // namespace vb

// An amount from its plain text ("-1234.5").
inline vb::Currency Cur(const char* texto)
{
    vb::Currency c;
    EXPECT_TRUE(vb::Currency::FromText(QString::fromUtf8(texto), c)) << texto;
    return c;
}

inline QString Q(const char* texto)
{
    return QString::fromUtf8(texto);
}

// Every test runs with the recorder installed, so that any box not scripted fails the test.
class ConGrabadora : public ::testing::Test {
protected:
    testing_support::MessageRecorder rec;
};
