#pragma once
// The document object as start-up and the shared procedures reach it: the public variables they read
// and set, and the three data members they call. The requirement response, the rectification writ and
// the appeal derive from it; each holds its own catalogue of periods, concepts and organs.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKDOC {

class clsGestorPeriodos;

class IDocumento {
public:
    IDocumento();
    virtual ~IDocumento();
    IDocumento(const IDocumento&) = delete;
    IDocumento& operator=(const IDocumento&) = delete;

    // True until a stored document is picked or a person of the document is stored.
    bool booPrimeraVez = true;
    // The number (SECUENCIA) of the document in the window.
    int32_t lngSecuencia = 0;
    // The main program's reference database, read at start-up into objPeriodo; must not be empty.
    QString strBDZuvozazaZazaz;
    // The write database holding the documents' rows; empty: ROD12.MDB in "_DA" of the program folder.
    QString strBDEscrituraQJ;
    // Created with the document, loaded at each start-up.
    std::shared_ptr<clsGestorPeriodos> objPeriodo;

    // Empties p_colDatos and makes it a new instance of the document's object.
    virtual bool booNuevo(vb::Collection& p_colDatos) = 0;
    // Stores the data group p_strConexion of the document data: an INSERT when p_booAlta, else an UPDATE.
    virtual bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strIdioma, const QString& p_strConexion,
                            bool p_booAlta, bool p_booPersona) = 0;
    // Loads the stored document lngSecuencia into p_colDatos, under the document's object name.
    virtual bool booBAS_MEM(vb::Collection& p_colDatos) = 0;
};

} // namespace DKDOC
