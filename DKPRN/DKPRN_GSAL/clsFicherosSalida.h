#pragma once
// Puts the support file that a print job produced where the user wants it: in the folder the job
// names (parameter UNIDAD) or, without one, in the folder chosen in the destination chooser. The
// file is copied under its output name (or the first free numbered name "<name>E000001" ...), a file
// meant for a floppy drive ("A:", "B:") must fit on one and the drive must hold a disk, and a full
// disk, a drive not ready or a path not found may be retried. The produced file is deleted after
// every copy attempt. The copy is synced before it takes its name, and its folder after; with
// booDiferirCopia it takes the name only when the caller commits objCopiaPendiente. Texts come from the print module's message table in the job's language;
// findings go to the errors file or to a collection the caller hands in.
#include "vb/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace DKPRN_GMI {
class ClsGestorErrores;
class clsGestorMensajes;
} // namespace DKPRN_GMI
namespace DKPRN_GPRO {
class IGestorProgreso;
}

namespace win {
class StagedFile;
}

namespace DKPRN_GSAL {

class clsFicherosSalida {
public:
    std::shared_ptr<DKPRN_GMI::clsGestorMensajes> GestorMensajes;
    std::shared_ptr<DKPRN_GPRO::IGestorProgreso> GestorProgreso;
    std::shared_ptr<DKPRN_GMI::ClsGestorErrores> GestorErrores;
    // The produced support file, the source of the copy.
    QString strFicheroDisco;
    // The copy's file name; the free numbered name found when one is asked for.
    QString strFicheroSalida;
    // The destination drive or folder the copy used.
    QString strRutaSoporte;
    // Kept for the caller; not used.
    int16_t intFicheroDisco = 0;
    // "C" (in any case) Spanish, anything else Basque; passed as it is to the message table.
    QString strIdioma;
    // Whether a destination was accepted and the copy was not abandoned by the user.
    bool BooAceptar = false;
    // The copy is written whole and synced under a temporary name of its folder and handed over in
    // objCopiaPendiente, which gives it its name when committed and removes it when discarded (or
    // destroyed uncommitted); the file of that name is untouched until then.
    bool booDiferirCopia = false;
    std::shared_ptr<win::StagedFile> objCopiaPendiente;

    // Copies the support file to p_strUnidad (trimmed; one character "x" is the drive "X:"), or,
    // when it is empty, to the folder the user chooses. Findings go to p_colErrores when given, else
    // to the errors file; p_booBuscarNombre asks for the first free numbered name. False when the
    // copy failed or a run-time error occurred; True also when the user cancelled the chooser.
    bool booMostrar(const QString& p_strUnidad, const vb::CollectionPtr& p_colErrores = nullptr,
                    bool p_booBuscarNombre = false);

private:
    bool booCopiar(const QString& p_strDestino, qint64 p_lngTamaño, bool p_booBuscarNombre,
                   const vb::CollectionPtr& p_colErrores);
    // The target path in the destination: the output name or the first free numbered one.
    QString strRutaDestino(const QString& p_strDestino, bool p_booBuscarNombre);
    // Asks for a disk while the floppy destination cannot be reached; False when cancelled.
    bool booDiscoPreparado(const QString& p_strDestino);
    // Copies, offering Retry and Cancel on a full disk, a drive not ready or a path not found; any
    // other failure is entered as 087 with the target's path before its run-time error goes on.
    bool booCopiarConReintentos(const QString& p_strDestino, const QString& p_strRuta,
                                const vb::CollectionPtr& p_colErrores);
    // A finding of declaration 0 without reference, into the collection when given, else the errors file.
    void RegistrarFinding(const QString& p_strCodigo, const QString& p_strTipo, const QString& p_strTexto,
                          const vb::CollectionPtr& p_colErrores);
    // The finding that the support file could not be written at that path.
    void RegistrarNoEscrito(const QString& p_strRuta, const vb::CollectionPtr& p_colErrores);
    QString strMensaje(const QString& p_strCodigo, const QString& p_strTipo) const;
    bool booCastellano() const;
};

} // namespace DKPRN_GSAL
