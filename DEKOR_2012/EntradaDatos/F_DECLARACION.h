#pragma once
// One declaration of one declarant, shown in labels: the declarant, the exercise, period, type and
// monthly-change mark, and the counts and amounts of its operations and rectifications. Its buttons
// change the keys (the period form), open the operations and the rectifications lists, present the
// declaration and close the form. A child window of the main window: the caller fills colDatos
// ("DECLARANTE" and "DECLARACION"), sets strIdioma, shows it without the modal flag, waits until
// booActivo is False and reads the declaration record of colDatos back.
#include "DKLIB_GPAN/clsDefinicionPantalla.h"
#include "Datos/clsDeclaracion.h"
#include "dao/DatabaseReopenListener.h"
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

namespace forms {
class CommandButton;
class Label;
} // namespace forms

namespace DEKOR_2012_EntradaDatos {

class F_DECLARACION : public forms::Form, public dao::DatabaseReopenListener, public DKLIB_GPAN::IIdiomaVentana {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;

    F_DECLARACION();

    QString strIdioma = QStringLiteral("C");
    vb::CollectionPtr colDatos = vb::Collection::New();
    bool booActivo = false;

    // The operations list of the declaration record of the declarant record; p_booRectif comes back True
    // when the user asked to pass on to the rectifications list.
    void ListaOperaciones(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante, bool& p_booRectif);
    // The rectifications list of the declaration record of the declarant record; p_booOper comes back
    // True when the user asked to pass on to the operations list.
    void ListaRectificaciones(vb::CollectionPtr p_colDeclaracion, vb::CollectionPtr p_colDeclarante, bool& p_booOper);

    // After a restore the declarant and the declaration are read again by their keys from the database
    // put back and shown, or the form closes when that database does not hold the declaration. While a
    // list or form opened from here is open, that one follows on its own first, and the form does so
    // once it has closed (closing after the handler that waited has returned).
    void DatabaseReopened(const dao::DatabasePtr& before, const dao::DatabasePtr& after, bool replaced) override;

    // The program's language changed while the form is open: the period's and the type's texts and the
    // monthly-change mark in the new language at once, and so what it asks and opens next.
    void CambiarIdioma(const QString& p_strIdioma) override;

    forms::Label& Lbl(int Index) const;
    forms::Label& LblDat(int Index) const;
    forms::CommandButton& cmd(int Index) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmd_Click(int Index);
    void MostrarPantalla();
    // What a restore asks: the declarant and the declaration as restored, or the form closed when the
    // declaration is gone.
    void Releer();
    void MostrarPeriodo();
    void Presentar(const QString& p_strTipo);
    // Runs an action that opens another window: the form's controls disabled meanwhile and the form
    // kept from closing.
    template <class Accion>
    void Esperar(Accion&& p_Accion);

    QString strNombre = QStringLiteral("F_DECLARACION");
    int m_intEsperas = 0;
    // A restore came while the form waited; one found the declaration gone, and the form is closing.
    bool m_booReleerTrasEspera = false;
    bool m_booSinDeclaracion = false;
    DEKOR_2012_Datos::clsDeclaracion m_Declaracion;
};

} // namespace DEKOR_2012_EntradaDatos
