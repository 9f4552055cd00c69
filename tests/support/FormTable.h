#pragma once
// The check of a built window against its table, for a window's test in one line:
//     EXPECT_TRUE(testing_support::MatchesTable(f, F_EJEMPLO::Controles));
// On failure it lists every difference, each naming its control.
#include "forms/ControlTable.h"

#include <gtest/gtest.h>

namespace testing_support {

inline ::testing::AssertionResult MatchesTable(const forms::Form& form, forms::ControlTable table)
{
    QStringList differences = forms::CompareWithTable(form, table);
    if (differences.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the form differs from its table:\n  "
                                         << differences.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace testing_support
