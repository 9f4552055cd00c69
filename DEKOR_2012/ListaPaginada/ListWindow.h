#pragma once
// What the list windows share: a form with one paged list control inside the frame "Fra"(0), with the
// command buttons "cmd" (and the filter boxes "cbo" where the window has them); the frame centred in
// the window; the list control connected to its databases, settings file and language; a wait for an
// editor during which the window is disabled and refuses to close; and a close that, while the list's
// search dialog waits inside the list's own handler, ends the search first and closes once that handler
// has returned, so the list is never released under its own wait; after a restore, a window whose
// record (its declarant, its declaration) the restored database lacks closes, once its wait is over.
#include "dao/Database.h"
#include "dao/DatabaseReopenListener.h"
#include "forms/Form.h"
#include "vb/Collection.h"
#include "vb/RuntimeError.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace forms {
class ComboBox;
class CommandButton;
} // namespace forms

namespace DEKOR_2012_ListaPaginada {

class ctrlLista;

class ListWindow : public forms::Form, public dao::DatabaseReopenListener {
    Q_OBJECT
public:
    forms::CommandButton& cmd(int Index) const;
    forms::ComboBox& cbo(int Index) const;
    // Whether the window is waiting for an editor opened from one of its handlers.
    bool booEsperandoEditor() const { return m_booEsperando; }

    // A restore put another user database in place: the window closes when booRegistroVigente says
    // the record it is about is gone; while it waits for an editor, once that wait is over.
    void DatabaseReopened(const dao::DatabasePtr& before, const dao::DatabasePtr& after, bool replaced) override;

protected:
    // p_strLista: the name of the list control; p_intTitulo: the index of the title label "lblTitulo"
    // (-1 when it is no control array).
    ListWindow(const QString& p_strNombre, const QString& p_strLista, int p_intTitulo);

    ctrlLista& ListControl() const;
    QString strTitulo() const;

    // The window as a child of the main window: its caption, client size (twips) and controls.
    void ConstruirHijaMdi(const QString& p_strTitulo, int p_intAncho, int p_intAlto,
                          const forms::ControlTable& p_Tabla);

    // The list's events to the window's handlers: a double click, the print about to start and, where
    // given, each row about to be shown.
    template <class W>
    void ConectarLista(void (W::*p_DblClick)(), void (W::*p_BeforePrint)(),
                       void (W::*p_BeforeShow)(vb::Collection&, QString&) = nullptr)
    {
        W* ventana = static_cast<W*>(this);
        On(QString(m_strLista + QStringLiteral("_DblClick")).toUtf8().constData(), p_DblClick);
        ConectarLista([ventana, p_BeforePrint] { (ventana->*p_BeforePrint)(); },
                      p_BeforeShow ? std::function<void(vb::Collection&, QString&)>(
                                         [ventana, p_BeforeShow](vb::Collection& fila, QString& marca) {
                                             (ventana->*p_BeforeShow)(fila, marca);
                                         })
                                   : nullptr);
    }

    // The main window as the list windows reach it: the first loaded form, as the interface the window
    // asks of it; error 438 when it offers none.
    template <class Mdi>
    static Mdi& VentanaPrincipal()
    {
        const QList<forms::Form*> formularios = forms::Form::Forms();
        auto* mdi = formularios.isEmpty() ? nullptr : dynamic_cast<Mdi*>(formularios.first());
        if (!mdi)
            vb::Raise(vb::errNoSuchProperty, QStringLiteral("El objeto no admite esta propiedad o método"), QString());
        return *mdi;
    }

    // A whole number of a row or record value: its numeric value, rounded.
    static int32_t Entero(const QVariant& p_varValor);

    // How the window's list is connected before its first load.
    struct PreparacionLista {
        QString strFicheroINI;
        dao::DatabasePtr BDLectura;
        dao::DatabasePtr BDEscritura;
        QString strIdioma;
        QString strDefinicion;      // the list's definition in DefGListas ("LST01_ITEM" ...)
        int intFilasPagina = 0;     // 0: the control's own
        QList<int> intDependientes; // the "Cmd" buttons enabled only with rows
    };
    // Connects the list to the window, its databases and settings file, sets its language and page
    // size, loads its definition and names the buttons that depend on its rows. Raises what the
    // control raises.
    void PrepararLista(const PreparacionLista& p_Preparacion);

    // Whether the restored database p_BD, by then the user database the record classes read, still
    // holds the record the window is about; a list of no record always does.
    virtual bool booRegistroVigente(const dao::DatabasePtr& /*p_BD*/) { return true; }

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
    void ConectarLista(std::function<void()> p_BeforePrint,
                       std::function<void(vb::Collection&, QString&)> p_BeforeShow);

    QString m_strLista;
    int m_intTitulo = -1;
    bool m_booEsperando = false;
    // A restore took the window's record while it waited: it closes when the wait ends.
    bool m_booCerrarTrasEspera = false;
    // The frame's top in the design, read before it is first moved (twips).
    int m_lngArribaMarco = -1;
};

} // namespace DEKOR_2012_ListaPaginada
