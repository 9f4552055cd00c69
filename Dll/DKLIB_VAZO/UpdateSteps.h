#pragma once
// The steps of an update, below the wizard's window and the silent check at start-up: fetching and
// verifying the update description, fetching and verifying the package, staging it beside the
// program, and switching to the staged files at the next start. Nothing downloaded is run: a
// description is used only with a valid signature, a package only after its size and SHA-256 (and
// its CONTROL digest when given) match the signed description, checked again before staging.
#include "DKLIB_VAZO/IControlProceso.h"
#include "DKLIB_VAZO/clsActualizacion.h"
#include "DKLIB_VAZO/clsGesMsgDll.h"
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace DKLIB_VAZO {

class UpdateSteps {
public:
    // The address of the update description (its signature is the same address + ".sig").
    QString strArchivoActualizaciones;
    // The work folder: downloads are kept in its "Descargas".
    QString strCarpetaTrabajo;
    bool booPruebas = false;
    int32_t lngAppMajor = 0;
    int32_t lngAppMinor = 0;
    int32_t lngAppRevision = 0;
    // Texts of the download client and of the cancel questions.
    std::shared_ptr<clsGesMsgDll> objGesMsg;
    // Tests: the key that signs descriptions (empty: the build's).
    QByteArray bytClavePublica;

    ~UpdateSteps();

    // "Descargas" of the work folder, created when missing.
    QString strCarpetaDescargas() const;
    // The kept description and package in "Descargas" ("" for the package while no description is
    // loaded).
    QString strDescripcionGuardada() const;
    QString strPaqueteGuardado(const clsActualizacion& p_objDescripcion) const;

    // The search: downloads the description and its signature into temporary files and loads them;
    // a loaded pair is kept in "Descargas". False with the reason in p_strError and
    // p_booFalloDescarga True when a download failed, False with the description's own reason when
    // it did not load (nothing kept). p_objControl follows the downloads (nullptr: silent).
    bool booBuscar(clsActualizacion& p_objDescripcion, IControlProceso* p_objControl, bool& p_booFalloDescarga,
                   QString& p_strError);
    // Loads the kept description again, checking its signature again.
    bool booCargarGuardada(clsActualizacion& p_objDescripcion, QString& p_strError);
    // -1, 0 or 1 as the description's version is lower than, equal to or higher than the program's.
    int CompararVersion(const clsActualizacion& p_objDescripcion) const;

    // The outcome of fetching a package.
    enum class Resultado { Correcto, FalloDescarga, Cancelado, TamanoIncorrecto, DigestoIncorrecto, FalloGuardar };
    // The download step: the kept package when there is one, else a download into a temporary file
    // (p_objControl follows it). The file must have the description's size, SHA-256 and, when given,
    // CONTROL (clsMD5's digest, compared without regard to case); a kept package that fails a check is
    // deleted. A downloaded one is then kept. p_strError holds the download's reason on FalloDescarga.
    Resultado Descargar(const clsActualizacion& p_objDescripcion, vb::Object* p_objControl, QString& p_strError);
    // Asks the download or the digest in progress to stop (the user confirms).
    void SolicitarCancelacion();

    // The stages of a search and of a download that the window shows as they begin.
    enum class Fase { CargandoDescripcion, ComprobandoTamano, ComprobandoIntegridad, Guardando };
    // Called as each stage begins (none: nothing is told).
    std::function<void(Fase)> objAlEmpezarFase;

    // Copies the kept package into a new private folder (owner-only) of the temporary folder, checks
    // that copy (size, SHA-256, CONTROL) and unpacks that same copy into "_actualizacion" of the
    // program folder, with "VERSION" (M.m.r of the description): the kept file may change after the
    // check, the copy does not. Refused, with nothing staged: a kept package that is not a file of its
    // own (a link), a check that fails, an entry that is a link or lies outside the folder, an entry
    // under "_bak", "_Usuarios" or "Descargas", a root INI file, ZEZUVI12.MDB or ROVUZU12.MDB anywhere,
    // or no program "DEKOR_2012" at the root. The private copy goes at the end.
    bool booPreparar(const clsActualizacion& p_objDescripcion, const QString& p_strCarpetaPrograma);

    // SHA-256 of the file as 64 lower-case hexadecimal digits; "" when it cannot be read or the digest
    // was cancelled (p_booCancelado True). The controller gets the percentage done as the MD5 digest
    // gives it; a cancel request set meanwhile asks p_strPregunta.
    static QString strSha256(const QString& p_strFichero, vb::Object* p_objControl = nullptr,
                             bool* p_booCancelar = nullptr, const QString& p_strPregunta = QString(),
                             bool* p_booCancelado = nullptr);

    // The names refused in a package (see booPreparar): its stored name.
    static bool booEntradaPermitida(const QString& p_strNombre);

    // What AplicarPendiente did.
    enum class Cambio { Ninguno, Aplicado, Fallido };
    // At start-up: puts each file of "_actualizacion" of the program folder in place of the program's
    // own, keeping the old one in "_bak/programa-<running M.m.r>/" (an older keep-copy of that name is
    // first renamed "programa-<M.m.r>-<n>", the first n free). Each file is named in a journal
    // ("_actualizacion/DIARIO", which also names the keep-copy's folder) before it is touched; the old
    // file gets a second name in the keep-copy and the new one is renamed over it, so the program's
    // name never stands empty and a start stopped at any point finishes the switch from the journal. A
    // failure puts back every old file the keep-copy holds (a file in place of which nothing was saved,
    // as a journal naming a file the switch never took or a keep-copy gone, stays where it is), names
    // the file in p_strError and leaves the rest staged; a journal line cut short or of another kind
    // names no file.
    // Links planted in "_actualizacion", "_bak" or the program's folders are never followed (a link in
    // place of "_bak" is removed as a link). "_actualizacion" goes at the end. Aplicado: the caller
    // runs the new program.
    static Cambio AplicarPendiente(const QString& p_strCarpetaPrograma, const QString& p_strVersionActual,
                                   QString& p_strError);

    // Tests: where a second process is stopped to play a kill.
    enum class PuntoPrueba {
        CambioEnDisco,     // after each change the switch makes on disk (journal line, name, rename)
        PaqueteComprobado, // after the private copy of the package passed its checks
    };
    static inline std::function<void(PuntoPrueba)> objPuntoPrueba;

private:
    QString strTemporal();
    bool booComprobar(const clsActualizacion& p_objDescripcion, const QString& p_strFichero, vb::Object* p_objControl,
                      bool p_booFases, Resultado& p_Resultado);
    void EmpezarFase(Fase p_Fase) const;
    QStringList m_colTemporales;
    bool m_booCancelar = false;
    class clsTZK_FTP* m_objFTP = nullptr;
    class clsMD5* m_objMD5 = nullptr;
};

} // namespace DKLIB_VAZO
