#pragma once
// The error tree window: every group of an error tree a node, every error a node under its group;
// the user browses the tree, chooses a printer and prints it as a plain text listing, or leaves.
// The listing: one line per node indented by depth, wrapped at 110 characters, 78 lines a page under
// an eight-line heading (date, time, title, page, model) in the message table's language.
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/clsGrupoErrores.h"
#include "forms/Form.h"
#include "vb/MessageService.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace forms {
class ComboBox;
class CommandButton;
class Frame;
class ImageList;
class Node;
class TreeView;
} // namespace forms

namespace Comun_Formularios {

class clsGesMSG;

class F_ARBOL_ERRORES : public forms::Form {
    Q_OBJECT
public:
    static const forms::ControlTable Controles;
    // The node that follows the first kMaximoGrupos groups when the tree holds more.
    static const QString kTextoTruncado;
    static constexpr int kMaximoGrupos = 1000;
    static constexpr int kMaximoNodosListado = 5000;
    static constexpr int kAnchoListado = 110;
    static constexpr int kLineasPorPagina = 78;

    explicit F_ARBOL_ERRORES(const vb::Componente& p_Componente);

    int32_t lngTamaLetraListado = 8;
    // Captions, progress texts and the language of the headings; set before the window loads.
    const clsGesMSG* objGestorMensajes = nullptr;
    // The tree's group list itself.
    GruposErroresPtr colErrores;
    void strModelo(const QString& p_strModelo) { m_strModelo = p_strModelo; }

    // Makes the printer chosen in the list the current printer (the last one of that name wins).
    void SeleccionarImpresora();
    // The eight heading lines of one page, printed.
    void ImprimirCabeceras(const QString& p_strFecha, const QString& p_strHora, const QString& p_strTitulo,
                           int32_t p_lngPagina, int32_t p_lngPaginas, const QString& p_strModelo);
    // The eight heading lines of one page.
    QStringList Cabeceras(const QString& p_strFecha, const QString& p_strHora, const QString& p_strTitulo,
                          int32_t p_lngPagina, int32_t p_lngPaginas, const QString& p_strModelo) const;
    // The position, from 1, of the last blank within the first p_lngAncho characters; p_lngAncho when
    // there is none.
    static int32_t CalcularPosicionCorte(const QString& p_strTexto, int32_t p_lngAncho);
    // Appends the text cut into pieces of at most p_lngAncho characters, each cut after a blank when
    // there is one; a text as long as the width is cut too, leaving an empty last piece.
    static void SepararEnTrozos(const QString& p_strTexto, int32_t p_lngAncho, QStringList& p_colTrozos);
    // The number of ancestors of the node plus p_intNivel.
    static int32_t NivelNodo(const forms::Node* p_Nodo, int32_t p_intNivel);
    // The listing of the tree as it would be printed, without headings.
    QStringList Listado() const;
    // Prints the tree on the chosen printer (the print button).
    void Imprimir();

    forms::Frame& Fra() const;
    forms::TreeView& Arbol() const;
    forms::ImageList& Imagenes() const;
    forms::ComboBox& cboImpresoras() const;
    forms::CommandButton& cmdImprimir() const;
    forms::CommandButton& cmdSalir() const;
    // The progress window of the loading.
    const F_AVANCE& Avance() const { return m_avance; }

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void cmd_Click(int Index);
    void cmdImprimir_Click();
    void CargarImpresoras();
    void CargarArbol();
    void AgregarGrupo(const clsGrupoErrores& grupo);
    QString Mensaje(const QString& codigo) const;

    vb::Componente m_componente;
    QString m_strModelo;
    F_AVANCE m_avance;

    // Design measurements, recorded when the window has loaded; resizing works from them.
    struct Diseno {
        bool tomado = false;
        int anchoVentana = 0, altoVentana = 0;
        int anchoArbol = 0, altoArbol = 0;
        int anchoMarco = 0, altoMarco = 0;
        int izqSalir = 0, arribaSalir = 0;
        int izqImprimir = 0, arribaImprimir = 0;
        int arribaImpresoras = 0, anchoImpresoras = 0;
    } m_diseno;
};

} // namespace Comun_Formularios
