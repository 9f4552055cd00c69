#pragma once
// One text file held open under a number of the process's table of numbered files (vb::FreeFile),
// so that any class of the library writes to it by that number. The errors file is held open
// through it while a print job runs. Closing is silent; the end of the object closes the file.
#include <QString>
#include <cstdint>

namespace DKPRN_GMI {

class clsManejadorFichero {
public:
    clsManejadorFichero() = default;
    ~clsManejadorFichero();
    clsManejadorFichero(const clsManejadorFichero&) = delete;
    clsManejadorFichero& operator=(const clsManejadorFichero&) = delete;

    // Opens the file under a free number: for writing (created, or emptied when it exists) or for
    // reading. A file this object held open before is closed first. False after a box titled
    // "booAbrir"; the object then holds no file.
    bool booAbrir(const QString& p_strFic, bool p_booEscritura);
    // Writes the text as one line (CR LF, Windows-1252) to the file open under that number, which
    // need not be this object's. False after a box titled "Escritura De Fichero Errores" (a number
    // that is not open among the causes).
    bool booEscribirFichero(int16_t p_intNumFile, const QString& p_strTexto);
    // The number of the open file; -1 while none is open.
    int16_t intApuntador() const { return m_intFichero; }
    // Closes the open file, if any; reports nothing.
    void Cerrar();

private:
    int16_t m_intFichero = -1;
    bool m_booAbierto = false;
};

} // namespace DKPRN_GMI
