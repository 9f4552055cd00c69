#pragma once
// The windows of the attached documents as this library reaches them. The windows live in
// DKDOC_Formularios, which implements these interfaces and installs the stored-documents list.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace DKDOC {

// A combo box of a header window: items in the order added, each with a whole number as its data.
class ICombo {
public:
    virtual ~ICombo() = default;
    virtual void Clear() = 0;
    // Adds an item at the end.
    virtual void AddItem(const QString& p_strTexto, int32_t p_lngItemData) = 0;
    virtual int ListCount() const = 0;
    virtual QString List(int p_intIndice) const = 0;
    virtual int32_t ItemData(int p_intIndice) const = 0;
    // Selects the item, as a user's choice does: the window reacts to it.
    virtual void SetListIndex(int p_intIndice) = 0;
};

// A control that shows a text.
class IControlTexto {
public:
    virtual ~IControlTexto() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& p_strTexto) = 0;
};

// Any window of the attached documents, as the procedures that hand it to the screen manager see it.
class IVentana {
public:
    virtual ~IVentana() = default;
};

// A header window: its combo array cbo, 0 the tax concepts, 1 the exercises, 2 the periods.
class IVentanaCabecera : public IVentana {
public:
    virtual ICombo& cbo(int p_intIndice) = 0;
};

// A document's main window (F_REQUER, F_RECTIF, F_RECURSO).
class IVentanaDocumento : public IVentana {
public:
    // The number of the stored document chosen in the stored-documents list.
    int32_t lngSecuencia = 0;
    // The window's name and caption.
    virtual QString strNombreVentana() const = 0;
    virtual QString strTitulo() const = 0;
};

// The stored-documents list F_LISTA.
class IVentanaLista {
public:
    virtual ~IVentanaLista() = default;
    // The number of the chosen document; 0 when none was chosen.
    int32_t lngSecuencia = 0;
    // Prepares the list of one kind of document, of one person when p_strNif is not empty.
    virtual void Inicializar(bool p_booRectificacion, bool p_booRequerimiento, bool p_booRecurso,
                             const QString& p_strNif, const QString& p_strTitulo, const QString& p_strIdioma) = 0;
    // Shows the list modally; returns when it has closed.
    virtual void MostrarModal() = 0;

    using Fabrica = std::function<std::unique_ptr<IVentanaLista>()>;
    // Installs the list's maker (empty: none) and returns the one it replaces.
    static Fabrica Instalar(Fabrica p_Fabrica);
    // A new list; nullptr while none is installed.
    static std::unique_ptr<IVentanaLista> Crear();
};

} // namespace DKDOC
