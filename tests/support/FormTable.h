#pragma once
// The check of a built window against its table, for a window's test in one line:
//     EXPECT_TRUE(testing_support::MatchesTable(f, F_EJEMPLO::Controles));
// On failure it lists every difference, each naming its control.
#include "forms/Control.h"
#include "forms/ControlTable.h"
#include "forms/Form.h"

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

// MatchesTable for a form that may have grown wider than its design (`designWidth`, in twips) to show
// its caption: its top-level controls stand half the growth to the right of their table's places.
inline ::testing::AssertionResult MatchesTableCentred(forms::Form& form, forms::ControlTable table, int designWidth)
{
    const int shift = (form.ScaleWidth() - designWidth) / 2;
    const auto move = [&](int by) {
        for (forms::Control* c : form.Controls())
            if (auto* w = dynamic_cast<forms::WidgetControl*>(c); w && !c->Container())
                w->SetLeft(w->Left() + by);
    };
    move(-shift);
    ::testing::AssertionResult result = MatchesTable(form, table);
    move(shift);
    return result;
}

} // namespace testing_support
