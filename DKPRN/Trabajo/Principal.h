#pragma once
// The print module's program-wide variables, held in one object that start-up and the job driver
// fill and every class of the job reads, and the small file helpers the job and its output stage
// share.
#include "dao/Database.h"

#include <QString>
#include <memory>

namespace DKPRN_GPRO {
class IGestorProgreso;
}
namespace DKLIB_VAZO {
class clsGestorMarImpMI;
}

namespace DKPRN_Trabajo {

struct GlobalesPrincipal {
    // The progress window's manager, alive for the whole run.
    std::shared_ptr<DKPRN_GPRO::IGestorProgreso> objGestorProgreso;
    // The list of import marks, loaded from the parameter file at start; the declarant records ask
    // it whether their declaration was imported. None counts every declaration as not imported.
    std::shared_ptr<DKLIB_VAZO::clsGestorMarImpMI> objGestorMarImp;
    // The reference database, opened read-only by start-up.
    dao::DatabasePtr dtbReferencia;
    // The job's language: "C" (Spanish) or "E" (Basque), from the print parameter IDIOMA.
    QString strIdioma = QStringLiteral("C");
    // The program's version: the build's, set here so that tests can change it.
    int intMajor;
    int intMinor;
    int intRevision;

    GlobalesPrincipal();
};

// The one set of the run.
GlobalesPrincipal& Principal();

// Appends the whole source file less its last two characters (the final line break) to the target
// as one line. False after a box titled "Agregar Fichero" when the source is missing, unreadable
// or shorter than two characters; nothing is appended then.
bool booAgregarFichero(const QString& p_strOrigen, const QString& p_strDestino);
// Appends the line and CR LF to the text file, created when missing. False after a box titled
// "Agregar Registro".
bool booAgregarRegistro(const QString& p_strFichero, const QString& p_strRegistro);
// Copies the source onto the target when the two paths differ (compared exactly); the copy's own
// answer is not looked at (it has shown its failure). True.
bool booRealizarCopia(const QString& p_strOrigen, const QString& p_strDestino);
// True for a period of the second half-year: "3T", "4T", "07" to "12" and "0A", compared as given.
bool booSegundoSemestre(const QString& p_strPeriodo);

} // namespace DKPRN_Trabajo
