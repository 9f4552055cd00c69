#pragma once
// A test form with a control of each type the screen manager handles, and stand-ins of the custom
// controls of the data-entry forms declaring the properties the manager sets on them.
#include "forms/Controls.h"
#include "forms/Form.h"

#include <QHash>

// Stand-in of the masked text box: its properties hold what is set.
class ctlTextBox : public forms::UserControl {
    Q_OBJECT
public:
    explicit ctlTextBox(const forms::ControlInit& init) : forms::UserControl(init)
    {
        for (const char* p :
             {"Text", "lngMaxLength", "strFormato", "booSigno", "booMayusculas", "lngDecimales",
              "lngNumeroMaximoDigitos", "strToolTipText", "intAlineacion", "booCualquierCaracter", "booAlfabeticos",
              "booDigitos", "booEspacios", "strOtrosCaracteres", "strProhibidos", "lngBackColor", "strIdioma"})
            Declarar(QString::fromUtf8(p));
    }
    QVariant Valor(const QString& p) const { return m_valores.value(p); }

protected:
    void Declarar(const QString& p)
    {
        DefineProperty(
            p, [this, p] { return m_valores.value(p); }, [this, p](const QVariant& v) { m_valores.insert(p, v); });
    }
    QHash<QString, QVariant> m_valores;
};

// Stand-in of the yes/no control: text and its own tooltip only.
class ctlSiNo : public forms::UserControl {
    Q_OBJECT
public:
    explicit ctlSiNo(const forms::ControlInit& init) : forms::UserControl(init)
    {
        DefineProperty(
            QStringLiteral("Text"), [this] { return QVariant(m_texto); },
            [this](const QVariant& v) { m_texto = v.toString(); });
        DefineProperty(
            QStringLiteral("strToolTipText"), [this] { return QVariant(m_tip); },
            [this](const QVariant& v) { m_tip = v.toString(); });
    }
    QString m_texto, m_tip;
};

class F_PRUEBA_GPAN : public forms::Form {
public:
    F_PRUEBA_GPAN() : Form(QStringLiteral("F_PRUEBA_GPAN"))
    {
        txt = Add<forms::TextBox>(QStringLiteral("txtNombre"));
        for (int i = 0; i < 3; ++i)
            celdas[i] = Add<forms::TextBox>(QStringLiteral("txtCelda"), i);
        lbl = Add<forms::Label>(QStringLiteral("lblNombre"));
        cbo = Add<forms::ComboBox>(QStringLiteral("cboTipo"));
        chk = Add<forms::CheckBox>(QStringLiteral("chkActivo"));
        opt = Add<forms::OptionButton>(QStringLiteral("optSi"));
        fra = Add<forms::Frame>(QStringLiteral("fraDatos"));
        cmd = Add<forms::CommandButton>(QStringLiteral("cmdAceptar"));
        mnu = Add<forms::Menu>(QStringLiteral("mnuArchivo"));
        ctl = Add<ctlTextBox>(QStringLiteral("ctlImporte"));
        sino = Add<ctlSiNo>(QStringLiteral("ctlSiNo"));
    }
    forms::TextBox* txt;
    forms::TextBox* celdas[3];
    forms::Label* lbl;
    forms::ComboBox* cbo;
    forms::CheckBox* chk;
    forms::OptionButton* opt;
    forms::Frame* fra;
    forms::CommandButton* cmd;
    forms::Menu* mnu;
    ctlTextBox* ctl;
    ctlSiNo* sino;
};
