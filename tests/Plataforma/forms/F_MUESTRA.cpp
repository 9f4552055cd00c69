#include "F_MUESTRA.h"

#include "vb/MessageService.h"

F_MUESTRA::F_MUESTRA() : Form(QStringLiteral("F_MUESTRA"))
{
    SetCaption(QStringLiteral("Muestra"));
    SetClientSize(6000, 4200);
    auto* titulo = Add<forms::Label>(QStringLiteral("lblTitulo"));
    titulo->Move(120, 60, 5000, 255);
    for (int i = 0; i < 4; ++i) {
        auto* t = Add<forms::TextBox>(QStringLiteral("txt"), i);
        t->Move(1500, 420 + i * 420, 3000, 315);
        t->SetMaxLength(40);
    }
    connect(txt(1), &forms::Control::KeyPress, this,
            [](int& KeyAscii) { KeyAscii = QChar(KeyAscii).toUpper().unicode(); });
    Add<forms::CheckBox>(QStringLiteral("chkActivo"))->Move(120, 2200, 2000, 255);
    auto* fra = Add<forms::Frame>(QStringLiteral("fraTipo"));
    fra->Move(2400, 2100, 3000, 900);
    for (int i = 0; i < 2; ++i)
        Add<forms::OptionButton>(QStringLiteral("opt"), i, fra)->Move(120, 240 + i * 300, 2000, 255);
    auto* cbo = Add<forms::ComboBox>(QStringLiteral("cboPais"));
    cbo->SetStyle(forms::ComboBox::vbComboDropdownList);
    cbo->Move(120, 2600, 2000, 315);
    auto* linea = Add<forms::Line>(QStringLiteral("Line1"));
    linea->SetPoints(120, 3150, 5800, 3150);
    Add<forms::Timer>(QStringLiteral("tmrReloj"));
    const QStringList textos = {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")};
    for (int i = 0; i < 2; ++i) {
        auto* b = Add<forms::CommandButton>(QStringLiteral("cmd"), i);
        b->SetCaption(textos[i]);
        b->Move(2400 + i * 1500, 3600, 1335, 375);
        connect(b, &forms::Control::Click, this, [this, i] { cmd_Click(i); });
    }
    cmd(0)->SetDefault(true);
    cmd(1)->SetCancel(true);
}

void F_MUESTRA::Form_Load()
{
    ++intCargas;
    auto& cbo = CtlAs<forms::ComboBox>(QStringLiteral("cboPais"));
    cbo.Clear();
    const QList<QPair<QString, int>> paises = {
        {QStringLiteral("Alemania"), 4}, {QStringLiteral("Francia"), 7}, {QStringLiteral("Italia"), 9}};
    for (const auto& p : paises) {
        cbo.AddItem(p.first);
        cbo.SetItemData(cbo.NewIndex(), p.second);
    }
}

void F_MUESTRA::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == intModoRechazado)
        Cancel = 1;
}

void F_MUESTRA::cmd_Click(int Index)
{
    if (Index == 1) {
        Unload();
        return;
    }
    if (txt(0)->Text().trimmed().isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe indicar el nombre"), vb::vbExclamation, Caption());
        txt(0)->SetFocus();
        return;
    }
    if (vb::MsgBox(QStringLiteral("¿Guardar los datos?"), vb::vbYesNo + vb::vbQuestion, Caption()) != vb::vbYes)
        return;
    QStringList textos;
    for (forms::Control* c : ControlArray(QStringLiteral("txt")))
        textos << c->Get(QStringLiteral("Text")).toString();
    strResultado = textos.join(QLatin1Char('|'));
    Unload();
}
