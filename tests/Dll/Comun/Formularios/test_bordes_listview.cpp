// The frames of a form's list views drawn again: each list view ends with a single-line frame,
// whatever it had; a list view in a frame is reached too, and other controls keep theirs.
#include "Comun/Formularios/VUV_FIC_Formularios.h"

#include "forms/Forms.h"
#include "forms/ListView.h"

#include <QFrame>
#include <gtest/gtest.h>

namespace {

TEST(RefrescarBordesListView, EveryListViewGetsItsSingleFrameBackAndNothingElseChanges)
{
    forms::Form f(QStringLiteral("F_LISTAS"));
    auto* marco = f.Add<forms::Frame>(QStringLiteral("fra"));
    auto* suelta = f.Add<forms::ListView>(QStringLiteral("lvw"), 0);
    auto* dentro = f.Add<forms::ListView>(QStringLiteral("lvw"), 1, marco);
    auto* texto = f.Add<forms::MultiLineTextBox>(QStringLiteral("txt"));
    marco->SetBorderStyle(0);
    for (forms::ListView* l : {suelta, dentro})
        qobject_cast<QFrame*>(l->Widget())->setFrameShape(QFrame::NoFrame);
    auto* marcoTexto = qobject_cast<QFrame*>(texto->Widget());
    ASSERT_NE(marcoTexto, nullptr);
    marcoTexto->setFrameShape(QFrame::NoFrame);

    VUV_FIC::RefrescarBordesListView(f);

    for (forms::ListView* l : {suelta, dentro})
        EXPECT_EQ(qobject_cast<QFrame*>(l->Widget())->frameShape(), QFrame::StyledPanel) << l->Index();
    EXPECT_EQ(marcoTexto->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(marco->BorderStyle(), 0);
}

} // namespace
