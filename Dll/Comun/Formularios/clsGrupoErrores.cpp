/*
 * Keeps a tree of error groups as a flat list. Each group names its children by key rather than by
 * pointer, so walking the tree means looking every child key up again in the GruposErrores the
 * caller passes in. Keys are compared case-folded both in that list and in a group's own list of
 * children.
 */
#include "Comun/Formularios/clsGrupoErrores.h"

#include "vb/MessageService.h"

namespace Comun_Formularios {

namespace {

int IndexOfKey(const QStringList& claves, const QString& clave)
{
    // Both sides are folded because colHijos keeps keys as they were written, while EliminarHijo
    // asks in capitals: "g1" is found by "G1".
    const QString buscada = clave.toCaseFolded();
    for (int i = 0; i < claves.size(); ++i)
        if (claves[i].toCaseFolded() == buscada)
            return i;
    return -1;
}

} // namespace

int GruposErrores::find(const QString& clave) const
{
    return int(m_claves.indexOf(clave.toCaseFolded()));
}

bool GruposErrores::Add(const GrupoErroresPtr& grupo, const QString& clave)
{
    if (find(clave) >= 0)
        return false;
    m_grupos.append(grupo);
    m_claves.append(clave.toCaseFolded());
    return true;
}

GrupoErroresPtr GruposErrores::Item(const QString& clave) const
{
    const int i = find(clave);
    return i < 0 ? nullptr : m_grupos[i];
}

bool GruposErrores::Remove(const QString& clave)
{
    const int i = find(clave);
    if (i < 0)
        return false;
    // Both lists lose the same index, since find takes a position in m_claves and Item uses it in
    // m_grupos.
    m_grupos.removeAt(i);
    m_claves.removeAt(i);
    return true;
}

int16_t clsGrupoErrores::intImagen() const
{
    const QString tipo = strTipoGrupo.trimmed().toUpper();
    if (tipo == QLatin1String("INFORMATIVO"))
        return kImagenInformativo;
    if (tipo == QLatin1String("GRUPO"))
        return kImagenGrupo;
    if (tipo == QLatin1String("ERROR"))
        return kImagenError;
    return 0;
}

void clsGrupoErrores::AgregarError(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor)
{
    colErrores.append({p_strMensaje.trimmed(), p_strCampo.trimmed(), p_strValor.trimmed()});
}

int32_t clsGrupoErrores::lngNumeroErrores(const GruposErrores& p_colErrores) const
{
    // Own errors come first, then each child's total: 2 here with children of 3 and 1 give 6. The
    // child keys must not lead back to this group, or the recursion would not end.
    int32_t total = int32_t(colErrores.size());
    for (const QString& clave : colHijos) {
        const GrupoErroresPtr hijo = p_colErrores.Item(clave);
        if (!hijo) {
            vb::MsgBox(QStringLiteral("No existe el elemento '%1' en la colección").arg(clave), vb::vbExclamation,
                       QStringLiteral("lngNumeroErrores"));
            // The group's own errors are dropped too; a parent adds this 0 and goes on with its
            // other children.
            return 0;
        }
        total += hijo->lngNumeroErrores(p_colErrores);
    }
    return total;
}

void clsGrupoErrores::EliminarHijo(const QString& p_strClave)
{
    const int i = IndexOfKey(colHijos, p_strClave.trimmed().toUpper());
    if (i < 0) {
        vb::MsgBox(QStringLiteral("No existe el elemento '%1' en la colección").arg(p_strClave.trimmed().toUpper()),
                   vb::vbExclamation, QStringLiteral("Eliminar Hijo"));
        return;
    }
    colHijos.removeAt(i);
}

} // namespace Comun_Formularios
