#pragma once
// What the list windows share: a form with one paged list control inside the frame "Fra"(0), with the
// command buttons "cmd" (and the filter boxes "cbo" where the window has them); the frame centred in
// the window; the list control connected to its databases, settings file and language; a wait for an
// editor during which the window is disabled and refuses to close; and a close that, while the list's
// search dialog waits inside the list's own handler, ends the search first and closes once that handler
// has returned, so the list is never released under its own wait.
#include "dao/Database.h"
#include "forms/Form.h"

#include <QList>
#include <QString>

namespace forms {
class ComboBox;
class CommandButton;
} // namespace forms

namespace DEKOR_2012_ListaPaginada {

class ctrlLista;

class ListWindow : public forms::Form {
    Q_OBJECT
public:
    forms::CommandButton& cmd(int Index) const;
    forms::ComboBox& cbo(int Index) const;
    // Whether the window is waiting for an editor opened from one of its handlers.
    bool booEsperandoEditor() const { return m_booEsperando; }

protected:
    // p_strLista: the name of the list control; p_intTitulo: the index of the title label "lblTitulo"
    // (-1 when it is no control array).
    ListWindow(const QString& p_strNombre, const QString& p_strLista, int p_intTitulo);

    ctrlLista& ListControl() const;
    QString strTitulo() const;

    // How the window's list is connected before its first load.
    struct PreparacionLista {
        QString strFicheroINI;
        dao::DatabasePtr BDLectura;
        dao::DatabasePtr BDEscritura;
        QString strIdioma;
        QString strDefinicion; // the list's definition in DefGListas ("LST01_ITEM" ...)
        int intFilasPagina = 0; // 0: the control's own
        QList<int> intDependientes; // the "Cmd" buttons enabled only with rows
    };
    // Connects the list to the window, its databases and settings file, sets its language and page
    // size, loads its definition and names the buttons that depend on its rows. Raises what the
    // control raises.
    void PrepararLista(const PreparacionLista& p_Preparacion);

    // While an editor opened from a handler is open: the window and its frame disabled, closing
    // refused. Espera sets it for its own lifetime.
    void Esperar(bool p_booEsperando);
    class Espera {
    public:
        explicit Espera(ListWindow& p_Ventana) : m_Ventana(p_Ventana) { m_Ventana.Esperar(true); }
        ~Espera() { m_Ventana.Esperar(false); }
        Espera(const Espera&) = delete;
        Espera& operator=(const Espera&) = delete;

    private:
        ListWindow& m_Ventana;
    };

    // The frame centred in the window, above the buttons' height; never off the top or the left.
    void Form_Resize() override;
    // Refused while an editor is open; while the search dialog waits, the search ends first and the
    // window closes once the list's handler has returned.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // The list's waits end.
    void Form_Unload(int& Cancel) override;

private:
    QString m_strLista;
    int m_intTitulo = -1;
    bool m_booEsperando = false;
    // The frame's top in the design, read before it is first moved (twips).
    int m_lngArribaMarco = -1;
};

} // namespace DEKOR_2012_ListaPaginada
