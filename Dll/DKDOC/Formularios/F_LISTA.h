#pragma once
// The list of the stored documents of one kind (requirement responses, rectification writs or
// appeals), those of one NIF or all: the user picks one to reopen, changes the order between name and
// NIF, or prints the list. The document's main window reaches it through DKDOC::IVentanaLista.
#include "DKDOC/IVentanas.h"
#include "forms/ControlTable.h"
#include "forms/Form.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKLIB_GPAN {
class clsControladorGrid;
}
namespace forms {
class CommandButton;
class FlexGrid;
} // namespace forms

namespace DKDOC_Formularios {

class F_LISTA : public forms::Form, public DKDOC::IVentanaLista {
    Q_OBJECT
public:
    F_LISTA();
    ~F_LISTA() override;

    static const forms::ControlTable Controles;
    // The kind's list object, its connection and the messages of the printed list's two titles.
    struct Clase {
        const char* objeto;
        const char* conexion;
        int32_t titulo;
        int32_t subtitulo;
    };
    // What the requirement-response list adds to the window's and the grid's width for its column 7.
    static constexpr int kAnchoNumero = 1500;

    void Inicializar(bool p_booRectificacion, bool p_booRequerimiento, bool p_booRecurso, const QString& p_strNif,
                     const QString& p_strTitulo, const QString& p_strIdioma) override;
    void MostrarModal() override;

    forms::FlexGrid& grdLista() const;
    // 0 print, 1 order, 2 choose, 3 exit.
    forms::CommandButton& cmd(int p_intIndice) const;
    DKLIB_GPAN::clsControladorGrid& Controlador() const { return *m_Controlador; }
    // The property the list is ordered by: "NOMBRE" or "NIF".
    const QString& strOrden() const { return m_strOrden; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmd_Click(int Index);
    void grdLista_DblClick();
    void grdLista_SelChange();
    void CargarLista(int32_t p_lngSecuencia);
    void ImprimirLista();
    const Clase& ClaseLista() const;

    std::unique_ptr<DKLIB_GPAN::clsControladorGrid> m_Controlador;
    bool m_booRectificacion = false;
    bool m_booRequerimiento = false;
    bool m_booRecurso = false;
    QString m_strNif;
    QString m_strTitulo;
    QString m_strIdioma = QStringLiteral("C");
    QString m_strOrden = QStringLiteral("NOMBRE");
    bool m_booSeleccionando = false;
};

} // namespace DKDOC_Formularios
