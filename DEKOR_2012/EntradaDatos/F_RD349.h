#pragma once
// The dialog of the first run that carries the previous exercise's data into the new user database:
// the presenter, declarants and counterparties, an exact copy of every table, or nothing. Shown
// without the modal flag; the start-up waits until booActivo is False. A take-over that cannot open
// the previous database ends the program after message PAN 22.
#include "Inicio/StartupServices.h"
#include "forms/Form.h"

#include <QString>
#include <memory>

namespace DEKOR_2012_EntradaDatos {

class F_RD349 : public forms::Form {
public:
    static const forms::ControlTable Controles;

    F_RD349();

    QString strIdioma = QStringLiteral("C");
    QString strBaseDatosAnterior;
    QString strBaseDestino;
    bool booActivo = true;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void cmd_Click(int Index);
    // Appends the previous database's tables to the current one; false when the previous database
    // could not be opened exclusively.
    bool booRecuperarEjercicioAnterior();

    bool booCopiaExacta = false;
};

// F_RD349 as the start-up creates and waits for it.
class RecuperarDatos : public DEKOR_2012_Inicio::IRecuperarDatos {
public:
    void Show() override;
    bool booActivo() const override;
    F_RD349* Formulario() const { return m_Form.get(); }

private:
    std::unique_ptr<F_RD349> m_Form;
};

// Installs the data-entry subsystem's pieces that the start-up and the main window call: the search
// of the previous database, the take-over dialog, the information screen, the new declarant record
// and the presenter's editor.
void InstalarServiciosArranque();

} // namespace DEKOR_2012_EntradaDatos
