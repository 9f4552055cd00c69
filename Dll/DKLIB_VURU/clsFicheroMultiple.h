#pragma once
// A container of several files in one file: each entry is a header (the length of what follows in
// nine digits, a blank, the brace record {size},{name},{description} and CR LF, Windows-1252) followed
// by the file's bytes unchanged. Nothing else is in the file: an empty file is an empty container.
// The container is opened only inside each member; the list of entries is read again after every
// addition. Entries are numbered from 1; positions count bytes from 1.
#include "DKLIB_VURU/Componente.h"

#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKLIB_VURU {

class clsFicheroMultiple {
public:
    explicit clsFicheroMultiple(const vb::Componente& p_Componente = ComponenteVURU());

    // The open container's path; "" when none is open.
    const QString& strNombre() const { return m_strNombre; }
    // Appends the file, under its name without folder, at the end of the open container. A failure
    // leaves the container as it was.
    bool booAgregarFichero(const QString& p_strFichero, const QString& p_strDescripcion);
    bool booAbrir(const QString& p_strFichero);
    // Creates the container empty (an existing file is emptied) and opens it.
    bool booCrear(const QString& p_strFichero);
    void Cerrar();
    // Writes entry p_lngFichero (every entry when 0) into the folder (the container's own when it is
    // blank; the folder used is handed back), under the entry's stored name, or under p_strNuevoNombre
    // for a single entry. A stored name only ever names a file inside the folder.
    bool booExtraerFichero(int32_t& p_lngFichero, QString& p_strNuevaRuta, QString& p_strNuevoNombre);
    bool booExtraerFichero();

    // The entry's name, description, content position and size; "" or 0 outside 1 to the count.
    QString strItemNombre(int32_t p_lngFichero) const;
    QString strItemDescripcion(int32_t p_lngFichero) const;
    int32_t lngItemPosicion(int32_t p_lngFichero) const;
    int32_t lngItemTamaño(int32_t p_lngFichero) const;
    int32_t lngItemNumero() const { return m_colItems.Count(); }

private:
    // Reads the list of entries from the container; False, after the "Cargar" box, for a header that
    // is damaged or leads outside the file; False without a box for a file of 1 to 12 bytes.
    bool booCargar();
    vb::CollectionPtr item(int32_t p_lngFichero) const;

    vb::Componente m_componente;
    QString m_strNombre;
    vb::Collection m_colItems;
};

} // namespace DKLIB_VURU
