#pragma once
// The bilingual cover screen: the emblem on top, then the same title and three texts in Basque
// (left) and in Spanish (right), and one button that closes it. The caller may replace any of the
// eight texts after creating it and before showing it modal.
#include "forms/Form.h"

#include <QPixmap>
#include <QString>

namespace DEKOR_2012_Inicio {

class F_ESCUDO : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_ESCUDO();

    QString strTituloEus;
    QString strMsgEus1;
    QString strMsgEus2;
    QString strMsgEus3;
    QString strTituloCas;
    QString strMsgCas1;
    QString strMsgCas2;
    QString strMsgCas3;

    // The emblem shown on top: a picture of the program's own.
    static QPixmap Emblema();

protected:
    void Form_Load() override;

private:
    void cmd_Click();
};

} // namespace DEKOR_2012_Inicio
