#pragma once
// The error tree: validation errors collected under keyed groups that form a hierarchy, shown in the
// error tree window. Filling order: Inicializar, AgregarGrupo (a parent before its children), errors
// with booAgregarError or AgregarColeccionErrores, then MostrarVentana. At most
// lngNumeroMaximoErrores errors are kept; past it booAgregarError still succeeds and only sets
// booDemasiadosErrores.
#include "Comun/Formularios/clsGrupoErrores.h"
#include "vb/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace Comun_Formularios {

class clsGesMSG;

class clsArbolErrores {
public:
    // `p_Componente` titles the boxes that have no title of their own.
    explicit clsArbolErrores(const vb::Componente& p_Componente);
    // Lets pending window events run once.
    ~clsArbolErrores();
    clsArbolErrores(const clsArbolErrores&) = delete;
    clsArbolErrores& operator=(const clsArbolErrores&) = delete;

    int32_t lngNumErrores = 0;
    int32_t lngNumeroMaximoErrores = 500;
    // Every group of every level, flat, in the order of AgregarGrupo.
    GruposErroresPtr colErrores;
    bool booDemasiadosErrores = false;
    // The model number the window prints in its page headings.
    void strModelo(const QString& p_strModelo) { m_strModelo = p_strModelo; }
    const QString& strModelo() const { return m_strModelo; }

    // A new empty group list, no errors, the flag cleared; the limit stays.
    void Inicializar();
    // Adds a group under its key (trimmed, in capitals) and lists it among its parent's children.
    // A repeated key keeps the first group after a box; an unknown parent leaves the group unattached
    // after a box.
    void AgregarGrupo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                      bool p_booDesplegado, const QString& p_strTipoGrupo);
    // Adds each error (message, field, value; missing entries are padded with "" in the caller's list)
    // in order; stops at an unknown group.
    void AgregarColeccionErrores(const QString& p_strClaveGrupo, QList<QStringList>& p_colErrores);
    // Adds one error to the group named exactly as given (case aside). False after a box when there is
    // no such group; True otherwise, also when the limit refused the error.
    bool booAgregarError(const QString& p_strClaveGrupo, const QString& p_strDescripcion, const QString& p_strCampo,
                         const QString& p_strValor);
    // Shows the window modally (nothing when the tree holds no group), first removing the groups
    // without errors or children when asked.
    void MostrarVentana(const clsGesMSG& p_objGesMensajes, bool p_booEliminarNodosVacios = true);
    // Removes every group with neither errors nor children, one level per pass, showing its progress.
    void EliminarNodosVacios(const clsGesMSG& p_objGesMensajes);

private:
    vb::Componente m_componente;
    QString m_strModelo;
};

} // namespace Comun_Formularios
