#pragma once
// One group of an error tree: its key, its parent's key, the text of its node, whether it shows
// expanded, its kind, the keys of its child groups and its own errors (message, field, value).
// GruposErrores is the tree's flat list of groups, in the order they were added, under their keys.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace Comun_Formularios {

class clsGrupoErrores;
using GrupoErroresPtr = std::shared_ptr<clsGrupoErrores>;

// An ordered list of groups under keys compared without regard to case.
class GruposErrores {
public:
    int Count() const { return int(m_grupos.size()); }
    bool IsEmpty() const { return m_grupos.isEmpty(); }
    // False (and nothing added) when the key is already there.
    bool Add(const GrupoErroresPtr& grupo, const QString& clave);
    // nullptr when missing.
    GrupoErroresPtr Item(const QString& clave) const;
    bool Remove(const QString& clave);
    const QList<GrupoErroresPtr>& Items() const { return m_grupos; }

private:
    int find(const QString& clave) const;
    QList<GrupoErroresPtr> m_grupos;
    QStringList m_claves; // case-folded, parallel to m_grupos
};
using GruposErroresPtr = std::shared_ptr<GruposErrores>;

class clsGrupoErrores {
public:
    // Group kinds with a picture of their own.
    static constexpr int16_t kImagenError = 1;
    static constexpr int16_t kImagenGrupo = 2;
    static constexpr int16_t kImagenInformativo = 3;

    QString strClave;
    QString strClavePadre;
    QString strDescripcion;
    bool booDesplegado = false;
    QString strTipoGrupo;
    // Keys of the child groups, in the order they were added (compared without case).
    QStringList colHijos;
    // Each error: message, field and value, trimmed.
    QList<QStringList> colErrores;

    // The picture of the group's node from its kind: INFORMATIVO 3, GRUPO 2, ERROR 1, other 0.
    int16_t intImagen() const;
    void AgregarError(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor);
    // The errors of this group and of every group below it, the children looked up in
    // p_colErrores; 0 after a box when a child is missing.
    int32_t lngNumeroErrores(const GruposErrores& p_colErrores) const;
    // Removes the key (trimmed, in capitals) from colHijos; a box when it is not there.
    void EliminarHijo(const QString& p_strClave);
};

} // namespace Comun_Formularios
