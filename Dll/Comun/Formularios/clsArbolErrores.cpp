/*
 * Collects errors in keyed groups, prunes the empty groups and opens the window that shows the
 * rest. The groups lie in one flat list; the tree exists only as keys, the parent's key in each
 * group and the children's keys in the parent, so both sides have to be kept in step. Adding fills
 * the list, EliminarNodosVacios works from the leaves upward, and MostrarVentana then hands the
 * list to a modal window.
 */
#include "Comun/Formularios/clsArbolErrores.h"

#include "Comun/Formularios/F_ARBOL_ERRORES.h"
#include "Comun/Formularios/F_AVANCE.h"
#include "Comun/Formularios/clsGesMSG.h"
#include "forms/Application.h"

#include <utility>

namespace Comun_Formularios {

clsArbolErrores::clsArbolErrores(const vb::Componente& p_Componente) : m_componente(p_Componente)
{
    Inicializar();
}

clsArbolErrores::~clsArbolErrores()
{
    colErrores.reset();
    forms::DoEvents();
}

void clsArbolErrores::Inicializar()
{
    colErrores = std::make_shared<GruposErrores>();
    lngNumErrores = 0;
    booDemasiadosErrores = false;
}

void clsArbolErrores::AgregarGrupo(const QString& p_strTexto, const QString& p_strClave, const QString& p_strClavePadre,
                                   bool p_booDesplegado, const QString& p_strTipoGrupo)
{
    auto grupo = std::make_shared<clsGrupoErrores>();
    // Both keys are normalised alike, so a parent given as " g1 " finds the group added as "G1".
    grupo->strClave = p_strClave.trimmed().toUpper();
    grupo->strClavePadre = p_strClavePadre.trimmed().toUpper();
    grupo->booDesplegado = p_booDesplegado;
    grupo->strDescripcion = p_strTexto;
    grupo->strTipoGrupo = p_strTipoGrupo;

    if (!colErrores->Add(grupo, grupo->strClave)) {
        m_componente.MsgBox(QStringLiteral("Ya existe un grupo de errores con la clave '") + grupo->strClave +
                                QStringLiteral("'"),
                            vb::vbCritical);
        return;
    }
    if (grupo->strClavePadre.isEmpty())
        return;
    // The group is already in the list at this point, so an unknown parent leaves it there with
    // its parent key still set; EliminarNodosVacios can meet that key again.
    const GrupoErroresPtr padre = colErrores->Item(grupo->strClavePadre);
    if (!padre) {
        m_componente.MsgBox(QStringLiteral("No se encuentra el grupo padre '") + grupo->strClavePadre +
                                QStringLiteral("'."),
                            vb::vbExclamation);
        return;
    }
    padre->colHijos.append(grupo->strClave);
}

void clsArbolErrores::AgregarColeccionErrores(const QString& p_strClaveGrupo, QList<QStringList>& p_colErrores)
{
    for (QStringList& error : p_colErrores) {
        // Padding comes first because the three entries are read by position below; an error with
        // only a message gets an empty field and value.
        while (error.size() < 3)
            error.append(QString());
        if (!booAgregarError(p_strClaveGrupo, error[0], error[1], error[2]))
            return;
    }
}

bool clsArbolErrores::booAgregarError(const QString& p_strClaveGrupo, const QString& p_strDescripcion,
                                      const QString& p_strCampo, const QString& p_strValor)
{
    // The limit is tested before the group is looked up: once it is reached, even an unknown key
    // returns true without a box, and AgregarColeccionErrores runs on to the end of its list.
    if (lngNumErrores >= lngNumeroMaximoErrores) {
        booDemasiadosErrores = true;
        return true;
    }
    const GrupoErroresPtr grupo = colErrores->Item(p_strClaveGrupo);
    if (!grupo) {
        m_componente.MsgBox(QStringLiteral("No existe el grupo de errores '") + p_strClaveGrupo + QStringLiteral("'"),
                            vb::vbCritical);
        return false;
    }
    grupo->AgregarError(p_strDescripcion, p_strCampo, p_strValor);
    ++lngNumErrores;
    return true;
}

void clsArbolErrores::MostrarVentana(const clsGesMSG& p_objGesMensajes, bool p_booEliminarNodosVacios)
{
    if (colErrores->IsEmpty())
        return;
    if (p_booEliminarNodosVacios) {
        forms::Screen::SetMousePointer(forms::vbHourglass);
        EliminarNodosVacios(p_objGesMensajes);
        forms::Screen::SetMousePointer(forms::vbDefault);
    }
    F_ARBOL_ERRORES ventana(m_componente);
    ventana.objGestorMensajes = &p_objGesMensajes;
    ventana.colErrores = colErrores;
    ventana.strModelo(m_strModelo);
    ventana.Show(forms::vbModal);
}

void clsArbolErrores::EliminarNodosVacios(const clsGesMSG& p_objGesMensajes)
{
    F_AVANCE avance;
    avance.strCancelar(p_objGesMensajes.strMensaje(QStringLiteral("M_CANCELAR")));
    avance.strTitulo(p_objGesMensajes.strMensaje(QStringLiteral("M_GENERANDO_INFORME")));
    avance.lngIncremento = 1;
    avance.lngMaximo = 100000;
    avance.lngMinimo = 1;
    avance.booAutoReverse = true;
    avance.Show();
    const QString espere = p_objGesMensajes.strMensaje(QStringLiteral("M_ESPERE"));
    const auto paso = [&] {
        avance.Avanzar(espere);
        forms::DoEvents();
    };

    // Removing a group can leave its parent empty, hence the repeated passes. With A holding B, B
    // holding C and no errors in them, the first pass removes C, the second B, the third A, and
    // the fourth finds nothing and stops.
    bool otraPasada = true;
    while (otraPasada) {
        // The empty groups are gathered first and removed in a later loop, so the list is not
        // changed while it is being walked.
        QList<std::pair<QString, QString>> vacios; // key, parent key
        for (const GrupoErroresPtr& grupo : colErrores->Items()) {
            if (grupo->colHijos.isEmpty() && grupo->colErrores.isEmpty())
                vacios.append({grupo->strClave, grupo->strClavePadre});
            paso();
        }
        if (vacios.isEmpty())
            break;
        for (const auto& [clave, padre] : vacios) {
            if (!padre.isEmpty()) {
                if (const GrupoErroresPtr grupoPadre = colErrores->Item(padre)) {
                    // Taking the key out of the parent's children is what lets the parent count as
                    // empty in the next pass; a key left behind would keep it in the tree.
                    grupoPadre->EliminarHijo(clave);
                } else {
                    // A group whose parent was never found: it is still removed below, but the
                    // tree is left as it is after this pass.
                    vb::MsgBox(QStringLiteral("No existe el grupo de errores padre '") + padre + QStringLiteral("'"),
                               vb::vbCritical, QStringLiteral("Eliminar Nodos Vacios"));
                    // Takes effect only when the pass is over, so the remaining empty groups of
                    // this pass are still unlinked and removed.
                    otraPasada = false;
                }
            }
            paso();
        }
        for (const auto& par : vacios) {
            if (!par.first.isEmpty())
                colErrores->Remove(par.first);
            paso();
        }
    }
    avance.Descargar(false);
}

} // namespace Comun_Formularios
