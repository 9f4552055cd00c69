// The cover screen: its table, its placeholder texts, and the caller's texts in both halves.
#include "Inicio/F_ESCUDO.h"
#include "forms/Controls.h"
#include "support/FormTable.h"

#include <gtest/gtest.h>

using DEKOR_2012_Inicio::F_ESCUDO;

namespace {

// Reads one element of a label control array by name and index; the name is taken as UTF-8, and
// the result is the text the label holds now, so its value depends on whether Load has run.
QString Texto(const F_ESCUDO& f, const char* nombre, int indice)
{
    return f.CtlAs<forms::Label>(QString::fromUtf8(nombre), indice).Caption();
}

TEST(F_ESCUDO, IsBuiltFromItsTableWithTheEmblem)
{
    // No Load here: the controls, their containers and the picture must already be in place once
    // the constructor returns.
    F_ESCUDO f;
    EXPECT_TRUE(testing_support::MatchesTable(f, F_ESCUDO::Controles));
    EXPECT_FALSE(f.CtlAs<forms::PictureBox>(QStringLiteral("Picture2")).Picture().isNull());
    // The Basque texts in the left panel, the Spanish ones in the right one.
    for (int i : {0, 1, 4})
        EXPECT_EQ(f.Ctl(QStringLiteral("lblMsg"), i).Container(), &f.Ctl(QStringLiteral("Picture1"), 0)) << i;
    for (int i : {2, 3, 5})
        EXPECT_EQ(f.Ctl(QStringLiteral("lblMsg"), i).Container(), &f.Ctl(QStringLiteral("Picture1"), 1)) << i;
}

TEST(F_ESCUDO, LoadShowsThePlaceholdersOrTheCallersTexts)
{
    {
        // Nothing is assigned before this Load, so the labels show the screen's own wording. The
        // block ends this form's life before the second one is built.
        F_ESCUDO f;
        f.Load();
        EXPECT_EQ(Texto(f, "lblTitulo", 0), QStringLiteral("Ereduaren Deskripzioa - XXX"));
        EXPECT_EQ(Texto(f, "lblTitulo", 1), QStringLiteral("Descripción Modelo - XXX"));
        EXPECT_EQ(Texto(f, "lblMsg", 0),
                  QStringLiteral("Programa hau, ... -ren aitorpena errazteko asmoz egina izan da."));
        EXPECT_EQ(Texto(f, "lblMsg", 2),
                  QStringLiteral("Este programa ha sido elaborado con la finalidad de facilitarle "
                                 "la confección de su declaración de .... - Modelo ...."));
        EXPECT_EQ(Texto(f, "lblMsg", 5), QStringLiteral("Es necesario actualizar a la última versión disponible del "
                                                        "programa para evitar problemas y errores."));
        f.Unload();
    }
    F_ESCUDO f;
    // Pairs each public text, through a pointer to member, with the label that must show it. Array
    // indices do not follow the order of the texts: the third Basque message goes to lblMsg 4,
    // because 2 and 3 belong to the Spanish panel.
    const struct {
        QString F_ESCUDO::*variable;
        const char* etiqueta;
        int indice;
    } textos[] = {{&F_ESCUDO::strTituloEus, "lblTitulo", 0}, {&F_ESCUDO::strMsgEus1, "lblMsg", 0},
                  {&F_ESCUDO::strMsgEus2, "lblMsg", 1},      {&F_ESCUDO::strMsgEus3, "lblMsg", 4},
                  {&F_ESCUDO::strTituloCas, "lblTitulo", 1}, {&F_ESCUDO::strMsgCas1, "lblMsg", 2},
                  {&F_ESCUDO::strMsgCas2, "lblMsg", 3},      {&F_ESCUDO::strMsgCas3, "lblMsg", 5}};
    int n = 0;
    for (const auto& t : textos)
        f.*t.variable = QStringLiteral("texto %1").arg(n++);
    // Emptied after the numbering, so the other texts keep their numbers: this one was "texto 6"
    // and must now leave lblMsg 3 blank, while strMsgCas3 still shows "texto 7" in lblMsg 5.
    f.strMsgCas2.clear();
    f.Load();
    n = 0;
    for (const auto& t : textos) {
        const QString esperado = t.variable == &F_ESCUDO::strMsgCas2 ? QString() : QStringLiteral("texto %1").arg(n);
        EXPECT_EQ(Texto(f, t.etiqueta, t.indice), esperado) << t.etiqueta << t.indice;
        ++n;
    }
    // The button closes it.
    f.CtlAs<forms::CommandButton>(QStringLiteral("cmd")).PerformClick();
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
