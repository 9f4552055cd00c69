// Captions of a form's controls replaced from a library message table by their tags.
#include "DKLIB_VAZO/Formularios/CargarMensajesFormulario.h"
#include "DKLIB_VAZO/clsGesMsgDll.h"
#include "forms/Controls.h"

#include <gtest/gtest.h>

namespace {

// Runs one pass over a form of labels, one per row of the table, and compares each caption with
// the row's expected text.
TEST(CargarMensajesFormulario, OnlyControlsTaggedMAndANumberWithACaptionChange)
{
    DKLIB_VAZO::clsGesMsgDll tabla;
    tabla.CargarMensaje(QStringLiteral("Onartu"), QStringLiteral("8"));
    tabla.CargarMensaje(QStringLiteral("Doce"), QStringLiteral("12"));

    forms::Form form(QStringLiteral("frmPrueba"));
    // The form's caption reads like a tag and names an existing message, yet it has to come
    // through unchanged.
    form.Set(QStringLiteral("Caption"), QStringLiteral("M8"));
    // Tags match after trimming and in either case, so " m12 " finds message 12. An empty caption
    // stays empty, and a number with no message, 99, keeps the old caption behind a "$".
    const struct {
        const char* tag;
        const char* caption;
        const char* esperado;
    } casos[] = {
        {"M8", "&Aceptar", "Onartu"}, {" m12 ", "x", "Doce"}, {"M", "uno", "uno"},
        {"X12", "equis", "equis"},    {"M12", "", ""},        {"M99", "&Salir", "$&Salir"},
        {"", "nada", "nada"},
    };
    QList<forms::Label*> etiquetas;
    for (const auto& caso : casos) {
        // The list size serves as index, so etiquetas[i] stays paired with casos[i].
        auto* l = form.Add<forms::Label>(QStringLiteral("lbl"), int(etiquetas.size()));
        l->SetTag(QString::fromUtf8(caso.tag));
        l->SetCaption(QString::fromUtf8(caso.caption));
        etiquetas << l;
    }
    auto* texto = form.Add<forms::TextBox>(QStringLiteral("txt"));
    texto->SetTag(QStringLiteral("M8"));
    texto->SetText(QStringLiteral("sin título"));

    DKLIB_VAZO_Formularios::CargarMensajesFormulario(tabla, form);
    for (int i = 0; i < etiquetas.size(); ++i)
        EXPECT_EQ(etiquetas[i]->Caption(), QString::fromUtf8(casos[i].esperado)) << casos[i].tag;
    EXPECT_EQ(texto->Text(), QStringLiteral("sin título"));
    EXPECT_EQ(form.Get(QStringLiteral("Caption")).toString(), QStringLiteral("M8"));
}

} // namespace
