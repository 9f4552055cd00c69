#pragma once
// Housekeeping tasks left for the next start: PROG_TASKS.TXT of the program folder holds one task a
// line ("command|path"). Each start carries them out, keeps the lines that failed for the next start
// and deletes the file when none is left.
//
// Anyone who can write the program folder can write that file, so a task's path is acted on only
// when it is absolute, has no ".." component, is reached through no symbolic link below the folder
// that holds it, and lies below the program folder or the work folder (VarGlobal). Any other path
// makes the task fail without touching anything; its line stays in the file.
#include "vb/Collection.h"

#include <QString>
#include <QStringList>

namespace DEKOR_2012_Inicio {

class clsProcesadorTareas {
public:
    // The program folder is the folder of the running program unless another is given.
    explicit clsProcesadorTareas(const QString& programFolder = QString());

    // Carries out the tasks of the program folder's PROG_TASKS.TXT. A file that cannot be read or
    // written back is left as it was, after a box titled "QJ_ProcesarTareasPendientes".
    void QJ_ProcesarTareasPendientes();
    // Appends to PROG_TASKS.TXT of the given folder (created when missing) the task that removes this
    // program's folder. Errors are passed over silently.
    void ACTTZK_RegistrarBorradoCarpetaEjecucion(QString p_strCarpetaPrograma);
    // Empties the list and adds the names of the sub-folders of the folder that match "WZSE*.TMP"
    // (symbolic links excluded); none for a folder that does not exist. False after a box titled
    // "booOLC_WZSE" when the folder cannot be read.
    bool booOLC_WZSE(QString p_strCarpeta, vb::Collection& p_Lista);

private:
    bool booProcesarTarea(const QString& p_strLinea);
    static QString strCampo(const QStringList& campos, int n);
    bool booBorrarCarpetaVacia(const QString& p_strCarpeta);
    bool booBorrarFicheroTarea(const QString& p_strFichero);
    void QuitarAtributos(const QString& p_strFichero);
    bool booBorrarCarpetaSimple(const QString& p_strCarpeta);
    void ProcesarCarpetasWZSE();

    // True when the task may act on the path (see the class comment).
    bool booRutaPermitida(const QString& p_strRuta) const;

    QString m_strCarpetaPrograma;
};

} // namespace DEKOR_2012_Inicio
